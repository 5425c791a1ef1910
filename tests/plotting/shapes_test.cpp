// Element and plate shapes: what each hands to the drawing layer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plotting/shapes.h"
#include "view_fixture.h"

namespace {

using osk::PLTCOM;
using Calls = std::vector<std::string>;

class Shapes : public plottest::ViewTest {};

TEST_F(Shapes, TubeOutlineSegments) {
    struct Case {
        double diameter;
        int segments;  // silhouettes + near circle + far half circle
    };
    // WIDTH 100: WIDTH / 2R = 10 gives 18, 1000 gives 6, a tube wider than WIDTH 64.
    for (const Case& c : {Case{10.0, 2 + 18 + 9}, Case{0.1, 2 + 6 + 3}, Case{120.0, 2 + 64 + 32}}) {
        SCOPED_TRACE(c.diameter);
        SetUp();
        geometry(1, c.diameter);
        // The axis leans into the page so that both end circles show as near circles.
        const int e = element(osk::model::kTUBE, node(0, 0, 0), node(30, 100, 0), 0, 1);
        plottest::RecordingDevice dev;
        osk::SHTUBE(1, e, 2);
        EXPECT_EQ(countOf(dev.calls, "gddm line"), c.segments);
    }
}

TEST_F(Shapes, TubeEndCuts) {
    geometry(1, 1.0, 6.0, 6.0);
    const int shortTube = element(osk::model::kTUBE, node(0, 0, 0), node(10, 0, 0), 0, 1);
    const int longTube = element(osk::model::kTUBE, node(0, 0, 5), node(20, 0, 5), 0, 1);
    plottest::RecordingDevice dev;
    osk::SHTUBE(1, shortTube, 1);  // the cuts reach the length: the full length
    osk::SHTUBE(1, longTube, 1);   // the same geometry keeps its cuts
    EXPECT_EQ(dev.calls, (Calls{"gddm move 0 0", "gddm line 10 0", "gddm move 6 5", "gddm line 14 5"}));
    EXPECT_EQ(osk::GEOTAB.P4(1), 6.0);
}

TEST_F(Shapes, SmallFigures) {
    const int origin = node(0, 0, 0);
    const int onX = node(4, 0, 0);
    geometry(1, 2.0);
    struct Case {
        const char* name;
        void (*draw)(int, int);
        int type;
        Calls first;  // the first calls
        int lines;
    };
    const Case cases[] = {
        {"point mass: upright cross of 0.01 WIDTH", osk::SHPMAS, osk::model::kPMAS,
         {"gddm move -1 0", "gddm line 1 0", "gddm move 0 -1", "gddm line 0 1"}, 2},
        {"buoy: diagonal cross", osk::SHPBOY, osk::model::kPBOY,
         {"gddm move -1 -1", "gddm line 1 1", "gddm move -1 1", "gddm line 1 -1"}, 2},
        {"sphere: 20 chords", osk::SHSPHE, osk::model::kSPHE, {"gddm move 1 0"}, 20},
        {"disc seen edge-on: the whole axis, then the rim", osk::SHDISC, osk::model::kDISC,
         {"gddm move 0 0", "gddm line 4 0"}, 21},
        {"triangle", osk::SHTRIA, osk::model::kTRIA, {"gddm move 0 0", "gddm line 4 0"}, 3},
        {"quadrilateral: the fourth corner completes the rectangle", osk::SHQUAD, osk::model::kTRAP,
         {"gddm move 0 0", "gddm line 4 0", "gddm move 4 0", "gddm line 4 3", "gddm move 4 3", "gddm line 0 3"}, 4},
        // The prism's thickness lies along the depth: the three edges joining the two
        // triangles are seen end-on and not drawn.
        {"prism", osk::SHPRIS, osk::model::kPRIS, {"gddm move 4 0", "gddm line 0 0"}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int e = element(c.type, origin, onX, node(4, 0, 3), 1);
        plottest::RecordingDevice dev;
        c.draw(1, e);
        ASSERT_GE(dev.calls.size(), c.first.size());
        EXPECT_EQ(Calls(dev.calls.begin(), dev.calls.begin() + static_cast<long>(c.first.size())), c.first);
        EXPECT_EQ(countOf(dev.calls, "gddm line"), c.lines);
    }
}

TEST_F(Shapes, Plates) {
    // A square in the picture plane, counter-clockwise as seen: it faces the viewer.
    const int a = node(0, 0, 0), b = node(2, 0, 0), c = node(2, 0, 2), d = node(0, 0, 2);
    struct Case {
        const char* name;
        int kind;
        std::vector<int> nodes;
        void (*draw)(int, int);
        int lines;
    };
    const Case cases[] = {
        {"BPLT facing the viewer", 6, {a, b, c, d}, osk::PLCLOS, 4},
        {"BPLT facing into the page: left out", 6, {a, d, c, b}, osk::PLCLOS, 0},
        {"LPLT facing into the page: drawn", 8, {a, d, c, b}, osk::PLCLOS, 4},
        {"SLNS 5, 9, 0, 7: one segment", 3, {a, c, 0, b}, osk::PLSLNS, 1},
        {"globe: 20 chords", 4, {a, b}, osk::PLGLBE, 20},
        {"ellipse: 20 chords", 5, {a, b, d}, osk::PLELPS, 20},
        {"diagonal cross", 1, {a}, osk::PLDCRS, 2},
        {"upright cross", 2, {a}, osk::PLRCRS, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (std::size_t w = 1; w <= 6; ++w) PLTCOM.IPLATE(w, 1) = 0;
        for (std::size_t i = 0; i < k.nodes.size(); ++i) PLTCOM.IPLATE(i + 1, 1) = k.nodes[i];
        PLTCOM.IPLATE(6, 1) = k.kind;
        plottest::RecordingDevice dev;
        k.draw(1, 1);
        EXPECT_EQ(countOf(dev.calls, "gddm line"), k.lines);
        if (k.kind == 3) {
            EXPECT_EQ(dev.calls, (Calls{"gddm move 0 0", "gddm line 2 2"}));
        }
    }
}

}  // namespace
