// A closed vertical tube of diameter 30 and height 40 without steel, on a point
// mass of 15000 t at its bottom, with two point masses of 1000 t 42 m up and x_p
// off its axis, alone and as a jacket on its barge.  Its equilibrium trim is
// known in closed form (wall-sided, exact for a vertical tube while the
// waterplane cuts its wall):
//   M = 1.7E7, draft T = M / (rho pi D^2 / 4) = 23.449, KB = T / 2,
//   KG = 2E6 x 42 / M = 4.941, BM = D^2 / (16 T) = 2.399, GM = KB + BM - KG =
//   9.182; the centre of gravity a = 2E6 x_p / M off the axis, and the pitch
//   t = tan(theta) solves a = t GM + BM t^3 / 2 (bow down towards the masses:
//   a negative pitch for masses at -X).
// The point masses carry a large inertia of their own (1.0E13 at the bottom),
// so the rotational threshold of the singularity check lies above the pitch
// stiffness W GM: the pitch is held or driven as a freedom without stiffness,
// and the run must still reach the trim within its error limit (0.0573 degree)
// before it reports an equilibrium.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "closed_form.h"
#include "deckrun.h"
#include "listing_figures.h"

namespace {

constexpr double kRho = 1025.64;
constexpr double kErrorLimitDeg = 0.0573;  // default final error of a rotation, METRIC

// The trim of the tube with its masses whose centre of gravity stands a off its axis.
closedform::TubeTrim closedForm(double a) { return closedform::tubeTrim(1.7e7, 30.0, 2.0e6 * 42.0 / 1.7e7, a, kRho); }

std::string fixed(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The masses of 1000 t (1), the tube without steel (2) and the bottom mass of
// 15000 t (3), with their point-mass inertia and the tube's section.
const std::string kMaterialsAndGeometries =
    "      MATE         1 1.000E+06\n"
    "      MATE         2       0.0\n"
    "      MATE         3 1.500E+07\n"
    "      GEOM PMAS    1 1.000E+08       0.0       0.0 1.000E+08       0.0 1.000E+08\n"
    "      GEOM TUBE    2   30.0000      0.02\n"
    "      GEOM PMAS    3 1.000E+13       0.0       0.0 1.000E+13       0.0 1.000E+13\n";

// The tube alone, its axis at X 0, the masses at X = xp, started upright at the draft.
std::string soloDeck(double xp, double a) {
    return "JOB ZIDIV  METRIC               8.1\n"
           "TITLE ONE BODY\n"
           "OPTIONS END\n"
           "      NODE         1" + fixed("%10.4f", xp) + "   -3.0000   42.0000\n"
           "      NODE         2" + fixed("%10.4f", xp) + "    3.0000   42.0000\n"
           "      NODE        21    0.0000    0.0000    0.0000\n"
           "      NODE        22    0.0000    0.0000   40.0000\n"
           "      NSE1 PMAS    1    1              1    1\n"
           "      NSE1 PMAS    2    2              1    1\n"
           "      NSE1 TUBE    3   21   22         2    2\n"
           "      NSE1 PMAS    4   21              3    3\n" +
           kMaterialsAndGeometries +
           "      POS1" + fixed("%10.4f", -a) + "    0.0000  -18.5000    0.0000    0.0000    0.0000\n"
           "      EQON\n";
}

// The same body as a jacket (the two masses, 2 m above its tracks) on its barge
// (the tube with its bottom mass, deck at model z 0, stern at +X): the jacket's
// travel puts its masses at barge X = travel.
std::string bargeDeck(double travel) {
    return "JOB ZIDIV  METRIC               8.1\n"
           "TITLE A JACKET AFLOAT ON ITS BARGE\n"
           "OPTIONS END\n"
           "      NODE         1   15.0000   -3.0000    2.0000\n"
           "      NODE         2   15.0000    3.0000    2.0000\n"
           "      NODE        11   30.0000   -3.0000    0.0000\n"
           "      NODE        12    0.0000   -3.0000    0.0000\n"
           "      NODE        13   30.0000    3.0000    0.0000\n"
           "      NODE        14    0.0000    3.0000    0.0000\n"
           "      NODE        21    0.0000    0.0000  -40.0000\n"
           "      NODE        22    0.0000    0.0000    0.0000\n"
           "      NODE        31   15.0000   -3.0000    0.0000\n"
           "      NODE        32  -15.0000   -3.0000    0.0000\n"
           "      NODE        33   15.0000    3.0000    0.0000\n"
           "      NODE        34  -15.0000    3.0000    0.0000\n"
           "      NSE1 PMAS    1    1              1    1\n"
           "      NSE1 PMAS    2    2              1    1\n"
           "      NSE2 TUBE    3   21   22         2    2\n"
           "      NSE2 PMAS    4   21              3    3\n" +
           kMaterialsAndGeometries +
           "      BLT1   31   32\n"
           "      BLT2   33   34\n"
           "      JLT1   11   12\n"
           "      JLT2   13   14\n"
           "      RPN1    2.0000    3.0000   10.0000\n"
           "      WNCH    0.0000    0.0000\n"
           "      FRIC    0.0500    0.0800\n"
           "      POS1" + fixed("%10.4f", travel) + "    0.0000    0.0000    0.0000    0.0000    0.0000\n"
           "      POS2   15.0000    0.0000   16.5000    0.0000    0.0000    0.0000\n"
           "      EQON\n";
}

TEST(FlotationTrimDecks, TubeOffCentreReachesItsClosedFormTrim) {
    struct Case {
        const char* name;
        bool onBarge;
        double xp;  // X of the two upper masses, from the tube's axis
    };
    const Case cases[] = {
        {"alone, a 0.15", false, -1.275},
        {"alone, a 0.3", false, -2.55},
        {"alone, a 0.588", false, -5.0},
        {"alone, a -0.3 (stern down)", false, 2.55},
        {"on its barge, travel -5 (a 0.588)", true, -5.0},
        {"on its barge, travel -2.55 (a 0.3)", true, -2.55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double a = -2.0e6 * c.xp / 1.7e7;  // the centre of gravity's offset towards -X
        const closedform::TubeTrim trim = closedForm(a);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp", c.onBarge ? bargeDeck(c.xp) : soloDeck(c.xp, a));
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=job"});
        EXPECT_EQ(result.exitCode, 0) << result.out;
        const std::vector<std::string> lines = deckrun::readLines(dir.path() / "job.LOG");
        const std::vector<double> translation = figures::after(lines, "TRANSLATION =");
        const std::vector<double> rotation = figures::after(lines, "ROTATION =");
        const std::vector<double> moments = figures::after(lines, "RESIDUAL MOMENTS =");
        ASSERT_EQ(rotation.size(), 3u);
        ASSERT_EQ(moments.size(), 3u);
        ASSERT_EQ(translation.size(), 3u);
        EXPECT_NEAR(translation[0], -a, 5e-4);
        EXPECT_NEAR(rotation[1], trim.pitchDeg, kErrorLimitDeg);
        EXPECT_NEAR(rotation[0], 0.0, 5e-4);
        // A moment that turns the pitch by at most its error limit against the
        // restoring slope, in per cent of weight x unit length.
        const double limit = 100.0 * trim.slope * kErrorLimitDeg * M_PI / 180.0;
        EXPECT_LE(std::fabs(moments[1]), limit);
        EXPECT_LE(std::fabs(moments[0]), limit);
    }
}

}  // namespace
