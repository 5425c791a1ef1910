// What the user's guide says of valve-flooded members, entrapped gas in a flotation,
// the wave's inertia coefficient and the pictures of a flotation's stages, run from
// the decks the guide prints: the column emptied by a gas pump (its valves on the
// run's clock, the check of its valve positions), the upending example's last stage
// with more than 100 per cent of air, and the picture of its fifth stage.  The oracles
// are hydrostatics, Boyle's law and the ratio of the wave's inertia to the Froude-
// Krylov force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "deckrun.h"
#include "listing_figures.h"

namespace {

namespace fs = std::filesystem;
using figures::rows;

// The indented deck of the guide whose title line is `title`: the line before it
// and the indented lines after it, as a user copies them.
std::string guideDeck(const std::string& title) {
    const std::vector<std::string> lines = deckrun::readLines(fs::path(OSK_SOURCE_DIR) / "README.md");
    const auto at = std::find(lines.begin(), lines.end(), "    " + title);
    if (at == lines.begin() || at == lines.end()) return "";
    std::string deck;
    for (auto l = at - 1; l != lines.end() && l->rfind("    ", 0) == 0; ++l) deck += l->substr(4) + "\n";
    return deck;
}

// The deck with `from` replaced by `to` (an empty string when `from` is missing, so
// that the run fails loudly).
std::string edited(const std::string& deck, const std::string& from, const std::string& to) {
    const std::size_t at = deck.find(from);
    if (at == std::string::npos) return "";
    std::string out = deck;
    out.replace(at, from.size(), to);
    return out;
}

std::string editedAll(std::string deck, const std::string& from, const std::string& to) {
    for (std::size_t at = deck.find(from); at != std::string::npos; at = deck.find(from, at + to.size()))
        deck.replace(at, from.size(), to);
    return deck;
}

struct DeckRun {
    deckrun::TempDir dir;
    int exitCode = -1;
    DeckRun() = default;
    DeckRun(const std::string& name, const std::string& deck) { exitCode = again(name, deck); }
    int again(const std::string& name, const std::string& deck) {
        deckrun::writeFile(dir.path() / (name + ".inp"), deck);
        return deckrun::run(dir.path(), {"/INPUT=" + name, "/RUN-MODE=BATCH"}).exitCode;
    }
    std::vector<std::string> lines(const std::string& file) const { return deckrun::readLines(dir.path() / file); }
};

// One printed instant of the valve history of the member named BASE: its time, its
// figures, and the status words of its two valves.
struct ValveRow {
    double time = 0.0;
    std::vector<double> flood;  // per cent, mass, depth, pressure, rate, velocity, differential, external
    bool floodOpen = false, ventOpen = false;
};

std::vector<ValveRow> valveHistory(const std::vector<std::string>& lines) {
    std::vector<ValveRow> history;
    bool inReport = false;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].find("T I M E   H I S T O R Y   O F   V A L V E") != std::string::npos) inReport = true;
        if (lines[i].find("T I M E   H I S T O R Y   O F   S P E C I F I E D") != std::string::npos) break;
        const std::size_t name = lines[i].find("  BASE ");
        if (!inReport || name == std::string::npos) continue;
        ValveRow r;
        r.time = deckrun::numbers(lines[i]).at(0);
        r.flood = deckrun::numbers(lines[i].substr(name + 7));
        r.floodOpen = lines[i].find(" OPEN ") != std::string::npos;
        r.ventOpen = lines[i + 1].find(" OPEN ") != std::string::npos;
        history.push_back(r);
    }
    return history;
}

const ValveRow* at(const std::vector<ValveRow>& history, double time) {
    for (const ValveRow& r : history)
        if (std::fabs(r.time - time) < 1e-6) return &r;
    return nullptr;
}

const std::string kColumnTitle = "TITLE A COLUMN AFLOAT, ITS BASE COMPARTMENT EMPTIED BY A GAS PUMP";
const std::string kTime = "      TIME    3000.0       0.0    0.1000    0.0000\n";
const std::string kFloodEvent = "      CTRL OPVL FLD BASE          10.00\n";
const std::string kVentEvent = "      CTRL OPVL VNT BASE          10.00\n";

