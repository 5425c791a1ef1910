// Deck 8 (ELMT: the hydrodynamic error limits) and deck 10 (TINT: the time
// segments of the analysis, the start step and time, the stationary values).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "flooding/floodstep.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/deckread.h"
#include "launch/decks.h"
#include "launch/launchstate.h"
#include "model/cardread.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Reads `count` reals of width 10 from column 11, or comma fields 2.. in the
// comma form (at most `commaCount` of them).
template <std::size_t N>
std::array<double, N> readReals(std::string_view card, std::size_t commaCount) {
    std::array<double, N> v{};
    model::CardDecoder d(card);
    for (std::size_t k = 0; k < N; ++k) {
        if (d.comma() && k >= commaCount) break;
        const int first = 11 + 10 * static_cast<int>(k);
        v[k] = d.real(first, first + 9, 0, 2 + static_cast<int>(k));
    }
    d.finish();
    return v;
}

void deckTitle(std::string_view title) {
    rf::write(IOUNIT.LPRINT, "(5X,A)", {title});
    rf::writeLine(IOUNIT.LPRINT, "     -------");
}

bool option(int k) { return JOBCOM.IOPT(k) == 1; }

int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, -2147483647LL, 2147483647LL)); }

// The whole step nearest a card's real field (a half upward), of either sign:
// -5.0 is step -5, as 5.0 is step 5.
int stepNumber(double v) { return launch::truncateToInt(std::floor(v + 0.5)); }

// A TIME card runs as many steps as its last step less its first: one whose last
// step is below its first would run no step and still end the run as if it had.  It
// is an input error naming the card and both steps, so that the launch does not start
// (and a continuation leaves its restart file as it was).
bool lastStepBelowFirst(int card, int last, int first) {
    if (last >= first) return false;
    const int lp = IOUNIT.LPRINT;
    rf::writeLine(lp, "");
    rf::writeLine(lp, "");
    rf::writeLine(lp, " **** ERROR - TIME CARD " + std::to_string(card) + ": ITS LAST STEP " + std::to_string(last) +
                          " IS BELOW ITS FIRST STEP " + std::to_string(first));
    rf::writeLine(lp, "              A TIME CARD RUNS AS MANY STEPS AS ITS LAST STEP LESS ITS FIRST; THE LAST STEP COMES "
                      "FIRST ON THE CARD");
    if (JOBCOM.IRSTAG == 2)
        rf::writeLine(lp, "              IN THIS RESTART 2 THEY ARE NUMBERED ON FROM STEP " + std::to_string(TSTEP.ITIME));
    ++IOUNIT.NERROR;
    return true;
}

// A deck whose TIME cards run no step at all (each ends at the step it starts from)
// makes a launch that computes nothing: it runs, with a warning naming the cards.
// With option LDOP it generates no loads either: the warning says how to get them.
void warnNoStep(int cards, int step) {
    const int lp = IOUNIT.LPRINT;
    rf::writeLine(lp, "");
    rf::writeLine(lp, "");
    if (cards == 1)
        rf::writeLine(lp, " **** WARNING **** TIME CARD 1: ITS LAST STEP " + std::to_string(step) +
                              " IS ITS FIRST STEP - THE LAUNCH RUNS NO STEP");
    else
        rf::writeLine(lp, " **** WARNING **** TIME CARDS 1 TO " + std::to_string(cards) +
                              ": THE LAST STEP OF EACH IS ITS FIRST STEP - THE LAUNCH RUNS NO STEP");
    if (option(opt::LDOP) && JOBCOM.IRSTAG != 0)
        rf::writeLine(lp, "              WITH OPTION LDOP, TIME 1.0 0.0 GIVES THE LOADS AT THE STATE IT STARTS "
                          "FROM: ONE STEP, EVALUATED, NOT INTEGRATED");
    ++NWARN;
}

