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

#include "model_gen.h"

namespace {

using namespace modelgen;

// Reads decks 1-4 and runs the element check; returns the best of `repeats` times
// in seconds, or a negative value when the model was not read cleanly.
double timeDecks(const std::string& path, const ModelSize& size, int repeats) {
    double best = 1e30;
    for (int r = 0; r < repeats; ++r) {
        if (!openModelUnits(path)) return -1.0;
        const auto start = std::chrono::steady_clock::now();
        readModel();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        closeModelUnits();
        const bool clean = osk::MODCON.NNODE == size.nodes && osk::MODCON.NMAT == size.materials &&
                           osk::MODCON.NGEOM == size.geometries && osk::MODCON.MAXE == size.members &&
                           osk::IOUNIT.NERROR == 0 && osk::IOUNIT.NFATAL == 0 && osk::NWARN == 0;
        if (!clean) return -1.0;
        best = std::min(best, seconds);
    }
    return best;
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
