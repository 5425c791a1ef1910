// Control block, DHS table, parameters by name and the print helpers of the library.
#include "storage/dhs.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "frame/message.h"
#include "platform/fixedtext.h"
#include "platform/recfile.h"

namespace osk {

// ---------------------------------------------------------------- the table

bool DhsTable::layout(long long words) {
    // The former table is dropped before the new size is tested, so a refused layout leaves
    // laidOut() false instead of keeping the old words.
    main_.clear();
    main_.shrink_to_fit();
    // One word more than asked is allocated for word 0, and size() converts the count back to int,
    // so words must stay below 2147483647.
    if (words < 0 || words >= std::numeric_limits<int>::max()) return false;
    // The extended block keeps its indices only while it lies after the table.
    if (ext_ && extFirst_ <= words) unmapExtended();
    try {
        main_.assign(static_cast<std::size_t>(words) + 1, 0);
    } catch (const std::bad_alloc&) {
        main_.clear();
        return false;
    } catch (const std::length_error&) {
        // The vector reports a count beyond its max_size() by length_error instead of bad_alloc;
        // both end as a table that cannot be had.
        main_.clear();
        return false;
    }
    main_[0] = kDhsRowLength;
    return true;
}

// A table already laid out keeps its size even when LENGT has changed since.
bool DhsTable::ensure() { return laidOut() || layout(DHSCTL.LENGT); }

void DhsTable::clear() {
    // Word 0 is skipped so that the row length survives. The size test keeps begin() + 1 from
    // being formed on an empty vector.
    if (main_.size() > 1) std::fill(main_.begin() + 1, main_.end(), 0);
}

// operator() comes here for an index outside the main words. The check receives the position
// counted from 1 and the block length: with a block at 1001..1100, index 1001 is 1 of 100 and
// index 1101 would be 101 of 100.
int& DhsTable::extendedWord(int i) {
    OSK_CHECK_INDEX(static_cast<long long>(i) - extFirst_ + 1, static_cast<long long>(extLast_) - extFirst_ + 1);
    return ext_[static_cast<std::size_t>(i - extFirst_)];
}

int* DhsTable::ptr(int i, int words) {
    // i + words is one past the last word wanted and is summed in 64 bits, so it cannot overflow.
    // In a table of words 0..1000, i = 991 with 10 words gives 1001, which equals main_.size() and
    // is still accepted.
    if (i >= 0 && static_cast<long long>(i) + words <= static_cast<long long>(main_.size()))
        return main_.data() + i;
    OSK_CHECK_INDEX(static_cast<long long>(i) - extFirst_ + words, static_cast<long long>(extLast_) - extFirst_ + 1);
    return ext_.get() + (i - extFirst_);
}

bool DhsTable::mapExtended(long long words) {
    // The old block goes first, so a false return means that no extended block is mapped, not that
    // the former one is still there.
    unmapExtended();
    // The block follows the table without a gap: after a table of 1000000 words, 500 extended
    // words get the indices 1000001..1000500.
    const long long first = static_cast<long long>(size()) + 1;
    if (words < 1 || first + words - 1 > std::numeric_limits<int>::max()) return false;
    // The trailing parentheses zero the words, and nothrow turns a failed allocation into a null
    // pointer, which becomes the false return below.
    ext_.reset(new (std::nothrow) int[static_cast<std::size_t>(words)]());
    if (!ext_) return false;
    extFirst_ = static_cast<int>(first);
    extLast_ = static_cast<int>(first + words - 1);
    return true;
}

void DhsTable::unmapExtended() {
    ext_.reset();
    extFirst_ = extLast_ = 0;
}

// ---------------------------------------------------------------- printing

void dhsPrint(std::string_view line) { rf::writeLine(DHSCTL.IW, line); }

namespace {

// Formats into a fixed buffer first and goes over the arguments a second time only when the text
// did not fit, so its length is not limited to the buffer.
std::string vformat(const char* format, va_list args) {
    char buf[512];
    va_list copy;
    // The first vsnprintf uses up args, so the second pass needs a copy taken beforehand.
    va_copy(copy, args);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    std::string s;
    // A negative count is a formatting error and yields an empty string.
    if (n < 0) {
        va_end(copy);
        return s;
    }
    // n leaves out the terminating zero: 511 characters still fit the buffer, 512 need the second
    // pass.
    if (static_cast<std::size_t>(n) < sizeof buf) {
        s.assign(buf, static_cast<std::size_t>(n));
    } else {
        // One extra character makes room for the terminating zero that vsnprintf writes; it is cut
        // off again afterwards.
        s.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(s.data(), s.size(), format, copy);
        s.resize(static_cast<std::size_t>(n));
    }
    va_end(copy);
    return s;
}

}  // namespace

std::string dhsFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    return s;
}

void dhsPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string s = vformat(format, args);
    va_end(args);
    dhsPrint(s);
}

// Only prints. DHSCTL.IERR is not touched, so callers such as mdopFail store the code themselves.
void dhsErrorReturn(std::string_view routine, int code) {
    dhsPrint(" *** ERROR RETURN FROM " + std::string(routine) + " ***");
    dhsPrintf("ERROR FLAG =%6d", code);
}

void MSGP00(std::span<char> text) {
    const std::size_t length = text.size();
    if (length > 132) {
        dhsPrint("");
        dhsPrint("");
        dhsPrint("");
        dhsPrint(" ** WARNING ** From print routine. ");
        dhsPrintf(" Next line has %6zu characters - truncated to %4d", length, 132);
    }
    dhsPrint(trimRight(std::string_view(text.data(), std::min<std::size_t>(length, 131))));
    // The caller's buffer is blanked so that a shorter next line does not carry remains of this
    // one.
    std::fill(text.begin(), text.end(), ' ');
}

// The string keeps its length and comes back full of blanks, not empty.
void MSGP00(std::string& text) { MSGP00(std::span<char>(text.data(), text.size())); }

void TRBK00() { WALK(); }

// ---------------------------------------------------------------- start count and option word

void ISTC00() { ++DHSWRD.NSTART; }
int NSTC00() { return DHSWRD.NSTART; }
void SOPT00(int value) { DHSWRD.IOPTW = value; }
int IOPT00() { return DHSWRD.IOPTW; }

// ---------------------------------------------------------------- parameters by name

namespace {

// One row of the name table. Either word or flag is set and the other is null; a flag is passed in
// and out as 0 or 1.
struct Param {
    const char* name;
    int* word;
    bool* flag;
    const char* setText;  // line printed after a set (nullptr: none)
    bool settable;
};

// The position in this list is the k of switchWord(), so the two must be kept in the same order.
constexpr const char* kSwitchNames[13] = {"IPSW01", "IPSW02", "IPSW03", "IPSW04", "IPSW05", "IPSW06", "IPSW07",
                                          "IPSW08", "IPSW09", "IPSWCD", "IPSWMD", "IPSWAL", "IPSWSA"};

// k = 0..8 selects IPSW01..IPSW09, for example k = 4 gives IPSW[4] for IPSW05; 9 to 12 select the
// four named switches.
int* switchWord(int k) {
    if (k < 9) return &DHSCTL.IPSW[static_cast<std::size_t>(k)];
    switch (k) {
    case 9: return &DHSCTL.IPSWCD;
    case 10: return &DHSCTL.IPSWMD;
    case 11: return &DHSCTL.IPSWAL;
    default: return &DHSCTL.IPSWSA;
    }
}

// The parameters in the order they are tried (the four counts after NWR are got only).
const std::vector<Param>& parameters() {
    DhsControl& c = DHSCTL;
    DhsParameters& p = DHSPAR;
    DhsWords& w = DHSWRD;
    // The blocks are reset in place, so the addresses stay valid for the whole run.
    static const std::vector<Param> table{
        {"IERR", &c.IERR, nullptr, "     Error Flag:        IERR =", true},
        {"IW", &c.IW, nullptr, "     Print unit:        IW     =", true},
        {"MAXSUB", &c.MAXSUB, nullptr, "     Submatrix size:    MAXSUB =", true},
        {"NWORK", &c.NWORK, nullptr, "     Real work area:    NWORK  =", true},
        {"NIWORK", &c.NIWORK, nullptr, "     Integer work area: NIWORK =", true},
        {"LENGT", &c.LENGT, nullptr, "     Buffer area:       LENGT  =", true},
        {"NWR", &c.NWR, nullptr, "     Buffer size:       NWR    =", true},
        {"NMDF", &c.NMDF, nullptr, nullptr, false},
        {"NSF", &c.NSF, nullptr, nullptr, false},
        {"NCDF", &c.NCDF, nullptr, nullptr, false},
        {"NCDA", &c.NCDA, nullptr, nullptr, false},
        {"NWS", &p.NWS, nullptr, nullptr, true},
        {"NIPRL", &p.NIPRL, nullptr, nullptr, true},
        {"LENEXT", &p.LENEXT, nullptr, nullptr, true},
        {"NBYIN", &p.NBYIN, nullptr, nullptr, true},
        {"LMASY", nullptr, &p.LMASY, nullptr, true},
        {"LASY", nullptr, &p.LASY, nullptr, true},
        {"LZERO", nullptr, &p.LZERO, nullptr, true},
        {"IZERO", &p.IZERO, nullptr, nullptr, true},
        {"DIRTRA", &p.DIRTRA, nullptr, "     Direct transfer:   IDRTRA =", true},
        {"FSAVE", &w.FSAVE, nullptr, nullptr, true},
        {"NSPI", &w.NSPI, nullptr, nullptr, true},
        {"MEMA", &w.MEMA, nullptr, nullptr, true},
        {"MEMH", &w.MEMH, nullptr, nullptr, true},
        {"MEMR", &w.MEMR, nullptr, nullptr, true},
        {"MEMP", &w.MEMP, nullptr, nullptr, true},
        {"MEMV", &w.MEMV, nullptr, nullptr, true},
    };
    return table;
}

void setParam(const Param& q, int value) {
    if (q.flag) {
        // A flag takes 0 or 1 only. Another value changes nothing and prints nothing, and IDHS00
        // still treats the name as found.
        if (value != 0 && value != 1) return;
        *q.flag = value == 1;
        if (q.flag == &DHSPAR.LZERO) {
            if (value == 0)
                dhsPrintf("     Files Not cleared: LZERO  =%10s", "F");
            else
                dhsPrintf("     Zeroing of files:  IZERO  =%10d", DHSPAR.IZERO);
        }
        return;
    }
    *q.word = value;
    // Only the number is stored and printed here; mapping the block is left to mapExtended().
    if (q.word == &DHSPAR.LENEXT) {
        dhsPrintf("     Extended buffer:   LENEXT =%12d Numbers%8.2f GB", value, value / 134217728.0);
    } else if (q.setText) {
        dhsPrintf("%s%10d", q.setText, value);
    }
}

}  // namespace

