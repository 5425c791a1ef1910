/*
 * Evaluates the loads of one structure's elements, once for the launch and once for the flotation,
 * and prints a diagnostic page per element on request. Both loops share one walk over the element
 * table: a first routine chosen by type sets the immersion code, the hydrodynamic chain follows
 * where that code and the skip flag allow it, and the caller's hook comes after both. Results
 * travel in the shared record ELMWRK, which the next element reuses, so the hook and DUMP have to
 * read it within the visit. DUMP runs in the launch loop alone and keeps a running total between
 * its calls.
 */
#include "loads/elemloop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/elemcommon.h"
#include "loads/elements.h"
#include "loads/tubeloads.h"
#include "loads/tubimm.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// The element range of structure NSI: elements are stored structure by structure.
void elementRange(int NSI, int& first, int& last) {
    // Element numbers run on from structure to structure, and a negative count is taken as zero.
    // With NELS = 10, 5 structure 2 gets before = 10 and the range 11 to 15; a structure without
    // elements gets last = first - 1, which the loop passes over.
    int before = 0;
    for (int s = 1; s < NSI; ++s) before += std::max(STRDAT.NELS(s), 0);
    first = before + 1;
    last = std::min(before + std::max(STRDAT.NELS(NSI), 0), model::kMaxElements);
}

// Runs EVALUATE(e, type, nx, ny) over the structure's elements, plates on every
// mirror copy and the other types on the first copy only.
template <class Evaluate>
void overElements(int NSI, Evaluate&& evaluate) {
    if (NSI < 1 || NSI > 3) return;
    int first = 0, last = 0;
    elementRange(NSI, first, last);
    // A symmetry count of 0 still gives one copy, so the modelled elements are not lost. With both
    // counts 2 there are four passes, and a plate is evaluated four times but a tube once.
    const int copiesX = std::clamp(STRDAT.ISYMX(NSI), 1, 2), copiesY = std::clamp(STRDAT.ISYMY(NSI), 1, 2);
    for (int nx = 1; nx <= copiesX; ++nx)
        for (int ny = 1; ny <= copiesY; ++ny) {
            // The sum is 2 for nx = ny = 1 alone. The copy loops lie outside the element loop, so
            // the whole structure is visited as modelled before the first mirrored plate.
            const bool firstCopy = nx + ny == 2;
            for (int e = first; e <= last; ++e) {
                const int type = std::abs(ELMTAB.ELEM(6, e));
                const bool plate = type == model::kTPPL || type == model::kQPPL;
                if (plate || firstCopy) evaluate(e, type, nx, ny);
            }
        }
}

// The hydrodynamic chain of an element whose first routine has run: kinematics,
// drag and added mass, and the sums (SUM: SSGNRL in the launch, SSGNRF in the
// flotation; the tube has its own sums).
template <class Sum>
void hydrodynamicChain(int type, int NSI, int e, int ncs, Sum&& sum) {
    // The kinematics call has to precede the drag routine, which works from the velocities left in
    // ELMWRK. TRAP has no kinematics call here because CLTRAP, its first routine, already supplied
    // them. The tube returns early so that its loads do not also enter the general sums.
    switch (type) {
        case model::kTUBE:
            CLTBDC(NSI, e);
            DATUBE(NSI, e, ncs);
            SSTUBE();
            return;
        case model::kSPHE:
            CLSPHE(NSI);
            DASPHE(NSI, e, ncs);
            break;
        case model::kDISC:
            CLTBDC(NSI, e);
            DADISC(NSI, e, ncs);
            break;
        case model::kTRIA:
            CLTRIA(NSI);
            DATRIA(NSI, e, ncs);
            break;
        case model::kTRAP: DATRAP(NSI, e, ncs); break;
        default: return;
    }
    sum(NSI, e);
}

}  // namespace

// ---------------------------------------------------------------- launch

