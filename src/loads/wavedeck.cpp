// Wave deck 15: the wave components with their dispersion relation, the linear
// wave parameters of each structure, the deck's check messages and its report.
#include <cmath>
#include <string>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/deckcards.h"
#include "loads/tubimm.h"
#include "loads/waves.h"
#include "model/cardread.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Degrees per radian: card angles are divided by it before storage and the report multiplies by it
// again, so 90 degrees is held as about 1.5708.
constexpr double kDegree = sp(57.29578);

// An angle in degrees brought into -180 .. 180 by one addition or subtraction of 360.
double normalisedDegrees(double a) {
    // One turn is enough for inputs from -540 to 540: 270 becomes -90, while 180 and -180 both
    // stay as they are.
    if (a > 180.0) return a - 360.0;
    if (a < -180.0) return a + 360.0;
    return a;
}

// Cards met per structure and kind. The running count doubles as the matrix column or direction
// row of the card, and the mass, damping and diffraction counts are tested again after the last
// card.
struct CardCounts {
    int lstf = 0, addm = 0, damp = 0, diff = 0, difm = 0;
};

// Starting j at i + 1 swaps each pair across the diagonal once; a full double loop would swap
// every pair twice and leave the matrix unchanged.
void transposeInPlace(FMatrix<double, 6, 6>& m) {
    for (int i = 1; i <= 6; ++i)
        for (int j = i + 1; j <= 6; ++j) std::swap(m(i, j), m(j, i));
}

// The values of one card of deck 15: two integers and six reals.
struct WaveCard {
    int i1 = 0, i2 = 0;
    double r[6] = {};
    // Fields are addressed from 1, as on the card, so c(1) is r[0].
    double operator()(int k) const { return r[k - 1]; }
};

// The integers stand in columns 11-15 and 16-20, and the reals follow in fields of ten: k = 1
// reads columns 21-30 and k = 6 reads 71-80.
WaveCard readWaveCard(std::string_view card) {
    WaveCard out;
    model::CardDecoder decoder(card);
    out.i1 = decoder.integer(11, 15, 2);
    out.i2 = decoder.integer(16, 20, 3);
    for (int k = 1; k <= 6; ++k) out.r[k - 1] = decoder.real(11 + 10 * k, 20 + 10 * k, 0, k + 3);
    decoder.finish();
    return out;
}

// Fills row n of the wave table from period, height, phase and direction in degrees. RC15 calls it
// only for a period of 1 to 30, so the division by c(1) is defined.
void storeWave(int n, const WaveCard& c) {
    WaveTable& t = WAVTAB;
    const double pi = MODCON.PI;
    t.WVPRD(n) = c(1);
    t.WVFRQ(n) = 2.0 * pi / c(1);
    t.WVHGT(n) = c(2);
    t.WVAMP(n) = sp(0.5) * c(2);
    t.WVPHS(n) = c(3) / kDegree;
    t.WVDIR(n) = normalisedDegrees(c(4)) / kDegree;
    CALCWN(t.WVFRQ(n), t.WVNUM(n));
    // A zero wave number gives length 0 instead of a division by zero, and that length also skips
    // the steepness test below.
    t.WVLEN(n) = t.WVNUM(n) != 0.0 ? 2.0 * pi / t.WVNUM(n) : 0.0;
    // Height over length above 1/7 counts as breaking: a wave of length 140 is reported once its
    // height exceeds 20. The wave stays in the table.
    if (t.WVLEN(n) > 0.0 && c(2) / t.WVLEN(n) > sp(1.0f / 7.0f)) CHKWAV(n, 4);
}

// One card holds three amplitude and phase pairs for direction row k. Offset c0 is 0 for forces
// (components 1-3) and 3 for moments (4-6); with c0 = 3 and j = 2, fields 3 and 4 go to component
// 5.
void storeDiffraction(int s, int k, int c0, const WaveCard& c) {
    LinearWaveParams& l = LINWAV;
    for (int j = 1; j <= 3; ++j) {
        l.DIFAMP(s)(c0 + j, k) = c(2 * j - 1);
        l.DIFPHA(s)(c0 + j, k) = normalisedDegrees(c(2 * j)) / kDegree;
    }
}

