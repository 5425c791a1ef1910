// The launch words that the node position rule, the kernels, the loads and the
// flooding deck read: the launch time state TSTEP with the structure axes and the
// time segments, and the rocker and hinge block RKRDAT.  The launch analysis writes them; the restart file keeps them
// item by item.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// ================================================================ launch time state
// TSTEP, the time segments TSEGS and the end time TOTTIM belong to the launch
// analysis; they sit here because the node position rule, the loads and the
// flooding deck below the launch library read them.  The fields stand in the
// order of the block; 6-vectors of motion are X, Y, Z, roll, pitch, yaw.
struct TimeStepBlock {
    // DT(4) is the step in force for the current step, DT(1..3) those of the
    // three steps before it.
    FArray<double, 4> DT;
    double TIMNOW = 0.0;            // time at the start of the step in hand, seconds
    double TLIMIT = 0.0;            // time limit (input report only)
    FMatrix<double, 6, 3> DELU;     // displacement increment of each freedom of each structure
    double DTMIN = 0.0;             // minimum time step (input report only)
    double DTMAX = 0.0;             // maximum time step (input report only)
    FArray<double, 6> STAV;         // stationary velocity values
    FArray<double, 6> STAA;         // stationary acceleration values
    FArray<double, 4> spareReals;   // kept only for the restart file
    std::int32_t STAGE = 0;         // 0 before the predictor evaluation, 1 before the corrector
    std::int32_t INTSCH = 0;        // 1 predictor/corrector, 2 energy extraction, 3 and 4 none
    // The structure matrices TR(component, structure, column), stored as the three
    // columns: XREF, YREF, ZREF hold, column s for structure s, the body x, y and z
    // axes in global components: together the body-to-global matrix
    // M = Rz(yaw) Ry(pitch) Rx(roll), the transpose of ROTMAT of the angles.
    FMatrix<double, 3, 3> XREF;
    FMatrix<double, 3, 3> YREF;
    FMatrix<double, 3, 3> ZREF;
    FMatrix<double, 3, 3> DEFLT;    // global to rocker-pin axes
    FArray<double, 3> RPIN;         // global position of the operational rocker pin
    double BRGDPT = 0.0;            // barge depth (deck 7)
    FArray<double, 3> POBT0;        // barge track origin relative to the barge centre, as deck 7 left it
    FArray<double, 6> RPOSN;        // jacket track relative to the operational pin, rocker-pin axes
    FArray<double, 6> RVEL;         // relative velocity, same axes
    FArray<double, 6> RACC;         // relative acceleration, same axes
    // Histories (older, newer) of each freedom f of each structure s at the last two
    // predictor integrations: element (k, f + 6 (s - 1)); see hist().
    FMatrix<double, 2, 18> POSH;
    FMatrix<double, 2, 18> VELH;
    FMatrix<double, 2, 18> ACCH;
    FMatrix<double, 6, 3> ERR;      // local error estimate of each freedom
    FArray<std::int32_t, 3> NFLMEM; // flooded members of structures 1-3
    std::int32_t NSTEPS = 0;        // time steps of the analysis
    std::int32_t ITIME = 0;         // global number of the step in hand
    FArray<std::int32_t, 4> spareInts;  // kept only for the restart file
    // Friction and winch: the specified relative accelerations (two blocks of six),
    // the winch state and the six freedom-lock flags of the contact.
    FArray<double, 12> ASPEC;
    std::int32_t NWINCH = 0;        // 1 pulling, 0 released, -1 held at the winch velocity, -2 stuck
    FArray<std::int32_t, 6> NR;     // locks: surge, sway, heave, roll, pitch, yaw
    FArray<std::int32_t, 70> PRNSTR;  // structure of each printed node
    FArray<std::int32_t, 70> PRNNOD;  // internal node index of each printed node; ends at the first 0
    FArray<std::int32_t, 12> CRNPRL;  // structure of each crane hook whose loads are printed
    std::int32_t NCRNPR = 0;          // entries of CRNPRL

    // TR(i, s, c): component i of column c of the matrix of structure s.
    double& TR(int i, int s, int c) { return c == 1 ? XREF(i, s) : c == 2 ? YREF(i, s) : ZREF(i, s); }
    double TR(int i, int s, int c) const { return c == 1 ? XREF(i, s) : c == 2 ? YREF(i, s) : ZREF(i, s); }
    // Element (k, f, s) of a history.
    static double& hist(FMatrix<double, 2, 18>& h, int k, int f, int s) { return h(k, f + 6 * (s - 1)); }
};
OSK_BLOCK(TimeStepBlock, TSTEP);

