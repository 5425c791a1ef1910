// Card files appended to the final input, the restart copy of the input, and the
// lookup file that keeps the import's tables for later runs.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "feminput/femcommon.h"
#include "feminput/feminput.h"
#include "frame/files.h"
#include "frame/message.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "model/ecctab.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr int kLookupUnit = 58;
constexpr int kCardLength = 132;

void copyError(const char* text, int status) {
    rf::write(IOUNIT.LPRINT, "(A,I5)", {text, status});
    ++IOUNIT.NFATAL;
}

// A write that failed on the output unit ends the copy.
bool writeFailed(int outUnit) {
    const int status = rf::writeFailure(outUnit);
    if (status == 0) return false;
    copyError("ERROR WRITING TO FILE(INCONCAT). ERROR CODE:", status);
    return true;
}

void lookupFault(int logUnit, const std::string& text) {
    rf::writeLine(logUnit, "");
    rf::writeLine(logUnit, "***** THE LOOKUP FILE lookup.res " + text);
    rf::writeLine(IOUNIT.LPRINT, "");
    rf::writeLine(IOUNIT.LPRINT, " ***** THE LOOKUP FILE lookup.res " + text);
    ++IOUNIT.NFATAL;
}

bool allFinite(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

std::vector<char> texts(const std::vector<FixedText<32>>& t) {
    std::vector<char> out(t.size() * 32);
    for (std::size_t k = 0; k < t.size(); ++k) std::copy_n(t[k].data(), 32, out.data() + 32 * k);
    return out;
}

}  // namespace

void INCONCAT(int outUnit, int inUnit) {
    rf::rewind(inUnit);
    CardInput in(inUnit, CardInput::Report::All);
    std::string card;
    const bool xyz = ((JOBCOM.IMINP | JOBCOM.ININP | JOBCOM.IECCNT) & 1) != 0;
    if (xyz) {
        JOBCOM.IXFEMA = JOBCOM.IXELEA = 0;
        while (in.next(card)) {
            XYZDSP(outUnit, IOUNIT.LLOG, card);
            if (writeFailed(outUnit)) return;
        }
        LOOKUPSAVE(IOUNIT.LLOG, 0);
        return;
    }
    while (in.next(card)) {
        card.resize(kCardLength, ' ');
        const int status = rf::writeLine(outUnit, card);
        if (status != rf::kOk) return copyError("ERROR WRITING TO FILE(INCONCAT). ERROR CODE:", status);
        if (writeFailed(outUnit)) return;
        fem::noteLine(outUnit, card);
    }
}

