#include "results/pending.h"

namespace osk {

// not yet implemented: opens the viewer results file and plot-series file.
void OPNVTF(std::string_view /*resultsName*/, std::string_view /*plotSeriesName*/, std::string_view /*versionText*/) {}

// not yet implemented: opens the load file on LFEMLD and writes its identification records.
void OPNLDF(std::string_view /*directory*/, std::string_view /*name*/, std::string_view /*extension*/, std::string_view /*status*/, std::string_view /*form*/) {}

// not yet implemented: closes the binary results file.
void vtfClose() {}

}  // namespace osk
