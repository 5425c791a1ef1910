// Links of the circular, doubly linked lists of the DHS table: buffer chains of the
// files (headed by a file row's words 17 and 18), the free-buffer list (headed at
// IXHASH) and the slots of the hashing table.  A packet P links forward through
// A(P-2) and backward through A(P-1); a head H names its first packet in A(H-2) and
// its last in A(H-1).
#pragma once

#include "storage/dhs.h"

namespace osk::pool {

inline int& next(int p) { return DHSCTL.A(p - 2); }
inline int& prev(int p) { return DHSCTL.A(p - 1); }

inline void unlink(int p) {
    const int n = next(p);
    const int b = prev(p);
    next(b) = n;
    prev(n) = b;
}

inline void linkAfter(int pred, int p) {
    const int n = next(pred);
    next(p) = n;
    prev(p) = pred;
    prev(n) = p;
    next(pred) = p;
}

inline void linkTail(int head, int p) { linkAfter(prev(head), p); }

// Packet words: file address, owner, stamp, then the data.
inline int& address(int p) { return DHSCTL.A(p); }
inline int& owner(int p) { return DHSCTL.A(p + 1); }
inline int& stamp(int p) { return DHSCTL.A(p + 2); }

// Hashing table: number of slots and slot s (0-based).
inline int slots() { return DHSCTL.A(DHSCTL.IXHASH + 1); }
inline int& slot(int s) { return DHSCTL.A(DHSCTL.IXHASH + 3 + s); }
inline int slotOf(long long indx, long long addr, int m) {
    const long long r = (indx + addr) % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

// True when p can be a packet: its words p-2 .. p+2 lie in the table.
inline bool packetIndexValid(int p) {
    return DHSCTL.A.valid(static_cast<long long>(p) - 2) && DHSCTL.A.valid(static_cast<long long>(p) + 2);
}

}  // namespace osk::pool
