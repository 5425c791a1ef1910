// The auxiliary items through the recording device: crane-hook lines, rocker arms,
// launch tracks and control-flooded members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "launch/launchstate.h"
#include "loads/cables.h"
#include "plotting/imagedriver.h"
#include "plotting/plotlink.h"
#include "view_fixture.h"

namespace {

using namespace osk;
using std::size_t;

class AuxiliaryItems : public plottest::ViewTest {
protected:
    // One crane-hook line of structure 1 from a node at the origin to `far`.
    void craneLine(int kind, double x, double y, double z, double length) {
        const int n = node(0.0, 0.0, 0.0);
        CHKLST.NCHLDS = 1;
        CHKLST.NCHS(1) = 1;
        CHKLST.NNCH(1) = n;
        CHKLST.CHPN(1, 1) = x;
        CHKLST.CHPN(2, 1) = y;
        CHKLST.CHPN(3, 1) = z;
        CHKLST.NCHLT(1) = kind;
        CHKLST.ZTL(1) = length;
    }
    // Three rockers on the lead barge, which stands at its model position.
    static void rockers() {
        JOBCOM.ISTAFL = 1;
        TRKDAT.TRKWID = 10.0;
        const double pins[3][3] = {{4.0, 6.0, 0.1}, {3.0, 4.0, 0.2}, {2.0, 2.0, 0.3}};
        for (size_t i = 1; i <= 3; ++i) {
            TRKDAT.DEBT(i, i) = 1.0;
            for (size_t v = 1; v <= 3; ++v) ROCKER.RPST(v, i) = pins[i - 1][v - 1];
        }
    }
    std::vector<std::string> draw(void (*routine)(int), int is) {
        plottest::RecordingDevice dev;
        routine(is);
        return dev.calls;
    }
};

TEST_F(AuxiliaryItems, CraneLinesByKind) {
    struct Case {
        const char* name;
        int kind;
        double x, y, z, length;
        int lines;
    };
    const Case cases[] = {
        // Two side lines, the attachment cross (its Y arm points into the page), the hook cross and circle.
        {"sling exactly its length", 3, 0.0, 0.0, 50.0, 50.0, 2 + 2 + 2 + 10},
        // The 10 units of stretch add three dashes per side.
        {"stretched sling", 3, 0.0, 0.0, 50.0, 40.0, 2 + 6 + 2 + 2 + 10},
        // Side lines, one arrowhead, the attachment cross.
        {"force", 1, 0.0, 0.0, 7.0, 0.0, 2 + 3 + 2},
        // Side lines, a double arrowhead, the attachment cross.
        {"winch", 2, 0.0, 0.0, 50.0, 0.0, 2 + 6 + 2},
        // Into the page: the marks only.
        {"sling into the page", 3, 0.0, 50.0, 0.0, 10.0, 2 + 2 + 10},
        // Into the page: the arrowhead has no extent in the picture, the marks stay.
        {"winch into the page", 2, 0.0, 50.0, 0.0, 0.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetRunState();
        ViewTest::SetUp();
        craneLine(c.kind, c.x, c.y, c.z, c.length);
        const auto calls = draw(PLCRAN, 1);
        EXPECT_EQ(countOf(calls, "gddm line"), c.lines);
    }
    // A force is an arrow 0.1 WIDTH long whose head reaches 0.015 WIDTH further.
    resetRunState();
    ViewTest::SetUp();
    craneLine(1, 0.0, 0.0, 7.0, 0.0);
    const auto calls = draw(PLCRAN, 1);
    EXPECT_EQ(countOf(calls, "gddm line -0.25 10"), 1);  // a side line ends at the tip
    EXPECT_EQ(countOf(calls, "gddm line 0 11.5"), 1);     // the head's point
}

TEST_F(AuxiliaryItems, CraneHookListOfAStructure) {
    const int a = node(0.0, 0.0, 0.0), b = node(5.0, 0.0, 30.0);
    CABTAB.LFIRST(2) = 1;
    CABTAB.NLCOMB(2) = 3;
    const int recs[3][4] = {{1, a, 0, 0}, {2, a, 0, 0}, {1, a, 1, b}};
    const int kinds[3] = {kLineNonLinear, kLineWinch, kLineElastic};
    for (size_t j = 1; j <= 3; ++j) {
        for (size_t i = 1; i <= 4; ++i) CABTAB.LREC(i, j) = recs[j - 1][i - 1];
        CABTAB.LTYPE(j) = kinds[j - 1];
        CABTAB.LREAL(2, j) = 10.0 * static_cast<double>(j);
        CABTAB.LREAL(5, j) = 99.0;
    }
    CPCRAN(1, 2);
    ASSERT_EQ(CHKLST.NCHLDS, 2);
    EXPECT_EQ(CHKLST.NCHLT(1), kLineElastic);  // drawn as a sling
    EXPECT_EQ(CHKLST.CHPN(3, 1), 99.0);
    EXPECT_EQ(CHKLST.ZTL(2), 30.0);
    EXPECT_EQ(CHKLST.CHPN(1, 2), 5.0);  // the far node's position
    EXPECT_EQ(CHKLST.CHPN(3, 2), 30.0);
    CPCRAN(3, 2);
    EXPECT_EQ(CHKLST.NCHLDS, 0);
}

TEST_F(AuxiliaryItems, RockersStopAtTheirLimits) {
    rockers();
    LCONTC.ROKROT = 0.6;  // the three limits together
    const auto atLimits = draw(PLRKGM, 2);
    EXPECT_GT(countOf(atLimits, "gddm line"), 0);
    LCONTC.ROKROT = 5.0;
    EXPECT_EQ(draw(PLRKGM, 2), atLimits);
    LCONTC.ROKROT = 0.3;
    EXPECT_NE(draw(PLRKGM, 2), atLimits);
    // Only the lead barge has rockers, and only with the start state.
    EXPECT_TRUE(draw(PLRKGM, 1).empty());
    JOBCOM.ISTAFL = 0;
    EXPECT_TRUE(draw(PLRKGM, 2).empty());
}

TEST_F(AuxiliaryItems, TracksOfTheStructures) {
    TRKDAT.TRKWID = 4.0;
    TRKDAT.TRKLJ = 50.0;
    TRKDAT.TRKLB = 60.0;
    for (size_t i = 1; i <= 3; ++i) TRKDAT.DEJT(i, i) = TRKDAT.DEBT(i, i) = 1.0;
    // Across the track points into the page: its end has no extent, the sides coincide.
    const auto jacket = draw(PLTRAK, 1);
    EXPECT_EQ(countOf(jacket, "gddm line"), 4);
    EXPECT_EQ(countOf(jacket, "gddm line -50 0"), 1);  // a side runs the track's length back
    EXPECT_EQ(countOf(jacket, "gddm line 2 0"), 1);    // the mark points ahead on the jacket
    const auto barge = draw(PLTRAK, 2);
    EXPECT_EQ(countOf(barge, "gddm line -60 0"), 1);
    EXPECT_EQ(countOf(barge, "gddm line -2 0"), 1);    // and back on the barge
    EXPECT_TRUE(draw(PLTRAK, 3).empty());  // no connection to a trailing barge
}

TEST_F(AuxiliaryItems, ControlFloodedMemberOverfilled) {
    geometry(1, 10.0);
    const int e = element(4, node(0.0, 0.0, 0.0), node(0.0, 0.0, 100.0), 150, 1);
    plottest::RecordingDevice dev;
    PLCFMB(1, e);
    // The fill runs the whole member, the number reads 150 and the letter F.
    const auto& calls = dev.calls;
    bool fill = false;
    for (size_t k = 1; k < calls.size(); ++k) fill = fill || (calls[k - 1] == "gddm move 0 0" && calls[k] == "gddm line 0 100");
    EXPECT_TRUE(fill);
    EXPECT_EQ(countOf(calls, "gddm text 3 '150'"), 1);
    EXPECT_EQ(countOf(calls, "gddm text 1 'F'"), 1);
    // Two side lines, a full circle of 20 and a half circle of 10.
    EXPECT_EQ(countOf(calls, "gddm line"), 2 + 20 + 10 + 1);
}

}  // namespace
