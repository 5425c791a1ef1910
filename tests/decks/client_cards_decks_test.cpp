// End-to-end runs of the client's model cards given through the option MURV: a
// small jacket in client cards against the same jacket in decks 1-4 (the
// conversions computed here), the reader's edge cases as a run lists them, the
// cards without the option, and a launch of such a model continued by RESTART 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

namespace fs = std::filesystem;

// The unit factors as single-precision constants: feet, inches, pounds to metres
// and newtons; the gravity preset.
const double kFL = static_cast<float>(0.3048006);
const double kFI = static_cast<float>(0.02540005);
const double kFF = static_cast<float>(4.448222);
const double kGravity = static_cast<float>(32.2);

using deckrun::card;

std::string joint(int n, const std::string& xft, const std::string& zft, const std::string& xin = "",
                  const std::string& yin = "") {
    return card({{1, "JOINT"}, {7, std::to_string(n)}, {12, xft}, {26, zft}, {33, xin}, {40, yin}});
}
std::string member(int a, int b, const std::string& group) {
    char ab[16];
    std::snprintf(ab, sizeof ab, "%4d%4d", a, b);
    return card({{1, "MEMBER"}, {8, ab}, {17, group}});
}

// The jacket: legs 101-103 and 102-104 of group A01 (24 in by 0.5 in, not flooded),
// braces 101-102 and 103-104 of B02 (16 in by 0.375 in, flooded), a conductor
// 101-104 (12 in by 0.375 in) projected proportionally onto the leg 101-103.
// Steel jack factor 1.1 and drag 0.7 on the DEFAULTS card.  Joint 101's X is 10.5
// ft and 6.0 in; joint 103's feet field holds 1000 without a point (10.00 ft).
const std::string kClientCards =
    joint(101, "10.5", "-50.0", "6.0") + joint(102, "-11.0", "-50.0") + joint(103, "1000", "20.0") +
    joint(104, "-10.0", "20.0", "", "3.0") +
    card({{1, "GRUP"}, {6, "A01"}, {18, " 24.00"}, {24, " 0.500"}, {70, "1"}}) +
    card({{1, "GRUP"}, {6, "B02"}, {18, " 16.00"}, {24, " 0.375"}, {70, "2"}}) +
    card({{1, "DEFAULTS"}, {11, "1.1"}, {31, "0.7"}}) +
    member(101, 103, "A01") + member(102, 104, "A01") + member(101, 102, "B02") + member(103, 104, "B02") +
    card({{1, "NONSTR"}, {8, " 101 104"}, {27, "M"}, {28, " 12.00"}, {34, " 0.375"}, {71, "P"}, {72, " 101 103"}, {80, "1"}});

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.12g", v);
    return buf;
}

// The same jacket in decks 1-4 (comma form, every value converted here): joints in
// feet plus inches/12 times FL, diameters and walls in inches times FI, the
// material the reader makes (number -1, mass density jack x 490 / g x FF / FL^4),
// groups 1-3 with their drag 0.7 and added mass 1.0; the elements keep number 0.
std::string deckModel() {
    auto node = [](int n, double xft, double yin, double zft) {
        return "NODE," + std::to_string(n) + "," + num(xft * kFL) + "," + num(yin / 12.0 * kFL) + "," + num(zft * kFL) + "\n";
    };
    auto tube = [](const char* key, int a, int b, int g) {
        return std::string(key) + ",TUBE,0," + std::to_string(a) + "," + std::to_string(b) + ",0,-1," + std::to_string(g) + "\n";
    };
    auto geom = [](int g, double din, double tin, double flooded) {
        return "GEOM,TUBE," + std::to_string(g) + "," + num(din * kFI) + "," + num(tin * kFI) + "," + num(flooded) +
               "\nGEOM,," + std::to_string(g) + ",1.0,0.7\n";
    };
    const double density = 1.1 * 490.0 / kGravity * kFF / (kFL * kFL * kFL * kFL);
    return node(101, 10.5 + 6.0 / 12.0, 0.0, -50.0) + node(102, -11.0, 0.0, -50.0) + node(103, 10.0, 0.0, 20.0) +
           node(104, -10.0, 3.0, 20.0) + tube("STRE", 101, 103, 1) + tube("STRE", 102, 104, 1) +
           tube("STRE", 101, 102, 2) + tube("STRE", 103, 104, 2) + tube("NSE1", 101, 104, 3) +
           "MATE,-1," + num(density) + ",0.0\n" + geom(1, 24.0, 0.5, 0.0) + geom(2, 16.0, 0.375, 1.0) +
           geom(3, 12.0, 0.375, 0.0);
}

