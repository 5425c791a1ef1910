// The launch input reports: PRLDAT (global parameters and structure properties in
// restart runs; with option PRED the start state, time integration, launch,
// hydrodynamic and crane-hook sections) and PRUNOD (the print nodes).
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/deck12.h"
#include "launch/launchstate.h"
#include "model/kernels/nodepos.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Degrees per radian. Rotational components are held in radians and converted only as they are
// printed.
const double kDeg = sp(57.29578);

// A negative count gives an empty string; without the max it would turn into a huge size_t.
std::string sp_(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }
std::string rep(std::string_view text, int k) {
    std::string r;
    for (int i = 0; i < k; ++i) r += text;
    return r;
}
// A number written with one edit descriptor ("F8.3", "1PE13.4"): its width is
// the digits after the letter.
std::string num(std::string_view edit, double v) {
    // In "1PE13.4" the first F or E is the E, so the scale digit 1 in front of it is skipped; the
    // digits 1 and 3 then build w = 13 and the point ends the loop. The width must not exceed the
    // 64 characters of buf.
    std::size_t w = 0;
    for (std::size_t i = edit.find_first_of("FE") + 1; i < edit.size() && edit[i] >= '0' && edit[i] <= '9'; ++i)
        w = 10 * w + static_cast<std::size_t>(edit[i] - '0');
    char buf[64];
    // The edit descriptor is put in parentheses to make a full format. The string is built from
    // buf and w because the field is taken by its length, not by a terminator.
    rf::writeText(std::span<char>(buf, w), "(" + std::string(edit) + ")", {v});
    return std::string(buf, w);
}
// Right-justified integer field; width must lie between 1 and the 32 characters of buf.
std::string inum(int width, int v) {
    char buf[32];
    rf::writeText(std::span<char>(buf, static_cast<std::size_t>(width)), "(I" + std::to_string(width) + ")", {v});
    return std::string(buf, static_cast<std::size_t>(width));
}

void line(const std::string& text) { rf::writeLine(IOUNIT.LPRINT, text); }
void empty(int n = 1) {
    for (int i = 0; i < n; ++i) line("");
}
// A heading at column 21 over `dashes` hyphens, then an empty line.
void heading(const std::string& text, int dashes) {
    // The underline takes its length from the argument, not from the text, so a reworded heading
    // needs its count adjusted at the call.
    line(sp_(20) + text);
    line(sp_(20) + rep("-", dashes));
    empty();
}
void titleBlock(const std::string& title, const std::string& underline) {
    line(" ");
    line(title);
    line(underline);
}

// ---------------------------------------------------------------- A, B

void globalParameters() {
    PAGHDR();
    titleBlock(sp_(35) + rep("* ", 4) + "G L O B A L    P A R A M E T E R S" + rep(" *", 4),
               sp_(43) + rep("- ", 6) + sp_(3) + rep("- ", 10));
    empty(2);
    const auto& h = STRDAT.HYDFAC;
    // Label and field widths are matched so that the values end in one column: the first two
    // labels are 46 characters with F8.3, the other three 45 with F9.3, and both sums are 54. A
    // changed label must keep that sum.
    const struct {
        std::string label;
        double value;
        const char* edit;
    } rows[5] = {{"WATER DEPTH " + sp_(2) + rep(". ", 16), MODCON.WDEPTH, "F8.3"},
                 {"DENSITY  OF  WATER" + sp_(2) + rep(". ", 13), MODCON.RHOW, "F8.3"},
                 {"ACCELERATION  DUE  TO GRAVITY" + rep(" .", 8), MODCON.GRAVTY, "F9.3"},
                 {"UNIFORM X-VELOCITY OF WATER" + rep(" .", 9), h.UCURR(1), "F9.3"},
                 {"UNIFORM Y-VELOCITY OF WATER" + rep(" .", 9), h.UCURR(2), "F9.3"}};
    for (const auto& r : rows) {
        line(sp_(32) + r.label + num(r.edit, r.value));
        empty();
    }
    const auto& c = STRDAT.CURTAB;
    // The count is held to 0 to 25 before it drives the table loop, so NCPRF 30 prints 25 rows.
    // With no points the default direction and the profile table are both left out.
    const int points = std::clamp(static_cast<int>(c.NCPRF), 0, 25);
    if (points == 0) return;
    empty();
    line(sp_(32) + "DEFAULT DIRECTION OF PROFILED CURRENT" + rep(" -", 3) + "=" + num("F10.3", c.CDRDEF));
    empty(3);
    line(sp_(51) + "CURRENT PROFILES");
    line(sp_(51) + rep("-", 16));
    empty();
    line(sp_(36) + "Z-ORDINATE" + sp_(20) + "CURRENT" + sp_(20) + "CURRENT");
    line(sp_(34) + "W.R.T. SEA LEVEL" + sp_(16) + "VELOCITY" + sp_(20) + "DIRECTION");
    line(" ");
    for (int i = 1; i <= points; ++i)
        line(sp_(34) + num("F10.3", c.CPRFZ(i)) + sp_(18) + num("F10.3", c.CPRFV(i)) + sp_(18) + num("F10.3", c.CPRFD(i)));
}

