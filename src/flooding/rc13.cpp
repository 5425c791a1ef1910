#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "flooding/chkfld.h"
#include "flooding/combinedbarge.h"
#include "flooding/fldtables.h"
#include "flooding/flooding.h"
#include "flooding/floodstep.h"
#include "flooding/fldutil.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "loads/deckcards.h"
#include "model/cardread.h"
#include "model/kernels/vecmat.h"
#include "model/launchblocks.h"
#include "model/nodestructures.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {

namespace {

using model::Table;

bool option(int k) { return JOBCOM.IOPT(k) != 0; }


// Card kinds, in the order of the keyword table.
enum Kind : int {
    kTube = 1, kEtub, kOpen, kClos, kCtub, kFini, kOpnd, kClnd, kVtub, kSmem, kVtol, kFtol, kOpvl, kClvl
};
constexpr const char kKinds[] = "TUBEETUBOPENCLOSCTUBFINIOPNDCLNDVTUBSMEMVTOLFTOLOPVLCLVL";
constexpr int kKindCount = 14;

// The fields of one flooding card.  Fixed columns from input version 5.0 on:
// kind 12-15, structure 16-20; in the 4.0 layout the structure is in 11-15, the
// kind in 17-20 and only the fields of the member-card layout exist (the valve
// nodes, names, valve times and tolerances of the other layouts read blank).
// Comma form: field 2 the kind and field 3 the structure (4.0: the reverse),
// then the fields in the order of the fixed layout.
class FloodCard {
public:
    explicit FloodCard(std::string_view card) : card_(card), decoder_(card), old_(JOBCOM.NEWFRM == 1) {
        if (decoder_.comma()) {
            int status = 0;
            CRDFLD(card, fields_, status);
        }
    }

