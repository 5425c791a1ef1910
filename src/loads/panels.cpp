// Loads of the plane panels that carry drag and added mass normal to their
// plane: the right trapezoid TRAP (heights from the still-water plane) and the
// triangle TRIA (heights from the local wave surface).
#include <algorithm>
#include <array>
#include <cmath>

#include "jobcontrol/runfiles.h"
#include "loads/elemcommon.h"
#include "loads/elements.h"
#include "loads/waves.h"
#include "model/kernels/nodepos.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

using namespace elem;

namespace {

// Wets two kinds of plane panel and sums their drag and added mass, with the shared block ELMWRK
// carrying results from step to step. For the trapezoid, CLTRAP fills the axes, relative
// velocities, corner data in COUT and immersion code NCS, and DATRAP then works from them. For the
// triangle the order is HLTRIA, which measures heights and picks the load point, CLTRIA, which
// builds axes and sides, and DATRIA, which sums the loads. Both load routines take drag from
// PANIMM and add to DRGL and the symmetric matrix ADDL, in element axes with y normal to the
// panel.
void placeNode(int slot, int IJ2, int NSI, double p[3]) {
    const int node = ELMTAB.ELEM(slot, IJ2);
    p[0] = p[1] = p[2] = 0.0;
    if (node >= 1 && node <= model::kNodeCapacity) NODEPN(node, NSI, p[0], p[1], p[2]);
}

// A panel vertex table from corners (x, z) in element axes with c1 = z, c2 = x
// and w = the normal relative velocity at the corner (or 1).
Mat3 panelTable(const double x[3], const double z[3], const double w[3]) {
    Mat3 v;
    // PANIMM ignores a table whose corners run clockwise in (x, z), so callers must list them
    // counter-clockwise. Corners (0, 0), (4, 0), (0, 3) give a doubled area of +12 and pass.
    for (int i = 1; i <= 3; ++i) v(i, 1) = z[i - 1], v(i, 2) = x[i - 1], v(i, 3) = w[i - 1];
    return v;
}

// The terms of a polynomial in t: product and integral over 0..H.
using Poly = std::array<double, 5>;
// Terms of fifth degree and above are dropped by the bound i + j < 5. DATRAP stays within it,
// since its highest products are a quadratic times a quadratic.
Poly product(const Poly& a, const Poly& b) {
    Poly r{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; i + j < 5; ++j) r[static_cast<std::size_t>(i + j)] += a[static_cast<std::size_t>(i)] * b[static_cast<std::size_t>(j)];
    return r;
}
// powers[i] must hold the integral of t^i over the strip, as SERDIF(0, H, powers, 5) supplies it.
// For H = 2 the first two are 2 and 2, so 1 + 3t integrates to 2 + 6 = 8.
double integral(const Poly& p, const double* powers) {
    double s = 0.0;
    for (int i = 0; i < 5; ++i) s += p[static_cast<std::size_t>(i)] * powers[i];
    return s;
}
Poly linear(double a, double b) { return {a, b, 0.0, 0.0, 0.0}; }

}  // namespace

// ---------------------------------------------------------------- CLTRAP

