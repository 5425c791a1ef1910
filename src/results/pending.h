// Routines of other subsystems that the load file's model check calls and that are
// not yet implemented: the FEM import's model reader and the data-group queries.
// The results library sits below them, so it reaches them through this table; the
// program installs the real routines once they exist.  Until then the table holds
// placeholders.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/common.h"
#include "platform/farray.h"

#include "results/ldfile.h"  // OPNLDF, which the main program reaches through this header

namespace osk {

struct FemModelAccess {
    // Opens name + extension (formatted, OLD) on the unit and loads the model into
    // the database; the file stays open on the unit.
    void (*RDTFEM)(int unit, std::string_view name, std::string_view extension, int& status);
    // Number of records of a data group.
    void (*GNRC73)(std::string_view group, int& count, std::span<const int> references, int nrefs, int& status);
    // The record with the given reference values into the buffer.
    void (*GRES73)(std::string_view group, int& words, std::span<const int> references, int nrefs,
                   std::span<float> buffer, int size, int& status);
};

// The table in use (the placeholders until others are installed).
FemModelAccess& femModelAccess();

// ---------------------------------------------------------------- flotation results
// The record list of the flotation run that the results-file writer reads: the
// number of passes made for each record, the number of records of the first
// pass, and per record the words that name its results steps (analysis,
// crane-hook sequence, flood sequence).
inline constexpr int kMaxFlotationRecords = 200;
struct FlotationRecordList {
    FArray<std::int32_t, kMaxFlotationRecords> ITREC;
    std::int32_t NRECS = 0;
    FMatrix<std::int32_t, 3, kMaxFlotationRecords> stepNames;
    std::int32_t resultsStep = 0;  // results steps written so far
};
OSK_BLOCK(FlotationRecordList, FLTREC);

// not yet implemented: the flotation results of the results file, written after
// the first pass of the flotation driver from FLTREC and the backing-file records.
// The placeholder writes nothing.
void VTFUPE();

}  // namespace osk
