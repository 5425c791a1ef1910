// The fluid-ballast report of the flotation analysis (PRFBAL): per structure and
// flood sequence the flooded compartments, then the free-flooding tubes of the
// sequence, with the stretch of each that the analysis floods, the fluid and the masses.
#include <algorithm>
#include <cstdio>
#include <string>

#include "flooding/fldtables.h"
#include "flooding/fldutil.h"
#include "flotation/flotation.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr int kLinesPerPage = 40;

// Kinds of line: a control-flooded compartment, a compartment with entrapped
// air, a closed and an open free-flooding tube.
enum class Kind { Compartment = 1, Entrapped, ClosedFree, OpenFree };

const char* kindText(Kind kind) {
    switch (kind) {
        case Kind::Entrapped: return "ENTRAPPED  ";
        case Kind::ClosedFree: return "CLOSE F/F  ";
        case Kind::OpenFree: return "OPEN  F/F  ";
        default: return "           ";
    }
}

double geometryValue(int e, int i) {
    const int g = ELMTAB.ELEM(5, e);
    return g >= 1 && g <= MODCON.NGEOM ? GEOTAB.P(i, g) : 0.0;
}

double materialDensity(int e) {
    const int m = ELMTAB.ELEM(4, e);
    return m >= 1 && m <= MODCON.NMAT ? MATTAB.MATP1(m) : 0.0;
}

class Report {
public:
    Report() : lp_(IOUNIT.LPRINT) { page(); }

    // One line of element e of structure s, first of its sequence or not.
    void element(int q, int e, int s, Kind kind, bool firstOfSequence) {
        startLine();
        const bool withSequence = firstOfSequence || lines_ == 0;
        ++lines_;
        const bool compartment = kind == Kind::Compartment || kind == Kind::Entrapped;
        // The stretch the analysis floods: a compartment's end values are a flooded
        // member's, a free-flooding tube's those of a model tube.
        flood::FloodedStretch t;
        flood::floodedStretch(e, s == 1, compartment ? flood::EndValues::memberCuts : flood::EndValues::tubeCuts, t);
        // An inner diameter below zero holds no fluid.
        const double inner = std::max(geometryValue(e, 1) - 2.0 * geometryValue(e, 2), 0.0);
        const double density = compartment ? materialDensity(e) : MODCON.RHOW;
        const double maximum = MODCON.PI * sp(0.25) * inner * inner * t.length * density;
        const std::string lead = "(A,I5,2X,A,6F9.2,3F6.2,F7.2,F8.2,";
        char sequence[16] = "    ";
        if (withSequence) std::snprintf(sequence, sizeof sequence, "%4d", q);
        if (kind == Kind::Compartment) {
            const double percent = FLTPFL(memberOf(e));
            rf::write(lp_, lead + "F5.1,1X,1P,2E10.3)",
                      {sequence, e, "TUBE", t.x1[0], t.x1[1], t.x1[2], t.x2[0], t.x2[1], t.x2[2], inner, t.cut1, t.cut2,
                       t.length, density, percent, 0.01 * percent * maximum, maximum});
        } else if (kind == Kind::Entrapped) {
            rf::write(lp_, lead + "F5.1,A,1P,E10.3)",
                      {sequence, e, "TUBE", t.x1[0], t.x1[1], t.x1[2], t.x2[0], t.x2[1], t.x2[2], inner, t.cut1, t.cut2,
                       t.length, density, FLTPFL(memberOf(e)), kindText(kind), maximum});
        } else {
            rf::write(lp_, lead + "5X,A,1P,E10.3)",
                      {sequence, e, "TUBE", t.x1[0], t.x1[1], t.x1[2], t.x2[0], t.x2[1], t.x2[2], inner, t.cut1, t.cut2,
                       t.length, density, kindText(kind), maximum});
        }
    }
    // The dashed line that closes a printed sequence.
    void closeSequence() {
        startLine();
        ++lines_;
        rf::writeLine(lp_, std::string(128, '-'));
    }

private:
    static int memberOf(int e) { return std::clamp(ELMTAB.ELEM(3, e), 1, flood::kMaxMembers); }

    void startLine() {
        if (lines_ >= kLinesPerPage) page();
    }
    void page() {
        PAGHDR();
        rf::writeLine(lp_, std::string(10, ' ') + "* * * * P R O P E R T I E S   O F   F L U I D" +
                               " - B A L L A S T   E L E M E N T S * * * * ");
        rf::writeLine(lp_, "");
        rf::writeLine(lp_, std::string(20, ' ') +
                               ". . . . . . E N D    C O O R D I N A T E S . . . . . . - - G E O M E T R Y - - + + + "
                               "B A L L A S T I N G + + + +");
        rf::writeLine(lp_, "SEQU ELEM  ELEM            END 1                      END 2            DIAM  CUT1  CUT2 "
                           "LENGTH  FLUID  VOLUME/PRESSURE  MAXIMUM");
        rf::writeLine(lp_, "NUMB NUMB  CODE     X1       Y1       Z1       X2       Y2       Z2                      "
                           "      DENSITY P/CENT  MASS      MASS  ");
        rf::writeLine(lp_, std::string(128, '-'));
        lines_ = 0;
    }

    int lp_;
    int lines_ = 0;
};

}  // namespace

void PRFBAL() {
    if (JOBCOM.IOPT(opt::NODL) == 1) return;
    Report report;
    const int structures = std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
    const int sequences = std::clamp(static_cast<int>(NOFSEQ), 0, flood::kMaxSequences);
    for (int s = 1; s <= structures; ++s) {
        for (int q = 1; q <= sequences; ++q) {
            bool first = true;
            const int members = floodGroupSize(q, s);
            for (int m = 1; m <= members; ++m) {
                const int e = floodMemberElement(floodGroupMember(q, s, m));
                if (e < 1 || e > model::kElementCapacity) continue;
                const int type = ELMTAB.ELEM(6, e);
                if (type != model::kTUBE && type != model::kETUB) continue;
                report.element(q, e, s, type == model::kTUBE ? Kind::Compartment : Kind::Entrapped, first);
                first = false;
            }
            // Free-flooding tubes: those of structure 1 under structure 1, any other under structure 2.
            const int entries = std::clamp(static_cast<int>(FREFLD.COUNT(q)), 0, kFloodListEntries);
            for (int i = 1; i <= entries; ++i) {
                const int e = FREFLD.ENTRY(q)(1, i);
                if (e < 1 || e > model::kMaxElements) continue;
                const int owner = e <= STRDAT.NELS(1) ? 1 : 2;
                if (owner != s) continue;
                report.element(q, e, s, FREFLD.ENTRY(q)(2, i) == 1 ? Kind::OpenFree : Kind::ClosedFree, first);
                first = false;
            }
            if (!first) report.closeSequence();
        }
    }
}

}  // namespace osk
