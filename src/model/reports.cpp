// Model reports on the listing.
#include "model/reports.h"

#include <algorithm>
#include <string>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Prints the model tables on the listing, each part under its own print option. PRMODL writes
// coordinates, the members that come first in the element table, materials and geometries, while
// PRTOPO writes the remaining elements structure by structure with its own page breaks. Both read
// the shared tables without changing them, and translate internal indices back to the user's
// numbers. Rows whose references resolve to no user number are left out, so the internal numbers
// in the first column can have gaps.
bool option(int k) { return JOBCOM.IOPT(k) != 0; }

// The code is checked before ETYPES is indexed; anything outside gives four blanks, which keeps
// the A4 column aligned.
std::string_view typeWord(int t) { return t >= 1 && t <= model::kEtypeWords ? ETYPES(t).view() : "    "; }

void printCoordinates(int lp) {
    PRTHED(lp, 2);
    const rf::Format& line = rf::cachedFormat("(35X,2I8,1X,3F10.3)");
    // The count is limited to the table size, so a model that counted more entries than fit is
    // listed only as far as they are stored. The other tables are bounded the same way.
    const int n = std::min(MODCON.NNODE, model::kNodeCapacity);
    for (int i = 1; i <= n; ++i)
        if (NODTAB.NODNO(i) > 0) rf::write(lp, line, {i, NODTAB.NODNO(i), NODTAB.X(i), NODTAB.Y(i), NODTAB.Z(i)});
}

void printMembers(int lp) {
    PRTHED(lp, 3);
    const rf::Format& line = rf::cachedFormat("(I26,1X,I13,6X,A4,4I10)");
    const int n = std::min(static_cast<int>(STRDAT.NELST), model::kMaxElements);
    for (int e = 1; e <= n; ++e) {
        const int node1 = model::userNode(ELMTAB.ELEM(1, e));
        const int node2 = model::userNode(ELMTAB.ELEM(2, e));
        const int material = model::userMaterial(ELMTAB.ELEM(4, e));
        const int geometry = model::userGeometry(ELMTAB.ELEM(5, e));
        // One unresolved reference drops the whole row; no partly filled member line is printed.
        if (node1 == 0 || node2 == 0 || material == 0 || geometry == 0) continue;
        rf::write(lp, line, {e, ELMTAB.ELEMNO(e), typeWord(ELMTAB.ELEM(6, e)), node1, node2, material, geometry});
    }
}

void printMaterials(int lp) {
    PRTHED(lp, 4);
    const rf::Format& line = rf::cachedFormat("(I54,2F15.3)");
    const int n = std::min(MODCON.NMAT, model::kMaterialCapacity);
    for (int m = 1; m <= n; ++m)
        if (MATTAB.MATNO(m) != 0) rf::write(lp, line, {MATTAB.MATNO(m), MATTAB.MATP1(m), MATTAB.MATP2(m)});
}

void printGeometries(int lp) {
    PRTHED(lp, 5);
    const rf::Format& plain = rf::cachedFormat("(I6,I7,5X,A4,F8.3,F15.6,F9.3,3F12.3,5X,2F12.7,2F6.2)");
    const rf::Format& vtub = rf::cachedFormat("(I6,I7,5X,A4,F8.3,F15.6,F9.3,3F12.3,5X,1P,2E12.4)");
    // The 0P ends the 1P scale factor; without it the last two F6.2 values would print ten times
    // too large.
    const rf::Format& pmas = rf::cachedFormat("(I6,I7,5X,A4,1X,1P,6E12.4,0P,24X,2F6.2)");
    const int n = std::min(MODCON.NGEOM, model::kGeometryCapacity);
    const GeotabBlock& g = GEOTAB;
    for (int i = 1; i <= n; ++i) {
        if (g.GEONO(i) == 0) continue;
        const int t = g.GEOTYP(i);
        const std::string_view word = typeWord(t);
        // The format follows the type because the same geometry values mean different things per
        // type, and each needs its own number style.
        switch (t) {
            case model::kVTUB:
                rf::write(lp, vtub, {i, g.GEONO(i), word, g.P1(i), g.P2(i), g.P3(i), g.P4(i), g.P5(i), g.P6(i),
                                     g.GEOX(1, i), g.GEOX(2, i)});
                break;
            case model::kPMAS:
                rf::write(lp, pmas, {i, g.GEONO(i), word, g.P1(i), g.P2(i), g.P3(i), g.P4(i), g.P5(i), g.P6(i),
                                     g.P7(i), 0.0});
                break;
            case model::kPRIS: case model::kTUBE: case model::kSPHE: case model::kPBOY: case model::kDISC:
            case model::kTRIA: case model::kTRAP: case model::kTPPL: case model::kQPPL:
                // The zeros fill the columns that the VTUB layout uses for P6 and the two GEOX
                // values. P7 is printed before P6 in the last two columns.
                rf::write(lp, plain, {i, g.GEONO(i), word, g.P1(i), g.P2(i), g.P3(i), g.P4(i), g.P5(i), 0.0, 0.0,
                                      0.0, g.P7(i), g.P6(i)});
                break;
            default:  // BEAM, ETUB, XXXX and unknown codes are not listed
                break;
        }
    }
}

