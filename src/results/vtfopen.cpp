// Opening and closing of the viewer files, and the installation of the results
// writers into the launch library.
#include <string>

#include "frame/files.h"
#include "frame/textconv.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/resultsentries.h"
#include "platform/fixedtext.h"
#include "platform/recfile.h"
#include "results/ldfile.h"
#include "results/loadgen.h"
#include "results/plotseries.h"
#include "results/thist.h"
#include "results/vtfblk.h"
#include "results/vtflaunch.h"
#include "results/vtfwriter.h"

namespace osk {
namespace {

constexpr std::size_t kTextNameLength = 30;

// The names of the run's viewer files.
struct ViewerNames {
    std::string results;     // results base name, trailing blanks removed
    std::string plotSeries;  // plot-series base name, leading and trailing blanks removed
    std::string version;     // version text as given
};
OSK_BLOCK(ViewerNames, VTFNAM);

bool textForm() { return JOBCOM.IOPT(opt::FORM) == 1; }

std::string_view cut(std::string_view s, std::size_t n) { return s.substr(0, std::min(s.size(), n)); }

std::string_view leadingTrimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

// Opens one text file with its three header lines; false after the listing line
// and one fatal error.
bool openTextFile(int unit, const std::string& base, bool headed = true) {
    int iostat = 0;
    OPNFIL(unit, "", base, ".vtf", "NEW", "FORMATTED", iostat);
    if (iostat != 0) {
        viewerFileNotOpened(openFailureReason());
        return false;
    }
    if (headed) {
        rf::writeLine(unit, "*VTF-1.00");
        rf::writeLine(unit, "*INTERNALSTRING 30001");
        rf::writeLine(unit, "OSKAVERNIM " + VTFNAM.version);
    }
    return true;
}

// Closes a binary file; one that could not be created or written completely goes
// to the run's list of incomplete files (the end of the run reports them).
void noteBinaryFile(VtfWriter& w) {
    w.close();
    if (!w.name().empty() && w.failure() != 0) rf::noteIncompleteFile(w.name(), w.failure(), w.failureError());
    w.forgetFailure();
}

}  // namespace

void OPNVTF(std::string_view resultsName, std::string_view plotSeriesName, std::string_view versionText) {
    VTFNAM.results = std::string(trimRight(resultsName));
    VTFNAM.plotSeries = std::string(trimRight(leadingTrimmed(plotSeriesName)));
    VTFNAM.version = std::string(cut(versionText, 10));
    VTFNAM.version.resize(10, ' ');
    VTFBLK.analysis = 1;
    if (textForm()) {
        if (!openTextFile(IOUNIT.LVTF, std::string(cut(VTFNAM.results, kTextNameLength)), false)) return;
        const bool plot = JOBCOM.IPROG != 2;
        // A base name of 30 characters or more would give both files one name: the
        // plot-series file then keeps its "_PL" after the cut results name.
        std::string plotName(cut(VTFNAM.plotSeries, kTextNameLength));
        if (plotName == cut(VTFNAM.results, kTextNameLength)) plotName += "_PL";
        if (plot && !openTextFile(IOUNIT.LVTFPL, plotName, false)) return;
        for (int unit : {IOUNIT.LVTF, IOUNIT.LVTFPL}) {
            if (unit == IOUNIT.LVTFPL && !plot) break;
            rf::writeLine(unit, "*VTF-1.00");
            rf::writeLine(unit, "*INTERNALSTRING 30001");
            rf::writeLine(unit, "OSKAVERNIM " + VTFNAM.version);
        }
        return;
    }
    vtfCreate(VTFNAM.results + ".vtf", VTFNAM.version);
}

const std::string& plotSeriesBaseName() { return VTFNAM.plotSeries; }

void VTFNXT(int n) {
    VTFBLK.analysis = n;
    clearVtfLists();
    const std::string suffix = "_LC" + std::to_string(n);
    if (textForm()) {
        int iostat = 0;
        CLSFIL(IOUNIT.LVTF, iostat);
        openTextFile(IOUNIT.LVTF, std::string(cut(VTFNAM.results, kTextNameLength)) + suffix);
        return;
    }
    noteBinaryFile(VTFSTA.results);
    vtfCreate(VTFNAM.results + suffix + ".vtf", VTFNAM.version);
}

void VTFEND() {
    noteBinaryFile(VTFSTA.results);
    noteBinaryFile(VTFSTA.plotSeries);
}

void installResultsEntries() {
    LaunchResultsEntries e;
    e.nodes = [](std::span<const double> xyz, int n, std::span<const int> ids, int blockId) {
        vtfnodes(blockId, n, ids, xyz);
    };
    e.elements = [](std::span<const int> nodes, int n, int type, int blockId, std::span<const int> ids,
                    int nodeBlockId, std::span<const int> sectionIds, std::string_view name) {
        vtfelements(type, blockId, n, nodeBlockId, ids, nodes, sectionIds, name);
    };
    e.step = &VTFSTP;
    e.rockers = &VTFROK;
    e.launchEnd = &VTFLCH;
    e.collect = &VTFCOL;
    e.endStructurePass = &VTFEPS;
    e.firstStepParts = &VTFBRG;
    e.tubeLoads = &tubeLoadGeneration;
    e.elementLoads = &elementLoadGeneration;
    e.loadsWithoutRecords = &loadsWithoutRecords;
    e.loadsAfterElements = &loadsAfterElements;
    e.reactionsReport = &PRREAC;
    e.loadFileEnd = &endLoadCase;
    e.plotSeries = &WRTPLS;
    installHistoryEntries(e);  // the per-step printed results and time histories
    installLaunchResultsEntries(e);
}

}  // namespace osk
