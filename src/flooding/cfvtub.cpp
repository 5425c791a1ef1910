#include <algorithm>
#include <array>
#include <cmath>

#include "flooding/fldutil.h"
#include "flooding/floodstep.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/elmwrk.h"
#include "model/kernels/interp.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr int kInitialLevels = 11;    // NININC
constexpr int kMaxIterations = 40;
constexpr int kTableSize = kInitialLevels + kMaxIterations;
constexpr int kBlockWords = 14;

// A tube block made ready for the volume below a level: its lower end, axis and
// section, fixed while only the level moves.
struct TubeAxis {
    double p1[3] = {};  // the lower end (end 2 when both are level)
    double e[3] = {};   // unit axis from P1 to the other end
    double n[3] = {};   // upward unit normal in the vertical plane of the axis
    double dvz = 0.0;   // height of the other end above P1
    double cel = 0.0;   // cosine of the elevation
    double radius = 0.0, diameter = 0.0, length = 0.0;
    double area = 0.0;  // section area with pi as 3.141592
};

TubeAxis axisOf(std::span<const double, kBlockWords> block) {
    TubeAxis t;
    const bool end1Lower = block[2] < block[5];
    const double* p1 = end1Lower ? &block[0] : &block[3];
    const double* p2 = end1Lower ? &block[3] : &block[0];
    double dv[3];
    for (int i = 0; i < 3; ++i) {
        t.p1[i] = p1[i];
        dv[i] = p2[i] - p1[i];
    }
    double r[9];
    MEMDCM(dv, r);
    // R is column-major: row 1 the axis, row 3 the upward normal.
    for (int j = 0; j < 3; ++j) {
        t.e[j] = r[3 * j];
        t.n[j] = r[2 + 3 * j];
    }
    t.cel = r[8];
    t.dvz = dv[2];
    t.diameter = block[6];
    t.radius = block[6] / 2.0;
    t.length = block[11];
    t.area = sp(3.141592) * t.radius * t.radius;
    return t;
}

// Volume of the tube below the level `level` (global z) and its centre, relative
// to the level in z.
void volumeBelow(const TubeAxis& t, double level, double& volume, double (&centre)[3]) {
    volume = 0.0;
    centre[0] = centre[1] = centre[2] = 0.0;
    const double z1 = t.p1[2] - level;
    const double rc = t.radius * t.cel;
    const double zlo = z1 - rc, zhi = z1 + rc;
    if (zlo > -sp(1.0E-6) * t.diameter) return;
    const double L = t.length;
    double x2 = 0.0, x3 = L;
    if (t.dvz != 0.0) {
        x2 = std::min(L, std::max(0.0, -zhi * L / t.dvz));
        x3 = std::min(L, std::max(0.0, -zlo * L / t.dvz));
    }
    volume = t.area * x2;
    double axial = t.area * x2 * x2 / 2.0;
    double normal = 0.0;
    const double ddl = x3 - x2;
    if (ddl >= sp(1.0E-6) * t.diameter) {
        const double half = ddl / 2.0;
        const double r2 = t.radius * t.radius;
        for (int ipt = 1; ipt <= 7; ++ipt) {
            double pos = 0.0, off = 0.0, wgt = 0.0;
            GAUSPT(7, ipt, half, pos, off, wgt);
            const double x = x2 + pos;
            const double zc = z1 + t.dvz * x / L;
            double c = rc > 0.0 ? zc / rc : (zc < 0.0 ? -1.0 : 1.0);
            c = std::clamp(c, -1.0, 1.0);
            const double sa = std::sqrt(1.0 - c * c);
            const double alpha = std::atan2(sa, c);
            const double segment = r2 / 2.0 * (2.0 * alpha - 2.0 * sa * c);
            const double moment = 2.0 / 3.0 * (t.radius * sa) * (t.radius * sa) * (t.radius * sa);
            const double w = wgt * half;
            volume += segment * w;
            axial += segment * w * x;
            normal -= moment * w;
        }
    }
    if (volume > 0.0) {
        const double a = axial / volume, b = normal / volume;
        for (int i = 0; i < 3; ++i) centre[i] = t.p1[i] + a * t.e[i] + b * t.n[i];
        centre[2] -= level;
    }
}

// The compartment of one member: its tubes ready for the levels, the level table.
struct Compartment {
    int tubes = 0;
    std::array<TubeAxis, flood::kMaxMembers> axis;
    std::array<double, kTableSize + 1> xdep{};  // XDEP(1..), levels
    std::array<double, kTableSize + 1> yvol{};  // YVOL(1..), volumes below them
    int size = 0;
};

