// End-to-end flotation analyses of bodies whose equilibrium is known in closed
// form: a sphere of diameter 10 (half immersed at equilibrium), a vertical
// tube of diameter 10 and a closed box of plates.  The iteration lines come
// from the listing; the records read back in the report pass come from the
// reader's trace on the debug file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "floating_bodies.h"

namespace {

// Sphere of diameter 10 with a massless shell, centre at the model origin, and
// a point mass at (0, 0, -2) whose own inertia is 4 m about each axis (so the
// movement limit is 2.0).  Half the sphere displaces
//   pi / 12 x 10^3 x 1025.64 = 268511.5, the point mass 268511.92:
// the equilibrium puts the sphere's centre in the water plane, the centre of
// gravity at Z = -2.
std::string sphereDeck(const std::string& prelim, const std::string& cards) { return floatbodies::sphere(prelim) + cards; }

// The records of the report pass as the reader's trace shows them: per record
// the position, the hydrostatic sums and the total force.
struct TracedRecord {
    std::vector<double> pos, hstf, stotf;
};

std::vector<double> numbers(const std::string& line) {
    std::istringstream in(line.substr(7));
    std::vector<double> v;
    double x = 0.0;
    while (in >> x) v.push_back(x);
    return v;
}

std::vector<TracedRecord> tracedRecords(const deckrun::fs::path& debug) {
    std::vector<TracedRecord> records;
    for (const std::string& line : deckrun::readLines(debug)) {
        if (line.rfind(" POSN  ", 0) == 0) records.push_back({numbers(line), {}, {}});
        if (records.empty()) continue;
        if (line.rfind(" HSTF  ", 0) == 0) records.back().hstf = numbers(line);
        if (line.rfind(" STOTF ", 0) == 0) records.back().stotf = numbers(line);
    }
    return records;
}

// The iteration lines (full and continuation) of the listing: their ITR and Z
// columns and the heave residual.
struct IterationLine {
    int itr;
    std::string z;
    std::string heave;
};

std::vector<IterationLine> iterationLines(const deckrun::fs::path& listing) {
    std::vector<IterationLine> out;
    for (const std::string& line : deckrun::readLines(listing)) {
        // Columns: ITR 17-20, Z 37-44, residual Z 78-82, stability symbols 99-107.
        if (line.size() < 131 || line.find_first_not_of(" -*O", 98) < 107) continue;
        const std::string itr = line.substr(16, 4);
        if (itr.find_first_not_of(' ') == std::string::npos || itr.find_first_not_of(" 0123456789") != std::string::npos)
            continue;
        out.push_back({std::stoi(itr), line.substr(36, 8), line.substr(77, 5)});
    }
    return out;
}

// The iteration lines of the sphere from Z = -1 are Newton's method on the
// sphere's closed-form hydrostatics, its centre c = Z + 2 above the water:
// immersed volume V(c) = pi (5 - c)^2 (10 + c) / 3, waterplane A(c) = pi (25 -
// c^2), heave residual r = V rho / M - 1 printed as int(10000 r + 0.5), each
// step (V - M / rho) / A, the iteration done after the first pass whose step is
// within 0.02 (the translation error limit of a METRIC job).  By hand:
//   Z -1, c 1: V = pi 16 x 11 / 3 = 184.307, M / rho = 268511.92 / 1025.64 =
//     261.800 (half the sphere, 250 pi / 3 = 261.799): r = -0.29600, -2960.0 +
//     0.5 truncates to -2959; step (176 - 250) pi / 3 / (24 pi) = -37 / 36.
//   Z -2.0278 (prints -2.03), c = -1/36: V = 250 pi / 3 + pi (25 / 36 - 1 / (3 x
//     36^3)) = 263.981: r = 0.0083332, 83.3 + 0.5 truncates to 83; step 0.0278,
//     above 0.02.
//   Z -2.0000: r = -1.7E-7, prints 0; step -5.7E-7, within 0.02: the fourth pass
//     (Z -2.00, 0) makes the record.
TEST(FlotationRunDecks, SphereEquilibriumFromAboveIterationByIteration) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "sph.inp",
                       sphereDeck("TRACE RDINCP  2\n",
                                  "      POS1       0.0       0.0      -1.0       0.0       0.0       0.0\n"
                                  "      EQON\n"));
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=sph"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const double displaced = 268511.92 / 1025.64;  // M / rho
    const auto volume = [](double c) { return M_PI * (5.0 - c) * (5.0 - c) * (10.0 + c) / 3.0; };
    const auto area = [](double c) { return M_PI * (25.0 - c * c); };
    std::vector<IterationLine> expected;
    double z = -1.0, step = HUGE_VAL;
    while (expected.size() < 10) {
        const double c = z + 2.0;
        const double r = volume(c) / displaced - 1.0;
        char zText[16], heave[16];
        std::snprintf(zText, sizeof zText, "%8.2f", z);
        std::snprintf(heave, sizeof heave, "%5d", static_cast<int>(r * 10000.0 + 0.5));
        expected.push_back({static_cast<int>(expected.size()) + 1, zText, heave});
        if (std::fabs(step) <= 0.02) break;  // the pass after a converged step makes the record
        step = (volume(c) - displaced) / area(c);
        z += step;
    }
    const auto lines = iterationLines(dir.path() / "sph.LOG");
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lines[k].itr, expected[k].itr);
        EXPECT_EQ(lines[k].z, expected[k].z);
        EXPECT_EQ(lines[k].heave, expected[k].heave);
    }
    const auto records = tracedRecords(dir.path() / "oskavernim.dbg");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NEAR(records[0].pos.at(2), -2.000, 5e-4);
}

