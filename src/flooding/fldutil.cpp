#include "flooding/fldutil.h"

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "model/kernels/nodepos.h"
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

}  // namespace osk::flood
