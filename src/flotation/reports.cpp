// The input reports of the flotation analysis: iteration limits (PRITLM),
// initial positions and the jacket-barge combination (PRCOMB), analysis
// definitions (PRANDF) and hydrodynamic parameters (PRHYDF).  Each starts a new
// page and prints nothing under option NODL.
#include <algorithm>
#include <string>

#include "flotation/flotation.h"
#include "flotation/geometry.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Echoes the analysis input as printed tables, one public routine per subject, with no calculation
// beyond unit conversion and simple differences. Each routine first asks silent(), then takes a
// page with PAGHDR and writes through the small helpers here or directly with rf::write. The
// routines are independent of one another and keep no state between calls; they read shared blocks
// such as ITCTRL, TRSPOS, NADEFS and HYDFAC, which must be filled beforehand. Angles converted
// with kDegreesPerRadian are stored in radians and turned to degrees only as they are printed.
bool silent() { return JOBCOM.IOPT(opt::NODL) == 1; }
// The count is held within 0 to 3, so loops over structures stay in range and a zero or negative
// count simply prints no rows.
int structures() { return std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3); }

std::string repeat(std::string_view piece, int times) {
    std::string s;
    for (int k = 0; k < times; ++k) s += piece;
    return s;
}
// The count must not be negative, since the cast would turn it into a huge length. The callers
// here pass fixed widths.
std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }
// The unit is looked up at every call, so the helpers follow the current value of IOUNIT.LPRINT.
void line(std::string_view text) { rf::writeLine(IOUNIT.LPRINT, text); }
void blank(int n = 1) {
    for (int k = 0; k < n; ++k) line("");
}
// A title after `indent` blanks, underlined by `underline` times "- ".
void title(int indent, std::string_view text, int underline) {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    line(pad + std::string(text));
    // Each piece is two columns wide, so a count of 16 underlines 32 columns, the last of them
    // blank.
    line(pad + repeat("- ", underline));
}

}  // namespace

// ---------------------------------------------------------------- PRITLM

void PRITLM() {
    if (silent()) return;
    const int lp = IOUNIT.LPRINT;
    const auto& c = ITCTRL;
    PAGHDR();
    title(27, "* * * * I T E R A T I O N   L I M I T S * * * *", 16);
    blank(3);
    rf::write(lp, "(31X,A,I4)", {"MAXIMUM NUMBER OF ITERATIONS . . . ", c.MAXNIT});
    blank(2);
    line("STRUCTURE" + std::string(31, ' ') + "TRANSLATION" + std::string(22, ' ') + "ROTATION(DEGREES)");
    rf::write(lp, "(A,26X,6(4X,A2,4X))", {"NUMBER", " X", " Y", " Z", "RX", "RY", "RZ"});
    line(dashes(92));
    for (int s = 1; s <= structures(); ++s) {
        // Freedoms 1 to 3 are translations and print unchanged, while 4 to 6 are rotations and are
        // multiplied by d. A limit of 0.1 radian therefore shows as 5.73.
        const double d = kDegreesPerRadian;
        rf::write(lp, "(I5,5X,A,6F10.2)",
                  {s, "MAXIMUM MOVEMENT      ", c.AMAXMV(1, s), c.AMAXMV(2, s), c.AMAXMV(3, s), c.AMAXMV(4, s) * d,
                   c.AMAXMV(5, s) * d, c.AMAXMV(6, s) * d});
        // The row label continues on this second line, under its numbers: maximum movement, for
        // one iteration. The error limit below is split in the same way.
        rf::write(lp, "(10X,A)", {"FOR ONE ITERATION     "});
        // The error limits get four decimals, against two for the movements, so that small
        // tolerances remain visible.
        rf::write(lp, "(10X,A,6F10.4)",
                  {"MAXIMUM ERROR IN FINAL", c.AMAXER(1, s), c.AMAXER(2, s), c.AMAXER(3, s), c.AMAXER(4, s) * d,
                   c.AMAXER(5, s) * d, c.AMAXER(6, s) * d});
        rf::write(lp, "(10X,A)", {"EQUILIBRIUM POSITION  "});
        line(dashes(92));
    }
}

