// The launch content of the viewer results file on a hand-set launch state: the
// per-step transformations, the rocker parts, the end-of-launch blocks, the
// element lists of the first step, and the two forms against each other.
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "launch/launchstate.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "results/vtfblk.h"
#include "results/vtflaunch.h"
#include "results_fixture.h"

namespace osk::resultstest {
namespace {

using Words = std::vector<std::int32_t>;

class VtfContentTest : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        for (int i = 1; i <= 3; ++i) TRKDAT.DEBT(i, i) = 1.0;
    }

    // Opens the results file of the form chosen.
    void openForm(bool text, const std::string& name = "R") {
        JOBCOM.IOPT(opt::FORM) = text ? 1 : 0;
        file_ = path(name + (text ? ".txt" : ".vtf"));
        if (text)
            ASSERT_EQ(rf::open(IOUNIT.LVTF, {.name = file_, .status = rf::OpenStatus::Unknown}), rf::kOk);
        else
            vtfCreate(file_, "v");
    }
    // Closes it; the binary words after the header, or the text lines.
    Words binaryBlocks() {
        vtfClose();
        const Words w = words(file_);
        return w.size() > 29 ? Words(w.begin() + 29, w.end()) : Words{};
    }
    std::vector<std::string> textLines() {
        rf::close(IOUNIT.LVTF);
        return lines(file_);
    }

    static void pins(std::vector<std::array<double, 3>> given, int nr) {
        for (std::size_t p = 0; p < given.size(); ++p)
            for (int i = 1; i <= 3; ++i) ROCKER.RPST(i, static_cast<int>(p) + 1) = given[p][static_cast<std::size_t>(i - 1)];
        TRKDAT.NRPGIV = nr;
    }
    static void atRest(int s, std::array<double, 3> cg) {
        for (int i = 1; i <= 3; ++i) {
            STRDAT.CGST(i, s) = cg[static_cast<std::size_t>(i - 1)];
            STRDAT.POSN(i, s) = cg[static_cast<std::size_t>(i - 1)];
        }
    }
    // An element of the model table; nodes are internal indices.
    static int set(int e, int user, int type, std::array<int, 3> nodes, int geometry) {
        for (int k = 1; k <= 3; ++k) ELMTAB.ELEM(k, e) = nodes[static_cast<std::size_t>(k - 1)];
        ELMTAB.ELEM(5, e) = geometry;
        ELMTAB.ELEM(6, e) = type;
        ELMTAB.ELEMNO(e) = user;
        return e;
    }
    static void geometry(int g, double p1, double p2) {
        GEOTAB.P1(g) = p1;
        GEOTAB.P2(g) = p2;
    }

    std::string file_;
};

// One transformation result block: 1026, id, 16, 48, -1, block, 12 reals, -999.
struct Result {
    int id, block;
    std::array<float, 12> v;
};
std::vector<Result> results(const Words& b) {
    std::vector<Result> out;
    for (std::size_t i = 0; i + 19 <= b.size() && b[i] == 1026; i += 19) {
        Result r{b[i + 1], b[i + 5], {}};
        EXPECT_EQ(Words(b.begin() + static_cast<long>(i) + 2, b.begin() + static_cast<long>(i) + 5), (Words{16, 48, -1}));
        for (std::size_t k = 0; k < 12; ++k) r.v[k] = realOf(b[i + 6 + k]);
        EXPECT_EQ(b[i + 18], -999);
        out.push_back(r);
    }
    return out;
}