void launchElementLoop(int NSI, double& ZMAX, double& ZMIN, ElementHook hook, void* context) {
    const bool skipTubeChain = tubeChainSkipped(NSI);
    overElements(NSI, [&](int e, int type, int nx, int ny) {
        ElementVisit v;
        v.NSI = NSI, v.IJ2 = e, v.type = type, v.NX = nx, v.NY = ny;
        // A reference into the visit record: the code set by the first routine reaches the hook
        // without a copy.
        int& ncs = v.NCS;
        switch (type) {
            case model::kPRIS: HLPRIS(NSI, e, ncs, ZMAX, ZMIN); break;
            case model::kTUBE:
                HLTUBE(NSI, e, ncs, ZMAX, ZMIN, 1);
                // Code 7 suppresses the chain. In the launch the skip flag concerns tubes only;
                // spheres, discs and triangles go by their code alone.
                v.chainRan = ncs != 7 && !skipTubeChain;
                break;
            case model::kSPHE:
                HLSPHE(NSI, e, ncs, ZMAX, ZMIN);
                v.chainRan = ncs != 7;
                break;
            case model::kPBOY: HLPBOY(NSI, e, ncs, ZMAX, ZMIN); break;
            case model::kDISC:
                HLDISC(NSI, e, ncs, ZMAX, ZMIN);
                v.chainRan = ncs != 7;
                break;
            case model::kTRIA:
                HLTRIA(NSI, e, ncs, ZMAX, ZMIN);
                v.chainRan = ncs != 7;
                break;
            case model::kTRAP:
                CLTRAP(NSI, e, ncs, ZMAX, ZMIN);
                // No test against 7 here: a trapezoid has its own codes, 1 to 13 wet and 14 dry or
                // degenerate, so 7 is a wet case whose drag would be lost.
                v.chainRan = true;
                break;
            case model::kTPPL:
            case model::kQPPL: HLPPPL(NSI, e, ncs, ZMAX, ZMIN, nx, ny); break;
            default:  // BEAM, ETUB, VTUB, PMAS and the empty slot compute nothing
                // Elements without loads still reach the hook, so a caller sees every visit; the
                // return leaves this visit only, and skips DUMP.
                if (hook != nullptr) hook(v, context);
                return;
        }
        // The chain comes before the hook and DUMP so that both find the drag, added mass and sums
        // of this element.
        if (v.chainRan) hydrodynamicChain(type, NSI, e, ncs, SSGNRL);
        if (hook != nullptr) hook(v, context);
        DUMP(e, NSI, ncs);
    });
}

// ---------------------------------------------------------------- flotation

void flotationElementLoop(int NSI, int IFLD, double& ZMAX, double& ZMIN, ElementHook hook, void* context) {
    const bool skipChain = tubeChainSkipped(NSI);
    overElements(NSI, [&](int e, int type, int nx, int ny) {
        ElementVisit v;
        v.NSI = NSI, v.IJ2 = e, v.type = type, v.NX = nx, v.NY = ny;
        int& ncs = v.NCS;
        switch (type) {
            case model::kSPHE:
                HFSPHE(NSI, e, ncs, ZMAX, ZMIN);
                // Unlike in the launch, the skip flag holds back the sphere's chain as well as the
                // tube's.
                v.chainRan = ncs != 7 && !skipChain;
                break;
            case model::kPBOY: HFPBOY(NSI, e, ncs, ZMAX, ZMIN); break;
            case model::kDISC:
                HLDISC(NSI, e, ncs, ZMAX, ZMIN);
                v.chainRan = ncs != 7;
                break;
            case model::kTRIA:
                HLTRIA(NSI, e, ncs, ZMAX, ZMIN);
                v.chainRan = ncs != 7;
                break;
            case model::kTPPL:
            case model::kQPPL: HFPPPL(NSI, e, ncs, ZMAX, ZMIN, nx, ny); break;
            case model::kTUBE:
                HFTUBE(NSI, e, ncs, ZMAX, ZMIN, IFLD);
                v.chainRan = ncs != 7 && !skipChain;
                break;
            default:  // PRIS, BEAM, ETUB, VTUB, PMAS, TRAP and the empty slot: no flotation loads
                if (hook != nullptr) hook(v, context);
                return;
        }
        if (v.chainRan) hydrodynamicChain(type, NSI, e, ncs, SSGNRF);
        // Called for plates, spheres and the other loaded types too, not just tubes, and ahead of
        // the hook.
        HFTUBN(NSI, e, ncs, ZMAX, ZMIN, nx, ny);
        if (hook != nullptr) hook(v, context);
    });
}

// ---------------------------------------------------------------- DUMP

namespace {

struct DumpState {
    bool looked = false;
    TraceSetting setting;
    Vec6 TOTEX;  // element forces at the rocker pin, since the last element 1
};
OSK_BLOCK(DumpState, DMPSTA);

// Moves a global 6-vector (moment about the jacket's centre of gravity) to the
// rocker pin and into rocker-pin axes.
void toPin(const double* k, const double r[3], double out[6]) {
    // The vector r runs from the centre of gravity to the pin, so the moment gains F x r, not r x
    // F. For F = (0, 0, 10) and r = (1, 0, 0) the gain is (0, 10, 0), the moment about the pin of
    // that force acting at the centre of gravity.
    double m[3], f[3];
    elem::cross(k, r, m);
    for (int i = 0; i < 3; ++i) f[i] = k[i], m[i] += k[i + 3];
    // Force and moment are turned by the same matrix, after the shift, because r and k are both in
    // global axes.
    for (int i = 1; i <= 3; ++i) {
        out[i - 1] = TSTEP.DEFLT(i, 1) * f[0] + TSTEP.DEFLT(i, 2) * f[1] + TSTEP.DEFLT(i, 3) * f[2];
        out[i + 2] = TSTEP.DEFLT(i, 1) * m[0] + TSTEP.DEFLT(i, 2) * m[1] + TSTEP.DEFLT(i, 3) * m[2];
    }
}

}  // namespace

