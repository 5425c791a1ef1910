/*
 * Works out the water loads and added mass of one tube element and adds them to the running sums
 * in FRCSUM. CLTBDC finds the element axes and the water motion relative to the element, DATUBE
 * turns these into drag, slam and added mass in element axes, and SSTUBE rotates the results to
 * global axes and accumulates them. The three pass their data through the shared ELMWRK block, so
 * they must run in that order for each element, with COUT filled before the first and HSTL before
 * the last. DATUBE divides the tube by immersion: DATBK1 handles a wholly submerged length and
 * DATBK2 a strip that the water surface cuts.
 */
#include "loads/tubeloads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/elmwrk.h"
#include "loads/waves.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

bool option(int k) { return JOBCOM.IOPT(k) != 0; }

// r must not overlap a or b, because each component is written before the later ones are read.
inline void cross(const double* a, const double* b, double* r) {
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

// r := LOCDC v (global to element components).
inline void toElement(const Mat3& locdc, const double* v, double* r) {
    for (int i = 1; i <= 3; ++i)
        r[i - 1] = locdc(i, 1) * v[0] + locdc(i, 2) * v[1] + locdc(i, 3) * v[2];
}

// Trace settings of the tube chain, looked up once per run (-9999 until then).
struct ChainTraceCache {
    int cltbdc = -9999;
    int sstube = -9999;
};
OSK_BLOCK(ChainTraceCache, TUBTRC);

// The level is looked up on the first call and then kept in the caller's cache field, so a later
// change of the trace settings has no effect on it.
int chainLevel(int& cached, const char* name) {
    if (cached == -9999) cached = traceLevel(name);
    return cached;
}

// ---------------------------------------------------------------- integrals

// D times the integrals over 0..ls of |u| u and of s |u| u for u = a + b s.
void signedSquare(double a, double b, double ls, double& f, double& m) {
    // Antiderivative of u squared, a²s + abs² + b²s³/3, taken between s1 and s2; su2 is the same
    // for s times u squared. Both ignore the sign of u, which is applied below.
    auto u2 = [&](double s1, double s2) {
        return a * a * (s2 - s1) + a * b * (s2 * s2 - s1 * s1) + b * b * (s2 * s2 * s2 - s1 * s1 * s1) / 3.0;
    };
    auto su2 = [&](double s1, double s2) {
        return a * a * (s2 * s2 - s1 * s1) / 2.0 + 2.0 * a * b * (s2 * s2 * s2 - s1 * s1 * s1) / 3.0 +
               b * b * (std::pow(s2, 4) - std::pow(s1, 4)) / 4.0;
    };
    // With b zero there is no zero crossing, and -1 puts s0 outside the range tested next.
    const double s0 = b != 0.0 ? -a / b : -1.0;
    if (s0 >= 0.01 * ls && s0 <= 0.99 * ls) {
        // The integral is split where u changes sign. With a = -1, b = 1, ls = 2 the zero is at 1
        // and both halves of u squared give 1/3, so f = -1/3 + 1/3 = 0, while m = -1/12 + 7/12 =
        // 0.5. The diameter is not included here; DATBK1 multiplies by it.
        const double before = a >= 0.0 ? 1.0 : -1.0;  // sign of u below the zero
        f = before * u2(0.0, s0) - before * u2(s0, ls);
        m = before * su2(0.0, s0) - before * su2(s0, ls);
        return;
    }
    // No zero, or one within one per cent of an end, so a single sign taken at mid-length serves
    // for the whole range.
    const double mid = a + b * 0.5 * ls;
    const double sign = mid > 0.0 ? 1.0 : mid < 0.0 ? -1.0 : 0.0;
    f = sign * u2(0.0, ls);
    m = sign * su2(0.0, ls);
}

// The integrals over 0..ls of |v| v and s |v| v for v(s) = p + q s in a plane,
// in closed form (q not parallel to p, q not zero).
void vectorMagnitudeIntegrals(const double p[2], const double q[2], double ls, double f[2], double m[2]) {
    // Completing the square turns |v|² into A((s + beta)² + mm²), so after the shift t = s + beta
    // only the integrals of r, t r and t² r with r = sqrt(t² + mm²) are needed. A is a divisor,
    // hence the demand that q is not zero.
    const double A = q[0] * q[0] + q[1] * q[1];
    const double B = 2.0 * (p[0] * q[0] + p[1] * q[1]);
    const double pq = p[0] * q[1] - p[1] * q[0];
    const double beta = B / (2.0 * A);
    const double mm = std::fabs(pq) / A;  // |Q| = A ((s + beta)^2 + mm^2)
    const double m2 = mm * mm;
    // Antiderivatives at t of r, t r and t² r. For mm = 0 the asinh terms vanish in the limit, so
    // as is set to zero instead of dividing by mm.
    auto J = [&](double t, double out[3]) {
        const double r = std::sqrt(t * t + m2);
        const double as = mm > 0.0 ? std::asinh(t / mm) : 0.0;
        out[0] = 0.5 * (t * r + m2 * as);
        out[1] = r * r * r / 3.0;
        out[2] = t * (2.0 * t * t + m2) * r / 8.0 - m2 * m2 * as / 8.0;
    };
    double j0[3], j1[3];
    J(beta, j0);
    J(ls + beta, j1);
    const double d0 = j1[0] - j0[0], d1 = j1[1] - j0[1], d2 = j1[2] - j0[2];
    const double rootA = std::sqrt(A);
    // Goes back from t to s = t - beta: i0, i1 and i2 are the integrals of |v|, s|v| and s²|v|.
    // The force needs the first two and the moment the last two, since v itself is linear in s.
    const double i0 = rootA * d0;
    const double i1 = rootA * (d1 - beta * d0);
    const double i2 = rootA * (d2 - 2.0 * beta * d1 + beta * beta * d0);
    for (int k = 0; k < 2; ++k) {
        f[k] = p[k] * i0 + q[k] * i1;
        m[k] = p[k] * i1 + q[k] * i2;
    }
}

// Four-point Gauss-Legendre nodes and weights on -1 to 1, exact up to degree 7. Within one piece
// of DATBK2 the integrands are polynomials of degree 4 at most, so the sums there are exact apart
// from rounding.
constexpr double kGaussNodes[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563,
                                   0.8611363115940526};
constexpr double kGaussWeights[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461,
                                     0.3478548451374538};

// Section values of a section whose centre lies at c times the vertical half-extent.
struct SectionCut {
    double depth, chord, g;
};
// c = -1 is a section just fully under water (depth D, chord 0, g = pi), c = 0 half immersed and c
// = 1 just clear. The immersed area is g D²/4; for D = 2 and c = 0.6 the depth is 0.4, the chord
// 1.6 and g about 0.447. Clamping c keeps the square root real.
SectionCut sectionCut(double c, double D) {
    c = std::clamp(c, -1.0, 1.0);
    const double s = std::sqrt(1.0 - c * c);
    return {(1.0 - c) * 0.5 * D, D * s, std::atan2(s, c) - c * s};
}

// ---------------------------------------------------------------- Reynolds table

constexpr double kLogRe[10] = {-1.0, 0.0, 1.0, 1.6, 3.3, 4.0, 5.3, 5.6, 5.7, 6.3};
constexpr float kLogCd[10] = {1.78f, 1.0f, 0.4f, 0.2f, -0.02f, 0.079f, 0.079f, -0.1f, -0.42f, -0.125f};

}  // namespace

