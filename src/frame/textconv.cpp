/*
 * Converts between numbers and texts, and edits, splits and matches texts. Fixed-length texts are
 * written through TextOut and padded with blanks, while the str_ functions work on zero-terminated
 * heap copies. TXTDBL does the reading for TXTSGL and TXTINT, which add their own range checks to
 * its status. DBLTXE and DBLTXD share one path: a source text is produced, compacted and then
 * placed in the caller's text. Keyword lookup runs through a common core that accepts hyphenated
 * abbreviations. Nothing here keeps module state of its own, so results come back through return
 * values and reference arguments.
 */
#include "frame/textconv.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/recfile.h"

namespace osk {

namespace {

// The cast to unsigned char matters: toupper is undefined for a negative argument, which a plain
// char above 127 can become.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length up to the last non-blank character (blanks only).
std::size_t lastNonBlank(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

// Blanks the text and writes s at offset, cut at the text's end.
void placeAt(TextOut text, std::size_t offset, std::string_view s) {
    // The whole text is blanked before s is copied, so s must not point into the same text;
    // placeContent makes a copy for this reason.
    text.fill(' ');
    // An offset at or past the end leaves the text blank, and the test also keeps the subtraction
    // below from wrapping.
    if (offset >= text.size()) return;
    std::size_t n = std::min(s.size(), text.size() - offset);
    std::copy_n(s.data(), n, text.data() + offset);
}

}  // namespace

void TextOut::fill(char c) const { std::fill(p_, p_ + n_, c); }

// Copies what fits and pads the rest with blanks. The result is true when s was longer than the
// text, even if the part cut off was blank.
bool TextOut::assign(std::string_view s) const {
    std::size_t n = std::min(n_, s.size());
    std::copy_n(s.data(), n, p_);
    std::fill_n(p_ + n, n_ - n, ' ');
    return s.size() > n_;
}

// ---------------------------------------------------------------- numbers from texts

double TXTDBL(std::string_view text, int& status) {
    // Status 0 with value 0.0 is also the answer for an empty or blank text, so a caller that must
    // tell blank from zero has to test the text itself.
    status = 0;
    std::size_t n = lastNonBlank(text);
    if (n == 0) return 0.0;
    std::string_view field = text.substr(0, n);
    // A text without a digit is refused before the length test, so 120 letters give -3 and not the
    // too-long status.
    if (std::none_of(field.begin(), field.end(), isDigit)) {
        status = -3;
        return 0.0;
    }
    // The limit keeps the field width in the format below to two digits.
    if (n > 99) {
        status = rf::kRecordTooLong;
        return 0.0;
    }
    char fmt[16];
    // The width is the trimmed length and the implied decimals are 0, so "125" reads as 125 and
    // not as a fraction. For "12.5  " the format is (D4.0).
    std::snprintf(fmt, sizeof fmt, "(D%zu.0)", n);
    double value = 0.0;
    int st = rf::readText(field, rf::cachedFormat(fmt), {value});
    if (st != 0) {
        status = st;
        return 0.0;
    }
    return value;
}

float TXTSGL(std::string_view text, int& status) {
    double v = TXTDBL(text, status);
    // The range is tested before the cast, because converting a double outside the float range is
    // undefined. An earlier failure passes through with its status and the value 0.
    if (status == 0 && std::fabs(v) > static_cast<double>(FLT_MAX)) {
        status = rf::kRealOutOfRange;
        return 0.0f;
    }
    return static_cast<float>(v);
}

// Status -1 means the value was clamped and -2 that a fraction was dropped; both still return a
// usable number. "12.7" gives 12 with -2, "3000000000" gives 2147483647 with -1.
int TXTINT(std::string_view text, int& status) {
    double v = TXTDBL(text, status);
    if (status != 0) return 0;
    // The limit is symmetric, so -2147483648 is also reported as out of range and comes back as
    // -2147483647.
    constexpr double kLimit = 2147483647.0;
    if (std::fabs(v) > kLimit) {
        status = -1;
        return v < 0 ? -2147483647 : 2147483647;
    }
    double t = std::trunc(v);
    if (t != v) status = -2;
    return static_cast<int>(t);
}

// ---------------------------------------------------------------- numbers to texts

void INTTXT(int value, std::string_view alignment, TextOut text, int& width) {
    // Width has two roles: with C, R or Z it is the field width given by the caller and stays
    // unchanged; with any other alignment it is set to the number of columns written.
    char digits[24];
    // Widened before the sign is turned, since negating the smallest int would overflow.
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    int k = std::snprintf(digits, sizeof digits, "%d", value);
    char a = alignment.empty() ? ' ' : upper(alignment[0]);
    std::size_t len = text.size();
    if (a == 'C' || a == 'R' || a == 'Z') {
        // A zero or negative width gives an empty field, and the text ends up blank without stars.
        // A width beyond the text is cut to its length.
        std::size_t field = width <= 0 ? 0 : std::min(static_cast<std::size_t>(width), len);
        text.fill(' ');
        // A number too long for the field is shown as stars across the field, never as cut digits.
        if (static_cast<std::size_t>(k) > field) {
            std::fill_n(text.data(), field, '*');
            return;
        }
        if (a == 'C') {
            // An odd spare column goes to the right: 123 in a field of 8 starts after (8 - 3) / 2
            // = 2 blanks.
            placeAt(text, (field - k) / 2, std::string_view(digits, k));
        } else if (a == 'R') {
            placeAt(text, field - k, std::string_view(digits, k));
        } else {
            // The digits are printed again without the sign, and the sign then replaces the first
            // zero. For -42 in 6 columns, four zeros and 42 become -00042. The field test above
            // counted the sign, so a negative value has at least one zero to replace.
            int m = std::snprintf(digits, sizeof digits, "%lld", magnitude);
            std::fill_n(text.data(), field - m, '0');
            std::copy_n(digits, m, text.data() + (field - m));
            if (value < 0) text.data()[0] = '-';
        }
        return;
    }
    if (static_cast<std::size_t>(k) > len) {
        text.fill('*');
        width = static_cast<int>(len);
        return;
    }
    // Columns after the digits keep what they held; the returned width tells the caller how many
    // columns belong to the number.
    std::copy_n(digits, k, text.data());
    width = k;
}

namespace {

// Keeps the integer part, the point and the first decimal, drops further trailing
// zeros of the decimals and a zero exponent E+00 (also D+00 when dropD); ends at the
// first blank.
std::string compactNumber(std::string_view s, bool dropD) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    s = s.substr(b);
    // Cutting at the first blank removes the four blanks or padding that may follow a formatted
    // number.
    s = s.substr(0, std::min(s.size(), s.find(' ')));
    std::size_t point = s.find('.');
    if (point == std::string_view::npos) return std::string(s);
    std::size_t end = point + 1;
    while (end < s.size() && isDigit(s[end])) ++end;
    // One decimal survives if there is one: "12.000" becomes "12.0", while "3." stays as it is
    // because the end of the decimals is the limit.
    std::size_t keep = std::min(point + 2, end);
    std::size_t last = end;
    while (last > keep && s[last - 1] == '0') --last;
    std::string out(s.substr(0, last));
    std::string_view rest = s.substr(end);
    // An exponent that isn't zero is kept as written, so "1.500000E+06" becomes "1.5E+06" and
    // "1.000000-120" becomes "1.0-120".
    if (rest != "E+00" && !(dropD && rest == "D+00")) out += rest;
    return out;
}

// The value in general form with n significant digits in width w: fixed form when
// 0.1 <= |value| < 10^n after rounding (four blanks follow it), otherwise exponent
// form with one digit before the point and n after it.  Empty when it does not fit.
std::string generalForm(double v, int n, int w) {
    const bool neg = std::signbit(v);
    const double av = std::fabs(v);
    const std::string sign = neg ? "-" : "";
    // Infinity is shortened to Inf when the width is too small; if that doesn't fit either, the
    // empty result reports it.
    if (!std::isfinite(v)) {
        std::string t = std::isnan(v) ? "NaN" : sign + "Infinity";
        if (static_cast<int>(t.size()) > w && !std::isnan(v)) t = sign + "Inf";
        return static_cast<int>(t.size()) <= w ? t : std::string();
    }
    if (n < 0) return {};
    char buf[64];
    // Fixed form may use w - 4 columns, leaving room for the four blanks. When it is too wide and
    // below 1, the zero before the point is given up: with w = 12, 0.1234567 at 7 digits becomes
    // .1234567, exactly 8 columns.
    auto fixed = [&](int decimals) {
        std::snprintf(buf, sizeof buf, "%#.*f", decimals, av);
        std::string t = sign + buf;
        if (static_cast<int>(t.size()) > w - 4 && av < 1.0 && t.find("0.") != std::string::npos)
            t.erase(t.find("0."), 1);
        return static_cast<int>(t.size()) <= w - 4 ? t : std::string();
    };
    if (av == 0.0) return n >= 1 ? fixed(n - 1) : std::string();
    if (n >= 1) {
        // The exponent is taken from the rounded print and not from a logarithm, so rounding up to
        // the next power of ten is counted. At 6 digits, 9.9999996 prints as 1.00000e+01, s
        // becomes 2, and the result is 10.0000 with 6 - 2 = 4 decimals.
        std::snprintf(buf, sizeof buf, "%.*e", n - 1, av);
        int s = std::atoi(std::strchr(buf, 'e') + 1) + 1;
        if (s >= 0 && s <= n) return fixed(n - s);
    }
    std::snprintf(buf, sizeof buf, "%#.*e", n, av);
    char* e = std::strchr(buf, 'e');
    int exponent = std::atoi(e + 1);
    *e = '\0';
    std::string t = sign + buf;
    char ex[16];
    int ae = std::abs(exponent);
    // A three-digit exponent drops the letter E, so both styles take four columns and the width
    // sums in compactSource hold.
    if (ae <= 99)
        std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', ae);
    else
        std::snprintf(ex, sizeof ex, "%c%03d", exponent < 0 ? '-' : '+', ae);
    t += ex;
    return static_cast<int>(t.size()) <= w ? t : std::string();
}

// A first estimate on the unrounded value, used to choose the width; generalForm makes the final
// choice of form. Zero counts as fixed form.
bool exponentCase(double av, int n) { return av > 0 && (av < 0.1 || av > std::pow(10.0, n)); }

// The compact form's number before compaction; empty when it cannot be written.
std::string compactSource(double v, int digits, std::size_t textLength) {
    // No digit count given means 6 digits; more than 34 is taken as 35.
    int n = digits <= 0 ? 6 : (digits > 34 ? 35 : digits);
    const bool neg = v < 0;
    const double av = std::fabs(v);
    // The source is built in at most 24 columns, however long the text is.
    const int len = static_cast<int>(std::min<std::size_t>(textLength, 24));
    int w = 0;
    bool expo = exponentCase(av, n);
    if (!expo) {
        // The width is enlarged by the four blanks that generalForm reserves, so a positive number
        // can fill the whole text: 8 columns give w = 12.
        int k = neg ? 5 : 4;
        w = std::min(len + k, 24);
        if (n > w - k) {
            // Fewer digits can turn a fixed value into an exponent one, so the case is tested
            // again. With 12345678, 10 digits and a text of 6, n drops to 6, the value exceeds
            // 10^6, and exponent form follows.
            n = w - k;
            expo = exponentCase(av, n);
        }
    }
    if (expo) {
        w = len;
        // The leading digit, the point and the exponent take 6 columns, and a minus sign one more.
        // A text of 12 therefore leaves 6 decimals, as in 1.234567E+06. Below that minimum n turns
        // negative and generalForm returns empty.
        n = std::min(n, w - (neg ? 7 : 6));
    }
    return generalForm(v, n, w);
}

// A form in parentheses is used as a format, and one starting with P selects the compact form, the
// only one that uses digits. Any other form, a blank one included, ends in stars.
void dbltx(double v, bool single, std::string_view alignment, std::string_view form, int digits, TextOut text,
           int width, int& length) {
    form = form.substr(0, lastNonBlank(form));
    std::string source;
    bool ok = false;
    if (!form.empty() && form[0] == '(') {
        char work[24];
        int st = single ? rf::writeText(work, rf::cachedFormat(form), {static_cast<float>(v)})
                        : rf::writeText(work, rf::cachedFormat(form), {v});
        ok = st == 0;
        if (ok) source.assign(work, sizeof work);
    } else if (!form.empty() && upper(form[0]) == 'P') {
        source = compactSource(v, digits, text.size());
        ok = !source.empty();
    }
    std::string result = ok ? compactNumber(source, !single) : std::string();
    char a = alignment.empty() ? ' ' : upper(alignment[0]);
    const bool inField = a == 'C' || a == 'R';
    const std::size_t field = std::min<std::size_t>(std::max(width, 0), text.size());
    // Stars cover the width, cut to the text, both for a failed conversion and for a result too
    // long for a C or R field. Length then returns the width as given, even if it exceeds the
    // text.
    if (!ok || (inField && result.size() > field)) {
        std::fill_n(text.data(), field, '*');
        length = width;
        return;
    }
    if (a == 'C') {
        placeAt(text, (field - result.size()) / 2, result);
        length = width;
    } else if (a == 'R') {
        placeAt(text, field - result.size(), result);
        length = width;
    } else {
        // Without C or R the width plays no part: the number starts in column 1, is cut at the
        // text's end, and length is what was written.
        placeAt(text, 0, result);
        length = static_cast<int>(std::min(result.size(), text.size()));
    }
}

}  // namespace

void DBLTXE(float value, std::string_view alignment, std::string_view form, int digits, TextOut text, int width,
            int& length) {
    dbltx(static_cast<double>(value), true, alignment, form, digits, text, width, length);
}

void DBLTXD(double value, std::string_view alignment, std::string_view form, int digits, TextOut text, int width,
            int& length) {
    dbltx(value, false, alignment, form, digits, text, width, length);
}

// ---------------------------------------------------------------- case and layout

namespace {

// Columns (0-based, half-open) from the first to the last non-blank character.
std::pair<std::size_t, std::size_t> contentRange(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {0, 0};
    return {b, s.find_last_not_of(' ') + 1};
}

// Replaces strictly between the first and the last non-blank character.
void replaceInContent(TextOut text, char from, char to) {
    auto [b, e] = contentRange(text.view());
    // The guard excludes blank text, whose range is {0, 0}, and single characters; for these the
    // end of the range would come before its start.
    if (e > b + 1) std::replace(text.data() + b + 1, text.data() + e - 1, from, to);
}

void placeContent(TextOut text, std::size_t offset) {
    auto [b, e] = contentRange(text.view());
    // Copied out first, because placeAt blanks the text before it writes.
    std::string content(text.view().substr(b, e - b));
    placeAt(text, offset, content);
}

}  // namespace

// The operation is recognised by its first one or two letters, case ignored; an unknown one leaves
// the text unchanged. LO and LE need the second letter to separate lower case from left alignment.
void CASCNV(TextOut text, std::string_view operation) {
    const char c1 = operation.size() > 0 ? upper(operation[0]) : ' ';
    const char c2 = operation.size() > 1 ? upper(operation[1]) : ' ';
    char* t = text.data();
    const std::size_t n = text.size();
    if (c1 == 'U') {
        std::transform(t, t + n, t, upper);
    } else if (c1 == 'L' && c2 == 'O') {
        std::transform(t, t + n, t, lower);
    } else if (c1 == 'I') {
        // A text that already has a lower-case letter is taken as it is. Otherwise each capital
        // not preceded by a blank is lowered: "MAIN FRAME" becomes "Main Frame".
        if (std::any_of(t, t + n, [](char c) { return c >= 'a' && c <= 'z'; })) return;
        for (std::size_t i = 1; i < n; ++i)
            if (t[i] >= 'A' && t[i] <= 'Z' && t[i - 1] != ' ') t[i] = lower(t[i]);
    } else if (c1 == 'L' && c2 == 'E') {
        placeContent(text, 0);
    } else if (c1 == 'R') {
        auto [b, e] = contentRange(text.view());
        placeContent(text, n - (e - b));
    } else if (c1 == 'C') {
        auto [b, e] = contentRange(text.view());
        std::size_t slack = n - (e - b);
        // An L in the seventh place of the operation puts the odd blank in front: with 3 spare
        // columns the content starts after 2 blanks and not 1.
        bool extraBefore = operation.size() > 6 && upper(operation[6]) == 'L';
        placeContent(text, extraBefore ? (slack + 1) / 2 : slack / 2);
    } else if (c1 == '+' && c2 == 'H') {
        replaceInContent(text, ' ', '-');
    } else if (c1 == '-' && c2 == 'H') {
        replaceInContent(text, '-', ' ');
    } else if (c1 == '-' && c2 == 'T') {
        replaceInContent(text, '\t', ' ');
    } else if (c1 == 'X') {
        // The characters to remove start at the third place of the operation; trailing blanks
        // there are dropped, so a blank is removed only when another character follows it. "X ,;"
        // turns "A,B;C" into "ABC" and two blanks.
        std::string_view remove = operation.substr(std::min<std::size_t>(2, operation.size()));
        remove = remove.substr(0, lastNonBlank(remove));
        if (remove.empty()) return;
        char* end = std::remove_if(t, t + n, [&](char c) { return remove.find(c) != std::string_view::npos; });
        std::fill(end, t + n, ' ');
    }
}

void UPPSTR(TextOut text) {
    for (char& c : text.span())
        if (c >= 'a' && c <= 'z') c = upper(c);
}

// Differs from FSTCHR in the answer for a text without content: length + 1 here, -1 there.
// Positions count from 1, and zero characters are skipped like blanks.
int FSTNBL(std::string_view text) {
    int p = FSTCHR(text);
    return p < 0 ? static_cast<int>(text.size()) + 1 : p;
}

int FSTCHR(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\0') return static_cast<int>(i) + 1;
    return -1;
}

// Repeated, leading and trailing separators yield no empty tokens: "a,,b" gives a and b. Tokens
// beyond the array's capacity are dropped, and elements after the last one found are not touched.
void NTHTOK(std::string_view text, std::string_view separator, TokenArray tokens, int& count) {
    count = 0;
    text = text.substr(0, lastNonBlank(text));
    std::size_t pos = 0;
    while (pos < text.size() && static_cast<std::size_t>(count) < tokens.count) {
        if (!separator.empty() && text.substr(pos, separator.size()) == separator) {
            pos += separator.size();
            continue;
        }
        // An empty separator makes the remaining text a single token; without this case the search
        // would match at once and never advance.
        std::size_t end = separator.empty() ? text.size() : std::min(text.size(), text.find(separator, pos));
        ++count;
        tokens.element(count).assign(text.substr(pos, end - pos));
        pos = end;
    }
}

// Position is the last column used. From position 5 with gap 2 the text starts in column 7, and an
// advance of 2 sets the position to 9, the last column of a three-letter text.
void APPTXT(TextOut line, int& position, int gap, std::string_view text, int advance) {
    const long long n = static_cast<long long>(line.size());
    long long pos = std::clamp<long long>(position, 0, n);
    // Everything after the position is cleared first, so leftovers of an earlier, longer line
    // don't show.
    std::fill(line.data() + pos, line.data() + n, ' ');
    long long start = pos + gap - 1;  // 0-based column of position + gap
    for (std::size_t i = 0; i < text.size(); ++i) {
        long long c = start + static_cast<long long>(i);
        if (c >= 0 && c < n) line.data()[c] = text[i];
    }
    // The unclamped position is advanced, so it can run past the line's end even though characters
    // outside the line are dropped.
    position += gap + advance;
}

// ---------------------------------------------------------------- keywords

namespace detail {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes no end for the second text.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upper(x) == upper(y);
           });
}

