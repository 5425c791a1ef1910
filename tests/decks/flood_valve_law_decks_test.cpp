// The flood valve's law over a table of pumped columns.  The guide's column
// afloat on its point mass (its lower 10 m a valve-flooded compartment of bore
// 7.92 m; the flood valve, loss 3.0, with its wall node 1 m above the base and its
// pipe node level with it 1 m beside it, 29 m down, so that the water in its pipe
// adds nothing to the drive; the vent, 0.3 m, loss 2.5, led up to the deck) is pumped by rate pumps from 1E-6 to 50 m3/s and by pressure pumps from
// just above the sea at the flood valve (3.93E5 Pa) to 1.0E7 Pa, from dry and from
// half full, through flood valves of 0.4 m, 2.0 m, 4.0 m and the bore; the valves
// open at 1 s and every step is printed.  Each run is judged from its valve
// history alone, against the orifice law at the printed pressures:
// - over every step the flood valve passes no more than its law gives at the
//   pressures of the step's two ends, never against them, and from the print
//   that first shows it open no less where its drop keeps one direction over
//   that step;
// - the water changes by what the printed water rates pass;
// - the water stays between empty and full;
// - a rate pump's vent shows the pump's rate at every print;
// - every figure of the history reads as a number.
// A second table takes the column's vent and flood valve each from tiny to the
// bore, with and without pumps, from dry to 99 per cent full, judged besides by
// the gas's bounds, the pump's vent, both valves' laws and the water's floor.
// Beside the tables, judged alike: the column with its flood pipe led above the
// water, the column blowing its gas out through a wide flood valve and a wide
// vent, and a jacket afloat whose leg opens its valves without a pump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "deckrun.h"
#include "gas_pump_decks.h"

