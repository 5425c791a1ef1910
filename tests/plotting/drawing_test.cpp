// Pen, text and number drawing over the device interface: which device calls each
// routine makes for each device class, in which order and number format.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/common.h"
#include "plotting/device.h"
#include "plotting/drawing.h"
#include "plotting/plotjob.h"
#include "plotting/pltcom.h"
#include "recording_device.h"

namespace {

using osk::PLTCOM;
using Calls = std::vector<std::string>;

// Run state is global, so it is reset both before and after each test; a class or character size
// set in one test would otherwise leak into the next, including tests outside this fixture.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override { osk::resetRunState(); }
    void TearDown() override { osk::resetRunState(); }
    // Writes the class straight into the common block instead of selecting a device, so the
    // recorder sees only the calls of the routine under test. The character size set here is the
    // 0.28 that later shows up in the plotter symbol calls.
    void useClass(int deviceClass) {
        PLTCOM.ICLASS = deviceClass;
        PLTCOM.CHSIZE = osk::sp(0.28f);
    }
};

TEST_F(Drawing, PenMovesReachEachFamilyInItsNumberFormat) {
    struct Case {
        int deviceClass;
        Calls want;
    };
    // Terminals take whole numbers, cut toward zero: 10.7 becomes 10 and -3.2 becomes -3. The
    // plotter and GDDM keep the fraction. On the plotter one call serves both cases, and its last
    // argument tells them apart: 3 travels with the pen up, 2 with it down.
    const Case cases[] = {
        {1, {"term move 10 -3", "term line 10 -3"}},
        {0, {"term move 10 -3", "term line 10 -3"}},  // before a device was chosen
        {2, {"plotter plot 10.7 -3.2 3", "plotter plot 10.7 -3.2 2"}},
        {3, {"gddm move 10.7 -3.2", "gddm line 10.7 -3.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceClass);
        // The recorder is not handed to the drawing routines, yet it must be alive while they run.
        // A new one for each case starts with an empty call list.
        plottest::RecordingDevice dev;
        useClass(c.deviceClass);
        osk::PENMOV(10.7, -3.2);
        osk::PENDRW(10.7, -3.2);
        EXPECT_EQ(dev.calls, c.want);
    }
}

TEST_F(Drawing, ConversionsSaturateAtTheDeviceLimits) {
    // Converting a NaN or an out-of-range double to an integer is undefined in C++, so these
    // inputs need explicit handling before the cast: NaN gives 0, and the infinity clamps like any
    // other large value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(osk::toDeviceInt(1.0e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(osk::toDeviceInt(-1.0e12), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(osk::toDeviceInt(-2.9), -2);
    EXPECT_EQ(osk::toDeviceInt(nan), 0);
    EXPECT_EQ(osk::toDeviceInt(std::numeric_limits<double>::infinity()), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(osk::toDeviceReal(1.0e300), std::numeric_limits<float>::max());
    // The lower bound is minus max(), because min() of a float is the smallest positive normal
    // number, not the most negative one.
    EXPECT_EQ(osk::toDeviceReal(-1.0e300), -std::numeric_limits<float>::max());
    EXPECT_EQ(osk::toDeviceReal(0.1), 0.1f);

    plottest::RecordingDevice dev;
    useClass(1);
    // Both coordinates lie outside the 32-bit range, which shows that the pen routines go through
    // the same clamping and don't wrap around.
    osk::PENDRW(3.0e9, -3.0e9);
    EXPECT_EQ(dev.calls, (Calls{"term line 2147483647 -2147483648"}));
}

TEST_F(Drawing, WordsGoOutOneAtATime) {
    // Twelve characters make three words of four, the unit in which PLWRDS counts.
    const std::string words = "ABCDEFGHIJKL";
    {
        plottest::RecordingDevice dev;
        useClass(2);
        // A zero or negative count makes no device call at all, not even the plotter's position
        // query.
        osk::PLWRDS(words, 0);
        osk::PLWRDS(words, -2);
        EXPECT_TRUE(dev.calls.empty());
    }
    {
        // On a pen plotter each word starts where the device left the pen.
        plottest::RecordingDevice dev;
        // The recorder reports this fixed position for each query and does not advance it, so all
        // three symbols are expected at 1.5 2.25. A real pen would have moved on after each word.
        dev.penX = 1.5f;
        dev.penY = 2.25f;
        useClass(2);
        osk::PLWRDS(words, 3);
        EXPECT_EQ(dev.calls, (Calls{"plotter where", "plotter symbol 1.5 2.25 0.28 'ABCD' 0 4", "plotter where",
                                    "plotter symbol 1.5 2.25 0.28 'EFGH' 0 4", "plotter where",
                                    "plotter symbol 1.5 2.25 0.28 'IJKL' 0 4"}));
    }
    {
        plottest::RecordingDevice dev;
        useClass(3);
        osk::PLWRDS(words, 5);  // never beyond the words given
        EXPECT_EQ(dev.calls, (Calls{"gddm text 4 'ABCD'", "gddm text 4 'EFGH'", "gddm text 4 'IJKL'"}));
    }
    {
        plottest::RecordingDevice dev;
        useClass(1);
        osk::PLWRDS(words, 1);
        EXPECT_EQ(dev.calls, (Calls{"term text 4 'ABCD'"}));
    }
}

TEST_F(Drawing, SingleCharactersOnGddmOnly) {
    // Each character to draw leads its own four-character word, padded with blanks. A count of 3
    // therefore reaches X, Y and Z at offsets 0, 4 and 8, not the first three characters of the
    // string.
    const std::string words = "X   Y   Z   ";
    for (int deviceClass : {0, 1, 2, 3}) {
        SCOPED_TRACE(deviceClass);
        plottest::RecordingDevice dev;
        useClass(deviceClass);
        osk::PLCHRS(words, 3);
        if (deviceClass == 3)
            EXPECT_EQ(dev.calls, (Calls{"gddm text 1 'X'", "gddm text 1 'Y'", "gddm text 1 'Z'"}));
        else
            EXPECT_TRUE(dev.calls.empty());
    }
}

TEST_F(Drawing, IntegersAreEncodedThenWritten) {
    struct Case {
        int deviceClass, value, digits;
        Calls want;
    };
    // Numbers are right-justified in the field, and one that doesn't fit turns into asterisks:
    // 12345 needs five places, so four give '****'. The width that reaches the encoder is already
    // limited to 0 through 80.
    const Case cases[] = {
        {1, 12345, 4, {"all encode int 12345 'FI' 4 0", "term text 4 '****'"}},
        {1, 12345, 5, {"all encode int 12345 'FI' 5 0", "term text 5 '12345'"}},
        {3, -7, 3, {"all encode int -7 'FI' 3 0", "gddm text 3 ' -7'"}},
        {2, 42, 2, {"all encode int 42 'FI' 2 0", "plotter where", "plotter symbol 4 5 0.28 '42' 0 2"}},
        // A count beyond the 80-character work area is cut to it; a negative count is 0.
        {1, 1, 200, {"all encode int 1 'FI' 80 0", "term text 80 '" + std::string(79, ' ') + "1'"}},
        {1, 1, -3, {"all encode int 1 'FI' 0 0", "term text 0 ''"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want.front());
        plottest::RecordingDevice dev;
        dev.penX = 4.0f;
        dev.penY = 5.0f;
        useClass(c.deviceClass);
        osk::PLINTG(c.value, c.digits);
        EXPECT_EQ(dev.calls, c.want);
    }
}

TEST_F(Drawing, RealsAreEncodedAndNotWrittenOnAPlotter) {
    struct Case {
        int deviceClass;
        double value;
        int chars, decimals;
        Calls want;
    };
    // A plotter still gets the encode call, but no text follows. The value is narrowed to float
    // first, so 1.0e300 arrives as the largest float. -1.5 with two decimals needs five characters
    // and overflows four, while 0.125 is an exact tie and rounds to the even digit, 0.12.
    const Case cases[] = {
        {2, 3.25, 6, 2, {"all encode real 3.25 'EF' 6 2"}},
        {3, 3.25, 6, 2, {"all encode real 3.25 'EF' 6 2", "gddm text 6 '  3.25'"}},
        {1, -1.5, 4, 2, {"all encode real -1.5 'EF' 4 2", "term text 4 '****'"}},
        {1, 0.125, 5, 2, {"all encode real 0.125 'EF' 5 2", "term text 5 ' 0.12'"}},
        {1, 1.0e300, 4, 1, {"all encode real 3.4028235e+38 'EF' 4 1", "term text 4 '****'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want.back());
        plottest::RecordingDevice dev;
        useClass(c.deviceClass);
        osk::PLNUMB(c.value, c.chars, c.decimals);
        EXPECT_EQ(dev.calls, c.want);
    }
}

TEST_F(Drawing, EncodeFollowsTheEditDescriptors) {
    struct Case {
        // The literal's type decides whether an integer or a float is passed, independently of the
        // code; the integer 9 under EF still comes out as 9.0.
        osk::EncodeValue value;
        const char* code;
        int count, decimals;
        const char* want;  // the whole 8-character work area
    };
    const Case cases[] = {
        {std::int32_t{12345}, "FI", 4, 0, "****    "},
        {std::int32_t{-12}, "FI", 4, 0, " -12    "},
        {std::int32_t{0}, "FI", 1, 0, "0       "},
        {2.5f, "EF", 3, 0, " 2.     "},   // ties to even
        {0.5f, "EF", 3, 2, ".50     "},   // no room for the leading zero
        {-0.001f, "EF", 5, 2, "-0.00   "},
        {7.0f, "EF", 4, -1, "  7.    "},  // negative decimals taken as 0
        {std::int32_t{9}, "EF", 4, 1, " 9.0    "},
        {1.0f, "XX", 4, 0, "        "},   // unknown code: blanks
        {std::int32_t{5}, "FI", 12, 0, "       5"},  // cut to the work area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        std::array<char, 8> out;
        // The filler proves that the whole area is written: any place the encoder left alone would
        // still hold '#' and fail the comparison, even beyond the field's width.
        out.fill('#');
        osk::encodeField(c.value, c.code, c.count, c.decimals, out);
        EXPECT_EQ(std::string(out.data(), out.size()), c.want);
    }
}

TEST_F(Drawing, NewFrameByDeviceClass) {
    {
        // The pen plotter's next frame begins 10 characters beyond the one just drawn.
        plottest::RecordingDevice dev;
        int size = 0, status = 0, parameter = 9600;
        osk::DVCESL("CALCOMP", size, status, parameter);
        // Drops whatever the selection itself sent, leaving only the calls of DEVFRM to compare.
        dev.calls.clear();
        osk::DEVFRM();
        // The negative pen code makes the point reached the new origin, so later coordinates count
        // from the start of the next frame.
        EXPECT_EQ(dev.calls, (Calls{"plotter newframe -1", "plotter plot 28.22 0 -3"}));
    }
    {
        plottest::RecordingDevice dev;
        dev.boxWidth = 10.0f;
        dev.boxHeight = 20.0f;
        useClass(3);
        osk::DEVFRM();
        // The box set at the end is 0.55 of the queried one in both directions: 10 by 20 gives 5.5
        // by 11. The query must therefore come before the set.
        EXPECT_EQ(dev.calls, (Calls{"gddm read", "gddm endpage", "gddm attributeB 1", "gddm attributeC 3",
                                    "gddm attributeD 7", "gddm querybox", "gddm setbox 5.5 11"}));
    }
    for (int deviceClass : {0, 1}) {
        plottest::RecordingDevice dev;
        useClass(deviceClass);
        osk::DEVFRM();
        EXPECT_EQ(dev.calls, (Calls{"term pageend1", "term pageend2", "term pageend3", "term pageend4 4",
                                    "term newpage"}));
    }
}

TEST_F(Drawing, StepRounding) {
    struct Case {
        double x, step, dir, want;
    };
    // A negative direction rounds down to a multiple of the step, a positive one up, and zero cuts
    // toward zero. For example, -0.3 with step 0.25 is -1.2 steps, which goes down to -2 steps, or
    // -0.5. A value within a tiny tolerance of a multiple counts as that multiple, so 2.000001
    // rounded up stays 2.
    const Case cases[] = {
        {2.7, 1.0, -1.0, 2.0},       {-2.7, 1.0, -1.0, -3.0}, {-2.000001, 1.0, -1.0, -2.0},
        {2.7, 1.0, 1.0, 3.0},        {2.7, 1.0, 0.0, 2.0},    {-2.7, 1.0, 0.0, -2.0},
        {0.0, 1.0, -1.0, 0.0},       {2.000001, 1.0, 1.0, 2.0}, {7.0, 2.5, 1.0, 7.5},
        {-0.3, 0.25, -1.0, -0.5},    {3.0, 0.0, 1.0, 3.0},  // a zero step leaves the value
    };
    for (const Case& c : cases) {
        // RNDSTP changes its argument in place, so it works on a copy and the failure message can
        // still print the input.
        double x = c.x;
        osk::RNDSTP(x, c.step, c.dir);
        EXPECT_DOUBLE_EQ(x, c.want) << c.x << " " << c.step << " " << c.dir;
    }
}

// No recorder is created here, so the calls go to whatever device is current without one.
TEST_F(Drawing, TheNullDeviceIsInstalledByDefault) {
    useClass(2);
    osk::PENMOV(1.0, 2.0);  // nothing to record, nothing to fail
    osk::PLWRDS("ABCD", 1);
    // Starting from 1 shows that the zeros are written by the read itself and are not left over.
    int a = 1, b = 1, c = 1;
    osk::device().gddmRead(a, b, c);
    EXPECT_EQ(a + b + c, 0);
}

}  // namespace
