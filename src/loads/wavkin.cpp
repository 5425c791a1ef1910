// Wave and current kinematics of the current wave.  Each call takes one
// sine-cosine pair of the phase and at most two exponentials; the direction's
// cosine and sine and the depth factors are worked out once by CPWAVE.
#include <algorithm>
#include <cmath>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/waves.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// 2 pi as the single-precision constant of the elevation and kinematics.
constexpr double kTwoPi = sp(6.283186);

// The part of the phase of wave w that the time t gives: 2 pi times the fraction
// of a period.
inline double timePart(const CurrentWave& w, double t, double twoPi) {
    // Dropping whole periods keeps the cosine argument small at long times: t = 25 with T = 10
    // gives 2.5 cycles, of which 0.5 remains, or pi. The period must not be zero; callers test
    // that first.
    const double cycles = t / w.WPRD;
    return twoPi * (cycles - std::trunc(cycles));
}

// Phase of wave w at the horizontal point (x, y), with the time part tp.
inline double phase(const CurrentWave& w, double x, double y, double tp) {
    // The phase grows along the wave direction and falls with time, so crests travel towards
    // (cosDir, sinDir).
    return w.WNUMB * (x * w.cosDir + y * w.sinDir) + w.WVPHAS - tp;
}

// Shared by the current wave and the snapshot, which differ only in where w and tp come from.
// Period 0 marks no wave and gives a flat surface.
double elevationOf(const CurrentWave& w, double tp, std::span<const double, 3> X) {
    if (w.WPRD == 0.0) return 0.0;
    return w.WHT * std::cos(phase(w, X[0], X[1], tp));
}

// Horizontal velocity follows the cosine, in step with the elevation, and vertical velocity the
// sine. A is the time derivative of V at a fixed point, which explains the extra factor WFREQ, the
// exchange of sine and cosine and the minus sign in A[2].
void kinematicsOf(const CurrentWave& w, double tp, std::span<const double, 3> X, double& ETA, std::span<double, 3> V,
                  std::span<double, 3> A) {
    if (w.WPRD == 0.0) {
        ETA = 0.0;
        V[0] = V[1] = V[2] = 0.0;
        A[0] = A[1] = A[2] = 0.0;
        return;
    }
    const double theta = phase(w, X[0], X[1], tp);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    ETA = w.WHT * c;
    const double z = X[2];
    const double k = w.WNUMB;
    // Z is measured upwards from still water, so the factor is 1 at the surface and decays below
    // it.
    const double e = std::exp(k * z);
    double horizontal = e, vertical = e;
    if (w.NWAVTH == 2) {
        // These are cosh(k(z + d)) / sinh(k d) and sinh(k(z + d)) / sinh(k d) rewritten with
        // decaying exponentials, so a large k d cannot overflow. At the sea bed z = -d gives r = 1
        // and the vertical motion vanishes.
        const double r = std::exp(-2.0 * k * (z + MODCON.WDEPTH));
        horizontal = e * (1.0 + r) * w.overSinh;
        vertical = e * (1.0 - r) * w.overSinh;
    }
    const double aw = w.WHT * w.WFREQ;
    const double aww = aw * w.WFREQ;
    const double u = aw * horizontal * c;
    const double ah = aww * horizontal * s;
    V[0] = u * w.cosDir;
    V[1] = u * w.sinDir;
    V[2] = aw * vertical * s;
    A[0] = ah * w.cosDir;
    A[1] = ah * w.sinDir;
    A[2] = -aww * vertical * c;
}

// The time part of the current wave at the wave time (0 without a period).
double currentTimePart(double twoPi) {
    const CurrentWave& w = WAVCUR;
    // The period is tested before timePart, which divides by it.
    return w.WPRD == 0.0 ? 0.0 : timePart(w, waveTime(), twoPi);
}

// The level -9999 means not yet looked up; after the first call the answer comes from the cache,
// so a later change of the trace setting has no effect.
bool cpwaveTraced() {
    WaveTraceCache& cache = WAVTRC;
    if (cache.cpwaveLevel == -9999) {
        const TraceSetting setting = traceSetting("CPWAVE");
        cache.cpwaveLevel = setting.level;
        cache.cpwaveOnly = setting.integers(2);
    }
    return cache.cpwaveLevel > 0;
}

// Reads WAVCUR, so it has to run after the wave is made. Level 1 writes the wave number alone,
// level 2 and above the values too.
void traceWave(int iwave) {
    if (!cpwaveTraced()) return;
    const WaveTraceCache& cache = WAVTRC;
    if (cache.cpwaveOnly > 0 && cache.cpwaveOnly != iwave) return;
    const int lu = IOUNIT.LDEBUG;
    traceHeading("CPWAVE");
    rf::write(lu, "(A,I5)", {" IWAVE", iwave});
    if (cache.cpwaveLevel < 2) return;
    const CurrentWave& w = WAVCUR;
    rf::write(lu, "(A,F10.4)", {" WHT   ", w.WHT});
    rf::write(lu, "(A,F10.4)", {" WPRD  ", w.WPRD});
    rf::write(lu, "(A,F10.4)", {" WDIRN ", w.WDIRN});
    rf::write(lu, "(A,I6)", {" NWAVTH", w.NWAVTH});
    rf::write(lu, "(A,F10.4)", {" WAVEL ", w.WAVEL});
    rf::write(lu, "(A,F10.4)", {" WNUMB ", w.WNUMB});
    rf::write(lu, "(A,F10.4)", {" WFREQ ", w.WFREQ});
    rf::write(lu, "(A,F10.4)", {" WVPHAS", w.WVPHAS});
}