namespace {

using gaspump::failuresSoFar;
using gaspump::kG;
using gaspump::kGas;
using gaspump::kPatm;
using gaspump::kRho;
using gaspump::replaced;
using gaspump::ValvePrint;

constexpr double kStep = 0.1;
// Half a unit of the last digit of a printed rate (F8.2).
constexpr double kRateDigit = 0.005;
// The part of the law's figure that a step may pass beyond the law at its two
// ends: a drop that turns within the step, the printed pressures' last digits.
constexpr double kLawSlack = 0.02;

// A run and the member it judges: the member's name, volume (the column's 10 m of
// bore; 0 where the fill's change is not judged) and number of prints; its flood valve's diameter and
// loss coefficient, and the lowest and highest its pipe end stands above its wall
// node; a rate pump's rate (0 for none or a pressure pump).
struct Member {
    std::string row, deck, name = "BASE";
    double volume = M_PI / 4.0 * 7.92 * 7.92 * 10.0;
    std::size_t steps = 0;
    double diameter = 0.4, loss = 3.0, riseLow = 0.0, riseHigh = 0.0;
    double pumpRate = 0.0;
};

// The flood valve's law for the fluid `fluid` between the pressure outside its
// pipe's end and the one inside at its wall, signed into the member (m3/s; gas at
// one atmosphere): water at the sea's density, driven by the difference and the
// water in the pipe, its end `rise` above the wall; gas with its density taken at
// the mean of the two pressures.  Nothing passes where no fluid does.
double law(const std::string& fluid, double outside, double inside, const Member& m, double rise) {
    if (fluid == "WATER") {
        const double area = M_PI / 4.0 * m.diameter * m.diameter, drive = outside - inside + kRho * kG * rise;
        return std::copysign(area * std::sqrt(2.0 * std::fabs(drive) / (m.loss * kRho)), drive);
    }
    if (fluid == "GAS") {
        const double squares = (outside - inside) * (outside + inside);
        return std::copysign(std::sqrt(gaspump::areaOverLoss(m.diameter, m.loss) * std::fabs(squares) / (kGas * kPatm)),
                             squares);
    }
    return 0.0;
}

// Where the history prints a valve's figures, on the member's line and the
// vent's: the rate, the differential and the external pressure; and the gas.
constexpr std::size_t kRateAt = 75, kDropAt = 92, kOutsideAt = 104, kGasAt = 62;
double rateDigit(const std::string& line) { return gaspump::halfDigit(line, kRateAt, 8); }
double pressureDigit(const std::string& line, std::size_t at) { return gaspump::halfDigit(line, at, at == kGasAt ? 13 : 12); }

// What the law passes over the step from print p to print q at the most, in
// (into the member) and out: the outside's higher print against the inside's
// lower one, and the other way round.  The outside is the printed external
// pressure, the inside the external less the printed differential, each
// differential taken within its printed digits (a valve at its balance prints a
// drop of 0.0000E+00, which its law may drive within).  (A heaving body's sea
// pressure moves by up to 4E3 Pa in a step, and the step may pass its water at
// one end's sea against the other end's gas.)
std::pair<double, double> lawOverStep(const ValvePrint& p, const ValvePrint& q, const Member& m) {
    const std::pair<double, double> outside = std::minmax(p.member[7], q.member[7]);
    const double pd = pressureDigit(p.memberLine, kDropAt), qd = pressureDigit(q.memberLine, kDropAt);
    const double inLow = std::min(p.member[7] - p.member[6] - pd, q.member[7] - q.member[6] - qd);
    const double inHigh = std::max(p.member[7] - p.member[6] + pd, q.member[7] - q.member[6] + qd);
    const auto [outLow, outHigh] = outside;
    return {law(p.floodFluid, outHigh, inLow, m, m.riseHigh), law(p.floodFluid, outLow, inHigh, m, m.riseLow)};
}

std::string at(const ValvePrint& p) { return "at " + std::to_string(p.time) + " s"; }

// A card's field without its leading blanks, to name a row.
std::string figure(const std::string& field) { return field.substr(std::min(field.size(), field.find_first_not_of(' '))); }

// The five judgements of the file's head on one run; its prints.
std::vector<ValvePrint> judged(const Member& m) {
    SCOPED_TRACE(m.row);
    const std::vector<std::string> lines = gaspump::runsOk(m.deck);

    // Every line of the member's history reads figure by figure, one print a step.
    std::size_t printed = 0;
    int failures = failuresSoFar();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].size() < 116 || lines[i].compare(30, m.name.size(), m.name) != 0) continue;
        ++printed;
        for (const std::string& l : {lines[i], lines[i + 1]})
            if (failuresSoFar() == failures) {
                EXPECT_EQ(l.find('*'), std::string::npos) << "a figure of asterisks:\n" << l;
            }
    }
    EXPECT_EQ(printed, m.steps);
    const std::vector<ValvePrint> prints = gaspump::valvePrints(lines, m.name);
    EXPECT_EQ(prints.size(), m.steps);
    if (prints.size() != m.steps) return prints;
    std::size_t open = 0;
    while (open < prints.size() && prints[open].floodStatus == "CLOSED") ++open;
    EXPECT_LT(open + 4, prints.size()) << "the flood valve never opens";

    failures = failuresSoFar();
    for (const ValvePrint& p : prints) {
        EXPECT_TRUE(p.member[0] >= 0.0 && p.member[0] <= 100.0)
            << at(p) << " the member is " << p.member[0] << " per cent full";
        if (failuresSoFar() > failures) break;
    }

    // The flood valve's rate over each step against its law at the step's two ends,
    // for the fluid it passed over the step.
    failures = failuresSoFar();
    for (std::size_t i = 0; i + 1 < prints.size(); ++i) {
        const ValvePrint &p = prints[i], &q = prints[i + 1];
        const double rate = p.member[4];
        if (p.floodStatus == "CLOSED") {
            EXPECT_EQ(rate, 0.0) << at(p) << " the closed flood valve passes " << rate;
        } else {
            const auto [in, out] = lawOverStep(p, q, m);
            const auto said = [&, in = in, out = out] {
                return at(p) + " the flood valve passes " + p.floodFluid + " at " + std::to_string(rate) +
                       " m3/s; from " + std::to_string(p.member[6]) + " Pa to " + std::to_string(q.member[6]) +
                       " Pa across it its law passes " + std::to_string(out) + " to " + std::to_string(in);
            };
            // Half a unit of the rate's last printed digit: F8.2, or fewer decimals
            // where the figure is too large for them.
            const double digit = std::max(kRateDigit, rateDigit(p.memberLine));
            EXPECT_LE(rate, std::max(0.0, in) * (1.0 + kLawSlack) + digit) << said();
            EXPECT_GE(rate, std::min(0.0, out) * (1.0 + kLawSlack) - digit) << said();
            // Where the drop turns within the step, its mean flow may be anything
            // between the two ends' laws; where it keeps its direction, the print
            // that first shows the valve open passes no less than the law at the
            // lesser of the two ends' own drops (a wide valve may reach its balance
            // within the step).
            if (i == open && p.member[6] * q.member[6] > 0.0) {
                const auto own = [&](const ValvePrint& e) {
                    const double outside = e.member[7], inside = outside - e.member[6];
                    return std::min(std::fabs(law(p.floodFluid, outside, inside, m, m.riseLow)),
                                    std::fabs(law(p.floodFluid, outside, inside, m, m.riseHigh)));
                };
                EXPECT_GE(std::fabs(rate), std::min(own(p), own(q)) * (1.0 - kLawSlack) - digit)
                    << "the print that first shows it open: " << said();
            }
        }
        if (failuresSoFar() > failures) break;
    }

    // The water changes by what the printed water rates pass, over every step and
    // every two seconds, within half a unit of the fill's last digit (F9.2) at each
    // end and of each rate's.
    failures = failuresSoFar();
    for (const std::size_t span : {std::size_t{1}, std::size_t{20}})
        for (std::size_t i = 0; m.volume > 0.0 && i + span < prints.size(); ++i) {
            double passed = 0.0;
            for (std::size_t j = i; j < i + span; ++j)
                for (const auto& [fluid, rate] : {std::pair{prints[j].floodFluid, prints[j].member[4]},
                                                  std::pair{prints[j].ventFluid, prints[j].vent[0]}})
                    if (fluid == "WATER") passed += kStep * rate;
            const double change = (prints[i + span].member[0] - prints[i].member[0]) / 100.0 * m.volume;
            EXPECT_NEAR(change, passed, 2.0 * 0.005 / 100.0 * m.volume + 2.0 * kStep * kRateDigit * span)
                << "from " << prints[i].time << " s over " << span << " step(s): the water changes by " << change
                << " m3, the printed rates pass " << passed;
            if (failuresSoFar() > failures) break;
        }

    failures = failuresSoFar();
    for (std::size_t i = open; m.pumpRate > 0.0 && i < prints.size(); ++i) {
        EXPECT_NEAR(prints[i].vent[0], m.pumpRate, kRateDigit + 1.0E-9) << at(prints[i]) << " the pump's vent";
        if (failuresSoFar() > failures) break;
    }
    return prints;
}

