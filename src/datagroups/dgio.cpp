// Word transfers and message lines of the data-group layer.
#include "datagroups/dgio.h"

#include <algorithm>
#include <array>

#include "storage/cdarray.h"
#include "storage/dhs.h"
#include "storage/mdfile.h"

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
