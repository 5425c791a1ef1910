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
// classified-card scratch; those of the trailing barge's elements name their
// nodes in the columns (or comma fields) the model deck reads them from.  Their
// fields are only looked at: a card with a field that cannot be read marks what
// it can, and the run says nothing more of it.
void NodeStructures::markPassedOverTrailingBarge() {
    if (RFMCOM.NSTATS(kStatUnrelated) <= 0) return;
    const int scratch = IOUNIT.NSD2;
    if (rf::rewind(scratch) != 0) return;
    int code = 0;
    Card card;
    std::string text;
    for (int j = 1; j <= PRECNT.cardsRead; ++j) {
        if (rf::readRecord(scratch, {code, card}) != rf::kOk) break;
        if (code != kCodeUnrelated) continue;
        text.assign(6, ' ');
        text.append(card.trimmed());
        if (text.compare(6, 4, "NSE3") != 0) continue;
        CardDecoder d(text);
        const int t = elementTypeCode(d.word(12, 15, 2).view());
        if (t < 1 || t > NETYP || t == kIBEAM) continue;
        const int given[4] = {d.integer(21, 25, 4), d.integer(26, 30, 5), d.integer(31, 35, 6), d.integer(36, 40, 7)};
        for (int k = 0; k < std::min(ETYREQ(1, t), 4); ++k)
            if (given[k] != 0) markNode(firstIndex(Table::Node, given[k]), 3);
    }
    rf::rewind(scratch);
}

std::string foreignNodeText(std::string_view card, int user, int s, int other) {
    char text[160];
    std::snprintf(text, sizeof text, ": NODE %d GIVEN FOR STRUCTURE %d IS A NODE OF STRUCTURE %d: NO ELEMENT OF STRUCTURE %d USES IT",
                  user, s, other, s);
    return std::string(card) + text;
}

}  // namespace osk::model
