// The node, element, material and point-mass cards of an imported jacket.
#include <array>
#include <new>
#include <string>
#include <vector>

#include "datagroups/datagroups.h"
#include "feminput/femcommon.h"
#include "feminput/feminput.h"
#include "frame/message.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "model/ecctab.h"
#include "model/strdat.h"
#include "platform/recfile.h"

namespace osk {

using namespace fem;

namespace {


// Gives the record count that GNRC73 reports for the group, or 0 on a nonzero status, so that
// callers can size tables and run their loops without testing a status themselves. The references
// returned with the count are not used.
int countRecords(std::string_view group, std::string_view routine) {
    int nrec = 0, nref = 0, st = 0;
    std::array<int, 3> iref{};
    GNRC73(group, nrec, iref, nref, st);
    fem::stopOnFailure(st, routine);
    return st == 0 ? nrec : 0;
}

// The record of reference ref; false when the database holds none.
bool fetch(std::string_view group, int ref, std::vector<float>& buf, int& nw, std::string_view routine) {
    // The status is local: callers see only the bool and the word count nw. A record longer than
    // the buffer or one that belongs to a chain still counts as found, so buf must have room for
    // kRecordWords words, the limit passed to GRES73.
    int st = 0;
    const int iref[1] = {ref};
    GRES73(group, nw, iref, 1, buf, kRecordWords, st);
    fem::stopOnFailure(st, routine);
    return st == 0 || st == dg::kLongRecord || st == dg::kChainFollows || st == dg::kChainLast;
}

// Writes the lines as cards in the order given, which lets a writer put its column headings
// directly above its own cards.
void comments(int unit, std::initializer_list<std::string_view> lines) {
    for (std::string_view l : lines) fem::writeCard(unit, l);
}

// The text needs one run of $ signs, since a single integer is supplied for it before MSGUSE(0)
// closes the message.
void countLine(std::string_view text, int count) {
    MSGPUT(text);
    MSGINT(count);
    MSGUSE(0);
}

// Both callers empty their table before they call this and return right after it. The message is
// closed with MSGUSE(2), not with the 0 used for the ordinary lines here.
void allocationFailure(std::string_view routine) {
    MSGPUT("/" + std::string(routine) + "/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
}

// External number of internal node n; 0 when n is not in the node table.
int externalNode(int n) {
    const FemNodeTable& t = FEMNTB;
    // Internal numbers start at 1 and the table at index 0, so node 1 is external[0]. A node that
    // WRTNODE had to skip still holds 0 in the table and therefore also reads as unknown.
    return n >= 1 && n <= t.size() ? t.external[static_cast<std::size_t>(n - 1)] : 0;
}

// Shared by the material cards, which put a density in the value field, and the point-mass cards,
// which put a mass there. Both thus keep the same column widths.
void materialCard(int unit, int number, float value) {
    fem::writeCard(unit, "MATE,  " + intField(number, 10) + "," + realField(value, 10));
}

}  // namespace

// Fills FEMNTB from the GNODE and GCOORD records and writes one NODE card per complete node. It
// has to run before WRTELEM and WRTPMAS, which turn internal node numbers into external ones
// through this table.
void WRTNODE(int cardUnit) {
    const int n = countRecords("GNODE", "WRTNODE");
    FEMCNT.nodes = n;
    FemNodeTable& t = FEMNTB;
    // A new model: the node names of the last one (its node numbers) name nothing here,
    // and no lookup built over its tables stands.
    FEMCNT.nodeNames = 0;
    fem::forgetLookups();
    try {
        t = FemNodeTable{};
        // A 0 here means that no record has been read for the node, which is how externalNode
        // tells a skipped node from a usable one.
        t.external.assign(static_cast<std::size_t>(n), 0);
        t.x.assign(static_cast<std::size_t>(n), 0.0f);
        t.y.assign(static_cast<std::size_t>(n), 0.0f);
        t.z.assign(static_cast<std::size_t>(n), 0.0f);
        // The name lists get one entry per node. RDXFEM refuses further names once that many are
        // in use, so the lists never have to grow.
        t.name.assign(static_cast<std::size_t>(n), FixedText<32>());
        t.nameNode.assign(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        // Some columns may already have their new length when another one fails. Emptying the
        // whole table keeps the columns equally long.
        t = FemNodeTable{};
        allocationFailure("WRTNODE");
        return;
    }
    countLine("****  Jacket superelement has $$$$$$$$$$ nodes", n);
    comments(cardUnit, {"****", "****   Nodal Coordinates   ****", "****          Node   x-coord   y-coord   z-coord",
                        "****"});
    std::vector<float> node(kRecordWords), coord(kRecordWords);
    for (int i = 1; i <= n; ++i) {
        int nwn = 0, nwc = 0;
        const bool hasNode = fetch("GNODE", i, node, nwn, "WRTNODE");
        const bool hasCoord = fetch("GCOORD", i, coord, nwc, "WRTNODE");
        if (!hasNode || !hasCoord) {
            // The entry is skipped but keeps its place, so index i - 1 still belongs to internal
            // node i for the nodes that follow.
            inputError("FEM NODE " + std::to_string(i) + " HAS NO GNODE OR NO GCOORD RECORD - NO NODE CARD");
            continue;
        }
        const std::size_t k = static_cast<std::size_t>(i - 1);
        // The external number is field 1 of GNODE, while the coordinates are fields 2 to 4 of
        // GCOORD. The two records are matched by the same internal number i.
        const int number = fieldInt(node, nwn, 1);
        t.external[k] = number;
        t.x[k] = fieldValue(coord, nwc, 2);
        t.y[k] = fieldValue(coord, nwc, 3);
        t.z[k] = fieldValue(coord, nwc, 4);
        MSGPUT("      NODE  $$$$$$$$ $$$$$.$$$ $$$$$.$$$ $$$$$.$$$");
        MSGINT(number);
        MSGREA(t.x[k]);
        MSGREA(t.y[k]);
        MSGREA(t.z[k]);
        MSGUSE(0);
        fem::writeCard(cardUnit, "NODE,   " + intField(number, 10) + "," + realField(t.x[k], 10) + "," +
                                     realField(t.y[k], 10) + "," + realField(t.z[k], 10));
    }
}

// Fills FEMETB from the GELMNT1 records and writes a STRE TUBE card for each beam whose nodes,
// material and section can be read. Other elements stay in the table without a card, so that name
// lookups can still find them.
void WRTELEM(int cardUnit) {
    const int e = countRecords("GELMNT1", "WRTELEM");
    // WRTPMAS continues the element numbering from this count: with 300 elements here, the first
    // point mass becomes element 301.
    STRDAT.importedElements = e;
    FemElementTable& t = FEMETB;
    FEMCNT.elementNames = 0;
    fem::forgetLookups();
    try {
        // NENDCT is carried over the reset, because assigning a fresh table would otherwise
        // replace it with its default.
        const int nendct = t.NENDCT;
        t = FemElementTable{};
        t.NENDCT = nendct;
        t.external.assign(static_cast<std::size_t>(e), 0);
        t.nodes.assign(static_cast<std::size_t>(e), {0, 0, 0, 0});
        t.position.assign(static_cast<std::size_t>(e), 0);
        t.beam.assign(static_cast<std::size_t>(e), 0);
        t.name.assign(static_cast<std::size_t>(e), FixedText<32>());
        t.nameElement.assign(static_cast<std::size_t>(e), 0);
    } catch (const std::bad_alloc&) {
        t = FemElementTable{};
        allocationFailure("WRTELEM");
        return;
    }
    // Slots and eccentricities refer to elements of the model loaded before, so both are emptied
    // before the loop adds new ones. The eccentricity index is rebuilt to agree with the empty
    // table.
    FEMELM.slot.fill(0);
    ECCTAB.count = 0;
    ecctabReindex();
    const bool eccentric = (JOBCOM.IECCNT & 1) != 0;
    countLine("****  Jacket superelement has $$$$$$$$$$ elements", e);
    comments(cardUnit, {"****", "****    Structural Elements   ****",
                        "****         Element        Nod1       Nod2          Mat       Geom", "****"});
    std::vector<float> rec(kRecordWords), ecc(kRecordWords);
    int cards = 0;
    for (int i = 1; i <= e; ++i) {
        int nw = 0;
        if (!fetch("GELMNT1", i, rec, nw, "WRTELEM")) {
            inputError("FEM ELEMENT " + std::to_string(i) + " HAS NO GELMNT1 RECORD - NO ELEMENT CARD");
            continue;
        }
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const int number = fieldInt(rec, nw, 1);
        t.external[k] = number;
        // Non-beams count here too. WRTPMAS takes its geometry numbers above this maximum, which
        // keeps them clear of the beams, whose geometry number is their element number.
        if (number > FEMCNT.highestElement) FEMCNT.highestElement = number;
        if (fieldInt(rec, nw, 3) != kBeam) {
            // Its nodes by their external numbers, as a beam's: the numbers that node
            // names stand for.
            int stored = 0;
            // At most four nodes are kept, and the loop ends early on a short record: with nw = 7
            // only fields 5 and 6 are read. Fields that are zero or negative are passed over, and
            // the rest are packed from the first place.
            for (int f = 5; f <= 8 && f + 1 <= nw; ++f)
                if (const int v = fieldInt(rec, nw, f); v > 0)
                    t.nodes[k][static_cast<std::size_t>(stored++)] = externalNode(v);
            rf::write(IOUNIT.LPRINT, "(A,I8,2A)", {"Element nr.", number, " is not a beam element", " and is ignored."});
            rf::writeLine(IOUNIT.LPRINT, "");
            fem::info("**** Element " + std::to_string(number) + " ignored, is not a beam element");
            continue;
        }
        // The flag is set before the checks below, so a beam rejected by them is still known as a
        // beam. Its position stays 0, which means that it has no card.
        t.beam[k] = 1;
        const int n1 = fieldInt(rec, nw, 5), n2 = fieldInt(rec, nw, 6);
        const int x1 = externalNode(n1), x2 = externalNode(n2);
        if (x1 == 0 || x2 == 0) {
            inputError("FEM ELEMENT " + std::to_string(number) + " REFERS TO NODE " + std::to_string(x1 == 0 ? n1 : n2) +
                       ", WHICH IS NOT IN THE NODE TABLE - NO ELEMENT CARD");
            continue;
        }
        t.nodes[k][0] = x1;
        t.nodes[k][1] = x2;
        std::array<int, 2> mat{}, geo{};
        int nmat = 0, ngeo = 0, smat = 0, sgeo = 0;
        // Only the MATNO call names element i. The GEONO call here and the ECCNO call further down
        // pass 0 and rely on it having come first for the same element.
        ZEFGF1("MATNO", i, 2, nmat, mat, smat);
        ZEFGF1("GEONO", 0, 2, ngeo, geo, sgeo);
        // A material is required, but the section only has to be readable: its count and
        // references serve just the taper warning, as the card carries the element number for its
        // section.
        if (smat < 0 || nmat < 1 || sgeo < 0) {
            inputError("THE MATERIAL OR THE SECTION OF FEM ELEMENT " + std::to_string(number) +
                       " CANNOT BE READ - NO ELEMENT CARD");
            continue;
        }
        FEMCNT.material = mat[0];
        // Two different section references mean a taper: 7 and 9 give the warning and raise NWARN,
        // while 7 and 7 do not.
        if (ngeo == 2 && geo[0] != geo[1]) {
            rf::write(IOUNIT.LPRINT, "(A,I8,A,I5,2A)", {"Element nr.", number, "is tapered, only section", geo[0], "is ", "used"});
            rf::writeLine(IOUNIT.LPRINT, "");
            MSGPUT("**** Element $$$$$$$$ is tapered, only section $$$$$$$ is used");
            MSGINT(number);
            MSGINT(geo[0]);
            MSGUSE(0);
            ++NWARN;
        }
        FEMCNT.geometry = number;
        // Slots are filled in card order with internal numbers. Once kFemelmSlots are used,
        // further beams still get their cards but no slot.
        if (++cards <= kFemelmSlots) FEMELM.slot(cards) = i;
        MSGPUT("      STRE TUBE $$$$$$ $$$$$$ $$$$$$      $$$$$$ $$$$$$");
        MSGINT(number);
        MSGINT(x1);
        MSGINT(x2);
        MSGINT(mat[0]);
        MSGINT(number);
        MSGUSE(0);
        fem::writeCard(cardUnit, "STRE, TUBE,   " + intField(number, 10) + "," + intField(x1, 10) + "," +
                                     intField(x2, 10) + ", ," + intField(mat[0], 10) + "," + intField(number, 10));
        // Has to come directly after the card is written, as it asks for the place of the last
        // line. The lookups in xyz.cpp take a value above 0 as the sign of an element with a card.
        t.position[k] = placeOfLastLine();
        if (!eccentric) continue;
        std::array<int, 2> refs{};
        int nref = 0, sref = 0;
        ZEFGF1("ECCNO", 0, 2, nref, refs, sref);
        // An entry needs a reference for each of the two ends; with a different count or a nonzero
        // status the beam goes without one.
        if (sref != 0 || nref != 2) continue;
        float ends[2][3] = {{0, 0, 0}, {0, 0, 0}};
        bool found = false;
        for (int end = 0; end < 2; ++end) {
            int enw = 0;
            // One readable end is enough. The other keeps its zero offset, so an offset of 0.5
            // found only at the second end is stored as 0 at the first and 0.5 at the second.
            if (!fetch("GECCEN", refs[static_cast<std::size_t>(end)], ecc, enw, "WRTELEM")) continue;
            found = true;
            for (int c = 0; c < 3; ++c) ends[end][c] = fieldValue(ecc, enw, 2 + c);
        }
        if (found) ecctabAppend(number, ends[0], ends[1]);
    }
}

// Reads the MISOSEL records in sequence, from the start set by GRST73, and writes a MATE card for
// each. The heading cards are written even when the sequence cannot be started.
void WRTMAT(int cardUnit) {
    countLine("****  Jacket superelement has $$$$$ linear elastic materials", countRecords("MISOSEL", "WRTMAT"));
    int st = 0;
    GRST73("MISOSEL", 2, st);
    fem::stopOnFailure(st, "WRTMAT");
    comments(cardUnit, {"****", "****   Material Properties   ****", "****          Mat  Density", "****"});
    if (st != 0) return;
    std::vector<float> rec(kRecordWords);
    for (;;) {
        // Name and limit are set again on each pass, so whatever GREC73 may leave in them does not
        // reach the next read.
        FixedText<8> name("MISOSEL");
        int nw = 0, maxw = kRecordWords;
        GREC73(name, nw, rec, maxw, st);
        fem::stopOnFailure(st, "WRTMAT");
        // Any status other than success or a long record ends the loop, and that includes the end
        // of the group.
        if (st != 0 && st != dg::kLongRecord) break;
        const int number = static_cast<int>(fieldValue(rec, nw, 1));
        const float density = fieldValue(rec, nw, 4);
        // The number of the last record stays behind here, and WRTPMAS counts its own materials
        // upward from it.
        FEMCNT.material = number;
        MSGPUT("      MATE     $$$$$ $$$$$E$$$");
        MSGINT(number);
        MSGREA(density);
        MSGUSE(0);
        materialCard(cardUnit, number, density);
    }
}

// Turns each BNMASS record into three cards, NSE1, MATE and GEOM, tied together by a new material
// and a new geometry number. It relies on the node table from WRTNODE and on the counters left by
// WRTELEM and WRTMAT.
void WRTPMAS(int cardUnit) {
    countLine("*** Jacket superelement has $$$$$$$$$$ point masses", countRecords("BNMASS", "WRTPMAS"));
    int st = 0;
    GRST73("BNMASS", 2, st);
    fem::stopOnFailure(st, "WRTPMAS");
    comments(cardUnit, {"****", "****   Point (nodal) Masses   ****",
                        "****         Element        Node         Mat       Geom", "****"});
    if (st != 0) return;
    std::vector<float> rec(kRecordWords);
    int element = STRDAT.importedElements;
    for (;;) {
        FixedText<8> name("BNMASS");
        int nw = 0, maxw = kRecordWords;
        GREC73(name, nw, rec, maxw, st);
        fem::stopOnFailure(st, "WRTPMAS");
        if (st != 0 && st != dg::kLongRecord && st != dg::kChainFollows && st != dg::kChainLast) break;
        const int internal = static_cast<int>(fieldValue(rec, nw, 1));
        const int node = externalNode(internal);
        // Tested before the counters move, so a rejected point mass uses up no element, material
        // or geometry number.
        if (node == 0) {
            inputError("POINT MASS AT FEM NODE " + std::to_string(internal) +
                       ", WHICH IS NOT IN THE NODE TABLE - NO POINT-MASS CARDS");
            continue;
        }
        const float m = fieldValue(rec, nw, 5);
        // With material 12, highest element 340 and 300 imported elements, the first mass gets
        // material 13, geometry 341 and element 301, and the next one 14, 342 and 302.
        const int material = ++FEMCNT.material;
        const int geometry = ++FEMCNT.highestElement;
        ++element;
        MSGPUT("      NSE1 PMAS $$$$$$ $$$$$$               $$$$$$ $$$$$$");
        MSGINT(element);
        MSGINT(node);
        MSGINT(material);
        MSGINT(geometry);
        MSGUSE(0);
        fem::writeCard(cardUnit, "NSE1, PMAS,   " + intField(element, 10) + "," + intField(node, 10) + ",,," +
                                     intField(material, 10) + "," + intField(geometry, 10));
        MSGPUT("GEOM PMAS $$$$$$ $$$$$.$$$ $$$$$.$$$ $$$$$.$$$ $$$$$.$$$ $$$$$.$$$ $$$$$.$$$");
        MSGINT(geometry);
        for (int f = 3; f <= 8; ++f) MSGREA(fieldValue(rec, nw, f));
        MSGUSE(0);
        MSGPUT("      MATE     $$$$$ $$$$$E$$$");
        MSGINT(material);
        MSGREA(fieldValue(rec, nw, 3));
        MSGUSE(0);
        materialCard(cardUnit, material, m);
        // The point's own moments of inertia IXX, IYY and IZZ; its products are 0.
        const float v = static_cast<float>(2.0 * static_cast<double>(m) / 5.0);
        const std::string zero = realField(0.0f, 10), inertia = realField(v, 10);
        // The inertia 2m/5 is that of a solid sphere of radius 1, so a mass of 50 gives 20. It
        // fills places 1, 4 and 6 after the geometry number, the diagonal terms, with zeros for
        // the products between them.
        fem::writeCard(cardUnit, "GEOM,PMAS,  " + intField(geometry, 5) + "," + inertia + "," + zero + "," + zero +
                                     "," + inertia + "," + zero + "," + inertia);
    }
}

}  // namespace osk