// Per wave of the table, the cosine and sine of its direction and exp(-2 k d),
// worked out once for the direction, wave number and depth they were made from.
struct WaveFactors {
    // The first three arrays hold the inputs the factors were made from, the others the results;
    // made tells a filled row from one never used.
    FArray<double, kMaxWaves> dir, k, depth, cosDir, sinDir, decay, overSinh, overCosh;
    FArray<std::int32_t, kMaxWaves> made;
};
OSK_BLOCK(WaveFactors, WAVFAC);

}  // namespace

double waveTime() {
    if (TSTEP.STAGE == 1 && JOBCOM.IOPT(opt::LDOP) != -1) return TSTEP.TIMNOW + TSTEP.DT(4);
    return TSTEP.TIMNOW;
}

namespace {

// Wave IWAVE of the table as the current wave is made of it.
void makeWave(int IWAVE, CurrentWave& w) {
    // A number outside the table yields a default wave with period 0, which the elevation,
    // kinematics and pressure treat as no wave.
    if (IWAVE < 1 || IWAVE > kMaxWaves) {
        w = CurrentWave{};
        return;
    }
    const WaveTable& t = WAVTAB;
    w.WHT = t.WVAMP(IWAVE);
    w.WPRD = t.WVPRD(IWAVE);
    w.WDIRN = t.WVDIR(IWAVE);
    w.WAVEL = t.WVLEN(IWAVE);
    w.WNUMB = t.WVNUM(IWAVE);
    w.WFREQ = t.WVFRQ(IWAVE);
    w.WVPHAS = t.WVPHS(IWAVE);
    const double d = MODCON.WDEPTH;
    // Finite depth applies when the depth is less than half the wave length: at depth 50 a length
    // of 120 gives 2, while exactly 100 still counts as deep water.
    w.NWAVTH = w.WAVEL > 2.0 * d ? 2 : 1;
    WaveFactors& f = WAVFAC;
    const auto n = static_cast<std::size_t>(IWAVE);
    // Exact comparison is right here because the stored inputs are plain copies. Amplitude, period
    // and phase do not enter the factors and are not compared.
    if (f.made(n) == 0 || f.dir(n) != w.WDIRN || f.k(n) != w.WNUMB || f.depth(n) != d) {
        f.made(n) = 1;
        f.dir(n) = w.WDIRN;
        f.k(n) = w.WNUMB;
        f.depth(n) = d;
        f.cosDir(n) = std::cos(w.WDIRN);
        f.sinDir(n) = std::sin(w.WDIRN);
        f.decay(n) = std::exp(-2.0 * w.WNUMB * d);
        f.overSinh(n) = 1.0 / (1.0 - f.decay(n));
        f.overCosh(n) = 1.0 / (1.0 + f.decay(n));
    }
    w.cosDir = f.cosDir(n);
    w.sinDir = f.sinDir(n);
    w.depthDecay = f.decay(n);
    w.overSinh = f.overSinh(n);
    w.overCosh = f.overCosh(n);
}

}  // namespace

// Overwrites the shared WAVCUR, which WAVELV, WAVKIN and WAVPRS read, so call it before them for
// each wave.
void CPWAVE(int IWAVE) {
    makeWave(IWAVE, WAVCUR);
    traceWave(IWAVE);
}

void WAVELV(std::span<const double, 3> X, double& ETA) {
    ETA = elevationOf(WAVCUR, currentTimePart(kTwoPi), X);
}

void WAVKIN(std::span<const double, 3> X, double& ETA, std::span<double, 3> V, std::span<double, 3> A) {
    kinematicsOf(WAVCUR, currentTimePart(kTwoPi), X, ETA, V, A);
}

// While tracing, the stored waves are left alone because the members then work on WAVCUR.
// Otherwise a changed table or depth remakes the waves and the time parts, and a changed time only
// the time parts.
const WaveSnapshot& currentWaves() {
    WaveSnapshot& s = WAVSNP;
    s.traced = cpwaveTraced();
    if (s.traced) return s;
    const WaveTable& t = WAVTAB;
    const int n = std::clamp<int>(t.NWAVE, 0, kMaxWaves);
    // The initial count of -1 never equals n, which is at least 0, so the first call makes the
    // waves.
    bool same = s.count == n && s.depth == MODCON.WDEPTH;
    for (int i = 1; same && i <= n; ++i) {
        const CurrentWave& w = s.waves(static_cast<std::size_t>(i));
        const auto k = static_cast<std::size_t>(i);
        same = w.WHT == t.WVAMP(k) && w.WPRD == t.WVPRD(k) && w.WDIRN == t.WVDIR(k) && w.WAVEL == t.WVLEN(k) &&
               w.WNUMB == t.WVNUM(k) && w.WFREQ == t.WVFRQ(k) && w.WVPHAS == t.WVPHS(k);
    }
    const double time = waveTime();
    if (same && s.time == time) return s;
    if (!same) {
        for (int i = 1; i <= n; ++i) makeWave(i, s.waves(static_cast<std::size_t>(i)));
        s.count = n;
        s.depth = MODCON.WDEPTH;
    }
    for (int i = 1; i <= n; ++i) {
        const CurrentWave& w = s.waves(static_cast<std::size_t>(i));
        s.timePart(static_cast<std::size_t>(i)) = w.WPRD == 0.0 ? 0.0 : timePart(w, time, kTwoPi);
    }
    s.time = time;
    return s;
}

