// The file catalogue: the IO packet of each file of the data handling system (seven
// words at the start of its row of the DHS table), cataloguing a file as a word file
// or as an unformatted sequential file, the per-row byte-order switch and the small
// companions on a catalogued file.
#pragma once

#include <string_view>

#include "storage/dhs.h"

namespace osk {

// Words of the IO packet, counted from its unit index INDU (word 1).
enum IoPacketWord : int {
    kIoSize = 0,      // size in words (negative: minus the highest word reached)
    kIoPosition = 1,  // next word of a sequential file (1-based)
    kIoUnit = 2,      // unit number as the caller gave it
    kIoSector = 3,    // sector size NWS
    kIoOrg = 4,       // 1 sequential, 2 word file
    kIoCount = 5,     // transfer count; -1 = counting off
    kIoHandle = 6,    // word-file handle or run-time unit
};

inline constexpr int kSwitchSlots = 100;
inline constexpr int kMaxPhysWordFile = 2147483640;
inline constexpr int kMaxPhysSequential = 1000000000;

// True when the packet of unit index indu lies inside the DHS table.
bool ioPacketValid(int indu);
// Word w (IoPacketWord) of the packet at indu; the packet must be valid.
inline int& ioWord(int indu, int w) { return DHSCTL.A(indu + w); }

// Catalogues a file; 0 or a negative status.  ISTAT: in the status code (1 NEW,
// 2 OLD, 3 UNKNOWN, 5 SCRATCH, 6 READ), out the outcome.
int ICAT00(int INDU, int NWS, int& MXPHYS, int IUNIT, std::string_view FNAME, int& ISTAT, int IORG);
// A scratch file at the current INDU (sequential when IUNIT < 0); IUNIT := INDU.
int ICTS00(int& IUNIT, int NWS, int& MXPHYS);
// A named file (UNKNOWN) at the current INDU; IUNIT := INDU.
int ICTN00(int& IUNIT, int NWS, int& MXPHYS, std::string_view FNAME);
// Reads (VALUE 0) or stores the byte-order switch of a row slot 1..100.
int ISWP00(int VALUE, int SLOT);
int ICON00(int INDU);
int ICOF00(int INDU);
int ICNT00(int INDA, int INDB);
int ISIZ00(int INDU);
int IFLU00(int INDU);
int ICLO00(int INDU);
int DAOP00(std::string_view NAME, int ISTAT);

// The run-time error texts used by the CIO routines: the line is blanked, the text
// put from column 6 and cut at its NUL.
std::string cioErrnoLine(int errnum);
std::string cioIostatLine(int iostat);
// Sends a CIO message line to the message log and prints it (" *** " in its first
// five columns when star is set).
void cioReport(std::string line, bool star);

}  // namespace osk
