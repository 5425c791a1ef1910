// Waves: the dispersion relation, the kinematics of one component against linear
// wave theory written here with the hyperbolic functions, the wave time, the
// current profile, and the wave deck with its checks and report.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "loads/waves.h"
#include "loads_fixture.h"
#include "model/launchblocks.h"

namespace osk::loadtest {
namespace {

// Single-precision literals widened to double, to agree with the constants behind the tested
// results. A full double factor would differ by about 1e-8 in a radian value such as -90 / kDeg,
// far beyond the 1e-12 tolerances used for directions and phases below.
const double kPi = static_cast<double>(3.141592f);
const double kDeg = static_cast<double>(57.29578f);

// One wave in the table, made current.
void oneWave(double period, double height, double phaseDeg, double dirDeg, double depth) {
    // The depth goes in first because CALCWN is given only the frequency and takes the depth from
    // MODCON. CPWAVE comes last, once the table row is complete. The amplitude is half the height,
    // so a height of 2 gives an amplitude of 1.
    MODCON.WDEPTH = depth;
    WAVTAB.NWAVE = 1;
    WAVTAB.WVPRD(1) = period;
    WAVTAB.WVFRQ(1) = 2.0 * kPi / period;
    WAVTAB.WVAMP(1) = 0.5 * height;
    WAVTAB.WVHGT(1) = height;
    WAVTAB.WVPHS(1) = phaseDeg / kDeg;
    WAVTAB.WVDIR(1) = dirDeg / kDeg;
    CALCWN(WAVTAB.WVFRQ(1), WAVTAB.WVNUM(1));
    WAVTAB.WVLEN(1) = 2.0 * kPi / WAVTAB.WVNUM(1);
    CPWAVE(1);
}

// One point's results, filled either by the tested routines in at() or by the theory in airy(), so
// the two can be compared field by field.
struct Kin {
    double eta;
    std::array<double, 3> v, a;
    double pstat, pdyn;
};

// Evaluates whichever wave CPWAVE last made current. Stage 0 makes the wave time equal to t
// itself; in stage 1 the step length could be added to it. The time and stage stay set afterwards,
// which lets a test call WAVELV directly for the same instant.
Kin at(double x, double y, double z, double t) {
    TSTEP.TIMNOW = t;
    TSTEP.STAGE = 0;
    Kin k{};
    const std::array<double, 3> p{x, y, z};
    WAVKIN(p, k.eta, k.v, k.a);
    WAVPRS(p, k.pstat, k.pdyn);
    return k;
}

// Linear wave theory with the hyperbolic functions of the library.
// The wave number is the table's (the dispersion relation is tested on its own).
Kin airy(double H, double T, double phase, double dir, double d, double x, double y, double z, double t) {
    const double w = 2.0 * kPi / T;
    const double k = WAVTAB.WVNUM(1);
    // The theory has to change to the deep-water form where the tested code does, at a length of
    // twice the depth. The forms still differ there: for a period of 7.5 and a depth of 60,
    // cosh/sinh exceeds the exponential by about 4e-4 at the surface, or 2.5e-4 in velocity for
    // height 1.6, well over the 2e-5 allowed.
    const bool deep = 2.0 * kPi / k <= 2.0 * d;
    const double th = k * (x * std::cos(dir) + y * std::sin(dir)) + phase - w * t;
    const double a = H / 2;
    const double C = deep ? std::exp(k * z) : std::cosh(k * (z + d)) / std::sinh(k * d);
    const double S = deep ? std::exp(k * z) : std::sinh(k * (z + d)) / std::sinh(k * d);
    const double P = deep ? std::exp(k * z) : std::cosh(k * (z + d)) / std::cosh(k * d);
    Kin r{};
    r.eta = a * std::cos(th);
    // The accelerations are the time derivatives at a fixed point, without convective terms. The
    // phase falls with time, so differentiating cos(th) gives +w sin(th), and sin(th) gives -w
    // cos(th).
    const double u = a * w * C * std::cos(th), ah = a * w * w * C * std::sin(th);
    r.v = {u * std::cos(dir), u * std::sin(dir), a * w * S * std::sin(th)};
    r.a = {ah * std::cos(dir), ah * std::sin(dir), -a * w * w * S * std::cos(th)};
    r.pdyn = sp(1025.64) * sp(9.81) * a * std::cos(th) * P;
    // Static pressure is measured from the mean level, not from the wave surface, and has no
    // cut-off: it is positive below z = 0 and negative above it, as at the point with z = 0.8.
    r.pstat = -sp(1025.64) * sp(9.81) * z;
    return r;
}

class Waves : public LoadsFixture {};

TEST_F(Waves, DispersionRelation) {
    // The cases run from shallow to deep water. At depth 1000 the length is simply g T^2 / (2 pi)
    // = 9.81 * 100 / 6.2832 = 156.13, while at depth 5 the same period gives less than half of
    // that.
    struct Case {
        double T, d, length;
    } cases[] = {{10, 50, 151.30}, {20, 10, 194.77}, {10, 5, 67.68}, {10, 1000, 156.13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.T * 1000 + c.d);
        MODCON.WDEPTH = c.d;
        const double w = 2.0 * kPi / c.T;
        double k = 0.0;
        CALCWN(w, k);
        EXPECT_NEAR(2.0 * kPi / k, c.length, 0.005);
        // The relation itself, to the tolerance on k d.
        EXPECT_NEAR(w * w, MODCON.GRAVTY * k * std::tanh(k * c.d), 2e-4 * w * w);
    }
    // The solver behind the wave number is also called directly so that its pass count can be
    // pinned. A different starting value, tolerance or iteration may still give the right k but
    // not nine passes.
    double k = 0.0;
    int passes = 0;
    ASSERT_TRUE(dispersionWaveNumber(2.0 * kPi / 10.0, 50.0, sp(9.81), k, passes));
    EXPECT_NEAR(k, 0.041529, 0.0000005);
    EXPECT_EQ(passes, 9);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

TEST_F(Waves, AcceptancePointsOfOneComponent) {
    // With amplitude 1 the surface values can be read off: velocity w = 0.6283, vertical
    // acceleration -w^2 = -0.3948, pressure 1025.64 * 9.81 = 10061.5. At z = -10 they all shrink
    // by exp(-0.0402 * 10) = 0.669, giving 0.4202 for the velocity.
    oneWave(10, 2, 0, 0, 1000);
    EXPECT_EQ(WAVCUR.NWAVTH, 1);
    Kin k = at(0, 0, 0, 0);
    EXPECT_NEAR(k.eta, 1.0, 1e-9);
    EXPECT_NEAR(k.v[0], 0.6283, 5e-5);
    EXPECT_NEAR(k.v[2], 0.0, 1e-12);
    EXPECT_NEAR(k.a[0], 0.0, 1e-6);
    EXPECT_NEAR(k.a[2], -0.3948, 5e-5);
    EXPECT_NEAR(k.pdyn, 10061.5, 0.05);
    k = at(0, 0, -10, 0);
    EXPECT_NEAR(k.v[0], 0.4202, 5e-5);
    EXPECT_NEAR(k.a[2], -0.2640, 5e-5);
    EXPECT_NEAR(k.pdyn, 6728.1, 0.05);

    // A length of 151.30 is more than twice the depth, so the finite-depth form applies. At the
    // bed the vertical motion vanishes, but the horizontal velocity w / sinh(k d) = 0.1601 and the
    // pressure 10061.5 / cosh(k d) = 2483.9 remain.
    oneWave(10, 2, 0, 0, 50);
    EXPECT_EQ(WAVCUR.NWAVTH, 2);
    EXPECT_NEAR(at(0, 0, 0, 0).v[0], 0.6484, 5e-5);
    k = at(0, 0, -25, 0);
    EXPECT_NEAR(k.v[0], 0.2544, 5e-5);
    EXPECT_NEAR(k.a[2], -0.1242, 5e-5);
    EXPECT_NEAR(k.pdyn, 3947.3, 0.05);
    k = at(0, 0, -50, 0);
    EXPECT_NEAR(k.v[0], 0.1601, 5e-5);
    EXPECT_NEAR(k.v[2], 0.0, 1e-12);
    EXPECT_NEAR(k.a[2], 0.0, 1e-12);
    EXPECT_NEAR(k.pdyn, 2483.9, 0.05);

    oneWave(10, 2, 45, 30, 50);
    // The two times lie two full periods apart and must give the same figures. At t = 3 the phase
    // is 0.041529 * (10 cos 30 + 5 sin 30) + 0.7854 - 1.8850 = -0.636, whose cosine is the
    // elevation 0.8044.
    for (double t : {3.0, 23.0}) {
        SCOPED_TRACE(t);
        k = at(10, 5, -10, t);
        EXPECT_NEAR(k.eta, 0.8044, 5e-5);
        EXPECT_NEAR(k.v[0], 0.3042, 5e-5);
        EXPECT_NEAR(k.v[1], 0.1756, 5e-5);
        EXPECT_NEAR(k.v[2], -0.2413, 5e-5);
        EXPECT_NEAR(k.a[0], -0.1411, 5e-5);
        EXPECT_NEAR(k.a[1], -0.0815, 5e-5);
        EXPECT_NEAR(k.a[2], -0.2053, 5e-5);
        EXPECT_NEAR(k.pdyn, 5450.2, 0.05);
        EXPECT_NEAR(k.pstat, 100615.3, 0.05);
        double eta = 0.0;
        const std::array<double, 3> p{10, 5, -10};
        // WAVELV returns the elevation alone; it must agree with the one WAVKIN gives along with
        // the velocities.
        WAVELV(p, eta);
        EXPECT_NEAR(eta, k.eta, 1e-12);
    }
}

// Against the theory written with cosh and sinh, over depths, directions and points.
TEST_F(Waves, AgreesWithLinearTheory) {
    // In deep water this period has a length of about 87.8, so depths 8 and 30 exercise the
    // finite-depth form and 60 and 500 the exponential one.
    const double depths[] = {8.0, 30.0, 60.0, 500.0};
    const double points[][4] = {{0, 0, -1, 0.3}, {13, -7, -5, 4.1}, {-40, 22, -7.9, 11.7}, {5, 5, 0.8, 2.2}};
    for (double d : depths) {
        for (double dir : {-150.0, 0.0, 75.0}) {
            oneWave(7.5, 1.6, 20, dir, d);
            for (const auto& p : points) {
                // Linear theory has no meaning under the sea bed. The deepest point, at -7.9, lies
                // just 0.1 above the bed at the smallest depth.
                if (p[2] < -d) continue;
                const Kin got = at(p[0], p[1], p[2], p[3]);
                const Kin want = airy(1.6, 7.5, 20 / kDeg, dir / kDeg, d, p[0], p[1], p[2], p[3]);
                SCOPED_TRACE(std::to_string(d) + " " + std::to_string(dir) + " " + std::to_string(p[0]));
                EXPECT_NEAR(got.eta, want.eta, 1e-5);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_NEAR(got.v[i], want.v[i], 2e-5);
                    EXPECT_NEAR(got.a[i], want.a[i], 2e-5);
                }
                EXPECT_NEAR(got.pdyn, want.pdyn, 0.2);
                EXPECT_NEAR(got.pstat, want.pstat, 1e-6);
            }
        }
    }
}

// Potential flow: the velocity field has no divergence, the accelerations are the
// time derivatives of the velocities, and the free-surface and bottom conditions hold.
TEST_F(Waves, FieldIsAnIncompressibleLinearWave) {
    // One depth for each form of the depth functions. Central differences with h = 1e-3, used for
    // both space and time, leave a truncation error far below the tolerances for a wave this long.
    for (double d : {20.0, 1000.0}) {
        oneWave(9, 2, 0, 35, d);
        const double h = 1e-3, x = 3, y = -4, z = -6, t = 1.3;
        const Kin c = at(x, y, z, t);
        const double div = (at(x + h, y, z, t).v[0] - at(x - h, y, z, t).v[0]) / (2 * h) +
                           (at(x, y + h, z, t).v[1] - at(x, y - h, z, t).v[1]) / (2 * h) +
                           (at(x, y, z + h, t).v[2] - at(x, y, z - h, t).v[2]) / (2 * h);
        EXPECT_NEAR(div, 0.0, 1e-7);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR((at(x, y, z, t + h).v[i] - at(x, y, z, t - h).v[i]) / (2 * h), c.a[i], 1e-6);
        // Kinematic surface condition: d eta / dt = w at the mean level.
        EXPECT_NEAR((at(x, y, 0, t + h).eta - at(x, y, 0, t - h).eta) / (2 * h), at(x, y, 0, t).v[2], 1e-6);
    }
    // The bed condition is checked in finite depth only, since the exponential form decays towards
    // zero but never reaches it.
    oneWave(9, 2, 0, 0, 20);
    EXPECT_NEAR(at(1, 2, -20, 0.7).v[2], 0.0, 1e-12);  // no flow through the sea bed
}

TEST_F(Waves, PeriodZeroGivesNoWaveButTheStaticPressure) {
    oneWave(10, 2, 0, 0, 50);
    // Only the period is cleared. Frequency, amplitude and wave number keep their values, so the
    // zeros below show that the period alone switches a wave off. CPWAVE has to run again for the
    // change to reach the current wave.
    WAVTAB.WVPRD(1) = 0.0;
    CPWAVE(1);
    const Kin k = at(3, 4, -10, 2);
    EXPECT_EQ(k.eta, 0.0);
    EXPECT_EQ(k.v, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(k.a, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(k.pdyn, 0.0);
    EXPECT_NEAR(k.pstat, sp(1025.64) * sp(9.81) * 10, 1e-9);
}

// The wave time: end of the step in the predicted stage, start of the step in the
// load-generation evaluation.
TEST_F(Waves, WaveTimeOfTheStages) {
    oneWave(10, 2, 0, 0, 1000);
    // The expected elevations tell the two wave times apart: cos(2 pi * 3.0 / 10) = -0.3090 at the
    // start of the step and cos(2 pi * 3.5 / 10) = -0.5878 at its end. A negative LDOP keeps stage
    // 1 at the start.
    TSTEP.TIMNOW = 3.0;
    TSTEP.DT(4) = 0.5;
    struct Case {
        int stage, ldop;
        double eta;
    } cases[] = {{1, 0, -0.5878}, {1, 1, -0.5878}, {1, -1, -0.3090}, {0, 0, -0.3090}, {0, -1, -0.3090}};
    for (const Case& c : cases) {
        TSTEP.STAGE = c.stage;
        JOBCOM.IOPT(opt::LDOP) = c.ldop;
        double eta = 0.0;
        const std::array<double, 3> origin{0, 0, 0};
        WAVELV(origin, eta);
        EXPECT_NEAR(eta, c.eta, 5e-5) << c.stage << " " << c.ldop;
    }
}

// The waves made once per wave time give, to the bit, what making each wave current
// and evaluating it gives, and follow every change of the time, the table and the
// depth.
TEST_F(Waves, SnapshotFollowsTheTimeTheTableAndTheDepth) {
    MODCON.WDEPTH = 60.0;
    WAVTAB.NWAVE = 3;
    for (int i = 1; i <= 3; ++i) {
        WAVTAB.WVPRD(i) = 6.0 + 2.5 * i;
        WAVTAB.WVFRQ(i) = 2.0 * kPi / WAVTAB.WVPRD(i);
        WAVTAB.WVAMP(i) = 1.2 / i;
        WAVTAB.WVPHS(i) = 0.9 * i;
        WAVTAB.WVDIR(i) = 0.4 * i - 0.6;
        CALCWN(WAVTAB.WVFRQ(i), WAVTAB.WVNUM(i));
        WAVTAB.WVLEN(i) = 2.0 * kPi / WAVTAB.WVNUM(i);
    }
    TSTEP.DT(4) = 0.25;
    const std::array<std::array<double, 3>, 2> points{{{3.0, -7.5, -4.0}, {-41.0, 12.0, -30.0}}};
    const auto compare = [&](const char* what) {
        SCOPED_TRACE(what);
        // The snapshot is fetched anew on each comparison, after the change under test. The
        // reference is then held while CPWAVE replaces the current wave in the loop, so the
        // snapshot must not depend on which wave is current.
        const WaveSnapshot& sea = currentWaves();
        for (const auto& p : points) {
            double sum = 0.0;
            for (int i = 1; i <= WAVTAB.NWAVE; ++i) {
                CPWAVE(i);
                double e = 0.0, eta = 0.0;
                std::array<double, 3> v{}, a{}, sv{}, sa{};
                WAVELV(p, e);
                sum += e;
                WAVKIN(p, eta, v, a);
                double seta = 0.0;
                sea.kinematics(i, p, seta, sv, sa);
                EXPECT_EQ(sea.elevation(i, p), e) << i;
                EXPECT_EQ(seta, eta) << i;
                EXPECT_EQ(sv, v) << i;
                EXPECT_EQ(sa, a) << i;
            }
            // Exact equality needs the same order of addition as here, from wave 1 upwards,
            // because floating-point sums depend on their order.
            EXPECT_EQ(sea.elevationSum(p), sum);
        }
    };
    TSTEP.TIMNOW = 12.3;
    TSTEP.STAGE = 0;
    compare("start");
    // The wave time moves from 12.3 to 12.55 through the stage alone, with TIMNOW unchanged. The
    // next comparison stays in stage 1 and moves it on to 12.8.
    TSTEP.STAGE = 1;
    compare("predicted end of the step");
    TSTEP.TIMNOW = 12.55;
    compare("next step");
    WAVTAB.WVAMP(2) = 0.35;
    compare("amplitude");
    WAVTAB.WVDIR(3) = -1.1;
    compare("direction");
    WAVTAB.WVPHS(1) = 2.0;
    compare("phase");
    WAVTAB.WVPRD(1) = 9.0;
    WAVTAB.WVFRQ(1) = 2.0 * kPi / 9.0;
    CALCWN(WAVTAB.WVFRQ(1), WAVTAB.WVNUM(1));
    WAVTAB.WVLEN(1) = 2.0 * kPi / WAVTAB.WVNUM(1);
    compare("period");
    // The wave numbers are deliberately left as computed for depth 60, so the depth is the only
    // thing that changes. A snapshot that watched just the wave table would go stale here.
    MODCON.WDEPTH = 20.0;
    compare("depth");
    // A wave without a period sits between two live ones, and the waves after it must still be
    // evaluated. When NWAVE then drops to 1, rows 2 and 3 stay filled but must no longer enter the
    // sum.
    WAVTAB.WVPRD(2) = 0.0;
    compare("no period");
    WAVTAB.NWAVE = 1;
    compare("fewer waves");
}

TEST_F(Waves, CurrentProfile) {
    CURTAB.NCPRF = 2;
    CURTAB.CPRFZ(1) = -50;
    CURTAB.CPRFV(1) = 0.5;
    CURTAB.CPRFZ(2) = 0;
    CURTAB.CPRFV(2) = 1.0;
    CURTAB.CPRFD(1) = CURTAB.CPRFD(2) = 30.0 / kDeg;
    struct Case {
        // Below the lowest level the speed is held, 0.5 at -80, but above the top one it is
        // extrapolated: 1.0 + 5 * (0.5 / 50) = 1.05 at z = 5. The nines in v show that all three
        // components are overwritten, not added to.
        double z, speed;
    } cases[] = {{-25, 0.75}, {-80, 0.5}, {5, 1.05}, {-50, 0.5}, {0, 1.0}};
    for (const Case& c : cases) {
        std::array<double, 3> v{9, 9, 9};
        CURPRF(c.z, v);
        EXPECT_NEAR(std::hypot(v[0], v[1]), c.speed, 1e-12) << c.z;
        EXPECT_NEAR(std::atan2(v[1], v[0]), 30.0 / kDeg, 1e-12);
        EXPECT_EQ(v[2], 0.0);
    }
    // Three levels: the interval is found, directions interpolate as numbers.
    CURTAB.NCPRF = 3;
    CURTAB.CPRFZ(3) = 10;
    CURTAB.CPRFV(3) = 2.0;
    CURTAB.CPRFD(3) = 90.0 / kDeg;
    std::array<double, 3> v{};
    // Halfway between the upper levels, speed and angle are averaged separately, to 1.5 and 60
    // degrees. Averaging the velocity vectors instead would give about 1.32 at 71 degrees.
    CURPRF(5, v);
    EXPECT_NEAR(std::hypot(v[0], v[1]), 1.5, 1e-12);
    EXPECT_NEAR(std::atan2(v[1], v[0]), 60.0 / kDeg, 1e-12);
}

// ---------------------------------------------------------------- deck 15

class Deck15 : public LoadsFixture {
protected:
    // The base set-up runs first so that these values stand. Every IOPR entry starts at 1, which
    // makes any option the deck reader switches off visible as a 0.
    void SetUp() override {
        LoadsFixture::SetUp();
        STRDAT.NSTRUC = 1;
        MODCON.WDEPTH = 50.0;
        IOPR.fill(1);
    }
    // The ten blanks take the place of the structure number and its padding in perStructure, so
    // the values of both kinds of card begin in the same column.
    static std::string wdef(const std::string& period, const std::string& height, const std::string& phase = "",
                            const std::string& dir = "") {
        return card("WDEF", std::string(10, ' ') + fields10({period, height, phase, dir}));
    }
    static std::string perStructure(const std::string& key, int s, std::initializer_list<std::string> values) {
        return card(key, right(std::to_string(s), 5) + "     " + fields10(values));
    }
};

TEST_F(Deck15, OneWaveWithTheShortfallWarnings) {
    cards(deckSection(15, "WAVE", {wdef("10.0", "2.0", "0.0", "0.0")}));
    RC15();
    ASSERT_EQ(WAVTAB.NWAVE, 1);
    EXPECT_NEAR(WAVTAB.WVNUM(1), 0.041529, 5e-7);
    EXPECT_NEAR(WAVTAB.WVLEN(1), 151.30, 0.005);
    EXPECT_EQ(WAVTAB.WVAMP(1), 1.0);
    // One warning for each kind of linear-parameter card that structure 1 lacks. They do not count
    // as errors, and WaveChecks subtracts the same 4 to isolate its own warnings.
    EXPECT_EQ(NWARN, 4);
    EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
    EXPECT_EQ(count("CARDS INPUT FOR STRUCTURE 1"), 4);
    EXPECT_EQ(IOPR(17, 1), 1);  // waves: the wave series stay
    PRWAVE();
    EXPECT_TRUE(listed(std::string(27, ' ') + "    1     10.00      2.00      0.00      0.00    151.30"));
    // The significant height is four times the root of the summed a^2 / 2: for amplitude 1, 4 *
    // sqrt(0.5) = 2.83.
    EXPECT_TRUE(listed(std::string(37, ' ') + " SIGNIFICANT WAVE HEIGHT =    2.83"));
    EXPECT_EQ(count("L I N E A R   W A V E   P A R A M E T E R S   F O R   S T R U C T U R E   1"), 1);
}

TEST_F(Deck15, WaveChecks) {
    // Equal periods fail the ascending check, and a period of exactly 30 passes the range check. A
    // wave refused by either still counts in NWAVE, whereas the breaking-wave check only warns.
    struct Case {
        std::vector<std::string> cards;
        int nwave, fatal, warnings;
        const char* text;
    } cases[] = {
        {{wdef("8", "1"), wdef("8", "1")}, 2, 1, 0, " **** ERROR **** WAVE PERIODS MUST BE INPUT IN ASCENDING ORDER"},
        {{wdef("0.5", "1")}, 1, 1, 0, " **** ERROR **** WAVE PERIOD RANGE IS 1-30 SECONDS"},
        {{wdef("30.0", "1")}, 1, 0, 0, nullptr},
        {{wdef("3", "10")}, 1, 0, 1, " **** WARNING **** WAVE ABOVE IS A BREAKING WAVE"},
        {{perStructure("ADDM", 2, {"1"})}, 0, 1, 0, " **** ERROR **** STRUCTURE 2 DOES NOT EXIST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards.front());
        // SetUp runs once per test, not once per case, so the state is cleared here and the deck's
        // starting values are set again.
        fresh();
        STRDAT.NSTRUC = 1;
        IOPR.fill(1);
        MODCON.WDEPTH = 1000.0;
        cards(deckSection(15, "WAVE", c.cards));
        RC15();
        EXPECT_EQ(WAVTAB.NWAVE, c.nwave);
        EXPECT_EQ(IOUNIT.NFATAL, c.fatal);
        EXPECT_EQ(NWARN - 4, c.warnings);
        if (c.text) {
            EXPECT_EQ(count(c.text), 1);
        }
    }
}

TEST_F(Deck15, HundredAndFirstWaveIsRefused) {
    std::vector<std::string> list;
    // Periods climb from 1.0 to 21.0 in steps of 0.2, inside the allowed range and in order, so
    // the only possible fatal error is the count.
    for (int i = 0; i < 101; ++i) list.push_back(wdef(std::to_string(1.0 + 0.2 * i), "0.1"));
    cards(deckSection(15, "WAVE", list));
    RC15();
    EXPECT_EQ(WAVTAB.NWAVE, 100);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(count(" **** ERROR **** TOO MANY WAVES - REST IGNORED"), 1);
}

TEST_F(Deck15, DirectionsAreBroughtIntoHalfCircle) {
    cards(deckSection(15, "WAVE", {wdef("5", "1", "400", "270"), wdef("6", "1", "", "-200")}));
    RC15();
    EXPECT_NEAR(WAVTAB.WVDIR(1), -90.0 / kDeg, 1e-12);
    EXPECT_NEAR(WAVTAB.WVDIR(2), 160.0 / kDeg, 1e-12);
    EXPECT_NEAR(WAVTAB.WVPHS(1), 400.0 / kDeg, 1e-12);  // phases stay as given
}

// A card refused by a check keeps its wave number and shows nothing of an
// earlier reading's wave in that place.
TEST_F(Deck15, EveryReadingStartsFromAnEmptyTable) {
    cards(deckSection(15, "WAVE", {wdef("5", "1"), wdef("6", "1")}));
    RC15();
    ASSERT_EQ(WAVTAB.WVPRD(2), 6.0);
    cards(deckSection(15, "WAVE", {wdef("5", "1"), wdef("4", "1")}));
    RC15();
    EXPECT_EQ(WAVTAB.NWAVE, 2);
    EXPECT_EQ(WAVTAB.WVPRD(2), 0.0);
    EXPECT_EQ(WAVTAB.WVLEN(2), 0.0);
    // The refused card left a zero period in row 2, so making that wave current gives a flat
    // surface. Starting eta at 1 proves that the zero is written.
    CPWAVE(2);
    double eta = 1.0;
    const std::array<double, 3> origin{0, 0, 0};
    WAVELV(origin, eta);
    EXPECT_EQ(eta, 0.0);
}

TEST_F(Deck15, LinearParametersOfAStructure) {
    STRDAT.NSTRUC = 2;
    std::vector<std::string> list;
    for (int k = 1; k <= 7; ++k) {
        const std::string v = std::to_string(k);
        // Each value spells its own place, card number then component: the fifth value on card 3
        // is 35. A swapped row and column would show at once. The seventh card is one too many and
        // causes the single fatal error.
        list.push_back(perStructure("ADDM", 2, {v + "1", v + "2", v + "3", v + "4", v + "5", v + "6"}));
    }
    list.push_back(perStructure("LSTF", 2, {"1", "2", "3", "4", "5", "6"}));
    list.push_back(perStructure("BFEQ", 2, {"7.5"}));
    // Values come in pairs of amplitude and phase, components 1 to 3 on DIFF and 4 to 6 on DIFM.
    // One card of each fills the first direction, and the phase 270 is stored as -90 degrees.
    list.push_back(perStructure("DIFF", 1, {"1.5", "10", "2.5", "270", "3.5", "-30"}));
    list.push_back(perStructure("DIFM", 1, {"4.5", "40", "5.5", "50", "6.5", "60"}));
    cards(deckSection(15, "WAVE", list));
    RC15();
    const LinearWaveParams& l = LINWAV;
    EXPECT_EQ(l.ADMLIN(2)(3, 5), 35.0);  // card k is row k
    EXPECT_EQ(l.ADMLIN(2)(6, 1), 61.0);
    EXPECT_EQ(l.STFLIN(2)(4, 1), 4.0);   // LSTF card k is column k
    EXPECT_EQ(l.BFEQ(2), 7.5);
    EXPECT_EQ(count(" **** ERROR **** MORE THAN 6 MASS CARDS INPUT FOR STRUCTURE 2"), 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(l.DIFAMP(1)(2, 1), 2.5);
    EXPECT_NEAR(l.DIFPHA(1)(2, 1), -90.0 / kDeg, 1e-12);
    // Row 9 is +180 degrees, the direction of row 1, in all six components.
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(l.DIFAMP(1)(c, 9), l.DIFAMP(1)(c, 1)) << c;
        EXPECT_EQ(l.DIFPHA(1)(c, 9), l.DIFPHA(1)(c, 1)) << c;
    }
    EXPECT_EQ(l.DIFAMP(1)(6, 9), 6.5);
    // Structure 2 has 7 ADDM cards, no DAMP, DIFF, DIFM: warnings 12-14; structure 1 all four but 13, 14 once each.
    EXPECT_EQ(NWARN, 4 + 3);
}

TEST_F(Deck15, NoneHeaderSwitchesTheWaveSeriesOff) {
    cards(deckSection(15, "NONE", {}));
    RC15();
    EXPECT_EQ(WAVTAB.NWAVE, 0);
    EXPECT_EQ(NWARN, 0);
    // The switch-off reaches structures 2 and 3 although only one is defined. Option 18 must keep
    // its 1, which shows that the neighbouring entries are left alone.
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(IOPR(17, s), 0);
        EXPECT_EQ(IOPR(19, s), 0);
        EXPECT_EQ(IOPR(27, s), 0);
        EXPECT_EQ(IOPR(18, s), 1);
    }
    EXPECT_TRUE(listed("     DECK 15"));
    PRWAVE();
    EXPECT_EQ(count("SIGNIFICANT"), 0);
}

TEST_F(Deck15, CommaFormAndUnknownCard) {
    JOBCOM.IFRFMT = 1;
    // The unknown card comes first to show that reading carries on after it. In the echo of the
    // good card, the two empty fields before 10.0 appear as the integers 0 and 0, and the values
    // missing at its end as 0.00E+00.
    cards(deckSection(15, "WAVE", {"      WDEX,,,10.,2.", "      WDEF,,,10.0,2.0,0.0,0.0"}));
    RC15();
    EXPECT_EQ(WAVTAB.NWAVE, 1);
    EXPECT_NEAR(WAVTAB.WVLEN(1), 151.30, 0.005);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(count(" **** ERROR - UNRECOGNISED CARD HEADER WDEX ON THE CARD BELOW"), 1);
    EXPECT_TRUE(listed("      END  WDEF    0    0  1.00E+01  2.00E+00  0.00E+00  0.00E+00  0.00E+00  0.00E+00"));
}

}  // namespace
}  // namespace osk::loadtest
