// The working directory and the input file of a fuzz target.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace fuzzwork
