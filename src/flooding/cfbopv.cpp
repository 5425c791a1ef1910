#include <algorithm>
#include <cmath>
#include <string_view>

#include "flooding/floodstep.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/kernels/nodepos.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace flood {

QuasiSteady quasiSteadyPressure(double avg, double clg, double avw, double clw, double densg, double densf,
                                double pext12, double ps, double patm) {
    QuasiSteady q;
    if (!(avg > 0.0) || !(clw > 0.0) || !(densf > 0.0) || !(patm > 0.0)) return q;
    const double vcarat = (avw / avg) * (avw / avg) * clg / clw;
    q.K = 2.0 * densg / densf * vcarat;
    if (!(q.K > 0.0)) return q;
    const double K = q.K;
    const double a = K * pext12 / patm, b = K * ps / patm;
    double x = b < sp(0.1) ? (1.0 - a + b) * a : (a + b) / 2.0;
    if (b > 10.0) x = (a / b) * (a / b) + b - 1.0;
    const double lo = std::min(a, b), hi = std::max(a, b), limit = std::fabs(b - a) / 4.0;
    for (int it = 1; it <= 20; ++it) {
        q.steps = it;
        const double f = (x - (b - 1.0)) * x * x - a * a;
        const double fp = 3.0 * x * x - 2.0 * (b - 1.0) * x;
        double step = fp == 0.0 ? limit * (f < 0.0 ? -1.0 : 1.0) : f / fp;
        step = std::clamp(step, -limit, limit);
        x = std::clamp(x - step, lo, hi);
        if (x == 0.0 || std::fabs(step / x) < 1.0E-10) break;
    }
    q.pressure = x * patm / K;
    return q;
}

double pumpingRatePressure(double c, double pnflow, double& perror) {
    perror = 0.0;
    if (pnflow == 0.0) return std::cbrt(c);  // the exact root
    // f(p) = p^2 (p - pnflow) - c is convex above pnflow / 3 and rises there, so
    // Newton steps from a start above the root come down to it and stay above
    // pnflow: from pnflow + c^(1/3), where f = c^(1/3) (pnflow + c^(1/3))^2 - c
    // >= 0.  The steps go on while they move the pressure.
    double p = pnflow + std::cbrt(c);
    for (int it = 1; it <= 60; ++it) {
        const double f = p * p * p - pnflow * p * p - c;
        const double fp = 3.0 * p * p - 2.0 * pnflow * p;
        if (!(fp > 0.0)) break;
        const double step = f / fp;
        p -= step;
        perror = p != 0.0 ? std::fabs(step / p) : 0.0;
        if (it >= 5 && !(perror > 1.0E-12)) break;
    }
    return p;
}

double pumpingPressure(double kp, double pnflow, double dpfree, double gpres, double patm) {
    // The root lies between pnflow and gpres - dpfree when gpres - dpfree is
    // above pnflow; from gpres - dpfree, where the function is positive and
    // convex, Newton steps come down to it.
    double p = gpres - dpfree;
    for (int it = 1; it <= 60; ++it) {
        const double f = kp * p * p * (p - pnflow) / patm + (p + dpfree) * (p + dpfree) - gpres * gpres;
        const double fp = kp * (3.0 * p * p - 2.0 * pnflow * p) / patm + 2.0 * (p + dpfree);
        if (fp == 0.0) break;
        const double step = f / fp;
        p -= step;
        if (it >= 10 && !(std::fabs(step) > 1.0E-12 * std::fabs(p))) break;
    }
    return p;
}

}  // namespace flood

