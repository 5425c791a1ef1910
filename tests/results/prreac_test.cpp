// Tests of the reactional and residual forces report on scratch records written
// here: records under the element numbers they carry, node totals, the tube end
// loads with ECCENT, the two forms of the balance report and the page control.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../model/decks_fixture.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "results/loadgen.h"

namespace osk {
namespace {

// Values as the listing prints them: exponent form, width 16, 6 decimals.
std::string e16(std::initializer_list<double> values) {
    std::string s;
    for (double v : values) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%16.6E", v);
        s += buf;
    }
    return s;
}

class ReactionsReport : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        IOUNIT.NSD13 = 45;
        ASSERT_EQ(rf::open(IOUNIT.NSD13, {.name = "", .status = rf::OpenStatus::Scratch, .form = rf::Form::Unformatted}),
                  rf::kOk);
        JOBCOM.ILCASE = 1;
        // Jacket at rest, axes along the global axes, centre of gravity at the origin.
        TSTEP.XREF(1, 1) = TSTEP.YREF(2, 1) = TSTEP.ZREF(3, 1) = 1.0;
        STRDAT.NSTRUC = 1;
        // Nodes 1-3 on the x axis at 0, 10, 20; elements 101 TUBE, 102 BEAM, 103 TUBE.
        MODCON.NNODE = 3;
        for (int i = 1; i <= 3; ++i) NODTAB.NODNO(i) = 10 * i, NODTAB.X(i) = 10.0 * (i - 1);
        const int types[3] = {model::kTUBE, model::kBEAM, model::kTUBE};
        for (int e = 1; e <= 3; ++e) {
            ELMTAB.ELEMNO(e) = 100 + e;
            ELMTAB.ELEM(6, e) = types[e - 1];
        }
        STRDAT.NELS(1) = STRDAT.NELTOT = 3;
    }
    void TearDown() override {
        rf::close(IOUNIT.NSD13);
        ModelFixture::TearDown();
    }
    // A tube record between nodes a and b with vertical loads fa and fb at them.
    void tubeRecord(int e, int a, int b, double fa, double fb) {
        LoadScratchRecord r;
        r.element = e;
        r.type = model::kTUBE;
        r.nodes(1) = a, r.nodes(2) = b, r.nodes(3) = 4;
        r.loads(1)(3) = fa;
        r.loads(2)(3) = fb;
        r.loads(3)(1) = 11.0, r.loads(4)(1) = 22.0;
        for (int i = 1; i <= 3; ++i) r.axes(i, i) = 1.0;
        writeLoadScratch(r);
    }
    bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
    int countOf(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }
};

TEST_F(ReactionsReport, RecordsGoUnderTheirOwnElementsAndSharedNodesAreSummed) {
    tubeRecord(1, 1, 2, -100.0, -200.0);
    tubeRecord(3, 2, 3, -300.0, -400.0);
    PRREAC();
    const std::string text = listingText();
    EXPECT_TRUE(has(text, "   101     TUBE   NODE 1     10"));
    EXPECT_TRUE(has(text, "   103     TUBE   NODE 1     20"));
    EXPECT_FALSE(has(text, "   102 ")) << text;
    EXPECT_TRUE(has(text, "                  NODE 2     30"));
    // Node 20 is listed once in the totals with -500 in Z.
    EXPECT_TRUE(has(text, "                20  " + e16({0, 0, -500})));
    EXPECT_EQ(countOf(text, "                20  "), 1);
    // No ECCENT: no tube end loads; separated: the short report without load case.
    EXPECT_FALSE(has(text, "E L E M E N T   E N D"));
    const std::size_t balance = text.find("R E A C T I O N A L");
    ASSERT_NE(balance, std::string::npos);
    EXPECT_FALSE(has(text.substr(balance), "LOAD CASE NUMBER="));
    // Residual at the centre of gravity (origin): Fz = -1000, My = -(10*200 + 10*300 + 20*400).
    EXPECT_TRUE(has(text, "   RESIDUAL FORCE(AT C.O.G.)   " + e16({0, 0, -1000, 0, 13000, 0})))
        << text;
    EXPECT_EQ(countOf(text, " JOB TITLE-"), 3);
}

