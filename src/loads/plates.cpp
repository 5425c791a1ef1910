// Panel integrals and the pressure loads of plates, in the launch (HLPPPL) and
// the flotation (HFPPPL).  Both cut every segment of a plate at the water surface
// in one piece of code and integrate the pressure at the edge midpoints of each
// wet triangle; only the pressure and what is summed differ.
#include <algorithm>
#include <array>
#include <cmath>

#include "jobcontrol/runfiles.h"
#include "loads/elemcommon.h"
#include "loads/elements.h"
#include "loads/waves.h"
#include "model/kernels/interp.h"
#include "model/kernels/nodepos.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace elem {

// Turns water pressure on plates into forces, moments and hydrostatic sums, and supplies the panel
// integrals used for drag. PANIMM cuts a panel at the surface with VSIGNC and cuts each wet piece
// again where the velocity changes sign. HLPPPL and HFPPPL hand plateSegments a callback that
// receives the wet triangles and sums about the vertex R; the totals are moved to the structure's
// reference point afterwards. Results go to ELMWRK and are added to FRCSUM, and HFPPPL also fills
// SECPRP and WPLSUM. Trace settings are kept in ELMTRC after the first lookup.
const RoutineTrace& routineTrace(TracedRoutine r) {
    static constexpr std::string_view kNames[kTracedRoutines] = {"HLPPPL", "HFPPPL", "CLTRAP", "DATRAP", "HLTRIA",
                                                                 "CLTRIA", "HLDISC", "HLPBOY", "HLPRIS"};
    RoutineTrace& t = ELMTRC.routine[r];
    if (t.level == -9999) {
        const TraceSetting s = traceSetting(kNames[r]);
        t.level = s.level;
        t.second = s.integers(2);
        t.entry = s.entry;
    }
    return t;
}

// A trace entry whose second integer is positive selects that one element; any other element gets
// the fallback level passed in as other.
int elementLevel(TracedRoutine r, int IJ2, int other) {
    const RoutineTrace& t = routineTrace(r);
    if (t.entry != 0 && t.second > 0 && t.second != IJ2) return other;
    return t.level;
}

}  // namespace elem

using namespace elem;

// ---------------------------------------------------------------- panel integrals

void VSIGNC(const Mat3& V, std::span<double, 3> Z, double EPS, Mat3& WC, int& K) {
    // Changes the caller's heights: an exact zero takes the sign of EPS, so each vertex falls
    // clearly on one side of the cut.
    for (double& z : Z)
        if (z == 0.0) z = EPS;
    const double p12 = Z[0] * Z[1], p23 = Z[1] * Z[2], p13 = Z[0] * Z[2];
    K = 0;
    if (p12 > 0.0 && p23 > 0.0 && p13 > 0.0) return;
    // The lone vertex is the one whose product with both others is not positive. Signs (-, +, +)
    // give p12 < 0 and p13 < 0, hence K = 1. When all signs agree K stays 0 and WC is left
    // untouched.
    if (p12 <= 0.0 && p13 <= 0.0)
        K = 1;
    else if (p12 <= 0.0 && p23 <= 0.0)
        K = 2;
    else
        K = 3;
    const int k1 = K % 3 + 1, k2 = (K + 1) % 3 + 1;
    auto cut = [&](int row, int a, int b) {
        // The zero of the linear height along the edge: heights -1 and 3 give t = 1 / 4. All three
        // columns are interpolated, so the field value in column 3 follows the cut as well.
        const double t = -Z[a - 1] / (Z[b - 1] - Z[a - 1]);
        for (int c = 1; c <= 3; ++c) WC(row, c) = V(a, c) + t * (V(b, c) - V(a, c));
    };
    for (int c = 1; c <= 3; ++c) WC(1, c) = V(K, c);
    // Rows 2 and 3 are the cuts towards the next vertex and the one after it, so the tip keeps the
    // winding of V.
    cut(2, K, k1);
    cut(3, k2, K);
}

