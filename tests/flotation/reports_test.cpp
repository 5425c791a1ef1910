// The flotation input reports: iteration limits, initial positions with the
// jacket-barge note, analysis definitions and hydrodynamic parameters; all
// silent under option NODL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flot_fixture.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"

namespace osk {
namespace {

// The six inertia figures are the upper triangle XX, XY, XZ, YY, YZ, ZZ; the combination test
// below prints them in that order.
const flottest::Structure kJacket{1000.0, {0.0, 0.0, 10.0}, {4000.0, 0.0, 0.0, 9000.0, 0.0, 16000.0}};

// Drops only the padding at the end of a line. Leading blanks stay, because the tests compare
// column positions. The empty check must come first, since back() on an empty string is undefined
// and a line of blanks shrinks to nothing.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class ReportsTest : public flottest::FlotFixture {
protected:
    // Lines that contain the text, with their indices.
    std::vector<std::size_t> where(const std::vector<std::string>& lines, const std::string& text) {
        // Indices are returned rather than text so that a test can step to neighbouring lines,
        // such as the second row of a matrix. A line counts once even if it holds the text twice.
        std::vector<std::size_t> at;
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (lines[k].find(text) != std::string::npos) at.push_back(k);
        return at;
    }
    void analyses(int n) {
        NANAL = n;
        // Word 1 equal to 1 makes an equilibrium analysis, which needs no increment words.
        for (int a = 1; a <= n; ++a) NADEFS(1, a) = 1;
    }
};

TEST_F(ReportsTest, IterationLimitsInDegrees) {
    structures({kJacket});
    // The section carries no cards, so the limits checked below do not come from input values.
    cardFile(flottest::section(8, "ITLM", {}));
    RC8E();
    PRITLM();
    const auto lines = listing();
    EXPECT_FALSE(where(lines, "* * * * I T E R A T I O N   L I M I T S * * * *").empty());
    EXPECT_FALSE(where(lines, "MAXIMUM NUMBER OF ITERATIONS . . .  100").empty());
    const auto at = where(lines, "MAXIMUM MOVEMENT");
    ASSERT_EQ(at.size(), 1u);
    // Rotations are printed in degrees: 0.025 rad gives 1.43 and 0.04 rad gives 2.29. The final
    // error of 0.001 rad gives 0.0573.
    EXPECT_EQ(trimmed(lines[at[0]]), "    1     MAXIMUM MOVEMENT            2.00      2.00      2.00      1.43      1.43      2.29");
    EXPECT_EQ(trimmed(lines[at[0] + 2]),
              "          MAXIMUM ERROR IN FINAL    0.0200    0.0200    0.0200    0.0573    0.0573    0.0573");
}

TEST_F(ReportsTest, InitialPositionsStartAPageEveryFifthAnalysis) {
    structures({kJacket, kJacket});
    analyses(12);
    // The x position equals the analysis number, so a row taken from the wrong set shows up at
    // once.
    for (int n = 1; n <= 12; ++n) TRSPOS(1, 1, n) = n;
    TRSPOS(6, 2, 3) = 90.0 / flottest::kDeg;
    PRCOMB();
    const auto lines = listing();
    const auto titles = where(lines, "I N I T I A L   P O S I T I O N S");
    // Twelve analyses at five a page take three pages, and each of the two structures starts its
    // own pages: 2 x 3 = 6 titles.
    ASSERT_EQ(titles.size(), 6u);
    // Each title is followed by the underline, a blank line, two heading lines and dashes.
    const int first[6] = {1, 6, 11, 1, 6, 11};
    const int structure[6] = {1, 1, 1, 2, 2, 2};
    for (std::size_t k = 0; k < titles.size(); ++k) {
        const std::string& row = lines.at(titles[k] + 6);
        // The analysis number fills the first 7 columns and the structure number the next 11.
        EXPECT_EQ(std::stoi(row.substr(0, 7)), first[k]) << k;
        EXPECT_EQ(std::stoi(row.substr(7, 11)), structure[k]) << k;
    }
    const auto rows = where(lines, "     12          1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(trimmed(lines[rows[0]]), "     12          1      12.000       0.000       0.000       0.000       0.000       0.000"
                                       "              1.0000  0.0000  0.0000");
    // Yaw of 90 degrees: the rows of the global-to-body matrix.
    const auto turned = where(lines, "      3          2");
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_NE(lines[turned[0]].find("90.000              0.0000  1.0000  0.0000"), std::string::npos);
    // The second matrix row stands alone on the next line, under the first, so 102 blanks replace
    // the position columns.
    EXPECT_EQ(trimmed(lines[turned[0] + 1]), std::string(102, ' ') + " -1.0000  0.0000  0.0000");
    EXPECT_TRUE(where(lines, "NOTE THAT THE ABOVE").empty());
}

TEST_F(ReportsTest, CombinationNoteWithItsCentreMassAndInertia) {
    structures({{4000.0, {0, 1, 4}, {1.5e6, -2.0e3, 0, 2.5e6, 0, 3.0e6}}, {3000.0, {0, 0, 2}, {}}});
    // Mimics the state COMBBJ leaves: one structure and the combined flag set, while the barge's
    // centre stays in slot 2.
    STRDAT.NSTRUC = 1;
    TRSPOS.combined = 1;
    analyses(1);
    PRCOMB();
    const auto lines = listing();
    EXPECT_FALSE(where(lines, " NOTE THAT THE ABOVE IS THE INITIAL POSITION OF THE COMBINED JACKET AND BARGE SYSTEM.").empty());
    const auto centre = where(lines, " ORIGINAL DEFINITION POSITION");
    ASSERT_EQ(centre.size(), 1u);
    // The centre is printed relative to the barge's: (0, 1, 4) - (0, 0, 2) = (0, 1, 2).
    EXPECT_EQ(trimmed(lines[centre[0]]), " ORIGINAL DEFINITION POSITION      0.0000      1.0000      2.0000");
    // The mass is that of structure 1 alone, which already stands for the combination; the barge's
    // 3000 is not added again.
    EXPECT_FALSE(where(lines, " MASS OF THE JACKET/BARGE COMBINATION        4000.000").empty());
    const auto inertia = where(lines, "I/XX");
    ASSERT_EQ(inertia.size(), 1u);
    // The fields are ten wide with no separator, so a negative figure touches the one before it.
    EXPECT_EQ(trimmed(lines[inertia[0] + 1]), "  1.500E+06-2.000E+03 0.000E+00 2.500E+06 0.000E+00 3.000E+06");
}

TEST_F(ReportsTest, AnalysisDefinitionsOfTheThreeTypes) {
    NANAL = 3;
    // Word 2 picks the direction, 5 giving Y(ROT) and 3 giving Z(TRAN). Words 7 and 8 are the
    // first and last increment, left blank in the equilibrium row.
    const int words[3][9] = {{1, 0, 1, 3, 2, 2, 0, 0, 0}, {2, 5, 1, 1, 2, 2, 0, 4, 1}, {3, 3, 2, 2, 1, 1, -1, 1, 0}};
    for (int a = 1; a <= 3; ++a)
        for (int w = 1; w <= 9; ++w) NADEFS(w, a) = words[a - 1][w - 1];
    RVEC(1, 1) = 0.6;
    RVEC(2, 1) = 0.8;
    // Rotational increments are held in radians and printed in degrees, while the translation of
    // 10.0 below is printed as it stands.
    VALINC(2) = 2.0 / flottest::kDeg;
    VALINC(3) = 10.0;
    PRANDF();
    const auto lines = listing();
    const std::vector<std::string> want = {
        "    1     EQUILIBRIUM              1        3          2        2                                          0.600"
        "    0.800    0.000",
        "    2     STABILITY REPORT-FR      1        1          2        2         0        4  Y(ROT)   2.00",
        "    3     OUT/BLNCE REPORT         2        2          1        1        -1        1 Z(TRAN)  10.00",
    };
    for (const auto& w : want) {
        // The first 30 columns, number and type, find the row; the full comparison then reports a
        // wrong column as a text difference.
        const auto at = where(lines, w.substr(0, 30));
        ASSERT_EQ(at.size(), 1u) << w;
        EXPECT_EQ(trimmed(lines[at[0]]), w);
    }
}

TEST_F(ReportsTest, HydrodynamicParametersWithACurrentProfile) {
    structures({kJacket});
    HYDFAC.UCURR(1) = 1.25;
    HYDFAC.FACDRG(1) = 0.5;
    CURTAB.NCPRF = 2;
    CURTAB.CPRFZ(1) = -50.0;
    CURTAB.CPRFV(1) = 0.5;
    // The profile direction is in radians, so PI / 2 must print as 90.000.
    CURTAB.CPRFD(1) = MODCON.PI / 2;
    CURTAB.CPRFZ(2) = 0.0;
    CURTAB.CPRFV(2) = 1.0;
    PRHYDF();
    EXPECT_TRUE(contains("UNIFORM X-VELOCITY OF WATER . . . . . . . .     1.250"));
    EXPECT_TRUE(contains("   -50.000     0.500    90.000"));
    EXPECT_TRUE(contains("     1     1.00     0.50     1.00"));
    EXPECT_TRUE(contains("VELOCITY ALIGNMENT ANGLE..........   5.730"));
    EXPECT_TRUE(contains("KINEMATIC VISCOCITY............... 1.570E-06"));
    // The Reynolds number per unit is the reciprocal of the viscosity: 1 / 1.570E-06 = 6.369E+05.
    EXPECT_TRUE(contains("UNIT REYNOLDS NUMBER.............. 6.369E+05"));
}

TEST_F(ReportsTest, NothingUnderNodl) {
    structures({kJacket});
    analyses(3);
    // The flag and the profile count give the optional parts something to print, so an empty
    // listing shows that NODL suppresses them too.
    TRSPOS.combined = 1;
    CURTAB.NCPRF = 1;
    JOBCOM.IOPT(opt::NODL) = 1;
    PAGHDR();
    PRITLM();
    PRCOMB();
    PRANDF();
    PRHYDF();
    EXPECT_TRUE(listing().empty());
}

}  // namespace
}  // namespace osk