// The deck of the guide's column (from the gas-pump tests' builder: its flood
// valve, pump card, fill and the flood valve's place) run for `steps` steps of
// 0.1 s (the TIME card's columns 11-20), both valves opened at `opening` (the
// OPVL cards' columns 31-40).
std::string opened(const std::string& deck, const std::string& steps, const std::string& opening) {
    std::string d = replaced(deck, "      TIME", "      TIME" + steps + "       0.0    0.1000    0.0000");
    d = replaced(d, "      CTRL OPVL FLD", "      CTRL OPVL FLD BASE      " + opening);
    return replaced(d, "      CTRL OPVL VNT", "      CTRL OPVL VNT BASE      " + opening);
}

struct Pump {
    const char* name;
    std::string card;  // the second GEOM card's columns 21-40
    double rate;
};

void PrintTo(const Pump& pump, std::ostream* os) { *os << pump.name; }

class FloodValveLaw : public ::testing::TestWithParam<Pump> {};

// The pump's eight columns: from dry and from half full (the gas at one
// atmosphere), through each of the four flood valves; 30 s, the valves open from
// 1 s.  The same columns without a pump, their vent led to the deck, pass the law
// too.
TEST_P(FloodValveLaw, ColumnsPassNoMoreThanTheLaw) {
    const Pump& pump = GetParam();
    const bool pumped = std::string(pump.name) != "NoPump";
    for (const auto& [fill, state] : {std::pair{"   0. 100.", "dry"}, std::pair{"  50. 100.", "half full"}})
        for (const auto& [card, diameter] : {std::pair{"       0.4", 0.4}, std::pair{"       2.0", 2.0},
                                             std::pair{"       4.0", 4.0}, std::pair{"      7.92", 7.92}}) {
            Member m;
            m.row = std::string(pump.name) + " from " + state + ", flood valve " + figure(card) + " m";
            m.deck = opened(gaspump::column(card, pump.card, fill, false), "     300.0", "      1.00");
            m.steps = 300;
            m.diameter = diameter;
            m.pumpRate = pump.rate;
            const std::vector<ValvePrint> prints = judged(m);
            // A pumped member's step runs between its flood valve's laws at the
            // step's two ends: each end's own pressures, as printed there, hold
            // the step's water, its rate no larger than the larger of the laws at
            // the start's printed drop and at the end's, and not against both.
            // (Without a pump, the sub-steps' own integration takes the step at
            // the structure's place at its end.)
            const int failures = failuresSoFar();
            for (std::size_t i = 0; pumped && i + 1 < prints.size(); ++i) {
                const ValvePrint &p = prints[i], &q = prints[i + 1];
                if (p.floodFluid != "WATER" || q.floodFluid != "WATER") continue;
                const double a = law("WATER", p.member[7], p.member[7] - p.member[6], m, 0.0);
                const double b = law("WATER", q.member[7], q.member[7] - q.member[6], m, 0.0);
                const double most = std::max(std::fabs(a), std::fabs(b)), slack = 0.01 * most + kRateDigit;
                const double rate = p.member[4];
                EXPECT_TRUE(std::fabs(rate) <= most + slack && !(a > 0.0 && b > 0.0 && rate < -slack) &&
                            !(a < 0.0 && b < 0.0 && rate > slack))
                    << m.row << " at " << p.time << " s: " << rate << " m3/s, the law at the step's start " << a
                    << " and at its end " << b;
                if (failuresSoFar() > failures) break;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(
    Pumps, FloodValveLaw,
    ::testing::Values(Pump{"Rate1Em6", "       0.0 1.000E-06", 1.0E-6}, Pump{"Rate1Em3", "       0.0 1.000E-03", 1.0E-3},
                      Pump{"Rate0p1", "       0.0    0.1000", 0.1}, Pump{"Rate1", "       0.0    1.0000", 1.0},
                      Pump{"Rate10", "       0.0    10.000", 10.0}, Pump{"Rate50", "       0.0    50.000", 50.0},
                      Pump{"Pressure4E5", " 4.000E+05    0.0000", 0.0}, Pump{"Pressure5E5", " 5.000E+05    0.0000", 0.0},
                      Pump{"Pressure1E6", " 1.000E+06    0.0000", 0.0}, Pump{"Pressure2E6", " 2.000E+06    0.0000", 0.0},
                      Pump{"Pressure5E6", " 5.000E+06    0.0000", 0.0}, Pump{"Pressure1E7", " 1.000E+07    0.0000", 0.0},
                      Pump{"NoPump", "       0.0    0.0000", 0.0}),
    [](const ::testing::TestParamInfo<Pump>& info) { return std::string(info.param.name); });

// Two columns beside the table.  The flood pipe led up to 11 m above the water
// (its end 40 m above its wall node) with a rate pump of 0.5 m3/s, from dry: the
// member stays empty and the pump's gas goes out to the air, the vent at 0.50 at
// every print from the valves' opening at 10 s; 30 s.  Half full, a flood valve
// of 4.0 m and a vent as wide as the bore, a pump of 1.0E6 Pa: the gas blows out
// through the flood valve at some 2E4 m3/s, every figure readable; 5 s, the
// valves open from 1 s.
TEST(FloodValveLawDecks, ColumnsWithTheFloodPipeInTheAirOrAWideVent) {
    Member up;
    up.row = "the flood pipe led above the water, a rate pump of 0.5 m3/s";
    up.deck = replaced(gaspump::column("       0.4", "       0.0    0.5000", "   0. 100.", false), "      NODE        12",
                       "      NODE        12    0.0000   -5.0000   11.0000");
    up.steps = 300;
    up.riseLow = up.riseHigh = 40.0;
    up.pumpRate = 0.5;
    judged(up);

    Member wide;
    wide.row = "a 4.0 m flood valve, a vent as wide as the bore, a pump of 1.0E6 Pa, from half full";
    wide.deck = replaced(opened(gaspump::column("       4.0", " 1.000E+06    0.0000", "  50. 100.", false), "      50.0",
                                "      1.00"),
                         "      GEOM VTUB", "      GEOM VTUB    3    8.0000    0.0400       4.0    3.0000      7.92    2.5000");
    wide.steps = 50;
    wide.diameter = 4.0;
    judged(wide);
}

// A jacket's leg of the deck file `file` beside this test: its member `name` over
// `steps` prints, its flood valve of `diameter` and `loss`, its pipe's end within
// `rise` above or below its wall node as the jacket turns; its water is not
// judged against its fill (its volume unknown here).
Member jacketLeg(const std::string& row, const std::string& file, const std::string& name, std::size_t steps,
                 double diameter, double loss, double rise) {
    Member leg;
    leg.row = row;
    leg.deck = deckrun::readBytes(deckrun::fs::path(OSK_SOURCE_DIR) / "tests" / "decks" / file);
    leg.name = name;
    leg.volume = 0.0;
    leg.steps = steps;
    leg.diameter = diameter;
    leg.loss = loss;
    leg.riseLow = -rise;
    leg.riseHigh = rise;
    return leg;
}

// A new user's jacket afloat after its launch (a 90 m jacket of four legs off a
// plate barge), its leg LEG1A a valve-flooded member without a pump (flood valve
// 0.15 m, loss 2.5; its pipe node 0.645 m from its wall node, so the pipe's end
// stands within 0.645 m above or below it), dry, both its valves opened at 100 s;
// 100.5 s.  The print at 100.00 s shows the flood valve open, passing the sea in
// by its law at the drop it prints (some 2E5 Pa: 0.22 m3/s), and the water
// changes from there: by the next print the leg holds what that rate passes in
// 0.1 s, within the mass's printed digits (E10.3) and the rate's.
TEST(FloodValveLawDecks, JacketLegPassesItsLawFromThePrintThatShowsItOpen) {
    const Member leg = jacketLeg("the jacket's leg LEG1A opened at 100 s", "jacket_leg_opened.inp", "LEG1A", 1005, 0.15, 2.5,
                                 0.645);
    const std::vector<ValvePrint> prints = judged(leg);
    ASSERT_EQ(prints.size(), 1005u);
    const ValvePrint &p = prints[1000], &q = prints[1001];
    EXPECT_EQ(prints[999].floodStatus, "CLOSED");
    EXPECT_EQ(p.floodStatus, "OPEN");
    EXPECT_EQ(p.floodFluid, "WATER");
    EXPECT_GT(p.member[6], 1.0E5);
    const double in = kRho * kStep * p.member[4];
    EXPECT_NEAR(q.member[1] - p.member[1], in, 5.0E-4 * q.member[1] + kRho * kStep * kRateDigit)
        << "the mass at " << q.time << " s, " << q.member[1] << " kg, after " << p.member[4] << " m3/s";
    EXPECT_GT(q.member[1], 10.0);
}

// The column half full with its flood valve at the base (its wall and pipe nodes
// level at the bottom of the compartment), emptied by pressure pumps of 1.0E6 Pa
// through a flood valve of 4.0 m and one as wide as the bore, and of 5.0E6 Pa
// through one of 2.0 m: each drains to empty (0.00 per cent) within its 30 s, the
// valves open from 1 s, and its water never goes below empty.
TEST(FloodValveLawDecks, ColumnsEmptiedThroughTheirBase) {
    for (const auto& [pump, card, diameter] : {std::tuple{" 1.000E+06    0.0000", "       4.0", 4.0},
                                               std::tuple{" 1.000E+06    0.0000", "      7.92", 7.92},
                                               std::tuple{" 5.000E+06    0.0000", "       2.0", 2.0}}) {
        Member m;
        m.row = "a pump of " + figure(std::string(pump).substr(0, 10)) + " Pa, a flood valve of " + figure(card) +
                " m at the base";
        m.deck = opened(gaspump::column(card, pump, "  50. 100.", true), "     300.0", "      1.00");
        m.steps = 300;
        m.diameter = diameter;
        const std::vector<ValvePrint> prints = judged(m);
        EXPECT_TRUE(std::any_of(prints.begin(), prints.end(), [](const ValvePrint& p) { return p.member[0] == 0.0; }))
            << m.row << ": never empty";
    }
}


// The columns' vents and flood valves from tiny to the bore: vents of 1 mm to
// 7.92 m (loss 2.5) beside flood valves of 0.1 m to 7.92 m (loss 3.0), without a
// pump and with pressure and rate pumps, from dry, half full and 99 per cent
// full; 15 s, the valves open from 1 s, every step printed.  Each pump and fill
// takes every vent once, each beside another flood valve, so that every vent and
// every flood valve meets every pump and every fill, and the pairs between them
// all come up across the table.
struct Sized {
    std::string name;  // the row's figures
    Pump pump;
    double pressure;  // a pressure pump's, 0 for none or a rate pump
    std::string ventCard, floodCard, fillCard;  // the cards' 10-column fields
    double vent, flood;
    double ventRise = 32.0;  // how far the vent's pipe end stands above its wall node
};

void PrintTo(const Sized& row, std::ostream* os) { *os << row.name; }

std::vector<Sized> sizedRows() {
    const std::vector<std::tuple<Pump, double>> pumps = {
        {Pump{"NoPump", "       0.0    0.0000", 0.0}, 0.0},
        {Pump{"Pressure4E5", " 4.000E+05    0.0000", 0.0}, 4.0E5},
        {Pump{"Pressure1E6", " 1.000E+06    0.0000", 0.0}, 1.0E6},
        {Pump{"Pressure1E7", " 1.000E+07    0.0000", 0.0}, 1.0E7},
        {Pump{"Rate0p01", "       0.0    0.0100", 0.01}, 0.0},
        {Pump{"Rate50", "       0.0    50.000", 50.0}, 0.0}};
    const std::vector<std::tuple<const char*, std::string, double>> vents = {
        {"Vent0p001", "     0.001", 0.001}, {"Vent0p05", "      0.05", 0.05}, {"Vent0p3", "       0.3", 0.3},
        {"Vent2p0", "       2.0", 2.0}, {"Vent7p92", "      7.92", 7.92}};
    const std::vector<std::tuple<const char*, std::string, double>> floods = {
        {"Flood0p1", "       0.1", 0.1}, {"Flood0p4", "       0.4", 0.4}, {"Flood2p0", "       2.0", 2.0},
        {"Flood4p0", "       4.0", 4.0}, {"Flood7p92", "      7.92", 7.92}};
    const std::vector<std::pair<const char*, std::string>> fills = {
        {"Dry", "   0. 100."}, {"Half", "  50. 100."}, {"Full99", "  99. 100."}};
    std::vector<Sized> rows;
    for (std::size_t p = 0; p < pumps.size(); ++p)
        for (std::size_t f = 0; f < fills.size(); ++f)
            for (std::size_t v = 0; v < vents.size(); ++v) {
                const auto& [pump, pressure] = pumps[p];
                const auto& [ventName, ventCard, vent] = vents[v];
                const auto& [floodName, floodCard, flood] = floods[(v + 3 * p + f) % floods.size()];
                rows.push_back(Sized{std::string(pump.name) + "_" + ventName + "_" + floodName + "_" + fills[f].first, pump,
                                     pressure, ventCard, floodCard, fills[f].second, vent, flood});
            }
    return rows;
}


class ValveSizes : public ::testing::TestWithParam<Sized> {};

// Beside the judgements of the file's head, each run's history shows:
// - the gas never above the larger of a pressure pump's pressure and the sea at
//   the flood valve; without a pump, never above the larger of the sea at either
//   valve and the gas it started with;
// - a pressure pump's vent, open, never passing nothing while the pressure inside
//   at its wall node (the gas, and any water above the node) stands more than 2
//   per cent below the pump's pressure and its law passes a printed digit;
// - over every step whose printed drop across an open valve keeps its direction,
//   the flood valve and the vent (but a rate pump's) passing at least half of what
//   their law gives at the lesser drop and no more than at the greater;
// - the water, once above the flood valve (10.00 per cent of the height), never
//   below it.
// The column's deck `deck` with the row's valves: 150 prints judged; the prints.
std::vector<ValvePrint> judgeSized(const Sized& row, const std::string& deck) {
    Member m;
    m.row = row.name;
    m.deck = replaced(deck, "      GEOM VTUB",
                      "      GEOM VTUB    3    8.0000    0.0400" + row.floodCard + "    3.0000" + row.ventCard + "    2.5000");
    m.steps = 150;
    m.diameter = row.flood;
    m.pumpRate = row.pump.rate;
    const std::vector<ValvePrint> prints = judged(m);
    if (prints.size() != m.steps) return prints;
    SCOPED_TRACE(row.name);
    const bool ratePump = row.pump.rate > 0.0;
    Member vent = m;
    vent.diameter = row.vent;
    vent.loss = 2.5;

    int failures = failuresSoFar();
    for (std::size_t i = 0; !ratePump && i < prints.size(); ++i) {
        const ValvePrint& p = prints[i];
        const double gas = p.member[3];
        const double bound = row.pressure > 0.0 ? std::max(row.pressure, p.member[7])
                                                : std::max({p.member[7], p.vent[3], prints.front().member[3]});
        const double digits = pressureDigit(p.memberLine, kGasAt) + pressureDigit(p.memberLine, kOutsideAt) +
                              (row.pressure > 0.0 ? 0.0 : pressureDigit(p.ventLine, kOutsideAt));
        EXPECT_LE(gas, bound + digits) << at(p) << " the gas stands at " << gas << " Pa; the sea at the flood valve "
                                       << p.member[7] << " Pa, the vent's outside " << p.vent[3] << " Pa";
        if (failuresSoFar() > failures) break;
    }

    failures = failuresSoFar();
    for (const ValvePrint& p : prints) {
        // The pump works against the pressure inside at the vent's wall node: the
        // gas, and the water standing above the node in a member nearly full.
        const double gas = p.member[3], inside = p.vent[3] - p.vent[2];
        if (row.pressure == 0.0 || p.time < 1.0 - 1.0E-6 || inside >= 0.98 * row.pressure) continue;
        const double pushes = law("GAS", row.pressure, inside, vent, 0.0);
        EXPECT_FALSE(p.ventStatus == "CLOSED" || (p.vent[0] == 0.0 && pushes > 2.0 * kRateDigit))
            << at(p) << " the pump's vent is " << p.ventStatus << " passing " << p.vent[0] << " m3/s with the gas at "
            << gas << " Pa, " << inside << " Pa inside at the vent; its law at the pump's pressure passes " << pushes;
        if (failuresSoFar() > failures) break;
    }

    // Each valve's rate over the step from print p to q, against its law at the
    // printed drops of the two ends (water driven besides by the water standing in
    // its pipe up to its end), each drop taken within its printed digits: more than
    // those at both ends and the same way, its law at the lesser and the greater.
    // The vent's pipe rises from its wall node to the deck.
    struct Valve {
        const char* name;
        const Member& law;
        std::string ValvePrint::*status;
        std::string ValvePrint::*fluid;
        std::vector<double> ValvePrint::*figures;
        std::string ValvePrint::*line;
        std::size_t rate, drop, outside;
    };
    vent.riseLow = vent.riseHigh = row.ventRise;
    for (const Valve& valve :
         {Valve{"flood valve", m, &ValvePrint::floodStatus, &ValvePrint::floodFluid, &ValvePrint::member, &ValvePrint::memberLine,
                4, 6, 7},
          Valve{"vent", vent, &ValvePrint::ventStatus, &ValvePrint::ventFluid, &ValvePrint::vent, &ValvePrint::ventLine, 0, 2,
                3}}) {
        if (ratePump && valve.figures == &ValvePrint::vent) continue;
        failures = failuresSoFar();
        for (std::size_t i = 0; i + 1 < prints.size(); ++i) {
            const ValvePrint &p = prints[i], &q = prints[i + 1];
            if (p.*valve.status == "CLOSED" || q.*valve.status == "CLOSED" || p.*valve.fluid != q.*valve.fluid) continue;
            const std::string& fluid = p.*valve.fluid;
            const double rise = fluid == "WATER" ? valve.law.riseHigh : 0.0;
            // The drive at an end within its digits, `grown` or shrunk by them.
            const auto drive = [&](const ValvePrint& end, double grown) {
                const std::vector<double>& x = end.*valve.figures;
                const double digits =
                    pressureDigit(end.*valve.line, kDropAt) + pressureDigit(end.*valve.line, kOutsideAt);
                const double drop = x[valve.drop] + kRho * kG * rise;
                return drop + grown * std::copysign(digits, drop);
            };
            if (drive(p, -1.0) * drive(q, -1.0) <= 0.0 || drive(p, -1.0) * drive(p, 1.0) <= 0.0 ||
                drive(q, -1.0) * drive(q, 1.0) <= 0.0)
                continue;
            const auto lawAt = [&](const ValvePrint& end, double grown) {
                const double outside = (end.*valve.figures)[valve.outside];
                return std::fabs(law(fluid, outside, outside - drive(end, grown) + kRho * kG * rise, valve.law, rise));
            };
            const std::vector<double>& a = p.*valve.figures;
            const double least = std::min(lawAt(p, -1.0), lawAt(q, -1.0)), most = std::max(lawAt(p, 1.0), lawAt(q, 1.0));
            // The rate along the drive: into the member where the outside drives.
            const double along = drive(p, 0.0) > 0.0 ? a[valve.rate] : -a[valve.rate], digit = rateDigit(p.*valve.line);
            EXPECT_TRUE(along >= 0.5 * least - digit && along <= most * (1.0 + kLawSlack) + digit)
                << at(p) << " the " << valve.name << " passes " << fluid << " at " << a[valve.rate] << " m3/s; across it "
                << a[valve.drop] << " Pa (outside " << a[valve.outside] << ") and at " << q.time << " s "
                << (q.*valve.figures)[valve.drop] << " Pa (outside " << (q.*valve.figures)[valve.outside]
                << "): its law passes " << least << " to " << most;
            if (failuresSoFar() > failures) break;
        }
    }

    failures = failuresSoFar();
    bool above = false;
    for (const ValvePrint& p : prints) {
        if (above) {
            EXPECT_GE(p.member[0], 10.0 - 0.01) << at(p) << " the water has gone below the flood valve";
        }
        above = above || p.member[0] > 10.0;
        if (failuresSoFar() > failures) break;
    }
    return prints;
}

TEST_P(ValveSizes, ColumnsPassTheirValvesLaws) {
    const Sized& row = GetParam();
    judgeSized(row, opened(gaspump::column(row.floodCard, row.pump.card, row.fillCard, false), "     150.0", "      1.00"));
}

// Vents of 1 to 3 mm beside flood valves of 2.0 m to the bore, judged as the table
// is: the column 5 m down afloat on its waterplane (its tube rises through the
// sea), dry with its gas at 300 per cent, above the sea at the flood valve.  The
// gas blows out through the flood valve until it stands at the sea's pressure
// there, and then the vent leaks it to the air at its law while the column's
// heave moves the sea about the gas by fractions of a pascal; 15 s, the valves
// open from 1 s.  The vent's pipe rises 17 m to the air.
TEST(FloodValveLawDecks, TinyVentsBesideTheGasAtTheSeasPressure) {
    const std::string deck = deckrun::readBytes(deckrun::fs::path(OSK_SOURCE_DIR) / "tests" / "decks" / "tiny_vent_column.inp");
    for (const auto& [ventName, ventCard, vent] : {std::tuple{"Vent0p001", "     0.001", 0.001},
                                                   std::tuple{"Vent0p002", "     0.002", 0.002},
                                                   std::tuple{"Vent0p003", "     0.003", 0.003}})
        for (const auto& [floodName, floodCard, flood] : {std::tuple{"Flood2p0", "       2.0", 2.0},
                                                          std::tuple{"Flood4p0", "       4.0", 4.0},
                                                          std::tuple{"Flood7p92", "      7.92", 7.92}}) {
            Sized row{std::string("Gas300_") + ventName + "_" + floodName, Pump{"NoPump", "", 0.0}, 0.0, ventCard,
                      floodCard, "", vent, flood};
            row.ventRise = 17.0;
            const std::vector<ValvePrint> prints = judgeSized(row, deck);
            // A flood valve at its balance (a drop printed as nothing) passes the
            // fluid it passed the step before: none turns over on a drop within the
            // rounding of the pressures.
            const int failures = failuresSoFar();
            for (std::size_t i = 1; i < prints.size(); ++i) {
                const ValvePrint &p = prints[i - 1], &q = prints[i];
                if (p.floodStatus == "CLOSED" || q.member[6] != 0.0) continue;
                EXPECT_EQ(q.floodFluid, p.floodFluid) << row.name << " " << at(q) << ": the flood valve at its balance";
                if (failuresSoFar() > failures) break;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ValveSizes, ::testing::ValuesIn(sizedRows()),
                         [](const ::testing::TestParamInfo<Sized>& info) { return info.param.name; });

}  // namespace

// A pumped member's water and gas with an orifice between them and the sea has no
// swing of its own: near its balance the flood valve's water settles.  Columns
// whose flood valve (4.0 m and the bore) takes up a change of the water faster
// than the 0.1 s step, rate pumps of 0.001 to 10 m3/s: from the opening on, the
// printed water rate never turns back and forth on more than three successive
// prints (each turn beyond 5 per cent of the rate and 0.05 m3/s) while the flood
// valve passes water; the column's heave turns it only now and then.
TEST(FloodValveLawDecks, WideFloodValvesSettleOnTheirBalance) {
    for (const auto& [fill, card, pump] :
         {std::tuple{"  50. 100.", "      7.92", "       0.0 1.000E-03"}, std::tuple{"  50. 100.", "      7.92", "       0.0    1.0000"},
          std::tuple{"  50. 100.", "      7.92", "       0.0    10.000"}, std::tuple{"   0. 100.", "      7.92", "       0.0    0.1000"},
          std::tuple{"  50. 100.", "       4.0", "       0.0    10.000"}}) {
        SCOPED_TRACE(std::string(fill) + " per cent, flood valve" + card + ", pump" + pump);
        const std::vector<ValvePrint> prints =
            gaspump::valvePrints(gaspump::runsOk(opened(gaspump::column(card, pump, fill, false), "     300.0", "      1.00")),
                                 "BASE");
        ASSERT_EQ(prints.size(), 300u);
        int turns = 0;
        for (std::size_t i = 11; i + 1 < prints.size(); ++i) {
            const ValvePrint &a = prints[i - 1], &b = prints[i], &c = prints[i + 1];
            const bool water = a.floodFluid == "WATER" && b.floodFluid == "WATER" && c.floodFluid == "WATER";
            const double up = b.member[4] - a.member[4], next = c.member[4] - b.member[4];
            const double floor = 0.05 * std::fabs(b.member[4]) + 0.05;
            turns = water && up * next < 0.0 && std::fabs(up) > floor && std::fabs(next) > floor ? turns + 1 : 0;
            EXPECT_LE(turns, 3) << "at " << b.time << " s the flood valve's water rate turns: " << a.member[4] << ", "
                                << b.member[4] << ", " << c.member[4];
            if (turns > 3) break;
        }
    }
}

// A vent far wider than its flood valve holds the gas at the air's pressure: over
// every step the vent passes out the air the water coming in displaces (Boyle:
// the displaced volume at the gas pressure, as volume at one atmosphere), step
// after step, with no swing about it.  The column from dry without a pump, vents
// of 2.0 m and as wide as the bore beside flood valves of 0.1 and 0.4 m, opened at
// 1 s; 15 s.  From the fourth print after the opening (the vent opens on the air
// it holds and passes nothing in the first step; in the next two the gas settles
// back to the air's pressure), while the flood valve passes water in and
// the vent gas, each print's vent rate is the flood valve's water at the printed
// gas pressure, within half a unit of each rate's last digit and 1 per cent.
TEST(FloodValveLawDecks, WideVentsPassTheAirTheWaterDisplaces) {
    for (const auto& [vent, flood] : {std::pair{"       2.0", "       0.1"}, std::pair{"      7.92", "       0.1"},
                                      std::pair{"       2.0", "       0.4"}, std::pair{"      7.92", "       0.4"}}) {
        SCOPED_TRACE(std::string("vent") + vent + " m, flood valve" + flood + " m");
        const std::string deck = replaced(opened(gaspump::column(flood, "       0.0    0.0000", "   0. 100.", false), "     150.0",
                                                 "      1.00"),
                                          "      GEOM VTUB",
                                          std::string("      GEOM VTUB    3    8.0000    0.0400") + flood + "    3.0000" + vent + "    2.5000");
        const std::vector<ValvePrint> prints = gaspump::valvePrints(gaspump::runsOk(deck), "BASE");
        ASSERT_EQ(prints.size(), 150u);
        std::size_t judgedPrints = 0;
        const int failures = failuresSoFar();
        for (std::size_t i = 13; i < prints.size(); ++i) {
            const ValvePrint& p = prints[i];
            if (p.floodFluid != "WATER" || p.ventFluid != "GAS" || !(p.member[4] > 0.0)) continue;
            ++judgedPrints;
            const double displaced = p.member[4] * p.member[3] / kPatm;
            EXPECT_NEAR(-p.vent[0], displaced, 2.0 * kRateDigit + 0.01 * displaced)
                << at(p) << " the flood valve takes in " << p.member[4] << " m3/s at " << p.member[3]
                << " Pa; the vent passes " << p.vent[0];
            if (failuresSoFar() > failures) break;
        }
        EXPECT_GT(judgedPrints, 100u);
    }
}

// A rate pump's vent in a launch: a four-legged jacket launched off its barge with
// a leg's two lower tubes a valve-flooded member (flood valve 0.2 m, loss 3.0, its
// pipe's end 1.1 m from its wall node; vent 0.15 m) pumped at 0.05 m3/s, the leg in
// the air when its valves open at 2 s: the vent shows the pump's rate at every
// print from the opening, the first included, and the flood valve passes no more
// than its law; 34 s.
TEST(FloodValveLawDecks, RatePumpOfALegInTheAirShowsItsRate) {
    Member leg = jacketLeg("a launched jacket's leg pumped at 0.05 m3/s, in the air", "rate_pump_launch.inp", "LEGA", 340,
                           0.2, 3.0, 1.1);
    leg.pumpRate = 0.05;
    judged(leg);
}

// Both valves passing water: the column half full with no gas above its water
// (the VTUB card's gas 0 per cent, a vacuum), the vent's wall node 2 m above the
// base, below the water, its pipe's end 1 m beside it in the sea, as the flood
// valve's; opened at 1 s, steps of 0.5 s.  The sea comes in through both valves
// and fills the member within the first open step (99.99 per cent at 1.5 s),
// where the valves' mean laws would carry more than the member holds: the
// valve whose law moves less with the member's water (the narrower) passes its
// mean law over the step, between its laws at the drops printed at the step's two
// ends, and the other the rest, no more than its law at the start's drop; both
// the way the sea drives, in.  Rows: a 0.3 m vent beside a 7.92 m flood valve (the
// vent passes its law, the flood valve the rest), and the other way round, a 0.4 m
// flood valve beside a 7.92 m vent.
TEST(FloodValveLawDecks, BothValvesPassingWaterFillAMemberByTheNarrowersLaw) {
    for (const auto& [floodCard, flood, ventCard, vent] :
         {std::tuple{"      7.92", 7.92, "       0.3", 0.3}, std::tuple{"       0.4", 0.4, "      7.92", 7.92}}) {
        const std::string row = std::string("flood valve") + floodCard + " m, vent" + ventCard + " m";
        SCOPED_TRACE(row);
        const std::string deck = replaced(
            gaspump::column(floodCard, "       0.0    0.0000", "  50.   0.", false),
            {{"TITLE", "TITLE THE COLUMN HALF FULL WITH NO GAS, BOTH VALVES BELOW ITS WATER"},
             {"      GEOM VTUB",
              std::string("      GEOM VTUB    3    8.0000    0.0400") + floodCard + "    3.0000" + ventCard + "    2.5000"},
             {"      NODE        13", "      NODE        13    0.0000    4.0000  -28.0000"},
             {"      NODE        14", "      NODE        14    0.0000    5.0000  -28.0000"},
             {"      TIME", "      TIME      10.0       0.0    0.5000    0.0000"},
             {"      CTRL OPVL FLD", "      CTRL OPVL FLD BASE          1.0000"},
             {"      CTRL OPVL VNT", "      CTRL OPVL VNT BASE          1.0000"}});
        const std::vector<ValvePrint> prints = gaspump::valvePrints(gaspump::runsOk(deck), "BASE");
        ASSERT_EQ(prints.size(), 10u);
        const ValvePrint &p = prints[2], &q = prints[3];
        ASSERT_EQ(p.floodStatus, "OPEN");
        ASSERT_EQ(p.floodFluid, "WATER");
        ASSERT_EQ(p.ventFluid, "WATER");
        EXPECT_GT(q.member[0], 99.0) << "the member fills within the step";
        Member floodValve, ventValve;
        floodValve.diameter = flood;
        ventValve.diameter = vent;
        ventValve.loss = 2.5;
        const bool ventNarrower = vent < flood;
        for (const auto& [name, m, figures, line, endFigures, narrower] :
             {std::tuple{"flood valve", floodValve, p.member, p.memberLine, q.member, !ventNarrower},
              std::tuple{"vent", ventValve, p.vent, p.ventLine, q.vent, ventNarrower}}) {
            const std::size_t at = figures.size() == 8 ? 4 : 0;  // the rate's place among the figures
            const double rate = figures[at], digit = rateDigit(line);
            // The laws at the drops printed at the step's start and end (each pipe's
            // end level with its wall node: no water column in the pipe drives).
            const auto lawAt = [&, m = m](const std::vector<double>& x) {
                return law("WATER", x[at + 3], x[at + 3] - x[at + 2], m, 0.0);
            };
            const double start = lawAt(figures), end = lawAt(endFigures);
            ASSERT_GT(end, 0.0) << name << ": the sea still drives in at the step's end";
            EXPECT_GE(rate, -digit) << name << " passes " << rate << " m3/s against the sea driving it in";
            EXPECT_LE(rate, start * (1.0 + 1.0E-3) + digit)
                << name << " passes " << rate << " m3/s; its law at the start's drop " << start;
            if (narrower) {
                EXPECT_GE(rate, std::min(start, end) * (1.0 - 1.0E-3) - digit)
                    << name << " passes " << rate << " m3/s; its laws at the step's two ends " << start << ", " << end;
            }
        }
        // The water the two pass is what the member takes in over the step.
        const double volume = M_PI / 4.0 * 7.92 * 7.92 * 10.0;
        EXPECT_NEAR((q.member[0] - p.member[0]) / 100.0 * volume, 0.5 * (p.member[4] + p.vent[0]),
                    0.005 / 100.0 * volume + 0.5 * 2.0 * kRateDigit);
    }
}