void structureProperties(int s) {
    const auto& d = STRDAT;
    PAGHDR();
    titleBlock(sp_(31) + rep("* ", 4) + "P R O P E R T I E S   O F   S " + "T R U C T U R E  " + inum(2, s) + rep(" *", 4),
               sp_(39) + rep("- ", 25));
    empty(2);
    line(sp_(36) + "NUMBER OF ELEMENTS" + rep(".", 14) + inum(4, d.NELS(s)));
    empty();
    line(sp_(36) + "MASS OF STRUCTURE." + rep(".", 14) + num("1PE13.4", d.SMASS(s)));
    empty();
    line(sp_(36) + "BUOYANCY WHEN FULLY SUBMERGED..." + num("1PE13.4", d.SDISP(s)));
    empty();
    // The barge width is printed for structure 2 alone, and then only when its NBRGND entry is
    // positive.
    if (s == 2 && d.NBRGND(2) > 0) {
        line(sp_(36) + "BARGE WIDTH" + rep(".", 21) + num("F8.3", d.BRGWID(2)));
        empty();
    }
    empty();
    line(sp_(36) + "INERTIA MATRIX");
    line(sp_(36) + rep("-", 14));
    empty();
    line(sp_(40) + rep("I" + sp_(12), 6));
    line(sp_(41) + "XX" + sp_(11) + "XY" + sp_(11) + "XZ" + sp_(11) + "YY" + sp_(11) + "YZ" + sp_(11) + "ZZ");
    empty();
    std::string inertia = sp_(36);
    // The matrix is symmetric, so six terms describe it; k runs through them in the order of the
    // heading, XX, XY, XZ, YY, YZ, ZZ.
    for (int k = 1; k <= 6; ++k) inertia += num("1PE13.4", d.STRINR(k, s));
    line(inertia);
    empty(2);
    line(sp_(36) + "POSITION OF THE CENTER OF GRAVITY(FRA)");
    line(sp_(36) + rep("-", 38));
    empty();
    line(sp_(41) + "X" + sp_(9) + "Y" + sp_(9) + "Z");
    empty();
    line(sp_(35) + num("F10.3", d.CGST(1, s)) + num("F10.3", d.CGST(2, s)) + num("F10.3", d.CGST(3, s)));
    empty(2);
}

// ---------------------------------------------------------------- C, D

