// Card fields and keyword lookup: the comma splitters of the card readers, the
// keyword-table searches, and small integer-array utilities.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "frame/textconv.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk {

// A card image and the field array of a comma-form reader.
using Card = FixedText<132>;
using CardField = FixedText<16>;
using CardFields = FArray<CardField, 18>;
// The field array as a token array for NTHFLD and BLKFIL.
inline TokenArray fieldArray(CardFields& fields) { return {fields.data()->data(), CardFields::size(), CardField::size()}; }

// Field n (1-based) of the card, cut between separators, into field (blank-padded or
// cut to its length).  status 0, or -1 when the card has fewer than n fields.
void NXTFLD(std::string_view card, int n, std::string_view separator, std::span<char> field, int& status);
template <std::size_t L>
void NXTFLD(std::string_view card, int n, std::string_view separator, FixedText<L>& field, int& status) {
    NXTFLD(card, n, separator, std::span<char>(field.data(), L), status);
}

// All fields of the card, field k into element k, at most maxCount (and never more
// than the array holds); count := the number stored.  status is always 0.
void NTHFLD(std::string_view card, std::string_view separator, int maxCount, int& count, TokenArray fields,
            int& status);

// Splits a comma-form data card into 16-character fields (at most 18).  The
// separator becomes "," with the first card that has a comma in columns 1-50 and
// stays so.  status -1 when the first field is blank or there is none.
void CRDFLD(std::string_view card, CardFields& fields, int& status);
// As CRDFLD, with runs of separators taken as one (no empty fields).
void CRDTXT(std::string_view card, CardFields& fields, int& status);

// Index (1-based) of the first of the n 4-character keys of the table equal to key,
// compared exactly; 0 when none or n <= 0.
void FNDKY4(const char* table, int n, const FixedText<4>& key, int& index);
void FNDKY4(std::span<const FixedText<4>> table, int n, const FixedText<4>& key, int& index);
// The same for 8-character keys, each compared as two 4-character words.
void FNDKY8(const char* table, int n, const FixedText<8>& key, int& index);
void FNDKY8(std::span<const FixedText<8>> table, int n, const FixedText<8>& key, int& index);

// Sets each of the first n texts to blanks; nothing when n <= 0.
void BLKFIL(TokenArray texts, int n);

// Integer-array utilities on array(1..n); each does nothing when n <= 0 (the sum is
// then 0).  n is limited to the array's size.
void ZERIAR(std::span<int> array, int n);
void SETIAR(int value, std::span<int> array, int n);
void SUMIAR(std::span<const int> array, int& sum, int n);
void CPYIAR(std::span<int> destination, std::span<const int> source, int n);
// mode 1: the declared length of the text; other modes: the position of its last
// non-blank character (0 for a blank or empty text).
void LENTXT(int mode, std::string_view text, int& length);

// The card input read record by record from where its unit stands.  A record too
// long for the record-file layer is passed over; a UTF-8 byte-order mark at the
// start of the file's first record is dropped.  What is reported on the listing is
// the caller's choice; a file that can no longer be read is reported once a run.
class CardInput {
public:
    enum class Report {
        None,        // nothing
        Unreadable,  // a file that can no longer be read: one fatal error
        All,         // that, and each over-long card: one input error with its line
    };
    CardInput(int unit, Report report) : unit_(unit), report_(report) {}
    // The next card; false at the end of the file or once it cannot be read further.
    bool next(std::string& line);
    // The line number of the record last read or passed over (counted by the unit
    // from its open or last rewind).
    int lineNumber() const;

private:
    int unit_;
    Report report_;
};

// The next card of the card unit LCARD from where it stands, as CardInput with
// every problem reported: an over-long card is one input error and is passed over.
// False at the end of the file or once it cannot be read further.
bool readCardUnit(std::string& line);

// Reports a card longer than `limit` characters on the given line of the input,
// showing its start; counts one input error.
void longCardOnLine(int lineNumber, std::string_view head, std::size_t limit);

// Reports a field that cannot be read as a number: two empty lines, the message
// naming the field, the card itself on the listing; counts one input error.
void badNumberOnCard(std::string_view card, int fieldNumber);

// A field of a card read as a number (blanks ignored, a blank field 0, TXTDBL and
// TXTINT).  A field that cannot be read, or an integer field that is not a whole
// number in range, is reported by badNumberOnCard and gives 0.
double cardReal(std::string_view field, std::string_view card, int fieldNumber);
int cardInt(std::string_view field, std::string_view card, int fieldNumber);

}  // namespace osk
