#include "launch/driver.h"

#include <algorithm>
#include <memory>
#include <string>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/levlst.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/connections.h"
#include "launch/contact.h"
#include "launch/equations.h"
#include "launch/integration.h"
#include "launch/kinematics.h"
#include "launch/launchstate.h"
#include "launch/records.h"
#include "launch/resultsentries.h"
#include "launch/rocker.h"
#include "flooding/fldtables.h"
#include "flooding/floodstep.h"
#include "loads/cables.h"
#include "loads/elements.h"
#include "loads/elemloop.h"
#include "loads/elmwrk.h"
#include "loads/strforces.h"
#include "loads/tubeloads.h"
#include "loads/tubimm.h"
#include "model/kernels/solvers.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

enum class Evaluation { Done, Fatal, LoadGeneration };

constexpr int kTube = 4, kSphere = 7, kPointBuoy = 8, kPointMass = 9, kDisc = 10, kTriangle = 11;
constexpr int kDry = 7;

bool option(int k) { return JOBCOM.IOPT(k) == 1; }
bool fatal() { return IOUNIT.NFATAL > 0; }
int& ldopWord() { return JOBCOM.IOPT(opt::LDOP); }
// Flooded members of structure s: those of flood sequence 1.
int floodedMembers(int s) { return s >= 1 && s <= 3 ? floodedMemberCount(s) : 0; }
int structures() { return std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3); }
const LaunchResultsEntries& results() { return launchResultsEntries(); }
// The results file collects the elements, the barge points and the rocker parts
// in the predictor evaluation of the first step.
bool collecting() { return option(opt::VTFF) && LCONTC.ISTEP == 1 && TSTEP.STAGE == 0 && ldopWord() != -1; }

template <class F, class... A>
void call(F entry, A... args) {
    if (entry != nullptr) entry(args...);
}

// The per-step results block of the step in hand.
void stepResultsBlock() { call(results().step); }

// The loads of structure s so far (global axes, moments about the centre of
// gravity) but its cables': the force kinds of the sums with the added mass times
// the structure's acceleration as its inertia load.  In the element loop the
// diffraction and damping kinds are still clear.
Vec6 loadsSoFar(int s) {
    const ForceSums& f = FRCSUM;
    Vec6 v;
    for (int i = 1; i <= 6; ++i) {
        double sum = f.HSTF(i) + f.DRGF(i) + f.SLMF(i) + f.CFGF(i) + f.AMIF(i) + f.FRKF(i) + f.WVIF(i) + f.DIFF(i) +
                     f.DMPF(i);
        for (int j = 1; j <= 6; ++j) sum -= f.ADDM(i, j) * STRDAT.ACC(j, s);
        v(i) = sum;
    }
    return v;
}

// Runs `add`, one item of what the driver adds to structure s after its element
// loop; in the load-generation evaluation what it added goes to the load file's
// account of the loads it holds no record of.
template <class F>
void addedAfterElements(LeftOutKind kind, int s, unsigned sort, F&& add) {
    if (ldopWord() != -1) return add();
    const Vec6 before = loadsSoFar(s);
    add();
    Vec6 added = loadsSoFar(s);
    for (int i = 1; i <= 6; ++i) added(i) -= before(i);
    call(results().loadsAfterElements, kind, s, sort, std::span<const double, 6>(added.data(), 6));
}

// The sort of the flooded member of element `element`: control- or valve-flooded.
unsigned floodedSort(int element) {
    const int j = element >= 1 && element <= model::kMaxElements ? ELMTAB.ELEM(3, element) : 0;
    return j >= 1 && j <= flood::kMaxMembers && ICFPAR(1, j) == 0 ? kControlFlooded : kValveFlooded;
}