// Time segments of the launch analysis (at most 10; the first 0 in SEGNST ends
// the list).
inline constexpr int kTimeSegments = 10;
struct TimeSegments {
    FArray<double, kTimeSegments> SEGDT;         // time step of segment k
    FArray<std::int32_t, kTimeSegments> SEGNST;  // steps of segment k
    double SEGIS0 = 0.0;  // start step of the analysis plus 0.5
    double SEGT0 = 0.0;   // start time of the analysis, seconds
};
OSK_BLOCK(TimeSegments, TSEGS);

// The largest step number: step numbers are 32-bit words of the restart and
// backing files, formed within +-kLargestStepNumber.
inline constexpr std::int32_t kLargestStepNumber = 2147483647;

// The simulated time at the end of the analysis: TIMNOW advanced by the steps of
// the segments, NSTEPS steps in all, one addition a step as the driver advances
// TIMNOW.  More than ten million steps at one time step (only a mistyped card asks
// for that) are added as one product, so that such a card costs no seconds here.
// The first argument is not read.
inline void TOTTIM(int /*unused*/, double& endTime) {
    constexpr std::int64_t kAdditions = 10000000;
    double t = TSTEP.TIMNOW;
    const std::int64_t n = TSTEP.NSTEPS;
    if (n >= 1) {
        int k = 1;
        std::int64_t j = 0;
        double h = TSEGS.SEGDT(1);
        for (std::int64_t step = 1; step <= n; ++step) {
            ++j;
            if (j > TSEGS.SEGNST(k) && k < kTimeSegments) {
                ++k;
                h = TSEGS.SEGDT(k);
                j = 1;
            }
            t += h;
            // The steps after this one that keep the time step h.
            const std::int64_t same = k < kTimeSegments ? std::max<std::int64_t>(TSEGS.SEGNST(k) - j, 0) : n - step;
            const std::int64_t left = std::min(same, n - step);
            if (left > kAdditions) {
                t += static_cast<double>(left) * h;
                step += left;
                j += left;
            }
        }
    }
    endTime = t;
}

// What deck 12 selects for the per-step printed results besides IOPR, with the
// load factors of the load generation and the stores of the printed values.
inline constexpr int kPrintNodes = 70;            // print nodes over the three structures
inline constexpr int kPrintNodesPerStructure = 42;
inline constexpr int kHistorySeries = 40;          // series a structure can print
struct PrintSelection {
    std::int32_t NPREV = 1;                        // print interval
    FArray<std::int32_t, 3> NPRNOD;                // print nodes of structure s
    FMatrix<std::int32_t, kPrintNodesPerStructure, 3> PRNUSR;  // their user numbers, in reading order
    std::int32_t NTOTPN = 0;                       // entries of the print-node list PRNSTR/PRNNOD
    FArray<double, 10> CLOADF;                     // load factor of load set k
    FArray<double, 3> LDTOL;                       // load tolerances
    // NODVAL(12, m, 3) and THSTOR(rows, NSTEPS, planes), allocated by deck 12 and
    // released by the launch driver; zero-filled.
    struct Store {
        // No store beyond 1 TiB is asked of the system: no machine holds it.
        static constexpr std::size_t kMaxStoreBytes = std::size_t{1} << 40;
        double* data = nullptr;
        std::size_t rows = 0, columns = 0, planes = 0;
        Store() = default;
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;
        ~Store() { release(); }
        void release() {
            std::free(data);
            data = nullptr;
            rows = columns = planes = 0;
        }
        // false (and nothing held) when the memory cannot be had.
        bool allocate(std::size_t r, std::size_t c, std::size_t p) {
            release();
            const std::size_t n = r * c * p;
            if (r != 0 && c != 0 && (n / r / c != p || n > kMaxStoreBytes / sizeof(double))) return false;
            if (n == 0) {
                rows = r, columns = c, planes = p;
                return true;
            }
            data = static_cast<double*>(std::calloc(n, sizeof(double)));
            if (data == nullptr) return false;
            rows = r, columns = c, planes = p;
            return true;
        }
        double& operator()(std::size_t i, std::size_t j, std::size_t k) {
            OSK_CHECK_INDEX(i, rows);
            OSK_CHECK_INDEX(j, columns);
            OSK_CHECK_INDEX(k, planes);
            return data[(i - 1) + rows * ((j - 1) + columns * (k - 1))];
        }
    };
    Store NODVAL;
    Store THSTOR;
};
OSK_BLOCK(PrintSelection, PRSEL);
// ================================================================ end of the launch time state

