// The main program: runs one whole job from the program start to the end block.
#pragma once

#include <string>
#include <string_view>

namespace osk {

void MAINPR();

// The directory and name parts of the load file of a launch restart: the first five
// characters of the input's own file name followed by "_LDOP", and "T" followed by the
// run number.  With ".FEM" they name the file in the working directory.
struct LoadFileParts {
    std::string directory;
    std::string name;
};
LoadFileParts loadFileParts(std::string_view input, int runNumber);

// The job defaults that lie in the model and environment blocks, by units (2 METRIC,
// anything else ENGLISH): DEFUNI calls it through its hook, which MAINPR installs.
void unitDefaults(int nunits);

}  // namespace osk
