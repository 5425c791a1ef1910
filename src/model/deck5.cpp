// Deck 5: non-structural elements, symmetry flags and the barge outline of each
// structure, read from six sections of the reformatted card file (elements and
// barge of structure 1, of structure 2, of structure 3).  Each section is a header
// record (word in columns 11-14, NONE for an empty section), then its cards, the
// last one marked END in columns 1-4.
#include "model/deck5.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/textconv.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/cardread.h"
#include "model/kernels/vecmat.h"
#include "model/ldproj.h"
#include "model/modmsg.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Reads the six sections of deck 5 into the element and structure tables, and builds the barge
// elements of a structure from its width and outline nodes. RC5 resets the data kept per
// structure, then sends each card by its keyword to the element, width or nodes handler. A refused
// card is reported and counted through the message routines, and reading goes on. At the end of a
// barge section BETRAP runs if both barge cards were accepted, and the element total of that
// structure is then formed from the counts by type. New nodes and elements go to the end of tables
// shared by the three structures.
bool option(int k) { return JOBCOM.IOPT(k) != 0; }

// ---------------------------------------------------------------- reading state

// The barge cards of the section being read: 0 not seen, 1 accepted, 2 refused.
struct BargeStates {
    int width = 0;
    int nodes = 0;
};

// std::abs of INT_MIN has no int result, so the largest int stands in for it.
int magnitude(int v) { return v == INT_MIN ? INT_MAX : std::abs(v); }

