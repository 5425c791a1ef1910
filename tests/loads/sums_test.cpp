// The general sum: added mass and loads to global axes about the reference
// point, the centripetal force of the added mass, Froude-Krylov and wave inertia
// about the centre of buoyancy; and the clearing of the structure totals.
#include <gtest/gtest.h>

#include <cmath>

#include "loads/elmwrk.h"
#include "loads/waves.h"
#include "loads_fixture.h"
#include "model/launchblocks.h"

namespace osk::loadtest {
namespace {

class Sums : public LoadsFixture {
protected:
    // Element axes x = global Y, y = -X, z = Z; ORIGG (2, 0, -3).
    void SetUp() override {
        LoadsFixture::SetUp();
        ElementWork& w = ELMWRK;
        const double C[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};  // columns: element axes in global components
        const double r[3] = {2, 0, -3};
        w.ORIGG(1) = r[0], w.ORIGG(2) = r[1], w.ORIGG(3) = r[2];
        double R[3][3] = {{0, r[2], -r[1]}, {-r[2], 0, r[0]}, {r[1], -r[0], 0}};  // R v = v x r
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                w.TRN6(i + 1, j + 1) = C[i][j];
                w.TRN6(i + 4, j + 4) = C[i][j];
                double rc = 0;
                for (int k = 0; k < 3; ++k) rc += R[i][k] * C[k][j];
                w.TRN6(i + 4, j + 1) = rc;
                w.LOCDC(i + 1, j + 1) = C[j][i];
            }
        w.ADDL(2, 2) = 100.0;
    }
};

TEST_F(Sums, AddedMassMovesToTheReferencePoint) {
    SSGNRL(1, 1);
    const ElementWork& w = ELMWRK;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            double want = 0.0;
            if (i == 1 && j == 1) want = 100;
            if ((i == 1 && j == 5) || (i == 5 && j == 1)) want = 300;
            if (i == 5 && j == 5) want = 900;
            EXPECT_NEAR(w.ADDG(i, j), want, 1e-9) << i << "," << j;
            EXPECT_NEAR(FRCSUM.ADDM(i, j), want, 1e-9);
        }
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(w.CFGG(i), 0.0);  // at rest
    SSGNRL(1, 1);
    EXPECT_NEAR(FRCSUM.ADDM(5, 5), 1800, 1e-9);  // the sums add up
}

// Turning about global Z at 1 rad/s the added mass at the element feels the
// centripetal acceleration -(2, 0, 0) of its point relative to the reference.
TEST_F(Sums, CentripetalForceOfTheAddedMass) {
    ELMWRK.SOMG(3) = 1.0;
    SSGNRL(1, 1);
    EXPECT_NEAR(ELMWRK.CFGG(1), -200.0, 1e-9);
    EXPECT_NEAR(ELMWRK.CFGG(5), -600.0, 1e-9);
    EXPECT_NEAR(FRCSUM.CFGF(1), -200.0, 1e-9);
}

TEST_F(Sums, LocalVectorsGoToGlobalAxes) {
    ElementWork& w = ELMWRK;
    w.HSTL(1) = 10.0;  // along element x = global Y
    w.DRGL(2) = 5.0;   // along element y = global -X
    SSGNRL(1, 1);
    EXPECT_NEAR(w.HSTG(2), 10.0, 1e-12);
    // Moment about the reference point: the force acts at the origin, r = ORIGG from it.
    EXPECT_NEAR(w.HSTG(4), -30.0, 1e-12);
    EXPECT_NEAR(w.HSTG(6), -20.0, 1e-12);
    EXPECT_NEAR(w.DRGG(1), -5.0, 1e-12);
    EXPECT_NEAR(FRCSUM.HSTF(2), 10.0, 1e-12);
    EXPECT_NEAR(FRCSUM.DRGF(1), -5.0, 1e-12);
    // No waves: no Froude-Krylov or wave inertia.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(w.FRKL(i) + w.WVIL(i) + FRCSUM.FRKF(i) + FRCSUM.WVIF(i), 0.0);
}

