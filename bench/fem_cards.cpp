// The FEM import of generated models: loading the file and writing the node,
// element, material, point-mass and section cards (with an endcut line and a concept
// per beam).  Prints the time of models of 1,000 and 10,000 beams and their ratio
// (target under 15), then the time of a model of 40,000 nodes and 60,000 beams
// (target under 60 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fem_complete.h"
#include "fem_gen.h"
#include "feminput/feminput.h"
#include "frame/progstart.h"
#include "jobcontrol/runfiles.h"
#include "platform/common.h"
#include "platform/recfile.h"

namespace {

using femgen::complete;
using Clock = std::chrono::steady_clock;

double importSeconds(const std::string& dir, const std::string& name) {
    using namespace osk;
    rf::close_all();
    resetRunState();
    rf::OpenSpec spec;
    const std::string listing = dir + "/bench_fem_listing.txt", cards = dir + "/bench_fem_cards.inp";
    spec.status = rf::OpenStatus::Unknown;
    spec.name = listing;
    rf::open(6, spec);
    spec.name = cards;
    rf::open(30, spec);
    int start = 62, log = 6;
    PRUNIT(1, start, log);
    const auto t0 = Clock::now();
    int status = 0;
    RDTFEM(92, dir + "/" + name, ".FEM", status);
    WRTNODE(30);
    WRTELEM(30);
    WRTMAT(30);
    WRTPMAS(30);
    WRTSECT(30, 93, dir + "/" + name + "_cuts", ".inp");
    rf::flush(30);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (status != 0 || IOUNIT.NERROR + IOUNIT.NFATAL != 0) std::printf("status %d, errors %d, fatal errors %d\n", status,
                                                                        IOUNIT.NERROR, IOUNIT.NFATAL);
    rf::close_all();
    std::remove(listing.c_str());
    if (!std::getenv("BENCH_KEEP")) std::remove(cards.c_str());
    return s;
}

double run(const std::string& dir, int beams, int nodes) {
    const std::string name = "bench_fem_" + std::to_string(beams);
    const std::string path = dir + "/" + name + ".FEM", endcut = dir + "/" + name + "_cuts.inp";
    const femgen::Model m = femgen::writeModel(path, beams);
    if (m.nodes == 0) return -1.0;
    complete(path, endcut, nodes, m);
    const double s = importSeconds(dir, name);
    std::remove(path.c_str());
    std::remove(endcut.c_str());
    std::printf("%6d beams, %6d nodes: %8.3f s\n", m.beams, nodes > m.nodes ? nodes : m.nodes, s);
    return s;
}

}  // namespace

int main() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = tmp && *tmp ? tmp : "/tmp";
    const double small = run(dir, 1000, 0), large = run(dir, 10000, 0);
    if (small <= 0 || large <= 0) return 1;
    std::printf("time ratio 10,000 / 1,000 beams: %.2f (target under 15)\n", large / small);
    const double full = run(dir, 60000, 40000);
    std::printf("40,000 nodes and 60,000 beams: %.1f s (target under 60 s)\n", full);
    return full > 0 ? 0 : 1;
}
