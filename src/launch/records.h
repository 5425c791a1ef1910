// The records a launch analysis leaves behind: the printed-node and ballast
// records of the time-history scratch THSCR (unit NSD3), read back by the
// end-of-launch time-history reports, and the launch header of the backing file
// (unit NSD4) with its merge onto an earlier run's header.
#pragma once

#include <cstdint>

#include "platform/farray.h"

namespace osk {

// ---------------------------------------------------------------- THSCR layout
// Printed-node record (88 bytes): node index, structure, time, then the global
// position, velocity and acceleration of the node.
struct NodeRecord {
    std::int32_t node = 0;
    std::int32_t structure = 0;
    double time = 0.0;
    FArray<double, 9> values;  // X, Y, Z, VX, VY, VZ, AX, AY, AZ
};
// Ballast record (40 bytes): words 1-4 of the structure's ballast totals, time.
struct BallastRecord {
    FArray<double, 4> totals;
    double time = 0.0;
};
inline constexpr int kNodeRecordBytes = 88;
inline constexpr int kBallastRecordBytes = 40;

// Each returns the status of the record-file operation (0 success, -1 end of file).
int writeNodeRecord(int unit, const NodeRecord& record);
int readNodeRecord(int unit, NodeRecord& record);
int writeBallastRecordTo(int unit, const BallastRecord& record);
int readBallastRecord(int unit, BallastRecord& record);

// ---------------------------------------------------------------- the driver's calls

// The printed-node records of the step: one per entry of the print-node list,
// in list order, up to its first 0 node.
void NODREC();
// The backing-file launch header (step 0), or the merge with the earlier run's
// header on a restart with option CNGF.  Nothing with the LDOP word not 0 or in
// the corrector stage.  Step records are not written (positive steps do nothing).
void TIMHIS(int step, int unused);
// The ballast record of structure s: words 1-4 of BALTOT and TIMNOW.
void writeBallastRecord(int s);

}  // namespace osk