    bool oldLayout() const { return old_; }
    FixedText<4> kind() const { return old_ ? decoder_.word(17, 20, 3) : decoder_.word(12, 15, 2); }
    int structure() { return old_ ? decoder_.integer(11, 15, 2) : decoder_.integer(16, 20, 3); }
    int integer(int first, int last, int f) { return decoder_.integer(first, last, f); }
    double real(int first, int last, int f) { return decoder_.real(first, last, 0, f); }
    FixedText<4> word(int first, int last, int f) const { return decoder_.word(first, last, f); }
    // A field of the layouts other than the member cards: blank in the 4.0 layout.
    int extraInteger(int first, int last, int f) { return old_ ? 0 : integer(first, last, f); }
    double extraReal(int first, int last, int f) { return old_ ? 0.0 : real(first, last, f); }
    FixedText<4> extraWord(int first, int last, int f) const { return old_ ? FixedText<4>() : word(first, last, f); }
    // A 5-character name: the columns, or the comma field from its first non-blank.
    FixedText<5> extraName(int first, int last, int f) const {
        if (old_) return {};
        if (!decoder_.comma()) return FixedText<5>(card_.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
        const std::string_view text = fields_(f).view();
        const std::size_t start = text.find_first_not_of(' ');
        return start == std::string_view::npos ? FixedText<5>() : FixedText<5>(text.substr(start));
    }
    void finish() const { decoder_.finish(); }

private:
    std::string_view card_;
    model::CardDecoder decoder_;
    CardFields fields_;
    bool old_;
};

// The member-card fields (the VTUB layout where it differs).
struct MemberFields {
    int structure = 0, node1 = 0, node2 = 0, element = 0, material = 0, geometry = 0;
    double percent1 = 0.0, percent2 = 0.0;  // VTUB: initial percentage and gas percentage
    FixedText<4> indicator;
    double start = 0.0, finish = 0.0;
    int valve[4] = {};  // flood wall, flood pipe, vent wall, vent pipe
    FixedText<5> name;
};

MemberFields readMember(FloodCard& card, bool valveLayout) {
    MemberFields m;
    m.structure = card.structure();
    m.node1 = card.integer(21, 25, 4);
    m.node2 = card.integer(26, 30, 5);
    m.element = card.integer(31, 35, 6);
    m.material = card.integer(36, 40, 7);
    m.geometry = card.integer(41, 45, 8);
    m.percent1 = card.real(46, 50, 9);
    m.percent2 = card.real(51, 55, 10);
    if (valveLayout) {
        for (int i = 0; i < 4; ++i) m.valve[i] = card.extraInteger(56 + 5 * i, 60 + 5 * i, 11 + i);
        m.name = card.extraName(76, 80, 15);
    } else {
        m.indicator = card.word(57, 60, 11);
        m.start = card.real(61, 70, 12);
        m.finish = card.real(71, 80, 13);
    }
    return m;
}

// A member card the analysis passes over (a member of a barge it leaves out, a
// tank of the trailing barge): what the checks at the end of the deck need of
// it.  It takes no member number and makes no element.
struct PassedMember {
    int label = 0;
    int type = 0;  // as a member's first integer parameter: 0 tube, 2 valve-flooded, 3 supermember tube
    int node1 = 0, node2 = 0, material = 0, geometry = 0;  // internal indices, 0 when absent
    bool seaWater = false;  // material 0 before the deck added the flood material
    int valve[4] = {};     // internal indices of the valve nodes, 0 when none
    double density = 0.0;  // its flood density, a supermember tube's that of its group's tube before it
    FixedText<5> name;     // a valve-flooded member's name as its card gives it
};

// A member card in card order: the element of a member taken, or the place
// (1-based) of a card passed over among them.
struct DeckMember {
    int element = 0;
    int passed = 0;
};

// What the deck reader carries from card to card.
struct DeckState {
    bool flotation = false;
    double endTime = 0.0;    // T, the simulated time at the end of the analysis
    double startTime = 0.0;  // t0
    int elements = 0;        // running element count
    int members = 0;         // member numbers given so far
    int floodMaterial = 0;   // user number of the flood material
    bool materialMade = false;  // at the deck's first card that is not passed over
    int master = 0;          // current master member, 0 none
    int masterStructure = 0;
    int masterMaterial = 0;  // user number of the material of the latest VTUB card
    bool namedVtub = false;
    FixedText<5> lastName;   // name of the latest VTUB card
    std::unique_ptr<class ElementsByNodes> byNodes;  // for OPND and CLND, built at the first
    std::unique_ptr<model::NodeStructures> nodeStructures;  // for the members of a launch, built at the first
    int passedOver = 0;      // members of the barge that option STR1 leaves out
    std::vector<FixedText<5>> passedNames;  // the names of the valve-flooded members passed over
    std::vector<PassedMember> passed;       // the member cards passed over, in card order
    std::vector<DeckMember> order;          // the members taken and the cards passed over, in card order
    // The deck as a run that took every card would read it, for the checks of the
    // cards passed over; the cards taken never see these.
    int anyMasterStructure = 0;    // structure of the latest card that heads a supermember, 0 none
    int anyVtubMaterial = 0;       // user number of the material of the latest VTUB card
    double groupDensity[3] = {};   // flood density of the latest card passed over, not SMEM, per structure
    std::unordered_set<int> passedElementNumbers;  // the element numbers of the cards passed over (FLOD)
    int anyEvents = 0;             // valve events kept
    double anyLastEvent = 0.0;     // time of the latest of them
    int valveCards = 0;            // OPVL and CLVL cards read, those ignored and passed over too
    // The cards of the current flood sequence: taken or read, and passed over.
    int sequenceOwn = 0, sequencePassed = 0;
};

// The smallest material number 1-99999 not in use.
int freeMaterialNumber() {
    for (int n = 1; n <= 99999; ++n)
        if (model::firstIndex(Table::Material, n) == 0) return n;
    return 0;
}

// The sea water's material the table holds: the one this run's flooding deck added
// or took for an earlier analysis, else one the restart file this run took its
// model from holds, added by the flooding deck of the run that wrote it (the
// table's last material, of the water density and no gas density, as the file
// gives it, and the smallest number the others leave free, which no element of the
// model uses).  Its user number, or 0 when the table holds none.  A material of a
// new run's model cards is never taken for it.
int heldFloodMaterial() {
    if (FLDRUN.seaWater != 0 && model::firstIndex(Table::Material, FLDRUN.seaWater) != 0) return FLDRUN.seaWater;
    const int m = MODCON.NMAT;
    if (JOBCOM.IRSTAG == 0 || m < 1 || m > model::kMaterialCapacity) return 0;
    if (MATTAB.MATP1(m) != MODCON.RHOW || MATTAB.MATP2(m) != 0.0) return 0;
    const int number = MATTAB.MATNO(m);
    if (number < 1 || model::firstIndex(Table::Material, number) != m) return 0;
    for (int n = 1; n < number; ++n)
        if (model::firstIndex(Table::Material, n) == 0) return 0;
    const int elements = std::clamp(static_cast<int>(STRDAT.NELTOT), 0, model::kMaxElements);
    for (int e = 1; e <= elements; ++e)
        if (std::abs(ELMTAB.ELEM(6, e)) != model::kQPPL && ELMTAB.ELEM(4, e) == m) return 0;  // QPPL: a node there
    return number;
}

// The flood material; a restart takes the one its file holds and a later analysis
// the one of the first, so that the sea water is never added again.  Made once, at
// the first card of the deck that is not passed over and goes with none passed
// over (a valve event of a member passed over, the FINI of a flood sequence of
// them): a deck whose cards are all members of a barge the analysis leaves out
// adds nothing to the model.
void createFloodMaterial(DeckState& st) {
    if (st.materialMade) return;
    st.materialMade = true;
    st.floodMaterial = heldFloodMaterial();
    if (st.floodMaterial == 0) {
        st.floodMaterial = freeMaterialNumber();
        const int limit = std::min(MODCON.MALMN, model::kMaxMaterials);
        if (MODCON.NMAT >= limit || st.floodMaterial == 0) {
            CHKFLD(0, 11, MODCON.MALMN);
            return;
        }
        const int m = ++MODCON.NMAT;
        MATTAB.MATNO(m) = st.floodMaterial;
        MATTAB.MATP1(m) = MODCON.RHOW;
        MATTAB.MATP2(m) = 0.0;
    }
    FLDRUN.seaWater = st.floodMaterial;
}

// NUMLOC on a user number; the internal index, or 0 (reported there) when absent.
int locate(int kind, int number, int label) {
    const Table table = kind == 2 ? Table::Material : kind == 3 ? Table::Geometry : Table::Node;
    const bool found = number != 0 && model::firstIndex(table, number) != 0;
    int word = number;
    NUMLOC(kind, word, label, 0, 0);
    return found ? word : 0;
}

int elementLimit() { return std::min(MODCON.MALEN, model::kMaxElements); }

// Common step 2: false (after the fatal message) when no further member fits.
// A card passed over counts the cards passed over before it, as a run that took
// them all would.
bool roomForMember(const DeckState& st, bool flotationTube, bool passed) {
    const int before = passed ? static_cast<int>(st.passed.size()) : 0;
    if (st.elements + before >= elementLimit()) {
        MSGINP(6, MODCON.MALEN);
        return false;
    }
    const int limit = flotationTube ? flood::kMaxMembers : flood::kMaxLaunchMembers;
    if (st.members + before >= limit) {
        CHKFLD(0, 7, limit);
        return false;
    }
    return true;
}

// A launch floats the jacket and each barge as structures of their own, so a
// member of one structure between nodes that only another structure's elements
// use is a slip (a flotation of the jacket on its barge makes the two structure 1,
// and its flooding deck names the barge's tanks so): an input error of its card.
// True when the member was refused so.
bool foreignMember(DeckState& st, int node1, int node2, int structure, int label) {
    if (!st.nodeStructures) st.nodeStructures = std::make_unique<model::NodeStructures>();
    const int other = st.nodeStructures->foreignStructure(node1, node2, structure);
    if (other != 0) CHKFLD(0, 34, label, structure, other, st.flotation ? 1.0 : 0.0);
    return other != 0;
}

// What becomes of a member card of a structure: taken, passed over as a member
// of a barge the analysis leaves out or as a tank of the trailing barge (which
// takes no flooded members), or refused.
enum class InRun { Taken, PassedOver, TrailingBarge, Refused };

// A member of a structure the run does not have would be passed over, its water
// left out of the analysis: an input error of its card.  In a flotation of the
// jacket on its barge the two float as structure 1 (a barge of tracks only has
// no tanks of its own to name).  Only a barge of the model that the analysis
// leaves out (option STR1, the jacket alone, in this run or in the launch it
// continues; its deck 13 carried from the full launch) has its members passed
// over as asked; and the trailing barge of a model that has one, in a launch as
// in a flotation, its tanks with a warning each.
InRun structureInRun(const DeckState& st, int structure, int label) {
    // The trailing barge takes no flooded members; a run without one does not have it.
    const bool trailingBarge = structure == 3 && STRDAT.NELS(3) > 0;
    if (trailingBarge) {
        CHKFLD(0, 1);
        return InRun::TrailingBarge;
    }
    if (st.flotation && JOBCOM.ISTAFL == 1) {
        if (structure == 1) return InRun::Taken;
        // The barge's own elements, as they stood before the two became one body.
        const int bargeElements = std::max<int>(STRDAT.NELS(2), CMBBRG.ownElements);
        CHKFLD(0, 35, label, structure, bargeElements > 0 ? 1 : 2);
        return structure == 3 ? InRun::Refused : InRun::Taken;  // a tank of the barge keeps its row
    }
    if (structure == 3) {
        CHKFLD(0, 35, label, structure, 0);
        return InRun::Refused;
    }
    if (structure <= STRDAT.NSTRUC) return InRun::Taken;
    if (STRDAT.NELS(structure) > 0) return InRun::PassedOver;
    CHKFLD(0, 35, label, structure, 0);
    return InRun::Taken;
}

// A member's geometry (internal index geo, 0 when not found) is of its own kind:
// VTUB for a valve-flooded tube, TUBE for every other.
void checkGeometryType(int geo, int type, int number, int label) {
    const int wanted = type == model::kVTUB ? model::kVTUB : model::kTUBE;
    if (geo != 0 && GEOTAB.GEOTYP(geo) != wanted) CHKFLD(0, 13, label, number);
}

double materialDensity(int mat) { return mat >= 1 && mat <= MODCON.NMAT ? MATTAB.MATP1(mat) : 0.0; }

// Common steps 3 to 8: the member number, its element and the counts.  Returns k.
// A card passed over gets the same checks in the same order (its element number
// against those in use, its nodes, material and geometry looked up, the
// geometry's kind) and takes no number: it is kept for the checks at the end of
// the deck, the barge's counted for the warning there.  Returns 0 for it.
// material: the user number, 0 for the sea water not added (a card passed over).
int createMember(DeckState& st, const MemberFields& m, int structure, int material, int type, int label, InRun in) {
    const bool passed = in != InRun::Taken;
    const bool flod = option(opt::FLOD);
    const bool inUse = m.element != 0 && (model::firstIndex(Table::Element, m.element) != 0 ||
                                          (passed && flod && st.passedElementNumbers.count(m.element) != 0));
    if (inUse) MSGINP(39, m.element);
    if (passed) {
        const int n1 = locate(1, m.node1, label);
        const int n2 = locate(1, m.node2, label);
        const int mat = material != 0 ? locate(2, material, label) : 0;
        const int geo = locate(3, m.geometry, label);
        checkGeometryType(geo, type, m.geometry, label);
        // A jacket member given on the barge's structure by a slip is refused, not passed over.
        const bool slip = in == InRun::PassedOver && foreignMember(st, n1, n2, structure, label);
        if (in == InRun::PassedOver && !slip) ++st.passedOver;
        if (flod && m.element != 0) st.passedElementNumbers.insert(m.element);
        PassedMember p;
        p.label = label;
        p.node1 = n1;
        p.node2 = n2;
        p.material = mat;
        p.geometry = geo;
        p.seaWater = material == 0;
        p.density = material != 0 ? materialDensity(mat) : MODCON.RHOW;
        st.passed.push_back(p);
        st.order.push_back({0, static_cast<int>(st.passed.size())});
        return 0;
    }
    const int k = ++st.members;
    const int e = ++st.elements;
    MODCON.MAXE = e;
    ELMTAB.ELEMNO(e) = flod ? m.element : 0;
    ++NCFMEM(NOFSEQ, structure);
    const int n1 = locate(1, m.node1, label);
    const int n2 = locate(1, m.node2, label);
    const int mat = locate(2, material, label);
    const int geo = locate(3, m.geometry, label);
    ELMTAB.ELEM(1, e) = n1;
    ELMTAB.ELEM(2, e) = n2;
    ELMTAB.ELEM(3, e) = k;
    ELMTAB.ELEM(4, e) = mat;
    ELMTAB.ELEM(5, e) = geo;
    ELMTAB.ELEM(6, e) = type;
    for (int i = 1; i <= 5; ++i) ELMTAB.LOADET(i, e) = 0;
    ELMREF(e) = 0;
    checkGeometryType(geo, type, m.geometry, label);
    if (!st.flotation && structure <= STRDAT.NSTRUC) foreignMember(st, n1, n2, structure, label);
    ICFPAR(9, k) = structure;
    ICFPAR(10, k) = NOFSEQ;
    FLDGRP.label(k) = label;
    st.order.push_back({e, 0});
    return k;
}

// A card passed over as a member of the given type of its structure's group.
void passedAs(DeckState& st, int type, int structure) {
    PassedMember& p = st.passed.back();
    p.type = type;
    double& group = st.groupDensity[structure - 1];
    if (type == 3)
        p.density = group;
    else
        group = p.density;
}

// The work name "VM" or "SM" and the member numbers given before this card.
FixedText<5> workName(const char* prefix, int given) {
    char text[8];
    std::snprintf(text, sizeof text, "%s%03d", prefix, std::clamp(given, 0, 999));
    return FixedText<5>(std::string_view(text));
}

double geometryValue(int geo, int i) { return geo >= 1 && geo <= MODCON.NGEOM ? GEOTAB.P(i, geo) : 0.0; }
double geometryExtra(int geo, int i) { return geo >= 1 && geo <= MODCON.NGEOM ? GEOTAB.GEOX(i, geo) : 0.0; }

int geometryIndexOf(int e) {
    const int g = ELMTAB.ELEM(5, e);
    return g >= 1 && g <= MODCON.NGEOM ? g : 0;
}

enum class Outcome { Next, Stop };

// A control-flooded tube's percentages, each kept within 0 to 100.
void checkPercentages(MemberFields& m, int label) {
    if (m.percent1 < 0.0 || m.percent2 < 0.0) {
        CHKFLD(0, 22, label);
        m.percent1 = std::max(m.percent1, 0.0);
        m.percent2 = std::max(m.percent2, 0.0);
    }
    if (m.percent1 > sp(100.001) || m.percent2 > sp(100.001)) {
        CHKFLD(0, 23, label);
        if (m.percent1 > 0.0) m.percent1 = 100.0;
        if (m.percent2 > 0.0) m.percent2 = 100.0;
    }
}

// A control-flooded tube's schedule: its mode (1 by time, 2 by flow rate, 0 none
// that can be read) and whether it is a constant level, with the card's times
// made whole.
struct Schedule {
    int mode = 0;
    bool constant = false;
};
Schedule readSchedule(const DeckState& st, MemberFields& m, int label) {
    const double T = st.endTime;
    Schedule s;
    if (m.indicator.isBlank()) {
        if (m.percent2 > 0.0 || m.start > 0.0 || m.finish > 0.0) {
            CHKFLD(0, 8, label);
        } else {
            s.constant = true;
            s.mode = 1;
            m.percent2 = m.percent1;
            m.start = st.startTime;
            m.finish = T;
        }
    } else if (m.indicator == "TIME") {
        s.mode = 1;
    } else if (m.indicator == "FLOW") {
        s.mode = 2;
    } else {
        CHKFLD(0, 8, label);
    }
    if (m.start > T + sp(0.01)) CHKFLD(0, 10, label);
    if (s.mode == 1) {
        if (m.finish == 0.0) m.finish = T;
        if (m.start >= m.finish) CHKFLD(0, 21, label);
        if (m.finish > T + sp(0.01)) CHKFLD(0, 9, label);
    }
    return s;
}

// TUBE and CTUB of a launch: a control-flooded tube.
Outcome controlFloodedTube(DeckState& st, MemberFields m, int structure, int label, InRun in) {
    const bool passed = in != InRun::Taken;
    checkPercentages(m, label);
    const int material = m.material == 0 ? st.floodMaterial : m.material;
    if (!roomForMember(st, false, passed)) return Outcome::Stop;
    const double T = st.endTime;
    const Schedule schedule = readSchedule(st, m, label);
    const int mode = schedule.mode;
    const bool constant = schedule.constant;
    const int k = createMember(st, m, structure, material, model::kTUBE, label, in);
    st.anyMasterStructure = structure;
    if (passed) {
        passedAs(st, 0, structure);
        return Outcome::Next;
    }
    ICFPAR(1, k) = 0;
    ICFPAR(6, k) = mode;
    ICFPAR(7, k) = 1;
    ICFPAR(8, k) = k;
    RCFPAR(1, k) = m.percent1;
    RCFPAR(2, k) = m.percent2;
    RCFPAR(4, k) = m.start;
    RCFPAR(5, k) = constant ? T : m.finish;
    RCFPAR(6, k) = constant ? 0.0 : m.finish;
    FLDNAM(k) = "";
    st.master = k;
    st.masterStructure = structure;
    return Outcome::Next;
}

// The per cent of water a card gives a member with a fixed or an initial level: one
// above 100 is 100 and one below 0 is 0, each with a warning naming the card (its
// kind and element, and the member's name where it has one).
void checkFill(double& percent, Kind kind, int label, std::string_view name = {}) {
    const std::string_view word(kKinds + 4 * (kind - 1), 4);
    if (percent > 100.0) {
        CHKFLD(0, 45, label, 1, wordToInt(word), 0.0, 0.0, name);
        percent = 100.0;
    } else if (percent < 0.0) {
        CHKFLD(0, 45, label, 2, wordToInt(word), 0.0, 0.0, name);
        percent = 0.0;
    }
}

// ETUB, and TUBE and CTUB of a flotation analysis: a fixed percentage.  An ETUB's is
// the volume its gas fills at one atmosphere, more than 100 for gas above it.
Outcome fixedPercentageTube(DeckState& st, MemberFields m, Kind kind, int structure, int label, InRun in) {
    const bool passed = in != InRun::Taken;
    const bool entrapped = kind == kEtub;
    if (entrapped)
        m.percent1 = std::max(m.percent1, 0.0);
    else
        checkFill(m.percent1, kind, label);
    const int material = m.material == 0 ? st.floodMaterial : m.material;
    if (!roomForMember(st, true, passed)) return Outcome::Stop;
    const int k = createMember(st, m, structure, material, entrapped ? model::kETUB : model::kTUBE, label, in);
    if (passed) {
        passedAs(st, 0, structure);
        return Outcome::Next;
    }
    FLTPFL(k) = m.percent1;
    return Outcome::Next;
}

// A valve-flooded tube's two valves, each given by both its nodes or by neither.
void checkValvePairs(MemberFields& m, int label) {
    for (int v = 0; v < 2; ++v) {
        int& wall = m.valve[2 * v];
        int& pipe = m.valve[2 * v + 1];
        wall = std::max(wall, 0);
        pipe = std::max(pipe, 0);
        if ((wall == 0) != (pipe == 0)) CHKFLD(0, 14 + v, label, wall, pipe);
    }
}

// The most a pump's pressure and the initial gas may hold, in atmospheres, and the
// most gas a pump may deliver, in volume units per second: beyond them the valve
// flows and the gas pressures outgrow what the run carries (the valve history's
// figures, the restart file's single-precision reals).
constexpr double kMostAtmospheres = 100.0;
constexpr double kMostPumpRate = 1000.0;
// A pump pressure within 0.1 per cent below one atmosphere is one atmosphere.
constexpr double kOneAtmosphereGiven = sp(0.999);

// A valve-flooded member's values that no member can have (a negative pressure,
// rate or gas content, one too large to carry, a valve wider than the bore) are
// input errors of its card; a pump that can hardly be meant (a pressure below one
// atmosphere, no vent to deliver through) is warned.  geo: the internal index of
// the card's geometry, 0 when it has none.
void checkValveFloodedValues(const MemberFields& m, int geo, bool vent, int label, std::string_view name) {
    const double patm = FLDCON(3);
    const double mostPressure = kMostAtmospheres * patm;
    const double mostContent = kMostAtmospheres * 100.0;
    struct Value {
        int field;
        double value, most;
    };
    const bool valveGeometry = geo != 0 && GEOTAB.GEOTYP(geo) == model::kVTUB;
    const double pressure = valveGeometry ? geometryExtra(geo, 1) : 0.0;
    const double rate = valveGeometry ? geometryExtra(geo, 2) : 0.0;
    for (const Value& v : {Value{1, pressure, mostPressure}, Value{2, rate, kMostPumpRate},
                           Value{3, m.percent2, mostContent}}) {
        if (v.value < 0.0)
            CHKFLD(0, 38, label, v.field, m.geometry, v.value, 0.0, name);
        else if (!(v.value <= v.most))
            CHKFLD(0, 39, label, v.field, m.geometry, v.value, v.most, name);
    }
    if (!valveGeometry) return;
    const double bore = geometryValue(geo, 1) - 2.0 * geometryValue(geo, 2);
    const double valves[2] = {geometryValue(geo, 3), vent ? geometryValue(geo, 5) : 0.0};
    for (int v = 0; v < 2 && bore > 0.0; ++v)
        if (valves[v] > bore * (1.0 + sp(1.0E-6))) CHKFLD(0, 40, label, v + 1, m.geometry, valves[v], bore, name);
    // One atmosphere as a card gives it (101325 Pa, 1.013E5, 2116 lb/ft2) is one atmosphere.
    if (pressure > 0.0 && pressure < kOneAtmosphereGiven * patm && rate == 0.0)
        CHKFLD(0, 42, label, 0, m.geometry, pressure, patm, name);
    if ((pressure > 0.0 || rate > 0.0) && !vent) CHKFLD(0, 43, label, 0, m.geometry, 0.0, 0.0, name);
}

Outcome valveFloodedTube(DeckState& st, MemberFields m, int structure, int label, InRun in) {
    const bool passed = in != InRun::Taken;
    const int material = m.material == 0 ? st.floodMaterial : m.material;
    if (!passed) st.masterMaterial = material;
    st.anyVtubMaterial = material;
    if (!roomForMember(st, false, passed)) return Outcome::Stop;
    checkValvePairs(m, label);
    if (m.name.isBlank() && !passed) m.name = workName("VM", st.members);
    const int k = createMember(st, m, structure, material, model::kVTUB, label, in);
    int valves[4];
    for (int i = 0; i < 4; ++i) valves[i] = m.valve[i] > 0 ? locate(1, m.valve[i], label) : 0;
    st.anyMasterStructure = structure;
    const bool vent = m.valve[2] > 0 || m.valve[3] > 0;
    // The messages name an unnamed card passed over by the work name a run taking
    // every card would give it.
    const FixedText<5> shown = passed && m.name.isBlank()
                                   ? workName("VM", st.members + static_cast<int>(st.passed.size()) - 1)
                                   : m.name;
    checkFill(m.percent1, kVtub, label, shown.view());
    checkValveFloodedValues(m, passed ? st.passed.back().geometry : geometryIndexOf(st.elements), vent, label,
                            shown.view());
    if (passed) {
        passedAs(st, 2, structure);
        std::copy(valves, valves + 4, st.passed.back().valve);
        st.passed.back().name = shown;
        // Its valve events go with it.
        if (!m.name.isBlank()) st.passedNames.push_back(m.name);
        return Outcome::Next;
    }
    for (int i = 0; i < 4; ++i) ICFPAR(2 + i, k) = valves[i];
    ICFPAR(1, k) = 2;
    ICFPAR(7, k) = 1;
    ICFPAR(8, k) = k;
    RCFPAR(1, k) = m.percent1;
    RCFPAR(2, k) = 0.0;
    RCFPAR(3, k) = m.percent2;
    const int g = geometryIndexOf(st.elements);
    RCFPAR(7, k) = g ? GEOTAB.GEOX(1, g) : 0.0;
    RCFPAR(8, k) = g ? GEOTAB.GEOX(2, g) : 0.0;
    FLDNAM(k) = m.name;
    st.lastName = m.name;
    st.namedVtub = true;
    st.master = k;
    st.masterStructure = structure;
    return Outcome::Next;
}

// SMEM: a further tube of the current supermember, on its master's structure.  A
// card passed over has its master among the cards before it, taken or passed
// over, as a run that took them all would.
Outcome supermemberTube(DeckState& st, const MemberFields& m, int structure, int label, InRun in) {
    const bool passed = in != InRun::Taken;
    const bool master = passed ? st.anyMasterStructure == structure : st.master != 0 && st.masterStructure == structure;
    if (!master) {
        CHKFLD(0, 32, label);
        return Outcome::Next;
    }
    const int masterMaterial = passed ? st.anyVtubMaterial : st.masterMaterial;
    const int material = masterMaterial != 0 ? masterMaterial : st.floodMaterial;
    if (!roomForMember(st, false, passed)) return Outcome::Stop;
    if (passed) {
        createMember(st, m, structure, material, model::kTUBE, label, in);
        passedAs(st, 3, structure);
        return Outcome::Next;
    }
    ++ICFPAR(7, st.master);
    const FixedText<5> name = st.namedVtub ? st.lastName : workName("SM", st.members);
    const int k = createMember(st, m, structure, material, model::kTUBE, label, in);
    ICFPAR(1, k) = 3;
    ICFPAR(8, k) = st.master;
    const int g = geometryIndexOf(st.elements);
    RCFPAR(7, k) = g ? GEOTAB.GEOX(1, g) : 0.0;
    RCFPAR(8, k) = g ? GEOTAB.GEOX(2, g) : 0.0;
    FLDNAM(k) = name;
    return Outcome::Next;
}

// Sorts the first n (at most 4) values in place.
template <class It>
void sortFew(It first, int n) {
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && first[j] < first[j - 1]; --j) std::swap(first[j], first[j - 1]);
}

// The elements of the model by their required nodes: the user numbers of an
// element's n nodes (n = 1-4 by its type), sorted, to the first element in table
// order holding them.  Built once per deck, when an OPND or CLND card comes.
class ElementsByNodes {
public:
    ElementsByNodes() {
        const int last = std::min(static_cast<int>(STRDAT.NELTOT), model::kMaxElements);
        first_.reserve(static_cast<std::size_t>(last));
        for (int e = 1; e <= last; ++e) {
            const int t = std::abs(ELMTAB.ELEM(6, e));
            if (t < 1 || t > NETYP) continue;
            const int n = std::min(ETYREQ(1, t), 4);
            if (n <= 0) continue;
            Key key{};
            key[0] = n;
            bool placed = true;
            for (int j = 1; j <= n; ++j) {
                const int node = ELMTAB.ELEM(j, e);
                placed = placed && node >= 1;
                key[static_cast<std::size_t>(j)] = model::userNode(node);
            }
            if (!placed) continue;
            sortFew(key.begin() + 1, n);
            first_.emplace(key, e);
        }
    }

