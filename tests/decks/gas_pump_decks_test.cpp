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

const double kPatm = static_cast<double>(2116.224f) * static_cast<double>(47.88028f);
const double kG = static_cast<double>(9.81f);
constexpr double kRho = 1025.64, kGas = 1.22245;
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
    double time = 0.0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.size() < 116 || l.substr(30, name.size()) != name) continue;
        if (l.substr(1, 7) != std::string(7, ' ')) time = std::stod(l.substr(1, 7));
        Print p;
        p.time = time;
        p.full = std::stod(l.substr(35, 9));
        p.pressure = std::stod(l.substr(62, 13));
        p.floodOutside = std::stod(l.substr(104, 12));
        p.ventOutside = std::stod(lines[i + 1].substr(104, 12));
        out.push_back(p);
    }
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
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "pump.inp", row.deck);
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=pump"});
        const auto log = dir.path() / "pump.LOG";
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(deckrun::hasLine(log, " *** OSKAVERNIM ENDED - OK ***"));
        EXPECT_FALSE(deckrun::hasText(log, "SYSTEM LOGIC ERROR"));
        const std::vector<std::string> lines = deckrun::readLines(log);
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

}  // namespace
