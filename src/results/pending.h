// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

#include <string_view>

namespace osk {

// Opens the viewer results file and plot-series file.
void OPNVTF(std::string_view resultsName, std::string_view plotSeriesName, std::string_view versionText);
// Opens the load file on LFEMLD and writes its identification records.
void OPNLDF(std::string_view directory, std::string_view name, std::string_view extension, std::string_view status, std::string_view form);
// Closes the binary results file.
void vtfClose();

}  // namespace osk
