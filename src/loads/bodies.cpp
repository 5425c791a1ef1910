// Loads of the disc (DISC), the sphere (SPHE), the point buoy (PBOY) and the
// solid prism (PRIS).
#include <algorithm>
#include <array>
#include <cmath>

#include "jobcontrol/runfiles.h"
#include "loads/elemcommon.h"
#include "loads/elements.h"
#include "loads/tubimm.h"
#include "loads/waves.h"
#include "model/kernels/interp.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

using namespace elem;

namespace {

// Called on entry by the HL routines of the disc, the sphere and the buoy, so that a return for a
// dry or missing element leaves zero loads and not the previous element's. The running totals in
// FRCSUM are left alone.
void clearLoadVectors() {
    ElementWork& w = ELMWRK;
    for (Vec6* v : {&w.HSTL, &w.HSTG, &w.DRGL, &w.DRGG, &w.SLML, &w.SLMG, &w.CFGG, &w.FRKL, &w.FRKG, &w.WVIL, &w.WVIG})
        v->fill(0.0);
}

// The wave elevation at X summed over the components (0 without waves).
double waveElevation(const std::array<double, 3>& X) { return currentWaves().elevationSum(X); }

// The immersed cap of a sphere of radius r whose centre lies at zc (-r < zc < r)
// from the surface: its volume and the depth of its centroid.
struct SphereCap {
    double volume, depth;
};
SphereCap sphereCap(double r, double zc) {
    // h is the immersed height. With the centre at the surface h = r, the volume is 2/3 PI r^3 and
    // the centroid lies 0.375 r deep.
    const double h = r - zc;
    return {MODCON.PI * h * h * (r - h / 3.0), h * (r - h / 4.0) / (3.0 * (r - h / 3.0))};
}

}  // namespace

// ---------------------------------------------------------------- HLDISC

void HLDISC(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN) {
    const int level = routineTrace(kHLDISC).level;
    const int lu = IOUNIT.LDEBUG;
    ElementWork& w = ELMWRK;
    clearLoadVectors();
    SECPRP.VOL = 0.0;
    // NCS tells the later steps how the element lies: 7 is dry, 8 is fully immersed and 2 is a
    // disc cut by the surface. It starts as dry so that an early return carries no load.
    NCS = 7;
    // Coinciding nodes leave no disc.
    const bool placed = memberRecord(NSI, IJ2, level, -1);
    if (level >= 1) {
        traceHeading("HLDISC");
        rf::write(lu, "(A,3I6)", {" NSI IJ2 NCS", NSI, IJ2, placed ? 0 : NCS});
    }
    if (!placed) return;
    FArray<double, 14>& c = w.COUT;
    c(13) = sp(0.25) * MODCON.RHOW * c(7) * MODCON.PI * c(7) * c(12);
    const double eta = waveElevation({c(1), c(2), c(3)});
    // From here on heights are measured from the local wave surface, which puts that surface at z
    // = 0 in the tests below. The elevation is kept in word 14 and is added back for ZMAX and
    // ZMIN, which are absolute.
    c(3) -= eta;
    c(6) -= eta;
    c(14) = eta;
    // The axis has to point upward for the cosine to be positive. A second node lower than the
    // centre is mirrored through it, so heights -3 and -5 become -3 and -1.
    if (c(6) < c(3))
        for (int i = 1; i <= 3; ++i) c(i + 3) = 2.0 * c(i) - c(i + 3);
    const double R = 0.5 * c(7), L = c(12);
    const double cosine = L > 0.0 ? std::clamp((c(6) - c(3)) / L, -1.0, 1.0) : 1.0;
    // s is the sine of the tilt, so the disc reaches R s above and below its centre. A level disc
    // has e = 0 and is settled by one of the two tests below, so the later division by R s does
    // not meet a zero.
    const double s = std::sqrt(1.0 - cosine * cosine);
    const double e = R * s, z1 = c(3);
    ZMAX = std::max(ZMAX, z1 + e + eta);
    ZMIN = std::min(ZMIN, z1 - e + eta);
    SECPRP.XB = c(1), SECPRP.YB = c(2), SECPRP.ZB = c(3);
    if (z1 + e <= 0.0) {
        NCS = 8;
        return;
    }
    if (z1 - e >= 0.0) {
        NCS = 7;
        return;
    }
    NCS = 2;
    // The wet circular segment: its centroid below the centre along the upward
    // direction in the disc's plane.
    const double b = z1 / (R * s);
    const double sa = std::sqrt(std::max(0.0, 1.0 - b * b));
    // alpha is half the angle the wet segment takes up at the centre and g is its area over R^2.
    // With the centre at the surface b = 0, alpha = g = PI / 2 and d = -0.424 R. For a sliver g is
    // too small to divide by, and the centroid is put at the lowest point of the rim.
    const double alpha = std::atan2(sa, b);
    const double g = alpha - sa * b;
    double d = 0.0;
    if (g > sp(1.0E-6))
        d = -sp(0.6666667) * R * sa * sa * sa / g;
    else if (b > sp(0.99))
        d = -R;
    const double axis[3] = {c(4) - c(1), c(5) - c(2), c(6) - c(3)};
    double dcm[9];
    MEMDCM(axis, dcm);
    // Row 3 of the column-major 3 x 3.
    SECPRP.XB = c(1) + d * dcm[2];
    SECPRP.YB = c(2) + d * dcm[5];
    SECPRP.ZB = c(3) + d * dcm[8];
}

