/*
 * Places a flooded member's tube in global axes and finds how a given volume of water lies in it.
 * memberTube gathers ends, length, bore and density from the model tables, and tubeWater takes its
 * geometry from that result. Heights are measured from the tube's mid-height, and the volume is
 * sorted into one of six cases. Two of these have closed forms; the others lift the tube by q
 * until the volume below z = 0 matches, with the immersion routines returning their results
 * through the shared SECPRP block, which tubeWater overwrites on every call.
 */
#include "flooding/tubewater.h"

#include <algorithm>
#include <cmath>

#include "flooding/fldtables.h"
#include "flooding/fldutil.h"
#include "loads/elmwrk.h"
#include "loads/tubimm.h"
#include "model/kernels/nodepos.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk::flood {

bool memberTube(int istr, int iel, MemberTube& tube) {
    if (iel < 1 || iel > model::kMaxElements) return false;
    tube.member = ELMTAB.ELEM(3, iel);
    if (tube.member < 1 || tube.member > flood::kMaxMembers) return false;
    const int n1 = ELMTAB.ELEM(1, iel), n2 = ELMTAB.ELEM(2, iel);
    const int g = ELMTAB.ELEM(5, iel), m = ELMTAB.ELEM(4, iel);
    const bool haveGeometry = g >= 1 && g <= MODCON.NGEOM;
    // Without a valid geometry group the values read as zero, so the bore below becomes zero and
    // the call still succeeds.
    auto value = [&](int i) { return haveGeometry ? GEOTAB.P(i, g) : 0.0; };
    tube.density = m >= 1 && m <= MODCON.NMAT ? MATTAB.MATP1(m) : 0.0;
    // The offsets rule in model axes; the ends are placed at the structure's position.
    FloodedStretch stretch;
    floodedStretch(iel, istr == 1, EndValues::memberCuts, stretch);
    NODEPN(n1, istr, tube.x1[0], tube.x1[1], tube.x1[2]);
    NODEPN(n2, istr, tube.x2[0], tube.x2[1], tube.x2[2]);
    auto distance = [&] { return std::hypot(tube.x2[0] - tube.x1[0], tube.x2[1] - tube.x1[1], tube.x2[2] - tube.x1[2]); };
    double length = distance();
    if (stretch.eccentricEnds) {
        double ecc = 0.0;
        NODEEC(n1, 1, istr, iel, tube.x1[0], tube.x1[1], tube.x1[2], ecc);
        NODEEC(n2, 2, istr, iel, tube.x2[0], tube.x2[1], tube.x2[2], ecc);
        // The eccentricities move the ends, so the length has to be measured again.
        length = distance();
    } else if (stretch.cut) {
        // Both ends move inward along the axis: a length of 10 with cuts of 1 and 2 leaves 7. The
        // unit vector needs a length above zero.
        if (length > 0.0) {
            double unit[3];
            for (int i = 0; i < 3; ++i) unit[i] = (tube.x2[i] - tube.x1[i]) / length;
            for (int i = 0; i < 3; ++i) {
                tube.x1[i] += stretch.cut1 * unit[i];
                tube.x2[i] -= stretch.cut2 * unit[i];
            }
        }
        length -= stretch.cut1 + stretch.cut2;
    }
    tube.length = length;
    tube.din = std::max(0.0, value(1) - 2.0 * value(2));
    return true;
}

void horizontalDirection(const MemberTube& tube, double& ex, double& ey) {
    const double dx = tube.x2[0] - tube.x1[0], dy = tube.x2[1] - tube.x1[1];
    const double h = std::hypot(dx, dy);
    ex = h > 0.0 ? dx / h : 1.0;
    ey = h > 0.0 ? dy / h : 0.0;
}

TubeWork tubeWork(const MemberTube& tube, double z1, double z2) {
    TubeWork r{};
    r[0] = tube.x1[0];
    r[1] = tube.x1[1];
    // Heights come from the caller because tubeWater lifts the tube while x and y stay put.
    r[2] = z1;
    r[3] = tube.x2[0];
    r[4] = tube.x2[1];
    r[5] = z2;
    r[6] = tube.din;
    r[11] = tube.length;
    return r;
}