namespace {

// The signed integrals of w|w| over one triangle (column 3 of T the field).
void signedSquareOverTriangle(const Mat3& T, double P, double Q, double& F, double& MZ, double& MX) {
    // A copy, so that the zero replacement in VSIGNC does not alter the field values in T.
    std::array<double, 3> w{T(1, 3), T(2, 3), T(3, 3)};
    Mat3 cutTip;
    int k = 0;
    VSIGNC(T, w, sp(1.0E-6), cutTip, k);
    double r1[3], r2[3];
    // Each span takes three consecutive elements from the top of a column, so this relies on Mat3
    // storing its columns contiguously.
    POLYAM(std::span<const double>(&T(1, 1), 3), std::span<const double>(&T(1, 2), 3),
           std::span<const double>(&T(1, 3), 3), P, Q, r1);
    double s = 0.0;
    if (k == 0) {
        s = w[0] > 0.0 ? 1.0 : -1.0;
    } else {
        POLYAM(std::span<const double>(&cutTip(1, 1), 3), std::span<const double>(&cutTip(1, 2), 3),
               std::span<const double>(&cutTip(1, 3), 3), P, Q, r2);
        // POLYAM does not see the sign of w, so taking the tip off twice leaves the rest minus the
        // tip. A whole of 10 with a tip of 2 becomes 6, that is 8 - 2; if the tip is the positive
        // part, s = -1 turns this into 2 - 8 = -6.
        for (int i = 0; i < 3; ++i) r1[i] -= 2.0 * r2[i];
        s = w[static_cast<std::size_t>(k - 1)] > 0.0 ? -1.0 : 1.0;
    }
    // Adds rather than sets, so that PANIMM can sum the two triangles of a wet quadrilateral.
    F += s * r1[0];
    MZ += s * r1[1];
    MX += s * r1[2];
}

void setRow(Mat3& T, int row, const Mat3& from, int fromRow) {
    for (int c = 1; c <= 3; ++c) T(row, c) = from(fromRow, c);
}

}  // namespace

void PANIMM(const Mat3& V, std::span<double, 3> Z, double P, double Q, double& F, double& MZ, double& MX) {
    F = MZ = MX = 0.0;
    const double a[3] = {V(1, 2), V(2, 2), V(3, 2)}, b[3] = {V(1, 1), V(2, 1), V(3, 1)};
    double axb[3];
    cross(a, b, axb);
    // The sum is twice the signed area in (x, z). Corners listed clockwise make it negative, so
    // such a panel gives zero loads just as a vanishing one does.
    if (axb[0] + axb[1] + axb[2] < sp(1.0E-6)) return;
    Mat3 wc;
    int k = 0;
    VSIGNC(V, Z, sp(1.0E-6), wc, k);
    if (k == 0) {
        // All heights share a sign here, so one of them settles it: not below the surface means
        // dry, and the zeros set above are the result.
        if (Z[0] >= 0.0) return;
        signedSquareOverTriangle(V, P, Q, F, MZ, MX);
        return;
    }
    if (Z[static_cast<std::size_t>(k - 1)] > 0.0) {
        // The lone vertex dry: the wet quadrilateral as two triangles.
        const int k1 = k % 3 + 1, k2 = (k + 1) % 3 + 1;
        Mat3 t;
        // The quadrilateral runs k1, k2, cut on the side from k2, cut on the side to k1. It is
        // split along k2 to the latter cut, and both halves keep the winding of V.
        setRow(t, 1, V, k1);
        setRow(t, 2, V, k2);
        setRow(t, 3, wc, 2);
        signedSquareOverTriangle(t, P, Q, F, MZ, MX);
        setRow(t, 1, V, k2);
        setRow(t, 2, wc, 3);
        setRow(t, 3, wc, 2);
        signedSquareOverTriangle(t, P, Q, F, MZ, MX);
        return;
    }
    signedSquareOverTriangle(wc, P, Q, F, MZ, MX);
}

// Sets S(i) to the integral of t^(i-1) from X to Y. X = 0, Y = 2, N = 3 gives 2, 2 and 8/3.
// Entries beyond the size of S are not written.
void SERDIF(double X, double Y, std::span<double> S, int N) {
    double xi = 1.0, yi = 1.0;
    for (int i = 1; i <= N && i <= static_cast<int>(S.size()); ++i) {
        xi *= X;
        yi *= Y;
        S[static_cast<std::size_t>(i - 1)] = (yi - xi) / i;
    }
}

