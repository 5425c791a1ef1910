#include "loads/pending.h"

namespace osk {

// not yet implemented: tube pre-pass of the wave deck.
void TUBPRE() {}

}  // namespace osk
