// A fresh temporary directory and run state for the frame tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/common.h"
#include "platform/recfile.h"

namespace tempdirtest {

// The lines of a file, without line ends.
inline std::vector<std::string> readLines(const std::filesystem::path& file) {
    // A file that cannot be opened gives an empty list and no error, so callers check the size
    // before they index.
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A derived fixture calls this SetUp before its own steps and this TearDown after them, because
// dir_ is valid only in between.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        rf::close_all();
        osk::resetRunState();
        std::string pattern = (std::filesystem::temp_directory_path() / "oskframeXXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the pattern must be writable and is
        // the directory's name only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Units are closed before their files are removed.
        rf::close_all();
        osk::resetRunState();
        // With an error code, a failing removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Closes every unit, then gives the lines of a file (without line ends).
    std::vector<std::string> linesOf(const std::string& name) const {
        // Although const, this closes the units of the whole run; a test that writes again must
        // reopen them.
        rf::close_all();
        return readLines(path(name));
    }
    std::string bytesOf(const std::string& name) const {
        rf::close_all();
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Gives the status of the opening, which callers compare with rf::kOk.
    int openFile(int unit, const std::string& name, rf::Form form = rf::Form::Formatted) const {
        const std::string p = path(name);
        rf::OpenSpec spec;
        spec.name = p;
        spec.status = rf::OpenStatus::Unknown;
        spec.form = form;
        return rf::open(unit, spec);
    }

    std::filesystem::path dir_;
};

}  // namespace tempdirtest