TEST_F(VtfContentTest, ResultIdsFollowTheStepAndTheNumberOfPins) {
    struct Case {
        int nr;
        bool jacketOnly;
        int step;
        std::vector<int> ids, blocks;
    };
    const std::vector<Case> cases = {
        {2, false, 1, {1, 2, 3, 4, 5, 6}, {4, 9, 1, 5, 6, 8}},
        {2, false, 3, {13, 14, 15, 16, 17, 18}, {4, 9, 1, 5, 6, 8}},
        {3, false, 10, {64, 65, 66, 67, 68, 69, 70}, {4, 9, 1, 5, 6, 7, 8}},
        {0, false, 2, {5, 6, 7, 8}, {4, 9, 1, 8}},
        {3, true, 5, {5}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "NR " << c.nr << " step " << c.step);
        clearVtfLists();
        pins({{1.5, 4.0, 0.2}, {1.0, 2.0, 0.5}, {0.5, 1.0, 0.5}}, c.nr);
        JOBCOM.IOPT(opt::STR1) = c.jacketOnly ? 1 : 0;
        openForm(false, "ids" + std::to_string(c.step));
        LCONTC.ISTEP = c.step;
        VTFSTP();
        const auto r = results(binaryBlocks());
        ASSERT_EQ(r.size(), c.ids.size());
        for (std::size_t j = 0; j < r.size(); ++j) {
            EXPECT_EQ(r[j].id, c.ids[j]);
            EXPECT_EQ(r[j].block, c.blocks[j]);
        }
    }
}

TEST_F(VtfContentTest, AJacketAtRestShowsTheIdentityAndItsCentreOfGravity) {
    atRest(1, {12.5, -3.25, 40.0});
    pins({{1.5, 4.0, 0.2}}, 1);
    openForm(true);
    LCONTC.ISTEP = 1;
    VTFSTP();
    const auto all = textLines();
    ASSERT_GE(all.size(), 6u * 5u);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 6),
              (std::vector<std::string>{"*TRANSFORMATIONRESULT     1", "%ELEMENT_BLOCK_ID # 4",
                                        "    1.000000    0.000000    0.000000", "    0.000000    1.000000    0.000000",
                                        "    0.000000    0.000000    1.000000", "   12.500000   -3.250000   40.000000"}));
    // The rocker block's id stands left in its two columns.
    EXPECT_EQ(all[19], "%ELEMENT_BLOCK_ID #5 ");
    EXPECT_EQ(all[25], "%ELEMENT_BLOCK_ID # 8");
}

// Rocker r is shown at M(r) c + T(r): with the barge at rest and the track axes
// the model axes, T(r) less (POBT0 + barge CG) is the pin turned by the shares
// of ROKROT and lowered by the first pin's height, and M(r) turns about Y by the
// rocker's angle.
TEST_F(VtfContentTest, RockersTurnByTheirShareOfTheRockerRotation) {
    struct Case {
        double rotation;
        int nr;
        std::vector<double> angles;
    };
    const std::vector<Case> cases = {{0.3, 2, {0.2, 0.3}}, {0.3, 3, {0.2, 0.3, 0.3}}, {0.8, 3, {0.2, 0.7, 0.8}},
                                     {-0.4, 3, {0.0, 0.0, 0.0}}};
    const std::array<double, 3> cgB = {30.0, 2.0, -4.0}, pobt0 = {-20.0, 1.0, 5.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ROKROT " << c.rotation << " NR " << c.nr);
        clearVtfLists();
        atRest(2, cgB);
        for (int i = 1; i <= 3; ++i) TSTEP.POBT0(i) = pobt0[static_cast<std::size_t>(i - 1)];
        pins({{1.5, 4.0, 0.2}, {1.0, 2.0, 0.5}, {0.5, 1.0, 0.5}}, c.nr);
        LCONTC.ROKROT = c.rotation;
        openForm(false, "rock" + std::to_string(c.nr) + std::to_string(c.rotation));
        LCONTC.ISTEP = 1;
        VTFSTP();
        const auto r = results(binaryBlocks());
        ASSERT_EQ(r.size(), static_cast<std::size_t>(c.nr + 4));
        for (int k = 0; k < c.nr; ++k) {
            const auto& m = r[static_cast<std::size_t>(3 + k)].v;
            const double a = c.angles[static_cast<std::size_t>(k)];
            // Columns of Ry(a): (cos, 0, -sin), (0, 1, 0), (sin, 0, cos).
            const std::array<double, 9> want = {std::cos(a), 0, -std::sin(a), 0, 1, 0, std::sin(a), 0, std::cos(a)};
            for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(m[i], want[i], 1e-6) << "rocker " << k + 1 << " word " << i;
        }
        if (c.rotation == 0.3 && c.nr == 2) {
            const auto& t1 = r[3].v;
            const auto& t2 = r[4].v;
            const double base[3] = {pobt0[0] + cgB[0], pobt0[1] + cgB[1], pobt0[2] + cgB[2]};
            EXPECT_NEAR(t1[9] - base[0], 0.0, 1e-5);
            EXPECT_NEAR(t1[10] - base[1], 0.0, 1e-5);
            EXPECT_NEAR(t1[11] - base[2], -1.5, 1e-5);
            EXPECT_NEAR(t2[9] - base[0], 1.079401, 1e-5);
            EXPECT_NEAR(t2[10] - base[1], 0.0, 1e-5);
            EXPECT_NEAR(t2[11] - base[2], -1.208636, 1e-5);
        }
    }
}

