#include "results/pending.h"

namespace osk {

// not yet implemented: opens the load file on LFEMLD and writes its identification records.
void OPNLDF(std::string_view /*directory*/, std::string_view /*name*/, std::string_view /*extension*/, std::string_view /*status*/, std::string_view /*form*/) {}

}  // namespace osk
