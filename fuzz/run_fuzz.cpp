// Runs one whole job on arbitrary bytes as the input deck: the program start, the
// main program with every deck it reaches, and the program stop, in batch mode, in a
// temporary directory emptied before each input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace osk;
    fuzzwork::enterWorkDirectory("osk_runfuzz");
    emptyWorkDirectory();
    fuzzwork::writeInput("job.inp", data, size);
    resetRunState();
    try {
        WinStartup(kProgramName, " Oskavernim /INPUT=job.inp /RUN-MODE=BATCH", 0);
        MAINPR();
        PRGEND(runExitCode());
    } catch (const ProgramStop&) {
    }
    rf::close_all();
    return 0;
}
