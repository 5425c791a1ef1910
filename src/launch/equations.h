// The equation system of one evaluation of a launch step: the structures'
// equations of motion with the contact eliminated, one block of six constraint
// equations per connection, and the rocker rotation equation while the rocker
// turns as a body of its own.
#pragma once

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

inline constexpr int kMaxEquations = 30;

struct LaunchEquations {
    FMatrix<double, kMaxEquations, kMaxEquations> EQNMAT;  // column-major, leading dimension 30
    FArray<double, kMaxEquations> EQNRHS;                  // right-hand side, then the solution
    // Rocker coupling: row, column, diagonal and right-hand side of the rocker
    // equation over the jacket's and the lead barge's freedoms.
    FArray<double, 12> R13;
    FArray<double, 12> C13;
    double D13 = 0.0;
    double B13 = 0.0;
};
OSK_BLOCK(LaunchEquations, EQNSYS);

// Builds EQNMAT and EQNRHS anew and returns their order N.  An order above 30
// counts one fatal error and leaves N at 0.
void APPCON(int& N);

}  // namespace osk
