// The small-displacement stability report of one record: position, residual
// forces, small-angle stability, waterplane, weight and ballast, the coupling
// check and, for an equilibrium of structure 1, the stiffness modes at the
// waterplane centroid with their verdicts.
#include "flotation/smallstability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "flooding/fldtables.h"
#include "flotation/driver.h"
#include "flotation/flotation.h"
#include "flotation/hydrostatics.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/cables.h"
#include "model/kernels/rotations.h"
#include "model/kernels/solvers.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

// Writes the stability report of one structure at one record and judges how stable it is. PRINFP
// decides from the analysis type and increment whether a report is due and which kind, then prints
// its sections in order from values already computed in FLTHYD, STRDAT and BALTOT. Only an
// equilibrium report goes on past the waterplane section to weight, ballast and the coupling check
// on the structure's block of GLSTF. For structure 1 that block is then passed to eigenPage, which
// moves it to the waterplane centroid, solves for its modes and labels each one through
// stabilityWord.
std::string_view stabilityWord(int k, double lambda, double W, int flag) {
    // Dividing by the weight makes the verdict independent of the size of the structure.
    const double v = lambda / W;
    // The limits are half a unit in the last decimal that eigenPage prints, three decimals for
    // modes 1 to 3 and two for the rest. With lambda = 10 and W = 10000 the ratio 0.001 is STABLE
    // for mode 2 but NEUTRAL for mode 5.
    const double t = k <= 3 ? 0.0005 : 0.005;
    // Written as a negated comparison, the test also sends a ratio that is not a number, such as 0
    // / 0 for a weightless structure, to NEUTRAL. The words are all ten characters wide, and
    // eigenPage compares against the padded text, so the blanks matter.
    if (flag == 0 || !(std::abs(v) > t)) return " NEUTRAL  ";
    return v > t ? " STABLE   " : "*UNSTABLE*";
}


