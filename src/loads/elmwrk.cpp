/*
 * Carries the loads of one element from its own axes to the structure's totals, in the launch and
 * in flotation, and prints them for the traces. ZERSFR opens a structure's totals; then, for each
 * element, structureMotion must set ORIGG before elementTransform builds TRN6 from it, and SSGNRL
 * or SSGNRF use that TRN6 to turn the local vectors and add them to FRCSUM. The buoyancy words in
 * WPLSUM are kept by separate routines. The stages share the global blocks ELMWRK, SECPRP, FRCSUM
 * and WPLSUM instead of passing results, so an element must be summed before the next one
 * overwrites its record.
 */
#include "loads/elmwrk.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/waves.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Trace settings of SSGNRL, looked up once per run (-9999 until then).
struct SumTraceCache {
    int level = -9999;
    int second = 0;  // -1 leaves out the rotation term of the added-mass inertia
};
OSK_BLOCK(SumTraceCache, SSGTRC);

// The cache and the trace name belong together: SSGNRL takes the defaults and SSGNRF passes its
// own pair. Mixing them would freeze one routine's settings under the other's cache for the rest
// of the run.
const SumTraceCache& sumTrace(SumTraceCache& c = SSGTRC, const char* name = "SSGNRL") {
    if (c.level == -9999) {
        const TraceSetting s = traceSetting(name);
        c.level = s.level;
        c.second = s.integers(2);
    }
    return c;
}

// a x b into r (3-vectors given by their first elements).
inline void cross(const double* a, const double* b, double* r) {
    // r must not overlap a or b, because its first components are written before the last ones are
    // computed.
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

// r := M v for a 6 x 6 matrix.
inline void mul6(const Mat6& m, const double* v, double* r) {
    // r must not overlap v: each row reads the whole of v again after earlier rows have been
    // stored.
    for (int i = 1; i <= 6; ++i) {
        double s = 0.0;
        for (int j = 1; j <= 6; ++j) s += m(i, j) * v[j - 1];
        r[i - 1] = s;
    }
}

void add6(Vec6& sum, const Vec6& v) {
    for (int i = 1; i <= 6; ++i) sum(i) += v(i);
}

// The rotation term of the added-mass inertia added to AMIL: with v = VEL1 and
// w = VEL2, ADDL (w x v, 0) - w x P(1..3), - w x P(4..6) - v x P(1..3), P = ADDL (v, w).
void addRotationTerm() {
    // Adds to AMIL instead of replacing it, so AMIL must hold this element's own value on entry,
    // and a second call would count the term twice. Example: v = (1,0,0), w = (0,0,2) and a
    // diagonal ADDL starting 3, 5 give w x v = (0,2,0) and a product of 10 in word 2; P starts
    // with 3, w x P gives 6 there, and 10 - 6 = 4 is added to AMIL(2). With equal masses the two
    // parts cancel.
    ElementWork& w = ELMWRK;
    const double* v = w.VEL1.data();
    const double* om = w.VEL2.data();
    double q[6] = {0, 0, 0, 0, 0, 0}, f[6], p[6], t[3];
    cross(om, v, q);
    mul6(w.ADDL, q, f);
    const double vw[6] = {v[0], v[1], v[2], om[0], om[1], om[2]};
    mul6(w.ADDL, vw, p);
    // The first half of P, the linear momentum, enters twice: crossed with w for the force, and
    // below crossed with v for the moment.
    cross(om, p, t);
    for (int i = 0; i < 3; ++i) f[i] -= t[i];
    cross(om, p + 3, t);
    for (int i = 0; i < 3; ++i) f[3 + i] -= t[i];
    cross(v, p, t);
    for (int i = 0; i < 3; ++i) f[3 + i] -= t[i];
    for (int i = 0; i < 6; ++i) w.AMIL(i + 1) += f[i];
}

// Trace settings of SSGNRF, looked up once per run.
OSK_BLOCK(SumTraceCache, SSFTRC);

}  // namespace

void traceVector(int unit, const char* label, const double* v, int n) {
    char line[200];
    int len = std::snprintf(line, sizeof line, " %-7s", label);
    // Stopping at 180 keeps room for one more value: from 179, twelve characters end at 191,
    // inside the 200 of the buffer. With a label of up to 7 characters that allows 15 values.
    for (int i = 0; i < n && len < 180; ++i) len += std::snprintf(line + len, sizeof line - static_cast<std::size_t>(len), "%12.4E", v[i]);
    rf::writeLine(unit, std::string_view(line, static_cast<std::size_t>(len)));
}

