// End-to-end runs of tube and sphere walls from nothing to half the diameter (a
// solid rod or ball), and beyond, by every way a model comes in: geometry
// cards, the client's group cards and the sections of an imported FEM model.  A
// wall below 0 or more than half the diameter gives a steel mass no shell has:
// the group is an input error naming it and its two values, and no analysis
// runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

const std::string kOk = " *** OSKAVERNIM ENDED - OK ***";
// The structure summary comes after the model checks: a refused model has none.
const std::string kSummary = "T O T A L";

// The two lines of the error for group `group` of type `type`.
std::vector<std::string> wallError(const std::string& type, int group, double diameter, double wall) {
    char first[160], second[96];
    std::snprintf(first, sizeof first,
                  " **** ERROR - %s GEOMETRIC GROUP%6d HAS A WALL THICKNESS "
                  "BELOW ZERO OR MORE THAN HALF ITS DIAMETER",
                  type.c_str(), group);
    std::snprintf(second, sizeof second, "              DIAMETER =%12.4E   WALL THICKNESS =%12.4E", diameter, wall);
    return {first, second};
}

// Whether the listing holds the two lines one after the other.
bool listsError(const fs::path& listing, const std::vector<std::string>& lines) {
    return deckrun::followedBy(listing, lines[0], lines[1]);
}

// The example leg (three nodes, two tubes of geometry 1 of diameter 1.5), its
// geometry 1 with the wall `wall1` and a further card for geometry 2 (unused).
std::string legDeck(const std::string& wall1, const std::string& geometry2) {
    const std::string geometry1 = "      GEOM TUBE    1       1.5      0.04       0.0\n";
    std::string deck = deckrun::exampleDeck();
    const std::size_t at = deck.find(geometry1);
    if (at == std::string::npos) return "geometry 1 not in the example";
    return deck.replace(
        at, geometry1.size(),
        "      GEOM TUBE    1       1.5" + std::string(10 - wall1.size(), ' ') + wall1 + "       0.0\n" + geometry2);
}

// A geometry card of group 2 with its first two values in columns 21-40.
std::string group2(const std::string& type, const std::string& diameter, const std::string& wall) {
    auto field = [](const std::string& v) { return std::string(10 - v.size(), ' ') + v; };
    return "      GEOM " + type + "    2" + field(diameter) + field(wall) + "\n";
}

TEST(ShellWalls, GeometryCardsFromZeroToHalfTheDiameter) {
    struct Case {
        const char* name;
        std::string wall1;  // of the tube group the members use
        std::string type;   // of group 2 ("" for none)
        std::string diameter2, wall2;
        int refused;            // the group refused, 0 for none
        double diameter, wall;  // its values as listed
    };
    const std::vector<Case> cases = {
        {"the members' tube, wall 0.80 of diameter 1.5", "0.80", "", "", "", 1, 1.5, 0.8},
        {"the members' tube, wall -0.04", "-0.04", "", "", "", 1, 1.5, -0.04},
        {"the members' tube, a solid rod", "0.75", "", "", "", 0, 0, 0},
        {"tube, no wall", "0.04", "TUBE", "1.5", "0.0", 0, 0, 0},
        {"tube of a negative diameter", "0.04", "TUBE", "-1.5", "0.0", 2, -1.5, 0.0},
        {"tube, a third of a metre, half of it as the card rounds it", "0.04", "TUBE", "0.3333333", "0.1666667", 0, 0,
         0},
        {"tube, its wall rounded up past half in the fourth figure", "0.04", "TUBE", "0.3333", "0.1667", 2, 0.3333, 0.1667},
        {"ETUB, wall past half", "0.04", "ETUB", "1.2", "0.61", 2, 1.2, 0.61},
        {"ETUB, wall below zero", "0.04", "ETUB", "1.2", "-0.01", 2, 1.2, -0.01},
        {"ETUB, a solid rod", "0.04", "ETUB", "1.2", "0.6", 0, 0, 0},
        {"ETUB, no wall", "0.04", "ETUB", "1.2", "0.0", 0, 0, 0},
        {"VTUB, wall past half", "0.04", "VTUB", "1.0", "0.6", 2, 1.0, 0.6},
        {"VTUB, wall below zero", "0.04", "VTUB", "1.0", "-0.5", 2, 1.0, -0.5},
        {"VTUB, a solid rod", "0.04", "VTUB", "1.0", "0.5", 0, 0, 0},
        {"VTUB, no wall", "0.04", "VTUB", "1.0", "0.0", 0, 0, 0},
        {"sphere, wall past half", "0.04", "SPHE", "2.0", "1.01", 2, 2.0, 1.01},
        {"sphere, wall below zero", "0.04", "SPHE", "2.0", "-0.01", 2, 2.0, -0.01},
        {"sphere, a solid ball", "0.04", "SPHE", "2.0", "1.0", 0, 0, 0},
        {"sphere, no wall", "0.04", "SPHE", "2.0", "0.0", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "wall.inp",
                           legDeck(c.wall1, c.type.empty() ? "" : group2(c.type, c.diameter2, c.wall2)));
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=wall"});
        const auto listing = dir.path() / "wall.LOG";
        if (c.refused == 0) {
            EXPECT_EQ(result.exitCode, 0) << result.out;
            EXPECT_FALSE(deckrun::hasText(listing, "WALL THICKNESS BELOW ZERO"));
            EXPECT_TRUE(deckrun::hasLine(listing, kOk));
            EXPECT_TRUE(deckrun::hasText(listing, kSummary));
            continue;
        }
        EXPECT_EQ(result.exitCode, 2) << result.out;
        const std::string type = c.refused == 1 ? "TUBE" : c.type;
        EXPECT_TRUE(listsError(listing, wallError(type, c.refused, c.diameter, c.wall)))
            << wallError(type, c.refused, c.diameter, c.wall)[1];
        EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF ERRORS =     1"));
        EXPECT_FALSE(deckrun::hasText(listing, kSummary));
    }
}

