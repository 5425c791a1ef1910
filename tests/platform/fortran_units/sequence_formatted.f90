! The same kind of sequence on a formatted file, one text per record.
program sequence_formatted
  implicit none
  integer :: ios
  character(len=40) :: s
  open(10, file='seq.txt', status='replace', form='formatted')
  write(10, '(A)') 'first line'
  write(10, '(A)') ''
  write(10, '(A)') 'third'
  rewind(10)
  read(10, '(A)') s
  write(10, '(A)') 'cut here'
  write(10, '(A)') 'fifth'
  backspace(10)
  backspace(10)
  read(10, '(A)') s
  print '(A)', trim(s)
  rewind(10)
  read(10, '(A)')
  read(10, '(A)')
  read(10, '(A)')
  read(10, '(A)', iostat=ios) s
  print '(I4)', ios
  backspace(10)
  write(10, '(A)') 'sixth'
  backspace(10)
  backspace(10)
  read(10, '(A)') s
  print '(A)', trim(s)
  close(10)
  open(10, file='seq.txt', status='old', form='formatted', position='append')
  write(10, '(A)') 'appended'
  rewind(10)
  read(10, '(A)')
  read(10, '(A)')
  endfile(10)
  close(10)
end program
