// MD-files: the direct-access word files of the data handling system, numbered 1 to
// NMDF, their opening and their word transfers (through the buffer pool for a
// buffered file, straight to the CIO layer in whole sectors for a direct file).
#pragma once

#include <span>

namespace osk {

// Opens NMDF MD-files as scratch word files (unit 0 reserves a packet) and lays
// out their rows; KMAX receives each file's largest size.  Status in IERR.
void MDOP00(int NMDF, int NWR, std::span<const int> MNWS, std::span<const int> MMDFU, std::span<int> KMAX);

// Word transfers: IFILE the file, IPT the 1-based pointer (advanced on success), NW
// the count, BUF the caller's words.  Status in IERR.
void MARI02(int IFILE, int& IPT, int NW, std::span<int> IBUF);
void MARD02(int IFILE, int& IPT, int NW, std::span<int> BUF);
void MARS02(int IFILE, int& IPT, int NW, std::span<int> RBUF);
void MARS02(int IFILE, int& IPT, int NW, std::span<float> RBUF);
void MAWI02(int IFILE, int& IPT, int NW, std::span<const int> IBUF);
void MAWT02(int IFILE, int& IPT, int NW, std::span<const int> BUF);
void MAWS02(int IFILE, int& IPT, int NW, std::span<const int> RBUF);
void MAWS02(int IFILE, int& IPT, int NW, std::span<const float> RBUF);

// Parts of a file's descriptor.
int MDIP02(int IFILE);
int MDPR02(int IFILE);
int NWSI02(int IFILE);

}  // namespace osk
