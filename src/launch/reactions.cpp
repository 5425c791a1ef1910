/*
 * Turns the solved accelerations into reactions and into accelerations at the centres of gravity.
 * In contact the solution words refer to the rocker pin and its axes: CRREAC derives the rocker's
 * pin reaction from them, and CREACT adds that to the barge side of the contact reactions. CLOCSY
 * then replaces the words by global accelerations at the centres, so the other two must have read
 * them before. CPYACC finally copies ACCN into ACC.
 */
#include <algorithm>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/contact.h"
#include "launch/equations.h"
#include "launch/eqnwords.h"
#include "launch/geom3.h"
#include "launch/integration.h"
#include "launch/launchstate.h"
#include "loads/strforces.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using namespace launch::geom;
using launch::eqF;

// Words are numbered from 1, six per structure: structure s has its linear part at 6s-5 and its
// angular part at 6s-2.
Vector3 slot(int first) { return {eqF(first), eqF(first + 1), eqF(first + 2)}; }
void setSlot(int first, const Vector3& v) {
    for (int i = 0; i < 3; ++i) eqF(first + i) = v[static_cast<std::size_t>(i)];
}
void writeSix(std::string_view label, std::span<const double> v) {
    rf::write(IOUNIT.LDEBUG, "(A,1P,6E12.4)", {label, v});
}

}  // namespace

// Forms mass times acceleration minus load for the rocker at the pin, then carries the
// acceleration to the rocker's centre. POSNRP and VELRP must already match the present pin. Both
// results are cleared before the early return, so they read zero without a rocker.
void CRREAC() {
    auto& c = LCONTC;
    auto& r = RKRDAT;
    auto& st = STRDAT;
    c.RREACT.fill(0.0);
    r.ACCRP.fill(0.0);
    if (r.NROKIN == 0) return;
    const Mat3 D = TSTEP.DEFLT;
    double X[6];
    // When separated, the barge's words are global and at its centre, so they are moved to the pin
    // and turned into pin axes. In contact they already have that form.
    if (r.NCNPT == 0) {
        const Vector3 rr = sub(launch::rpin(), motion(st.POSN, 1, 2));
        const Vector3 w = motion(st.VEL, 4, 2);
        const Vector3 alpha = slot(10);
        const Vector3 a = times(D, add(add(slot(7), cross(w, cross(w, rr))), cross(alpha, rr)));
        const Vector3 b = times(D, alpha);
        for (int i = 0; i < 3; ++i) X[i] = a[static_cast<std::size_t>(i)], X[i + 3] = b[static_cast<std::size_t>(i)];
    } else {
        for (int i = 1; i <= 6; ++i) X[i - 1] = eqF(6 + i);
        // In full contact this rocker turns with the jacket, so it takes the jacket's pitch
        // acceleration.
        if (c.LINCON == 0 && r.NROKIN == 1) X[4] = eqF(5);
    }
    // The rocker's own equation follows six per structure and six per connection: two structures
    // and no connection give 13, one connection gives 19. A place past the table yields 0.
    const int place = 6 * (std::clamp(st.NSTRUC, 0, 3) + std::max(r.NCONST, 0)) + 1;
    const double a = place <= kMaxEquations ? EQNSYS.EQNRHS(place) : 0.0;
    const bool corrector = TSTEP.STAGE == 1;
    if (TRKDAT.RKSTOP == 0) {
        if (r.NROKIN >= 2) {
            // ROKACC is relative to the barge, so it is taken before X[4] is replaced by the
            // rocker's total.
            c.ROKACC = a - X[4];
            X[4] = a;
        }
    } else {
        if (r.NROKIN >= 2 && INTWRK.RKLOSP == 0) c.ROKACC = a - X[4];
        const bool atStop = c.RKATST == 1;
        if (atStop) {
            if (c.RKATLO == 1) {
                c.ROKROT = c.ROKVEL = c.ROKACC = 0.0;
                if (corrector) c.RKACCP = 0.0;
            } else {
                c.ROKROT = TRKDAT.RKUPLM;
                c.ROKVEL = st.VEL(5, 2);
                c.ROKACC = st.ACC(5, 2);
                if (corrector) c.RKACCP = c.ROKACC;
            }
        }
        if (r.NROKIN >= 2) X[4] = a;
        // Placed last so that a stop overrides the solved rotation.
        if (atStop) X[4] = c.ROKACC;
    }
    const auto& MR1 = EQNTRM.RGLMM(2);
    const auto& FR1 = EQNTRM.RTOTF(2);
    for (int i = 1; i <= 6; ++i) {
        double s = -FR1(i);
        for (int j = 1; j <= 6; ++j) s += MR1(i, j) * X[j - 1];
        c.RREACT(i) = s;
    }
    const Mat3 Dt = transpose(D);
    const Vector3 lin = times(Dt, {X[0], X[1], X[2]}), ang = times(Dt, {X[3], X[4], X[5]});
    const Vector3 rr = sub({r.POSNRP(1), r.POSNRP(2), r.POSNRP(3)}, launch::rpin());
    const Vector3 w = {r.VELRP(4), r.VELRP(5), r.VELRP(6)};
    const Vector3 acc = add(lin, add(cross(w, cross(w, rr)), cross(ang, rr)));
    for (int i = 1; i <= 3; ++i) {
        r.ACCRP(i) = acc[static_cast<std::size_t>(i - 1)];
        r.ACCRP(i + 3) = ang[static_cast<std::size_t>(i - 1)];
    }
}

