// Header records of the family's interface files: a name of 8 characters and 4
// single-precision numbers, with continuation records and text lines, in card-image
// (formatted) or binary (unformatted) form; the DATE record of the run.
#pragma once

#include <span>
#include <string_view>

#include "frame/config.h"

namespace osk {

inline constexpr int kIfTextLength = 72;

// Writes one record: the name and numbers 1-4, continuation records of 4 numbers
// (unformatted BEWALO1 and BNWALO: one record of numbers 5..n), then the text lines
// of TEXT and DATE records (numbers(3) lines, the last cut after numbers(4)
// characters) and of TD records.  The numbers after the n-th up to the next multiple
// of 4 are set to 0 (as far as the array reaches; beyond it zeros are written).
// counter grows by one for every record tried; status is the first failure, 0 else.
void WRTTXR(int unit, bool formatted, std::string_view name, std::span<float> numbers, int n, TextList texts,
            int& counter, int& status);

// The DATE record: "DATE    " with 1.0, 0.0, 4.0, 72.0 and the four lines of DATLIN.
// The version is a fixed-length text: when it fills its whole length no blank
// separates it from the release date.
void WRTDAT(int unit, bool formatted, std::string_view program, std::string_view version,
            std::string_view releaseDate, int& counter, int& status);

// Fills lines 1-4 of the m lines with the run identification (date and time;
// program and version; computer and installation; user and account), in capitals.
// With fewer than 4 lines or lines shorter than 72 characters the m lines are only
// blanked.
void DATLIN(std::string_view program, std::string_view version, std::string_view releaseDate, int m,
            TextList lines);

// The hook called before a file is opened with an identification; it does nothing.
void FILIDT(std::string_view operation, std::string_view identification);

}  // namespace osk
