// The cable deck (deck 14): constant forces, winch cables, linear and non-linear
// lines, slings gathered at crane hooks, line characteristics and sea-bed springs,
// organised in crane-hook combinations; and the cable forces of a structure.
#include "loads/cables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "jobcontrol/cardfields.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "loads/deckcards.h"
#include "model/cardread.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/kernels/solvers.h"
#include "model/kernels/vecmat.h"
#include "model/launchblocks.h"
#include "model/nodestructures.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<double, 9>;   // column-major 3 by 3
using Mat6 = std::array<double, 36>;  // column-major 6 by 6

bool option(int k) { return JOBCOM.IOPT(k) != 0; }

// ---------------------------------------------------------------- deck

enum Keyword : int { FORC = 1, WNCH, LINE, SLNG, NLIN, CWIN, PLYN, SLN0, SLN1, SLN2, HPNT, FINI };
// The order must match the Keyword enum, because keywordIndex returns the position plus one:
// "LINE" stands at index 2 and gives 3, the value of LINE. A keyword added to one list must go to
// the same place in the other. Zero stays free to mean an unknown word.
constexpr std::array<std::string_view, 12> kKeywords = {"FORC", "WNCH", "LINE", "SLNG", "NLIN", "CWIN",
                                                        "PLYN", "SLN0", "SLN1", "SLN2", "HPNT", "FINI"};

// Indexed by line type minus one. The fourth entry belongs to no line type stored by lineCard and
// doubles as the name attachmentRow prints for a type outside 1 to 5.
constexpr std::array<std::string_view, 5> kLineTypeNames = {"CONST F/DIRN", "WINCH  CABLE", "LIN  ELASTIC",
                                                            "XXXXXXXXXXXX", "NON - LINEAR"};
constexpr std::array<std::string_view, 2> kCharacteristicNames = {" POLYNOMIAL ", " SEA-BED SPR"};

int keywordIndex(std::string_view word) {
    for (std::size_t k = 0; k < kKeywords.size(); ++k)
        if (kKeywords[k] == word) return static_cast<int>(k) + 1;
    return 0;
}

// One data card, decoded.
struct DeckCard {
    std::string text;  // 132 columns
    FixedText<4> keyword;
    std::array<int, 5> I{};     // I(1..4)
    std::array<double, 6> R{};  // R(1..5)
    bool last = false;
};

// The reader's state between cards.
struct DeckState {
    // Goes on counting after NHCOMB has stopped at the table's limit; that surplus is how lineCard
    // knows that a line belongs to a combination it cannot store.
    int combination = 1;      // counted on past the table's capacity
    int characteristics = 0;  // characteristics stored
    int slings = 0;           // slings opened
    bool slingOpen = false;
    // 0: the hook carries a given load and its position is sought. 1: the hook is fixed at the
    // position on the card. 2: the sling's first line runs from a fixed point to the hook, whose
    // position is again sought.
    int slingType = 0;
    int slingLines = 0;  // lines stored in the open sling
    double load = 0.0;
    Vec3 direction{};
    Vec3 hook{};
    // Kept here so that the table of node owners is built once per deck at most, and not at all
    // when no line needs the check.
    std::unique_ptr<model::NodeStructures> owners;  // built at the first line's check
};

// Takes the fixed columns apart: integers in 11-15, 16-20, 21-25 and 26-30, reals in five fields
// of ten from column 31, the keyword in 7-10. " END" in the first four columns marks the last
// card. The text must already be padded to full card length, which RC14 does.
void decode(DeckCard& c) {
    model::CardDecoder card(c.text);
    for (int k = 1; k <= 4; ++k) c.I[k] = card.integer(6 + 5 * k, 10 + 5 * k, k + 1);
    for (int k = 1; k <= 5; ++k) c.R[k] = card.real(21 + 10 * k, 30 + 10 * k, 0, k + 5);
    card.finish();
    c.keyword = FixedText<4>(std::string_view(c.text).substr(6, 4));
    c.last = c.text.compare(0, 4, " END") == 0;
}

// The layout fixes where error markers fall: five blanks, then 4 + 2 + 4 characters, put the
// keyword in columns 12-15 and the first integer in 16-20. A change of this format needs the same
// change in the marker columns of CHKCRN and foreignLineEnd.
void echo(const DeckCard& c) {
    const std::string_view t(c.text);
    rf::write(IOUNIT.LPRINT, "(5X,A4,A2,A4,4I5,1P,5E10.3)",
              {t.substr(0, 4), t.substr(4, 2), c.keyword, c.I[1], c.I[2], c.I[3], c.I[4], c.R[1], c.R[2], c.R[3],
               c.R[4], c.R[5]});
}

// PLYN and HPNT.
void characteristicCard(const DeckCard& c, int key, DeckState& st) {
    if (st.characteristics >= kMaxCharacteristics) {
        CHKCRN(1, 7, kMaxCharacteristics);
        return;
    }
    if (key == HPNT) {
        const double mass = STRDAT.SMASS(1);
        const double stiffness = c.R[1];
        // The limit is a tenth of the period of structure 1 on four such springs. With mass 400
        // and stiffness 100 the root is 1, the period 6.28 and the limit 0.628, so a time step of
        // 1.0 draws the warning. A stiffness of zero or less gets a huge period, so ordinary steps
        // pass.
        if (JOBCOM.IPROG == 1) {
            const double period =
                stiffness <= 0.0 ? sp(1.0e30) : 2.0 * MODCON.PI * std::sqrt(std::max(0.0, mass / (4.0 * stiffness)));
            const double step = sp(0.1) * period;
            if (TSTEP.DT(4) >= step) CHKCRN(1, 13, 0, 0, step);
        } else if (JOBCOM.IPROG == 2) {
            if (stiffness >= 10.0 * mass) CHKCRN(1, 12);
        }
    }
    // The checks above only warn, so the characteristic is stored in either case. Its number is
    // the order of reading, and PLYN and HPNT share one numbering.
    const int k = ++st.characteristics;
    CABTAB.CHTYPE(k) = key == PLYN ? kCharPolynomial : kCharSeaBedSpring;
    // The meaning of the five values depends on the type: for a polynomial the coefficients of the
    // first to fifth power of the stretch, for a sea-bed spring the stiffness, static and dynamic
    // friction coefficients, the speed limit between them and the pull-out force.
    for (int j = 1; j <= 5; ++j) CABTAB.CHPAR(j, k) = c.R[j];
    CABTAB.CHPAR(6, k) = 0.0;
}

// SLNG, SLN0, SLN1, SLN2.
void slingCard(const DeckCard& c, int key, DeckState& st) {
    // The count goes on through all combinations and is not reset at FINI, so neighbouring slings
    // differ in number even across a combination boundary. numberGroups depends on that to keep
    // them apart. A new sling card simply replaces the open sling.
    ++st.slings;
    st.slingOpen = true;
    st.slingLines = 0;
    const double r1 = c.R[1];
    const Vec3 r35 = {c.R[3], c.R[4], c.R[5]};
    // The load decides the kind: SLNG or SLN0 with a zero force falls through to the next branch
    // and is read as a hook at a fixed position.
    if ((key == SLNG || key == SLN0) && r1 != 0.0) {
        st.load = r1;
        st.direction = r35;
        // A card without a direction means a vertical upward pull. The default has to be set
        // before UNITV, since a zero vector has no direction to normalise.
        if (r35[0] == 0.0 && r35[1] == 0.0 && r35[2] == 0.0) st.direction = {0.0, 0.0, 1.0};
        UNITV(st.direction);
        st.hook = {};
        st.slingType = 0;
    } else if (key != SLN2) {
        if (r1 != 0.0) CHKCRN(1, 10, 1);
        st.hook = r35;
        st.direction = {};
        // A zero load sends the group down the fixed-end path in CCRANE, where the hook position
        // copied into each line serves as its second end.
        st.load = 0.0;
        st.slingType = 1;
    } else {
        // Neither force nor position can be given here, as both follow from the balance of the
        // crane wire and the legs. Either one is reported, and the sling is opened all the same so
        // that its lines can still be checked.
        if (r1 != 0.0) CHKCRN(1, 10, 2);
        if (r35[0] != 0.0 || r35[1] != 0.0 || r35[2] != 0.0) CHKCRN(1, 11);
        st.hook = {};
        st.direction = {};
        st.load = 0.0;
        st.slingType = 2;
    }
}

