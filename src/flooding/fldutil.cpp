#include "flooding/fldutil.h"

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/vecmat.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk::flood {

bool flotationRun() { return JOBCOM.IPROG == 2 || (JOBCOM.IPROG == 3 && JOBCOM.IOPT(opt::FLTE) != 0); }

void modelPosition(int node, double (&x)[3]) {
    if (node >= 1 && node <= MODCON.NNODE) {
        x[0] = NODTAB.X(node);
        x[1] = NODTAB.Y(node);
        x[2] = NODTAB.Z(node);
    } else {
        x[0] = x[1] = x[2] = 0.0;
    }
}

int eccentricLength(int n1, int n2, int e, double& length, double& a1, double& a2, double (&ends)[6]) {
    double x1[3], x2[3];
    modelPosition(n1, x1);
    modelPosition(n2, x2);
    int flag = 0;
    ELAXES(n1, n2, 1, 2, e, flag, x1[0], x1[1], x1[2], x2[0], x2[1], x2[2]);
    const double ecc1 = ECCWRK(1), ecc2 = ECCWRK(2);
    if (length - ecc1 + ecc2 > 0.0) {
        length = length - ecc1 + ecc2;
        a1 = ecc1;
        a2 = (JOBCOM.LFEMOD & 1) != 0 ? -ecc2 : ecc2;
    } else {
        a1 = a2 = 0.0;
    }
    for (int i = 0; i < 3; ++i) {
        ends[i] = x1[i];
        ends[3 + i] = x2[i];
    }
    return flag;
}

bool ownEccentricities(int e, int flag) { return e >= 1 && e <= STRDAT.importedElements && flag == 0; }

void floodedStretch(int type, int e, FloodedStretch& stretch) {
    FloodedStretch& f = stretch;
    const bool haveElement = e >= 1 && e <= model::kMaxElements;
    const int n1 = haveElement ? ELMTAB.ELEM(1, e) : 0, n2 = haveElement ? ELMTAB.ELEM(2, e) : 0;
    const int geo = haveElement ? ELMTAB.ELEM(5, e) : 0;
    const bool haveGeometry = geo >= 1 && geo <= MODCON.NGEOM;
    modelPosition(n1, f.node1);
    modelPosition(n2, f.node2);
    VCOPY(f.x1, f.node1, 3);
    VCOPY(f.x2, f.node2, 3);
    double d[3];
    VSUB(d, f.x2, f.x1, 3);
    VNORM(d, f.length, 3);
    double a1 = haveGeometry ? GEOTAB.P(4, geo) : 0.0, a2 = haveGeometry ? GEOTAB.P(5, geo) : 0.0;
    const bool eccentric = (JOBCOM.IECCNT & 1) != 0;
    const bool femConverted = (JOBCOM.LFEMOD & 1) != 0;
    bool cut = type == 0 && (!eccentric || femConverted);
    if (eccentric && haveElement) {
        const double nodal = f.length;
        double length = nodal, ecc1 = a1, ecc2 = a2, ends[6];
        const int flag = eccentricLength(n1, n2, e, length, ecc1, ecc2, ends);
        // An element with eccentricities of its own takes them, once; in a converted
        // model the end values of an element without them are its tube's offsets.
        if (ownEccentricities(e, flag) || !femConverted) {
            cut = false;
            f.length = length;
            if (nodal - ECCWRK(1) + ECCWRK(2) > 0.0)
                for (int i = 0; i < 3; ++i) {
                    f.x1[i] = ends[i];
                    f.x2[i] = ends[3 + i];
                }
        }
    }
    if (cut && f.length - a1 - a2 > 0.0) {
        double axis[3], span = 0.0;
        VSUB(axis, f.x2, f.x1, 3);
        VNORM(axis, span, 3);
        if (span > 0.0) {
            VAXPY(a1 / span, f.x1, axis, 3);
            VAXPY(-a2 / span, f.x2, axis, 3);
        }
        f.length -= a1 + a2;
    }
}

}  // namespace osk::flood
