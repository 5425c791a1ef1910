/*
 * Holds the graphics device that drawing code reaches through device(), with a null device
 * standing in while none is installed. It also turns numbers into fixed-width text, which the null
 * device uses for its own encoding, and brings doubles into the range of device integers and
 * reals. Two helpers run fixed sequences of calls on a device given by the caller.
 */
#include "plotting/device.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/common.h"
#include "platform/recfile.h"

namespace osk {

namespace {

struct DeviceSlot {
    GraphicsDevice* current = nullptr;  // nullptr: the null device
};
OSK_BLOCK(DeviceSlot, DEVSLT);

NullDevice& nullDevice() {
    static NullDevice dev;
    return dev;
}

// Appends the decimal digits of a non-negative value.
char* appendNumber(char* at, char* end, int value) { return std::to_chars(at, end, value).ptr; }

}  // namespace

void NullDevice::encode(EncodeValue value, std::string_view code, int count, int decimals, std::span<char> out) {
    encodeField(value, code, count, decimals, out);
}

void encodeField(EncodeValue value, std::string_view code, int count, int decimals, std::span<char> out) {
    // Blanking comes first, so an early return leaves spaces and so does the room beyond the
    // field.
    std::fill(out.begin(), out.end(), ' ');
    // The limit of 999 also keeps the descriptor short: the longest, (F999.999), needs 10 of the
    // 24 characters.
    const int width = std::min(count, static_cast<int>(std::min<std::size_t>(out.size(), 999)));
    if (width < 1) return;
    const bool integer = code == "FI";
    if (!integer && code != "EF") return;
    // The edit descriptor: (Iw) or (Fw.d).
    char fmt[24];
    char* p = fmt;
    char* const end = fmt + sizeof fmt;
    *p++ = '(';
    *p++ = integer ? 'I' : 'F';
    p = appendNumber(p, end, width);
    if (!integer) {
        *p++ = '.';
        p = appendNumber(p, end, std::clamp(decimals, 0, 999));
    }
    *p++ = ')';
    const rf::Format& format = rf::cachedFormat(std::string_view(fmt, static_cast<std::size_t>(p - fmt)));
    const std::span<char> field = out.first(static_cast<std::size_t>(width));
    int status = 0;
    if (integer) {
        const std::int32_t v = std::holds_alternative<std::int32_t>(value)
                                   ? std::get<std::int32_t>(value)
                                   : toDeviceInt(static_cast<double>(std::get<float>(value)));
        status = rf::writeText(field, format, {static_cast<int>(v)});
    } else {
        const float v = std::holds_alternative<float>(value) ? std::get<float>(value)
                                                             : static_cast<float>(std::get<std::int32_t>(value));
        status = rf::writeText(field, format, {v});
    }
    // A value that cannot be written fills its field with asterisks, not the rest of the buffer.
    if (status != rf::kOk) std::fill(field.begin(), field.end(), '*');
}

GraphicsDevice& device() {
    return DEVSLT.current != nullptr ? *DEVSLT.current : nullDevice();
}

// Only the pointer is kept, so the device must outlive its use here; nullptr brings back the null
// device.
void installDevice(GraphicsDevice* dev) { DEVSLT.current = dev; }

void terminalPageEnd(GraphicsDevice& dev) {
    dev.termPageEnd1();
    dev.termPageEnd2();
    dev.termPageEnd3();
    int result = 0;
    dev.termPageEnd4(4, result);
}

void scaleGddmCharBox(GraphicsDevice& dev, float& width, float& height) {
    width = height = 0.0f;
    dev.gddmQueryCharBox(width, height);
    width *= 0.55f;
    height *= 0.55f;
    dev.gddmSetCharBox(width, height);
}

std::int32_t toDeviceInt(double value) {
    // NaN has to be caught first: it fails both range tests and would reach the cast, which is
    // undefined for it. Otherwise 3e9 gives 2147483647 and -2.9 gives -2.
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (value <= lo) return std::numeric_limits<std::int32_t>::min();
    if (value >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);  // truncates toward zero
}

float toDeviceReal(double value) {
    constexpr double big = std::numeric_limits<float>::max();
    // Infinities become the largest finite values, while NaN fails both tests and stays NaN.
    if (value > big) return std::numeric_limits<float>::max();
    if (value < -big) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

}  // namespace osk