void traceMatrix(int unit, const char* label, const Mat6& m) {
    for (int i = 1; i <= 6; ++i) {
        const double row[6] = {m(i, 1), m(i, 2), m(i, 3), m(i, 4), m(i, 5), m(i, 6)};
        // Rows 2 to 6 get an empty label, which is still padded to the same width, so the columns
        // stay aligned.
        traceVector(unit, i == 1 ? label : "", row, 6);
    }
}

void traceLocalLoads(int unit) {
    const ElementWork& w = ELMWRK;
    const std::pair<const char*, const Vec6*> local[] = {{"HSTL", &w.HSTL}, {"DRGL", &w.DRGL}, {"SLML", &w.SLML},
                                                        {"AMIL", &w.AMIL}, {"FRKL", &w.FRKL}, {"WVIL", &w.WVIL}};
    for (const auto& [label, v] : local) traceVector(unit, label, v->data(), 6);
    traceMatrix(unit, "ADDL", w.ADDL);
}

void traceGlobalLoads(int unit) {
    const ElementWork& w = ELMWRK;
    const std::pair<const char*, const Vec6*> global[] = {{"HSTG", &w.HSTG}, {"DRGG", &w.DRGG}, {"SLMG", &w.SLMG},
                                                         {"CFGG", &w.CFGG}, {"AMIG", &w.AMIG}, {"FRKG", &w.FRKG},
                                                         {"WVIG", &w.WVIG}};
    for (const auto& [label, v] : global) traceVector(unit, label, v->data(), 6);
    traceMatrix(unit, "ADDG", w.ADDG);
}

void traceForceSums(int unit) {
    const ForceSums& f = FRCSUM;
    const std::pair<const char*, const Vec6*> sums[] = {{"HSTF", &f.HSTF}, {"DRGF", &f.DRGF}, {"SLMF", &f.SLMF},
                                                       {"CFGF", &f.CFGF}, {"AMIF", &f.AMIF}, {"FRKF", &f.FRKF},
                                                       {"WVIF", &f.WVIF}};
    for (const auto& [label, v] : sums) traceVector(unit, label, v->data(), 6);
    traceMatrix(unit, "ADDM", f.ADDM);
}

void clearWaterplaneSums() {
    for (int i = 1; i <= 16; ++i) WPLSUM(i) = 0.0;
    // Words 17 to 19 are skipped on purpose of the layout: the flotation waterplane centre in
    // 17-18 outlives the clearing.
    for (int i = 20; i <= 22; ++i) WPLSUM(i) = 0.0;
}

void ZERSFR() {
    // Call this before a structure's first element, since the sum routines add to FRCSUM and do
    // not reset it; a call between elements would drop the loads summed so far.
    ForceSums& f = FRCSUM;
    for (Vec6* v : {&f.HSTF, &f.DRGF, &f.SLMF, &f.CFGF, &f.AMIF, &f.DIFF, &f.DMPF, &f.FRKF, &f.WVIF}) v->fill(0.0);
    f.ADDM.fill(0.0);
    ELMWRK.AMIL.fill(0.0);
    ELMWRK.CFGG.fill(0.0);
}

bool tubeChainSkipped(int NSI) {
    // The range test comes first because NSI indexes both factor tables. Both factors must be
    // small: drag 0 with added mass 1 still runs the chain.
    if (NSI < 1 || NSI > 3) return false;
    return HYDFAC.FACDRG(NSI) < sp(1.0E-5) && HYDFAC.FACAMS(NSI) < sp(1.0E-5);
}

void referencePoint(int NSI, double REF[3]) {
    // The clamp keeps the POSN index in range; an NSI of 0 reads structure 1, while 4 takes the
    // rocker point and does not use s.
    const int s = std::clamp(NSI, 1, 3);
    for (int i = 1; i <= 3; ++i) REF[i - 1] = NSI == 4 ? RKRDAT.POSNRP(i) : STRDAT.POSN(i, s);
}

void structureMotion(int NSI, const double ORIGIN[3]) {
    ElementWork& w = ELMWRK;
    const bool rocker = NSI == 4;
    const int s = std::clamp(NSI, 1, 3);
    for (int i = 1; i <= 3; ++i) {
        w.SVEL(i) = rocker ? RKRDAT.VELRP(i) : STRDAT.VEL(i, s);
        w.SOMG(i) = rocker ? RKRDAT.VELRP(i + 3) : STRDAT.VEL(i + 3, s);
        w.SACC(i) = rocker ? RKRDAT.ACCRP(i) : STRDAT.ACC(i, s);
        w.SALF(i) = rocker ? RKRDAT.ACCRP(i + 3) : STRDAT.ACC(i + 3, s);
        // ORIGG points from the element to the reference point, and the signs in elementTransform
        // and SSGNRL depend on this direction.
        w.ORIGG(i) = (rocker ? RKRDAT.POSNRP(i) : STRDAT.POSN(i, s)) - ORIGIN[i - 1];
    }
}

