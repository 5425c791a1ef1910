// End-to-end runs of the model decks 1-4: the same small model in the fixed and the
// comma form, and a member that names a node the deck never gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixed =
    "JOB DEZEVE METRIC               8.1\n"
    "TITLE SIX NODES TWO TUBES\n"
    "OPTIONS DATA END\n"
    "      NODE         1       0.0       0.0     -40.0\n"
    "      NODE         2       0.0       0.0     -20.0\n"
    "      NODE         3       0.0       0.0       0.0\n"
    "      NODE        11      10.0       0.0     -40.0\n"
    "      NODE        12      10.0       0.0     -20.0\n"
    "      NODE        13      10.0       0.0       0.0\n"
    "      STRE TUBE    1    1    2    0    1    1\n"
    "      STRE TUBE    2   12   13    0    1    1\n"
    "      MATE         1    7850.0       0.0\n"
    "      GEOM TUBE    1       1.5      0.04       0.0\n"
    "      GEOM         1       1.0       0.8\n"  // continuation: added-mass and drag coefficients
    "      FLPR     100.0    1025.0\n";

const std::string kComma =
    "JOB,DEZEVE,METRIC,,,8.1\n"
    "TITLE,SIX NODES TWO TUBES\n"
    "OPTIONS,DATA,END\n"
    "      NODE,1,0.0,0.0,-40.0\n"
    "      NODE,2,0.0,0.0,-20.0\n"
    "      NODE,3,0.0,0.0,0.0\n"
    "      NODE,11,10.0,0.0,-40.0\n"
    "      NODE,12,10.0,0.0,-20.0\n"
    "      NODE,13,10.0,0.0,0.0\n"
    "      STRE,TUBE,1,1,2,0,1,1\n"
    "      STRE,TUBE,2,12,13,0,1,1\n"
    "      MATE,1,7850.0,0.0\n"
    "      GEOM,TUBE,1,1.5,0.04,0.0\n"
    "      GEOM,,1,1.0,0.8\n"
    "      FLPR,100.0,1025.0\n";

// The lines of the four model reports, from the coordinate report to the page of the
// structure summary.
std::vector<std::string> modelReports(const fs::path& listing) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : deckrun::readLines(listing)) {
        if (line.find("C O O R D I N A T E    D A T A") != std::string::npos) in = true;
        if (line.find("M A S S   A N D   D I S P L A C E D") != std::string::npos) break;
        // The page heading line (form feed, then " DATE:") holds the time of the run.
        if (in && line.find(" DATE:") == std::string::npos) out.push_back(line);
    }
    return out;
}

TEST(ModelDecks, FixedAndCommaFormGiveTheSameReportsOfExactlyThatModel) {
    std::vector<std::string> reports[2];
    const std::string* decks[2] = {&kFixed, &kComma};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "fixed form" : "comma form");
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "model.inp", *decks[k]);
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=model"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        const fs::path listing = dir.path() / "model.LOG";
        EXPECT_TRUE(deckrun::hasLine(listing, " *** OSKAVERNIM ENDED - OK ***"));
        reports[k] = modelReports(listing);
    }
    ASSERT_FALSE(reports[0].empty());
    EXPECT_EQ(reports[0], reports[1]);

    // Exactly the six nodes, two members, one material and one geometry of the deck,
    // the geometry with the coefficients of its continuation card.
    const std::vector<std::string> want = {
        "                                          1       1      0.000     0.000   -40.000",
        "                                          2       2      0.000     0.000   -20.000",
        "                                          3       3      0.000     0.000     0.000",
        "                                          4      11     10.000     0.000   -40.000",
        "                                          5      12     10.000     0.000   -20.000",
        "                                          6      13     10.000     0.000     0.000",
        "                         1             1      TUBE         1         2         1         1",
        "                         2             2      TUBE        12        13         1         1",
        "                                                     1       7850.000          0.000",
        "     1      1     TUBE   1.500       0.040000    0.000       0.000       0.000       0.000        "
        "0.0000000   0.0000000  1.00  0.80",
    };
    std::vector<std::string> data;  // the report lines that start with a number
    for (const std::string& line : reports[0]) {
        const auto first = line.find_first_not_of(' ');
        if (first != std::string::npos && line[first] >= '0' && line[first] <= '9') data.push_back(line);
    }
    std::vector<std::string> trimmed;
    for (std::string line : data) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        trimmed.push_back(line);
    }
    EXPECT_EQ(trimmed, want);
}

TEST(ModelDecks, MemberNamingAnUnknownNodeEndsWithErrors) {
    std::string deck = kFixed;
    deck.replace(deck.find("STRE TUBE    2   12   13"), 24, "STRE TUBE    2   12   14");
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "model.inp", deck);
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=model"});
    EXPECT_EQ(r.exitCode, 2) << r.out;
    const fs::path listing = dir.path() / "model.LOG";
    EXPECT_TRUE(deckrun::hasLine(listing, "     ERROR - NODE    14 HAS NOT BEEN SPECIFIED"));
    EXPECT_TRUE(deckrun::hasLine(listing, " *** OSKAVERNIM ENDED WITH ERRORS ***"));
}

}  // namespace