namespace {

double sign1(double x) { return x < 0.0 ? -1.0 : 1.0; }

// One valve of the member in hand.
struct Valve {
    bool exists = false;
    double wall[3] = {}, pipe[3] = {};  // global
    double area = 0.0, loss = 0.0;
    int status = 0, fluid = 0;
    double p1 = 0.0, p2 = 0.0, dpempt = 0.0, dp = 0.0, velocity = 0.0, rate = 0.0;
};

// The member in hand, with the values the equilibria and the solutions share.
struct Member {
    int s = 0, j = 0;
    double tvol = 0.0, alen = 0.0, densf = 0.0, densg = 0.0;
    double wvol = 0.0, avol = 0.0, airf = 0.0, pint = 0.0, pnflow = 0.0, smallv = 0.0, level = 0.0;
    double gpres = 0.0, pumpRate = 0.0;
    bool pumping = false;
    bool pumped = false;  // pumping asked for and the vent valve open on the pump
    Valve v[2];
    double G = 0.0, W = 0.0;
    double qpintp = 0.0, epintp = 0.0, epint = 0.0;
    int level_ = 0;  // trace level
    bool full = false;  // set full by the regime check
};

// Whether the water inside stands above z, and how high: never in an empty
// member, wherever the free surface of its empty compartment lies.
bool underWater(const Member& m, double z) { return m.wvol > 0.0 && z < m.level; }
double waterAbove(const Member& m, double z) { return m.wvol > 0.0 ? std::max(0.0, m.level - z) : 0.0; }

void place(int s, int k, int point, double (&x)[3]) {
    x[0] = cfcoor(1, point, k);
    x[1] = cfcoor(2, point, k);
    x[2] = cfcoor(3, point, k);
    NODEPN(0, s, x[0], x[1], x[2]);
}

// The quasi-steady pressure without pumping: the gas through the higher valve
// balances the water through the lower one.
void quasiSteady(Member& m) {
    m.qpintp = 0.0;
    if (!m.v[0].exists || !m.v[1].exists) return;
    const double patm = FLDCON(3), g = MODCON.GRAVTY, rhow = MODCON.RHOW;
    const int gi = m.v[1].pipe[2] > m.v[0].pipe[2] ? 1 : 0;
    const Valve& gv = m.v[gi];
    const Valve& wv = m.v[1 - gi];
    const double pext12 = patm + rhow * g * std::max(0.0, -gv.pipe[2]);
    const double ps = std::max(0.0, wv.wall[2] > m.level ? patm - rhow * g * wv.wall[2] : m.pnflow);
    const flood::QuasiSteady q =
        flood::quasiSteadyPressure(gv.area, gv.loss, wv.area, wv.loss, m.densg, m.densf, pext12, ps, patm);
    if (m.level_ >= 4)
        rf::write(IOUNIT.LDEBUG, "(A,1P,4E14.6,I3)", {" K PEXT12 PS QPINTP STEPS", q.K, pext12, ps, q.pressure, q.steps});
    m.qpintp = q.pressure;
}

// The pumping equilibrium (pumping asked for, the vent valve open).  The pump
// stands outside the vent valve: a rate pump delivers its rate at any pressure;
// a pressure pump delivers while the gas inside at the vent valve (PINT and the
// water column above the vent) is below its pressure, whatever the sea outside
// the vent, and its gas then holds the member at GPRES - DPFREE (EPINT).  The
// equilibrium of gas in through the vent and water out through the flood valve
// (EPINTP) exists only above the no-flow pressure: a pressure pump below it only
// tops the gas up to its pressure while the sea comes in.
void pumpingEquilibrium(Member& m) {
    const double patm = FLDCON(3), g = MODCON.GRAVTY;
    const Valve& fv = m.v[0];
    const Valve& vv = m.v[1];
    const double dpfree = waterAbove(m, vv.wall[2]) * g * m.densf;
    m.epintp = 0.0;
    bool delivers = false;
    if (m.pumpRate > 0.0) {
        delivers = true;
        const double Q = m.pumpRate;
        const double u = fv.area > 0.0 ? Q * patm / fv.area : 0.0;
        const double c = 0.5 * m.densf * fv.loss * u * u;
        double perror = 0.0;
        const double p = flood::pumpingRatePressure(c, m.pnflow, perror);
        m.epintp = p;
        // No pressure stops a rate pump: the gas it holds is its equilibrium.
        m.epint = p;
        if (m.level_ >= 4) rf::write(IOUNIT.LDEBUG, "(A,1P,3E14.6)", {" PUMP RATE C EPINTP PERROR", c, p, perror});
    } else if (m.pint + dpfree < m.gpres) {
        delivers = true;
        m.epint = m.gpres - dpfree;
        if (m.epint > m.pnflow) {
            const double kp = fv.loss > 0.0 && vv.area > 0.0
                                  ? 2.0 * m.densg / m.densf * vv.loss / fv.loss * (fv.area / vv.area) * (fv.area / vv.area)
                                  : 0.0;
            const double p = flood::pumpingPressure(kp, m.pnflow, dpfree, m.gpres, patm);
            m.epintp = std::clamp(p, m.pnflow, m.epint);
        }
    }
    if (delivers && m.avol <= m.smallv && m.epintp > 0.0) m.pint = m.epintp;
}

// The regime of the member over the whole step, named in the trace: water only,
// gas only, gas and water the same way (both in or both out) or opposite ways.  A
// member nearly full into which no water flows out is set full and finished; every
// other member with a valve open goes through the step's sub-steps by its valves'
// laws, whatever its regime.
void regime(Member& m) {
    const double G = m.G, W = m.W;
    const char* text = nullptr;
    if (m.avol > m.smallv && G == 0.0) {
        text = " WATER ONLY";
    } else if (m.avol > m.smallv && W == 0.0) {
        text = " AIR ONLY";
    } else if (m.avol <= m.smallv && W >= 0.0) {
        text = " SMALL VOLUME BOPPED";
        m.wvol = m.tvol;
        m.avol = 0.0;
        m.airf = 0.0;
        for (Valve& v : m.v) {
            v.fluid = 0;
            v.velocity = v.rate = 0.0;
        }
        m.G = m.W = 0.0;
        m.full = true;
        VLVSTA(8, m.j) = 1;
    } else {
        text = G * W >= 0.0 ? " GAS/WATER - SAME WAY" : " GAS/WATER - OPPOSITE WAYS";
    }
    if (m.level_ >= 3) rf::writeLine(IOUNIT.LDEBUG, text);
}

void member(int s, int j, int stage) {
    const double patm = FLDCON(3), g = MODCON.GRAVTY, pi = MODCON.PI;
    const bool stageCall = FLDSUB.ISUB == 0;
    RCFVAR(17, j) = RCFVAR(18, j) = 0.0;
    if (stageCall) {
        VLVSTA(8, j) = 0;
        FLDRUN.passed(1, j) = FLDRUN.passed(2, j) = 0.0;
    } else if (VLVSTA(8, j) == 1) {
        return;
    }
    Member m;
    m.s = s;
    m.j = j;
    m.level_ = stage;
    m.tvol = CFPROP(1, j);
    if (!(m.tvol > 0.0)) return;  // nothing to fill
    m.alen = CFPROP(6, j);
    m.densf = CFPROP(8, j);
    m.densg = CFPROP(9, j);
    m.wvol = RCFVAR(1, j);
    m.airf = RCFVAR(3, j);
    m.avol = m.tvol - m.wvol;
    m.smallv = sp(1.0E-4) * m.tvol;
    m.level = CFZPOS(1, j);
    m.pnflow = std::max(0.0, patm + m.densf * (-m.level) * g);
    RCFVAR(21, j) = m.wvol;
    RCFVAR(22, j) = m.densf * m.wvol;
    int warning = VLVSTA(5, j);
    m.pint = m.avol > m.smallv ? std::max(0.0, m.airf * m.tvol * patm / m.avol) : sp(0.999999) * m.pnflow;
    m.gpres = RCFPAR(7, j);
    m.pumpRate = RCFPAR(8, j);
    m.pumping = m.gpres != 0.0 || m.pumpRate != 0.0;
    m.epint = patm;
    for (int i = 0; i < 2; ++i) {
        Valve& v = m.v[static_cast<std::size_t>(i)];
        v.exists = i == 0 || ICFPAR(4, j) != 0;
        const double d = CFPROP(10 + 2 * i, j);
        v.area = pi / 4.0 * d * d;
        v.loss = CFPROP(11 + 2 * i, j);
        v.status = VLVSTA(1 + 2 * i, j);
        v.fluid = VLVSTA(2 + 2 * i, j);
        place(s, j, 3 + 2 * i, v.wall);
        place(s, j, 4 + 2 * i, v.pipe);
        CFZPOS(2 + 2 * i, j) = v.wall[2];
        CFZPOS(3 + 2 * i, j) = v.pipe[2];
    }
    const bool ventOpen = m.v[1].status != 0;
    m.pumped = m.pumping && ventOpen;
    if (m.pumped) pumpingEquilibrium(m);
    // A pumped vent opens on the pump, not on the sea: no quasi-steady balance.
    else quasiSteady(m);

    for (int i = 0; i < 2; ++i) {
        Valve& v = m.v[static_cast<std::size_t>(i)];
        const bool vent = i == 1;
        v.p1 = m.pint + m.densf * g * waterAbove(m, v.wall[2]);
        v.p2 = patm + m.densf * g * std::max(0.0, -v.pipe[2]);
        const bool insideWater = underWater(m, v.wall[2]);
        bool outsideWater = v.pipe[2] < 0.0;
        bool open = v.status != 0;
        if (vent && m.pumping) {
            outsideWater = false;
            if (open && m.v[0].status == 0) {
                open = false;
                if (warning % 10 == 0) {
                    MSGANL(0, 20, wordToInt(FLDNAM(j).view().substr(0, 4)), wordToInt(FLDNAM(j).view().substr(4, 1)));
                    warning += 1;
                }
            } else if (open && m.pumpRate > 0.0) {
                const double gasvel = v.area > 0.0 ? m.pumpRate / v.area : 0.0;
                const double dpvel = patm * m.densg * v.loss * gasvel * gasvel;
                v.p2 = std::sqrt(v.p1 * v.p1 + dpvel);
            } else if (open) {
                v.p2 = m.gpres;
                if (v.p1 >= m.gpres) open = false;
            }
        }
        // A drop within the rounding of the pressures across the valve drives
        // nothing (a vent opened on the air it holds).
        const double rounding = 1.0E-12 * (std::fabs(v.p1) + std::fabs(v.p2));
        v.dpempt = v.p2 - v.p1;
        if (std::fabs(v.dpempt) <= rounding) v.dpempt = 0.0;
        const double column = m.densf * g * (v.pipe[2] - v.wall[2]);
        double dpfull = v.dpempt + column;
        if (std::fabs(dpfull) <= rounding) dpfull = 0.0;
        if (!open) {
            if (vent && m.pumping && v.status != 0) v.status = 0;
            v.fluid = 0;
            v.dp = v.velocity = v.rate = 0.0;
        } else {
            // A valve at its balance, the drops across it within the rounding of
            // the pressures, keeps the fluid it passed: its fluid turns over only
            // on a drop that drives something.
            if (stageCall && (v.dpempt != 0.0 || dpfull != 0.0)) {
                const double dpd = v.fluid != 0 ? sp(0.9) * column : 0.0;
                const int nflemp = (v.dpempt < 0.0 && !insideWater) || (v.dpempt > 0.0 && !outsideWater) ? 1 : 0;
                const int nflful = (dpfull < 0.0 && insideWater) || (dpfull > 0.0 && outsideWater) ? 2 : 0;
                const bool emptyLarger = std::fabs(v.dpempt) >= std::fabs(dpfull);
                const double larger = emptyLarger ? std::fabs(v.dpempt) : std::fabs(dpfull);
                const int nfldom = larger >= dpd ? (emptyLarger ? 1 : 2) : v.fluid;
                v.fluid = nflemp && nflful ? nfldom : nflemp ? 1 : nflful ? 2 : 0;
                // The pump passes gas in, never water out.
                if (vent && m.pumping) v.fluid = v.dpempt > 0.0 ? 1 : 0;
            }
            v.dp = v.fluid == 1 ? v.dpempt : v.fluid == 2 ? dpfull : 0.0;
            if (v.dp < 0.0) v.status = 1;
            if (v.dp > 0.0) v.status = 2;
            const double density = v.fluid == 1 ? m.densg * ((v.p1 + v.p2) / 2.0) / patm : v.fluid == 2 ? m.densf : 1.0;
            const double den = v.loss * density;
            v.velocity = den > 0.0 ? sign1(v.dp) * std::sqrt(2.0 * std::fabs(v.dp) / den) : 0.0;
            if (v.fluid == 1 && v.velocity < 0.0 && m.airf == 0.0) v.velocity = 0.0;
            const int digit = vent ? 100 : 10;
            if (v.fluid == 1 && std::fabs(v.velocity) > 0.5 * FLDCON(4) && warning / digit % 10 == 0) {
                MSGANL(0, 18, wordToInt(FLDNAM(j).view().substr(0, 4)), wordToInt(FLDNAM(j).view().substr(4, 1)),
                       vent ? 2 : 1);
                warning += digit;
            }
            v.rate = v.area * v.velocity;
            if (v.fluid == 1) v.rate *= ((v.p1 + v.p2) / 2.0) / patm;
            if (v.rate == 0.0) v.rate = 1.0E-30;
            if (v.fluid == 1 && !(vent && m.pumping)) m.epint = std::max(m.epint, v.p2);
        }
        if (v.fluid == 1) m.G += v.rate;
        if (v.fluid == 2) m.W += v.rate;
    }
    if (m.G * m.W < 0.0 && !m.pumping) m.epintp = m.qpintp;
    VLVSTA(5, j) = warning;
    // The history record pairs the pressure with the water of the same instant
    // (RCFVAR 21): the pressure at the step's start.
    RCFVAR(24, j) = m.pint;
    if (stageCall) {
        regime(m);
        for (int i = 0; i < 2; ++i) FLDRUN.startRate(i + 1, j) = m.v[i].fluid != 0 ? m.v[i].rate : 0.0;
    }

    // Store the member's state.
    RCFVAR(1, j) = m.wvol;
    RCFVAR(2, j) = m.densf * m.wvol;
    RCFVAR(3, j) = m.airf;
    RCFVAR(6, j) = m.pint;
    RCFVAR(25, j) = m.epintp;
    RCFVAR(26, j) = m.epint;
    RCFVAR(17, j) = m.G;
    RCFVAR(18, j) = m.W;
    for (int i = 0; i < 2; ++i) {
        const Valve& v = m.v[static_cast<std::size_t>(i)];
        RCFVAR(7 + i, j) = v.dpempt;
        RCFVAR(9 + i, j) = v.p2;
        RCFVAR(11 + i, j) = v.dp;
        RCFVAR(13 + i, j) = v.velocity;
        RCFVAR(15 + i, j) = v.rate;
        VLVSTA(1 + 2 * i, j) = v.status;
        VLVSTA(2 + 2 * i, j) = v.fluid;
    }
    if (m.full) {
        RCFVAR(21, j) = m.tvol;
        RCFVAR(22, j) = m.densf * m.tvol;
    }
    if (stage >= 3) {
        rf::write(IOUNIT.LDEBUG, "(A,I4,1P,6E14.6)", {" MEMBER WVOL AIRF PINT G W QPINTP", j, m.wvol, m.airf, m.pint, m.G,
                                                      m.W, m.qpintp});
        rf::write(IOUNIT.LDEBUG, "(A,1P,2E14.6,2I3)", {" EPINTP EPINT FINISHED", m.epintp, m.epint, VLVSTA(8, j), 0});
    }
}

}  // namespace

