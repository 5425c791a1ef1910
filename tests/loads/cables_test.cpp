// The cable deck and the cable forces: deck 14 read from hand-written card
// files, and the forces and stiffness of lines, slings, crane hooks and sea-bed
// springs checked against closed-form statics, small equilibrium solutions
// written here and finite differences of the forces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../bounded_child.h"
#include "../model/decks_fixture.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "loads/cables.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

using modeltest::record;
using modeltest::right;
using modeltest::section;

// A deck-14 card: keyword, integers I1-I4, reals R1-R5 (texts as written).
struct C14 {
    std::string keyword;
    std::array<int, 4> I{};
    std::array<std::string, 5> R{};
};

std::string fixedCard(const C14& c) {
    std::string text = record({{7, c.keyword}});
    text.resize(80, ' ');
    for (int k = 0; k < 4; ++k) text.replace(static_cast<std::size_t>(10 + 5 * k), 5, right(std::to_string(c.I[k]), 5));
    for (int k = 0; k < 5; ++k) text.replace(static_cast<std::size_t>(30 + 10 * k), 10, right(c.R[k], 10));
    return text;
}

std::string commaCard(const C14& c) {
    std::string text = "      " + c.keyword;
    for (int v : c.I) text += "," + std::to_string(v);
    for (const auto& v : c.R) text += "," + (v.empty() ? std::string("0") : v);
    return text;
}

class CableTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        JOBCOM.NEWFRM = 4;
        JOBCOM.IPROG = 2;
        STRDAT.NSTRUC = 2;
        for (int s = 1; s <= 3; ++s) setPose(s, {0, 0, 0}, {0, 0, 0});
    }

    // Structure s with its reference point (and centre of gravity) at the model
    // origin moved to `at`, turned by the rotation vector theta.
    void setPose(int s, std::array<double, 3> at, std::array<double, 3> theta) {
        const double a = std::sqrt(theta[0] * theta[0] + theta[1] * theta[1] + theta[2] * theta[2]);
        double M[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        if (a > 0) {  // Rodrigues
            const double k[3] = {theta[0] / a, theta[1] / a, theta[2] / a};
            const double K[3][3] = {{0, -k[2], k[1]}, {k[2], 0, -k[0]}, {-k[1], k[0], 0}};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    double kk = 0;
                    for (int m = 0; m < 3; ++m) kk += K[i][m] * K[m][j];
                    M[i][j] += std::sin(a) * K[i][j] + (1 - std::cos(a)) * kk;
                }
        }
        for (int i = 1; i <= 3; ++i) {
            STRDAT.POSN(i, s) = at[static_cast<std::size_t>(i - 1)];
            STRDAT.CGST(i, s) = 0.0;
            TSTEP.XREF(i, s) = M[i - 1][0];
            TSTEP.YREF(i, s) = M[i - 1][1];
            TSTEP.ZREF(i, s) = M[i - 1][2];
        }
    }

    // Nodes (user number, X, Y, Z) in the model table.
    void nodes(const std::vector<std::array<double, 4>>& list) {
        for (std::size_t k = 0; k < list.size(); ++k) {
            const int i = static_cast<int>(k) + 1;
            NODTAB.NODNO(i) = static_cast<int>(list[k][0]);
            NODTAB.X(i) = list[k][1];
            NODTAB.Y(i) = list[k][2];
            NODTAB.Z(i) = list[k][3];
        }
        MODCON.NNODE = static_cast<int>(list.size());
        model::invalidateLookups();
    }

    void read(const std::vector<C14>& cards, bool comma = false, const std::string& word = "CRAN") {
        JOBCOM.IFRFMT = comma ? 1 : 0;
        std::vector<std::string> texts;
        for (const auto& c : cards) texts.push_back(comma ? commaCard(c) : fixedCard(c));
        cardFile(section(14, word, texts));
        RC14();
    }

    // Starts the listing afresh.
    void freshListing() {
        rf::close(IOUNIT.LPRINT);
        std::filesystem::remove(listingPath());
        ASSERT_EQ(rf::open(IOUNIT.LPRINT, {.name = listingPath(), .status = rf::OpenStatus::Unknown}), rf::kOk);
    }

    int occurrences(const std::string& text) {
        int n = 0;
        for (const auto& line : listing())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    std::array<double, 6> hawf() {
        std::array<double, 6> f{};
        for (int k = 1; k <= 6; ++k) f[static_cast<std::size_t>(k - 1)] = FRCSUM.HAWF(k);
        return f;
    }
};

MATCHER_P2(Near6, expected, tol, "") {
    for (std::size_t k = 0; k < 6; ++k)
        if (std::fabs(arg[k] - expected[k]) > tol) {
            *result_listener << "component " << k + 1 << " is " << arg[k];
            return false;
        }
    return true;
}

// ---------------------------------------------------------------- single lines

TEST_F(CableTest, LinearCableWinchAndSlackLine) {
    nodes({{1, 0, 0, 0}});
    read({{"LINE", {1, 1, 0, 0}, {"1000.", "10.", "12.", "0.", "0."}}});
    CCRANE(1, 1);
    // e = 2: tension 2000, energy 0.5 * 2 * 2000, transverse stiffness 2000 / 12.
    EXPECT_DOUBLE_EQ(CABTAB.HAWTEN(1, 1), 2000.0);
    EXPECT_DOUBLE_EQ(CABTAB.HAWTEN(4, 1), -2000.0);
    EXPECT_THAT(hawf(), Near6(std::array<double, 6>{2000, 0, 0, 0, 0, 0}, 1e-9));
    EXPECT_DOUBLE_EQ(CABTAB.CBENER, 2000.0);
    EXPECT_NEAR(CABTAB.LSTIF(1)(1, 1), 1000.0, 1e-9);
    EXPECT_NEAR(CABTAB.LSTIF(1)(2, 2), 166.67, 0.005);
    EXPECT_NEAR(CABTAB.LSTIF(1)(3, 3), 166.67, 0.005);
    EXPECT_NEAR(CABTAB.LSTIF(1)(1, 2), 0.0, 1e-12);

    CABTAB.LREAL(3, 1) = 9.0;  // slack
    CCRANE(1, 1);
    EXPECT_THAT(hawf(), Near6(std::array<double, 6>{}, 0.0));
    EXPECT_EQ(CABTAB.CBENER, 0.0);
    EXPECT_EQ(CABTAB.LSTIF(1)(1, 1), 0.0);

    // Winch: constant tension once the line is longer than L0; no axial stiffness.
    nodes({{1, 0, 0, 0}});
    read({{"CWIN", {1, 1, 0, 0}, {"500.", "0.5", "0.", "1.", "0."}}});
    CCRANE(1, 1);
    EXPECT_DOUBLE_EQ(CABTAB.HAWTEN(2, 1), 500.0);
    EXPECT_NEAR(CABTAB.LSTIF(1)(2, 2), 0.0, 1e-9);  // along the line (Y)
    EXPECT_NEAR(CABTAB.LSTIF(1)(1, 1), 500.0, 1e-9);
    EXPECT_EQ(CABTAB.CBENER, 0.0);
}

