// The restart file end to end: the model part a DATA run leaves, read back by
// RESTART runs, and the stops on a file that is missing, cut short or damaged.
// The file's records are decoded by an independent Python decoder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "floating_bodies.h"
#include "launch_models.h"
#include "restart_file.h"

namespace {

namespace fs = std::filesystem;

const std::string kModelCards = launchmodels::trackModelCards();
const std::string& kLaunchCards = launchmodels::kTrackLaunchCards;

// units: "METRIC " or "ENGLISH" (the version stays in columns 33-35).
std::string jobCard(const std::string& units) { return "JOB DEZEVE " + units + "              8.1\n"; }

std::string modelDeck(const std::string& units = "METRIC ") {
    return jobCard(units) + "TITLE MODEL PART\nOPTIONS DATA END\n" + kModelCards;
}
std::string restartDeck(int stage, const std::string& units = "METRIC ") {
    return jobCard(units) + "TITLE RESTART RUN\nOPTIONS PRED END\nRESTART  " + std::to_string(stage) + "\n" + kLaunchCards;
}

using restartfile::decode;
using restartfile::havePython;
using restartfile::lineOf;
using restartfile::withoutRecord2;

std::vector<std::string> equilibriumOf(const fs::path& listing);

class RestartDecks : public ::testing::Test {
protected:
    fs::path path(const std::string& name) const { return dir_.path() / name; }
    deckrun::Result run(const std::string& name, const std::string& deck) {
        deckrun::writeFile(path(name + ".inp"), deck);
        return deckrun::run(dir_.path(), {"/INPUT=" + name});
    }
    // The model part of the launch model, written by a DATA run.
    void writeModelPart(const std::string& units = "METRIC ") {
        const deckrun::Result r = run("model", modelDeck(units));
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }
    std::string res() const { return deckrun::readBytes(path("oskavernim.res")); }
    void setRes(const std::string& bytes) { deckrun::writeFile(path("oskavernim.res"), bytes); }
    // The full file of the launch, written by a run without restart.
    void writeFullFile() {
        const deckrun::Result r = run("full", jobCard("METRIC ") + "TITLE FULL FILE\nOPTIONS PRED END\n" + kModelCards + kLaunchCards);
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }
    // Where a named item of the file starts, and where each record's data starts,
    // as the decoder finds them.
    std::size_t offsetOf(const std::string& name) const {
        const std::string line = lineOf(decode("offsets", path("oskavernim.res")), name);
        return line.empty() ? 0 : std::stoul(line.substr(name.size() + 1));
    }
    std::vector<std::size_t> recordStarts() const {
        std::vector<std::size_t> starts;
        std::stringstream in(decode("sizes", path("oskavernim.res")));
        std::size_t at = 0;
        for (std::string l; std::getline(in, l); at += std::stoul(l) + 8) starts.push_back(at + 4);
        return starts;
    }
    // The last line of a listing, without its trailing blanks.
    std::string lastLine(const std::string& listing) const {
        std::vector<std::string> lines = deckrun::readLines(path(listing));
        if (lines.empty()) return "";
        while (!lines.back().empty() && lines.back().back() == ' ') lines.back().pop_back();
        return lines.back();
    }
    static std::string damagedIn(int record) {
        return " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN RECORD " + std::to_string(record) + ".";
    }
    // A word patched into the file: a 4-byte integer, or an 8-byte real when word is 0.
    struct Patch {
        const char* name;
        std::size_t at;
        int word;
        double value;
        int record;  // the record the reader finds damaged
    };
    // Each patch of the good file stops the run of deck with exit code 3 and the
    // damage line of its record; the good file itself still ends OK.
    void expectDamaged(const std::string& good, const std::vector<Patch>& patches, const std::string& deck) {
        for (const Patch& c : patches) {
            SCOPED_TRACE(c.name);
            std::string bad = good;
            if (c.value != 0.0)
                bad.replace(c.at, 8, std::string(reinterpret_cast<const char*>(&c.value), 8));
            else
                bad.replace(c.at, 4, std::string(reinterpret_cast<const char*>(&c.word), 4));
            ASSERT_NE(bad, good);
            setRes(bad);
            const deckrun::Result r = run("bad", deck);
            EXPECT_EQ(r.exitCode, 3) << r.out;
            EXPECT_EQ(lastLine("bad.LOG"), damagedIn(c.record));
        }
        setRes(good);
        const deckrun::Result r = run("good", deck);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_FALSE(deckrun::hasText(path("good.LOG"), "THE RESTART FILE GIVEN"));
    }
    // Records 11 and 12 of a full file decoded as the model part, in the places of
    // records 3 and 4.
    std::string decodedCombination(const std::string& file) {
        setRes(file);
        const std::vector<std::size_t> starts = recordStarts();
        if (starts.size() != 12u) return "";
        const auto record = [&file, &starts](std::size_t k) {
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] - 4 : file.size();
            return file.substr(starts[k] - 4, end - starts[k] + 4);
        };
        setRes(record(0) + record(1) + record(10) + record(11) + record(4) + record(5));
        const std::string decoded = decode("model", path("oskavernim.res"));
        setRes(file);
        return decoded;
    }
    // The model part and records 11-12 of a full file of the jacket on its barge,
    // decoded: the model part's element counts per structure as given, the
    // combination's one body beside a trailing barge, the barge's counts per type
    // added to the jacket's, a trailing barge's kept.
    std::pair<std::string, std::string> expectCombination(const std::string& file, const std::string& modelCounts,
                                                          const std::string& combinedCounts) {
        setRes(file);
        std::pair<std::string, std::string> d{decode("model", path("oskavernim.res")), decodedCombination(file)};
        const auto& [model, combined] = d;
        EXPECT_EQ(lineOf(model, "NELS"), modelCounts);
        EXPECT_EQ(lineOf(combined, "NSTRUC"), "NSTRUC=1");
        EXPECT_EQ(lineOf(combined, "NELS"), combinedCounts);
        const std::vector<double> types = deckrun::numbers(lineOf(model, "NELTYP").substr(7));
        std::vector<double> expected(42, 0.0);
        for (std::size_t t = 0; t < 14 && types.size() == 42u; ++t) {
            expected[t] = types[t] + types[14 + t];
            expected[28 + t] = types[28 + t];
        }
        EXPECT_EQ(deckrun::numbers(lineOf(combined, "NELTYP").substr(7)), expected);
        return d;
    }
    // The flotation of the jacket on its barge run as name: it ends OK at rest at Z
    // -20.689; its listing from the initial positions on.
    std::vector<std::string> afloat(const std::string& name, const std::string& deck) {
        const deckrun::Result r = run(name, deck);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::vector<std::string> equilibrium = equilibriumOf(path(name + ".LOG"));
        EXPECT_NE(std::find(equilibrium.begin(), equilibrium.end(),
                            "                                                                     TRANSLATION =           "
                            "    0.000       0.000     -20.689"),
                  equilibrium.end());
        return equilibrium;
    }
    deckrun::TempDir dir_;
};

// The example deck: six records of the sizes their items give, the version word
// after record 1's 32 characters and its two counts.
TEST_F(RestartDecks, ExampleDeckLeavesTheModelPart) {
    const deckrun::Result r = run("ex", deckrun::exampleDeck());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string bytes = res();
    EXPECT_EQ(bytes.size(), 2499u);
    EXPECT_EQ(bytes.substr(44, 8), "8.0     ");
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    // Record 4: 36 MAXE + 28 NNODE + 64 NGEOM + 12 NMAT + 64 = 72 + 84 + 64 + 12 + 64.
    EXPECT_EQ(decode("sizes", path("oskavernim.res")), "32\n119\n1988\n296\n4\n12\n");
    const std::string model = decode("model", path("oskavernim.res"));
    for (const char* line : {"NUNITS=2", "NNODE=3", "NGEOM=1", "NMAT=1", "MAXE=2", "MALNN=40000", "MALEN=60000",
                             "NSTRUC=1", "NELS=2 0 0 2", "RHOW=1025.0", "WDEPTH=100.0", "GRAVTY=9.8100004196167",
                             "ELEM=1 2 0 1 1 4 2 3 0 1 1 4", "XYZ=0.0 0.0 -40.0 0.0 0.0 -20.0 0.0 0.0 0.0",
                             "P=1.5 0.04 0.0 0.0 0.0 0.699999988079071 1.0", "MATP1=7850.0", "GEOTYP=4",
                             "NODNO=1 2 3", "ELMREF=1 2", "ELEMNO=1 2", "FEMELM=0 0", "IRUNNO=0", "LOGICALS=0 0 0"})
        EXPECT_NE(model.find(std::string(line) + "\n"), std::string::npos) << line;
    EXPECT_EQ(lineOf(model, "TITLE"), "TITLE=[EXAMPLE JACKET LEG" + std::string(62, ' ') + "]");
}