// ---------------------------------------------------------------- DADISC

void DADISC(int NSI, int IJ2, int NCS) {
    ElementWork& w = ELMWRK;
    const int geo = startDragRoutine(IJ2);
    if (geo == 0) return;
    const double cd = GEOTAB.P6(geo) * dragFactor(NSI), ca = GEOTAB.P7(geo) * addedMassFactor(NSI);
    const double rho = MODCON.RHOW, pi = MODCON.PI;
    const double R = 0.5 * w.COUT(7);
    const double wax = w.VEL1(1), W2 = w.VEL2(2), W3 = w.VEL2(3);

    if (NCS == 8 || NCS == 1) {
        w.ADDL(1, 1) = sp(1.3333334) * rho * ca * R * R * R;
        w.ADDL(5, 5) = w.ADDL(6, 6) = sp(0.13333334) * R * R * w.ADDL(1, 1);
        // U is the rim speed due to rotation. The normal velocity over the disc is wax plus a part
        // that grows to U at the rim, and integrating its square gives F its U^2 / 4 term.
        const double U = R * std::sqrt(W2 * W2 + W3 * W3);
        const double sigma = wax >= 0.0 ? 1.0 : -1.0;
        double F = pi * R * R * (wax * wax + U * U / 4.0) * sigma;
        // The moment does not change sign with the axial velocity: reversing it
        // mirrors the velocity profile across the disc.  Where the velocity
        // changes sign on the disc the correction is formed for |w|, so that a
        // reversed axial flow gives the reversed force.
        const double wa = std::fabs(wax);
        double M = (pi / 2.0) * R * R * R * wa * U;
        if (U != 0.0 && wa / U <= sp(0.99)) {
            // When wa is below U the rotation reverses the velocity on part of the disc, and the
            // share of that part, counted above with the sign of wax, is corrected here. With wax
            // = 0, beta is 0 and t is PI / 16, so the correction equals PI R^2 U^2 / 4 and the
            // force vanishes, as it must for pure rotation. The very thin reversed strip left when
            // wa / U is above 0.99 is ignored.
            const double beta = wa / U, q = std::sqrt(1.0 - beta * beta), gamma = std::atan2(q, beta);
            const double q3 = q * q * q / 3.0;
            const double t = (gamma - beta * (2.0 * beta * beta - 1.0) * q) / 8.0;
            const double g = 2.0 * wa * U;
            F -= 4.0 * R * R * sigma * ((gamma - beta * q) / 2.0 * wa * wa - g * q3 + U * U * t);
            M += 4.0 * R * R * R * (wa * wa * q3 - t * g + (1.0 - sp(0.6) * q * q) * q3 * U * U);
        }
        const double k = sp(0.25) * rho * cd;
        const double phi = U != 0.0 ? std::atan2(W3, W2) : 0.0;
        w.DRGL(1) = k * F;
        w.DRGL(5) = k * M * std::cos(phi);
        w.DRGL(6) = k * M * std::sin(phi);
        return;
    }
    if (NCS != 2) return;

    const double L = w.COUT(12);
    const double z1 = w.COUT(w.IXEND(3));
    const double c = L > 0.0 ? std::min((w.COUT(w.IXEND(6)) - z1) / L, 1.0) : 1.0;
    const double s = std::sqrt(std::max(0.0, 1.0 - c * c));
    if (!(s > 0.0)) return;
    double b = z1 / (R * s);
    if (std::fabs(b) > 1.0) b = b > 0.0 ? 1.0 : -1.0;
    double q = std::sqrt(1.0 - b * b);
    double alpha = std::atan2(q, b);
    const bool dry = alpha > pi / 2.0;
    // An alpha above PI / 2 means that more than half the disc is wet. The formulas are then
    // worked for the smaller, dry segment, mirrored by the change of sign of b.
    if (dry) {
        alpha = pi - alpha;
        b = -b;
    }
    const double T1 = (b * q + alpha) / 2.0, T2 = q - q * q * q / 3.0;
    const double T3 = ((2.0 * b * b - 1.0) / 8.0 + 0.5) * b * q + sp(0.375) * alpha;
    const double T4 = q * b * b, T5 = q - q * q * q / 1.5 + sp(0.2) * std::pow(q, 5);
    const double K = 0.5 * rho * R * R * R * ca;
    double A11 = 2.0 * K * (T2 - 2.0 * b * T1 + T4);
    const double Q = R * K * (3.0 * (b * b * T1 - b * T2) + T3 - b * T4);
    const double e = A11 != 0.0 ? Q / A11 : 0.0;
    const double A51 = -Q - R * b * A11;
    double A55 = (R * R * K / 3.0) * ((6.0 * T2 - 4.0 * b * T1 + T4) * b * b + T5 - 4.0 * b * T3) +
                 ((b * R + e) * (b * R + e) - e * e) * A11 / 1.5;
    double A66 = (R * R * K / 0.75) * (T2 - 2.0 * b * (T1 - T3) - T5 + b * b * (q - T2));
    // Turns the dry segment's values into those of the wet part: whole disc less segment, where K
    // / 0.375 and F55 are the whole-disc values of the fully immersed case. This must follow A51
    // and A55, which use the segment's A11. A51 itself needs no such step: the whole disc has no
    // coupling, and the mirroring and the subtraction each change its sign.
    if (dry) {
        A11 = K / sp(0.375) - A11;
        const double F55 = sp(0.35555556) * R * R * K;
        A66 = F55 - A66;
        A55 = F55 - A55;
    }
    w.ADDL(1, 1) = A11;
    w.ADDL(5, 1) = w.ADDL(1, 5) = A51;
    w.ADDL(5, 5) = A55;
    w.ADDL(6, 6) = A66;

    // Drag over the wet part of the hexagon of the disc's area.
    const double rh = sp(1.0996) * R;
    for (int j = 0; j < 6; ++j) {
        const double th[2] = {-j * pi / 3.0, -(j + 1) * pi / 3.0};
        Mat3 v;
        std::array<double, 3> heights{};
        double pc1[3] = {0.0, rh * std::cos(th[0]), rh * std::cos(th[1])};
        double pc2[3] = {0.0, rh * std::sin(th[0]), rh * std::sin(th[1])};
        for (int i = 0; i < 3; ++i) {
            v(i + 1, 1) = pc1[i];
            v(i + 1, 2) = pc2[i];
            v(i + 1, 3) = wax - W3 * pc1[i] + W2 * pc2[i];
            heights[static_cast<std::size_t>(i)] = z1 / s + pc2[i];
        }
        double f, mz, mx;
        PANIMM(v, heights, rho, 0.5 * cd, f, mz, mx);
        w.DRGL(1) += f;
        w.DRGL(5) += mz;
        w.DRGL(6) += mx;
    }
}

