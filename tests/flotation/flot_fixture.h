// Fixture of the flotation set-up tests: the model-deck fixture (fresh run
// state, listing on a file, hand-written reformatted card files) with small
// structures set straight into the structure block, and the card layouts of
// decks 8, 9 and 10.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "../model/decks_fixture.h"
#include "flotation/flotation.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk::flottest {

using modeltest::record;
using modeltest::right;
using modeltest::section;

inline constexpr double kDeg = sp(57.29578);

// A real of width 10, blank for NaN (a blank field).
inline std::string real10(double v) {
    if (v != v) return std::string(10, ' ');
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10.4f", v);
    return buf;
}
inline std::string int5(int v) { return right(std::to_string(v), 5); }
inline constexpr double kBlank = __builtin_nan("");

// Deck 10: keyword, I1-I6 (columns 11-40), R1-R4 (columns 41-80).
inline std::string adef(const std::string& key, std::array<int, 6> i = {}, std::array<double, 4> r = {kBlank, kBlank, kBlank, kBlank}) {
    std::string c = record({{7, key}});
    c.resize(10, ' ');
    for (int v : i) c += v == 0 ? std::string(5, ' ') : int5(v);
    for (double v : r) c += real10(v);
    return c;
}
// Deck 8: keyword, I1, I2 (columns 11-20), R1-R6 (columns 21-80).
inline std::string itlm(const std::string& key, int i1, int i2, std::array<double, 6> r) {
    std::string c = record({{7, key}});
    c.resize(10, ' ');
    c += int5(i1) + int5(i2);
    for (double v : r) c += real10(v);
    return c;
}
// Deck 9: keyword, R1-R6 (columns 11-70).
inline std::string trst(const std::string& key, std::array<double, 6> r) {
    std::string c = record({{7, key}});
    c.resize(10, ' ');
    for (double v : r) c += real10(v);
    return c;
}

struct Structure {
    double mass;
    std::array<double, 3> cg;
    std::array<double, 6> inertia;  // IXX, IXY, IXZ, IYY, IYZ, IZZ about the centre of gravity
};

class FlotFixture : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        MODCON.GRAVTY = sp(9.81);
    }
    // A fresh run state, listing and card file for the next case of a table.
    void fresh() {
        TearDown();
        SetUp();
    }
    // Sets the structures' mass properties (no elements).
    static void structures(const std::vector<Structure>& list) {
        STRDAT.NSTRUC = static_cast<int>(list.size());
        for (std::size_t k = 0; k < list.size(); ++k) {
            const int s = static_cast<int>(k) + 1;
            STRDAT.SMASS(s) = list[k].mass;
            for (int i = 1; i <= 3; ++i) STRDAT.CGST(i, s) = list[k].cg[static_cast<std::size_t>(i - 1)];
            for (int i = 1; i <= 6; ++i) STRDAT.STRINR(i, s) = list[k].inertia[static_cast<std::size_t>(i - 1)];
        }
    }
    // Number of listing lines that contain the text.
    int count(const std::string& text) {
        const auto lines = listing();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    bool contains(const std::string& text) { return count(text) > 0; }
};

}  // namespace osk::flottest
