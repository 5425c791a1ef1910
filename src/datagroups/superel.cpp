// Storing, restoring and releasing the directory of a superelement: the "PTAB"
// table of header pointers and the "RESULTS" entries of the file key table.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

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

// Writes a key entry of five data words at ipt.
bool writeEntry(int file, int ipt, std::string_view key, std::array<int, 4> words) {
    // Eight words make one entry: three for the packed eight-character key, the length word 5, and
    // four data words. Readers step by k.nw + k.lk = 3 + 5 = 8, and words[0] comes back to them as
    // k.data[1], at file word ipt + k.nw + 1.
    std::array<int, 8> w{};
    int nchar = 0, nwords = 0;
    TXPK73(key, nchar, w, nwords);
    w[3] = 5;
    std::copy(words.begin(), words.end(), w.begin() + 4);
    int p = ipt;
    MAWI02(file, p, 8, w);
    return DHSCTL.IERR >= 0;
}

// Reads the header of a pointer table at ptr (name, form and counts, at most 14
// words); the words of its packed name, 0 for an empty header, -1 on a read error.
int headerName(int file, int ptr, FixedText<8>& name, std::array<int, 14>& head) {
    head = {};
    // The three reads share p, which moves on with each of them, so together they fetch one
    // unbroken run of nw + lh words from ptr.
    int p = ptr;
    MARI02(file, p, 1, std::span<int>(head.data(), 1));
    if (DHSCTL.IERR < 0) return -1;
    if (head[0] == 0) return 0;
    // The first name word carries the number of packed words in its low byte, so one word has to
    // be read before the length of the rest is known.
    const int nw = head[0] % 256;
    // A result of 6 means the words do not form a header. It lies above the largest valid count of
    // 5, and name is left as the caller passed it, so callers detect the case by the number or by
    // a still blank name.
    if (nw < 2 || nw > 5) return 6;
    MARI02(file, p, nw, std::span<int>(head.data() + 1, static_cast<std::size_t>(nw)));
    const int lh = head[static_cast<std::size_t>(nw)];
    if (DHSCTL.IERR < 0) return -1;
    // The length word counts itself. With nw = 5 and lh = 9 the header takes 14 words, which
    // exactly fills head; other lengths are refused before the last read.
    if (lh != 5 && lh != 7 && lh != 9) return 6;
    MARI02(file, p, lh - 1, std::span<int>(head.data() + nw + 1, static_cast<std::size_t>(lh - 1)));
    if (DHSCTL.IERR < 0) return -1;
    // The name words are put into byte order first, because TXPK73 then unpacks them into text.
    SWTX73(file, std::span<int>(head.data(), static_cast<std::size_t>(nw)));
    int nchar = 0, nwords = 0;
    TXPK73(name, nchar, head, nwords, 2);
    return nw;
}

// Zeroes the words of entry e and blanks its name, then lowers NPTAB past trailing entries that
// have neither file nor name. If entry 4 of 5 was cleared before and 5 is cleared now, NPTAB drops
// to 3. A gap in the middle stays, so entry numbers above it do not move. Callers walk the
// directory downwards, which keeps their index valid while NPTAB shrinks.
void clearEntry(int e) {
    DataGroupState& s = DGSTATE;
    for (int w = 1; w <= dg::kDirWords; ++w) dgWord(dg::kDirWords * (e - 1) + 1, w) = 0;
    s.dirName[static_cast<std::size_t>(e)] = "";
    while (s.NPTAB > 0 && dgWord(dg::kDirWords * (s.NPTAB - 1) + 1, IFTAB) == 0 &&
           s.dirName[static_cast<std::size_t>(s.NPTAB)].isBlank())
        --s.NPTAB;
}

// Groups that CSEL73 leaves in the directory when it changes superelement, provided their NWTAB is
// not zero. RSEL73 applies its own, shorter list.
bool keptAcross(const FixedText<8>& name) {
    const std::string_view n = name.trimmed();
    return n == "HIERARCH" || n == "HSUPTRAN" || n == "HSUPSTAT";
}

}  // namespace

