/*
 * Checks how the JOB card and the words around it end up in JOBCOM, through PRESCN, RCJOB and
 * DEFUNI, along with the small helpers FNPOS, PRGVER and versionLevel. The card tests share one
 * path: openCards writes a deck to job.inp, the routine reads it from kUnit, and the test compares
 * the job words and the collected listing. JOBCOM and IOUNIT are global, so the tables that run
 * several decks in one test reset the run state before each deck and close the unit after it.
 */
#include "jobcontrol/jobcard.h"

#include <string>
#include <vector>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "listing_fixture.h"

namespace {

using osk::JOBCOM;

constexpr int kUnit = 60;

class JobCardTest : public jobtest::ListingTest {
protected:
    // Writes the cards to a file and opens it on the unit.
    void openCards(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // job.inp before the unit opens it.
        std::ofstream(dir_ / "job.inp", std::ios::binary) << text;
        ASSERT_EQ(rf::open(kUnit, {.name = "job.inp", .status = rf::OpenStatus::Old}), 0);
    }
    bool listingHolds(const std::vector<std::string>& listing, const std::string& text) {
        for (const auto& line : listing)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

// A fixed-form JOB card: key in 1-3, module 5-10, units 12-18, echo 20-23,
// conversion 25-31, version 33-35.
std::string fixedJob(const std::string& module, const std::string& units, const std::string& echo,
                     const std::string& conversion, const std::string& version) {
    // Words go in at 1-based columns and are not cut to their fields. FLOATING from column 5
    // reaches column 12, where METRIC then overwrites its last letter, so the order of the put
    // calls decides what such a card holds.
    std::string card(35, ' ');
    auto put = [&](std::size_t column, const std::string& word) { card.replace(column - 1, word.size(), word); };
    put(1, "JOB");
    put(5, module);
    put(12, units);
    put(20, echo);
    put(25, conversion);
    put(33, version);
    return card + "\n";
}

TEST(Fnpos, FirstAndLastNonBlank) {
    struct Case {
        std::string name;
        int first, last;
    };
    // Positions are 1-based. With nothing but blanks, first is the length plus one and last is 0,
    // so three blanks give 4 and 0. The NUL case passes its length because a plain literal would
    // end at the first NUL.
    const std::vector<Case> cases = {
        {"  ab c  ", 3, 6},
        {"job.inp", 1, 7},
        {"", 1, 0},
        {"   ", 4, 0},
        {std::string("\0x\0 ", 4), 2, 2},  // NULs count as blanks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int first = -9, last = -9, status = -9;
        osk::FNPOS(c.name, first, last, status);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(status, 0);
    }
}

TEST(Prgver, IdentificationBlankPaddedToItsLengths) {
    osk::resetRunState();
    // The texts that start as x show that PRGVER overwrites whole fields: the 10 letters of the
    // name come back followed by 10 blanks.
    osk::FixedText<20> name("x");
    osk::FixedText<100> title;
    osk::FixedText<10> programId, update("x");
    osk::FixedText<100> notes("x");
    osk::FixedText<11> releaseDate;
    osk::PRGVER(name, title, programId, update, notes, releaseDate);
    EXPECT_EQ(name.view(), "OSKAVERNIM          ");
    EXPECT_EQ(title.trimmed(), "LAUNCHING, UPENDING AND HYDROSTATICS OF OFFSHORE JACKETS");
    EXPECT_EQ(programId.view(), "8.1-01    ");
    EXPECT_TRUE(update.isBlank());
    EXPECT_TRUE(notes.isBlank());
    EXPECT_EQ(releaseDate.view(), "16-MAR-2011");
    EXPECT_EQ(JOBCOM.PRGVTX.view(), "8.1-01    ");
}

TEST(VersionLevel, EveryVersionWord) {
    // The whole word has to match, so 6.4 gives 3 but 6.40 gives -1. Versions can share a level,
    // as 7.1, 7.2 and 8.1 do, while 8.0 between them gives -1.
    const std::vector<std::pair<std::string, int>> cases = {
        {"4.0", 0}, {"5.0", 1}, {"6.0", 2}, {"6.4", 3}, {"7.0", 3}, {"7.1", 4},
        {"7.2", 4}, {"8.1", 4}, {"8.0", -1}, {"", 4} /* blank counts as 7.2 */, {"6.40", -1},
    };
    for (const auto& [version, level] : cases) EXPECT_EQ(osk::versionLevel(version), level) << version;
}

TEST_F(JobCardTest, PrescanFindsCommaFormWords) {
    struct Case {
        const char* what;
        std::string cards;
        int lrstp1, lrstp2, ieccnt, lxyz;
        bool restartWordsKept;  // IECCRS keeps its value (a restart stage was found)
    };
    // A flag is -1 when set and 0 when not. The option words are found in different fields of a
    // comma card, ECC in the seventh and eccent in the fourth, in short or longer form and in
    // either case.
    const std::vector<Case> cases = {
        {"comma JOB with ECC", "JOB,DEZEVE,METRIC,ECHO,NONE,8.1,ECC\n", 0, 0, -1, 0, false},
        {"fixed JOB stops the scan before RESTART", fixedJob("DEZEVE", "METRIC", "", "", "8.1") + "RESTART,1\n", 0,
         0, 0, 0, false},
        {"RESTART 1 before a comma JOB with XYZ", "RESTART,1\nJOB,DEZEVE,,,,, xyzin\n", -1, 0, 0, -1, true},
        {"lower-case JOB and restart with blanks", "job,dezeve,metric,eccent\nrestart , 2 \n", 0, -1, -1, 0, true},
        {"a card indented by blanks is passed over", "   RESTART,1\n", 0, 0, 0, 0, false},
        {"fixed-form RESTART card sets nothing", "RESTART 1\n", 0, 0, 0, 0, false},
        {"stage 3 is no rebuild", "RESTART,3\n", 0, 0, 0, 0, false},
        {"empty file", "", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osk::resetRunState();
        // The scan gives IECCRS the value of IECCNT when it finds no restart stage, -1 in the
        // first case. Starting from 5 makes a kept value differ from both 0 and -1.
        JOBCOM.IECCRS = 5;
        JOBCOM.LXYZ = -1;  // cleared by the scan
        openCards(c.cards);
        osk::PRESCN(kUnit);
        EXPECT_EQ(JOBCOM.LRSTP1, c.lrstp1);
        EXPECT_EQ(JOBCOM.LRSTP2, c.lrstp2);
        EXPECT_EQ(JOBCOM.IECCNT, c.ieccnt);
        EXPECT_EQ(JOBCOM.LXYZ, c.lxyz);
        EXPECT_EQ(JOBCOM.IECCRS, c.restartWordsKept ? 5 : c.ieccnt);
        rf::close(kUnit);
    }
    EXPECT_TRUE(collect().listing.empty());  // the pre-scan reports nothing
}

TEST_F(JobCardTest, PrescanStopsOnceJobAndRestartAreMet) {
    // PRESCN does not rewind, so the next read shows how far it went. Both cards are met by the
    // second line; a scan to the end of the file would leave nothing to read.
    openCards("RESTART,2\nJOB,ZIDIV\nNEXT CARD\n");
    osk::PRESCN(kUnit);
    std::string next;
    ASSERT_EQ(rf::readLine(kUnit, next), 0);
    EXPECT_EQ(next, "NEXT CARD");
}

TEST_F(JobCardTest, JobCardWords) {
    struct Case {
        const char* what;
        std::string cards;
        int iprog, newfrm, nunits, iecho, ifemcv, ifrfmt;
        int nerror, nfatal;
        const char* message;  // text the listing must hold, or nullptr for an empty listing
    };
    // NEWFRM follows versionLevel, 6.4 giving 3, and is 8 when the version is unknown or no JOB
    // card is found. A module left out gives IPROG 4, an unknown one 0. Unknown units count in
    // NERROR; a bad module, a bad version or a missing JOB card counts in NFATAL. The key must be
    // in capitals here, though PRESCN accepts job.
    const std::vector<Case> cases = {
        {"fixed form, all words", fixedJob("DEZEVE", "METRIC", "ECHO", "CONV", "6.4"), 1, 3, 2, 1, 1, 0, 0, 0,
         nullptr},
        {"fixed form, blank version is 7.2", fixedJob("ZIDIV", "ENGLISH", "", "", ""), 2, 4, 1, 0, 0, 0, 0, 0, nullptr},
        {"comma form, seventh field ignored", "JOB,DEZEVE,METRIC,ECHO,NONE,8.1,ECC\n", 1, 4, 2, 1, 0, 1, 0, 0,
         nullptr},
        {"comma form, blank units are METRIC", "JOB, DUMVO ,,,CONVERT,5.0\n", 3, 1, 2, 0, 1, 1, 0, 0, nullptr},
        {"comment cards before the JOB card", "**** A COMMENT\nTITLE\n" + fixedJob("DUMVO", "", "", "", "4.0"), 3, 0,
         2, 0, 0, 0, 0, 0, nullptr},
        {"only FLOATI of FLOATING is taken", fixedJob("FLOATING", "METRIC", "", "", ""), 0, 4, 2, 0, 0, 0, 0, 1,
         "UNRECOGNISED PROGRAM SPECIFIED ON JOB CARD."},
        {"module omitted", "JOB\n", 4, 4, 2, 0, 0, 0, 0, 1, "PROGRAM TYPE OMITTED ON JOB CARD."},
        {"unknown version", "JOB,DEZEVE,METRIC,,,9.9\n", 1, 8, 2, 0, 0, 1, 0, 1,
         "PROGRAM VERSION NOT RECOGNISED ON JOB CARD."},
        {"unknown units count an error", fixedJob("DEZEVE", "IMPERIA", "", "", "8.1"), 1, 4, 0, 0, 0, 0, 1, 0,
         "DEFAULT UNITS NOT RECOGNISED ON JOB CARD."},
        {"lower-case key is no JOB card", "job,dezeve,metric\n", 0, 8, 1, 0, 0, 1, 0, 1,
         "JOB CARD MISSING/KEYWORD JOB MISPLACED"},
        {"empty input", "", 0, 8, 1, 0, 0, 0, 0, 1, "JOB CARD MISSING/KEYWORD JOB MISPLACED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osk::resetRunState();
        collect();
        openCards(c.cards);
        osk::RCJOB(kUnit);
        EXPECT_EQ(JOBCOM.IPROG, c.iprog);
        EXPECT_EQ(JOBCOM.NEWFRM, c.newfrm);
        EXPECT_EQ(JOBCOM.NUNITS, c.nunits);
        EXPECT_EQ(JOBCOM.IECHO, c.iecho);
        EXPECT_EQ(JOBCOM.IFEMCV, c.ifemcv);
        EXPECT_EQ(JOBCOM.IFRFMT, c.ifrfmt);
        EXPECT_EQ(osk::IOUNIT.NERROR, c.nerror);
        EXPECT_EQ(osk::IOUNIT.NFATAL, c.nfatal);
        // VERSWD does not echo the card: it is 8.0 even when the card asks for 6.4. Empty input is
        // left out of this check.
        if (!c.cards.empty()) {
            EXPECT_TRUE(JOBCOM.VERSWD == "8.0");
        }
        // The unit is rewound: the first card comes again.
        std::string first;
        EXPECT_EQ(rf::readLine(kUnit, first), c.cards.empty() ? -1 : 0);
        EXPECT_EQ(first, c.cards.substr(0, c.cards.find('\n')));
        rf::close(kUnit);
        const auto listing = collect().listing;
        if (c.message) {
            EXPECT_TRUE(listingHolds(listing, c.message));
        } else {
            EXPECT_TRUE(listing.empty());
        }
    }
}

TEST_F(JobCardTest, DiagWritesTheJobWordsToTheDebugUnit) {
    openCards("JOB,ZIDIV,ENGLISH,DIAG,,6.0\n");
    osk::RCJOB(kUnit);
    EXPECT_EQ(JOBCOM.IECHO, 1);
    const auto debug = collect().debug;
    // DIAG in the echo field switches on the echo as well as the debug output. ZIDIV gives 2,
    // version 6.0 gives level 2 and ENGLISH gives 1.
    const std::vector<std::string> expected = {"", " IPROG      2", " NEWFRM     2", " NUNITS     1"};
    EXPECT_EQ(debug, expected);
}

int hookUnits = -1;

TEST_F(JobCardTest, DefuniClearsTheJobWordsAndHandsTheUnitsOn) {
    JOBCOM.NBDEC7 = 12;
    JOBCOM.NLCASE = 3;
    JOBCOM.ILCASE = 2;
    JOBCOM.IOPT(3) = 1;
    JOBCOM.IOPT(53) = 1;
    JOBCOM.JOBFLG(47) = 9;
    JOBCOM.NUNITS = 2;
    hookUnits = -1;
    osk::setUnitDefaultsHook([](int nunits) { hookUnits = nunits; });
    osk::DEFUNI();
    // Cleared before the checks, so that no later test in this process calls the lambda.
    osk::setUnitDefaultsHook(nullptr);
    EXPECT_EQ(JOBCOM.NBDEC7, 0);
    EXPECT_EQ(JOBCOM.NLCASE, 0);
    EXPECT_EQ(JOBCOM.ILCASE, 0);
    for (int i = 1; i <= 53; ++i) EXPECT_EQ(JOBCOM.IOPT(i), 0) << i;
    for (int i = 1; i <= 47; ++i) EXPECT_EQ(JOBCOM.JOBFLG(i), 0) << i;
    EXPECT_EQ(hookUnits, 2);
}

}  // namespace