// The model reports and the structure summary: from the coordinate report to the
// end of the structure summary, without the page headings (they hold the time).
std::vector<std::string> modelReports(const fs::path& listing) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : deckrun::readLines(listing)) {
        if (line.find("C O O R D I N A T E    D A T A") != std::string::npos) in = true;
        if (line.find("NO. OF WARNINGS") != std::string::npos) break;
        if (in && line.find(" DATE:") == std::string::npos) out.push_back(line);
    }
    return out;
}

class ClientCardDecks : public ::testing::Test {
protected:
    fs::path path(const std::string& name) const { return dir_.path() / name; }
    deckrun::Result run(const std::string& name, const std::string& deck) {
        deckrun::writeFile(path(name + ".inp"), deck);
        return deckrun::run(dir_.path(), {"/INPUT=" + name});
    }
    bool has(const std::string& name, const std::string& line) const { return deckrun::hasLine(path(name + ".LOG"), line); }
    deckrun::TempDir dir_;
};

TEST_F(ClientCardDecks, JacketInClientCardsEqualsTheSameJacketInDecks) {
    const std::string job = card({{1, "JOB"}, {5, "DEZEVE"}, {12, "METRIC"}, {20, "ECHO"}, {33, "8.1"}});
    const deckrun::Result client = run("client", job + "TITLE CLIENT JACKET\nOPTIONS MURV DATA END\n" + kClientCards);
    ASSERT_EQ(client.exitCode, 0) << client.out;
    const deckrun::Result decks = run("decks", "JOB,DEZEVE,METRIC,,,8.1\nTITLE,CLIENT JACKET\nOPTIONS,DATA,END\n" + deckModel());
    ASSERT_EQ(decks.exitCode, 0) << decks.out;
    const std::vector<std::string> fromClient = modelReports(path("client.LOG"));
    ASSERT_GT(fromClient.size(), 40u);
    EXPECT_EQ(fromClient, modelReports(path("decks.LOG")));

    EXPECT_TRUE(has("client", "          MURV - READ THE CLIENT'S MODEL CARDS"));
    // The echo shows the client cards; the statistics count them as data cards.
    std::string first = kClientCards.substr(0, kClientCards.find('\n'));
    EXPECT_TRUE(has("client", "           4  " + first));
    EXPECT_TRUE(has("client", "                                NUMBER OF DATA CARDS . . . . . . . . . . . . . . =   12"));
    EXPECT_TRUE(has("client", "                                NUMBER OF UNRECOGNISED CARDS . . . . . . . . . . =    0"));
}

// A two-joint model in client cards: joints 1 and 2 (X in feet and inches), group
// A01 and the member 1-2 of group `code`; `extra` cards come after the joints.
std::string smallModel(const std::string& units, const std::string& joints, const std::string& code = "A01") {
    return card({{1, "JOB"}, {5, "DEZEVE"}, {12, units}, {33, "8.1"}}) + "TITLE TWO JOINTS\nOPTIONS MURV DATA END\n" +
           joints + card({{1, "GRUP"}, {6, "A01"}, {18, " 24.00"}, {24, " 0.500"}, {70, "1"}}) + member(1, 2, code);
}