// ---------------------------------------------------------------- PRCOMB

namespace {

// Starts a page of the position table. PRCOMB calls it before every fifth set, and once on its own
// when there is no set to print.
void initialPositionsPage() {
    PAGHDR();
    title(10,
          "* * * * I N I T I A L   P O S I T I O N S   O F   T H E   C E N T R E   O F   G R A V I T Y * * * * ",
          42);
    blank();
    line("ANALYSIS  STRUCTURE            TRANSLATIONS(FRA)                      ROTATIONS(FRA)" + std::string(25, ' ') +
         "DIRECTION COSINES");
    line(" NUMBER     NUMBER         X           Y           Z          RX          RY          RZ" +
         std::string(16, ' ') + "X       Y       Z");
    line(dashes(124));
}

}  // namespace

void PRCOMB() {
    if (silent()) return;
    const int lp = IOUNIT.LPRINT;
    bool paged = false;
    // Both loops are bounded by the dimensions of TRSPOS as well as by the counts in use, so a
    // larger count cannot index past the table.
    for (int s = 1; s <= std::min(structures(), kTrialStructures); ++s) {
        for (int n = 1; n <= std::clamp(static_cast<int>(NANAL), 0, kTrialSets); ++n) {
            // New pages fall at sets 1, 6, 11 and so on. Because n restarts for each structure,
            // each structure also begins on a fresh page.
            if ((n - 1) % 5 == 0) {
                initialPositionsPage();
                paged = true;
            }
            const auto& t = TRSPOS;
            const double d = kDegreesPerRadian;
            // Rows of the direction-cosine matrix: the global-to-body matrix of the angles.
            const flotation::Mat3 m = flotation::globalToBody(t(4, s, n), t(5, s, n), t(6, s, n));
            // The matrix is built from the angles in radians, and only the printed copies are in
            // degrees. Adding 0.0 turns a negative zero into a positive one, which keeps a stray
            // minus sign out of the cosine columns.
            rf::write(lp, "(I7,I11,3F12.3,3F12.3,12X,3F8.4)",
                      {n, s, t(1, s, n), t(2, s, n), t(3, s, n), t(4, s, n) * d, t(5, s, n) * d, t(6, s, n) * d,
                       m(1, 1) + 0.0, m(1, 2) + 0.0, m(1, 3) + 0.0});
            // Rows 2 and 3 go beneath the first. The 102 blanks equal the width of everything
            // printed before the cosines there: 7 + 11 + 36 + 36 + 12.
            for (int r = 2; r <= 3; ++r) rf::write(lp, "(102X,3F8.4)", {m(r, 1) + 0.0, m(r, 2) + 0.0, m(r, 3) + 0.0});
            line(dashes(124));
        }
    }
    // With no structures or no sets the heading still appears, so the notes on the combination
    // below have a page to stand on.
    if (!paged) initialPositionsPage();
    if (TRSPOS.combined != 1) return;
    const auto& st = STRDAT;
    blank(2);
    rf::write(lp, "(A,A)", {" NOTE THAT THE ABOVE IS THE INITIAL POSITION OF", " THE COMBINED JACKET AND BARGE SYSTEM. THIS SYSTEM"});
    rf::write(lp, "(A,A)", {" REFERRED TO AS STRUCTURE 1 IN ALL OUTPUT FROM THIS", " ANALYSIS."});
    blank();
    line(" JACKET/BARGE COMBINATION CENTER OF GRAVITY");
    line(" RELATIVE TO BARGE CENTER OF GRAVITY IN THE");
    // Column 1 of CGST is the combination and column 2 the barge. A combined X of 12.5 with a
    // barge X of 10.0 prints 2.5.
    rf::write(lp, "(A,3F12.4)",
              {" ORIGINAL DEFINITION POSITION", st.CGST(1, 1) - st.CGST(1, 2), st.CGST(2, 1) - st.CGST(2, 2),
               st.CGST(3, 1) - st.CGST(3, 2)});
    blank();
    rf::write(lp, "(A,F16.3)", {" MASS OF THE JACKET/BARGE COMBINATION", st.SMASS(1)});
    blank();
    line(" INERTIA OF THE JACKET/BARGE COMBINATION");
    line("       I/XX      I/XY      I/XZ      I/YY      I/YZ      I/ZZ");
    // The six stored terms follow the heading order XX, XY, XZ, YY, YZ, ZZ; the other three follow
    // from symmetry.
    rf::write(lp, "(1X,1P,6E10.3)",
              {st.STRINR(1, 1), st.STRINR(2, 1), st.STRINR(3, 1), st.STRINR(4, 1), st.STRINR(5, 1), st.STRINR(6, 1)});
}