// Coefficients of (A + B t)^(N-1) in rising powers of t: A = 3, B = 2, N = 3 gives 9, 12, 4. If N
// is below 1 or C is too short, C is left as it was.
void BINTRM(double A, double B, std::span<double> C, int N) {
    if (N < 1 || static_cast<int>(C.size()) < N) return;
    long long coefficient = 1;
    for (int k = 0; k <= N - 1; ++k) {
        // Multiplying before dividing keeps the integer division exact: for N = 3 the factors run
        // 1, 2, 1.
        if (k > 0) coefficient = coefficient * (N - k) / k;
        // std::pow(0, 0) is 1, so A = 0 or B = 0 still gives the right single term. DATRIA relies
        // on this for its first strip, which starts at height 0.
        C[static_cast<std::size_t>(k)] =
            static_cast<double>(coefficient) * std::pow(A, N - 1 - k) * std::pow(B, k);
    }
}

// Codes: 7 all dry, 8 all wet, 1-3 the lone wet node, 4-6 the lone dry node plus 3. Heights (1,
// -2, -1) give 4. A height of exactly zero counts as dry.
int triangleImmersion(const double H[3]) {
    const bool wet[3] = {H[0] < 0.0, H[1] < 0.0, H[2] < 0.0};
    const int n = wet[0] + wet[1] + wet[2];
    if (n == 0) return 7;
    if (n == 3) return 8;
    if (n == 1) return wet[0] ? 1 : wet[1] ? 2 : 3;
    return !wet[0] ? 4 : !wet[1] ? 5 : 6;
}


// ---------------------------------------------------------------- plate segments

