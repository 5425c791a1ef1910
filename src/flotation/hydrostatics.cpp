// Waterplane reduction (WPPCOA, WPPCRC), hydrostatic stiffness (CALHST), the
// total stiffness of a structure (SUMSTF) and the waterplane stability figures
// without and with the crane hooks (CSAHYD, CSACRA).
#include "flotation/hydrostatics.h"

#include <cmath>

#include "flotation/geometry.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/cables.h"
#include "loads/elmwrk.h"
#include "loads/strforces.h"
#include "loads/waves.h"
#include "model/kernels/vecmat.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace wpl {
// These accessors name slots 11 to 18 and 20 to 22 of the shared array WPLSUM, so a write through
// one of them changes what the later routines read. AREAXY(1) is the first moment that gives the y
// of the centroid and AREAXY(2) the one that gives its x. XYTOTS holds the second moments about x
// and about y, then the product moment with its sign reversed.
double& CAREA() { return WPLSUM(11); }
double& AREAXY(int i) { return WPLSUM(11 + i); }
double& XYTOTS(int i) { return WPLSUM(13 + i); }
double& XW() { return WPLSUM(17); }
double& YW() { return WPLSUM(18); }
double& TM(int i) { return WPLSUM(19 + i); }
}  // namespace wpl

namespace {

using Mat6 = FMatrix<double, 6, 6>;

int debugUnit() { return IOUNIT.LDEBUG; }

// A labelled line of n values in the trace form (width 12, 4 decimals).
void traceValues(const char* label, std::initializer_list<double> values) {
    // The list must hold one, two, three or six values: any other count falls to the default case,
    // which reads v[0] to v[5] whatever the length.
    const int lu = debugUnit();
    const double* v = values.begin();
    switch (values.size()) {
        case 1: rf::write(lu, "(A,1P,E12.4)", {label, v[0]}); break;
        case 2: rf::write(lu, "(A,1P,2E12.4)", {label, v[0], v[1]}); break;
        case 3: rf::write(lu, "(A,1P,3E12.4)", {label, v[0], v[1], v[2]}); break;
        default: rf::write(lu, "(A,1P,6E12.4)", {label, v[0], v[1], v[2], v[3], v[4], v[5]}); break;
    }
}

// A labelled 6 x 6 or 3 x 3 matrix, one row a line.
template <std::size_t N>
void traceMatrix(const char* label, const FMatrix<double, N, N>& m) {
    rf::writeLine(debugUnit(), label);
    for (int r = 1; r <= static_cast<int>(N); ++r) {
        // The choice is made at compile time, so the six-column row is never instantiated for a 3
        // by 3 matrix, and each row passes a count that traceValues accepts.
        if constexpr (N == 6)
            traceValues("       ", {m(r, 1), m(r, 2), m(r, 3), m(r, 4), m(r, 5), m(r, 6)});
        else
            traceValues("       ", {m(r, 1), m(r, 2), m(r, 3)});
    }
}

// The area below which a waterplane counts as none (an area against a multiple
// of the gravity constant, whatever the units).
bool noWaterplane(double area) { return std::fabs(area) <= sp(1.0E-4) * MODCON.GRAVTY; }

// The second moments printed here are about the centroid after WPPCOA with a real waterplane, but
// still as accumulated after WPPCRC, which does not transfer them.
void traceWaterplane() {
    using namespace wpl;
    traceValues(" CAREA ", {CAREA()});
    traceValues(" AREAXY", {AREAXY(1), AREAXY(2)});
    traceValues(" TX/YW ", {XW(), YW()});
    traceValues(" XY 2MA", {XYTOTS(1), XYTOTS(2), XYTOTS(3)});
}

}  // namespace

// ---------------------------------------------------------------- WPPCOA

void WPPCOA() {
    using namespace wpl;
    // Turns the accumulated area sums into a centroid and centroidal second moments, in place.
    // AREAXY is left as it was, so a second call on the same sums would take the transfer terms
    // off XYTOTS again; it must run once per accumulation.
    const int level = traceLevel("WPPCOA");
    if (level >= 1) traceHeading("WPPCOA");
    const double a = CAREA();
    // With practically no area the centroid is set to zero instead of dividing, and XYTOTS keeps
    // its accumulated values.
    if (noWaterplane(a)) {
        XW() = 0.0;
        YW() = 0.0;
    } else {
        // The indices cross because the moment about y gives the x distance. With an area of 10
        // and AREAXY(2) of 20, XW is 2; an XYTOTS(2) of 100 then drops by 10 x 2 x 2 to 60.
        XW() = AREAXY(2) / a;
        YW() = AREAXY(1) / a;
        XYTOTS(1) -= a * YW() * YW();
        XYTOTS(2) -= a * XW() * XW();
        XYTOTS(3) += a * XW() * YW();  // the negative product moment: the transfer adds
    }
    if (level >= 2) traceWaterplane();
}