    // The first element whose n required nodes are all among the first n numbers
    // of the card (n its own node count); 0 when none.
    int find(const int (&numbers)[6]) const {
        int best = 0;
        for (int n = 1; n <= 4; ++n) {
            std::array<int, 4> values{};
            std::copy(numbers, numbers + n, values.begin());
            sortFew(values.begin(), n);
            const int distinct = static_cast<int>(std::unique(values.begin(), values.begin() + n) - values.begin());
            // Every sorted choice of n of the distinct values, repetitions allowed.
            int pick[4] = {};
            for (;;) {
                Key key{};
                key[0] = n;
                for (int j = 0; j < n; ++j) key[static_cast<std::size_t>(j + 1)] = values[static_cast<std::size_t>(pick[j])];
                const auto it = first_.find(key);
                if (it != first_.end() && (best == 0 || it->second < best)) best = it->second;
                int j = n - 1;
                while (j >= 0 && pick[j] == distinct - 1) --j;
                if (j < 0) break;
                ++pick[j];
                for (int i = j + 1; i < n; ++i) pick[i] = pick[j];
            }
        }
        return best;
    }

private:
    using Key = std::array<int, 5>;  // node count, then the sorted user numbers
    struct Hash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = 1469598103934665603ULL;
            for (const int v : k) h = (h ^ static_cast<std::size_t>(static_cast<unsigned>(v))) * 1099511628211ULL;
            return h;
        }
    };
    std::unordered_map<Key, int, Hash> first_;
};

