// The flotation decks: deck 8 (ITLM, iteration limits), deck 9 (TRST, trial
// positions) and deck 10 (ADEF, analysis definitions), with their card-error
// printers CHITLM and ADEFER.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "flotation/flotation.h"
#include "flotation/geometry.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "launch/deckread.h"
#include "launch/decks.h"
#include "launch/kinematics.h"
#include "model/cardread.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

bool option(int k) { return JOBCOM.IOPT(k) == 1; }

// Structures of the model that have a place in the trial-position table.
int tableStructures() { return std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, kTrialStructures); }
int modelStructures() { return std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3); }

// Structures deck 9 places.  With the jacket on its barge the barge is
// structure 2 even when it has no elements of its own (a barge of tracks only):
// POS2 places and turns it as any barge.
int placedStructures() { return JOBCOM.ISTAFL == 1 ? std::max(modelStructures(), 2) : modelStructures(); }

void deckHeading(int deck) {
    const int lp = IOUNIT.LPRINT;
    rf::write(lp, "(5X,A,I2)", {"DECK ", deck});
    rf::writeLine(lp, "     -------");
}

// Reads the header of a flotation deck and prints the deck heading.  true when
// the deck has cards to read; a header other than the deck's own word or NONE
// is reported as a fatal input error.
bool openDeck(launch::DeckSection& section, int deck, std::string_view word) {
    deckHeading(deck);
    if (section.word() == word) return true;
    if (section.word() != "NONE") CKDKHD(section.word().view(), 1, word, deck);
    return false;
}

// Columns 1-4, 5-6 and the keyword of a card, for the echo.
std::string_view cols(std::string_view card, std::size_t first, std::size_t n) { return card.substr(first, n); }

// The message that a table of the trial positions is full (fatal; the card is skipped).
void positionLimit() {
    const int lp = IOUNIT.LPRINT;
    rf::writeLine(lp, "");
    rf::write(lp, "(A,A,I5)", {" **** ERROR **** TOTAL NUMBER OF POSITION SETS EXCEEDED -", " MAXIMUM =", kTrialSets});
    ++IOUNIT.NFATAL;
}

}  // namespace

// ================================================================ deck 8

void CHITLM(int tag, int code) {
    const int lp = IOUNIT.LPRINT;
    auto message = [&](int k) {
        if (k == 1) rf::writeLine(lp, "           *****");
        rf::writeLine(lp, "");
        rf::write(lp, "(A,A,I2,A,I2,A)", {" **** INPUT DATA ERROR ", "C8F", tag, "/", k, " ****"});
        rf::write(lp, "(16X,A)", {k == 1 ? "NON-EXISTANT STRUCTURE" : "ZERO MAXIMUM MOVEMENT NOT ALLOWED - USE SMALL VALUE"});
        ++IOUNIT.NERROR;
    };
    if (code == 0 || code == 1) message(1);
    if (code == 0 || code == 2) message(2);
}

void RC8E() {
    auto& c = ITCTRL;
    const int lp = IOUNIT.LPRINT;
    c.MAXNIT = 100;
    // The errors scale with the job's gravity: 0.02 in METRIC jobs.
    const double unitFactor = sp(9.81) / MODCON.GRAVTY;
    for (int s = 1; s <= modelStructures(); ++s) {
        // The structure summary has stopped a structure without mass or with a
        // non-positive diagonal inertia, so the root is real.
        const double smallest = std::min({STRDAT.STRINR(1, s), STRDAT.STRINR(4, s), STRDAT.STRINR(6, s)});
        const double r = std::sqrt(smallest / STRDAT.SMASS(s));
        for (int i = 1; i <= 3; ++i) {
            c.AMAXMV(i, s) = r;
            c.AMAXER(i, s) = sp(0.02) * unitFactor;
            c.AMAXER(i + 3, s) = sp(0.001);
        }
        c.AMAXMV(4, s) = sp(0.025);
        c.AMAXMV(5, s) = sp(0.025);
        c.AMAXMV(6, s) = sp(0.04);
    }

    launch::DeckSection section(8);
    if (!openDeck(section, 8, "ITLM")) return;
    enum { MMVE = 1, MERR, MXNI };
    while (section.next()) {
        const std::string_view card = section.card();
        model::CardDecoder d(card);
        const int i1 = d.integer(11, 15, 2);
        const int i2 = d.integer(16, 20, 3);
        std::array<double, 6> r{};
        for (int k = 0; k < 6; ++k) r[static_cast<std::size_t>(k)] = d.real(21 + 10 * k, 30 + 10 * k, 0, 4 + k);
        d.finish();
        rf::write(lp, "(5X,A4,A2,A4,2I5,6F10.3)",
                  {cols(card, 0, 4), cols(card, 4, 2), section.keyword(), i1, i2, r[0], r[1], r[2], r[3], r[4], r[5]});
        int key = 0;
        FNDKY4("MMVEMERRMXNIXXXXXXXXXXXX", 6, section.keyword(), key);
        if (key == 0) {
            CKDKHD(section.keyword().view(), 2, "ITLM", 8);
            continue;
        }
        if (key == MXNI) {
            c.MAXNIT = i2;
            continue;
        }
        if (key != MMVE && key != MERR) continue;
        if (i1 > STRDAT.NSTRUC) {
            CHITLM(1, 1);
            continue;
        }
        for (int k = 3; k < 6; ++k) r[static_cast<std::size_t>(k)] /= kDegreesPerRadian;
        if (key == MERR)
            for (double v : r)
                if (!(v > 0.0)) CHITLM(1, 2);
        const int first = i1 <= 0 ? 1 : i1;
        const int last = i1 <= 0 ? modelStructures() : i1;
        for (int s = first; s <= last; ++s)
            for (int k = 1; k <= 6; ++k) {
                const double v = r[static_cast<std::size_t>(k - 1)];
                if (key == MERR) c.AMAXER(k, s) = v;
                else if (v > 0.0) c.AMAXMV(k, s) = v;
            }
    }
}

