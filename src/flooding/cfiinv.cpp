#include <algorithm>
#include <cmath>
#include <limits>

#include "flooding/floodstep.h"
#include "flooding/fldutil.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/kernels/interp.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

int structureCount() { return std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3); }

// The trace level of CFIINV or CFINTE in the step (and sub-step) in hand: the
// entry's level only in the time step of its third integer and, with `subSteps`,
// in the sub-steps of its fourth or fifth integer, when those are positive;
// elsewhere the options' default.
int stepTraceLevel(const TraceSetting& t, bool subSteps) {
    if (t.entry == 0) return t.level;
    const int fallback = JOBCOM.IOPT(opt::TRC1) != 0 ? 1 : 0;
    if (t.integers(3) > 0 && t.integers(3) != TSTEP.ITIME) return fallback;
    if (subSteps && (t.integers(4) > 0 || t.integers(5) > 0) && FLDSUB.ISUB != t.integers(4) &&
        FLDSUB.ISUB != t.integers(5))
        return fallback;
    return t.level;
}

// The root of an increasing function f between a (f(a) <= 0) and b (f(b) >= 0),
// by false position with the Illinois halving, until the bracket is no wider than
// `width`: its lower end then, which is also where f jumps over 0 (a member
// emptied within the step ends empty).
template <class F>
double increasingRoot(F f, double a, double b, double fa, double fb, double width) {
    if (fa >= 0.0) return a;
    if (fb <= 0.0) return b;
    int side = 0;
    for (int it = 0; it < 200 && b - a > width; ++it) {
        const double x = fb - fa > 0.0 ? b - fb * (b - a) / (fb - fa) : 0.5 * (a + b);
        const double c = x > a && x < b ? x : 0.5 * (a + b);
        if (!(c > a && c < b)) break;  // the bracket holds no more doubles
        const double fc = f(c);
        if (fc == 0.0) return c;
        if (fc < 0.0) {
            a = c;
            fa = fc;
            if (side == -1) fb /= 2.0;
            side = -1;
        } else {
            b = c;
            fb = fc;
            if (side == 1) fa /= 2.0;
            side = 1;
        }
    }
    return a;
}

// A member with a valve open goes through each sub-step by its valves' laws at
// the structure's position, solved for the sub-step's end.  Each valve's mean
// flow over the step is the mean of its law at the step's start (the rates the
// step's evaluation found there) and its law at the step's end (the trapezoid),
// where the step is smooth; and its law at the end alone (the backward step)
// where a valve's flow would turn off or back within the step (the gas reaching
// the pump's pressure, the water's surface coming down to the flood valve), or
// where the valves take up a change of the member's water and gas faster than the
// step (a wide valve: there the trapezoid swings about the balance).  Each flow
// falls as the member holds more of the fluid it passes, so the backward step's
// end is unique and never carried past the valves' balance, however wide either
// valve is.  Each valve passes the fluid the step's evaluation found at it: water,
// which leaves only while the valve's wall node stands in it and comes in only
// from the sea; or gas, which leaves against the pressure outside the valve and
// comes in only from the air.  A rate pump delivers its rate, a pressure pump what
// its vent passes against the gas inside.
bool byLaw(int j) { return VLVSTA(1, j) != 0 || VLVSTA(3, j) != 0; }
bool pumpedMember(int j) {
    return (RCFPAR(7, j) != 0.0 || RCFPAR(8, j) != 0.0) && VLVSTA(3, j) != 0 && VLVSTA(1, j) != 0;
}