// Reads the `card`-th TIME card into the next time segment, `segment` counting
// those taken; false when its steps are refused.  A card of no step takes no
// segment: the first segment of no step would end the list, and the driver would
// take one step of its time step before going on to the cards after it.
bool timeCard(const std::array<double, 6>& v, int card, int& segment) {
    const int steps = launch::timeCardSteps(v[0], v[1]);
    if (steps > 0 && segment >= kTimeSegments) {
        MSGANL(0, 10);
        return true;
    }
    const bool refused = lastStepBelowFirst(card, stepNumber(v[0]), stepNumber(v[1]));
    TSTEP.NSTEPS = launch::stepsWithTimeCard(TSTEP.NSTEPS, card, steps);
    if (v[2] > 0.0) TSTEP.DT(4) = v[2];
    for (int k = 1; k <= 3; ++k) TSTEP.DT(k) = TSTEP.DT(4);
    if (steps > 0) {
        ++segment;
        TSEGS.SEGNST(segment) = steps;
        TSEGS.SEGDT(segment) = TSTEP.DT(4);
    }
    if (card == 1) {
        TSEGS.SEGIS0 = v[1] + 0.5;
        TSEGS.SEGT0 = v[3];
        if (JOBCOM.IRSTAG == 0 || JOBCOM.IRSTAG == 1) {
            TSTEP.TIMNOW = v[3];
            TSTEP.ITIME = clampToInt(static_cast<long long>(stepNumber(v[1])) + 1);
        }
    }
    return !refused;
}

void timeDefaults() {
    auto& t = TSTEP;
    if (JOBCOM.IRSTAG == 0 || JOBCOM.IRSTAG == 1) {
        const int n = 6 * std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
        for (int k = 1; k <= n; ++k) t.ERR.data()[k - 1] = 0.0;
    }
    TSEGS.SEGNST.fill(0);
    t.spareInts.fill(0);
    t.DT.fill(sp(0.1));
    TSEGS.SEGDT(1) = sp(0.1);
    t.NSTEPS = launch::kStepsWithoutTimeCard;
    TSEGS.SEGNST(1) = launch::kStepsWithoutTimeCard;
    t.TLIMIT = sp(1000.0);
    if (JOBCOM.IRSTAG == 0 || JOBCOM.IRSTAG == 1 || option(opt::LDOP)) {
        // A continuation with option CONF goes on with the flooding its file holds.
        if (JOBCOM.IRSTAG == 2 && option(opt::CONF)) restartFloodingClock(t.TIMNOW);
        t.ITIME = 1;
        t.TIMNOW = 0.0;
    }
    t.INTSCH = option(opt::EQON) ? 2 : 1;
    const double f = MODCON.GRAVTY / sp(9.81);
    t.DTMIN = sp(0.001);
    t.DTMAX = sp(10.0);
    t.STAGE = 0;
    for (int k = 1; k <= 3; ++k) {
        t.STAV(k) = sp(0.25) * f;
        t.STAV(k + 3) = sp(0.001) * f;
        t.STAA(k) = sp(0.05) * f;
        t.STAA(k + 3) = sp(0.0002) * f;
    }
}

// The steps of the analysis are numbered from ITIME on (the restart file's in a
// continuation) and the loop counts them from 1; after the last one both counters
// hold the number of the step after it, which the restart file keeps.  Steps that
// would take either beyond the largest step number are an input error, so that
// the analysis does not start.
void checkStepNumbers() {
    const long long first = TSTEP.ITIME, steps = TSTEP.NSTEPS;
    if (steps < 1 || std::max(first, 1LL) + steps <= kLargestStepNumber) return;
    const int lp = IOUNIT.LPRINT;
    rf::writeLine(lp, "");
    rf::writeLine(lp, "");
    rf::writeLine(lp, " **** ERROR - THE " + std::to_string(steps) + " TIME STEPS FROM STEP " + std::to_string(first) +
                          " ON COUNT BEYOND THE LARGEST STEP NUMBER " + std::to_string(kLargestStepNumber));
    ++IOUNIT.NERROR;
}


}  // namespace

