// The end-of-launch time-history reports read from the scratch file THSCR: the
// print nodes, the ballast totals and the crane-hook loads.  The tests write the
// step records themselves in the file's layout (88-byte printed-node records,
// 40-byte ballast records) and check them with an independent reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "../launch/launch_fixture.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "platform/recfile.h"
#include "results/thist.h"

namespace osk {
namespace {

// Checks three printed reports against hand-made step data, so the expected lines can be worked
// out without running a launch. A test first sets the counts and lists in the shared run state,
// then writes records to the scratch unit in the order node, ballast, hook within a step. The
// report under test reads them back and prints to the listing, which the test compares line by
// line or by counting. The counts must agree with the records written, because they tell a report
// how many records to pass over in a step.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Keeps the scratch file open on NSD3 for the whole test; the writers append to it and the reports
// read from the same unit.
class HistoryReportTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        modeltest::ModelFixture::SetUp();
        PAGHDR();  // the first call only sets up
        // A named file rather than a nameless scratch one, since the python reader has to open it
        // by its path.
        scratch_ = listingPath() + ".thscr";
        ASSERT_EQ(rf::open(IOUNIT.NSD3, {.name = scratch_, .status = rf::OpenStatus::Unknown, .form = rf::Form::Unformatted}), rf::kOk);
    }
    void TearDown() override {
        rf::close(IOUNIT.NSD3);
        modeltest::ModelFixture::TearDown();
    }
    // n print nodes (internal 1..n, users 100 + i) on structure 1.
    static void printNodes(int n) {
        std::vector<launchtest::Node> nodes;
        for (int i = 1; i <= n; ++i) nodes.push_back({100 + i, 0.0, 0.0, 0.0});
        launchtest::addNodes(nodes);
        for (int i = 1; i <= n; ++i) TSTEP.PRNNOD(i) = i, TSTEP.PRNSTR(i) = 1;
    }
    // Writes nine consecutive values from base, so that a swapped or shifted column shows: base 1
    // lists as 1.000 to 9.000. Two 4-byte integers and ten doubles make the 88 bytes.
    void nodeRecord(int node, int s, double time, double base) {
        double v[9];
        for (int i = 0; i < 9; ++i) v[i] = base + i;
        ASSERT_EQ(rf::writeRecord(IOUNIT.NSD3, {node, s, time, std::span<const double>(v, 9)}), rf::kOk);
    }
    // The record's length follows the number of totals: four and the time make 40 bytes, a single
    // one only 16, which the damaged-file test relies on.
    void ballastRecord(std::initializer_list<double> totals, double time) {
        std::vector<double> t(totals);
        ASSERT_EQ(rf::writeRecord(IOUNIT.NSD3, {std::span<const double>(t), time}), rf::kOk);
    }
    // Takes no separate time argument: the caller gives the time as the last value, after the six
    // loads.
    void hookRecord(int hook, int node, std::initializer_list<double> values) {
        std::vector<double> v(values);
        ASSERT_EQ(rf::writeRecord(IOUNIT.NSD3, {hook, node, std::span<const double>(v)}), rf::kOk);
    }
    // The listing split into pages at each form feed.
    std::vector<std::vector<std::string>> pages() {
        // Starts with one page already in place, so lines before the first form feed have
        // somewhere to go; that page stays empty if there are none.
        std::vector<std::vector<std::string>> out(1);
        for (const auto& l : listing()) {
            if (!l.empty() && l[0] == '\f') out.emplace_back();
            out.back().push_back(l);
        }
        return out;
    }
    std::string scratch_;
};

const std::string kNodeTitle = blanks(20) + "* * * * T I M E   H I S T O R Y   O F   S P E C I F I E D   N O D E S * * * *";