struct LawStep {
    int s = 0, j = 0;
    int fluid[2] = {};  // each valve's fluid over the step: 1 gas, 2 water
    bool pump = false;  // the vent is a pump's
    double tvol = 0.0, densf = 0.0, densg = 0.0, patm = 0.0, g = 0.0;
    double area[2] = {}, loss[2] = {}, wall[2] = {}, pipe[2] = {}, outside[2] = {};
    double rate = 0.0, gpres = 0.0;
    // The step, the start's water and gas, and each valve's rate at the start.
    double dt = 0.0, V0 = 0.0, n0 = 0.0, start[2] = {};
    double theta = 0.5;  // the start's part in the step's mean flows
    // The free surface of the water V (CFVTUB places it).
    double level(double V) const {
        RCFVAR(1, j) = V;
        int code = 0;
        CFVTUB(1, s, floodMemberElement(j), code);
        return CFZPOS(1, j);
    }
    double column(double V, double lvl, double z) const { return V > 0.0 ? densf * g * std::max(0.0, lvl - z) : 0.0; }
    // The gas pressure (isothermal), and a member full of water without gas at
    // 0.999999 of the pressure of its free surface's depth.
    double gasPressure(double V, double n, double lvl) const {
        const double avol = tvol - V;
        if (n > 0.0 || avol > sp(1.0E-4) * tvol) return avol > 0.0 ? n * patm / avol : std::numeric_limits<double>::max();
        return sp(0.999999) * std::max(0.0, patm - densf * g * lvl);
    }
    // Valve i's flow of its fluid into the member: water (m3/s), or gas at one
    // atmosphere.
    double flow(int i, double V, double n, double lvl) const {
        const double p1 = gasPressure(V, n, lvl) + column(V, lvl, wall[i]);
        if (i == 1 && pump) {
            if (rate > 0.0) return rate;
            if (!(gpres > p1) || !(loss[1] > 0.0) || !(densg > 0.0)) return 0.0;
            const double mean = (p1 + gpres) / 2.0;
            return area[1] * std::sqrt(2.0 * (gpres - p1) / (loss[1] * densg * mean / patm)) * mean / patm;
        }
        if (!(loss[i] > 0.0)) return 0.0;
        const double p2 = outside[i];
        if (fluid[i] == 2) {
            const double dp = p2 - p1 + densf * g * (pipe[i] - wall[i]);
            if (dp < 0.0 && !(V > 0.0 && wall[i] < lvl)) return 0.0;  // no water at the valve
            if (dp > 0.0 && !(pipe[i] < 0.0)) return 0.0;                // no sea at the pipe's end
            const double v = std::sqrt(std::min(2.0 * std::fabs(dp) / (loss[i] * densf), 1.0E300));
            return (dp < 0.0 ? -v : v) * area[i];
        }
        if (fluid[i] != 1 || !(densg > 0.0)) return 0.0;
        if (p1 > p2 ? !(n > 0.0) : !(p2 > p1 && pipe[i] >= 0.0)) return 0.0;  // no gas to pass
        const double squares = std::min((p1 - p2) * (p1 + p2), 1.0E300);
        const double q = std::sqrt(area[i] * area[i] / loss[i] * std::fabs(squares) / (densg * patm));
        return squares > 0.0 ? -q : q;
    }
    bool passes(int f) const { return fluid[0] == f || fluid[1] == f; }
    // The valves' flows of fluid f, and their rates at the step's start.
    double flows(int f, double V, double n, double lvl) const {
        return (fluid[0] == f ? flow(0, V, n, lvl) : 0.0) + (fluid[1] == f ? flow(1, V, n, lvl) : 0.0);
    }
    double started(int f) const { return (fluid[0] == f ? start[0] : 0.0) + (fluid[1] == f ? start[1] : 0.0); }
    // The gas at the step's end with the water V there: n - n0 less the step's
    // mean gas flow rises with n.
    double gasAfter(double V, double lvl) const {
        if (!passes(1)) return n0;
        if (pump && rate > 0.0 && fluid[0] != 1) return n0 + dt * rate;
        const double first = theta * started(1);
        auto h = [&](double n) { return n - n0 - dt * (first + (1.0 - theta) * flows(1, V, n, lvl)); };
        const double s0 = first + (1.0 - theta) * flows(1, V, n0, lvl);
        const double other = std::max(0.0, n0 + dt * s0);
        const double width = 1.0E-13 * std::max(n0, tvol);
        if (s0 >= 0.0) return increasingRoot(h, n0, other, -dt * s0, h(other), width);
        return increasingRoot(h, other, n0, h(other), -dt * s0, width);
    }
    // The step's water V at its end less the start's and the step's mean water
    // flow (it rises with V).
    double excess(double V) const {
        const double lvl = level(V);
        return V - V0 - dt * (theta * started(2) + (1.0 - theta) * flows(2, V, gasAfter(V, lvl), lvl));
    }
    // The end's water: between empty and full; what it was where no valve passes
    // water.  It lies between the start's and where the step's mean flow with the
    // start's water would carry it (f rises with V), within empty and full.
    double end() const {
        if (!passes(2)) return V0;
        // A member full at the start is taken from just below full, where the gas
        // it takes in has room (at full it holds none).
        const double from = V0 < tvol ? V0 : tvol * (1.0 - 1.0E-9);
        const double f0 = excess(from);
        if (f0 == 0.0) return V0;
        const double reach = std::clamp(from - f0, 0.0, tvol);
        const double fr = excess(reach);
        double V = V0;
        if (f0 < 0.0) {
            if (fr <= 0.0) return reach;  // full
            V = increasingRoot([&](double v) { return excess(v); }, from, reach, f0, fr, 1.0E-13 * tvol);
        } else {
            if (fr >= 0.0) return reach;  // empty
            V = increasingRoot([&](double v) { return excess(v); }, reach, from, fr, f0, 1.0E-13 * tvol);
        }
        return V > 1.0E-12 * tvol ? V : 0.0;  // within the rounding of the levels: empty
    }
    // How fast the valves' flows take up a change of the member's water and of its
    // gas, per second, at the water V with the gas n: the sum of the two (the
    // water's at its gas, the gas's at its water), no less than the faster of the
    // ways the member settles.
    double response(double V, double n) const {
        double r = 0.0;
        if (passes(2)) {
            const double d = 1.0E-6 * tvol;
            const double a = std::max(0.0, V - d), b = std::min(tvol, V + d);
            if (b > a) r += (flows(2, a, n, level(a)) - flows(2, b, n, level(b))) / (b - a);
        }
        if (passes(1)) {
            const double lvl = level(V), d = 1.0E-6 * std::max(n, tvol);
            const double a = std::max(0.0, n - d), b = n + d;
            r += (flows(1, V, a, lvl) - flows(1, V, b, lvl)) / (b - a);
        }
        return r;
    }
    // Where both valves pass fluid f, the one (0 flood, 1 vent) whose law moves
    // more with the member's state about the end's water V and gas n: the change of
    // each valve's flow over a millionth of the member on each side; the vent where
    // the two move alike.  The member's water is placed at V again afterwards.
    int restOf(int f, double V, double n, double lvl) const {
        double moves[2] = {};
        if (f == 1) {
            const double d = 1.0E-6 * std::max(n, tvol);
            const double a = std::max(0.0, n - d), b = n + d;
            for (int i = 0; i < 2; ++i) moves[i] = std::fabs(flow(i, V, a, lvl) - flow(i, V, b, lvl)) / (b - a);
        } else {
            const double d = 1.0E-6 * tvol;
            const double a = std::max(0.0, V - d), b = std::min(tvol, V + d);
            if (!(b > a)) return 1;
            const double la = level(a), lb = level(b);
            for (int i = 0; i < 2; ++i) moves[i] = std::fabs(flow(i, a, n, la) - flow(i, b, n, lb)) / (b - a);
            level(V);
        }
        return moves[0] > moves[1] ? 0 : 1;
    }
    // Whether a valve that passed its fluid at the step's start passes none, or
    // passes it the other way, at the end V with the gas n.
    bool turns(double V, double n) const {
        const double lvl = level(V);
        for (int i = 0; i < 2; ++i)
            if (fluid[i] != 0 && start[i] != 0.0 && !(start[i] * flow(i, V, n, lvl) > 0.0)) return true;
        return false;
    }
};