void freeFloodingCard(DeckState& st, FloodCard& card, Kind kind) {
    int numbers[6];
    for (int i = 0; i < 6; ++i) numbers[i] = card.integer(21 + 5 * i, 25 + 5 * i, 4 + i);
    if (kind == kOpnd || kind == kClnd) {
        if (!st.byNodes) st.byNodes = std::make_unique<ElementsByNodes>();
        const int e = st.byNodes->find(numbers);
        if (e == 0) {
            CHKFLD(0, 6);
            return;
        }
        std::fill(numbers, numbers + 6, 0);
        numbers[0] = e;
    }
    const int state = kind == kOpen || kind == kOpnd ? 1 : 0;
    const int q = NOFSEQ;
    for (const int e : numbers) {
        if (e == 0) continue;
        if (FREFLD.COUNT(q) >= flood::kMaxFreeEntries) {
            CHKFLD(0, 2, flood::kMaxFreeEntries);
            continue;
        }
        if (e < 1 || e > STRDAT.NELTOT || e > model::kMaxElements || std::abs(ELMTAB.ELEM(6, e)) != model::kTUBE) {
            CHKFLD(0, 3, e);
            continue;
        }
        const int i = ++FREFLD.COUNT(q);
        FREFLD.ENTRY(q)(1, i) = e;
        FREFLD.ENTRY(q)(2, i) = state;
    }
}

