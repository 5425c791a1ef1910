// The main program: runs one whole job from the program start to the end block.
#pragma once

namespace osk {

void MAINPR();

}  // namespace osk
