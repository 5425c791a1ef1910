/*
 * Works out how much of a tube lies below the water surface and turns that into buoyancy and
 * waterplane sums. HLTUBE and HFTUBE share tubeHydrostatics: memberRecord fills the 14-word record
 * COUT, the heights are shifted to the local wave surface, the end heights select an immersion
 * case, and the result goes into SECPRP. A flooded member counts only its steel, the bore being
 * taken off the outer cylinder. SECPRP.ANGTOL is an input to the cases and has to be set
 * beforehand. TUBPRE stands apart: it reports elements that are large against the first wave.
 */
#include "loads/tubimm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/elmwrk.h"
#include "loads/waves.h"
#include "model/kernels/nodepos.h"
#include "model/launchblocks.h"
#include "model/modmsg.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// ---------------------------------------------------------------- geometry

// The common geometry of a tube record with its lower and upper end.
struct Tube {
    double xl, yl, zl, xh, yh, zh;
    double D, t, L;
    bool flooded;
    // Lh is the horizontal projection of the axis; sA, cA and tA are sine, cosine and tangent of
    // its lean from the vertical. (ux, uy) is the direction of the projection, and (x0, y0) the
    // point where the axis line meets z = 0.
    double Lh, sA, cA, tA, ux, uy, x0, y0;
};

Tube tubeGeometry(TubeRecord c, int ilow, int ihigh) {
    Tube g{};
    const auto lo = static_cast<std::size_t>(ilow), hi = static_cast<std::size_t>(ihigh);
    g.xl = c[lo];
    g.yl = c[lo + 1];
    g.zl = c[lo + 2];
    g.xh = c[hi];
    g.yh = c[hi + 1];
    g.zh = c[hi + 2];
    g.D = c[6];
    g.t = c[7];
    // The flag is stored as a real number, so it is compared with a threshold rather than with 1
    // exactly.
    g.flooded = c[8] >= sp(0.9);
    g.L = c[11];
    const double dx = g.xh - g.xl, dy = g.yh - g.yl, dz = g.zh - g.zl;
    g.Lh = std::sqrt(dx * dx + dy * dy);
    g.sA = g.L > 0.0 ? g.Lh / g.L : 0.0;
    g.cA = g.L > 0.0 ? dz / g.L : 0.0;
    g.tA = dz != 0.0 ? g.Lh / dz : 0.0;
    g.ux = g.Lh > 0.0 ? dx / g.Lh : 1.0;
    g.uy = g.Lh > 0.0 ? dy / g.Lh : 0.0;
    // Linear interpolation along the axis to z = 0: xl = 0, zl = -6, xh = 4, zh = 2 gives (0 * 2 +
    // 4 * 6) / 8 = 3. A horizontal axis has no single crossing, so the lower end stands in and the
    // division by zero is avoided.
    g.x0 = dz != 0.0 ? (g.xl * g.zh - g.xh * g.zl) / dz : g.xl;
    g.y0 = dz != 0.0 ? (g.yl * g.zh - g.yh * g.zl) / dz : g.yl;
    return g;
}

// Inside diameter of a flooded member; a wall thicker than the radius leaves a solid section.
double innerDiameter(const Tube& g) { return std::max(g.D - 2.0 * g.t, 0.0); }

double pi() { return MODCON.PI; }

// Volume of the steel of a flooded member.
double steelVolume(const Tube& g) {
    // With D = 1 and t = 0.02 the bore is 0.96, leaving 0.25 pi (1 - 0.9216) = 0.0616 per unit
    // length, against 0.7854 for a closed tube.
    const double di = innerDiameter(g);
    return 0.25 * pi() * (g.D * g.D - di * di) * g.L;
}

// The immersed part of one pass: volume, centre of buoyancy and waterplane.
struct Section {
    double vol = 0, xb = 0, yb = 0, zb = 0;
    double area = 0, xxi = 0, yyi = 0, xw = 0, yw = 0;
};

// A body referred to the lower face: volume and its axial and transverse first
// moments; a waterplane referred to the axis crossing: area, first moment along
// the projection, second moment along it and across it (about the crossing).
struct Moments {
    double V = 0, QU = 0, QW = 0;
    double A = 0, Ae = 0, XXI = 0, I0 = 0;
    // Valid only when both bodies use the same lower face and the same axis crossing as reference;
    // wedge() takes the face distance af for that reason.
    void subtract(const Moments& o) {
        V -= o.V, QU -= o.QU, QW -= o.QW;
        A -= o.A, Ae -= o.Ae, XXI -= o.XXI, I0 -= o.I0;
    }
};

Section sectionOf(const Tube& g, const Moments& m) {
    Section s;
    s.vol = m.V;
    if (m.V != 0.0) {
        const double u = m.QU / m.V, w = m.QW / m.V;
        // u runs up the axis and w square to it in the vertical plane, pointing downwards on a
        // leaning tube. This is why w lowers zb by w sA while it adds w cA along the projection.
        s.zb = g.zl + u * g.cA - w * g.sA;
        const double along = u * g.sA + w * g.cA;
        s.xb = g.xl + along * g.ux;
        s.yb = g.yl + along * g.uy;
    }
    s.area = m.A;
    // e is the offset of the waterplane's centre from the axis crossing. The second moment along
    // the projection is then moved from the crossing to that centre by the parallel axis rule,
    // while XXI needs no shift because the plane is symmetric across the projection.
    const double e = m.A != 0.0 ? m.Ae / m.A : 0.0;
    s.xw = g.x0 + e * g.ux;
    s.yw = g.y0 + e * g.uy;
    s.xxi = m.XXI;
    s.yyi = m.I0 - m.A * e * e;
    return s;
}

