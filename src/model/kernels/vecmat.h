// Vector and matrix kernels on double-precision runs of values, and two on
// fixed-length text.  Vectors are element 1 first; matrices are column-major,
// element (i, j) of an N by N matrix at position i + (j-1)N.  Argument order:
// the destination first in copies, sums and differences, an array updated in
// place first, scalars first in the scaled forms, the result after the operands
// in products and reductions, the count last; except VAXPY (S, Y, X, N), VMULT
// (result last), and VMAXMN and VSHIFT (count second).  Inputs are read-only
// spans, so a call with a const array in a result place does not compile.
// A count below 1 changes nothing (the reductions then return their start
// values).  No kernel allocates, prints or reports an error.
#pragma once

#include <cmath>
#include <span>
#include <string_view>

#include "model/kernels/kcheck.h"
#include "platform/common.h"

namespace osk {

using KVec = std::span<double>;         // a result or an array updated in place
using KCVec = std::span<const double>;  // an operand that is only read

// A(i) := 0, i = 1..N.
inline void VZERO(KVec A, int N) {
    OSK_KNEED("VZERO", A, N);
    for (int i = 0; i < N; ++i) A[i] = 0.0;
}

// A(i) := VAL.
inline void VFILL(double VAL, KVec A, int N) {
    OSK_KNEED("VFILL", A, N);
    for (int i = 0; i < N; ++i) A[i] = VAL;
}

// B(i) := A(i): the destination comes first.
inline void VCOPY(KVec B, KCVec A, int N) {
    OSK_KNEED("VCOPY", B, N);
    OSK_KNEED("VCOPY", A, N);
    for (int i = 0; i < N; ++i) B[i] = A[i];
}

// A(1) := START, A(i) := A(i-1) + STEP.
inline void VSEQ(double START, double STEP, KVec A, int N) {
    OSK_KNEED("VSEQ", A, N);
    if (N < 1) return;
    A[0] = START;
    for (int i = 1; i < N; ++i) A[i] = A[i - 1] + STEP;
}

// For i = N down to K: A(M+i) := A(M+i-1).  With M = 1 it opens position K of a
// table of N entries; nothing when N, M or K is below 1 or K > N.
inline void VSHIFT(KVec A, int N, int K, int M) {
    if (N < 1 || M < 1 || K < 1 || K > N) return;
    OSK_KNEED("VSHIFT", A, M + N);
    for (int i = N; i >= K; --i) A[M + i - 1] = A[M + i - 2];
}

// C(i) := A(i) + B(i); C may be A or B.
inline void VADD(KVec C, KCVec A, KCVec B, int N) {
    OSK_KNEED("VADD", C, N);
    OSK_KNEED("VADD", A, N);
    OSK_KNEED("VADD", B, N);
    for (int i = 0; i < N; ++i) C[i] = A[i] + B[i];
}

// A(i) := A(i) + B(i).
inline void VADDI(KVec A, KCVec B, int N) {
    OSK_KNEED("VADDI", A, N);
    OSK_KNEED("VADDI", B, N);
    for (int i = 0; i < N; ++i) A[i] = A[i] + B[i];
}

// C(i) := A(i) - B(i); C may be A or B.
inline void VSUB(KVec C, KCVec A, KCVec B, int N) {
    OSK_KNEED("VSUB", C, N);
    OSK_KNEED("VSUB", A, N);
    OSK_KNEED("VSUB", B, N);
    for (int i = 0; i < N; ++i) C[i] = A[i] - B[i];
}

// A(i) := A(i) - B(i).
inline void VSUBI(KVec A, KCVec B, int N) {
    OSK_KNEED("VSUBI", A, N);
    OSK_KNEED("VSUBI", B, N);
    for (int i = 0; i < N; ++i) A[i] = A[i] - B[i];
}

// C(i) := A(i) B(i): the result comes last.
inline void VMULT(KCVec A, KCVec B, KVec C, int N) {
    OSK_KNEED("VMULT", A, N);
    OSK_KNEED("VMULT", B, N);
    OSK_KNEED("VMULT", C, N);
    for (int i = 0; i < N; ++i) C[i] = A[i] * B[i];
}

// X(i) := S X(i).
inline void VSCAL(double S, KVec X, int N) {
    OSK_KNEED("VSCAL", X, N);
    for (int i = 0; i < N; ++i) X[i] = S * X[i];
}

// Y(i) := S X(i).
inline void VSMUL(double S, KCVec X, KVec Y, int N) {
    OSK_KNEED("VSMUL", X, N);
    OSK_KNEED("VSMUL", Y, N);
    for (int i = 0; i < N; ++i) Y[i] = S * X[i];
}

// A(i) := A(i) / S; the caller guarantees S is not 0.
inline void VDIVS(double S, KVec A, int N) {
    OSK_KNEED("VDIVS", A, N);
    for (int i = 0; i < N; ++i) A[i] = A[i] / S;
}

// Y(i) := X(i) / S; the caller guarantees S is not 0.
inline void VSDIV(double S, KCVec X, KVec Y, int N) {
    OSK_KNEED("VSDIV", X, N);
    OSK_KNEED("VSDIV", Y, N);
    for (int i = 0; i < N; ++i) Y[i] = X[i] / S;
}

// Y(i) := Y(i) + S X(i): the updated array comes before the added one.
inline void VAXPY(double S, KVec Y, KCVec X, int N) {
    OSK_KNEED("VAXPY", Y, N);
    OSK_KNEED("VAXPY", X, N);
    for (int i = 0; i < N; ++i) Y[i] = Y[i] + S * X[i];
}

// Z(i) := A X(i) + B Y(i).
inline void VLIN2(double A, double B, KVec Z, KCVec X, KCVec Y, int N) {
    OSK_KNEED("VLIN2", Z, N);
    OSK_KNEED("VLIN2", X, N);
    OSK_KNEED("VLIN2", Y, N);
    for (int i = 0; i < N; ++i) Z[i] = A * X[i] + B * Y[i];
}

// Z(i) := A X(i) - B Y(i).
inline void VLIN2M(double A, double B, KVec Z, KCVec X, KCVec Y, int N) {
    OSK_KNEED("VLIN2M", Z, N);
    OSK_KNEED("VLIN2M", X, N);
    OSK_KNEED("VLIN2M", Y, N);
    for (int i = 0; i < N; ++i) Z[i] = A * X[i] - B * Y[i];
}

// R := sum of A(i) B(i); 0 when N < 1.
inline void VDOT(KCVec A, KCVec B, double& R, int N) {
    OSK_KNEED("VDOT", A, N);
    OSK_KNEED("VDOT", B, N);
    double s = 0.0;
    for (int i = 0; i < N; ++i) s += A[i] * B[i];
    R = s;
}

// R := square root of the sum of A(i) squared; 0 when N < 1.
inline void VNORM(KCVec A, double& R, int N) {
    OSK_KNEED("VNORM", A, N);
    double s = 0.0;
    for (int i = 0; i < N; ++i) s += A[i] * A[i];
    R = std::sqrt(s);
}

// S := sum of A(i); 0 when N < 1.
inline void VSUM(KCVec A, double& S, int N) {
    OSK_KNEED("VSUM", A, N);
    double s = 0.0;
    for (int i = 0; i < N; ++i) s += A[i];
    S = s;
}

// AMAX := largest A(i), AMIN := smallest A(i), from the sentinels -1.0E29 and
// +1.0E29; the count is the second argument.
inline void VMAXMN(KCVec A, int N, double& AMAX, double& AMIN) {
    OSK_KNEED("VMAXMN", A, N);
    double hi = -sp(1.0E29);
    double lo = sp(1.0E29);
    for (int i = 0; i < N; ++i) {
        if (A[i] > hi) hi = A[i];
        if (A[i] < lo) lo = A[i];
    }
    AMAX = hi;
    AMIN = lo;
}

// C := A x B for 3-vectors (C may be A or B).
inline void VCROSS(KCVec A, KCVec B, KVec C) {
    OSK_KNEED("VCROSS", A, 3);
    OSK_KNEED("VCROSS", B, 3);
    OSK_KNEED("VCROSS", C, 3);
    const double c1 = A[1] * B[2] - A[2] * B[1];
    const double c2 = A[2] * B[0] - A[0] * B[2];
    const double c3 = A[0] * B[1] - A[1] * B[0];
    C[0] = c1;
    C[1] = c2;
    C[2] = c3;
}

// V := V / length of V for a 3-vector; a zero vector is left unchanged.
inline void UNITV(KVec V) {
    OSK_KNEED("UNITV", V, 3);
    double len = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
    if (len == 0.0) len = 1.0;
    V[0] /= len;
    V[1] /= len;
    V[2] /= len;
}

// S := the 3 by 3 matrix with rows (0, A3, -A2), (-A3, 0, A1), (A2, -A1, 0), so
// that S v = v x A.
inline void SKEWM(KCVec A, KVec S) {
    OSK_KNEED("SKEWM", A, 3);
    OSK_KNEED("SKEWM", S, 9);
    OSK_KDISJOINT("SKEWM", A, 3, S, 9);
    S[0] = 0.0;
    S[1] = -A[2];
    S[2] = A[1];
    S[3] = A[2];
    S[4] = 0.0;
    S[5] = -A[0];
    S[6] = -A[1];
    S[7] = A[0];
    S[8] = 0.0;
}

// A := the N by N identity.
inline void MIDENT(KVec A, int N) {
    if (N < 1) return;
    OSK_KNEED("MIDENT", A, N * N);
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) A[i + j * N] = (i == j) ? 1.0 : 0.0;
}

