// The restart file: the model part (records 1-6) written after the model input of
// a new run and read by a RESTART 1 run, and the full file (records 1-10) written
// once the set-up is complete and read by RESTART 2 and 3 runs and by the
// visualisation module.  A file that ends early, a record shorter than its items, a
// count, index or type code that disagrees with the tables it names or their
// capacities, a real that is not a finite number (for a real kept in single
// precision, not a finite 4-byte real) or a pi other than the program's own stops
// the run with exit code 3.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/common.h"
#include "platform/fixedtext.h"
#include "platform/recfile.h"

namespace osk {

// Switch of the restart reads: -1 (true) makes RDRSTM compare the water density and
// gravity of the file with those of the run; the main program clears it around the
// early read of the restart-input rebuild.
struct RestartCheck {
    int LRSCHK = -1;
};
OSK_BLOCK(RestartCheck, RSTCHK);

// What the full restart file holds besides the model: flotation is 1 when the
// set-up of decks 7-15 is a flotation's (ZIDIV, or DUMVO with FLTE), 0 a launch's.
// The main program sets it with each set-up; RDRST reads it from the file.
// modelStructures: the structures of the model (NSTRUC of the model part last
// written or read), which the analysis may take fewer of (option STR1).
struct RestartSetUp {
    int flotation = 0;
    int modelStructures = 0;
};
OSK_BLOCK(RestartSetUp, RSTSET);

// Reads the model part of the restart file.
void RDRSTM();
// Reads the full restart file.
void RDRST();
// Writes the model part of the restart file.
void WRRSTM();
// Writes the full restart file.
void WRRST();

// A run whose pictures read back the restart file it writes (a visualisation) may
// still be refused after writing it; it writes the file beside the one it found:
// writeRestartBeside connects the restart unit to oskavernim.res.new, a work file of
// the run removed whenever the run stops, so that oskavernim.res stays as it was
// until the end.  A failed open counts a fatal error.  At the end of the run,
// placeRestartWritten(keep) puts the file beside in oskavernim.res's place, with
// the owner, group and mode the old file had, when `keep` (nothing refused the
// run), and removes it otherwise.  A rename that fails comes back as the restart
// file that could not be written (the file beside is removed, the restart file left
// as it was); nullopt otherwise.
void writeRestartBeside();
std::optional<rf::IncompleteFile> placeRestartWritten(bool keep);
// Before the run makes or moves any file, in a run that reads the restart file: the
// file is opened for reading and its records 1 and 2 read as the readers read them.
// A record that ends early or is damaged, or a version word other than this
// program's (VERSWD), stops the run at once (exit code 3) with the readers' own
// lines, in the message log and on the terminal.  Why the file cannot be opened for
// reading (it is not there: "oskavernim.res: No such file or directory"); "" when
// it can.  The unit is closed again and nothing is kept from the read.
std::string checkRestartHead();
// Why this run cannot write the restart file as it stands, judged as the run's user:
// anything but a regular file under the name (a link, a directory, a named pipe), a
// read-only file, or a folder that does not take it where it must be made; with
// `beside` (a visualisation) the folder must also take the file beside and its rename
// over the restart file (in a sticky folder, one of another user's is not the run's
// to replace), and the run must be able to give its file the old one's owner and
// group.  "" when it can.  placeRestartWritten never renames the file beside over a
// restart file that the run could not write itself.
std::string restartFileUnwritable(bool beside);

// After RDRST in a launch that goes on from the file: stops the run (exit code 3)
// when the file holds the set-up and state of a flotation, which a launch cannot
// continue; a RESTART 1 launch takes the model from such a file.
void refuseFlotationForLaunch();

// Compatibility messages of the restart reads: 1 (and any number other than 2 and
// 3) the version message, which stops the run; 2 the units message, one error; 3
// one error.  ictx and a3-a6 are not used.
void MSGRST(int ictx, int n, int a3, int a4, int a5, int a6, std::string_view filver, std::string_view thisver,
            std::string_view jobid, std::string_view date, std::string_view time, std::string_view title);

// Records 1 and 2 as the options summary reads them, with the checks of the
// readers: FEMFIL, then the version word, job name, date, time and title.
void readRestartHead(FixedText<32>& femfil, FixedText<8>& version, FixedText<8>& job, FixedText<11>& date,
                     FixedText<8>& time, FixedText<80>& title);

}  // namespace osk
