#include "launch/pending.h"
