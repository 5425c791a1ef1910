! Formatted output oracle.  Reads cases from the file named by the first argument:
! a mode line (R double, S single, I integer), a format line, a count, then that
! many values as 16 hex digits (IEEE double bits).  Writes, for each value, the
! records of one formatted write of that value, then a line '@@@@ <iostat>'.
program fmtout
  implicit none
  integer :: u, ios, n, k, i4, wios
  integer(8) :: bits
  real(8) :: x
  real(4) :: xs
  character(len=1) :: mode
  character(len=200) :: fmt
  character(len=1000) :: arg

  call get_command_argument(1, arg)
  open(newunit=u, file=trim(arg), status='old', action='read')
  do
    read(u, '(A)', iostat=ios) mode
    if (ios /= 0) exit
    read(u, '(A)') fmt
    read(u, *) n
    do k = 1, n
      read(u, '(Z16)') bits
      x = transfer(bits, x)
      select case (mode)
      case ('S')
        xs = real(x, 4)
        write(*, fmt, iostat=wios) xs
      case ('I')
        if (abs(x) < 2d9) then
          i4 = int(x)
        else
          i4 = 0
        end if
        write(*, fmt, iostat=wios) i4
      case default
        write(*, fmt, iostat=wios) x
      end select
      write(*, '(A,I0)') '@@@@ ', wios
    end do
  end do
end program fmtout
