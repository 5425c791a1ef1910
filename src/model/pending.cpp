// No routine of this subsystem is a placeholder at present.
#include "model/pending.h"
