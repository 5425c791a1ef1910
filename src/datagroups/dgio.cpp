// Word transfers and message lines of the data-group layer.
#include "datagroups/dgio.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "storage/cdarray.h"
#include "storage/dhs.h"
#include "storage/mdfile.h"
#include "storage/textpack.h"

namespace osk::dgio {

int outFile() { return DGSTATE.IFOUT > 0 ? dgSlot(DGSTATE.IFOUT).number : 0; }

std::string_view outType() { return DGSTATE.IFOUT > 0 ? dgSlot(DGSTATE.IFOUT).type.trimmed() : std::string_view(); }

bool outDatabase() { return outFile() != 0 && outType() == "KELDOR"; }

bool readWord(int iatab, int file, int pos, int& value) {
    if (DHSCTL.IERR < 0) return false;
    int p = pos;
    if (iatab >= 1)
        NCDR01(iatab, p, 1, std::span<int>(&value, 1));
    else
        MARI02(file, p, 1, std::span<int>(&value, 1));
    return DHSCTL.IERR >= 0;
}

bool writeWord(int iatab, int file, int pos, int value) {
    if (DHSCTL.IERR < 0) return false;
    int p = pos;
    if (iatab >= 1)
        NCDW01(iatab, p, 1, std::span<const int>(&value, 1));
    else
        MAWI02(file, p, 1, std::span<const int>(&value, 1));
    return DHSCTL.IERR >= 0;
}

bool copyWords(int fromArray, int fromFile, int fromPos, int toArray, int toFile, int toPos, long long n) {
    std::array<int, 300> buf{};
    int src = fromPos, dst = toPos;
    while (n > 0) {
        if (DHSCTL.IERR < 0) return false;
        const int m = static_cast<int>(std::min<long long>(n, 300));
        if (fromArray >= 1)
            NCDR01(fromArray, src, m, buf);
        else
            MARI02(fromFile, src, m, buf);
        if (DHSCTL.IERR < 0) return false;
        if (toArray >= 1)
            NCDW01(toArray, dst, m, buf);
        else
            MAWI02(toFile, dst, m, buf);
        n -= m;
    }
    return DHSCTL.IERR >= 0;
}

bool zeroWords(int iatab, int file, int pos, long long n) {
    if (DHSCTL.IERR < 0) return false;
    if (n <= 0) return true;
    if (n > 2147483647) return false;
    if (iatab >= 1) {
        CDAC01(iatab, pos, static_cast<int>(n), 0);
    } else {
        int p = pos;
        MDCI02(file, p, static_cast<int>(n), 0);
    }
    return DHSCTL.IERR >= 0;
}

bool readKeyEntry(int file, int ipt, KeyEntry& e) {
    std::array<int, 22> key{};
    int p = ipt;
    MARI02(file, p, 1, std::span<int>(key.data(), 1));
    if (DHSCTL.IERR < 0) return false;
    e.nw = key[0] % 256;
    if (e.nw < 2 || e.nw > 21) return false;
    MARI02(file, p, e.nw - 1, std::span<int>(key.data() + 1, static_cast<std::size_t>(e.nw - 1)));
    MARI02(file, p, 1, std::span<int>(&e.lk, 1));
    if (DHSCTL.IERR < 0 || e.lk < 1 || e.lk > 100) return false;
    e.data[0] = e.lk;
    if (e.lk > 1) MARI02(file, p, e.lk - 1, std::span<int>(e.data.data() + 1, static_cast<std::size_t>(e.lk - 1)));
    if (DHSCTL.IERR < 0) return false;
    SWTX73(file, std::span<int>(key.data(), static_cast<std::size_t>(e.nw)));
    int nchar = 0, nwords = 0;
    TXPK73(e.key, nchar, std::span<int>(key.data(), static_cast<std::size_t>(e.nw)), nwords, 2);
    return true;
}

int referenceCeiling() {
    const int load = DGSTATE.referenceCeiling;
    return load > 0 ? std::min(load, dg::kExactReference) : dg::kExactReference;
}

long long wholeReference(float field) {
    if (!std::isfinite(field)) return 0;
    return std::llround(std::clamp(static_cast<double>(field), -1.0e18, 1.0e18));
}

int checkGrowth(const FixedText<8>& name, std::span<const long long> values, std::span<const int> extents) {
    const int ceiling = referenceCeiling();
    // A table of several references spans the product of its extents: while a file is
    // loaded that stays within what a field can address, else within the layer's limit.
    const long long words = DGSTATE.referenceCeiling > 0 ? dg::kExactReference : dg::kMaxProduct;
    long long beyond = 0;
    for (long long v : values)
        if (v > ceiling) beyond = std::max(beyond, v);
    if (beyond == 0 && extents.size() >= 2) {
        long long product = 1;
        for (int x : extents) product = std::min(product * std::max(x, 1), words + 1);
        if (product > words)
            for (long long v : values) beyond = std::max(beyond, v);
    }
    if (beyond == 0) return 0;
    DGSTATE.refusedGroup = name;
    DGSTATE.refusedReference = beyond;
    say("Reference value beyond the records of the file. IDGR: " + std::string(name.view()) +
        dhsFormat("  IREF:%11lld  LIMIT:%11d", beyond, ceiling));
    return dg::kReferenceBeyond;
}

void say(std::string_view text) { dhsPrint("     " + std::string(text)); }

void corruptLines(std::string_view name, int IND) {
    say("Pointer table is empty or corrupted, IDGR: " + std::string(name));
    static const char* const labels[] = {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
    for (int w = 0; w < 8; ++w) say(dhsFormat("%-6s:%12d", labels[w], dgWord(IND, w + 1)));
}

int takeStorageStatus() {
    const int st = DHSCTL.IERR;
    DHSCTL.IERR = 0;
    return st;
}

}  // namespace osk::dgio
