// The position and stability report of the flotation report pass on bodies
// whose stability is known in closed form: a sphere of diameter 10 with its
// centre in the water plane (GM 2, waterplane pi 25, I = pi 625 / 4), a closed
// box of plates 100 x 30 x 10 at draft 5 (GM 11.5 across, 163.17 along) and a
// vertical tube of diameter 10 at draft 20.  The mode values are the stiffness
// per unit displacement over the weight: heave rho g A / W, roll and pitch GM.
// Then a light jacket turned through 90 degrees, whose heave must balance at
// every angle however small its waterplane, and the same jacket with the lowest
// compartments of its legs half flooded, whose heave must not hold its pitch
// back on the way to the new balance.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "floating_bodies.h"

namespace {

const std::string kDepth100 = "      FLPR      100.\n";

std::string sphere(const std::string& analyses) { return floatbodies::sphere("") + kDepth100 + analyses; }

struct JobRun {
    deckrun::TempDir dir;
    std::vector<std::string> lines;
    explicit JobRun(const std::string& deck) {
        deckrun::writeFile(dir.path() / "job.inp", deck);
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=job"});
        EXPECT_EQ(result.exitCode, 0) << result.out;
        lines = deckrun::readLines(dir.path() / "job.LOG");
    }
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    // The numbers after the label of the first line that holds it.
    std::vector<double> after(const std::string& label) const {
        const auto all = afterEach(label);
        return all.empty() ? std::vector<double>{} : all.front();
    }
    // The numbers after the label of every line that holds it.
    std::vector<std::vector<double>> afterEach(const std::string& label) const {
        std::vector<std::vector<double>> out;
        for (const std::string& l : lines) {
            const auto at = l.find(label);
            if (at == std::string::npos) continue;
            std::istringstream in(l.substr(at + label.size()));
            std::vector<double> v;
            for (double x; in >> x;) v.push_back(x);
            out.push_back(v);
        }
        return out;
    }
};

struct Mode {
    int k;
    std::string value, word;
};

std::vector<Mode> modes(const JobRun& run) {
    std::vector<Mode> out;
    for (const std::string& l : run.lines) {
        if (l.size() < 52 || l.compare(0, 25, std::string(25, ' ')) != 0) continue;
        const std::string word = l.substr(42, 10);
        if (word != " STABLE   " && word != "*UNSTABLE*" && word != " NEUTRAL  ") continue;
        out.push_back({std::stoi(l.substr(25, 5)), l.substr(30, 11), word});
    }
    return out;
}

TEST(FlotationStabilityReport, SphereAtEquilibrium) {
    const JobRun run(sphere("      POS1       0.0       0.0      -1.0       0.0       0.0       0.0\n      EQON\n"));
    EXPECT_EQ(run.count("REPORT OF THE POSITION AND PROPERTIES WHEN THE STRUCTURE IS IN EQUILIBRIUM"), 1);
    EXPECT_EQ(run.after("CLEARANCE FROM SEA BED ="), (std::vector<double>{95.0}));
    EXPECT_EQ(run.after("TRANSLATION ="), (std::vector<double>{0.0, 0.0, -2.0}));
    EXPECT_EQ(run.after("C.O.B. ="), (std::vector<double>{0.0, 0.0, -1.875}));
    EXPECT_EQ(run.after("GMX,GMY ="), (std::vector<double>{2.0, 2.0}));
    EXPECT_EQ(run.after("ROTATION       MOMENTS ="), (std::vector<double>{9.195E+04, 9.195E+04}));
    EXPECT_EQ(run.after("AREA ="), (std::vector<double>{7.854E+01}));
    EXPECT_EQ(run.after("IXX,IYY ="), (std::vector<double>{4.909E+02, 4.909E+02}));
    EXPECT_EQ(run.after("PHI(CWP) ="), (std::vector<double>{0.0}));
    EXPECT_EQ(run.after("WEIGHT ="), (std::vector<double>{2.6341E+06}));
    EXPECT_EQ(run.after("BUOYANCY ="), (std::vector<double>{5.2682E+06}));
    EXPECT_EQ(run.count("    NO CONTROL FLOODED MEMBERS FOR THIS SEQUENCE"), 1);
    // Its own symmetry: no coupling, no restraint.
    EXPECT_EQ(run.count("SIGNIFICANT COUPLING"), 0);
    EXPECT_EQ(run.count("RESTRAINT MOMENT"), 0);

    EXPECT_EQ(run.count("S M A L L   D I S P L A C E M E N T   S T A T I C   S T A B I L I T Y"), 1);
    const auto m = modes(run);
    ASSERT_EQ(m.size(), 6u);
    const char* values[] = {"      0.000", "      0.000", "      0.300", "       2.00", "       2.00", "       0.00"};
    const char* words[] = {" NEUTRAL  ", " NEUTRAL  ", " STABLE   ", " STABLE   ", " STABLE   ", " NEUTRAL  "};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(m[static_cast<std::size_t>(k)].k, k + 1);
        EXPECT_EQ(m[static_cast<std::size_t>(k)].value, values[k]);
        EXPECT_EQ(m[static_cast<std::size_t>(k)].word, words[k]);
    }
    EXPECT_EQ(run.count("NEUTRAL/UNSTABLE MODES MEAN THAT THE STRUCTURE CAN MOVE FREELY"), 1);
}