// Resolves a user node number; false when it cannot be found (NUMLOC reports it
// and keeps the user number).
bool resolveNode(int& node) {
    // The lookup comes before NUMLOC because that call changes the number in place; afterwards an
    // internal index would be looked up as if it were a user number.
    const bool found = node != 0 && model::firstIndex(model::Table::Node, node) != 0;
    NUMLOC(1, node, 0, 0, 0);
    return found;
}

// The marker under a field of the card echo (its first column, 0 for none), an
// empty line and the heading of deck-14 message ICODE.
void messageHead(int ISEC, int ICODE, int marker, bool warning) {
    const int lp = IOUNIT.LPRINT;
    if (marker > 0) rf::writeLine(lp, std::string(static_cast<std::size_t>(marker - 1), ' ') + "*****");
    rf::writeLine(lp, "");
    rf::write(lp, "(A,A,I2,A,I2,A)",
              {warning ? " **** INPUT DATA WARNING " : " **** INPUT DATA ERROR ", "C14.", ISEC, "/", ICODE, " ****"});
    rf::writeLine(lp, "");
}

// A line end on a node that only another structure's elements use is a slip
// that would carry the line with the wrong body: an input error of the card for
// each such end, the marker under its node.  A node no element uses (a lifting
// point of its own) is the structure's given.  True when the card is refused.
bool foreignLineEnd(const DeckCard& c, int key, bool firstOfType2, DeckState& st) {
    // Both ends are examined before returning, so one card can give two messages. End 1 uses
    // fields 1 and 2, end 2 fields 3 and 4, which puts the markers at columns 21 and 31.
    bool refused = false;
    for (int end = 1; end <= 2; ++end) {
        const int s = c.I[2 * end - 1], user = c.I[2 * end];
        // Structure 0 is a fixed point and has no elements to compare with. End 1 of the first
        // line of a type 2 sling is passed over too, because lineCard turns it into a fixed point
        // whatever structure the card names.
        if (s <= 0 || user <= 0 || (end == 1 && firstOfType2)) continue;
        const int node = model::firstIndex(model::Table::Node, user);
        if (node == 0) continue;  // looked up and reported when the line is stored
        if (!st.owners) st.owners = std::make_unique<model::NodeStructures>();
        const int other = st.owners->otherOwner(node, s);
        if (other == 0) continue;
        messageHead(1, 14, 16 + 5 * (2 * end - 1), false);
        const std::string card = std::string(kKeywords[static_cast<std::size_t>(key - 1)]) + " CARD, END " +
                                 static_cast<char>('0' + end);
        rf::write(IOUNIT.LPRINT, "(16X,A)", {model::foreignNodeText(card, user, s, other)});
        // Counted here because CHKCRN handles codes 1 to 13 and this message is code 14.
        ++IOUNIT.NERROR;
        refused = true;
    }
    return refused;
}

// FORC, WNCH, CWIN, LINE, NLIN.
void lineCard(DeckCard& c, int key, DeckState& st) {
    // WNCH and CWIN both end up as winch lines. Only LINE and NLIN may hang in a sling.
    const int type = key == FORC ? kLineForce : key == LINE ? kLineElastic : key == NLIN ? kLineNonLinear : kLineWinch;
    const bool hangs = key == LINE || key == NLIN;
    const bool firstOfType2 = st.slingOpen && st.slingType == 2 && st.slingLines == 0;
    const int nstruc = STRDAT.NSTRUC;
    auto& I = c.I;
    // All refusals come before the first change to CABTAB, so a refused card leaves no half-stored
    // line and no counter out of step. New checks belong above the counters as well.
    if (I[1] < 0 || I[1] > nstruc) return CHKCRN(1, 1, 1);
    if (I[3] < 0 || I[3] > nstruc) return CHKCRN(1, 1, 3);
    // A fixed first end is accepted in one place: the opening line of a type 2 sling, where it is
    // the upper end of the crane wire.
    if (I[1] == 0 && !(firstOfType2 && hangs)) return CHKCRN(1, 2);
    if (I[2] <= 0) return CHKCRN(1, 3, 2);
    // A second end with structure 0 and no node is valid: its position, or the direction of a
    // FORC, then comes from the last three reals.
    if (I[3] > 0 && I[4] <= 0) return CHKCRN(1, 3, 4);
    if (st.combination > kMaxHookCombinations) return CHKCRN(1, 4, kMaxHookCombinations);
    if (CABTAB.NLINES >= kMaxCableLines) return CHKCRN(1, 5, kMaxCableLines);
    if (!hangs && st.slingOpen) return CHKCRN(1, 8);
    // An NLIN card names no characteristic; it takes the one stored last. One must therefore
    // exist, and the order of PLYN, HPNT and NLIN cards in the deck matters.
    if (key == NLIN && st.characteristics == 0) return CHKCRN(1, 6);
    if (foreignLineEnd(c, key, firstOfType2, st)) return;

    if (key == FORC && c.R[3] == 0.0 && c.R[4] == 0.0 && c.R[5] == 0.0) c.R[5] = 1.0;
    const int comb = st.combination;
    if (key == NLIN && CABTAB.CHTYPE(st.characteristics) == kCharSeaBedSpring) ++CABTAB.NSBSPR(comb);
    ++CABTAB.NLCOMB(comb);
    const int n = ++CABTAB.NLINES;
    CABTAB.LTYPE(n) = type;
    // Whatever structure the card gave, end 1 becomes a fixed point. CCRANE recognises a crane
    // group by this zero on its first line.
    if (firstOfType2) I[1] = 0;
    // From here the field holds the internal index when the node was found and the user number
    // when it was not. nodeMissing tells the two apart and must be consulted before the value is
    // used as an index.
    const bool found1 = resolveNode(I[2]);
    bool found2 = true;
    if (I[4] > 0) found2 = resolveNode(I[4]);
    for (int k = 1; k <= 4; ++k) CABTAB.LREC(k, n) = I[k];
    CABTAB.LREC(5, n) = key == NLIN ? st.characteristics : 0;
    // A provisional group size; numberGroups sets the true one when the whole deck has been read.
    CABTAB.LREC(6, n) = 1;
    CABTAB.LREC(7, n) = st.slingOpen ? st.slings : 0;
    CABTAB.nodeMissing(1, n) = found1 ? 0 : 1;
    CABTAB.nodeMissing(2, n) = found2 ? 0 : 1;
    // Rows 1 and 2 hold the force, tension or stiffness and the unstretched length; rows 3 to 5
    // the fixed end, or the direction of a FORC. Rows 6 to 9 are the sling's load and its
    // direction, and stay zero for a line outside a sling.
    for (int k = 1; k <= 5; ++k) CABTAB.LREAL(k, n) = c.R[k];
    for (int k = 6; k <= 9; ++k) CABTAB.LREAL(k, n) = 0.0;
    if (st.slingOpen) {
        for (int k = 0; k < 3; ++k) {
            // Each line of the sling gets the same hook, load and direction, so CCRANE can read
            // load and direction from the first line of the group.
            CABTAB.LREAL(3 + k, n) = st.hook[k];
            CABTAB.LREAL(7 + k, n) = st.direction[k];
        }
        CABTAB.LREAL(6, n) = st.load;
        ++st.slingLines;
    }
    // Sets the starting coordinates of end 2 to the node's position. seaBedSpring takes its anchor
    // from these rows and not from the node, so the step matters for lines on a sea-bed
    // characteristic. It is left out for an unknown node, whose number is no index.
    if (key == NLIN && I[4] > 0 && found2)
        NODEPN(I[4], I[3], CABTAB.LREAL(3, n), CABTAB.LREAL(4, n), CABTAB.LREAL(5, n));
}

