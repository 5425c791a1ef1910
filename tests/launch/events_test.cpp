// The launch event catalogues: the listing lines, the event texts with their
// steps, the counters, and the whole catalogue for 0 or a number above range.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/levlst.h"
#include "jobcontrol/prelim.h"
#include "launch/events.h"
#include "launch/launchstate.h"
#include "launch_fixture.h"

namespace osk {
namespace {

// Texts are stored blank-padded to a fixed width, 35 + 97 = 132 characters in the first check
// below. Trimming takes off the trailing blanks but keeps a leading one, as the text of event 7
// shows. Entries count from 1 in the order they were recorded, not by event number.
std::string eventText(int e) { return std::string(LEVLST.EVTEXT(e).trimmed()); }

// Matches a whole line, so the leading blank and the padding inside numbers count; where the line
// stands in the listing does not.
bool hasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

class EventsTest : public modeltest::ModelFixture {};

TEST_F(EventsTest, EventTextsAndLines) {
    // The events take the step in hand as the driver gives it, whatever time the
    // caller passes for the message.
    setLaunchEventClock(17, 117, 8.3);
    // The second argument is the pin number here. The time 0.0 goes unused in the record, which
    // takes 8.3 from the clock set just before.
    LEVENT(6, 2, 0, 0, 0.0);
    setLaunchEventClock(18, 118, 8.4);
    LEVENT(8, 0, 0, 0, 12.5);
    // The word reaches LEVENT as two four-character pieces, "SLID" and "ING ", and the listing
    // joins them to SLIDING. The next argument, 0, is printed as the pin number.
    LEVENT(2, wordToInt("SLID"), wordToInt("ING "), 0, 7.5);
    LEVENT(3, wordToInt("PITC"), wordToInt("HED "), 0, 0.0);
    LEVENT(7, 3, 0, 0, 0.0);
    ASSERT_EQ(LEVLST.NEVENT, 5);
    // The pin number left-aligned in five characters.
    EXPECT_EQ(LEVLST.EVTEXT(1).view(), std::string("ROCKER PIN 2    CAME INTO OPERATION") + std::string(97, ' '));
    EXPECT_EQ(LEVLST.IEVSTP(1), 17);
    EXPECT_EQ(LEVLST.IEVREC(1), 117);
    EXPECT_EQ(LEVLST.EVTIME(1), 8.3);
    // The time as the five characters 12.50, with no blanks around it.
    EXPECT_EQ(eventText(2), "**** WARNING **** JACKET IS ABOUT TO PITCH ON THE ROCKER AND ONLY HAVE LINE CONTACT AT12.50SECS ****");
    EXPECT_EQ(LEVLST.IEVSTP(2), 18);
    // The clock stays as last set, so the third event still carries record 118 although only the
    // second was preceded by a call.
    EXPECT_EQ(LEVLST.IEVREC(3), 118);
    EXPECT_EQ(LEVLST.EVTIME(3), 8.4);
    EXPECT_EQ(eventText(3), "SEPARATION: JACKET SLIDES/LIFTS OFF ROCKER");
    EXPECT_EQ(eventText(4), "JACKET ... BACK ON TO BARGE DECK. PROGRAM HALTED");
    EXPECT_EQ(eventText(5), " **** WARNING **** JACKET STARTS ROLLING FROM BARGE TRACK 3");
    const auto lines = listing();
    EXPECT_TRUE(hasLine(lines, " **** ROCKER PIN  2 HAS COME INTO OPERATION ****"));
    EXPECT_TRUE(hasLine(lines, " **** WARNING **** JACKET IS ABOUT TO PITCH ON THE ROCKER ARM AND ONLY HAVE LINE CONTACT "
                               "WITH THE ROCKER AT    12.50 SECS ****"));
    // The listing shows the caller's 7.50, while the record of the same event holds the clock's
    // 8.4.
    EXPECT_TRUE(hasLine(lines, " **** JACKET HAS SEPARATED FROM THE BARGE BY SLIDING OFF ROCKER PIN  0 AT     7.50 SECS ****"));
    EXPECT_TRUE(hasLine(lines, " **** JACKET HAS PITCHED BACK ONTO THE BARGE DECK - PROGRAM HALTED ****"));
    EXPECT_TRUE(hasLine(lines, " **** WARNING **** JACKET IS ROLLING FROM BARGE TRACK  3"));
    // Events 8 and 7 warn, event 3 halts.
    EXPECT_EQ(NWARN, 2);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    // Event 2 is followed by two blank lines and preceded by two.
    const auto at = std::find(lines.begin(), lines.end(),
                              " **** JACKET HAS SEPARATED FROM THE BARGE BY SLIDING OFF ROCKER PIN  0 AT     7.50 SECS ****");
    // Guards the iterator arithmetic below: a line that was not found gives lines.end() - at = 0
    // and stops the test before anything is dereferenced.
    ASSERT_TRUE(at - lines.begin() >= 2 && lines.end() - at >= 3);
    EXPECT_EQ(*(at - 1), "");
    EXPECT_EQ(*(at + 2), "");
}

TEST_F(EventsTest, LiftingFromThePinHaltsUnlessTraced) {
    LEVENT(5, 0, 0, 0, 3.25);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    JOBCOM.IOPT(opt::TRCE) = 1;
    LEVENT(5, 0, 0, 0, 3.25);
    // The counters are not reset between the two calls, so a count still at 1 means the traced
    // call added no fatal error. It is recorded all the same, as entry 2.
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(eventText(2), "JACKET LIFTS FROM THE ROCKER TRACKS AND ONLY HAS LINE CONTACT WITH THE BARGE");
    EXPECT_TRUE(hasLine(listing(), " **** JACKET IS LIFTING FROM THE ROCKER TRACKS AND ONLY HAS LINE CONTACT WITH THE BARGE "
                                   "AT     3.25 SECS ****"));
}

TEST_F(EventsTest, WholeCataloguesAndTheirCounts) {
    struct Case {
        int which;    // 1 LBWARN, 2 LEVENT, 3 WNCHEV
        int number;   // 0, above range or below 0
        int events, warnings, fatal;
    };
    for (const Case& c : {Case{1, 0, 0, 9, 5}, Case{1, 15, 0, 9, 5}, Case{2, 0, 8, 2, 3}, Case{2, 9, 8, 2, 3},
                          Case{3, 0, 5, 0, 0}, Case{3, 6, 5, 0, 0}, Case{3, -1, 5, 0, 0}}) {
        // Counts would otherwise add up from case to case: the second LBWARN case would see 18
        // warnings instead of 9.
        resetRunState();
        if (c.which == 1) LBWARN(c.number);
        // The three 1s and the time only fill the messages; the checks here look at counts alone.
        if (c.which == 2) LEVENT(c.number, 1, 1, 1, 1.0);
        if (c.which == 3) WNCHEV(c.number);
        EXPECT_EQ(LEVLST.NEVENT, c.events) << c.which << " " << c.number;
        EXPECT_EQ(NWARN, c.warnings) << c.which << " " << c.number;
        EXPECT_EQ(IOUNIT.NFATAL, c.fatal) << c.which << " " << c.number;
    }
    IOUNIT.LPRINT = 41;
    WNCHEV(0);
    // The whole catalogue is recorded in number order, so entry 4 holds the same text that
    // WNCHEV(4) gives by itself in the last test.
    EXPECT_EQ(eventText(1), "JACKET OVERCAME STATIC FRICTION AND STARTED MOVING FORWARD");
    EXPECT_EQ(eventText(4), "JACKET ROLLED/PITCHED RELATIVE TO BARGE DECK , WINCH FORCE RELEASED");
    EXPECT_EQ(eventText(5), "FULL WINCH FORCE REAPPLIED");
}

TEST_F(EventsTest, LeadBargeMessageTwelve) {
    LBWARN(12);
    const auto lines = listing();
    const std::vector<std::string> expected = {
        "1", "", " **** ERROR **** FORCE BETWEEN THE JACKET AND LEAD BARGE IS TOO CLOSE TO THE END OF THE JACKET TRACK",
        std::string(16, ' ') +
            " OR END OF JACKET TRACK HAS SLID OVER THE GAP IN THE TRACKS WHILST IN CONTACT WITH LEAD BARGE - ANALYSIS ABORTED"};
    // Keeps lines.end() - 4 from reaching before the start of a short listing. The 4 must follow
    // the size of the expected block.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), expected);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    // LBWARN writes to the listing and the counters but adds nothing to the event list.
    EXPECT_EQ(LEVLST.NEVENT, 0);
}

TEST_F(EventsTest, WinchEventFourAndAFullList) {
    WNCHEV(4);
    const auto lines = listing();
    const std::vector<std::string> expected = {"", "", " **** JACKET HAS ROLLED/PITCHED RELATIVE TO BARGE DECK", "",
                                               ", WINCH FORCE RELEASED ****", "", ""};
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 7, lines.end()), expected);
    // The list keeps its first 200 events.
    for (int k = 0; k < 250; ++k) WNCHEV(5);
    // One WNCHEV(4) and 250 WNCHEV(5) make 251 events; the first 200 stay and the last 51 are
    // dropped.
    EXPECT_EQ(LEVLST.NEVENT, 200);
    // Entry 1 is still the first event, so a full list turns new events away rather than
    // overwriting old ones.
    EXPECT_EQ(eventText(1), "JACKET ROLLED/PITCHED RELATIVE TO BARGE DECK , WINCH FORCE RELEASED");
}

}  // namespace
}  // namespace osk