// The stiffness of a line attached away from the reference point is minus the
// derivative of the cable force kind with respect to the structure's six
// freedoms (central differences, rotations as small rotation vectors).
TEST_F(CableTest, StiffnessIsTheDerivativeOfTheForce) {
    nodes({{7, 3, -2, 1.5}});
    STRDAT.NSTRUC = 1;
    read({{"LINE", {1, 7, 0, 0}, {"1000.", "10.", "14.", "6.", "-4."}},
          {"FORC", {1, 7, 0, 0}, {"300.", "", "1.", "2.", "2."}}});
    CCRANE(1, 1);
    std::array<std::array<double, 6>, 6> K{};
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) K[i - 1][j - 1] = CABTAB.HAWSTF(1)(i, j);
    const double h = 1e-6;
    for (int j = 0; j < 6; ++j) {
        std::array<double, 3> at{}, theta{};
        auto force = [&](double d) {
            (j < 3 ? at : theta)[static_cast<std::size_t>(j % 3)] = d;
            setPose(1, at, theta);
            CCRANE(1, 1);
            return hawf();
        };
        const auto plus = force(h), minus = force(-h);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(-(plus[i] - minus[i]) / (2 * h), K[i][j], 1e-3 * (1 + std::fabs(K[i][j])))
                << "row " << i + 1 << " column " << j + 1;
    }
}

TEST_F(CableTest, NonLinearPolynomialLine) {
    nodes({{1, 0, 0, 0}});
    // T(e) = 100 e + 10 e^2 at e = 3: 390, dT/de = 100 + 20 e = 160.
    read({{"PLYN", {}, {"100.", "10.", "", "", ""}}, {"NLIN", {1, 1, 0, 0}, {"", "5.", "0.", "0.", "8."}}});
    CCRANE(1, 1);
    EXPECT_NEAR(CABTAB.HAWTEN(3, 1), 390.0, 1e-9);
    EXPECT_NEAR(CABTAB.LSTIF(1)(3, 3), 160.0, 1e-9);
    EXPECT_NEAR(CABTAB.LSTIF(1)(1, 1), 390.0 / 8.0, 1e-9);
    EXPECT_EQ(CABTAB.CBENER, 0.0);  // only linear cables and sea-bed springs count
}

// A line between two structures pulls both: each call applies it to its own end.
TEST_F(CableTest, LineBetweenTwoStructures) {
    nodes({{1, 0, 0, 0}, {2, 20, 0, 1}});
    setPose(2, {-8, 2, -1}, {0, 0, 0});  // node 2 of structure 2 at (12, 2, 0)
    read({{"LINE", {1, 1, 2, 2}, {"1000.", "10.", "", "", ""}}});
    CCRANE(1, 1);
    const auto on1 = hawf();
    const double L = std::hypot(12.0, 2.0), T = 1000.0 * (L - 10.0);
    EXPECT_NEAR(on1[0], T * 12 / L, 1e-9);
    EXPECT_NEAR(on1[1], T * 2 / L, 1e-9);
    CCRANE(2, 1);
    const auto on2 = hawf();
    EXPECT_NEAR(on2[0], -on1[0], 1e-9);
    EXPECT_NEAR(on2[1], -on1[1], 1e-9);
    // Moment about structure 2's reference point (-8, 2, -1): r = (20, 0, 1).
    EXPECT_NEAR(on2[3], 0 * on2[2] - 1 * on2[1], 1e-9);
    EXPECT_NEAR(on2[5], 20 * on2[1] - 0 * on2[0], 1e-9);
    // A combination without lines clears the results and keeps the energy.
    const double energy = CABTAB.CBENER;
    CABTAB.NHCOMB = 2;
    CCRANE(1, 2);
    EXPECT_THAT(hawf(), Near6(std::array<double, 6>{}, 0.0));
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) ASSERT_EQ(CABTAB.HAWSTF(1)(i, j), 0.0);
    EXPECT_EQ(CABTAB.CBENER, energy);
    // Combinations outside the tables have no lines.
    for (int c : {0, -3, 101}) {
        CCRANE(1, 1);
        CCRANE(1, c);
        EXPECT_THAT(hawf(), Near6(std::array<double, 6>{}, 0.0));
    }
}

