// Reading the model decks from the reformatted card file: sections of cards, the
// deck headings and card echo of the listing, and the decoding of card fields in
// the fixed-column form or the comma form of the run.
#pragma once

#include <string>
#include <string_view>

#include "jobcontrol/cardfields.h"
#include "platform/fixedtext.h"

namespace osk::model {

inline constexpr int kCardLength = 132;

// A fixed-column real: blanks are ignored; an all-blank field, a sign or a point
// alone is 0, and so is a value below the double range.  Without a decimal point or
// an exponent the last `implied` digits are decimals.  false for a field that is not
// a number (value 0).
bool readFixedReal(std::string_view field, int implied, double& value);
// A fixed-column integer: blanks are ignored; an all-blank field or a sign alone is
// 0.  false for a field that is not an integer in range (value 0).
bool readFixedInt(std::string_view field, int& value);

// Starts the listing of a deck: a new page, an empty line, the title after five
// blanks, a line of hyphens under it and an empty line.
void printDeckHeading(std::string_view title);
// Prints the first `width` columns of the card after five blanks.
void echoCard(std::string_view card, int width = kCardLength);

// One section of the reformatted card file on LCARD: the header record (NONE in
// columns 11-14 for a section without cards), then the cards, the last one marked
// END in columns 1-4.  The constructor reads the header record.
class CardSection {
public:
    // echo: print each card as it is read, its first echoWidth columns.
    explicit CardSection(bool echo = false, int echoWidth = kCardLength);

    bool hasCards() const { return more_; }
    // Reads the next card (blank-padded or cut to 132 columns); false when the
    // section has ended.
    bool next();
    std::string_view card() const { return card_; }
    int count() const { return count_; }  // cards read so far, this one included
    void echo() const { echoCard(card_, echoWidth_); }

private:
    bool echo_;
    int echoWidth_;
    bool more_ = false;
    int count_ = 0;
    std::string record_;
    std::string card_;
};

// The fields of one card, in the fixed columns or, under a comma-form JOB card, one
// value per comma-separated field.  A number field that cannot be read gives 0; the
// first such field is reported once for the card by finish() (one input error).
class CardDecoder {
public:
    explicit CardDecoder(std::string_view card);

    bool comma() const { return comma_; }
    // Columns first..last in the fixed form, field f in the comma form.  A comma
    // field that is not whole is cut toward zero, one beyond the integer range
    // gives the largest integer of its sign; neither is an error.
    int integer(int first, int last, int f);
    // As integer(), but a comma field is read as a real and cut toward zero; one
    // beyond the integer range cannot be read.
    int truncated(int first, int last, int f);
    // Implied decimals apply to the fixed form only.
    double real(int first, int last, int implied, int f);
    // Four characters: the columns, or the comma field from its first non-blank.
    FixedText<4> word(int first, int last, int f) const;

    void finish() const;

private:
    std::string_view columns(int first, int last) const;
    void fail(int f) {
        if (badField_ == 0) badField_ = f;
    }

    std::string_view card_;
    bool comma_;
    CardFields fields_;
    int badField_ = 0;
};

}  // namespace osk::model
