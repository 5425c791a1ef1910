// The XYZ cards of an imported jacket: names given to FEM nodes (by coordinates)
// and FEM elements (by two named nodes), and analysis cards whose name fields are
// replaced by the FEM numbers.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "feminput/femcommon.h"
#include "feminput/feminput.h"
#include "frame/textconv.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "model/ecctab.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Counts the card code as field 1. Text after the 18th field is dropped by split, and RPLXYZ
// rebuilds its cards from the split fields.
constexpr int kMaxFields = 18;
// The position in this list plus one is the code that cardCode returns and that RPLXYZ switches
// on, so NSE is 10, STR 11, NOD 13 and CTR 14. Reordering the list would change which fields are
// replaced.
constexpr std::string_view kCodes[14] = {"FEM", "ELE", "AXI", "BLT", "CWI", "FOR", "JLT",
                                         "LIN", "NLI", "NSE", "STR", "HBN", "NOD", "CTR"};

// Lookups over the name lists and the node and element tables of the model loaded
// last: built when first asked for, and forgotten whenever a table or a name list is
// built anew (fem::forgetLookups), so that no lookup outlives the model it was built from.
struct XyzIndex {
    std::unordered_map<std::string, int> nodeName, elementName;  // name -> node number, element place (first entry)
    int nodeNames = -1, elementNames = -1;  // list lengths indexed; -1: not built
    bool nodesIndexed = false;
    // The tolerance with which the grid was built; indexNodes builds the grid again when it is
    // asked for another one.
    double cell = 0.0;
    std::unordered_map<long long, std::vector<int>> grid;  // coordinate cell -> internal nodes, ascending
    bool elementsIndexed = false;
    // Per kind of element (ElementKind): (low, high) first two nodes -> the first two
    // elements (-1 where none), and for beams and other elements first node ->
    // elements, ascending.
    std::array<std::unordered_map<long long, std::array<int, 2>>, 4> pair;
    std::array<std::unordered_map<int, std::vector<int>>, 4> firstNode;
};
OSK_BLOCK(XyzIndex, XYZIDX);