// The client's group cards in inches: group A01 of 24 in with a wall of 12.5 in
// is refused (as geometry 1, in metres: times the inch factor 0.02540005 in
// single precision); B02 of 24 in with 12 in (a solid rod) is not, nor the
// one-inch rod the reader makes of a member whose effective diameter is
// negative.
TEST(ShellWalls, ClientGroupCards) {
    const double inch = static_cast<float>(0.02540005);
    auto joint = [](int n, const std::string& z) {
        return deckrun::card({{1, "JOINT"}, {7, std::to_string(n)}, {12, "0.0"}, {26, z}});
    };
    auto member = [](const std::string& ab, const std::string& group, const std::string& effective) {
        return deckrun::card({{1, "MEMBER"}, {8, ab}, {17, group}, {73, effective}});
    };
    const std::string deck =
        deckrun::card({{1, "JOB"}, {5, "DEZEVE"}, {12, "METRIC"}, {33, "8.1"}}) +
        "TITLE CLIENT WALLS\nOPTIONS MURV DATA END\n" + joint(1, "-50.0") + joint(2, "-20.0") + joint(3, "10.0") +
        deckrun::card({{1, "GRUP"}, {6, "A01"}, {18, " 24.00"}, {24, "12.500"}, {70, "1"}}) +
        deckrun::card({{1, "GRUP"}, {6, "B02"}, {18, " 24.00"}, {24, "12.000"}, {70, "1"}}) +
        member("   1   2", "A01", "") + member("   2   3", "B02", "") + member("   1   3", "B02", " -1.00");
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "client.inp", deck);
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=client"});
    EXPECT_EQ(result.exitCode, 2) << result.out;
    const auto listing = dir.path() / "client.LOG";
    EXPECT_TRUE(listsError(listing, wallError("TUBE", 1, 24.0 * inch, 12.5 * inch)));
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF ERRORS =     1"));
    EXPECT_FALSE(deckrun::hasText(listing, kSummary));
}

std::string femFixture(const std::string& name) {
    return deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "tests" / "feminput" / "files" / name);
}

// The hand-written jack model imported, its pipe section's outside diameter
// field replaced: `2` without a point is 2.0E-08 m by the field's implied
// decimals, under a wall of 0.02 m, and each of the three beams' geometry
// groups is refused; a diameter of a third of a metre with a wall of half that
// (a solid rod, each written to the figures the import writes) is not.
TEST(ShellWalls, ImportedPipeSections) {
    const std::string diameter = "  1.20000000E+00  2.00000000E-02";
    struct Case {
        const char* name;
        std::string fields;  // the diameter and wall fields of the pipe section
        int exitCode;
    };
    const Case cases[] = {
        {"a diameter without its point", "               2  2.00000000E-02", 2},
        {"a solid rod of a third of a metre", "  3.33333333E-01  1.66666667E-01", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string fem = femFixture("jack.FEM");
        const std::size_t at = fem.find(diameter);
        ASSERT_NE(at, std::string::npos);
        fem.replace(at, diameter.size(), c.fields);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp",
                           "JOB,DEZEVE,METRIC,,CONV,8.1\nAINP final.inp\nJINP jack.FEM\n"
                           "EINP cuts.inp\nOINP extra.inp\n");
        deckrun::writeFile(dir.path() / "jack.FEM", fem);
        deckrun::writeFile(dir.path() / "cuts.inp", femFixture("cuts.inp"));
        deckrun::writeFile(dir.path() / "extra.inp", "TITLE,PIPE WALLS\nOPTIONS,DATA,END\nFLPR,150.0,1025.0\n");
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=job.inp"});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
        const auto listing = dir.path() / "job.LOG";
        if (c.exitCode == 0) {
            EXPECT_FALSE(deckrun::hasText(listing, "WALL THICKNESS BELOW ZERO"));
            EXPECT_TRUE(deckrun::hasText(listing, kSummary));
            continue;
        }
        for (int group : {201, 202, 203})
            EXPECT_TRUE(listsError(listing, wallError("TUBE", group, 2.0e-8, 0.02))) << group;
        EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF ERRORS =     3"));
        EXPECT_FALSE(deckrun::hasText(listing, kSummary));
    }
}

}  // namespace
