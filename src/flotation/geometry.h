// Small 3 by 3 helpers of the flotation set-up: matrices of angles and the
// structures' body-to-global matrices.
#pragma once

#include <array>

#include "platform/farray.h"

namespace osk::flotation {

using Vec3 = std::array<double, 3>;
using Mat3 = FMatrix<double, 3, 3>;

// Global-to-body matrix of roll, pitch, yaw (the angle kernel).
Mat3 globalToBody(double roll, double pitch, double yaw);
// The angles of a global-to-body matrix (the inverse angle kernel).
Vec3 anglesOf(const Mat3& t);
Mat3 mul(const Mat3& a, const Mat3& b);
Mat3 transpose(const Mat3& a);
Vec3 times(const Mat3& a, const Vec3& x);
// Body-to-global matrix of structure s (its columns XREF, YREF, ZREF).
Mat3 structureMatrix(int s);
void setStructureMatrix(int s, const Mat3& bodyToGlobal);
// Rebuilds the matrix of structure s from its angles POSN(4..6, s).
void matrixFromAngles(int s);

}  // namespace osk::flotation
