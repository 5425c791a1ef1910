// The flooding deck's valve events and a flooded launch's continuation, end to
// end: OPVL and CLVL cards after the end of the run are named by their own place
// among the deck's valve cards; a RESTART 2 that leaves the water of the restart
// file's flooded members behind says so; a valve changes at the step that starts
// nearest its card's time, its printed rates being those its step applied; and a
// chain of continuations, with option LDOP or without, ends as the run at one go,
// and in a wave with the phase given again as the guide says for an LDOP
// continuation's clock.  A valve card timed before the start acts at the start.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

namespace fs = deckrun::fs;

// A valve card: kind, valve type, the name VALV1 and the time (columns 31-40).
std::string valveCard(const std::string& kind, const std::string& valve, const std::string& time) {
    return deckrun::card({{7, "CTRL"}, {12, kind}, {17, valve}, {21, "VALV1"}, {31, time}});
}

// The count of warnings the listing's end block gives, -1 when none.
int warnings(const fs::path& log) {
    const std::string label = "  NO. OF WARNINGS =";
    for (const std::string& line : deckrun::readLines(log))
        if (line.rfind(label, 0) == 0) return std::stoi(line.substr(label.size()));
    return -1;
}

int run(const fs::path& dir, const std::string& name, const std::string& deck) {
    deckrun::writeFile(dir / (name + ".inp"), deck);
    return deckrun::run(dir, {"/INPUT=" + name}, "ulimit -f 20000;").exitCode;
}

// The flooded tubes run for 1.0 s.  Cards 2, 3 and 5 come after the end and are
// ignored, cards 1 and 4 are kept: each warning names its card, whatever number
// of events was kept before it.
TEST(FloodingEventsDecks, ValveCardsAfterTheEndNameTheirOwnCard) {
    deckrun::TempDir dir;
    const std::string deck = launchmodels::floodedTubes() + valveCard("OPVL", "FLD", "       0.5") +
                             valveCard("OPVL", "VNT", "       2.0") + valveCard("CLVL", "FLD", "       3.0") +
                             valveCard("CLVL", "VNT", "       0.8") + valveCard("CLVL", "VNT", "       5.0");
    ASSERT_EQ(run(dir.path(), "job", deck), 0);
    const fs::path log = dir.path() / "job.LOG";
    for (const int card : {2, 3, 5}) {
        char line[128];
        std::snprintf(line, sizeof line,
                      " **** WARNING **** TIME ON OPVL/CLVL CARD NUMBER%4d IS GREATER THAN THE SIMULATION TIME. "
                      "CARD IGNORED",
                      card);
        EXPECT_TRUE(deckrun::hasLine(log, line)) << line;
    }
    // The model's own warning (its weight exceeds its buoyancy) and the three cards'.
    EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF WARNINGS =     4"));
}

// The deck without its flooding cards (CTRL), as a RESTART 2 gives it: without the
// model, `steps` steps on from where the file's launch ended.
std::string continuation(const std::string& deck, bool keepFlooding, const std::string& options, int steps = 5) {
    char time[64];
    std::snprintf(time, sizeof time, "      TIME%9d.        5.       0.1       0.5", 5 + steps);
    std::string out;
    std::istringstream in(launchmodels::restartOf(deck, 2));
    for (std::string line; std::getline(in, line);) {
        if (!keepFlooding && line.rfind("      CTRL", 0) == 0) continue;
        if (line.rfind("      TIME", 0) == 0) line = time;
        if (line.rfind("OPTIONS", 0) == 0) line.insert(line.find(" END"), options);
        out += line + "\n";
    }
    return out;
}