// ================================================================ deck 9

void RC9E() {
    auto& tp = TRSPOS;
    auto& st = STRDAT;
    const int lp = IOUNIT.LPRINT;
    RKRDAT.NROKIN = 0;
    st.POSN.fill(0.0);
    st.VEL.fill(0.0);
    st.ACC.fill(0.0);
    const int ns = placedStructures();
    for (int s = 1; s <= ns; ++s) {
        for (int i = 1; i <= 3; ++i) st.POSN(i, s) = st.CGST(i, s);
        if (s <= kTrialStructures)
            for (int i = 1; i <= 6; ++i) tp(i, s, 1) = i <= 3 ? st.CGST(i, s) : 0.0;
        for (int i = 1; i <= 3; ++i)
            for (int c = 1; c <= 3; ++c) TSTEP.TR(i, s, c) = i == c ? 1.0 : 0.0;
    }
    if (ns == 2)
        for (int i = 1; i <= 6; ++i) st.POSN(i, 1) = tp(i, 1, 1) = 0.0;
    TSTEP.RPOSN.fill(0.0);
    TSTEP.RVEL.fill(0.0);
    TSTEP.RACC.fill(0.0);
    tp.cardCount.fill(0);
    tp.combined = 0;

    launch::DeckSection section(9);
    if (openDeck(section, 9, "TRST")) {
        while (section.next()) {
            const std::string_view card = section.card();
            model::CardDecoder d(card);
            std::array<double, 6> r{};
            for (int k = 0; k < 6; ++k) r[static_cast<std::size_t>(k)] = d.real(11 + 10 * k, 20 + 10 * k, 0, 2 + k);
            d.finish();
            rf::write(lp, "(5X,A4,A2,A4,6F10.3)",
                      {cols(card, 0, 4), cols(card, 4, 2), section.keyword(), r[0], r[1], r[2], r[3], r[4], r[5]});
            int key = 0;
            FNDKY4("POS1POS2POS3XXXXXXXXXXXX", 6, section.keyword(), key);
            if (key == 0) {
                CKDKHD(section.keyword().view(), 2, "TRST", 9);
                continue;
            }
            if (key != 1 && key != 2) continue;  // POS3 and the spare slots have no effect
            if (tp.cardCount(key) >= kTrialSets) {
                positionLimit();
                continue;
            }
            const int n = ++tp.cardCount(key);
            for (int i = 1; i <= 6; ++i) {
                const double v = r[static_cast<std::size_t>(i - 1)];
                tp(i, key, n) = i <= 3 ? v : v / kDegreesPerRadian;
            }
        }
    }

    // Start positions: set 1 of the table; a trailing barge stays at its centre of gravity.
    for (int s = 1; s <= ns; ++s) {
        if (s <= kTrialStructures)
            for (int i = 1; i <= 6; ++i) st.POSN(i, s) = tp(i, s, 1);
        flotation::matrixFromAngles(s);
    }
    if (ns == 2) tp.cardCount(1) = 1;
    // Every analysis beyond the last card starts from the last position given.
    for (int s = 1; s <= std::min(ns, kTrialStructures); ++s) {
        const int c = std::max(1, static_cast<int>(tp.cardCount(s)));
        for (int n = c + 1; n <= kTrialSets; ++n)
            for (int i = 1; i <= 6; ++i) tp(i, s, n) = tp(i, s, c);
    }
    if (JOBCOM.ISTAFL == 1) {
        // Deck 7's tracks float the jacket on its barge, as one body; option STR1
        // asks for the jacket alone.  The run cannot float both where the barge has
        // elements; a barge of tracks only adds no body, so both ask for the same
        // flotation.
        if (option(opt::STR1) && st.NELS(2) > 0) {
            rf::writeLine(lp, "");
            rf::writeLine(lp, "");
            rf::writeLine(lp, " **** ERROR - OPTION STR1 ASKS FOR A FLOTATION OF THE JACKET ALONE AND DECK 7'S TRACKS FOR "
                              "ONE OF THE JACKET ON ITS BARGE");
            rf::writeLine(lp, "              DROP OPTION STR1 TO FLOAT THE JACKET ON ITS BARGE, OR DECK 7 TO FLOAT THE "
                              "JACKET ALONE");
            ++IOUNIT.NERROR;
        }
        // The rocker pin stands along the barge pair's normal: the pairs are judged
        // before the two bodies become one.
        checkTrackOrder();
        for (int i = 1; i <= 6; ++i) TSTEP.RPOSN(i) = st.POSN(i, 1);
        CPVJRP();
        COMBBJ();
        tp.cardCount(1) = tp.cardCount(2);
    }
    if (option(opt::CHST) && tp.cardCount(1) > st.NSTRUC)
        for (int s = 1; s <= tableStructures(); ++s)
            for (int n = 2; n <= kTrialSets; ++n)
                for (int i = 1; i <= 6; ++i) tp(i, s, n) = tp(i, s, 1);
}

