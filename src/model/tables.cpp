// Element-type tables and the hashed user-number lookups of the model tables.
#include "model/tables.h"

#include "jobcontrol/catalogues.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"
#include "model/modmsg.h"
#include "model/strdat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace osk {

EtypesTable::EtypesTable() {
    static constexpr std::array<const char*, model::kEtypeWords> kWords = {
        "PRIS", "BEAM", "ETUB", "TUBE", "VTUB", "XXXX", "SPHE", "PBOY", "PMAS", "DISC",
        "TRIA", "TRAP", "TPPL", "QPPL", "XXXX", "XXXX", "XXXX", "XXXX", "SYMX", "SYMY"};
    for (int t = 1; t <= model::kEtypeWords; ++t) words(t) = kWords[t - 1];
}

EtyreqTable::EtyreqTable() {
    // nodes, material, geometry for PRIS .. QPPL
    static constexpr int kReq[NETYP][3] = {
        {3, 0, 1}, {0, 0, 0}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}, {0, 0, 0}, {1, 1, 1},
        {1, 1, 0}, {1, 1, 1}, {2, 0, 1}, {3, 0, 1}, {3, 0, 1}, {3, 0, 0}, {4, 0, 0}};
    for (int t = 1; t <= NETYP; ++t)
        for (int k = 1; k <= 3; ++k) req(k, t) = kReq[t - 1][k - 1];
}

}  // namespace osk

namespace osk::model {

int elementTypeCode(std::string_view word, int n) {
    for (int t = 1; t <= n && t <= kEtypeWords; ++t)
        if (ETYPES(t) == word) return t;
    return 0;
}

namespace {

// Open-addressing map from user number to the first internal index holding it.
// It follows the table's count: entries appended since the last lookup are added
// (an existing key keeps its earlier index); a count that went down, a hit whose
// entry no longer carries the key, or invalidateLookups() rebuild it.
class UserIndex {
public:
    UserIndex(int capacity) : capacity_(capacity) {
        std::size_t slots = 1;
        while (slots < static_cast<std::size_t>(capacity) * 2) slots <<= 1;
        mask_ = slots - 1;
        keys_.assign(slots, 0);
        values_.assign(slots, 0);
    }

    void clear() {
        if (indexed_ == 0) return;
        std::fill(values_.begin(), values_.end(), 0);
        indexed_ = 0;
    }

    // numbers(i) for i = 1..count; returns the first index with the key or 0.
    template <class Numbers>
    int find(const Numbers& numbers, int count, int key) {
        if (count < 0) count = 0;
        if (count > capacity_) count = capacity_;
        if (count < indexed_) clear();
        while (indexed_ < count) {
            ++indexed_;
            insert(numbers(indexed_), indexed_);
        }
        int hit = lookup(key);
        if (hit != 0 && numbers(hit) != key) {  // entries were rewritten behind our back
            clear();
            return find(numbers, count, key);
        }
        return hit;
    }

private:
    static std::size_t hash(int key) {
        std::uint32_t h = static_cast<std::uint32_t>(key) * 0x9E3779B1u;
        return h ^ (h >> 15);
    }
    void insert(int key, int index) {
        for (std::size_t s = hash(key) & mask_;; s = (s + 1) & mask_) {
            if (values_[s] == 0) {
                keys_[s] = key;
                values_[s] = index;
                return;
            }
            if (keys_[s] == key) return;  // first entry wins
        }
    }
    int lookup(int key) const {
        for (std::size_t s = hash(key) & mask_;; s = (s + 1) & mask_) {
            if (values_[s] == 0) return 0;
            if (keys_[s] == key) return values_[s];
        }
    }

    int capacity_;
    int indexed_ = 0;
    std::size_t mask_ = 0;
    std::vector<int> keys_;
    std::vector<int> values_;
};

struct Indexes {
    UserIndex nodes{kNodeCapacity};
    UserIndex materials{kMaterialCapacity};
    UserIndex geometries{kGeometryCapacity};
    UserIndex elements{kElementCapacity};
    void clear() {
        nodes.clear();
        materials.clear();
        geometries.clear();
        elements.clear();
    }
};

Indexes& indexes() { return osk::clearedOnReset<Indexes>(); }

}  // namespace

void invalidateLookups() { indexes().clear(); }

int firstIndex(Table table, int userNumber) {
    Indexes& idx = indexes();
    switch (table) {
        case Table::Material: return idx.materials.find(MATTAB.MATNO, MODCON.NMAT, userNumber);
        case Table::Geometry: return idx.geometries.find(GEOTAB.GEONO, MODCON.NGEOM, userNumber);
        case Table::Element: return idx.elements.find(ELMTAB.ELEMNO, MODCON.MAXE, userNumber);
        case Table::Node: break;
    }
    return idx.nodes.find(NODTAB.NODNO, MODCON.NNODE, userNumber);
}

}  // namespace osk::model

