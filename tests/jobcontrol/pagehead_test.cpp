/*
 * Checks the page headings of PAGHDR and PRTHED against exact listing text. A fixed clock replaces
 * the system queries, which makes the date and time in the heading line predictable. Job words set
 * in JOBCOM flow into PAGCOM.HEADLN, and the mode passed to PRTHED picks the banner page or the
 * column headings of a model report. PAGHDR depends on call order: the first call of a run prints
 * nothing, and later calls start a page.
 */
#include "jobcontrol/pagehead.h"

#include <string>
#include <vector>

#include "frame/config.h"
#include "jobcontrol/jobcom.h"
#include "listing_fixture.h"
#include "platform/sysquery.h"

namespace {

class FixedClock : public osk::sys::Queries {
public:
    // Hour, minute and second are below ten, so the heading has to pad them: 9, 5 and 7 print as
    // 09:05:07.
    osk::sys::DateTime now() override { return {2026, 12, 13, 9, 5, 7, 0}; }
    std::string loginName() override { return "tester"; }
    std::string hostName() override { return "host"; }
};

class PageHeadTest : public jobtest::ListingTest {
protected:
    void SetUp() override {
        // setQueries gets the address of a member, so TearDown has to take it back before the
        // fixture is destroyed. The clock is in place before the base SetUp runs and stays until
        // the base TearDown is done.
        osk::sys::setQueries(&clock_);
        ListingTest::SetUp();
    }
    void TearDown() override {
        ListingTest::TearDown();
        osk::sys::setQueries(nullptr);
    }
    FixedClock clock_;
};

TEST_F(PageHeadTest, FirstCallPrintsNothingLaterCallsStartAPage) {
    osk::JOBCOM.IPROG = 1;
    osk::JOBCOM.TITLE = "SOME TITLE";
    osk::JOBCOM.JOBNAM = "JOB1";
    osk::PAGHDR();
    // The first call wipes names stored before it, so a title or job name has to be set
    // afterwards; the later calls clear JOBNAM again.
    EXPECT_TRUE(osk::JOBCOM.TITLE.isBlank());
    EXPECT_TRUE(osk::JOBCOM.JOBNAM.isBlank());
    EXPECT_TRUE(collect().listing.empty());

    osk::PRTHED(osk::IOUNIT.LPRINT, 1);
    const auto banner = collect().listing;
    ASSERT_FALSE(banner.empty());
    EXPECT_EQ(banner[0], "1");  // the banner page of style LONG starts with a page feed
    EXPECT_EQ(osk::JOBCOM.RUNDAT, "13-DEC-2026");
    EXPECT_EQ(osk::JOBCOM.RUNTIM, "09:05:07");
    EXPECT_EQ(osk::JOBCOM.PRGVTX, "8.1-01");
    osk::FixedText<20> outname;
    osk::SETSTO("GET", "OUTNAME", outname);
    EXPECT_EQ(outname, "NOOPEN");

    osk::JOBCOM.JOBNAM = "JOB1";
    osk::PAGHDR();
    osk::PAGHDR();
    EXPECT_TRUE(osk::JOBCOM.JOBNAM.isBlank());
    //                      1........10........20........30........40........50........60........70........80.
    const std::string head = " DATE:13-DEC-2026/09:05:07  PROGRAM:TRELM OSKAVERNIM -  DEZEVE   VERSION: 8.1-01 ";
    ASSERT_EQ(head.size(), 81u);
    // Both calls give two lines, the heading behind a page feed and a blank one.
    EXPECT_EQ(collect().listing, (std::vector<std::string>{"\f" + head, "", "\f" + head, ""}));
}

TEST_F(PageHeadTest, ModuleNameByProgram) {
    struct Case {
        int iprog;
        const char* module;  // columns 57-64
    };
    for (const Case& c : {Case{2, "ZIDIV   "}, Case{3, "DUMVO   "}, Case{0, "        "}, Case{4, "        "}}) {
        osk::JOBCOM.IPROG = c.iprog;
        osk::PRTHED(osk::IOUNIT.LPRINT, 7);  // any mode other than 2-5 acts as mode 1
        // slice takes 1-based columns with both ends included, so the result has eight characters
        // and the expected names need their trailing blanks.
        EXPECT_EQ(osk::PAGCOM.HEADLN.slice(57, 64), c.module) << c.iprog;
    }
}

TEST_F(PageHeadTest, ColumnHeadingsOfTheModelReports) {
    osk::PRTHED(osk::IOUNIT.LPRINT, 2);
    const auto coords = collect().listing;
    // collect empties the listing between modes, so the sizes count one heading at a time: nine
    // lines for modes 2 to 4, twelve for mode 5.
    ASSERT_EQ(coords.size(), 9u);
    EXPECT_EQ(coords.front(), " ");
    EXPECT_EQ(coords.back(), " ");
    EXPECT_EQ(coords[1], std::string(37, ' ') + "* * * * C O O R D I N A T E    D A T A * * * *");
    EXPECT_EQ(coords[2], std::string(45, ' ') + "- - - - - - - - - - " + "   " + "- - - - ");
    EXPECT_EQ(coords[6], std::string(38, ' ') + "SEQUENCE   NO.      X         Y         Z");
    EXPECT_EQ(coords[7], std::string(38, ' ') + std::string(45, '-'));

    osk::PRTHED(osk::IOUNIT.LPRINT, 3);
    const auto topo = collect().listing;
    ASSERT_EQ(topo.size(), 9u);
    EXPECT_EQ(topo[6], std::string(25, ' ') + "NO.     USER NO.     TYPE      NODE      NODE      NO.       NO.");
    EXPECT_EQ(topo[7], std::string(24, ' ') + std::string(69, '-'));

    osk::PRTHED(osk::IOUNIT.LPRINT, 4);
    const auto mat = collect().listing;
    ASSERT_EQ(mat.size(), 9u);
    EXPECT_EQ(mat[6], std::string(51, ' ') + "NO.         DENSITY/VALUE");

    osk::PRTHED(osk::IOUNIT.LPRINT, 5);
    const auto geo = collect().listing;
    ASSERT_EQ(geo.size(), 12u);
    EXPECT_EQ(geo[1], std::string(32, ' ') + "* * * * G E O M E T R I C    P R O P E R T I E S * * * *");
    // GEOMETRY from column 10, ADDED  DRAG from column 121.
    EXPECT_EQ(geo[4], std::string(9, ' ') + "GEOMETRY" + std::string(103, ' ') + "ADDED  DRAG");
    // The parameter digits every 12 columns from column 30, C in columns 123 and 129.
    const std::string& numbers = geo[8];
    EXPECT_EQ(numbers.substr(0, 22), " SEQUENCE  NO.    TYPE");
    // Index 29 is column 30, and digit 8 is at index 29 + 12 * 7 = 113, which is column 114.
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(numbers[static_cast<std::size_t>(29 + 12 * (k - 1))], '0' + k);
    EXPECT_EQ(numbers.substr(122), "C     C");
    EXPECT_EQ(geo[9], std::string(123, ' ') + "M     D");
    EXPECT_EQ(geo[10], " " + std::string(130, '-'));
    // The COEFF COEFF pair closes column 131 like ADDED  DRAG above it.
    EXPECT_EQ(geo[6].size(), 131u);
    EXPECT_EQ(geo[6].substr(120), "COEFF COEFF");
}

}  // namespace
