// The load file in the deck tests: its records as the independent Python decoder
// (load_file_decode.py) reads them, in either form.
#pragma once

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace loadfile {

struct Record {
    std::string name;
    std::vector<double> values;
};

// The file's records: name and values, joined over the continuation lines.
inline std::vector<Record> decode(const std::filesystem::path& file) {
    const std::string cmd = "python3 '" + std::string(OSK_SOURCE_DIR) + "/tests/decks/load_file_decode.py' '" +
                            file.string() + "' 2>&1 | head -c 2000000";
    std::vector<Record> out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        Record r;
        in >> r.name;
        for (double v; in >> v;) r.values.push_back(v);
        out.push_back(r);
    }
    return out;
}

inline int count(const std::vector<Record>& rs, const std::string& name) {
    int n = 0;
    for (const Record& r : rs) n += r.name == name ? 1 : 0;
    return n;
}

}  // namespace loadfile
