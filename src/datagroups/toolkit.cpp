// Toolkit start-up, the work-array registry, the version record and the byte-order
// repair of the packed texts of a record.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "datagroups/datagroups.h"
#include "frame/message.h"
#include "frame/progstart.h"
#include "platform/recfile.h"
#include "storage/cio/catalog.h"
#include "storage/dhs.h"
#include "storage/open.h"
#include "storage/textpack.h"

namespace osk {

namespace {

// TKTVER hands these texts out, and ZEFTOL prints the version and the date from them in its
// start-up line.
struct ToolkitVersion {
    const char* name = "VORIVAVS";
    const char* title = "Trelm Interface File Toolkit";
    const char* version = "8.3-07";
    const char* text4 = "";
    const char* text5 = "";
    const char* date = "16-MAR-2011";
};

// State 2 keeps a slot for the toolkit: SCRNEW and SCRFND pass over it, and SCRREL refuses it with
// -2.
void reserve(int k, std::string_view kind, std::string_view name) {
    RegistrySlot& r = SCRREG.slot[static_cast<std::size_t>(k)];
    r.state = 2;
    r.kind = kind;
    r.name = name;
}

// State 0 is the one state SCRNEW accepts, so this makes the slot available again.
void setFree(RegistrySlot& r) {
    r.state = 0;
    r.kind = "<NONE>";
    r.name = "FREE";
}

// The caller still has to call MSGUSE, which lets it add further lines and numbers first.
void refused(std::string_view reason) {
    MSGPUT("*****    VORIVAV ACCESS IS REFUSED      *****");
    MSGPUT(reason);
}

}  // namespace

void TKTVER(TextOut NAME, TextOut TITLE, TextOut VERSION, TextOut TEXT4, TextOut TEXT5, TextOut DATE) {
    const ToolkitVersion v;
    NAME.assign(v.name);
    TITLE.assign(v.title);
    VERSION.assign(v.version);
    TEXT4.assign(v.text4);
    TEXT5.assign(v.text5);
    DATE.assign(v.date);
}

// Starts the toolkit: announces the version, sets up the registry and opens the I/O system. NCDA
// may be changed for the caller. IERR is -1 for too many files, or the negative status of OPEN00.
void ZEFTOL(int IUNIT, int IPRT, int& NCDA, std::span<const int> IUCD, int NMDF, std::span<const int> IUMD,
            int& IERR) {
    IERR = 0;
    // A repeated call ends here unless bit 0 of the options is set; going on would wipe the
    // registry while slots are in use.
    if ((IOPT00() & 1) == 0 && NSTC00() > 0) return;
    ISTC00();
    // The library's print unit and the message unit the caller names both reach the
    // run's message log when the caller's unit was never opened.
    int target = IUNIT;
    if (!rf::inquire(IUNIT).opened && messageLogUnit() > 0) target = messageLogUnit();
    if (MSGCOM.LUNIT == IUNIT && target != IUNIT) {
        MSGCOM.LUNIT = target;
        MSGCOM.UNITOK = -1;
    }
    FixedText<8> name, version, date;
    FixedText<40> title, t4, t5;
    TKTVER(name, title, version, t4, t5, date);
    // Each run of $ is a field, filled in order by the two MSGTXT calls.
    MSGPUT("Vorivav    version $$$$$$$$ $$$$$$$$$$$");
    MSGTXT(version.view());
    MSGTXT(date.trimmed());
    MSGUSE(0);
    MSGPUT(" ");
    MSGUSE(0);
    if (NMDF > 99) {
        refused("*****   TOO MANY MD-FILES SPECIFIED     *****");
        MSGPUT("*****      NMD= $$$$$$$, MAX= $$$$$     *****");
        MSGINT(NMDF);
        MSGINT(99);
        MSGUSE(2);
        IERR = -1;
    } else {
        DhsControl& c = DHSCTL;
        if (IPRT == -1) {
            c.IPSWCD = c.IPSWMD = c.IPSWAL = c.IPSWSA = -1;
            c.IW = target;
        } else {
            // The caller's print unit applies only while OPEN00 runs; afterwards IW is set to
            // target.
            c.IW = IPRT;
        }
        // This has to precede the loop below, which frees the slots up to NCDA and marks the rest
        // as not opened.
        if (NCDA == 10) NCDA = 30;
        WorkArrayRegistry& r = SCRREG;
        for (int k = 1; k <= dg::kRegistrySlots; ++k) {
            RegistrySlot& slot = r.slot[static_cast<std::size_t>(k)];
            slot.state = -2;
            slot.kind = "";
            slot.name = "NOT OPENED";
            if (k <= NCDA) setFree(slot);
        }
        r.lastFound = 0;
        // The reservations follow the loop because setFree would undo them. With NCDA = 30, slots
        // 7 to 10 are taken, which leaves 1 to 6 and 11 to 30. From 50 on, 10 to 50 are taken.
        if (NCDA >= 50) {
            for (int k = 11; k <= 44; ++k) reserve(k, "KELDOR", "INTERNAL KELDOR ARRAY");
            for (int k : {10, 45, 46, 47, 48, 49, 50}) reserve(k, "ZEFTOL", "INTERNAL VORIVAV ARRAY");
        } else {
            for (int k : {10, 7, 8, 9}) reserve(k, "ZEFTOL", "INTERNAL VORIVAV ARRAY");
        }
        std::vector<int> mnws(static_cast<std::size_t>(std::max(NMDF, 0)), 1);
        std::vector<int> units(mnws.size(), 0);
        // Negative units become 0, and files beyond the end of IUMD keep 0.
        for (std::size_t i = 0; i < units.size() && i < IUMD.size(); ++i) units[i] = std::max(IUMD[i], 0);
        int nwr = 0;
        const int st = OPEN00(NCDA, NMDF, 0, nwr, {}, mnws, IUCD, units, {});
        c.IW = target;
        if (st < 0) {
            refused("*****    CANNOT INITIATE I/O SYSTEM     *****");
            MSGPUT("*****        (  KELDOR/DHS  )           *****");
            MSGUSE(2);
            IERR = st;
        }
    }
    if (IERR != 0) {
        MSGPUT("ERROR RETURN FROM ZEFTOL, ERROR FLAG = $$$$$$ ");
        MSGINT(IERR);
        MSGUSE(2);
    }
}

// Hands out the lowest free slot and cuts the name to 50 characters. With none free, IERR is -1
// and ISLOT is unchanged.
void SCRNEW(std::string_view KIND, std::string_view NAME, int& ISLOT, int& IERR) {
    for (int k = 1; k <= dg::kRegistrySlots; ++k) {
        RegistrySlot& r = SCRREG.slot[static_cast<std::size_t>(k)];
        if (r.state != 0) continue;
        r.state = 1;
        r.kind = KIND;
        r.name = NAME.substr(0, std::min<std::size_t>(NAME.size(), 50));
        ISLOT = k;
        IERR = 0;
        return;
    }
    IERR = -1;
}

// Looks for a slot in use with the given kind and a name that begins with NAME; a blank NAME fits
// every name. The search starts at ISLOT itself, or behind the last hit if ISLOT is out of range.
// On success NAME becomes the full name, so a caller that searches on must set its prefix again.
void SCRFND(std::string_view KIND, FixedText<50>& NAME, int& ISLOT, int& IERR) {
    WorkArrayRegistry& r = SCRREG;
    const FixedText<6> kind(trimRight(KIND));
    const std::string prefix(NAME.trimmed());
    int start = ISLOT >= 1 && ISLOT <= dg::kRegistrySlots ? ISLOT : r.lastFound + 1;
    if (start > dg::kRegistrySlots) start = 1;
    for (int n = 0; n < dg::kRegistrySlots; ++n) {
        // The index wraps round: after slot kRegistrySlots comes slot 1, and each slot is tried
        // once.
        const int k = (start - 1 + n) % dg::kRegistrySlots + 1;
        const RegistrySlot& s = r.slot[static_cast<std::size_t>(k)];
        if (s.state == 1 && s.kind.view() == kind.view() && s.name.view().substr(0, prefix.size()) == prefix) {
            NAME = s.name;
            ISLOT = k;
            r.lastFound = k;
            IERR = 0;
            return;
        }
    }
    IERR = 1;
}

// Releases one slot, or with ISLOT = -1 every slot in state 1, leaving the reserved ones alone.
// IERR is 1 if the slot was not in use.
void SCRREL(int ISLOT, int& IERR) {
    WorkArrayRegistry& r = SCRREG;
    if (ISLOT == -1) {
        for (int k = 1; k <= dg::kRegistrySlots; ++k)
            if (r.slot[static_cast<std::size_t>(k)].state == 1) setFree(r.slot[static_cast<std::size_t>(k)]);
        IERR = 0;
        return;
    }
    if (ISLOT < 1 || ISLOT > dg::kRegistrySlots) {
        IERR = -1;
        return;
    }
    RegistrySlot& s = r.slot[static_cast<std::size_t>(ISLOT)];
    if (s.state == 2) {
        IERR = -2;
        return;
    }
    IERR = s.state == 1 ? 0 : 1;
    setFree(s);
}

void TXCK73(std::string_view NAME, int IFILE, std::span<float> BUF, int NW) {
    if (ISWP00(0, IFILE) < 1) return;
    DGSTATE.tdCollected = true;
    const FixedText<8> name = groupName(NAME);
    const std::string_view n = name.trimmed();
    int i = 0;
    // The packed texts start at word 6 or word 5 of the record, counted from 1; other groups are
    // left as they are.
    if (n == "DATE" || n == "TEXT")
        i = 6;
    else if (predefinedCode(name.view()) == 41)
        i = 5;
    else
        return;
    const int last = std::min<int>(NW, static_cast<int>(BUF.size()));
    while (i <= last) {
        std::array<int, 256> words{};
        const std::size_t n = static_cast<std::size_t>(std::min(last - i + 1, 256));
        // The words are copied as bits into integers and back, because BUF is declared as float
        // and no value conversion may take place.
        std::memcpy(words.data(), BUF.data() + i - 1, n * sizeof(int));
        const int step = SWTX73(IFILE, std::span<int>(words.data(), n));
        if (step < 1) break;  // a header without words would keep the walk in place
        std::memcpy(BUF.data() + i - 1, words.data(), n * sizeof(int));
        // SWTX73 returns the words it covered, so the walk goes from one text to the next: a step
        // of 3 leads from word 6 to word 9.
        i += step;
    }
}

}  // namespace osk
