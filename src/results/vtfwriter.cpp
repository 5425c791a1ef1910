/*
 * Writes the binary viewer files as streams of 32-bit words and 80-character texts. The free
 * functions pass their arguments, with texts run through callerText, to one of the two shared
 * writers in VTFSTA: plot series go to one file, the other blocks to the results file. A block is
 * a block number, sizes, data and the end word; step lists and plot series spread theirs over
 * several calls, so the order of those calls matters. A primitive stops at the first put that
 * fails, and note() keeps the first stream failure on the writer, where the closing code of the
 * run finds it.
 */
#include "results/vtfwriter.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include "frame/files.h"
#include "frame/textconv.h"
#include "jobcontrol/runfiles.h"

namespace osk {
namespace {

// Closes a block. The size words of the blocks are worked out beforehand and do not count it.
constexpr std::int32_t kEndWord = -999;

// A text of the callable layer: trailing blanks removed, a text of blanks one blank.
std::string_view callerText(std::string_view text) {
    const std::string_view t = trimRight(text);
    return t.empty() ? std::string_view(" ") : t;
}

// The length goes in as a precision because a string_view need not end in a zero character.
void message(std::string_view text) { std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data()); }

}  // namespace

// Counts one fatal error whatever the reason; the reason line is left out when the text is empty.
void viewerFileNotOpened(std::string_view reason) {
    rf::writeLine(IOUNIT.LPRINT, "**** ERROR - CANNOT OPEN VTF-FILES");
    if (!reason.empty()) rf::writeLine(IOUNIT.LPRINT, " " + std::string(reason));
    ++IOUNIT.NFATAL;
}

// Turns a stream status (0 is success) into the 1 or 0 of the primitives. The system error is read
// at the moment of the first failure, and later failures leave both values alone, so the report
// names the original cause and not its consequences.
int VtfWriter::note(int status) {
    if (status != 0 && failure_ == 0) {
        failure_ = status;
        failureError_ = rf::lastSystemError();
    }
    return status == 0 ? 1 : 0;
}

int VtfWriter::open(std::string_view name) {
    if (isOpen()) {
        message("File already open!");
        return 0;
    }
    name_ = std::string(name);
    failure_ = 0;
    failureError_ = 0;
    // The name goes through the run's file opening first: an existing regular file
    // is kept under its ".bak" name, a symbolic link or anything else but a regular
    // file or a character device is refused, and the file is created afresh.
    const int unit = &VTFSTA.plotSeries == this ? IOUNIT.LVTFPL : IOUNIT.LVTF;
    int iostat = 0;
    rf::clearSystemError();
    OPNFIL(unit, "", name_, "", "NEW", "UNFORMATTED", iostat);
    // The two kinds of failed opening leave different traces. Here the name is cleared, and the
    // closing code, which skips a writer without a name, does not list the file as incomplete on
    // top of the fatal error. In the other case the name stays and note() keeps the status, so the
    // file is listed when the run closes it.
    if (iostat != 0 && openSparedAFileRead()) {
        viewerFileNotOpened(openFailureReason());
        name_.clear();
        return 0;
    }
    if (iostat != 0) return note(iostat);
    // The unit is needed just for the checks and the fresh creation. It is closed before the
    // writer's own stream creates the same file.
    int closeStatus = 0;
    CLSFIL(unit, closeStatus);
    if (const int st = stream_.create(name_); st != 0) return note(st);
    // If a header word fails, the result is 0 but the stream stays open with the failure recorded,
    // so close() still has to be called.
    if (!putInt(231272) || !putInt(-160871) || !putInt(251271) || !putInt(1)) return 0;
    return 1;
}

void VtfWriter::close() {
    if (!isOpen()) return;
    // A failing final flush counts as the file's failure unless an earlier write had already
    // failed.
    note(stream_.close());
}

int VtfWriter::putInt(std::int32_t word) {
    if (!isOpen()) return 0;
    return note(stream_.writeInt32(word));
}

// Sends the bit pattern of the single-precision value through putInt, so reals and integers share
// one path for writing and for failures.
int VtfWriter::putReal(double value) { return putInt(std::bit_cast<std::int32_t>(static_cast<float>(value))); }

int VtfWriter::putText80(std::string_view text) {
    if (!isOpen()) return 0;
    return note(stream_.writeText80(text.substr(0, std::min<std::size_t>(text.size(), 80))));
}

int VtfWriter::putEnd() { return putInt(kEndWord); }

int VtfWriter::internalString(std::string_view text) {
    return putInt(1022) && putInt(30001) && putInt(8) && putInt(80) && putText80(text) && putEnd();
}

