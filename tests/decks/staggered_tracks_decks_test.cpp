// Track pairs whose first nodes are staggered along the tracks, the midpoints of
// the first nodes kept where they were: the jacket and barge combined float, and
// the launch example starts and separates, as with the pairs unstaggered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

namespace fs = std::filesystem;


// One unit of a printed number's last digit ("-20.69" 0.01, "1.000E+13" 1.0E10,
// "1451" 1), or -1 when the word is no number.
double lastDigit(const std::string& word) {
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    if (word.empty() || end != word.c_str() + word.size()) return -1.0;
    const std::size_t e = word.find_first_of("Ee");
    const std::string mantissa = word.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::atoi(word.c_str() + e + 1);
    return std::pow(10.0, exponent - decimals);
}

// The listings from the first line holding `from` to their ends agree line by
// line: date lines aside, the same words, and the same numbers to within one
// unit of their last printed digit (a rounding flip where the arithmetic of the
// two runs differs in its last bits).
void expectSameListing(const fs::path& a, const fs::path& b, const std::string& from) {
    const std::vector<std::string> x = deckrun::readLines(a), y = deckrun::readLines(b);
    const auto start = [&](const std::vector<std::string>& lines) {
        std::size_t k = 0;
        while (k < lines.size() && lines[k].find(from) == std::string::npos) ++k;
        return k;
    };
    const std::size_t i0 = start(x), j0 = start(y);
    ASSERT_LT(i0, x.size()) << from;
    ASSERT_EQ(x.size() - i0, y.size() - j0);
    for (std::size_t k = 0; i0 + k < x.size(); ++k) {
        const std::string &l = x[i0 + k], &m = y[j0 + k];
        if (l == m || l.find("DATE:") != std::string::npos) continue;
        std::istringstream p(l), q(m);
        std::vector<std::string> u, v;
        for (std::string w; p >> w;) u.push_back(w);
        for (std::string w; q >> w;) v.push_back(w);
        ASSERT_EQ(u.size(), v.size()) << l << "\n" << m;
        for (std::size_t n = 0; n < u.size(); ++n) {
            const double unit = lastDigit(u[n]);
            if (unit < 0.0 || lastDigit(v[n]) != unit) {
                EXPECT_EQ(u[n], v[n]) << l << "\n" << m;
            } else {
                EXPECT_NEAR(std::strtod(u[n].c_str(), nullptr), std::strtod(v[n].c_str(), nullptr), unit * 1.000001)
                    << l << "\n" << m;
            }
        }
    }
}

// The numbers after `label` on the first line holding it.
std::vector<double> numbersAfter(const fs::path& listing, const std::string& label) {
    for (const std::string& l : deckrun::readLines(listing)) {
        const std::size_t at = l.find(label);
        if (at != std::string::npos) return deckrun::numbers(l.substr(at + label.size()));
    }
    return {};
}

// The sliding flotation model: the jacket (two point masses of `half` kg, `height`
// above its tracks) on the barge (a tube D 30 from Z 0 to 40 on a point mass of
// 1.5E7 kg at Z 0), the barge's tracks on its top from X 15 to -15, the jacket's 30
// long, both pairs 6 apart; track 1 of each pair moved `stagger` back along the
// tracks and track 2 as far forward.  The barge placed with its centre of gravity
// at Z -18.
std::string slidingFlotation(double stagger, double half, double height) {
    launchmodels::Launch l;
    l.jacketMass = 2.0 * half;
    l.massAbove = height;
    l.bargeStagger = l.jacketStagger = stagger;
    l.limitCards = "      MERR    0    0    0.0001    0.0001    0.0001    0.0001    0.0001    0.0001\n";
    return launchmodels::flotationDeck(l, "      POS2   15.0000       0.0  -18.0000       0.0       0.0       0.0");
}