double reynoldsDragCoefficient(double reynolds) {
    // Below the table the first value is held, about 60. This also catches a Reynolds number of
    // zero, which DATUBE passes when the viscosity is not positive, before the logarithm is taken.
    if (reynolds <= sp(0.11)) return std::pow(10.0, sp(kLogCd[0]));
    const double x = std::log10(reynolds);
    if (x >= sp(6.3f)) return std::pow(10.0, sp(kLogCd[9]));
    // Finds the table interval; the limit of 8 keeps i + 1 within the ten entries. Interpolation
    // is linear in both logarithms: a Reynolds number of 10 gives x = 1, which sits on the entry
    // 0.4, so the coefficient is 10^0.4, about 2.5.
    int i = 0;
    while (i < 8 && x > sp(static_cast<float>(kLogRe[i + 1]))) ++i;
    const double x0 = sp(static_cast<float>(kLogRe[i])), x1 = sp(static_cast<float>(kLogRe[i + 1]));
    const double y = sp(kLogCd[i]) + (x - x0) * (sp(kLogCd[i + 1]) - sp(kLogCd[i])) / (x1 - x0);
    return std::pow(10.0, y);
}

// ---------------------------------------------------------------- CLTBDC

void CLTBDC(int NSI, int IJ2) {
    const int level = chainLevel(TUBTRC.cltbdc, "CLTBDC");
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("CLTBDC");
        rf::write(lu, "(A,2I6)", {" NSI IJ2", NSI, IJ2});
    }
    ElementWork& w = ELMWRK;
    const FArray<double, 14>& c = w.COUT;
    // The element is handled from its lower end upwards, whichever way it was entered; on equal
    // heights end 1 counts as the lower. IXEND records the COUT positions of the two ends in this
    // order, and DATUBE reads the end heights through it.
    const int lo = c(6) < c(3) ? 3 : 0, hi = 3 - lo;
    for (int i = 1; i <= 3; ++i) {
        w.IXEND(static_cast<std::size_t>(i)) = lo + i;
        w.IXEND(static_cast<std::size_t>(i + 3)) = hi + i;
    }
    const double zbabs = c(14);
    const double low[3] = {c(static_cast<std::size_t>(lo + 1)), c(static_cast<std::size_t>(lo + 2)),
                           c(static_cast<std::size_t>(lo + 3))};
    const double high[3] = {c(static_cast<std::size_t>(hi + 1)), c(static_cast<std::size_t>(hi + 2)),
                            c(static_cast<std::size_t>(hi + 3))};

    // Structure motion and the lever to the reference point.
    structureMotion(NSI, low);
    // The COUT heights differ from those used for the waves by zbabs, so the lever is shifted by
    // the same amount. SSTUBE uses this shifted lever again for the centrifugal force.
    w.ORIGG(3) -= zbabs;
    const bool equivalent = option(opt::EQON);
    double v[3];
    if (equivalent) {
        for (std::size_t i = 1; i <= 3; ++i) v[i - 1] = -HYDFAC.UCURR(i);
    } else {
        // The lever runs from the lower end to the reference point, so lever x rotation equals
        // rotation x (end minus reference) and gives the rotational part of the end's velocity.
        // Subtracting the current leaves the motion of the end relative to the water.
        cross(w.ORIGG.data(), w.SOMG.data(), v);
        for (std::size_t i = 1; i <= 3; ++i) v[i - 1] += w.SVEL(i) - HYDFAC.UCURR(i);
    }
    for (std::size_t i = 1; i <= 3; ++i) w.ORVEL(i) = v[i - 1];

    // Element axes.
    const double d[3] = {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
    const double lh = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    const double length = std::sqrt(lh * lh + d[2] * d[2]);
    const double inv = length > 0.0 ? 1.0 / length : 0.0;
    // A vertical element has no horizontal direction of its own, so global x is taken: the axes
    // become (0,0,1), (0,1,0) and (-1,0,0). In general axis 1 runs from the lower to the higher
    // end, axis 2 is horizontal and axis 3 is their cross product.
    const double ux = lh > 0.0 ? d[0] / lh : 1.0, uy = lh > 0.0 ? d[1] / lh : 0.0;
    const double axes[3][3] = {{d[0] * inv, d[1] * inv, d[2] * inv},
                               {-uy, ux, 0.0},
                               {-d[2] * inv * ux, -d[2] * inv * uy, lh * inv}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) w.LOCDC(i + 1, j + 1) = axes[i][j];
    elementTransform(axes);
    double t[3];
    toElement(w.LOCDC, v, t);
    // The sign turns the element's motion through the water into the water's motion past the
    // element. From here on the transverse velocity at distance s from the lower end is VEL1(2) +
    // s VEL2(3) and VEL1(3) - s VEL2(2), and everything added later keeps to these signs.
    for (std::size_t i = 1; i <= 3; ++i) w.VEL1(i) = -t[i - 1];
    toElement(w.LOCDC, w.SOMG.data(), t);
    for (std::size_t i = 1; i <= 3; ++i) w.VEL2(i) = -t[i - 1];
    w.ACCL.fill(0.0);

    const int type = IJ2 >= 1 && IJ2 < model::kElementCapacity ? std::abs(ELMTAB.ELEM(6, IJ2)) : model::kTUBE;
    const bool tube = type == model::kTUBE;
    if (WAVTAB.NWAVE > 0) {
        // A point above the plane z = 0 is brought down to it before zbabs is added, so the wave
        // kinematics are not asked for at heights in the air.
        std::array<double, 3> pa{low[0], low[1], std::min(low[2], 0.0) + zbabs};
        std::array<double, 3> pb{high[0], high[1], std::min(high[2], 0.0) + zbabs};
        if (tube) {
            // Samples the waves at the two Gauss points, at 0.2113 and 0.7887 of the span, instead
            // of at the ends.
            const double g = sp(0.2113);
            for (int i = 0; i < 3; ++i) {
                const double span = pb[i] - pa[i];
                pa[i] += g * span;
                pb[i] -= g * span;
            }
        } else if (type == model::kDISC) {
            std::array<double, 3>& fromEnd1 = lo == 0 ? pa : pb;
            fromEnd1 = {SECPRP.XB, SECPRP.YB, SECPRP.ZB + zbabs};
        }
        const int n = std::min(WAVTAB.NWAVE, kMaxWaves);
        const WaveSnapshot& sea = currentWaves();
        // With a single wave a point above its momentary surface is lowered onto that surface.
        // With several waves only the limit at z = 0 applies.
        if (n == 1) {
            sea.use(1);
            for (std::array<double, 3>* p : {&pa, &pb}) {
                const double eta = sea.elevation(1, *p);
                if ((*p)[2] > eta) (*p)[2] = eta;
            }
        }
        double vl[3] = {0, 0, 0}, vh[3] = {0, 0, 0}, al[3] = {0, 0, 0}, ah[3] = {0, 0, 0};
        for (int i = 1; i <= n; ++i) {
            sea.use(i);
            double eta = 0.0;
            std::array<double, 3> vel{}, acc{};
            sea.kinematics(i, pa, eta, vel, acc);
            for (int k = 0; k < 3; ++k) vl[k] += vel[static_cast<std::size_t>(k)], al[k] += acc[static_cast<std::size_t>(k)];
            sea.kinematics(i, pb, eta, vel, acc);
            for (int k = 0; k < 3; ++k) vh[k] += vel[static_cast<std::size_t>(k)], ah[k] += acc[static_cast<std::size_t>(k)];
            if (level >= 5) {
                rf::write(lu, "(A,I5)", {" WAVE  ", i});
                traceVector(lu, "V/A LO", vl, 3);
                traceVector(lu, "V/A HI", vh, 3);
            }
        }
        if (tube) {
            // Extends the straight line through the two Gauss points, which lie 0.5774 of the span
            // apart, to the ends. Values 2 and 3.1548 have the mean 2.5774 and a half difference
            // of 1.0 after scaling, giving 1.5774 and 3.5774 at the ends.
            const double scale = 1.0 / (2.0 * sp(0.5774));
            for (int k = 0; k < 3; ++k) {
                const double mv = 0.5 * (vl[k] + vh[k]), hv = (vh[k] - vl[k]) * scale;
                vl[k] = mv - hv, vh[k] = mv + hv;
                const double ma = 0.5 * (al[k] + ah[k]), ha = (ah[k] - al[k]) * scale;
                al[k] = ma - ha, ah[k] = ma + ha;
            }
        }
        if (level >= 4) {
            traceVector(lu, "PT LOW", pa.data(), 3);
            traceVector(lu, "PT HIGH", pb.data(), 3);
            traceVector(lu, "VEL LO", vl, 3);
            traceVector(lu, "VEL HI", vh, 3);
            traceVector(lu, "ACC LO", al, 3);
            traceVector(lu, "ACC HI", ah, 3);
        }
        double wl[3], wh[3];
        toElement(w.LOCDC, vl, wl);
        toElement(w.LOCDC, vh, wh);
        for (std::size_t i = 1; i <= 3; ++i) w.VEL1(i) += wl[i - 1];
        if (length > 0.0) {
            // The change in wave velocity along the element is stored as if it were a rotation, so
            // the linear law in s gives the right value at both ends. An axis 3 velocity that is
            // 0.3 higher at the far end of a length of 10 lowers VEL2(2) by 0.03.
            w.VEL2(2) -= (wh[2] - wl[2]) / length;
            w.VEL2(3) += (wh[1] - wl[1]) / length;
        }
        double a[3], b[3];
        toElement(w.LOCDC, al, a);
        toElement(w.LOCDC, ah, b);
        for (std::size_t i = 1; i <= 3; ++i) w.ACCL(i) = a[i - 1];
        // A tube takes the mean axial acceleration, as ACCL has no axial gradient; the transverse
        // terms keep the lower end's value plus a gradient in ACCL(5) and ACCL(6), with the signs
        // of VEL2.
        if (tube) w.ACCL(1) = 0.5 * (a[0] + b[0]);
        const double lc = c(12);
        w.ACCL(4) = 0.0;
        w.ACCL(5) = lc != 0.0 ? -(b[2] - w.ACCL(3)) / lc : 0.0;
        w.ACCL(6) = lc != 0.0 ? (b[1] - w.ACCL(2)) / lc : 0.0;
    }
    // This drops both the structure's rotation and the wave gradient. It has to come before the
    // current profile, whose gradient is kept even with this option.
    if (equivalent) w.VEL2.fill(0.0);
    if (CURTAB.NCPRF > 0 && length > 0.0) {
        std::array<double, 3> cl{}, ch{};
        CURPRF(low[2], cl);
        CURPRF(high[2], ch);
        double el[3], eh[3];
        toElement(w.LOCDC, cl.data(), el);
        toElement(w.LOCDC, ch.data(), eh);
        for (std::size_t i = 1; i <= 3; ++i) w.VEL1(i) += el[i - 1];
        w.VEL2(2) -= (eh[2] - el[2]) / length;
        w.VEL2(3) += (eh[1] - el[1]) / length;
    }
}

