// Reading model decks 1-4 and the element check on a large generated model.
//
//   bench_model_decks            times the full model and a tenth of it
//   bench_model_decks --mass     prints the expected total mass of the full model
//   bench_model_decks --write F  writes the full model's card file to F
//
// The full model: 40000 nodes, 19999 materials, 19999 tube geometries and 60000
// tube members, as a reformatted card file (the largest model the decks accept).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "model/decks14.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/common.h"
#include "platform/recfile.h"

namespace {

struct ModelSize {
    int nodes, materials, geometries, members;
};
constexpr ModelSize kFull = {40000, 19999, 19999, 60000};
constexpr ModelSize kTenth = {4000, 2000, 2000, 6000};

struct GeneratedModel {
    bool written = false;
    double totalMass = 0.0;  // sum of rho * pi * (D - t) * t * L over the members
};

// Writes the reformatted card file of a lattice model of the given size to path
// (fixed form) and returns the expected total mass of its tube members, computed
// from the values as written, with pi = sp(3.141592).
GeneratedModel generateModelDeck(const std::string& path, const ModelSize& size) {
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

// Reads decks 1-4 and runs the element check; returns the best of `repeats` times
// in seconds, or a negative value when the model was not read cleanly.
double timeDecks(const std::string& path, const ModelSize& size, int repeats) {
    double best = 1e30;
    for (int r = 0; r < repeats; ++r) {
        osk::resetRunState();
        osk::IOUNIT.LPRINT = 41;
        osk::IOUNIT.LCARD = 42;
        if (rf::open(41, {.name = "/dev/null", .status = rf::OpenStatus::Unknown}) != rf::kOk) return -1.0;
        if (rf::open(42, {.name = path, .status = rf::OpenStatus::Old}) != rf::kOk) return -1.0;
        osk::JOBCOM.NEWFRM = 4;
        const auto start = std::chrono::steady_clock::now();
        osk::RC1();
        osk::RC2();
        osk::RC3();
        osk::RC4();
        osk::STRDAT.NSTRUC = 1;
        osk::STRDAT.NELS(1) = osk::MODCON.MAXE;
        osk::ELCHEK();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rf::close(41);
        rf::close(42);
        const bool clean = osk::MODCON.NNODE == size.nodes && osk::MODCON.NMAT == size.materials &&
                           osk::MODCON.NGEOM == size.geometries && osk::MODCON.MAXE == size.members &&
                           osk::IOUNIT.NERROR == 0 && osk::IOUNIT.NFATAL == 0 && osk::NWARN == 0;
        if (!clean) return -1.0;
        best = std::min(best, seconds);
    }
    return best;
}

std::string scratchPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--mass") == 0) {
        const std::string path = scratchPath("osk_model_decks_mass.txt");
        const GeneratedModel model = generateModelDeck(path, kFull);
        std::remove(path.c_str());
        if (!model.written) return 1;
        std::printf("expected total mass of the full model: %.10e\n", model.totalMass);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "--write") == 0) {
        const GeneratedModel model = generateModelDeck(argv[2], kFull);
        if (!model.written) return 1;
        std::printf("wrote %s; expected total mass %.10e\n", argv[2], model.totalMass);
        return 0;
    }
    const std::string fullPath = scratchPath("osk_model_decks_full.txt");
    const std::string tenthPath = scratchPath("osk_model_decks_tenth.txt");
    const bool written = generateModelDeck(fullPath, kFull).written && generateModelDeck(tenthPath, kTenth).written;
    const double full = written ? timeDecks(fullPath, kFull, 3) : -1.0;
    const double tenth = written ? timeDecks(tenthPath, kTenth, 5) : -1.0;
    std::remove(fullPath.c_str());
    std::remove(tenthPath.c_str());
    if (full < 0.0 || tenth < 0.0) {
        std::printf("model decks: the generated model was not read cleanly\n");
        return 1;
    }
    std::printf("decks 1-4 and element check, full model (40000 nodes, 60000 members): %.4f s (limit 0.5 s)\n", full);
    std::printf("decks 1-4 and element check, a tenth of the model:                  %.4f s\n", tenth);
    std::printf("full / tenth = %.2f (at most 15)\n", full / tenth);
    return full < 0.5 && full <= 15.0 * tenth ? 0 : 2;
}
