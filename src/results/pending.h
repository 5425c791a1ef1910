// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

#include <string_view>

namespace osk {

// Opens the load file on LFEMLD and writes its identification records.
void OPNLDF(std::string_view directory, std::string_view name, std::string_view extension, std::string_view status, std::string_view form);

}  // namespace osk