double hydrostaticFactor(int NSI) { return NSI >= 1 && NSI <= 3 ? HYDFAC.FACHYD(NSI) : 1.0; }
double dragFactor(int NSI) { return NSI >= 1 && NSI <= 3 ? HYDFAC.FACDRG(NSI) : 1.0; }
double addedMassFactor(int NSI) { return NSI >= 1 && NSI <= 3 ? HYDFAC.FACAMS(NSI) : 1.0; }

void elementTransform(const double AXES[3][3]) {
    ElementWork& w = ELMWRK;
    const double r1 = w.ORIGG(1), r2 = w.ORIGG(2), r3 = w.ORIGG(3);
    w.RSKEW(1, 1) = 0.0, w.RSKEW(1, 2) = r3, w.RSKEW(1, 3) = -r2;
    w.RSKEW(2, 1) = -r3, w.RSKEW(2, 2) = 0.0, w.RSKEW(2, 3) = r1;
    w.RSKEW(3, 1) = r2, w.RSKEW(3, 2) = -r1, w.RSKEW(3, 3) = 0.0;
    // TRN6 = [C 0; RSKEW C, C], C's columns the axes; RSKEW C column j = axis_j x ORIGG.
    w.TRN6.fill(0.0);
    for (int j = 0; j < 3; ++j) {
        double lever[3];
        // A force F at the element origin has the moment F x ORIGG about the reference point.
        // Example: axis (1,0,0) and ORIGG (0,0,5) give the lever (0,-5,0), so a unit force along
        // X, 5 below the reference point, turns the structure by -5 about Y.
        cross(AXES[j], w.ORIGG.data(), lever);
        for (int i = 0; i < 3; ++i) {
            w.TRN6(i + 1, j + 1) = AXES[j][i];
            w.TRN6(i + 4, j + 4) = AXES[j][i];
            w.TRN6(i + 4, j + 1) = lever[i];
        }
    }
}

// The element's state in the traces of the sum routines: the displaced mass, the
// geometry record, the centre of buoyancy, the lever and the relative velocities.
void traceElementState(int lu, double displm) {
    const ElementWork& w = ELMWRK;
    traceVector(lu, "DISPLM", &displm, 1);
    traceVector(lu, "COUT", w.COUT.data(), 6);
    traceVector(lu, "", w.COUT.data() + 6, 6);
    traceVector(lu, "", w.COUT.data() + 12, 2);
    // The fourth value adds the wave elevation back to ZB, giving the height that SSGNRL uses for
    // its lever.
    const double cb[4] = {SECPRP.XB, SECPRP.YB, SECPRP.ZB, SECPRP.ZB + w.COUT(14)};
    traceVector(lu, "X/Y/ZB", cb, 4);
    traceVector(lu, "X1", w.ORIGG.data(), 3);
    const double vel[6] = {w.VEL1(1), w.VEL1(2), w.VEL1(3), w.VEL2(1), w.VEL2(2), w.VEL2(3)};
    traceVector(lu, "VEL1/2", vel, 6);
}

// The heading of an element in the traces of the sum routines.
void traceElementHeading(int lu, int IJ2) {
    // An element number outside the table gives type 0 and hence a blank keyword, so neither table
    // is read out of range. The sign of the stored type is dropped.
    const int type = IJ2 >= 1 && IJ2 <= model::kElementCapacity ? std::abs(ELMTAB.ELEM(6, IJ2)) : 0;
    const std::string keyword = type >= 1 && type <= model::kEtypeWords ? ETYPES(type).str() : "    ";
    rf::write(lu, "(A,I6,1X,A)", {" ELEMNT", IJ2, keyword});
}

