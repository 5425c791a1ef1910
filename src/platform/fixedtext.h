// Fixed-length, blank-padded text.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/farray.h"

namespace osk {

// Compares two texts as if the shorter were padded with blanks.
inline bool blankPaddedEqual(std::string_view a, std::string_view b) {
    // After the swap a is the longer text, so only its tail needs checking for blanks: "AB" equals
    // "AB  " but not "AB C". A NUL in the tail counts as a difference, unlike in trimRight.
    if (a.size() < b.size()) std::swap(a, b);
    if (a.compare(0, b.size(), b) != 0) return false;
    for (std::size_t i = b.size(); i < a.size(); ++i)
        if (a[i] != ' ') return false;
    return true;
}

// Drops trailing blanks and NULs.
inline std::string_view trimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    // The result points into the caller's characters and is valid only as long as they are.
    return s.substr(0, n);
}

// Holds exactly N characters with no terminating NUL, so data() must be used together with the
// length and not as a C string.
template <std::size_t N>
class FixedText {
public:
    static constexpr std::size_t length = N;

    // The array has no initialiser of its own; this fill is what makes a default text blank.
    FixedText() { data_.fill(' '); }
    FixedText(std::string_view s) { assign(s); }  // NOLINT: implicit like a Fortran assignment
    // The pointer must be non-null and NUL-terminated, since its length is found by scanning.
    FixedText(const char* s) { assign(std::string_view(s)); }
    // Takes texts of other lengths, padding or cutting them; a text of the same length uses the
    // implicit copy.
    template <std::size_t M>
    FixedText(const FixedText<M>& other) { assign(other.view()); }

    FixedText& operator=(std::string_view s) { assign(s); return *this; }
    FixedText& operator=(const char* s) { assign(std::string_view(s)); return *this; }
    template <std::size_t M>
    FixedText& operator=(const FixedText<M>& other) { assign(other.view()); return *this; }

    // Pads with blanks or cuts to N characters.
    void assign(std::string_view s) {
        // With N = 4, "ABCDEF" is stored as "ABCD" and "AB" as "AB" plus two blanks. The cut is
        // silent.
        std::size_t n = std::min(N, s.size());
        std::copy_n(s.data(), n, data_.data());
        std::fill(data_.begin() + n, data_.end(), ' ');
    }

    std::string_view view() const { return std::string_view(data_.data(), N); }
    operator std::string_view() const { return view(); }  // NOLINT
    // A view into this object, which later changes to the text show through; str() makes an
    // independent copy.
    std::string_view trimmed() const { return trimRight(view()); }
    std::string str() const { return std::string(trimmed()); }

    // 1-based column access.
    char& operator()(std::size_t col) { OSK_CHECK_INDEX(col, N); return data_[col - 1]; }
    char operator()(std::size_t col) const { OSK_CHECK_INDEX(col, N); return data_[col - 1]; }

    // Columns first..last (1-based, inclusive).
    std::string_view slice(std::size_t first, std::size_t last) const {
        OSK_CHECK_INDEX(first, N);
        OSK_CHECK_INDEX(last, N);
        // Both ends count, so columns 3 to 5 start at offset 2 and give 3 characters.
        return view().substr(first - 1, last - first + 1);
    }
    // Writes s into columns first..last, padding or cutting to fit.
    void setSlice(std::size_t first, std::size_t last, std::string_view s) {
        OSK_CHECK_INDEX(first, N);
        OSK_CHECK_INDEX(last, N);
        // For columns 3 to 6 and "AB", w is 4 and n is 2: columns 3 and 4 take the letters, 5 and
        // 6 become blank, and the rest stay as they were. first must not lie beyond last, or the
        // unsigned width wraps.
        std::size_t w = last - first + 1;
        std::size_t n = std::min(w, s.size());
        std::copy_n(s.data(), n, data_.data() + first - 1);
        std::fill(data_.begin() + (first - 1 + n), data_.begin() + last, ' ');
    }

    char* data() { return data_.data(); }
    const char* data() const { return data_.data(); }
    static constexpr std::size_t size() { return N; }
    // Trailing NULs are trimmed too, so a text of NULs is blank here although it does not compare
    // equal to "".
    bool isBlank() const { return trimmed().empty(); }

    // Lengths need not match, as the shorter side is taken as blank-padded.
    friend bool operator==(const FixedText& a, std::string_view b) { return blankPaddedEqual(a.view(), b); }
    template <std::size_t M>
    friend bool operator==(const FixedText& a, const FixedText<M>& b) { return blankPaddedEqual(a.view(), b.view()); }

private:
    std::array<char, N> data_;
};

}  // namespace osk