// Prints a 6 by 6 matrix as two blocks of three rows.
void printMatrix(const FMatrix<double, 6, 6>& m) {
    const int lp = IOUNIT.LPRINT;
    for (int i = 1; i <= 6; ++i) {
        if (i == 4) rf::writeLine(lp, "");
        rf::write(lp, "(16X,1P,3E12.4,5X,3E12.4)", {m(i, 1), m(i, 2), m(i, 3), m(i, 4), m(i, 5), m(i, 6)});
    }
}

// Begins a new page, so PRWAVE calls it before the first row of each block of waves.
void waveTableHeading() {
    const int lp = IOUNIT.LPRINT;
    PAGHDR();
    rf::writeLine(lp, "");
    rf::write(lp, "(24X,A,A)", {"* * * * W A V E   S P E C T R U M   ", "  P A R A M E T E R S * * * * "});
    std::string dashes;
    for (int i = 0; i < 25; ++i) dashes += "- ";
    rf::write(lp, "(32X,A)", {dashes});
    rf::write(lp, "(/,/,/,25X,A)", {"            WAVE      WAVE      WAVE      WAVE      WAVE "});
    rf::write(lp, "(25X,A)", {"   NUMBER  PERIOD    HEIGHT     PHASE   DIRECTION  LENGTH"});
    rf::write(lp, "(27X,A)", {std::string(55, '-')});
    rf::writeLine(lp, "");
}

}  // namespace

// Solves for x = k d, which turns the dispersion relation into x = y0 / tanh(x). The start y0 is
// the deep-water answer, where tanh is 1. With y0 = 1 the first pass gives v = 1.313 and x =
// 1.157, and the iteration settles near 1.200. Depth, gravity and omega must be positive; CALCWN
// tests this before calling.
bool dispersionWaveNumber(double omega, double depth, double gravity, double& k, int& passes) {
    const double y0 = depth * omega * omega / gravity;
    double x = y0;
    for (passes = 1; passes <= 100; ++passes) {
        const double v = y0 / std::tanh(x);
        // The tolerance applies to k d, not to k, so the error allowed in k shrinks as the depth
        // grows.
        if (std::fabs(v - x) < sp(1.0E-4)) {
            k = v / depth;
            return true;
        }
        // Half steps are needed because v falls as x rises. In shallow water the slope at the root
        // approaches -1, so full steps would swing from one side of the root to the other with
        // hardly any gain.
        x += sp(0.5) * (v - x);
    }
    // The loop variable stands at 101 here; the caller is given the number of passes really made.
    passes = 100;
    return false;
}

// Non-positive input, no convergence and a non-finite result all end in the same system message,
// with WNUM left as the caller had it.
void CALCWN(double OMEGA, double& WNUM) {
    double k = 0.0;
    int passes = 0;
    if (MODCON.WDEPTH > 0.0 && MODCON.GRAVTY > 0.0 && OMEGA > 0.0 &&
        dispersionWaveNumber(OMEGA, MODCON.WDEPTH, MODCON.GRAVTY, k, passes) && std::isfinite(k)) {
        WNUM = k;
        return;
    }
    SYSMSG(1);
}

