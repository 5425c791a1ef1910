// The stiffness check of option CHST: the force differences of the six
// out-of-balance analyses that step each freedom to minus and plus half its
// maximum movement are gathered per structure, and at the seventh analysis (the
// initial position) turned into central-difference stiffness and compared with
// the analytically linearised hydrostatic, crane-hook and total stiffness.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "flotation/flotation.h"
#include "flotation/hydrostatics.h"
#include "flotation/stiffcheck.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/cables.h"
#include "loads/strforces.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using Mat = FMatrix<double, 6, 6>;

// An option counts as on only when its entry is exactly 1; other non-zero values leave it off.
bool option(int k) { return JOBCOM.IOPT(k) == 1; }

void traceRow(int unit, std::string_view label, const double* v) {
    rf::write(unit, "(A,1P,6E12.4)", {label, v[0], v[1], v[2], v[3], v[4], v[5]});
}

// The callable at receives freedom numbers 1 to 6, matching the 1-based model arrays, and its
// results are gathered into a 0-based buffer for traceRow.
void traceVec(int unit, std::string_view label, auto&& at) {
    double v[6];
    for (int i = 1; i <= 6; ++i) v[i - 1] = at(i);
    traceRow(unit, label, v);
}

void traceMat(int unit, std::string_view label, const Mat& m) {
    for (int i = 1; i <= 6; ++i) traceVec(unit, label, [&](int j) { return m(i, j); });
}

// The returned view points into static strings, so it stays valid after the call. The rules are
// 122 characters long, so a larger n still gives 122, and a character other than '*' gives dashes.
std::string_view repeated(char c, int n) {
    static const std::string stars(122, '*');
    static const std::string dashes(122, '-');
    return std::string_view(c == '*' ? stars : dashes).substr(0, static_cast<std::size_t>(n));
}

void spaced(int lp, int blanks, std::string_view text) {
    rf::write(lp, "(A,A)", {std::string(static_cast<std::size_t>(blanks), ' '), text});
}

// The extra 4X splits each row into translation columns 1-3 and rotation columns 4-6; a row takes
// 27 + 36 + 4 + 36 = 103 columns.
void matrixRows(int lp, const Mat& m) {
    for (int i = 1; i <= 6; ++i)
        rf::write(lp, "(27X,1P,3E12.3,4X,3E12.3)", {m(i, 1), m(i, 2), m(i, 3), m(i, 4), m(i, 5), m(i, 6)});
}

}  // namespace

// The diagonal and floor terms in d keep a tiny coupling term from showing a large percentage.
// With an = 0, sd = 2, both diagonals 1000 and both floors 1, d is 10 and the result 20; dividing
// by the larger term alone would give 100.
int stiffnessPercentage(double an, double sd, double anII, double anJJ, double floorI, double floorJ) {
    const double d = std::max({std::abs(an), std::abs(sd), 0.01 * std::sqrt(0.5 * (anII * anII + anJJ * anJJ)),
                               std::sqrt(0.5 * (floorI * floorI + floorJ * floorJ))});
    // Both matrices and both floors zero: the two terms agree, so no difference.
    if (!(d > 0.0)) return 0;
    // Since d is at least |an| and |sd|, finite input gives no more than 200. The cast drops the
    // fraction, so 9.99 becomes 9.
    return static_cast<int>(std::min(999.9, 100.0 * std::abs(sd - an) / d));
}