// B := A, N by N.
inline void MCOPY(KVec B, KCVec A, int N) {
    if (N < 1) return;
    VCOPY(B, A, N * N);
}

// A is N by M; B (M by N) := transpose of A.  B must not be A.
inline void MTRANR(KVec B, KCVec A, int N, int M) {
    if (N < 1 || M < 1) return;
    OSK_KNEED("MTRANR", B, N * M);
    OSK_KNEED("MTRANR", A, N * M);
    OSK_KDISJOINT("MTRANR", B, N * M, A, N * M);
    for (int j = 0; j < M; ++j)
        for (int i = 0; i < N; ++i) B[j + i * M] = A[i + j * N];
}

// B := transpose of A, N by N; B must not be A (MTRNSP transposes in place).
inline void MTRAN(KVec B, KCVec A, int N) { MTRANR(B, A, N, N); }

// A := transpose of A in place.
inline void MTRNSP(KVec A, int N) {
    if (N < 1) return;
    OSK_KNEED("MTRNSP", A, N * N);
    for (int j = 0; j < N; ++j)
        for (int i = j + 1; i < N; ++i) {
            const double t = A[i + j * N];
            A[i + j * N] = A[j + i * N];
            A[j + i * N] = t;
        }
}

// A(i, j) and A(j, i) := their mean for every pair; the diagonal is unchanged.
inline void MSYMM(KVec A, int N) {
    if (N < 1) return;
    OSK_KNEED("MSYMM", A, N * N);
    for (int j = 0; j < N; ++j)
        for (int i = j + 1; i < N; ++i) {
            const double m = (A[i + j * N] + A[j + i * N]) / 2.0;
            A[i + j * N] = m;
            A[j + i * N] = m;
        }
}