// The iteration limit: two iterations suffice (the convergence found after the
// limit still counts), one does not: message 3, no record, no report pass.
TEST(FlotationRunDecks, SphereIterationLimit) {
    struct Case {
        const char* mxni;
        int exitCode;
        std::size_t records;
    };
    for (const Case c : {Case{"2", 0, 1}, Case{"1", 2, 0}}) {
        SCOPED_TRACE(c.mxni);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "sph.inp",
                           sphereDeck("TRACE RDINCP  2\n",
                                      std::string("      MXNI         ") + c.mxni +
                                          "\n"
                                          "      POS1       0.0       0.0      -1.0       0.0       0.0       0.0\n"
                                          "      EQON\n"));
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=sph"});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
        const auto listing = dir.path() / "sph.LOG";
        EXPECT_EQ(tracedRecords(dir.path() / "oskavernim.dbg").size(), c.records);
        const bool failed = deckrun::hasText(
            listing, " **** ANALYSIS ERROR **** ITERATION FAILED TO CONVERGE IN    1 ITERATIONS. FINAL NORMALISED "
                     "ERROR= 1.4E+00");
        EXPECT_EQ(failed, c.exitCode == 2);
    }
}

// A heave limit (MMVE) below the error limit: the movement judged is the one the
// equations ask for, not the one the limit lets through, and no iteration in
// which heave is driven converges.  From Z = -1 the sphere walks down by 0.01 per
// iteration to its equilibrium at Z = -2 (within the 0.02 error limit, so its
// residual is below 78.5 x 0.02 x 1025.64 / 268512 = 0.6 per cent of the weight),
// or fails with message 3 when the iteration limit comes first.  Ballasted to
// 600000 kg, more than its 537023 kg of full displacement, it sinks: from Z = -20
// fully under water heave is driven by its limit until message 3, never an
// equilibrium.
TEST(FlotationRunDecks, SphereUnderASmallHeaveLimit) {
    struct Case {
        const char* name;
        const char* mass;
        const char* mxni;
        const char* z;
        int exitCode;
    };
    const Case cases[] = {
        {"walks to its equilibrium", "268511.92", "  200", "-1.0", 0},
        {"the iteration limit comes first", "268511.92", "   50", "-1.0", 2},
        {"sinks", "600000.00", "  200", "-20.0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string deck = floatbodies::sphere("TRACE RDINCP  2\n");
        deck.replace(deck.find("268511.92"), 9, c.mass);
        char pos1[81];
        std::snprintf(pos1, sizeof pos1, "      POS1       0.0       0.0%10s       0.0       0.0       0.0\n", c.z);
        deck += std::string("      MXNI    0") + c.mxni + "\n" +
                "      MMVE    0    0       0.0       0.0      0.01       0.0       0.0       0.0\n" + pos1 +
                "      EQON\n";
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "sph.inp", deck);
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=sph"});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
        const auto listing = dir.path() / "sph.LOG";
        const auto records = tracedRecords(dir.path() / "oskavernim.dbg");
        EXPECT_EQ(deckrun::hasText(listing, " **** ANALYSIS ERROR **** ITERATION FAILED TO CONVERGE IN"), c.exitCode == 2);
        EXPECT_EQ(deckrun::hasText(listing, "WHEN THE STRUCTURE IS IN EQUILIBRIUM"), c.exitCode == 0);
        if (c.exitCode != 0) {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NEAR(records[0].pos.at(2), -2.0, 0.02);
        EXPECT_GT(iterationLines(listing).size(), 90u);
    }
}

// Out-of-balance heave of the sphere from Z = -4 to 0 and the roll stability
// report from 0 to 20 degrees: one pass per out-of-balance record; the excess
// buoyancy is the spherical-cap volume difference, the roll moment -2 W sin(a)
// (buoyancy through the sphere's centre, 2 above the centre of gravity), and
// the heave found again at each angle keeps the sphere's centre in the water
// plane: the centre of gravity at Z = -2 cos(a).
TEST(FlotationRunDecks, SphereOutOfBalanceAndStabilityRecords) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "sph.inp",
                       sphereDeck("TRACE RDINCP  3\n",
                                  "      POS1       0.0       0.0      -2.0       0.0       0.0       0.0\n"
                                  "      OBTZ    1    1    1    1   -2    2       1.0\n"
                                  "      STRX    1    1    1    1    0    4       5.0\n"));
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=sph"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const auto records = tracedRecords(dir.path() / "oskavernim.dbg");
    ASSERT_EQ(records.size(), 10u);
    const double excess[] = {1.4962E+06, 7.7969E+05, 0.0, -7.7969E+05, -1.4962E+06};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(records[k].stotf.at(2), excess[k], 1e-4 * 1.5e6) << k;
    const auto lines = iterationLines(dir.path() / "sph.LOG");
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(lines.at(k).itr, 1) << "one pass per out-of-balance record";
    const double depth[] = {2.000, 1.992, 1.970, 1.932, 1.879};
    const double moment[] = {0.0, -4.5915E+05, -9.1481E+05, -1.3635E+06, -1.8018E+06};
    const double weight = 268511.92 * 9.8100004196167;
    for (std::size_t k = 0; k < 5; ++k) {
        const auto& r = records[5 + k];
        EXPECT_NEAR(-r.pos.at(2), depth[k], 5e-4) << k;
        EXPECT_NEAR(r.hstf.at(3), moment[k], 1e-4 * 1.8e6) << k;
        const double angle = 5.0 * static_cast<double>(k) * M_PI / 180.0;
        EXPECT_NEAR(r.hstf.at(3), -2.0 * weight * std::sin(angle), 2e-4 * weight) << k;
        EXPECT_NEAR(-r.pos.at(2), 2.0 * std::cos(angle), 5e-4) << k;
    }

    // The stability report of the roll steps: its block, and per record the
    // rotation from the first step, the depth, the roll and the moment.
    const auto listing = dir.path() / "sph.LOG";
    EXPECT_TRUE(deckrun::hasText(listing, "S T A B I L I T Y   R E P O R T S   A T   C O N S T A N T"));
    EXPECT_TRUE(deckrun::hasText(listing, " GLOBAL AXIS                INCRMENT VALUE       =    5.00"));
    EXPECT_TRUE(deckrun::hasText(listing, "                            FINAL X-ROTATION     =   20.00"));
    std::vector<std::vector<double>> rows;
    bool inTable = false;
    std::size_t blankBeforeFirst = 0;
    const auto all = deckrun::readLines(listing);
    for (std::size_t n = 0; n < all.size(); ++n) {
        const std::string& line = all[n];
        if (line.find("NUMBER ABOUT X   DEPTH") != std::string::npos) inTable = true;
        if (!inTable || line.size() < 100 || line.find("DATE:") != std::string::npos) continue;
        std::istringstream in(line);
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        if (v.size() != 14) continue;
        if (rows.empty() && all[n - 1].empty()) blankBeforeFirst = n;
        rows.push_back(v);
    }
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_NE(blankBeforeFirst, 0u) << "a blank line before step 1";
    const double depths[] = {2.00, 1.99, 1.97, 1.93, 1.88};
    const double moments3[] = {0.0, -4.592E+05, -9.148E+05, -1.364E+06, -1.802E+06};
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rows[k][1], 5.0 * static_cast<double>(k));
        EXPECT_EQ(rows[k][2], depths[k]);
        EXPECT_EQ(rows[k][3], 5.0 * static_cast<double>(k));
        EXPECT_EQ(rows[k][7], moments3[k]);
        EXPECT_EQ(rows[k][13], static_cast<double>(6 + k));
    }
}

