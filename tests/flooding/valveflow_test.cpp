// Valve flows of valve-flooded members: the quasi-steady and pumping equilibria
// against the flows they balance, the valve events, the regimes and their
// whole-step solutions (the water-only one against Boyle's law as the entrapped
// air of the flotation analysis finds it), the warnings, and the valve-flooding
// history with its report, decoded by an independent reader.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "flooding/compartments.h"
#include "jobcontrol/catalogues.h"
#include "launch_flood_fixture.h"
#include "water_oracle.h"

namespace osk::floodtest {
namespace {

using namespace launchflood;

const double kPi32 = static_cast<double>(3.141592f);

class ValveFlow : public FloodStep {
protected:
    void SetUp() override {
        FloodStep::SetUp();
        TSTEP.DT(4) = 1.0;
    }
    // Member k's valves: flood valve wall and pipe end, diameter, loss; the vent
    // valve likewise (none when vd is 0); gas density.
    void valves(int k, const std::array<double, 3>& fw, const std::array<double, 3>& fp, double fd, double fl,
                const std::array<double, 3>& vw, const std::array<double, 3>& vp, double vd, double vl,
                double densg = 1.2224455) {
        for (int i = 1; i <= 3; ++i) {
            cfcoor(i, 3, k) = fw[static_cast<std::size_t>(i - 1)];
            cfcoor(i, 4, k) = fp[static_cast<std::size_t>(i - 1)];
            cfcoor(i, 5, k) = vw[static_cast<std::size_t>(i - 1)];
            cfcoor(i, 6, k) = vp[static_cast<std::size_t>(i - 1)];
        }
        CFPROP(9, k) = densg;
        CFPROP(10, k) = fd;
        CFPROP(11, k) = fl;
        CFPROP(12, k) = vd;
        CFPROP(13, k) = vl;
        ICFPAR(4, k) = vd > 0.0 ? 1 : 0;
        FLDNAM(k) = "VM00" + std::to_string(k - 1);
    }
    // A horizontal member at z = -10 (D 1, L 10) with both valves: the flood valve
    // at the bottom with its pipe end level with it, the vent valve at the top with
    // its pipe end 1 above the water; both open.
    int standard() {
        member(2, {0, 0, -10}, {10, 0, -10}, 1.0);
        const int k = members_;
        valves(k, {5, 0, -10.5}, {5, 0, -10.5}, 0.2, 1.0, {5, 0, -9.5}, {5, 0, 1}, 0.1, 1.5);
        VLVSTA(1, k) = VLVSTA(3, k) = 1;
        return k;
    }
    // A vertical member from `low` up to `high` full of gas, whose flood valve at
    // the bottom (D 0.4, loss 1.0, its pipe end level with it) opens at 0 s, and
    // no vent valve: the free surface, then the stage call of the first step.
    // Returns its element.
    int gasFilledFirstStep(const std::array<double, 3>& low, const std::array<double, 3>& high, double din,
                           double densg = 1.2224455) {
        const int e = member(2, low, high, din);
        const int k = members_;
        CFPROP(8, k) = MATTAB.MATP1(water_);
        valves(k, low, low, 0.4, 1.0, high, high, 0.0, 0.0, densg);
        RCFVAR(1, k) = 0.0;
        RCFVAR(3, k) = 1.0;
        FLDTAB.NVLVEV = 1;
        FLDTAB.VLVTIM(1) = 0.0, FLDTAB.VLVMEM(1) = k, FLDTAB.VLVNUM(1) = 0, FLDTAB.VLVNEW(1) = 1;
        TSTEP.TIMNOW = 0.0;
        int code = 0;
        CFVTUB(1, 1, e, code);
        stage();
        return e;
    }
    void subStep() {
        FLDSUB.ISUB = 1;
        TSTEP.STAGE = 0;
        CFBOPV();
    }
    void stage() {
        FLDSUB.ISUB = 0;
        TSTEP.STAGE = 0;
        CFBOPV();
    }
    // One sub-step of length dt, both its passes.
    void integrate(double dt) {
        FLDSUB.DTSUB = dt;
        FLDSUB.NSTAGV = 0;
        for (int pass = 1; pass <= 2; ++pass) {
            subStep();
            CFIINV();
        }
    }
    // The standard member's flood valve (D 0.2, loss 1.0, at the bottom of the
    // horizontal member of D 1 at z -10, its pipe end level with it) passing water
    // by its law at the water w with the gas (at one atmosphere) n: the level from
    // the segment of the member's section (CFVTUB's stands within 1.0E-4 of the
    // water's volume of it, so the law here and the program's part by as much as
    // 1.0E-4 of the flow).
    double standardFloodLaw(double w, double n) const {
        const double tvol = CFPROP(1, members_);
        double lo = -10.5, hi = -9.5;
        for (int i = 0; i < 200; ++i) {
            const double mid = (lo + hi) / 2.0;
            (integrateWater(0.0, -10.0, 0.0, 0.5, 10.0, mid).volume < w ? lo : hi) = mid;
        }
        const double level = (lo + hi) / 2.0, pint = n * kPatm / (tvol - w);
        const double dp = kPatm + kRho * kG * 10.5 - pint - kRho * kG * (level + 10.5);
        return std::copysign(kPi32 / 4.0 * 0.04 * std::sqrt(2.0 * std::fabs(dp) / (1.0 * kRho)), dp);
    }
    // What a valve passed over a step of length dt lies between its laws at the
    // step's start and end (within the laws' 1.0E-4 here).
    static void expectBetweenLaws(double passed, double dt, double start, double end) {
        const double slack = 1.0E-4 * dt * std::max(std::fabs(start), std::fabs(end)) + 1.0E-9;
        EXPECT_GE(passed, dt * std::min(start, end) - slack) << "the laws at the start " << start << " and end " << end;
        EXPECT_LE(passed, dt * std::max(start, end) + slack) << "the laws at the start " << start << " and end " << end;
    }
    // Its vent (D 0.1, loss 1.5, at the top, its pipe end in the air) passing gas
    // (at one atmosphere) by its law at the gas pressure p, the gas's density at
    // the mean of the pressures across it.
    double standardVentLaw(double p) const {
        const double area = kPi32 / 4.0 * 0.01, squares = (kPatm - p) * (kPatm + p);
        return std::copysign(std::sqrt(area * area / 1.5 * std::fabs(squares) / (CFPROP(9, members_) * kPatm)), squares);
    }
};

// Flood valve D 0.2, loss 1.0 (water); vent valve D 0.1, loss 1.5 (gas); the
// internal surface 5 m down.  The quasi-steady pressure makes the water through
// the flood valve equal the gas through the vent valve at the inner pressure.
TEST_F(ValveFlow, QuasiSteadyPressure) {
    const double avw = kPi32 / 4.0 * 0.04, avg = kPi32 / 4.0 * 0.01;
    const double ps = kPatm + kRho * kG * 5.0;
    const flood::QuasiSteady q = flood::quasiSteadyPressure(avg, 1.5, avw, 1.0, 1.2224455, kRho, kPatm, ps, kPatm);
    EXPECT_NEAR(q.K, 0.05724623, 1e-8);
    EXPECT_NEAR(q.pressure, 102753.22, 0.01);
    EXPECT_NEAR(q.pressure / kPatm, 1.0140914, 1e-7);
    EXPECT_LE(q.steps, 20);
    // The oracle: water in through the flood valve, V = sqrt(2 (Ps - p) / (CL rho));
    // gas out through the vent valve at the mean pressure, as volume at p.
    const double p = q.pressure, mean = (kPatm + p) / 2.0;
    const double water = avw * std::sqrt(2.0 * (ps - p) / (1.0 * kRho));
    const double vg = std::sqrt(2.0 * (p - kPatm) / (1.5 * 1.2224455 * mean / kPatm));
    const double gas = avg * vg * mean / p;
    EXPECT_NEAR(water, 0.3067102, 1e-7);
    EXPECT_NEAR(gas / water, 1.0, 1e-9);
    // Equal pressures: a = b, no step and x = a at once.
    const flood::QuasiSteady e = flood::quasiSteadyPressure(avg, 1.5, avw, 1.0, 1.2224455, kRho, kPatm, kPatm, kPatm);
    EXPECT_EQ(e.steps, 1);
    EXPECT_NEAR(e.pressure, kPatm, 1e-6);
    // Far apart: never more than 20 steps, the root between the two.
    for (const double depth : {0.01, 50.0, 3000.0}) {
        const double s = kPatm + kRho * kG * depth;
        const flood::QuasiSteady f = flood::quasiSteadyPressure(avg, 1.5, avw, 1.0, 1.2224455, kRho, kPatm, s, kPatm);
        EXPECT_LE(f.steps, 20);
        EXPECT_GE(f.pressure, kPatm * (1.0 - 1e-12));
        EXPECT_LE(f.pressure, s * (1.0 + 1e-12));
    }
    // No gas valve area: nothing.
    EXPECT_EQ(flood::quasiSteadyPressure(0.0, 1.5, avw, 1.0, 1.2, kRho, kPatm, ps, kPatm).pressure, 0.0);
}

// The same member in a sub-step: gas out through the vent, water in through the
// flood valve, so the equilibrium pressure is the quasi-steady one; without a vent
// valve there is none.
TEST_F(ValveFlow, EquilibriumPressureOfTheMember) {
    const int k = standard();
    RCFVAR(1, k) = 0.5 * CFPROP(1, k);
    RCFVAR(3, k) = 0.5 * 1.2;  // PINT = 1.2 PATM
    CFZPOS(1, k) = -5.0;
    VLVSTA(2, k) = 2;
    VLVSTA(4, k) = 1;
    subStep();
    EXPECT_NEAR(RCFVAR(6, k), 1.2 * kPatm, 1e-6);
    EXPECT_LT(RCFVAR(17, k), 0.0);
    EXPECT_GT(RCFVAR(18, k), 0.0);
    EXPECT_NEAR(RCFVAR(25, k), 102753.22, 0.01);
    EXPECT_EQ(RCFVAR(26, k), kPatm);  // the gas passes at atmospheric pressure
    EXPECT_NEAR(CFZPOS(2, k), -10.5, 1e-12);
    EXPECT_NEAR(CFZPOS(5, k), 1.0, 1e-12);
    // The flood valve's flow: the full pipe's drop.
    const double dp = kPatm + kRho * kG * 10.5 - (1.2 * kPatm + kRho * kG * 5.5);
    EXPECT_NEAR(RCFVAR(11, k), dp, 1e-6);
    EXPECT_NEAR(RCFVAR(13, k), std::sqrt(2.0 * dp / kRho), 1e-9);
    EXPECT_EQ(VLVSTA(1, k), 2);
    EXPECT_EQ(VLVSTA(3, k), 1);
    again();
    const int m = standard();
    ICFPAR(4, m) = 0;
    RCFVAR(1, m) = 0.5 * CFPROP(1, m);
    RCFVAR(3, m) = 0.6;
    CFZPOS(1, m) = -5.0;
    VLVSTA(2, m) = 2;
    subStep();
    EXPECT_EQ(RCFVAR(25, m), 0.0);
}

TEST_F(ValveFlow, PumpingEquilibria) {
    // Rate 0.05 through a flood valve of D 0.2, loss 1.0, no water column: the exact root.
    const double av1 = kPi32 / 4.0 * 0.04;
    const double u = 0.05 * kPatm / av1, c = 0.5 * kRho * 1.0 * u * u;
    double perror = 1.0;
    EXPECT_NEAR(flood::pumpingRatePressure(c, 0.0, perror), 23709.57, 0.01);
    EXPECT_EQ(perror, 0.0);
    // With a water column the Newton steps come down to the root.
    const double pn = kPatm + kRho * kG * 5.0;
    const double p = flood::pumpingRatePressure(c, pn, perror);
    EXPECT_NEAR((p * p * p - pn * p * p - c) / (p * p * p), 0.0, 1e-8);
    EXPECT_GT(perror, 0.0);
    EXPECT_LT(perror, 1e-4);
    // Pumping pressure: the root of its equation.
    const double kp = 0.3, dpfree = 2000.0, gpres = 2.5 * kPatm;
    const double q = flood::pumpingPressure(kp, pn, dpfree, gpres, kPatm);
    EXPECT_NEAR(kp * q * q * (q - pn) / kPatm + (q + dpfree) * (q + dpfree) - gpres * gpres, 0.0, 1e-6 * gpres * gpres);

    // The vent's outside is the pump, not the sea: a pump at exactly the sea
    // pressure at the vent's wall node still delivers into gas at one atmosphere
    // and tops it up to its pressure (EPINT); below the no-flow pressure (10 m of
    // water) it drives no water out: no pumping equilibrium.
    const int k = standard();
    RCFPAR(7, k) = kPatm + kRho * kG * 9.5;  // exactly the pressure at the vent's wall node
    RCFVAR(1, k) = 0.5 * CFPROP(1, k);
    RCFVAR(3, k) = 0.5;
    CFZPOS(1, k) = -10.0;
    VLVSTA(2, k) = 2;
    VLVSTA(4, k) = 1;
    subStep();
    EXPECT_EQ(RCFVAR(25, k), 0.0);
    EXPECT_EQ(RCFVAR(26, k), RCFPAR(7, k));
    EXPECT_GT(RCFVAR(16, k), 0.0);  // gas in through the vent
    // A pump at the pressure of the gas inside at the vent delivers nothing.
    RCFPAR(7, k) = kPatm;
    subStep();
    EXPECT_EQ(RCFVAR(25, k), 0.0);
    EXPECT_EQ(RCFVAR(26, k), kPatm);
    EXPECT_EQ(RCFVAR(16, k), 0.0);
    EXPECT_EQ(VLVSTA(3, k), 0);  // read as closed while idle; its valve event opens it again
    VLVSTA(3, k) = 1;
    // Above the no-flow pressure the pump drives water out: a pumping equilibrium,
    // and EPINT := GPRES - DPFREE.
    RCFPAR(7, k) = 2.0 * kPatm;
    subStep();
    EXPECT_GT(RCFVAR(25, k), 0.0);
    EXPECT_NEAR(RCFVAR(26, k), 2.0 * kPatm, 1e-6);  // no water above the vent valve
    // A pump that delivers below the no-flow pressure drives no water out: the
    // whole step stays finite.
    RCFPAR(7, k) = kPatm + kRho * kG * 9.6;
    for (const bool inStage : {false, true}) {
        if (inStage) stage();
        else subStep();
        EXPECT_EQ(RCFVAR(25, k), 0.0);
        EXPECT_GE(RCFVAR(18, k), 0.0);
        for (int i = 1; i <= 26; ++i) EXPECT_TRUE(std::isfinite(RCFVAR(i, k))) << i;
    }
}

// An OPVL card at 10 s and a CLVL card at 20 s, steps of 1 s: each acts from the
// step that starts nearest its time on.  The step's sub-steps, which the driver
// runs after the clock has moved on to the next step's start, keep the valve the
// step started with.
TEST_F(ValveFlow, ValveEvents) {
    const int k = standard();
    VLVSTA(1, k) = 0;
    RCFVAR(1, k) = 0.5 * CFPROP(1, k);
    RCFVAR(3, k) = 0.5;
    CFZPOS(1, k) = -10.0;
    VLVSTA(2, k) = 2;
    FLDTAB.NVLVEV = 2;
    FLDTAB.VLVTIM(1) = 10.0, FLDTAB.VLVMEM(1) = k, FLDTAB.VLVNUM(1) = 0, FLDTAB.VLVNEW(1) = 1;
    FLDTAB.VLVTIM(2) = 20.0, FLDTAB.VLVMEM(2) = k, FLDTAB.VLVNUM(2) = 0, FLDTAB.VLVNEW(2) = 0;
    struct Case {
        double t;
        bool open;
    } cases[] = {{5.0, false}, {9.4, false}, {9.6, true}, {10.0, true}, {15.0, true}, {19.4, true}, {20.0, false}, {25.0, false}};
    for (const Case& c : cases) {
        TSTEP.TIMNOW = c.t;
        startFloodSubSteps(TSTEP.DT(4), 0.1);
        stage();
        EXPECT_EQ(VLVSTA(1, k) != 0, c.open) << c.t;
        TSTEP.TIMNOW = c.t + TSTEP.DT(4);
        subStep();
        EXPECT_EQ(VLVSTA(1, k) != 0, c.open) << c.t << " in the sub-steps";
    }
}

// Vertical member, inner diameter 1 ft, 10 ft long, closed top at z = 0, full of
// gas; the flood valve at the bottom (D 0.4, loss 1.0, pipe end level with it)
// opens at 0 s; steps of 1 s.  The step is not finished whole: each sub-step
// passes what the valve's law gives at the sub-step's end (worked here from the
// level in the tube and Boyle), and the water rises until the gas holds it, the
// same state as the entrapped air of the flotation analysis.
TEST_F(ValveFlow, WaterOnlySolution) {
    JOBCOM.NUNITS = 1;
    MODCON.RHOW = static_cast<double>(1.988f);
    MODCON.GRAVTY = static_cast<double>(32.2f);
    const double rho = MODCON.RHOW, g = MODCON.GRAVTY;
    const double patm = static_cast<double>(2116.224f);
    FLDCON(3) = patm;
    FLDCON(4) = 1100.0;
    MATTAB.MATP1(water_) = MODCON.RHOW;
    const int e = gasFilledFirstStep({0, 0, -10}, {0, 0, 0}, 1.0, 0.00237);
    const int k = members_;
    const double tvol = CFPROP(1, k), xarea = tvol / 10.0;
    EXPECT_EQ(VLVSTA(8, k), 0);
    EXPECT_EQ(VLVSTA(2, k), 2);
    // The level CFVTUB places stands within 1.0E-4 of the volume of the water's:
    // the law at the level `shift` of that higher.
    auto law = [&](double w, double shift = 0.0) {
        const double pint = patm * tvol / (tvol - w), level = -10.0 + (w + shift * 1.0E-4 * tvol) / xarea;
        const double dp = patm + rho * g * 10.0 - pint - rho * g * (level + 10.0);
        return std::copysign(kPi32 / 4.0 * 0.16 * std::sqrt(2.0 * std::fabs(dp) / rho), dp);
    };
    for (int step = 1; step <= 30; ++step) {
        const double w0 = RCFVAR(1, k);
        if (step > 1) stage();
        integrate(1.0);
        const double w1 = RCFVAR(1, k);
        EXPECT_GE(w1 - w0, law(w1, 1.0) - 1e-12) << "step " << step;
        EXPECT_LE(w1 - w0, law(w1, -1.0) + 1e-12) << "step " << step;
        EXPECT_EQ(RCFVAR(3, k), 1.0);
    }
    // Boyle at the end, and the gas holding the water.
    const double w = RCFVAR(1, k);
    EXPECT_LE(law(w, 1.0), 1e-12);
    EXPECT_GE(law(w, -1.0), -1e-12);
    // The entrapped air of the same tube in the flotation analysis.
    JOBCOM.IPROG = 2;
    ELMTAB.ELEM(6, e) = model::kETUB;
    FLTPFL(k) = 100.0;
    double pratm = 0.0, pctfl = 0.0;
    ENTRAP(1, e, pratm, pctfl);
    EXPECT_NEAR(pctfl, 19.4663, 1e-4);
    EXPECT_LT(std::fabs(pctfl - 100.0 * w / tvol), 1.0);
}

// A vertical member full of gas, Z -14 to -2, inner diameter 0.9, whose flood
// valve at the bottom opens at 0 s; one step of 4 s, in which the water rises
// against the gas.  The history record and its report line pair the per cent
// flooded at the start of the step (0) with the pressure of that instant: one
// atmosphere, 2116.224 x 47.88028 = 101325.4 Pa, printed 1.0133E+05, whatever
// the step's sub-steps do after it (Boyle: PINT x gas volume = PATM x TVOL, well
// above one atmosphere by the step's end).
TEST_F(ValveFlow, HistoryPairsFloodingAndPressureOfOneInstant) {
    rf::close(44);
    IOUNIT.NSD12 = 44;
    ASSERT_EQ(rf::open(44, {.name = dir_ + "/valrec.bin", .status = rf::OpenStatus::Unknown,
                            .form = rf::Form::Unformatted}),
              rf::kOk);
    TSTEP.DT(4) = 4.0;
    FLDCON(4) = 335.0;
    gasFilledFirstStep({0, 0, -14}, {0, 0, -2}, 0.9);
    const int k = members_;
    const double tvol = CFPROP(1, k);
    EXPECT_EQ(RCFVAR(21, k), 0.0);
    EXPECT_NEAR(RCFVAR(24, k), 101325.4, 0.05);
    TSTEP.NSTEPS = 1;
    VTUBWR(1, 1);
    integrate(4.0);
    EXPECT_GT(RCFVAR(1, k), 0.3 * tvol);
    subStep();
    EXPECT_NEAR(RCFVAR(6, k) * (tvol - RCFVAR(1, k)), kPatm * tvol, 1e-6 * kPatm * tvol);
    writeValveRecords(true);
    VTUBPR();
    int lines = 0;
    for (const std::string& line : listing()) {
        if (line.find("  VM000 ") == std::string::npos) continue;
        ++lines;
        EXPECT_EQ(line.substr(35, 9), "     0.00") << line;
        EXPECT_EQ(line.substr(62, 13), "   1.0133E+05") << line;
    }
    EXPECT_EQ(lines, 1);
}

// No step of a member with a valve open is finished whole in its stage call, long
// or short: over each sub-step each valve passes between what its law gives at
// the sub-step's start and at its end (the laws worked here), which never carries
// the member past its valves' balance.
TEST_F(ValveFlow, WholeStepSolutions) {
    for (const double dt : {10.0, 0.001}) {
        SCOPED_TRACE(dt);
        // Air only: the flood valve closed, gas drawn in through the vent valve
        // towards the member holding its air space at atmospheric pressure.
        again();
        TSTEP.DT(4) = dt;
        int k = standard();
        VLVSTA(1, k) = 0;
        const double tvol = CFPROP(1, k);
        RCFVAR(1, k) = 0.5 * tvol;
        RCFVAR(3, k) = 0.49;
        int code = 0;
        CFVTUB(1, 1, floodedMemberElement(1, 1), code);
        stage();
        EXPECT_EQ(VLVSTA(4, k), 1);
        EXPECT_EQ(RCFVAR(18, k), 0.0);
        EXPECT_EQ(VLVSTA(8, k), 0);
        EXPECT_EQ(RCFVAR(3, k), 0.49);
        EXPECT_NEAR(RCFVAR(6, k), 0.98 * kPatm, 1e-6);
        integrate(dt);
        const double n1 = RCFVAR(3, k) * tvol, p1 = n1 * kPatm / (0.5 * tvol);
        expectBetweenLaws(n1 - 0.49 * tvol, dt, standardVentLaw(0.98 * kPatm), standardVentLaw(p1));
        EXPECT_GT(n1, 0.49 * tvol);
        EXPECT_LE(n1, 0.5 * tvol);
        EXPECT_EQ(RCFVAR(1, k), 0.5 * tvol);

        // Gas out through the vent valve, water in through the flood valve: the
        // flood valve's water and the vent's gas over the sub-step run between each
        // valve's laws at its start and end.  A step of 2 s comes close to the balance without
        // filling the member.
        const double step = dt > 1.0 ? 2.0 : dt;
        again();
        TSTEP.DT(4) = step;
        k = standard();
        RCFVAR(1, k) = 0.5 * tvol;
        RCFVAR(3, k) = 0.6;  // PINT = 1.2 PATM
        CFVTUB(1, 1, floodedMemberElement(1, 1), code);
        stage();
        EXPECT_EQ(VLVSTA(2, k), 2);
        EXPECT_EQ(VLVSTA(4, k), 1);
        EXPECT_LT(RCFVAR(17, k) * RCFVAR(18, k), 0.0);
        EXPECT_EQ(VLVSTA(8, k), 0);
        EXPECT_NEAR(RCFVAR(6, k), 1.2 * kPatm, 1e-6);
        EXPECT_EQ(RCFVAR(1, k), 0.5 * tvol);
        const double w0 = RCFVAR(1, k), n0 = RCFVAR(3, k) * tvol;
        integrate(step);
        const double w = RCFVAR(1, k), n = RCFVAR(3, k) * tvol;
        expectBetweenLaws(w - w0, step, standardFloodLaw(w0, n0), standardFloodLaw(w, n));
        expectBetweenLaws(n - n0, step, standardVentLaw(n0 * kPatm / (tvol - w0)), standardVentLaw(n * kPatm / (tvol - w)));
        EXPECT_GT(w, w0);
        EXPECT_LT(n, n0);
        EXPECT_LT(w, tvol);

        // Over a step of 10 s the vent would let out all the gas the member holds:
        // an air space left without gas stands at a vacuum, which the air outside
        // the vent fills again, so the step ends with the member full or holding
        // gas, its water no more than its volume.
        again();
        TSTEP.DT(4) = 10.0;
        k = standard();
        RCFVAR(1, k) = 0.5 * tvol;
        RCFVAR(3, k) = 0.6;
        CFVTUB(1, 1, floodedMemberElement(1, 1), code);
        stage();
        integrate(10.0);
        EXPECT_LE(RCFVAR(1, k), tvol);
        EXPECT_TRUE(RCFVAR(3, k) > 0.0 || RCFVAR(1, k) >= tvol * (1.0 - 1.0E-12))
            << "water " << RCFVAR(1, k) << " of " << tvol << " with no gas";
    }
}

TEST_F(ValveFlow, Regimes) {
    // Nearly full with water flowing in: full and finished.
    int k = standard();
    const double tvol = CFPROP(1, k);
    RCFVAR(1, k) = tvol;
    RCFVAR(3, k) = 0.0;
    CFZPOS(1, k) = -9.5;
    stage();
    EXPECT_EQ(VLVSTA(8, k), 1);
    EXPECT_EQ(RCFVAR(1, k), tvol);
    EXPECT_EQ(RCFVAR(3, k), 0.0);
    for (int i = 13; i <= 18; ++i) EXPECT_EQ(RCFVAR(i, k), 0.0) << i;
    EXPECT_EQ(RCFVAR(21, k), tvol);
    EXPECT_EQ(VLVSTA(2, k), 0);

    // Gas and water both in, the gas at half an atmosphere: the step is not
    // finished whole (its rates scaled to land on a limit would pass more than
    // either valve's law); over the sub-step each valve passes between its laws at
    // its start and end, and the gas comes to stand no higher than the sea that drives the water in.
    again();
    TSTEP.DT(4) = 10.0;
    k = standard();
    RCFVAR(1, k) = 0.3 * CFPROP(1, k);
    RCFVAR(3, k) = 0.35;  // PINT = 0.5 PATM
    int code = 0;
    CFVTUB(1, 1, floodedMemberElement(1, 1), code);
    stage();
    EXPECT_EQ(VLVSTA(8, k), 0);
    EXPECT_EQ(VLVSTA(2, k), 2);
    EXPECT_EQ(VLVSTA(4, k), 1);
    EXPECT_NEAR(RCFVAR(6, k) / kPatm, 0.5, 1e-12);
    EXPECT_GT(RCFVAR(17, k), 0.0);
    EXPECT_GT(RCFVAR(18, k), 0.0);
    const double w0 = RCFVAR(1, k), n0 = RCFVAR(3, k) * tvol;
    integrate(10.0);
    const double w = RCFVAR(1, k), n = RCFVAR(3, k) * tvol;
    expectBetweenLaws(w - w0, 10.0, standardFloodLaw(w0, n0), standardFloodLaw(w, n));
    expectBetweenLaws(n - n0, 10.0, standardVentLaw(n0 * kPatm / (tvol - w0)), standardVentLaw(n * kPatm / (tvol - w)));
    EXPECT_LE(n * kPatm / (tvol - w), kPatm + kRho * kG * 10.5);

    // DP = 0: velocity 0, rate 1.0E-30, the status kept.
    again();
    k = standard();
    CFPROP(1, k) = 8.0;
    RCFVAR(1, k) = 4.0;
    RCFVAR(3, k) = 0.5;  // PINT = PATM
    CFZPOS(1, k) = 0.0;
    VLVSTA(2, k) = 2;
    VLVSTA(4, k) = 0;
    VLVSTA(3, k) = 0;
    subStep();
    EXPECT_EQ(RCFVAR(11, k), 0.0);
    EXPECT_EQ(RCFVAR(13, k), 0.0);
    EXPECT_EQ(RCFVAR(15, k), 1.0E-30);
    EXPECT_EQ(VLVSTA(1, k), 1);

    // Gas leaving a member with no air left: velocity 0.
    again();
    k = standard();
    RCFVAR(1, k) = CFPROP(1, k);
    RCFVAR(3, k) = 0.0;
    CFZPOS(1, k) = -9.5;
    VLVSTA(2, k) = 0;
    VLVSTA(4, k) = 1;
    subStep();
    EXPECT_GT(RCFVAR(6, k), kPatm);
    EXPECT_LT(RCFVAR(12, k), 0.0);  // the drop drives gas out
    EXPECT_EQ(RCFVAR(14, k), 0.0);
}

// A valve at its balance keeps the fluid it passed only where both its drops lie
// within the rounding of the pressures: the drop across it with its pipe empty
// (outside less inside) and with its pipe full of water (that and the water in
// the pipe).  Where one of them drives something, the stage call turns it over
// to what that drop drives.  The standard member a fifth full, its vent closed;
// its flood valve's wall node at the top of its wall (in the gas), its pipe's end
// `rise` above it in the sea; the gas set to the pressure outside the pipe's end
// and `column` of the pipe's water more.  Each row: the fluid the valve passed,
// the one it passes, and its velocity by the law at the drop that drives it.
TEST_F(ValveFlow, AValveKeepsItsFluidOnlyWhereBothItsDropsLieWithinTheRounding) {
    struct Case {
        const char* what;
        double rise;    // the pipe's end above the wall node
        bool column;    // the gas holds the pipe's water too: the drop with the pipe full nothing
        int before, after;
    } cases[] = {
        {"both drops nothing, gas passed: gas kept", 0.0, false, 1, 1},
        {"both drops nothing, water passed: water kept", 0.0, false, 2, 2},
        // The pipe's water drives the sea in, though the gas balances the sea.
        {"the drop with the pipe empty nothing, gas passed: the sea comes in", 0.5, false, 1, 2},
        // The gas holds the pipe's water, and drives itself out against the sea.
        {"the drop with the pipe full nothing, water passed: the gas goes out", 0.5, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        again();
        member(2, {0, 0, -10}, {10, 0, -10}, 1.0);
        const int k = members_;
        valves(k, {5, 0, -9.5}, {5, 0, -9.5 + c.rise}, 0.2, 1.0, {5, 0, -9.5}, {5, 0, 1}, 0.0, 0.0);
        VLVSTA(1, k) = 2;
        VLVSTA(2, k) = c.before;
        const double tvol = CFPROP(1, k), water = 0.2 * tvol, g = MODCON.GRAVTY;
        const double outside = kPatm + kRho * g * (9.5 - c.rise), pipeWater = kRho * g * c.rise;
        const double gas = outside + (c.column ? pipeWater : 0.0);
        RCFVAR(1, k) = water;
        RCFVAR(3, k) = gas * (tvol - water) / (tvol * kPatm);
        int code = 0;
        CFVTUB(1, 1, floodedMemberElement(1, 1), code);
        ASSERT_LT(CFZPOS(1, k), -9.5) << "the wall node stands in the gas";
        stage();
        EXPECT_EQ(VLVSTA(2, k), c.after);
        // The law at the drop that drives: the pipe's water in, or the gas out at
        // its density at the mean of the two pressures.
        double velocity = 0.0;
        if (c.before != c.after && c.after == 2) velocity = std::sqrt(2.0 * pipeWater / (1.0 * kRho));
        if (c.before != c.after && c.after == 1)
            velocity = -std::sqrt(2.0 * pipeWater / (1.0 * CFPROP(9, k) * (gas + outside) / 2.0 / kPatm));
        EXPECT_NEAR(RCFVAR(13, k), velocity, 1.0E-9 * std::fabs(velocity) + 1.0E-12);
        EXPECT_EQ(VLVSTA(1, k), velocity < 0.0 ? 1 : 2);  // out; in, or as it was at no drop
    }
}

// A member both of whose valves pass water ends each sub-step with its water
// placed where it stands: the free surface and the water of its tube those of
// the water the step leaves, whichever valve takes the rest of the step's water.
// A vertical member of 10 m, Z -20 to -10, inner diameter 2, 40 per cent full with
// its gas at one atmosphere; both valves' wall nodes below its water (the flood
// valve at the base, the vent 1 m up), their pipes' ends level with them in the
// sea: the sea comes in through both until the gas holds it.  Its level is the
// base and the water over the section's area.  Rows: a narrow vent beside a wide
// flood valve and the other way round, steps of 0.1 and 1 s.
TEST_F(ValveFlow, BothValvesPassingWaterLeaveTheWaterPlacedWhereItStands) {
    for (const auto& [flood, vent] : {std::pair{1.5, 0.05}, std::pair{0.05, 1.5}})
        for (const double dt : {0.1, 1.0}) {
            SCOPED_TRACE(testing::Message() << "flood valve " << flood << " m, vent " << vent << " m, steps of " << dt);
            again();
            TSTEP.DT(4) = dt;
            member(2, {0, 0, -20}, {0, 0, -10}, 2.0);
            const int k = members_;
            valves(k, {1, 0, -20}, {2, 0, -20}, flood, 3.0, {1, 0, -19}, {2, 0, -19}, vent, 2.5);
            VLVSTA(1, k) = VLVSTA(3, k) = 1;
            const double tvol = CFPROP(1, k), area = tvol / 10.0;
            RCFVAR(1, k) = 0.4 * tvol;
            RCFVAR(3, k) = 0.6;
            int code = 0;
            CFVTUB(1, 1, floodedMemberElement(1, 1), code);
            for (int step = 1; step <= 5; ++step) {
                SCOPED_TRACE(step);
                stage();
                ASSERT_EQ(VLVSTA(2, k), 2);
                ASSERT_EQ(VLVSTA(4, k), 2);
                const double w0 = RCFVAR(1, k);
                FLDSUB.DTSUB = dt;
                FLDSUB.NSTAGV = 0;
                FLDSUB.ISUB = 1;
                CFBOPV();
                CFIINV();
                const double w = RCFVAR(1, k);
                EXPECT_GT(w, w0);
                EXPECT_NEAR(FLDRUN.passed(1, k) + FLDRUN.passed(2, k), w - w0, 1.0E-12 * tvol);
                // Where the water stands: the member is left as its water places it.
                EXPECT_NEAR(CFZPOS(1, k), -20.0 + w / area, 1.0E-9);
                EXPECT_NEAR(RCFVAR(4, k), w, 1.0E-9 * tvol);
                CFIINV();
            }
        }
}

TEST_F(ValveFlow, WarningsOncePerMemberAndValve) {
    // Pumping asked for with the flood valve closed: one warning, nothing passes the vent.
    int k = standard();
    VLVSTA(1, k) = 0;
    RCFPAR(7, k) = 3.0 * kPatm;
    RCFVAR(1, k) = 0.5 * CFPROP(1, k);
    RCFVAR(3, k) = 0.5;
    CFZPOS(1, k) = -10.0;
    const int before = NWARN;
    for (int i = 0; i < 3; ++i) stage();
    EXPECT_EQ(NWARN, before + 1);
    EXPECT_EQ(VLVSTA(5, k) % 10, 1);
    EXPECT_EQ(RCFVAR(16, k), 0.0);
    EXPECT_EQ(count(" **** ANALYSIS WARNING **** CANNOT START PUMPING ON VALVE MEMBER VM000 - FLOOD VALVE CLOSED"), 1);
    // Gas leaving faster than half the speed of sound through the vent valve.
    again();
    k = standard();
    FLDCON(4) = 335.12;
    VLVSTA(1, k) = 0;
    RCFVAR(1, k) = 0.5 * CFPROP(1, k);
    RCFVAR(3, k) = 20.0;  // 40 atmospheres
    CFZPOS(1, k) = -10.0;
    const int warned = NWARN;
    for (int i = 0; i < 3; ++i) stage();
    EXPECT_EQ(NWARN, warned + 1);
    EXPECT_EQ(VLVSTA(5, k) / 100 % 10, 1);
    EXPECT_GT(-RCFVAR(14, k), 0.5 * 335.12);
    EXPECT_EQ(count(" **** ANALYSIS WARNING **** VENT VALVE GAS VELOCITY ON MEMBER VM000 EXCEEDS MACH .5 WHEN LOSS"
                    " COEFFICIENTS ARE NOT CONSTANT"),
              1);
}

}  // namespace
}  // namespace osk::floodtest

namespace osk::floodtest {
namespace {

// Every routine's trace at its deepest level writes its labelled values.
TEST_F(ValveFlow, TracesWriteTheirValues) {
    struct Case {
        const char* routine;
        std::vector<const char*> labels;
    } cases[] = {
        {"CFVTUB", {" *CFVTUB  *", " MODE ISTR IELEM ICODE J", " XDEP YVOL", " ITER LEVEL VOL RVOL ERN", " TUBE", " Z-BOUNDS",
                    " LEVEL VOL RVOL", " CENB"}},
        {"CFTUBE", {" *CFTUBE  *", " ICODE PFL VT VW", " CENTRE", " B2 XYZ", " XITS", " MASS IXX IYY IZZ", " HSTF+W"}},
        {"CFBOPV", {" *CFBOPV  *", " NSTRUC ITIME STAGE ISUB", " MEMBER WVOL AIRF PINT G W QPINTP", " K PEXT12 PS QPINTP STEPS"}},
        {"CFIINV", {" *CFIINV  *", " PASS ISUB TIMSUB", " MEMBER WVOL WMAS AIRF G W"}},
        {"CFINTE", {" *CFINTE  *", " NSTRUC ITIME STAGE TIMNOW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        again();
        const int k = standard();
        member(0, {0, 3, -10}, {10, 3, -9}, 1.0);
        RCFVAR(1, k) = 0.5 * CFPROP(1, k);
        RCFVAR(3, k) = 0.6;
        RCFVAR(1, k + 1) = 0.3 * CFPROP(1, k + 1);
        trace(c.routine, 4);
        int code = 0;
        CFVTUB(0, 1, floodedMemberElement(1, 1), code);
        CFTUBE(1, floodedMemberElement(1, 2), code, 2);
        stage();
        FLDSUB.DTSUB = 0.1;
        FLDSUB.ISUB = 1;
        VLVSTA(8, k) = 0;
        VLVSTA(1, k) = 1;  // the flood valve open: the member goes by its valves' laws
        CFIINV();
        TSTEP.STAGE = 0;
        CFINTE();
        const std::string log = traced();
        for (const char* label : c.labels) EXPECT_NE(log.find(label), std::string::npos) << label << "\n" << log;
    }
}

}  // namespace
}  // namespace osk::floodtest