// One element card of structure s.
void elementCard(int s, std::string_view text, const TraceSetting& trace) {
    model::CardDecoder card(text);
    const FixedText<4> type = card.word(12, 15, 2);
    const int number = card.integer(16, 20, 3);
    // Slot 0 is unused so that indexes match the node positions 1 to 4; slot 4 is filled later
    // from the fifth field.
    int nodes[5] = {0, card.integer(21, 25, 4), card.integer(26, 30, 5), card.integer(31, 35, 6), 0};
    const int fifth = card.integer(36, 40, 7);  // material, or the fourth node of a QPPL
    const int geometry = card.integer(41, 45, 8);
    const FixedText<4> loadKey = card.word(47, 50, 9);
    const FixedText<4> projectionKey = card.word(52, 55, 10);
    int nu1 = card.integer(56, 60, 11);
    int nu2 = card.integer(61, 65, 12);
    const FixedText<4> supportKey = card.word(77, 80, 13);
    card.finish();

    // XXXX marks an empty slot of the type table, not an element type.
    const int t = model::elementTypeCode(type.view(), model::kEtypeWords);
    // The message speaks of the card above, so the card is echoed here when the echo option has
    // not already printed it. The type travels as a word packed into an integer, which RC5MSG
    // turns back into text.
    if (t == 0 || t == model::kIBEAM) {
        if (!option(opt::PRCE)) model::echoCard(text);
        RC5MSG(s, 1, wordToInt(type.view()));
        return;
    }
    // A symmetry card only changes the structure's flag from its default 1 to 2; it takes no
    // element slot and is not counted.
    if (t == model::kSYMX) {
        STRDAT.ISYMX(s) = 2;
        return;
    }
    if (t == model::kSYMY) {
        STRDAT.ISYMY(s) = 2;
        return;
    }
    if (t > NETYP) return;  // the other empty slots are never found before code 6
    // Both the run's limit and the capacity of the arrays must hold. The test comes before any
    // table is written, so a refused card leaves no partial element.
    if (MODCON.MAXE >= MODCON.MALEN || MODCON.MAXE >= model::kMaxElements) {
        RC5MSG(s, 3, MODCON.MALEN);
        return;
    }
    const int e = MODCON.MAXE + 1;  // the index the element receives

    // The LOAD mark is kept whatever the run's options (as in deck 2).
    int loadFlag = 0;
    if (JOBCOM.NEWFRM >= 3 && loadKey == "LOAD") {
        loadFlag = 1;
    } else if (option(opt::LDOP) && JOBCOM.NEWFRM >= 3 && !loadKey.isBlank()) {
        RC5MSG(s, 10);
    }

    // A sign on the target nodes is dropped, so below 1 means exactly 0, that is, not given.
    nu1 = magnitude(nu1);
    nu2 = magnitude(nu2);
    int projection = 0;
    // Codes: 0 no projection, 1 a blank key with at least one target node, 2 PPLD, 3 OPLD. An
    // unknown key is reported and leaves 0, as do PPLD and OPLD when one of the two nodes is
    // absent.
    if (option(opt::LDOP) && JOBCOM.NEWFRM >= 3) {
        if (projectionKey.isBlank()) {
            projection = (nu1 == 0 && nu2 == 0) ? 0 : 1;
        } else if (projectionKey == "PPLD") {
            projection = 2;
        } else if (projectionKey == "OPLD") {
            projection = 3;
        } else {
            RC5MSG(s, 12);
        }
        if ((projection == 2 || projection == 3) && (nu1 < 1 || nu2 < 1)) {
            RC5MSG(s, 17, e);
            projection = 0;
        }
    }

    int support = 0;
    if (projection == 1) {
        if (supportKey.isBlank() || supportKey == "SIMP") {
            support = 1;
        } else if (supportKey == "FIXD") {
            support = 2;
        } else {
            RC5MSG(s, 16, e);
        }
        // With a single target node the support becomes 2 whatever the key says. Target nodes 12
        // and 0 with a blank key give 1 above and 2 here without a message; the warning appears
        // only when SIMP was written out.
        if (nu1 < 1 || nu2 < 1) {
            if (supportKey == "SIMP") RC5MSG(s, 11, e);
            support = 2;
        }
    }

    int out1 = 0, out2 = 0;
    // Receives the node numbers as they stand on the card; the loop below overwrites them with
    // what NUMLOC returns. MAXE does not yet include this element.
    LDPROJ(s, projection, t, nu1, nu2, nodes[1], nodes[2], out1, out2);

    ++ELMTAB.NELTYP(t, s);
    MODCON.MAXE = e;
    ELMTAB.ELEMNO(e) = number;

    // Copies of the card's numbers, since nodes[] is changed in place while NUMLOC is given the
    // original three on each call.
    const int id1 = nodes[1], id2 = nodes[2], id3 = nodes[3];
    // The field serves two purposes: a type with four nodes takes it as its last node, a type that
    // needs a material takes it as that. Both end up in ELEM(4).
    nodes[4] = fifth;
    // A type fills only the slots it requires, so the rest must be cleared first.
    for (int k = 1; k <= 5; ++k) ELMTAB.ELEM(k, e) = 0;
    for (int k = 1; k <= ETYREQ(1, t); ++k) {
        NUMLOC(1, nodes[k], id1, id2, id3);
        ELMTAB.ELEM(k, e) = nodes[k];
    }
    if (ETYREQ(2, t) == 1) {
        int material = fifth;
        NUMLOC(2, material, id1, id2, id3);
        ELMTAB.ELEM(4, e) = material;
    }
    if (ETYREQ(3, t) == 1) {
        int group = geometry;
        NUMLOC(3, group, id1, id2, id3);
        ELMTAB.ELEM(5, e) = group;
    }
    ELMTAB.ELEM(6, e) = t;
    ELMREF(e) = number;
    ELMTAB.LOADET(1, e) = loadFlag;
    ELMTAB.LOADET(2, e) = projection;
    ELMTAB.LOADET(3, e) = support;
    ELMTAB.LOADET(4, e) = out1;
    ELMTAB.LOADET(5, e) = out2;
    // Only ever raised here: one loaded element is enough, and later elements without the mark do
    // not take it back.
    if (loadFlag == 1) ELMTAB.ANYLOD = 1;

    if (trace.level > 1) {
        const int lu = IOUNIT.LDEBUG;
        rf::write(lu, "(A,I6)", {" MAXE  ", e});
        rf::write(lu, "(A,I6)", {" ILOAD ", loadFlag});
        rf::write(lu, "(A,I6)", {" IPROJ ", projection});
        rf::write(lu, "(A,2I6)", {" NU1/2 ", nu1, nu2});
        rf::write(lu, "(A,I6)", {" ISUP  ", support});
        rf::writeLine(lu, "");
        rf::write(lu, "(A,5I6)", {" LOADET", loadFlag, projection, support, out1, out2});
    }
}

