// A valve-flooded member with a gas pump, run step by step as the launch driver
// runs it (the stage call, then the sub-steps of two passes), against an
// independent integration of the same member written here: small time steps of
// the two valves' orifice laws, isothermal gas, and the pump outside the vent
// valve (a rate pump delivers its rate of gas at one atmosphere; a pressure pump
// delivers while the gas inside at the vent is below its pressure and takes
// none back).  The member is a vertical tube held still.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "jobcontrol/runfiles.h"
#include "launch_flood_fixture.h"

namespace osk::floodtest {
namespace {

using namespace launchflood;

// The tube: inner diameter 2, from z = -30 up to z = -10.  The flood valve's
// wall node at the bottom, its pipe end 1 below; the vent valve's wall node 0.5
// below the top, its pipe end 1 above that.  Sea pressure at the flood valve's
// pipe end PATM + 1025 x 9.81 x 31 = 4.13E5, at the vent's 1.97E5.
constexpr double kBottom = -30.0, kTop = -10.0, kDiameter = 2.0;
constexpr double kFloodWall = -30.0, kFloodPipe = -31.0, kVentWall = -10.5, kVentPipe = -9.5;
constexpr double kFloodD = 0.2, kFloodLoss = 3.0, kVentD = 0.15, kVentLoss = 2.5;
constexpr double kGas = 1.2224455;
constexpr double kDt = 0.1;
constexpr int kSteps = 3000;  // 300 s

struct Case {
    const char* name;
    double full;      // per cent flooded at the start (gas at one atmosphere)
    double pressure;  // pump pressure (Pa), 0 for none
    double rate;      // pump rate (m3/s at one atmosphere), 0 for none
    bool vent;        // the vent valve opens at 0 s
    // The flood valve's wall node and pipe end: at the bottom, or above it, where
    // the gas reaches the valve with water left below it.
    double floodWall = kFloodWall, floodPipe = kFloodPipe;
    double gas = -1.0;  // the gas at the start as volume at one atmosphere over the member's, -1: at one atmosphere
    // The vent's pipe end and diameter: without a pump, a vent led up into the air
    // passes gas out to it and in from it while its wall node stands in the gas,
    // and water up its pipe once the water inside covers that node.
    double ventPipe = kVentPipe, ventD = kVentD;
    double floodD = kFloodD;  // the flood valve's diameter
};

// The independent member: water volume V and gas n (volume at PATM).
struct Oracle {
    Case c;
    double area = kPi / 4.0 * kDiameter * kDiameter;
    double tvol = area * (kTop - kBottom);

