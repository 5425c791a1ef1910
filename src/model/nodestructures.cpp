#include "model/nodestructures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "jobcontrol/cardfields.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "model/cardread.h"
#include "model/strdat.h"
#include "platform/recfile.h"

namespace osk::model {

NodeStructures::NodeStructures() : nodes_(std::clamp(MODCON.NNODE, 0, kNodeCapacity)) {
    const int total = std::clamp(static_cast<int>(STRDAT.NELTOT), 0, kMaxElements);
    int last = 0;
    for (int s = 1; s <= 3; ++s) {
        const int first = last + 1;
        last = std::min(last + std::max(static_cast<int>(STRDAT.NELS(s)), 0), total);
        for (int e = first; e <= last; ++e) mark(e, s);
    }
    markPassedOverTrailingBarge();
}

int NodeStructures::otherOwner(int node, int s) const {
    const unsigned a = of(node);
    if ((a & bit(s)) != 0) return 0;
    for (int t = 1; t <= 3; ++t)
        if ((a & bit(t)) != 0) return t;
    return 0;
}

int NodeStructures::foreignStructure(int node1, int node2, int s) const {
    const unsigned a = of(node1), b = of(node2);
    if (((a | b) & bit(s)) != 0) return 0;
    for (int t = 1; t <= 3; ++t)
        if ((a & b & bit(t)) != 0) return t;
    return 0;
}

void NodeStructures::mark(int e, int s) {
    const int t = std::abs(ELMTAB.ELEM(6, e));
    if (t < 1 || t > NETYP) return;
    const int n = std::min(ETYREQ(1, t), 4);
    for (int j = 1; j <= n; ++j) markNode(ELMTAB.ELEM(j, e), s);
}

void NodeStructures::markNode(int node, int s) {
    if (node >= 1 && node <= nodes_) sets_(node) = static_cast<std::uint8_t>(sets_(node) | bit(s));
}

// The cards the run classified as unrelated to its analysis are on the
// classified-card scratch; those of the trailing barge's elements, and of its
// outline (HBW3, HBN3), name their nodes in the columns (or comma fields) the
// model deck reads them from.  Their fields are only looked at: a card with a
// field that cannot be read marks what it can, and the run says nothing more of
// it.
void NodeStructures::markPassedOverTrailingBarge() {
    if (RFMCOM.NSTATS(kStatUnrelated) <= 0) return;
    const int scratch = IOUNIT.NSD2;
    if (rf::rewind(scratch) != 0) return;
    int code = 0;
    Card card;
    std::string text;
    Outline outline;
    for (int j = 1; j <= PRECNT.cardsRead; ++j) {
        if (rf::readRecord(scratch, {code, card}) != rf::kOk) break;
        if (code != kCodeUnrelated) continue;
        // The card blank-padded, as the model deck reads it.
        text.assign(6, ' ');
        text.append(card.trimmed());
        text.resize(std::max(text.size(), static_cast<std::size_t>(kCardLength)), ' ');
        const std::string_view keyword = std::string_view(text).substr(6, 4);
        if (keyword != "NSE3" && keyword != "HBW3" && keyword != "HBN3") continue;
        CardDecoder d(text);
        if (keyword == "HBW3") {
            if (!outline.widthSeen) outline.width = d.real(11, 20, 0, 2);
            outline.widthSeen = true;
            continue;
        }
        if (keyword == "HBN3") {
            if (outline.count < 0) outline.count = bargeNodesOnCard(d, outline.nodes);
            continue;
        }
        const int t = elementTypeCode(d.word(12, 15, 2).view());
        if (t < 1 || t > NETYP || t == kIBEAM) continue;
        const int given[4] = {d.integer(21, 25, 4), d.integer(26, 30, 5), d.integer(31, 35, 6), d.integer(36, 40, 7)};
        for (int k = 0; k < std::min(ETYREQ(1, t), 4); ++k)
            if (given[k] != 0) markNode(firstIndex(Table::Node, given[k]), 3);
    }
    rf::rewind(scratch);
    markOutline(outline);
}

// The outline a launch of the same model would make into elements from the first
// width and nodes cards: its inner nodes are the trailing barge's.  An outline the
// launch would refuse (no width or too small a width, fewer than four nodes, a
// node not in the model, no plane through the first three) makes no elements and
// marks nothing.
void NodeStructures::markOutline(const Outline& outline) {
    if (!outline.widthSeen || bargeWidthRefused(outline.width) || outline.count < 4) return;
    int index[kMaxBargeNodes];
    for (int k = 0; k < outline.count; ++k) {
        index[k] = firstIndex(Table::Node, outline.nodes[k]);
        if (index[k] < 1 || index[k] > nodes_) return;
    }
    double u[3], side[3];
    if (!bargeAxes(index[0], index[1], index[2], u, side)) return;
    for (int k = 1; k + 1 < outline.count; ++k) markNode(index[k], 3);
}

std::string foreignNodeText(std::string_view card, int user, int s, int other) {
    char text[160];
    std::snprintf(text, sizeof text, ": NODE %d GIVEN FOR STRUCTURE %d IS A NODE OF STRUCTURE %d: NO ELEMENT OF STRUCTURE %d USES IT",
                  user, s, other, s);
    return std::string(card) + text;
}

}  // namespace osk::model