void SSGNRL(int NSI, int IJ2) {
    const SumTraceCache& trace = sumTrace();
    const int lu = IOUNIT.LDEBUG;
    if (trace.level >= 1) traceHeading("SSGNRL");
    ElementWork& w = ELMWRK;

    // Added mass to global axes: ADDG = TRN6 ADDL TRN6^T.
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            double s = 0.0;
            for (int k = 1; k <= 6; ++k) s += w.TRN6(i, k) * w.ADDL(k, j);
            // The half product goes to WRK66 because the second pass needs complete rows of it.
            w.WRK66(i, j) = s;
        }
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            double s = 0.0;
            // Reading TRN6 as (j, k) supplies the transpose, so a symmetric ADDL gives a symmetric
            // ADDG.
            for (int k = 1; k <= 6; ++k) s += w.WRK66(i, k) * w.TRN6(j, k);
            w.ADDG(i, j) = s;
        }

    // Centrifugal force of the added mass.
    double wr[3], a[6] = {0, 0, 0, 0, 0, 0};
    // With ORIGG pointing towards the reference point, w x (w x ORIGG) is already the reverse of
    // the origin's centripetal acceleration, so the product with ADDG is the inertia force without
    // a change of sign. The angular half of a stays zero.
    cross(w.SOMG.data(), w.ORIGG.data(), wr);
    cross(w.SOMG.data(), wr, a);
    mul6(w.ADDG, a, w.CFGG.data());

    // Froude-Krylov and wave inertia about the centre of buoyancy.
    w.FRKL.fill(0.0);
    // Cleared for every element, as the record is shared: without waves the values of an earlier
    // element would otherwise be summed again.
    w.WVIL.fill(0.0);
    double displm = 0.0;
    if (WAVTAB.NWAVE > 0) {
        double ref[3];
        for (int i = 0; i < 3; ++i)
            ref[i] = NSI == 4 ? RKRDAT.POSNRP(static_cast<std::size_t>(i + 1))
                              : STRDAT.POSN(static_cast<std::size_t>(i + 1), static_cast<std::size_t>(NSI));
        const double cb[3] = {SECPRP.XB, SECPRP.YB, SECPRP.ZB + w.COUT(14)};
        // Since ORIGG is reference minus origin, this reduces to the centre of buoyancy minus the
        // element origin. Example in X: origin 10, reference 100 and XB 12 give 12 + 90 - 100 = 2.
        for (int i = 1; i <= 3; ++i) w.CBGLB(i) = cb[i - 1] + w.ORIGG(i) - ref[i - 1];
        for (int i = 1; i <= 3; ++i) {
            w.CBLOC(i) = 0.0;
            // LOCDC must already hold global to element cosines here, as the kinematics leave it.
            for (int k = 1; k <= 3; ++k) w.CBLOC(i) += w.LOCDC(i, k) * w.CBGLB(k);
        }
        if (trace.level >= 5) {
            traceVector(lu, "POSN T", ref, 3);
            for (int i = 1; i <= 3; ++i) {
                const double row[3] = {w.LOCDC(i, 1), w.LOCDC(i, 2), w.LOCDC(i, 3)};
                traceVector(lu, i == 1 ? "LOC DC" : "", row, 3);
            }
            rf::writeLine(lu, " REL POSITION OF C.O.B.");
            traceVector(lu, "ORIG G", w.ORIGG.data(), 3);
            traceVector(lu, "CB GLB", w.CBGLB.data(), 3);
            traceVector(lu, "CB LOC", w.CBLOC.data(), 3);
        }
        // The displaced mass comes from the length of the hydrostatic force, which is the same in
        // any axes: HSTL (0, 30, 40) with GRAVTY 10 gives 50 / 10 = 5. HSTL must therefore be
        // final before this routine, and GRAVTY not zero.
        displm = std::sqrt(w.HSTL(1) * w.HSTL(1) + w.HSTL(2) * w.HSTL(2) + w.HSTL(3) * w.HSTL(3)) / MODCON.GRAVTY;
        for (int i = 1; i <= 3; ++i) w.FRKL(i) = displm * w.ACCL(i);
        cross(w.CBLOC.data(), w.FRKL.data(), w.FRKL.data() + 3);
        mul6(w.ADDL, w.ACCL.data(), w.WVIL.data());
        // Words 4 to 6 of the matrix product are replaced by the moment of its force acting at the
        // centre of buoyancy.
        cross(w.CBLOC.data(), w.WVIL.data(), w.WVIL.data() + 3);
    }

    // Rotation term of the added-mass inertia.
    if (trace.second != -1) addRotationTerm();

    // Global vectors and the structure sums.
    mul6(w.TRN6, w.HSTL.data(), w.HSTG.data());
    mul6(w.TRN6, w.DRGL.data(), w.DRGG.data());
    mul6(w.TRN6, w.SLML.data(), w.SLMG.data());
    // AMIL must have its rotation term by now, or AMIG and the sums would miss it.
    mul6(w.TRN6, w.AMIL.data(), w.AMIG.data());
    mul6(w.TRN6, w.FRKL.data(), w.FRKG.data());
    mul6(w.TRN6, w.WVIL.data(), w.WVIG.data());
    ForceSums& f = FRCSUM;
    add6(f.HSTF, w.HSTG);
    add6(f.DRGF, w.DRGG);
    add6(f.SLMF, w.SLMG);
    // CFGG was built from ADDG in global axes, so it is summed without passing through TRN6.
    add6(f.CFGF, w.CFGG);
    add6(f.AMIF, w.AMIG);
    add6(f.FRKF, w.FRKG);
    add6(f.WVIF, w.WVIG);
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) f.ADDM(i, j) += w.ADDG(i, j);

    // The trace levels are cumulative: each higher level prints its own block after those of the
    // lower ones.
    if (trace.level >= 2) {
        traceElementHeading(lu, IJ2);
        traceLocalLoads(lu);
    }
    if (trace.level >= 3) {
        traceElementState(lu, displm);
        traceVector(lu, "ACCL", w.ACCL.data(), 6);
        traceGlobalLoads(lu);
    }
    if (trace.level >= 4) {
        traceForceSums(lu);
    }
}

