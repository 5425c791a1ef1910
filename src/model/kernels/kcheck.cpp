/*
 * Prints the calling routine and its offending arguments on the error stream, then aborts, so
 * neither function returns control to the kernel that failed.
 */
#include "model/kernels/kcheck.h"

#include <cstdio>
#include <cstdlib>

namespace osk::kern {

void extentFailure(const char* routine, const char* arg, std::size_t have, long need) {
    std::fprintf(stderr, "%s: argument %s holds %zu elements, %ld needed\n", routine, arg, have, need);
    std::abort();
}

void aliasFailure(const char* routine, const char* a, const char* b) {
    std::fprintf(stderr, "%s: arguments %s and %s share storage\n", routine, a, b);
    std::abort();
}

}  // namespace osk::kern