// The cables and sling lines of the launch's crane-hook combination on structure s
// in the load-generation evaluation, each with the force CCRANE gave it there (a
// line's moment is not given): a line held inside the structure gives it the
// forces of both its ends, which cancel.
void linesWithoutRecords(int s) {
    if (ldopWord() != -1) return;
    const int first = std::max<int>(CABTAB.LFIRST(1), 1);
    const int last = std::min<int>({first + CABTAB.NLCOMB(1) - 1, CABTAB.NLINES, kMaxCableLines});
    for (int i = first; i <= last; ++i) {
        if (CABTAB.LREC(1, i) != s && CABTAB.LREC(3, i) != s) continue;
        Vec6 force;
        force.fill(0.0);
        for (int j = 1; j <= 3; ++j) force(j) = CABTAB.HAWTEN(j, i);
        if (CABTAB.heldInside(i) != 0)
            for (int j = 1; j <= 3; ++j) force(j) += CABTAB.HAWTEN(3 + j, i);
        const LeftOutKind kind = CABTAB.LREC(7, i) != 0 ? LeftOutKind::Slings : LeftOutKind::Cables;
        call(results().loadsAfterElements, kind, s, 1u, std::span<const double, 6>(force.data(), 6));
    }
}

// What the driver adds to each element of the element loop: the results-file
// collection, the immersion-code counts of the tubes and the load records of the
// load-generation evaluation.  CONTEXT, in the load-generation evaluation, holds
// the loads of the elements visited before (loadsSoFar).
void elementHook(const ElementVisit& e, void* context) {
    auto& d = LDRIVE;
    d.IJ2 = e.IJ2;
    d.NCS = e.NCS;
    if (collecting()) call(results().collect, e.IJ2);
    if (e.type == kTube && e.NCS >= 1 && e.NCS <= 8) ++d.NCSCNT(e.NCS);
    if (ldopWord() != -1) return;
    // What this element added: the load of a type without load generation.
    Vec6 added;
    added.fill(0.0);
    if (context != nullptr) {
        Vec6& before = *static_cast<Vec6*>(context);
        const Vec6 now = loadsSoFar(e.NSI);
        for (int i = 1; i <= 6; ++i) added(i) = now(i) - before(i);
        before = now;
    }
    if (e.type == kTube) {
        if (e.NCS != kDry) {
            const int s = e.NSI;
            const bool noHydrodynamics = s >= 1 && s <= 3 && HYDFAC.FACHYD(s) < sp(1.0E-5) &&
                                         HYDFAC.FACDRG(s) < sp(1.0E-5);
            if (noHydrodynamics) return;
            if (!e.chainRan) {
                // The kinematics the load record needs, never the sums.
                CLTBDC(e.NSI, e.IJ2);
                DATUBE(e.NSI, e.IJ2, e.NCS);
            }
        }
        call(results().tubeLoads, e.NSI, e.IJ2, e.NCS);
    } else if (e.type == kSphere || e.type == kPointBuoy || e.type == kPointMass || e.type == kDisc ||
               e.type == kTriangle) {
        call(results().elementLoads, e.type, e.NSI, e.IJ2, e.NCS);
    } else {
        call(results().loadsWithoutRecords, e.type, e.NSI, e.IJ2, std::span<const double, 6>(added.data(), 6));
    }
}

// The loads of the rocker arms, structure 4.
void rockerLoads() {
    auto& d = LDRIVE;
    ZERFRC();
    ZERSFR();
    for (int r = 1; r <= std::min<int>(RKRDAT.NUMROK, kRockerArms); ++r) {
        int element = 0;
        CRTUBE(r, 1, element);
        if (element != 0) {
            int ncs = 0;
            HLTUBE(4, element, ncs, d.ZMAX, d.ZMIN, 1);
            if (ncs != kDry) {
                CLTBDC(4, element);
                DATUBE(4, element, ncs);
                SSTUBE();
            }
            continue;
        }
        // The plate box of every section but the last, element by element.
        const int sections = std::min<int>(ROCKER.NRAXS(r), kRockerStations);
        const auto eachPlate = [&](auto&& load) {
            for (int k = 1; k <= sections - 1; ++k) {
                int first = 0;
                CRQPPL(r, k, first);
                if (first < 1) continue;
                for (int e = first; e <= MODCON.MALEN; ++e) load(e);
            }
        };
        eachPlate([&](int e) {
            int ncs = 0;
            CLTRAP(4, e, ncs, d.ZMAX, d.ZMIN);
            DATRAP(4, e, ncs);
            SSGNRL(4, e);
        });
        eachPlate([&](int e) {
            int ncs = 0;
            HLPPPL(4, e, ncs, d.ZMAX, d.ZMIN, 1, 1);
        });
    }
    SUMFAM(4, TSTEP.ITIME);
}

