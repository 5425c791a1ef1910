// Device selection and close-down: the device calls, the frame and character size
// of the plot state, and the message for an unknown device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../jobcontrol/listing_fixture.h"
#include "jobcontrol/runfiles.h"
#include "platform/common.h"
#include "plotting/plotjob.h"
#include "plotting/pltcom.h"
#include "recording_device.h"

namespace {

using osk::IOUNIT;
using osk::PLTCOM;
using Calls = std::vector<std::string>;

// Each test hands DVCESL a device name, or PLTCLS a device class, while a RecordingDevice is
// installed, then checks two results: the calls that reached the device, and the values left in
// the PLTCOM globals. Because PLTCOM and IOUNIT are shared, looped selection cases call
// resetRunState first, and the recorder has to exist before the call under test.
// TheNullDeviceAnswersZero runs with no recorder at all.
class DeviceSelection : public jobtest::ListingTest {};

// Expected values in the order a case's brace list gives them; expectFrame compares each with the
// PLTCOM member of the same name.
struct Frame {
    double xblc, zblc, xtrc, ztrc, chsize;
};

// The tolerance absorbs single-precision rounding, such as 0.28f widened to double against the
// literal 0.28.
void expectFrame(const Frame& want) {
    EXPECT_NEAR(PLTCOM.XBLC, want.xblc, 1e-5);
    EXPECT_NEAR(PLTCOM.ZBLC, want.zblc, 1e-5);
    EXPECT_NEAR(PLTCOM.XTRC, want.xtrc, 1e-5);
    EXPECT_NEAR(PLTCOM.ZTRC, want.ztrc, 1e-5);
    EXPECT_NEAR(PLTCOM.CHSIZE, want.chsize, 1e-5);
}

TEST_F(DeviceSelection, KnownDevices) {
    struct Case {
        const char* name;
        int size;          // the GRAPHICS card's value
        // A card value of 0 becomes 8 for CALCOMP and 3 for the TEK terminals, while a nonzero
        // value is kept. DVCESL returns it through its size argument.
        int wantSize;      // after the selection
        int termCharWidth; // scripted answer of the terminal's size query
        int deviceClass, index;
        Calls calls;
        Frame frame;
    };
    // The terminal frames follow from the queried width by the same margins. For TEK4014 with
    // width 14: 1.5 x 14 = 21, 5.5 x 14 = 77, 4095 - 21 = 4074 and 3120 - 21 = 3099. A width of 0
    // leaves the full screen. Only the two 4096-unit terminals get a setsize call.
    const Case cases[] = {
        // 8 x 0.035 in single precision; margins of 1.5 characters, 4 more at the bottom.
        {"CALCOMP", 0, 8, 0, 2, 7, {"plotter init 0 0"}, {0.42, 1.54, 25.84, 19.58, 0.28}},
        {"CALCOMP", 5, 5, 0, 2, 7, {"plotter init 0 0"}, {0.2625, 0.9625, 25.9975, 19.7375, 0.175}},
        {"TEK4014", 0, 3, 14, 1, 5,
         {"term init 9600", "term mode 3 4096", "term setsize 3", "term querysize"}, {21, 77, 4074, 3099, 14}},
        {"TEK4015", 2, 2, 0, 1, 6,
         {"term init 9600", "term mode 3 4096", "term setsize 2", "term querysize"}, {0, 0, 4095, 3120, 0}},
        {"TEK4012", 0, 3, 0, 1, 3, {"term init 9600", "term mode 1 1024", "term querysize"}, {0, 0, 1023, 780, 0}},
        {"TEK4006", 1, 1, 10, 1, 1, {"term init 9600", "term mode 1 1024", "term querysize"},
         {15, 55, 1008, 765, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size));
        // Without the reset, the class, index and frame of the preceding case could satisfy this
        // case's checks.
        osk::resetRunState();
        plottest::RecordingDevice dev;
        dev.termCharWidth = c.termCharWidth;
        dev.termCharHeight = 2 * c.termCharWidth;
        // The status starts at 7 so that the 0 expected below must have been written by DVCESL.
        // The 9600 reappears in the "term init 9600" call.
        int size = c.size, status = 7, parameter = 9600;
        osk::DVCESL(c.name, size, status, parameter);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(size, c.wantSize);
        EXPECT_EQ(PLTCOM.ICLASS, c.deviceClass);
        EXPECT_EQ(PLTCOM.IDEV, c.index);
        EXPECT_EQ(dev.calls, c.calls);
        expectFrame(c.frame);
    }
    // The pen plotter's character size is the single-precision product.
    osk::resetRunState();
    int size = 0, status = 0, parameter = 0;
    osk::DVCESL("CALCOMP", size, status, parameter);
    // Compared exactly, since 0.28f widened to double is not the double 0.28; a product formed in
    // double precision would fail here though it passes expectFrame.
    EXPECT_EQ(PLTCOM.CHSIZE, static_cast<double>(0.28f));
}

TEST_F(DeviceSelection, GddmQueriesItsFrame) {
    plottest::RecordingDevice dev;
    dev.gddmWidth = 1000;
    dev.gddmHeight = 800;
    // The box of 10 by 20 comes back as 5.5 by 11 in the setbox call, 0.55 of each side.
    dev.boxWidth = 10.0f;
    dev.boxHeight = 20.0f;
    int size = 0, status = 0, parameter = 9600;
    osk::DVCESL("GDDM", size, status, parameter);
    EXPECT_EQ(dev.calls, (Calls{"gddm open", "gddm query 2 3 1", "gddm query 2 4 1", "gddm window 0 1000 0 800",
                                "gddm attributeA 1", "gddm attributeB 1", "gddm attributeC 3", "gddm attributeD 7",
                                "gddm querybox", "gddm setbox 5.5 11"}));
    EXPECT_EQ(PLTCOM.ICLASS, 3);
    EXPECT_EQ(PLTCOM.IDEV, 8);
    // GDDM leaves a zero size as it is, unlike the plotter and the terminals.
    EXPECT_EQ(size, 0);
    // C = 5.5: XBLC C, CHSIZE 1.2 C, ZBLC 5 CHSIZE + C, XTRC and ZTRC 2C inside the device.
    expectFrame({5.5, 38.5, 989.0, 789.0, 6.6});
    const auto out = collect();
    ASSERT_EQ(out.debug.size(), 1u);
    EXPECT_EQ(out.debug[0],
              "0DVCESL - NDEV,HORIZ,VERT,XCHAR,YCHAR = GDDM       1000.00    800.00      5.50     11.00");
    EXPECT_TRUE(out.listing.empty());
}

TEST_F(DeviceSelection, TheNullDeviceAnswersZero) {
    int size = 0, status = 0, parameter = 9600;
    osk::DVCESL("GDDM", size, status, parameter);
    expectFrame({0, 0, 0, 0, 0});
    osk::resetRunState();
    osk::DVCESL("TEK4014", size, status, parameter);
    // The upper limits do not come from a query, so they survive a device that answers zero;
    // GDDM's frame above collapses to zeros because its extent is queried.
    expectFrame({0, 0, 4095, 3120, 0});
}

TEST_F(DeviceSelection, UnknownDeviceIsFatal) {
    // The names cover an unlisted number, a shortened name, lower case, blanks and a known name
    // with a letter added, so a match must be on the whole name and its case.
    for (const char* name : {"TEK4011", "TEK40", "calcomp", "        ", "GDDMX"}) {
        SCOPED_TRACE(name);
        osk::resetRunState();
        plottest::RecordingDevice dev;
        IOUNIT.NFATAL = 2;  // earlier fatal errors stay counted
        int size = 0, status = 0, parameter = 9600;
        osk::DVCESL(name, size, status, parameter);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(IOUNIT.NFATAL, 3);
        EXPECT_EQ(IOUNIT.NERROR, 0);
        EXPECT_TRUE(dev.calls.empty());
        EXPECT_EQ(PLTCOM.ICLASS, 0);
        EXPECT_EQ(PLTCOM.IDEV, 0);
        EXPECT_EQ(size, 0);
        const auto out = collect();
        // The message shows the name in eight columns, so "TEK40" is followed by three blanks
        // before " NOT RECOGNIZED".
        const std::string padded = (std::string(name) + "        ").substr(0, 8);
        EXPECT_EQ(out.listing, (std::vector<std::string>{
                                   "", "", " **** ERROR **** GRAPHICS DEVICE " + padded + " NOT RECOGNIZED - ABORT"}));
    }
}

TEST_F(DeviceSelection, CloseDownByDeviceClass) {
    {
        plottest::RecordingDevice dev;
        int size = 0, status = 0, parameter = 0;
        osk::DVCESL("CALCOMP", size, status, parameter);
        // Drops the "plotter init" call of the selection, leaving the close-down calls alone in
        // the list.
        dev.calls.clear();
        osk::PLTCLS();
        EXPECT_EQ(dev.calls, (Calls{"plotter plot 28.22 0 999"}));
    }
    {
        plottest::RecordingDevice dev;
        PLTCOM.ICLASS = 3;
        osk::PLTCLS();
        EXPECT_EQ(dev.calls, (Calls{"gddm read", "gddm endpage", "gddm close"}));
    }
    // Classes 0 and 7 belong to no selected device here, yet they must close down just as terminal
    // class 1 does.
    for (int deviceClass : {0, 1, 7}) {
        plottest::RecordingDevice dev;
        PLTCOM.ICLASS = deviceClass;
        osk::PLTCLS();
        EXPECT_EQ(dev.calls,
                  (Calls{"term pageend1", "term pageend2", "term pageend3", "term pageend4 4", "term finish 0 0"}));
    }
    {
        plottest::RecordingDevice dev;
        int a = 1, b = 2, c = 3;
        osk::PLTPAG(a, b, c);
        EXPECT_TRUE(dev.calls.empty());
    }
}

}  // namespace