// The flooded tubes launched for 0.5 s, then continued.  At 0.5 s the control-
// flooded tube (filling at 1 m3/s from 0 s) holds 0.5 m3 and the valve-flooded
// supermember, its valves shut, its 25 per cent of pi/4 x 1.1^2 x 18 m3: two
// flooded members (the supermember counts once) whose water weighs
// 9.81 x 1025.64 x (0.5 + 0.25 x 17.10597) = 4.80338E+04 N.  Only the RESTART 2
// without option CONF and without a deck 13 of its own leaves it behind and warns.
TEST(FloodingEventsDecks, ContinuationThatLeavesTheWaterBehindWarns) {
    const double water = 0.5 + 0.25 * M_PI / 4.0 * 1.1 * 1.1 * 18.0;
    char weight[16];
    std::snprintf(weight, sizeof weight, "%.4E", 9.81 * 1025.64 * water);
    const std::string warning = std::string(" **** WARNING **** THE RESTART FILE'S    2 FLOODED MEMBERS HOLD WATER OF "
                                            "WEIGHT ") + weight + ": THIS RESTART 2 WITHOUT OPTION CONF";
    const std::string second =
        "                   AND WITHOUT A DECK 13 LEAVES IT BEHIND AND GOES ON WITH NO FLOODED MEMBERS. OPTION CONF KEEPS IT";
    std::string dry = launchmodels::floodedTubes("", 5);  // no water: the tube fills from 5 s, the supermember empty
    dry.replace(dry.find("FLOW        0."), 14, "FLOW        5.");
    dry.replace(dry.find("  25. 100."), 10, "   0. 100.");
    std::string unflooded;  // no flooded members
    for (std::istringstream in(launchmodels::floodedTubes("", 5)); !in.eof();) {
        std::string line;
        std::getline(in, line);
        if (!line.empty() && line.rfind("      CTRL", 0) != 0) unflooded += line + "\n";
    }
    struct Case {
        const char* what;
        std::string first;
        bool keepFlooding;
        const char* options;
        bool warns;
    } cases[] = {
        {"without CONF and deck 13", launchmodels::floodedTubes("", 5), false, "", true},
        {"with CONF", launchmodels::floodedTubes("", 5), false, " CONF", false},
        {"with a deck 13 of its own", launchmodels::floodedTubes("", 5), true, "", false},
        {"members without water", dry, false, "", false},
        {"a launch without flooded members", unflooded, false, "", false},
    };
    int withConf = -1, warned = -1;  // the warnings of the continuations with CONF and the one that warns
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deckrun::TempDir dir;
        ASSERT_EQ(run(dir.path(), "first", c.first), 0);
        ASSERT_EQ(run(dir.path(), "second", continuation(c.first, c.keepFlooding, c.options)), 0);
        const fs::path log = dir.path() / "second.LOG";
        EXPECT_TRUE(deckrun::hasLine(log, " *** OSKAVERNIM ENDED - OK ***"));
        EXPECT_EQ(deckrun::hasText(log, "WATER OF WEIGHT"), c.warns);
        if (std::string(c.options) == " CONF") withConf = warnings(log);
        if (!c.warns) continue;
        EXPECT_TRUE(deckrun::hasLine(log, warning)) << warning;
        EXPECT_TRUE(deckrun::followedBy(log, warning, second));
        warned = warnings(log);
    }
    // The warning is counted: one more than the same continuation with CONF.
    EXPECT_GE(withConf, 0);
    EXPECT_EQ(warned, withConf + 1);
}

// One printed instant of a member in the valve history: the time, the mass of
// water, and of the flood valve (0) and the vent valve (1) the rate, status and
// fluid; `figures` is everything but the time and the record number.
struct ValveRow {
    double time = 0.0, mass = 0.0;
    std::array<double, 2> rate{};
    std::array<std::string, 2> status, fluid;
    std::string figures;
    std::string state;  // the figures without the valves' rates and velocities
};

std::vector<ValveRow> valveHistory(const fs::path& log, const std::string& name = "VALV1") {
    const std::vector<std::string> lines = deckrun::readLines(log);
    std::vector<ValveRow> rows;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() < 60 || line.compare(30, name.size(), name) != 0 || line.find('.') > 8) continue;
        std::istringstream full(line), vent(lines[i + 1]);
        ValveRow r;
        std::string record, structure, member, word, percent, distance, pressure, velocity, differential, external;
        full >> r.time >> record >> structure >> member >> word >> percent >> r.mass >> distance >> pressure >>
            r.rate[0] >> velocity >> differential >> external >> r.status[0] >> r.fluid[0];
        vent >> r.rate[1] >> velocity >> differential >> external >> r.status[1] >> r.fluid[1];
        r.figures = line.substr(20) + "|" + lines[i + 1];
        std::string a = line, b = lines[i + 1];
        for (std::string* l : {&a, &b})
            if (l->size() >= 92) l->replace(75, 17, 17, ' ');
        r.state = a.substr(20) + "|" + b;
        rows.push_back(r);
    }
    return rows;
}

