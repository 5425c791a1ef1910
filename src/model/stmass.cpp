// The structure summary STMASS.
#include "model/stmass.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/modmsg.h"
#include "model/props.h"
#include "model/props_tube.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using namespace model;

// Lines of the element detail listing between its headings.
constexpr int kDetailLinesPerPage = 40;

// What the property routine of a type reads from the element record: node words
// 1..nodes (QPPL: its fourth node in word 4), a material, a geometry.
struct RecordNeeds {
    int nodes;
    bool material;
    bool geometry;
};

RecordNeeds recordNeeds(int t) {
    switch (t) {
        case kBEAM: case kETUB: case kVTUB: return {0, false, false};
        case kTUBE: return {2, true, true};
        case kIBEAM: return {3, true, true};
        case kSPHE: case kPMAS: return {1, true, true};
        case kPBOY: return {1, true, false};
        case kDISC: return {2, false, true};
        case kTPPL: return {3, false, false};
        case kQPPL: return {4, false, false};
        default: return {3, false, true};  // PRIS, TRIA, TRAP and unknown codes (taken as PRIS)
    }
}

// The element's record words lie inside the tables: a record the lookups could
// not resolve (already reported) adds nothing rather than reading outside them.
bool recordUsable(int e, int t) {
    const RecordNeeds need = recordNeeds(t);
    for (int k = 1; k <= need.nodes; ++k) {
        const int n = ELMTAB.ELEM(k, e);
        if (n < 1 || n > kNodeCapacity) return false;
    }
    if (need.material && (ELMTAB.ELEM(4, e) < 1 || ELMTAB.ELEM(4, e) > kMaterialCapacity)) return false;
    if (need.geometry && (ELMTAB.ELEM(5, e) < 1 || ELMTAB.ELEM(5, e) > kGeometryCapacity)) return false;
    return true;
}

// The property routine of type code t; only the hull plates (and the empty VTUB
// slot) stand for their mirror images in the passes II, JJ > 1.
void treatElement(int e, int t, int II, int JJ) {
    switch (t) {
        case kBEAM: PRBEAM(e); break;
        case kETUB: break;
        case kTUBE: PRTUBE(e); break;
        case kVTUB: PRVTUB(e); break;
        case kIBEAM: PPBEAM(e); break;
        case kSPHE: PRSPHE(e); break;
        case kPBOY: PRPBOY(e); break;
        case kPMAS: PRPMAS(e); break;
        case kDISC: PRDISC(e); break;
        case kTRIA: PRTRIA(e); break;
        case kTRAP: PRTRAP(e); break;
        case kTPPL: PRTPPL(e, II, JJ); break;
        case kQPPL: PRQPPL(e, II, JJ); break;
        default: PRPRIS(e); break;
    }
}

bool standsForMirror(int t) { return t == kTPPL || t == kQPPL || t == kVTUB; }

std::string_view typeWord(int t) { return t >= 1 && t <= kEtypeWords ? ETYPES(t).view() : "    "; }

// ---------------------------------------------------------------- text layout

// A line with each text placed from its (1-based) column.
std::string placed(std::initializer_list<std::pair<int, std::string_view>> pieces) {
    std::string line;
    for (const auto& [column, text] : pieces) {
        const std::size_t at = static_cast<std::size_t>(column - 1);
        if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
        line.replace(at, text.size(), text);
    }
    return line;
}

// A text placed so that it ends in the given column.
std::pair<int, std::string_view> endingAt(int column, std::string_view text) {
    return {column - static_cast<int>(text.size()) + 1, text};
}

// "- " repeated under a title of n characters.
std::string spacedDashes(std::size_t n) {
    std::string rule;
    while (rule.size() + 2 <= n + 1) rule += "- ";
    while (!rule.empty() && rule.back() == ' ') rule.pop_back();
    return rule;
}

void writeTitle(int lp, const std::string& title) {
    rf::writeLine(lp, "");
    rf::write(lp, "(5X,A)", {title});
    rf::write(lp, "(5X,A)", {spacedDashes(title.size())});
    rf::writeLine(lp, "");
}

std::string structureTitle(std::string_view lead, int s) {
    std::string title(lead);
    title += static_cast<char>('0' + std::clamp(s, 0, 9));
    title += " * * * *";
    return title;
}

// ---------------------------------------------------------------- element details

void writeDetailHeading(int lp, int s) {
    PAGHDR();
    writeTitle(lp, structureTitle("* * * * P R O P E R T I E S   O F   E L E M E N T S   I N   D E T A I L - - S T"
                                  " R U C T U R E   ",
                                  s));
    const std::string rule(130, '-');
    const bool eccent = (JOBCOM.IECCNT & 1) != 0;
    rf::writeLine(lp, rule);
    rf::writeLine(lp, placed({{1, "ELEMENT"}, {12, "NODE"}, {21, "COORDINATES"}, {42, "DIAM/"}, {48, "THICK-"},
                              {55, "FREE"}, {60, eccent ? "ECCENTS/" : "ENDCUTS/"}, {74, "LENGTH"},
                              {83, "MASS"}, {89, "MASS OF"}, {98, "MOMENTS OF INERTIA"}, {120, "ADDED"},
                              {126, "DRAG"}}));
    rf::writeLine(lp, placed({{1, "NUMBER TYPE"}, {13, "NO"}, endingAt(22, "X"), endingAt(30, "Y"),
                              endingAt(38, "Z"), {42, "AREA"}, {49, "NESS"}, {54, "FLOOD."},
                              endingAt(65, "END 1"), endingAt(72, "END 2"), {89, "WATER"}, {98, "AXIAL"},
                              {106, "TRANSVERSE"}, {120, "MASS"}, {125, "COEFF"}}));
    rf::writeLine(lp, placed({{120, "COEFF"}}));
    rf::writeLine(lp, rule);
}