// A rocker node stored at c is shown where the barge's own node position rule
// puts the same point: with the barge turned, the rule is worked out here from
// the angles.
TEST_F(VtfContentTest, RockerPositionsFollowATurnedBarge) {
    atRest(2, {30.0, 2.0, -4.0});
    STRDAT.POSN(1, 2) = 31.0;
    STRDAT.POSN(3, 2) = -3.5;
    STRDAT.POSN(5, 2) = 0.1;  // pitch
    for (int i = 1; i <= 3; ++i) TSTEP.POBT0(i) = 0.0;
    pins({{1.5, 4.0, 0.5}}, 1);
    LCONTC.ROKROT = 0.0;
    openForm(false);
    LCONTC.ISTEP = 1;
    VTFSTP();
    const auto r = results(binaryBlocks());
    ASSERT_EQ(r.size(), 5u);
    // The pin (rocker origin) is at the barge model point CG + (0, 0, -1.5): turned
    // by the pitch about the CG and moved with the barge.
    const double dz = -1.5, p = 0.1;
    const double x = 31.0 + std::sin(p) * dz, z = -3.5 + std::cos(p) * dz;
    EXPECT_NEAR(r[3].v[9], x, 2e-5);
    EXPECT_NEAR(r[3].v[11], z, 2e-5);
    // And its rotation is the barge's.
    for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(r[3].v[i], r[2].v[i], 1e-6);
}

// The node and element block words of the rocker parts (binary form).
struct Part {
    int nodes = 0, faces = 0, firstNode = 0;
    std::vector<float> xyz;
};
std::vector<Part> rockerParts(const Words& b) {
    std::vector<Part> out;
    std::size_t i = 0;
    while (i + 6 <= b.size() && b[i] == 1001) {
        Part p;
        p.nodes = b[i + 5];
        p.firstNode = b[i + 6];
        for (std::size_t k = 0; k < static_cast<std::size_t>(p.nodes); ++k)
            for (std::size_t c = 1; c <= 3; ++c) p.xyz.push_back(realOf(b[i + 6 + 4 * k + c]));
        i += 7 + 4 * static_cast<std::size_t>(p.nodes);
        EXPECT_EQ(b[i], 1007);
        p.faces = b[i + 29];
        EXPECT_EQ(b[i + 3], 40 * p.faces);
        i += 32 + 10 * static_cast<std::size_t>(p.faces);
        out.push_back(p);
    }
    EXPECT_EQ(i, b.size());
    return out;
}