// The same file read by Fortran unformatted sequential reads (gfortran's record
// framing is the one the file uses).
TEST_F(RestartDecks, ExampleModelPartReadByFortran) {
    if (std::system("command -v gfortran >/dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not installed";
    ASSERT_EQ(run("ex", deckrun::exampleDeck()).exitCode, 0);
    const std::string exe = path("restart_read").string();
    const std::string build = "gfortran -O0 -o '" + exe + "' '" + std::string(OSK_SOURCE_DIR) +
                              "/tests/decks/restart_read.f90' >/dev/null 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0);
    const std::string cmd = "'" + exe + "' '" + path("oskavernim.res").string() + "' > '" + path("fortran.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(deckrun::readBytes(path("fortran.txt")),
              "VERSION=8.0\nNUNITS=2\nCOUNTS= 3 1 1 40000 20000 20000 2 60000\nNSTRUC=1\nNELS= 2 0 0 2\n"
              "CGZ=-20.000\nELEM= 1 2 0 1 1 4 2 3 0 1 1 4\nXYZ= .0 .0 -40.0 .0 .0 -20.0 .0 .0 .0\nIRUNNO=0\n"
              "LOGICALS= 0 0 0\n");
}

// A RESTART 1 run takes the model from the file: the launch decks find the track
// nodes the file holds and the run ends OK.
TEST_F(RestartDecks, RestartOneReadsTheModelPart) {
    writeModelPart();
    const deckrun::Result r = run("r1", restartDeck(1));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasLine(path("r1.LOG"), "                    TRACK WIDTH......................  12.000"));
    EXPECT_TRUE(deckrun::hasLine(path("r1.LOG"), "          USING PROGRAM VERSION        8.0"));
    EXPECT_TRUE(deckrun::hasLine(path("r1.LOG"), "          WITH TITLE CARD              MODEL PART"));
}

// A file written in ENGLISH read by a METRIC run, and the example's METRIC file read
// by an ENGLISH run: the units message with one error, then the density and
// gravity warnings of the file's values.
TEST_F(RestartDecks, UnitsOfTheFileAgainstTheRun) {
    struct Case {
        const char* name;
        std::string model, restart;
    };
    const Case cases[] = {
        {"ENGLISH file, METRIC run", modelDeck("ENGLISH"), restartDeck(1)},
        {"the example's file, ENGLISH run", deckrun::exampleDeck(),
         jobCard("ENGLISH") + "TITLE RESTART RUN\nOPTIONS STR1 END\nRESTART  1\n"
                              "      POS1       0.0       0.0       0.0       0.0       0.0       0.0\n"
                              "      TIME         3         0       0.1       0.0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run("model", c.model).exitCode, 0);
        const deckrun::Result r = run("r1", c.restart);
        EXPECT_EQ(r.exitCode, 2) << r.out;
        std::vector<std::string> lines = deckrun::readLines(path("r1.LOG"));
        for (auto& l : lines)
            while (!l.empty() && l.back() == ' ') l.pop_back();
        const std::string units =
            " **** FATAL ERROR **** UNITS OF MEASUREMENT USED TO CREATE THE RESTART FILE ARE NOT CONSISTANT WITH THE "
            "UNITS CHOSEN ON THIS JOB.";
        std::size_t at = 0;
        while (at < lines.size() && lines[at] != units) ++at;
        ASSERT_GE(at, 3u);
        ASSERT_LT(at + 6, lines.size());
        EXPECT_EQ(lines[at - 1] + lines[at - 2] + lines[at - 3], "");
        EXPECT_EQ(lines[at + 3], " **** WARNING - DENSITY OF WATER NOT CONSISTENT WITH UNITS CHOSEN (RESTART 1 FILE)");
        EXPECT_EQ(lines[at + 6],
                  " **** WARNING - ACCELERATION DUE TO GRAVITY NOT CONSISTENT WITH UNITS CHOSEN (RESTART 1 FILE)");
        EXPECT_TRUE(deckrun::hasLine(path("r1.LOG"), "  NO. OF ERRORS =     1"));
    }
}

// The comma-form RESTART 1 rebuilds its input after an early read of the file,
// which compares no units, density or gravity (the read of the run itself does):
// nothing of it reaches the message log, and the run goes on to its listing.
TEST_F(RestartDecks, EarlyReadOfTheRebuildPrintsNoMessages) {
    writeModelPart("ENGLISH");
    const deckrun::Result r =
        run("c1", "JOB,DEZEVE,METRIC,,,8.1\nTITLE,COMMA FORM\nOPTIONS,END\nRESTART,1\n" + kLaunchCards);
    // The units differ from the model part's: a fatal error of the run's own read.
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(deckrun::exists(path("c1.LOG")));
    for (const char* text : {"UNITS OF MEASUREMENT USED TO CREATE", "DENSITY OF WATER NOT CONSISTENT",
                             "ACCELERATION DUE TO GRAVITY NOT CONSISTENT", "RESTART FILE GIVEN"})
        EXPECT_FALSE(deckrun::hasText(path("OSKAVERNIM.MLG"), text)) << text;
    // The read of the run itself gives each message once.
    const std::string log = deckrun::readBytes(path("c1.LOG"));
    for (const char* text : {"UNITS OF MEASUREMENT USED TO CREATE", "DENSITY OF WATER NOT CONSISTENT",
                             "ACCELERATION DUE TO GRAVITY NOT CONSISTENT"}) {
        const std::size_t first = log.find(text);
        EXPECT_NE(first, std::string::npos) << text;
        EXPECT_EQ(log.find(text, first + 1), std::string::npos) << text;
    }
    EXPECT_TRUE(deckrun::hasLine(path("restart1.inp"), "RESTART,1"));
}

// Before the listing exists the stop of a damaged file stands in the message log.
TEST_F(RestartDecks, EarlyReadOfADamagedFileStopsInTheMessageLog) {
    setRes(std::string(7, 'x'));
    const deckrun::Result r =
        run("c1", "JOB,DEZEVE,METRIC,,,8.1\nTITLE,COMMA FORM\nOPTIONS,END\nRESTART,1\n" + kLaunchCards);
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_TRUE(deckrun::hasLine(path("OSKAVERNIM.MLG"), " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN RECORD 1."));
    EXPECT_FALSE(deckrun::exists(path("c1.LOG")));
}

// Files that end early or hold words outside this program's tables: the message
// after three empty lines, the run stopped at once with exit code 3.
TEST_F(RestartDecks, MissingCutOrDamagedFileStopsTheRun) {
    writeModelPart();
    const std::string good = res();
    struct Case {
        const char* name;
        std::string file;
        int stage;
        std::vector<std::string> tail;
    };
    std::string bigNodeCount = good;
    // NNODE, the first item of record 3 (record 1: 4 + 32 + 4, record 2: 4 + 119 + 4, count: 4).
    const int nnode = 50000;
    bigNodeCount.replace(171, 4, std::string(reinterpret_cast<const char*>(&nnode), 4));
    std::string badVersion = good;
    badVersion.replace(44, 3, "7.9");
    std::string random(5000, '\0');
    std::srand(42);
    for (char& c : random) c = static_cast<char>(std::rand() & 0xff);
    const std::size_t afterRecord3 = 40 + 127 + 1996;
    std::vector<Case> cases = {
        {"no file: none is made", "", 1,
         {"**** ERROR: Cannot open restart file oskavernim.res", "****       oskavernim.res: No such file or directory", ""}},
        {"an empty file", "empty", 1, {"", "", "", " **** FATAL ERROR **** THE RESTART FILE GIVEN ENDS BEFORE RECORD 1."}},
        {"no file for a stage-3 run", "", 3,
         {"**** ERROR: Cannot open restart file oskavernim.res", "****       oskavernim.res: No such file or directory", ""}},
        {"NNODE beyond the limit", bigNodeCount, 1, {"", "", "", " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN RECORD 3."}},
        {"cut after record 3", good.substr(0, afterRecord3), 1, {"", "", "", " **** FATAL ERROR **** THE RESTART FILE GIVEN ENDS BEFORE RECORD 4."}},
        {"record 4 cut inside", good.substr(0, afterRecord3 + 100), 1, {"", "", "", " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN RECORD 4."}},
        {"the model part read for a continuation", good, 2,
         {"", "", "", " **** FATAL ERROR **** THE RESTART FILE GIVEN ENDS BEFORE RECORD 7.", "  THE FILE HOLDS THE MODEL PART ONLY."}},
        {"random bytes read by the options summary", random, 3, {"", "", "", " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN RECORD 1."}},
        {"another version", badVersion, 1,
         {"", "", "", " **** FATAL ERROR **** THE RESTART FILE GIVEN IS NOT COMPATIBLE WITH THIS VERSION OF THE PROGRAM.", "",
          "  THE RESTART FILE WAS WRITTEN BY VERSION  7.9", "  THIS VERSION OF THE PROGRAM IS           8.0", "",
          "  THE RESTART FILE'S JOBID, DATE, TIME, AND TITLE ARE -"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file.empty())
            fs::remove(path("oskavernim.res"));
        else
            setRes(c.file == "empty" ? std::string() : c.file);
        fs::remove(path("bad.LOG"));
        const deckrun::Result r = run("bad", restartDeck(c.stage));
        EXPECT_EQ(r.exitCode, 3) << r.out;
        // A file that is not there, or whose records 1 and 2 refuse it, is refused before the
        // listing is made: the lines stand in the message log, and no restart file is made.
        const bool early = !deckrun::exists(path("bad.LOG"));
        const std::string_view name(c.name);
        EXPECT_EQ(early, name.starts_with("no file") || name == "an empty file" || name.starts_with("random bytes") ||
                             name == "another version");
        if (c.file.empty()) {
            EXPECT_FALSE(deckrun::exists(path("oskavernim.res")));
        }
        std::vector<std::string> lines = deckrun::readLines(path(early ? "OSKAVERNIM.MLG" : "bad.LOG"));
        for (auto& l : lines)
            while (!l.empty() && l.back() == ' ') l.pop_back();
        // The version message ends in the line of the file's job, date, time and title.
        if (c.tail.size() > 5) lines.pop_back();
        ASSERT_GE(lines.size(), c.tail.size());
        EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(c.tail.size()), lines.end()), c.tail);
        EXPECT_FALSE(deckrun::hasText(path("bad.LOG"), "OSKAVERNIM ENDED"));
    }
}

// A launch without flooding leaves the full file: records 7-9 of the sizes their
// items give (no flooded member, no valve event), then record 10.  A RESTART 2 run
// reads it, continues the launch and writes a full file of the same layout whose
// model part is unchanged but for the run's own date, time and title in record 2
// and the bodies' positions, velocities and accelerations in record 3, which the
// continued launch has moved on.
TEST_F(RestartDecks, FullFileReadAndWrittenAgainKeepsItsLayout) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    writeFullFile();
    const std::string decodedSizes = decode("sizes", path("oskavernim.res"));
    std::vector<std::string> sizes;
    {
        std::stringstream in(decodedSizes);
        for (std::string l; std::getline(in, l);) sizes.push_back(l);
    }
    ASSERT_EQ(sizes.size(), 10u);
    EXPECT_EQ(sizes[6], "69832");
    EXPECT_EQ(sizes[7], "44");
    EXPECT_EQ(sizes[8], "0");
    const std::string before = res();
    const deckrun::Result again = run("r2", restartDeck(2));
    ASSERT_EQ(again.exitCode, 0) << again.out;
    const std::string after = res();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(decode("sizes", path("oskavernim.res")), decodedSizes);
    // Record 2 (bytes 40 to 40 + 127) holds the date, time and title of the run that wrote it.
    std::size_t modelEnd = 0;
    for (int k = 0; k < 6; ++k) modelEnd += std::stoul(sizes[static_cast<std::size_t>(k)]) + 8;
    EXPECT_EQ(after.substr(0, 40), before.substr(0, 40));
    const std::size_t state = offsetOf("POSN"), stateEnd = state + 3 * 18 * 8;  // POSN, VEL, ACC
    ASSERT_GT(state, 40u + 127u);
    EXPECT_TRUE(after.substr(40 + 127, state - 167) == before.substr(40 + 127, state - 167));
    EXPECT_FALSE(after.substr(state, stateEnd - state) == before.substr(state, stateEnd - state));
    EXPECT_TRUE(after.substr(stateEnd, modelEnd - stateEnd) == before.substr(stateEnd, modelEnd - stateEnd));
    EXPECT_TRUE(deckrun::hasLine(path("r2.LOG"), "          WITH TITLE CARD              FULL FILE"));

    // Without its record 10 the full file is incomplete.
    const std::size_t record10 = std::stoul(sizes[9]) + 8;
    setRes(before.substr(0, before.size() - record10));
    const deckrun::Result cut = run("r2", restartDeck(2));
    EXPECT_EQ(cut.exitCode, 3) << cut.out;
    EXPECT_TRUE(deckrun::hasLine(path("r2.LOG"), " **** FATAL ERROR **** THE RESTART FILE GIVEN ENDS BEFORE RECORD 10."));
}

