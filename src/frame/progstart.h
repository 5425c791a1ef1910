// Program start of the run-time library: the unit pair, the kept program name,
// PRGSTA with the configuration, the message log and its banner page.
#pragma once

#include <string_view>

#include "platform/common.h"
#include "platform/fixedtext.h"

namespace osk {

// Unit pair kept by PRUNIT and the program name kept by PRGTYP.
struct ProgramStartState {
    int IUNIT1 = 0;         // start-up unit (the main program's 62)
    int IUNIT2 = 0;         // message-log unit (63)
    FixedText<20> PRGNAM;   // kept program name, blank until PRGTYP "PUT"
};
OSK_BLOCK(ProgramStartState, PRGCOM);

inline constexpr int kConfigUnit = 99;

// Mode 1 keeps the two units; mode 2 returns the kept ones; any other mode does nothing.
void PRUNIT(int mode, int& unit1, int& unit2);
// The message-log unit (the second of the pair).
int messageLogUnit();

// An operation beginning with P or p keeps the name when it is not blank (cut or
// padded to 20); any other operation returns the kept name in the argument.
void PRGTYP(std::string_view operation, FixedText<20>& name);
void PRGTYP(std::string_view operation, std::string_view name);

// Starts the run-time library: configuration on unit 99, the message log with the
// banner page, the INSTALLATION setting.  started := -1.
void PRGSTA(std::string_view programName, std::string_view title, std::string_view programId,
            std::string_view update, std::string_view notes, std::string_view releaseDate,
            std::string_view style, int& started);

// Opens the message log on the unit: OUTNAME, else the program name + ".MLG"; none
// for OUTNAME NOOPEN.  A log that cannot be opened stops the run with exit code 1,
// or 3 when it would have moved a file the run reads (noteFileRead).
void OPNMLG(std::string_view programName, int unit);

// Opens a formatted file through OPNFIL; the status NEW becomes PRINT.
void OPNLOG(int unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view status, int& iostat);

}  // namespace osk