namespace {

using Mat = FMatrix<double, 6, 6>;
// The kind picks the banner, and equilibrium alone opens the later sections.
enum class Kind { initial, equilibrium, final };

// The ruled lines, rows of stars and the spaced underline are slices of fixed
// texts: the report builds no text on the heap.
template <char C, std::size_t N>
constexpr std::array<char, N> filled() {
    std::array<char, N> a{};
    a.fill(C);
    return a;
}
constexpr std::size_t kLongestRule = 124;
constexpr auto kDashes = filled<'-', kLongestRule>();
constexpr auto kStars = filled<'*', 83>();

std::string_view slice(const auto& text, int n) {
    // The length is held between 0 and the size of the text, so a negative request gives an empty
    // view and a long one is cut. The view points into the caller's array, which here is a
    // constant that lives as long as the program.
    return {text.data(), std::min(text.size(), static_cast<std::size_t>(std::max(n, 0)))};
}
std::string_view dashes(int n) { return slice(kDashes, n); }
std::string_view stars(int n) { return slice(kStars, n); }

// The underline of the stiffness page's title: after 30 blanks, groups of 5, 12,
// 6 and 9 "- " two blanks apart.
constexpr auto kModesUnderline = [] {
    constexpr int groups[] = {5, 12, 6, 9};
    // The size is 30 + 64 + 6 = 100. The last dash falls at index 98, and the final step of the
    // loop moves the position past the end without writing there.
    std::array<char, 30 + 2 * (5 + 12 + 6 + 9) + 2 * 3> a{};
    a.fill(' ');
    std::size_t at = 30;
    for (const int n : groups) {
        for (int i = 0; i < n; ++i, at += 2) a[at] = '-';
        at += 2;
    }
    return a;
}();

void rule(int lp) { rf::write(lp, "(2X,A)", {dashes(124)}); }

void heading(int lp, std::string_view text) {
    // The titles passed in begin with a blank. That is why the dashes start one column further
    // right and number one fewer than the characters.
    rf::write(lp, "(1X,A)", {text});
    rf::write(lp, "(2X,A)", {dashes(static_cast<int>(text.size()) - 1)});
}

void convergenceNote(int lp, int type) {
    // Only ICONV = 2 triggers the note, and analyses of type 3 do not get it. Type 1 is worded for
    // equilibrium, the others for constant displacement.
    if (ITCTRL.ICONV != 2 || type == 3) return;
    rf::writeLine(lp, "");
    rf::write(lp, "(13X,A,A)",
              {" **** N.B.CONVERGENCE NOT COMPLETE FOR THIS RECORD.",
               type == 1 ? " RESULTS MAY DIFFER FROM THOSE AT EQUILIBRIUM. ****"
                         : " RESULTS MAY DIFFER FOR CONSTANT DISPLACEMENT. *** "});
}

void recordLine(int lp, int NUMREC, int IANAL, int ICOM, int ISEQ) {
    rule(lp);
    rf::write(lp, "(1X,A,I3,A,I3,A,I3,A,I3,A)",
              {" RECORD NUMBER ", NUMREC, " - ANALYSIS NUMBER", IANAL, " - CRANE HOOK SEQUENCE", ICOM,
               " - FLOODING SEQUENCE", ISEQ, "           X           Y           Z"});
    rule(lp);
}

void triple(int lp, std::string_view a, std::string_view b, double x, double y, double z) {
    // The two label parts are printed without a gap, so a word may run across them, as in UNIT LEN
    // and GTH. Together they need a constant width, or the number columns stop lining up.
    rf::write(lp, "(4X,A,A,8X,3F12.3)", {a, b, x, y, z});
}
void pair(int lp, std::string_view a, std::string_view b, double x, double y) {
    rf::write(lp, "(4X,A,A,8X,2F12.3)", {a, b, x, y});
}
void pairE(int lp, std::string_view a, std::string_view b, double x, double y) {
    rf::write(lp, "(4X,A,A,12X,1P,2E12.3)", {a, b, x, y});
}
void angle(int lp, std::string_view a, std::string_view b, double radians) {
    // Callers pass radians; the conversion to degrees happens here and must not be done
    // beforehand.
    rf::write(lp, "(4X,A,A,F8.3)", {a, b, radians * kDegreesPerRadian});
}
void single(int lp, std::string_view a, std::string_view b, double x) {
    rf::write(lp, "(4X,A,A,1P,E12.4)", {a, b, x});
}

void traceMatrix6(int unit, std::string_view label, const Mat& m) {
    // The label goes on the first row only, and the rows after it begin with blanks.
    for (int i = 1; i <= 6; ++i)
        rf::write(unit, "(A,1P,6E12.4)", {i == 1 ? label : std::string_view("       "), m(i, 1), m(i, 2), m(i, 3),
                                          m(i, 4), m(i, 5), m(i, 6)});
}

// The stiffness modes of K (structure 1 at equilibrium) on their own page.
void eigenPage(int lp, int IANAL, int ICOM, int ISEQ, int NUMREC, double W, Mat K) {
    // K arrives by value, so the transformation and the eigenvalue solver below may overwrite it
    // without touching the caller's matrix.
    const auto& h = FLTHYD;
    const int dbg = IOUNIT.LDEBUG;
    const bool trace = traceLevel("PRINFP") >= 4;
    if (trace) {
        rf::writeLine(dbg, " SMALL ANGLE STABILITY");
        traceMatrix6(dbg, " INITIAL STIFFNESS MATRIX", K);
    }
    // Without a cut waterplane there is no centroid or principal axis to move to, so the modes are
    // then found for K as passed in.
    if (h.TLAREA != 0.0) {
        // To the waterplane centroid and its principal axes: F' = T F with
        // T = [Q 0; Q S^T Q], Q the yaw by PHIWP, S v = v x r, r the centre of
        // gravity seen from the centroid.
        const double ang[3] = {0.0, 0.0, h.PHIWP};
        double q[9], sk[9];
        ROTMAT(ang, q);
        // CENARX and CENARY give the centroid as seen from the centre of gravity, so the reverse
        // vector has both signs changed: (2, -1) becomes (-2, 1, 0).
        const double r[3] = {-h.CENARX, -h.CENARY, 0.0};
        SKEWM(r, sk);
        Mat t;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                // The 3 by 3 arrays are stored by columns, so entry (i, j) sits at (i - 1) + 3 (j
                // - 1). The loop does not write the upper right block of t, and the product below
                // relies on a new Mat holding zeros there.
                const double qij = q[(i - 1) + 3 * (j - 1)];
                t(i, j) = qij;
                t(i + 3, j + 3) = qij;
                double qst = 0.0;  // (Q S^T)(i, j)
                // Reading sk at (j, k) instead of (k, j) is what applies the transpose of S.
                for (int k = 1; k <= 3; ++k) qst += q[(i - 1) + 3 * (k - 1)] * sk[(j - 1) + 3 * (k - 1)];
                t(i + 3, j) = qst;
            }
        Mat tk;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                double v = 0.0;
                // First half of T K T^T. It needs its own matrix, because each row of the product
                // uses whole columns of the old K.
                for (int k = 1; k <= 6; ++k) v += t(i, k) * K(k, j);
                tk(i, j) = v;
            }
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                double v = 0.0;
                // Reading t at (j, k) applies the transpose. Forces change by T and displacements
                // by its transpose, so the stiffness needs the factor on both sides, which also
                // keeps a symmetric matrix symmetric.
                for (int k = 1; k <= 6; ++k) v += tk(i, k) * t(j, k);
                K(i, j) = v;
            }
        if (trace) {
            traceMatrix6(dbg, " W3 COM", t);
            traceMatrix6(dbg, " STIFFNESS MATRIX AT CENTROID OF W/P", K);
        }
    }
    // This has to come before JACOBI, since the Jacobi method works on symmetric matrices, and the
    // assembled block may differ slightly across its diagonal.
    MSYMM(K.span(), 6);
    Mat B, X;
    // With B as the identity, the general problem K x = lambda B x becomes the ordinary eigenvalue
    // problem of K.
    MIDENT(B.span(), 6);
    int flags[6] = {1, 1, 1, 1, 1, 1};
    // After the call the first column of K is read as the six eigenvalues and the columns of X as
    // the mode shapes. A flag of 0 makes stabilityWord report that mode as NEUTRAL.
    JACOBI(K.span(), B.span(), X.span(), flags, 6, 6, lp, IOUNIT.NFATAL);
    if (trace) {
        rf::write(dbg, "(A,1P,6E12.4)", {" EIGVAL", K(1, 1), K(2, 1), K(3, 1), K(4, 1), K(5, 1), K(6, 1)});
        traceMatrix6(dbg, " SSTIFF", X);
        rf::write(dbg, "(A,1P,E12.4)", {" WEIGHT", W});
    }

    PAGHDR();
    rf::writeLine(lp, "");
    rf::write(lp, "(22X,A,A,A,A)",
              {"* * * * ", "S M A L L   D I S P L A C E M E N T   ", "S T A T I C   S T A B I L I T Y ", "* * * * "});
    rf::writeLine(lp, std::string_view(kModesUnderline.data(), kModesUnderline.size()));
    convergenceNote(lp, NADEFS(1, IANAL));
    recordLine(lp, NUMREC, IANAL, ICOM, ISEQ);
    rf::writeLine(lp, "");
    rf::write(lp, "(25X,A)", {dashes(73)});
    rf::write(lp, "(25X,A,A)", {"           FORCE PER UNIT           D E G R E E   O F  ", "  F R E E D O M"});
    rf::write(lp, "(25X,A)", {"           DISPLACEMENT IN                             "});
    rf::write(lp, "(25X,A,A)", {"   MODE    THE GENERALISED        X      Y      Z      ", "RX     RY     RZ "});
    rf::write(lp, "(25X,A)", {"           PRINCIPLE AXES"});
    rf::write(lp, "(25X,A)", {dashes(73)});
    rf::writeLine(lp, " ");
    bool allStable = true;
    for (int k = 1; k <= 6; ++k) {
        const std::string_view word = stabilityWord(k, K(k, 1), W, flags[k - 1]);
        // One NEUTRAL mode is enough to clear this, not just an unstable one.
        allStable = allStable && word == " STABLE   ";
        // Row k shows column k of X, the six components of that mode. The formats differ only in
        // the decimals of the normalised stiffness.
        rf::write(lp, k <= 3 ? "(25X,I5,F11.3,1X,A,3X,3F7.2,1X,3F7.3)" : "(25X,I5,F11.2,1X,A,3X,3F7.2,1X,3F7.3)",
                  {k, K(k, 1) / W, word, X(1, k), X(2, k), X(3, k), X(4, k), X(5, k), X(6, k)});
    }
    // The message is raised once for the page, after all the modes are listed, however many of
    // them fail.
    if (!allStable) MSGANL(0, 21);
    rf::writeLine(lp, "");
    rf::write(lp, "(25X,A)", {dashes(73)});
}

}  // namespace

