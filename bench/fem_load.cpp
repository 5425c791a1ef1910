// Loading generated FEM files of 1,000 and 10,000 beams into a database file as the
// FEM loader does (toolkit start, file definition, loader).  Prints the time and the
// records per second of each load and the ratio of the two times (target under 15
// for ten times the beams).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fem_gen.h"
#include "datagroups/datagroups.h"
#include "frame/message.h"
#include "platform/common.h"
#include "platform/recfile.h"

namespace {

using Clock = std::chrono::steady_clock;

double loadSeconds(const std::string& path, int& status) {
    using namespace osk;
    rf::close_all();
    resetRunState();
    rf::OpenSpec spec;
    spec.name = path;
    spec.status = rf::OpenStatus::Old;
    if (rf::open(21, spec) != 0) return -1.0;
    const auto t0 = Clock::now();
    MESSAG(69, 5, 2);
    int ncda = 50, ierr = 0;
    const std::vector<int> iucd{11, 12}, iumd{13, 14};
    ZEFTOL(69, -1, ncda, iucd, 2, iumd, ierr);
    int nin = 21, nout = 1, e = 0;
    DFIL73(nin, "FORMATTED", nout, "KELDOR", 0, e);
    MRES73(2, status);
    PSEL73(1, e);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    rf::close_all();
    return s;
}

}  // namespace

int main() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = tmp && *tmp ? tmp : "/tmp";
    double times[2] = {0, 0};
    const int sizes[2] = {1000, 10000};
    for (int i = 0; i < 2; ++i) {
        const std::string path = dir + "/bench_fem_" + std::to_string(sizes[i]) + ".FEM";
        const femgen::Model m = femgen::writeModel(path, sizes[i]);
        if (m.nodes == 0) {
            std::printf("cannot write %s\n", path.c_str());
            return 1;
        }
        int status = 0;
        times[i] = loadSeconds(path, status);
        std::remove(path.c_str());
        std::printf("%6d beams, %6d nodes, %7lld records: %8.3f s, %10.0f records/s (status %d)\n", m.beams, m.nodes,
                    m.records, times[i], static_cast<double>(m.records) / times[i], status);
    }
    std::printf("time ratio 10,000 / 1,000 beams: %.2f (target under 15)\n", times[1] / times[0]);
    return 0;
}
