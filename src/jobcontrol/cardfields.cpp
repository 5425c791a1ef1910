/*
 * Reads cards from a unit, cuts them into fields, looks up keywords and turns fields into numbers,
 * reporting bad input on the listing. A card usually passes from CardInput to a splitter and then,
 * field by field, to cardReal or cardInt. NXTFLD and the splitters that keep empty fields share
 * one scanner, FieldScan, so they number fields alike. Some state outlives a call: the separators
 * in CRDSEP, the units already reported in CRDUNR, and the error counters in IOUNIT.
 */
#include "jobcontrol/cardfields.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "frame/files.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// The separators that CRDFLD and CRDTXT keep from call to call: NUL (which no card
// holds) until the first card with a comma in columns 1-50.
struct SeparatorState {
    // Kept apart from crdtxt: a comma card seen by CRDFLD does not change how CRDTXT splits, and
    // the reverse.
    char crdfld = '\0';
    char crdtxt = '\0';
};
OSK_BLOCK(SeparatorState, CRDSEP);

// Fills the whole target: "ABC" into 16 characters leaves 13 blanks after it, and a longer text
// loses its end.
void putText(std::span<char> target, std::string_view text) {
    std::size_t n = std::min(target.size(), text.size());
    std::copy_n(text.data(), n, target.data());
    std::fill(target.begin() + static_cast<std::ptrdiff_t>(n), target.end(), ' ');
}

void putBlanks(std::span<char> target) { std::fill(target.begin(), target.end(), ' '); }

// Scans the card from 1-based position p for the next field.  On success gives the
// field's first column, the column after it (the next separator or L + 1) and whether
// it is an empty field between two commas.
struct FieldScan {
    std::string_view card;
    std::string_view sep;

    // Position i counts from 1, so card[i - 1] is the character at i. The test is for literal
    // commas, whatever the separator is.
    bool twoCommasAt(std::size_t i) const {  // card(i-1:i) is ",,"
        return i > 1 && card[i - 2] == ',' && card[i - 1] == ',';
    }
    // With separator ",", "A,,B" gives A (start 1, end 2), an empty field (start 3, end 3) and B
    // (start 4, end 5). A comma in column 1 or at the end of the card adds no empty field, because
    // only a second adjacent comma marks one.
    bool next(std::size_t p, std::size_t& start, std::size_t& end, bool& empty) const {
        const std::size_t len = card.size();
        const std::size_t s = sep.size();
        // A whole separator must still fit at i, which keeps the comparison below within the card.
        for (std::size_t i = p; i <= len && i + s - 1 <= len; ++i) {
            bool isEmpty = twoCommasAt(i);
            if (isEmpty || card.substr(i - 1, s) != sep) {
                std::size_t at = s == 0 ? std::string_view::npos : card.find(sep, i - 1);
                start = i;
                end = at == std::string_view::npos ? len + 1 : at + 1;
                empty = isEmpty;
                return true;
            }
        }
        return false;
    }
    std::string_view text(std::size_t start, std::size_t end) const { return card.substr(start - 1, end - start); }
};

// Splits into at most maxCount fields, the way NXTFLD numbers them; the element
// after the last field stored (when there is room) is blanked, as NXTFLD does.
int splitFields(std::string_view card, std::string_view sep, int maxCount, TokenArray fields) {
    // A negative maxCount gives a negative limit, so the loop stores nothing and blanks nothing.
    const int limit = static_cast<int>(std::min<long long>(maxCount, static_cast<long long>(fields.count)));
    FieldScan scan{card, sep};
    std::size_t p = 1;
    int count = 0;
    while (count < limit) {
        std::span<char> out = fields.element(static_cast<std::size_t>(count) + 1).span();
        std::size_t start = 0, end = 0;
        bool empty = false;
        // Only the first unused element is blanked. Later ones keep their old contents, so a
        // caller that reuses the array should clear it first, for instance with BLKFIL.
        if (!scan.next(p, start, end, empty)) {
            putBlanks(out);
            break;
        }
        if (empty)
            putBlanks(out);
        else
            putText(out, scan.text(start, end));
        ++count;
        // An empty field ends on its own second comma. Scanning must resume after it, or the same
        // empty field would be found again.
        p = empty ? end + 1 : end;
    }
    return count;
}

bool commaInFirst50(std::string_view card) { return card.substr(0, 50).find(',') != std::string_view::npos; }

