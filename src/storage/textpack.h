// Packed texts: a header word 256 x characters + words, then the characters four to
// a word, the last word blank-filled.
#pragma once

#include <span>
#include <string_view>

#include "frame/textconv.h"

namespace osk {

// IOP 1 packs TEXT (at most 80 characters) into IBUF; IOP 2 unpacks IBUF into TEXT
// (blank with NCHAR 0 when the header is not acceptable).  IBUF must hold the words.
void TXPK73(TextOut TEXT, int& NCHAR, std::span<int> IBUF, int& NWORDS, int IOP);
// Packs a constant text.
void TXPK73(std::string_view TEXT, int& NCHAR, std::span<int> IBUF, int& NWORDS);
// On a file whose byte-order switch is 1 or more, reverses the characters of each
// text word of the packed text at IBUF; its word count, else 0.
int SWTX73(int IFILE, std::span<int> IBUF);

}  // namespace osk