    static double orifice(double dp, double loss, double density) {
        return std::sqrt(2.0 * std::fabs(dp) / (loss * density));
    }
    // dV/dt and dn/dt at the state.
    void rates(double V, double n, double& dV, double& dn) const {
        const double g = kG, rho = kRho, patm = kPatm;
        const double a1 = kPi / 4.0 * c.floodD * c.floodD, a2 = kPi / 4.0 * c.ventD * c.ventD;
        const double h = kBottom + V / area;
        const double vg = tvol - V;
        const double p = vg > 0.0 ? n * patm / vg : patm - rho * g * h;
        dV = dn = 0.0;
        // Flood valve: water by the full pipe's drop while its wall node is under
        // the water inside, or while the sea pushes in; else gas out.
        const double p1 = p + rho * g * (V > 0.0 ? std::max(0.0, h - c.floodWall) : 0.0);
        const double p2 = patm + rho * g * (-c.floodPipe);
        const double full = p2 - p1 + rho * g * (c.floodPipe - c.floodWall);
        if ((V > 0.0 && c.floodWall < h) || full > 0.0) {
            dV = (full < 0.0 ? -1.0 : 1.0) * a1 * orifice(full, kFloodLoss, rho);
        } else if (p2 < p1 && n > 0.0) {
            const double mean = (p1 + p2) / 2.0;
            dn = -a1 * orifice(p2 - p1, kFloodLoss, kGas * mean / patm) * mean / patm;
        }
        if (!c.vent) return;
        if (c.rate == 0.0 && c.pressure == 0.0) {
            const double pv = p + rho * g * (V > 0.0 ? std::max(0.0, h - kVentWall) : 0.0);
            const double outside = patm + rho * g * std::max(0.0, -c.ventPipe);
            if (V > 0.0 && kVentWall < h) {
                const double up = outside - pv + rho * g * (c.ventPipe - kVentWall);
                if (up < 0.0 || c.ventPipe < 0.0) dV += (up < 0.0 ? -1.0 : 1.0) * a2 * orifice(up, kVentLoss, rho);
            } else if ((pv > outside && n > 0.0) || (pv < outside && c.ventPipe >= 0.0)) {
                const double mean = (pv + outside) / 2.0;
                dn += (pv > outside ? -1.0 : 1.0) * a2 * orifice(outside - pv, kVentLoss, kGas * mean / patm) * mean / patm;
            }
            return;
        }
        if (c.rate > 0.0) {
            dn += c.rate;
        } else if (c.pressure > 0.0) {
            const double pv = p + rho * g * std::max(0.0, h - kVentWall);
            if (pv < c.pressure) {
                const double mean = (pv + c.pressure) / 2.0;
                dn += a2 * orifice(c.pressure - pv, kVentLoss, kGas * mean / patm) * mean / patm;
            }
        }
    }
    // Heun steps, each short enough to change the gas space and the gas by at
    // most a thousandth, up to time t.  The water stays between 0 and the volume.
    void advance(double& V, double& n, double& t, double until) const {
        while (t < until) {
            double dV = 0.0, dn = 0.0;
            rates(V, n, dV, dn);
            double dt = std::min(1.0E-3, until - t);
            const double vg = tvol - V;
            if (dV != 0.0) dt = std::min(dt, std::max(1.0E-7, 1.0E-3 * std::max(vg, 1.0E-7 * tvol) / std::fabs(dV)));
            if (dn != 0.0) dt = std::min(dt, std::max(1.0E-7, 1.0E-3 * std::max(n, 1.0E-7 * tvol) / std::fabs(dn)));
            const double V1 = std::clamp(V + dt * dV, 0.0, tvol * (1.0 - 1.0E-7)), n1 = std::max(0.0, n + dt * dn);
            double dV1 = 0.0, dn1 = 0.0;
            rates(V1, n1, dV1, dn1);
            V = std::clamp(V + dt * (dV + dV1) / 2.0, 0.0, tvol * (1.0 - 1.0E-7));
            n = std::max(0.0, n + dt * (dn + dn1) / 2.0);
            t += dt;
        }
    }
};

class GasPump : public FloodStep {
protected:
    // A fresh run with the member of the case alone, its valves opened at 0 s
    // (the vent only with c.vent); time 0.
    int build(const Case& c) {
        again();
        FLDCON(4) = 335.0;
        TSTEP.DT(4) = kDt;
        TSTEP.TIMNOW = 0.0;
        member(2, {0, 0, kBottom}, {0, 0, kTop}, kDiameter);
        const int k = members_;
        const std::array<std::array<double, 3>, 4> points = {
            {{0, 0, c.floodWall}, {0, 0, c.floodPipe}, {0, 0, kVentWall}, {0, 0, c.ventPipe}}};
        for (int p = 0; p < 4; ++p)
            for (int i = 1; i <= 3; ++i) cfcoor(i, 3 + p, k) = points[static_cast<std::size_t>(p)][static_cast<std::size_t>(i - 1)];
        CFPROP(9, k) = kGas;
        CFPROP(10, k) = c.floodD;
        CFPROP(11, k) = kFloodLoss;
        CFPROP(12, k) = c.ventD;
        CFPROP(13, k) = kVentLoss;
        ICFPAR(4, k) = 1;
        FLDNAM(k) = "PUMP1";
        RCFPAR(7, k) = c.pressure;
        RCFPAR(8, k) = c.rate;
        const double tvol = CFPROP(1, k);
        RCFVAR(1, k) = c.full / 100.0 * tvol;
        RCFVAR(3, k) = c.gas >= 0.0 ? c.gas : (1.0 - c.full / 100.0);
        FLDTAB.NVLVEV = c.vent ? 2 : 1;
        FLDTAB.VLVTIM(1) = 0.0, FLDTAB.VLVMEM(1) = k, FLDTAB.VLVNUM(1) = 0, FLDTAB.VLVNEW(1) = 1;
        FLDTAB.VLVTIM(2) = 0.0, FLDTAB.VLVMEM(2) = k, FLDTAB.VLVNUM(2) = 1, FLDTAB.VLVNEW(2) = 1;
        return k;
    }
    // One launch time step of the flooding routines, as the driver calls them.
    void step(int element) {
        startFloodSubSteps(kDt, 0.1);
        int code = 0;
        FLDSUB.ISUB = 0;
        TSTEP.STAGE = 0;
        CFVTUB(1, 1, element, code);
        CFBOPV();
        for (int n = 1; n <= FLDSUB.NSUB; ++n) {
            FLDSUB.ISUB = n;
            for (int pass = 1; pass <= 2; ++pass) {
                CFVTUB(1, 1, element, code);
                CFBOPV();
                CFIINV();
            }
        }
        TSTEP.TIMNOW += kDt;
    }
    // The gaps of a run against the integration: the water (share of the volume,
    // at every second), the gas pressure (share of the pressure, at every second
    // from `settled` on) and the water rate of each step while water leaves (share
    // of that rate).
    struct Gaps {
        double water = 0.0, pressure = 0.0, waterRate = 0.0;
    };
    // Runs the case for 300 s against the integration: the water within 1 per cent
    // of the volume at every second, never below 0 nor above the volume, no error
    // counted, and a rate pump's vent passing the pump's rate at every step.
    Gaps againstIntegration(const Case& c, double settled = 1.0E30) {
        Gaps gaps;
        const int k = build(c);
        const int element = floodedMemberElement(1, 1);
        const Oracle oracle{c};
        const double tvol = CFPROP(1, k);
        EXPECT_NEAR(tvol, oracle.tvol, 1e-9 * tvol);
        double V = RCFVAR(1, k), n = RCFVAR(3, k) * tvol, t = 0.0;
        if (c.full == 100.0) {  // a cushion of a millionth at the no-flow pressure
            V = tvol * (1.0 - 1.0E-6);
            n = (tvol - V) * (kPatm - kRho * kG * kTop) / kPatm;
        }
        const int fatal = IOUNIT.NFATAL;
        for (int s = 1; s <= kSteps; ++s) {
            const double w0 = RCFVAR(1, k), n0 = RCFVAR(3, k) * tvol;
            step(element);
            const double w = RCFVAR(1, k);
            if (!(w >= 0.0 && w <= tvol && RCFVAR(3, k) >= 0.0)) {
                ADD_FAILURE() << "step " << s << ": water " << w << " of " << tvol << ", air " << RCFVAR(3, k);
                break;
            }
            if (c.vent && c.rate > 0.0 && RCFVAR(3, k) > 0.0 && !(std::fabs(RCFVAR(16, k) - c.rate) <= 1e-9 * c.rate)) {
                ADD_FAILURE() << "step " << s << ": the vent passes " << RCFVAR(16, k) << " of the pump's " << c.rate;
                break;
            }
            // The water rate the step applied against the integration's rates at
            // its two ends, while a rate pump drives water out with the wall node
            // of the flood valve under water from start to end.
            double dv0 = 0.0, dn0 = 0.0, dv1 = 0.0, dn1 = 0.0;
            oracle.rates(w0, n0, dv0, dn0);
            oracle.rates(w, RCFVAR(3, k) * tvol, dv1, dn1);
            const double low = kBottom + std::min(w0, w) / oracle.area;
            if (c.rate > 0.0 && dv0 < 0.0 && dv1 < 0.0 && low > c.floodWall + 0.01 && std::max(w0, w) < 0.99 * tvol) {
                const double gap = std::fabs((w - w0) / kDt - (dv0 + dv1) / 2.0) / std::fabs((dv0 + dv1) / 2.0);
                gaps.waterRate = std::max(gaps.waterRate, gap);
            }
            if (s % 10 != 0) continue;
            oracle.advance(V, n, t, s * kDt);
            gaps.water = std::max(gaps.water, std::fabs(w - V) / tvol);
            if (std::fabs(w - V) > 0.01 * tvol) {
                ADD_FAILURE() << "at " << s * kDt << " s: run " << w << ", integration " << V;
                break;
            }
            if (s * kDt >= settled) {
                const double pr = RCFVAR(3, k) * tvol * kPatm / (tvol - w), po = n * kPatm / (tvol - V);
                gaps.pressure = std::max(gaps.pressure, std::fabs(pr - po) / po);
            }
        }
        EXPECT_EQ(IOUNIT.NFATAL, fatal);
        return gaps;
    }
};

// Both pump forms, from dry, part full and full, the vent open and shut, the pump
// pressure below and above the sea pressure at each valve (1.97E5 at the vent's
// pipe end, 2.07E5 at its wall node, 4.13E5 at the flood valve's pipe end): the
// water of the run against the integration, within 1 per cent of the member's
// volume at every second of 300 s; the water never below 0 nor above the volume,
// and no error counted.
TEST_F(GasPump, MemberAgainstIntegrationOfItsValves) {
    const Case cases[] = {
        {"rate 0.2 from dry", 0.0, 0.0, 0.2, true},
        {"rate 0.2 half full", 50.0, 0.0, 0.2, true},
        {"rate 0.2 from full", 100.0, 0.0, 0.2, true},
        {"rate 2.0 from dry: blown down to the flood valve", 0.0, 0.0, 2.0, true},
        {"pressure 5E5 above the sea at both valves, from dry", 0.0, 5.0E5, 0.0, true},
        {"pressure 5E5 above the sea at both valves, from full", 100.0, 5.0E5, 0.0, true},
        {"pressure 3E5 between the two, from dry", 0.0, 3.0E5, 0.0, true},
        {"pressure 3E5 between the two, 70 per cent full", 70.0, 3.0E5, 0.0, true},
        {"pressure 2E5 between the sea at the vent's pipe end and at its wall node, from dry", 0.0, 2.0E5, 0.0, true},
        {"pressure 1.5E5 below the sea at both valves, from dry", 0.0, 1.5E5, 0.0, true},
        {"pressure 1.5E5 below the sea at both valves, from full", 100.0, 1.5E5, 0.0, true},
        {"pressure 5E5, vent shut", 0.0, 5.0E5, 0.0, false},
        {"rate 0.2, vent shut, half full", 50.0, 0.0, 0.2, false},
        {"rate 20 half full", 50.0, 0.0, 20.0, true},
        {"pressure 1.0E6 half full", 50.0, 1.0E6, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        againstIntegration(c);
    }
}

// Without a pump, the vent led up into the air 11 m above its wall node (its pipe
// end at +0.5): the vent as the pump tests' (0.15 m), 1 mm, and as wide as the
// bore (2.0 m), beside a flood valve of 0.6 m, from dry, half full and nearly full
// (the gas at one atmosphere).  The sea comes in through the flood valve and the
// air goes out through the vent until the water covers the vent's wall node, 0.5 m
// below the top; the gas above it then passes no more and holds the water.  The
// run against the integration: the water within 1 per cent of the member's
// volume at every second of 300 s, and the gas pressure from 100 s on within 1
// per cent.  The gas held is what stands above the vent's wall node when the
// water reaches it, 2.5 per cent of the volume, which the free surface places
// within 1.0E-4 of the volume: 0.4 per cent of that gas.
TEST_F(GasPump, UnpumpedMemberAgainstIntegrationOfItsValves) {
    for (const double vent : {0.15, 0.001, 2.0})
        for (const double full : {0.0, 50.0, 99.0}) {
            Case c{"vented to the air", full, 0.0, 0.0, true};
            c.ventPipe = 0.5;
            c.ventD = vent;
            c.floodD = 0.6;
            SCOPED_TRACE("vent " + std::to_string(vent) + " m, " + std::to_string(full) + " per cent full");
            const Gaps gaps = againstIntegration(c, 100.0);
            EXPECT_LE(gaps.pressure, 0.01);
        }
}

// The flood valve 2 m above the bottom (wall node at -28, pipe end at -29, the sea
// there at 3.93E5): once the pump has pushed the water down to it, the gas leaves
// through it against the sea at its pipe's end and settles where the valve passes
// out what the vent lets in.  Through each valve the rate at one atmosphere is
// Q^2 DENSG PATM = (A^2 / CL) (P_high^2 - P_low^2) (the gas density at the mean
// of the two pressures), so a rate pump's gas settles at
// P^2 = P2f^2 + Q^2 DENSG PATM CL1 / A1^2, and a pressure pump's where
// A2^2 / CL2 (GPRES^2 - P^2) = A1^2 / CL1 (P^2 - P2f^2).  Rates that stall the
// gas above or below that pressure, and pressure pumps on each side of the sea
// at the flood valve: the run against the integration (water, and the gas
// pressure from 100 s on within 0.2 per cent), the water rate of each step within
// 0.5 per cent of the integration's, and at 300 s the gas at the closed form with
// the flood valve passing out what the vent lets in.
TEST_F(GasPump, GasReachingTheFloodValveLeavesThroughIt) {
    constexpr double kWall = -28.0, kPipe = -29.0;
    struct Row {
        Case c;
        bool blowsOut;
    };
    const Row rows[] = {
        {{"rate 0.05, the gas near the flood valve", 15.0, 0.0, 0.05, true, kWall, kPipe, 3.3}, true},
        {{"rate 0.3, the gas near the flood valve", 15.0, 0.0, 0.3, true, kWall, kPipe, 3.3}, true},
        {{"rate 2.0 half full", 50.0, 0.0, 2.0, true, kWall, kPipe, 1.9}, true},
        {{"rate 20 half full at one atmosphere", 50.0, 0.0, 20.0, true, kWall, kPipe}, true},
        {{"pressure 5E5 from dry", 0.0, 5.0E5, 0.0, true, kWall, kPipe}, true},
        {{"pressure 4E5 (the sea at the flood valve 3.93E5), half full", 50.0, 4.0E5, 0.0, true, kWall, kPipe, 1.9}, true},
        {{"pressure 3.6E5, below the sea at the flood valve, half full", 50.0, 3.6E5, 0.0, true, kWall, kPipe, 1.9}, false},
        {{"pressure 1.0E6 half full", 50.0, 1.0E6, 0.0, true, kWall, kPipe}, true},
    };
    const double a1 = kPi / 4.0 * kFloodD * kFloodD, a2 = kPi / 4.0 * kVentD * kVentD;
    const double b = a1 * a1 / kFloodLoss, a = a2 * a2 / kVentLoss;
    const double p2f = kPatm + kRho * kG * (-kPipe);
    for (const Row& row : rows) {
        const Case& c = row.c;
        SCOPED_TRACE(c.name);
        const Gaps gaps = againstIntegration(c, 100.0);
        EXPECT_LE(gaps.pressure, 0.002);
        EXPECT_LE(gaps.waterRate, 0.005);
        const int k = 1;
        const double tvol = CFPROP(1, k);
        const double p = RCFVAR(3, k) * tvol * kPatm / (tvol - RCFVAR(1, k));
        if (!row.blowsOut) {
            EXPECT_GT(CFZPOS(1, k), kWall + 1.0);  // the water stays above the flood valve
            continue;
        }
        const double q = c.rate > 0.0 ? c.rate
                                      : std::sqrt(a * b / (a + b) * (c.pressure * c.pressure - p2f * p2f) / (kGas * kPatm));
        const double pb = c.rate > 0.0 ? std::sqrt(p2f * p2f + q * q * kGas * kPatm / b)
                                       : std::sqrt((a * c.pressure * c.pressure + b * p2f * p2f) / (a + b));
        EXPECT_NEAR(p, pb, 1.0E-4 * pb);
        EXPECT_EQ(VLVSTA(2, k), 1);  // gas through the flood valve
        EXPECT_NEAR(RCFVAR(15, k), -q, 0.01 * q);
        EXPECT_NEAR(RCFVAR(16, k), q, 0.01 * q);
    }
}

// A rate pump at its equilibrium with the water leaving: the gas comes in at the
// pump's rate (volume at one atmosphere) and displaces the water it makes room
// for at the gas pressure, Q PATM / P, which the flood valve's orifice law passes
// at that pressure.  The member set at that pressure (found here by bisection of
// the balance of the two) takes one step: the water it loses over the step, the
// flood valve's printed rate and the orifice law all agree within 0.5 per cent,
// and the gas it gains is the pump's rate, in their own units.
TEST_F(GasPump, RatePumpAtItsEquilibriumPassesWaterAtTheGasPressure) {
    const double area = kPi / 4.0 * kDiameter * kDiameter, a1 = kPi / 4.0 * kFloodD * kFloodD;
    for (const double q : {0.2, 2.0, 20.0})
        for (const double full : {30.0, 80.0}) {
            SCOPED_TRACE(std::to_string(q) + " m3/s, " + std::to_string(full) + " per cent");
            const int k = build({"", full, 0.0, q, true});
            const double tvol = CFPROP(1, k), V = RCFVAR(1, k);
            const double pnflow = kPatm - kRho * kG * (kBottom + V / area);
            auto water = [&](double p) { return a1 * std::sqrt(2.0 * (p - pnflow) / (kRho * kFloodLoss)); };
            double lo = pnflow, hi = pnflow + 1.0E7;
            for (int i = 0; i < 200; ++i) {
                const double mid = (lo + hi) / 2.0;
                (water(mid) < q * kPatm / mid ? lo : hi) = mid;
            }
            const double p = (lo + hi) / 2.0;
            RCFVAR(3, k) = p * (tvol - V) / (kPatm * tvol);
            const double n = RCFVAR(3, k) * tvol;
            step(floodedMemberElement(1, 1));
            const double applied = (RCFVAR(1, k) - V) / kDt;
            EXPECT_NEAR(applied, -water(p), 0.005 * water(p));
            EXPECT_NEAR(RCFVAR(15, k), applied, 0.005 * water(p));
            EXPECT_NEAR((RCFVAR(3, k) * tvol - n) / kDt, q, 0.005 * q);
        }
}

// A pump at its equilibrium with a last little water in the member, less than its
// equilibrium flow takes in one step: the step empties the member and no further
// (the water 0, never below), and from then on the empty member passes no water,
// wherever its flood valve stands: its flood valve passes the pump's gas out.  The equilibrium is found here by
// bisection of the balance of the gas the vent lets in and the water the flood
// valve's orifice law passes out at the gas pressure.
TEST_F(GasPump, PumpedMemberDrainsToEmptyAndNoFurther) {
    const double area = kPi / 4.0 * kDiameter * kDiameter, a1 = kPi / 4.0 * kFloodD * kFloodD;
    const double a2 = kPi / 4.0 * kVentD * kVentD;
    const Case cases[] = {
        {"rate 2.0", 0.0, 0.0, 2.0, true},
        {"pressure 5E5", 0.0, 5.0E5, 0.0, true},
        // The wall node 0.5 below the tube's bottom, where a node off the tube's end
        // would put it: the water of a member holding some would stand above it.
        {"pressure 5E5, the flood valve below the bottom", 0.0, 5.0E5, 0.0, true, -30.5, -31.5},
    };
    for (const Case& c : cases)
        for (const double last : {0.002, 0.02}) {  // m3
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(last) + " m3 left");
            const int k = build(c);
            const double tvol = CFPROP(1, k);
            RCFVAR(1, k) = last;
            const double pnflow = kPatm - kRho * kG * (kBottom + last / area);
            auto water = [&](double p) { return a1 * std::sqrt(2.0 * (p - pnflow) / (kRho * kFloodLoss)); };
            auto gas = [&](double p) {  // at one atmosphere
                if (c.rate > 0.0) return c.rate;
                return a2 * std::sqrt((c.pressure * c.pressure - p * p) / (kVentLoss * kGas * kPatm));
            };
            double lo = pnflow, hi = c.rate > 0.0 ? pnflow + 1.0E7 : c.pressure;
            for (int i = 0; i < 200; ++i) {
                const double mid = (lo + hi) / 2.0;
                (water(mid) * mid < gas(mid) * kPatm ? lo : hi) = mid;
            }
            const double p = (lo + hi) / 2.0;
            ASSERT_GT(water(p) * kDt, last);
            RCFVAR(3, k) = p * (tvol - last) / (kPatm * tvol);
            const int fatal = IOUNIT.NFATAL;
            for (int s = 1; s <= 20; ++s) {
                step(floodedMemberElement(1, 1));
                ASSERT_EQ(RCFVAR(1, k), 0.0) << "step " << s;
                if (s == 1) continue;
                EXPECT_EQ(VLVSTA(2, k), 1) << "step " << s;  // gas through the flood valve
                EXPECT_LT(RCFVAR(15, k), 0.0) << "step " << s;
            }
            EXPECT_EQ(IOUNIT.NFATAL, fatal);
        }
}

// A pressure pump below the gas inside at the vent delivers nothing: the member
// half full with gas at two atmospheres (2.03E5) and a pump at 1.5E5 runs to the
// bit as the same member with its vent shut and no pump, while the sea
// compresses the gas further.
TEST_F(GasPump, PumpThatCannotDeliverChangesNothing) {
    std::array<std::array<double, 3>, kSteps / 10> run[2];
    for (int pumped = 0; pumped <= 1; ++pumped) {
        const Case c{"", 50.0, pumped ? 1.5E5 : 0.0, 0.0, pumped == 1};
        const int k = build(c);
        RCFVAR(3, k) = 1.0;
        const int element = floodedMemberElement(1, 1);
        for (int s = 1; s <= kSteps; ++s) {
            step(element);
            if (s % 10 == 0) run[pumped][static_cast<std::size_t>(s / 10 - 1)] = {RCFVAR(1, k), RCFVAR(3, k), RCFVAR(6, k)};
        }
        EXPECT_EQ(VLVSTA(4, k), 0);  // nothing passes the vent
    }
    EXPECT_GT(run[0].back()[0], run[0].front()[0] + 1.0);  // the sea came in
    for (std::size_t i = 0; i < run[0].size(); ++i) ASSERT_EQ(run[0][i], run[1][i]) << (i + 1) << " s";
}

// The rate pump's equilibrium for any no-flow pressure, down to a free surface
// 10 m above the sea (no-flow pressure 0): the root of p^2 (p - pnflow) = c,
// above pnflow, however far the no-flow pressure lies below c^(1/3).
TEST(GasPumpEquilibrium, RatePressureIsTheRootAbovePnflow) {
    for (const double pn : {0.0, 1.0, 1.0E3, 1.0E5, 1.0E6})
        for (const double c : {1.0E6, 2.5E14, 1.0E18}) {
            double perror = 1.0;
            const double p = flood::pumpingRatePressure(c, pn, perror);
            EXPECT_GT(p, pn) << pn << " " << c;
            // The residual at the rounding of the terms.
            EXPECT_NEAR(p * p * p - pn * p * p, c, 1e-12 * std::max(p * p * p, c)) << pn << " " << c;
            EXPECT_LE(perror, 1e-10);
        }
}

// A pump blows a full member down from the top of a sloping tube, where the
// volume below a level hardly grows with the level: the leg of a jacket on its
// side (inner diameter 2.5, 66 long, rising at 5.9 degrees).  Every water volume
// from full down to 99.8 per cent finds its level with no error counted, the
// volume below it within 1.0E-4 of the member's volume of the water.
TEST_F(GasPump, LevelNearTheTopOfASlopingTube) {
    const std::array<double, 3> low{0, 0, -20};
    const int e = member(2, low, rising(low, 66.0, 5.9), 2.5);
    const double tvol = CFPROP(1, 1);
    const int fatal = IOUNIT.NFATAL;
    for (int i = 0; i <= 200; ++i) {
        const double wvol = tvol * (1.0 - 1.0E-5 * i);
        RCFVAR(1, 1) = wvol;
        CFZPOS(1, 1) = 99.0;
        int code = 0;
        CFVTUB(1, 1, e, code);
        ASSERT_EQ(IOUNIT.NFATAL, fatal) << i;
        ASSERT_NE(CFZPOS(1, 1), 99.0) << i;
        EXPECT_NEAR(RCFVAR(4, 1), wvol, 1.0E-4 * tvol) << i;
    }
}

}  // namespace
}  // namespace osk::floodtest
