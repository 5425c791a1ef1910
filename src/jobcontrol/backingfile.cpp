/*
 * Moves backing-file records between memory and a unit, one record per call. The item list in each
 * writer is the byte layout, so its reader must name the same items with the same types in the
 * same order; change both together, along with the byte lengths in the header. Single 32-bit
 * counts travel as plain int values, which the readers copy back after the call. The title header
 * comes first in a file, then the second header of that kind of run, then its structure or step
 * records.
 */
#include "jobcontrol/backingfile.h"

#include <span>

#include "platform/recfile.h"

namespace osk::backing {
namespace {

// Starts at element 1 because FArray counts from 1; the N elements go out as one run.
template <std::size_t N>
std::span<const double> view(const FArray<double, N>& a) {
    return {&a(1), N};
}
// The span refers to the array itself, so reading through it fills the caller's record in place.
template <std::size_t N>
std::span<double> view(FArray<double, N>& a) {
    return {&a(1), N};
}

}  // namespace

int writeTitleHeader(int unit, const TitleHeader& header) {
    return rf::writeRecord(unit, {header.word, header.title});
}

int readTitleHeader(int unit, TitleHeader& header) {
    return rf::readRecord(unit, {header.word, header.title});
}

int writeFlotationCount(int unit, std::int32_t nrec) {
    // The items take 8 + 4 + 8 + 4 + 8 = 32 bytes, and only the fourth carries a value.
    return rf::writeRecord(unit, {0.0, 0, 0.0, static_cast<int>(nrec), 0.0});
}

int readFlotationCount(int unit, std::int32_t& nrec) {
    double a = 0.0, b = 0.0, c = 0.0;
    int i = 0, n = 0;
    const int status = rf::readRecord(unit, {a, i, b, n, c});
    // The zero words are dropped, and nrec keeps its old value unless the read succeeded.
    if (status == 0) nrec = n;
    return status;
}

int writeFlotationRecord(int unit, const FlotationRecord& r) {
    return rf::writeRecord(unit, {static_cast<int>(r.number), view(r.pos), view(r.hstf), view(r.hawf), view(r.stotf),
                                  view(r.baltot), view(r.tm), r.carea, view(r.areaxy), view(r.xytots), r.clearance,
                                  static_cast<int>(r.iconv)});
}

int readFlotationRecord(int unit, FlotationRecord& r) {
    int number = 0, iconv = 0;
    const int status = rf::readRecord(unit, {number, view(r.pos), view(r.hstf), view(r.hawf), view(r.stotf),
                                             view(r.baltot), view(r.tm), r.carea, view(r.areaxy), view(r.xytots),
                                             r.clearance, iconv});
    // Assigned whatever the status, so the caller must test the status before using r.
    r.number = number;
    r.iconv = iconv;
    return status;
}

// ---------------------------------------------------------------- launch records

int writeLaunchHeader(int unit, const LaunchHeader& h) {
    // 8 + 4 + 4 + 8 + 10 * 4 + 10 * 8 + 4 = 148 bytes.
    return rf::writeRecord(unit, {h.startTime, static_cast<int>(h.steps), static_cast<int>(h.firstStep), h.dt,
                                  std::span<const std::int32_t>(h.segmentSteps), std::span<const double>(h.segmentDt),
                                  static_cast<int>(h.structures)});
}

int readLaunchHeader(int unit, LaunchHeader& h) {
    int steps = 0, first = 0, structures = 0;
    const int status = rf::readRecord(unit, {h.startTime, steps, first, h.dt, std::span<std::int32_t>(h.segmentSteps),
                                             std::span<double>(h.segmentDt), structures});
    h.steps = steps;
    h.firstStep = first;
    h.structures = structures;
    return status;
}

// Looks at the counts only: 0 or 4 structures fail, while 0 steps pass.
bool launchHeaderInRange(const LaunchHeader& h) {
    if (h.structures < 1 || h.structures > 3 || h.steps < 0) return false;
    for (std::int32_t n : h.segmentSteps)
        if (n < 0) return false;
    return true;
}

int writeStepRecord(int unit, std::int32_t step, std::span<const double, kStepValues> values) {
    return rf::writeRecord(unit, {static_cast<int>(step), std::span<const double>(values)});
}

int readStepRecord(int unit, std::int32_t& step, std::span<double, kStepValues> values) {
    int number = 0;
    const int status = rf::readRecord(unit, {number, std::span<double>(values)});
    // Replaced even when the read fails; test the status before using step.
    step = number;
    return status;
}

}  // namespace osk::backing
