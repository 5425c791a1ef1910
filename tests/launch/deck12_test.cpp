// Deck 12 from hand-written card files: a table of decks with their switches,
// lists, factors and listing lines, and the sizes of the stores it allocates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "launch/deck12.h"
#include "launch/launchstate.h"
#include "launch_fixture.h"
#include "model/launchblocks.h"
#include "model/strdat.h"

namespace osk {
namespace {

using launchtest::addNodes;
using launchtest::Node;
using modeltest::record;
using modeltest::right;
using modeltest::section;

// A card of up to 14 integers of width 5 from column 11.
std::string ints(const std::string& key, const std::vector<int>& values) {
    // The key fills columns 7 to 10. Cutting or padding to 10 characters makes the first value
    // start at column 11, and 14 values of width 5 then end at column 80.
    std::string c = record({{7, key}});
    c.resize(10, ' ');
    for (int v : values) c += right(std::to_string(v), 5);
    return c;
}
// NOD cards of structure s holding the user numbers first.. first+count-1, 14 to a card.
std::vector<std::string> nodeCards(int s, int first, int count) {
    std::vector<std::string> cards;
    // The last card holds what is left over: 43 numbers make cards of 14, 14, 14 and 1.
    for (int k = 0; k < count; k += 14) {
        std::vector<int> v;
        for (int j = k; j < std::min(count, k + 14); ++j) v.push_back(first + j);
        cards.push_back(ints("NOD" + std::to_string(s), v));
    }
    return cards;
}

// Counts only switches equal to 1 among the first 33, so one still at -1 or -2 is left out. Each
// series counted takes six rows of THSTOR.
int seriesOn(int s) {
    int n = 0;
    for (int k = 1; k <= 33; ++k) n += IOPR(k, s) == 1;
    return n;
}

// This text and the next are compared with whole listing lines by count(), so every blank matters.
const std::string k70 =
    " **** WARNING **** ONLY 70 NODES(MAX) MAY BE SPECIFIED FOR PRINT OUT AT EACH TIME-STEP,OTHERS IGNORED";
const std::string k42 = " **** WARNING **** ONLY 42 NODES(MAX) PER STRUCTURE MAY BE SPECIFIED FOR PRINT OUT,OTHERS IGNORED";
std::string parameter(int v) {
    char buf[64];
    // The number is right-justified in three places: 1 gives "PARAMETER  1", 51 gives "PARAMETER
    // 51" and -1 gives "PARAMETER -1".
    std::snprintf(buf, sizeof buf, " **** WARNING **** PARAMETER%3d INVALID - IGNORED", v);
    return buf;
}

// Deck 12 run on a prepared model. run() resets nothing itself, so a test that calls it twice sees
// a second analysis on the state and the error counts left by the first.
class Deck12Test : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // A three-structure launch with a hinge, 100 steps, nodes 1-200 in the model.
        STRDAT.NSTRUC = 3;
        RKRDAT.NCNPT = 1;
        RKRDAT.NCONST = 1;
        // The step count becomes the number of columns of THSTOR.
        TSTEP.NSTEPS = 100;
        JOBCOM.NUNITS = 2;
        std::vector<Node> nodes;
        for (int n = 1; n <= 200; ++n) nodes.push_back({n, 1.0 * n, 0, 0});
        addNodes(nodes);
    }
    void run(const std::vector<std::string>& cards) {
        cardFile(section(12, "PROP", cards));
        RC12();
    }
    int count(const std::string& text) {
        const auto lines = listing();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
};

TEST_F(Deck12Test, HeaderNoneOnAThreeStructureLaunch) {
    run({});
    for (int s = 1; s <= 3; ++s) {
        for (int k = 47; k <= 49; ++k) EXPECT_EQ(IOPR(k, s), 0) << s;
        for (int k = 1; k <= 50; ++k) EXPECT_TRUE(IOPR(k, s) == 0 || IOPR(k, s) == 1) << k << "," << s;
    }
    EXPECT_EQ(IOPR(5, 1), 1);   // -1 becomes 1
    EXPECT_EQ(IOPR(22, 1), 0);  // -2 becomes 0
    EXPECT_EQ(IOPR(50, 2), 1);
    // The structure with the most series sets the rows for all: 22 gives 6 x 22 = 132, though
    // structure 3 with 20 would need only 120.
    EXPECT_EQ(seriesOn(1), 22);
    EXPECT_EQ(seriesOn(2), 22);
    EXPECT_EQ(seriesOn(3), 20);
    // 6 x 22 values per column, no node columns.
    EXPECT_EQ(PRSEL.THSTOR.rows, 132u);
    EXPECT_EQ(PRSEL.THSTOR.columns, 100u);
    EXPECT_EQ(PRSEL.THSTOR.planes, 3u);
    // Reading the very last element checks the three extents together and that the store starts
    // zeroed.
    EXPECT_EQ(PRSEL.THSTOR(132, 100, 3), 0.0);
    EXPECT_EQ(PRSEL.NODVAL.columns, 0u);
    EXPECT_EQ(PRSEL.NPREV, 1);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(PRSEL.CLOADF(k), 1.0);
    EXPECT_EQ(PRSEL.LDTOL(1), 50.0);
    EXPECT_EQ(TSTEP.PRNNOD(1), 0);
    EXPECT_EQ(JOBCOM.IOPT(opt::CGAS), 0);
    const auto lines = listing();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "     DECK 12"), lines.end());
}