// "- " repeated under a title of n characters.
std::string spacedRule(std::size_t n) {
    std::string rule;
    while (rule.size() + 2 <= n + 1) rule += "- ";
    // The loop may run one character past the title so that an odd width ends on a dash: n = 5
    // builds six characters and trims to five, n = 4 gives "- -".
    return std::string(trimRight(rule));
}

void printTopologyHeading(int lp, int s) {
    // Structure 1 gets this title because its leading NELST elements belong to the member list,
    // leaving only the additional ones here.
    std::string title = "* * * * A D D I T I O N A L    E L E M E N T S * * * *";
    if (s > 1) title = "* * * * S T R U C T U R E    N U M B E R    " + std::to_string(s) + " * * * *";
    const std::string topology = "* * * * E L E M E N T    T O P O L O G Y * * * *";
    rf::writeLine(lp, "");
    rf::write(lp, "(37X,A)", {title});
    rf::write(lp, "(37X,A)", {spacedRule(title.size())});
    rf::writeLine(lp, "");
    rf::write(lp, "(37X,A)", {topology});
    rf::write(lp, "(37X,A)", {spacedRule(topology.size())});
    rf::writeLine(lp, "");
    rf::writeLine(lp, "                                                    FIRST    SECOND     THIRD    MATERIAL     GEOMETRY");
    rf::writeLine(lp, "                      NO. USER NO.     TYPE         NODE      NODE      NODE         NO.          NO.");
    rf::write(lp, "(18X,A)", {std::string(79, '-')});
}

}  // namespace

void PRMODL() {
    const int lp = IOUNIT.LPRINT;
    if (option(opt::COOR)) printCoordinates(lp);
    if (option(opt::ELEM) && STRDAT.NELST != 0) printMembers(lp);
    if (option(opt::MATE)) printMaterials(lp);
    if (option(opt::GEOM)) printGeometries(lp);
}

void PRTOPO() {
    if (!option(opt::ELEM)) return;
    const int lp = IOUNIT.LPRINT;
    const rf::Format& line = rf::cachedFormat("(18X,I5,I8,5X,A4,I12,2I10,I12,I13)");
    constexpr int kFirstLine = 15;
    constexpr int kPageEnd = 56;
    const int nstruc = std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
    int before = 0;  // elements of the structures before s
    for (int s = 1; s <= nstruc; ++s) {
        // Structure 1 starts behind its NELST members, later ones directly behind their
        // predecessor. With NELST = 100, NELS(1) = 120 and NELS(2) = 30, the lists cover 101 to
        // 120 and 121 to 150.
        const int first = s == 1 ? STRDAT.NELST + 1 : before + 1;
        const int last = std::min(before + STRDAT.NELS(s), model::kMaxElements);
        // Advanced before the empty-range check, so that a structure with nothing to list still
        // shifts the start of the next one.
        before += STRDAT.NELS(s);
        if (first > last) continue;
        PAGHDR();
        printTopologyHeading(lp, s);
        int lines = kFirstLine;
        for (int e = std::max(first, 1); e <= last; ++e) {
            const int t = ELMTAB.ELEM(6, e);
            const bool known = t >= 1 && t <= NETYP;
            // Element 0 is a filler, so that words[k] matches word k of ELEM.
            int words[6] = {0, ELMTAB.ELEM(1, e), ELMTAB.ELEM(2, e), ELMTAB.ELEM(3, e), ELMTAB.ELEM(4, e),
                            ELMTAB.ELEM(5, e)};
            bool skip = false;
            // A type code outside the table has no known requirements: its words are printed
            // untranslated and never cause a skip.
            const int nodes = known ? std::min(ETYREQ(1, t), 4) : 0;
            for (int k = 1; k <= nodes; ++k) {
                words[k] = model::userNode(words[k]);
                if (words[k] == 0) skip = true;
            }
            // A material or geometry word below 1 stays as it stands; only 0 skips.
            if (known && ETYREQ(2, t) == 1) {
                if (words[4] > 0) words[4] = model::userMaterial(words[4]);
                if (words[4] == 0) skip = true;
            }
            if (known && ETYREQ(3, t) == 1) {
                if (words[5] > 0) words[5] = model::userGeometry(words[5]);
                if (words[5] == 0) skip = true;
            }
            if (skip) continue;
            // Tested just before a row is written, so skipped elements use no space and no page
            // starts without a row to follow. Counting from 15 up to 55 gives 41 rows per page.
            if (lines >= kPageEnd) {
                PAGHDR();
                printTopologyHeading(lp, s);
                lines = kFirstLine;
            }
            rf::write(lp, line, {e, ELMTAB.ELEMNO(e), typeWord(t), words[1], words[2], words[3], words[4], words[5]});
            ++lines;
        }
    }
}

}  // namespace osk