void lawStep(int s, int j, double dt, double& wvol, double& airf) {
    LawStep p;
    p.s = s;
    p.j = j;
    p.pump = pumpedMember(j);
    p.tvol = CFPROP(1, j);
    p.densf = CFPROP(8, j);
    p.densg = CFPROP(9, j);
    p.patm = FLDCON(3);
    p.g = MODCON.GRAVTY;
    p.rate = RCFPAR(8, j);
    p.gpres = RCFPAR(7, j);
    p.dt = dt;
    p.V0 = wvol;
    p.n0 = airf * p.tvol;
    if (!(p.densf > 0.0)) return;
    // The rates of the step's start: those of its evaluation for the first
    // sub-step, those of the sub-step's own start after it.
    const bool first = FLDSUB.ISUB <= 1;
    for (int i = 0; i < 2; ++i) {
        const double d = CFPROP(10 + 2 * i, j);
        p.area[i] = MODCON.PI / 4.0 * d * d;
        p.loss[i] = CFPROP(11 + 2 * i, j);
        p.wall[i] = CFZPOS(2 + 2 * i, j);
        p.pipe[i] = CFZPOS(3 + 2 * i, j);
        p.outside[i] = RCFVAR(9 + i, j);
        p.fluid[i] = VLVSTA(1 + 2 * i, j) != 0 ? VLVSTA(2 + 2 * i, j) : 0;
        p.start[i] = p.fluid[i] != 0 ? (first ? FLDRUN.startRate(i + 1, j) : RCFVAR(15 + i, j)) : 0.0;
    }
    if (p.pump) {
        p.fluid[1] = 1;
        if (p.rate > 0.0) p.start[1] = p.rate;
    }
    double V1 = p.end();
    // A valve's flow turning off or back within the step, or valves stiffer than
    // the step at its start or its end: the end's law alone.
    const double nEnd = p.gasAfter(V1, p.level(V1));
    if (p.turns(V1, nEnd) || dt * p.response(p.V0, p.n0) >= 2.0 || dt * p.response(V1, nEnd) >= 2.0) {
        p.theta = 0.0;
        V1 = p.end();
    }
    const double lvl = p.level(V1);
    const double n1 = p.gasAfter(V1, lvl);
    // Each fluid's change to the valve that passes it.  Where both pass it, one
    // passes its mean flow by its law and the other the rest: the rest goes to the
    // valve whose law moves more with the member's state, as a valve at its
    // balance does, where the end found within the rounding of the member's gas or
    // water says least about its flow (the vent, unless the flood valve's law moves
    // more).
    for (int f = 1; f <= 2; ++f) {
        const double change = f == 1 ? n1 - p.n0 : V1 - p.V0;
        if (p.fluid[0] == f && p.fluid[1] == f) {
            const int rest = p.restOf(f, V1, n1, lvl);
            const int own = 1 - rest;
            const double mean = dt * (p.theta * p.start[own] + (1.0 - p.theta) * p.flow(own, V1, n1, lvl));
            FLDRUN.passed(own + 1, j) += mean;
            FLDRUN.passed(rest + 1, j) += change - mean;
        } else if (p.fluid[0] == f || p.fluid[1] == f) {
            FLDRUN.passed(p.fluid[0] == f ? 1 : 2, j) += change;
        }
    }
    RCFVAR(19, j) = dt > 0.0 ? (n1 - p.n0) / dt : 0.0;
    RCFVAR(20, j) = dt > 0.0 ? (V1 - p.V0) / dt : 0.0;
    wvol = V1;
    airf = n1 / p.tvol;
}

}  // namespace

