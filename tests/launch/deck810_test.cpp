// Decks 8 and 10 and the end time of the analysis: the defaults, the time
// segments with TOTTIM against sums worked out by hand, the restart stages, the
// freedom locks of the tail, and the error limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "launch/decks.h"
#include "launch_fixture.h"
#include "model/launchblocks.h"

namespace osk {
namespace {

using launchtest::reals;
using modeltest::section;

bool hasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.substr(0, l.find_last_not_of(' ') + 1) == text;
    });
}

// A TIME card: last step, start step, time step, start time.
std::string timeCard(double last, double start, double step, double t0) { return reals("TIME", {last, start, step, t0}); }

double endTime() {
    double t = -1.0;
    TOTTIM(0, t);
    return t;
}

class Deck10Test : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        MODCON.GRAVTY = sp(9.81);
    }
    void run(const std::vector<std::string>& cards) {
        cardFile(section(10, "TINT", cards));
        RC10();
    }
};

TEST_F(Deck10Test, DefaultsWithoutCards) {
    for (const int units : {2, 1}) {
        MODCON.GRAVTY = units == 2 ? sp(9.81) : sp(32.2);
        run({});
        EXPECT_EQ(TSTEP.NSTEPS, 100);
        EXPECT_EQ(TSEGS.SEGNST(1), 100);
        EXPECT_EQ(TSEGS.SEGNST(2), 0);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(TSTEP.DT(k), sp(0.1));
        EXPECT_EQ(TSEGS.SEGDT(1), sp(0.1));
        EXPECT_EQ(TSTEP.TLIMIT, 1000.0);
        EXPECT_EQ(TSTEP.DTMIN, sp(0.001));
        EXPECT_EQ(TSTEP.DTMAX, 10.0);
        EXPECT_EQ(TSTEP.ITIME, 1);
        EXPECT_EQ(TSTEP.TIMNOW, 0.0);
        EXPECT_EQ(TSTEP.INTSCH, 1);
        // The stationary values scale with g/9.81.
        const double f = units == 2 ? 1.0 : 32.2 / 9.81;
        EXPECT_NEAR(TSTEP.STAV(1), 0.25 * f, 1e-6 * f);
        EXPECT_NEAR(TSTEP.STAV(6), 0.001 * f, 1e-9 * f);
        EXPECT_NEAR(TSTEP.STAA(3), 0.05 * f, 1e-7 * f);
        EXPECT_NEAR(TSTEP.STAA(4), 0.0002 * f, 1e-10 * f);
        // 100 steps of 0.1 s.
        EXPECT_NEAR(endTime(), 10.0, 1e-5);
    }
    EXPECT_TRUE(hasLine(listing(), "     DECK 10"));
    EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
}

TEST_F(Deck10Test, OneSegmentWithStartTime) {
    run({timeCard(100, 0, 0.05, 2.0)});
    EXPECT_EQ(TSTEP.NSTEPS, 100);
    EXPECT_EQ(TSEGS.SEGNST(1), 100);
    EXPECT_EQ(TSEGS.SEGDT(1), 0.05);
    EXPECT_EQ(TSTEP.ITIME, 1);
    EXPECT_EQ(TSTEP.TIMNOW, 2.0);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(TSTEP.DT(k), 0.05);
    EXPECT_EQ(TSEGS.SEGIS0, 0.5);
    // 2.0 + 100 x 0.05.
    EXPECT_NEAR(endTime(), 7.0, 1e-12);
    // The echo: columns 1-10 (the last card carries END), the step numbers, step and time.
    EXPECT_TRUE(hasLine(listing(), "      END  TIME       100         0   0.05000   2.00000"));
}

TEST_F(Deck10Test, SeveralSegmentsRunAllTheirSteps) {
    run({timeCard(3, 0, 0.1, 0.0), timeCard(5, 3, 0.25, 0.3)});
    EXPECT_EQ(TSTEP.NSTEPS, 5);
    EXPECT_EQ(TSEGS.SEGNST(1), 3);
    EXPECT_EQ(TSEGS.SEGNST(2), 2);
    // Start step, start time and TIMNOW come from the first card.
    EXPECT_EQ(TSEGS.SEGT0, 0.0);
    EXPECT_EQ(TSEGS.SEGIS0, 0.5);
    EXPECT_EQ(TSTEP.TIMNOW, 0.0);
    EXPECT_EQ(TSTEP.ITIME, 1);
    EXPECT_EQ(TSTEP.DT(4), 0.25);
    // 3 x 0.1 + 2 x 0.25.
    EXPECT_NEAR(endTime(), 0.8, 1e-12);
    EXPECT_EQ(TSEGS.SEGDT(1), 0.1);
}

TEST_F(Deck10Test, ZeroStepTakesTheStepInForce) {
    TSEGS.SEGDT(2) = 99.0;  // a stale value of an earlier analysis
    run({timeCard(10, 0, 0.2, 0.0), timeCard(14, 10, 0.0, 0.0), reals("STAV", {1, 2, 3, 4, 5, 6})});
    EXPECT_EQ(TSEGS.SEGDT(2), 0.2);
    EXPECT_EQ(TSTEP.DT(1), 0.2);
    EXPECT_NEAR(endTime(), 14 * 0.2, 1e-12);
    EXPECT_EQ(TSTEP.STAV(6), 6.0);
    EXPECT_EQ(TSEGS.SEGIS0, 0.5);  // STAV leaves the start alone
}

