// The words of the FEM-file conversion that outlive it: the name of the FEM model
// file and the conversion's element table.  The restart file keeps both; they stay
// blank and zero until the conversion fills them.
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk {

inline constexpr int kFemElementCapacity = 60000;

struct FemConversionWords {
    FixedText<32> FEMFIL;                                // FEM model file of the JINP card; blank when none
    FArray<std::int32_t, kFemElementCapacity> FEMELM{};  // one entry per element the conversion wrote
};
OSK_BLOCK(FemConversionWords, FEMWRD);

}  // namespace osk
