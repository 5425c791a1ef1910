// Reading records: sequential files line by line with one line of look-ahead, and
// direct-access files through the pointer tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "datagroups/datagroups.h"
#include "datagroups/dgio.h"
#include "platform/recfile.h"
#include "storage/dhs.h"
#include "storage/mdfile.h"
#include "storage/textpack.h"

namespace osk {

using dgio::say;

namespace {

// ---------------------------------------------------------------- lines of a sequential file

bool isFormatted(const DgFileSlot& s) { return s.type.trimmed() == "FORMATTED"; }

// The first words of a record of NW words, at most four: what the trace lines show.
std::span<const float> firstWords(std::span<const float> BUF, int NW) {
    // NW can be negative or larger than the buffer when a trace is asked for, and the minimum of
    // the three keeps the view inside BUF.
    return BUF.first(std::min<std::size_t>({static_cast<std::size_t>(std::max(NW, 0)), 4, BUF.size()}));
}

// The trace line of GREC73: the record's name and its first words.
void recordTrace(const FixedText<8>& name, std::span<const float> words) {
    std::string line = " " + std::string(name.view());
    for (const float w : words) line += dhsFormat(" %15.7E", static_cast<double>(w));
    dhsPrint(line);
}
// Width 24 has to be set explicitly; any other value, an unset one included, counts as the
// standard 16.
int valueWidth(const DgFileSlot& s) { return s.width == 24 ? 24 : 16; }

// Reading tools over one file slot. A Reader lives for a single call, and what must survive until
// the next one is kept in the slot: the width, the record size and the look-ahead. While aheadName
// is blank, the ahead values serve as counters for the rest of a cut record: ahead[0] for words
// left, ahead[2] and ahead[3] for text lines.
struct Reader {
    DgFileSlot& slot;
    const char* routine;  // name used in the error lines
    bool loader;
    int unit() const { return slot.number; }
    bool formatted() const { return isFormatted(slot); }

    int status = 0;  // I/O status of a failed read

    // Values of a formatted line from column 9 in the given width.
    int parse(std::string_view line, int width, std::array<float, 4>& v) {
        // The values are cleared first, so a line that ends within the name columns gives four
        // zeros and status 0.
        v = {};
        if (line.size() <= 8) return 0;
        // Column 9 is index 8: the first eight characters are the name, four values follow. The
        // two formats differ in field width, so reading a line with the wrong one would split its
        // numbers.
        return rf::readText(line.substr(8), rf::cachedFormat(width == 24 ? "(4E24.16)" : "(4E16.8)"),
                            {std::span<float>(v)});
    }
    // One line: name and raw text (formatted) or name and values (binary); 0, -1 at the
    // end of the file, or the I/O status.
    int line(FixedText<8>& name, std::string& text, std::array<float, 4>& v) {
        // A formatted line is given back as raw text and not parsed, because the width to use
        // depends on whether it turns out to be a first or a continuation line. The binary form
        // has its values at once and leaves text empty.
        if (formatted()) {
            const int st = rf::readLine(unit(), text);
            if (st != 0) return st;
            name = std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 8));
            return 0;
        }
        text.clear();
        v = {};
        return rf::readRecord(unit(), {name, std::span<float>(v)});
    }
    int words(float* out, int n) { return rf::readRecord(unit(), {std::span<float>(out, static_cast<std::size_t>(n))}); }
    int textRecord(std::string& t, int n) {
        t.assign(static_cast<std::size_t>(n), ' ');
        return rf::readRecord(unit(), {std::span<char>(t.data(), t.size())});
    }

    // Reports a failed read, keeps its I/O status and returns the code for the kind of file.
    // Callers pass conversion errors of a formatted line through here too, not just read errors.
    int readError(int st) {
        status = st;
        if (formatted()) {
            say("Error reading formatted results file.");
            if (loader)
                say(dhsFormat("IOSTAT =%6d", st));
            else
                say(dhsFormat("IOSTAT =%6d Unit%4d", st, unit()));
            return dg::kFormattedRead;
        }
        say("Error reading unformatted results file.");
        say(dhsFormat("Status%6d Unit%4d Record length%6d", st, unit(), slot.recsize));
        return dg::kBinaryRead;
    }
    int overflow(int st) {
        say(dhsFormat("Overflow or Underflow occurred when reading formatted results file.%6d", st));
        status = st;
        return dg::kFormattedRead;
    }
    // A record of classes 2, 3 and 5 ends where the next name appears, so the line that shows the
    // end already belongs to the next record. It is kept for the next call; a formatted one stays
    // raw text until then, since the width for first lines is applied there.
    void keepAhead(const FixedText<8>& name, const std::string& text, const std::array<float, 4>& v) {
        slot.aheadName = name;
        slot.aheadText = text;
        slot.aheadRaw = formatted();
        slot.ahead = v;
    }
    // Stores the end of the file as if a line named ENDFILE had been read. The next
    // sequentialRecord then reports the end from the look-ahead and does not read past the end.
    void endAhead() {
        slot.aheadName = "ENDFILE";
        slot.aheadRaw = false;
        slot.ahead = {};
    }

    // Continuation lines of a class 2, 3 or 5 record into BUF from word `from`
    // (1-based) until a named line, the end of the file or MAXW; the words read.
    // stop := the reason: 0 named line or end, 1 MAXW reached.
    int lines(std::span<float> BUF, int from, int MAXW, bool& full, int& err) {
        full = false;
        err = 0;
        int w = from;
        FixedText<8> name;
        std::string text;
        std::array<float, 4> v{};
        while (true) {
            // Room for a whole line is tested before the line is read, so a line that does not fit
            // stays in the file for a later GREM73. With from = 6 and MAXW = 10 one line fills
            // words 6 to 9; the next would need word 13, so full is set and 4 is returned.
            if (w + 3 > MAXW || w + 3 > static_cast<int>(BUF.size())) {
                full = true;
                break;
            }
            const int st = line(name, text, v);
            if (st == -1) {
                endAhead();
                break;
            }
            if (st != 0) {
                err = readError(st);
                break;
            }
            // A name means a new record. The line is put in the look-ahead and its values do not
            // go into BUF.
            if (!name.isBlank()) {
                keepAhead(name, text, v);
                break;
            }
            if (formatted()) {
                // Continuation lines of these classes are read in width 16, even if the slot is
                // set to 24.
                const int ps = parse(text, 16, v);
                if (ps != 0) {
                    err = ps == rf::kRealOutOfRange ? overflow(ps) : readError(ps);
                    break;
                }
            }
            std::copy(v.begin(), v.end(), BUF.begin() + (w - 1));
            w += 4;
        }
        return w - from;
    }