int floodedMemberCount(int s) { return flood::flotationRun() ? 0 : floodGroupSize(1, s); }

int floodedMemberElement(int s, int m) { return floodMemberElement(floodGroupMember(1, s, m)); }

void clearBallastTotals() { BALTOT.fill(0.0); }

void startFloodSubSteps(double DT, double DTFLD) {
    const double count = DTFLD > 0.0 ? DT / DTFLD + sp(0.99999) : 0.0;
    // Not a number, or below 1: one sub-step; never more than an int holds.
    const int nsub = count >= 1.0 ? static_cast<int>(std::min(count, 1.0E9)) : 1;
    FLDSUB.NSUB = nsub;
    FLDSUB.DTSUB = DT / nsub;
    FLDSUB.TIMSUB = TSTEP.TIMNOW;
    FLDSUB.stepStart = TSTEP.TIMNOW;
    FLDSUB.NSTAGV = 0;
}

void restartFloodingClock(double elapsed) {
    const int events = std::clamp(static_cast<int>(FLDTAB.NVLVEV), 0, flood::kMaxValveEvents);
    for (int n = 1; n <= events; ++n) FLDTAB.VLVTIM(n) -= elapsed;
    for (int k = 1; k <= flood::kMaxMembers; ++k) {
        if (ICFPAR(9, k) < 1 || ICFPAR(1, k) != 0) continue;  // an empty row, or no control-flooded member
        RCFPAR(4, k) -= elapsed;
        RCFPAR(5, k) -= elapsed;
    }
}

std::unique_ptr<FloodingInstant> keepFloodingInstant() {
    return std::make_unique<FloodingInstant>(FloodingInstant{RCFVAR, CFZPOS, VLVSTA});
}

