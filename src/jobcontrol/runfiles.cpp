/*
 * Keeps one table of the run's working files and opens them from it, so the names that are asked
 * about or checked beforehand are the names the open uses. Callers identify a file by its member
 * of UnitTable; the unit number itself is read from IOUNIT only when the files are opened, so it
 * must be set by then, as must LPRINT, which takes the failure messages.
 */
#include "jobcontrol/runfiles.h"

#include <string_view>

#include "frame/files.h"
#include "platform/recfile.h"

namespace osk {

namespace {

struct RunFile {
    // A member pointer rather than a number, so the table can be constexpr and still serve as a
    // lookup key.
    int UnitTable::*unit;
    const char* name;       // blank for an unnamed scratch file
    const char* extension;
    const char* status;
    const char* form;
    const char* failure;    // listing text when the open fails, followed by the status
    bool markWithUnit;      // one record holding the unit's own number is written after the open
};

constexpr RunFile kRunFiles[] = {
    {&UnitTable::LRESTA, "oskavernim", ".res", "UNKNOWN", "UNFORMATTED",
     " ***** COULD NOT OPEN FILE oskavernim.res. ISTAT=", false},
    {&UnitTable::NSD2, "", "", "SCRATCH", "UNFORMATTED", " ***** COULD NOT OPEN SCRATCH FILE NSD2.ISTAT=", true},
    {&UnitTable::NSD3, "tamor", ".lcs", "SCRATCH", "UNFORMATTED", " ***** COULD NOT OPEN FILE tamor.lcs. ISTAT= ",
     false},
    {&UnitTable::NSD4, "oskavernim", ".dmv", "SCRATCH", "UNFORMATTED",
     " ***** COULD NOT OPEN FILE oskavernim.dmv. ISTAT=", false},
    {&UnitTable::LDEBUG, "oskavernim", ".dbg", "UNKNOWN", "FORMATTED",
     " ***** COULD NOT OPEN FILE Oskavernim.dbg. ISTAT=", false},
    {&UnitTable::NSD8, "inp_echo", ".txt", "UNKNOWN", "FORMATTED", " ***** COULD NOT OPEN SCRATCH FILE NSD8. ISTAT=",
     false},
    {&UnitTable::NSD10, "", "", "SCRATCH", "UNFORMATTED", " ***** COULD NOT OPEN SCRATCH FILE NSD10. ISTAT=", true},
    {&UnitTable::NSD12, "", "", "SCRATCH", "UNFORMATTED", " ***** COULD NOT OPEN SCRATCH FILE NSD12. ISTAT=", false},
    {&UnitTable::NSD9, "", "", "SCRATCH", "FORMATTED", " ***** COULD NOT OPEN SCRATCH FILE NSD9. ISTAT=", false},
    {&UnitTable::NSD13, "", "", "SCRATCH", "UNFORMATTED", " ***** COULD NOT OPEN SCRATCH FILE NSD13. ISTAT=", false},
};

}  // namespace

std::string runFileName(int UnitTable::*unit) {
    for (const RunFile& f : kRunFiles)
        if (f.unit == unit) return joinPath("", f.name, f.extension);
    return {};
}

// An empty result means no objection was found; a unit outside the table and an unnamed scratch
// file also give it, having no name to check.
std::string runFileRefusal(int UnitTable::*unit) {
    for (const RunFile& f : kRunFiles) {
        if (f.unit != unit || *f.name == '\0') continue;
        const std::string name = joinPath("", f.name, f.extension);
        // Decided before the other checks, so a named scratch such as tamor.lcs never reaches the
        // test for files the run reads.
        if (std::string_view(f.status) == "SCRATCH") return cannotOpenNewReason(name, false);
        // Nothing is written over a file the run reads.
        if (const std::string use = fileReadAs(name); !use.empty()) return name + " is " + use + ": it is left alone";
        return cannotWriteReason(name);
    }
    return {};
}

// A failure does not stop the loop: each file that fails is listed and adds one to NFATAL.
void OPNRUN(int /*restartStage*/) {
    for (const RunFile& f : kRunFiles) {
        const int unit = IOUNIT.*f.unit;
        int iostat = 0;
        OPNFIL(unit, "", f.name, f.extension, f.status, f.form, iostat);
        // The marker's write status replaces the open's, so a failed write is reported and counted
        // like a failed open.
        if (iostat == 0 && f.markWithUnit) iostat = rf::writeRecord(unit, {unit});
        if (iostat != 0) {
            rf::write(IOUNIT.LPRINT, "(1X,A,I8)", {f.failure, iostat});
            if (!openFailureReason().empty()) rf::writeLine(IOUNIT.LPRINT, "       " + openFailureReason());
            ++IOUNIT.NFATAL;
        }
    }
}

}  // namespace osk
