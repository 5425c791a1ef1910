// A new user's jacket afloat alone with gas pumped into its leg 1 (a
// valve-flooded compartment of three tubes): each run against an independent
// integration of the same leg written here, from the valve history the run
// prints.  The integration takes the leg's attitude from the run: its depth from
// the sea pressure outside leg 1's flood valve, its slope from the two valves of
// leg 2 beside it (the same stations of the same frame, so the roll cancels); it
// steps the two valves' orifice laws with isothermal gas and the pump outside
// the vent valve, in the leg's own geometry: a tube of inner diameter 2.5 from
// station 44 to station 110, cut level by slices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "deckrun.h"
#include "gas_pump_decks.h"

namespace {

using gaspump::areaOverLoss;
using gaspump::column;
using gaspump::failuresSoFar;
using gaspump::kG;
using gaspump::kGas;
using gaspump::kPatm;
using gaspump::kRho;
using gaspump::runsOk;
using gaspump::ValvePrint;
using gaspump::valvePrints;

constexpr double kRadius = 1.25, kFrom = 44.0, kTo = 110.0;
const double kTvol = M_PI * kRadius * kRadius * (kTo - kFrom);
// Leg 1's valves in its frame: station along the leg and height across it.
constexpr double kFloodX = 108.0, kFloodWall = -1.25, kFloodPipe = -2.25;
constexpr double kVentX = 46.0, kVentWall = 1.25;
const double kFloodArea = M_PI / 4.0 * 0.4 * 0.4, kVentArea = M_PI / 4.0 * 0.3 * 0.3;
constexpr double kFloodLoss = 3.0, kVentLoss = 2.5;

// One printed member of the valve history: time, per cent flooded, gas pressure,
// the sea (or pump) pressure outside each valve.
struct Print {
    double time = 0.0, full = 0.0, pressure = 0.0, floodOutside = 0.0, ventOutside = 0.0;
};

// The history report's lines of the member named `name`, one per print.
std::vector<Print> history(const std::vector<std::string>& lines, const std::string& name) {
    std::vector<Print> out;
    for (const ValvePrint& v : valvePrints(lines, name))
        out.push_back({v.time, v.member[0], v.member[3], v.member[7], v.vent[3]});
    return out;
}

// The leg at one attitude: depth of the flood valve's pipe end and the slope.
struct Attitude {
    double depth = 0.0, slope = 0.0;
    // Depth of the point at station x, height zm across the leg.
    double at(double x, double zm) const {
        return depth + (x - kFloodX) * std::sin(slope) - (zm - kFloodPipe) * std::cos(slope);
    }
};

// The volume below the level at depth `level`: perpendicular slices of the tube,
// each cut by the level along a chord (Simpson's rule on 600 slices).
double volumeBelow(const Attitude& a, double level) {
    const int n = 600;
    const double c = std::cos(a.slope), h = (kTo - kFrom) / n;
    double sum = 0.0;
    for (int i = 0; i <= n; ++i) {
        const double x = kFrom + i * h;
        const double w = std::clamp((a.at(x, 0.0) - level) / c, -kRadius, kRadius);
        const double seg = kRadius * kRadius * (M_PI - std::acos(w / kRadius)) + w * std::sqrt(kRadius * kRadius - w * w);
        sum += seg * (i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0));
    }
    return sum * h / 3.0;
}

// The leg with its pump, integrated over one second at one attitude.
struct Leg {
    double pumpPressure = 0.0, pumpRate = 0.0;
    Attitude a;
    std::vector<double> levels, volumes;  // the level table of the attitude

