// End-to-end flotation analyses of bodies whose equilibrium is known in closed
// form: a sphere of diameter 10 (half immersed at equilibrium), and a vertical
// tube of diameter 10.  The iteration lines come from the listing; the records
// read back in the report pass come from the reader's trace on the debug file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"

namespace {

// Sphere of diameter 10 with a massless shell, centre at the model origin, and
// a point mass at (0, 0, -2) whose own inertia is 4 m about each axis (so the
// movement limit is 2.0).  Half the sphere displaces
//   pi / 12 x 10^3 x 1025.64 = 268511.5, the point mass 268511.92:
// the equilibrium puts the sphere's centre in the water plane, the centre of
// gravity at Z = -2.
std::string sphereDeck(const std::string& prelim, const std::string& cards) {
    return "JOB ZIDIV  METRIC               8.1\n"
           "TITLE SPHERE\n" +
           prelim +
           "      NODE         1       0.0       0.0       0.0\n"
           "      NODE         2       0.0       0.0      -2.0\n"
           "      MATE         1       0.0       0.0\n"
           "      MATE         2 268511.92       0.0\n"
           "      GEOM SPHE    1      10.0      0.01\n"
           "      GEOM PMAS    21074047.68       0.0       0.01074047.68       0.01074047.68\n"
           "      NSE1 SPHE  101    1              1    1\n"
           "      NSE1 PMAS  102    2              2    2\n" +
           cards;
}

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

TEST(FlotationRunDecks, SphereEquilibriumFromAboveIterationByIteration) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "sph.inp",
                       sphereDeck("TRACE RDINCP  2\n",
                                  "      POS1       0.0       0.0      -1.0       0.0       0.0       0.0\n"
                                  "      EQON\n"));
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=sph"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const auto lines = iterationLines(dir.path() / "sph.LOG");
    ASSERT_EQ(lines.size(), 4u);
    const char* z[] = {"   -1.00", "   -2.03", "   -2.00", "   -2.00"};
    const char* heave[] = {"-2959", "   83", "    0", "    0"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(lines[static_cast<std::size_t>(k)].itr, k + 1);
        EXPECT_EQ(lines[static_cast<std::size_t>(k)].z, z[k]);
        EXPECT_EQ(lines[static_cast<std::size_t>(k)].heave, heave[k]);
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
}

// Vertical tube of diameter 10 from z -20 to 20, massless wall, point mass
// 1611071.25 = pi/4 x 10^2 x 20 x 1025.64 at KG 8: floats at draft 20.  From
// draft 18 the buoyancy is 0.9 of the weight (residual -1000 + 0.5, -999).
TEST(FlotationRunDecks, VerticalTubeEquilibrium) {
    const std::string deck =
        "JOB ZIDIV  METRIC               8.1\n"
        "TITLE TUBE\n"
        "TRACE RDINCP  2\n"
        "      NODE         1       0.0       0.0     -20.0\n"
        "      NODE         2       0.0       0.0      20.0\n"
        "      NODE         3       0.0       0.0     -12.0\n"
        "      STRE TUBE    1    1    2    0    1    1\n"
        "      MATE         1       0.0       0.0\n"
        "      MATE         2 1611071.25      0.0\n"
        "      GEOM TUBE    1      10.0      0.01       0.0\n"
        "      GEOM PMAS    225777140.0       0.0       0.025777140.0       0.025777140.0\n"
        "      NSE1 PMAS  102    3              2    2\n"
        "      POS1       0.0       0.0     -10.0       0.0       0.0       0.0\n"
        "      EQON\n";
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "tub.inp", deck);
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

}  // namespace