// Damage anywhere in a full file: the continuation either reads it (a word no check
// covers) or stops with exit code 3; it never crashes or runs on to a wrong end.
TEST_F(RestartDecks, DamageAnywhereInTheFullFileNeverCrashes) {
    writeFullFile();
    const std::string good = res();
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at + 4 <= good.size(); at += 6997) offsets.push_back(at);
    // The counts before and after every record.
    for (std::size_t at = 0; at + 4 <= good.size();) {
        int n = 0;
        std::memcpy(&n, good.data() + at, 4);
        offsets.push_back(at);
        offsets.push_back(at + 4 + static_cast<std::size_t>(n));
        at += 8 + static_cast<std::size_t>(n);
    }
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const std::size_t at = offsets[i];
        {
            // A huge count or index, or a negative one, by turns.
            const int word = i % 2 == 0 ? 0x7f7f7f7f : -2;
            SCOPED_TRACE(std::to_string(at) + " " + std::to_string(word));
            std::string bad = good;
            bad.replace(at, 4, std::string(reinterpret_cast<const char*>(&word), 4));
            setRes(bad);
            const deckrun::Result r = run("r2", restartDeck(2));
            EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 2 || r.exitCode == 3) << r.exitCode << r.out;
            // Damage in records 1 and 2 is refused before the listing is made, in the message log.
            const std::string log = deckrun::readBytes(path("r2.LOG")) + deckrun::readBytes(path("OSKAVERNIM.MLG"));
            EXPECT_TRUE(log.find("OSKAVERNIM ENDED") != std::string::npos ||
                        log.find("**** FATAL ERROR **** THE RESTART FILE GIVEN") != std::string::npos);
        }
    }
}

// Nothing a run of ours writes follows record 10 of the full file: a record more,
// the file written twice over or a few loose bytes there are damage, refused with
// their own line and the file left as it was, never passed over.
TEST_F(RestartDecks, AnythingAfterTheLastRecordIsDamage) {
    writeFullFile();
    const std::string good = res();
    const int one = 1;
    const std::string word(reinterpret_cast<const char*>(&one), 4);
    const struct {
        const char* name;
        std::string tail;
    } tails[] = {{"a record more", word + word + word}, {"the file again", good}, {"one loose byte", "X"}};
    for (const auto& t : tails) {
        SCOPED_TRACE(t.name);
        setRes(good + t.tail);
        const deckrun::Result r = run("r2", restartDeck(2));
        EXPECT_EQ(r.exitCode, 3) << r.out;
        EXPECT_TRUE(deckrun::hasLine(path("r2.LOG"),
                                     " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED AFTER ITS LAST RECORD, RECORD 10."));
        EXPECT_EQ(res(), good + t.tail);
    }
    setRes(good);
    EXPECT_EQ(run("r2", restartDeck(2)).exitCode, 0);
}

// Where the words of the TIME card stand, as (record, byte offset in its data,
// bytes): record 7 item 58 (the steps of the run) and item 79 (the steps of the
// first segment); record 10 the step of the loop, the start step plus 0.5 and the
// start time.
struct Word {
    int record;
    std::size_t offset, bytes;
};
constexpr Word kTimeCardWords[] = {{7, 2964, 4}, {7, 4372, 4}, {10, 472, 4}, {10, 616, 16}};

// The 4-byte words, as "record:offset of the word in the record's data", in which
// two restart files of one layout differ outside record 2 (which holds the date,
// time and title of the run that wrote it) and the TIME-card words.
std::vector<std::string> differingWords(const std::string& a, const std::string& b) {
    std::vector<std::string> words;
    if (a.size() != b.size()) return {"sizes " + std::to_string(a.size()) + " " + std::to_string(b.size())};
    int record = 0;
    for (std::size_t at = 0; at + 4 <= a.size(); ++record) {
        int n = 0;
        std::memcpy(&n, a.data() + at, 4);
        if (n < 0 || at + 8 + static_cast<std::size_t>(n) > a.size() || a.compare(at, 4, b, at, 4) != 0)
            return {"framing at " + std::to_string(at)};
        const std::size_t data = at + 4;
        for (std::size_t w = 0; record + 1 != 2 && w < static_cast<std::size_t>(n); w += 4) {
            const bool timeCard = std::any_of(std::begin(kTimeCardWords), std::end(kTimeCardWords), [&](const Word& t) {
                return t.record == record + 1 && w >= t.offset && w < t.offset + t.bytes;
            });
            if (!timeCard && a.compare(data + w, 4, b, data + w, 4) != 0)
                words.push_back(std::to_string(record + 1) + ":" + std::to_string(w));
        }
        at = data + static_cast<std::size_t>(n) + 4;
    }
    return words;
}

struct TimeCard {
    int steps = 0;
    double startStep = 0.0;  // plus 0.5
    double startTime = 0.0;
    double timnow = 0.0;  // the time reached, record 7 item 8
};
TimeCard timeCardOf(const std::string& file) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 4 <= file.size();) {
        int n = 0;
        std::memcpy(&n, file.data() + at, 4);
        starts.push_back(at + 4);
        at += 8 + static_cast<std::size_t>(n);
    }
    TimeCard t;
    if (starts.size() != 10) return t;
    std::memcpy(&t.steps, file.data() + starts[6] + 2964, 4);
    std::memcpy(&t.startStep, file.data() + starts[9] + 616, 8);
    std::memcpy(&t.startTime, file.data() + starts[9] + 624, 8);
    std::memcpy(&t.timnow, file.data() + starts[6] + 7 * 8, 8);
    return t;
}

// A continuation's file against the uninterrupted run's: the same to the bit but
// for the TIME-card words, which hold the continuation's card.
void expectSameButTheTimeCard(const std::string& whole, const std::string& continued, const TimeCard& card) {
    EXPECT_EQ(differingWords(whole, continued), std::vector<std::string>{});
    const TimeCard t = timeCardOf(continued);
    EXPECT_EQ(t.steps, card.steps);
    EXPECT_EQ(t.startStep, card.startStep);
    EXPECT_EQ(t.startTime, card.startTime);
    EXPECT_NEAR(t.timnow, card.timnow, 1e-9);
}

