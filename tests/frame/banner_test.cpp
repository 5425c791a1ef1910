// Banner page in each style against golden pages, block letters, run
// identification, dates and times, with the machine queries fixed.
#include "frame/banner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/cmdline.h"
#include "frame/config.h"
#include "frame/progstart.h"
#include "fake_queries.h"
#include "tempdir_fixture.h"
#include "platform/common.h"
#include "platform/recfile.h"
#include "platform/sysquery.h"

namespace osk {
namespace {

namespace fs = std::filesystem;

using fakequeries::FakeQueries;

// Replaces the whole configuration: the count restarts at zero and is raised before each store,
// since LINE is indexed from 1. An empty list leaves a configuration of no lines.
void setConfig(const std::vector<std::string>& lines) {
    CFGLIN.NLINE = 0;
    for (const auto& l : lines) CFGLIN.LINE(++CFGLIN.NLINE) = l;
}

// The identification texts handed to the banner.
struct Ident {
    std::string name = "OSKAVERNIM";
    std::string title = "LAUNCH AND UPENDING OF A FOUR-LEGGED JACKET";
    std::string programId = "8.1-01";
    std::string update;
    std::string notes;
    std::string releaseDate = "16-MAR-2011";
};

class BannerTest : public tempdirtest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        sys::setQueries(&queries_);
        int start = 62, log = 63;
        PRUNIT(1, start, log);
        setConfig({"INSTALLATION A-SITE B-SITE", "LOCAL-ADDRESSES OFFICE-12", "  YARD-3"});
    }
    void TearDown() override {
        // The pointer to queries_ must be withdrawn before the fixture is destroyed, or later
        // tests would query a dead object. The base class is torn down last, the reverse of SetUp.
        sys::setQueries(nullptr);
        TempDirTest::TearDown();
    }

    // The banner written on a listing unit, one string per record.
    std::vector<std::string> page(std::string_view style, const Ident& id = Ident{}, int unit = 20) {
        std::error_code ec;
        // Several tests call page more than once; removing the previous file keeps its records out
        // of this result. The error_code overload does not throw when there is no file yet.
        fs::remove(path("page.txt"), ec);
        EXPECT_EQ(openFile(unit, "page.txt"), 0);
        FixedText<20> name(id.name);
        FixedText<100> title(id.title), notes(id.notes);
        FixedText<10> programId(id.programId), update(id.update);
        FixedText<11> date(id.releaseDate);
        BANPAG(unit, name, title, programId, update, notes, date, style);
        return linesOf("page.txt");
    }

    // Compares a page with its golden file line for line; OSK_UPDATE_GOLDEN=1 rewrites it.
    void expectGolden(const std::vector<std::string>& lines, const std::string& file) {
        fs::path golden = fs::path(OSK_SOURCE_DIR) / "tests/frame/golden" / file;
        // Only the presence of the variable is tested, so a value of 0 also rewrites the file. The
        // stream closes at the end of this block, before the new golden is read back and compared
        // like any other.
        if (std::getenv("OSK_UPDATE_GOLDEN")) {
            std::ofstream out(golden);
            for (const auto& l : lines) out << l << '\n';
        }
        std::vector<std::string> want = tempdirtest::readLines(golden);
        // ASSERT leaves only this helper, so the caller's loop goes on to its next style. The loop
        // below runs to the longer of the two pages, so that a missing or surplus line is reported
        // too.
        ASSERT_FALSE(want.empty()) << golden;
        for (std::size_t i = 0; i < std::max(want.size(), lines.size()); ++i)
            EXPECT_EQ(i < lines.size() ? lines[i] : "<none>", i < want.size() ? want[i] : "<none>")
                << file << " line " << i + 1;
    }

    FakeQueries queries_;
};

