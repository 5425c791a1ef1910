// Generator of a large model deck shared by the model benchmarks: a lattice of
// nodes joined by tube members, written as a reformatted card file, with the
// expected total mass of its members.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "model/decks14.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/common.h"
#include "platform/recfile.h"

namespace modelgen {

struct ModelSize {
    int nodes, materials, geometries, members;
};
inline constexpr ModelSize kFull = {40000, 19999, 19999, 60000};
inline constexpr ModelSize kTenth = {4000, 2000, 2000, 6000};

struct GeneratedModel {
    bool written = false;
    double totalMass = 0.0;  // sum of rho * pi * (D - t) * t * L over the members
};

// Writes the reformatted card file of a lattice model of the given size to path
// (fixed form) and returns the expected total mass of its tube members, computed
// from the values as written, with pi = sp(3.141592).
inline GeneratedModel generateModelDeck(const std::string& path, const ModelSize& size) {
    GeneratedModel model;
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return model;
    const int nx = 20, ny = 20;
    std::vector<double> x(static_cast<std::size_t>(size.nodes) + 1), y(x.size()), z(x.size());
    char text[3][32];
    auto header = [&](int deck, const char* word, int cards) {
        std::fprintf(out, "    %2d    %s\n", deck, cards > 0 ? word : "NONE");
    };
    auto lead = [](int k, int n) { return k == n ? " END  " : "      "; };

    header(1, "COOR", size.nodes);
    for (int i = 1; i <= size.nodes; ++i) {
        const int ix = (i - 1) % nx, iy = ((i - 1) / nx) % ny, iz = (i - 1) / (nx * ny);
        std::snprintf(text[0], sizeof text[0], "%.2f", 2.5 * ix);
        std::snprintf(text[1], sizeof text[1], "%.2f", 2.5 * iy);
        std::snprintf(text[2], sizeof text[2], "%.2f", -1.25 * iz);
        x[static_cast<std::size_t>(i)] = std::strtod(text[0], nullptr);
        y[static_cast<std::size_t>(i)] = std::strtod(text[1], nullptr);
        z[static_cast<std::size_t>(i)] = std::strtod(text[2], nullptr);
        std::fprintf(out, "%sNODE     %5d%10s%10s%10s\n", lead(i, size.nodes), 1000 + i, text[0], text[1], text[2]);
    }

    // Members join each node to its neighbours along X, Y and Z, in node order.
    std::vector<int> end1, end2;
    for (int i = 1; i <= size.nodes && static_cast<int>(end1.size()) < size.members; ++i) {
        const int ix = (i - 1) % nx, iy = ((i - 1) / nx) % ny;
        for (int step : {ix + 1 < nx ? 1 : 0, iy + 1 < ny ? nx : 0, nx * ny}) {
            if (step == 0 || i + step > size.nodes || static_cast<int>(end1.size()) >= size.members) continue;
            end1.push_back(i);
            end2.push_back(i + step);
        }
    }
    const int members = static_cast<int>(end1.size());
    header(2, "ELEM", members);
    std::vector<double> density(static_cast<std::size_t>(size.materials) + 1);
    std::vector<double> diameter(static_cast<std::size_t>(size.geometries) + 1), wall(diameter.size());
    for (int m = 1; m <= size.materials; ++m) {
        std::snprintf(text[0], sizeof text[0], "%.1f", 7800.0 + (m % 100));
        density[static_cast<std::size_t>(m)] = std::strtod(text[0], nullptr);
    }
    for (int g = 1; g <= size.geometries; ++g) {
        std::snprintf(text[0], sizeof text[0], "%.4f", 0.5 + 0.0001 * (g % 1000));
        std::snprintf(text[1], sizeof text[1], "%.4f", 0.01 + 0.0001 * (g % 50));
        diameter[static_cast<std::size_t>(g)] = std::strtod(text[0], nullptr);
        wall[static_cast<std::size_t>(g)] = std::strtod(text[1], nullptr);
    }
    const double pi = osk::sp(3.141592);
    for (int e = 1; e <= members; ++e) {
        const int a = end1[static_cast<std::size_t>(e - 1)], b = end2[static_cast<std::size_t>(e - 1)];
        const int m = (e - 1) % size.materials + 1, g = (e - 1) % size.geometries + 1;
        std::fprintf(out, "%sSTRE TUBE%5d%5d%5d%5d%5d%5d\n", lead(e, members), e, 1000 + a, 1000 + b, 0, 100 + m,
                     200 + g);
        const double dx = x[static_cast<std::size_t>(b)] - x[static_cast<std::size_t>(a)];
        const double dy = y[static_cast<std::size_t>(b)] - y[static_cast<std::size_t>(a)];
        const double dz = z[static_cast<std::size_t>(b)] - z[static_cast<std::size_t>(a)];
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double d = diameter[static_cast<std::size_t>(g)], t = wall[static_cast<std::size_t>(g)];
        model.totalMass += density[static_cast<std::size_t>(m)] * pi * (d - t) * t * length;
    }

    header(3, "MATE", size.materials);
    for (int m = 1; m <= size.materials; ++m)
        std::fprintf(out, "%sMATE     %5d%10.1f%10s\n", lead(m, size.materials), 100 + m,
                     density[static_cast<std::size_t>(m)], "0.");
    header(4, "GEOM", size.geometries);
    for (int g = 1; g <= size.geometries; ++g)
        std::fprintf(out, "%sGEOM TUBE%5d%10.4f%10.4f%10s%10s%10s%10s\n", lead(g, size.geometries), 200 + g,
                     diameter[static_cast<std::size_t>(g)], wall[static_cast<std::size_t>(g)], "0.", "0.", "0.", "0.");
    model.written = std::fclose(out) == 0;
    return model;
}

// A fresh run state with the listing on /dev/null (unit 41) and the card file
// `path` on the card unit (42); false when either cannot be opened.
inline bool openModelUnits(const std::string& path) {
    osk::resetRunState();
    osk::IOUNIT.LPRINT = 41;
    osk::IOUNIT.LCARD = 42;
    if (rf::open(41, {.name = "/dev/null", .status = rf::OpenStatus::Unknown}) != rf::kOk) return false;
    if (rf::open(42, {.name = path, .status = rf::OpenStatus::Old}) != rf::kOk) return false;
    osk::JOBCOM.NEWFRM = 4;
    return true;
}

// Decks 1-4, one structure holding every element, and the element check.
inline void readModel() {
    osk::RC1();
    osk::RC2();
    osk::RC3();
    osk::RC4();
    osk::STRDAT.NSTRUC = 1;
    osk::STRDAT.NELS(1) = osk::MODCON.MAXE;
    osk::ELCHEK();
}

inline void closeModelUnits() {
    rf::close(41);
    rf::close(42);
}

// A file name in $TMPDIR (else /tmp).
inline std::string scratchPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

}  // namespace modelgen