// Vertical tube of diameter 10 from z -20 to 20, massless wall, point mass
// 1611071.25 = pi/4 x 10^2 x 20 x 1025.64 at KG 8: floats at draft 20.  From
// draft 18 the buoyancy is 0.9 of the weight (residual -1000 + 0.5, -999).
std::string tubeDeck(const std::string& prelim) { return floatbodies::tube(prelim); }

TEST(FlotationRunDecks, VerticalTubeEquilibrium) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "tub.inp", tubeDeck("TRACE RDINCP  2\n"));
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=tub"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const auto lines = iterationLines(dir.path() / "tub.LOG");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].heave, " -999");
    EXPECT_EQ(lines[2].itr, 3);
    const auto records = tracedRecords(dir.path() / "oskavernim.dbg");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NEAR(20.0 + (records[0].pos.at(2) - 8.0), 0.0, 5e-4) << "draft 20.000";
}

// Text results file: one transformation step of structure 1 per pass, also
// under NPIT, which prints no iteration line.
TEST(FlotationRunDecks, ResultsStepPerPass) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "tub.inp", tubeDeck("OPTIONS VTFF FORM NPIT END\n"));
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=tub"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_TRUE(iterationLines(dir.path() / "tub.LOG").empty());
    const auto lines = deckrun::readLines(dir.path() / "tub.vtf");
    std::vector<std::size_t> steps;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind("*TRANSFORMATIONRESULT ", 0) == 0) steps.push_back(k);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(lines[steps[0]], "*TRANSFORMATIONRESULT     1");
    EXPECT_EQ(lines[steps[0] + 1], "%ELEMENT_BLOCK_ID #4");
    EXPECT_EQ(lines[steps[0] + 5], "    0.000000    0.000000  -10.000000");
    EXPECT_EQ(lines[steps[2]], "*TRANSFORMATIONRESULT     3");
    EXPECT_EQ(lines[steps[2] + 4], "    0.000000    0.000000    1.000000");
}