void WPPCRC() {
    using namespace wpl;
    // Finds the centroid only. Unlike WPPCOA it leaves XYTOTS alone, so it can be repeated on the
    // same sums without changing them.
    const int level = traceLevel("WPPCOA");
    if (level >= 1) traceHeading("WPPCRC");
    const double a = CAREA();
    XW() = noWaterplane(a) ? 0.0 : AREAXY(2) / a;
    YW() = noWaterplane(a) ? 0.0 : AREAXY(1) / a;
    if (level >= 2) traceWaterplane();
}

// ---------------------------------------------------------------- CALHST

void CALHST(int NSI) {
    using namespace wpl;
    // Builds the hydrostatic stiffness of structure NSI about its centre of gravity from the
    // waterplane figures and the buoyancy force. It expects XYTOTS already reduced to the
    // centroid, as WPPCOA does, because it adds the transfer to the centre of gravity itself.
    const int level = traceLevel("CALHST");
    if (level >= 1) {
        traceHeading("CALHST");
        rf::write(debugUnit(), "(A,I5)", {" NSI", NSI});
    }
    // Cleared before any return, so an invalid structure number or a vanishing buoyancy leaves a
    // zero matrix for SUMSTF and CSACRA, not that of an earlier call.
    HYDSTF.fill(0.0);
    if (NSI < 1 || NSI > 3) return;
    const double fz = FRCSUM.HSTF(3);
    const double rhogee = MODCON.RHOW * MODCON.GRAVTY;
    const double vol = fz / rhogee;
    const double small = sp(1.0E-6) * STRDAT.SMASS(1) * MODCON.GRAVTY;
    if (level >= 3) {
        traceValues(" RHOGEE", {MODCON.RHOW, MODCON.GRAVTY});
        traceValues(" RDG   ", {fz});
        traceValues(" VOL   ", {vol});
        traceValues(" SMALL ", {small});
    }
    // The negated comparison also catches a NaN force. Returning here keeps the divisions by fz
    // and vol below from meeting a zero, and leaves GSTIFF unchanged.
    if (!(std::fabs(fz) > small)) {
        MSGANL(1, 1);
        NANMSG += 2;
        return;
    }
    const double xs = STRDAT.POSN(1, NSI), ys = STRDAT.POSN(2, NSI), zs = STRDAT.POSN(3, NSI);
    // TM(3) gives a height in global axes, which is why bg is taken from zs. The x and y distances
    // below serve directly as lever arms, with no structure position subtracted.
    const double zb = TM(3) / fz;
    const double xb = -TM(2) / fz;
    const double yb = TM(1) / fz;
    const double bg = zs - zb;
    const double a = CAREA();
    const double dx = XW() - xs, dy = YW() - ys;
    // Parallel-axis transfer from the waterplane centroid to the vertical through the centre of
    // gravity: for an area of 10 and a dy of 3, 90 is added.
    const double ixx = XYTOTS(1) + a * dy * dy;
    const double iyy = XYTOTS(2) + a * dx * dx;
    auto& k = HYDSTF;
    k(3, 3) = rhogee * a;
    k(3, 4) = k(4, 3) = rhogee * a * dy;
    k(3, 5) = k(5, 3) = -rhogee * a * dx;
    // fz / vol is the fluid's weight per unit volume. The transfer term is subtracted because
    // XYTOTS(3) carries the product moment with reversed sign.
    k(4, 5) = k(5, 4) = (XYTOTS(3) - a * dx * dy) * fz / vol;
    // Metacentric radius less the height of the centre of gravity above the centre of buoyancy,
    // times the buoyancy. With ixx / vol of 5, bg of 2 and fz of 1000 the roll stiffness is 3000;
    // it turns negative once bg exceeds the radius.
    k(4, 4) = (ixx / vol - bg) * fz;
    k(5, 5) = (iyy / vol - bg) * fz;
    // The yaw terms have no counterpart in row 6, so HYDSTF is not symmetric and must not be
    // stored or solved as if it were.
    k(4, 6) = -fz * xb;
    k(5, 6) = -fz * yb;
    // GSTIFF accumulates while HYDSTF is rebuilt, so each further call for the same structure
    // takes these terms off once more.
    GSTIFF(NSI)(4, 6) -= fz * xb;
    GSTIFF(NSI)(5, 6) -= fz * yb;
    if (level >= 3) {
        traceValues(" BGDIST", {bg});
        traceValues(" POSN(3", {xs, ys, zs});
        traceValues(" TM/XYZ", {TM(1), TM(2), TM(3)});
        traceValues(" CBX/Y ", {xb, yb});
        traceValues(" CAREA ", {a});
        traceValues(" TXW/YW", {XW(), YW()});
        traceValues(" XYTOTS", {XYTOTS(1), XYTOTS(2), XYTOTS(3)});
    }
    if (level >= 2) traceMatrix(" HYDSTF", HYDSTF);
}