// The guide's column: the sea pressure at its flood valve is that of 29 m of sea
// water, and every valve stays closed until the time of its OPVL card on the run's
// clock, which starts at the TIME card's start time.  A time before the start opens
// the valve at the start, with the warning.
TEST(GuideValveFlooding, TheColumnsValvesOpenOnTheRunsClock) {
    const std::string deck = guideDeck(kColumnTitle);
    ASSERT_NE(deck.find(kTime), std::string::npos) << deck;
    const std::string shortRun = edited(editedAll(deck, "      PREV  100\n", "      PREV   50\n"), kTime,
                                        "      TIME     150.0       0.0    0.1000    0.0000\n");
    const std::string late = edited(shortRun, "       0.0    0.1000    0.0000\n", "       0.0    0.1000  100.0000\n");
    struct Case {
        const char* what;
        std::string deck;
        double closedAt, openAt;  // both valves closed at the first time, open at the second
        bool floodOpenFirst;      // the flood valve open already at the first time
        bool warned;
    };
    const std::vector<Case> cases = {
        {"as the guide gives it", shortRun, 5.0, 10.0, false, false},
        {"a clock from 100 s", edited(edited(late, kFloodEvent, "      CTRL OPVL FLD BASE         110.00\n"), kVentEvent,
                                      "      CTRL OPVL VNT BASE         110.00\n"),
         105.0, 110.0, false, false},
        {"a flood valve opened before the start", edited(edited(late, kFloodEvent, "      CTRL OPVL FLD BASE           5.00\n"),
                                                         kVentEvent, "      CTRL OPVL VNT BASE         110.00\n"),
         105.0, 110.0, true, true},
    };
    const double g = 9.81, rho = 1025.64, atmosphere = 101325.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeckRun run("column", c.deck);
        ASSERT_EQ(run.exitCode, 0);
        const std::vector<std::string> listing = run.lines("column.LOG");
        const std::vector<ValveRow> history = valveHistory(listing);
        ASSERT_GE(history.size(), 3u);
        // The start: half full, the gas at one atmosphere, the flood valve's outside
        // pressure that of its pipe end 29 m down (the guide's 3.93E5 Pa).
        EXPECT_NEAR(history.front().flood.at(0), 50.0, 1e-9);
        EXPECT_NEAR(history.front().flood.at(3), atmosphere, 5.0);
        EXPECT_NEAR(history.front().flood.at(7), atmosphere + rho * g * 29.0, 0.002 * rho * g * 29.0);
        const ValveRow* before = at(history, c.closedAt);
        const ValveRow* after = at(history, c.openAt);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(before->floodOpen, c.floodOpenFirst);
        EXPECT_FALSE(before->ventOpen);
        EXPECT_TRUE(after->floodOpen);
        EXPECT_TRUE(after->ventOpen);
        EXPECT_EQ(figures::after(listing, "TIME ON OPVL/CLVL CARD NUMBER").size() == 1, c.warned);
    }
}

// The guide's column with its vent's wall node 3.0 m from the axis, inside the bore
// of 3.96 m radius: CTRL VTOL checks it against the inner radius (|3.0 / 3.96 - 1| =
// 0.242), naming the element the member becomes after the model's three; without the
// card, or with a fraction below 0.01, nothing is checked.
TEST(GuideValveFlooding, ValvePositionsAreCheckedOnlyWithVtol) {
    std::string deck = edited(guideDeck(kColumnTitle), kTime, "      TIME      10.0       0.0    0.1000    0.0000\n");
    deck = edited(deck, "      NODE        13    0.0000   -4.0000  -21.0000\n",
                  "      NODE        13    0.0000   -3.0000  -21.0000\n");
    ASSERT_FALSE(deck.empty());
    const std::string warning = "VALVE POSITION ON ELEMENT NUMBER    4 IS OUT OF TOLERANCE";
    struct Case {
        const char* vtol;  // the card's field, "" for no card
        bool warned;
    };
    for (const Case& c : {Case{"", false}, Case{"0.05", true}, Case{"0.30", false}, Case{"0.005", false}}) {
        SCOPED_TRACE(c.vtol);
        const std::string card = *c.vtol ? deckrun::card({{7, "CTRL"}, {12, "VTOL"}, {16, c.vtol}}) : "";
        DeckRun run("column", edited(deck, kFloodEvent, card + kFloodEvent));
        ASSERT_EQ(run.exitCode, 0);
        const std::vector<double> drn =
            figures::after(run.lines("column.LOG"), warning + ".ERROR IN TERMS OF A FRACTION OF THE RADIUS=");
        EXPECT_EQ(!drn.empty(), c.warned);
        if (c.warned) {
            EXPECT_NEAR(drn.at(0), 1.0 - 3.0 / 3.96, 5e-4);
        }
    }
}

