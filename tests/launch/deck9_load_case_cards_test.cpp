// Deck 9 split into load cases: each load case asks for the position and velocity
// cards of the structures the launch moves, and for none of the others.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "launch/deck9.h"
#include "launch_fixture.h"
#include "model/launchblocks.h"
#include "model/strdat.h"

namespace osk {
namespace {

using launchtest::reals;
using modeltest::section;

// Checks which missing-card messages RC9 writes once NXLC cards split the deck. Each row gives the
// model size, option STR1 and the keywords of every load case; the test builds a card file from
// them, runs RC9 as the first analysis and compares the load-case count, the error count and the
// listing with the row.
struct LoadCaseCards {
    // Also the test's name in GoogleTest, so it takes only letters, digits and underscores and
    // must differ from row to row.
    const char* name;
    int structures;  // of the model
    bool jacketAlone;  // option STR1
    std::vector<std::vector<std::string>> cases;  // the keywords given in each load case
    std::vector<std::string> missing;  // the messages 11 expected, in order
};

void PrintTo(const LoadCaseCards& row, std::ostream* os) { *os << row.name; }

// Every row has at least two load cases and so at least one NXLC card, which makes NLCASE equal to
// the number of lists.
std::vector<LoadCaseCards> rows() {
    const std::vector<std::string> jacket = {"POS1", "VEL1"};
    const std::vector<std::string> barge = {"POS1", "VEL1", "POS2", "VEL2"};
    const std::vector<std::string> all = {"POS1", "VEL1", "POS2", "VEL2", "POS3", "VEL3"};
    return {
        {"JacketAloneAsksForTheJacketsCardsOnly", 3, true, {jacket, jacket}, {}},
        {"JacketAloneStillAsksForItsOwn", 3, true, {jacket, {"POS1"}}, {"*VEL1* CARD FOR LOAD CASE  2 IS MISSING"}},
        {"LeadBargeWithoutTrailingBarge", 2, false, {barge, barge, barge}, {}},
        {"LeadBargeCardMissing",
         2,
         false,
         {{"POS1", "VEL1", "VEL2"}, barge},
         {"*POS2* CARD FOR LOAD CASE  1 IS MISSING"}},
        {"TrailingBargeAsksForAll", 3, false, {all, barge}, {"*POS3* CARD FOR LOAD CASE  2 IS MISSING",
                                                             "*VEL3* CARD FOR LOAD CASE  2 IS MISSING"}},
    };
}

class Deck9LoadCaseCardsTest : public modeltest::ModelFixture, public ::testing::WithParamInterface<LoadCaseCards> {};

TEST_P(Deck9LoadCaseCardsTest, MissingCardMessages) {
    const LoadCaseCards& c = GetParam();
    STRDAT.NSTRUC = c.structures;
    JOBCOM.IOPT(opt::STR1) = c.jacketAlone ? 1 : 0;
    JOBCOM.ILCASE = 1;
    std::vector<std::string> cards;
    for (std::size_t k = 0; k < c.cases.size(); ++k) {
        // The card separates cases and does not open them: three lists give two NXLC cards and
        // NLCASE 3.
        if (k > 0) cards.push_back("      NXLC");
        for (const std::string& key : c.cases[k]) cards.push_back(reals(key, {1.0 + static_cast<double>(k), 0, 0, 0, 0, 0}));
    }
    cardFile(section(9, "TRST", cards));
    RC9();
    EXPECT_EQ(JOBCOM.NLCASE, static_cast<int>(c.cases.size()));
    EXPECT_EQ(IOUNIT.NERROR, static_cast<int>(c.missing.size()));
    const std::string text = listingText();
    std::size_t at = 0, found = 0;
    for (std::size_t p = text.find("IS MISSING"); p != std::string::npos; p = text.find("IS MISSING", p + 1)) ++found;
    EXPECT_EQ(found, c.missing.size()) << text;
    for (const std::string& m : c.missing) {
        // The search goes on from the last match, so the messages must come in the row's order;
        // once one is not found, those after it fail too.
        at = text.find(std::string(16, ' ') + m, at);
        EXPECT_NE(at, std::string::npos) << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Deck9LoadCaseCardsTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<LoadCaseCards>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace osk