// The loads of structure s in one evaluation.
void structureLoads(int s) {
    auto& d = LDRIVE;
    auto& t = TSTEP;
    d.NSI = s;
    d.ZMAX = d.ZMIN = STRDAT.POSN(3, s);
    ZERFRC();
    ZERSFR();
    d.NCSCNT.fill(0);
    Vec6 loadsBefore;
    const bool loadGeneration = ldopWord() == -1;
    if (loadGeneration) loadsBefore = loadsSoFar(s);
    launchElementLoop(s, d.ZMAX, d.ZMIN, &elementHook, loadGeneration ? &loadsBefore : nullptr);
    if (collecting()) call(results().endStructurePass);
    if (d.level >= 2) rf::write(IOUNIT.LPRINT, "(8I5)", {std::span<const int>(d.NCSCNT.span())});
    const int n = floodedMembers(s);
    if (n != 0) {
        t.NFLMEM(s) = n;
        for (int m = 1; m <= n; ++m) {
            int code = 0;
            const int element = floodedMemberElement(s, m);
            addedAfterElements(LeftOutKind::FloodedWater, s, floodedSort(element), [&] {
                CFTUBE(s, element, code, t.NFLMEM(1));
                CFVTUB(0, s, element, code);
            });
        }
        CFBOPV();
        if (t.STAGE == 0 && ldopWord() != -1) writeBallastRecord(s);
    }
    CCRANE(s, 1);
    linesWithoutRecords(s);
    addedAfterElements(LeftOutKind::WaveDeck, s, kDiffraction, [&] { DDDFRC(s, t.ITIME); });
    addedAfterElements(LeftOutKind::WaveDeck, s, kLinearStiffness, [&] { LNSFRC(s, t.ITIME); });
    addedAfterElements(LeftOutKind::WaveDeck, s, kLinearDamping, [&] { RDMFRC(s, t.ITIME); });
    addedAfterElements(LeftOutKind::WaveDeck, s, kRadiationMass, [&] { SUMRAM(s, t.ITIME); });
    SUMFAM(s, t.ITIME);
    call(results().printedResults, s, d.ZMAX, d.ZMIN, t.ITIME);
    VTUBWR(s, t.ITIME);
}

// The equations of motion of the evaluation: friction and winch, contact,
// coupling, solution into ACCN.
void solveEquations() {
    FRKSHN();
    APPBC();
    int n = 0;
    APPCON(n);
    if (n < 1 || fatal()) return;
    SOLVEG(EQNSYS.EQNMAT.span(), EQNSYS.EQNRHS.span(), n, IOUNIT.LPRINT, IOUNIT.NFATAL);
    for (int j = 1; j <= 6 * structures(); ++j) STRDAT.ACCN((j - 1) % 6 + 1, (j - 1) / 6 + 1) = EQNSYS.EQNRHS(j);
}