void motions(int structures) {
    const auto& d = STRDAT;
    PAGHDR();
    titleBlock(sp_(23) + rep("* ", 4) + "P O S I T I O N , V E L O C I T Y " + "  A N D   A C C E L E R A T I O N " +
                   rep("* ", 4),
               sp_(31) + rep("- ", 34));
    empty(2);
    const char* translations[3] = {" X", " Y", " Z"};
    const char* rotations[3] = {"RX", "RY", "RZ"};
    for (int s = 1; s <= structures; ++s) {
        empty();
        line(sp_(15) + "STRUCTURE" + inum(2, s));
        line(sp_(15) + rep("-", 11));
        empty();
        line(sp_(33) + "DIRECTION COSINES" + sp_(11) + "POSITION" + sp_(6) + "VELOCITY" + sp_(4) + "ACCELERATION");
        line(sp_(30) + "(OF LOCAL AXIS SYSTEM)" + sp_(15) + "(OF THE CENTER OF GRAVITY)");
        empty();
        // Translations have no direction cosines. The 30 blanks take the place of the three F10.4
        // fields in the rotation rows, which keeps the position, velocity and acceleration columns
        // aligned.
        for (int i = 1; i <= 3; ++i) {
            line(sp_(22) + translations[i - 1] + sp_(30) + num("F14.3", d.POSN(i, s)) + num("F14.3", d.VEL(i, s)) +
                 num("F14.3", d.ACC(i, s)));
            empty();
        }
        // Row j pairs the cosines TR(1..3, s, j) with rotational component 3 + j. The structure is
        // the middle index of TR but the last one of POSN, VEL and ACC.
        for (int j = 1; j <= 3; ++j) {
            line(sp_(22) + rotations[j - 1] + num("F10.4", TSTEP.TR(1, s, j)) + num("F10.4", TSTEP.TR(2, s, j)) +
                 num("F10.4", TSTEP.TR(3, s, j)) + num("F14.3", d.POSN(3 + j, s) * kDeg) +
                 num("F14.3", d.VEL(3 + j, s) * kDeg) + num("F14.3", d.ACC(3 + j, s) * kDeg));
            empty();
        }
        line(" ");
    }
}

void timeIntegration() {
    const auto& t = TSTEP;
    PAGHDR();
    titleBlock(sp_(30) + rep("* ", 4) + "T I M E   I N T E G R A T I O N   " + "P A R A M E T E R S " + rep("* ", 4),
               sp_(38) + rep("- ", 27));
    empty(2);
    // The start step is the whole step below SEGIS0 (its card's real plus 0.5), of
    // either sign.  Step numbers beyond the integer range print as asterisks in
    // their field.
    const long long k0 = static_cast<long long>(std::floor(std::clamp(TSEGS.SEGIS0, -2.0e9, 2.0e9)));
    // The sums are formed in long long and narrowed only here: a start of 2000000000 plus as many
    // steps would not fit an int, and is held at 2147483647.
    auto step = [](long long v) { return static_cast<int>(std::clamp(v, -2147483647LL, 2147483647LL)); };
    const struct {
        const char* label;
        std::string value;
    } rows[9] = {{"INTEGRATION SCHEME......", inum(4, t.INTSCH)},
                 {"FIRST STEP NUMBER.......", inum(4, step(k0 + 1))},
                 {"LAST STEP NUMBER........", inum(4, step(k0 + t.NSTEPS))},
                 {"NUMBER OF TIME STEPS....", inum(4, t.NSTEPS)},
                 {"PRESENT TIME STEP.......", num("F8.3", t.DT(1))},
                 {"MAXIMUM TIME STEP.......", num("F8.3", t.DTMAX)},
                 {"MINIMUM TIME STEP.......", num("F8.3", t.DTMIN)},
                 {"PRESENT TIME............", num("F8.3", t.TIMNOW)},
                 {"TIME LIMIT..............", num("F8.3", t.TLIMIT)}};
    for (const auto& r : rows) {
        line(sp_(30) + r.label + r.value);
        empty();
    }
    empty();
    // Every label with its blanks is 10 characters wide, the width of the F10.5 fields. The lead
    // text is 17 characters here and in both value rows (8 + 9 and 12 + 5), so the columns line
    // up.
    std::string head = sp_(30) + "STATIONARY VALUES";
    for (const char* l : {" X", " Y", " Z", "RX", "RY", "RZ"}) head += sp_(4) + l + sp_(4);
    line(head);
    line(sp_(30) + rep("-", 78));
    empty();
    std::string v = sp_(30) + "VELOCITY" + sp_(9), a = sp_(30) + "ACCELERATION" + sp_(5);
    // Both rows are gathered in one pass and printed afterwards, since a line can only be written
    // whole.
    for (int k = 1; k <= 6; ++k) {
        v += num("F10.5", t.STAV(k));
        a += num("F10.5", t.STAA(k));
    }
    line(v);
    empty();
    line(a);
    empty();
}

