/*
 * Assembles the linear system from which an evaluation's accelerations are solved. APPCON copies
 * the structures' equations from STFMAT and ACCN, lets rockerEquation add the rocker rotation as
 * the last unknown when NROKIN is 2 or more, and has connection border the matrix with six rows
 * and columns per connection, whose unknowns are the forces and moments it carries. The driver
 * runs FRKSHN and APPBC first, because their terms must already be in those arrays. ACCN holds
 * forces until the driver overwrites it with the solution.
 */
#include "launch/equations.h"

#include <algorithm>
#include <cmath>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/geom3.h"
#include "launch/launchstate.h"
#include "loads/strforces.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using namespace launch::geom;

// S of S v = v x r.
Mat3 leverMatrix(const Vector3& r) {
    // Only off-diagonal entries are set, so Mat3 must start at zero. S is skew, so its transpose
    // gives r x v, the moment of a force v acting at arm r.
    Mat3 S;
    S(1, 2) = r[2], S(1, 3) = -r[1];
    S(2, 1) = -r[2], S(2, 3) = r[0];
    S(3, 1) = r[1], S(3, 2) = -r[0];
    return S;
}

// A zero vector comes back unchanged instead of being divided by its length, so coincident nodes
// give a zero axis.
Vector3 unit(const Vector3& v) {
    const double n = std::sqrt(dot(v, v));
    return n > 0.0 ? scale(1.0 / n, v) : v;
}

Vector3 nodePosition(int node, int s) {
    double x = 0.0, y = 0.0, z = 0.0;
    NODEPN(node, s, x, y, z);
    return {x, y, z};
}

// The row buffer limits n to kMaxEquations; APPCON checks the size before it prints.
void printSystem(const char* title, int n) {
    rf::writeLine(IOUNIT.LDEBUG, title);
    double row[kMaxEquations];
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) row[j - 1] = EQNSYS.EQNMAT(i, j);
        rf::write(IOUNIT.LDEBUG, "(A,I4,A,1P,E12.4)", {" ROW NO.", i, " RHS", EQNSYS.EQNRHS(i)});
        rf::write(IOUNIT.LDEBUG, "(A/(1P,6E12.4))",
                  {" COLUMN NO. 1 ... LHS", std::span<const double>(row, static_cast<std::size_t>(n))});
    }
}

// The rocker rotation equation, index n.
void rockerEquation(int n, int level) {
    auto& e = EQNSYS;
    const auto& MR1 = EQNTRM.RGLMM(1);
    const auto& FR1 = EQNTRM.RTOTF(1);
    if (level >= 3)
        rf::write(IOUNIT.LDEBUG, "(A,2I5)", {" ADDING FULL ROCKER EQUATION", LCONTC.LINCON, RKRDAT.NROKIN});
    if (RKRDAT.NCNPT != 0) {
        for (int j = 1; j <= 6; ++j) {
            // Coefficient (5,5) of MR1 is the rocker's own rotation and goes on the diagonal
            // (n,n), not into the coupling with structure 2.
            if (j == 5) continue;
            e.EQNMAT(n, 6 + j) = MR1(5, j);
            e.EQNMAT(6 + j, n) = MR1(j, 5);
        }
        for (int j = 1; j <= 12; ++j) {
            e.EQNMAT(n, j) += e.R13(j);
            e.EQNMAT(j, n) += e.C13(j);
        }
        e.EQNMAT(n, n) = MR1(5, 5) + e.D13;
        e.EQNRHS(n) = FR1(5) + e.B13;
    } else {
        // Here the coupling terms are moved from the rocker pin to structure 2's reference
        // position, r being the arm from that position to the pin.
        const Vector3 r = sub({TSTEP.RPIN(1), TSTEP.RPIN(2), TSTEP.RPIN(3)}, motion(STRDAT.POSN, 1, 2));
        Mat3 Dt;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) Dt(i, j) = TSTEP.DEFLT(j, i);
        const Mat3 lower = mul(transpose(leverMatrix(r)), Dt);
        // T v for v = (v1, v2): (Dt v1, lower v1 + Dt v2).
        auto transfer = [&](const double* v, double* out) {
            const Vector3 v1 = {v[0], v[1], v[2]}, v2 = {v[3], v[4], v[5]};
            const Vector3 t1 = times(Dt, v1), t2 = add(times(lower, v1), times(Dt, v2));
            for (int i = 0; i < 3; ++i) out[i] = t1[static_cast<std::size_t>(i)], out[i + 3] = t2[static_cast<std::size_t>(i)];
        };
        double m[6], c[6], tm[6], tc[6];
        for (int j = 1; j <= 6; ++j) m[j - 1] = MR1(5, j), c[j - 1] = MR1(j, 5);
        // The fifth term is the rocker's own rotation again, so it is cleared before the transfer
        // could spread it over structure 2's components.
        m[4] = c[4] = 0.0;
        transfer(m, tm);
        transfer(c, tc);
        for (int j = 1; j <= 6; ++j) {
            e.EQNMAT(n, 6 + j) = tm[j - 1];
            e.EQNMAT(6 + j, n) = tc[j - 1];
        }
        e.EQNMAT(n, n) = MR1(5, 5);
        const Vector3 w = motion(STRDAT.VEL, 4, 2);
        // The pin's centripetal acceleration, w x (w x r), is known from the current velocities,
        // so its product with the coupling terms moves to the right-hand side.
        e.EQNRHS(n) = FR1(5) - dot({tm[0], tm[1], tm[2]}, cross(w, cross(w, r)));
    }
}

