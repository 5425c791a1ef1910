// The structure model tables: nodes, elements, materials and geometric groups,
// the element-type vocabulary, the physical constants with the model counts, the
// user-number lookup NUMLOC and the element check ELCHEK.
//
// Every table is 1-based.  The user limits (MALNN, MALEN, MALMN, MALGN) are what
// the readers accept; one slot beyond each limit (eight nodes, six elements) is kept for the
// temporary rocker-section elements of the launch analysis, so a model filled up
// to its limits is never overwritten by them.
#pragma once

#include <array>
#include <string_view>

#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk::model {

// User limits (the initial values of the MODCNT limits).
inline constexpr int kMaxNodes = 40000;
inline constexpr int kMaxElements = 60000;
inline constexpr int kMaxMaterials = 20000;
inline constexpr int kMaxGeometries = 20000;

// Array capacities.
inline constexpr int kNodeCapacity = 100000;
inline constexpr int kRockerElementCount = 6;  // the plate box of a section has up to six faces
inline constexpr int kElementCapacity = kMaxElements + kRockerElementCount;
inline constexpr int kMaterialCapacity = kMaxMaterials + 1;
inline constexpr int kGeometryCapacity = kMaxGeometries + 1;

// Scratch slots of the temporary rocker-section elements, above the user limits:
// nodes kRockerNode1 .. kRockerNode1+7, one material, one geometry, and six
// elements whose top slot is kRockerElement.
inline constexpr int kRockerNodeCount = 8;
inline constexpr int kRockerNode1 = kMaxNodes + 1;
inline constexpr int kRockerMaterial = kMaxMaterials + 1;
inline constexpr int kRockerGeometry = kMaxGeometries + 1;
inline constexpr int kRockerElement = kMaxElements + kRockerElementCount;
static_assert(kRockerNode1 + kRockerNodeCount - 1 <= kNodeCapacity);

// Number of words in ETYPES.
inline constexpr int kEtypeWords = 20;

// Element-type codes (positions in ETYPES).
enum ElementType : int {
    kPRIS = 1, kBEAM = 2, kETUB = 3, kTUBE = 4, kVTUB = 5, kIBEAM = 6, kSPHE = 7, kPBOY = 8,
    kPMAS = 9, kDISC = 10, kTRIA = 11, kTRAP = 12, kTPPL = 13, kQPPL = 14, kSYMX = 19, kSYMY = 20
};

}  // namespace osk::model

namespace osk {

// Number of element types (the first NETYP words of ETYPES).
inline constexpr int NETYP = 14;

// ---------------------------------------------------------------- NODTAB
struct NodtabBlock {
    FArray<int, model::kNodeCapacity> NODNO;  // user node number
    FArray<double, model::kNodeCapacity> X;   // model axes
    FArray<double, model::kNodeCapacity> Y;
    FArray<double, model::kNodeCapacity> Z;
};
OSK_BLOCK(NodtabBlock, NODTAB);

// ---------------------------------------------------------------- ELMTAB
// ELEM(1..6, e): node 1, node 2, node 3 (tube members: flooding-table row),
// material (QPPL: node 4), geometry, type code.
// LOADET(1..5, e): load flag, projection kind, support kind, member nodes 1 and 2.
struct ElmtabBlock {
    FMatrix<int, 6, model::kElementCapacity> ELEM;
    FArray<int, model::kElementCapacity> ELEMNO;
    FMatrix<int, 5, model::kElementCapacity> LOADET;
    int ANYLOD = 0;
    FMatrix<int, NETYP, 3> NELTYP;  // elements per type and structure
};
OSK_BLOCK(ElmtabBlock, ELMTAB);

// ---------------------------------------------------------------- ELMREF
// The user's member reference of each element: ELMREF(e).
struct ElmrefBlock : FArray<int, model::kElementCapacity> {};
OSK_BLOCK(ElmrefBlock, ELMREF);

// ---------------------------------------------------------------- MATTAB
struct MattabBlock {
    FArray<int, model::kMaterialCapacity> MATNO;
    FArray<double, model::kMaterialCapacity> MATP1;  // density (PMAS mass, PBOY displaced mass)
    FArray<double, model::kMaterialCapacity> MATP2;  // gas density of flooded members
};
OSK_BLOCK(MattabBlock, MATTAB);

// ---------------------------------------------------------------- GEOTAB
struct GeotabBlock {
    FArray<int, model::kGeometryCapacity> GEONO;
    FArray<int, model::kGeometryCapacity> GEOTYP;
    FArray<double, model::kGeometryCapacity> P1, P2, P3, P4, P5, P6, P7;
    FMatrix<double, 2, model::kGeometryCapacity> GEOX;

