/*
 * Places the jacket and the rocker in global axes from the barge's motion and a state given
 * relative to the rocker pin, and builds that state at the start of a launch. INISTA converts the
 * entered pin table into positions, shifts the barge's motion from pin 1 to its centre, moves the
 * jacket's relative state into TSTEP and then runs both placements. CPVJRP works from barge to pin
 * to track point to jacket centre and leaves the pin axes DEFLT and the pin RPIN in TSTEP. CPVROK
 * builds on those two. In STRDAT, column 1 is the jacket and column 2 the barge.
 */
#include "launch/kinematics.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/decks.h"
#include "launch/geom3.h"
#include "launch/launchstate.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using namespace launch::geom;

// Gives a position in the barge's model axes once INISTA has converted RPNTAB; before that the
// table still holds height, width and limit. pinHeight reads RPST instead, which keeps the height.
Vector3 pinPosition(int k) { return {TRKDAT.RPNTAB(1, k), TRKDAT.RPNTAB(2, k), TRKDAT.RPNTAB(3, k)}; }

// A point in the barge's model axes in global axes.
Vector3 bargePoint(const Vector3& p) { return structurePoint(2, p); }

// INISTA sets NRPIN to 0 for a rocker angle below 0.00001. Pin 1 then stands in, so table lookups
// stay within 1 to 3.
int pinInUse() { return JOBCOM.NRPIN >= 1 && JOBCOM.NRPIN <= 3 ? JOBCOM.NRPIN : 1; }
double pinHeight(int k) { return ROCKER.RPST(1, k); }

void setMatrix(Mat3& target, const Mat3& source) { target = source; }

// Trace lines on the debug unit: a label over a 3-vector or a 3 x 3 matrix, or a
// label with six values.
void traceVector(std::string_view label, const Vector3& v) {
    rf::writeLine(IOUNIT.LDEBUG, label);
    rf::write(IOUNIT.LDEBUG, "(3F12.6)", {v[0], v[1], v[2]});
}
void traceMatrix(std::string_view label, const Mat3& m) {
    rf::writeLine(IOUNIT.LDEBUG, label);
    for (int i = 1; i <= 3; ++i) rf::write(IOUNIT.LDEBUG, "(3F12.6)", {m(i, 1), m(i, 2), m(i, 3)});
}
void traceSix(std::string_view label, std::span<const double> v) { rf::write(IOUNIT.LDEBUG, "(A,6F12.6)", {label, v}); }

}  // namespace

