// Runs the card input of a job on arbitrary bytes as the input file: the pre-scan,
// the JOB card, the preliminary cards (either layout), the options summary, the
// input echo, the card pre-processor and the card statistics.
#include <cstddef>
#include <cstdint>

#include "jobcontrol/jobcard.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/jobreports.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "platform/common.h"
#include "platform/recfile.h"
#include "workdir.h"

namespace {

constexpr int kPrescanUnit = 60;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace osk;
    fuzzwork::enterWorkDirectory("osk_fuzz");
    resetRunState();
    fuzzwork::writeInput("input.inp", data, size);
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
