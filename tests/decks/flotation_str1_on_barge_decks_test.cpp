// Option STR1 floats the jacket alone; deck 7's tracks float the jacket on its
// barge, the two as one body.  Where the barge has elements a flotation given both
// cannot do what each asks: it is refused before its first iteration, in a new run
// as in a RESTART that brings the two together, and the message names both and
// which to drop for which flotation.  A refused restart leaves the file it read as
// it was.  Doing what it says floats the deck.  A barge of tracks only adds no
// body: both ask for the same flotation, which the deck with STR1 floats as the
// deck without it does.
//
// The model is the sliding model of launch_models.h: the floating tube on the
// jacket, so that the jacket floats alone as well as on its barge, or on the barge.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"
#include "listing_mask.h"

namespace {

namespace fs = deckrun::fs;

const std::vector<std::string> kRefusal = {
    " **** ERROR - OPTION STR1 ASKS FOR A FLOTATION OF THE JACKET ALONE AND DECK 7'S TRACKS FOR ONE OF THE JACKET ON "
    "ITS BARGE",
    "              DROP OPTION STR1 TO FLOAT THE JACKET ON ITS BARGE, OR DECK 7 TO FLOAT THE JACKET ALONE"};
const std::string kPos2 = "      POS2   15.0000       0.0  -18.0000       0.0       0.0       0.0";

// The deck without the cards of deck 7 and POS2, which places the barge.
std::string withoutDeck7(const std::string& deck) {
    std::string out;
    std::istringstream in(deck);
    for (std::string line; std::getline(in, line);) {
        bool drop = false;
        for (const char* word : {"      BLT", "      JLT", "      RPN", "      WNCH", "      FRIC", "      POS2"})
            drop = drop || line.rfind(word, 0) == 0;
        if (!drop) out += line + "\n";
    }
    return out;
}

using launchmodels::restartOf;

deckrun::Result runIn(const fs::path& dir, const std::string& deck) {
    deckrun::writeFile(dir / "job.inp", deck);
    return deckrun::run(dir, {"/INPUT=job"});
}

bool floated(const deckrun::Result& r, const fs::path& dir) {
    return r.exitCode == 0 && deckrun::hasText(dir / "job.LOG", "WHEN THE STRUCTURE IS IN EQUILIBRIUM");
}

// The deck with a point mass of 500 kg on the barge's track node 31: a barge with
// an element of its own.
std::string withBargeElement(const std::string& deck) {
    const std::string at = "      MATE         1";
    std::string out = deck;
    out.insert(out.find(at), "      NSE2 PMAS    5   31              1    1\n");
    return out;
}

TEST(FlotationStr1OnBargeDecks, OptionStr1WithDeck7IsRefusedNamingWhichToDrop) {
    launchmodels::Launch onTracks;  // the tube on the jacket, the barge its tracks alone
    onTracks.hullOn = 1;
    onTracks.hullAt = {15.0, 0.0, 1.0};
    const std::string onBarge = withBargeElement(launchmodels::flotationDeck(onTracks, kPos2));
    const std::string both = withBargeElement(launchmodels::flotationDeck(onTracks, kPos2, "OPTIONS STR1 END"));
    const std::string jacketAlone = withoutDeck7(both);
    struct Case {
        const char* name;
        std::string before;  // the run whose file the restart reads ("" for a new run)
        std::string deck;
    };
    const Case cases[] = {
        {"a new run", "", both},
        {"the tube on the barge, a new run", "", launchmodels::flotationDeck({}, kPos2, "OPTIONS STR1 END")},
        {"a RESTART 1 of a flotation on the barge's file, with STR1", onBarge, restartOf(both, 1)},
        // A flotation takes stage 2 as 1: the model from the file, the decks from the input.
        {"a RESTART 2 of a flotation on the barge's file, with STR1", onBarge, restartOf(both, 2)},
        {"a RESTART 1 of a flotation of the jacket alone's file, with deck 7", jacketAlone, restartOf(both, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const deckrun::TempDir dir;
        std::string written;
        if (!c.before.empty()) {
            ASSERT_TRUE(floated(runIn(dir.path(), c.before), dir.path()));
            written = deckrun::readBytes(dir.path() / "oskavernim.res");
        }
        const deckrun::Result r = runIn(dir.path(), c.deck);
        const fs::path log = dir.path() / "job.LOG";
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_TRUE(deckrun::followedBy(log, kRefusal[0], kRefusal[1]));
        EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF ERRORS =     1"));
        EXPECT_FALSE(deckrun::hasText(log, "ANL CRN FLD REC ITR"));  // no iteration
        if (!c.before.empty()) {
            EXPECT_TRUE(deckrun::readBytes(dir.path() / "oskavernim.res") == written);
        }
    }
    // Each drop floats the body it names, and neither run draws the message.
    for (const std::string& deck : {onBarge, jacketAlone}) {
        const deckrun::TempDir dir;
        EXPECT_TRUE(floated(runIn(dir.path(), deck), dir.path()));
        EXPECT_FALSE(deckrun::hasText(dir.path() / "job.LOG", "OPTION STR1 ASKS"));
    }
}

// The listing from its first page heading, dates masked, without the line that
// lists option STR1.
std::vector<std::string> listingBesidesStr1(const fs::path& log) {
    std::vector<std::string> lines;
    for (std::string& line : deckrun::maskedListing(log))
        if (line.find("STR1 - USE STRUCURE 1") == std::string::npos) lines.push_back(std::move(line));
    return lines;
}

TEST(FlotationStr1OnBargeDecks, OnABargeOfTracksOnlyOptionStr1FloatsAsTheDeckWithoutIt) {
    launchmodels::Launch onTracks;
    onTracks.hullOn = 1;
    onTracks.hullAt = {15.0, 0.0, 1.0};
    const std::string without = launchmodels::flotationDeck(onTracks, kPos2);
    const std::string with = launchmodels::flotationDeck(onTracks, kPos2, "OPTIONS STR1 END");
    struct Case {
        const char* name;
        bool restart;  // a RESTART 1 from the file of the deck without STR1
    } cases[] = {{"a new run", false}, {"a RESTART 1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> listings[2];
        int k = 0;
        for (const std::string& deck : {without, with}) {
            const deckrun::TempDir dir;
            if (c.restart) {
                ASSERT_TRUE(floated(runIn(dir.path(), without), dir.path()));
            }
            const deckrun::Result r = runIn(dir.path(), c.restart ? restartOf(deck, 1) : deck);
            EXPECT_TRUE(floated(r, dir.path())) << r.out;
            EXPECT_FALSE(deckrun::hasText(dir.path() / "job.LOG", "OPTION STR1 ASKS"));
            listings[k++] = listingBesidesStr1(dir.path() / "job.LOG");
        }
        EXPECT_FALSE(listings[0].empty());
        EXPECT_EQ(listings[0], listings[1]);
    }
}

}  // namespace
