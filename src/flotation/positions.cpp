// Positions of the flotation structures: the matrices of their angles, the
// position sets of an analysis (RESETP), the prescribed increments (ROTTRA) and
// the jacket and barge combined into one body (COMBBJ).
#include <algorithm>
#include <vector>

#include "flooding/combinedbarge.h"
#include "flotation/flotation.h"
#include "flotation/geometry.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/kernels/vecmat.h"
#include "model/launchblocks.h"
#include "model/modmsg.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace flotation {

Mat3 globalToBody(double roll, double pitch, double yaw) {
    const double angles[3] = {roll, pitch, yaw};
    Mat3 t;
    ROTMAT(angles, t.span());
    return t;
}

Vec3 anglesOf(const Mat3& t) {
    double angles[3];
    ROTANG(angles, t.span());
    return {angles[0], angles[1], angles[2]};
}

Mat3 mul(const Mat3& a, const Mat3& b) {
    Mat3 c;
    MMULT(a.span(), b.span(), c.span(), 3);
    return c;
}

Mat3 transpose(const Mat3& a) {
    Mat3 t;
    MTRAN(t.span(), a.span(), 3);
    return t;
}

Vec3 times(const Mat3& a, const Vec3& x) {
    Vec3 y{};
    MATVEC(a.span(), x, y, 3);
    return y;
}

Mat3 structureMatrix(int s) {
    Mat3 m;
    for (int i = 1; i <= 3; ++i)
        for (int c = 1; c <= 3; ++c) m(i, c) = TSTEP.TR(i, s, c);
    return m;
}

void setStructureMatrix(int s, const Mat3& bodyToGlobal) {
    for (int i = 1; i <= 3; ++i)
        for (int c = 1; c <= 3; ++c) TSTEP.TR(i, s, c) = bodyToGlobal(i, c);
}

void matrixFromAngles(int s) {
    setStructureMatrix(s, transpose(globalToBody(STRDAT.POSN(4, s), STRDAT.POSN(5, s), STRDAT.POSN(6, s))));
}

}  // namespace flotation

using namespace flotation;

namespace {

int structures() { return std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3); }

void traceResetp(int IAPOS) {
    const int level = traceLevel("RESETP");
    if (level <= 0) return;
    const int ld = IOUNIT.LDEBUG;
    traceHeading("RESETP");
    rf::write(ld, "(A,I6)", {" IAPOS", IAPOS});
    if (level < 2) return;
    for (int s = 1; s <= structures(); ++s) {
        auto row = [&](const char* label, auto&& value) {
            rf::write(ld, "(A,6F12.6)", {label, value(1), value(2), value(3), value(4), value(5), value(6)});
        };
        row(" STPOSB", [&](int i) { return STPOSB(i, s); });
        row(" POSN  ", [&](int i) { return STRDAT.POSN(i, s); });
        for (int c = 1; c <= 3; ++c)
            rf::write(ld, "(A,3F12.6)",
                      {c == 1 ? " XREF " : c == 2 ? " YREF " : " ZREF ", TSTEP.TR(1, s, c), TSTEP.TR(2, s, c),
                       TSTEP.TR(3, s, c)});
    }
}

}  // namespace

void RESETP(int IAPOS, const TrialPositions& table) {
    if (IAPOS < 1 || IAPOS > kTrialSets) return;
    // The table has sets for the jacket and the lead barge only; a trailing
    // barge keeps its position.
    const int n = std::min(structures(), kTrialStructures);
    for (int s = 1; s <= n; ++s) {
        for (int i = 1; i <= 6; ++i) STRDAT.POSN(i, s) = table(i, s, IAPOS);
        matrixFromAngles(s);
    }
    traceResetp(IAPOS);
}

void RESETP(const FMatrix<double, 6, 3>& positions) {
    for (int s = 1; s <= structures(); ++s) {
        for (int i = 1; i <= 6; ++i) STRDAT.POSN(i, s) = positions(i, s);
        matrixFromAngles(s);
    }
    traceResetp(1);
}