// The angle of an end face at height ze for the diameter dp: 0 just dry, pi just submerged.
struct Face {
    double c, s, theta;
};

Face faceAngle(double ze, double dp, double sA) {
    const double extent = dp * sA;
    // Height of the face centre over half the face's vertical extent: ze = 0.25, dp = 1, sA = 1
    // gives c = 0.5 and an angle of 60 degrees. A level face (vertical tube) or a zero diameter
    // has no extent, so only the sign of ze decides.
    double c = extent != 0.0 ? 2.0 * ze / extent : (ze > 0.0 ? 1.0 : ze < 0.0 ? -1.0 : 0.0);
    // Faces wholly above or below the surface give ratios beyond 1 in size; clamping maps them to
    // 0 or pi and keeps the square root real.
    c = std::clamp(c, -1.0, 1.0);
    const double s = std::sqrt(1.0 - c * c);
    return {c, s, std::atan2(s, c)};
}

// The wedge of a face: the part of the cylinder beyond the face, towards the other
// end, below the surface; af is the face's axial distance from the lower face.
Moments wedge(const Tube& g, const Face& f, double dp, double af) {
    Moments m;
    const double th = f.theta, c = f.c, s = f.s;
    const double s2 = std::sin(2.0 * th), c2 = std::cos(2.0 * th), s4 = std::sin(4.0 * th);
    const double F = s - s * s * s / 3.0 - c * th;
    const double K = (4.0 * (s2 - th) - 8.0 * th * c2 + s4) / 32.0;
    const double M = 3.0 * th - 2.0 * s2 + s4 / 4.0;
    const double d2 = dp * dp, d3 = d2 * dp, d4 = d3 * dp;
    // Check at theta = pi, where F = pi: the volume is pi d3 tA / 8, a full cylinder of axial
    // length d tA / 2, which is the distance from a just submerged face to the surface.
    m.V = d3 * g.tA * F / 8.0;
    // The first term is the moment about the wedge's own face; V af moves it to the lower face.
    m.QU = d4 * g.tA * g.tA / 16.0 * (K - c * F) + m.V * af;
    m.QW = d4 * g.tA / 192.0 * M;
    // The waterplane terms divide by powers of cA, so a horizontal tube leaves them at zero.
    if (g.cA != 0.0) {
        const double G = th - 2.0 / 3.0 * s2 + s4 / 12.0;
        const double H = th - s4 / 4.0;
        m.A = d2 * (th - s * c) / (4.0 * g.cA);
        m.Ae = d3 * s * s * s / (12.0 * g.cA * g.cA);
        m.XXI = d4 * G / (64.0 * g.cA);
        m.I0 = d4 * H / (64.0 * g.cA * g.cA * g.cA);
    }
    return m;
}

// The face with the end-face tolerances: dry (false) within ANGTOL/2 of 0, the
// whole face (theta = pi) within ANGTOL/2 of pi.
bool toleratedFace(Face& f) {
    const double half = 0.5 * SECPRP.ANGTOL;
    if (f.theta <= half) return false;
    // Snapping to the exact angle makes the terms in the sine vanish, so a nearly submerged face
    // gives the same values as a fully submerged one.
    if (pi() - f.theta <= half) f = {-1.0, 0.0, pi()};
    return true;
}

// Flooded members: the inner pass taken from the outer one.  The centre is that
// of the difference, or 0 when the two volumes are the same.
Section difference(const Section& outer, const Section& inner, bool innerPlane) {
    Section r;
    r.vol = outer.vol - inner.vol;
    // Dividing by a vanishing volume would throw the centre far away, so below this limit the
    // centre keeps its initial zeros.
    if (std::fabs(r.vol) >= 1.0E-10) {
        r.xb = (outer.vol * outer.xb - inner.vol * inner.xb) / r.vol;
        r.yb = (outer.vol * outer.yb - inner.vol * inner.yb) / r.vol;
        r.zb = (outer.vol * outer.zb - inner.vol * inner.zb) / r.vol;
    }
    r.area = outer.area - inner.area;
    r.xxi = outer.xxi - inner.xxi;
    r.yyi = outer.yyi - inner.yyi;
    // The waterplane centre is taken from one of the two passes, not weighted by area; innerPlane
    // says which one.
    r.xw = innerPlane ? inner.xw : outer.xw;
    r.yw = innerPlane ? inner.yw : outer.yw;
    return r;
}

// ANGTOL is left out on purpose of the copy: toleratedFace and bothFacesPass read it from the same
// block for later tubes.
void store(const Section& s) {
    SectionProperties& p = SECPRP;
    p.VOL = s.vol;
    p.XB = s.xb;
    p.YB = s.yb;
    p.ZB = s.zb;
    p.AREA = s.area;
    p.XXI = s.xxi;
    p.YYI = s.yyi;
    p.XW = s.xw;
    p.YW = s.yw;
}

// ---------------------------------------------------------------- case passes