// The flooded tubes (VALV1's valves opened at 0.3 s) with valve cards of its own.
std::string valveDeck(int steps, const std::vector<std::string>& cards) {
    std::string deck = launchmodels::floodedTubes("", steps) + valveCard("OPVL", "FLD", "       0.3") +
                       valveCard("OPVL", "VNT", "       0.3");
    for (const std::string& c : cards) deck += c;
    return deck;
}

// VALV1 sinks with its valves open from 0.3 s; the flood valve is closed at 1.96 s
// and opened again at 2.23 s, steps of 0.1 s.  Each card acts at the step that
// starts nearest its time (2.0 and 2.2 s): the print at 1.90 s shows the flood
// valve open and the print at 2.00 s shows it closed, the one at 2.10 s closed and
// the one at 2.20 s open.  Over every step the water changes by the water rates
// its print shows: flood density x 0.1 s x the rates of the valves passing water
// (within the printed digits and the rates' rise through the step).
TEST(FloodingEventsDecks, ValveChangesAtTheStepNearestItsTimeAndPassesItsPrintedRates) {
    deckrun::TempDir dir;
    ASSERT_EQ(run(dir.path(), "job", valveDeck(25, {valveCard("CLVL", "FLD", "      1.96"),
                                                    valveCard("OPVL", "FLD", "      2.23")})),
              0);
    const std::vector<ValveRow> rows = valveHistory(dir.path() / "job.LOG");
    ASSERT_EQ(rows.size(), 25u);
    int watered = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ValveRow& r = rows[i];
        SCOPED_TRACE(r.figures);
        EXPECT_NEAR(r.time, 0.1 * static_cast<double>(i), 1e-9);
        const long step = std::lround(10.0 * r.time);  // the step that starts at r.time
        const bool floodOpen = step >= 3 && (step < 20 || step >= 22);
        EXPECT_EQ(r.status[0] != "CLOSED", floodOpen);
        EXPECT_EQ(r.status[1] != "CLOSED", step >= 3);
        if (!floodOpen) {
            EXPECT_EQ(r.rate[0], 0.0);
        }
        if (i + 1 == rows.size()) break;
        double rate = 0.0;
        for (int v = 0; v < 2; ++v)
            if (r.fluid[v] == "WATER") rate += r.rate[v];
        const double expected = 1025.64 * 0.1 * rate;
        EXPECT_NEAR(rows[i + 1].mass - r.mass, expected, 3.0 + 0.1 * expected);
        if (r.fluid[0] == "WATER") ++watered;
    }
    // The flood valve passes water through most of the steps it is open, the one
    // before its closing among them.
    EXPECT_GE(watered, 12);
    EXPECT_EQ(rows[19].fluid[0], "WATER");
    EXPECT_GT(rows[19].rate[0], 0.2);
}