void ROTTRA(int IANAL, int IINC) {
    if (IANAL < 1 || IANAL > kMaxAnalyses) return;
    const int k = NADEFS(2, IANAL);
    const int level = traceLevel("ROTTRA");
    if (level > 0) {
        traceHeading("ROTTRA");
        rf::write(IOUNIT.LDEBUG, "(A,4I6)",
                  {" IANAL INC NADEFS(1/2,IANAL)", IANAL, IINC, NADEFS(1, IANAL), NADEFS(2, IANAL)});
    }
    if (k < 1 || k > 6) return;
    const long long number = static_cast<long long>(NADEFS(7, IANAL)) + IINC - 1;
    const double v = static_cast<double>(number) * VALINC(IANAL);
    if (level >= 2)
        rf::write(IOUNIT.LDEBUG, "(A,I6,A,1PE14.6,A,10I6)",
                  {" IINC", IINC, " VALINC", VALINC(IANAL), " NADEFS", NADEFS(1, IANAL), NADEFS(2, IANAL),
                   NADEFS(3, IANAL), NADEFS(4, IANAL), NADEFS(5, IANAL), NADEFS(6, IANAL), NADEFS(7, IANAL),
                   NADEFS(8, IANAL), NADEFS(9, IANAL), NADEFS(10, IANAL)});
    for (int s = 1; s <= structures(); ++s) {
        auto& pos = STRDAT.POSN;
        if (IINC == 1)
            for (int i = 1; i <= 6; ++i) STPOSB(i, s) = pos(i, s);
        if (k <= 3) {
            for (int i = 1; i <= 6; ++i) pos(i, s) = STPOSB(i, s);
            pos(k, s) += v;
            continue;
        }
        // A rotation v about global axis k - 3 through the centre of gravity,
        // after the base orientation; the translations stay where they are.
        const Mat3 base = globalToBody(STPOSB(4, s), STPOSB(5, s), STPOSB(6, s));
        if (v == 0.0) {
            for (int i = 4; i <= 6; ++i) pos(i, s) = STPOSB(i, s);
            setStructureMatrix(s, transpose(base));
            continue;
        }
        double axis[3] = {0.0, 0.0, 0.0};
        axis[k - 4] = v;
        const Mat3 turn = globalToBody(axis[0], axis[1], axis[2]);
        const Mat3 c = mul(base, turn);
        const Vec3 a = anglesOf(c);
        for (int i = 0; i < 3; ++i) pos(4 + i, s) = a[static_cast<std::size_t>(i)];
        setStructureMatrix(s, transpose(c));
        if (level >= 3)
            for (int i = 1; i <= 3; ++i)
                rf::write(IOUNIT.LDEBUG, "(A,9F12.6)",
                          {" B D C", base(i, 1), base(i, 2), base(i, 3), turn(i, 1), turn(i, 2), turn(i, 3), c(i, 1),
                           c(i, 2), c(i, 3)});
    }
}

// ---------------------------------------------------------------- COMBBJ

namespace {

// The symmetric 3 by 3 matrix of six packed inertia terms of structure s.
Mat3 inertiaOf(int s) {
    const auto& r = STRDAT.STRINR;
    Mat3 j;
    j(1, 1) = r(1, s);
    j(1, 2) = j(2, 1) = r(2, s);
    j(1, 3) = j(3, 1) = r(3, s);
    j(2, 2) = r(4, s);
    j(2, 3) = j(3, 2) = r(5, s);
    j(3, 3) = r(6, s);
    return j;
}

// m (|d|^2 I - d d^T): the inertia of a point mass m at offset d.
void addPointInertia(Mat3& j, double m, const Vec3& d) {
    const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b)
            j(a, b) += m * ((a == b ? d2 : 0.0) - d[static_cast<std::size_t>(a - 1)] * d[static_cast<std::size_t>(b - 1)]);
}

