! Writes the reference set of unformatted records to the file named on the command line.
! Our files hold a true logical as -1 (gfortran's own is 1), so record 1 writes
! its logicals as the integers -1 and 0; record 6 holds gfortran's own logicals.
program records_write
  implicit none
  character(len=256) :: name
  integer :: i
  integer :: ia(5)
  double precision :: da(3)
  real :: fa(2)
  character(len=4) :: ta(3)
  double precision, allocatable :: big(:)
  call get_command_argument(1, name)
  ia = (/ 1, 2, 3, 4, 5 /)
  da = (/ 0.1d0, -2.5d0, 1.0d300 /)
  fa = (/ 0.1, 2.0 /)
  ta = (/ 'ABCD', 'EFGH', 'IJKL' /)
  allocate(big(100000))
  do i = 1, 100000
    big(i) = i * 0.5d0
  end do
  open(10, file=trim(name), status='replace', form='unformatted')
  write(10) 42, -7, -1, 0, 3.25d0, 1.5, 'HELLO'
  write(10) ia, da, fa
  write(10)
  write(10) ta, 2147483647
  write(10) big
  write(10) .true., .false.
  close(10)
end program