TEST_F(ReactionsReport, EccentWordAddsTheTubeEndLoads) {
    JOBCOM.IECCNT = -1;
    tubeRecord(1, 1, 2, -100.0, -200.0);
    PRREAC();
    const std::string text = listingText();
    EXPECT_TRUE(has(text, "* * * * E L E M E N T   E N D   L O A D S   O F   T U B E   M E M B E R * * * *"));
    EXPECT_TRUE(has(text, "   101     TUBE   END 1      10    " + e16({11})));
    EXPECT_TRUE(has(text, "                  END 2      20    " + e16({22})));
    EXPECT_EQ(countOf(text, "LOAD CASE NUMBER=   1"), 3);
}

TEST_F(ReactionsReport, OnTheBargeTheResidualIsAgainstTheContactReaction) {
    RKRDAT.NCNPT = 1;
    JOBCOM.NRPIN = 1;
    TSTEP.DEFLT(1, 1) = TSTEP.DEFLT(2, 2) = TSTEP.DEFLT(3, 3) = 1.0;
    tubeRecord(1, 1, 2, -100.0, -200.0);
    LCONTC.REACTF(3) = 300.0;   // the barge carries the weight at the pin (origin)
    LCONTC.REACTF(5) = -2000.0;
    // A lead barge pushing 50 along the track, the rocker with its own equation.
    RKRDAT.NCONST = 1;
    RKRDAT.NROKIN = 2;
    LCONTC.REA(1) = 50.0;
    for (int i = 1; i <= 3; ++i) RKRDAT.RPREF(i, i) = 1.0;
    PRREAC();
    const std::string text = listingText();
    EXPECT_EQ(countOf(text, "LOAD CASE NUMBER="), 3);
    EXPECT_TRUE(has(text, "   ROCKER NUMBER OPERATIVE               1"));
    EXPECT_TRUE(has(text, "   MAGNITUDE OF EXT FORCE(LSA) " + e16({0, 0, -300, 0, 2000, 0})))
        << text;
    EXPECT_TRUE(has(text, "   RESIDUAL FORCE              " + e16({0, 0, 0, 0, 0, 0})));
    EXPECT_TRUE(has(text, "   ROCKER PIN REACTION   (LSA) "));
    EXPECT_TRUE(has(text, "   JACKET TRACK FORCE    (LTA) "));
    EXPECT_TRUE(has(text, "   POSITION OF LEAD BARGE FORCE"));
    EXPECT_TRUE(has(text, "   LEAD BARGE FORCE      (LSA) " + e16({50, 0, 0, 0, 0, 0})));
    EXPECT_TRUE(has(text, "   JACKET TRACK FORCE    (LSA) " + e16({-50, 0, 300, 0, -2000, 0})));
    EXPECT_TRUE(has(text, "   FORWARD STARBOARD           "));
    EXPECT_FALSE(has(text, "N.B.RESIDUAL"));
}

TEST_F(ReactionsReport, PageChangesComeBeforeTheElementAfterTheFortiethLine) {
    // 15 elements of 3 lines each: the 14th starts after line 39 and runs to line
    // 42 on the first page; the 15th begins a new page.
    for (int k = 0; k < 15; ++k) tubeRecord(1, 1, 2, -1.0, -1.0);
    ELMTAB.ANYLOD = 1;
    PRREAC();
    const std::string text = listingText();
    EXPECT_EQ(countOf(text, "* * * * L O A D S   O N   E A C H   M E M B E R * * * *"), 2);
    const std::size_t second = text.find("L O A D S   O N", text.find("L O A D S   O N") + 1);
    EXPECT_EQ(countOf(text.substr(second), "   101     TUBE"), 1);
    EXPECT_TRUE(has(text, "N.B.RESIDUAL FORCE WILL GENERALLY BE NON-ZERO FOR LOADS ON SELECTED ELEMENTS ONLY"));
}

}  // namespace
}  // namespace osk