TEST_F(Sums, FroudeKrylovAndWaveInertiaActAtTheCentreOfBuoyancy) {
    WAVTAB.NWAVE = 1;
    ElementWork& w = ELMWRK;
    w.HSTL(3) = 3.0 * MODCON.GRAVTY;  // displaced mass 3
    for (int i = 1; i <= 3; ++i) w.ACCL(i) = 0.5 * i;
    SECPRP.XB = 1.0, SECPRP.YB = 4.0, SECPRP.ZB = -1.0;
    w.COUT(14) = 0.5;
    for (int nsi : {1, 4}) {
        SCOPED_TRACE(nsi);
        STRDAT.POSN(1, 1) = 1.0;
        RKRDAT.POSNRP(1) = 3.0;
        SSGNRL(nsi, 1);
        const double ref = nsi == 4 ? 3.0 : 1.0;
        const double cbg[3] = {1.0 + 2.0 - ref, 4.0, -0.5 - 3.0};
        const double cbl[3] = {cbg[1], -cbg[0], cbg[2]};
        for (int i = 1; i <= 3; ++i) EXPECT_NEAR(w.CBLOC(i), cbl[i - 1], 1e-12);
        EXPECT_NEAR(w.FRKL(1), 1.5, 1e-12);
        EXPECT_NEAR(w.FRKL(3), 4.5, 1e-12);
        const double f[3] = {w.FRKL(1), w.FRKL(2), w.FRKL(3)};
        EXPECT_NEAR(w.FRKL(4), cbl[1] * f[2] - cbl[2] * f[1], 1e-12);
        EXPECT_NEAR(w.FRKL(6), cbl[0] * f[1] - cbl[1] * f[0], 1e-12);
        // Wave inertia: ADDL ACCL, with its moment about the same lever.
        EXPECT_NEAR(w.WVIL(2), 100.0, 1e-12);
        const double g[3] = {w.WVIL(1), w.WVIL(2), w.WVIL(3)};
        EXPECT_NEAR(w.WVIL(4), cbl[1] * g[2] - cbl[2] * g[1], 1e-12);
        EXPECT_NEAR(w.WVIL(5), cbl[2] * g[0] - cbl[0] * g[2], 1e-12);
        EXPECT_NEAR(w.WVIL(6), cbl[0] * g[1] - cbl[1] * g[0], 1e-12);
    }
}

TEST_F(Sums, ClearingTheTotalsLeavesTheCableForces) {
    ForceSums& f = FRCSUM;
    for (Vec6* v : {&f.HSTF, &f.DRGF, &f.SLMF, &f.CFGF, &f.AMIF, &f.FRKF, &f.WVIF, &f.DIFF, &f.DMPF, &f.HAWF})
        v->fill(7.0);
    f.ADDM.fill(7.0);
    ELMWRK.AMIL.fill(7.0);
    ELMWRK.CFGG.fill(7.0);
    ELMWRK.AMIG.fill(7.0);
    ZERSFR();
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(f.HSTF(i) + f.DRGF(i) + f.SLMF(i) + f.CFGF(i) + f.AMIF(i) + f.FRKF(i) + f.WVIF(i) + f.DIFF(i) +
                      f.DMPF(i),
                  0.0);
        EXPECT_EQ(f.HAWF(i), 7.0);
        EXPECT_EQ(ELMWRK.AMIL(i) + ELMWRK.CFGG(i), 0.0);
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(f.ADDM(i, j), 0.0);
    }
    for (int i = 1; i <= 22; ++i) WPLSUM(i) = i;
    clearWaterplaneSums();
    for (int i = 1; i <= 22; ++i) EXPECT_EQ(WPLSUM(i), i >= 17 && i <= 19 ? i : 0.0) << i;
}

}  // namespace
}  // namespace osk::loadtest
