// Load projection of deck-5 and client non-structural elements onto the structural
// members, with a hashed lookup of the members by their end nodes.
#include "model/ldproj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/deck5.h"
#include "model/kernels/nodepos.h"
#include "platform/common.h"
#include "model/kernels/rotations.h"
#include "model/kernels/vecmat.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk::model {

namespace {

constexpr int kChainBase = 100000;

// End nodes of member k: its words 1 and 2, or the ends of the chain its ELMREF
// names when that chain lies within the stored elements.  A large user element
// number of the comma form that names no such chain stays an ordinary number.
void memberEnds(int k, int& a, int& b) {
    const int ref = ELMREF(k);
    if (ref >= kChainBase) {
        const int first = ref / kChainBase;
        const int count = ref % kChainBase;
        const int last = first + count - 1;
        if (count >= 1 && last <= std::min(MODCON.MAXE, kMaxElements)) {
            MEMEND(k, 0, a, b);
            return;
        }
    }
    a = ELMTAB.ELEM(1, k);
    b = ELMTAB.ELEM(2, k);
}

std::uint64_t pairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

// Unordered end-node pair -> first member with those ends.  Members appended since
// the last lookup are added; a member count that went down, or a hit whose member
// no longer has those ends, rebuilds it.
struct MemberIndex {
    std::unordered_map<std::uint64_t, int> first;
    int indexed = 0;

    void clear() {
        first.clear();
        indexed = 0;
    }

    int find(int a, int b) {
        const int count = std::clamp(static_cast<int>(STRDAT.NELST), 0, std::min(MODCON.MAXE, kMaxElements));
        if (count < indexed) clear();
        if (indexed == 0) first.reserve(static_cast<std::size_t>(count) * 2);
        while (indexed < count) {
            ++indexed;
            int x = 0, y = 0;
            memberEnds(indexed, x, y);
            first.try_emplace(pairKey(x, y), indexed);
        }
        const auto hit = first.find(pairKey(a, b));
        if (hit == first.end()) return 0;
        int x = 0, y = 0;
        memberEnds(hit->second, x, y);
        if (pairKey(x, y) != pairKey(a, b)) {
            clear();
            return find(a, b);
        }
        return hit->second;
    }
};

MemberIndex& memberIndex() { return osk::clearedOnReset<MemberIndex>(); }

}  // namespace

int memberBetween(int a, int b) { return memberIndex().find(a, b); }

void invalidateMemberIndex() { memberIndex().clear(); }

}  // namespace osk::model

namespace osk {

namespace {

void modelPosition(int node, double (&p)[3]) { NODEPN(node, 0, p[0], p[1], p[2]); }

}  // namespace

void LDPROJ(int IS, int& IPROJ, int TYPE, int NU1, int NU2, int N1, int N2, int& OUT1, int& OUT2) {
    OUT1 = 0;
    OUT2 = 0;
    if (IPROJ == 0) return;
    if (TYPE != model::kTUBE) IPROJ = 0;
    if (JOBCOM.IOPT(opt::LDOP) == 0) IPROJ = 0;
    if (JOBCOM.NEWFRM < 3) {
        IPROJ = 0;
        return;
    }
    if (IPROJ < 1 || IPROJ > 3) {
        IPROJ = 0;
        return;
    }

    const int errors = IOUNIT.NERROR;
    int p1 = NU1, p2 = NU2;
    if (p1 > 0) NUMLOC(1, p1, 0, 0, 0);
    if (p2 > 0) NUMLOC(1, p2, 0, 0, 0);
    if (IOUNIT.NERROR > errors) return;
    int own1 = N1, own2 = N2;
    NUMLOC(1, own1, 0, 0, 0);
    NUMLOC(1, own2, 0, 0, 0);
    if (IOUNIT.NERROR > errors) return;

    OUT1 = p1;
    OUT2 = p2;
    if (IPROJ == 1) return;

    if (p1 < 1 || p2 < 1 || model::memberBetween(p1, p2) == 0) {
        IPROJ = 0;
        OUT1 = 0;
        OUT2 = 0;
        RC5MSG(IS, 9, NU1, NU2, N1, static_cast<double>(N2));
        return;
    }
    if (IPROJ == 2) return;

    // Orthogonal projection: the element a-b measured along the member axis c-d.
    double a[3], b[3], c[3], d[3];
    modelPosition(own1, a);
    modelPosition(own2, b);
    modelPosition(p1, c);
    modelPosition(p2, d);
    double e[3], axis[3], r[9], ca[3], bd[3];
    VSUB(e, b, a, 3);
    double length = 0.0;
    VNORM(e, length, 3);
    VSUB(axis, d, c, 3);
    MEMDCM(axis, r);
    const double u[3] = {r[0], r[3], r[6]};  // first row: unit vector from NU1 to NU2
    VSUB(ca, c, a, 3);
    VSUB(bd, b, d, 3);
    double s1 = 0.0, s2 = 0.0, p = 0.0;
    VDOT(u, ca, s1, 3);
    VDOT(u, bd, s2, 3);
    VDOT(u, e, p, 3);

    const double tolerance = sp(1.0e-5) * length;
    const double nu2 = static_cast<double>(NU2);
    bool fallback = false;
    if (s1 > tolerance) {  // starts before the member's first end
        RC5MSG(IS, 13, N1, N2, NU1, nu2);
        fallback = true;
    }
    if (s2 > tolerance) {  // ends beyond the member's second end
        RC5MSG(IS, 13, N1, N2, NU1, nu2);
        fallback = true;
    }
    if (length / sp(20.0) > std::fabs(p)) {
        RC5MSG(IS, 14, N1, N2, NU1, nu2);
        fallback = true;
    }
    if (p < 0.0) {
        RC5MSG(IS, 15, N1, N2, NU1, nu2);
        fallback = true;
    }
    if (fallback) IPROJ = 1;
}

}  // namespace osk