// Case 3: the wedge of the lower face; false for a dry face.
bool lowerFaceWedge(const Tube& g, double dp, Section& out) {
    Face f = faceAngle(g.zl, dp, g.sA);
    // out is not touched for a dry face, so a caller that passes a zeroed Section still holds an
    // empty body. TBIMM6 depends on this, since it ignores the return value.
    if (!toleratedFace(f)) return false;
    out = sectionOf(g, wedge(g, f, dp, 0.0));
    return true;
}

// Case 5: the cylinder from the lower face to the plane through the axis crossing.
Section piercingPass(const Tube& g, double dp) {
    Section s;
    // Axial distance from the lower face to the surface: zl = -4 and cA = 0.8 give l = 5. A lower
    // face at or above the surface returns an empty section, which also protects the divisions by
    // l and cA below.
    const double l = g.cA != 0.0 ? -g.zl / g.cA : 0.0;
    if (l <= 0.0) return s;
    const double d2 = dp * dp;
    // The slanted top adds on one side of the axis what it removes on the other, so the axial
    // length alone gives the volume. The slant only moves the centre: with l = 5, d = 1 and tA =
    // 0.75, u is 2.5 + 0.0035 and w is 0.0094.
    s.vol = pi() * d2 * l / 4.0;
    const double u = l / 2.0 + g.tA * g.tA * d2 / (32.0 * l);
    const double w = g.tA * d2 / (16.0 * l);
    s.zb = g.zl + u * g.cA - w * g.sA;
    const double along = u * g.sA + w * g.cA;
    s.xb = g.xl + along * g.ux;
    s.yb = g.yl + along * g.uy;
    s.area = pi() * d2 / (4.0 * g.cA);
    s.xxi = s.area * d2 / 16.0;
    s.yyi = s.area * d2 / (16.0 * g.cA * g.cA);
    s.xw = g.x0;
    s.yw = g.y0;
    return s;
}

// Case 2: both faces cut.
Section bothFacesPass(const Tube& g, double dp) {
    const Face f1 = faceAngle(g.zl, dp, g.sA);
    const Face f2 = faceAngle(g.zh, dp, g.sA);
    const double tol = SECPRP.ANGTOL;
    // The wedge at the upper face is the part the tube does not have, so it comes off the wedge at
    // the lower face. As the tube nears the horizontal, tA grows without bound and this becomes a
    // small difference of large numbers; equal face angles therefore take the uniform section
    // below.
    if (std::fabs(f1.theta - f2.theta) >= tol) {
        Moments m = wedge(g, f1, dp, 0.0);
        m.subtract(wedge(g, f2, dp, g.L));
        return sectionOf(g, m);
    }
    // Near-parallel faces: a uniform section along the tube.
    Section s;
    const double tm = 0.5 * (f1.theta + f2.theta);
    if (tm <= 0.5 * tol) return s;
    const double xm = 0.5 * (g.xl + g.xh), ym = 0.5 * (g.yl + g.yh), zm = 0.5 * (g.zl + g.zh);
    // A mean angle this close to pi means the whole cylinder is under water: full volume, centre
    // at the middle and no waterplane.
    if (pi() - tm <= 0.5 * tol) {
        s.vol = pi() * dp * dp * g.L / 4.0;
        s.xb = xm, s.yb = ym, s.zb = zm;
        return s;
    }
    const double sm = std::sin(tm);
    const Face f = faceAngle(zm, dp, g.sA);
    // Segment area factor: at half immersion theta = pi / 2 and c = 0, so the volume is pi d2 L /
    // 8, half of the cylinder.
    const double seg = f.theta - f.s * f.c;
    s.vol = dp * dp * g.L * seg / 4.0;
    if (g.sA <= 0.0 || seg <= 0.0) return s;
    // Depth of the segment's centroid below the axis; for half a circle of diameter 1 this is 1 /
    // (1.5 pi) = 0.212.
    const double d = dp * f.s * f.s * f.s / (3.0 * seg);
    s.area = dp * g.L * sm / g.sA;
    s.xxi = dp * dp * dp * g.L * sm * sm * sm / (12.0 * g.sA);
    s.yyi = dp * g.L * g.L * g.L * sm / (12.0 * g.sA * g.sA * g.sA);
    s.zb = zm - d * g.sA;
    // The slight tilt puts more water at the deeper end; yyi / vol moves the centre of buoyancy
    // towards the lower end to account for it.
    const double along = 0.5 * g.L * g.sA + g.cA * (d - s.yyi / s.vol);
    s.xb = g.xl + along * g.ux;
    s.yb = g.yl + along * g.uy;
    double shift = 0.0;
    if (f.s > 0.0) shift = 0.5 * dp * f.c * g.cA * (1.0 - g.L * g.L / (3.0 * dp * dp * g.sA * g.sA * f.s * f.s));
    s.xw = xm + shift * g.ux;
    s.yw = ym + shift * g.uy;
    return s;
}

// Case 1: a horizontal segment of diameter dp about the axis at height zc.
Section horizontalPass(const Tube& g, double dp, double zc) {
    Section s;
    // The end faces of a horizontal tube are vertical, so the full diameter is their vertical
    // extent and the sine is passed as 1.
    const Face f = faceAngle(zc, dp, 1.0);
    const double seg = f.theta - f.c * f.s;
    s.xb = s.xw = 0.5 * (g.xl + g.xh);
    s.yb = s.yw = 0.5 * (g.yl + g.yh);
    // A dry segment returns zero volume and area but keeps the horizontal midpoint, and seg is not
    // divided by.
    if (seg <= 0.0) return s;
    s.vol = seg * dp * dp * g.Lh / 4.0;
    s.zb = zc - dp * f.s * f.s * f.s / (3.0 * seg);
    // Chord of the circle at the surface; the waterplane is a rectangle b wide and Lh long, which
    // gives the two second moments below.
    const double b = f.s * dp;
    s.area = b * g.Lh;
    s.xxi = s.area * b * b / 12.0;
    s.yyi = s.area * g.Lh * g.Lh / 12.0;
    return s;
}

