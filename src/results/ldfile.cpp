#include "results/ldfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "frame/files.h"
#include "frame/ifheader.h"
#include "frame/message.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/kernels/rotations.h"
#include "model/strdat.h"
#include "platform/recfile.h"
#include "results/femaccess.h"
#include "results/ldproject.h"

namespace osk {
namespace {

constexpr std::size_t kCopyLength = 132;

bool option(int k) { return JOBCOM.IOPT(k) != 0; }

// A write failure on the load file: the caller's text, then the status and its
// text; one fatal error.
void writeFailure(std::string_view text, int status) {
    FixedText<72> statusText;
    IOSTXT(status, statusText);
    rf::write(IOUNIT.LPRINT, "(A)", {text});
    rf::write(IOUNIT.LPRINT, "(5X,I8,1X,A)", {status, statusText});
    ++IOUNIT.NFATAL;
}

// M := T_s B, or T_s B^T with transposed set: the axes of the caller's vectors to
// structure s's model axes; T_s from the structure's angles (global to model).
Mat3 toModelAxes(int s, const Mat3& B, bool transposed) {
    Mat3 T;
    const auto k = static_cast<std::size_t>(std::clamp(s, 1, 3));
    const std::array<double, 3> angles{STRDAT.POSN(4, k), STRDAT.POSN(5, k), STRDAT.POSN(6, k)};
    ROTMAT(angles, std::span<double>(T.data(), 9));
    Mat3 M;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            double sum = 0.0;
            for (int m = 1; m <= 3; ++m) sum += T(i, m) * (transposed ? B(j, m) : B(m, j));
            M(i, j) = sum;
        }
    return M;
}

// R v with R = diag(M, M).
Vec6 turn(const Mat3& M, const Vec6& v) {
    Vec6 r;
    for (int i = 1; i <= 3; ++i) {
        r(i) = M(i, 1) * v(1) + M(i, 2) * v(2) + M(i, 3) * v(3);
        r(i + 3) = M(i, 1) * v(4) + M(i, 2) * v(5) + M(i, 3) * v(6);
    }
    return r;
}

bool allZero(const Vec6& v) {
    return std::all_of(v.data(), v.data() + 6, [](double x) { return x == 0.0; });
}

float loadCase() { return static_cast<float>(JOBCOM.ILCASE); }

// True when node n (its place in the node table) is the node of that number in the
// model copied into the file: the same place there and the same user number.
bool modelHasNode(int n) {
    const auto& nodes = LDFSTA.modelNodes;
    if (LDFSTA.model != 1 || n < 1 || static_cast<std::size_t>(n) >= nodes.size()) return false;
    return nodes[static_cast<std::size_t>(n)] != 0 && nodes[static_cast<std::size_t>(n)] == NODTAB.NODNO(n);
}

// One BNLOAD record of node n with the load v (model axes).
void nodeLoad(bool formatted, int n, const Vec6& v) {
    std::array<float, 12> r{loadCase(), 1.0f, 0.0f, 0.0f, static_cast<float>(n), 6.0f};
    for (int i = 1; i <= 6; ++i) r[static_cast<std::size_t>(i + 5)] = static_cast<float>(v(i));
    int lines = 0, status = 0;
    WRIREC(IOUNIT.LFEMLD, formatted ? -1 : 0, "BNLOAD  ", r, 12, lines, status);
    if (status != 0) writeFailure(" *** ERROR WRITING NODE LOADS TO LOADS FILE", status);
    if (modelHasNode(n)) return;
    LoadFileGaps& g = LDFSTA.current;
    if (g.offModelNodeLoads++ == 0) g.firstOffModelNode = n;
}

// One more element of a kind the file leaves out; an element counts once.
void countElement(int& count, int& last, int e) {
    if (!LDFSTA.opened || e == last) return;
    last = e;
    ++count;
}

// Option SGJL: the load records the file would hold without it are counted, not written.
bool jointLoadsOnly() { return option(opt::SGJL); }
void jointLoadRecordsLeftOut(int records) {
    if (LDFSTA.opened) LDFSTA.current.jointLoadOption += records;
}

// The load case's counts into the largest over the run; the next case starts at 0.
void foldLoadCase() {
    LoadFileGaps& c = LDFSTA.current;
    LoadFileGaps& w = LDFSTA.worst;
    w.lineLoadsLeftOut = std::max(w.lineLoadsLeftOut, c.lineLoadsLeftOut);
    w.jointLoadOption += c.jointLoadOption;  // the records of every load case
    if (c.offModelNodeLoads > w.offModelNodeLoads) {
        w.offModelNodeLoads = c.offModelNodeLoads;
        w.firstOffModelNode = c.firstOffModelNode;
    }
    const bool any = std::any_of(c.leftOut.begin(), c.leftOut.end(), [](const LeftOutLoads& k) { return k.items > 0; });
    if (any) {
        LDFSTA.unwritten.push_back({JOBCOM.ILCASE, c.leftOut});
        auto& seen = LDFSTA.unwrittenSeen;
        std::fill(seen.begin(), seen.end(), 0);
    }
    c = LoadFileGaps{};
}

// A warning of the load file, in the listing and in the message log: its first line
// after the warning mark, the others indented beneath it.
void loadFileWarning(const std::vector<std::string>& lines) {
    rf::writeLine(IOUNIT.LPRINT, "");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string text = (i == 0 ? " **** WARNING **** " : std::string(19, ' ')) + lines[i];
        rf::writeLine(IOUNIT.LPRINT, text);
        rf::writeLine(IOUNIT.LLOG, text);
    }
    ++NWARN;
}