// A card of the deck taken or read: the deck adds the flood material.
void ownCard(DeckState& st) {
    createFloodMaterial(st);
    ++st.sequenceOwn;
}

// A valve event of a member passed over goes with it: it adds nothing, and gets
// its checks as in a run that took the member, against the events of every card.
// The messages name the card by its place among the deck's OPVL and CLVL cards.
void valveEventCard(DeckState& st, FloodCard& card, Kind kind) {
    const int number = ++st.valveCards;
    const FixedText<4> type = card.extraWord(17, 19, 3);
    const FixedText<5> name = card.extraName(21, 25, 4);
    const double t = card.extraReal(31, 40, 5);
    // A blank name names no valve: the rows of unnamed members are blank.
    int member = 0;
    for (int k = 1; k <= st.members && !name.isBlank(); ++k) {
        if (FLDNAM(k) == name) {
            member = k;
            break;
        }
    }
    const bool passed = member == 0 && !name.isBlank() &&
                        std::find(st.passedNames.begin(), st.passedNames.end(), name) != st.passedNames.end();
    if (passed)
        ++st.sequencePassed;
    else
        ownCard(st);
    const int kept = passed ? st.anyEvents : FLDTAB.NVLVEV;
    if (kept >= flood::kMaxValveEvents) {
        CHKFLD(0, 17, flood::kMaxValveEvents);
        return;
    }
    const int n = kept + 1;
    int valve = 0;
    if (type == "FLD") {
        valve = 0;
    } else if (type == "VNT") {
        valve = 1;
    } else {
        CHKFLD(0, 16, number);
        return;
    }
    if (member == 0 && !passed) {
        const char fifth[1] = {name.data()[4]};
        CHKFLD(0, 18, wordToInt(name.view().substr(0, 4)), wordToInt(std::string_view(fifth, 1)), number);
    }
    const int open = kind == kOpvl ? 1 : 0;
    if (t < st.startTime - sp(0.01)) CHKFLD(0, 19, number, open);
    if (t > st.endTime + sp(0.01)) {
        CHKFLD(0, 20, number);
        return;
    }
    // The order is judged against the event kept before it: a first has none, so a
    // time before the start is kept, and acts at the start.
    if (kept > 0 && t < (passed ? st.anyLastEvent : FLDTAB.VLVTIM(kept))) {
        CHKFLD(0, 30, number);
        return;
    }
    ++st.anyEvents;
    st.anyLastEvent = t;
    if (passed) return;
    FLDTAB.NVLVEV = n;
    FLDTAB.VLVTIM(n) = t;
    FLDTAB.VLVMEM(n) = member;
    FLDTAB.VLVNUM(n) = valve;
    FLDTAB.VLVNEW(n) = open;
}