// ---------------------------------------------------------------- E1, E2

void launchParameters() {
    const auto& t = TSTEP;
    const auto& d = TRKDAT;
    PAGHDR();
    titleBlock(sp_(17) + "* * * * P A R A M E T E R S   D I R E C T L Y " + "  R E L A T E D   T O   L A U N C H I N G " +
                   rep("* ", 4),
               sp_(25) + rep("- ", 40));
    empty();
    heading("RELATIVE POSTION OF TRACKS", 27);
    line(sp_(28) + "POSITION" + sp_(4) + "VELOCITY" + sp_(2) + "ACCELERATION");
    empty();
    const char* labels[6] = {" X", " Y", " Z", "RX", "RY", "RZ"};
    for (int k = 1; k <= 6; ++k) {
        // Components 4 to 6 are rotations and are scaled to degrees; 1 to 3 are lengths and keep
        // the factor 1.
        const double f = k >= 4 ? kDeg : 1.0;
        line(sp_(21) + labels[k - 1] + num("F12.3", t.RPOSN(k) * f) + num("F12.3", t.RVEL(k) * f) +
             num("F12.3", t.RACC(k) * f));
        empty(k == 6 ? 2 : 1);
    }
    heading("WINCH PARAMETERS", 16);
    line(sp_(20) + "WINCH FORCE" + rep(".", 6) + num("1PE12.3", d.WNCHF));
    empty();
    line(sp_(20) + "WINCH VELOCITY" + rep(".", 3) + num("F8.3", d.WNCHV));
    empty(2);
    heading("FRICTIONAL PARAMETERS", 21);
    line(sp_(20) + "STATIC FRICTION" + rep(".", 3) + num("F8.3", d.FRCSTA));
    empty();
    line(sp_(20) + "DYNAMIC FRICTION" + rep(".", 2) + num("F8.3", d.FRCDYN));
    empty(2);
    heading("ROCKER ARM DESCRIPTION", 22);
    line(sp_(20) + "NUMBER OF OPERATIONAL ROCKER PIN...." + inum(4, JOBCOM.NRPIN));
    empty();
    line(sp_(26) + "HEIGHT   WIDTH    LIMIT ANGLE  POSITION OF ROCKER" + " PIN");
    empty();
    line(sp_(60) + "X" + sp_(7) + "Y" + sp_(7) + "Z");
    empty();
    // The table has three rows whatever NRPIN says.
    for (int p = 1; p <= 3; ++p) {
        const auto& r = ROCKER.RPST;
        // Column p of RPST supplies height, width and limit angle. The angle is held in radians
        // and converted with MODCON.PI rather than kDeg, so a sixth of PI prints as 30.
        line(sp_(24) + num("F8.2", r(1, p)) + num("F8.2", r(2, p)) + num("F12.3", r(3, p) * 180.0 / MODCON.PI) + sp_(3) +
             num("F8.3", d.RPNTAB(1, p)) + num("F8.3", d.RPNTAB(2, p)) + num("F8.3", d.RPNTAB(3, p)));
        empty(p == 3 ? 2 : 1);
    }
}

// Makes no PAGHDR call of its own. launchParametersContinued makes one before the first use, while
// the second use carries straight on after the original track table.
void continuationTitle() {
    titleBlock(sp_(9) + "* * * * P A R A M E T E R S   D I R E C T L Y   " +
                   "R E L A T E D   T O   L A U N C H I N G ( C O N T D . )" + " * * * *",
               sp_(17) + rep("- ", 48));
    empty(2);
}

// Six rows of track axes: the jacket's three, then the barge's three.
template <class Jacket, class Barge>
void trackRows(Jacket jacket, Barge barge) {
    line(sp_(35) + "DIRECTION COSINES" + sp_(9) + "COORDINATES");
    empty();
    const char* labels[3] = {" X", " Y", " Z"};
    for (int part = 0; part < 2; ++part)
        for (int i = 1; i <= 3; ++i) {
            // Only the first row of each group carries a name. The 27 blanks of the others equal
            // 20 blanks, a six-character name and one blank, which is why BARGE is padded.
            std::string head = sp_(27);
            if (i == 1) head = sp_(20) + (part == 0 ? "JACKET" : "BARGE ") + " ";
            std::array<double, 4> v = part == 0 ? jacket(i) : barge(i);
            line(head + labels[i - 1] + num("F8.3", v[0]) + num("F8.3", v[1]) + num("F8.3", v[2]) + num("F14.3", v[3]));
            empty(part == 1 && i == 3 ? 2 : 1);
        }
}