// ---------------------------------------------------------------- HLSPHE

void HLSPHE(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN) {
    ElementWork& w = ELMWRK;
    clearLoadVectors();
    NCS = 7;
    FArray<double, 14>& c = w.COUT;
    c.fill(0.0);
    if (!elementInTable(IJ2)) return;
    const int geo = geometryOf(IJ2), node = ELMTAB.ELEM(1, IJ2);
    if (geo == 0 || node < 1 || node > model::kNodeCapacity) return;
    double x, y, z;
    NODEPN(node, NSI, x, y, z);
    const double D = GEOTAB.P1(geo);
    // CLSPHE and DASPHE read this record: the centre in words 1 to 3, the diameter in 4 and the
    // elevation in 14, with word 3 taken from the local surface. It has to be filled before either
    // of them runs.
    c(1) = x, c(2) = y, c(3) = z;
    c(4) = D;
    c(5) = GEOTAB.P2(geo);
    c(6) = MODCON.RHOW * MODCON.PI * D * D * D * sp(0.16666667);
    const double eta = WAVTAB.NWAVE > 0 ? waveElevation({x, y, z}) : 0.0;
    c(3) -= eta;
    c(14) = eta;
    const double r = 0.5 * D, zc = c(3);
    const double zb = zc - r, zt = zc + r;
    ZMIN = std::min(ZMIN, zb + eta);
    ZMAX = std::max(ZMAX, zt + eta);
    if (zb >= 0.0) return;
    double B = 0.0;
    const double fachyd = hydrostaticFactor(NSI);
    if (zt <= 0.0) {
        NCS = 8;
        B = c(6) * MODCON.GRAVTY * fachyd;
        SECPRP.XB = x, SECPRP.YB = y, SECPRP.ZB = zc;
    } else {
        NCS = 5;
        const SphereCap cap = sphereCap(r, zc);
        SECPRP.VOL = cap.volume;
        B = MODCON.RHOW * MODCON.GRAVTY * cap.volume * fachyd;
        SECPRP.XB = x, SECPRP.YB = y;
        SECPRP.ZB = -cap.depth;
    }
    // This is still the vertical component in global axes. CLSPHE turns it to the element axes,
    // and HFSPHE reads it before that happens.
    w.HSTL(3) = B;
}

