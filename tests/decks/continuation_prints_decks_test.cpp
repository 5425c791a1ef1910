// A launch continued from its restart file prints, from its first step on, what the
// launch at one go prints at the same steps, and finds its events at the same
// records: the guide's launch example (the jacket of 305 members on its barge with
// two rocker arms), printed at every step, cut on the rocker and just before it
// tips, and continued.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "deckrun.h"
#include "restart_file.h"

namespace {

namespace fs = std::filesystem;

// The example with `steps` steps of 0.1 s, every step printed, the viewer and
// plot-series files in their text form, and `more` cards at the end of the deck.
std::string launchOf(int steps, const std::string& more = "") {
    std::string deck = deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "launch.inp") + more;
    deck.replace(deck.find("OPTIONS VTFF NODL END"), 21, "OPTIONS VTFF FORM NODL END");
    char time[32];
    std::snprintf(time, sizeof time, "      TIME%10d", steps);
    deck.replace(deck.find("      TIME    1500.0"), 20, time);
    deck.replace(deck.find("      PREV   10"), 15, "      PREV    1");
    return deck;
}

// Its continuation for `steps` more steps: the cards after the TIME card as the
// launch gave them.
std::string continuationOf(int steps, const std::string& more = "") {
    const std::string launch = launchOf(steps, more);
    const std::size_t time = launch.find("      TIME");
    return "JOB DEZEVE METRIC               8.1\nTITLE ITS CONTINUATION\nOPTIONS VTFF FORM NODL END\nRESTART  2\n" +
           launch.substr(time);
}

// The printed blocks of a listing by their time and structure, each as its lines
// less the time column; and its event summary, one line each.
struct Listing {
    std::map<std::pair<std::string, int>, std::vector<std::string>> blocks;
    std::vector<std::string> events;
};

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

Listing listingOf(const fs::path& file) {
    Listing l;
    std::vector<std::string>* block = nullptr;
    int summary = 0;  // 1 in the summary's heading, 2 among its events
    for (const std::string& line : deckrun::readLines(file)) {
        if (line.rfind("     RECORD", 0) == 0 && line.find("EVENT") != std::string::npos) summary = 1;
        if (summary > 0) {
            if (line.rfind(" -----", 0) == 0) summary = summary == 1 ? 2 : 0;
            else if (summary == 2 && !blank(line)) l.events.push_back(line);
            continue;
        }
        // "   20.00  201      2  POSITION    -COG ...": a step's first line.
        char time[16] = {};
        int record = 0, structure = 0;
        char label[16] = {};
        if (std::sscanf(line.c_str(), "%15s %d %d %15s", time, &record, &structure, label) == 4 &&
            std::string(label) == "POSITION" && std::string(time).find('.') != std::string::npos) {
            block = &l.blocks[{time, structure}];
            block->assign(1, line.substr(8));
            continue;
        }
        if (block != nullptr && line.rfind(std::string(22, ' '), 0) == 0 && !blank(line)) {
            block->push_back(line);
            continue;
        }
        if (block == nullptr || !blank(line)) block = nullptr;
    }
    return l;
}

double timeOfEvent(const std::string& line) {
    int record = 0;
    double at = 0.0;
    std::sscanf(line.c_str(), "%d %lf", &record, &at);
    return at;
}

// The points of each series of a plot-series file in its text form.
std::map<std::string, std::map<std::string, std::string>> seriesOf(const fs::path& file) {
    std::map<std::string, std::map<std::string, std::string>> series;
    std::map<std::string, std::string>* points = nullptr;
    for (const std::string& line : deckrun::readLines(file)) {
        if (line.rfind("%SERIES_NAME", 0) == 0) {
            points = &series[line.substr(13)];
            continue;
        }
        if (line.empty() || line[0] == '%' || line[0] == '*') {
            if (line.rfind("%SERIES ", 0) != 0) points = nullptr;
            continue;
        }
        char t[32] = {}, v[32] = {};
        if (points != nullptr && std::sscanf(line.c_str(), "%31s %31s", t, v) == 2) (*points)[t] = v;
    }
    return series;
}

