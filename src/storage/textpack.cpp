// Packed texts.
#include "storage/textpack.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "storage/cio/catalog.h"

namespace osk {

namespace {

// NCHAR and NWORDS are set before the size check, so when IBUF is too short the caller still gets
// the counts, and IBUF stays untouched.
void pack(std::string_view text, int& NCHAR, std::span<int> IBUF, int& NWORDS) {
    const int nchar = static_cast<int>(std::min<std::size_t>(text.size(), 80));
    // Five characters give (5 - 1) / 4 + 2 = 3 words, header included, and the header 256 * 5 + 3
    // = 1283; an empty text still takes one blank word.
    const int nwords = nchar == 0 ? 2 : (nchar - 1) / 4 + 2;
    NCHAR = nchar;
    NWORDS = nwords;
    if (IBUF.size() < static_cast<std::size_t>(nwords)) return;
    IBUF[0] = 256 * nchar + nwords;
    std::string padded(static_cast<std::size_t>(4 * (nwords - 1)), ' ');
    std::copy_n(text.data(), nchar, padded.begin());
    std::memcpy(IBUF.data() + 1, padded.data(), padded.size());
}

}  // namespace

void TXPK73(TextOut TEXT, int& NCHAR, std::span<int> IBUF, int& NWORDS, int IOP) {
    if (IOP == 1) {
        pack(TEXT.view(), NCHAR, IBUF, NWORDS);
        return;
    }
    if (IOP != 2 || IBUF.empty()) return;
    const int head = IBUF[0];
    NWORDS = head % 256;
    const int nchar = head / 256;
    TEXT.fill(' ');
    NCHAR = 0;
    // Text words may hold one to four characters each on average; an empty packed text (header 2)
    // fails here, leaving TEXT blank and NCHAR 0 but NWORDS 2.
    const bool accepted = NWORDS > 1 && nchar > 0 && NWORDS - 1 <= nchar && nchar <= 4 * (NWORDS - 1);
    // Twenty text words fill chars exactly.
    if (!accepted || NWORDS - 1 > 20 || IBUF.size() < static_cast<std::size_t>(NWORDS)) return;
    char chars[80];
    std::memcpy(chars, IBUF.data() + 1, static_cast<std::size_t>(4 * (NWORDS - 1)));
    TEXT.assign(std::string_view(chars, static_cast<std::size_t>(std::min(nchar, 4 * (NWORDS - 1)))));
    NCHAR = nchar;
}

void TXPK73(std::string_view TEXT, int& NCHAR, std::span<int> IBUF, int& NWORDS) { pack(TEXT, NCHAR, IBUF, NWORDS); }

int SWTX73(int IFILE, std::span<int> IBUF) {
    if (IBUF.empty() || ISWP00(0, IFILE) < 1) return 0;
    const int nwords = IBUF[0] % 256;
    // Starts at 1 because the header, already read as a number, keeps its byte order.
    for (int i = 1; i < nwords && static_cast<std::size_t>(i) < IBUF.size(); ++i) {
        char* c = reinterpret_cast<char*>(&IBUF[static_cast<std::size_t>(i)]);
        std::swap(c[0], c[3]);
        std::swap(c[1], c[2]);
    }
    return nwords;
}

}  // namespace osk
