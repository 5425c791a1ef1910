// The results writers sit above the launch library: the results library installs
// its entry points into this table at program start, and the launch routines call
// them through it.  An entry that is not installed writes nothing.
#pragma once

#include <span>
#include <string_view>

namespace osk {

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

    // ---- Per-step printed results and time histories (installed by the results library).
    // The printed results of structure NSI for record NUMREC, with the highest and
    // lowest heights its elements reached in this stage.
    void (*print1)(int NSI, double zmax, double zmin, int NUMREC) = nullptr;
    // Copy of what was printed for structure NSI into the history store.
    void (*cpnodv)(int NSI) = nullptr;
    // The time-history reports of the print nodes, the ballast totals and the
    // crane-hook loads.
    void (*thndpr)() = nullptr;
    void (*thbapr)() = nullptr;
    void (*thcrpr)() = nullptr;
    // ---- end of the printed results and time histories.
};

inline LaunchResultsEntries& launchResultsEntries() {
    static LaunchResultsEntries entries;
    return entries;
}
inline void installLaunchResultsEntries(const LaunchResultsEntries& entries) { launchResultsEntries() = entries; }

}  // namespace osk