// The step numbers of a TIME card are its reals rounded to the nearest whole step
// (a half upward), whatever their sign: the echo, the count and the first step
// number all take them so.
TEST_F(Deck10Test, StepNumbersRoundedToTheNearestOfEitherSign) {
    struct Case {
        double last, first;  // the card's reals
        int lastStep, firstStep;  // the whole steps they stand for, by hand
    };
    const Case cases[] = {
        {10.0, -5.0, 10, -5},    {-0.4, -1.6, 0, -2},   {-5.3, -5.7, -5, -6},  {4.6, -4.6, 5, -5},
        {2.5, -2.5, 3, -2},      {-1.5, -3.5, -1, -3},  {-4.9999, -10.0001, -5, -10},
        {-0.4999, -0.5001, 0, -1}, {1234.4, 0.4999, 1234, 0}, {-20.0, -9999.0, -20, -9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.last << " " << c.first);
        resetRunState();
        SetUp();
        run({timeCard(c.last, c.first, 0.1, 0.0)});
        char echo[80];
        std::snprintf(echo, sizeof echo, "      END  TIME     %5d     %5d   0.10000   0.00000", c.lastStep, c.firstStep);
        EXPECT_TRUE(hasLine(listing(), echo)) << echo;
        EXPECT_EQ(TSTEP.NSTEPS, c.lastStep - c.firstStep);
        EXPECT_EQ(TSEGS.SEGNST(1), c.lastStep - c.firstStep);
        EXPECT_EQ(TSTEP.ITIME, c.firstStep + 1);
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    }
}

// A TIME card of no step takes no segment: the cards after it run all their
// steps, each at its own time step, and the step it gives is the step in force.
TEST_F(Deck10Test, CardOfNoStepTakesNoSegment) {
    run({timeCard(20, 0, 0.05, 2.0), timeCard(20, 20, 0.1, 0.0), timeCard(40, 20, 0.05, 0.0),
         timeCard(40, 40, 0.2, 0.0)});
    EXPECT_EQ(TSTEP.NSTEPS, 40);
    EXPECT_EQ((std::array{TSEGS.SEGNST(1), TSEGS.SEGNST(2), TSEGS.SEGNST(3)}), (std::array{20, 20, 0}));
    EXPECT_EQ((std::array{TSEGS.SEGDT(1), TSEGS.SEGDT(2), TSTEP.DT(1)}), (std::array{0.05, 0.05, 0.2}));
    // 2.0 + 40 x 0.05.
    EXPECT_NEAR(endTime(), 4.0, 1e-12);
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL + NWARN, 0);
}

TEST_F(Deck10Test, EleventhTimeCardIsRefused) {
    std::vector<std::string> cards;
    for (int k = 0; k < 11; ++k) cards.push_back(timeCard(2.0 * (k + 1), 2.0 * k, 0.1 * (k + 1), 0.0));
    run(cards);
    EXPECT_EQ(TSTEP.NSTEPS, 20);
    EXPECT_EQ(TSEGS.SEGNST(10), 2);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(hasLine(listing(), " **** ERROR **** TO MANY DECK 10 S"));
    // 2 x (0.1 + 0.2 + ... + 1.0) = 11.
    EXPECT_NEAR(endTime(), 11.0, 1e-12);
}

TEST_F(Deck10Test, RestartStageTwoKeepsTheClockUnlessLoadsAreGenerated) {
    JOBCOM.IRSTAG = 2;
    TSTEP.TIMNOW = 12.5;
    TSTEP.ITIME = 126;
    run({timeCard(50, 0, 0.1, 0.0)});
    EXPECT_EQ(TSTEP.TIMNOW, 12.5);
    EXPECT_EQ(TSTEP.ITIME, 126);
    JOBCOM.IOPT(opt::LDOP) = 1;
    run({});
    EXPECT_EQ(TSTEP.TIMNOW, 0.0);
    EXPECT_EQ(TSTEP.ITIME, 1);
}