// The upending example's last stage with its four entrapped-gas compartments at more
// than 100 per cent: the gas that fills the given per cent at one atmosphere holds
// (100 - per cent of water) at the printed pressure (Boyle).  A VTUB card in that
// stage is no card of a flotation: listed as unrelated, its compartment dry.  Then
// the guide's picture of stage 5, a RESTART 3 beside the flotation's file: the flood
// sequence and the position typed on its PCG1 card, the restart file left as it was.
TEST(GuideValveFlooding, EntrappedGasAboveOneAtmosphereAndThePictureOfAStage) {
    const std::string upend = deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "upend.inp");
    const std::string etub = "      CTRL ETUB    1  109  108    0    0    1  100.\n";
    ASSERT_NE(upend.find(etub), std::string::npos);
    struct Case {
        const char* percent;
        double water, pressure;  // the guide's figures
    };
    for (const Case& c : {Case{"100.", 76.9, 4.332}, Case{"150.", 65.8, 4.386}}) {
        SCOPED_TRACE(c.percent);
        const std::string deck = editedAll(upend, "    0    0    1  100.\n      CTRL ETUB",
                                           std::string("    0    0    1  ") + c.percent + "\n      CTRL ETUB");
        const std::string last = "      CTRL ETUB    1  409  408    0    0    1  100.\n";
        DeckRun run("upend", edited(deck, last, std::string("      CTRL ETUB    1  409  408    0    0    1  ") + c.percent + "\n"));
        ASSERT_EQ(run.exitCode, 0);
        const std::vector<std::vector<double>> members = rows(run.lines("upend.LOG"), "       ETUB   ");
        ASSERT_EQ(members.size(), 4u);
        const std::vector<double>& member = members.back();
        ASSERT_EQ(member.size(), 2u);
        EXPECT_NEAR(member[0], c.water, 1e-9);
        EXPECT_NEAR(member[1], c.pressure, 1e-9);
        EXPECT_NEAR((100.0 - member[0]) * member[1], std::stod(c.percent), 0.25);
    }

    DeckRun valve("upend", edited(upend, etub, "      CTRL VTUB    1  109  108    0    0    1  50. 100.  109  109  108  108LEG1\n"));
    ASSERT_EQ(valve.exitCode, 0);
    const std::vector<std::string> listing = valve.lines("upend.LOG");
    const auto unrelated = std::find_if(listing.begin(), listing.end(), [](const std::string& l) {
        return l.find("THE CARDS BELOW ARE UNRELATED TO THE CURRENT ANALYSIS") != std::string::npos;
    });
    ASSERT_NE(unrelated, listing.end());
    EXPECT_NE(std::find_if(unrelated, listing.end(),
                           [](const std::string& l) { return l.find(") CTRL VTUB    1  109  108") != std::string::npos; }),
              listing.end());
    EXPECT_EQ(rows(listing, "       ETUB   ").size(), 3u);  // the example's stage has four

    // The picture of stage 5 beside the original example's file.
    DeckRun pictures("upend", upend);
    ASSERT_EQ(pictures.exitCode, 0);
    const std::vector<std::string> flotation = pictures.lines("upend.LOG");
    const std::vector<std::vector<double>> translation = rows(flotation, "TRANSLATION =");
    const std::vector<std::vector<double>> rotation = rows(flotation, "ROTATION =");
    ASSERT_GE(translation.size(), 5u);
    ASSERT_GE(rotation.size(), 5u);
    EXPECT_EQ(translation[4], (std::vector<double>{30.000, 0.000, -26.632}));
    EXPECT_EQ(rotation[4], (std::vector<double>{-0.317, 90.000, -0.094}));
    const std::string stage = guideDeck("TITLE THE UPENDING, STAGE 5");
    ASSERT_NE(stage.find("PCG1    30.000     0.000   -26.632    -0.317    90.000    -0.094"), std::string::npos) << stage;
    const std::string stored = deckrun::readBytes(pictures.dir.path() / "oskavernim.res");
    ASSERT_FALSE(stored.empty());
    ASSERT_EQ(pictures.again("stage5", stage), 0);
    EXPECT_EQ(deckrun::readBytes(pictures.dir.path() / "oskavernim.res"), stored);
    const fs::path trace = pictures.dir.path() / "oskavernim.dbg";
    EXPECT_TRUE(deckrun::hasText(trace, " IFLSEQ     5"));
    const std::vector<double> position = figures::after(trace, " POSN ");
    ASSERT_EQ(position.size(), 6u);
    EXPECT_NEAR(position[2], -26.632, 1e-9);
    EXPECT_NEAR(position[4], 90.0 * M_PI / 180.0, 5e-5);
}

