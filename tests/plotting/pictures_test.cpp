// The pictures of a plot request: side-by-side views, labels, the axes triad, the
// frame lines and the masking boxes, seen through the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "plotting/imagedriver.h"
#include "plotting/plotjob.h"
#include "view_fixture.h"

namespace {

using namespace osk;
using std::size_t;

// The x, z of "gddm line x z" and "gddm move x z" calls.
struct Pen {
    bool line;
    double x, z;
};
std::vector<Pen> pens(const std::vector<std::string>& calls) {
    std::vector<Pen> out;
    for (const auto& c : calls) {
        const bool line = c.rfind("gddm line ", 0) == 0, move = c.rfind("gddm move ", 0) == 0;
        if (!line && !move) continue;
        double x = 0.0, z = 0.0;
        std::sscanf(c.c_str() + 10, "%lf %lf", &x, &z);
        out.push_back({line, x, z});
    }
    return out;
}

class Pictures : public plottest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        PLTCOM.CHSIZE = 10.0;
        PLTCOM.IRSTRT = PLTCOM.IRFNSH = PLTCOM.IRINCR = 1;
    }
    // A triangle of structure 1 with user node numbers.
    int triangle(double x, double z, double size, int firstUser = 11) {
        const int a = node(x, 0.0, z), b = node(x + size, 0.0, z), c = node(x, 0.0, z + size);
        NODTAB.NODNO(static_cast<size_t>(a)) = firstUser;
        NODTAB.NODNO(static_cast<size_t>(b)) = firstUser + 1;
        NODTAB.NODNO(static_cast<size_t>(c)) = firstUser + 2;
        const int e = element(11, a, b, c, 0);
        NELPLT(static_cast<size_t>(e)) = 1;
        PLTCOM.IMAGES(1, 1) = 1;
        return e;
    }
};

TEST_F(Pictures, AnEmptyRecordRangeStillFramesANewFrame) {
    triangle(0.0, 0.0, 100.0);
    PLTCOM.IRSTRT = 5;
    PLTCOM.IRFNSH = 3;
    {
        plottest::RecordingDevice dev;
        PLTCOM.NGRFLG(11) = 1;
        IMGDRV();
        EXPECT_EQ(PLTCOM.NGRFLG(12), 1);
        const auto drawn = pens(dev.calls);
        // Frame and separator: two moves and five lines at the frame's corners.
        int frameLines = 0;
        for (const Pen& p : drawn) frameLines += p.line && (p.x == 1000.0 || p.x == -1005.0) ? 1 : 0;
        EXPECT_GE(frameLines, 4);
        // Nothing of the triangle: no line along z = 0 from 0 to 100.
        for (const Pen& p : drawn) EXPECT_FALSE(p.line && p.x == 100.0 && p.z == 0.0);
    }
    {
        plottest::RecordingDevice dev;
        IMGDRV();  // the same frame: nothing at all
        EXPECT_TRUE(dev.calls.empty());
    }
}

TEST_F(Pictures, SideBySideDrawsShapesTwiceAndLabelsOnce) {
    triangle(0.0, 0.0, 100.0);
    PLTCOM.NGRFLG(1) = 2;  // node numbers of structure 1
    PLTCOM.NGRFLG(11) = PLTCOM.NGRFLG(12) = 1;
    PLTCOM.SCALEF = 0.5;
    PLTCOM.VPOSN(6) = 0.0;
    std::vector<std::string> single, pair;
    {
        plottest::RecordingDevice dev;
        IMGDRV();
        single = dev.calls;
    }
    {
        plottest::RecordingDevice dev;
        PLTCOM.NGRFLG(8) = 1;  // side by side
        IMGDRV();
        pair = dev.calls;
        EXPECT_EQ(PLTCOM.NGRFLG(8), 1);
    }
    EXPECT_EQ(countOf(single, "gddm text"), 3);
    EXPECT_EQ(countOf(pair, "gddm text"), 3);
    // The second view lies on Z = -1000 (plot z -500) and is dashed: more moves than the first.
    int onPlane = 0, movesOnPlane = 0;
    for (const Pen& p : pens(pair)) {
        if (std::abs(p.z + 500.0) < 1.0E-3) {
            ++onPlane;
            movesOnPlane += p.line ? 0 : 1;
        }
    }
    EXPECT_GT(onPlane, 6);
    EXPECT_GT(movesOnPlane, 3);
    EXPECT_GT(countOf(pair, "gddm line"), countOf(single, "gddm line") + 3);
    EXPECT_EQ(PLTCOM.ICLIPC, 3);
    EXPECT_EQ(PLTCOM.CLIPV, -1000.0);
}

