// The structure summary on the full-capacity generated model (40000 nodes, 60000
// tube members): in process (decks 1-4, element check, STMASS) and as a whole
// DATA run of the built program, with its time, peak memory and total mass.
//
//   bench_model_summary [--program PATH]   PATH: the oskavernim executable
//                                          (default: beside the bench folder)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/decks14.h"
#include "model/stmass.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

#include "model_gen.h"

namespace {

constexpr double kMassTolerance = 1e-9;  // relative, against the generator's sum
constexpr double kSecondsLimit = 2.0;
constexpr double kMegabytesLimit = 200.0;

double relative(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

struct InProcess {
    double decksSeconds = -1.0, summarySeconds = -1.0, totalMass = 0.0;
};

// Decks 1-4, the element check and the summary in this process (listing to /dev/null).
InProcess runInProcess(const std::string& cards) {
    InProcess r;
    if (!modelgen::openModelUnits(cards)) return r;
    osk::JOBCOM.IOPT(osk::opt::PPEL) = 1;  // the element detail listing as well
    const auto t0 = std::chrono::steady_clock::now();
    modelgen::readModel();
    const auto t1 = std::chrono::steady_clock::now();
    osk::STMASS();
    const auto t2 = std::chrono::steady_clock::now();
    modelgen::closeModelUnits();
    r.decksSeconds = std::chrono::duration<double>(t1 - t0).count();
    r.summarySeconds = std::chrono::duration<double>(t2 - t1).count();
    r.totalMass = osk::MODCON.TOTMSS;
    return r;
}

// The input deck of a DATA run made from the reformatted card file: a JOB card,
// the options, then every card without its deck header or end mark.
bool writeInputDeck(const std::string& cards, const std::string& input) {
    std::ifstream in(cards);
    std::ofstream out(input);
    out << "JOB DEZEVE METRIC               8.1\nTITLE FULL-CAPACITY TUBE MODEL\nOPTIONS DATA END\n";
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 10 || line.compare(6, 4, "    ") == 0) continue;  // a deck header
        out << "      " << line.substr(6) << '\n';
    }
    return static_cast<bool>(out);
}

struct ProgramRun {
    int exitCode = -1;
    double seconds = -1.0, megabytes = -1.0, totalMass = -1.0;
};

// Runs the program in dir on job.inp; the peak resident size from wait4.
ProgramRun runProgram(const std::string& program, const std::string& dir) {
    ProgramRun r;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        execl(program.c_str(), program.c_str(), "/INPUT=job", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream listing(dir + "/job.LOG");
    for (std::string line; std::getline(listing, line);) {
        if (line.rfind("   T O T A L", 0) != 0) continue;
        std::istringstream fields(line.substr(12));
        double count = 0.0;
        fields >> count >> r.totalMass;
        break;
    }
    return r;
}

std::string defaultProgram(const char* argv0) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv0);
    path = path.substr(0, path.find_last_of('/'));  // the bench folder
    return path.substr(0, path.find_last_of('/')) + "/oskavernim";
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = defaultProgram(argv[0]);
    if (argc > 2 && std::strcmp(argv[1], "--program") == 0) program = argv[2];

    std::string dirName = modelgen::scratchPath("osk_model_summary_XXXXXX");
    if (!mkdtemp(dirName.data())) return 1;
    const std::string dir = dirName;
    const std::string cards = dir + "/cards.txt";
    const modelgen::GeneratedModel model = modelgen::generateModelDeck(cards, modelgen::kFull);
    if (!model.written) return 1;
    std::printf("full-capacity model: 40000 nodes, 60000 tube members; expected total mass %.10e\n",
                model.totalMass);

    const InProcess inProcess = runInProcess(cards);
    const double inError = relative(inProcess.totalMass, model.totalMass);
    std::printf("in process: decks 1-4 and element check %.4f s, STMASS with element details %.4f s\n",
                inProcess.decksSeconds, inProcess.summarySeconds);
    std::printf("in process: total mass %.10e, relative difference %.2e (limit %.0e)\n", inProcess.totalMass,
                inError, kMassTolerance);

    bool ok = inProcess.decksSeconds >= 0.0 && inError <= kMassTolerance;
    if (!writeInputDeck(cards, dir + "/job.inp")) return 1;
    std::remove(cards.c_str());
    const ProgramRun run = runProgram(program, dir);
    if (run.exitCode < 0) {
        std::printf("whole DATA run: %s did not run\n", program.c_str());
        ok = false;
    } else {
        const double runError = relative(run.totalMass, model.totalMass);
        std::printf("whole DATA run: exit code %d, %.3f s (limit %.1f s), peak memory %.1f MB (limit %.0f MB)\n",
                    run.exitCode, run.seconds, kSecondsLimit, run.megabytes, kMegabytesLimit);
        std::printf("whole DATA run: printed total mass %.3f, relative difference %.2e (limit %.0e)\n", run.totalMass,
                    runError, kMassTolerance);
        ok = ok && run.seconds < kSecondsLimit && run.megabytes < kMegabytesLimit && runError <= kMassTolerance;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("%s\n", ok ? "within the limits" : "LIMITS NOT MET");
    return ok ? 0 : 2;
}