TEST(FlotationStabilityReport, HeaveRollAndPitchModesOfBoxAndTube) {
    struct Case {
        const char* name;
        std::string deck;
        const char* heave;
        const char* roll;
        const char* pitch;
    };
    const Case cases[] = {
        {"box", floatbodies::kBox, "      0.200", "      11.50", "     163.17"},
        {"vertical tube", floatbodies::kTube, "      0.050", "       2.31", "       2.31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JobRun run(c.deck);
        const auto m = modes(run);
        ASSERT_EQ(m.size(), 6u);
        EXPECT_EQ(m[2].value, c.heave);
        EXPECT_EQ(m[3].value, c.roll);
        EXPECT_EQ(m[4].value, c.pitch);
        for (std::size_t k = 2; k <= 4; ++k) EXPECT_EQ(m[k].word, " STABLE   ") << k + 1;
    }
}

// A stepped analysis reports its first and last increments only, without the
// weight section or the mode page.
TEST(FlotationStabilityReport, SteppedAnalysisInitialAndFinalOnly) {
    const JobRun run(sphere("      POS1       0.0       0.0      -2.0       0.0       0.0       0.0\n"
                         "      OBTZ    1    1    1    1   -2    2       1.0\n"));
    EXPECT_EQ(run.count("REPORT OF THE POSITION AND PROPERTIES WHEN THE STRUCTURE IS IN ITS INITIAL POSITION"), 1);
    EXPECT_EQ(run.count("REPORT OF THE POSITION AND PROPERTIES WHEN THE STRUCTURE IS IN ITS FINAL POSITION"), 1);
    EXPECT_EQ(run.count("IN EQUILIBRIUM"), 0);
    EXPECT_EQ(run.count("5.WEIGHT OF STRUCTURE AND BALLAST"), 0);
    EXPECT_EQ(run.count("S M A L L   D I S P L A C E M E N T"), 0);
    EXPECT_EQ(run.count("RECORD NUMBER   1 - ANALYSIS NUMBER  1"), 1);
    EXPECT_EQ(run.count("RECORD NUMBER   5 - ANALYSIS NUMBER  1"), 1);
}

// The rows of the stability report: step, rotation, depth, roll, pitch, excess
// buoyancy (value and per cent of the weight), the two moments, PHI, the centre
// of buoyancy and the record number.
std::vector<std::vector<double>> stabilityRows(const JobRun& run) {
    std::vector<std::vector<double>> rows;
    bool report = false;
    for (const std::string& l : run.lines) {
        if (l.find("S T A B I L I T Y   R E P O R T S") != std::string::npos) report = true;
        if (!report) continue;
        std::istringstream in(l);
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        if (v.size() == 14 && v[0] == static_cast<double>(rows.size() + 1)) rows.push_back(v);
    }
    return rows;
}

// The light jacket of floating_bodies.h turned about X or Y from 0 to 90
// degrees with the default heave limit (its radius of gyration, 10.77), its
// upper legs awash: the heave force changes sign across small waterplanes and
// none (fully submerged).  Each increment finds its heave balance: every
// record's excess buoyancy within 1 per cent of the weight.
TEST(FlotationStabilityReport, LightJacketTurnsThroughNinetyDegreesWithItsHeaveInBalance) {
    struct Case {
        const char* name;
        const char* card;
        const char* pitch;
    };
    const Case cases[] = {
        {"about X from its floating position", "STRX", "     3.540"},
        {"about Y from its floating position", "STRY", "     3.540"},
        {"about Y from an even keel", "STRY", "     0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JobRun run("JOB ZIDIV  METRIC               8.1\nTITLE LIGHT JACKET\n" + floatbodies::lightJacket() +
                         "      FLPR     120.0   1025.64\n"
                         "      POS1    34.000     0.000    -7.594     0.000" +
                         c.pitch + "     0.000\n      " + c.card + "    1    1    1    1    0   18       5.0\n");
        EXPECT_EQ(run.count("ITERATION FAILED TO CONVERGE"), 0);
        EXPECT_EQ(run.after("MAXIMUM MOVEMENT      ").at(2), 10.77);  // the default heave limit
        const auto rows = stabilityRows(run);
        ASSERT_EQ(rows.size(), 19u);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(rows[k][1], 5.0 * static_cast<double>(k));
            EXPECT_LT(std::fabs(rows[k][6]), 1.0);
            EXPECT_EQ(rows[k][13], static_cast<double>(k + 1));
        }
    }
}