// True when the given word abbreviates (or equals) the known word, letter case
// ignored.  A hyphen of the given word that meets another character moves the
// known word on to its own next hyphen.  Command-line rule: not for the given word's
// first character, and not when the known word holds a blank; otherwise the jump
// stops at a blank.
bool abbreviates(std::string_view known, std::string_view given, bool commandLineRule) {
    const bool knownHasBlank = known.find(' ') != std::string_view::npos;
    std::size_t i = 0;
    for (std::size_t j = 0; j < given.size(); ++j) {
        if (i >= known.size()) return false;
        if (upper(known[i]) == upper(given[j])) {
            ++i;
            continue;
        }
        if (given[j] != '-') return false;
        if (commandLineRule && (j == 0 || knownHasBlank)) return false;
        std::size_t h = i;
        while (h < known.size() && known[h] != '-') {
            if (known[h] == ' ') return false;
            ++h;
        }
        if (h >= known.size()) return false;
        // Matching resumes after the hyphen: for READ-ONLY, the given R-O matches R, its hyphen
        // jumps over EAD-, and O meets the O of ONLY.
        i = h + 1;
    }
    return true;
}

// Returns the keyword's number from 1, 0 for a blank word or no match, or minus the number of
// matches when several keywords fit. The key callback lets lists stored in different ways share
// this search.
int keymatCore(std::string_view word, int count, std::string_view (*key)(const void*, int), const void* list) {
    word = trimRight(word);
    if (word.empty()) return 0;
    int matches = 0;
    int found = 0;
    for (int i = 0; i < count; ++i) {
        std::string_view k = trimRight(key(list, i));
        // An equal word wins at once, even after abbreviations were counted. With LISTING and
        // LIST, the word LIST gives 2, while LIS gives -2.
        if (sameIgnoringCase(k, word)) return i + 1;
        if (abbreviates(k, word, false)) {
            ++matches;
            found = i + 1;
        }
    }
    return matches <= 1 ? found : -matches;
}

}  // namespace detail

