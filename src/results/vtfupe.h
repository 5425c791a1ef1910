// The flotation run's part of the viewer results file: the record list the
// flotation driver fills, and the content written after its first pass.
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// The record list of the flotation run: the number of iterations made for each
// record, the number of records of the first pass, and per record the words that
// name its results steps (analysis, crane-hook sequence, flood sequence).
inline constexpr int kMaxFlotationRecords = 200;
struct FlotationRecordList {
    FArray<std::int32_t, kMaxFlotationRecords> ITREC;
    std::int32_t NRECS = 0;
    FMatrix<std::int32_t, 3, kMaxFlotationRecords> stepNames;
    std::int32_t resultsStep = 0;  // results steps written so far
};
OSK_BLOCK(FlotationRecordList, FLTREC);

// The rest of the results file of a flotation run: one step per iteration of
// every record, the jacket, the sea surface and bottom, the viewer geometry and
// the jacket's beams.  Nothing without option VTFF.
void VTFUPE();

}  // namespace osk