void CFBOPV() {
    if (FLDSUB.ISUB == 0 && TSTEP.STAGE == 1) return;
    const TraceSetting trace = traceSetting("CFBOPV");
    const int level = trace.level;
    if (level >= 1) {
        traceHeading("CFBOPV");
        rf::write(IOUNIT.LDEBUG, "(A,4I6)", {" NSTRUC ITIME STAGE ISUB", STRDAT.NSTRUC, TSTEP.ITIME, TSTEP.STAGE, FLDSUB.ISUB});
    }
    const int structures = std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
    const double dt = TSTEP.DT(4);
    const int events = std::clamp(static_cast<int>(FLDTAB.NVLVEV), 0, flood::kMaxValveEvents);
    for (int s = 1; s <= structures; ++s) {
        const int count = floodedMemberCount(s);
        if (count == 0) continue;
        // Valve events reached by the step in hand, in card order: those of the
        // step that starts nearest their time on, in its evaluation and in its
        // sub-steps alike (the clock has moved on to the next step's start by then).
        for (int n = 1; n <= events; ++n) {
            const int k = FLDTAB.VLVMEM(n);
            if (k < 1 || k > flood::kMaxMembers || ICFPAR(9, k) != s || ICFPAR(10, k) != 1 || ICFPAR(1, k) != 2)
                continue;
            const int valve = FLDTAB.VLVNUM(n);
            if (valve == 1 && ICFPAR(4, k) == 0) continue;  // no vent valve
            const double ahead = FLDTAB.VLVTIM(n) - FLDSUB.stepStart;
            const bool reached = dt > 0.0 ? std::trunc(ahead / dt + 0.5) <= 0.0 : ahead <= 0.0;
            if (reached) VLVSTA(valve == 1 ? 3 : 1, k) = FLDTAB.VLVNEW(n);
        }
        for (int m = 1; m <= count; ++m) {
            const int j = floodGroupMember(1, s, m);
            if (j != 0 && ICFPAR(1, j) == 2) member(s, j, level);
        }
    }
}

}  // namespace osk