TEST_F(VtfContentTest, RockerShapesByTheirPinsSlopes) {
    struct Case {
        const char* what;
        std::vector<std::array<double, 3>> pins;
        int nr;
        std::vector<std::pair<int, int>> shapes;  // (nodes, faces) per rocker
    };
    const std::vector<Case> cases = {
        {"one pin", {{1.5, 4.0, 0.5}}, 1, {{8, 6}}},
        {"three pins of equal slope", {{1.5, 3.0, 0.5}, {1.0, 2.0, 0.5}, {0.5, 1.0, 0.5}}, 3, {{10, 9}, {8, 6}, {6, 5}}},
        {"pin 1 steeper", {{2.0, 2.0, 0.5}, {1.0, 2.0, 0.5}}, 2, {{12, 10}, {6, 5}}},
        {"pin 2 steeper than pin 3", {{1.0, 4.0, 0.5}, {2.0, 2.0, 0.5}, {0.5, 2.0, 0.5}}, 3, {{10, 9}, {10, 9}, {6, 5}}},
        {"a pin beyond those named", {{1.5, 4.0, 0.5}, {1.0, 2.0, 0.5}}, 1, {{10, 9}, {6, 5}}},
        {"no pins", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ROCKER.RPST.fill(0.0);
        pins(c.pins, c.nr);
        TRKDAT.TRKHGT = 0.5;
        openForm(false, std::string("shape") + std::to_string(c.shapes.size()) + std::to_string(c.nr));
        VTFROK(10.0, 50003, 5100);
        const auto parts = rockerParts(binaryBlocks());
        ASSERT_EQ(parts.size(), c.shapes.size());
        int next = 50004;
        for (std::size_t r = 0; r < parts.size(); ++r) {
            EXPECT_EQ(parts[r].nodes, c.shapes[r].first);
            EXPECT_EQ(parts[r].faces, c.shapes[r].second);
            EXPECT_EQ(parts[r].firstNode, next);
            next += parts[r].nodes;
        }
        EXPECT_EQ(TRKDAT.NRPGIV, static_cast<int>(c.shapes.size()));
    }
}

TEST_F(VtfContentTest, OnePinRockerNodesAndTextLines) {
    pins({{1.5, 4.0, 0.5}}, 1);
    TRKDAT.TRKHGT = 0.5;
    openForm(false);
    VTFROK(10.0, 50003, 5100);
    const auto parts = rockerParts(binaryBlocks());
    ASSERT_EQ(parts.size(), 1u);
    const auto& v = parts[0].xyz;
    EXPECT_EQ(std::vector<float>(v.begin() + 3, v.begin() + 6), (std::vector<float>{-2.0f, -5.0f, 1.0f}));   // node 2
    EXPECT_EQ(std::vector<float>(v.begin() + 9, v.begin() + 12), (std::vector<float>{2.0f, -5.0f, 1.5f}));   // node 4
    EXPECT_EQ(std::vector<float>(v.begin() + 21, v.begin() + 24), (std::vector<float>{2.0f, 5.0f, 1.5f}));   // node 8

    openForm(true);
    VTFROK(10.0, 50003, 5100);
    const auto all = textLines();
    ASSERT_EQ(all.size(), 2u + 8u + 5u + 6u);
    EXPECT_EQ(all[0], "*NODES  5");
    EXPECT_EQ(all[1], "%WITH_ID");
    EXPECT_EQ(all[3], " 50005   -2.0000   -5.0000    1.0000");
    EXPECT_EQ(all[10], "*ELEMENTS  5");
    EXPECT_EQ(all[11], "%NAME  \"ROCKER 1\"");
    EXPECT_EQ(all[12], "%NODES #5");
    EXPECT_EQ(all[14], "%QUADS");
    EXPECT_EQ(all[15], "   5101  50004  50005  50006  50007");
}

// A small launch: two barge prisms, four jacket tubes (two sharing a section,
// one node shared), two rocker pins, three steps.
class LaunchContentTest : public VtfContentTest {
protected:
    void SetUp() override {
        VtfContentTest::SetUp();
        launchtest::addNodes({{1, 10, -6, 0}, {2, 70, -6, 0}, {3, 40, -6, 5}, {4, 10, -2, 0}, {5, 70, -2, 0},
                              {6, 40, -2, 5}, {11, 0, 0, 20}, {12, 0, 0, 40}, {13, 10, 0, 40}, {14, 10, 5, 40}});
        geometry(1, 4.0, 0.0);  // prisms: 4 along Y
        geometry(2, 1.2, 0.05);
        geometry(3, 1.2, 0.04);
        int e = 0;
        set(++e, 101, model::kPRIS, {1, 2, 3}, 1);
        set(++e, 102, model::kPRIS, {4, 5, 6}, 1);
        set(++e, 201, model::kTUBE, {7, 8, 0}, 2);
        set(++e, 202, model::kTUBE, {8, 9, 0}, 2);
        set(++e, 203, model::kTUBE, {9, 10, 0}, 3);
        set(++e, 204, model::kBEAM, {9, 10, 0}, 3);
        elements_ = e;
        atRest(1, {5.0, 1.0, 30.0});
        atRest(2, {0.0, 0.0, 0.0});
        pins({{1.5, 4.0, 0.2}, {1.0, 2.0, 0.5}}, 2);
        TRKDAT.TRKHGT = 0.5;
        MODCON.WDEPTH = 150.0;
        TSTEP.DT(4) = 0.25;
    }

    // The launch's calls of the results writers, in the driver's order.
    void run(bool text) {
        clearVtfLists();
        // The files as the run opens them, in the working directory.
        const auto cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        JOBCOM.IOPT(opt::FORM) = text ? 1 : 0;
        const std::string base = text ? "LAUNCHT" : "LAUNCHB";
        OPNVTF(base, base + "_PL", "8.0       ");
        file_ = path(base + ".vtf");
        std::filesystem::current_path(cwd);
        TSTEP.TIMNOW = 2.0;
        for (int step = 1; step <= 3; ++step) {
            LCONTC.ISTEP = step;
            LCONTC.ROKROT = 0.1 * step;
            STRDAT.POSN(1, 1) = 5.0 + step;
            STRDAT.POSN(5, 1) = 0.05 * step;
            if (step == 1) {
                for (int e = 1; e <= elements_; ++e) VTFCOL(e);
                VTFEPS();
                VTFBRG();
            }
            TSTEP.TIMNOW += TSTEP.DT(4);
            VTFSTP();
            if (step == 3) VTFSTP();  // a second block of the last step writes nothing
        }
        VTFLCH();
        if (text) rf::close(IOUNIT.LVTF);
        vtfClose();
    }
    int elements_ = 0;
};

TEST_F(LaunchContentTest, BothFormsHoldTheSameNumbers) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    run(false);
    const std::string binary = file_;
    run(true);
    std::string out;
    EXPECT_EQ(decoder("compare " + binary + " " + file_, &out), 0) << out;
    EXPECT_EQ(decoder("check " + binary, &out), 0) << out;
}

