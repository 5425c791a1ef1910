// The working directory and the input file of a fuzz target.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "frame/entry.h"
#include "jobcontrol/mainpr.h"
#include "platform/common.h"
#include "platform/recfile.h"

namespace fuzzwork {

inline std::string& workDirectory() {
    static std::string path;
    return path;
}

// A private temporary directory under TMPDIR that every run works in (and makes its
// scratch files in; HOME points there too), removed at the end.
inline void enterWorkDirectory(const char* stem) {
    if (!workDirectory().empty()) return;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + stem + "_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
        std::perror("osk fuzz: temporary directory");
        std::abort();
    }
    workDirectory() = pattern;
    // Unnamed scratch files are made in TMPDIR: keep them inside the directory too.
    if (::setenv("TMPDIR", pattern.c_str(), 1) != 0 || ::setenv("HOME", pattern.c_str(), 1) != 0) std::abort();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(workDirectory(), ec);
    });
}

// The bytes as the file name in the working directory.
inline void writeInput(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Every file the previous run left behind goes, so that each run starts alike.
inline void emptyWorkDirectory() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(workDirectory(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// One whole job with the given command text, in batch mode: its exit code.
inline int runJob(const char* command) {
    using namespace osk;
    resetRunState();
    int exitCode = -1;
    try {
        WinStartup(kProgramName, command, 0);
        MAINPR();
        PRGEND(runExitCode());
    } catch (const ProgramStop& stop) {
        exitCode = stop.exitCode;
    }
    rf::close_all();
    return exitCode;
}

// Bad input is reported and counted: the run ends in its end block with exit code 0
// or 2, or stops early (3); never a system error (1).
inline void checkRunEnd(int exitCode, const char* listing) {
    if (exitCode == 3) return;
    const char* closing = exitCode == 0   ? " *** OSKAVERNIM ENDED - OK ***"
                          : exitCode == 2 ? " *** OSKAVERNIM ENDED WITH ERRORS ***"
                                          : nullptr;
    std::string last;
    if (std::FILE* f = std::fopen(listing, "rb")) {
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

}  // namespace fuzzwork
