// The conversion script: its cards name the final input, the FEM model file, the
// dummy barge file, the endcut file, card files to append and the XYZ command files;
// the final input is assembled from them and left open on the card unit.
#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "feminput/femcommon.h"
#include "feminput/feminput.h"
#include "frame/files.h"
#include "frame/textconv.h"
#include "jobcontrol/cardfields.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "model/ecctab.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr std::string_view kKeywords[7] = {"AINP", "JINP", "BINP", "EINP", "OINP", "NINP", "MINP"};
enum Card { AINP = 1, JINP, BINP, EINP, OINP, NINP, MINP };
constexpr int kFemUnit = 92, kBargeUnit = 93, kAppendUnit = 95, kNodeNameUnit = 96, kElementNameUnit = 97;

// The JOB card without its fifth comma field (the conversion word); the commas stay.
std::string jobCopy(std::string_view job) {
    job = trimRight(job);
    std::string out;
    int commas = 0;
    for (char c : job) {
        if (c == ',') ++commas;
        else if (commas == 4) continue;
        out += c;
    }
    return out;
}

void printStatus(std::string_view text, int status) { rf::write(IOUNIT.LPRINT, "(1X,A,I8)", {text, status}); }

// A failed open of the final input or of a card file: the message with the status,
// the reason on the next line when one is known, one fatal error.
void openFailed(std::string_view text, int status, std::string_view reason) {
    fem::fileNotOpened("(1X,A,I8)", text, status, reason, IOUNIT.NFATAL);
}

void refuse(std::string_view text) {
    rf::writeLine(IOUNIT.LPRINT, "");
    rf::writeLine(IOUNIT.LPRINT, " ***** " + std::string(text));
    ++IOUNIT.NFATAL;
}

// Opens the file of the card's text for reading, as the input is: read-only, and only a
// regular file (a symbolic link followed).  A card with no text fails as a file not found.
int openCardFile(int unit, const ConversionCard& f) {
    if (f.text.empty()) return rf::kFileNotFound;
    int iostat = 0;
    openRegularInput(unit, f.text, iostat);
    return iostat;
}

// Why the card's file did not open.
std::string cardFileReason(const ConversionCard& f) {
    return f.text.empty() ? fem::namesNoFile(kKeywords[f.kind - 1], f.text) : openFailureReason();
}

// A file that the card names and that cannot be opened (the dummy barge file, a
// command file of names): what the card asks for is missing, an input error named on
// the listing and on the message log.  False when the file is open on the unit.
bool cardFileMissing(int unit, const ConversionCard& f, std::string_view what) {
    const int iostat = openCardFile(unit, f);
    if (iostat == 0) return false;
    fem::fileNotOpened("(1X,A,I8)", " ***** COULD NOT OPEN " + std::string(what) + ". ERROR CODE:", iostat,
                       cardFileReason(f), IOUNIT.NERROR, true);
    return true;
}

// The number after the leftmost capital T of the file name (0 when none or unreadable).
int runNumber(const ConversionCard& f) {
    int number = 0;
    for (std::size_t p = f.name.size(); p-- > 0;) {
        if (f.name[p] != 'T') continue;
        int st = 0;
        const std::string digits = f.name.substr(p + 1);
        number = digits.empty() ? 0 : TXTINT(digits, st);
        if (st != 0 && st != -2) number = 0;
    }
    return number;
}

// Reads a command file of XYZ name cards (key XYZFEM or XYZELE) into the name lists.
void readNames(int unit, std::string_view key) {
    CardInput in(unit, CardInput::Report::All);
    std::string card;
    while (in.next(card)) {
        std::string head = card.substr(0, std::min<std::size_t>(6, card.size()));
        for (char& c : head)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (head == key) XYZDSP(IOUNIT.LCARD, IOUNIT.LLOG, card);
    }
}

// The files a card names, whatever their names: the final input it writes, or the
// file it reads as its open finds it (a text too short for a name before its
// extension included).  The model file also under its other-case extension, as the
// loader looks for it; an EINP card without a text reads the default endcut file.
std::vector<std::string> cardFiles(const ConversionCard& c) {
    if (c.kind == 0 || (c.kind == AINP && c.name.empty())) return {};
    if (c.kind == AINP || (c.kind == JINP && !c.name.empty())) {
        std::vector<std::string> files{joinPath("", c.name, c.extension)};
        if (c.kind == JINP) files.push_back(joinPath("", c.name, fem::otherCase(c.extension)));
        return files;
    }
    if (c.text.empty())
        return c.kind == EINP ? std::vector{joinPath("", fem::kDefaultEndcutName, fem::kDefaultEndcutExtension)}
                              : std::vector<std::string>{};
    return {c.text};
}