// The guide's column, dry, its flood valve opened by a card at -5 s, before the
// start at 0 s, its vent at 0.5 s; ten steps.  The card is warned and kept, as its
// warning says, and the cards, in order, are not refused for it.  The flood valve
// is open from the first step and the sea 29 m down, well above the member's gas
// at one atmosphere, comes in through it there: the member floods from the first
// step, and every print is that of the same card at 0 s, the start.
TEST(FloodingEventsDecks, AValveCardBeforeTheStartActsAtTheStart) {
    auto deck = [](const std::string& time) {
        return "JOB DEZEVE METRIC               8.1\n"
               "TITLE THE COLUMN FROM DRY, ITS FLOOD VALVE OPENED BEFORE THE START\n"
               "OPTIONS NODL END\n" +
               launchmodels::columnModel() +
               "      TIME      10.0       0.0    0.1000    0.0000\n"
               "      PREV    1\n"
               "      CTRL VTUB    1    1    2    0    0    3   0. 100.   11   12   13   14BASE\n"
               "      CTRL OPVL FLD BASE      " + time + "\n"
               "      CTRL OPVL VNT BASE            0.50\n";
    };
    deckrun::TempDir dir;
    ASSERT_EQ(run(dir.path(), "before", deck("     -5.00")), 0);
    ASSERT_EQ(run(dir.path(), "start", deck("      0.00")), 0);
    const fs::path log = dir.path() / "before.LOG";
    EXPECT_TRUE(deckrun::hasLine(log, " **** WARNING **** TIME ON OPVL/CLVL CARD NUMBER   1 IS BEFORE START OF "
                                      "SIMULATION TIME. VALVE OPEN AT START OF SIMULATION"));
    EXPECT_FALSE(deckrun::hasText(log, "CHRONOLOGICAL ORDER"));
    EXPECT_TRUE(deckrun::hasLine(log, " *** OSKAVERNIM ENDED - OK ***"));
    EXPECT_EQ(warnings(log), 1);
    const std::vector<ValveRow> rows = valveHistory(log, "BASE"), atStart = valveHistory(dir.path() / "start.LOG", "BASE");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].status[0], "OPEN");
    EXPECT_EQ(rows[0].fluid[0], "WATER");
    EXPECT_GT(rows[0].rate[0], 0.0);
    EXPECT_GT(rows[1].mass, rows[0].mass);
    ASSERT_EQ(atStart.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].figures, atStart[i].figures) << i;
}

// The guide's column afloat on its point mass, without its pump, its vent 1.0 m
// wide: the compartment (half full) takes the sea in through its flood valve 29 m
// down and passes its gas out through the vent, whose pipe ends on deck, each step
// reaching the balance of the two flows within the step.  Its valves open at 0.3 s,
// the vent shut 0.5-0.7 s.
std::string column(int steps) {
    char time[64];
    std::snprintf(time, sizeof time, "      TIME%9d.        0.       0.1        0.\n", steps);
    return "JOB DEZEVE METRIC               8.1\n"
           "TITLE A COLUMN AFLOAT\n"
           "OPTIONS NODL END\n" +
           launchmodels::columnModel("1.0000") + std::string(time) +
           "      CTRL VTUB    1    1    2    0    0    3  50. 100.   11   12   13   14BASE\n"
           "      CTRL OPVL FLD BASE            0.3\n"
           "      CTRL OPVL VNT BASE            0.3\n"
           "      CTRL CLVL VNT BASE            0.5\n"
           "      CTRL OPVL VNT BASE            0.7\n";
}

