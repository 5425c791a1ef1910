// Word transfers of the data-group layer: table words in a work array or an MD-file,
// copies in pieces of at most 300 words, and the message lines of the layer.
#pragma once

#include <array>
#include <string_view>

#include "datagroups/datagroups.h"

namespace osk::dgio {

// Number of the current output file and whether it is a database file.
int outFile();
std::string_view outType();
bool outDatabase();

// One word at pos of work array iatab (iatab >= 1) or of MD-file file.
bool readWord(int iatab, int file, int pos, int& value);
bool writeWord(int iatab, int file, int pos, int value);
// n words from one place to another, at most 300 a transfer.
bool copyWords(int fromArray, int fromFile, int fromPos, int toArray, int toFile, int toPos, long long n);
// n zero words from pos.
bool zeroWords(int iatab, int file, int pos, long long n);

// The largest reference value a pointer table may grow to: what a single-precision
// field holds exactly and, while a sequential file is loaded, the records it can hold.
int referenceCeiling();
// Checks the reference values of a put or the extents of a table before any table
// grows for them: each value within the ceiling and the words of the table spanned by
// `extents` (several references) within what the ceiling allows.  0, or
// kReferenceBeyond after the layer's message with the group and value kept in DGSTATE.
int checkGrowth(const FixedText<8>& name, std::span<const long long> values, std::span<const int> extents);
// A reference field as a whole number, before it is narrowed to an int: 0 when it is
// not finite, the nearest integer otherwise (saturated far beyond any table).
long long wholeReference(float field);

// Puts a record of type code `code` (10 x class + references) on the sequential output file (the record writer of
// PRES73 with the class given); the status.
int putSequential(const FixedText<8>& name, int code, int NW, std::span<float> BUF, int& NWPUT);

// One entry of the file key table.
struct KeyEntry {
    FixedText<8> key;
    int nw = 0;                   // words of the packed key
    int lk = 0;                   // length word
    std::array<int, 101> data{};  // data[0] = lk, data[k-1] = data word k
};
// Reads the entry at ipt of MD-file `file` (the key put right on a swapped file);
// false on a read error or a damaged entry.
bool readKeyEntry(int file, int ipt, KeyEntry& e);

// A message line of the layer (indented by five blanks).
void say(std::string_view text);
// The eight labelled words of an empty or corrupted table.
void corruptLines(std::string_view name, int IND);
// Takes the storage library's status and clears it; the status taken.
int takeStorageStatus();

}  // namespace osk::dgio
