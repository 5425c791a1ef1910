// The plot-series file of a launch: one series per stored value of the jacket
// and of the lead barge, over the stored steps of the analysis, in the text or
// the binary form, and the table of the series on the listing.
#include "results/plotseries.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "model/launchblocks.h"
#include "platform/recfile.h"
#include "results/thist.h"
#include "results/vtfblk.h"
#include "results/vtflaunch.h"
#include "results/vtfwriter.h"

namespace osk {
namespace {

constexpr std::array<char, 2> kStructureLetter = {'J', 'B'};
constexpr std::array<std::string_view, 2> kStructureWord = {"JACKET  ", "BARGE   "};
constexpr std::array<std::string_view, 6> kComponentCode = {"X ", "Y ", "Z ", "RX", "RY", "RZ"};
constexpr std::array<std::string_view, 6> kComponentWord = {"X-SURGE ", "Y-SWAY  ", "Z-HEAVE ",
                                                            "RX-ROLL ", "RY-PITCH", "RZ-YAW  "};
constexpr int kNamedSeries = 33;  // series with a code and a name
constexpr std::array<std::string_view, kNamedSeries> kSeriesName = {
    "POSITION-COG", "VELOCITY-COG", "ACCELERATION-COG", "POSITION-RELATIVE", "VELOCITY-RELATIVE",
    "ACCELERATION-RELATIVE", "POSITION-ROCKER PIN", "VELOCITY-ROCKER PIN", "ACCELERATION-ROCKER PIN",
    "HYDROSTATIC", "MORISON DRAG", "SLAM", "GYROSCOPIC", "ADDED MASS MOMENTUM", "LINEAR DAMPING", "DIFFRACTION",
    "FROUDE KRYLOV", "GRAVITY", "WAVE INERTIA", "TOTAL MOORING LINE", "TOTAL BALLAST", "ROCKER PIN REACTION",
    "TRACK/WINCH FORCES", "ERROR PER TIMESTEP", "TOTAL FORCE", "CLEARANCE FROM SEA BED", "WAVE HEIGHT AT ORIGIN",
    "HINGE REACTIONS(HINGE AXIS)", "HINGE REACTIONS(FRA)", "LEAD BARGE FORCES(RPA)", "ROCKER POSITION(WRT BARGE)",
    "ROCKER VELOCITY(WRT BARGE)", "ROCKER ACCELERATION(WRT BARGE)"};
constexpr int kClearanceSeries = 26;
constexpr std::array<std::string_view, 2> kClearanceName = {"JSBCLRZ ", "BSBCLRZ "};
constexpr std::array<std::string_view, 2> kClearanceText = {"JACKET CLEARANCE FROM SEA BED           Z-HEAVE",
                                                            "BARGE CLEARANCE FROM SEA BED           Z-HEAVE"};
constexpr std::array<char, 3> kQuantityLetter = {'U', 'V', 'A'};
constexpr std::array<std::string_view, 3> kQuantityWord = {"DISPLACEMENT", "VELOCITY    ", "ACCELERATION"};
constexpr std::array<char, 3> kAxis = {'X', 'Y', 'Z'};

std::string padded(std::string text, std::size_t n) {
    text.resize(n, ' ');
    return text;
}

bool option(int k) { return JOBCOM.IOPT(k) == 1; }
int structuresShown() { return option(opt::STR1) ? 1 : 2; }

// The stored steps of the analysis: their numbers and times.
struct Points {
    std::vector<int> steps;
    std::vector<double> times;
};

Points storedPoints() {
    Points p;
    const PrintWork& w = PRTWRK;
    const auto& b = VTFBLK;
    const bool keepsTime = option(opt::EQON);
    const std::size_t n = std::min({w.stepStored.size(), w.stepTime.size(), PRSEL.THSTOR.columns});
    for (std::size_t i = 0; i < n; ++i) {
        if (w.stepStored[i] == 0) continue;
        p.steps.push_back(static_cast<int>(i) + 1);
        // A run that keeps its time shows the time of the results file's step.
        p.times.push_back(keepsTime && i < b.stepTimes.size() ? b.stepTimes[i] : w.stepTime[i]);
    }
    return p;
}

double storeValue(const PlotSeriesEntry& e, int step) {
    PrintSelection::Store& store = PRSEL.THSTOR;
    const auto row = static_cast<std::size_t>(e.row), col = static_cast<std::size_t>(step),
               plane = static_cast<std::size_t>(e.structure);
    if (store.data == nullptr || row > store.rows || col > store.columns || plane > store.planes) return 0.0;
    return store(row, col, plane);
}

// The job name: the input file name without its last four characters.
std::string jobName() {
    const std::string_view input = JOBCOM.INPNAM.trimmed();
    return std::string(input.substr(0, input.size() > 4 ? input.size() - 4 : 0));
}

void listTable(const std::vector<PlotSeriesEntry>& entries) {
    const int lp = IOUNIT.LPRINT;
    PAGHDR();
    rf::writeLine(lp, "");
    rf::writeLine(lp, std::string(9, ' ') + "* * * * T I M E S E R I E S  V A R I A B L E S  " +
                          "W R I T T E N  T O  G R A P H I C  V-T-F  F I L E * * * *");
    std::string rule(9, ' ');
    for (int i = 0; i < 53; ++i) rule += "- ";
    rf::writeLine(lp, rule);
    const std::string dashes = std::string(20, ' ') + std::string(81, '-');
    rf::writeLine(lp, dashes);
    rf::writeLine(lp, std::string(21, ' ') + "V A R I A B L E" + std::string(10, ' ') + "D E S C R I P T I O N" +
                          std::string(16, ' ') + "C O M P O N E N T");
    rf::writeLine(lp, dashes);
    for (const PlotSeriesEntry& e : entries)
        if (e.named()) rf::writeLine(lp, std::string(22, ' ') + e.name + "-" + std::string(7, ' ') + e.description);
}

// Whether two names give one file: the same text, or both existing as one file.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || (!b.empty() && std::filesystem::equivalent(a, b, ec));
}

void writeText(const std::vector<PlotSeriesEntry>& entries, const Points& p) {
    const int u = IOUNIT.LVTFPL;
    rf::writeLine(u, "*2DPLOTSERIES");
    rf::writeLine(u, "%NAME \"Variables plot of job " + jobName() + "\"");
    rf::writeLine(u, "%XAXIS_NAME \"Time\"");
    int e = 0;
    for (const PlotSeriesEntry& entry : entries) {
        ++e;
        if (!entry.named()) continue;
        rf::write(u, "(A,I5)", {"%SERIES ", e});
        rf::writeLine(u, "%SERIES_NAME \"" + entry.name.substr(0, 8) + "\"");
        for (std::size_t i = 0; i < p.steps.size(); ++i)
            rf::write(u, "(F10.3,1PE15.6)", {p.times[i], storeValue(entry, p.steps[i])});
    }
}

void writeBinary(const std::vector<PlotSeriesEntry>& entries, const Points& p) {
    VtfWriter& w = VTFSTA.plotSeries;
    // A name that leads to the results file (a link standing under it) is not
    // written over it: the plot-series file takes "_PL" once more.
    std::string base = plotSeriesBaseName();
    if (sameFile(base + ".vtf", VTFSTA.results.name())) base += "_PL";
    const std::string name = base + ".vtf";
    // Created at the first call of the run; a failed creation is not retried.
    if (!w.isOpen() && w.name().empty()) vtfCreatePlotSeries(name, JOBCOM.PRGVTX.view().substr(0, 10));
    const int q = static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                                 [](const PlotSeriesEntry& e) { return e.named(); }));
    // A block without series would have no end word: none is written.
    if (q == 0) return;
    const int m = static_cast<int>(p.steps.size());
    vtfplotheader(q, m, name);
    std::vector<double> work(2 * p.steps.size());
    int series = 0;
    for (const PlotSeriesEntry& entry : entries) {
        if (!entry.named()) continue;
        for (std::size_t i = 0; i < p.steps.size(); ++i) {
            work[i] = p.times[i];
            work[p.steps.size() + i] = storeValue(entry, p.steps[i]);
        }
        vtfplotdata(++series, work, m, q, entry.name);
    }
}

}  // namespace