// ---------------------------------------------------------------- DATBK1, DATBK2

SubmergedLength DATBK1(bool nvdr, double D, double VY0, double VZ0, double W2, double W3, double FRNSQL,
                       double VPRATL, double VALANG, double LS, double CD, double CM) {
    SubmergedLength r;
    const double rho = MODCON.RHOW, g = MODCON.GRAVTY;
    // AM is the transverse added mass of the length and AI its moment of inertia about mid-length;
    // the caller shifts it to the lower end. Both are set before the early return, so a very short
    // length or a negligible drag coefficient still yields added mass.
    r.AM = CM * rho * MODCON.PI * D * D * LS / 4.0;
    r.AI = r.AM * LS * LS / 12.0;
    if (LS < sp(1.0E-4) / g || CD < sp(1.0E-4)) return r;
    // The velocity is split into its mid-length value vm and the difference dv from there to the
    // far end, so v(s) = vm + dv (2s/LS - 1).
    const double vm[2] = {VY0 + 0.5 * LS * W3, VZ0 - 0.5 * LS * W2};
    const double dv[2] = {0.5 * LS * W3, -0.5 * LS * W2};
    const double vm2 = vm[0] * vm[0] + vm[1] * vm[1], d2 = dv[0] * dv[0] + dv[1] * dv[1];
    const double vmag = std::sqrt(vm2), dmag = std::sqrt(d2);
    const double limit = 0.1 * FRNSQL * g * D;
    if (vm2 < limit || d2 < limit) {
        r.FY = D * LS * vmag * vm[0];
        r.FZ = D * LS * vmag * vm[1];
        // The first term is the drag moment of pure rotation about mid-length: integrating |W2 x|
        // W2 x² over the length gives |W2| W2 LS⁴/32, which is W2 LS³ dmag/16. The second moves
        // the force from mid-length to the lower end, the point all moments here refer to.
        r.MY = W2 * D * LS * LS * LS * dmag / 16.0 - r.FZ * LS / 2.0;
        r.MZ = W3 * D * LS * LS * LS * dmag / 16.0 + r.FY * LS / 2.0;
    } else {
        // Here cd and sd are the cosine and sine of the angle from dv to vm, not drag
        // coefficients.
        const double cd = (dv[0] * vm[0] + dv[1] * vm[1]) / (dmag * vmag);
        const double sd = (dv[0] * vm[1] - dv[1] * vm[0]) / (dmag * vmag);
        // The closed form is used only if neither vm nor dv dominates and they are clearly not
        // parallel. Otherwise the flow is resolved along the larger of the two and across it, and
        // each part is squared on its own.
        if (nvdr && dmag / vmag >= VPRATL && vmag / dmag >= VPRATL && std::fabs(sd) * dmag / vmag >= VALANG &&
            std::fabs(sd) * vmag / dmag >= VALANG) {
            const double p[2] = {VY0, VZ0}, q[2] = {W3, -W2};
            double f[2], m[2];
            vectorMagnitudeIntegrals(p, q, LS, f, m);
            r.FY = D * f[0];
            r.FZ = D * f[1];
            r.MY = -D * m[1];
            r.MZ = D * m[0];
        } else {
            // Two components along fixed perpendicular directions.
            double dir[2], a1, b1, a2, b2;
            if (dmag > vmag) {
                dir[0] = dv[0] / dmag, dir[1] = dv[1] / dmag;
                // Along dv the speed is vmag cd + dmag (2s/LS - 1), written as a1 + b1 s. With
                // vmag = 1, dmag = 2, cd = 1 and LS = 4 it is -1 + s, running from -1 to 3 with a
                // zero at s = 1 that signedSquare splits at. Across dv only the constant part of
                // vm remains.
                a1 = vmag * cd - dmag, b1 = 2.0 * dmag / LS;
                a2 = vmag * sd, b2 = 0.0;
            } else {
                dir[0] = vm[0] / vmag, dir[1] = vm[1] / vmag;
                a1 = vmag - dmag * cd, b1 = 2.0 * dmag * cd / LS;
                a2 = dmag * sd, b2 = -2.0 * dmag * sd / LS;
            }
            const double comps[2][4] = {{a1, b1, dir[0], dir[1]}, {a2, b2, -dir[1], dir[0]}};
            for (const auto& k : comps) {
                double f = 0.0, m = 0.0;
                signedSquare(k[0], k[1], LS, f, m);
                r.FY += D * f * k[2];
                r.FZ += D * f * k[3];
                r.MY -= D * m * k[3];
                r.MZ += D * m * k[2];
            }
        }
    }
    // The three ways above leave out the common factor rho CD/2, so it is applied once here.
    const double scale = rho * CD / 2.0;
    r.FY *= scale, r.FZ *= scale, r.MY *= scale, r.MZ *= scale;
    return r;
}

