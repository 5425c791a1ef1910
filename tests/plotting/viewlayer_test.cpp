// The drawing layer: frame clip, water plane, masking, second view, measuring pass,
// tube outlines and the full-masking index.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "../jobcontrol/listing_fixture.h"
#include "plotting/drawing.h"
#include "view_fixture.h"

namespace {

using osk::IOUNIT;
using osk::PLTCOM;
using osk::Point3;
using osk::SEGPCS;
using Calls = std::vector<std::string>;

class DrawingLayer : public plottest::ViewTest {};

TEST_F(DrawingLayer, ViewTransformsAndPerspective) {
    // A view rotated 30 degrees about z with its origin away from the model origin.
    const double c = std::cos(0.5236), sn = std::sin(0.5236);
    PLTCOM.CURVW(1, 1) = c, PLTCOM.CURVW(1, 2) = sn, PLTCOM.CURVW(2, 1) = -sn, PLTCOM.CURVW(2, 2) = c;
    PLTCOM.VORIG(1) = 3.0, PLTCOM.VORIG(2) = -2.0, PLTCOM.VORIG(3) = 1.0;
    Point3 p{4.0, 5.0, 6.0};
    osk::TOVIEW(p);
    EXPECT_NEAR(p[0], c * 1.0 + sn * 7.0, 1e-12);
    EXPECT_NEAR(p[2], 5.0, 1e-12);
    osk::FROMVW(p);
    EXPECT_NEAR(p[0], 4.0, 1e-12);
    EXPECT_NEAR(p[1], 5.0, 1e-12);
    EXPECT_NEAR(p[2], 6.0, 1e-12);
    // Perspective, viewer at depth -200, front plane at -100: a point on the front
    // plane keeps its size, one twice as far from the viewer is halved, one half as
    // far doubled, one at the viewer enlarged a millionfold at most; the depth stays.
    struct Case {
        double depth, factor;
    };
    for (const Case& k : {Case{-100.0, 1.0}, Case{0.0, 0.5}, Case{-150.0, 2.0}, Case{-200.0, 1.0E6}}) {
        Point3 q{10.0, k.depth, -4.0};
        osk::VWPERS(q, -100.0, -200.0);
        EXPECT_DOUBLE_EQ(q[0], 10.0 * k.factor);
        EXPECT_DOUBLE_EQ(q[2], -4.0 * k.factor);
        EXPECT_EQ(q[1], k.depth);
    }
}

TEST_F(DrawingLayer, DebugLines) {
    osk::JOBCOM.IOPT(osk::opt::DBUG) = 1;
    const auto dir = std::filesystem::temp_directory_path() / ("dbug_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(rf::open(IOUNIT.LPRINT, {.name = (dir / "l.txt").string(), .status = rf::OpenStatus::Unknown}), 0);
    plottest::RecordingDevice dev;
    osk::DRWSEG({1, 2, 3}, {4, 5, 6}, 17);
    rf::close(IOUNIT.LPRINT);
    const std::vector<std::string> lines = jobtest::readLines(dir / "l.txt");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(lines, (std::vector<std::string>{"    17     1.00000     2.00000     3.00000     4.00000     5.00000     6.00000",
                                                "            1.00000     0.00000     3.00000     4.00000     0.00000     6.00000"}));
}

TEST_F(DrawingLayer, FrameClip) {
    struct Case {
        const char* name;
        double ztrc;
        std::array<double, 4> segment;  // x1, z1, x2, z2
        int code;
        std::array<double, 4> clipped;
    };
    const Case cases[] = {
        // The entry through the bottom edge's line (t = 1/6) gives way to the later one
        // through the left edge (t = 2/7).
        {"two entries, the later wins", 10.0, {-2, -1, 5, 5}, 0, {0, 5.0 / 7.0, 5, 5}},
        {"entry and exit", 8.0, {-4, 2, 12, 10}, 0, {0, 4, 8, 8}},
        {"inside", 10.0, {1, 2, 3, 4}, 0, {1, 2, 3, 4}},
        {"on the left edge", 10.0, {0, 2, 0, 8}, 1, {}},
        {"outside beyond a corner", 10.0, {11, 12, 15, 11}, 1, {}},
        {"outside, level with the frame", 10.0, {-5, 5, -1, 5}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<double, 6> s = {c.segment[0], 0.0, c.segment[1], c.segment[2], 0.0, c.segment[3]};
        int code = -1;
        osk::CLPWIN(s, code, 0.0, 0.0, 10.0, c.ztrc, 1e-6);
        EXPECT_EQ(code, c.code);
        if (c.code == 0) {
            EXPECT_NEAR(s[0], c.clipped[0], 1e-12);
            EXPECT_NEAR(s[2], c.clipped[1], 1e-12);
            EXPECT_NEAR(s[3], c.clipped[2], 1e-12);
            EXPECT_NEAR(s[5], c.clipped[3], 1e-12);
        }
    }
}

TEST_F(DrawingLayer, WaterPlaneShortSegmentsWindowAndMeasuring) {
    struct Case {
        const char* name;
        int mawp, mbwp, wndw, mxsize;
        Point3 a, b;
        Calls calls;
    };
    const Case cases[] = {
        {"below the water plane", 1, 0, 0, 0, {0, 0, -10}, {0, 0, 10}, {"gddm move 0 -10", "gddm line 0 0"}},
        {"above the water plane", 0, 1, 0, 0, {0, 0, -10}, {0, 0, 10}, {"gddm move 0 0", "gddm line 0 10"}},
        {"both: above", 1, 1, 0, 0, {0, 0, -10}, {0, 0, 10}, {"gddm move 0 0", "gddm line 0 10"}},
        {"wholly above with MAWP", 1, 0, 0, 0, {0, 0, 2}, {5, 0, 10}, {}},
        // 1.0E-4 WIDTH = 0.01 in the picture plane, whatever the depth.
        {"short in the picture", 0, 0, 0, 0, {0, -50, 0}, {0.009, 50, 0}, {}},
        {"outside the frame: clipped", 0, 0, 0, 0, {500, 0, 0}, {1500, 0, 0}, {"gddm move 500 0", "gddm line 1000 0"}},
        {"outside the frame with WNDW", 0, 0, 1, 0, {500, 0, 0}, {1500, 0, 0}, {"gddm move 500 0", "gddm line 1500 0"}},
        {"measuring pass", 0, 0, 0, 2, {500, 0, 0}, {1500, 0, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plottest::RecordingDevice dev;
        PLTCOM.NGRFLG(6) = c.mawp;
        PLTCOM.NGRFLG(7) = c.mbwp;
        PLTCOM.NGRFLG(10) = c.wndw;
        PLTCOM.MXSIZE = c.mxsize;
        PLTCOM.XMX = PLTCOM.ZMX = -1.0E29;
        PLTCOM.XMN = PLTCOM.ZMN = 1.0E29;
        osk::DRWSEG(c.a, c.b, 1);
        EXPECT_EQ(dev.calls, c.calls);
        if (c.mxsize == 2) {
            // The extents cover the piece, also beyond the frame.
            EXPECT_EQ(PLTCOM.XMN, 500.0);
            EXPECT_EQ(PLTCOM.XMX, 1500.0);
            EXPECT_EQ(PLTCOM.ZMN, 0.0);
            EXPECT_EQ(PLTCOM.ZMX, 3.0);
        }
    }
}

TEST_F(DrawingLayer, SecondViewDashes) {
    // The second view projects on Z = -1000 through the CVPT view; the centre offset
    // brings that plane back into the frame.  Frame width 100: dash length 2.
    PLTCOM.XBLC = PLTCOM.ZBLC = 0.0;
    PLTCOM.XTRC = PLTCOM.ZTRC = 100.0;
    PLTCOM.ZAVG = 1050.0;
    PLTCOM.NGRFLG(8) = 1;
    PLTCOM.ICLIPC = 3;
    PLTCOM.CLIPV = -1000.0;
    plottest::RecordingDevice dev;
    osk::DRWSEG({10, 0, 7}, {21, 0, 7}, 1);  // 5.5 dash lengths: 11 steps, 6 of them drawn
    EXPECT_EQ(countOf(dev.calls, "gddm line"), 6);
    ASSERT_FALSE(dev.calls.empty());
    EXPECT_EQ(dev.calls.front(), "gddm move 10 50");
    EXPECT_EQ(dev.calls[1], "gddm line 11 50");
}

TEST_F(DrawingLayer, MaskingPlates) {
    struct Case {
        const char* name;
        double plateDepth;
        std::vector<Calls> pieces;
    };
    // A segment at depth 0 across a square plate from x = -1 to 1.
    const Case cases[] = {
        {"plate behind: drawn whole", 5.0, {{"gddm move -3 0", "gddm line 3 0"}}},
        {"plate in front: two pieces", -5.0, {{"gddm move -3 0", "gddm line -1 0"}, {"gddm move 1 0", "gddm line 3 0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        squarePlate(0.0, c.plateDepth, 0.0, 1.0);
        plottest::RecordingDevice dev;
        osk::DRWSEG({-3, 0, 0}, {3, 0, 0}, 99);
        Calls want;
        for (const auto& p : c.pieces) want.insert(want.end(), p.begin(), p.end());
        EXPECT_EQ(dev.calls, want);
        EXPECT_EQ(SEGPCS.NPIECE, static_cast<int>(c.pieces.size()));
    }
}

TEST_F(DrawingLayer, PiercingInsideTheOutlineIsHiddenWhole) {
    squarePlate(0.0, 0.0, 0.0, 1.0);
    plottest::RecordingDevice dev;
    osk::DRWSEG({-0.5, -1, 0}, {0.5, 1, 0}, 99);
    EXPECT_TRUE(dev.calls.empty());
    EXPECT_EQ(SEGPCS.NPIECE, 0);
}

TEST_F(DrawingLayer, TwentyFivePiecesAtMost) {
    // 24 small plates in front of one segment split it into 25 pieces.
    for (int k = 0; k < 24; ++k) squarePlate(4.0 * k + 2.0, -5.0, 0.0, 1.0);
    {
        plottest::RecordingDevice dev;
        osk::DRWSEG({0, 0, 0}, {100, 0, 0}, 99);
        EXPECT_EQ(SEGPCS.NPIECE, 25);
        EXPECT_EQ(countOf(dev.calls, "gddm line"), 25);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
    }
    // A 25th plate needs a 26th piece: message 15 and nothing drawn.
    squarePlate(98.0, -5.0, 0.0, 1.0);
    IOUNIT.NERROR = 3;
    plottest::RecordingDevice dev;
    osk::DRWSEG({0, 0, 0}, {100, 0, 0}, 99);
    EXPECT_TRUE(dev.calls.empty());
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(IOUNIT.NERROR, 3);  // the job's error count is not touched
}

TEST_F(DrawingLayer, TubeOutlinePolygon) {
    struct Case {
        double diameter;
        int nv;
    };
    // The axis lies in the y-z plane with the depth component 0.5; WIDTH 100.
    for (const Case& c : {Case{2.0, 11}, Case{4.0, 21}}) {
        SCOPED_TRACE(c.diameter);
        SetUp();
        geometry(1, c.diameter);
        const int e = element(osk::model::kTUBE, node(0, 0, 0), node(0, 5.0, 10.0 * std::sqrt(0.75)), 0, 1);
        osk::MaskPolygon poly;
        osk::TUBOUT(poly, 1, e);
        EXPECT_EQ(poly.nv, c.nv);
        // The first point of the near cap: A - cos(pi) v, v = r (-1, 0, 0).
        EXPECT_NEAR(poly.v[0][0], -c.diameter / 2.0, 1e-6);
    }
}

TEST_F(DrawingLayer, ZeroSizeFrameMasksWithoutDividingByZero) {
    PLTCOM.XBLC = PLTCOM.XTRC = PLTCOM.ZBLC = PLTCOM.ZTRC = 0.0;
    osk::JOBCOM.IOPT(osk::opt::FMSK) = 1;
    geometry(1, 2.0);
    const int e = element(osk::model::kTUBE, node(0, 5, -5), node(0, 5, 5), 0, 1);
    osk::NELPLT(static_cast<std::size_t>(e)) = 2;
    PLTCOM.IMAGES(1, 1) = 1;
    osk::DRWSEG({-3, 0, 0}, {3, 0, 0}, 99);
    EXPECT_EQ(osk::BOXTST(0, 250 + e), 0);  // every end in cell 1; the empty box covers nothing
}

// A random scene of outlined tubes: the indexed full masking and the full scan give
// the same pieces in the same order.
TEST_F(DrawingLayer, IndexedFullMaskingMatchesTheFullScan) {
    osk::JOBCOM.IOPT(osk::opt::FMSK) = 1;
    PLTCOM.XBLC = PLTCOM.ZBLC = 0.0;
    PLTCOM.XTRC = PLTCOM.ZTRC = 100.0;
    PLTCOM.IMAGES(1, 1) = 1;
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> pos(0.0, 100.0), depth(-20.0, 20.0), len(-8.0, 8.0), dia(0.2, 2.0);
    geometry(1, 1.0);
    for (int g = 2; g <= 5; ++g) geometry(g, dia(rng));
    for (int k = 0; k < 300; ++k) {
        const double x = pos(rng), z = pos(rng), y = depth(rng);
        const int e = element(osk::model::kTUBE, node(x, y, z), node(x + len(rng), y + len(rng), z + len(rng)), 0, 1 + k % 5);
        osk::NELPLT(static_cast<std::size_t>(e)) = 2;
        // The element's box on the 1000-cell grid: its outline's extent.
        osk::MaskPolygon poly;
        osk::TUBOUT(poly, 1, e);
        double xmin = 1e9, xmax = -1e9, zmin = 1e9, zmax = -1e9;
        for (int i = 0; i < poly.nv - 1; ++i) {
            xmin = std::min(xmin, poly.v[i][0]), xmax = std::max(xmax, poly.v[i][0]);
            zmin = std::min(zmin, poly.v[i][2]), zmax = std::max(zmax, poly.v[i][2]);
        }
        const auto box = static_cast<std::size_t>(250 + e);
        osk::MSKBOX(1, box) = static_cast<int>(xmin * 10.0);
        osk::MSKBOX(2, box) = static_cast<int>(xmax * 10.0) + 1;
        osk::MSKBOX(3, box) = static_cast<int>(zmin * 10.0);
        osk::MSKBOX(4, box) = static_cast<int>(zmax * 10.0) + 1;
    }
    // Two elements with empty boxes: always looked at.
    osk::MSKBOX(1, 251) = osk::MSKBOX(3, 251) = 1000;
    osk::MSKBOX(2, 251) = osk::MSKBOX(4, 251) = 0;
    osk::buildMaskIndex(300);
    std::vector<std::array<Point3, 2>> segments;
    for (int k = 0; k < 200; ++k) segments.push_back({Point3{pos(rng), depth(rng), pos(rng)}, Point3{pos(rng), depth(rng), pos(rng)}});
    segments.push_back({Point3{-50, 0, -50}, Point3{150, 0, 150}});  // across the whole grid
    auto draw = [&](bool fullScan) {
        osk::setFullScan(fullScan);
        plottest::RecordingDevice dev;
        for (const auto& s : segments) osk::DRWSEG(s[0], s[1], 0);
        return dev.calls;
    };
    const Calls scanned = draw(true), indexed = draw(false);
    EXPECT_EQ(indexed, scanned);
    EXPECT_GT(countOf(scanned, "gddm line"), 200);  // some segments were split
}

}  // namespace