void CLTRAP(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN) {
    const int level = elementLevel(kCLTRAP, IJ2, trc1Level());
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("CLTRAP");
        rf::write(lu, "(A,2I6)", {" NSI IJ2", NSI, IJ2});
    }
    ElementWork& w = ELMWRK;
    // These stay zero when there are no waves, because the wet centroid is worked out only in the
    // wave branch below.
    SECPRP.XB = SECPRP.YB = SECPRP.ZB = 0.0;
    w.ACCL.fill(0.0);
    // Code 14 means no load: a dry or degenerate panel keeps it, and DATRAP returns on any code
    // outside 1 to 13.
    NCS = 14;
    double X[3][3] = {};
    if (elementInTable(IJ2))
        for (int i = 0; i < 3; ++i) {
            placeNode(i + 1, IJ2, NSI, X[i]);
            if (level >= 5) rf::write(lu, "(A,I8)", {" CLTRAP NODE", ELMTAB.ELEM(i + 1, IJ2)});
        }
    // COUT 1-9 take the nodes as x, y, z triples, so the node heights are entries 3, 6 and 9,
    // where DATRAP reads them. ZMIN and ZMAX are only widened here, so the caller has to start
    // them off.
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) w.COUT(3 * i + k + 1) = X[i][k];
        ZMIN = std::min(ZMIN, X[i][2]);
        ZMAX = std::max(ZMAX, X[i][2]);
    }
    w.ICYCL = ElementWork{}.ICYCL;
    structureMotion(NSI, X[0]);
    double vel[3];
    originVelocity(vel);
    // Current minus structure velocity at node 1: the velocities are those of the water relative
    // to the panel, which fixes the sign of the drag.
    for (int i = 1; i <= 3; ++i) w.ORVEL(i) = HYDFAC.UCURR(i) - vel[i - 1];

    // Axes: x along side 1-2, y the normal b x a, z = x x y in the plane.
    double a[3], b[3], n[3], m[3];
    for (int k = 0; k < 3; ++k) a[k] = X[1][k] - X[0][k], b[k] = X[2][k] - X[1][k];
    // The second product, a x (b x a), points along the part of b at right angles to a. Node 3
    // therefore lies on the positive z side and h is positive for any proper panel.
    cross(b, a, n);
    cross(a, n, m);
    const double la = norm(a), ln = norm(n), lm = norm(m);
    double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Collinear or coincident nodes: no plane, identity axes and nothing wet.
    const bool degenerate = !(la > 0.0) || !(ln > 1.0E-12 * la * norm(b)) || !(lm > 0.0);
    if (!degenerate)
        for (int k = 0; k < 3; ++k) axes[0][k] = a[k] / la, axes[1][k] = n[k] / ln, axes[2][k] = m[k] / lm;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) w.LOCDC(i + 1, j + 1) = axes[i][j];  // global to element
    // Nodes (0, 0, 0), (4, 0, 0), (3, 0, 2) give a = (4, 0, 0) and b = (-1, 0, 2), hence h = 2, l1
    // = 4 and l2 = 4 - 1 = 3. The corners in element axes are P1 (0, 0), P2 (l1, 0), P3 (l2, h)
    // and P4 (0, h).
    const double h = degenerate ? 0.0 : dot(b, axes[2]);
    const double l1 = degenerate ? 0.0 : dot(a, axes[0]);
    const double l2 = degenerate ? 0.0 : l1 + dot(b, axes[0]);
    w.COUT(10) = h, w.COUT(11) = l1, w.COUT(12) = l2, w.COUT(13) = 0.0, w.COUT(14) = 0.0;
    // P4 has no node of its own; its height is that of P1 plus h times the global Z part of the
    // in-plane z axis.
    const double z4 = X[0][2] + h * axes[2][2];
    if (!degenerate) {
        const double z[4] = {X[0][2], X[1][2], X[2][2], z4};
        if (z[0] <= 0.0 && z[1] <= 0.0 && z[2] <= 0.0 && z[3] <= 0.0) {
            NCS = 13;
        } else {
            // The code names a cyclic run of wet corners by its first corner j + 1 and its length.
            // Corners 2 and 3 wet give 2 + 4 * 1 = 6; corners 4, 1 and 2 wrap round and give 4 + 4
            // * 2 = 12. A corner exactly at the water level may count as wet or dry, so the first
            // run that fits decides.
            for (int j = 0; j < 4 && NCS == 14; ++j)
                for (int run = 1; run <= 3 && NCS == 14; ++run) {
                    bool fits = true;
                    for (int c = 0; c < 4 && fits; ++c) {
                        const bool inRun = (c - j + 4) % 4 < run;
                        fits = inRun ? z[c] <= 0.0 : z[c] >= 0.0;
                    }
                    if (fits) NCS = j + 1 + 4 * (run - 1);
                }
        }
    }

    // The wave and current steps below add to VEL1 and VEL2 instead of setting them, so the
    // relative velocities of the rigid motion must be formed first.
    elementTransform(axes);
    relativeVelocities();
    double t[3];
    if (level >= 4) {
        rf::writeLine(lu, " NODE COORDINATES,VEL,ACC AND TRANS MATRIX");
        traceVector(lu, "COUT 1", X[0], 3);
        traceVector(lu, "COUT 2", X[1], 3);
        traceVector(lu, "COUT 3", X[2], 3);
        const double rg[6] = {w.SOMG(1), w.SOMG(2), w.SOMG(3), w.SVEL(1), w.SVEL(2), w.SVEL(3)};
        const double ra[6] = {w.SALF(1), w.SALF(2), w.SALF(3), w.SACC(1), w.SACC(2), w.SACC(3)};
        traceVector(lu, "RG VG", rg, 6);
        traceVector(lu, "RA VA", ra, 6);
        traceVector(lu, "X1", w.ORIGG.data(), 3);
        traceVector(lu, "U1", w.ORVEL.data(), 3);
    }

    if (WAVTAB.NWAVE > 0) {
        // The centroid of the wet area, from the panel integrals with w = 1.
        const double one[3] = {1.0, 1.0, 1.0};
        // The trapezoid is split along P2P4 into P1 P2 P4 and P4 P2 P3, both counter-clockwise in
        // (x, z) as PANIMM requires.
        const double xa[3] = {0.0, l1, 0.0}, za[3] = {0.0, 0.0, h};
        const double xb[3] = {0.0, l1, l2}, zb[3] = {h, 0.0, h};
        // These have to be copies: PANIMM overwrites a height of exactly zero.
        std::array<double, 3> ha{X[0][2], X[1][2], z4}, hb{z4, X[1][2], X[2][2]};
        double f1, mz1, mx1, f2, mz2, mx2;
        PANIMM(panelTable(xa, za, one), ha, sp(0.5), 1.0, f1, mz1, mx1);
        PANIMM(panelTable(xb, zb, one), hb, sp(0.5), 1.0, f2, mz2, mx2);
        const double f = f1 + f2;
        double off[2] = {0.0, 0.0};
        // With w = 1 the force stands for the wet area, MZ for its x moment and MX for minus its z
        // moment, hence the sign on off[1]. The common scale cancels in the ratios. When nothing
        // is wet f is 0 and the point stays at node 1.
        if (f != 0.0) off[0] = (mz1 + mz2) / f, off[1] = -(mx1 + mx2) / f;
        std::array<double, 3> e{};
        for (int k = 0; k < 3; ++k)
            e[static_cast<std::size_t>(k)] = X[0][k] + axes[0][k] * off[0] + axes[2][k] * off[1];
        SECPRP.XB = e[0], SECPRP.YB = e[1], SECPRP.ZB = e[2];
        waveKinematicsAt(e);
        mul3(w.LOCDC, w.WVEL.data(), t);
        for (int i = 1; i <= 3; ++i) w.VEL1(i) += t[i - 1];
        mul3(w.LOCDC, w.WACC.data(), t);
        for (int i = 1; i <= 3; ++i) w.ACCL(i) = t[i - 1];
    }
    if (CURTAB.NCPRF > 0 && !degenerate && h != 0.0 && l1 != 0.0) {
        double c[3];
        for (int i = 0; i < 3; ++i) {
            std::array<double, 3> u{};
            CURPRF(X[i][2], u);
            mul3(w.LOCDC, u.data(), t);
            c[i] = t[1];
        }
        // DATRAP rebuilds the normal velocity as VEL1(2) + VEL2(3) x - VEL2(1) z, so a gradient
        // along z enters VEL2(1) with a minus sign. With c[0] = 1.0, c[1] = 1.4 and l1 = 4 the x
        // gradient is 0.1, which brings back 1.4 at node 2.
        w.VEL1(2) += c[0];
        w.VEL2(1) -= (c[2] - c[0]) / h;
        w.VEL2(3) += (c[1] - c[0]) / l1;
    }
}