ImmersedStrip DATBK2(int K, double D, double VY0, double VZ0, double W2, double W3, double S1, double S2, double H1,
                     double H2, double B1, double B2, double CD, double CM, double CS) {
    ImmersedStrip r;
    // An empty strip has no load, and leaving here also protects the divisions by S2 - S1 below.
    if (!(S2 > S1)) return r;
    const double rho = MODCON.RHOW, g = MODCON.GRAVTY, pi1 = sp(3.14159);
    const bool below = K == 2;
    // The vertical reduction at the strip ends.
    const double k = below ? sp(0.2) : sp(1.0E6);
    // Limits the transverse force along axis 3. Above |vz| = k sqrt(g D) the factor is 1/ratio, so
    // at the strip end vz² times the factor stays at k² g D: a ratio of 4 gives 0.25. With k =
    // 1E6, used for K other than 2, the limit is far beyond ordinary speeds.
    auto phi = [&](double s) {
        const double vz = VZ0 - s * W2;
        const double ratio = vz * vz / (k * k * g * D);
        return ratio < 1.0 ? sp(0.99999) : ratio == 1.0 ? 1.0 : 1.0 / ratio;
    };
    const double phi1 = phi(S1), phi2 = phi(S2);
    // Break points: the zeros of v_y and v_z strictly inside the strip.
    double breaks[4] = {S1, S2, S2, S2};
    int nb = 1;
    const double zy = W3 != 0.0 ? -VY0 / W3 : S1;
    const double zz = W2 != 0.0 ? VZ0 / W2 : S1;
    const bool zInside = zz > S1 && zz < S2;
    if (zy > S1 && zy < S2) breaks[nb++] = zy;
    if (zInside) breaks[nb++] = zz;
    breaks[nb++] = S2;
    std::sort(breaks, breaks + nb);
    const double dh = (H2 - H1) / (S2 - S1), db = (B2 - B1) / (S2 - S1);
    const double cd2 = 0.5 * rho * CD;
    for (int piece = 0; piece + 1 < nb; ++piece) {
        const double a = breaks[piece], b = breaks[piece + 1];
        if (!(b > a)) continue;
        const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
        // One factor holds for a whole piece instead of one per Gauss point, which keeps the
        // integrand a polynomial.
        const double phiz = zInside && mid > zz ? phi2 : std::min(phi1, phi2);
        for (int n = 0; n < 4; ++n) {
            const double s = mid + half * kGaussNodes[n];
            const double wgt = half * kGaussWeights[n];
            const double h = H1 + (s - S1) * dh, bw = B1 + (s - S1) * db;
            const double vy = VY0 + s * W3, vz = VZ0 - s * W2;
            const double fy = cd2 * h * std::fabs(vy) * vy;
            // The two formulas for the width meet at half immersion: with bw = D both give D/2.
            // The same holds for q, which is zero there, and for mz, where both give D²/8. With h
            // = D and bw = 0, my and mz reach the full-section value that DATBK1 uses.
            const double width = below ? D - 0.5 * bw : 0.5 * bw;
            const double fz = cd2 * width * std::fabs(vz) * vz * phiz;
            const double q = below ? h - 0.5 * D : 0.5 * D - h;
            const double fs = CS * pi1 * rho * q * std::fabs(vz) * vz * phiz;
            const double my = CM * pi1 * rho * h * h / 4.0;
            const double mz = below ? CM * pi1 * rho * (D * D / 4.0 - bw * bw / 8.0) : CM * pi1 * rho * bw * bw / 8.0;
            // Distance from the tube axis down to the middle of the immersed depth, where the
            // sideways force acts: for D = 1 and h = 0.5 it is 0.25. It gives the roll moment MX
            // and the added mass terms A42 and A46.
            const double arm = 0.5 * (D - h);
            r.FY += wgt * fy;
            r.MX += wgt * fy * arm;
            r.MZ += wgt * s * fy;
            r.FZ += wgt * fz;
            r.MY -= wgt * s * fz;
            r.SZ += wgt * fs;
            r.SMY -= wgt * s * fs;
            r.A22 += wgt * my;
            r.A26 += wgt * s * my;
            r.A66 += wgt * s * s * my;
            r.A42 += wgt * my * arm;
            r.A46 += wgt * s * my * arm;
            r.A33 += wgt * mz;
            r.A53 -= wgt * s * mz;
            r.A55 += wgt * s * s * mz;
        }
    }
    return r;
}