// ---------------------------------------------------------------- trace

struct TubeTraceCache {
    // -9999 marks a level that has not been looked up yet, so traceLevel is asked once and its
    // answer kept for later tubes.
    int level = -9999;
    int hftube = -9999;
};
OSK_BLOCK(TubeTraceCache, HLTTRC);

int hltubeLevel() {
    if (HLTTRC.level == -9999) HLTTRC.level = traceLevel("HLTUBE");
    return HLTTRC.level;
}

void traceRecord(const char* label, const FArray<double, 14>& c) {
    const int lu = IOUNIT.LDEBUG;
    rf::write(lu, "(A,1P,7E12.4)", {label, c(1), c(2), c(3), c(4), c(5), c(6), c(7)});
    rf::write(lu, "(7X,1P,7E12.4)", {c(8), c(9), c(10), c(11), c(12), c(13), c(14)});
}

// The flag of element e in the open/closed list of flood sequence iseq, or -1.
int floodListFlag(int iseq, int e) {
    if (iseq < 1 || iseq > kFloodSequences) return -1;
    // The stored count is limited to the list's capacity so that a bad count cannot run past the
    // entries. When an element is listed twice the first entry wins.
    const int n = std::clamp(FREFLD.COUNT(static_cast<std::size_t>(iseq)), 0, kFloodListEntries);
    const auto& list = FREFLD.ENTRY(static_cast<std::size_t>(iseq));
    for (int i = 1; i <= n; ++i)
        if (list(1, static_cast<std::size_t>(i)) == e) return list(2, static_cast<std::size_t>(i));
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- case routines

void CLRTBI() {
    // The tolerance is an input and not a result, so it has to survive the reset.
    const double angtol = SECPRP.ANGTOL;
    SECPRP = SectionProperties{};
    SECPRP.ANGTOL = angtol;
}

void TBIMM1(TubeRecord COUT, int ILOW, int IHIGH, double ZBOT) {
    const Tube g = tubeGeometry(COUT, ILOW, IHIGH);
    const Section outer = horizontalPass(g, g.D, g.zl);
    // ZBOT is the lowest point of the outer wall, so the bore's lowest point lies t higher. With t
    // = 0.02 and ZBOT = -0.01 the bore is still above water and only the outer segment counts.
    if (g.flooded && ZBOT < -g.t) {
        Section r = difference(outer, horizontalPass(g, innerDiameter(g), g.zl), false);
        if (std::fabs(r.vol) < 1.0E-10) r.xb = r.yb = 0.0;
        store(r);
        return;
    }
    store(outer);
}

void TBIMM2(TubeRecord COUT, int ILOW, int IHIGH) {
    const Tube g = tubeGeometry(COUT, ILOW, IHIGH);
    const Section outer = bothFacesPass(g, g.D);
    if (!g.flooded) {
        store(outer);
        return;
    }
    const Section inner = bothFacesPass(g, innerDiameter(g));
    Section r = difference(outer, inner, true);
    if (std::fabs(outer.vol - inner.vol) < 1.0E-10) {
        r.area = inner.area;
        r.xxi = inner.xxi;
        r.yyi = inner.yyi;
    }
    store(r);
}

void TBIMM3(TubeRecord COUT, int ILOW, int IHIGH) {
    const Tube g = tubeGeometry(COUT, ILOW, IHIGH);
    Section outer, inner;
    // Read before store() overwrites it; tubeHydrostatics has put the height of the upper end
    // there.
    const double zb = SECPRP.ZB;
    // A flooded member whose inner face is still dry counts as dry; a solid section
    // (wall thicker than the radius) has no inner pass.
    const bool innerPass = g.flooded && innerDiameter(g) > 0.0;
    if (!lowerFaceWedge(g, g.D, outer) || (innerPass && !lowerFaceWedge(g, innerDiameter(g), inner))) {
        store(Section{});
        SECPRP.ZB = zb;  // a dry face leaves the height as it was
        return;
    }
    store(g.flooded ? difference(outer, inner, true) : outer);
}

void TBIMM4(TubeRecord COUT, int ILOW, int /*IHIGH*/) {
    // Both ends are passed as the lower one because only the lower end, diameter, wall and flood
    // flag are used here; the length to the surface is just -zl.
    const Tube g = tubeGeometry(COUT, ILOW, ILOW);
    const double di = g.flooded ? innerDiameter(g) : 0.0;
    Section s;
    s.area = 0.25 * pi() * (g.D * g.D - di * di);
    // zl is negative in this case: at zl = -10 and D = 1 a closed tube gets 7.854 of volume with
    // its centre at -5.
    s.vol = -g.zl * s.area;
    s.xb = s.xw = g.xl;
    s.yb = s.yw = g.yl;
    s.zb = 0.5 * g.zl;
    s.xxi = s.yyi = pi() * (std::pow(g.D, 4) - std::pow(di, 4)) / 64.0;
    store(s);
}

void TBIMM5(TubeRecord COUT, int ILOW, int IHIGH) {
    const Tube g = tubeGeometry(COUT, ILOW, IHIGH);
    const Section outer = piercingPass(g, g.D);
    store(g.flooded ? difference(outer, piercingPass(g, innerDiameter(g)), true) : outer);
}

void TBIMM6(TubeRecord COUT, int ILOW, int IHIGH, double RHOREF) {
    // The tube turned end over end: the wedge of its upper face below the copy's
    // surface is the dry part of the tube.
    std::array<double, 14> copy;
    std::copy(COUT.begin(), COUT.end(), copy.begin());
    // Negating x and z turns the tube half a turn about the y direction. The former upper end is
    // now the lower one, hence the swapped indices in the next call, and y needs no correction on
    // the way back.
    for (std::size_t i : {0u, 2u, 3u, 5u}) copy[i] = -copy[i];
    const Tube flipped = tubeGeometry(TubeRecord(copy), IHIGH, ILOW);
    Section outer, inner;
    lowerFaceWedge(flipped, flipped.D, outer);
    Section dry = outer;
    if (flipped.flooded) {
        lowerFaceWedge(flipped, innerDiameter(flipped), inner);
        dry = difference(outer, inner, true);
    }
    dry.xb = -dry.xb;
    dry.zb = -dry.zb;
    dry.xw = -dry.xw;

    const Tube g = tubeGeometry(COUT, ILOW, IHIGH);
    // Word 13 is the displaced mass of the closed cylinder, so RHOREF must be the density
    // memberRecord used for it; the quotient is then the full volume.
    const double whole = g.flooded ? steelVolume(g) : (RHOREF != 0.0 ? COUT[12] / RHOREF : 0.0);
    // The surface cuts wet and dry parts along the same plane, so area, second moments and
    // waterplane centre carry over; only volume and centre are replaced.
    Section s = dry;
    s.vol = whole - dry.vol;
    s.xb = s.yb = s.zb = 0.0;
    if (std::fabs(s.vol) >= 1.0E-10) {
        const double xm = 0.5 * (g.xl + g.xh), ym = 0.5 * (g.yl + g.yh), zm = 0.5 * (g.zl + g.zh);
        // Moment of the whole minus moment of the dry part: volume 10 centred at z = -3, less 1
        // centred at 0.2, gives (-30 - 0.2) / 9 = -3.36.
        s.xb = (whole * xm - dry.vol * dry.xb) / s.vol;
        s.yb = (whole * ym - dry.vol * dry.yb) / s.vol;
        s.zb = (whole * zm - dry.vol * dry.zb) / s.vol;
    }
    store(s);
}

// ---------------------------------------------------------------- member record

bool memberRecord(int NSI, int IJ2, int level, int floodFlag) {
    const int lu = IOUNIT.LDEBUG;
    ElementWork& w = ELMWRK;
    if (IJ2 < 1 || IJ2 >= model::kElementCapacity) return false;
    const int n1 = ELMTAB.ELEM(1, IJ2), n2 = ELMTAB.ELEM(2, IJ2), geo = ELMTAB.ELEM(5, IJ2);
    if (geo < 1 || geo > model::kGeometryCapacity) return false;
    double p1[3], p2[3];
    NODEPN(n1, NSI, p1[0], p1[1], p1[2]);
    NODEPN(n2, NSI, p2[0], p2[1], p2[2]);
    double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    double l0 = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    double c1 = GEOTAB.P4(geo), c2 = GEOTAB.P5(geo);
    const bool eccentric = JOBCOM.IECCNT != 0;
    if (eccentric && NSI == 1) {
        int flag = 0;
        double e[6] = {};
        ELAXES(n1, n2, 1, 2, IJ2, flag, e[0], e[1], e[2], e[3], e[4], e[5]);
        double e1 = ECCWRK(1), e2 = ECCWRK(2);
        // Offsets that would leave no length are dropped, also in ECCWRK, and the member then runs
        // from node to node.
        if (l0 - e1 + e2 <= 0.0) {
            e1 = e2 = 0.0;
            ECCWRK(1) = ECCWRK(2) = 0.0;
        } else {
            double length = 0.0;
            NODEEC(n1, 1, NSI, IJ2, p1[0], p1[1], p1[2], length);
            NODEEC(n2, 2, NSI, IJ2, p2[0], p2[1], p2[2], length);
            for (int i = 0; i < 3; ++i) d[i] = p2[i] - p1[i];
            l0 = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        }
        c1 = e1;
        c2 = e2;
    } else if (!eccentric && l0 - c1 - c2 <= 0.0) {
        c1 = c2 = 0.0;
    }
    // Coinciding ends: no tube to immerse.
    if (!(l0 > 0.0)) return false;

    FArray<double, 14>& c = w.COUT;
    for (int i = 0; i < 3; ++i) {
        c(static_cast<std::size_t>(i + 1)) = p1[i];
        c(static_cast<std::size_t>(i + 4)) = p2[i];
    }
    c(7) = GEOTAB.P1(geo);
    c(8) = GEOTAB.P2(geo);
    c(9) = GEOTAB.P3(geo);
    c(10) = c1;
    c(11) = c2;
    c(12) = l0;
    // An entry in the flood list overrides the geometry's own flag; -1 means no entry and keeps
    // it.
    if (floodFlag >= 0) c(9) = floodFlag;
    if (level >= 4) {
        rf::write(lu, "(A,4I8)", {" N1245 ", n1, n2, ELMTAB.ELEM(4, IJ2), geo});
        rf::write(lu, "(A,1P,3E12.4)", {" XYZ/BA", d[0], d[1], d[2]});
        rf::write(lu, "(A,1P,E12.4)", {" ELAN  ", l0});
        traceRecord(" COUT-1", c);
    }
    double length = l0;
    if (!eccentric) {
        if (std::fabs(c1) >= sp(1.0E-6)) {
            // d and l0 still describe the uncut member, so each cut moves its end inwards along
            // the original axis.
            for (int i = 1; i <= 3; ++i) c(static_cast<std::size_t>(i)) += c1 / l0 * d[i - 1];
            length -= c1;
        }
        if (std::fabs(c2) >= sp(1.0E-6)) {
            for (int i = 1; i <= 3; ++i) c(static_cast<std::size_t>(i + 3)) -= c2 / l0 * d[i - 1];
            length -= c2;
        }
    }
    c(12) = length;
    const double D = c(7);
    // Mass of water displaced by the closed, fully immersed cylinder, taken over the cut length;
    // TBIMM6 divides it back into a volume.
    c(13) = MODCON.RHOW * 0.25 * pi() * D * length * D;
    c(14) = 0.0;
    return true;
}

// ---------------------------------------------------------------- HLTUBE

namespace {

// The hydrostatics of a tube in both analyses, traced under NAME at LEVEL: the
// member record, the heights from the wave surface at the midpoint, the immersion
// case with the immersed part in SECPRP, the buoyancy in WPLSUM(1) and HSTL,
// and, when the structure's tubes skip their hydrodynamic chain, the buoyancy
// added into the structure sums.  Returns the buoyancy.
double tubeHydrostatics(const char* name, int level, int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN,
                        int ISEQ) {
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading(name);
        rf::write(lu, "(A,3I6)", {" NSI IJ2 ISEQ", NSI, IJ2, ISEQ});
    }
    ElementWork& w = ELMWRK;
    // Cleared ahead of the early returns, so a rejected or dry tube does not keep the loads of the
    // previous one.
    for (Vec6* v : {&w.HSTL, &w.HSTG, &w.DRGL, &w.DRGG, &w.SLML, &w.SLMG, &w.CFGG, &w.AMIL, &w.AMIG, &w.FRKL,
                    &w.FRKG, &w.WVIL, &w.WVIG})
        v->fill(0.0);
    // Case 7 is the dry tube; it is also the answer for an element without a usable record.
    NCS = 7;
    if (IJ2 < 1 || IJ2 >= model::kElementCapacity) return 0.0;

    if (!memberRecord(NSI, IJ2, level, floodListFlag(ISEQ, IJ2))) return 0.0;
    FArray<double, 14>& c = w.COUT;
    const double length = c(12), D = c(7);

    // Heights from the local water surface at the midpoint.
    double eta = 0.0;
    if (WAVTAB.NWAVE > 0) {
        const std::array<double, 3> mid{0.5 * (c(1) + c(4)), 0.5 * (c(2) + c(5)), 0.5 * (c(3) + c(6))};
        // One elevation, taken at the midpoint, serves the whole tube. After the shift z = 0 is
        // the local surface, which the case routines assume; word 14 keeps eta, and ZMAX and ZMIN
        // add it back.
        eta = currentWaves().elevationSum(mid);
        c(3) -= eta;
        c(6) -= eta;
        c(14) = eta;
    }
    // Zero-based offset of the lower end in COUT; with equal heights the first end counts as
    // lower.
    const int ilow = c(6) < c(3) ? 3 : 0;
    const int ihigh = 3 - ilow;
    w.IXEND(1) = ilow + 1, w.IXEND(2) = ilow + 2, w.IXEND(3) = ilow + 3;
    w.IXEND(4) = ihigh + 1, w.IXEND(5) = ihigh + 2, w.IXEND(6) = ihigh + 3;
    const double zlo = c(static_cast<std::size_t>(ilow + 3)), zhi = c(static_cast<std::size_t>(ihigh + 3));
    SECPRP.ZB = zhi;
    if (level >= 3) traceRecord(" COUT-2", c);

    const double dxh = c(static_cast<std::size_t>(ihigh + 1)) - c(static_cast<std::size_t>(ilow + 1));
    const double dyh = c(static_cast<std::size_t>(ihigh + 2)) - c(static_cast<std::size_t>(ilow + 2));
    double cA = length > 0.0 ? std::clamp((zhi - zlo) / length, -1.0, 1.0) : 0.0;
    double sA = std::sqrt(1.0 - cA * cA);
    // Near the vertical 1 - cA * cA loses its digits, so the sine comes from the horizontal offset
    // instead. A truly vertical tube then gets exactly 0, which the equality test for case 4
    // relies on.
    if (cA > sp(0.9999)) {
        sA = std::min(std::sqrt(dxh * dxh + dyh * dyh) / length, 1.0);
        cA = std::sqrt(1.0 - sA * sA);
    }
    // Half the vertical extent of a tilted end face; the four heights below are the top and bottom
    // points of the upper and lower face.
    const double h = 0.5 * D * sA;
    const double tHi = zhi + h, bHi = zhi - h, tLo = zlo + h, bLo = zlo - h;
    ZMAX = std::max(ZMAX, eta + tHi);
    ZMIN = std::min(ZMIN, eta + bLo);

    const TubeRecord record(c.data(), 14);
    // The order matters: submerged, dry, vertical and horizontal tubes are sorted out before the
    // general cases. With h = 0.3, ends at -4 and 4 give case 5, at -4 and 0.2 case 6 (upper face
    // cut), at -0.1 and 4 case 3 (lower face cut), and at -0.1 and 0.1 case 2 (both cut).
    if (tHi <= 0.0) {
        NCS = 8;
        SECPRP.XB = 0.5 * (c(1) + c(4));
        SECPRP.YB = 0.5 * (c(2) + c(5));
        SECPRP.ZB = 0.5 * (c(3) + c(6));
        const Tube g = tubeGeometry(record, ilow, ihigh);
        SECPRP.VOL = g.flooded ? steelVolume(g) : 0.25 * pi() * D * D * length;
    } else if (bLo >= 0.0) {
        NCS = 7;
        return 0.0;
    } else if (tHi == bHi) {
        TBIMM4(record, ilow, ihigh);
        NCS = 4;
    } else if (tHi == tLo) {
        TBIMM1(record, ilow, ihigh, bHi);
        NCS = 1;
    } else if (bHi >= 0.0 && tLo > 0.0) {
        TBIMM3(record, ilow, ihigh);
        NCS = 3;
    } else if (bHi < 0.0 && tLo < 0.0) {
        TBIMM6(record, ilow, ihigh, MODCON.RHOW);
        NCS = 6;
    } else if (bHi < 0.0) {
        TBIMM2(record, ilow, ihigh);
        NCS = 2;
    } else {
        TBIMM5(record, ilow, ihigh);
        NCS = 5;
    }

    // The buoyancy factor is kept for structures 1 to 3 only; other numbers use 1.
    const double factor = NSI >= 1 && NSI <= 3 ? HYDFAC.FACHYD(static_cast<std::size_t>(NSI)) : 1.0;
    const double fb = MODCON.GRAVTY * SECPRP.VOL * MODCON.RHOW * factor;
    WPLSUM(1) = fb;
    const double rx = SECPRP.XB - c(static_cast<std::size_t>(ilow + 1));
    const double ry = SECPRP.YB - c(static_cast<std::size_t>(ilow + 2));
    const double r = std::sqrt(rx * rx + ry * ry);
    // The vertical force is split along the tube and across it, with its moment about the lower
    // end; r is the horizontal lever arm to the centre of buoyancy.
    w.HSTL(1) = cA * fb;
    w.HSTL(3) = sA * fb;
    w.HSTL(5) = -r * fb;
    // Only a skipped chain adds to the structure sums here. The moments are taken about the
    // structure's position: an upward force gives y fb about x and -x fb about y.
    if (tubeChainSkipped(NSI)) {
        const double xs = STRDAT.POSN(1, static_cast<std::size_t>(NSI));
        const double ys = STRDAT.POSN(2, static_cast<std::size_t>(NSI));
        w.HSTG(3) = fb;
        w.HSTG(4) = (SECPRP.YB - ys) * fb;
        w.HSTG(5) = -(SECPRP.XB - xs) * fb;
        FRCSUM.HSTF(3) += fb;
        FRCSUM.HSTF(4) += w.HSTG(4);
        FRCSUM.HSTF(5) += w.HSTG(5);
    }
    return fb;
}

}  // namespace