int VtfWriter::nodes(std::span<const double> xyz, int n, std::span<const int> ids, int blockId) {
    n = std::max(n, 0);
    // The data size is 16 bytes a node: four 32-bit words, the id and three coordinates. Three
    // nodes give 48. A negative n has been raised to 0, which writes an empty block.
    if (!(putInt(1001) && putInt(blockId) && putInt(16) && putInt(16 * n) && putInt(1) && putInt(n))) return 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        if (!(putInt(ids[i]) && putReal(xyz[3 * i]) && putReal(xyz[3 * i + 1]) && putReal(xyz[3 * i + 2]))) return 0;
    return putEnd();
}

// Type 1 elements have two nodes and take a cross-section id from sectionIds; other types have
// four nodes and write -1 instead, so their sectionIds may be empty.
int VtfWriter::elements(std::span<const int> nodeList, int n, int type, int blockId, std::span<const int> ids,
                        int nodeBlockId, std::span<const int> sectionIds, std::string_view name) {
    n = std::max(n, 0);
    const int p = type == 1 ? 2 : 4;
    // Each element takes six words and its p nodes, four bytes a word: 32 bytes for a beam, 40 for
    // a four-node element. Ten beams give 320. The loop below must write exactly these words.
    if (!(putInt(1007) && putInt(blockId) && putInt(116) && putInt((p + 6) * n * 4) && putInt(nodeBlockId) &&
          putText80(name) && putReal(-1.0) && putReal(-1.0) && putReal(-1.0) && putInt(1) && putInt(n) && putInt(1)))
        return 0;
    const auto count = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < count; ++i) {
        const bool beam = type == 1;
        if (!(putInt(20) && putInt(type) && putInt(1) && putInt(beam ? sectionIds[i] : -1) && putInt(-1) &&
              putInt(ids[i])))
            return 0;
        // nodeList is stored by node position, not by element: first nodes of all elements, then
        // all second nodes. With three beams, the first beam's nodes are at indices 0 and 3.
        for (std::size_t j = 0; j < static_cast<std::size_t>(p); ++j)
            if (!putInt(nodeList[i + j * count])) return 0;
    }
    return putEnd();
}

int VtfWriter::crossSection(int id, double diameter, double thickness) {
    return putInt(1028) && putInt(id) && putInt(12) && putInt(20) && putInt(1) && putInt(12) && putInt(1) &&
           putInt(2) && putReal(diameter) && putReal(thickness) && putEnd();
}

int VtfWriter::transformation(std::span<const double, 12> values, int blockId, int resultId) {
    // The 48 is the byte size of the twelve single-precision values. The result id goes out before
    // the block id, the reverse of the parameter order.
    if (!(putInt(1026) && putInt(resultId) && putInt(16) && putInt(48) && putInt(-1) && putInt(blockId))) return 0;
    for (double v : values)
        if (!putReal(v)) return 0;
    return putEnd();
}

// Writes the step list over several calls: mode 1 once with the total number of steps, mode 2 once
// per step, mode 3 once for the end word. The total and k fix the block size in advance, so the
// mode 2 calls must match them. Another mode writes nothing and counts as success.
int VtfWriter::viewTransformation(int mode, int steps, int step, int k, double time, std::string_view stepName) {
    switch (mode) {
    case 1: {
        const char blank[80] = {' '};
        // A step takes 23 words (number, 20 words of text, time, k) and k result ids. With k = 1
        // and five steps this is 24 * 5 * 4 = 480 bytes.
        return putInt(1027) && putInt(1) && putInt(92) && putInt((k + 23) * steps * 4) &&
               putText80(std::string_view(blank, 80)) && putInt(steps);
    }
    case 2: {
        char text[128];
        // The name is limited to 80 characters, so prefix, number and name fit the 128-character
        // buffer; the result is then cut to the 80 that the field holds.
        const int len = std::snprintf(text, sizeof text, "Inc. Nr.: %d, %.*s", step,
                                      static_cast<int>(std::min<std::size_t>(stepName.size(), 80)), stepName.data());
        const std::string_view stepText(text, static_cast<std::size_t>(std::clamp(len, 0, 80)));
        if (!(putInt(step) && putText80(stepText) && putReal(time) && putInt(k))) return 0;
        // Result ids run on from step to step: with k = 2, step 3 refers to results 5 and 6.
        for (int j = 1; j <= k; ++j)
            if (!putInt((step - 1) * k + j)) return 0;
        return 1;
    }
    case 3: return putEnd();
    default: return 1;
    }
}