// ---------------------------------------------------------------- DATUBE

void DATUBE(int NSI, int IJ2, int NCS) {
    ElementWork& w = ELMWRK;
    // Clearing first means that the early returns below leave zero loads, not those of the
    // previous element.
    w.DRGL.fill(0.0);
    w.SLML.fill(0.0);
    w.ADDL.fill(0.0);
    if (IJ2 < 1 || IJ2 >= model::kElementCapacity) return;
    const int geo = ELMTAB.ELEM(5, IJ2);
    if (geo < 1 || geo > model::kGeometryCapacity) return;
    const FArray<double, 14>& c = w.COUT;
    const double D = c(7), L = c(12);
    if (!(L > 0.0) || !(D > 0.0)) return;
    const double vy0 = w.VEL1(2), vz0 = w.VEL1(3), w2 = w.VEL2(2), w3 = w.VEL2(3);

    // Coefficients.
    double cd = GEOTAB.P6(geo), cm = GEOTAB.P7(geo), cs = 0.0;
    // Only structures 1 to 3 have factors of their own; for other numbers the slam coefficient
    // stays zero and so does the slam force.
    if (NSI >= 1 && NSI <= 3) {
        const auto s = static_cast<std::size_t>(NSI);
        cd *= HYDFAC.FACDRG(s);
        cm *= HYDFAC.FACAMS(s);
        cs = HYDFAC.FACSLM(s);
    }
    if (option(opt::RNDD)) {
        // The faster of the two ends sets the Reynolds number. The coefficient found replaces cd
        // altogether, including the FACDRG factor applied above.
        const double v0 = std::hypot(vy0, vz0), v1 = std::hypot(vy0 + L * w3, vz0 - L * w2);
        const double scalf = HYDFAC.SCALF;
        const double visc = HYDFAC.VISC * scalf * std::sqrt(scalf);
        cd = reynoldsDragCoefficient(visc > 0.0 ? std::max(v0, v1) * D / visc : 0.0);
    }
    const bool nvdr = option(opt::NVDR);
    const double frnsql = MODCON.FRNSQL, vpratl = MODCON.VPRATL, valang = MODCON.VALANG;

    double zlo = c(static_cast<std::size_t>(w.IXEND(3))), zhi = c(static_cast<std::size_t>(w.IXEND(6)));
    // A lower end practically at the surface counts as just above it. The crossing sMid of a
    // rising tube then comes out negative and the strip below the centre line is left out.
    if (std::fabs(zlo) < D * sp(1.0E-6)) zlo = D * sp(1.0E-6);
    const double dz = zhi - zlo;
    // cA is the rise per unit length, limited to 1 against rounding, and hv is half the vertical
    // extent of an inclined section. With zlo = -3, zhi = 1, L = 5 and D = 1, cA is 0.8, sA 0.6
    // and hv 0.3.
    const double cA = std::min(dz / L, 1.0);
    const double sA = std::sqrt(std::max(0.0, 1.0 - cA * cA));
    const double hv = 0.5 * D * sA;

    auto wholeLength = [&] {
        const SubmergedLength r = DATBK1(nvdr, D, vy0, vz0, w2, w3, frnsql, vpratl, valang, L, cd, cm);
        w.DRGL(2) = r.FY, w.DRGL(3) = r.FZ, w.DRGL(5) = r.MY, w.DRGL(6) = r.MZ;
        w.ADDL(2, 2) = r.AM;
        w.ADDL(3, 3) = r.AM;
        // Moves the inertia from mid-length to the lower end, AM L²/4 + AM L²/12 = AM L²/3. Moment
        // about axis 5 has the opposite sign to the axis 3 force, hence the minus in (3,5).
        w.ADDL(6, 6) = r.AM * L * L / 4.0 + r.AI;
        w.ADDL(5, 5) = w.ADDL(6, 6);
        w.ADDL(2, 6) = w.ADDL(6, 2) = r.AM * L / 2.0;
        w.ADDL(3, 5) = w.ADDL(5, 3) = -r.AM * L / 2.0;
    };
    auto addStrip = [&](const ImmersedStrip& r) {
        w.DRGL(2) += r.FY, w.DRGL(3) += r.FZ, w.DRGL(4) += r.MX, w.DRGL(5) += r.MY, w.DRGL(6) += r.MZ;
        w.SLML(3) += r.SZ, w.SLML(5) += r.SMY;
        w.ADDL(2, 2) += r.A22, w.ADDL(2, 6) += r.A26, w.ADDL(4, 2) += r.A42, w.ADDL(6, 6) += r.A66;
        w.ADDL(4, 6) += r.A46, w.ADDL(3, 3) += r.A33, w.ADDL(5, 3) += r.A53, w.ADDL(5, 5) += r.A55;
    };
    // The strips add only one side of each pair, so the other side is copied once after the last
    // one. A copy per strip would not be wrong, but leaving it out would lose terms that SSTUBE
    // reads.
    auto symmetric = [&] {
        w.ADDL(6, 2) = w.ADDL(2, 6);
        w.ADDL(3, 5) = w.ADDL(5, 3);
    };

    if (NCS == 8) {
        wholeLength();
        return;
    }
    // An almost level tube has no usable crossing points, as span would be close to zero. It is
    // treated as one strip of constant immersion: D = 1 with its axis at -0.3 gives depth 0.8,
    // chord 0.8 and K = 2.
    if (std::fabs(dz) / D < 0.01) {
        const double zm = 0.5 * (zlo + zhi);
        if (zm <= -0.5 * D) {
            wholeLength();
            return;
        }
        const int K = zm < 0.0 ? 2 : 3;
        const double h = 0.5 * D - zm;
        if (h < 0.005 * D) return;
        const double ratio = std::clamp(zm / (0.5 * D), -1.0, 1.0);
        const double b = D * std::sqrt(1.0 - ratio * ratio);
        addStrip(DATBK2(K, D, vy0, vz0, w2, w3, 0.0, L, h, h, b, b, cd, cm, cs));
        symmetric();
        return;
    }

    // Inclined tube: the submerged length, then the strips below and above the centre line.
    const double span = zlo - zhi;
    // Distances from the lower end at which the top, the axis and the bottom of the section pass
    // through the surface. The values above give 3.375, 3.75 and 4.125; a result below 0 or beyond
    // L means the crossing lies off the tube.
    const double sTop = L * (zlo + hv) / span, sMid = L * zlo / span, sBot = L * (zlo - hv) / span;
    struct End {
        double s;
        SectionCut cut;
    };
    End previous{sTop, {D, 0.0, MODCON.PI}};
    // NCS = 4 takes the submerged length alone, higher values add the strips to it, and lower ones
    // use the strips only.
    if (NCS >= 4) {
        const double ls = std::clamp(sTop, 0.0, L);
        const SubmergedLength r = DATBK1(nvdr, D, vy0, vz0, w2, w3, frnsql, vpratl, valang, ls, cd, cm);
        w.DRGL(2) += r.FY, w.DRGL(3) += r.FZ, w.DRGL(5) += r.MY, w.DRGL(6) += r.MZ;
        // The full transverse pattern of a submerged length, sway and heave alike.
        w.ADDL(2, 2) += r.AM;
        w.ADDL(3, 3) += r.AM;
        w.ADDL(2, 6) += r.AM * ls / 2.0;
        const double a66 = r.AM * ls * ls / 4.0 + r.AI;
        w.ADDL(6, 6) += a66;
        w.ADDL(5, 5) += a66;
        w.ADDL(5, 3) -= r.AM * ls / 2.0;
        if (NCS == 4) {
            symmetric();
            return;
        }
    }
    const double fracTol = 0.02;
    auto frac = [&](double s) { return std::clamp(s / L, 0.0, 1.0); };
    auto strip = [&](double target, int K, double targetC) -> bool {
        End start = previous;
        // The strip would begin before the lower end, so it starts there with the section as it is
        // cut at s = 0. If that section is practically out of the water, nothing further up is wet
        // either.
        if (start.s < 0.0) {
            const double c0 = std::max(zlo / hv, -1.0);
            if (c0 > 0.99) return false;
            start = {0.0, sectionCut(c0, D)};
        }
        if (start.s / L > 0.99) return false;
        End end = target > L ? End{L, sectionCut(zhi / hv, D)} : End{target, sectionCut(targetC, D)};
        // Stored before the length check, so that the next strip begins where this one ends even
        // when this one is too short to count.
        previous = end;
        if (frac(end.s) - frac(start.s) < fracTol) return true;
        double b1 = start.cut.chord, b2 = end.cut.chord;
        const double denominator = cA * (b1 + b2) * (end.s - start.s);
        if (denominator != 0.0) {
            // Scales the chords so that their straight-line variation has the same mean as the
            // true chord. From the top to the axis in the example, b1 = 0, b2 = 1 and the length
            // is 0.375, giving k = 1.571 and a mean chord of 0.785, which is pi/4 as for a half
            // ellipse.
            const double k = 2.0 * sA * 0.25 * D * D * (start.cut.g - end.cut.g) / denominator;
            b1 *= k, b2 *= k;
        }
        addStrip(DATBK2(K, D, vy0, vz0, w2, w3, start.s, end.s, start.cut.depth, end.cut.depth, b1, b2, cd, cm, cs));
        return true;
    };
    bool going = true;
    // First the part with the axis under water, then the part with the axis above it; the second
    // starts where the first ended. A false result means the rest is dry or no length is left.
    if (sMid > 0.0) going = strip(sMid, 2, 0.0);
    if (going) strip(sBot, 3, 1.0);
    symmetric();
}

