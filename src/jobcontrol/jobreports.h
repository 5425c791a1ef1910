// The job reports on the listing: the options summary, the input data echo, the
// card statistics with the missing-deck checks, and the event summary of a launch.
#pragma once

#include <string>

#include "platform/fixedtext.h"

namespace osk {

// Options summary.  The version it prints is the JOB card's own (read again from
// the card unit, which it leaves rewound; "7.2" when blank).  rhow and gravty are
// the model constants MODCON.RHOW and MODCON.GRAVTY printed as defaults; femfil is
// the FEM model file name FEMFIL of the FEM import, read back from the restart
// file where the summary needs it.
void OPTSUM(double rhow, double gravty, FixedText<32>& femfil);
// The read of restart records 1 and 2 for the options summary, with the checks of
// the restart readers: FEMFIL, version word, job name, date, time, title.  The main
// program installs it; without it the summary reads the two records unchecked.
using RestartHeadReader = void (*)(FixedText<32>& femfil, FixedText<8>& version, FixedText<8>& job,
                                   FixedText<11>& date, FixedText<8>& time, FixedText<80>& title);
void setRestartHeadReader(RestartHeadReader reader);
// Input data echo of the card unit, 50 cards a page.
void INPECH();
// Card statistics, lists of rejected cards and missing-deck checks.
void CRDSTA();
// Event summary of a launch run: the launch event list, each event with the
// record number and the start time of the step in which it was found.
void EVTSUM();

// A count right-aligned in `width` characters, or in as many as it needs when it
// has more digits (a full-capacity input counts beyond five digits).
std::string countText(long long value, int width);

}  // namespace osk
