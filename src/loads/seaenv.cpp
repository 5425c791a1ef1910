/*
 * Turns the cards of decks 6 and 11 into water properties, currents and hydrodynamic factors in
 * shared blocks. Both readers set their defaults first, then take one card at a time through
 * readValues and act on its keyword, so a later card overwrites an earlier one, except that
 * profile levels accumulate. Directions are punched in degrees but stored, and printed in the
 * report, in radians. RC11 should follow RC6, because its default viscosity uses the gravity then
 * in force and RC6 clears the current.
 */
#include "loads/seaenv.h"

#include <cmath>
#include <cstdlib>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/deckcards.h"
#include "loads/elmwrk.h"
#include "loads/waves.h"
#include "model/cardread.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr double kDegree = sp(57.29578);
constexpr int kMaxLevels = 25;

bool option(int k) { return JOBCOM.IOPT(k) != 0; }

// The six values of a card of deck 6 (F10.5) or deck 11 (F10.0).
struct SixValues {
    double v[6] = {};
    double operator()(int i) const { return v[i - 1]; }
};

// Field i occupies columns 10i+1 to 10i+10, so the six values fill columns 11 to 70. A field
// punched without a point gets the implied decimals: with 5, 1234567 reads as 12.34567.
SixValues readValues(std::string_view card, int implied) {
    SixValues out;
    model::CardDecoder decoder(card);
    for (int i = 1; i <= 6; ++i) out.v[i - 1] = decoder.real(1 + 10 * i, 10 + 10 * i, implied, i + 1);
    decoder.finish();
    return out;
}

// Appends one profile level; false (with message 22) when the table is full.
void appendLevel(double z, double speed, double directionDegrees) {
    if (CURTAB.NCPRF >= kMaxLevels) {
        MSGINP(22);
        return;
    }
    const int n = ++CURTAB.NCPRF;
    CURTAB.CPRFZ(n) = z;
    CURTAB.CPRFV(n) = speed;
    CURTAB.CPRFD(n) = directionDegrees / kDegree;
}

// Levels without a direction take the default one; then every pair of levels not
// strictly ascending in Z draws message 21.
void finishProfile() {
    // Zero marks a missing direction, so an explicit 0 on a card is replaced too. This has to wait
    // until the last card is read, since a CDRN card may follow the levels it applies to.
    for (int i = 1; i <= CURTAB.NCPRF; ++i)
        if (CURTAB.CPRFD(i) == 0.0) CURTAB.CPRFD(i) = CURTAB.CDRDEF;
}

// Equal neighbours count as well: levels -50, -20, -20, 0 draw message 21 once, for the middle
// pair. The table is not reordered.
void checkAscending() {
    for (int i = 1; i < CURTAB.NCPRF; ++i)
        if (CURTAB.CPRFZ(i) >= CURTAB.CPRFZ(i + 1)) MSGINP(21);
}

bool inconsistent(double before, double after) {
    return std::fabs(before - after) / before > sp(0.05);
}

void globalReport() {
    const int lp = IOUNIT.LPRINT;
    rf::writeLine(lp, "");
    rf::write(lp, "(35X,A)", {"* * * * G L O B A L    P A R A M E T E R S * * * *"});
    rf::write(lp, "(35X,A)", {"        - - - - - -    - - - - - - - - - -        "});
    const struct {
        const char* label;
        double value;
    } lines[] = {
        {"WATER  DEPTH  - - - - - - - - - - - - - - - - =", MODCON.WDEPTH},
        {"DENSITY  OF  WATER  - - - - - - - - - - - - - =", MODCON.RHOW},
        {"ACCELERATION  DUE  TO GRAVITY - - - - - - - - =", MODCON.GRAVTY},
        {"UNIFORM X-VELOCITY OF WATER - - - - - - - - - =", HYDFAC.UCURR(1)},
        {"UNIFORM Y-VELOCITY OF WATER - - - - - - - - - =", HYDFAC.UCURR(2)},
    };
    for (const auto& line : lines) {
        rf::writeLine(lp, "");
        rf::write(lp, "(32X,A,F10.3)", {line.label, line.value});
    }
    if (CURTAB.NCPRF <= 0) return;
    rf::writeLine(lp, "");
    rf::write(lp, "(32X,A,F10.3)", {"DEFAULT DIRECTION OF PROFILED CURRENT - - - - =", CURTAB.CDRDEF});
    rf::write(lp, "(/,/,/,51X,A)", {"CURRENT PROFILES"});
    rf::write(lp, "(51X,A)", {"----------------"});
    rf::writeLine(lp, "");
    rf::write(lp, "(36X,A,20X,A,20X,A)", {"Z-ORDINATE", "CURRENT", "CURRENT"});
    rf::write(lp, "(34X,A,16X,A,20X,A)", {"W.R.T. SEA LEVEL", "VELOCITY", "DIRECTION"});
    for (int i = 1; i <= CURTAB.NCPRF; ++i)
        rf::write(lp, "(34X,F10.3,18X,F10.3,18X,F10.3)", {CURTAB.CPRFZ(i), CURTAB.CPRFV(i), CURTAB.CPRFD(i)});
}

}  // namespace

