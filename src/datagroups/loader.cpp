// Loading the records of the input file into the output file, group by group.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "datagroups/datagroups.h"
#include "datagroups/dgio.h"
#include "platform/recfile.h"
#include "storage/dhs.h"

namespace osk {

using dgio::say;

namespace {

struct LoaderState {
    int lastPrecision = 1;
};
LoaderState& loaderState() {
    static LoaderState s;
    return s;
}

// While a sequential file is loaded no pointer table grows beyond the number of records
// the file can hold: a formatted record takes at least one line, and so one byte; a
// binary one at least its two length words.
class LoadCeiling {
public:
    explicit LoadCeiling(const DgFileSlot& in) : saved_(DGSTATE.referenceCeiling) {
        std::error_code ec;
        const std::uintmax_t bytes = std::filesystem::file_size(rf::inquire(in.number).name, ec);
        if (ec) return;
        const std::uintmax_t records = in.type.trimmed() == "FORMATTED" ? bytes : bytes / 8;
        DGSTATE.referenceCeiling = static_cast<int>(std::clamp<std::uintmax_t>(records, 1, dg::kExactReference));
    }
    ~LoadCeiling() { DGSTATE.referenceCeiling = saved_; }
    LoadCeiling(const LoadCeiling&) = delete;
    LoadCeiling& operator=(const LoadCeiling&) = delete;

private:
    int saved_;
};

// A record whose first piece is cut to 1 + 4k words: the BNWALO and BEWALO1 reader
// reads words 6 onward in one read, so the cut keeps whole lines of four.
bool cutByLines(const FixedText<8>& name) { return name.trimmed() == "BNWALO" || name.trimmed() == "BEWALO1"; }

int put(std::string_view name, int nw, std::span<float> buf) {
    int nwput = static_cast<int>(buf.size()), e = 0;
    PRES73(name, nw, buf, nwput, e);
    return e;
}

void setWidth16(bool sequentialOut) {
    DgFileSlot& out = dgSlot(DGSTATE.IFOUT);
    if (sequentialOut && out.width > 16) {
        std::array<float, 2> f16{2.0f, 16.8f};
        put("FORMAT16", 2, f16);
    }
    out.width = 16;
}

// The rest of a long record: reader and writer in pieces of 1024 words.
int continueRecord(const FixedText<8>& name, const std::array<float, 1028>& first, int firstWords,
                   std::array<float, 1028>& buf) {
    int ind = 0, nref = 0, irec = 0, st = 0;
    CDGN73(name.view(), ind, nref, irec, st);
    if (st == dg::kUnknownGroup) nref = 1;
    std::array<int, 3> iref{0, 0, 0};
    if (nref == 0) {
        iref[0] = ind > 0 ? dgWord(ind, IDSEQ) : 0;
    } else {
        for (int k = 1; k <= nref && k <= 3; ++k) {
            const int field = referenceField(nref, irec, k);
            iref[static_cast<std::size_t>(k - 1)] = field < firstWords ? roundField(first[static_cast<std::size_t>(field)]) : 0;
        }
    }
    // The continuation of a class 2 to 5 record reports the record position of its
    // last word.
    const bool byLines = irec >= 2 && !cutByLines(name);
    const bool dbOut = dgio::outDatabase();
    int ifirst = firstWords + 1;
    for (;;) {
        int nw = byLines ? ifirst - 1 : 0, maxw = 1024, status = 0;
        GREM73_R(name.view(), nw, iref, nref, ifirst, std::span<float>(buf.data(), 1024), maxw, status);
        if (status == dg::kBeyondRecord) return 0;
        if (status != 0 && status != dg::kLongRecord) return status;
        const int delivered = std::clamp(byLines ? nw - (ifirst - 1) : nw, 0, 1024);
        if (delivered == 0 && status == 0) return 0;
        int nwput = 1024, e = 0;
        PREM73(name.view(), dbOut ? nw : delivered, iref, nref, ifirst,
               std::span<float>(buf.data(), static_cast<std::size_t>(std::max(delivered, 1))), nwput, e);
        if (e < 0) return e;
        if (e == dg::kLongRecord || status == dg::kLongRecord) {
            ifirst += delivered;
            if (delivered == 0) return 0;
            continue;
        }
        return e;
    }
}

}  // namespace

void MRES73(int IOPT, int& IERR) {
    IERR = 0;
    DataGroupState& s = DGSTATE;
    const int mod = IOPT % 10;
    auto errorEnd = [&](int code) {
        IERR = code;
        dhsPrint(dhsFormat(" *** ERROR RETURN FROM MRES73, ERROR FLAG =%6d", code));
    };
    if (s.IFCUR <= 0 || s.IFOUT <= 0) return errorEnd(dg::kWrongFileType);
    DgFileSlot& in = dgSlot(s.IFCUR);
    DgFileSlot& out = dgSlot(s.IFOUT);
    const std::string_view tin = in.type.trimmed(), tout = out.type.trimmed();
    const bool dbIn = tin == "KELDOR", dbOut = tout == "KELDOR";
    if (s.IPRLEV > 2)
        dhsPrint(dhsFormat("MRES73 opt%4d from %s%4d to %s%4d", IOPT, std::string(tin).c_str(), in.number,
                           std::string(tout).c_str(), out.number));
    if (dbIn == dbOut && in.number == out.number) {
        say("*** Impossible file type for operation.");
        say("Input  file: " + std::string(tin) + dhsFormat(" Unit%4d", in.number));
        say("Output file: " + std::string(tout) + dhsFormat(" Unit%4d", out.number));
        IERR = dg::kWrongFileType;
        dhsPrint(dhsFormat(" *** ERROR RETURN FROM MRES73, ERROR FLAG =%6d", IERR));
        IERR = 7308;
        return;
    }
    std::array<float, 1028> buf{};
    if (tout == "UNFORMATTED") {
        out.recsize = 1024;
        buf = {};
        buf[0] = 2.0f;
        buf[1] = 1024.0f;
        int nwput = 1028, e = 0;
        PRES73("IRECSIZE", 4, buf, nwput, e);
        if (e < 0) return errorEnd(e);
    }
    if (dbOut && IOPT < 10) {
        int e = 0;
        RSEL73(e);
        if (e < 0) return errorEnd(e);
    }
    auto endRecord = [&]() {
        if (dbOut) return 0;
        std::array<float, 4> iend{1.0f, 0.0f, 0.0f, 0.0f};
        int nwput = 4, e = 0;
        PRES73("IEND", 4, iend, nwput, e);
        return e;
    };
    // One record after another until the reader reports the end; `group` names the
    // group of a direct-access input (blank for a sequential one).
    auto copy = [&](const FixedText<8>& group, bool& ended) -> int {
        ended = false;
        bool wide = out.width > 20 || loaderState().lastPrecision == 2;
        for (;;) {
            FixedText<8> name = group;
            int nw = 0, status = 0;
            int maxw = 1028;
            GREC73_R(name, nw, buf, maxw, status);
            switch (status) {
                case 0:
                case dg::kLongRecord:
                case dg::kPredefined:
                case dg::kUnknownGroup:
                case dg::kChainFollows:
                case dg::kChainLast: {
                    const int firstWords = std::min(nw, maxw);
                    int nwput = 1028, e = 0;
                    PRES73(name.view(), nw, std::span<float>(buf.data(), 1028), nwput, e);
                    if (e < 0) return e;
                    if (status == dg::kLongRecord) {
                        std::array<float, 1028> first = buf;
                        std::array<float, 1028> rest{};
                        const int c = continueRecord(name, first, firstWords, rest);
                        if (c != 0) return c;
                        continue;
                    }
                    if (e != 0 && e != dg::kOutsideTable && e != dg::kEstablished) return e;
                    break;
                }
                case dg::kEndOfData:
                case dg::kEndOfSuper:
                    ended = true;
                    return status;
                case dg::kNoMoreRecords:
                    if (wide) setWidth16(!dbOut);
                    return 0;
                case dg::kFormat24:
                    wide = !wide;
                    break;
                default:
                    return status;
            }
        }
    };
    if (!dbIn) {
        const LoadCeiling ceiling(in);
        bool ended = false;
        const int st = copy(FixedText<8>(""), ended);
        if (ended) {
            IERR = st;
            const int e = endRecord();
            if (e < 0) return errorEnd(e);
            return;
        }
        if (st != 0) return errorEnd(st);
        return;
    }
    for (int i = 1; i <= s.NPTAB; ++i) {
        const int ind = dg::kDirWords * (i - 1) + 1;
        const FixedText<8> name = s.dirName[static_cast<std::size_t>(i)];
        const int nrtab = dgWord(ind, NRTAB);
        const int P = std::max(nrtab / 100, 1);
        const int irec = (nrtab % 100) / 10, nref = nrtab % 10;
        int ntab = nrtab;
        if (name.trimmed() == "RVNODDIS") ntab = 100 * P + 10 * irec + nref;
        if (!dbOut && out.width > 16) setWidth16(true);
        if (dgWord(ind, IFTAB) != in.number || in.number == 0) continue;
        if (mod == 1 && (name.trimmed() == "HIERARCH" || name.trimmed() == "HSUPTRAN")) continue;
        if (mod == 2 && name.trimmed() == "HSUPTRAN") continue;
        if (dgWord(ind, NWTAB) == 0) continue;
        int e = 0;
        if (dgWord(ind, NWALL) < 0) {
            PTCL73(name.view(), e);
            if (e < 0) return errorEnd(e);
        }
        dgWord(ind, IDSEQ) = dgWord(ind, IPSEQ) = 0;
        if (nref >= 2) dgWord(ind, IDSEQ2) = 0;
        if (nref >= 3) dgWord(ind, IDSEQ3) = 0;
        const std::array<int, 3> itab{dgWord(ind, NWTAB), dgWord(ind, NWTAB2), dgWord(ind, NWTAB3)};
        if (dbOut || nref == 0 || nref >= 2 || irec == 4 || P == 2) {
            PTAB73(name.view(), std::span<const int>(itab.data(), static_cast<std::size_t>(std::max(nref, 1))), ntab, e);
            if (e < 0) return errorEnd(e);
        }
        loaderState().lastPrecision = P;
        bool ended = false;
        const int st = copy(name, ended);
        if (st < 0 || (st != 0 && !ended)) return errorEnd(st);
    }
    const int e = endRecord();
    if (e < 0) return errorEnd(e);
}

}  // namespace osk
