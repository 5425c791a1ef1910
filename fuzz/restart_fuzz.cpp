// Reads a full restart file damaged by the input.  The first input byte picks the
// run (its value modulo 3): 0, a jacket pulled along its barge by its winch, continued
// by RESTART 2 (a point mass marked LOAD: the member-load record follows record 6);
// 1, flooding tubes continued with option CONF (records 8 and 9 in
// use); 2, a visualisation run (RESTART 3) drawing the winch launch's file.  The
// rest is read as patches to the file that the launch's first five steps leave,
// each 8 bytes: a byte offset into the file (4 bytes, taken modulo its size) and the
// 4 bytes written there.  A last patch of fewer than 8 bytes cuts the file at its
// offset.  The continuation must end in its end block or stop with the restart
// file's own message, in the listing or the message log (or the one of an ECCENT
// word unlike the run's).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/decks/launch_models.h"
#include "workdir.h"

namespace {

struct Launch {
    std::string first;         // five steps: writes the file
    std::string continuation;  // steps 6 to 8 from it
    std::vector<std::uint8_t> file;
};

std::array<Launch, 3>& launches() {
    static std::array<Launch, 3> all;
    return all;
}

std::string winchLaunch(int steps) {
    std::string deck = launchmodels::bargeDeck(launchmodels::winchPull(steps));
    // No contact trace: the debug file would only slow the runs down.
    deck.erase(deck.find("TRACE CTNDOF  3\n"), 16);
    deck.replace(deck.find("OPTIONS TRCE END"), 16, "OPTIONS VTFF END");
    // A point mass marked LOAD: the file holds the member-load record after record 6.
    const std::string member = "      NSE1 PMAS    1    1              1    1\n";
    if (const std::size_t at = deck.find(member); at != std::string::npos) deck.insert(at + member.size() - 1, " LOAD");
    return deck;
}

// The deck with a RESTART 2 card, more OPTIONS words and its TIME card replaced.
std::string continued(std::string deck, const std::string& options, const std::string& time) {
    deck.insert(deck.find(" END\n"), options);
    deck.insert(deck.find('\n', deck.find("OPTIONS")) + 1, "RESTART  2\n");
    const std::size_t at = deck.find("      TIME");
    deck.replace(at, deck.find('\n', at) + 1 - at, time);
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

void write(const char* name, const std::string& text) {
    fuzzwork::writeInput(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzwork::enterWorkDirectory("osk_restartfuzz");
    auto& all = launches();
    all[0].first = winchLaunch(5);
    all[0].continuation = continued(all[0].first, "", "      TIME         8         5       0.1       0.5\n");
    all[1].first = launchmodels::floodedTubes("", 5);
    all[1].continuation = continued(all[1].first, " CONF", "      TIME        8.        5.       0.1       0.5\n");
    all[2].first = all[0].first;
    all[2].continuation = "JOB DUMVO  METRIC               8.1\nTITLE PLOT OF THE LAUNCH\nOPTIONS END\nRESTART  3\n"
                          "GRAPHICS  CALCOMP\n      GRUP PLS1 ELNO    0\n      WDTH     100.0\n      PLOT      PCGA\n";
    for (Launch& l : all) {
        fuzzwork::emptyWorkDirectory();
        write("first.inp", l.first);
        if (fuzzwork::runJob(" Oskavernim /INPUT=first.inp /RUN-MODE=BATCH") != 0) {
            std::fprintf(stderr, "osk fuzz: the launch that writes the restart file did not end OK\n");
            std::abort();
        }
        l.file = readAll("oskavernim.res");
        if (l.file.size() < 1000) std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzwork::emptyWorkDirectory();
    const Launch& launch = launches()[size > 0 ? data[0] % 3 : 0];
    std::vector<std::uint8_t> file = launch.file;
    for (std::size_t at = size > 0 ? 1 : 0; at < size && !file.empty(); at += 8) {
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
    write("job.inp", launch.continuation);
    const int exitCode = fuzzwork::runJob(" Oskavernim /INPUT=job.inp /RUN-MODE=BATCH");
    fuzzwork::checkRunEnd(exitCode, "job.LOG");
    if (exitCode == 3) {
        // A file that fails in its first two records is refused before the listing is
        // made: its message then stands in the message log.
        std::vector<std::uint8_t> listing = readAll("job.LOG");
        const std::vector<std::uint8_t> log = readAll("OSKAVERNIM.MLG");
        listing.insert(listing.end(), log.begin(), log.end());
        const std::string text(listing.begin(), listing.end());
        if (text.find(" **** FATAL ERROR **** THE RESTART FILE GIVEN ") == std::string::npos &&
            text.find("ECCENT option on JOB card for restart run is not") == std::string::npos) {
            std::fprintf(stderr, "osk fuzz: the run stopped without the restart file's message\n");
            std::abort();
        }
    }
    return 0;
}
