// The geometry cards of the imported beams (tube and hydrodynamic coefficient cards)
// and the lookup of an element's hydrodynamic concept.
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "datagroups/datagroups.h"
#include "feminput/femcommon.h"
#include "feminput/feminput.h"
#include "frame/files.h"
#include "frame/message.h"
#include "frame/textconv.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "model/ecctab.h"
#include "model/strdat.h"
#include "platform/recfile.h"

namespace osk {

using namespace fem;

namespace {

// Starting length of the read buffers. A longer mesh record makes its buffer grow; a longer
// SCONCEPT record is accepted cut off, since only its field 4 is wanted.
constexpr int kConceptWords = 2000;

// ---------------------------------------------------------------- concept index

// Element -> concept of the first mesh group of kind 2 that lists it, in the order of
// the mesh records; built once for a whole set of lookups.
struct ConceptIndex {
    // Set before the first read, so a failed build is remembered through the status instead of
    // being repeated by each lookup.
    bool built = false;
    int status = 0;              // -1: the mesh records could not be counted or reset
    bool complete = true;        // false: a read failed part way; later elements fail
    std::unordered_map<int, int> byElement;
    // Filled by RDSCON as concepts are asked for, not by the build, so a concept shared by many
    // elements has its record read once.
    std::unordered_map<int, int> second;  // concept -> SCONCEPT field 4
};
OSK_BLOCK(ConceptIndex, CONIDX);

// Walks the mesh records once, from the first to the last, and files the elements under their
// concepts. A predefined status from the count leaves the index empty with status 0, so lookups
// then report "no concept" and not a failure.
void buildConceptIndex() {
    ConceptIndex& x = CONIDX;
    x = ConceptIndex{};
    x.built = true;
    int nrec = 0, nref = 0, st = 0;
    std::array<int, 3> iref{};
    GNRC73("SCONMESH", nrec, iref, nref, st);
    if (st == dg::kPredefined) return;
    if (st != 0) {
        x.status = -1;
        return;
    }
    // Reading is sequential from here, so the position must be reset first. Having no records is
    // no failure.
    GRST73("SCONMESH", 1, st);
    if (st != 0 && st != dg::kNoMoreRecords) {
        x.status = -1;
        return;
    }
    std::vector<float> buf(kConceptWords);
    for (;;) {
        FixedText<8> name("SCONMESH");
        int nw = 0, maxw = static_cast<int>(buf.size());
        GREC73(name, nw, buf, maxw, st);
        if (st == dg::kNoMoreRecords) return;
        if (st == dg::kLongRecord) {
            // The whole record: its length from its count word, then the rest.
            const int ref[1] = {roundField(buf[1])};
            // With 2000 words delivered and a count word of 2600, the buffer grows to 2600 and the
            // remaining 600 are read from word 2001 into index 2000. A count outside the accepted
            // range leaves the long-record status standing, and the build ends as incomplete
            // below.
            const int total = roundField(buf[0]);
            if (total > nw && total < 100000000) {
                buf.resize(static_cast<std::size_t>(total));
                int rest = 0, room = total - nw;
                GREM73("SCONMESH", rest, ref, 1, nw + 1, std::span<float>(buf).subspan(static_cast<std::size_t>(nw)),
                       room, st);
                if (st == 0) nw += rest;
            }
        }
        if (st != 0) {
            x.complete = false;
            return;
        }
        const int reference = fieldInt(buf, nw, 1);
        const int groups = fieldInt(buf, nw, 2);
        // From field 3 on, each group is a kind, a count and that many elements. Fields 2, 3, 7,
        // 8, 9, 1, 1, 4 file elements 7, 8 and 9; the second group has kind 1, so its element 4 is
        // stepped over but not filed. The index must advance for every kind, or the next group
        // would be read from the wrong field.
        int f = 3;
        for (int g = 0; g < groups && f + 1 <= nw; ++g) {
            const int kind = fieldInt(buf, nw, f), count = fieldInt(buf, nw, f + 1);
            if (count < 0) break;
            f += 2;
            // The first concept to list an element keeps it, because try_emplace leaves an
            // existing entry alone.
            for (int k = 0; k < count && f + 1 <= nw; ++k, ++f)
                if (kind == 2) x.byElement.try_emplace(fieldInt(buf, nw, f), reference);
        }
    }
}

// ---------------------------------------------------------------- endcut file

struct Endcut {
    // The element number stays a double as parsed and is compared exactly, so a line with 12.5
    // matches no element.
    double element = 0, end1 = 0, end2 = 0;
    bool valid = false;
};

// Three numbers separated by blanks or commas; false when the line does not hold them.
bool parseEndcut(std::string_view line, Endcut& e) {
    double v[3] = {0, 0, 0};
    int got = 0;
    std::size_t p = 0;
    while (got < 3) {
        // A run of separators counts as one: "12,,3 4" gives 12, 3 and 4, with no zero for the
        // empty place. Text after the third number is ignored.
        p = line.find_first_not_of(" ,\t", p);
        if (p == std::string_view::npos) break;
        const std::size_t q = std::min(line.find_first_of(" ,\t", p), line.size());
        int st = 0;
        const std::string_view token = line.substr(p, q - p);
        v[got] = TXTDBL(token, st);
        // A token must hold at least one digit, whatever status the conversion returns.
        if (st != 0 || token.find_first_of("0123456789") == std::string_view::npos) return false;
        ++got;
        p = q;
    }
    if (got < 3) return false;
    e = {v[0], v[1], v[2], true};
    return true;
}

// Reads at most one line per element; a file that ends sooner gives a shorter list without an
// error.
std::vector<Endcut> readEndcuts(int unit, int limit) {
    std::vector<Endcut> lines;
    std::string line;
    for (int k = 1; k <= limit; ++k) {
        if (rf::readLine(unit, line) != rf::kOk) break;
        Endcut e;
        if (!parseEndcut(line, e)) {
            rf::writeLine(IOUNIT.LPRINT, "");
            rf::writeLine(IOUNIT.LPRINT, " **** INPUT DATA ERROR **** ENDCUT LINE " + std::to_string(k) +
                                             " DOES NOT HOLD THREE NUMBERS: " + std::string(trimRight(line)));
            ++IOUNIT.NERROR;
        }
        // A bad line is kept as an invalid entry, because WRTSECT matches line k to element k
        // first and dropping it would shift the later lines.
        lines.push_back(e);
    }
    return lines;
}

float length(float x, float y, float z) {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                        static_cast<double>(z) * z));
}

