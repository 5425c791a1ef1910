// Pointer tables on the database file: making, extending and completing them, their
// headers, and the allocator that keeps the records of one stream together.
#include <algorithm>
#include <array>
#include <string>

#include "datagroups/datagroups.h"
#include "datagroups/dgio.h"
#include "storage/alloc.h"
#include "storage/cdarray.h"
#include "storage/dhs.h"
#include "storage/mdfile.h"
#include "storage/textpack.h"

namespace osk {

using dgio::say;

namespace {

// Multiplies just the extents that nref uses, in 64 bits, so that callers can compare the result
// with a limit before narrowing it to int. For nref 2, extents 10, 20 and 0 give 200, because the
// unused third extent is never read.
long long extentProduct(int nref, long long a, long long b, long long c) {
    if (nref <= 1) return a;
    if (nref == 2) return a * b;
    return a * b * c;
}

// The words of an entry kept for the copy into a new table.
struct OldTable {
    int iatab, iptab, nwtab, nwall, nwtab2, nwtab3, nwall2, nwall3, idseq, idseq2, idseq3, modseq, iftab, iphed;
};

// The initializer is positional, so its order must match the fields of OldTable exactly. It has to
// run before the entry is reset, since both ways of setting up the new table clear these words.
OldTable keep(int IND) {
    return {dgWord(IND, IATAB),  dgWord(IND, IPTAB),  dgWord(IND, NWTAB),  dgWord(IND, NWALL),  dgWord(IND, NWTAB2),
            dgWord(IND, NWTAB3), dgWord(IND, NWALL2), dgWord(IND, NWALL3), dgWord(IND, IDSEQ),  dgWord(IND, IDSEQ2),
            dgWord(IND, IDSEQ3), dgWord(IND, MODSEQ), dgWord(IND, IFTAB),  dgWord(IND, IPHED)};
}

void ptabError(int code, std::string_view text, int& IERR) {
    IERR = code;
    dhsPrint(dhsFormat(" *** ERROR PTAB73, ERROR FLAG=%6d", code));
    say(text);
}

// Prints at least one value even when nref is 0, and stops at the end of the span if fewer extents
// were supplied than nref asks for.
std::string itabText(std::span<const int> itab, int nref) {
    std::string s;
    for (int k = 0; k < std::max(nref, 1) && static_cast<std::size_t>(k) < itab.size(); ++k)
        s += dhsFormat("%11d", itab[static_cast<std::size_t>(k)]);
    return s;
}

// Writes the new header pointer (0 for a table in a work array) into the group's slot
// of the "PTAB" table.
void updateSlot(const FixedText<8>& name, int IND) {
    // The "PTAB" table has no slot in itself, and an entry with no slot number has nothing to
    // update.
    if (name.trimmed() == "PTAB" || dgWord(IND, IPSLOT) <= 0) return;
    const int value = dgWord(IND, IATAB) >= 1 ? 0 : dgWord(IND, IPHED);
    dgio::writeWord(0, dgWord(IND, IFTAB), dgWord(IND, IPSLOT), value);
}

// A growing table in a work array of the registry; another group's growing table is
// completed when no work array is free.
int growTable(const FixedText<8>& name, int IND, int code) {
    // The prefix with its trailing blank is 14 characters long, so the group name occupies columns
    // 15 to 22. The lookup below relies on this when it takes those columns from the found array's
    // name and passes them to PTCL73.
    const std::string wanted = "POINTER TABLE " + std::string(name.view());
    int slot = 0, e = 0;
    // Each failed request completes one growing table, which gives back its work array, and then
    // tries again. The bound keeps the loop finite, and the value of e after the loop tells
    // whether a slot was obtained.
    for (int tries = 0; tries <= dg::kRegistrySlots; ++tries) {
        SCRNEW("PTAB73", wanted, slot, e);
        if (e == 0) break;
        FixedText<50> found("POINTER TABLE");
        int islot = 0, fe = 0;
        SCRFND("PTAB73", found, islot, fe);
        if (fe != 0) break;
        int ce = 0;
        PTCL73(found.slice(15, 22), ce);
        // Only a negative code stops the attempts; after any other result the request is repeated.
        if (ce < 0) break;
    }
    if (e != 0) {
        dhsPrint(dhsFormat(" *** ERROR PTAB73, FLAG=%6d", dg::kNoScratch));
        say("Scratch array not available.");
        return dg::kNoScratch;
    }
    // IPSLOT and ISEL survive the reset; IPSLOT is still needed by updateSlot once the table has
    // been set up.
    for (int w = 1; w <= dg::kDirWords; ++w)
        if (w != IPSLOT && w != ISEL) dgWord(IND, w) = 0;
    dgWord(IND, IATAB) = slot;
    dgWord(IND, IPTAB) = std::max(IACD03(slot, 0), 1);
    // A negative NWALL marks the table as still growing. PTCL73 acts only on such entries, and
    // PTAB73 tests it before it resizes an existing table.
    dgWord(IND, NWALL) = -1;
    dgWord(IND, IFTAB) = dgio::outFile();
    dgWord(IND, NRTAB) = code;
    dgWord(IND, MODSEQ) = DGSTATE.MODDEF;
    // The last digit of code is the number of references. With one reference, or none, the array
    // is the table itself and its leading word, which stands before reference 1, starts at zero.
    // With more references the array holds a list of record pointers instead.
    if (code % 10 <= 1 && !dgio::writeWord(slot, 0, dgWord(IND, IPTAB), 0)) {
        dgio::takeStorageStatus();
        return dg::kTableWrite;
    }
    return 0;
}

}  // namespace

// Returns the number of header words that follow the name: 5 when the counts are packed into one
// word, otherwise 7 for two references and 9 for three. For two references the limit comes from
// 21473 * 100000 + 99999 = 2147399999, which still fits an int, while 21474 with the same second
// count would not. For three, 2147, 483 and 647 just fit, and 2147, 484 and 0 do not.
int headerForm(int NREF, int NWALL, int NWALL2, int NWALL3) {
    if (NREF <= 1) return 5;
    if (NREF == 2) return NWALL <= 21473 && NWALL2 <= 99999 ? 5 : 7;
    // The packed count word must stay within the integer range.
    const bool fits = static_cast<long long>(NWALL) * 1000000 + static_cast<long long>(NWALL2) * 1000 + NWALL3 <=
                      2147483647LL;
    return NWALL <= 2147 && NWALL2 <= 999 && NWALL3 <= 999 && fits ? 5 : 9;
}

// Works in two ways, chosen by IPHED. With a header pointer it checks the name on file and
// rewrites only the used counts. Without one it allocates header and table as one area, sets IPHED
// and IPTAB, and writes the whole header. A caller wanting a new table must therefore clear IPHED
// and IPTAB and set the NWALL words first.
void PHED73(std::string_view IDGR, int IND, int NREF, int& IERR) {
    IERR = 0;
    const FixedText<8> name = groupName(IDGR);
    auto fail = [&](int code, std::string_view text) {
        IERR = code;
        if (!text.empty()) say(text);
        dhsPrint(dhsFormat(" *** ERROR RETURN FROM PHED73, ERROR FLAG =%6d", code));
    };
    if (!dgio::outDatabase()) return fail(dg::kWrongFileType, "Impossible file type.");
    const int file = dgWord(IND, IFTAB);
    std::array<int, 24> head{};
    int nw = 0, nchar = 0, lh = 5;
    const bool hasHeader = dgWord(IND, IPHED) > 0;
    if (hasHeader && file >= 1) {
        int p = dgWord(IND, IPHED);
        // Six words are enough for the longest accepted name, five words, plus the header length
        // that follows it.
        MARI02(file, p, 6, std::span<int>(head.data(), 6));
        if (DHSCTL.IERR < 0) {
            dgio::takeStorageStatus();
            return fail(dg::kTableRead, "Error reading from to pointer table.");
        }
        SWTX73(file, std::span<int>(head.data(), 6));
        FixedText<8> onFile;
        TXPK73(onFile, nchar, std::span<int>(head.data(), 6), nw, 2);
        // The name on file must match before any count is written, so a wrong pointer cannot lead
        // to overwriting other data. The bounds on nw also keep the index into head valid.
        if (onFile.isBlank() || onFile.view() != name.view() || nw < 2 || nw > 5) {
            dgio::corruptLines(name.view(), IND);
            return fail(dg::kCorruptTable, "");
        }
        lh = head[static_cast<std::size_t>(nw)];
    } else {
        if (name.isBlank()) {
            dgio::corruptLines(name.view(), IND);
            return fail(dg::kCorruptTable, "");
        }
        TXPK73(name.view(), nchar, head, nw);
    }
    if (file < 1) return;
    // Offsets count from the header start: the name takes words 0 to nw - 1, then come the length,
    // the code, the table pointer at nw + 2 and the counts from nw + 3. A failure is reported
    // here, so callers only have to stop when false comes back.
    auto writeAt = [&](int offset, std::span<const int> words) {
        int p = dgWord(IND, IPHED) + offset;
        MAWI02(file, p, static_cast<int>(words.size()), words);
        if (DHSCTL.IERR < 0) {
            const int st = dgio::takeStorageStatus();
            if (st == -219)
                fail(dg::kProtected, "Writing is not allowed on this file.");
            else
                fail(dg::kTableWrite, "Error writing to pointer table.");
            return false;
        }
        return true;
    };
    const int nwtab = dgWord(IND, NWTAB), nwtab2 = dgWord(IND, NWTAB2), nwtab3 = dgWord(IND, NWTAB3);
    if (hasHeader) {
        // While the table lives in a work array its counts are still changing, so the header on
        // file is left alone.
        if (dgWord(IND, IATAB) > 0) return;
        if (NREF <= 1) {
            if (lh != 5) return fail(dg::kHeaderError, "Error in pointer table header on file.");
            writeAt(nw + 3, std::span<const int>(&nwtab, 1));
        } else if (lh == 5) {
            // The used counts share one word. For two references 12 and 34 become 1200034; for
            // three, 12, 34 and 56 become 12034056. The form was fixed from the allocated extents
            // when the header was made, and lh read from the file decides which layout applies.
            const int packed = NREF == 2 ? nwtab * 100000 + nwtab2 : nwtab * 1000000 + nwtab2 * 1000 + nwtab3;
            writeAt(nw + 3, std::span<const int>(&packed, 1));
        } else {
            // In the expanded form used and allocated counts alternate, so the used ones lie two
            // words apart, at nw + 3, nw + 5 and nw + 7.
            if (!writeAt(nw + 3, std::span<const int>(&nwtab, 1))) return;
            if (!writeAt(nw + 5, std::span<const int>(&nwtab2, 1))) return;
            if (NREF == 3 && lh == 9) writeAt(nw + 7, std::span<const int>(&nwtab3, 1));
        }
        return;
    }
    const int nwall = dgWord(IND, NWALL), nwall2 = dgWord(IND, NWALL2), nwall3 = dgWord(IND, NWALL3);
    lh = headerForm(NREF, nwall, nwall2, nwall3);
    // The additional word is the one in front of reference 1. A two-word name, a packed header and
    // extents 10 by 20 need 2 + 5 + 1 + 200 = 208 words. The sum is kept in 64 bits so that an
    // area beyond the int range fails below instead of wrapping.
    const long long area = nw + lh + 1 + extentProduct(NREF, nwall, nwall2, nwall3);
    int f = file;
    const int ptr = area >= 1 && area <= 2147483647LL ? IAMS03(f, static_cast<int>(area)) : 0;
    if (ptr <= 0 || DHSCTL.IERR < 0) {
        const int st = dgio::takeStorageStatus();
        if (st == -319) return fail(dg::kProtected, "Writing is not allowed on this file.");
        dhsPrint(dhsFormat(" *** ERROR PHED73, FLAG=%6d", dg::kTableAlloc));
        dhsPrint(dhsFormat(" DHS ERROR FLAG=%6d", st));
        say("Error in allocation of pointer table.");
        say(dhsFormat("IND:%8d IATAB:%8d NWALL:%11d NWTAB:%11d", IND, dgWord(IND, IATAB), nwall, nwtab));
        return fail(dg::kTableAlloc, "");
    }
    dgWord(IND, IPHED) = ptr;
    // The table starts right after the header. With two or more references a nonzero IPTAB is
    // kept, so the pointer must be zero on entry for a fresh table to get its own address.
    if (NREF <= 1 || dgWord(IND, IPTAB) == 0) dgWord(IND, IPTAB) = ptr + nw + lh;
    const int nrtab = dgWord(IND, NRTAB);
    std::array<int, 32> words{};
    std::copy_n(head.begin(), nw, words.begin());
    int n = nw;
    words[static_cast<std::size_t>(n++)] = lh;
    // A leading digit of 1 is dropped on file, so 142 is stored as 42 while 242 is stored
    // unchanged.
    words[static_cast<std::size_t>(n++)] = nrtab >= 100 && nrtab <= 199 ? nrtab - 100 : nrtab;
    words[static_cast<std::size_t>(n++)] = dgWord(IND, IPTAB);
    auto put = [&](int v) { words[static_cast<std::size_t>(n++)] = v; };
    if (NREF <= 1) {
        put(nwtab);
        put(nwall);
    } else if (lh == 5) {
        put(NREF == 2 ? nwtab * 100000 + nwtab2 : nwtab * 1000000 + nwtab2 * 1000 + nwtab3);
        put(NREF == 2 ? nwall * 100000 + nwall2 : nwall * 1000000 + nwall2 * 1000 + nwall3);
    } else {
        put(nwtab);
        put(nwall);
        put(nwtab2);
        put(nwall2);
        if (NREF == 3) {
            put(nwtab3);
            put(nwall3);
        }
    }
    if (!writeAt(0, std::span<const int>(words.data(), static_cast<std::size_t>(n)))) return;
    if (lh == 5 && DGSTATE.IPRLEV > 0)
        say("Pointer table for " + std::string(name.trimmed()) + " in compatible form on file.");
    if (lh != 5 && (DGSTATE.IPRLEV > 0 || (NREF == 3 && DGSTATE.IPRLEV >= -1)))
        say("Pointer table for " + std::string(name.trimmed()) + " in expanded format on file.");
}

namespace {

// The pointer-table information record on a sequential output file.
void ptabSequential(const FixedText<8>& name, std::span<const int> ITAB, int NTAB, int& IERR) {
    // The hundreds digit of NTAB is taken as 1 when it is absent.
    const int P = std::max(NTAB / 100, 1);
    const int NREF = NTAB % 10;
    DgFileSlot& out = dgSlot(DGSTATE.IFOUT);
    if (out.type.trimmed() == "FORMATTED" && P == 1 && predefinedCode(name.view()) >= 0 && !name.isBlank()) return;
    // The record holds its negated length, NTAB and the references, and for P equal to 2 also the
    // value 24.16, with a minimum of four values. With two references and P equal to 2 that is
    // five: -5, NTAB, both extents and 24.16.
    const int N = P == 2 ? std::max(NREF + 3, 4) : std::max(NREF + 2, 4);
    std::array<float, 8> rec{};
    rec[0] = static_cast<float>(-N);
    rec[1] = static_cast<float>(P == 2 ? NTAB : NTAB % 100);
    for (int k = 1; k <= NREF && k <= 3; ++k)
        rec[static_cast<std::size_t>(k + 1)] =
            static_cast<float>(static_cast<std::size_t>(k - 1) < ITAB.size() ? ITAB[static_cast<std::size_t>(k - 1)] : 0);
    if (P == 2) rec[static_cast<std::size_t>(NREF + 2)] = 24.16f;
    int nwput = N;
    int e = 0;
    // Written as a class-0 record: the first value stands in the count word's place.
    e = dgio::putSequential(name, 0, N, std::span<float>(rec.data(), static_cast<std::size_t>(N)), nwput);
    if (e < 0) {
        IERR = e;
        return;
    }
    // The format record follows the table record, and the file's width is changed only after it
    // has been written successfully.
    if (P == 2 && (out.width < 17 || out.width == 24)) {
        std::array<float, 2> f24{2.0f, 24.16f};
        nwput = 2;
        PRES73("FORMAT24", 2, f24, nwput, e);
        if (e < 0) {
            IERR = e;
            return;
        }
        out.width = 24;
    }
    if (DGSTATE.IPRLEV >= 2)
        say("Pointer table information stored. IDGR: " + std::string(name.view()) + dhsFormat("%6d", NTAB) +
            itabText(ITAB, NREF));
}

}  // namespace

// Creates a table or enlarges an existing one. The old table's words are saved, the entry is set
// up again either in a work array or on the file, the old pointers are copied over, and only then
// is the old file area released. An extent below 1 in ITAB asks for a growing table. On sequential
// files only an information record is written.
void PTAB73(std::string_view IDGR, std::span<const int> ITAB, int NTAB, int& IERR) {
    IERR = 0;
    DataGroupState& s = DGSTATE;
    const FixedText<8> name = groupName(IDGR);
    const std::string_view type = dgio::outType();
    if (dgio::outFile() == 0) return;
    if (type == "FORMATTED" || type == "UNFORMATTED") return ptabSequential(name, ITAB, NTAB, IERR);
    if (type != "KELDOR") return;
    // Counts from 1 like the references do; an extent that was not supplied reads as 0, which
    // means growing.
    auto itab = [&](int k) { return static_cast<std::size_t>(k - 1) < ITAB.size() ? ITAB[static_cast<std::size_t>(k - 1)] : 0; };
    int IND = 0, NREF = 0, IREC = 0, st = 0, P = 1;
    CDGN73(name.view(), IND, NREF, IREC, st);
    OldTable old{};
    if (IND == 0) {
        if (st == dg::kPredefined) {
            // For a predefined group the references and record type come from CDGN73, and NTAB
            // contributes only its hundreds digit.
            P = std::max(NTAB / 100, 1);
        } else if (st == dg::kUnknownGroup) {
            // For an unknown group NTAB supplies everything: 231 gives P 2, IREC 3 and NREF 1.
            P = std::max(NTAB / 100, 1);
            IREC = (NTAB % 100) / 10;
            NREF = NTAB % 10;
        } else {
            return ptabError(dg::kCreateFailed, "Failure to create pointer table. IDGR: " + std::string(name.view()), IERR);
        }
        if (s.NPTAB >= dg::kDirEntries) {
            ptabError(dg::kTooManyTables, "Too many pointer tables. IDGR: " + std::string(name.view()), IERR);
            say(dhsFormat(" NGROUP:%6d", dg::kDirEntries + 1));
            return;
        }
        // Entries lie one after another in a flat word array that counts from 1. The first table
        // gets index 1 and the second kDirWords + 1, so the index must be computed before NPTAB is
        // raised.
        IND = dg::kDirWords * s.NPTAB + 1;
        ++s.NPTAB;
        s.dirName[static_cast<std::size_t>(s.NPTAB)] = name;
        for (int w = 1; w <= dg::kDirWords; ++w) dgWord(IND, w) = 0;
        if (s.IPRLEV > 2)
            say("Pointer table to be created. IDGR: " + std::string(name.view()) +
                dhsFormat("%8d%6d%3d%3d", IND, NTAB, NREF, IREC) + itabText(ITAB, NREF));
    } else {
        P = IREC == 4 ? 1 : std::max(dgWord(IND, NRTAB) / 100, 1);
        // A growing table is completed first, so that the words saved below describe a table on
        // file with definite extents.
        if (dgWord(IND, NWALL) < 0) {
            int e = 0;
            PTCL73(name.view(), e);
            if (e < 0) {
                IERR = e;
                return;
            }
        }
        old = keep(IND);
        if (s.IPRLEV > 0) say("Pointer table already exists. IDGR: " + std::string(name.view()));
        // The request is compared with the used count and not with the allocated one. With 100
        // allocated and 40 used, 60 is accepted, 30 is refused as a reduction and 100 counts as
        // the same size. Zero asks for a growing table and is never a reduction.
        bool reduce = itab(1) > 0 && itab(1) < old.nwtab;
        bool same = itab(1) == old.nwall;
        if (NREF >= 2) {
            reduce = reduce || (itab(2) > 0 && itab(2) < old.nwtab2);
            same = same && itab(2) == old.nwall2;
        }
        if (NREF >= 3) {
            reduce = reduce || (itab(3) > 0 && itab(3) < old.nwtab3);
            same = same && itab(3) == old.nwall3;
        }
        if (reduce) {
            if (s.IPRLEV >= 0) {
                say("WARNING PTAB73, IDGR: " + std::string(name.view()));
                say("Attempt to reduce pointer table size is ignored.");
            }
            IERR = dg::kReduceIgnored;
            return;
        }
        if (same) {
            if (s.IPRLEV > 0) say("Pointer table already has requested size. IDGR: " + std::string(name.view()));
            IERR = dg::kSameSize;
            return;
        }
    }
    const int code = 100 * P + 10 * IREC + NREF;
    if (NREF < 0 || NREF > 3)
        return ptabError(dg::kCreateFailed, "Failure to create pointer table. IDGR: " + std::string(name.view()), IERR);
    const long long product = extentProduct(NREF, itab(1), itab(2), itab(3));
    if (NREF >= 2 && product > dg::kMaxProduct) {
        ptabError(dg::kMaxReference, "Maximum reference value exceeded. IDGR: " + std::string(name.view()), IERR);
        say(dhsFormat(" NTAB:%6d", NTAB) + " ITAB:" + itabText(ITAB, NREF));
        return;
    }
    {
        const std::size_t n = static_cast<std::size_t>(std::max(NREF, 1));
        std::array<int, 3> wanted{};
        std::array<long long, 3> values{};
        // Negative extents are treated as zero for the growth check. With fewer than two
        // references the second list is passed empty.
        for (std::size_t k = 0; k < n; ++k) values[k] = wanted[k] = std::max(itab(static_cast<int>(k) + 1), 0);
        const int e = dgio::checkGrowth(name, std::span<const long long>(values.data(), n),
                                        std::span<const int>(wanted.data(), NREF >= 2 ? n : 0));
        if (e != 0) {
            IERR = e;
            dhsPrint(dhsFormat(" *** ERROR PTAB73, ERROR FLAG=%6d", e));
            return;
        }
    }
    // One open extent is enough to make the whole table growing, because positions cannot be
    // computed until every extent is known.
    bool growing = itab(1) < 1;
    if (NREF >= 2) growing = growing || itab(2) < 1;
    if (NREF >= 3) growing = growing || itab(3) < 1;
    const int file = dgio::outFile();
    if (growing) {
        const int e = growTable(name, IND, code);
        if (e != 0) {
            IERR = e;
            return;
        }
    } else {
        dgWord(IND, IFTAB) = file;
        dgWord(IND, NRTAB) = code;
        dgWord(IND, NWALL) = itab(1);
        dgWord(IND, NWALL2) = NREF >= 2 ? itab(2) : 0;
        dgWord(IND, NWALL3) = NREF >= 3 ? itab(3) : 0;
        dgWord(IND, MODSEQ) = s.MODDEF;
        // Clearing IPHED and IPTAB makes PHED73 allocate a new area rather than update the old
        // header. The old pointers are already held in old.
        for (int w : {NWTAB, IATAB, IDSEQ, IPSEQ, IPHED, IPTAB, NWTAB2, NWTAB3, IDSEQ2, IDSEQ3}) dgWord(IND, w) = 0;
        if (NREF == 2) dgWord(IND, IDSEQ) = 1;
        int e = 0;
        PHED73(name.view(), IND, NREF, e);
        if (e != 0) {
            IERR = e;
            return;
        }
        // Zero means that no record exists for a reference, so the whole table, including its
        // leading word, must be cleared before use.
        if (!dgio::zeroWords(0, file, dgWord(IND, IPTAB), product + 1)) {
            dgio::takeStorageStatus();
            return ptabError(dg::kTableWrite, "Error writing to pointer table.", IERR);
        }
        if (NREF == 2 && IREC == 0 && P == 1) {
            int ipos = 0;
            // A length of 0 only reserves chunks for the streams, and ipos is not used.
            CHNK73(name.view(), itab(1), NREF, file, ipos, 0, e);
            if (e < 0) {
                IERR = e;
                return;
            }
        }
    }
    if (s.IPRLEV > 1)
        say("Pointer table created. IDGR: " + std::string(name.view()) + dhsFormat("%8d%3d", IND, NREF) +
            itabText(ITAB, NREF));

    // For a new group old is all zeros, so this step runs only when there was a table before.
    if (old.iptab > 0) {
        const int nia = dgWord(IND, IATAB), nip = dgWord(IND, IPTAB);
        bool ok = true;
        if (growing) {
            // With several references the complete old block is copied, by allocated extents,
            // because it serves as a list and its layout no longer matters. With one reference the
            // used part is enough.
            const long long n = NREF <= 1 ? old.nwtab + 1LL : extentProduct(NREF, old.nwall, old.nwall2, old.nwall3) + 1;
            ok = dgio::copyWords(old.iatab, old.iftab, old.iptab, nia, file, nip, n);
        } else if (NREF <= 1) {
            ok = dgio::copyWords(old.iatab, old.iftab, old.iptab, nia, file, nip, old.nwtab + 1LL);
        } else if (NREF == 2) {
            // Rows must be copied one at a time because their spacing changes. With 10 columns
            // before and 20 now, row 3 moves from offset 21 to offset 41.
            for (int r1 = 1; r1 <= old.nwtab && ok; ++r1)
                ok = dgio::copyWords(old.iatab, old.iftab, old.iptab + 1 + (r1 - 1) * old.nwall2, nia, file,
                                     nip + 1 + (r1 - 1) * itab(2), old.nwtab2);
        } else {
            // The last reference runs fastest, so each pair of the first two is one run of words.
            // For pair 2, 3 the offset goes from 1 + (5 + 2) * 6 = 43 in a table with inner
            // extents 5 and 6 to 1 + (10 + 2) * 8 = 97 with 10 and 8.
            for (int r1 = 1; r1 <= old.nwtab && ok; ++r1)
                for (int r2 = 1; r2 <= old.nwtab2 && ok; ++r2)
                    ok = dgio::copyWords(old.iatab, old.iftab,
                                         old.iptab + 1 + ((r1 - 1) * old.nwall2 + (r2 - 1)) * old.nwall3, nia, file,
                                         nip + 1 + ((r1 - 1) * itab(2) + (r2 - 1)) * itab(3), old.nwtab3);
        }
        if (!ok) {
            dgio::takeStorageStatus();
            return ptabError(dg::kTableWrite, "Error writing to pointer table.", IERR);
        }
        dgWord(IND, NWTAB) = old.nwtab;
        dgWord(IND, NWTAB2) = old.nwtab2;
        dgWord(IND, NWTAB3) = old.nwtab3;
        dgWord(IND, IDSEQ) = old.idseq;
        dgWord(IND, IDSEQ2) = old.idseq2;
        dgWord(IND, IDSEQ3) = old.idseq3;
        dgWord(IND, MODSEQ) = old.modseq;
        // IDSEQ is the number of list entries, so 10 by 20 gives 200, empty positions included.
        // PTCL73 passes over the empty ones.
        if (growing && NREF >= 2)  // the copied table becomes the sequence list of the new one
            dgWord(IND, IDSEQ) = static_cast<int>(extentProduct(NREF, old.nwall, old.nwall2, old.nwall3));
        if (!growing) {
            int e = 0;
            // The first call wrote the header while the used counts were still zero; this one
            // finds that header and puts in the restored counts.
            PHED73(name.view(), IND, NREF, e);
            IERR = e;
        }
        if (old.iatab == 0 && old.iphed > 0) {
            // Header, leading word and allocated table are released together, matching the area
            // PHED73 took. With the header at 1000, the table at 1007 and extents 10 by 20, this
            // is 1007 + 200 - 1000 + 1 = 208 words.
            const long long words = old.iptab + extentProduct(NREF, old.nwall, old.nwall2, old.nwall3) - old.iphed + 1;
            REMS03(old.iftab, old.iphed, static_cast<int>(words));
            if (DHSCTL.IERR < 0) {
                dgio::takeStorageStatus();
                return ptabError(dg::kReleaseFailed, "Error releasing pointer table.", IERR);
            }
        }
    }
    updateSlot(name, IND);
}

// Moves a growing table from its work array to the file, with the used counts as its final
// extents. A table with one reference is copied as it stands. For more references the array is
// only a list of record pointers, so each record is read to find its references and its place.
// With nothing to complete it returns with IERR 0.
void PTCL73(std::string_view IDGR, int& IERR) {
    IERR = 0;
    if (!dgio::outDatabase()) return;
    const FixedText<8> name = groupName(IDGR);
    int IND = 0, NREF = 0, IREC = 0, st = 0;
    CDGN73(name.view(), IND, NREF, IREC, st);
    if (IND == 0 || dgWord(IND, NWALL) >= 0) return;
    auto fail = [&](int code, std::string_view text) {
        IERR = code;
        dhsPrint(dhsFormat(" *** ERROR FROM PTCL73, ERROR FLAG=%6d", code));
        say(text);
    };
    const int file = dgio::outFile();
    // Array number and list position are saved here because IPTAB is cleared next and then reused
    // for the table on file.
    const int iatab = dgWord(IND, IATAB);
    const int list = dgWord(IND, IPTAB);
    dgWord(IND, IFTAB) = file;
    dgWord(IND, IPHED) = 0;
    dgWord(IND, IPTAB) = 0;
    int e = 0;
    if (NREF <= 1) {
        dgWord(IND, NWALL) = dgWord(IND, NWTAB);
        PHED73(name.view(), IND, NREF, e);
        if (e != 0) {
            IERR = e;
            return;
        }
        if (!dgio::copyWords(iatab, 0, list, 0, file, dgWord(IND, IPTAB), dgWord(IND, NWTAB) + 1LL)) {
            dgio::takeStorageStatus();
            return fail(dg::kTableWrite, "Error writing to pointer table.");
        }
    } else {
        // For two references n3 is 1, which lets the range test further down treat both cases
        // alike.
        const int n1 = dgWord(IND, NWTAB), n2 = dgWord(IND, NWTAB2), n3 = NREF == 3 ? dgWord(IND, NWTAB3) : 1;
        dgWord(IND, NWALL) = n1;
        dgWord(IND, NWALL2) = n2;
        dgWord(IND, NWALL3) = NREF == 3 ? n3 : 0;
        PHED73(name.view(), IND, NREF, e);
        if (e != 0) {
            IERR = e;
            return;
        }
        const int iptab = dgWord(IND, IPTAB);
        if (!dgio::zeroWords(0, file, iptab, extentProduct(NREF, n1, n2, n3) + 1)) {
            dgio::takeStorageStatus();
            return fail(dg::kTableWrite, "Error writing to pointer table.");
        }
        const int link = std::max(DHSWRD.NSPI, 1);
        const int entries = dgWord(IND, IDSEQ);
        const int fieldsNeeded = std::max(NREF, IREC);
        std::array<int, 300> ptrs{};
        // The list is handled in blocks of at most 300 pointers: 650 entries give blocks of 300,
        // 300 and 50. The first entry is the word after the leading one.
        for (int first = 1; first <= entries; first += 300) {
            const int m = std::min(300, entries - first + 1);
            const int p = list + first;
            for (int k = 0; k < m; ++k)
                if (!dgio::readWord(iatab, 0, p + k, ptrs[static_cast<std::size_t>(k)])) {
                    dgio::takeStorageStatus();
                    return fail(dg::kTableRead, "Error reading from pointer table.");
                }
            for (int k = 0; k < m; ++k) {
                const int ptr = ptrs[static_cast<std::size_t>(k)];
                if (ptr <= 0) continue;
                std::array<float, 8> rec{};
                int rp = ptr;
                MARS02(file, rp, fieldsNeeded + 1, std::span<float>(rec.data(), static_cast<std::size_t>(fieldsNeeded + 1)));
                if (DHSCTL.IERR < 0) {
                    dgio::takeStorageStatus();
                    return fail(dg::kTableRead, "Error reading from pointer table.");
                }
                std::array<int, 3> r{1, 1, 1};
                for (int j = 1; j <= NREF; ++j)
                    r[static_cast<std::size_t>(j - 1)] = roundField(rec[static_cast<std::size_t>(referenceField(NREF, IREC, j))]);
                // A record whose references fall outside the table is passed over without an
                // error.
                if (r[0] < 1 || r[0] > n1 || r[1] < 1 || r[1] > n2 || r[2] < 1 || r[2] > n3) continue;
                // Gives the same layout as the copy in PTAB73. For references 3, 5 with 20 columns
                // the position is iptab + 45; for 2, 3, 4 with inner extents 5 and 6 it is iptab +
                // 46.
                const int pos = iptab + ((r[0] - 1) * n2 + (r[1] - 1)) * (NREF == 3 ? n3 : 1) + (NREF == 3 ? r[2] : 1);
                int existing = 0;
                if (!dgio::readWord(0, file, pos, existing)) {
                    dgio::takeStorageStatus();
                    return fail(dg::kTableRead, "Error reading from pointer table.");
                }
                if (existing == 0) {
                    if (!dgio::writeWord(0, file, pos, ptr)) {
                        dgio::takeStorageStatus();
                        return fail(dg::kTableWrite, "Error writing to pointer table.");
                    }
                    // IPSEQ keeps the position of the word through which the latest record was
                    // attached.
                    dgWord(IND, IPSEQ) = pos;
                } else if (IREC == 5) {
                    int cur = existing, next = 0;
                    bool ok = true;
                    // Records with equal references form a chain, with the pointer to the next one
                    // stored link words before each record. The guard ends the walk if the chain
                    // does not close with a zero within the length of the list.
                    for (int guard = 0; guard <= entries && ok; ++guard) {
                        ok = dgio::readWord(0, file, cur - link, next);
                        if (!ok || next == 0) break;
                        cur = next;
                    }
                    // The new record is attached at the end and its own link is set to zero, so
                    // the chain keeps the order of the list. If the walk stopped without reaching
                    // a zero, nothing is written.
                    ok = ok && next == 0 && dgio::writeWord(0, file, cur - link, ptr) &&
                         dgio::writeWord(0, file, ptr - link, 0);
                    if (!ok) {
                        dgio::takeStorageStatus();
                        fail(dg::kHeaderError, "Error in chaining of records. IDGR: " + std::string(name.view()));
                        say(dhsFormat("NREF:%2d IREF:%10d%10d%10d IND:%6d IATAB:%4d IFTAB:%4d POS:%11d PTR:%11d", NREF,
                                      r[0], r[1], r[2], IND, iatab, file, pos, ptr));
                        return;
                    }
                    dgWord(IND, IPSEQ) = cur - link;
                } else {
                    // For other record types the first pointer stays in place. The code is kept as
                    // a notice and the remaining entries are still processed.
                    IERR = dg::kEstablished;
                    if (DGSTATE.IPRLEV > 0) {
                        say("Record is already established. IDGR: " + std::string(name.view()));
                        say(dhsFormat("NREF:%2d IREF:%10d%10d%10d IND:%6d IATAB:%4d IFTAB:%4d POS:%11d PTR:%11d", NREF,
                                      r[0], r[1], r[2], IND, iatab, file, pos, existing));
                    }
                }
            }
        }
    }
    dgWord(IND, IDSEQ) = 0;
    bool pooled = false;
    DataGroupState& s = DGSTATE;
    for (int k = 0; k < s.poolSize; ++k)
        if (s.pool[static_cast<std::size_t>(k)] == -iatab && s.poolOwner[static_cast<std::size_t>(k)] == IND) {
            s.pool[static_cast<std::size_t>(k)] = iatab;
            s.poolOwner[static_cast<std::size_t>(k)] = 0;
            pooled = true;
        }
    if (!pooled) {
        int re = 0;
        SCRREL(iatab, re);
        if (re < 0) return fail(dg::kNoScratch, "Scratch array not available.");
    }
    // IATAB must be zero before updateSlot runs, otherwise the slot would receive 0 instead of the
    // header pointer.
    dgWord(IND, IATAB) = 0;
    updateSlot(name, IND);
    if (s.IPRLEV >= 2) say("Pointer table completed. IDGR: " + std::string(name.view()) + dhsFormat("%11d", dgWord(IND, NWTAB)));
}

// Hands out file space from one chunk per stream, so that records of a stream lie close together.
// The shared cache serves one file at a time. IFILE 0 gives back unused space and empties the
// cache, a negative IFILE does nothing, and NW of 0 or less only prepares chunks without setting
// IPOS.
void CHNK73(std::string_view IDGR, int ISTRM, int /*NREF*/, int IFILE, int& IPOS, int NW, int& IERR) {
    IERR = 0;
    ChunkCache& c = DGCHNK;
    if (IFILE < 0) return;
    auto failed = [&]() {
        const int st = dgio::takeStorageStatus();
        if (st == -319) {
            IERR = dg::kProtected;
            say("Writing is not allowed on this file.");
            return;
        }
        IERR = dg::kRecordAlloc;
        dhsPrint(dhsFormat(" *** ERROR CHNK73, FLAG=%6d", IERR));
        dhsPrint(dhsFormat(" DHS ERROR FLAG=%6d", st));
        say("Error in allocation of result file record.");
        say(std::string(groupName(IDGR).view()) + dhsFormat("%10d%10d", ISTRM, NW));
    };
    auto allocate = [&](int file, int n) {
        int f = file;
        const int p = IAMS03(f, n);
        return DHSCTL.IERR < 0 ? 0 : p;
    };
    if (IFILE == 0) {
        // Only the unused tail of each chunk is released; the words already handed out belong to
        // records. At most 50 slots exist, even when nchunk is larger.
        if (c.file != 0)
            for (int k = 1; k <= std::min(c.nchunk, 50); ++k)
                if (c.remaining[static_cast<std::size_t>(k)] > 0)
                    REMS03(c.file, c.next[static_cast<std::size_t>(k)], c.remaining[static_cast<std::size_t>(k)]);
        c = ChunkCache{};
        if (DHSCTL.IERR < 0) failed();
        return;
    }
    // The first call after a reset binds the cache to its file. The chunk length follows the NWR
    // value, or 4096 if none is given.
    if (c.file == 0) {
        int nwr = 0;
        IDHS00("NWR", nwr, 2);
        if (nwr <= 0) nwr = 4096;
        c = ChunkCache{};
        c.file = IFILE;
        c.chunk = nwr * std::max(DHSWRD.NSPI, 1);
    }
    // A file other than the cached one gets plain allocations, leaving the cached chunks
    // untouched.
    if (IFILE != c.file) {
        if (NW > 0) {
            IPOS = allocate(IFILE, NW);
            if (IPOS <= 0) failed();
        }
        return;
    }
    auto newChunk = [&](int slot) {
        const int p = allocate(c.file, c.chunk);
        if (p <= 0) return false;
        const int m = p % c.chunk;
        int keepWords = c.chunk;
        // The chunk is cut so that it ends on a multiple of its length. With length 4096 and start
        // 5000, m is 904, so 3193 words up to 8192 are kept and the 903 words from 8193 are
        // released. A remainder of 0 or 1 keeps the chunk whole.
        if (m > 1) {
            keepWords = c.chunk - (m - 1);
            REMS03(c.file, p + keepWords, m - 1);
            if (DHSCTL.IERR < 0) return false;
        }
        c.next[static_cast<std::size_t>(slot)] = p;
        c.remaining[static_cast<std::size_t>(slot)] = keepWords;
        return true;
    };
    const int strm = std::max(ISTRM, 1);
    if (strm > c.nchunk) {
        for (int k = c.nchunk + 1; k <= std::min(strm, 50); ++k)
            if (!newChunk(k)) return failed();
        // This records the highest stream number seen, which may exceed the 50 slots; the slot
        // choice below depends on it.
        c.nchunk = strm;
    }
    if (NW <= 0) return;
    // A request as large as a chunk could not share one, so it is allocated directly.
    if (NW >= c.chunk) {
        IPOS = allocate(IFILE, NW);
        if (IPOS <= 0) failed();
        return;
    }
    // Above 50 streams, neighbouring streams share a slot. With 200 streams, 1 to 4 use slot 1,
    // stream 5 uses slot 2 and stream 200 uses slot 50. The product is formed in 64 bits so that
    // large stream numbers do not overflow.
    const int slot = c.nchunk > 50 ? static_cast<int>((static_cast<long long>(strm) * 50 - 50) / c.nchunk + 1) : strm;
    const int nspi = std::max(DHSWRD.NSPI, 1);
    // Lengths are rounded up to a multiple of nspi, so 7 words with nspi 2 take 8. As the chunk
    // length is itself such a multiple, the rounded length never exceeds a full chunk.
    const int need = (NW + nspi - 1) / nspi * nspi;
    // This is a loop because a new chunk may be cut short for alignment and still be too small for
    // the request.
    while (c.remaining[static_cast<std::size_t>(slot)] < need)
        if (!newChunk(slot)) return failed();
    IPOS = c.next[static_cast<std::size_t>(slot)];
    c.next[static_cast<std::size_t>(slot)] += need;
    c.remaining[static_cast<std::size_t>(slot)] -= need;
}

}  // namespace osk