// Only the first six characters matter, enough for the prefix and a three-letter code. The XYZ
// forms are thus recognised in either case, while codes without the prefix are compared exactly as
// written.
std::string upper6(std::string_view card) {
    std::string s(card.substr(0, std::min<std::size_t>(6, card.size())));
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

// A default index has lengths of -1 and cleared flags, so each lookup is rebuilt on its next use.
// Needed whenever a table changes while its name count stays the same, because indexNames compares
// only the lengths.
void fem::forgetLookups() { XYZIDX = XyzIndex{}; }

// The result is a view into the caller's card and must not outlive it. A card without the prefix
// comes back whole, which is how RPLXYZ tells the two apart, by comparing lengths.
std::string_view fem::withoutXyzPrefix(std::string_view card) {
    return card.size() >= 3 && upper6(card).substr(0, 3) == "XYZ" ? card.substr(3) : card;
}

namespace {

// Code 1..14 of the card, 0 for none.
int cardCode(std::string_view card) {
    // Without this test a plain NODE card would match the code NOD. An XYZNODE card does pass as
    // code 13 and is sorted out in RPLXYZ.
    if (card.substr(0, std::min<std::size_t>(4, card.size())) == "NODE") return 0;
    const std::string six = upper6(card);
    // With the prefix the case is ignored and without it the code must be in capitals: "xyzfem"
    // gives 1, "FEM" gives 1 and "fem" gives 0. A longer word matches by its first three letters,
    // so STRE gives 11.
    for (int k = 0; k < 14; ++k)
        if (six == "XYZ" + std::string(kCodes[k]) || card.substr(0, std::min<std::size_t>(3, card.size())) == kCodes[k])
            return k + 1;
    return 0;
}

// Names are cut to the 32 characters that the name lists hold, both when stored and when looked
// up. Two names that differ only after that point are therefore the same name.
std::string name32(std::string_view field) {
    std::string_view f = trimRight(field);
    f.remove_prefix(std::min(f.find_first_not_of(' '), f.size()));
    return std::string(f.substr(0, 32));
}

// Cuts the card at its commas and strips the blanks around each field. Empty fields keep their
// place, so "A,,B" gives three fields, and even an empty card gives one.
std::vector<std::string> split(std::string_view card) {
    std::vector<std::string> out;
    std::size_t p = 0;
    for (int k = 0; k < kMaxFields; ++k) {
        const std::size_t c = card.find(',', p);
        std::string_view f = card.substr(p, c == std::string_view::npos ? std::string_view::npos : c - p);
        f = trimRight(f);
        // For a blank field find_first_not_of returns npos, and the min limits the removal to the
        // length of the field, leaving it empty.
        f.remove_prefix(std::min(f.find_first_not_of(' '), f.size()));
        out.emplace_back(f.substr(0, 132));
        if (c == std::string_view::npos) break;
        p = c + 1;
    }
    return out;
}

// Logs one message with the card it concerns, and the card as written when outCard is given. A
// null outCard means that there is no rewritten card to show.
void message(int logUnit, int& header, std::string_view text, std::string_view inCard, const std::string* outCard) {
    // The low bit says that the heading is still due. Clearing it through the reference makes the
    // heading appear once, before the first message, and not at all when nothing is reported.
    if (header & 1) {
        rf::writeLine(logUnit, "");
        rf::writeLine(logUnit, "**** INFO / WARNINGS from processing cards with XYZ prefix");
        rf::writeLine(logUnit, std::string(58, '='));
        header = 0;
    }
    rf::writeLine(logUnit, "**** " + std::string(text));
    rf::writeLine(logUnit, "      InCard: " + std::string(trimRight(inCard)));
    if (outCard) rf::writeLine(logUnit, "     OutCard:    " + *outCard);
    rf::writeLine(logUnit, "");
}

// Brings the two name lookups level with the name lists, and does nothing while the lengths agree.
// With a repeated name the first entry wins, as try_emplace leaves an existing key alone.
void indexNames() {
    XyzIndex& x = XYZIDX;
    const FemNodeTable& n = FEMNTB;
    const FemElementTable& e = FEMETB;
    if (x.nodeNames != FEMCNT.nodeNames) {
        x.nodeName.clear();
        for (int k = 0; k < FEMCNT.nodeNames && k < n.size(); ++k)
            x.nodeName.try_emplace(n.name[static_cast<std::size_t>(k)].str(), n.nameNode[static_cast<std::size_t>(k)]);
        // Records the length that the lookup now covers. RDXFEM moves it along with each name it
        // adds, so a run of FEM cards does not rebuild the lookup for each card.
        x.nodeNames = FEMCNT.nodeNames;
    }
    if (x.elementNames != FEMCNT.elementNames) {
        x.elementName.clear();
        for (int k = 0; k < FEMCNT.elementNames && k < e.size(); ++k)
            x.elementName.try_emplace(e.name[static_cast<std::size_t>(k)].str(),
                                      e.nameElement[static_cast<std::size_t>(k)]);
        x.elementNames = FEMCNT.elementNames;
    }
}

// A hash of a cell; two cells may share it (the coordinates are compared after).
long long cellKey(long long i, long long j, long long k) {
    using U = unsigned long long;
    // Computed in unsigned numbers because the products may overflow: unsigned arithmetic wraps,
    // while signed overflow would be undefined. Negative cells convert without trouble.
    return static_cast<long long>((static_cast<U>(i) * 2000003ULL + static_cast<U>(j)) * 2000003ULL + static_cast<U>(k));
}
// The cell of a coordinate; far or unreadable values share the outermost cells.
long long cellOf(double v, double cell) {
    // Floor rather than a cast, which would round towards zero: with a cell of 0.001 the value
    // -0.0004 belongs to cell -1, not to cell 0.
    const double c = std::floor(v / cell);
    // Written as a negated comparison so that a NaN, for which any comparison is false, also ends
    // up here and never reaches the integer cast.
    if (!(c > -1.0e15)) return -1000000000000000LL;
    return c < 1.0e15 ? static_cast<long long>(c) : 1000000000000000LL;
}

// Sorts the nodes into cells whose edge is the tolerance itself. Two coordinates closer than that
// lie in the same or in adjoining cells, which is what lets RDXFEM search only the neighbours.
void indexNodes(double tolerance) {
    XyzIndex& x = XYZIDX;
    const FemNodeTable& n = FEMNTB;
    if (x.nodesIndexed && x.cell == tolerance) return;
    x.grid.clear();
    x.cell = tolerance;
    for (int i = 0; i < n.size(); ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // Nodes are added in rising order, so each list is ascending; the early exit in RDXFEM
        // depends on it.
        x.grid[cellKey(cellOf(n.x[k], tolerance), cellOf(n.y[k], tolerance), cellOf(n.z[k], tolerance))].push_back(i);
    }
    x.nodesIndexed = true;
}

// The element's place in the element table of the run that reads the final input
// (internal index from 0); 0 when it has no element card.
int elementPosition(int el) {
    const std::vector<std::int32_t>& position = FEMETB.position;
    return el >= 0 && static_cast<std::size_t>(el) < position.size() ? position[static_cast<std::size_t>(el)] : 0;
}

// The elements a lookup may find: any, a beam (an element card's, STR), any other
// element (an NSE card's), an element with an element card in the final input.
enum ElementKind { kAnyElement, kBeamElement, kOtherElement, kElementWithCard };

// The smaller number goes into the upper 32 bits, so the direction of the element does not matter:
// nodes 7 and 3 give the same key as 3 and 7, 3 * 2^32 + 7. The mask keeps the sign bits of a
// negative number out of the upper half.
long long pairKey(int a, int b) {
    const long long lo = std::min(a, b), hi = std::max(a, b);
    return (lo << 32) ^ (hi & 0xffffffffLL);
}

// Built in one pass on first use and then kept until forgetLookups. The element table, with its
// beam flags and card positions, must be complete by then, since later changes to it are not
// noticed.
void indexElements() {
    XyzIndex& x = XYZIDX;
    const FemElementTable& e = FEMETB;
    if (x.elementsIndexed) return;
    for (auto& m : x.pair) m.clear();
    for (auto& m : x.firstNode) m.clear();
    for (int i = 0; i < e.size(); ++i) {
        const auto& nd = e.nodes[static_cast<std::size_t>(i)];
        // The order has to match ElementKind, whose values index this array and the lookups. One
        // element can be of several kinds: a beam with a card is entered under three of them.
        const bool kinds[4] = {true, e.isBeam(i), !e.isBeam(i), elementPosition(i) > 0};
        for (std::size_t kind = 0; kind < 4; ++kind) {
            if (!kinds[kind]) continue;
            std::array<int, 2>& two =
                x.pair[kind].try_emplace(pairKey(nd[0], nd[1]), std::array<int, 2>{-1, -1}).first->second;
            // Only the two lowest elements of a pair are kept. That is enough to name the first
            // and to tell whether there is a second; further ones are dropped.
            if (two[0] < 0) two[0] = i;
            else if (two[1] < 0) two[1] = i;
            // Indexed by the first node alone; RPLXYZ uses it for cards with one node or with
            // three.
            if (kind == kBeamElement || kind == kOtherElement) x.firstNode[kind][nd[0]].push_back(i);
        }
    }
    x.elementsIndexed = true;
}

// The first two elements of the kind (internal indices from 0, ascending) whose first
// and second nodes are each a or b; -1 where none.
std::array<int, 2> elementsByPair(int a, int b, ElementKind kind) {
    indexElements();
    const std::unordered_map<long long, std::array<int, 2>>& pairs = XYZIDX.pair[kind];
    // Collects the two lowest elements over up to three pair keys. As each key holds its own two
    // lowest, the two lowest overall are sure to be among them.
    std::array<int, 2> best{-1, -1};
    auto take = [&](long long key) {
        const auto it = pairs.find(key);
        if (it == pairs.end()) return;
        for (const int el : it->second) {
            if (el < 0 || el == best[0] || el == best[1]) continue;
            // A lower element moves the previous best to second place: with 5 and 9 held, element
            // 3 gives 3 and 5, and 9 falls out.
            if (best[0] < 0 || el < best[0]) best = {el, best[0]};
            else if (best[1] < 0 || el < best[1]) best[1] = el;
        }
    };
    take(pairKey(a, b));
    // An element that has the same node at both ends also satisfies "each a or b", so those pairs
    // are looked up too. With a equal to b the first lookup has already covered them.
    if (a != b) {
        take(pairKey(a, a));
        take(pairKey(b, b));
    }
    return best;
}

// The first element of the kind whose first and second nodes are each a or b; -1 when none.
int elementByPair(int a, int b, ElementKind kind) { return elementsByPair(a, b, kind)[0]; }

bool isBlank(std::string_view s) { return trimRight(s).empty(); }

}  // namespace

// Gives a name to the FEM node at the coordinates in fields 3 to 5 of the card. The tests run in a
// fixed order and stop at the first that fails, so a card gets at most one message from this
// chain, and a rejected card leaves the name list unchanged.
void RDXFEM(int outUnit, int logUnit, int& header, std::string_view card) {
    if (upper6(card) != "XYZFEM" && card.substr(0, std::min<std::size_t>(3, card.size())) != "FEM") return;
    const std::vector<std::string> f = split(card);
    const std::string name = f.size() > 1 ? name32(f[1]) : std::string();
    indexNames();
    FemNodeTable& n = FEMNTB;
    XyzIndex& x = XYZIDX;
    if (!name.empty() && x.nodeName.contains(name)) {
        message(logUnit, header, "Node name " + name + " is defined previously.Card is skipped.", card, nullptr);
    } else if (FEMCNT.nodeNames >= n.size()) {
        message(logUnit, header, "Number of node names exceed the number of FEM file nodes. Card is skipped.", card,
                nullptr);
    } else if (name.empty()) {
        message(logUnit, header, "No name is given for the coordinate set", card, nullptr);
    } else {
        float c[3] = {0, 0, 0};
        bool readable = true;
        for (int k = 0; k < 3; ++k) {
            const std::string field = f.size() > static_cast<std::size_t>(k + 2) ? f[static_cast<std::size_t>(k + 2)] : "";
            int st = 0;
            // A blank or absent coordinate is taken as 0, so a card may leave out its zeros.
            if (!isBlank(field)) c[k] = TXTSGL(field, st);
            if (st != 0 && readable) {
                // Fields are counted from 1 with the code as the first, so the x coordinate, k =
                // 0, is field 3. Only the first unreadable coordinate is reported.
                badNumberOnCard(card, k + 3);
                readable = false;
            }
        }
        if (readable) {
            // Serves both as the cell edge and as the limit of the comparison; the two must stay
            // equal for the neighbour search to be complete. It depends on NUNITS.
            const double tol = JOBCOM.NUNITS == 1 ? sp(0.00328083) : sp(0.001);
            indexNodes(tol);
            int best = -1;
            const long long ci = cellOf(c[0], tol), cj = cellOf(c[1], tol), ck = cellOf(c[2], tol);
            // Searches the cell and its neighbours, 27 in all, because a match may lie across a
            // cell border. With a tolerance of 0.001, an input of 1.0004 falls in cell 1000 and a
            // node at 0.9998 in cell 999, though they are only 0.0006 apart.
            for (long long i = ci - 1; i <= ci + 1; ++i)
                for (long long j = cj - 1; j <= cj + 1; ++j)
                    for (long long k = ck - 1; k <= ck + 1; ++k) {
                        const auto it = XYZIDX.grid.find(cellKey(i, j, k));
                        if (it == XYZIDX.grid.end()) continue;
                        for (int node : it->second) {
                            // The lists are ascending, so nothing after this node can be lower
                            // than the best. The result is the lowest internal node within the
                            // tolerance, not the nearest one.
                            if (best >= 0 && node >= best) break;
                            const std::size_t q = static_cast<std::size_t>(node);
                            const float tf = static_cast<float>(tol);
                            // Each axis is tested by itself and a difference equal to the
                            // tolerance fails. The test cannot be left out, since cells far apart
                            // may share a key and neighbouring cells reach beyond the tolerance.
                            if (std::fabs(n.x[q] - c[0]) < tf && std::fabs(n.y[q] - c[1]) < tf &&
                                std::fabs(n.z[q] - c[2]) < tf)
                                best = node;
                        }
                    }
            if (best >= 0) {
                const std::size_t j = static_cast<std::size_t>(FEMCNT.nodeNames++);
                n.name[j] = name;
                // The name stands for the external node number, the one that cards and the element
                // table use, not for the internal index.
                n.nameNode[j] = n.external[static_cast<std::size_t>(best)];
                // The lookup and its recorded length move with the list, so the next card finds
                // this name without a rebuild.
                XYZIDX.nodeName.try_emplace(name, n.nameNode[j]);
                XYZIDX.nodeNames = FEMCNT.nodeNames;
            } else {
                message(logUnit, header, "Input coodinates do not match node coordinates on FEM file", card, nullptr);
            }
        }
    }
    // When the low bit of IXFEMA is clear the card is kept in the output as a comment, whether its
    // name was accepted or not.
    if ((JOBCOM.IXFEMA & 1) == 0) fem::writeCard(outUnit, "**** " + std::string(trimRight(card)));
}

// Gives a name to the element between two named nodes. The node names must already have been
// defined by FEM cards, as they are turned into external numbers before the element is sought.
void RDXELE(int outUnit, int logUnit, int& header, std::string_view card) {
    if (upper6(card) != "XYZELE" && card.substr(0, std::min<std::size_t>(3, card.size())) != "ELE") return;
    const std::vector<std::string> f = split(card);
    auto fieldName = [&](std::size_t k) { return f.size() > k ? name32(f[k]) : std::string(); };
    const std::string name = fieldName(1), node1 = fieldName(2), node2 = fieldName(3);
    indexNames();
    FemElementTable& e = FEMETB;
    const XyzIndex& x = XYZIDX;
    if (!name.empty() && x.elementName.contains(name)) {
        message(logUnit, header, "Element name " + name + " is defined previously.Card is skipped.", card, nullptr);
    } else if (FEMCNT.elementNames >= e.size()) {
        message(logUnit, header, "Number of element names exceed the number of FEM file elements. Card is skipped.",
                card, nullptr);
    } else if (name.empty()) {
        message(logUnit, header, "No element name is given. Card is skipped.", card, nullptr);
    } else if (node1.empty() || node2.empty()) {
        message(logUnit, header,
                "Node name is missing. Two node names are required to identify the element. Card is skipped.", card,
                nullptr);
    } else {
        // Two searches follow: the first takes any element and serves only to tell "no element"
        // from "an element without a card". The second is limited to elements with a card and
        // supplies the one that is named.
        const auto a = x.nodeName.find(node1), b = x.nodeName.find(node2);
        if (a == x.nodeName.end() || b == x.nodeName.end()) {
            // When both node names are unknown, only the first is reported.
            const std::string& missing = a == x.nodeName.end() ? node1 : node2;
            message(logUnit, header,
                    "Node number not found for node name " + missing + ". Wrong or not defined node name. Card is skipped.",
                    card, nullptr);
        } else if (const int el = elementByPair(a->second, b->second, kAnyElement); el < 0) {
            message(logUnit, header, "No element connected to the input node names.Card is skipped.", card, nullptr);
        } else if (const int named = elementByPair(a->second, b->second, kElementWithCard); named < 0) {
            // A name stands for the element in the table that the flooding deck's OPEN and
            // CLOS cards read: an element without a card has no place there.
            message(logUnit, header,
                    "Element " + std::to_string(e.external[static_cast<std::size_t>(el)]) +
                        " connected to the input node names has no element card (not a beam). Card is skipped.",
                    card, nullptr);
        } else {
            const std::size_t j = static_cast<std::size_t>(FEMCNT.elementNames++);
            e.name[j] = name;
            // Unlike a node name, an element name holds a place in the final element table, not an
            // external number. It is above 0 here, because the search accepted only elements with
            // a card.
            e.nameElement[j] = elementPosition(named);
            XYZIDX.elementName.try_emplace(name, e.nameElement[j]);
            XYZIDX.elementNames = FEMCNT.elementNames;
        }
    }
    // Follows the low bit of IXELEA in the same way as the FEM cards follow IXFEMA, and covers
    // rejected cards too.
    if ((JOBCOM.IXELEA & 1) == 0) fem::writeCard(outUnit, "**** " + std::string(trimRight(card)));
}

// Rewrites one card: names in its node or element fields become numbers, then the element number
// of an NSE or STR card is looked up from the nodes, and the result is written without the prefix.
// Log messages come last, since they quote the finished card.
void RPLXYZ(int outUnit, int logUnit, int& header, std::string_view card) {
    const int code = cardCode(card);
    const std::string_view body = fem::withoutXyzPrefix(card);
    const bool prefixed = body.size() != card.size();
    if (code == 0) {
        fem::writeCard(outUnit, body);
        return;
    }
    // FEM and ELE cards arrive here only when XYZDSP finds their switch off. They are dropped
    // without any output.
    if (code <= 2) return;
    std::vector<std::string> f = split(body);
    // This is an XYZNODE card, whose code was read as NOD. It passes through with only the prefix
    // removed.
    if (code == 13 && body.size() >= 4 && body[3] == 'E') {
        fem::writeCard(outUnit, body);
        return;
    }
    // Field numbers count from 1 with the card code as field 1. They may go past the end of a
    // short card, as the replacement skips fields that are not there.
    std::vector<int> nodeFields, elementFields;
    bool elementNumber = false;
    switch (code) {
        case 3: nodeFields = {3, 4, 5, 6}; break;
        case 4: case 7: nodeFields = {2, 3}; break;
        case 5: case 8: case 9: nodeFields = {3, 5}; break;
        case 6: nodeFields = {3}; break;
        // Fields 4 to 6 are the nodes that identify the element, whose number in field 3 is worked
        // out again below. Fields 11 and 12 are replaced too but play no part in that search.
        case 10: nodeFields = {4, 5, 6, 11, 12}; elementNumber = true; break;
        case 11: nodeFields = {4, 5}; elementNumber = true; break;
        case 12: for (int k = 2; k <= 13; ++k) nodeFields.push_back(k); break;
        case 13: for (int k = 2; k <= 15; ++k) nodeFields.push_back(k); break;
        default: {
            static constexpr std::string_view subs[8] = {"TUBE", "VTUB", "ETUB", "SMEM", "OPND", "CLND", "OPEN", "CLOS"};
            std::string sub = f.size() > 1 ? f[1].substr(0, 4) : std::string();
            if (sub == "CTUB") sub = "TUBE";  // the flooding deck reads a CTUB card as a TUBE card
            // Gives 1 to 8 for a known word and 9 when find reaches the end of the list, which the
            // next test uses to pass the card on unchanged.
            const int s = static_cast<int>(std::find(subs, subs + 8, sub) - subs) + 1;
            // OPEN and CLOS cards have their element names replaced only when they carry the
            // prefix; without it they are written as they stand.
            if (s > 8 || ((s == 7 || s == 8) && !prefixed)) {
                fem::writeCard(outUnit, body);
                return;
            }
            if (s == 2) nodeFields = {4, 5, 10, 11, 12, 13};
            else if (s <= 6) nodeFields = {4, 5};
            else for (int k = 4; k <= static_cast<int>(f.size()) && k <= 17; ++k) elementFields.push_back(k);
        }
    }
    indexNames();
    const XyzIndex& x = XYZIDX;
    // Counts the filled fields in given and those that became a positive number in found. The gap
    // between the two decides which message is logged at the end.
    auto replace = [&](const std::vector<int>& fields, const std::unordered_map<std::string, int>& names, int& given,
                       int& found) {
        for (int k : fields) {
            if (k > static_cast<int>(f.size())) continue;
            std::string& field = f[static_cast<std::size_t>(k - 1)];
            if (isBlank(field)) continue;
            ++given;
            const auto it = names.find(name32(field));
            // Text that is not a known name stays as it is. A number typed directly on the card is
            // such a text, so it survives but counts as not found.
            if (it == names.end()) continue;
            char b[16];
            std::snprintf(b, sizeof b, "%-8d", it->second);
            field = trimRight(b);
            if (it->second > 0) ++found;
        }
    };
    int nodesGiven = 0, nodesFound = 0, elementsGiven = 0, elementsFound = 0;
    replace(nodeFields, x.nodeName, nodesGiven, nodesFound);
    replace(elementFields, x.elementName, elementsGiven, elementsFound);
    bool unresolved = false;
    std::string ambiguous;  // why the element number is left as it stands, when the tables cannot tell
    // The element number is worked out again only if field 3 holds something and at least one node
    // name was resolved. A card that gives its nodes purely as numbers keeps its own element
    // number.
    if (elementNumber && f.size() >= 3 && !isBlank(f[2]) && nodesFound > 0) {
        std::vector<int> values;
        // Has to follow the replacement, as the fields are now read as numbers. The list only
        // tells how many nodes are given; the searches fetch them by field through value().
        for (int k : code == 10 ? std::vector<int>{4, 5, 6} : std::vector<int>{4, 5}) {
            if (k > static_cast<int>(f.size()) || isBlank(f[static_cast<std::size_t>(k - 1)])) continue;
            int st = 0;
            values.push_back(TXTINT(f[static_cast<std::size_t>(k - 1)], st));
        }
        auto value = [&](int k) {
            int st = 0;
            return k <= static_cast<int>(f.size()) ? TXTINT(f[static_cast<std::size_t>(k - 1)], st) : 0;
        };
        const FemElementTable& e = FEMETB;
        // An element card (STR) names a beam, a non-structural card (NSE) any other element.
        const ElementKind kind = code == 11 ? kBeamElement : kOtherElement;
        // The element found and, for an element card, the next one that the nodes would
        // find: a table without element kinds (a lookup file of an earlier version)
        // counts every element of two nodes as a beam, and cannot tell which of two
        // such elements the card means.
        int el = -1, next = -1;
        indexElements();
        const std::unordered_map<int, std::vector<int>>& firstNode = XYZIDX.firstNode[kind];
        // With a single node, the search takes the lowest element of the kind that starts at that
        // node, and remembers the one after it for the ambiguity test.
        if (values.size() == 1) {
            const auto it = firstNode.find(value(4));
            if (it != firstNode.end()) {
                el = it->second.front();
                if (it->second.size() > 1) next = it->second[1];
            }
        } else if (values.size() == 2) {
            const std::array<int, 2> two = elementsByPair(value(4), value(5), kind);
            el = two[0];
            next = two[1];
        } else if (values.size() == 3) {
            const int v[3] = {value(4), value(5), value(6)};
            auto member = [&](int n) { return n == v[0] || n == v[1] || n == v[2]; };
            // The nodes may be given in any order, so each is tried as the first node, and the
            // element's second and third must also be among the three. Input 10, 20, 30 finds an
            // element stored as 20, 30, 10.
            for (int first : v) {
                const auto it = firstNode.find(first);
                if (it == firstNode.end()) continue;
                for (int cand : it->second) {
                    // The candidates are ascending, so the search from this node can stop once it
                    // reaches the element already found; the lowest match wins.
                    if (el >= 0 && cand >= el) break;
                    const auto& nd = e.nodes[static_cast<std::size_t>(cand)];
                    if (member(nd[1]) && member(nd[2])) el = cand;
                }
            }
        }
        // The doubt arises only for an STR card, a table without kinds and two candidates. The
        // card then keeps its element number, and the message names both elements.
        if (kind == kBeamElement && !e.knowsKinds() && el >= 0 && next >= 0) {
            ambiguous = "Elements " + std::to_string(e.external[static_cast<std::size_t>(el)]) + " and " +
                        std::to_string(e.external[static_cast<std::size_t>(next)]) +
                        " are both formed by the input node names, and the lookup file keeps no element kinds to "
                        "tell which is a beam. Can not update element number";
        } else if (el >= 0) {
            // Field 3 receives the external element number, whereas an element name stands for a
            // place in the table.
            char b[16];
            std::snprintf(b, sizeof b, "%-8d", e.external[static_cast<std::size_t>(el)]);
            f[2] = trimRight(b);
        } else {
            // Only noted here, because the message quotes the finished card. It is logged further
            // down, and only for cards with the prefix.
            unresolved = true;
        }
    }
    std::string out;
    // The fields were stripped when split, so the card comes out without blanks around its commas.
    // Empty fields inside the card keep their commas.
    for (std::size_t k = 0; k < f.size(); ++k) out += (k ? "," : "") + f[k];
    out = std::string(trimRight(out));
    fem::writeCard(outUnit, out);
    // A card the tables cannot resolve says so, whether or not it had the prefix.
    if (!ambiguous.empty()) message(logUnit, header, ambiguous, card, &out);
    if (!prefixed) return;
    // One message at most: with 2 fields given, 0 found logs the text for no match, 1 found the
    // text for a partial match, and 2 found nothing. The first text is for cards that gave no name
    // at all.
    auto report = [&](int given, int found, const char* none, const char* some, const char* all) {
        if (given == 0) message(logUnit, header, none, card, &out);
        else if (found == 0) message(logUnit, header, all, card, &out);
        else if (found < given) message(logUnit, header, some, card, &out);
    };
    if (!nodeFields.empty())
        report(nodesGiven, nodesFound, "No node names found. Check input",
               "One or more node names do not match names on the XYZFEM cards",
               "The node names do not match names on the XYZFEM cards");
    if (unresolved)
        message(logUnit, header, "No FEM file elements are formed by the input node names. Can not update element number",
                card, &out);
    if (!elementFields.empty())
        report(elementsGiven, elementsFound, "No element names found. Check input",
               "One or more element names do not match names on the XYZELE cards",
               "The element names do not match names on the XYZELE cards");
}

// Sends each card to one handler by its code. The heading flag lives in XYZHDR, so it holds from
// card to card and the log gets a single heading.
void XYZDSP(int outUnit, int logUnit, std::string_view card) {
    int& header = XYZHDR.IXYZHD;
    const int code = cardCode(card);
    // FEM and ELE cards are read as definitions only when the low bit of ININP or IMINP is set.
    // Otherwise they fall through to RPLXYZ, which discards them.
    if (code == 1 && (JOBCOM.ININP & 1) != 0) return RDXFEM(outUnit, logUnit, header, card);
    if (code == 2 && (JOBCOM.IMINP & 1) != 0) return RDXELE(outUnit, logUnit, header, card);
    if (code != 0) return RPLXYZ(outUnit, logUnit, header, card);
    fem::writeCard(outUnit, fem::withoutXyzPrefix(card));
}

}  // namespace osk