// The light jacket afloat on its side, then the lowest compartment of each leg
// (node 55 to the base at 66, 11.040 long) flooded 50 per cent: 4 x 0.5 x pi/4
// 1.44^2 x 11.040 = 35.961 m3 of water, 3.6182E+05 N.  Its balance moves 0.62
// degrees further base down; heave, balanced early, sees its force change sign
// while the pitch still turns, and its step falls below its error limit.  The
// pitch keeps its Newton movement and heave its movement within the error limit,
// so the search ends at the balance: pitch 4.149 with the residual moments of
// the last iteration at most 0.001 per cent of the weight x 1 m, the figures
// found before heave had a step (held back by the step, the pitch stopped at
// 4.148 with 0.209).
TEST(FlotationStabilityReport, LightJacketWithItsLowestCompartmentsHalfFloodedReachesItsBalance) {
    std::string deck = "JOB ZIDIV  METRIC               8.1\nTITLE LIGHT JACKET\n" + floatbodies::lightJacket() +
                       "      FLPR     120.0   1025.64\n"
                       "      POS1    34.000     0.000    -7.594     0.000     3.540     0.000\n"
                       "      EQON    1    1    1    2\n";
    for (const char* percent : {"   0.", "  50."}) {
        for (int leg = 1; leg <= 4; ++leg)
            deck += "      CTRL TUBE    1  " + std::to_string(100 * leg + 66) + "  " + std::to_string(100 * leg + 55) +
                    "    0    0    1" + percent + "\n";
        deck += "      CTRL FINI\n";
    }
    const JobRun run(deck);
    EXPECT_EQ(run.count("ITERATION FAILED TO CONVERGE"), 0);
    EXPECT_EQ(run.after("MAXIMUM ERROR IN FINAL").at(2), 0.02);
    const auto water = run.afterEach(")           USED BALLAST =");
    ASSERT_EQ(water.size(), 2u);
    EXPECT_EQ(water[1], (std::vector<double>{3.6182E+05}));
    const auto translation = run.afterEach("TRANSLATION =");
    const auto rotation = run.afterEach("ROTATION =");
    const auto force = run.afterEach("RESIDUAL FORCE   =");
    const auto moments = run.afterEach("RESIDUAL MOMENTS =");
    ASSERT_EQ(rotation.size(), 2u);
    ASSERT_EQ(moments.size(), 2u);
    EXPECT_EQ(rotation[0], (std::vector<double>{0.124, 3.526, 0.008}));  // dry, as it floats
    EXPECT_EQ(translation[1], (std::vector<double>{34.0, 0.0, -7.713}));
    EXPECT_EQ(rotation[1], (std::vector<double>{0.049, 4.149, 0.002}));
    EXPECT_EQ(force[1], (std::vector<double>{0.0, 0.0, 0.0}));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_LE(std::fabs(moments[1][i]), 0.001) << i;
}

}  // namespace
