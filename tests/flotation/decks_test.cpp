// Decks 8, 9 and 10 of the flotation set-up: defaults, card kinds, range
// errors, the table limits and the stiffness-check analyses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flot_fixture.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"

namespace osk {
namespace {

using flottest::adef;
using flottest::itlm;
using flottest::kBlank;
using flottest::kDeg;
using flottest::section;
using flottest::trst;

// A jacket of mass 1000 with diagonal inertias 4000, 9000 and 16000.
const flottest::Structure kJacket{1000.0, {0.0, 0.0, 10.0}, {4000.0, 0.0, 0.0, 9000.0, 0.0, 16000.0}};

// ---------------------------------------------------------------- deck 10

class Deck10Test : public flottest::FlotFixture {
protected:
    // Builds a one-section deck 10 and reads it at once, so options, structures and deck 8 limits
    // have to be in place before the call. The header word is a parameter so that a test can pass
    // a wrong one.
    void run(const std::vector<std::string>& cards, const std::string& word = "ADEF") {
        cardFile(section(10, word, cards));
        RC10E();
    }
    // Gathers the ten integers of analysis a for comparison in one go. As the cases below show,
    // they are the kind (1 EQON, 2 STRX or STRY, 3 the OB cards), the axis from 1 to 6, then first
    // and last combination, sequence and increment, and a ninth word that is 1 for the STRY card
    // with a restraint.
    static std::vector<int> words(int a) {
        std::vector<int> w;
        for (int k = 1; k <= 10; ++k) w.push_back(NADEFS(k, a));
        return w;
    }
};

TEST_F(Deck10Test, CardKindsWithTheirDefaults) {
    // The expected words, step and restraint vector belong to the analysis stored in slot 1. An
    // empty rvec stands for three zeros.
    struct Case {
        const char* what;
        std::string card;
        std::vector<int> words;
        double valinc;
        std::array<double, 3> rvec;
    };
    // Rotation steps are given on the card in degrees and stored in radians, so a blank rotation
    // step is expected as 1 / kDeg.
    const double degree = 1.0 / kDeg;
    // Take the STRY card: combination 1 with a blank end becomes 1 to 1, increments stay 0 to 3,
    // the step of 2 degrees becomes 2 / kDeg, and the restraint (0, 0, 2) is scaled to unit
    // length, whereas EQON keeps (0, 3, 4) unscaled. The STRX card's ranges 2-4 and 3-6 shrink to
    // their first numbers, 2 and 3. The blank OBTZ step of 10.0 is a length, so no degree
    // conversion applies.
    const std::vector<Case> cases = {
        {"blank EQON: combination 1, sequence 1, increment 0", adef("EQON"), {1, 0, 1, 1, 1, 1, 0, 0, 0, 0}, 0.0, {}},
        {"EQON over combinations 1-3 keeps the first sequence", adef("EQON", {1, 3, 2, 5}),
         {1, 0, 1, 3, 2, 2, 0, 0, 0, 0}, 0.0, {}},
        {"EQON over sequences alone keeps them", adef("EQON", {2, 0, 2, 5, 4, 9}), {1, 0, 2, 2, 2, 5, 0, 0, 0, 0}, 0.0, {}},
        {"EQON keeps its restraint vector as given", adef("EQON", {}, {kBlank, 0.0, 3.0, 4.0}),
         {1, 0, 1, 1, 1, 1, 0, 0, 0, 0}, 0.0, {0.0, 3.0, 4.0}},
        {"STRY with restraint (0, 0, 2)", adef("STRY", {1, 0, 1, 0, 0, 3}, {2.0, 0.0, 0.0, 2.0}),
         {2, 5, 1, 1, 1, 1, 0, 3, 1, 0}, 2.0 / kDeg, {0.0, 0.0, 1.0}},
        {"STRX without restraint, blank step of one degree", adef("STRX", {2, 4, 3, 6, 0, 4}),
         {2, 4, 2, 2, 3, 3, 0, 4, 0, 0}, degree, {}},
        {"OBRX -2..2", adef("OBRX", {1, 1, 1, 1, -2, 2}, {2.0, 1.0, 1.0, 1.0}), {3, 4, 1, 1, 1, 1, -2, 2, 0, 0},
         2.0 / kDeg, {}},
        {"OBTZ with a blank step of 10.0", adef("OBTZ", {0, 2, 0, 0, -1, 1}), {3, 3, 2, 2, 1, 1, -1, 1, 0, 0}, 10.0, {}},
        {"OBRY with a blank step of one degree", adef("OBRY"), {3, 5, 1, 1, 1, 1, 0, 0, 0, 0}, degree, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The checks look at analysis 1, so each card needs an empty analysis table and cleared
        // error counts.
        fresh();
        run({c.card});
        ASSERT_EQ(NANAL, 1);
        EXPECT_EQ(words(1), c.words);
        EXPECT_DOUBLE_EQ(VALINC(1), c.valinc);
        for (int k = 1; k <= 3; ++k) EXPECT_DOUBLE_EQ(RVEC(k, 1), c.rvec[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    }
}

TEST_F(Deck10Test, RangeErrorsDropTheCardAndTheDeckGoesOn) {
    struct Case {
        std::string card;
        const char* text;
    };
    // The first pair of integers is the crane hook range, the second the flooded member range and
    // the third the increments. Each bad card has one range whose end lies below its start, such
    // as 3 to 1, so one message is expected.
    const std::vector<Case> cases = {
        {adef("EQON", {3, 1}), " **** ERROR **** TERMINAL NUMBER LESS THAN INITIAL NUMBER FOR CRANE HOOK SEQUENCES"},
        {adef("EQON", {1, 1, 4, 2}),
         " **** ERROR **** TERMINAL NUMBER LESS THAN INITIAL NUMBER FOR FLOODED MEMBER SEQUENCES"},
        {adef("STRX", {1, 1, 1, 1, 3, 2}), " **** ERROR **** TERMINAL NUMBER LESS THAN INITIAL NUMBER FOR INCREMENTS"},
        {adef("OBTZ", {1, 1, 1, 1, 3, -2}), " **** ERROR **** TERMINAL NUMBER LESS THAN INITIAL NUMBER FOR INCREMENTS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fresh();
        // The OBTZ card follows the bad one to show that reading continues. It must land in slot
        // 1, which the refused card would otherwise have taken.
        run({c.card, adef("OBTZ")});
        EXPECT_EQ(IOUNIT.NERROR, 1);
        // A reversed range counts as an ordinary error and does not raise the fatal count.
        EXPECT_EQ(IOUNIT.NFATAL, 0);
        EXPECT_TRUE(contains(c.text));
        ASSERT_EQ(NANAL, 1);  // only the good card
        EXPECT_EQ(NADEFS(1, 1), 3);
    }
}

TEST_F(Deck10Test, IncrementTotalAbove1000IsFatal) {
    // 1000 increments on one card plus the one of an equilibrium card.
    for (const int extra : {0, 1}) {
        fresh();
        // Increments are counted with both ends: 1 to 1000 makes 1000, exactly the limit, and
        // passes. The single increment of the EQON card brings the total to 1001 and gives one
        // fatal error.
        std::vector<std::string> cards = {adef("OBTZ", {1, 1, 1, 1, 1, 1000})};
        if (extra) cards.push_back(adef("EQON"));
        run(cards);
        EXPECT_EQ(IOUNIT.NFATAL, extra) << extra;
        EXPECT_EQ(contains(" **** ERROR **** TOTAL NUMBER OF INCREMENTS EXCEEDED - MAXIMUM = 1000"), extra == 1);
    }
}

TEST_F(Deck10Test, A101stAnalysisIsRefusedWithTheLimit) {
    // These cards fill the table exactly, so the STRX and EQON cards added next are numbers 101
    // and 102.
    std::vector<std::string> cards(100, adef("OBTZ"));
    cards.push_back(adef("STRX", {1, 1, 1, 1, 0, 3}));
    cards.push_back(adef("EQON"));
    run(cards);
    EXPECT_EQ(NANAL, 100);
    // Kind 3 shows that slot 100 still holds an OBTZ card. An overwrite by a refused card would
    // leave 2 (STRX) or 1 (EQON) here.
    EXPECT_EQ(NADEFS(1, 100), 3);
    // Each refused card reports for itself, hence two fatal errors and two messages.
    EXPECT_EQ(IOUNIT.NFATAL, 2);
    EXPECT_EQ(count(" **** ERROR **** TOTAL NUMBER OF ANALYSES EXCEEDED - MAXIMUM =  100"), 2);
    // The refused cards add no increments: 100 in all.
    EXPECT_FALSE(contains("INCREMENTS EXCEEDED"));
}

TEST_F(Deck10Test, StiffnessCheckBuildsSevenAnalysesFromTheMovementLimits) {
    // The order matters: deck 8 derives the movement limits from the mass properties, and deck 10
    // then takes its steps from those limits.
    structures({kJacket});
    JOBCOM.IOPT(opt::CHST) = 1;
    cardFile(section(8, "ITLM", {}));
    RC8E();
    run({});
    ASSERT_EQ(NANAL, 7);
    // One analysis for each of the six axes, moved by -1, 0 and 1 steps, where a step is half the
    // movement limit of that axis.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(words(k), (std::vector<int>{3, k, 1, 1, 1, 1, -1, 1, 0, 0})) << k;
        EXPECT_DOUBLE_EQ(VALINC(k), sp(0.5) * ITCTRL.AMAXMV(k, 1)) << k;
    }
    EXPECT_DOUBLE_EQ(VALINC(1), 1.0);  // half of sqrt(4000 / 1000)
    // The seventh analysis has increments 0 to 0, so it covers the undisplaced position alone.
    EXPECT_EQ(words(7), (std::vector<int>{3, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(IOUNIT.NFATAL, 0);

    // Cards of its own are not allowed with the check.
    fresh();
    JOBCOM.IOPT(opt::CHST) = 1;
    run({adef("EQON")});
    // The card itself is still counted, but the seven built-in analyses are not added to it.
    EXPECT_EQ(NANAL, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(contains(" **** ERROR **** NO ANALYSES MAY BE INPUT FOR A LINEAR STIFFNESS CHECK"));
}

TEST_F(Deck10Test, HeadersKeywordsEchoAndCommaForm) {
    // XXXX passes without adding an analysis or an error, so the one fatal error comes from ABCD.
    run({adef("EQON"), adef("XXXX"), adef("ABCD")});
    EXPECT_EQ(NANAL, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(contains("UNRECOGNISED CARD HEADER-ABCD-"));
    const auto lines = listing();
    EXPECT_EQ(lines.at(0), "     DECK 10");
    EXPECT_EQ(lines.at(1), "     -------");
    // The echo shows the card as it was read: blank fields print as zeros, although the stored
    // analysis has combination 1 and sequence 1.
    EXPECT_EQ(lines.at(2), "           EQON    0    0    0    0    0    0     0.000     0.000     0.000     0.000");

    fresh();
    run({adef("EQON")}, "TRST");
    // With the wrong deck header the EQON card below it is not taken as an analysis.
    EXPECT_EQ(NANAL, 0);
    EXPECT_TRUE(contains("INVALID DECK HEADER-TRST-(ADEF/NONE EXPECTED)"));
    EXPECT_EQ(IOUNIT.NFATAL, 1);

    fresh();
    JOBCOM.IFRFMT = 1;
    // An empty field between commas acts like a blank one: the missing range ends take the value
    // of their starts, giving the same words as the fixed-column OBRX card with -2 to 2.
    run({"      OBRX,1,,1,,-2,2,2.0,,,"});
    ASSERT_EQ(NANAL, 1);
    EXPECT_EQ(words(1), (std::vector<int>{3, 4, 1, 1, 1, 1, -2, 2, 0, 0}));
    EXPECT_DOUBLE_EQ(VALINC(1), 2.0 / kDeg);
}

// ---------------------------------------------------------------- deck 8

class Deck8Test : public flottest::FlotFixture {
protected:
    // Reads a deck 8 of these cards. The defaults depend on gravity and the mass properties, so
    // both must be set first; an empty list leaves the defaults alone.
    void run(const std::vector<std::string>& cards) {
        cardFile(section(8, "ITLM", cards));
        RC8E();
    }
};

TEST_F(Deck8Test, DefaultsFromTheMassPropertiesInBothUnitSystems) {
    struct Case {
        double gravity;
        double translationError;
    };
    // The translation tolerance varies inversely with gravity: 0.02 x 9.81 / 32.2 = 0.0060932. The
    // movement limits and the angular tolerance are the same in both systems.
    for (const Case c : {Case{sp(9.81), 0.02}, Case{sp(32.2), 0.0060932}}) {
        fresh();
        MODCON.GRAVTY = c.gravity;
        structures({kJacket, kJacket});
        run({});
        EXPECT_EQ(ITCTRL.MAXNIT, 100);
        for (int s = 1; s <= 2; ++s) {
            // The three translation limits are all sqrt(4000 / 1000) = 2.0, from the smallest
            // inertia; the other two diagonals would give 3 and 4. The last three limits are
            // angles in radians.
            const double limits[6] = {2.0, 2.0, 2.0, 0.025, 0.025, 0.04};
            for (int k = 1; k <= 6; ++k) {
                EXPECT_NEAR(ITCTRL.AMAXMV(k, s), limits[k - 1], 1e-8) << k;
                // The translation tolerance is wider because 0.0060932 is itself rounded to seven
                // decimals, which can be off by up to 5e-8.
                EXPECT_NEAR(ITCTRL.AMAXER(k, s), k <= 3 ? c.translationError : 0.001, k <= 3 ? 5e-8 : 1e-9) << k;
            }
        }
        EXPECT_EQ(ITCTRL.AMAXMV(1, 3), 0.0);  // no third structure
    }
}

TEST_F(Deck8Test, CardsReplaceTheDefaults) {
    structures({kJacket, kJacket});
    // The first integer after the keyword is the structure, with 0 meaning all of them. The cards
    // apply in order, so the second MMVE card works on what the first one left for structure 2.
    run({itlm("MMVE", 0, 0, {0.0, 0.0, 0.5, 0.0, 0.0, 0.0}),
         itlm("MMVE", 2, 0, {-1.0, 0.0, 0.0, 0.0, 0.0, 5.0}),
         itlm("MERR", 1, 0, {0.1, 0.1, 0.1, 0.0, 1.0, 1.0}),
         itlm("MXNI", 0, 0, {}),
         itlm("XXXX", 0, 7, {})});
    // MMVE for all structures: only the Z limit changes; a negative value keeps the default.
    for (int s = 1; s <= 2; ++s) {
        // For structure 2 this also shows that a zero on a later card keeps the value already set
        // (0.5) and does not bring back the default of 2.0.
        EXPECT_DOUBLE_EQ(ITCTRL.AMAXMV(3, s), 0.5);
        EXPECT_DOUBLE_EQ(ITCTRL.AMAXMV(1, s), 2.0);
        EXPECT_DOUBLE_EQ(ITCTRL.AMAXMV(4, s), sp(0.025));
    }
    EXPECT_DOUBLE_EQ(ITCTRL.AMAXMV(6, 1), sp(0.04));
    // Angular limits are entered in degrees and stored in radians.
    EXPECT_DOUBLE_EQ(ITCTRL.AMAXMV(6, 2), 5.0 / kDeg);
    // MERR with R4 = 0: reported once and still stored.
    EXPECT_EQ(count(" **** INPUT DATA ERROR C8F 1/ 2 ****"), 1);
    EXPECT_TRUE(contains("                ZERO MAXIMUM MOVEMENT NOT ALLOWED - USE SMALL VALUE"));
    // Zero is treated differently by the two cards: on MMVE it means no change, on MERR it is a
    // value, stored after the error is reported.
    EXPECT_EQ(ITCTRL.AMAXER(4, 1), 0.0);
    EXPECT_DOUBLE_EQ(ITCTRL.AMAXER(5, 1), 1.0 / kDeg);
    EXPECT_DOUBLE_EQ(ITCTRL.AMAXER(1, 1), 0.1);
    EXPECT_NEAR(ITCTRL.AMAXER(1, 2), 0.02, 1e-9);  // structure 2 untouched
    EXPECT_EQ(ITCTRL.MAXNIT, 0);                   // MXNI 0 is accepted
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

TEST_F(Deck8Test, StructureBeyondTheModelIsReportedAndNotApplied) {
    structures({kJacket});
    // The MERR card is all zeros on purpose: the zero check would report it too if it ran before
    // the structure number was refused.
    run({itlm("MMVE", 2, 0, {9.0, 9.0, 9.0, 9.0, 9.0, 9.0}), itlm("MERR", 3, 0, {0.0, 0, 0, 0, 0, 0}),
         itlm("PQRS", 0, 0, {})});
    EXPECT_EQ(IOUNIT.NERROR, 2);  // code 1 twice, no code 2 for the refused card
    EXPECT_EQ(IOUNIT.NFATAL, 1);  // the keyword
    EXPECT_EQ(count("           *****"), 2);
    EXPECT_EQ(count("                NON-EXISTANT STRUCTURE"), 2);
    // The limit stays at its default, so the 9.0 meant for structure 2 did not reach structure 1.
    EXPECT_DOUBLE_EQ(ITCTRL.AMAXMV(1, 1), 2.0);
    // A refused card is still echoed, as the third line of the listing.
    EXPECT_EQ(listing().at(2),
              "           MMVE    2    0     9.000     9.000     9.000     9.000     9.000     9.000");
}

// ---------------------------------------------------------------- deck 9

class Deck9Test : public flottest::FlotFixture {
protected:
    // Reads a deck 9 of these cards. Structures and track data must be set beforehand, since the
    // sets and the start position are worked out from them.
    void run(const std::vector<std::string>& cards) {
        cardFile(section(9, "TRST", cards));
        RC9E();
    }
    // Returns position set n of structure s, three coordinates followed by three angles in
    // radians, shifted from indices 1-6 to an array from 0.
    static std::array<double, 6> set(int s, int n) {
        std::array<double, 6> v{};
        for (int i = 1; i <= 6; ++i) v[static_cast<std::size_t>(i - 1)] = TRSPOS(i, s, n);
        return v;
    }
};

TEST_F(Deck9Test, ThreePos1CardsFillTheLaterSetsWithTheThird) {
    structures({kJacket});
    // The model has one structure, so the 99s of the POS3 card must not turn up in its sets.
    run({trst("POS1", {1, 2, 3, 0, 0, 0}), trst("POS1", {4, 5, 6, 0, 0, 0}), trst("POS1", {7, 8, 9, 10, 20, 30}),
         trst("POS3", {99, 99, 99, 0, 0, 0})});
    const std::array<double, 6> third = {7, 8, 9, 10 / kDeg, 20 / kDeg, 30 / kDeg};
    EXPECT_EQ(set(1, 1), (std::array<double, 6>{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(set(1, 2), (std::array<double, 6>{4, 5, 6, 0, 0, 0}));
    for (int n = 3; n <= kTrialSets; ++n) EXPECT_EQ(set(1, n), third) << n;
    // The count is that of the cards read, not of the sets filled from the last card.
    EXPECT_EQ(TRSPOS.cardCount(1), 3);
    // The start position is set 1, with the identity matrix of its zero angles.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(STRDAT.POSN(i, 1), static_cast<double>(i));
    for (int i = 1; i <= 3; ++i)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(TSTEP.TR(i, 1, c), i == c ? 1.0 : 0.0);
}

TEST_F(Deck9Test, WithoutCardsEverySetIsTheCentreOfGravity) {
    structures({kJacket});
    run({});
    for (int n : {1, 2, 100}) EXPECT_EQ(set(1, n), (std::array<double, 6>{0, 0, 10, 0, 0, 0})) << n;
    EXPECT_EQ(STRDAT.POSN(3, 1), 10.0);
}

TEST_F(Deck9Test, AnglesBuildTheBodyToGlobalMatrix) {
    structures({kJacket});
    run({trst("POS1", {0, 0, 0, 0, 0, 90})});
    // A yaw of 90 degrees turns the body x axis onto global Y and body y onto -X.
    EXPECT_NEAR(TSTEP.TR(2, 1, 1), 1.0, 1e-6);
    // The signs settle which way the matrix maps: the first index is the global axis and the last
    // the body axis. The transposed matrix would have +1 here and -1 at (2, 1, 1).
    EXPECT_NEAR(TSTEP.TR(1, 1, 2), -1.0, 1e-6);
    EXPECT_NEAR(TSTEP.TR(3, 1, 3), 1.0, 1e-12);
}

TEST_F(Deck9Test, TwoStructuresStartTheJacketAtZeroUnlessGiven) {
    structures({kJacket, {3000.0, {1, 2, 3}, {1, 0, 0, 1, 0, 1}}});
    run({trst("POS2", {5, 6, 7, 0, 0, 0})});
    // With a barge in the model the jacket's default is zero and not its centre of gravity, which
    // would show as a Z of 10.
    EXPECT_EQ(set(1, 1), (std::array<double, 6>{}));
    EXPECT_EQ(set(1, 50), (std::array<double, 6>{}));
    EXPECT_EQ(set(2, 77), (std::array<double, 6>{5, 6, 7, 0, 0, 0}));
    EXPECT_EQ(STRDAT.POSN(1, 2), 5.0);
}

TEST_F(Deck9Test, TrailingBargeHasNoSetsAndStaysAtItsCentreOfGravity) {
    structures({kJacket, {3000.0, {1, 2, 3}, {1, 0, 0, 1, 0, 1}}, {500.0, {7, 8, 9}, {1, 0, 0, 1, 0, 1}}});
    // An angle left over from before, which the reading of the deck has to replace with 0 along
    // with the other five values.
    STRDAT.POSN(4, 3) = 0.3;
    // Each structure's later sets are filled from its own last card: set 2 onward from the second
    // POS1 card, and set 1 onward from the single POS2 card.
    run({trst("POS1", {1, 1, 1, 0, 0, 0}), trst("POS1", {2, 2, 2, 0, 0, 0}), trst("POS2", {3, 3, 3, 0, 0, 0})});
    EXPECT_EQ(set(1, 2), (std::array<double, 6>{2, 2, 2, 0, 0, 0}));
    EXPECT_EQ(set(1, 100), (std::array<double, 6>{2, 2, 2, 0, 0, 0}));
    EXPECT_EQ(set(2, 100), (std::array<double, 6>{3, 3, 3, 0, 0, 0}));
    const double cg3[6] = {7, 8, 9, 0, 0, 0};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(STRDAT.POSN(i, 3), cg3[i - 1]) << i;
    EXPECT_EQ(TSTEP.TR(1, 3, 1), 1.0);
}

TEST_F(Deck9Test, StartStateCombinesJacketAndBargeFromThePinPosition) {
    // Track axes along the model axes, pins of no height, track origins at the
    // centres of gravity: the jacket given 4.0 along the track from the pin
    // stands 4.0 in X from the barge.
    structures({kJacket, {3000.0, {0, 0, 2}, {1, 0, 0, 1, 0, 1}}});
    // Only the diagonals are written, so these are identity matrices as long as the other elements
    // are still zero from the fresh state.
    for (int i = 1; i <= 3; ++i) TRKDAT.DEBT(i, i) = TRKDAT.DEJT(i, i) = 1.0;
    JOBCOM.ISTAFL = 1;
    run({trst("POS1", {4, 0, 0, 0, 0, 0}), trst("POS2", {50, 0, -3, 0, 0, 0}), trst("POS2", {60, 0, -3, 0, 0, 0})});
    EXPECT_EQ(TSTEP.RPOSN(1), 4.0);
    // The combination leaves one structure, stored as number 1. The checks that follow read the
    // combined body there, not the jacket.
    EXPECT_EQ(STRDAT.NSTRUC, 1);
    // j = (54, 0, -3) - (50, 0, -3) + (0, 0, 2); c = (1000 j + 3000 (0, 0, 2)) / 4000.
    EXPECT_DOUBLE_EQ(STRDAT.CGST(1, 1), 1.0);
    EXPECT_DOUBLE_EQ(STRDAT.CGST(3, 1), 2.0);
    // The combined body stands at the barge's position plus c less the barge's centre of gravity:
    // X = 50 + 1 - 0 = 51 and Z = -3 + 2 - 2 = -3.
    EXPECT_DOUBLE_EQ(STRDAT.POSN(1, 1), 51.0);
    EXPECT_DOUBLE_EQ(STRDAT.POSN(3, 1), -3.0);
    // Structure 1 now carries the barge's two cards; the jacket had one. Set 2 is 60 + 1 = 61 and
    // fills the sets up to 100.
    EXPECT_EQ(TRSPOS.cardCount(1), 2);
    EXPECT_DOUBLE_EQ(TRSPOS(1, 1, 2), 61.0);
    EXPECT_DOUBLE_EQ(TRSPOS(1, 1, 100), 61.0);
    EXPECT_EQ(TRSPOS.combined, 1);
}

// A barge of tracks only: the model has one structure, the barge no mass and its
// centre of gravity at the model origin.  POS2 still places it and the two
// combine: the combination is the jacket alone, at j = (travel, 0, 0) in the
// barge's axes, placed from the barge's sets (the second card fills the later
// ones).  Without POS1 the jacket starts at the pin, as on any barge, not at its
// centre of gravity's X.
TEST_F(Deck9Test, StartStateCombinesABargeOfTracksOnly) {
    struct Case {
        const char* what;
        std::vector<std::string> pos1;
        double travel;
    };
    const Case cases[] = {{"travel 4", {trst("POS1", {4, 0, 0, 0, 0, 0})}, 4.0}, {"no POS1", {}, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // The centre of gravity is given an X of 3.0 so that a jacket wrongly started there would
        // show 3 where the case without POS1 expects 0.
        structures({{kJacket.mass, {3.0, 0.0, 10.0}, kJacket.inertia}});
        for (int i = 1; i <= 3; ++i) TRKDAT.DEBT(i, i) = TRKDAT.DEJT(i, i) = 1.0;
        JOBCOM.ISTAFL = 1;
        std::vector<std::string> cards = c.pos1;
        cards.push_back(trst("POS2", {50, 0, -3, 0, 0, 0}));
        cards.push_back(trst("POS2", {60, 0, -3, 0, 0, 0}));
        run(cards);
        EXPECT_EQ(TRSPOS.combined, 1);
        EXPECT_EQ(STRDAT.NSTRUC, 1);
        EXPECT_EQ(TSTEP.RPOSN(1), c.travel);
        EXPECT_EQ(STRDAT.SMASS(1), 1000.0);
        EXPECT_DOUBLE_EQ(STRDAT.CGST(1, 1), c.travel);
        EXPECT_EQ(STRDAT.CGST(3, 1), 0.0);
        // A barge without mass adds no inertia and does not shift the common centre away from the
        // jacket's, so the six values stay exactly the same.
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(STRDAT.STRINR(i, 1), kJacket.inertia[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_DOUBLE_EQ(STRDAT.POSN(1, 1), 50.0 + c.travel);
        EXPECT_DOUBLE_EQ(STRDAT.POSN(3, 1), -3.0);
        // The jacket's travel is added to each of the barge's sets, although POS1 has at most one
        // card here.
        EXPECT_DOUBLE_EQ(TRSPOS(1, 1, 2), 60.0 + c.travel);
        EXPECT_DOUBLE_EQ(TRSPOS(1, 1, 100), 60.0 + c.travel);
        EXPECT_EQ(TRSPOS.cardCount(1), 2);
    }
}

TEST_F(Deck9Test, A101stCardOfAKindIsRefusedWithTheLimit) {
    structures({kJacket});
    std::vector<std::string> cards;
    // The X coordinate is the card's number, so a stored value tells which card it came from: set
    // 100 must read 100 and not 101.
    for (int n = 1; n <= 101; ++n) cards.push_back(trst("POS1", {static_cast<double>(n), 0, 0, 0, 0, 0}));
    run(cards);
    EXPECT_EQ(TRSPOS.cardCount(1), 100);
    EXPECT_EQ(TRSPOS(1, 1, 100), 100.0);
    EXPECT_EQ(TRSPOS(1, 2, 1), 0.0);  // nothing spilled into the barge's sets
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(contains(" **** ERROR **** TOTAL NUMBER OF POSITION SETS EXCEEDED - MAXIMUM =  100"));
}

}  // namespace
}  // namespace osk