// Prints the text for ICODE and raises the counter that goes with it. RC15 passes the key index of
// a surplus card (6-10) directly as ICODE, so the order of the texts is tied to the order of the
// keys in kKeys.
void CHKWAV(int IVAL, int ICODE) {
    enum class Count { Fatal, Error, Warning };
    struct Text {
        const char* text;
        bool number;
        Count count;
    };
    static const Text kTexts[14] = {
        {" **** ERROR **** TOO MANY WAVES - REST IGNORED", false, Count::Fatal},
        {" **** ERROR **** WAVE PERIOD RANGE IS 1-30 SECONDS", false, Count::Fatal},
        {" **** ERROR **** WAVE PERIODS MUST BE INPUT IN ASCENDING ORDER", false, Count::Fatal},
        {" **** WARNING **** WAVE ABOVE IS A BREAKING WAVE", false, Count::Warning},
        {" **** ERROR **** STRUCTURE", true, Count::Fatal},
        {" **** ERROR **** MORE THAN 6 LSTF CARDS INPUT FOR STRUCTURE", true, Count::Fatal},
        {" **** ERROR **** MORE THAN 6 MASS CARDS INPUT FOR STRUCTURE", true, Count::Fatal},
        {" **** ERROR **** MORE THAN 6 DAMPING CARDS INPUT FOR STRUCTURE", true, Count::Fatal},
        {" **** ERROR **** MORE THAN 8 DIFFRACTION FORCE CARDS INPUT FOR STRUCTURE", true, Count::Error},
        {" **** ERROR **** MORE THAN 8 DIFFRACTION MOMENT CARDS INPUT FOR STRUCTURE", true, Count::Fatal},
        {" **** WARNING **** LESS THAN 6 MASS CARDS INPUT FOR STRUCTURE", true, Count::Warning},
        {" **** WARNING **** LESS THAN 6 DAMPING CARDS INPUT FOR STRUCTURE", true, Count::Warning},
        {" **** WARNING **** LESS THAN 8 DIFFRACTION FORCE CARDS INPUT FOR STRUCTURE", true, Count::Warning},
        {" **** WARNING **** LESS THAN 8 DIFFRACTION MOMENT CARDS INPUT FOR STRUCTURE", true, Count::Warning},
    };
    // A code outside the table is ignored: nothing is printed or counted.
    if (ICODE < 1 || ICODE > 14) return;
    const Text& t = kTexts[ICODE - 1];
    const int lp = IOUNIT.LPRINT;
    rf::writeLine(lp, "");
    // Code 5 is handled apart because its sentence continues after the structure number.
    if (ICODE == 5)
        rf::write(lp, "(A,I2,A)", {t.text, IVAL, " DOES NOT EXIST"});
    else if (t.number)
        rf::write(lp, "(A,I2)", {t.text, IVAL});
    else
        rf::writeLine(lp, t.text);
    switch (t.count) {
        case Count::Fatal: ++IOUNIT.NFATAL; break;
        case Count::Error: ++IOUNIT.NERROR; break;
        case Count::Warning: ++NWARN; break;
    }
}