std::string count(int n, const char* one, const char* more) {
    return std::to_string(n) + " " + (n == 1 ? one : more);
}

// The type keywords of the bits set in `types`, joined by commas.
std::string typeList(unsigned types) {
    std::string list;
    for (int t = 1; t <= NETYP; ++t)
        if ((types >> t) & 1u) list += (list.empty() ? "" : ", ") + std::string(ETYPES(t).trimmed());
    return list;
}

// The names of the bits set in `sorts`, bit k named names[k], joined by commas.
std::string sortList(unsigned sorts, std::initializer_list<const char*> names) {
    std::string list;
    unsigned bit = 1u;
    for (const char* name : names) {
        if ((sorts & bit) != 0) list += (list.empty() ? "" : ", ") + std::string(name);
        bit <<= 1;
    }
    return list;
}

// The words of one kind's warning: what its items are called (one, more), the
// head's text after the count, the lines that say why and the count's column.
struct LeftOutText {
    const char* one;
    const char* more;
    std::string head;
    std::vector<std::string> why;
    const char* column;  // 10 characters
};

LeftOutText leftOutText(LeftOutKind kind, unsigned sorts) {
    switch (kind) {
        case LeftOutKind::Elements:
            return {"ELEMENT", "ELEMENTS", " (" + typeList(sorts) + ") CARRYING A LOAD",
                    {"ONLY TUBE, SPHE, PBOY, PMAS, DISC AND TRIA ELEMENTS HAVE LOAD GENERATION: THE LOADS OF PRIS, TRAP, TPPL",
                     "AND QPPL ELEMENTS ARE IN NEITHER THE FILE NOR THE LISTING'S LOAD REPORTS. THE FORCE THEY CARRY (GLOBAL AXES):"},
                    "  ELEMENTS"};
        case LeftOutKind::FloodedWater:
            return {"FLOODED MEMBER", "FLOODED MEMBERS",
                    " (" + sortList(sorts, {"CONTROL-FLOODED", "VALVE-FLOODED"}) + ")",
                    {"THE WATER OF FLOODED MEMBERS IS ADDED TO THE JACKET AS A WHOLE, NOT TO ITS ELEMENTS: ITS WEIGHT AND",
                     "INERTIA ARE IN NEITHER THE FILE NOR THE LISTING'S LOAD REPORTS. THE FORCE OF THE WATER (GLOBAL AXES):"},
                    "   MEMBERS"};
        case LeftOutKind::Cables:
            return {"CABLE", "CABLES", " (LINES OF DECK 14 OUTSIDE A SLING) PULLING ON THE JACKET",
                    {"THE FORCE OF A CABLE IS ADDED TO THE JACKET AS A WHOLE, NOT TO ITS ELEMENTS: IT IS IN NEITHER THE FILE",
                     "NOR THE LISTING'S LOAD REPORTS. THE FORCE OF THE CABLES ON THE JACKET (GLOBAL AXES):"},
                    "    CABLES"};
        case LeftOutKind::Slings:
            return {"SLING LINE", "SLING LINES", " (DECK 14) PULLING ON THE JACKET",
                    {"THE FORCE OF A SLING LINE IS ADDED TO THE JACKET AS A WHOLE, NOT TO ITS ELEMENTS: IT IS IN NEITHER THE",
                     "FILE NOR THE LISTING'S LOAD REPORTS. THE FORCE OF THE SLING LINES ON THE JACKET (GLOBAL AXES):"},
                    "     LINES"};
        case LeftOutKind::WaveDeck:
            return {"TERM", "TERMS",
                    " OF THE WAVE DECK (" + sortList(sorts, {"DIFF", "LSTF", "DAMP", "ADDM"}) + ") CARRYING A LOAD",
                    {"THE DIFFRACTION FORCE AND THE LINEAR STIFFNESS, DAMPING AND ADDED MASS OF DECK 15 ACT ON THE JACKET AS A",
                     "WHOLE: THEY ARE IN NEITHER THE FILE NOR THE LISTING'S LOAD REPORTS. THE FORCE THEY CARRY (GLOBAL AXES):"},
                    "     TERMS"};
    }
    return {};
}