namespace {

using P3 = std::array<double, 3>;

// Node positions in the element record (1-4) of each segment, by mirror case.
constexpr int kSegmentNodes[3][2][3] = {{{1, 2, 3}, {1, 3, 4}}, {{1, 3, 2}, {1, 4, 3}}, {{1, 2, 3}, {1, 3, 4}}};

P3 minus(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// One wet triangle of a plate segment with its edge midpoints.
struct WetTriangle {
    P3 v[3];
    P3 mid[3];
    int segment = 0, ncs = 0, number = 0;  // number: 1 or 2 within the segment
};

// Runs through the segments of plate IJ2 of structure NSI in mirror copy NX, NY:
// places the vertices, measures their heights from the wave surface (WAVES) or
// from the still-water plane, keeps ZMAX and ZMIN, cuts each segment at the
// surface and hands every wet triangle, with the segment's first vertex R, to
// TRIANGLE.  Returns the immersion code of the last segment.
template <class Triangle>
int plateSegments(int NSI, int IJ2, int NX, int NY, bool waves, int level, double& ZMAX, double& ZMIN, P3& R,
                  Triangle&& triangle) {
    const int lu = IOUNIT.LDEBUG;
    const int type = std::abs(ELMTAB.ELEM(6, IJ2));
    const int segments = type == model::kQPPL ? 2 : 1;
    // The case counts reflections: NX = NY = 1 gives 0, one of them 2 gives 1, both 2 give 2. A
    // single reflection reverses the winding, so row 1 of kSegmentNodes lists the nodes in the
    // opposite order and the pressure keeps acting on the same face; two reflections cancel.
    const int mirror = std::clamp(NX + NY - 1, 1, 3) - 1;
    // NY = 2 changes the sign of x and NX = 2 that of y; a value of 1 leaves the coordinate as it
    // is.
    const double sx = 3 - 2 * NY, sy = 3 - 2 * NX;
    const WaveSnapshot* sea = waves ? &currentWaves() : nullptr;
    int ncs = 7;
    for (int seg = 1; seg <= segments; ++seg) {
        P3 p[3];
        double h[3];
        for (int i = 0; i < 3; ++i) {
            const int slot = kSegmentNodes[mirror][seg - 1][i];
            const int node = ELMTAB.ELEM(slot, IJ2);
            double x = 0.0, y = 0.0, z = 0.0;
            if (node >= 1 && node <= model::kNodeCapacity) NODEPN(node, 0, x, y, z);
            // The signs go on before the NODEPN call that takes NSI, so the mirror planes belong
            // to the coordinates of the first call and not to the placed structure.
            x *= sx;
            y *= sy;
            NODEPN(0, NSI, x, y, z);
            p[i] = {x, y, z};
            const double eta = sea != nullptr ? sea->elevationSum(p[i]) : 0.0;
            h[i] = z - eta;
            // Heights within 1.0E-6 of the surface become slightly positive, so such a vertex is
            // dry. A wet and a dry vertex then differ by at least 2.0E-6, which keeps the
            // divisions in the cuts below away from zero.
            if (std::fabs(h[i]) < sp(1.0E-6)) h[i] = sp(1.0E-6);
            ZMIN = std::min(ZMIN, z);
            ZMAX = std::max(ZMAX, z);
            if (level >= 3) {
                const int user = node >= 1 && node <= model::kNodeCapacity ? NODTAB.NODNO(node) : 0;
                rf::write(lu, "(A,4I5,1P,3E12.4)", {" IJ2   I   IS   NN  COORDS", IJ2, i + 1, node, user, x, y, z});
            }
        }
        ncs = triangleImmersion(h);
        if (ncs == 7) continue;
        // Every segment lists node slot 1 first, so R is the same point for both halves of a
        // four-node plate and their moments can be summed. It is set before the callback runs,
        // which reads it.
        R = p[0];
        WetTriangle t;
        t.segment = seg;
        t.ncs = ncs;
        auto hand = [&](const P3& a, const P3& b, const P3& c, int number) {
            t.v[0] = a, t.v[1] = b, t.v[2] = c;
            for (int e = 0; e < 3; ++e)
                for (int k = 0; k < 3; ++k) t.mid[e][static_cast<std::size_t>(k)] = 0.5 * (t.v[e][k] + t.v[(e + 1) % 3][k]);
            t.number = number;
            triangle(static_cast<const WetTriangle&>(t));
        };
        if (ncs == 8) {
            hand(p[0], p[1], p[2], 1);
            continue;
        }
        const int lone = (ncs <= 3 ? ncs : ncs - 3) - 1;
        const P3& p1 = p[lone];
        const P3& p2 = p[(lone + 1) % 3];
        const P3& p3 = p[(lone + 2) % 3];
        const double h1 = h[lone], h2 = h[(lone + 1) % 3], h3 = h[(lone + 2) % 3];
        P3 c12, c13;
        for (int k = 0; k < 3; ++k) {
            // With h1 = -1 and h2 = 3 the factor h1 / (h2 - h1) is -0.25, so the cut lies a
            // quarter of the way from p1 to p2.
            c12[static_cast<std::size_t>(k)] = p1[k] - (p2[k] - p1[k]) * h1 / (h2 - h1);
            c13[static_cast<std::size_t>(k)] = p1[k] - (p3[k] - p1[k]) * h1 / (h3 - h1);
        }
        if (ncs <= 3) {
            hand(p1, c12, c13, 1);
        } else {
            // Only p1 is dry: the quadrilateral c12, p2, p3, c13 is split along c13 to p2, with
            // both triangles in the winding of the segment.
            hand(c13, c12, p2, 1);
            hand(c13, p2, p3, 2);
        }
    }
    return ncs;
}

// The midpoint rule of a wet triangle under the midpoint pressures P: S the sum
// of the weights 0.1666667 p, M their moment about R.  Its force is S A2 with
// A2 = (V3 - V1) x (V2 - V1), acting at R + M / S.
struct MidpointSum {
    double S = 0.0;
    P3 M{0.0, 0.0, 0.0};
};
MidpointSum midpointSum(const WetTriangle& t, const double p[3], const P3& R) {
    MidpointSum r;
    for (int e = 0; e < 3; ++e) {
        // A2 has twice the triangle's area as its length, so a sixth per midpoint makes a third of
        // the area each. The edge-midpoint rule is exact up to second degree, which covers a
        // linear pressure times a linear arm.
        const double w = sp(0.1666667) * p[e];
        r.S += w;
        for (int k = 0; k < 3; ++k) r.M[static_cast<std::size_t>(k)] += w * (t.mid[e][k] - R[k]);
    }
    return r;
}
P3 pressureDirection(const WetTriangle& t) {
    P3 a2;
    // This order of the product points against the right-hand normal of the vertices, so the
    // winding of the nodes decides which way the pressure pushes.
    const P3 a = minus(t.v[2], t.v[0]), b = minus(t.v[1], t.v[0]);
    cross(a.data(), b.data(), a2.data());
    return a2;
}
// Adds the force FACTOR S A2 and its moment about R into OUT.
void addResultant(const MidpointSum& m, const P3& a2, double factor, double* out) {
    // Without a net weight there is no centre M / S to divide out, so nothing is added.
    if (m.S == 0.0) return;
    double f[3], c[3], mom[3];
    for (int k = 0; k < 3; ++k) {
        f[k] = factor * m.S * a2[static_cast<std::size_t>(k)];
        c[k] = m.M[static_cast<std::size_t>(k)] / m.S;
    }
    cross(c, f, mom);
    for (int k = 0; k < 3; ++k) out[k] += f[k], out[k + 3] += mom[k];
}

// d x v(1..3) added to v(4..6), d = R minus the structure's reference point.
void shiftToReference(int NSI, const P3& R, double* v) {
    double ref[3], d[3], m[3];
    referencePoint(NSI, ref);
    // The moments were taken about R, so one shift of the summed force moves them all. If no
    // triangle was wet, the force is zero and the shift adds nothing.
    for (int k = 0; k < 3; ++k) d[k] = R[static_cast<std::size_t>(k)] - ref[k];
    cross(d, v, m);
    for (int k = 0; k < 3; ++k) v[k + 3] += m[k];
}

bool plateElement(int IJ2) {
    if (IJ2 < 1 || IJ2 >= model::kElementCapacity) return false;
    // The type in slot 6 may carry a minus sign, so its magnitude is compared.
    const int type = std::abs(ELMTAB.ELEM(6, IJ2));
    return type == model::kTPPL || type == model::kQPPL;
}

void printMidpoint(int IJ2, const WetTriangle& t, int NX, int NY, int m, double ph, double pd, bool dynamic) {
    const int lu = IOUNIT.LDEBUG;
    rf::write(lu, "(A,6I5)", {"  IJ2 ISEG NCS NX NY ITR", IJ2, t.segment, t.ncs, NX, NY, t.number});
    rf::write(lu, "(A,1P,3E12.4)", {" COORDS(3)", t.mid[m][0], t.mid[m][1], t.mid[m][2]});
    if (dynamic)
        rf::write(lu, "(A,1P,2E12.4)", {" PRESSURE", ph, pd});
    else
        rf::write(lu, "(A,1P,E12.4)", {" PRESSURE", ph});
}

}  // namespace

// ---------------------------------------------------------------- HLPPPL

void HLPPPL(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN, int NX, int NY) {
    const int level = elementLevel(kHLPPPL, IJ2, 0);
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("HLPPPL");
        rf::write(lu, "(A,4I5)", {" NSI IJ2 NX NY", NSI, IJ2, NX, NY});
    }
    ElementWork& w = ELMWRK;
    w.HSTL.fill(0.0);
    double fk[6] = {0, 0, 0, 0, 0, 0};
    NCS = 7;
    if (!plateElement(IJ2)) return;
    const int nw = std::max(WAVTAB.NWAVE, 0);
    const double rhog = MODCON.RHOW * MODCON.GRAVTY;
    const double fachyd = NSI == 4 ? 1.0 : hydrostaticFactor(NSI);
    P3 R{0.0, 0.0, 0.0};
    NCS = plateSegments(NSI, IJ2, NX, NY, true, level, ZMAX, ZMIN, R, [&](const WetTriangle& t) {
        if (level >= 3) {
            traceVector(lu, "TR", t.v[0].data(), 3);
            traceVector(lu, "", t.v[1].data(), 3);
            traceVector(lu, "", t.v[2].data(), 3);
        }
        double ph[3], pd[3];
        for (int e = 0; e < 3; ++e) {
            pd[e] = 0.0;
            ph[e] = -rhog * t.mid[e][2];
            for (int k = 1; k <= nw; ++k) {
                CPWAVE(k);
                double ps = 0.0, pdyn = 0.0;
                WAVPRS(t.mid[e], ps, pdyn);
                // The dynamic pressure is summed over the wave components, while the static one is
                // overwritten by each call and so keeps the last value. Without waves the
                // still-water pressure set above remains.
                pd[e] += pdyn;
                ph[e] = ps;
            }
            if (level >= 4) printMidpoint(IJ2, t, NX, NY, e, ph[e], pd[e], true);
            // Applied after the trace line, which therefore shows the unfactored pressure. The
            // wave part pd does not get this factor.
            ph[e] *= fachyd;
        }
        const P3 a2 = pressureDirection(t);
        // Wave and hydrostatic parts are kept apart because they feed separate totals, FRKF and
        // HSTF.
        addResultant(midpointSum(t, pd, R), a2, 1.0, fk);
        addResultant(midpointSum(t, ph, R), a2, 1.0, w.HSTL.data());
    });
    shiftToReference(NSI, R, w.HSTL.data());
    shiftToReference(NSI, R, fk);
    for (int k = 1; k <= 6; ++k) {
        FRCSUM.HSTF(k) += w.HSTL(k);
        FRCSUM.FRKF(k) += fk[k - 1];
    }
    if (level >= 2) {
        traceVector(lu, "HSTL", w.HSTL.data(), 6);
        traceVector(lu, "FRKL", fk, 6);
    }
    if (level >= 3) {
        traceVector(lu, "HSTF", FRCSUM.HSTF.data(), 6);
        traceVector(lu, "FRKF", FRCSUM.FRKF.data(), 6);
    }
}