    // n words of a class 0 or 1 record into BUF from word `from`: continuation lines
    // in the file's width, binary records of the record size, or line records.
    int classZeroWords(std::span<float> BUF, int from, int n, int& err) {
        // Unlike lines, this one knows how many words to fetch, so it needs no look-ahead to find
        // the end, except in the last branch. It returns the words stored, also when err is set.
        err = 0;
        int got = 0;
        if (formatted()) {
            std::string text;
            std::array<float, 4> v{};
            while (got < n) {
                const int st = rf::readLine(unit(), text);
                // The count word promised more, so the end of a formatted file in the middle of
                // the record is an error here.
                if (st == -1) {
                    err = readError(-1);
                    return got;
                }
                if (st != 0) {
                    err = readError(st);
                    return got;
                }
                const int ps = parse(text, valueWidth(slot), v);
                if (ps != 0) {
                    err = ps == rf::kRealOutOfRange ? overflow(ps) : readError(ps);
                    return got;
                }
                // The last line may be partly used: for n = 6 the first line gives four words and
                // the second two.
                const int m = std::min(4, n - got);
                std::copy_n(v.begin(), m, BUF.begin() + (from - 1 + got));
                got += m;
            }
            return got;
        }
        // Binary files with a record size hold the words in pieces of that size, the last one
        // shorter. With recsize = 100 and n = 250 the reads are 100, 100 and 50 words, and a
        // request has to follow these borders.
        if (slot.recsize > 0) {
            while (got < n) {
                const int m = std::min(slot.recsize, n - got);
                const int st = words(BUF.data() + from - 1 + got, m);
                if (st != 0) {
                    err = readError(st);
                    return got;
                }
                got += m;
            }
            return got;
        }
        bool full = false;
        // Binary line records carry a name field, so a record shorter than its count can be
        // noticed: a named line or the end of the file ends it without an error, and the caller
        // sees fewer words than asked for.
        while (got < n) {
            std::array<float, 4> v{};
            FixedText<8> name;
            std::string text;
            const int st = line(name, text, v);
            if (st == -1) {
                endAhead();
                return got;
            }
            if (st != 0) {
                err = readError(st);
                return got;
            }
            if (!name.isBlank()) {
                keepAhead(name, text, v);
                return got;
            }
            const int m = std::min(4, n - got);
            std::copy_n(v.begin(), m, BUF.begin() + (from - 1 + got));
            got += m;
        }
        (void)full;
        return got;
    }

    // One text line of n characters (TD form: from column 9, or a binary record of n
    // characters; 72-character form: columns 1-72 or a 72-byte record).
    int textLine(bool td, int n, std::string& t) {
        if (formatted()) {
            std::string text;
            const int st = rf::readLine(unit(), text);
            if (st != 0) return st;
            const std::size_t first = td ? 8 : 0;
            // Text shorter than n characters is filled up with blanks, so the caller packs the
            // same number of words for each line. A line that ends before column 9 gives an
            // all-blank text in the TD form.
            t = text.size() > first ? text.substr(first, static_cast<std::size_t>(n)) : std::string();
            t.resize(static_cast<std::size_t>(n), ' ');
            return 0;
        }
        return textRecord(t, n);
    }
};

// Packs t into BUF from word w (1-based); the words used, 0 when they do not fit.
int packInto(std::span<float> BUF, int w, std::string_view t) {
    // The packed words are integers whose bit patterns are copied into the float buffer unchanged.
    // They are not numbers there, so code that rounds or scales the words of BUF must leave them
    // alone.
    std::array<int, 22> words{};
    int nchar = 0, nwords = 0;
    TXPK73(t, nchar, words, nwords);
    if (w < 1 || w + nwords - 1 > static_cast<int>(BUF.size())) return 0;
    std::memcpy(BUF.data() + w - 1, words.data(), static_cast<std::size_t>(nwords) * sizeof(int));
    return nwords;
}

// Words one packed line takes: a word for each started group of four characters and one more. 72
// characters need 71 / 4 + 2 = 19 words, 80 need 21, and longer lines count as 80.
int packedWords(int chars) { return chars <= 0 ? 2 : (std::min(chars, 80) - 1) / 4 + 2; }

// The next two name the places in the look-ahead values where a cut text record leaves its
// position: the first line not yet read and the last line of the record. They have this meaning
// while aheadName is blank.
float& counterLine(DgFileSlot& s) { return s.ahead[2]; }
float& counterTotal(DgFileSlot& s) { return s.ahead[3]; }

// Text lines first..last of n characters into BUF from word w; after each line but
// the last, the next one of the same length must fit within MAXW, else the record is
// cut (7304) with the counters kept in the look-ahead values.
int readTextLines(Reader& r, bool td, int n, int first, int last, std::span<float> BUF, int& NW, int& MAXW,
                  bool nameLines, int& err, bool countWord = true) {
    err = 0;
    const int per = packedWords(n);
    for (int i = first; i <= last; ++i) {
        if (NW + per > MAXW || NW + per > static_cast<int>(BUF.size())) {
            // Name lines cannot be continued later, as the counters have no place for the text
            // lines that follow them. A lack of room is therefore an error instead of a cut.
            if (nameLines) {
                say("Record is too long to fit in record array.");
                err = dg::kTooLong;
                return 0;
            }
            counterLine(r.slot) = static_cast<float>(i);
            counterTotal(r.slot) = static_cast<float>(last);
            // GREM73 does not see the record's first line again, so the line length of the TD form
            // is kept with the counters.
            r.slot.tdChars = td ? n : 0;
            // MAXW tells the caller how many words were really filled, along with the long-record
            // status.
            MAXW = NW;
            return dg::kLongRecord;
        }
        std::string t;
        const int st = r.textLine(td, n, t);
        if (st != 0) {
            err = r.readError(st);
            return 0;
        }
        if (!td && DGSTATE.IPRLEV >= 1) dhsPrint("     " + t);
        if (td && DGSTATE.IPRLEV > 2) dhsPrint(" " + t);
        NW += packInto(BUF, NW + 1, t);
        // Word 1 follows the length after each line. GREM73 switches this off, because its buffer
        // starts with text words and has no length word.
        if (countWord && !BUF.empty()) BUF[0] = static_cast<float>(NW);
    }
    // A record read to its end must leave no counters, or a later GREM73 would take following
    // lines for its rest. Name lines skip this, as their text lines are still to come.
    if (!nameLines) counterLine(r.slot) = counterTotal(r.slot) = 0.0f;
    return 0;
}

// Tested before a count is rounded to an integer: NaN, infinity and values beyond the integer
// range would not convert to a usable number.
bool countOk(float v) { return std::isfinite(v) && std::fabs(v) < 2147483647.0f; }

// A data-group definition record: the pointer-table information goes to the output.
int definition(Reader& r, const FixedText<8>& name, const std::array<float, 4>& v) {
    // A definition is marked by a negative first value whose size N is the number of values. With
    // N from 1 to 3 the code is N - 1 and the extents follow at once; otherwise the second value
    // is the code and the extents start at the third.
    const int N = -roundField(v[0]);
    std::array<int, 3> ext{0, 0, 0};
    int code = 0;
    if (N >= 1 && N <= 3) {
        code = N - 1;
        ext = {roundField(v[1]), roundField(v[2]), 0};
    } else {
        code = roundField(v[1]);
        ext = {roundField(v[2]), roundField(v[3]), 0};
        // More than four values go on in further lines, which have to be read here so that the
        // file stands at the next record. Up to eight of them are taken, the first one as the
        // third extent.
        if (N > 4) {
            std::array<float, 8> more{};
            int err = 0;
            const int n = std::min(N - 4, 8);
            r.classZeroWords(more, 1, n, err);
            if (err != 0) return err;
            ext[2] = roundField(more[0]);
            const int nref = code % 10;
            // The width follows the extents, one for each reference. With code 12 there are 2
            // references, so it is value 5: the first four values are in v, and value 5 is
            // more[0].
            const int at = nref + 3;  // value number of the output width
            if (N > nref + 2 && at >= 1 && at <= std::min(N, 12)) {
                const float w = at <= 4 ? v[static_cast<std::size_t>(at - 1)] : more[static_cast<std::size_t>(at - 5)];
                // A width of 24 is passed on as 200 added to the code, so 12 becomes 212. The
                // limit of 100 keeps codes that already carry a hundreds digit as they are.
                if (static_cast<int>(w) == 24 && code < 100) code += 200;
            }
        }
    }
    int e = 0;
    PTAB73(name.view(), ext, code, e);
    // Positive statuses from PTAB73 are notices and are dropped; a negative one ends the read.
    return e < 0 ? e : 0;
}