// A launch of 200 steps, and one of 80 steps continued by RESTART 2 for steps 81
// to 200 from time 4.0: the full files they leave agree bit for bit but for the
// words of the two TIME cards.  The jacket lifts off its rocker at record 87 (4.30 s), within
// the continuation.
TEST_F(RestartDecks, ContinuationEqualsTheUninterruptedLaunch) {
    auto launch = [](const std::string& time) {
        std::string cards = kLaunchCards;
        cards.replace(cards.find("      TIME       100         0      0.05       2.0\n"), 51, time);
        return cards;
    };
    const std::string head = jobCard("METRIC ") + "TITLE LAUNCH\nOPTIONS PRED END\n";
    ASSERT_EQ(run("whole", head + kModelCards + launch("      TIME       200         0      0.05\n")).exitCode, 0);
    const std::string whole = res();
    EXPECT_TRUE(deckrun::hasText(path("whole.LOG"), "      87             4.30          SEPARATION: JACKET SLIDES/LIFTS OFF ROCKER"));
    ASSERT_EQ(run("first", head + kModelCards + launch("      TIME        80         0      0.05\n")).exitCode, 0);
    const deckrun::Result r = run("second", jobCard("METRIC ") + "TITLE CONTINUED\nOPTIONS PRED END\nRESTART  2\n" +
                                                launch("      TIME       200        80      0.05       4.0\n"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasLine(path("second.LOG"), "                              FIRST STEP NUMBER.......  81"));
    const std::string continued = res();
    expectSameButTheTimeCard(whole, continued, {120, 80.5, 4.0, 10.0});
}

// Replaces the TIME card of a launch deck and puts a RESTART 2 card after the
// preliminary cards: the continuation reads its model and set-up from the file.
std::string continuation(std::string deck, const std::string& options, const std::string& time) {
    const std::size_t at = deck.find("      TIME");
    deck.replace(at, deck.find('\n', at) + 1 - at, time);
    const std::size_t after = deck.find('\n', deck.find(options)) + 1;
    return deck.insert(after, "RESTART  2\n");
}

// The floating cylinder released 1.065 m above its draft: 200 steps of 0.1 s, and
// 100 steps continued by RESTART 2 for steps 101 to 200 from time 10.0.  The files
// agree bit for bit but for the TIME-card words, and every step's position in the
// results file of the continuation is the uninterrupted run's.
TEST_F(RestartDecks, FloatingCylinderContinuedAfterStep100) {
    using launchmodels::cylinderDeck;
    ASSERT_EQ(run("whole", cylinderDeck("", "     -18.5", "       200")).exitCode, 0);
    const std::string whole = res();
    const std::vector<std::string> wholeResults = deckrun::readLines(path("whole.vtf"));
    const std::string first = cylinderDeck("", "     -18.5", "       100");
    ASSERT_EQ(run("first", first).exitCode, 0);
    const deckrun::Result r =
        run("second", continuation(first, "OPTIONS", "      TIME       200       100       0.1      10.0\n"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string continued = res();
    expectSameButTheTimeCard(whole, continued, {100, 100.5, 10.0, 20.0});

    // Each run numbers its own steps from 1: step k of the continuation is step
    // 100 + k of the uninterrupted run (the id line, the block line, four rows).
    auto blocks = [](const std::vector<std::string>& lines, int shift) {
        std::map<int, std::string> b;
        for (std::size_t i = 0; i + 5 < lines.size(); ++i)
            if (lines[i].rfind("*TRANSFORMATIONRESULT", 0) == 0) {
                const int id = std::atoi(lines[i].c_str() + 21) + shift;
                for (std::size_t k = 1; k <= 5; ++k) b[id] += lines[i + k] + "\n";
            }
        return b;
    };
    const std::map<int, std::string> all = blocks(wholeResults, 0);
    const std::map<int, std::string> tail = blocks(deckrun::readLines(path("second.vtf")), 100);
    ASSERT_EQ(all.size(), 200u);
    ASSERT_EQ(tail.size(), 100u);
    for (const auto& [step, block] : tail) EXPECT_EQ(block, all.at(step)) << step;
    EXPECT_NE(tail.at(200).find("  -17.438939"), std::string::npos) << tail.at(200);
    EXPECT_TRUE(deckrun::hasLine(path("second.vtf"), "%STEPTIME     10.100"));
    // A jacket launched alone has no tracks to show, in either run.
    EXPECT_FALSE(deckrun::hasText(path("whole.vtf"), "TRACK"));
    EXPECT_FALSE(deckrun::hasText(path("second.vtf"), "TRACK"));
}

// The jacket pulled along the barge by its winch against friction: 40 steps, and 5
// steps continued by RESTART 2 for steps 6 to 40 from time 0.5.  The files agree bit
// for bit but for the TIME-card words; the contact trace of the two runs together is
// the uninterrupted run's; the continuation's event summary lists the winch speed
// reached at record 10, the start of sliding (record 2) being the first run's.
TEST_F(RestartDecks, WinchLaunchContinuedAfterStep5) {
    launchmodels::Launch l = launchmodels::winchPull(40);
    ASSERT_EQ(run("whole", launchmodels::bargeDeck(l)).exitCode, 0);
    const std::string whole = res();
    const std::string wholeTrace = deckrun::readBytes(path("oskavernim.dbg"));
    l.steps = 5;
    const std::string first = launchmodels::bargeDeck(l);
    ASSERT_EQ(run("first", first).exitCode, 0);
    const std::string firstTrace = deckrun::readBytes(path("oskavernim.dbg"));
    EXPECT_TRUE(deckrun::hasLine(path("first.LOG"), "       2             0.10          JACKET OVERCAME STATIC FRICTION AND STARTED MOVING FORWARD"));
    const deckrun::Result r =
        run("second", continuation(first, "TRACE", "      TIME        40         5       0.1       0.5\n"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string continued = res();
    expectSameButTheTimeCard(whole, continued, {35, 5.5, 0.5, 4.0});
    EXPECT_TRUE(firstTrace + deckrun::readBytes(path("oskavernim.dbg")) == wholeTrace);
    // The continuation's event is at the record and time of the uninterrupted run's.
    const std::string reached = "      10             0.90          JACKET REACHED MAXIMUM WINCH VELOCITY";
    EXPECT_TRUE(deckrun::hasLine(path("second.LOG"), reached));
    EXPECT_TRUE(deckrun::hasLine(path("whole.LOG"), reached));
    EXPECT_FALSE(deckrun::hasText(path("second.LOG"), "JACKET OVERCAME STATIC FRICTION AND STARTED MOVING FORWARD"));
}

// More continuations that equal their uninterrupted runs, file and trace: the
// jacket pitching about the rocker pin (the kept pitch and pin rotation), sliding
// off the pin with the continuation across the separation, a trailing barge held
// at a locked hinge (the hinge force kept between steps), and control-, valve- and
// super-flooded tubes filling, continued with option CONF (the flooding tables and
// state of records 8 and 9).
TEST_F(RestartDecks, ContinuedLaunchesOfEveryContactKind) {
    auto pitching = [](int steps) { return launchmodels::bargeDeck(launchmodels::pitchingOnThePin(steps)); };
    auto sliding = [](int steps) { return launchmodels::bargeDeck(launchmodels::slidingOffThePin(steps)); };
    auto hinged = [](int steps) {
        std::string deck = launchmodels::hingedDeck();
        char count[16];
        std::snprintf(count, sizeof count, "%10d", steps);
        deck.replace(deck.find("      TIME         5") + 10, 10, count);
        return deck;
    };
    auto flooded = [](int steps) { return launchmodels::floodedTubes("", steps); };
    struct Case {
        const char* name;
        std::function<std::string(int)> deck;
        int first, total;
        const char* time;  // the continuation's TIME card
        double startTime;
        const char* options = "";  // more words on the continuation's OPTIONS card
    };
    const Case cases[] = {
        {"pitching about the pin", pitching, 10, 22, "      TIME        22        10       0.1       1.0\n", 1.0},
        {"sliding off the pin", sliding, 70, 80, "      TIME        80        70       0.1       7.0\n", 7.0},
        {"trailing barge at the hinge", hinged, 4, 10, "      TIME        10         4       0.1       0.4\n", 0.4},
        {"flooding tubes, flooding continued", flooded, 5, 10, "      TIME       10.        5.       0.1       0.5\n", 0.5,
         " CONF"},
    };
    // A debug file the run does not write keeps what an earlier run left in it.
    auto traced = [this](const std::string& name, const std::string& deck, std::string& trace) {
        fs::remove(path("oskavernim.dbg"));
        const deckrun::Result r = run(name, deck);
        trace = deckrun::readBytes(path("oskavernim.dbg"));
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string wholeTrace, firstTrace, secondTrace;
        ASSERT_EQ(traced("whole", c.deck(c.total), wholeTrace).exitCode, 0);
        const std::string whole = res();
        ASSERT_EQ(traced("first", c.deck(c.first), firstTrace).exitCode, 0);
        std::string second = continuation(c.deck(c.first), "OPTIONS", c.time);
        second.insert(second.find(" END\n"), c.options);
        const deckrun::Result r = traced("second", second, secondTrace);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        expectSameButTheTimeCard(whole, res(), {c.total - c.first, c.first + 0.5, c.startTime, 0.1 * c.total});
        EXPECT_TRUE(firstTrace + secondTrace == wholeTrace);
    }
}

// The launch model with its jacket tube given as client cards (joints 1 and 2 in
// feet, one group, one member) beside the track nodes and the barge of decks 1-5:
// a launch of 200 steps runs to its end, and one of 80 steps continued by RESTART 2
// from the restart file (the client cards still in the input, as cards of the
// previous analysis) agrees with it bit for bit but for the TIME-card words.
TEST_F(RestartDecks, LaunchOfAClientCardJacketContinuedAfterStep80) {
    const std::string model = kModelCards.substr(kModelCards.find("      NODE        11"));
    const std::string tracks = model.substr(0, model.find("      STRE")) + launchmodels::trackBargeCards();
    const std::string client = "JOINT    1  328.0  656.0 -492.0\n"
                               "JOINT    2  394.0  656.0 -492.0\n"
                               "GRUP A01         78.74 1.969" + std::string(41, ' ') + "1\n"
                               "MEMBER    1   2 A01\n";
    auto launch = [](const std::string& time) {
        std::string cards = kLaunchCards;
        cards.replace(cards.find("      TIME       100         0      0.05       2.0\n"), 51, time);
        return cards;
    };
    const std::string head = jobCard("METRIC ") + "TITLE CLIENT JACKET\nOPTIONS MURV PRED END\n";
    const deckrun::Result w = run("whole", head + client + tracks + launch("      TIME       200         0      0.05\n"));
    ASSERT_EQ(w.exitCode, 0) << w.out;
    EXPECT_TRUE(deckrun::hasLine(path("whole.LOG"), " *** OSKAVERNIM ENDED - OK ***"));
    EXPECT_TRUE(deckrun::hasText(path("whole.LOG"), "M U R V   D E F A U L T S"));
    const std::string whole = res();
    ASSERT_EQ(run("first", head + client + tracks + launch("      TIME        80         0      0.05\n")).exitCode, 0);
    const deckrun::Result r =
        run("second", head + "RESTART  2\n" + client + tracks + launch("      TIME       200        80      0.05       4.0\n"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(deckrun::hasText(path("second.LOG"), "M U R V   D E F A U L T S"));
    expectSameButTheTimeCard(whole, res(), {120, 80.5, 4.0, 10.0});
}

// The comma-form rebuild never writes over its own input, also when the input is
// named through another path or a symbolic link.
TEST_F(RestartDecks, RebuildKeepsAnInputNamedLikeTheRestartInput) {
    writeModelPart();
    const std::string deck = "JOB,DEZEVE,METRIC,,,8.1\nTITLE,COMMA FORM\nOPTIONS,END\nRESTART,1\n" + kLaunchCards;
    deckrun::writeFile(path("restart1.inp"), deck);
    for (const std::string input : {"./restart1.inp", "job.inp"}) {
        SCOPED_TRACE(input);
        fs::remove(path("_restart1.inp"));
        if (input == "job.inp") fs::create_symlink("restart1.inp", path("job.inp"));
        deckrun::run(dir_.path(), {"/INPUT=" + input});
        EXPECT_EQ(deckrun::readBytes(path("restart1.inp")), deck);
        EXPECT_TRUE(deckrun::hasLine(path("_restart1.inp"), "RESTART,1"));
    }
}

// A comma-form restart whose restart file is damaged beyond its first records is
// refused before it makes its restart input: the user's own restart1.inp stays as
// it is, with no backup made of it, however often the run is refused.
TEST_F(RestartDecks, ADamagedFileLeavesTheUsersRestartInput) {
    writeModelPart();
    std::string bad = res();
    const int nnode = 50000;  // NNODE, the first item of record 3
    bad.replace(171, 4, std::string(reinterpret_cast<const char*>(&nnode), 4));
    setRes(bad);
    const std::string mine = "a restart input of the user's own\n";
    deckrun::writeFile(path("restart1.inp"), mine);
    deckrun::writeFile(path("job.inp"), "JOB,DEZEVE,METRIC,,,8.1\nTITLE,COMMA FORM\nOPTIONS,END\nRESTART,1\n" + kLaunchCards);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("refused run " + std::to_string(run));
        const deckrun::Result r = deckrun::run(dir_.path(), {"/INPUT=job.inp"});
        EXPECT_EQ(r.exitCode, 3) << r.out;
        EXPECT_TRUE(deckrun::hasLine(path("OSKAVERNIM.MLG"), " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN RECORD 3."));
        EXPECT_EQ(deckrun::readBytes(path("restart1.inp")), mine);
        EXPECT_FALSE(fs::exists(path("restart1.inp.bak")));
        EXPECT_EQ(res(), bad);
    }
}

// A real of the file that is not a finite number, or a pi other than the program's
// own single-precision 3.141592, makes its record a damaged one: the continuation
// stops with exit code 3.  The file as the program wrote it reads back (round trip).
// Offsets of records 3-4 come from the independent decoder; those of records 7, 8
// and 10 from their layout: TIMNOW after seven reals, the first flooding constant
// after the count NFM, the start time of the TIME card at byte 624.
TEST_F(RestartDecks, NonFiniteRealsAndAnotherPiAreDamage) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    writeFullFile();
    const std::string good = res();
    const auto itemAt = [&](const std::string& name) { return offsetOf(name); };
    const std::vector<std::size_t> recordStart = recordStarts();  // where each record's data starts
    ASSERT_EQ(recordStart.size(), 10u);
    const auto real = [&](std::size_t at) {
        double v = 0.0;
        std::memcpy(&v, good.data() + at, 8);
        return v;
    };
    // The words the patches replace are the reals they are meant to be.
    ASSERT_EQ(real(itemAt("PI")), static_cast<double>(3.141592f));
    ASSERT_NEAR(real(recordStart[6] + 56), 7.0, 1e-9);  // TIMNOW: 100 steps of 0.05 s from 2.0
    ASSERT_EQ(real(recordStart[9] + 616), 0.5);
    ASSERT_EQ(real(recordStart[9] + 624), 2.0);

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::size_t at;
        double value;
        int stage, record;
    };
    const std::vector<Case> cases = {
        {"the file as written", 0, 0.0, 2, 0},
        {"NaN water depth", itemAt("WDEPTH"), nan, 2, 3},
        {"NaN density read by RESTART 1", itemAt("RHOW"), nan, 1, 3},
        {"infinite gravity", itemAt("GRAVTY"), inf, 2, 3},
        {"-Inf displacement of structure 1", itemAt("SDISP"), -inf, 2, 3},
        {"pi of 0", itemAt("PI"), 0.0, 2, 3},
        {"pi in double precision", itemAt("PI"), 3.141592653589793, 2, 3},
        {"pi one bit away", itemAt("PI"), std::nextafter(static_cast<double>(3.141592f), 4.0), 2, 3},
        {"NaN node coordinate", itemAt("XYZ") + 8, nan, 2, 4},
        {"NaN TIMNOW", recordStart[6] + 56, nan, 2, 7},
        {"infinite flooding constant", recordStart[7] + 4, inf, 2, 8},
        {"NaN start time of the TIME card", recordStart[9] + 624, nan, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = good;
        if (c.record != 0) bad.replace(c.at, 8, std::string(reinterpret_cast<const char*>(&c.value), 8));
        setRes(bad);
        const deckrun::Result r = run("bad", restartDeck(c.stage));
        if (c.record == 0) {
            EXPECT_EQ(r.exitCode, 0) << r.out;
            continue;
        }
        EXPECT_EQ(r.exitCode, 3) << r.out;
        EXPECT_EQ(lastLine("bad.LOG"), damagedIn(c.record));
    }
}

// The integers of the file against the tables they name, and the reals that the
// program keeps in single precision: a patched word of the full file of a launch
// (one TUBE of structure 1 between nodes 1 and 2, the barge's TUBE and PMAS of
// structure 2, twelve nodes, three materials, three geometries) is damage in its
// record and stops the continuation with exit code 3.
TEST_F(RestartDecks, CrossReferencesAndSinglePrecisionRealsAreChecked) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    writeFullFile();
    const std::string good = res();
    const std::string model = decode("model", path("oskavernim.res"));
    ASSERT_EQ(lineOf(model, "ELEM"), "ELEM=1 2 0 1 1 4 11 12 0 2 2 4 11 0 0 3 3 9");
    ASSERT_EQ(lineOf(model, "NNODE"), "NNODE=12");
    ASSERT_EQ(lineOf(model, "NGEOM"), "NGEOM=3");
    ASSERT_EQ(lineOf(model, "NSTRUC"), "NSTRUC=2");
    // (14, 3): one TUBE (type 4) in structure 1, one TUBE and one PMAS (type 9) in structure 2.
    std::string counts = "NELTYP=0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 1";
    for (int k = 0; k < 19; ++k) counts += " 0";
    ASSERT_EQ(lineOf(model, "NELTYP"), counts);
    ASSERT_EQ(lineOf(model, "VALANG"), "VALANG=0.10000000149011612");
    const std::vector<std::size_t> recordStart = recordStarts();
    ASSERT_EQ(recordStart.size(), 10u);
    const std::size_t elem = offsetOf("ELEM"), neltyp = offsetOf("NELTYP"), record8 = recordStart[7];
    // The launch words of records 7 and 10 as this launch leaves them: no crane
    // hooks, cable lines, flotation analyses or flooded sequences.
    ASSERT_EQ(lineOf(model, "NCRN"), "NCRN=0");
    ASSERT_EQ(lineOf(model, "NLINES"), "NLINES=0");
    ASSERT_EQ(lineOf(model, "NANAL"), "NANAL=0");
    ASSERT_EQ(lineOf(model, "N1"), "N1=0");
    // Deck 12's print interval, print nodes per structure and the list's length;
    // the set-up a launch's.
    ASSERT_EQ(lineOf(model, "PRINTWORDS"), "PRINTWORDS=1 2 0 0 2");
    ASSERT_EQ(lineOf(model, "SETUP"), "SETUP=0");
    const std::vector<Patch> cases = {
        {"material index 0", elem + 12, 0, 0.0, 4},
        {"type TUBE changed to VTUB", elem + 20, 5, 0.0, 4},
        {"type of the empty slot XXXX", elem + 20, 6, 0.0, 4},
        {"structure 1's TUBE count 65537", neltyp + 12, 65537, 0.0, 3},
        {"structure 1's SPHE count 1 more than its elements", neltyp + 24, 1, 0.0, 3},
        {"second node beyond the node count", elem + 4, 13, 0.0, 4},
        {"first node 0", elem, 0, 0.0, 4},
        {"geometry beyond the geometry count", elem + 16, 4, 0.0, 4},
        {"structure 3's PMAS count beyond the element capacity", neltyp + 4 * (2 * 14 + 8), 60001, 0.0, 3},
        {"flooded members where record 7 gives none", record8, 1, 0.0, 8},
        {"velocity alignment angle 1.0E+307", offsetOf("VALANG"), 0, 1.0E+307, 7},
        {"water depth beyond single precision", offsetOf("WDEPTH"), 0, -4.0E+38, 3},
        {"operational rocker pin 4 of 3", offsetOf("NRPIN"), 4, 0.0, 7},
        {"crane hook kind 4", offsetOf("KIND"), 4, 0.0, 7},
        {"structure 1's print nodes one fewer than its list holds", offsetOf("PRINTWORDS") + 4, 1, 0.0, 7},
        {"print interval 0", offsetOf("PRINTWORDS"), 0, 0.0, 7},
        {"a flotation analysis of no type", offsetOf("NANAL"), 1, 0.0, 7},
        {"a set-up word of 2", offsetOf("SETUP"), 2, 0.0, 7},
        {"a free-flooding list in a sequence the file does not hold", offsetOf("FREECOUNT"), 1, 0.0, 7},
        {"a cable line of no line type", offsetOf("NLINES"), 1, 0.0, 7},
        {"pin 4 given", offsetOf("NRPGIV"), 4, 0.0, 10},
        {"crane-load print of structure 4", offsetOf("CRNPRL"), 4, 0.0, 10},
        {"flooding deck's first element inside the model", offsetOf("IELFL1"), 1, 0.0, 10},
    };
    expectDamaged(good, cases, restartDeck(2));
}

// Words outside the states the program writes: a barge node 0 within structure
// 2's count of barge nodes (the barge has no HBN2 card), a rocker state other than 0
// (no rocker mass), 1 (a rocker mass) and 2 (the rockers moving), and a step
// number below -2147483647, which no TIME card forms.  Each is damage in its record;
// the states in range are read as they stand.
TEST_F(RestartDecks, BargeNodesRockerStateAndStepNumberAreChecked) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    writeFullFile();
    const std::string good = res();
    const std::string model = decode("model", path("oskavernim.res"));
    ASSERT_EQ(lineOf(model, "NBRGND"), "NBRGND=0 0 0");
    ASSERT_EQ(lineOf(model, "BRGNOD").substr(0, 32), "BRGNOD=0 0 0 0 0 0 0 0 0 0 0 0 0");
    ASSERT_EQ(lineOf(model, "NROKIN"), "NROKIN=0");
    ASSERT_EQ(lineOf(model, "ITIME"), "ITIME=101");
    const std::vector<Patch> cases = {
        {"structure 2's barge nodes counted 1, its node 0", offsetOf("NBRGND") + 4, 1, 0.0, 3},
        {"rocker state 3", offsetOf("NROKIN"), 3, 0.0, 7},
        {"rocker state -1", offsetOf("NROKIN"), -1, 0.0, 7},
        {"step number -2147483648", offsetOf("ITIME"), std::numeric_limits<int>::min(), 0.0, 7},
    };
    expectDamaged(good, cases, restartDeck(2));

    struct Word {
        std::size_t at;
        int value;
    };
    const std::size_t nbrgnd = offsetOf("NBRGND"), brgnod = offsetOf("BRGNOD");
    struct Accepted {
        const char* name;
        std::vector<Word> words;
        int exitCode;
        const char* stop;  // the listing's line that ends the run with errors ("" none)
    };
    // The rockers moving without a rocker mass leave the equations of motion singular:
    // the solver stops the analysis.
    const std::vector<Accepted> accepted = {
        {"structure 2's barge nodes counted 1, its node 3", {{nbrgnd + 4, 1}, {brgnod + 4 * 12, 3}}, 0, ""},
        {"rocker state 1", {{offsetOf("NROKIN"), 1}}, 0, ""},
        {"rocker state 2", {{offsetOf("NROKIN"), 2}}, 2,
         " **** SYSTEM ERROR - PRINCIPLE MINORS ARE NOT NON-ZERO IN SOLVEG, TRIANGULISATION ABANDONED"},
        {"step number -2147483647", {{offsetOf("ITIME"), -2147483647}}, 0, ""},
    };
    for (const Accepted& c : accepted) {
        SCOPED_TRACE(c.name);
        std::string file = good;
        for (const Word& w : c.words) file.replace(w.at, 4, std::string(reinterpret_cast<const char*>(&w.value), 4));
        setRes(file);
        const deckrun::Result r = run("in", restartDeck(2));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_FALSE(deckrun::hasText(path("in.LOG"), "THE RESTART FILE GIVEN"));
        EXPECT_TRUE(*c.stop == '\0' || deckrun::hasLine(path("in.LOG"), c.stop)) << c.stop;
    }
}

// The continuation numbers its steps on from the file's step number and keeps the
// number after its last step in the file it writes.  Steps that would count beyond
// 2147483647 are an input error of its deck 10: the analysis does not start (exit
// code 2) and the file stays as it was.  The last 100 steps that fit run, and so
// does a launch of no steps from step 2147483647.
TEST_F(RestartDecks, ContinuationStepsStayWithinTheLargestStepNumber) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    writeFullFile();
    const std::string good = res();
    const std::size_t itime = offsetOf("ITIME");
    const auto stepNumber = [&](const std::string& file) {
        int n = 0;
        std::memcpy(&n, file.data() + itime, 4);
        return n;
    };
    ASSERT_EQ(stepNumber(good), 101);
    const std::string hundred = "      TIME       200       100      0.05       5.0\n";
    struct Case {
        const char* name;
        int itime;
        std::string time;
        int exitCode;
        int after;  // the step number the file holds after the run
    };
    const Case cases[] = {
        {"100 steps from step 2147483547", 2147483547, hundred, 0, 2147483647},
        {"100 steps from step 2147483548", 2147483548, hundred, 2, 2147483548},
        {"100 steps from step 2147483647", 2147483647, hundred, 2, 2147483647},
        {"no steps from step 2147483647", 2147483647, "      TIME       100       100      0.05       5.0\n", 0,
         2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = good;
        file.replace(itime, 4, std::string(reinterpret_cast<const char*>(&c.itime), 4));
        setRes(file);
        std::string deck = restartDeck(2);
        const std::size_t card = deck.find("      TIME");
        deck.replace(card, deck.find('\n', card) + 1 - card, c.time);
        const deckrun::Result r = run("r2", deck);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_FALSE(deckrun::hasText(path("r2.LOG"), "THE RESTART FILE GIVEN"));
        const bool refused = c.exitCode != 0;
        EXPECT_EQ(deckrun::hasLine(path("r2.LOG"), " **** ERROR - THE 100 TIME STEPS FROM STEP " + std::to_string(c.itime) +
                                                       " ON COUNT BEYOND THE LARGEST STEP NUMBER 2147483647"),
                  refused);
        EXPECT_EQ(deckrun::hasLine(path("r2.LOG"), "  NO. OF ERRORS =     1"), refused);
        const std::string after = res();
        if (refused) {
            EXPECT_TRUE(after == file);
        }
        EXPECT_EQ(stepNumber(after), c.after);
    }
}

// The upending example's full file (two flotation analyses over two crane-hook
// combinations of four lines each and six flood sequences of 28 member rows) read
// by a visualisation run: its words that name combinations, sequences, nodes,
// structures and types are checked against what the file holds.
TEST_F(RestartDecks, FlotationCableAndFloodingReferencesAreChecked) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    ASSERT_EQ(run("upend", deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "upend.inp")).exitCode, 0);
    const std::string good = res();
    const std::string model = decode("model", path("oskavernim.res"));
    ASSERT_EQ(lineOf(model, "NHCOMB"), "NHCOMB=2");
    ASSERT_EQ(lineOf(model, "NLINES"), "NLINES=8");
    ASSERT_EQ(lineOf(model, "N1"), "N1=6");
    ASSERT_EQ(lineOf(model, "NFM"), "NFM=28");
    // Analysis 1: equilibrium, combinations 1-1, sequences 1-5; analysis 2: the same
    // for combination 2, sequence 6.
    const auto begins = [&model](const std::string& name, const std::string& values) {
        return lineOf(model, name).rfind(name + "=" + values + " ", 0) == 0;
    };
    ASSERT_TRUE(begins("NADEFS", "1 0 1 1 1 5 0 0 0 0 1 0 2 2 6 6 0 0 0 0"));
    ASSERT_TRUE(begins("LFIRST", "1 5 0"));
    ASSERT_TRUE(begins("LTYPE", "3 3 3 3 3 3 3 3 0"));
    // Member row 1: structure 1, sequence 1.
    ASSERT_TRUE(begins("ICFPAR", "0 0 0 0 0 0 0 0 1 1"));
    const int nodes = std::stoi(lineOf(model, "NNODE").substr(6));
    const std::size_t nadefs = offsetOf("NADEFS"), icfpar = offsetOf("ICFPAR");
    const std::vector<Patch> cases = {
        {"analysis 1 up to combination 3 of 2", nadefs + 4 * 3, 3, 0.0, 7},
        {"analysis 2 up to flood sequence 7 of 6", nadefs + 4 * 15, 7, 0.0, 7},
        {"analysis 1's flood sequences falling", nadefs + 4 * 4, 6, 0.0, 7},
        {"combination 2's lines beyond the line count", offsetOf("LFIRST") + 4, 6, 0.0, 7},
        {"line type 4", offsetOf("LTYPE"), 4, 0.0, 7},
        {"line 1's node beyond the node count", offsetOf("LREC") + 4, nodes + 1, 0.0, 7},
        {"line 1's structure 4", offsetOf("LREC"), 4, 0.0, 7},
        {"member row 1 of structure 4", icfpar + 4 * 8, 4, 0.0, 9},
        {"member row 1 in sequence 7 of 6", icfpar + 4 * 9, 7, 0.0, 9},
        {"characteristic type 3", offsetOf("CHTYPE"), 3, 0.0, 10},
    };
    expectDamaged(good, cases,
                  "JOB DUMVO  METRIC               8.1\nTITLE UPEND PICTURES\nOPTIONS FLTE END\nRESTART  3\n"
                  "GRAPHICS  CALCOMP\n      GRUP PLS1 ELNO    0\n      WDTH     100.0\n      PLOT      PCGA\n");
}

// A file that holds a launch of no steps, its segment and step counts negative (as a
// TIME card whose last step stood below its first left them, before deck 10 refused
// such a card), is still continued.
TEST_F(RestartDecks, ALaunchOfNoStepsIsContinued) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    std::string cards = kLaunchCards;
    const std::string time = "      TIME       100         0";
    ASSERT_NE(cards.find(time), std::string::npos);
    cards.replace(cards.find(time), time.size(), "      TIME         2         0");
    ASSERT_EQ(run("two", jobCard("METRIC ") + "TITLE TWO STEPS\nOPTIONS PRED END\n" + kModelCards + cards).exitCode, 0);
    std::string file = res();
    const std::string offsets = decode("offsets", path("oskavernim.res"));
    const std::int32_t negative = -100;
    for (const std::string name : {"NSTEPS", "SEGNST"}) {
        const std::string line = lineOf(offsets, name);
        ASSERT_FALSE(line.empty()) << name;
        file.replace(std::stoul(line.substr(name.size() + 1)), 4, std::string(reinterpret_cast<const char*>(&negative), 4));
    }
    setRes(file);
    const std::string model = decode("model", path("oskavernim.res"));
    EXPECT_EQ(lineOf(model, "NSTEPS"), "NSTEPS=-100");
    EXPECT_EQ(lineOf(model, "SEGNST"), "SEGNST=-100 0 0 0 0 0 0 0 0 0");
    const deckrun::Result r = run("r2", restartDeck(2));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(deckrun::hasText(path("r2.LOG"), "THE RESTART FILE GIVEN"));
}