// The steps are numbered from ITIME on (a new run's first TIME card sets it, a
// continuation keeps the restart file's), and both ITIME and the loop's count end
// one past the last step: steps that would take them beyond 2147483647 are one
// input error, the last steps that fit and a launch of no steps are not.
TEST_F(Deck10Test, StepsNumberedBeyondTheLargestStepNumberAreAnInputError) {
    struct Case {
        const char* name;
        int stage, itime;  // the restart stage, ITIME before the deck
        std::vector<std::string> cards;
        const char* error;  // the message, "" for none
    };
    const std::string top = "      TIME2147483646";
    const Case cases[] = {
        {"new run: steps 2147483637-2147483646", 0, 0, {top + "2147483636       0.1"}, ""},
        {"new run: steps 2147483638-2147483647", 0, 0, {"      TIME21474836472147483637       0.1"},
         " **** ERROR - THE 10 TIME STEPS FROM STEP 2147483638 ON COUNT BEYOND THE LARGEST STEP NUMBER 2147483647"},
        {"continuation: 100 steps from step 2147483547", 2, 2147483547, {timeCard(200, 100, 0.05, 5.0)}, ""},
        {"continuation: 100 steps from step 2147483548", 2, 2147483548, {timeCard(200, 100, 0.05, 5.0)},
         " **** ERROR - THE 100 TIME STEPS FROM STEP 2147483548 ON COUNT BEYOND THE LARGEST STEP NUMBER 2147483647"},
        {"continuation: 100 steps from step 2147483647", 2, 2147483647, {timeCard(200, 100, 0.05, 5.0)},
         " **** ERROR - THE 100 TIME STEPS FROM STEP 2147483647 ON COUNT BEYOND THE LARGEST STEP NUMBER 2147483647"},
        {"continuation: the 100 steps of deck 10 without cards", 2, 2147483647, {},
         " **** ERROR - THE 100 TIME STEPS FROM STEP 2147483647 ON COUNT BEYOND THE LARGEST STEP NUMBER 2147483647"},
        {"continuation: no steps from step 2147483647", 2, 2147483647, {timeCard(100, 100, 0.05, 5.0)}, ""},
        {"continuation: 2147483646 steps from step -5", 2, -5, {"      TIME2147483646         0       0.1"}, ""},
        {"continuation: 2147483647 steps from step -5", 2, -5, {"      TIME2147483647         0       0.1"},
         " **** ERROR - THE 2147483647 TIME STEPS FROM STEP -5 ON COUNT BEYOND THE LARGEST STEP NUMBER 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IOUNIT.NERROR = 0;
        JOBCOM.IRSTAG = c.stage;
        TSTEP.ITIME = c.itime;
        run(c.cards);
        const bool refused = *c.error != '\0';
        EXPECT_EQ(IOUNIT.NERROR, refused ? 1 : 0);
        if (refused) {
            EXPECT_TRUE(hasLine(listing(), c.error));
        }
    }
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

TEST_F(Deck10Test, FreedomLocksOfTheTail) {
    struct Case {
        int ncnpt;
        double pitch;
        bool eqon;
        int pitchLock, otherLock, scheme;
    };
    for (const Case& c : {Case{1, 0.0, false, 1, 0, 1}, Case{1, 0.01, false, 0, 0, 1}, Case{1, 0.01, true, 1, 1, 2},
                          Case{0, 0.0, false, 0, 0, 1}}) {
        TSTEP.NR.fill(0);
        RKRDAT.NCNPT = c.ncnpt;
        TSTEP.RPOSN(5) = c.pitch;
        JOBCOM.IOPT(opt::EQON) = c.eqon ? 1 : 0;
        run({});
        EXPECT_EQ(TSTEP.NR(5), c.pitchLock);
        EXPECT_EQ(TSTEP.NR(1), c.otherLock);
        EXPECT_EQ(TSTEP.INTSCH, c.scheme);
    }
}

TEST_F(Deck10Test, UnknownKeywordGoesOn) {
    run({reals("TIMX", {1, 2, 3, 4, 5, 6}), timeCard(20, 0, 0.5, 0.0)});
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(hasLine(listing(), " ****      TIMX   1.00000   2.00000   3.00000   4.00000   5.00000   6.00000"));
    EXPECT_EQ(TSTEP.NSTEPS, 20);
}

class Deck8Test : public modeltest::ModelFixture {};

TEST_F(Deck8Test, ErrorLimits) {
    // Values of 0 or below keep the limit; the angle is entered in degrees.
    cardFile(section(8, "ELMT", {reals("ERRL", {0.05, 0.0, 5.0}), reals("ERRX", {1, 1, 1}), reals("ERRL", {-1.0, 0.2, 0.0})}));
    RC8();
    EXPECT_EQ(MODCON.FRNSQL, 0.05);
    EXPECT_EQ(MODCON.VPRATL, 0.2);
    EXPECT_NEAR(MODCON.VALANG, 0.0872665, 1e-6);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    const auto lines = listing();
    EXPECT_TRUE(hasLine(lines, "     DECK  8"));
    EXPECT_TRUE(hasLine(lines, "           ERRL   0.05000   0.00000   5.00000"));
    EXPECT_TRUE(hasLine(lines, " ****      ERRX   1.00000   1.00000   1.00000"));

    resetRunState();
    IOUNIT.LPRINT = 41;
    IOUNIT.LCARD = 42;
    cardFile(section(8, "ITLM", {reals("ERRL", {1, 1, 1})}));
    RC8();
    EXPECT_EQ(MODCON.FRNSQL, sp(0.04));
    EXPECT_NE(listingText().find(" **** ERROR - DECK HEADER NOT RECOGNISED ELMT OR NONE EXPECTED - PROGRAM HALTED"),
              std::string::npos);
}

}  // namespace
}  // namespace osk
