// Flooding cards a run passes over count for nothing: a tank of the trailing
// barge in a flotation of the jacket on its barge is passed over with a warning
// and the flotation goes on; the barge's cards in a run of the jacket alone
// (option STR1) with the valve events and the FINI that go with them.  Every
// file the run writes equals that of the deck without those cards, but for their
// echo, the card counts and the warnings; and the cards still get their checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"
#include "restart_file.h"

namespace {

// The listing's lines but for those of the cards passed over (their echoes, given
// by the texts `cards`, the card counts, the warnings and their count), the run's
// access time and the restart file's time of writing, with the dates masked and
// without blank lines.
std::vector<std::string> listingBesides(const deckrun::fs::path& log, const std::vector<std::string>& cards) {
    std::vector<std::string> kept;
    for (std::string line : deckrun::readLines(log)) {
        bool dropped = line.find_first_not_of(' ') == std::string::npos;
        for (const char* text : {"PASSED OVER", "FLOODING INVALID FOR STRUCTURE 3", "NUMBER OF DATA CARDS",
                                 "TOTAL NUMBER OF CARDS", "NO. OF WARNINGS", "Access time", "RESTART FILE USED CREATED"})
            dropped = dropped || line.find(text) != std::string::npos;
        for (const std::string& card : cards) dropped = dropped || line.find(card) != std::string::npos;
        const std::size_t date = line.find("DATE:");
        if (date != std::string::npos) line = line.substr(0, date);
        if (!dropped) kept.push_back(line);
    }
    return kept;
}

// A card without its line end.
std::string lineOf(const std::string& card) { return card.substr(0, card.size() - 1); }

int run(const deckrun::TempDir& dir, const std::string& deck) {
    deckrun::writeFile(dir.path() / "job.inp", deck);
    return deckrun::run(dir.path(), {"/INPUT=job"}, "ulimit -f 20000;").exitCode;
}

// Runs the deck with and without the cards (each line of `cards` is a card of the
// deck's end) in folders of their own, each first given the restart file `res`
// when there is one; expects the exit code of both, and every file equal but for
// the passed-over cards' lines of the listing.
void expectCountsForNothing(const std::string& deck, const std::vector<std::string>& cards, int exitCode,
                            const std::vector<std::string>& files, const std::string& res = "") {
    deckrun::TempDir with, without;
    std::string all = deck;
    for (const std::string& c : cards) all += c + "\n";
    if (!res.empty()) {
        deckrun::writeFile(with.path() / "oskavernim.res", res);
        deckrun::writeFile(without.path() / "oskavernim.res", res);
    }
    ASSERT_EQ(run(with, all), exitCode);
    ASSERT_EQ(run(without, deck), exitCode);
    std::vector<std::string> echoes;
    for (const std::string& c : cards) echoes.push_back(c.substr(6));
    EXPECT_TRUE(listingBesides(with.path() / "job.LOG", echoes) == listingBesides(without.path() / "job.LOG", echoes));
    for (const std::string& file : files)
        EXPECT_TRUE(deckrun::readBytes(with.path() / file) == deckrun::readBytes(without.path() / file)) << file;
    EXPECT_TRUE(restartfile::withoutRecord2(deckrun::readBytes(with.path() / "oskavernim.res")) ==
                restartfile::withoutRecord2(deckrun::readBytes(without.path() / "oskavernim.res")));
}

// The jacket and barge of the guide's flotation with a trailing barge (structure
// 3: a tube from node 41 to 42 on a point mass): the jacket's two point masses on
// their tracks 11-12 and 13-14, the barge a closed tube of D 30 with its tracks
// 31-32 and 33-34 on its deck.
const std::string kTrailingBargeModel =
    "JOB DEZEVE METRIC               8.1\n"
    "TITLE MODEL WITH A TRAILING BARGE\n"
    "OPTIONS DATA END\n"
    "      NODE         1   15.0000   -3.0000    2.0000\n"
    "      NODE         2   15.0000    3.0000    2.0000\n"
    "      NODE        11   30.0000   -3.0000    0.0000\n"
    "      NODE        12    0.0000   -3.0000    0.0000\n"
    "      NODE        13   30.0000    3.0000    0.0000\n"
    "      NODE        14    0.0000    3.0000    0.0000\n"
    "      NODE        21    0.0000    0.0000  -40.0000\n"
    "      NODE        22    0.0000    0.0000    0.0000\n"
    "      NODE        31   15.0000   -3.0000    0.0000\n"
    "      NODE        32  -15.0000   -3.0000    0.0000\n"
    "      NODE        33   15.0000    3.0000    0.0000\n"
    "      NODE        34  -15.0000    3.0000    0.0000\n"
    "      NODE        41  100.0000    0.0000  -10.0000\n"
    "      NODE        42  100.0000    0.0000    0.0000\n"
    "      NSE1 PMAS    1    1              1    1\n"
    "      NSE1 PMAS    2    2              1    1\n"
    "      NSE2 TUBE    3   21   22         2    2\n"
    "      NSE2 PMAS    4   21              3    3\n"
    "      NSE3 TUBE    5   41   42         2    2\n"
    "      NSE3 PMAS    6   41              1    1\n"
    "      MATE         1 1.000E+06\n"
    "      MATE         2       0.0\n"
    "      MATE         3 1.500E+07\n"
    "      GEOM PMAS    1 1.000E+08       0.0       0.0 1.000E+08       0.0 1.000E+08\n"
    "      GEOM TUBE    2   30.0000      0.02\n"
    "      GEOM TUBE    9    5.0000    0.0500       0.0\n"
    "      GEOM PMAS    3 1.500E+09       0.0       0.0 1.500E+09       0.0 1.500E+09\n";

// A flotation of the jacket on its barge (RESTART 1 of the model): the jacket 5 m
// short of the pin on the barge's tracks, one equilibrium.
const std::string kOnTheBarge =
    "JOB ZIDIV  METRIC               8.1\n"
    "TITLE FLOTATION ON THE BARGE\n"
    "OPTIONS END\n"
    "RESTART  1\n"
    "      BLT1   31   32\n"
    "      BLT2   33   34\n"
    "      JLT1   11   12\n"
    "      JLT2   13   14\n"
    "      RPN1    2.0000    3.0000   10.0000\n"
    "      WNCH    0.0000    0.0000\n"
    "      FRIC    0.0500    0.0800\n"
    "      POS1   -5.0000    0.0000    0.0000    0.0000    0.0000    0.0000\n"
    "      POS2   15.0000    0.0000   16.5000    0.0000    0.0000    0.0000\n"
    "      EQON\n";

// A model with a trailing barge, then a flotation of the jacket on its barge whose
// flooding deck gives a tank of the trailing barge on structure 3 (half its tube
// full) and closes its sequence: the tank is passed over with its warning, and the
// flotation floats as without the two cards.  Before, the flotation was refused and
// told to give the tank structure 1, as the tank of the barge or a member of the
// jacket that it is not.
TEST(PassedOverCardsDecks, ATrailingBargesTankInAFlotationOnTheBargeIsPassedOverWithAWarning) {
    deckrun::TempDir model;
    ASSERT_EQ(run(model, kTrailingBargeModel), 0);
    const std::string res = deckrun::readBytes(model.path() / "oskavernim.res");
    const std::string tank = "      CTRL TUBE    3   41   42    0    0    9 50.0";
    {
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "oskavernim.res", res);
        ASSERT_EQ(run(dir, kOnTheBarge + tank + "\n      CTRL FINI\n"), 0);
        const auto log = dir.path() / "job.LOG";
        EXPECT_TRUE(deckrun::followedBy(log, "           " + tank.substr(6), ""));
        EXPECT_TRUE(deckrun::followedBy(log, "", " *** WARNING *** FLOODING INVALID FOR STRUCTURE 3 - CARD IGNORED"));
        EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF ERRORS =     0"));
        EXPECT_TRUE(deckrun::hasText(log, "ANL CRN FLD REC ITR"));
        EXPECT_FALSE(deckrun::hasText(log, "GIVE IT STRUCTURE 1"));
    }
    expectCountsForNothing(kOnTheBarge, {tank, "      CTRL FINI"}, 0, {}, res);
}