// ---------------------------------------------------------------- DATRAP

void DATRAP(int NSI, int IJ2, int NCS) {
    const int level = routineTrace(kDATRAP).level;
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("DATRAP");
        rf::write(lu, "(A,3I6)", {" NSI IJ2 NCS", NSI, IJ2, NCS});
    }
    ElementWork& w = ELMWRK;
    const int geo = startDragRoutine(IJ2);
    if (NCS < 1 || NCS > 13 || geo == 0) return;
    const double cd = sp(0.5) * GEOTAB.P6(geo) * dragFactor(NSI);
    const double ca = sp(0.5) * GEOTAB.P7(geo) * addedMassFactor(NSI);
    const double K = MODCON.PI * MODCON.RHOW * ca;
    const double h = w.COUT(10), l1 = w.COUT(11), l2 = w.COUT(12), z1 = w.COUT(3);
    if (!(h > 0.0) || !(l1 > 0.0)) return;

    // Boundary lines x = p + q z: 1 side P1P4, 2 the water line, 3 side P2P3.
    const double cx = w.LOCDC(1, 3), cz = w.LOCDC(3, 3);  // global Z of the unit x and z axes
    // Side P2P3 runs from x = l1 at z = 0 to x = l2 at z = h. The water line solves z1 + cx x + cz
    // z = 0 for x; when cx is 0 it is parallel to the x axis, its entries stay zero, and the
    // strips bounded by it have no height.
    double p[4] = {0, 0, 0, l1}, q[4] = {0, 0, 0, (l2 - l1) / h};
    if (cx != 0.0) p[2] = -z1 / cx, q[2] = -cz / cx;
    // zl and zr are the z at which the water line crosses P1P4 and P2P3. With z1 = -1, cx = 0.6,
    // cz = 0.8 and l1 = l2 = 1, zl = 1 / 0.8 = 1.25 and zr = 0.4 / 0.8 = 0.5.
    const double zl = cz != 0.0 ? -z1 / cz : 0.0;
    const double divisor = cx * q[3] + cz;
    const double zr = divisor != 0.0 ? -(z1 + cx * l1) / divisor : 0.0;
    // Line pairs (right, left) of the strip-table entries 1-3.
    static constexpr int kPair[4][2] = {{0, 0}, {2, 1}, {3, 2}, {3, 1}};
    // Row NCS gives the strip type between zs[0] and zs[1], then between zs[1] and zs[2]; 0 is no
    // strip. Type 1 runs from P1P4 to the water line, type 2 from the water line to P2P3, type 3
    // over the full width. Code 9, with only P4 dry, is full width up to zl and type 2 from there
    // to h. Codes 6, 8 and 13 need no inner bound.
    static constexpr int kStrips[14][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {1, 0}, {3, 2}, {2, 0}, {1, 3},
                                           {1, 0}, {3, 2}, {2, 3}, {1, 3}, {3, 1}, {3, 0}};
    int strips[2] = {kStrips[NCS][0], kStrips[NCS][1]};
    double zs[3] = {0.0, h, h};
    const double za = std::min(zl, zr), zb = std::max(zl, zr);
    switch (NCS) {
        case 1: zs[1] = zl; break;
        case 4: zs[0] = zl; break;
        case 2: zs[1] = zr; break;
        case 3: zs[0] = zr; break;
        case 5:
            // P1 and P2 are wet: full width up to the lower crossing, then a wedge up to the
            // higher one. The wedge lies against whichever side stays wet longer, so its type
            // replaces the table entry: zr > zl puts it against P2P3.
            zs[1] = za, zs[2] = zb;
            strips[1] = zr > zl ? 2 : 1;
            break;
        case 7:
            // P3 and P4 are wet: the wedge now comes below the full-width strip, against the side
            // that the water line crosses at the smaller z, so the two types swap compared with
            // code 5.
            zs[0] = za, zs[1] = zb;
            strips[0] = zr > zl ? 1 : 2;
            break;
        case 9:
        case 10: zs[1] = zl; break;
        case 11:
        case 12: zs[1] = zr; break;
        default: break;
    }

    // Added mass by strip theory, exactly over each strip.
    for (int k = 0; k < 2; ++k) {
        if (strips[k] == 0) continue;
        const double z0 = zs[k], H = zs[k + 1] - z0;
        // Besides strips thinner than a hundredth of the panel height, this drops those whose
        // bounds coincide or run backwards.
        if (H < sp(0.01) * h) continue;
        const int r = kPair[strips[k]][0], l = kPair[strips[k]][1];
        double powers[5];
        SERDIF(0.0, H, powers, 5);
        // s and c linear in t = z - z0.
        const Poly s = linear(0.5 * ((p[r] - p[l]) + (q[r] - q[l]) * z0), 0.5 * (q[r] - q[l]));
        // s is half the strip width at t and c its midpoint. Both are rewritten about z0 so that
        // the powers over 0..H serve every term below.
        const Poly c = linear(0.5 * ((p[r] + p[l]) + (q[r] + q[l]) * z0), 0.5 * (q[r] + q[l]));
        const Poly z = linear(z0, 1.0);
        Poly s2{};
        BINTRM(s[0], s[1], s2, 3);
        // ms is the added mass per unit of z, K s^2. The normal acceleration at (x, z) is a2 + a6
        // x - a4 z, so a single index 4 brings a factor -z and an index 6 a factor of the midpoint
        // x.
        const Poly ms = product(s2, linear(K, 0.0));
        w.ADDL(2, 2) += integral(ms, powers);
        w.ADDL(2, 4) -= integral(product(ms, z), powers);
        w.ADDL(4, 4) += integral(product(product(ms, z), z), powers);
        w.ADDL(2, 6) += integral(product(ms, c), powers);
        w.ADDL(4, 6) -= integral(product(product(ms, c), z), powers);
        Poly c2s{};
        const Poly cc = product(c, c);
        // c^2 carries the strip's mass to the element origin; s^2 / 8 adds its own rotary term, K
        // s^4 / 8 per unit of z, as for a flat plate turning about its midpoint.
        for (int i = 0; i < 5; ++i) c2s[static_cast<std::size_t>(i)] = cc[static_cast<std::size_t>(i)] + s2[static_cast<std::size_t>(i)] / 8.0;
        w.ADDL(6, 6) += integral(product(ms, c2s), powers);
    }
    // The loop adds to the upper entries alone, so the lower ones are copied once both strips are
    // in.
    w.ADDL(4, 2) = w.ADDL(2, 4);
    w.ADDL(6, 2) = w.ADDL(2, 6);
    w.ADDL(6, 4) = w.ADDL(4, 6);
    if (level >= 3) traceMatrix(lu, "ADDL", w.ADDL);

    // Drag over the wet part of the two triangles.
    const double z4 = z1 + h * cz;
    const double xs[2][3] = {{0.0, l1, 0.0}, {0.0, l1, l2}};
    const double zz[2][3] = {{0.0, 0.0, h}, {h, 0.0, h}};
    const double hs[2][3] = {{z1, w.COUT(6), z4}, {z4, w.COUT(6), w.COUT(9)}};
    for (int tri = 0; tri < 2; ++tri) {
        double vn[3];
        // The normal velocity of a rigid motion is linear over the panel, so its three corner
        // values define it fully for PANIMM, which also finds where it changes sign.
        for (int i = 0; i < 3; ++i) vn[i] = w.VEL1(2) + w.VEL2(3) * xs[tri][i] - w.VEL2(1) * zz[tri][i];
        std::array<double, 3> heights{hs[tri][0], hs[tri][1], hs[tri][2]};
        double f, mz, mx;
        PANIMM(panelTable(xs[tri], zz[tri], vn), heights, MODCON.RHOW, cd, f, mz, mx);
        w.DRGL(2) += f;
        w.DRGL(4) += mx;
        w.DRGL(6) += mz;
        if (level >= 3) {
            rf::writeLine(lu, " MORISON DRAG");
            rf::write(lu, "(A,2I6)", {" IJ2 I", IJ2, tri + 1});
            traceVector(lu, "RHO", &MODCON.RHOW, 1);
            traceVector(lu, "CDRAG", &cd, 1);
            traceVector(lu, "LOC X", xs[tri], 3);
            traceVector(lu, "LOC Z", zz[tri], 3);
            traceVector(lu, "LOC VL", vn, 3);
            const double fm[3] = {f, mx, mz};
            traceVector(lu, "FY MXZ", fm, 3);
            const double dr[3] = {w.DRGL(2), w.DRGL(4), w.DRGL(6)};
            traceVector(lu, "DRGLXZ", dr, 3);
        }
    }
}

