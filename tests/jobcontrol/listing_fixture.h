// A fresh temporary directory with the listing and debug units opened on files there.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jobcontrol/runfiles.h"
#include "platform/common.h"
#include "platform/recfile.h"

namespace jobtest {

namespace fs = std::filesystem;

inline std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    // A file that cannot be opened gives no lines, just as an empty one does. Line feeds are
    // dropped, but form feeds stay in the text.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

class ListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        osk::resetRunState();
        oldDir_ = fs::current_path();
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dir_ = fs::temp_directory_path() / ("jobcontrol_test_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        openUnits();
    }
    void TearDown() override {
        // The units are closed first because their files lie in dir_, and the old directory is
        // restored before dir_ is deleted.
        rf::close_all();
        fs::current_path(oldDir_);
        fs::remove_all(dir_);
        osk::resetRunState();
    }
    void openUnits() {
        ASSERT_EQ(rf::open(osk::IOUNIT.LPRINT, {.name = "listing.txt", .status = rf::OpenStatus::Unknown}), 0);
        ASSERT_EQ(rf::open(osk::IOUNIT.LDEBUG, {.name = "debug.txt", .status = rf::OpenStatus::Unknown}), 0);
    }
    struct Output {
        std::vector<std::string> listing, debug;
    };
    // Closes the units and returns what they hold, then opens them afresh.
    Output collect() {
        // Closing comes before reading, so that buffered output has reached the files.
        rf::close(osk::IOUNIT.LPRINT);
        rf::close(osk::IOUNIT.LDEBUG);
        Output out{readLines(dir_ / "listing.txt"), readLines(dir_ / "debug.txt")};
        // With the files gone, the next collect returns just what is written from here on; tests
        // also call collect to throw earlier lines away.
        fs::remove(dir_ / "listing.txt");
        fs::remove(dir_ / "debug.txt");
        openUnits();
        return out;
    }

    fs::path dir_;

private:
    fs::path oldDir_;
};

}  // namespace jobtest