// ---------------------------------------------------------------- PRANDF

void PRANDF() {
    if (silent()) return;
    const int lp = IOUNIT.LPRINT;
    PAGHDR();
    title(34, "* * * * D E F I N I T I O N   O F   A N A L Y S E S * * * * ", 22);
    blank();
    line(dashes(130));
    line(" ANALYSIS  ANALYSIS           CRANE HOOK SEQUENCE  FLOODING SEQUENCES       INCREMENT PARAMETERS        "
         "NORMALISED RESTRAINT VECTOR");
    line("  NUMBER     TYPE               INITIAL TERMINAL    INITIAL TERMINAL   INITIAL TERMINAL FREEDOM  VALUE      X"
         "        Y        Z    ");
    line(dashes(130));
    static constexpr const char* kTypes[] = {"EQUILIBRIUM     ", "STABILITY REPORT", "OUT/BLNCE REPORT"};
    static constexpr const char* kFreedoms[] = {" X(TRAN)", " Y(TRAN)", " Z(TRAN)", "  X(ROT)", "  Y(ROT)", "  Z(ROT)"};
    for (int a = 1; a <= std::clamp(static_cast<int>(NANAL), 0, kMaxAnalyses); ++a) {
        const int type = NADEFS(1, a);
        const int k = NADEFS(2, a);
        // An unknown type gets 16 blanks, the width of the real names, so the columns after it do
        // not shift.
        const char* name = type >= 1 && type <= 3 ? kTypes[type - 1] : "                ";
        const char* marker = NADEFS(9, a) == 1 ? "-FR" : "   ";
        // Types 2 and 3 step through increments and show their range, freedom and step. Other
        // types show the restraint vector instead, so a row fills one of the two column groups.
        if (type == 2 || type == 3) {
            const char* freedom = k >= 1 && k <= 6 ? kFreedoms[k - 1] : "        ";
            // A step in freedom 4 or above is a rotation held in radians: 0.0349 prints as 2.00.
            // Steps in translation print as stored.
            const double value = k >= 4 ? VALINC(a) * kDegreesPerRadian : VALINC(a);
            rf::write(lp, "(I5,5X,A,A,I7,I9,I11,I9,I10,I9,A,F7.2)",
                      {a, name, marker, NADEFS(3, a), NADEFS(4, a), NADEFS(5, a), NADEFS(6, a), NADEFS(7, a),
                       NADEFS(8, a), freedom, value});
        } else {
            // The 38 blanks pass over the 34 columns used by the increment fields in the other
            // branch, plus a gap of 4, to reach the vector columns.
            rf::write(lp, "(I5,5X,A,A,I7,I9,I11,I9,38X,3F9.3)",
                      {a, name, marker, NADEFS(3, a), NADEFS(4, a), NADEFS(5, a), NADEFS(6, a), RVEC(1, a), RVEC(2, a),
                       RVEC(3, a)});
        }
    }
    line(dashes(130));
}

// ---------------------------------------------------------------- PRHYDF

