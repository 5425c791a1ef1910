// The per-step printed results of a launch and their time histories: the series
// catalogue, the time-history record THREC of the structure being processed, the
// print work array PRTVAL with the printed-series counts NPRSER, the copy into
// the history store (CPNODV), the per-step printed results (PRINT1) and the
// end-of-launch time-history reports of the scratch file THSCR (THNDPR, THBAPR,
// THCRPR).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "launch/launchstate.h"
#include "platform/common.h"
#include "platform/farray.h"
#include "results/loadgen.h"

namespace osk {

// ---------------------------------------------------------------- series catalogue
// How a series is printed: six fixed values, six exponent values, component 1 in
// the Z column, component 5 in the RY column (degrees), or not at all.
enum class SeriesForm : std::uint8_t { Fixed, Exponent, ZOnly, RyOnly, None };

struct SeriesEntry {
    std::string_view label;  // 24 characters
    std::string_view code;   // 5 characters, blank for series 34-40
    SeriesForm form;
};
inline constexpr int kCatalogueSeries = 40;
// Series k at index k - 1.
extern const std::array<SeriesEntry, kCatalogueSeries> kSeriesCatalogue;

// ---------------------------------------------------------------- record and work arrays
// Declared here, with the routines that fill them, since no lower library reads
// them yet.
//
// THREC: 50 series of six components of the structure being processed, series k
// component c at 6 (k - 1) + c.  An entry not written for the structure keeps
// the value written for the previous one.
struct TimeHistoryRecord {
    FArray<double, 300> THREC;
    double& at(int k, int c) { return THREC(static_cast<std::size_t>(6 * (k - 1) + c)); }
};
OSK_BLOCK(TimeHistoryRecord, THRECB);

struct PrintWork {
    // PRTVAL(c, i, s): component c of the i-th series printed for structure s at
    // its last print step, as printed.
    FArray<FMatrix<double, 6, 40>, 3> values;
    FArray<std::int32_t, 3> NPRSER;  // series printed for structure s at its last print step
    // Per step of the analysis (index ISTEP - 1): 1 once a print step has been
    // copied to the history store, with its TIMNOW, for the plot-series file.
    // Sized to the store's columns at the first copy.
    std::vector<std::uint8_t> stepStored;
    std::vector<double> stepTime;
    double& PRTVAL(int c, int i, int s) { return values(static_cast<std::size_t>(s))(static_cast<std::size_t>(c), static_cast<std::size_t>(i)); }
};
OSK_BLOCK(PrintWork, PRTWRK);


// ---------------------------------------------------------------- state of the printed results
struct PrintResultsState {
    FMatrix<double, 6, 3> TOTFRA;   // total force at the centre of gravity, fixed reference axes
    FArray<double, 6> TRPOSN;       // jacket position relative to the operational rocker pin
    FArray<double, 6> relVel;       // jacket relative velocity
    FArray<double, 6> relAcc;       // jacket relative acceleration
    FArray<double, 6> pinPos;       // rocker pin point of the lead barge: position,
    FArray<double, 6> pinVel;       //   velocity
    FArray<double, 6> pinAcc;       //   and acceleration
    FArray<double, 6> RBAPOS;       // lead barge relative to the trailing barge, trailing-barge axes
    FArray<double, 6> RBAVEL;
    FArray<double, 6> RBAACC;
    FMatrix<double, 6, 3> hingeFra;  // hinge reaction at the centre of gravity, fixed axes
    FMatrix<double, 6, 3> hingeAxes; // hinge reaction in hinge axes
    double lastRockerRotation = 0.0; // rotation of the last rocker line
    std::int32_t NPLINE = 0;         // lines used on the current page
    // Centres of gravity of the jacket and the lead barge at each step (index
    // ISTEP - 1, six values), kept for the ballast report; sized at the first step.
    std::vector<double> centres;
    std::vector<std::uint8_t> centreKnown;
};
OSK_BLOCK(PrintResultsState, PRTRES);

// ---------------------------------------------------------------- routines
// Per-step printed results of structure NSI (1-3) for record NUMREC; ZMIN is the
// lowest height reached by its elements in this stage (ZMAX is not read).
void PRINT1(int NSI, double ZMAX, double ZMIN, int NUMREC);
// Copies what was printed for structure NSI at this step into the history store.
void CPNODV(int NSI);
// The time-history reports of the print nodes, the ballast totals and the
// crane-hook loads, read from THSCR.
void THNDPR();
void THBAPR();
void THCRPR();

// Installs PRINT1, CPNODV and the three reports in the launch library's table.
struct LaunchResultsEntries;
void installHistoryEntries(LaunchResultsEntries& entries);

}  // namespace osk