// The six constraint equations of connection i.
void connection(int i) {
    auto& e = EQNSYS;
    const auto& rec = TRKDAT.CONREC;
    const int nstruc = std::clamp(STRDAT.NSTRUC, 0, 3);
    const int c0 = 6 * nstruc + 6 * (i - 1);
    const int type = RKRDAT.connectionTypes(i);
    Mat3 H;
    // The identity stays in force for types 0 and 3, and for a connection whose structures or axis
    // nodes are out of range.
    for (int k = 1; k <= 3; ++k) H(k, k) = 1.0;
    const auto validNode = [](int node) { return node >= 1 && node <= MODCON.NNODE; };
    const auto validStructure = [&](int s) { return s >= 1 && s <= nstruc; };
    if (type != 0 && type != 3 && validStructure(rec(1, i)) && validStructure(rec(5, i)) &&
        validNode(rec(2, i)) && validNode(rec(3, i)) && validNode(rec(6, i)) && validNode(rec(7, i))) {
        const Vector3 a1 = unit(sub(nodePosition(rec(3, i), rec(1, i)), nodePosition(rec(2, i), rec(1, i))));
        const Vector3 a2 = unit(sub(nodePosition(rec(7, i), rec(5, i)), nodePosition(rec(6, i), rec(5, i))));
        if (type == 1) {
            const Vector3 a3 = cross(a1, a2);
            for (int j = 1; j <= 3; ++j) {
                H(1, j) = a1[static_cast<std::size_t>(j - 1)];
                H(2, j) = a2[static_cast<std::size_t>(j - 1)];
                H(3, j) = a3[static_cast<std::size_t>(j - 1)];
            }
        } else if (type == 2) {
            MEMDCM(a1, H.span());
        }
    }
    // Rotations left free: type 0 frees three, type 1 two, type 2 one and type 3 none. They are
    // the first rows of H, so type 2 turns about a1.
    const int released = std::clamp(3 - type, 0, 3);
    CONFRM.CONAX(i) = transpose(H);
    for (int k = 1; k <= 2; ++k) {
        const int s = rec(k == 1 ? 1 : 5, i);
        const int node = rec(k == 1 ? 2 : 6, i);
        if (!validStructure(s) || !validNode(node)) continue;  // fixed reference axes carry no unknowns
        const double sigma = k == 1 ? 1.0 : -1.0;
        const Vector3 P = nodePosition(node, s);
        Vector3 r, rF;
        Mat3 G = H;
        // With this condition structure 2's equations refer to the rocker pin in DEFLT axes, so
        // the arm and the constraint axes are both turned into them; otherwise the arm starts at
        // the structure's own position.
        const bool atPin = s == 2 && RKRDAT.NCNPT > 0;
        if (atPin) {
            rF = sub(P, {TSTEP.RPIN(1), TSTEP.RPIN(2), TSTEP.RPIN(3)});
            Mat3 D;
            for (int a = 1; a <= 3; ++a)
                for (int b = 1; b <= 3; ++b) D(a, b) = TSTEP.DEFLT(a, b);
            r = times(D, rF);
            G = mul(H, transpose(D));
        } else {
            r = rF = sub(P, motion(STRDAT.POSN, 1, s));
        }
        const Mat3 Gt = transpose(G);
        const Mat3 lower = transpose(mul(G, leverMatrix(r)));
        FMatrix<double, 6, 6> B;
        for (int a = 1; a <= 3; ++a)
            for (int b = 1; b <= 3; ++b) {
                B(a, b) = Gt(a, b);
                B(a + 3, b) = lower(a, b);
                // A released rotation carries no moment, so its column is left zero.
                B(a + 3, b + 3) = b <= released ? 0.0 : Gt(a, b);
            }
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b) {
                // The column applies the connection's forces to the structure and the row
                // constrains its acceleration; opposite signs at the two ends make the row a
                // difference of the two motions.
                e.EQNMAT(6 * (s - 1) + a, c0 + b) = sigma * B(a, b);
                e.EQNMAT(c0 + b, 6 * (s - 1) + a) = sigma * B(a, b);
            }
        if (atPin && (TSTEP.NR(1) == 0 || TSTEP.NWINCH == -1)) {
            const int pin = JOBCOM.NRPIN >= 1 && JOBCOM.NRPIN <= 3 ? JOBCOM.NRPIN : 1;
            for (int b = 1; b <= 6; ++b) {
                // Friction follows the connection's share of the normal force in row 9, so this
                // must come after the block above is stored. With FRCDYN 0.1 and an entry of 2 in
                // row 9, row 7 gains 0.2, and a pin height of 3 adds 0.6 to row 11. Only the
                // columns change, which leaves the matrix unsymmetric.
                e.EQNMAT(7, c0 + b) += TRKDAT.FRCDYN * e.EQNMAT(9, c0 + b);
                if (LCONTC.LINCON == 1 && RKRDAT.NROKIN != 2)
                    e.EQNMAT(11, c0 + b) += TRKDAT.FRCDYN * ROCKER.RPST(1, pin) * e.EQNMAT(9, c0 + b);
            }
        }
        const Vector3 w = motion(STRDAT.VEL, 4, s);
        // This uses rF and H, not the turned r and G, so that both ends are expressed in the same
        // axes.
        const Vector3 centripetal = times(H, cross(w, cross(w, rF)));
        for (int a = 1; a <= 3; ++a) e.EQNRHS(c0 + a) -= sigma * centripetal[static_cast<std::size_t>(a - 1)];
    }
    // A unit diagonal turns each released row into "moment = 0" and keeps the matrix from being
    // singular there. For type 1, rows 4 and 5 of the connection get 1 and row 6 keeps 0.
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b) e.EQNMAT(c0 + 3 + a, c0 + 3 + b) = a == b && a <= released ? 1.0 : 0.0;
}

}  // namespace

