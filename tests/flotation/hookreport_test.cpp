// The crane-hook and sea-bed load report: single lines, a sling of four lines
// to one hook with its totals, a sea-bed group with the offset of its anchor,
// and lines of another structure left out.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "flot_fixture.h"
#include "flotation/geometry.h"
#include "loads/cables.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

class HookReportTest : public flottest::FlotFixture {
protected:
    void SetUp() override {
        FlotFixture::SetUp();
        STRDAT.NSTRUC = 2;
        flotation::matrixFromAngles(1);
        STRDAT.POSN(1, 1) = 1.0, STRDAT.POSN(2, 1) = 2.0, STRDAT.POSN(3, 1) = -3.0;
        NANAL = 1;
        NADEFS(7, 1) = 1, NADEFS(8, 1) = 2;
        for (int k = 1; k <= 6; ++k) {
            NODTAB.NODNO(k) = 100 + k;
            NODTAB.X(k) = k, NODTAB.Y(k) = 0.0, NODTAB.Z(k) = 0.0;
        }
        MODCON.NNODE = 6;
        CABTAB.CHTYPE(1) = kCharSeaBedSpring;
    }
    // Line n: end 1 on structure s at node, sling number (0 none), group size,
    // characteristic, hook or anchor point, force on the structure.
    void line(int n, int s, int node, int sling, int size, int ch, std::array<double, 3> point,
              std::array<double, 3> force) {
        CABTAB.LREC(1, n) = s, CABTAB.LREC(2, n) = node, CABTAB.LREC(3, n) = 0, CABTAB.LREC(4, n) = 0;
        CABTAB.LREC(5, n) = ch, CABTAB.LREC(6, n) = size, CABTAB.LREC(7, n) = sling;
        for (int k = 0; k < 3; ++k) {
            CABTAB.LREAL(3 + k, n) = point[static_cast<std::size_t>(k)];
            CABTAB.HAWTEN(1 + k, n) = force[static_cast<std::size_t>(k)];
        }
    }
    int count(const std::string& text) {
        int n = 0;
        for (const auto& l : listing())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    static std::vector<double> numbers(const std::string& l, std::size_t from = 0) {
        std::istringstream in(l.substr(from));
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        return v;
    }
};

TEST_F(HookReportTest, SlingTotalsAndSeaBedOffset) {
    // 1 single line; 2-5 a sling to the hook at (0, 0, 20); 6 a line of
    // structure 2; 7-8 a sea-bed group anchored at (10, 0, -100).
    line(1, 1, 1, 0, 1, 0, {0.0, 0.0, 50.0}, {0.0, 0.0, 100.0});
    const std::array<std::array<double, 3>, 4> legs = {{{1.0, 2.0, 10.0}, {3.0, 0.0, 10.0}, {0.0, 0.0, 10.0},
                                                        {0.0, 0.0, 10.0}}};
    for (int k = 0; k < 4; ++k) line(2 + k, 1, 2 + k, 1, 4, 0, {0.0, 0.0, 20.0}, legs[static_cast<std::size_t>(k)]);
    line(6, 2, 6, 0, 1, 0, {0.0, 0.0, 0.0}, {5.0, 5.0, 5.0});
    line(7, 1, 6, 2, 2, 1, {10.0, 0.0, -100.0}, {0.0, 0.0, -7.0});
    line(8, 1, 1, 2, 2, 1, {10.0, 0.0, -100.0}, {0.0, 0.0, -8.0});
    CABTAB.NLINES = 8;
    CABTAB.NLCOMB(1) = 8, CABTAB.LFIRST(1) = 1;

    PRHKSB(1, 1, 1, 1, 4, 1);  // not the last increment
    EXPECT_TRUE(listing().empty());
    PRHKSB(1, 1, 1, 2, 4, 1);
    EXPECT_EQ(count("* * * * C R A N E   H O O K / S E A   B E D   L O A D S * * * * "), 1);
    EXPECT_EQ(count("                                       RECORD NUMBER        4 - ANALYSIS NUMBER    1"), 1);

    std::vector<std::vector<double>> rows;
    std::vector<double> total, offset;
    for (const auto& l : listing()) {
        if (l.rfind(" TOTAL HOOK", 0) == 0) total = numbers(l, 11);
        else if (l.size() > 110 && l.find_first_not_of(' ') > 100) offset = numbers(l);
        else if (l.size() > 100 && l[1] != '-' && numbers(l).size() == 15) rows.push_back(numbers(l));
    }
    ASSERT_EQ(rows.size(), 7u);  // the line of structure 2 left out
    // Line 1: number, node, |F|, F, M = (A - CG) x F with A - CG = (-1, -2, 53), X1, A.
    EXPECT_EQ(rows[0], (std::vector<double>{1, 101, 100, 0, 0, 100, -200, 100, 0, 2, 2, -3, 0, 0, 50}));
    EXPECT_EQ(rows[5][0], 7.0);
    // The sling's totals: sum of forces (4, 2, 40) and of (A - CG) x F with
    // A - CG = (-1, -2, 23) for every leg.
    double M[3] = {};
    for (const auto& f : legs) {
        const double r[3] = {-1.0, -2.0, 23.0};
        M[0] += r[1] * f[2] - r[2] * f[1];
        M[1] += r[2] * f[0] - r[0] * f[2];
        M[2] += r[0] * f[1] - r[1] * f[0];
    }
    ASSERT_EQ(total.size(), 7u);
    EXPECT_NEAR(total[0], std::sqrt(16.0 + 4.0 + 1600.0), 0.05);
    EXPECT_EQ((std::vector<double>{total[1], total[2], total[3]}), (std::vector<double>{4.0, 2.0, 40.0}));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(total[4 + static_cast<std::size_t>(k)], M[k], 0.5) << k;
    EXPECT_EQ(count(" TOTAL HOOK"), 1);
    // The sea-bed group ends with its anchor seen from the last line's node:
    // (10, 0, -100) - (1 + 1, 2, -3).
    EXPECT_EQ(offset, (std::vector<double>{8.0, -2.0, -97.0}));
}

// A crane wire (end 1 fixed in space) belongs to the structure its legs hang
// from; its own force stays out of the hook total.
TEST_F(HookReportTest, CraneWireBelongsToItsLegs) {
    line(1, 0, 6, 3, 3, 0, {0.0, 0.0, 30.0}, {0.0, 0.0, -99.0});
    line(2, 1, 1, 3, 3, 0, {0.0, 0.0, 30.0}, {0.0, 0.0, 20.0});
    line(3, 1, 2, 3, 3, 0, {0.0, 0.0, 30.0}, {0.0, 0.0, 30.0});
    CABTAB.NLINES = 3;
    CABTAB.NLCOMB(1) = 3, CABTAB.LFIRST(1) = 1;
    PRHKSB(1, 1, 1, 2, 4, 2);
    EXPECT_TRUE(listing().empty());
    PRHKSB(1, 1, 1, 2, 4, 1);
    std::vector<double> total;
    int rows = 0;
    for (const auto& l : listing()) {
        if (l.rfind(" TOTAL HOOK", 0) == 0) total = numbers(l, 11);
        else if (l.size() > 100 && l[1] != '-' && numbers(l).size() == 15) ++rows;
    }
    EXPECT_EQ(rows, 3);
    ASSERT_EQ(total.size(), 7u);
    EXPECT_EQ(total[3], 50.0);
}

}  // namespace
}  // namespace osk
