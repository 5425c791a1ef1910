// Which structures' elements use a node, and what a card naming a node for one
// structure is told: a small hand-made element table of the three structures.
#include <gtest/gtest.h>

#include "model/nodestructures.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/common.h"

namespace {

using namespace osk;

// Elements in the table's order, structure 1's first: a jacket tube 1-2 and a
// point mass on 3; a barge plate 4-5-6-3 (node 3 is used by both); a trailing
// barge tube 7-8.  Node 9 stands in the model but no element uses it.
void smallModel() {
    resetRunState();
    MODCON.NNODE = 9;
    struct Element {
        int type;
        int nodes[4];
    } elements[] = {{model::kTUBE, {1, 2, 0, 0}}, {model::kPMAS, {3, 0, 0, 0}},
                    {model::kQPPL, {4, 5, 6, 3}}, {model::kTUBE, {7, 8, 0, 0}}};
    int e = 0;
    for (const Element& el : elements) {
        ++e;
        for (int j = 1; j <= 4; ++j) ELMTAB.ELEM(j, e) = el.nodes[j - 1];
        ELMTAB.ELEM(6, e) = el.type;
    }
    STRDAT.NELTOT = 4;
    STRDAT.NELS(1) = 2;
    STRDAT.NELS(2) = 1;
    STRDAT.NELS(3) = 1;
}

TEST(NodeStructures, ANodeNamedForAStructureIsForeignOnlyWhenJustAnotherStructuresElementsUseIt) {
    smallModel();
    const model::NodeStructures owners;
    struct Case {
        int node, structure, other;
    } cases[] = {
        {1, 1, 0}, {2, 2, 1}, {2, 3, 1},  // a jacket node
        {5, 2, 0}, {5, 1, 2}, {4, 3, 2},  // a barge plate's nodes, the fourth (node 3) included
        {3, 1, 0}, {3, 2, 0}, {3, 3, 1},  // used by the jacket and the barge: the lowest named
        {8, 3, 0}, {8, 2, 3},             // the trailing barge's
        {9, 1, 0}, {9, 3, 0},             // no element's: a free point of any structure
        {0, 1, 0}, {10, 2, 0},            // out of the table
    };
    for (const Case& c : cases)
        EXPECT_EQ(owners.otherOwner(c.node, c.structure), c.other) << c.node << " for " << c.structure;
}

TEST(NodeStructures, TheJacketAndItsBargeCombinedAreOneStructure) {
    smallModel();
    // A flotation of the jacket on its barge counts the barge's elements as the jacket's.
    STRDAT.NELS(1) = 3;
    STRDAT.NELS(2) = 0;
    const model::NodeStructures owners;
    EXPECT_EQ(owners.otherOwner(5, 1), 0);
    EXPECT_EQ(owners.otherOwner(5, 2), 1);
    EXPECT_EQ(owners.otherOwner(8, 1), 3);
}

TEST(NodeStructures, TheRefusalNamesTheCardTheNodeAndBothStructures) {
    EXPECT_EQ(model::foreignNodeText("FORC CARD, END 1", 2011, 1, 2),
              "FORC CARD, END 1: NODE 2011 GIVEN FOR STRUCTURE 1 IS A NODE OF STRUCTURE 2: NO ELEMENT OF STRUCTURE 1 "
              "USES IT");
}

}  // namespace