// ---------------------------------------------------------------- SUMFRC

void SUMFRC(int NSI) {
    // Adds the force vectors in FRCSUM and the weight to whatever ACCN already holds for the
    // structure. ACCN must therefore hold the wanted starting value on entry, and a repeated call
    // counts every force twice.
    const int level = traceLevel("SUMFRC");
    if (level >= 1) {
        traceHeading("SUMFRC");
        rf::write(debugUnit(), "(A,I5)", {" NSI", NSI});
    }
    if (NSI < 1 || NSI > 3) return;
    FArray<double, 6> grvf;
    // Gravity acts downwards at the centre of gravity, so it enters the vertical force alone and
    // gives no moment.
    grvf(3) = -MODCON.GRAVTY * STRDAT.SMASS(NSI);
    const auto& f = FRCSUM;
    for (int i = 1; i <= 6; ++i) {
        double& total = STRDAT.ACCN(i, NSI);
        total = total + f.HSTF(i);
        total = total + f.DRGF(i);
        total = total + f.AMIF(i);
        total = total + f.HAWF(i);
        total = total + grvf(i);
        // This copy of the total is what CSAHYD later divides by the weight for its residual
        // forces.
        EQNTRM.TOTFCP(i, NSI) = total;
    }
    if (level >= 2) {
        auto vector = [](const char* label, auto v) { traceValues(label, {v(1), v(2), v(3), v(4), v(5), v(6)}); };
        vector(" HSTF  ", [&](int i) { return f.HSTF(i); });
        vector(" DRGF  ", [&](int i) { return f.DRGF(i); });
        vector(" AMIF  ", [&](int i) { return f.AMIF(i); });
        vector(" HAWF  ", [&](int i) { return f.HAWF(i); });
        vector(" GRVF  ", [&](int i) { return grvf(i); });
        rf::writeLine(debugUnit(), "");
        vector(" TOTF  ", [&](int i) { return STRDAT.ACCN(i, NSI); });
    }
}

// ---------------------------------------------------------------- SUMSTF

void SUMSTF(int NSI) {
    // Adds hydrostatic, cable and deck-15 stiffness for one structure. HYDSTF has no structure
    // index, so CALHST must last have run for this same NSI.
    const int level = traceLevel("SUMSTF");
    if (level >= 1) {
        traceHeading("SUMSTF");
        rf::write(debugUnit(), "(A,I5)", {" NSI", NSI});
    }
    if (NSI < 1 || NSI > 3) return;
    const Mat6& cable = CABTAB.HAWSTF(NSI);
    Mat6 total;
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 6; ++r) total(r, c) = HYDSTF(r, c) + cable(r, c);
    // The deck-15 stiffness: a copy, corrected for the moment of its force at
    // the present displacement, then turned to global axes.
    Mat6 k = LINWAV.STFLIN(NSI);
    FArray<double, 6> d;
    for (int i = 1; i <= 6; ++i) d(i) = STRDAT.POSN(i, NSI);
    // The vertical displacement is measured from the reference height ZCGE; the other five
    // components are taken from POSN as they stand.
    d(3) -= LINWAV.ZCGE(NSI);
    FArray<double, 6> f;
    for (int r = 1; r <= 6; ++r) {
        double s = 0.0;
        for (int c = 1; c <= 6; ++c) s += k(r, c) * d(c);
        f(r) = s;
    }
    // f is the force and moment of the uncorrected matrix at displacement d. Its moments about x
    // and y enter the yaw column, and since k is a copy, STFLIN stays unchanged for the next call.
    k(4, 6) -= f(5);
    k(5, 6) += f(4);
    const flotation::Mat3 rot = flotation::structureMatrix(NSI);
    auto t = [&rot](int r, int c) {
        // The 6 by 6 transformation repeats the 3 by 3 matrix on its diagonal and is zero between
        // translations and rotations: t(5, 6) is rot(2, 3), while t(4, 1) is 0.
        if ((r <= 3) != (c <= 3)) return 0.0;
        return rot((r - 1) % 3 + 1, (c - 1) % 3 + 1);
    };
    Mat6 tk, global;
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 6; ++r) {
            double s = 0.0;
            for (int m = 1; m <= 6; ++m) s += t(r, m) * k(m, c);
            tk(r, c) = s;
        }
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 6; ++r) {
            double s = 0.0;
            // Reading t(c, m) instead of t(m, c) multiplies by the transpose, which completes T k
            // T' without forming a second matrix.
            for (int m = 1; m <= 6; ++m) s += tk(r, m) * t(c, m);
            global(r, c) = s;
            total(r, c) += s;
        }
    // Three structures of six freedoms give the global matrix its order of 18; NSI is both block
    // row and block column, so only a diagonal block is addressed.
    BLKPT6(std::span<double>(GLSTF.data(), 18 * 18), std::span<const double>(total.data(), 36), 18, NSI, NSI);
    if (level >= 3) {
        traceMatrix(" HYDSTF", HYDSTF);
        traceMatrix(" HAWSTF", cable);
        // Shows the deck-15 matrix as stored, before the moment correction; the correction appears
        // only in the rotated matrix traced next.
        traceMatrix(" STIFFN", LINWAV.STFLIN(NSI));
        traceMatrix(" GL LST", global);
        traceMatrix(" W1    ", total);
    }
    if (level >= 2) traceMatrix(" TOTSTF", total);
}

