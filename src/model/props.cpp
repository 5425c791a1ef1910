// Property routines of plates, discs, spheres and point elements.
#include "model/props.h"

#include <algorithm>
#include <cmath>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/vecmat.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk::model {

bool listElementProperties() { return JOBCOM.IOPT(opt::PPEL) != 0; }

void clearPropertyWork(int n) {
    for (int i = 1; i <= n; ++i) STRDAT.PRPWRK(i) = 0.0;
}

void setWorkNode(int k, double x, double y, double z) {
    const int base = 13 + 3 * (k - 1);
    STRDAT.PRPWRK(base + 1) = x;
    STRDAT.PRPWRK(base + 2) = y;
    STRDAT.PRPWRK(base + 3) = z;
}

double heronArea(double la, double lb, double lc) {
    const double h = (la + lb + lc) / 2.0;
    const double q = h * (h - la) * (h - lb) * (h - lc);
    return q > 0.0 ? std::sqrt(q) : 0.0;  // rounding can make a flat triangle's product negative
}

void clearStructureSums() {
    StrdatBlock& s = STRDAT;
    s.TDISP.fill(0.0);
    s.TMASS.fill(0.0);
    s.TMMOM.fill(0.0);
    s.TDMOM.fill(0.0);
    s.TINER.fill(0.0);
    s.FRCSUM.HSTF.fill(0.0);
}

void addMassAt(double m, const double (&c)[3], const double (&T)[6]) {
    StrdatBlock& s = STRDAT;
    for (int i = 1; i <= 3; ++i) s.TMMOM(i) += m * c[i - 1];
    const double x = c[0], y = c[1], z = c[2];
    s.TINER(1) += T[0] + m * (y * y + z * z);
    s.TINER(2) += T[1] - m * x * y;
    s.TINER(3) += T[2] - m * x * z;
    s.TINER(4) += T[3] + m * (x * x + z * z);
    s.TINER(5) += T[4] - m * y * z;
    s.TINER(6) += T[5] + m * (x * x + y * y);
}

}  // namespace osk::model