// Closed box of plates 100 x 30 x 10 (keel at model z 0) with a point mass of
// 15384600 at KG 6 whose own inertia is 16 m about each axis (movement limit
// 4 m).  It floats at draft 15384600 / (1025.64 x 3000) = 5.000, CG at Z = 1;
// from draft 4 the buoyancy is 0.8 of the weight (residual -2000 + 0.5).  The
// roll moments at 5, 10 and 15 degrees follow the wall-sided formula
// M = -W sin(a) (GM + BM tan(a)^2 / 2), GM = 11.5, BM = 15.
TEST(FlotationRunDecks, PlateBoxEquilibriumAndWallSidedStability) {
    const std::string deck =
        floatbodies::box("TRACE RDINCP  3\n") + "      STRX    1    1    1    1    1    3       5.0\n";
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "box.inp", deck);
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=box"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const auto lines = iterationLines(dir.path() / "box.LOG");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].heave, "-1999");
    EXPECT_EQ(lines[2].itr, 3);
    EXPECT_EQ(lines[2].z, "    1.00");
    const auto records = tracedRecords(dir.path() / "oskavernim.dbg");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_NEAR(6.0 - records[0].pos.at(2), 5.000, 5e-4) << "draft";
    const double moments[] = {-1.5202E+08, -3.0750E+08, -4.7024E+08};
    const double weight = 15384600.0 * 9.8100004196167;
    for (std::size_t k = 0; k < 3; ++k) {
        const double a = 5.0 * static_cast<double>(k + 1) * M_PI / 180.0;
        const double wallSided = -weight * std::sin(a) * (11.5 + 15.0 * std::tan(a) * std::tan(a) / 2.0);
        EXPECT_NEAR(records[1 + k].hstf.at(3), moments[k], 1e-4 * std::fabs(moments[k])) << k;
        EXPECT_NEAR(records[1 + k].hstf.at(3), wallSided, 2e-4 * std::fabs(wallSided)) << k;
    }
    // A roll moment beyond the weight prints as -9999, with its sign.
    EXPECT_TRUE(deckrun::hasText(dir.path() / "box.LOG", "-9999"));
}