void restoreFloodingInstant(const FloodingInstant& kept) {
    RCFVAR = kept.RCFVAR;
    CFZPOS = kept.CFZPOS;
    VLVSTA = kept.VLVSTA;
}

void CFIINV() {
    const TraceSetting trace = traceSetting("CFIINV");
    const int level = stepTraceLevel(trace, true);
    const int only = trace.entry != 0 ? trace.integers(2) : 0;
    const int lu = IOUNIT.LDEBUG;
    const int pass = FLDSUB.NSTAGV + 1;
    const double dt = FLDSUB.DTSUB;
    const int structures = structureCount();
    if (level >= 1) {
        traceHeading("CFIINV");
        rf::write(lu, "(A,3I6)", {" NSTRUC ITIME STAGE", STRDAT.NSTRUC, TSTEP.ITIME, TSTEP.STAGE});
    }
    if (level >= 3) {
        rf::write(lu, "(A,2I6,1P,E14.6)", {" PASS ISUB TIMSUB", pass, FLDSUB.ISUB, FLDSUB.TIMSUB});
        rf::write(lu, "(A,3I6)", {" MEMBERS", floodedMemberCount(1), floodedMemberCount(2), floodedMemberCount(3)});
    }
    for (int s = 1; s <= structures && dt > 0.0; ++s) {
        const int count = floodedMemberCount(s);
        for (int m = 1; m <= count; ++m) {
            const int j = floodGroupMember(1, s, m);
            if (j == 0 || ICFPAR(1, j) != 2 || VLVSTA(8, j) == 1) continue;
            // The whole sub-step in its first pass; a member with both valves closed
            // passes nothing.
            if (pass != 1) continue;
            const double tvol = CFPROP(1, j), alen = CFPROP(6, j), densf = CFPROP(8, j);
            if (!(tvol > 0.0) || !(alen > 0.0)) continue;  // nothing to fill
            if (!byLaw(j)) {
                RCFVAR(19, j) = RCFVAR(20, j) = 0.0;
                continue;
            }
            double wvol = RCFVAR(1, j), airf = RCFVAR(3, j);
            lawStep(s, j, dt, wvol, airf);
            if (airf <= sp(1.0E-6)) airf = 0.0;
            RCFVAR(1, j) = wvol;
            RCFVAR(2, j) = densf * wvol;
            RCFVAR(3, j) = airf;
            if (level >= 3 && (only <= 0 || only == j))
                rf::write(lu, "(A,I4,1P,5E14.6)", {" MEMBER WVOL WMAS AIRF G W", j, wvol, RCFVAR(2, j), airf,
                                                   RCFVAR(19, j), RCFVAR(20, j)});
        }
    }
    if (pass == 1) FLDSUB.TIMSUB += dt;
    FLDSUB.NSTAGV = 1 / (FLDSUB.NSTAGV + 1);
}

void CFINTE() {
    if (TSTEP.STAGE == 1) return;
    const TraceSetting trace = traceSetting("CFINTE");
    const int level = stepTraceLevel(trace, false);
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("CFINTE");
        rf::write(lu, "(A,3I6,1P,E14.6)", {" NSTRUC ITIME STAGE TIMNOW", STRDAT.NSTRUC, TSTEP.ITIME, TSTEP.STAGE,
                                           TSTEP.TIMNOW});
    }
    const int structures = structureCount();
    for (int s = 1; s <= structures; ++s) {
        const int count = floodedMemberCount(s);
        for (int m = 1; m <= count; ++m) {
            const int j = floodGroupMember(1, s, m);
            if (j == 0 || ICFPAR(1, j) != 0) continue;
            const double times[2] = {RCFPAR(4, j), RCFPAR(5, j)};
            const double pfls[2] = {RCFPAR(1, j), RCFPAR(2, j)};
            double pfl = pfls[0];
            int ierr = 0;
            TABINT(TSTEP.TIMNOW, times, pfls, 2, pfl, 1, ierr);
            RCFVAR(1, j) = pfl * CFPROP(1, j) / 100.0;
            if (level >= 3) rf::write(lu, "(A,I4,1P,2E14.6)", {" MEMBER PFL WVOL", j, pfl, RCFVAR(1, j)});
        }
    }
}

}  // namespace osk
