/*
 * Works out the weight, centre and free-surface effect of the water inside one tubular member and
 * adds them to the sums of its structure. CONFLD takes the amount of water as a fixed percentage,
 * while ENTRAP finds the inner water level from the balance between entrapped air and outside
 * pressure. Both fetch the tube with memberTube, fill a WaterBody and pass it to addToSums, which
 * overwrites some words of WPLSUM per element and accumulates others. SECPRP carries section
 * results between the routines, so both clear its area and inertias first. ENTRZL reports the
 * positions that ENTRAP cannot handle.
 */
#include "flooding/compartments.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "flooding/fldtables.h"
#include "flooding/tubewater.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/elmwrk.h"
#include "loads/tubimm.h"
#include "model/kernels/nodepos.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using Record = flood::TubeWork;
using Tube = flood::MemberTube;
using flood::horizontalDirection;

using flood::memberTube;
using flood::tubeWork;

// The water body of one element as it enters the structure pass's sums.
struct WaterBody {
    double force = 0.0;  // F, vertical, negative downwards
    double x = 0.0, y = 0.0, z = 0.0;  // its centre, global
    double area = 0.0;   // free-surface area (effective for entrapped air)
    double ixx = 0.0, iyy = 0.0, ixy = 0.0;
};

// Arms in x and y run from the structure's position POSN, while z is used as it is. With f = -10,
// dx = 2, dy = 3 and z = -5 the four words are -10, -30, 20 and 50. Words 1 to 10 of WPLSUM are
// replaced on each call; words 14 to 16 and 20 to 22 run on, as do BALTOT and HSTF.
void addToSums(int istr, const WaterBody& w) {
    const double dx = w.x - STRDAT.POSN(1, istr), dy = w.y - STRDAT.POSN(2, istr);
    const double f = w.force;
    const double moments[4] = {f, f * dy, -f * dx, f * w.z};
    for (int i = 1; i <= 4; ++i) {
        WPLSUM(i) = moments[i - 1];
        BALTOT(i) += moments[i - 1];
    }
    WPLSUM(5) = w.area;
    // Cleared for every element. ENTRAP writes its own values here, so it must do that after this
    // call.
    WPLSUM(6) = 0.0;
    WPLSUM(7) = 0.0;
    WPLSUM(8) = w.ixx;
    WPLSUM(9) = w.iyy;
    WPLSUM(10) = w.ixy;
    BALTOT(5) += w.area;
    BALTOT(8) += w.ixx;
    BALTOT(9) += w.iyy;
    BALTOT(10) += w.ixy;
    // Subtracted, not added: the free-surface inertias reduce these running sums.
    WPLSUM(14) -= w.ixx;
    WPLSUM(15) -= w.iyy;
    WPLSUM(16) -= w.ixy;
    WPLSUM(20) += f * dy;
    WPLSUM(21) += -f * dx;
    WPLSUM(22) += f * w.z;
    FRCSUM.HSTF(3) += f;
    FRCSUM.HSTF(4) += f * dy;
    FRCSUM.HSTF(5) += -f * dx;
}

// Level 2 of the traces: the element's record words and the structure's sums.
void traceSums(int lu, double dx, double dy) {
    // Prints the words first to last with a format for their number. The default branch is for six
    // words, the most that any call below asks for.
    auto words = [lu](const char* label, auto value, int first, int last) {
        double v[10] = {};
        for (int i = first; i <= last; ++i) v[i - first] = value(i);
        switch (last - first) {
            case 0: rf::write(lu, "(A,1P,E14.6)", {label, v[0]}); break;
            case 1: rf::write(lu, "(A,1P,2E14.6)", {label, v[0], v[1]}); break;
            case 2: rf::write(lu, "(A,1P,3E14.6)", {label, v[0], v[1], v[2]}); break;
            case 3: rf::write(lu, "(A,1P,4E14.6)", {label, v[0], v[1], v[2], v[3]}); break;
            default: rf::write(lu, "(A,1P,6E14.6)", {label, v[0], v[1], v[2], v[3], v[4], v[5]}); break;
        }
    };
    auto wpl = [](int i) { return WPLSUM(i); };
    auto bal = [](int i) { return BALTOT(i); };
    words(" B2 XYZ", wpl, 1, 4);
    words(" AR XY", wpl, 5, 7);
    rf::write(lu, "(A,1P,2E14.6)", {" XD YD", dx, dy});
    words(" XITS", wpl, 8, 10);
    words(" XITOTS", wpl, 14, 16);
    words(" FB2XYZ", bal, 1, 4);
    words(" FSAR", bal, 5, 5);
    words(" FXX YY", bal, 8, 10);
    words(" HSTF", [](int i) { return FRCSUM.HSTF(i); }, 1, 6);
    words(" TM/XYZ", wpl, 20, 22);
}

