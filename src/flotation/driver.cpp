// The flotation analysis driver (MFLOAT) with the routines of its iteration:
// APPFBC and CHSING on the equations, RESMOV, MOVEST and CHCONV after the
// solution, FWDUMV and RDINCP for the records, PRITER for the listing.
#include "flotation/driver.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "flooding/compartments.h"
#include "flooding/fldtables.h"
#include "flotation/flotation.h"
#include "flotation/geometry.h"
#include "flotation/hydrostatics.h"
#include "flotation/smallstability.h"
#include "flotation/stiffcheck.h"
#include "jobcontrol/backingfile.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/cables.h"
#include "loads/elemloop.h"
#include "loads/elmwrk.h"
#include "loads/strforces.h"
#include "model/kernels/rotations.h"
#include "model/kernels/solvers.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "results/vtfupe.h"
#include "results/vtfblk.h"
#include "results/vtflaunch.h"
#include "results/vtfwriter.h"

namespace osk {

namespace {

using Mat6 = FMatrix<double, 6, 6>;
using flotation::Mat3;

constexpr std::array<const char*, 6> kFreedomNames = {"X-SURGE ", "Y-SWAY  ", "Z-HEAVE ",
                                                      "RX-ROLL ", "RY-PITCH", "RZ-YAW  "};

int structures() { return std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3); }
int printUnit() { return IOUNIT.LPRINT; }
bool option(int o) { return JOBCOM.IOPT(o) == 1; }
double& GLFORC(int j) { return (&STRDAT.ACCN(1, 1))[j - 1]; }

void traceVector(const char* label, const double* v, int n) {
    const int lu = IOUNIT.LDEBUG;
    for (int k = 0; k < n; k += 6) {
        const int m = std::min(6, n - k);
        double row[6] = {};
        for (int i = 0; i < m; ++i) row[i] = v[k + i];
        rf::write(lu, "(A,1P,6E12.4)", {k == 0 ? label : "       ", std::span<const double>(row, m)});
    }
}

// The two message-counter lines of an analysis message of the iteration.
void messageLines() { NANMSG += 2; }

// Freedom j with the other iterated freedoms that are not flagged balanced: its
// stiffness K(j,j) - K(j,R) K(R,R)^-1 K(R,j) and its force f(j) - K(j,R)
// K(R,R)^-1 f(R).  Both NaN when K(R,R) cannot be factorised.
struct Condensed {
    double stiffness, force;
};
Condensed condensed(int j, int order) {
    std::array<int, 18> rest{};
    int m = 0;
    for (int r = 1; r <= order; ++r) {
        const int s = (r - 1) / 6 + 1, i = (r - 1) % 6 + 1;
        if (r != j && FLTITE.NACTDF(i, s) == 1 && FLTITE.singular(r) == 0) rest[static_cast<std::size_t>(m++)] = r;
    }
    // K(R,R)^-1 [K(R,j) f(R)], solved quietly: a singular K(R,R) only leaves both unknown.
    FMatrix<double, 18, 18> a, x;
    FArray<double, 18> w;
    FArray<std::int32_t, 18> pivots;
    for (int p = 1; p <= m; ++p) {
        const int r = rest[static_cast<std::size_t>(p - 1)];
        for (int q = 1; q <= m; ++q) a(p, q) = GLSTF(r, rest[static_cast<std::size_t>(q - 1)]);
        x(p, 1) = GLSTF(r, j);
        x(p, 2) = GLFORC(r);
    }
    int failed = 0;
    SOLVEM(a.span(), x.span(), w.span(), std::span<int>(&pivots(1), 18), 18, 2, m, 0, failed);
    const Condensed unknown{std::nan(""), std::nan("")};
    if (failed != 0) return unknown;
    Condensed c{GLSTF(j, j), GLFORC(j)};
    for (int p = 1; p <= m; ++p) {
        const double k = GLSTF(j, rest[static_cast<std::size_t>(p - 1)]);
        c.stiffness -= k * x(p, 1);
        c.force -= k * x(p, 2);
    }
    return std::isfinite(c.stiffness) && std::isfinite(c.force) ? c : unknown;
}

// Structure s's own measure of a rotational stiffness, per radian: its weight
// times its size (the cube root of the volume that floats it), the restoring
// moment of a metacentric height as large as the body (the iteration line
// judges a metacentric height by the same size).  Zero for a body without mass.
double ownStiffness(int s) {
    const double mass = STRDAT.SMASS(s);
    if (!(mass > 0.0)) return 0.0;
    return MODCON.GRAVTY * mass * std::cbrt(mass / MODCON.RHOW);
}

// What structure s's own figures for its roll (i 4) or pitch (i 5) call a
// stiffness: the least of its own measure, its waterplane's restoring moment and
// the threshold's form (0.0005 g x an inertia) with its inertia about that
// global axis through its centre of gravity, each where the body has it (an
// inertia where it is more than rounding of its turn, 1.0E-12 of the trace).
double ownRotationStiffness(int s, int i) {
    double k = ownStiffness(s);
    const double waterplane = FLTITE.waterplaneMoment(i - 3, s);
    if (waterplane > 0.0) k = std::min(k, waterplane);
    // The inertia tensor in body axes turned to global ones: row i - 3 of R J R^T.
    const auto& in = STRDAT.STRINR;
    const double j[3][3] = {
        {in(1, s), in(2, s), in(3, s)}, {in(2, s), in(4, s), in(5, s)}, {in(3, s), in(5, s), in(6, s)}};
    const Mat3 r = flotation::structureMatrix(s);
    double inertia = 0.0;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) inertia += r(i - 3, a + 1) * j[a][b] * r(i - 3, b + 1);
    if (inertia > sp(1.0E-12) * (j[0][0] + j[1][1] + j[2][2])) k = std::min(k, sp(0.0005) * MODCON.GRAVTY * inertia);
    return k;
}

// The step of freedom i (3 heave, 4 roll, 5 pitch) of structure s starts at
// its maximum movement, with no movement before it (heave's error limit a floor
// under it again).
void startStep(int i, int s) {
    auto& it = FLTITE;
    it.driveStep(i - 2, s) = ITCTRL.AMAXMV(i, s);
    it.driveSign(i - 2, s) = 0;
    it.driveKept(i - 2, s) = 0;
    if (i == 3) {
        it.heaveMoved(s) = 0.0;
        it.heaveFloor(s) = kHeaveFloorHolds;
    }
}

