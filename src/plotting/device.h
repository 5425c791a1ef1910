// The graphics device interface: one operation per call that the drawing
// routines make on a device of the three families (storage terminals, pen
// plotters, GDDM).  The program draws nothing itself; the installed device
// receives every call with its arguments in the device's number formats.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace osk {

// The value handed to an encode call: an integer ("FI") or a real ("EF").
using EncodeValue = std::variant<std::int32_t, float>;

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // GDDM.
    virtual void gddmOpen() = 0;
    virtual void gddmQuery(int code1, int code2, int code3, int& value) = 0;
    virtual void gddmUserWindow(float xFrom, float xTo, float yFrom, float yTo) = 0;
    virtual void gddmAttributeA(int value) = 0;
    virtual void gddmAttributeB(int value) = 0;
    virtual void gddmAttributeC(int value) = 0;
    virtual void gddmAttributeD(int value) = 0;
    virtual void gddmQueryCharBox(float& width, float& height) = 0;
    virtual void gddmSetCharBox(float width, float height) = 0;
    virtual void gddmRead(int& a, int& b, int& c) = 0;
    virtual void gddmEndPage() = 0;
    virtual void gddmClose() = 0;
    virtual void gddmMove(float x, float y) = 0;
    virtual void gddmLine(float x, float y) = 0;
    // The text holds exactly count characters.
    virtual void gddmText(int count, std::string_view text) = 0;

    // Storage terminals.
    virtual void termInit(int parameter) = 0;
    virtual void termModeResolution(int mode, int resolution) = 0;
    virtual void termSetCharSize(int size) = 0;
    virtual void termQueryCharSize(int& width, int& height) = 0;
    virtual void termPageEnd1() = 0;
    virtual void termPageEnd2() = 0;
    virtual void termPageEnd3() = 0;
    virtual void termPageEnd4(int code, int& result) = 0;
    virtual void termNewPage() = 0;
    virtual void termFinish(int a, int b) = 0;
    virtual void termMove(int x, int y) = 0;
    virtual void termLine(int x, int y) = 0;
    virtual void termText(int count, std::string_view text) = 0;

    // Pen plotters.
    virtual void plotterInit(int a, int b) = 0;
    // Pen codes: 3 pen up, 2 pen down, -3 new origin, 999 end of plotting.
    virtual void plotterPlot(float x, float y, int pen) = 0;
    virtual void plotterNewFrame(int code) = 0;
    virtual void plotterWhere(float& x, float& y, float& factor) = 0;
    virtual void plotterSymbol(float x, float y, float height, std::string_view text, float angle, int count) = 0;

    // Every family: the value as count characters into out (see encodeField).
    virtual void encode(EncodeValue value, std::string_view code, int count, int decimals, std::span<char> out) = 0;
};

// The device of this build: every operation does nothing, every query returns
// zeros; encode formats the value.
class NullDevice final : public GraphicsDevice {
public:
    void gddmOpen() override {}
    void gddmQuery(int, int, int, int& value) override { value = 0; }
    void gddmUserWindow(float, float, float, float) override {}
    void gddmAttributeA(int) override {}
    void gddmAttributeB(int) override {}
    void gddmAttributeC(int) override {}
    void gddmAttributeD(int) override {}
    void gddmQueryCharBox(float& width, float& height) override { width = height = 0.0f; }
    void gddmSetCharBox(float, float) override {}
    void gddmRead(int& a, int& b, int& c) override { a = b = c = 0; }
    void gddmEndPage() override {}
    void gddmClose() override {}
    void gddmMove(float, float) override {}
    void gddmLine(float, float) override {}
    void gddmText(int, std::string_view) override {}
    void termInit(int) override {}
    void termModeResolution(int, int) override {}
    void termSetCharSize(int) override {}
    void termQueryCharSize(int& width, int& height) override { width = height = 0; }
    void termPageEnd1() override {}
    void termPageEnd2() override {}
    void termPageEnd3() override {}
    void termPageEnd4(int, int& result) override { result = 0; }
    void termNewPage() override {}
    void termFinish(int, int) override {}
    void termMove(int, int) override {}
    void termLine(int, int) override {}
    void termText(int, std::string_view) override {}
    void plotterInit(int, int) override {}
    void plotterPlot(float, float, int) override {}
    void plotterNewFrame(int) override {}
    void plotterWhere(float& x, float& y, float& factor) override { x = y = factor = 0.0f; }
    void plotterSymbol(float, float, float, std::string_view, float, int) override {}
    void encode(EncodeValue value, std::string_view code, int count, int decimals, std::span<char> out) override;
};

// Writes the value into out as the format engine does: code "FI" as Iw, code "EF"
// as Fw.d, with w = count (at most out's size) and d = decimals (at least 0).
// A value that does not fit gives w asterisks; the rest of out is blank, and so is
// all of out for another code or a count below 1.
void encodeField(EncodeValue value, std::string_view code, int count, int decimals, std::span<char> out);

// The installed device (the null device unless one was installed).
GraphicsDevice& device();
// Installs a device; nullptr reinstalls the null device.  resetRunState() also does.
void installDevice(GraphicsDevice* dev);

// Call sequences shared by the frame and close-down routines: the terminal's three
// page-end operations and the fourth with the value 4; the GDDM character box
// queried, scaled by 0.55 and set (the scaled width and height are returned).
void terminalPageEnd(GraphicsDevice& dev);
void scaleGddmCharBox(GraphicsDevice& dev, float& width, float& height);

// Conversions to the device's number formats, saturating at the type's limits:
// a real truncated toward zero to a 32-bit integer (NaN gives 0), and a real
// rounded to single precision.
std::int32_t toDeviceInt(double value);
float toDeviceReal(double value);

}  // namespace osk
