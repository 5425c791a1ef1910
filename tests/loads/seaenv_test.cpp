// Decks 6 and 11: the global parameters with their checks and report, the
// hydrodynamic factors, the current and its profile, in fixed and comma form.
#include <gtest/gtest.h>

#include <cmath>

#include "loads/seaenv.h"
#include "loads_fixture.h"

namespace osk::loadtest {
namespace {

// Feeds card images to the deck readers RC6 and RC11 and compares the global tables, the warning
// and error counters and the printed listing with expected values. A test builds a section with
// deckSection, hands it over with cards and then calls the reader, which leaves its results in
// globals such as MODCON, HYDFAC and CURTAB. Because that state is shared, repeated readings
// within a test either call fresh() first or deliberately build on what the last one left. The
// listing outlives fresh(), so its counts cover the whole test. The degree factor is rounded to
// single precision, as the 1e-12 angle comparisons require.
const double kDeg = static_cast<double>(57.29578f);

class Deck6 : public LoadsFixture {};

TEST_F(Deck6, FlprCardSetsDepthDensityAndCurrentAndReportsThem) {
    // The card name ends in column 10 and the values follow in fields ten columns wide: depth,
    // density, X-velocity. Shifting the text by one column changes what is read.
    cards(deckSection(6, "GLOB", {"      FLPR      150.   1025.64       0.5"}));
    RC6();
    EXPECT_EQ(MODCON.WDEPTH, 150.0);
    EXPECT_EQ(MODCON.RHOW, 1025.64);
    EXPECT_EQ(HYDFAC.UCURR(1), 0.5);
    EXPECT_EQ(HYDFAC.UCURR(2), 0.0);
    EXPECT_EQ(NWARN + IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    const std::string pad(32, ' ');
    EXPECT_TRUE(listed(std::string(35, ' ') + "* * * * G L O B A L    P A R A M E T E R S * * * *"));
    EXPECT_TRUE(listed(pad + "WATER  DEPTH  - - - - - - - - - - - - - - - - =   150.000"));
    EXPECT_TRUE(listed(pad + "DENSITY  OF  WATER  - - - - - - - - - - - - - =  1025.640"));
    EXPECT_TRUE(listed(pad + "ACCELERATION  DUE  TO GRAVITY - - - - - - - - =     9.810"));
    EXPECT_TRUE(listed(pad + "UNIFORM X-VELOCITY OF WATER - - - - - - - - - =     0.500"));
    EXPECT_TRUE(listed(pad + "UNIFORM Y-VELOCITY OF WATER - - - - - - - - - =     0.000"));
    EXPECT_EQ(count("CURRENT PROFILES"), 0);
}

TEST_F(Deck6, CommaFormReadsTheSameValues) {
    JOBCOM.IFRFMT = 1;
    cards(deckSection(6, "GLOB", {"      FLPR,150.,1025.64,0.5", "      ACCG,9.80665"}));
    RC6();
    EXPECT_EQ(MODCON.WDEPTH, 150.0);
    EXPECT_EQ(MODCON.RHOW, 1025.64);
    EXPECT_EQ(HYDFAC.UCURR(1), 0.5);
    EXPECT_EQ(MODCON.GRAVTY, 9.80665);
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL + NWARN, 0);
}

// Fixed-form fields are F10.5: without a point the last five digits are decimals.
TEST_F(Deck6, FixedFieldsAndTheirChecks) {
    // The first card has 150 right-justified in its field without a point, so it is read as 150 /
    // 100000 = 0.0015. Quantities a card does not change are expected as sp(...), because the
    // defaults are held in single precision and the 1e-12 tolerance would show the difference.
    struct Case {
        std::string card;
        double depth, density, gravity;
        int warnings;
    } cases[] = {
        {"      FLPR       150", 0.0015, sp(1025.64), sp(9.81), 0},
        {card("FLPR", fields10({"", "1025."})), 1000.0, 1025.0, sp(9.81), 0},   // blank depth keeps it
        {"      FLPR      -20.    -1000.", 1000.0, sp(1025.64), sp(9.81), 0},  // non-positive ignored
        {"      FLPR      100.     1.988", 100.0, 1.988, sp(9.81), 1},      // warning 32, value kept
        {"      ACCG      32.2", 1000.0, sp(1025.64), 32.2, 1},             // warning 33
        {"      ACCG", 1000.0, sp(1025.64), sp(9.81), 0},                   // blank field: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Without the reset the depth of 0.0015 from the first case would still be there in the
        // second, which expects the default 1000.
        fresh();
        cards(deckSection(6, "GLOB", {c.card}));
        RC6();
        EXPECT_NEAR(MODCON.WDEPTH, c.depth, 1e-12);
        EXPECT_NEAR(MODCON.RHOW, c.density, 1e-12);
        EXPECT_NEAR(MODCON.GRAVTY, c.gravity, 1e-12);
        EXPECT_EQ(NWARN, c.warnings);
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    }
    // Counted over all six cases, so 1 means that only the card with density 1.988 drew this
    // message.
    EXPECT_EQ(count(" **** WARNING - DENSITY OF WATER NOT CONSISTENT WITH UNITS CHOSEN (FLPR CARD)"), 1);
    EXPECT_EQ(count(" **** WARNING - ACCELERATION DUE TO GRAVITY NOT CONSISTENT WITH UNITS CHOSEN (ACCG CARD)"), 1);
}

TEST_F(Deck6, NoneHeaderKeepsTheDefaultsAndReportsThemUnlessNogl) {
    cards(deckSection(6, "NONE", {}));
    // A leftover current is planted before reading: the 0.0 expected below shows that the reader
    // clears it even when the section carries no cards.
    HYDFAC.UCURR(1) = 3.0;
    RC6();
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    EXPECT_EQ(MODCON.WDEPTH, 1000.0);
    EXPECT_EQ(HYDFAC.UCURR(1), 0.0);
    EXPECT_TRUE(listed(std::string(32, ' ') + "WATER  DEPTH  - - - - - - - - - - - - - - - - =  1000.000"));

    fresh();
    JOBCOM.IOPT(opt::NOGL) = 1;
    cards(deckSection(6, "NONE", {}));
    RC6();
    EXPECT_EQ(count("G L O B A L"), 1);  // only the report of the first reading
}

TEST_F(Deck6, UnknownHeaderAndKeywordAreFatal) {
    cards(deckSection(6, "GLOX", {"      FLPR      150."}));
    RC6();
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(MODCON.WDEPTH, 1000.0);
    EXPECT_EQ(count(" **** ERROR - DECK HEADER NOT RECOGNISED GLOB OR NONE EXPECTED - PROGRAM HALTED"), 1);

    fresh();
    // The unknown card comes first on purpose. With the two swapped, the depth would already be
    // 150 when the reader stops.
    cards(deckSection(6, "GLOB", {"      FLXX      150.", "      FLPR      150."}));
    RC6();
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(MODCON.WDEPTH, 1000.0);  // the reader stopped at the unknown card
    EXPECT_EQ(count("**** ERROR - UNRECOGNISED CODE FLXX IN DECK   6"), 1);
    EXPECT_EQ(count("G L O B A L"), 0);
}

TEST_F(Deck6, ProfileLevelsTakeTheDefaultDirectionAndMustAscend) {
    // Both levels lie at Z = -50, so equal heights count as not ascending. Only the second level
    // has its own direction (45); the first must get the 30 degrees of the later CDRN card.
    cards(deckSection(6, "GLOB", {"      CPRF      -50.       0.5", "      CPRF      -50.       0.8       45.",
                                  "      CDRN       30."}));
    JOBCOM.IOPT(opt::PRCE) = 1;
    RC6();
    // The offending level is still stored; the error is counted but does not shorten the table.
    ASSERT_EQ(CURTAB.NCPRF, 2);
    EXPECT_EQ(CURTAB.ICURMD, 1);
    EXPECT_NEAR(CURTAB.CPRFD(1), 30.0 / kDeg, 1e-12);  // given after the level, still applied
    EXPECT_NEAR(CURTAB.CPRFD(2), 45.0 / kDeg, 1e-12);
    EXPECT_EQ(IOUNIT.NFATAL, 1);  // one pair with the same Z
    EXPECT_EQ(count(" **** ERROR - PROFILE NOT DEFINED IN ASCENDING ORDER"), 1);
    EXPECT_TRUE(listed("     DECK 6"));
    EXPECT_EQ(count("CURRENT PROFILES"), 1);
    // Directions are kept and printed in radians: 30 / 57.29578 = 0.524.
    EXPECT_TRUE(listed(std::string(32, ' ') + "DEFAULT DIRECTION OF PROFILED CURRENT - - - - =     0.524"));
    EXPECT_TRUE(listed(std::string(34, ' ') + "   -50.000" + std::string(18, ' ') + "     0.500" +
                       std::string(18, ' ') + "     0.524"));
}

TEST_F(Deck6, TwentySixthLevelIsRefused) {
    std::vector<std::string> levels;
    // Heights run from -100 to -50 in steps of 2, so the ascending-order check stays quiet and the
    // single fatal error can only come from the table limit. The appended point keeps the last
    // digits from being taken as decimals.
    for (int i = 0; i < 26; ++i) levels.push_back(card("CPRF", fields10({std::to_string(-100 + 2 * i) + "."})));
    cards(deckSection(6, "GLOB", levels));
    RC6();
    EXPECT_EQ(CURTAB.NCPRF, 25);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(count(" **** ERROR - MANY CURRENT PROFILES DEFINED, (MAX = 25)"), 1);
}

// The records of decks before deck 6 that no reader took are passed over.
TEST_F(Deck6, FindsItsSectionAfterUnreadDecks) {
    // No reader is run for deck 53, so RC6 has to skip its records to reach the FLPR card.
    std::vector<std::string> file = deckSection(53, "NONE", {});
    for (const auto& r : deckSection(6, "GLOB", {"      FLPR       75."})) file.push_back(r);
    cards(file);
    RC6();
    EXPECT_EQ(MODCON.WDEPTH, 75.0);
}

class Deck11 : public LoadsFixture {};

TEST_F(Deck11, DefaultsWithAndWithoutEqon) {
    for (int eqon : {0, 1}) {
        fresh();
        JOBCOM.IOPT(opt::EQON) = eqon;
        // A stale slam factor, which the reader must set back to 0 with either option value. EQON
        // zeroes the drag and added mass defaults but leaves FACHYD at 1.
        HYDFAC.FACSLM(2) = 5.0;
        cards(deckSection(11, "NONE", {}));
        RC11();
        for (int s = 1; s <= 3; ++s) {
            EXPECT_EQ(HYDFAC.FACHYD(s), 1.0);
            EXPECT_EQ(HYDFAC.FACDRG(s), eqon ? 0.0 : 1.0);
            EXPECT_EQ(HYDFAC.FACAMS(s), eqon ? 0.0 : 1.0);
            EXPECT_EQ(HYDFAC.FACSLM(s), 0.0);
        }
        EXPECT_EQ(HYDFAC.SCALF, 1.0);
        EXPECT_NEAR(HYDFAC.VISC, 1.57e-6, 1e-12);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
    }
    EXPECT_TRUE(listed("     DECK 11"));
    EXPECT_TRUE(listed("     -------"));
}

TEST_F(Deck11, EnglishDefaultViscosity) {
    // Must be set before RC11, which chooses the default viscosity to suit the units that gravity
    // implies.
    MODCON.GRAVTY = sp(32.2);
    cards(deckSection(11, "NONE", {}));
    RC11();
    EXPECT_NEAR(HYDFAC.VISC, 1.6915e-5, 0.00005e-5);
}

TEST_F(Deck11, CardsSetFactorsViscosityCurrentAndDepth) {
    MODCON.WDEPTH = 150.0;
    // The value is fetched through a function so that the global is read after RC11 has run, not
    // while the table is being built. A scale of 0.5 leaves SCALF at 1 while 2 is taken; a
    // negative viscosity gives the default, and a zero or negative depth on CURR keeps the earlier
    // one.
    struct Case {
        std::string card;
        double (*value)();
        double expected;
    } cases[] = {
        {card("DRG2", fields10({"1.5"})), [] { return HYDFAC.FACDRG(2); }, 1.5},
        {card("DRG2", fields10({"1.5"})), [] { return HYDFAC.FACDRG(1); }, 1.0},
        {card("SLM3", fields10({"-2"})), [] { return HYDFAC.FACSLM(3); }, -2.0},
        {card("HYD1", fields10({"0"})), [] { return HYDFAC.FACHYD(1); }, 0.0},
        {card("SC1/", fields10({"0.5", "1.0E-5"})), [] { return HYDFAC.SCALF; }, 1.0},
        {card("SC1/", fields10({"0.5", "1.0E-5"})), [] { return HYDFAC.VISC; }, 1.0e-5},
        {card("SC1/", fields10({"2", "-1.0E-5"})), [] { return HYDFAC.SCALF; }, 2.0},
        {card("SC1/", fields10({"2", "-1.0E-5"})), [] { return HYDFAC.VISC; }, sp(1.57e-6)},
        {card("CURR", fields10({"0.5", "0", "0", "0"})), [] { return HYDFAC.UCURR(1); }, 0.5},
        {card("CURR", fields10({"0.5", "0", "0", "0"})), [] { return MODCON.WDEPTH; }, 150.0},
        {card("CURR", fields10({"0", "0", "0", "120"})), [] { return MODCON.WDEPTH; }, 120.0},
        {card("CURR", fields10({"0", "0", "0", "-80"})), [] { return MODCON.WDEPTH; }, 150.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Only the depth is restored by hand, since the card with 120 would otherwise spoil the
        // next case, which expects 150. The rest relies on RC11 setting its defaults at each
        // reading: the viscosity of 1.0E-5 from earlier cases must be gone when 1.57e-6 is
        // expected.
        MODCON.WDEPTH = 150.0;
        cards(deckSection(11, "HYPC", {c.card}));
        RC11();
        EXPECT_NEAR(c.value(), c.expected, 1e-15);
        EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
    }
}

TEST_F(Deck11, ProfileCardsReplaceThoseOfDeck6) {
    cards(deckSection(6, "GLOB", {"      CPRF      -90.       0.1", "      CPRF      -50.       0.2",
                                  "      CPRF      -10.       0.3"}));
    RC6();
    ASSERT_EQ(CURTAB.NCPRF, 3);
    // Switched only after RC6, because the deck 6 cards above are in fixed form.
    JOBCOM.IFRFMT = 1;
    cards(deckSection(11, "HYPC", {"      CPRF,-40.,0.5", "      CDRN,90.", "      CPRF,0.,1.0,10."}));
    RC11();
    // Two levels, not five: the first profile of deck 11 starts the table afresh instead of adding
    // to the three from deck 6.
    ASSERT_EQ(CURTAB.NCPRF, 2);
    EXPECT_EQ(CURTAB.CPRFZ(1), -40.0);
    EXPECT_EQ(CURTAB.CPRFV(2), 1.0);
    EXPECT_NEAR(CURTAB.CPRFD(1), 90.0 / kDeg, 1e-12);
    EXPECT_NEAR(CURTAB.CPRFD(2), 10.0 / kDeg, 1e-12);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

TEST_F(Deck11, UnknownCardIsShownAgainAndReadingGoesOn) {
    // The good card follows the bad one, so FACDRG(1) = 3 proves that reading went on, unlike deck
    // 6, which stops at an unknown card.
    cards(deckSection(11, "HYPC", {card("DRGX", fields10({"2"})), card("DRG1", fields10({"3"}))}));
    RC11();
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(HYDFAC.FACDRG(1), 3.0);
    EXPECT_EQ(count(" **** ERROR - UNRECOGNISED CARD HEADER DRGX ON THE CARD BELOW"), 1);
    // The card is echoed with six numeric fields, the blank ones as zero.
    EXPECT_TRUE(listed(" ****      DRGX   2.00000   0.00000   0.00000   0.00000   0.00000   0.00000"));

    fresh();
    cards(deckSection(11, "HYPX", {card("DRG1", fields10({"3"}))}));
    RC11();
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    // After an unknown header the DRG1 card is not applied and the factor keeps its default of 1.
    EXPECT_EQ(HYDFAC.FACDRG(1), 1.0);
    EXPECT_EQ(count("NOT RECOGNISED HYPC OR NONE EXPECTED"), 1);
}

// Reynolds-number dependent drag: the first tube whose drag coefficient times its
// structure's factor is not 0.75 draws one warning, also without the deck.
TEST_F(Deck11, ReynoldsNumberCheckWarnsOnce) {
    struct Case {
        double cd;
        int warnings;
    } cases[] = {{sp(0.7), 1}, {sp(0.75), 0}};
    for (const Case& c : cases) {
        fresh();
        JOBCOM.IOPT(opt::RNDD) = 1;
        STRDAT.NSTRUC = 1;
        STRDAT.NELS(1) = 2;
        // Both tubes use the same coefficient, so with 0.7 both miss the 0.75 (0.7 times the
        // default factor 1), yet only one warning may be counted.
        for (int e = 1; e <= 2; ++e) {
            ELMTAB.ELEM(5, e) = 1;
            ELMTAB.ELEM(6, e) = model::kTUBE;
        }
        GEOTAB.P6(1) = c.cd;
        cards(deckSection(11, "NONE", {}));
        RC11();
        EXPECT_EQ(NWARN, c.warnings);
    }
}

}  // namespace
}  // namespace osk::loadtest