// Reads the next record of a sequential file. The loop takes a first line, from the look-ahead or
// the file, and uses up definitions, record sizes, the 16-wide format line and nameless lines on
// the way. The first other record is then completed according to its name or its class IREC, and
// what does not fit is left for GREM73.
int sequentialRecord(bool loader, FixedText<8>& NAME, int& NW, std::span<float> BUF, int& MAXW) {
    DataGroupState& s = DGSTATE;
    Reader r{dgSlot(s.IFCUR), loader ? "GREC73_R" : "GREC73", loader};
    DgFileSlot& slot = r.slot;
    // The caller's limit is lowered to the size of BUF, so the lines below can test against MAXW
    // alone.
    MAXW = std::min<int>(MAXW, static_cast<int>(BUF.size()));
    NW = 0;
    for (int guard = 0;; ++guard) {
        FixedText<8> name;
        std::array<float, 4> v{};
        if (!slot.aheadName.isBlank()) {
            name = slot.aheadName;
            v = slot.ahead;
            if (slot.aheadRaw) {
                // The held line was kept as text and is parsed now, with the width the slot has at
                // this moment.
                const int ps = r.parse(slot.aheadText, valueWidth(slot), v);
                slot.aheadRaw = false;
                if (ps != 0) {
                    slot.aheadName = "";
                    return ps == rf::kRealOutOfRange ? r.overflow(ps) : r.readError(ps);
                }
            }
            // The look-ahead is used up. Clearing the values as well wipes counters that would
            // otherwise be taken for the rest of a cut record.
            slot.aheadName = "";
            slot.ahead = {};
        } else {
            std::string text;
            const int st = r.line(name, text, v);
            if (st == -1) {
                say("End of result file data.");
                NAME = "";
                return dg::kEndOfFile;
            }
            if (st != 0) return r.readError(st);
            if (r.formatted()) {
                const int ps = r.parse(text, valueWidth(slot), v);
                if (ps != 0) return ps == rf::kRealOutOfRange ? r.overflow(ps) : r.readError(ps);
            }
        }
        NAME = name;
        if (s.IPRLEV > 1) dhsPrint(" " + std::string(r.routine) + ", IDGR: " + std::string(name.view()));
        if (s.IPRLEV > 2) recordTrace(name, v);
        const std::string_view n = name.trimmed();
        // A negative first value normally marks a definition. The loader on a file that is not
        // UNFORMATTED first asks FDGR73: in a group that has a pointer table, or is known with
        // class 2 to 4, the first value can be ordinary data and may be negative, so the line is
        // read as a record.
        if (v[0] < 0.0f && n != "IEND" && n != "ENDFILE") {
            bool ordinary = false;
            if (loader && !(slot.type.trimmed() == "UNFORMATTED")) {
                int ind = 0, nref = 0, irec = 0, st = 0;
                FDGR73(name.view(), ind, nref, irec, st);
                ordinary = ind > 0 || (st != dg::kUnknownGroup && irec >= 2 && irec <= 4);
            }
            if (!ordinary) {
                if (!countOk(v[0])) return r.readError(rf::kInputConversion);
                const int e = definition(r, name, v);
                if (e < 0) return e;
                // The definition went to the pointer tables and is not handed to the caller; the
                // loop goes on with the next line.
                continue;
            }
        }
        auto firstLineOnly = [&]() {
            for (int k = 0; k < 4 && k < MAXW; ++k) BUF[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
            NW = std::min(4, MAXW);
        };
        if (n == "IEND") {
            // The first value tells what ends: 0, 2 and 4 the data of the file, 1 the results of
            // one superelement. With another value the four words are returned with status 0.
            const int f = roundField(v[0]);
            firstLineOnly();
            if (f == 0 || f == 2 || f == 4) {
                if (s.IPRLEV >= 1) say("End of result file data.");
                return dg::kEndOfData;
            }
            if (f == 1) {
                if (s.IPRLEV >= 1) say("End of superelement results.");
                return dg::kEndOfSuper;
            }
            return 0;
        }
        if (n == "ENDFILE") {
            say("End of result file data.");
            return dg::kEndOfFile;
        }
        if (n == "IRECSIZE") {
            // Sets the piece size that classZeroWords uses for the binary records from here on. A
            // value below 1 is ignored and the old size stays.
            if (roundField(v[1]) >= 1) slot.recsize = roundField(v[1]);
            continue;
        }
        if (n.substr(0, std::min<std::size_t>(n.size(), 6)) == "FORMAT" && n.size() >= 6) {
            const int w = static_cast<int>(v[1]);
            // FORMAT16, or another FORMAT name with a width up to 16, switches back to the
            // standard width and is passed over. FORMAT24 or a width of 24 is reported to the
            // caller with NW = 0. A different width, say 20, matches neither and the line is
            // treated as a record.
            if (n == "FORMAT16" || (n != "FORMAT24" && w <= 16)) {
                slot.width = 16;
                continue;
            }
            if (n == "FORMAT24" || w == 24) {
                slot.width = 24;
                NW = 0;
                return dg::kFormat24;
            }
        }
        if (name.isBlank()) {
            // A nameless line here belongs to no record being read. It is skipped, with guard
            // limiting the number of passes.
            say("Unsupported data type ignored. " + std::string(name.view()));
            if (guard > 100000000) return dg::kFormattedRead;
            continue;
        }
        int IND = 0, NREF = 0, IREC = 0, st = 0;
        FDGR73(name.view(), IND, NREF, IREC, st);
        int status = st;
        // For a group FDGR73 does not know the class is set to 0, so the record is read by its
        // count word at the end of the loop. The status from FDGR73 is still returned with the
        // data.
        if (st == dg::kUnknownGroup) IREC = 0;
        if (n == "TEXT" || n == "DATE") {
            // The values move up by one, as word 1 is not in the file and is made here: it holds
            // the number of words in BUF. The third value is the number of 72-character lines that
            // follow.
            for (int k = 0; k < 4 && k + 1 < MAXW; ++k) BUF[static_cast<std::size_t>(k + 1)] = v[static_cast<std::size_t>(k)];
            NW = std::min(5, MAXW);
            BUF[0] = static_cast<float>(NW);
            int err = 0;
            const int lines = std::max(roundField(v[2]), 0);
            const int cut = readTextLines(r, false, 72, 1, lines, BUF, NW, MAXW, false, err);
            if (err != 0) return err;
            return cut != 0 ? cut : status;
        }
        if (IREC == 4) {
            // Both codes pack a number of lines and a line length as 100 * lines + characters: 272
            // means two lines of 72. Lengths above 80 are taken as 80. The loop below starts at 1
            // because the first value gives way to the length word.
            const int codnam = std::max(roundField(v[2]), 0), codtxt = std::max(roundField(v[3]), 0);
            for (int k = 1; k < 4 && k < MAXW; ++k) BUF[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
            NW = std::min(4, MAXW);
            BUF[0] = static_cast<float>(NW);
            int err = 0;
            // The name lines come first in the file and must be read whole before the text lines.
            // Their length can differ from that of the text.
            readTextLines(r, true, std::min(codnam % 100, 80), 1, codnam / 100, BUF, NW, MAXW, true, err);
            if (err != 0) return err;
            const int cut = readTextLines(r, true, std::min(codtxt % 100, 80), 1, codtxt / 100, BUF, NW, MAXW, false, err);
            if (err != 0) return err;
            return cut != 0 ? cut : status;
        }
        if (n == "BNWALO" || n == "BEWALO1") {
            for (int k = 0; k < 4 && k + 1 < MAXW; ++k) BUF[static_cast<std::size_t>(k + 1)] = v[static_cast<std::size_t>(k)];
            const double v3 = roundField(v[2]), v4 = roundField(v[3]);
            // The length follows from the third and fourth values. With v3 = 2 and v4 = 3, BNWALO
            // has 3 * 3 + 5 = 14 words and BEWALO1 3 * 10 + 6 = 36. The product is formed in
            // double because it could exceed an integer, and is then limited.
            const double words = n == "BNWALO" ? v4 * (v3 + 1) + 5 : v4 * (3 * v3 + 4) + 6;
            long long len = words >= 2147483647.0 ? 2147483647LL : static_cast<long long>(words);
            if (len < 5) len = 5;
            // A cut keeps whole lines of four after the first line.
            NW = static_cast<int>(len > MAXW ? std::max(1 + (MAXW - 1) / 4 * 4, 5) : len);
            if (NW > MAXW) NW = MAXW;
            if (len > MAXW) {
                status = dg::kLongRecord;
                // Leaves the number of unread words for GREM73, 40 - 17 = 23 in that example.
                slot.ahead[0] = static_cast<float>(len - NW);
            }
            // Word 1 is the full length, also when the record is cut, so a caller can see how much
            // is still to come.
            BUF[0] = static_cast<float>(len > 2147483647LL ? 2147483647LL : len);
            int err = 0;
            if (NW > 5) {
                if (r.formatted()) {
                    // The remainder in the standard width, four values a line.
                    const int keep = slot.width;
                    slot.width = 16;
                    r.classZeroWords(BUF, 6, NW - 5, err);
                    slot.width = keep;
                } else {
                    // In a binary file the words after the first line form one record and are
                    // fetched by a single read.
                    const int st2 = r.words(BUF.data() + 5, NW - 5);
                    if (st2 != 0) err = r.readError(st2);
                }
            }
            if (err != 0) return err;
            return status;
        }
        // These classes do not state their length. Lines are taken until the next name, which
        // stays in the look-ahead, and word 1 becomes the number of words stored. It is written
        // before and after, as the length is not known until lines returns.
        if (IREC >= 2) {
            for (int k = 0; k < 4 && k + 1 < MAXW; ++k) BUF[static_cast<std::size_t>(k + 1)] = v[static_cast<std::size_t>(k)];
            NW = std::min(5, MAXW);
            BUF[0] = static_cast<float>(NW);
            bool full = false;
            int err = 0;
            const int got = r.lines(BUF, NW + 1, MAXW, full, err);
            if (err != 0) return err;
            NW += got;
            BUF[0] = static_cast<float>(NW);
            if (full) {
                // On a cut, MAXW and word 1 tell what was stored; the unread lines are the next
                // ones in the file and GREM73 goes on with them.
                MAXW = NW;
                return dg::kLongRecord;
            }
            return status;
        }
        // Class 0 or 1, and every unknown group: the first value is the count word.
        if (!countOk(v[0])) return r.readError(rf::kInputConversion);
        const int count = roundField(v[0]);
        for (int k = 0; k < 4 && k < MAXW; ++k) BUF[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
        // Up to four words are on the line already read. A count of 3 gives NW = 3, though the
        // fourth value is copied too if there is room.
        if (count <= 4) {
            NW = std::max(std::min(count, MAXW), 0);
            return status;
        }
        int want = count;
        const bool byRecords = !r.formatted() && slot.recsize > 0;
        if (count > MAXW) {
            status = dg::kLongRecord;
            // A cut has to fall on a border of the file's pieces, or the next read would start
            // inside one. With recsize = 100 and MAXW = 250 it is 4 + 246 / 100 * 100 = 204 words;
            // in lines of four MAXW = 10 gives 8.
            want = byRecords ? 4 + (MAXW - 4) / slot.recsize * slot.recsize : MAXW / 4 * 4;
            if (want < 4) want = std::min(MAXW, 4);
        }
        int err = 0;
        const int got = want > 4 ? r.classZeroWords(BUF, 5, want - 4, err) : 0;
        if (err != 0) return err;
        NW = 4 + got;
        // The words still unread, kept for GREM73. The first line was cleared from the look-ahead,
        // so aheadName is blank and the value cannot be mistaken for a held line.
        if (status == dg::kLongRecord) slot.ahead[0] = static_cast<float>(count - NW);
        return status;
    }
}

// ---------------------------------------------------------------- direct-access files

struct Found {
    int IND = 0, NREF = 0, IREC = 0, P = 1;
};

// Asks FDGR73 for the group's table index, reference count and class. IND = 0 means that the group
// has no pointer table, and callers must test this before they use dgWord.
Found lookup(std::string_view name, int& st) {
    Found f;
    FDGR73(name, f.IND, f.NREF, f.IREC, st);
    if (f.IND > 0) f.P = std::max(dgWord(f.IND, NRTAB) / 100, 1);
    return f;
}

void errorReturn(const char* routine, int code) {
    dhsPrint(dhsFormat(" *** ERROR RETURN FROM %s, ERROR FLAG =%6d", routine, code));
}

// The record at ptr into BUF (at most MAXW words); the status.
int readRecordAt(const char* routine, const FixedText<8>& name, const Found& f, int ptr, int& NW, std::span<float> BUF,
                 int MAXW, const std::array<int, 3>& refs) {
    const int file = dgWord(f.IND, IFTAB);
    float count = 0.0f;
    int p = ptr;
    // The first word alone is read to learn the length, so that the second read neither runs past
    // the record nor past BUF.
    MARS02(file, p, 1, std::span<float>(&count, 1));
    if (DHSCTL.IERR < 0) {
        dgio::takeStorageStatus();
        say("Error reading addressable results file.");
        say(dhsFormat("NREF:%2d IREC:%2d IND:%6d IDSEQ:%11d", f.NREF, f.IREC, f.IND, dgWord(f.IND, IDSEQ)));
        errorReturn(routine, dg::kResultsRead);
        return dg::kResultsRead;
    }
    // A count that is no usable number becomes 0 and is reported as an empty record. The pointer
    // and references are put in the message, as the data themselves say nothing about where they
    // came from.
    const int c = countOk(count) ? roundField(count) : 0;
    if (c < 1) {
        say("Record is empty or destroyed. IDGR: " + std::string(name.view()));
        say(dhsFormat("POINTER:%11d NWG:%11d", ptr, c));
        say(dhsFormat("NREF:%2d IREF:%11d%11d%11d", f.NREF, refs[0], refs[1], refs[2]));
        errorReturn(routine, dg::kEmptyRecord);
        return dg::kEmptyRecord;
    }
    const int cap = std::min<int>(MAXW, static_cast<int>(BUF.size()));
    int status = 0;
    NW = c;
    // A longer record is delivered in part: NW is the room and the status kLongRecord. Word 1 in
    // BUF still has the full length.
    if (c > cap) {
        status = dg::kLongRecord;
        NW = std::max(cap, 0);
    }
    // Both reads start at the same place, so word 1 arrives again as part of the record.
    p = ptr;
    if (NW > 0) MARS02(file, p, NW, BUF.first(static_cast<std::size_t>(NW)));
    if (DHSCTL.IERR < 0) {
        dgio::takeStorageStatus();
        say("Error reading addressable results file.");
        errorReturn(routine, dg::kResultsRead);
        return dg::kResultsRead;
    }
    return status;
}

// Steps the cursors of a two- or three-reference walk; false at the end.
bool stepCursors(int IND, int nref) {
    // The third limit is 1 with two references, so the common test below needs no special case.
    // The cursors are taken as pointers into the table's own words and so keep their place between
    // calls.
    const int n[3] = {dgWord(IND, NWALL), dgWord(IND, NWALL2), nref == 3 ? dgWord(IND, NWALL3) : 1};
    int* c[3] = {&dgWord(IND, IDSEQ), &dgWord(IND, IDSEQ2), &dgWord(IND, IDSEQ3)};
    const int mode = dgWord(IND, MODSEQ);
    std::array<int, 3> order{};  // fastest first
    // The first index listed runs fastest. With two references, mode 2 varies the first one:
    // (1,1), (2,1), (1,2). Other modes vary the second: (1,1), (1,2), (1,3) and then (2,1) for a
    // second limit of 3.
    if (nref == 2)
        order = mode == 2 ? std::array<int, 3>{0, 1, 2} : std::array<int, 3>{1, 0, 2};
    else if (mode == 2)
        order = {2, 0, 1};
    else if (mode == 3)
        order = {0, 1, 2};
    else
        order = {2, 1, 0};
    const int count = nref;
    // Zero cursors stand for a walk not yet begun. The first step goes to 1 in each reference and
    // fails if one of the limits is empty.
    if (*c[0] == 0 && *c[1] == 0 && (nref == 2 || *c[2] == 0)) {
        *c[0] = *c[1] = 1;
        if (nref == 3) *c[2] = 1;
        return n[0] >= 1 && n[1] >= 1 && n[2] >= 1;
    }
    // Works like a counter with carry: the fastest cursor goes up, and if it passes its limit it
    // returns to 1 and the next one goes up. When the slowest overflows too, the walk is at its
    // end.
    for (int k = 0; k < 3; ++k) {
        const int i = order[static_cast<std::size_t>(k)];
        if (i >= count) continue;
        if (++*c[i] <= n[i]) return true;
        *c[i] = 1;
    }
    return false;
}

int slotPosition(int IND, int nref, int r1, int r2, int r3) {
    // The position is worked out in 64 bits, because the product of the extents could overflow an
    // integer before it is added.
    const long long n2 = dgWord(IND, NWALL2), n3 = nref == 3 ? dgWord(IND, NWALL3) : 1;
    if (nref <= 1) return dgWord(IND, IPTAB) + r1;
    // The last reference runs fastest in the table. With IPTAB = 100, a second extent of 3 and
    // references (2, 1) the slot is 100 + (1 * 3 + 0) * 1 + 1 = 104.
    return static_cast<int>(dgWord(IND, IPTAB) + ((r1 - 1) * n2 + (r2 - 1)) * n3 + (nref == 3 ? r3 : 1));
}

// Delivers the next record in the walk order of the group. The place lies in the table words IDSEQ
// to IDSEQ3, with IPSEQ for a chain of records at one slot, so GRST73, GRES73 and GREM73 influence
// what comes next.
int directRecord(const FixedText<8>& name, int& NW, std::span<float> BUF, int MAXW) {
    DataGroupState& s = DGSTATE;
    if (s.IPRLEV >= 4) dhsPrint(" GREC73, IDGR: " + std::string(name.view()));
    int st = 0;
    const Found f = lookup(name.view(), st);
    NW = 0;
    if (f.IND == 0) {
        if (s.IPRLEV >= 1) say("Pointer table does not exist. IDGR: " + std::string(name.view()));
        return dg::kPredefined;
    }
    const int IND = f.IND;
    // The pointer to the next record of a chain is stored in front of the record, NSPI words ahead
    // of it and at least one.
    const int link = std::max(DHSWRD.NSPI, 1);
    int ptr = 0;
    // A chain begun earlier is followed to its end before the cursors move: IPSEQ then points to
    // the next record of the same slot.
    if (f.IREC == 5 && dgWord(IND, IPSEQ) >= 1) {
        ptr = dgWord(IND, IPSEQ);
    } else {
        auto end = [&]() {
            // Zero cursors make the next call start the group again, so the end status comes once
            // per walk.
            dgWord(IND, IDSEQ) = dgWord(IND, IDSEQ2) = dgWord(IND, IDSEQ3) = 0;
            if (s.IPRLEV >= 1) say("End of data group type. " + std::string(name.view()));
            return dg::kNoMoreRecords;
        };
        while (true) {
            if (f.NREF <= 1) {
                if (++dgWord(IND, IDSEQ) > dgWord(IND, NWTAB)) return end();
            } else {
                // Extents not yet set mean the table is still in its temporary form. Positions for
                // two or three references cannot be worked out then, so the walk is refused.
                if (dgWord(IND, NWALL) < 1) {
                    say("Pointer table is temporary and not completed. " + std::string(name.view()));
                    return dg::kNotCompleted;
                }
                if (!stepCursors(IND, f.NREF)) return end();
            }
            const int pos = slotPosition(IND, f.NREF, dgWord(IND, IDSEQ), dgWord(IND, IDSEQ2), dgWord(IND, IDSEQ3));
            if (!dgio::readWord(dgWord(IND, IATAB), dgWord(IND, IFTAB), pos, ptr)) {
                dgio::takeStorageStatus();
                say("Error reading pointer table.");
                errorReturn("GREC73", dg::kTableRead);
                return dg::kTableRead;
            }
            // Slots without a record are passed over, so the caller sees existing records only and
            // the end when none is left.
            if (ptr > 0) break;
        }
    }
    int status = 0;
    if (f.IREC == 5) {
        int next = 0;
        if (!dgio::readWord(0, dgWord(IND, IFTAB), ptr - link, next)) {
            dgio::takeStorageStatus();
            say("Error reading addressable results file.");
            errorReturn("GREC73", dg::kResultsRead);
            return dg::kResultsRead;
        }
        // Kept for the next call. A value below 1 ends the chain, and the following call goes back
        // to stepping the cursors.
        dgWord(IND, IPSEQ) = next;
        status = next >= 1 ? dg::kChainFollows : dg::kChainLast;
    }
    const std::array<int, 3> refs{dgWord(IND, IDSEQ), dgWord(IND, IDSEQ2), dgWord(IND, IDSEQ3)};
    const int rs = readRecordAt("GREC73", name, f, ptr, NW, BUF, MAXW, refs);
    if (rs < 0) return rs;
    TXCK73(name.view(), dgWord(IND, IFTAB), BUF, NW);
    if (s.IPRLEV >= 4) recordTrace(name, firstWords(BUF, NW));
    // The long-record status takes the place of the chain status. The chain is still followed, as
    // that depends on IPSEQ and not on the status returned.
    return rs != 0 ? rs : status;
}

void grec(bool loader, FixedText<8>& NAME, int& NW, std::span<float> BUF, int& MAXW, int& IERR) {
    IERR = 0;
    DataGroupState& s = DGSTATE;
    const char* routine = loader ? "GREC73_R" : "GREC73";
    const std::string_view type = s.IFCUR > 0 ? dgSlot(s.IFCUR).type.trimmed() : std::string_view();
    // KELDOR files are read through the pointer tables, the two sequential types line by line.
    // NAME is the group asked for in the first case and the name of the record found in the
    // second.
    if (type == "KELDOR") {
        IERR = directRecord(NAME, NW, BUF, MAXW);
        return;
    }
    if (type != "FORMATTED" && type != "UNFORMATTED") {
        say("Impossible file type for operation. " + std::string(type));
        IERR = dg::kWrongFileType;
        errorReturn(routine, IERR);
        return;
    }
    IERR = sequentialRecord(loader, NAME, NW, BUF, MAXW);
    // The end of the file is a normal end for a sequential reader, so it is passed on without an
    // error line.
    if (IERR < 0 && IERR != dg::kEndOfFile) errorReturn(routine, IERR);
}

// Reads on in a record. On a KELDOR file IREF and IPOS choose the record and the first word. On a
// sequential file the rest of the record last cut by GREC73 is read from the file's present place,
// and IREF has no part in it.
void grem(bool loader, std::string_view NAME, int& NW, std::span<const int> IREF, int NREF, int IPOS,
          std::span<float> BUF, int& MAXW, int& IERR) {
    IERR = 0;
    DataGroupState& s = DGSTATE;
    const char* routine = loader ? "GREM73_R" : "GREM73";
    (void)NREF;  // the group's own count of references is used
    const FixedText<8> name = groupName(NAME);
    const std::string_view type = s.IFCUR > 0 ? dgSlot(s.IFCUR).type.trimmed() : std::string_view();
    auto iref = [&](int k) { return static_cast<std::size_t>(k - 1) < IREF.size() ? IREF[static_cast<std::size_t>(k - 1)] : 0; };
    MAXW = std::min<int>(MAXW, static_cast<int>(BUF.size()));
    if (type == "KELDOR") {
        if (s.IPRLEV >= 4) dhsPrint(" GREM73, IDGR: " + std::string(name.view()) + dhsFormat("%11d", iref(1)));
        int st = 0;
        const Found f = lookup(name.view(), st);
        if (f.IND == 0) {
            IERR = dg::kPredefined;
            say("Pointer table does not exist, IDGR: " + std::string(name.view()));
            return;
        }
        const int IND = f.IND;
        const int nref = std::max(f.NREF, 1);
        // The references are tested against the allocated extents before a position is formed,
        // since a position outside would read a word that belongs to something else.
        bool inside = iref(1) >= 1;
        if (nref == 1) inside = inside && iref(1) <= dgWord(IND, NWTAB);
        if (nref >= 2) {
            if (dgWord(IND, NWALL) < 1) {
                IERR = dg::kNotCompleted;
                return;
            }
            inside = inside && iref(1) <= dgWord(IND, NWALL) && iref(2) >= 1 && iref(2) <= dgWord(IND, NWALL2);
        }
        if (nref == 3) inside = inside && iref(3) >= 1 && iref(3) <= dgWord(IND, NWALL3);
        if (!inside) {
            IERR = dg::kOutsideTable;
            say("Reference outside pointer table." + std::string(" IDGR: ") + std::string(name.view()) +
                dhsFormat(" NREF:%2d IREF:%11d", nref, iref(1)));
            return;
        }
        // The cursors move to this record, so a following GREC73 goes on from here and not from
        // its own last place.
        dgWord(IND, IDSEQ) = iref(1);
        if (nref >= 2) dgWord(IND, IDSEQ2) = iref(2);
        if (nref == 3) dgWord(IND, IDSEQ3) = iref(3);
        int ptr = 0;
        if (!dgio::readWord(dgWord(IND, IATAB), dgWord(IND, IFTAB), slotPosition(IND, nref, iref(1), iref(2), iref(3)), ptr)) {
            dgio::takeStorageStatus();
            say("Error reading from pointer table. IDGR: " + std::string(name.view()));
            IERR = dg::kTableRead;
            errorReturn(routine, IERR);
            return;
        }
        if (ptr < 1) {
            IERR = dg::kNoRecord;
            say("Record does not exist." + std::string(" IDGR: ") + std::string(name.view()) +
                dhsFormat(" NREF:%2d IREF:%11d", nref, iref(1)));
            return;
        }
        const int file = dgWord(IND, IFTAB);
        float count = 0.0f;
        int p = ptr;
        MARS02(file, p, 1, std::span<float>(&count, 1));
        // A failed read and an unusable count both give 0 and end as an empty record. The storage
        // status is taken over just after, so it does not linger.
        const int c = DHSCTL.IERR >= 0 && countOk(count) ? roundField(count) : 0;
        if (DHSCTL.IERR < 0) dgio::takeStorageStatus();
        if (c < 1) {
            say("Record is empty or destroyed. IDGR: " + std::string(name.view()));
            IERR = dg::kEmptyRecord;
            errorReturn(routine, IERR);
            return;
        }
        if (c < IPOS || IPOS < 1) {
            IERR = dg::kBeyondRecord;
            // NW is the full length of the record here, which lets the caller see how far IPOS is
            // beyond it.
            NW = c;
            say("Pointer is outside record size. " + dhsFormat("%11d%11d", iref(1), IPOS));
            return;
        }
        // Words from IPOS to the end, both included: a record of 20 words read from 15 gives 6. If
        // the room is smaller, the first part is given with kLongRecord and a later call can start
        // at a higher IPOS.
        int n = c - IPOS + 1;
        if (n > MAXW) {
            n = MAXW;
            IERR = dg::kLongRecord;
        }
        NW = n;
        p = ptr + IPOS - 1;
        if (n > 0) MARS02(file, p, n, BUF.first(static_cast<std::size_t>(n)));
        if (DHSCTL.IERR < 0) {
            dgio::takeStorageStatus();
            IERR = dg::kResultsRead;
            say("Error reading addressable results file.");
            errorReturn(routine, IERR);
        }
        return;
    }
    if (type != "FORMATTED" && type != "UNFORMATTED") {
        say("Impossible file type for operation. " + std::string(type));
        IERR = dg::kWrongFileType;
        errorReturn(routine, IERR);
        return;
    }
    Reader r{dgSlot(s.IFCUR), routine, loader};
    DgFileSlot& slot = r.slot;
    int ind = 0, nref = 0, irec = 0, st = 0;
    FDGR73(name.view(), ind, nref, irec, st);
    if (st == dg::kUnknownGroup) irec = 0;
    const std::string_view n = name.trimmed();
    if (irec == 4) {
        // For text the counters left by the cut tell which line comes next. If there are none the
        // record was complete, and the call returns with NW as it came in.
        const int first = roundField(counterLine(slot)), last = roundField(counterTotal(slot));
        if (first < 1 || last < first) return;
        const bool td = !(n == "TEXT" || n == "DATE");
        const int chars = td ? slot.tdChars : 72;
        int w = 0;
        int err = 0;
        const int cut = readTextLines(r, td, chars, first, last, BUF, w, MAXW, false, err, false);
        // The words are added to the caller's NW, so the value from the read before must be passed
        // in unchanged to have the total.
        NW += w;
        if (err != 0) {
            IERR = err;
            errorReturn(routine, IERR);
            return;
        }
        IERR = cut;
        if (cut == 0 || loader) {
            if (cut == 0) counterLine(slot) = counterTotal(slot) = 0.0f;
        }
        return;
    }
    // BNWALO and BEWALO1 are kept out because their length is computed; their rest is counted in
    // ahead[0] and read further down.
    if (irec >= 2 && n != "BNWALO" && n != "BEWALO1") {
        bool full = false;
        int err = 0;
        if (!slot.aheadName.isBlank()) {
            // A held line shows that the next record has begun, so nothing of this one is left. NW
            // is then its total length: asked for from word 25, it had 24.
            NW = IPOS - 1;
            IERR = dg::kBeyondRecord;
            return;
        }
        const int got = r.lines(BUF, 1, MAXW, full, err);
        if (err != 0) {
            IERR = err;
            errorReturn(routine, IERR);
            return;
        }
        // Here the held line came from the read just made: the cut had fallen exactly at the end
        // of the record.
        if (got == 0 && !slot.aheadName.isBlank()) {
            NW = IPOS - 1;
            IERR = dg::kBeyondRecord;
            return;
        }
        // NW counts from the start of the record, not from the start of BUF: IPOS = 25 and 8 words
        // read give 32.
        NW = IPOS - 1 + got;
        if (full) IERR = dg::kLongRecord;
        return;
    }
    // Class 0 or 1 (and the remainder of BNWALO/BEWALO1): the words left.
    const int left = roundField(slot.ahead[0]);
    if (left <= 0) {
        NW = 0;
        return;
    }
    // Without room for one line of four no progress could be made, so this is an error and not
    // another cut.
    if (left > MAXW && MAXW < 4) {
        say("Record is too long to fit in record array.");
        say(" IDGR: " + std::string(name.view()) + dhsFormat(" NWR: %11d NREC:%11d LENREC:%6d", left, MAXW, slot.recsize));
        IERR = dg::kTooLong;
        errorReturn(routine, IERR);
        return;
    }
    int want = left;
    const bool byRecords = !r.formatted() && slot.recsize > 0;
    if (left > MAXW) {
        IERR = dg::kLongRecord;
        // Whole pieces again, so the next call starts on a border: recsize = 100 and MAXW = 250
        // give 200 words. Room smaller than one piece takes what fits.
        want = byRecords ? std::max(MAXW / slot.recsize * slot.recsize, std::min(MAXW, slot.recsize)) : MAXW / 4 * 4;
    }
    int err = 0;
    int got = 0;
    if (n == "BNWALO" || n == "BEWALO1") {
        const int keep = slot.width;
        // The rest of these two kinds is in width 16 whatever the file uses, as in the first read.
        // The file's own width is put back at once for the records that follow.
        slot.width = 16;
        got = r.classZeroWords(BUF, 1, want, err);
        slot.width = keep;
    } else {
        got = r.classZeroWords(BUF, 1, want, err);
    }
    if (err != 0) {
        IERR = err;
        errorReturn(routine, IERR);
        return;
    }
    NW = got;
    // Repeated calls work through a long record: each one lowers the count until it is 0 and the
    // call gives NW = 0.
    slot.ahead[0] = static_cast<float>(left - got);
}

}  // namespace

// Puts a group back before its first record. It acts on KELDOR files; for others it returns 0 and
// leaves the file where it is.
void GRST73(std::string_view NAME, int MODE, int& IERR) {
    IERR = 0;
    DataGroupState& s = DGSTATE;
    if (s.IFCUR <= 0 || dgSlot(s.IFCUR).type.trimmed() != "KELDOR") return;
    int st = 0;
    const Found f = lookup(NAME, st);
    const FixedText<8> name = groupName(NAME);
    if (f.IND == 0) {
        IERR = dg::kPredefined;
        if (s.IPRLEV >= 1) say("Pointer table does not exist, IDGR: " + std::string(name.view()));
        return;
    }
    if (MODE != 0) {
        // A nonzero MODE is stored for this group and also as the default in MODDEF. MODE 0 resets
        // the cursors and keeps the order set before.
        s.MODDEF = MODE;
        dgWord(f.IND, MODSEQ) = MODE;
    }
    // Clearing IPSEQ matters for chained groups: a pending chain would otherwise be followed
    // before the cursors are looked at.
    dgWord(f.IND, IDSEQ) = dgWord(f.IND, IPSEQ) = 0;
    if (f.NREF >= 2) dgWord(f.IND, IDSEQ2) = 0;
    if (f.NREF >= 3) dgWord(f.IND, IDSEQ3) = 0;
    // An empty table is told at once, so a caller need not read to find out.
    if (dgWord(f.IND, NWTAB) == 0) {
        IERR = dg::kNoMoreRecords;
        if (s.IPRLEV >= 1) say("End of data group type. " + std::string(name.view()));
    }
}

void GREC73(FixedText<8>& NAME, int& NW, std::span<float> BUF, int& MAXW, int& IERR) { grec(false, NAME, NW, BUF, MAXW, IERR); }
// Same read as GREC73 with the loader flag set: error lines carry this routine's name, and a
// negative first value is not at once taken for a definition in a file that is not UNFORMATTED.
void GREC73_R(FixedText<8>& NAME, int& NW, std::span<float> BUF, int& MAXW, int& IERR) { grec(true, NAME, NW, BUF, MAXW, IERR); }

void GREM73(std::string_view NAME, int& NW, std::span<const int> IREF, int NREF, int IPOS, std::span<float> BUF,
            int& MAXW, int& IERR) {
    grem(false, NAME, NW, IREF, NREF, IPOS, BUF, MAXW, IERR);
}
void GREM73_R(std::string_view NAME, int& NW, std::span<const int> IREF, int NREF, int IPOS, std::span<float> BUF,
              int& MAXW, int& IERR) {
    grem(true, NAME, NW, IREF, NREF, IPOS, BUF, MAXW, IERR);
}

// Counts the records of a group on a KELDOR file and gives the extents of its table in IREF. It
// reads the table without touching the cursors, so it can be called in the middle of a walk.
void GNRC73(std::string_view NAME, int& NREC, std::span<int> IREF, int& NREF, int& IERR) {
    IERR = 0;
    NREC = 0;
    DataGroupState& s = DGSTATE;
    const FixedText<8> name = groupName(NAME);
    auto setRef = [&](int k, int v) {
        if (static_cast<std::size_t>(k - 1) < IREF.size()) IREF[static_cast<std::size_t>(k - 1)] = v;
    };
    if (s.IFCUR <= 0 || dgSlot(s.IFCUR).type.trimmed() != "KELDOR") {
        IERR = dg::kWrongFileType;
        dhsPrint(dhsFormat(" *** ERROR GNRC73, FLAG=%6d Impossible file type for operation.", IERR));
        return;
    }
    int st = 0;
    const Found f = lookup(name.view(), st);
    NREF = f.NREF;
    if (f.IND == 0) {
        // Without a table the status of FDGR73 is returned, and the references are cleared so that
        // the caller does not use old extents.
        if (st == dg::kUnknownGroup) {
            if (s.IPRLEV >= 1) say("Unknown data group type " + std::string(name.view()));
            setRef(1, 0);
        } else {
            if (s.IPRLEV >= 1) say("No records of type " + std::string(name.view()));
            for (int k = 1; k <= NREF; ++k) setRef(k, 0);
        }
        IERR = st;
        return;
    }
    const int IND = f.IND;
    const int iatab = dgWord(IND, IATAB), file = dgWord(IND, IFTAB);
    const int n1 = dgWord(IND, NWTAB), n2 = dgWord(IND, NWTAB2), n3 = dgWord(IND, NWTAB3);
    bool failed = false;
    auto slotWord = [&](int pos) {
        int w = 0;
        // After the first failure no more words are read and 0 is returned; the loops see the flag
        // and stop, and the error is reported once at the end.
        if (!failed && !dgio::readWord(iatab, file, pos, w)) failed = true;
        return w;
    };
    const int link = std::max(DHSWRD.NSPI, 1);
    // Without references the table has no gaps to look for, and its extent is taken as the number
    // of records.
    if (f.NREF == 0) {
        NREC = n1;
        setRef(1, n1);
    } else if (f.NREF == 1) {
        setRef(1, n1);
        std::array<int, 300> run{};
        // The pointers are fetched in runs of up to 300, so a table of 650 slots takes runs of
        // 300, 300 and 50. The file is read a run at a time if IATAB gives no address; otherwise
        // slotWord takes them singly.
        for (int first = 1; first <= n1 && !failed; first += 300) {
            const int m = std::min(300, n1 - first + 1);
            if (iatab >= 1) {
                for (int k = 0; k < m; ++k) run[static_cast<std::size_t>(k)] = slotWord(dgWord(IND, IPTAB) + first + k);
            } else {
                int p = dgWord(IND, IPTAB) + first;
                MARI02(file, p, m, std::span<int>(run.data(), static_cast<std::size_t>(m)));
                failed = DHSCTL.IERR < 0;
            }
            // A slot counts if it holds a pointer of 1 or more, so numbers left out in the group
            // are not counted.
            for (int k = 0; k < m; ++k) NREC += run[static_cast<std::size_t>(k)] >= 1 ? 1 : 0;
        }
    } else {
        setRef(1, n1);
        setRef(2, n2);
        if (f.NREF == 3) setRef(3, n3);
        // An extent of 0 leaves nothing to count, and a negative NWALL is excluded by the next
        // test, so slotPosition works with set extents.
        const bool all = n1 != 0 && n2 != 0 && dgWord(IND, NWALL) != 0 && dgWord(IND, NWALL2) != 0 &&
                         (f.NREF == 2 || (n3 != 0 && dgWord(IND, NWALL3) != 0));
        if (all && dgWord(IND, NWALL) > 0)
            for (int a = 1; a <= n1 && !failed; ++a)
                for (int b = 1; b <= n2 && !failed; ++b)
                    for (int c = 1; c <= (f.NREF == 3 ? n3 : 1) && !failed; ++c) {
                        int ptr = slotWord(slotPosition(IND, f.NREF, a, b, c));
                        if (ptr < 1) continue;
                        ++NREC;
                        // In class 5 one slot can lead to several records. The chain is followed
                        // through the word in front of each record until it is below 1, with guard
                        // as a stop for a chain that does not end.
                        if (f.IREC != 5) continue;
                        for (int guard = 0; guard < 100000000 && !failed; ++guard) {
                            int next = 0;
                            if (!dgio::readWord(0, file, ptr - link, next)) failed = true;
                            if (next < 1) break;
                            ++NREC;
                            ptr = next;
                        }
                    }
    }
    if (failed) {
        dgio::takeStorageStatus();
        IERR = dg::kTableRead;
        dhsPrint(dhsFormat(" *** ERROR GNRC73, FLAG=%6d", IERR));
        say("Error reading pointer table.");
        return;
    }
    if (s.IPRLEV >= 4) dhsPrint(" GNRC73, IDGR: " + std::string(name.view()) + dhsFormat(" NREC:%11d", NREC));
}

// Reads the record with the given references from a KELDOR file and leaves the group's cursors on
// it, so GREC73 continues after it. Besides failures, IERR can report a cut record or, in class 5,
// whether another record of the chain follows.
void GRES73(std::string_view NAME, int& NW, std::span<const int> IREF, int NREF, std::span<float> BUF, int MAXW,
            int& IERR) {
    IERR = 0;
    NW = 0;
    DataGroupState& s = DGSTATE;
    const FixedText<8> name = groupName(NAME);
    auto iref = [&](int k) { return static_cast<std::size_t>(k - 1) < IREF.size() ? IREF[static_cast<std::size_t>(k - 1)] : 0; };
    if (s.IFCUR <= 0 || dgSlot(s.IFCUR).type.trimmed() != "KELDOR") {
        say("Impossible file type for operation. " +
            std::string(s.IFCUR > 0 ? dgSlot(s.IFCUR).type.trimmed() : std::string_view()));
        IERR = dg::kWrongFileType;
        errorReturn("GRES73", IERR);
        return;
    }
    if (s.IPRLEV >= 4) dhsPrint(" GRES73, IDGR: " + std::string(name.view()) + dhsFormat("%11d", iref(1)));
    int st = 0;
    const Found f = lookup(name.view(), st);
    if (f.IND == 0) {
        IERR = dg::kPredefined;
        if (s.IPRLEV >= 1) say("Pointer table does not exist, IDGR: " + std::string(name.view()));
        return;
    }
    const int IND = f.IND;
    int nref = f.NREF;
    // A wrong number of references is just reported. The group's own number decides, and
    // references the caller did not supply count as 0, which the range test below refuses.
    if (NREF != nref && nref >= 1)
        say("Wrong number of Reference values." + std::string(" IDGR: ") + std::string(name.view()) +
            dhsFormat(" NIREF:%2d NREF:%2d", NREF, nref));
    // A group without references is addressed by the sequence number of the record in its table,
    // given as the first reference.
    if (nref == 0) nref = 1;
    bool inside = iref(1) >= 1;
    if (nref == 1) inside = inside && iref(1) <= dgWord(IND, NWTAB);
    if (nref >= 2)
        inside = inside && dgWord(IND, NWALL) >= 1 && iref(1) <= dgWord(IND, NWALL) && iref(2) >= 1 &&
                 iref(2) <= dgWord(IND, NWALL2);
    if (nref == 3) inside = inside && iref(3) >= 1 && iref(3) <= dgWord(IND, NWALL3);
    if (!inside) {
        IERR = dg::kOutsideTable;
        if (s.IPRLEV >= 1)
            say("Reference outside pointer table." + std::string(" IDGR: ") + std::string(name.view()) +
                dhsFormat(" NREF:%2d IREF:%11d", nref, iref(1)));
        return;
    }
    // Set before the slot is known to hold a record, so the cursors move even if the answer is
    // kNoRecord.
    dgWord(IND, IDSEQ) = iref(1);
    if (nref >= 2) dgWord(IND, IDSEQ2) = iref(2);
    if (nref == 3) dgWord(IND, IDSEQ3) = iref(3);
    int ptr = 0;
    if (!dgio::readWord(dgWord(IND, IATAB), dgWord(IND, IFTAB), slotPosition(IND, nref, iref(1), iref(2), iref(3)), ptr)) {
        dgio::takeStorageStatus();
        say("Error reading from pointer table.");
        IERR = dg::kTableRead;
        errorReturn("GRES73", IERR);
        return;
    }
    if (ptr < 1) {
        IERR = dg::kNoRecord;
        if (s.IPRLEV >= 1)
            say("Record does not exist." + std::string(" IDGR: ") + std::string(name.view()) +
                dhsFormat(" NREF:%2d IREF:%11d", nref, iref(1)));
        return;
    }
    int status = 0;
    if (f.IREC == 5) {
        int next = 0;
        if (!dgio::readWord(0, dgWord(IND, IFTAB), ptr - std::max(DHSWRD.NSPI, 1), next)) {
            dgio::takeStorageStatus();
            IERR = dg::kResultsRead;
            say("Error reading from results file.");
            errorReturn("GRES73", IERR);
            return;
        }
        // This call gives the first record of the chain. The next GREC73 for the group reads the
        // one IPSEQ points to.
        dgWord(IND, IPSEQ) = next;
        status = next >= 1 ? dg::kChainFollows : dg::kChainLast;
    }
    const std::array<int, 3> refs{iref(1), iref(2), iref(3)};
    const int rs = readRecordAt("GRES73", name, f, ptr, NW, BUF, MAXW, refs);
    if (rs < 0) {
        IERR = rs;
        return;
    }
    // The record must carry the reference values asked for.
    if (f.NREF >= 1) {
        bool same = true;
        for (int k = 1; k <= f.NREF; ++k) {
            // The index is 0-based. A reference word that lies beyond NW compares as 0 and fails,
            // so BUF must have room for at least the reference words, or a good record is reported
            // as empty or destroyed.
            const int field = referenceField(f.NREF, f.IREC, k);
            const float v = field < NW ? BUF[static_cast<std::size_t>(field)] : 0.0f;
            same = same && roundField(v) == iref(k);
        }
        if (!same) {
            say("Record is empty or destroyed. IDGR: " + std::string(name.view()));
            say(dhsFormat("POINTER:%11d NREF:%2d IREF:%11d", ptr, f.NREF, iref(1)));
            IERR = dg::kEmptyRecord;
            errorReturn("GRES73", IERR);
            return;
        }
    }
    TXCK73(name.view(), dgWord(IND, IFTAB), BUF, NW);
    if (s.IPRLEV >= 3) {
        std::array<char, 91> line{};
        rf::writeText(line, rf::cachedFormat("(19X,A8,4E16.8)"), {name, firstWords(BUF, NW)});
        dhsPrint(trimRight(std::string_view(line.data(), line.size())));
    }
    // As in directRecord the cut outranks the chain status, so a caller that follows chains should
    // give enough room.
    IERR = rs != 0 ? rs : status;
}

}  // namespace osk
