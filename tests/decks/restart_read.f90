! Reads the model part of a restart file with Fortran unformatted sequential
! reads and prints what records 1-6 hold, one item per line.
program restart_read
  implicit none
  character(len=32) :: femfil
  character(len=8) :: version, job, time
  character(len=11) :: date
  character(len=80) :: title
  integer :: nunits, counts(8), nstruc, nels(4), irunno, logicals(3), i
  double precision :: posn(18), vel(18), acc(18), cgst(9)
  integer, allocatable :: elem(:), ids(:)
  double precision, allocatable :: xyz(:)
  character(len=256) :: path
  call get_command_argument(1, path)
  open(1, file=trim(path), form='unformatted', access='sequential', status='old')
  read(1) femfil
  read(1) version, job, date, time, title, nunits
  read(1) counts, posn, vel, acc, cgst, nstruc, nels
  allocate(elem(6 * counts(7)), xyz(3 * counts(1)), ids(counts(1)))
  read(1) elem, xyz
  read(1) irunno
  read(1) logicals
  close(1)
  print '(A,A)', 'VERSION=', trim(version)
  print '(A,I0)', 'NUNITS=', nunits
  print '(A,8(1X,I0))', 'COUNTS=', counts
  print '(A,I0)', 'NSTRUC=', nstruc
  print '(A,4(1X,I0))', 'NELS=', nels
  print '(A,F0.3)', 'CGZ=', cgst(3)
  print '(A,*(1X,I0))', 'ELEM=', elem
  print '(A,*(1X,F0.1))', 'XYZ=', (xyz(i), i = 1, 3 * counts(1))
  print '(A,I0)', 'IRUNNO=', irunno
  print '(A,3(1X,I0))', 'LOGICALS=', logicals
end program restart_read
