// The reports of the flotation report pass at the last increment of an
// analysis: the positions of the print nodes (PRNODC) and the ballast totals
// with the state of every flooded member (PRMBAL).
#include <algorithm>
#include <string_view>

#include "flooding/compartments.h"
#include "flooding/fldtables.h"

#include "flotation/flotation.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/runfiles.h"
#include "model/kernels/nodepos.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

void nodeHeadings(int lp, int IANAL, int ICOM, int ISEQ, int NUMREC) {
    rf::writeLine(lp, "");
    rf::write(lp, "(35X,A)", {"* * * * N O D A L   C O O D I N A T E S * * * * "});
    rf::write(lp, "(43X,A)", {"- - - - - - - - - - - - - - - - "});
    rf::write(lp, "(35X,A,I3,A,I3)", {" RECORD NUMBER      ", NUMREC, " - ANALYSIS NUMBER  ", IANAL});
    rf::write(lp, "(35X,A,I3,A,I3)", {" CRANE HOOK SEQUENCE", ICOM, " - FLOODING SEQUENCE", ISEQ});
    rf::writeLine(lp, "");
    rf::write(lp, "(24X,A,A)", {"  NODE             IN THE FRA                 RELATIVE TO THE", " COG "});
    rf::write(lp, "(24X,A,A)", {" NUMBER      X         Y         Z           X         Y     ", "    Z"});
    rf::write(lp, "(25X,A)", {"-------------------------------------------------------------------"});
}

bool lastIncrement(int IANAL, int IINC) {
    return IANAL >= 1 && IANAL <= kMaxAnalyses && IINC == NADEFS(8, IANAL) - NADEFS(7, IANAL) + 1;
}

void ballastRecordLines(int lp, int indent, int IANAL, int ICOM, int ISEQ, int NUMREC) {
    const std::string_view blanks = "                                        ";
    const auto pad = blanks.substr(0, static_cast<std::size_t>(indent));
    rf::write(lp, "(A,A,I3,A,I3)", {pad, " RECORD NUMBER      ", NUMREC, " - ANALYSIS NUMBER  ", IANAL});
    rf::write(lp, "(A,A,I3,A,I3)", {pad, " CRANE HOOK SEQUENCE", ICOM, " - FLOODING SEQUENCE", ISEQ});
}

}  // namespace

void PRNODC(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI) {
    if (NSI < 1 || NSI > 3 || !lastIncrement(IANAL, IINC)) return;
    const int lp = IOUNIT.LPRINT;
    for (int k = 1; k <= 70; ++k) {
        const int n = TSTEP.PRNNOD(k);
        if (n <= 0 || n > model::kNodeCapacity) break;
        if (k == 1) PAGHDR();
        if (k == 1 || k == 41) nodeHeadings(lp, IANAL, ICOM, ISEQ, NUMREC);
        if ((k - 1) % 5 == 0) rf::writeLine(lp, "");
        double x = 0.0, y = 0.0, z = 0.0;
        NODEPN(n, NSI, x, y, z);
        rf::write(lp, "(24X,I5,1X,3F10.3,2X,3F10.3)",
                  {NODTAB.NODNO(n), x, y, z, x - STRDAT.POSN(1, NSI), y - STRDAT.POSN(2, NSI),
                   z - STRDAT.POSN(3, NSI)});
    }
}

void PRMBAL(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI) {
    if (NSI < 1 || NSI > 3 || !lastIncrement(IANAL, IINC)) return;
    const int members = floodGroupSize(ISEQ, NSI);
    if (members <= 0) return;
    const int lp = IOUNIT.LPRINT;
    PAGHDR();
    rf::writeLine(lp, "");
    rf::write(lp, "(28X,A,A)", {"* * * * T O T A L   B A L L A S T   P A R A M E T E R S ", "* * * * "});
    rf::write(lp, "(36X,A)", {"- - - - - - - - - - - - - - - - - - - - - - - - "});
    rf::writeLine(lp, "");
    ballastRecordLines(lp, 36, IANAL, ICOM, ISEQ, NUMREC);

    const double w = BALTOT(1);
    double centre[3] = {0.0, 0.0, 0.0};
    if (w != 0.0) {
        centre[0] = -BALTOT(3) / w - STRDAT.POSN(1, NSI);
        centre[1] = BALTOT(2) / w - STRDAT.POSN(2, NSI);
        centre[2] = BALTOT(4) / w - STRDAT.POSN(3, NSI);
    }
    rf::writeLine(lp, "");
    rf::writeLine(lp, "");
    const auto science = [&](std::string_view label, double v) { rf::write(lp, "(33X,A,1P,E12.3)", {label, v}); };
    const auto fixed = [&](std::string_view label, double v) { rf::write(lp, "(33X,A,F12.3)", {label, v}); };
    science(" WEIGHT OF BALLAST . . . . . . . . . . =", -w);
    rf::writeLine(lp, "");
    science(" MOMENTS AT COG IN LPA AXIS  . . . . X =", BALTOT(2));
    science("                                     Y =", BALTOT(3));
    rf::writeLine(lp, "");
    fixed(" CENTER OF BALLAST RELATIVE TO COG . X =", centre[0]);
    fixed("                                     Y =", centre[1]);
    fixed("                                     Z =", centre[2]);
    rf::writeLine(lp, "");
    science(" 2ND LOCAL MOMENTS OF AREA . . . . X-X =", BALTOT(8));
    science("                                   Y-Y =", BALTOT(9));
    science("                                   X-Y =", BALTOT(10));

    int lines = 99;
    for (int i = 1; i <= members; ++i) {
        if (lines >= 48) {
            rf::writeLine(lp, "");
            rf::write(lp, "(27X,A,A)", {"* * * * M E M B E R   B A L L A S T   P A R A M E T E R S ", "* * * * "});
            rf::write(lp, "(35X,A)", {"- - - - - - - - - - - - - - - - - - - - - - - - - "});
            rf::writeLine(lp, "");
            ballastRecordLines(lp, 36, IANAL, ICOM, ISEQ, NUMREC);
            rf::writeLine(lp, "");
            rf::writeLine(lp, "");
            rf::writeLine(lp, "");
            rf::write(lp, "(33X,A)", {"     INPUT    MEMBER   PERCENTAGE    AIR  PRESSURE"});
            rf::write(lp, "(33X,A)", {"   SEQUENCE    TYPE     FLOODED      (ATMOSPHERES)"});
            rf::write(lp, "(33X,A)", {"   -----------------------------------------------"});
            rf::writeLine(lp, " ");
            lines = 12;
        }
        const int e = floodMemberElement(floodGroupMember(ISEQ, NSI, i));
        if (e >= 1 && e <= model::kElementCapacity) {
            const int type = ELMTAB.ELEM(6, e);
            const int sequence = ELMTAB.ELEM(3, e);
            if (type == model::kETUB) {
                double pressure = 0.0, percent = 0.0;
                ENTRAP(NSI, e, pressure, percent);
                rf::write(lp, "(33X,I8,7X,A,F11.1,F16.3)", {sequence, "ETUB", percent, pressure});
            } else if (type == model::kTUBE) {
                rf::write(lp, "(33X,I8,7X,A,F11.1)",
                          {sequence, "TUBE", FLTPFL(std::clamp(sequence, 1, flood::kMaxMembers))});
            }
        }
        if (i % 5 == 0) {
            rf::writeLine(lp, " ");
            lines += 2;
        } else {
            lines += 1;
        }
    }
}

}  // namespace osk