// Needs RREACT from CRREAC and the solution words still in pin axes. When the jacket is off the
// barge, the first twelve reactions stay zero.
void CREACT() {
    auto& c = LCONTC;
    auto& R = c.REACTF;
    auto& t = TSTEP;
    auto& r = RKRDAT;
    const int level = traceLevel("CREACT");
    if (level >= 1) {
        traceHeading("CREACT");
        rf::write(IOUNIT.LDEBUG, "(A,3I6)", {" NCNPT NCONST NWINCH", r.NCNPT, r.NCONST, t.NWINCH});
    }
    R.fill(0.0);
    const int nconst = std::max(r.NCONST, 0);
    const double h = launch::pinHeight(launch::pinInOperation());
    if (launch::onBarge()) {
        const auto& B = EQNTRM.GLMMCP;
        for (int i = 1; i <= 6; ++i) {
            double s1 = -EQNTRM.TOTFCP(i, 1), s2 = -EQNTRM.TOTFCP(i, 2);
            for (int j = 1; j <= 6; ++j) {
                s1 += B(i, j) * eqF(j);
                s2 += B(6 + i, j) * eqF(6 + j);
            }
            R(i) = s1;
            R(6 + i) = s2;
        }
        if (r.NROKIN > 0)
            for (int i = 1; i <= 6; ++i) R(6 + i) += c.RREACT(i);
        // Replaces the barge-side sums, including the rocker share just added, by the opposite of
        // the jacket's reaction.
        if (nconst > 0)
            for (int i = 1; i <= 6; ++i) R(6 + i) = -R(i);
        switch (t.NWINCH) {
            case 1: R(7) = -TRKDAT.WNCHF; break;
            case 0: R(7) = 0.0; break;
            // R(9) is still the whole normal reaction here, so friction has to be taken before the
            // split between tracks: 0.1 times 1000 adds 100.
            case -1: R(7) += TRKDAT.FRCDYN * R(9); break;
            default: break;
        }
        if (t.NWINCH == -2) R(7) = t.NR(4) + t.NR(5) == 2 ? -TRKDAT.WNCHF : 0.0;
        // Saved before clearing, because the split between the tracks needs the roll moment.
        const double m = R(10);
        R(10) = R(12) = 0.0;
        R(11) = R(7) * h;
        if (level >= 2) {
            rf::writeLine(IOUNIT.LDEBUG, "RAW REACTIONS");
            writeSix(" RREACT", c.RREACT.span());
            writeSix(" REACTF", std::span<const double>(R.data(), 6));
            writeSix("       ", std::span<const double>(R.data() + 6, 6));
        }
        // The vertical reaction shared by the two barge tracks.
        if (JOBCOM.NROLL == 0) {
            // From here R(8) and R(9) become the shares of the two tracks. A normal reaction of
            // 1000, a moment of 2000, no side force and width 20 give d = 100, hence 400 and 600.
            // Zero width splits evenly.
            const double d = TRKDAT.TRKWID != 0.0 ? (m + h * R(8)) / TRKDAT.TRKWID : 0.0;
            const double half = 0.5 * R(9);
            R(8) = half - d;
            R(9) = half + d;
        } else if (JOBCOM.NROLL == 1) {
            R(8) = R(9);
            R(9) = 0.0;
        } else if (JOBCOM.NROLL == 3) {
            R(8) = 0.0;
        }
        if (level >= 3 && c.LINCON == 1) {
            rf::writeLine(IOUNIT.LDEBUG, "MOMENT AT LINE CONTACT POINT");
            const Vector3 p = {-t.RPOSN(1), 0.0, -h};
            const Vector3 mom = cross({R(1), R(2), R(3)}, p);
            writeSix(" POSN  ", std::span<const double>(p));
            writeSix(" MOMENT", std::span<const double>(mom));
            writeSix(" TOTAL ", std::span<const double>(add(mom, {R(4), R(5), R(6)})));
        }
    }
    // Stands outside the contact test, so connection reactions are also stored after separation;
    // the bound keeps the read inside the equation table.
    if (nconst > 0)
        for (int i = 1; i <= 6 && 18 + i <= kMaxEquations; ++i) R(12 + i) = EQNSYS.EQNRHS(18 + i);
}