int VtfWriter::geometry(int n, std::span<const int> blockIds, std::string_view name) {
    n = std::max(n, 0);
    if (!(putInt(1008) && putInt(1) && putInt(92) && putInt(4 * n + 104) && putText80(name) && putInt(1) &&
          putInt(1) && putText80("") && putReal(0.0) && putInt(n) && putInt(0) && putInt(-1) && putInt(-1)))
        return 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        if (!putInt(blockIds[i])) return 0;
    return putEnd();
}

// Starts a block of q series with m points each. All series share the one m in the size, so each
// plotSeriesData call must bring the same number of points.
int VtfWriter::plotSeriesHeader(std::string_view jobText, int m, int q) {
    const std::string job = "Job name: " + std::string(jobText);
    // A series takes 96 bytes for its name, three reals and the point count, and 8 bytes per
    // point, hence (m + 12) * 8. With 100 points that is 896 bytes a series.
    if (!(putInt(1016) && putInt(1) && putInt(276) && putInt((m + 12) * q * 8) && putText80(job) &&
          putText80("Time (s)") && putText80("Value")))
        return 0;
    for (int i = 0; i < 6; ++i)
        if (!putReal(sp(3.0E38))) return 0;
    return putInt(q);
}

int VtfWriter::plotSeriesData(int series, int lastSeries, std::span<const double> values, int m,
                              std::string_view name) {
    // values must hold 2 * m numbers: the first coordinates of all points, then the second ones.
    // They are written as pairs.
    m = std::max(m, 0);
    if (!(putText80(name) && putReal(1.0) && putReal(1.0) && putReal(1.0) && putInt(m))) return 0;
    const auto count = static_cast<std::size_t>(m);
    for (std::size_t i = 0; i < count; ++i)
        if (!(putReal(values[i]) && putReal(values[count + i]))) return 0;
    // The end word goes out with the last series, so that one has to be written last.
    return series == lastSeries ? putEnd() : 1;
}

// ---------------------------------------------------------------- callable operations

namespace {

// A failed opening, including a writer that is still open, ends here with a message; the internal
// string is written just to a file opened by this call.
void create(VtfWriter& w, std::string_view fileName, std::string_view internalString) {
    const std::string_view name = callerText(fileName);
    if (!w.open(name)) {
        message("Error creating VTF file:");
        message(name);
        return;
    }
    const std::string_view text = callerText(internalString);
    if (!w.internalString(text)) {
        message("Error writing INTERNALSTRING to VTF file:");
        message(text);
    }
}

}  // namespace

void vtfCreate(std::string_view fileName, std::string_view internalString) {
    create(VTFSTA.results, fileName, internalString);
}

void vtfCreatePlotSeries(std::string_view fileName, std::string_view internalString) {
    create(VTFSTA.plotSeries, fileName, internalString);
}

void vtfnodes(int blockId, int n, std::span<const int> ids, std::span<const double> xyz) {
    if (!VTFSTA.results.nodes(xyz, n, ids, blockId)) message("Error writing nodes");
}

void vtfelements(int type, int blockId, int n, int nodeBlockId, std::span<const int> ids,
                 std::span<const int> nodeList, std::span<const int> sectionIds, std::string_view name) {
    if (!VTFSTA.results.elements(nodeList, n, type, blockId, ids, nodeBlockId, sectionIds, callerText(name)))
        message("Error writing elements");
}

void vtfcrosssection(int id, double diameter, double thickness) {
    VTFSTA.results.crossSection(id, diameter, thickness);
}

void vtftransform(int blockId, int resultId, std::span<const double, 12> values) {
    if (!VTFSTA.results.transformation(values, blockId, resultId)) message("Error writing transformation matrices");
}

void vtfglviewtrans(int mode, int steps, int step, int k, double time, std::string_view stepName) {
    if (!VTFSTA.results.viewTransformation(mode, steps, step, k, time, callerText(stepName)))
        message("Error Writing Glviewtransformation ");
}

void vtfglviewgeom(int n, std::span<const int> blockIds, std::string_view name) {
    if (!VTFSTA.results.geometry(n, blockIds, callerText(name))) message("Error writing Glviewgeometry");
}

void vtfplotheader(int q, int m, std::string_view jobText) {
    if (!VTFSTA.plotSeries.plotSeriesHeader(callerText(jobText), m, q)) message("Error writing 2dplotseries");
}

void vtfplotdata(int series, std::span<const double> values, int m, int lastSeries, std::string_view name) {
    if (!VTFSTA.plotSeries.plotSeriesData(series, lastSeries, values, m, callerText(name)))
        message("Error writing 2dplotseries");
}

void vtfClose() {
    // Names and failures stay on the writers after closing, so VTFEND can still report an
    // incomplete file.
    VTFSTA.results.close();
    VTFSTA.plotSeries.close();
}

}  // namespace osk
