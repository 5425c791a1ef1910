! Reads the reference set of unformatted records from the file named on the
! command line (true logicals of record 1 as -1, see records_write.f90) and prints OK, or the number of the first record that differs.
program records_read
  implicit none
  character(len=256) :: name
  integer :: i, j, k, ios, itrue, ifalse
  logical :: t, f
  double precision :: d
  real :: r
  character(len=5) :: s
  integer :: ia(5)
  double precision :: da(3)
  real :: fa(2)
  character(len=4) :: ta(3)
  double precision, allocatable :: big(:)
  call get_command_argument(1, name)
  allocate(big(100000))
  open(10, file=trim(name), status='old', form='unformatted')
  read(10, iostat=ios) i, j, itrue, ifalse, d, r, s
  if (ios /= 0 .or. i /= 42 .or. j /= -7 .or. itrue /= -1 .or. ifalse /= 0 .or. d /= 3.25d0 .or. r /= 1.5 &
      .or. s /= 'HELLO') call bad(1)
  read(10, iostat=ios) ia, da, fa
  if (ios /= 0 .or. any(ia /= (/ 1, 2, 3, 4, 5 /)) .or. da(1) /= 0.1d0 .or. da(2) /= -2.5d0 &
      .or. da(3) /= 1.0d300 .or. fa(1) /= 0.1 .or. fa(2) /= 2.0) call bad(2)
  read(10, iostat=ios)
  if (ios /= 0) call bad(3)
  read(10, iostat=ios) ta, k
  if (ios /= 0 .or. ta(1) /= 'ABCD' .or. ta(2) /= 'EFGH' .or. ta(3) /= 'IJKL' .or. k /= 2147483647) call bad(4)
  read(10, iostat=ios) big
  if (ios /= 0) call bad(5)
  do i = 1, 100000
    if (big(i) /= i * 0.5d0) call bad(5)
  end do
  read(10, iostat=ios) t, f
  if (ios /= 0 .or. .not. t .or. f) call bad(6)
  read(10, iostat=ios) i
  if (ios /= -1) call bad(7)
  close(10)
  print '(A)', 'OK'
contains
  subroutine bad(n)
    integer, intent(in) :: n
    print '(A,I0)', 'BAD ', n
    stop
  end subroutine
end program
