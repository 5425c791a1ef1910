// Runs one whole job on arbitrary bytes as the input deck: the program start, the
// main program with every deck it reaches, and the program stop, in batch mode, in a
// temporary directory emptied before each input.  The input must come through
// unchanged and the run must end in its end block (or stop early, before the listing).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "workdir.h"

namespace {

// The run must leave its input as it was.
void checkInputKept(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("job.inp", "rb");
    std::vector<std::uint8_t> kept(size + 1);
    const std::size_t n = f != nullptr ? std::fread(kept.data(), 1, kept.size(), f) : 0;
    if (f != nullptr) std::fclose(f);
    if (f == nullptr || n != size || (size > 0 && std::memcmp(kept.data(), data, size) != 0)) {
        std::fprintf(stderr, "osk fuzz: the run changed or removed its input file\n");
        std::abort();
    }
}

// A launch of many steps is a long run, not a fault: an input whose TIME card names a
// step beyond kLongLaunch (or a number that is no step at all) is passed over, so
// that the time limit of one input judges hangs only.  The card input target reads
// such cards.
constexpr double kLongLaunch = 2000.0;

bool asksForALongLaunch(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    while (start < size) {
        std::size_t end = start;
        while (end < size && text[end] != '\n') ++end;
        std::string line(text + start, end - start);
        start = end + 1;
        const std::size_t key = line.find_first_not_of(' ');
        if (key == std::string::npos || line.compare(key, 4, "TIME") != 0) continue;
        // A D exponent reads as an E exponent, as on every card.
        for (char& c : line)
            if (c == 'D' || c == 'd') c = 'E';
        const char* p = line.c_str() + key + 4;
        while (*p != '\0') {
            char* after = nullptr;
            const double value = std::strtod(p, &after);
            if (after == p) {
                ++p;
                continue;
            }
            if (!(std::fabs(value) <= kLongLaunch)) return true;
            p = after;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (asksForALongLaunch(data, size)) return 0;
    fuzzwork::enterWorkDirectory("osk_runfuzz");
    fuzzwork::emptyWorkDirectory();
    fuzzwork::writeInput("job.inp", data, size);
    const int exitCode = fuzzwork::runJob(" Oskavernim /INPUT=job.inp /RUN-MODE=BATCH");
    checkInputKept(data, size);
    fuzzwork::checkRunEnd(exitCode, "job.LOG");
    return 0;
}