    void attitude(const Attitude& at) {
        a = at;
        const double top = a.at(kFrom, kRadius) - 0.01, bottom = a.at(kTo, -kRadius) + 0.01;
        levels.assign(401, 0.0);
        volumes.assign(401, 0.0);
        for (int i = 0; i <= 400; ++i) {
            levels[static_cast<std::size_t>(i)] = bottom + (top - bottom) * i / 400.0;
            volumes[static_cast<std::size_t>(i)] = volumeBelow(a, levels[static_cast<std::size_t>(i)]);
        }
    }
    double level(double V) const {
        const auto it = std::lower_bound(volumes.begin(), volumes.end(), V);
        if (it == volumes.begin()) return levels.front();
        if (it == volumes.end()) return levels.back();
        const std::size_t i = static_cast<std::size_t>(it - volumes.begin());
        const double f = (V - volumes[i - 1]) / (volumes[i] - volumes[i - 1]);
        return levels[i - 1] + f * (levels[i] - levels[i - 1]);
    }
    static double orifice(double dp, double loss, double density) {
        return std::sqrt(2.0 * std::fabs(dp) / (loss * density));
    }
    void rates(double V, double n, double& dV, double& dn) const {
        const double L = level(V), vg = kTvol - V, rg = kRho * kG;
        const double p = vg > 0.0 ? n * kPatm / vg : kPatm + rg * L;
        dV = dn = 0.0;
        const double wall = a.at(kFloodX, kFloodWall), pipe = a.at(kFloodX, kFloodPipe);
        const double p1 = p + rg * std::max(0.0, wall - L), p2 = kPatm + rg * pipe;
        const double full = p2 - p1 - rg * (pipe - wall);
        if (wall > L || full > 0.0) {
            dV = (full < 0.0 ? -1.0 : 1.0) * kFloodArea * orifice(full, kFloodLoss, kRho);
        } else if (p2 < p1 && n > 0.0) {
            const double mean = (p1 + p2) / 2.0;
            dn = -kFloodArea * orifice(p2 - p1, kFloodLoss, kGas * mean / kPatm) * mean / kPatm;
        }
        if (pumpRate > 0.0) {
            dn += pumpRate;
        } else {
            const double pv = p + rg * std::max(0.0, a.at(kVentX, kVentWall) - L);
            if (pv < pumpPressure) {
                const double mean = (pv + pumpPressure) / 2.0;
                dn += kVentArea * orifice(pumpPressure - pv, kVentLoss, kGas * mean / kPatm) * mean / kPatm;
            }
        }
    }
    // Heun steps over one second, each at most 0.005 s and short enough to change
    // the gas space and the gas by at most a thousandth; the water between 0 and
    // the volume.
    void second(double& V, double& n) const {
        for (double t = 0.0; t < 1.0;) {
            double dV = 0.0, dn = 0.0, dV1 = 0.0, dn1 = 0.0;
            rates(V, n, dV, dn);
            double dt = std::min(0.005, 1.0 - t);
            const double vg = std::max(kTvol - V, 1.0E-7 * kTvol), gas = std::max(n, 1.0E-7 * kTvol);
            if (dV != 0.0) dt = std::min(dt, std::max(1.0E-7, 1.0E-3 * vg / std::fabs(dV)));
            if (dn != 0.0) dt = std::min(dt, std::max(1.0E-7, 1.0E-3 * gas / std::fabs(dn)));
            rates(std::clamp(V + dt * dV, 0.0, kTvol), std::max(0.0, n + dt * dn), dV1, dn1);
            V = std::clamp(V + dt * (dV + dV1) / 2.0, 0.0, kTvol * (1.0 - 1.0E-7));
            n = std::max(0.0, n + dt * (dn + dn1) / 2.0);
            t += dt;
        }
    }
};

struct Row {
    const char* name;
    std::string deck;
    double pressure, rate;
};

