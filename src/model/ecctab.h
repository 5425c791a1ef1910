// The element-eccentricity table of an imported jacket model: per entry the
// user element number and, for end 1 and end 2, the eccentricity vector of that
// end in model axes, held as 4-byte reals.  Built by the FEM import when the JOB
// card asks for ECCENT; without an imported model it is empty.  The number of
// imported elements is STRDAT.importedElements.
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

inline constexpr int kEcctabCapacity = 60000;

struct EcctabBlock {
    std::int32_t count = 0;                     // number of entries
    FArray<std::int32_t, kEcctabCapacity> element;  // user element number of entry k
    FMatrix<float, 2, kEcctabCapacity> EX;      // EX(end, k)
    FMatrix<float, 2, kEcctabCapacity> EY;
    FMatrix<float, 2, kEcctabCapacity> EZ;

    // First entry of each user element number, rebuilt when the count changes.
    std::unordered_map<std::int32_t, std::int32_t> firstEntry;
    std::int32_t indexedCount = -1;
};
OSK_BLOCK(EcctabBlock, ECCTAB);

// A component of magnitude below 1.0E-9 is stored as 0.
inline float ecctabComponent(float v) { return std::fabs(static_cast<double>(v)) < sp(1.0E-9) ? 0.0f : v; }

// Counters of the FEM import.  Word 1 (the number of imported GELMNT1 records) is
// STRDAT.importedElements.
struct FemCountBlock {
    std::int32_t nodes = 0;           // word 2: number of GNODE records
    std::int32_t material = 0;        // word 3: last material number written
    std::int32_t geometry = 0;        // word 4: last geometry number written
    std::int32_t highestElement = 0;  // word 5: highest external element number seen, never reset
    std::int32_t nodeNames = 0;       // word 6: number of node names
    std::int32_t elementNames = 0;    // word 7: number of element names
    // Element cards (STRE) in the final input so far: the element table of the run that
    // reads it holds them in that order.
    std::int32_t elementCards = 0;
};
OSK_BLOCK(FemCountBlock, FEMCNT);

// Slot k: internal FEM element number of the k-th element card written.
inline constexpr int kFemelmSlots = 60000;
struct FemElementBlock {
    FArray<std::int32_t, kFemelmSlots> slot{};
};
OSK_BLOCK(FemElementBlock, FEMELM);

// Appends an entry; false when the table is full (nothing stored).
inline bool ecctabAppend(std::int32_t userElement, const float (&end1)[3], const float (&end2)[3]) {
    EcctabBlock& t = ECCTAB;
    if (t.count >= kEcctabCapacity) return false;
    const int k = ++t.count;
    t.element(k) = userElement;
    t.EX(1, k) = ecctabComponent(end1[0]);
    t.EY(1, k) = ecctabComponent(end1[1]);
    t.EZ(1, k) = ecctabComponent(end1[2]);
    t.EX(2, k) = ecctabComponent(end2[0]);
    t.EY(2, k) = ecctabComponent(end2[1]);
    t.EZ(2, k) = ecctabComponent(end2[2]);
    return true;
}

// Call after changing the element number of an existing entry.
inline void ecctabReindex() { ECCTAB.indexedCount = -1; }

// The first entry (1..count) whose element number is userElement, 0 when none.
inline int ecctabFirst(std::int32_t userElement) {
    EcctabBlock& t = ECCTAB;
    if (t.indexedCount != t.count) {
        t.firstEntry.clear();
        for (int k = 1; k <= t.count; ++k) t.firstEntry.try_emplace(t.element(k), k);
        t.indexedCount = t.count;
    }
    const auto it = t.firstEntry.find(userElement);
    return it == t.firstEntry.end() ? 0 : it->second;
}

}  // namespace osk
