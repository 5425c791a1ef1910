#include "jobcontrol/main/restart.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "feminput/femblocks.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {
namespace {

int unit() { return IOUNIT.LRESTA; }

template <class T>
std::span<T> items(T* first, int n) {
    return {first, static_cast<std::size_t>(n < 0 ? 0 : n)};
}

// ---------------------------------------------------------------- failures

// The unit for the restart messages: the listing once it is open, before that the
// message log.
int messageUnit() { return rf::inquire(IOUNIT.LPRINT).name.empty() ? IOUNIT.LLOG : IOUNIT.LPRINT; }

enum class Fault { EndsBefore, Damaged };

// After three empty lines the fault of record n; the run stops at once.
[[noreturn]] void restartFault(Fault fault, int record, bool modelPartOnly = false) {
    const int out = messageUnit();
    for (int i = 0; i < 3; ++i) rf::writeLine(out, "");
    const std::string text = fault == Fault::EndsBefore ? " **** FATAL ERROR **** THE RESTART FILE GIVEN ENDS BEFORE RECORD "
                                                        : " **** FATAL ERROR **** THE RESTART FILE GIVEN IS DAMAGED IN RECORD ";
    rf::writeLine(out, text + std::to_string(record) + ".");
    if (modelPartOnly) rf::writeLine(out, "  THE FILE HOLDS THE MODEL PART ONLY.");
    throw ProgramStop{3};
}

// Reads the records of the file in order, stopping the run at the first fault.
class Reader {
public:
    explicit Reader(bool fullForm) : full_(fullForm) {}

    void record(std::initializer_list<rf::In> list) {
        ++record_;
        const int status = rf::readRecord(unit(), list);
        if (status == rf::kEndOfFile) restartFault(Fault::EndsBefore, record_, full_ && record_ == 7);
        if (status != rf::kOk) restartFault(Fault::Damaged, record_);
    }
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

void checkRecord3(const Reader& in) {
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
    in.within(s.CURTAB.NCPRF, 0, 25);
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
       items(FEMWRD.FEMELM.data(), ne));
}

// Flooding rows that word 3 of a flooded member may name.
constexpr int kFloodRows = 300;

void checkRecord4(const Reader& in) {
    const int nn = MODCON.NNODE, nm = MODCON.NMAT, ng = MODCON.NGEOM;
    for (int e = 1; e <= MODCON.MAXE; ++e) {
        const int type = std::abs(ELMTAB.ELEM(6, e));
        in.within(type, 0, model::kEtypeWords);
        const bool member = type == model::kETUB || type == model::kTUBE || type == model::kVTUB;
        in.within(ELMTAB.ELEM(1, e), 0, nn);
        in.within(ELMTAB.ELEM(2, e), 0, nn);
        in.within(ELMTAB.ELEM(3, e), 0, member ? std::max(nn, kFloodRows) : nn);
        in.within(ELMTAB.ELEM(4, e), 0, type == model::kQPPL ? nn : nm);
        in.within(ELMTAB.ELEM(5, e), 0, ng);
    }
    in.allWithin(TRKDAT.TRKIDX.data(), 8, 0, nn);
}

// ---------------------------------------------------------------- the two directions

auto writer() {
    return [](auto&&... a) { rf::writeRecord(unit(), {rf::Out(a)...}); };
}
auto reader(Reader& in) {
    return [&in](auto&&... a) { in.record({rf::In(a)...}); };
}

void writeModelPart() {
    auto io = writer();
    io(FEMWRD.FEMFIL);
    io(JOBCOM.VERSWD, JOBCOM.JOBNAM, JOBCOM.RUNDAT, JOBCOM.RUNTIM, JOBCOM.TITLE, JOBCOM.NUNITS);
    record3(io);
    Record4 r;
    gatherRecord4(r);
    record4(io, r);
    io(JOBCOM.IRUNNO);
    io(rf::Logical{JOBCOM.IECCUT}, rf::Logical{JOBCOM.IECCRS}, rf::Logical{JOBCOM.LKSAVE});
}

// The density and gravity of the file against those the run had before the read.
bool differs(double kept, double file) {
    return kept == 0.0 ? file != 0.0 : std::fabs(kept - file) / kept > sp(0.05);
}
void compareConstants(double rhow, double gravty) {
    if (differs(rhow, MODCON.RHOW)) MSGINP(32, 0, 1);
    if (differs(gravty, MODCON.GRAVTY)) MSGINP(33, 0, 1);
}

// Records 1-6 with their checks.  compare: the units, density and gravity
// comparisons (off for the early read of the restart-input rebuild).
void readModelPart(Reader& in, bool compare) {
    rf::rewind(unit());
    Head head;
    readHead(in, FEMWRD.FEMFIL, head);
    const auto message = [&head](int n) {
        MSGRST(1, n, 0, 0, 0, 0, head.version.view(), JOBCOM.VERSWD.view(), head.job.view(), head.date.view(),
               head.time.view(), head.title.view());
    };
    if (head.version != JOBCOM.VERSWD) message(1);
    // The early read of the rebuild leaves the units to the read that follows it.
    if (compare && head.units != JOBCOM.NUNITS) message(2);

    const double rhow = MODCON.RHOW, gravty = MODCON.GRAVTY;
    auto io = reader(in);
    record3(io);
    checkRecord3(in);
    Record4 r;
    r.xyz.resize(static_cast<std::size_t>(3 * MODCON.NNODE));
    r.params.resize(static_cast<std::size_t>(7 * MODCON.NGEOM));
    record4(io, r);
    checkRecord4(in);
    scatterRecord4(r);
    io(JOBCOM.IRUNNO);
    rf::Logical eccut, eccrs, lksave;
    io(eccut, eccrs, lksave);
    JOBCOM.IECCUT = eccut.value;
    JOBCOM.IECCRS = eccrs.value;
    JOBCOM.LKSAVE = lksave.value;
    model::invalidateLookups();
    if (compare) compareConstants(rhow, gravty);
}

}  // namespace

void WRRSTM() {
    rf::rewind(unit());
    writeModelPart();
}

void RDRSTM() {
    Reader in(false);
    readModelPart(in, (RSTCHK.LRSCHK & 1) != 0);
}

void WRRST() {
    rf::rewind(unit());
    writeModelPart();
}

void RDRST() {
    Reader in(true);
    readModelPart(in, true);
}

void readRestartHead(FixedText<32>& femfil, FixedText<8>& version, FixedText<8>& job, FixedText<11>& date,
                     FixedText<8>& time, FixedText<80>& title) {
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
    rf::writeLine(out, " **** FATAL ERROR **** THE RESTART FILE GIVEN IS NOT COMPATIBLE WITH THIS VERSION OF THE "
                       "PROGRAM.");
    rf::writeLine(out, "");
    rf::writeLine(out, "  THE RESTART FILE WAS WRITTEN BY VERSION  " + std::string(filver));
    rf::writeLine(out, "  THIS VERSION OF THE PROGRAM IS           " + std::string(thisver));
    rf::writeLine(out, "");
    rf::writeLine(out, "  THE RESTART FILE'S JOBID, DATE, TIME, AND TITLE ARE -");
    const std::string_view date8 = date.substr(0, std::min<std::size_t>(8, date.size()));
    rf::writeLine(out, "     " + std::string(jobid) + "     " + std::string(date8) + "     " + std::string(time) +
                           "     " + std::string(title));
    throw ProgramStop{3};
}

}  // namespace osk