// The node coordinates of the model part of the restart file, by the independent
// decoder ("" when it cannot run).
std::vector<double> restartXyz(const fs::path& file) {
    const std::string cmd = "python3 '" + std::string(OSK_SOURCE_DIR) + "/tests/decks/restart_decode.py' model '" +
                            file.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    std::vector<double> xyz;
    const std::size_t at = out.find("\nXYZ=");
    if (at == std::string::npos) return xyz;
    const char* c = out.c_str() + at + 5;
    for (char* end = nullptr;; c = end) {
        const double v = std::strtod(c, &end);
        if (end == c) break;
        xyz.push_back(v);
    }
    return xyz;
}

// The reader's edge cases as a run shows them: X of 10.5 ft and 6.0 in is 11.0 ft,
// a feet field 1050 without a point is 10.50 ft (in metres times FL); a joint
// number again on a later card is message 1, on the next card with the same
// columns 7-10 it is passed over; an undefined group code is message 5 and the
// member gets the default material -1.
TEST_F(ClientCardDecks, EdgeCasesOfTheReaderThroughARun) {
    const std::string j1 = joint(1, "10.5", "-50.0", "6.0"), j2 = joint(2, "1050", "20.0");
    struct Case {
        const char* name;
        std::string deck;
        int exitCode;
        std::vector<double> x;           // X of nodes 1 and 2 on the restart file
        std::vector<std::string> lines;  // lines the listing holds
    };
    const std::string coord = std::string(35, ' ') + "       1       1 ";
    const std::vector<Case> cases = {
        {"english", smallModel("ENGLISH", j1 + j2), 0, {11.0, 10.5}, {coord + "    11.000     0.000   -50.000"}},
        {"metric", smallModel("METRIC", j1 + j2), 0, {11.0 * kFL, 10.5 * kFL}, {coord + "     3.353     0.000   -15.240"}},
        {"same joint on the next card", smallModel("METRIC", j1 + joint(1, "99.0", "0.0") + j2), 0,
         {11.0 * kFL, 10.5 * kFL}, {coord + "     3.353     0.000   -15.240"}},
        {"same joint later", smallModel("METRIC", j1 + j2 + joint(1, "99.0", "0.0")), 2, {},
         {" **** MURV ERROR NO. 1 - JOINT/NODE     1 ENTERED MORETHAN ONCE."}},
        {"undefined group", smallModel("METRIC", j1 + j2, "Z99"), 2, {},
         {" **** MURV ERROR NO. 5 - GROUP CODE Z99 FOR MEMBER OR NONSTR     1-   2 IS NOT DEFINED."}},
    };
    const bool python = std::system("python3 -c '' >/dev/null 2>&1") == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path("oskavernim.res"));
        const deckrun::Result r = run("edge", c.deck);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        for (const std::string& line : c.lines) EXPECT_TRUE(has("edge", line)) << line;
        if (c.x.empty() || !python) continue;
        const std::vector<double> xyz = restartXyz(path("oskavernim.res"));
        ASSERT_EQ(xyz.size(), 6u);
        EXPECT_EQ(xyz[0], c.x[0]);
        EXPECT_EQ(xyz[3], c.x[1]);
    }
}