TEST_F(BannerTest, GoldenPagePerStyle) {
    struct Case {
        std::string style, golden;
        std::string notes;
    };
    // The note has 79 characters, which fits its field of 100 but not one line of fifty, so the
    // NARROW page has to break it.
    const std::vector<Case> cases = {
        {"LONG ", "banner_long.txt", ""},
        {"SHORT", "banner_short.txt", ""},
        {"SHORT/SMALL", "banner_short_small.txt", ""},
        {"NARROW", "banner_narrow.txt",
         "Notes of this version: a note longer than fifty characters runs over two lines."},
        {"NARROW/SMALL", "banner_narrow_small.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Ident id;
        id.notes = c.notes;
        expectGolden(page(c.style, id), c.golden);
    }
}

TEST_F(BannerTest, StylesThatShareALayout) {
    const auto longPage = page("LONG ");
    EXPECT_EQ(page("WIDE"), longPage);
    EXPECT_EQ(page(std::string(5, '\0')), page("SHORT"));  // interactive default
    EXPECT_TRUE(page("NONE ").empty());
}

TEST_F(BannerTest, BatchRunDefaultsToTheFullPage) {
    StoreArg("RUN-MODE", "BATCH");
    // BATMOD answers -1 for a batch run. This is settled first, because the blank style below
    // stands for the long page only if the stored argument has taken effect.
    ASSERT_EQ(BATMOD(), -1);
    EXPECT_EQ(page("     "), page("LONG"));
}

TEST_F(BannerTest, LongStyleLayoutOnAListing) {
    const auto lines = page("LONG ");
    ASSERT_GE(lines.size(), 50u);
    EXPECT_EQ(lines[0], "1");
    // The family word fills lines 5-16 within columns 32-98, nothing around it.
    std::size_t first = std::string::npos, last = 0;
    // i counts page lines from 1, so it reads lines[i - 1]; an empty page line is one blank, not
    // an empty string. Columns count from 1 too, hence the + 1 on the position found, while size()
    // already is the last column.
    for (int i = 2; i <= 19; ++i) {
        bool inWord = i >= 5 && i <= 16;
        EXPECT_EQ(lines[i - 1] != " ", inWord) << "line " << i;
        if (inWord) {
            first = std::min(first, lines[i - 1].find_first_not_of(' ') + 1);
            last = std::max(last, lines[i - 1].size());
        }
    }
    EXPECT_EQ(first, 32u);
    EXPECT_LE(last, 98u);
    // The identification block starts on line 44, column 16 (full layout, page feed).
    EXPECT_EQ(lines[43].substr(15, 15), "Program id   : ");
    EXPECT_EQ(lines[43].substr(79, 19), "Computer         : ");
}

TEST_F(BannerTest, FrameAroundATenLetterName) {
    // Ten glyphs of 7 columns: w = 10*7 + 9*2 = 88, so the name starts at 65 - 44 = 21
    // and the frame runs from 58 - 44 = 14 to 88 - 44 + 72 = 116.
    Ident id;
    id.name = "ABCDEFGHIJ";
    id.title = std::string(40, 'T');
    const auto lines = page("LONG", id);
    std::size_t first = std::string::npos;
    // The search starts at index 16, column 17, to step over the left frame, whose two asterisks
    // stand in columns 14 and 15.
    for (int i = 24; i <= 30; ++i)
        first = std::min(first, lines[i - 1].find_first_not_of(' ', 16));
    EXPECT_EQ(first + 1, 21u);
    EXPECT_EQ(lines[19], std::string(13, ' ') + std::string(103, '*'));
    EXPECT_EQ(lines[21], std::string(13, ' ') + "**" + std::string(99, ' ') + "**");
    // The title: 40 characters from column 65 - 20 = 45 on line 33.
    EXPECT_EQ(lines[32].substr(44, 40), std::string(40, 'T'));
}

TEST_F(BannerTest, LetterCaseUpperAndBlankUser) {
    setConfig({"LETTER-CASE UPPER"});
    const auto upper = page("SHORT");
    // The loop alone would also pass on a page without a user line; sawUser proves that the login
    // anna was printed, and in capitals.
    bool sawUser = false;
    for (const auto& l : upper) {
        EXPECT_EQ(l.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << l;
        if (l.find("USER ID      : ANNA") != std::string::npos) sawUser = true;
    }
    EXPECT_TRUE(sawUser);

    resetRunState();
    int start = 62, log = 63;
    PRUNIT(1, start, log);
    queries_.login = "";
    for (const auto& l : page("SHORT")) EXPECT_EQ(l.find("User id"), std::string::npos) << l;
}

TEST_F(BannerTest, LongTitlesAreKept) {
    Ident id;
    id.title = std::string(80, 'A') + std::string(20, 'B');
    const auto lines = page("SHORT", id);
    // Compact layout: an 80-character title starts in column 1, not before it.
    auto at = [&](const std::string& text) {
        // Gives the page line counted from 1, or 0 when the text is not found. Each use therefore
        // subtracts 1, and only after an ASSERT_GT, since 0 - 1 would index far outside the page.
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
        return 0;
    };
    int titleLine = at(std::string(80, 'A').substr(0, 79));
    ASSERT_GT(titleLine, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(titleLine - 1)].substr(0, 79), std::string(79, 'A'));
    // Characters 81-100 on their own line from column 40 - 10 = 30.
    int more = at(std::string(20, 'B'));
    ASSERT_GT(more, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(more - 1)], std::string(29, ' ') + std::string(20, 'B'));
}