// ================================================================ deck 10

void ADEFER(int code, int value) {
    const int lp = IOUNIT.LPRINT;
    static constexpr std::string_view kLess = " **** ERROR **** TERMINAL NUMBER LESS THAN INITIAL";
    auto message = [&](int k) {
        rf::writeLine(lp, "");
        switch (k) {
            case 1: rf::write(lp, "(A,A)", {kLess, " NUMBER FOR CRANE HOOK SEQUENCES"}); break;
            case 2: rf::write(lp, "(A,A)", {kLess, " NUMBER FOR FLOODED MEMBER SEQUENCES"}); break;
            case 3:
            case 4: rf::write(lp, "(A,A)", {kLess, " NUMBER FOR INCREMENTS"}); break;
            case 5:
                rf::write(lp, "(A,A,I5)", {" **** ERROR **** TOTAL NUMBER OF INCREMENTS EXCEEDED -", " MAXIMUM =", value});
                break;
            case 6:
                rf::write(lp, "(A,A)", {" **** ERROR **** NO ANALYSES MAY BE INPUT FOR A LINEAR", " STIFFNESS CHECK"});
                break;
            default:
                rf::write(lp, "(A,A,I5)", {" **** ERROR **** TOTAL NUMBER OF ANALYSES EXCEEDED -", " MAXIMUM =", value});
                break;
        }
        if (k <= 4) ++IOUNIT.NERROR;
        else ++IOUNIT.NFATAL;
    };
    if (code >= 1 && code <= 7) message(code);
    if (code == 0)
        for (int k = 1; k <= 7; ++k) message(k);
}

namespace {

// One card of deck 10 after its ranges have been defaulted.
struct AnalysisCard {
    std::array<int, 7> i{};     // I1-I6 in i[1..6]
    std::array<double, 5> r{};  // R1-R4 in r[1..4]
};

// The ranges (I1, I2) and (I3, I4) take their defaults: a blank first number
// takes the last (or 1 with both blank), a blank last number the first.
void defaultRange(int& first, int& last) {
    if (first <= 0) {
        if (last > 0) first = last;
        else first = last = 1;
    } else if (last <= 0) {
        last = first;
    }
}

// Appends analysis NANAL + 1; false (code 7) when the table is full.
bool appendAnalysis(int type, int freedom, const AnalysisCard& c) {
    if (NANAL >= kMaxAnalyses) {
        ADEFER(7, kMaxAnalyses);
        return false;
    }
    const int a = ++NANAL;
    NADEFS(1, a) = type;
    NADEFS(2, a) = freedom;
    for (int w = 3; w <= 8; ++w) NADEFS(w, a) = c.i[static_cast<std::size_t>(w - 2)];
    return true;
}

}  // namespace

