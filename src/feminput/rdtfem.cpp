// Loading the FEM model file into the toolkit's database, and the helpers shared by
// the card writers.
#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "datagroups/datagroups.h"
#include "feminput/femcommon.h"
#include "feminput/feminput.h"
#include "frame/files.h"
#include "frame/message.h"
#include "frame/progstart.h"
#include "frame/textconv.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {

namespace fem {

std::string rjust(std::string_view text, int w) {
    const int n = static_cast<int>(text.size());
    return n >= w ? std::string(text) : std::string(static_cast<std::size_t>(w - n), ' ') + std::string(text);
}

std::string intField(int value, int w) {
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    return rjust(std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)), w);
}

std::string realField(float value, int w) {
    std::string text(static_cast<std::size_t>(w), ' ');
    int length = 0;
    DBLTXE(value, "Right", "Pretty", 0, text, w, length);
    if (text.find('*') == std::string::npos) return text;
    // A value whose compact form needs more room takes the columns it needs.
    std::string wide(24, ' ');
    DBLTXE(value, "Right", "Pretty", 0, wide, 24, length);
    std::string_view t = trimRight(wide);
    t.remove_prefix(std::min(t.find_first_not_of(' '), t.size()));
    return rjust(t, w);
}

void writeCard(int unit, std::string_view card) {
    rf::writeLine(unit, trimRight(card));
    noteLine(unit, trimRight(card));
}

float fieldValue(std::span<const float> buf, int nw, int k) {
    if (k < 1 || k + 1 > nw || static_cast<std::size_t>(k) >= buf.size()) return 0.0f;
    return buf[static_cast<std::size_t>(k)];
}

int fieldInt(std::span<const float> buf, int nw, int k) { return roundField(fieldValue(buf, nw, k)); }

void stopOnFailure(int status, std::string_view routine) {
    if (status < 0) SYSERR(routine);
}

int unitOrLog(int unit) {
    if (rf::inquire(unit).opened) return unit;
    const int log = messageLogUnit();
    return log >= 1 ? log : unit;
}

void info(std::string_view text) {
    MSGPUT(text);
    MSGUSE(0);
}

void inputError(const std::string& text) {
    rf::writeLine(IOUNIT.LPRINT, "");
    rf::writeLine(IOUNIT.LPRINT, " **** INPUT DATA ERROR **** " + text);
    ++IOUNIT.NERROR;
}

void fileNotOpened(std::string_view format, std::string_view text, int status, std::string_view reason, int& count,
                   bool inLog) {
    for (const int unit : {IOUNIT.LPRINT, inLog ? IOUNIT.LLOG : 0}) {
        if (unit == 0) continue;
        if (unit == IOUNIT.LLOG) rf::writeLine(unit, "");
        rf::write(unit, format, {text, status});
        if (!reason.empty()) rf::writeLine(unit, "       " + std::string(reason));
    }
    ++count;
}

std::string namesNoFile(std::string_view keyword, std::string_view text) {
    if (text.empty()) return "the " + std::string(keyword) + " card names no file";
    return "the file text " + std::string(text) + " of the " + std::string(keyword) +
           " card has no name before its extension";
}

