// Fixture of the launch deck tests: the model-deck fixture (fresh run state,
// listing on a file, hand-written reformatted card files) with a small node
// table and the card layouts of the launch decks.
#pragma once

#include <array>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "../model/decks_fixture.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk::launchtest {

using modeltest::record;
using modeltest::right;
using modeltest::section;

struct Node {
    int user;
    double x, y, z;
};

// Appends nodes to the node table.
inline void addNodes(const std::vector<Node>& nodes) {
    for (const Node& n : nodes) {
        const int i = ++MODCON.NNODE;
        NODTAB.NODNO(i) = n.user;
        NODTAB.X(i) = n.x;
        NODTAB.Y(i) = n.y;
        NODTAB.Z(i) = n.z;
    }
    model::invalidateLookups();
}

inline std::string real10(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10.4f", v);
    return buf;
}

// A card with an integer pair (TRAC layout).
inline std::string trac(const std::string& key, int a, int b) {
    return record({{7, key}, {11, right(std::to_string(a), 5)}, {16, right(std::to_string(b), 5)}});
}
// A card with reals of width 10 from column 11 (RAPR, deck 8 and deck 10 layouts).
inline std::string reals(const std::string& key, const std::vector<double>& values) {
    std::string c = record({{7, key}});
    c.resize(10, ' ');
    for (double v : values) c += real10(v);
    return c;
}
// A card with one real and four integers (HNGE layout).
inline std::string hnge(const std::string& key, double angle, std::array<int, 4> nodes) {
    std::string c = reals(key, {angle});
    for (int n : nodes) c += right(std::to_string(n), 5);
    return c;
}

// The deck-7 card file: the three sub-decks (an empty list gives NONE).
inline std::vector<std::string> deck7(const std::vector<std::string>& tracks, const std::vector<std::string>& pins,
                                      const std::vector<std::string>& hinge = {}) {
    std::vector<std::string> out;
    for (const auto& s : {section(71, "TRAC", tracks), section(72, "RAPR", pins), section(73, "HNGE", hinge)})
        out.insert(out.end(), s.begin(), s.end());
    return out;
}

// Switches on the trace of each named routine at its level and puts the debug
// unit on the file "debug.txt" in dir; returns the file's path.
inline std::string traceToFile(const std::string& dir, std::initializer_list<std::pair<const char*, int>> entries) {
    JOBCOM.IOPT(opt::TRCE) = 1;
    for (const auto& [name, level] : entries) {
        const int k = ++TRCLST.NTRACE;
        TRCLST.TRCNAM(k) = name;
        TRCLST.ITRPAR(1, k) = level;
    }
    IOUNIT.LDEBUG = 44;
    const std::string path = dir + "/debug.txt";
    EXPECT_EQ(rf::open(IOUNIT.LDEBUG, {.name = path, .status = rf::OpenStatus::Unknown}), rf::kOk);
    return path;
}

// The lines of a file.
inline std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace osk::launchtest
