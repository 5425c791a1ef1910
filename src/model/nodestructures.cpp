#include "model/nodestructures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "model/strdat.h"

namespace osk::model {

NodeStructures::NodeStructures() : nodes_(std::clamp(MODCON.NNODE, 0, kNodeCapacity)) {
    const int total = std::clamp(static_cast<int>(STRDAT.NELTOT), 0, kMaxElements);
    int last = 0;
    for (int s = 1; s <= 3; ++s) {
        const int first = last + 1;
        last = std::min(last + std::max(static_cast<int>(STRDAT.NELS(s)), 0), total);
        for (int e = first; e <= last; ++e) mark(e, s);
    }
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
    for (int j = 1; j <= n; ++j) {
        const int node = ELMTAB.ELEM(j, e);
        if (node >= 1 && node <= nodes_) sets_(node) = static_cast<std::uint8_t>(sets_(node) | bit(s));
    }
}

std::string foreignNodeText(std::string_view card, int user, int s, int other) {
    char text[160];
    std::snprintf(text, sizeof text, ": NODE %d GIVEN FOR STRUCTURE %d IS A NODE OF STRUCTURE %d: NO ELEMENT OF STRUCTURE %d USES IT",
                  user, s, other, s);
    return std::string(card) + text;
}

}  // namespace osk::model