// Saves the directory under reference ISUP: it creates a PTAB table, writes a header for each
// matching data group, stores the header pointers in PTAB, and enters the PTAB header in the file
// key table. Without an output database it returns with IERR 0 and does nothing. An IERR of
// kSuperExists is no failure; it reports that an existing entry was replaced.
void PSEL73(int ISUP, int& IERR) {
    IERR = 0;
    DataGroupState& s = DGSTATE;
    if (!dgio::outDatabase()) return;
    const int file = dgio::outFile();
    auto fail = [&](int code) {
        IERR = code;
        dhsPrint(dhsFormat(" *** ERROR RETURN FROM PSEL73, ERROR FLAG =%6d", code));
    };
    auto writeFail = [&](std::string_view name, int ptr, int size) {
        say("Error writing to pointer table.");
        say("IDGR: " + std::string(name) + dhsFormat(" FILE:%4d POINTER:%11d SIZE:%11d", file, ptr, size));
    };
    if (ISUP == 0) {
        dhsPrint(dhsFormat("  ** Superelement reference%4d should not be used.", ISUP));
        dhsPrint("     it may not be uniquely restored.");
    }
    // The count is frozen here because PTAB73 may add PTAB itself to the directory and raise
    // NPTAB. PTAB gets one slot for each entry that existed before.
    const int nslots = s.NPTAB;
    const std::array<int, 1> ext{nslots};
    int e = 0;
    PTAB73("PTAB", ext, 1, e);
    if (e < 0) {
        writeFail("PTAB", 0, nslots);
        return fail(dg::kTableWrite);
    }
    int pind = 0, nref = 0, irec = 0, st = 0;
    CDGN73("PTAB", pind, nref, irec, st);
    s.cacheRead = s.cacheWrite = 0;
    if (pind == 0) return fail(dg::kTableWrite);
    // A negative NWALL marks a table that is still held in a work array, so it is closed before
    // its place on the file is used.
    if (dgWord(pind, NWALL) < 0) {
        PTCL73("PTAB", e);
        if (e < 0) return fail(dg::kTableWrite);
    }
    dgSlot(s.IFOUT).ptabHeader = dgWord(pind, IPHED);
    const int ptab = dgWord(pind, IPTAB);
    // Word 0 of the table, at ptab, holds the reference, and words 1 to nslots hold the header
    // pointers. The slot count goes two words ahead of it, hence the test that ptab is above 2.
    if (dgWord(pind, IFTAB) >= 1 && ptab > 2) {
        if (!dgio::writeWord(0, file, ptab, ISUP) || !dgio::writeWord(0, file, ptab - 2, nslots)) {
            dgio::takeStorageStatus();
            writeFail("PTAB", ptab, nslots);
            return fail(dg::kTableWrite);
        }
    }
    // Each slot gets a header pointer or 0, and CSEL73 skips the zeros. With three entries of
    // which the second belongs to another file, words ptab+1 to ptab+3 become header 1, 0, header
    // 3.
    for (int i = s.NPTAB; i >= 1; --i) {
        const int ind = dg::kDirWords * (i - 1) + 1;
        const FixedText<8> name = s.dirName[static_cast<std::size_t>(i)];
        int value = 0;
        if (ind == pind) {
            // PTAB never lists itself: its slot stays 0 if it was in the directory before, and it
            // has no slot if it was added just now.
            if (i > nslots) continue;
        } else if (dgWord(ind, IFTAB) == file) {
            // Groups not yet tied to a superelement are claimed by this one. Groups that carry
            // another reference keep it and are stored as 0.
            if (dgWord(ind, ISEL) == 0) dgWord(ind, ISEL) = ISUP;
            if (dgWord(ind, ISEL) == ISUP) {
                if (dgWord(ind, NWALL) < 0) {
                    PTCL73(name.view(), e);
                    if (e < 0) return fail(dg::kTableWrite);
                }
                // A group without a place on the file is reported, but the save goes on; a failed
                // header write ends it.
                if (dgWord(ind, IFTAB) < 1 || dgWord(ind, IPTAB) < 3) {
                    writeFail(name.view(), dgWord(ind, IPTAB), dgWord(ind, NWALL));
                } else {
                    PHED73(name.view(), ind, dgWord(ind, NRTAB) % 10, e);
                    if (e < 0) {
                        writeFail(name.view(), dgWord(ind, IPHED), dgWord(ind, NWALL));
                        return fail(dg::kTableWrite);
                    }
                }
                value = dgWord(ind, IFTAB) >= 1 ? dgWord(ind, IPHED) : 0;
                // Remembers the file word that holds this group's header pointer, the same
                // position CSEL73 sets when it restores the group.
                if (i <= nslots) dgWord(ind, IPSLOT) = ptab + i;
                if (s.IPRLEV > 2)
                    dhsPrint(" PSEL73, Data group header saved, IDGR: " + std::string(name.view()) +
                             dhsFormat(" NREF:%2d IND:%6d NWALL:%11d", dgWord(ind, NRTAB) % 10, ind, dgWord(ind, NWALL)));
            }
        }
        // Entries above nslots have no word in PTAB, so nothing is written for them.
        if (i <= nslots && ptab > 2 && !dgio::writeWord(0, file, ptab + i, value)) {
            dgio::takeStorageStatus();
            writeFail(name.view(), ptab + i, nslots);
            return fail(dg::kTableWrite);
        }
    }
    const int header = dgWord(pind, IPHED);

    // The "RESULTS" entry of the key table.
    int ipt = 1, version = 1, extSize = 0, areaEnd = 512, others = 0;
    // Walks the key table from word 1 until the reference or the end mark is met. The first area
    // ends at word 512, and each IEXT entry leads to a further area with its own end.
    for (;;) {
        dgio::KeyEntry k;
        if (!dgio::readKeyEntry(file, ipt, k)) {
            dgio::takeStorageStatus();
            say("Error reading pointer table.");
            return fail(dg::kTableRead);
        }
        const std::string_view key = k.key.trimmed();
        if (key == "KELDOR") {
            // The version fixes where later entries keep their pointers and sizes, so this entry
            // has to come before them. A short entry without the fourth data word counts as
            // version 1.
            version = k.lk < 4 ? 1 : k.data[3];
        } else if (key == "SCRATCH") {
        } else if (key == "ALLOCATE") {
            extSize = (version >= 2 ? k.data[15] : k.data[7]) - 1;
        } else if (key == "IEXT") {
            const int next = version >= 2 ? k.data[1] : k.data[2];
            const int size = version >= 2 ? k.data[4] : k.data[3];
            // Jumps and unknown keys share one counter, so a chain of extensions that leads back
            // to itself ends with an error after 999 steps.
            if (next < 1 || ++others > 999) {
                say("Impossible to update file key table.");
                return fail(dg::kKeyTableUpdate);
            }
            ipt = next;
            areaEnd = next + std::max(size, 1) - 1;
            continue;
        } else if (key == "RESULTS" && k.data[1] == ISUP) {
            const int old = k.data[2];
            // Only the pointer word of the existing entry is overwritten; k.data[2] lies at ipt +
            // k.nw + 2.
            if (!dgio::writeWord(0, file, ipt + k.nw + 2, header)) {
                dgio::takeStorageStatus();
                say("Error writing to addressable results file.");
                return fail(dg::kRecordWrite);
            }
            // The new pointer is flushed before the old table is released, so the entry no longer
            // refers to that space when it is given back.
            FLSH02(file);
            IERR = dg::kSuperExists;
            FixedText<8> oldName;
            std::array<int, 14> head{};
            const int nw = old > 0 ? headerName(file, old, oldName, head) : 0;
            // The old space is released only if a readable PTAB header still stands there and it
            // is not the header just written.
            if (nw > 0 && oldName.trimmed() == "PTAB" && old != header) {
                const int lh = head[static_cast<std::size_t>(nw)];
                const int nwall = head[static_cast<std::size_t>(nw + 4)];
                // The block covers the header, one extra word and the table. With nw = 3, lh = 9
                // and NWALL = 40 that is 53 words. A negative NWALL adds nothing.
                REMS03(file, old, nw + lh + 1 + std::max(nwall, 0));
                if (DHSCTL.IERR < 0) dgio::takeStorageStatus();
            }
            if (s.IPRLEV > 1) say("Superelement reference already exists, IDGR: PTAB" + dhsFormat(" IREF:%6d", ISUP));
            break;
        } else if (key == "IEND") {
            // The new entry and a new end mark need 16 words. With k.nw = 3 an extension is made
            // when areaEnd - ipt is 16 or less: in the first area ipt = 495 still fits and fills
            // words 495 to 510, while ipt = 496 does not.
            if (areaEnd - ipt <= 10 + 2 * k.nw) {
                // The size comes from the ALLOCATE entry, or is 512 if that entry was absent or
                // gave less than one word.
                const int size = extSize < 1 ? 512 : extSize;
                int f = file;
                const int ext2 = IAMS03(f, size);
                if (ext2 <= 0 || DHSCTL.IERR < 0) {
                    dgio::takeStorageStatus();
                    say("Error in allocation of result file record.");
                    return fail(dg::kRecordAlloc);
                }
                if (ext2 > 2147483640) say("Large extension pointer");
                // The word order must match the IEXT branch above: version 2 reads the pointer
                // from data[1] and the size from data[4], version 1 from data[2] and data[3].
                const std::array<int, 4> words = version >= 2 ? std::array<int, 4>{ext2, 0, 0, size}
                                                              : std::array<int, 4>{0, ext2, size, 0};
                // The link replaces the end mark at ipt; the new entry and its own end mark then
                // open the new area.
                if (!writeEntry(file, ipt, "IEXT    ", words)) {
                    dgio::takeStorageStatus();
                    say("Error writing to addressable results file. CTEXT: IEXT" + dhsFormat(" FILE:%4d", file));
                    return fail(dg::kRecordWrite);
                }
                ipt = ext2;
            }
            const std::array<int, 4> results =
                version >= 2 ? std::array<int, 4>{header, 0, 0, 0} : std::array<int, 4>{ISUP, header, 0, 0};
            // The end mark follows 8 words on, the full length of the entry before it, and the
            // walk relies on finding it there.
            if (!writeEntry(file, ipt, "RESULTS ", results) || !writeEntry(file, ipt + 8, "IEND    ", {0, 0, 0, 0})) {
                dgio::takeStorageStatus();
                say("Error writing to addressable results file. CTEXT: RESULTS" + dhsFormat(" FILE:%4d", file));
                return fail(dg::kRecordWrite);
            }
            FLSH02(file);
            if (DHSCTL.IERR < 0) dgio::takeStorageStatus();
            break;
        } else if (++others > 999) {
            say("Impossible to update file key table.");
            return fail(dg::kKeyTableUpdate);
        }
        ipt += k.nw + k.lk;
    }
    // PTAB is detached from the file so that its entry no longer describes the table just saved.
    // The entry is removed altogether if it is the last one.
    dgWord(pind, IFTAB) = 0;
    dgWord(pind, IPTAB) = 0;
    if (pind == dg::kDirWords * (s.NPTAB - 1) + 1) clearEntry(s.NPTAB);
    if (s.IFCUR > 0) dgSlot(s.IFCUR).isel = ISUP;
}

