/*
 * Settles at the start of a step how the jacket sits on the barge and which of its relative
 * motions are locked. CTNDOF reads the position, velocity and contact reactions held in the shared
 * blocks, picks the rocker pin, then tests for sliding off, line contact, pitching and rolling,
 * reporting changes as events. It leaves its answer in the lock flags NR, the pin number, LINCON,
 * NROLL and NROKIN, and the last four steer its next call. CHLINC changes none of this: it works
 * out the track's motion relative to the pin from the bodies' own motions and prints it beside the
 * stored values.
 */
#include <cmath>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/contact.h"
#include "launch/eqnwords.h"
#include "launch/events.h"
#include "launch/geom3.h"
#include "launch/kinematics.h"
#include "launch/launchstate.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using namespace launch::geom;

// Only the value 1 counts as on; an option word holding another non-zero number reads as off.
bool option(int k) { return JOBCOM.IOPT(k) == 1; }
// RPST has one column per pin, counted from 1, so pin number 0 must not be passed to these three.
double height(int k) { return ROCKER.RPST(1, k); }
double width(int k) { return ROCKER.RPST(2, k); }
double limitAngle(int k) { return ROCKER.RPST(3, k); }

void traceSix(std::string_view label, std::span<const double> v) {
    rf::write(IOUNIT.LDEBUG, "(A,6F12.6)", {label, v});
}

void positionsTrace() {
    auto& t = TSTEP;
    auto& c = LCONTC;
    rf::writeLine(IOUNIT.LDEBUG, "");
    rf::writeLine(IOUNIT.LDEBUG, " POSITION AND MOTIONS");
    rf::writeLine(IOUNIT.LDEBUG, " " + std::string(20, '-'));
    // At most three structures are printed, whatever NSTRUC holds.
    for (int s = 1; s <= std::clamp(STRDAT.NSTRUC, 0, 3); ++s) {
        traceSix(" POSN  ", STRDAT.POSN.col(s).span());
        traceSix(" VEL   ", STRDAT.VEL.col(s).span());
    }
    traceSix(" RPOSN ", t.RPOSN.span());
    traceSix(" RVEL  ", t.RVEL.span());
    rf::write(IOUNIT.LDEBUG, "(A,I6)", {" LINCON", c.LINCON});
    rf::write(IOUNIT.LDEBUG, "(A,I6)", {" NROKIN", RKRDAT.NROKIN});
    rf::write(IOUNIT.LDEBUG, "(A,F12.6)", {" ROKROT", c.ROKROT});
    rf::write(IOUNIT.LDEBUG, "(A,F12.6)", {" ROKVEL", c.ROKVEL});
    traceSix(" POSNRP", RKRDAT.POSNRP.span());
    traceSix(" VELRP ", RKRDAT.VELRP.span());
}

// The events of CTNDOF all pass through here, so that NANMSG is reset along with each one.
void event(int k, int a, int b, int n, double time) {
    LEVENT(k, a, b, n, time);
    NANMSG = 0;
}

// The jacket leaves the barge: by sliding or by lifting off the rocker.  A rocker
// with mass that turned with the jacket becomes a body of its own: from now on it
// turns under its weight, its buoyancy and its stops.
void separate(const char* how) {
    // The event's name travels as two four-letter words: "SLID" or "LIFT", then "ING ".
    event(2, wordToInt(how), wordToInt("ING "), JOBCOM.NRPIN, TSTEP.TIMNOW);
    JOBCOM.IOPT(opt::CGAS) = 1;
    RKRDAT.NCNPT = 0;
    if (RKRDAT.NROKIN == 1) RKRDAT.NROKIN = 2;
}

// Sway, heave and yaw locked; the yaw stays free with option YAWR.
void finalLocks() {
    // NR is 1 for a locked motion and 0 for a free one. Surge, NR(1), is not set here, so the
    // jacket stays free to slide along the tracks.
    auto& t = TSTEP;
    t.NR(2) = t.NR(3) = 1;
    t.NR(6) = option(opt::YAWR) ? 0 : 1;
}