// The rows of the jacket's contact with the barge (its position relative to the
// track, the track and winch forces, the rocker pin's point and reaction) print 0
// after the separation; a continuation that starts separated leaves them out.
// The block of the run at one go less such rows where `shown` has none.
std::vector<std::string> withoutContactRowsLeftOut(const std::vector<std::string>& block,
                                                   const std::vector<std::string>& shown) {
    const auto labelOf = [](const std::string& line) { return line.substr(0, std::min<std::size_t>(line.size(), 48)); };
    const auto contact = [](const std::string& line) {
        return line.find("-RELATIVE") != std::string::npos || line.find("-ROCKER PIN") != std::string::npos ||
               line.find("TRACK/WINCH FORCES") != std::string::npos ||
               line.find("ROCKER PIN REACTION(RPA)") != std::string::npos;
    };
    std::vector<std::string> kept;
    for (const std::string& line : block) {
        bool inShown = false;
        for (const std::string& s : shown) inShown = inShown || labelOf(s) == labelOf(line);
        if (inShown || !contact(line)) kept.push_back(line);
    }
    return kept;
}

using Series = std::map<std::string, std::map<std::string, std::string>>;

// A launch run at one go in a folder of its own: its listing and plot series.
struct OneGo {
    OneGo(int steps, const std::string& more = "") {
        deckrun::writeFile(dir.path() / "one.inp", launchOf(steps, more));
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=one"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        listing = listingOf(dir.path() / "one.LOG");
        series = seriesOf(dir.path() / "one_PL.vtf");
    }
    deckrun::TempDir dir;
    Listing listing;
    Series series;
};

class ContinuationPrintsDecks : public ::testing::Test, protected restartfile::RunFolder {
protected:
    // The launch example at one go, once for the whole suite.
    static void SetUpTestSuite() { whole_ = new OneGo(kSteps); }
    static void TearDownTestSuite() { delete whole_; }

    // The continuation `name`'s every print and every plot-series point against
    // the launch at one go, and its events against those the launch at one go
    // found in the steps that start from `from` seconds on and before `to`.
    void expectAsAtOneGo(const OneGo& whole, const std::string& name, double from, double to) {
        const Listing part = listingOf(path(name + ".LOG"));
        ASSERT_FALSE(part.blocks.empty());
        int shown = 0;
        for (const auto& [key, lines] : part.blocks) {
            SCOPED_TRACE(key.first + " s, structure " + std::to_string(key.second));
            const auto found = whole.listing.blocks.find(key);
            ASSERT_NE(found, whole.listing.blocks.end());
            const std::vector<std::string> expected = withoutContactRowsLeftOut(found->second, lines);
            EXPECT_EQ(lines, expected);
            if (lines != expected && ++shown > 2) break;
        }
        std::vector<std::string> expected;
        for (const std::string& e : whole.listing.events)
            if (timeOfEvent(e) >= from - 0.001 && timeOfEvent(e) < to - 0.001) expected.push_back(e);
        EXPECT_EQ(part.events, expected);
        const Series series = seriesOf(path(name + "_PL.vtf"));
        ASSERT_FALSE(series.empty());
        for (const auto& [label, points] : series) {
            SCOPED_TRACE(label);
            ASSERT_EQ(whole.series.count(label), 1u);
            for (const auto& [t, v] : points) EXPECT_EQ(v, whole.series.at(label).at(t)) << "at " << t << " s";
        }
    }

    // The chain of runs that end at the steps `ends`: the first a launch, each
    // other a continuation of the one before, against the launch at one go.
    void expectChainAsAtOneGo(const OneGo& whole, const std::vector<int>& ends, const std::string& more = "") {
        SCOPED_TRACE("cut at step " + std::to_string(ends[0]));
        ASSERT_EQ(run("cut", launchOf(ends[0], more)).exitCode, 0);
        for (std::size_t k = 1; k < ends.size(); ++k) {
            SCOPED_TRACE("continued from step " + std::to_string(ends[k - 1]));
            const std::string name = "rest" + std::to_string(k);
            const deckrun::Result r = run(name, continuationOf(ends[k] - ends[k - 1], more));
            ASSERT_EQ(r.exitCode, 0) << r.out;
            expectAsAtOneGo(whole, name, 0.1 * ends[k - 1], 0.1 * ends[k]);
        }
    }

    static constexpr int kSteps = 270;
    static inline OneGo* whole_ = nullptr;
};

