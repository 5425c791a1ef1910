#include "frame/progstart.h"

#include <cstdio>
#include <string>

#include "frame/banner.h"
#include "frame/cmdline.h"
#include "frame/config.h"
#include "frame/entry.h"
#include "frame/files.h"
#include "platform/recfile.h"
#include "platform/window.h"

namespace osk {
namespace {

constexpr std::size_t kInstallationLength = 80;
constexpr std::size_t kMessageNameLength = 90;

}  // namespace

void PRUNIT(int mode, int& unit1, int& unit2) {
    if (mode == 1) {
        PRGCOM.IUNIT1 = unit1;
        PRGCOM.IUNIT2 = unit2;
    } else if (mode == 2) {
        unit1 = PRGCOM.IUNIT1;
        unit2 = PRGCOM.IUNIT2;
    }
}

int messageLogUnit() { return PRGCOM.IUNIT2; }

void PRGTYP(std::string_view operation, FixedText<20>& name) {
    if (!operation.empty() && (operation[0] == 'P' || operation[0] == 'p')) {
        if (!name.isBlank()) PRGCOM.PRGNAM = name;
    } else {
        name = PRGCOM.PRGNAM;
    }
}

void PRGTYP(std::string_view operation, std::string_view name) {
    FixedText<20> text(name);
    PRGTYP(operation, text);
}

void PRGSTA(std::string_view programName, std::string_view title, std::string_view programId,
            std::string_view update, std::string_view notes, std::string_view releaseDate,
            std::string_view style, int& started) {
    int startUnit = 0, logUnit = 0;
    PRUNIT(2, startUnit, logUnit);
    PRGTYP("PUT", programName);

    int cfgStatus = 0;
    RDCFG(kConfigUnit, programName, cfgStatus);

    OPNMLG(programName, logUnit);
    BANPAG(logUnit, programName, title, programId, update, notes, releaseDate, style);
    // A configuration dump that could not be written says why, now that the log is open.
    FixedText<kLogTextLength> none;
    int printed = 0, printStatus = 0;
    if (rf::inquire(logUnit).opened) LOGBUF("PRINT", kConfigDumpTag, TextList(none), 0, printed, printStatus);

    // The installation text: up to three words of the configuration, joined by blanks.
    FArray<FixedText<132>, 3> lines;
    int count = 0;
    IDENTS("GET", "INSTALLATION", TextList(lines), 3, count);
    FixedText<kInstallationLength> installation(lines(1).view());
    for (int i = 2; i <= count && i <= 3; ++i) {
        const std::size_t used = installation.trimmed().size();
        if (used + 2 <= kInstallationLength)
            installation.setSlice(used + 2, kInstallationLength, lines(static_cast<std::size_t>(i)).view());
    }
    if (!(installation == ",")) SETSTO("PUT", "INSTALLATION", installation.view());
    started = -1;
}

void OPNMLG(std::string_view programName, int unit) {
    FixedText<kMessageNameLength> outName;
    SETSTO("GET", "OUTNAME", outName);
    int iostat = 0;
    bool opened = false;
    std::string shownName;
    if (outName.isBlank()) {
        shownName = std::string(trimRight(programName)) + ".MLG";
        OPNLOG(unit, "", programName, ".MLG", "NEW", iostat);
        opened = true;
    } else if (outName == "NOOPEN") {
        return;
    } else {
        shownName = outName.str();
        if (rf::inquireFile(shownName).unit == 0) {
            OPNLOG(unit, "", outName.view(), "", "NEW", iostat);
            opened = true;
        }
    }
    if (iostat != 0) {
        // A log that would move a file the run reads is an early stop of the run.
        const int exitCode = openSparedAFileRead() ? 3 : 1;
        const FixedText<kMessageNameLength> text("Error opening " + shownName);
        ShowMsgBox(102, text.view());
        // Why, on a line of its own: a batch run shows no second box.
        if (!openFailureReason().empty()) std::fprintf(stderr, "%s\n", openFailureReason().c_str());
        if (BATMOD() == 0) {
            FixedText<72> statusText;
            IOSTXT(iostat, statusText);
            ShowMsgBox(102, statusText.view());
        }
        PRGEND(exitCode);
    }
    // Every record reaches the disk at once, so the log survives a crash.
    if (opened) rf::setFlushPerRecord(unit, true);
}

void OPNLOG(int unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view status, int& iostat) {
    const std::string_view word = blankPaddedEqual(status, "NEW") ? std::string_view("PRINT") : status;
    OPNFIL(unit, directory, name, extension, word, "FORMATTED", iostat);
}

}  // namespace osk