// Level 4 of the traces: the element's nodes and the tube's ends.
void traceEnds(int lu, int iel, const Tube& tube) {
    rf::write(lu, "(A,3I6)", {" NODES", ELMTAB.ELEM(1, iel), ELMTAB.ELEM(2, iel), ELMTAB.ELEM(3, iel)});
    rf::write(lu, "(A,1P,3E14.6)", {" END 1", tube.x1[0], tube.x1[1], tube.x1[2]});
    rf::write(lu, "(A,1P,3E14.6)", {" END 2", tube.x2[0], tube.x2[1], tube.x2[2]});
    rf::write(lu, "(A,1P,2E14.6)", {" L DIN", tube.length, tube.din});
}

int elementLabel(int member, int iel) {
    // Falls back to the element number when the member is out of range or its label is 0, so a
    // message has a number to show.
    const int label = member >= 1 && member <= flood::kMaxMembers ? FLDGRP.label(member) : 0;
    return label != 0 ? label : iel;
}

}  // namespace

void CONFLD(int ISTR, int IEL) {
    const int level = traceLevel("CONFLD");
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("CONFLD");
        rf::write(lu, "(A,2I6)", {" NSI IJ2", ISTR, IEL});
    }
    // Cleared before the first return, so that an element without water does not leave the
    // previous element's values behind.
    SECPRP.AREA = SECPRP.XXI = SECPRP.YYI = 0.0;
    Tube tube;
    if (!memberTube(ISTR, IEL, tube)) return;
    if (level >= 4) traceEnds(lu, IEL, tube);
    double pfl = FLTPFL(tube.member);
    // Below this the tube counts as empty and adds nothing to the sums.
    if (pfl < sp(0.01)) return;
    if (pfl > sp(100.01)) {
        MSGANL(0, 2);
        pfl = 100.0;
    }
    const double pi = MODCON.PI;
    const double din = tube.din, L = tube.length;
    const double V = pi / 4.0 * din * din * L;
    SECPRP.VOL = V;
    if (!(V > 0.0)) return;  // no inside: no water
    const double VF = 0.01 * pfl * V;

    WaterBody w;
    int ncs = 0;
    // From here on the tube counts as full: the centre is the middle of its axis, and area and
    // inertias stay 0 because there is no free surface. The weight still follows the percentage,
    // so 99.95 gives 99.95 per cent of V.
    if (pfl >= sp(99.9)) {
        for (int i = 0; i < 3; ++i) (&w.x)[i] = 0.5 * (tube.x1[i] + tube.x2[i]);
        SECPRP.XB = w.x;
        SECPRP.YB = w.y;
        SECPRP.ZB = w.z;
    } else {
        const flood::TubeWater body = flood::tubeWater(tube, VF, V, sp(0.01), level, lu);
        ncs = body.ncs;
        w.x = body.x;
        w.y = body.y;
        w.z = body.z;
        const double area = body.area, i1 = body.i1, i2 = body.i2;
        double ex = 1.0, ey = 0.0;
        horizontalDirection(tube, ex, ey);
        w.area = area;
        // Turns the inertias from the tube's horizontal direction to the global axes. Along x (ex
        // 1, ey 0) they stay i1, i2 and 0; at 45 degrees ixx and iyy are both (i1 + i2) / 2 and
        // ixy is (i1 - i2) / 2.
        w.ixx = i1 * ex * ex + i2 * ey * ey;
        w.iyy = i2 * ex * ex + i1 * ey * ey;
        w.ixy = (i1 - i2) * ex * ey;
    }
    w.force = -MODCON.GRAVTY * tube.density * VF;
    addToSums(ISTR, w);
    if (level >= 2) {
        rf::write(lu, "(A,I3)", {" NCS", ncs});
        traceSums(lu, w.x - STRDAT.POSN(1, ISTR), w.y - STRDAT.POSN(2, ISTR));
    }
}

