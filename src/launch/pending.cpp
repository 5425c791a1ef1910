#include "launch/pending.h"

#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {

// not yet implemented: launch records.
void NODREC() {}
void TIMHIS(int, int) {}
// not yet implemented: connection axes, barge composite centre and hinge nodes.
void CABCCG() {}
void launch::CONCON() {}
void CHIMNE(int) {}
// not yet implemented: track positions and lead-barge impact.
void HMOMON(int) {}
// not yet implemented: rocker operation and separation.
void CTNDOF() {}
// not yet implemented: friction and winch forces.
void FRKSHN() {}
// not yet implemented: rocker boundary conditions.
void APPBC() {}
// not yet implemented: reactions and local accelerations.
void CRREAC() {}
void CREACT() {}
void CLOCSY() {}
void CPYACC() {}
// not yet implemented: track reactions in rocker-pin axes.
void CHLINC(int) {}

// not yet implemented: structure force terms and totals.
void DDDFRC(int, int) {}
void LNSFRC(int, int) {}
void RDMFRC(int, int) {}
void SUMRAM(int, int) {}
// Stand-in until the force totals are built: the structure's rigid-body mass
// matrix at its centre of gravity in global axes, and its weight with the force
// kinds of FRCSUM; nothing for the rockers.
void SUMFAM(int NSI, int) {
    if (NSI < 1 || NSI > 3) return;
    const int o = 6 * (NSI - 1);
    const double m = STRDAT.SMASS(NSI);
    auto& M = LSUMS.STFMAT;
    for (int i = 1; i <= 3; ++i) M(o + i, o + i) = m;
    // Inertia in body axes (packed IXX, IXY, IXZ, IYY, IYZ, IZZ) to global axes.
    const auto& I = STRDAT.STRINR;
    const double body[3][3] = {{I(1, NSI), I(2, NSI), I(3, NSI)},
                               {I(2, NSI), I(4, NSI), I(5, NSI)},
                               {I(3, NSI), I(5, NSI), I(6, NSI)}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            double v = 0.0;
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l) v += TSTEP.TR(i, NSI, k) * body[k - 1][l - 1] * TSTEP.TR(j, NSI, l);
            M(o + 3 + i, o + 3 + j) = v + FRCSUM.ADDM(3 + i, 3 + j);
        }
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j)
            if (i <= 3 || j <= 3) M(o + i, o + j) += FRCSUM.ADDM(i, j);
        const auto& f = FRCSUM;
        STRDAT.ACCN(i, NSI) = f.HSTF(i) + f.DRGF(i) + f.SLMF(i) + f.CFGF(i) + f.AMIF(i) + f.FRKF(i) + f.WVIF(i) +
                              f.DIFF(i) + f.DMPF(i) + f.HAWF(i);
    }
    STRDAT.ACCN(3, NSI) -= m * MODCON.GRAVTY;
}
// not yet implemented: the launch element loop.
void launchElementLoop(int, double&, double&, LaunchElementHook, void*) {}
// not yet implemented: trapezoid and plate loads.
void CLTRAP(int, int, int& NCS, double&, double&) { NCS = 7; }
void DATRAP(int, int, int) {}
void HLPPPL(int, int, int& NCS, double&, double&, int, int) { NCS = 7; }

// not yet implemented: member flooding.
int floodedMemberCount(int) { return 0; }
void clearBallastTotals() {}
void CFTUBE(int, int, int& ICODE, int) { ICODE = 0; }
void CFVTUB(int, int, int, int& ICODE) { ICODE = 0; }
void CFBOPV() {}
void CFIINV() {}
void CFINTE() {}
void VTUBWR(int, int) {}
void VTUBPR() {}
void writeBallastRecord(int) {}

}  // namespace osk