void PRINFP(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI) {
    const int dbg = IOUNIT.LDEBUG;
    const int level = traceLevel("PRINFP");
    // The trace comes before the index checks, so a call that is then rejected still leaves its
    // arguments in the debug output.
    if (level >= 1) {
        traceHeading("PRINFP");
        rf::write(dbg, "(A,6I5)", {" IANAL ICOM ISEQ INC NUMREC NSI", IANAL, ICOM, ISEQ, IINC, NUMREC, NSI});
    }
    if (IANAL < 1 || IANAL > kMaxAnalyses || NSI < 1 || NSI > 3) return;
    const int type = NADEFS(1, IANAL);
    Kind kind = Kind::equilibrium;
    // Type 1 reports at whatever increment it is called with. For the others only the first and
    // last count: with NADEFS(7) = 3 and NADEFS(8) = 7, increments 1 and 5 report and 2 to 4
    // return. A single-increment analysis matches the first test and is reported as initial.
    if (type != 1) {
        if (IINC == 1) kind = Kind::initial;
        else if (IINC == NADEFS(8, IANAL) - NADEFS(7, IANAL) + 1) kind = Kind::final;
        else return;
    }
    const int lp = IOUNIT.LPRINT;
    const auto& h = FLTHYD;
    // Mass times gravity gives the dry weight, which scales the restraint moment and the modes
    // later on.
    const double W = MODCON.GRAVTY * STRDAT.SMASS(NSI);

    PAGHDR();
    rf::writeLine(lp, "");
    const std::string_view head = " REPORT OF THE POSITION AND PROPERTIES WHEN THE";
    // The star rows of 83, 74 and 81 match the visible length of each title, and the indents
    // change with them to keep the banner centred.
    switch (kind) {
        case Kind::initial:
            rf::write(lp, "(24X,A)", {stars(83)});
            rf::write(lp, "(23X,A,A)", {head, " STRUCTURE IS IN ITS INITIAL POSITION"});
            rf::write(lp, "(24X,A)", {stars(83)});
            break;
        case Kind::equilibrium:
            rf::write(lp, "(28X,A)", {stars(74)});
            rf::write(lp, "(27X,A,A)", {head, " STRUCTURE IS IN EQUILIBRIUM"});
            rf::write(lp, "(28X,A)", {stars(74)});
            break;
        case Kind::final:
            rf::write(lp, "(25X,A)", {stars(81)});
            rf::write(lp, "(24X,A,A)", {head, " STRUCTURE IS IN ITS FINAL POSITION"});
            rf::write(lp, "(25X,A)", {stars(81)});
            break;
    }
    convergenceNote(lp, type);
    rf::writeLine(lp, "");
    recordLine(lp, NUMREC, IANAL, ICOM, ISEQ);

    // 1. Position.
    heading(lp, " 1.POSITION OF THE STRUCTURE");
    rf::write(lp, "(57X,A,32X,F12.3)", {" CLEARANCE FROM SEA BED =", FLTITE.CLRNCE(NSI)});
    rf::writeLine(lp, "");
    rf::write(lp, "(57X,A,8X,3F12.3)",
              {"            TRANSLATION =", STRDAT.POSN(1, NSI), STRDAT.POSN(2, NSI), STRDAT.POSN(3, NSI)});
    triple(lp, " SUCCESSIVE ROTATIONS ABOUT XYZ PARASITIC AXES       ", "               ROTATION =",
           STRDAT.POSN(4, NSI) * kDegreesPerRadian, STRDAT.POSN(5, NSI) * kDegreesPerRadian,
           STRDAT.POSN(6, NSI) * kDegreesPerRadian);
    rule(lp);

    // The restraint axis of the analysis (structure 1 only): its horizontal
    // direction in global axes and the residual moment about it.
    double r = 0.0, theta = 0.0, m = 0.0;
    // For other structures r and m stay zero, so nothing is subtracted from their residual moments
    // and no restraint lines appear.
    if (NSI == 1) {
        const double rv[3] = {RVEC(1, IANAL), RVEC(2, IANAL), RVEC(3, IANAL)};
        r = std::sqrt(rv[0] * rv[0] + rv[1] * rv[1] + rv[2] * rv[2]);
        const double ang[3] = {STRDAT.POSN(4, 1), STRDAT.POSN(5, 1), STRDAT.POSN(6, 1)};
        double t[9], d[9];
        ROTMAT(ang, t);
        double axis[3];
        // Each component is a column of t multiplied by the vector, which means the transpose of t
        // is applied to bring the restraint axis into global directions.
        for (int i = 0; i < 3; ++i) axis[i] = t[3 * i] * rv[0] + t[3 * i + 1] * rv[1] + t[3 * i + 2] * rv[2];
        // Clearing Z leaves the horizontal part, and the angle theta is measured on that.
        axis[2] = 0.0;
        MEMDCM(axis, d);
        theta = std::atan2(d[3], d[0]);
        // The residual moments are projected on the axis direction held in d[0], d[3] and d[6],
        // then scaled by the length r of the restraint vector. Like RESFOR, m is a fraction of the
        // weight, so it is multiplied by W when printed as a moment.
        m = (d[0] * h.RESFOR(4) + d[3] * h.RESFOR(5) + d[6] * h.RESFOR(6)) * r;
    }

    // 2. Residual forces.
    heading(lp, " 2.RESIDUAL FORCES");
    triple(lp, " RESIDUAL Z FORCE (AS A PERCENTAGE OF WEIGHT)        ", "       RESIDUAL FORCE   =",
           100.0 * h.RESFOR(1), 100.0 * h.RESFOR(2), 100.0 * h.RESFOR(3));
    // The part of the moment carried by the restraint is removed, so what prints is the true
    // imbalance. With m = 0.02 and theta at 90 degrees, X is unchanged and Y drops by 2 percent.
    triple(lp, " RESIDUAL MOMENTS (AS A PERCENTAGE OF WEIGHT*UNIT LEN", "GTH)   RESIDUAL MOMENTS =",
           100.0 * (h.RESFOR(4) - m * std::cos(theta)), 100.0 * (h.RESFOR(5) - m * std::sin(theta)),
           100.0 * h.RESFOR(6));
    if (r > 0.0 && kind == Kind::equilibrium) {
        rf::writeLine(lp, "");
        rf::write(lp, "(57X,A,1P,E12.3)", {"       RESTRAINT MOMENT =", m * W});
        angle(lp, " ANGLE THE RESTRAINT AXIS MAKES WITH THE X PARASITIC ", "AXIS              THETA =", theta);
    }
    rule(lp);

    // 3. Small-angle stability.
    const int hooks = ICOM >= 1 && ICOM <= kMaxHookCombinations ? CABTAB.NLCOMB(ICOM) : 0;
    // The stored restoring moments are per radian. A value of 5729.58 therefore prints as 100 per
    // degree.
    const double perDegree = 1.0 / kDegreesPerRadian;
    const std::string_view cobA = " POSITION OF THE CENTRE OF BUOYANCY                  ";
    const std::string_view cobB = "                 C.O.B. =";
    const std::string_view gmA = " METACENTRIC HEIGHTS W.R.T. THE CWPPA                ";
    const std::string_view gmB = "                GMX,GMY =";
    const std::string_view pmA = " HYDROSTATIC RESTORING MOMENTS ABOUT THE CWPPA/DEGREE";
    const std::string_view pmB = " ROTATION       MOMENTS =";
    // With hook lines present the section adds the combined point of action, lever arms, restoring
    // moments, axis angle and centre of rotation. The hydrostatic figures are printed in both
    // cases.
    if (hooks <= 0) {
        heading(lp, " 3.SMALL ANGLE HYDROSTATIC STABILITY PROPERTIES");
        triple(lp, cobA, cobB, h.CNBUOY(1), h.CNBUOY(2), h.CNBUOY(3));
        rf::writeLine(lp, "");
        pair(lp, gmA, gmB, h.GMX, h.GMY);
        rf::writeLine(lp, "");
        pairE(lp, pmA, pmB, h.PMX * perDegree, h.PMY * perDegree);
    } else {
        heading(lp, " 3.SMALL ANGLE STABILITY PROPERTIES");
        triple(lp, cobA, cobB, h.CNBUOY(1), h.CNBUOY(2), h.CNBUOY(3));
        triple(lp, " POINT OF ACTION OF BUOYANCY AND HOOK FORCES         ", "                 P.O.A. =",
               h.CNBUOYC(1), h.CNBUOYC(2), h.CNBUOYC(3));
        rf::writeLine(lp, "");
        pair(lp, gmA, gmB, h.GMX, h.GMY);
        pair(lp, " LEVER ARMS W.R.T. TO PRINCIPAL AXES                 ", "                GCX,GCY =", h.GCSX,
             h.GCSY);
        rf::writeLine(lp, "");
        pairE(lp, pmA, pmB, h.PMX * perDegree, h.PMY * perDegree);
        pairE(lp, " RESTORING MOMENTS ABOUT THE PRINCIPAL AXES/DEGREE RO", "TATION          MOMENTS =",
              h.CSPMX * perDegree, h.CSPMY * perDegree);
        rf::writeLine(lp, "");
        angle(lp, " ANGLE THE PRINCIPAL AXES MAKES WITH THE PARASITIC AX", "ES                  PHI =", h.PHICS);
        rf::writeLine(lp, "");
        pair(lp, " CENTER OF ROTATION FOR THE DECOUPLED SYSTEM         ", "                 C.O.R. =", h.CENROX,
             h.CENROY);
    }
    rule(lp);

    // 4. Waterplane.
    heading(lp, " 4.PROPERTIES OF THE WATER PLANE AREA CUT BY THE STRUCTURE");
    rf::write(lp, "(4X,A,A,1P,E12.3)",
              {" CUT WATER PLANE(CWP) AREA                           ", "                   AREA =", h.TLAREA});
    pairE(lp, " PRINCIPAL SECOND MOMENTS OF AREA                    ", "                IXX,IYY =", h.PRINXX,
          h.PRINYY);
    rf::writeLine(lp, "");
    angle(lp, " ANGLE THE CWPPA MAKES WITH THE PARASITIC AXES       ", "               PHI(CWP) =", h.PHIWP);
    pair(lp, " POSITION OF THE CENTER OF FLOATATION                ", "                 C.O.F. =", h.CENARX,
         h.CENARY);
    rule(lp);
    // Reports of an initial or final position end here, so the ballast, coupling and mode parts
    // below can assume equilibrium.
    if (kind != Kind::equilibrium) return;

    // 5. Weight and ballast.
    heading(lp, " 5.WEIGHT OF STRUCTURE AND BALLAST");
    single(lp, " DRY WEIGHT OF STRUCTURE                             ", "                 WEIGHT =", W);
    single(lp, " TOTAL BUOYANCY OF STRUCTURE                         ", "               BUOYANCY =",
           MODCON.GRAVTY * STRDAT.SDISP(NSI));
    const bool sequence = ISEQ >= 1 && ISEQ <= 100;
    // The range test must stay on the left, because it keeps an ISEQ out of range from indexing
    // NCFMEM.
    if (!sequence || NCFMEM(ISEQ, NSI) == 0) {
        rf::writeLine(lp, "");
        rf::write(lp, "(4X,A)", {" NO CONTROL FLOODED MEMBERS FOR THIS SEQUENCE"});
    } else {
        const double B = TOTCFB(ISEQ);
        // The vertical ballast sum is negative for weight, so the sign is changed to give the
        // water in use as a positive amount.
        const double U = -BALTOT(1);
        // No buoyancy to share: both shares print as 0.
        const int p = B != 0.0 ? static_cast<int>(100.0 * (B - U) / B) : 0;
        // The second share is taken from 100 so the two add up despite the truncation of the
        // first. With B = 300 and U = 100, p is 66 and q is 34.
        const int q = B != 0.0 ? 100 - p : 0;
        rf::writeLine(lp, "");
        rf::write(lp, "(4X,A,I3,A,A,1P,E12.4)",
                  {" BUOYANCY OF UNFLOODED MEMBERS(", p, " PER CENT OF TOTAL)", "         UNUSED BALLAST =", B - U});
        rf::write(lp, "(4X,A,I3,A,A,1P,E12.4)",
                  {" WEIGHT OF ENCLOSED WATER     (", q, " PER CENT OF TOTAL)", "           USED BALLAST =", U});
        single(lp, " TOTAL CONTROL FLOODED MEMBER BUOYANCY               ", "          TOTAL BALLAST =", B);
    }
    rule(lp);
    rf::write(lp, "(1X,A,A)", {" NOTE - ALL X AND Y COORDINATES ARE WITH RESPECT", " TO THE CENTER OF GRAVITY"});
    rule(lp);

    // Coupling between the X, Y, RZ and the Z, RX, RY freedoms.
    Mat K;
    // Each structure owns six consecutive rows and columns of GLSTF, so structure 2 has offset 6
    // and uses 7 to 12 on the diagonal.
    const int o = 6 * (NSI - 1);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) K(i, j) = GLSTF(o + i, o + j);
    if (level >= 5) {
        rf::writeLine(dbg, " CHECKING COUPLING");
        rf::write(dbg, "(A,F8.3)", {" CLIM  ", 0.1});
        rf::write(dbg, "(A,A)", {" NC I J      AII         AIJ         A(I,J)      A(J,I)    ", "  A(I,I)      A(J,J)"});
    }
    bool coupled = false;
    int pairNo = 0;
    // The nine pairs join one freedom of each group. Coupling inside a group does not affect the
    // note.
    for (int i : {1, 2, 6})
        for (int j : {3, 4, 5}) {
            const double aij = 0.5 * std::abs(K(i, j) + K(j, i));
            // The limit is a tenth of the combined size of the two diagonal terms. With diagonals
            // 3 and 4 it is 0.5, so off-diagonal terms 0.7 and 0.5, which average 0.6, count as
            // coupled.
            const double aii = 0.1 * std::sqrt(K(i, i) * K(i, i) + K(j, j) * K(j, j));
            if (aij > aii) coupled = true;
            if (level >= 5)
                rf::write(dbg, "(3I3,1P,6E12.4)", {++pairNo, i, j, aii, aij, K(i, j), K(j, i), K(i, i), K(j, j)});
        }
    // The note qualifies the metacentric heights already printed and changes no values.
    if (coupled) {
        rf::write(lp, "(A,A)",
                  {"  NOTE - SIGNIFICANT COUPLING BETWEEN THE X,Y,RZ AND Z,RX,RY",
                   "  FREEDOMS MEANS THAT THE METACENTRIC HEIGHTS ARE ONLY      "});
        rf::writeLine(lp, "  INDICATIVE OF THE FORCES PER DEGREE ROTATION AND STABILITY");
        rule(lp);
    }

    // The modes are worked out only for structure 1, after the main report is complete, because
    // eigenPage starts a page of its own.
    if (NSI == 1) eigenPage(lp, IANAL, ICOM, ISEQ, NUMREC, W, K);
}

}  // namespace osk
