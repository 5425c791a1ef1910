// The reader of the client's model cards.  The cards are 132-column records of
// the scratch unit NSD9, read three times from the start: joints, groups,
// sections, SMEM rows and defaults first, then the members, then the
// non-structural members.  Lengths on group, section and non-structural cards are
// inches, joint coordinates feet plus inches.
#include "model/clientcards.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "jobcontrol/cardfields.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/cardread.h"
#include "model/ldproj.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr int kCardColumns = 132;

// Steel defaults and their presets.
enum Default : int { kJack = 1, kDensity, kDrag, kAddedMass, kGravity };
// Same order as the enum above, which counts from 1: RDMURV copies kPresets[k - 1] into DEFVAL(k),
// so the two lists have to be changed together.
const double kPresets[5] = {sp(1.0), sp(490.0), sp(0.6), sp(1.0), sp(32.2)};

// Inches to feet: 1/12 in single precision (0.0833333358168602).
constexpr double kTwelfth = sp(static_cast<float>(1.0 / 12.0));

// The fields of one client card, in fixed columns.  A numeric field that cannot
// be read gives 0; the first one is reported for the card by finish().  Fields
// are numbered in the card's order, the keyword being field 1.
class ClientCard {
public:
    explicit ClientCard(std::string_view card) : card_(card) {}

    // Columns count from 1 and both ends are included, so text(8, 11) is offset 7, length 4. The
    // direct substr calls in Reader count from 0 instead: substr(5, 3) is columns 6 to 8.
    std::string_view text(int first, int last) const {
        return card_.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    }
    int integer(int first, int last, int field) {
        int value = 0;
        if (!model::readFixedInt(text(first, last), value)) fail(field);
        return value;
    }
    // A real with `decimals` implied decimals when the field holds no point, an
    // exponent included ("15E1" with two decimals is 1.5).
    double real(int first, int last, int decimals, int field) {
        double value = 0.0;
        if (!readImplied(text(first, last), decimals, value)) fail(field);
        return value;
    }
    void finish() const {
        if (bad_ != 0) badNumberOnCard(card_, bad_);
    }

private:
    // Exists because readFixedReal drops the implied decimals as soon as there is an exponent. The
    // point is therefore written into the text and the result read with 0 implied decimals. With
    // two decimals 1234 becomes 12.34, 15E1 becomes .15E1, and 5 becomes .05.
    static bool readImplied(std::string_view field, int decimals, double& value) {
        if (decimals <= 0 || field.find('.') != std::string_view::npos) return model::readFixedReal(field, 0, value);
        // Insert the point before the last `decimals` digits of the mantissa.
        char buffer[64];
        std::size_t n = 0;
        for (const char c : field)
            if (c != ' ' && n < sizeof buffer - 8) buffer[n++] = c;
        std::size_t start = (n > 0 && (buffer[0] == '+' || buffer[0] == '-')) ? 1 : 0;
        std::size_t end = start;
        while (end < n && buffer[end] >= '0' && buffer[end] <= '9') ++end;
        // No leading digits: a blank field or a lone sign is 0 and anything else is judged by
        // readFixedReal.
        if (end == start) return model::readFixedReal(std::string_view(buffer, n), 0, value);
        const std::size_t digits = end - start;
        const std::size_t whole = digits - std::min(digits, static_cast<std::size_t>(decimals));
        std::string text(buffer, start);                                    // sign
        text.append(buffer + start, whole);                                 // integer part
        text.push_back('.');
        // The count cannot go below zero, since digits - whole is at most decimals. For the field
        // 5 with three decimals it is 3 - 1 = 2 zeros, giving .005.
        text.append(static_cast<std::size_t>(decimals) - (digits - whole), '0');  // leading zeros of the fraction
        text.append(buffer + start + whole, digits - whole);                // fraction
        text.append(buffer + end, n - end);                                 // exponent
        return model::readFixedReal(text, 0, value);
    }
    void fail(int field) {
        if (bad_ == 0) bad_ = field;
    }

    std::string_view card_;
    int bad_ = 0;
};

bool startsWith(std::string_view card, std::string_view key) { return card.substr(0, key.size()) == key; }

