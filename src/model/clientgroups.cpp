// Member groups of the client's model cards: the group of a member with its
// overrides, the equivalent tube of a section, and the materials chosen by steel
// density.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "jobcontrol/catalogues.h"
#include "model/clientcards.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {

namespace {

// Turns the group code on a member card into an index of the group table, a named section into an
// equivalent tube, and a steel density into a material index. Card groups fill rows 1..NGRUPC and
// groups made for overrides follow up to NGRUP; two hashed lookups over these ranges catch up with
// the table on each call. A member that agrees with its card group takes that row as it is.
// Otherwise a created row with the same values is reused, or a new one is appended.
constexpr double kPi = sp(3.1415927);
const double kTolerance = sp(0.001);

// The values that make two created groups the same.
struct GroupKey {
    std::array<char, 8> text{};  // section name and flood code
    double diameter = 0.0, thickness = 0.0, effective = 0.0;

    // The group code is left out of the key, so members with different codes can share one created
    // group. Diameters compare exactly here, without the tolerance: effective diameters of 12.0
    // and 12.0005 make two keys.
    GroupKey(const FixedText<7>& section, const FixedText<1>& flood, double d, double t, double e)
        : diameter(d), thickness(t), effective(e) {
        std::memcpy(text.data(), section.data(), 7);
        text[7] = flood.data()[0];
    }
    bool operator==(const GroupKey& o) const {
        return text == o.text && diameter == o.diameter && thickness == o.thickness && effective == o.effective;
    }
};

struct GroupKeyHash {
    std::size_t operator()(const GroupKey& k) const {
        std::uint64_t h = 1469598103934665603ULL;
        auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
        for (const char c : k.text) mix(static_cast<unsigned char>(c));
        for (const double v : {k.diameter, k.thickness, k.effective}) {
            const double z = v + 0.0;  // -0.0 hashes as 0.0, as it compares
            std::uint64_t bits = 0;
            std::memcpy(&bits, &z, sizeof bits);
            mix(bits);
        }
        return static_cast<std::size_t>(h);
    }
};

// Packs the three characters into 24 bits, the first one highest, so different codes cannot
// collide. The casts to unsigned char stop a character above 127 from being sign-extended over its
// neighbours.
std::uint32_t codeKey(const FixedText<3>& code) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code(1))) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code(2))) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code(3)));
}

GroupKey keyOf(int g) {
    const ClientCardTables& t = CLICRD;
    return GroupKey(t.GRPSEC(g), t.GRPFLD(g), t.GRPOD(g), t.GRPTHK(g), t.GRPEFD(g));
}

// Hashed lookups of the group table: the card groups 1..NGRUPC by code (first
// match), the created groups NGRUPC+1..NGRUP by their values (first match).
// Groups appended since the last lookup are added; a count that went down, or a
// hit whose group no longer matches, rebuilds the lookup.
struct GroupIndex {
    std::unordered_map<std::uint32_t, int> byCode;
    int codesIndexed = 0;
    std::unordered_map<GroupKey, int, GroupKeyHash> created;
    int createdFrom = 0;  // NGRUPC when the created groups were indexed
    int createdTo = 0;

    void clear() {
        byCode.clear();
        codesIndexed = 0;
        created.clear();
        createdFrom = createdTo = 0;
    }

    int findCode(const FixedText<3>& code) {
        const int count = std::clamp(static_cast<int>(STRDAT.NGRUPC), 0, model::kClientGroups);
        if (count < codesIndexed) byCode.clear(), codesIndexed = 0;
        // try_emplace keeps an entry that is already there, so of several rows with the same code
        // the lowest one answers.
        for (; codesIndexed < count; ++codesIndexed) byCode.try_emplace(codeKey(CLICRD.GRPCOD(codesIndexed + 1)), codesIndexed + 1);
        const auto hit = byCode.find(codeKey(code));
        if (hit == byCode.end()) return 0;
        // The row was rewritten after it was indexed. After the rebuild each entry agrees with its
        // row, so the second call cannot come back here.
        if (!(CLICRD.GRPCOD(hit->second) == code)) {
            byCode.clear();
            codesIndexed = 0;
            return findCode(code);
        }
        return hit->second;
    }

    int findCreated(const GroupKey& key) {
        const int from = std::clamp(static_cast<int>(STRDAT.NGRUPC), 0, model::kClientGroups);
        const int to = std::clamp(static_cast<int>(STRDAT.NGRUP), from, model::kClientGroups);
        // The created range begins after NGRUPC, so a change of that count moves its start and the
        // old entries no longer apply.
        if (from != createdFrom || to < createdTo) created.clear(), createdFrom = from, createdTo = from;
        for (; createdTo < to; ++createdTo) created.try_emplace(keyOf(createdTo + 1), createdTo + 1);
        const auto hit = created.find(key);
        if (hit == created.end()) return 0;
        if (!(keyOf(hit->second) == key)) {
            created.clear();
            createdTo = createdFrom;
            return findCreated(key);
        }
        return hit->second;
    }
};