// ---------------------------------------------------------------- HLTRIA

namespace {

// The cut tip at the lone node L (0-based) of a triangle of points X and
// heights H: the edge fractions t1, t2 towards the next two nodes.
void tipFractions(const double H[3], int L, double& t1, double& t2) {
    // A lone height of -1 against a neighbour at 3 gives |-1 / 4| = 0.25, a cut a quarter of the
    // way along the edge. The lone node must differ in sign from both others, or a denominator
    // could vanish; callers come here with codes 1 to 6 alone.
    const int a = (L + 1) % 3, b = (L + 2) % 3;
    t1 = std::fabs(H[L] / (H[a] - H[L]));
    t2 = std::fabs(H[L] / (H[b] - H[L]));
}

}  // namespace

void HLTRIA(int NSI, int IJ2, int& NCS, double& /*ZMAX*/, double& /*ZMIN*/) {
    const int level = routineTrace(kHLTRIA).level;
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("HLTRIA");
        rf::write(lu, "(A,2I6)", {" NSI IJ2", NSI, IJ2});
    }
    ElementWork& w = ELMWRK;
    // Cleared before any return, so that a dry or degenerate triangle does not keep the loads of
    // the element handled before it.
    for (Vec6* v : {&w.HSTL, &w.HSTG, &w.DRGL, &w.DRGG, &w.SLML, &w.SLMG, &w.CFGG, &w.FRKL, &w.FRKG, &w.WVIL, &w.WVIG})
        v->fill(0.0);
    w.ICYCL = ElementWork{}.ICYCL;
    SECPRP.VOL = 0.0;
    NCS = 7;
    double X[3][3] = {};
    if (elementInTable(IJ2))
        for (int i = 0; i < 3; ++i) placeNode(i + 1, IJ2, NSI, X[i]);
    // A height of exactly zero is lifted slightly, so the node counts as dry and no node sits on
    // the surface itself. The test is repeated once the wave elevation is taken off, as that can
    // produce a zero again.
    for (int i = 0; i < 3; ++i)
        if (X[i][2] == 0.0) X[i][2] = sp(1.0E-6);
    double eta = 0.0;
    if (WAVTAB.NWAVE > 0) {
        const std::array<double, 3> c{(X[0][0] + X[1][0] + X[2][0]) / 3.0, (X[0][1] + X[1][1] + X[2][1]) / 3.0,
                                      (X[0][2] + X[1][2] + X[2][2]) / 3.0};
        // One elevation, taken at the mean of the three nodes, serves the whole triangle, so the
        // surface is level across it. A node at 2.0 under an elevation of 0.5 gets the height 1.5.
        eta = currentWaves().elevationSum(c);
        for (int i = 0; i < 3; ++i) {
            X[i][2] -= eta;
            if (X[i][2] == 0.0) X[i][2] = sp(1.0E-6);
        }
        if (level >= 3) {
            traceVector(lu, "ZHGHT", &eta, 1);
            traceVector(lu, "X1 CTD", c.data(), 3);
        }
    }
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) w.COUT(3 * i + k + 1) = X[i][k];
    for (int i = 10; i <= 13; ++i) w.COUT(i) = 0.0;
    // CLTRIA adds this elevation back wherever it needs a true Z, since the Z values stored in
    // COUT are now heights from the wave surface.
    w.COUT(14) = eta;

    double e1[3], e2[3], n[3];
    for (int k = 0; k < 3; ++k) e1[k] = X[1][k] - X[0][k], e2[k] = X[2][k] - X[0][k];
    cross(e1, e2, n);
    const double longest = std::max({norm(e1), norm(e2), std::hypot(X[2][0] - X[1][0], X[2][1] - X[1][1], X[2][2] - X[1][2])});
    // Collinear or coincident nodes: no area to wet.
    if (!(norm(n) > 1.0E-12 * longest * longest)) {
        // NCS is still 7 here, on which DATRIA returns at once.
        SECPRP.XB = X[0][0], SECPRP.YB = X[0][1], SECPRP.ZB = X[0][2];
        return;
    }
    const double H[3] = {X[0][2], X[1][2], X[2][2]};
    NCS = triangleImmersion(H);
    if (level >= 2) {
        rf::write(lu, "(A,I4)", {" NCS", NCS});
        traceVector(lu, "HEIGHTS", H, 3);
    }
    const double third = sp(0.3333333);
    double centre[3];
    if (NCS == 7 || NCS == 8) {
        for (int k = 0; k < 3; ++k) centre[k] = (X[0][k] + X[1][k] + X[2][k]) * third;
    } else {
        // Codes 1-3 name a lone wet node and 4-6 a lone dry one; both fold to the 0-based index of
        // that node.
        const int L = (NCS <= 3 ? NCS : NCS - 3) - 1;
        double t1, t2;
        tipFractions(H, L, t1, t2);
        double f1[3], f2[3], a[3], b[3], ct[3], cf[3];
        for (int k = 0; k < 3; ++k) {
            f1[k] = X[(L + 1) % 3][k] - X[L][k];
            f2[k] = X[(L + 2) % 3][k] - X[L][k];
            a[k] = t1 * f1[k];
            b[k] = t2 * f2[k];
            ct[k] = X[L][k] + (a[k] + b[k]) / 3.0;
            cf[k] = X[L][k] + (f1[k] + f2[k]) * third;
        }
        double tip[3], whole[3];
        cross(a, b, tip);
        cross(f1, f2, whole);
        const double as = norm(tip), af = norm(whole);
        if (NCS <= 3) {
            for (int k = 0; k < 3; ++k) centre[k] = ct[k];
        } else if ((af - as) / af <= sp(0.001)) {
            // With nearly the whole triangle dry, the difference below would divide by almost
            // nothing. The wet sliver lies along the side opposite the lone node, so the midpoint
            // of that side is used.
            for (int k = 0; k < 3; ++k) centre[k] = X[L][k] + 0.5 * (f1[k] + f2[k]);
        } else {
            // The centroid of what is left after taking the dry tip from the whole. With both cuts
            // halfway, as is a quarter of af; measured from the dry node, cf at 2 and ct at 1 give
            // (2 - 0.25) / 0.75 = 2.33.
            for (int k = 0; k < 3; ++k) centre[k] = (af * cf[k] - as * ct[k]) / (af - as);
        }
        if (level >= 3) {
            const double tt[2] = {t1, t2}, aa[2] = {af, as};
            traceVector(lu, "R2 R3", tt, 2);
            traceVector(lu, "A  A1", aa, 2);
        }
    }
    SECPRP.XB = centre[0], SECPRP.YB = centre[1], SECPRP.ZB = centre[2];
    if (level >= 2) {
        traceVector(lu, "X/Y/ZB", centre, 3);
    }
}