std::string otherCase(std::string_view extension) {
    std::string e(trimRight(extension));
    const bool hasLower = e.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos;
    for (char& c : e) {
        if (hasLower && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (!hasLower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return e;
}

}  // namespace fem

namespace {

constexpr int kMessageUnit = 69;

void stopIfNegative(int status) {
    if (status < 0) SYSERR("RDTFEM");
}

// A load that did not reach the end of the data: the file and the line where reading
// stopped go on the listing and into the system-error report, and the run stops.
[[noreturn]] void stopUnreadable(int unit, int load) {
    const std::string file = rf::inquire(unit).name;
    const long long line = rf::linesRead(unit);
    const bool atEnd = load == dg::kEndOfFile || load == dg::kNoMoreRecords;
    const std::string text = atEnd ? (line == 0 ? "THE FEM FILE " + file + " IS EMPTY"
                                                : "THE FEM FILE " + file + " ENDS AT LINE " + std::to_string(line) +
                                                      " WITHOUT ITS IEND RECORD")
                                   : "READING THE FEM FILE " + file + " FAILED AT LINE " + std::to_string(line);
    rf::writeLine(IOUNIT.LPRINT, "");
    rf::writeLine(IOUNIT.LPRINT, " ***** " + text);
    MSGPUT(text);
    SYSERR("RDTFEM");
}

// Internal numbers count the records of their kind: the node of a record lies within
// the GNODE records, the element within the GELMNT1 records.
struct NumberedKind {
    std::string_view group, counted;
};
constexpr NumberedKind kNumbered[] = {{"GNODE", "GNODE"},     {"GCOORD", "GNODE"},     {"BNBCD", "GNODE"},
                                      {"BNMASS", "GNODE"},    {"GELMNT1", "GELMNT1"}, {"GELREF1", "GELMNT1"}};

// The records of the group and its largest first reference value (0, 0 when none).
std::pair<int, int> recordsAndLargest(std::string_view group) {
    int nrec = 0, nref = 0, st = 0;
    std::array<int, 3> iref{};
    GNRC73(group, nrec, iref, nref, st);
    stopIfNegative(st);
    return st == 0 ? std::pair<int, int>{nrec, iref[0]} : std::pair<int, int>{0, 0};
}

// Refuses the file (one input error) with the group and the number; the import stops.
int refuseReference(int unit, std::string_view group, long long number, const std::string& bound) {
    const std::string file = "FEM FILE " + rf::inquire(unit).name + ": ";
    const std::string record = std::string(trimRight(group)) + " RECORD WITH THE NUMBER " + std::to_string(number) + ",";
    const std::string beyond = "BEYOND " + bound + " - THE IMPORT STOPS";
    fem::inputError(file + record + " " + beyond);
    // The message log takes it in lines of its own width.
    MSGPUT(" **** INPUT DATA ERROR **** " + file);
    MSGPUT("      " + record);
    MSGPUT("      " + beyond);
    MSGUSE(0);
    return dg::kReferenceBeyond;
}

int checkInternalNumbers(int unit) {
    for (const NumberedKind& k : kNumbered) {
        const auto [records, largest] = recordsAndLargest(k.group);
        if (records == 0) continue;
        const int counted = k.group == k.counted ? records : recordsAndLargest(k.counted).first;
        if (largest > counted)
            return refuseReference(unit, k.group, largest,
                                   "THE " + std::to_string(counted) + " " + std::string(k.counted) + " RECORDS OF THE FILE");
    }
    return 0;
}

}  // namespace

void RDTFEM(int unit, std::string_view name, std::string_view extension, int& status) {
    status = 0;
    const int messageUnit = fem::unitOrLog(kMessageUnit);
    MESSAG(messageUnit, 5, 2);
    MSGDSU(2);
    fem::info("... PLEASE WAIT FOR FILE SYSTEM INITIALIZATION");
    int ncda = 50, ierr = 0;
    const std::vector<int> iucd{11, 12}, iumd{13, 14};
    ZEFTOL(messageUnit, -1, ncda, iucd, 2, iumd, ierr);
    if (ierr != 0) SYSERR("ZEFINI");
    MSGPUT("    FILE SYSTEM INITIALIZATION COMPLETED.");
    MSGPUT(" ");
    MSGUSE(0);

    // A file read before on this unit leaves no reading state behind.
    int released = -unit, none = 0, e = 0;
    DFIL73(released, "FORMATTED", none, "DEFAULT", 0, e);
    // Read-only, and only a regular file (a symbolic link followed), as the input.
    int iostat = 0;
    openRegularInput(unit, joinPath("", name, extension), iostat);
    // Why the file as named could not be opened, should the other case fail too; a
    // file under the other-case name that could not be opened (a named pipe, a
    // directory) is the reason instead.
    std::string reason = openFailureReason();
    if (iostat == rf::kFileNotFound) {
        int second = 0;
        openRegularInput(unit, joinPath("", name, fem::otherCase(extension)), second);
        if (second != rf::kFileNotFound) {
            iostat = second;
            reason = openFailureReason();
        }
    }
    if (iostat != 0) {
        fem::fileNotOpened("(1X,A,I8)", " ***** COULD NOT OPEN JACKET INPUT FILE. ERROR CODE:", iostat, reason,
                           IOUNIT.NFATAL);
        status = iostat;
        return;
    }
    int nin = unit, nout = 1;
    DFIL73(nin, "FORMATTED", nout, "KELDOR", 0, e);
    stopIfNegative(e);
    int load = 0;
    MRES73(2, load);
    if (load == dg::kReferenceBeyond) {
        status = refuseReference(unit, DGSTATE.refusedGroup.view(), DGSTATE.refusedReference,
                                 "WHAT THE FILE CAN HOLD");
        return;
    }
    // Only a load that reached the end of the data gives the whole model.
    if (load != dg::kEndOfData && load != dg::kEndOfSuper) stopUnreadable(unit, load);
    PSEL73(1, e);
    stopIfNegative(e);
    nin = 1;
    nout = 1;
    DFIL73(nin, "KELDOR", nout, "KELDOR", 0, e);
    stopIfNegative(e);
    std::vector<int> list;
    int nsel = 0;
    GESLST(1, list, nsel, e);
    stopIfNegative(e);
    if (nsel > 0) SYSERR("RDTFEM");
    int isup = 1;
    CSEL73(isup, e);
    stopIfNegative(e);
    PSEL73(1, e);
    stopIfNegative(e);
    status = checkInternalNumbers(unit);
}

}  // namespace osk
