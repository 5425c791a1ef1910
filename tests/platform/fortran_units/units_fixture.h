// Shared by the unit tests: a fresh temporary directory per test and gfortran
// programs compiled at test time as the outside oracle.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/recfile.h"

namespace units_test {

class UnitsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/osk-units-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        rf::close_all();
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

    std::string bytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }

    static bool haveFortran() { return std::system("gfortran --version >/dev/null 2>&1") == 0; }

    // Compiles tests/platform/fortran_units/<name>.f90 into the temporary directory.
    bool compile(const std::string& name) const {
        std::string cmd = "gfortran -o '" + path(name) + "' '" OSK_SOURCE_DIR "/tests/platform/fortran_units/" +
                          name + ".f90' 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    // Runs a compiled program in the temporary directory and returns its output.
    std::string run(const std::string& name, const std::string& args = "") const {
        std::string cmd = "cd '" + dir_ + "' && ./" + name + " " + args;
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            pclose(p);
        }
        return out;
    }

    std::string dir_;
};

}  // namespace units_test

#define SKIP_WITHOUT_FORTRAN()                                                 \
    if (!haveFortran()) GTEST_SKIP() << "gfortran not installed: oracle test skipped"