GroupIndex& groupIndex() { return clearedOnReset<GroupIndex>(); }

// D^2 - (D - 2T)^2: the steel ring's area in units of pi/4.
double ringFactor(double d, double t) { return d * d - (d - 2.0 * t) * (d - 2.0 * t); }

}  // namespace

namespace model {
// A hit is checked against its row but a miss is not: a code written over an indexed row would
// stay unknown until the lookup is cleared.
void invalidateClientGroupIndex() { groupIndex().clear(); }
}  // namespace model

void MURGRP(int MODE, int JA, int JB, const FixedText<3>& CODE, double& ED, FixedText<1>& FLOOD, double DIA,
            double THK, int LIMIT, int& IGRP) {
    ClientCardTables& t = CLICRD;
    const int n = groupIndex().findCode(CODE);

    // The group the member asks for.
    FixedText<3> code;
    FixedText<7> section;
    FixedText<1> flood;
    double d = 0.0, thk = 0.0, effective = 0.0;
    if (n == 0) {
        // Only a non-structural member may leave the code blank; a code that is given but unknown
        // is an error in both modes, and ED and FLOOD then stay as passed.
        if (MODE != 1 || !CODE.isBlank()) {
            MURMSG(5, JA, JB, 0, CODE.view());
            IGRP = 0;
            return;
        }
        code = "***";
        d = DIA;
        thk = THK;
        flood = FLOOD;
        effective = DIA;
        IGRP = 0;
    } else {
        // With a group diameter of 12.0, a card value of 12.0005 keeps the group and 12.5
        // overrides it; zero means not given. In MODE 1 the diameter alone never leads to a new
        // group.
        const bool overridden = MODE == 0 && ED != 0.0 && std::fabs(ED - t.GRPEFD(n)) > kTolerance;
        if ((FLOOD.isBlank() || FLOOD == t.GRPFLD(n)) && !overridden) {
            ED = t.GRPEFD(n);
            FLOOD = t.GRPFLD(n);
            IGRP = n;
            return;
        }
        code = t.GRPCOD(n);
        section = t.GRPSEC(n);
        d = t.GRPOD(n);
        thk = t.GRPTHK(n);
        flood = (!FLOOD.isBlank() || MODE == 1) ? FLOOD : t.GRPFLD(n);
        effective = ED != 0.0 ? ED : (t.GRPEFD(n) != 0.0 ? t.GRPEFD(n) : d);
        // The card group stands as the answer if the member is skipped or the table is full; for
        // "***" that fallback is 0.
        IGRP = n;
    }
    ED = effective;
    FLOOD = flood;
    if (flood == "3" && effective < 0.0) return;  // the member is skipped

    const GroupKey key(section, flood, d, thk, effective);
    if (const int same = groupIndex().findCreated(key); same != 0) {
        IGRP = same;
        return;
    }
    // IGRPOV limits the table-full message to one, however many further members need a group of
    // their own.
    if (STRDAT.NGRUP >= std::min(LIMIT, model::kClientGroups)) {
        if (STRDAT.IGRPOV == 0) MURMSG(2, LIMIT);
        STRDAT.IGRPOV = 1;
        return;
    }
    // NGRUPC is not raised, so the new row stays out of the code lookup although it may carry the
    // code of its base group. The next findCreated call indexes it.
    const int g = ++STRDAT.NGRUP;
    t.GRPCOD(g) = code;
    t.GRPSEC(g) = section;
    t.GRPOD(g) = d;
    t.GRPTHK(g) = thk;
    t.GRPFLD(g) = flood;
    t.GRPEFD(g) = effective;
    // Only a group that becomes a one-inch rod carries its steel through the
    // material: a real tube keeps the default material whatever its base group had.
    t.GRPARE(g) = (effective < 0.0 || flood.isBlank()) ? ringFactor(d, thk) : 0.0;
    IGRP = g;
}

