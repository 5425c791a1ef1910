// Runs one whole job on arbitrary bytes as the input deck: the program start, the
// main program with every deck it reaches, and the program stop, in batch mode, in a
// temporary directory emptied before each input.  The input must come through
// unchanged and the run must end in its end block (or stop early, before the listing).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "launch/decks.h"
#include "model/launchblocks.h"
#include "workdir.h"

namespace {

// The run must leave its input as it was.
void checkInputKept(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("job.inp", "rb");
    std::vector<std::uint8_t> kept(size + 1);
    const std::size_t n = f != nullptr ? std::fread(kept.data(), 1, kept.size(), f) : 0;
    if (f != nullptr) std::fclose(f);
    if (f == nullptr || n != size || (size > 0 && std::memcmp(kept.data(), data, size) != 0)) {
        std::fprintf(stderr, "osk fuzz: the run changed or removed its input file\n");
        std::abort();
    }
}

// A launch of many steps is a long run, not a fault: an input whose launch would run
// more than kLongLaunch steps over all its load cases is passed over, so that the
// time limit of one input judges hangs only.  Its step numbers themselves may be as
// large as the cards allow.
constexpr long long kLongLaunch = 2000;
constexpr long long kLoadCases = 99;  // the load cases a launch takes

// A real field as the card readers take it: blanks ignored, a D or Q exponent read
// as E; 0 for a field that holds no number.
double fieldValue(std::string_view field) {
    std::string text;
    for (char c : field) {
        if (c == ' ') continue;
        if (c == 'D' || c == 'd' || c == 'Q' || c == 'q') c = 'E';
        if (std::strchr("0123456789+-.Ee", c) == nullptr || c == '\0') return 0.0;
        text += c;
    }
    char* after = nullptr;
    const double value = std::strtod(text.c_str(), &after);
    return after == text.c_str() + text.size() ? value : 0.0;
}

// A line made a card as the card pre-processor makes it (cut to 132 columns, tabs
// made blanks), with the position of its keyword: its first non-blank character,
// which the fixed form takes in columns 1-18 only; npos when it has none.
std::size_t normalisedCard(std::string& line, bool comma) {
    line = line.substr(0, 132);
    if (line.substr(0, 100).find('\t') != std::string::npos) std::replace(line.begin(), line.end(), '\t', ' ');
    const std::size_t key = line.find_first_not_of(' ');
    return comma || key < 18 ? key : std::string::npos;
}

// The last and first step of the TIME card whose keyword stands at `key`: in the
// fixed form columns 11-20 and 21-30 counted with the keyword in columns 7-10, in the
// comma form fields 2 and 3 (of 16 characters at most).
void timeSteps(std::string_view card, std::size_t key, bool comma, double& last, double& first) {
    if (!comma) {
        auto field = [&](std::size_t offset) {
            return key + offset < card.size() ? card.substr(key + offset, 10) : std::string_view();
        };
        last = fieldValue(field(4));
        first = fieldValue(field(14));
        return;
    }
    std::vector<std::string_view> fields;
    for (std::size_t at = card.find(','); fields.size() < 3; at = card.find(',')) {
        fields.push_back(card.substr(0, std::min<std::size_t>(at, 16)));
        if (at == std::string_view::npos) break;
        card.remove_prefix(at + 1);
    }
    last = fields.size() > 1 ? fieldValue(fields[1]) : 0.0;
    first = fields.size() > 2 ? fieldValue(fields[2]) : 0.0;
}

// The steps of the launch the input asks for, its cards read in one form: its
// first TIME cards (as many as the time deck takes) counted by the time deck's own
// rule, once for each load case (an NXLC card starts the next).
long long launchSteps(std::string_view input, bool comma) {
    int steps = osk::launch::kStepsWithoutTimeCard, segments = 0;
    long long cases = 1;
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        std::string card(input.substr(start, end - start));
        start = end + 1;
        const std::size_t key = normalisedCard(card, comma);
        if (key == std::string::npos) continue;
        if (card.compare(key, 4, "NXLC") == 0) cases = std::min(cases + 1, kLoadCases);
        if (card.compare(key, 4, "TIME") != 0 || segments >= osk::kTimeSegments) continue;
        double last = 0.0, first = 0.0;
        timeSteps(card, key, comma, last, first);
        steps = osk::launch::stepsWithTimeCard(steps, ++segments, osk::launch::timeCardSteps(last, first));
    }
    return std::max(steps, 0) * cases;
}

// Read in either form, so that the form the run takes is among them.
bool asksForALongLaunch(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    return launchSteps(input, false) > kLongLaunch || launchSteps(input, true) > kLongLaunch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (asksForALongLaunch(data, size)) return 0;
    fuzzwork::enterWorkDirectory("osk_runfuzz");
    fuzzwork::emptyWorkDirectory();
    fuzzwork::writeInput("job.inp", data, size);
    const int exitCode = fuzzwork::runJob(" Oskavernim /INPUT=job.inp /RUN-MODE=BATCH");
    checkInputKept(data, size);
    fuzzwork::checkRunEnd(exitCode, "job.LOG");
    return 0;
}
