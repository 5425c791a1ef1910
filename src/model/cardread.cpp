/*
 * Turns card text into numbers, words and listing lines. A CardSection takes the header record and
 * then one card at a time into a single buffer, and a CardDecoder keeps a view of the text it is
 * given, so a card has to be decoded and finished before next() overwrites it. The decoder chooses
 * between comma fields and fixed columns once, when it is built, and hands fixed number columns to
 * readFixedReal and readFixedInt. An unreadable number becomes 0 and decoding goes on; the report
 * waits until finish() is called.
 */
#include "model/cardread.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "frame/textconv.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk::model {

// ---------------------------------------------------------------- numbers

bool readFixedReal(std::string_view field, int implied, double& value) {
    value = 0.0;
    char mantissa[160];
    int n = 0;
    bool negative = false, point = false, exponent = false, digits = false;
    int exp = 0, expSign = 1;
    bool expDigits = false;
    std::size_t i = 0;
    auto skipBlanks = [&] { while (i < field.size() && field[i] == ' ') ++i; };
    skipBlanks();
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c == ' ') continue;
        if (c >= '0' && c <= '9') {
            if (n < 150) mantissa[n++] = c;
            else if (!point) ++exp;  // digits beyond what we keep only scale the value
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
            if (n < 150) mantissa[n++] = '.';
        } else {
            break;
        }
    }
    // Whatever stopped the mantissa is tried as the start of an exponent. The letter may be
    // missing when a sign is there, so 1.5+3 is 1500; any other character, a second point
    // included, fails in the digit loop below.
    if (i < field.size()) {
        char c = field[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
            ++i;
            skipBlanks();
            if (i < field.size()) c = field[i];
            else c = ' ';
        }
        if (c == '+' || c == '-') {
            expSign = c == '-' ? -1 : 1;
            ++i;
        }
        exponent = true;
        for (; i < field.size(); ++i) {
            const char d = field[i];
            if (d == ' ') continue;
            if (d < '0' || d > '9') return false;
            expDigits = true;
            // The cap keeps exp from overflowing on a long run of digits; by then it is far past
            // the limit tested below.
            if (exp < 100000) exp = exp * 10 + (d - '0');
        }
        if (!expDigits || exp >= 10000) return false;  // at most four exponent digits
    }
    if (!digits) return true;  // a sign or point alone is 0
    long long scale = exponent ? static_cast<long long>(expSign) * exp : 0;
    // With two implied decimals 1234 gets the scale -2 and becomes 12.34, while 12.3 and 15E1 keep
    // their written values.
    if (!point && !exponent) scale -= implied;
    char text[200];
    int len = 0;
    // from_chars accepts no leading plus, so a sign is written for negative values only.
    if (negative) text[len++] = '-';
    std::memcpy(text + len, mantissa, static_cast<std::size_t>(n));
    len += n;
    text[len++] = 'e';
    const auto r = std::to_chars(text + len, text + sizeof text, scale);
    len = static_cast<int>(r.ptr - text);
    double v = 0.0;
    const auto res = std::from_chars(text, text + len, v);
    // The mantissa holds at most 150 characters, so with a negative scale "out of range" can only
    // mean too small, not too large.
    if (res.ec == std::errc::result_out_of_range && scale < 0) {
        v = negative ? -0.0 : 0.0;  // below the double range: zero, as formatted input reads it
    } else if (res.ec != std::errc() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

bool readFixedInt(std::string_view field, int& value) {
    value = 0;
    long long v = 0;
    bool negative = false, sign = false, digits = false;
    for (const char c : field) {
        if (c == ' ') continue;
        if ((c == '+' || c == '-') && !sign && !digits) {
            sign = true;
            negative = c == '-';
        } else if (c >= '0' && c <= '9') {
            digits = true;
            v = v * 10 + (c - '0');
            // Tested after every digit, so v cannot overflow however long the field is. 2147483648
            // passes here because the sign is applied later.
            if (v > 2147483648LL) return false;
        } else {
            return false;
        }
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return false;  // -2147483648 is the one magnitude beyond it that fits
    value = static_cast<int>(v);
    return true;
}

// ---------------------------------------------------------------- listing

void printDeckHeading(std::string_view title) {
    const int lp = IOUNIT.LPRINT;
    PAGHDR();
    rf::writeLine(lp, "");
    rf::write(lp, "(5X,A)", {title});
    rf::writeLine(lp, "     " + std::string(title.size(), '-'));
    rf::writeLine(lp, "");
}

void echoCard(std::string_view card, int width) {
    // A negative width is raised to 0 first; cast directly it would become a huge size and show
    // the whole card.
    const std::size_t shown = std::min(card.size(), static_cast<std::size_t>(std::max(width, 0)));
    rf::write(IOUNIT.LPRINT, "(5X,A)", {trimRight(card.substr(0, shown))});
}

// ---------------------------------------------------------------- sections

CardSection::CardSection(bool echo, int echoWidth) : echo_(echo), echoWidth_(echoWidth) {
    card_.assign(kCardLength, ' ');
    std::string header;
    // A missing header record counts like NONE: next() then returns false without reading.
    more_ = readCardUnit(header) && !(header.size() >= 14 && header.compare(10, 4, "NONE") == 0);
}

bool CardSection::next() {
    if (!more_) return false;
    if (!readCardUnit(record_)) {
        more_ = false;
        return false;
    }
    const std::size_t n = std::min<std::size_t>(record_.size(), kCardLength);
    card_.replace(0, n, record_, 0, n);
    std::fill(card_.begin() + static_cast<std::ptrdiff_t>(n), card_.end(), ' ');
    // The END card is delivered like any other: this call still returns true, and the following
    // one returns false without touching the unit.
    if (card_.compare(0, 4, " END") == 0) more_ = false;
    ++count_;
    if (echo_) echo();
    return true;
}

// ---------------------------------------------------------------- fields

CardDecoder::CardDecoder(std::string_view card) : card_(card), comma_(JOBCOM.IFRFMT == 1) {
    if (comma_) {
        for (int k = 1; k <= 18; ++k) fields_(k) = "";
        int status = 0;
        CRDFLD(card_, fields_, status);
    }
}

// In the fixed form f does not select anything; it is the field number that finish() reports.
int CardDecoder::integer(int first, int last, int f) {
    int value = 0;
    if (comma_) {
        int status = 0;
        value = TXTINT(fields_(f).view(), status);
        // Out of the integer range (-1) is no number; a fraction (-2) is cut to one.
        if (status == -1 || status == -3 || status > 0) fail(f), value = 0;
    } else if (!readFixedInt(columns(first, last), value)) {
        fail(f);
    }
    return value;
}

int CardDecoder::truncated(int first, int last, int f) {
    if (!comma_) return integer(first, last, f);
    const double value = real(first, last, 0, f);
    // Converting a double outside the int range is undefined behaviour, so the size is tested
    // before the cast.
    if (std::fabs(value) < 2147483647.0) return static_cast<int>(value);
    fail(f);
    return 0;
}

double CardDecoder::real(int first, int last, int implied, int f) {
    double value = 0.0;
    if (comma_) {
        int status = 0;
        value = TXTDBL(fields_(f).view(), status);
        if (status != 0 || !std::isfinite(value)) fail(f), value = 0.0;
    } else if (!readFixedReal(columns(first, last), implied, value)) {
        fail(f);
    }
    return value;
}

FixedText<4> CardDecoder::word(int first, int last, int f) const {
    if (!comma_) return FixedText<4>(columns(first, last));
    const std::string_view text = fields_(f).view();
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? FixedText<4>() : FixedText<4>(text.substr(start, 4));
}

void CardDecoder::finish() const {
    if (badField_ != 0) badNumberOnCard(card_, badField_);
}

std::string_view CardDecoder::columns(int first, int last) const {
    // Columns count from 1 and both ends belong to the field: columns 11 to 14 are offset 10,
    // length 4.
    return card_.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

}  // namespace osk::model