// Keeps the steel area and, for BOX and TUB, the enclosed area or outside diameter, and solves A =
// pi/4 (D^2 - (D - 2T)^2) for T. WF and PRI become a solid rod of equal area, with T = D/2. An
// area worked out from the dimensions is stored in the section table for later calls.
void MURSEC(const FixedText<7>& SNAME, const FixedText<3>& GCODE, double& D, double& T) {
    ClientCardTables& t = CLICRD;
    D = 0.0;
    T = 0.0;
    int k = 0;
    const int count = std::clamp(t.NSECT, 0, model::kClientSections);
    for (int i = 1; i <= count && k == 0; ++i)
        if (t.SECNAM(i) == SNAME) k = i;
    if (k == 0) {
        MURMSG(12, 0, 0, 0, SNAME.view(), GCODE.view());
        return;
    }
    double A = t.SECVAL(1, k);
    const double S2 = t.SECVAL(2, k), S3 = t.SECVAL(3, k), S4 = t.SECVAL(4, k), S5 = t.SECVAL(5, k);
    const FixedText<3>& shape = t.SECSHP(k);
    auto solidRod = [&] {
        D = 2.0 * std::sqrt(A / kPi);
        T = D / 2.0;
    };
    if (shape.slice(1, 2) == std::string_view("WF")) {
        // Two rectangles S2 by S3 and one of height S4 - 2 S3 and thickness S5: 10, 1, 12 and 0.5
        // give 20 + 5 = 25, hence a rod with D = 5.64.
        if (A <= 0.0) t.SECVAL(1, k) = A = 2.0 * S2 * S3 + (S4 - 2.0 * S3) * S5;
        if (A >= 0.0) solidRod();
    } else if (shape == "PRI") {
        if (A <= 0.0) t.SECVAL(1, k) = A = S2 * S4;
        if (A >= 0.0) solidRod();
    } else if (shape == "BOX") {
        // Outer rectangle less the hole: S2 = 10, S4 = 8 and S3 = S5 = 0.5 give 80 - 9 * 7 = 17. D
        // is then 10.09, from the enclosed area of 80, and T is 0.568.
        if (A <= 0.0) t.SECVAL(1, k) = A = S2 * S4 - (S2 - 2.0 * S5) * (S4 - 2.0 * S3);
        if (A >= 0.0) {
            if (S2 > 0.0 && S4 > 0.0) {
                D = 2.0 * std::sqrt(S2 * S4 / kPi);
                const double inner = D * D - 4.0 * A / kPi;
                if (inner >= 0.0) T = (D - std::sqrt(inner)) / 2.0;
            } else {
                solidRod();
                MURMSG(32, 0, 0, 0, SNAME.view(), shape.view());
                t.SECVAL(2, k) = D;
                t.SECVAL(4, k) = T;
            }
        }
    } else if (shape == "TUB") {
        // With S2 = 10 and S3 = 0.5 the area is pi/4 * (100 - 81) = 14.92; below, inner comes back
        // as 81 and T as 0.5.
        if (A <= 0.0) t.SECVAL(1, k) = A = kPi / 4.0 * (S2 * S2 - (S2 - 2.0 * S3) * (S2 - 2.0 * S3));
        if (A >= 0.0) {
            if (S2 > 0.0) {
                D = S2;
                const double inner = S2 * S2 - 4.0 * A / kPi;
                if (inner >= 0.0) T = (S2 - std::sqrt(inner)) / 2.0;
            } else {
                solidRod();
                MURMSG(32, 0, 0, 0, SNAME.view(), shape.view());
                t.SECVAL(2, k) = D;
            }
        }
    } else {
        MURMSG(14, 0, 0, 0, shape.view(), SNAME.view());
        return;
    }
    // Catches an area of zero or less, and a given area larger than the outline can hold, which
    // makes inner negative and leaves T at 0.
    if (D <= 0.0 || T <= 0.0) MURMSG(13, 0, 0, 0, SNAME.view(), GCODE.view());
}

void MATDEN(double RHO, int NMAT0, int& IMAT) {
    const int last = std::clamp(MODCON.NMAT, 0, model::kMaxMaterials);
    for (int i = std::max(NMAT0, 0) + 1; i <= last; ++i) {
        if (std::fabs(MATTAB.MATP1(i) - RHO) <= kTolerance) {
            IMAT = i;
            return;
        }
    }
    // Numbers run downwards from the last material in the table: 7 is followed by 6, and an empty
    // table starts at -1. INT_MIN is repeated, as subtracting from it would overflow.
    const int previous = last >= 1 ? MATTAB.MATNO(last) : 0;
    IMAT = model::appendClientMaterial(RHO, previous > INT_MIN ? previous - 1 : previous);
}

namespace model {

int appendClientMaterial(double density, int number) {
    const int last = std::clamp(MODCON.NMAT, 0, kMaxMaterials);
    // Materials stop one below the limit, as deck 3 does.
    if (last + 1 >= MODCON.MALMN || last + 1 > kMaxMaterials) {
        if (CLICRD.materialRefused == 0) MSGINP(7, MODCON.MALMN);
        CLICRD.materialRefused = 1;
        return 0;
    }
    const int m = last + 1;
    MATTAB.MATNO(m) = number;
    MATTAB.MATP1(m) = density;
    MODCON.NMAT = m;
    return m;
}

}  // namespace model

}  // namespace osk