// IVAL is read for IOP 1 and overwritten for IOP 2. A refused call leaves it as it was and reports
// by print only, without setting IERR, so callers should give IVAL a usable value before a get.
void IDHS00(std::string_view CPAR, int& IVAL, int IOP) {
    const std::string_view name = trimRight(CPAR);
    if (DHSCTL.IPSWAL >= 3) dhsPrintf("Entering IDHS00: CPAR=%.*s IPAR=%d IOP=%d", static_cast<int>(name.size()), name.data(), IVAL, IOP);
    if (IOP != 1 && IOP != 2) {
        dhsPrintf("Option value not recognized :%6d", IOP);
        dhsPrint(" *** ERROR return from IDHS00 ***");
        return;
    }
    bool found = false;
    // Names starting with IPSW are settled here and are not looked up in the parameter table.
    if (name.substr(0, 4) == "IPSW") {
        for (int k = 0; k < 13; ++k) {
            if (name == kSwitchNames[k]) {
                if (IOP == 1)
                    *switchWord(k) = IVAL;
                else
                    IVAL = *switchWord(k);
            }
        }
        found = true;  // an unknown switch name is passed over in silence
    } else {
        for (const Param& q : parameters()) {
            if (name != q.name) continue;
            // Leaving the loop with found still false sends an attempt to set a count such as NMDF
            // to the refusal below. An unknown name ends there too, with the same text when IOP is
            // 1.
            if (IOP == 1 && !q.settable) break;
            found = true;
            if (IOP == 1)
                setParam(q, IVAL);
            else
                IVAL = q.flag ? (*q.flag ? 1 : 0) : *q.word;
            break;
        }
    }
    if (!found) {
        if (IOP == 1)
            dhsPrint("Not allowed to change parameter: " + std::string(name));
        else
            dhsPrint("Parameter name not recognized :" + std::string(name));
        dhsPrint(" *** ERROR return from IDHS00 ***");
        return;
    }
    if (DHSCTL.IPSWAL >= 3) dhsPrintf("Leaving IDHS00: CPAR=%.*s IPAR=%d IOP=%d", static_cast<int>(name.size()), name.data(), IVAL, IOP);
}

}  // namespace osk
