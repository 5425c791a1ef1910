#include "model/pending.h"

namespace osk {

// not yet implemented: the client's model cards.
void RDMURV() {}

}  // namespace osk
