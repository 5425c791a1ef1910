/*
 * Turns the water volume held for a member of control type 0 into a weight, moments about the
 * structure's position and second moments, all left in WPLSUM. The fill percentage picks one of
 * three cases, empty, full or partly filled, and only the last calls tubeWater to shape the water
 * body. RCFVAR(1) must already hold the volume for the time in hand, which CFINTE sets in stages
 * other than 1.
 */
#include <algorithm>
#include <cmath>

#include "flooding/floodstep.h"
#include "flooding/tubewater.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/elmwrk.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "model/vtfblk.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Enters the member's element into the results-file tube list.
void enterTube(int iel) {
    const int n1 = ELMTAB.ELEM(1, iel), n2 = ELMTAB.ELEM(2, iel), g = ELMTAB.ELEM(5, iel);
    const auto nodeOk = [](int n) { return n >= 1 && n <= MODCON.NNODE; };
    if (!nodeOk(n1) || !nodeOk(n2)) return;
    // A geometry number out of range still enters the tube, with zeros for both parameters, while
    // a bad node index drops it.
    const bool haveGeometry = g >= 1 && g <= MODCON.NGEOM;
    VTFBLK.tubes.push_back({ELMTAB.ELEMNO(iel), NODTAB.NODNO(n1), NODTAB.NODNO(n2), n1, n2,
                            haveGeometry ? GEOTAB.P1(g) : 0.0, haveGeometry ? GEOTAB.P2(g) : 0.0});
}

}  // namespace

void CFTUBE(int ISTR, int IELEM, int& ICODE, int NMEMB) {
    flood::MemberTube tube;
    if (!flood::memberTube(ISTR, IELEM, tube)) return;
    const int j = tube.member;
    // Members of other control types leave here with ICODE and WPLSUM as the caller had them.
    if (ICFPAR(1, j) != 0) return;
    const TraceSetting trace = traceSetting("CFTUBE");
    const int level = trace.level;
    const int lu = IOUNIT.LDEBUG;
    double tolerance = sp(0.01);  // per cent of the tube's volume
    if (trace.entry != 0 && trace.reals(1) > 0.0) tolerance = std::min(100.0, trace.reals(1));
    if (level >= 1) {
        traceHeading("CFTUBE");
        rf::write(lu, "(A,4I6)", {" ISTR IELEM J NMEMB", ISTR, IELEM, j, NMEMB});
    }

    ICODE = 7;
    const double tvol = CFPROP(1, j);
    // The percentage comes from the member's own volume but is applied to the cylinder volume vt:
    // 0.5 held of 2.0 gives 25, and with vt at 2.4 the water is 0.6.
    const double pfl = tvol > 0.0 ? std::min(100.0, RCFVAR(1, j) / tvol * 100.0) : 0.0;
    const double din = tube.din, L = tube.length;
    const double vt = MODCON.PI / 4.0 * din * din * L;
    double vw = 0.0;
    flood::TubeWater body;
    bool wet = false;
    if (pfl >= sp(0.01) && vt > 0.0) {
        wet = true;
        // From 99.9 per cent the tube counts as full, so 99.95 gives the whole of vt, centred
        // midway between the ends.
        if (pfl >= sp(99.9)) {
            ICODE = 8;
            vw = vt;
            body.x = 0.5 * (tube.x1[0] + tube.x2[0]);
            body.y = 0.5 * (tube.x1[1] + tube.x2[1]);
            body.z = 0.5 * (tube.x1[2] + tube.x2[2]);
            SECPRP.XB = body.x;
            SECPRP.YB = body.y;
            SECPRP.ZB = body.z;
            SECPRP.AREA = SECPRP.XXI = SECPRP.YYI = 0.0;
        } else {
            vw = 0.01 * pfl * vt;
            body = flood::tubeWater(tube, vw, vt, tolerance / 100.0, level, lu);
            ICODE = body.ncs;
        }
    }

    // The element-hydrostatics record of the water body.
    const double w = -MODCON.GRAVTY * tube.density * vw;
    const double r[3] = {body.x - STRDAT.POSN(1, ISTR), body.y - STRDAT.POSN(2, ISTR), body.z - STRDAT.POSN(3, ISTR)};
    double u = 1.0, v = 0.0;
    flood::horizontalDirection(tube, u, v);
    u = -u;  // from end 2 to end 1
    v = -v;
    // The second moments along and across the tube are turned into the global axes: i1 = 10, i2 =
    // 5 and direction (0.6, 0.8) give 6.8, 8.2 and 2.4, the first two still adding up to 15.
    const double values[10] = {w,   wet ? r[1] * w : 0.0, wet ? -r[0] * w : 0.0, wet ? r[2] * w : 0.0, 0.0, 0.0, 0.0,
                               body.i1 * u * u + body.i2 * v * v, body.i2 * u * u + body.i1 * v * v,
                               (body.i1 - body.i2) * u * v};
    for (int i = 1; i <= 10; ++i) WPLSUM(i) = values[i - 1];
    if (level >= 2) {
        const double mass = tube.density * vw;
        rf::write(lu, "(A,I3,1P,3E14.6)", {" ICODE PFL VT VW", ICODE, pfl, vt, vw});
        rf::write(lu, "(A,1P,3E14.6)", {" CENTRE", body.x, body.y, body.z});
        rf::write(lu, "(A,1P,4E14.6)", {" B2 XYZ", WPLSUM(1), WPLSUM(2), WPLSUM(3), WPLSUM(4)});
        rf::write(lu, "(A,1P,3E14.6)", {" XITS", WPLSUM(8), WPLSUM(9), WPLSUM(10)});
        // The point mass of the water at r and the hydrostatic sums with its weight.
        const double rr = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
        rf::write(lu, "(A,1P,4E14.6)", {" MASS IXX IYY IZZ", mass, mass * (rr - r[0] * r[0]), mass * (rr - r[1] * r[1]),
                                        mass * (rr - r[2] * r[2])});
        // The weight is added to HSTF for this print only; the stored sums are not changed here.
        rf::write(lu, "(A,1P,3E14.6)", {" HSTF+W", FRCSUM.HSTF(3) + w, FRCSUM.HSTF(4) + values[1],
                                        FRCSUM.HSTF(5) + values[2]});
    }

    // The results-file element lists: each member once, in the first predictor stage.
    if (JOBCOM.IOPT(opt::FLOD) == 1 && JOBCOM.IOPT(opt::VTFF) == 1 && TSTEP.STAGE == 0 &&
        FLDRUN.enteredTubes < NMEMB) {
        // Stage 0 recurs, so the count stops repeats: from 0 with NMEMB = 3, a fourth call enters
        // nothing.
        enterTube(IELEM);
        ++FLDRUN.enteredTubes;
    }
}

}  // namespace osk