// A launch, then a continuation with CONF and LDOP, whose clock starts at 0 and
// whose last step, evaluated for the loads, is not integrated (the next run takes
// it again), then one with CONF: every print of the chain, on the first run's
// clock, is the print of the run at one go; so also with a plain continuation in
// place of the LDOP one.  The flooded tubes run 1.0 s, the flood valve closed
// 0.5-0.7 s and the vent closed at 0.97 s, which the first run keeps but does not
// reach (its last step starts at 0.9 s): no event the first run reached is taken
// again on the new clock, the one it did not reach acts where it would have, and
// the control-flooded tube (filling at 1 m3/s from 0 s) goes on filling.  The
// step the LDOP continuation does not integrate prints the valves' flows of its
// start (the third run prints that step's applied flows).  The
// column runs 3.0 s: the LDOP continuation's file holds its flooding as it stood
// at the start of the step it did not integrate, though the step's evaluation had
// already brought the compartment to its balance for the step.
TEST(FloodingEventsDecks, ChainOfContinuationsEndsAsTheRunAtOneGo) {
    const std::vector<std::string> cards = {valveCard("CLVL", "FLD", "       0.5"),
                                            valveCard("OPVL", "FLD", "       0.7"),
                                            valveCard("CLVL", "VNT", "      0.97")};
    struct Case {
        const char* name;  // the member
        std::string (*deck)(int steps, const std::vector<std::string>& cards);
        int first, second, third;  // steps
        int shut;                  // the valve shut at 0.5 s: 0 the flood valve, 1 the vent
    } cases[] = {
        {"VALV1", [](int steps, const std::vector<std::string>& c) { return valveDeck(steps, c); }, 10, 10, 10, 0},
        {"BASE", [](int steps, const std::vector<std::string>&) { return column(steps); }, 30, 20, 10, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int all = k.first + k.second + k.third;
        deckrun::TempDir whole;
        ASSERT_EQ(run(whole.path(), "whole", k.deck(all, cards)), 0);
        std::map<long, ValveRow> atOneGo;  // by the time in hundredths of a second
        for (const ValveRow& r : valveHistory(whole.path() / "whole.LOG", k.name))
            atOneGo[std::lround(100.0 * r.time)] = r;
        ASSERT_EQ(atOneGo.size(), static_cast<std::size_t>(all));
        EXPECT_EQ(atOneGo[50].status[static_cast<std::size_t>(k.shut)], "CLOSED");
        EXPECT_NE(atOneGo[70].status[0], "CLOSED");
        const double end = 0.1 * k.first;  // the first run's end on its clock
        for (const char* options : {" CONF LDOP", " CONF"}) {
            SCOPED_TRACE(options);
            const bool ldop = std::string(options) == " CONF LDOP";
            deckrun::TempDir dir;
            const std::string first = k.deck(k.first, cards);
            ASSERT_EQ(run(dir.path(), "first", first), 0);
            ASSERT_EQ(run(dir.path(), "second", continuation(first, false, options, k.second)), 0);
            ASSERT_EQ(run(dir.path(), "third", continuation(first, false, " CONF", k.third)), 0);
            // The continuations' clock on the first run's, and their first prints.
            const double clock = ldop ? end : 0.0;
            const double second = ldop ? 0.0 : end;
            const double third = ldop ? 0.1 * (k.second - 1) : end + 0.1 * k.second;
            const struct {
                const char* log;
                double firstPrint;
                double clock;
                int rows;
            } parts[] = {{"first.LOG", 0.0, 0.0, k.first},
                         {"second.LOG", second, clock, k.second},
                         {"third.LOG", third, clock, k.third}};
            for (const auto& p : parts) {
                const std::vector<ValveRow> rows = valveHistory(dir.path() / p.log, k.name);
                ASSERT_EQ(rows.size(), static_cast<std::size_t>(p.rows)) << p.log;
                EXPECT_NEAR(rows.front().time, p.firstPrint, 1e-9) << p.log;
                for (const ValveRow& r : rows) {
                    const long t = std::lround(100.0 * (r.time + p.clock));
                    ASSERT_EQ(atOneGo.count(t), 1u) << p.log << " at " << r.time;
                    // The step the LDOP continuation evaluates for the loads applies
                    // no flows: it prints those of its start, the state as the run
                    // at one go.
                    const bool integrated = !(ldop && &r == &rows.back() && std::string(p.log) == "second.LOG");
                    if (integrated) EXPECT_EQ(r.figures, atOneGo[t].figures) << p.log << " at " << r.time;
                    else EXPECT_EQ(r.state, atOneGo[t].state) << p.log << " at " << r.time;
                }
            }
        }
    }
}


// The guide's column afloat, its compartment half full and its valves shut, in a
// regular wave of 8 s and 1.5 m whose WDEF card gives the phase `phase` (F10.4):
// `steps` steps of 0.1 s, printed every 5.  With `options` a RESTART 2 that takes
// the model, and with CONF the flooding, from the file.
std::string columnInAWave(int steps, const std::string& phase, const std::string& options = "") {
    char time[64];
    std::snprintf(time, sizeof time, "      TIME%9d.        0.       0.1        0.\n", steps);
    const bool restart = !options.empty();
    std::string deck = "JOB DEZEVE METRIC               8.1\n"
                       "TITLE A COLUMN AFLOAT IN A WAVE\n"
                       "OPTIONS NODL" + options + " END\n" +
                       (restart ? std::string("RESTART  2\n") : launchmodels::columnModel()) + time + "      PREV    5\n";
    if (!restart) deck += "      CTRL VTUB    1    1    2    0    0    3  50. 100.   11   12   13   14BASE\n";
    return deck + "      WDEF              8.0000    1.5000" + phase + "    0.0000\n";
}

// The column's printed position (surge, sway, heave, roll, pitch, yaw of its centre
// of gravity) by the time of the print, in tenths of a second of the run's clock.
std::map<long, std::vector<double>> positions(const fs::path& log) {
    const std::string label = "POSITION    -COG";
    std::map<long, std::vector<double>> at;
    for (const std::string& line : deckrun::readLines(log)) {
        const std::size_t from = line.find(label);
        if (from == std::string::npos) continue;
        const std::vector<double> head = deckrun::numbers(line.substr(0, from));  // time, record, structure
        if (head.size() == 3) at[std::lround(10.0 * head[0])] = deckrun::numbers(line.substr(from + label.size()));
    }
    return at;
}

// A chain through an LDOP continuation in a wave.  The wave runs on each run's clock,
// and an LDOP continuation starts its clock again at 0 s, so its sea starts again at
// the phase its WDEF card gives, and every run after it keeps that clock.  The guide's
// rule: give the LDOP continuation and the runs after it the phase
// p - 360 x t0 / T degrees, p the first run's phase, T the period and t0 the time of
// the run at one go at which the continuation's clock reads 0.  The column in a wave
// of 8 s: a first run of 3.0 s, an LDOP continuation of 21 steps (its file ends at
// the start of its last step, 2.0 s on its clock: 5.0 s at one go), then a plain one
// of 20 steps.  With 0 - 360 x 3.0 / 8 = -135 degrees, or 225, every print of the two
// continuations is the print of the run at one go 3.0 s later on its clock; with the
// first run's phase again, or with +135 (the other sign), the column meets another
// sea and pitches more than half a degree off at the last print (6.5 s at one go).
TEST(FloodingEventsDecks, ChainThroughAnLdopContinuationInAWaveKeepsTheSeaWithItsPhaseShifted) {
    deckrun::TempDir whole;
    ASSERT_EQ(run(whole.path(), "whole", columnInAWave(80, "    0.0000")), 0);
    const std::map<long, std::vector<double>> atOneGo = positions(whole.path() / "whole.LOG");
    ASSERT_EQ(atOneGo.size(), 16u);  // 0.0 to 7.5 s
    const struct {
        const char* phase;
        bool kept;  // the sea of the run at one go
    } cases[] = {{"  225.0000", true}, {" -135.0000", true}, {"    0.0000", false}, {"  135.0000", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        deckrun::TempDir dir;
        ASSERT_EQ(run(dir.path(), "first", columnInAWave(30, "    0.0000")), 0);
        ASSERT_EQ(run(dir.path(), "second", columnInAWave(21, c.phase, " CONF LDOP")), 0);
        ASSERT_EQ(run(dir.path(), "third", columnInAWave(20, c.phase, " CONF")), 0);
        const std::map<long, std::vector<double>> second = positions(dir.path() / "second.LOG");
        const std::map<long, std::vector<double>> third = positions(dir.path() / "third.LOG");
        ASSERT_EQ(second.size(), 5u);  // 0.0 to 2.0 s on its clock
        ASSERT_EQ(third.size(), 4u);   // 2.0 to 3.5 s
        double pitchOff = 0.0;         // at the last print
        for (const auto* part : {&second, &third}) {
            for (const auto& [t, p] : *part) {
                SCOPED_TRACE(0.1 * static_cast<double>(t));
                ASSERT_EQ(atOneGo.count(t + 30), 1u);
                const std::vector<double>& one = atOneGo.at(t + 30);
                ASSERT_EQ(p.size(), 6u);
                ASSERT_EQ(one.size(), 6u);
                if (c.kept) {
                    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(p[i], one[i], 2e-4) << i;
                }
                pitchOff = std::fabs(p[4] - one[4]);
            }
        }
        if (!c.kept) {
            EXPECT_GT(pitchOff, 0.5);
        }
    }
}

}  // namespace
