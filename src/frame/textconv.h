// Text and number conversion of the run-time library: card-field numbers, compact
// number texts, letter case and layout, tokens, keyword matching, node counts of
// interface-file element types, and helpers for zero-terminated texts.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/fixedtext.h"

namespace osk {

// A writable fixed-length text: a FixedText, a span of characters, or a std::string
// at its present length.  Output routines never write past its end.
class TextOut {
public:
    TextOut(char* p, std::size_t n) : p_(p), n_(n) {}
    TextOut(std::span<char> s) : p_(s.data()), n_(s.size()) {}  // NOLINT
    template <std::size_t N>
    TextOut(FixedText<N>& t) : p_(t.data()), n_(N) {}  // NOLINT
    TextOut(std::string& s) : p_(s.data()), n_(s.size()) {}  // NOLINT

    char* data() const { return p_; }
    std::size_t size() const { return n_; }
    std::string_view view() const { return {p_, n_}; }
    std::span<char> span() const { return {p_, n_}; }
    void fill(char c) const;
    // Pads with blanks or cuts; true when it had to cut.
    bool assign(std::string_view s) const;

private:
    char* p_;
    std::size_t n_;
};

// ---------------------------------------------------------------- numbers from texts

// The text up to its last non-blank character read as a double (D edit, no implied
// decimals).  Blank text: 0, status 0.  No digit: 0, status -3.  A refused reading:
// 0 with the I/O status; more than 99 characters: 0 with status 22.
double TXTDBL(std::string_view text, int& status);
// As TXTDBL, delivered in single precision; a value beyond the float range gives 0
// with status 981.
float TXTSGL(std::string_view text, int& status);
// As TXTDBL, then -1 when the magnitude exceeds 2147483647 (result 2147483647 with
// the value's sign), -2 when the value is not whole (result cut toward zero).
int TXTINT(std::string_view text, int& status);

// ---------------------------------------------------------------- numbers to texts

// Writes an integer.  Alignment by first letter: C centred in width, R right-aligned
// to end at width, Z as R with leading zeros; any other: from position 1, the rest of
// the text untouched, width := number of characters.  A number that does not fit is
// a field of "*".
void INTTXT(int value, std::string_view alignment, TextOut text, int& width);

// Writes a real.  form "(...)": that edit description; form "P...": the compact form
// with `digits` significant digits (0 gives 6).  Alignment C centres and R
// right-aligns in `width` characters (length := width); any other puts the result at
// the start of the text (length := its characters).  A refused writing gives width
// "*" and length := width.
void DBLTXE(float value, std::string_view alignment, std::string_view form, int digits, TextOut text, int width,
            int& length);
void DBLTXD(double value, std::string_view alignment, std::string_view form, int digits, TextOut text, int width,
            int& length);

// ---------------------------------------------------------------- case and layout

// Operation by its first two letters: U upper case, LO lower case, I initial capitals
// (only when the text has no lower-case letter), LE left-adjust, R right-adjust,
// C centre (seventh character L: odd slack before), +H blanks to "-", -H "-" to
// blanks, -T tabs to blanks, X<chars> removes those characters.
void CASCNV(TextOut text, std::string_view operation);
void UPPSTR(TextOut text);

// Position of the first character that is neither blank nor NUL; length + 1 when none.
int FSTNBL(std::string_view text);
// As FSTNBL, but -1 when none.
int FSTCHR(std::string_view text);

// A writable array of n fixed-length texts of len characters each, stored one after
// another.
struct TokenArray {
    char* first = nullptr;
    std::size_t count = 0;
    std::size_t length = 0;

    TokenArray(char* f, std::size_t n, std::size_t len) : first(f), count(n), length(len) {}
    template <std::size_t L>
    TokenArray(std::span<FixedText<L>> a)  // NOLINT
        : first(a.empty() ? nullptr : a.front().data()), count(a.size()), length(L) {
        static_assert(sizeof(FixedText<L>) == L, "fixed texts must be stored without padding");
    }
    TextOut element(std::size_t k) const { return {first + (k - 1) * length, length}; }  // 1-based
};

// Splits the text at the separator (several characters allowed; runs of separators
// give no empty tokens), token k into element k.  count := the tokens stored, never
// more than the array holds.
void NTHTOK(std::string_view text, std::string_view separator, TokenArray tokens, int& count);

// Blanks the line after position, puts text gap characters after it (at position +
// gap) and moves position on by gap + advance.  Nothing is written past the line.
void APPTXT(TextOut line, int& position, int gap, std::string_view text, int advance);

// ---------------------------------------------------------------- keywords and element types

// Position (from 1) of the keyword the word (trailing blanks dropped, case ignored)
// equals or abbreviates (each hyphen-separated part may be abbreviated); 0 for none,
// minus the number of matches when several abbreviations match.  A blank word matches
// nothing.
int KEYMAT(std::string_view word, std::span<const std::string_view> keywords, int count);
template <std::size_t N>
int KEYMAT(std::string_view word, std::span<const FixedText<N>> keywords, int count);

// Node count of an interface-file element type; status -1 and count 0 when the
// number is not an element type.  Type 70 has no fixed count (-1).
void ELNODS(int type, int& nodes, int& status);

// ---------------------------------------------------------------- zero-terminated texts

// Each returns a new text (release it with str_free) or nullptr when memory runs out.
char* str_dup(const char* s);                   // nullptr for nullptr
char* str_ndup(const char* s, std::size_t n);   // at most n characters
char* str_cat(const char* a, const char* b);    // a + b; a copy of the other when one is missing
bool str_append(char*& s, const char* t);       // s := s + t; false when memory ran out (s kept)
void str_free(char*& s);                        // releases and clears
char* str_upper(const char* s);
bool str_isblank(const char* s);                // missing, empty or white space only
bool str_isempty(const char* s);                // missing or empty
bool str_eq(const char* a, const char* b);      // two missing texts are equal
bool str_ieq(const char* a, const char* b);
bool str_nieq(const char* a, const char* b, std::size_t n);
std::size_t str_len(const char* s);
char* f2c_str(std::string_view fixed);          // without trailing blanks, at least one character
bool c2f_str(const char* s, TextOut fixed);     // blank-padded; true when it had to cut
int f_len(std::string_view fixed);              // without trailing blanks and NULs
void** ptr_array(int n);                        // zeroed; nullptr for n < 1; release with std::free

// ---------------------------------------------------------------- templates

namespace detail {
bool sameIgnoringCase(std::string_view a, std::string_view b);
// True when given abbreviates (or equals) known, case ignored, each hyphen-separated
// part abbreviable; commandLineRule: a leading hyphen never jumps and a known word
// holding a blank allows no jump.
bool abbreviates(std::string_view known, std::string_view given, bool commandLineRule);
int keymatCore(std::string_view word, int count, std::string_view (*key)(const void*, int), const void* list);
}

template <std::size_t N>
int KEYMAT(std::string_view word, std::span<const FixedText<N>> keywords, int count) {
    if (count > static_cast<int>(keywords.size())) count = static_cast<int>(keywords.size());
    return detail::keymatCore(
        word, count,
        [](const void* list, int i) { return static_cast<const FixedText<N>*>(list)[i].view(); },
        keywords.data());
}

}  // namespace osk