// ---------------------------------------------------------------- CSAHYD

void CSAHYD(int NSI) {
    using namespace wpl;
    // Derives the stability figures from buoyancy and waterplane alone. It reads the totals SUMFRC
    // left in TOTFCP and the centroidal moments of WPPCOA, so both must be up to date for this
    // structure.
    const int level = traceLevel("CSAHYD");
    if (level >= 1) {
        traceHeading("CSAHYD");
        rf::write(debugUnit(), "(A,I5)", {" NSI", NSI});
    }
    if (NSI < 1 || NSI > 3) return;
    auto& h = FLTHYD;
    const double mass = STRDAT.SMASS(NSI);
    const double weight = MODCON.GRAVTY * mass;
    const double rhogee = MODCON.RHOW * MODCON.GRAVTY;
    const double fz = FRCSUM.HSTF(3);
    const double xs = STRDAT.POSN(1, NSI), ys = STRDAT.POSN(2, NSI), zs = STRDAT.POSN(3, NSI);
    h.CNBUOY.fill(0.0);
    h.AVOL = fz / rhogee;
    h.SVOL = mass / MODCON.RHOW;
    // Without buoyancy the centre stays at the zeros set above.
    if (fz != 0.0) {
        h.CNBUOY(1) = -TM(2) / fz;
        h.CNBUOY(2) = TM(1) / fz;
        h.CNBUOY(3) = TM(3) / fz;
    }
    // Forces become fractions of the weight, while the three moments divided by the weight become
    // lengths.
    for (int i = 1; i <= 6; ++i) h.RESFOR(i) = EQNTRM.TOTFCP(i, NSI) / weight;
    h.TLAREA = CAREA();
    h.CENARX = XW() - xs;
    h.CENARY = YW() - ys;
    const double ixx = XYTOTS(1), iyy = XYTOTS(2), j = XYTOTS(3);
    const double d = iyy - ixx;
    // Angle that removes the product moment; a nearly equal pair of moments with almost no product
    // has no distinct principal axes and gets angle zero.
    h.PHIWP = std::sqrt(d * d + j * j) > sp(1.0E-6) ? 0.5 * std::atan2(2.0 * j, d) : 0.0;
    const double sp_ = std::sin(h.PHIWP), cp = std::cos(h.PHIWP);
    // With this angle PRINXX is the smaller principal moment. For ixx 2, iyy 5 and j 2, d is 3 and
    // the double angle has cosine 0.6 and sine 0.8, so PRINXX is 1 and PRINYY is 6.
    h.PRINXX = ixx * cp * cp + iyy * sp_ * sp_ - 2.0 * cp * sp_ * j;
    h.PRINYY = ixx * sp_ * sp_ + iyy * cp * cp + 2.0 * sp_ * cp * j;
    h.BMX = h.AVOL != 0.0 ? h.PRINXX / h.AVOL : 0.0;
    h.BMY = h.AVOL != 0.0 ? h.PRINYY / h.AVOL : 0.0;
    h.BG = zs - h.CNBUOY(3);
    h.PMX = (h.BMX - h.BG) * rhogee * h.AVOL;
    h.PMY = (h.BMY - h.BG) * rhogee * h.AVOL;
    // The moment uses the actual buoyancy but the height divides by the structure's weight, so the
    // two differ from BMX - BG when it does not float freely. BMX 5, BG 2, buoyancy 800 and weight
    // 1000 give PMX 2400 and GMX 2.4.
    h.GMX = h.PMX / weight;
    h.GMY = h.PMY / weight;
    // The figures with hooks start equal to those without. CSACRA overwrites them only when hooks
    // carry load, so it must run after this routine.
    h.CNBUOYC = h.CNBUOY;
    h.CENROX = h.CENARX;
    h.CENROY = h.CENARY;
    h.GCSX = h.GMX;
    h.GCSY = h.GMY;
    h.CSPMX = h.PMX;
    h.CSPMY = h.PMY;
    h.PHICS = h.PHIWP;
    if (level >= 3) {
        traceValues(" POSN  ", {STRDAT.POSN(1, NSI), STRDAT.POSN(2, NSI), STRDAT.POSN(3, NSI), STRDAT.POSN(4, NSI),
                                STRDAT.POSN(5, NSI), STRDAT.POSN(6, NSI)});
        traceValues(" HSTF  ", {FRCSUM.HSTF(1), FRCSUM.HSTF(2), FRCSUM.HSTF(3), FRCSUM.HSTF(4), FRCSUM.HSTF(5),
                                FRCSUM.HSTF(6)});
        traceValues(" RHOGEE", {MODCON.RHOW, MODCON.GRAVTY});
        traceValues(" AMASS ", {mass});
        traceValues(" WEIGHT", {weight});
        traceValues(" TMX/YZ", {TM(1), TM(2), TM(3)});
        traceValues(" CAREA ", {CAREA()});
        traceValues(" AREAXY", {AREAXY(1), AREAXY(2)});
        traceValues(" TX/YW ", {XW(), YW()});
        traceValues(" SP CP ", {sp_, cp});
        traceValues(" DMA/N ", {d, std::sqrt(d * d + j * j)});
        traceValues(" XYTOTS", {ixx, iyy, j});
        traceValues(" XV    ", {xs, ys});
    }
    if (level >= 2) {
        traceValues(" AVOL SVOL         ", {h.AVOL, h.SVOL});
        traceValues(" CNBUOY            ", {h.CNBUOY(1), h.CNBUOY(2), h.CNBUOY(3)});
        traceValues(" RESFOR            ",
                    {h.RESFOR(1), h.RESFOR(2), h.RESFOR(3), h.RESFOR(4), h.RESFOR(5), h.RESFOR(6)});
        traceValues(" TLAREA            ", {h.TLAREA});
        traceValues(" CENARX/Y          ", {h.CENARX, h.CENARY});
        traceValues(" PHIWP             ", {h.PHIWP});
        traceValues(" XX/YY PRINCIPAL   ", {h.PRINXX, h.PRINYY});
        traceValues(" BMX BMY           ", {h.BMX, h.BMY});
        traceValues(" BG                ", {h.BG});
        traceValues(" GMX GMY           ", {h.GMX, h.GMY});
        traceValues(" PMX PMY           ", {h.PMX, h.PMY});
    }
}

