// A whole run of a conversion script with many BINP cards: every card names a file
// the run reads, and every file the run writes is checked against that list before
// it is opened.  The script names a final input, then N BINP cards, each a dummy
// barge file of its own (all of them exist), then an OINP card that appends a small
// model deck; the run ends after its model input (option DATA).  The same script
// with the BINP lines made comments is timed beside it.  Each run is a child process
// in a fresh directory.
//
//   bench_file_list [cards]   (default 16000)
//
// Target (Release): the run of 16,000 BINP cards in under about 1 s.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/entry.h"
#include "jobcontrol/mainpr.h"
#include "platform/common.h"
#include "platform/recfile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kDeck =
    "TITLE,MANY DUMMY BARGE FILES\n"
    "OPTIONS,DATA,END\n"
    "NODE,1,0.0,0.0,-40.0\n"
    "NODE,2,0.0,0.0,-20.0\n"
    "NODE,3,0.0,0.0,0.0\n"
    "STRE,TUBE,1,1,2,0,1,1\n"
    "STRE,TUBE,2,2,3,0,1,1\n"
    "MATE,1,7850.0,0.0\n"
    "GEOM,TUBE,1,1.5,0.04,0.0\n"
    "FLPR,100.0,1025.0\n";

// Writes the script, the barge files and the deck to append into dir.
void writeRun(const fs::path& dir, int cards, bool asComments) {
    fs::create_directories(dir);
    std::ofstream(dir / "deck.inp") << kDeck;
    std::ofstream script(dir / "job.inp");
    script << "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP final.inp\n";
    char name[32];
    for (int k = 1; k <= cards; ++k) {
        std::snprintf(name, sizeof name, "b%05d.dat", k);
        if (!asComments) std::ofstream(dir / name) << "DUMMY BARGE\n";
        script << (asComments ? "**** " : "BINP ") << name << "\n";
    }
    script << "OINP deck.inp\n";
}

struct Timing {
    double wall = 0.0, cpu = 0.0;  // seconds; cpu: user and system time of the run
};

// Runs the program in dir in a child process; its exit code and its times.
Timing timedRun(const fs::path& dir, int& exitCode) {
    const auto t0 = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(120);
        const char* argv[] = {"oskavernim", "/INPUT=job.inp", "/RUN-MODE=BATCH"};
        try {
            osk::WinMain(3, argv, osk::MAINPR);
        } catch (const osk::ProgramStop& stop) {
            rf::close_all();
            ::_exit(stop.exitCode);
        }
        ::_exit(121);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return {std::chrono::duration<double>(Clock::now() - t0).count(), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
    const int cards = argc > 1 ? std::atoi(argv[1]) : 16000;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_file_list_XXXXXX";
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path root(pattern);
    writeRun(root / "cards", cards, false);
    writeRun(root / "comments", cards, true);
    int cardsExit = 0, commentsExit = 0;
    const Timing withCards = timedRun(root / "cards", cardsExit);
    const Timing withComments = timedRun(root / "comments", commentsExit);
    std::printf("%d BINP cards: %.2f s (CPU %.2f s; exit %d; target under about 1 s); the same lines as comments: "
                "%.2f s (CPU %.2f s; exit %d)\n",
                cards, withCards.wall, withCards.cpu, cardsExit, withComments.wall, withComments.cpu, commentsExit);
    std::error_code ec;
    fs::remove_all(root, ec);
    return cardsExit == 0 && commentsExit == 0 ? 0 : 1;
}