TEST_F(BannerTest, OnTheMessageLogThroughLogLin) {
    const auto listing = page("LONG");
    ASSERT_EQ(openFile(63, "run.mlg"), 0);
    FixedText<20> name("OSKAVERNIM");
    FixedText<100> title("LAUNCH AND UPENDING OF A FOUR-LEGGED JACKET"), notes;
    FixedText<10> programId("8.1-01"), update;
    FixedText<11> date("16-MAR-2011");
    BANPAG(63, name, title, programId, update, notes, date, "LONG ");
    // A first argument of 1 writes nothing to the log, while 0 writes as many characters as the
    // last argument says: 3 of "cut here" leave "cut". With that record popped, the log must equal
    // the listing.
    LOGLIN(1, "not written", 11);
    LOGLIN(0, "cut here", 3);
    auto log = linesOf("run.mlg");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "cut");
    log.pop_back();
    EXPECT_EQ(log, listing);
}

// ---------------------------------------------------------------- block letters

TEST(BlockLetters, WidthsAndSkippedCharacters) {
    struct Case {
        std::string text;
        std::size_t lineLength;
        int width;
    };
    // Glyphs have their own widths and stand 2 columns apart. A blank between letters takes 7
    // columns, giving 25 for "A B", while a text of blanks alone has width 0. In 20 columns "ABC"
    // stops at 7 + 2 + 7 = 16, as the C would end at 25.
    const std::vector<Case> cases = {
        {"A", 131, 7},
        {"K", 131, 6},
        {"1.", 131, 5 + 2 + 5},
        {"ab", 131, 7 + 2 + 7},        // lower case drawn as capitals
        {"A?B", 131, 7 + 2 + 7},       // no glyph: skipped
        {"A B", 131, 7 + 2 + 7 + 2 + 7},
        {"   ", 131, 0},
        {"", 131, 0},
        {"ABC", 20, 16},               // the third glyph would pass the line end
        {"?", 131, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The x filling exposes cells that BLKTXT leaves unwritten: the rows must be overwritten
        // over the full line length, even when the width is 0. Starting the width at -1 likewise
        // shows that a 0 was really set.
        std::vector<char> lines(kBlockRows * c.lineLength, 'x');
        int width = -1;
        BLKTXT(c.text, '*', lines.data(), c.lineLength, width);
        EXPECT_EQ(width, c.width);
        for (int r = 0; r < kBlockRows; ++r) {
            std::string_view row(lines.data() + r * c.lineLength, c.lineLength);
            EXPECT_EQ(row.find_first_not_of(" *"), std::string_view::npos);
            EXPECT_EQ(trimRight(row).size() <= static_cast<std::size_t>(c.width), true);
        }
    }
    // The same drawing for a lower-case letter and its capital, in the fill given.
    std::vector<char> lower(7 * 10), upper(7 * 10);
    int w = 0;
    BLKTXT("m", '#', lower.data(), 10, w);
    BLKTXT("M", '#', upper.data(), 10, w);
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(std::string_view(upper.data(), 10), "#     #   ");
}

// ---------------------------------------------------------------- dates and identification

TEST(DateForms, Conversions) {
    struct Case {
        std::string in;
        std::size_t outLength;
        std::string out;
    };
    // The two lengths pick the conversion: 8 digits pair with the 11-character form, 6 digits with
    // the 9-character one. An output of ten takes 8 digits plus two blanks but cannot hold the
    // 11-character form, so it is then left as it was.
    const std::vector<Case> cases = {
        {"16-MAR-2011", 8, "20110316"},
        {"20110316", 11, "16-MAR-2011"},
        {"110316", 9, "16-MAR-11"},
        {"16-MAR-11", 6, "110316"},
        {" 6-MAR-2011", 8, "20110306"},        // blank first day digit
        {"16-XYZ-2011", 8, "20110016"},        // unknown month name
        {"16-MAR-2011 and more", 10, "20110316  "},
        {"1603201", 11, "unchanged"},          // 7 characters
        {"20110316", 10, "unchanged"},         // result too short
        {"", 11, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string out = "unchanged";
        // The output must have exactly outLength characters at the call. An unchanged case is
        // compared with the text as padded or cut here, so expected has to be taken from out
        // before DATFRM runs.
        out.resize(std::max(c.outLength, out.size()), ' ');
        out.resize(c.outLength);
        std::string expected = c.out;
        if (expected == "unchanged") expected = out;
        DATFRM(c.in, out);
        EXPECT_EQ(out, expected);
    }
}

class IdentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // RUNIDN keeps what it found first, so the state of an earlier test must be cleared before
        // this one asks, and again in TearDown for the next.
        resetRunState();
        sys::setQueries(&queries_);
    }
    void TearDown() override {
        sys::setQueries(nullptr);
        resetRunState();
    }
    FakeQueries queries_;
};