// ---------------------------------------------------------------- HFSPHE, HFPBOY

namespace {

// The waterplane of a sphere of radius r whose centre (X, Y) lies at zc, cut by
// the surface: SECPRP and WPLSUM words 5-10 with the sums 11-16.
void sphereWaterplane(double r, double zc, double X, double Y) {
    // rw2 is the squared radius of the waterline circle, 16 for r = 5 and zc = 3, giving an area
    // of 16 PI and I = 64 PI. It is positive only while the surface cuts the sphere, so the
    // callers come here for cut spheres alone.
    const double rw2 = r * r - zc * zc;
    const double a = MODCON.PI * rw2, I = MODCON.PI / 4.0 * rw2 * rw2;
    SectionProperties& p = SECPRP;
    p.AREA = a;
    p.XW = X, p.YW = Y;
    p.XXI = p.YYI = I;
    WaterplaneSums& s = WPLSUM;
    s(5) = a, s(6) = Y * a, s(7) = X * a;
    s(8) = Y * Y * a + I, s(9) = X * X * a + I, s(10) = -X * Y * a;
    for (int k = 11; k <= 16; ++k) s(k) += s(k - 6);
}

// The buoyancy of words 1-3 into HSTF.
void addBuoyancyWords() {
    FRCSUM.HSTF(3) += WPLSUM(1);
    FRCSUM.HSTF(4) += WPLSUM(2);
    FRCSUM.HSTF(5) += WPLSUM(3);
}

}  // namespace

void HFSPHE(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN) {
    // HLSPHE must run first: it sets NCS, the COUT record, the vertical load and the centre of
    // buoyancy in SECPRP, which the steps after it read.
    HLSPHE(NSI, IJ2, NCS, ZMAX, ZMIN);
    if (NCS == 7) return;
    const FArray<double, 14>& c = ELMWRK.COUT;
    if (NCS == 5) sphereWaterplane(0.5 * c(4), c(3), c(1), c(2));
    setBuoyancyWords(NSI, ELMWRK.HSTL(3), SECPRP.XB, SECPRP.YB, SECPRP.ZB);
    // The same skip test as the tubes: without drag and added mass the sphere's
    // chain does not run and its buoyancy goes to the sums here.
    if (tubeChainSkipped(NSI)) addBuoyancyWords();
}

void HFPBOY(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN) {
    NCS = 7;
    if (!elementInTable(IJ2)) return;
    const int node = ELMTAB.ELEM(1, IJ2), mat = ELMTAB.ELEM(4, IJ2);
    if (node < 1 || node > model::kNodeCapacity) return;
    const double M = mat >= 1 && mat <= model::kMaterialCapacity ? MATTAB.MATP1(mat) : 0.0;
    double x, y, z;
    NODEPN(node, NSI, x, y, z);
    // The buoy has no size of its own: material word 1 is taken as the water mass it displaces,
    // and D is the diameter of the sphere holding that mass. With M = 0 the radius is 0, so the
    // node is either dry or immersed and the cut branch is not reached.
    const double D = M > 0.0 ? std::cbrt(6.0 * M / (MODCON.PI * MODCON.RHOW)) : 0.0, r = 0.5 * D;
    ZMIN = std::min(ZMIN, z - r);
    ZMAX = std::max(ZMAX, z + r);
    if (z - r >= 0.0) return;
    const double fachyd = hydrostaticFactor(NSI);
    if (z + r <= 0.0) {
        NCS = 8;
        setBuoyancyWords(NSI, MODCON.GRAVTY * M * fachyd, x, y, z);
    } else {
        NCS = 5;
        const SphereCap cap = sphereCap(r, z);
        sphereWaterplane(r, z, x, y);
        SECPRP.VOL = cap.volume;
        SECPRP.XB = x, SECPRP.YB = y, SECPRP.ZB = -cap.depth;
        setBuoyancyWords(NSI, MODCON.RHOW * MODCON.GRAVTY * cap.volume * fachyd, x, y, -cap.depth);
    }
    addBuoyancyWords();
}

// ---------------------------------------------------------------- CLSPHE