void ENTRZL(int KIND, int LEVEL, int IJ2, int NCS, double CZ, double D, double AL, std::span<const double, 14> COUT) {
    // Counted once, outside the report, because the report may run twice: for the listing and,
    // when tracing, for the trace unit.
    ++IOUNIT.NFATAL;
    auto report = [&](int unit) {
        rf::writeLine(unit, "");
        if (KIND == 2) {
            rf::write(unit, "(A,2I5)", {" **** SYSTEM LOGIC ERROR 2.1 **** IN ENTRAP-IJ2 NCS", IJ2, NCS});
            rf::writeLine(unit, "");
        } else {
            rf::writeLine(unit, " **** SYSTEM LOGIC ERROR 1.1 **** IN ENTRAP");
            rf::write(unit, "(A,1P,3E12.4)", {" CZ D AL  ", CZ, D, AL});
        }
        rf::write(unit, "(A,1P,6E12.4)", {" COUT 1-14", COUT[0], COUT[1], COUT[2], COUT[3], COUT[4], COUT[5]});
        rf::write(unit, "(10X,1P,6E12.4)", {COUT[6], COUT[7], COUT[8], COUT[9], COUT[10], COUT[11]});
        rf::write(unit, "(10X,1P,2E12.4)", {COUT[12], COUT[13]});
    };
    report(IOUNIT.LPRINT);
    if (LEVEL > 0) report(IOUNIT.LDEBUG);
}