void elementMessage(std::string_view text, int number) {
    MSGPUT(text);
    MSGINT(number);
    MSGUSE(0);
}

}  // namespace

// Looks an element up in the shared index, building it on first use. An element without a concept
// returns zeros and status 0, unless the build broke off early: then its concept may lie in the
// unread part, and the status is -1.
void RDSCON(int element, int kind, int& reference, int& second, int& status) {
    reference = second = status = 0;
    ConceptIndex& x = CONIDX;
    if (!x.built) buildConceptIndex();
    if (x.status != 0) {
        status = -1;
        return;
    }
    const auto it = kind == 2 ? x.byElement.find(element) : x.byElement.end();
    if (it == x.byElement.end()) {
        if (!x.complete) status = -1;
        return;
    }
    reference = it->second;
    if (const auto s = x.second.find(reference); s != x.second.end()) {
        second = s->second;
        return;
    }
    std::vector<float> buf(kConceptWords);
    int nw = 0, st = 0;
    const int iref[1] = {reference};
    GRES73("SCONCEPT", nw, iref, 1, buf, kConceptWords, st);
    // Field 4 is the fifth word, so a cut-off record will do once five words have arrived.
    if (st != 0 && !(st == dg::kLongRecord && nw >= 5)) {
        status = -1;
        return;
    }
    second = fieldInt(buf, nw, 4);
    x.second.emplace(reference, second);
}

// Sets a coefficient only when its code is found, so the caller must initialise all three.
void GETCON(int element, float& c500, float& c502, float& c505, int& status) {
    status = 0;
    int reference = 0, second = 0, st = 0;
    RDSCON(element, 2, reference, second, st);
    bool failed = st != 0;
    std::vector<float> pairs(200);
    // The order decides precedence: values of the element's own concept come last and overwrite
    // those of the second one.
    for (int ref : {second, reference}) {
        if (failed) break;
        int n = 0;
        GETCAT(ref, "SPROHYDR", pairs, 200, n, st);
        if (st != 0) failed = true;
        n = std::min(n, 200);
        // Codes and values alternate; an odd last word has no partner and is skipped.
        for (int k = 0; k + 1 < n; k += 2) {
            const int code = roundField(pairs[static_cast<std::size_t>(k)]);
            const float v = pairs[static_cast<std::size_t>(k + 1)];
            if (code == 500) c500 = v;
            else if (code == 502) c502 = v;
            else if (code == 505) c505 = v;
        }
    }
    if (!failed) return;
    const int unit = fem::unitOrLog(62);
    rf::writeLine(unit, "");
    rf::writeLine(unit, " *** ERROR RETURN FROM GETCON");
    rf::write(unit, "(A,I5)", {"     ERROR FLAG = ", -1});
    status = -1;
}