// Works as an accumulator across calls: analyses 1 to 6 each build one column of the three
// matrices in STFCHK, and analysis 7 scales and prints them. The stepped analyses of a structure
// must therefore be complete before its seventh.
void LINSTC(int IANAL, int NSI, int INC) {
    auto& c = STFCHK;
    const int nhaws = CABTAB.NLINES;
    const int dbg = IOUNIT.LDEBUG;
    const int level = traceLevel("LINSTC");
    if (level >= 1) {
        traceHeading("LINSTC");
        rf::write(dbg, "(A,4I5)", {" IANAL NSI INC NHAWS", IANAL, NSI, INC, nhaws});
    }
    // The middle increment adds nothing to a central difference, which needs just the two outer
    // positions.
    if (!option(opt::CHST) || INC == 2) return;
    // NSI selects one of three matrices and IANAL a column, so values outside these ranges must
    // not reach the indexing below.
    if (NSI < 1 || NSI > 3 || IANAL < 1 || IANAL > 7) return;

    const double weight1 = MODCON.GRAVTY * STRDAT.SMASS(1);
    // The floors come from the weight of structure 1 whichever structure is checked. A weight of
    // 1.0E6 gives 1000 for the translations and 10000 for the rotations.
    for (int i = 1; i <= 6; ++i) c.SMALLK(i) = (i <= 3 ? 0.001 : 0.01) * weight1;

    // References into the common block, so sums made in one call are still there in the next.
    auto& hst = c.HSTNUM(NSI);
    auto& cst = c.CSTNUM(NSI);
    auto& tst = c.TSTNUM(NSI);

    if (IANAL <= 6) {
        const int a = IANAL;
        // The first increment clears column a and those after it, leaving the columns of earlier
        // analyses intact; analysis 1 thus clears the whole matrix.
        if (INC == 1)
            for (int j = a; j <= 6; ++j)
                for (int i = 1; i <= 6; ++i) hst(i, j) = cst(i, j) = tst(i, j) = 0.0;
        // Increment 1 counts +1 and increment 3 counts -1, so the sum is the force at the minus
        // position less that at the plus position. This order makes a restoring force give a
        // positive stiffness.
        const double sign = 2.0 - INC;
        for (int i = 1; i <= 6; ++i) {
            hst(i, a) += sign * FRCSUM.HSTF(i);
            cst(i, a) += sign * FRCSUM.HAWF(i);
            tst(i, a) += sign * EQNTRM.TOTFCP(i, NSI);
        }
        if (level >= 3) {
            traceVec(dbg, " SMALLK", [&](int i) { return c.SMALLK(i); });
            for (int i = 1; i <= 6; ++i)
                rf::write(dbg, "(A,F12.6)", {i == 1 ? " POSN  " : "       ", STRDAT.POSN(i, NSI)});
            traceVec(dbg, " HSTF  ", [&](int i) { return FRCSUM.HSTF(i); });
            traceVec(dbg, " HAWF  ", [&](int i) { return FRCSUM.HAWF(i); });
            traceVec(dbg, " TOTF  ", [&](int i) { return EQNTRM.TOTFCP(i, NSI); });
            traceVec(dbg, " HSTNUM", [&](int i) { return hst(i, a); });
            traceVec(dbg, " CSTNUM", [&](int i) { return cst(i, a); });
            traceVec(dbg, " TSTNUM", [&](int i) { return tst(i, a); });
        }
        return;
    }

    // Analysis 7: the structure at its initial position.
    if (level >= 4) {
        rf::writeLine(dbg, " BEFORE NORMALISATION W.R.T. SMALL DISP");
        rf::writeLine(dbg, std::string(" ") + std::string(repeated('-', 38)));
        traceMat(dbg, " HSTNUM", hst);
        traceMat(dbg, " CSTNUM", cst);
        traceMat(dbg, " TSTNUM", tst);
    }
    // The two positions lie one full maximum movement apart, so the difference is divided by
    // AMAXMV, which must be non-zero for each freedom. Forces of 50 and -50 over a step of 0.2
    // give 100 / 0.2 = 500. The division is done in place, so running it again on the same sums
    // would scale them twice.
    for (int j = 1; j <= 6; ++j) {
        const double step = ITCTRL.AMAXMV(j, NSI);
        for (int i = 1; i <= 6; ++i) {
            hst(i, j) /= step;
            cst(i, j) /= step;
            tst(i, j) /= step;
        }
    }
    Mat an[3];
    an[0] = HYDSTF;
    an[1] = CABTAB.HAWSTF(NSI);
    // Selects the structure's own 6 by 6 diagonal block of the global matrix: structure 2 has o =
    // 6 and takes rows and columns 7 to 12.
    const int o = 6 * (NSI - 1);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) an[2](i, j) = GLSTF(o + i, o + j);
    const Mat* sd[3] = {&hst, &cst, &tst};
    // The percentages are stored for all three kinds, even when just the total is printed. The
    // diagonal terms that scale them are taken from the analytical matrix.
    for (int k = 1; k <= 3; ++k)
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                const Mat& a = an[k - 1];
                c.IW(i, j, k) = stiffnessPercentage(a(i, j), (*sd[k - 1])(i, j), a(i, i), a(j, j), c.SMALLK(i),
                                                    c.SMALLK(j));
            }

    const int lp = IOUNIT.LPRINT;
    static constexpr std::string_view kTitles[3] = {"      HYDROSTATIC STIFFNESS       ",
                                                    "       CRANE HOOK STIFFNESS       ",
                                                    "         TOTAL STIFFNESS          "};
    // Blanks before each underline and its length, fitted to the centred titles: the hydrostatic
    // title has 6 leading blanks after column 50, hence 56, and 21 letters and blanks to
    // underline. Change them together with the titles.
    static constexpr int kRuleAt[3] = {56, 57, 59};
    static constexpr int kRuleLength[3] = {21, 20, 15};
    // With no lines in the cable table only the total stiffness is reported; otherwise each kind
    // gets a page of its own.
    for (int k = nhaws != 0 ? 1 : 3; k <= 3; ++k) {
        if (level >= 2)
            for (int i = 1; i <= 6; ++i)
                rf::write(dbg, "(A,6I6)", {i == 1 ? " IW1   " : "       ", c.IW(i, 1, k), c.IW(i, 2, k), c.IW(i, 3, k),
                                           c.IW(i, 4, k), c.IW(i, 5, k), c.IW(i, 6, k)});
        if (level >= 3) {
            for (int i = 1; i <= 6; ++i)
                rf::write(dbg, "(A,F12.6)", {i == 1 ? " POSN  " : "       ", STRDAT.POSN(i, NSI)});
            traceVec(dbg, " AMAXMV", [&](int i) { return ITCTRL.AMAXMV(i, NSI); });
            for (int i = 1; i <= 6; ++i) {
                traceVec(dbg, " AN STF", [&](int j) { return an[k - 1](i, j); });
                traceVec(dbg, " SD STF", [&](int j) { return (*sd[k - 1])(i, j); });
            }
        }
        PAGHDR();
        rf::writeLine(lp, " ");
        spaced(lp, 5, repeated('*', 122));
        spaced(lp, 4,
               std::string(" COMPARISON OF ANALYTICALLY LINEARISED STIFFNESS AND") +
                   " STIFFNESS CALCULATED BY SMALL DISPLACEMENTS ABOUT THE" + " INITIAL POSITION");
        spaced(lp, 5, repeated('*', 122));
        rf::writeLine(lp, "");
        rf::writeLine(lp, "");
        spaced(lp, 50, kTitles[k - 1]);
        spaced(lp, kRuleAt[k - 1], repeated('-', kRuleLength[k - 1]));
        rf::writeLine(lp, "");
        rf::writeLine(lp, "");
        spaced(lp, 50, " PERCENTAGE NORMALISED DIFFERENCES");
        spaced(lp, 51, repeated('-', 33));
        rf::writeLine(lp, "");
        for (int i = 1; i <= 6; ++i)
            rf::write(lp, "(46X,3I6,2X,3I6)",
                      {c.IW(i, 1, k), c.IW(i, 2, k), c.IW(i, 3, k), c.IW(i, 4, k), c.IW(i, 5, k), c.IW(i, 6, k)});
        rf::writeLine(lp, "");
        rf::writeLine(lp, "");
        spaced(lp, 54, " ANALYTICAL STIFFNESS");
        spaced(lp, 55, repeated('-', 20));
        rf::writeLine(lp, "");
        matrixRows(lp, an[k - 1]);
        rf::writeLine(lp, "");
        rf::writeLine(lp, "");
        spaced(lp, 50, " SMALL DISPLACEMENT STIFFNESS");
        spaced(lp, 51, repeated('-', 28));
        rf::writeLine(lp, "");
        matrixRows(lp, *sd[k - 1]);
    }
}

}  // namespace osk
