// The data handling system's control block, its parameter block and single words,
// the DHS table (file rows, CD-array descriptors, hashing table and buffers, with an
// optional extended area kept apart), parameters by name and the library's print
// helpers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common.h"

namespace osk {

inline constexpr int kDhsRowLength = 19;

// The DHS table: words 0..size() of one array (word 0 holds the row length 19) and,
// when one is mapped, an extended block whose words carry the indices
// extendedFirst()..extendedLast().  The size is fixed when the table is laid out, so
// a later change of LENGT cannot reach past it.
class DhsTable {
public:
    // Lays out words 0..words, all 0 but word 0; the extended block stays mapped.
    // False (and no table) when the memory cannot be had.
    bool layout(long long words);
    // Lays the table out at the current LENGT when that has not happened yet.
    bool ensure();
    bool laidOut() const { return !main_.empty(); }
    int size() const { return main_.empty() ? 0 : static_cast<int>(main_.size() - 1); }
    // Clears words 1..size().
    void clear();

    // True when index i names a word of the table or of the extended block.
    bool valid(long long i) const {
        return (i >= 0 && i <= size()) || (ext_ && i >= extFirst_ && i <= extLast_);
    }
    int& operator()(int i) {
        if (i >= 0 && i < static_cast<int>(main_.size())) return main_[static_cast<std::size_t>(i)];
        return extendedWord(i);
    }
    int operator()(int i) const { return const_cast<DhsTable&>(*this)(i); }
    // words count words from index i, which lie all in the table or all in the block.
    int* ptr(int i, int words);

    // Maps a block of `words` words onto the indices after the table; false when it
    // cannot be allocated or its indices would pass 2147483647.
    bool mapExtended(long long words);
    void unmapExtended();
    int extendedFirst() const { return ext_ ? extFirst_ : 0; }
    int extendedLast() const { return ext_ ? extLast_ : 0; }

private:
    int& extendedWord(int i);
    std::vector<int> main_;
    std::unique_ptr<int[]> ext_;
    int extFirst_ = 0;
    int extLast_ = 0;
};

// Control block of the data handling system.
struct DhsControl {
    int IERR = 0;
    int IW = 6;
    int MAXSUB = 36;
    int NWORK = 20000;
    int NCDA = 0;
    int NMDFAS = 0;  // MD-files asked for at the open
    int NSFASK = 0;  // SAVE-files asked for at the open
    int NIWORK = 7500;
    std::array<int, 9> IPSW{};  // IPSW01..IPSW09
    int IPSWCD = 0;
    int IPSWMD = 0;
    int IPSWAL = 0;
    int IPSWSA = 0;
    std::array<int, 5> SPARE{14, 36, 0, 15, 6};
    // Words -8..-1 of the table.
    int LENGT = 1000000;
    int INDU = 0;
    int IXHASH = 0;
    int NWR = 1024;
    int NBUF = 0;  // number of buffers
    int NMDF = 0;
    int NSF = 0;
    int NCDF = 0;
    DhsTable A;
};
OSK_BLOCK(DhsControl, DHSCTL);

// Parameter block.
struct DhsParameters {
    int NWS = 1;
    int DIRTRA = 16000;
    int LENEXT = 0;
    int NBYIN = 4;
    int IBLKFL = 0;  // block-size flag of the open
    int NIPRL = 1;
    bool LMASY = false;
    bool LASY = false;
    bool LZERO = true;
    int IZERO = 0;
};
OSK_BLOCK(DhsParameters, DHSPAR);

// Single words: the pointer type of new MD-files, memory words kept for callers,
// the message-file unit, the start count and the option word of the system.
struct DhsWords {
    int NSPI = 1;
    int MEMV = 0, MEMP = 0, MEMR = 0, MEMH = 0, MEMA = 0;
    int FSAVE = 0;
    int LUMSG = 0;   // unit of the library message file; 0 = no file
    int NSTART = 0;  // start count
    int IOPTW = 0;   // option word
};
OSK_BLOCK(DhsWords, DHSWRD);

// Sets (IOP 1) or gets (IOP 2) a parameter by name.
void IDHS00(std::string_view CPAR, int& IVAL, int IOP);

// Start count and option word.
void ISTC00();
int NSTC00();
void SOPT00(int value);
int IOPT00();

// ---------------------------------------------------------------- printing

// Prints one line on the library's print unit IW.
void dhsPrint(std::string_view line);
// printf-style line on IW.
void dhsPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf-style text (for message lines).
std::string dhsFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// " *** ERROR RETURN FROM <name> ***" and "ERROR FLAG =" with the code.
void dhsErrorReturn(std::string_view routine, int code);

// Prints at most 131 characters of text on IW (a length above 132 is announced
// first) and blanks the text over its whole length.
void MSGP00(std::span<char> text);
void MSGP00(std::string& text);
// The traceback of the calling routines.
void TRBK00();

}  // namespace osk
