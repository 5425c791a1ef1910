// Rotation kernels.  Angles are radians, an angle triple is (roll about x,
// pitch about y, yaw about z).  A transformation matrix T (3 by 3, column-major)
// as built by ROTMAT maps global components to body components, v_body = T
// v_global: T is the transpose of Rz(yaw) Ry(pitch) Rx(roll).  A structure's
// body-to-global matrix (XREF, YREF, ZREF as columns) is the transpose of T.
#pragma once

#include "model/kernels/vecmat.h"

namespace osk {

// T := transpose of Rz(ANG3) Ry(ANG2) Rx(ANG1).
void ROTMAT(KCVec ANG, KVec T);

// ANG := the angles of T (inverse of ROTMAT), pitch within -90..90 degrees; at a
// pitch of exactly +-90 degrees the roll is 0.
void ROTANG(KVec ANG, KCVec T);

// ANG := the angles of T (inverse of ROTMAT), cosine of the pitch of the sign of
// T(1,1): the yaw stays within +-90 degrees and the pitch may pass 90 degrees.
// At a pitch of exactly +-90 degrees the yaw is 0.
void ROTAN3(KVec ANG, KCVec T);

// ANG := the angles of T = transpose of Ry(ANG2) Rz(ANG3) Rx(ANG1): roll first,
// then yaw, then pitch.  At a yaw of exactly +-90 degrees the roll is 0.
void ROTAN2(KVec ANG, KCVec T);

// R := the transformation matrix of the rotation vector TH (the transpose of the
// rotation by |TH| about TH, the ROTMAT convention).
void ROTVEC(KCVec TH, KVec R);

// R := the global-to-member direction-cosine matrix of the member axis D: row 1
// the axis, row 2 horizontal, row 3 = row 1 x row 2; the identity for D = 0.
void MEMDCM(KCVec D, KVec R);

// T (T11, T12, T13, T22, T23, T33), diagonal in member axes on entry (T13 = 0,
// T12 and T23 ignored), := R^T diag(T11, T22, T33) R with R = MEMDCM(D).
void TENROT(KCVec D, KVec T);

// AM (6 by 6) and F (6) about point P1 in axes T1 (global to axes) are moved to
// point P2 in axes T2; F also gains the mass times the centripetal acceleration
// of the offset under the angular velocity OMEGA (global axes).
void RBTRAN(KVec AM,        ///< mass matrix, in and out
            KVec F,         ///< force 6-vector, in and out
            KCVec OMEGA,    ///< angular velocity, axes T1
            KCVec P1,       ///< old reference point, global
            KCVec P2,       ///< new reference point, global
            KCVec T1,       ///< global to old axes
            KCVec T2);      ///< global to new axes

}  // namespace osk