TEST_F(Deck12Test, SeventyNodesOverAllStructures) {
    // 42 + 29 = 71 nodes, one over the total limit, while neither structure passes its own limit
    // of 42. The node dropped is the last one, 129 on structure 2.
    std::vector<std::string> cards = nodeCards(1, 1, 42);
    for (const auto& c : nodeCards(2, 101, 29)) cards.push_back(c);
    run(cards);
    EXPECT_EQ(PRSEL.NTOTPN, 70);
    EXPECT_EQ(PRSEL.NPRNOD(1), 42);
    EXPECT_EQ(PRSEL.NPRNOD(2), 28);
    EXPECT_EQ(PRSEL.PRNUSR(28, 2), 128);
    // PRNSTR and PRNNOD form one list running through the structures: entry 70 is 42 + 28, the
    // last node kept on structure 2.
    EXPECT_EQ(TSTEP.PRNSTR(70), 2);
    EXPECT_EQ(TSTEP.PRNNOD(70), 128);
    EXPECT_EQ(count(k70), 1);
    EXPECT_EQ(NWARN, 1);
    // The node lines stay on for the structures with print nodes.
    EXPECT_EQ(IOPR(47, 1), 1);
    EXPECT_EQ(IOPR(47, 3), 0);
    // THSTOR: 6 x 22 + 12 x 42.
    EXPECT_EQ(PRSEL.THSTOR.rows, 132u + 12u * 42u);
    EXPECT_EQ(PRSEL.NODVAL.rows, 12u);
    EXPECT_EQ(PRSEL.NODVAL.columns, 42u);
}

TEST_F(Deck12Test, FortyTwoNodesPerStructure) {
    // 43 nodes are one over the structure's limit but well under 70, so only the 42-node warning
    // may appear.
    run(nodeCards(2, 1, 43));
    EXPECT_EQ(PRSEL.NPRNOD(2), 42);
    EXPECT_EQ(PRSEL.NTOTPN, 42);
    EXPECT_EQ(count(k42), 1);
    EXPECT_EQ(NWARN, 1);
    EXPECT_EQ(PRSEL.PRNUSR(42, 2), 42);
    EXPECT_EQ(PRSEL.PRNUSR(1, 3), 0);  // nothing written past the structure's list
}

TEST_F(Deck12Test, SwitchCards) {
    // Order matters for parameter 12 on structure 2: NOP2 comes before PRN2, the pair gives one
    // warning, and the switch ends at 0.
    run({ints("PRN1", {1}), ints("NOP2", {12}), ints("PRN2", {12}), ints("PRN3", {51, 0}), ints("NOP3", {-1}),
         ints("PRN1", {22, 0, 15}), ints("NOP1", {10})});
    EXPECT_EQ(IOPR(1, 1), 1);
    EXPECT_EQ(IOPR(12, 2), 0);
    // Without a card this switch ends at 0, as the default run shows, so the 1 comes from the PRN1
    // card.
    EXPECT_EQ(IOPR(22, 1), 1);
    EXPECT_EQ(IOPR(15, 1), 1);
    EXPECT_EQ(IOPR(10, 1), 0);
    EXPECT_EQ(count(parameter(1)), 1);
    EXPECT_EQ(count(parameter(12)), 1);
    EXPECT_EQ(count(parameter(51)), 1);
    EXPECT_EQ(count(parameter(-1)), 1);
    EXPECT_EQ(count(" **** WARNING **** PARAMETER 51 INVALID - IGNORED"), 1);
    // The four parameters above account for every warning, so zero and blank fields draw none.
    EXPECT_EQ(NWARN, 4);
    const auto lines = listing();
    // The echo shows all 14 fields, blank ones as 0, even though parameter 51 was refused.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "           PRN3   51    0    0    0    0    0    0    0    0    0    0    0    0    0"),
              lines.end());
}

