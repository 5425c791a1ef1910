// Preloaded into the program by the input-swap deck tests, to put a file in another's
// place at a fixed point of a run: once the program has opened a file whose last path
// component is $OSK_SWAP_AFTER for the $OSK_SWAP_COUNT-th time (1 when unset), the
// next open of any file first renames $OSK_SWAP_FROM to $OSK_SWAP_TO.  Once per run.
#include <dlfcn.h>
#include <fcntl.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int opensCounted = 0;
bool armed = false, swapped = false;

bool counted(const char* path) {
    const char* after = std::getenv("OSK_SWAP_AFTER");
    if (path == nullptr || after == nullptr) return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash != nullptr ? slash + 1 : path, after) == 0;
}

using OpenFunction = int (*)(const char*, int, ...);

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (armed && !swapped) {
        swapped = true;
        const char* from = std::getenv("OSK_SWAP_FROM");
        const char* to = std::getenv("OSK_SWAP_TO");
        if (from != nullptr && to != nullptr) std::rename(from, to);
    }
    static const auto next = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    const int fd = next(path, flags, mode);
    if (counted(path)) {
        const char* count = std::getenv("OSK_SWAP_COUNT");
        armed = armed || ++opensCounted >= (count != nullptr ? std::atoi(count) : 1);
    }
    return fd;
}

// The same function on a 64-bit system.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

}  // extern "C"