void CLSPHE(int NSI) {
    ElementWork& w = ELMWRK;
    const FArray<double, 14>& c = w.COUT;
    const double zbabs = c(14);
    const double centre[3] = {c(1), c(2), c(3) + zbabs};
    structureMotion(NSI, centre);
    w.ICYCL = ElementWork{}.ICYCL;
    const bool equivalent = option(opt::EQON);
    double vel[3];
    originVelocity(vel);
    // The profiled current at the centre's height above the local wave surface.
    std::array<double, 3> profile{};
    if (CURTAB.NCPRF > 0) CURPRF(c(3), profile);
    for (int i = 1; i <= 3; ++i) {
        w.VEL1(i) = HYDFAC.UCURR(i) - vel[i - 1] + profile[static_cast<std::size_t>(i - 1)];
        w.VEL2(i) = equivalent ? 0.0 : -w.SOMG(i);
    }
    w.ACCL.fill(0.0);
    if (WAVTAB.NWAVE > 0) {
        waveKinematicsAt({SECPRP.XB, SECPRP.YB, SECPRP.ZB + zbabs});
        for (int i = 1; i <= 3; ++i) w.VEL1(i) += w.WVEL(i), w.ACCL(i) = w.WACC(i);
    }
    // Element x along the relative flow.
    const double vx = w.VEL1(1), vy = w.VEL1(2), vz = w.VEL1(3);
    const double h = std::hypot(vx, vy), speed = std::hypot(h, vz);
    double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The three rows are the flow direction, a horizontal axis across it and the axis completing
    // the set. A flow of (3, 4, 0) gives (0.6, 0.8, 0), (-0.8, 0.6, 0) and (0, 0, 1), and VEL1
    // becomes (5, 0, 0). Without flow the axes stay global, which avoids dividing by a zero speed.
    if (speed > 0.0) {
        const double psi = h > 0.0 ? std::atan2(-vy, vx) : 0.0, theta = std::atan2(vz, h);
        const double sp_ = std::sin(psi), cp = std::cos(psi), st = std::sin(theta), ct = std::cos(theta);
        const double rows[3][3] = {{vx / speed, vy / speed, vz / speed}, {sp_, cp, 0.0}, {-cp * st, sp_ * st, ct}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) axes[i][j] = rows[i][j];
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) w.LOCDC(i + 1, j + 1) = axes[i][j];
    double t[3];
    mul3(w.LOCDC, w.HSTL.data(), t);
    for (int i = 1; i <= 3; ++i) w.HSTL(i) = t[i - 1];
    mul3(w.LOCDC, w.ACCL.data(), t);
    for (int i = 1; i <= 3; ++i) w.ACCL(i) = t[i - 1];
    mul3(w.LOCDC, w.VEL1.data(), t);
    for (int i = 1; i <= 3; ++i) w.VEL1(i) = t[i - 1];
    mul3(w.LOCDC, w.VEL2.data(), t);
    for (int i = 1; i <= 3; ++i) w.VEL2(i) = t[i - 1];
    elementTransform(axes);
}

// ---------------------------------------------------------------- DASPHE

void DASPHE(int NSI, int IJ2, int NCS) {
    ElementWork& w = ELMWRK;
    const int geo = startDragRoutine(IJ2, true);
    if (geo == 0) return;
    const double rho = MODCON.RHOW, pi = MODCON.PI;
    const double cd = GEOTAB.P6(geo) * dragFactor(NSI);
    // ca already carries rho and PI, so the added masses below are written without them; a fully
    // immersed sphere gets 2/3 ca r^3 along each axis.
    const double ca = GEOTAB.P7(geo) * addedMassFactor(NSI) * rho * pi;
    const double r = 0.5 * w.COUT(4), r3 = r * r * r;
    if (NCS == 8) {
        w.ADDL(1, 1) = w.ADDL(2, 2) = w.ADDL(3, 3) = sp(0.66667) * ca * r3;
        const double k = pi * rho * 0.5 * cd * r * r;
        for (int i = 1; i <= 3; ++i) w.DRGL(i) = k * w.VEL1(i) * std::fabs(w.VEL1(i));
        return;
    }
    if (NCS != 5) return;
    const double z = w.COUT(3);
    const double c = r > 0.0 ? std::clamp(z / r, -1.0, 1.0) : 0.0;
    // alpha is the half angle of the immersed arc, 0 when the sphere just touches the surface and
    // PI when it is covered. Thus alpha - c s grows from 0 to PI, and r^2 times it is the wet area
    // seen from the side.
    const double s = std::sqrt(1.0 - c * c), s3 = s * s * s / 3.0, alpha = std::atan2(s, c);
    const double kd = 0.5 * rho * cd;
    w.DRGL(1) = kd * r * r * (alpha - c * s) * w.VEL1(1) * std::fabs(w.VEL1(1));
    w.DRGL(2) = kd * r * r * (alpha - c * s) * w.VEL1(2) * std::fabs(w.VEL1(2));
    // The share of PI r^2 that meets a vertical flow. Both forms give 0.5 with the centre at the
    // surface, so the drag has no jump there.
    const double f = z >= 0.0 ? s * s / 2.0 : 1.0 - s * s / 2.0;
    w.DRGL(3) = kd * pi * r * r * f * w.VEL1(3) * std::fabs(w.VEL1(3));
    if (z < 0.0) {
        // Both branches give about 1/3 ca r^3 along each axis at z = 0, and this one reaches the
        // whole sphere's 2/3 at z = -r.
        w.ADDL(1, 1) = w.ADDL(2, 2) = 0.5 * ca * r3 * (sp(1.3333) - s + s3 - c * (pi - alpha));
        w.ADDL(3, 3) = ca * r3 * (sp(0.66667) - s3);
    } else {
        w.ADDL(3, 3) = ca * r3 * s3;
        w.ADDL(1, 1) = w.ADDL(2, 2) = 0.5 * ca * r3 * (s - s3 - c * alpha);
    }
}

