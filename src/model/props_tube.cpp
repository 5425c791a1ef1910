// Tube, beam and prism properties.
#include "model/props_tube.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/kernels/interp.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/kernels/vecmat.h"
#include "model/modmsg.h"
#include "model/props.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using model::setWorkNode;

// Adds the mass, displaced mass, moments and inertia of one tube, tapered beam or prism to the
// running sums in STRDAT, and leaves its listing values and end points in PRPWRK. Each routine
// takes the geometry from the node, geometry and material tables, finds volumes and centroids,
// then updates the shared sums. Because the sums only grow here, they must be cleared before a
// structure starts, and one call per element is needed for a correct total. The beam is integrated
// in member axes and turned into structure axes afterwards, while the tube and the prism use
// closed formulas. Tubes with impossible lengths pass through a common warning routine and are
// still counted, without their cuts or eccentricities.
void nodePoint(int n, double (&p)[3]) {
    p[0] = NODTAB.X(n);
    p[1] = NODTAB.Y(n);
    p[2] = NODTAB.Z(n);
}

// A value rounded to a 4-byte real; beyond its range it becomes an infinity.
double asSingle(double v) {
    // The range is tested before the cast because converting a double beyond the float range is
    // undefined in C++. A NaN fails this comparison and goes through the cast unchanged in kind.
    if (std::fabs(v) > static_cast<double>(FLT_MAX))
        return std::copysign(std::numeric_limits<double>::infinity(), v);
    return static_cast<double>(static_cast<float>(v));
}

// ---------------------------------------------------------------- tube warnings

void writeWarningHeader(int llog, bool eccentricities) {
    static constexpr const char* kEccentricity[] = {
        " **** WARNINGS - ECCENTRICITIES OF TUBE ELEMENTS:",
        "      Negative end-to-end lengths. Eccentricities neglected.",
        " ==========================================================",
        "      Lends = Lnods - Ecc1 + Ecc2",
        "      ===========================",
        "      Lends = End-to-end length",
        "      Lnods = Node-to-node length",
        "      Ecc1 = Eccentricty of end1 along + x-axis",
        "      Ecc2 = Eccentricty of end2 along + x-axis.",
        "            |---             Lengths             ---|",
        " Element     Lnods      Ecc1       Ecc2       Lends",
        " ----------------------------------------------------"};
    static constexpr const char* kEndcut[] = {
        " **** WARNINGS - ENDCUT:",
        "      Endcut lengths exceed element length. Endcut neglected",
        " ===========================================================",
        "            |---             Lengths             ---|",
        " Element    Element    Endcut1    Endcut2   CutLength",
        " ----------------------------------------------------"};
    if (eccentricities)
        for (const char* line : kEccentricity) rf::writeLine(llog, line);
    else
        for (const char* line : kEndcut) rf::writeLine(llog, line);
}

// A tube whose end-to-end length is not positive: a line on the message log
// (after the header block the first time in the run), a message on the print
// file, one warning counted.
void tubeWarning(bool eccentricities, int IELEM, double length, double end1, double end2, double negative) {
    const int llog = IOUNIT.LLOG;
    // The flag lives in the common block TUBWRN, not in the element loop, so it holds over all
    // tubes and structures until something resets it.
    if (TUBWRN.headerWritten == 0) {
        writeWarningHeader(llog, eccentricities);
        TUBWRN.headerWritten = 1;
    }
    const int user = ELMTAB.ELEMNO(IELEM);
    rf::write(llog, "(I8,3F11.4,F12.4)", {user, length, end1, end2, negative});
    const int lp = IOUNIT.LPRINT;
    if (eccentricities) {
        rf::write(lp, "(A,I8,A)",
                  {"**** WARNING - ECCENTRICITIES FOR ELEMENT", user, " EXCEEDS ELEMENT LENGTH. AND ARE NEGLECTED."});
        rf::write(lp, "(A,F11.4,A,F11.4,A,F11.4)",
                  {" LENGTHS: ELEMENT =", length, ", ECCENT1 =", end1, " , ECCENT2 =", end2});
    } else {
        rf::write(lp, "(A,I8,A)",
                  {"**** WARNING - ENDCUTS FOR ELEMENT", user, " EXCEEDS ELEMENT LENGTH. - ENDCUTS NEGLECTED."});
        rf::write(lp, "(A,F11.4,A,F11.4,A,F11.4)",
                  {" LENGTHS: ELEMENT =", length, ", ENDCUT 1 =", end1, " , ENDCUT 2 =", end2});
    }
    ++NWARN;
}