void RC6() {
    // Cleared before the header is checked, so a rejected deck still leaves no uniform current or
    // profile behind.
    HYDFAC.UCURR.fill(0.0);
    CURTAB.CDRDEF = 0.0;
    CURTAB.NCPRF = 0;
    const bool echo = option(opt::PRCE);
    if (echo) PAGHDR();
    loads::DeckCards deck(6);
    const int lp = IOUNIT.LPRINT;
    if (echo) {
        rf::writeLine(lp, "");
        rf::writeLine(lp, "     DECK 6");
    }
    if (!deck.headerAccepted("GLOB")) return;
    const bool absent = deck.absent();
    bool levels = false;
    while (!absent && deck.next()) {
        const SixValues v = readValues(deck.card(), 5);
        const FixedText<4> key = deck.keyword();
        if (echo) {
            rf::write(lp, "(5X,A4,A2,A4,6F10.3)",
                      {deck.endMarker(), deck.echoChars(), key, v(1), v(2), v(3), v(4), v(5), v(6)});
        }
        if (key == "FLPR") {
            const double before = MODCON.RHOW;
            // Depth and density change only for a positive field, whereas the three current
            // components are taken as read, so zeros there cancel a current set by an earlier
            // card.
            if (v(1) > 0.0) MODCON.WDEPTH = v(1);
            if (v(2) > 0.0) MODCON.RHOW = v(2);
            for (int i = 1; i <= 3; ++i) HYDFAC.UCURR(i) = v(i + 2);
            if (inconsistent(before, MODCON.RHOW)) MSGINP(32);
        } else if (key == "ACCG") {
            const double before = MODCON.GRAVTY;
            if (v(1) > 0.0) MODCON.GRAVTY = v(1);
            if (inconsistent(before, MODCON.GRAVTY)) MSGINP(33);
        } else if (key == "CPRF") {
            appendLevel(v(1), v(2), v(3));
            CURTAB.ICURMD = 1;
            levels = true;
        } else if (key == "CDRN") {
            CURTAB.CDRDEF = v(1) / kDegree;
        } else if (!(key == "XXXX" || key.isBlank())) {
            // An unknown keyword ends the deck at once: cards after it are not read, and the
            // default directions, the report and the order check are skipped.
            MSGINP(10, wordToInt(key.view()), 6);
            return;
        }
    }
    if (levels) finishProfile();
    if (!option(opt::NOGL)) {
        PAGHDR();
        globalReport();
    }
    if (CURTAB.NCPRF >= 2) checkAscending();
}