// A barge width card of structure s.
void bargeWidthCard(int s, std::string_view text, BargeStates& states) {
    model::CardDecoder card(text);
    const double width = card.real(11, 20, 0, 2);
    card.finish();
    // A refused first card (state 2) counts as seen too, so a second card cannot replace it.
    if (states.width != 0) {
        RC5MSG(s, 7);
        return;
    }
    // The width is stored even when it is then refused; state 2 is what keeps the generation from
    // using it.
    STRDAT.BRGWID(s) = width;
    if (bargeWidthRefused(width)) {
        MSGINP(24);
        states.width = 2;
    } else {
        states.width = 1;
    }
}

// A barge nodes card of structure s.  A node that cannot be found refuses the
// outline: its user number must not be taken as a table index by the generation.
void bargeNodesCard(int s, std::string_view text, BargeStates& states) {
    model::CardDecoder card(text);
    int values[kMaxBargeNodes];
    const int n = bargeNodesOnCard(card, values);
    card.finish();
    if (states.nodes != 0) {
        RC5MSG(s, 8);
        return;
    }
    STRDAT.NBRGND(s) = n;
    // Taken before the lookups so that a rise in the count shows that a node of this card was
    // reported. The comparison below then refuses the outline.
    const int errors = IOUNIT.NERROR;
    for (int k = 1; k <= n; ++k) {
        int node = values[k - 1];
        NUMLOC(1, node, 0, 0, 0);
        STRDAT.BRGNOD(k, s) = node;
    }
    if (n < 4) {
        RC5MSG(s, 4);
        states.nodes = 2;
    } else {
        states.nodes = IOUNIT.NERROR > errors ? 2 : 1;
    }
}

// ---------------------------------------------------------------- catalogue

enum class Kind { Error, Warning };
struct Deck5Message {
    Kind kind;
    int markColumn;  // blanks before the "****" under the echoed card, 0 for none
    const char* format;
};

// Texts by number; the format receives the values it shows (structure I1, element
// and node numbers I5, message 1 the type word).
const Deck5Message* deck5Message(int n) {
    // A message's number is its position plus one, so entries cannot be reordered. The switch in
    // RC5MSG chooses the values by the same number and has to match the edit descriptors of each
    // format.
    static const Deck5Message kMessages[17] = {
        {Kind::Error, 16, "(16X,'UNRECOGNISED ELEMENT TYPE-',A,'-ON THE CARD ABOVE')"},
        {Kind::Error, 0,
         "(16X,' FIRST THREE NODES ON BARGE NODES CARD-HBN',I1,'- COINCIDENT OR IN LINE - NO BARGE ELEMENTS "
         "GENERATED')"},
        {Kind::Error, 0, "(16X,'NUMBER OF ELEMENTS EXCEEDED - MAXIMUM = ',I5)"},
        {Kind::Error, 0, "(16X,'INSUFFICIENT BARGE NODES ON -HNB',I1,'*- CARD')"},
        {Kind::Error, 0, "(16X,' BARGE WIDTH CARD-HBW',I1,'- MISSING')"},
        {Kind::Error, 0, "(16X,' BARGE NODES CARD-HBN',I1,'- MISSING')"},
        {Kind::Error, 0, "(16X,' DUPLICATE BARGE WIDTH CARD-HBW',I1,'- FOUND')"},
        {Kind::Error, 0, "(16X,' DUPLICATE BARGE NODES CARD-HBN',I1,'- FOUND')"},
        {Kind::Error, 0,
         "(16X,' NO STRUCTRUAL ELEMENT (MEMBER/STRE) FOUND FOR NODES',1X,I5,'-',I5,' TO PROJECT LOADS ON '/"
         "16X,' FROM (NONSTR/NSE) ELEMENT NUMBER ',I5,'-',I5)"},
        {Kind::Error, 0, "(16X,'UNRECOGNISED MEMBER LOAD KEY ON THE CARD ABOVE')"},
        {Kind::Warning, 81,
         "(16X,'MOMENTS MUST BE TRANSFERRED FOR A SINGLE NODE JOINT LOAD PROJECTION ON ELEMENT',I5,"
         "' -SIMP- IGNORED')"},
        {Kind::Error, 0, "(16X,'UNRECOGNISED LOAD PROJECTION KEY ON THE CARD ABOVE')"},
        {Kind::Warning, 0,
         "(16X,'PROJECTED LENGTH FROM NONSTR/NSE ',I5,'-',I5,' IS OUTSIDE THE ENDS OF MEMBER/STRE ',I5,'-',I5,"
         "' - JOINT LOADS USED')"},
        {Kind::Warning, 0,
         "(16X,' PROJECTED LENGTH FROM NONSTR/NSE ',I5,'-',I5,' IS LESS THAN 1/20 OF THE MEMBER/STRE ',I5,'-',I5,"
         "' - JOINT LOADS USED')"},
        {Kind::Warning, 0,
         "(16X,' PROJECTED LENGTH FROM NONSTR/NSE ',I5,'-',I5,' TO MEMBER/STRE ',I5,'-',I5,"
         "' IS NEGATIVE - JOINT LOADS USED')"},
        {Kind::Error, 81, "(16X,'UNRECOGNISED SUPPORT KEY FOR ELEMENT',I5,' SPECIFIY -SIMP- OR -FIXD-')"},
        {Kind::Error, 0,
         "(16X,'2 NODE NUMBERS MUST BE SPECIFIED FOR PROPORTIONAL OR ORTHOGONAL LOAD PROJECTION ON ELEMENT',I5)"},
    };
    return n >= 1 && n <= 17 ? &kMessages[n - 1] : nullptr;
}