// Gives every line the size of its sling group: consecutive lines with one
// non-zero sling number form a group, a line outside a sling is a group alone.
void numberGroups() {
    // Sling numbers 0, 1, 1, 1, 0 give the sizes 1, 3, 3, 3, 1. CCRANE steps from group to group
    // by these sizes, so lines of one sling must stay next to each other in the table.
    const int n = CABTAB.NLINES;
    int i = 1;
    while (i <= n) {
        int j = i + 1;
        const int sling = CABTAB.LREC(7, i);
        if (sling != 0)
            while (j <= n && CABTAB.LREC(7, j) == sling) ++j;
        for (int k = i; k < j; ++k) CABTAB.LREC(6, k) = j - i;
        i = j;
    }
}

// Without lines the crane-hook series of the printed results are switched off.
void switchOffHookSeries() {
    if (option(opt::FLTE)) {
        for (int k : {3, 19, 20}) IOPR(k, 1) = 0;
    } else {
        for (int s = 1; s <= 3; ++s) {
            IOPR(20, s) = 0;
            IOPR(50, s) = 0;
        }
    }
}

// Every crane-hook sequence of every flotation analysis must be a combination.  An
// analysis whose range holds sequences that do not exist is one error, naming the
// first of them: a range of two thousand million is no more messages than one.
void checkAnalysisSequences() {
    const int analyses = std::clamp(static_cast<int>(NANAL), 0, kMaxAnalyses);
    for (int a = 1; a <= analyses; ++a) {
        const long long first = NADEFS(3, a), last = NADEFS(4, a);
        // The first sequence of the range that does not exist. With three combinations, a range 2
        // to 5 gives 4, which is reported; a range 1 to 3 also gives 4, which lies beyond its end
        // and is accepted. A start below 1 is itself the missing one, and an empty range reports
        // nothing.
        const long long missing = first < 1 ? first : std::max(first, static_cast<long long>(CABTAB.NHCOMB) + 1);
        if (missing <= last) CHKCRN(0, 9, static_cast<int>(missing), a);
    }
}

// Reads the deck's header record into `record`.  In the reformatted card file
// the sections of earlier decks that no reader took are passed over; the end of
// the file gives an absent deck.
void readHeader(std::string& record) {
    const bool reformatted = JOBCOM.NEWFRM >= 2;
    for (;;) {
        if (!readCardUnit(record)) {
            // NONE stands in columns 11 to 14, where RC14 looks for the header word, so the end of
            // the file takes the same path as a deck declared absent.
            record = "          NONE";
            return;
        }
        // In the older card form the next record is taken as it is, and RC14 judges whether it is
        // a valid header.
        if (!reformatted || headerDeck(record) == 14) return;
    }
}

// Combination 1 is open from the start, so a deck without a FINI card is one combination. For
// later ones LFIRST stays 0 until they are opened, and PRCABL and CCRANE read a zero as a
// combination without lines.
void resetDeck() {
    CABTAB.NLINES = 0;
    CABTAB.NHCOMB = 1;
    CABTAB.LFIRST.fill(0);
    CABTAB.LFIRST(1) = 1;
    CABTAB.NLCOMB.fill(0);
    CABTAB.NSBSPR.fill(0);
    CABTAB.CHTYPE.fill(0);
    CABTAB.CHPAR.fill(0.0);
    CABTAB.LTYPE.fill(0);
    CABTAB.LREC.fill(0);
    CABTAB.LREAL.fill(0.0);
    CABTAB.nodeMissing.fill(0);
    CABTAB.heldInside.fill(0);
}

// ---------------------------------------------------------------- report

void hyphens(int column, int count) {
    rf::writeLine(IOUNIT.LPRINT, std::string(static_cast<std::size_t>(column - 1), ' ') +
                                     std::string(static_cast<std::size_t>(count), '-'));
}

void reportTitle() {
    const int lp = IOUNIT.LPRINT;
    rf::writeLine(lp, "");
    rf::write(lp, "(19X,A,A)",
              {"* * * * C A B L E / M O O R I N G   L I N E ", "  C O N F I G U R A T I O N S * * * * "});
    std::string underline(27, ' ');
    for (int k = 0; k < 32; ++k) underline += "- ";
    rf::writeLine(lp, underline);
}

// Lines written on the current page of the report.
struct PageLines {
    // Counted by hand: whoever writes lines must add the same number here, and the counter starts
    // anew with each page, or the page breaks of PRCABL drift.
    int count = 0;
    void add(int n) { count += n; }
};

void characteristicHeads(PageLines& page) {
    const int lp = IOUNIT.LPRINT;
    hyphens(21, 81);
    rf::write(lp, "(20X,A,8X,5A)",
              {"GROUP     GROUP ", "PARAMETER   ", "PARAMETER   ", "PARAMETER   ", "PARAMETER   ", "PARAMETER   "});
    rf::write(lp, "(20X,A,8X,5(4X,I1,7X))", {"NUMBER     TYPE ", 1, 2, 3, 4, 5});
    hyphens(21, 81);
    page.add(4);
}

void attachmentHeads(PageLines& page) {
    const int lp = IOUNIT.LPRINT;
    hyphens(2, 123);
    rf::writeLine(lp, std::string(" COMBNTN  CABLE  CABLE     CABLE        ATTACHMENTS    ") +
                          " SLING  SLING        FIXED POSITION AT END 2/  UNSTRETCHED " + " FORCE OR ");
    rf::write(lp, "(79X,A)", {"DIRECTION OF FORCE"});
    rf::writeLine(lp, std::string("  NUMBER  NUMBER GROUP     TYPE      STR NODE STR NODE ") +
                          " NUMBER  LOAD          X         Y         Z      LENGTH   " + " STIFFNESS");
    hyphens(2, 123);
    page.add(5);
}

// User number of the node in LREC(row, i): the internal index turned back, or
// the number as given when it was not found or is no index.
int userNodeOf(int row, int i) {
    const int word = CABTAB.LREC(row, i);
    if (word <= 0 || CABTAB.nodeMissing(row == 2 ? 1 : 2, i) != 0) return word;
    return model::userNode(word);
}

