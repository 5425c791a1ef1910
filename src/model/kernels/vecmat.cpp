/*
 * Scans text for the first character that equals or differs from a given one, both scans sharing
 * the same length and character rules, and aborts a bounds-checked build on a misfitting matrix
 * block.
 */
#include "model/kernels/vecmat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace osk::kern {

#ifdef OSK_BOUNDS_CHECK
void blockFailure(const char* routine, int I, int J, int LDA, int nb) {
    std::fprintf(stderr, "%s: block (%d, %d) of %d by %d does not fit leading dimension %d\n", routine, I, J, nb,
                 nb, LDA);
    // The header declares this function [[noreturn]], so it must not fall through.
    std::abort();
}
#endif

}  // namespace osk::kern

namespace {

// The characters of S that a text kernel may examine: at most N, never past the text.
int textCount(std::string_view S, int N) {
    OSK_KNEED("CHFIND/CHSKIP", std::span<const char>(S.data(), S.size()), N);
    // N = 8 on a 5-character text gives 5; a negative N stays negative and the callers' loops do
    // not run.
    return std::min(N, static_cast<int>(S.size()));
}

// An empty C means a blank, since front() on an empty view is undefined.
char firstChar(std::string_view C) { return C.empty() ? ' ' : C.front(); }

}  // namespace

namespace osk {

void CHFIND(std::string_view S, int N, std::string_view C, int& IPOS) {
    const char c = firstChar(C);
    const int n = textCount(S, N);
    IPOS = 0;
    for (int i = 0; i < n; ++i)
        if (S[i] == c) {
            IPOS = i + 1;
            return;
        }
}

void CHSKIP(std::string_view S, int N, std::string_view C, char& CNEXT, int& IPOS) {
    const char c = firstChar(C);
    const int n = textCount(S, N);
    for (int i = 0; i < n; ++i)
        if (S[i] != c) {
            IPOS = i + 1;
            CNEXT = S[i];
            return;
        }
    IPOS = 0;
    CNEXT = c;
}

}  // namespace osk