// The warnings of the loads without records, one for each kind: per load case the
// count and the force they carry, in the listing's exponent form.
void unwrittenWarnings() {
    const std::vector<UnwrittenLoads>& cases = LDFSTA.unwritten;
    for (std::size_t k = 0; k < kLeftOutKinds; ++k) {
        int most = 0;
        unsigned sorts = 0;
        for (const UnwrittenLoads& c : cases) most = std::max(most, c.kinds[k].items), sorts |= c.kinds[k].sorts;
        if (most == 0) continue;
        LeftOutText t = leftOutText(static_cast<LeftOutKind>(k), sorts);
        std::vector<std::string> lines{"LOAD FILE: NO LOAD RECORDS FOR " +
                                       (k == static_cast<std::size_t>(LeftOutKind::FloodedWater) ? std::string("THE WATER OF ") : std::string()) +
                                       count(most, t.one, t.more) + t.head};
        for (std::string& l : t.why) lines.push_back(std::move(l));
        lines.push_back(std::string("   LOAD CASE") + t.column + "         X-FORCE         Y-FORCE         Z-FORCE");
        for (const UnwrittenLoads& c : cases) {
            const LeftOutLoads& l = c.kinds[k];
            if (l.items == 0) continue;
            std::array<char, 72> text{};
            rf::writeText(text, "(I13,I10,1P,3E16.6)", {c.loadCase, l.items, l.force[0], l.force[1], l.force[2]});
            lines.emplace_back(trimRight(std::string_view(text.data(), text.size())));
        }
        loadFileWarning(lines);
    }
}