// Runs `take` on every record of NSD9 from the start, blank-padded or cut to 132
// columns; IUNITS cards go to their handler first.
template <class Take>
void readPass(Take&& take) {
    // Every pass starts with a rewind, so the passes do not depend on where the last one stopped.
    // The card buffer is reused for each record: take must copy what it wants to keep. An IUNITS
    // card reaches MURUNI again in every pass.
    const int unit = IOUNIT.NSD9;
    rf::rewind(unit);
    std::string record;
    std::string card(kCardColumns, ' ');
    while (rf::readLine(unit, record) == rf::kOk) {
        const std::size_t n = std::min<std::size_t>(record.size(), kCardColumns);
        card.replace(0, n, record, 0, n);
        std::fill(card.begin() + static_cast<std::ptrdiff_t>(n), card.end(), ' ');
        if (startsWith(card, "IUNITS")) MURUNI(card, kCardColumns);
        take(std::string_view(card));
    }
}

bool isBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// "0" read as a flood code is "1".
FixedText<1> floodCode(std::string_view column) {
    const FixedText<1> code(column);
    return code == "0" ? FixedText<1>("1") : code;
}

// The state of one run of the reader.
class Reader {
public:
    // Has to run before the first pass: the counts saved here separate what the tables already
    // held from what this run adds. Group g later gets geometry NGEOM0 + g, and the diagnostics
    // list starts one past each saved count. FL turns feet, FI inches and FF pounds into the units
    // of the run.
    Reader() {
        const bool metric = JOBCOM.NUNITS == 2;
        FL = metric ? sp(0.3048006) : sp(1.0);
        FI = metric ? sp(0.02540005) : kTwelfth;
        FF = metric ? sp(4.448222) : sp(1.0);
        NNODE0 = MODCON.NNODE;
        NELEM0 = MODCON.MAXE;
        NMAT0 = MODCON.NMAT;
        NGEOM0 = MODCON.NGEOM;
    }

    void passJointsAndGroups();
    void afterPass1();
    void passMembers();
    void passNonStructural();
    void geometricGroups();
    void reports() const;
    void diagnostics() const;

private:
    // Steel mass density per unit of the steel-area factor, in the run's units.
    double massDensity(double area) const {
        // Weight per cubic foot over gravity is a mass density in lb s2/ft4, which is why the
        // length factor enters four times. With the presets and area 1 it is 490 / 32.2 = 15.22,
        // in metric units about 7843 kg/m3. weight_ is 0 until afterPass1 sets it.
        return area * weight_ / CLICRD.DEFVAL(kGravity) * FF / (FL * FL * FL * FL);
    }
    int resolveJoint(int joint, int a, int b) const;
    bool flaggedCheck(int a, int b, double ed, const FixedText<1>& flood) const;
    int materialOf(int g);
    bool elementRoom();
    void appendElement(int n1, int n2, int material, int g, bool member, int kind, int out1, int out2);

    void joint(std::string_view card);
    void group(std::string_view card);
    void sect(std::string_view card);
    void smem(std::string_view card);
    void defaults(std::string_view card);
    void member(std::string_view card);
    void nonStructural(std::string_view card);

    double FL = 1.0, FI = 1.0, FF = 1.0;
    int NNODE0 = 0, NELEM0 = 0, NMAT0 = 0, NGEOM0 = 0;
    double weight_ = 0.0;
    int defaultMaterial_ = 0;
    // Indexed by group number, slot 0 unused; 0 means that no material has been found for the
    // group yet.
    std::vector<int> groupMaterial_ = std::vector<int>(model::kClientGroups + 1, 0);
    FixedText<4> previousJoint_;
    FixedText<3> previousGroup_;
    // Each flag limits the message of its full table to one per run, while the cards that no
    // longer fit are still skipped.
    bool nodesFull_ = false, sectionsFull_ = false, smemFull_ = false, elementsFull_ = false;
};

// ---------------------------------------------------------------- pass 1

void Reader::passJointsAndGroups() {
    // The cards may come in any order, because values that depend on several kinds of card are
    // worked out in afterPass1.
    readPass([this](std::string_view card) {
        if (startsWith(card, "JOINT")) joint(card);
        else if (startsWith(card, "GRUP")) group(card);
        else if (startsWith(card, "SECT")) sect(card);
        else if (startsWith(card, "SMEM")) smem(card);
        else if (startsWith(card, "DEFAULTS")) defaults(card);
    });
}