// The separator is the caller's kept state, so a comma found here also governs later cards that
// have none. Until then it is NUL, and a card without NULs is one field, cut to 16 characters.
void splitDataCard(std::string_view card, char& separator, bool runsAsOne, CardFields& fields, int& status) {
    status = 0;
    if (commaInFirst50(card)) separator = ',';
    // The explicit length 1 makes a NUL count as a real one-character separator.
    const std::string_view sep(&separator, 1);
    int count = 0;
    if (!runsAsOne) {
        count = splitFields(card, sep, 18, fieldArray(fields));
    } else {
        NTHTOK(card, sep, fieldArray(fields), count);
    }
    // A card such as " ,5" gives -1 although its second field has been stored.
    if (count == 0 || fields(1).isBlank()) status = -1;
}

// Keys lie end to end without gaps: the third 4-character key starts at byte 8 and gives index 3.
// Bytes are compared, so case and padding blanks count, and the first of equal keys wins. With n
// <= 0 the table is never touched, which allows the null pointer passed for an empty span.
void findKey(const char* table, int n, std::string_view key, std::size_t keyLength, int& index) {
    index = 0;
    for (int k = 0; k < n; ++k) {
        if (std::memcmp(table + static_cast<std::size_t>(k) * keyLength, key.data(), keyLength) == 0) {
            index = k + 1;
            return;
        }
    }
}

// Negative counts must become 0 before the unsigned comparison, where -1 would turn into a huge
// number.
int clampCount(int n, std::size_t size) { return n <= 0 ? 0 : static_cast<int>(std::min<std::size_t>(n, size)); }

}  // namespace

// Walks the fields from the start of the card on each call. For "A,,B", n = 2 gives a blank field
// with status 0, and n = 4 gives status -1.
void NXTFLD(std::string_view card, int n, std::string_view separator, std::span<char> field, int& status) {
    status = 0;
    // Blanked first, so an empty or missing field leaves no old text behind.
    putBlanks(field);
    FieldScan scan{card, separator};
    std::size_t p = 1;
    for (int k = 1;; ++k) {
        std::size_t start = 0, end = 0;
        bool empty = false;
        if (!scan.next(p, start, end, empty)) {
            status = -1;
            return;
        }
        if (k == n) {
            if (!empty) putText(field, scan.text(start, end));
            return;
        }
        if (k > n) {  // n < 1: no such field
            status = -1;
            return;
        }
        p = empty ? end + 1 : end;
    }
}

void NTHFLD(std::string_view card, std::string_view separator, int maxCount, int& count, TokenArray fields,
            int& status) {
    status = 0;
    count = splitFields(card, separator, maxCount, fields);
}

void CRDFLD(std::string_view card, CardFields& fields, int& status) {
    splitDataCard(card, CRDSEP.crdfld, false, fields, status);
}

void CRDTXT(std::string_view card, CardFields& fields, int& status) {
    splitDataCard(card, CRDSEP.crdtxt, true, fields, status);
}

void FNDKY4(const char* table, int n, const FixedText<4>& key, int& index) { findKey(table, n, key.view(), 4, index); }
void FNDKY4(std::span<const FixedText<4>> table, int n, const FixedText<4>& key, int& index) {
    static_assert(sizeof(FixedText<4>) == 4);
    findKey(table.empty() ? nullptr : table.front().data(), clampCount(n, table.size()), key.view(), 4, index);
}
void FNDKY8(const char* table, int n, const FixedText<8>& key, int& index) { findKey(table, n, key.view(), 8, index); }
void FNDKY8(std::span<const FixedText<8>> table, int n, const FixedText<8>& key, int& index) {
    static_assert(sizeof(FixedText<8>) == 8);
    findKey(table.empty() ? nullptr : table.front().data(), clampCount(n, table.size()), key.view(), 8, index);
}

void BLKFIL(TokenArray texts, int n) {
    const int m = clampCount(n, texts.count);
    for (int k = 1; k <= m; ++k) texts.element(static_cast<std::size_t>(k)).fill(' ');
}

void ZERIAR(std::span<int> array, int n) { SETIAR(0, array, n); }

void SETIAR(int value, std::span<int> array, int n) {
    std::fill_n(array.begin(), clampCount(n, array.size()), value);
}

void SUMIAR(std::span<const int> array, int& sum, int n) {
    // The wider total lets partial sums leave the int range: 2147483647 + 1 - 5 still gives
    // 2147483643. The final sum itself must fit an int.
    long long total = 0;
    for (int i = 0, m = clampCount(n, array.size()); i < m; ++i) total += array[static_cast<std::size_t>(i)];
    sum = static_cast<int>(total);
}

void CPYIAR(std::span<int> destination, std::span<const int> source, int n) {
    // Limited by both arrays, so the shorter one decides. The destination must not start inside
    // the copied part of the source.
    const int m = clampCount(clampCount(n, destination.size()), source.size());
    std::copy_n(source.begin(), m, destination.begin());
}