// The detail lines of element e from the work area; `lines` counts the lines
// written since the last heading.
void listElement(int lp, int s, int e, int t, int& lines) {
    const bool known = t >= 1 && t <= NETYP;
    if (known && ETYREQ(1, t) == 0) return;  // a type without nodes is not listed
    const int nodes = known ? std::min(ETYREQ(1, t), 4) : 3;
    if (lines > kDetailLinesPerPage) {
        writeDetailHeading(lp, s);
        lines = 0;
    }
    static const rf::Format& elementLine =
        rf::cachedFormat("(I6,1X,A4,1X,I2,3F8.2,F8.2,F7.3,2X,A3,2F7.2,F7.3,2E8.2,3E8.1,2F5.2)");
    static const rf::Format& nodeLine = rf::cachedFormat("(12X,I2,3F8.2)");
    const FArray<double, 25>& w = STRDAT.PRPWRK;
    rf::write(lp, elementLine,
              {ELMTAB.ELEMNO(e), typeWord(t), 1, w(14), w(15), w(16), w(1), w(2), w(3) > sp(0.9) ? "YES" : "NO",
               w(4), w(5), w(6), w(7), w(8), w(9), w(10), w(11), w(13), w(12)});
    ++lines;
    for (int k = 2; k <= nodes; ++k) {
        const int base = 13 + 3 * (k - 1);
        rf::write(lp, nodeLine, {k, w(base + 1), w(base + 2), w(base + 3)});
        ++lines;
    }
}

// Work area of an element whose routine fills nothing: zeros and its nodes
// (a node word outside the table shows as the origin).
void plainWork(int e, int t) {
    clearPropertyWork(25);
    const int nodes = t >= 1 && t <= NETYP ? std::min(ETYREQ(1, t), 4) : 0;
    for (int k = 1; k <= nodes; ++k) {
        const int n = ELMTAB.ELEM(k, e);
        if (n >= 1 && n <= kNodeCapacity) setWorkNode(k, NODTAB.X(n), NODTAB.Y(n), NODTAB.Z(n));
    }
}

// ---------------------------------------------------------------- summary page

void printSummary(int lp, int s, double SM, double SD, const double (&cb)[3]) {
    const StrdatBlock& st = STRDAT;
    const double g = MODCON.GRAVTY;
    PAGHDR();
    writeTitle(lp, structureTitle("* * * * M A S S   A N D   D I S P L A C E D   V"
                                  " O L U M E   W H E N   F U L L Y   S U B M E R G E D -"
                                  " S T R U C T U R E   ",
                                  s));
    rf::writeLine(lp, placed({endingAt(28, "NUMBER OF")}));
    rf::writeLine(lp, placed({{4, "ELEMENT TYPE     ELEMENTS"}, endingAt(44, "MASS"),
                              endingAt(70, "MASS OF DISPLACED WATER"), endingAt(88, "WEIGHT"),
                              endingAt(106, "BUOYANCY")}));
    rf::writeLine(lp, "");
    // Counts take five digits: a structure may hold 60000 elements.
    static const rf::Format& typeLine = rf::cachedFormat("(3X,A4,16X,I5,F16.3,F26.3,2F18.3)");
    for (int t = 1; t <= NETYP; ++t) {
        const int count = ELMTAB.NELTYP(t, s);
        if (count == 0) continue;
        rf::write(lp, typeLine, {typeWord(t), count, st.TMASS(t), st.TDISP(t), st.TMASS(t) * g, st.TDISP(t) * g});
    }
    const std::string rule(110, '-');
    rf::writeLine(lp, rule);
    rf::write(lp, "(3X,A,11X,I5,F16.3,F26.3,2F18.3)", {"T O T A L", st.NELS(s), SM, SD, SM * g, SD * g});
    rf::writeLine(lp, rule);
    rf::writeLine(lp, "");
    rf::writeLine(lp, placed({{4, "LOCATION  OF"}, endingAt(45, "X"), endingAt(60, "Y"), endingAt(75, "Z")}));
    rf::write(lp, "(3X,A,3F15.3)", {".. CENTRE OF GRAVITY ......", st.CGST(1, s), st.CGST(2, s), st.CGST(3, s)});
    rf::write(lp, "(3X,A,3F15.3)", {".. CENTRE OF BUOYANCY .....", cb[0], cb[1], cb[2]});
    rf::writeLine(lp, "");
    rf::writeLine(lp, "   INERTIA MATRIX");
    rf::writeLine(lp, placed({endingAt(20, "I XX"), endingAt(37, "I XY"), endingAt(54, "I XZ"),
                              endingAt(71, "I YY"), endingAt(88, "I YZ"), endingAt(105, "I ZZ")}));
    rf::write(lp, "(3X,1P,6E17.5)",
              {st.STRINR(1, s), st.STRINR(2, s), st.STRINR(3, s), st.STRINR(4, s), st.STRINR(5, s),
               st.STRINR(6, s)});
}

}  // namespace