// Writes two GEOM cards per imported beam. End lengths come from the eccentricity table when bit 0
// of IECCNT is set, otherwise from the endcut file; if that file cannot be opened, one fatal error
// is counted and no card is written.
void WRTSECT(int cardUnit, int endcutUnit, std::string_view name, std::string_view extension) {
    const bool eccentric = (JOBCOM.IECCNT & 1) != 0;
    int nrec = 0, nref = 0, st = 0;
    std::array<int, 3> iref{};
    GNRC73("GELMNT1", nrec, iref, nref, st);
    fem::stopOnFailure(st, "WRTSECT");
    const int elements = st == 0 ? nrec : 0;
    STRDAT.importedElements = elements;
    FemElementTable& table = FEMETB;
    std::vector<Endcut> endcuts;
    if (!eccentric) {
        std::string file(trimRight(name).substr(0, 40)), ext(trimRight(extension).substr(0, 4));
        // A blank name replaces the extension too, even if one was given.
        if (trimRight(name).empty()) {
            file = fem::kDefaultEndcutName;
            ext = fem::kDefaultEndcutExtension;
        }
        int iostat = 0;
        openRegularInput(endcutUnit, joinPath("", file, ext), iostat);
        if (iostat != 0) {
            fem::fileNotOpened("(A,I4)", " Error opening the endcut input file. Error code=", iostat, openFailureReason(),
                               IOUNIT.NFATAL);
            return;
        }
        endcuts = readEndcuts(endcutUnit, elements);
        table.NENDCT = static_cast<int>(endcuts.size());
    }
    // Fallback for files not in element order: the first valid line for each element number.
    std::unordered_map<double, int> firstLine;
    for (std::size_t k = 0; k < endcuts.size(); ++k)
        if (endcuts[k].valid) firstLine.try_emplace(endcuts[k].element, static_cast<int>(k));

    int sections = 0;
    GNRC73("GBEAMG", sections, iref, nref, st);
    fem::stopOnFailure(st, "WRTSECT");
    elementMessage("****  Jacket superelement has $$$$$ different sections", st == 0 ? sections : 0);
    GRST73("GBEAMG", 2, st);
    fem::stopOnFailure(st, "WRTSECT");
    fem::writeCard(cardUnit, "****");
    fem::writeCard(cardUnit, "****   Geometric Properties   ****");
    fem::writeCard(cardUnit, eccentric
                                 ? "****           Sect  Diameter Thickness    Flooded    Eccent1   Eccent2"
                                 : "****           Sect  Diameter Thickness    Flooded    Endcut1   Endcut2");
    fem::writeCard(cardUnit, "****");

    // Built afresh even if an earlier lookup left an index, which might belong to other mesh
    // records.
    buildConceptIndex();
    std::vector<float> rec(kRecordWords), sect(kRecordWords);
    for (int i = 1; i <= elements; ++i) {
        int nw = 0;
        const int ref[1] = {i};
        GRES73("GELMNT1", nw, ref, 1, rec, kRecordWords, st);
        fem::stopOnFailure(st, "WRTSECT");
        // A cut-off record is still usable, as only its fields 1 and 3 are needed.
        if (st != 0 && st != dg::kLongRecord) continue;
        // An element that is no beam, and a tapered beam, were reported by the element
        // writer under the file's element number; they are not reported again here.
        if (fieldInt(rec, nw, 3) != kBeam) continue;
        // The loop counts internal numbers, which the database lookups use; cards and messages
        // carry this number from the file.
        const int number = fieldInt(rec, nw, 1);
        std::array<int, 2> geo{};
        int ngeo = 0, sgeo = 0;
        ZEFGF1("GEONO", i, 2, ngeo, geo, sgeo);
        if (sgeo < 0) continue;  // reported by the element writer, which wrote no card
        const int section = ngeo >= 1 ? geo[0] : 0;
        FEMCNT.geometry = section;
        float c500 = 0.0f, c502 = 0.0f, c505 = 0.0f;
        int cst = 0;
        GETCON(i, c500, c502, c505, cst);
        FixedText<8> kind;
        int snw = 0;
        ZEFSEC("SECTION", section, kind, snw, sect, kRecordWords);
        float d = 0, t = 0, flooded = 0, l1 = 0, l2 = 0, c5 = 0, c2 = 0;
        if (kind.trimmed() == "GPIPE") {
            d = fieldValue(sect, snw, 3);
            t = fieldValue(sect, snw, 4);
            flooded = c500;
            if (eccentric) {
                // Row i is taken when it bears this element number, otherwise the first row that
                // does. With neither, both lengths stay 0.
                int k = i <= ECCTAB.count && ECCTAB.element(i) == number ? i : ecctabFirst(number);
                if (k != 0) {
                    l1 = length(ECCTAB.EX(1, k), ECCTAB.EY(1, k), ECCTAB.EZ(1, k));
                    l2 = length(ECCTAB.EX(2, k), ECCTAB.EY(2, k), ECCTAB.EZ(2, k));
                }
            } else {
                const std::size_t own = static_cast<std::size_t>(i - 1);
                int k = -1;
                if (own < endcuts.size() && endcuts[own].valid && endcuts[own].element == static_cast<double>(number))
                    k = static_cast<int>(own);
                else if (const auto it = firstLine.find(static_cast<double>(number)); it != firstLine.end())
                    k = it->second;
                if (k >= 0) {
                    l1 = static_cast<float>(endcuts[static_cast<std::size_t>(k)].end1);
                    l2 = static_cast<float>(endcuts[static_cast<std::size_t>(k)].end2);
                }
            }
            // Zero means "not given" and selects the default. Otherwise 1 is subtracted, so a c505
            // of 1.7 goes on the card as 0.7.
            c5 = c505 == 0.0f ? 1.0f : c505 - 1.0f;
            c2 = c502 == 0.0f ? static_cast<float>(sp(0.7)) : c502;
            MSGPUT("      GEOM TUBE $$$$$$ $$$$$.$$$ $$$$$.$$$ $$$$$.$$$ $$$$$.$$$ $$$$$.$$$");
            MSGINT(number);
            MSGREA(d);
            MSGREA(t);
            MSGREA(flooded);
            MSGREA(l1);
            MSGREA(l2);
            MSGUSE(0);
            MSGPUT("      GEOM      $$$$$$ $$$$$.$$$ $$$$$.$$$ ");
            MSGINT(number);
            MSGREA(c5);
            MSGREA(c2);
            MSGUSE(0);
        } else if (kind.trimmed() == "GBEAMG") {
            const double area = fieldValue(sect, snw, 3);
            // Stands in a tube for the general section: the circle of equal area, with a twentieth
            // of its diameter as wall. An area of 3.14 gives diameter 2 and thickness 0.1. A
            // negative area counts as 0, and the flooded and end values stay 0.
            d = static_cast<float>(2.0 * std::sqrt(std::max(area, 0.0) / sp(3.14)));
            t = static_cast<float>(static_cast<double>(d) / 20.0);
            c5 = 1.0f;
            c2 = static_cast<float>(sp(0.75));
        } else {
            elementMessage("**** Section $$$$$$$$ ignored, is not a pipe section", number);
            continue;
        }
        // The second card, with its type field blank, continues the first, so the two must stay
        // together and in this order.
        fem::writeCard(cardUnit, "GEOM,TUBE,  " + intField(number, 5) + ", " + realField(d, 9) + ", " +
                                     realField(t, 9) + ", " + realField(flooded, 9) + ", " + realField(l1, 9) + ", " +
                                     realField(l2, 9));
        fem::writeCard(cardUnit, "GEOM,    ,  " + intField(number, 5) + ", " + realField(c5, 9) + ", " + realField(c2, 9));
    }
    if (!eccentric) {
        int iostat = 0;
        CLSFIL(endcutUnit, iostat);
    }
    // Drops the index so that a later RDSCON builds its own from the records then loaded.
    CONIDX = ConceptIndex{};
}

}  // namespace osk
