// Sector transfers on catalogued word files and record transfers on catalogued
// sequential files, addressed by the file's unit index INDU.
#pragma once

#include <span>

namespace osk {

// Writes NW words of BUF at the 0-based word pointer IP (a multiple of the sector
// size).  A count that is not a whole number of sectors is rounded up: the words
// past NW come from BUF as far as it reaches, zeros beyond.  Words written, or a
// negative status (-1 bad arguments, -7 disk full, -100 nothing written, else the
// negative I/O result).  INDC names the packet whose transfer count is raised.
int IOUT00(int INDU, int NW, std::span<const int> BUF, int IP, int INDC);
// Reads NW words into BUF from IP; words read, -3 at the end of data, or a negative
// status.
int IINP00(int INDU, int NW, std::span<int> BUF, int IP, int INDC);

// One record of NWS words on a sequential file: NWS or minus the I/O status.
int ITPO00(int INDU, std::span<const int> BUF);
int ITPI00(int INDU, std::span<int> BUF);
int ITPR00(int INDU);
int ITPB00(int INDU);

// Direct-access record IREC of a unit opened elsewhere: IDIR 1 writes NW words, 2
// reads them; the I/O status, -3 for a missing record, -999 for another IDIR.
int IDAR00(int IDIR, int IUNIT, int IREC, std::span<int> BUF, int NW);

}  // namespace osk