// The integer part of R + 0.1, kept within the integer range.
int integerPart(double r) {
    const double v = r + sp(0.1);
    // The negated comparison is also true for NaN, which gives 0. Converting a double outside the
    // int range is undefined in C++, hence the two bounds. In the normal case 3.95 becomes 4.05
    // and gives 4, while 3.85 gives 3.
    if (!(v > -2147483648.0)) return v != v ? 0 : INT_MIN;
    if (v >= 2147483647.0) return INT_MAX;
    return static_cast<int>(v);
}

// ---------------------------------------------------------------- barge generation

constexpr double kDragCoefficient = sp(1.5);
constexpr double kAddedMassCoefficient = sp(1.0);

void nodePosition(int node, double (&p)[3]) {
    p[0] = NODTAB.X(node);
    p[1] = NODTAB.Y(node);
    p[2] = NODTAB.Z(node);
}

int moduleContext() { return JOBCOM.IPROG >= 1 && JOBCOM.IPROG <= 3 ? JOBCOM.IPROG : 0; }

// The detailed generation trace: counts and tables of the new nodes and elements.
void traceGeneration(int s, int firstNode, int lastNode, int firstElement, int lastElement) {
    const int lu = IOUNIT.LDEBUG;
    rf::write(lu, "(A,I5)", {" STRUCTURE NUMBER", s});
    rf::write(lu, "(A,I6)", {" NUMBER OF NEW COORDINATES     GENERATED =", lastNode - firstNode + 1});
    rf::writeLine(lu, " NUMBER      X           Y           Z");
    for (int i = firstNode; i <= lastNode; ++i)
        rf::write(lu, "(I7,3F12.4)", {i, NODTAB.X(i), NODTAB.Y(i), NODTAB.Z(i)});
    // When no element was made, lastElement is firstElement - 1: the count prints as 0 and the
    // loop below does not run.
    rf::write(lu, "(A,I6)", {" NUMBER OF NEW ELEMENTS (TRAP) GENERATED =", lastElement - firstElement + 1});
    rf::writeLine(lu, " NUMBER       N1    N2    N3    N4   GEOM  TYPE");
    for (int e = firstElement; e <= lastElement; ++e)
        rf::write(lu, "(I7,3X,4I6,I7,I6)",
                  {e, ELMTAB.ELEM(1, e), ELMTAB.ELEM(2, e), ELMTAB.ELEM(3, e), ELMTAB.ELEM(4, e), ELMTAB.ELEM(5, e),
                   ELMTAB.ELEM(6, e)});
}

}  // namespace

