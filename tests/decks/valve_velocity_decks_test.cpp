// The velocity the valve history prints beside each rate: the velocity that goes
// with the rate, the rate over the valve's area (pi d^2 / 4, d the diameter on
// the VTUB card); a gas rate, measured at one atmosphere, at the mean of the
// pressures on the valve's two sides (Boyle: the external pressure printed, less
// half the differential printed).  Judged at every print of two kinds of column
// whose valve stands at its balance at many a step's start (a drop printed as
// 0.0000E+00) while the column's heave drives a flow through it over the step:
// - the float-hung column half full (a flood valve of 2 m to the bore, loss 3.0,
//   its wall and pipe nodes level; a vent of 0.3 m, loss 2.5, led to the deck),
//   opened at 1 s, in steps of 0.5 s and 1 s: its flood valve passes water;
// - the dry column with its gas at 300 per cent, let down 1 m below where it
//   floats (a flood valve of 2 m, a vent of 1 mm to the air), in steps of 0.5 s:
//   its flood valve passes gas, at the sea's pressure at many a step's start.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "deckrun.h"
#include "gas_pump_decks.h"

namespace {

using gaspump::kPatm;
using gaspump::replaced;
using gaspump::ValvePrint;

// The dry column of the tiny-vent deck beside this test (a closed column of 10.2 m
// afloat on a point mass, its compartment of 8 m by 40 mm from Z -15 to -5, the
// flood valve's wall and pipe nodes level, the vent's pipe led to the air; the
// valves open at 1 s, every step printed), with its lines that start as each
// pair's first replaced by the second.
std::string column(std::initializer_list<std::pair<std::string, std::string>> lines) {
    return replaced(deckrun::readBytes(deckrun::fs::path(OSK_SOURCE_DIR) / "tests" / "decks" / "tiny_vent_column.inp"),
                    lines);
}

// One valve of a print: where its figures stand, its diameter.
struct ValveFigures {
    const char* name;
    double rate, velocity, drop, outside;
    const std::string& fluid;
    const std::string& line;
    double diameter;
};

// Where the history prints a valve's figures on its line.
constexpr std::size_t kRateAt = 75, kVelocityAt = 83, kDropAt = 92, kOutsideAt = 104;

// Each valve's printed velocity against its printed rate over its area, within
// half a unit of the velocity's last digit and what the printed digits of the
// rate and the pressures leave open.  Counts the valves of `fluid` at their
// balance at the print (a drop printed as 0.0000E+00) whose rate over the step
// shows in the velocity's digits.
int judgeVelocities(const std::string& row, const std::vector<ValvePrint>& prints, double flood, double vent,
                    const std::string& fluid) {
    int atBalance = 0;
    const int failures = gaspump::failuresSoFar();
    for (const ValvePrint& p : prints) {
        for (const ValveFigures& v :
             {ValveFigures{"flood valve", p.member[4], p.member[5], p.member[6], p.member[7], p.floodFluid, p.memberLine, flood},
              ValveFigures{"vent", p.vent[0], p.vent[1], p.vent[2], p.vent[3], p.ventFluid, p.ventLine, vent}}) {
            const double area = M_PI / 4.0 * v.diameter * v.diameter;
            // Gas: from one atmosphere to the mean of the two pressures.
            const bool gas = v.fluid == "GAS";
            const double mean = v.outside - v.drop / 2.0;
            const double boyle = gas ? kPatm / mean : 1.0;
            const double expected = v.rate / area * boyle;
            const double meanDigits =
                gaspump::halfDigit(v.line, kOutsideAt, 12) + gaspump::halfDigit(v.line, kDropAt, 12) / 2.0;
            const double slack = gaspump::halfDigit(v.line, kVelocityAt, 9) +
                                 gaspump::halfDigit(v.line, kRateAt, 8) / area * boyle +
                                 (gas ? std::fabs(expected) * meanDigits / mean : 0.0);
            EXPECT_NEAR(v.velocity, expected, slack * (1.0 + 1.0E-9))
                << row << " at " << p.time << " s the " << v.name << " passes " << v.fluid << " at " << v.rate
                << " m3/s through " << v.diameter << " m (outside " << v.outside << " Pa, across it " << v.drop
                << " Pa):\n"
                << v.line;
            if (v.fluid == fluid && v.drop == 0.0 && std::fabs(v.rate / area * boyle) > 0.05) ++atBalance;
        }
        if (gaspump::failuresSoFar() > failures) break;
    }
    return atBalance;
}

// The half-full column through flood valves of 2 m to the bore, 120 steps of
// 0.5 s and of 1 s: every velocity against its rate; the flood valve passes water
// at its balance at the start of many a step.
TEST(ValveVelocityDecks, EveryPrintedVelocityGoesWithItsRate) {
    int waterAtBalance = 0;
    for (const auto& [card, flood] : {std::pair{"    2.0000", 2.0}, std::pair{"    3.0000", 3.0},
                                      std::pair{"    4.0000", 4.0}, std::pair{"    5.0000", 5.0},
                                      std::pair{"    6.0000", 6.0}, std::pair{"    7.0000", 7.0},
                                      std::pair{"    7.9200", 7.92}})
        for (const char* step : {"    0.5000", "    1.0000"}) {
            const std::string row = std::string("flood valve") + card + " m, steps of" + step + " s";
            SCOPED_TRACE(row);
            const std::string deck = column(
                {{"TITLE", "TITLE FLOAT-HUNG COLUMN HALF FULL, A WIDE FLOOD VALVE, A 0.3 M VENT"},
                 {"      MATE         5", "      MATE         5 2.789E+06"},
                 {"      GEOM PMAS", "      GEOM PMAS    9 3.645E+07       0.0       0.0 3.645E+07       0.0 3.645E+07"},
                 {"      GEOM VTUB", std::string("      GEOM VTUB    3    8.0000    0.0400") + card + "    3.0000    0.3000    2.5000"},
                 {"      POS1", "      POS1    0.0000    0.0000  -28.5466    0.0000    0.0000    0.0000"},
                 {"      TIME", std::string("      TIME     120.0       0.0") + step + "    0.0000"},
                 {"      CTRL VTUB", "      CTRL VTUB    1    5    6    0    0    3  50. 100.   11   12   13   14BASE "}});
            const std::vector<ValvePrint> p = gaspump::valvePrints(gaspump::runsOk(deck), "BASE");
            ASSERT_EQ(p.size(), 120u);
            waterAtBalance += judgeVelocities(row, p, flood, 0.3, "WATER");
        }
    // Some hundreds of such prints across the table.
    EXPECT_GT(waterAtBalance, 100);
}

// The dry column let down 1 m: its flood valve passes the gas at the sea's
// pressure at the start of many a step, and the heave drives gas through it.
TEST(ValveVelocityDecks, AGasValveAtItsBalancePrintsTheVelocityOfItsRate) {
    const std::string deck =
        column({{"TITLE", "TITLE DRY COLUMN LET DOWN 1 M, GAS 300 PER CENT, 2 M FLOOD VALVE, 1 MM VENT"},
                {"      GEOM VTUB", "      GEOM VTUB    3    8.0000    0.0400    2.0000    3.0000    0.0010    2.5000"},
                {"      POS1", "      POS1    0.0000    0.0000  -31.0000    0.0000    0.0000    0.0000"},
                {"      TIME", "      TIME     120.0       0.0    0.5000    0.0000"}});
    const std::vector<ValvePrint> p = gaspump::valvePrints(gaspump::runsOk(deck), "BASE");
    ASSERT_EQ(p.size(), 120u);
    EXPECT_GE(judgeVelocities("the dry column let down 1 m", p, 2.0, 0.001, "GAS"), 2);
}

}  // namespace
