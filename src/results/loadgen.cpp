/*
 * Turns the motion, weight and water forces on the jacket's elements into loads for a structural
 * analysis. Tubes go through one shared routine, in an eccentric-end or an end-cut form, and the
 * other types through a second. Both read the element data that ELMWRK holds at the call, so that
 * record must belong to the same element. Each routine forms force and moment sets in element
 * axes, reduces them to node loads, passes records to WRLOAD or TAMORN and writes one scratch
 * record per element. The remaining functions spread a resultant over a length, find consistent
 * node loads and compute hydrostatic end forces.
 */
#include "results/loadgen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "results/ldfile.h"

namespace osk {
namespace {

// Shared state that lets endcutWarning print its table heading once and then add one row per tube.
struct EndcutHeading {
    bool pending = true;  // the end-cut warning heading of the message log is still to come
};
OSK_BLOCK(EndcutHeading, LDECUT);

bool option(int k) { return JOBCOM.IOPT(k) != 0; }
bool loadGenerationPass() { return JOBCOM.IOPT(opt::LDOP) == -1; }

Vec3 cross(const Vec3& a, const Vec3& b) {
    Vec3 r;
    r(1) = a(2) * b(3) - a(3) * b(2);
    r(2) = a(3) * b(1) - a(1) * b(3);
    r(3) = a(1) * b(2) - a(2) * b(1);
    return r;
}
Vec3 minus(const Vec3& a, const Vec3& b) {
    Vec3 r;
    for (int i = 1; i <= 3; ++i) r(i) = a(i) - b(i);
    return r;
}
Vec3 vec3(double x, double y, double z) {
    Vec3 r;
    r(1) = x, r(2) = y, r(3) = z;
    return r;
}
double norm(const Vec3& a) { return std::sqrt(a(1) * a(1) + a(2) * a(2) + a(3) * a(3)); }
// M v and M^T v.
Vec3 apply(const Mat3& M, const Vec3& v) {
    Vec3 r;
    for (int i = 1; i <= 3; ++i) r(i) = M(i, 1) * v(1) + M(i, 2) * v(2) + M(i, 3) * v(3);
    return r;
}
Mat3 transpose(const Mat3& M) {
    Mat3 T;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) T(i, j) = M(j, i);
    return T;
}
Mat3 identity() {
    Mat3 I;
    I.fill(0.0);
    for (int i = 1; i <= 3; ++i) I(i, i) = 1.0;
    return I;
}
// The rows of the result are the element's x, y and z axes in global coordinates. So apply(R, v)
// takes a global vector to element axes, and the transpose takes it back.
Mat3 memberAxes(const Vec3& d) {
    Mat3 R;
    MEMDCM(std::span<const double>(d.data(), 3), std::span<double>(R.data(), 9));
    return R;
}
// Turns the force and the moment separately. The reference point stays where it was, so a change
// of point needs its own moment term, as in carryAlongX.
Vec6 turn6(const Mat3& M, const Vec6& v) {
    Vec6 r;
    for (int i = 1; i <= 3; ++i) {
        r(i) = M(i, 1) * v(1) + M(i, 2) * v(2) + M(i, 3) * v(3);
        r(i + 3) = M(i, 1) * v(4) + M(i, 2) * v(5) + M(i, 3) * v(6);
    }
    return r;
}
void add(Vec6& a, const Vec6& b, double f = 1.0) {
    for (int i = 1; i <= 6; ++i) a(i) += f * b(i);
}
Vec6 zero6() {
    Vec6 v;
    v.fill(0.0);
    return v;
}

Vec3 nodePosition(int n, int s) {
    Vec3 p;
    NODEPN(n, s, p(1), p(2), p(3));
    return p;
}

// The jacket's rigid-body motion (global axes).
struct JacketMotion {
    Vec3 cg, acc, omega, alpha;
};
// Column 1 is structure 1, which is why the load routines return early for other values of NSI.
// Rows 1-3 hold the linear part and rows 4-6 the angular part.
JacketMotion jacketMotion() {
    JacketMotion m;
    for (int i = 1; i <= 3; ++i) {
        m.cg(i) = STRDAT.POSN(i, 1);
        m.acc(i) = STRDAT.ACC(i, 1);
        m.omega(i) = STRDAT.VEL(i + 3, 1);
        m.alpha(i) = STRDAT.ACC(i + 3, 1);
    }
    return m;
}
// Acceleration of the point at r from the centre of gravity.
Vec3 pointAcceleration(const JacketMotion& m, const Vec3& r) {
    const Vec3 ar = cross(m.alpha, r);
    // The centripetal part, omega x (omega x r). With omega = (0, 0, 2) and r = (3, 0, 0) it gives
    // (-12, 0, 0), pointing back to the centre of gravity.
    const Vec3 wwr = cross(m.omega, cross(m.omega, r));
    Vec3 a;
    for (int i = 1; i <= 3; ++i) a(i) = m.acc(i) + ar(i) + wwr(i);
    return a;
}

// R = -A (a, alpha) in element axes (E global to element) for the point at r.
Vec6 addedMassReaction(const Mat6& A, const Mat3& E, const JacketMotion& m, const Vec3& r) {
    // Both accelerations must be in element axes before the product, because the 6 x 6 matrix A is
    // used in those axes.
    const Vec3 a = apply(E, pointAcceleration(m, r));
    const Vec3 al = apply(E, m.alpha);
    const double x[6] = {a(1), a(2), a(3), al(1), al(2), al(3)};
    Vec6 R;
    for (int i = 1; i <= 6; ++i) {
        double s = 0.0;
        for (int k = 1; k <= 6; ++k) s += A(i, k) * x[k - 1];
        R(i) = -s;
    }
    return R;
}

// F and M at a point moved to the point at arm along x: M += (arm, 0, 0) x F.
void carryAlongX(Vec6& v, double arm) {
    // Follows from the cross product (0, -arm Fz, arm Fy). A force Fz = -10 at arm 5 adds +50 to
    // the moment about y. The moment about x does not change.
    v(5) -= arm * v(3);
    v(6) += arm * v(2);
}

void traceSet(int level, int threshold, const char* label, const Vec6& v) {
    if (level >= threshold) traceVector(IOUNIT.LDEBUG, label, v.data(), 6);
}

int tubeTraceLevel() { return traceLevel("LDTUBE"); }

// The end-cut warning of LDTUEC: the message log (heading once per run) and the
// listing; one warning.
void endcutWarning(int e, double length, double cut1, double cut2, double cutLength) {
    const int log = IOUNIT.LLOG;
    if (LDECUT.pending) {
        // Cleared before the heading is written, so later end-cut warnings go straight to their
        // table row.
        LDECUT.pending = false;
        for (const char* line : {"", " **** WARNINGS - ENDCUT:", "      Endcut lengths exceed element length. Endcut neglected",
                                 " ===========================================================",
                                 "            |---             Lengths             ---|",
                                 " Element    Element    Endcut1    Endcut2   CutLength",
                                 " ----------------------------------------------------"})
            rf::writeLine(log, line);
    }
    const int user = ELMTAB.ELEMNO(e);
    rf::write(log, "(I8,3F11.4,F12.4)", {user, length, cut1, cut2, cutLength});
    rf::writeLine(IOUNIT.LPRINT, "");
    rf::write(IOUNIT.LPRINT, "(1X,A,I8,A)",
              {"**** WARNING - ENDCUTS FOR ELEMENT", user, " EXCEEDS ELEMENT LENGTH. - ENDCUTS NEGLECTED."});
    rf::write(IOUNIT.LPRINT, "(16X,A,F8.4,A,F6.3,A,F6.3)",
              {" LENGTHS: ELEMENT =", length, ", ENDCUT 1 =", cut1, " , ENDCUT 2 =", cut2});
    ++NWARN;
}

// Adds the consistent node loads of the linear load that reproduces FM (force,
// moment about end A) over [0, len] to the end vectors (element axes).
void addNodeLoads(const Vec6& FM, double len, double L, Vec6& loadA, Vec6& loadB) {
    if (!(len > 0.0) || !(L > 0.0)) return;
    Vec3 qA, qB;
    // The line load starts at end A itself (offset 0), so FM must already hold its moment about
    // end A.
    lineLoad(FM, 0.0, len, qA, qB);
    const ConsistentLoads z = consistentLoads(qA(3), qB(3), 0.0, len, L);
    const ConsistentLoads y = consistentLoads(qA(2), qB(2), 0.0, len, L);
    // The moment signs differ between the two planes. A force along +z at distance x from A gives
    // the moment -x Fz about y, while a force along +y gives +x Fy about z.
    loadA(3) += z.forceA, loadB(3) += z.forceB, loadA(5) -= z.rotA, loadB(5) -= z.rotB;
    loadA(2) += y.forceA, loadB(2) += y.forceB, loadA(6) += y.rotA, loadB(6) += y.rotB;
}

// Works in stages: find the ends and axes, build steel inertia and weight, add the water forces,
// then reduce the result to line loads and end loads. End A is the lower end, and the force sets
// keep their moments about it until the final step to the nodes. In the eccentric form the length
// runs between the offset ends; otherwise it runs between the nodes, with the end cuts taken off
// the loaded part.
void tubeLoads(int NSI, int IJ2, int NCS, bool eccentric) {
    const int level = tubeTraceLevel();
    if (level >= 1) {
        traceHeading("LDTUBE");
        rf::write(IOUNIT.LDEBUG, "(A,3I6)", {" NSI IJ2 NCS", NSI, IJ2, NCS});
    }
    if (!memberLoadSelected(IJ2)) return;
    if (NSI != 1 || IJ2 < 1 || IJ2 > STRDAT.NELS(1)) return;
    const bool pass = loadGenerationPass();
    const bool wet = NCS != 7;
    // A dry tube has no added-mass reaction to refresh, so outside the load-generation pass there
    // is nothing to do for it. A wet one goes on as far as w.AMIL.
    if (!pass && !wet) return;

    ElementWork& w = ELMWRK;
    const int n1 = ELMTAB.ELEM(1, IJ2), n2 = ELMTAB.ELEM(2, IJ2);
    const int mat = ELMTAB.ELEM(4, IJ2), geo = ELMTAB.ELEM(5, IJ2);
    if (geo < 1 || geo > model::kGeometryCapacity || mat < 1 || mat > model::kMaterialCapacity) return;
    if (n1 < 1 || n1 > model::kNodeCapacity || n2 < 1 || n2 > model::kNodeCapacity) return;
    const double D = GEOTAB.P1(geo), t = GEOTAB.P2(geo);

    // Ends: node positions and the element's end points (eccentric ends, or the
    // nodes for end cuts); end A is the lower one.
    const Vec3 P1 = nodePosition(n1, NSI), P2 = nodePosition(n2, NSI);
    Vec3 E1 = P1, E2 = P2;
    if (eccentric) {
        double ecc = 0.0;
        NODEEC(n1, 1, NSI, IJ2, E1(1), E1(2), E1(3), ecc);
        NODEEC(n2, 2, NSI, IJ2, E2(1), E2(2), E2(3), ecc);
    }
    // The strict comparison leaves a horizontal tube in its card order. When the ends are swapped,
    // positions, node numbers and end cuts must all swap together, because the later steps measure
    // from A.
    const int swap = E2(3) < E1(3) ? 1 : 0;
    const Vec3 &PA = swap ? P2 : P1, &PB = swap ? P1 : P2;
    const Vec3 &EA = swap ? E2 : E1, &EB = swap ? E1 : E2;
    const int nodeA = swap ? n2 : n1, nodeB = swap ? n1 : n2;
    const double Ln = norm(minus(PB, PA)), Le = norm(minus(EB, EA));

    // Element axes, node axes N and the steel length, loaded part and arm.
    Mat3 E;
    // The loaded part starts at distance a from A and has length c, on an element of length L.
    // These values suit the eccentric form, where the whole length between the offset ends is
    // loaded.
    double a = 0.0, c = Le, L = Le;
    if (eccentric) {
        E = memberAxes(minus(EB, EA));
        // Stored in the element record too, so that it agrees with the axes used for the loads
        // here.
        w.LOCDC = E;
    } else {
        E = wet ? w.LOCDC : memberAxes(minus(PB, PA));
        const double cut1 = GEOTAB.P4(geo), cut2 = GEOTAB.P5(geo);
        // The cut at the lower end, which is the second card value when the ends are swapped.
        double cutA = swap ? cut2 : cut1;
        c = w.COUT(12);
        // Cuts that use up the whole length count as too long. With Ln = 10 and cuts of 6 and 4
        // the rest is 0, so a becomes 0 and c becomes 10. The COUT entries are reset as well,
        // which keeps the element record in step with the neglected cuts.
        if (Ln - cut1 - cut2 <= 0.0) {
            // Reported once, at the load generation; the cuts are neglected in every pass.
            if (pass && (cut1 != 0.0 || cut2 != 0.0)) endcutWarning(IJ2, Ln, cut1, cut2, Ln - cut1 - cut2);
            cutA = 0.0;
            c = Ln;
            w.COUT(10) = w.COUT(11) = 0.0;
            w.COUT(12) = Ln;
        }
        a = cutA;
        L = Ln;
    }
    // The axes along the line between the nodes. They differ from E only in the eccentric form,
    // where the offset ends can tilt the element against that line.
    const Mat3 N = eccentric ? memberAxes(minus(PB, PA)) : E;
    if (!(c > 0.0) || !(L > 0.0)) return;
    // Distance from A to the middle of the steel. With end cuts, a = 1 and c = 8 give 5.
    const double arm = eccentric ? Le / 2.0 : c / 2.0 + a;

    // Steel mass and rotary inertia; the centre of the steel.
    const double rhoS = MATTAB.MATP1(mat);
    // The ring area pi/4 (D^2 - (D - 2t)^2) reduces to pi t (D - t), so this is the exact wall
    // area times length and density.
    const double m = MODCON.PI * rhoS * t * (D - t) * c;
    const double Di = D - 2.0 * t;
    // Hollow-cylinder inertias about the centre of the steel, written with diameters. The moment
    // about end A is not in them; carryAlongX adds it through the force.
    const double Ixx = m * (D * D + Di * Di) / 8.0;
    const double Iyy = m * (0.75 * (D * D + Di * Di) + c * c) / 12.0;
    const double Izz = Iyy;
    const JacketMotion motion = jacketMotion();
    // The start of the steel: the offset end itself, or the lower node moved along the tube by its
    // end cut.
    const Vec3 xA = eccentric ? EA : [&] {
        Vec3 p;
        const Vec3 d = minus(PB, PA);
        for (int i = 1; i <= 3; ++i) p(i) = PA(i) + d(i) * a / Ln;
        return p;
    }();
    const Vec3 axisX = vec3(E(1, 1), E(1, 2), E(1, 3));
    Vec3 centre;
    for (int i = 1; i <= 3; ++i) centre(i) = xA(i) + axisX(i) * c / 2.0;
    const Vec3 r = minus(centre, motion.cg);

    // STRL: d'Alembert inertia of the steel, moment about end A.
    const Vec3 aLoc = apply(E, pointAcceleration(motion, r));
    const Vec3 wl = apply(E, motion.omega), al = apply(E, motion.alpha);
    Vec6 STRL;
    // Newton's and Euler's equations with the signs reversed, so that the motion appears as a
    // load. The products of angular velocity are the gyroscopic terms; the one about x is zero
    // because Iyy equals Izz.
    for (int i = 1; i <= 3; ++i) STRL(i) = -m * aLoc(i);
    STRL(4) = -Ixx * al(1) + wl(2) * wl(3) * (Iyy - Izz);
    STRL(5) = -Iyy * al(2) + wl(3) * wl(1) * (Izz - Ixx);
    STRL(6) = -Izz * al(3) + wl(1) * wl(2) * (Ixx - Iyy);
    carryAlongX(STRL, arm);

    // GRVL: the weight (none when the default trace level is exactly 1).
    const double S = std::min(1.0, std::fabs(E1(3) - E2(3)) / (eccentric ? Le : Ln));
    const double C = std::sqrt(1.0 - S * S);
    const double W = JOBCOM.IOPT(opt::TRC1) == 1 ? 0.0 : m * MODCON.GRAVTY;
    Vec6 GRVL = zero6();
    // Element x points from the lower to the upper end, so the weight has the part -W S along it
    // and -W C across it. For S = 0.6, C = 0.8 and W = 10 that is -6 and -8. The zero y component
    // relies on element y being horizontal.
    GRVL(1) = -W * S;
    GRVL(3) = -W * C;
    carryAlongX(GRVL, arm);

    const auto& f = PRSEL.CLOADF;
    const int lu = IOUNIT.LDEBUG;
    if (level >= 5) {
        rf::writeLine(lu, " INERTIA/WT BEFORE LOAD FACTORS APPLIED");
        traceSet(level, 5, " 1.STRL", STRL);
        traceSet(level, 5, " 2.GRVL", GRVL);
        traceVector(lu, " CLOADF", f.data(), 10);
    }
    // Factor 1 scales inertia and factor 2 weight. The seven water sets below take factors 3 to 9.
    for (int i = 1; i <= 6; ++i) STRL(i) *= f(1), GRVL(i) *= f(2);
    Vec6 WINFOR = STRL;
    add(WINFOR, GRVL);
    if (level >= 3) {
        rf::writeLine(lu, " INERTIA/WT AFTER LOAD FACTORS APPLIED");
        traceSet(level, 3, " 1.STRL", STRL);
        traceSet(level, 3, " 2.GRVL", GRVL);
        traceSet(level, 3, " WINFOR", WINFOR);
    }

    Vec6 HYDFOR = zero6(), total = WINFOR;
    if (wet) {
        Vec3 rp;
        // The lever arm from the centre of gravity to the reference point of the water forces is
        // the negated ORIGG.
        for (int i = 1; i <= 3; ++i) rp(i) = -w.ORIGG(i);
        w.AMIL = addedMassReaction(w.ADDL, E, motion, rp);
        // Other passes need just the refreshed added-mass reaction in the element record. Past
        // this point a tube is in the load-generation pass.
        if (!pass) return;
        const Mat6& A = w.ADDL;
        Vec6 AMML = zero6();
        // Products of the roll rate wl(1) with the two cross rates, so the set vanishes for a tube
        // that does not spin about its axis. It stays local, while AMIL is kept in the element
        // record.
        AMML(2) = -A(2, 6) * wl(1) * wl(2);
        AMML(3) = A(3, 5) * wl(1) * wl(3);
        AMML(4) = -A(4, 6) * wl(1) * wl(2);
        AMML(5) = A(5, 5) * wl(1) * wl(3);
        AMML(6) = -A(6, 6) * wl(1) * wl(2);
        // The order fixes the load factor: entry k takes factor k + 3, and the trace labels follow
        // the same order. A set moved or inserted here would be scaled by the wrong factor.
        const std::array<const Vec6*, 7> sets{&w.HSTL, &w.DRGL, &w.SLML, &w.FRKL, &w.WVIL, &w.AMIL, &AMML};
        static constexpr const char* kSetLabels[7] = {" 3.HSTL", " 4.DRGL", " 5.SLML", " 6.FRKL",
                                                      " 7.WVIL", " 8.AMIL", " 9.AMML"};
        if (level >= 5) {
            rf::writeLine(lu, " HYD FORCES BEFORE LOAD FACTORS APPLIED");
            for (std::size_t k = 0; k < sets.size(); ++k) traceSet(level, 5, kSetLabels[k], *sets[k]);
            traceVector(lu, " CLOADF 1-10", f.data(), 10);
        }
        for (std::size_t k = 0; k < sets.size(); ++k) add(HYDFOR, *sets[k], f(k + 3));
        if (level >= 3) {
            rf::writeLine(lu, " HYD FORCES AFTER LOAD FACTORS APPLIED");
            for (std::size_t k = 0; k < sets.size(); ++k) {
                Vec6 scaled = zero6();
                add(scaled, *sets[k], f(k + 3));
                traceSet(level, 3, kSetLabels[k], scaled);
            }
            traceSet(level, 3, " HYDFOR", HYDFOR);
        }
        // The axial hydrostatic force acts on the end faces, not along the wall, so it leaves the
        // distributed load here and returns below as end forces. The sum kept in total gets it
        // back at once.
        HYDFOR(1) -= f(3) * w.HSTL(1);
        // The water sets have their moments about the start of the loaded part. This moves them to
        // end A, where WINFOR has its own, so the two can be added.
        if (!eccentric) carryAlongX(HYDFOR, a);
        total = WINFOR;
        add(total, HYDFOR);
        total(1) += f(3) * w.HSTL(1);
        // For NCS 3 to 5 the water load covers part of the tube and stays apart for a line load of
        // its own. Otherwise it joins inertia and weight over the full loaded part.
        if (NCS < 3 || NCS > 5) add(WINFOR, HYDFOR);
    }

    // Option SGJL: the load-file writer counts the records it leaves out.
    const int G = (IJ2 <= STRDAT.NELST || ELMTAB.LOADET(2, IJ2) == 2 || ELMTAB.LOADET(2, IJ2) == 3) ? 1 : 0;
    const int number = eccentric ? 0 : 1;
    Vec6 loadA = zero6(), loadB = zero6();

    // Whole-element line load of WINFOR.
    Vec3 qA3, qB3;
    lineLoad(WINFOR, a, c, qA3, qB3);
    // addNodeLoads handles shear and bending alone, so axial force and torsion are shared equally
    // between the ends here.
    loadA(1) = loadB(1) = WINFOR(1) / 2.0;
    loadA(4) = loadB(4) = WINFOR(4) / 2.0;
    // With end cuts the node loads spread the resultant over the full length L, while the
    // line-load record covers a to a + c. Both keep the same transverse force and the same bending
    // moment about A.
    addNodeLoads(WINFOR, eccentric ? c : L, L, loadA, loadB);
    // Entries 4 to 6 stay zero: the line-load records built here carry force intensities, no
    // distributed moments.
    Vec6 qA = zero6(), qB = zero6();
    for (int i = 1; i <= 3; ++i) qA(i) = qA3(i), qB(i) = qB3(i);
    if (G == 1) WRLOAD(1, number, NSI, IJ2, nodeA, nodeB, swap, a, c, L, qA, qB, E);

    // Hydrostatic end forces and the part-length loading.
    const double zA = w.COUT(static_cast<std::size_t>(std::clamp<int>(w.IXEND(3), 1, 14))) + w.COUT(14);
    // Half the height of the tube's cross section at its end, zero for a vertical tube.
    const double h = 0.5 * D * C;
    if (wet && !option(opt::NOHE)) {
        const double P = hydrostaticEndForce(zA, D, C);
        Vec6 endA = zero6(), endB = zero6();
        endA(1) = f(3) * P;
        // End B takes what is left of the axial hydrostatic force, so the two ends sum to it. With
        // HSTL(1) = 100 and P = 130, end B gets -30, before the load factor.
        endB(1) = f(3) * (w.HSTL(1) - P);
        loadA(1) += endA(1);
        loadB(1) += endB(1);
        // With G = 0 these forces need no record here, because they are already in loadA and
        // loadB, which go out together further down.
        if (G == 1) WRLOAD(2, number, NSI, IJ2, nodeA, nodeB, swap, 0.0, 0.0, 0.0, endA, endB, E);
    }
    if (wet && NCS >= 3 && NCS <= 5) {
        // The length from the lower end to where the whole cross section is out of the water, that
        // is, where the axis reaches height h. With h = 0.5, zA = -3.5 and S = 0.5 it is 8, then
        // limited to c. A horizontal tube has no such point and takes the whole c.
        double lw = S > 0.0 ? (h - zA) / S : c;
        lw = std::clamp(lw, 0.0, c);
        if (level >= 5) {
            rf::writeLine(lu, " PART LENGTH LOADINGG");
            // The end heights of the record and where it holds the lower and upper end's.
            const double ends[2] = {w.COUT(3), w.COUT(6)};
            traceVector(lu, " COUT36", ends, 2);
            rf::write(lu, "(1X,A,2I12)", {" NZ1 NL", w.IXEND(3), w.IXEND(6)});
            traceVector(lu, " D     ", &D, 1);
            const double sc[2] = {S, C};
            traceVector(lu, " ST/CT ", sc, 2);
            traceVector(lu, " SLP   ", &lw, 1);
        }
        if (lw > 0.0) {
            lineLoad(HYDFOR, a, lw, qA3, qB3);
            loadA(1) += HYDFOR(1) / 2.0, loadB(1) += HYDFOR(1) / 2.0;
            loadA(4) += HYDFOR(4) / 2.0, loadB(4) += HYDFOR(4) / 2.0;
            // As for WINFOR, the node loads run from end A: over lw in the eccentric form, and
            // over a + lw with end cuts.
            addNodeLoads(HYDFOR, eccentric ? lw : a + lw, L, loadA, loadB);
            for (int i = 1; i <= 3; ++i) qA(i) = qA3(i), qB(i) = qB3(i);
            if (G == 1) WRLOAD(1, number, NSI, IJ2, nodeA, nodeB, swap, a, lw, L, qA, qB, E);
        }
    }

    // Record items 8 and 9, node axes.
    LoadScratchRecord rec;
    rec.element = IJ2;
    rec.type = model::kTUBE;
    rec.nodes(1) = nodeA, rec.nodes(2) = nodeB, rec.nodes(3) = 4;
    Mat3 nodeAxes = E;
    if (eccentric) {
        // Items 3 and 4 keep the end loads in element axes at the offset ends. They must be saved
        // before the next lines turn loadA and loadB and move them to the nodes.
        rec.loads(3) = loadA, rec.loads(4) = loadB;
        const Mat3 T = [&] {
            Mat3 r3;
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) r3(i, j) = N(i, 1) * E(j, 1) + N(i, 2) * E(j, 2) + N(i, 3) * E(j, 3);
            return r3;
        }();
        loadA = turn6(T, loadA);
        loadB = turn6(T, loadB);
        for (auto [load, end, node] : {std::tuple{&loadA, &EA, &PA}, std::tuple{&loadB, &EB, &PB}}) {
            // The offset from node to element end, in node axes, gives the extra moment e x F. For
            // e = (0, 0, 0.2) and F = (100, 0, 0) that is (0, 20, 0). The loads must already be in
            // node axes, or the product would mix two frames.
            const Vec3 e = apply(N, minus(*end, *node));
            const Vec3 F = vec3((*load)(1), (*load)(2), (*load)(3));
            const Vec3 mom = cross(e, F);
            for (int i = 1; i <= 3; ++i) (*load)(i + 3) += mom(i);
        }
        nodeAxes = N;
    } else {
        rec.loads(3) = total, rec.loads(4) = total;
    }
    // A tube that gets no line-load record has its complete end loads written as node records.
    // nodeAxes must match the frame of loadA and loadB, which is N in the eccentric form.
    if (G == 0) WRLOAD(3, number, NSI, IJ2, nodeA, nodeB, swap, 0.0, 0.0, 0.0, loadA, loadB, nodeAxes);
    rec.loads(1) = loadA, rec.loads(2) = loadB;
    rec.axes = transpose(nodeAxes);
    writeLoadScratch(rec);
}