void launchParametersContinued() {
    const auto& t = TSTEP;
    const auto& d = TRKDAT;
    const auto& c = LCONTC;
    PAGHDR();
    continuationTitle();
    heading("PRESENT POSITION OF ROCKER PIN AXIS SYSTEM", 42);
    line(sp_(32) + "DIRECTION COSINES" + sp_(9) + "COORDINATES");
    empty();
    const char* labels[3] = {" X", " Y", " Z"};
    for (int i = 1; i <= 3; ++i) {
        // The second index of DEFLT runs across the printed row; the matching coordinate of RPIN
        // closes it.
        line(sp_(20) + labels[i - 1] + sp_(4) + num("F8.3", t.DEFLT(i, 1)) + num("F8.3", t.DEFLT(i, 2)) +
             num("F8.3", t.DEFLT(i, 3)) + num("F14.3", t.RPIN(i)));
        empty(i == 3 ? 2 : 1);
    }
    heading("DEZEVE TRACK DESCRIPTION", 24);
    // All five labels are 33 characters long, so the values start in one column. They are
    // formatted while the table is built because the forces need an exponent field and the lengths
    // do not.
    const struct {
        std::string label;
        std::string value;
    } rows[5] = {{"TRACK WIDTH" + rep(".", 22), num("F8.3", d.TRKWID)},
                 {"LENGTH OF JACKET TRACK" + rep(".", 11), num("F8.3", d.TRKLJ)},
                 {"LENGTH OF BARGE TRACK" + rep(".", 12), num("F8.3", d.TRKLB)},
                 {"RESTRAINT FORCE NORMAL TO ROCKER.", num("1PE12.3", d.RSTRF)},
                 {"RESTRAINT MOMENT ON ROCKER ARM...", num("1PE12.3", d.RSTRM)}};
    for (int k = 0; k < 5; ++k) {
        line(sp_(20) + rows[k].label + rows[k].value);
        empty(k == 4 ? 2 : 1);
    }
    heading("ORIGINAL TRACK POSITION RELATIVE TO ORIGINAL LOCAL AXIS SYSTEM", 61);
    // In DEJT and DEBT the row is the second index, so i stands last here. The present-position
    // tables below have it first; swapping the two would print the transposed matrix.
    trackRows([&](int i) { return std::array<double, 4>{d.DEJT(1, i), d.DEJT(2, i), d.DEJT(3, i), d.POJT(i)}; },
              [&](int i) { return std::array<double, 4>{d.DEBT(1, i), d.DEBT(2, i), d.DEBT(3, i), d.POBT(i)}; });
    continuationTitle();
    heading("PRESENT POSITION OF TRACKS(FRA)", 31);
    // These tables hold the row in the first index, the reverse of the original-position tables
    // above.
    trackRows([&](int i) { return std::array<double, 4>{c.RAJT(i, 1), c.RAJT(i, 2), c.RAJT(i, 3), c.XAJT(i)}; },
              [&](int i) { return std::array<double, 4>{c.RABT(i, 1), c.RABT(i, 2), c.RABT(i, 3), c.XABT(i)}; });
}

// ---------------------------------------------------------------- F, G