// One card of the deck.  Stop: the deck reader returns at once.
Outcome processCard(DeckState& st, FloodCard& card, Kind kind, bool lastCard) {
    switch (kind) {
        case kTube:
        case kCtub:
        case kEtub:
        case kVtub:
        case kSmem: {
            const MemberFields m = readMember(card, kind == kVtub);
            const int structure = m.structure == 0 ? 1 : m.structure;
            const int label = m.element != 0 ? m.element : st.elements + 1;
            if (structure < 1 || structure > 3) {
                ownCard(st);
                CHKFLD(0, 31, m.structure);
                return Outcome::Next;
            }
            const InRun in = structureInRun(st, structure, label);
            if (in == InRun::PassedOver || in == InRun::TrailingBarge)
                ++st.sequencePassed;
            else
                ownCard(st);
            if (in == InRun::Refused) return Outcome::Next;
            if (kind == kEtub || (st.flotation && (kind == kTube || kind == kCtub)))
                return fixedPercentageTube(st, m, kind, structure, label, in);
            if (kind == kVtub) return valveFloodedTube(st, m, structure, label, in);
            if (kind == kSmem) return supermemberTube(st, m, structure, label, in);
            return controlFloodedTube(st, m, structure, label, in);
        }
        case kOpen:
        case kClos:
        case kOpnd:
        case kClnd:
            ownCard(st);
            freeFloodingCard(st, card, kind);
            return Outcome::Next;
        case kFini: {
            // A FINI that closes a flood sequence of cards passed over goes with them.
            const bool passedWith = st.sequencePassed > 0 && st.sequenceOwn == 0;
            if (!passedWith) createFloodMaterial(st);
            st.sequenceOwn = 0;
            st.sequencePassed = 0;
            st.master = 0;
            st.masterStructure = 0;
            st.anyMasterStructure = 0;
            if (lastCard) return Outcome::Next;
            if (NOFSEQ >= flood::kMaxSequences) {
                CHKFLD(0, 4, flood::kMaxSequences);
                return Outcome::Stop;
            }
            ++NOFSEQ;
            if (st.members < flood::kMaxMembers) ++st.members;  // an empty row
            std::fill(std::begin(st.groupDensity), std::end(st.groupDensity), 0.0);
            return Outcome::Next;
        }
        case kVtol: {
            ownCard(st);
            const double value = card.extraReal(16, 25, 3);
            if (value >= sp(0.01)) FLDCON(1) = value;
            return Outcome::Next;
        }
        case kFtol:
            ownCard(st);
            return Outcome::Next;
        case kOpvl:
        case kClvl:
            valveEventCard(st, card, kind);
            return Outcome::Next;
    }
    return Outcome::Next;
}

// ---------------------------------------------------------------- end of the deck

// What the checks at the end of the deck see of a member card, taken or passed
// over: for a card taken, its member k and its element's figures.
struct CardMember {
    int k = 0;
    bool passed = false;
    PassedMember m;
};

CardMember cardMember(const DeckState& st, const DeckMember& d) {
    if (d.passed > 0) return {0, true, st.passed[static_cast<std::size_t>(d.passed - 1)]};
    const int e = d.element;
    CardMember c;
    c.k = ELMTAB.ELEM(3, e);
    c.m.label = FLDGRP.label(c.k);
    c.m.type = ICFPAR(1, c.k);
    c.m.node1 = ELMTAB.ELEM(1, e);
    c.m.node2 = ELMTAB.ELEM(2, e);
    c.m.material = ELMTAB.ELEM(4, e);
    c.m.geometry = ELMTAB.ELEM(5, e);
    for (int i = 0; i < 4; ++i) c.m.valve[i] = ICFPAR(2 + i, c.k);
    c.m.name = FLDNAM(c.k);
    return c;
}

void checkFloodDensities(const DeckState& st) {
    const double dentol = FLDCON(2);
    for (const DeckMember& d : st.order) {
        const CardMember c = cardMember(st, d);
        const int m = c.m.material;
        if (m < 1 || m > MODCON.NMAT) continue;
        if ((MATTAB.MATP1(m) - MODCON.RHOW) / MODCON.RHOW > dentol) CHKFLD(0, 12, c.m.label, 0, 0, 100.0 * dentol);
    }
}

using flood::modelPosition;

// Unit vector from node a to node b (zero when they coincide).
void direction(int a, int b, double (&d)[3]) {
    double xa[3], xb[3];
    modelPosition(a, xa);
    modelPosition(b, xb);
    VSUB(d, xb, xa, 3);
    UNITV(d);
}

// A chain of supermember tubes: where its last tube ends and its first tube's
// direction.
struct Chain {
    double p2[3] = {}, d1[3] = {};
    int firstLabel = 0;

    void start(const CardMember& c) {
        modelPosition(c.m.node2, p2);
        direction(c.m.node1, c.m.node2, d1);
        firstLabel = c.m.label;
    }
    // The next tube, reported when it leaves the chain's line or its end.
    void extend(const CardMember& c, bool report) {
        double q1[3], q2[3], d2[3], cross[3], gapVector[3];
        modelPosition(c.m.node1, q1);
        modelPosition(c.m.node2, q2);
        direction(c.m.node1, c.m.node2, d2);
        VSUB(gapVector, q1, p2, 3);
        double gap = 0.0, sine = 0.0;
        VNORM(gapVector, gap, 3);
        VCROSS(d2, d1, cross);
        VNORM(cross, sine, 3);
        sine = std::min(1.0, sine);
        const double angle = std::atan2(sine, std::sqrt(1.0 - sine * sine));
        if (report && angle > sp(0.01745)) CHKFLD(0, 24, c.m.label, firstLabel, 0, angle * sp(57.29578));
        if (report && gap > sp(0.0025895)) CHKFLD(0, 25, c.m.label, firstLabel, 0, gap);
        VCOPY(p2, q2, 3);
    }
};

// The members taken make their chains alone; a card passed over is checked in the
// chain every card makes.
void checkSupermemberGeometry(const DeckState& st) {
    Chain taken, every;
    for (const DeckMember& d : st.order) {
        const CardMember c = cardMember(st, d);
        const bool passed = c.passed;
        if (c.m.type != 3) {
            if (!passed) taken.start(c);
            every.start(c);
            continue;
        }
        if (!passed) taken.extend(c, true);
        every.extend(c, passed);
    }
}

// A valve-flooded member's card with the tubes of its supermember, its own first:
// their ends and bores, against which its valves' wall nodes are measured.
struct ValveChain {
    CardMember head;
    std::vector<flood::ChainTube> tubes;
};