// Replaces the groups of the current input file in the directory by those saved for ISUP. ISUP = 0
// takes the first RESULTS entry and returns its reference through the argument. Nothing happens if
// the current file is not of type KELDOR or ISUP is already selected.
void CSEL73(int& ISUP, int& IERR) {
    IERR = 0;
    DataGroupState& s = DGSTATE;
    if (s.IFCUR <= 0 || dgSlot(s.IFCUR).type.trimmed() != "KELDOR") return;
    DgFileSlot& slot = dgSlot(s.IFCUR);
    if (ISUP == slot.isel) return;
    ++s.generation;
    const int file = slot.number;
    auto fail = [&](int code) {
        IERR = code;
        dhsPrint(dhsFormat(" *** ERROR RETURN FROM CSEL73, ERROR FLAG =%6d", code));
    };
    // The selection is dropped first and set again only at the very end, so a failed call does not
    // make the next one return early as if the groups were loaded.
    slot.isel = -1;
    for (int i = s.NPTAB; i >= 1; --i) {
        const int ind = dg::kDirWords * (i - 1) + 1;
        if (dgWord(ind, IFTAB) != file) continue;
        if (keptAcross(s.dirName[static_cast<std::size_t>(i)]) && dgWord(ind, NWTAB) != 0) continue;
        clearEntry(i);
    }
    s.cacheRead = s.cacheWrite = 0;

    int version = 1, header = 0;
    bool retried = false;
    for (int ipt = 1, others = 0;;) {
        dgio::KeyEntry k;
        if (!dgio::readKeyEntry(file, ipt, k)) {
            dgio::takeStorageStatus();
            say("Error reading addressable result file." + dhsFormat(" File:%4d Pointer:%11d", file, ipt));
            return fail(dg::kResultsRead);
        }
        const std::string_view key = k.key.trimmed();
        if (s.IPRLEV > 2) dhsPrint(" CSEL73, Text: " + std::string(k.key.view()));
        if (key == "KELDOR") {
            version = k.lk < 4 ? 1 : k.data[3];
        } else if (key == "SCRATCH" || key == "ALLOCATE") {
        } else if (key == "IEXT") {
            const int next = version >= 2 ? k.data[1] : k.data[2];
            if (next < 1 || ++others > 999) {
                say("Superelement result data not found. IREF:" + dhsFormat("%6d ", ISUP) + std::string(k.key.view()));
                return fail(dg::kSuperMissing);
            }
            ipt = next;
            continue;
        } else if (key == "RESULTS") {
            if (k.data[1] == ISUP || ISUP == 0) {
                if (ISUP == 0) ISUP = k.data[1];
                header = version >= 2 ? k.data[1] : k.data[2];
                break;
            }
        } else if (key == "IEND") {
            IERR = dg::kSuperNotFound;
            if (s.IPRLEV >= 1) say("Specified Reference not found. IREF:" + dhsFormat("%6d", ISUP));
            // Reference 1 gets a second chance: the walk restarts at word 1 with ISUP = 0 and
            // accepts the first entry. IERR keeps kSuperNotFound even if that succeeds, so the
            // caller can tell that another reference may have been loaded. The retried flag limits
            // this to one restart.
            if (ISUP == 1 && !retried) {
                retried = true;
                ISUP = 0;
                ipt = 1;
                continue;
            }
            return;
        } else if (++others > 999) {
            say("Superelement result data not found. IREF:" + dhsFormat("%6d ", ISUP) + std::string(k.key.view()));
            return fail(dg::kSuperMissing);
        }
        ipt += k.nw + k.lk;
    }
    slot.ptabHeader = header;
    std::array<int, 14> head{};
    FixedText<8> name;
    const int nw = header > 0 ? headerName(file, header, name, head) : 0;
    if (nw < 0) dgio::takeStorageStatus();
    // This test also catches an empty header (0), a read error (-1) and a malformed one (6), since
    // the last leaves the name blank.
    if (nw <= 0 || name.view() != "PTAB    ") {
        dhsPrint(" *** Pointer table header is empty or destroyed.");
        say(dhsFormat("File:%4d Pointer:%11d Text: ", file, header) + std::string(name.view()));
        return fail(dg::kCorruptTable);
    }
    const int ptab = head[static_cast<std::size_t>(nw + 2)];
    const int n = head[static_cast<std::size_t>(nw + 3)] % 8192;
    // One word more than the slot count is read, because word 0 is the reference and the pointers
    // start at word 1.
    std::vector<int> table(static_cast<std::size_t>(std::max(n, 0) + 1), 0);
    {
        int p = ptab;
        MARI02(file, p, n + 1, table);
        if (DHSCTL.IERR < 0) {
            dgio::takeStorageStatus();
            say("Error reading pointer table." + dhsFormat(" File:%4d Pointer:%11d", file, ptab));
            return fail(dg::kTableRead);
        }
    }
    int lastUsed = 0;
    for (int k = 1; k <= n; ++k) {
        const int ptr = table[static_cast<std::size_t>(k)];
        if (ptr < 1) continue;
        std::array<int, 14> h{};
        FixedText<8> gname;
        const int gnw = headerName(file, ptr, gname, h);
        if (gnw < 0) {
            dgio::takeStorageStatus();
            say("Error reading pointer table." + dhsFormat(" File:%4d Pointer:%11d", file, ptr));
            return fail(dg::kTableRead);
        }
        // An empty header costs only its own group: IERR reports it and the loop goes on. A
        // malformed one ends the restore.
        if (gnw == 0) {
            IERR = dg::kHeaderEmpty;
            dhsPrint(" *** Pointer table header is empty or destroyed.");
            say(dhsFormat("Header:%11d%11d%11d%11d%11d%11d", h[0], h[1], h[2], h[3], h[4], h[5]));
            continue;
        }
        if (gname.isBlank() || gnw > 5) {
            dhsPrint(" *** Pointer table header is empty or destroyed.");
            return fail(dg::kCorruptTable);
        }
        int e = 0;
        // A group kept across the change still has its entry, which is reused so that the same
        // name does not appear twice for one file.
        for (int i = 1; i <= s.NPTAB; ++i)
            if (dgWord(dg::kDirWords * (i - 1) + 1, IFTAB) == file && s.dirName[static_cast<std::size_t>(i)].view() == gname.view())
                e = i;
        if (e == 0) {
            // The search starts behind the entry used last, so new groups take free entries in the
            // order of the slots. Gaps before that point are not tried.
            for (int i = lastUsed + 1; i <= dg::kDirEntries && e == 0; ++i) {
                const int ind = dg::kDirWords * (i - 1) + 1;
                const bool freeEntry = i > s.NPTAB || dgWord(ind, IFTAB) == 0;
                const bool same = s.dirName[static_cast<std::size_t>(i)].view() == gname.view() && dgWord(ind, IFTAB) == file;
                if (freeEntry || same) e = i;
            }
        }
        if (e == 0) {
            say("Maximum number of Pointer tables exceeded.");
            return fail(dg::kTooManyTables);
        }
        lastUsed = e;
        s.NPTAB = std::max(s.NPTAB, e);
        s.dirName[static_cast<std::size_t>(e)] = gname;
        const int ind = dg::kDirWords * (e - 1) + 1;
        const int lh = h[static_cast<std::size_t>(gnw)];
        const int code = h[static_cast<std::size_t>(gnw + 1)];
        const int nref = code % 10;
        // The entry is wiped first because a short header does not fill the words for the second
        // and third dimension.
        for (int w = 1; w <= dg::kDirWords; ++w) dgWord(ind, w) = 0;
        dgWord(ind, IFTAB) = file;
        dgWord(ind, IPHED) = ptr;
        dgWord(ind, NRTAB) = code;
        dgWord(ind, IPTAB) = h[static_cast<std::size_t>(gnw + 2)];
        dgWord(ind, NWTAB) = h[static_cast<std::size_t>(gnw + 3)];
        dgWord(ind, NWALL) = h[static_cast<std::size_t>(gnw + 4)];
        // Short headers pack the counts of several dimensions into one word. For two, 1200034
        // splits into 12 and 34; for three, 4005006 splits into 4, 5 and 6. The remainders must be
        // taken before the division overwrites the packed word.
        if (lh <= 5) {
            if (nref == 2) {
                dgWord(ind, NWTAB2) = dgWord(ind, NWTAB) % 100000;
                dgWord(ind, NWTAB) /= 100000;
                dgWord(ind, NWALL2) = dgWord(ind, NWALL) % 100000;
                dgWord(ind, NWALL) /= 100000;
            } else if (nref == 3) {
                dgWord(ind, NWTAB3) = dgWord(ind, NWTAB) % 1000;
                dgWord(ind, NWTAB2) = dgWord(ind, NWTAB) / 1000 % 1000;
                dgWord(ind, NWTAB) /= 1000000;
                dgWord(ind, NWALL3) = dgWord(ind, NWALL) % 1000;
                dgWord(ind, NWALL2) = dgWord(ind, NWALL) / 1000 % 1000;
                dgWord(ind, NWALL) /= 1000000;
            }
            if (nref >= 2 && s.IPRLEV >= 1) say("Pointer table header " + std::string(gname.view()) + " expanded in memory.");
        } else {
            dgWord(ind, NWTAB2) = h[static_cast<std::size_t>(gnw + 5)];
            dgWord(ind, NWALL2) = h[static_cast<std::size_t>(gnw + 6)];
            // Length 7 adds the second pair of counts, and length 9 the third as well.
            if (lh >= 9) {
                dgWord(ind, NWTAB3) = h[static_cast<std::size_t>(gnw + 7)];
                dgWord(ind, NWALL3) = h[static_cast<std::size_t>(gnw + 8)];
            }
            if (s.IPRLEV > 2) say("Expanded pointer table header " + std::string(gname.view()) + " read from file.");
        }
        dgWord(ind, MODSEQ) = s.MODDEF;
        dgWord(ind, IPSLOT) = ptab + k;
        dgWord(ind, ISEL) = ISUP;
        if (s.IPRLEV > 2)
            dhsPrint(" CSEL73, Data group restored, IDGR: " + std::string(gname.view()) +
                     dhsFormat("%8d%6d%11d", ind, code, dgWord(ind, NWTAB)));
    }
    slot.isel = ISUP;
}