// The floating cylinder of the launch models (structure 1) beside a barge's tube
// of structure 2 between nodes 3 and 4, with a VTUB geometry: a launch of the
// jacket alone (STR1), its node history and viewer files, or as a flotation.
std::string cylinderWithABarge(bool flotation) {
    std::string model = launchmodels::cylinderDeck(" NODL", "     -18.5", "        20");
    const std::string jacketTube = "      STRE TUBE    1    1    2    0    1    1\n";
    model.replace(model.find(jacketTube), jacketTube.size(),
                  jacketTube + "      NODE         3      50.0       0.0     -10.0\n"
                               "      NODE         4      50.0       0.0       0.0\n"
                               "      NSE2 TUBE    3    3    4    0    1    1\n");
    model += "      GEOM VTUB    9     2.000     0.035       0.2     0.200       0.5\n"
             "      GEOM VTUB    8     2.000     0.035       0.0     0.200       0.5\n";
    if (!flotation) return model + "      NOD1    1    2\n      PREV   10\n";
    std::string deck;
    std::size_t at = 0;
    for (std::size_t end; (end = model.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = model.substr(at, end - at);
        if (line.rfind("JOB DEZEVE ", 0) == 0) line.replace(0, 11, "JOB ZIDIV  ");
        if (line.rfind("OPTIONS", 0) == 0) line = "OPTIONS STR1 END";
        bool launchOnly = false;
        for (const char* word : {"      DRG", "      AMS", "      TIME"}) launchOnly = launchOnly || line.rfind(word, 0) == 0;
        if (!launchOnly) deck += line + "\n";
    }
    return deck + "      EQON\n";
}

// A run of the jacket alone passes over a valve-flooded tube of the barge with its
// valve events, and in a flotation a tank of the barge with the FINI that closes
// its sequence: nothing of them reaches a file.  Before, the events and the FINI
// added the sea water to the model, so the restart file held one more material.
TEST(PassedOverCardsDecks, CardsThatGoWithAPassedOverMemberAddNothing) {
    {
        SCOPED_TRACE("a launch of the jacket alone");
        expectCountsForNothing(cylinderWithABarge(false),
                               {lineOf(deckrun::card({{1, "      CTRL VTUB    2    3    4    0    0    9 30.0 10.0"},
                                                      {76, "BVLV1"}})),
                                lineOf(deckrun::card({{1, "      CTRL OPVL"}, {17, "FLD"}, {21, "BVLV1"}, {38, "1.0"}})),
                                lineOf(deckrun::card({{1, "      CTRL CLVL"}, {17, "FLD"}, {21, "BVLV1"}, {38, "1.5"}}))},
                               0, {"job.vtf", "job_PL.vtf"});
    }
    {
        SCOPED_TRACE("a flotation of the jacket alone");
        expectCountsForNothing(cylinderWithABarge(true),
                               {"      CTRL TUBE    2    3    4    0    0    1 50.0", "      CTRL FINI"}, 0, {});
    }
}

// The barge's valve-flooded tube passed over by a launch of the jacket alone is
// checked as when the launch takes it: its element number in use (3, the barge's
// tube), a flood valve at a node that does not exist and a geometry whose flood
// valve has diameter 0.  Before, it ran to exit 0 with only the warning that it
// is passed over.
TEST(PassedOverCardsDecks, APassedOverCardIsCheckedAsWhenItIsTaken) {
    deckrun::TempDir dir;
    ASSERT_EQ(run(dir, cylinderWithABarge(false) +
                           "      CTRL VTUB    2    3    4    3    0    8 30.0 10.099999    4\n"),
              2);
    const auto log = dir.path() / "job.LOG";
    EXPECT_TRUE(deckrun::hasLine(log, " **** WARNING **** THE ANALYSIS TAKES THE JACKET ALONE (OPTION STR1):    1 FLOODED"
                                      " MEMBER OF THE BARGE IS PASSED OVER"));
    EXPECT_TRUE(deckrun::hasText(log, "99999"));
    EXPECT_TRUE(deckrun::hasLine(log, " **** ERROR **** FLOODED MEMBER ON ELEMENT    3 HAS A VALVE OF ZERO DIAMETER"));
    EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF ERRORS =     2"));
    EXPECT_FALSE(deckrun::hasText(log, "POSITION    -COG"));
}

}  // namespace