// Clears the constrained parts of RPOSN and RVEL in place, so later readers see the cleared
// values. The barge's column 2 of POSN and VEL must be current; the jacket's column 1 is
// overwritten.
void CPVJRP() {
    auto& t = TSTEP;
    auto& c = LCONTC;
    auto& d = TRKDAT;
    auto& s = STRDAT;
    const bool yawFree = JOBCOM.IOPT(opt::YAWR) == 1;
    const bool line = c.LINCON == 1;
    // 1. The relative state the contact allows.
    t.RPOSN(2) = t.RPOSN(3) = 0.0;
    t.RVEL(2) = t.RVEL(3) = 0.0;
    if (line) t.RPOSN(4) = t.RVEL(4) = 0.0;
    if (!yawFree || line) t.RPOSN(6) = 0.0;
    if (!yawFree) t.RVEL(6) = 0.0;
    // 2. The rocker turns with the jacket in full contact; at a stop it holds.
    if (c.LINCON == 0 && RKRDAT.NROKIN < 2) c.ROKROT = t.RPOSN(5);
    // Comes after the full-contact assignment so that a stop wins over the jacket's pitch. The
    // track point below still turns by RPOSN(5) in full contact.
    if (d.RKSTOP != 0 && c.RKATST == 1) c.ROKROT = c.RKATLO == 1 ? 0.0 : d.RKUPLM;
    // 3-4. The track point relative to the operational pin, in barge track axes.
    const Mat3 TB = rotmat(s.POSN(4, 2), s.POSN(5, 2), s.POSN(6, 2));
    const Mat3 RBJ = rotmat(t.RPOSN(4), t.RPOSN(5), t.RPOSN(6));
    const int k = pinInUse();
    const double b = 0.5 * d.TRKWID;
    // Signed half width to the edge the jacket rolls on; at zero roll its terms vanish. With width
    // 20, roll 0.1, no yaw and NROLL 1, the edge is -10, v is about -0.05 and w is the pin height
    // plus 0.998. Roll -0.1 with NROLL 3 lifts w equally.
    const double edge = JOBCOM.NROLL == 1 ? -b : b;
    const double x = t.RPOSN(1), phi = t.RPOSN(4), psi = t.RPOSN(6);
    double u = x, v = (1.0 - std::cos(phi)) * edge;
    if (yawFree) {
        u = x * std::cos(psi) - (1.0 - std::cos(phi)) * edge * std::sin(psi);
        v = (1.0 - std::cos(phi)) * edge * std::cos(psi) + x * std::sin(psi);
    }
    const double w = pinHeight(k) - edge * std::sin(phi);
    if (c.LINCON == 0) c.pitchInUse = t.RPOSN(5);
    if (line) c.pitchInUse = c.ROKROT;
    const double theta = c.pitchInUse;
    // W runs from the pin to the track point, turned about the cross-track axis by the pitch:
    // unchanged at zero, and (w, v, -u) at a quarter turn.
    const Vector3 W = {u * std::cos(theta) + w * std::sin(theta), v, -u * std::sin(theta) + w * std::cos(theta)};
    // 5. Relative to the barge track reference point.
    Vector3 xbj = add(times(d.DEBT, sub(pinPosition(k), pinPosition(1))), W);
    // Pin 1 lies its own height below the barge track origin, so this moves the start of the
    // vector up to that origin. On pin 1 without roll, yaw or pitch, W is (x, 0, height) and xbj
    // becomes (x, 0, 0).
    xbj[2] -= pinHeight(1);
    // 6-8. Track axes, track points and the jacket.
    c.RABT = mul(d.DEBT, TB);
    c.RAJT = mul(RBJ, c.RABT);
    // Takes global components to the jacket's model axes. Its transpose therefore brings POJT out
    // to global axes when the centre is found from the track origin.
    const Mat3 RAJ = mul(transpose(d.DEJT), c.RAJT);
    const Vector3 bargeCg = motion(s.POSN, 1, 2);
    const Vector3 xabt = add(times(transpose(TB), column([&](int i) { return d.POBT(i); })), bargeCg);
    const Vector3 xajt = add(times(transpose(c.RABT), xbj), xabt);
    const Vector3 jacketCg = sub(xajt, times(transpose(RAJ), column([&](int i) { return d.POJT(i); })));
    for (int i = 1; i <= 3; ++i) {
        c.XABT(i) = xabt[static_cast<std::size_t>(i - 1)];
        c.XAJT(i) = xajt[static_cast<std::size_t>(i - 1)];
        s.POSN(i, 1) = jacketCg[static_cast<std::size_t>(i - 1)];
    }
    double angles[3];
    ROTANG(angles, RAJ.span());
    for (int i = 1; i <= 3; ++i) s.POSN(3 + i, 1) = angles[i - 1];
    // TR keeps the opposite direction, model axes to global, hence the swapped indices.
    for (int i = 1; i <= 3; ++i)
        for (int col = 1; col <= 3; ++col) t.TR(i, 1, col) = RAJ(col, i);
    // 9. The rocker-pin axes.
    Mat3 defl;
    if (line) {
        // In line contact the pin axes follow the rocker, whose angle may differ from the
        // jacket's.
        setMatrix(t.DEFLT, mul(rotmat(0.0, c.ROKROT, 0.0), c.RABT));
        defl = transpose(t.DEFLT);
    } else {
        // Columns of defl are the pin axes in global components. The across axis is taken from the
        // barge track, so jacket roll does not tilt it; the normal is rebuilt to match.
        defl = transpose(c.RAJT);
        const Vector3 across = row(c.RABT, 2);
        const Vector3 along = {defl(1, 1), defl(2, 1), defl(3, 1)};
        const Vector3 normal = cross(along, across);
        for (int i = 1; i <= 3; ++i) {
            defl(i, 2) = across[static_cast<std::size_t>(i - 1)];
            defl(i, 3) = normal[static_cast<std::size_t>(i - 1)];
        }
        setMatrix(t.DEFLT, transpose(defl));
    }
    // 10. The pin, moved to the supporting track edge while rolling.
    Vector3 rpin = bargePoint(pinPosition(k));
    // Has to follow DEFLT, whose second row is the cross-track direction. The shifted pin also
    // serves as the lever origin for the velocities.
    if (JOBCOM.NROLL != 0) rpin = add(rpin, scale(edge, row(t.DEFLT, 2)));
    for (int i = 1; i <= 3; ++i) t.RPIN(i) = rpin[static_cast<std::size_t>(i - 1)];
    // 11. Velocities.
    const Vector3 omegaB = motion(s.VEL, 4, 2), velB = motion(s.VEL, 1, 2);
    // The barge's velocity at the pin, put in pin axes so that the relative velocities can be
    // added component by component.
    const Vector3 x5 = times(t.DEFLT, add(velB, cross(omegaB, sub(rpin, bargeCg))));
    const Vector3 x6 = times(t.DEFLT, omegaB);
    const Vector3 relV = {t.RVEL(1), t.RVEL(2), t.RVEL(3)}, relW = {t.RVEL(4), t.RVEL(5), t.RVEL(6)};
    Vector3 x7{}, x1{};
    if (line) {
        // The track point is carried round by the barge and the rocker together, so ROKVEL joins
        // the turning rate. The lever to the jacket's centre then starts at the track point, not
        // at the pin.
        Vector3 x13 = {t.RPOSN(1), t.RPOSN(2), t.RPOSN(3)};
        x13[2] += pinHeight(k);
        Vector3 x14 = x6;
        x14[1] += c.ROKVEL;
        x7 = add(add(x5, cross(x14, x13)), relV);
        x1 = sub(jacketCg, xajt);
    } else {
        x7 = add(x5, relV);
        // Here the lever starts at the pin, so the sideways velocity is carried down from the
        // track point: a roll rate of 0.01 at height 5 adds 0.05.
        x7[1] += t.RVEL(4) * pinHeight(k);
        x1 = sub(jacketCg, rpin);
    }
    const Vector3 x8 = add(x6, relW);
    const Vector3 x10 = times(defl, x8);
    const Vector3 x12 = add(times(defl, x7), cross(x10, x1));
    for (int i = 1; i <= 3; ++i) {
        s.VEL(i, 1) = x12[static_cast<std::size_t>(i - 1)];
        s.VEL(3 + i, 1) = x10[static_cast<std::size_t>(i - 1)];
    }
    const int level = traceLevel("CPVJRP");
    if (level < 1) return;
    traceHeading("CPVJRP");
    // Tests for equality, so this short block is not printed on top of the longer one of level 2
    // and above.
    if (level == 1 && t.STAGE == 0 && c.trackTrace > 0) {
        rf::write(IOUNIT.LDEBUG, "(A,I6)", {" TIMESTEP = ", c.ISTEP});
        traceMatrix("DEFL - ROTAT PN OF BARG CG            -FRA", t.DEFLT);
        traceVector("XAB  - TRANS PN OF BARG CG            -FRA", bargeCg);
    }
    if (level >= 2) {
        traceVector("XBJ  - TRANS PN OF JACK TR  WRT B/TR  -RPA", xbj);
        traceMatrix("RABT - ROTAT PN OF BARG TR              -FRA", c.RABT);
        traceVector("XABT - TRANS PN OF BARG TR              -FRA", xabt);
        traceMatrix("RAJT - ROTAT PN OF JACK TR              -FRA", c.RAJT);
        traceVector("XAJT - TRANS PN OF JACK TR              -FRA", xajt);
        traceMatrix("DEFL - ROTAT PN OF ROCKER PIN AXES      -FRA", t.DEFLT);
        traceVector("RPIN - TRANS PN OF ROCKER PIN           -FRA", rpin);
        traceVector("X12   - TOT T/VEL OF CG                FRA", x12);
        traceVector("X10   - TOT R/VEL OF CG                FRA", x10);
    }
    if (level >= 3) {
        rf::write(IOUNIT.LDEBUG, "(A,I6)", {" TIMESTEP = ", c.ISTEP});
        traceSix(" POSN 1", s.POSN.col(1).span());
        traceSix(" POSN 2", s.POSN.col(2).span());
        traceSix(" RPOSN ", t.RPOSN.span());
        traceSix(" RVEL  ", t.RVEL.span());
        traceSix(" RACC  ", t.RACC.span());
        const double rocker[3] = {c.ROKROT, c.ROKVEL, c.ROKACC};
        traceSix(" ROKPVA", rocker);
    }
}

