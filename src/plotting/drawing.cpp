/*
 * Turns pen moves, text, numbers and frame changes into calls on the installed device, branching
 * on PLTCOM.ICLASS at the time of the call. Coordinates pass through toDeviceReal or toDeviceInt,
 * so the terminal calls get truncated integers. Numbers are first encoded into a local work area
 * and then written like text. On a pen plotter text is placed by asking the device where the pen
 * is, so the PENMOV that positions a text has to come before it. RNDSTP stands apart as plain
 * arithmetic.
 */
#include "plotting/drawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/common.h"
#include "plotting/device.h"
#include "plotting/pltcom.h"

namespace osk {

namespace {

// Characters of an encoded number.
constexpr int kWorkChars = 80;

// The characters handed to the device: at most the work area.
int fieldCount(int count) { return std::clamp(count, 0, kWorkChars); }

// Number of whole 4-character words the caller may pass (never beyond the text).
int wordCount(std::string_view words, int n) {
    // The division drops an incomplete last word: 10 characters hold 2 words, so N = 3 is cut to 2
    // and word() stays inside the text.
    return std::clamp(n, 0, static_cast<int>(words.size() / 4));
}

// k counts from 1, as in the calling loops: k = 2 starts at offset 4.
std::string_view word(std::string_view words, int k) { return words.substr(static_cast<std::size_t>(4 * (k - 1)), 4); }

// Writes count encoded characters on the present device.
void writeEncoded(const std::array<char, kWorkChars>& work, int count, bool onPlotter) {
    GraphicsDevice& dev = device();
    const std::string_view text(work.data(), static_cast<std::size_t>(count));
    if (onPlotter) {
        float x = 0.0f, y = 0.0f, factor = 0.0f;
        dev.plotterWhere(x, y, factor);
        dev.plotterSymbol(x, y, toDeviceReal(PLTCOM.CHSIZE), text, 0.0f, count);
    } else if (PLTCOM.ICLASS == kClassGddm) {
        dev.gddmText(count, text);
    } else {
        dev.termText(count, text);
    }
}

// A pen move (pen up) or a line (pen down) to (X, Z).
void pen(double X, double Z, bool down) {
    GraphicsDevice& dev = device();
    switch (PLTCOM.ICLASS) {
        case kClassPlotter: dev.plotterPlot(toDeviceReal(X), toDeviceReal(Z), down ? 2 : 3); break;
        case kClassGddm:
            if (down)
                dev.gddmLine(toDeviceReal(X), toDeviceReal(Z));
            else
                dev.gddmMove(toDeviceReal(X), toDeviceReal(Z));
            break;
        default:
            if (down)
                dev.termLine(toDeviceInt(X), toDeviceInt(Z));
            else
                dev.termMove(toDeviceInt(X), toDeviceInt(Z));
            break;
    }
}

}  // namespace

void PENMOV(double X, double Z) { pen(X, Z, false); }

void PENDRW(double X, double Z) { pen(X, Z, true); }

void PLINTG(int IVAL, int NDIG) {
    std::array<char, kWorkChars> work;
    const int count = fieldCount(NDIG);
    device().encode(EncodeValue(std::int32_t{IVAL}), "FI", count, 0, work);
    writeEncoded(work, count, PLTCOM.ICLASS == kClassPlotter);
}

void PLCHRS(std::string_view WORDS, int N) {
    if (PLTCOM.ICLASS != kClassGddm) return;
    GraphicsDevice& dev = device();
    const int n = wordCount(WORDS, N);
    for (int k = 1; k <= n; ++k) dev.gddmText(1, word(WORDS, k).substr(0, 1));
}

void PLWRDS(std::string_view WORDS, int N) {
    GraphicsDevice& dev = device();
    const int n = wordCount(WORDS, N);
    for (int k = 1; k <= n; ++k) {
        const std::string_view w = word(WORDS, k);
        switch (PLTCOM.ICLASS) {
            case kClassPlotter: {
                float x = 0.0f, y = 0.0f, factor = 0.0f;
                dev.plotterWhere(x, y, factor);
                dev.plotterSymbol(x, y, toDeviceReal(PLTCOM.CHSIZE), w, 0.0f, 4);
                break;
            }
            case kClassGddm: dev.gddmText(4, w); break;
            default: dev.termText(4, w); break;
        }
    }
}

void PLNUMB(double VALUE, int NCH, int NDEC) {
    std::array<char, kWorkChars> work;
    const int count = fieldCount(NCH);
    device().encode(EncodeValue(toDeviceReal(VALUE)), "EF", count, NDEC, work);
    if (PLTCOM.ICLASS == kClassPlotter) return;
    writeEncoded(work, count, false);
}

void DEVFRM() {
    GraphicsDevice& dev = device();
    switch (PLTCOM.ICLASS) {
        case kClassPlotter:
            dev.plotterNewFrame(-1);
            // Pen code -3 makes the new position the origin. The shift is one frame width plus ten
            // character heights, which keeps the frames apart: a frame from 0 to 10 with CHSIZE
            // 0.2 moves by 12.
            dev.plotterPlot(toDeviceReal(PLTCOM.XTRC - PLTCOM.XBLC + 10.0 * PLTCOM.CHSIZE), 0.0f, -3);
            break;
        case kClassGddm: {
            int a = 0, b = 0, c = 0;
            dev.gddmRead(a, b, c);
            dev.gddmEndPage();
            dev.gddmAttributeB(1);
            dev.gddmAttributeC(3);
            dev.gddmAttributeD(7);
            float width = 0.0f, height = 0.0f;
            // The call is made for the box it sets; the returned sizes are not needed here.
            scaleGddmCharBox(dev, width, height);
            break;
        }
        default:
            terminalPageEnd(dev);
            dev.termNewPage();
            break;
    }
}

void RNDSTP(double& X, double STEP, double DIR) {
    if (X == 0.0 || STEP == 0.0 || !std::isfinite(X) || !std::isfinite(STEP)) return;
    const double s = X > 0.0 ? 1.0 : -1.0;
    const double v = std::trunc(X / STEP) * STEP;
    // A DIR of zero or one that points toward zero takes the truncated v: 2.3 with STEP 1 and DIR
    // -1 gives 2, while -2.3 goes on to the last line and gives -3. The tolerance keeps 2.00001
    // with DIR 1 at 2 instead of 3.
    if (DIR * s <= 0.0 || std::fabs((X - v) / X) < sp(1.0E-5f)) {
        X = v;
        return;
    }
    X = v + s * STEP;
}

}  // namespace osk
