// A graphics device that records every call it receives, with its arguments as
// handed over, and answers the queries with scripted values.
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "plotting/device.h"

namespace plottest {

// One argument as text: integers in decimal, reals as the shortest text that reads
// back as the same single-precision value, texts between quotes.
inline std::string arg(int v) { return std::to_string(v); }
// The float overload of to_chars gives the shortest digits that identify the single-precision
// value, so 28.22f is logged as "28.22"; widening to double first would add digits and break the
// expected texts. It writes no terminating null, hence the string built from the two pointers.
// Shortest float text fits easily in 32 characters, so the error code is not examined.
inline std::string arg(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
// The quotes make leading and trailing blanks, and an empty text, visible in a logged call.
inline std::string arg(std::string_view v) { return "'" + std::string(v) + "'"; }

// Stands in for the graphics device as long as it lives: the constructor installs it, each
// override passes its operation and input arguments to log(), and the queries then answer from the
// public fields. Tests set those fields before calling the plotting code and afterwards compare
// the list of calls. Values handed back through reference arguments are not logged. Encoding is
// recorded too, but still done by encodeField.
class RecordingDevice final : public osk::GraphicsDevice {
public:
    // The calls, each as "family operation arg arg ..." (family gddm, term, plotter, all).
    std::vector<std::string> calls;

    // Scripted answers of the queries.
    int gddmWidth = 0, gddmHeight = 0;  // query codes (2, 3, 1) and (2, 4, 1)
    float boxWidth = 0.0f, boxHeight = 0.0f;
    int termCharWidth = 0, termCharHeight = 0;
    float penX = 0.0f, penY = 0.0f;

    RecordingDevice() { osk::installDevice(this); }
    // Installs null rather than the device that was there before, so recorders must not be nested:
    // the end of an inner one would disconnect the outer one.
    ~RecordingDevice() override { osk::installDevice(nullptr); }
    // The object is installed by its address, and a copy's destructor would uninstall the
    // original.
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    // The calls of one family or operation prefix ("plotter", "gddm text").
    std::vector<std::string> only(std::string_view prefix) const {
        std::vector<std::string> out;
        // Keeps the order of the calls. The match is on plain text, so "term pageend" finds all
        // four page-end operations; a call shorter than the prefix does not match, as compare
        // stops at its end.
        for (const auto& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
        return out;
    }

    void gddmOpen() override { log("gddm open"); }
    void gddmQuery(int c1, int c2, int c3, int& value) override {
        log("gddm query", {arg(c1), arg(c2), arg(c3)});
        // Only the two code triples have scripted answers; any other triple gets 0, and its codes
        // still show in the log.
        value = c1 == 2 && c2 == 3 && c3 == 1 ? gddmWidth : c1 == 2 && c2 == 4 && c3 == 1 ? gddmHeight : 0;
    }
    void gddmUserWindow(float a, float b, float c, float d) override {
        log("gddm window", {arg(a), arg(b), arg(c), arg(d)});
    }
    void gddmAttributeA(int v) override { log("gddm attributeA", {arg(v)}); }
    void gddmAttributeB(int v) override { log("gddm attributeB", {arg(v)}); }
    void gddmAttributeC(int v) override { log("gddm attributeC", {arg(v)}); }
    void gddmAttributeD(int v) override { log("gddm attributeD", {arg(v)}); }
    void gddmQueryCharBox(float& w, float& h) override {
        log("gddm querybox");
        w = boxWidth;
        h = boxHeight;
    }
    void gddmSetCharBox(float w, float h) override { log("gddm setbox", {arg(w), arg(h)}); }
    void gddmRead(int& a, int& b, int& c) override {
        log("gddm read");
        // The caller's three variables get a defined value, though the log line shows none of
        // them.
        a = b = c = 0;
    }
    void gddmEndPage() override { log("gddm endpage"); }
    void gddmClose() override { log("gddm close"); }
    void gddmMove(float x, float y) override { log("gddm move", {arg(x), arg(y)}); }
    void gddmLine(float x, float y) override { log("gddm line", {arg(x), arg(y)}); }
    void gddmText(int n, std::string_view t) override { log("gddm text", {arg(n), arg(t)}); }

    void termInit(int p) override { log("term init", {arg(p)}); }
    void termModeResolution(int m, int r) override { log("term mode", {arg(m), arg(r)}); }
    void termSetCharSize(int s) override { log("term setsize", {arg(s)}); }
    void termQueryCharSize(int& w, int& h) override {
        log("term querysize");
        w = termCharWidth;
        h = termCharHeight;
    }
    void termPageEnd1() override { log("term pageend1"); }
    void termPageEnd2() override { log("term pageend2"); }
    void termPageEnd3() override { log("term pageend3"); }
    void termPageEnd4(int code, int& result) override {
        log("term pageend4", {arg(code)});
        result = 0;
    }
    void termNewPage() override { log("term newpage"); }
    void termFinish(int a, int b) override { log("term finish", {arg(a), arg(b)}); }
    void termMove(int x, int y) override { log("term move", {arg(x), arg(y)}); }
    void termLine(int x, int y) override { log("term line", {arg(x), arg(y)}); }
    void termText(int n, std::string_view t) override { log("term text", {arg(n), arg(t)}); }

    void plotterInit(int a, int b) override { log("plotter init", {arg(a), arg(b)}); }
    void plotterPlot(float x, float y, int pen) override { log("plotter plot", {arg(x), arg(y), arg(pen)}); }
    void plotterNewFrame(int code) override { log("plotter newframe", {arg(code)}); }
    void plotterWhere(float& x, float& y, float& f) override {
        log("plotter where");
        x = penX;
        y = penY;
        // The third answer is fixed at 1, unlike the pen position, which a test can script.
        f = 1.0f;
    }
    void plotterSymbol(float x, float y, float h, std::string_view t, float angle, int n) override {
        log("plotter symbol", {arg(x), arg(y), arg(h), arg(t), arg(angle), arg(n)});
    }

    void encode(osk::EncodeValue value, std::string_view code, int count, int decimals,
                std::span<char> out) override {
        // The kind goes in front of the number because a real 3 and an integer 3 both print as
        // "3".
        const std::string v = std::holds_alternative<float>(value) ? "real " + arg(std::get<float>(value))
                                                                    : "int " + arg(std::get<std::int32_t>(value));
        log("all encode", {v, arg(code), arg(count), arg(decimals)});
        // The real encoding fills the caller's buffer, so code that goes on to draw the text gets
        // the same characters as without the recorder.
        osk::encodeField(value, code, count, decimals, out);
    }

private:
    // Joins the operation and its arguments with single blanks, in the order given; without
    // arguments the operation stands alone, as in "gddm open". Expected lists in the tests depend
    // on this exact spacing.
    void log(std::string_view op, std::initializer_list<std::string> args = {}) {
        std::string line(op);
        for (const auto& a : args) line += " " + a;
        calls.push_back(std::move(line));
    }
};

}  // namespace plottest