int KEYMAT(std::string_view word, std::span<const std::string_view> keywords, int count) {
    // Limited to the span, so a count that is too large can't read past the keywords.
    count = std::min(count, static_cast<int>(keywords.size()));
    return detail::keymatCore(
        word, count, [](const void* list, int i) { return static_cast<const std::string_view*>(list)[i]; },
        keywords.data());
}

void ELNODS(int type, int& nodes, int& status) {
    // The entry -9 marks a type without a node count and leads to status -1. The signed type is
    // needed for the negative entries, since plain char may be unsigned.
    static constexpr signed char kNodes[71] = {
        //  0   1   2   3   4   5   6   7   8   9
        -9, -9, 2,  3,  -9, 4,  6,  -9, 8,  4,   // 0-9
        2,  1,  2,  2,  -9, 2,  2,  2,  1,  1,   // 10-19
        20, 8,  0,  3,  4,  3,  6,  6,  8,  8,   // 20-29
        15, 10, 6,  4,  6,  8,  18, 15, 12, -9,  // 30-39
        2,  3,  4,  6,  8,  1,  2,  1,  -9, -9,  // 40-49
        -9, 2,  4,  -9, -9, 6,  8,  16, 18, 3,   // 50-59
        4,  9,  -9, -9, -9, -9, -9, -9, -9, -9,  // 60-69
        -1,                                      // 70
    };
    nodes = 0;
    status = 0;
    if (type >= 100 && type <= 163) {
        // The offset from 100 is a set of six flags, each adding one node to 21: type 100 has 21,
        // type 105 (binary 101) has 23, type 163 has 27.
        nodes = 21 + std::popcount(static_cast<unsigned>(type - 100));
        return;
    }
    if (type >= 1 && type <= 70 && kNodes[type] != -9) {
        // Types 22 and 70 return 0 and -1 with status 0, so callers must judge failure by the
        // status and not by the node count.
        nodes = kNodes[type];
        return;
    }
    status = -1;
}

