// Runs the card input of a job on arbitrary bytes as the input file: the pre-scan,
// the JOB card, the preliminary cards (either layout), the options summary, the
// input echo, the card pre-processor and the card statistics.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "jobcontrol/jobcard.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/jobreports.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "platform/common.h"
#include "platform/recfile.h"

namespace {

constexpr int kPrescanUnit = 60;

std::string gWorkDirectory;

// A private temporary directory that every run works in (and makes its scratch
// files in), removed at the end.
void enterWorkDirectory() {
    static bool entered = false;
    if (entered) return;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/osk_fuzz_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
        std::perror("osk fuzz: temporary directory");
        std::abort();
    }
    entered = true;
    gWorkDirectory = pattern;
    // Unnamed scratch files are made in TMPDIR: keep them inside the directory too.
    if (::setenv("TMPDIR", pattern.c_str(), 1) != 0) std::abort();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(gWorkDirectory, ec);
    });
}

void writeInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("input.inp", "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace osk;
    enterWorkDirectory();
    resetRunState();
    writeInput(data, size);
    const rf::OpenSpec listing{.name = "listing.txt", .status = rf::OpenStatus::Scratch};
    const rf::OpenSpec debug{.name = "debug.txt", .status = rf::OpenStatus::Scratch};
    const rf::OpenSpec input{.name = "input.inp", .status = rf::OpenStatus::Old};
    if (rf::open(IOUNIT.LPRINT, listing) != rf::kOk || rf::open(IOUNIT.LDEBUG, debug) != rf::kOk ||
        rf::open(kPrescanUnit, input) != rf::kOk)
        std::abort();

    PRESCN(kPrescanUnit);
    rf::rewind(kPrescanUnit);
    RCJOB(kPrescanUnit);
    DEFUNI();
    PAGHDR();
    OPNRUN(JOBCOM.IRSTAG);
    rf::close(kPrescanUnit);
    if (rf::open(IOUNIT.LCARD, input) != rf::kOk) std::abort();
    RCJOB(IOUNIT.LCARD);
    FixedText<32> femfil;
    if (JOBCOM.NEWFRM >= 2) {
        RCPRE();
        OPTSUM(sp(1.988), sp(32.2), femfil);
        INPECH();
        REFORM();
        CRDSTA();
    } else {
        OPTSUM(sp(1.988), sp(32.2), femfil);
        INPECH();
        RCPRE4();
    }
    if (JOBCOM.IPROG == 3) RCMFIL();
    rf::close_all();
    return 0;
}