TEST_F(Deck12Test, LoadFactorsAndInterval) {
    struct Case {
        std::vector<std::string> cards;
        std::vector<double> factors;
        int nprev;
        int warnings;
    };
    const std::vector<double> all1(10, 1.0), all0(10, 0.0);
    std::vector<double> only34(10, 0.0), but34(10, 1.0);
    only34[2] = only34[3] = 1.0;
    but34[2] = but34[3] = 0.0;
    // The first LDSW value picks the sense: 1 keeps only the listed factors, 0 drops them. Listing
    // 10 turns nothing on, and a first value of -1 acts as 0 with a warning. PREV values of zero
    // or below leave the interval as it was.
    for (const Case& c : {Case{{ints("LDSW", {1, 3, 4})}, only34, 1, 0}, Case{{ints("LDSW", {0, 3, 4})}, but34, 1, 0},
                          Case{{ints("LDSW", {1, 10})}, all0, 1, 0}, Case{{ints("LDSW", {-1, 3, 4})}, but34, 1, 1},
                          Case{{ints("PREV", {0})}, all1, 1, 0}, Case{{ints("PREV", {3}), ints("PREV", {-5})}, all1, 3, 0}}) {
        // Each case needs a fresh state: the -1 case leaves NWARN at 1, and the next one expects
        // 0.
        resetRunState();
        SetUp();
        run(c.cards);
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(PRSEL.CLOADF(k), c.factors[static_cast<std::size_t>(k - 1)]) << k;
        EXPECT_EQ(PRSEL.NPREV, c.nprev);
        EXPECT_EQ(NWARN, c.warnings);
    }
}

TEST_F(Deck12Test, JacketAloneAndTolerances) {
    JOBCOM.IOPT(opt::STR1) = 1;
    JOBCOM.IOPT(opt::TRCE) = 1;
    run({launchtest::reals("LTOL", {1.5, 2.5, 3.5})});
    EXPECT_EQ(STRDAT.NSTRUC, 1);
    EXPECT_EQ(RKRDAT.NCNPT, 0);
    EXPECT_EQ(RKRDAT.NCONST, 0);
    EXPECT_EQ(JOBCOM.IOPT(opt::CGAS), 1);
    EXPECT_EQ(IOPR(4, 1), 0);   // relative motions off without the barge
    EXPECT_EQ(IOPR(5, 2), 0);
    EXPECT_EQ(IOPR(10, 2), -1);  // the barges are not converted
    EXPECT_EQ(PRSEL.THSTOR.planes, 1u);
    EXPECT_EQ(PRSEL.LDTOL(3), 3.5);
    const auto lines = listing();
    // The echo of the deck's last card carries END in front; the PRN3 card of the switch test, not
    // being last, has blanks there.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "      END  LTOL       1.5       2.5       3.5"), lines.end());
}

TEST_F(Deck12Test, SecondAnalysisAndUnknownNodes) {
    run(nodeCards(1, 1, 3));
    EXPECT_EQ(PRSEL.NTOTPN, 3);
    // The next analysis starts from empty lists; node 999 is not in the model.
    run({ints("NOD3", {999, 5}), ints("NODX", {1})});
    EXPECT_EQ(PRSEL.NTOTPN, 1);
    EXPECT_EQ(PRSEL.NPRNOD(1), 0);
    EXPECT_EQ(PRSEL.NPRNOD(3), 1);
    EXPECT_EQ(TSTEP.PRNSTR(1), 3);
    EXPECT_EQ(TSTEP.PRNNOD(1), 5);
    // The first analysis had filled this entry, so a zero shows the old list was cleared.
    EXPECT_EQ(TSTEP.PRNNOD(2), 0);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_NE(listingText().find(" **** ERROR - UNRECOGNISED CARD HEADER NODX ON THE CARD BELOW"), std::string::npos);
}

TEST_F(Deck12Test, FlotationSwitchesAndNoRoomForTheStore) {
    JOBCOM.IOPT(opt::FLTE) = 1;
    // This still fits a 32-bit int (at most 2147483647), but multiplied by even two rows it no
    // longer does.
    TSTEP.NSTEPS = 2000000000;
    run({});
    EXPECT_EQ(IOPR(4, 1), 1);
    EXPECT_EQ(IOPR(5, 1), 0);
    EXPECT_EQ(IOPR(18, 2), 0);  // no print nodes
    EXPECT_EQ(IOPR(20, 3), 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(PRSEL.THSTOR.data, nullptr);
    EXPECT_NE(listingText().find(" **** ERROR - NO ROOM FOR THE TIME-HISTORY STORE - PROGRAM HALTED"), std::string::npos);
    // A store beyond the machine's memory (here 317 GB) is not asked for either.
    if (sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE) >= 317000000000L) GTEST_SKIP() << "a machine this large holds it";
    JOBCOM.IOPT(opt::FLTE) = 0;
    TSTEP.NSTEPS = 100000000;
    run({});
    // The count is 2 because the fatal error of the first run is still in it.
    EXPECT_EQ(IOUNIT.NFATAL, 2);
    EXPECT_EQ(PRSEL.THSTOR.data, nullptr);
}

}  // namespace
}  // namespace osk