// ---------------------------------------------------------------- CLTRIA

void CLTRIA(int NSI) {
    const int level = routineTrace(kCLTRIA).level;
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("CLTRIA");
        rf::write(lu, "(A,I6)", {" NSI", NSI});
    }
    ElementWork& w = ELMWRK;
    // HLTRIA must have run for the same element, since the nodes, the elevation and the point in
    // SECPRP are all taken from its results.
    const double zbabs = w.COUT(14);
    double X[3][3];
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) X[i][k] = w.COUT(3 * i + k + 1);
    // Sides: column j of WRK33 the side opposite node j, from node j+1 to j+2.
    double lengths[3];
    int k = 1;
    double best = sp(-1.0E29);
    for (int j = 1; j <= 3; ++j) {
        const int a = j % 3, b = (j + 1) % 3;
        for (int c = 0; c < 3; ++c) w.WRK33(c + 1, j) = X[b][c] - X[a][c];
        lengths[j - 1] = std::hypot(w.WRK33(1, j), w.WRK33(2, j), w.WRK33(3, j));
        // A tie goes to the later side. Taking the longest side as the base keeps the angles at
        // both its ends acute, so the apex projects between them; the two strips in DATRIA rely on
        // that.
        if (lengths[j - 1] >= best) best = lengths[j - 1], k = j;
    }
    const int k1 = k % 3 + 1, k2 = (k + 1) % 3 + 1;
    // IXEND lists the origin of the element axes, the far end of the base, then the apex. If side
    // 1 is the longest it holds 2, 3, 1.
    w.IXEND(1) = k1, w.IXEND(2) = k2, w.IXEND(3) = k;
    double e[3], f[3], n[3], z[3];
    for (int c = 0; c < 3; ++c) e[c] = X[k2 - 1][c] - X[k1 - 1][c], f[c] = X[k1 - 1][c] - X[k - 1][c];
    cross(e, f, n);
    cross(e, n, z);
    double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double le = norm(e), ln = norm(n), lz = norm(z);
    if (le > 0.0 && ln > 0.0 && lz > 0.0)
        for (int c = 0; c < 3; ++c) axes[0][c] = e[c] / le, axes[1][c] = n[c] / ln, axes[2][c] = z[c] / lz;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) w.LOCDC(i + 1, j + 1) = axes[i][j];  // global to element

    w.ICYCL = ElementWork{}.ICYCL;
    // Motions and wave kinematics are taken at true Z, so the elevation is added back here and
    // again for the load point below.
    const double origin[3] = {X[k1 - 1][0], X[k1 - 1][1], X[k1 - 1][2] + zbabs};
    structureMotion(NSI, origin);
    double vel[3];
    originVelocity(vel);
    for (int i = 1; i <= 3; ++i) w.ORVEL(i) = HYDFAC.UCURR(i) - vel[i - 1];
    elementTransform(axes);
    relativeVelocities();
    double t[3];
    if (level >= 2) {
        traceVector(lu, "N1245", lengths, 3);
        traceVector(lu, "GCA", w.VEL1.data(), 3);
    }
    w.ACCL.fill(0.0);
    if (WAVTAB.NWAVE > 0) {
        const std::array<double, 3> p{SECPRP.XB, SECPRP.YB, SECPRP.ZB + zbabs};
        waveKinematicsAt(p);
        mul3(w.LOCDC, w.WVEL.data(), t);
        for (int i = 1; i <= 3; ++i) w.VEL1(i) += t[i - 1];
        double a[3];
        mul3(w.LOCDC, w.WACC.data(), a);
        for (int i = 1; i <= 3; ++i) w.ACCL(i) = a[i - 1];
        if (level >= 3) {
            rf::writeLine(lu, " GLOBAL WAVE VEL/ACCG");
            const double pb[4] = {SECPRP.XB, SECPRP.YB, SECPRP.ZB, p[2]};
            traceVector(lu, "X/Y/ZB", pb, 4);
            rf::writeLine(lu, " LOCAL  WAVE VEL/ACCG");
            traceVector(lu, "U1 VEL", t, 3);
            traceVector(lu, "U2 ACC", a, 3);
        }
    }
    if (CURTAB.NCPRF > 0 && le > 0.0) {
        double c[3];
        for (int i = 1; i <= 3; ++i) {
            std::array<double, 3> u{};
            CURPRF(X[w.IXEND(i) - 1][2], u);
            mul3(w.LOCDC, u.data(), t);
            c[i - 1] = t[1];
        }
        const double p = 0.5 * (lengths[0] + lengths[1] + lengths[2]);
        // Heron's formula; the max keeps rounding on a very thin triangle from putting a negative
        // number under the root.
        const double area = std::sqrt(std::max(0.0, p * (p - lengths[0]) * (p - lengths[1]) * (p - lengths[2])));
        const double height = 2.0 * area / le;
        w.VEL1(2) += c[0];
        if (height > 0.0) w.VEL2(1) -= (c[2] - c[0]) / height;
        w.VEL2(3) += (c[1] - c[0]) / le;
    }
    if (level >= 4) {
        const double v[6] = {w.VEL1(1), w.VEL1(2), w.VEL1(3), w.VEL2(1), w.VEL2(2), w.VEL2(3)};
        traceVector(lu, "VEL1/2", v, 6);
    }
}