// The launch at one go tips at 17.80 s (record 179), its first rocker pin comes
// into operation at 17.90 s and the jacket slides off it at 26.30 s; at 20.00 s it
// rocks on the pin, whose reaction holds no moment about the pin's own axis (RY 0),
// and after the separation the rocker closes.  A chain of continuations cut at
// every step from three before the tipping to one after it, then on the rocker,
// and one cut at the separation goes on as at one go: each starts from the
// reaction of the rocker arm at the pin that its file's run reached, and says
// whether the rocker opens or closes against the rotation of the last printed
// rocker line.  Before, a continuation started from neither: at 20.00 s it printed
// the jacket's track force alone, a pitch moment of 7.5947E+06 about the pin; cut
// at 17.60 or 17.70 s it tipped at its first step; after the separation its first
// rocker line said OPENING.
TEST_F(ContinuationPrintsDecks, CutsOnTheRockerAroundTheTippingAndTheSeparationGoOnAsAtOneGo) {
    const fs::path one = whole_->dir.path() / "one.LOG";
    ASSERT_TRUE(deckrun::hasLine(one, "     179            17.80          JACKET PITCHES RELATIVE TO BARGE"));
    ASSERT_TRUE(deckrun::hasText(one, "JACKET HAS SEPARATED FROM THE BARGE BY SLIDING OFF ROCKER PIN  1 AT    26.30 SECS"));
    ASSERT_TRUE(deckrun::hasText(one, "ROCKER PIN REACTION(RPA)   2.5073E+05  -2.0119E+04  -5.0726E+06    -8.0674E+04   0.0000E+00  -1.2402E+06"));
    ASSERT_TRUE(deckrun::hasText(one, "ACTIVE  ROCKER:  1 CLOSING"));
    expectChainAsAtOneGo(*whole_, {175, 176, 177, 178, 179, 200, 203});
    expectChainAsAtOneGo(*whole_, {263, 264, kSteps});
}

// The example with two lines (one to a point in space, one to the barge) holds the
// jacket back: it tips on the tracks at 46.20 s, pitching freely with no pin in
// operation until its first pin comes into operation at 65.10 s.  At 46.30 s its
// relative pitch is 2E-6 radians, within the time deck's tolerance for a jacket
// that lies along the tracks.  A continuation cut there keeps the pitch lock its
// file's run left (free): before, the time deck locked it again, and the
// continuation then pitched at 49.10 s and separated at 66.20 s instead of 77.20 s
// (or, without the rocker arm's reaction kept, said a second time that the jacket
// pitches).
TEST_F(ContinuationPrintsDecks, ACutWhileTheJacketPitchesOnItsTracksKeepsItFreeToPitch) {
    const std::string lines = "      LINE    1  101    0    0 2.000E+04     95.00   -160.00     -6.00      5.00\n"
                              "      LINE    1  401    2 3028 5.000E+03     75.00\n";
    const OneGo whole(470, lines);
    const fs::path one = whole.dir.path() / "one.LOG";
    ASSERT_TRUE(deckrun::hasLine(one, "     463            46.20          JACKET PITCHES RELATIVE TO BARGE"));
    expectChainAsAtOneGo(whole, {463, 470}, lines);
}

// A restart file written before the rocker reaction travelled in it (record 10
// without its last seven reals: the reaction and the rotation of the last printed
// rocker line) still continues, as it did: from no reaction of the rocker arm, so
// that its first print shows the jacket's track force alone at the pin, and every
// later print is the launch at one go's.
TEST_F(ContinuationPrintsDecks, AnOlderFileContinuesAsItDid) {
    ASSERT_EQ(run("cut", launchOf(200)).exitCode, 0);
    std::string file = res();
    // Record 10 is the file's last: its byte count stands before and after it.
    std::uint32_t n = 0;
    std::memcpy(&n, file.data() + file.size() - 4, 4);
    const std::size_t start = file.size() - 8 - n;
    const std::uint32_t older = n - 7 * 8;
    file.erase(start + 4 + older, 7 * 8);
    std::memcpy(file.data() + start, &older, 4);
    std::memcpy(file.data() + file.size() - 4, &older, 4);
    deckrun::writeFile(path("oskavernim.res"), file);
    if (restartfile::havePython()) {
        EXPECT_EQ(restartfile::lineOf(restartfile::decode("model", path("oskavernim.res")), "RREACT"), "");
    }

    const deckrun::Result r = run("rest", continuationOf(10));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const Listing part = listingOf(path("rest.LOG"));
    for (const auto& [key, lines] : part.blocks) {
        SCOPED_TRACE(key.first + " s, structure " + std::to_string(key.second));
        if (key != std::pair<std::string, int>{"20.00", 2}) {
            EXPECT_EQ(lines, whole_->listing.blocks.at(key));
            continue;
        }
        bool reaction = false;
        for (const std::string& line : lines)
            if (line.find("ROCKER PIN REACTION(RPA)") != std::string::npos) {
                reaction = true;
                EXPECT_EQ(line.substr(line.find("(RPA)") + 5),
                          "   1.2931E+05  -2.0649E+04  -4.3104E+06    -8.0315E+04   7.5947E+06  -1.2362E+06");
            }
        EXPECT_TRUE(reaction);
    }
}

}  // namespace