// C := A B, N by N, accumulated column by column; C must not share storage with A or B.
inline void MMULT(KCVec A, KCVec B, KVec C, int N) {
    if (N < 1) return;
    const int nn = N * N;
    OSK_KNEED("MMULT", A, nn);
    OSK_KNEED("MMULT", B, nn);
    OSK_KNEED("MMULT", C, nn);
    OSK_KDISJOINT("MMULT", C, nn, A, nn);
    OSK_KDISJOINT("MMULT", C, nn, B, nn);
    for (int i = 0; i < nn; ++i) C[i] = 0.0;
    for (int j = 0; j < N; ++j)
        for (int k = 0; k < N; ++k) {
            const double b = B[k + j * N];
            for (int i = 0; i < N; ++i) C[i + j * N] += A[i + k * N] * b;
        }
}

// Y := A X, N by N; Y must not share storage with A or X.
inline void MATVEC(KCVec A, KCVec X, KVec Y, int N) {
    if (N < 1) return;
    OSK_KNEED("MATVEC", A, N * N);
    OSK_KNEED("MATVEC", X, N);
    OSK_KNEED("MATVEC", Y, N);
    OSK_KDISJOINT("MATVEC", Y, N, A, N * N);
    OSK_KDISJOINT("MATVEC", Y, N, X, N);
    for (int i = 0; i < N; ++i) Y[i] = 0.0;
    for (int j = 0; j < N; ++j) {
        const double x = X[j];
        for (int i = 0; i < N; ++i) Y[i] += A[i + j * N] * x;
    }
}

