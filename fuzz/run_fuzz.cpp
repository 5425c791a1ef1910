// Runs one whole job on arbitrary bytes as the input deck: the program start, the
// main program with every deck it reaches, and the program stop, in batch mode, in a
// temporary directory emptied before each input.  The input must come through
// unchanged and the run must end in its end block (or stop early, before the listing).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "frame/entry.h"
#include "jobcontrol/mainpr.h"
#include "platform/common.h"
#include "platform/recfile.h"
#include "workdir.h"

namespace {

// Every file the previous run left behind goes, so that each run starts alike.
void emptyWorkDirectory() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fuzzwork::workDirectory(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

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

// Bad input is reported and counted: the run ends in its end block with exit code 0
// or 2, or stops early (3) before the listing is written; never a system error (1).
void checkRunEnd(int exitCode) {
    if (exitCode == 3) return;
    const char* closing = exitCode == 0   ? " *** OSKAVERNIM ENDED - OK ***"
                          : exitCode == 2 ? " *** OSKAVERNIM ENDED WITH ERRORS ***"
                                          : nullptr;
    std::string last;
    if (std::FILE* f = std::fopen("job.LOG", "rb")) {
        char line[256];
        while (std::fgets(line, sizeof line, f) != nullptr) last = line;
        std::fclose(f);
    }
    while (!last.empty() && (last.back() == '\n' || last.back() == ' ')) last.pop_back();
    if (closing == nullptr || last != closing) {
        std::fprintf(stderr, "osk fuzz: the run stopped with code %d, last listing line \"%s\"\n", exitCode,
                     last.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace osk;
    fuzzwork::enterWorkDirectory("osk_runfuzz");
    emptyWorkDirectory();
    fuzzwork::writeInput("job.inp", data, size);
    resetRunState();
    int exitCode = -1;
    try {
        WinStartup(kProgramName, " Oskavernim /INPUT=job.inp /RUN-MODE=BATCH", 0);
        MAINPR();
        PRGEND(runExitCode());
    } catch (const ProgramStop& stop) {
        exitCode = stop.exitCode;
    }
    rf::close_all();
    checkInputKept(data, size);
    checkRunEnd(exitCode);
    return 0;
}
