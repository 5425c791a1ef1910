// Finding a plot deck on the reformatted card file, and the plot-deck messages.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"
#include "plot_fixture.h"
#include "plotting/plotdecks.h"

namespace {

using osk::IOUNIT;
using plottest::Lines;

class PlotDecks : public plottest::PlotDeckTest {
protected:
    std::string nextLine() {
        std::string line;
        return rf::readLine(IOUNIT.LCARD, line) == rf::kOk ? line : "<end>";
    }
};

TEST_F(PlotDecks, FindsTheWantedDeckOrSkipsTheOther) {
    const Lines file = {
        "    21    SIDE", "SIM1 PLS1", " END",
        "    22    AIDE", "AIM1 TRAC", " END",
        "    99    ABCD", "SOME CARD", "  END IS NOT THE END", " END",
        "    23    VIDE", "VIM1 MPLT", " END",
        "    40    NONE", "AFTER NONE",
    };
    cardFile(file);
    osk::FixedText<4> dnum, key;
    int status = -9;
    // The wanted deck: the input stands on its first card.
    osk::FNDDCK(dnum, status, 21, key);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dnum.view(), "21  ");
    EXPECT_EQ(key.view(), "SIDE");
    EXPECT_EQ(nextLine(), "SIM1 PLS1");
    EXPECT_EQ(nextLine(), " END");
    // Deck 22 where 23 is wanted: status 2 and deck 22 skipped through its END line.
    osk::FNDDCK(dnum, status, 23, key);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(key.view(), "AIDE");
    // An unknown key: status 1, the deck skipped through its END line.
    osk::FNDDCK(dnum, status, 23, key);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(dnum.view(), "99  ");
    EXPECT_EQ(key.view(), "ABCD");
    osk::FNDDCK(dnum, status, 23, key);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nextLine(), "VIM1 MPLT");
    EXPECT_EQ(nextLine(), " END");
    // NONE: status 3 and nothing further read.
    osk::FNDDCK(dnum, status, 24, key);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(key.view(), "NONE");
    EXPECT_EQ(nextLine(), "AFTER NONE");
    // The end of the card file counts as the end of the decks.
    osk::FNDDCK(dnum, status, 24, key);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(nextLine(), "<end>");
}

TEST_F(PlotDecks, DeckTwentyTwoWhereTwentyOneIsExpected) {
    cardFile({"    22    AIDE", "AIM1 TRAC", " END", "    23    VIDE", " END"});
    osk::FixedText<4> dnum, key;
    int status = 0;
    osk::FNDDCK(dnum, status, 21, key);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(dnum.view(), "22  ");
    // The reader of deck 22 then finds the following deck's header.
    osk::FNDDCK(dnum, status, 22, key);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(key.view(), "VIDE");
    EXPECT_EQ(nextLine(), "<end>");
}

TEST_F(PlotDecks, ADeckWithoutItsEndStopsAtTheEndOfTheFile) {
    cardFile({"    21    ZZZZ", "CARD"});
    osk::FixedText<4> dnum, key;
    int status = 0;
    osk::FNDDCK(dnum, status, 21, key);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(nextLine(), "<end>");
    cardFile({"  21"});  // a short header line: blank key, unknown
    osk::FNDDCK(dnum, status, 21, key);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(key.view(), "    ");
}

int w(const char* word) { return osk::wordToInt(word); }