// Staggered 2.5 m each way, the combination of jacket and barge has the centre of
// gravity of the unstaggered one, m/(m + 1.5E7) times the jacket's height over the
// barge's (40 + h) straight above the barge's, starts there and iterates to the
// same equilibrium.  Before, the staggered pairs' third row, 6/sqrt(61) long,
// started the light jacket's combination at Z -27.27 (40 (1 - 6/sqrt(61)) too
// deep), and put the combination of a 200 t jacket 10 m over its tracks at
// (-0.0809, -0.0971, 0.6040) for (0, 0, 0.6579).
TEST(StaggeredTracksDecks, CombinationFloatsAsWithTheTracksUnstaggered) {
    const struct {
        double half, height;
    } jackets[] = {{500.0, 2.0}, {1.0e5, 10.0}};
    for (const auto& j : jackets) {
        SCOPED_TRACE(j.half);
        deckrun::TempDir dir;
        const auto listing = [&](const std::string& name, double stagger) {
            deckrun::writeFile(dir.path() / name / (name + ".inp"), slidingFlotation(stagger, j.half, j.height));
            const deckrun::Result r = deckrun::run(dir.path() / name, {"/INPUT=" + name});
            EXPECT_EQ(r.exitCode, 0) << r.out;
            return dir.path() / name / (name + ".LOG");
        };
        const fs::path level = listing("level", 0.0), staggered = listing("staggered", 2.5);
        const double m = 2.0 * j.half, up = m / (m + 1.5e7) * (40.0 + j.height);
        for (const fs::path& log : {level, staggered}) {
            const std::vector<double> c = numbersAfter(log, "ORIGINAL DEFINITION POSITION");
            ASSERT_EQ(c.size(), 3u);
            EXPECT_NEAR(c[0], 0.0, 0.5e-4);
            EXPECT_NEAR(c[1], 0.0, 0.5e-4);
            EXPECT_NEAR(c[2], up, 0.5e-4);
        }
        expectSameListing(level, staggered, "I N I T I A L   P O S I T I O N S");
        const std::vector<double> start = numbersAfter(staggered, "      1          1  ");
        ASSERT_GE(start.size(), 3u);
        EXPECT_NEAR(start[2], -18.0 + up, 0.5e-3);
    }
}

// The launch example cut short after the jacket's separation (26.3 s), its track
// nodes moved along the tracks (X) by the given metres.
std::string movedLaunch(const std::map<int, double>& moves) {
    const std::string example = deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "launch.inp");
    std::istringstream in(example);
    std::string deck;
    for (std::string line; std::getline(in, line);) {
        if (line == "      TIME    1500.0       0.0    0.1000    0.0000") line = "      TIME     270.0       0.0    0.1000    0.0000";
        if (line.rfind("      NODE", 0) == 0) {
            const auto moved = moves.find(std::stoi(line.substr(10, 10)));
            if (moved != moves.end()) {
                char x[16];
                std::snprintf(x, sizeof x, "%10.3f", std::stod(line.substr(20, 10)) + moved->second);
                line.replace(20, 10, x);
            }
        }
        deck += line + "\n";
    }
    return deck;
}

// The example's barge tracks run from 2011 and 2013 (first nodes, X 10) to 2012 and
// 2014, its jacket tracks from 901 and 903 (X 60) to 902 and 904, along X.  Track 1
// of each pair moved 1 m back and track 2 1 m forward, the midpoints kept: every
// line from the first step on is the example's, its separation included.  Only
// track 2 moved 1 m forward: the midpoints move 0.5 m along the tracks on the
// jacket and on the barge, and the jacket starts 0.5 m along the pitched tracks
// from the example's start, on the centre line without roll or yaw, and separates
// when the example's does.  Before, these started the jacket yawed 8.98 and 4.71
// degrees, 4.86 and 2.52 m to the side, and separated 0.1 s early.
TEST(StaggeredTracksDecks, LaunchExampleStartsAndSeparatesAsWithTheTracksUnstaggered) {
    deckrun::TempDir dir;
    const auto listing = [&](const std::string& name, const std::map<int, double>& moves) {
        deckrun::writeFile(dir.path() / name / (name + ".inp"), movedLaunch(moves));
        const deckrun::Result r = deckrun::run(dir.path() / name, {"/INPUT=" + name});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return dir.path() / name / (name + ".LOG");
    };
    const fs::path example = listing("example", {});
    const fs::path both = listing("both", {{2011, -1.0}, {2012, -1.0}, {901, -1.0}, {902, -1.0},
                                           {2013, 1.0}, {2014, 1.0}, {903, 1.0}, {904, 1.0}});
    const fs::path second = listing("second", {{2013, 1.0}, {2014, 1.0}, {903, 1.0}, {904, 1.0}});
    const std::string separated = " **** JACKET HAS SEPARATED FROM THE BARGE";
    std::string separation;
    for (const std::string& l : deckrun::readLines(example))
        if (l.find(separated) != std::string::npos) separation = l;
    ASSERT_FALSE(separation.empty());
    expectSameListing(example, both, "POSITION    -COG");
    EXPECT_TRUE(deckrun::hasLine(second, separation));
    // "0.00    1      1  POSITION    -COG  X Y Z RX RY RZ": the jacket at the start.
    const std::string jacket = "0.00    1      1  POSITION    -COG";
    const std::vector<double> p = numbersAfter(example, jacket), q = numbersAfter(second, jacket);
    ASSERT_EQ(p.size(), 6u);
    ASSERT_EQ(q.size(), 6u);
    EXPECT_NEAR(std::hypot(q[0] - p[0], q[2] - p[2]), 0.5, 1.5e-4);  // three printed figures' rounding
    EXPECT_LT(q[0], p[0]);
    for (std::size_t i : {1u, 3u, 5u}) EXPECT_EQ(std::fabs(q[i]), 0.0) << i;
    EXPECT_EQ(q[4], p[4]);
}

}  // namespace