// The common frame of the other element types.
enum class Kind { Sphere, Buoy, Mass, Disc, Triangle };

// Fills one scratch record with loads at up to three nodes, then passes the same loads to TAMORN.
// It does not test for the load-generation pass as tubeLoads does, so the calls must be limited to
// that pass where needed.
void elementLoads(Kind kind, int type, int NSI, int IJ2, int NCS) {
    if (!memberLoadSelected(IJ2) || NSI != 1) return;
    if (IJ2 < 1 || IJ2 >= model::kElementCapacity) return;
    ElementWork& w = ELMWRK;
    LoadScratchRecord rec;
    rec.element = IJ2;
    rec.type = type;
    const int nodesOfType = ETYREQ(1, type);
    for (int k = 1; k <= 3; ++k) {
        const int node = k <= nodesOfType ? ELMTAB.ELEM(k, IJ2) : 0;
        // A node outside the table, or beyond the number the type uses, becomes 0.
        rec.nodes(k) = node >= 1 && node <= model::kNodeCapacity ? node : 0;
    }
    for (int k = 1; k <= 4; ++k) rec.loads(k) = zero6();
    const bool wet = NCS != 7;
    const bool elementAxes = (kind == Kind::Sphere || kind == Kind::Disc || kind == Kind::Triangle) && wet;
    // A dry element has its loads formed in global axes, with the identity as its matrix. Buoys
    // and masses use the identity even when wet.
    const Mat3 E = elementAxes ? w.LOCDC : identity();
    const JacketMotion motion = jacketMotion();
    const int mat = ELMTAB.ELEM(4, IJ2), geo = ELMTAB.ELEM(5, IJ2);
    const bool matOk = mat >= 1 && mat <= model::kMaterialCapacity;
    const bool geoOk = geo >= 1 && geo <= model::kGeometryCapacity;
    const Vec3 r = minus(nodePosition(rec.nodes(1), NSI), motion.cg);
    Vec6& load1 = rec.loads(1);

    // The hydrodynamic sets of a wet element with the added-mass reaction at P.
    auto hydro = [&](const Vec3& rp, bool withHydrostatic) {
        Vec6 T = addedMassReaction(w.ADDL, E, motion, rp);
        for (const Vec6* v : {&w.DRGL, &w.AMIL, &w.SLML, &w.FRKL, &w.WVIL}) add(T, *v);
        if (withHydrostatic) add(T, w.HSTL);
        return T;
    };

    switch (kind) {
        case Kind::Triangle: {
            if (!wet) break;
            // Corner k of the record is the element's node IXEND(k) (the node order the
            // triangle chain chose); its global point stands at COUT 3 (node - 1) + 1..3.
            std::array<Vec3, 3> corner;
            std::array<int, 3> at{};
            for (int k = 0; k < 3; ++k) {
                // The clamp keeps the COUT index inside the three corner blocks. A value of 3
                // gives start index 7, so the corner is read from COUT 7 to 9, and firstNode below
                // comes back as node 3.
                const int node = std::clamp<int>(w.IXEND(static_cast<std::size_t>(k + 1)), 1, 3);
                at[static_cast<std::size_t>(k)] = 3 * (node - 1) + 1;
                for (int i = 1; i <= 3; ++i)
                    corner[static_cast<std::size_t>(k)](i) = w.COUT(static_cast<std::size_t>(at[static_cast<std::size_t>(k)] + i - 1));
            }
            const int firstNode = rec.nodes(static_cast<std::size_t>(std::clamp((at[0] - 1) / 3 + 1, 1, 3)));
            const Vec6 T = hydro(minus(nodePosition(firstNode, NSI), motion.cg), false);
            const Vec3 d2 = apply(E, minus(corner[1], corner[0])), d3 = apply(E, minus(corner[2], corner[0]));
            Vec3 sc;
            // The centroid, measured from the record's first corner in element axes. Since the
            // first corner is the origin, the two edge vectors are enough.
            for (int i = 1; i <= 3; ++i) sc(i) = (d2(i) + d3(i)) / 3.0;
            const Vec3 F = vec3(T(1), T(2), T(3));
            // F x sc moves the moment from the first corner to the centroid.
            const Vec3 shift = cross(F, sc);
            const Vec3 M = vec3(T(4) + shift(1), T(5) + shift(2), T(6) + shift(3));
            const std::array<Vec3, 3> rel{minus(Vec3{}, sc), minus(d2, sc), minus(d3, sc)};
            Vec3 third;
            for (int i = 1; i <= 3; ++i) third(i) = F(i) / 3.0;
            for (int j = 0; j < 3; ++j) {
                // A third of the force at a corner has the moment rel x third about the centroid,
                // and this term cancels it. For third = (0, 0, 10) and rel = (2, 0, 0) it is (0,
                // 20, 0) against (0, -20, 0). The three corners together then give exactly F and
                // M.
                const Vec3 extra = cross(third, rel[static_cast<std::size_t>(j)]);
                Vec6& v = rec.loads(static_cast<std::size_t>(j + 1));
                for (int i = 1; i <= 3; ++i) v(i) = third(i), v(i + 3) = M(i) / 3.0 + extra(i);
            }
            break;
        }
        case Kind::Disc:
            // A dry disc keeps its zero loads, but its record is still written.
            if (wet) load1 = hydro(r, false);
            break;
        case Kind::Sphere: {
            const double D = geoOk ? GEOTAB.P1(geo) : 0.0, t = geoOk ? GEOTAB.P2(geo) : 0.0;
            const double Di = D - 2.0 * t, rho = matOk ? MATTAB.MATP1(mat) : 0.0;
            // Outer sphere minus inner sphere, for mass and inertia alike. A missing geometry or
            // material gives zero mass rather than a read outside the tables.
            const double m = MODCON.PI * (D * D * D - Di * Di * Di) * rho / 6.0;
            const double I = MODCON.PI * (std::pow(D, 5) - std::pow(Di, 5)) * rho / 60.0;
            const Vec3 acc = pointAcceleration(motion, r);
            Vec6 g;
            for (int i = 1; i <= 3; ++i) g(i) = -m * acc(i), g(i + 3) = -I * motion.alpha(i);
            g(3) -= m * MODCON.GRAVTY;
            load1 = turn6(E, g);
            // The steel loads were turned into element axes on the line before, so they can be
            // added to the water forces, which are in those axes already.
            if (wet) add(load1, hydro(r, true));
            break;
        }
        case Kind::Buoy:
            load1 = w.HSTL;
            add(load1, w.FRKL);
            add(load1, w.WVIL);
            break;
        case Kind::Mass: {
            const double m = matOk ? MATTAB.MATP1(mat) : 0.0;
            Mat3 I;
            if (geoOk) {
                const double p[6] = {GEOTAB.P1(geo), GEOTAB.P2(geo), GEOTAB.P3(geo),
                                     GEOTAB.P4(geo), GEOTAB.P5(geo), GEOTAB.P6(geo)};
                // The six card values are the upper triangle of a symmetric tensor, row by row.
                // The mirrored entries must be set too, since the products below read the full
                // matrix.
                I(1, 1) = p[0], I(1, 2) = I(2, 1) = p[1], I(1, 3) = I(3, 1) = p[2];
                I(2, 2) = p[3], I(2, 3) = I(3, 2) = p[4], I(3, 3) = p[5];
            } else {
                I.fill(0.0);
            }
            // The model-axes tensor turned into global axes: B I B^T with B the
            // jacket's body-to-global matrix.
            Mat3 B, BI, Ig;
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) B(i, j) = TSTEP.TR(i, 1, j);
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) BI(i, j) = B(i, 1) * I(1, j) + B(i, 2) * I(2, j) + B(i, 3) * I(3, j);
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) Ig(i, j) = BI(i, 1) * B(j, 1) + BI(i, 2) * B(j, 2) + BI(i, 3) * B(j, 3);
            const Vec3 acc = pointAcceleration(motion, r);
            const Vec3 Ia = apply(Ig, motion.alpha), Iw = apply(Ig, motion.omega);
            const Vec3 gyro = cross(motion.omega, Iw);
            for (int i = 1; i <= 3; ++i) load1(i) = -m * acc(i), load1(i + 3) = -Ia(i) - gyro(i);
            load1(3) -= m * MODCON.GRAVTY;
            break;
        }
    }

    // The element-to-global matrix of the record, in the element record too.
    const Mat3 toGlobal = transpose(E);
    // This replaces the global-to-element matrix with its transpose. E was copied earlier, so the
    // loads above are unaffected, but code that reads LOCDC after this call gets element-to-global
    // axes.
    w.LOCDC = toGlobal;
    rec.loads(4) = rec.loads(3);
    rec.axes = toGlobal;
    writeLoadScratch(rec);
    const int loaded = kind == Kind::Triangle ? 3 : 1;
    TAMORN(NSI, IJ2, loaded, rec.nodes(1), rec.nodes(2), rec.nodes(3), rec.loads(1), rec.loads(2), rec.loads(3),
           toGlobal);
}

}  // namespace