// The step by which freedom i (3 heave, 4 roll, 5 pitch) of structure s moves
// with force f: halved when the force has changed sign since the last movement,
// to at most half the last movement `last`; doubled back (up to the maximum
// movement) after two movements in a row have kept the sign.  A heave force that
// changes sign after a movement cut to heave's error limit takes that floor away.
double nextDriveStep(int i, int s, double f, double last) {
    auto& it = FLTITE;
    const int k = i - 2;
    const int sign = f > 0.0 ? 1 : -1;
    double& step = it.driveStep(k, s);
    if (it.driveSign(k, s) != 0 && sign != it.driveSign(k, s)) {
        step = 0.5 * std::min(step, last);
        it.driveKept(k, s) = 0;
        if (i == 3 && it.heaveFloor(s) == kHeaveFloorReached) it.heaveFloor(s) = kHeaveFloorGone;
    } else if (it.driveSign(k, s) == sign && ++it.driveKept(k, s) >= 2) {
        step = std::min(2.0 * step, ITCTRL.AMAXMV(i, s));
        it.driveKept(k, s) = 0;
    }
    it.driveSign(k, s) = sign;
    return step;
}

// Flags the freedoms without stiffness (1 held, 2 with a force large enough to
// report): a trial solution of a copy of the equations, then a roll or pitch
// whose stiffness with the other freedoms balanced is negative.
void flagWeakFreedoms(int order) {
    auto& it = FLTITE;
    // Trial solution of a copy: which freedoms lack stiffness.
    {
        FMatrix<double, 18, 18> a = GLSTF;
        FArray<double, 18> b, w, d;
        FArray<std::int32_t, 18> pivots;
        for (int j = 1; j <= order; ++j) b(j) = GLFORC(j);
        std::array<int, 18> active{};
        std::array<double, 18> errors{};
        for (int s = 1; s <= 3; ++s)
            for (int i = 1; i <= 6; ++i) {
                active[static_cast<std::size_t>(6 * (s - 1) + i - 1)] = FLTITE.NACTDF(i, s);
                errors[static_cast<std::size_t>(6 * (s - 1) + i - 1)] = ITCTRL.AMAXER(i, s);
            }
        // Freedoms without stiffness are removed here, before the trial solution,
        // so that the elimination does not judge them a second time on the unit
        // diagonal they are left with.
        for (int j = 1; j <= order; ++j) {
            const auto k = static_cast<std::size_t>(j - 1);
            if (active[k] == 0 || std::fabs(a(j, j)) > it.SMALLK(j)) continue;
            it.singular(j) = std::fabs(b(j)) > errors[k] * it.SMALLK(j) ? 2 : 1;
            for (int c = 1; c <= order; ++c) a(j, c) = a(c, j) = 0.0;
            a(j, j) = 1.0;
            b(j) = 0.0;
            active[k] = 0;
        }
        if (order > 0)
            SOLVPV(a.span(), b.span(), w.span(), d.span(), std::span<int>(&pivots(1), 18), 18, order,
                   std::span<int>(&it.singular(1), 18), std::span<const int>(active.data(), 18),
                   std::span<const double>(errors.data(), 18), std::span<const double>(&it.SMALLK(1), 18),
                   IOUNIT.LPRINT);
    }

    // A roll or pitch whose stiffness with the other iterated freedoms balanced is
    // negative lacks stiffness too: a Newton step would turn it against its moment.
    for (int s = 1; s <= order / 6; ++s)
        for (int i = 4; i <= 5; ++i) {
            const int j = 6 * (s - 1) + i;
            if (it.NACTDF(i, s) != 1 || it.singular(j) != 0) continue;
            if (!(condensed(j, order).stiffness < 0.0)) continue;
            it.singular(j) = std::fabs(GLFORC(j)) > ITCTRL.AMAXER(i, s) * it.SMALLK(j) ? 2 : 1;
        }

    // A roll or pitch held for a moment below the threshold's measure of a large
    // one still has a large moment when the stiffness it has, below the threshold
    // but more than rounding (1.0E-6 of it), would turn it beyond its error limit
    // with the other freedoms balanced: it is driven towards its balance and the
    // increment goes on.  Without such stiffness (none, or a negative one) it is
    // driven when no balance, stable or unstable, lies within its error limit: its
    // moment with the other freedoms balanced beyond the error limit times the size
    // of that stiffness (or of its rounding).  The threshold grows with the yaw
    // inertia; where it has outgrown the body's own measure, that measure takes its
    // place, and a moment is large too when what the body's own figures call a
    // stiffness would turn it beyond its error limit.
    for (int s = 1; s <= order / 6; ++s)
        for (int i = 4; i <= 5; ++i) {
            const int j = 6 * (s - 1) + i;
            if (it.NACTDF(i, s) != 1 || it.singular(j) != 1) continue;
            const double own = ownStiffness(s);
            const bool inflated = own > 0.0 && own < it.SMALLK(j);
            const double error = ITCTRL.AMAXER(i, s);
            const double rounding = sp(1.0E-6) * (inflated ? own : it.SMALLK(j));
            const Condensed c = condensed(j, order);
            const bool large = c.stiffness > rounding
                                   ? std::fabs(c.force) > error * c.stiffness
                                   : std::fabs(c.force) > error * std::max(std::fabs(c.stiffness), rounding) ||
                                         (inflated && std::fabs(GLFORC(j)) > error * ownRotationStiffness(s, i));
            if (large) it.singular(j) = 2;
        }
}

