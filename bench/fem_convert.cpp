// The conversion script at full capacity: a generated model of 40,000 nodes and
// 60,000 beams, an NINP command file naming 4,000 nodes by their coordinates, the
// endcut file and an appended card file whose 4,000 XYZ cards use the names, all
// through the conversion driver.  Prints the time (target under 60 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fem_complete.h"
#include "fem_gen.h"
#include "feminput/feminput.h"
#include "frame/progstart.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "model/ecctab.h"
#include "model/strdat.h"
#include "platform/common.h"
#include "platform/recfile.h"

namespace {

using Clock = std::chrono::steady_clock;

// Coordinates of the nodes of the generated file, in file order.
struct Node {
    double x, y, z;
};

// Cards have an 8-character name and 16-character fields, so the node number sits at column 8 and
// x, y and z start at 24, 40 and 56; std::stod skips the padding blanks.
std::vector<Node> coordinates(const std::string& path) {
    std::vector<Node> nodes;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("GCOORD", 0) == 0) nodes.push_back({std::stod(l.substr(24, 16)), std::stod(l.substr(40, 16)), std::stod(l.substr(56, 16))});
    return nodes;
}

}  // namespace

int main() {
    using namespace osk;
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    const std::string dir = tmp && *tmp ? tmp : "/tmp";
    const std::string stem = dir + "/bench_conv";
    const femgen::Model m = femgen::writeModel(stem + ".FEM", 60000);
    if (m.nodes == 0) return 1;
    femgen::complete(stem + ".FEM", stem + "_cuts.inp", 40000, m);
    // Read only after complete() has rewritten the file, so the list holds the lattice nodes first
    // and then the free nodes added up to 40,000.
    const std::vector<Node> nodes = coordinates(stem + ".FEM");
    {
        // The inner scope closes these streams and the script, flushing them to disk before the
        // conversion reads the files.
        std::ofstream names(stem + "_names.inp"), extra(stem + "_extra.inp");
        for (int k = 0; k < 4000; ++k) {
            // A stride of 5 picks distinct nodes: the last index is 3999 * 5 = 19995, below the
            // 40,000 nodes, so the modulus never wraps.
            const Node& n = nodes[static_cast<std::size_t>(k * 5 % nodes.size())];
            // The coordinates are small whole numbers, so the stream's default six digits write
            // them exactly and a lookup by position can match.
            names << "XYZFEM,N" << k << "," << n.x << "," << n.y << "," << n.z << "\n";
            extra << "XYZFOR,1,N" << k << ",0,0,1000\n";
        }
        std::ofstream script(stem + "_job.inp");
        script << "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP " << stem << ".out\nJINP " << stem << ".FEM\nNINP " << stem
               << "_names.inp\nEINP " << stem << "_cuts.inp\nOINP " << stem << "_extra.inp\n";
    }
    rf::OpenSpec spec;
    spec.status = rf::OpenStatus::Unknown;
    const std::string listing = stem + "_listing.txt", log = stem + "_log.txt", job = stem + "_job.inp";
    spec.name = listing;
    rf::open(6, spec);
    spec.name = log;
    rf::open(63, spec);
    spec.name = job;
    // The script must already exist, unlike the listing and log opened above with Unknown.
    spec.status = rf::OpenStatus::Old;
    rf::open(60, spec);
    int start = 62, logUnit = 63;
    PRUNIT(1, start, logUnit);
    IOUNIT.LLOG = 63;
    JOBCOM.IFRFMT = 1;
    JOBCOM.NUNITS = 2;
    // Generating the input files and opening the units stay outside the timing.
    const auto t0 = Clock::now();
    FEMCNV(60);
    // Flushing inside the timed span counts card output still held in the buffer.
    rf::flush(IOUNIT.LCARD);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("%d nodes, %d beams, %d node names: %.2f s (target under 60 s); fatal errors %d\n", FEMCNT.nodes,
                STRDAT.importedElements, FEMCNT.nodeNames, s, IOUNIT.NFATAL);
    rf::close_all();
    // All names get the stem except lookup.res, which is removed from the working directory.
    for (const char* suffix : {".FEM", "_cuts.inp", "_names.inp", "_extra.inp", "_job.inp", ".out", "_listing.txt",
                               "_log.txt", "lookup.res"})
        std::remove((std::string(suffix) == "lookup.res" ? std::string("lookup.res") : stem + suffix).c_str());
    return 0;
}
