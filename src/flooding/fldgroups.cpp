/*
 * Sorts the flooded members by sequence and structure with a counting sort, then ties each to its
 * element. The lookups read the lists that buildFloodGroups leaves in FLDGRP and answer 0 outside
 * them. It must run after ICFPAR and the element table are filled, and again when either changes.
 */
#include <algorithm>

#include "flooding/fldtables.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {

namespace {
bool inGroupRange(int q, int t) { return q >= 1 && q <= flood::kMaxSequences && t >= 1 && t <= 3; }
}  // namespace

int floodGroupSize(int q, int t) { return inGroupRange(q, t) ? FLDGRP.count(q, t) : 0; }

int floodGroupMember(int q, int t, int m) {
    if (!inGroupRange(q, t) || m < 1 || m > FLDGRP.count(q, t)) return 0;
    return FLDGRP.members(FLDGRP.first(q, t) + m - 1);
}

int floodMemberElement(int k) { return k >= 1 && k <= flood::kMaxMembers ? FLDGRP.element(k) : 0; }

void buildFloodGroups(int memberCount) {
    const int rows = std::clamp(memberCount, 0, flood::kMaxMembers);
    FLDGRP.count.fill(0);
    FLDGRP.first.fill(0);
    FLDGRP.members.fill(0);
    FLDGRP.element.fill(0);
    for (int k = 1; k <= rows; ++k) {
        const int t = ICFPAR(9, k), q = ICFPAR(10, k);
        if (inGroupRange(q, t)) ++FLDGRP.count(q, t);
    }
    // Counts of 2, 0 and 3 give first positions 1, 3 and 3: an empty group shares its position
    // with the next.
    int position = 1;
    for (int q = 1; q <= flood::kMaxSequences; ++q) {
        for (int t = 1; t <= 3; ++t) {
            FLDGRP.first(q, t) = position;
            position += FLDGRP.count(q, t);
            // The count restarts as the fill cursor of the second pass, which brings it back to
            // the same value.
            FLDGRP.count(q, t) = 0;
        }
    }
    // Ascending k keeps card order within each group.
    for (int k = 1; k <= rows; ++k) {
        const int t = ICFPAR(9, k), q = ICFPAR(10, k);
        if (!inGroupRange(q, t)) continue;
        FLDGRP.members(FLDGRP.first(q, t) + FLDGRP.count(q, t)) = k;
        ++FLDGRP.count(q, t);
    }
    // The elements the deck created stand after the model's own, member k in
    // node-3 word; the first one holding k is its element.
    const int last = std::min(MODCON.MAXE, model::kMaxElements);
    for (int e = std::max(FLDTAB.IELFL1, STRDAT.NELTOT + 1); e <= last; ++e) {
        const int k = ELMTAB.ELEM(3, e);
        const int type = ELMTAB.ELEM(6, e);
        if (type < model::kETUB || type > model::kVTUB) continue;
        if (k >= 1 && k <= rows && FLDGRP.element(k) == 0) FLDGRP.element(k) = e;
    }
    for (int k = 1; k <= rows; ++k) {
        const int e = FLDGRP.element(k);
        // Labels are not cleared above, so one already set stays.
        if (e != 0 && FLDGRP.label(k) == 0) FLDGRP.label(k) = ELMTAB.ELEMNO(e) != 0 ? ELMTAB.ELEMNO(e) : e;
    }
}

}  // namespace osk
