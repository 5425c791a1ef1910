// Dense equation solvers and the generalised Jacobi eigenvalue iteration.  All
// work in place on column-major matrices with a leading dimension; only the
// leading N by N part is used.  A print unit of 0 or less suppresses messages.
//
// The elimination solvers report an exactly zero pivot, or a solution that is
// not finite, with their solver message and raise the caller's error argument
// E by one (callers pass the fatal-error counter); B then holds no solution.
#pragma once

#include <span>

#include "model/kernels/vecmat.h"

namespace osk {

// Solves A x = B without pivoting; A has leading dimension 30 and is
// overwritten, B receives the solution.
void SOLVEG(KVec A, KVec B, int N, int LUNIT, int& E);

// As SOLVEG with the leading dimension LDA; products with a zero factor are skipped.
void SOLVED(KVec A, KVec B, int LDA, int N, int LUNIT, int& E);

// Solves A X = B for the NRHS columns of B (leading dimension LDA) with column
// pivoting; W is a work vector of N, P a pivot vector of N.  With B the identity
// and NRHS = N, B receives the inverse of A.
void SOLVEM(KVec A,            ///< N by N, overwritten
            KVec B,            ///< right-hand sides, then solutions
            KVec W,            ///< work vector
            std::span<int> P,  ///< pivot order
            int LDA, int NRHS, int N, int LUNIT, int& E);

// Solves A x = B where freedoms with F(i) = 0 are inactive and freedoms whose
// diagonal is negligible (|A(i,i)| <= T(i) on entry, or a pivot shrunk to
// 1.0E-6 of its size or below T(k)) vanish: their solution component is 0 and
// S(i) := 1 when |B(i)| <= R(i) T(i), else 2.  S of other freedoms is left as
// given.  W and D are work vectors, P is left as the identity order.  Never fails;
// the print unit (twelfth argument) is not read.
void SOLVPV(KVec A,                   ///< N by N, overwritten
            KVec B,                   ///< right-hand side, then solution
            KVec W,                   ///< work vector
            KVec D,                   ///< work vector: diagonal magnitudes
            std::span<int> P,         ///< pivot order (identity)
            int LDA, int N,
            std::span<int> S,         ///< status of each vanishing freedom
            std::span<const int> F,   ///< activity flag per freedom, 0 inactive
            KCVec R,                  ///< tolerance factor per freedom
            KCVec T,                  ///< tolerance per freedom
            int LUNIT = 0);

// Generalised Jacobi iteration on K x = lambda M x (upper triangles read): the
// eigenvalues into column 1 of K, the eigenvectors (unit generalised mass) into
// the columns of X, F(i) := 0 for a freedom excluded for non-positive mass or
// negligible stiffness.  Not converged in 20 sweeps: a message on LUNIT and
// NERR raised by one.
void JACOBI(KVec K, KVec M, KVec X, std::span<int> F, int LDA, int N, int LUNIT, int& NERR);

}  // namespace osk