TEST_F(Pictures, LabelsStayInsideTheInnerBox) {
    PLTCOM.NGRFLG(1) = 2;  // node numbers
    PLTCOM.NGRFLG(5) = 2;  // element numbers
    struct Case {
        const char* name;
        double x, z;  // first node
        int user;     // its user number
        std::vector<std::string> texts;
    };
    // The inner box runs from -985 to 985; a label needs its digits' room inside it.
    const Case cases[] = {
        // Five-digit node numbers get four characters, too narrow for them.
        {"middle", 0.0, 0.0, 12345, {"gddm text 4 '****'", "gddm text 4 '****'", "gddm text 4 '****'", "gddm text 1 '1'",
                                      "gddm text 1 'N'"}},
        // Nodes 1 and 3 have room for one digit; the label point lies outside.
        {"near the right edge", 975.0, -300.0, 7, {"gddm text 1 '7'", "gddm text 1 '9'"}},
        // Node 3 lies above the box; the label point (x 1018) is outside.
        {"near the top corner", 985.0, 900.0, 7, {}},
        // The label point (x -966.7) is inside, without room for its two characters;
        // node 1 has no user number, node 3 lies outside.
        {"label near the left edge", -1000.0, 0.0, 0, {"gddm text 1 '1'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetRunState();
        ViewTest::SetUp();
        PLTCOM.CHSIZE = 10.0;
        PLTCOM.NGRFLG(1) = 2;
        PLTCOM.NGRFLG(5) = 2;
        plottest::RecordingDevice dev;
        const int e = triangle(c.x, c.z, 100.0, c.user);
        LBLELM(1, e);
        std::vector<std::string> texts;
        for (const auto& call : dev.calls)
            if (call.rfind("gddm text", 0) == 0) texts.push_back(call);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(Pictures, AxesOfAFarOriginSitAtTheBottomCentre) {
    plottest::RecordingDevice dev;
    PLTCOM.VPOSN(1) = 1.0E5;  // the view centre far from the global origin
    PLTCOM.VPOSN(3) = 1.0E5;
    PLTCOM.NGRFLG(8) = 2;
    PLAXES();
    EXPECT_EQ(PLTCOM.NGRFLG(8), 0);
    // The square: 0.1 WIDTH (10) wide from the frame's middle on the inner box's bottom (-985).
    const auto drawn = pens(dev.calls);
    ASSERT_FALSE(drawn.empty());
    for (const Pen& p : drawn) {
        EXPECT_GE(p.x, -1.0E-9);
        EXPECT_LE(p.x, 10.0 + 1.0E-9);
        EXPECT_GE(p.z, -985.0 - 1.0E-9);
        EXPECT_LE(p.z, -975.0 + 1.0E-9);
    }
    // X and Z run to the square's edges from its centre and carry their letters; Y points into the page.
    EXPECT_EQ(countOf(dev.calls, "gddm text 1 'X'"), 1);
    EXPECT_EQ(countOf(dev.calls, "gddm text 1 'Z'"), 1);
    EXPECT_EQ(countOf(dev.calls, "gddm text 1 'Y'"), 0);
}

TEST_F(Pictures, FrameNumberShowsAtMost999) {
    plottest::RecordingDevice dev;
    PLTCOM.NGRFLG(11) = 1000;
    JOBCOM.TITLE = "JACKET A";
    PLTCOM.TITLE = "PLOT ONE";
    PLFRAM();
    std::string text;
    for (const auto& c : dev.calls)
        if (c.rfind("gddm text 4 '", 0) == 0) text += c.substr(13, 4);
    EXPECT_NE(text.find("FRAME NO999  FROM DEZEVE"), std::string::npos) << text;
    EXPECT_NE(text.find("PLOT ONE"), std::string::npos) << text;
    EXPECT_NE(text.find("JACKET A"), std::string::npos) << text;
}

TEST_F(Pictures, MaskingBoxesOnTheGrid) {
    resetRunState();
    plottest::RecordingDevice dev;
    int size = 0, status = 0, parameter = 0;
    DVCESL("CALCOMP", size, status, parameter);
    ASSERT_EQ(status, 0);
    for (size_t i = 1; i <= 3; ++i) {
        PLTCOM.CURVW(i, i) = 1.0;
        TSTEP.XREF(1, i) = TSTEP.YREF(2, i) = TSTEP.ZREF(3, i) = 1.0;
    }
    STRDAT.NSTRUC = 2;
    PLTCOM.WIDTH = 100.0;
    PLTCOM.XAVG = (PLTCOM.XTRC + PLTCOM.XBLC) / 2.0;
    PLTCOM.ZAVG = (PLTCOM.ZTRC + PLTCOM.ZBLC) / 2.0;
    PLTCOM.SCALEF = (PLTCOM.XTRC - PLTCOM.XBLC) / PLTCOM.WIDTH;
    squarePlate(0.0, 0.0, 0.0, 10.0);  // plate 1, structure 1, selected
    // Plate 2 belongs to structure 2, whose plates are not selected.
    const int n = node(0.0, 0.0, 0.0);
    PLTCOM.NPLATE(2) = 1;
    PLTCOM.IPLATE(1, 2) = n;
    PLTCOM.IPLATE(6, 2) = 7;
    PLTCOM.MSKPLP(static_cast<size_t>(++PLTCOM.NMSKPL)) = 2;
    CMXMIN();
    EXPECT_EQ((std::vector<int>{MSKBOX(1, 1), MSKBOX(2, 1), MSKBOX(3, 1), MSKBOX(4, 1)}),
              (std::vector<int>{400, 600, 255, 455}));
    EXPECT_EQ((std::vector<int>{MSKBOX(1, 2), MSKBOX(2, 2), MSKBOX(3, 2), MSKBOX(4, 2)}),
              (std::vector<int>{1000, 0, 1000, 0}));
    // An outlined tube from X 20 to 30 at Z 20, diameter 2, across the view: its
    // outline alone (ten cells a unit), not the view centre.
    geometry(1, 2.0);
    const int e = element(4, node(20.0, 0.0, 20.0), node(30.0, 0.0, 20.0), 0, 1);
    NELPLT(static_cast<size_t>(e)) = 2;
    PLTCOM.IMAGES(1, 1) = 1;
    CMXMIN();
    const auto box = static_cast<size_t>(kMaxPlates + e);
    EXPECT_EQ((std::vector<int>{MSKBOX(1, box), MSKBOX(2, box), MSKBOX(3, box), MSKBOX(4, box)}),
              (std::vector<int>{700, 800, 545, 565}));
}

}  // namespace
