// Fixture of the results-file tests: a fresh run state in a temporary directory
// with the listing on a file, readers of the binary words and text lines written,
// and the independent decoder of the viewer files (tests/results/vtfdecode.py).
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../launch/launch_fixture.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "results/vtfwriter.h"

namespace osk::resultstest {

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file as little-endian 32-bit words.
inline std::vector<std::int32_t> words(const std::string& path) {
    const std::string bytes = readAll(path);
    std::vector<std::int32_t> w(bytes.size() / 4);
    std::memcpy(w.data(), bytes.data(), w.size() * 4);
    return w;
}

inline std::uint32_t bitsOf(std::int32_t word) { return static_cast<std::uint32_t>(word); }
inline float realOf(std::int32_t word) { return std::bit_cast<float>(word); }
inline std::int32_t bitsOfReal(float f) { return std::bit_cast<std::int32_t>(f); }

inline std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The lines from the one equal to `first` up to the next keyword line.
inline std::vector<std::string> sectionOf(const std::vector<std::string>& all, const std::string& first) {
    std::vector<std::string> out;
    bool in = false;
    for (const auto& l : all) {
        if (in && !l.empty() && l[0] == '*') break;
        if (l == first) in = true;
        if (in) out.push_back(l);
    }
    return out;
}

class ResultsFixture : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        modeltest::ModelFixture::SetUp();
        JOBCOM.IPROG = 1;
        JOBCOM.IOPT(opt::VTFF) = 1;
    }
    void TearDown() override {
        vtfClose();
        rf::close(IOUNIT.LVTF);
        rf::close(IOUNIT.LVTFPL);
        modeltest::ModelFixture::TearDown();
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // Runs the decoder with the arguments; its exit code, its output in `out`.
    static int decoder(const std::string& args, std::string* out = nullptr) {
        const std::string cmd = std::string("python3 ") + OSK_SOURCE_DIR + "/tests/results/vtfdecode.py " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        std::string text;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) text += buf;
        const int status = pclose(p);
        if (out) *out = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The decoder's framing check of a binary file (0 when every block is sound).
    // Without python3 the check is left out (the byte-level expectations still hold).
    static int decoderCheck(const std::string& file) {
        if (!havePython()) return 0;
        std::string out;
        const int rc = decoder("check " + file, &out);
        if (rc != 0) ADD_FAILURE() << out;
        return rc;
    }
    static bool havePython() { return std::system("python3 -c '' >/dev/null 2>&1") == 0; }
};

}  // namespace osk::resultstest