// The first row of a combination has a blank line before it and carries the combination number, so
// it takes two lines of the page and the others one. A non-linear line passes no value for the
// last column, since its stiffness comes from the characteristic named under GROUP.
void attachmentRow(int c, int i, bool first) {
    const int type = CABTAB.LTYPE(i);
    const std::string_view name = type >= 1 && type <= 5 ? kLineTypeNames[static_cast<std::size_t>(type - 1)]
                                                         : kLineTypeNames[3];
    const rf::Format& withNumber = rf::cachedFormat(
        "(/,2X,I6,I8,I6,4X,A12,I3,I6,I3,I6,I6,1P,E11.3,0P,3F10.2,F10.2,1P,E13.3)");
    const rf::Format& plain =
        rf::cachedFormat("(8X,I8,I6,4X,A12,I3,I6,I3,I6,I6,1P,E11.3,0P,3F10.2,F10.2,1P,E13.3)");
    const int lp = IOUNIT.LPRINT;
    const int s1 = CABTAB.LREC(1, i), n1 = userNodeOf(2, i), s2 = CABTAB.LREC(3, i), n2 = userNodeOf(4, i);
    const int sling = CABTAB.LREC(7, i);
    const double load = CABTAB.LREAL(6, i), x = CABTAB.LREAL(3, i), y = CABTAB.LREAL(4, i),
                 z = CABTAB.LREAL(5, i), length = CABTAB.LREAL(2, i), value = CABTAB.LREAL(1, i);
    const int group = CABTAB.LREC(5, i);
    const bool nonLinear = type == kLineNonLinear;
    if (first) {
        if (nonLinear)
            rf::write(lp, withNumber, {c, i, group, name, s1, n1, s2, n2, sling, load, x, y, z, length});
        else
            rf::write(lp, withNumber, {c, i, group, name, s1, n1, s2, n2, sling, load, x, y, z, length, value});
    } else {
        if (nonLinear)
            rf::write(lp, plain, {i, group, name, s1, n1, s2, n2, sling, load, x, y, z, length});
        else
            rf::write(lp, plain, {i, group, name, s1, n1, s2, n2, sling, load, x, y, z, length, value});
    }
}

// ---------------------------------------------------------------- forces

// C := A B (transA: A transposed; transB: B transposed).
Mat3 mul(const Mat3& A, const Mat3& B, bool transA = false, bool transB = false) {
    Mat3 C{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k) {
                // Element (i, k) of a column-major matrix lies at i + 3k; reading at k + 3i gives
                // the transpose without a copy.
                const double a = transA ? A[k + 3 * i] : A[i + 3 * k];
                const double b = transB ? B[j + 3 * k] : B[k + 3 * j];
                s += a * b;
            }
            C[i + 3 * j] = s;
        }
    return C;
}