// The three decks of the issue: the run ends OK without a system error, leg 1's
// water stays between 0 and 100 per cent at every print, and from the valves'
// opening at 10 s it follows the integration within 1 per cent of the leg.
TEST(GasPumpDecks, LegFollowsIntegrationOfItsValves) {
    const Row rows[] = {
        {"pressure 2.5E5 below the sea at the flood valve, from dry, 150 s", gaspump::pressureBelowSea(), 2.5E5, 0.0},
        {"rate 0.5 from dry, 150 s", gaspump::rate("   0.", "1500.0"), 0.0, 0.5},
        {"rate 0.5 from 80 per cent full, 100 s", gaspump::rate("  80.", "1000.0"), 0.0, 0.5},
        {"rate 0.5 from full, 100 s", gaspump::rate(" 100.", "1000.0"), 0.0, 0.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> lines = runsOk(row.deck);
        const std::vector<Print> leg1 = history(lines, "LEG1"), leg2 = history(lines, "LEG2");
        ASSERT_GE(leg1.size(), 100u);
        ASSERT_EQ(leg1.size(), leg2.size());
        for (const Print& p : leg1)
            if (!(p.full >= 0.0 && p.full <= 100.0)) {
                ADD_FAILURE() << "at " << p.time << " s leg 1 " << p.full << " per cent flooded";
                break;
            }
        // From the print at 10 s, when both valves open.
        std::size_t i = 0;
        while (i < leg1.size() && leg1[i].time < 10.0) ++i;
        ASSERT_LT(i + 1, leg1.size());
        Leg leg{row.pressure, row.rate, {}, {}, {}};
        double V = leg1[i].full / 100.0 * kTvol;
        double n = leg1[i].pressure * (kTvol - V) / kPatm;
        if (V >= kTvol) {  // full: a cushion of a millionth at the run's pressure
            V = kTvol * (1.0 - 1.0E-6);
            n = leg1[i].pressure * (kTvol - V) / kPatm;
        }
        for (; i + 1 < leg1.size(); ++i) {
            // The attitude of this second: leg 2's two valves give the slope.
            const double rg = kRho * kG;
            const double drop = (leg2[i].floodOutside - leg2[i].ventOutside) / rg;
            const double span = std::hypot(kFloodX - kVentX, 4.5);
            Attitude at;
            at.slope = std::asin(drop / span) - std::atan2(4.5, kFloodX - kVentX);
            at.depth = (leg1[i].floodOutside - kPatm) / rg;
            leg.attitude(at);
            leg.second(V, n);
            const double run = leg1[i + 1].full / 100.0 * kTvol;
            if (std::fabs(run - V) > 0.01 * kTvol) {
                ADD_FAILURE() << "at " << leg1[i + 1].time << " s: run " << run << " m3, integration " << V << " m3";
                break;
            }
        }
    }
}

struct BlowOutRow {
    const char* name;
    std::string deck;
    std::string member;
    double pumpPressure, pumpRate;
    double floodD, floodLoss, ventD, ventLoss;
    double from;  // the gas has reached the flood valve by then
};

// The jacket on its side: once the pump has pushed the water down to the flood
// valve, the pump's gas leaves through it against the sea at its pipe's end and
// settles where the flood valve passes out what the vent lets in: at every print
// from then on both valves pass gas, the vent the pump's rate (a rate pump) or the
// rate the pump's pressure drives in (a pressure pump), the flood valve the same
// out, and the gas stands at the pressure at which the flood valve's law passes
// that rate against the printed sea pressure outside it.  Runs shortened to 200 s.
TEST(GasPumpDecks, GasReachingTheFloodValveLeavesThroughIt) {
    const std::string dry = "   35.8300    0.0000    6.0990    0.0000    0.6170    0.0000";
    const std::string half = "   35.8300    0.0000    5.8930   -0.1510    0.1570    0.0000";
    const BlowOutRow rows[] = {
        {"LEGB's rate pump of 0.3 m3/s from dry", gaspump::onItsSide("1.080E+05", "0.3000", "  0.0", dry, "2000.0"),
         "LEGB", 0.0, 0.3, 0.35, 2.0, 0.25, 4.0, 150.0},
        {"LEGB's rate pump of 2.0 m3/s from half full", gaspump::onItsSide("1.000E+05", "2.0000", " 50.0", half, "2000.0"),
         "LEGB", 0.0, 2.0, 0.35, 2.0, 0.25, 4.0, 150.0},
        {"LEGA's pressure pump of 1.6E5 Pa from half full", gaspump::onItsSide("1.600E+05", "0.3000", " 50.0", half, "2000.0"),
         "LEGA", 1.6E5, 0.0, 0.4, 3.0, 0.3, 2.5, 120.0},
    };
    for (const BlowOutRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<ValvePrint> prints = valvePrints(runsOk(row.deck), row.member);
        EXPECT_EQ(prints.size(), 200u);
        EXPECT_GE(std::count_if(prints.begin(), prints.end(), [&](const ValvePrint& p) { return p.time >= row.from; }), 50);
        const double b = areaOverLoss(row.floodD, row.floodLoss), a = areaOverLoss(row.ventD, row.ventLoss);
        double out = 0.0, in = 0.0, pumped = 0.0;
        const int failures = failuresSoFar();
        for (const ValvePrint& p : prints) {
            if (p.time < row.from) continue;
            const double p2f = p.member[7];
            double q = row.pumpRate, pb = 0.0;
            if (row.pumpRate > 0.0) {
                pb = std::sqrt(p2f * p2f + q * q * kGas * kPatm / b);
            } else {
                const double g2 = row.pumpPressure * row.pumpPressure;
                pb = std::sqrt((a * g2 + b * p2f * p2f) / (a + b));
                q = std::sqrt(a * (g2 - pb * pb) / (kGas * kPatm));
            }
            const std::string at = "at " + std::to_string(p.time) + " s";
            EXPECT_EQ(p.floodFluid, "GAS") << at;
            EXPECT_EQ(p.ventFluid, "GAS") << at;
            EXPECT_NEAR(p.member[3], pb, 50.0) << at;
            EXPECT_NEAR(p.vent[0], q, 0.01 + 0.01 * q) << at;
            // A few pascals across the flood valve pass a small rate: the jacket's
            // heave moves the rate of each print about the pump's.
            EXPECT_NEAR(p.member[4], -q, 0.05 + 0.02 * q) << at;
            out += p.member[4];
            in += p.vent[0];
            pumped += q;
            if (failuresSoFar() > failures) break;
        }
        // Over the prints, what the vent lets in the flood valve passes out.
        EXPECT_NEAR(-out, pumped, 0.01 * pumped);
        EXPECT_NEAR(in, pumped, 0.01 * pumped);
    }
}

// The column tilted, its flood valve at the lowest point of the compartment's
// wall, emptied by a pump of 5.0E5 Pa: the run drains it down to the valve (what
// stays lies within the free surface's placing, 1.0E-4 of the volume either side:
// two hundredths of a per cent) and ends OK without a system error;
// from then on no water passes, both valves pass gas, each printed rate is its
// valve's law at the printed pressures, and the gas follows the pressure at which
// the two balance.
TEST(GasPumpDecks, TiltedColumnEmptiedPassesThePumpsGasAndNoWater) {
    const std::vector<ValvePrint> prints = valvePrints(runsOk(gaspump::kTiltedColumn), "BASE");
    ASSERT_GE(prints.size(), 300u);
    const double b = areaOverLoss(0.4, 3.0), a = areaOverLoss(0.3, 2.5), g2 = 5.0E5 * 5.0E5;
    std::size_t empty = 0;
    while (empty < prints.size() && prints[empty].member[0] > 0.02) ++empty;
    ASSERT_LT(empty + 10, prints.size()) << "never drained";
    for (std::size_t i = empty + 1; i < prints.size(); ++i) {
        const ValvePrint& p = prints[i];
        const std::string at = "at " + std::to_string(p.time) + " s";
        EXPECT_LE(p.member[0], 0.02) << at;
        EXPECT_EQ(p.floodFluid, "GAS") << at;
        EXPECT_EQ(p.ventFluid, "GAS") << at;
        // Each printed rate is its valve's law at the printed pressures.
        const double gas = p.member[3], p2f = p.member[7];
        EXPECT_NEAR(p.member[4], -std::sqrt(b * (gas * gas - p2f * p2f) / (kGas * kPatm)), 0.01 * std::fabs(p.member[4]))
            << at;
        EXPECT_NEAR(p.vent[0], std::sqrt(a * (g2 - gas * gas) / (kGas * kPatm)), 0.01 * p.vent[0]) << at;
        // The gas follows the pressure at which the two balance as the column
        // heaves (the sea outside the flood valve moves by some 3E4 Pa), a few per
        // cent behind it.
        const double pb = std::sqrt((a * g2 + b * p2f * p2f) / (a + b));
        if (p.time >= prints[empty].time + 30.0) {
            EXPECT_NEAR(gas, pb, 0.05 * pb) << at;
        }
        if (::testing::Test::HasFailure()) break;
    }
}

// The guide's column, its flood valve 0.4 m, 2.0 m, 4.0 m or as wide as the bore
// (7.92 m), heaving on its point mass: a pressure pump of 1.0E6 Pa from half
// full, and a rate pump of 500 m3/s from empty, its gas at four atmospheres (above
// the sea at its flood valve, 3.93E5) and the flood valve at the compartment's
// bottom.  Over every step and every two seconds from the valves' opening at
// 10 s, the gas (Boyle's law on the printed pressure and water) changes by what
// the printed gas rates of the steps pass, within 1 per cent of the gas the vent
// lets in and the resolution of the printed figures (half a unit of the last
// digit of the fill, the pressure and each rate); the empty member stays empty and
// no print shows water coming in through its flood valve.
TEST(GasPumpDecks, BigFloodValvesPassTheGasTheyPrint) {
    struct Pump {
        const char* name;
        std::string card, fill;
        bool empty;
    };
    const Pump pumps[] = {
        {"pressure 1.0E6 Pa from half full", " 1.000E+06    0.0000", "  50. 100.", false},
        {"rate 500 m3/s from empty", "       0.0    500.00", "   0. 400.", true},
    };
    const double tvol = M_PI / 4.0 * 7.92 * 7.92 * 10.0;
    for (const Pump& pump : pumps)
        for (const char* flood : {"       0.4", "       2.0", "       4.0", "      7.92"}) {
            SCOPED_TRACE(std::string(pump.name) + ", flood valve" + flood + " m");
            const std::vector<ValvePrint> prints = valvePrints(runsOk(column(flood, pump.card, pump.fill, pump.empty)), "BASE");
            ASSERT_EQ(prints.size(), 300u);
            auto gas = [&](const ValvePrint& p) { return p.member[3] * tvol * (1.0 - p.member[0] / 100.0) / kPatm; };
            // Half a unit of the last digit of the fill (F9.2) and the pressure
            // (E13.4) as gas at one atmosphere.
            auto resolution = [&](const ValvePrint& p) {
                const double unit = std::pow(10.0, std::floor(std::log10(p.member[3])) - 4.0);
                return 0.5 * (p.member[3] * tvol * 1.0E-4 + unit * tvol * (1.0 - p.member[0] / 100.0)) / kPatm;
            };
            auto passed = [](const ValvePrint& p) {
                return 0.1 * ((p.ventFluid == "GAS" ? p.vent[0] : 0.0) + (p.floodFluid == "GAS" ? p.member[4] : 0.0));
            };
            const int failures = failuresSoFar();
            for (const std::size_t span : {std::size_t{1}, std::size_t{20}})
                for (std::size_t i = 100; i + span < prints.size(); ++i) {
                    double printed = 0.0, in = 0.0;
                    for (std::size_t j = i; j < i + span; ++j) {
                        printed += passed(prints[j]);
                        in += 0.1 * std::fabs(prints[j].vent[0]);
                    }
                    const double slack = resolution(prints[i]) + resolution(prints[i + span]) + 0.001 * span;
                    EXPECT_NEAR(gas(prints[i + span]) - gas(prints[i]), printed, 0.01 * in + slack)
                        << "from " << prints[i].time << " s over " << span << " step(s)";
                    if (failuresSoFar() > failures) break;
                }
            if (!pump.empty) continue;
            for (const ValvePrint& p : prints) {
                EXPECT_EQ(p.member[0], 0.0) << "at " << p.time << " s";
                EXPECT_NE(p.floodFluid, "WATER") << "at " << p.time << " s";
                if (failuresSoFar() > failures) break;
            }
        }
}

}  // namespace