void RC5MSG(int IS, int N, int A3, int A4, int A5, double R) {
    const Deck5Message* m = deck5Message(N);
    // A number outside 1 to 17 is dropped without output and without being counted.
    if (m == nullptr) return;
    const int lp = IOUNIT.LPRINT;
    // Sixteen blanks put the stars in columns 17-20 and 81 blanks in columns 82-85, five to the
    // right of the card's type field (12-15) and support key (77-80).
    if (m->markColumn > 0) rf::write(lp, "(" + std::to_string(m->markColumn) + "X,A)", {"****"});
    rf::write(lp, "(/)");
    // Structure 1 with message 4 is headed C5.01/04.
    rf::write(lp, "(A,A,I2.2,A,I2.2,A)",
              {m->kind == Kind::Warning ? " **** INPUT DATA WARNING " : " **** INPUT DATA ERROR ", " C5.", IS, "/", N,
               " ****"});
    rf::writeLine(lp, "");
    switch (N) {
        case 1: rf::write(lp, m->format, {intToWord(A3).view()}); break;
        case 2: case 4: case 5: case 6: case 7: case 8: rf::write(lp, m->format, {IS}); break;
        // The fourth number arrives as a real and is cut to an integer for printing.
        case 9: case 13: case 14: case 15: rf::write(lp, m->format, {A3, A4, A5, integerPart(R)}); break;
        case 10: case 12: rf::write(lp, m->format); break;
        default: rf::write(lp, m->format, {A3}); break;
    }
    if (m->kind == Kind::Warning) {
        ++NWARN;
    } else {
        ++IOUNIT.NERROR;
    }
}

void RC5() {
    const TraceSetting trace = traceSetting("RC5");
    if (trace.level > 0) rf::write(IOUNIT.LDEBUG, "(A,A,A)", {"\f *", "RC5     ", "*"});
    model::invalidateMemberIndex();

    // Defaults for all structures, so that one whose sections are empty does not keep values from
    // an earlier reading.
    STRDAT.ISYMX.fill(1);
    STRDAT.ISYMY.fill(1);
    STRDAT.NBRGND.fill(0);
    STRDAT.BRGWID.fill(0.0);
    STRDAT.NSTRUC = 1;

    // The order carries meaning: (index - 1) % 3 gives 0 for ELM, 1 for HBW and 2 for HBN, and the
    // NSE words from 10 on count as elements. HBN2 is number 6, and 5 % 3 = 2. The digit in the
    // word is not used; the structure follows from the section.
    static constexpr const char* kKeywords[12] = {"ELM1", "HBW1", "HBN1", "ELM2", "HBW2", "HBN2",
                                                  "ELM3", "HBW3", "HBN3", "NSE1", "NSE2", "NSE3"};
    const bool echo = option(opt::PRCE);
    for (int section = 1; section <= 6; ++section) {
        // Sections 1 and 2 belong to structure 1, 3 and 4 to structure 2, 5 and 6 to structure 3.
        const int s = (section + 1) / 2;
        const bool bargeSection = section % 2 == 0;
        if (!bargeSection && echo) model::printDeckHeading("DECK 5." + std::to_string(s));
        model::CardSection cards(echo);
        BargeStates states;
        const bool held = cards.hasCards();
        // BETRAP takes its structure from NSTRUC, so this must come before that call. Sections
        // arrive in rising order, so NSTRUC equals s whenever a barge section with cards is
        // processed.
        if (held) STRDAT.NSTRUC = std::max(static_cast<int>(STRDAT.NSTRUC), s);
        while (cards.next()) {
            const std::string_view card = cards.card();
            const FixedText<4> keyword(card.substr(6, 4));
            int index = 0;
            for (int k = 1; k <= 12 && index == 0; ++k)
                if (keyword == kKeywords[k - 1]) index = k;
            if (index == 0) {
                // An unknown keyword costs only its own card; the rest of the section is still
                // read.
                SYSMSG(10, wordToInt(keyword.view()));
                continue;
            }
            const int kind = index >= 10 ? 0 : (index - 1) % 3;
            if (kind == 0) {
                elementCard(s, card, trace);
            } else if (kind == 1) {
                bargeWidthCard(s, card, states);
            } else {
                bargeNodesCard(s, card, states);
            }
        }
        if (!bargeSection) continue;
        if (held) {
            // A missing card is an error only in a section that has cards; an empty one simply
            // means no barge.
            if (states.width == 0) RC5MSG(s, 5);
            if (states.nodes == 0) RC5MSG(s, 6);
            if (states.width == 1 && states.nodes == 1) BETRAP();
        }
        // Formed afresh from the counts by type, which already include the elements BETRAP made,
        // so the amount BETRAP added to NELS is not counted twice.
        int sum = 0;
        for (int t = 1; t <= NETYP; ++t) sum += ELMTAB.NELTYP(t, s);
        STRDAT.NELS(s) = sum;
    }
}

bool bargeWidthRefused(double width) { return width <= sp(1.0e-5); }

