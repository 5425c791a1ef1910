// Which structures' model elements use each node: the lookup behind the checks
// that a card naming a node of one structure (a flooded member, a hinge pair, a
// line end, a printed node) does not name a node of another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/deck5.h"
#include "platform/farray.h"
#include "model/tables.h"

namespace osk::model {

// The structures whose model elements use each node: bit s - 1 for structure s.
// The model's own elements only (those of structure 1 first, then 2, then 3, as
// the structure block counts them now: a flotation of the jacket on its barge has
// made the barge's elements structure 1's), not the members a flooding deck adds;
// each element's nodes by its type.  A flotation passes the trailing barge's
// element cards (NSE3) and its outline cards (HBW3, HBN3) over: the nodes the
// elements would use count as structure 3's, as they do in a launch of the same
// model.  Built once, then each lookup is direct.
class NodeStructures {
public:
    NodeStructures();

    // The structures whose elements use the internal node index (0 for a node
    // out of range or used by no element).
    unsigned of(int node) const { return node >= 1 && node <= nodes_ ? sets_(node) : 0u; }

    // A node named for structure s: the structure (the lowest when several) whose
    // elements use it when no element of s does; 0 otherwise, also when no
    // element uses it at all.
    int otherOwner(int node, int s) const;

    // A member of structure s between the two nodes: the structure (the lowest
    // when several) whose elements use both nodes when no element of s uses
    // either; 0 otherwise, also when a node is used by no element at all.
    int foreignStructure(int node1, int node2, int s) const;

private:
    static unsigned bit(int s) { return 1u << (s - 1); }
    void mark(int e, int s);
    void markNode(int node, int s);
    // The trailing barge's outline as its first cards give it.
    struct Outline {
        bool widthSeen = false;
        double width = 0.0;
        int count = -1;  // the nodes before the first 0; -1 before a nodes card
        int nodes[kMaxBargeNodes] = {};
    };
    void markPassedOverTrailingBarge();
    void markOutline(const Outline& outline);

    int nodes_;
    FArray<std::uint8_t, kNodeCapacity> sets_;
};

// The words of a refusal of such a node: "<card>: NODE n GIVEN FOR STRUCTURE s
// IS A NODE OF STRUCTURE t: NO ELEMENT OF STRUCTURE s USES IT", n the user number.
std::string foreignNodeText(std::string_view card, int user, int s, int other);

}  // namespace osk::model