// The references an element's type leaves out stay valid: a model of every element
// type (the TUBE of deck 2 with 777 in its node-3 word, a BEAM with no words, a
// PBOY with no geometry, TPPL and QPPL with neither material nor geometry, the
// QPPL's fourth node in word 4, the barge elements of deck 5) is read by a RESTART 1
// launch of the jacket alone (option STR1: the barge has tracks only), whose full
// file a RESTART 2 launch reads in turn.
TEST_F(RestartDecks, EveryElementTypeIsReadBack) {
    const std::string modelCards =
        "      NODE         1     100.0     200.0    -150.0\n"
        "      NODE         2     120.0     200.0    -150.0\n"
        "      NODE        11      50.0      -6.0       0.0\n"
        "      NODE        12       0.0      -6.0       0.0\n"
        "      NODE        13      50.0       6.0       0.0\n"
        "      NODE        14       0.0       6.0       0.0\n"
        "      NODE        21      20.0      -6.0       0.0\n"
        "      NODE        22     -10.0      -6.0       0.0\n"
        "      NODE        23      20.0       6.0       0.0\n"
        "      NODE        24     -10.0       6.0       0.0\n"
        "      NODE        41     100.0     205.0    -150.0\n"
        "      NODE        42     100.0     200.0    -145.0\n"
        "      NODE        43     105.0     200.0    -150.0\n"
        "      NODE        44     105.0     205.0    -150.0\n"
        "      STRE TUBE    1    1    2  777    1    1\n"
        "      MATE         1    7850.0       0.0\n"
        "      MATE         2      10.0       0.0\n"
        "      GEOM TUBE    1    2.0000    0.0500       0.0      0.00      0.00\n"
        "      GEOM SPHE    2       1.0      0.01\n"
        "      GEOM PMAS    3     100.0       0.0       0.0     100.0       0.0     100.0\n"
        "      GEOM DISC    4       1.0\n"
        "      GEOM TRIA    5\n"
        "      GEOM PRIS    6       1.0\n"
        "      GEOM ETUB    7       1.0      0.02\n"
        "      GEOM VTUB    8       1.0      0.02\n"
        "      NSE1 SPHE  101   41              1    2\n"
        "      NSE1 PBOY  102   42              2\n"
        "      NSE1 PMAS  103   43              2    3\n"
        "      NSE1 DISC  104   41   42              4\n"
        "      NSE1 TRIA  105    1   41   42         5\n"
        "      NSE1 TPPL  106    1   41   43\n"
        "      NSE1 QPPL  107    1   41   44   43\n"
        "      NSE1 PRIS  108    1   43   41         6\n"
        "      NSE1 BEAM  109\n"
        "      NSE1 ETUB  110    1   43         1    7\n"
        "      NSE1 VTUB  111    2   44         1    8\n"
        "      HBW1      10.0\n"
        "      HBN1   11   12   14   13\n";
    const deckrun::Result data = run("model", jobCard("METRIC ") + "TITLE EVERY TYPE\nOPTIONS DATA END\n" + modelCards);
    ASSERT_EQ(data.exitCode, 0) << data.out;
    for (int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        std::string deck = restartDeck(stage);
        deck.replace(deck.find("OPTIONS PRED END"), 16, "OPTIONS PRED STR1 END");
        const deckrun::Result r = run("r", deck);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_FALSE(deckrun::hasText(path("r.LOG"), "THE RESTART FILE GIVEN"));
    }
}

