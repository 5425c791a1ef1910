// A record of an FEM file in card form, for the tests that write FEM models.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace femtest {

// The record's name, then four E16.8 values a line.
inline std::string rec(const std::string& name, const std::vector<double>& v) {
    std::string out;
    char b[32];
    for (std::size_t i = 0; i < v.size(); i += 4) {
        std::snprintf(b, sizeof b, "%-8s", i == 0 ? name.c_str() : "");
        out += b;
        for (std::size_t k = i; k < i + 4 && k < v.size(); ++k) {
            std::snprintf(b, sizeof b, "%16.8E", v[k]);
            out += b;
        }
        out += "\n";
    }
    return out;
}

}  // namespace femtest