// The warnings of what the file leaves out, one for each kind, with the count.
void gapWarnings() {
    unwrittenWarnings();
    const LoadFileGaps& w = LDFSTA.worst;
    if (w.jointLoadOption > 0)
        loadFileWarning({"LOAD FILE: OPTION SGJL LEAVES OUT " +
                             count(w.jointLoadOption, "LOAD RECORD", "LOAD RECORDS") + " - THE FILE HOLDS NO LOADS",
                         "SGJL ASKS FOR A FILE OF JOINT LOADS IN PLACE OF MEMBER LOADS, AND THIS PROGRAM WRITES NO",
                         "JOINT-LOAD FILE: THE LOADS ARE IN THE LISTING ONLY. WITHOUT SGJL THE FILE HOLDS THEM"});
    if (w.lineLoadsLeftOut > 0)
        loadFileWarning({"LOAD FILE: NO LINE LOADS FOR " + count(w.lineLoadsLeftOut, "TUBE", "TUBES") +
                             " WITHOUT AN ELEMENT OF AN FEM MODEL FILE",
                         "A LINE-LOAD RECORD (BELOAD1) NAMES ITS ELEMENT BY ITS NUMBER IN THE FEM FILE THE JACKET WAS",
                         "CONVERTED FROM, AND A MEMBER GIVEN IN CARDS HAS NONE: ITS LINE LOADS ARE IN THE LISTING ONLY"});
    if (w.offModelNodeLoads > 0) {
        const int n = w.firstOffModelNode;
        const int user = n >= 1 && n <= model::kNodeCapacity ? NODTAB.NODNO(n) : 0;
        const std::string example =
            "NODE " + std::to_string(user) + " IS WRITTEN AS NODE " + std::to_string(n);
        const std::string head = "LOAD FILE: " + count(w.offModelNodeLoads, "NODE LOAD", "NODE LOADS") + " (BNLOAD) ";
        if (LDFSTA.model == 1)
            loadFileWarning({head + "ON NODES THE FEM MODEL IN THE FILE DOES NOT HAVE",
                             "A NODE LOAD NAMES ITS NODE BY ITS PLACE IN THIS RUN'S NODE TABLE, AND A NODE GIVEN IN",
                             "CARDS IS NOT IN THE FEM FILE: " + example + ", WHICH THE COPIED MODEL LACKS"});
        else
            loadFileWarning({head + "ON NODES NUMBERED BY THEIR PLACE IN THIS RUN'S NODE TABLE",
                             LDFSTA.model == 0
                                 ? "THE FILE HOLDS NO STRUCTURAL MODEL: THE JACKET WAS NOT CONVERTED FROM AN FEM FILE"
                                 : "THE FILE HOLDS NO STRUCTURAL MODEL: THE JACKET'S FEM FILE COULD NOT BE READ",
                             example});
    }
}

// The warnings and the one IEND that close the file.
void finishLoadFile(int formatted) {
    if (LDFSTA.ended || !loadFileReady()) return;
    gapWarnings();
    WRIEND(formatted);
    LDFSTA.ended = true;
}

// A GNODE line of the model copy: the node's external and internal numbers.
void keepModelNode(const std::string& line) {
    char* end = nullptr;
    const double external = std::strtod(line.c_str() + 8, &end);
    const char* at = end;
    const double internal = std::strtod(at, &end);
    if (end == at || !(internal >= 1.0 && internal <= model::kNodeCapacity) || !(std::fabs(external) < 1.0e9))
        return;
    auto& nodes = LDFSTA.modelNodes;
    const auto k = static_cast<std::size_t>(internal);
    if (nodes.size() <= k) nodes.resize(k + 1, 0);
    nodes[k] = static_cast<int>(external);
}

// The number of text lines of a DATE record: the third value of its first line (4
// in the files this program writes).  A value that is no whole count gives 4.
int dateTextLines(const std::string& header) {
    const char* at = header.c_str() + std::min<std::size_t>(4, header.size());
    double value = 0.0;
    for (int k = 1; k <= 3; ++k) {
        char* end = nullptr;
        value = std::strtod(at, &end);
        if (end == at) return 4;
        at = end;
    }
    if (!(value >= 0.0 && value <= 10000.0) || value != std::floor(value)) return 4;
    return static_cast<int>(value);
}

// The model copy: every line of the FEM file on unit u but its IDENT line, its
// DATE line with the text lines after it, and its IEND lines.
void copyModel(int u, bool formatted) {
    rf::rewind(u);
    std::string line;
    int skip = 0;
    while (rf::readLine(u, line) == rf::kOk) {
        line.resize(kCopyLength, ' ');
        if (skip > 0) {
            --skip;
            continue;
        }
        if (line.compare(0, 5, "IDENT") == 0 || line.compare(0, 4, "IEND") == 0) continue;
        if (line.compare(0, 4, "DATE") == 0) {
            skip = dateTextLines(line);
            continue;
        }
        if (line.compare(0, 8, "GNODE   ") == 0) keepModelNode(line);
        if (formatted)
            rf::writeLine(IOUNIT.LFEMLD, line);
        else
            rf::writeRecord(IOUNIT.LFEMLD, {std::string_view(line)});
    }
}

}  // namespace