TEST_F(HistoryReportTest, NodeReportPrintsEveryNprevStepAndTheLast) {
    printNodes(2);
    PRSEL.NPREV = 4;
    TSTEP.NSTEPS = 10;
    for (int r = 1; r <= 10; ++r) {
        // The base carries the step number, positive for node 101 and negative for 102, so a
        // printed line tells which record it came from.
        nodeRecord(1, 1, 0.5 * (r - 1), r);
        nodeRecord(2, 1, 0.5 * (r - 1), -r);
    }
    THNDPR();
    const std::vector<std::string> all = listing();
    const std::vector<std::string> heading = {
        " ",
        kNodeTitle,
        blanks(28) + "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - ",
        "",
        blanks(41) + "POSITION" + blanks(22) + "VELOCITY" + blanks(20) + "ACCELERATION",
        "     TIME     NODE STRUCTURE        X         Y         Z         X         Y         Z         X         Y         Z    ",
        " " + std::string(120, '-'),
        "",
    };
    // The first two listing lines belong to the page header and are not compared, hence the offset
    // of 2.
    ASSERT_GE(all.size(), 2 + heading.size() + 4);
    for (std::size_t i = 0; i < heading.size(); ++i) EXPECT_EQ(all[2 + i], heading[i]) << i;
    std::vector<std::string> firsts;
    // Picks the lines that show a time: with the time in the first nine columns and two decimals,
    // as in "     2.00", the point stands at index 6. Only the first node of a step shows it, so
    // there is one such line for each printed step.
    for (const auto& l : all)
        if (l.size() > 9 && l[0] == ' ' && l.compare(1, 8, blanks(8)) != 0 && l.find('.') == 6) firsts.push_back(l);
    ASSERT_EQ(firsts.size(), 4u);
    // Steps 1, 5, 9 and 10.
    EXPECT_EQ(firsts[0], "     0.00     101     1            1.000     2.000     3.000     4.000     5.000     6.000     7.000     8.000     9.000");
    EXPECT_EQ(firsts[1].substr(0, 9), "     2.00");
    EXPECT_EQ(firsts[2].substr(0, 9), "     4.00");
    EXPECT_EQ(firsts[3].substr(0, 9), "     4.50");
    // Node 102 at step 10: its base of -10 runs up to -2, and the time columns stay blank.
    const std::string second = blanks(9) + "     102     1          -10.000    -9.000    -8.000    -7.000    -6.000    -5.000    -4.000    -3.000    -2.000";
    EXPECT_NE(std::find(all.begin(), all.end(), second), all.end());
    // Every node line is followed by a line holding one blank.
    int nodeLines = 0;
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        // Columns 17 to 22 hold the structure number, after nine for the time and eight for the
        // node.
        if (all[i].size() > 20 && all[i].compare(17, 6, "     1") == 0) {
            ++nodeLines;
            EXPECT_EQ(all[i + 1], " ");
        }
    }
    // Four printed steps of two nodes each.
    EXPECT_EQ(nodeLines, 8);
}

TEST_F(HistoryReportTest, NodeReportPages) {
    printNodes(50);
    TSTEP.NSTEPS = 1;
    for (int n = 1; n <= 50; ++n) nodeRecord(n, 1, 0.0, n);
    THNDPR();
    std::vector<int> perPage;
    for (const auto& page : pages()) {
        int n = 0;
        for (const auto& l : page) n += l.size() > 20 && l.compare(17, 6, "     1") == 0 ? 1 : 0;
        // Counts only pages opened by a form feed, which leaves out the piece before the first
        // one.
        if (!page.empty() && page[0][0] == '\f') perPage.push_back(n);
    }
    // The 50 nodes of a single step run over three pages, so a page change may fall inside a step;
    // the first page takes one node more than the second.
    EXPECT_EQ(perPage, (std::vector<int>{22, 21, 7}));
}

TEST_F(HistoryReportTest, NoPrintNodesNoReport) {
    TSTEP.NSTEPS = 3;
    THNDPR();
    EXPECT_TRUE(listing().empty());
}

TEST_F(HistoryReportTest, BallastReportSkipsNodeRecordsAndCombinesBothStructures) {
    printNodes(70);
    TSTEP.NSTEPS = 2;
    // These count flooded members, not records: a nonzero count for a structure means one ballast
    // record for it in each step, here two.
    TSTEP.NFLMEM(1) = 3;
    TSTEP.NFLMEM(2) = 1;
    // Jacket of mass 1000 at (10, 2, 0), lead barge of 1000 at (-2, 0, 1): the
    // combined centre is (4, 1, 0.5).
    STRDAT.SMASS(1) = 1000.0;
    STRDAT.SMASS(2) = 1000.0;
    // Six numbers for each step, the jacket's x, y, z and then the barge's, with one known flag
    // for each step below.
    PRTRES.centres = {10.0, 2.0, 0.0, -2.0, 0.0, 1.0, 10.0, 2.0, 0.0, -2.0, 0.0, 1.0};
    PRTRES.centreKnown = {1, 1};
    for (int r = 1; r <= 2; ++r) {
        // The values of 1.0E6 and the times 1 and 2 differ from all the ballast figures, so a node
        // record taken for a ballast one would show in the listing.
        for (int n = 1; n <= 70; ++n) nodeRecord(n, 1, r, 1.0E6);
        ballastRecord({-100.0, 10.0, -20.0, 5.0}, 0.25 * r);
        ballastRecord({-300.0, 30.0, 40.0, -15.0}, 0.25 * r);
    }
    THBAPR();
    const std::vector<std::string> all = listing();
    const std::vector<std::string> heading = {
        " ",
        blanks(20) + "* * * * T I M E   H I S T O R Y   O F   T O T A L   B A L L A S T   F O R C E S * * * *",
        blanks(20) + std::string("- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - "),
        "",
        blanks(24) + "TIME" + blanks(14) + "MASS" + blanks(10) + "X-X MOMENT" + blanks(8) + "Y-Y MOMENT" + blanks(8) + "Z-Z MOMENT",
        blanks(24) + std::string(78, '-'),
        "",
        " STRUCTURE ONE",
        blanks(22) + "    0.25        -0.100E+03         0.100E+02        -0.200E+02         0.500E+01",
        "",
        " BOTH STRUCTURES",
        "",
        // weight -400; roll 40 - 100 (2 - 1) - 300 (0 - 1) = 240;
        // pitch 20 + 100 (10 - 4) + 300 (-2 - 4) = -1180; Z-Z -10 - 100 (0 - 0.5) - 300 (1 - 0.5) = -110
        blanks(22) + "    0.25        -0.400E+03         0.240E+03        -0.118E+04        -0.110E+03",
        " STRUCTURE ONE",
    };
    ASSERT_GE(all.size(), 2 + heading.size());
    for (std::size_t i = 0; i < heading.size(); ++i) EXPECT_EQ(all[2 + i], heading[i]) << i;
    // Both steps hold the same totals and centres, so only the time differs from the first
    // combined line.
    EXPECT_EQ(all.back(), blanks(22) + "    0.50        -0.400E+03         0.240E+03        -0.118E+04        -0.110E+03");
}