// Works in place, so a second call on the same solution would transform the words again. ROKACC
// must be current in line contact.
void CLOCSY() {
    auto& t = TSTEP;
    auto& st = STRDAT;
    const TraceSetting trace = traceSetting("CLOCSY");
    const bool line = LCONTC.LINCON == 1;
    // These trace integers alter the computation, not just the printing, since they clear
    // accelerations before use.
    if (trace.integers(2) == 1 || (trace.integers(3) == 1 && line)) {
        st.ACCN.fill(0.0);
        t.ASPEC.fill(0.0);
    }
    if (trace.level >= 1) {
        traceHeading("CLOCSY");
        rf::write(IOUNIT.LDEBUG, "(A,I6)", {" NCNPT", RKRDAT.NCNPT});
    }
    if (RKRDAT.NCNPT == 0) {
        if (trace.level >= 3) rf::writeLine(IOUNIT.LDEBUG, "JACKET SEPARATED - NO LOCAL TRANFORMATION");
        return;
    }
    const double h = launch::pinHeight(launch::pinInOperation());
    const int nstruc = std::clamp(st.NSTRUC, 0, 2);
    if (nstruc >= 2) {
    // Has to precede the loop below, while jacket and barge words still share the pin axes.
    for (int i = 1; i <= 6; ++i) t.RACC(i) = eqF(i) - eqF(6 + i) - t.ASPEC(i);
    // Carries the sideways acceleration from the pin up to the track point, the reverse of the
    // velocity step in CPVJRP.
    t.RACC(2) -= t.RACC(4) * h;
    if (line) {
        const Vector3 r = {t.RPOSN(1), t.RPOSN(2), t.RPOSN(3) + h};
        Vector3 lin = {t.RACC(1), t.RACC(2), t.RACC(3)};
        lin = add(lin, cross({t.RACC(4), t.RACC(5), t.RACC(6)}, r));
        lin = sub(lin, cross({0.0, LCONTC.ROKACC, 0.0}, r));
        for (int i = 1; i <= 3; ++i) t.RACC(i) = lin[static_cast<std::size_t>(i - 1)];
    }
    if (trace.level >= 3) {
        rf::writeLine(IOUNIT.LDEBUG, "RELATIVE ACC(R.PIN AXIS)-JACKET WRT BARGE");
        rf::write(IOUNIT.LDEBUG, "(A,I6)", {" NRPIN", JOBCOM.NRPIN});
        writeSix(" ASPEC ", std::span<const double>(t.ASPEC.data(), 6));
        writeSix(" RACC  ", t.RACC.span());
    }
    }
    const Mat3 Dt = transpose(t.DEFLT);
    for (int s = 1; s <= nstruc; ++s) {
        // Lever from the pin to the centre of structure s; it brings in the angular and
        // centripetal terms.
        const Vector3 r = sub(motion(st.POSN, 1, s), launch::rpin());
        const Vector3 a = times(Dt, slot(6 * s - 5)), alpha = times(Dt, slot(6 * s - 2));
        const Vector3 w = motion(st.VEL, 4, s);
        setSlot(6 * s - 5, add(a, add(cross(alpha, r), cross(w, cross(w, r)))));
        setSlot(6 * s - 2, alpha);
        if (trace.level >= 2) {
            rf::writeLine(IOUNIT.LDEBUG, s == 1 ? "ACC OF JACKET AT THE CG(FRA)" : "ACC OF BARGE 1 AT THE CG(FRA)");
            writeSix(" TOTF  ", st.ACCN.col(s).span());
        }
    }
}

// Until this runs, ACC keeps the previously copied values, which CRREAC reads at the upper stop.
void CPYACC() {
    auto& st = STRDAT;
    for (int s = 1; s <= std::clamp(st.NSTRUC, 0, 3); ++s)
        for (int i = 1; i <= 6; ++i) st.ACC(i, s) = st.ACCN(i, s);
}

}  // namespace osk