void SSGNRF(int /*NSI*/, int IJ2) {
    const SumTraceCache& trace = sumTrace(SSFTRC, "SSGNRF");
    const int lu = IOUNIT.LDEBUG;
    if (trace.level >= 1) traceHeading("SSGNRF");
    ElementWork& w = ELMWRK;
    // The term goes into AMIL before AMIL is turned to global axes below. Slam, centrifugal and
    // wave loads and the added-mass matrix are not summed on this path.
    if (trace.second != -1) addRotationTerm();
    mul6(w.TRN6, w.HSTL.data(), w.HSTG.data());
    mul6(w.TRN6, w.DRGL.data(), w.DRGG.data());
    mul6(w.TRN6, w.AMIL.data(), w.AMIG.data());
    ForceSums& f = FRCSUM;
    add6(f.HSTF, w.HSTG);
    add6(f.DRGF, w.DRGG);
    add6(f.AMIF, w.AMIG);
    if (trace.level >= 2) {
        traceElementHeading(lu, IJ2);
        rf::writeLine(lu, " ");
        traceVector(lu, "HSTL", w.HSTL.data(), 6);
        traceVector(lu, "DRGL", w.DRGL.data(), 6);
        traceVector(lu, "AMIL", w.AMIL.data(), 6);
    }
    if (trace.level >= 3) {
        // Needed for the print alone; no load here depends on it.
        const double displm =
            std::sqrt(w.HSTL(1) * w.HSTL(1) + w.HSTL(2) * w.HSTL(2) + w.HSTL(3) * w.HSTL(3)) / MODCON.GRAVTY;
        traceElementState(lu, displm);
        rf::writeLine(lu, " ");
        traceVector(lu, "HSTG", w.HSTG.data(), 6);
        traceVector(lu, "DRGG", w.DRGG.data(), 6);
        traceVector(lu, "AMIG", w.AMIG.data(), 6);
    }
    if (trace.level >= 4) {
        rf::writeLine(lu, " ");
        traceVector(lu, "HSTF", f.HSTF.data(), 6);
        traceVector(lu, "DRGF", f.DRGF.data(), 6);
        traceVector(lu, "AMIF", f.AMIF.data(), 6);
    }
}

void setBuoyancyWords(int NSI, double B, double XB, double YB, double ZB) {
    WaterplaneSums& s = WPLSUM;
    double ref[3];
    referencePoint(std::clamp(NSI, 1, 3), ref);
    s(1) = B;
    // Words 2 and 3 are the moments about global X and Y of an upward force B at the centre of
    // buoyancy. Example: B = 10 at 2 in X and 3 in Y from the reference point gives 30 and -20.
    s(2) = (YB - ref[1]) * B;
    s(3) = -(XB - ref[0]) * B;
    s(4) = ZB * B;
    // Words 2 to 4 are added to 20 to 22, so call this once per element; B itself gets no running
    // sum here.
    for (int k = 20; k <= 22; ++k) s(k) += s(k - 18);
}

// ZMAX and ZMIN come by reference but are left unchanged.
void HFTUBN(int /*NSI*/, int /*IJ2*/, int /*NCS*/, double& /*ZMAX*/, double& /*ZMIN*/, int /*NX*/, int /*NY*/) {}

}  // namespace osk