namespace kern {
#ifdef OSK_BOUNDS_CHECK
[[noreturn]] void blockFailure(const char* routine, int I, int J, int LDA, int nb);
inline void needBlock(const char* routine, int I, int J, int LDA, int nb, std::size_t have) {
    if (I < 1 || J < 1 || LDA < nb * I || have < static_cast<std::size_t>((nb * J - 1) * LDA + nb * I))
        blockFailure(routine, I, J, LDA, nb);
}
#define OSK_KBLOCK(routine, I, J, LDA, nb, S) ::osk::kern::needBlock(routine, I, J, LDA, nb, std::span(S).size())
#else
#define OSK_KBLOCK(routine, I, J, LDA, nb, S) ((void)0)
#endif
}  // namespace kern

// B (3 by 3) := block (I, J) of the 6 by 6 matrix M.
inline void BLKGET(KVec B, KCVec M, int I, int J) {
    OSK_KBLOCK("BLKGET", I, J, 6, 3, M);
    OSK_KNEED("BLKGET", B, 9);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) B[r + 3 * c] = M[(3 * (I - 1) + r) + 6 * (3 * (J - 1) + c)];
}

// Block (I, J) of M := B.
inline void BLKPUT(KVec M, KCVec B, int I, int J) {
    OSK_KBLOCK("BLKPUT", I, J, 6, 3, M);
    OSK_KNEED("BLKPUT", B, 9);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) M[(3 * (I - 1) + r) + 6 * (3 * (J - 1) + c)] = B[r + 3 * c];
}

// Block (I, J) of M := block (I, J) of M + B.
inline void BLKADD(KVec M, KCVec B, int I, int J) {
    OSK_KBLOCK("BLKADD", I, J, 6, 3, M);
    OSK_KNEED("BLKADD", B, 9);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) M[(3 * (I - 1) + r) + 6 * (3 * (J - 1) + c)] += B[r + 3 * c];
}

// B (6 by 6) := 6 by 6 block (I, J) of A, whose leading dimension is LDA.
inline void BLKGT6(KVec B, KCVec A, int LDA, int I, int J) {
    OSK_KBLOCK("BLKGT6", I, J, LDA, 6, A);
    OSK_KNEED("BLKGT6", B, 36);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) B[r + 6 * c] = A[(6 * (I - 1) + r) + LDA * (6 * (J - 1) + c)];
}

// 6 by 6 block (I, J) of A := B.
inline void BLKPT6(KVec A, KCVec B, int LDA, int I, int J) {
    OSK_KBLOCK("BLKPT6", I, J, LDA, 6, A);
    OSK_KNEED("BLKPT6", B, 36);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) A[(6 * (I - 1) + r) + LDA * (6 * (J - 1) + c)] = B[r + 6 * c];
}

// IPOS := position (1..N) of the first character of S equal to the first
// character of C; 0 when there is none or N < 1.
void CHFIND(std::string_view S, int N, std::string_view C, int& IPOS);

// IPOS := position (1..N) of the first character of S that differs from the
// first character of C, CNEXT := that character; when all N characters equal
// it (or N < 1), IPOS := 0 and CNEXT := C.
void CHSKIP(std::string_view S, int N, std::string_view C, char& CNEXT, int& IPOS);

}  // namespace osk
