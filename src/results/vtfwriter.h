// The binary form of the viewer files: a writer object per open file with one
// primitive per block kind, and the callable operations of the analyses, which
// print a fixed message on standard error when a block could not be written.
// The plot-series operations go to the plot-series file, every other block to
// the results file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/common.h"
#include "platform/recfile.h"

namespace osk {

// One binary viewer file.  The block primitives return 1 on success, 0 as soon as
// one write fails (what was written stays in the file).
class VtfWriter {
public:
    // Creates the file and writes the file header.  Fails (0) when a file is
    // already open (it stays as it is) or when the file cannot be created; a name
    // that the run's file opening refuses, to spare a file the run reads, is one
    // fatal error of the run (viewerFileNotOpened), not a failure of the file.
    int open(std::string_view name);
    // Flushes and closes the file; nothing when none is open.
    void close();
    bool isOpen() const { return stream_.isOpen(); }

    int putInt(std::int32_t word);
    int putReal(double value);  // rounded to single precision
    int putText80(std::string_view text);
    int putEnd();

    int internalString(std::string_view text);
    int nodes(std::span<const double> xyz, int n, std::span<const int> ids, int blockId);
    int elements(std::span<const int> nodeList, int n, int type, int blockId, std::span<const int> ids,
                 int nodeBlockId, std::span<const int> sectionIds, std::string_view name);
    int crossSection(int id, double diameter, double thickness);
    int transformation(std::span<const double, 12> values, int blockId, int resultId);
    int viewTransformation(int mode, int steps, int step, int k, double time, std::string_view stepName);
    int geometry(int n, std::span<const int> blockIds, std::string_view name);
    int plotSeriesHeader(std::string_view jobText, int m, int q);
    int plotSeriesData(int series, int lastSeries, std::span<const double> values, int m, std::string_view name);

    // The file's name as last asked for ("" when never asked) and the first failure
    // met on it: the status of a failed creation, of a failed write or of the final
    // flush; 0 when none.
    const std::string& name() const { return name_; }
    int failure() const { return failure_; }
    // The system error number of that failure, 0 when none is known.
    int failureError() const { return failureError_; }
    // Forgets the name and the failure once they have been reported.
    void forgetFailure() {
        name_.clear();
        failure_ = failureError_ = 0;
    }

private:
    int note(int status);
    rf::ByteStream stream_;
    std::string name_;
    int failure_ = 0;
    int failureError_ = 0;
};

// A viewer file (text or binary form) that the run's file opening could not open:
// "**** ERROR - CANNOT OPEN VTF-FILES" and the reason on the listing, one fatal error.
void viewerFileNotOpened(std::string_view reason);

// The two binary files of a run: the results file and the plot-series file.
struct VtfFiles {
    VtfWriter results;
    VtfWriter plotSeries;
};
OSK_BLOCK(VtfFiles, VTFSTA);

// Callable operations (texts lose their trailing blanks; a text of blanks becomes
// one blank).
void vtfCreate(std::string_view fileName, std::string_view internalString);
// The plot-series file, created beside the results file.
void vtfCreatePlotSeries(std::string_view fileName, std::string_view internalString);
void vtfnodes(int blockId, int n, std::span<const int> ids, std::span<const double> xyz);
void vtfelements(int type, int blockId, int n, int nodeBlockId, std::span<const int> ids,
                 std::span<const int> nodeList, std::span<const int> sectionIds, std::string_view name);
void vtfcrosssection(int id, double diameter, double thickness);
void vtftransform(int blockId, int resultId, std::span<const double, 12> values);
void vtfglviewtrans(int mode, int steps, int step, int k, double time, std::string_view stepName);
void vtfglviewgeom(int n, std::span<const int> blockIds, std::string_view name);
void vtfplotheader(int q, int m, std::string_view jobText);
void vtfplotdata(int series, std::span<const double> values, int m, int lastSeries, std::string_view name);
// Closes both binary files; nothing for a file not open.
void vtfClose();

}  // namespace osk