// The compartment's volume below `level`, each tube's volume into RCFVAR 4-5,
// and the centre of the water (global, 0 when there is none).
double compartmentVolume(const Compartment& c, int first, double density, double level, double (&centre)[3],
                         bool store) {
    double total = 0.0;
    double moment[3] = {0.0, 0.0, 0.0};
    for (int t = 0; t < c.tubes; ++t) {
        double v = 0.0, cb[3];
        volumeBelow(c.axis[static_cast<std::size_t>(t)], level, v, cb);
        total += v;
        for (int i = 0; i < 3; ++i) moment[i] += v * cb[i];
        if (store) {
            RCFVAR(4, first + t) = v;
            RCFVAR(5, first + t) = v * density;
        }
    }
    for (int i = 0; i < 3; ++i) centre[i] = total > 0.0 ? moment[i] / total : 0.0;
    return total;
}

// The block of tube k at the structure's current position: the stretch of its
// axis that holds the water, whose length is word 12 (the ends of the member's
// row when it has no element).
void tubeBlock(int istr, int k, std::span<double, kBlockWords> block) {
    std::fill(block.begin(), block.end(), 0.0);
    flood::FloodedStretch stretch;
    const int e = floodMemberElement(k);
    if (e != 0) {
        flood::floodedStretch(ICFPAR(1, k), e, stretch);
    } else {
        for (int i = 1; i <= 3; ++i) {
            stretch.x1[i - 1] = cfcoor(i, 1, k);
            stretch.x2[i - 1] = cfcoor(i, 2, k);
        }
    }
    for (int p = 1; p <= 2; ++p) {
        const double(&end)[3] = p == 1 ? stretch.x1 : stretch.x2;
        double x = end[0], y = end[1], z = end[2];
        NODEPN(0, istr, x, y, z);
        block[static_cast<std::size_t>(3 * (p - 1))] = x;
        block[static_cast<std::size_t>(3 * (p - 1) + 1)] = y;
        block[static_cast<std::size_t>(3 * (p - 1) + 2)] = z;
    }
    block[6] = CFPROP(7, k);
    block[11] = CFPROP(6, k);
    block[12] = block[13] = CFPROP(5, k);
}

Compartment gCompartment;  // work area, rebuilt on every call

// The initial level table of the compartment last placed, with the blocks of its
// tubes it was built from: a compartment placed again with the same blocks (the
// same member at the same position, as the flooding sub-steps ask for the level of
// one water after another) has the same table, which is not built again.
struct InitialTable {
    int member = 0, tubes = 0;
    std::array<std::array<double, kBlockWords>, flood::kMaxMembers> blocks{};
    std::array<double, kInitialLevels + 1> xdep{}, yvol{};
};
InitialTable gInitial;

}  // namespace

void CFZBND(std::span<const double> BLOCKS, int NWORDS, int N, std::span<double> ZB) {
    for (int k = 0; k < N; ++k) {
        const auto b = BLOCKS.subspan(static_cast<std::size_t>(k) * static_cast<std::size_t>(NWORDS), 7);
        double d[3] = {b[3] - b[0], b[4] - b[1], b[5] - b[2]};
        double r[9];
        MEMDCM(d, r);
        const double h = r[8] * b[6] / 2.0;
        const double zlo = std::min(b[2], b[5]), zhi = std::max(b[2], b[5]);
        auto zb = ZB.subspan(4 * static_cast<std::size_t>(k), 4);
        zb[0] = zlo + h;
        zb[1] = zlo - h;
        zb[2] = zhi + h;
        zb[3] = zhi - h;
    }
}

void HYTUBE(int LUNIT, int ITRACE, std::span<const double, 14> BLOCK, double& DISVOL, std::span<double, 3> CENB) {
    const TubeAxis t = axisOf(BLOCK);
    double centre[3];
    volumeBelow(t, 0.0, DISVOL, centre);
    for (int i = 0; i < 3; ++i) CENB[static_cast<std::size_t>(i)] = centre[i];
    if (ITRACE >= 4 && LUNIT > 0) {
        rf::write(LUNIT, "(A,1P,3E14.6)", {" HYTUBE P1", t.p1[0], t.p1[1], t.p1[2]});
        rf::write(LUNIT, "(A,1P,4E14.6)", {" DVZ CEL R L", t.dvz, t.cel, t.radius, t.length});
        rf::write(LUNIT, "(A,1P,4E14.6)", {" DISVOL CENB", DISVOL, centre[0], centre[1], centre[2]});
    }
}