// Rockers and hinges.  The rocker system is pseudo-structure 4.
struct RockerBlock {
    std::int32_t NCONST = 0;
    FArray<std::int32_t, 10> connectionTypes;  // connection type of each hinge
    std::int32_t NUMROK = 0;   // number of rockers
    std::int32_t NROKIN = 0;   // rocker state, 2 or more once the rockers have their own equation
    std::int32_t NCNPT = 0;    // non-zero while the jacket is carried at the rocker pin
    FArray<double, 3> CGSTRP;  // centre of gravity of the rocker system in model axes
    FArray<double, 6> POSNRP;  // global position of CGSTRP, then three angles
    FArray<double, 6> VELRP;   // velocity, translation first
    FArray<double, 6> ACCRP;   // acceleration, translation first
    FMatrix<double, 6, 6> ROKSMT;  // rocker system mass matrix
    FMatrix<double, 3, 3> RPREF;   // global to rocker axes (the ROTMAT convention)
};
OSK_BLOCK(RockerBlock, RKRDAT);

// ---- Blocks the load routines read or switch (kept here below the loads library).

// Print switches of the per-step results: switch k of structure s is IOPR(k, s),
// 50 per structure; 1 prints the series or line group.  The deck-12 reader sets
// them; the wave, cable and flooding decks switch some off.
struct PrintSwitches {
    FMatrix<std::int32_t, 50, 3> IOPR;
};
OSK_BLOCK(PrintSwitches, PRTSWT);
inline FMatrix<std::int32_t, 50, 3>& IOPR = PRTSWT.IOPR;

// ---------------------------------------------------------------- flotation words
// The flotation analysis definitions and the line count of its iteration listing:
// words the cable deck and the crane routine read or set, kept here below the
// loads library.

// Flotation analysis definitions: NANAL analyses (0 in runs without one), column
// a of NADEFS the ten words of analysis a (type, freedom, first and last
// crane-hook sequence, first and last flood sequence, first and last increment,
// restraint flag, unused).  The flotation decks fill them.
//
// VALINC(a) is the increment value of analysis a (a length for freedoms 1-3, an
// angle in radians for 4-6) and RVEC(., a) its restraint vector in the
// structure's axes (unit length or zero); both are filled by the
// analysis-definition deck beside NADEFS.
inline constexpr int kMaxAnalyses = 100;
struct AnalysisDefinitions {
    std::int32_t NANAL = 0;
    FMatrix<std::int32_t, 10, kMaxAnalyses> NADEFS;
    FArray<double, kMaxAnalyses> VALINC;
    FMatrix<double, 3, kMaxAnalyses> RVEC;
};
OSK_BLOCK(AnalysisDefinitions, ANADEF);
inline std::int32_t& NANAL = ANADEF.NANAL;
inline FMatrix<std::int32_t, 10, kMaxAnalyses>& NADEFS = ANADEF.NADEFS;
inline FArray<double, kMaxAnalyses>& VALINC = ANADEF.VALINC;
inline FMatrix<double, 3, kMaxAnalyses>& RVEC = ANADEF.RVEC;

// Line count of the current page of the flotation iteration listing.
struct AnalysisMessageLines {
    std::int32_t NANMSG = 0;
};
OSK_BLOCK(AnalysisMessageLines, ANMSGL);
inline std::int32_t& NANMSG = ANMSGL.NANMSG;

// The flotation iteration counter: 0 before the first iteration of an increment,
// raised by one per iteration; the flotation tube trace prints it.
struct FlotationIterationCounter {
    std::int32_t ITER = 0;
};
OSK_BLOCK(FlotationIterationCounter, FLTITR);
inline std::int32_t& ITER = FLTITR.ITER;

// Iteration control: maximum movement per iteration and maximum error of the
// final equilibrium position, per freedom (X, Y, Z, RX, RY, RZ; rotations in
// radians) and structure; the iteration limit and the convergence state of the
// increment in hand (0 iterate, 1 converged or single evaluation, 2 limit passed);
// the launch set-up sets it to 1.
struct IterationControl {
    FMatrix<double, 6, 3> AMAXMV;
    FMatrix<double, 6, 3> AMAXER;
    std::int32_t MAXNIT = 100;
    std::int32_t ICONV = 0;
};
OSK_BLOCK(IterationControl, ITCTRL);

// Free-flooding lists of the flooding deck: per flood sequence s (1-100) a count
// of at most 40 entries; entry i is ENTRY(s)(1, i) the internal element number of
// a tube and ENTRY(s)(2, i) its state, 1 open (flooded) or 0 closed.
inline constexpr int kFloodSequences = 100;
inline constexpr int kFloodListEntries = 40;
struct FreeFloodingLists {
    FArray<std::int32_t, kFloodSequences> COUNT;
    FArray<FMatrix<std::int32_t, 2, kFloodListEntries>, kFloodSequences> ENTRY;
};
OSK_BLOCK(FreeFloodingLists, FREFLD);

}  // namespace osk
