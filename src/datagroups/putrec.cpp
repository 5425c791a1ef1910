// Putting records on the output file: a database file (space, pointer table and
// class-5 chains) or a formatted or unformatted interface file (lines and records).
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>

#include "datagroups/datagroups.h"
#include "datagroups/dgio.h"
#include "platform/recfile.h"
#include "storage/alloc.h"
#include "storage/dhs.h"
#include "storage/mdfile.h"
#include "storage/textpack.h"

namespace osk {

using dgio::say;

namespace {

// ---------------------------------------------------------------- sequential files

// Counters of a text record cut short: the next line's number and the line total.
float& nextLine() { return DGSTATE.IFCUR > 0 ? dgSlot(DGSTATE.IFCUR).ahead[2] : DGSTATE.spareLine; }
// With IFCUR at zero or below, the counter lives in DGSTATE instead of a slot, so a cut text
// record can be counted in either case. textLines sets both counters when it stops early, and
// PREM73 reads them to find where to resume.
float& lineTotal() { return DGSTATE.IFCUR > 0 ? dgSlot(DGSTATE.IFCUR).ahead[3] : DGSTATE.spareTotal; }

// Only the first six characters are compared, so a name with anything after FORMAT matches too.
bool isFormatName(const FixedText<8>& n) { return n.view().substr(0, 6) == "FORMAT"; }

// Write errors are not returned line by line: check() collects them in `status`, and the caller
// looks at it once, after the last line. The slot is held by reference, so a width changed in it
// counts from the next line on.
struct SeqWriter {
    DgFileSlot& slot;
    int unit;
    bool formatted;
    int status = 0;  // I/O status of the first failed write

    int width() const { return slot.width == 0 ? 16 : slot.width; }
    // line() has formats for these two widths only; for another width it writes nothing to a
    // formatted file.
    bool lineWidthOk() const { return width() == 16 || width() == 24; }