double norm(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Adds the 3 by 3 matrix B into block (I, J) of a 6 by 6 matrix, scaled by f.
void addBlock(double* M, const Mat3& B, int I, int J, double f = 1.0) {
    // Blocks are numbered from 1. For I = 1, J = 2 the first element of B goes to M[18], which is
    // row 1, column 4: the coupling of translation with rotation.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) M[(3 * (I - 1) + r) + 6 * (3 * (J - 1) + c)] += f * B[r + 3 * c];
}

// The sums of one pass over a group's lines.
struct PassSums {
    // W11 and lineForce take in the legs on other structures, because the hook balances against
    // all of them. HOOKST and HOOKFR are filled in the final pass alone, from lines that act on
    // the structure asked for.
    Mat3 W11{};     // hook stiffness: all lines of the group
    Vec3 lineForce{};  // sum of the lines' forces on end 1
    Mat6 HOOKST{};  // coupling of the applied lines
    std::array<double, 6> HOOKFR{};
};

struct CallContext {
    int NSI = 0;
    int ICOM = 0;
    int mode = 1;  // 1 launch, 2 flotation
    Vec3 reference{};
};

// The flag is needed besides the range test: a node that was not found keeps its user number,
// which may well lie within the range of valid indices.
bool nodeUsable(int row, int i, int node) {
    return CABTAB.nodeMissing(row, i) == 0 && node >= 1 && node <= model::kNodeCapacity;
}

Vec3 nodePosition(int node, int structure) {
    Vec3 p{};
    NODEPN(node, structure, p[0], p[1], p[2]);
    return p;
}

// Tension of a sea-bed spring at end 1 of line i: force F on end 1, local
// stiffness K (axial first); D the line's axis, updated with the anchor.
void seaBedSpring(const CallContext& cx, int i, int ch, int userNode, const Vec3& X1, const Vec3& r, bool final,
                  Vec3& F, Vec3& K, Vec3& D) {
    F = {};
    K = {};
    const double k = CABTAB.CHPAR(1, ch);
    const double staticCoef = CABTAB.CHPAR(2, ch), dynamicCoef = CABTAB.CHPAR(3, ch);
    const double vlim = std::fabs(CABTAB.CHPAR(4, ch)), pullOut = std::fabs(CABTAB.CHPAR(5, ch));
    Vec3 anchor = {CABTAB.LREAL(3, i), CABTAB.LREAL(4, i), CABTAB.LREAL(5, i)};
    auto store = [&] {
        for (int j = 0; j < 3; ++j) CABTAB.LREAL(3 + j, i) = anchor[j];
    };
    // A negative height marks an anchor set in the sea bed; zero or above means no contact.
    // Without contact the spring stays without force until its node is down at the sea bed, and
    // the caller's axis D is left alone.
    if (anchor[2] >= 0.0) {
        if (X1[2] > -MODCON.WDEPTH) return;
        // The anchor is set at bed level straight below or above the node. With a water depth of
        // 100 and the node at -100.2 the stretch is 0.2, and a stiffness of 500 pushes the node up
        // with 100.
        anchor = {X1[0], X1[1], -MODCON.WDEPTH};
        store();
        MSGANL(0, 23, i, userNode);
        NANMSG += 3;
    }
    Vec3 d = {anchor[0] - X1[0], anchor[1] - X1[1], anchor[2] - X1[2]};
    const double e = norm(d);
    const double T = k * e;
    if (final) CABTAB.CBENER += 0.5 * e * T;
    if (e > 0.0)
        for (int j = 0; j < 3; ++j) F[j] = T * d[j] / e;
    // A negative vertical force means that the node is above the anchor and pulls on it. With
    // stiffness 500 and pull-out force 50, a lift of 0.1 releases the spring. Zeroing the anchor
    // restores the no-contact state, so the spring can take hold again at a later touch.
    if (F[2] <= -pullOut) {
        anchor = {};
        store();
        F = {};
        MSGANL(0, 24, i, userNode);
        NANMSG += 3;
        return;
    }
    const int s = cx.NSI;
    const Vec3 omega = {STRDAT.VEL(4, s), STRDAT.VEL(5, s), STRDAT.VEL(6, s)};
    Vec3 v = {STRDAT.VEL(1, s), STRDAT.VEL(2, s), STRDAT.VEL(3, s)};
    // Velocity of the attachment point: that of the body plus rotation cross lever arm. It selects
    // the friction coefficient here and drives the damping at the end.
    v[0] += omega[1] * r[2] - omega[2] * r[1];
    v[1] += omega[2] * r[0] - omega[0] * r[2];
    v[2] += omega[0] * r[1] - omega[1] * r[0];
    double coef = staticCoef;
    if (cx.mode == 1 && std::hypot(v[0], v[1]) > vlim) coef = dynamicCoef;
    const double friction = coef * std::fabs(F[2]);
    const double H = std::hypot(F[0], F[1]);
    // The horizontal force cannot exceed friction. In flotation it is dropped and the anchor moves
    // under the node. In launch, with force (30, 40, 100) and coefficient 0.3, friction is 30
    // against a pull of 50, so the horizontal part is scaled by 0.6 to (18, 24).
    if (friction < H) {
        if (cx.mode == 2) {
            anchor[0] = X1[0];
            anchor[1] = X1[1];
            F[0] = F[1] = 0.0;
        } else if (TSTEP.STAGE != 1) {
            const double HRFAC = friction / H;
            F[0] *= HRFAC;
            F[1] *= HRFAC;
            anchor[0] = X1[0] + (k != 0.0 ? F[0] / k : 0.0);
            anchor[1] = X1[1] + (k != 0.0 ? F[1] / k : 0.0);
        }
    }
    // Practically frictionless: the anchor follows the node sideways, and stiffness remains along
    // the axis alone.
    if (coef < sp(0.01)) {
        anchor[0] = X1[0];
        anchor[1] = X1[1];
        F[0] = F[1] = 0.0;
        K = {k, 0.0, 0.0};
    } else {
        K = {k, k, k};
    }
    if (e == 0.0) K = {};
    store();
    // The axis must follow a dragged anchor, since groupPass builds the line's stiffness axes from
    // it.
    D = {anchor[0] - X1[0], anchor[1] - X1[1], anchor[2] - X1[2]};
    if (cx.mode == 1) {
        // Damping against the velocity of the node. With mass 400 and stiffness 100 the root is
        // 200 and the factor -50, so 0.1 of velocity gives a force of 5 opposing it. It is added
        // after the friction limit and the stored anchor, and influences neither.
        const double DAMPF = -0.25 * std::sqrt(std::max(0.0, STRDAT.SMASS(s) * k));
        for (int j = 0; j < 3; ++j) F[j] += DAMPF * v[j];
    }
}

// One pass over the lines first .. first+count-1 of a group.  hook: the free
// hook's position, or nullptr for fixed ends.  final: the forces are applied to
// the structure.
void groupPass(const CallContext& cx, int first, int count, const Vec3* hook, bool final, PassSums& sums) {
    sums = PassSums{};
    const int NSI = cx.NSI;
    for (int i = first; i < first + count; ++i) {
        int s1 = CABTAB.LREC(1, i), n1 = CABTAB.LREC(2, i), s2 = CABTAB.LREC(3, i), n2 = CABTAB.LREC(4, i);
        int row1 = 1, row2 = 2;
        // Puts the end on structure NSI first, so the rest of the loop can treat end 1 as the
        // loaded one. These are local copies; the stored line keeps its order. The rows are
        // swapped with the nodes so that each missing flag is looked up for its own end.
        if (s2 == NSI && s1 != NSI) {
            std::swap(s1, s2);
            std::swap(n1, n2);
            std::swap(row1, row2);
        }
        if (!nodeUsable(row1, i, n1)) continue;
        const Vec3 X1 = nodePosition(n1, s1);
        Vec3 X2;
        if (hook != nullptr) {
            X2 = *hook;
            // Writes the trial hook into the table, so after the last pass the line's fixed-end
            // rows hold the position at which the forces were computed.
            for (int j = 0; j < 3; ++j) CABTAB.LREAL(3 + j, i) = X2[j];
        } else {
            X2 = {CABTAB.LREAL(3, i), CABTAB.LREAL(4, i), CABTAB.LREAL(5, i)};
            if (n2 > 0) {
                if (!nodeUsable(row2, i, n2)) continue;
                X2 = nodePosition(n2, s2);
            }
        }
        const Vec3 r = {X1[0] - cx.reference[0], X1[1] - cx.reference[1], X1[2] - cx.reference[2]};
        Vec3 D = {X2[0] - X1[0], X2[1] - X1[1], X2[2] - X1[2]};
        const double L = norm(D);
        const double L0 = CABTAB.LREAL(2, i);
        Vec3 F{};
        Vec3 K{};  // local stiffness, axial first
        bool reaction = true;
        bool forceSet = false;  // F is given, not a tension along the line
        double T = 0.0;
        switch (CABTAB.LTYPE(i)) {
            case kLineForce: {
                // For this type rows 3 to 5 are a direction and not a position. The force has no
                // second end, so no reaction is stored, and it adds no stiffness of its own.
                Vec3 u = {CABTAB.LREAL(3, i), CABTAB.LREAL(4, i), CABTAB.LREAL(5, i)};
                UNITV(u);
                for (int j = 0; j < 3; ++j) F[j] = CABTAB.LREAL(1, i) * u[j];
                reaction = false;
                forceSet = true;
                break;
            }
            case kLineWinch:
                // A taut winch pulls with the same tension at any length, hence no axial
                // stiffness. Sideways it resists with T / L: a tension of 200 on a length of 50
                // gives 4. Once slack it gives nothing.
                if (L > L0 && L > 0.0) {
                    T = CABTAB.LREAL(1, i);
                    K = {0.0, T / L, T / L};
                }
                break;
            case kLineElastic: {
                const double e = L - L0;
                // A rope cannot push, so a length at or below the unstretched one gives no force.
                // With stiffness 100, unstretched length 10 and length 12, the tension is 200, the
                // energy 200 and the sideways stiffness 200 / 12 = 16.7.
                if (e > 0.0 && L > 0.0) {
                    T = CABTAB.LREAL(1, i) * e;
                    if (final) CABTAB.CBENER += 0.5 * e * T;
                    K = {CABTAB.LREAL(1, i), T / L, T / L};
                }
                break;
            }
            case kLineNonLinear: {
                const int ch = CABTAB.LREC(5, i);
                if (ch < 1 || ch > kMaxCharacteristics) break;
                if (CABTAB.CHTYPE(ch) == kCharPolynomial) {
                    const double e = L - L0;
                    if (e > 0.0 && L > 0.0) {
                        double te = 0.0, slope = 0.0, power = 1.0;
                        // Sums the polynomial and its derivative in one loop: power is e to the j
                        // - 1 for the slope, then e to the j for the tension. Coefficients 100 and
                        // 10 at e = 2 give a tension of 200 + 40 = 240 and a slope of 100 + 40 =
                        // 140.
                        for (int j = 1; j <= 5; ++j) {
                            const double c = CABTAB.CHPAR(j, ch);
                            slope += j * c * power;
                            power *= e;
                            te += c * power;
                        }
                        T = te;
                        K = {slope, T / L, T / L};
                    }
                } else if (CABTAB.CHTYPE(ch) == kCharSeaBedSpring) {
                    const int user = CABTAB.nodeMissing(row1, i) == 0 ? model::userNode(n1) : n1;
                    seaBedSpring(cx, i, ch, user, X1, r, final, F, K, D);
                    forceSet = true;
                }
                break;
            }
            default:
                break;
        }
        // D points from end 1 to end 2, so a positive tension pulls end 1 towards the other end.
        // Forces already set as vectors must not be replaced here.
        if (!forceSet && T != 0.0 && L > 0.0)
            for (int j = 0; j < 3; ++j) F[j] = T * D[j] / L;
        // Global stiffness R^T diag(K) R, R the global-to-line axes.
        Mat3 R{};
        MEMDCM(D, R);
        Mat3 Kg{};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                double s = 0.0;
                for (int k = 0; k < 3; ++k) s += R[k + 3 * a] * K[k] * R[k + 3 * b];
                Kg[a + 3 * b] = s;
            }
        for (int j = 0; j < 3; ++j) {
            CABTAB.HAWTEN(1 + j, i) = F[j];
            CABTAB.HAWTEN(4 + j, i) = reaction ? -F[j] : 0.0;
        }
        for (int a = 1; a <= 3; ++a)
            for (int b = 1; b <= 3; ++b) CABTAB.LSTIF(i)(a, b) = Kg[(a - 1) + 3 * (b - 1)];
        // Summed before the test on NSI below, because freeHook needs the pull and stiffness of
        // every leg, whichever structure it hangs from.
        for (int j = 0; j < 9; ++j) sums.W11[static_cast<std::size_t>(j)] += Kg[static_cast<std::size_t>(j)];
        for (int j = 0; j < 3; ++j) sums.lineForce[j] += F[j];

        // Trial passes stop here, so the iteration can repeat without adding to the structure's
        // forces. Lines that do not end on NSI stop here as well.
        if (!final || s1 != NSI) continue;
        // A line whose two ends are nodes of this structure is held inside it: its
        // ends take F and -F along the one line between them, so the force and the
        // moment it puts on the body are nil.  So is its stiffness: a move of the
        // body leaves the line as it is, and with the cross terms of its two ends
        // the elastic blocks give nothing in translation and T L (I - d d') in
        // rotation, which the force-lever terms of F and -F, -T L (I - d d'),
        // cancel.  It keeps its tension, stiffness and energy as a line.
        const bool heldInside = hook == nullptr && n2 > 0 && s2 == NSI && !forceSet;
        CABTAB.heldInside(i) = heldInside ? 1 : 0;
        if (heldInside) continue;
        Vec3 moment{};
        VCROSS(r, F, moment);
        for (int j = 0; j < 3; ++j) {
            FRCSUM.HAWF(1 + j) += F[j];
            FRCSUM.HAWF(4 + j) += moment[j];
            sums.HOOKFR[j] += F[j];
            sums.HOOKFR[3 + j] += moment[j];
        }
        Mat3 S{}, SF{};
        SKEWM(r, S);
        SKEWM(F, SF);
        // The stiffness that arises because the lever arm turns with the body while the force
        // stays. It goes into the structure's matrices but not into HOOKST, which must hold the
        // elastic coupling alone for condenseHook.
        const Mat3 GEOMST = mul(SF, S, false, true);
        double* stiff = CABTAB.HAWSTF(NSI).data();
        addBlock(stiff, GEOMST, 2, 2);
        addBlock(CABTAB.HAWGST(NSI).data(), GEOMST, 2, 2);
        const Mat3 KgS = mul(Kg, S);
        const Mat3 StKg = mul(S, Kg, true);
        const Mat3 StKgS = mul(StKg, S);
        // The same elastic blocks go to both matrices: the structure's total over all groups, and
        // the sum of this group alone, from which condenseHook takes the coupling to its hook.
        for (double* M : {stiff, sums.HOOKST.data()}) {
            addBlock(M, Kg, 1, 1);
            addBlock(M, KgS, 1, 2);
            addBlock(M, StKg, 2, 1);
            addBlock(M, StKgS, 2, 2);
        }
    }
}

