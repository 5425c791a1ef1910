// Timings of the storage library's buffer pool through the MD-file transfers, on
// scratch files in $TMPDIR (else /tmp), with the default pool (968 buffers of 1024
// words):
//   1. 10^6 random reads and writes of 1 to 16 words within a working set smaller
//      than the pool (target under 0.5 us each),
//   2. the same over three times the pool (target under 5 us each),
//   3. a sequential write and read of 10^7 words in pieces of 65536 (the bypass).
// Prints the mean time per transfer and the share of hits, then words per second.
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "storage/dhs.h"
#include "storage/mdfile.h"
#include "storage/pool.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void randomRun(const char* title, int file, long long span) {
    using namespace osk;
    // Fill the span first so that every read finds written data.
    std::vector<int> chunk(65536, 1);
    for (long long p = 1; p <= span; p += 65536) {
        int ipt = static_cast<int>(p);
        MAWI02(file, ipt, 65536, chunk);
    }
    std::mt19937 rng(2024);
    std::vector<int> buf(16, 3);
    constexpr int kOps = 1000000;
    POOLST.calls.fill(0);
    const auto t0 = Clock::now();
    for (int op = 0; op < kOps; ++op) {
        const int n = 1 + static_cast<int>(rng() % 16);
        int ipt = 1 + static_cast<int>(rng() % static_cast<unsigned>(span - 16));
        if (op & 1)
            MAWI02(file, ipt, n, buf);
        else
            MARI02(file, ipt, n, buf);
    }
    const double s = seconds(Clock::now() - t0);
    const double misses = static_cast<double>(POOLST.calls[3]);  // blocks read into buffers
    std::printf("%-44s %8.3f us per transfer, hits %6.2f %% (IERR %d)\n", title, s / kOps * 1e6,
                100.0 * (1.0 - misses / kOps), DHSCTL.IERR);
}

}  // namespace

int main() {
    using namespace osk;
    DHSCTL.IPSWMD = -1;  // silent, but the pool counts its events
    DHSCTL.IPSWAL = -1;
    std::vector<int> mnws{1, 1, 1}, units{11, 12, 13}, kmax(3);
    MDOP00(3, 1024, mnws, units, kmax);
    BUOP01();
    if (DHSCTL.IERR != 0) {
        std::printf("pool not opened: IERR %d\n", DHSCTL.IERR);
        return 1;
    }
    const long long pool = static_cast<long long>(DHSCTL.NBUF) * DHSCTL.NWR;
    randomRun("random, working set half the pool:", 1, pool / 2);
    randomRun("random, working set three times the pool:", 2, 3 * pool);

    constexpr long long kWords = 10000000;
    std::vector<int> chunk(65536, 5);
    auto t0 = Clock::now();
    for (long long p = 1; p <= kWords; p += 65536) {
        int ipt = static_cast<int>(p);
        MAWI02(3, ipt, 65536, chunk);
    }
    const double ws = seconds(Clock::now() - t0);
    t0 = Clock::now();
    for (long long p = 1; p + 65535 <= kWords; p += 65536) {
        int ipt = static_cast<int>(p);
        MARI02(3, ipt, 65536, chunk);
    }
    const double rs = seconds(Clock::now() - t0);
    std::printf("sequential write of 10^7 words: %10.3e words per second\n", kWords / ws);
    std::printf("sequential read of 10^7 words:  %10.3e words per second (IERR %d)\n", kWords / rs, DHSCTL.IERR);
    return 0;
}