flood::ChainTube chainTube(const PassedMember& m) {
    flood::ChainTube t;
    modelPosition(m.node1, t.x1);
    modelPosition(m.node2, t.x2);
    t.din = std::max(0.0, geometryValue(m.geometry, 1) - 2.0 * geometryValue(m.geometry, 2));
    t.dout = geometryValue(m.geometry, 1);
    return t;
}

// Hands each chain to done in card order: the members taken make their chains alone,
// the cards passed over theirs; a chain is done when the next of its own kind starts,
// and those still open at the end, the taken first.
template <class Done>
void walkValveChains(const DeckState& st, Done done) {
    ValveChain open[2];  // 0: of the members taken, 1: of the cards passed over
    bool opened[2] = {false, false};
    for (const DeckMember& d : st.order) {
        const CardMember c = cardMember(st, d);
        const int list = c.passed ? 1 : 0;
        if (c.m.type != 3) {
            if (opened[list]) done(open[list]);
            opened[list] = c.m.type == 2;
            if (opened[list]) {
                open[list].head = c;
                open[list].tubes.assign(1, chainTube(c.m));
            }
        } else if (opened[list] && c.m.node1 != 0 && c.m.node2 != 0) {
            open[list].tubes.push_back(chainTube(c.m));
        }
    }
    for (int list = 0; list < 2; ++list)
        if (opened[list]) done(open[list]);
}

// The wall nodes of the flood and the vent valve beyond the ends of their chain
// (beyondChain), each an input error of the member's card, bent chain or straight.
// A node within a tube's inner radius of an end is at that end, as a valve in its
// end plate is (and one on the wall where a tilted member meets a level end).
void checkValveNodesOnMembers(const DeckState& st) {
    walkValveChains(st, [](const ValveChain& chain) {
        const PassedMember& head = chain.head.m;
        if (head.node1 == 0 || head.node2 == 0) return;
        for (int v = 0; v < 2; ++v) {
            const int node = head.valve[2 * v];
            if (node == 0) continue;
            double p[3];
            modelPosition(node, p);
            const double beyond = flood::beyondChain(chain.tubes, p);
            if (beyond > 0.0)
                CHKFLD(0, 41, head.label, v + 1, model::userNode(node), beyond, 0.0, head.name.view());
        }
    });
}

// A card passed over leaves the material as it was; it is checked as the first
// card of its material would be, unless a card before it had that material.
void checkGasDensities(const DeckState& st, double defaultDensity, double minimumDensity) {
    std::unordered_set<int> seen;  // the materials of the cards passed over
    for (const DeckMember& d : st.order) {
        const CardMember c = cardMember(st, d);
        const int m = c.m.material;
        if (c.m.type != 2 || m < 1 || m > MODCON.NMAT) continue;
        double gas = MATTAB.MATP2(m);
        if (gas == 0.0) gas = defaultDensity;
        if (c.passed && !seen.insert(m).second) continue;
        if (minimumDensity > gas) CHKFLD(0, 26, MATTAB.MATNO(m), 0, 0, minimumDensity);
        if (!c.passed) MATTAB.MATP2(m) = std::max(minimumDensity, gas);
    }
}

// What the gas pumping check and the divisors need of a member: its properties,
// or for a card passed over what they would be.
struct MemberFigures {
    double volume = 0.0, density = 0.0;
    double floodValve = 0.0, ventValve = 0.0;  // diameters
    bool vent = false;                         // the vent valve has nodes
    double gas = 0.0, ventLoss = 0.0;          // gas density, vent valve loss coefficient
    double pressure = 0.0, flow = 0.0;         // gas pumping pressure and volume flow rate
};

// The gas density a card passed over would have: in a launch its material's as
// the check of the gas densities leaves it.
double passedGas(const DeckState& st, const PassedMember& p, double defaultDensity, double minimumDensity) {
    const int m = p.material;
    const bool held = m >= 1 && m <= MODCON.NMAT;
    if (!held && !p.seaWater) return 0.0;
    const double gas = held ? MATTAB.MATP2(m) : 0.0;
    if (st.flotation) return gas;
    return std::max(minimumDensity, gas == 0.0 ? defaultDensity : gas);
}

MemberFigures figuresOf(const DeckState& st, const CardMember& c, double defaultDensity, double minimumDensity) {
    MemberFigures f;
    if (!c.passed) {
        const int k = c.k;
        f.volume = CFPROP(4, k);
        f.density = CFPROP(8, k);
        f.floodValve = CFPROP(10, k);
        f.ventValve = CFPROP(12, k);
        f.vent = ICFPAR(4, k) > 0 || ICFPAR(5, k) > 0;
        f.gas = CFPROP(9, k);
        f.ventLoss = CFPROP(13, k);
        f.pressure = RCFPAR(7, k);
        f.flow = RCFPAR(8, k);
        return f;
    }
    const PassedMember& p = c.m;
    const int g = p.geometry;
    f.volume = flood::memberVolume(p.type, p.node1, p.node2, g);
    f.density = p.density;
    f.floodValve = geometryValue(g, 3);
    f.ventValve = geometryValue(g, 5);
    f.vent = p.valve[2] > 0 || p.valve[3] > 0;
    f.gas = passedGas(st, p, defaultDensity, minimumDensity);
    f.ventLoss = flood::valveLossCoefficient(geometryValue(g, 6));
    f.pressure = geometryExtra(g, 1);
    f.flow = geometryExtra(g, 2);
    return f;
}

void checkGasPumping(const DeckState& st, double defaultDensity, double minimumDensity) {
    const double patm = FLDCON(3), csound = FLDCON(4);
    for (const DeckMember& d : st.order) {
        const CardMember c = cardMember(st, d);
        if (c.m.type != 2) continue;
        const MemberFigures f = figuresOf(st, c, defaultDensity, minimumDensity);
        const double q = f.flow;
        if (q == 0.0) continue;
        const double area = MODCON.PI / 4.0 * f.ventValve * f.ventValve;
        const double v = area == 0.0 ? 0.0 : q / area;
        const double product = f.gas * f.ventLoss;
        const bool tooFast = product > 0.0 && v > std::sqrt(2.0 * patm / product);
        if (tooFast || v >= 0.5 * csound) {
            CHKFLD(0, 27);
            break;
        }
    }
    bool ignored = false;
    for (const DeckMember& d : st.order) {
        const CardMember c = cardMember(st, d);
        if (c.m.type != 2) continue;
        const MemberFigures f = figuresOf(st, c, defaultDensity, minimumDensity);
        if (f.pressure == 0.0 || f.flow == 0.0) continue;
        if (!c.passed) RCFPAR(7, c.k) = 0.0;
        ignored = true;
    }
    if (ignored) CHKFLD(0, 29);
}

// The valves' wall nodes of the valve-flooded cards of a launch passed over, as the
// members' properties place them for those taken.
void checkPassedValveWalls(const DeckState& st) {
    walkValveChains(st, [](const ValveChain& chain) {
        if (!chain.head.passed) return;
        const PassedMember& p = chain.head.m;
        const flood::ChainTube& own = chain.tubes.front();
        double point[3];
        if (p.valve[0] != 0)
            flood::chainWallPoint(p.valve[0], chain.tubes, p.label, 1, p.name.view(), point);
        else
            flood::valveWallPoint(p.node1, own.x1, own.x2, own.din, p.label, 1, p.name.view(), point);
        if (p.valve[2] != 0) flood::chainWallPoint(p.valve[2], chain.tubes, p.label, 2, p.name.view(), point);
    });
}