int launch::timeCardSteps(double last, double first) {
    return clampToInt(static_cast<long long>(stepNumber(last)) - stepNumber(first));
}

int launch::stepsWithTimeCard(int stepsBefore, int card, int cardSteps) {
    return clampToInt(static_cast<long long>(card == 1 ? 0 : stepsBefore) + cardSteps);
}

void RC8() {
    const int lp = IOUNIT.LPRINT;
    if (JOBCOM.IRSTAG == 2) PAGHDR();
    launch::DeckSection section(8);
    deckTitle("DECK  8");
    int header = 0;
    FNDKY4("ELMTNONE", 2, section.word(), header);
    if (header == 0) {
        MSGINP(3, wordToInt("ELMT"), wordToInt("NONE"));
        return;
    }
    if (header == 2) return;
    while (section.next()) {
        const std::string_view card = section.card();
        const auto v = readReals<3>(card, 7);
        rf::write(lp, "(5X,A,3F10.5)", {card.substr(0, 10), v[0], v[1], v[2]});
        int key = 0;
        FNDKY4("ERRL", 1, section.keyword(), key);
        if (key == 0) {
            MSGINP(16, wordToInt(section.keyword().view()));
            rf::write(lp, "(A,A,3F10.5)", {" ****", card.substr(0, 10), v[0], v[1], v[2]});
            continue;
        }
        if (v[0] > 0.0) MODCON.FRNSQL = v[0];
        if (v[1] > 0.0) MODCON.VPRATL = v[1];
        if (v[2] > 0.0) MODCON.VALANG = v[2] * MODCON.PI / sp(180.0);
    }
}

void RC10() {
    const int lp = IOUNIT.LPRINT;
    timeDefaults();
    launch::DeckSection section(10);
    deckTitle("DECK 10");
    int header = 0;
    FNDKY4("TINTNONE", 2, section.word(), header);
    if (header == 0) {
        MSGINP(3, wordToInt("TINT"), wordToInt("NONE"));
        return;
    }
    int cards = 0, segment = 0;  // TIME cards read, segments they took
    bool stepsRefused = false;
    int lastStep = 0;  // of the last TIME card
    while (header == 1 && section.next()) {
        const std::string_view card = section.card();
        const auto v = readReals<6>(card, 6);
        const std::string_view head = card.substr(0, 10);
        rf::write(lp, "(5X,A,5X,I5,5X,I5,2F10.5)", {head, stepNumber(v[0]), stepNumber(v[1]), v[2], v[3]});
        int key = 0;
        FNDKY4("TIMESTAVSTAA", 3, section.keyword(), key);
        switch (key) {
            case 1:
                stepsRefused = !timeCard(v, ++cards, segment) || stepsRefused;
                lastStep = stepNumber(v[0]);
                break;
            case 2:
                for (int k = 1; k <= 6; ++k) TSTEP.STAV(k) = v[static_cast<std::size_t>(k - 1)];
                break;
            case 3:
                for (int k = 1; k <= 6; ++k) TSTEP.STAA(k) = v[static_cast<std::size_t>(k - 1)];
                break;
            default:
                MSGINP(16, wordToInt(section.keyword().view()));
                rf::write(lp, "(A,A,6F10.5)", {" ****", head, v[0], v[1], v[2], v[3], v[4], v[5]});
                break;
        }
    }
    if (cards > 0 && !stepsRefused && TSTEP.NSTEPS == 0) warnNoStep(cards, lastStep);
    checkStepNumbers();
    if (RKRDAT.NCNPT == 0) return;
    // A launch set up from its decks starts locked in pitch while its jacket lies
    // along the barge's tracks; one that goes on from a restart file keeps the lock
    // its file's run left, as the jacket may pitch freely at a relative pitch still
    // within that tolerance.
    if (LCONTC.stateFromFile == 0) TSTEP.NR(5) = std::fabs(TSTEP.RPOSN(5)) < sp(0.00001) ? 1 : 0;
    if (option(opt::EQON)) TSTEP.NR.fill(1);
}

}  // namespace osk
