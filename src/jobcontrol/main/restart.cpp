#include "jobcontrol/main/restart.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/ecctab.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "flooding/fldtables.h"
#include "flotation/flotation.h"
#include "frame/files.h"
#include "launch/integration.h"
#include "launch/launchstate.h"
#include "loads/cables.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "results/thist.h"

namespace osk {
namespace {

int unit() { return IOUNIT.LRESTA; }

constexpr const char* kRestartName = "oskavernim.res";
constexpr const char* kBesideName = "oskavernim.res.new";

// Whether the restart unit holds the file written beside the restart file (1).
struct RestartBeside {
    int active = 0;
};
OSK_BLOCK(RestartBeside, RSTBES);

template <class T>
std::span<T> items(T* first, int n) {
    return {first, static_cast<std::size_t>(n < 0 ? 0 : n)};
}

// An array of n texts of 5 characters, for either direction.
struct Texts5 {
    char* first;
    int n;
    operator rf::Out() const { return rf::Out::texts(first, static_cast<std::size_t>(std::max(n, 0)), 5); }  // NOLINT
    operator rf::In() const { return rf::In::texts(first, static_cast<std::size_t>(std::max(n, 0)), 5); }    // NOLINT
};
Texts5 textsOf(char* first, int n) { return {first, n}; }

// ---------------------------------------------------------------- failures

// The unit for the restart messages: the listing once it is open, before that the
// message log.
int messageUnit() { return rf::inquire(IOUNIT.LPRINT).name.empty() ? IOUNIT.LLOG : IOUNIT.LPRINT; }

enum class Fault { EndsBefore, Damaged };

// After three empty lines the lines of a file that cannot serve; the run stops at
// once.
// A line of the restart messages: before the listing is open it goes to the message
// log and the terminal.
void restartLine(int out, std::string_view line) {
    rf::writeLine(out, line);
    if (out == IOUNIT.LLOG) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

[[noreturn]] void restartStop(std::initializer_list<std::string_view> lines) {
    const int out = messageUnit();
    for (int i = 0; i < 3; ++i) rf::writeLine(out, "");
    for (std::string_view line : lines) restartLine(out, line);
    throw ProgramStop{3};
}

// The restart unit is not open when the run's open refused the name (a directory, a
// symbolic link or a pipe under it is left alone): that refusal, with its reason,
// already stands where the run writes its lines (the listing, or standard output
// before the listing is open), and no record of the file was read, so none is called
// damaged.  The run stops at once.
void requireOpenFile() {
    if (!rf::inquire(unit()).opened) throw ProgramStop{3};
}

// Nothing we write follows the last record of the full form (record 10, or 12 for
// the jacket and barge combined): bytes there are damage, not a record to pass over.
void requireEndAfter(int lastRecord) {
    unsigned char byte = 0;
    std::size_t got = 0;
    const int status = rf::peekBytes(unit(), &byte, 1, got);
    if (status == rf::kEndOfFile) return;
    if (status != rf::kOk || got != 0)
        restartStop({" **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED AFTER ITS LAST RECORD, RECORD " +
                     std::to_string(lastRecord) + "."});
}

// The fault of record n; the run stops at once.
[[noreturn]] void restartFault(Fault fault, int record, bool modelPartOnly = false) {
    const std::string text = (fault == Fault::EndsBefore ? " **** FATAL ERROR **** THE RESTART FILE GIVEN ENDS BEFORE RECORD "
                                                         : " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN RECORD ") +
                             std::to_string(record) + ".";
    if (modelPartOnly) restartStop({text, "  THE FILE HOLDS THE MODEL PART ONLY."});
    restartStop({text});
}

// Whether every real of a record's items is a finite number.
template <class T>
bool finiteValues(const void* first, std::size_t n) {
    const T* v = static_cast<const T*>(first);
    return std::all_of(v, v + n, [](T x) { return std::isfinite(x); });
}
bool finiteItem(const rf::In& item) {
    switch (item.kind()) {
        case rf::In::Kind::Double:
        case rf::In::Kind::DoubleArray: return finiteValues<double>(item.data(), item.count());
        case rf::In::Kind::Float:
        case rf::In::Kind::FloatArray: return finiteValues<float>(item.data(), item.count());
        default: return true;
    }
}
bool finiteItem(const rf::Out& item) {
    switch (item.kind()) {
        case rf::Out::Kind::Double: return std::isfinite(item.doubleValue());
        case rf::Out::Kind::Float: return std::isfinite(item.floatValue());
        case rf::Out::Kind::DoubleArray: return finiteValues<double>(item.data(), item.count());
        case rf::Out::Kind::FloatArray: return finiteValues<float>(item.data(), item.count());
        default: return true;
    }
}
template <class Item>
bool finiteReals(std::initializer_list<Item> list) {
    return std::all_of(list.begin(), list.end(), [](const Item& item) { return finiteItem(item); });
}

// The reals of the file that this program keeps or uses as 4-byte reals: the
// physical constants and error limits of MODCON (record 3: RHOW, TOTMSS, TOTDSP,
// PI, WDEPTH, GRAVTY; record 7: FRNSQL, VPRATL, VALANG), the end cuts P4 and P5 of
// the TUBE and ETUB groups (record 4), and the track height and rocker pin stations
// that the viewer file takes as 4-byte reals (record 7).  Each must be finite in
// single precision too, for beyond that range it becomes an infinity.  The values
// are those of the blocks, so the writer checks them before the record and the
// reader once the record stands in the blocks.
bool finiteInSingle(double v) { return std::fabs(v) < 0x1.ffffffp+127; }  // rounds below FLT_MAX + half an ulp
// Records 11 and 12, the combined jacket and barge, are laid out as records 3 and 4.
int layoutOf(int record) { return record == 11 || record == 12 ? record - 8 : record; }
bool singleRealsFinite(int record) {
    const ModconBlock& m = MODCON;
    switch (layoutOf(record)) {
        case 3: return std::ranges::all_of(std::initializer_list<double>{m.RHOW, m.TOTMSS, m.TOTDSP, m.PI, m.WDEPTH, m.GRAVTY},
                                           finiteInSingle);
        case 4:
            for (int g = 1; g <= std::min(m.NGEOM, model::kGeometryCapacity); ++g) {
                const int type = GEOTAB.GEOTYP(g);
                if ((type == model::kTUBE || type == model::kETUB) &&
                    !(finiteInSingle(GEOTAB.P4(g)) && finiteInSingle(GEOTAB.P5(g))))
                    return false;
            }
            return true;
        case 7:
            return std::ranges::all_of(std::initializer_list<double>{m.FRNSQL, m.VPRATL, m.VALANG, TRKDAT.TRKHGT},
                                       finiteInSingle) &&
                   std::all_of(ROCKER.RPST.data(), ROCKER.RPST.data() + 9, finiteInSingle);
        default: return true;
    }
}

// Reads the records of the file in order, stopping the run at the first fault: a
// record that is missing, short or badly framed, or that holds a real that is not
// a finite number.
class Reader {
public:
    explicit Reader(bool fullForm) : full_(fullForm) {}

    void record(std::initializer_list<rf::In> list) {
        ++record_;
        const int status = rf::readRecord(unit(), list);
        if (status == rf::kEndOfFile) restartFault(Fault::EndsBefore, record_, full_ && record_ == 7);
        if (status != rf::kOk || !finiteReals(list)) restartFault(Fault::Damaged, record_);
    }
    int number() const { return record_; }
    // A check of the record just read.
    void require(bool ok) const {
        if (!ok) restartFault(Fault::Damaged, record_);
    }
    void within(int value, int low, int high) const { require(value >= low && value <= high); }
    template <class T>
    void allWithin(const T* first, int n, int low, int high) const {
        for (int i = 0; i < n; ++i) within(first[i], low, high);
    }

private:
    bool full_;
    int record_ = 0;
};

// ---------------------------------------------------------------- records 1-2

struct Head {
    FixedText<8> version, job, time;
    FixedText<11> date;
    FixedText<80> title;
    int units = 0;
};

void readHead(Reader& in, FixedText<32>& femfil, Head& head) {
    in.record({femfil});
    in.record({head.version, head.job, head.date, head.time, head.title, head.units});
}

// ---------------------------------------------------------------- records 3-6

// Record 3: the model counts, the structure data and the environment.
template <class Io>
void record3(Io&& io) {
    ModconBlock& m = MODCON;
    StrdatBlock& s = STRDAT;
    HydroFactors& h = s.HYDFAC;
    CurrentProfile& c = s.CURTAB;
    io(m.NNODE, m.NGEOM, m.NMAT, m.MALNN, m.MALGN, m.MALMN, m.MAXE, m.MALEN, items(s.POSN.data(), 18),
       items(s.VEL.data(), 18), items(s.ACC.data(), 18), items(s.CGST.data(), 9), s.NSTRUC, items(s.NELS.data(), 3),
       s.NELTOT, items(s.STRINR.data(), 18), items(s.SMASS.data(), 3), items(s.SDISP.data(), 3), m.RHOW, m.TOTMSS,
       m.TOTDSP, m.PI, m.WDEPTH, m.GRAVTY, s.NELST, items(h.FACDRG.data(), 3), items(h.FACAMS.data(), 3),
       items(h.FACSLM.data(), 3), items(h.UCURR.data(), 3), items(h.FACHYD.data(), 3), items(s.BRGNOD.data(), 36),
       items(s.NBRGND.data(), 3), items(s.BRGWID.data(), 3), h.SCALF, h.VISC, c.NCPRF, items(c.CPRFZ.data(), 25),
       items(c.CPRFV.data(), 25), items(c.CPRFD.data(), 25), c.ICURMD, c.CDRDEF, c.spare, items(s.ISYMX.data(), 10),
       items(s.ISYMY.data(), 10), items(ELMTAB.NELTYP.data(), 42));
}

constexpr double kOwnPi = sp(3.141592);

// combined: the record of the jacket and barge combined into structure 1 (a
// trailing barge keeps its elements after the combination's).
void checkRecord3(const Reader& in, bool combined = false) {
    const ModconBlock& m = MODCON;
    const StrdatBlock& s = STRDAT;
    in.require(m.MALNN == model::kMaxNodes && m.MALGN == model::kMaxGeometries && m.MALMN == model::kMaxMaterials &&
               m.MALEN == model::kMaxElements);
    in.within(m.NNODE, 0, m.MALNN);
    in.within(m.NGEOM, 0, m.MALGN);
    in.within(m.NMAT, 0, m.MALMN);
    in.within(m.MAXE, 0, m.MALEN);
    in.within(s.NSTRUC, 0, 3);  // 0: a run that read no model (the old layout)
    in.allWithin(s.NELS.data(), 3, 0, m.MAXE);
    in.within(s.NELTOT, 0, m.MAXE);
    in.within(s.NELST, 0, m.MAXE);
    in.allWithin(s.NBRGND.data(), 3, 0, 12);
    in.allWithin(s.BRGNOD.data(), 36, 0, m.NNODE);
    // The barge outline of each structure: its NBRGND nodes are stored nodes.
    for (int k = 1; k <= 3; ++k) in.allWithin(&s.BRGNOD(1, k), s.NBRGND(k), 1, m.NNODE);
    in.within(s.CURTAB.NCPRF, 0, 25);
    in.within(s.CURTAB.ICURMD, 0, 1);
    in.allWithin(s.ISYMX.data(), 10, 1, 2);  // 2 for a structure given as a mirrored half
    in.allWithin(s.ISYMY.data(), 10, 1, 2);
    // The file carries the program's own pi, to the bit.
    in.require(std::bit_cast<std::uint64_t>(m.PI) == std::bit_cast<std::uint64_t>(kOwnPi));
    in.require(singleRealsFinite(in.number()));

    // The element counts: each structure's the sum of its counts per type, none for
    // a structure the model does not have, NELTOT theirs, the members of deck 2 and
    // the client's cards among structure 1's elements.
    for (int k = 1; k <= 3; ++k) {
        in.allWithin(&ELMTAB.NELTYP(1, k), NETYP, 0, m.MAXE);
        int sum = 0;
        for (int t = 1; t <= NETYP; ++t) sum += ELMTAB.NELTYP(t, k);
        in.require(s.NELS(k) == sum && (k <= s.NSTRUC || sum == 0 || (combined && k == 3)));
    }
    in.require(s.NELTOT == s.NELS(1) + s.NELS(2) + s.NELS(3));
    in.within(s.NELST, 0, s.NELS(1));
}

// Record 4 in its parts: the element words, the nodes and geometries (one entry
// after another), the material densities, the number tables, the track tables of
// deck 7, the element numbers and the element table of the FEM conversion.
struct Record4 {
    std::vector<double> xyz, params;
};

void gatherRecord4(Record4& r) {
    const int nn = MODCON.NNODE, ng = MODCON.NGEOM;
    r.xyz.resize(static_cast<std::size_t>(3 * nn));
    for (int i = 1; i <= nn; ++i) {
        r.xyz[3 * (i - 1)] = NODTAB.X(i);
        r.xyz[3 * (i - 1) + 1] = NODTAB.Y(i);
        r.xyz[3 * (i - 1) + 2] = NODTAB.Z(i);
    }
    r.params.resize(static_cast<std::size_t>(7 * ng));
    for (int g = 1; g <= ng; ++g)
        for (int k = 1; k <= 7; ++k) r.params[static_cast<std::size_t>(7 * (g - 1) + k - 1)] = GEOTAB.P(k, g);
}

void scatterRecord4(const Record4& r) {
    for (int i = 1; i <= MODCON.NNODE; ++i) {
        NODTAB.X(i) = r.xyz[3 * (i - 1)];
        NODTAB.Y(i) = r.xyz[3 * (i - 1) + 1];
        NODTAB.Z(i) = r.xyz[3 * (i - 1) + 2];
    }
    for (int g = 1; g <= MODCON.NGEOM; ++g)
        for (int k = 1; k <= 7; ++k) GEOTAB.P(k, g) = r.params[static_cast<std::size_t>(7 * (g - 1) + k - 1)];
}

template <class Io>
void record4(Io&& io, Record4& r) {
    const int ne = MODCON.MAXE, nn = MODCON.NNODE, nm = MODCON.NMAT, ng = MODCON.NGEOM;
    io(items(ELMTAB.ELEM.data(), 6 * ne), items(r.xyz.data(), 3 * nn), items(r.params.data(), 7 * ng),
       items(MATTAB.MATP1.data(), nm), items(GEOTAB.GEOTYP.data(), ng), items(NODTAB.NODNO.data(), nn),
       items(MATTAB.MATNO.data(), nm), items(GEOTAB.GEONO.data(), ng), items(ELMREF.data(), ne),
       items(TRKDAT.TRKNUM.data(), 8), items(TRKDAT.TRKIDX.data(), 8), items(ELMTAB.ELEMNO.data(), ne),
       items(FEMELM.slot.data(), ne));
}

// The element words against the tables they name.  The elements 1 to NELTOT are
// the model's, in the ranges of structures 1-3, and passed the element check: the
// type an element type of the model (not the empty slot XXXX of code 6), each
// required node, material and geometry a stored entry and the geometry a group of
// the element's type; a word the type does not require is 0 or a stored entry, but
// for word 3 of a tube, which holds what deck 2 read there.  Each structure holds
// as many elements of each type as its counts say.  The elements after NELTOT are
// the flooding deck's members: ETUB, TUBE or VTUB, word 3 the member's row, the
// other words 0 (not found) or a stored entry.
void checkRecord4(const Reader& in) {
    const int nn = MODCON.NNODE, nm = MODCON.NMAT, ng = MODCON.NGEOM;
    in.allWithin(GEOTAB.GEOTYP.data(), ng, 1, NETYP);
    const auto tube = [](int type) { return type == model::kETUB || type == model::kTUBE || type == model::kVTUB; };
    std::array<std::array<int, NETYP + 1>, 3> tally{};
    int structure = 0, last = 0;  // the structure of element e and its last element
    for (int e = 1; e <= MODCON.MAXE; ++e) {
        const int type = ELMTAB.ELEM(6, e);
        const auto word = [e](int k) { return ELMTAB.ELEM(k, e); };
        if (e > STRDAT.NELTOT) {
            in.require(tube(type));
            in.within(word(1), 0, nn);
            in.within(word(2), 0, nn);
            in.within(word(3), 1, flood::kMaxMembers);
            in.within(word(4), 0, nm);
            in.within(word(5), 0, ng);
            continue;
        }
        while (e > last) last += STRDAT.NELS(++structure);  // NELTOT is the sum of NELS(1..3)
        in.require(type >= 1 && type <= NETYP && type != model::kIBEAM);
        ++tally[static_cast<std::size_t>(structure - 1)][static_cast<std::size_t>(type)];
        const int nodes = ETYREQ(1, type);
        for (int k = 1; k <= 3; ++k)
            if (k <= nodes || k < 3 || !tube(type)) in.within(word(k), k <= nodes ? 1 : 0, nn);
        if (type == model::kQPPL)
            in.within(word(4), 1, nn);
        else
            in.within(word(4), ETYREQ(2, type), nm);
        in.within(word(5), ETYREQ(3, type), ng);
        if (ETYREQ(3, type) == 1) in.require(GEOTAB.GEOTYP(word(5)) == type);
    }
    for (int k = 1; k <= 3; ++k)
        for (int t = 1; t <= NETYP; ++t)
            in.require(tally[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(t)] == ELMTAB.NELTYP(t, k));
    in.allWithin(TRKDAT.TRKIDX.data(), 8, 0, nn);
}

// ---------------------------------------------------------------- the two directions

// Writes the records in order.  A real that is not a finite number would make the
// file one that no continuation accepts: the record is written all the same and
// counts one fatal error.
class Writer {
public:
    void record(std::initializer_list<rf::Out> list) {
        ++record_;
        if (!finiteReals(list) || !singleRealsFinite(record_)) {
            rf::writeLine(messageUnit(), " **** FATAL ERROR **** THE RESTART FILE WRITTEN HOLDS A VALUE THAT IS NOT A "
                                         "FINITE NUMBER IN RECORD " + std::to_string(record_) + ".");
            ++IOUNIT.NFATAL;
        }
        // A record the unit refuses (a file open for reading only) is a failed write too.
        if (const int status = rf::writeRecord(unit(), list); status != 0 && refused_ == 0) {
            refused_ = status;
            rf::noteIncompleteFile(rf::inquire(unit()).name, status,
                                   status == rf::kReadOnly ? 0 : rf::lastSystemError());
        }
    }
    // After the last record: a file that could not be written completely (the
    // end block names it and the reason) ends the run's further work.
    void finish() const {
        rf::flush(unit());
        if (rf::writeFailure(unit()) != 0 || refused_ != 0) ++IOUNIT.NFATAL;
    }

private:
    int record_ = 0;
    int refused_ = 0;
};

auto writer(Writer& out) {
    return [&out](auto&&... a) { out.record({rf::Out(a)...}); };
}
auto reader(Reader& in) {
    return [&in](auto&&... a) { in.record({rf::In(a)...}); };
}

// ---------------------------------------------------------------- member loads

// The member-load records of the model (the LOAD marks of decks 2 and 5, the load
// projections and supports of the non-structural elements) follow record 6 in a
// record of their own: the word "LOADET", the element count MAXE, ANYLOD and
// LOADET(1..5, 1..MAXE).  A model without marks and projections (words 1 and 2 all
// 0: a support or member node then serves nothing) writes no such record, so its
// file is the file that programs without the record wrote, and a file without it
// reads as a model without member loads.
constexpr std::string_view kMemberLoadWord = "LOADET";

bool anyMemberLoad() {
    if (ELMTAB.ANYLOD != 0) return true;
    const int ne = std::clamp(MODCON.MAXE, 0, model::kElementCapacity);
    for (int e = 1; e <= ne; ++e)
        if (ELMTAB.LOADET(1, e) != 0 || ELMTAB.LOADET(2, e) != 0) return true;
    return false;
}

void writeMemberLoads() {
    if (!anyMemberLoad()) return;
    FixedText<8> word = kMemberLoadWord;
    const int ne = std::clamp(MODCON.MAXE, 0, model::kElementCapacity);
    rf::writeRecord(unit(), {rf::Out(word), rf::Out(ne), rf::Out(ELMTAB.ANYLOD),
                             rf::Out(items(ELMTAB.LOADET.data(), 5 * ne))});
}

[[noreturn]] void memberLoadFault() {
    ELMTAB.LOADET.fill(0);
    ELMTAB.ANYLOD = 0;
    restartStop({" **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN ITS MEMBER-LOAD RECORD, AFTER RECORD 6."});
}

// The byte count that leads a record, from the first four bytes of its frame.
template <std::size_t N>
std::uint32_t littleEndianCount(const std::array<unsigned char, N>& head) {
    static_assert(N >= 4);
    return static_cast<std::uint32_t>(head[0]) | static_cast<std::uint32_t>(head[1]) << 8 |
           static_cast<std::uint32_t>(head[2]) << 16 | static_cast<std::uint32_t>(head[3]) << 24;
}

// The byte count of record 7, whose items are all of fixed extent.
std::uint32_t record7Bytes();

// What stands at the file's position after record 6: the end of the file (the
// model part of a model without member loads), record 7 (the full form), known by
// its byte count, or the member-load record, known by its word (a file that ends
// inside the word holds the start of it).  Every file we write holds one of these
// there, and after the member-load record the end of the file or record 7.
// Anything else is the member-load record damaged: a record of another kind or
// length (one whose word lost a byte), a second member-load record, bytes that
// hold no record (a file that ends one to four bytes on, inside a byte count).
enum class AfterRecord6 { End, Record7, MemberLoads };
struct Following {
    AfterRecord6 what;
    std::uint32_t bytes;  // the leading byte count of the record
};

Following afterRecord6() {
    std::array<unsigned char, 12> head{};
    std::size_t got = 0;
    if (rf::peekBytes(unit(), head.data(), head.size(), got) != rf::kOk || got == 0) return {AfterRecord6::End, 0};
    if (got <= 4) memberLoadFault();
    const std::uint32_t bytes = littleEndianCount(head);
    const FixedText<8> word = kMemberLoadWord;
    if (std::equal(head.begin() + 4, head.begin() + static_cast<std::ptrdiff_t>(got), word.view().begin()))
        return {AfterRecord6::MemberLoads, bytes};
    if (bytes != record7Bytes()) memberLoadFault();
    return {AfterRecord6::Record7, bytes};
}

// The words of each element's member-load record: the load flag 0 or 1, the
// projection kind 0-3, the support kind 0-2 and the member's nodes, 0 or stored
// nodes; a projection onto a member (kind 2 or 3) names both its nodes, for only
// a member found between two nodes keeps that kind.  ANYLOD 1 when some element
// carries the load flag, else 0.
bool memberLoadsValid(int anylod) {
    bool flagged = false;
    for (int e = 1; e <= MODCON.MAXE; ++e) {
        const auto word = [e](int k) { return ELMTAB.LOADET(k, e); };
        const int leastNode = word(2) >= 2 ? 1 : 0;
        if (word(1) < 0 || word(1) > 1 || word(2) < 0 || word(2) > 3 || word(3) < 0 || word(3) > 2 ||
            word(4) < leastNode || word(4) > MODCON.NNODE || word(5) < leastNode || word(5) > MODCON.NNODE)
            return false;
        flagged = flagged || word(1) == 1;
    }
    return anylod == (flagged ? 1 : 0);
}

// After record 6, for every reader of the model: the member-load record when the
// file has one, whole, with the word, the element count, ANYLOD and five words
// for each of the MAXE elements of record 3, no byte more or less; else the model
// has no member loads.  Record 7, where it follows, is left for the reader of the
// full form.
void readMemberLoads() {
    ELMTAB.LOADET.fill(0);
    ELMTAB.ANYLOD = 0;
    const Following next = afterRecord6();
    if (next.what != AfterRecord6::MemberLoads) return;
    const int ne = MODCON.MAXE;  // within the element capacity: record 3 is checked
    if (next.bytes != 16 + 20 * static_cast<std::uint32_t>(ne)) memberLoadFault();
    FixedText<8> word;
    int elements = 0, anylod = 0;
    if (rf::readRecord(unit(), {rf::In(word), rf::In(elements), rf::In(anylod),
                                rf::In(items(ELMTAB.LOADET.data(), 5 * ne))}) != rf::kOk ||
        elements != ne || !memberLoadsValid(anylod) || afterRecord6().what == AfterRecord6::MemberLoads)
        memberLoadFault();
    ELMTAB.ANYLOD = anylod;
}

// Option STR1 leaves the model's barges in the tables and has the analysis take the
// jacket alone (NSTRUC 1).  The model part holds the structures of the model, so
// that a restart that takes the model has them all; the full form says in record 7
// that the analysis took the jacket alone.  The combination of the jacket and barge
// into one body keeps its own record of the model.
bool jacketAlone() {
    return TRSPOS.combined != 1 && STRDAT.NSTRUC == 1 && RSTSET.modelStructures > 1;
}

// The structure data and node coordinates of the blocks exchanged with those kept
// from before the jacket and barge became one body (a node added after the
// combination was never moved by it).
void exchangeUncombined() {
    const int nodes =
        std::min(std::clamp(MODCON.NNODE, 0, model::kNodeCapacity), static_cast<int>(UNCOMB.xyz.size() / 3));
    forUncombinedData(UNCOMB, nodes, [](auto& datum, auto& kept) { std::swap(datum, kept); });
}

// Records 3 and 4 from the blocks.
void writeModelRecords(Writer& out) {
    auto io = writer(out);
    record3(io);
    Record4 r;
    gatherRecord4(r);
    record4(io, r);
}

// The model part.  Once the jacket and barge are one body it holds them as they
// stood before (a restart that takes the model from the file reads the track and
// trial-position decks again and combines them itself); the full form adds the
// combination in records 11 and 12.
void writeModelPart(Writer& out) {
    auto io = writer(out);
    io(JOBCOM.FEMFIL);
    io(JOBCOM.VERSWD, JOBCOM.JOBNAM, JOBCOM.RUNDAT, JOBCOM.RUNTIM, JOBCOM.TITLE, JOBCOM.NUNITS);
    const bool combined = TRSPOS.combined == 1;
    if (combined) exchangeUncombined();
    const int analysed = STRDAT.NSTRUC;
    if (jacketAlone()) STRDAT.NSTRUC = RSTSET.modelStructures;
    RSTSET.modelStructures = STRDAT.NSTRUC;
    writeModelRecords(out);
    STRDAT.NSTRUC = analysed;
    if (combined) exchangeUncombined();
    io(JOBCOM.IRUNNO);
    io(rf::Logical{JOBCOM.IECCUT}, rf::Logical{JOBCOM.IECCRS}, rf::Logical{JOBCOM.LKSAVE});
    writeMemberLoads();
}

// The density and gravity of the file against those the run had before the read.
bool differs(double kept, double file) {
    return kept == 0.0 ? file != 0.0 : std::fabs(kept - file) / kept > sp(0.05);
}
void compareConstants(double rhow, double gravty) {
    if (differs(rhow, MODCON.RHOW)) MSGINP(32, 0, 1);
    if (differs(gravty, MODCON.GRAVTY)) MSGINP(33, 0, 1);
}

// Records 3 and 4 (or 11 and 12) into the blocks, with their checks and, for
// the combination, its own check of record 11.
void readModelRecords(Reader& in, bool combined = false, const std::function<void()>& checkCombined = {}) {
    auto io = reader(in);
    record3(io);
    checkRecord3(in, combined);
    if (checkCombined) checkCombined();
    Record4 r;
    r.xyz.resize(static_cast<std::size_t>(3 * MODCON.NNODE));
    r.params.resize(static_cast<std::size_t>(7 * MODCON.NGEOM));
    record4(io, r);
    checkRecord4(in);
    scatterRecord4(r);
    in.require(singleRealsFinite(in.number()));
}

// Records 1-6 with their checks.  compare: the units, density and gravity
// comparisons (off for the early read of the restart-input rebuild).
void readModelPart(Reader& in, bool compare) {
    requireOpenFile();
    rf::rewind(unit());
    Head head;
    readHead(in, JOBCOM.FEMFIL, head);
    const auto message = [&head](int n) {
        MSGRST(1, n, 0, 0, 0, 0, head.version.view(), JOBCOM.VERSWD.view(), head.job.view(), head.date.view(),
               head.time.view(), head.title.view());
    };
    if (head.version != JOBCOM.VERSWD) message(1);
    // The early read of the rebuild leaves the units to the read that follows it.
    if (compare && head.units != JOBCOM.NUNITS) message(2);

    const double rhow = MODCON.RHOW, gravty = MODCON.GRAVTY;
    auto io = reader(in);
    readModelRecords(in);
    RSTSET.modelStructures = STRDAT.NSTRUC;
    TRSPOS.combined = 0;
    io(JOBCOM.IRUNNO);
    rf::Logical eccut, eccrs, lksave;
    io(eccut, eccrs, lksave);
    JOBCOM.IECCUT = eccut.value;
    JOBCOM.IECCRS = eccrs.value;
    JOBCOM.LKSAVE = lksave.value;
    readMemberLoads();
    model::invalidateLookups();
    if (compare) compareConstants(rhow, gravty);
}

// ---------------------------------------------------------------- records 7-10

// Slots of record 7 that no field of this program fills: written as zeros, read
// and dropped.
struct Unfilled {
    std::vector<double> reals = std::vector<double>(kMostReals);
    std::vector<int> ints = std::vector<int>(kMostInts);
    std::span<double> r(int n) {
        std::fill(reals.begin(), reals.end(), 0.0);
        return items(reals.data(), std::min(n, kMostReals));
    }
    std::span<int> i(int n) {
        std::fill(ints.begin(), ints.end(), 0);
        return items(ints.data(), std::min(n, kMostInts));
    }
    // The longest unfilled slots of record 7 (item 99; item 71's tail).
    static constexpr int kMostReals = 90;
    static constexpr int kMostInts = 9;
};

// The tables whose order on the file differs from that in memory.
struct Record7Work {
    int sequences = 0;    // N1: the flood sequences, 0 when nothing is flooded
    int flood[300] = {};  // sequence-major: the members of structures 1-3 in sequence q, q = 1..100
    int combined = 0;     // 1: the jacket and barge are one body, records 11 and 12 follow
    int jacketAlone = 0;  // 1: the analysis takes the jacket alone of the model part's structures
};

static_assert(sizeof(FMatrix<std::int32_t, 2, kFloodListEntries>) == 80 * sizeof(std::int32_t));
static_assert(sizeof(FixedText<5>) == 5);

template <class Io>
void record7(Io&& io, Unfilled& z, Record7Work& w) {
    TimeStepBlock& t = TSTEP;
    TrackDeckBlock& d = TRKDAT;
    LaunchContactBlock& c = LCONTC;
    RockerArmBlock& a = ROCKER;
    RockerBlock& k = RKRDAT;
    CabtabBlock& cb = CABTAB;
    CraneTable& cr = CRNTAB;
    JobBlock& j = JOBCOM;
    io(MODCON.FRNSQL, MODCON.VPRATL, MODCON.VALANG, items(t.DT.data(), 4), t.TIMNOW, t.TLIMIT, items(t.DELU.data(), 18),
       t.DTMIN, t.DTMAX, items(t.STAV.data(), 6), items(t.STAA.data(), 6), items(t.spareReals.data(), 4), z.r(2),
       z.r(6), z.r(1), z.r(1),                                                                     // items 12-15
       items(t.XREF.data(), 9), items(t.YREF.data(), 9), items(t.ZREF.data(), 9), items(t.DEFLT.data(), 9),
       items(t.RPIN.data(), 3), items(t.POBT0.data(), 3),                                          // items 16-21
       items(d.RPNTAB.data(), 9), d.RKUPLM, d.WNCHF, d.WNCHV, d.FRCDYN, d.FRCSTA, d.RSTRF, d.RSTRM, d.TRKLB,
       d.TRKLJ,                                                                                    // item 22
       items(d.DEBT.data(), 9), items(d.DEJT.data(), 9), d.TRKWID, d.HNGANG, d.TRKHGT, d.PINHW1, d.TRKOVH,
       t.BRGDPT, c.ROKROT, c.ROKVEL, c.ROKACC,                                                     // items 23-33
       items(d.POBT.data(), 3), items(c.RABT.data(), 9), items(c.XABT.data(), 3), items(d.POJT.data(), 3),
       items(c.RAJT.data(), 9), items(c.XAJT.data(), 3), items(a.RPST.data(), 9), z.r(3), z.r(9),  // items 34-42
       items(d.MRPDYN.data(), 10), items(d.MRPSTA.data(), 10), items(d.RDWGT.data(), 10),          // items 43-45
       items(t.RPOSN.data(), 6), items(t.RVEL.data(), 6), items(t.RACC.data(), 6), items(t.POSH.data(), 36),
       items(t.VELH.data(), 36), items(t.ACCH.data(), 36), items(t.ERR.data(), 18),                // items 46-52
       t.STAGE, t.INTSCH, t.NWINCH, k.NCNPT, items(t.NFLMEM.data(), 3), t.NSTEPS, t.ITIME,
       items(t.spareInts.data(), 4),                                                               // items 53-60
       j.ISTAFL, j.NRPIN, j.NRPINS, j.NROLL, j.LSUWD5, items(t.NR.data(), 6), items(t.ASPEC.data(), 6),
       items(t.ASPEC.data() + 6, 6), items(t.PRNSTR.data(), 70), items(t.PRNNOD.data(), 70),      // items 61-70
       PRSEL.NPREV, items(PRSEL.NPRNOD.data(), 3), PRSEL.NTOTPN, RSTSET.flotation, w.jacketAlone, z.i(7),  // item 71
       items(cr.ISTR.data(), 12), items(cr.INOD.data(), 12), items(cr.TENS.data(), 12), items(cr.CVAL.data(), 36),
       cr.NCRN, items(cr.KIND.data(), 12), items(cr.ZLEN.data(), 12),                              // items 72-78
       items(TSEGS.SEGNST.data(), 10), items(TSEGS.SEGDT.data(), 10),                              // items 79-80
       ANADEF.NANAL, items(ANADEF.NADEFS.data(), 1000), items(ANADEF.VALINC.data(), 100),
       items(ANADEF.RVEC.data(), 300),                                                             // items 81-84
       w.sequences, items(w.flood, 300), items(FREFLD.COUNT.data(), 100),                        // items 85-87
       items(cb.LFIRST.data(), 100), items(cb.NLCOMB.data(), 100), items(cb.LTYPE.data(), 500),
       items(cb.LREC.data(), 3500), items(cb.LREAL.data(), 4500), cb.NHCOMB, cb.NLINES, cb.CBENER, // items 88-95
       k.NCONST, items(k.connectionTypes.data(), 10), items(d.CONREC.data(), 80), z.r(90), d.HNGSTA, a.ROKVOL,
       z.r(9), items(k.VELRP.data(), 6), z.r(1), z.r(1), items(k.ACCRP.data(), 6), items(k.CGSTRP.data(), 3),
       items(k.POSNRP.data(), 6), items(a.RKMASSdata.data(), 72), items(k.ROKSMT.data(), 36), z.r(36),
       items(a.RKSECTdata.data(), 140), items(k.RPREF.data(), 9), items(a.NRAXS.data(), 2), k.NUMROK, w.combined,
       k.NROKIN);                                                                                  // items 96-116
}

std::uint32_t record7Bytes() {
    Unfilled z;
    Record7Work w;
    std::uint64_t bytes = 0;
    record7([&bytes](auto&&... a) { bytes += rf::recordBytes({rf::Out(a)...}); }, z, w);
    return static_cast<std::uint32_t>(bytes);
}

void gatherRecord7(Record7Work& w) {
    bool any = false;
    for (int q = 1; q <= 100; ++q) {
        any = any || FREFLD.COUNT(q) != 0;
        for (int s = 1; s <= 3; ++s) {
            w.flood[3 * (q - 1) + s - 1] = FLDTAB.NCFMEM(q, s);
            any = any || FLDTAB.NCFMEM(q, s) != 0;
        }
    }
    w.sequences = any ? std::clamp(FLDTAB.NOFSEQ, 0, flood::kMaxSequences) : 0;
    w.combined = TRSPOS.combined == 1 ? 1 : 0;
    w.jacketAlone = jacketAlone() ? 1 : 0;
}
void scatterRecord7(const Record7Work& w) {
    for (int q = 1; q <= 100; ++q)
        for (int s = 1; s <= 3; ++s) FLDTAB.NCFMEM(q, s) = w.flood[3 * (q - 1) + s - 1];
    FLDTAB.NOFSEQ = std::max(w.sequences, 1);
    if (w.jacketAlone == 1) STRDAT.NSTRUC = 1;
}

// The words of record 7 against the tables they name and their capacities: the
// launch state words (stage, step number, scheme, winch, pin and roll words, the
// locks, the rocker state), the print nodes (as many of each structure as its
// count says), the crane hooks, the flotation analyses (each ranging over
// crane-hook combinations of the cable deck, flood sequences of the flooding deck
// and a rising increment range), the flood sequence tables (nothing beyond the N1
// sequences the file holds), the cable lines of each combination, their types,
// ends, characteristics and sling groups, and the hinges and rockers.  A line end
// whose node this run could not find keeps the card's number; only the run that
// read the card knows it.  The step counts of the time segments and their sum
// NSTEPS are whatever the TIME cards gave, negative for a card that ends before it
// starts (a launch of no steps); the step number ITIME is any the deck-10 reader
// forms, and the continuation's deck 10 checks that its steps keep within them.
void checkRecord7(const Reader& in, const Record7Work& w) {
    const int nn = MODCON.NNODE;
    const TimeStepBlock& t = TSTEP;
    in.within(t.STAGE, 0, 1);
    in.within(t.ITIME, -kLargestStepNumber, kLargestStepNumber);
    in.within(t.INTSCH, 0, 4);
    in.within(t.NWINCH, -2, 1);
    in.within(RKRDAT.NCNPT, 0, 1);
    in.allWithin(t.NFLMEM.data(), 3, 0, flood::kMaxMembers);
    in.within(JOBCOM.ISTAFL, 0, 1);
    in.within(RSTSET.flotation, 0, 1);
    in.within(JOBCOM.NRPIN, 0, 3);
    in.within(JOBCOM.NRPINS, 0, 3);
    in.require(JOBCOM.NROLL == 0 || JOBCOM.NROLL == 1 || JOBCOM.NROLL == 3);
    in.allWithin(t.NR.data(), 6, 0, 1);
    in.within(RKRDAT.NCONST, 0, kConnections);
    in.allWithin(RKRDAT.connectionTypes.data(), kConnections, 0, 3);
    in.within(TRKDAT.HNGSTA, 0, 3);
    in.within(RKRDAT.NUMROK, 0, kRockerArms);
    in.within(RKRDAT.NROKIN, 0, 2);  // no rocker mass, a rocker mass, the rockers moving
    in.allWithin(ROCKER.NRAXS.data(), kRockerArms, 0, kRockerStations);
    in.allWithin(TSTEP.PRNSTR.data(), kPrintNodes, 0, 3);
    in.allWithin(TSTEP.PRNNOD.data(), kPrintNodes, 0, nn);
    in.within(PRSEL.NPREV, 1, 2147483647);
    in.allWithin(PRSEL.NPRNOD.data(), 3, 0, kPrintNodesPerStructure);
    in.within(PRSEL.NTOTPN, 0, kPrintNodes);
    // The print-node list holds NTOTPN nodes, NPRNOD(s) of them of structure s.
    std::array<int, 3> printed{};
    for (int i = 1; i <= PRSEL.NTOTPN; ++i) {
        in.within(TSTEP.PRNSTR(i), 1, 3);
        in.within(TSTEP.PRNNOD(i), 1, nn);
        ++printed[static_cast<std::size_t>(TSTEP.PRNSTR(i) - 1)];
    }
    for (int k = 1; k <= 3; ++k) in.require(printed[static_cast<std::size_t>(k - 1)] == PRSEL.NPRNOD(k));
    in.within(CRNTAB.NCRN, 0, kCraneEntries);
    in.allWithin(CRNTAB.KIND.data(), kCraneEntries, 0, 3);
    in.allWithin(CRNTAB.ISTR.data(), kCraneEntries, 0, 3);
    in.allWithin(CRNTAB.INOD.data(), kCraneEntries, 0, nn);

    const CabtabBlock& cb = CABTAB;
    const int lines = cb.NLINES;
    in.within(lines, 0, kMaxCableLines);
    in.within(cb.NHCOMB, 0, kMaxHookCombinations);
    for (int c = 1; c <= kMaxHookCombinations; ++c) {
        in.within(cb.LFIRST(c), 0, lines + 1);
        in.within(cb.NLCOMB(c), 0, lines);
        in.require(cb.NLCOMB(c) == 0 || (cb.LFIRST(c) >= 1 && cb.LFIRST(c) + cb.NLCOMB(c) - 1 <= lines));
    }
    for (int i = 1; i <= kMaxCableLines; ++i) {
        const int type = cb.LTYPE(i);
        in.require(type == 0 || type == kLineForce || type == kLineWinch || type == kLineElastic ||
                   type == kLineNonLinear);
        if (i > lines) continue;
        in.require(type != 0);
        const auto node = [&](int row, int low) {
            if (cb.nodeMissing(row, i) == 0) in.within(cb.LREC(2 * row, i), low, nn);
        };
        in.within(cb.LREC(1, i), 0, 3);
        node(1, 1);
        in.within(cb.LREC(3, i), 0, 3);
        if (cb.LREC(3, i) > 0) node(2, 1);
        else in.require(cb.nodeMissing(2, i) != 0 || cb.LREC(4, i) <= nn);  // end 2 fixed in space
        in.within(cb.LREC(5, i), type == kLineNonLinear ? 1 : 0, type == kLineNonLinear ? kMaxCharacteristics : 0);
        in.within(cb.LREC(6, i), 1, lines);
        in.within(cb.LREC(7, i), 0, 2147483647);
    }

    // The flotation analyses: type, freedom, crane-hook combinations, flood
    // sequences and increments.  A file that floods nothing keeps no sequence
    // count, and its analyses may name empty sequences up to the capacity.
    in.within(ANADEF.NANAL, 0, kMaxAnalyses);
    const int sequences = w.sequences > 0 ? w.sequences : flood::kMaxSequences;
    long long increments = 0;
    for (int a = 1; a <= ANADEF.NANAL; ++a) {
        const auto word = [a](int k) { return ANADEF.NADEFS(k, a); };
        in.within(word(1), 1, 3);
        in.within(word(2), 0, 6);
        in.require(word(3) >= 1 && word(3) <= word(4) && word(4) <= cb.NHCOMB);
        in.require(word(5) >= 1 && word(5) <= word(6) && word(6) <= sequences);
        in.require(word(7) <= word(8));
        increments += static_cast<long long>(word(8)) - word(7) + 1;
        in.require(increments <= kMaxIncrements);
        in.within(word(9), 0, 1);
    }

    in.within(w.sequences, 0, flood::kMaxSequences);
    in.within(w.combined, 0, 1);
    // The combination of the model part's jacket and barge; a barge of tracks only
    // is no structure of the model part.
    in.require(w.combined == 0 || STRDAT.NSTRUC >= 2 || (STRDAT.NSTRUC == 1 && JOBCOM.ISTAFL == 1));
    // The jacket alone of a model part of more structures, without the barges'
    // contact and connections; never beside a combination.
    in.within(w.jacketAlone, 0, 1);
    in.require(w.jacketAlone == 0 ||
               (STRDAT.NSTRUC >= 2 && w.combined == 0 && RKRDAT.NCNPT == 0 && RKRDAT.NCONST == 0));
    in.allWithin(w.flood, 300, 0, flood::kMaxMembers);
    in.allWithin(FREFLD.COUNT.data(), kFloodSequences, 0, kFloodListEntries);
    for (int q = w.sequences + 1; q <= kFloodSequences; ++q)
        in.require(FREFLD.COUNT(q) == 0 && w.flood[3 * (q - 1)] == 0 && w.flood[3 * (q - 1) + 1] == 0 &&
                   w.flood[3 * (q - 1) + 2] == 0);
    for (int k = 1; k <= RKRDAT.NCONST; ++k)
        for (int word : {2, 3, 6, 7}) in.within(TRKDAT.CONREC(word, k), 0, nn);
    in.require(singleRealsFinite(in.number()));
}

// NFM: the sum of the first 2 N1 words of the sequence table of record 7.
int floodedMembers(const Record7Work& w) {
    long long sum = 0;
    for (int i = 0; i < 2 * w.sequences; ++i) sum += w.flood[i];
    return static_cast<int>(std::clamp<long long>(sum, 0, flood::kMaxMembers));
}

// Record 9, with the valve events interleaved (member, valve, state per event).
struct Record9Work {
    std::vector<int> valves;
};

template <class Io>
void record9(Io&& io, int n1, int nfm, int nv, Record9Work& w) {
    FloodTables& f = FLDTAB;
    io(items(f.TOTCFB.data(), n1), items(FREFLD.ENTRY(1).data(), 80 * n1), items(f.RCFPAR.data(), 10 * nfm),
       items(f.CFCOOR.data(), 18 * nfm), items(f.CFPROP.data(), 15 * nfm),
       textsOf(f.FLDNAM(1).data(), nfm), items(f.CFZPOS.data(), 5 * nfm), items(f.RCFVAR.data(), 30 * nfm),
       items(f.VLVTIM.data(), nv), items(f.ICFPAR.data(), 10 * nfm), items(f.VLVSTA.data(), 10 * nfm),
       items(w.valves.data(), 3 * nv));
}

// Record 9: the free-flooding entries of each sequence (a tube of the model and
// its state; the slots after the count are not used), the member words of the
// NFM rows (a member's kind, valve nodes, flooding mode, supermember size and
// master, structure and sequence; or the empty row of a sequence's end, all 0)
// and the valve events (member, valve, new state).  The
// valve status words are states of the flooding routines, not references.
void checkRecord9(const Reader& in, int n1, int nfm, int nv, const Record9Work& v) {
    for (int q = 1; q <= n1; ++q)
        for (int i = 1; i <= kFloodListEntries; ++i) {
            const auto& entry = FREFLD.ENTRY(q);
            if (i > FREFLD.COUNT(q)) {
                in.within(entry(1, i), 0, model::kElementCapacity);
                continue;
            }
            in.within(entry(1, i), 1, STRDAT.NELTOT);
            in.within(entry(2, i), 0, 1);
        }
    for (int k = 1; k <= nfm; ++k) {
        const auto word = [k](int i) { return FLDTAB.ICFPAR(i, k); };
        if (word(9) == 0) {  // the empty row a sequence's end leaves
            for (int i = 1; i <= 10; ++i) in.require(word(i) == 0);
            continue;
        }
        in.within(word(1), 0, 3);
        for (int i = 2; i <= 5; ++i) in.within(word(i), 0, MODCON.NNODE);
        in.within(word(6), 0, 2);
        in.within(word(7), 0, flood::kMaxMembers);
        in.within(word(8), 0, nfm);
        in.within(word(9), 1, 3);
        in.within(word(10), 1, n1);
    }
    for (int e = 1; e <= nv; ++e) {
        in.within(v.valves[3 * (e - 1)], 0, flood::kMaxMembers);
        in.within(v.valves[3 * (e - 1) + 1], 0, 1);
        in.within(v.valves[3 * (e - 1) + 2], 0, 1);
    }
}

// Record 10: the set-up words of decks 7-12 that record 7 has no room for, and
// the values the launch routines keep from one call to the next (the pin choice's
// rotation, the kept pitch, the rolling side, the lower-stop flag, the friction arm
// S0, the hinge force F0, and the rocker words: the rocker arm's reaction at the
// pin of the last evaluation, which the first print and the first tipping test
// read, and the rotation of the last printed rocker line, against which the next
// says whether the rocker opens or closes).  Files written before the rocker
// words were kept end the record before them (rockerWords false): their
// continuations start from a reaction and a printed rotation of 0.
template <class Io>
void record10(Io&& io, bool rockerWords = true) {
    TrackDeckBlock& d = TRKDAT;
    LaunchContactBlock& c = LCONTC;
    io(d.NRPGIV, d.RKSTOP, d.NMRPT, items(d.MRPPOS.data(), 30), items(d.BTPNT.data(), 6), items(d.pinOrder.data(), 3),
       items(d.pinInError.data(), 3), c.LINCON, items(c.REACTF.data(), 18), c.ISTEP, c.pitchInUse, c.RKATST,
       c.RKATLO, c.RKACCP, items(ROCKER.RMASS.data(), 2), items(ROCKER.RKCG.data(), 6),
       items(TSTEP.CRNPRL.data(), 12), TSTEP.NCRNPR, TSEGS.SEGIS0, TSEGS.SEGT0, PRSEL.NPREV,
       items(PRSEL.PRNUSR.data(), 3 * kPrintNodesPerStructure), items(PRSEL.CLOADF.data(), 10),
       items(PRSEL.LDTOL.data(), 3), items(PRTSWT.IOPR.data(), 150), items(CABTAB.NSBSPR.data(), 100),
       items(CABTAB.CHTYPE.data(), 50), items(CABTAB.CHPAR.data(), 300), FLDTAB.IELFL1, c.pinChoiceRotation,
       INTWRK.rollSign, INTWRK.RKLOSP, c.frictionYawArm, c.hingeNormalForce,
       items(c.RREACT.data(), rockerWords ? 6 : 0), items(&PRTRES.lastRockerRotation, rockerWords ? 1 : 0));
}

// Whether record 10 ahead holds the rocker words: a record of the older length
// does not (any other length is read as the full record, and a damaged one is
// refused by that read).
bool record10HoldsRockerWords() {
    std::uint64_t older = 0;
    record10([&older](auto&&... a) { older += rf::recordBytes({rf::Out(a)...}); }, false);
    std::array<unsigned char, 4> head{};
    std::size_t got = 0;
    if (rf::peekBytes(unit(), head.data(), head.size(), got) != rf::kOk || got != head.size()) return true;
    return littleEndianCount(head) != older;
}

// Record 10: the pin, friction-point, contact and rocker-stop words, the crane
// hooks whose loads are printed, the sea-bed springs of each combination and the
// characteristic types, with the characteristic of each non-linear line of record
// 7, and the first element of the flooding deck (0 when it did not run, else the
// one after the model's elements).
void checkRecord10(const Reader& in) {
    in.within(TRKDAT.NRPGIV, 0, 3);
    in.within(TRKDAT.RKSTOP, 0, 1);
    in.within(TRKDAT.NMRPT, 0, kFrictionPoints);
    in.allWithin(TRKDAT.pinOrder.data(), 3, 0, 3);
    in.allWithin(TRKDAT.pinInError.data(), 3, 0, 1);
    in.within(LCONTC.LINCON, 0, 1);
    in.within(LCONTC.ISTEP, 0, 2147483647);
    in.within(LCONTC.RKATST, 0, 1);
    in.within(LCONTC.RKATLO, 0, 1);
    in.within(INTWRK.RKLOSP, 0, 1);
    in.within(TSTEP.NCRNPR, 0, kCraneEntries);
    in.allWithin(TSTEP.CRNPRL.data(), kCraneEntries, 0, 3);
    in.within(PRSEL.NPREV, 1, 2147483647);
    const CabtabBlock& cb = CABTAB;
    for (int c = 1; c <= kMaxHookCombinations; ++c) in.within(cb.NSBSPR(c), 0, cb.NLCOMB(c));
    in.allWithin(cb.CHTYPE.data(), kMaxCharacteristics, 0, kCharSeaBedSpring);
    for (int i = 1; i <= cb.NLINES; ++i)
        if (cb.LTYPE(i) == kLineNonLinear) in.require(cb.CHTYPE(cb.LREC(5, i)) != 0);
    in.require(FLDTAB.IELFL1 == 0 || FLDTAB.IELFL1 == STRDAT.NELTOT + 1);
}

void writeFullPart(Writer& out) {
    auto io = writer(out);
    Unfilled z;
    Record7Work w;
    gatherRecord7(w);
    record7(io, z, w);
    const int n1 = w.sequences;
    const int nfm = floodedMembers(w);
    const int nv = std::clamp(FLDTAB.NVLVEV, 0, flood::kMaxValveEvents);
    io(nfm, items(FLDTAB.FLDCON.data(), 4), nfm, nv);
    Record9Work v;
    v.valves.resize(static_cast<std::size_t>(3 * nv));
    for (int e = 1; e <= nv; ++e) {
        v.valves[3 * (e - 1)] = FLDTAB.VLVMEM(e);
        v.valves[3 * (e - 1) + 1] = FLDTAB.VLVNUM(e);
        v.valves[3 * (e - 1) + 2] = FLDTAB.VLVNEW(e);
    }
    record9(io, n1, nfm, nv, v);
    record10(io);
    if (w.combined == 1) writeModelRecords(out);
}

// Records 11 and 12: the jacket and barge combined into structure 1, laid out as
// records 3 and 4.  The model part just read is kept as the state from before
// the combination, so the file is written again as it was read; the
// combination is not applied again.  Its counts are those of the model part's
// jacket and barge together.
void readCombination(Reader& in) {
    keepUncombinedModel();
    const UncombinedModel& u = UNCOMB;
    const ModconBlock& m = MODCON;
    const std::array<int, 5> counts = {m.NNODE, m.NGEOM, m.NMAT, m.MAXE, STRDAT.NELTOT};
    readModelRecords(in, true, [&] {
        const StrdatBlock& s = STRDAT;
        in.require(counts == std::array<int, 5>{m.NNODE, m.NGEOM, m.NMAT, m.MAXE, s.NELTOT} && s.NSTRUC == 1 &&
                   s.NELS(1) == u.NELS(1) + u.NELS(2) && s.NELS(3) == u.NELS(3));
    });
    TRSPOS.combined = 1;
}

void readFullPart(Reader& in) {
    auto io = reader(in);
    Unfilled z;
    Record7Work w;
    record7(io, z, w);
    checkRecord7(in, w);
    scatterRecord7(w);
    int nfm = 0, names = 0, nv = 0;
    io(nfm, items(FLDTAB.FLDCON.data(), 4), names, nv);
    // NFM and the number of work names as the writer counts them from record 7.
    in.require(nfm == floodedMembers(w) && names == nfm);
    in.within(nv, 0, flood::kMaxValveEvents);
    FLDTAB.NVLVEV = nv;
    Record9Work v;
    v.valves.resize(static_cast<std::size_t>(3 * nv));
    record9(io, w.sequences, nfm, nv, v);
    checkRecord9(in, w.sequences, nfm, nv, v);
    for (int e = 1; e <= nv; ++e) {
        FLDTAB.VLVMEM(e) = v.valves[3 * (e - 1)];
        FLDTAB.VLVNUM(e) = v.valves[3 * (e - 1) + 1];
        FLDTAB.VLVNEW(e) = v.valves[3 * (e - 1) + 2];
    }
    LCONTC.RREACT.fill(0.0);
    PRTRES.lastRockerRotation = 0.0;
    record10(io, record10HoldsRockerWords());
    checkRecord10(in);
    if (w.combined == 1) readCombination(in);
    requireEndAfter(in.number());
}

}  // namespace

void WRRSTM() {
    rf::rewind(unit());
    Writer out;
    writeModelPart(out);
    out.finish();
}

void RDRSTM() {
    Reader in(false);
    readModelPart(in, (RSTCHK.LRSCHK & 1) != 0);
}

void WRRST() {
    rf::rewind(unit());
    Writer out;
    writeModelPart(out);
    writeFullPart(out);
    out.finish();
}

void RDRST() {
    Reader in(true);
    readModelPart(in, true);
    readFullPart(in);
    LCONTC.stateFromFile = 1;
}

void writeRestartBeside() {
    // Nothing else the run writes may take its name while the pictures read it.
    noteFileRead(kBesideName, "the restart file this run writes", unit());
    int iostat = 0;
    OPNFIL(unit(), "", kBesideName, "", "SCRATCH", "UNFORMATTED", iostat);
    if (iostat != 0) {
        rf::write(IOUNIT.LPRINT, "(1X,A,I8)", {" ***** COULD NOT OPEN FILE oskavernim.res.new. ISTAT=", iostat});
        if (!openFailureReason().empty()) rf::writeLine(IOUNIT.LPRINT, "       " + openFailureReason());
        ++IOUNIT.NFATAL;
        return;
    }
    RSTBES.active = 1;
}

std::optional<rf::IncompleteFile> placeRestartWritten(bool keep) {
    if (RSTBES.active == 0) return std::nullopt;
    RSTBES.active = 0;
    std::optional<rf::IncompleteFile> failed;
    rf::flush(unit());
    // The file beside is a regular file of this run's own; the rename replaces the
    // restart file with it in one step, with the owner, group and mode of the old one, but
    // never one the run could not write (its user made it read-only while the run
    // went on).
    if (keep && rf::writeFailure(unit()) == 0) {
        int refused = 0;
        if (!cannotWriteReason(kRestartName, &refused).empty())
            failed = rf::IncompleteFile{kRestartName, rf::kWriteError, refused};
        else if (!replaceKeepingOwnerAndMode(kBesideName, kRestartName))
            failed = rf::IncompleteFile{kRestartName, rf::kWriteError, errno};
    }
    // A work file: closing removes it where it was not put in place.
    int iostat = 0;
    CLSFIL(unit(), iostat);
    return failed;
}

std::string restartFileUnwritable(bool beside) {
    std::string why = cannotWriteReason(kRestartName);
    if (why.empty() && beside) why = cannotMakeReason(kBesideName);
    // The file beside is renamed over the restart file, which a sticky folder allows
    // only its owner, the folder's owner or a privileged user; the file put in place
    // takes the old one's owner and group.
    if (why.empty() && beside) why = cannotReplaceReason(kRestartName);
    if (why.empty() && beside) why = cannotKeepOwnerReason(kRestartName);
    return why;
}

void refuseFlotationForLaunch() {
    // Files written before the set-up word existed hold 0 there: their flotations
    // are told by a combination or by an analysis definition, which no launch has.
    const bool combined = TRSPOS.combined == 1;
    if (RSTSET.flotation != 1 && !combined && ANADEF.NANAL <= 0) return;
    restartStop({combined ? " **** FATAL ERROR **** THE RESTART FILE GIVEN HOLDS A FLOTATION OF THE JACKET ON ITS BARGE, "
                            "NOT A LAUNCH."
                          : " **** FATAL ERROR **** THE RESTART FILE GIVEN HOLDS A FLOTATION, NOT A LAUNCH.",
                 "  A LAUNCH GOES ON ONLY FROM A LAUNCH: RESTART 1 TAKES THE MODEL FROM THIS FILE."});
}

std::string checkRestartHead() {
    int iostat = 0;
    openRegularInput(unit(), kRestartName, iostat, "UNFORMATTED");
    if (iostat != 0) return openFailureReason();
    Reader in(false);
    FixedText<32> femfil;
    Head head;
    readHead(in, femfil, head);
    if (head.version != JOBCOM.VERSWD)
        MSGRST(1, 1, 0, 0, 0, 0, head.version.view(), JOBCOM.VERSWD.view(), head.job.view(), head.date.view(),
               head.time.view(), head.title.view());
    rf::close(unit());
    return {};
}

void readRestartHead(FixedText<32>& femfil, FixedText<8>& version, FixedText<8>& job, FixedText<11>& date,
                     FixedText<8>& time, FixedText<80>& title) {
    requireOpenFile();
    rf::rewind(unit());
    Reader in(false);
    Head head;
    readHead(in, femfil, head);
    version = head.version;
    job = head.job;
    date = head.date;
    time = head.time;
    title = head.title;
}

void MSGRST(int, int n, int, int, int, int, std::string_view filver, std::string_view thisver, std::string_view jobid,
            std::string_view date, std::string_view time, std::string_view title) {
    const int out = messageUnit();
    if (n == 3) {
        ++IOUNIT.NERROR;
        return;
    }
    for (int i = 0; i < 3; ++i) rf::writeLine(out, "");
    if (n == 2) {
        rf::writeLine(out, " **** FATAL ERROR **** UNITS OF MEASUREMENT USED TO CREATE THE RESTART FILE ARE NOT "
                           "CONSISTANT WITH THE UNITS CHOSEN ON THIS JOB.");
        ++IOUNIT.NERROR;
        return;
    }
    restartLine(out, " **** FATAL ERROR **** THE RESTART FILE GIVEN IS NOT COMPATIBLE WITH THIS VERSION OF THE "
                       "PROGRAM.");
    restartLine(out, "");
    restartLine(out, "  THE RESTART FILE WAS WRITTEN BY VERSION  " + std::string(filver));
    restartLine(out, "  THIS VERSION OF THE PROGRAM IS           " + std::string(thisver));
    restartLine(out, "");
    restartLine(out, "  THE RESTART FILE'S JOBID, DATE, TIME, AND TITLE ARE -");
    const std::string_view date8 = date.substr(0, std::min<std::size_t>(8, date.size()));
    restartLine(out, "     " + std::string(jobid) + "     " + std::string(date8) + "     " + std::string(time) +
                           "     " + std::string(title));
    throw ProgramStop{3};
}

}  // namespace osk
