// The message catalogue of the client's model cards: errors 1-17, warnings 1-3
// (numbers 31-33).  Every message starts with a line holding one blank; the
// catalogue's first message of the run starts a new page.
#include <string_view>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/runfiles.h"
#include "model/clientcards.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Prints the numbered messages of the client-card reader and keeps the run's error and warning
// counts. MURMSG is the entry: it starts a page at the first message, writes the leading blank
// line, and passes the number to the error or the warning catalogue, which chooses the format and
// the values shown. The meaning of I1-I3, C1 and C2 therefore changes with the number, and a
// caller has to pass them in the order its message prints them.
constexpr std::string_view kError = " **** MURV ERROR NO. ";
constexpr std::string_view kWarning = " **** MURV WARNING NO. ";

// A table-full message: its text, then the limit in four columns and ").".
void limitMessage(int lp, std::string_view text, int limit) {
    // The text brings its own number and ends in an open parenthesis that the format closes, so a
    // limit of 2000 ends the line with "(2000).".
    rf::write(lp, "(A,A,I4,A)", {kError, text, limit, ")."});
}

// The printed number is part of each literal text and is not derived from N, so a case label and
// its text must be changed together. The default stands for 17 because MURMSG passes 1 to 17 only.
void error(int lp, int N, int I1, int I2, int I3, std::string_view C1, std::string_view C2) {
    switch (N) {
        case 1:
            rf::write(lp, "(A,A,I5,A)", {kError, "1 - JOINT/NODE ", I1, " ENTERED MORETHAN ONCE."});
            break;
        case 2: limitMessage(lp, "2 - MORE GRUP CARDS ENTERED THAN ALOWED (", I1); break;
        case 3: limitMessage(lp, "3 - MORE SECT CARDS ENTERED THAN ALLOWED (", I1); break;
        case 4: limitMessage(lp, "4 - MORE SMEM CARDS ENTERED THAN ALLOWED (", I1); break;
        case 5:
            // The first joint gets five columns and the second four, so joints 12 and 34 print as
            // "   12-  34".
            rf::write(lp, "(A,A,A,A,I5,A,I4,A)",
                      {kError, "5 - GROUP CODE ", C1, " FOR MEMBER OR NONSTR ", I1, "-", I2, " IS NOT DEFINED."});
            break;
        case 6:
            rf::write(lp, "(A,A,A,A)",
                      {kError, "6 - GROUP CODE ", C1, " -- NONPRISMATIC MEMBERS (GRUPS) ARE NOT CURRENTLY SUPPORTED."});
            break;
        case 7:
            rf::write(lp, "(A,A,I5,A,I4,A)",
                      {kError, "7 - EITHER A GROUP CODE OR DIAMETER AND THICKNESS MUST BE GIVEN FOR NONSTR ", I1, "-",
                       I2, "."});
            break;
        case 8: limitMessage(lp, "8 - MORE JOINT CARDS ENTERED THAN ALLOWED (", I1); break;
        case 9:
            // The one message that uses I3: I1 is the joint that was not found, I2 and I3 are the
            // two ends of the member.
            rf::write(lp, "(A,A,I5,A,I5,A,I4,A)",
                      {kError, "9 - JOINT ", I1, " FOR MEMBER OR NONSTR ", I2, "-", I3, " IS NOT DEFINED."});
            break;
        case 10: limitMessage(lp, "10 - MORE MEMBER AND NONSTR CARDS ENTERED THAN ALLOWED (", I1); break;
        case 11:
            rf::write(lp, "(A,A,I4,A)",
                      {kError, "11 - MORE GEOM CARDS ENTERED THAN ALLOWED (", I1,
                       ").  NOTE THAT EXTRA GEOM CARDS MUST BE CREATED"});
            // The 26 blanks are the 21 characters of kError plus the five of "11 - ", which puts
            // the second line under the word MORE.
            rf::write(lp, "(26X,A)",
                      {"WHEN THE FLOOD CODE OR EFFECTIVE DIAMETER ON THE GRUP CARD IS OVERRIDDEN ON THE MEMBER OR "
                       "NONSTR CARDS."});
            break;
        case 12:
            rf::write(lp, "(A,A,A,A,A,A)",
                      {kError, "12 - SECT ", C1, " REFERENCED BY GRUP CARD ", C2, " CAN NOT BE FOUND."});
            break;
        case 13:
            rf::write(lp, "(A,A,A,A,A)",
                      {kError, "13 - AN EQUIVALENT TUBULAR SECTION CAN NOT BE COMPUTED FOR SECT ", C1,
                       " REFERENCED BY GRUP CARD ", C2});
            break;
        case 14:
            // C1 is the shape and C2 the section name; in messages 12 and 13 the section name
            // comes first. MURSEC passes them in that order.
            rf::write(lp, "(A,A,A,A,A,A)",
                      {kError, "14 - SHAPE TYPE ", C1, " GIVEN ON SECT CARD ", C2, " IS INVALID."});
            break;
        case 15:
            rf::write(lp, "(A,A,A,A,I5,A,I4,A)",
                      {kError, "15 - LOAD TYPE ", C1, " FOR NONSTR ", I1, "-", I2, " IS INVALID."});
            break;
        case 16:
            rf::write(lp, "(A,A,A,A,I5,A,I4,A)",
                      {kError, "16 - PROJECTION TYPE ", C1, " FOR NONSTR ", I1, "-", I2, " IS INVALID."});
            break;
        default:  // 17
            rf::write(lp, "(A,A,I5,A,I4,A)",
                      {kError, "17 - LOAD TYPE \"M\" WAS ENTERED FOR NONSTR ", I1, "-", I2,
                       " BUT A STRUCTURAL MEMBER WERE NOT PROPERLY DEFINED."});
            break;
    }
}