// A line whose two ends are nodes of one structure is held inside it: its tension
// is the line's own (the distance of its ends does not change as the body moves),
// and the force, moment and stiffness it gives the body are nil, so that beside a
// line to a fixed point the body gets what that line alone gives it, bit for bit.
// A FORC acts at end 1 alone wherever its end 2 is.
TEST_F(CableTest, LineHeldInsideOneStructureMovesNothing) {
    // Nodes 1 and 2 12 apart, nodes 3 and 4 3 apart along (2, -2, 1) / 3.
    nodes({{1, 0, 0, 0}, {2, 12, 0, 0}, {3, 3, 4, 5}, {4, 5, 2, 6}, {7, 3, -2, 1.5}});
    STRDAT.NSTRUC = 1;
    setPose(1, {2, -1, 3}, {0.1, -0.2, 0.3});
    const C14 outside = {"LINE", {1, 7, 0, 0}, {"1000.", "10.", "14.", "6.", "-4."}};
    const C14 plyn = {"PLYN", {}, {"100.", "10.", "", "", ""}};
    struct Case {
        const char* name;
        std::vector<C14> inside;
        double tension;  // of the line held inside (the last card)
    };
    const Case cases[] = {
        // 1.0E6 x 0.001 (within what the card's 11.999 is held to).
        {"a LINE 1 mm short", {{"LINE", {1, 1, 1, 2}, {"1.0E6", "11.999", "", "", ""}}}, 1000.0},
        {"a winch", {{"CWIN", {1, 3, 1, 4}, {"500.", "0.5", "", "", ""}}}, 500.0},
        // T(e) = 100 e + 10 e^2 at e = 3.
        {"a polynomial line", {plyn, {"NLIN", {1, 2, 1, 1}, {"", "9.", "", "", ""}}}, 390.0},
    };
    read({outside});
    CCRANE(1, 1);
    const auto alone = hawf();
    const FMatrix<double, 6, 6> stiffAlone = CABTAB.HAWSTF(1);
    const FMatrix<double, 6, 6> geometricAlone = CABTAB.HAWGST(1);
    const double energyAlone = CABTAB.CBENER;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<C14> cards = {outside};
        cards.insert(cards.end(), c.inside.begin(), c.inside.end());
        read(cards);
        ASSERT_EQ(CABTAB.NLINES, 2);
        CCRANE(1, 1);
        EXPECT_EQ(hawf(), alone);
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                EXPECT_EQ(CABTAB.HAWSTF(1)(i, j), stiffAlone(i, j)) << i << " " << j;
                EXPECT_EQ(CABTAB.HAWGST(1)(i, j), geometricAlone(i, j)) << i << " " << j;
            }
        const double F[3] = {CABTAB.HAWTEN(1, 2), CABTAB.HAWTEN(2, 2), CABTAB.HAWTEN(3, 2)};
        EXPECT_NEAR(std::sqrt(F[0] * F[0] + F[1] * F[1] + F[2] * F[2]), c.tension, 1e-3 * c.tension);
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(CABTAB.HAWTEN(3 + j, 2), -CABTAB.HAWTEN(j, 2));
        EXPECT_EQ(CABTAB.heldInside(1), 0);
        EXPECT_EQ(CABTAB.heldInside(2), 1);
        if (c.inside.back().keyword == "LINE") {
            EXPECT_GT(CABTAB.CBENER, energyAlone);  // its energy is its own
        } else {
            EXPECT_EQ(CABTAB.CBENER, energyAlone);
        }
    }
    // A FORC from node 3 to node 4: a force at end 1, (1, 2, 2) / 3 x 300, with its
    // moment about the reference point.
    read({{"FORC", {1, 3, 1, 4}, {"300.", "", "1.", "2.", "2."}}});
    CCRANE(1, 1);
    EXPECT_THAT(hawf(), testing::ElementsAre(testing::DoubleNear(100.0, 1e-9), testing::DoubleNear(200.0, 1e-9),
                                             testing::DoubleNear(200.0, 1e-9), testing::_, testing::_, testing::_));
    EXPECT_GT(std::hypot(hawf()[3], hawf()[4], hawf()[5]), 100.0);
    EXPECT_EQ(CABTAB.heldInside(1), 0);
}

// ---------------------------------------------------------------- slings

// Height h of a hook carrying P on n equal legs (stiffness k, length L0) from
// points at horizontal distance a: n k (L - L0) h / L = P, by bisection.
double hookHeight(int n, double k, double L0, double a, double P) {
    double lo = 0.0, hi = 2 * L0 + 10;
    for (int it = 0; it < 200; ++it) {
        const double h = 0.5 * (lo + hi), L = std::hypot(a, h);
        const double up = n * k * std::max(0.0, L - L0) * h / L;
        (up > P ? hi : lo) = h;
    }
    return 0.5 * (lo + hi);
}

TEST_F(CableTest, FourLegSlingSettlesAboveTheCentre) {
    nodes({{1, 5, 5, 0}, {2, -5, 5, 0}, {3, -5, -5, 0}, {4, 5, -5, 0}});
    std::vector<C14> deck = {{"SLNG", {}, {"100.", "", "0.", "0.", "0."}}};
    for (int n = 1; n <= 4; ++n) deck.push_back({"LINE", {1, n, 0, 0}, {"1.0E5", "10.", "", "", ""}});
    read(deck);
    CCRANE(1, 1);
    const double h = hookHeight(4, 1.0e5, 10.0, std::sqrt(50.0), 100.0);
    EXPECT_NEAR(h, 7.0716, 5e-5);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(CABTAB.LREAL(3, i), 0.0, 1e-4);
        EXPECT_NEAR(CABTAB.LREAL(4, i), 0.0, 1e-4);
        EXPECT_NEAR(CABTAB.LREAL(5, i), h, 1e-4);
        EXPECT_NEAR(CABTAB.HAWTEN(3, i), 25.0, 25.0e-3);
    }
    EXPECT_THAT(hawf(), Near6(std::array<double, 6>{0, 0, 100, 0, 0, 0}, 0.1));
    double energy = 0;
    for (int i = 1; i <= 4; ++i) {
        const double e = std::hypot(std::sqrt(50.0), h) - 10.0;
        energy += 0.5 * 1.0e5 * e * e;
    }
    EXPECT_NEAR(CABTAB.CBENER, energy, 1e-3 * energy);
    double largest = 0;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) largest = std::max(largest, std::fabs(CABTAB.HAWSTF(1)(i, j)));
    EXPECT_GT(largest, 0.0);
    // Symmetric as far as the hook is centred: the iteration leaves leg forces
    // some 0.01 apart, which the moment terms feel at a lever of 5.
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            EXPECT_NEAR(CABTAB.HAWSTF(1)(i, j), CABTAB.HAWSTF(1)(j, i), 1e-4 * largest) << i << "," << j;
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