TEST_F(LaunchContentTest, TextContentOfTheEndOfTheLaunch) {
    run(true);
    const auto all = lines(file_);
    // Output steps: the times of the states shown, ids by k = 6.
    EXPECT_EQ(sectionOf(all, "*GLVIEWTRANSFORMATION 1"),
              (std::vector<std::string>{"*GLVIEWTRANSFORMATION 1", "%STEP    1", "%STEPNAME \"Increment Nr.:00001\"",
                                        "       1,       2,       3,       4,       5,       6", "%STEPTIME      2.250",
                                        "%STEP    2", "%STEPNAME \"Increment Nr.:00002\"",
                                        "       7,       8,       9,      10,      11,      12", "%STEPTIME      2.500",
                                        "%STEP    3", "%STEPNAME \"Increment Nr.:00003\"",
                                        "      13,      14,      15,      16,      17,      18", "%STEPTIME      2.750"}));
    // Jacket nodes: node 12 and 13, shared, once each; less the jacket's CG.
    EXPECT_EQ(sectionOf(all, "*NODES 4"),
              (std::vector<std::string>{"*NODES 4", "%WITH_ID", "      11  -5.00000  -1.00000 -10.00000",
                                        "      12  -5.00000  -1.00000  10.00000", "      13   5.00000  -1.00000  10.00000",
                                        "      14   5.00000   4.00000  10.00000"}));
    // Barge X 10 to 70 (the extents start at 0): half-length 210; Y of the
    // lifted points -6 + 4 and -2 + 4: half-width 3 (2 - -2) = 12.
    EXPECT_EQ(sectionOf(all, "*NODES 10"),
              (std::vector<std::string>{"*NODES 10", "%WITH_ID", "99991    210.0000   12.0000    0.0000",
                                        "99992   -210.0000   12.0000    0.0000", "99993   -210.0000  -12.0000    0.0000",
                                        "99994    210.0000  -12.0000    0.0000"}));
    EXPECT_EQ(sectionOf(all, "*NODES 11")[2], "99995    210.0000   12.0000 -150.0000");
    EXPECT_EQ(sectionOf(all, "*GLVIEWGEOMETRY 1"),
              (std::vector<std::string>{"*GLVIEWGEOMETRY 1", "%NAME \"Jacket Launching with Oskavernim\"", "%ELEMENTS",
                                        "1,4,5,6,8,9,10,11"}));
    // Cross-sections 1 and 3 for tubes 1.2/0.05, 1.2/0.05, 1.2/0.04.
    EXPECT_EQ(sectionOf(all, "*CROSSECTIONS 000001"),
              (std::vector<std::string>{"*CROSSECTIONS 000001", "%TYPE PIPE", "    1.2000    0.0500"}));
    EXPECT_EQ(sectionOf(all, "*CROSSECTIONS 000003")[2], "    1.2000    0.0400");
    EXPECT_EQ(sectionOf(all, "*ELEMENTS    4"),
              (std::vector<std::string>{"*ELEMENTS    4", "%NAME \"JACKET\"", "%NODES #4", "%WITH_ID", "%BEAMS",
                                        "%CROSSECTIONS #000001", "     201      11      12", "%BEAMS",
                                        "%CROSSECTIONS #000001", "     202      12      13", "%BEAMS",
                                        "%CROSSECTIONS #000003", "     203      13      14"}));
    // Barge faces by face, then by prism.
    EXPECT_EQ(sectionOf(all, "*ELEMENTS    1"),
              (std::vector<std::string>{"*ELEMENTS    1", "%NAME          \"BARGE\"", "%NODES #1", "%WITH_ID", "%QUADS",
                                        "   101     1     2     3     3", "   102     4     5     6     6",
                                        "  5102 50000 50001 50002 50002", "  5107 50003 50004 50005 50005",
                                        "  5103     1     3 50002 50000", "  5108     4     6 50005 50003",
                                        "  5104     2     3 50002 50001", "  5109     5     6 50005 50004",
                                        "  5105     2     1 50000 50001", "  5110     5     4 50003 50004"}));
    // The barge nodes: per prism its nodes and the same points 4 further in Y.
    const auto barge = sectionOf(all, "*NODES 1");
    ASSERT_EQ(barge.size(), 2u + 12u);
    EXPECT_EQ(barge[2], "     1   10.0000   -6.0000    0.0000");
    EXPECT_EQ(barge[5], " 50000   10.0000   -2.0000    0.0000");
    // Rocker nodes run on from the next barge node.
    EXPECT_EQ(sectionOf(all, "*NODES  5")[2], " 50007    0.0000   -2.0000    0.0000");
    // Three steps of six results each; the last step once.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("*TRANSFORMATIONRESULT", 0) == 0; }),
              18);
}