TEST_F(HistoryReportTest, BallastReportNeedsFloodedMembers) {
    TSTEP.NSTEPS = 2;
    // A record is on the file, yet nothing may be printed: the flooded-member counts decide, not
    // what the file holds.
    ballastRecord({-100.0, 10.0, -20.0, 5.0}, 0.25);
    TSTEP.NFLMEM(3) = 2;  // the trailing barge's are not reported
    THBAPR();
    EXPECT_TRUE(listing().empty());
}

TEST_F(HistoryReportTest, CraneHookReport) {
    TSTEP.NSTEPS = 1;
    printNodes(1);
    // With one print node the report has to pass over this record before it reaches the hook's.
    nodeRecord(1, 1, 0.0, 1.0);
    hookRecord(3, 1, {1000.0, 0.0, -2000.0, 0.0, 50.0, 0.0, 1.25});
    // A launch leaves the crane-hook print list empty: nothing is printed.
    THCRPR();
    EXPECT_TRUE(listing().empty());
    TSTEP.NCRNPR = 1;
    TSTEP.CRNPRL(1) = 1;
    THCRPR();
    const std::vector<std::string> all = listing();
    ASSERT_FALSE(all.empty());
    // Hook 3 is listed as recorded, while internal node 1 appears under its user number 101. The
    // time, last in the record, is printed first.
    EXPECT_EQ(all.back(), "         1.25        3     101     0.100E+04      0.000E+00     -0.200E+04      0.000E+00      0.500E+02      0.000E+00");
}

// The records of a two-step run read back by an independent reader.
TEST_F(HistoryReportTest, ScratchRecordsReadByAnIndependentReader) {
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
    for (int r = 1; r <= 2; ++r) {
        nodeRecord(4, 1, 0.5 * (r - 1), 10 * r);
        nodeRecord(9, 2, 0.5 * (r - 1), -10 * r);
        ballastRecord({-100.0 * r, 1.0, 2.0, 3.0}, 0.5 * (r - 1));
    }
    // The reader is a separate process and sees only what has left this program's buffers.
    rf::flush(IOUNIT.NSD3);
    const std::string cmd = std::string("python3 ") + OSK_SOURCE_DIR + "/tests/results/thscrdecode.py " + scratch_ + " 2 1 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    EXPECT_EQ(pclose(p), 0) << out;
    // N lines give step, node, structure, time and the nine values; B lines give step, the four
    // totals and the time.
    EXPECT_EQ(out,
              "N 1 4 1 0 10 11 12 13 14 15 16 17 18\n"
              "N 1 9 2 0 -10 -9 -8 -7 -6 -5 -4 -3 -2\n"
              "B 1 -100 1 2 3 0\n"
              "N 2 4 1 0.5 20 21 22 23 24 25 26 27 28\n"
              "N 2 9 2 0.5 -20 -19 -18 -17 -16 -15 -14 -13 -12\n"
              "B 2 -200 1 2 3 0.5\n"
              "END 2\n");
}

// A scratch file that ends early or holds records of another size ends each
// report where it can no longer read.
TEST_F(HistoryReportTest, ShortOrDamagedScratchEndsTheReport) {
    printNodes(2);
    TSTEP.NSTEPS = 5;
    TSTEP.NFLMEM(1) = 1;
    TSTEP.NCRNPR = 1;
    TSTEP.CRNPRL(1) = 1;
    // Only the first of step 1's two node records is whole. The next is 16 bytes long instead of
    // 88, so the node report must stop after one line although five steps are announced.
    nodeRecord(1, 1, 0.0, 1.0);
    ballastRecord({1.0}, 0.0);  // too short for a node record
    THNDPR();
    THBAPR();
    THCRPR();
    int nodeLines = 0;
    // A search limited to position 0 is a prefix test, here for node 101 at time 0.00.
    for (const auto& l : listing()) nodeLines += l.rfind("     0.00     101", 0) == 0 ? 1 : 0;
    EXPECT_EQ(nodeLines, 1);
}

}  // namespace
}  // namespace osk
