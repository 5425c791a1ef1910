// The launch input reports: which sections PRLDAT prints for the run, the lines
// of the time integration, hydrodynamic limits and rocker pins, and the print
// nodes of PRUNOD with their page breaks (dates and times masked).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "launch/deck12.h"
#include "launch/kinematics.h"
#include "launch/launchstate.h"
#include "launch_fixture.h"
#include "model/launchblocks.h"
#include "model/strdat.h"

namespace osk {
namespace {

using launchtest::addNodes;

// Fixture for the PRLDAT and PRUNOD listings. Each test fills the shared run-state blocks, calls
// the report and compares the captured listing text, so column positions and blanks are part of
// what is checked.
class ReportsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        STRDAT.NSTRUC = 2;
        // Unit axes for three structures, so that no rotation enters the printed positions.
        for (int s = 1; s <= 3; ++s)
            for (int i = 1; i <= 3; ++i) TSTEP.TR(i, s, i) = 1.0;
        // TIME 100/50/0.1/0.0 and the default limits.
        TSEGS.SEGIS0 = 50.5;
        TSTEP.NSTEPS = 50;
        TSTEP.TLIMIT = 1000.0;
        TSTEP.DT.fill(0.1);
    }
    // Matches one whole listing line exactly, leading blanks included; contains() below finds a
    // fragment anywhere in the text.
    bool has(const std::string& text) {
        const auto lines = listing();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    bool contains(const std::string& text) { return listingText().find(text) != std::string::npos; }
    // The pins of the start-state fixture: heights 2.0, 1.5, 1.0, widths 3, 2, 1,
    // limits 10, 15, 20 degrees, level track with origin (40, 0, 3).
    void launchPins() {
        // Call this after SetUp and before PRLDAT. INISTA comes last because it works on the
        // track, pin and position values set here.
        JOBCOM.ISTAFL = 1;
        for (int i = 1; i <= 3; ++i) TRKDAT.DEBT(i, i) = TRKDAT.DEJT(i, i) = 1.0;
        STRDAT.CGST(1, 2) = 30.0;
        STRDAT.CGST(3, 2) = 5.0;
        // The track origin is the centre of structure 2 plus this offset: (30 + 10, 0, 5 - 2) =
        // (40, 0, 3).
        TSTEP.POBT0(1) = TRKDAT.POBT(1) = 10.0;
        TSTEP.POBT0(3) = TRKDAT.POBT(3) = -2.0;
        // One row per pin: height, width, limit angle. RPNTAB has the value as its first index and
        // the pin as its second, hence the swapped subscripts below.
        const double pins[3][3] = {{2.0, 3.0, 10.0}, {1.5, 2.0, 15.0}, {1.0, 1.0, 20.0}};
        for (int k = 1; k <= 3; ++k)
            for (int v = 1; v <= 3; ++v) TRKDAT.RPNTAB(v, k) = pins[k - 1][v - 1];
        STRDAT.POSN(1, 2) = 40.0;
        STRDAT.POSN(3, 2) = 1.0;
        INISTA();
    }
};

const std::string kFirst = "                              FIRST STEP NUMBER.......  51";
const std::string kGlobal = "G L O B A L    P A R A M E T E R S";
const std::string kLaunch = "P A R A M E T E R S   D I R E C T L Y   R E L A T E D   T O   L A U N C H I N G";

TEST_F(ReportsTest, ExpandedDataOfANewRun) {
    JOBCOM.IOPT(opt::PRED) = 1;
    launchPins();
    PRLDAT();
    EXPECT_TRUE(has(kFirst));
    EXPECT_TRUE(has("                              LAST STEP NUMBER........ 100"));
    EXPECT_TRUE(has("                              NUMBER OF TIME STEPS....  50"));
    EXPECT_TRUE(has("                              TIME LIMIT..............1000.000"));
    EXPECT_TRUE(has("                    SIGNIFICANT FROUDE NUMBER SQUARED.   0.040"));
    EXPECT_TRUE(has("                    VELOCITY PROFILE RATIO............   0.100"));
    EXPECT_TRUE(has("                    VELOCITY ALIGNMENT ANGLE..........   5.730"));
    // The second pin: the height, width and limit come straight from its table row, while the last
    // three numbers are not set by the fixture and have to be computed.
    EXPECT_TRUE(has("                            1.50    2.00      15.000     40.579   0.000   1.406"));
    EXPECT_TRUE(contains(kLaunch));
    EXPECT_TRUE(has("                    TRACK WIDTH......................   0.000"));
    // IRSTAG is still 0 and NCRN is 0, so neither the global parameters nor a crane table may
    // appear.
    EXPECT_FALSE(contains(kGlobal));
    EXPECT_FALSE(contains("C R A N E"));
}

TEST_F(ReportsTest, SectionsOfTheRun) {
    struct Case {
        int stage;
        bool pred, launch, nogl;
        // Expected outcome: the global parameters with the structure properties, the first-step
        // line, and the launch sections.
        bool global, first, launchSections;
    };
    // In these rows the global sections need a nonzero stage, the step line needs PRED, and the
    // launch sections need PRED together with the launch flag. NOGL suppresses all three, as the
    // fourth row shows against the second.
    for (const Case& c : {Case{0, false, true, false, false, false, false}, Case{2, true, true, false, true, true, true},
                          Case{0, true, false, false, false, true, false}, Case{2, true, true, true, false, false, false},
                          Case{1, false, false, false, true, false, false}}) {
        // Every case needs a fresh state and listing, otherwise text printed for an earlier case
        // would satisfy or break the searches of a later one.
        resetRunState();
        SetUp();
        JOBCOM.IRSTAG = c.stage;
        JOBCOM.IOPT(opt::PRED) = c.pred ? 1 : 0;
        JOBCOM.IOPT(opt::NOGL) = c.nogl ? 1 : 0;
        JOBCOM.ISTAFL = c.launch ? 1 : 0;
        PRLDAT();
        EXPECT_EQ(contains(kGlobal), c.global) << c.stage << c.pred;
        EXPECT_EQ(contains("P R O P E R T I E S   O F   S T R U C T U R E   2"), c.global);
        EXPECT_EQ(has(kFirst), c.first);
        EXPECT_EQ(contains(kLaunch), c.launchSections);
        if (c.global && c.first) {
            // A restart run begins with sections A and B.
            const std::string text = listingText();
            EXPECT_LT(text.find(kGlobal), text.find("P R O P E R T I E S"));
            EXPECT_LT(text.find("P R O P E R T I E S"), text.find("P O S I T I O N , V E L O C I T Y"));
        }
    }
}

TEST_F(ReportsTest, StepNumbersBeyondTheirField) {
    JOBCOM.IOPT(opt::PRED) = 1;
    // The last step number, about 1e30 + 2e9, exceeds both the integer range and the
    // four-character field, which must then be filled with asterisks.
    TSEGS.SEGIS0 = 1.0e30;
    TSTEP.NSTEPS = 2000000000;
    PRLDAT();
    EXPECT_TRUE(has("                              LAST STEP NUMBER........****"));
}

TEST_F(ReportsTest, CraneHookTable) {
    JOBCOM.IOPT(opt::PRED) = 1;
    // The hooks refer to this node by its table index 1, while the report prints its label 77.
    addNodes({{77, 0, 0, 0}});
    CRNTAB.NCRN = 2;
    CRNTAB.KIND(1) = 1;
    CRNTAB.ISTR(1) = 1;
    CRNTAB.INOD(1) = 1;
    CRNTAB.TENS(1) = 2.5e5;
    // CVAL is indexed by component, then hook. For kind 1 the three components appear as 0, 0, 1
    // beside AT INFINITY; for kind 3 they are printed as 10, 0, 0 and ZLEN fills the last column.
    CRNTAB.CVAL(3, 1) = 1.0;
    CRNTAB.KIND(2) = 3;
    CRNTAB.ISTR(2) = 2;
    CRNTAB.INOD(2) = 1;
    CRNTAB.TENS(2) = 1.0e6;
    CRNTAB.CVAL(1, 2) = 10.0;
    CRNTAB.ZLEN(2) = 12.5;
    PRLDAT();
    EXPECT_TRUE(has("            1          1         77     2.500E+05         AT INFINITY         0.0000    0.0000    1.0000             N/A"));
    EXPECT_TRUE(has("            2          2         77     1.000E+06   10.000    0.000    0.000              VARIABLE                12.500"));
}

TEST_F(ReportsTest, PrintNodes) {
    // Node 7 of the jacket at (10, 0, -5); centre (0, 0, -10); translation (0, 0, -20).
    addNodes({{7, 10, 0, -5}});
    STRDAT.CGST(3, 1) = -10.0;
    STRDAT.POSN(3, 1) = -20.0;
    PRUNOD();
    EXPECT_TRUE(listing().empty() || !contains("U S E R - R E Q U"));  // an empty list prints nothing
    TSTEP.PRNSTR(1) = 1;
    TSTEP.PRNNOD(1) = 1;
    PRUNOD();
    // The last triple is the node relative to the centre, z = -5 + 10 = 5; the first adds the
    // translation, z = -20 + 5 = -15.
    EXPECT_TRUE(has("         1        7    POSITION          10.000        0.000      -15.000       10.000        0.000        5.000"));
    // 19 nodes: 18 on the first page, then a new page with its heading.
    for (int i = 2; i <= 19; ++i) {
        TSTEP.PRNSTR(i) = 1;
        TSTEP.PRNNOD(i) = 1;
    }
    // Marks where the second report starts, so that the heading and row of the single-node report
    // above are not counted.
    const std::size_t before = listing().size();
    PRUNOD();
    const auto lines = listing();
    std::vector<std::size_t> headings, rows;
    for (std::size_t i = before; i < lines.size(); ++i) {
        if (lines[i].find("P O S I T I O N   O F   U S E R - R E Q U E S T E D   N O D E S") != std::string::npos)
            headings.push_back(i);
        // The label 7 is required along with the word, so only node rows are collected. All 19
        // entries name the same node.
        if (lines[i].find("POSITION   ") != std::string::npos && lines[i].find("    7    ") != std::string::npos)
            rows.push_back(i);
    }
    ASSERT_EQ(headings.size(), 2u);
    ASSERT_EQ(rows.size(), 19u);
    // Indices are zero-based: rows[17] is the 18th node, the last before the second heading, and
    // rows[18] is the 19th, which opens the new page.
    EXPECT_LT(rows[17], headings[1]);
    EXPECT_GT(rows[18], headings[1]);
    // The ruled line seven lines below the second heading shows that the column header is repeated
    // on the new page, not just the title.
    EXPECT_EQ(lines[headings[1] + 7], "     ----------------------------------------------------------------------------------------------------"
                                      "--------");
}

}  // namespace
}  // namespace osk