void PRHYDF() {
    if (silent()) return;
    const int lp = IOUNIT.LPRINT;
    const auto& h = HYDFAC;
    const auto& cp = CURTAB;
    PAGHDR();
    title(30, "* * * * U N I F O R M  C U R R E N T * * * *", 22);
    blank(2);
    rf::write(lp, "(20X,A,F9.3)", {"UNIFORM X-VELOCITY OF WATER . . . . . . . . ", h.UCURR(1)});
    rf::write(lp, "(20X,A,F9.3)", {"UNIFORM Y-VELOCITY OF WATER . . . . . . . . ", h.UCURR(2)});
    // The whole profile section, its default direction included, is left out when no profile
    // points are given.
    if (cp.NCPRF > 0) {
        blank(2);
        rf::write(lp, "(20X,A,F10.3)", {"DEFAULT DIRECTION OF PROFILED CURRENT - - - - =", cp.CDRDEF});
        blank();
        rf::write(lp, "(20X,A)", {"CURRENT PROFILES"});
        rf::write(lp, "(20X,A)", {"----------------"});
        rf::write(lp, "(20X,A)", {"Z-ORDINATE          CURRENT   CURRENT"});
        rf::write(lp, "(20X,A)", {"W.R.T. SEA LEVEL    VELOCITY  DIRECTION"});
        // At most 25 points are listed, whatever the count says. Their directions are held in
        // radians and converted with 180 / PI.
        for (int k = 1; k <= std::min(static_cast<int>(cp.NCPRF), 25); ++k)
            rf::write(lp, "(20X,3F10.3)", {cp.CPRFZ(k), cp.CPRFV(k), cp.CPRFD(k) * sp(180.0) / MODCON.PI});
    }

    PAGHDR();
    line(std::string(10, ' ') +
         "* * * * P A R A M E T E R S   A F F E C T I N G  H Y D R O D Y N A M I C / S T A T I C  E L E M E N T "
         "  F O R C E S * * * * ");
    blank(2);
    rf::write(lp, "(20X,A)", {"HYDRODYNAMIC PARAMETER COEFFICIENT MULTIPLYING FACTORS"});
    blank();
    rf::write(lp, "(20X,A)", {"STRUCTURE  HYD/STAT   DRAG  ADDED MASS "});
    // One row per structure gives the factors under the HYD/STAT, DRAG and ADDED MASS headings, in
    // that order.
    for (int s = 1; s <= structures(); ++s)
        rf::write(lp, "(20X,I6,3F9.2)", {s, h.FACHYD(s), h.FACDRG(s), h.FACAMS(s)});
    blank(2);
    rf::write(lp, "(20X,A)", {"HYDRODYNAMIC ERROR LIMITS FOR SLAM AND DRAG ON CYLINDERS"});
    blank();
    rf::write(lp, "(20X,A,F8.3)", {"SIGNIFICANT FROUDE NUMBER SQUARED.", MODCON.FRNSQL});
    rf::write(lp, "(20X,A,F8.3)", {"VELOCITY PROFILE RATIO............", MODCON.VPRATL});
    // The alignment angle is held in radians, unlike the two plain ratios printed above it.
    rf::write(lp, "(20X,A,F8.3)", {"VELOCITY ALIGNMENT ANGLE..........", MODCON.VALANG * kDegreesPerRadian});
    blank(2);
    rf::write(lp, "(20X,A)", {"REYNOLDS NUMBER RELATED PARAMETERS"});
    blank();
    rf::write(lp, "(20X,A,F8.3)", {"SCALE FACTOR......................", h.SCALF});
    // Exponent form keeps the digits of a very small viscosity. The next figure is its reciprocal,
    // so 1.0E-06 here gives 1.0E+06 there.
    rf::write(lp, "(20X,A,1P,E10.3)", {"KINEMATIC VISCOCITY...............", h.VISC});
    // The sea-environment deck keeps the viscosity positive; a zero one shows 0.
    rf::write(lp, "(20X,A,1P,E10.3)", {"UNIT REYNOLDS NUMBER..............", h.VISC != 0.0 ? 1.0 / h.VISC : 0.0});
}

}  // namespace osk