Vec3 position(int s) { return {STRDAT.POSN(1, s), STRDAT.POSN(2, s), STRDAT.POSN(3, s)}; }
Vec3 centre(int s) { return {STRDAT.CGST(1, s), STRDAT.CGST(2, s), STRDAT.CGST(3, s)}; }
Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 plus(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

// Body-to-global matrix of the barge's trial set n.
Mat3 setMatrix(int n) { return transpose(globalToBody(TRSPOS(4, 2, n), TRSPOS(5, 2, n), TRSPOS(6, 2, n))); }

// Nodes an element of the given type connects: nodes 1-3 in the first three
// words of its record, a fourth (QPPL) in the fourth.
int elementNodes(int type) { return type >= 1 && type <= NETYP ? std::clamp(ETYREQ(1, type), 0, 4) : 0; }

void traceNodes(const TraceSetting& t, const char* when) {
    if (t.level <= 0) return;
    for (int k = 2; k <= 3; ++k) {
        const int user = t.integers(k);
        if (user == 0) continue;
        for (int n = 1; n <= MODCON.NNODE; ++n)
            if (NODTAB.NODNO(n) == user) {
                rf::write(IOUNIT.LDEBUG, "(A,A,I8,3F12.4)", {when, " NODE", user, NODTAB.X(n), NODTAB.Y(n), NODTAB.Z(n)});
                break;
            }
    }
}

}  // namespace

void keepUncombinedModel() {
    const int nodes = std::clamp(MODCON.NNODE, 0, model::kNodeCapacity);
    UNCOMB.xyz.resize(static_cast<std::size_t>(3 * nodes));
    forUncombinedData(UNCOMB, nodes, [](const auto& datum, auto& kept) { kept = datum; });
    CMBBRG.ownElements = STRDAT.NELS(2);
}

