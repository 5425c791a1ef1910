#include "model/kernels/nodepos.h"

#include <cmath>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/ecctab.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Global position of the relative vector d of structure nsi (1-3) or of the rocker system (4).
void placeRelative(int nsi, const double (&d)[3], double& x, double& y, double& z) {
    double g[3];
    if (nsi == 4) {
        const RockerBlock& r = RKRDAT;
        for (int i = 1; i <= 3; ++i)  // RPREF^T d
            g[i - 1] = r.RPREF(1, i) * d[0] + r.RPREF(2, i) * d[1] + r.RPREF(3, i) * d[2] + r.POSNRP(i);
    } else {
        const TimeStepBlock& t = TSTEP;
        for (int i = 1; i <= 3; ++i)
            g[i - 1] = t.XREF(i, nsi) * d[0] + t.YREF(i, nsi) * d[1] + t.ZREF(i, nsi) * d[2] + STRDAT.POSN(i, nsi);
    }
    x = g[0];
    y = g[1];
    z = g[2];
}

// The reference point of structure nsi (1-3: CGST, 4: CGSTRP), element i.
double referencePoint(int nsi, int i) { return nsi == 4 ? RKRDAT.CGSTRP(i) : STRDAT.CGST(i, nsi); }

// Trace level of NODEPN for this call.  With TRACE cards its entry gives the
// level, integer 2 (when positive) the one structure and integers 3-6 (when any
// is not 0) the nodes to trace; a call they exclude takes the TRC1 flag.
// The entry is looked up once per run: the trace cards are read before any node
// is placed, and the element loops place every node of every element.
struct NodepnTraceCache {
    bool known = false;
    TraceSetting setting;
};
OSK_BLOCK(NodepnTraceCache, NODTRC);

int nodepnTraceLevel(int n, int nsi) {
    const int trc1 = JOBCOM.IOPT(opt::TRC1) != 0 ? 1 : 0;
    if (JOBCOM.IOPT(opt::TRCE) == 0) return trc1;
    if (!NODTRC.known) {
        NODTRC.setting = traceSetting("NODEPN");
        NODTRC.known = true;
    }
    const TraceSetting& t = NODTRC.setting;
    if (t.entry == 0) return trc1;
    if (t.integers(2) > 0 && t.integers(2) != nsi) return trc1;
    bool anyNode = false, nodeListed = false;
    for (int j = 3; j <= 6; ++j) {
        anyNode = anyNode || t.integers(j) != 0;
        nodeListed = nodeListed || t.integers(j) == n;
    }
    if (anyNode && !nodeListed) return trc1;
    return t.level;
}

void traceLine(const char* label, const double* v, int n) {
    switch (n) {
        case 3: rf::write(IOUNIT.LDEBUG, "(A,3F12.6)", {label, v[0], v[1], v[2]}); break;
        default: rf::write(IOUNIT.LDEBUG, "(A,6F12.6)", {label, v[0], v[1], v[2], v[3], v[4], v[5]}); break;
    }
}

void traceNodepn(int level, int n, int nsi, const double (&point)[3], const double (&d)[3], double x, double y,
                 double z) {
    const int lu = IOUNIT.LDEBUG;
    rf::write(lu, "(' *',A,'*',' NSI N',2I5)", {"NODEPN  ", nsi, n});
    if (level >= 3 && nsi >= 1 && nsi <= 4) {
        traceLine(n == 0 ? " VXX/YZ" : " X Y Z ", point, 3);
        const double ref[3] = {referencePoint(nsi, 1), referencePoint(nsi, 2), referencePoint(nsi, 3)};
        traceLine(" CGST  ", ref, 3);
        traceLine(" XX/Y/Z", d, 3);
        for (int i = 1; i <= 3; ++i) {
            double row[3];
            if (nsi == 4) {
                for (int j = 1; j <= 3; ++j) row[j - 1] = RKRDAT.RPREF(i, j);
            } else {
                row[0] = TSTEP.XREF(i, nsi);
                row[1] = TSTEP.YREF(i, nsi);
                row[2] = TSTEP.ZREF(i, nsi);
            }
            traceLine(i > 1 ? "       " : (nsi == 4 ? " RPREF " : " XREF  "), row, 3);
        }
        if (nsi == 4) {
            traceLine(" POSNRP", RKRDAT.POSNRP.data(), 6);
        } else {
            const double posn[6] = {STRDAT.POSN(1, nsi), STRDAT.POSN(2, nsi), STRDAT.POSN(3, nsi),
                                    STRDAT.POSN(4, nsi), STRDAT.POSN(5, nsi), STRDAT.POSN(6, nsi)};
            traceLine(" POSN  ", posn, 6);
        }
    }
    if (level >= 2) {
        const double r[3] = {x, y, z};
        traceLine(" X Y Z ", r, 3);
    }
}

// The eccentricity entry of element ielem: the entry of the same index when it
// holds the element's user number, else the first entry that does; 0 when none.
int eccentricityEntry(int ielem) {
    const int user = ELMTAB.ELEMNO(ielem);
    if (ielem <= ECCTAB.count && ECCTAB.element(ielem) == user) return ielem;
    return ecctabFirst(user);
}

// Row e (end) of eccentricity entry k, widened to double.
void eccentricity(int k, int e, double (&v)[3]) {
    v[0] = ECCTAB.EX(e, k);
    v[1] = ECCTAB.EY(e, k);
    v[2] = ECCTAB.EZ(e, k);
}