void WRIREC(int unit, int formatted, std::string_view name, std::span<float> values, int count, int& lines,
            int& status) {
    if (count > 0) {
        // The header-record writer writes exactly this form for these names.
        WRTTXR(unit, (formatted & 1) != 0, name, values, count, TextList(nullptr, 0, 0), lines, status);
        return;
    }
    // No values: one line with values 1-4 as they stand.
    std::array<float, 4> first{};
    std::copy_n(values.begin(), std::min<std::size_t>(4, values.size()), first.begin());
    WRTTXR(unit, (formatted & 1) != 0, name, first, 4, TextList(nullptr, 0, 0), lines, status);
}

bool loadFileReady() {
    if (LDFSTA.opened && rf::inquire(IOUNIT.LFEMLD).opened) return true;
    if (!LDFSTA.warned) {
        LDFSTA.warned = true;
        rf::writeLine(IOUNIT.LPRINT, " **** WARNING - NO LOAD FILE IS OPEN (ONLY A RESTART RUN OF STAGE 1 OR 2 "
                                     "WRITES ONE) - LOAD RECORDS NOT WRITTEN");
        ++NWARN;
    }
    return false;
}

bool memberLoadSelected(int e) {
    if (ELMTAB.ANYLOD == 0) return true;
    return e >= 1 && e <= model::kElementCapacity && ELMTAB.LOADET(1, e) != 0;
}

void OPNLDF(std::string_view prefix, std::string_view name, std::string_view extension, std::string_view status,
            std::string_view form) {
    LDFSTA.opened = false;
    LDFSTA.model = 0;
    LDFSTA.modelNodes.clear();
    int iostat = 0;
    OPNFIL(IOUNIT.LFEMLD, prefix, name, extension, status, form, iostat);
    if (iostat != 0) {
        FixedText<72> text;
        IOSTXT(iostat, text);
        rf::write(IOUNIT.LPRINT, "(1X,A,I8,A)", {" ***** COULD NOT OPEN TRELM LOAD FILE NVRDLD ", iostat, text});
        if (openSparedAFileRead()) rf::writeLine(IOUNIT.LPRINT, " " + openFailureReason());
        ++IOUNIT.NFATAL;
        return;  // nothing is written to a file that is not there
    }
    LDFSTA.opened = true;

    FixedText<20> program;
    FixedText<100> title, notes;
    FixedText<10> programId, update;
    FixedText<11> releaseDate;
    PRGVER(program, title, programId, update, notes, releaseDate);
    const bool formatted = trimRight(form) == "FORMATTED";

    std::array<float, 4> ident{1.0f, JOBCOM.IRUNNO == 0 ? 1.0f : static_cast<float>(JOBCOM.IRUNNO), 0.0f, 0.0f};
    int lines = 0, identStatus = 0, dateStatus = 0;
    WRTTXR(IOUNIT.LFEMLD, formatted, "IDENT   ", ident, 4, TextList(nullptr, 0, 0), lines, identStatus);
    WRTDAT(IOUNIT.LFEMLD, formatted, program.view(), JOBCOM.PRGVTX.view(), releaseDate.view(), lines, dateStatus);
    if (const int failed = identStatus != 0 ? identStatus : dateStatus; failed != 0)
        writeFailure(" *** ERROR WRITING TO LOADS FILE", failed);

    // The jacket came from an FEM model when the conversion named one.
    std::string_view femName = JOBCOM.FEMFIL.trimmed();
    femName.remove_prefix(std::min(femName.find_first_not_of(' '), femName.size()));
    const std::string model(femName);
    if (model.empty()) return;
    const int u = IOUNIT.LLDTPL;
    const FemModelAccess& fem = femModelAccess();
    int rc = 0;
    LDFSTA.model = -1;
    fem.RDTFEM(u, model, ".fem", rc);
    if (rc < 0) return;  // a model refused by the loader, which has counted the input error
    int count = 0, words = 0, nrefs = 0;
    std::array<int, 10> references{};
    fem.GNRC73("DATE    ", count, references, nrefs, rc);
    if (rc < 0) SYSERR("VRDOPEN");
    const std::array<int, 1> reference{1};
    std::array<float, 100> buffer{};
    fem.GRES73("DATE    ", words, reference, 1, buffer, static_cast<int>(buffer.size()), rc);
    if (rc < 0) SYSERR("DATE");
    copyModel(u, formatted);
    LDFSTA.model = 1;
    int closeStatus = 0;
    CLSFIL(u, closeStatus);
}

