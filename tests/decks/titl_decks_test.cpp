// End-to-end runs of the TITL card in every run.  A launch or flotation input that
// holds its pictures decks runs as the example alone does; a TITL card before a card
// the run reads, with no card of the pictures decks before it, leaves that card in
// its deck and draws a warning; a TITL card after the pictures decks takes the next
// line for its title, and a warning names that line when it reads as a card.  In the
// comma form a PLOT card's position word is the field the deck reader reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../titl_warnings.h"
#include "deckrun.h"
#include "launch_models.h"

namespace {

namespace fs = std::filesystem;
using titlwarnings::readsAsCardWarning;
using titlwarnings::strayWarning;

std::string example(const std::string& name) {
    return deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / (name + ".inp"));
}

// Runs the text as job.inp in the directory (made when missing).
deckrun::Result runJob(const fs::path& dir, const std::string& text) {
    fs::create_directories(dir);
    deckrun::writeFile(dir / "job.inp", text);
    return deckrun::run(dir, {"/INPUT=job", "/RUN-MODE=BATCH"});
}

// The listing after its card statistics, page headings (date and time) left out:
// every figure of the analysis, the warnings and the end.
std::vector<std::string> afterCardCounts(const fs::path& listing) {
    const std::vector<std::string> lines = deckrun::readLines(listing);
    auto at = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("TOTAL NUMBER OF CARDS PROCESSED") != std::string::npos; });
    EXPECT_NE(at, lines.end()) << listing;
    std::vector<std::string> kept;
    if (at == lines.end()) return kept;
    for (++at; at != lines.end(); ++at)
        if (at->find(" DATE:") == std::string::npos) kept.push_back(*at);
    return kept;
}

// The cards the card statistics list under a heading, as "(line) card".
std::vector<std::string> listedUnder(const fs::path& listing, const std::string& heading) {
    const std::vector<std::string> lines = deckrun::readLines(listing);
    auto at = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(heading) != std::string::npos; });
    std::vector<std::string> cards;
    if (at == lines.end()) return cards;
    for (at += 2; at != lines.end() && at->starts_with("     ("); ++at) cards.push_back(*at);
    return cards;
}

const std::string kUnrelated = "THE CARDS BELOW ARE UNRELATED TO THE CURRENT ANALYSIS";

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The pictures decks of the launch as a user appends them to the launch's input.
const std::string kTitle = "          THE JACKET ON THE ROCKER\n";
const std::string kPictures = "      SIM1 PLS2 TUBE\n"
                              "      CVPT      30.0      20.0\n"
                              "      WDTH     250.0\n"
                              "      SLCT      SIM1\n"
                              "      TITL\n" + kTitle +
                              "      PLOT      PSDA\n";