// True when a row of the hook stiffness is all zeros.
bool singularRows(const Mat3& W) {
    for (int i = 0; i < 3; ++i)
        if (W[i] == 0.0 && W[i + 3] == 0.0 && W[i + 6] == 0.0) return true;
    return false;
}

// Removes the hook's freedoms from the structure's stiffness.
void condenseHook(const CallContext& cx, const PassSums& sums) {
    // Subtracts C W11^-1 C^T, because the hook gives way when the structure moves. In one
    // dimension, a leg of 100 on a hook held with 300 in total leaves 100 - 100 * 100 / 300 =
    // 66.7, which is 100 and 200 in series.
    Mat3 A = sums.W11;
    Mat3 inverse{};
    MIDENT(inverse, 3);
    Vec3 work{};
    std::array<int, 3> pivots{};
    const int before = IOUNIT.NFATAL;
    SOLVEM(A, inverse, work, pivots, 3, 3, 3, IOUNIT.LPRINT, IOUNIT.NFATAL);
    // The solver reports failure by raising the fatal count. The stiffness is then left as
    // groupPass made it.
    if (IOUNIT.NFATAL != before) return;
    // C (6 by 3): blocks (1,1) and (2,1) of HOOKST.
    auto C = [&](int r, int c) { return sums.HOOKST[static_cast<std::size_t>(r + 6 * c)]; };
    std::array<double, 18> CW{};  // C W11^-1
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k) s += C(r, k) * inverse[static_cast<std::size_t>(k + 3 * c)];
            CW[static_cast<std::size_t>(r + 6 * c)] = s;
        }
    auto& stiff = CABTAB.HAWSTF(cx.NSI);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k) s += CW[static_cast<std::size_t>(r + 6 * k)] * C(c, k);
            stiff(r + 1, c + 1) -= s;
        }
}