TEST_F(IdentTest, DateAndTimeTexts) {
    FixedText<12> date;
    DATTXT(date);
    EXPECT_EQ(date.view(), "13-DEC-2026 ");
    FixedText<10> tooShort("xxxxxxxxxx");
    DATTXT(tooShort);
    EXPECT_TRUE(tooShort.isBlank());
    FixedText<10> time("xxxxxxxxxx");
    TIMTXT(time);
    EXPECT_EQ(time.view(), "09:05:07  ");
}

TEST_F(IdentTest, RunIdentificationIsTakenOnceAndKept) {
    setConfig({"INSTALLATION A-SITE B-SITE", "LETTER-CASE UPPER"});
    FixedText<50> inst, type, os;
    int adapter = 0;
    bool upper = false;
    RUNIDN(inst, type, os, adapter, upper);
    EXPECT_EQ(inst.str(), "A-SITE hosta");
    EXPECT_EQ(type.str(), "8664");
    EXPECT_EQ(os.str(), "Linux 6.1.0-test");
    // Bytes 0A 1B 2C 3D 4E 5F: b3*2^24 + b2*2^16 + b5*2^8 + b4 = 0x3D2C5F4E.
    EXPECT_EQ(adapter, 0x3D2C5F4E);
    EXPECT_TRUE(upper);

    // Host, machine and configuration change after the first call, yet the second must still give
    // the kept texts. Only the receiving field matters: 8 characters cut "A-SITE hosta" to "A-SITE
    // h".
    queries_.host = "other";
    queries_.machine = "aarch64";
    setConfig({});
    FixedText<8> shortInst;
    RUNIDN(shortInst, type, os, adapter, upper);
    EXPECT_EQ(shortInst.view(), "A-SITE h");
    EXPECT_EQ(type.str(), "8664");
    FixedText<80> name;
    CMPNAM(name);
    EXPECT_EQ(name.str(), "hosta");
    EXPECT_FALSE(LETCAS());  // not cached: the configuration is asked again
}

TEST_F(IdentTest, FallbacksOfTheQueries) {
    queries_.host = "";
    // Without an address the adapter number falls back to the year and month of the fixed date,
    // 2026 * 100 + 12 = 202612.
    queries_.address = "";
    queries_.machine = "aarch64";
    FixedText<50> inst, type, os;
    int adapter = 0;
    bool upper = true;
    RUNIDN(inst, type, os, adapter, upper);
    EXPECT_EQ(inst.view().substr(0, 3), ",  ");  // "," then one blank and a blank computer name
    EXPECT_EQ(type.str(), "aarch64");
    EXPECT_EQ(adapter, 202612);
    EXPECT_FALSE(upper);

    struct Case {
        std::string address;
        int number;
    };
    // Bytes 2 to 5, counted from 0, make the number: 80 00 00 01 gives 0x80 * 2^16 + 0x01 * 2^8 =
    // 0x00800100. All ones come out as the largest int. Ten digits instead of twelve, or a
    // character that is not hexadecimal, give 0.
    for (const Case& c : std::vector<Case>{{"FFFFFFFFFFFF", 0x7FFFFFFF},
                                           {"00:00:80:00:00:01", 0x00800100},
                                           {"0A1B2C3D4E", 0},
                                           {"0A1B2C3D4E5G", 0}}) {
        EXPECT_EQ(adapterNumberFromAddress(c.address), c.number) << c.address;
    }
}

TEST_F(IdentTest, UserAndAccount) {
    FixedText<20> user("x"), account("x");
    int batch = 1;
    EXPECT_EQ(USRACC(user, account, batch), 0);
    EXPECT_EQ(user.str(), "anna");
    EXPECT_TRUE(account.isBlank());
    EXPECT_EQ(batch, 0);
}

}  // namespace
}  // namespace osk