void DUMP(int IJ2, int NSI, int NCS) {
    DumpState& st = DMPSTA;
    if (!elem::option(opt::TRCE)) return;
    if (!st.looked) {
        st.looked = true;
        st.setting = traceSetting("DUMP");
    }
    const TraceSetting& t = st.setting;
    if (t.entry == 0) return;
    // Has to stand before the ELMTAB lookup below, which uses IJ2 as an index.
    if (IJ2 < 1 || IJ2 >= model::kElementCapacity) return;
    if (t.integers(1) > 0) rf::write(IOUNIT.LDEBUG, "(' *',A,'*',' IJ2 NSI NCS',3I5)", {"DUMP    ", IJ2, NSI, NCS});
    const int type = std::abs(ELMTAB.ELEM(6, IJ2));
    // The second and third trace integers narrow the output to one element type and one immersion
    // code; zero or less means no restriction. Elements turned away here also stay out of TOTEX,
    // while the debug line above is written regardless.
    if (t.integers(2) > 0 && type != t.integers(2)) return;
    if (t.integers(3) > 0 && NCS != t.integers(3)) return;

    const int lp = IOUNIT.LPRINT;
    const ElementWork& w = ELMWRK;
    const int s = std::clamp(NSI, 1, 3);
    const double deg = sp(57.29578);
    rf::write(lp, "('1',A,A,I2,A,F8.3,A,F5.3)",
              {"DETAILED DIAGNOSTICS OF EACH ELEMENT ON", " STRUCTURE", NSI, " AT TIME=", TSTEP.TIMNOW, " TIME STEP=",
               TSTEP.DT(4)});
    rf::writeLine(lp, " " + std::string(86, '*'));
    rf::writeLine(lp, "                        X            Y            Z           WX           WY           WZ");
    rf::writeLine(lp, " " + std::string(78, '-'));
    auto motion = [&](const char* label, const FMatrix<double, 6, 3>& m) {
        rf::write(lp, "(1X,A,6F13.3)",
                  {label, m(1, s), m(2, s), m(3, s), m(4, s) * deg, m(5, s) * deg, m(6, s) * deg});
    };
    motion("POSITION    ", STRDAT.POSN);
    motion("VELOCITY    ", STRDAT.VEL);
    motion("ACCELERATION", STRDAT.ACC);
    double pin[6] = {0, 0, 0, 0, 0, 0};
    if (RKRDAT.NCNPT == 1) {
        double a[3], al[3], om[3], r[3], t1[3], t2[3], t3[3];
        for (int i = 1; i <= 3; ++i) {
            a[i - 1] = STRDAT.ACC(i, s), al[i - 1] = STRDAT.ACC(i + 3, s), om[i - 1] = STRDAT.VEL(i + 3, s);
            r[i - 1] = TSTEP.RPIN(i) - STRDAT.POSN(i, s);
        }
        // Rigid-body acceleration of the pin: a + al x r + om x (om x r). With om = (0, 0, 2), r =
        // (3, 0, 0) and the rest zero, t2 = (0, 6, 0) and t3 = (-12, 0, 0), pointing back to the
        // reference point. Without the single pin contact the row prints zeros.
        elem::cross(al, r, t1);
        elem::cross(om, r, t2);
        elem::cross(om, t2, t3);
        for (int i = 0; i < 3; ++i) pin[i] = a[i] + t1[i] + t3[i], pin[i + 3] = al[i];
    }
    rf::write(lp, "(13X,6F13.3)", {pin[0], pin[1], pin[2], pin[3], pin[4], pin[5]});
    rf::writeLine(lp, "");
    rf::writeLine(lp, "");

    rf::writeLine(lp, " EL NO. L.C. CASE       1          2          3          4          5          6          7      ");
    rf::writeLine(lp, "                        8          9         10         11         12         13         14");
    rf::writeLine(lp, " " + std::string(95, '-'));
    const FArray<double, 14>& c = w.COUT;
    rf::write(lp, "(3I5,1P,7E11.3)", {IJ2, ELMTAB.ELEM(3, IJ2), NCS, c(1), c(2), c(3), c(4), c(5), c(6), c(7)});
    rf::write(lp, "(15X,1P,7E11.3)", {c(8), c(9), c(10), c(11), c(12), c(13), c(14)});

    rf::writeLine(lp, "                              X            Y            Z           WX           WY           WZ");
    rf::writeLine(lp, " " + std::string(78, '-'));
    rf::write(lp, "(1X,A,3F13.3)", {"POSITION(LOC AXIS)", w.ORIGG(1), w.ORIGG(2), w.ORIGG(3)});
    rf::write(lp, "(1X,A,6F13.3)",
              {"VELOCITY(LOC ORGN)", w.VEL1(1), w.VEL1(2), w.VEL1(3), w.VEL2(1), w.VEL2(2), w.VEL2(3)});
    rf::write(lp, "(1X,A,6F13.3)",
              {"ACCELERATION(ORGN)", w.ACCL(1), w.ACCL(2), w.ACCL(3), w.ACCL(4), w.ACCL(5), w.ACCL(6)});

    rf::writeLine(lp, "   A D D E D    M A S S    M A T R I X      HYDROSTATIC  DRAG       SLAM    CENTRIFUGAL  INERTIA ");
    rf::writeLine(lp, "                                              FORCE       FORCE     FORCE(AM) FORCE(AM)   FORCE(AM) ");
    rf::writeLine(lp, " " + std::string(117, '-'));
    rf::writeLine(lp, " L O C A L ");
    // The 11X leaves the centrifugal column blank, since that force is printed in global axes
    // only.
    for (int i = 1; i <= 6; ++i)
        rf::write(lp, "(1P,9E11.3,11X,E11.3)",
                  {w.ADDL(i, 1), w.ADDL(i, 2), w.ADDL(i, 3), w.ADDL(i, 4), w.ADDL(i, 5), w.ADDL(i, 6), w.HSTL(i),
                   w.DRGL(i), w.SLML(i), w.AMIL(i)});
    rf::writeLine(lp, "");
    rf::writeLine(lp, " G L O B A L");
    for (int i = 1; i <= 6; ++i)
        rf::write(lp, "(1P,11E11.3)",
                  {w.ADDG(i, 1), w.ADDG(i, 2), w.ADDG(i, 3), w.ADDG(i, 4), w.ADDG(i, 5), w.ADDG(i, 6), w.HSTG(i),
                   w.DRGG(i), w.SLMG(i), w.CFGG(i), w.AMIG(i)});
    rf::writeLine(lp, "");

    if (NSI == 2 || RKRDAT.NCNPT == 0) return;
    if (IJ2 == 1) st.TOTEX.fill(0.0);
    double r[3];
    for (int i = 1; i <= 3; ++i) r[i - 1] = TSTEP.RPIN(i) - STRDAT.POSN(i, 1);
    double moved[5][6];
    // This order fixes the last five columns of the closing table: hydrostatic, drag, slam,
    // centrifugal, inertia.
    const Vec6* kinds[5] = {&w.HSTG, &w.DRGG, &w.SLMG, &w.CFGG, &w.AMIG};
    for (int k = 0; k < 5; ++k) {
        toPin(kinds[k]->data(), r, moved[k]);
        for (int i = 1; i <= 6; ++i) st.TOTEX(i) += moved[k][i - 1];
    }
    const LoadGenerationVectors& lg = LDGVEC;
    for (int i = 1; i <= 6; ++i) rf::write(lp, "(1P,3E11.3)", {w.WRK66(i, 1), w.WRK66(i, 2), lg.TOTINR(i)});
    rf::writeLine(lp, "");
    double totinr[6];
    // TOTINR is moved like the element forces so that it can be compared with TOTEX; the lines
    // above show it before the move.
    toPin(lg.TOTINR.data(), r, totinr);
    rf::writeLine(lp, " A T   R P I N");
    rf::writeLine(lp, "                      GYRO       MASS*A     TOTINR          TOTEX");
    rf::writeLine(lp, "");
    // TOTEX already includes this element, whose five separate contributions follow it on the same
    // row.
    for (int i = 1; i <= 6; ++i)
        rf::write(lp, "(22X,1P,9E11.3)",
                  {lg.GYRO(i), lg.MASSA(i), totinr[i - 1], st.TOTEX(i), moved[0][i - 1], moved[1][i - 1],
                   moved[2][i - 1], moved[3][i - 1], moved[4][i - 1]});
}

}  // namespace osk