namespace osk {

void NUMLOC(int KIND, int& NUM, int ID1, int ID2, int ID3) {
    using model::Table;
    const Table table = KIND == 2 ? Table::Material : KIND == 3 ? Table::Geometry : Table::Node;
    if (NUM != 0) {
        const int index = model::firstIndex(table, NUM);
        if (index != 0) {
            NUM = index;
            return;
        }
    }
    const int message = table == Table::Material ? 8 : table == Table::Geometry ? 9 : 7;
    MODMSG(0, message, NUM, ID1, ID2, static_cast<double>(ID3));
}

namespace {

// A tube or sphere shell needs a wall from 0 (no steel) to half its outside
// diameter (a solid rod or ball).  A wall beyond that gives a steel mass below 0
// or above the solid's, so the group is an input error.  The two values of a
// card are rounded each to its own figures (an imported FEM section is written
// to six), so a solid rod's wall may read up to some units of the sixth figure
// above half its diameter: the comparison allows that much.
bool impossibleWall(double diameter, double wall) {
    const double kCardRounding = sp(1.0e-5);
    return wall < 0.0 || wall - 0.5 * diameter > kCardRounding * std::fabs(diameter);
}

// Every tube and sphere group, however it came into the model (geometry cards,
// the client's group cards, an imported FEM model's sections), with a wall that
// no shell can have: an input error naming the group and its two values.
void checkShellWalls() {
    const int lp = IOUNIT.LPRINT;
    const int groups = std::clamp(static_cast<int>(MODCON.NGEOM), 0, model::kMaxGeometries);
    for (int g = 1; g <= groups; ++g) {
        const int t = GEOTAB.GEOTYP(g);
        if (t != model::kTUBE && t != model::kETUB && t != model::kVTUB && t != model::kSPHE) continue;
        const double diameter = GEOTAB.P1(g), wall = GEOTAB.P2(g);
        if (!impossibleWall(diameter, wall)) continue;
        rf::writeLine(lp, "");
        rf::writeLine(lp, "");
        rf::write(lp, "(A,A,A,I6,A)",
                  {" **** ERROR - ", ETYPES(t).view(), " GEOMETRIC GROUP", static_cast<int>(GEOTAB.GEONO(g)),
                   " HAS A WALL THICKNESS BELOW ZERO OR MORE THAN HALF ITS DIAMETER"});
        rf::write(lp, "(14X,A,1P,E12.4,A,E12.4)", {"DIAMETER =", diameter, "   WALL THICKNESS =", wall});
        ++IOUNIT.NERROR;
    }
}

}  // namespace

void ELCHEK() {
    checkShellWalls();
    int total = 0;
    const int nstruc = std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
    for (int s = 1; s <= nstruc; ++s) total += STRDAT.NELS(s);
    STRDAT.NELTOT = total;
    const int last = std::clamp(total, 0, model::kMaxElements);
    for (int i = 1; i <= last; ++i) {
        const int t = ELMTAB.ELEM(6, i);
        if (t < 1 || t > NETYP) continue;  // no requirements known for the type
        const int nodes = ETYREQ(1, t);
        for (int k = 1; k <= 3; ++k)
            if (k <= nodes && ELMTAB.ELEM(k, i) < 1) MSGINP(12, k, i);
        if (ETYREQ(2, t) == 1 && ELMTAB.ELEM(4, i) < 1) MSGINP(13, i);
        if (ETYREQ(3, t) == 1) {
            const int g = ELMTAB.ELEM(5, i);
            if (g < 1) {
                MSGINP(14, i);
            } else {
                const int groupType = g <= MODCON.NGEOM && g <= model::kGeometryCapacity ? GEOTAB.GEOTYP(g) : 0;
                if (groupType != t) MSGINP(15, i);
            }
        }
    }
}

}  // namespace osk

namespace osk::model {

int userNode(int word) { return word >= 1 && word <= MODCON.NNODE && word <= kNodeCapacity ? NODTAB.NODNO(word) : 0; }
int userMaterial(int word) {
    return word >= 1 && word <= MODCON.NMAT && word <= kMaterialCapacity ? MATTAB.MATNO(word) : 0;
}
int userGeometry(int word) {
    return word >= 1 && word <= MODCON.NGEOM && word <= kGeometryCapacity ? GEOTAB.GEONO(word) : 0;
}

}  // namespace osk::model