// Members whose volume, flood density or valve diameter a later division needs.
void checkDivisors(const DeckState& st, double defaultDensity, double minimumDensity) {
    for (const DeckMember& d : st.order) {
        const CardMember c = cardMember(st, d);
        // Members of a structure the model lacks get no properties and no analysis.
        if (!c.passed && ICFPAR(9, c.k) > STRDAT.NSTRUC) continue;
        const MemberFigures f = figuresOf(st, c, defaultDensity, minimumDensity);
        if (!(f.volume > 0.0)) CHKFLD(0, 33, c.m.label, 1);
        if (!(f.density > 0.0)) CHKFLD(0, 33, c.m.label, 2);
        if (c.m.type == 2 && (!(f.floodValve > 0.0) || (f.vent && !(f.ventValve > 0.0)))) CHKFLD(0, 33, c.m.label, 3);
    }
}

// An analysis whose flood-sequence range holds sequences that do not exist is one
// error, naming the first of them.
void checkFloodSequences() {
    const int analyses = std::clamp(static_cast<int>(NANAL), 0, 100);
    for (int a = 1; a <= analyses; ++a) {
        const int missing = std::max({NADEFS(5, a), 1, NOFSEQ + 1});
        if (missing <= NADEFS(6, a)) CHKFLD(0, 5, missing, a);
    }
}

void switchOffPrints(int members) {
    if (members != 0) return;
    if (option(opt::FLTE)) {
        IOPR(4, 1) = 0;
        IOPR(11, 1) = 0;
        return;
    }
    for (int s = 1; s <= 3; ++s) {
        IOPR(21, s) = 0;
        IOPR(45, s) = 0;
        IOPR(46, s) = 0;
    }
}

void clearTables() {
    NOFSEQ = 1;
    NCFMEM.fill(0);
    FREFLD = FreeFloodingLists();
    TOTCFB.fill(0.0);
    RCFPAR.fill(0.0);
    FLDTAB.CFCOOR.fill(0.0);
    CFPROP.fill(0.0);
    FLDNAM.fill(FixedText<5>());
    ICFPAR.fill(0);
    CFZPOS.fill(0.0);
    RCFVAR.fill(0.0);
    FLDTAB.VLVTIM.fill(0.0);
    FLDTAB.VLVMEM.fill(0);
    FLDTAB.VLVNUM.fill(0);
    FLDTAB.VLVNEW.fill(0);
    FLTPFL.fill(0.0);
    VLVSTA.fill(0);
    FLDTAB.NVLVEV = 0;
    FLDGRP.label.fill(0);
}

// A launch continued by RESTART 2 without option CONF and without a deck 13 of
// its own goes on with no flooded members: the water the restart file's members
// hold (as the file left them, before the tables are cleared) is left behind, and
// the run says so.  A supermember counts once, its water standing in its master's row.
void warnWaterLeftBehind(const loads::DeckCards& deck) {
    if (JOBCOM.IPROG != 1 || JOBCOM.IRSTAG != 2 || JOBCOM.ILCASE > 1 || !deck.absent()) return;
    int members = 0;
    double weight = 0.0;
    for (int k = 1; k <= flood::kMaxMembers; ++k) {
        if (ICFPAR(9, k) < 1 || ICFPAR(1, k) == 3) continue;  // an empty row, or a supermember's further tube
        const double water = RCFVAR(1, k);
        if (!(water > 0.0)) continue;
        ++members;
        weight += MODCON.GRAVTY * CFPROP(8, k) * water;
    }
    if (members > 0) CHKFLD(0, 37, members, 0, 0, weight);
}

}  // namespace

void RC13() {
    loads::DeckCards deck(13);
    loads::deckTitle(13);
    if (option(opt::CONF)) {
        // The flooding, its valve events included, comes from the restart file: the
        // continuation's own flooding cards are passed over, and said so.
        if (RFMCOM.confFloodingCards > 0) CHKFLD(0, 44, RFMCOM.confFloodingCards);
        // A file of an earlier build may hold the pipe end of a valve without a pipe
        // node at the model's origin: it goes where a first run puts it.
        for (int k = 1; k <= flood::kMaxMembers; ++k)
            if (ICFPAR(1, k) == 2) flood::pipeEndsAtValves(k);
        buildFloodGroups(flood::kMaxMembers);
        checkFloodSequences();
        switchOffPrints(NCFMEM(1, 1) + NCFMEM(1, 2));
        return;
    }

    warnWaterLeftBehind(deck);
    DeckState st;
    st.flotation = flood::flotationRun();
    const bool english = JOBCOM.NUNITS != 2;
    const double pressureFactor = english ? 1.0 : sp(47.88028);
    const double densityFactor = english ? 1.0 : sp(515.7998);
    clearTables();
    const int modelElements = std::clamp(static_cast<int>(STRDAT.NELTOT), 0, model::kMaxElements);
    FLDTAB.IELFL1 = modelElements + 1;
    st.elements = modelElements;
    if (MODCON.MAXE != modelElements) {
        MODCON.MAXE = modelElements;  // the elements of an earlier reading of the deck go
        model::invalidateLookups();
    }
    TOTTIM(0, st.endTime);
    st.startTime = TSTEP.TIMNOW;
    FLDCON(1) = 0.0;
    FLDCON(2) = sp(0.1);
    FLDCON(3) = sp(2116.224) * pressureFactor;
    FLDCON(4) = sp(1100.0) * MODCON.GRAVTY / sp(32.2);
    const double defaultGas = sp(0.00237) * densityFactor;
    const double minimumGas = sp(0.000329) * densityFactor;

    bool stopped = false;
    bool read = false;
    if (!deck.absent()) {
        if (!deck.headerAccepted("CTRL")) {
            buildFloodGroups(0);
            return;
        }
        read = true;
        while (deck.next()) {
            model::echoCard(deck.card(), 80);
            FloodCard card(deck.card());
            const FixedText<4> word = card.kind();
            int index = 0;
            FNDKY4(kKinds, kKindCount, word, index);
            if (index == 0) {
                MSGINP(16, wordToInt(word.view()));
                break;
            }
            const bool lastCard = deck.endMarker() == " END";
            const Outcome outcome = processCard(st, card, static_cast<Kind>(index), lastCard);
            card.finish();
            if (outcome == Outcome::Stop) {
                stopped = true;
                break;
            }
        }
    }
    if (st.passedOver > 0) CHKFLD(0, 36, st.passedOver);
    buildFloodGroups(st.members);
    if (stopped) return;

    if (read) {
        checkFloodDensities(st);
        if (!st.flotation) {
            checkSupermemberGeometry(st);
            checkValveNodesOnMembers(st);
            checkGasDensities(st, defaultGas, minimumGas);
        }
    }
    CALCFB();
    if (read && !st.flotation) checkPassedValveWalls(st);
    if (read) {
        checkGasPumping(st, defaultGas, minimumGas);
        checkDivisors(st, defaultGas, minimumGas);
    }
    checkFloodSequences();
    switchOffPrints(st.members);
}

}  // namespace osk