TEST_F(CableTest, OneLineSlingCarriesItsLoad) {
    nodes({{1, 0, 0, 0}});
    read({{"SLNG", {}, {"100.", "", "", "", ""}}, {"LINE", {1, 1, 0, 0}, {"1000.", "10.", "", "", ""}}});
    CCRANE(1, 1);
    EXPECT_NEAR(CABTAB.LREAL(5, 1), 10.1, 10.1e-4);
    EXPECT_NEAR(CABTAB.LREAL(3, 1), 0.0, 1e-9);
    EXPECT_NEAR(FRCSUM.HAWF(3), 100.0, 100.0e-4);
    EXPECT_NEAR(CABTAB.CBENER, 5.0, 5.0e-4);
    // The hook's freedoms are condensed: vertical stiffness k_leg in series with nothing = 0.
    EXPECT_NEAR(CABTAB.HAWSTF(1)(3, 3), 0.0, 1e-6);
}

// A crane wire from a fixed point holds the hook of the legs: by symmetry the
// hook stays on the axis where wire and legs balance.
TEST_F(CableTest, CraneWireFromAFixedPoint) {
    nodes({{1, 5, 5, 0}, {2, -5, 5, 0}, {3, -5, -5, 0}, {4, 5, -5, 0}, {9, 0, 0, 30}});
    std::vector<C14> deck = {{"SLN2", {}, {}}, {"LINE", {0, 9, 0, 0}, {"1.0E5", "10.", "", "", ""}}};
    for (int n = 1; n <= 4; ++n) deck.push_back({"LINE", {1, n, 0, 0}, {"1.0E4", "10.", "", "", ""}});
    read(deck);
    ASSERT_EQ(IOUNIT.NERROR, 0);
    EXPECT_EQ(CABTAB.LREC(6, 1), 5);
    CCRANE(1, 1);
    double lo = 0, hi = 20;  // wire pull up = legs' pull down
    for (int it = 0; it < 200; ++it) {
        const double h = 0.5 * (lo + hi), L = std::hypot(std::sqrt(50.0), h);
        const double up = 1.0e5 * std::max(0.0, 30 - h - 10), down = 4 * 1.0e4 * std::max(0.0, L - 10) * h / L;
        (up > down ? lo : hi) = h;
    }
    const double h = 0.5 * (lo + hi);
    EXPECT_NEAR(CABTAB.LREAL(5, 2), h, 1e-3);
    EXPECT_NEAR(FRCSUM.HAWF(3), 1.0e5 * (20 - h), 1e-3 * 1.0e5 * (20 - h));
    EXPECT_NEAR(FRCSUM.HAWF(1), 0.0, 1e-3);
    CCRANE(2, 1);  // structure 2 holds none of it
    EXPECT_THAT(hawf(), Near6(std::array<double, 6>{}, 0.0));
}