void Reader::joint(std::string_view text) {
    // A card repeating the previous joint's columns 7-10 (a heading card with blank
    // columns, the further cards of one joint) is skipped.
    const FixedText<4> name(text.substr(6, 4));
    if (name == previousJoint_) return;
    previousJoint_ = name;
    ClientCard card(text);
    const int number = card.integer(7, 10, 2);
    double feet[3], inches[3];
    // Feet stand in columns 12-18, 19-25 and 26-32, inches in 33-39, 40-46 and 47-53, for X, Y and
    // Z in turn.
    for (int k = 0; k < 3; ++k) feet[k] = card.real(12 + 7 * k, 18 + 7 * k, 2, 3 + k);
    for (int k = 0; k < 3; ++k) inches[k] = card.real(33 + 7 * k, 39 + 7 * k, 2, 6 + k);
    card.finish();
    // Catches a repeated joint that does not directly follow its first card. The first coordinates
    // stay.
    if (model::firstIndex(model::Table::Node, number) != 0) {
        MURMSG(1, number);
        return;
    }
    if (MODCON.NNODE >= std::min(MODCON.MALNN, model::kMaxNodes)) {
        if (!nodesFull_) MURMSG(8, MODCON.MALNN);
        nodesFull_ = true;
        return;
    }
    const int i = ++MODCON.NNODE;
    NODTAB.NODNO(i) = number;
    // 10 feet and 6 inches give 10.5, or about 3.2004 in metric units.
    NODTAB.X(i) = (feet[0] + inches[0] / sp(12.0)) * FL;
    NODTAB.Y(i) = (feet[1] + inches[1] / sp(12.0)) * FL;
    NODTAB.Z(i) = (feet[2] + inches[2] / sp(12.0)) * FL;
}

void Reader::group(std::string_view text) {
    const FixedText<3> code(text.substr(5, 3));
    if (code.isBlank()) return;
    if (STRDAT.NGRUP >= model::kClientGroups) {
        // IGRPOV doubles as the "already reported" flag here and in geometricGroups, and reports()
        // leaves out the correspondence table once it is set.
        if (STRDAT.IGRPOV == 0) MURMSG(2, model::kClientGroups);
        STRDAT.IGRPOV = 1;
        return;
    }
    // Compares with the last stored group only, so the segments have to follow each other
    // directly. The group keeps the values of its first segment.
    if (code == previousGroup_) {  // a further segment of a non-prismatic group
        MURMSG(6, 0, 0, 0, code.view());
        return;
    }
    previousGroup_ = code;
    ClientCard card(text);
    const double od = card.real(18, 23, 2, 4);
    const double wt = card.real(24, 29, 3, 5);
    const double ed = card.real(71, 76, 2, 7);
    card.finish();
    ClientCardTables& t = CLICRD;
    const int g = ++STRDAT.NGRUP;
    // Follows NGRUP while cards are read. Groups numbered above it later on did not come from a
    // GRUP card, which is what overrideMark tests.
    STRDAT.NGRUPC = g;
    t.GRPCOD(g) = code;
    t.GRPSEC(g) = text.substr(9, 7);
    t.GRPOD(g) = od;
    t.GRPTHK(g) = wt;
    t.GRPFLD(g) = floodCode(text.substr(69, 1));
    t.GRPEFD(g) = ed;
    t.GRPARE(g) = 0.0;
}

// Stored without being tied to any group; afterPass1 deals with the section names of the groups
// when all SECT cards have been read.
void Reader::sect(std::string_view text) {
    ClientCardTables& t = CLICRD;
    if (isBlank(text.substr(5, 7))) return;
    if (t.NSECT >= model::kClientSections) {
        if (!sectionsFull_) MURMSG(3, model::kClientSections);
        sectionsFull_ = true;
        return;
    }
    ClientCard card(text);
    const double values[5] = {card.real(19, 24, 2, 4), card.real(50, 55, 2, 5), card.real(56, 60, 3, 6),
                              card.real(61, 66, 2, 7), card.real(67, 71, 3, 8)};
    card.finish();
    const int k = ++t.NSECT;
    t.SECNAM(k) = text.substr(5, 7);
    t.SECSHP(k) = text.substr(15, 3);
    for (int v = 1; v <= 5; ++v) t.SECVAL(v, k) = values[v - 1];
}