// Empties the directory of the groups on the current input and output files and marks both
// selections as void. If a work array cannot be released it returns at once, with that entry and
// those below it still in place.
void RSEL73(int& IERR) {
    IERR = 0;
    DataGroupState& s = DGSTATE;
    ++s.generation;
    int mode = 0;
    const bool split = SPLT73("GET", "SPLIT", mode);
    if (dgio::outDatabase()) {
        const int fin = s.IFCUR > 0 ? dgSlot(s.IFCUR).number : 0;
        const int fout = dgio::outFile();
        for (int i = s.NPTAB; i >= 1; --i) {
            const int ind = dg::kDirWords * (i - 1) + 1;
            const int f = dgWord(ind, IFTAB);
            if (f == 0 || (f != fin && f != fout)) continue;
            const FixedText<8> name = s.dirName[static_cast<std::size_t>(i)];
            // Without split mode these two groups outlive the release.
            if (!split && (name.trimmed() == "HIERARCH" || name.trimmed() == "HSUPTRAN")) continue;
            if (s.IPRLEV > 2)
                dhsPrint(" RSEL73, Release of data group, IDGR: " + std::string(name.view()) +
                         dhsFormat("%3d%8d%11d", dgWord(ind, NRTAB) % 10, ind, dgWord(ind, NWALL)));
            // Only a table still open in memory owns a work array. If the array came from the
            // pool, marked there by its negated number and the owning entry, it is returned by
            // restoring the sign; otherwise it goes back through SCRREL.
            if (dgWord(ind, NWALL) < 0 && dgWord(ind, IATAB) >= 1) {
                const int a = dgWord(ind, IATAB);
                bool pooled = false;
                for (int k = 0; k < s.poolSize; ++k)
                    if (s.pool[static_cast<std::size_t>(k)] == -a && s.poolOwner[static_cast<std::size_t>(k)] == ind) {
                        s.pool[static_cast<std::size_t>(k)] = a;
                        s.poolOwner[static_cast<std::size_t>(k)] = 0;
                        pooled = true;
                    }
                int re = 0;
                if (!pooled) SCRREL(a, re);
                // SCRREL also returns 1, for a slot that was not in use; only its negative codes,
                // for a slot out of range or reserved, count as failure.
                if (re < 0) {
                    IERR = dg::kNoScratch;
                    dhsPrint(dhsFormat(" *** ERROR RSEL73, FLAG=%6d Scratch array not located.", IERR));
                    return;
                }
            }
            clearEntry(i);
            s.cacheRead = s.cacheWrite = 0;
        }
        dgSlot(s.IFOUT).isel = -1;
        dgSlot(s.IFOUT).ptabHeader = 0;
    }
    // This runs even without an output database, so the next CSEL73 reads the file again instead
    // of returning early for the same reference.
    if (s.IFCUR > 0 && dgSlot(s.IFCUR).type.trimmed() == "KELDOR") {
        dgSlot(s.IFCUR).isel = -1;
        dgSlot(s.IFCUR).ptabHeader = 0;
    }
}

}  // namespace osk