TubeWater tubeWater(const MemberTube& tube, double VF, double V, double tolerance, int level, int lu) {
    TubeWater w;
    const double pi = MODCON.PI;
    const double din = tube.din, L = tube.length;
    const bool end2Lower = tube.x2[2] <= tube.x1[2];
    const double* lower = end2Lower ? tube.x2 : tube.x1;
    const double* upper = end2Lower ? tube.x1 : tube.x2;
    const double zmid = 0.5 * (tube.x1[2] + tube.x2[2]);
    const double zL = lower[2] - zmid, zU = upper[2] - zmid;
    const double r = din / 2.0;
    double c = (zU - zL) / L;
    // Snapping to 1 makes s exactly zero, so that Z1 == Z2 below recognises a vertical tube.
    if (std::fabs(c - 1.0) < sp(1.0E-6)) c = 1.0;
    const double s = std::sqrt(std::max(0.0, 1.0 - c * c));
    const double Z1 = zL - r * s, Z2 = zL + r * s, Z3 = zU - r * s, Z4 = zU + r * s;
    // Offsets of the lower and upper ends' coordinates within the TubeWork record.
    const int ilow = end2Lower ? 3 : 0, ihigh = end2Lower ? 0 : 3;
    const double z1rel = tube.x1[2] - zmid, z2rel = tube.x2[2] - zmid;
    auto raised = [&](double q) {
        TubeWork rec = tubeWork(tube, z1rel + q, z2rel + q);
        rec[12] = V;
        return rec;
    };
    double Va = 0.0, q = 0.0, qmin = 0.0, qmax = 0.0;
    int ncs = 0;
    if (Z1 == Z3) {
        ncs = 1;
        qmin = -Z2;
        qmax = -Z1;
    } else if (Z1 == Z2) {
        ncs = 4;
    } else {
        if (Z2 > Z3) {
            // Va is the volume with the surface at the lower of Z2 and Z3; here the end sections
            // overlap in height, so it is measured with the surface at Z3.
            const TubeWork rec = raised(-Z3);
            TBIMM3(rec, ilow, ihigh);
            Va = SECPRP.VOL;
        } else {
            // Wedge up to Z2: the section area times its mean axial depth, r * s / c. A bore of 2
            // at s = c gives pi.
            Va = pi / 8.0 * din * din * din * s / c;
        }
        if (VF <= Va) {
            ncs = 3;
            qmax = -Z1;
            qmin = Z2 > Z3 ? -Z3 : -Z2;
            // The wedge grows roughly as the cube of its depth, so VF = Va / 8 starts halfway
            // between qmax (empty) and qmin.
            q = std::min(qmax, -Z1 - (qmax - qmin) * std::cbrt(VF / Va));
        } else if (VF > V - Va) {
            ncs = 6;
            qmin = -Z4;
            qmax = Z2 > Z3 ? -Z2 : -Z3;
            // Share of the top wedge still empty. V = 10, Va = 2 and VF = 9.75 give 0.125, which
            // puts q halfway between its limits.
            const double f = 1.0 - (VF - (V - Va)) / Va;
            q = qmax - (qmax - qmin) * (1.0 - std::cbrt(std::max(0.0, f)));
        } else if (Z2 <= Z3) {
            ncs = 5;
        } else {
            ncs = 2;
            qmin = -Z2;
            qmax = -Z3;
        }
    }
    // Linear first guess of the level between Z3 and Z2, negated because lifting by q brings
    // height -q to z = 0. Va = 2, V = 10 and VF = 5 start halfway.
    if (ncs == 1 || ncs == 2) q = -(Z3 + (VF - Va) / (V - 2.0 * Va) * (Z2 - Z3));
    if (level >= 3) {
        rf::write(lu, "(A,1P,4E14.6)", {" Z1-Z4", Z1, Z2, Z3, Z4});
        rf::write(lu, "(A,I3,1P,3E14.6)", {" NCS VA V VF", ncs, Va, V, VF});
    }
    if (ncs == 4) {
        w.area = pi / 4.0 * din * din;
        w.x = lower[0];
        w.y = lower[1];
        w.z = lower[2] + 0.5 * VF / w.area;
        w.i1 = w.i2 = din * din * w.area / 16.0;
        SECPRP.XW = w.x;
        SECPRP.YW = w.y;
    } else if (ncs == 5) {
        const double dx = upper[0] - lower[0], dy = upper[1] - lower[1];
        const double theta = std::atan2(-dy, dx);
        const double ct = std::cos(theta), st = std::sin(theta);
        w.area = pi / 4.0 * din * din / c;
        const double h = (VF - Va) / w.area;
        // Volume-weighted centre of the wedge and the slab of height h above it, along the axis
        // (t1) and across it (t2); the slab is centred on the axis, so only the wedge adds to t2.
        const double t1 = 0.5 / c * (sp(0.625) * din * s * Va + (VF - Va) * (din * s + h)) / VF;
        const double t2 = sp(0.125) * din * Va / VF;
        const double u = c * t2 + s * t1;
        w.x = lower[0] + u * ct;
        w.y = lower[1] - u * st;
        w.z = lower[2] - s * t2 + c * t1;
        // The surface is centred where the axis meets it, r * s + h above the lower end's centre.
        const double wf = s * (r * s + h) / c;
        SECPRP.XW = lower[0] + wf * ct;
        SECPRP.YW = lower[1] - wf * st;
        w.i1 = din * din * w.area / 16.0;
        w.i2 = w.i1 / (c * c);
    } else {
        for (int pass = 1; pass <= 11; ++pass) {
            const TubeWork rec = raised(q);
            switch (ncs) {
                case 1: TBIMM1(rec, ilow, ihigh, Z1 + q); break;
                case 2: TBIMM2(rec, ilow, ihigh); break;
                case 3: TBIMM3(rec, ilow, ihigh); break;
                default: TBIMM6(rec, ilow, ihigh, 1.0); break;
            }
            const double error = VF - SECPRP.VOL;
            if (level >= 3) rf::write(lu, "(A,I3,1P,3E14.6)", {" PASS Q VOL AREA", pass, q, SECPRP.VOL, SECPRP.AREA});
            if (std::fabs(error) / V < tolerance) break;
            if (SECPRP.AREA == 0.0) {
                // With no waterplane there is no slope to follow, so q jumps to its deepest limit
                // when water is short, otherwise to its highest.
                q = error > 0.0 ? qmin : qmax;
            } else {
                // Newton step: lifting by dq loses AREA * dq of volume, so a shortfall of 0.2 over
                // an area of 2 lowers q by 0.1, within the case's limits.
                q = std::max(qmin, std::min(qmax, q - error / SECPRP.AREA));
            }
        }
        w.x = SECPRP.XB;
        w.y = SECPRP.YB;
        // Takes the lift back out to return to global height.
        w.z = SECPRP.ZB + zmid - q;
        w.area = SECPRP.AREA;
        w.i1 = SECPRP.XXI;
        w.i2 = SECPRP.YYI;
    }
    w.ncs = ncs;
    SECPRP.XB = w.x;
    SECPRP.YB = w.y;
    SECPRP.ZB = w.z;
    SECPRP.AREA = w.area;
    SECPRP.XXI = w.i1;
    SECPRP.YYI = w.i2;
    return w;
}

}  // namespace osk::flood