void Reader::smem(std::string_view text) {
    ClientCardTables& t = CLICRD;
    if (t.NSMEM >= model::kClientSmemRows) {
        if (!smemFull_) MURMSG(4, model::kClientSmemRows);
        smemFull_ = true;
        return;
    }
    ClientCard card(text);
    const double values[4] = {card.real(11, 15, 0, 2), card.real(16, 20, 1, 3), card.real(21, 25, 1, 4),
                              card.real(26, 30, 1, 5)};
    card.finish();
    const int k = ++t.NSMEM;
    t.SMEM(1, k) = values[0];
    // Group diameters are in inches, and geometricGroups divides this value by one of them.
    t.SMEM(2, k) = values[1] * sp(12.0);  // feet to inches
    t.SMEM(3, k) = values[2];
    t.SMEM(4, k) = values[3];
}

// Zero means "not given": a blank field keeps the preset or the value of an earlier DEFAULTS card,
// and a default cannot be set to 0 by a card.
void Reader::defaults(std::string_view text) {
    ClientCard card(text);
    double values[5];
    for (int k = 0; k < 5; ++k) values[k] = card.real(11 + 10 * k, 20 + 10 * k, 0, 2 + k);
    card.finish();
    for (int k = 1; k <= 5; ++k)
        if (values[k - 1] != 0.0) CLICRD.DEFVAL(k) = values[k - 1];
}

void Reader::afterPass1() {
    ClientCardTables& t = CLICRD;
    // Must come first, as massDensity uses weight_, and can only be done now that every DEFAULTS
    // card has been seen.
    weight_ = t.DEFVAL(kJack) * t.DEFVAL(kDensity);
    defaultMaterial_ = model::appendClientMaterial(massDensity(1.0), -1);
    for (int g = 1; g <= STRDAT.NGRUP; ++g) {
        if (!t.GRPSEC(g).isBlank()) MURSEC(t.GRPSEC(g), t.GRPCOD(g), t.GRPOD(g), t.GRPTHK(g));
        // geometricGroups replaces such a group by a solid rod of one inch, so the material has to
        // carry the real amount of steel. The factor is the tube's steel section over that of the
        // rod: diameter 10 and wall 0.5 give 100 - 81 = 19, hence 19 times the plain density. The
        // same condition stands in geometricGroups; the two must agree.
        if (t.GRPEFD(g) < 0.0 || t.GRPFLD(g).isBlank()) {
            const double d = t.GRPOD(g), thk = t.GRPTHK(g);
            t.GRPARE(g) = d * d - (d - 2.0 * thk) * (d - 2.0 * thk);
        }
    }
}

// ---------------------------------------------------------------- members

int Reader::resolveJoint(int joint, int a, int b) const {
    // A joint that is not found gives node 0 after the message, and the callers still store the
    // element with it.
    const int index = model::firstIndex(model::Table::Node, joint);
    if (index == 0) MURMSG(9, joint, a, b);
    return index;
}

// Flags a member whose effective diameter is negative ("@" when its flood code is
// "3", then not stored, else "*") or whose flood code is "3" ("#").  false when
// the member is not stored.
bool Reader::flaggedCheck(int a, int b, double ed, const FixedText<1>& flood) const {
    int mark = 0;
    if (ed < 0.0) mark = flood == "3" ? model::kFlagSkipped : model::kFlagRod;
    else if (flood == "3") mark = model::kFlagNoWall;
    if (mark == 0) return true;
    ClientCardTables& t = CLICRD;
    // Counts on past the end of the table, so readers of the table have to limit the count
    // themselves, as reports() does.
    const int n = ++t.NFLAG;
    if (n <= model::kClientFlagged) {
        t.FLGJA(n) = a;
        t.FLGJB(n) = b;
        t.FLGMRK(n) = mark;
    }
    return mark != model::kFlagSkipped;
}

// The material of a member of group g: a group whose steel is carried by its
// material gets the material of its density (the first within 0.001, or a new
// one), any other the default material.
int Reader::materialOf(int g) {
    if (g < 1 || g > model::kClientGroups || CLICRD.GRPARE(g) <= 0.0) return defaultMaterial_;
    // MATDEN is asked once per group and the answer kept. If it leaves m at 0 the member falls
    // back to the default material, and the next member of the group asks again.
    if (groupMaterial_[static_cast<std::size_t>(g)] == 0) {
        int m = 0;
        MATDEN(massDensity(CLICRD.GRPARE(g)), NMAT0, m);
        groupMaterial_[static_cast<std::size_t>(g)] = m;
    }
    const int m = groupMaterial_[static_cast<std::size_t>(g)];
    return m != 0 ? m : defaultMaterial_;
}