// Model coordinates of node n.  An element word that still holds an unresolved
// user number (its lookup error already counted) may lie beyond the node table:
// it reads as the origin instead of outside the table.
void modelPoint(int n, double (&p)[3]) {
    if (n < 1 || n > model::kNodeCapacity) {
        p[0] = p[1] = p[2] = 0.0;
        return;
    }
    p[0] = NODTAB.X(n);
    p[1] = NODTAB.Y(n);
    p[2] = NODTAB.Z(n);
}

bool isImportedElement(int ielem) { return ielem >= 1 && ielem <= STRDAT.importedElements; }

}  // namespace

void MEMEND(int IREF, int IDIR, int& N1, int& N2) {
    N1 = 0;
    N2 = 0;
    if (IREF < 1 || IREF > model::kElementCapacity) return;
    const int v = ELMREF(IREF);
    const int first = v / 100000;
    if (first == 0 || IDIR < 0) return;
    const int last = first + v % 100000 - 1;
    if (first < 1 || last < first || last > model::kElementCapacity) return;
    if (IDIR == 0) {
        N1 = ELMTAB.ELEM(1, first);
        N2 = ELMTAB.ELEM(2, last);
    } else {
        N1 = ELMTAB.ELEM(2, last);
        N2 = ELMTAB.ELEM(1, first);
    }
}

void NODEPN(int N, int NSI, double& X, double& Y, double& Z) {
    const int level = nodepnTraceLevel(N, NSI);
    double point[3] = {X, Y, Z};
    FArray<double, 3>& last = nodePositionState.dNodepn;
    if (NSI < 1) {
        double p[3];
        modelPoint(N, p);
        X = p[0];
        Y = p[1];
        Z = p[2];
    } else if (NSI <= 4) {
        if (N != 0) modelPoint(N, point);
        double d[3];
        for (int i = 1; i <= 3; ++i) d[i - 1] = point[i - 1] - referencePoint(NSI, i);
        for (int i = 1; i <= 3; ++i) last(i) = d[i - 1];
        placeRelative(NSI, d, X, Y, Z);
    }
    if (level >= 1) {
        const double d[3] = {last(1), last(2), last(3)};
        traceNodepn(level, N, NSI, point, d, X, Y, Z);
    }
}

void NODEEC(int N, int IEND, int NSI, int IELEM, double& X, double& Y, double& Z, double& ECC) {
    double e[3] = {0.0, 0.0, 0.0};
    ECC = 0.0;
    if (NSI == 1 && IELEM <= STRDAT.importedElements && IELEM >= 1) {
        const int k = eccentricityEntry(IELEM);
        if (k != 0) {
            eccentricity(k, IEND, e);
            ECC = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
        }
    }
    if (NSI < 1 || NSI > 3) return;
    FArray<double, 3>& last = nodePositionState.dNodeec;
    if (N >= 0) {
        double p[3] = {X, Y, Z};
        if (N > 0) modelPoint(N, p);
        for (int i = 1; i <= 3; ++i) last(i) = p[i - 1] - STRDAT.CGST(i, NSI) + e[i - 1];
    }
    const double d[3] = {last(1), last(2), last(3)};
    placeRelative(NSI, d, X, Y, Z);
}

void ELAXES(int N1, int N2, int IE1, int IE2, int IELEM, int& IFLAG, double& X1, double& Y1, double& Z1, double& X2,
            double& Y2, double& Z2) {
    double p1[3], p2[3];
    modelPoint(N1, p1);
    modelPoint(N2, p2);
    ECCWRK.fill(0.0);
    if (!isImportedElement(IELEM)) return;
    auto plainEnds = [&] {
        X1 = p1[0], Y1 = p1[1], Z1 = p1[2];
        X2 = p2[0], Y2 = p2[1], Z2 = p2[2];
    };
    const int k = eccentricityEntry(IELEM);
    if (k == 0) {
        plainEnds();
        IFLAG = 1;
        return;
    }
    double e1[3], e2[3], axis[3];
    eccentricity(k, IE1, e1);
    eccentricity(k, IE2, e2);
    VSUB(axis, p2, p1, 3);
    double len = 0.0;
    VNORM(axis, len, 3);
    const double tiny = sp(1.0E-10) * len;
    if (std::fabs(e1[0]) + std::fabs(e1[1]) + std::fabs(e1[2]) < tiny &&
        std::fabs(e2[0]) + std::fabs(e2[1]) + std::fabs(e2[2]) < tiny) {
        plainEnds();
        return;
    }
    double r[9], l1[3], l2[3], rp1[3], rp2[3], dl[3];
    MEMDCM(axis, r);
    MATVEC(r, e1, l1, 3);
    MATVEC(r, e2, l2, 3);
    MATVEC(r, p2, rp2, 3);
    MATVEC(r, p1, rp1, 3);
    VSUB(dl, rp2, rp1, 3);
    X1 = p1[0] + e1[0], Y1 = p1[1] + e1[1], Z1 = p1[2] + e1[2];
    X2 = p2[0] + e2[0], Y2 = p2[1] + e2[1], Z2 = p2[2] + e2[2];
    // A member of zero length has no axis: its axial components stay 0.
    if (len > 0.0) {
        double a1 = 0.0, a2 = 0.0;
        VDOT(l1, dl, a1, 3);
        VDOT(l2, dl, a2, 3);
        ECCWRK(1) = a1 / len;
        ECCWRK(2) = a2 / len;
    }
    for (int i = 1; i <= 3; ++i) {
        ECCWRK(2 + i) = e1[i - 1];
        ECCWRK(5 + i) = e2[i - 1];
        ECCWRK(8 + i) = l1[i - 1];
        ECCWRK(11 + i) = l2[i - 1];
    }
}

}  // namespace osk
