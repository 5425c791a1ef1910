// A fixture for kernel tests that print: a fresh temporary directory, and a
// listing unit opened on a file there whose lines the test reads back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common.h"
#include "platform/recfile.h"

namespace kt {

class ListingTest : public ::testing::Test {
protected:
    static constexpr int kUnit = 41;

    void SetUp() override {
        osk::resetRunState();
        char tmpl[] = "/tmp/osk_kernels_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        ASSERT_EQ(rf::open(kUnit, {.name = "listing.txt", .status = rf::OpenStatus::Unknown}), rf::kOk);
    }

    void TearDown() override {
        rf::close_all();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        osk::resetRunState();
    }

    // The lines written on the listing unit so far.
    std::vector<std::string> lines() {
        rf::flush(kUnit);
        std::ifstream in(dir_ / "listing.txt");
        std::vector<std::string> out;
        for (std::string s; std::getline(in, s);) out.push_back(s);
        return out;
    }

private:
    std::filesystem::path dir_, old_;
};

}  // namespace kt