bool Reader::elementRoom() {
    if (MODCON.MAXE < std::min(MODCON.MALEN, model::kMaxElements)) return true;
    if (!elementsFull_) MURMSG(10, MODCON.MALEN);
    elementsFull_ = true;
    return false;
}

void Reader::appendElement(int n1, int n2, int material, int g, bool member, int kind, int out1, int out2) {
    // The caller must have had true from elementRoom(), as nothing is checked here. The geometry
    // number is given out before its row exists; geometricGroups fills row NGEOM0 + g for the same
    // g. The third load word is 0 for a member and 1 for a non-structural element.
    const int e = ++MODCON.MAXE;
    const int words[6] = {n1, n2, 0, material, NGEOM0 + g, model::kTUBE};
    for (int w = 1; w <= 6; ++w) ELMTAB.ELEM(w, e) = words[w - 1];
    ELMREF(e) = 0;
    const int load[5] = {0, kind, member ? 0 : 1, out1, out2};
    for (int w = 1; w <= 5; ++w) ELMTAB.LOADET(w, e) = load[w - 1];
    ++ELMTAB.NELTYP(model::kTUBE, 1);
    if (member) ++STRDAT.NELST;
}

void Reader::passMembers() {
    readPass([this](std::string_view card) {
        // Cards with both joint fields blank, such as headings, are passed over.
        if (startsWith(card, "MEMBER") && !isBlank(card.substr(7, 8))) member(card);
    });
}

// The group is settled by MURGRP before the flag test. The room test follows, so a member that is
// not stored cannot raise the "table full" message, and materialOf comes last, so no material is
// made for a member that is dropped.
void Reader::member(std::string_view text) {
    ClientCard card(text);
    const int a = card.integer(8, 11, 2);
    const int b = card.integer(12, 15, 3);
    const FixedText<3> code(text.substr(16, 3));
    double ed = card.real(73, 78, 2, 5);
    card.finish();
    FixedText<1> flood = floodCode(text.substr(79, 1));
    const int n1 = resolveJoint(a, a, b);
    const int n2 = resolveJoint(b, a, b);
    int g = 0;
    MURGRP(0, a, b, code, ed, flood, 0.0, 0.0, model::kClientGroups, g);
    if (!flaggedCheck(a, b, ed, flood)) return;
    if (!elementRoom()) return;
    appendElement(n1, n2, materialOf(g), g, true, 0, 0, 0);
}

void Reader::passNonStructural() {
    readPass([this](std::string_view card) {
        if (startsWith(card, "NONSTR")) nonStructural(card);
    });
}

void Reader::nonStructural(std::string_view text) {
    ClientCard card(text);
    int a = card.integer(8, 11, 2);
    int b = card.integer(12, 15, 3);
    const int increment = card.integer(16, 19, 4);
    // A blank or zero count, here and for the multiplicity, means one.
    const int repetitions = std::max(card.integer(20, 21, 5), 1);
    const FixedText<3> code(text.substr(21, 3));
    const int multiplicity = std::max(card.integer(25, 26, 7), 1);
    const FixedText<1> loadType(text.substr(26, 1));
    const double diameter = card.real(28, 33, 2, 9);
    const double thickness = card.real(34, 39, 3, 10);
    const double segments[3] = {card.real(45, 49, 0, 11), card.real(50, 54, 0, 12), card.real(55, 59, 0, 13)};
    const FixedText<1> projectionType(text.substr(70, 1));
    int member1 = card.integer(72, 75, 15);
    int member2 = card.integer(76, 79, 16);
    card.finish();
    FixedText<1> flood = floodCode(text.substr(79, 1));

    if (code.isBlank() && diameter == 0.0 && thickness == 0.0) MURMSG(7, a, b);
    if (segments[0] != 0.0 || segments[1] != 0.0 || segments[2] != 0.0) MURMSG(33, a, b);
    // Load type M with P gives 2 and M with a blank gives 3. Everything else stays 1, including M
    // with an unknown projection type, which is reported below.
    int kind = 1;
    if (loadType == "M") {
        if (projectionType == "P") kind = 2;
        else if (projectionType.isBlank()) kind = 3;
    }
    if (!(loadType.isBlank() || loadType == "M")) MURMSG(15, a, b, 0, loadType.view());
    if (!(projectionType.isBlank() || projectionType == "P")) MURMSG(16, a, b, 0, projectionType.view());
    // The product is below 1 when either member joint is 0 or their signs differ. The card is
    // still processed.
    if (loadType == "M" && static_cast<long long>(member1) * member2 < 1) MURMSG(17, a, b);

    // Joints 101 and 102 with increment 10 and three repetitions give 101-102, 111-112 and
    // 121-122; a multiplicity of 2 stores each of these twice.
    for (int r = 1; r <= repetitions; ++r) {
        const int n1 = resolveJoint(a, a, b);
        const int n2 = resolveJoint(b, a, b);
        double ed = 0.0;
        int g = 0;
        MURGRP(1, a, b, code, ed, flood, diameter, thickness, model::kClientGroups, g);
        // Leaves the whole card, so later repetitions are not generated either. ed starts at 0 in
        // each round, so a negative value here can only come from MURGRP.
        if (!flaggedCheck(a, b, ed, flood)) return;
        const int material = materialOf(g);
        int out1 = 0, out2 = 0;
        // Worked out once per repetition and shared by its multiple elements, which differ in
        // nothing but their number.
        LDPROJ(1, kind, model::kTUBE, member1, member2, a, b, out1, out2);
        for (int k = 1; k <= multiplicity; ++k) {
            if (!elementRoom()) return;
            appendElement(n1, n2, material, g, false, kind, out1, out2);
        }
        a += increment;
        b += increment;
        // A member node that was not given stays not given.
        if (member1 != 0) member1 += increment;
        if (member2 != 0) member2 += increment;
    }
}

