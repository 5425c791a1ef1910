! Formatted input oracle.  Reads cases from the file named by the first argument:
! a mode line (R double, S single, I integer), a format line, a count, then that many fields
! between square brackets.  Writes, for each field, the iostat of reading it
! through the format and the value read (16 or 8 hex digits, or the integer).
program fmtin
  implicit none
  integer :: u, ios, n, k, i4, rios, a, b
  real(8) :: x
  real(4) :: xs
  character(len=1) :: mode
  character(len=200) :: fmt
  character(len=400) :: line
  character(len=1000) :: arg

  call get_command_argument(1, arg)
  open(newunit=u, file=trim(arg), status='old', action='read')
  do
    read(u, '(A)', iostat=ios) mode
    if (ios /= 0) exit
    read(u, '(A)') fmt
    read(u, *) n
    do k = 1, n
      read(u, '(A)') line
      a = index(line, '[')
      b = index(line, ']', back=.true.)
      if (mode == 'I') then
        i4 = 0
        read(line(a+1:b-1), fmt, iostat=rios) i4
        write(*, '(I0,1X,I0)') rios, i4
      else if (mode == 'S') then
        xs = 0.0
        read(line(a+1:b-1), fmt, iostat=rios) xs
        write(*, '(I0,1X,Z8.8)') rios, transfer(xs, 0)
      else
        x = 0d0
        read(line(a+1:b-1), fmt, iostat=rios) x
        write(*, '(I0,1X,Z16.16)') rios, transfer(x, 0_8)
      end if
    end do
  end do
end program fmtin