int bargeNodesOnCard(model::CardDecoder& card, int (&nodes)[kMaxBargeNodes]) {
    // Node k stands in columns 6 + 5k to 10 + 5k: 11-15 for the first, 16-20 for the second. The
    // count ends at the first zero, so fields 5, 8, 0, 9 give two nodes and the 9 is ignored.
    for (int k = 1; k <= kMaxBargeNodes; ++k)
        nodes[k - 1] = card.truncated(6 + 5 * k, 10 + 5 * k, k + 1);
    int n = 0;
    while (n < kMaxBargeNodes && nodes[n] != 0) ++n;
    return n;
}

bool bargeAxes(int b1, int b2, int b3, double (&u)[3], double (&side)[3]) {
    double p1[3], p2[3], p3[3], d32[3];
    nodePosition(b1, p1);
    nodePosition(b2, p2);
    nodePosition(b3, p3);
    VSUB(u, p2, p1, 3);
    VSUB(d32, p3, p2, 3);
    // The sideways direction depends on the order of the nodes: listing the outline backwards
    // turns it round, and the barge then extends to the other side.
    VCROSS(d32, u, side);
    // The length of the cross product is lu * l32 times the sine of the angle between the legs, so
    // the limit below is a sine of 1e-6 whatever the size of the barge. The lengths are tested
    // before the vectors are scaled to unit length.
    double lu = 0.0, l32 = 0.0, lside = 0.0;
    VNORM(u, lu, 3);
    VNORM(d32, l32, 3);
    VNORM(side, lside, 3);
    // Coincident or (to single precision) collinear points give no plane.
    if (lu == 0.0 || l32 == 0.0 || lside <= sp(1.0e-6) * lu * l32) return false;
    UNITV(u);
    UNITV(side);
    return true;
}

