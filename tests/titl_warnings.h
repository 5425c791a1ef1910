// The listing lines of the card pre-processor's warnings about TITL cards and their
// title lines, each naming a line of the input (text from column 33).
#pragma once

#include <cstdio>
#include <string>

namespace titlwarnings {

inline std::string warningOf(const char* format, int line) {
    char text[160];
    std::snprintf(text, sizeof text, format, line);
    return std::string(32, ' ') + text;
}

// A stray TITL card: no card of the pictures decks before it and a card after it.
inline std::string strayWarning(int line) {
    return warningOf("TITL CARD ON LINE%6d HAS NO TITLE LINE: NO CARD OF DECKS 21-26 BEFORE IT AND A CARD AFTER IT - "
                     "LISTED AS UNRELATED", line);
}

// A title line that reads as a card of the run.
inline std::string readsAsCardWarning(int line) {
    return warningOf("TITLE LINE%6d READS AS A CARD OF THIS RUN - TAKEN AS THE TITLE OF THE TITL CARD BEFORE IT", line);
}

// A TITL card of a visualisation with a preliminary card or the end of the input
// after it.
inline std::string blankTitleWarning(int line) {
    return warningOf("NO TITLE LINE FOLLOWS THE TITL CARD ON LINE%6d - ITS TITLE IS BLANK", line);
}

}  // namespace titlwarnings