void RC10E() {
    const int lp = IOUNIT.LPRINT;
    if (traceLevel("RC10E") > 0) traceHeading("RC10E");
    NANAL = 0;
    NADEFS.fill(0);
    VALINC.fill(0.0);
    RVEC.fill(0.0);
    long long increments = 0;

    launch::DeckSection section(10);
    if (openDeck(section, 10, "ADEF")) {
        enum { EQON = 1, STRX = 10, STRY = 11, OBTZ = 15, OBRX = 16, OBRY = 17 };
        static constexpr const char* kTable =
            "EQONXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXSTRXSTRYXXXXXXXXXXXXOBTZOBRXOBRYXXXX";
        while (section.next()) {
            const std::string_view card = section.card();
            model::CardDecoder d(card);
            AnalysisCard c;
            for (int k = 1; k <= 6; ++k) c.i[static_cast<std::size_t>(k)] = d.integer(6 + 5 * k, 10 + 5 * k, 1 + k);
            for (int k = 1; k <= 4; ++k)
                c.r[static_cast<std::size_t>(k)] = d.real(31 + 10 * k, 40 + 10 * k, 0, 7 + k);
            d.finish();
            const auto& i = c.i;
            const auto& r = c.r;
            rf::write(lp, "(5X,A4,A2,A4,6I5,4F10.3)",
                      {cols(card, 0, 4), cols(card, 4, 2), section.keyword(), i[1], i[2], i[3], i[4], i[5], i[6],
                       r[1], r[2], r[3], r[4]});
            int key = 0;
            FNDKY4(kTable, 18, section.keyword(), key);
            if (key == 0) {
                CKDKHD(section.keyword().view(), 2, "ADEF", 10);
                continue;
            }
            defaultRange(c.i[1], c.i[2]);
            defaultRange(c.i[3], c.i[4]);
            switch (key) {
                case EQON: {
                    if (i[2] < i[1]) {
                        ADEFER(1);
                        break;
                    }
                    if (i[4] < i[3]) {
                        ADEFER(2);
                        break;
                    }
                    c.i[5] = c.i[6] = 0;
                    // One card ranges over crane-hook combinations or flood sequences, not both.
                    if (i[2] > i[1]) c.i[4] = c.i[3];
                    if (!appendAnalysis(1, 0, c)) break;
                    for (int k = 1; k <= 3; ++k) RVEC(k, NANAL) = r[static_cast<std::size_t>(k + 1)];
                    increments += 1;
                    break;
                }
                case STRX:
                case STRY: {
                    if (i[6] < i[5]) {
                        ADEFER(3);
                        break;
                    }
                    c.i[2] = c.i[1];
                    c.i[4] = c.i[3];
                    if (!appendAnalysis(2, key == STRX ? 4 : 5, c)) break;
                    const int a = NANAL;
                    VALINC(a) = (r[1] == 0.0 ? 1.0 : r[1]) / kDegreesPerRadian;
                    const double norm = std::sqrt(r[2] * r[2] + r[3] * r[3] + r[4] * r[4]);
                    NADEFS(9, a) = norm > 0.0 ? 1 : 0;
                    if (norm > 0.0)
                        for (int k = 1; k <= 3; ++k) RVEC(k, a) = r[static_cast<std::size_t>(k + 1)] / norm;
                    increments += static_cast<long long>(i[6]) - i[5] + 1;
                    break;
                }
                case OBTZ:
                case OBRX:
                case OBRY: {
                    if (i[6] < i[5]) {
                        ADEFER(4);
                        break;
                    }
                    c.i[2] = c.i[1];
                    c.i[4] = c.i[3];
                    const int freedom = key == OBTZ ? 3 : key == OBRX ? 4 : 5;
                    if (!appendAnalysis(3, freedom, c)) break;
                    const double step = r[1] != 0.0 ? r[1] : (key == OBTZ ? sp(10.0) : 1.0);
                    VALINC(NANAL) = key == OBTZ ? step : step / kDegreesPerRadian;
                    increments += static_cast<long long>(i[6]) - i[5] + 1;
                    break;
                }
                default: break;  // a spare slot of the table: the card is ignored
            }
        }
    }
    if (increments > kMaxIncrements) ADEFER(5, kMaxIncrements);

    if (!option(opt::CHST)) return;
    if (NANAL != 0) {
        ADEFER(6);
        return;
    }
    // The stiffness check: each freedom at -1, 0 and +1 times half the maximum
    // movement of structure 1, then one evaluation at the base position.
    for (int k = 1; k <= 6; ++k) VALINC(k) = sp(0.5) * ITCTRL.AMAXMV(k, 1);
    NANAL = 7;
    for (int a = 1; a <= 7; ++a) {
        NADEFS(1, a) = 3;
        NADEFS(2, a) = a <= 6 ? a : 1;
        for (int w = 3; w <= 6; ++w) NADEFS(w, a) = 1;
        NADEFS(7, a) = a <= 6 ? -1 : 0;
        NADEFS(8, a) = a <= 6 ? 1 : 0;
    }
}

}  // namespace osk
