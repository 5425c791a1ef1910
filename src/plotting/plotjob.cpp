/*
 * Selects the graphics device, derives the drawing frame from its size and character size, and
 * closes it after plotting. DVCESL looks the name up in a table, starts the device through its
 * class's own calls and stores class, index, frame limits and character size in PLTCOM. PLTCLS
 * later reads that state to choose the matching closing calls, so it needs a successful DVCESL
 * before it.
 */
#include "plotting/plotjob.h"

#include <array>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/runfiles.h"
#include "platform/common.h"
#include "platform/fixedtext.h"
#include "platform/recfile.h"
#include "plotting/device.h"
#include "plotting/pltcom.h"

namespace osk {

namespace {

// One known device. The row's 1-based position becomes PLTCOM.IDEV, and DVCESL tests rows 5 and 6
// by number, so a changed order needs that test changed too.
struct DeviceRow {
    const char* name;
    int deviceClass;
    double width, height;  // frame size in device units (GDDM: queried)
    int mode, resolution;  // terminal initialisation
};

const std::array<DeviceRow, 8> kDevices = {{
    {"TEK4006", kClassTerminal, 1023.0, 780.0, 1, 1024},
    {"TEK4010", kClassTerminal, 1023.0, 780.0, 1, 1024},
    {"TEK4012", kClassTerminal, 1023.0, 780.0, 1, 1024},
    {"TEK4013", kClassTerminal, 1023.0, 780.0, 1, 1024},
    {"TEK4014", kClassTerminal, 4095.0, 3120.0, 3, 4096},
    {"TEK4015", kClassTerminal, 4095.0, 3120.0, 3, 4096},
    {"CALCOMP", kClassPlotter, sp(26.26f), sp(20.0f), 0, 0},
    {"GDDM", kClassGddm, 0.0, 0.0, 0, 0},
}};

// Frame limits of the terminals and the pen plotter: a margin of 1.5 characters,
// with room for the title lines at the bottom.
void setFrame(double width, double height) {
    // CHSIZE must be set before this call. On a 1023 by 780 terminal with character size 14 the
    // margin is 21, and the frame runs from 21 to 1002 across and from 77 to 759 upwards.
    const double margin = 1.5 * PLTCOM.CHSIZE;
    PLTCOM.XBLC = margin;
    PLTCOM.ZBLC = 4.0 * PLTCOM.CHSIZE + margin;
    PLTCOM.XTRC = width - margin;
    PLTCOM.ZTRC = height - margin;
}

void selectGddm(const FixedText<8>& name) {
    GraphicsDevice& dev = device();
    dev.gddmOpen();
    int width = 0, height = 0;
    dev.gddmQuery(2, 3, 1, width);
    dev.gddmQuery(2, 4, 1, height);
    // The window spans the queried width and height, so the frame limits below can be given in
    // those same units.
    dev.gddmUserWindow(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
    dev.gddmAttributeA(1);
    dev.gddmAttributeB(1);
    dev.gddmAttributeC(3);
    dev.gddmAttributeD(7);
    float boxWidth = 0.0f, boxHeight = 0.0f;
    scaleGddmCharBox(dev, boxWidth, boxHeight);
    // The scaled box width is the unit of the whole layout. With c = 10 the character size is 12,
    // the left edge 10 and the bottom edge 70, while 20 stay free at the right and at the top.
    const double c = boxWidth;
    PLTCOM.XBLC = c;
    PLTCOM.CHSIZE = sp(1.2f) * c;
    PLTCOM.ZBLC = 5.0 * PLTCOM.CHSIZE + c;
    PLTCOM.XTRC = width - 2.0 * c;
    PLTCOM.ZTRC = height - 2.0 * c;
    rf::write(IOUNIT.LDEBUG, "('0DVCESL - NDEV,HORIZ,VERT,XCHAR,YCHAR = ',2A4,4F10.2)",
              {name.slice(1, 4), name.slice(5, 8), static_cast<float>(width), static_cast<float>(height), boxWidth,
               boxHeight});
}

}  // namespace

void DVCESL(std::string_view NDEV, int& ICHSZ, int& IERR, int& IPAR) {
    IERR = 0;
    const FixedText<8> name(NDEV);
    int row = 0;
    for (std::size_t i = 0; i < kDevices.size(); ++i)
        if (name == kDevices[i].name) {
            row = static_cast<int>(i) + 1;
            break;
        }
    // Tested before PLTCOM is touched, so an unknown name leaves the earlier device state in
    // place.
    if (row == 0) {
        MSGINP(35, wordToInt(name.slice(1, 4)), wordToInt(name.slice(5, 8)));
        IERR = 1;
        return;
    }
    PLTCOM.IDEV = row;
    const DeviceRow& d = kDevices[static_cast<std::size_t>(row - 1)];
    GraphicsDevice& dev = device();
    PLTCOM.ICLASS = d.deviceClass;
    switch (d.deviceClass) {
        case kClassPlotter:
            dev.plotterInit(0, 0);
            // The default is written back to the caller. Size 8 gives characters of 0.28 and
            // therefore a margin of 0.42.
            if (ICHSZ == 0) ICHSZ = 8;
            PLTCOM.CHSIZE = static_cast<float>(ICHSZ) * 0.035f;
            setFrame(d.width, d.height);
            break;
        case kClassTerminal: {
            dev.termInit(IPAR);
            dev.termModeResolution(d.mode, d.resolution);
            if (ICHSZ == 0) ICHSZ = 3;
            // Only the TEK4014 and TEK4015 rows have their character size set; the others keep
            // their own, which the query below then reports.
            if (row == 5 || row == 6) dev.termSetCharSize(ICHSZ);
            int width = 0, height = 0;
            dev.termQueryCharSize(width, height);
            PLTCOM.CHSIZE = width;
            setFrame(d.width, d.height);
            break;
        }
        default: selectGddm(name); break;
    }
}

void PLTPAG(int& /*a*/, int& /*b*/, int& /*c*/) {}

void PLTCLS() {
    GraphicsDevice& dev = device();
    switch (PLTCOM.ICLASS) {
        case kClassPlotter: {
            // Moves past the frame's width by ten character sizes before ending the plot. At the
            // default size this is 25.42 + 2.8 = 28.22.
            const float x = toDeviceReal(PLTCOM.XTRC) - toDeviceReal(PLTCOM.XBLC) + 10.0f * toDeviceReal(PLTCOM.CHSIZE);
            dev.plotterPlot(x, 0.0f, 999);
            break;
        }
        case kClassGddm: {
            int a = 0, b = 0, c = 0;
            // The read comes before the page is ended and closed; its three results are not used.
            dev.gddmRead(a, b, c);
            dev.gddmEndPage();
            dev.gddmClose();
            break;
        }
        default:
            terminalPageEnd(dev);
            dev.termFinish(0, 0);
            break;
    }
}

}  // namespace osk
