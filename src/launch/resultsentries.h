// The results writers sit above the launch library: the results library installs
// its entry points into this table at program start, and the launch routines call
// them through it.  An entry that is not installed writes nothing.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace osk {

// The loads the load file holds no record of, by kind: the elements of the types
// without load generation (PRIS, TRAP, TPPL, QPPL), and what the launch adds to the
// jacket as a whole after its element loop: the water of its flooded members, its
// cables, its sling lines and the terms of the wave deck.
enum class LeftOutKind : int { Elements = 0, FloodedWater, Cables, Slings, WaveDeck };
inline constexpr std::size_t kLeftOutKinds = 5;

// The sorts of a kind, bit by bit: the elements' by their type code (bit t), the
// flooded members' and the wave deck's terms' as below; cables and sling lines
// have one sort.
inline constexpr unsigned kControlFlooded = 1u, kValveFlooded = 2u;
inline constexpr unsigned kDiffraction = 1u, kLinearStiffness = 2u, kLinearDamping = 4u, kRadiationMass = 8u;

struct LaunchResultsEntries {
    // A node block of the binary results file: coordinates x, y, z of each node in
    // turn (3 n values), n node ids, the block id.
    void (*nodes)(std::span<const double> xyz, int n, std::span<const int> ids, int blockId) = nullptr;
    // An element block: the node ids stored by columns (node j of element i at
    // i + (j - 1) n), n, the element type (1 beam, 5 quadrilateral), the element
    // block id, the element ids, the node block id, the cross-section ids (read for
    // beams only) and the block's name.
    void (*elements)(std::span<const int> nodes, int n, int type, int blockId, std::span<const int> ids,
                     int nodeBlockId, std::span<const int> sectionIds, std::string_view name) = nullptr;
    // The transformation results of the output step ISTEP (once per step).
    void (*step)() = nullptr;
    // The rocker parts: extrusion width B, next barge node number NB, base of the
    // face numbers NF.
    void (*rockers)(double B, int NB, int NF) = nullptr;
    // The end-of-launch content of the results file.
    void (*launchEnd)() = nullptr;
    // The element loop of the first step: every element met, and the end of each
    // structure pass.
    void (*collect)(int element) = nullptr;
    void (*endStructurePass)() = nullptr;
    // The barge node block and the rocker parts of the first output step.
    void (*firstStepParts)() = nullptr;

    // The printed results.
    // The printed-results line counter := lines (55 starts a new page at the next print).
    void (*setPrintedLines)(int lines) = nullptr;
    // Printed results and time-history values of structure s with its highest and
    // lowest point at global step itime.
    void (*printedResults)(int s, double zmax, double zmin, int itime) = nullptr;

    // The load file.
    // Load records of the load-generation evaluation: a tube (its immersion code),
    // and the other element types that write one.
    void (*tubeLoads)(int s, int element, int ncs) = nullptr;
    void (*elementLoads)(int type, int s, int element, int ncs) = nullptr;
    // An element of another type: what it added to the structure's loads (force and
    // moment, global axes), which no load record holds.
    void (*loadsWithoutRecords)(int type, int s, int element, std::span<const double, 6> load) = nullptr;
    // One item of what the driver adds to structure s after its element loop: its
    // kind, its sort (a bit) and what it added (force and moment, global axes).
    void (*loadsAfterElements)(LeftOutKind kind, int s, unsigned sort, std::span<const double, 6> load) = nullptr;
    // End of the launch: reactional and residual forces report, end record of the
    // load file (form flag).
    void (*reactionsReport)() = nullptr;
    void (*loadFileEnd)(int form) = nullptr;

    // End of the launch: plot-series file, time histories of the printed nodes, the
    // ballast forces and the crane-hook loads.
    void (*plotSeries)() = nullptr;
    void (*nodeHistories)() = nullptr;
    void (*ballastHistories)() = nullptr;
    void (*craneHistories)() = nullptr;
};

inline LaunchResultsEntries& launchResultsEntries() {
    static LaunchResultsEntries entries;
    return entries;
}
inline void installLaunchResultsEntries(const LaunchResultsEntries& entries) { launchResultsEntries() = entries; }

}  // namespace osk