// ---------------------------------------------------------------- geometric groups

void Reader::geometricGroups() {
    // Runs after both element passes, since NGRUP can exceed the number of GRUP cards by then and
    // every group needs its row.
    const ClientCardTables& t = CLICRD;
    const double kSmallCoefficient = sp(0.001);
    const double kRounding = sp(0.1);
    const int limit = std::min(MODCON.MALGN, model::kMaxGeometries);
    for (int g = 1; g <= STRDAT.NGRUP; ++g) {
        const int c = NGEOM0 + g;
        if (c > limit) {
            if (STRDAT.IGRPOV == 0) MURMSG(11, MODCON.MALGN);
            STRDAT.IGRPOV = 1;
            return;
        }
        double D = t.GRPOD(g), T = t.GRPTHK(g);
        const FixedText<1>& F = t.GRPFLD(g);
        const double ED = t.GRPEFD(g);
        double CD = t.DEFVAL(kDrag), CA = t.DEFVAL(kAddedMass);
        const double P3 = F == "2" ? 1.0 : 0.0;
        if (F == "3") T = 0.0;
        // The wall of 0.5 fills the diameter of 1. The steel mass comes from the material density
        // prepared in afterPass1, and SMEM rows are not applied to the rod.
        if (ED < 0.0 || F.isBlank()) {  // a solid rod of one inch
            D = 1.0;
            T = 0.5;
            CD = CA = kSmallCoefficient;
        } else {
            if (ED > 0.0 && D > 0.0) {
                // The coefficients refer to the real diameter, so drag is scaled by the ratio and
                // added mass by its square. For D = 20 and ED = 30, 0.6 becomes 0.9 and 1.0
                // becomes 2.25.
                const double r = ED / D;
                CD *= r;
                CA *= r * r;
            }
            // An SMEM row applies to a group of a real diameter.
            for (int k = 1; k <= t.NSMEM && D > 0.0; ++k) {
                // Compares whole inches after adding 0.1, so 29.95 matches a row for 30 while
                // 29.85 does not. The first matching row wins.
                if (std::trunc(t.SMEM(1, k) + kRounding) != std::trunc(ED + kRounding)) continue;
                // The row replaces the values scaled above instead of adding to them. A row of 2.5
                // feet (30 inches), 0.7 and 2.0 on D = 20 gives the ratio 1.5, CD = 1.05 and CA =
                // 2.0 * 2.25 - 1 = 3.5.
                const double r = t.SMEM(2, k) / D;
                CD = t.SMEM(3, k) * r;
                CA = t.SMEM(4, k) * r * r - 1.0;
                break;
            }
        }
        GEOTAB.GEONO(c) = g;
        GEOTAB.GEOTYP(c) = model::kTUBE;
        const double values[7] = {D * FI, T * FI, P3, 0.0, 0.0, CD, CA};
        for (int k = 1; k <= 7; ++k) GEOTAB.P(k, c) = values[k - 1];
        MODCON.NGEOM = c;
    }
}

// ---------------------------------------------------------------- reports

