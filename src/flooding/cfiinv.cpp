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

// Whether the gas of a member pumped through its open vent, whose flood valve
// passes water, goes in uncut at its pumping balance: the water leaving makes
// room for it where the flood valve takes up a pressure change faster than the
// vent does (p |dW/dp| against PATM |dG/dp| by the two orifice laws at the
// pressure p; a rate pump's gas never changes with the pressure).
bool pumpGasUncut(int j, double pint, double pnflow, double epint) {
    if (VLVSTA(3, j) == 0 || VLVSTA(2, j) != 2) return false;
    if (RCFPAR(8, j) > 0.0) return true;
    const double gpres = RCFPAR(7, j);
    if (gpres == 0.0) return false;
    const double pv = pint + gpres - epint;  // the gas at the vent
    const double G = RCFVAR(17, j), W = RCFVAR(18, j), drive = pint - pnflow;
    if (!(drive > 0.0) || !(gpres > pv)) return false;
    const double water = pint * std::fabs(W) / (2.0 * drive);
    const double gas = FLDCON(3) * std::fabs(G) * pv / ((gpres - pv) * (gpres + pv));
    return water >= gas;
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

void addPassedVolumes(int j, const double (&flow)[2], const int (&fluid)[2], double gas, double water) {
    for (int f = 1; f <= 2; ++f) {
        const double volume = f == 1 ? gas : water;
        double sum = 0.0;
        for (int i = 0; i < 2; ++i)
            if (fluid[i] == f) sum += flow[i];
        if (sum == 0.0) continue;
        for (int i = 0; i < 2; ++i)
            if (fluid[i] == f) FLDRUN.passed(i + 1, j) += volume * (flow[i] / sum);
    }
}

void CFIINV() {
    const TraceSetting trace = traceSetting("CFIINV");
    const int level = stepTraceLevel(trace, true);
    const int only = trace.entry != 0 ? trace.integers(2) : 0;
    const int lu = IOUNIT.LDEBUG;
    const int pass = FLDSUB.NSTAGV + 1;
    const double dt = FLDSUB.DTSUB;
    const double patm = FLDCON(3);
    const double g = MODCON.GRAVTY, rhow = MODCON.RHOW;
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
            const double tvol = CFPROP(1, j), alen = CFPROP(6, j), densf = CFPROP(8, j);
            if (!(tvol > 0.0) || !(alen > 0.0)) continue;  // nothing to fill
            const bool traced = only <= 0 || only == j;
            double wvol = RCFVAR(1, j), airf = RCFVAR(3, j);
            const double pint = RCFVAR(6, j), epintp = RCFVAR(25, j), epint = RCFVAR(26, j);
            double avol = tvol - wvol;
            const double xarea = tvol / alen;
            const double fd = -CFZPOS(1, j);
            const double pnflow = std::max(0.0, patm + g * densf * fd);
            std::int32_t& gasLimit = FLDRUN.gasLimit(j);
            std::int32_t& waterLimit = FLDRUN.waterLimit(j);

            // The rates of this pass: the computed rates, or in pass 2 the correction.
            double G = RCFVAR(17, j), W = RCFVAR(18, j);
            const double gflow1 = RCFVAR(19, j), wflow1 = RCFVAR(20, j);
            // Each valve's part in them: its rate, or in pass 2 its rate less its
            // part in what pass 1 applied.
            double part[2] = {};
            int fluid[2] = {};
            for (int i = 0; i < 2; ++i) {
                fluid[i] = VLVSTA(2 + 2 * i, j);
                part[i] = fluid[i] != 0 ? RCFVAR(15 + i, j) : 0.0;
                if (pass == 2 && fluid[i] == 0) fluid[i] = FLDRUN.firstFluid(i + 1, j);
                if (pass == 2) part[i] -= FLDRUN.firstShare(i + 1, j) * (fluid[i] == 1 ? gflow1 : wflow1);
            }
            const double gas0 = airf * tvol, water0 = wvol;
            if (pass == 2) {
                const double gavg = (G + gflow1) / 2.0, wavg = (W + wflow1) / 2.0;
                const double gdif = (G - gflow1) / 2.0, wdif = (W - wflow1) / 2.0;
                const double guf = gavg == 0.0 ? 1.0 : std::max(0.5, 1.0 - (gdif / gavg) * (gdif / gavg) / 1.0E6);
                const double wuf = wavg == 0.0 ? 1.0 : std::max(0.5, 1.0 - (wdif / wavg) * (wdif / wavg) / 1000.0);
                if (level >= 4 && traced)
                    rf::write(lu, "(A,1P,6E14.6)", {" G/WAVG G/WDIF G/WUF", gavg, wavg, gdif, wdif, guf, wuf});
                G = gdif * guf;
                W = wdif * wuf;
            }
            if (level >= 4 && traced) {
                rf::write(lu, "(A,I4,1P,5E14.6)", {" MEMBER TVOL WVOL AIRF PINT PNFLOW", j, tvol, wvol, airf, pint, pnflow});
                rf::write(lu, "(A,1P,4E14.6)", {" G W EPINTP EPINT", G, W, epintp, epint});
            }

            // Water limits, with the trapped air when no gas flows.
            double flowmx = avol / dt, flowmn = -wvol / dt;
            const double d = pnflow + rhow * g * avol / xarea;
            if (G == 0.0 && d != 0.0) {
                const double dv = avol * (pnflow - pint) / d;
                if (dv <= 0.0) flowmn = dv / dt;
                if (dv >= 0.0) flowmx = dv / dt;
                waterLimit = pass == 1 && (W < flowmn || W > flowmx) ? 1 : 0;
            }
            W = std::min(flowmx, std::max(flowmn, W));
            wvol = std::min(tvol, std::max(0.0, wvol + W * dt));
            avol = tvol - wvol;
            if (level >= 4 && traced) rf::write(lu, "(A,1P,3E14.6)", {" FLOWMN FLOWMX W", flowmn, flowmx, W});

            // Gas limits.
            if (G != 0.0) {
                const double curvol = airf * tvol;
                const double pressure = epintp > 0.0 ? epintp : epint;
                const double equvol = avol * pressure / patm;
                const double dvol = equvol - curvol;
                double gmnvol = dvol, gmxvol = dvol;
                if (!(pass == 2 && gflow1 * RCFVAR(17, j) < 0.0)) {
                    gmnvol = dvol < 0.0 ? dvol : -curvol;
                    gmxvol = dvol > 0.0 ? dvol : curvol;
                }
                const double flogmn = gmnvol / dt, flogmx = gmxvol / dt;
                gasLimit = pass == 1 && (G < flogmn || G > flogmx) ? 1 : 0;
                if (epintp > 0.0) gasLimit = 0;
                // The pump's gas kept from the pumping balance only where the vent,
                // not the flood valve, holds the pressure there.
                if (!(G > flogmx && pumpGasUncut(j, pint, pnflow, epint))) G = std::min(flogmx, std::max(flogmn, G));
                if (level >= 4 && traced)
                    rf::write(lu, "(A,1P,5E14.6)", {" CURVOL EQUVOL DVOL FLOGMN FLOGMX", curvol, equvol, dvol, flogmn, flogmx});
            }
            airf += dt * G / tvol;
            if (airf <= sp(1.0E-6)) airf = 0.0;

            addPassedVolumes(j, part, fluid, airf * tvol - gas0, wvol - water0);
            if (pass == 1) {
                for (int i = 0; i < 2; ++i) {
                    double sum = 0.0;
                    for (int k = 0; k < 2; ++k)
                        if (fluid[k] == fluid[i]) sum += part[k];
                    FLDRUN.firstFluid(i + 1, j) = fluid[i];
                    FLDRUN.firstShare(i + 1, j) = fluid[i] != 0 && sum != 0.0 ? part[i] / sum : 0.0;
                }
            }
            RCFVAR(1, j) = wvol;
            RCFVAR(3, j) = airf;
            RCFVAR(2, j) = densf * wvol;
            RCFVAR(19, j) = gasLimit == 0 ? G : 0.0;
            RCFVAR(20, j) = waterLimit == 0 ? W : 0.0;
            if (level >= 3 && traced)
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