// Without tracing there is nothing to do, since elevation and kinematics pick wave i from the
// snapshot themselves.
void WaveSnapshot::use(int i) const {
    if (traced) CPWAVE(i);
}

double WaveSnapshot::elevation(int i, std::span<const double, 3> X) const {
    // The index i is not used while tracing: the result belongs to the wave last made current, so
    // use(i) must come first.
    if (traced) return elevationOf(WAVCUR, currentTimePart(kTwoPi), X);
    const auto k = static_cast<std::size_t>(i);
    return elevationOf(waves(k), timePart(k), X);
}

void WaveSnapshot::kinematics(int i, std::span<const double, 3> X, double& ETA, std::span<double, 3> V,
                              std::span<double, 3> A) const {
    if (traced) return kinematicsOf(WAVCUR, currentTimePart(kTwoPi), X, ETA, V, A);
    const auto k = static_cast<std::size_t>(i);
    kinematicsOf(waves(k), timePart(k), X, ETA, V, A);
}

double WaveSnapshot::elevationSum(std::span<const double, 3> X) const {
    double eta = 0.0;
    // Each wave goes through CPWAVE to keep its trace entry, and WAVCUR is left holding the last
    // wave of the table.
    if (traced) {
        for (int i = 1; i <= WAVTAB.NWAVE; ++i) {
            CPWAVE(i);
            double e = 0.0;
            WAVELV(X, e);
            eta += e;
        }
        return eta;
    }
    for (int i = 1; i <= count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        eta += elevationOf(waves(k), timePart(k), X);
    }
    return eta;
}

// The static part is positive below still water: z = -10 gives 10 rho g. It leaves out the wave
// elevation, whose effect is in PDYN alone.
void WAVPRS(std::span<const double, 3> X, double& PSTAT, double& PDYN) {
    const CurrentWave& w = WAVCUR;
    const double z = X[2];
    const double rhog = MODCON.RHOW * MODCON.GRAVTY;
    PSTAT = -rhog * z;
    if (w.WPRD == 0.0) {
        PDYN = 0.0;
        return;
    }
    // Takes 2 pi from MODCON.PI instead of kTwoPi, so its time part is worked out here and not
    // through currentTimePart.
    const double theta = phase(w, X[0], X[1], timePart(w, waveTime(), 2.0 * MODCON.PI));
    const double k = w.WNUMB;
    double decay = std::exp(k * z);
    // Pressure follows cosh(k(z + d)) / cosh(k d), hence overCosh where the velocities use
    // overSinh. At z = 0 the factor is exactly 1 in theory, as in deep water.
    if (w.NWAVTH == 2) decay *= (1.0 + std::exp(-2.0 * k * (z + MODCON.WDEPTH))) * w.overCosh;
    PDYN = rhog * w.WHT * std::cos(theta) * decay;
}

// Interpolates speed and direction linearly between profile levels, which must be stored in
// ascending Z. At or below the first level its values hold unchanged, and the vertical component
// stays zero.
void CURPRF(double Z, std::span<double, 3> V) {
    const CurrentProfile& p = CURTAB;
    const int n = std::min<int>(p.NCPRF, 25);
    V[0] = V[1] = V[2] = 0.0;
    if (n <= 0) return;
    double speed = p.CPRFV(1), direction = p.CPRFD(1);
    if (!(Z <= p.CPRFZ(1) || n <= 1)) {
        // The last segment is the default, so the search covers only the earlier ones; a level
        // above the top point extends that last segment.
        int i = n - 1;
        for (int j = 1; j <= n - 2; ++j) {
            if (Z <= p.CPRFZ(j + 1)) {
                i = j;
                break;
            }
        }
        // With speeds 0.5 at Z = -50 and 1.0 at Z = 0, Z = -10 gives f = 0.8 and a speed of 0.9.
        // The two levels of a segment must differ.
        const double f = (Z - p.CPRFZ(i)) / (p.CPRFZ(i + 1) - p.CPRFZ(i));
        speed = p.CPRFV(i) + f * (p.CPRFV(i + 1) - p.CPRFV(i));
        direction = p.CPRFD(i) + f * (p.CPRFD(i + 1) - p.CPRFD(i));
    }
    V[0] = speed * std::cos(direction);
    V[1] = speed * std::sin(direction);
}

}  // namespace osk
