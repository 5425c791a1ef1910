// Option STR1 floats the jacket alone; deck 7's tracks float the jacket on its
// barge, the two as one body.  A flotation given both cannot do what each asks:
// it is refused before its first iteration, in a new run as in a RESTART that
// brings the two together, and the message names both and which to drop for
// which flotation.  A refused restart leaves the file it read as it was.  Doing
// what it says floats the deck.  Before, the option was printed and then passed
// over: the jacket and barge floated as one body.
//
// The model is the sliding model of launch_models.h: the floating tube on the
// jacket, so that the jacket floats alone as well as on its barge, or on the barge.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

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

TEST(FlotationStr1OnBargeDecks, OptionStr1WithDeck7IsRefusedNamingWhichToDrop) {
    launchmodels::Launch onTracks;  // the tube on the jacket, the barge its tracks alone
    onTracks.hullOn = 1;
    onTracks.hullAt = {15.0, 0.0, 1.0};
    const std::string onBarge = launchmodels::flotationDeck(onTracks, kPos2);
    const std::string both = launchmodels::flotationDeck(onTracks, kPos2, "OPTIONS STR1 END");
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

}  // namespace
