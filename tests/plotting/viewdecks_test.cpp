// Decks 23 (masking plates) and 24 (viewport).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/tables.h"
#include "plot_fixture.h"
#include "plotting/plotdecks.h"
#include "plotting/pltcom.h"

namespace {

using osk::IOUNIT;
using osk::PLTCOM;
using plottest::Lines;

// Writes a deck to the card file, runs its reader (RC23 for the plates, RC24 for the viewport),
// then checks the shared tables, the error counts in IOUNIT and the output gathered by collect().
// The deck 23 tests call model() first, because their cards name nodes and structures. Tests that
// loop over cases reset the run state for each one, since the readers leave their results in
// global blocks.
class ViewDeck : public plottest::PlotDeckTest {};

// The six words of plate p.
std::array<int, 6> plate(int p) {
    std::array<int, 6> w{};
    // IPLATE counts from 1, the array from 0. Words 1 to 5 are internal node numbers, zero where
    // unused, and word 6 is the kind, so plate(p)[5] is the kind.
    for (std::size_t k = 1; k <= 6; ++k) w[k - 1] = PLTCOM.IPLATE(k, static_cast<std::size_t>(p));
    return w;
}

TEST_F(ViewDeck, PlatesByStructure) {
    struct Case {
        const char* name;
        Lines cards;
        std::array<int, 3> nplate;
        // Expected MSKPLP entries, given as plate numbers after the sort by structure. In the
        // second case the MPLT card comes second but its plate ends up as number 1.
        std::vector<int> masks;
        std::vector<std::array<int, 6>> plates;
        int fatal;
    };
    // Cards carry external node numbers: 101 is stored as 1 and 110 as 10. An unknown node leaves
    // a zero in its own slot, so 101, 999, 103 gives 1, 0, 3. The blank-kind row sits behind the
    // counted plates, which is why that case lists two rows although the counts add up to 1.
    const Case cases[] = {
        {"MPLT, ELPS on structure 1, DCRS on 2",
         {"VIM1      MPLT  101  102  103", "VIM1      ELPS  104  105  106", "VIM2      DCRS  107"},
         {2, 1, 0}, {1}, {{1, 2, 3, 0, 0, 7}, {4, 5, 6, 0, 0, 5}, {7, 0, 0, 0, 0, 1}}, 0},
        {"cards out of structure order are sorted, card order kept",
         {"VIM2      DCRS  107", "VIM1      MPLT  101  102  103", "VIM2      GLBE  108  109"},
         {1, 2, 0}, {1}, {{1, 2, 3, 0, 0, 7}, {7, 0, 0, 0, 0, 1}, {8, 9, 0, 0, 0, 4}}, 0},
        {"XXXX is kind 9", {"VIM1      XXXX  110"}, {1, 0, 0}, {}, {{10, 0, 0, 0, 0, 9}}, 0},
        {"a blank kind: message 7, code 10, not counted", {"VIM1            101", "VIM1      RCRS  102"},
         {1, 0, 0}, {}, {{2, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 10}}, 1},
        {"an unknown node is reported and left out", {"VIM1      SLNS  101  999  103"}, {1, 0, 0}, {},
         {{1, 0, 3, 0, 0, 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        osk::resetRunState();
        model();
        cardFile(deck(23, "VIDE", c.cards));
        osk::RC23();
        for (std::size_t s = 1; s <= 3; ++s) {
            EXPECT_EQ(PLTCOM.NPLATE(s), c.nplate[s - 1]) << s;
            EXPECT_EQ(PLTCOM.IMAGED(3, s), c.nplate[s - 1] > 0 ? 1 : 0) << s;
        }
        ASSERT_EQ(PLTCOM.NMSKPL, static_cast<int>(c.masks.size()));
        for (std::size_t m = 0; m < c.masks.size(); ++m) EXPECT_EQ(PLTCOM.MSKPLP(m + 1), c.masks[m]);
        for (std::size_t p = 0; p < c.plates.size(); ++p) EXPECT_EQ(plate(static_cast<int>(p + 1)), c.plates[p]) << p + 1;
        EXPECT_EQ(IOUNIT.NFATAL, c.fatal);
        collect();
    }
}

// One bad card raises NERROR and the other NFATAL. Both messages are expected, so reading has to
// go on after the first bad card.
TEST_F(ViewDeck, PlateCardErrors) {
    model();
    cardFile(deck(23, "VIDE", {"VIM3      DCRS  101", "SIM1      DCRS  101"}));
    osk::RC23();
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    const Lines listing = collect().listing;
    EXPECT_EQ(countLines(listing, " STRUCTURE DOES NOT EXIST IN DECK 23"), 1);
    EXPECT_EQ(countLines(listing, " VIM1 OR VIM2 EXPECTED ON VIDE DECK CARDS"), 1);
    EXPECT_EQ(PLTCOM.NPLATE(1) + PLTCOM.NPLATE(2), 0);
}

TEST_F(ViewDeck, FullTablesKeepWhatFits) {
    model();
    // 60 masks on structure 2, then 200 crosses on structure 1: 250 plates are kept,
    // 50 of the masks are listed, and each limit is noted once without a count.
    Lines cards;
    // The masks are read first, so the limit of 250 cuts the crosses: 250 - 60 leaves 190 of the
    // 200. Sorting then puts structure 1 in front and moves the masks to plates 191-250, so MSKPLP
    // must follow the move.
    for (int i = 0; i < 60; ++i) cards.push_back("VIM2      MPLT  101  102  103");
    for (int i = 0; i < 200; ++i) cards.push_back("VIM1      DCRS  104");
    cardFile(deck(23, "VIDE", cards));
    osk::RC23();
    EXPECT_EQ(PLTCOM.NPLATE(1), 190);
    EXPECT_EQ(PLTCOM.NPLATE(2), 60);
    EXPECT_EQ(PLTCOM.NMSKPL, 50);
    // After the ordering the masks are plates 191-240 (the first 50 of structure 2).
    EXPECT_EQ(PLTCOM.MSKPLP(1), 191);
    EXPECT_EQ(PLTCOM.MSKPLP(50), 240);
    // The last mask is still a plate of kind 7, although the mask list was full when its card
    // came.
    EXPECT_EQ(plate(250)[5], 7);
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    const Lines listing = collect().listing;
    // Both limits print this same text, once for the masks and once for the plates.
    EXPECT_EQ(countLines(listing, " MAXIMUM NUMBER OF MASKS USED-ANYMORE WILL BE IGNORED"), 2);
    EXPECT_EQ(countLines(listing, "****"), 0);
}

TEST_F(ViewDeck, Viewport) {
    struct Case {
        const char* name;
        Lines cards;
        int fatal;
    };
    const Case cases[] = {
        {"only CVPT: the width is not read", {"CVPT      30.0      20.0"}, 1},
        {"WDTH 0", {"WDTH       0.0"}, 1},
        {"AUTO alone scales", {"AUTO       2.0"}, 0},
        {"FRME with V1 = V3", {"WDTH     100.0", "FRME       5.0       5.0       5.0      10.0"}, 1},
        {"an unknown keyword", {"WDTH     100.0", "VIEW       1.0"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        osk::resetRunState();
        // Distinct starting values make any change to the frame visible, even after the rejected
        // FRME card.
        PLTCOM.XBLC = 0.42;
        PLTCOM.ZBLC = 1.54;
        PLTCOM.XTRC = 25.84;
        PLTCOM.ZTRC = 19.58;
        cardFile(deck(24, "ESVP", c.cards));
        osk::RC24();
        EXPECT_EQ(IOUNIT.NFATAL, c.fatal);
        EXPECT_EQ(PLTCOM.XBLC, 0.42);  // the device frame stays
        collect();
    }
}

TEST_F(ViewDeck, ViewportValues) {
    PLTCOM.XBLC = 0.42;
    PLTCOM.ZBLC = 1.54;
    PLTCOM.XTRC = 25.84;
    PLTCOM.ZTRC = 19.58;
    cardFile(deck(24, "ESVP", {"CVPT      30.0      20.0", "WDTH     150.0", "FRME       1.0       2.0      20.0      15.0",
                               "CNTR      10.0     -20.0       5.5", "PRSP     500.0     100.0", "AUTO       2.0"}));
    osk::RC24();
    EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
    // 30 degrees is 0.5236 rad and 20 degrees is 0.3491 rad; the tolerance covers the four-digit
    // rounding.
    EXPECT_NEAR(PLTCOM.VPOSN(6), 0.5236, 5e-5);   // azimuth
    EXPECT_NEAR(PLTCOM.VPOSN(4), -0.3491, 5e-5);  // minus the elevation
    EXPECT_EQ(PLTCOM.VPOSN(5), 0.0);
    EXPECT_EQ(PLTCOM.VPOSN(1), 10.0);
    EXPECT_EQ(PLTCOM.VPOSN(2), -20.0);
    EXPECT_EQ(PLTCOM.VPOSN(3), 5.5);
    // The view matrix maps global to view axes: yaw about z, then the roll about x.
    const double a = PLTCOM.VPOSN(6), e = PLTCOM.VPOSN(4);
    EXPECT_NEAR(PLTCOM.VMAT(1, 1), std::cos(a), 1e-12);
    EXPECT_NEAR(PLTCOM.VMAT(1, 2), std::sin(a), 1e-12);
    EXPECT_NEAR(PLTCOM.VMAT(3, 3), std::cos(e), 1e-12);
    EXPECT_EQ(PLTCOM.WIDTH, 150.0);
    EXPECT_EQ(PLTCOM.XBLC, 1.0);
    EXPECT_EQ(PLTCOM.ZBLC, 2.0);
    EXPECT_EQ(PLTCOM.XTRC, 20.0);
    EXPECT_EQ(PLTCOM.ZTRC, 15.0);
    // Depth grows into the page, so the PRSP distances are stored as negative depths.
    EXPECT_EQ(PLTCOM.YVIEW, -500.0);
    EXPECT_EQ(PLTCOM.YFPLNE, -100.0);
    EXPECT_EQ(PLTCOM.ASCALE, 2.0);
    // With MXSIZE at 2, DRWSEG only records extents and draws nothing.
    EXPECT_EQ(PLTCOM.MXSIZE, 2);
    const auto out = collect();
    // An assertion, because the lines below index into this vector.
    ASSERT_EQ(out.debug.size(), 8u);
    EXPECT_EQ(out.debug[1], " WIDTH     150.0000");
    EXPECT_EQ(out.debug[5], " MXSIZE           2");
}

TEST_F(ViewDeck, DefaultWidthByUnits) {
    struct Case {
        double gravity, width;
    };
    // The expected widths are in the ratio of the gravities: 300 * 32.2 / 9.81 = 984.71.
    for (const Case& c : {Case{osk::sp(9.81f), 300.0}, Case{osk::sp(32.2f), 984.71}}) {
        osk::resetRunState();
        osk::MODCON.GRAVTY = c.gravity;
        // The AUTO card keeps the deck valid without WDTH; a deck with CVPT alone counts a fatal
        // error.
        cardFile(deck(24, "ESVP", {"AUTO       1.0"}));
        osk::RC24();
        EXPECT_NEAR(PLTCOM.WIDTH, c.width, 0.005);
        EXPECT_EQ(PLTCOM.SCALEF, 1.0);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
        collect();
    }
}

}  // namespace