// ---------------------------------------------------------------- beam trace

void traceValues(int unit, const char* label, const double* v, int n) {
    static const rf::Format& f3 = rf::cachedFormat("(A,1P,3E14.6)");
    static const rf::Format& f6 = rf::cachedFormat("(A,1P,6E14.6)");
    // Any count other than 3 reads six values, so a caller must pass an array of at least six in
    // that case.
    if (n == 3)
        rf::write(unit, f3, {label, v[0], v[1], v[2]});
    else
        rf::write(unit, f6, {label, v[0], v[1], v[2], v[3], v[4], v[5]});
}

}  // namespace

void PRTUBE(int IELEM) {
    const int n1 = ELMTAB.ELEM(1, IELEM);
    const int n2 = ELMTAB.ELEM(2, IELEM);
    const int g = ELMTAB.ELEM(5, IELEM);
    const GeotabBlock& geo = GEOTAB;
    double p1[3], p2[3], d[3], L = 0.0;
    nodePoint(n1, p1);
    nodePoint(n2, p2);
    // d stays the full vector from node 1 to node 2 and only L receives its length; the positions
    // below are therefore fractions of L times d.
    VSUB(d, p2, p1, 3);
    VNORM(d, L, 3);

    double end1[3], end2[3], c[3], value1 = 0.0, value2 = 0.0, Le = 0.0;
    // With this bit set the ends come from the eccentricities and the end cuts P4 and P5 are not
    // used at all; the two corrections never combine.
    if (JOBCOM.IECCNT & 1) {
        // Elements without eccentricities keep the node positions as their ends.
        VCOPY(end1, p1, 3);
        VCOPY(end2, p2, 3);
        int flag = 0;
        ELAXES(n1, n2, 1, 2, IELEM, flag, end1[0], end1[1], end1[2], end2[0], end2[1], end2[2]);
        value1 = ECCWRK(1);
        value2 = ECCWRK(2);
        // Only the offsets along the tube axis decide this test. With L = 2, value1 = 1.5 and
        // value2 = -0.6 the length is 2 - 1.5 - 0.6 = -0.1, so both ends go back to their nodes
        // and the work values are zeroed to match.
        if (L - value1 + value2 <= 0.0) {
            tubeWarning(true, IELEM, L, value1, value2, L - value1 + value2);
            VCOPY(end1, p1, 3);
            VCOPY(end2, p2, 3);
            ECCWRK(1) = ECCWRK(2) = 0.0;
            value1 = value2 = 0.0;
        }
        double span[3];
        // The length is measured again between the final ends, so offsets across the axis count
        // too and Le can differ from L - value1 + value2.
        VSUB(span, end2, end1, 3);
        VNORM(span, Le, 3);
        VADD(c, end1, end2, 3);
        VSCAL(0.5, c, 3);
    } else {
        value1 = asSingle(geo.P4(g));
        value2 = asSingle(geo.P5(g));
        Le = L - value1 - value2;
        // Zero is refused as well as negative, so a tube whose nodes coincide is also reported
        // here, and then goes on with Le = 0.
        if (Le <= 0.0) {
            // The cuts are neglected for this element only; the group keeps them.
            tubeWarning(false, IELEM, L, value1, value2, Le);
            Le = L;
            value1 = value2 = 0.0;
        }
        // Centre and half length as fractions of L. For L = 10 with cuts 1 and 2, Le = 7, centre =
        // (1 + 3.5) / 10 = 0.45 and half = 0.35, which puts the ends at 0.1 and 0.8 of the node
        // line. With L = 0 the fractions are 0, avoiding a division by zero, and everything falls
        // on node 1.
        const double centre = L > 0.0 ? (value1 + Le / 2.0) / L : 0.0;
        const double half = L > 0.0 ? (Le / 2.0) / L : 0.0;
        for (int i = 0; i < 3; ++i) {
            c[i] = p1[i] + d[i] * centre;
            end1[i] = c[i] - d[i] * half;
            end2[i] = c[i] + d[i] * half;
        }
    }

    const double pi = MODCON.PI;
    const double D = geo.P1(g);
    // A wall thicker than the radius makes a solid section.
    const double t = std::min(geo.P2(g), D / 2.0);
    // pi (D - t) t is the exact ring area, not a thin-wall estimate; at t = D/2 it becomes pi D^2
    // / 4, the full circle.
    const double steel = pi * (D - t) * t * Le;
    const double m = MATTAB.MATP1(ELMTAB.ELEM(4, IELEM)) * steel;
    const bool freeFlooding = geo.P3(g) > sp(0.9);
    // A free-flooding tube displaces only its own steel volume; otherwise the full outer cylinder
    // counts.
    const double b = MODCON.RHOW * (freeFlooding ? steel : pi * D * D / 4.0 * Le);
    const double Di = D - 2.0 * t;

    StrdatBlock& s = STRDAT;
    s.TMASS(model::kTUBE) += m;
    s.TDISP(model::kTUBE) += b;
    // The displacement moment is added here, whereas the mass moment and the inertia are left to
    // addMassAt; adding them here too would count them twice.
    for (int i = 1; i <= 3; ++i) s.TDMOM(i) += b * c[i - 1];
    const double sq = D * D + Di * Di;
    const double Ia = m * sq / 8.0;
    const double It = m * (Le * Le + sp(0.75) * sq) / 12.0;
    // Tensor about the tube's own centre with local x along the axis, in the order IXX, IXY, IXZ,
    // IYY, IYZ, IZZ that addMassAt expects. It must be rotated before it is added to the sums.
    double T[6] = {Ia, 0.0, 0.0, It, 0.0, It};
    TENROT(d, T);
    model::addMassAt(m, c, T);

    if (!model::listElementProperties()) return;
    // The listing shows the wall thickness as given in P2, even where the calculation limited it
    // to D/2. Values 6 to 11 hold length, mass, displaced mass and three inertias, the same places
    // PPBEAM uses.
    const double work[13] = {D, geo.P2(g), geo.P3(g), value1, value2, Le, m, b, Ia, It, It, geo.P6(g), geo.P7(g)};
    for (int i = 1; i <= 13; ++i) s.PRPWRK(i) = work[i - 1];
    setWorkNode(1, end1[0], end1[1], end1[2]);
    setWorkNode(2, end2[0], end2[1], end2[2]);
}