// The jacket on its barge (the sliding model of launch_models.h) without its TRACE
// card.  stage: that of the RESTART card, none for the first run; a restart gives
// only the cards after the model decks.  A flotation (at rest at Z -20.689) reads
// decks 7 and 9, which set the two up on each other, and combines them into one
// body; a launch reads the deck as it stands.
std::string onTheBarge(bool flotation, int stage) {
    std::string deck;
    std::istringstream in(launchmodels::bargeDeck(launchmodels::Launch{}));
    std::vector<const char*> left = {"TRACE"};
    if (flotation) left.insert(left.end(), {"      DRG", "      AMS", "      SLM", "      TIME"});
    if (stage != 0) left.insert(left.end(), {"      NODE", "      NSE", "      MATE", "      GEOM"});
    for (std::string line; std::getline(in, line);) {
        if (flotation && line.rfind("JOB DEZEVE ", 0) == 0) line.replace(0, 11, "JOB ZIDIV  ");
        if (line.rfind("OPTIONS", 0) == 0) line = stage == 0 ? "OPTIONS END" : "OPTIONS END\nRESTART  " + std::to_string(stage);
        if (flotation && line.rfind("      POS2", 0) == 0)
            line = "      POS2   15.0000       0.0  -18.0000       0.0       0.0       0.0";
        if (std::none_of(left.begin(), left.end(), [&](const char* word) { return line.rfind(word, 0) == 0; }))
            deck += line + "\n";
    }
    return flotation ? deck + "      EQON\n" : deck;
}
std::string flotationOnTheBarge(int stage = 0) { return onTheBarge(true, stage); }
std::string launchFromTheBarge(int stage = 0) { return onTheBarge(false, stage); }