// PRATM and PCTFL are set only near the end. On each early return they keep the caller's values
// and nothing is added to the sums.
void ENTRAP(int ISTR, int IEL, double& PRATM, double& PCTFL) {
    const int level = traceLevel("ENTRAP");
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("ENTRAP");
        rf::write(lu, "(A,2I6)", {" NSI IJ2", ISTR, IEL});
    }
    SECPRP.AREA = SECPRP.XXI = SECPRP.YYI = 0.0;
    Tube tube;
    if (!memberTube(ISTR, IEL, tube)) return;
    if (level >= 4) traceEnds(lu, IEL, tube);
    const double frat = FLTPFL(tube.member) / 100.0;
    const double zatmos = -sp(1.0347) * MODCON.GRAVTY;
    const double pi = MODCON.PI;
    const double din = tube.din, L = tube.length;
    const double V = pi / 4.0 * din * din * L;
    const int label = elementLabel(tube.member, IEL);
    const double z1 = tube.x1[2], z2 = tube.x2[2];
    Record rec = tubeWork(tube, z1, z2);
    // The whole tube for the upper-face case, as a mass of sea water.
    rec[12] = MODCON.RHOW * V;
    double c = L > 0.0 ? std::clamp((z2 - z1) / L, -1.0, 1.0) : 0.0;
    double s = std::sqrt(1.0 - c * c);
    // Near the vertical, 1 - c * c loses its digits, so s is taken from the horizontal distance
    // between the ends and c from s.
    if (c > sp(0.9999)) {
        s = std::hypot(tube.x2[0] - tube.x1[0], tube.x2[1] - tube.x1[1]) / L;
        c = std::sqrt(std::max(0.0, 1.0 - s * s));
    }
    // Half the height of a tilted end face. With din 2 and an axis 30 degrees off the vertical, s
    // is 0.5 and the face reaches 0.5 above and below its centre.
    const double rs = din / 2.0 * s;
    if (level >= 3) rf::write(lu, "(A,1P,3E14.6)", {" N/PAT FRAT ZATMOS ", frat, zatmos, V});
    if (z2 <= z1) {
        MSGANL(0, 6, label);
        return;
    }
    // The two end faces must not overlap in height, so that a level surface cannot cut both.
    if (z2 - rs <= z1 + rs) {
        MSGANL(0, 7, label);
        return;
    }
    if (!(V > 0.0)) return;  // no inside: no water
    // A tube this far from upright is refused. With din 1 and L 10, c must exceed 0.1, which also
    // keeps the division by c below away from zero.
    if (c <= din / L) {
        ENTRZL(1, level, IEL, 0, c, din, L, rec);
        return;
    }
    const double aeff = pi / 4.0 * din * din / c;
    // Air height times pressure head stays constant: (z2 - zdatum)(-zatmos - zdatum) = -frat * V *
    // zatmos / aeff, solved for zdatum. With zatmos -10, z2 -5 and frat * V / aeff 1.6, qterm is
    // 17 and zdatum -6: 1 of air at a head of 16 equals 1.6 at 10.
    const double qterm = std::sqrt((zatmos + z2) * (zatmos + z2) - 4.0 * frat * V * zatmos / aeff);
    const double zdatum = (z2 - zatmos - qterm) / 2.0;
    // The shift of the inner surface relative to the tube per unit of rise. In the example above
    // it is (-15 / 17 + 1) / 2 = 0.059; without air, and with zatmos + z2 negative, it is 0.
    const double floss = qterm == 0.0 ? 0.0 : ((zatmos + z2) / qterm + 1.0) / 2.0;
    if (level >= 3) {
        rf::write(lu, "(A,1P,2E14.6)", {" A AEFF", pi / 4.0 * din * din, aeff});
        rf::write(lu, "(A,1P,E14.6)", {" QTERM", qterm});
        rf::write(lu, "(A,1P,E14.6)", {" ZDATUM", zdatum});
        rf::write(lu, "(A,1P,E14.6)", {" FLOSS", floss});
    }
    // Heights now count from the inner water surface, so the TBIMM routines can treat the water as
    // the part of the tube below zero. The centre is moved back by zdatum afterwards.
    rec[2] = z1 - zdatum;
    rec[5] = z2 - zdatum;
    const double top2 = rec[5] + rs, bot2 = rec[5] - rs, top1 = rec[2] + rs, bot1 = rec[2] - rs;
    if (level >= 3) rf::write(lu, "(A,1P,4E14.6)", {" TOP2 BOT2 TOP1 BOT1", top2, bot2, top1, bot1});
    int ncs = 0;
    if (top2 <= 0.0) {
        ENTRZL(2, level, IEL, 8, c, din, L, rec);
        return;
    }
    // The whole tube lies above the inner surface. The branches after this one can rely on bot1
    // being negative.
    if (bot1 >= 0.0) {
        ncs = 7;
        CLRTBI();
    } else if (top2 == bot2) {
        ncs = 4;
        TBIMM4(rec, 0, 3);
    } else if (top2 == top1) {
        ENTRZL(2, level, IEL, 1, c, din, L, rec);
        return;
    } else if (bot2 > 0.0 && top1 > 0.0) {
        MSGANL(0, 8, label);
        NANMSG += 2;
        ncs = 3;
        TBIMM3(rec, 0, 3);
    } else if (bot2 < 0.0 && top1 < 0.0) {
        MSGANL(0, 9, label);
        NANMSG += 2;
        ncs = 6;
        TBIMM6(rec, 0, 3, MODCON.RHOW);
    } else if (bot2 < 0.0) {
        ENTRZL(2, level, IEL, 2, c, din, L, rec);
        return;
    } else {
        // The surface crosses the side wall and neither end face.
        ncs = 5;
        TBIMM5(rec, 0, 3);
    }
    const double vw = SECPRP.VOL;
    SECPRP.ZB += zdatum;
    const double rhorat = tube.density / MODCON.RHOW;
    WaterBody w;
    w.x = SECPRP.XB;
    w.y = SECPRP.YB;
    w.z = SECPRP.ZB;
    w.force = -tube.density * MODCON.GRAVTY * vw;
    // The area is scaled down by floss, because the air lets the inner surface move by just that
    // share, and brought from sea water to the density of the water inside.
    const double aeffPrime = floss * SECPRP.AREA * rhorat;
    const double xf = SECPRP.XW, yf = SECPRP.YW;
    double ex = 1.0, ey = 0.0;
    horizontalDirection(tube, ex, ey);
    const double i1 = SECPRP.XXI, i2 = SECPRP.YYI;
    w.area = aeffPrime;
    w.ixx = (i1 * ex * ex + i2 * ey * ey) * rhorat + yf * yf * aeffPrime;
    w.iyy = (i2 * ex * ex + i1 * ey * ey) * rhorat + xf * xf * aeffPrime;
    w.ixy = (i1 - i2) * ex * ey * rhorat - yf * xf * aeffPrime;
    addToSums(ISTR, w);
    // Must follow addToSums, which sets these two words to 0.
    WPLSUM(6) = yf * aeffPrime;
    WPLSUM(7) = xf * aeffPrime;
    WPLSUM(11) -= aeffPrime;
    WPLSUM(12) -= yf * aeffPrime;
    WPLSUM(13) -= xf * aeffPrime;
    PCTFL = 100.0 * vw / V;
    double a = (V - vw) / V;
    // Keeps the division below from failing when no room is left for air.
    if (a <= 0.0) a = sp(1.0E-6);
    a = std::min(a, 1.0);
    // The air's pressure in atmospheres, by its loss of volume: a frat of 0.5 squeezed into a
    // quarter of the tube gives 2.
    PRATM = frat / a;
    if (level >= 2) {
        rf::write(lu, "(A,I3)", {" NCS", ncs});
        rf::write(lu, "(A,1P,E14.6)", {" DELTA", vw});
        rf::write(lu, "(A,1P,E14.6)", {" RHORAT", rhorat});
        if (level >= 3) {
            traceSums(lu, w.x - STRDAT.POSN(1, ISTR), w.y - STRDAT.POSN(2, ISTR));
        } else {
            rf::write(lu, "(A,1P,4E14.6)", {" B2 XYZ", WPLSUM(1), WPLSUM(2), WPLSUM(3), WPLSUM(4)});
        }
    }
}

}  // namespace osk