void STMASS() {
    StrdatBlock& st = STRDAT;
    const int lp = IOUNIT.LPRINT;
    const bool details = listElementProperties();
    const bool newRun = JOBCOM.IRSTAG == 0;
    const int context = JOBCOM.IPROG >= 1 && JOBCOM.IPROG <= 3 ? JOBCOM.IPROG : 0;
    const int nstruc = std::clamp(static_cast<int>(st.NSTRUC), 0, 3);
    int before = 0;
    // Every structure the model holds: those up to NSTRUC and one beyond that still
    // has elements (a barge trailing the jacket and barge combined into structure
    // 1, as a restart file holds them).
    for (int s = 1; s <= 3; ++s) {
        const int first = before + 1;
        const int last = std::min(before + std::max(static_cast<int>(st.NELS(s)), 0), kMaxElements);
        before += std::max(static_cast<int>(st.NELS(s)), 0);
        if (s > nstruc && last < first) continue;

        clearStructureSums();

        int lines = kDetailLinesPerPage + 1;
        const int passesY = std::clamp(static_cast<int>(st.ISYMX(s)), 1, 2);
        const int passesX = std::clamp(static_cast<int>(st.ISYMY(s)), 1, 2);
        for (int II = 1; II <= passesY; ++II) {
            for (int JJ = 1; JJ <= passesX; ++JJ) {
                const bool mirror = II > 1 || JJ > 1;
                for (int e = first; e <= last; ++e) {
                    const int t = ELMTAB.ELEM(6, e);
                    if (mirror && !standsForMirror(t)) continue;
                    if (!recordUsable(e, t)) continue;
                    if (details && (t == kETUB || t == kVTUB)) plainWork(e, t);
                    treatElement(e, t, II, JJ);
                    if (details) listElement(lp, s, e, t, lines);
                }
            }
        }

        double SM = 0.0, SD = 0.0;
        for (int t = 1; t <= NETYP; ++t) {
            SM += st.TMASS(t);
            SD += st.TDISP(t);
        }
        MODCON.TOTMSS = SM;
        MODCON.TOTDSP = SD;
        if (newRun) {
            st.SMASS(s) = SM;
            st.SDISP(s) = SD;
            for (int i = 1; i <= 3; ++i) st.CGST(i, s) = SM != 0.0 ? st.TMMOM(i) / SM : 0.0;
        }
        double cb[3];
        for (int i = 1; i <= 3; ++i) cb[i - 1] = SD != 0.0 ? st.TDMOM(i) / SD : 0.0;

        const double closure = sp(1.0E-4) * SD;
        if (std::fabs(st.FRCSUM.HSTF(1)) > closure) MODMSG(context, 1);
        if (std::fabs(st.FRCSUM.HSTF(2)) > closure) MODMSG(context, 2);

        if (newRun) {
            const double xc = st.CGST(1, s), yc = st.CGST(2, s), zc = st.CGST(3, s);
            st.STRINR(1, s) = st.TINER(1) - SM * (yc * yc + zc * zc);
            st.STRINR(2, s) = st.TINER(2) + SM * xc * yc;
            st.STRINR(3, s) = st.TINER(3) + SM * xc * zc;
            st.STRINR(4, s) = st.TINER(4) - SM * (xc * xc + zc * zc);
            st.STRINR(5, s) = st.TINER(5) + SM * yc * zc;
            st.STRINR(6, s) = st.TINER(6) - SM * (xc * xc + yc * yc);
        }

        if (JOBCOM.IOPT(opt::NOGL) == 0) printSummary(lp, s, SM, SD, cb);

        // Coordinates or properties out of range leave no number to check against.
        bool finite = std::isfinite(SM) && std::isfinite(SD);
        for (int i = 1; i <= 3; ++i) finite = finite && std::isfinite(st.CGST(i, s)) && std::isfinite(cb[i - 1]);
        for (int i = 1; i <= 6; ++i) finite = finite && std::isfinite(st.STRINR(i, s));
        if (!finite) {
            MODMSG(context, 18, s);
            continue;
        }
        if (SM >= SD) MODMSG(context, 10);
        if (SM <= 0.0) MODMSG(context, 17);
        if (st.STRINR(1, s) <= 0.0) MODMSG(context, 14);
        if (st.STRINR(4, s) <= 0.0) MODMSG(context, 15);
        if (st.STRINR(6, s) <= 0.0) MODMSG(context, 16);
    }
}

}  // namespace osk
