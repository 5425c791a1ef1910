// What the flooding deck needs of the jacket and barge floating as one body.
#pragma once

#include <cstdint>

#include "platform/common.h"

namespace osk {

// The lead barge's own element count as the model gives it, kept when a
// flotation makes the jacket and barge one body (structure 1, after which the
// barge's own count reads 0), whether the run combines them or reads the
// combination back from its restart file.  The flooding deck tells a barge with
// tanks from a barge of tracks alone by it.
struct CombinedBarge {
    std::int32_t ownElements = 0;
};
OSK_BLOCK(CombinedBarge, CMBBRG);

}  // namespace osk