TEST_F(LaunchContentTest, StepTimesOfARunThatKeepsItsTime) {
    JOBCOM.IOPT(opt::EQON) = 1;
    clearVtfLists();
    openForm(true);
    TSTEP.TIMNOW = 2.0;
    for (int step = 1; step <= 3; ++step) {
        LCONTC.ISTEP = step;
        VTFSTP();
    }
    VTFLCH();
    const auto all = textLines();
    std::vector<std::string> times;
    for (const auto& l : all)
        if (l.rfind("%STEPTIME", 0) == 0) times.push_back(l);
    EXPECT_EQ(times, (std::vector<std::string>{"%STEPTIME      2.250", "%STEPTIME      2.500", "%STEPTIME      2.750"}));
}

TEST_F(VtfContentTest, NoOutputStepsLeaveTheHeaderAlone) {
    openForm(true);
    VTFLCH();
    EXPECT_EQ(sectionOf(textLines(), "*GLVIEWTRANSFORMATION 1"), (std::vector<std::string>{"*GLVIEWTRANSFORMATION 1"}));
    openForm(false, "empty");
    VTFLCH();
    const Words b = binaryBlocks();
    ASSERT_GE(b.size(), 26u);
    EXPECT_EQ(Words(b.begin(), b.begin() + 4), (Words{1027, 1, 92, 0}));
    EXPECT_EQ(b[24], 0);
    EXPECT_EQ(b[25], -999);
}