// Resets both tables, stores the deck card by card, then completes the matrices and the direction
// rows once all cards are in. A refused header returns at once with the tables just reset.
void RC15() {
    WAVTAB = WaveTable{};
    LINWAV = LinearWaveParams{};
    CardCounts counts[3];
    double lastPeriod = 0.0;

    loads::DeckCards deck(15);
    loads::deckTitle(15);
    const int lp = IOUNIT.LPRINT;
    if (!deck.headerAccepted("WAVE")) return;
    const bool absent = deck.absent();
    // Twelve keys of four characters, whose position drives the branches below: WDEF is 1, BFEQ 4,
    // ZCGE 5, LSTF 6, ADDM 7, DAMP 8, DIFF 9 and DIFM 10. XXXX fills the unused positions, so
    // inserting or removing a key shifts every later index.
    static const char kKeys[] = "WDEFXXXXXXXXBFEQZCGELSTFADDMDAMPDIFFDIFMXXXXXXXX";
    const int nstruc = std::min(STRDAT.NSTRUC, 3);
    while (!absent && deck.next()) {
        const WaveCard c = readWaveCard(deck.card());
        const FixedText<4> key = deck.keyword();
        // The echo comes before the checks, so a message appears under its card; the breaking wave
        // text, "WAVE ABOVE", relies on this.
        rf::write(lp, "(5X,A4,A2,A4,2I5,1P,6E10.2)",
                  {deck.endMarker(), deck.echoChars(), key, c.i1, c.i2, c(1), c(2), c(3), c(4), c(5), c(6)});
        int index = 0;
        FNDKY4(kKeys, 12, key, index);
        if (index == 0) {
            MSGINP(16, wordToInt(key.view()));
            continue;
        }
        if (index == 1) {
            const int n = WAVTAB.NWAVE + 1;
            if (n > kMaxWaves) {
                CHKWAV(n, 1);
                continue;
            }
            // The number is taken before the checks, so a refused wave still uses up its place and
            // later waves keep their card order.
            WAVTAB.NWAVE = n;
            bool accepted = true;
            // Written as a negated range so that a value that is not a number is refused too.
            if (!(c(1) >= 1.0 && c(1) <= 30.0)) {
                CHKWAV(n, 2);
                accepted = false;
            }
            // An equal period is refused as well. Only accepted waves move lastPeriod: with
            // periods 5, 40 and 6, the 40 fails the range and the 6 is compared with 5 and
            // accepted.
            if (c(1) <= lastPeriod) {
                CHKWAV(n, 3);
                accepted = false;
            }
            if (!accepted) continue;
            lastPeriod = c(1);
            storeWave(n, c);
            continue;
        }
        if (index < 4 || index > 10) continue;  // XXXX
        const int s = c.i1;
        // This test must precede counts[s - 1] and the table accesses, which have room for
        // structures 1 to 3 only.
        if (s < 1 || s > nstruc) {
            CHKWAV(s, 5);
            continue;
        }
        CardCounts& count = counts[s - 1];
        LinearWaveParams& l = LINWAV;
        switch (index) {
            case 4: l.BFEQ(s) = c(1); break;
            case 5: l.ZCGE(s) = c(1); break;
            case 6:
            case 7:
            case 8: {
                int& k = index == 6 ? count.lstf : index == 7 ? count.addm : count.damp;
                // The count is raised first, so k is the position of this card, and a seventh card
                // is reported without touching the matrix.
                if (++k > 6) {
                    CHKWAV(s, index);
                    break;
                }
                FMatrix<double, 6, 6>& m = index == 6 ? l.STFLIN(s) : index == 7 ? l.ADMLIN(s) : l.DMPLIN(s);
                // All three matrices are filled by column here. ADMLIN and DMPLIN are transposed
                // after the last card, which turns their card k into row k; STFLIN keeps its
                // columns.
                for (int i = 1; i <= 6; ++i) m(i, k) = c(i);
                break;
            }
            default: {
                int& k = index == 9 ? count.diff : count.difm;
                // Eight cards cover the directions from -180 to 135 degrees; the ninth row is
                // copied later and is not read.
                if (++k > 8) {
                    CHKWAV(s, index);
                    break;
                }
                storeDiffraction(s, k, index == 9 ? 0 : 3, c);
                break;
            }
        }
    }
    // Without a deck the completion and the missing-card warnings are skipped and control drops to
    // the clearing of the options.
    if (!absent) {
        for (int s = 1; s <= nstruc; ++s) {
            transposeInPlace(LINWAV.ADMLIN(s));
            transposeInPlace(LINWAV.DMPLIN(s));
            const CardCounts& count = counts[s - 1];
            if (count.addm < 6) CHKWAV(s, 11);
            if (count.damp < 6) CHKWAV(s, 12);
            if (count.diff < 8) CHKWAV(s, 13);
            if (count.difm < 8) CHKWAV(s, 14);
        }
        // Row 9 (+180 degrees) is the direction of row 1 (-180 degrees).
        for (int s = 1; s <= 3; ++s) {
            for (int c = 1; c <= 6; ++c) {
                LINWAV.DIFAMP(s)(c, 9) = LINWAV.DIFAMP(s)(c, 1);
                LINWAV.DIFPHA(s)(c, 9) = LINWAV.DIFPHA(s)(c, 1);
            }
        }
        // Compares element sizes with the shortest wave, so it has to wait until every wave length
        // is stored.
        TUBPRE();
        if (WAVTAB.NWAVE > 0) return;
    }
    // Reached when the deck is absent or holds no wave; these option words are then cleared for
    // all three structures.
    for (int s = 1; s <= 3; ++s) {
        IOPR(17, s) = 0;
        IOPR(19, s) = 0;
        IOPR(27, s) = 0;
    }
}