void WRLOAD(int mode, int elementNumber, int s, int element, int nodeA, int nodeB, int swap, double a, double c,
            double L, const Vec6& loadA, const Vec6& loadB, const Mat3& A) {
    const bool formatted = option(opt::FORM);
    const Mat3 M = toModelAxes(s, A, true);
    const Vec6 vA = turn(M, loadA), vB = turn(M, loadB);
    if (mode == 1) {
        // The line load of a tube projected onto a structural member stands on that member.
        const LineLoadPlace on = lineLoadPlace(element, swap, a, c, L);
        // The FEM import keeps each element's FEM number by its place in card order.
        const int fem = on.element >= 1 && on.element <= kFemelmSlots ? FEMELM.slot(on.element) : 0;
        if (fem == 0) {
            if (!jointLoadsOnly()) countElement(LDFSTA.current.lineLoadsLeftOut, LDFSTA.current.lastLineElement, element);
            return;
        }
        if (jointLoadsOnly()) return jointLoadRecordsLeftOut(1);
        if (!loadFileReady()) return;
        std::array<float, 16> r{loadCase(), 1.0f, 0.0f, static_cast<float>(elementNumber), static_cast<float>(fem)};
        const Vec6& first = on.swap == 0 ? vA : vB;
        const Vec6& second = on.swap == 0 ? vB : vA;
        r[5] = static_cast<float>(on.swap == 0 ? on.a : on.L - on.c - on.a);
        r[6] = static_cast<float>(on.swap == 0 ? on.L - on.c - on.a : on.a);
        r[7] = 6.0f;
        r[8] = 0.0f;
        for (int i = 1; i <= 3; ++i) {
            r[static_cast<std::size_t>(i + 8)] = static_cast<float>(first(i) * on.factor);
            r[static_cast<std::size_t>(i + 11)] = static_cast<float>(second(i) * on.factor);
        }
        int lines = 0, status = 0;
        WRIREC(IOUNIT.LFEMLD, formatted ? -1 : 0, "BELOAD1 ", r, 15, lines, status);
        if (status != 0) writeFailure(" *** ERROR WRITING ELEM LOADS TO LOADS FILE", status);
        return;
    }
    if (nodeA == 0 || nodeB == 0) return;
    if (allZero(vA) && allZero(vB)) return;
    if (jointLoadsOnly()) return jointLoadRecordsLeftOut((allZero(vA) ? 0 : 1) + (allZero(vB) ? 0 : 1));
    if (!loadFileReady()) return;
    if (!allZero(vA)) nodeLoad(formatted, nodeA, vA);
    if (!allZero(vB)) nodeLoad(formatted, nodeB, vB);
}

void TAMORN(int NSI, int IJ2, int NN, int IN1, int IN2, int IN3, const Vec6& FNODE1, const Vec6& FNODE2,
            const Vec6& FNODE3, const Mat3& AXIST) {
    const int level = traceLevel("TAMORN");
    if (level >= 1) {
        rf::writeLine(IOUNIT.LDEBUG, "\f");
        traceHeading("TAMORN");
        rf::write(IOUNIT.LDEBUG, "(A,3I5)", {" NSI IJ2 NN", NSI, IJ2, NN});
    }
    if (level >= 5) {
        rf::write(IOUNIT.LDEBUG, "(A,I12)", {" NSI   ", NSI});
        rf::write(IOUNIT.LDEBUG, "(A,I12)", {" IJ2   ", IJ2});
        rf::write(IOUNIT.LDEBUG, "(A,I12)", {" NN    ", NN});
        rf::write(IOUNIT.LDEBUG, "(A,3I12)", {" IN1-3 ", IN1, IN2, IN3});
        traceVector(IOUNIT.LDEBUG, "FNODE1", FNODE1.data(), 6);
        traceVector(IOUNIT.LDEBUG, "FNODE2", FNODE2.data(), 6);
        traceVector(IOUNIT.LDEBUG, "FNODE3", FNODE3.data(), 6);
        traceVector(IOUNIT.LDEBUG, "AXIST ", AXIST.data(), 9);
    }
    const bool formatted = option(opt::FORM);
    if (!memberLoadSelected(IJ2)) return;
    const Mat3 M = toModelAxes(NSI, AXIST, false);
    const std::array<const Vec6*, 3> loads{&FNODE1, &FNODE2, &FNODE3};
    const std::array<int, 3> nodes{IN1, IN2, IN3};
    for (int j = 0; j < std::clamp(NN, 0, 3); ++j) {
        const Vec6 v = turn(M, *loads[static_cast<std::size_t>(j)]);
        if (allZero(v)) continue;
        if (jointLoadsOnly()) {
            jointLoadRecordsLeftOut(1);
            continue;
        }
        if (!loadFileReady()) return;
        nodeLoad(formatted, nodes[static_cast<std::size_t>(j)], v);
    }
}