// " " or the mark of a group created by an override.
std::string_view overrideMark(int g, std::string_view mark) {
    // Groups coded *** also lie above NGRUPC, but their code already shows their origin, so they
    // get no mark.
    return g > STRDAT.NGRUPC && !(CLICRD.GRPCOD(g) == "***") ? mark : std::string_view(" ");
}

void correspondenceHeading(int lp) {
    PAGHDR();
    rf::write(lp, "(A,10X,A)",
              {"0", "* * * * M U R V   G R U P   T O   G E O M   C O R R E S P O N D E N C E   T A B L E * * * *"});
    rf::write(lp, "(11X,A)",
              {"        - - - -   - - - -   - -   - - - -   - - - - - - - - - - - - - -   - - - - -"});
    rf::writeLine(lp, "");
    rf::write(lp, "(19X,A)", {"GEOM    GRUP    DIA      THK      CD     CA   FLOOD   OFFSET    OFFSET "});
    rf::write(lp, "(19X,A)", {" ID     CODE    (FT)     (FT)                  CODE   1-(FT)    2-(FT) "});
    rf::writeLine(lp, "");
}

void Reader::reports() const {
    const int lp = IOUNIT.LPRINT;
    const ClientCardTables& t = CLICRD;
    PAGHDR();
    rf::write(lp, "(A,30X,A)", {"0", "* * * * M U R V   D E F A U L T S   S U M M E R Y * * * *"});
    rf::write(lp, "(31X,A)", {"        - - - -   - - - - - - - -   - - - - - - - "});
    rf::writeLine(lp, "");
    const char* const labels[5] = {"STEEL WEIGHT JACK FACTOR     = ", "STEEL DENSITY (LB/FT**3)     = ",
                                   "DRAG COEFFICIENT             = ", "ADDED MASS COEFFICIENT       = ",
                                   "GRAVITY CONSTANT (FT/SEC**2) = "};
    for (int k = 1; k <= 5; ++k) {
        if (k > 1) rf::writeLine(lp, "");
        rf::write(lp, "(39X,A,F10.5)", {labels[k - 1], t.DEFVAL(k)});
    }

    // After an overflow some groups may have no geometry row, so the table is not printed.
    if (STRDAT.IGRPOV == 0) {
        for (int g = 1; g <= STRDAT.NGRUP; ++g) {
            if ((g - 1) % 50 == 0) correspondenceHeading(lp);
            const int c = NGEOM0 + g;
            rf::write(lp, "(19X,I4,4X,A,A,2F9.4,2F7.2,F6.1,2F10.3)",
                      {g, t.GRPCOD(g), overrideMark(g, "#"), GEOTAB.P1(c), GEOTAB.P2(c), GEOTAB.P6(c), GEOTAB.P7(c),
                       GEOTAB.P3(c), GEOTAB.P4(c), GEOTAB.P5(c)});
        }
        if (STRDAT.NGRUP > STRDAT.NGRUPC) {
            rf::writeLine(lp, "");
            rf::writeLine(lp, "");
            rf::write(lp, "(5X,A)",
                      {"# - THIS GRUP WAS CREATED FROM THE GRUP SHOWN BECAUSE THE EFFECTIVE DIAMETER OR FLOOD CODE "
                       "WAS OVERRIDDEN ON A MEMBER CARD."});
            rf::write(lp, "(3X,A)",
                      {"*** - THIS GRUP WAS CREATED USING THE DIAMETER AND THICKNESS GIVEN ON A NONSTR CARDS."});
        }
    }

    if (t.NFLAG > 0) {
        MURMSG(31);
        static constexpr char kMarks[4] = {' ', '*', '@', '#'};
        const int listed = std::min(t.NFLAG, model::kClientFlagged);
        std::string line;
        // 5 + 4 + 1 + 4 + 1 characters; a change of the format below needs a new length here.
        // Eight entries make a line of 120 columns.
        constexpr std::size_t kEntry = 15;  // 5X, I4, "-", I4, mark
        char entry[kEntry];
        for (int k = 1; k <= listed; ++k) {
            const int mark = t.FLGMRK(k);
            // The mark stored by flaggedCheck is the index into kMarks, so the order of the
            // characters has to follow the flag constants.
            const char m[2] = {mark >= 1 && mark <= 3 ? kMarks[mark] : ' ', '\0'};
            rf::writeText(std::span<char>(entry, kEntry), "(5X,I4,A,I4,A)", {t.FLGJA(k), "-", t.FLGJB(k), m});
            line.append(entry, kEntry);
            if (k % 8 == 0 || k == listed) {
                rf::writeLine(lp, line);
                line.clear();
            }
        }
    }
}