// One evaluation: the predictor when STAGE is 0, the corrector when 1, repeated
// as the load-generation evaluation when the last step asks for loads.
Evaluation evaluate() {
    auto& t = TSTEP;
    auto& c = LCONTC;
    for (;;) {
        FLDSUB.ISUB = 0;
        EQNTRM.STFMAT.fill(0.0);
        EQNTRM.RGLMM(1).fill(0.0);
        EQNTRM.RTOTF(1).fill(0.0);
        STRDAT.ACCN.fill(0.0);
        ZERFRC();
        CTNDOF();
        HMOMON(c.ISTEP);
        if (fatal()) return Evaluation::Fatal;
        const bool vtf = option(opt::VTFF);
        for (int s = 1; s <= structures(); ++s) structureLoads(s);
        if (collecting()) call(results().firstStepParts);
        if (RKRDAT.NUMROK != 0) rockerLoads();
        if (ldopWord() == -1) return Evaluation::LoadGeneration;
        if (fatal()) return Evaluation::Fatal;
        solveEquations();
        if (fatal()) return Evaluation::Fatal;
        CRREAC();
        CREACT();
        CLOCSY();
        CPYACC();
        CHIMNE(1);
        CHLINC(1);
        // Loads are generated at the last step of the analysis, at its state before
        // the integration; the step's results block then comes before it.
        const bool generate = ldopWord() != 0 && c.ISTEP >= t.NSTEPS;
        if (generate) {
            if (vtf && c.ISTEP == t.NSTEPS) stepResultsBlock();
            ldopWord() = -1;
            t.STAGE = t.STAGE == 0 ? 1 : 0;  // 0 becomes 1, 1 becomes 0
            continue;
        }
        INTEG();
        UPDORI();
        INTROK();
        if (option(opt::CGAS)) {
            CPVROK();
        } else {
            INTREL();
            CPVJRP();
            CPVROK();
        }
        if (vtf && t.STAGE == 0) stepResultsBlock();
        CHIMNE(2);
        CHLINC(2);
        return Evaluation::Done;
    }
}

// Without a flooded member the sub-steps change nothing; unless their routines are
// traced, a time step of many sub-steps (a long time step) passes them over.
bool idleSubSteps() {
    const auto& f = FLDSUB;
    if (f.NSUB <= 1 || option(opt::TRC1)) return false;
    for (int s = 1; s <= 3; ++s)
        if (floodedMembers(s) > 0) return false;
    return traceSetting("CFBOPV").level == 0 && traceSetting("CFIINV").level == 0;
}

// Flooding sub-steps after the step's evaluations.
void floodingSubSteps() {
    auto& f = FLDSUB;
    if (idleSubSteps()) {
        f.ISUB = f.NSUB;
        f.TIMSUB += f.NSUB * f.DTSUB;
        CFINTE();
        return;
    }
    for (int n = 1; n <= f.NSUB; ++n) {
        f.ISUB = n;
        for (int pass = 1; pass <= 2; ++pass) {
            for (int s = 1; s <= 3; ++s) {
                const int members = floodedMembers(s);
                for (int m = 1; m <= members; ++m) {
                    int code = 0;
                    CFVTUB(1, s, floodedMemberElement(s, m), code);
                }
            }
            CFBOPV();
            CFIINV();
        }
    }
    CFINTE();
}

void endOfLaunch() {
    if (option(opt::VTFF)) call(results().launchEnd);
    call(results().plotSeries);
    if (ldopWord() == -1) {
        call(results().reactionsReport);
        call(results().loadFileEnd, option(opt::FORM) ? -1 : 0);
    }
    VTUBPR();
    call(results().nodeHistories);
    if (option(opt::PTBF)) call(results().ballastHistories);
    if (option(opt::PTCF)) call(results().craneHistories);
    if (ldopWord() == -1) ldopWord() = 1;
    PRSEL.NODVAL.release();
    PRSEL.THSTOR.release();
}