void CFVTUB(int MODE, int ISTR, int IELEM, int& ICODE) {
    if (IELEM < 1 || IELEM > model::kMaxElements) return;
    const int j = ELMTAB.ELEM(3, IELEM);
    if (j < 1 || j > flood::kMaxMembers) return;
    const int type = ICFPAR(1, j);
    if (type == 3) return;
    if (FLDSUB.ISUB > 0 && (type != 2 || VLVSTA(8, j) == 1)) return;
    const double tvol = CFPROP(1, j), density = CFPROP(8, j);
    const TraceSetting trace = traceSetting("CFVTUB");
    const int level = trace.level;
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("CFVTUB");
        rf::write(lu, "(A,5I6)", {" MODE ISTR IELEM ICODE J", MODE, ISTR, IELEM, ICODE, j});
    }
    if (!(tvol > 0.0)) return;  // a member without inside holds no water

    // The tubes j .. j + n - 1: the member and the further tubes that join it.
    Compartment& c = gCompartment;
    const int n = std::max(1, static_cast<int>(ICFPAR(7, j)));
    c.tubes = 0;
    double zmin = 0.0, zmax = 0.0;
    bool same = gInitial.member == j;
    for (int t = 0; t < n && j + t <= flood::kMaxMembers; ++t) {
        const int k = j + t;
        if (t > 0 && (ICFPAR(1, k) != 3 || ICFPAR(8, k) != j)) break;
        std::array<double, kBlockWords>& block = gInitial.blocks[static_cast<std::size_t>(t)];
        std::array<double, kBlockWords> placed;
        tubeBlock(ISTR, k, placed);
        same = same && placed == block;
        block = placed;
        std::array<double, 4> zb;
        CFZBND(block, kBlockWords, 1, zb);
        const double lo = std::min({zb[0], zb[1], zb[2], zb[3]});
        const double hi = std::max({zb[0], zb[1], zb[2], zb[3]});
        zmin = t == 0 ? lo : std::min(zmin, lo);
        zmax = t == 0 ? hi : std::max(zmax, hi);
        c.axis[static_cast<std::size_t>(t)] = axisOf(block);
        ++c.tubes;
        if (level >= 4) {
            rf::write(lu, "(A,I4,1P,6E14.6)", {" TUBE", k, block[0], block[1], block[2], block[3], block[4], block[5]});
            rf::write(lu, "(A,1P,4E14.6)", {" Z-BOUNDS", zb[0], zb[1], zb[2], zb[3]});
        }
    }

    // The initial level table.
    double centre[3];
    if (!(same && gInitial.tubes == c.tubes)) {
        const double dinc = (zmax - zmin) / (kInitialLevels - 1);
        for (int i = 1; i <= kInitialLevels; ++i) {
            const auto at = static_cast<std::size_t>(i);
            gInitial.xdep[at] = zmin + (i - 1) * dinc;
            gInitial.yvol[at] = compartmentVolume(c, j, density, gInitial.xdep[at], centre, false);
        }
        gInitial.member = j;
        gInitial.tubes = c.tubes;
    }
    std::copy(gInitial.xdep.begin(), gInitial.xdep.end(), c.xdep.begin());
    std::copy(gInitial.yvol.begin(), gInitial.yvol.end(), c.yvol.begin());
    c.size = kInitialLevels;
    if (level >= 3)
        for (int i = 1; i <= c.size; ++i)
            rf::write(lu, "(A,I4,1P,2E14.6)", {" XDEP YVOL", i, c.xdep[static_cast<std::size_t>(i)], c.yvol[static_cast<std::size_t>(i)]});

    const double rvol = RCFVAR(1, j);
    double zlevel = zmin, vol = 0.0;
    bool accepted = false;
    // Where a level's volume comes within 1.0E-7 of the volume of a pair already
    // in the table (a flat stretch, as near the top of a sloping tube), the spline
    // cannot part the two: for water the table's range holds, the two levels that
    // hold it between them are halved from then on.
    const bool inRange = rvol >= c.yvol[1] && rvol <= c.yvol[static_cast<std::size_t>(c.size)];
    bool halving = false;
    for (int iter = 1; iter <= kMaxIterations; ++iter) {
        const int size = c.size;
        if (halving) {
            std::size_t b = 1;
            while (b + 1 < static_cast<std::size_t>(size) && c.yvol[b + 1] < rvol) ++b;
            zlevel = (c.xdep[b] + c.xdep[b + 1]) / 2.0;
        } else {
            const std::span<const double> yv(&c.yvol[1], static_cast<std::size_t>(size));
            const std::span<const double> xd(&c.xdep[1], static_cast<std::size_t>(size));
            // Start from the linear interpolation: the cubic leaves it on two equal volumes.
            double out[3] = {zlevel, 0.0, 0.0};
            int ierr = 0;
            TABINT(rvol, yv, xd, size, out[0], 1, ierr);
            ierr = 0;
            CSPLIN(rvol, yv, xd, size, out, 1, ierr, lu, level >= 4 ? 2 : 0);
            zlevel = out[0];
            const double rat = c.yvol[2] != 0.0 ? rvol / c.yvol[2] : 0.0;
            if (rat > sp(1.0E-4) && rat < sp(0.1)) zlevel = (c.xdep[1] + c.xdep[2]) / 2.0;
        }
        vol = compartmentVolume(c, j, density, zlevel, centre, true);
        const double ern = std::fabs(rvol - vol) / tvol;
        if (level >= 3) rf::write(lu, "(A,I4,1P,4E14.6)", {" ITER LEVEL VOL RVOL ERN", iter, zlevel, vol, rvol, ern});
        if (ern < sp(1.0E-4)) {
            accepted = true;
            break;
        }
        if (iter == kMaxIterations) {
            SYSMSG(11);
            return;
        }
        // Insert (level, VOL) in volume order.
        int k = 1;
        for (;;) {
            if (c.size < 2 || k > c.size - 1) {
                SYSMSG(12, FLDGRP.label(j));
                return;
            }
            const double e = (vol - c.yvol[static_cast<std::size_t>(k + 1)]) / tvol;
            if (std::fabs(e) < sp(1.0E-7)) {
                if (inRange) halving = true;
                else SYSMSG(13, FLDGRP.label(j), 0, 0, e);
            }
            if (e <= 0.0) {
                for (int i = c.size; i >= k + 1; --i) {
                    c.xdep[static_cast<std::size_t>(i + 1)] = c.xdep[static_cast<std::size_t>(i)];
                    c.yvol[static_cast<std::size_t>(i + 1)] = c.yvol[static_cast<std::size_t>(i)];
                }
                c.xdep[static_cast<std::size_t>(k + 1)] = zlevel;
                c.yvol[static_cast<std::size_t>(k + 1)] = vol;
                ++c.size;
                break;
            }
            ++k;
        }
    }
    if (!accepted) return;

    CFZPOS(1, j) = zlevel;
    SECPRP.XB = centre[0];
    SECPRP.YB = centre[1];
    SECPRP.ZB = centre[2] + zlevel;
    if (level >= 2) {
        rf::write(lu, "(A,1P,3E14.6)", {" LEVEL VOL RVOL", zlevel, vol, rvol});
        rf::write(lu, "(A,1P,3E14.6)", {" CENB", SECPRP.XB, SECPRP.YB, SECPRP.ZB});
    }
    if (MODE != 0) return;

    const double r[3] = {SECPRP.XB - STRDAT.POSN(1, ISTR), SECPRP.YB - STRDAT.POSN(2, ISTR),
                         SECPRP.ZB - STRDAT.POSN(3, ISTR)};
    const double mass = rvol * density;
    const double w = -MODCON.GRAVTY * density * rvol;
    const double loads[4] = {w, r[1] * w, -r[0] * w, r[2] * w};
    for (int i = 1; i <= 4; ++i) {
        WPLSUM(i) = loads[i - 1];
        BALTOT(i) += loads[i - 1];
    }
    FRCSUM.HSTF(3) += w;
    FRCSUM.HSTF(4) += r[1] * w;
    FRCSUM.HSTF(5) += -r[0] * w;
    // The rigid-body mass of a point mass at r: M I, M S(r) below and its
    // transpose above the diagonal, M (|r|^2 I - r r^T).
    const double rr = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
    const double s[3][3] = {{0.0, -r[2], r[1]}, {r[2], 0.0, -r[0]}, {-r[1], r[0], 0.0}};
    auto& addm = FRCSUM.ADDM;
    for (int a = 1; a <= 3; ++a) {
        addm(a, a) += mass;
        for (int b = 1; b <= 3; ++b) {
            addm(a + 3, b) += mass * s[a - 1][b - 1];
            addm(b, a + 3) += mass * s[a - 1][b - 1];
            addm(a + 3, b + 3) += mass * ((a == b ? rr : 0.0) - r[a - 1] * r[b - 1]);
        }
    }
    if (level >= 2) {
        rf::write(lu, "(A,1P,4E14.6)", {" B2 XYZ", WPLSUM(1), WPLSUM(2), WPLSUM(3), WPLSUM(4)});
        rf::write(lu, "(A,1P,4E14.6)", {" FB2XYZ", BALTOT(1), BALTOT(2), BALTOT(3), BALTOT(4)});
        rf::write(lu, "(A,1P,6E14.6)", {" HSTF", FRCSUM.HSTF(1), FRCSUM.HSTF(2), FRCSUM.HSTF(3), FRCSUM.HSTF(4),
                                        FRCSUM.HSTF(5), FRCSUM.HSTF(6)});
    }
}

}  // namespace osk