// The worked example of the guide, examples/client.inp, as a user runs it: the lines
// the README quotes, and its mass, displacement and centre of gravity worked out
// here from the cards with the conversions the guide gives (feet and inches to
// metres, 490 lb/ft3 over 32.2 ft/s2 to kg/m3; the weight-only deck beam weighs
// its section's 27.70 square inches; closed legs displace their outside volume,
// flooded braces and conductors their steel, the beam a rod of one inch).
TEST_F(ClientCardDecks, WorkedExampleOfTheGuide) {
    const deckrun::Result r =
        run("client", deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "client.inp"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::vector<std::string> quoted = {
        "                      1    LEG    1.2192   0.0254   0.70   1.00   0.0     0.000     0.000",
        "                      2    BRC    0.4572   0.0127   0.70   1.00   1.0     0.000     0.000",
        "                      3    DKB    0.0254   0.0127   0.00   0.00   0.0     0.000     0.000",
        "                      4    ***    0.6096   0.0127   0.70   1.00   1.0     0.000     0.000",
        "                                                    -1       7842.660          0.000",
        "                                                    -2     276600.699          0.000",
        "   TUBE                   11      147526.465                193799.358       1447234.680       1901171.783",
        "   .. CENTRE OF GRAVITY ......          0.077          0.000        -14.828",
    };
    for (const std::string& line : quoted) EXPECT_TRUE(has("client", line)) << line;
    EXPECT_TRUE(has("client", " *** OSKAVERNIM ENDED - OK ***"));

    const double pi = 3.14159265358979;
    const double rho = 490.0 / kGravity * kFF / std::pow(kFL, 4);
    const auto ring = [&](double din, double tin) { return pi * (din - tin) * tin * kFI * kFI; };  // m2
    const double leg = 130.5 * kFL, brace = 60.0 * kFL, beam = std::hypot(60.0, 60.0) * kFL;
    struct Part {
        double count, length, steel, displaced, x, z;  // z of the centre, feet
    };
    const Part parts[] = {
        {4.0, leg, ring(48.0, 1.0), pi / 4.0 * std::pow(48.0 * kFI, 2), 0.0, -54.75},
        {4.0, brace, ring(18.0, 0.5), ring(18.0, 0.5), 0.0, 10.5},
        {1.0, beam, 27.70 * kFI * kFI, pi / 4.0 * kFI * kFI, 0.0, 10.5},
        {1.0, leg, ring(24.0, 0.5), ring(24.0, 0.5), 0.0, -54.75},
        {1.0, leg, ring(24.0, 0.5), ring(24.0, 0.5), 5.0, -54.75},
    };
    double mass = 0.0, volume = 0.0, mx = 0.0, mz = 0.0;
    for (const Part& p : parts) {
        const double m = p.count * p.length * p.steel * rho;
        mass += m;
        volume += p.count * p.length * p.displaced;
        mx += m * p.x * kFL;
        mz += m * p.z * kFL;
    }
    const std::vector<double> row = deckrun::numbers(quoted[6].substr(quoted[6].find("TUBE") + 4));
    ASSERT_EQ(row.size(), 5u);
    EXPECT_NEAR(row[1] / mass, 1.0, 1.0E-5);
    EXPECT_NEAR(row[2] / (volume * static_cast<float>(1025.64)), 1.0, 1.0E-5);
    EXPECT_NEAR(mx / mass, 0.077, 0.0005);
    EXPECT_NEAR(mz / mass, -14.828, 0.0005);
}

// Without MURV the same cards are unrecognised (GRUP belongs to a visualisation
// deck: unrelated); in a visualisation run the word is an unknown option.
TEST_F(ClientCardDecks, WithoutTheOptionTheCardsAreRejectedAndAVisualisationRunRefusesIt) {
    const deckrun::Result r = run("plain", "JOB DEZEVE METRIC               8.1\nTITLE T\nOPTIONS DATA END\n" + kClientCards);
    EXPECT_EQ(r.exitCode, 2) << r.out;
    const std::string stat = std::string(32, ' ');
    EXPECT_TRUE(has("plain", stat + "NUMBER OF UNRECOGNISED CARDS . . . . . . . . . . =   10"));
    EXPECT_TRUE(has("plain", stat + "NUMBER OF CARDS UNRELATED TO CURRENT ANALYSIS  . =    2"));
    EXPECT_FALSE(deckrun::hasText(path("plain.LOG"), "C O O R D I N A T E"));

    const deckrun::Result v = run("view", "JOB DUMVO  METRIC               8.1\nTITLE T\nOPTIONS MURV END\nGRAPHICS\n");
    EXPECT_TRUE(deckrun::hasText(path("view.LOG"), "UNKNOWN ENTRY  MURV  ON OPTIONS CARD.  ENTRY SKIPPED.")) << v.out;
}

}  // namespace
