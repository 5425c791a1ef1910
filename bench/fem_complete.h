// Completes a generated FEM model for the import benchmarks: each beam's section in
// its GEONO field, free nodes up to a total, one mesh record per beam concept, and an
// endcut file with one line per beam.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fem_gen.h"

namespace femgen {

inline std::string number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%16.8E", v);
    return b;
}

// Gives the generated model what the import reads besides: each beam's section in
// its GEONO field, free nodes up to `nodes`, one mesh record per beam concept; and
// writes one endcut line per beam.  The number of beams.
inline int complete(const std::string& path, const std::string& endcut, int nodes, const femgen::Model& m) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    in.close();
    std::ofstream out(path), cuts(endcut);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& l = lines[i];
        if (l.rfind("GELREF1", 0) == 0 && i + 2 < lines.size()) {
            const std::string section = l.substr(40, 16);
            l.replace(40, 16, number(0));
            lines[i + 2].replace(8, 16, section);
        }
        if (l.rfind("GELMNT1", 0) == 0) cuts << std::stod(l.substr(8, 16)) << " 0.5 0.5\n";
        if (l.rfind("IEND", 0) == 0) {
            for (int n = m.nodes + 1; n <= nodes; ++n)
                out << "GNODE   " << number(1000 + n) << number(n) << number(6) << number(123456) << "\n"
                    << "GCOORD  " << number(n) << number(-500.0 - n) << number(0) << number(0) << "\n";
            for (int e = 1; e <= m.beams; ++e)
                out << "SCONMESH" << number(6) << number(e) << number(1) << number(2) << "\n"
                    << "        " << number(1) << number(e) << "\n";
        }
        out << l << "\n";
    }
    return m.beams;
}

}  // namespace femgen