namespace osk {

namespace {

using model::clearPropertyWork;
using model::listElementProperties;
using model::setWorkNode;

void nodePoint(int n, double (&p)[3]) {
    p[0] = NODTAB.X(n);
    p[1] = NODTAB.Y(n);
    p[2] = NODTAB.Z(n);
}

double distance(const double (&a)[3], const double (&b)[3]) {
    double d[3], len = 0.0;
    VSUB(d, a, b, 3);
    VNORM(d, len, 3);
    return len;
}

// One hull triangle with corners p[0..2], already mirrored: the pressure force
// of water standing at z = 0 into HSTF (force and moment about the origin), its
// vertical part into `typeSlot` of TDISP and, times the centroid of the water
// column above the plate, into TDMOM.  reversed: the mirror reversed the order
// of the corners.  Returns the area, the vertical force and the side lengths
// |P3 - P2|, |P1 - P3|, |P2 - P1|.
struct HullTriangle {
    double area = 0.0;
    double fz = 0.0;
    double sides[3] = {0.0, 0.0, 0.0};
};

HullTriangle hullTriangle(const double (&p)[3][3], bool reversed, int typeSlot) {
    StrdatBlock& s = STRDAT;
    const double rhow = MODCON.RHOW;
    HullTriangle r;
    double b[3], c[3];
    VSUB(b, p[0], p[2], 3);
    VSUB(c, p[1], p[0], 3);
    r.sides[0] = distance(p[2], p[1]);
    r.sides[1] = distance(p[0], p[2]);
    r.sides[2] = distance(p[1], p[0]);
    r.area = model::heronArea(r.sides[0], r.sides[1], r.sides[2]);

    const double s1 = -rhow * (p[0][2] + p[1][2] + p[2][2]) / 6.0;
    // Centre of pressure: the integrals of x z, y z and z z over the triangle
    // divided by the area times the mean depth, from the edge sums.
    double sums[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) {
        const double(&pi)[3] = p[k];
        const double(&pj)[3] = p[(k + 1) % 3];
        const double zz = pi[2] + pj[2];
        sums[0] += (pi[0] + pj[0]) * zz;
        sums[1] += (pi[1] + pj[1]) * zz;
        sums[2] += zz * zz;
    }
    double w[3] = {0.0, 0.0, 0.0};
    if (s1 != 0.0)
        for (int i = 0; i < 3; ++i) w[i] = -sums[i] * rhow / (24.0 * s1);

    double n[3];
    if (reversed)
        VCROSS(b, c, n);
    else
        VCROSS(c, b, n);
    double f[3], moment[3];
    VSMUL(s1, n, f, 3);
    VCROSS(w, f, moment);
    for (int i = 1; i <= 3; ++i) {
        s.FRCSUM.HSTF(i) += f[i - 1];
        s.FRCSUM.HSTF(3 + i) += moment[i - 1];
    }
    r.fz = f[2];
    s.TDMOM(1) += r.fz * w[0];
    s.TDMOM(2) += r.fz * w[1];
    s.TDMOM(3) += r.fz * w[2] / 2.0;
    s.TDISP(typeSlot) += r.fz;
    return r;
}

// Corners of a hull plate in pass II, JJ: (sx X, sy Y, Z) of the given nodes,
// also into the work area.
void mirroredCorners(const int* nodes, int count, int II, int JJ, double (*p)[3]) {
    const double sx = 3 - 2 * JJ;
    const double sy = 3 - 2 * II;
    for (int k = 0; k < count; ++k) {
        const int n = nodes[k];
        p[k][0] = sx * NODTAB.X(n);
        p[k][1] = sy * NODTAB.Y(n);
        p[k][2] = NODTAB.Z(n);
        setWorkNode(k + 1, p[k][0], p[k][1], p[k][2]);
    }
}

// Corners of a panel (nodes 1-3) into the work area, work 1-11 cleared, the
// hydrodynamic coefficients P6, P7 of its geometry into work 12 and 13.
void panelWork(int IELEM, double (&p)[3][3]) {
    clearPropertyWork(11);
    for (int k = 0; k < 3; ++k) {
        nodePoint(ELMTAB.ELEM(k + 1, IELEM), p[k]);
        setWorkNode(k + 1, p[k][0], p[k][1], p[k][2]);
    }
    const int g = ELMTAB.ELEM(5, IELEM);
    STRDAT.PRPWRK(12) = GEOTAB.P6(g);
    STRDAT.PRPWRK(13) = GEOTAB.P7(g);
}

}  // namespace

void PRTPPL(int IELEM, int II, int JJ) {
    double p[3][3];
    const int nodes[3] = {ELMTAB.ELEM(1, IELEM), ELMTAB.ELEM(2, IELEM), ELMTAB.ELEM(3, IELEM)};
    mirroredCorners(nodes, 3, II, JJ, p);
    clearPropertyWork(13);
    const HullTriangle t = hullTriangle(p, II + JJ == 3, model::kTPPL);
    StrdatBlock& s = STRDAT;
    s.PRPWRK(1) = t.area;
    for (int i = 0; i < 3; ++i) s.PRPWRK(4 + i) = t.sides[i];
    s.PRPWRK(8) = t.fz;
}

void PRQPPL(int IELEM, int II, int JJ) {
    double p[4][3];
    const int nodes[4] = {ELMTAB.ELEM(1, IELEM), ELMTAB.ELEM(2, IELEM), ELMTAB.ELEM(3, IELEM),
                          ELMTAB.ELEM(4, IELEM)};
    mirroredCorners(nodes, 4, II, JJ, p);
    clearPropertyWork(13);
    StrdatBlock& s = STRDAT;
    const bool reversed = II + JJ == 3;
    const int halves[2][3] = {{0, 2, 3}, {0, 1, 2}};  // (P1, P3, P4), then (P1, P2, P3)
    for (const auto& h : halves) {
        double q[3][3];
        for (int k = 0; k < 3; ++k) VCOPY(q[k], p[h[k]], 3);
        const HullTriangle t = hullTriangle(q, reversed, model::kQPPL);
        s.PRPWRK(1) += t.area;
        s.PRPWRK(8) += t.fz;
        for (int i = 0; i < 3; ++i) s.PRPWRK(4 + i) = t.sides[i];
    }
}

void PRTRIA(int IELEM) {
    if (!listElementProperties()) return;
    double p[3][3];
    panelWork(IELEM, p);
    StrdatBlock& s = STRDAT;
    s.PRPWRK(4) = distance(p[2], p[1]);
    s.PRPWRK(5) = distance(p[0], p[2]);
    s.PRPWRK(6) = distance(p[1], p[0]);
    s.PRPWRK(1) = model::heronArea(s.PRPWRK(4), s.PRPWRK(5), s.PRPWRK(6));
}

void PRTRAP(int IELEM) {
    if (!listElementProperties()) return;
    double p[3][3];
    panelWork(IELEM, p);
    double u[3], v[3], l1 = 0.0, l3 = 0.0, d = 0.0;
    VSUB(u, p[1], p[0], 3);
    VSUB(v, p[2], p[1], 3);
    VNORM(u, l1, 3);
    VNORM(v, l3, 3);
    VDOT(u, v, d, 3);
    StrdatBlock& s = STRDAT;
    s.PRPWRK(4) = l1;
    // A side of zero length leaves the derived listing values at 0.
    if (l1 > 0.0 && l3 > 0.0) {
        const double cosine = d / (l1 * l3);
        s.PRPWRK(5) = l1 + d / l1;
        s.PRPWRK(6) = l3 * std::sqrt(std::max(0.0, 1.0 - cosine * cosine));
        s.PRPWRK(1) = s.PRPWRK(6) * (l1 + s.PRPWRK(5)) / 2.0;
    }
}

void PRDISC(int IELEM) {
    if (!listElementProperties()) return;
    clearPropertyWork(25);
    for (int k = 1; k <= 2; ++k) {
        double x = 0.0, y = 0.0, z = 0.0;
        NODEPN(ELMTAB.ELEM(k, IELEM), 0, x, y, z);
        setWorkNode(k, x, y, z);
    }
    const int g = ELMTAB.ELEM(5, IELEM);
    STRDAT.PRPWRK(1) = GEOTAB.P1(g);
    STRDAT.PRPWRK(12) = GEOTAB.P6(g);
    STRDAT.PRPWRK(13) = GEOTAB.P7(g);
}

void PRSPHE(int IELEM) {
    const int g = ELMTAB.ELEM(5, IELEM);
    const GeotabBlock& geo = GEOTAB;
    const double pi = MODCON.PI;
    const double rho = MATTAB.MATP1(ELMTAB.ELEM(4, IELEM));
    const double D = geo.P1(g);
    // A wall thicker than the radius makes a solid sphere.
    const double Di = std::max(D - 2.0 * geo.P2(g), 0.0);
    const double D3 = D * D * D, Di3 = Di * Di * Di;
    const double m = pi * (D3 - Di3) / 6.0 * rho;
    const double b = pi * D3 / 6.0 * MODCON.RHOW;
    const double I0 = pi * (D3 * D * D - Di3 * Di * Di) / 60.0 * rho;
    double c[3];
    nodePoint(ELMTAB.ELEM(1, IELEM), c);
    StrdatBlock& s = STRDAT;
    s.TMASS(model::kSPHE) += m;
    s.TDISP(model::kSPHE) += b;
    for (int i = 1; i <= 3; ++i) s.TDMOM(i) += b * c[i - 1];
    model::addMassAt(m, c, {I0, 0.0, 0.0, I0, 0.0, I0});
    if (!listElementProperties()) return;
    setWorkNode(1, c[0], c[1], c[2]);
    for (int k = 1; k <= 5; ++k) s.PRPWRK(k) = geo.P(k, g);
    s.PRPWRK(6) = 0.0;
    s.PRPWRK(7) = m;
    s.PRPWRK(8) = b;
    s.PRPWRK(9) = s.PRPWRK(10) = s.PRPWRK(11) = I0;
    s.PRPWRK(12) = geo.P6(g);
    s.PRPWRK(13) = geo.P7(g);
}

void PRPBOY(int IELEM) {
    const double b = MATTAB.MATP1(ELMTAB.ELEM(4, IELEM));
    double c[3];
    nodePoint(ELMTAB.ELEM(1, IELEM), c);
    StrdatBlock& s = STRDAT;
    s.TDISP(model::kPBOY) += b;
    for (int i = 1; i <= 3; ++i) s.TDMOM(i) += b * c[i - 1];
    if (!listElementProperties()) return;
    clearPropertyWork(13);
    setWorkNode(1, c[0], c[1], c[2]);
    s.PRPWRK(8) = b;
}

void PRPMAS(int IELEM) {
    const int g = ELMTAB.ELEM(5, IELEM);
    const GeotabBlock& geo = GEOTAB;
    const double m = MATTAB.MATP1(ELMTAB.ELEM(4, IELEM));
    double c[3];
    nodePoint(ELMTAB.ELEM(1, IELEM), c);
    StrdatBlock& s = STRDAT;
    s.TMASS(model::kPMAS) += m;
    model::addMassAt(m, c, {geo.P1(g), geo.P2(g), geo.P3(g), geo.P4(g), geo.P5(g), geo.P6(g)});
    if (!listElementProperties()) return;
    clearPropertyWork(13);
    setWorkNode(1, c[0], c[1], c[2]);
    s.PRPWRK(7) = m;
}

void PRVTUB(int) {}

void PRBEAM(int) {}

}  // namespace osk
