// Small helpers shared by the element load routines: 3-vector products, the
// global-to-element turn, and the trace settings of each routine, looked up once
// per run.
#pragma once

#include <array>
#include <cmath>
#include <string_view>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "loads/elmwrk.h"
#include "loads/waves.h"
#include "model/tables.h"
#include "platform/common.h"

namespace osk::elem {

inline void cross(const double* a, const double* b, double* r) {
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}
inline double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double norm(const double* a) { return std::sqrt(dot(a, a)); }

// r := M v for a 3 x 3 matrix (with LOCDC transposed: global to element).
inline void mul3(const Mat3& m, const double* v, double* r) {
    for (int i = 1; i <= 3; ++i) r[i - 1] = m(i, 1) * v[0] + m(i, 2) * v[1] + m(i, 3) * v[2];
}

inline bool option(int k) { return JOBCOM.IOPT(k) != 0; }

inline bool elementInTable(int IJ2) { return IJ2 >= 1 && IJ2 < model::kElementCapacity; }
// The element's geometry index, 0 when it lies outside the table.
inline int geometryOf(int IJ2) {
    const int g = ELMTAB.ELEM(5, IJ2);
    return g >= 1 && g <= model::kGeometryCapacity ? g : 0;
}

// Wave velocity and acceleration summed over the components at X into WVEL and
// WACC; the elevations summed are returned.
inline double waveKinematicsAt(const std::array<double, 3>& X) {
    ElementWork& w = ELMWRK;
    w.WVEL.fill(0.0);
    w.WACC.fill(0.0);
    double elevation = 0.0;
    for (int k = 1; k <= WAVTAB.NWAVE; ++k) {
        CPWAVE(k);
        double eta = 0.0;
        std::array<double, 3> v{}, a{};
        WAVKIN(X, eta, v, a);
        elevation += eta;
        for (int i = 1; i <= 3; ++i) w.WVEL(i) += v[i - 1], w.WACC(i) += a[i - 1];
    }
    return elevation;
}

// The start of a drag and added-mass routine: DRGL, SLML, AMIL, ADDL (and HSTL
// unless KEEPHYDROSTATIC) cleared; the element's geometry index, 0 when the
// element or its geometry lies outside the tables.
inline int startDragRoutine(int IJ2, bool keepHydrostatic = false) {
    ElementWork& w = ELMWRK;
    if (!keepHydrostatic) w.HSTL.fill(0.0);
    for (Vec6* v : {&w.DRGL, &w.SLML, &w.AMIL}) v->fill(0.0);
    w.ADDL.fill(0.0);
    return elementInTable(IJ2) ? geometryOf(IJ2) : 0;
}

// The element origin's velocity ORIGG x SOMG + SVEL (zero under option EQON).
inline void originVelocity(double vel[3]) {
    const ElementWork& w = ELMWRK;
    vel[0] = vel[1] = vel[2] = 0.0;
    if (option(opt::EQON)) return;
    cross(w.ORIGG.data(), w.SOMG.data(), vel);
    for (int i = 1; i <= 3; ++i) vel[i - 1] += w.SVEL(i);
}

// With LOCDC mapping global to element components: VEL2 := minus the structure's
// angular velocity (zero under EQON) and VEL1 := ORVEL, in element axes.
inline void relativeVelocities() {
    ElementWork& w = ELMWRK;
    double t[3];
    mul3(w.LOCDC, w.SOMG.data(), t);
    const bool equivalent = option(opt::EQON);
    for (int i = 1; i <= 3; ++i) w.VEL2(i) = equivalent ? 0.0 : -t[i - 1];
    mul3(w.LOCDC, w.ORVEL.data(), t);
    for (int i = 1; i <= 3; ++i) w.VEL1(i) = t[i - 1];
}

// The routines with a trace of their own.
enum TracedRoutine : int {
    kHLPPPL, kHFPPPL, kCLTRAP, kDATRAP, kHLTRIA, kCLTRIA, kHLDISC, kHLPBOY, kHLPRIS, kTracedRoutines
};

struct RoutineTrace {
    int level = -9999;  // -9999 until looked up
    int second = 0;     // the entry's second integer
    int entry = 0;      // its entry in the trace list, 0 when it has none
};

struct ElementTraceCache {
    RoutineTrace routine[kTracedRoutines];
};
OSK_BLOCK(ElementTraceCache, ELMTRC);

const RoutineTrace& routineTrace(TracedRoutine r);

// Level of HLPPPL, CLTRAP and the like for element IJ2: an entry whose second
// integer is positive and differs from IJ2 gives OTHER instead of its level.
int elementLevel(TracedRoutine r, int IJ2, int other);

// The TRC1 flag (0 or 1).
inline int trc1Level() { return JOBCOM.IOPT(opt::TRC1) != 0 ? 1 : 0; }

}  // namespace osk::elem
