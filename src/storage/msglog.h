// The library's own message file "KELDOR.MLG" (used only when its unit word is set)
// and the check of the buffer pool's hashing table.
#pragma once

#include <span>
#include <string_view>

namespace osk {

// Appends the text with the date and time to the message file; with no message-file
// unit the text is only shown on the print unit.
void CMSG00(std::string_view TEXT);
// Prints the text on the print unit and appends it, without date and time.
void MSGA00(std::string_view TEXT);
// The text held four characters to a word in the first (NCH - 1) / 4 words (at most
// 15) of IBUF, passed to CMSG00.
void MSGT00(int NCH, std::span<const int> IBUF);
int MSGW00();
// Checks the hashing table against the buffer chains; IERR -211, -255 or -204.
void HCHK02();

}  // namespace osk