// ---------------------------------------------------------------- CSACRA

void CSACRA(int NSI, int ICOM) {
    using namespace wpl;
    const int level = traceLevel("CSACRA");
    if (level >= 1) {
        traceHeading("CSACRA");
        rf::write(debugUnit(), "(A,I5)", {" NSI", NSI});
    }
    if (NSI < 1 || NSI > 3) return;
    // A combination number out of range counts as no hooks, which avoids indexing NLCOMB outside
    // its range.
    const int hooks = ICOM >= 1 && ICOM <= kMaxHookCombinations ? CABTAB.NLCOMB(ICOM) : 0;
    const auto& hawf = FRCSUM.HAWF;
    // The early return leaves the values CSAHYD copied. It also protects the division by the
    // vertical cable force below.
    if (hooks <= 0 || std::fabs(hawf(3)) < sp(1.0E-10)) return;
    auto& h = FLTHYD;
    const Mat6& cable = CABTAB.HAWSTF(NSI);
    const double weight = MODCON.GRAVTY * STRDAT.SMASS(NSI);
    const double zs = STRDAT.POSN(3, NSI);
    const double yh = hawf(4) / hawf(3);
    const double ft = FRCSUM.HSTF(3) + hawf(3);
    // The cable's moment about height zero, to match TM(3). The share of the roll stiffness that
    // comes from vertical stiffness at lever yh is removed first. With force 100, zs 10, cable(4,
    // 4) 600, yh 2 and cable(3, 3) 50 this is 1000 + 600 - 200 = 1400, an effective height of 14.
    const double zhm = hawf(3) * zs + cable(4, 4) - yh * yh * cable(3, 3);
    h.CNBUOYC.fill(0.0);
    if (ft != 0.0) {
        h.CNBUOYC(1) = -(TM(2) + hawf(5)) / ft;
        h.CNBUOYC(2) = (TM(1) + hawf(4)) / ft;
        h.CNBUOYC(3) = (TM(3) + zhm) / ft;
    }
    Mat6 k;
    // Only water and cables enter here; the deck-15 stiffness that SUMSTF adds is left out of
    // these figures.
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 6; ++r) k(r, c) = HYDSTF(r, c) + cable(r, c);
    const double k33 = k(3, 3);
    // The point where a vertical push causes no tilt: k(3, 3) of 200 and k(3, 4) of 600 put it 3
    // from the centre of gravity in y. Without hooks this reduces to the waterplane centroid.
    h.CENROY = k33 != 0.0 ? k(3, 4) / k33 : 0.0;
    h.CENROX = k33 != 0.0 ? -k(3, 5) / k33 : 0.0;
    flotation::Mat3 rs;  // rotational stiffness moved to the centre of flotation
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r) rs(r, c) = k(r + 3, c + 3);
    rs(1, 1) -= k33 * h.CENROY * h.CENROY;
    rs(2, 2) -= k33 * h.CENROX * h.CENROX;
    // The sign is opposite to the diagonal terms because the coupling in CALHST carries minus the
    // product of the two distances. Both halves are set from element (1, 2).
    rs(1, 2) = rs(2, 1) = rs(1, 2) + k33 * h.CENROX * h.CENROY;
    const double d = rs(2, 2) - rs(1, 1);
    const double e = 2.0 * rs(1, 2);
    // Same angle rule as the waterplane in CSAHYD, applied to stiffness, so CSPMX is again the
    // smaller principal value.
    h.PHICS = d == 0.0 && e == 0.0 ? 0.0 : 0.5 * std::atan2(e, d);
    const double c = std::cos(h.PHICS), s = std::sin(h.PHICS);
    flotation::Mat3 q;
    q(1, 1) = c, q(1, 2) = -s, q(1, 3) = 0.0;
    q(2, 1) = s, q(2, 2) = c, q(2, 3) = 0.0;
    q(3, 1) = 0.0, q(3, 2) = 0.0, q(3, 3) = 1.0;
    const flotation::Mat3 w2 = flotation::mul(q, rs);
    const flotation::Mat3 w3 = flotation::mul(w2, flotation::transpose(q));
    // The distance from buoyancy to gravity is already inside the diagonal terms from CALHST, so
    // it is not subtracted again as it is for PMX.
    h.CSPMX = w3(1, 1);
    h.CSPMY = w3(2, 2);
    h.GCSX = h.CSPMX / weight;
    h.GCSY = h.CSPMY / weight;
    if (level >= 3) {
        traceMatrix(" HYDSTF", HYDSTF);
        traceMatrix(" HAWSTF", cable);
        traceMatrix(" HY+HAW", k);
        traceValues(" YH ZHM", {yh, zhm});
        traceValues(" C/S2P ", {c, s});
        traceValues(" AK3   ", {k33});
        traceMatrix(" W1 R/S TOTAL AT CF", rs);
        traceMatrix(" W2 ROT TO PRN AXES", w2);
        traceMatrix(" W3 R/S IN PRN AXES", w3);
    }
    if (level >= 2) {
        traceValues(" TOT Z FORCE PNT AC", {h.CNBUOYC(1), h.CNBUOYC(2), h.CNBUOYC(3)});
        traceValues(" CENROX/Y          ", {h.CENROX, h.CENROY});
        traceValues(" GCSX/Y            ", {h.GCSX, h.GCSY});
        traceValues(" CSPMX/Y           ", {h.CSPMX, h.CSPMY});
        traceValues(" PHICS             ", {h.PHICS});
    }
}

}  // namespace osk