// ---------------------------------------------------------------- HFPPPL

void HFPPPL(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN, int NX, int NY) {
    // The FMSK option alone gives level 1. With DBUG on, an entry for this routine replaces that,
    // with 0 for elements other than the one it names.
    int level = option(opt::FMSK) ? 1 : 0;
    if (option(opt::DBUG)) {
        const RoutineTrace& t = routineTrace(kHFPPPL);
        if (t.entry != 0) level = t.second > 0 && t.second != IJ2 ? 0 : t.level;
    }
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("HFPPPL");
        rf::write(lu, "(A,4I5)", {" NSI IJ2 NX NY", NSI, IJ2, NX, NY});
    }
    ElementWork& w = ELMWRK;
    w.HSTL.fill(0.0);
    double V = 0.0, A = 0.0;
    double VM[3] = {0, 0, 0}, AM[2] = {0, 0}, SM[3] = {0, 0, 0};
    const double rhog = MODCON.RHOW * MODCON.GRAVTY;
    const double fachyd = hydrostaticFactor(NSI);
    P3 R{0.0, 0.0, 0.0};
    NCS = 7;
    if (plateElement(IJ2)) {
        NCS = plateSegments(NSI, IJ2, NX, NY, false, level, ZMAX, ZMIN, R, [&](const WetTriangle& t) {
            if (level >= 3) {
                traceVector(lu, "TR", t.v[0].data(), 3);
                traceVector(lu, "", t.v[1].data(), 3);
                traceVector(lu, "", t.v[2].data(), 3);
            }
            // The volume and the centre of pressure come from the unfactored
            // pressure; only the force carries the hydrostatic factor.
            double p[3];
            for (int e = 0; e < 3; ++e) {
                p[e] = -rhog * t.mid[e][2];
                if (level >= 4) printMidpoint(IJ2, t, NX, NY, e, fachyd * p[e], 0.0, false);
            }
            const MidpointSum m = midpointSum(t, p, R);
            const P3 a2 = pressureDirection(t);
            addResultant(m, a2, fachyd, w.HSTL.data());
            // The vertical force over rho g is the volume of the water column above the triangle,
            // negative where the pressure pushes down. A level triangle of area 3 at depth 2 has S
            // = rho g and A2 of 6 upwards, so v = 6.
            const double v = m.S * a2[2] / rhog;
            V += v;
            if (m.S != 0.0) {
                VM[0] += (m.M[0] / m.S + R[0]) * v;
                VM[1] += (m.M[1] / m.S + R[1]) * v;
                // The column reaches from the triangle up to the water plane, so its centre is at
                // half the depth of the centre of pressure: -1 for a level triangle at depth 2.
                VM[2] += 0.5 * (m.M[2] / m.S + R[2]) * v;
            }
            const P3 e1 = minus(t.v[2], t.v[0]), e2 = minus(t.v[1], t.v[0]);
            double a = 0.5 * std::fabs(e1[0] * e2[1] - e1[1] * e2[0]);
            // The projected area takes the sign of the volume, so faces pushed down subtract from
            // those pushed up and the sum over a hull leaves its waterplane.
            if (v < 0.0) a = -a;
            A += a;
            const double x[3] = {t.v[0][0] - R[0], t.v[1][0] - R[0], t.v[2][0] - R[0]};
            const double y[3] = {t.v[0][1] - R[1], t.v[1][1] - R[1], t.v[2][1] - R[1]};
            AM[0] += a * (x[0] + x[1] + x[2]) * sp(0.333333);
            AM[1] += a * (y[0] + y[1] + y[2]) * sp(0.333333);
            // Exact second moments of a triangle from its vertices, here still about R: the
            // integrals of y^2 and x^2, then minus that of xy.
            SM[0] += (a / 6.0) * (y[0] * y[0] + y[1] * y[1] + y[2] * y[2] + y[0] * y[1] + y[1] * y[2] + y[2] * y[0]);
            SM[1] += (a / 6.0) * (x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[0] * x[1] + x[1] * x[2] + x[2] * x[0]);
            SM[2] -= (a / 12.0) * ((x[0] + x[1]) * (y[0] + y[1]) + (x[1] + x[2]) * (y[1] + y[2]) +
                                   (x[2] + x[0]) * (y[2] + y[0]));
            if (level >= 5) {
                rf::writeLine(lu, " DISP VOL -X 1ST FRA-Y 1ST FRA-Z 1ST FRA- EL AREA  "
                                  "-X 1ST LOC-Y 1ST LOC-Z 1ST LOC-X 2ND LOC-Y 2ND LOC -Z 2ND LOC-");
                rf::write(lu, "(1P,11E10.2)", {V, VM[0], VM[1], VM[2], A, AM[0], AM[1], 0.0, SM[0], SM[1], SM[2]});
            }
        });
    }
    shiftToReference(NSI, R, w.HSTL.data());
    for (int k = 1; k <= 6; ++k) FRCSUM.HSTF(k) += w.HSTL(k);
    if (level >= 2) traceVector(lu, "HSTL", w.HSTL.data(), 6);

    double xb = 0.0, yb = 0.0, zb = 0.0, xw = 0.0, yw = 0.0;
    if (V != 0.0) xb = VM[0] / V, yb = VM[1] / V, zb = VM[2] / V;
    if (A != 0.0) xw = AM[0] / A, yw = AM[1] / A;
    // Moves the second moments from R to the centroid of the area. This needs xw and yw still
    // measured from R, so R is added to them only afterwards.
    SM[0] -= yw * yw * A;
    SM[1] -= xw * xw * A;
    SM[2] += yw * xw * A;
    xw += R[0];
    yw += R[1];
    if (level >= 3) {
        rf::writeLine(lu, "  EL AREA -X POS FRA-Y POS FRA-Z POS FRA-X 2ND FRA-Y 2ND FRA-Z 2ND FRA");
        rf::write(lu, "(1P,7E10.2)", {A, xw, yw, 0.0, SM[0], SM[1], SM[2]});
    }
    SECPRP.VOL = V;
    SECPRP.AREA = A;
    SECPRP.XB = xb, SECPRP.YB = yb, SECPRP.ZB = zb;
    SECPRP.XW = xw, SECPRP.YW = yw;
    WaterplaneSums& s = WPLSUM;
    // Entries 1-10 describe this plate alone and are overwritten on each call, with zeros when it
    // has no wet part.
    s(1) = w.HSTL(3);
    s(2) = w.HSTL(4);
    s(3) = w.HSTL(5);
    s(4) = rhog * VM[2] * fachyd;
    s(5) = A;
    s(6) = A * yw;
    s(7) = A * xw;
    // The parallel-axis terms with the absolute xw and yw take the second moments from the
    // centroid to the origin of the coordinates, where the values of different plates can be
    // added.
    s(8) = SM[0] + yw * (A * yw);
    s(9) = SM[1] + xw * (A * xw);
    s(10) = SM[2] - yw * (A * xw);
    // Running totals over the plates: 11-16 gather entries 5-10, the area and its moments, and
    // 20-22 gather entries 2-4. They are only added to here, so they must be cleared elsewhere
    // before a new sum.
    for (int k = 11; k <= 16; ++k) s(k) += s(k - 6);
    for (int k = 20; k <= 22; ++k) s(k) += s(k - 18);
    if (level >= 3) {
        traceVector(lu, "DELTA", &V, 1);
        traceVector(lu, "AREA", &A, 1);
        const double b[3] = {xb, yb, zb}, c[2] = {xw, yw};
        traceVector(lu, "XBYBZB", b, 3);
        traceVector(lu, "XW YW", c, 2);
        traceVector(lu, "B2", &s(1), 1);
        traceVector(lu, "B2/XYZ", &s(2), 3);
        traceVector(lu, "AR", &s(5), 1);
        traceVector(lu, "AR/XY", &s(6), 2);
        traceVector(lu, "XIT/YC", &s(8), 3);
    }
    if (level >= 4) {
        traceVector(lu, "CAREA", &s(11), 1);
        traceVector(lu, "AREAXY", &s(12), 2);
        traceVector(lu, "XYXTOT", &s(14), 3);
        traceVector(lu, "TMX/YZ", &s(20), 3);
    }
}

}  // namespace osk
