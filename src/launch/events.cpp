/*
 * Turns a message number into listing output and, for the rocker and winch events, into an entry
 * of the launch event list as well. Each public function first passes its number through
 * catalogueNumber, then issues one message, or the whole catalogue in ascending order when the
 * number is out of range. Lead barge messages come from a table; the other two catalogues are
 * switches that pair listing lines with an event text. Warnings and fatal errors only raise the
 * counters NWARN and IOUNIT.NFATAL, so control returns to the caller even after a text that says
 * the analysis is aborted.
 */
#include "launch/events.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "frame/textconv.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/levlst.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "platform/fixedtext.h"
#include "platform/recfile.h"

namespace osk {

namespace {

enum class Count { None, Warning, Fatal };

// The two totals live in different places: NWARN stands on its own, while the fatal count is a
// member of IOUNIT.
void raise(Count c) {
    if (c == Count::Warning) ++NWARN;
    if (c == Count::Fatal) ++IOUNIT.NFATAL;
}

void blankLines(int n) {
    for (int i = 0; i < n; ++i) rf::writeLine(IOUNIT.LPRINT, "");
}

// The number of the message to issue: 0 stands for the whole catalogue.
int catalogueNumber(int k, int last) { return k >= 1 && k <= last ? k : 0; }

// One row of the lead barge catalogue. The strings are literals, so the pointers stay valid for
// the whole run and nothing has to free them.
struct LeadBargeMessage {
    const char* first;
    const char* second;  // a line of its own, or nullptr
    Count count;
};

// A row's position is its message number less one, so inserting or moving a row renumbers the
// messages that callers ask for. Issuing the whole table once adds nine warnings and five fatal
// errors.
constexpr LeadBargeMessage kLeadBarge[14] = {
    {" **** ERROR **** LIMIT ON HINGE ANGLE EXCEEDED - ANALYSIS ABORTED", nullptr, Count::Fatal},
    {" **** WARNING **** NEGATIVE ANGLE (BARGE SAGGING) ON LOCKED HINGE", nullptr, Count::Warning},
    {" **** WARNING **** POSITIVE ANGLE (BARGE HOGGING) ON LOCKED HINGE", nullptr, Count::Warning},
    {" **** WARNING **** JACKET HAS SEPARATED WHILE LEAD BARGE WAS IN CONTACT WITH JACKET - HINGE RELEASED", nullptr,
     Count::Warning},
    {" **** WARNING **** JACKET HAS SEPARATED AND HINGE IS LOCKED", nullptr, Count::Warning},
    {" **** WARNING **** ROCKER HAS COME INTO OPERATION WHILE LEAD BARGE IS IN CONTACT WITH JACKET - HINGE RELEASED",
     nullptr, Count::Warning},
    {" **** WARNING **** ROCKER HAS COME INTO OPERATION WHILE LEAD BARGE IS IN CONTACT WITH JACKET - HINGE STILL "
     "LOCKED",
     nullptr, Count::Warning},
    {" **** ERROR **** LEAD BARGE HAS RECONTACTED THE JACKET ON THE TRACKS - ANALYSIS ABORTED", nullptr, Count::Fatal},
    {" **** ERROR **** END OF LEAD BARGE TRACK HAS IMPACTED ON THE JACKET TRACK WHEN JACKET WAS ROTATED ON THE "
     "ROCKER - ANALYSIS ABORTED",
     nullptr, Count::Fatal},
    {" **** ERROR **** END OF JACKET TRACK HAS IMPACTED ON THE LEAD BARGE TRACK WHEN JACKET WAS ROTATED ON THE "
     "ROCKER - ANALYSIS ABORTED",
     nullptr, Count::Fatal},
    {" **** WARNING **** REACTION OF JACKET ON LEAD BARGE IS AT THE END OF THE BARGE TRACK", nullptr, Count::Warning},
    {" **** ERROR **** FORCE BETWEEN THE JACKET AND LEAD BARGE IS TOO CLOSE TO THE END OF THE JACKET TRACK",
     "                 OR END OF JACKET TRACK HAS SLID OVER THE GAP IN THE TRACKS WHILST IN CONTACT WITH LEAD "
     "BARGE - ANALYSIS ABORTED",
     Count::Fatal},
    {" **** WARNING **** REACTION OF JACKET ON LEAD BARGE BECOMING TENSILE - LEAD BARGE ROTATING RELATIVE TO "
     "TRAILING BARGE",
     nullptr, Count::Warning},
    {" **** WARNING **** REACTION OF JACKET ON LEAD BARGE TENSILE", nullptr, Count::Warning},
};

void leadBargeMessage(int k) {
    // There is no range check here: k must lie in 1 to 14, which LBWARN ensures. Message 12 reads
    // index 11, the one row with a second line.
    const LeadBargeMessage& m = kLeadBarge[k - 1];
    const int lp = IOUNIT.LPRINT;
    // A 1 in the first column is the Fortran carriage-control mark for a new page, so each lead
    // barge message starts a page where the listing is printed by that convention.
    rf::writeLine(lp, "1");
    rf::writeLine(lp, "");
    rf::writeLine(lp, m.first);
    if (m.second != nullptr) rf::writeLine(lp, m.second);
    raise(m.count);
}

// The texts of A, B, C and T that the events show.
struct EventTexts {
    FixedText<5> a, b, c, t;
};

EventTexts eventTexts(int a, int b, int c, double t) {
    EventTexts x;
    // INTTXT needs a variable for its last argument; the value is not used afterwards.
    int width = 0;
    INTTXT(a, "Left", x.a, width);
    INTTXT(b, "Left", x.b, width);
    INTTXT(c, "Left", x.c, width);
    // The time as F5.2 written from the first column: the real-to-text converter
    // would drop the trailing zeros that the event text keeps ("12.50").
    char field[5];
    rf::writeText(std::span<char>(field, 5), "(F5.2)", {t});
    const std::string_view written(field, 5);
    // A time of 3.5 is written as " 3.50", so first is 1 and the text becomes "3.50". For an
    // all-blank field the search gives npos, which the minimum turns into 5, and substr then
    // yields an empty text instead of throwing.
    const std::size_t first = std::min(written.find_first_not_of(' '), written.size());
    x.t = written.substr(first);
    return x;
}

void addEvent(std::string_view text) { addLaunchEvent(text); }

void printEventLine(const std::string& line) {
    blankLines(2);
    rf::writeLine(IOUNIT.LPRINT, line);
}

// Keeps the whole eight-character field, so 12.5 comes back as three blanks followed by 12.50.
std::string fixed82(double t) {
    char buf[32];
    rf::writeText(std::span<char>(buf, 8), "(F8.2)", {t});
    return std::string(buf, 8);
}

std::string integerField(int v, int w) {
    char buf[32];
    // The format follows the width: w = 2 gives "(I2)", which shows 3 as " 3". The width must be
    // from 1 to 32, the size of buf.
    const std::string fmt = "(I" + std::to_string(w) + ")";
    rf::writeText(std::span<char>(buf, static_cast<std::size_t>(w)), fmt, {v});
    return std::string(buf, static_cast<std::size_t>(w));
}

// The first n characters of a word held in an integer; bytes that are no
// printable characters show as blanks.
std::string shownWord(int value, std::size_t n) {
    std::string w(intToWord(value).view().substr(0, n));
    // The argument may be a plain number instead of a word. Pin 3, for example, consists of the
    // bytes 3, 0, 0 and 0, none of them printable, so it turns into blanks and puts no control
    // characters into the listing.
    for (char& ch : w)
        if (ch < ' ' || ch > '~') ch = ' ';
    return w;
}

void launchEvent(int k, int a, int b, int c, double t) {
    // A and B are prepared both as decimal text and as characters before the event is known; each
    // case then uses the form that fits its meaning.
    const EventTexts x = eventTexts(a, b, c, t);
    const std::string wordA = shownWord(a, 4);
    const std::string wordB = shownWord(b, 3);
    switch (k) {
        case 1:
            printEventLine(" **** JACKET HAS STOPPED / JACKET IS MOVING BACKWARDS / WINCH FORCE IS TOO SMALL TO "
                           "OVERCOME FRICTION - PROGRAM HALTED ****");
            addEvent("JACKET EITHER STOPPED/MOVED BACKWARDS/    WINCH FORCE TOO SMALL TO OVERCOME FRICTION. "
                     "PROGRAM HALTED");
            raise(Count::Fatal);
            break;
        case 2:
            // The words from A and B are joined without a gap, up to four characters and then up
            // to three, so any blank between them must be part of the words. The event list gets a
            // fixed text without the words, pin or time.
            printEventLine(" **** JACKET HAS SEPARATED FROM THE BARGE BY " + wordA + wordB + " OFF ROCKER PIN " +
                           integerField(c, 2) + " AT " + fixed82(t) + " SECS ****");
            blankLines(2);
            addEvent("SEPARATION: JACKET SLIDES/LIFTS OFF ROCKER ");
            break;
        case 3:
            printEventLine(" **** JACKET HAS " + wordA + wordB + " BACK ONTO THE BARGE DECK - PROGRAM HALTED ****");
            addEvent("JACKET ... BACK ON TO BARGE DECK. PROGRAM HALTED");
            raise(Count::Fatal);
            break;
        case 4:
            printEventLine(" **** JACKET IS PITCHING RELATIVE TO THE BARGE ****");
            addEvent("JACKET PITCHES RELATIVE TO BARGE");
            break;
        case 5:
            // The same event has two outcomes. With option TRCE at 0 the loss of the pin counts as
            // a fatal error; with any other value the line contact is only reported, with its
            // time, and no counter changes.
            if (JOBCOM.IOPT(opt::TRCE) == 0) {
                printEventLine(" **** JACKET IS LIFTING FROM THE ROCKER PIN WHILST STILL MAINTAINING CONTACT WITH "
                               "THE BARGE - PROGRAM HALTED ****");
                addEvent("JACKET LIFTS FROM THE ROCKER PIN WHILST STILL MAINTAINING CONTACT WITH THE BARGE - "
                         "PROGRAM HALTED");
                raise(Count::Fatal);
            } else {
                printEventLine(" **** JACKET IS LIFTING FROM THE ROCKER TRACKS AND ONLY HAS LINE CONTACT WITH THE "
                               "BARGE AT " + fixed82(t) + " SECS ****");
                addEvent("JACKET LIFTS FROM THE ROCKER TRACKS AND ONLY HAS LINE CONTACT WITH THE BARGE");
            }
            break;
        case 6:
            printEventLine(" **** ROCKER PIN " + integerField(a, 2) + " HAS COME INTO OPERATION ****");
            addEvent("ROCKER PIN " + std::string(x.a.view()) + "CAME INTO OPERATION");
            break;
        case 7:
            printEventLine(" **** WARNING **** JACKET IS ROLLING FROM BARGE TRACK" + integerField(a, 3));
            addEvent(" **** WARNING **** JACKET STARTS ROLLING FROM BARGE TRACK " + std::string(x.a.view()));
            raise(Count::Warning);
            break;
        // LEVENT passes only 1 to 8, so this branch is event 8.
        default:
            printEventLine(" **** WARNING **** JACKET IS ABOUT TO PITCH ON THE ROCKER ARM AND ONLY HAVE LINE "
                           "CONTACT WITH THE ROCKER AT " + fixed82(t) + " SECS ****");
            addEvent("**** WARNING **** JACKET IS ABOUT TO PITCH ON THE ROCKER AND ONLY HAVE LINE CONTACT AT" +
                     std::string(x.t.view()) + "SECS ****");
            raise(Count::Warning);
            break;
    }
}

// Winch events raise no counter. Every one is framed by two blank lines before and after, unlike
// the launch events, where printEventLine writes only the leading pair.
void winchEvent(int k) {
    const int lp = IOUNIT.LPRINT;
    blankLines(2);
    switch (k) {
        case 1:
            rf::writeLine(lp, " **** JACKET HAS OVERCOME STATIC FRICTION AND IS MOVING MOVING FORWARD ****");
            addEvent("JACKET OVERCAME STATIC FRICTION AND STARTED MOVING FORWARD");
            break;
        case 2:
            rf::writeLine(lp, " **** JACKET HAS REACHED MAXIMUM WINCH VELOCITY ****");
            addEvent("JACKET REACHED MAXIMUM WINCH VELOCITY");
            break;
        case 3:
            rf::writeLine(lp, " **** JACKET IS SLIDING UNDER ITS OWN WEIGHT, WINCH FORCE RELEASED ****");
            addEvent("JACKET SLIDES UNDER ITS OWN WEIGHT WINCH FORCE RELEASED");
            break;
        case 4:
            // This message takes three listing lines, the middle one blank, while the event list
            // receives it as a single text.
            rf::writeLine(lp, " **** JACKET HAS ROLLED/PITCHED RELATIVE TO BARGE DECK");
            rf::writeLine(lp, "");
            rf::writeLine(lp, ", WINCH FORCE RELEASED ****");
            addEvent("JACKET ROLLED/PITCHED RELATIVE TO BARGE DECK , WINCH FORCE RELEASED");
            break;
        // WNCHEV passes only 1 to 5, so this branch is event 5.
        default:
            rf::writeLine(lp, " **** FULL WINCH FORCE HAS BEEN REAPPLIED ****");
            addEvent("FULL WINCH FORCE REAPPLIED");
            break;
    }
    blankLines(2);
}

}  // namespace

void LBWARN(int K) {
    // A number such as 15 or -1 becomes 0 and falls through to the loop, which raises both
    // counters, so a wrong number is not harmless to the totals.
    const int k = catalogueNumber(K, 14);
    if (k != 0) return leadBargeMessage(k);
    for (int i = 1; i <= 14; ++i) leadBargeMessage(i);
}

void LEVENT(int K, int A, int B, int C, double T) {
    const int k = catalogueNumber(K, 8);
    if (k != 0) return launchEvent(k, A, B, C, T);
    // All eight events receive the same A, B, C and T, although they read them differently. The
    // pass adds two warnings and, with TRCE at 0, three fatal errors; otherwise two.
    for (int i = 1; i <= 8; ++i) launchEvent(i, A, B, C, T);
}

void WNCHEV(int K) {
    // Out-of-range numbers lead to five entries in the event list, one for each winch event.
    const int k = catalogueNumber(K, 5);
    if (k != 0) return winchEvent(k);
    for (int i = 1; i <= 5; ++i) winchEvent(i);
}

}  // namespace osk
