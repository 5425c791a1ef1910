#include "jobcontrol/mainpr.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datagroups/datagroups.h"
#include "feminput/femcommon.h"
#include "feminput/feminput.h"
#include "flooding/flooding.h"
#include "flotation/flotation.h"
#include "frame/cmdline.h"
#include "frame/entry.h"
#include "frame/files.h"
#include "frame/progstart.h"
#include "frame/textconv.h"
#include "jobcontrol/jobcard.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/jobreports.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/main/restart.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/catalogues.h"
#include "launch/driver.h"
#include "launch/deck12.h"
#include "launch/deck9.h"
#include "launch/decks.h"
#include "launch/kinematics.h"
#include "loads/cables.h"
#include "loads/seaenv.h"
#include "loads/waves.h"
#include "model/decks14.h"
#include "model/clientcards.h"
#include "model/deck5.h"
#include "model/stmass.h"
#include "model/reports.h"
#include "model/tables.h"
#include "platform/common.h"
#include "platform/recfile.h"
#include "plotting/plotlink.h"
#include "plotting/plotdecks.h"
#include "plotting/plotjob.h"
#include "results/femaccess.h"
#include "results/ldfile.h"
#include "results/vtflaunch.h"

namespace osk {
namespace {

constexpr int kPrescanUnit = 60;
constexpr int kSourceUnit = 59;
constexpr int kStartUnit = 62;
constexpr int kLogUnit = 63;

// The file names of the run, held whole (up to kMaxPath characters).
struct MainNames {
    std::string input;         // input file name, ".inp" added when it has no extension
    std::string reopen;        // the name opened on the card unit: the input or the restart input
    std::string vtf;           // viewer results name
    std::string vtfPlot;       // plot-series name
    bool xyzInput = false;     // the input's own name begins with XYZ
    int inputStatus = -1;      // status of the input's one open (-1: not opened yet)
    std::string inputReason;   // why that open failed
};
OSK_BLOCK(MainNames, MAINNM);

// Where a step sends the run.
enum class Next { Go, End };

// ---------------------------------------------------------------- names

// The name from its first to its last character that is neither a blank nor a NUL.
std::string_view trimmed(std::string_view s) {
    int first = 0, last = 0, status = 0;
    FNPOS(s, first, last, status);
    if (last < first) return {};
    return s.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// Position of the final path component of a name.
std::size_t componentStart(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// The name without its extension (what follows the last "." of the final component).
std::string_view stemOf(std::string_view name) {
    const std::size_t start = componentStart(name);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot < start ? name : name.substr(0, dot);
}

bool hasExtension(std::string_view name) { return stemOf(name).size() != name.size(); }

// The trimmed value of a command-line argument; nullopt when absent or given without a value.
std::optional<std::string> argumentValue(std::string_view name) {
    int status = 0;
    std::optional<std::string> value = GetArgValue(name, status);
    if (status != 0 || !value) return std::nullopt;
    return std::string(trimmed(*value));
}

// ---------------------------------------------------------------- early stops

void logLine(std::string_view text) { rf::writeLine(IOUNIT.LLOG, text); }

// The message on the message log, an empty line, and the early stop of the run.
[[noreturn]] void earlyStop(std::string_view text, std::string_view name = {}) {
    logLine(std::string(text) + std::string(name));
    logLine("");
    throw ProgramStop{3};
}

void checkNameLength(std::string_view what, const std::string& name) {
    if (name.size() > kMaxPath) {
        logLine("**** ERROR: " + std::string(what) + " file name longer than 255 characters:");
        earlyStop(" ", name);
    }
}

// An early stop after a failed open: the message, then the reason of the failure.
[[noreturn]] void openStop(std::string_view text, std::string_view name,
                           const std::string& reason = openFailureReason()) {
    logLine(std::string(text) + std::string(name));
    if (!reason.empty()) logLine("****       " + reason);
    logLine("");
    throw ProgramStop{3};
}

int openFormatted(int unit, std::string_view name, std::string_view status) {
    int iostat = 0;
    OPNFIL(unit, "", name, "", status, "FORMATTED", iostat);
    return iostat;
}

// The input on the unit, for reading: the input is read more than once (the pre-scan,
// the cards, a conversion script's file list), so a named pipe, a device or a
// directory is refused, even one put in the name's place after a look at it.  A link
// to a regular file is followed.  The input is opened once: every later reading goes
// through this open (handOver), never through the name again.
int openInputFile(int unit, std::string_view name) {
    int iostat = 0;
    openRegularInput(unit, name, iostat);
    return iostat;
}

// The input (or the restart input) on the pre-scan unit goes over to `unit` through
// the file opened: the run reads the file it judged, whatever has been put in its
// name's place since.  The pre-scan unit is left unconnected.
int handOver(int unit) { return rf::moveUnit(kPrescanUnit, unit); }

// ---------------------------------------------------------------- the restart file

// A run that is to write or open a file of a fixed name and cannot: the file and why,
// in the message log and on the terminal, and the run stops before its first deck,
// before it has made, moved or renamed any file (it has no listing yet).
[[noreturn]] void refuseRun(const std::string& headline, const std::string& why) {
    for (const std::string& line : {"**** ERROR: " + headline, "****       " + why}) {
        logLine(line);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    logLine("");
    throw ProgramStop{3};
}

// Whether the run writes the restart file: every run but a RESTART 3 and a flotation
// of RESTART 2 in the old layout, which end after their preliminary cards, and a
// launch of RESTART 1 that NXLC cards split into load cases (option LDOP), which
// writes no full restart file.
bool writesRestartFile(const JobSettings& job, const PrelimOutlook& cards) {
    if (cards.stage == 3 || (job.iprog == 2 && cards.stage == 2)) return false;
    return !(job.iprog == 1 && cards.stage == 1 && cards.ldop && cards.loadCases);
}

// Whether the run reads the restart file: a restart whose input is rebuilt, and every
// run of a restart stage but those of the old layout that end after their
// preliminary cards without a look at it (a launch of RESTART 3, a flotation of
// RESTART 2 or 3).
bool readsRestartFile(const JobSettings& job, const PrelimOutlook& cards, bool rebuild) {
    if (rebuild) return true;
    if (!job.good || cards.stage == 0) return false;
    if (job.newfrm >= 2) return true;
    return !((job.iprog == 1 && cards.stage == 3) || (job.iprog == 2 && cards.stage >= 2));
}

// The input's name as the run goes on with it: a restart input rebuilt from an input
// whose name begins with XYZ drops those three letters.
std::string inputNameAsRun(bool rebuild) {
    std::string name = MAINNM.input;
    if (rebuild && MAINNM.xyzInput) name.erase(componentStart(name), 3);
    return name;
}

// The listing's name: the OUTPUT argument, else (absent or given blank, *defaulted)
// the input's stem with ".LOG".
std::string listingName(const std::string& input, bool* defaulted = nullptr) {
    const std::optional<std::string> output = argumentValue("OUTPUT");
    const bool given = output && !output->empty();
    if (defaulted) *defaulted = !given;
    return given ? *output : std::string(stemOf(input)) + ".LOG";
}

// The run files OPNRUN opens under fixed names beside the restart file, with what
// they are for a message.
constexpr std::pair<int UnitTable::*, const char*> kNamedRunFiles[] = {
    {&UnitTable::NSD3, "scratch file"},
    {&UnitTable::NSD4, "backing file"},
    {&UnitTable::LDEBUG, "debug file"},
    {&UnitTable::NSD8, "card file"},
};

// The files of fixed names that the run writes or opens, judged from its input (its
// JOB card, its preliminary cards and whether NXLC cards split it into load cases, as
// the readers will read them) before the run makes, moves or renames any file: before
// a restart input is rebuilt, the listing opened, the run files or a final input
// made, in either form and every stage.  The restart file, which every run past its
// JOB card opens (and a restart whose input is rebuilt in any case): anything but a
// regular file under its name is refused as the open would refuse it; a run that
// reads it must find it there, readable, with records 1 and 2 whole and of this
// program's version; a run that writes it must be able to (a visualisation also to
// put a file of its own in its place, with its owner, group and mode).  The other run
// files of fixed names (the scratch and backing files, the debug file, the card file
// that the deck readers read back), which every run that opens the restart file
// opens: their opens must succeed.  A restart whose input is rebuilt opens its listing
// only after the restart input is made: the listing's open must succeed too.
void refuseUnwritableFiles(bool rebuild) {
    const JobSettings job = readJobSettings(kPrescanUnit);
    // A run stopped at its JOB card opens no run file.
    if (!job.good && !rebuild) return;
    const PrelimOutlook cards =
        prelimOutlook(kPrescanUnit, job, rebuild || job.ifemcv == 1 ? &fem::withoutXyzPrefix : nullptr);
    const std::string restart = runFileName(&UnitTable::LRESTA);
    if (const std::string why = notRegularFile(restart, false); !why.empty())
        refuseRun("Cannot open restart file " + restart, why + ": it is left alone");
    if (readsRestartFile(job, cards, rebuild))
        if (const std::string why = checkRestartHead(); !why.empty())
            refuseRun("Cannot open restart file " + restart, why);
    if (job.good && writesRestartFile(job, cards))
        if (const std::string why = restartFileUnwritable(job.iprog == 3); !why.empty())
            refuseRun("Cannot write restart file " + restart, why);
    for (const auto& [unit, what] : kNamedRunFiles)
        if (const std::string why = runFileRefusal(unit); !why.empty())
            refuseRun("Cannot write " + std::string(what) + " " + runFileName(unit), why);
    if (!rebuild) return;
    const std::string listing = listingName(inputNameAsRun(rebuild));
    if (listing.size() > kMaxPath) return;  // the listing's own stop
    if (rf::inquireFile(listing).unit == kPrescanUnit) refuseRun("Cannot open output file " + listing, "It is the input file.");
    if (const std::string why = cannotOpenNewReason(listing, true); !why.empty())
        refuseRun("Cannot open output file " + listing, why);
}

// ---------------------------------------------------------------- start and file names

// The input name of the command line, ".inp" added when it has no extension; "" when none is given.
std::string inputName() {
    const std::optional<std::string> given = argumentValue("INPUT");
    if (!given || given->empty()) return {};
    return hasExtension(*given) ? *given : *given + ".inp";
}

// The files every run may read, known before the first file is opened: the input, the
// restart file (which the run writes on its own unit) and the files that the input's
// conversion cards name.  Nothing the run writes is moved over them or away from
// them, nor written over them.
// The input is opened here, on the pre-scan unit, before anything else: its
// conversion cards are read through that open, and so is everything after.
void noteFilesRead() {
    const std::string input = inputName();
    noteFileRead(input, "the input file of this run");
    noteFileRead("oskavernim.res", "the restart file of this run", IOUNIT.LRESTA);
    if (input.empty() || input.size() > kMaxPath) return;  // stopped once the log is open
    MAINNM.inputStatus = openInputFile(kPrescanUnit, input);
    MAINNM.inputReason = openFailureReason();
    if (MAINNM.inputStatus == 0) noteConversionFiles(kPrescanUnit);
}

// Steps 2-4: the input name, the opening of the input on the pre-scan unit.
void openInput() {
    const std::string name = inputName();
    if (name.empty()) earlyStop("**** ERROR: An input file must be specified. ****");
    checkNameLength("Input", name);
    std::string head = name.substr(componentStart(name), 3);
    UPPSTR(head);
    MAINNM.xyzInput = head == "XYZ";
    // Refused (a pipe, a device, a directory) before any file is opened for it.
    if (MAINNM.inputStatus != 0) openStop("**** ERROR: Cannot open/find input file ", name, MAINNM.inputReason);
    MAINNM.input = name;
    JOBCOM.INPNAM = name;
}

// Step 6: a restart of stage 1 or 2 named on a comma-form RESTART card: the input,
// with its conversion cards made comments, becomes the restart input on unit 60.
void rebuildRestartInput() {
    if (handOver(IOUNIT.LINSRC) != 0) earlyStop("**** ERROR: Cannot open/find input file ", MAINNM.input);
    if (MAINNM.xyzInput) {
        MAINNM.input = inputNameAsRun(true);
        JOBCOM.INPNAM = MAINNM.input;
    }
    std::string restartName = (JOBCOM.LRSTP1 & 1) != 0 ? "restart1.inp" : "restart2.inp";
    // Never write the restart input over the input itself (it is open on LINSRC).
    if (MAINNM.input == restartName || rf::inquireFile(restartName).unit == IOUNIT.LINSRC)
        restartName = "_" + restartName;
    MAINNM.reopen = restartName;
    rf::rewind(IOUNIT.LINSRC);
    RCJOB(IOUNIT.LINSRC);
    OPNRUN(JOBCOM.IRSTAG);
    RSTCHK.LRSCHK = 0;
    RDRSTM();
    RSTCHK.LRSCHK = -1;
    // Only once the model is read from the restart file is the restart input made: a
    // file refused as damaged leaves a restart input of the user's own where it is.
    // Read back through this open: a device or anything else but a regular file under
    // the name is left alone.
    int iostat = 0;
    openRegularFile(kPrescanUnit, "", restartName, "", "NEW", "FORMATTED", iostat);
    if (iostat != 0) openStop("**** ERROR: Cannot open/find input file ", restartName);
    noteFileRead(restartName, "the restart input of this run");
    CPYINP(restartName, kPrescanUnit);
}

// Steps 7-8: the viewer names and the listing.
void openListing() {
    const std::string stem(stemOf(MAINNM.input));
    const std::optional<std::string> vtf = argumentValue("VTFILE");
    MAINNM.vtf = vtf && !vtf->empty() ? *vtf : stem;
    MAINNM.vtfPlot = MAINNM.vtf + "_PL";
    checkNameLength("Viewer", MAINNM.vtfPlot);

    bool defaulted = false;
    const std::string listing = listingName(MAINNM.input, &defaulted);
    if (!defaulted) {
        checkNameLength("Output", listing);
    } else {
        // Absent, or given blank: the listing takes the default name.
        logLine("**** INFO: No output file name specified");
        logLine("****       Using " + listing + " as output.");
        logLine("");
        checkNameLength("Output", listing);
    }
    // The listing must never take the place of the input, which is open on its unit.
    const int holder = rf::inquireFile(listing).unit;
    if (holder == kPrescanUnit || holder == IOUNIT.LINSRC) {
        logLine("**** ERROR: Cannot open output file " + listing);
        earlyStop("****       It is the input file.");
    }
    if (openFormatted(IOUNIT.LPRINT, listing, "NEW") != 0) openStop("**** ERROR: Cannot open output file ", listing);
}

// ---------------------------------------------------------------- tests between the steps

bool fatal() { return IOUNIT.NFATAL > 0; }
bool errors() { return IOUNIT.NERROR > 0; }

// ECC: the eccentricity word of the run that wrote the restart file against this run's.
void eccentricityCheck(bool spacedSame = true) {
    if (JOBCOM.IECCRS == JOBCOM.IECCNT) return;
    const FixedText<132> lines[] = {
        "",
        "*** INPUT ERROR ****",
        spacedSame ? "ECCENT option on JOB card for restart run is not the same as for initial run. "
                     "Same option must be applied."
                   : "ECCENT option on JOB card for restart run is not thesame as for initial run. "
                     "Same option must be applied.",
    };
    for (const auto& line : lines) rf::writeLine(IOUNIT.LPRINT, line.view());
    throw ProgramStop{3};
}

// A restart read (the model part or the full file) followed by the eccentricity check.
void restartRead(void (*read)(), bool spacedSame = true) {
    read();
    eccentricityCheck(spacedSame);
}

// LDOP: the load file of a launch restart.
void openLoadFile() {
    const LoadFileParts parts = loadFileParts(MAINNM.input, JOBCOM.IRUNNO);
    if (JOBCOM.IOPT(opt::LDOP) == 1)
        OPNLDF(parts.directory, parts.name, ".FEM", "NEW", JOBCOM.IOPT(opt::FORM) == 1 ? "FORMATTED" : "UNFORMATTED");
}

// ---------------------------------------------------------------- named sequences

// M: the model input of a new run.
Next modelInput() {
    if (JOBCOM.NEWFRM >= 2) {
        RC1();
        RC2();
        RC3();
        RC4();
        RDMURV();
        RC5();
        PRMODL();
        PRTOPO();
        if (fatal()) return Next::End;
    }
    ELCHEK();
    if (fatal() || errors()) return Next::End;
    RC6();
    if (fatal()) return Next::End;
    STMASS();
    if (errors() || fatal()) return Next::End;
    WRRSTM();
    return JOBCOM.IOPT(opt::DATA) == 1 ? Next::End : Next::Go;
}

// A: the launch set-up.
Next launchSetUp() {
    RSTSET.flotation = 0;
    RC7();
    if (fatal()) return Next::End;
    RC8();
    RC9();
    if (fatal()) return Next::End;
    if (JOBCOM.ISTAFL == 1) INISTA();
    return Next::Go;
}

// The decks 10-15 of a launch with their reports (B and F).
void launchDecks() {
    RC10();
    RC11();
    RC12();
    RC13();
    RC14();
    RC15();
    PRLDAT();
    PRUNOD();
    PRBALE();
    PRCABL();
    PRWAVE();
}

// B: the launch analysis.
Next launchAnalysis() {
    launchDecks();
    if (errors() || fatal()) return Next::End;
    MDYNAM();
    return fatal() ? Next::End : Next::Go;
}

// C: the flotation set-up.
Next flotationSetUp() {
    RSTSET.flotation = 1;
    RC7();
    RC8E();
    RC9E();
    RC10E();
    RC11();
    RC12();
    RC13();
    RC14();
    RC15();
    PRITLM();
    PRCOMB();
    PRANDF();
    PRHYDF();
    PRUNOD();
    PRFBAL();
    PRCABL();
    return errors() || fatal() ? Next::End : Next::Go;
}

// A, B and L over the load cases of a launch run; the first pass may start at B.
void launchRuns(bool startWithSetUp) {
    for (;;) {
        if (startWithSetUp && launchSetUp() == Next::End) return;
        startWithSetUp = true;
        if (launchAnalysis() == Next::End) return;
        // L: the end of one launch analysis.  A load file the launch left without its
        // end (it ran no step) is ended, saying what it holds, before it is closed.
        if (JOBCOM.NLCASE == 0) {
            WRRST();
            endLoadFileOfTheRun();
            int iostat = 0;
            CLSFIL(IOUNIT.LFEMLD, iostat);
            return;
        }
        const int before = JOBCOM.ILCASE;
        NXTANL();
        if (JOBCOM.ILCASE <= before || JOBCOM.ILCASE > JOBCOM.NLCASE) return;
        if (JOBCOM.IOPT(opt::VTFF) == 1) VTFNXT(JOBCOM.ILCASE);
    }
}

// F: the launch decks of a visualisation run.
Next visualisationLaunchDecks() {
    launchDecks();
    // Written beside the file the run found (restartWrittenBeside), which a refused
    // run leaves as it was; the pictures read back what this run set up.
    WRRST();
    return fatal() ? Next::End : Next::Go;
}

// D: the set-up of a visualisation run.
Next visualisationSetUp() {
    if (JOBCOM.IOPT(opt::FLTE) == 0) {
        if (launchSetUp() == Next::End) return Next::End;
        return visualisationLaunchDecks();
    }
    if (flotationSetUp() == Next::End) return Next::End;
    WRRST();
    return fatal() ? Next::End : Next::Go;
}

// P: device, restart file read back, plot decks and the image loop.
void plots() {
    if (JOBCOM.NEWFRM < 2) {
        // The graphics card of the old layout: device in columns 1-8, size in 9, parameter in 10-14.
        std::string line;
        if (readCardUnit(line)) {
            const Card card(line);
            JOBCOM.GDEVNM = card.slice(1, 8);
            JOBCOM.IGSIZE = cardInt(card.slice(9, 9), card.view(), 2);
            JOBCOM.IGPARM = cardInt(card.slice(10, 14), card.view(), 3);
        }
    }
    int deviceStatus = 0;  // an unknown device counts its fatal error through the catalogue
    DVCESL(JOBCOM.GDEVNM.view(), JOBCOM.IGSIZE, deviceStatus, JOBCOM.IGPARM);
    restartRead(RDRST, false);
    for (void (*deck)() : {RC21, RC22, RC23, RC24}) {
        deck();
        if (fatal()) return;
    }
    int loopFlag = 0;
    int page1 = 0, page2 = 0, page3 = 0;
    do {
        RC25(loopFlag);
        if (fatal() || errors()) break;
        if (loopFlag == 1) IMGDRV();
        PLTPAG(page1, page2, page3);
    } while (loopFlag == 1);
    PLTCLS();
}

// ---------------------------------------------------------------- module branches

// The viewer files of a launch or flotation run, when asked for.
Next viewerFiles() {
    if (JOBCOM.IOPT(opt::VTFF) == 1) OPNVTF(MAINNM.vtf, MAINNM.vtfPlot, JOBCOM.PRGVTX.view());
    return fatal() ? Next::End : Next::Go;
}

// The launch of a restart, from the model or from the launch it continues.
void restartLaunch() {
    STMASS();
    if (JOBCOM.IRSTAG == 2 && fatal()) return;
    // A continued launch starts without its set-up: its barge is checked here.
    if (JOBCOM.IRSTAG == 2) checkBargeBody();
    launchRuns(JOBCOM.IRSTAG == 1);
}

void dezeve() {
    if (viewerFiles() == Next::End) return;
    switch (JOBCOM.IRSTAG) {
        case 1:
        case 2:
            restartRead(JOBCOM.IRSTAG == 1 ? RDRSTM : RDRST);
            if (JOBCOM.IRSTAG == 2) refuseFlotationForLaunch();
            openLoadFile();
            restartLaunch();
            endLoadFileOfTheRun();
            return;
        case 3:
            return;
        default:
            if (modelInput() == Next::End) return;
            launchRuns(true);
            return;
    }
}

void zidiv() {
    if (viewerFiles() == Next::End) return;
    switch (JOBCOM.IRSTAG) {
        case 1:
            restartRead(RDRSTM);
            STMASS();
            break;
        case 2:
        case 3:
            return;
        default:
            if (modelInput() == Next::End) return;
            break;
    }
    if (flotationSetUp() == Next::End) return;
    WRRST();
    MFLOAT();
}

// A visualisation that writes the restart file (every stage but 3) writes it beside
// the one it found, for its pictures may still refuse the run after they have read
// it back: the end block puts it in place only when nothing refused the run.
Next restartWrittenBeside() {
    writeRestartBeside();
    return fatal() ? Next::End : Next::Go;
}

// A visualisation draws pictures only: option VTFF, whose viewer files a launch or a
// flotation writes, is passed over with a warning.
void passOverViewerFiles() {
    if (JOBCOM.IOPT(opt::VTFF) != 1) return;
    JOBCOM.IOPT(opt::VTFF) = 0;
    rf::writeLine(IOUNIT.LPRINT, "");
    rf::writeLine(IOUNIT.LPRINT,
                  " **** WARNING **** OPTION VTFF PASSED OVER: A VISUALISATION (DUMVO) WRITES NO VIEWER FILE");
    ++NWARN;
}

void dumvo() {
    passOverViewerFiles();
    RCMFIL();
    if (fatal()) return;
    switch (JOBCOM.IRSTAG) {
        case 1:
            restartRead(RDRSTM);
            STMASS();
            if (restartWrittenBeside() == Next::End || visualisationSetUp() == Next::End) return;
            break;
        case 2:
            restartRead(RDRST);
            STMASS();
            if (fatal() || restartWrittenBeside() == Next::End || visualisationLaunchDecks() == Next::End) return;
            break;
        case 3:
            restartRead(RDRST, false);
            STMASS();
            if (fatal()) return;
            break;
        default:
            if (restartWrittenBeside() == Next::End || modelInput() == Next::End ||
                visualisationSetUp() == Next::End)
                return;
            break;
    }
    plots();
}

// ---------------------------------------------------------------- the job up to the dispatch

// Steps 9-12: JOB card, headings, run files, the card input, the preliminary cards.
Next jobCardAndCards(bool rebuilt) {
    rf::rewind(kPrescanUnit);
    RCJOB(kPrescanUnit);
    if (fatal()) return Next::End;

    DEFUNI();
    PAGHDR();
    PRTHED(IOUNIT.LPRINT, 1);
    if (!rebuilt) OPNRUN(JOBCOM.IRSTAG);

    if (JOBCOM.IFEMCV == 1) {
        FEMCNV(kPrescanUnit);
        // Without a final input the card unit is still standard input: never read cards from it.
        if (rf::inquire(IOUNIT.LCARD).name.empty()) return Next::End;
        noteFileRead(rf::inquire(IOUNIT.LCARD).name, "the final input of this run", IOUNIT.LCARD);
        rf::rewind(IOUNIT.LCARD);
        RCJOB(IOUNIT.LCARD);
    } else {
        // The card unit reads the input (or the restart input) through the pre-scan's
        // open; only writing out what the rebuild left buffered can fail here.
        const int iostat = handOver(IOUNIT.LCARD);
        if (iostat != 0) {
            rf::write(IOUNIT.LPRINT, "(1X,A,I8)", {" ***** COULD NOT OPEN INPUT FILE ", iostat});
            rf::writeLine(IOUNIT.LPRINT,
                          "       " + MAINNM.reopen + ": " + writeFailureReason(iostat, rf::lastSystemError()));
            ++IOUNIT.NFATAL;
            return Next::End;
        }
        RCJOB(IOUNIT.LCARD);
    }

    if (JOBCOM.NEWFRM >= 2) {
        RCPRE();
        OPTSUM(MODCON.RHOW, MODCON.GRAVTY, JOBCOM.FEMFIL);
        if (JOBCOM.IECHO != 0) INPECH();
        REFORM();
        CRDSTA();
        if (errors() || fatal()) return Next::End;
    } else {
        OPTSUM(MODCON.RHOW, MODCON.GRAVTY, JOBCOM.FEMFIL);
        if (JOBCOM.IECHO != 0) INPECH();
    }
    return Next::Go;
}

void dispatch() {
    if (JOBCOM.NEWFRM < 2) RCPRE4();
    switch (JOBCOM.IPROG) {
        case 2: zidiv(); break;
        case 3: dumvo(); break;
        default: dezeve(); break;
    }
}

// The line for a file that could not be written completely: its name and why.
std::string incompleteLine(std::string_view what, const rf::IncompleteFile& file) {
    return "**** ERROR: The " + std::string(what) + " " + file.name +
           " could not be written completely: " + writeFailureReason(file.status, file.systemError);
}

// The line for the listing or the message log when it could not be written
// completely; "" when it was.
std::string shortFileLine(int unit, std::string_view what) {
    if (rf::writeFailure(unit) == 0) return {};
    return incompleteLine(what, {rf::inquire(unit).name, rf::writeFailure(unit), rf::writeFailureError(unit)});
}

// A file of the run that could not be written completely: one line on the listing
// and in the message log, one error.  The line joins `lines`.
void reportIncompleteFile(const rf::IncompleteFile& file, std::vector<std::string>& lines) {
    lines.push_back(incompleteLine("file", file));
    rf::writeLine(IOUNIT.LPRINT, " " + lines.back());
    logLine(lines.back());
    ++IOUNIT.NERROR;
}

// Every other file of the run that could not be written completely (those closed
// already and those still open), each reported.  The lines written.
std::vector<std::string> reportIncompleteFiles() {
    std::vector<std::string> lines;
    for (const rf::IncompleteFile& file : rf::takeIncompleteFiles({IOUNIT.LPRINT, IOUNIT.LLOG}))
        reportIncompleteFile(file, lines);
    return lines;
}

// A listing or message log that could not be written completely: the listing's line
// goes to the message log, and standard error names every file that is short (the
// other files, the listing, the log), since the listing and the log may have lost
// their lines.  Whether either of the two is short.
bool reportShortListingOrLog(std::vector<std::string> lines) {
    const std::string listing = shortFileLine(IOUNIT.LPRINT, "listing");
    const std::string log = shortFileLine(IOUNIT.LLOG, "message log");
    if (listing.empty() && log.empty()) return false;
    if (!listing.empty()) {
        if (log.empty()) {
            rf::writeLine(IOUNIT.LLOG, listing);
            rf::flush(IOUNIT.LLOG);
        }
        lines.push_back(listing);
    }
    if (!log.empty()) lines.push_back(log);
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    return true;
}

// The end block: event summary, counts, closing line; the run's exit code.
void endBlock() {
    const int print = IOUNIT.LPRINT;
    PAGHDR();
    if (JOBCOM.IPROG == 1) EVTSUM();
    if (JOBCOM.IOPT(opt::VTFF) == 1) VTFEND();
    std::vector<std::string> shortFiles = reportIncompleteFiles();
    // A restart file written beside the one the run found takes its place only now,
    // when nothing has refused the run.
    if (const auto failed = placeRestartWritten(IOUNIT.NERROR + IOUNIT.NFATAL == 0))
        reportIncompleteFile(*failed, shortFiles);
    rf::write(print, "(2A)", {"  NO. OF WARNINGS = ", countText(NWARN, 5)});
    rf::write(print, "(2A)", {"  NO. OF ERRORS = ", countText(IOUNIT.NERROR, 5)});
    rf::write(print, "(2A)", {"  NO. OF FATAL ERRORS = ", countText(IOUNIT.NFATAL, 5)});
    const bool ok = IOUNIT.NERROR + IOUNIT.NFATAL == 0;
    rf::writeLine(print, ok ? " *** OSKAVERNIM ENDED - OK ***" : " *** OSKAVERNIM ENDED WITH ERRORS ***");
    // A listing or message log that could not be written completely is no success either.
    rf::flush(print);
    rf::flush(IOUNIT.LLOG);
    const bool shortListingOrLog = reportShortListingOrLog(std::move(shortFiles));
    setRunExitCode(ok && !shortListingOrLog ? 0 : 2);
}

// The load file's model check loads the jacket's FEM model through the import's
// reader and asks the data-group layer for its DATE record.
void installFemModelAccess() {
    FemModelAccess& fem = femModelAccess();
    fem.RDTFEM = &RDTFEM;
    fem.GNRC73 = &GNRC73;
    fem.GRES73 = &GRES73;
}

}  // namespace

LoadFileParts loadFileParts(std::string_view input, int runNumber) {
    const std::string_view component = input.substr(componentStart(input));
    FixedText<30> number;
    int width = 0;
    INTTXT(runNumber, "Left", number, width);
    return {std::string(component.substr(0, 5)) + "_LDOP", "T" + number.str()};
}

void unitDefaults(int nunits) {
    ELMTAB.NELTYP.fill(0);
    loadsUnitDefaults();
    for (int i = 1; i <= MODCON.MALNN; ++i) NODTAB.NODNO(i) = 0;
    for (int i = 1; i <= MODCON.MALMN; ++i) MATTAB.MATNO(i) = 0;
    for (int i = 1; i <= MODCON.MALGN; ++i) GEOTAB.GEONO(i) = 0;
    if (nunits == 2) {
        MODCON.RHOW = sp(1025.64);
        MODCON.GRAVTY = sp(9.81);
    } else {
        MODCON.RHOW = sp(1.988);
        MODCON.GRAVTY = sp(32.2);
    }
    model::invalidateLookups();
}

void MAINPR() {
    // Step 1: units, version word, program start.
    IOUNIT.LINSRC = kSourceUnit;
    IOUNIT.LLOG = kLogUnit;
    JOBCOM.VERSWD = "8.0";
    JOBCOM.IECCNT = 0;
    setUnitDefaultsHook(&unitDefaults);
    setRestartHeadReader(&readRestartHead);
    installResultsEntries();
    installFemModelAccess();
    noteFilesRead();
    int startUnit = kStartUnit, logUnit = kLogUnit;
    PRUNIT(1, startUnit, logUnit);
    FixedText<20> name;
    FixedText<100> title;
    FixedText<10> programId, update;
    FixedText<100> notes;
    FixedText<11> releaseDate;
    PRGVER(name, title, programId, update, notes, releaseDate);
    int started = 0;
    PRGSTA(name.view(), title.view(), programId.view(), update.view(), notes.view(), releaseDate.view(), "     ",
           started);

    openInput();
    MAINNM.reopen = MAINNM.input;
    PRESCN(kPrescanUnit);
    rf::rewind(kPrescanUnit);
    const bool rebuild = ((JOBCOM.LRSTP1 | JOBCOM.LRSTP2) & 1) != 0;
    refuseUnwritableFiles(rebuild);
    if (rebuild) rebuildRestartInput();
    openListing();

    if (jobCardAndCards(rebuild) == Next::Go) dispatch();
    endBlock();
}

}  // namespace osk