// A listing from its initial positions to its end, without the page headings'
// dates: the start and the equilibrium of the flotation.
std::vector<std::string> equilibriumOf(const fs::path& listing) {
    std::vector<std::string> lines = deckrun::readLines(listing), kept;
    auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("I N I T I A L   P O S I T I O N S") != std::string::npos;
    });
    std::copy_if(at, lines.end(), std::back_inserter(kept),
                 [](const std::string& l) { return l.find("DATE:") == std::string::npos; });
    return kept;
}

// The flotation of the jacket on its barge writes its restart file after the
// combination.  The file's model part holds the two bodies as the model decks
// gave them; the combination follows in records 11 and 12, laid out as records 3
// and 4, and record 7 says so.  A RESTART 1 and a RESTART 2 run (a flotation
// restarts at stage 1) read the model part, combine the bodies once from their own
// decks 7 and 9 and reach the first run's equilibrium; each writes the first run's
// file again but for its date and time, so nothing is combined or moved twice.  A
// model part damaged in record 3 is still refused.  Before, the run refused the
// file it wrote itself in record 3.
TEST_F(RestartDecks, FlotationOfTheJacketOnItsBargeIsRestarted) {
    const std::vector<std::string> equilibrium = afloat("float", flotationOnTheBarge());
    ASSERT_FALSE(HasFailure());
    const std::string written = res();
    for (int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        const deckrun::Result r = run("r", flotationOnTheBarge(stage));
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_FALSE(deckrun::hasText(path("r.LOG"), "THE RESTART FILE GIVEN"));
        EXPECT_EQ(equilibriumOf(path("r.LOG")), equilibrium);
        EXPECT_TRUE(withoutRecord2(res()) == withoutRecord2(written));
    }
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    const std::vector<std::size_t> starts = recordStarts();
    ASSERT_EQ(starts.size(), 12u);
    // The model part as the model decks gave it: two structures, the jacket's
    // nodes (1, 2 and 11-14) where its cards put them.  Records 11 and 12: one body
    // of four elements.
    const auto [model, combined] = expectCombination(written, "NELS=2 2 0 4", "NELS=4 0 0 4");
    EXPECT_EQ(lineOf(model, "NSTRUC"), "NSTRUC=2");
    EXPECT_EQ(lineOf(model, "XYZ").substr(0, 51), "XYZ=15.0 -3.0 2.0 15.0 3.0 2.0 30.0 -3.0 0.0 0.0 -3");
    EXPECT_NE(lineOf(model, "ISTAFL"), "ISTAFL=0");
    // The set-up a flotation's, combined.
    EXPECT_EQ(lineOf(model, "SETUP"), "SETUP=1");
    EXPECT_EQ(lineOf(model, "COMBINED"), "COMBINED=1");
    EXPECT_NE(lineOf(combined, "XYZ"), lineOf(model, "XYZ"));

    const std::size_t nstruc = offsetOf("NSTRUC");
    const std::vector<Patch> cases = {
        {"the model part of one structure", nstruc, 1, 0.0, 3},
        {"the model part's jacket without its elements", nstruc + 4, 0, 0.0, 3},
    };
    setRes(written);
    expectDamaged(written, cases, flotationOnTheBarge(1));
}

// The structure summary of a visualisation of the jacket on its barge: one body of
// the barge's tube and point mass and the jacket's two point masses, 1.5E7 + 2 x
// 500 kg, its centre of gravity in the barge's axes (the jacket's masses stand on
// the pin's track station at X 0, 2 m over the tracks at Z 40:
// 1000 x 42 / 15001000 = 0.0028), and no other structure (a trailing barge is not
// summarised beside the combination).  Without the combination the summary shows
// the jacket alone as structure 1 and the barge as structure 2.
void expectOneBody(const fs::path& listing) {
    EXPECT_TRUE(deckrun::hasText(listing, "   T O T A L               4    15001000.000              28999282.422"));
    EXPECT_TRUE(deckrun::hasText(listing, "   .. CENTRE OF GRAVITY ......          0.000          0.000          0.003"));
    EXPECT_FALSE(deckrun::hasText(listing, "S U B M E R G E D - S T R U C T U R E   2"));
    EXPECT_FALSE(deckrun::hasText(listing, "S U B M E R G E D - S T R U C T U R E   3"));
}

// Visualisations of that flotation take the combined body from the full file: a
// new run reads back the file it has just written, RESTART 3 and RESTART 2 runs
// read the first run's.  RESTART 2 writes the file again with the model part's
// nodes and the combined nodes as they were read: the combination is not applied
// again.  Damage to the combination or to its flag in record 7 is refused.  Before,
// each of them stopped in record 3.
TEST_F(RestartDecks, VisualisationsOfTheJacketOnItsBargeReadTheCombination) {
    ASSERT_EQ(run("float", flotationOnTheBarge()).exitCode, 0);
    const std::string written = res();
    const std::string plots = "GRAPHICS  CALCOMP\n      GRUP PLS1 ELNO    0\n      WDTH     100.0\n      PLOT      PCGA\n";
    std::string visualisation = flotationOnTheBarge();
    visualisation.replace(0, 11, "JOB DUMVO  ");
    visualisation.replace(visualisation.find("OPTIONS END\n"), 12, "OPTIONS FLTE END\n" + plots);
    visualisation.erase(visualisation.find("      EQON\n"));
    const std::string head = "JOB DUMVO  METRIC               8.1\nTITLE PICTURES\nOPTIONS FLTE END\n";
    std::string setUp = flotationOnTheBarge(1);
    setUp = setUp.substr(setUp.find("      BLT1"));
    setUp.erase(setUp.find("      EQON\n"));
    // A restart's structure summary is that of the body read from the file (a new
    // run's, of the model decks).
    const struct {
        const char* name;
        std::string deck;
        bool restart;
    } cases[] = {{"a new run reading back its own file", visualisation, false},
                 {"RESTART 3", head + "RESTART  3\n" + plots, true},
                 {"RESTART 2", head + "RESTART  2\n" + setUp + plots, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRes(written);
        const deckrun::Result r = run("v", c.deck);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_FALSE(deckrun::hasText(path("v.LOG"), "THE RESTART FILE GIVEN"));
        if (c.restart) expectOneBody(path("v.LOG"));
    }
    // The last run wrote the file again.
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    const std::vector<std::size_t> starts = recordStarts();
    ASSERT_EQ(starts.size(), 12u);
    const std::string again = res();
    for (std::size_t k : {3u, 11u}) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] - 4 : again.size();
        EXPECT_TRUE(again.substr(starts[k], end - starts[k]) == written.substr(starts[k], end - starts[k])) << k + 1;
    }

    setRes(written);
    const std::size_t record11 = starts[10], nstruc = offsetOf("NSTRUC") - starts[2];
    // Record 7's flag: item 115, between NUMROK and NROKIN.
    const std::size_t flag = offsetOf("NROKIN") - 4;
    const std::vector<Patch> damage = {
        {"a combination of two structures", record11 + nstruc, 2, 0.0, 11},
        {"a combination that lost the barge's elements", record11 + nstruc + 4, 2, 0.0, 11},
        {"a combination flag of 2", flag, 2, 0.0, 7},
    };
    expectDamaged(written, damage, head + "RESTART  3\n" + plots);
}

// The structure summary of a visualisation of the jacket on its barge beside a
// trailing barge: the combined body as structure 1 (as expectOneBody has it) and the
// trailing barge the file still holds as structure 3, its tube of diameter 30 from
// Z 0 to 40 and its point mass of 1.5E7 kg at (-60, 0, 0): it displaces
// pi/4 x 30^2 x 40 x 1025.64 = 28999282.422 kg.  No structure 2.
void expectBodyAndTrailingBarge(const fs::path& listing) {
    EXPECT_TRUE(deckrun::hasText(listing, "   T O T A L               4    15001000.000              28999282.422"));
    EXPECT_TRUE(deckrun::hasText(listing, "   .. CENTRE OF GRAVITY ......          0.000          0.000          0.003"));
    EXPECT_TRUE(deckrun::hasText(listing, "S U B M E R G E D - S T R U C T U R E   3"));
    EXPECT_TRUE(deckrun::hasText(listing, "   T O T A L               2    15000000.000              28999282.422"));
    EXPECT_TRUE(deckrun::hasText(listing, "   .. CENTRE OF GRAVITY ......        -60.000          0.000          0.000"));
    EXPECT_FALSE(deckrun::hasText(listing, "S U B M E R G E D - S T R U C T U R E   2"));
}