// ---------------------------------------------------------------- DATRIA

void DATRIA(int NSI, int IJ2, int NCS) {
    // A dry triangle leaves before startDragRoutine is called.
    if (NCS == 7) return;
    ElementWork& w = ELMWRK;
    const int geo = startDragRoutine(IJ2);
    if (geo == 0) return;
    const double ca = MODCON.RHOW * MODCON.PI * GEOTAB.P7(geo) * addedMassFactor(NSI);
    const double cd = GEOTAB.P6(geo) * dragFactor(NSI);

    // Corners in element axes: (0, 0), (L, 0) and the apex (xa, za).
    const int k = w.IXEND(3), k2 = w.IXEND(2);
    const double L = std::hypot(w.WRK33(1, k), w.WRK33(2, k), w.WRK33(3, k));
    if (!(L > 0.0)) return;
    // The apex relative to the origin is minus the side opposite node IXEND(2).
    double apex[3] = {-w.WRK33(1, k2), -w.WRK33(2, k2), -w.WRK33(3, k2)};
    double local[3];
    mul3(w.LOCDC, apex, local);
    const double xa = local[0], za = local[2];
    if (!(za > 0.0)) return;
    // r compares the apex height with that of an equilateral triangle of side L. Because L is the
    // longest side, r does not exceed 1, apart from rounding.
    const double r = za / (sp(0.8660254) * L);

    // The point and the wet fraction of the added mass.
    const double cx[3] = {0.0, L, xa}, cz[3] = {0.0, 0.0, za};  // corners in IXEND order
    double xc = (L + xa) / 3.0, zc = za / 3.0, fraction = 1.0;
    if (NCS != 8) {
        const double H[3] = {w.COUT(3), w.COUT(6), w.COUT(9)};
        const int lone = (NCS <= 3 ? NCS : NCS - 3) - 1;  // 0-based node
        double t1, t2;
        tipFractions(H, lone, t1, t2);
        // tipFractions works in node order but cx and cz are in IXEND order, so each node has to
        // be mapped to its corner before the fractions are applied.
        auto corner = [&](int node) {  // corner index of a node (0-based)
            for (int i = 0; i < 3; ++i)
                if (w.IXEND(i + 1) == node + 1) return i;
            return 0;
        };
        const int c0 = corner(lone), c1 = corner((lone + 1) % 3), c2 = corner((lone + 2) % 3);
        const double ctx = cx[c0] + (t1 * (cx[c1] - cx[c0]) + t2 * (cx[c2] - cx[c0])) / 3.0;
        const double ctz = cz[c0] + (t1 * (cz[c1] - cz[c0]) + t2 * (cz[c2] - cz[c0])) / 3.0;
        // L za is twice the area of the triangle and t1 t2 the share of it in the cut tip:
        // fractions 0.5 and 0.4 leave a tip of 0.2 of the whole.
        const double at = t1 * t2 * (L * za);
        if (NCS <= 3) {
            xc = ctx, zc = ctz, fraction = t1 * t2;
        } else {
            // With under a thousandth of the area wet, neither added mass nor drag is added, which
            // also keeps the divisions below away from zero.
            if (1.0 - t1 * t2 < sp(0.001)) return;
            xc = (L * za * xc - at * ctx) / (L * za - at);
            zc = (L * za * zc - at * ctz) / (L * za - at);
            fraction = 1.0 - t1 * t2;
        }
    }
    // Strip 1 under the line from the origin to the apex, strip 2 under that from (L, 0).
    const double bounds[2][2] = {{0.0, xa}, {xa, L}};
    for (int s = 0; s < 2; ++s) {
        const double x0 = bounds[s][0], x1 = bounds[s][1];
        if (x1 - x0 < sp(0.001) * L) continue;
        // z(x) = za (x - x0) / (x1 - x0) on strip 1, za (x1 - x) / (x1 - x0) on strip 2.
        const double slope = (s == 0 ? za : -za) / (x1 - x0);
        const double start = s == 0 ? 0.0 : za;
        double powers[3], terms[3];
        SERDIF(0.0, x1 - x0, powers, 3);
        BINTRM(start, slope, terms, 3);
        // The integral of z(x)^2 over the strip. With za = 2, xa = 3 and L = 4, strip 1 gives
        // (4/9) * 9 = 4 and strip 2 gives 4/3, together za^2 L / 3.
        const double I = terms[0] * powers[0] + terms[1] * powers[1] + terms[2] * powers[2];
        double m = sp(0.25) * ca * I * (1.0 - sp(0.42) * std::pow(r, sp(0.81)));
        // The wet fraction enters squared, so a half-wet triangle keeps a quarter of the mass. The
        // mass is then lumped at the wet centroid (xc, zc), without a rotary term of its own.
        m *= fraction * fraction;
        w.ADDL(2, 2) += m;
        w.ADDL(2, 4) -= m * zc;
        w.ADDL(2, 6) += m * xc;
        w.ADDL(4, 4) += m * zc * zc;
        w.ADDL(4, 6) -= m * xc * zc;
        w.ADDL(6, 6) += m * xc * xc;
    }
    w.ADDL(4, 2) = w.ADDL(2, 4);
    w.ADDL(6, 2) = w.ADDL(2, 6);
    w.ADDL(6, 4) = w.ADDL(4, 6);

    // Drag over the wet part.
    double vn[3];
    for (int i = 0; i < 3; ++i) vn[i] = w.VEL1(2) + w.VEL2(3) * cx[i] - w.VEL2(1) * cz[i];
    // COUT(3 n) is the height of node n, picked in IXEND order to match the corners in cx and cz.
    std::array<double, 3> heights{w.COUT(3 * w.IXEND(1)), w.COUT(3 * w.IXEND(2)), w.COUT(3 * w.IXEND(3))};
    double f, mz, mx;
    PANIMM(panelTable(cx, cz, vn), heights, MODCON.RHOW, cd, f, mz, mx);
    w.DRGL(2) += f;
    w.DRGL(4) += mx;
    w.DRGL(6) += mz;
}

}  // namespace osk