// The printed number is N - 30, again held in the literal text: 31 shows as 1, 32 as 2 and 33 as
// 3.
void warning(int lp, int N, int I1, int I2, std::string_view C1, std::string_view C2) {
    switch (N) {
        case 31:
            // A legend for the marks *, # and @; it takes none of the arguments.
            rf::write(lp, "(A,A)", {kWarning, "1 - THE FOLLOWING MEMBERS/NONSTRS HAVE BEEN PROCESSED AS FOLLOWS:"});
            rf::writeLine(lp, "");
            rf::write(lp, "(20X,A)",
                      {"* - THE HYDROSTATIC/DYNAMIC PROPERTIES HAVE BEEN SET TO ZERO BECAUSE THE EFFECTIVE DIAMETER "
                       "WAS NEGATIVE."});
            rf::write(lp, "(20X,A)",
                      {"# - THE TUBULAR WALL THICKNESS HAS BEEN SET TO ZERO (NO WEIGHT CALCULATED) BECAUSE THE FLOOD "
                       "CODE WAS 3."});
            rf::write(lp, "(20X,A)",
                      {"@ - THE MEMBER/NONSTR HAS BEEN SKIPPED BECAUSE THE EFFECTIVE DIAMETER WAS NEGATIVE AND THE "
                       "FLOOD CODE WAS 3."});
            rf::writeLine(lp, "");
            break;
        case 32:
            // Here the section name is C1 and the shape C2, the reverse of message 14.
            rf::write(lp, "(A,A,A,A,A,A)",
                      {kWarning, "2 - THE SECTION DIMENSIONS WERE NOT GIVEN ON SECT CARD ", C1, " HAVING SHAPE TYPE ",
                       C2, "."});
            rf::write(lp, "(20X,A)",
                      {"THE EQUIVALENT TUBE WILL BE CALCULATED AS A SOLID ROD.  THIS MAY NOT PRODUCE THE CORRECT "
                       "BUOYANCY."});
            break;
        default:  // 33
            rf::write(lp, "(A,A,I6,A,I5,A)",
                      {kWarning, "3 - ADDITIONAL LOAD CARRYING SEGMENT DATA ENTERED ON NONSTR ", I1, "-", I2,
                       " HAS NOT BEEN PROCESSED."});
            break;
    }
}

}  // namespace

void MURMSG(int N, int I1, int I2, int I3, std::string_view C1, std::string_view C2) {
    const int lp = IOUNIT.LPRINT;
    // The flag belongs to the reader's work tables, so one page serves all the messages of a run.
    // The first call of any number starts it, even one that prints just a blank line.
    if (CLICRD.messagePage == 0) {
        CLICRD.messagePage = 1;
        PAGHDR();
    }
    // Written before N is looked at, so numbers 18 to 30 act as a plain line feed and change no
    // counter.
    rf::writeLine(lp, " ");
    if (N >= 1 && N <= 17) {
        rf::write(lp, "(/)");
        error(lp, N, I1, I2, I3, C1, C2);
        ++IOUNIT.NERROR;
    } else if (N >= 31 && N <= 33) {
        rf::write(lp, "(/)");
        warning(lp, N, I1, I2, C1, C2);
        ++NWARN;
    } else if (N < 18 || N > 30) {
        ++IOUNIT.NFATAL;
        ++NWARN;
    }
}

// The empty body leaves tables, counters and listing as they were, whatever the card holds.
void MURUNI(std::string_view /*CARD*/, int /*LENGTH*/) {}

}  // namespace osk