// Notes the files a card names among the files the run reads; the final input as a
// file that the run writes on the card unit.  Their resolutions, in the order of cardFiles.
std::vector<ResolvedName> noteCardFiles(const ConversionCard& c) {
    std::vector<ResolvedName> resolved;
    for (const std::string& file : cardFiles(c)) {
        if (c.kind == AINP)
            resolved.push_back(noteFileRead(file, "the final input of this run", IOUNIT.LCARD));
        else
            resolved.push_back(
                noteFileRead(file, "the file that the " + std::string(kKeywords[c.kind - 1]) + " card reads"));
    }
    return resolved;
}

// A file that the conversion reads, and who reads it.
struct ReadFile {
    std::string reader;  // "THE JINP CARD", "THE CONVERSION SCRIPT"
    std::string path;
};

// The files that the conversion reads, in card order, found by the file they reach.
struct FilesRead {
    std::vector<ReadFile> files;
    FileNameSet set;

    void add(std::string reader, std::string path, const ResolvedName& resolved) {
        if (path.empty()) return;
        set.add(resolved, static_cast<int>(files.size()));
        files.push_back({std::move(reader), std::move(path)});
    }
    // The position of the first file that the name reaches; -1 when none.
    int first(const ResolvedName& name) const {
        const std::vector<int> found = set.find(name);
        return found.empty() ? -1 : found.front();
    }
};

// The files that the script's cards read, and the script itself.  The cards' files
// are noted among the files the run reads (the main program has noted them before
// it opened any file of its own).
FilesRead filesRead(int scriptUnit, const std::vector<std::string>& cards) {
    FilesRead read;
    const std::string script = rf::inquire(scriptUnit).name;
    read.add("THE CONVERSION SCRIPT", script, resolveName(script));
    for (const std::string& card : cards) {
        const ConversionCard c = conversionCard(card);
        const std::vector<ResolvedName> resolved = noteCardFiles(c);
        if (c.kind == AINP) continue;
        std::vector<std::string> files = cardFiles(c);
        for (std::size_t k = 0; k < files.size(); ++k)
            read.add("THE " + std::string(kKeywords[c.kind - 1]) + " CARD", std::move(files[k]), resolved[k]);
    }
    return read;
}

}  // namespace

ConversionCard conversionCard(std::string_view card) {
    ConversionCard c;
    for (int i = 0; i < 7 && c.kind == 0; ++i)
        if (card.substr(0, 4) == kKeywords[i]) c.kind = i + 1;
    if (c.kind == 0) return c;
    const std::string_view columns = card.substr(std::min<std::size_t>(card.size(), 5), 32);
    const std::size_t first = columns.find_first_not_of(' ');
    if (first == std::string_view::npos) return c;
    c.text = std::string(trimRight(columns.substr(first)));
    if (c.kind == AINP) {
        // As every name of the program: the extension follows the last full stop of
        // the final path component.
        const std::size_t slash = c.text.rfind('/');
        const std::size_t dot = c.text.rfind('.');
        const bool dotted = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        c.name = std::string(trimRight(std::string_view(c.text).substr(0, dotted ? dot : c.text.size())));
        c.extension = "." + (dotted ? c.text.substr(dot + 1) : std::string());
        return c;
    }
    const std::size_t cut = c.text.size() >= 4 ? c.text.size() - 4 : 0;
    c.name = c.text.substr(0, cut);
    c.extension = c.text.substr(cut);
    return c;
}

void noteConversionFiles(int unit) {
    {
        CardInput in(unit, CardInput::Report::None);
        std::string line;
        // The first card is the JOB card.
        if (in.next(line))
            while (in.next(line)) noteCardFiles(conversionCard(line));
    }
    rf::rewind(unit);
}