// A flotation restart that takes a model of three structures (the jacket, its
// barge and a trailing barge, from a DATA run) combines the first two; the trailing
// barge keeps its elements after the combined body's.  Its file holds the three
// structures in the model part and the combination beside the trailing barge in
// records 11 and 12; a RESTART 1 of that file reaches the same equilibrium and
// writes the same file, and a visualisation draws the combined body and summarises
// it and the trailing barge (it summarised the combined body only).
TEST_F(RestartDecks, ACombinationBesideATrailingBargeIsReadBack) {
    std::string data = launchmodels::hingedDeck();
    data.replace(data.find("OPTIONS TRCE END"), 16, "OPTIONS DATA END");
    ASSERT_EQ(run("data", data).exitCode, 0);
    const std::vector<std::string> equilibrium = afloat("float", flotationOnTheBarge(1));
    ASSERT_FALSE(HasFailure());
    const std::string written = res();
    const deckrun::Result again = run("again", flotationOnTheBarge(1));
    EXPECT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(equilibriumOf(path("again.LOG")), equilibrium);
    EXPECT_TRUE(withoutRecord2(res()) == withoutRecord2(written));
    const deckrun::Result r = run("v", "JOB DUMVO  METRIC               8.1\nTITLE PICTURES\nOPTIONS FLTE END\nRESTART  3\n"
                                       "GRAPHICS  CALCOMP\n      GRUP PLS1 ELNO    0\n      WDTH     100.0\n      PLOT      PCGA\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(deckrun::hasText(path("v.LOG"), "THE RESTART FILE GIVEN"));
    expectBodyAndTrailingBarge(path("v.LOG"));
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    // The model part: three structures of two elements each (the trailing barge's
    // tube and point mass after the barge's); records 11 and 12: the jacket and
    // barge as structure 1, the trailing barge's two elements kept as structure 3.
    const auto [model, combined] = expectCombination(written, "NELS=2 2 2 6", "NELS=4 0 2 6");
    EXPECT_EQ(lineOf(model, "NSTRUC"), "NSTRUC=3");
    // The trailing barge's nodes (the last two of the model) where the model part
    // has them; the jacket's moved into the barge's axes.
    const std::vector<double> xyz = deckrun::numbers(lineOf(model, "XYZ").substr(4)),
                              combinedXyz = deckrun::numbers(lineOf(combined, "XYZ").substr(4));
    ASSERT_EQ(combinedXyz.size(), xyz.size());
    ASSERT_GE(xyz.size(), 6u);
    EXPECT_TRUE(std::equal(xyz.end() - 6, xyz.end(), combinedXyz.end() - 6));
    EXPECT_FALSE(std::equal(xyz.begin(), xyz.begin() + 3, combinedXyz.begin()));
}

// A launch goes on only from a launch's state.  The restart file of a flotation
// holds a flotation's set-up: of the jacket on its barge (its combination in
// records 11 and 12), of a floating box without deck 7 (ZIDIV), and of the box's
// visualisation set-up without an analysis (DUMVO with FLTE: only the file's
// set-up word tells).  A launch RESTART 2 of any of them is refused before its
// first step with the way that works, and the file is left as it was.  Before,
// each launch went on from the flotation's state and ended OK (the jacket and its
// barge as one body falling at rest).
TEST_F(RestartDecks, ALaunchGoesOnOnlyFromALaunchsState) {
    const std::string plots = "GRAPHICS  CALCOMP\n      GRUP PLS1 ELNO    0\n      WDTH     100.0\n      PLOT      PCGA\n";
    const std::string boxSetUp = "JOB DUMVO  METRIC               8.1\nTITLE BOX\nOPTIONS FLTE END\n" + plots +
                                 floatbodies::boxModel() +
                                 "      POS1       0.0       0.0       2.0       0.0       0.0       0.0\n";
    const std::string flotation = " **** FATAL ERROR **** THE RESTART FILE GIVEN HOLDS A FLOTATION, NOT A LAUNCH.";
    const struct {
        const char* name;
        std::string deck;
        std::string holds;
    } cases[] = {
        {"the jacket on its barge", flotationOnTheBarge(),
         " **** FATAL ERROR **** THE RESTART FILE GIVEN HOLDS A FLOTATION OF THE JACKET ON ITS BARGE, NOT A LAUNCH."},
        {"a floating box", floatbodies::kBox, flotation},
        {"the box's visualisation set-up", boxSetUp, flotation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const deckrun::Result first = run("float", c.deck);
        ASSERT_EQ(first.exitCode, 0) << first.out;
        const std::string written = res();
        const deckrun::Result r = run("launch", launchFromTheBarge(2));
        EXPECT_EQ(r.exitCode, 3) << r.out;
        const std::vector<std::string> lines = deckrun::readLines(path("launch.LOG"));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.holds);
        EXPECT_EQ(lastLine("launch.LOG"),
                  "  A LAUNCH GOES ON ONLY FROM A LAUNCH: RESTART 1 TAKES THE MODEL FROM THIS FILE.");
        EXPECT_TRUE(res() == written);
    }
}

// A launch RESTART 1 of the flotation's file takes the jacket and its barge as the
// model decks gave them: from its decks 10-15 on its listing is that of a new
// launch of the same decks, and so is its restart file but for the date and time.
TEST_F(RestartDecks, ALaunchTakesTheModelOfAFlotationOnItsBarge) {
    ASSERT_EQ(run("new", launchFromTheBarge()).exitCode, 0);
    const std::string launched = res();
    ASSERT_EQ(run("float", flotationOnTheBarge()).exitCode, 0);
    const deckrun::Result r = run("r", launchFromTheBarge(1));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const auto fromTheLaunch = [this](const std::string& listing) {
        std::vector<std::string> lines = deckrun::readLines(path(listing)), kept;
        auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("L I N E A R   W A V E   P A R A M E T E R S") != std::string::npos;
        });
        std::copy_if(at, lines.end(), std::back_inserter(kept),
                     [](const std::string& l) { return l.find("DATE:") == std::string::npos; });
        return kept;
    };
    const std::vector<std::string> expected = fromTheLaunch("new.LOG");
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(fromTheLaunch("r.LOG"), expected);
    EXPECT_TRUE(withoutRecord2(res()) == withoutRecord2(launched));
}

// A restart file cut short by the file-size limit: the run names the file and the
// system's reason and ends with exit code 2.
TEST_F(RestartDecks, ARestartFileThatCannotBeWrittenCompletelyIsAnError) {
    deckrun::writeFile(path("full.inp"), jobCard("METRIC ") + "TITLE FULL FILE\nOPTIONS PRED END\n" + kModelCards + kLaunchCards);
    const deckrun::Result r = deckrun::run(dir_.path(), {"/INPUT=full"}, "ulimit -f 48;");
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_LE(fs::file_size(path("oskavernim.res")), 48u * 1024u);
    EXPECT_TRUE(deckrun::hasLine(path("OSKAVERNIM.MLG"),
                                 "**** ERROR: The file oskavernim.res could not be written completely: File too large"));
}

// Anything but a regular file under the restart file's name (a symbolic link, a
// directory, a named pipe) is refused as the run's open would refuse it, before the
// run makes its listing, and left alone; no record of it is read, so none is called
// damaged or missing: the refusal stands alone, in the message log and on the
// terminal, whether the run is a RESTART 1, a RESTART 3 or a comma-form RESTART.
TEST_F(RestartDecks, ARestartFileThatIsNoRegularFileIsRefusedAsThatAlone) {
    writeModelPart();
    const std::string model = res();
    fs::remove(path("oskavernim.res"));
    deckrun::writeFile(path("model.res"), model);
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<bool()> leftAlone;
        std::string reason;
    } kinds[] = {
        {"a symbolic link", [this] { fs::create_symlink("model.res", path("oskavernim.res")); },
         [this] { return fs::is_symlink(path("oskavernim.res")) && fs::read_symlink(path("oskavernim.res")) == "model.res"; },
         "oskavernim.res is a symbolic link to a file, not a regular file: it is left alone"},
        {"a directory", [this] { fs::create_directory(path("oskavernim.res")); },
         [this] { return fs::is_directory(path("oskavernim.res")) && fs::is_empty(path("oskavernim.res")); },
         "oskavernim.res is a directory, not a regular file: it is left alone"},
        {"a named pipe", [this] { ASSERT_EQ(mkfifo(path("oskavernim.res").c_str(), 0600), 0); },
         [this] { return fs::is_fifo(path("oskavernim.res")); },
         "oskavernim.res is a named pipe (FIFO), not a regular file: it is left alone"},
    };
    const struct {
        const char* name;
        std::string deck;
    } runs[] = {
        {"RESTART 1", restartDeck(1)},
        {"RESTART 3", restartDeck(3)},
        {"a comma-form RESTART 1",
         "JOB,DEZEVE,METRIC,,,8.1\nTITLE,COMMA FORM\nOPTIONS,END\nRESTART,1\n" + kLaunchCards},
    };
    for (const auto& kind : kinds) {
        for (const auto& later : runs) {
            SCOPED_TRACE(std::string(kind.name) + ", " + later.name);
            fs::remove_all(path("oskavernim.res"));
            fs::remove(path("later.LOG"));
            kind.make();
            deckrun::writeFile(path("later.inp"), later.deck);
            const deckrun::Result r = deckrun::run(dir_.path(), {"/INPUT=later"}, "timeout 60");
            EXPECT_EQ(r.exitCode, 3) << r.out;
            EXPECT_EQ(r.out.find("THE RESTART FILE GIVEN"), std::string::npos) << r.out;
            EXPECT_FALSE(deckrun::hasText(path("OSKAVERNIM.MLG"), "THE RESTART FILE GIVEN"));
            EXPECT_TRUE(deckrun::followedBy(path("OSKAVERNIM.MLG"),
                                            "**** ERROR: Cannot open restart file oskavernim.res",
                                            "****       " + kind.reason));
            EXPECT_NE(r.out.find("****       " + kind.reason + "\n"), std::string::npos) << r.out;
            EXPECT_FALSE(fs::exists(path("later.LOG")));
            EXPECT_TRUE(kind.leftAlone());
            EXPECT_EQ(deckrun::readBytes(path("model.res")), model);
        }
    }
}

}  // namespace
