// The unit table with the error counters, and the opening of the run files.
#pragma once

#include <string>

#include "platform/common.h"

namespace osk {

// Unit numbers of the run's files and the input-error and fatal-error counters.
// The counters only ever grow; the main program tests them between its steps.
struct UnitTable {
    int LCARD = 5;     // card unit: the input file, after the card pre-processor the reformatted card file
    int LPRINT = 6;    // printed listing
    int LDEBUG = 7;    // debug and trace output
    int LRESTA = 1;    // restart file
    int NSD2 = 2;      // classified-card scratch
    int NSD3 = 3;      // raw-card scratch; later the time-history and plot-image scratch
    int NSD4 = 4;      // backing file of the analyses
    int NSD8 = 8;      // reformatted card file
    int NSD9 = 9;      // formatted scratch of the input echo and of the client model cards
    int NSD10 = 10;    // scratch opened for every run, never read or written afterwards
    int NSD12 = 12;    // valve-flooding history scratch
    int NSD13 = 13;    // load-generation scratch
    int NERROR = 0;    // number of input errors
    int NFATAL = 0;    // number of fatal errors
    int LFEMLD = 24;   // load file
    int LVTF = 64;     // text-form viewer results file
    int LVTFPL = 65;   // text-form plot-series file
    int LFEMCV = 67;   // unit of the FEM-file conversion
    int LLDTPL = 92;   // unit of the load-file opening (template)
    int LFEMC2 = 93;   // unit of the FEM-file conversion (endcut file)
    int LFEMC3 = 96;   // command file of the FEM-file conversion (NINP)
    int LFEMC4 = 97;   // command file of the FEM-file conversion (MINP)
    int LLOG = 0;      // message log, set to 63 by the main program
    int LINSRC = 0;    // source input, set to 59 by the main program
};
OSK_BLOCK(UnitTable, IOUNIT);

// Opens the run files of every run (restart file, scratch files, backing file,
// debug file, reformatted card file).  The restart stage is accepted and not used.
// A file that cannot be opened is reported on the listing, with the reason the opening
// gives on the next line, and counts one fatal error; the others are opened all the
// same.
void OPNRUN(int restartStage);
// The name under which OPNRUN opens the unit's run file ("inp_echo.txt" for NSD8);
// "" for an unnamed scratch file or a unit that is no run file's.
std::string runFileName(int UnitTable::*unit);
// Why OPNRUN's open of the unit's named run file would fail as things stand, judged
// before the run makes or moves any file: a file written in place (opened "UNKNOWN")
// must be a regular file the run can write and does not read, or one its folder
// takes; a named scratch
// file's open must find room for it (anything but a regular file under the name is
// refused, a regular one moved to its ".bak" name).  "" when the open would succeed,
// or for an unnamed scratch file; else a sentence naming the file.
std::string runFileRefusal(int UnitTable::*unit);

}  // namespace osk