// ---------------------------------------------------------------- zero-terminated texts

char* str_dup(const char* s) { return s ? str_ndup(s, std::strlen(s)) : nullptr; }

// The copy comes from malloc and belongs to the caller. At most n characters are read, so s needs
// no terminator within that length.
char* str_ndup(const char* s, std::size_t n) {
    if (!s) return nullptr;
    std::size_t len = strnlen(s, n);
    char* r = static_cast<char*>(std::malloc(len + 1));
    if (!r) return nullptr;
    std::memcpy(r, s, len);
    r[len] = '\0';
    return r;
}

// A null operand counts as empty, but two nulls give null, which str_append has to tell apart from
// a failed allocation.
char* str_cat(const char* a, const char* b) {
    if (!a) return str_dup(b);
    if (!b) return str_dup(a);
    std::size_t la = std::strlen(a), lb = std::strlen(b);
    char* r = static_cast<char*>(std::malloc(la + lb + 1));
    if (!r) return nullptr;
    std::memcpy(r, a, la);
    std::memcpy(r + la, b, lb + 1);
    return r;
}

bool str_append(char*& s, const char* t) {
    char* r = str_cat(s, t);
    // Null is a failure only if there was something to join. The old text is then still intact and
    // owned by the caller.
    if (!r && (s || t)) return false;
    // Freed only after the joined copy exists, so t may point into s.
    std::free(s);
    s = r;
    return true;
}