void hydrodynamicParameters(int structures) {
    const auto& h = STRDAT.HYDFAC;
    PAGHDR();
    titleBlock(sp_(2) + rep("* ", 4) + "P A R A M E T E R S   A F F E C T I N G" +
                   "  H Y D R O D Y N A M I C / S T A T I C  E L E M E N T " + "  F O R C E S * * * * ",
               sp_(10) + rep("- ", 55));
    empty(2);
    heading("HYDRODYNAMIC PARAMETER COEFFICIENT MULTIPLYING FACTORS", 54);
    line(sp_(21) + "STRUCTURE  HYD/STAT   DRAG  ADDED MASS  SLAM");
    empty();
    // With no structures the loop prints nothing and only the column heading remains.
    for (int s = 1; s <= structures; ++s) {
        line(sp_(20) + inum(6, s) + sp_(3) + num("F9.2", h.FACHYD(s)) + num("F9.2", h.FACDRG(s)) +
             num("F9.2", h.FACAMS(s)) + num("F9.2", h.FACSLM(s)));
        empty(s == structures ? 2 : 1);
    }
    heading("HYDRODYNAMIC ERROR LIMITS FOR SLAM AND DRAG ON CYLINDERS", 56);
    // The first two limits are printed as stored; the alignment angle is converted from radians to
    // degrees.
    const double limits[3] = {MODCON.FRNSQL, MODCON.VPRATL, MODCON.VALANG * 180.0 / MODCON.PI};
    const char* labels[3] = {"SIGNIFICANT FROUDE NUMBER SQUARED.", "VELOCITY PROFILE RATIO............",
                             "VELOCITY ALIGNMENT ANGLE.........."};
    for (int k = 0; k < 3; ++k) {
        line(sp_(20) + labels[k] + num("F8.3", limits[k]));
        empty(k == 2 ? 2 : 1);
    }
    heading("REYNOLDS NUMBER RELATED PARAMETERS", 34);
    line(sp_(20) + "SCALE FACTOR" + rep(".", 22) + num("F8.3", h.SCALF));
    empty();
    line(sp_(20) + "KINEMATIC VISCOCITY" + rep(".", 15) + num("1PE12.3", h.VISC));
    empty();
    // The unit Reynolds number is the reciprocal of the viscosity: 0.00001 gives 100000. A
    // viscosity of 0 prints 0 instead of dividing by it.
    line(sp_(20) + "UNIT REYNOLDS NUMBER" + rep(".", 14) + num("1PE12.3", h.VISC != 0.0 ? 1.0 / h.VISC : 0.0));
    empty(2);
}

void craneLoads() {
    const auto& c = CRNTAB;
    PAGHDR();
    titleBlock(sp_(32) + rep("* ", 4) + "C R A N E   H O O K   O R   C A B L E " + "  L O A D S " + rep("* ", 4),
               sp_(40) + rep("- ", 25));
    empty(2);
    line(sp_(7) + "HOOK/CABLE STRUCTURE    NODE      TENSION" + sp_(10) + "POSITION OF" + sp_(9) +
         "ANGLE FROM NODE TO FIXING POINT" + sp_(5) + "LENGTH AT");
    line(sp_(4) + rep("     NUMBER", 3) + "  VALUE/STIFFNESS   " + "OF FIXING POINT" + sp_(12) + "(DIRECTION COSINES)" +
         sp_(10) + "ZERO TENSION");
    line(sp_(55) + "X" + sp_(8) + "Y" + sp_(8) + "Z" + sp_(6) + "XX" + sp_(8) + "XY" + sp_(8) + "XZ");
    empty();
    // Bounds the loop by the table size, whatever count is stored.
    const int n = std::clamp(static_cast<int>(c.NCRN), 0, kCraneEntries);
    for (int i = 1; i <= n; ++i) {
        const int kind = c.KIND(i);
        // Entries of another kind are passed over, but the first column prints the table index i,
        // so the printed numbers can have gaps.
        if (kind < 1 || kind > 3) continue;
        const int node = c.INOD(i);
        // INOD holds the internal node index, while the report shows the user's number from NODNO.
        // An index outside the table prints as 0 and is never used to look one up.
        const int user = node >= 1 && node <= model::kNodeCapacity ? NODTAB.NODNO(node) : 0;
        std::string row = sp_(2) + inum(11, i) + inum(11, c.ISTR(i)) + inum(11, user) + sp_(2) + num("1PE12.3", c.TENS(i));
        // The kind decides what CVAL means. For kind 1 it is a fixed direction, with the fixing
        // point at infinity and no length to show; for kinds 2 and 3 it is the position of the
        // fixing point, and the direction varies.
        if (kind == 1) {
            row += sp_(9) + "AT INFINITY" + sp_(5) + num("F10.4", c.CVAL(1, i)) + num("F10.4", c.CVAL(2, i)) +
                   num("F10.4", c.CVAL(3, i)) + sp_(13) + "N/A";
        } else {
            // Only kind 3 has a length at zero tension. The blanks differ so that all three forms
            // add 71 characters after the tension: 25 + 30 + 16 for kind 1, and 27 + 14 + 8 + 22
            // for the others.
            row += num("F9.3", c.CVAL(1, i)) + num("F9.3", c.CVAL(2, i)) + num("F9.3", c.CVAL(3, i)) + sp_(14) +
                   "VARIABLE" + (kind == 2 ? sp_(19) + "N/A" : sp_(14) + num("F8.3", c.ZLEN(i)));
        }
        line(row);
        empty();
    }
}