// Integrates area, centroid and inertia at Gauss points in member axes, shifts the inertia to the
// centroid, rotates it and moves it to the structure origin. The result goes into the TUBE sums,
// so beams and tubes share one total there. The third node only fixes the orientation of the
// section.
void PPBEAM(int IELEM) {
    const int level = traceLevel("PPBEAM");
    const int lu = IOUNIT.LDEBUG;
    const int g = ELMTAB.ELEM(5, IELEM);
    const GeotabBlock& geo = GEOTAB;
    if (level >= 1) {
        rf::write(lu, "(A,I6)", {"\f *PPBEAM  * ELEMENT", IELEM});
    }
    double p[3][3];
    for (int k = 0; k < 3; ++k) NODEPN(ELMTAB.ELEM(k + 1, IELEM), 0, p[k][0], p[k][1], p[k][2]);
    double axis[3], L = 0.0;
    VSUB(axis, p[1], p[0], 3);
    VNORM(axis, L, 3);
    const double a1 = geo.P1(g), a2 = geo.P2(g), ad1 = geo.P3(g), ad2 = geo.P4(g);
    const double h1 = geo.P5(g), h2 = geo.P6(g), b1 = geo.GEOX(1, g), b2 = geo.GEOX(2, g);
    constexpr int kPoints = 3;
    if (level >= 4) {
        for (int k = 0; k < 3; ++k) traceValues(lu, " NODE   ", p[k], 3);
        const double sections[6] = {a1, a2, ad1, ad2, h1, h2};
        traceValues(lu, " A/AD/H ", sections, 6);
        const double flange[3] = {b1, b2, static_cast<double>(kPoints)};
        traceValues(lu, " B/NGP  ", flange, 3);
    }

    // Sums in member axes: x along the member from node 1, z normal to the plane
    // of the three nodes, the section centroid at z = -H/2.
    double V = 0.0, Sx = 0.0, Sz = 0.0, Jxx = 0.0, Jxz = 0.0, Jyy = 0.0, Jzz = 0.0;
    double Vd = 0.0, Sxd = 0.0, Szd = 0.0;
    for (int i = 1; i <= kPoints; ++i) {
        double f = 0.0, off = 0.0, w = 0.0;
        GAUSPT(kPoints, i, 0.5, f, off, w);
        const double x = f * L;
        const double A = a1 + (a2 - a1) * f;
        const double Ad = ad1 + (ad2 - ad1) * f;
        const double H = h1 + (h2 - h1) * f;
        const double B = b1 + (b2 - b1) * f;
        // Web thickness tw, flanges 1.5 tw thick, web height H - 3 tw.
        const double s3 = B + H / 3.0;
        const double disc = s3 * s3 - 4.0 * A / 3.0;
        const double tw = disc > 0.0 ? (s3 - std::sqrt(disc)) / 2.0 : H / 3.0;
        const double tf = 1.5 * tw;
        const double web = H - 3.0 * tw;
        const double arm = (H - tf) / 2.0;
        double ks2 = 2.0 * tf * B * arm * arm + (2.0 * B * tf * tf * tf + web * web * web * tw) / 12.0;
        double kw2 = (2.0 * B * B * B * tf + tw * tw * tw * web) / 12.0;
        // From here ks2 and kw2 are squared radii of gyration, to be multiplied by dV. At zero
        // area the division is skipped; dV is 0 then and the point adds nothing to the mass sums.
        if (A != 0.0) {
            ks2 /= A;
            kw2 /= A;
        }
        const double dV = A * w * L / 2.0;
        const double dVd = Ad * w * L / 2.0;
        const double h2sq = H * H / 4.0;
        V += dV;
        Sx += x * dV;
        Sz += -H / 2.0 * dV;
        Jxx += (ks2 + h2sq + kw2) * dV;
        // Stored as minus the integral of x z, the tensor sign: z is -H/2, so the term comes out
        // positive.
        Jxz += x * H / 2.0 * dV;
        Jyy += (h2sq + x * x + ks2) * dV;
        Jzz += (x * x + kw2) * dV;
        Vd += dVd;
        Sxd += x * dVd;
        Szd += -H / 2.0 * dVd;
        if (level >= 6) {
            const double point[6] = {f, w, A, Ad, H, B};
            traceValues(lu, " POINT  ", point, 6);
            const double section[6] = {x, tw, ks2, kw2, dV, dVd};
            traceValues(lu, " SECTN  ", section, 6);
        }
    }

    const double rho = MATTAB.MATP1(ELMTAB.ELEM(4, IELEM));
    // An empty volume is replaced by 1 only as a divisor, which keeps the centroid finite; m and b
    // still use the true V and Vd.
    const double vol = V > 0.0 ? V : 1.0;
    const double cm[3] = {Sx / vol, 0.0, Sz / vol};
    const double volD = Vd > 0.0 ? Vd : 1.0;
    const double cd[3] = {Sxd / volD, 0.0, Szd / volD};
    const double m = V * rho;
    const double b = Vd * MODCON.RHOW;
    // Volume inertia about the centroid, then times the density; column-major.
    const double J[9] = {Jxx, 0.0, Jxz, 0.0, Jyy, 0.0, Jxz, 0.0, Jzz};
    double cm2 = 0.0;
    VDOT(cm, cm, cm2, 3);
    double Ic[9];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Ic[i + 3 * j] = rho * (J[i + 3 * j] - V * ((i == j ? cm2 : 0.0) - cm[i] * cm[j]));

    // Member axes as the columns of R.
    double R[9];
    double* ex = R;
    double* ey = R + 3;
    double* ez = R + 6;
    double third[3];
    VCOPY({ex, 3}, axis, 3);
    UNITV({ex, 3});
    VSUB(third, p[2], p[1], 3);
    // The third node must lie off the member line, since otherwise this cross product is zero and
    // gives no direction. Taking y as z cross x keeps the axes right-handed and puts node 3 on the
    // positive y side.
    VCROSS({ex, 3}, third, {ez, 3});
    UNITV({ez, 3});
    VCROSS({ez, 3}, {ex, 3}, {ey, 3});

    double gc[3], gd[3], rc[3], rd[3];
    MATVEC(R, cm, rc, 3);
    MATVEC(R, cd, rd, 3);
    VADD(gc, p[0], rc, 3);
    VADD(gd, p[0], rd, 3);
    // I0 := R Ic R^T + m (|g|^2 I - g g^T).
    double RI[9], Rt[9], I0[9];
    MMULT(R, Ic, RI, 3);
    MTRAN(Rt, R, 3);
    MMULT(RI, Rt, I0, 3);
    double g2 = 0.0;
    VDOT(gc, gc, g2, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) I0[i + 3 * j] += m * ((i == j ? g2 : 0.0) - gc[i] * gc[j]);

    StrdatBlock& s = STRDAT;
    // The sums are updated directly instead of through addMassAt because I0 already contains the
    // point-mass terms of m at gc.
    s.TMASS(model::kTUBE) += m;
    s.TDISP(model::kTUBE) += b;
    for (int i = 1; i <= 3; ++i) {
        s.TMMOM(i) += m * gc[i - 1];
        s.TDMOM(i) += b * gd[i - 1];
    }
    // Upper triangle picked from column-major storage: row i, column j is at i + 3 j, so I0[3] is
    // XY, I0[6] is XZ and I0[7] is YZ.
    const double packed[6] = {I0[0], I0[3], I0[6], I0[4], I0[7], I0[8]};
    for (int i = 1; i <= 6; ++i) s.TINER(i) += packed[i - 1];

    if (level >= 5) {
        const double sums[6] = {V, Sx, Sz, Vd, Sxd, Szd};
        traceValues(lu, " SUMS   ", sums, 6);
        const double inertia[6] = {Jxx, Jxz, Jyy, Jzz, m, b};
        traceValues(lu, " J/M/B  ", inertia, 6);
        const double local[6] = {Ic[0], Ic[6], Ic[4], Ic[8], cm[0], cm[2]};
        traceValues(lu, " LOCAL  ", local, 6);
    }
    if (level >= 2) {
        traceValues(lu, " I0     ", packed, 6);
        traceValues(lu, " CG     ", gc, 3);
        traceValues(lu, " CB     ", gd, 3);
    }

    if (!model::listElementProperties()) return;
    const double work[13] = {(a1 + a2) / 2.0, (ad1 + ad2) / 2.0, (h1 + h2) / 2.0, (b1 + b2) / 2.0, 0.0, L, m, b,
                             Ic[0], Ic[4], Ic[8], 0.0, 0.0};
    for (int i = 1; i <= 13; ++i) s.PRPWRK(i) = work[i - 1];
    for (int k = 0; k < 3; ++k) setWorkNode(k + 1, p[k][0], p[k][1], p[k][2]);
}