    // A later failure does not replace the first one, and writing goes on after an error.
    void check(int st) {
        if (st != 0 && status == 0) status = st;
    }
    // One line or binary record: the name (blank for a continuation) and up to four
    // values; a binary record always carries four values.
    void line(std::string_view name8, const float* v, int n, bool first) {
        if (formatted) {
            if (!lineWidthOk()) return;
            const bool wide = width() == 24;
            // The formats give 8 + 4 * 16 = 72 columns, or 8 + 4 * 24 = 104 in the wide form. The
            // scale factor 1P puts one digit before the decimal point.
            const rf::Format& f = first ? rf::cachedFormat(wide ? "(A8,1P,4E24.16)" : "(A8,1P,4E16.8)")
                                        : rf::cachedFormat(wide ? "(8X,1P,4E24.16)" : "(8X,1P,4E16.8)");
            // A continuation gets its eight blanks from 8X in the format, so name8 must not be
            // passed then; it would take the place of the first number.
            if (first)
                check(rf::write(unit, f, {name8, std::span<const float>(v, static_cast<std::size_t>(n))}));
            else
                check(rf::write(unit, f, {std::span<const float>(v, static_cast<std::size_t>(n))}));
        } else {
            // Zeros fill the places v does not supply: with n = 2 the record holds the name, v[0],
            // v[1], 0 and 0.
            std::array<float, 4> four{};
            std::copy_n(v, std::min(n, 4), four.begin());
            check(rf::writeRecord(unit, {name8, std::span<const float>(four)}));
        }
    }
    // Writes a binary record of bare values without a name; the blocks that follow the first
    // record of a class 0 or 1 group have this form.
    void words(const float* v, int n) { check(rf::writeRecord(unit, {std::span<const float>(v, static_cast<std::size_t>(n))})); }
    void text(std::string_view t) {
        if (formatted)
            check(rf::writeLine(unit, t));
        else
            check(rf::writeRecord(unit, {t}));
    }
};

// Unpacks the packed text at word w (1-based) of BUF; its word count, 0 when the
// header does not fit in the words at hand.
int unpackAt(std::span<const float> BUF, int w, int avail, std::string& out) {
    // Zero is the stop signal for textLines, which could not advance on a text without words.
    if (w < 1 || w > avail) return 0;
    int head = 0;
    // The header is an integer kept in a float array, so its bits are copied; a numeric conversion
    // would give another value.
    std::memcpy(&head, &BUF[static_cast<std::size_t>(w - 1)], sizeof head);
    // The remainder by 256 is the word count, header included: 5 * 256 + 7 gives 7. A negative
    // header leaves zero or a negative remainder and is refused below.
    const int nwords = head % 256;
    // The last word of the text must lie within `avail`: at w = 6 with 5 words the text ends at
    // word 10, so avail = 9 answers 0.
    if (nwords < 1 || w + nwords - 1 > avail) return 0;
    std::array<int, 256> words{};
    const int n = std::min(nwords, 256);
    std::memcpy(words.data(), &BUF[static_cast<std::size_t>(w - 1)], static_cast<std::size_t>(n) * sizeof(int));
    FixedText<80> t;
    int nchar = 0, nw = 0;
    TXPK73(t, nchar, std::span<int>(words.data(), static_cast<std::size_t>(n)), nw, 2);
    // Only the nchar characters reported by TXPK73 are kept, without the padding of the fixed
    // text. The count returned is the one from the header, which is what the caller steps by.
    out.assign(t.view().substr(0, static_cast<std::size_t>(nchar)));
    return nwords;
}

// Writes text lines from word w on: lines first..last (1-based numbers); TD form
// (8 blanks and the line's own characters) or the 72-character form.  After each line
// but `lastCheck` the next text, taken as long as this one, must end within NWPUT.
// Answers the word after the last line written; cut := true when it stopped early.
int textLines(SeqWriter& out, std::span<const float> BUF, int w, int avail, int first, int last, bool tdForm,
              int cutFrom, int NWPUT, bool& cut) {
    cut = false;
    std::string t;
    for (int i = first; i <= last; ++i) {
        const int nwords = unpackAt(BUF, w, avail, t);
        // A text that cannot be unpacked ends the run with `cut` still false, so the caller does
        // not report a long record for it.
        if (nwords == 0) return w;
        if (tdForm) {
            // The blanks stand where a number line has the name; an unformatted file gets the
            // characters alone.
            out.text(out.formatted ? std::string(8, ' ') + t : t);
        } else {
            // Shorter lines are padded and longer ones trimmed, so each line has exactly 72
            // characters.
            t.resize(72, ' ');
            out.text(t);
        }
        w += nwords;
        // The length of the next text is not known yet, so this one's is used. With w = 11 after a
        // 5-word text and NWPUT = 14, the next would end at 15, and writing stops. A cutFrom above
        // `last` turns the test off.
        if (i < last && i >= cutFrom && w + nwords - 1 > NWPUT) {
            // The next line number and the total are kept so that a later PREM73 call goes on with
            // line i + 1.
            nextLine() = static_cast<float>(i + 1);
            lineTotal() = static_cast<float>(last);
            cut = true;
            return w;
        }
    }
    return w;
}

// The IOSTAT shown is that of the first failed write, and the code returned depends on the file's
// form.
int writeFailure(const SeqWriter& out) {
    const int code = out.formatted ? dg::kFormattedWrite : dg::kUnformattedWrite;
    say(out.formatted ? "Error writing to formatted results file." : "Error writing to unformatted results file.");
    say(dhsFormat("IOSTAT =%6d", out.status));
    return code;
}

}  // namespace

// The code is 10 * class + number of references, as PRES73 builds it. Classes 0 and 1 and the
// control records go out as plain words, class 4 as packed text, the rest as lines of four from
// word 2. NW is the length of the record and NWPUT the words at hand; when the record is cut,
// NWPUT comes back as the number of words used and the result is kLongRecord.
int dgio::putSequential(const FixedText<8>& name, int code, int NW, std::span<float> BUF, int& NWPUT) {
    DgFileSlot& slot = dgSlot(DGSTATE.IFOUT);
    SeqWriter out{slot, slot.number, slot.type.trimmed() == "FORMATTED"};
    slot.lastName = name;
    // Code 41 gives class 4 and one reference, which is the TD form of a text group.
    const int cls = (code % 100) / 10;
    const int nref = code % 10;
    const int avail = std::min<int>(std::min(NW, NWPUT), static_cast<int>(BUF.size()));
    // Words outside the supplied ones read as zero, so the heads below can be built from a short
    // buffer.
    auto at = [&](int w) { return w >= 1 && w <= avail ? BUF[static_cast<std::size_t>(w - 1)] : 0.0f; };
    int nwrec = avail >= 1 ? roundField(BUF[0]) : 0;
    const bool control = name.trimmed() == "IEND" || isFormatName(name) || name.trimmed() == "IRECSIZE";
    // For these names word 1 is not read as a length; the record counts as four words. IRECSIZE
    // keeps the length from its first word.
    if (name.trimmed() == "IEND" || isFormatName(name)) nwrec = 4;
    // Without a usable length in word 1 the caller's length stands in, limited to the buffer.
    if (nwrec < 1) nwrec = std::min(NW, static_cast<int>(BUF.size()));
    int status = 0;
    if (cls <= 1 || control) {
        if (out.formatted) {
            int nwp = avail;
            // A cut record ends on a full line of four, so that the continuation can begin a new
            // one: with 10 words at hand for a record of 20, nwp becomes 8 and the caller resumes
            // at word 9.
            if (NWPUT < nwrec && !control) {
                status = dg::kLongRecord;
                nwp = nwp / 4 * 4;
                NWPUT = nwp;
            }
            // A control record is one line, whatever length the caller gave.
            if (control) nwp = std::min(nwp, 4);
            out.line(name.view(), BUF.data(), std::min(nwp, 4), true);
            for (int w = 5; w <= nwp; w += 4) out.line(name.view(), BUF.data() + w - 1, std::min(4, nwp - w + 1), false);
        } else {
            // The unformatted form is one record with the name and words 1 to 4, then blocks of up
            // to `size` words starting at word 5.
            std::array<float, 4> first{at(1), at(2), at(3), at(4)};
            out.line(name.view(), first.data(), 4, true);
            const int words = std::min(avail, nwrec);
            const int size = slot.recsize >= 1 ? slot.recsize : 1024;
            int w = 5;
            while (w <= words) {
                const int n = std::min(size, words - w + 1);
                out.words(BUF.data() + w - 1, n);
                w += n;
                // A short block may only end the whole record, so when more is to come the rest is
                // left to the caller. With size = 100 and 250 of 400 words at hand, blocks end at
                // words 104 and 204; 46 words remain, so NWPUT becomes 204.
                if (words - w + 1 < size && NWPUT < NW) {
                    status = dg::kLongRecord;
                    NWPUT = w - 1;
                    break;
                }
            }
            // The new block size is taken over after the record that announces it has been
            // written, and so applies from the next record on. Values below 1 are ignored.
            if (name.trimmed() == "IRECSIZE" && roundField(at(2)) >= 1) slot.recsize = roundField(at(2));
        }
    } else if (cls == 4) {
        const bool td = nref == 1;
        std::array<float, 4> head{};
        // The TD head is words 1 to 4, but a formatted file gets 4 in place of the length. The
        // other text form skips the length and shows words 2 to 5, so its texts begin at word 6
        // and not at 5.
        if (td)
            head = out.formatted ? std::array<float, 4>{4.0f, at(2), at(3), at(4)}
                                 : std::array<float, 4>{at(1), at(2), at(3), at(4)};
        else
            head = {at(2), at(3), at(4), at(5)};
        out.line(name.view(), head.data(), 4, true);
        bool cut = false;
        if (!td) {
            const int lines = std::max(roundField(at(4)), 0);
            // Word 4 is the number of text lines, and the run may be cut after any line but the
            // last.
            const int used = textLines(out, BUF, 6, avail, 1, lines, false, 1, NWPUT, cut);
            if (cut) {
                status = dg::kLongRecord;
                // textLines answers the first word not written, so the words used end one before
                // it.
                NWPUT = used - 1;
            }
        } else {
            // The line counts stand in the hundreds of words 3 and 4: a value of 203 means 2
            // lines.
            const int nameLines = std::max(roundField(at(3)) / 100, 0);
            const int textLinesCount = std::max(roundField(at(4)) / 100, 0);
            // Passing nameLines + 1 as cutFrom keeps the name lines from being cut, so the
            // counters can only refer to the text lines of the second call, which starts at the
            // word where the first one stopped.
            int w = textLines(out, BUF, 5, avail, 1, nameLines, true, nameLines + 1, NWPUT, cut);
            w = textLines(out, BUF, w, avail, 1, textLinesCount, true, 1, NWPUT, cut);
            if (cut) {
                status = dg::kLongRecord;
                NWPUT = w - 1;
            }
        }
    } else {
        int nwp = avail;
        if (NWPUT < nwrec) {
            status = dg::kLongRecord;
            // Word 1 is not written here, so full lines end at words 5, 9, 13 and so on: 12 words
            // at hand give 11 / 4 * 4 + 1 = 9.
            nwp = nwp >= 1 ? (nwp - 1) / 4 * 4 + 1 : 0;
            NWPUT = nwp;
        }
        // Words past the record's own length go out as zeros, not as what the buffer holds there:
        // with nwrec = 6 and nwp = 9, words 7 to 9 are zero.
        const int limit = std::min(nwp, nwrec);
        // The upper bound of at least 2 makes the loop run once even without values, so the line
        // with the name is written.
        for (int w = 2; w <= std::max(nwp, 2); w += 4) {
            std::array<float, 4> v{};
            int n = 0;
            for (int k = 0; k < 4; ++k)
                if (w + k <= nwp) {
                    v[static_cast<std::size_t>(k)] = w + k <= limit ? at(w + k) : 0.0f;
                    n = k + 1;
                }
            // A formatted line shows just the n values present; an unformatted record is filled up
            // to four.
            out.line(w == 2 ? name.view() : std::string_view("        "), v.data(), out.formatted ? n : 4, w == 2);
        }
    }
    if (isFormatName(name) && avail >= 2) {
        // A formatted file is written in 16 or 24 columns only: a width that no line
        // form has keeps the file's lines in the standard width.
        const float v = at(2);
        // The range test comes before the conversion to int, which is undefined for a float that
        // does not fit; a NaN fails it as well.
        if (v >= 1.0f && v < 1000.0f) {
            const int w = static_cast<int>(v);
            // For a formatted file 24 gives 24, anything up to 16 gives 16, and 20, for example,
            // leaves the slot's width alone. An unformatted file keeps the number as given. The
            // change follows the writing, so the record itself still has the old width.
            slot.width = out.formatted ? (w == 24 ? 24 : (w <= 16 ? 16 : slot.width)) : w;
        }
    }
    if (name.trimmed() == "IEND") slot.lastName = "";
    // An I/O error takes precedence over kLongRecord.
    if (out.status != 0) return writeFailure(out);
    return status;
}

namespace {

// ---------------------------------------------------------------- database file

void presFailure(const FixedText<8>& name, int code, int storage, int nref, const std::array<int, 3>& r) {
    // The error line is printed at any print level; the references follow only from level 0 up.
    dhsPrint(dhsFormat(" *** ERROR RETURN FROM PRES73, ERROR FLAG =%6d%6d", code, storage));
    if (DGSTATE.IPRLEV >= 0)
        say("Pointer table error. IDGR: " + std::string(name.view()) + dhsFormat("%3d%11d%11d%11d", nref, r[0], r[1], r[2]));
}

// Fetches the pending storage status and chooses the code to return: the two statuses tested mean
// that the file may not be written, and any other failure gets the code and text of the step that
// failed.
int storageFailure(int writeCode, std::string_view writeText) {
    const int st = dgio::takeStorageStatus();
    if (st == -219 || st == -319) {
        say("Writing is not allowed on this file.");
        return dg::kProtected;
    }
    say(writeText);
    return writeCode;
}

// Answers the address of the new area, or zero when CHNK73 reports an error. Two-reference groups
// go through CHNK73 with their first reference, unless P is 2, which is tested first.
int allocateRecord(const FixedText<8>& name, int P, int nref, int r1, int file, int n) {
    int f = file;
    if (P == 2) return IAMD03(f, n);
    if (nref == 2) {
        int ipos = 0, e = 0;
        CHNK73(name.view(), r1, nref, file, ipos, n, e);
        return e < 0 ? 0 : ipos;
    }
    return IAMS03(f, n);
}

// Finds or creates the pointer table, works out the table position from the references, allocates
// the record, stores its pointer and then writes the words. Negative results are errors.
// kOutsideTable and kLongRecord are set in `status` while the work goes on, and are returned at
// the end. NWPUT is left as the caller gave it.
int putDatabase(const FixedText<8>& name, int NW, std::span<float> BUF, int& NWPUT) {
    int IND = 0, NREF = 0, IREC = 0, st = 0;
    CDGN73(name.view(), IND, NREF, IREC, st);
    // An unknown group is treated as having one reference.
    if (st == dg::kUnknownGroup) NREF = 1;
    if (IND == 0 && (st == dg::kUnknownGroup || st == dg::kPredefined)) {
        // The value depends on the class: up to class 1 it is NREF, class 4 with one reference
        // gives 41, and class 2 gives 20.
        const int ntab = IREC <= 1 ? NREF : (IREC == 4 ? NREF + 40 : 10 * IREC);
        const std::array<int, 3> grow{-1, 0, 0};
        int e = 0;
        PTAB73(name.view(), grow, ntab, e);
        if (e < 0) return e;
        // The group is looked up again because IND must point to the table just made; zero still
        // means there is none.
        CDGN73(name.view(), IND, NREF, IREC, st);
        if (IND == 0) return dg::kCreateFailed;
    }
    const int avail = std::min<int>(std::min(NW, NWPUT), static_cast<int>(BUF.size()));
    auto field = [&](int k) { return k + 1 <= avail ? BUF[static_cast<std::size_t>(k)] : 0.0f; };
    // The hundreds of NRTAB choose the storage form: 230 gives 2, while 30 gives 0 and is raised
    // to 1. Class 4 is fixed at 1. With P = 2 the IAMD03 and MAWT02 calls are used.
    const int P = IREC == 4 ? 1 : std::max(dgWord(IND, NRTAB) / 100, 1);
    const int file = dgWord(IND, IFTAB) > 0 ? dgWord(IND, IFTAB) : dgio::outFile();
    std::array<int, 3> r{0, 0, 0};
    int status = 0;
    auto fail = [&](int code) {
        presFailure(name, code, DHSCTL.IERR, NREF, r);
        return code;
    };
    auto corrupt = [&]() {
        dgio::corruptLines(name.view(), IND);
        return fail(dg::kCorruptTable);
    };
    // Only the first NREF extents are handed on. A successful extension is not an error: the
    // record is still written, and `status` tells the caller that the table had to grow.
    auto extend = [&](std::array<int, 3> want) {
        int e = 0;
        PTAB73(name.view(), std::span<const int>(want.data(), static_cast<std::size_t>(std::max(NREF, 1))),
               dgWord(IND, NRTAB), e);
        if (e < 0) return e;
        status = dg::kOutsideTable;
        if (DGSTATE.IPRLEV > 0) say("Pointer table extended. IDGR: " + std::string(name.view()) + dhsFormat("%3d", NREF));
        return 0;
    };
    auto rewriteHeader = [&]() {
        int e = 0;
        PHED73(name.view(), IND, NREF, e);
        return e;
    };
    // A negative length for a group with references ends the call here with success: the table
    // exists by now, but no record is written.
    if (NREF >= 1 && avail >= 1 && BUF[0] < 0.0f) return 0;
    // An allocated extent of -1 marks a table that is still growing; its entries are reached with
    // file number 0 in the calls below.
    const bool growing = dgWord(IND, NWALL) == -1;
    int pos = 0, existing = 0;
    // The reference values as the record holds them, checked before any table grows.
    std::array<long long, 3> whole{0, 0, 0};
    for (int k = 1; k <= NREF && k <= 3; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        whole[i] = dgio::wholeReference(field(referenceField(NREF, IREC, k)));
        // Values outside the int range are clamped only so that the failure lines can print them;
        // checkGrowth gets the unclamped ones.
        r[i] = static_cast<int>(std::clamp<long long>(whole[i], INT_MIN, INT_MAX));  // for the failure lines
    }
    if (NREF == 1) {
        if (const int e = dgio::checkGrowth(name, std::span<const long long>(whole.data(), 1), {}); e != 0)
            return fail(e);
        r[0] = roundField(field(referenceField(1, IREC, 1)));
        if (DGSTATE.IPRLEV > 3) say("PRES73, IDGR: " + std::string(name.view()) + dhsFormat("%11d", r[0]));
        if (r[0] < 1) {
            say("Reference is zero or negative. IDGR: " + std::string(name.view()) + dhsFormat("  NREF:%2d  IREF:%11d", NREF, r[0]));
            return fail(dg::kBadReference);
        }
        if (growing) {
            const int iatab = dgWord(IND, IATAB), iptab = dgWord(IND, IPTAB), nwtab = dgWord(IND, NWTAB);
            pos = iptab + r[0];
            if (r[0] > nwtab) {
                // The entries between the used end and the new one are zeroed so that they read as
                // having no record. With 5 in use and reference 9, entries 6, 7 and 8 are cleared;
                // entry 9 receives its pointer further down. For reference 6 the count is zero.
                if (!dgio::zeroWords(iatab, 0, iptab + nwtab + 1, static_cast<long long>(r[0]) - nwtab - 1))
                    return fail(storageFailure(dg::kTableWrite, "Error writing to pointer table."));
            } else if (!dgio::readWord(iatab, 0, pos, existing)) {
                // An entry inside the used part may already hold a pointer, which decides between
                // a new record and an established one.
                return fail(storageFailure(dg::kTableRead, "Error reading from pointer table."));
            }
        } else {
            if (dgWord(IND, NWALL) < -1) return corrupt();
            // The allocated extent must cover the reference before the used extent is raised and
            // the header rewritten.
            if (r[0] > dgWord(IND, NWALL)) {
                const int e = extend({r[0], 0, 0});
                if (e < 0) return e;
            }
            if (r[0] > dgWord(IND, NWTAB)) {
                dgWord(IND, NWTAB) = r[0];
                const int e = rewriteHeader();
                if (e < 0) return e;
            }
            pos = dgWord(IND, IPTAB) + r[0];
        }
        dgWord(IND, IDSEQ) = r[0];
        // This matters for a growing table only; for a file table NWTAB was raised above, together
        // with its header.
        dgWord(IND, NWTAB) = std::max(dgWord(IND, NWTAB), r[0]);
    } else if (NREF == 2 || NREF == 3) {
        if (const int e = dgio::checkGrowth(name, std::span<const long long>(whole.data(), static_cast<std::size_t>(NREF)), {});
            e != 0)
            return fail(e);
        for (int k = 1; k <= NREF; ++k) r[static_cast<std::size_t>(k - 1)] = roundField(field(referenceField(NREF, IREC, k)));
        bool bad = false;
        for (int k = 0; k < NREF; ++k) bad = bad || r[static_cast<std::size_t>(k)] < 1;
        if (bad) {
            say("Reference is zero or negative. IDGR: " + std::string(name.view()) +
                dhsFormat("  NREF:%2d  IREF:%11d%11d%11d", NREF, r[0], r[1], r[2]));
            return fail(dg::kBadReference);
        }
        if (dgWord(IND, NWALL) < -1) return corrupt();
        // The extents the table spans once this record is in: the used ones of a
        // growing table (its completion allocates them), the allocated ones of a file table.
        std::array<int, 3> span{};
        for (int k = 0; k < NREF; ++k) {
            const std::size_t i = static_cast<std::size_t>(k);
            const int now = dgWord(IND, growing ? (k == 0 ? NWTAB : k == 1 ? NWTAB2 : NWTAB3)
                                                : (k == 0 ? NWALL : k == 1 ? NWALL2 : NWALL3));
            // checkGrowth sees the larger of the present extent and the new reference in each
            // dimension, as the table's size is the product of these.
            span[i] = std::max(now, r[i]);
        }
        const std::size_t nrefs = static_cast<std::size_t>(NREF);
        if (const int e = dgio::checkGrowth(name, std::span<const long long>(whole.data(), nrefs),
                                            std::span<const int>(span.data(), nrefs));
            e != 0)
            return fail(e);
        if (growing) {
            // In a growing table with two or three references the pointers are stored in order of
            // arrival, not by reference: IDSEQ counts them, and the first lands at IPTAB + 1. The
            // references only raise the used extents.
            pos = dgWord(IND, IPTAB) + 1 + dgWord(IND, IDSEQ);
            dgWord(IND, IDSEQ) += 1;
            dgWord(IND, NWTAB) = std::max(dgWord(IND, NWTAB), r[0]);
            dgWord(IND, NWTAB2) = std::max(dgWord(IND, NWTAB2), r[1]);
            if (NREF == 3) dgWord(IND, NWTAB3) = std::max(dgWord(IND, NWTAB3), r[2]);
        } else {
            bool outside = r[0] > dgWord(IND, NWALL) || r[1] > dgWord(IND, NWALL2);
            if (NREF == 3) outside = outside || r[2] > dgWord(IND, NWALL3);
            if (outside) {
                // Each extent is the larger of the old and the new one, so a table never shrinks
                // in one direction while it grows in another.
                const int e = extend({std::max(dgWord(IND, NWALL), r[0]), std::max(dgWord(IND, NWALL2), r[1]),
                                      NREF == 3 ? std::max(dgWord(IND, NWALL3), r[2]) : 0});
                if (e < 0) return e;
            }
            bool raise = r[0] > dgWord(IND, NWTAB) || r[1] > dgWord(IND, NWTAB2);
            if (NREF == 3) raise = raise || r[2] > dgWord(IND, NWTAB3);
            if (raise) {
                dgWord(IND, NWTAB) = std::max(dgWord(IND, NWTAB), r[0]);
                dgWord(IND, NWTAB2) = std::max(dgWord(IND, NWTAB2), r[1]);
                if (NREF == 3) dgWord(IND, NWTAB3) = std::max(dgWord(IND, NWTAB3), r[2]);
                // The header is rewritten only when a used extent has risen; a record inside them
                // leaves it untouched.
                const int e = rewriteHeader();
                if (e < 0) return e;
            }
            dgWord(IND, IDSEQ) = r[0];
            dgWord(IND, IDSEQ2) = r[1];
            if (NREF == 3) dgWord(IND, IDSEQ3) = r[2];
            // The extents are read after a possible extension, and as 64-bit values so that the
            // product below is not formed in int.
            const long long n2 = dgWord(IND, NWALL2), n3 = NREF == 3 ? dgWord(IND, NWALL3) : 1;
            // The last reference varies fastest. With extents n2 = 4, n3 = 3 and references 2, 3,
            // 1 the offset is ((1 * 4) + 2) * 3 + 1 = 19; for two references n3 is 1, and 2, 3
            // gives 4 + 2 + 1 = 7.
            pos = static_cast<int>(dgWord(IND, IPTAB) + ((r[0] - 1) * n2 + (r[1] - 1)) * n3 + (NREF == 3 ? r[2] : 1));
        }
    } else {
        if (DGSTATE.IPRLEV > 1) say("PRES73, IDGR: " + std::string(name.view()));
        // Without references the record takes the next number after the used extent, which also
        // serves as its reference in the failure lines.
        const int seq = dgWord(IND, NWTAB) + 1;
        r[0] = seq;
        whole[0] = seq;
        if (const int e = dgio::checkGrowth(name, std::span<const long long>(whole.data(), 1), {}); e != 0) return fail(e);
        dgWord(IND, IDSEQ) = seq;
        if (growing) {
            pos = dgWord(IND, IPTAB) + seq;
            dgWord(IND, NWTAB) = seq;
        } else {
            if (dgWord(IND, NWALL) <= 0 && dgWord(IND, NWALL) != 0) return corrupt();
            // An allocated extent of zero is accepted only when IPHED is set; the extension below
            // then makes room.
            if (dgWord(IND, NWALL) == 0 && dgWord(IND, IPHED) == 0) return corrupt();
            if (dgWord(IND, NWALL) < seq) {
                const int e = extend({seq, 0, 0});
                if (e < 0) return e;
            }
            if (dgWord(IND, NWTAB) < seq) {
                dgWord(IND, NWTAB) = seq;
                const int e = rewriteHeader();
                if (e < 0) return e;
            }
            dgWord(IND, IDSEQ) = seq;
            pos = dgWord(IND, IPTAB) + seq;
        }
    }
    const int iatab = dgWord(IND, IATAB);
    if (growing) {
        // PREM73 finds the record again through IPSEQ when the table is growing and two or three
        // references are given. `existing` needs no reading here: with one reference it was read
        // above, and otherwise the entry is new.
        dgWord(IND, IPSEQ) = pos;
    } else if (!dgio::readWord(iatab, file, pos, existing)) {
        return fail(storageFailure(dg::kTableRead, "Error reading from pointer table."));
    }
    const int nwrec = avail >= 1 ? roundField(BUF[0]) : 0;
    // A class 5 record has this many words in front of its data, which hold the pointer to the
    // next record of the chain.
    const int link = std::max(DHSWRD.NSPI, 1);
    int rec = 0, size = 0;
    auto established = [&]() {
        if (DGSTATE.IPRLEV >= 0) {
            say("Record is already established. IDGR: " + std::string(name.view()));
            say(dhsFormat("NREF:%2d IREF:%10d%10d%10d IND:%6d IATAB:%4d IFTAB:%4d POS:%11d PTR:%11d", NREF, r[0], r[1],
                          r[2], IND, iatab, file, pos, existing));
        }
        return dg::kEstablished;
    };
    if (IREC != 5) {
        // A record is never replaced here; changing one is left to PREM73.
        if (existing > 0) return established();
        // The area covers the larger of the length in word 1 and NW, so that later parts of a cut
        // record find their room.
        size = std::max(nwrec, NW);
        rec = size >= 1 ? allocateRecord(name, P, NREF, r[0], file, size) : 0;
        if (rec <= 0 || DHSCTL.IERR < 0) return fail(storageFailure(dg::kRecordAlloc, "Error in allocation of result file record."));
        if (!dgio::writeWord(iatab, file, pos, rec)) return fail(storageFailure(dg::kTableWrite, "Error writing to pointer table."));
    } else {
        if (P == 2) return established();
        // For class 5 the length in word 1 alone sets the size, so it must be at least 1.
        size = nwrec;
        if (size < 1) return fail(dg::kRecordAlloc);
        int f = file;
        const int area = IAMS03(f, size + link);
        if (area <= 0 || DHSCTL.IERR < 0) return fail(storageFailure(dg::kRecordAlloc, "Error in allocation of result file record."));
        // Pointers of a chain refer to the first data word, not to the area: with area = 1000 and
        // link = 2 the record is at 1002 and its link at 1000.
        rec = area + link;
        int target = pos;
        int targetArray = iatab;
        // The table entry leads to the first record of the chain. The walk follows the links to
        // the one that is zero, and the new record is hung on there; the table entry itself stays
        // as it is.
        if (existing >= 1) {
            int cur = existing, next = 0;
            for (int guard = 0; guard < 100000000; ++guard) {
                if (!dgio::readWord(0, file, cur - link, next))
                    return fail(storageFailure(dg::kTableRead, "Error reading from pointer table."));
                if (next == 0) break;
                cur = next;
            }
            target = cur - link;
            // Array 0 makes the write go to the file's own words, where the link lies, and not to
            // the pointer table.
            targetArray = 0;
            dgWord(IND, IPSEQ) = target;
        }
        // The zero in the new record's link marks it as the end of the chain, which the walk above
        // depends on.
        if (!dgio::writeWord(targetArray, file, target, rec) || !dgio::writeWord(0, file, rec - link, 0))
            return fail(storageFailure(dg::kTableWrite, "Error writing to pointer table."));
    }
    // The words written never pass the area of the record.
    const int nwp = std::min({NWPUT, NW, size, static_cast<int>(BUF.size())});
    // This replaces a kOutsideTable from an extension, so a caller with a cut record sees
    // kLongRecord.
    if (NWPUT < NW) status = dg::kLongRecord;
    if (nwp > 0) {
        int p = rec;
        // The words are passed on with their bits unchanged in both cases; the cast to int only
        // suits the parameter type of MAWT02.
        if (P == 2)
            MAWT02(file, p, nwp, std::span<const int>(reinterpret_cast<const int*>(BUF.data()), static_cast<std::size_t>(nwp)));
        else
            MAWS02(file, p, nwp, std::span<const float>(BUF.data(), static_cast<std::size_t>(nwp)));
        if (DHSCTL.IERR < 0) return fail(storageFailure(dg::kRecordWrite, "Error writing to addressable results file."));
    }
    return status;
}

}  // namespace

// Puts a new record on the current output file and chooses the way by the file type. In a
// sequential file a cut record returns kLongRecord with NWPUT lowered to the words used; PREM73
// then writes the rest.
void PRES73(std::string_view IDGR, int NW, std::span<float> BUF, int& NWPUT, int& IERR) {
    IERR = 0;
    const FixedText<8> name = groupName(IDGR);
    const std::string_view type = dgio::outType();
    if (dgio::outFile() == 0 || (type != "KELDOR" && type != "FORMATTED" && type != "UNFORMATTED")) {
        say("Impossible file type.");
        IERR = dg::kWrongFileType;
        dhsPrint(dhsFormat(" *** ERROR RETURN FROM PRES73, ERROR FLAG =%6d", IERR));
        return;
    }
    if (type == "KELDOR") {
        IERR = putDatabase(name, NW, BUF, NWPUT);
        return;
    }
    int IND = 0, NREF = 0, IREC = 0, st = 0;
    CDGN73(name.view(), IND, NREF, IREC, st);
    // An unknown group gets code 0 and is written like class 0, as plain words; class 4 with one
    // reference gives 41.
    const int code = st == dg::kUnknownGroup ? 0 : 10 * IREC + NREF;
    IERR = dgio::putSequential(name, code, NW, BUF, NWPUT);
}

// In a sequential file this appends the next part of a cut record, with BUF starting at the first
// word not yet written; IREF, NIREF and IFIRST are not used. In a database file it writes NWPUT
// words into an existing record from word IFIRST on, and NW is the length the record must have,
// which may enlarge it.
void PREM73(std::string_view IDGR, int NW, std::span<const int> IREF, int NIREF, int IFIRST, std::span<float> BUF,
            int& NWPUT, int& IERR) {
    IERR = 0;
    const FixedText<8> name = groupName(IDGR);
    const std::string_view type = dgio::outType();
    auto errorReturn = [&](int code) {
        IERR = code;
        dhsPrint(dhsFormat(" *** ERROR RETURN FROM PREM73, ERROR FLAG =%6d", code));
    };
    if (dgio::outFile() == 0 || (type != "KELDOR" && type != "FORMATTED" && type != "UNFORMATTED")) {
        say("Impossible file type for operation.");
        return errorReturn(dg::kWrongFileType);
    }
    int IND = 0, NREF = 0, IREC = 0, st = 0;
    CDGN73(name.view(), IND, NREF, IREC, st);
    const int avail = std::min<int>(NW, static_cast<int>(BUF.size()));
    if (type != "KELDOR") {
        DgFileSlot& slot = dgSlot(DGSTATE.IFOUT);
        SeqWriter out{slot, slot.number, type == "FORMATTED"};
        if (!out.formatted && name.trimmed() == "IRECSIZE") {
            say("Impossible data group type. IDGR: " + std::string(name.view()));
            return errorReturn(dg::kBadGroupType);
        }
        if (!out.formatted) slot.lastName = "";
        const int cls = st == dg::kUnknownGroup ? 0 : IREC;
        if (cls == 4) {
            bool cut = false;
            // Without kept counters (a reader that continued the record has cleared
            // them) every packed text at hand is written.
            int first = std::max(roundField(nextLine()), 1);
            int last = roundField(lineTotal());
            // Without a valid range each text takes at least one word, so `avail` is a sufficient
            // upper bound; the run ends when unpackAt finds no further text.
            if (last < first) {
                first = 1;
                last = avail;
            }
            const bool td = NREF == 1;
            // With cutFrom equal to `first` the run may stop after any line but the last;
            // textLines then stores the counters for the next call.
            const int w = textLines(out, BUF, 1, avail, first, last, td, first, NWPUT, cut);
            if (cut) {
                IERR = dg::kLongRecord;
                NWPUT = w - 1;
            }
        } else if (cls <= 1) {
            int n = avail;
            const int size = slot.recsize >= 1 ? slot.recsize : 1024;
            if (out.formatted) {
                if (NW >= NWPUT) {
                    IERR = dg::kLongRecord;
                    // Only full lines are written while more is to come: NWPUT = 10 gives 8, and
                    // the caller passes words 9 and 10 again.
                    n = std::min(NWPUT / 4 * 4, avail);
                    NWPUT = n;
                }
                for (int w = 1; w <= n; w += 4) out.line("        ", BUF.data() + w - 1, std::min(4, n - w + 1), false);
            } else {
                if (NW > NWPUT) {
                    IERR = dg::kLongRecord;
                    // Here the unit is the block: with size = 1024 and NWPUT = 2500, two blocks or
                    // 2048 words are written and the rest is left to the next call.
                    n = std::min(NWPUT / size * size, avail);
                    NWPUT = n;
                }
                for (int w = 1; w <= n; w += size) out.words(BUF.data() + w - 1, std::min(size, n - w + 1));
            }
        } else {
            int n = avail;
            if (out.formatted ? NW >= NWPUT : NW > NWPUT) {
                IERR = dg::kLongRecord;
                n = std::min(NWPUT / 4 * 4, avail);
                NWPUT = n;
            }
            for (int w = 1; w <= n; w += 4) {
                std::array<float, 4> v{};
                const int m = std::min(4, n - w + 1);
                std::copy_n(BUF.data() + w - 1, m, v.begin());
                out.line("        ", v.data(), out.formatted ? m : 4, false);
            }
        }
        // A write error replaces kLongRecord.
        if (out.status != 0) IERR = writeFailure(out);
        return;
    }

    // Database file.
    if (IND == 0) {
        IERR = dg::kPredefined;
        say("Pointer table does not exist, IDGR: " + std::string(name.view()));
        return;
    }
    // A reference the caller did not supply reads as zero, which the range tests below refuse
    // where it is required.
    auto iref = [&](int k) { return static_cast<std::size_t>(k - 1) < IREF.size() ? IREF[static_cast<std::size_t>(k - 1)] : 0; };
    auto outside = [&]() {
        IERR = dg::kOutsideTable;
        if (DGSTATE.IPRLEV > 0) {
            say("Reference outside pointer table.");
            say(" IDGR: " + std::string(name.view()) + dhsFormat(" NIREF:%2d IREF:%11d%11d%11d", NIREF, iref(1), iref(2), iref(3)));
        }
    };
    const int nwall = dgWord(IND, NWALL), nwtab = dgWord(IND, NWTAB), iptab = dgWord(IND, IPTAB);
    int pos = 0;
    if (nwall == -1) {
        // A growing table is searched by reference only for one reference. With none, the current
        // sequence number is used; with two or three, the position PRES73 last kept in IPSEQ,
        // since entries lie in order of arrival and the references are not looked at.
        if (NIREF == 1) {
            if (nwtab <= 0 || iref(1) < 1 || iref(1) > nwtab) return outside();
            dgWord(IND, IDSEQ) = iref(1);
            pos = iptab + iref(1);
        } else if (NIREF == 0) {
            pos = iptab + dgWord(IND, IDSEQ);
        } else if (NIREF == 2 || NIREF == 3) {
            pos = dgWord(IND, IPSEQ);
        } else {
            return outside();
        }
    } else if (nwall == 0 || nwall < -1) {
        return outside();
    } else if (NIREF == 0) {
        // With NIREF = 0 the first element of IREF may still name a sequence number; zero means
        // the current one.
        if (nwtab <= 0 || iref(1) < 0 || iref(1) > nwtab) return outside();
        if (iref(1) > 0) dgWord(IND, IDSEQ) = iref(1);
        pos = iptab + dgWord(IND, IDSEQ);
    } else if (NIREF == 1) {
        if (iref(1) < 1 || iref(1) > nwtab) return outside();
        dgWord(IND, IDSEQ) = iref(1);
        pos = iptab + iref(1);
    } else if (NIREF == 2 || NIREF == 3) {
        const int n2 = dgWord(IND, NWALL2), n3 = NIREF == 3 ? dgWord(IND, NWALL3) : 1;
        // The test is against the allocated extents, so an entry that was never filled passes it
        // and is caught below by its zero pointer.
        if (iref(1) < 1 || iref(1) > nwall || iref(2) < 1 || iref(2) > n2) return outside();
        if (NIREF == 3 && (iref(3) < 1 || iref(3) > n3)) return outside();
        dgWord(IND, IDSEQ) = iref(1);
        dgWord(IND, IDSEQ2) = iref(2);
        if (NIREF == 3) dgWord(IND, IDSEQ3) = iref(3);
        // The position must follow the same order as in putDatabase, last reference fastest, or
        // another record would be changed.
        pos = static_cast<int>(iptab + ((iref(1) - 1) * static_cast<long long>(n2) + (iref(2) - 1)) * n3 +
                               (NIREF == 3 ? iref(3) : 1));
    } else {
        return outside();
    }
    const int iatab = dgWord(IND, IATAB);
    const int file = dgWord(IND, IFTAB);
    int ptr = 0;
    if (!dgio::readWord(iatab, file, pos, ptr)) {
        dgio::takeStorageStatus();
        say("Error reading from pointer table.");
        return errorReturn(dg::kTableRead);
    }
    // No record stands behind this entry, and PREM73 does not create one; that is left to PRES73.
    if (ptr < 1) {
        IERR = dg::kNoRecord;
        if (DGSTATE.IPRLEV > 0) {
            say("Record does not exist.");
            say(" IDGR: " + std::string(name.view()) + dhsFormat(" NIREF:%2d IREF:%11d", NIREF, iref(1)));
        }
        return;
    }
    const int P = IREC == 4 ? 1 : std::max(dgWord(IND, NRTAB) / 100, 1);
    float lenWord = 0.0f;
    {
        // The first word of a record is its length, which decides whether the area must grow.
        int p = ptr;
        MARS02(file, p, 1, std::span<float>(&lenWord, 1));
        if (DHSCTL.IERR < 0) {
            dgio::takeStorageStatus();
            say("Error reading from results file.");
            return errorReturn(dg::kResultsRead);
        }
    }
    int nwold = roundField(lenWord);
    if (nwold < NW) {
        // A class 5 record has its chain link in front of the data, while the area allocated below
        // has no room for one, so such a record is not moved.
        if (IREC == 5) {
            say("Data group type 5. IDGR: " + std::string(name.view()) + " cannot be extended by PREM73");
            say(dhsFormat("NWR: %10d NWG: %10d", nwold, NW));
            return errorReturn(dg::kClassFive);
        }
        int f = file;
        const int fresh = P == 2 ? IAMD03(f, NW) : IAMS03(f, NW);
        if (fresh <= 0 || DHSCTL.IERR < 0)
            return errorReturn(storageFailure(dg::kRecordAlloc, "Error in allocation of result file record."));
        // The table entry is switched to the new area before the old words are copied; `ptr` still
        // holds the old address for the copy and the release.
        if (!dgio::writeWord(iatab, file, pos, fresh))
            return errorReturn(storageFailure(dg::kTableWrite, "Error writing to pointer table."));
        const float newLen = static_cast<float>(NW);
        int p = fresh;
        MAWS02(file, p, 1, std::span<const float>(&newLen, 1));
        // Word 1 already holds the new length, so the copy starts at word 2: a record of 12 words
        // moves 11.
        if (DHSCTL.IERR < 0 || (nwold > 1 && !dgio::copyWords(0, file, ptr + 1, 0, file, fresh + 1, nwold - 1)))
            return errorReturn(storageFailure(dg::kRecordWrite, "Error writing to addressable results file."));
        // The old area is given back only after its words have been copied. A failure here just
        // has its status fetched; the record is complete in its new place and writing goes on.
        if (nwold >= 1) REMS03(file, ptr, nwold);
        if (DHSCTL.IERR < 0) dgio::takeStorageStatus();
        ptr = fresh;
        nwold = NW;
    }
    // Tested after a possible enlargement, so IFIRST may lie in the part just added.
    if (IFIRST > nwold || IFIRST < 1) {
        IERR = dg::kBeyondRecord;
        if (DGSTATE.IPRLEV > 0) {
            say("Pointer is outside record size.");
            say(" IDGR: " + std::string(name.view()) + dhsFormat(" NIREF:%2d IREF:%11d", NIREF, iref(1)));
            say(dhsFormat(" IPREC:%11d NREC:%11d NWR: %11d", IFIRST, NWPUT, nwold));
        }
        return;
    }
    // A record of 20 words written from word 13 has room for 8. NWPUT below that writes what there
    // is and returns kLongRecord; NWPUT above it is cut, so the next record is not touched.
    const int room = nwold - IFIRST + 1;
    const int n = std::min({NWPUT, room, static_cast<int>(BUF.size())});
    if (NWPUT < room) IERR = dg::kLongRecord;
    if (n > 0) {
        int p = ptr + IFIRST - 1;
        if (P == 2)
            MAWT02(file, p, n, std::span<const int>(reinterpret_cast<const int*>(BUF.data()), static_cast<std::size_t>(n)));
        else
            MAWS02(file, p, n, std::span<const float>(BUF.data(), static_cast<std::size_t>(n)));
        if (DHSCTL.IERR < 0) return errorReturn(storageFailure(dg::kRecordWrite, "Error writing to addressable results file."));
    }
}

}  // namespace osk