// Clearing the pointer makes a second call harmless, because free ignores null.
void str_free(char*& s) {
    std::free(s);
    s = nullptr;
}

char* str_upper(const char* s) {
    char* r = str_dup(s);
    if (r)
        for (char* p = r; *p; ++p) *p = upper(*p);
    return r;
}

// White space here includes tabs and line feeds, unlike the fixed-text functions, which trim
// blanks only.
bool str_isblank(const char* s) {
    if (!s) return true;
    for (; *s; ++s)
        if (!std::isspace(static_cast<unsigned char>(*s))) return false;
    return true;
}

bool str_isempty(const char* s) { return !s || *s == '\0'; }

// Null equals null but not an empty text; str_nieq and str_ieq keep the same rule.
bool str_eq(const char* a, const char* b) {
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

bool str_nieq(const char* a, const char* b, std::size_t n) {
    if (!a || !b) return a == b;
    for (std::size_t i = 0; i < n; ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
        // Both texts end here, as the line above has already rejected a terminator in just one of
        // them.
        if (a[i] == '\0') return true;
    }
    return true;
}

bool str_ieq(const char* a, const char* b) {
    if (!a || !b) return a == b;
    return detail::sameIgnoringCase(a, b);
}

std::size_t str_len(const char* s) { return s ? std::strlen(s) : 0; }

char* f2c_str(std::string_view fixed) {
    // At least one character is kept, so a blank or empty text becomes a single blank rather than
    // an empty string. The caller frees the result.
    std::size_t n = std::max<std::size_t>(lastNonBlank(fixed), 1);
    char* r = static_cast<char*>(std::malloc(n + 1));
    if (!r) return nullptr;
    std::memset(r, ' ', n);
    std::memcpy(r, fixed.data(), std::min(n, fixed.size()));
    r[n] = '\0';
    return r;
}

// Null is stored as blanks; true means the text was cut.
bool c2f_str(const char* s, TextOut fixed) { return fixed.assign(s ? std::string_view(s) : std::string_view()); }

int f_len(std::string_view fixed) { return static_cast<int>(trimRight(fixed).size()); }

// The entries start zeroed and the caller frees the array; a count below 1 gives null, as does a
// failed allocation.
void** ptr_array(int n) {
    if (n < 1) return nullptr;
    return static_cast<void**>(std::calloc(static_cast<std::size_t>(n), sizeof(void*)));
}

}  // namespace osk
