// The fluid-ballast report: nothing under NODL, the heading rule of 40 entries,
// and the free-flooding tubes of each structure in that structure's block.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flooding_fixture.h"
#include "jobcontrol/prelim.h"
#include "loads/elmwrk.h"
#include "loads/tubimm.h"
#include "offset_cases.h"

namespace osk::floodtest {
namespace {

const std::string kTitle = "* * * * P R O P E R T I E S   O F   F L U I D - B A L L A S T   E L E M E N T S * * * *";
const std::string kClosing = "  " + std::string(128, '-');

class Prbale : public FloodingFixture {
protected:
    void SetUp() override {
        FloodingFixture::SetUp();
        smallModel();
    }
    // Indices of the listing lines that contain the text.
    std::vector<std::size_t> where(const std::string& text) {
        std::vector<std::size_t> at;
        const std::vector<std::string> lines = listing();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) at.push_back(i);
        return at;
    }
};

TEST_F(Prbale, NodlPrintsNothing) {
    runDeck({member("TUBE", {"1", "1", "2", "0", "0", "1", "30"})});
    JOBCOM.IOPT(opt::NODL) = 1;
    const std::size_t before = listing().size();
    PRBALE();
    EXPECT_EQ(listing().size(), before);
}

// 45 members of structure 1: a heading before entries 1 and 41, the closing line
// before the second heading and after the last entry.
TEST_F(Prbale, FortyEntriesPerHeading) {
    runDeck(std::vector<std::string>(45, member("TUBE", {"1", "1", "2", "0", "0", "1", "30"})));
    ASSERT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    const std::size_t start = listing().size();
    PRBALE();
    const std::vector<std::size_t> titles = where(kTitle), closings = where(kClosing);
    const std::vector<std::size_t> entries = where("   TUBE END1");
    ASSERT_EQ(titles.size(), 2u);
    ASSERT_EQ(closings.size(), 2u);
    ASSERT_EQ(entries.size(), 45u);
    EXPECT_GT(titles[0], start);
    EXPECT_LT(entries[39], closings[0]);  // entry 40, then the closing line
    EXPECT_LT(closings[0], titles[1]);
    EXPECT_LT(titles[1], entries[40]);    // entry 41 under the second heading
    EXPECT_GT(closings[1], entries[44]);
    EXPECT_EQ(listing().back(), kClosing);
    // Element numbers: the members' elements after the two of the model.
    EXPECT_EQ(listing()[entries[40]].substr(0, 6), "    43");
}

// Free-flooding tubes: element 1 (structure 1: D 1.0, t 0.05, cuts 1.0 and 1.5 on
// 10 m) and element 2 (structure 2: D 0.8, t 0.04, 10 m).  Element 1: ends moved
// in by the cuts, to X 1.0 and 8.5, length 7.5, mass 0.636172 x 7.5 x 1025 =
// 4890.6; element 2: 0.407150 x 10 x 1025 = 4173.3.
TEST_F(Prbale, FreeFloodingTubesInTheirStructuresBlock) {
    runDeck({member("TUBE", {"1", "2", "3", "0", "0", "3", "30"}), list("OPEN", {"0", "1"}),
             list("CLOS", {"0", "2"})});
    ASSERT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    PRBALE();
    const std::vector<std::size_t> titles = where(kTitle);
    ASSERT_EQ(titles.size(), 2u);  // one block per structure
    const std::string tube1 =
        "     1   TUBE  END1    1     1.00     0.00   -10.00   0.900  1.00    7.50  1025.00  OPEN -FREE FLOODING     4891";
    const std::string tube2 =
        "     2   TUBE  END1    5     0.00     5.00   -10.00   0.720  0.00   10.00  1025.00  CLOSE-FREE FLOODING     4173";
    EXPECT_TRUE(listed(tube1));
    EXPECT_TRUE(listed("               END2    2     8.50     0.00   -10.00          1.50"));
    EXPECT_TRUE(listed(tube2));
    EXPECT_TRUE(listed("               END2    6    10.00     5.00   -10.00          0.00"));
    const std::vector<std::size_t> first = where(tube1.substr(0, 20)), second = where(tube2.substr(0, 20));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_LT(titles[0], first[0]);
    EXPECT_LT(first[0], titles[1]);
    EXPECT_LT(titles[1], second[0]);
    // No closing line between the structures: only the one at the end.
    EXPECT_EQ(where(kClosing).size(), 1u);
}

// The free-flooding entries show the stretch that the loads flood (their member
// record), the offsets counted once (the settings of offset_cases.h).  Elements 1
// (structure 1) and 2 (structure 2, given geometry 1 here: D 1.0, t 0.05, cuts 1.0
// and 1.5) run 10 along X.  Without ECCENT both are cut to X 1 to 8.5, L 7.5; under
// ECCENT neither is cut: element 1 runs between its eccentric ends X 0.5 and 9.75
// (L 9.25) with the cuts E1 and E2 (-E2 in a converted model, where it was cut once
// more to 8.5) when it has eccentricities, element 2 between its nodes with L 10 (it
// was cut to 7.5).  Mass pi/4 x 0.9^2 x L x 1025: 4891 for 7.5, 6521 for 10, 6032
// for 9.25.
TEST_F(Prbale, FreeFloodingEntriesShowTheStretchTheLoadsFlood) {
    using namespace offsetcases;
    const Stretch tube1[kSettingCount] = {kCut, kFull, kOwn, kOwnConverted, kFull};
    for (int c = 0; c < kSettingCount; ++c) {
        SCOPED_TRACE(kSettings[c].name);
        fresh();
        smallModel();
        ELMTAB.ELEM(5, 2) = 1;
        apply(kSettings[c]);
        runDeck({list("OPEN", {"0", "1", "2"})});
        ASSERT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
        const std::size_t start = listing().size();
        PRBALE();
        const std::vector<std::string> lines = listing();
        for (const int e : {1, 2}) {  // element e is of structure e
            const Stretch& want = e == 1 ? tube1[c] : c == 0 ? kCut : kFull;
            const std::string head = "     " + std::to_string(e) + "   TUBE  END1";
            const auto at = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end(),
                                         [&](const std::string& l) { return l.rfind(head, 0) == 0; });
            ASSERT_TRUE(at != lines.end() && at + 1 != lines.end()) << head;
            const std::string &end1 = *at, &end2 = *(at + 1);
            SCOPED_TRACE(end1 + "\n" + end2);
            ASSERT_GE(end1.size(), 112u);
            ASSERT_GE(end2.size(), 65u);
            auto field = [](const std::string& l, std::size_t from, std::size_t width) {
                return std::stod(l.substr(from, width));
            };
            EXPECT_EQ(field(end1, 24, 9), want.x1);
            EXPECT_EQ(field(end1, 33, 9), e == 1 ? 0.0 : 5.0);
            EXPECT_EQ(field(end1, 59, 6), want.cut1);
            EXPECT_EQ(field(end1, 65, 8), want.length);
            EXPECT_EQ(field(end1, 103, 9), std::lround(kPi / 4.0 * 0.81 * want.length * kRho));
            EXPECT_EQ(field(end2, 24, 9), want.x2);
            EXPECT_EQ(field(end2, 59, 6), want.cut2);
            ASSERT_TRUE(memberRecord(e, e, 0, 1));
            EXPECT_NEAR(ELMWRK.COUT(12), want.length, 1e-9);
        }
    }
}

}  // namespace
}  // namespace osk::floodtest