TEST_F(PlotDecks, MessagesWithTheirSeverity) {
    struct Case {
        int num, a, b;
        Lines listing;  // after the two blank lines and heading, when there is one
        int errors, fatal;
    };
    const std::string fatalHead = " **** FATAL ERROR ****", errorHead = " **** ERROR ****";
    const Case cases[] = {
        {-21, 21, 0, {errorHead, " STRUCTURE DOES NOT EXIST IN DECK 21"}, 1, 0},
        {21, 21, 0, {fatalHead, " STRUCTURE DOES NOT EXIST IN DECK 21", " --CARD IGNORED"}, 0, 1},
        // Number 0 is a note without heading or count, with the text of message 1.
        {0, w("ABCD"), 0, {" UNRECOGNISABLE DECK HEADER ABCD", " --DECK IGNORED"}, 0, 0},
        {1, w("ABCD"), 0, {fatalHead, " UNRECOGNISABLE DECK HEADER ABCD", " --DECK IGNORED"}, 0, 1},
        {3, 0, 0, {fatalHead, " NODE NUMBER EXCEEDS MAXIMUM ALLOWABLE NODE NUMBER", " --REST OF DECK IGNORED"}, 0, 1},
        {4, 0, w("AIDE"),
         {fatalHead, " DECK HEADED AIDE HAS BEEN INPUT IN THE WRONG ORDER", " --DECK IGNORED", " --CARD IGNORED"}, 0, 1},
        {2, w("XYZW"), 22, {fatalHead, " UNRECOGNISABLE CARD HEADER XY IN DECK 22", " --CARD IGNORED"}, 0, 1},
        {-7, 123, w("QQ"), {errorHead, " UNRECOGNISABLE SYMBOL QQ   IN DECK **"}, 1, 0},
        {-10, 0, 0, {errorHead, "MAXIMUM NUMBER OF IMAGES USED-ANYMORE WILL BE IGNORED"}, 1, 0},
        {14, 0, 0, {fatalHead, " ELEMENT NUMBER EXCEEDS THE NUMBER OF ELEMENTS OF THE MODEL", " --CARD IGNORED"}, 0, 1},
        {-20, w("DUMV"), w("AIDE"), {errorHead, " DECK AIDE DOES NOT EXIST FOR DUMV"}, 1, 0},
        {24, w("PINC"), w("PSDA"),
         {fatalHead, " SYMBOL PINC NOT ALLOWED ON CARD HEADED PSDA IN DECK 26", " --CARD IGNORED"}, 0, 1},
        {25, w("PINC"), w("PLOT"),
         {fatalHead, " SYMBOL PINC NOT ALLOWED ON CARD HEADED PLOT IN DECK 25", " --CARD IGNORED"}, 0, 1},
        {30, 0, 0,
         {fatalHead, " CHECK COORDS OF THE FRAME :", " FRAME LIMITS EXCEED THESE FOR THE DEVICE CHOSEN",
          " OR MIRROR THE FRAME", " --CARD IGNORED"}, 0, 1},
        {-31, 7, 12,
         {errorHead, " TIME HISTORY SEQUENCE NUMBER MISMATCH", " (IREC=  12 ITIME=   7)",
          "----REFER TO CLIENT SUPPORT----"}, 1, 0},
        // Numbers outside 1-35 print message 1 under their own severity.
        {-36, w("PLIM"), 0, {errorHead, " UNRECOGNISABLE DECK HEADER PLIM", " --DECK IGNORED"}, 1, 0},
        {INT_MIN, w("PLIM"), 0, {errorHead, " UNRECOGNISABLE DECK HEADER PLIM", " --DECK IGNORED"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        IOUNIT.NERROR = IOUNIT.NFATAL = 0;
        osk::PLTMSG(c.num, c.a, 999, c.b);
        EXPECT_EQ(IOUNIT.NERROR, c.errors);
        EXPECT_EQ(IOUNIT.NFATAL, c.fatal);
        Lines want = c.listing;
        if (c.num != 0) want.insert(want.begin(), {"", ""});
        EXPECT_EQ(collect().listing, want);
    }
}

// The first text line of every message.
TEST_F(PlotDecks, EveryMessageText) {
    const char* texts[35] = {
        " UNRECOGNISABLE DECK HEADER AAAA",
        " UNRECOGNISABLE CARD HEADER AA IN DECK  2",
        " NODE NUMBER EXCEEDS MAXIMUM ALLOWABLE NODE NUMBER",
        " DECK HEADED BBBB HAS BEEN INPUT IN THE WRONG ORDER",
        " NEGATIVE NUMBER OF NODES ON CARD IN DECK **",
        " AAAA OR BBBB EXPECTED ON VIDE DECK CARDS",
        " UNRECOGNISABLE SYMBOL BBBB IN DECK **",
        " INSUFFICIENT NODAL DATA FOR IMAGE NUMBER**",
        " INSUFFICIENT NODAL DATA FOR MASK NUMBER **",
        "MAXIMUM NUMBER OF IMAGES USED-ANYMORE WILL BE IGNORED",
        " MAXIMUM NUMBER OF MASKS USED-ANYMORE WILL BE IGNORED",
        " INSUFFICIENT DATA FOR 3D MASK. MASK IGNORED",
        " MASK NUMBER ** IS NOT PLANE",
        " ELEMENT NUMBER EXCEEDS THE NUMBER OF ELEMENTS OF THE MODEL",
        " UNRECOGNISABLE ELEMENT TYPE BBBB",
        " INCORRECT COMBINATION OF SYMBOLS AAAA,BBBB",
        " CONTROL FLOODED MEMBERS NOT ALLOWED ON STR2/3",
        " MAX 70 NODES ALLOWED FOR OUTPUT AT EACH TIME STEP",
        " FILE CARD MISSING IN DECK **",
        " DECK BBBB DOES NOT EXIST FOR AAAA",
        " STRUCTURE DOES NOT EXIST IN DECK **",
        " ROCKER ARM NOT ALLOWED ON STR1/3",
        " NXTR CARD NOT APPLICABLE IN DECK 26",
        " SYMBOL AAAA NOT ALLOWED ON CARD HEADED BBBB IN DECK 26",
        " SYMBOL AAAA NOT ALLOWED ON CARD HEADED BBBB IN DECK 25",
        " THE AAAA IMAGE HAS NOT BEEN DEFINED IN DECK 21-23",
        " NO TIME SEQUENCE NOS ON PLOT CARD PSEQ IN DECK 26",
        " POSITION IDENTIFIER AAAA INVALID WHEN ROCKER-PIN AXIS SYSTEM UNDEFINED",
        " WIDTH IS NOT READ OR EQUALS 0",
        " CHECK COORDS OF THE FRAME :",
        " TIME HISTORY SEQUENCE NUMBER MISMATCH",
        " OPTIONS ZIDIV OR DEZEVE ARE NOT ON",
        " SYMBOL NUMBER IS OUTSIDE THE SET (1,2,3,4,5,6)",
        " NUMBER OF GRAPHS (ASKED BY THE USER) MUST BE 1 OR 6",
        " MAX 100 TABULATION CARDS ARE ALLOWED",
    };
    // A as a word is AAAA and as an integer too wide for I2; B as a word BBBB and as
    // an integer 2 (message 2 shows A as two characters and B as an integer).
    for (int n = 1; n <= 35; ++n) {
        SCOPED_TRACE(n);
        const int b = n == 2 ? 2 : w("BBBB");
        osk::PLTMSG(-n, w("AAAA"), 0, b);
        const Lines listing = collect().listing;
        ASSERT_GE(listing.size(), 4u);
        std::string first = listing[3];
        while (!first.empty() && first.back() == ' ') first.pop_back();
        EXPECT_EQ(first, texts[n - 1]);
    }
    EXPECT_EQ(IOUNIT.NERROR, 35);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

}  // namespace
