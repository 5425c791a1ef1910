// The structure summary: totals, centres and inertia against hand computations,
// the symmetry passes, the checks and their messages, the report and the
// element detail listing, and a deck of tubes read by decks 1-4.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "model/decks14.h"
#include "model/stmass.h"
#include "props_fixture.h"
#include "props_oracle.h"

namespace osk {
namespace {

using modeltest::kPi;
using modeltest::nearRel;

const double kRhow = sp(1025.64);
const double kGravity = sp(9.81);

class StmassTest : public modeltest::PropsFixture {
protected:
    // The numbers on the first listing line that starts with `lead`, after it.
    std::vector<double> numbersAfter(const std::string& lead) {
        for (const auto& l : listing()) {
            if (l.compare(0, lead.size(), lead) != 0) continue;
            std::istringstream in(l.substr(lead.size()));
            std::vector<double> v;
            for (double x; in >> x;) v.push_back(x);
            return v;
        }
        ADD_FAILURE() << "no line starts with \"" << lead << "\"";
        return {};
    }
    // The numbers on the line below the first line that contains `text`.
    std::vector<double> numbersBelow(const std::string& text) {
        const auto lines = listing();
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
            if (lines[k].find(text) == std::string::npos) continue;
            std::istringstream in(lines[k + 1]);
            std::vector<double> v;
            for (double x; in >> x;) v.push_back(x);
            return v;
        }
        ADD_FAILURE() << "no line holds \"" << text << "\"";
        return {};
    }
    int countLines(const std::string& text) {
        int n = 0;
        for (const auto& l : listing())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    int pointMass(double m, double x, double y, double z, int structure = 1) {
        return element(model::kPMAS, {node(x, y, z), 0, 0, material(m), zeroPmas()}, structure);
    }
    int zeroPmas() {
        if (zeroPmas_ == 0) zeroPmas_ = geometry(model::kPMAS, {0, 0, 0, 0, 0, 0, 0});
        return zeroPmas_;
    }
    int quad(std::array<std::array<double, 3>, 4> c) {
        return element(model::kQPPL, {node(c[0][0], c[0][1], c[0][2]), node(c[1][0], c[1][1], c[1][2]),
                                      node(c[2][0], c[2][1], c[2][2]), node(c[3][0], c[3][1], c[3][2]), 0});
    }
    int zeroPmas_ = 0;
};

TEST_F(StmassTest, TwoPointMassesGiveTotalsInertiaAndTheChecks) {
    // 10 at (1,0,0) and 10 at (-1,0,0): SM = 20, centre (0,0,0), IXX = 0,
    // IYY = IZZ = 10 + 10 = 20.  No displacement: message 10 (warning); IXX = 0:
    // message 14 (fatal).
    pointMass(10.0, 1, 0, 0);
    pointMass(10.0, -1, 0, 0);
    STMASS();
    const StrdatBlock& s = STRDAT;
    EXPECT_EQ(s.SMASS(1), 20.0);
    EXPECT_EQ(s.SDISP(1), 0.0);
    EXPECT_EQ(MODCON.TOTMSS, 20.0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.CGST(i, 1), 0.0);
    const double inertia[6] = {0, 0, 0, 20, 0, 20};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(s.STRINR(k, 1), inertia[k - 1]) << k;
    EXPECT_EQ(NWARN, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(listingHas(" **** WARNING **** WEIGHT OF STRUCTURE EXCEEDS MAXIMUM BUOYANCY"));
    EXPECT_TRUE(listingHas(" **** ERROR **** THE MASS MOMENT OF INERTIA, IXX, IS NOT GREATER THAN ZERO.  CHECK YOU MODEL DATA."));

    // The report: the PMAS line, the total, the centres and the inertia row.
    EXPECT_TRUE(listingHas("     * * * * M A S S   A N D   D I S P L A C E D   V O L U M E   W H E N   F U L L Y   S U B M E "
                           "R G E D - S T R U C T U R E   1 * * * *"));
    EXPECT_TRUE(listingHas("   PMAS                    2          20.000                     0.000           196.200"
                           "             0.000"));
    EXPECT_TRUE(listingHas("   T O T A L               2          20.000                     0.000           196.200"
                           "             0.000"));
    EXPECT_TRUE(listingHas("   .. CENTRE OF GRAVITY ......          0.000          0.000          0.000"));
    EXPECT_TRUE(listingHas("         0.00000E+00      0.00000E+00      0.00000E+00      2.00000E+01      0.00000E+00"
                           "      2.00000E+01"));
}

TEST_F(StmassTest, CountsOfAFullModelFitTheirColumns) {
    // 60000 elements (records never resolved, so they add nothing) still show
    // their count in the type line and the total line.
    STRDAT.NELS(1) = 60000;
    ELMTAB.NELTYP(model::kTUBE, 1) = 60000;
    STMASS();
    EXPECT_TRUE(listingContains("   TUBE                60000           0.000"));
    EXPECT_TRUE(listingContains("   T O T A L           60000           0.000"));
}

TEST_F(StmassTest, NoglPrintsNothingButStillChecks) {
    JOBCOM.IOPT(opt::NOGL) = 1;
    pointMass(10.0, 1, 0, 0);
    pointMass(10.0, -1, 0, 0);
    STMASS();
    EXPECT_FALSE(listingContains("M A S S   A N D"));
    EXPECT_FALSE(listingContains("T O T A L"));
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(NWARN, 1);
}

TEST_F(StmassTest, ClosedBoxOfHullPlates) {
    // Box 0..2 by 0..1 by -3..-1, corners counter-clockwise seen from outside:
    // SD = RHOW * 4, centre of buoyancy (1, 0.5, -2), the lateral forces cancel.
    const std::array<std::array<std::array<double, 3>, 4>, 6> faces = {{
        {{{0, 0, -3}, {0, 1, -3}, {2, 1, -3}, {2, 0, -3}}},  // bottom, outward -z
        {{{0, 0, -1}, {2, 0, -1}, {2, 1, -1}, {0, 1, -1}}},  // top, +z
        {{{0, 0, -3}, {0, 0, -1}, {0, 1, -1}, {0, 1, -3}}},  // x = 0, -x
        {{{0, 0, -3}, {2, 0, -3}, {2, 0, -1}, {0, 0, -1}}},  // y = 0, -y
        {{{0, 1, -3}, {0, 1, -1}, {2, 1, -1}, {2, 1, -3}}},  // y = 1, +y
        {{{2, 0, -3}, {2, 1, -3}, {2, 1, -1}, {2, 0, -1}}},  // x = 2, +x (last: dropped below)
    }};
    // The corners really run counter-clockwise seen from outside: the right-hand
    // normal points away from the box centre.
    for (const auto& f : faces) {
        double u[3], v[3], mid[3];
        for (int i = 0; i < 3; ++i) {
            u[i] = f[1][i] - f[0][i];
            v[i] = f[2][i] - f[0][i];
            mid[i] = (f[0][i] + f[2][i]) / 2 - (i == 0 ? 1.0 : i == 1 ? 0.5 : -2.0);
        }
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        ASSERT_GT(n[0] * mid[0] + n[1] * mid[1] + n[2] * mid[2], 0.0);
    }
    for (const auto& f : faces) quad(f);
    JOBCOM.IOPT(opt::NOGL) = 0;
    STMASS();
    EXPECT_TRUE(nearRel(STRDAT.SDISP(1), 4.0 * kRhow));
    EXPECT_TRUE(nearRel(STRDAT.TDISP(model::kQPPL), 4.0 * kRhow));
    EXPECT_TRUE(listingHas("   .. CENTRE OF BUOYANCY .....          1.000          0.500         -2.000"));
    EXPECT_FALSE(listingContains("LATERAL HYDROSTATIC"));
    EXPECT_EQ(NWARN, 0);

    // Without the +x face the pressure on the -x face is not balanced: message 1.
    --MODCON.MAXE;
    --STRDAT.NELS(1);
    STMASS();
    EXPECT_TRUE(listingHas(" **** MODELLING WARNING  /01 ****"));
    EXPECT_TRUE(listingContains("LATERAL HYDROSTATIC FORCE IMBALANCE IN THE X DIRECTION"));
    EXPECT_FALSE(listingContains("IN THE Y DIRECTION"));
    EXPECT_EQ(NWARN, 1);
}

TEST_F(StmassTest, MirrorPassesRepeatOnlyTheHullPlates) {
    // A TPPL triangle (displaced mass 0.5 RHOW) and a PBOY of 100: the plate
    // counts once per pass (ISYMX * ISYMY passes), the buoy once.
    struct Case {
        int symx, symy, copies;
    };
    const int plate = element(model::kTPPL, {node(0, 0, -1), node(0, 1, -1), node(1, 0, -1), 0, 0});
    element(model::kPBOY, {node(3, 3, -3), 0, 0, material(100.0), 0});
    (void)plate;
    for (const Case k : {Case{1, 1, 1}, Case{2, 1, 2}, Case{1, 2, 2}, Case{2, 2, 4}}) {
        STRDAT.ISYMX(1) = k.symx;
        STRDAT.ISYMY(1) = k.symy;
        STMASS();
        EXPECT_TRUE(nearRel(STRDAT.TDISP(model::kTPPL), k.copies * 0.5 * kRhow)) << k.symx << k.symy;
        EXPECT_EQ(STRDAT.TDISP(model::kPBOY), 100.0) << k.symx << k.symy;
    }
}

TEST_F(StmassTest, StructuresInTurnRestartKeepsTheStoredValues) {
    // Structure 1: 10 at (2,0,0) and an element whose node word was never
    // resolved (skipped); structure 2: 5 at (0,4,0).
    pointMass(10.0, 2, 0, 0, 1);
    element(model::kPMAS, {0, 0, 0, 1, zeroPmas()}, 1);
    element(model::kTUBE, {1, 70000000, 0, 1, 1}, 1);
    element(model::kETUB, {-5, 70000000, 0, 0, 0}, 1);  // listed with its nodes at the origin
    JOBCOM.IOPT(opt::PPEL) = 1;
    pointMass(5.0, 0, 4, 0, 2);
    STRDAT.NSTRUC = 2;
    STMASS();
    EXPECT_EQ(STRDAT.SMASS(1), 10.0);
    EXPECT_EQ(STRDAT.CGST(1, 1), 2.0);
    EXPECT_EQ(STRDAT.SMASS(2), 5.0);
    EXPECT_EQ(STRDAT.CGST(2, 2), 4.0);
    EXPECT_EQ(MODCON.TOTMSS, 5.0);  // the structure summed last

    // A restart run recomputes the sums but keeps what the restart file gave.
    JOBCOM.IRSTAG = 1;
    STRDAT.SMASS(1) = 7.0;
    STRDAT.CGST(1, 1) = -1.0;
    STRDAT.STRINR(1, 1) = 3.0;
    STMASS();
    EXPECT_EQ(STRDAT.SMASS(1), 7.0);
    EXPECT_EQ(STRDAT.CGST(1, 1), -1.0);
    EXPECT_EQ(STRDAT.STRINR(1, 1), 3.0);
    EXPECT_EQ(MODCON.TOTMSS, 5.0);
}

TEST_F(StmassTest, ElementDetailsPageEveryFortyLines) {
    // 45 tubes of two lines each: headings before tubes 1, 22 (42 lines written)
    // and 43.  The first tube is the hand case of the tube properties.
    JOBCOM.IOPT(opt::PPEL) = 1;
    JOBCOM.IOPT(opt::NOGL) = 1;
    const int mat = material(7850.0);
    const int geo = geometry(model::kTUBE, {1.0, 0.05, 0.0, 0, 0, 0.8, 1.9});
    for (int k = 0; k < 45; ++k) tube({0, 0, -1.0 * k}, {10, 0, -1.0 * k}, mat, geo);
    STMASS();
    EXPECT_EQ(countLines("P R O P E R T I E S   O F   E L E M E N T S   I N   D E T A I L - - S T R U C T U R E   1"), 3);
    EXPECT_EQ(countLines("ENDCUTS/"), 3);
    // Written by gfortran with the same edit descriptors:
    // (I6,1X,A4,1X,I2,3F8.2,F8.2,F7.3,2X,A3,2F7.2,F7.3,2E8.2,3E8.1,2F5.2)
    EXPECT_TRUE(listingHas("  1001 TUBE  1    0.00    0.00    0.00    1.00  0.050   NO   0.00   0.00 10.0000.12E+050.81E+04"
                           " 0.3E+04 0.1E+06 0.1E+06 1.90 0.80"));
    EXPECT_TRUE(listingHas("             2   10.00    0.00    0.00"));
}

// ---------------------------------------------------------------- a deck of tubes

TEST_F(StmassTest, DeckOfTubesReadByDecks1To4) {
    // Three tubes read from a reformatted card file:
    //   A: (0,0,0)-(10,0,0),   D 1.0, t 0.05, density 7850
    //   B: (10,0,0)-(10,0,-20), D 1.2, t 0.04, density 7850
    //   C: (0,0,0)-(0,6,-8),   D 0.8, t 0.02, density 7800, free-flooding
    // Each: m = rho pi (D - t) t L, b = RHOW pi D^2/4 L (C: RHOW pi (D - t) t L),
    // centre c, tensor Ia n n^T + It (I - n n^T) about c with Ia = m (D^2 + Di^2)/8,
    // It = m (L^2 + 0.75 (D^2 + Di^2))/12 (props_oracle.h).
    using modeltest::record;
    using modeltest::right;
    using modeltest::section;
    auto f10 = [](double v) { return right(std::to_string(v).substr(0, 9), 10); };
    auto i5 = [](int v) { return right(std::to_string(v), 5); };
    auto nodeCard = [&](int n, double x, double y, double z) {
        return record({{7, "NODE"}, {16, i5(n)}, {21, f10(x)}, {31, f10(y)}, {41, f10(z)}});
    };
    auto tubeCard = [&](int e, int n1, int n2, int m, int g) {
        return record({{7, "STRE"}, {12, "TUBE"}, {16, i5(e)}, {21, i5(n1)}, {26, i5(n2)}, {31, i5(0)}, {36, i5(m)},
                       {41, i5(g)}});
    };
    std::vector<std::string> cards;
    for (auto part : {section(1, "COOR", {nodeCard(1, 0, 0, 0), nodeCard(2, 10, 0, 0), nodeCard(3, 10, 0, -20),
                                          nodeCard(4, 0, 6, -8)}),
                      section(2, "ELEM", {tubeCard(11, 1, 2, 1, 1), tubeCard(12, 2, 3, 1, 2), tubeCard(13, 1, 4, 2, 3)}),
                      section(3, "MATE", {record({{7, "MATE"}, {16, i5(1)}, {21, f10(7850)}}),
                                          record({{7, "MATE"}, {16, i5(2)}, {21, f10(7800)}})}),
                      section(4, "GEOM", {record({{7, "GEOM"}, {12, "TUBE"}, {16, i5(1)}, {21, f10(1.0)}, {31, f10(0.05)}}),
                                          record({{7, "GEOM"}, {12, "TUBE"}, {16, i5(2)}, {21, f10(1.2)}, {31, f10(0.04)}}),
                                          record({{7, "GEOM"}, {12, "TUBE"}, {16, i5(3)}, {21, f10(0.8)}, {31, f10(0.02)},
                                                  {41, f10(1.0)}})})})
        cards.insert(cards.end(), part.begin(), part.end());
    cardFile(cards);
    JOBCOM.NEWFRM = 4;
    RC1();
    RC2();
    RC3();
    RC4();
    ASSERT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    STRDAT.NSTRUC = 1;
    STRDAT.NELS(1) = MODCON.MAXE;
    STMASS();

    const modeltest::OracleSummary hand =
        modeltest::tubeSummary({{{0, 0, 0}, {10, 0, 0}, 1.0, 0.05, 7850, false},
                                {{10, 0, 0}, {10, 0, -20}, 1.2, 0.04, 7850, false},
                                {{0, 0, 0}, {0, 6, -8}, 0.8, 0.02, 7800, true}},
                               kPi, kRhow);
    const double SM = hand.mass, SD = hand.displaced;
    EXPECT_TRUE(nearRel(STRDAT.SMASS(1), SM));
    EXPECT_TRUE(nearRel(STRDAT.SDISP(1), SD));
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(nearRel(STRDAT.CGST(i, 1), hand.cg[i - 1]));
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(nearRel(STRDAT.STRINR(k, 1), hand.inertia[k - 1], 1e-10)) << k;

    // The report agrees to its printed digits: six significant figures or better.
    const auto total = numbersAfter("   T O T A L");
    ASSERT_EQ(total.size(), 5u);
    EXPECT_EQ(total[0], 3.0);
    EXPECT_NEAR(total[1], SM, 5e-4);
    EXPECT_NEAR(total[2], SD, 5e-4);
    EXPECT_NEAR(total[3], SM * kGravity, 5e-4);
    EXPECT_NEAR(total[4], SD * kGravity, 5e-4);
    const auto cgPrinted = numbersAfter("   .. CENTRE OF GRAVITY ......");
    const auto cbPrinted = numbersAfter("   .. CENTRE OF BUOYANCY .....");
    ASSERT_EQ(cgPrinted.size(), 3u);
    ASSERT_EQ(cbPrinted.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cgPrinted[static_cast<std::size_t>(i)], hand.cg[i], 5e-4);
        EXPECT_NEAR(cbPrinted[static_cast<std::size_t>(i)], hand.cb[i], 5e-4);
    }
    const auto inertia = numbersBelow("I XX");
    ASSERT_EQ(inertia.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(nearRel(inertia[static_cast<std::size_t>(k)], hand.inertia[k], 5e-6)) << k + 1;
}

}  // namespace
}  // namespace osk
