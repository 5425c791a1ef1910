! A sequence of writes, rewinds, reads, backspaces and end-of-file operations on
! an unformatted file; prints the values read and the I/O statuses.
program sequence_unformatted
  implicit none
  integer :: i, j, ios
  open(10, file='seq.bin', status='replace', form='unformatted')
  write(10) 1, 1.5d0
  write(10) 2, 'two '
  write(10) 3
  rewind(10)
  read(10) i
  write(10) 40, 41
  write(10) 50
  backspace(10)
  backspace(10)
  read(10) i, j
  print '(2I4)', i, j
  rewind(10)
  read(10)
  read(10)
  read(10)
  read(10, iostat=ios) i
  print '(I4)', ios
  backspace(10)
  write(10) 60
  backspace(10)
  backspace(10)
  read(10) i
  print '(I4)', i
  close(10)
  open(10, file='seq.bin', status='old', form='unformatted', position='append')
  write(10) 70, 71, 72
  rewind(10)
  read(10)
  read(10)
  endfile(10)
  close(10)
  open(10, file='seq.bin', status='old', form='unformatted', position='append')
  write(10) 80
  close(10)
end program
