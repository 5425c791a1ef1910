#include "model/pending.h"

namespace osk {

// not yet implemented: deck 5: additional and barge elements.
void RC5() {}

// not yet implemented: the client's model cards.
void RDMURV() {}

}  // namespace osk