// The guide's column in a wave of 2 m and 8 s, without its compartment: across the
// upright column the wave inertia is C_M times the Froude-Krylov force; a PBOY of
// 100 t at its base adds a Froude-Krylov force and a wave inertia of half of it.
TEST(GuideValveFlooding, WaveInertiaIsCmTimesTheFroudeKrylovForce) {
    std::string deck = guideDeck(kColumnTitle);
    for (const std::string& line : {std::string("      CTRL VTUB    1    1    2    0    0    3  50. 100.   11   12   13   14BASE\n"),
                                    kFloodEvent, kVentEvent})
        deck = edited(deck, line, "");
    deck = edited(deck, kTime, "      TIME      20.0       0.0    0.1000    0.0000\n");
    deck = edited(deck, "      PREV  100\n", "      PREV    5\n      WDEF    1          8.0000    2.0000    0.0000    0.0000\n");
    ASSERT_FALSE(deck.empty());
    const std::string tube = "      GEOM TUBE    1    8.0000    0.0400    0.0000\n";
    for (double cm : {1.0, 0.5, 2.0}) {
        SCOPED_TRACE(cm);
        char second[64];
        std::snprintf(second, sizeof second, "      GEOM         1%10.4f    0.0000\n", cm);
        DeckRun run("wave", cm == 1.0 ? deck : edited(deck, tube, tube + second));
        ASSERT_EQ(run.exitCode, 0);
        const std::vector<std::string> listing = run.lines("wave.LOG");
        const std::vector<std::vector<double>> fk = rows(listing, "FROUDE KRYLOV");
        const std::vector<std::vector<double>> wi = rows(listing, "WAVE INERTIA");
        ASSERT_GE(fk.size(), 3u);
        ASSERT_EQ(fk.size(), wi.size());
        for (std::size_t k = 1; k < fk.size(); ++k) {
            ASSERT_GE(fk[k].size(), 1u);
            EXPECT_GT(std::fabs(fk[k][0]), 1.0e4) << k;
            EXPECT_NEAR(wi[k][0], cm * fk[k][0], 0.005 * std::fabs(cm * fk[k][0])) << k;
        }
    }
    // At 0.00 s both decks stand where POS1 puts them: the PBOY's Froude-Krylov force
    // is the difference of the two, and the upright column has no vertical wave inertia.
    DeckRun without("wave", deck);
    DeckRun with("wave", edited(deck, "      NSE1 PMAS   10    1              5    9\n",
                            "      NSE1 PMAS   10    1              5    9\n      NSE1 PBOY   11    1              6\n"
                            "      MATE         6  100000.0\n"));
    ASSERT_EQ(without.exitCode, 0);
    ASSERT_EQ(with.exitCode, 0);
    const double fk0 = figures::after(without.lines("wave.LOG"), "FROUDE KRYLOV").at(2);
    const double fk1 = figures::after(with.lines("wave.LOG"), "FROUDE KRYLOV").at(2);
    const double wi1 = figures::after(with.lines("wave.LOG"), "WAVE INERTIA").at(2);
    EXPECT_GT(std::fabs(fk1 - fk0), 1.0e3);
    EXPECT_NEAR(wi1, 0.5 * (fk1 - fk0), 0.002 * std::fabs(fk1 - fk0));
}