void FEMCNV(int scriptUnit) {
    // Places are counted in the final input that an AINP card opens, until the end.
    struct StopCounting {
        ~StopCounting() { fem::countPlaces(0); }
    } stopCounting;
    JOBCOM.IMINP = JOBCOM.ININP = JOBCOM.LKSAVE = JOBCOM.IECCUT = 0;
    rf::rewind(scriptUnit);
    CardInput script(scriptUnit, CardInput::Report::All);
    std::string line;
    const std::string job = script.next(line) ? jobCopy(line) : std::string();
    const bool commaForm = JOBCOM.IFRFMT == 1;
    bool finalOpen = false, modelLoaded = false, reported = false;
    std::string finalName, finalExt, finalPath;
    // The whole script first: the final input may not be a file that a later card reads.
    std::vector<std::string> cards;
    while (script.next(line)) {
        line.resize(std::max<std::size_t>(line.size(), 37), ' ');
        cards.push_back(line);
    }
    const FilesRead read = filesRead(scriptUnit, cards);
    for (const std::string& card : cards) {
        const std::string_view keyword = std::string_view(card).substr(0, 4);
        const ConversionCard f = conversionCard(card);
        const int k = f.kind;
        if (k == 0) continue;
        if (!commaForm && (k == JINP || k == NINP || k == MINP)) {
            refuse(std::string(keyword) + " CARD REFUSED: THE FEM-FILE CONVERSION WRITES COMMA CARDS, WHICH A JOB CARD"
                                          " IN FIXED FORM DOES NOT LET THE DECKS READ");
            continue;
        }
        if (!finalOpen && k != AINP && k != BINP) {
            refuse(std::string(keyword) + " CARD BEFORE THE AINP CARD: NO FINAL INPUT IS OPEN - CARD IGNORED");
            reported = true;
            continue;
        }
        switch (k) {
            case AINP: {
                finalName = f.name;
                finalExt = f.extension;
                const std::string path = joinPath("", finalName, finalExt);
                // A file of that name is kept as its backup, unless this conversion made it:
                // neither the final input nor that backup may be a file the script reads.
                const bool again = !finalPath.empty() && sameFile(path, finalPath);
                struct stat info {};
                const bool moved = !again && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
                if (!finalName.empty()) {
                    // The first file read that the final input or its backup reaches.
                    const int atFinal = read.first(resolveName(path));
                    const int atBackup = moved ? read.first(resolveName(path + ".bak")) : -1;
                    const bool finalFirst = atFinal >= 0 && (atBackup < 0 || atFinal <= atBackup);
                    if (atFinal >= 0 || atBackup >= 0) {
                        const ReadFile& r = read.files[static_cast<std::size_t>(finalFirst ? atFinal : atBackup)];
                        const std::string clash =
                            finalFirst ? "ITS FINAL INPUT " + path : "THE BACKUP " + path + ".bak OF ITS FINAL INPUT";
                        fem::inputError("AINP CARD REFUSED: " + clash + " IS THE FILE " + r.path + " THAT " +
                                        r.reader + " READS - NOTHING WRITTEN");
                        return;
                    }
                }
                // The final input is written and read back: a device, a pipe, a directory
                // or a link (to a device too) under its name is left alone.
                int iostat = rf::kFileNotFound;
                if (!finalName.empty())
                    openRegularFile(IOUNIT.LCARD, "", finalName, finalExt, again ? "UNKNOWN" : "NEW", "FORMATTED",
                                    iostat);
                if (iostat != 0) {
                    openFailed(" ***** COULD NOT OPEN FINAL INPUT FILE. ERROR CODE:", iostat,
                               finalName.empty() ? fem::namesNoFile("AINP", f.text) : openFailureReason());
                    return;
                }
                finalOpen = true;
                finalPath = path;
                fem::countPlaces(IOUNIT.LCARD);
                fem::writeCard(IOUNIT.LCARD, job);
                break;
            }
            case JINP: {
                JOBCOM.FEMFIL = f.name.substr(0, 32);
                int status = 0;
                if (f.name.empty()) {
                    openFailed(" ***** COULD NOT OPEN JACKET INPUT FILE. ERROR CODE:", rf::kFileNotFound,
                               fem::namesNoFile("JINP", f.text));
                    status = rf::kFileNotFound;
                } else {
                    RDTFEM(kFemUnit, f.name, f.extension, status);
                }
                JOBCOM.IRUNNO = runNumber(f);
                if (status != 0) break;
                JOBCOM.LFEMOD = -1;
                modelLoaded = true;
                WRTNODE(IOUNIT.LCARD);
                WRTELEM(IOUNIT.LCARD);
                WRTMAT(IOUNIT.LCARD);
                WRTPMAS(IOUNIT.LCARD);
                if ((JOBCOM.IECCNT & 1) != 0) WRTSECT(IOUNIT.LCARD, kBargeUnit, "", "");
                break;
            }
            case BINP:
                // A card that names no file says so; a file named and not opened is missing.
                if (f.text.empty()) {
                    rf::writeLine(IOUNIT.LPRINT, " ***** NO DUMMY BARGE FILE SPECIFIED - THE ANALYSIS");
                    rf::writeLine(IOUNIT.LPRINT, " CONTINUES");
                } else if (!cardFileMissing(kBargeUnit, f, "DUMMY BARGE FILE")) {
                    int iostat = 0;
                    CLSFIL(kBargeUnit, iostat);
                }
                break;
            case EINP:
                if ((JOBCOM.IECCNT & 1) != 0) {
                    rf::writeLine(IOUNIT.LPRINT, "");
                    rf::writeLine(IOUNIT.LPRINT, "*** WARNING - The endcut input file given by the EINP Fem file "
                                                 "conversion card is not used");
                    rf::writeLine(IOUNIT.LPRINT, "              when the ECCENT option is given on the JOB card");
                    rf::writeLine(IOUNIT.LPRINT, "");
                    ++NWARN;
                    break;
                }
                // The endcut file by the text as it stands (blank: the default file).
                if (modelLoaded)
                    WRTSECT(IOUNIT.LCARD, kBargeUnit, f.text, "");
                else
                    rf::writeLine(IOUNIT.LPRINT, " ***** EINP CARD WITHOUT A LOADED FEM MODEL: NO SECTION CARDS");
                fem::writeCard(IOUNIT.LCARD, "**** END OF FEM-FILE TRANSLATION ****");
                break;
            case OINP: {
                int iostat = 0;
                CLSFIL(IOUNIT.LCARD, iostat);
                OPNFIL(IOUNIT.LCARD, "", finalName, finalExt, "APPEND", "FORMATTED", iostat);
                if (iostat != 0) {
                    openFailed(" ***** COULD NOT REOPEN FINAL INPUT FILE: ERROR CODE:", iostat, openFailureReason());
                    return;
                }
                iostat = openCardFile(kAppendUnit, f);
                if (iostat != 0) {
                    openFailed(" ***** COULD NOT OPEN INPUT FILE WITH  OTHER OPTIONS. ERROR CODE:", iostat,
                               cardFileReason(f));
                    return;
                }
                INCONCAT(IOUNIT.LCARD, kAppendUnit);
                // Read through: another card may name the same file.
                CLSFIL(kAppendUnit, iostat);
                break;
            }
            case NINP:
            case MINP: {
                const bool nodes = k == NINP;
                const int unit = nodes ? kNodeNameUnit : kElementNameUnit;
                if (cardFileMissing(unit, f, std::string(keyword) + " COMMAND FILE")) {
                    (nodes ? JOBCOM.ININP : JOBCOM.IMINP) = 0;
                    break;
                }
                if (nodes) {
                    FEMCNT.nodeNames = 0;
                    JOBCOM.ININP = JOBCOM.IXFEMA = -1;
                } else {
                    FEMCNT.elementNames = 0;
                    JOBCOM.IMINP = JOBCOM.IXELEA = -1;
                }
                fem::forgetLookups();
                readNames(unit, nodes ? "XYZFEM" : "XYZELE");
                // Read through: the other kind of name card may come from the same file.
                int iostat = 0;
                CLSFIL(unit, iostat);
                break;
            }
            default: break;
        }
    }
    int iostat = 0;
    CLSFIL(scriptUnit, iostat);
    if (!finalOpen && !reported) {
        printStatus(" ***** COULD NOT OPEN FINAL INPUT FILE. ERROR CODE:", rf::kFileNotFound);
        rf::writeLine(IOUNIT.LPRINT, " ***** THE CONVERSION SCRIPT HAS NO AINP CARD");
        ++IOUNIT.NFATAL;
    }
}

}  // namespace osk