void HLTUBE(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN, int ISEQ) {
    tubeHydrostatics("HLTUBE", hltubeLevel(), NSI, IJ2, NCS, ZMAX, ZMIN, ISEQ);
}

void HFTUBE(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN, int IFLD) {
    if (HLTTRC.hftube == -9999) HLTTRC.hftube = traceLevel("HFTUBE");
    const int level = HLTTRC.hftube;
    const double B = tubeHydrostatics("HFTUBE", level, NSI, IJ2, NCS, ZMAX, ZMIN, IFLD);
    if (NCS == 7) return;
    const SectionProperties& p = SECPRP;
    WaterplaneSums& s = WPLSUM;
    const FArray<double, 14>& c = ELMWRK.COUT;
    const double dx = c(4) - c(1), dy = c(5) - c(2), lh = std::sqrt(dx * dx + dy * dy);
    // Taken from the first to the second end whichever is lower; reversing the direction changes
    // neither the squares nor the product used below.
    const double ux = lh > 0.0 ? dx / lh : 1.0, uy = lh > 0.0 ? dy / lh : 0.0;
    if (NCS == 8) {
        s(5) = s(8) = s(9) = s(10) = 0.0;
    } else {
        const double a = p.AREA;
        s(5) = a;
        s(6) = a * p.YW;
        s(7) = a * p.XW;
        // Second moments about the global axes: the plane's own values are turned by the
        // projection's direction and moved by a times the squared distance. Word 10 is the product
        // of inertia with its sign reversed.
        s(8) = a * p.YW * p.YW + p.XXI * ux * ux + p.YYI * uy * uy;
        s(9) = a * p.XW * p.XW + p.XXI * uy * uy + p.YYI * ux * ux;
        s(10) = (p.XXI - p.YYI) * ux * uy - a * p.XW * p.YW;
        // Words 11 to 16 accumulate words 5 to 10 over the tubes; a submerged tube has no
        // waterplane and adds nothing.
        for (int k = 11; k <= 16; ++k) s(k) += s(k - 6);
    }
    setBuoyancyWords(NSI, B, p.XB, p.YB, p.ZB);
    const int lu = IOUNIT.LDEBUG;
    if (level >= 2) {
        rf::write(lu, "(A,I6)", {" NCS   ", NCS});
        rf::write(lu, "(A,1P,4E12.4)", {" B2 XYZ", s(1), s(2), s(3), s(4)});
        rf::write(lu, "(A,1P,3E12.4)", {" AR XY ", s(5), s(6), s(7)});
        rf::write(lu, "(A,1P,3E12.4)", {" XITS  ", s(8), s(9), s(10)});
    }
    if (level >= 3) {
        rf::write(lu, "(A,I3)", {"ITERATION NR.", ITER});
        rf::write(lu, "(A,1P,3E12.4)", {" X/YD R", dx, dy, lh});
        rf::write(lu, "(A,1P,2E12.4)", {" CT ST ", ux, uy});
        rf::write(lu, "(A,1P,E12.4)", {" DELTA ", p.VOL});
        rf::write(lu, "(A,1P,E12.4)", {" AREA  ", p.AREA});
        rf::write(lu, "(A,1P,3E12.4)", {" X/Y/ZB", p.XB, p.YB, p.ZB});
        rf::write(lu, "(A,1P,2E12.4)", {" XX/YYI", p.XXI, p.YYI});
        rf::write(lu, "(A,1P,2E12.4)", {" XW YW ", p.XW, p.YW});
        rf::write(lu, "(A,1P,E12.4)", {" DBLIM ", p.ANGTOL});
        rf::write(lu, "(A,1P,E12.4)", {" CAREA ", s(11)});
        rf::write(lu, "(A,1P,2E12.4)", {" AREAXY", s(12), s(13)});
        rf::write(lu, "(A,1P,3E12.4)", {" XITOTS", s(14), s(15), s(16)});
        traceVector(lu, "HSTF", FRCSUM.HSTF.data(), 6);
        rf::write(lu, "(A,1P,3E12.4)", {" TM/XYZ", s(20), s(21), s(22)});
    }
}