TEST_F(CableTest, HookLengthScaleAndNonConvergence) {
    nodes({{1, 5, 0, 0}, {2, -5, 0, -1}});
    // First leg of unstretched length 0: the step ratio uses the other leg's 10.
    read({{"SLNG", {}, {"100.", "", "", "", ""}},
          {"LINE", {1, 1, 0, 0}, {"1000.", "0.", "", "", ""}},
          {"LINE", {1, 2, 0, 0}, {"1000.", "10.", "", "", ""}}});
    CCRANE(1, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    EXPECT_NEAR(FRCSUM.HAWF(3), 100.0, 0.1);
    // No leg with a length: the hook cannot move; the iteration gives up.
    CABTAB.LREAL(2, 2) = 0.0;
    CCRANE(1, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(occurrences(" **** SYSTEM ERROR **** SLING FAILED TO CONVERGE FOR COMBINATION  1 SLING GROUP  1"), 1);
    for (double v : hawf()) EXPECT_TRUE(std::isfinite(v));
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(std::isfinite(CABTAB.LREAL(5, i)));
}

TEST_F(CableTest, SlackSlingIsLeftOutSilently) {
    nodes({{1, 0, 0, 0}, {2, 1, 0, 0}});
    // Fixed hook above the points, legs slack: nothing, no message.
    read({{"SLN1", {}, {"", "", "0.5", "0.", "1."}},
          {"LINE", {1, 1, 0, 0}, {"1000.", "10.", "", "", ""}},
          {"LINE", {1, 2, 0, 0}, {"1000.", "10.", "", "", ""}}});
    CCRANE(1, 1);
    EXPECT_THAT(hawf(), Near6(std::array<double, 6>{}, 0.0));
    // A free hook whose legs hold nothing in some direction: left out silently.
    read({{"SLNG", {}, {"10.", "", "", "", ""}}, {"CWIN", {1, 1, 0, 0}, {"5.", "1.", "", "", ""}}});
    EXPECT_EQ(occurrences("C14. 1/ 8"), 1);
    read({{"SLNG", {}, {"10.", "", "1.", "0.", "0."}}, {"NLIN", {1, 1, 0, 0}, {"", "1.", "", "", ""}}});
    EXPECT_EQ(occurrences("C14. 1/ 6"), 1);
    const int fatal = IOUNIT.NFATAL;
    read({{"PLYN", {}, {"0.", "", "", "", ""}},
          {"SLNG", {}, {"10.", "", "1.", "0.", "0."}},
          {"NLIN", {1, 1, 0, 0}, {"", "1.", "", "", ""}}});
    CCRANE(1, 1);
    EXPECT_THAT(hawf(), Near6(std::array<double, 6>{}, 0.0));
    EXPECT_EQ(IOUNIT.NFATAL, fatal);
}

// ---------------------------------------------------------------- sea-bed springs

TEST_F(CableTest, HardPointContactAndPullOut) {
    MODCON.WDEPTH = 100.0;
    nodes({{5, 2, 3, -100.01}});
    read({{"HPNT", {}, {"1.0E6", "0.5", "0.3", "0.1", "5000."}}, {"NLIN", {1, 5, 0, 0}, {"", "", "", "", ""}}});
    EXPECT_EQ(CABTAB.NSBSPR(1), 1);
    CCRANE(1, 1);
    CCRANE(1, 1);
    EXPECT_EQ(occurrences("HARD POINT NUMBER   1 AT NODE     5 HAS CONTACTED THE SEA BED"), 1);
    EXPECT_EQ(NANMSG, 3);
    EXPECT_DOUBLE_EQ(CABTAB.LREAL(3, 1), 2.0);
    EXPECT_DOUBLE_EQ(CABTAB.LREAL(4, 1), 3.0);
    EXPECT_DOUBLE_EQ(CABTAB.LREAL(5, 1), -100.0);
    EXPECT_THAT(hawf(), Near6(std::array<double, 6>{0, 0, 10000, 3 * 10000, -2 * 10000, 0}, 1e-4));
    EXPECT_NEAR(CABTAB.CBENER, 50.0, 1e-6);
    EXPECT_NEAR(CABTAB.LSTIF(1)(1, 1), 1.0e6, 1e-3);  // sticking: k in every direction

    // Pulled up by at least the pull-out force: released.
    setPose(1, {0, 0, 0.016}, {0, 0, 0});  // 0.006 above: 6000 downwards
    CCRANE(1, 1);
    EXPECT_EQ(occurrences("HARD POINT NUMBER   1 AT NODE     5 HAS PULLED OUT OF THE SEA BED"), 1);
    EXPECT_EQ(NANMSG, 6);
    EXPECT_GE(CABTAB.LREAL(5, 1), 0.0);
    for (double v : hawf()) EXPECT_EQ(v, 0.0);
    // Above the sea bed again: no anchor, no force.
    CCRANE(1, 1);
    for (double v : hawf()) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
}

TEST_F(CableTest, NodeAtTheSeaBedTouchesWithoutForce) {
    MODCON.WDEPTH = 50.0;
    nodes({{1, 0, 0, -50}});
    read({{"HPNT", {}, {"1.0E6", "0.5", "0.3", "", ""}}, {"NLIN", {1, 1, 0, 0}, {}}});
    CCRANE(1, 1);
    EXPECT_EQ(occurrences("HAS CONTACTED THE SEA BED"), 1);
    for (double v : hawf()) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(CABTAB.CBENER, 0.0);
    EXPECT_EQ(CABTAB.LSTIF(1)(1, 1), 0.0);
    EXPECT_EQ(CABTAB.HAWSTF(1)(3, 3), 0.0);
}

// Sliding over the sea bed: the point is 0.01 beside and 0.001 below its anchor,
// so the spring pulls 10000 sideways and 1000 up; friction 0.5 x 1000 < 10000.
TEST_F(CableTest, HardPointFriction) {
    MODCON.WDEPTH = 100.0;
    nodes({{1, 0, 0, -100.001}});
    struct Case {
        int module;
        int stage;
        double staticCoef;
        double fx;       // horizontal force after the friction rule
        double anchorX;  // anchor afterwards
    };
    const Case cases[] = {
        {2, 0, 0.5, 0.0, 0.01},                // flotation: the anchor follows the point
        {1, 1, 0.5, -10000.0, 0.0},            // launch, predicted state: as computed
        {1, 0, 0.5, -500.0, 0.01 - 0.0005},    // launch: scaled to the friction force
        {1, 0, 0.005, 0.0, 0.01},              // no friction: no horizontal force
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module * 10 + c.stage);
        JOBCOM.IPROG = c.module;
        TSTEP.STAGE = c.stage;
        setPose(1, {0, 0, 0}, {0, 0, 0});
        read({{"HPNT", {}, {"1.0E6", std::to_string(c.staticCoef), "0.3", "1.0", ""}}, {"NLIN", {1, 1, 0, 0}, {}}});
        CCRANE(1, 1);  // contact: anchor under the point
        setPose(1, {0.01, 0, 0}, {0, 0, 0});
        CCRANE(1, 1);
        EXPECT_NEAR(FRCSUM.HAWF(1), c.fx, 1e-6);
        EXPECT_NEAR(FRCSUM.HAWF(3), 1000.0, 1e-6);
        EXPECT_NEAR(CABTAB.LREAL(3, 1), c.anchorX, 1e-9);
        if (c.staticCoef < 0.01) {
            EXPECT_NEAR(CABTAB.LSTIF(1)(1, 1), 0.0, 1e-6);
        }
    }
}

// In the launch the moving point is damped with a quarter of sqrt(M k), and a
// point faster than the velocity limit takes the dynamic coefficient.
TEST_F(CableTest, HardPointDampingAndDynamicFriction) {
    JOBCOM.IPROG = 1;
    MODCON.WDEPTH = 100.0;
    STRDAT.SMASS(1) = 4.0e6;
    nodes({{1, 0, 0, -100.001}});
    read({{"HPNT", {}, {"1.0E6", "0.5", "0.3", "0.2", ""}}, {"NLIN", {1, 1, 0, 0}, {}}});
    CCRANE(1, 1);
    STRDAT.VEL(1, 1) = 0.3;  // above the velocity limit 0.2
    setPose(1, {0.01, 0, 0}, {0, 0, 0});
    CCRANE(1, 1);
    const double damping = -0.25 * std::sqrt(4.0e6 * 1.0e6);
    EXPECT_NEAR(FRCSUM.HAWF(1), -0.3 * 1000.0 + damping * 0.3, 1e-6);
    EXPECT_NEAR(FRCSUM.HAWF(3), 1000.0, 1e-6);
}

// ---------------------------------------------------------------- deck 14

TEST_F(CableTest, FixedAndCommaFormsReadAlike) {
    nodes({{10, 1, 2, 3}, {20, 4, 5, 6}});
    const std::vector<C14> deck = {
        {"FORC", {1, 10, 0, 0}, {"250.", "", "", "", ""}},
        {"CWIN", {1, 20, 0, 0}, {"40.", "3.5", "7.", "8.", "9."}},
        {"FINI", {}, {}},
        {"SLNG", {}, {"50.", "", "0.", "0.", "0."}},
        {"LINE", {1, 10, 0, 0}, {"1.5E3", "2.", "", "", ""}},
        {"LINE", {1, 20, 0, 0}, {"1.5E3", "2.", "", "", ""}},
        {"LINE", {1, 10, 0, 0}, {"1.5E3", "2.", "", "", ""}},
        {"FORC", {1, 10, 0, 0}, {"1.", "", "", "", ""}},
        {"FINI", {}, {}},
    };
    for (bool comma : {false, true}) {
        SCOPED_TRACE(comma);
        read(deck, comma);
        EXPECT_EQ(IOUNIT.NERROR, 1);  // the FORC in the sling
        EXPECT_EQ(occurrences("C14. 1/ 8"), comma ? 2 : 1);
        EXPECT_EQ(CABTAB.NHCOMB, 2);  // the last FINI opens nothing
        EXPECT_EQ(CABTAB.NLINES, 5);
        EXPECT_EQ(CABTAB.LFIRST(1), 1);
        EXPECT_EQ(CABTAB.NLCOMB(1), 2);
        EXPECT_EQ(CABTAB.LFIRST(2), 3);
        EXPECT_EQ(CABTAB.NLCOMB(2), 3);
        EXPECT_EQ(CABTAB.LTYPE(1), kLineForce);
        EXPECT_DOUBLE_EQ(CABTAB.LREAL(5, 1), 1.0);  // default direction +Z
        EXPECT_EQ(CABTAB.LTYPE(2), kLineWinch);
        EXPECT_EQ(CABTAB.LREC(2, 2), 2);  // internal index of node 20
        EXPECT_DOUBLE_EQ(CABTAB.LREAL(2, 2), 3.5);
        for (int i = 3; i <= 5; ++i) {
            EXPECT_EQ(CABTAB.LREC(6, i), 3);
            EXPECT_EQ(CABTAB.LREC(7, i), 1);
            EXPECT_DOUBLE_EQ(CABTAB.LREAL(6, i), 50.0);
            EXPECT_DOUBLE_EQ(CABTAB.LREAL(9, i), 1.0);
            EXPECT_DOUBLE_EQ(CABTAB.LREAL(1, i), 1500.0);
        }
        EXPECT_EQ(CABTAB.LREC(6, 1), 1);
        EXPECT_EQ(CABTAB.LREC(7, 1), 0);
        IOUNIT.NERROR = 0;
    }
    // Short comma cards leave the missing fields zero; a field that is no number
    // is one input error and reads as zero.
    IOUNIT.NERROR = 0;
    JOBCOM.IFRFMT = 1;
    cardFile(section(14, "CRAN",
                     {"      SLNG,,,,,100.", "      LINE,1,10,0,0,1000.,10.", "      FINI", "      LINE,1,20,0,0,5Q."}));
    RC14();
    EXPECT_EQ(CABTAB.NHCOMB, 2);
    EXPECT_EQ(CABTAB.NLINES, 2);
    EXPECT_DOUBLE_EQ(CABTAB.LREAL(6, 1), 100.0);
    EXPECT_DOUBLE_EQ(CABTAB.LREAL(2, 1), 10.0);
    EXPECT_DOUBLE_EQ(CABTAB.LREAL(1, 2), 0.0);
    EXPECT_EQ(CABTAB.LREC(7, 2), 0);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    // Every card is echoed after decoding.
    EXPECT_GE(occurrences("     " + std::string(6, ' ') + "CWIN    1   20    0    0 4.000E+01 3.500E+00 7.000E+00"), 2);
}

TEST_F(CableTest, CardChecks) {
    nodes({{1, 0, 0, 0}, {2, 1, 0, 0}});
    STRDAT.NSTRUC = 1;
    struct Case {
        std::vector<C14> cards;
        std::string heading;
        std::string text;
        int markerColumn;  // 0: no marker
    };
    const Case cases[] = {
        {{{"LINE", {2, 1, 0, 0}, {}}}, "ERROR C14. 1/ 1", "NON-EXISTENT STRUCTURE", 16},
        {{{"LINE", {1, 1, -1, 0}, {}}}, "ERROR C14. 1/ 1", "NON-EXISTENT STRUCTURE", 26},
        {{{"LINE", {0, 1, 0, 0}, {}}}, "ERROR C14. 1/ 2",
         "STRUCTURE NUMBER ZERO(FIXED POSITION) NOT ALLOWED ON FIRST NODE", 16},
        {{{"LINE", {1, 0, 0, 0}, {}}}, "ERROR C14. 1/ 3", "POSITIVE NON-ZERO NODE NUMBER EXPECTED", 21},
        {{{"LINE", {1, 1, 1, 0}, {}}}, "ERROR C14. 1/ 3", "POSITIVE NON-ZERO NODE NUMBER EXPECTED", 31},
        {{{"NLIN", {1, 1, 0, 0}, {}}}, "ERROR C14. 1/ 6",
         "THE CORRESPONDING NON-LINEAR CHARACTERISTICS MUST BE INPUT BEFORE AN NLIN CARD", 0},
        {{{"SLN1", {}, {"5.", "", "", "", ""}}}, "ERROR C14. 1/10",
         " SPECIFIED CRANE HOOK FORCE NOT ALLOWED ON SLING TYPE 1", 0},
        {{{"SLN2", {}, {"5.", "", "", "", ""}}}, "ERROR C14. 1/10",
         " SPECIFIED CRANE HOOK FORCE NOT ALLOWED ON SLING TYPE 2", 0},
        {{{"SLN2", {}, {"", "", "", "", "1."}}}, "ERROR C14. 1/11",
         " SPECIFIED CRANE HOOK POSITION NOT ALLOWED ON SLING TYPE 2", 0},
        {{{"SLN2", {}, {}}, {"LINE", {0, 1, 0, 0}, {}}, {"LINE", {0, 2, 0, 0}, {}}}, "ERROR C14. 1/ 2",
         "STRUCTURE NUMBER ZERO(FIXED POSITION) NOT ALLOWED ON FIRST NODE", 16},
        {{{"SLNG", {}, {"1.", "", "", "", ""}}, {"WNCH", {1, 1, 0, 0}, {}}}, "ERROR C14. 1/ 8",
         "ONLY LINEAR OR NON-LINEAR CABLES VALID WITH SLINGS", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IOUNIT.NERROR = 0;
        freshListing();
        read(c.cards);
        EXPECT_EQ(IOUNIT.NERROR, 1);
        const auto lines = listing();
        const auto at = std::find(lines.begin(), lines.end(), " **** INPUT DATA " + c.heading + " ****");
        ASSERT_NE(at, lines.end());
        EXPECT_EQ(*(at + 2), std::string(16, ' ') + c.text);
        if (c.markerColumn > 0) {
            EXPECT_EQ(*(at - 2), std::string(static_cast<std::size_t>(c.markerColumn - 1), ' ') + "*****");
        }
    }
    // The first line of a type-2 sling may start at structure 0, and does.
    read({{"SLN2", {}, {}}, {"LINE", {1, 1, 0, 0}, {"1.", "1.", "", "", ""}}, {"LINE", {1, 2, 0, 0}, {}}});
    EXPECT_EQ(CABTAB.LREC(1, 1), 0);
    EXPECT_EQ(CABTAB.LREC(1, 2), 1);
}

TEST_F(CableTest, TableCapacities) {
    nodes({{1, 0, 0, 0}});
    std::vector<C14> deck;
    for (int k = 0; k < 51; ++k) deck.push_back({"PLYN", {}, {"1.", "", "", "", ""}});
    read(deck);
    EXPECT_EQ(occurrences("NUMBER OF NON-LINEAR CHARACTERISTICS EXCEEDED - MAXIMUM =   50"), 1);
    EXPECT_EQ(IOUNIT.NERROR, 1);

    deck.clear();
    for (int k = 0; k < 501; ++k) deck.push_back({"LINE", {1, 1, 0, 0}, {"1.", "1.", "", "", ""}});
    IOUNIT.NERROR = 0;
    read(deck);
    EXPECT_EQ(CABTAB.NLINES, 500);
    EXPECT_EQ(occurrences(std::string(15, ' ') + "NUMBER OF  CABLE  LINES EXCEEDED - MAXIMUM =  500"), 1);
    EXPECT_EQ(IOUNIT.NERROR, 1);

    // 99 FINI cards make 100 combinations; the 100th FINI opens nothing and
    // draws nothing, the lines after it draw the capacity message.
    deck.clear();
    for (int k = 0; k < 100; ++k) deck.push_back({"FINI", {}, {}});
    deck.push_back({"LINE", {1, 1, 0, 0}, {"1.", "1.", "", "", ""}});
    deck.push_back({"FINI", {}, {}});
    deck.push_back({"LINE", {1, 1, 0, 0}, {"1.", "1.", "", "", ""}});
    IOUNIT.NERROR = 0;
    read(deck);
    EXPECT_EQ(CABTAB.NHCOMB, 100);
    EXPECT_EQ(CABTAB.NLINES, 0);
    EXPECT_EQ(occurrences("NUMBER OF CRANE  HOOK  COMBINATIONS EXCEEDED - MAXIMUM =  100"), 2);
    EXPECT_EQ(IOUNIT.NERROR, 2);
    // With no line after it, that FINI draws nothing; a flotation sequence 101
    // is refused, not read past the tables.
    deck.resize(100);
    deck.push_back({"PLYN", {}, {"1.", "", "", "", ""}});
    NANAL = 1;
    NADEFS(3, 1) = 100, NADEFS(4, 1) = 101;
    IOUNIT.NERROR = 0;
    read(deck);
    EXPECT_EQ(CABTAB.NHCOMB, 100);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(occurrences(" CRANE HOOK SEQUENCE  101 EXPECTED"), 1);
}

// Flotation analyses must step through existing combinations.  A range reaching
// beyond them is one error naming the first combination missing, however far it
// reaches, not one error per missing combination.
TEST_F(CableTest, AnalysisSequencesAreCombinations) {
    nodes({{1, 0, 0, 0}});
    struct Range {
        int first, last;
        const char* line;  // "" when every combination exists
    };
    const Range ranges[] = {
        {1, 3, "                 CRANE HOOK SEQUENCE    3 EXPECTED - AS SPECIFIED IN DECK 10,ANALYSIS NUMBER    1"},
        {0, 0, "                 CRANE HOOK SEQUENCE    0 EXPECTED - AS SPECIFIED IN DECK 10,ANALYSIS NUMBER    2"},
        {1, 2147483647,
         "                 CRANE HOOK SEQUENCE    3 EXPECTED - AS SPECIFIED IN DECK 10,ANALYSIS NUMBER    3"},
        {7, 99999, "                 CRANE HOOK SEQUENCE    7 EXPECTED - AS SPECIFIED IN DECK 10,ANALYSIS NUMBER    4"},
        {1, 2, ""},
    };
    NANAL = static_cast<int>(std::size(ranges));
    for (int a = 1; a <= NANAL; ++a) NADEFS(3, a) = ranges[a - 1].first, NADEFS(4, a) = ranges[a - 1].last;
    // The range of two thousand million is checked where its listing cannot grow far.
    EXPECT_TRUE(boundedchild::runBounded([&] {
        read({{"LINE", {1, 1, 0, 0}, {"1.", "1.", "", "", ""}}, {"FINI", {}, {}}, {"LINE", {1, 1, 0, 0}, {}}});
        EXPECT_EQ(CABTAB.NHCOMB, 2);
        EXPECT_EQ(IOUNIT.NERROR, 4);
        EXPECT_EQ(occurrences(" **** INPUT DATA ERROR C14. 0/ 9 ****"), 4);
        for (const Range& r : ranges) {
            if (*r.line) {
                EXPECT_EQ(occurrences(r.line), 1) << r.line;
            }
        }
    }));
}

TEST_F(CableTest, AbsentDeckSwitchesOffTheHookSeries) {
    for (bool flte : {false, true}) {
        SCOPED_TRACE(flte);
        IOPR.fill(-1);
        JOBCOM.IOPT(opt::FLTE) = flte ? 1 : 0;
        read({}, false, "CRAN");  // a NONE header
        EXPECT_EQ(CABTAB.NLINES, 0);
        EXPECT_EQ(CABTAB.NHCOMB, 1);
        int zeros = 0;
        for (int s = 1; s <= 3; ++s)
            for (int k = 1; k <= 50; ++k) zeros += IOPR(k, s) == 0;
        if (flte) {
            EXPECT_EQ(zeros, 3);
            EXPECT_EQ(IOPR(3, 1) + IOPR(19, 1) + IOPR(20, 1), 0);
        } else {
            EXPECT_EQ(zeros, 6);
            for (int s = 1; s <= 3; ++s) EXPECT_EQ(IOPR(20, s) + IOPR(50, s), 0);
        }
    }
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    // Sections of earlier decks that no reader took are passed over; a card file
    // without a section of this deck is an absent deck.
    std::vector<std::string> file = section(6, "GLOB", {});
    for (const auto& r : section(12, "PROP", {record({{7, "NOD1"}})})) file.push_back(r);
    for (const auto& r : section(14, "CRAN", {fixedCard({"LINE", {1, 1, 0, 0}, {"1.", "1.", "", "", ""}})}))
        file.push_back(r);
    nodes({{1, 0, 0, 0}});
    cardFile(file);
    RC14();
    EXPECT_EQ(CABTAB.NLINES, 1);
    cardFile(section(12, "PROP", {}));
    RC14();
    EXPECT_EQ(CABTAB.NLINES, 0);
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    // A wrong header word is refused.
    cardFile({record({{5, "14"}, {11, "WAVE"}})});
    RC14();
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(occurrences("INVALID DECK HEADER-WAVE-(CRAN/NONE EXPECTED)"), 1);
}

TEST_F(CableTest, HardPointStiffnessChecks) {
    STRDAT.SMASS(1) = 1.0e6;
    JOBCOM.IPROG = 1;
    TSTEP.DT(4) = 0.1;
    read({{"HPNT", {}, {"1.0E7", "0.5", "0.3", "", ""}}});
    // 0.1 x 2 pi sqrt(M / 4k) = 0.0993 <= DT.
    EXPECT_EQ(occurrences(" **** INPUT DATA WARNING C14. 1/13 ****"), 1);
    EXPECT_EQ(occurrences(" GIVES A STABLE TIME STEP OF APPROXIMATELY   0.10."), 1);
    EXPECT_EQ(NWARN, 1);
    TSTEP.DT(4) = 0.09;
    read({{"HPNT", {}, {"1.0E7", "0.5", "0.3", "", ""}}, {"HPNT", {}, {"0.", "", "", "", ""}}});
    EXPECT_EQ(NWARN, 1);
    EXPECT_EQ(CABTAB.CHTYPE(2), kCharSeaBedSpring);
    // Flotation: a stiffness of ten times the mass or more.
    JOBCOM.IPROG = 2;
    read({{"HPNT", {}, {"1.0E7", "", "", "", ""}}, {"HPNT", {}, {"9.9E6", "", "", "", ""}}});
    EXPECT_EQ(occurrences(" **** INPUT DATA WARNING C14. 1/12 ****"), 1);
    EXPECT_EQ(NWARN, 2);
    EXPECT_EQ(IOUNIT.NERROR, 0);
}

// ---------------------------------------------------------------- report

TEST_F(CableTest, ReportRowsAndUnresolvedNodes) {
    nodes({{1, 0, 0, 0}, {2, 0, 0, 5}});
    read({{"LINE", {1, 1, 0, 0}, {"1000.", "10.", "12.", "0.", "0."}},
          {"HPNT", {}, {"1.0E6", "0.5", "0.3", "0.1", "1.0E5"}},
          {"NLIN", {1, 2, 0, 0}, {"", "3.", "", "", ""}},
          {"LINE", {1, 77, 0, 0}, {"5.", "1.", "", "", ""}},
          {"FINI", {}, {}},
          {"FINI", {}, {}}});
    EXPECT_EQ(occurrences("ERROR - NODE    77 HAS NOT BEEN SPECIFIED"), 1);
    PRCABL();
    EXPECT_EQ(occurrences("       1       1     0    LIN  ELASTIC  1     1  0     0     0  0.000E+00     12.00      0.00"
                          "      0.00     10.00    1.000E+03"),
              1);
    EXPECT_EQ(occurrences("               2     1    NON - LINEAR  1     2  0     0     0  0.000E+00      0.00      0.00"
                          "      0.00      3.00"),
              1);
    EXPECT_EQ(occurrences("               3     0    LIN  ELASTIC  1    77  0     0     0"), 1);
    EXPECT_EQ(occurrences("       2   NO LINES FOR THIS CRANE HOOK SEQUENCE"), 1);
    EXPECT_EQ(occurrences(std::string(23, ' ') + "1    SEA-BED SPR    1.0000E+06  5.0000E-01  3.0000E-01  1.0000E-01"
                                                 "  1.0000E+05"),
              1);
    // The line with the missing node is never evaluated.
    CCRANE(1, 1);
    EXPECT_DOUBLE_EQ(FRCSUM.HAWF(1), 2000.0);
    EXPECT_EQ(CABTAB.HAWTEN(1, 3), 0.0);
}

TEST_F(CableTest, ReportPages) {
    nodes({{1, 0, 0, 0}});
    std::vector<C14> deck;
    for (int k = 0; k < 60; ++k) deck.push_back({"LINE", {1, 1, 0, 0}, {"1.", "1.", "", "", ""}});
    for (int k = 0; k < 50; ++k) deck.push_back({"PLYN", {}, {"1.", "", "", "", ""}});
    read(deck);
    freshListing();
    PAGHDR();  // the first call only sets up
    PRCABL();
    const auto lines = listing();
    int pages = 0;
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (!lines[k].empty() && lines[k][0] == '\f') ++pages, starts.push_back(k);
    EXPECT_EQ(pages, 4);  // two of characteristics, two of attachments
    for (std::size_t p = 0; p + 1 < starts.size(); ++p) EXPECT_LE(starts[p + 1] - starts[p], 2u + 56u + 2u);
    // The first row after a page break carries the combination number.
    EXPECT_EQ(occurrences("       1       1     0    LIN  ELASTIC"), 1);
    int numbered = 0;
    for (const auto& l : lines)
        if (l.rfind("       1      ", 0) == 0 && l.find("LIN  ELASTIC") != std::string::npos) ++numbered;
    EXPECT_EQ(numbered, 2);
    JOBCOM.IOPT(opt::NODL) = 1;
    const auto before = listing().size();
    PRCABL();
    EXPECT_EQ(listing().size(), before);
}

}  // namespace
}  // namespace osk