// Freedoms flagged without stiffness, on the equations: held, or driven towards
// balance.  Heave drives the structure alone (its other forces vanish) by its
// step; a roll or pitch with a large moment turns by its step in the direction
// of the moment, a movement prescribed to the equations so that the other
// freedoms follow it, unless heave is driven.  Each step starts the increment at
// the maximum movement.
void holdOrDrive(int ITER, int order) {
    auto& it = FLTITE;
    const int n = order / 6;
    std::array<double, 18> force{};
    for (int j = 1; j <= order; ++j) force[static_cast<std::size_t>(j - 1)] = GLFORC(j);
    if (ITER == 1)
        for (int s = 1; s <= 3; ++s)
            for (int i = 3; i <= 5; ++i) startStep(i, s);
    std::array<double, 18> prescribed{};
    std::array<bool, 18> driven{};
    for (int s = 1; s <= 3; ++s) {
        const int j = 6 * (s - 1) + 3;
        const double f = s <= n ? force[static_cast<std::size_t>(j - 1)] : 0.0;
        it.heaveForce(s) = f;
        it.heaveDriven(s) = s <= n && it.singular(j) != 0 && !(std::fabs(f) < it.SMALLK(j));
        if (it.heaveDriven(s) != 0) prescribed[static_cast<std::size_t>(j - 1)] = nextDriveStep(3, s, f, it.heaveMoved(s));
    }
    for (int s = 1; s <= n; ++s)
        for (int i = 4; i <= 5; ++i) {
            const int j = 6 * (s - 1) + i;
            const double f = force[static_cast<std::size_t>(j - 1)];
            if (it.singular(j) != 2 || f == 0.0 || it.heaveDriven(s) != 0) continue;
            driven[static_cast<std::size_t>(j - 1)] = true;
            const double step = nextDriveStep(i, s, f, it.driveStep(i - 2, s));
            prescribed[static_cast<std::size_t>(j - 1)] = std::copysign(step, f);
        }
    // The other freedoms take the prescribed movements as loads.
    for (int j = 1; j <= order; ++j) {
        if (!driven[static_cast<std::size_t>(j - 1)]) continue;
        for (int r = 1; r <= order; ++r)
            if (!driven[static_cast<std::size_t>(r - 1)]) GLFORC(r) -= GLSTF(r, j) * prescribed[static_cast<std::size_t>(j - 1)];
    }
    for (int j = 1; j <= order; ++j) {
        if (it.singular(j) == 0) continue;
        const int s = (j - 1) / 6 + 1, i = (j - 1) % 6 + 1;
        for (int c = 1; c <= order; ++c) GLSTF(j, c) = GLSTF(c, j) = 0.0;
        GLSTF(j, j) = 1.0;
        const double f = force[static_cast<std::size_t>(j - 1)];
        GLFORC(j) = 0.0;
        const double limit = ITCTRL.AMAXMV(i, s);
        const double step = std::fabs(prescribed[static_cast<std::size_t>(j - 1)]);
        const char* name = kFreedomNames[static_cast<std::size_t>(i - 1)];
        const int word1 = wordToInt(std::string_view(name, 4)), word2 = wordToInt(std::string_view(name + 4, 4));
        if (i == 3) {
            if (it.heaveDriven(s) == 0) continue;
            for (int c = 1; c <= 6; ++c) GLFORC(6 * (s - 1) + c) = 0.0;
            GLSTF(j, j) = step > 0.0 ? std::fabs(f) / step : 1.0;
            GLFORC(j) = f;
            MSGANL(0, 4, 0, 0, step < limit ? 2 : 1, step);
            messageLines();
        } else if (driven[static_cast<std::size_t>(j - 1)]) {
            GLFORC(j) = prescribed[static_cast<std::size_t>(j - 1)];
            MSGANL(0, 26, word1, word2, step < limit ? 2 : 1, step * kDegreesPerRadian);
            messageLines();
        } else if (it.singular(j) == 2) {
            MSGANL(0, 22, word1, word2, s);
            messageLines();
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- record count

std::int64_t flotationRecordCount() {
    std::int64_t total = 0;
    const int analyses = std::clamp(static_cast<int>(NANAL), 0, kMaxAnalyses);
    for (int a = 1; a <= analyses; ++a) {
        const auto span = [&](int first) {
            return std::max<std::int64_t>(0, std::int64_t{NADEFS(first + 1, a)} - NADEFS(first, a) + 1);
        };
        total += span(3) * span(5) * span(7);
        if (total > 1000000) return total;
    }
    return total;
}

// ---------------------------------------------------------------- APPFBC

void APPFBC(int IANAL) {
    auto& it = FLTITE;
    const int type = NADEFS(1, IANAL);
    const int k = NADEFS(2, IANAL);
    const TraceSetting trace = traceSetting("APPFBC");
    if (trace.level > 0) {
        traceHeading("APPFBC");
        rf::write(IOUNIT.LDEBUG, "(A,I5)", {" IANAL", IANAL});
    }
    const int n = structures();
    for (int s = 1; s <= n; ++s) {
        static constexpr std::array<int, 6> kStability = {0, 0, 1, 1, 1, 0};
        for (int i = 1; i <= 6; ++i) it.NACTDF(i, s) = kStability[static_cast<std::size_t>(i - 1)];
        if (type == 2) {
            if (NADEFS(9, IANAL) == 0) {
                it.NACTDF(4, s) = it.NACTDF(5, s) = 0;
            } else if (k == 4) {
                it.NACTDF(4, s) = 0;
            } else if (k == 5) {
                it.NACTDF(5, s) = 0;
            } else {
                it.NACTDF(4, s) = it.NACTDF(5, s) = 0;
            }
        } else if (type == 3) {
            for (int i = 1; i <= 6; ++i) it.NACTDF(i, s) = 0;
        } else {
            for (int i = 1; i <= 6; ++i) it.NACTDF(i, s) = 1;
            if (k >= 1 && k <= 6) it.NACTDF(k, s) = 0;
            const double r[3] = {RVEC(1, IANAL), RVEC(2, IANAL), RVEC(3, IANAL)};
            if (s == 1 && (r[0] != 0.0 || r[1] != 0.0 || r[2] != 0.0)) {
                // The restraint vector in global axes and the axes of a member along it.
                const Mat3 m = flotation::structureMatrix(1);
                const flotation::Vec3 v = flotation::times(m, {r[0], r[1], r[2]});
                Mat3 d;
                MEMDCM(std::span<const double>(v.data(), 3), d.span());
                const auto t6 = [&](int a, int b) {
                    if ((a - 1) / 3 != (b - 1) / 3) return 0.0;
                    return d((a - 1) % 3 + 1, (b - 1) % 3 + 1);
                };
                Mat6 kk, tmp, kp;
                double f[6], fp[6] = {};
                for (int a = 1; a <= 6; ++a) {
                    f[a - 1] = GLFORC(a);
                    for (int b = 1; b <= 6; ++b) kk(a, b) = GLSTF(a, b);
                }
                // K' = T6 K T6^T, f' = T6 f.
                for (int a = 1; a <= 6; ++a)
                    for (int b = 1; b <= 6; ++b) {
                        double sum = 0.0;
                        for (int c = 1; c <= 6; ++c) sum += t6(a, c) * kk(c, b);
                        tmp(a, b) = sum;
                    }
                for (int a = 1; a <= 6; ++a) {
                    for (int b = 1; b <= 6; ++b) {
                        double sum = 0.0;
                        for (int c = 1; c <= 6; ++c) sum += tmp(a, c) * t6(b, c);
                        kp(a, b) = sum;
                    }
                    for (int c = 1; c <= 6; ++c) fp[a - 1] += t6(a, c) * f[c - 1];
                }
                const double k55 = kp(5, 5);
                for (int c = 1; c <= 6; ++c) kp(4, c) = kp(c, 4) = kp(6, c) = kp(c, 6) = 0.0;
                kp(4, 4) = kp(6, 6) = k55;
                fp[3] = fp[5] = 0.0;
                // Back: K = T6^T K' T6, f = T6^T f'.
                for (int a = 1; a <= 6; ++a)
                    for (int b = 1; b <= 6; ++b) {
                        double sum = 0.0;
                        for (int c = 1; c <= 6; ++c) sum += t6(c, a) * kp(c, b);
                        tmp(a, b) = sum;
                    }
                for (int a = 1; a <= 6; ++a) {
                    for (int b = 1; b <= 6; ++b) {
                        double sum = 0.0;
                        for (int c = 1; c <= 6; ++c) sum += tmp(a, c) * t6(c, b);
                        GLSTF(a, b) = sum;
                    }
                    double sum = 0.0;
                    for (int c = 1; c <= 6; ++c) sum += t6(c, a) * fp[c - 1];
                    GLFORC(a) = sum;
                }
            }
        }
        const int m = trace.integers(2), last = trace.integers(3);
        if (m != 0 && last != 0)
            for (int i = 1; i <= 6; ++i) it.NACTDF(i, s) = (i >= m && i <= last) ? 1 : 0;
    }
    const int order = 6 * n;
    for (int s = 1; s <= n; ++s)
        for (int i = 1; i <= 6; ++i) {
            if (it.NACTDF(i, s) == 1) continue;
            const int j = 6 * (s - 1) + i;
            for (int c = 1; c <= order; ++c) GLSTF(j, c) = GLSTF(c, j) = 0.0;
            GLSTF(j, j) = 1.0;
            GLFORC(j) = 0.0;
        }
}

// ---------------------------------------------------------------- CHSING

void CHSING(int IANAL, int ITER) {
    auto& it = FLTITE;
    const TraceSetting trace = traceSetting("CHSING");
    if (trace.level > 0) {
        traceHeading("CHSING");
        rf::write(IOUNIT.LDEBUG, "(A,2I5)", {" IANAL ITER", IANAL, ITER});
    }
    const int n = structures();
    const int order = 6 * n;
    const double g = MODCON.GRAVTY;
    for (int j = 1; j <= 18; ++j) it.singular(j) = 0;
    // Thresholds of each structure's freedoms from its own mass and inertia.
    for (int s = 1; s <= 3; ++s) {
        const double translation = sp(0.0005) * g * STRDAT.SMASS(s);
        const double rotation = sp(0.0005) * g * STRDAT.STRINR(6, s);
        for (int i = 1; i <= 6; ++i) it.SMALLK(6 * (s - 1) + i) = i <= 3 ? translation : rotation;
    }

    if (trace.level >= 3 && n >= 1) {
        // Eigen-analysis of structure 1's block without the yaw coupling, for the trace.
        FMatrix<double, 6, 6> k, mass, x;
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b) k(a, b) = GLSTF(a, b) - GSTIFF(1)(a, b);
        for (int a = 1; a <= 6; ++a)
            for (int b = a; b <= 6; ++b) k(a, b) = k(b, a) = 0.5 * (k(a, b) + k(b, a));
        for (int a = 1; a <= 6; ++a) mass(a, a) = 1.0;
        std::array<int, 6> flags{1, 1, 1, 1, 1, 1};
        JACOBI(k.span(), mass.span(), x.span(), flags, 6, 6, IOUNIT.LPRINT, IOUNIT.NFATAL);
        double values[6];
        for (int a = 1; a <= 6; ++a) values[a - 1] = k(a, 1);
        traceVector(" EIGVAL", values, 6);
        for (int c = 1; c <= 6; ++c) traceVector(" EIGVEC", &x(1, c), 6);
    }

    flagWeakFreedoms(order);
    holdOrDrive(ITER, order);

    // Yaw spring of structure 1.
    if (n >= 1 && it.singular(6) == 0 && trace.integers(3) <= 0) {
        const double yaw = STRDAT.POSN(6, 1);
        if (ITER == 1) it.yawReference = yaw;
        double d = yaw - it.yawReference;
        const double limit = std::max(ITCTRL.AMAXMV(6, 1), sp(0.043634));
        if (std::fabs(d) > sp(0.9) * limit) {
            it.yawReference = yaw;
            d = 0.0;
        }
        const double k = std::fabs(GLFORC(6)) / limit;
        GLSTF(6, 6) += k;
        if (trace.integers(2) != 1) GLFORC(6) -= k * d;
    }
    if (n >= 1 && GLSTF(3, 3) <= 0.0) {
        MSGANL(0, 5, 0, 0, 0, ITCTRL.AMAXMV(3, 1));
        messageLines();
    }
}

// ---------------------------------------------------------------- RESMOV, MOVEST, CHCONV

void RESMOV(int IANAL, int ICOM, double ZMIN, double ZMAX) {
    auto& it = FLTITE;
    const int level = traceLevel("RESMOV");
    if (level > 0) {
        traceHeading("RESMOV");
        rf::write(IOUNIT.LDEBUG, "(A,2I5,1P,2E12.4)", {" IANAL ICOM ZMIN ZMAX", IANAL, ICOM, ZMIN, ZMAX});
    }
    const bool seaBedLines = ICOM >= 1 && ICOM <= kMaxHookCombinations && CABTAB.NSBSPR(ICOM) > 0;
    for (int s = 1; s <= structures(); ++s) {
        // A solved heave movement goes at most its step (a driven heave has moved
        // by it already), unless heave follows a driven roll or pitch: the
        // rotation moves the balance, and the heave step starts again.  The step
        // cuts the heave alone, and not below heave's error limit: a heave that
        // had balanced before its force changed sign holds back neither the other
        // freedoms nor its own movement where the convergence test would pass it.
        // Once the heave force changes sign after a movement cut to that floor,
        // the heave overshoots its balance by the floor itself, and the step goes
        // on halving below it.
        const int j = 6 * (s - 1) + 3;
        const bool followsRotation = it.heaveDriven(s) == 0 && (it.singular(j + 1) == 2 || it.singular(j + 2) == 2);
        const bool solvedHeave = it.heaveDriven(s) == 0 && !followsRotation && it.heaveForce(s) != 0.0 && GLFORC(j) != 0.0;
        if (followsRotation) startStep(3, s);
        const double heaveStep = solvedHeave ? nextDriveStep(3, s, it.heaveForce(s), it.heaveMoved(s)) : HUGE_VAL;
        const bool floored = it.heaveFloor(s) != kHeaveFloorGone && heaveStep <= ITCTRL.AMAXER(3, s);
        const double heaveLimit = floored ? ITCTRL.AMAXER(3, s) : heaveStep;
        double factor = 1.0;
        for (int i = 1; i <= 6; ++i) {
            it.solved(i, s) = it.DELTAM(i, s) = GLFORC(6 * (s - 1) + i);
            const double limit = ITCTRL.AMAXMV(i, s);
            const double r = limit != 0.0 ? it.DELTAM(i, s) / limit : (it.DELTAM(i, s) != 0.0 ? HUGE_VAL : 0.0);
            if (std::fabs(r) > 1.0) factor = std::min(factor, 1.0 / std::fabs(r));
        }
        for (int i = 1; i <= 6; ++i) it.DELTAM(i, s) *= factor;
        const bool cut = std::fabs(it.DELTAM(3, s)) > heaveLimit;
        if (cut) it.DELTAM(3, s) = std::copysign(heaveLimit, it.DELTAM(3, s));
        if (it.heaveDriven(s) != 0 || solvedHeave) {
            it.heaveMoved(s) = std::fabs(it.DELTAM(3, s));
            if (it.heaveFloor(s) != kHeaveFloorGone) it.heaveFloor(s) = cut && floored ? kHeaveFloorReached : kHeaveFloorHolds;
        }
        if (level >= 2) {
            rf::write(IOUNIT.LDEBUG, "(A,1P,E12.4)", {" URFM  ", factor});
            traceVector(" DELTAM", &it.DELTAM(1, s), 6);
        }
        if (ZMAX <= 0.0) {
            MSGANL(0, 13);
            messageLines();
        }
        if (ZMIN <= -MODCON.WDEPTH && !seaBedLines) {
            MSGANL(0, 14);
            messageLines();
        }
    }
}

void MOVEST() {
    const int level = traceLevel("MOVEST");
    if (level > 0) traceHeading("MOVEST");
    for (int s = 1; s <= structures(); ++s) {
        if (level >= 2) traceVector(" POSN A", &STRDAT.POSN(1, s), 6);
        for (int i = 1; i <= 6; ++i) STRDAT.POSN(i, s) += FLTITE.DELTAM(i, s);
        const double theta[3] = {FLTITE.DELTAM(4, s), FLTITE.DELTAM(5, s), FLTITE.DELTAM(6, s)};
        Mat3 r;
        ROTVEC(theta, r.span());
        const Mat3 c = flotation::mul(flotation::transpose(flotation::structureMatrix(s)), r);
        const flotation::Vec3 angles = flotation::anglesOf(c);
        for (int i = 0; i < 3; ++i) STRDAT.POSN(4 + i, s) = angles[static_cast<std::size_t>(i)];
        flotation::setStructureMatrix(s, flotation::transpose(c));
        if (level >= 2) traceVector(" POSN B", &STRDAT.POSN(1, s), 6);
    }
}

void CHCONV(int ITER) {
    auto& c = ITCTRL;
    const int level = traceLevel("CHCONV");
    if (level > 0) {
        traceHeading("CHCONV");
        rf::write(IOUNIT.LDEBUG, "(A,I5)", {" ITER", ITER});
    }
    if (c.ICONV != 0) {
        SYSMSG(4);
        return;
    }
    // The movement judged is the one the equations asked for: the movement limit
    // only shortens the way there.
    double ermax = 0.0;
    bool driven = false;
    for (int s = 1; s <= structures(); ++s) {
        for (int i = 1; i <= 6; ++i)
            ermax = std::max(ermax, std::fabs(FLTITE.solved(i, s)) / std::max(c.AMAXER(i, s), sp(1.0E-6)));
        // A heave, roll or pitch that lacked the stiffness to balance a large force
        // in this iteration leaves the increment out of balance, however small the movement.
        for (int i = 4; i <= 5; ++i) driven = driven || FLTITE.singular(6 * (s - 1) + i) == 2;
        driven = driven || FLTITE.heaveDriven(s) != 0;
    }
    FLTITE.ERMAX = ermax;
    if (ermax <= 1.0 && !driven) {
        c.ICONV = 1;
    } else if (ITER > c.MAXNIT) {
        c.ICONV = 2;
        MSGANL(0, 3, c.MAXNIT, 0, 0, ermax);
        messageLines();
    }
    if (level >= 2)
        rf::write(IOUNIT.LDEBUG, "(A,1P,E12.4,A,I2,A,0P,6F10.4)",
                  {" ER=", ermax, " ICONV=", c.ICONV, " POSN=", std::span<const double>(&STRDAT.POSN(1, 1), 6)});
}

// ---------------------------------------------------------------- FWDUMV, RDINCP

void FWDUMV(int IANAL, int /*ICOM*/, int NUMREC, int NSI, double ZMIN) {
    const int level = traceLevel("FWDUMV");
    const int iconv = ITCTRL.ICONV;
    if (level > 0) {
        traceHeading("FWDUMV");
        rf::write(IOUNIT.LDEBUG, "(A,4I5,F12.4)", {" IANAL NUMREC NSI ICONV ZMIN", IANAL, NUMREC, NSI, iconv, ZMIN});
    }
    if (iconv == 0 || NSI < 1 || NSI > 3) return;
    const int unit = IOUNIT.NSD4;
    int status = 0;
    if (NUMREC <= 1 && NSI <= 1) {
        const auto nrec = static_cast<std::int32_t>(std::min<std::int64_t>(flotationRecordCount(), 2147483647));
        if (level >= 2) rf::write(IOUNIT.LDEBUG, "(A,I6)", {" NREC ", nrec});
        status = rf::rewind(unit);
        if (status == 0) status = backing::writeTitleHeader(unit, {JOBCOM.TITLWD, JOBCOM.TITLE});
        if (status == 0) status = backing::writeFlotationCount(unit, nrec);
    }
    FLTITE.CLRNCE(NSI) = MODCON.WDEPTH + ZMIN;
    if (status == 0) {
        backing::FlotationRecord r;
        r.number = NUMREC;
        for (int i = 1; i <= 6; ++i) {
            r.pos(i) = STRDAT.POSN(i, NSI);
            r.hstf(i) = FRCSUM.HSTF(i);
            r.hawf(i) = FRCSUM.HAWF(i);
            r.stotf(i) = EQNTRM.TOTFCP(i, NSI);
        }
        for (int i = 1; i <= 10; ++i) r.baltot(i) = BALTOT(i);
        for (int i = 1; i <= 3; ++i) {
            r.tm(i) = wpl::TM(i);
            r.xytots(i) = wpl::XYTOTS(i);
        }
        r.carea = wpl::CAREA();
        r.areaxy(1) = wpl::AREAXY(1);
        r.areaxy(2) = wpl::AREAXY(2);
        r.clearance = FLTITE.CLRNCE(NSI);
        r.iconv = iconv;
        status = backing::writeFlotationRecord(unit, r);
    }
    if (status != 0) {
        rf::write(printUnit(), "(/,A,I4,A,I6)",
                  {" **** ERROR **** THE FLOTATION RECORD", NUMREC, " COULD NOT BE WRITTEN. STATUS", status});
        ++IOUNIT.NFATAL;
    }
}

bool RDINCP(int NUMREC, int NSI) {
    const int level = traceLevel("RDINCP");
    if (level > 0) {
        traceHeading("RDINCP");
        rf::write(IOUNIT.LDEBUG, "(A,2I5)", {" NUMREC NSI", NUMREC, NSI});
    }
    const int unit = IOUNIT.NSD4;
    int status = 0;
    std::int32_t nrec = 0;
    if (NUMREC <= 1 && NSI <= 1) {
        status = rf::rewind(unit);
        backing::TitleHeader header;
        if (status == 0) status = backing::readTitleHeader(unit, header);
        if (status == 0) {
            JOBCOM.TITLWD = header.word;
            JOBCOM.TITLE = header.title;
            status = backing::readFlotationCount(unit, nrec);
        }
    }
    backing::FlotationRecord r;
    if (status == 0) status = backing::readFlotationRecord(unit, r);
    if (status != 0 || NSI < 1 || NSI > 3) {
        SYSMSG(6, NUMREC, 0);
        return false;
    }
    for (int i = 1; i <= 6; ++i) {
        STRDAT.POSN(i, NSI) = r.pos(i);
        FRCSUM.HSTF(i) = r.hstf(i);
        FRCSUM.HAWF(i) = r.hawf(i);
        EQNTRM.TOTFCP(i, NSI) = r.stotf(i);
    }
    for (int i = 1; i <= 10; ++i) BALTOT(i) = r.baltot(i);
    for (int i = 1; i <= 3; ++i) {
        wpl::TM(i) = r.tm(i);
        wpl::XYTOTS(i) = r.xytots(i);
    }
    wpl::CAREA() = r.carea;
    wpl::AREAXY(1) = r.areaxy(1);
    wpl::AREAXY(2) = r.areaxy(2);
    FLTITE.CLRNCE(NSI) = r.clearance;
    ITCTRL.ICONV = r.iconv;
    if (level >= 2) traceVector(" POSN  ", &r.pos(1), 6);
    if (level >= 3) {
        traceVector(" HSTF  ", &r.hstf(1), 6);
        traceVector(" HAWF  ", &r.hawf(1), 6);
        traceVector(" STOTF ", &r.stotf(1), 6);
        traceVector(" FSB2  ", &r.baltot(1), 1);
        traceVector(" FSBXYZ", &r.baltot(2), 3);
        traceVector(" FSARXY", &r.baltot(5), 3);
        traceVector(" FSXXYY", &r.baltot(8), 3);
        traceVector(" TMX/YZ", &r.tm(1), 3);
        traceVector(" CAREA ", &r.carea, 1);
        traceVector(" AREAXY", &r.areaxy(1), 2);
        traceVector(" XYTOTS", &r.xytots(1), 3);
        traceVector(" CLRNCE", &r.clearance, 1);
        rf::write(IOUNIT.LDEBUG, "(A,I5)", {" ICONV ", static_cast<int>(r.iconv)});
        rf::write(IOUNIT.LDEBUG, "(A,I5)", {" NREC  ", static_cast<int>(nrec)});
    }
    if (r.number != NUMREC) SYSMSG(6, NUMREC, r.number);
    return true;
}

// ---------------------------------------------------------------- PRITER

namespace {

// One blank column and a rule of 130.
constexpr std::string_view kRule =
    " ----------------------------------------------------------------------------------------------------------------"
    "------------------";

void iterationHeadings(int lp) {
    PAGHDR();
    rf::writeLine(lp, "");
    rf::write(lp, "(26X,A,A)", {" REPORTS OF POSITION AND PROPERTIES OF STRUCTURE FOR", " EACH ITERATION"});
    rf::write(lp, "(27X,A)", {std::string_view("------------------------------------------------------------------")});
    rf::writeLine(lp, "");
    rf::write(lp, "(A,A,A)",
              {" STABILITY SYMBOLS - = STABLE,* = UNSTABLE,O = NEUTRAL", ". NOTE THAT ITERATIONS DO NOT CONVERGE IN THE REGION",
               " OF NEUTRAL STABILITY"});
    rf::writeLine(lp, "");
    rf::write(lp, "(A,A)",
              {" RESIDUAL FORCES ARE GIVEN IN 1/100S OF A PER CENT OF ", "THE WEIGHT OF THE STRUCTURE. I.E. 10000 IS WEIGHT.    "});
    rf::writeLine(lp, "");
    rf::writeLine(lp, kRule);
    rf::write(lp, "(A,A,A)",
              {" ANL CRN FLD REC ITR       POSITION OF CENTRE OF GRAVITY(FRA)",
               "           RESIDUAL FORCES/MOMENTS    STABILITY   CENTRE OF B", "UOYANCY  "});
    rf::write(lp, "(A,A,A)",
              {" NO. SEQ SEQ NO. NO.     X       Y       Z      RX     RY    ",
               " RZ       X    Y    Z   RX   RY   RZ   Z RX RY     X       Y ", "      Z  "});
    rf::writeLine(lp, kRule);
}

int residual(double r) {
    if (r > sp(0.9999)) return 9999;
    if (r < -sp(0.9999)) return -9999;
    return static_cast<int>(r * 10000.0 + 0.5);
}

}  // namespace

void PRITER(int IANAL, int ICOM, int ISEQ, int ITER, int NUMREC, int NSI) {
    const int level = traceLevel("PRITER");
    if (level > 0) {
        traceHeading("PRITER");
        rf::write(IOUNIT.LDEBUG, "(A,3I3,I4,2I3,I3)",
                  {" IANAL ICOM ISEQ ITER NUMREC NSI NPR1", IANAL, ICOM, ISEQ, ITER, NUMREC, NSI, NANMSG});
    }
    auto& list = FLTREC;
    if (option(opt::VTFF)) {
        ++list.resultsStep;
        std::array<double, 12> v{};
        for (int i = 1; i <= 3; ++i) {
            v[static_cast<std::size_t>(i - 1)] = TSTEP.XREF(i, 1);
            v[static_cast<std::size_t>(i + 2)] = TSTEP.YREF(i, 1);
            v[static_cast<std::size_t>(i + 5)] = TSTEP.ZREF(i, 1);
            v[static_cast<std::size_t>(i + 8)] = STRDAT.POSN(i, 1);
        }
        if (option(opt::FORM)) {
            const int u = IOUNIT.LVTF;
            rf::write(u, "(A,I5)", {"*TRANSFORMATIONRESULT ", list.resultsStep});
            rf::write(u, "(A,A)", {"%ELEMENT_BLOCK_ID ", "#4"});
            for (int k = 0; k < 4; ++k)
                rf::write(u, "(3F12.6)", {v[static_cast<std::size_t>(3 * k)], v[static_cast<std::size_t>(3 * k + 1)],
                                          v[static_cast<std::size_t>(3 * k + 2)]});
        } else {
            vtftransform(vtfblock::kJacket, list.resultsStep, v);
        }
    }
    const bool storeNames = NUMREC >= 1 && NUMREC <= kMaxFlotationRecords;
    const auto store = [&] {
        if (!storeNames) return;
        list.stepNames(1, NUMREC) = IANAL;
        list.stepNames(2, NUMREC) = ICOM;
        list.stepNames(3, NUMREC) = ISEQ;
    };
    if (option(opt::NPIT)) {
        if (ITER == 1) store();
        return;
    }
    const int lp = printUnit();
    if (ITCTRL.ICONV != 2 && NSI >= 1 && NSI <= 3) {
        double p[6];
        for (int i = 1; i <= 6; ++i) p[i - 1] = STRDAT.POSN(i, NSI) * (i >= 4 ? kDegreesPerRadian : 1.0);
        int ires[6];
        for (int i = 1; i <= 6; ++i) ires[i - 1] = residual(FLTHYD.RESFOR(i));
        const auto& h = FLTHYD;
        const double l = std::cbrt(h.SVOL);
        const double k = HYDSTF(3, 3) + CABTAB.HAWSTF(NSI)(3, 3);
        const auto symbol = [&](double value, double scale) {
            const char* s = " - ";
            if (value < 0.0) s = " * ";
            if (scale > 0.0 && std::fabs(value) / scale < sp(0.001)) s = " O ";
            return s;
        };
        const char* heave = symbol(k, l * l);
        const char* roll = symbol(h.GCSX, l);
        const char* pitch = symbol(h.GCSY, l);
        if (NANMSG >= 48) {
            iterationHeadings(lp);
            NANMSG = 10;
        }
        if (ITER == 1 || NANMSG == 10) {
            NANMSG += 2;
            store();
            rf::writeLine(lp, "");
            rf::write(lp, "(1X,I3,4I4,4F8.2,2F7.2,1X,6I5,1X,3A3,3F8.2)",
                      {IANAL, ICOM, ISEQ, NUMREC, ITER, p[0], p[1], p[2], p[3], p[4], p[5], ires[0], ires[1], ires[2],
                       ires[3], ires[4], ires[5], heave, roll, pitch, h.CNBUOY(1), h.CNBUOY(2), h.CNBUOY(3)});
        } else {
            NANMSG += 1;
            rf::write(lp, "(16X,I4,4F8.2,2F7.2,1X,6I5,1X,3A3,3F8.2)",
                      {ITER, p[0], p[1], p[2], p[3], p[4], p[5], ires[0], ires[1], ires[2], ires[3], ires[4], ires[5],
                       heave, roll, pitch, h.CNBUOY(1), h.CNBUOY(2), h.CNBUOY(3)});
        }
    }
    if (ITCTRL.ICONV != 0) {
        rf::writeLine(lp, "");
        rf::writeLine(lp, kRule);
        NANMSG += 2;
    }
}

// ---------------------------------------------------------------- MFLOAT

namespace {

struct DriverState {
    int IANAL = 0, ICOM = 0, ISEQ = 0, IINC = 0, NUMREC = 0;
    double ZMAX = 0.0, ZMIN = 0.0;
    int lastNX = 1, lastNY = 1;
};

// Results-file element list: tubes entered until a pass has left one or more (a
// model of a single tube would otherwise enter it again on every pass).
void recordTube(const ElementVisit& visit, void* context) {
    auto& d = *static_cast<DriverState*>(context);
    if (visit.NX != d.lastNX || visit.NY != d.lastNY) {
        if (!VTFBLK.tubes.empty()) VTFBLK.tubesClosed = true;
        d.lastNX = visit.NX;
        d.lastNY = visit.NY;
    }
    if (visit.type == model::kTUBE && !VTFBLK.tubesClosed) VTFCOL(visit.IJ2);
}

// One structure in an evaluation pass of the first pass.
void evaluateStructure(DriverState& d, int NSI) {
    d.ZMAX = d.ZMIN = STRDAT.POSN(3, NSI);
    clearWaterplaneSums();
    for (int i = 1; i <= 10; ++i) BALTOT(i) = 0.0;
    ZERSFR();
    for (int i = 1; i <= 6; ++i) {
        FRCSUM.HSTF(i) = FRCSUM.DRGF(i) = FRCSUM.AMIF(i) = FRCSUM.HAWF(i) = 0.0;
        STRDAT.ACCN(i, NSI) = 0.0;
    }
    for (int s = 1; s <= structures(); ++s) GSTIFF(s) = FMatrix<double, 6, 6>{};

    const bool vtf = option(opt::VTFF);
    d.lastNX = d.lastNY = 1;
    flotationElementLoop(NSI, d.ISEQ, d.ZMAX, d.ZMIN, vtf ? recordTube : nullptr, &d);
    if (vtf && !VTFBLK.tubes.empty()) VTFBLK.tubesClosed = true;

    // Flooded compartments of the structure in this flood sequence.
    const int members = floodGroupSize(d.ISEQ, NSI);
    for (int m = 1; m <= members; ++m) {
        const int e = floodMemberElement(floodGroupMember(d.ISEQ, NSI, m));
        if (e < 1 || e > model::kElementCapacity) continue;
        const int type = ELMTAB.ELEM(6, e);
        if (type == model::kETUB) {
            double pressure = 0.0, flooded = 0.0;
            ENTRAP(NSI, e, pressure, flooded);
        } else if (type == model::kTUBE) {
            CONFLD(NSI, e);
        }
    }

    WPPCOA();
    for (int i = 1; i <= 2; ++i) FLTITE.waterplaneMoment(i, NSI) = MODCON.RHOW * MODCON.GRAVTY * wpl::XYTOTS(i);
    CALHST(NSI);
    CCRANE(NSI, d.ICOM);
    LNSFRC(NSI, d.ISEQ);
    SUMFRC(NSI);
    SUMSTF(NSI);
    CSAHYD(NSI);
    CSACRA(NSI, d.ICOM);
    PRITER(d.IANAL, d.ICOM, d.ISEQ, ITER, d.NUMREC, NSI);
    FWDUMV(d.IANAL, d.ICOM, d.NUMREC, NSI, d.ZMIN);
    LINSTC(d.IANAL, NSI, d.IINC);
}

// Runs body(IANAL, ICOM, ISEQ, IINC) over every increment of the run in loop order;
// before each analysis first(IANAL).  Stops when body returns false.
template <typename First, typename Body>
bool forEachIncrement(First first, Body body) {
    const int analyses = std::clamp(static_cast<int>(NANAL), 0, kMaxAnalyses);
    for (int a = 1; a <= analyses; ++a) {
        first(a);
        for (int c = NADEFS(3, a); c <= NADEFS(4, a); ++c)
            for (int q = NADEFS(5, a); q <= NADEFS(6, a); ++q)
                for (int i = 1; i <= NADEFS(8, a) - NADEFS(7, a) + 1; ++i)
                    if (!body(a, c, q, i)) return false;
    }
    return true;
}

}  // namespace

void MFLOAT() {
    DriverState d;
    NANMSG = 60;
    auto& c = ITCTRL;
    int& fatal = IOUNIT.NFATAL;

    double current = 0.0;
    for (int i = 1; i <= 3; ++i) current += HYDFAC.UCURR(i) * HYDFAC.UCURR(i);
    current = std::sqrt(current);
    if (CURTAB.NCPRF == 0 && current == 0.0) {
        for (int s = 1; s <= 3; ++s) HYDFAC.FACDRG(s) = 0.0;
        for (int s = 1; s <= 3; ++s) HYDFAC.FACAMS(s) = 0.0;
    }

    if (flotationRecordCount() > kMaxFlotationRecords) {
        MSGANL(0, 12, kMaxFlotationRecords);
        return;
    }

    const int n = structures();
    // First pass: the records.
    const bool complete = forEachIncrement(
        [&](int a) {
            if (NADEFS(1, a) != 1) RESETP(a, TRSPOS);
        },
        [&](int a, int com, int seq, int inc) {
            d.IANAL = a;
            d.ICOM = com;
            d.ISEQ = seq;
            d.IINC = inc;
            ++d.NUMREC;
            ROTTRA(a, inc);
            c.ICONV = NADEFS(1, a) == 3 ? 1 : 0;
            ITER = 0;
            for (;;) {
                ++ITER;
                GLSTF = FMatrix<double, 18, 18>{};
                for (int s = 1; s <= n; ++s) evaluateStructure(d, s);
                if (c.ICONV > 0) {
                    FLTREC.ITREC(d.NUMREC) = ITER;
                    return true;
                }
                APPFBC(a);
                CHSING(a, ITER);
                SOLVED(GLSTF.span(), std::span<double>(&STRDAT.ACCN(1, 1), 18), 18, 6 * n, printUnit(), fatal);
                if (fatal > 0) return false;
                RESMOV(a, com, d.ZMIN, d.ZMAX);
                MOVEST();
                CHCONV(ITER);
                if (fatal > 0) return false;
            }
        });
    if (!complete) return;

    FLTREC.NRECS = d.NUMREC;
    VTFUPE();
    rf::rewind(IOUNIT.NSD4);

    // Second pass: the reports from the records.
    d.NUMREC = 0;
    ITER = 0;
    forEachIncrement([](int) {},
                     [&](int a, int com, int seq, int inc) {
                         ++d.NUMREC;
                         for (int s = 1; s <= n; ++s) {
                             if (!RDINCP(d.NUMREC, s)) return false;
                             const FMatrix<double, 6, 3> positions = STRDAT.POSN;
                             RESETP(positions);
                             GSTIFF(s) = FMatrix<double, 6, 6>{};
                             WPPCRC();
                             CALHST(s);
                             CCRANE(s, com);
                             SUMSTF(s);
                             CSAHYD(s);
                             CSACRA(s, com);
                             if (inc == 1) PRINFP(a, com, seq, inc, d.NUMREC, s);
                             PRSTRP(a, com, seq, inc, d.NUMREC, s);
                             PROBRP(a, com, seq, inc, d.NUMREC, s);
                             if (inc > 1) PRINFP(a, com, seq, inc, d.NUMREC, s);
                             PRNODC(a, com, seq, inc, d.NUMREC, s);
                             PRMBAL(a, com, seq, inc, d.NUMREC, s);
                             PRHKSB(a, com, seq, inc, d.NUMREC, s);
                         }
                         return true;
                     });
}

}  // namespace osk