// Flattens the four load vectors one after another: component 2 of vector 3 lands at index 13.
// readLoadScratch must use the same field order and the same index formula.
void writeLoadScratch(const LoadScratchRecord& r) {
    std::array<double, 24> loads{};
    for (int k = 1; k <= 4; ++k)
        for (int i = 1; i <= 6; ++i) loads[static_cast<std::size_t>(6 * (k - 1) + i - 1)] = r.loads(k)(i);
    rf::writeRecord(IOUNIT.NSD13, {r.element, r.type, r.nodes(1), r.nodes(2), r.nodes(3),
                                   std::span<const double>(loads), std::span<const double>(r.axes.data(), 9)});
}

// Returns false at the end of the file and on other read failures. The numbers and loads in r are
// then unchanged, but the axes are read straight into r, so use r after a true result.
bool readLoadScratch(LoadScratchRecord& r) {
    std::array<double, 24> loads{};
    std::array<int, 5> words{};
    const int status = rf::readRecord(IOUNIT.NSD13, {words[0], words[1], words[2], words[3], words[4],
                                                     std::span<double>(loads), std::span<double>(r.axes.data(), 9)});
    if (status != rf::kOk) return false;
    r.element = words[0], r.type = words[1];
    for (int k = 1; k <= 3; ++k) r.nodes(k) = words[static_cast<std::size_t>(k + 1)];
    for (int k = 1; k <= 4; ++k)
        for (int i = 1; i <= 6; ++i) r.loads(k)(i) = loads[static_cast<std::size_t>(6 * (k - 1) + i - 1)];
    return true;
}

