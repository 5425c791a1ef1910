// A fresh temporary directory (also the working directory), run state, fixed system
// answers and the library's print unit on a file, for the storage tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/common.h"
#include "platform/recfile.h"
#include "platform/sysquery.h"
#include "storage/dhs.h"

namespace storagetest {

// Gives each storage test its own scratch directory and predictable answers to system questions,
// so results do not depend on the machine, user or clock. Set-up clears the library's run state,
// moves into the directory, installs the fixed answers and opens the print file; tear-down undoes
// this. Tests read the library's messages back through the print file, and compare raw file bytes
// with expected words.
class FixedQueries : public osk::sys::Queries {
public:
    std::string host = "hosta";
    // The transparent comparator lets env() look up a string_view without building a string.
    std::map<std::string, std::string, std::less<>> vars;
    std::string loginName() override { return "anna"; }
    std::string hostName() override { return host; }
    long processId() override { return 4711; }
    osk::sys::DateTime now() override { return {2026, 3, 4, 5, 6, 7, 0}; }
    std::optional<std::string> env(std::string_view name) override {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    }
};

inline constexpr int kPrintUnit = 8;

// The four characters as one word, in memory order.
inline int wordOf(const char* four) {
    int w = 0;
    // Copies exactly four bytes, so no terminating null is needed, but four must be readable.
    std::memcpy(&w, four, 4);
    return w;
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        rf::close_all();
        osk::resetRunState();
        std::string pattern = (std::filesystem::temp_directory_path() / "oskstoreXXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern then holds the real directory name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        queries_.vars["TMPDIR"] = dir_.string();
        osk::sys::setQueries(&queries_);
        openPrint();
    }
    void TearDown() override {
        rf::close_all();
        osk::resetRunState();
        // Withdraws the pointer to queries_ before the fixture that owns it is destroyed.
        osk::sys::setQueries(nullptr);
        // Leaves the directory before it is deleted; the error-code overload keeps a failed
        // removal from throwing.
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void openPrint() {
        rf::OpenSpec spec;
        const std::string p = path("print.txt");
        spec.name = p;
        spec.status = rf::OpenStatus::Unknown;
        ASSERT_EQ(rf::open(kPrintUnit, spec), 0);
        osk::DHSCTL.IW = kPrintUnit;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // The lines printed so far on the print unit; printing starts afresh after.
    std::vector<std::string> printed() {
        // The unit is closed before the file is read and removed, and openPrint() then starts an
        // empty one.
        rf::close(kPrintUnit);
        std::vector<std::string> lines;
        std::ifstream in(path("print.txt"));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        in.close();
        std::filesystem::remove(path("print.txt"));
        openPrint();
        return lines;
    }
    // Matches within single lines, so text spanning two lines is not found.
    static bool contains(const std::vector<std::string>& lines, const std::string& text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }
    std::string bytesOf(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Word i (0-based) of a file's bytes, decoded little-endian here.
    static std::uint32_t wordAt(const std::string& bytes, std::size_t i) {
        std::uint32_t w = 0;
        // Takes the highest byte first: for i = 1 it reads bytes 7 down to 4, so 01 02 00 00 gives
        // 513. at() throws if the file is too short.
        for (int b = 3; b >= 0; --b) w = (w << 8) | static_cast<unsigned char>(bytes.at(4 * i + static_cast<std::size_t>(b)));
        return w;
    }

    std::filesystem::path dir_;
    std::filesystem::path old_;
    FixedQueries queries_;
};

}  // namespace storagetest