// The flood valve's gas-velocity warning is drawn for gas passing it either way: a
// dry compartment above the sea (the top 8 m of a column afloat), its gas at half an
// atmosphere, whose flood valve opens to the air at 1 s.  The air comes in faster
// than 167.6 m/s, at the orifice law's velocity at the printed pressures.
TEST(GuideValveFlooding, TheFloodValvesGasVelocityWarningForAirComingIn) {
    const std::string deck = "JOB DEZEVE METRIC               8.1\n"
                             "TITLE A COLUMN AFLOAT, ITS DRY TOP COMPARTMENT AT HALF AN ATMOSPHERE\n"
                             "OPTIONS NODL END\n"
                             "      NODE         1    0.0000    0.0000  -30.0000\n"
                             "      NODE         2    0.0000    0.0000  -20.0000\n"
                             "      NODE         5    0.0000    0.0000    2.0000\n"
                             "      NODE         3    0.0000    0.0000   10.0000\n"
                             "      NODE        11    0.0000   -4.0000    3.0000\n"
                             "      NODE        12    0.0000   -5.0000    3.0000\n"
                             "      STRE TUBE    1    1    2    0    1    1\n"
                             "      STRE TUBE    2    2    5    0    1    1\n"
                             "      STRE TUBE    3    5    3    0    1    1\n"
                             "      MATE         1    7850.0\n"
                             "      MATE         5  978000.0\n"
                             "      GEOM TUBE    1    8.0000    0.0400    0.0000\n"
                             "      GEOM PMAS    9 1.000E+07       0.0       0.0 1.000E+07       0.0 1.000E+07\n"
                             "      GEOM VTUB    3    8.0000    0.0400    0.4000    3.0000    0.0000    2.5000\n"
                             "      NSE1 PMAS   10    1              5    9\n"
                             "      FLPR     200.0   1025.64\n"
                             "      POS1    0.0000    0.0000  -25.1200    0.0000    0.0000    0.0000\n"
                             "      TIME      20.0       0.0    0.1000    0.0000\n"
                             "      PREV    1\n"
                             "      CTRL VTUB    1    5    3    0    0    3   0.  50.   11   12          BASE\n"
                             "      CTRL OPVL FLD BASE           1.00\n";
    DeckRun run("top", deck);
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> listing = run.lines("top.LOG");
    EXPECT_TRUE(deckrun::hasLine(run.dir.path() / "top.LOG",
                                 " **** ANALYSIS WARNING **** FLOOD VALVE GAS VELOCITY ON MEMBER BASE  EXCEEDS MACH .5 WHEN LOSS "
                                 "COEFFICIENTS ARE NOT CONSTANT"));
    EXPECT_FALSE(deckrun::hasText(run.dir.path() / "top.LOG", "VENT VALVE GAS VELOCITY"));
    const auto history = valveHistory(listing);
    const ValveRow* open = at(history, 1.0);
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->flood.size(), 8u);
    EXPECT_TRUE(open->floodOpen);
    const double inside = open->flood[3], outside = open->flood[7], atmosphere = 101325.0;
    EXPECT_NEAR(outside, atmosphere, 5.0);  // the pipe's end in the air
    EXPECT_GT(open->flood[4], 0.0);         // into the member
    const double density = 1.22245 * (inside + outside) / 2.0 / atmosphere;
    const double law = std::sqrt(2.0 * (outside - inside) / (3.0 * density));
    EXPECT_NEAR(open->flood[5], law, 0.01 * law);
    EXPECT_GT(open->flood[5], 0.5 * 1100.0 * 9.81 / 32.2);
    EXPECT_NEAR(open->flood[5], 192.0, 0.5);  // as the guide quotes it
}

}  // namespace