// Written to the print file too, because a forced separation or pitching changes the results and
// not just the trace.
void forcedLine(const char* text) {
    rf::writeLine(IOUNIT.LDEBUG, text);
    rf::writeLine(IOUNIT.LPRINT, text);
}

}  // namespace

// The order of the steps matters, as several return early. A return in step 1 keeps the locks of
// the step before; a return after step 3 leaves all but the pitch lock cleared, since sway, heave
// and yaw are locked only on the paths that reach finalLocks.
void CTNDOF() {
    auto& t = TSTEP;
    auto& c = LCONTC;
    auto& j = JOBCOM;
    auto& r = RKRDAT;
    auto& d = TRKDAT;
    const TraceSetting trace = traceSetting("CTNDOF");
    const int level = trace.level;
    // These trace integers alter the run itself: s2 has CPVJRP and CPVROK called after line
    // contact, s3 forces separation, and s4 forces pitching and cancels the fatal count of a
    // backward motion.
    const int s2 = trace.integers(2), s3 = trace.integers(3), s4 = trace.integers(4);
    if (level >= 1) {
        rf::writeLine(IOUNIT.LDEBUG, "1");
        rf::write(IOUNIT.LDEBUG, "(A,A,A)", {" *", FixedText<8>("CTNDOF"), "*"});
    }
    if (level >= 3) positionsTrace();
    if (!launch::onBarge() || t.STAGE != 0 || option(opt::EQON)) return;
    // 1. Stopped or moving backwards.
    if (t.RVEL(1) <= -sp(0.01)) {
        const int before = IOUNIT.NFATAL;
        event(1, 0, 0, 0, t.TIMNOW);
        if (s4 > 0) IOUNIT.NFATAL = before;
        return;
    }
    // 2. The operational pin from the relative rotation.
    double x = c.pinChoiceRotation;
    // The angle comes from the relative pitch before line contact and from the rocker's own
    // rotation after it; with another LINCON the angle of the last choice is used again.
    if (c.LINCON == 0) x = t.RPOSN(5);
    else if (c.LINCON == 1) x = c.ROKROT;
    c.pinChoiceRotation = x;
    j.NRPINS = j.NRPIN;
    // Each limit angle is the further turn its pin allows, so the sums are the angles at which
    // pins hand over. The tests run from the widest range down and the last true one wins: limits
    // 0.1, 0.2 and 0.3 give sums 0.1, 0.3 and 0.6, and x = 0.25 sets 3, then 2, and stays at 2. At
    // or beyond the last sum the pin in use is kept.
    const double c1 = limitAngle(1), c2 = c1 + limitAngle(2), c3 = c2 + limitAngle(3);
    if (x < c3) j.NRPIN = 3;
    if (x < c2) j.NRPIN = 2;
    if (x < c1) j.NRPIN = 1;
    if (x < sp(1.0E-5)) j.NRPIN = 0;
    if (level >= 3) {
        rf::writeLine(IOUNIT.LDEBUG, " OPERATIONAL ROCKER NUMBER");
        rf::writeLine(IOUNIT.LDEBUG, " " + std::string(25, '-'));
        rf::write(IOUNIT.LDEBUG, "(A,3F12.6)", {" RPST(3", limitAngle(1), limitAngle(2), limitAngle(3)});
        rf::write(IOUNIT.LDEBUG, "(A,3F12.6)", {" SUMS  ", c1, c2, c3});
        rf::write(IOUNIT.LDEBUG, "(A,I6)", {" NRPINS", j.NRPINS});
    }
    if (level >= 2) rf::write(IOUNIT.LDEBUG, "(A,I6)", {" NRPIN ", j.NRPIN});
    // 3. Locks: all but the pitch lock cleared.
    t.NR(1) = t.NR(2) = t.NR(3) = t.NR(4) = t.NR(6) = 0;
    // 4. Sliding off the end of the jacket track.
    const int k = launch::pinInOperation();
    const Vector3 pin = launch::rpin();
    const Vector3 dd = times(t.DEFLT, sub({c.XAJT(1), c.XAJT(2), c.XAJT(3)}, pin));
    // With NROKIN above 0 the track may run half a pin width further before the jacket counts as
    // off.
    const double lim = d.TRKLJ + (r.NROKIN > 0 ? 0.5 * width(k) : 0.0);
    if (dd[0] >= lim) {
        separate("SLID");
        return;
    }
    // Nothing here updates REACTF, so the tests below judge the reactions already held at the
    // call.
    const auto& R = c.REACTF;
    bool pitching = false;
    // 5. Line contact at the end of the jacket track.
    if (c.LINCON != 1 && !contactReactionMarked()) {
        // This is the pitch part of force x arm + moment, with the arm (RPOSN(1) - TRKLJ, 0,
        // height). With R(1) = R(5) = 0, R(3) = -10 and 5 of track left it is 50, which means line
        // contact; R(3) = 10 gives -50 and no change.
        const double btm = R(5) - R(1) * height(k) - R(3) * (d.TRKLJ - t.RPOSN(1));
        if (level >= 3) rf::write(IOUNIT.LDEBUG, "(A,1P,E12.4)", {" BTM   ", btm});
        if (btm >= 0.0) {
            if (j.NRPIN != 0 && r.NROKIN == 0) {
                separate("SLID");
                return;
            }
            if (s3 > 0) {
                forcedLine(" **** DBUG- FORCING SEPARATION ON LINE CONTACT ****");
                separate("SLID");
                return;
            }
            if (s4 > 0) {
                forcedLine(" **** DBUG- FORCING ROCKER OPR ON LINE CONTACT ****");
                pitching = true;
            } else {
                if (j.NRPIN == 0) {
                    event(5, 0, 0, 0, t.TIMNOW);
                } else {
                    event(8, 0, 0, 0, t.TIMNOW);
                    r.NROKIN = 2;
                }
                c.LINCON = 1;
                t.NR(5) = 0;
                // The track's reference point moves to its far end.
                for (int i = 1; i <= 3; ++i) d.POJT(i) -= d.TRKLJ * d.DEJT(1, i);
                const Vector3 end = structurePoint(
                    1, {d.POJT(1) + STRDAT.CGST(1, 1), d.POJT(2) + STRDAT.CGST(2, 1), d.POJT(3) + STRDAT.CGST(3, 1)});
                for (int i = 1; i <= 3; ++i) c.XAJT(i) = end[static_cast<std::size_t>(i - 1)];
                t.RPOSN(1) -= d.TRKLJ;
                d.TRKLJ = 0.0;
                if (s2 > 0) {
                    CPVJRP();
                    CPVROK();
                }
            }
        }
    }
    // 6. Pin bookkeeping.
    if (j.NRPIN == 0 && j.NRPINS != 0 && !pitching) {
        event(3, wordToInt("PITC"), wordToInt("HED "), 0, t.TIMNOW);
        return;
    }
    if (j.NRPIN == 0) {
        // Pitch stays locked until the reaction moment, rocker share included, reaches the
        // restraint: with RSTRM = 1000, a sum of -1200 frees it and -900 does not.
        if (pitching || R(5) + c.RREACT(5) <= -d.RSTRM) {
            event(4, 0, 0, 0, t.TIMNOW);
            t.NR(5) = 0;
            if (c.LINCON == 1 && r.NROKIN == 1) r.NROKIN = 2;
        }
    } else if (j.NRPIN != j.NRPINS) {
        event(6, j.NRPIN, 0, 0, t.TIMNOW);
        // Going from pin 0 to a first pin only reports the event; a change between two pins also
        // moves the reference. Heights 3 and 1 at pitch rate 0.1 add 0.2 to the sliding velocity,
        // and widths 4 and 2 take 1 off the position.
        if (j.NRPINS != 0) {
            const int p = std::clamp(j.NRPINS, 1, 3), q = j.NRPIN;
            t.RVEL(1) += (height(p) - height(q)) * t.RVEL(5);
            t.RPOSN(1) -= 0.5 * (width(p) - width(q));
            CPVJRP();
        }
    }
    // 7. Rolling about a track edge.
    if (j.NROLL != 0) {
        // The roll angle has passed through zero, against the direction of the edge it was turning
        // about.
        if ((j.NROLL == 1 && t.RPOSN(4) < 0.0) || (j.NROLL == 3 && t.RPOSN(4) > 0.0)) {
            event(3, wordToInt("ROLL"), wordToInt("ED  "), 0, t.TIMNOW);
            return;
        }
        if (R(3) <= -d.RSTRF) {
            separate("LIFT");
            return;
        }
        finalLocks();
        return;
    }
    const double b = 0.5 * d.TRKWID;
    const Vector3 force = {R(1), R(2), R(3)}, moment = {R(4), R(5), R(6)};
    // Roll moments about the two track edges. With b = 10, no side force and RSTRM = 100, R(3) =
    // -50 gives 500 and -500: both edges let go and the jacket lifts. R(3) = -5 with R(4) = 80
    // gives 130 and 30, so only the plus edge is chosen.
    const Vector3 mPlus = add(cross(force, {0.0, b, height(k)}), moment);
    const Vector3 mMinus = add(cross(force, {0.0, -b, height(k)}), moment);
    const bool aSide = mPlus[0] > d.RSTRM, bSide = mMinus[0] < -d.RSTRM;
    if (aSide && bSide) {
        separate("LIFT");
        return;
    }
    // Equal flags can only mean neither edge here, as both have returned above. Roll is also
    // locked whenever NROKIN is above 0.
    if (aSide == bSide || r.NROKIN > 0) {
        t.NR(4) = 1;
    } else {
        const double sign = bSide ? -1.0 : 1.0;
        // The pin moves half the track width sideways, along the second pin axis expressed in
        // global axes, so that it lies on the edge the jacket rolls about.
        for (int i = 1; i <= 3; ++i) t.RPIN(i) += sign * b * t.DEFLT(2, i);
        event(7, bSide ? 1 : 2, 0, 0, t.TIMNOW);
        j.NROLL = bSide ? 1 : 3;
    }
    finalLocks();
}