void Reader::diagnostics() const {
    const int lu = IOUNIT.LDEBUG;
    rf::writeLine(lu, "0STARTING RDMURV DIAGNOSTICS");

    rf::writeLine(lu, "0      NODE     JOINT     XYZ COORDINATES");
    for (int i = NNODE0 + 1; i <= MODCON.NNODE; ++i)
        rf::write(lu, "(2I10,5X,3F15.4)", {i, NODTAB.NODNO(i), NODTAB.X(i), NODTAB.Y(i), NODTAB.Z(i)});

    const std::string_view elementHeading =
        "0      BEAM      JT-1      JT-2    NODE-1    NODE-2      MATL      GEOM      TYPE";
    rf::writeLine(lu, elementHeading);
    for (int e = NELEM0 + 1; e <= MODCON.MAXE; ++e) {
        // Repeats the heading where the non-structural elements begin, but not right after the
        // first heading when there are no members.
        if (e == STRDAT.NELST + 1 && e > NELEM0 + 1) rf::writeLine(lu, elementHeading);
        rf::write(lu, "(8I10)",
                  {e, model::userNode(ELMTAB.ELEM(1, e)), model::userNode(ELMTAB.ELEM(2, e)), ELMTAB.ELEM(1, e),
                   ELMTAB.ELEM(2, e), ELMTAB.ELEM(4, e), ELMTAB.ELEM(5, e), ELMTAB.ELEM(6, e)});
    }

    rf::writeLine(lu, "0      MATL        ID   DENSITY");
    for (int m = NMAT0 + 1; m <= MODCON.NMAT; ++m)
        rf::write(lu, "(2I10,F10.2)", {m, MATTAB.MATNO(m), MATTAB.MATP1(m)});

    rf::writeLine(lu,
                  "0      GEOM        ID      GRUP      TYPE   DIA(FT)   THK(FT)     FLOOD  OFFSET-1  OFFSET-2        CD"
                  "        CA");
    for (int c = NGEOM0 + 1; c <= MODCON.NGEOM; ++c) {
        const int g = GEOTAB.GEONO(c);
        // The number is checked before it is used as an index into the group codes.
        const bool known = g >= 1 && g <= model::kClientGroups;
        rf::write(lu, "(2I10,6X,A,A,I10,7F10.5)",
                  {c, g, known ? CLICRD.GRPCOD(g).view() : std::string_view("   "),
                   known ? overrideMark(g, "*") : std::string_view(" "), GEOTAB.GEOTYP(c), GEOTAB.P1(c), GEOTAB.P2(c),
                   GEOTAB.P3(c), GEOTAB.P4(c), GEOTAB.P5(c), GEOTAB.P6(c), GEOTAB.P7(c)});
    }
}

}  // namespace

// The order of the calls matters: elements look up joints and groups, so those are read in full
// first; members precede non-structural elements, which keeps the two kinds in separate blocks;
// the geometry rows need the final list of groups. With the option at 0 no table is touched.
void RDMURV() {
    const TraceSetting trace = traceSetting("RDMURV");
    if (trace.entry != 0) {
        rf::writeLine(IOUNIT.LDEBUG, "1STARTING RDMURV ROUTINE");
        rf::writeLine(IOUNIT.LDEBUG, "");
        rf::write(IOUNIT.LDEBUG, "(A,I5)", {" IOPT(18)=", JOBCOM.IOPT(opt::MURV)});
    }
    if (JOBCOM.IOPT(opt::MURV) == 0) return;

    ClientCardTables& t = CLICRD;
    for (int k = 1; k <= 5; ++k) t.DEFVAL(k) = kPresets[k - 1];
    t.NSECT = 0;
    t.NSMEM = 0;
    t.NFLAG = 0;
    t.materialRefused = 0;
    STRDAT.NGRUP = 0;
    STRDAT.IGRPOV = 0;
    // The group count has just gone back to 0, so an index built over earlier groups must not be
    // used again.
    model::invalidateClientGroupIndex();

    Reader reader;
    reader.passJointsAndGroups();
    reader.afterPass1();
    reader.passMembers();
    reader.passNonStructural();
    reader.geometricGroups();
    reader.reports();
    if (trace.level != 0) reader.diagnostics();
}

}  // namespace osk
