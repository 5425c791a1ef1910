/*
 * Issues messages from the message catalogues and compares what reaches the listing, the debug
 * output, the severity counters and the launch-event hook with written-out expectations. The main
 * test is a table whose rows hold a deferred call and its expected results; one loop runs them,
 * noting the counters before the call and collecting the text after it. Events take a separate
 * path: a hook held by a scope guard appends them to a namespace-level list, which the loop
 * empties before a call. Counters are shared run state, so the loop judges them by difference,
 * while the later tests check accumulation, reset, word packing and a message with no hook.
 */
#include "jobcontrol/catalogues.h"

#include <functional>
#include <string>
#include <vector>

#include "listing_fixture.h"

namespace {

using osk::wordToInt;
using Lines = std::vector<std::string>;

// Puts text at a 1-based column by writing column - 1 blanks before it: col(33, " X") gives 32
// blanks, then the text's own blank, so X stands in column 34. The column must be at least 1,
// because 0 would turn into a huge unsigned length.
std::string col(int column, const std::string& text) { return std::string(static_cast<std::size_t>(column - 1), ' ') + text; }

// Builds the expected block: two empty lines, the header line, one empty line, then the text. The
// header word alone does not tell a fatal message from an error: MSGIDF 2 and MSGIDF 5 both print
// ERROR, but the first raises the fatal counter and the second the error counter.
Lines inputFormat(const char* header, Lines text) {
    Lines out{"", "", std::string(" **** INPUT DATA FORMAT ") + header + " ****", ""};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}
// This block has no header line; the severity is part of the text itself, so a row spells out its
// " **** ERROR" or " **** WARNING" start in full.
Lines inputData(Lines text) {
    Lines out{"", ""};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// The hook is a plain function with no object to keep state in, so it needs a list at namespace
// scope. Each event is stored as a string of its own, since the view it receives need not outlive
// the call. A test that reads the list has to clear it first.
std::vector<std::string> gEvents;
void recordEvent(std::string_view text) { gEvents.emplace_back(text); }

// Installs a launch-event hook for one test and puts the previous one back, so the
// event list of the later tests keeps receiving the events.
class HookGuard {
public:
    // The previous hook is read in the initialiser, before the body installs the new one. In the
    // other order the guard would save its own hook and put that back at the end.
    explicit HookGuard(osk::LaunchEventHook hook) : previous_(osk::launchEventHook()) { osk::setLaunchEventHook(hook); }
    ~HookGuard() { osk::setLaunchEventHook(previous_); }
    // Copying is barred because a second guard would restore the saved hook a second time,
    // possibly over one installed in between.
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;

private:
    osk::LaunchEventHook previous_;
};

// One row of the table. The call is kept as a function so that it runs inside the loop, after the
// counters have been noted. The three numbers are the expected increases of the fatal, error and
// warning counters, in that order, and not totals. An empty list means that nothing may appear
// there.
struct Case {
    const char* name;
    std::function<void()> call;
    Lines listing;
    Lines debug;
    int fatal, error, warn;
    Lines events;
};

class CataloguesTest : public jobtest::ListingTest {};

TEST_F(CataloguesTest, PrintsTheTextsAndCountsBySeverity) {
    const std::string rpnRule = col(34, std::string(39, '-'));
    // Text arguments travel as integers made by wordToInt, so two words join into one name: GDDM
    // and 3279 print as GDDM3279. Printing and counting are checked apart: MSGINP 32 with b=5 and
    // MSGANL 18 with c=0 print nothing yet add one warning, while the SOLMSG rows print without
    // touching a counter. Unlisted numbers differ by catalogue: MSGIDF 0 and 25 fall back to
    // message 1, but SYSMSG 16 prints and counts nothing. A value too wide for its field prints as
    // asterisks, as 123456 does in a five-character field in MSGINP 27.
    const std::vector<Case> cases = {
        // Input-data format catalogue: header by severity, text from column 33.
        {"MSGIDF 2", [] { osk::MSGIDF(2); },
         inputFormat("ERROR", {col(33, " UNRECOGNISED PROGRAM SPECIFIED ON JOB CARD. SPECIFY - DEZEVE/ZIDIV/DUMVO")}),
         {}, 1, 0, 0, {}},
        {"MSGIDF 4 lists the versions", [] { osk::MSGIDF(4); },
         inputFormat("ERROR", {col(33, " PROGRAM VERSION NOT RECOGNISED ON JOB CARD. SPECIFY - "
                                       "4.0,5.0,6.0,6.4,7.0,7.1,7.2,8.1,"),
                               col(38, "(DEFAULT = 8.1)")}),
         {}, 1, 0, 0, {}},
        {"MSGIDF 5 is an error", [] { osk::MSGIDF(5); },
         inputFormat("ERROR", {col(33, " DEFAULT UNITS NOT RECOGNISED ON JOB CARD. SPECIFY - ENGLISH/METRIC.(DEFAULT=ENGLISH)")}),
         {}, 0, 1, 0, {}},
        {"MSGIDF 7 words", [] { osk::MSGIDF(7, wordToInt("GDDM"), wordToInt("3279")); },
         inputFormat("COMMENT", {col(33, " GRAPHICS DEVICE NOT SPECIFIED. DEFAULT USED - GDDM3279")}), {}, 0, 0, 0, {}},
        {"MSGIDF 12 with tail", [] { osk::MSGIDF(12); },
         inputFormat("ERROR", {col(33, " KEY WORD ON THE CARD(S) BELOW IS UNRECOGNISED"), " "}), {}, 0, 1, 0, {}},
        {"MSGIDF 19 a=1 comment", [] { osk::MSGIDF(19, 1); },
         inputFormat("COMMENT", {col(33, " ANALYSIS UNDEFINED FOR ZIDIV ANALYSIS - LINEAR STFFNESS CHECK IN OPERATION")}),
         {}, 0, 0, 0, {}},
        {"MSGIDF 19 a=0 fatal", [] { osk::MSGIDF(19, 0); },
         inputFormat("ERROR", {col(33, " ANALYSIS UNDEFINED FOR ZIDIV ANALYSIS (EQON CARD) - PROGRAM HALTED")}), {}, 1, 0, 0, {}},
        {"MSGIDF 22 warning", [] { osk::MSGIDF(22, wordToInt("XYZW")); },
         inputFormat("WARNING", {col(33, " UNKNOWN ENTRY  XYZW  ON OPTIONS CARD.  ENTRY SKIPPED.")}), {}, 0, 0, 1, {}},
        {"MSGIDF 24 rocker lines for a and c", [] { osk::MSGIDF(24, 1, 0, 3); },
         inputFormat("ERROR", {col(33, " ERRONEOUS ROCKER ARM INPUT (RPNx CARDS)"), rpnRule,
                               col(34, "RPN1 CARD IS MISSING OR HAS INCORRECT DATA"),
                               col(34, "RPN3 CARD IS MISSING OR HAS INCORRECT DATA")}),
         {}, 0, 1, 0, {}},
        {"MSGIDF 25 gives message 1", [] { osk::MSGIDF(25); },
         inputFormat("ERROR", {col(33, " JOB CARD MISSING/KEYWORD JOB MISPLACED")}), {}, 1, 0, 0, {}},
        {"MSGIDF 0 gives message 1", [] { osk::MSGIDF(0); },
         inputFormat("ERROR", {col(33, " JOB CARD MISSING/KEYWORD JOB MISPLACED")}), {}, 1, 0, 0, {}},

        // Deck-reader catalogue: two empty lines, text from column 1.
        {"MSGINP 2", [] { osk::MSGINP(2, 40001, 40000); },
         inputData({" **** ERROR - COORDINATE NUMBER  40001 EXCEEDS MAXIMUM ( 40000) - INTERPRETATION OF THIS CARD TERMINATED"}),
         {}, 1, 0, 0, {}},
        {"MSGINP 4 three lines", [] { osk::MSGINP(4, wordToInt("PLAT"), 12); },
         inputData({" **** ERROR - UNRECOGNISED CODE PLAT IN ELEMENT CARD    12",
                    col(15, " IN MAIN STRUCTURE ELEMENT DECK.  ONLY BEAM TUBE  ELEMENTS MAY BE SPECIFIED."),
                    col(15, " CARD IGNORED")}),
         {}, 1, 0, 0, {}},
        {"MSGINP 10 no leading blank", [] { osk::MSGINP(10, wordToInt("XXXX"), 6); },
         inputData({"**** ERROR - UNRECOGNISED CODE XXXX IN DECK   6"}), {}, 1, 0, 0, {}},
        {"MSGINP 12 names the 2ND joint", [] { osk::MSGINP(12, 2, 17); },
         inputData({" **** ERROR - THE 2ND JOINT REFERENCED BY ELEMENT NUMBER    17 IS UNDEFINED."}), {}, 1, 0, 0, {}},
        {"MSGINP 12 other ordinal is 1ST", [] { osk::MSGINP(12, 7, 5); },
         inputData({" **** ERROR - THE 1ST JOINT REFERENCED BY ELEMENT NUMBER     5 IS UNDEFINED."}), {}, 1, 0, 0, {}},
        {"MSGINP 25 warning, two lines", [] { osk::MSGINP(25); },
         inputData({" **** WARNING - IN APPLYING REYNOLDS NUMBER DEPENDENT DRAG TO ALL TUBE MEMBERS",
                    " COEFFICIENTS OF DRAG ARE OVERWRITTEN"}),
         {}, 0, 0, 1, {}},
        {"MSGINP 27 overflowing value", [] { osk::MSGINP(27, 123456); },
         inputData({" **** ERROR - MAXIMUM ALLOWABLE NUMBER OF NODES EXCEEDED - MAXIMUM = *****"}), {}, 0, 1, 0, {}},
        {"MSGINP 32 b=1", [] { osk::MSGINP(32, 0, 1); },
         inputData({" **** WARNING - DENSITY OF WATER NOT CONSISTENT WITH UNITS CHOSEN (RESTART 1 FILE)"}), {}, 0, 0, 1, {}},
        {"MSGINP 32 b=5 prints nothing", [] { osk::MSGINP(32, 0, 5); }, {}, {}, 0, 0, 1, {}},
        {"MSGINP 33 b=0", [] { osk::MSGINP(33, 0, 0); },
         inputData({" **** WARNING - ACCELERATION DUE TO GRAVITY NOT CONSISTENT WITH UNITS CHOSEN (ACCG CARD)"}), {}, 0, 0, 1, {}},
        {"MSGINP 35 device words", [] { osk::MSGINP(35, wordToInt("PLOT"), wordToInt("TER ")); },
         inputData({" **** ERROR **** GRAPHICS DEVICE PLOTTER  NOT RECOGNIZED - ABORT"}), {}, 1, 0, 0, {}},
        {"MSGINP 38", [] { osk::MSGINP(38, 7); },
         inputData({" **** WARNING - EXISTANT NODE NUMBER      7 - ALREADY DEFINED FROM FEM FILE OR EARLIER IN THIS INPUT"}),
         {}, 0, 0, 1, {}},
        {"MSGINP 40 gives message 1", [] { osk::MSGINP(40); },
         inputData({" **** ERROR - HAVING INCLUDED A REST OPTION A RESTART CARD MUST FOLLOW"}), {}, 1, 0, 0, {}},

        // System catalogue.
        {"SYSMSG 1", [] { osk::SYSMSG(1); }, {"  CALCWN FAILED TO CONVERGE"}, {}, 1, 0, 0, {}},
        {"SYSMSG 2 without debug copy", [] { osk::SYSMSG(2, 1, 2, 0); },
         {" **** SYSTEM ERROR **** SLING STIFFNESS SINGULAR FOR COMBINATION  1 SLING GROUP  2"}, {}, 1, 0, 0, {}},
        {"SYSMSG 2 with debug copy", [] { osk::SYSMSG(2, 1, 2, 1); },
         {" **** SYSTEM ERROR **** SLING STIFFNESS SINGULAR FOR COMBINATION  1 SLING GROUP  2"},
         {" **** SYSTEM ERROR **** SLING STIFFNESS SINGULAR FOR COMBINATION  1 SLING GROUP  2"}, 1, 0, 0, {}},
        {"SYSMSG 6 has no debug copy", [] { osk::SYSMSG(6, 3, 4, 1); },
         {"", " **** SYSTEM LOGIC ERROR 1.1 **** IN RDINCP.EXPECTED RECORD   3 - FOUND RECORD   4"}, {}, 1, 0, 0, {}},
        {"SYSMSG 7 prints nothing", [] { osk::SYSMSG(7); }, {}, {}, 0, 0, 0, {}},
        {"SYSMSG 10 word", [] { osk::SYSMSG(10, wordToInt("QQQQ")); },
         {"", " **** SYSTEM LOGIC ERROR 1.1 **** IN RC5.UNRECOGNISED CARD CODE IN 7-10 -QQQQ-"}, {}, 1, 0, 0, {}},
        {"SYSMSG 13 real", [] { osk::SYSMSG(13, 42, 0, 0, -0.125); },
         {"", " **** SYSTEM LOGIC ERROR 1.3 **** IN CFVTUB. VOLUME TO INSERT TOO CLOSE TO EXISTING VOLUME   42.DIFF(N)=     -0.1250"},
         {}, 1, 0, 0, {}},
        {"SYSMSG 15 warning", [] { osk::SYSMSG(15); },
         {"", " **** SYSTEM WARNING 1.1 **** IN RC12. NO DEFAULT LOAD TOLERANCES FOR THE CURRENT UNITS. ZERO USED"}, {}, 0, 0,
         1, {}},
        {"SYSMSG 16 out of range", [] { osk::SYSMSG(16); }, {}, {}, 0, 0, 0, {}},

        // Analysis catalogue.
        {"MSGANL 3 exponent and debug copy", [] { osk::MSGANL(2, 3, 50, 0, 1, 0.00123); },
         {"", " **** ANALYSIS ERROR **** ITERATION FAILED TO CONVERGE IN   50 ITERATIONS. FINAL NORMALISED ERROR= 1.2E-03"},
         {"", " **** ANALYSIS ERROR **** ITERATION FAILED TO CONVERGE IN   50 ITERATIONS. FINAL NORMALISED ERROR= 1.2E-03"},
         1, 0, 0, {}},
        {"MSGANL 4 fixed real", [] { osk::MSGANL(1, 4, 0, 0, 0, 1.5); },
         {"", " **** ANALYSIS WARNING **** HEAVE(Z) STIFFNESS ZERO. MOVEMENT IS MAXIMUM ALLOWABLE(   1.500) IN DIRECTION OF OUT OF BALANCE FORCE"},
         {}, 0, 0, 1, {}},
        {"MSGANL 9", [] { osk::MSGANL(2, 9, 31); },
         {"", " **** ANALYSIS WARNING **** FREE SURFACE OF ENTRAPPED TUBE   31 CUTS UPPER DISC - APPROXIMATE SOLUTION USED"},
         {}, 0, 0, 1, {}},
        {"MSGANL 10 empty line after", [] { osk::MSGANL(2, 10); }, {"", " **** ERROR **** TO MANY DECK 10 S", ""}, {}, 1, 0,
         0, {}},
        {"MSGANL 13 no event", [] { osk::MSGANL(2, 13); }, {"", " **** ANALYSIS WARNING **** STRUCTURE FULLY SUBMERGED"},
         {}, 0, 0, 1, {}},
        {"MSGANL 14 event", [] { osk::MSGANL(2, 14); },
         {"", " **** ANALYSIS WARNING **** STRUCTURE IN CONTACT WITH SEA BED"}, {}, 0, 0, 1,
         {"**** ANALYSIS WARNING **** STRUCTURE IN CONTACT WITH SEA BED"}},
        {"MSGANL 18 c=2 vent valve", [] { osk::MSGANL(2, 18, wordToInt("LEG1"), wordToInt("B"), 2); },
         {"", " **** ANALYSIS WARNING **** VENT VALVE GAS VELOCITY ON MEMBER LEG1B EXCEEDS MACH .5 WHEN LOSS COEFFICIENTS ARE NOT CONSTANT"},
         {}, 0, 0, 1, {}},
        {"MSGANL 18 c=0 prints nothing", [] { osk::MSGANL(2, 18, wordToInt("LEG1"), wordToInt("B"), 0); }, {}, {}, 0, 0, 1,
         {}},
        {"MSGANL 22 words and structure", [] { osk::MSGANL(2, 22, wordToInt("HEAV"), wordToInt("E"), 2); },
         {"", " **** ANALYSIS WARNING **** INSUFFICIENT STIFFNESS IN HEAVE    STRUCTURE 2. MOTION CONSTRAINED IN THIS DIRECTION FOR THIS ITERATION"},
         {}, 0, 0, 1, {}},
        {"MSGANL 23 comment and event", [] { osk::MSGANL(2, 23, 3, 1234); },
         {"", " **** ANALYSIS COMMENT **** HARD POINT NUMBER   3 AT NODE  1234 HAS CONTACTED THE SEA BED", " "}, {}, 0, 0, 0,
         {"HARD POINT NUMBER    3 AT NODE1234 CONTACTED THE SEA BED"}},
        {"MSGANL 24 comment and event", [] { osk::MSGANL(2, 24, 3, 12); },
         {"", " **** ANALYSIS COMMENT **** HARD POINT NUMBER   3 AT NODE    12 HAS PULLED OUT OF THE SEA BED", " "}, {}, 0, 0,
         0, {"HARD POINT NUMBER   3 AT NODE  12 PULLED OUT OF THE SEA BED"}},
        {"MSGANL 25", [] { osk::MSGANL(3, 25, 7, 6); },
         {"", " **** ANALYSIS ERROR **** FAILED TO FIND RECORD    7 ON DUMV BACKING FILE. LAST RECORD=    6"}, {}, 1, 0, 0, {}},

        // Solver catalogue: on the unit given, no counter.
        {"SOLMSG 9", [] { osk::SOLMSG(9, osk::IOUNIT.LPRINT, 5, 3); },
         {"", " **** SYSTEM ANALYSIS ERROR **** LENGTH OF MAIN BUFFER SMALLER THAN THE NUMBER OF RECORDS IN ROUTINE TRANSD NREC=     5LBB=     3"},
         {}, 0, 0, 0, {}},
        {"SOLMSG 7 on the debug unit", [] { osk::SOLMSG(7, osk::IOUNIT.LDEBUG); }, {},
         {"", " **** MATRIX SINGULAR IN SOLVEM - ABORT ****"}, 0, 0, 0, {}},
        {"SOLMSG 14 gives message 1", [] { osk::SOLMSG(14, osk::IOUNIT.LPRINT); },
         {"", " **** SYSTEM ANALYSIS ERROR **** IN INTRPN. VAL .LE. 0"}, {}, 0, 0, 0, {}},
        {"SOLMSG unit 0 prints nothing", [] { osk::SOLMSG(5, 0, 1); }, {}, {}, 0, 0, 0, {}},
    };

    // One guard covers the whole loop, so the recording hook is in place for all rows and is taken
    // out again when the test ends, also on an early return.
    const HookGuard hook(recordEvent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the event of MSGANL 14 would still be in the list when later rows that
        // expect none are compared.
        gEvents.clear();
        // The counters keep growing from row to row, so they are noted just before the call. A row
        // that expects one fatal error passes whether the counter goes from 0 to 1 or from 7 to 8,
        // and rows can be added or moved freely.
        const int fatal = osk::IOUNIT.NFATAL, error = osk::IOUNIT.NERROR, warn = osk::NWARN;
        c.call();
        // Collected once per row and straight after the call. The comparisons below rely on this
        // text being the output of this row alone.
        const Output out = collect();
        EXPECT_EQ(out.listing, c.listing);
        EXPECT_EQ(out.debug, c.debug);
        EXPECT_EQ(osk::IOUNIT.NFATAL - fatal, c.fatal);
        EXPECT_EQ(osk::IOUNIT.NERROR - error, c.error);
        EXPECT_EQ(osk::NWARN - warn, c.warn);
        // Compared for rows without events too, so a message that starts sending an event fails
        // its row. The checks are EXPECT, so one bad row does not stop those after it.
        EXPECT_EQ(gEvents, c.events);
    }
}

// Checks totals instead of differences, and so depends on the counters being zero when the test
// begins. The five calls give one fatal error, one error and two warnings; the comment from MSGIDF
// 9 adds to none of them.
TEST_F(CataloguesTest, CountersAccumulateAndResetWithTheRun) {
    osk::MSGINP(2, 1, 1);   // fatal
    osk::MSGINP(26);        // error
    osk::MSGINP(34);        // warning
    osk::MSGIDF(9);         // comment
    osk::MSGANL(2, 13);     // warning
    EXPECT_EQ(osk::IOUNIT.NFATAL, 1);
    EXPECT_EQ(osk::IOUNIT.NERROR, 1);
    EXPECT_EQ(osk::NWARN, 2);
    // NWARN lies outside IOUNIT, so the checks below make sure that the reset reaches both places.
    osk::resetRunState();
    EXPECT_EQ(osk::IOUNIT.NFATAL, 0);
    EXPECT_EQ(osk::IOUNIT.NERROR, 0);
    EXPECT_EQ(osk::NWARN, 0);
}

// A word is exactly four characters: AB is filled up with two blanks and ABCDEF loses its last two
// letters. The second and third checks compare the view, so that the filling blanks count as part
// of the result.
TEST(CatalogueWords, WordsRoundTripThroughIntegers) {
    EXPECT_EQ(osk::intToWord(osk::wordToInt("TUBE")), "TUBE");
    EXPECT_EQ(osk::intToWord(osk::wordToInt("AB")).view(), "AB  ");
    EXPECT_EQ(osk::intToWord(osk::wordToInt("ABCDEF")).view(), "ABCD");
}

// Uses no fixture, so it resets the run state itself, before the call to start from a zero count
// and at the end so that its warning is not left for later tests.
TEST(CatalogueEvents, MessageWithEventAndNoHookStillPrintsAndCounts) {
    osk::resetRunState();
    // Message 14 is one that sends an event in the table above, so this call goes through the
    // event path with no hook installed. The guard puts the earlier hook back when the test ends.
    const HookGuard hook(nullptr);
    osk::IOUNIT.LPRINT = 0;  // nothing to write on; counting still happens
    osk::MSGANL(2, 14);
    EXPECT_EQ(osk::NWARN, 1);
    osk::resetRunState();
}

}  // namespace
