// Opening the data handling system: the checks of the caller's plan, the banner, the
// MD-files, SAVE-files and CD-storage, the buffer pool and the allocation accounts.
#pragma once

#include <span>

#include "frame/textconv.h"
#include "platform/common.h"

namespace osk {

// State of the CD storage: its two file rows, the descriptors of the CD-arrays and
// the blocks in use on the master file and the CD-file.
struct CdStorage {
    int masterRow = 0;  // INDX of the master file's row
    int cdRow = 0;      // INDX of the CD-file's row
    int masterBlocks = 0;
    int cdRecords = 0;
    bool reopen = false;
};
OSK_BLOCK(CdStorage, CDSTOR);

// Index of the descriptor (its last word) of CD-array c.
inline int cdDescriptor(int c) { return CDSTOR.cdRow + 4 * c; }

// Opens the system; the result is IERR.  NWR below 2 keeps (and returns) the
// current buffer size; a negative NSF marks a re-open.
int OPEN00(int NCDA, int NMDF, int NSF, int& NWR, std::span<const int> MNWSR, std::span<const int> MNWS,
           std::span<const int> MCDFU, std::span<const int> MMDFU, std::span<const int> MSFU);
void SAOP00(int NSF, std::span<const int> MNWSR, std::span<const int> MSFU);
void CDOP00(int NCDA, int NWR, std::span<const int> MCDFU);
// Library name, version and date (30 characters).
void GVER00(TextOut TEXT);

}  // namespace osk
