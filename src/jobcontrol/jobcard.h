// The JOB card and the pre-scan of the input: FNPOS for file names, PRESCN for the
// restart and eccentricity words of comma-form cards, RCJOB for module, units, echo,
// conversion and input version, DEFUNI for the defaults that depend on the units.
#pragma once

#include <string_view>

namespace osk {

// First and last position (1-based) of a character that is neither a blank nor a
// NUL; first = length + 1 and last = 0 when there is none.  status := 0.
void FNPOS(std::string_view name, int& first, int& last, int& status);

// Scans the file on the unit from where it stands for a comma-form JOB card (its ECC
// and XYZ fields) and a comma-form RESTART card of stage 1 or 2; leaves the unit where
// the scan stopped.  Without a restart stage, IECCRS := IECCNT.
void PRESCN(int unit);

// Reads the JOB card (fixed or comma form) from the unit into IPROG, NEWFRM, NUNITS,
// IECHO, IFEMCV and IFRFMT; a missing or wrong JOB card counts through the input-data
// format catalogue.  The unit is rewound before returning.
void RCJOB(int unit);

// What RCJOB will take from the JOB card on the unit, read from its start without a
// message or a count (the run has no listing yet); the unit is rewound.  `good`: a JOB
// card is there and names a module and an input version RCJOB knows, so that the run
// goes on past its JOB card.
struct JobSettings {
    bool good = false;
    int iprog = 0, newfrm = 8, ifrfmt = 0, ifemcv = 0;
};
JobSettings readJobSettings(int unit);

// The job defaults: the load-case words, the option flags and the job flags after
// them; then the model and environment defaults by NUNITS (through the installed
// hook, since those blocks belong to later subsystems).
void DEFUNI();

// The part of DEFUNI that lies in the model and environment blocks: element counts,
// the end-face angle tolerance, the user-number tables, the wave count, the water
// density and gravity by units.  The main program installs it before DEFUNI runs.
using UnitDefaultsHook = void (*)(int nunits);
void setUnitDefaultsHook(UnitDefaultsHook hook);

// The input format level of a version word ("4.0" .. "8.1"; blank counts as "7.2"),
// -1 when unknown.
int versionLevel(std::string_view version);

}  // namespace osk
