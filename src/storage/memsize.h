// Memory for the extended buffer area: the configured size and the heap block,
// kept apart from the DHS table and mapped onto the indices after it.
#pragma once

#include <string_view>

namespace osk {

// SIZE := the configured size in bytes for the buffer NAME, 0 when none.
void MSIZ00(std::string_view NAME, long long& SIZE);
// Allocates NB bytes; OFFSET := their distance in bytes from the table's first word
// (the block carries the indices after the table), 0 when the allocation fails.
void MALO00(long long NB, long long& OFFSET);
// Frees the block and sets OFFSET to 0.
void MFRE00(long long& OFFSET);

}  // namespace osk
