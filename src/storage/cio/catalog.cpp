// The file catalogue.
#include "storage/cio/catalog.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "frame/files.h"
#include "platform/fixedtext.h"
#include "platform/recfile.h"
#include "storage/cio/cioprim.h"
#include "storage/msglog.h"

namespace osk {

namespace {

// Opens files for the data handling system and keeps what later transfers need in the packet at
// their unit index. ICAT00 checks its arguments, settles the name, opens a run-time unit or a word
// file, sets the byte order and fills the packet last, so a failed open leaves the old packet
// words as they were. ICTS00 and ICTN00 lead into it with the current DHSCTL.INDU. The companions
// test the index before touching a packet, and ISWP00 shares the switch table with ICAT00, so a
// switch must be stored before the file is catalogued.
constexpr std::size_t kNameLength = 260;

// Indexed by row slot from 1, element 0 being unused. The start value -2 is the one that lets
// ICAT00 look for swapped bytes; 2 records that it found them, and 1 is reported as forced.
struct SwitchTable {
    std::array<int, kSwitchSlots + 1> value;
    SwitchTable() { value.fill(-2); }
};
OSK_BLOCK(SwitchTable, CIOSWT);

// Indexed by the incoming ISTAT. The blanks at 0 and 4 are not reached, since ICAT00 refuses those
// codes before the lookup.
constexpr const char* kStatusText[7] = {"", "NEW", "OLD", "UNKNOWN", "", "SCRATCH", "READ"};

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// Hands the status back so that a check in ICAT00 can report and leave in one return statement.
int checkFailure(const std::string& line, int status) {
    dhsPrint(" ** ERROR **, ICAT00 has detected an error ");
    cioReport(line, false);
    return status;
}

std::string cut(std::string s) {
    if (s.size() > kNameLength) s.resize(kNameLength);
    return s;
}

}  // namespace

// The whole table row from indu must fit, not just the packet words. The sum is 64-bit so that a
// very large indu cannot wrap round and pass, and ensure() runs before the size is asked for.
bool ioPacketValid(int indu) {
    return indu >= 1 && DHSCTL.A.ensure() && static_cast<long long>(indu) + kDhsRowLength - 1 <= DHSCTL.A.size();
}

std::string cioErrnoLine(int errnum) {
    FixedText<126> text;
    ERRTXT(errnum, text);
    std::string_view t = text.view();
    // Without a NUL, find gives npos and substr keeps the whole text.
    t = t.substr(0, t.find('\0'));
    return "     " + std::string(trimRight(t));
}

std::string cioIostatLine(int iostat) {
    FixedText<126> text;
    IOSTXT(iostat, text);
    return "     " + std::string(text.trimmed());
}

// CMSG00 gets the line as it came; the stars go only into what MSGP00 receives.
void cioReport(std::string line, bool star) {
    CMSG00(line);
    if (star) {
        // A line shorter than five characters is padded first, so that the stars replace exactly
        // five columns.
        if (line.size() < 5) line.resize(5, ' ');
        line.replace(0, 5, " *** ");
    }
    MSGP00(line);
}

// Failed checks return -1 to -5, a failed sequential open minus the absolute IOSTAT, and a failed
// word-file open the negative handle. MXPHYS is set only once the open has succeeded.
int ICAT00(int INDU, int NWS, int& MXPHYS, int IUNIT, std::string_view FNAME, int& ISTAT, int IORG) {
    if (INDU <= 0) return checkFailure(dhsFormat("     INDU less equal 0 %10d", INDU), -1);
    if (!ioPacketValid(INDU)) return checkFailure(dhsFormat("     INDU beyond the DHS table %10d", INDU), -1);
    if (NWS <= 0) return checkFailure(dhsFormat("     NWS less equal 0 %10d", NWS), -2);
    if (ISTAT != 1 && ISTAT != 2 && ISTAT != 3 && ISTAT != 5 && ISTAT != 6)
        return checkFailure(dhsFormat("     Illegal ISTAT :%10d", ISTAT), -3);
    if (IORG != 1 && IORG != 2) return checkFailure(dhsFormat("     Illegal IORG : %10d", IORG), -4);
    if (IUNIT < 0) return checkFailure(dhsFormat("     Negative unit number :%10d", IUNIT), -5);

    std::string status = kStatusText[ISTAT];
    const bool scratch = ISTAT == 5;
    std::string cname = cut(std::string(trimRight(FNAME)));
    // A blank name is built from the unit: unit 7 gives DHS0007, or SCR0007 for a scratch file.
    if (cname.empty()) cname = dhsFormat("%s%04d", scratch ? "SCR" : "DHS", IUNIT);
    // The scratch prefix is added only when the caller's name holds no slash, so a name with a
    // path stays where it points. An odd IOPTW also appends NSTART.
    if (scratch && FNAME.find('/') == std::string_view::npos) {
        FixedText<80> prefix;
        SCRNAM(prefix);
        std::string joined = std::string(prefix.trimmed()) + cname;
        if (DHSWRD.IOPTW & 1) joined += std::to_string(DHSWRD.NSTART);
        cname = cut(joined);
    }

    int size = 0;
    int handle = IUNIT;
    if (IORG == 1) {
        rf::OpenSpec spec;
        spec.form = rf::Form::Unformatted;
        spec.name = cname;
        switch (ISTAT) {
        case 5:
            // A sequential scratch file is opened without a name; cname then serves only the
            // message below.
            spec.name = {};
            spec.status = rf::OpenStatus::Scratch;
            break;
        case 6:
            // READ is treated as OLD from here on, so that the size below becomes -1 for it too.
            status = "OLD";
            spec.status = rf::OpenStatus::Read;
            break;
        case 1: {
            int st = 0;
            RENFIL(cname, cname + ".bak", st);
            spec.status = rf::OpenStatus::New;
            break;
        }
        case 2: spec.status = rf::OpenStatus::Old; break;
        default: spec.status = rf::OpenStatus::Unknown; break;
        }
        const int st = rf::open(IUNIT, spec);
        if (st != 0) {
            std::string line = dhsFormat("    Sequential file open failed, IOSTAT = %6d", st);
            dhsPrint(" *** ERROR ***, ICAT00 has detected run-time I/O error:");
            cioReport(line, false);
            cioReport(cioIostatLine(st), false);
            return -std::abs(st);
        }
        ISTAT = scratch ? 5 : 0;
        // A negative size means the length is not known yet: ITPI00 then moves it along as records
        // are read, whereas it leaves a size of 0 alone.
        size = status == "OLD" ? -1 : 0;
        MXPHYS = kMaxPhysSequential;
        if (DHSCTL.IPSWSA >= 0)
            dhsPrintf(" Sequential file opened (CNAME,IU,NWS,STATUS) : %s%10d%10d %s", cname.c_str(), IUNIT, NWS,
                      status.c_str());
    } else {
        int err = 0;
        int nwords = 0;
        cio_open(ISTAT, err, handle, nwords, cname);
        if (handle < 0) {
            std::string line = dhsFormat("     Direct access CIO OPEN failed, IOSTAT = %6d", handle);
            dhsPrint(" *** ERROR ***, ICAT00 has detected CIO I/O  error:");
            cioReport(line, false);
            cioReport(cioErrnoLine(err), false);
            return handle;
        }
        cio_setswap(handle, 0);
        size = nwords;
        if (!scratch) ISTAT = size > 0 ? 3 : 4;
        // An empty OLD or READ file first got ISTAT 4 above and now gets 0. Its size of -1 makes
        // IINP00 try the read instead of reporting the end at once.
        if ((status == "OLD" || status == "READ") && size == 0) {
            ISTAT = 0;
            size = -1;
        }
        MXPHYS = kMaxPhysWordFile;
        if (DHSCTL.IPSWMD >= 0) {
            dhsPrint(" Direct file opened: " + cname);
            dhsPrintf(" (IUINP,NWS,IUIDNT,MXPHYS,STATUS) : %10d%10d%6d%20d   %s", IUNIT, NWS, handle, size,
                      status.c_str());
        }
    }

    const int slot = (INDU + 18) / kDhsRowLength;
    const bool haveSlot = slot >= 1 && slot <= kSwitchSlots;
    if (haveSlot) {
        int& sw = CIOSWT.value[static_cast<std::size_t>(slot)];
        // A detected swap belonged to the file catalogued here before, so it goes back to -2 and
        // the new file is examined afresh. Other values stay.
        if (sw == 2) sw = -2;
        if (IORG == 2 && (status == "READ" || status == "OLD")) {
            const std::string u = upper(cname);
            // The test is made only for names ending in .ZEK in either case, with something before
            // the ending, and while the switch still stands at -2.
            if (u.size() > 4 && u.compare(u.size() - 4, 4, ".ZEK") == 0 && sw == -2) {
                std::array<int, 2> head{};
                int err = 0;
                int done = 0;
                // The handle's swap flag is still 0 here, so the two words arrive exactly as
                // stored.
                cio_rdwr(handle, 2, 0, 2, head, err, done);
                int keld = 0;
                // Copying the letters into an int makes the comparison one of file bytes, whatever
                // the byte order of the machine.
                std::memcpy(&keld, "KELD", 4);
                // A small number stored in the other byte order reads as a large one: 300 is
                // 0000012C in hex and comes back as 2C010000, which is 738263040.
                if (done == 2 && head[1] == keld && head[0] > 65535) {
                    sw = 2;
                    cio_setswap(handle, 1);
                    if (status == "OLD") {
                        // cio_rdwr reverses words on reading only, so a write would put native
                        // words into a swapped file; ISTAT 6 tells the caller to read only.
                        ISTAT = 6;
                        dhsPrint(" File is swapped, only read access is allowed.");
                    }
                }
            }
        }
        if (DHSCTL.IPSWMD >= 0) {
            if (sw == 1)
                dhsPrint(" File is swapped (forced)");
            else if (sw == 2)
                dhsPrint(" File is swapped (autodetect)");
            else if (sw < 0)
                dhsPrint(" File is native");
        }
    }

    ioWord(INDU, kIoSize) = size;
    ioWord(INDU, kIoPosition) = 1;
    ioWord(INDU, kIoUnit) = IUNIT;
    ioWord(INDU, kIoSector) = NWS;
    ioWord(INDU, kIoOrg) = IORG;
    // Counting starts switched off; ICON00 turns it on.
    ioWord(INDU, kIoCount) = -1;
    ioWord(INDU, kIoHandle) = handle;
    return 0;
}

// A negative IUNIT asks for a sequential file and loses its sign before use. IUNIT is replaced by
// the unit index even when cataloguing fails, so the status must be looked at.
int ICTS00(int& IUNIT, int NWS, int& MXPHYS) {
    int org = 2;
    if (IUNIT < 0) {
        org = 1;
        IUNIT = -IUNIT;
    }
    int istat = 5;
    const int st = ICAT00(DHSCTL.INDU, NWS, MXPHYS, IUNIT, "", istat, org);
    IUNIT = DHSCTL.INDU;
    return st;
}

int ICTN00(int& IUNIT, int NWS, int& MXPHYS, std::string_view FNAME) {
    int org = 2;
    if (IUNIT < 0) {
        org = 1;
        IUNIT = -IUNIT;
    }
    // The outcome that ICAT00 puts into istat, such as 3 for a file with content or 4 for an empty
    // one, is not passed on.
    int istat = 3;
    const int st = ICAT00(DHSCTL.INDU, NWS, MXPHYS, IUNIT, FNAME, istat, org);
    IUNIT = DHSCTL.INDU;
    return st;
}

// A slot out of range stores nothing: a query gives -2 and a set gives VALUE back.
int ISWP00(int VALUE, int SLOT) {
    if (SLOT < 1 || SLOT > kSwitchSlots) return VALUE == 0 ? -2 : VALUE;
    int& sw = CIOSWT.value[static_cast<std::size_t>(SLOT)];
    if (VALUE != 0) sw = VALUE;
    return sw;
}

int ICON00(int INDU) {
    if (ioPacketValid(INDU)) ioWord(INDU, kIoCount) = 0;
    return 0;
}

int ICOF00(int INDU) {
    if (ioPacketValid(INDU)) ioWord(INDU, kIoCount) = -1;
    return 0;
}

// INDA only decides whether counting is on; the count comes from INDB and restarts at 0, which
// leaves counting on there.
int ICNT00(int INDA, int INDB) {
    const int a = std::abs(INDA);
    const int b = std::abs(INDB);
    if (!ioPacketValid(a) || !ioPacketValid(b) || ioWord(a, kIoCount) < 0) return 0;
    const int count = ioWord(b, kIoCount);
    ioWord(b, kIoCount) = 0;
    return count;
}

int ISIZ00(int INDU) {
    const int k = std::abs(INDU);
    if (!ioPacketValid(k)) return 0;
    // Asking for the size also restarts a running transfer count; one that is off stays at -1.
    if (ioWord(k, kIoCount) >= 0) ioWord(k, kIoCount) = 0;
    const int size = ioWord(k, kIoSize);
    // A size of -500 gives 500. The smallest int has no positive counterpart, so the largest int
    // stands in for it.
    return size == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(size);
}

// Sequential files return 0 with nothing done; for a word file the result is that of cio_commit,
// -1 on failure.
int IFLU00(int INDU) {
    if (!ioPacketValid(INDU)) return 0;
    if (ioWord(INDU, kIoOrg) != 2) return 0;
    int err = 0;
    int result = 0;
    cio_commit(ioWord(INDU, kIoHandle), err, result);
    return result;
}

// The packet keeps its old handle, and cio_open may give that number to another file, so INDU must
// be catalogued again before further transfers.
int ICLO00(int INDU) {
    if (!ioPacketValid(INDU)) return 0;
    if (ioWord(INDU, kIoOrg) == 1) {
        rf::close(ioWord(INDU, kIoHandle));
    } else {
        int err = 0;
        int result = 0;
        cio_close(ioWord(INDU, kIoHandle), err, result);
    }
    return 0;
}

int DAOP00(std::string_view NAME, int ISTAT) {
    const std::string_view name = trimRight(NAME);
    if (ISTAT != 1 || name.empty()) return 0;
    int err = 0;
    int status = 0;
    cio_rename(name, std::string(name) + ".bak", err, status);
    // A missing file comes back as status 1 and counts as success, since there is nothing to move
    // aside.
    if (status >= 0) return 0;
    cioReport(" *** ERROR ***, DAOP00 has detected CIO Rename  error:", false);
    cioReport(cioErrnoLine(err), false);
    return -205;
}

}  // namespace osk