void printNodeHeading() {
    PAGHDR();
    line(" ");
    line(sp_(22) + "* * * * P O S I T I O N   O F   U S E R - R E Q U " + "E S T E D   N O D E S * * * * ");
    line(sp_(30) + rep("- ", 32));
    empty(2);
    line(sp_(5) + "STRUCTURE   NODE" + sp_(15) + " WITH RESPECT TO THE FIXED" +
         " REFERENCE AXIS   RELATIVE TO THE CENTER OF GRAVITY");
    empty();
    line(sp_(5) + rep(" NUMBER   ", 2) + sp_(18) + rep("X" + sp_(12) + "Y" + sp_(12) + "Z" + sp_(12), 2));
    line(sp_(5) + rep("-", 108));
}

}  // namespace

void PRLDAT() {
    // The switches nest: NOGL at 1 drops the whole report, even when PRED asks for its sections.
    if (JOBCOM.IOPT(opt::NOGL) == 1) return;
    // The per-structure loops below all use this count, held to 0 to 3, rather than the stored
    // NSTRUC.
    const int structures = std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
    if (JOBCOM.IRSTAG > 0) {
        globalParameters();
        for (int s = 1; s <= structures; ++s) structureProperties(s);
    }
    // The restart pages above do not depend on PRED; everything from here on does.
    if (JOBCOM.IOPT(opt::PRED) != 1) return;
    motions(structures);
    timeIntegration();
    // Both launch pages hang on ISTAFL being 1, while the sections around them are printed either
    // way.
    if (JOBCOM.ISTAFL == 1) {
        launchParameters();
        launchParametersContinued();
    }
    hydrodynamicParameters(structures);
    if (CRNTAB.NCRN >= 1) craneLoads();
}

void PRUNOD() {
    // Starting above the limit of 36 makes the first printed node bring its own heading, and a
    // list without a printable node leaves no empty page.
    int lines = 50;
    for (int i = 1; i <= kPrintNodes; ++i) {
        const int node = TSTEP.PRNNOD(i);
        if (node == 0) break;
        const int s = TSTEP.PRNSTR(i);
        // A bad entry is skipped, while a 0 node ends the list. The test stands before the page
        // logic so that a skipped entry neither counts lines nor starts a page.
        if (node < 1 || node > model::kNodeCapacity || s < 1 || s > 3) continue;
        if (lines >= 36) {
            printNodeHeading();
            lines = 0;
        }
        // A node takes two lines, the empty one and its row, so a page holds 36 / 2 = 18 nodes and
        // the 19th brings a new heading.
        lines += 2;
        double x = 0.0, y = 0.0, z = 0.0;
        // NODEPN is given the internal index; the user's number is looked up only for printing.
        NODEPN(node, s, x, y, z);
        const double g[3] = {x, y, z};
        std::string row = sp_(5) + inum(5, s) + inum(9, NODTAB.NODNO(node)) + sp_(4) + "POSITION" + sp_(3);
        for (int k = 0; k < 3; ++k) row += num("F13.3", g[k]);
        // The relative position is the plain difference from the centre of gravity, still along
        // the global axes: X 105 with the centre at 100 prints 5. It is not turned into the
        // structure's own axes.
        for (int k = 0; k < 3; ++k) row += num("F13.3", g[k] - STRDAT.POSN(k + 1, s));
        empty();
        line(row);
    }
}

}  // namespace osk