// Swings the rocker's centre about the pivot, then adds the rocker's own turning to the barge's
// rigid-body motion at that point. DEFLT and RPIN are normally those left by CPVJRP, which must
// then have run first.
void CPVROK() {
    auto& t = TSTEP;
    auto& c = LCONTC;
    auto& d = TRKDAT;
    auto& s = STRDAT;
    auto& r = RKRDAT;
    if (r.NROKIN == 0 || JOBCOM.ISTAFL == 0) return;
    if (r.NCNPT != 0 && c.LINCON == 0 && r.NROKIN != 2) {
        c.ROKROT = t.RPOSN(5);
        c.ROKVEL = t.RVEL(5);
    }
    int pivot = pinInUse();
    if (d.RKSTOP != 0 && c.RKATST == 1) {
        // The lower stop pivots on pin 1, the upper stop on the highest pin given, clamped because
        // the table has three pins.
        if (c.RKATLO == 1) {
            c.ROKROT = c.ROKVEL = c.ROKACC = 0.0;
            if (t.STAGE == 1) c.RKACCP = 0.0;
            pivot = 1;
        } else {
            c.ROKROT = d.RKUPLM;
            pivot = std::clamp(static_cast<int>(d.NRPGIV), 1, 3);
            c.ROKVEL = s.VEL(5, 2);
        }
    }
    // The trace setting does more than print here: its second integer makes the pin and its axes
    // come from the rocker angle instead of the jacket's placement.
    if (JOBCOM.IOPT(opt::CGAS) == 1 || traceSetting("CPVROK").integers(2) > 0) {
        const Vector3 p = bargePoint(pinPosition(pivot));
        for (int i = 1; i <= 3; ++i) t.RPIN(i) = p[static_cast<std::size_t>(i - 1)];
        const Mat3 TB = rotmat(s.POSN(4, 2), s.POSN(5, 2), s.POSN(6, 2));
        // The rocker turns about the pin, across the barge track.
        setMatrix(t.DEFLT, mul(mul(rotmat(0.0, c.ROKROT, 0.0), d.DEBT), TB));
    }
    r.RPREF = t.DEFLT;
    // The rocker's centre of gravity from the pivot, in the rocker's own axes:
    // the pivot's offset from the barge track origin turned into track axes.
    const Vector3 pin = pinPosition(pivot);
    const Vector3 q = sub(pin, {s.CGST(1, 2) + d.POBT(1), s.CGST(2, 2) + d.POBT(2), s.CGST(3, 2) + d.POBT(3)});
    // With DEBT a unit matrix the two q terms cancel, leaving the centre minus the pivot.
    const Vector3 x1 = add(sub(column([&](int i) { return r.CGSTRP(i); }), pin), sub(q, times(d.DEBT, q)));
    const Vector3 x2 = times(transpose(t.DEFLT), x1);
    double angles[3];
    ROTANG(angles, t.DEFLT.span());
    for (int i = 1; i <= 3; ++i) {
        r.POSNRP(i) = t.RPIN(i) + x2[static_cast<std::size_t>(i - 1)];
        r.POSNRP(3 + i) = angles[i - 1];
    }
    const Vector3 omegaB = motion(s.VEL, 4, 2), velB = motion(s.VEL, 1, 2);
    const Vector3 x4 = cross({0.0, c.ROKVEL, 0.0}, x1);
    // Reads the POSNRP stored just above, so the position loop has to come first.
    const Vector3 x5 = sub(column([&](int i) { return r.POSNRP(i); }), motion(s.POSN, 1, 2));
    const Vector3 x8 = times(t.DEFLT, add(velB, cross(omegaB, x5)));
    Vector3 x11 = times(t.DEFLT, omegaB);
    const Vector3 v = times(transpose(t.DEFLT), add(x8, x4));
    x11[1] += c.ROKVEL;
    const Vector3 w = times(transpose(t.DEFLT), x11);
    for (int i = 1; i <= 3; ++i) {
        r.VELRP(i) = v[static_cast<std::size_t>(i - 1)];
        r.VELRP(3 + i) = w[static_cast<std::size_t>(i - 1)];
    }
    const int level = traceLevel("CPVROK");
    if (level < 1) return;
    traceHeading("CPVROK");
    if (level < 2) return;
    rf::writeLine(IOUNIT.LDEBUG, "ROCKER AXIS POSITION DEFINITION");
    traceMatrix(" DEFL", t.DEFLT);
    traceVector(" RPIN", column([&](int i) { return t.RPIN(i); }));
    rf::writeLine(IOUNIT.LDEBUG, "POSITION AND RELATIVE MOTION OF ROCKER");
    const double rocker[3] = {c.ROKROT, c.ROKVEL, c.ROKACC};
    traceSix(" ROKPVA", rocker);
    rf::writeLine(IOUNIT.LDEBUG, "ROCKER CG POSN/VEL");
    traceSix(" POSNRP", r.POSNRP.span());
    traceSix(" VELRP ", r.VELRP.span());
}