namespace {

// Adds load's force to one kind's sum; true when the load counts (the jacket's,
// into an open file, not zero).
bool addLeftOut(LeftOutKind kind, int s, std::span<const double, 6> load) {
    if (!LDFSTA.opened || s != 1) return false;
    if (std::all_of(load.begin(), load.end(), [](double x) { return x == 0.0; })) return false;
    LeftOutLoads& l = LDFSTA.current.leftOut[static_cast<std::size_t>(kind)];
    for (std::size_t i = 0; i < 3; ++i) l.force[i] += load[i];
    return true;
}

}  // namespace

void loadsWithoutRecords(int type, int s, int element, std::span<const double, 6> load) {
    if (element < 1 || element > model::kElementCapacity || !memberLoadSelected(element)) return;
    if (!addLeftOut(LeftOutKind::Elements, s, load)) return;
    // A plate of a mirrored structure comes once for each copy: one element.
    auto& seen = LDFSTA.unwrittenSeen;
    if (seen.empty()) seen.assign(static_cast<std::size_t>(model::kElementCapacity) + 1, 0);
    auto& mark = seen[static_cast<std::size_t>(element)];
    if (mark != 0) return;
    mark = 1;
    LeftOutLoads& l = LDFSTA.current.leftOut[static_cast<std::size_t>(LeftOutKind::Elements)];
    ++l.items;
    if (type >= 1 && type < 32) l.sorts |= 1u << type;
}

void loadsAfterElements(LeftOutKind kind, int s, unsigned sort, std::span<const double, 6> load) {
    if (!addLeftOut(kind, s, load)) return;
    LeftOutLoads& l = LDFSTA.current.leftOut[static_cast<std::size_t>(kind)];
    ++l.items;
    l.sorts |= sort;
}

void endLoadCase(int formatted) {
    foldLoadCase();
    ++LDFSTA.casesEnded;
    if (JOBCOM.NLCASE == 0 || JOBCOM.ILCASE >= JOBCOM.NLCASE) finishLoadFile(formatted);
}

void endLoadFileOfTheRun() {
    if (!LDFSTA.opened || LDFSTA.ended || !rf::inquire(IOUNIT.LFEMLD).opened) return;
    foldLoadCase();
    const int cases = std::max(JOBCOM.NLCASE, 1);
    loadFileWarning({"LOAD FILE: IT HOLDS THE LOADS OF " + std::to_string(LDFSTA.casesEnded) + " OF THE " +
                         count(cases, "LOAD CASE", "LOAD CASES"),
                     "NO LOADS WERE GENERATED FOR THE OTHERS (SEE THE MESSAGES ABOVE)"});
    finishLoadFile(option(opt::FORM) ? -1 : 0);
}

void WRIEND(int formatted) {
    if (!loadFileReady()) return;
    std::array<float, 4> r{};
    int lines = 0, status = 0;
    WRIREC(IOUNIT.LFEMLD, formatted, "IEND    ", r, 1, lines, status);
    if (status != 0) writeFailure(" *** ERROR WRITING IEND CARD TO FEM FILE", status);
}

}  // namespace osk