// The launch and the upending examples with the pictures decks after their last
// card, also with a TITL card and its title before them: each runs as the example
// alone, to the same figures and viewer files; the cards of the pictures decks and
// the title lines are listed as unrelated.  The pictures of the launch then continue
// from its restart file with a title that begins with a keyword of a launch deck.
TEST(TitlDecks, ExampleWithItsPicturesDecksRunsAsTheExample) {
    deckrun::TempDir dir;
    for (const std::string name : {"launch", "upend"}) {
        SCOPED_TRACE(name);
        const std::string alone = example(name);
        const fs::path base = dir.path() / name;
        ASSERT_EQ(runJob(base, alone).exitCode, 0);
        const std::vector<std::string> figures = afterCardCounts(base / "job.LOG");
        ASSERT_GT(figures.size(), 100u);
        const std::string titled = "      TITL\n" + kTitle;
        const int last = lineCount(alone);
        const struct {
            std::string text;
            std::vector<int> titleLines;
        } variants[] = {{alone + kPictures, {last + 6}}, {alone + titled + kPictures, {last + 2, last + 8}}};
        int v = 0;
        for (const auto& variant : variants) {
            const fs::path run = dir.path() / (name + std::to_string(++v));
            const deckrun::Result r = runJob(run, variant.text);
            ASSERT_EQ(r.exitCode, 0) << r.out;
            EXPECT_EQ(afterCardCounts(run / "job.LOG"), figures);
            for (const char* file : {"job.vtf", "job_PL.vtf"})
                EXPECT_EQ(deckrun::readBytes(run / file), deckrun::readBytes(base / file)) << file;
            const std::vector<std::string> unrelated = listedUnder(run / "job.LOG", kUnrelated);
            EXPECT_EQ(unrelated.size(), 7 + 2 * (variant.titleLines.size() - 1));
            for (int line : variant.titleLines) {
                char text[64];
                std::snprintf(text, sizeof text, "     (%5d)           THE JACKET ON THE ROCKER", line);
                EXPECT_NE(std::find(unrelated.begin(), unrelated.end(), text), unrelated.end()) << text;
            }
        }
    }

    // The view of the launch with a first image card TITL and the title "TIME 26.3 S":
    // a TIME card is no card of a restart of stage 3, so it is the title.
    std::string view = example("view");
    const std::string first = "      SIM1 PLS2 TUBE\n";
    ASSERT_NE(view.find(first), std::string::npos);
    view.insert(view.find(first), "      TITL\n      TIME 26.3 S\n");
    const fs::path launch = dir.path() / "launch";
    deckrun::writeFile(launch / "view.inp", view);
    const deckrun::Result r = deckrun::run(launch, {"/INPUT=view", "/RUN-MODE=BATCH"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const fs::path log = launch / "view.LOG";
    EXPECT_TRUE(deckrun::hasLine(log, "           TIME 26.3 S"));
    EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF WARNINGS =     0"));
    EXPECT_TRUE(deckrun::hasLine(log, "                                NUMBER OF UNRECOGNISED CARDS . . . . . . . . . . =    0"));
    EXPECT_TRUE(deckrun::hasLine(log, "       PLOT0     PSDA   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000"));
    EXPECT_TRUE(deckrun::hasText(launch / "oskavernim.dbg", " TITLE TIME 26.3 S"));
}

// The model decks of one leg, in the fixed and in the comma form.
const std::string kLeg = "      NODE         1       0.0       0.0     -40.0\n"
                         "      NODE         2       0.0       0.0     -20.0\n"
                         "      STRE TUBE    1    1    2    0    1    1\n"
                         "      MATE         1    7850.0       0.0\n"
                         "      GEOM TUBE    1       1.5      0.04       0.0\n";
const std::string kCommaLeg = "NODE,1,0.,0.,-40.\n"
                              "NODE,2,0.,0.,-20.\n"
                              "STRE,TUBE,1,1,2,0,1,1\n"
                              "MATE,1,7850.,0.\n"
                              "GEOM,TUBE,1,1.5,0.04,0.\n";

// A visualisation of one floating leg that reads the model decks: the sea bed 50 m
// down on the FLPR card.
std::string legView(const std::string& beforeFlpr) {
    return "JOB DUMVO  METRIC               8.1\n"
           "TITLE LEG\n"
           "OPTIONS FLTE END\n"
           "GRAPHICS  CALCOMP\n" +
           kLeg + beforeFlpr +
           "      FLPR      50.0    1025.0\n"
           "      GRUP PLS1 ELNO    0\n"
           "      WDTH     100.0\n"
           "      PLOT      PSDA\n";
}

// A TITL card right before POS1 of the heave launch of the floating cylinder, or
// right before FLPR of the visualisation: a stray card, the next card keeps its place
// (the launch starts at Z -15, the sea bed is 50 m down) and the warning names the
// TITL card's line.  After a card of the pictures decks the TITL card takes that card
// for its title, and the warning names the card's line.
TEST(TitlDecks, TitlBeforeACardOfTheRun) {
    const std::string heave = launchmodels::cylinderDeck("", "     -15.0", "         3");
    const std::string pos1 = "      POS1";
    const std::string titl = "      TITL\n", pictures = "      CVPT      30.0      20.0\n" + titl;
    auto launchWith = [&](const std::string& lines) { return std::string(heave).insert(heave.find(pos1), lines); };
    const std::string start = "    0.00    1      1  POSITION    -COG             0.0000       0.0000     -15.0000"
                              "         0.0000       0.0000       0.0000";
    const std::string depth50 = "                                WATER  DEPTH  - - - - - - - - - - - - - - - - =    50.000";
    struct Case {
        const char* name;
        std::string deck;
        std::string warning;
        std::string holds;  // a line of the listing
        bool has;           // whether it is there
    };
    const Case cases[] = {
        {"launch", launchWith(titl), strayWarning(14), start, true},
        {"visualisation", legView(titl), strayWarning(10), depth50, true},
        {"launch after the pictures decks", launchWith(pictures), readsAsCardWarning(16), start, false},
        {"visualisation after the pictures decks", legView(pictures), readsAsCardWarning(12), depth50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        const deckrun::Result r = runJob(dir.path(), c.deck);
        const fs::path log = dir.path() / "job.LOG";
        const std::vector<std::string> lines = deckrun::readLines(log);
        const auto warning = std::find(lines.begin(), lines.end(), c.warning);
        EXPECT_NE(warning, lines.end()) << r.out;
        if (warning != lines.end()) {
            EXPECT_EQ(warning[-2], " **** INPUT DATA FORMAT WARNING ****");
        }
        EXPECT_EQ(deckrun::hasLine(log, c.holds), c.has);
        if (!c.has) continue;
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF WARNINGS =     1"));
    }
}

// A FINI card continues the card before a TITL card, a TITL card and its title line
// (a comment), or two TITL cards: the cable launch keeps crane-hook combination 1 to
// the first cable, and so runs as without them; in a flotation of two floating tubes
// each CTRL FINI after a TITL card ends its flood sequence, and both equilibria are
// found as without them.
TEST(TitlDecks, FiniAfterTitlCardsContinuesTheCardBefore) {
    const std::string cables = "      LINE    1    1    0    0     1000.       10.       12.        0.        0.\n"
                               "      FINI\n"
                               "      LINE    1    2    0    0    1.0E+6       10.       12.        0.        0.\n";
    const std::string launch = launchmodels::cylinderDeck("", "     -15.0", "         3") + cables;
    const std::string flotation =
        "JOB ZIDIV  METRIC               8.1\n"
        "TITLE TWO FLOATING TUBES\n"
        "      NODE         1       0.0       0.0       0.0\n"
        "      NODE         2      10.0       0.0       0.0\n"
        "      NODE         3      22.0       0.0       0.0\n"
        "      STRE TUBE    1    1    2    0    1    1\n"
        "      STRE TUBE    2    2    3    0    1    1\n"
        "      MATE         1    7850.0       0.0\n"
        "      GEOM TUBE    1    3.0000    0.0300       0.0\n"
        "      FLPR       50.   1025.64\n"
        "      POS1      11.0       0.0       0.0       0.0       0.0       0.0\n"
        "      EQON    1    1    1    2\n"
        "      CTRL TUBE    1    1    2    0    0    1  30.\n"
        "      CTRL FINI\n"
        "      CTRL TUBE    1    2    3    0    0    1  50.\n"
        "      CTRL FINI\n";
    auto before = [](std::string deck, const std::string& card, const std::string& lines) {
        for (std::size_t at = deck.find(card); at != std::string::npos; at = deck.find(card, at + lines.size() + 1))
            deck.insert(at, lines);
        return deck;
    };
    struct Case {
        const char* name;
        std::string deck, plain;
        int warnings;  // the stray TITL cards'
    };
    auto warningCount = [](std::vector<std::string>& lines) {
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.starts_with("  NO. OF WARNINGS ="); });
        EXPECT_NE(at, lines.end());
        if (at == lines.end()) return -1;
        const int n = std::stoi(at->substr(19));
        lines.erase(at);
        return n;
    };
    const Case cases[] = {
        {"TITL", before(launch, "      FINI", "      TITL\n"), launch, 1},
        {"TITL and a comment", before(launch, "      FINI", "      TITL\n**** THE SECOND COMBINATION\n"), launch, 0},
        {"two TITL cards", before(launch, "      FINI", "      TITL\n      TITL\n"), launch, 0},
        {"TITL before each CTRL FINI", before(flotation, "      CTRL FINI", "      TITL\n"), flotation, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        const deckrun::Result plain = runJob(dir.path() / "plain", c.plain);
        const deckrun::Result r = runJob(dir.path() / "titl", c.deck);
        ASSERT_EQ(plain.exitCode, 0) << plain.out;
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::vector<std::string> want = afterCardCounts(dir.path() / "plain" / "job.LOG");
        std::vector<std::string> got = afterCardCounts(dir.path() / "titl" / "job.LOG");
        // The end block counts the warnings of the stray TITL cards too.
        EXPECT_EQ(warningCount(got), warningCount(want) + c.warnings);
        EXPECT_EQ(got, want);
        EXPECT_FALSE(deckrun::hasText(dir.path() / "titl" / "job.LOG", "INCORRECTLY POSITIONED . . . . . =    1"));
    }
}

// A comma-form visualisation run: the PLOT card with its view digit and option word
// empty, as the deck reader reads it, asks for the design position.
TEST(TitlDecks, CommaFormPlotCardWithEmptyFields) {
    deckrun::TempDir dir;
    const deckrun::Result r = runJob(dir.path(), "JOB,DUMVO,METRIC,,,8.1\n"
                                                 "OPTIONS,FLTE,END\n"
                                                 "GRAPHICS  CALCOMP\n" +
                                                     kCommaLeg +
                                                     "FLPR,50.,1025.\n"
                                                     "GRUP,PLS1,ELNO,0\n"
                                                     "WDTH,100.\n"
                                                     "TITL\n"
                                                     "FRONT,VIEW\n"
                                                     "PLOT,,,PSDA\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const fs::path log = dir.path() / "job.LOG";
    EXPECT_TRUE(deckrun::hasLine(log, "                                NUMBER OF UNRECOGNISED CARDS . . . . . . . . . . =    0"));
    EXPECT_TRUE(deckrun::hasLine(log, "  END  PLOT0     PSDA   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000"));
    EXPECT_TRUE(deckrun::hasText(dir.path() / "oskavernim.dbg", " TITLE FRONT,VIEW"));
}

// The lines of a file that start with the text, trailing blanks dropped.
std::vector<std::string> linesStartingWith(const fs::path& file, const std::string& text) {
    std::vector<std::string> found;
    for (std::string line : deckrun::readLines(file)) {
        if (!line.starts_with(text)) continue;
        line.erase(line.find_last_not_of(' ') + 1);
        found.push_back(line);
    }
    return found;
}

// A comma-form visualisation of a model with four images, the last three titled: each
// title is its line whole from its first non-blank character, a comma in it text, in
// columns 11-70 of inp_echo.txt and in the deck echo of the listing, as the same deck
// in the fixed form gives it.
TEST(TitlDecks, CommaFormTitleLineIsTakenWhole) {
    const std::vector<std::string> titles = {"THE JACKET AFLOAT AFTER ITS LAUNCH", "JACKET, AFLOAT, DAY 2",
                                             "JACKET-AFLOAT-AFTER-ITS-LAUNCH"};
    std::string comma = "JOB,DUMVO,METRIC,,,8.1\n"
                        "GRAPHICS  CALCOMP\n" +
                        kCommaLeg +
                        "SIM1,PLS2,TUBE\n"
                        "WDTH,250.\n"
                        "PLOT,,,PSDA\n";
    std::string fixed = "JOB DUMVO  METRIC               8.1\n"
                        "GRAPHICS  CALCOMP\n" +
                        kLeg +
                        "      SIM1 PLS2 TUBE\n"
                        "      WDTH     250.0\n"
                        "      PLOT      PSDA\n";
    std::vector<std::string> traced = {" TITLE"}, records, echoed;
    for (const std::string& title : titles) {
        // The second title stands a few columns in.
        const std::string line = (title == titles[1] ? "   " : "") + title;
        comma += "TITL\n" + line + "\nPLOT,,,PSDA\n";
        fixed += "      TITL\n          " + title + "\n      PLOT      PSDA\n";
        traced.push_back(" TITLE " + title);
        records.push_back("          " + title);
        echoed.push_back("           " + title);
    }
    for (const std::string& deck : {comma, fixed}) {
        SCOPED_TRACE(deck.substr(0, 9));
        deckrun::TempDir dir;
        const deckrun::Result r = runJob(dir.path(), deck);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(linesStartingWith(dir.path() / "oskavernim.dbg", " TITLE"), traced);
        EXPECT_EQ(linesStartingWith(dir.path() / "inp_echo.txt", "          "), records);
        for (const std::string& line : echoed) EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG", line)) << line;
        EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG", "  NO. OF WARNINGS =     0"));
    }
}

}  // namespace
