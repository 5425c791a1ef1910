// The results-file block numbering and the element lists that the element loops
// of the launch and the flotation analysis record for the viewer (with the plan
// extents and the output steps).  They sit below the analyses because the loads,
// flooding, launch and results routines all fill or read them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/common.h"

namespace osk {

// Element and node blocks of the results file.
namespace vtfblock {
inline constexpr int kBarge = 1, kJacket = 4, kRocker1 = 5, kBargeTrack = 8, kJacketTrack = 9, kSeaSurface = 10,
                     kMudline = 11;
inline constexpr int kFirstBargeNode = 50000;
inline constexpr int kBargeFaceBase = 5100;
}  // namespace vtfblock

struct VtfTubeEntry {
    int element = 0;           // user element number
    int node1 = 0, node2 = 0;  // user node numbers
    int index1 = 0, index2 = 0;  // internal node indices
    double diameter = 0.0, thickness = 0.0;
};

struct VtfPrismEntry {
    int element = 0;                   // user element number
    int node1 = 0, node2 = 0, node3 = 0;  // user node numbers
    int generated = 0;                 // first of its three generated node numbers
};

struct VtfBlockLists {
    std::vector<VtfTubeEntry> tubes;
    std::vector<VtfPrismEntry> prisms;
    bool tubesClosed = false;
    bool prismsClosed = false;
    bool lastWasPrism = false;  // the element met before was a recorded prism
    int tubesThisPass = 0;      // tubes recorded in the structure pass in hand
    // Barge points of the recorded prisms: per prism N1, N2, N3 then G1, G2, G3.
    std::vector<int> bargeIds;
    std::vector<double> bargeXyz;
    int nextBargeNode = vtfblock::kFirstBargeNode;
    double lastPrismWidth = 0.0;  // length along Y of the last prism recorded
    // Plan extents; they start at 0.
    double xmax = 0.0, xmin = 0.0, ymax = 0.0, ymin = 0.0;
    // Output steps: the count s and the time of each step shown (index step - 1).
    int steps = 0;
    std::vector<double> stepTimes;
    double timeAdvance = 0.0;  // sum of the time steps of the steps shown, for a run that keeps its time
    int analysis = 1;          // the launch analysis in hand, for the results file's name
};
OSK_BLOCK(VtfBlockLists, VTFBLK);

}  // namespace osk
