// Runs one whole job on arbitrary bytes as the input deck: the program start, the
// main program with every deck it reaches, and the program stop, in batch mode, in a
// temporary directory emptied before each input.  The input must come through
// unchanged and the run must end in its end block (or stop early, before the listing).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzwork::enterWorkDirectory("osk_runfuzz");
    fuzzwork::emptyWorkDirectory();
    fuzzwork::writeInput("job.inp", data, size);
    const int exitCode = fuzzwork::runJob(" Oskavernim /INPUT=job.inp /RUN-MODE=BATCH");
    checkInputKept(data, size);
    fuzzwork::checkRunEnd(exitCode, "job.LOG");
    return 0;
}