void PRPRIS(int IELEM) {
    // Cleared and given its nodes before the angle check, so a refused prism leaves zeros and its
    // corner points rather than the previous element's values. Unlike the other two routines, this
    // happens whether or not the detail option is set.
    model::clearPropertyWork(13);
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
        nodePoint(ELMTAB.ELEM(k + 1, IELEM), p[k]);
        setWorkNode(k + 1, p[k][0], p[k][1], p[k][2]);
    }
    double a[3], b[3], c[3], la = 0.0, lb = 0.0, lc = 0.0, bc = 0.0;
    VSUB(a, p[2], p[1], 3);
    VSUB(b, p[0], p[2], 3);
    VSUB(c, p[1], p[0], 3);
    VNORM(a, la, 3);
    VNORM(b, lb, 3);
    VNORM(c, lc, 3);
    VDOT(b, c, bc, 3);
    // The corner at node 1 must be square; a side of zero length has no angle
    // and is refused the same way.
    const double sides = lb * lc;
    // The ratio is the cosine of the corner angle, so about 0.006 degrees off square is accepted.
    // The negated form also refuses NaN, and the return comes before any sum is touched.
    if (!(sides > 0.0 && std::fabs(bc) / sides < sp(1.0E-4))) {
        MODMSG(0, 11, IELEM);
        return;
    }
    const double A = model::heronArea(la, lb, lc);
    const double Lp = GEOTAB.P1(ELMTAB.ELEM(5, IELEM));
    const double bm = Lp * MODCON.RHOW * A;
    double n[3];
    // c runs from node 1 to 2 and b from node 3 to 1, so the prism extends against the right-hand
    // normal of 1, 2, 3. With node 1 at the origin, node 2 on +x and node 3 on +y, n points to -z.
    VCROSS(c, b, n);
    UNITV(n);
    StrdatBlock& s = STRDAT;
    s.TDISP(model::kPRIS) += bm;
    for (int i = 0; i < 3; ++i) {
        // Mean of the three corners, moved half the prism length along n. Only displacement is
        // summed; a prism adds no mass or inertia here.
        const double centroid = (p[0][i] + p[1][i] + p[2][i]) / 3.0 + n[i] * Lp / 2.0;
        s.TDMOM(i + 1) += bm * centroid;
    }
    s.PRPWRK(1) = A;
    s.PRPWRK(4) = lb;
    s.PRPWRK(5) = lc;
    s.PRPWRK(6) = Lp;
    s.PRPWRK(8) = bm;
}

}  // namespace osk