// ---------------------------------------------------------------- HLPBOY

void HLPBOY(int NSI, int IJ2, int& NCS, double& /*ZMAX*/, double& /*ZMIN*/) {
    const int level = routineTrace(kHLPBOY).level;
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("HLPBOY");
        rf::write(lu, "(A,2I6)", {" NSI IJ2", NSI, IJ2});
    }
    ElementWork& w = ELMWRK;
    clearLoadVectors();
    w.AMIL.fill(0.0);
    w.AMIG.fill(0.0);
    w.VEL1.fill(0.0);
    w.VEL2.fill(0.0);
    w.COUT.fill(0.0);
    w.ACCL.fill(0.0);
    NCS = 7;
    if (!elementInTable(IJ2)) return;
    const int node = ELMTAB.ELEM(1, IJ2), mat = ELMTAB.ELEM(4, IJ2);
    if (node < 1 || node > model::kNodeCapacity) return;
    const double bm = mat >= 1 && mat <= model::kMaterialCapacity ? MATTAB.MATP1(mat) : 0.0;
    double x, y, z;
    NODEPN(node, NSI, x, y, z);
    w.COUT(1) = x, w.COUT(2) = y, w.COUT(3) = z;
    w.ORIGG(1) = x, w.ORIGG(2) = y, w.ORIGG(3) = z;
    double zbabs = 0.0;
    if (WAVTAB.NWAVE > 0) {
        zbabs = waveKinematicsAt({x, y, z});
        for (int i = 1; i <= 3; ++i) w.ACCL(i) = w.WACC(i);
    }
    w.COUT(14) = zbabs;
    // All or nothing, unlike HFPBOY: the buoy is a point here, and with its node at or below the
    // wave surface the whole of bm counts as displaced.
    if (z > zbabs) return;
    NCS = 8;
    SECPRP.XB = x, SECPRP.YB = y, SECPRP.ZB = z - zbabs;
    double ref[3];
    referencePoint(NSI, ref);
    const double B = MODCON.GRAVTY * bm * hydrostaticFactor(NSI);
    w.HSTL(3) = B;
    w.HSTG(3) = B;
    // Lever arm times an upward force: B = 10 at a node 2 beyond the reference point in x gives
    // -20 in word 5.
    w.HSTG(4) = (y - ref[1]) * B;
    w.HSTG(5) = -(x - ref[0]) * B;
    for (int k = 1; k <= 6; ++k) FRCSUM.HSTF(k) += w.HSTG(k);
    if (WAVTAB.NWAVE > 0) {
        const double d[3] = {x - ref[0], y - ref[1], z - ref[2]};
        // bm is a displaced water mass, so bm times the water acceleration is the force of the
        // undisturbed wave. Half as much is added below, as the added mass of a sphere is half the
        // water it displaces. The forces must be in FRKG before cross fills its last three words
        // from them.
        for (int i = 1; i <= 3; ++i) w.FRKL(i) = bm * w.ACCL(i), w.FRKG(i) = w.FRKL(i);
        elem::cross(d, w.FRKG.data(), w.FRKG.data() + 3);
        for (int i = 1; i <= 6; ++i) {
            w.WVIL(i) = 0.5 * w.FRKL(i);
            w.WVIG(i) = 0.5 * w.FRKG(i);
            FRCSUM.FRKF(i) += w.FRKG(i);
            FRCSUM.WVIF(i) += w.WVIG(i);
        }
    }
    if (level >= 2) traceLocalLoads(lu);
    if (level >= 3) {
        traceVector(lu, "BMASS", &bm, 1);
        traceVector(lu, "COUT", w.COUT.data(), 6);
        traceGlobalLoads(lu);
    }
    if (level >= 4) traceForceSums(lu);
}