// The order of steps matters: RPST is copied before RPNTAB is overwritten, and the relative state
// leaves column 1 before CPVJRP writes global values there. RPNTAB must hold the entered values on
// entry, because positions would be read as heights, widths and angles.
void INISTA() {
    if (JOBCOM.ISTAFL == 0) return;
    checkTrackOrder();
    checkBargeBody();
    auto& t = TSTEP;
    auto& c = LCONTC;
    auto& d = TRKDAT;
    auto& a = ROCKER;
    auto& s = STRDAT;
    if (c.LINCON != 0) {
        // Slides the jacket track origin back along the track, row 1 of DEJT being the along-track
        // axis. TRKLJ is then zeroed so that the shift is not applied twice.
        for (int i = 1; i <= 3; ++i) d.POJT(i) -= d.TRKLJ * d.DEJT(1, i);
        d.TRKLJ = 0.0;
    }
    for (int k = 1; k <= 3; ++k) {
        a.RPST(1, k) = d.RPNTAB(1, k);
        a.RPST(2, k) = d.RPNTAB(2, k);
        const double limit = d.RPNTAB(3, k);
        // A limit of practically zero stands for a quarter turn, not for no turn. Others go from
        // degrees to radians: 30 becomes about 0.5236.
        a.RPST(3, k) = std::fabs(limit) < sp(0.00001) ? 0.5 * MODCON.PI : limit * sp(0.01745329);
    }
    RKRDAT.NCNPT = 1;
    JOBCOM.NROLL = 0;
    // Pin positions in barge track axes, folded about each pin by its limit angle.
    const double h1 = a.RPST(1, 1), w1 = a.RPST(2, 1);
    std::array<Vector3, 3> p{};
    // Pin 1 is the origin. With widths 10 and 6 and heights 5 and 3, pin 2 starts at (2, 0, 2).
    for (int k = 2; k <= 3; ++k) p[static_cast<std::size_t>(k - 1)] = {(w1 - a.RPST(2, k)) / 2, 0.0, h1 - a.RPST(1, k)};
    // Ascending order makes the folds add up: pin 3 turns about pin 1, then about the already
    // moved pin 2. A quarter turn at pin 1 takes pin 2 from (2, 0, 2) to (2, 0, -2).
    for (int i = 1; i <= 2; ++i) {
        const double th = a.RPST(3, i);
        const Vector3 pi = p[static_cast<std::size_t>(i - 1)];
        for (int j = i + 1; j <= 3; ++j) {
            Vector3& pj = p[static_cast<std::size_t>(j - 1)];
            const double dx = pj[0] - pi[0], dz = pj[2] - pi[2];
            pj[0] = pi[0] + dx * std::cos(th) + dz * std::sin(th);
            pj[2] = pi[2] + dz * std::cos(th) - dx * std::sin(th);
        }
    }
    for (int k = 1; k <= 3; ++k) {
        Vector3 q = p[static_cast<std::size_t>(k - 1)];
        q[2] -= h1;
        const Vector3 model = times(transpose(d.DEBT), q);
        for (int i = 1; i <= 3; ++i)
            d.RPNTAB(i, k) = model[static_cast<std::size_t>(i - 1)] + t.POBT0(i) + s.CGST(i, 2);
    }
    // The barge: deck 9 gives the global position of pin 1.
    const Mat3 bodyToGlobal = transpose(rotmat(s.POSN(4, 2), s.POSN(5, 2), s.POSN(6, 2)));
    for (int i = 1; i <= 3; ++i)
        for (int col = 1; col <= 3; ++col) t.TR(i, 2, col) = bodyToGlobal(i, col);
    // Lever from pin 1 to the barge's centre; it needs the converted pin table. The velocity gains
    // the turning term, the acceleration the centripetal and angular terms.
    const Vector3 r = times(bodyToGlobal, sub(column([&](int i) { return s.CGST(i, 2); }), pinPosition(1)));
    const Vector3 omega = motion(s.VEL, 4, 2), alpha = motion(s.ACC, 4, 2);
    const Vector3 dv = cross(omega, r);
    const Vector3 da = add(cross(omega, dv), cross(alpha, r));
    for (int i = 1; i <= 3; ++i) {
        const auto q = static_cast<std::size_t>(i - 1);
        s.POSN(i, 2) += r[q];
        s.VEL(i, 2) += dv[q];
        s.ACC(i, 2) += da[q];
    }
    // The jacket's state relative to the pin.
    for (int i = 1; i <= 6; ++i) {
        t.RPOSN(i) = s.POSN(i, 1);
        t.RVEL(i) = s.VEL(i, 1);
        t.RACC(i) = s.ACC(i, 1);
    }
    if (c.LINCON != 0) t.RPOSN(4) = 0.0;
    JOBCOM.NROLL = t.RPOSN(4) > sp(0.000001) ? 1 : t.RPOSN(4) < -sp(0.000001) ? 3 : 0;
    const double theta = RKRDAT.NROKIN == 2 ? c.ROKROT : t.RPOSN(5);
    // The first running total of limits above theta picks the pin: with limits 0.2 and 0.3, an
    // angle of 0.35 passes 0.2 but not 0.5, giving pin 2. An angle beyond the totals stays on pin
    // 3.
    int k = 3;
    double sum = 0.0;
    for (int q = 1; q <= 3; ++q) {
        sum += a.RPST(3, q);
        if (sum > theta) {
            k = q;
            break;
        }
    }
    JOBCOM.NRPIN = theta < sp(0.00001) ? 0 : k;
    CPVJRP();
    CPVROK();
    c.REACTF.fill(0.0);
    // Lies above the threshold of contactReactionMarked, so the reaction is shown as zero until
    // CREACT clears and refills REACTF.
    c.REACTF(3) = 1.0e29;
    c.REACTF(5) = JOBCOM.NRPIN != 0 ? -1.0e29 : 1.0e29;
}

}  // namespace osk
