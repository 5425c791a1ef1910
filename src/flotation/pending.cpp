#include "flotation/pending.h"