// ---------------------------------------------------------------- prism

void REVSHF(std::span<double> A, int N) {
    // Ascending bubble sort of the first N values: {4, 1, 3} becomes {1, 3, 4}. N is cut to the
    // length of the span, and below 2 nothing moves.
    N = std::min(N, static_cast<int>(A.size()));
    for (int pass = 1; pass < N; ++pass)
        for (int i = 0; i + 1 < N; ++i)
            if (A[static_cast<std::size_t>(i)] > A[static_cast<std::size_t>(i + 1)])
                std::swap(A[static_cast<std::size_t>(i)], A[static_cast<std::size_t>(i + 1)]);
}

void TRIANR(std::span<const double, 9> V, double& A, std::span<double, 3> C) {
    const double e1[3] = {V[3] - V[0], V[4] - V[1], V[5] - V[2]};
    const double e2[3] = {V[6] - V[0], V[7] - V[1], V[8] - V[2]};
    double n[3];
    elem::cross(e1, e2, n);
    A = 0.5 * norm(n);
    for (std::size_t k = 0; k < 3; ++k) C[k] = sp(0.333333) * (V[k] + V[k + 3] + V[k + 6]);
}

void HLPRIS(int NSI, int IJ2, int& NCS, double& /*ZMAX*/, double& /*ZMIN*/) {
    const int level = routineTrace(kHLPRIS).level;
    const int lu = IOUNIT.LDEBUG;
    if (level >= 1) {
        traceHeading("HLPRIS");
        rf::write(lu, "(A,2I6)", {" NSI IJ2", NSI, IJ2});
    }
    ElementWork& w = ELMWRK;
    w.HSTL.fill(0.0);
    w.HSTG.fill(0.0);
    NCS = 7;
    if (!elementInTable(IJ2)) return;
    const int geo = geometryOf(IJ2);
    std::array<double, 9> P{};
    for (int i = 0; i < 3; ++i) {
        const int node = ELMTAB.ELEM(i + 1, IJ2);
        double x = 0, y = 0, z = 0;
        if (node >= 1 && node <= model::kNodeCapacity) NODEPN(node, NSI, x, y, z);
        P[static_cast<std::size_t>(3 * i)] = x, P[static_cast<std::size_t>(3 * i + 1)] = y, P[static_cast<std::size_t>(3 * i + 2)] = z;
        w.COUT(3 * i + 1) = x, w.COUT(3 * i + 2) = y, w.COUT(3 * i + 3) = z;
    }
    // The prism runs from the node triangle along e31 x e21, so the order of the nodes decides to
    // which side it extends; swapping nodes 2 and 3 reverses it.
    const double e31[3] = {P[6] - P[0], P[7] - P[1], P[8] - P[2]}, e21[3] = {P[3] - P[0], P[4] - P[1], P[5] - P[2]};
    double n[3], z[3];
    elem::cross(e31, e21, n);
    const double ln = norm(n), ly = norm(e31);
    // Collinear nodes: no section, no volume.
    if (geo == 0 || !(ln > 0.0) || !(ly > 0.0)) return;
    double axes[3][3];
    for (int k = 0; k < 3; ++k) axes[0][k] = n[k] / ln, axes[1][k] = e31[k] / ly;
    elem::cross(axes[0], axes[1], z);
    for (int k = 0; k < 3; ++k) axes[2][k] = z[k];
    const double L = GEOTAB.P1(geo);
    if (level >= 2) {
        traceVector(lu, "NODES", P.data(), 9);
        traceVector(lu, "AXES", &axes[0][0], 9);
    }
    // Stations where the edges cross the still-water plane.
    double stations[5] = {0.0, L, L, L, L};
    int m = 2;
    const double nz = axes[0][2];
    if (std::fabs(nz) >= sp(1.0E-6)) {
        // Each long edge starts at height z and meets the plane at -z / nz: z = -2 and nz = 0.5
        // give 4. Between such stations the cut keeps its form, and its area and moments are
        // polynomials in x that three Gauss points integrate exactly. Sorting keeps the intervals
        // in order, and at most three crossings with the two ends fit the five places. With the
        // axis nearly level the division is avoided and one interval covers the length.
        double s[3] = {-P[2] / nz, -P[5] / nz, -P[8] / nz};
        REVSHF(s, 3);
        m = 1;
        for (double si : s)
            if (si > 0.0 && si < L) stations[m++] = si;
        stations[m++] = L;
    }
    if (level >= 2) traceVector(lu, "X SECT", stations, m);
    double A0 = 0.0;
    std::array<double, 3> C0{};
    TRIANR(P, A0, C0);
    double vol = 0.0, M[3] = {0, 0, 0};
    for (int k = 0; k + 1 < m; ++k) {
        const double H = 0.5 * (stations[k + 1] - stations[k]);
        for (int g = 1; g <= 3; ++g) {
            double pos, off, wg;
            GAUSPT(3, g, H, pos, off, wg);
            const double x = stations[k] + pos;
            Mat3 sec;
            std::array<double, 3> h{};
            double d[3];
            for (int c = 0; c < 3; ++c) d[c] = x * axes[0][c];
            for (int i = 1; i <= 3; ++i) {
                for (int c = 1; c <= 3; ++c) sec(i, c) = P[static_cast<std::size_t>(3 * (i - 1) + c - 1)] + d[c - 1];
                h[static_cast<std::size_t>(i - 1)] = sec(i, 3);
            }
            Mat3 cut;
            int K = 0;
            VSIGNC(sec, h, sp(1.0E-6), cut, K);
            // K is the corner alone on its side of the surface. A wet second corner gives 2 and a
            // dry one gives 5, so codes 4 to 6 mean that the cut triangle is the dry part.
            if (K > 0)
                NCS = h[static_cast<std::size_t>(K - 1)] > 0.0 ? K + 3 : K;
            else
                NCS = h[0] > 0.0 ? 7 : 8;
            if (NCS != 7) {
                const Mat3& t = NCS == 8 ? sec : cut;
                std::array<double, 9> tv;
                for (int i = 1; i <= 3; ++i)
                    for (int c = 1; c <= 3; ++c) tv[static_cast<std::size_t>(3 * (i - 1) + c - 1)] = t(i, c);
                double ac = 0.0;
                std::array<double, 3> cc{};
                TRIANR(tv, ac, cc);
                for (std::size_t c = 0; c < 3; ++c) cc[c] -= C0[c];
                const double weight = H * wg;
                if (NCS >= 4 && NCS <= 6) {
                    // The wet part is the whole section less the dry corner. Moments are taken
                    // about C0, from which the centroid of the whole section lies d away.
                    vol += weight * (A0 - ac);
                    for (int c = 0; c < 3; ++c) M[c] += weight * (A0 * d[c] - ac * cc[static_cast<std::size_t>(c)]);
                } else {
                    vol += weight * ac;
                    for (int c = 0; c < 3; ++c) M[c] += weight * ac * cc[static_cast<std::size_t>(c)];
                }
            }
            if (level >= 2) {
                rf::write(lu, "(A,I3,A,I3)", {" GAUSS POINT", g, " SECTION NUMBER", k + 1});
                traceVector(lu, "X INTE", &x, 1);
            }
            if (level >= 3) {
                rf::write(lu, "(A,I4)", {" NCS", NCS});
                const double run[4] = {vol, M[0], M[1], M[2]};
                traceVector(lu, "DINTER", run, 4);
            }
        }
    }
    double cb[3] = {C0[0], C0[1], C0[2]};
    if (vol != 0.0)
        for (int c = 0; c < 3; ++c) cb[c] += M[c] / vol;
    double ref[3], r[3];
    referencePoint(NSI, ref);
    for (int c = 0; c < 3; ++c) r[c] = cb[c] - ref[c];
    w.HSTG(3) = MODCON.RHOW * MODCON.GRAVTY * vol * hydrostaticFactor(NSI);
    // Words 1 and 2 are still zero from the clearing at entry, so the force is vertical. Word 3
    // must be set before the moments are formed from it.
    elem::cross(r, w.HSTG.data(), w.HSTG.data() + 3);
    for (int k = 1; k <= 6; ++k) FRCSUM.HSTF(k) += w.HSTG(k);
    // Element axes: LOCDC maps global to element components.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) w.LOCDC(i + 1, j + 1) = axes[i][j];
    double t[3], lever[3], mom[3];
    mul3(w.LOCDC, w.HSTG.data(), t);
    for (int i = 1; i <= 3; ++i) w.HSTL(i) = t[i - 1];
    // The element moments are about node 1, while those in HSTG are about the reference point, so
    // they are formed afresh from the force and not turned from HSTG.
    for (int c = 0; c < 3; ++c) lever[c] = cb[c] - P[static_cast<std::size_t>(c)];
    elem::cross(lever, w.HSTG.data(), mom);
    mul3(w.LOCDC, mom, t);
    for (int i = 1; i <= 3; ++i) w.HSTL(i + 3) = t[i - 1];
    SECPRP.VOL = vol;
    if (level >= 2) {
        traceVector(lu, "HSTL", w.HSTL.data(), 6);
        traceVector(lu, "HSTG", w.HSTG.data(), 6);
    }
}

}  // namespace osk