std::vector<PlotSeriesEntry> plotSeriesEntries() {
    std::vector<PlotSeriesEntry> list;
    const std::string blank = padded("BLANK", 16), blankText = padded("BLANK", 48);
    for (int s = 1; s <= structuresShown(); ++s) {
        const auto su = static_cast<std::size_t>(s);
        const int series = std::clamp(PRTWRK.NPRSER(su), 0, kHistorySeries);
        const int nodes = std::clamp(PRSEL.NPRNOD(su), 0, kPrintNodesPerStructure);
        const char letter = kStructureLetter[su - 1];
        const std::string_view word = kStructureWord[su - 1];
        int row = 0;
        auto add = [&](std::string name, std::string text) {
            list.push_back({padded(std::move(name), 16), padded(std::move(text), 48), s, ++row});
        };
        auto addBlank = [&] { list.push_back({blank, blankText, s, ++row}); };
        int i = 0;
        for (int k = 1; k <= kCatalogueSeries && i < series; ++k) {
            if (IOPR(static_cast<std::size_t>(k), su) != 1) continue;
            ++i;
            for (int c = 1; c <= 6; ++c) {
                const auto cu = static_cast<std::size_t>(c - 1);
                // Series without a code of their own, and the components of the
                // clearance after its first, are not written.
                if (k > kNamedSeries || (k == kClearanceSeries && c > 1)) {
                    addBlank();
                } else if (k == kClearanceSeries) {
                    add(std::string(kClearanceName[su - 1]), std::string(kClearanceText[su - 1]));
                } else {
                    const auto ku = static_cast<std::size_t>(k - 1);
                    add(letter + std::string(kSeriesCatalogue[ku].code) + std::string(kComponentCode[cu]),
                        std::string(word) + padded(std::string(kSeriesName[ku]), 32) + std::string(kComponentWord[cu]));
                }
            }
        }
        // Rows of series switched on but not counted stay unnamed.
        while (row < 6 * series) addBlank();
        for (int j = 1; j <= nodes; ++j) {
            const std::string t = std::to_string(PRSEL.PRNUSR(static_cast<std::size_t>(j), su));
            for (std::size_t q = 0; q < 3; ++q)
                for (char axis : kAxis) {
                    if (series == 0) {
                        addBlank();
                        continue;
                    }
                    add((std::string(1, letter) + kQuantityLetter[q] + axis + t).substr(0, 8),
                        std::string(word) + std::string(kQuantityWord[q]) + " (" + axis + ") OF NODE " + t);
                }
            for (int v = 0; v < 3; ++v) addBlank();
        }
    }
    return list;
}

void WRTPLS() {
    if (!option(opt::VTFF)) return;
    const std::vector<PlotSeriesEntry> entries = plotSeriesEntries();
    const Points points = storedPoints();
    if (option(opt::FORM))
        writeText(entries, points);
    else
        writeBinary(entries, points);
    listTable(entries);
}

}  // namespace osk
