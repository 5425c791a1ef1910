// The nodal-coordinate report of the flotation report pass (PRNODC): the
// positions of the print nodes at the last increment of an analysis.
#include <string_view>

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

// Called again part-way through a long list, so it starts no page itself. The first three columns
// are positions in the global frame, the other three are measured from the structure's centre of
// gravity.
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

}  // namespace

void PRNODC(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI) {
    if (IANAL < 1 || IANAL > kMaxAnalyses || NSI < 1 || NSI > 3) return;
    // Words 7 and 8 bound the steps, both included: 2 and 6 make five records, so only IINC 5
    // prints. IANAL has to be in range before this lookup.
    if (IINC != NADEFS(8, IANAL) - NADEFS(7, IANAL) + 1) return;
    const int lp = IOUNIT.LPRINT;
    for (int k = 1; k <= 70; ++k) {
        const int n = TSTEP.PRNNOD(k);
        // The first entry outside 1 to kNodeCapacity ends the list, even if valid nodes follow. An
        // empty list prints nothing, because the page header waits for entry 1.
        if (n <= 0 || n > model::kNodeCapacity) break;
        if (k == 1) PAGHDR();
        if (k == 1 || k == 41) nodeHeadings(lp, IANAL, ICOM, ISEQ, NUMREC);
        if ((k - 1) % 5 == 0) rf::writeLine(lp, "");
        double x = 0.0, y = 0.0, z = 0.0;
        NODEPN(n, NSI, x, y, z);
        // The last three values are plain differences along global axes, not turned into the
        // structure's own axes.
        rf::write(lp, "(24X,I5,1X,3F10.3,2X,3F10.3)",
                  {NODTAB.NODNO(n), x, y, z, x - STRDAT.POSN(1, NSI), y - STRDAT.POSN(2, NSI),
                   z - STRDAT.POSN(3, NSI)});
    }
}

}  // namespace osk