void APPCON(int& N) {
    auto& e = EQNSYS;
    const int level = traceLevel("APPCON");
    if (level >= 1) traceHeading("APPCON");
    const int nstruc = std::clamp(STRDAT.NSTRUC, 0, 3);
    const int nconst = std::max(RKRDAT.NCONST, 0);
    const bool rocker = RKRDAT.NROKIN >= 2;
    // Two structures and one connection need 18 equations, and the rocker makes 19.
    const int n = 6 * (nstruc + nconst) + (rocker ? 1 : 0);
    // N stays 0 until the system is complete, and the driver does not solve with N below 1.
    N = 0;
    e.EQNMAT.fill(0.0);
    e.EQNRHS.fill(0.0);
    if (n > kMaxEquations || nconst > kConnections) {
        rf::write(IOUNIT.LPRINT, "(A,I6,A)",
                  {" **** ANALYSIS ERROR **** THE EQUATIONS OF MOTION NEED", n,
                   " EQUATIONS - AT MOST 30 CAN BE SOLVED (TOO MANY CONNECTIONS)"});
        ++IOUNIT.NFATAL;
        return;
    }
    const int m = 6 * nstruc;
    for (int j = 1; j <= m; ++j) {
        for (int i = 1; i <= m; ++i) e.EQNMAT(i, j) = EQNTRM.STFMAT(i, j);
        // The flat index runs through six components per structure: j = 8 is component 2 of
        // structure 2.
        e.EQNRHS(j) = STRDAT.ACCN((j - 1) % 6 + 1, (j - 1) / 6 + 1);
    }
    if (level >= 5) printSystem("EQN OF MOTION BEFORE APP OF HINGE B.C.", m);
    if (rocker) {
        rockerEquation(n, level);
        if (level >= 5) {
            rf::writeLine(IOUNIT.LDEBUG, "ADDITIONAL EQUATION/COUPLING FOR ROCKER");
            for (int j = 1; j <= 12; ++j)
                rf::write(IOUNIT.LDEBUG, "(A,I4,1P,2E12.4)", {" ROW/COL", j, e.EQNMAT(n, j), e.EQNMAT(j, n)});
            rf::write(IOUNIT.LDEBUG, "(A,1P,E12.4,A,E12.4)", {" DIAG", e.EQNMAT(n, n), " RHS", e.EQNRHS(n)});
        }
    }
    for (int i = 1; i <= nconst; ++i) connection(i);
    if (nconst > 0 && level >= 2) printSystem("EQN OF MOTION AFTER  APP OF HINGE B.C.", n);
    N = n;
}

}  // namespace osk