// Integrates a linear load over x0 to x0 + len against the cubic beam shape functions of a member
// fixed at both ends. A uniform load of 12 over the full L = 10 gives forces of 60 at each end and
// rotation terms of 100 at A and -100 at B. The caller must keep the loaded part within L.
ConsistentLoads consistentLoads(double qA, double qB, double x0, double len, double L) {
    // Three Gauss points are exact for the cubic shape functions times a linear load.
    static constexpr double kNode[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
    // The weights add up to 2, the length of the interval -1 to 1, which is why wq carries the
    // factor 0.5.
    static constexpr double kWeight[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    ConsistentLoads r;
    if (!(len > 0.0) || !(L > 0.0)) return r;
    for (int k = 0; k < 3; ++k) {
        const double u = 0.5 * (kNode[k] + 1.0);  // position along the loaded part, 0..1
        const double x = x0 + u * len;
        const double q = qA + (qB - qA) * u;
        const double xi = x / L;
        const double wq = 0.5 * kWeight[k] * len * q;
        r.forceA += wq * (1.0 - 3.0 * xi * xi + 2.0 * xi * xi * xi);
        r.rotA += wq * L * (xi - 2.0 * xi * xi + xi * xi * xi);
        r.forceB += wq * (3.0 * xi * xi - 2.0 * xi * xi * xi);
        r.rotB += wq * L * (xi * xi * xi - xi * xi);
    }
    return r;
}

// Solves for the linear load on a to a + c that has the force of FM and its bending moments about
// end A. The mean intensity is F / c, and the moment fixes the slope. With a = 0, c = 10, Fz = 100
// and My = -500, both ends get 10, a uniform load. The y plane has the opposite moment sign.
void lineLoad(const Vec6& FM, double a, double c, Vec3& qA, Vec3& qB) {
    qA.fill(0.0);
    qB.fill(0.0);
    if (!(c > 0.0)) return;
    qA(1) = qB(1) = FM(1) / c;
    qA(3) = (2.0 * (2.0 * c + 3.0 * a) * FM(3) + 6.0 * FM(5)) / (c * c);
    qB(3) = 2.0 * FM(3) / c - qA(3);
    qA(2) = (2.0 * (2.0 * c + 3.0 * a) * FM(2) - 6.0 * FM(6)) / (c * c);
    qB(2) = 2.0 * FM(2) / c - qA(2);
}

// Water pressure on the lower end face, with zA its centre height above the water surface: full
// disc times centre depth when submerged, zero when clear of the water, and a circular segment
// between. A vertical tube has h = 0, so one of the first two tests applies and the division by D
// C is not reached.
double hydrostaticEndForce(double zA, double D, double C) {
    const double h = 0.5 * D * C;
    const double rg = MODCON.RHOW * MODCON.GRAVTY;
    if (zA + h <= 0.0) return -sp(0.7853982) * D * D * zA * rg;
    if (zA - h >= 0.0) return 0.0;
    const double r = std::min(1.0, 2.0 * zA / (D * C));
    const double s = std::sqrt(1.0 - r * r);
    // Pressure integrated over the wetted segment, continuous with the submerged case. With the
    // centre at the surface, r = 0 and s = 1 leave D^3 C rg / 12. At r = -1 it becomes pi D^3 C rg
    // / 8, the full-disc value at that depth.
    return 0.125 * D * D * D * C * rg * (s - r * std::acos(r) - s * s * s / 3.0);
}

void LDTUBE(int NSI, int IJ2, int NCS) { tubeLoads(NSI, IJ2, NCS, true); }
void LDTUEC(int NSI, int IJ2, int NCS) { tubeLoads(NSI, IJ2, NCS, false); }

void tubeLoadGeneration(int NSI, int IJ2, int NCS) {
    // Eccentric ends are used when the lowest bit of IECCNT is set and that of LFEMOD is not.
    // Otherwise the tube runs from node to node with its end cuts.
    if ((JOBCOM.IECCNT & 1) != 0 && (JOBCOM.LFEMOD & 1) == 0)
        LDTUBE(NSI, IJ2, NCS);
    else
        LDTUEC(NSI, IJ2, NCS);
}

void LDSPHE(int NSI, int IJ2, int NCS) { elementLoads(Kind::Sphere, model::kSPHE, NSI, IJ2, NCS); }
void LDPBOY(int NSI, int IJ2, int NCS) { elementLoads(Kind::Buoy, model::kPBOY, NSI, IJ2, NCS); }
// A point mass has no NCS of its own. The 0 passed here counts as wet in elementLoads, but the
// mass branch uses no water forces and keeps global axes.
void LDPMAS(int NSI, int IJ2) { elementLoads(Kind::Mass, model::kPMAS, NSI, IJ2, 0); }
void LDDISC(int NSI, int IJ2, int NCS) { elementLoads(Kind::Disc, model::kDISC, NSI, IJ2, NCS); }
void LDTRIA(int NSI, int IJ2, int NCS) { elementLoads(Kind::Triangle, model::kTRIA, NSI, IJ2, NCS); }

// A type not listed here gets neither a scratch record nor a load record. Tubes go through
// tubeLoadGeneration instead.
void elementLoadGeneration(int type, int NSI, int IJ2, int NCS) {
    switch (type) {
        case model::kSPHE: LDSPHE(NSI, IJ2, NCS); break;
        case model::kPBOY: LDPBOY(NSI, IJ2, NCS); break;
        case model::kPMAS: LDPMAS(NSI, IJ2); break;
        case model::kDISC: LDDISC(NSI, IJ2, NCS); break;
        case model::kTRIA: LDTRIA(NSI, IJ2, NCS); break;
        default: break;
    }
}

}  // namespace osk