// ---------------------------------------------------------------- SSTUBE

void SSTUBE() {
    const int level = chainLevel(TUBTRC.sstube, "SSTUBE");
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) traceHeading("SSTUBE");
    ElementWork& w = ELMWRK;
    const Mat6& T = w.TRN6;
    const Mat6& A = w.ADDL;

    // ADDG = TRN6 ADDL TRN6^T over the columns 2, 3, 5, 6 that ADDL can fill.
    static constexpr int kCols[4] = {2, 3, 5, 6};
    // W is TRN6 times ADDL with the zero entries left out. Any new nonzero term in ADDL has to be
    // added here as well, or it will not reach ADDG.
    double W[6][4];
    for (int i = 1; i <= 6; ++i) {
        const auto r = static_cast<std::size_t>(i);
        W[i - 1][0] = T(r, 2) * A(2, 2) + T(r, 4) * A(4, 2) + T(r, 6) * A(6, 2);
        W[i - 1][1] = T(r, 3) * A(3, 3) + T(r, 5) * A(5, 3);
        W[i - 1][2] = T(r, 3) * A(3, 5) + T(r, 5) * A(5, 5);
        W[i - 1][3] = T(r, 2) * A(2, 6) + T(r, 4) * A(4, 6) + T(r, 6) * A(6, 6);
    }
    for (int i = 1; i <= 6; ++i)
        for (int l = 1; l <= 6; ++l) {
            double s = 0.0;
            for (int j = 0; j < 4; ++j) s += W[i - 1][j] * T(static_cast<std::size_t>(l), static_cast<std::size_t>(kCols[j]));
            w.ADDG(static_cast<std::size_t>(i), static_cast<std::size_t>(l)) = s;
        }

    // Centrifugal force of the added mass.
    double wr[3], a[3];
    // The lever points from the element to the reference point, so this double product is already
    // the reverse of the centripetal acceleration and gives the force with its proper sign.
    cross(w.SOMG.data(), w.ORIGG.data(), wr);
    cross(w.SOMG.data(), wr, a);
    for (std::size_t i = 1; i <= 6; ++i) w.CFGG(i) = w.ADDG(i, 1) * a[0] + w.ADDG(i, 2) * a[1] + w.ADDG(i, 3) * a[2];

    auto apply = [&](const Vec6& local, Vec6& global) {
        for (std::size_t i = 1; i <= 6; ++i) {
            double s = 0.0;
            for (std::size_t j = 1; j <= 6; ++j) s += T(i, j) * local(j);
            global(i) = s;
        }
    };
    ForceSums& f = FRCSUM;
    double displm = 0.0;
    if (WAVTAB.NWAVE > 0) {
        // The buoyancy force in element axes divided by gravity gives the displaced mass.
        displm = std::sqrt(w.HSTL(1) * w.HSTL(1) + w.HSTL(3) * w.HSTL(3)) / MODCON.GRAVTY;
        const Vec6& acc = w.ACCL;
        const double p[5] = {A(2, 2) * acc(2) + A(2, 6) * acc(6), A(3, 3) * acc(3) + A(3, 5) * acc(5),
                             A(4, 2) * acc(2) + A(4, 6) * acc(6), A(5, 3) * acc(3) + A(5, 5) * acc(5),
                             A(6, 2) * acc(2) + A(6, 6) * acc(6)};
        // The undisturbed wave pressure force is the displaced mass times the acceleration. It is
        // obtained by scaling the added mass forces with displaced mass over mean transverse added
        // mass: a displaced mass of 3 with A(2,2) = A(3,3) = 2 gives 1.5. The axial part is set
        // directly, as ADDL has no axial mass.
        const double transverse = A(2, 2) + A(3, 3);
        const double scale = transverse != 0.0 ? displm / (0.5 * transverse) : 0.0;
        w.WVIL(1) = 0.0;
        w.FRKL(1) = displm * acc(1);
        for (std::size_t i = 2; i <= 6; ++i) {
            w.WVIL(i) = p[i - 2];
            w.FRKL(i) = p[i - 2] * scale;
        }
        apply(w.FRKL, w.FRKG);
        apply(w.WVIL, w.WVIG);
        for (std::size_t i = 1; i <= 6; ++i) f.FRKF(i) += w.FRKG(i), f.WVIF(i) += w.WVIG(i);
    }

    // Gyroscopic term of the added mass for rotation about the tube axis.
    double om[3];
    toElement(w.LOCDC, w.SOMG.data(), om);
    Vec6 gyro;
    // Each term contains om[0], so the whole vector vanishes unless the structure turns about the
    // tube's own axis. It must be added to CFGG before CFGG goes into the sums below.
    gyro(2) = -A(2, 6) * om[0] * om[1];
    gyro(3) = A(3, 5) * om[2] * om[0];
    gyro(4) = -A(4, 6) * om[0] * om[1];
    gyro(5) = A(5, 5) * om[0] * om[2];
    gyro(6) = -A(6, 6) * om[0] * om[1];
    Vec6 gyroG;
    apply(gyro, gyroG);
    for (std::size_t i = 1; i <= 6; ++i) w.CFGG(i) += gyroG(i);

    apply(w.HSTL, w.HSTG);
    apply(w.DRGL, w.DRGG);
    apply(w.SLML, w.SLMG);
    for (std::size_t i = 1; i <= 6; ++i) {
        // These sums only grow, so each element may pass through here once, and they have to be
        // cleared before a new summation begins.
        f.CFGF(i) += w.CFGG(i);
        f.HSTF(i) += w.HSTG(i);
        f.DRGF(i) += w.DRGG(i);
        f.SLMF(i) += w.SLMG(i);
    }
    for (std::size_t j = 1; j <= 6; ++j)
        for (std::size_t i = 1; i <= 6; ++i) f.ADDM(i, j) += w.ADDG(i, j);

    if (level >= 2) {
        traceLocalLoads(lu);
        const double vel[6] = {w.VEL1(1), w.VEL1(2), w.VEL1(3), w.VEL2(1), w.VEL2(2), w.VEL2(3)};
        traceVector(lu, "VEL1/2", vel, 6);
        traceVector(lu, "ACCL", w.ACCL.data(), 6);
    }
    if (level >= 3) {
        traceGlobalLoads(lu);
    }
    if (level >= 4) {
        traceForceSums(lu);
        traceVector(lu, "GCA", gyro.data(), 6);
    }
}

}  // namespace osk