void RC11() {
    const bool equivalent = option(opt::EQON);
    for (int s = 1; s <= 3; ++s) {
        HYDFAC.FACHYD(s) = 1.0;
        HYDFAC.FACDRG(s) = equivalent ? 0.0 : 1.0;
        HYDFAC.FACAMS(s) = equivalent ? 0.0 : 1.0;
        HYDFAC.FACSLM(s) = 0.0;
    }
    HYDFAC.SCALF = 1.0;
    const double ratio = MODCON.GRAVTY / sp(9.81);
    // Kinematic viscosity goes with length squared, so the metric 1.57E-6 is scaled by the square
    // of the gravity ratio. With gravity 32.2 the ratio is 3.282 and VISC becomes about 1.69E-5.
    HYDFAC.VISC = sp(1.57E-6) * ratio * ratio;
    CURTAB.CDRDEF = 0.0;

    loads::DeckCards deck(11);
    loads::deckTitle(11);
    const int lp = IOUNIT.LPRINT;
    if (!deck.headerAccepted("HYPC")) return;
    const bool absent = deck.absent();
    // The index arithmetic below relies on this order: four factors for each of three structures,
    // then the single cards. Inserting a key shifts the branch numbers after it.
    static const char kKeys[] = "HYD1DRG1AMS1SLM1HYD2DRG2AMS2SLM2HYD3DRG3AMS3SLM3SC1/CURRCPRFCDRNXXXXXXXX";
    bool profileCards = false;
    while (!absent && deck.next()) {
        const SixValues v = readValues(deck.card(), 0);
        const FixedText<4> key = deck.keyword();
        rf::write(lp, "(5X,A4,A2,A4,6F10.5)",
                  {deck.endMarker(), deck.echoChars(), key, v(1), v(2), v(3), v(4), v(5), v(6)});
        int index = 0;
        FNDKY4(kKeys, 18, key, index);
        if (index >= 1 && index <= 12) {
            // DRG2 is key 6: (6 - 1) / 4 + 1 gives structure 2, and the remainder 1 selects
            // FACDRG.
            const int s = (index - 1) / 4 + 1;
            switch ((index - 1) % 4) {
                case 0: HYDFAC.FACHYD(s) = v(1); break;
                case 1: HYDFAC.FACDRG(s) = v(1); break;
                case 2: HYDFAC.FACAMS(s) = v(1); break;
                default: HYDFAC.FACSLM(s) = v(1); break;
            }
        } else if (index == 13) {
            if (v(1) > 1.0) HYDFAC.SCALF = v(1);
            // A viscosity of 0 or less would give a negative or infinite Reynolds number.
            if (v(2) > 0.0) HYDFAC.VISC = v(2);
        } else if (index == 14) {
            for (int i = 1; i <= 3; ++i) HYDFAC.UCURR(i) = v(i);
            // A depth of 0 or less would put the sea bed at or above the water level.
            if (v(4) > sp(1.0E-6)) MODCON.WDEPTH = v(4);
        } else if (index == 15) {
            // The first CPRF card of this deck discards the levels already stored; later ones
            // append. Without such a card the earlier profile stays in force.
            if (!profileCards) CURTAB.NCPRF = 0;
            profileCards = true;
            appendLevel(v(1), v(2), v(3));
        } else if (index == 16) {
            CURTAB.CDRDEF = v(1) / kDegree;
        } else if (index == 0) {
            MSGINP(16, wordToInt(key.view()));
            rf::write(lp, "(/,' ****',A4,A2,A4,7F10.5)",
                      {deck.endMarker(), deck.echoChars(), key, v(1), v(2), v(3), v(4), v(5), v(6)});
        }
    }
    if (profileCards && CURTAB.NCPRF > 0) {
        finishProfile();
        checkAscending();
    }
    if (option(opt::RNDD)) {
        // Elements lie in one run per structure, and first counts those before structure s: with
        // 40 and 25 elements, structure 2 covers 41 to 65.
        int first = 0;
        for (int s = 1; s <= std::min(STRDAT.NSTRUC, 3); ++s) {
            for (int e = first + 1; e <= first + STRDAT.NELS(s) && e < model::kElementCapacity; ++e) {
                if (std::abs(ELMTAB.ELEM(6, e)) != model::kTUBE) continue;
                const int g = ELMTAB.ELEM(5, e);
                if (g < 1 || g > model::kGeometryCapacity) continue;
                // P6 times the drag factor should be 0.75 within 0.01: P6 of 0.75 passes with
                // factor 1, but factor 0.9 gives 0.675. The first mismatch ends the check.
                if (std::fabs(GEOTAB.P6(g) * HYDFAC.FACDRG(s) - sp(0.75)) > sp(0.01)) {
                    MSGINP(25);
                    return;
                }
            }
            first += STRDAT.NELS(s);
        }
    }
}

void loadsUnitDefaults() {
    SECPRP.ANGTOL = sp(0.14);
    WAVTAB.NWAVE = 0;
}

}  // namespace osk
