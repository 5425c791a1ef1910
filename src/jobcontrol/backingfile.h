// The records of the analyses' backing file: the two header records every kind
// of run starts with, and the flotation structure record.  Every writer and
// reader of the file goes through these routines, so the layouts are fixed in
// one place.  Each returns the status of the record-file operation (0 success,
// -1 end of file, positive an input/output error).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk::backing {

// Header record 1 (84 bytes): the word ahead of the run title, the title.
struct TitleHeader {
    FixedText<4> word;
    FixedText<80> title;
};

// Header record 2 of a flotation run (32 bytes): NREC between zero words.
int writeTitleHeader(int unit, const TitleHeader& header);
int readTitleHeader(int unit, TitleHeader& header);
int writeFlotationCount(int unit, std::int32_t nrec);
int readFlotationCount(int unit, std::int32_t& nrec);

// One structure of one flotation increment (360 bytes).
struct FlotationRecord {
    std::int32_t number = 0;    // increment number in the run
    FArray<double, 6> pos;      // X, Y, Z of the centre of gravity, roll, pitch, yaw
    FArray<double, 6> hstf;     // hydrostatic force sums
    FArray<double, 6> hawf;     // crane-hook, sling and cable forces
    FArray<double, 6> stotf;    // total out-of-balance force
    FArray<double, 10> baltot;  // ballast and free-surface totals
    FArray<double, 3> tm;       // buoyancy moments
    double carea = 0.0;
    FArray<double, 2> areaxy;
    FArray<double, 3> xytots;
    double clearance = 0.0;     // sea-bed clearance
    std::int32_t iconv = 0;     // convergence verdict of the evaluation
};
int writeFlotationRecord(int unit, const FlotationRecord& record);
int readFlotationRecord(int unit, FlotationRecord& record);

// Byte lengths of the records as they stand in the file.
inline constexpr int kTitleHeaderBytes = 84;
inline constexpr int kFlotationCountBytes = 32;
inline constexpr int kFlotationRecordBytes = 360;

// ---------------------------------------------------------------- launch records
//
// A launch run's file starts with the title header (record 1) and the launch
// header below (record 2); step records, one per structure and step, may follow.

inline constexpr int kLaunchSegments = 10;
inline constexpr int kStepValues = 300;

// Header record 2 of a launch run (148 bytes).
struct LaunchHeader {
    double startTime = 0.0;   // TIMNOW at the start of the analysis
    std::int32_t steps = 0;   // NSTEPS
    std::int32_t firstStep = 0;  // ITIME of the first step
    double dt = 0.0;          // time step DT(4)
    std::array<std::int32_t, kLaunchSegments> segmentSteps{};
    std::array<double, kLaunchSegments> segmentDt{};
    std::int32_t structures = 0;  // NSTRUC
};
int writeLaunchHeader(int unit, const LaunchHeader& header);
int readLaunchHeader(int unit, LaunchHeader& header);
// True when a header read from a file can stand for a launch run: 1 to 3
// structures, no negative step count.
bool launchHeaderInRange(const LaunchHeader& header);

// One step record (2404 bytes): the step number and the 300 values of the
// structure's time-history record.
int writeStepRecord(int unit, std::int32_t step, std::span<const double, kStepValues> values);
int readStepRecord(int unit, std::int32_t& step, std::span<double, kStepValues> values);

inline constexpr int kLaunchHeaderBytes = 148;
inline constexpr int kStepRecordBytes = 4 + 8 * kStepValues;

}  // namespace osk::backing