void LENTXT(int mode, std::string_view text, int& length) {
    if (mode == 1) {
        length = static_cast<int>(text.size());
        return;
    }
    // Only blanks are dropped; a trailing tab or NUL counts as text. "AB" followed by two blanks
    // gives 2 here and 4 in mode 1.
    std::size_t last = text.find_last_not_of(' ');
    length = last == std::string_view::npos ? 0 : static_cast<int>(last + 1);
}

void badNumberOnCard(std::string_view card, int fieldNumber) {
    const int unit = IOUNIT.LPRINT;
    rf::writeLine(unit, "");
    rf::writeLine(unit, "");
    rf::write(unit, "(' **** ERROR - FIELD',I3,' ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED')",
              {fieldNumber});
    rf::writeLine(unit, std::string(" ") + std::string(trimRight(card)));
    ++IOUNIT.NERROR;
}

// ---------------------------------------------------------------- card input

namespace {

// What of an over-long card the listing shows.
constexpr std::size_t kShownColumns = 80;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The longest line the formatted file layer reads.
constexpr std::size_t kFormattedLineCap = 1048576;

}  // namespace

// Only the first 80 characters of head are shown; a shorter head is shown whole.
void longCardOnLine(int lineNumber, std::string_view head, std::size_t limit) {
    const int unit = IOUNIT.LPRINT;
    rf::writeLine(unit, "");
    rf::writeLine(unit, "");
    const std::string tail = " IS LONGER THAN " + std::to_string(limit) + " CHARACTERS - CARD SKIPPED";
    rf::write(unit, "(A,I8,A)", {" **** ERROR - THE CARD ON LINE", lineNumber, tail});
    rf::writeLine(unit, std::string(" ") + std::string(head.substr(0, kShownColumns)));
    ++IOUNIT.NERROR;
}

namespace {

// The units whose file was reported as unreadable in this run: reported once, as
// every later read of that file fails the same way.
struct UnreadableReports {
    std::bitset<1000> reported;  // by unit number
};
OSK_BLOCK(UnreadableReports, CRDUNR);

void unreadableAfterLine(int unit, int lineNumber, int status) {
    // Units outside 0 to 999 have no bit here, so they are reported on every call. The sign is
    // tested before the cast to an unsigned index.
    if (unit >= 0 && static_cast<std::size_t>(unit) < CRDUNR.reported.size()) {
        if (CRDUNR.reported.test(static_cast<std::size_t>(unit))) return;
        CRDUNR.reported.set(static_cast<std::size_t>(unit));
    }
    const int lp = IOUNIT.LPRINT;
    FixedText<72> text;
    IOSTXT(status, text);
    rf::writeLine(lp, "");
    rf::write(lp, "(A,I8,A,A)", {" **** ERROR - THE INPUT CANNOT BE READ BEYOND LINE", lineNumber, " - ", text.trimmed()});
    // Counted as fatal, unlike an over-long card or a bad number, which add to NERROR.
    ++IOUNIT.NFATAL;
}

}  // namespace

int CardInput::lineNumber() const {
    // The count is held at the largest int instead of wrapping round.
    return static_cast<int>(std::min<std::int64_t>(rf::linesRead(unit_), std::numeric_limits<int>::max()));
}

// Loops only past over-long records; every other outcome returns. With Report::None the caller
// cannot tell a read failure from the end of the file, as both give false.
bool CardInput::next(std::string& line) {
    for (;;) {
        const int status = rf::readLine(unit_, line);
        if (status == rf::kEndOfFile) return false;
        if (status != rf::kOk && status != rf::kRecordTooLong) {
            if (report_ != Report::None) unreadableAfterLine(unit_, lineNumber(), status);
            return false;
        }
        // The count already includes the record just read, so 1 means the first. Dropping the mark
        // before the status test also keeps it out of the listing of an over-long first card.
        if (lineNumber() == 1 && std::string_view(line).starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        if (status == rf::kOk) return true;
        if (report_ == Report::All) longCardOnLine(lineNumber(), line, kFormattedLineCap);
    }
}

// A new CardInput for each call loses nothing, since the position and line count belong to the
// unit.
bool readCardUnit(std::string& line) { return CardInput(IOUNIT.LCARD, CardInput::Report::All).next(line); }

namespace {
// The converter's value, or 0 after reporting the field when it gives a status.
template <class T>
T readOrReport(T (*convert)(std::string_view, int&), std::string_view field, std::string_view card, int fieldNumber) {
    int status = 0;
    const T value = convert(field, status);
    if (status == 0) return value;
    badNumberOnCard(card, fieldNumber);
    return T{};
}
}  // namespace

double cardReal(std::string_view field, std::string_view card, int fieldNumber) {
    return readOrReport(&TXTDBL, field, card, fieldNumber);
}

int cardInt(std::string_view field, std::string_view card, int fieldNumber) {
    return readOrReport(&TXTINT, field, card, fieldNumber);
}

}  // namespace osk
