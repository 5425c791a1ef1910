// Allocation accounts of the MD-files (in CD-array 10) and the allocation and
// release of areas of whole blocks.
#pragma once

#include <span>

namespace osk {

// Opens the accounts (KMAX: each MD-file's largest size).
void ALOP03(int NWR, std::span<const int> MMDFU, std::span<const int> KMAX);
// Writes the head of each buffered MD-file's key table.
void ALKY03();
// Adjusts the accounts on a re-open.
void ALRE03(int NWR, std::span<const int> MMDFU, std::span<const int> KMAX);

// Allocators: the pointer of an area of NW single-precision words, integers or
// pointer units; 0 on failure.  IFILE < 0 moves on to later files of the same
// layout when the file is 80 % full; IFILE returns the file used.
int IAMS03(int& IFILE, int NW);
int IAMI03(int& IFILE, int NW);
int IAMD03(int& IFILE, int NW);
// Releasers of the area from IP.
void REMS03(int IFILE, int IP, int NW);
void REMI03(int IFILE, int IP, int NW);
void REMD03(int IFILE, int IP, int NW);

void ALFR03(int K, int START, int END);
void ALNX03(int K);
void ALDU03(int K);

}  // namespace osk