void BETRAP() {
    const TraceSetting trace = traceSetting("BETRAP");
    const int s = STRDAT.NSTRUC;
    if (trace.level > 0) {
        traceHeading("BETRAP");
        rf::write(IOUNIT.LDEBUG, "(A,I5)", {" NSTRUC", s});
    }
    if (s < 1 || s > 3) return;
    const int n = STRDAT.NBRGND(s);
    // At least two inner nodes are needed, as the elements below join neighbouring inner nodes.
    // Unsuitable data returns without a message here.
    if (n < 4 || n > kMaxBargeNodes) return;
    for (int k = 1; k <= n; ++k) {
        const int b = STRDAT.BRGNOD(k, s);
        if (b < 1 || b > MODCON.NNODE || b > model::kNodeCapacity) return;  // not a stored node
    }
    const double width = STRDAT.BRGWID(s);

    // The barge axis u along B1-B2 and the sideways direction e normal to the plane
    // of B1, B2, B3.
    double p1[3], u[3], side[3];
    if (!bargeAxes(STRDAT.BRGNOD(1, s), STRDAT.BRGNOD(2, s), STRDAT.BRGNOD(3, s), u, side)) {
        RC5MSG(s, 2);
        return;
    }
    nodePosition(STRDAT.BRGNOD(1, s), p1);

    // Three new nodes for each inner barge node Bk, k = 2..n-1: the foot G1 of Bk on
    // the plane through B1 normal to u, G2 = G1 + W e, G3 = Bk + W e.
    const int firstNode = MODCON.NNODE + 1;
    // Five outline nodes have three inner ones and so give nine new nodes; with NNODE at 100 they
    // become 101 to 109.
    const int lastNode = MODCON.NNODE + 3 * (n - 2);
    const int nodeLimit = std::min(MODCON.MALNN, model::kMaxNodes);
    int next = firstNode;
    for (int k = 2; k <= n - 1; ++k) {
        double v[3], rel[3], a = 0.0;
        nodePosition(STRDAT.BRGNOD(k, s), v);
        VSUB(rel, v, p1, 3);
        // a is the distance of Bk from B1 along the axis, and taking a * u away from Bk gives the
        // foot G1. For B2, which lies on the axis, G1 falls on B1.
        VDOT(u, rel, a, 3);
        const double g1[3] = {v[0] - a * u[0], v[1] - a * u[1], v[2] - a * u[2]};
        const double g2[3] = {g1[0] + width * side[0], g1[1] + width * side[1], g1[2] + width * side[2]};
        const double g3[3] = {v[0] + width * side[0], v[1] + width * side[1], v[2] + width * side[2]};
        for (const double* g : {g1, g2, g3}) {
            // NNODE is raised only after the loop, so on this return the rows already written are
            // not counted and the next node added may overwrite them.
            if (next > nodeLimit) {
                MODMSG(moduleContext(), 3);
                return;
            }
            NODTAB.NODNO(next) = 0;
            NODTAB.X(next) = g[0];
            NODTAB.Y(next) = g[1];
            NODTAB.Z(next) = g[2];
            ++next;
        }
    }
    MODCON.NNODE = lastNode;

    if (MODCON.NGEOM + 1 > std::min(MODCON.MALGN, model::kMaxGeometries)) {
        MODMSG(moduleContext(), 4);
        return;
    }
    // One geometric group serves all the elements made by this call.
    const int g = ++MODCON.NGEOM;
    GEOTAB.GEONO(g) = 0;
    GEOTAB.GEOTYP(g) = model::kTRAP;
    for (int k = 1; k <= 7; ++k) GEOTAB.P(k, g) = 0.0;
    GEOTAB.GEOX(1, g) = 0.0;
    GEOTAB.GEOX(2, g) = 0.0;
    // A value of 1 for the third trace integer leaves both coefficients at the zeros set above.
    if (trace.integers(3) != 1) {
        GEOTAB.P6(g) = kDragCoefficient;
        GEOTAB.P7(g) = kAddedMassCoefficient;
    }

    // G1(k), G2(k), G3(k) of barge node k.
    auto gnode = [&](int which, int k) { return firstNode + 3 * (k - 2) + which - 1; };
    auto barge = [&](int k) { return STRDAT.BRGNOD(k, s); };
    const int firstElement = MODCON.MAXE + 1;
    const int elementLimit = std::min(MODCON.MALEN, model::kMaxElements);
    int made = 0;
    bool stopped = false;
    // After the first refusal the stopped flag silences the remaining calls, so the limit is
    // reported once. Elements made before it stay in the table and are counted through made.
    auto element = [&](int n1, int n2, int n3) {
        if (stopped) return;
        if (MODCON.MAXE + 1 > elementLimit) {
            MODMSG(moduleContext(), 5);
            stopped = true;
            return;
        }
        const int e = ++MODCON.MAXE;
        ELMTAB.ELEM(1, e) = n1;
        ELMTAB.ELEM(2, e) = n2;
        ELMTAB.ELEM(3, e) = n3;
        ELMTAB.ELEM(4, e) = 0;
        ELMTAB.ELEM(5, e) = g;
        ELMTAB.ELEM(6, e) = model::kTRAP;
        ELMTAB.ELEMNO(e) = 0;
        for (int w = 1; w <= 5; ++w) ELMTAB.LOADET(w, e) = 0;
        ELMREF(e) = 0;
        ++made;
    };
    // Each step joins inner nodes k and k + 1, so k ends at n - 2 to keep the G nodes of k + 1 in
    // range. With n = 5 there are two steps of three elements, and the closing ones bring the
    // total to nine.
    for (int k = 2; k <= n - 2; ++k) {
        element(gnode(1, k), barge(k), barge(k + 1));
        element(gnode(2, k), gnode(3, k), gnode(3, k + 1));
        element(barge(k), gnode(3, k), gnode(3, k + 1));
    }
    // The closing elements; a trace parameter q leaves out closing element j when
    // q (s - j) = 1.
    const int q = trace.integers(2);
    // The first two stand at the first and last inner nodes; the third runs from G1 and G2 of the
    // first to G2 of the last.
    const int closing[3][3] = {{gnode(1, 2), barge(2), gnode(3, 2)},
                               {gnode(1, n - 1), barge(n - 1), gnode(3, n - 1)},
                               {gnode(1, 2), gnode(2, 2), gnode(2, n - 1)}};
    // For structure 2, q = 1 leaves out element 1 and q = -1 leaves out element 3. The product can
    // be 1 only for these two values of q, so any other leaves all three in.
    for (int j = 1; j <= 3; ++j)
        if (q == 0 || q * (s - j) != 1) element(closing[j - 1][0], closing[j - 1][1], closing[j - 1][2]);

    STRDAT.NELS(s) += made;
    ELMTAB.NELTYP(model::kTRAP, s) += made;
    if (trace.level > 2) traceGeneration(s, firstNode, lastNode, firstElement, firstElement + made - 1);
}

}  // namespace osk