// Set-up of the analysis up to the backing-file header; false when the
// analysis ends there.
bool setUp() {
    auto& d = LDRIVE;
    auto& t = TSTEP;
    const TraceSetting trace = traceSetting("MDYNAM");
    d.level = trace.level;
    d.DTFLD = sp(0.1);
    if (trace.integers(2) > 0) d.DTFLD = t.DT(4) / trace.integers(2);
    // The per-step line goes only to the print or the debug unit: a number from the
    // input never reaches a restart, backing or scratch file.
    const int u = trace.integers(6);
    d.traceUnit = u > 0 && (u == IOUNIT.LPRINT || u == IOUNIT.LDEBUG) ? u : 0;
    if (d.level >= 1) {
        rf::writeLine(IOUNIT.LDEBUG, "");
        rf::write(IOUNIT.LDEBUG, "(A,3I5)",
                  {" *MDYNAM  * NSTRUC ITIME NBACK", STRDAT.NSTRUC, t.ITIME, t.STAGE});
    }
    rf::rewind(IOUNIT.NSD3);
    rf::rewind(IOUNIT.NSD13);
    rf::rewind(IOUNIT.NSD4);
    rf::rewind(IOUNIT.NSD12);
    VTUBRC.pending.fill(0);  // no record of an earlier launch's unfinished step
    LCONTC.ISTEP = 0;
    setLaunchEventClock(0, t.ITIME, t.TIMNOW);
    TIMHIS(0, 0);
    if (t.NSTEPS < 1) return false;
    if (ldopWord() == 1 || ldopWord() == -1) {
        RWLSCR();
        if (option(opt::TRC1) && !d.trc1Warned) {
            d.trc1Warned = true;
            rf::writeLine(IOUNIT.LPRINT, " **** WARNING **** OPTION TRC1: TUBE STEEL WEIGHT LEFT OUT OF THE GENERATED LOADS");
            ++NWARN;
        }
    }
    t.DT(4) = TSEGS.SEGDT(1);
    call(results().setPrintedLines, 55);
    LCONTC.trackTrace = option(opt::VTFF) ? 1 : 0;
    for (int s = 1; s <= 2; ++s) t.NFLMEM(s) = floodedMembers(s);
    ITCTRL.ICONV = 1;
    CABCCG();
    HMOMON(0);
    d.segment = 1;
    d.stepInSegment = 0;
    return true;
}

}  // namespace

void RWLSCR() { rf::rewind(IOUNIT.NSD13); }

void ZERFRC() {
    clearWaterplaneSums();
    clearBallastTotals();
}

void MDYNAM() {
    auto& d = LDRIVE;
    auto& t = TSTEP;
    auto& c = LCONTC;
    if (!setUp()) return;
    // The step that generates the loads is not integrated: a continuation of this
    // launch takes it again, from the flooding as it stood at its start.
    std::unique_ptr<FloodingInstant> lastStepStart;
    for (c.ISTEP = 1; c.ISTEP <= t.NSTEPS; ++c.ISTEP) {
        // One segment switch at most per step.
        if (++d.stepInSegment > TSEGS.SEGNST(d.segment) && d.segment < kTimeSegments) {
            ++d.segment;
            t.DT(4) = TSEGS.SEGDT(d.segment);
            d.stepInSegment = 1;
        }
        // The events found in this step take its record and its start time.
        setLaunchEventClock(c.ISTEP, t.ITIME, t.TIMNOW);
        startFloodSubSteps(t.DT(4), d.DTFLD);
        if (d.traceUnit > 0)
            rf::write(d.traceUnit, "(A,I5,A,F7.2,A)", {" ISTEP", c.ISTEP, " TIME=", t.TIMNOW, " SECS"});
        if (ldopWord() != 0 && c.ISTEP >= t.NSTEPS) lastStepStart = keepFloodingInstant();
        CONCON();
        NODREC();
        Evaluation e = Evaluation::Done;
        do {
            e = evaluate();
            if (e == Evaluation::Fatal) return;
        } while (e == Evaluation::Done && t.STAGE == 1);
        // The valve history of a step not integrated gives the flows of its start;
        // of any other step, the flows its flooding applied.
        if (e == Evaluation::LoadGeneration) {
            writeValveRecords(false);
            break;
        }
        ++t.ITIME;
        floodingSubSteps();
        writeValveRecords(true);
    }
    endOfLaunch();
    if (lastStepStart) restoreFloodingInstant(*lastStepStart);
}

void NXTANL() {
    auto& j = JOBCOM;
    if (j.NLCASE == 0) return;
    ++j.ILCASE;
    if (j.ILCASE > j.NLCASE) return;
    rf::rewind(IOUNIT.LCARD);
    std::string card;
    for (int k = 1; k <= j.NBDEC7; ++k)
        if (rf::readLine(IOUNIT.LCARD, card) != rf::kOk) break;
    j.IOPT(opt::NOGL) = 1;
    j.IOPT(opt::NODL) = 1;
}

}  // namespace osk