// Restart stage 2 does not read deck 7: the end of the launch writes its track parts.
TEST_F(VtfContentTest, RestartStageTwoWritesTheTrackParts) {
    launchtest::addNodes({{1, 48, -6, 0}, {2, 0, -6, 0}, {3, 48, 6, 0}, {4, 0, 6, 0},
                          {11, 20, -6, 1}, {12, -10, -6, 1}, {13, 20, 6, 1}, {14, -10, 6, 1}});
    for (int t = 1; t <= 4; ++t)
        for (int end = 1; end <= 2; ++end) {
            TRKDAT.TRKIDX(t, end) = 2 * (t - 1) + end;
            TRKDAT.TRKNUM(t, end) = (t <= 2 ? 0 : 10) + 2 * ((t - 1) % 2) + end;
        }
    for (int stage : {0, 2}) {
        JOBCOM.IRSTAG = stage;
        openForm(true, "stage" + std::to_string(stage));
        VTFLCH();
        const auto all = textLines();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all[0], stage == 2 ? "*NODES 8" : "*GLVIEWTRANSFORMATION 1");
        EXPECT_EQ(sectionOf(all, "*ELEMENTS 9").size(), stage == 2 ? 7u : 0u);
    }
}

TEST_F(VtfContentTest, ViewerGeometryRows) {
    struct Case {
        int nr;
        bool jacketOnly;
        std::string literal;
    };
    for (const Case& c : {Case{0, false, "1,4,5,8,9,10,11"}, Case{1, false, "1,4,5,8,9,10,11"},
                          Case{2, false, "1,4,5,6,8,9,10,11"}, Case{3, false, "1,4,5,6,7,8,9,10,11"},
                          Case{3, true, "4,10,11"}}) {
        SCOPED_TRACE(c.literal);
        TRKDAT.NRPGIV = c.nr;
        JOBCOM.IOPT(opt::STR1) = c.jacketOnly ? 1 : 0;
        openForm(true, "geom" + std::to_string(c.nr) + (c.jacketOnly ? "s" : ""));
        VTFLCH();
        const auto g = sectionOf(textLines(), "*GLVIEWGEOMETRY 1");
        ASSERT_EQ(g.size(), 4u);
        EXPECT_EQ(g[1], c.jacketOnly ? "%NAME \"Jacket Upending with Oskavernim. Launch option\""
                                     : "%NAME \"Jacket Launching with Oskavernim\"");
        EXPECT_EQ(g[3], c.literal);
    }
}

// A barge without prisms: the sea is sized from the recorded tubes, X 0 to 10 and
// Y 0 to 5 + 1.2 (the extents start at 0, a tube's Y is widened by its
// diameter): half-length 30, half-width 3 x 6.2 = 18.6. (With prisms the sea is
// the barge's, as in the text content of the end of the launch.)
TEST_F(LaunchContentTest, ABargeWithoutPrismsSizesTheSeaByTheTubes) {
    set(1, 101, model::kBEAM, {1, 2, 3}, 1);
    set(2, 102, model::kBEAM, {4, 5, 6}, 1);
    run(true);
    const auto all = lines(file_);
    EXPECT_EQ(sectionOf(all, "*NODES 10"),
              (std::vector<std::string>{"*NODES 10", "%WITH_ID", "99991     30.0000   18.6000    0.0000",
                                        "99992    -30.0000   18.6000    0.0000", "99993    -30.0000  -18.6000    0.0000",
                                        "99994     30.0000  -18.6000    0.0000"}));
    EXPECT_EQ(sectionOf(all, "*NODES 11")[5], "99998     30.0000  -18.6000 -150.0000");
    EXPECT_TRUE(sectionOf(all, "*ELEMENTS    1").empty());
}

// The lists of the first step: prisms until the loop passes from a prism to
// another type; tubes until a structure pass has recorded more than one.
TEST_F(LaunchContentTest, ElementListsCloseForGood) {
    JOBCOM.IOPT(opt::FORM) = 0;
    clearVtfLists();
    VTFCOL(1);
    VTFCOL(3);  // a tube after a prism closes the prisms
    VTFCOL(2);
    VTFEPS();   // one tube in this pass: the tube list stays open
    VTFCOL(4);
    VTFCOL(5);
    VTFEPS();   // two tubes: closed
    VTFCOL(3);
    VTFEPS();
    EXPECT_EQ(VTFBLK.prisms.size(), 1u);
    EXPECT_EQ(VTFBLK.tubes.size(), 3u);
    EXPECT_EQ(VTFBLK.nextBargeNode, 50003);
    JOBCOM.IOPT(opt::VTFF) = 0;  // without the results file nothing is recorded
    clearVtfLists();
    VTFCOL(1);
    EXPECT_TRUE(VTFBLK.prisms.empty());
}

}  // namespace
}  // namespace osk::resultstest