// The out-of-balance report of the sphere's heave steps: the block of the
// analysis and one line per record (depth, excess buoyancy, per cent of the
// weight, centre of buoyancy, record number); cells compared as numbers.
TEST(FlotationRunDecks, SphereOutOfBalanceReport) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "sph.inp",
                       sphereDeck("", "      POS1       0.0       0.0      -2.0       0.0       0.0       0.0\n"
                                      "      OBTZ    1    1    1    1   -2    2       1.0\n"));
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=sph"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const auto listing = dir.path() / "sph.LOG";
    EXPECT_TRUE(deckrun::hasText(listing, "O U T   O F   B A L A N C E   F O R C E S   R E P O R T"));
    for (const char* text : {" TRANSLATION IN DEPTH       NUMBER OF INCREMENTS =       4",
                             "                            INCREMENT VALUE      =   -1.00",
                             "                            INITIAL DEPTH        =    2.00",
                             "                            FINAL DEPTH          =   -2.00"})
        EXPECT_TRUE(deckrun::hasText(listing, text)) << text;
    std::vector<std::vector<double>> rows;
    bool inTable = false;
    for (const std::string& line : deckrun::readLines(listing)) {
        if (line.find("NUMBER   DEPTH   VALUE") != std::string::npos) inTable = true;
        if (!inTable || line.size() < 100 || line.find("DATE:") != std::string::npos) continue;
        std::istringstream in(line);
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        if (v.size() == 11) rows.push_back(v);
    }
    ASSERT_EQ(rows.size(), 5u);
    const double depth[] = {4.0, 3.0, 2.0, 1.0, 0.0};
    const double excess[] = {1.496E+06, 7.797E+05, 0.0, -7.797E+05, -1.496E+06};
    const double percent[] = {56.80, 29.60, 0.00, -29.60, -56.80};
    const double zb[] = {-2.844, -2.333, -1.875, -1.455, -1.062};
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rows[k][0], static_cast<double>(k + 1));
        EXPECT_EQ(rows[k][1], depth[k]);
        EXPECT_NEAR(rows[k][2], excess[k], 1.0);
        EXPECT_EQ(rows[k][3], percent[k]);
        EXPECT_EQ(rows[k][9], zb[k]);
        EXPECT_EQ(rows[k][10], static_cast<double>(k + 1));
    }
}

}  // namespace