// ---------------------------------------------------------------- TUBPRE

void TUBPRE() {
    if (WAVTAB.NWAVE <= 0 || !(WAVTAB.WVLEN(1) > 0.0)) return;
    // A quarter of the first wave's length: a wave of 100 reports elements larger than 25. Without
    // waves there is nothing to compare.
    const double limit = 0.25 * WAVTAB.WVLEN(1);
    const bool eccentric = JOBCOM.IECCNT != 0;
    auto distance = [](int a, int b) {
        double xa, ya, za, xb, yb, zb;
        NODEPN(a, 0, xa, ya, za);
        NODEPN(b, 0, xb, yb, zb);
        return std::sqrt((xb - xa) * (xb - xa) + (yb - ya) * (yb - ya) + (zb - za) * (zb - za));
    };
    int first = 0;
    for (int s = 1; s <= std::min(STRDAT.NSTRUC, 3); ++s) {
        // Elements lie consecutively by structure, so counts of 10 and 5 give structure 2 the
        // elements 11 to 15. The end is limited to the table's capacity.
        const int last = std::min(first + STRDAT.NELS(static_cast<std::size_t>(s)), model::kElementCapacity - 1);
        for (int e = first + 1; e <= last; ++e) {
            const int type = std::abs(ELMTAB.ELEM(6, e));
            const int n1 = ELMTAB.ELEM(1, e), n2 = ELMTAB.ELEM(2, e), n3 = ELMTAB.ELEM(3, e);
            const int geo = ELMTAB.ELEM(5, e);
            const bool geoOk = geo >= 1 && geo <= model::kGeometryCapacity;
            double size = 0.0;
            switch (type) {
                case model::kTUBE: {
                    const double l = distance(n1, n2);
                    size = l;
                    if (eccentric) {
                        if (s == 1) {
                            int flag = 0;
                            double x[6] = {};
                            ELAXES(n1, n2, 1, 2, e, flag, x[0], x[1], x[2], x[3], x[4], x[5]);
                            // Same net length as in memberRecord; if nothing would remain, the
                            // distance between the nodes is kept.
                            const double le = l - ECCWRK(1) + ECCWRK(2);
                            if (le > 0.0) size = le;
                        }
                    } else if (geoOk) {
                        // Cuts that would consume the whole member are not applied to it.
                        const double lc = l - GEOTAB.P4(geo) - GEOTAB.P5(geo);
                        if (lc > 0.0) size = lc;
                    }
                    break;
                }
                case model::kTRIA:
                case model::kTRAP:
                case model::kTPPL:
                    // Plates are judged by their longest side.
                    size = std::max({distance(n1, n2), distance(n2, n3), distance(n3, n1)});
                    break;
                case model::kQPPL: {
                    const int n4 = ELMTAB.ELEM(4, e);
                    size = std::max({distance(n1, n2), distance(n2, n3), distance(n3, n4), distance(n4, n1)});
                    break;
                }
                case model::kPRIS:
                case model::kSPHE:
                case model::kDISC:
                    size = geoOk ? GEOTAB.P1(geo) : 0.0;
                    break;
                default:
                    // Other element types have no size to test and go on to the next element
                    // without a message.
                    continue;
            }
            if (size > limit) MODMSG(0, 12, wordToInt(ETYPES(type).view()), ELMTAB.ELEMNO(e));
        }
        first += STRDAT.NELS(static_cast<std::size_t>(s));
    }
}

}  // namespace osk