// Prints one page per structure and then the wave table, with stored radians turned back into
// degrees.
void PRWAVE() {
    if (JOBCOM.IOPT(opt::NODL) != 0) return;
    const int lp = IOUNIT.LPRINT;
    const int nstruc = std::min(STRDAT.NSTRUC, 3);
    std::string dashes;
    for (int i = 0; i < 38; ++i) dashes += "- ";
    static const char* const kStructureTitle[3] = {"  F O R   S T R U C T U R E   1 * * * * ",
                                                   "  F O R   S T R U C T U R E   2 * * * * ",
                                                   "  F O R   S T R U C T U R E   3 * * * * "};
    for (int s = 1; s <= nstruc; ++s) {
        PAGHDR();
        rf::writeLine(lp, "");
        rf::write(lp, "(10X,A,A)", {"* * * * L I N E A R   W A V E   P A R A M E T E R S ", kStructureTitle[s - 1]});
        rf::write(lp, "(18X,A)", {dashes});
        rf::write(lp, "(/,/,/,49X,A)", {" ADDED MASS"});
        rf::write(lp, "(50X,A)", {std::string(10, '-')});
        rf::writeLine(lp, "");
        printMatrix(LINWAV.ADMLIN(s));
        rf::write(lp, "(/,/,/,47X,A)", {" LINEAR DAMPING"});
        rf::write(lp, "(48X,A)", {std::string(14, '-')});
        rf::writeLine(lp, "");
        printMatrix(LINWAV.DMPLIN(s));
        rf::write(lp, "(/,/,/,45X,A)", {" DIFFRACTION FORCES"});
        rf::write(lp, "(46X,A)", {std::string(18, '-')});
        rf::write(lp, "(A,6A19)", {"  DIRN   DIRN", "        X          ", "        Y          ",
                                   "        Z          ", "        RX         ", "        RY         ",
                                   "        RZ         "});
        std::string heads = " NUMBER (DEGS) ";
        for (int i = 0; i < 6; ++i) heads += "     AMP     PHASE ";
        rf::writeLine(lp, heads);
        rf::writeLine(lp, std::string(127, '-'));
        // Row r stands for -180 + 45 (r - 1) degrees, so row 3 is -90. Row 9 is left out because
        // it repeats row 1.
        for (int r = 1; r <= 8; ++r) {
            if (r == 5) rf::writeLine(lp, "");
            const FMatrix<double, 6, 9>& a = LINWAV.DIFAMP(s);
            const FMatrix<double, 6, 9>& p = LINWAV.DIFPHA(s);
            rf::write(lp, "(1X,I4,F9.1,6(1P,E12.3,0P,F7.1))",
                      {r, -180.0 + 45.0 * (r - 1), a(1, r), p(1, r) * kDegree, a(2, r), p(2, r) * kDegree, a(3, r),
                       p(3, r) * kDegree, a(4, r), p(4, r) * kDegree, a(5, r), p(5, r) * kDegree, a(6, r),
                       p(6, r) * kDegree});
        }
    }
    const WaveTable& t = WAVTAB;
    if (t.NWAVE <= 0) return;
    double sumSquares = 0.0;
    for (int n = 1; n <= std::min(t.NWAVE, kMaxWaves); ++n) {
        // Pages hold 35 waves, so the third heading at 71 is enough for the limit of 100.
        if (n == 1 || n == 36 || n == 71) waveTableHeading();
        if (n % 5 == 1) rf::writeLine(lp, "");
        rf::write(lp, "(27X,I5,5F10.2)",
                  {n, t.WVPRD(n), t.WVHGT(n), t.WVPHS(n) * kDegree, t.WVDIR(n) * kDegree, t.WVLEN(n)});
        sumSquares += t.WVHGT(n) * t.WVHGT(n);
    }
    // With amplitudes H / 2 the variance of the surface is the sum of H squared over 8, and four
    // times its root equals the root of twice the sum. Heights 3 and 4 give the root of 50, or
    // 7.07.
    rf::write(lp, "(/,/,37X,A,F7.2)", {" SIGNIFICANT WAVE HEIGHT = ", std::sqrt(2.0 * sumSquares)});
}

}  // namespace osk