    // Parameter k (1..7) of group i.
    double& P(int k, int i) { return param(*this, k, i); }
    double P(int k, int i) const { return param(const_cast<GeotabBlock&>(*this), k, i); }

private:
    static double& param(GeotabBlock& g, int k, int i) {
        switch (k) {
            case 1: return g.P1(i);
            case 2: return g.P2(i);
            case 3: return g.P3(i);
            case 4: return g.P4(i);
            case 5: return g.P5(i);
            case 6: return g.P6(i);
            default: return g.P7(i);
        }
    }
};
OSK_BLOCK(GeotabBlock, GEOTAB);

// ---------------------------------------------------------------- MODCON
// Physical constants (PHYCON, single-precision values held as doubles) followed
// by the model counts and limits (MODCNT).
struct ModconBlock {
    double FRNSQL = sp(0.04);
    double VPRATL = sp(0.1);
    double VALANG = sp(0.1);
    double SPARE = 0.0;
    double RHOW = sp(1025.64);
    double TOTMSS = 0.0;
    double TOTDSP = 0.0;
    double PI = sp(3.141592);
    double WDEPTH = sp(1000.0);
    double GRAVTY = sp(9.81);
    // MODCNT
    int NNODE = 0;
    int NGEOM = 0;
    int NMAT = 0;
    int MALNN = model::kMaxNodes;
    int MALGN = model::kMaxGeometries;
    int MALMN = model::kMaxMaterials;
    int MAXE = 0;
    int MALEN = model::kMaxElements;
};
OSK_BLOCK(ModconBlock, MODCON);

// ---------------------------------------------------------------- element types
// ETYPES(t): the keyword of type code t (1..20).  ETYREQ(k, t), t = 1..14:
// k = 1 nodes needed, 2 material needed, 3 geometry needed.
struct EtypesTable {
    const FixedText<4>& operator()(int t) const { return words(t); }
    FArray<FixedText<4>, model::kEtypeWords> words;
    EtypesTable();
};
inline const EtypesTable ETYPES;

struct EtyreqTable {
    int operator()(int k, int t) const { return req(k, t); }
    FMatrix<int, 3, NETYP> req;
    EtyreqTable();
};
inline const EtyreqTable ETYREQ;

// Looks a user number up (KIND 2 materials, 3 geometries, anything else nodes).
// Found: NUM becomes the internal index of the first matching entry.  Not found:
// NUM is kept and modelling message 7, 8 or 9 names it and the element (ID1-ID3).
// A blank (zero) user number matches nothing: generated entries carry 0.
void NUMLOC(int KIND, int& NUM, int ID1, int ID2, int ID3);

// The element check: every element's nodes, material and geometry against its type.
void ELCHEK();

}  // namespace osk

namespace osk::model {

// Type code of a keyword among the first n words of ETYPES (first match), 0 when none.
int elementTypeCode(std::string_view word, int n = NETYP);

// Lookup tables by user number (hashed, first entry in table order wins).
enum class Table { Node = 1, Material = 2, Geometry = 3, Element = 4 };

// The internal index of the first entry 1..count with this user number (0 included),
// or 0 when none.
int firstIndex(Table table, int userNumber);

// Call after writing table entries other than by appending them (for example a
// restart read); appended entries are seen without it.
void invalidateLookups();

// User number shown for a record word: NODNO, MATNO or GEONO at the index the
// word holds, 0 when the word lies outside 1..count.
int userNode(int word);
int userMaterial(int word);
int userGeometry(int word);

}  // namespace osk::model
