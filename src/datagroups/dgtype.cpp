// The predefined data-group types and small helpers shared by the layer.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "datagroups/datagroups.h"

namespace osk {

namespace {

struct Row {
    int code;
    std::initializer_list<const char*> names;
};

const Row kRows[] = {
    {0, {"CPDATA", "GGELDES", "CADATA", "ASTR", "RSUMMASS"}},
    {1, {"AMATRIX", "HIERARCH", "HSUPTRAN", "HSUPSTAT", "AMDFREQ", "SCONCEPT", "SCONMESH", "SCONPLIS", "SPROSELE",
         "SPROSECT", "SPROMATR", "SPROSEGM", "SPROHYDR", "SPROCODE", "SPROORIE", "SPROECCE", "SPROPILE", "SPROSOIL",
         "RSUMLOAD", "RSUMREAC", "WDRESREF", "W1PANPRE"}},
    {2, {"W1PANEL", "W1MOTION", "W1VELOCI", "W1ACCELE", "RVFATDAM"}},
    {3, {"AMDSTIFF", "AMDMASS", "AMDDAMP", "AMDLOAD", "GSETMEMB", "AMDDISP", "AMDACCL", "AMDVELO"}},
    {20, {"IDENT", "GBEAMG", "GIORH", "GUSYI", "GCHAN", "GBOX", "GPIPE", "GBARM", "GTONP", "MISOSEL", "MISOPL",
          "MISOHL", "MISOHNL", "MISOEML", "MISOAL", "MORSMEL", "MORSSEL", "MAXSPR", "MAXDMP", "MGSPRNG", "MGDAMP",
          "GLMASS", "BROT", "MORSSOL", "ACFD", "GDOBO", "GLSEC", "GIORHR", "GCHANR", "GLSECR", "MSHGLSP", "MGLMASS",
          "MGLDAMP", "MGMASS", "MCNT"}},
    {21, {"GCOORD", "GELREF1", "GELTH", "ADDATA", "BNBCD", "BQDP", "BNDOF", "BNTRCOS", "GELMNT2", "GELINT", "GCROINT",
          "GECCEN", "GUNIVEC", "GELSTRP", "BELFIX", "MTRSOL", "MTRMEL", "MTRSEL", "GSLAYER", "GSLPLATE", "GSLSTIFF",
          "GSEPSPEC", "GECC", "GSLSOLID", "BRIGDI", "BRIGVE"}},
    {22, {"AME", "BSELL", "BNWALO", "BEWALO1"}},
    {31, {"GNODE", "GELMNT1", "BEMASS1", "BEDRAG1"}},
    {40, {"DATE", "TEXT"}},
    {41, {"TDNODE", "TDELEM", "TDRESREF", "TDSERIES", "TDSUPNAM", "TDSETNAM", "TDLOAD", "TDSECT", "TDMATER", "TSLAYER",
          "TDSCONC", "TDFATDAM"}},
    {51, {"BLDEP", "BNMASS", "BGRAV", "BRIGAC", "BNIEQ"}},
    {52, {"BNDISPL", "BNLOAD", "BEUSLO", "BEUVLO", "BELLO2", "BELOAD1", "BEISTE", "BNTEMP", "BNINCO", "BNACCLO",
          "BELLAX", "BNLOAX"}},
};

// The eight characters of a blank-padded name as one key.
std::uint64_t keyOf(const FixedText<8>& name) {
    std::uint64_t k = 0;
    std::memcpy(&k, name.data(), 8);
    return k;
}

struct Table {
    std::array<DataGroupType, dg::kTypeSlots> slots{};
    std::unordered_map<std::uint64_t, int> byName;
    Table() {
        std::size_t k = 0;
        for (const Row& row : kRows)
            for (const char* n : row.names) {
                slots[k].name = n;
                slots[k].code = row.code;
                byName.emplace(keyOf(slots[k].name), row.code);
                ++k;
            }
        for (; k < slots.size(); ++k) slots[k].name = "";
        byName.emplace(keyOf(FixedText<8>("")), 0);
    }
};

const Table& table() {
    static const Table t;
    return t;
}

}  // namespace

const std::array<DataGroupType, dg::kTypeSlots>& DGTYPE() { return table().slots; }

int predefinedCode(std::string_view name) {
    const FixedText<8> key = groupName(name);
    const auto& m = table().byName;
    const auto it = m.find(keyOf(key));
    return it == m.end() ? -1 : it->second;
}

int roundField(float v) {
    if (!std::isfinite(v) || std::fabs(v) >= 2147483647.0f) return 0;
    return static_cast<int>(std::lround(static_cast<double>(v)));
}

FixedText<8> groupName(std::string_view name) {
    FixedText<8> n;
    n = name.substr(0, std::min<std::size_t>(name.size(), 8));
    return n;
}

int referenceField(int NREF, int IREC, int k) {
    if (NREF == 1) return IREC == 3 ? 2 : 1;
    if (k == 2) return IREC == 5 ? 5 : 2;
    return k;
}

}  // namespace osk