void COMBBJ() {
    // Once combined, the two bodies are one structure: nothing is left to combine.
    // A barge of tracks only is structure 2 without elements, mass or inertia
    // (the model counts one structure): it combines as any barge.
    if (JOBCOM.ISTAFL != 1 || TRSPOS.combined == 1 || STRDAT.NSTRUC < 1) return;
    auto& st = STRDAT;
    keepUncombinedModel();
    const TraceSetting trace = traceSetting("COMBBJ");
    if (trace.level > 0) traceHeading("COMBBJ");
    traceNodes(trace, " BEFORE");

    const Mat3 b = structureMatrix(2);
    const Mat3 bt = transpose(b);
    const Vec3 c2 = centre(2);
    const double m1 = st.SMASS(1), m2 = st.SMASS(2);

    // 1-3. The rocker pin relative to the barge's centre of gravity (barge axes);
    // the given positions refer to it.
    Vec3 w{};
    for (int i = 1; i <= 3; ++i) w[static_cast<std::size_t>(i - 1)] = -TRKDAT.DEBT(3, i) * TRKDAT.TRKHGT + TSTEP.POBT0(i);
    if (trace.level > 0) rf::write(IOUNIT.LDEBUG, "(A,3F12.4)", {" R PIN REL TO B COG", w[0], w[1], w[2]});
    const Vec3 bw = times(b, w);
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= 3; ++i) st.POSN(i, s) -= bw[static_cast<std::size_t>(i - 1)];
    for (int n = 1; n <= kTrialSets; ++n) {
        const Vec3 mw = times(setMatrix(n), w);
        for (int i = 1; i <= 3; ++i) TRSPOS(i, 2, n) -= mw[static_cast<std::size_t>(i - 1)];
    }

    // 4-5. The jacket's centre of gravity and nodes in the barge's model axes.
    const Vec3 j = plus(times(bt, minus(position(1), position(2))), c2);
    const int nnode = std::max(0, MODCON.NNODE);
    std::vector<unsigned char> moved(static_cast<std::size_t>(nnode) + 1, 0);
    const int jacketElements = std::max(0, static_cast<int>(st.NELS(1)));
    const int bargeElements = std::max(0, static_cast<int>(st.NELS(2)));
    for (int e = 1; e <= jacketElements; ++e) {
        for (int k = 1; k <= elementNodes(ELMTAB.ELEM(6, e)); ++k) {
            const int node = ELMTAB.ELEM(k, e);
            if (node < 1 || node > nnode || moved[static_cast<std::size_t>(node)]) continue;
            Vec3 g{};
            NODEPN(node, 1, g[0], g[1], g[2]);
            const Vec3 local = plus(times(bt, minus(g, position(2))), c2);
            NODTAB.X(node) = local[0];
            NODTAB.Y(node) = local[1];
            NODTAB.Z(node) = local[2];
            moved[static_cast<std::size_t>(node)] = 1;
        }
    }
    // 6. A node of both structures cannot follow both.
    for (int e = jacketElements + 1; e <= jacketElements + bargeElements; ++e) {
        for (int k = 1; k <= elementNodes(ELMTAB.ELEM(6, e)); ++k) {
            const int node = ELMTAB.ELEM(k, e);
            if (node >= 1 && node <= nnode && moved[static_cast<std::size_t>(node)]) MODMSG(2, 6, NODTAB.NODNO(node));
        }
    }

    // 7-8. Centre of gravity and inertia of the combination.  The jacket's
    // inertia turns from its own axes through global axes into the barge's.
    const double m = m1 + m2;
    Vec3 c{};
    for (std::size_t i = 0; i < 3; ++i) c[i] = (m1 * j[i] + m2 * c2[i]) / m;
    const Mat3 m1t = structureMatrix(1);
    Mat3 inertia = mul(mul(bt, m1t), mul(inertiaOf(1), mul(transpose(m1t), b)));
    addPointInertia(inertia, m1, minus(c, j));
    addPointInertia(inertia, m2, minus(c, c2));
    const Mat3 barge = inertiaOf(2);
    for (int a = 1; a <= 3; ++a)
        for (int k = 1; k <= 3; ++k) inertia(a, k) += barge(a, k);

    // 9. Structure 1 is the combination, placed as the barge.
    st.STRINR(1, 1) = inertia(1, 1);
    st.STRINR(2, 1) = inertia(1, 2);
    st.STRINR(3, 1) = inertia(1, 3);
    st.STRINR(4, 1) = inertia(2, 2);
    st.STRINR(5, 1) = inertia(2, 3);
    st.STRINR(6, 1) = inertia(3, 3);
    st.SMASS(1) = m;
    st.SDISP(1) += st.SDISP(2);
    st.NELS(1) += st.NELS(2);
    st.NELS(2) = 0;
    for (int t = 1; t <= NETYP; ++t) {
        ELMTAB.NELTYP(t, 1) += ELMTAB.NELTYP(t, 2);
        ELMTAB.NELTYP(t, 2) = 0;
    }
    for (int i = 1; i <= 3; ++i) st.CGST(i, 1) = c[static_cast<std::size_t>(i - 1)];
    st.NSTRUC = 1;
    const Vec3 offset = minus(c, c2);
    const Vec3 p1 = plus(position(2), times(b, offset));
    for (int i = 1; i <= 3; ++i) {
        st.POSN(i, 1) = p1[static_cast<std::size_t>(i - 1)];
        st.POSN(i + 3, 1) = st.POSN(i + 3, 2);
    }
    setStructureMatrix(1, b);

    // 10. The barge's trial positions carried over to the combination.
    for (int n = 1; n <= kTrialSets; ++n) {
        const Vec3 shift = times(setMatrix(n), offset);
        for (int i = 1; i <= 3; ++i) {
            TRSPOS(i, 1, n) = TRSPOS(i, 2, n) + shift[static_cast<std::size_t>(i - 1)];
            TRSPOS(i + 3, 1, n) = TRSPOS(i + 3, 2, n);
        }
    }
    TRSPOS.combined = 1;
    traceNodes(trace, " AFTER ");
}

}  // namespace osk
