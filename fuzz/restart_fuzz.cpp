// Continues a launch (RESTART 2) from a full restart file damaged by the input: the
// file a five-step launch of a jacket pulled along its barge leaves, with the input
// read as patches, each 8 bytes: a byte offset into the file (4 bytes, taken modulo
// its size) and the 4 bytes written there.  A last patch of fewer than 8 bytes cuts
// the file at its offset.  The continuation must end in its end block or stop with
// the restart file's own message (or the one of an ECCENT word unlike the run's).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/decks/launch_models.h"
#include "workdir.h"

namespace {

std::vector<std::uint8_t>& goodFile() {
    static std::vector<std::uint8_t> bytes;
    return bytes;
}

std::string launchDeck(int steps) {
    std::string deck = launchmodels::bargeDeck(launchmodels::winchPull(steps));
    // No contact trace: the debug file would only slow the runs down.
    const std::size_t trace = deck.find("TRACE CTNDOF  3\n");
    deck.erase(trace, 16);
    deck.replace(deck.find("OPTIONS TRCE END"), 16, "OPTIONS VTFF END");
    return deck;
}

std::vector<std::uint8_t> readAll(const char* name) {
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(name, "rb")) {
        std::uint8_t buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzwork::enterWorkDirectory("osk_restartfuzz");
    const std::string first = launchDeck(5);
    fuzzwork::writeInput("first.inp", reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
    if (fuzzwork::runJob(" Oskavernim /INPUT=first.inp /RUN-MODE=BATCH") != 0) {
        std::fprintf(stderr, "osk fuzz: the launch that writes the restart file did not end OK\n");
        std::abort();
    }
    goodFile() = readAll("oskavernim.res");
    if (goodFile().size() < 1000) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzwork::emptyWorkDirectory();
    std::vector<std::uint8_t> file = goodFile();
    for (std::size_t at = 0; at < size && !file.empty(); at += 8) {
        std::uint32_t offset = 0;
        std::memcpy(&offset, data + at, std::min<std::size_t>(4, size - at));
        const std::size_t where = offset % file.size();
        if (size - at < 8) {
            file.resize(where);
            break;
        }
        for (std::size_t k = 0; k < 4 && where + k < file.size(); ++k) file[where + k] = data[at + 4 + k];
    }
    fuzzwork::writeInput("oskavernim.res", file.data(), file.size());
    std::string deck = launchDeck(5);
    deck.insert(deck.find('\n', deck.find("OPTIONS")) + 1, "RESTART  2\n");
    deck.replace(deck.find("      TIME"), 51, "      TIME         8         5       0.1       0.5\n");
    fuzzwork::writeInput("job.inp", reinterpret_cast<const std::uint8_t*>(deck.data()), deck.size());
    const int exitCode = fuzzwork::runJob(" Oskavernim /INPUT=job.inp /RUN-MODE=BATCH");
    fuzzwork::checkRunEnd(exitCode, "job.LOG");
    if (exitCode == 3) {
        const std::vector<std::uint8_t> listing = readAll("job.LOG");
        const std::string text(listing.begin(), listing.end());
        if (text.find(" **** FATAL ERROR **** THE RESTART FILE GIVEN ") == std::string::npos &&
            text.find("ECCENT option on JOB card for restart run is not the same") == std::string::npos) {
            std::fprintf(stderr, "osk fuzz: the continuation stopped without the restart file's message\n");
            std::abort();
        }
    }
    return 0;
}
