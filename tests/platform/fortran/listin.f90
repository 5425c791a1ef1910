! List-directed input oracle.  Reads a count, then that many lines from standard
! input; reads each line list-directed into an integer, a double, a text of six
! characters and an integer, and writes the iostat (64 for any error) and the items.
program listin
  implicit none
  integer :: a, b, ios, n, k
  real(8) :: x
  character(len=6) :: t
  character(len=200) :: line

  read(*,*) n
  do k = 1, n
    read(*,'(A)') line
    a = -7
    b = -7
    x = -7
    t = '??????'
    read(line, *, iostat=ios) a, x, t, b
    if (ios > 0) ios = 64
    write(*,'(I0,1X,I0,1X,Z16.16,1X,3A,1X,I0)') ios, a, transfer(x, 0_8), '[', t, ']', b
  end do
end program listin