void CHLINC(int mode) {
    if (!option(opt::TRCE)) return;
    const TraceSetting trace = traceSetting("CHLINC");
    if (trace.entry == 0 || trace.level < 1) return;
    auto& t = TSTEP;
    auto& c = LCONTC;
    const int u = IOUNIT.LDEBUG;
    traceHeading("CHLINC");
    rf::write(u, "(A,4I6)", {" MODE NR(5) NRPIN LINCON", mode, t.NR(5), JOBCOM.NRPIN, c.LINCON});
    if (trace.level < 2) return;
    rf::write(u, "(A,I6)", {" LINCON", c.LINCON});
    if (c.LINCON == 0) {
        // Before line contact the figures are printed only when the second trace integer is 1.
        if (trace.integers(2) != 1) return;
        rf::writeLine(u, "NO LINE CONTACT-DBUG TRACK CALC OVERIDE");
    } else {
        rf::writeLine(u, "LINE CONTACT WITH BARGE TRACKS");
    }
    const int k = launch::pinInOperation();
    const double h = launch::pinHeight(k);
    const auto& st = STRDAT;
    const auto& d = TRKDAT;
    const Mat3 D = t.DEFLT;
    const Vector3 pin = launch::rpin();
    auto e3 = [&](std::string_view label, const Vector3& v) {
        rf::write(u, "(A,1P,3E14.6)", {label, std::span<const double>(v)});
    };
    auto e6 = [&](std::string_view label, std::span<const double> v) { rf::write(u, "(A,1P,6E14.6)", {label, v}); };
    // Position of the jacket tracks.
    rf::writeLine(u, "POSITION OF JACKET TRACKS");
    const Vector3 x1 = {st.CGST(1, 1) + d.POJT(1), st.CGST(2, 1) + d.POJT(2), st.CGST(3, 1) + d.POJT(3)};
    const Vector3 x2 = structurePoint(1, x1);
    const Vector3 tj = times(D, sub(x2, pin));
    e3("TRACK P SDA", x1);
    for (int i = 1; i <= 3; ++i) e3(i == 1 ? "DEFL  -RPA DEF AXS" : "                  ", row(D, i));
    e3("TJRPA", tj);
    e3("CHECK USING XAJT  ", times(D, sub({c.XAJT(1), c.XAJT(2), c.XAJT(3)}, pin)));
    e6("RPOSN", t.RPOSN.span());
    // Velocity of the jacket tracks against the rocker's velocity at the track point.
    rf::writeLine(u, "VELOCITY OF JACKET TRACKS");
    const Vector3 cgJ = motion(st.POSN, 1, 1), cgB = motion(st.POSN, 1, 2);
    const Vector3 wJ = motion(st.VEL, 4, 1), wB = motion(st.VEL, 4, 2);
    const Vector3 armJ = sub(x2, cgJ), armB = sub(pin, cgB);
    const Vector3 vTrack = times(D, add(cross(wJ, armJ), motion(st.VEL, 1, 1)));
    Vector3 wRock = times(D, wB);
    // The rocker turns with the barge and, on top of that, about the pin's own second axis.
    wRock[1] += c.ROKVEL;
    const Vector3 vRock = add(times(D, add(cross(wB, armB), motion(st.VEL, 1, 2))), cross(wRock, tj));
    e3("RVEL  -TR  VEL RPA", sub(vTrack, vRock));
    e6("RVEL (CF X9)", t.RVEL.span());
    // Acceleration of the back of the jacket tracks.
    rf::writeLine(u, "ACCELRTN OF BACK OF JACKET TRACKS");
    const Vector3 aJ = motion(st.ACC, 1, 1), alJ = motion(st.ACC, 4, 1);
    const Vector3 aB = motion(st.ACC, 1, 2), alB = motion(st.ACC, 4, 2);
    const Vector3 x6 = times(D, add(add(cross(wJ, cross(wJ, armJ)), aJ), cross(alJ, armJ)));
    const Vector3 x12 = times(D, add(add(cross(wB, cross(wB, armB)), aB), cross(alB, armB)));
    Vector3 x18 = times(D, alB);
    x18[1] += c.ROKACC;
    // Centripetal, angular and Coriolis parts at the track point; the Coriolis part takes the
    // stored RVEL, so an error there also shows in X23.
    const Vector3 x21 = add(add(cross(wRock, cross(wRock, tj)), cross(x18, tj)),
                            scale(2.0, cross(wRock, {t.RVEL(1), t.RVEL(2), t.RVEL(3)})));
    e3("X23", sub(x6, add(x12, x21)));
    e6("RACC", t.RACC.span());
    e6("ASPEC", std::span<const double>(t.ASPEC.data(), 6));
    // Reactions at the jacket track and their moment about the pin.
    rf::writeLine(u, "REACTIONS AT THE JACKET TRACK IN RPA");
    rf::write(u, "(A,I6)", {"NRPIN -ACTIVE  R/P", JOBCOM.NRPIN});
    rf::write(u, "(A,I6)", {"N     -EFFCT NRPIN", k});
    e6("RPOSN", t.RPOSN.span());
    e6("REACTF", std::span<const double>(c.REACTF.data(), 6));
    const Vector3 p = {t.RPOSN(1), t.RPOSN(2), t.RPOSN(3) + h};
    // Force first, then arm, the same order as the edge moments in CTNDOF; swapping them would
    // turn the sign.
    const Vector3 fx = cross({c.REACTF(1), c.REACTF(2), c.REACTF(3)}, p);
    e3("PN WRT  R/P", p);
    e3("FORCE*X1", fx);
    e3("TOT  MOMENT", add(fx, {c.REACTF(4), c.REACTF(5), c.REACTF(6)}));
}

}  // namespace osk