// The hook iteration of a group whose hook is free.  false when the iteration
// failed to converge (the call then ends).
bool freeHook(const CallContext& cx, int first, int count, Vec3 hook, const Vec3& load, int trace) {
    const int sling = CABTAB.LREC(7, first);
    double scale = CABTAB.LREAL(2, first);
    // The scale for judging a step is the first line's unstretched length, or the shortest
    // positive one in the group when the first has none. It stays infinite if no line has a
    // length. The negated test also catches a value that is not a number.
    if (!(scale > 0.0)) {
        scale = std::numeric_limits<double>::infinity();
        for (int i = first; i < first + count; ++i)
            if (CABTAB.LREAL(2, i) > 0.0) scale = std::min(scale, CABTAB.LREAL(2, i));
    }
    PassSums sums;
    for (int iter = 1;; ++iter) {
        groupPass(cx, first, count, &hook, false, sums);
        if (singularRows(sums.W11)) return true;  // the legs do not hold the hook: left out
        Mat3 A = sums.W11;
        // The lines' forces on their attachments act reversed on the hook, so load minus their sum
        // is what remains unbalanced there. Solving with W11 turns it into the movement that would
        // restore balance if the lines were linear.
        Vec3 MVEMNT = {load[0] - sums.lineForce[0], load[1] - sums.lineForce[1], load[2] - sums.lineForce[2]};
        const int before = IOUNIT.NFATAL;
        SOLVED(A, MVEMNT, 3, 3, IOUNIT.LPRINT, IOUNIT.NFATAL);
        if (IOUNIT.NFATAL != before) return true;
        const double length = norm(MVEMNT);
        double RATIO = length / scale;
        // Dividing by an infinite scale would give 0 and pass the first step as converged, so a
        // real movement is given an infinite ratio instead.
        if (std::isinf(scale)) RATIO = length > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
        // Limits the step while the hook is far off. With a scale of 10 and a computed movement of
        // 2 the ratio is 0.2, the divisor 4 and the step 0.5, a twentieth of the scale; larger
        // movements are cut to the same length. Near balance nearly the full movement is taken.
        const double divisor = std::max(sp(1.01), 20.0 * RATIO);
        for (int j = 0; j < 3; ++j) hook[j] += MVEMNT[j] / divisor;
        if (trace >= 2)
            rf::write(IOUNIT.LDEBUG, "(A,I4,A,1P,3E13.5,A,E11.3)",
                      {" ITER", iter, " HOOKPN", hook[0], hook[1], hook[2], " RATIO", RATIO});
        // Tested before convergence, so the hook has to settle within 99 passes.
        if (iter >= 100) {
            SYSMSG(3, cx.ICOM, sling);
            return false;
        }
        if (RATIO < sp(1.0e-5)) break;
    }
    // Repeats the pass at the settled hook, this time adding forces, energy and stiffness to the
    // structure. It has to come after the loop, or each trial position would be added too.
    groupPass(cx, first, count, &hook, true, sums);
    if (sums.HOOKFR[2] != 0.0) condenseHook(cx, sums);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- deck 14

void RC14() {
    const int lp = IOUNIT.LPRINT;
    // Done before the header is read, so an absent or refused deck leaves empty tables and not the
    // lines of an earlier reading.
    resetDeck();
    DeckState st;

    std::string record;
    readHeader(record);
    // The header word is taken from column 11 on, and substr throws when the record is shorter
    // than that.
    if (record.size() < 14) record.resize(14, ' ');
    const FixedText<4> header(std::string_view(record).substr(10, 4));
    rf::writeLine(lp, "");
    rf::writeLine(lp, "     DECK 14");
    rf::writeLine(lp, "     -------");
    rf::writeLine(lp, "");
    if (header != "CRAN" && header != "NONE") {
        CKDKHD(header.view(), 1, "CRAN", 14);
        return;
    }

    if (header == "CRAN") {
        DeckCard c;
        while (readCardUnit(record)) {
            c.text.assign(model::kCardLength, ' ');
            c.text.replace(0, std::min<std::size_t>(record.size(), model::kCardLength), record, 0,
                           std::min<std::size_t>(record.size(), model::kCardLength));
            decode(c);
            echo(c);
            const int key = keywordIndex(c.keyword.view());
            if (key == 0) {
                CKDKHD(c.keyword.view(), 2, "CRAN", 14);
            } else if (key == FINI) {
                // FINI closes a combination and opens the next, which starts at the line to be
                // stored next: after four lines LFIRST becomes 5. On the deck's last card nothing
                // follows, so no empty combination is opened.
                if (!c.last) {
                    ++st.combination;
                    if (st.combination <= kMaxHookCombinations) {
                        CABTAB.NHCOMB = st.combination;
                        CABTAB.LFIRST(st.combination) = CABTAB.NLINES + 1;
                    }
                    // A sling does not reach across combinations. Within one it stays open, so any
                    // force or winch card must come before the first sling card.
                    st.slingOpen = false;
                    st.load = 0.0;
                }
            } else if (key == PLYN || key == HPNT) {
                characteristicCard(c, key, st);
            } else if (key == SLNG || key == SLN0 || key == SLN1 || key == SLN2) {
                slingCard(c, key, st);
            } else {
                lineCard(c, key, st);
            }
            // Tested after the card has been handled, so the data on the END card count. An
            // unknown keyword on it is reported and still ends the deck.
            if (c.last) break;
        }
        // Must wait until the last line is stored, since a group's size is known only when its
        // sling has ended.
        if (CABTAB.NLINES > 0) numberGroups();
    }
    if (CABTAB.NLINES == 0) switchOffHookSeries();
    checkAnalysisSequences();
}

// The meaning of IVAL goes with the code: the field number for 1 and 3, the table's limit for 4, 5
// and 7, the sequence for 9 (with the analysis in IVAL2) and the sling type for 10. XVAL serves
// code 13. Codes 1 to 11 count as errors, 12 and 13 as warnings; others are ignored.
void CHKCRN(int ISEC, int ICODE, int IVAL, int IVAL2, double XVAL) {
    if (ICODE < 1 || ICODE > 13) return;
    const int lp = IOUNIT.LPRINT;
    int marker = 0;  // first column of the marker
    // Field 3 gives 16 + 5 * 2 = 26, the first column of the third integer in the card echo.
    if (ICODE == 1 || ICODE == 3) marker = 16 + 5 * (std::clamp(IVAL, 1, 4) - 1);
    if (ICODE == 2) marker = 16;
    if (ICODE == 8) marker = 11;
    const bool warning = ICODE >= 12;
    messageHead(ISEC, ICODE, marker, warning);
    switch (ICODE) {
        case 1: rf::write(lp, "(16X,A)", {"NON-EXISTENT STRUCTURE"}); break;
        case 2:
            rf::write(lp, "(16X,A,A)", {"STRUCTURE NUMBER ZERO(FIXED POSITION) NOT ALLOWED", " ON FIRST NODE"});
            break;
        case 3: rf::write(lp, "(16X,A)", {"POSITIVE NON-ZERO NODE NUMBER EXPECTED"}); break;
        case 4:
            rf::write(lp, "(16X,A,A,I5)", {"NUMBER OF CRANE  HOOK  COMBINATIONS EXCEEDED ", "- MAXIMUM =", IVAL});
            break;
        case 5: rf::write(lp, "(15X,A,A,I5)", {"NUMBER OF  CABLE  LINES EXCEEDED ", "- MAXIMUM =", IVAL}); break;
        case 6:
            rf::write(lp, "(16X,A,A)",
                      {"THE CORRESPONDING NON-LINEAR CHARACTERISTI", "CS MUST BE INPUT BEFORE AN NLIN CARD"});
            break;
        case 7:
            rf::write(lp, "(16X,A,A,I5)", {"NUMBER OF NON-LINEAR CHARACTERISTICS ", "EXCEEDED - MAXIMUM =", IVAL});
            break;
        case 8: rf::write(lp, "(16X,A)", {"ONLY LINEAR OR NON-LINEAR CABLES VALID WITH SLINGS"}); break;
        case 9:
            rf::write(lp, "(16X,A,I5,A,A,I5)",
                      {" CRANE HOOK SEQUENCE", IVAL, " EXPECTED", " - AS SPECIFIED IN DECK 10,ANALYSIS NUMBER", IVAL2});
            break;
        case 10:
            rf::write(lp, "(16X,A,A,I2)", {" SPECIFIED CRANE HOOK FORCE NOT ALLOWED ON", " SLING TYPE", IVAL});
            break;
        case 11:
            rf::write(lp, "(16X,A,A)", {" SPECIFIED CRANE HOOK POSITION NOT ALLOWED ON", " SLING TYPE 2"});
            break;
        case 12:
            rf::write(lp, "(16X,A,A,A)",
                      {" HARD POINT STIFFNESS EXCEEDS 10 TIME THE MASS", " OF THE STRUCTURE. CONVERGENCE MAY BE ADVERSLY",
                       " EFFECTED"});
            break;
        default:
            rf::write(lp, "(16X,A,A,F7.2,A)",
                      {" HARD POINT STIFFNESS WITH 4 HARD POINTS ASSUMED", " GIVES A STABLE TIME STEP OF APPROXIMATELY",
                       XVAL, "."});
            rf::write(lp, "(16X,A,A,A)",
                      {" THIS IS LESS THAN THAT SPECIFIED ON THE TIME CARD.",
                       " INSTABILITES IN THE TIME HISTORY INTEGRATION MAY", " RESULT."});
            break;
    }
    if (warning)
        ++NWARN;
    else
        ++IOUNIT.NERROR;
}

void PRCABL() {
    if (CABTAB.NLINES == 0 || option(opt::NODL)) return;
    const int lp = IOUNIT.LPRINT;

    // Characteristics.
    PageLines page;
    PAGHDR();
    reportTitle();
    rf::writeLine(lp, "");
    rf::writeLine(lp, "");
    rf::write(lp, "(43X,A)", {"CABLE/HAWSER GROUP CHARACTERISTICS"});
    hyphens(44, 34);
    // Title with its blank and underline, two blanks, heading and rule make seven lines. On a
    // continuation page the title is not repeated, so only the column heads are counted there.
    page.add(7);
    characteristicHeads(page);
    for (int k = 1; k <= kMaxCharacteristics; ++k) {
        const int type = CABTAB.CHTYPE(k);
        if (type == 0) continue;
        if (page.count >= 48) {
            PAGHDR();
            page = PageLines{};
            characteristicHeads(page);
        }
        const std::string_view name =
            type == kCharPolynomial ? kCharacteristicNames[0] : type == kCharSeaBedSpring ? kCharacteristicNames[1]
                                                                                        : std::string_view("            ");
        rf::write(lp, "(19X,I5,3X,A12,2X,1P,5E12.4)",
                  {k, name, CABTAB.CHPAR(1, k), CABTAB.CHPAR(2, k), CABTAB.CHPAR(3, k), CABTAB.CHPAR(4, k),
                   CABTAB.CHPAR(5, k)});
        page.add(1);
    }

    // Attachments.
    page = PageLines{};
    PAGHDR();
    reportTitle();
    rf::writeLine(lp, "");
    rf::writeLine(lp, "");
    rf::write(lp, "(45X,A)", {"CABLE ATTACHMENTS"});
    hyphens(46, 17);
    page.add(7);
    attachmentHeads(page);
    const int combinations = std::clamp(static_cast<int>(CABTAB.NHCOMB), 1, kMaxHookCombinations);
    for (int c = 1; c <= combinations; ++c) {
        const int count = CABTAB.NLCOMB(c);
        const int first = CABTAB.LFIRST(c);
        if (count <= 0 || first < 1) {
            if (page.count >= 56) {
                PAGHDR();
                page = PageLines{};
                attachmentHeads(page);
            }
            rf::write(lp, "(/,2X,I6,A)", {c, "   NO LINES FOR THIS CRANE HOOK SEQUENCE"});
            page.add(2);
        } else {
            const int last = std::min(first + count - 1, kMaxCableLines);
            bool numbered = false;
            for (int i = first; i <= last; ++i) {
                if (page.count >= 56) {
                    PAGHDR();
                    page = PageLines{};
                    attachmentHeads(page);
                    // Makes the combination number appear again at the top of the new page.
                    numbered = false;
                }
                attachmentRow(c, i, !numbered);
                page.add(numbered ? 1 : 2);
                numbered = true;
            }
        }
        hyphens(2, 123);
        page.add(1);
    }
}

// ---------------------------------------------------------------- forces

void CCRANE(int NSI, int ICOM) {
    const int trace = traceLevel("CCRANE");
    if (trace >= 1) {
        traceHeading("CCRANE");
        rf::write(IOUNIT.LDEBUG, "(A,3I6)", {" NSI ICOM NHCOMB", NSI, ICOM, CABTAB.NHCOMB});
    }
    CallContext cx;
    cx.NSI = NSI;
    cx.ICOM = ICOM;
    const int module = JOBCOM.IPROG;
    // Module 3 runs as flotation or launch depending on its option. The choice reaches
    // seaBedSpring, where launch alone has dynamic friction and damping.
    cx.mode = (module == 2 || (module == 3 && option(opt::FLTE))) ? 2 : 1;

    // Cleared for all three structures before the arguments are checked, so a call that finds
    // nothing to do returns zero forces and stiffness and not those of the previous call.
    FRCSUM.HAWF.fill(0.0);
    for (int s = 1; s <= 3; ++s) {
        CABTAB.HAWSTF(s).fill(0.0);
        CABTAB.HAWGST(s).fill(0.0);
    }
    if (NSI < 1 || NSI > 3 || ICOM < 1 || ICOM > kMaxHookCombinations) return;
    const int count = CABTAB.NLCOMB(ICOM);
    const int firstLine = CABTAB.LFIRST(ICOM);
    if (count <= 0 || firstLine < 1) return;
    CABTAB.CBENER = 0.0;
    const int lastLine = std::min({firstLine + count - 1, static_cast<int>(CABTAB.NLINES), kMaxCableLines});
    for (int j = 0; j < 3; ++j) cx.reference[j] = STRDAT.POSN(1 + j, NSI);

    PassSums sums;
    int size = 1;
    for (int first = firstLine; first <= lastLine; first += size) {
        // Kept between 1 and the lines that remain: a size of zero would stop the loop from
        // advancing, and a larger one would run into the next combination.
        size = std::clamp(static_cast<int>(CABTAB.LREC(6, first)), 1, lastLine - first + 1);
        const bool crane = CABTAB.LREC(1, first) == 0;
        // The first line of a crane group belongs to no structure, so the second line, its first
        // leg, tells whose group it is. Other groups are judged by either end of their first line.
        const bool concerned = crane ? size > 1 && CABTAB.LREC(1, first + 1) == NSI
                                     : CABTAB.LREC(1, first) == NSI || CABTAB.LREC(3, first) == NSI;
        if (!concerned) continue;
        bool usable = true;
        // A free hook would settle in the wrong place with a leg left out, so one unusable node at
        // end 1 excludes the whole group. With fixed ends the lines are independent, and groupPass
        // skips them singly.
        for (int i = first; i < first + size; ++i) usable = usable && nodeUsable(1, i, CABTAB.LREC(2, i));
        const double P = CABTAB.LREAL(6, first);
        if (crane && usable) {
            // A crane wire from a fixed point to the hook, then the legs.
            const Vec3 Q = nodePosition(CABTAB.LREC(2, first), 0);
            Vec3 C{};
            for (int i = first + 1; i < first + size; ++i) {
                const Vec3 p = nodePosition(CABTAB.LREC(2, i), CABTAB.LREC(1, i));
                for (int j = 0; j < 3; ++j) C[j] += p[j] / (size - 1);
            }
            Vec3 towards = {C[0] - Q[0], C[1] - Q[1], C[2] - Q[2]};
            const double distance = norm(towards);
            Vec3 hook = Q;
            // Starts the hook on the line from the fixed point to the mean of the leg nodes, 5 per
            // cent beyond the wire's length: 21 for a wire of 20. The wire is then taut from the
            // first pass and adds stiffness; a slack one would add none.
            if (distance > 0.0)
                for (int j = 0; j < 3; ++j) hook[j] += sp(1.05) * CABTAB.LREAL(2, first) * towards[j] / distance;
            if (trace >= 2) rf::write(IOUNIT.LDEBUG, "(A,I6)", {" GROUP", first});
            // No outside load: the wire is itself a line of the group, and its tension balances
            // the legs. A failed iteration ends the call, leaving the groups after it uncomputed.
            if (!freeHook(cx, first, size, hook, Vec3{}, trace)) return;
        } else if (P > 0.0 && usable) {
            // A sling carrying a load: the hook starts above the lowest attachment.
            int lowest = first;
            Vec3 low = nodePosition(CABTAB.LREC(2, first), NSI);
            for (int i = first + 1; i < first + size; ++i) {
                const Vec3 p = nodePosition(CABTAB.LREC(2, i), NSI);
                if (p[2] < low[2]) {
                    low = p;
                    lowest = i;
                }
            }
            Vec3 hook = low;
            // 1.05 times that line's own length above its node, so at least this line is taut at
            // the start: 10.5 for a length of 10.
            hook[2] += sp(1.05) * CABTAB.LREAL(2, lowest);
            Vec3 d = {CABTAB.LREAL(7, first), CABTAB.LREAL(8, first), CABTAB.LREAL(9, first)};
            const double dn = norm(d);
            // The load acts on the hook along the sling's direction, or straight up when no
            // direction is stored.
            const Vec3 load = dn > 0.0 ? Vec3{P * d[0] / dn, P * d[1] / dn, P * d[2] / dn} : Vec3{0.0, 0.0, P};
            if (trace >= 2) rf::write(IOUNIT.LDEBUG, "(A,I6)", {" GROUP", first});
            if (!freeHook(cx, first, size, hook, load, trace)) return;
        } else if (!crane && P <= 0.0) {
            // Reached by single lines, whose load row is zero, and by slings with a fixed hook.
            // End 2 is known, so one final pass does all the work without iteration.
            groupPass(cx, first, size, nullptr, true, sums);
        }
    }
    if (trace >= 2) {
        rf::write(IOUNIT.LDEBUG, "(A,1P,6E13.5)",
                  {" HAWF  ", FRCSUM.HAWF(1), FRCSUM.HAWF(2), FRCSUM.HAWF(3), FRCSUM.HAWF(4), FRCSUM.HAWF(5),
                   FRCSUM.HAWF(6)});
        rf::write(IOUNIT.LDEBUG, "(A,1P,E13.5)", {" CBENER", CABTAB.CBENER});
    }
}

}  // namespace osk