void LOOKUPSAVE(int logUnit, int mode) {
    int iostat = 0;
    // Written as a regular file only, never through a link; read as the other files
    // the run reads are: read-only, and only a regular file (a symbolic link followed).
    // A file the run reads is on its read list, so that no file the run writes later
    // (a final input) replaces it or moves it to its ".bak" name; only the lookup
    // unit itself may write it anew.
    if (mode == 0) {
        openRegularFile(kLookupUnit, "", "lookup", ".res", "NEW", "UNFORMATTED", iostat);
    } else {
        const std::string name = joinPath("", "lookup", ".res");
        noteFileRead(name, "the lookup file that this run reads", kLookupUnit);
        openRegularInput(kLookupUnit, name, iostat, "UNFORMATTED");
    }
    if (iostat != 0) {
        // The status and why, in the message log and on the listing; a lookup file
        // not written is one fatal error.
        const std::string reason = openFailureReason();
        rf::writeLine(logUnit, "");
        rf::write(logUnit, "(A,I6)", {"***** COULD NOT OPEN FILE lookup.res. ISTAT =", iostat});
        if (!reason.empty()) rf::writeLine(logUnit, "      " + reason);
        if (logUnit != IOUNIT.LPRINT) {
            rf::write(IOUNIT.LPRINT, "(A,I6)", {" ***** COULD NOT OPEN FILE lookup.res. ISTAT =", iostat});
            if (!reason.empty()) rf::writeLine(IOUNIT.LPRINT, "       " + reason);
        }
        if (mode == 0) ++IOUNIT.NFATAL;
        return;
    }
    FemNodeTable& nt = FEMNTB;
    FemElementTable& et = FEMETB;
    if (mode == 0) {
        const int n = nt.size(), e = et.size();
        if (STRDAT.importedElements == 0 || FEMCNT.nodes == 0 || n == 0 || e == 0) return;
        std::vector<float> xyz(static_cast<std::size_t>(3 * n));
        for (int i = 0; i < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            xyz[3 * k] = nt.x[k], xyz[3 * k + 1] = nt.y[k], xyz[3 * k + 2] = nt.z[k];
        }
        std::vector<int> eccElement(static_cast<std::size_t>(e), 0), nodes(static_cast<std::size_t>(4 * e));
        std::vector<float> ex(static_cast<std::size_t>(2 * e), 0.0f), ey(ex), ez(ex);
        for (int k = 1; k <= std::min(ECCTAB.count, e); ++k) {
            const std::size_t j = static_cast<std::size_t>(k - 1);
            eccElement[j] = ECCTAB.element(k);
            for (int end = 1; end <= 2; ++end) {
                ex[2 * j + static_cast<std::size_t>(end - 1)] = ECCTAB.EX(end, k);
                ey[2 * j + static_cast<std::size_t>(end - 1)] = ECCTAB.EY(end, k);
                ez[2 * j + static_cast<std::size_t>(end - 1)] = ECCTAB.EZ(end, k);
            }
        }
        for (int i = 0; i < e; ++i)
            for (int c = 0; c < 4; ++c)
                nodes[static_cast<std::size_t>(4 * i + c)] = et.nodes[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
        std::vector<char> nodeNames = texts(nt.name), elementNames = texts(et.name);
        rf::writeRecord(kLookupUnit, {e, n, FEMCNT.nodeNames, FEMCNT.elementNames, ECCTAB.count, et.NENDCT});
        rf::writeRecord(kLookupUnit, {JOBCOM.IECCNT, JOBCOM.LFEMOD, JOBCOM.IXFEMA, JOBCOM.IXELEA});
        rf::writeRecord(kLookupUnit,
                        {std::span<const int>(nt.external), std::span<const int>(nt.nameNode), std::span<const float>(xyz),
                         rf::Out::texts(nodeNames.data(), static_cast<std::size_t>(n), 32),
                         std::span<const int>(et.external), std::span<const int>(eccElement),
                         rf::Out::texts(elementNames.data(), static_cast<std::size_t>(e), 32),
                         std::span<const int>(et.nameElement), std::span<const int>(nodes), std::span<const float>(ex),
                         std::span<const float>(ey), std::span<const float>(ez)});
        // Each element's kind beside its nodes, so that a later run finds the element
        // of a card's kind as this one does: the number of elements, then 1 for a beam
        // and 0 for any other element.  A table that came from a file without kinds
        // has none to write.
        if (et.knowsKinds()) {
            const std::vector<int> kinds(et.beam.begin(), et.beam.end());
            rf::writeRecord(kLookupUnit, {e, std::span<const int>(kinds)});
        }
        rf::flush(kLookupUnit);
        JOBCOM.LKSAVE = -1;
        return;
    }
    // Reading: every count is checked before it sizes a table.
    rf::rewind(kLookupUnit);
    int e = 0, n = 0, nodeNames = 0, elementNames = 0, ecc = 0, nendct = 0;
    int words[4] = {0, 0, 0, 0};
    int st = rf::readRecord(kLookupUnit, {e, n, nodeNames, elementNames, ecc, nendct});
    if (st == 0) st = rf::readRecord(kLookupUnit, {words[0], words[1], words[2], words[3]});
    if (st != 0) return lookupFault(logUnit, "IS EMPTY OR DAMAGED (ISTAT =" + std::to_string(st) + ")");
    if (e < 0 || n < 0 || e > kFemelmSlots || n > model::kNodeCapacity || nodeNames < 0 || nodeNames > n ||
        elementNames < 0 || elementNames > e || ecc < 0 || ecc > e || nendct < 0 || nendct > e)
        return lookupFault(logUnit, "HOLDS COUNTS BEYOND THE TABLES");
    JOBCOM.IECCNT = words[0], JOBCOM.LFEMOD = words[1], JOBCOM.IXFEMA = words[2], JOBCOM.IXELEA = words[3];
    if (e == 0 || n == 0) return;
    FemNodeTable nodes;
    FemElementTable elements;
    std::vector<float> xyz(static_cast<std::size_t>(3 * n));
    std::vector<int> eccElement(static_cast<std::size_t>(e)), nodeList(static_cast<std::size_t>(4 * e));
    std::vector<float> ex(static_cast<std::size_t>(2 * e)), ey(ex), ez(ex);
    std::vector<char> nodeText(static_cast<std::size_t>(32 * n)), elementText(static_cast<std::size_t>(32 * e));
    try {
        nodes.external.resize(static_cast<std::size_t>(n));
        nodes.nameNode.resize(static_cast<std::size_t>(n));
        elements.external.resize(static_cast<std::size_t>(e));
        elements.nameElement.resize(static_cast<std::size_t>(e));
    } catch (const std::bad_alloc&) {
        MSGPUT("/LOOKUPSAVE/ ERROR IN MEMORY ALLOCATION");
        MSGPUT(" ");
        MSGUSE(2);
        return;
    }
    st = rf::readRecord(kLookupUnit,
                        {std::span<int>(nodes.external), std::span<int>(nodes.nameNode), std::span<float>(xyz),
                         rf::In::texts(nodeText.data(), static_cast<std::size_t>(n), 32), std::span<int>(elements.external),
                         std::span<int>(eccElement), rf::In::texts(elementText.data(), static_cast<std::size_t>(e), 32),
                         std::span<int>(elements.nameElement), std::span<int>(nodeList), std::span<float>(ex),
                         std::span<float>(ey), std::span<float>(ez)});
    if (st != 0) return lookupFault(logUnit, "IS SHORTER THAN ITS TABLES (ISTAT =" + std::to_string(st) + ")");
    // The coordinates and eccentric offsets are numbers the model is built from: one
    // that is not finite is the file's damage, not the model's.
    if (!allFinite(xyz)) return lookupFault(logUnit, "HOLDS A NODE COORDINATE THAT IS NOT A FINITE NUMBER");
    if (!allFinite(ex) || !allFinite(ey) || !allFinite(ez))
        return lookupFault(logUnit, "HOLDS AN ECCENTRIC OFFSET THAT IS NOT A FINITE NUMBER");
    // The element kinds follow in a record of their own; a file of an earlier version
    // ends before it, and its table knows no kinds.
    int kindCount = 0;
    st = rf::readRecord(kLookupUnit, {kindCount});
    if (st == 0) {
        std::vector<int> kinds(static_cast<std::size_t>(e));
        rf::backspace(kLookupUnit);
        st = kindCount == e ? rf::readRecord(kLookupUnit, {kindCount, std::span<int>(kinds)}) : -2;
        if (st != 0 || std::any_of(kinds.begin(), kinds.end(), [](int k) { return k != 0 && k != 1; }))
            return lookupFault(logUnit, "HOLDS ELEMENT KINDS THAT DO NOT FIT ITS TABLES");
        elements.beam.assign(kinds.begin(), kinds.end());
    } else if (st != rf::kEndOfFile) {
        return lookupFault(logUnit, "IS DAMAGED AFTER ITS TABLES (ISTAT =" + std::to_string(st) + ")");
    }
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        nodes.x.push_back(xyz[3 * k]);
        nodes.y.push_back(xyz[3 * k + 1]);
        nodes.z.push_back(xyz[3 * k + 2]);
        nodes.name.emplace_back(std::string_view(nodeText.data() + 32 * k, 32));
    }
    for (int i = 0; i < e; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        elements.name.emplace_back(std::string_view(elementText.data() + 32 * k, 32));
        elements.nodes.push_back({nodeList[4 * k], nodeList[4 * k + 1], nodeList[4 * k + 2], nodeList[4 * k + 3]});
    }
    elements.NENDCT = nendct;
    nt = std::move(nodes);
    et = std::move(elements);
    fem::forgetLookups();
    STRDAT.importedElements = e;
    FEMCNT.nodes = n;
    FEMCNT.nodeNames = nodeNames;
    FEMCNT.elementNames = elementNames;
    ECCTAB.count = 0;
    for (int k = 0; k < ecc; ++k) {
        const std::size_t j = static_cast<std::size_t>(k);
        const float end1[3] = {ex[2 * j], ey[2 * j], ez[2 * j]}, end2[3] = {ex[2 * j + 1], ey[2 * j + 1], ez[2 * j + 1]};
        ecctabAppend(eccElement[j], end1, end2);
    }
    ecctabReindex();
}

void CPYINP(std::string_view /*name*/, int unit) {
    if ((JOBCOM.LKSAVE & 1) != 0) LOOKUPSAVE(IOUNIT.LLOG, -1);
    rf::rewind(IOUNIT.LINSRC);
    JOBCOM.IXFEMA = JOBCOM.IXELEA = 0;
    CardInput in(IOUNIT.LINSRC, CardInput::Report::All);
    std::string card;
    while (in.next(card)) {
        std::string head = card.substr(0, std::min<std::size_t>(4, card.size()));
        for (char& c : head)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (head == "JINP" || head == "NINP" || head == "MINP")
            fem::writeCard(unit, "**** " + std::string(trimRight(card)));
        else
            XYZDSP(unit, IOUNIT.LLOG, card);
    }
    rf::rewind(unit);
}

}  // namespace osk
