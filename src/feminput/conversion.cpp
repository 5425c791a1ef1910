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

// The position of the card's keyword among the seven (0: no conversion card).
int cardKind(std::string_view card) {
    for (int i = 0; i < 7; ++i)
        if (card.substr(0, 4) == kKeywords[i]) return i + 1;
    return 0;
}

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
// for a file that was opened by name the reason the opening gives on the next line,
// one fatal error.
void openFailed(std::string_view text, int status, bool named) {
    printStatus(text, status);
    if (named && !openFailureReason().empty()) rf::writeLine(IOUNIT.LPRINT, "       " + openFailureReason());
    ++IOUNIT.NFATAL;
}

void refuse(std::string_view text) {
    rf::writeLine(IOUNIT.LPRINT, "");
    rf::writeLine(IOUNIT.LPRINT, " ***** " + std::string(text));
    ++IOUNIT.NFATAL;
}

struct FileText {
    std::string text;  // from the first to the last non-blank character
    std::string name, extension;
};

// The file text of a card: the last four characters are the extension.
FileText fileText(std::string_view columns) {
    FileText f;
    const std::size_t b = columns.find_first_not_of(' ');
    if (b == std::string_view::npos) return f;
    f.text = std::string(trimRight(columns.substr(b)));
    const std::size_t cut = f.text.size() >= 4 ? f.text.size() - 4 : 0;
    f.name = f.text.substr(0, cut);
    f.extension = f.text.substr(cut);
    return f;
}

// Opens the card's file; a text with no name before its extension fails as a file not found.
int openNamed(int unit, const FileText& f, std::string_view status) {
    if (f.name.empty()) return rf::kFileNotFound;
    int iostat = 0;
    OPNFIL(unit, "", f.name, f.extension, status, "FORMATTED", iostat);
    return iostat;
}

// The number after the leftmost capital T of the file name (0 when none or unreadable).
int runNumber(const FileText& f) {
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

// A file that the conversion reads, and who reads it.
struct ReadFile {
    std::string reader;  // "THE JINP CARD", "THE CONVERSION SCRIPT"
    std::string path;
};

// The files that the script's cards read (the model file also under its other-case
// extension, as the loader looks for it), and the script itself.  The cards' files
// join the files the run reads, so that no file the run writes is moved over them.
std::vector<ReadFile> filesRead(int scriptUnit, const std::vector<std::string>& cards) {
    std::vector<ReadFile> files{{"THE CONVERSION SCRIPT", rf::inquire(scriptUnit).name}};
    for (const std::string& card : cards) {
        const int k = cardKind(card);
        if (k == 0 || k == AINP) continue;
        const FileText f = fileText(std::string_view(card).substr(5, 32));
        if (f.name.empty()) continue;
        const std::string_view keyword = kKeywords[k - 1];
        const std::string reader = "THE " + std::string(keyword) + " CARD";
        files.push_back({reader, joinPath("", f.name, f.extension)});
        if (k == JINP) files.push_back({reader, joinPath("", f.name, fem::otherCase(f.extension))});
        noteFileRead(joinPath("", f.name, f.extension), "the file that the " + std::string(keyword) + " card reads");
        if (k == JINP) noteFileRead(files.back().path, "the file that the JINP card reads");
    }
    return files;
}

}  // namespace

void FEMCNV(int scriptUnit) {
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
    const std::vector<ReadFile> read = filesRead(scriptUnit, cards);
    for (const std::string& card : cards) {
        const std::string_view keyword = std::string_view(card).substr(0, 4);
        const int k = cardKind(card);
        if (k == 0) continue;
        const FileText f = fileText(std::string_view(card).substr(5, 32));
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
                std::vector<std::string> fields;
                std::size_t p = 0;
                const std::string text = f.text;
                while (fields.size() < 18) {
                    const std::size_t dot = text.find('.', p);
                    fields.push_back(std::string(trimRight(text.substr(p, dot == std::string::npos ? std::string::npos : dot - p))));
                    if (dot == std::string::npos) break;
                    p = dot + 1;
                }
                finalName = fields[0];
                finalExt = "." + (fields.size() > 1 ? fields[1] : std::string());
                const std::string path = joinPath("", finalName, finalExt);
                // A file of that name is kept as its backup, unless this conversion made it:
                // neither the final input nor that backup may be a file the script reads.
                const bool again = !finalPath.empty() && sameFile(path, finalPath);
                struct stat info {};
                const bool moved = !again && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
                for (const ReadFile& r : read) {
                    if (finalName.empty() || r.path.empty()) continue;
                    std::string clash;
                    if (sameFile(path, r.path))
                        clash = "ITS FINAL INPUT " + path;
                    else if (moved && sameFile(path + ".bak", r.path))
                        clash = "THE BACKUP " + path + ".bak OF ITS FINAL INPUT";
                    if (clash.empty()) continue;
                    fem::inputError("AINP CARD REFUSED: " + clash + " IS THE FILE " + r.path + " THAT " + r.reader +
                                    " READS - NOTHING WRITTEN");
                    return;
                }
                int iostat = rf::kFileNotFound;
                if (!finalName.empty())
                    OPNFIL(IOUNIT.LCARD, "", finalName, finalExt, again ? "UNKNOWN" : "NEW", "FORMATTED", iostat);
                if (iostat != 0) {
                    openFailed(" ***** COULD NOT OPEN FINAL INPUT FILE. ERROR CODE:", iostat, !finalName.empty());
                    return;
                }
                finalOpen = true;
                finalPath = path;
                fem::writeCard(IOUNIT.LCARD, job);
                break;
            }
            case JINP: {
                JOBCOM.FEMFIL = f.name.substr(0, 32);
                int status = 0;
                if (f.name.empty()) {
                    printStatus(" ***** COULD NOT OPEN JACKET INPUT FILE. ERROR CODE:", rf::kFileNotFound);
                    ++IOUNIT.NFATAL;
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
                if (openNamed(kBargeUnit, f, "OLD") != 0) {
                    rf::writeLine(IOUNIT.LPRINT, " ***** NO DUMMY BARGE FILE SPECIFIED - THE ANALYSIS");
                    rf::writeLine(IOUNIT.LPRINT, " CONTINUES");
                } else {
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
                if (modelLoaded)
                    WRTSECT(IOUNIT.LCARD, kBargeUnit, f.text.empty() ? "" : f.name, f.text.empty() ? "" : f.extension);
                else
                    rf::writeLine(IOUNIT.LPRINT, " ***** EINP CARD WITHOUT A LOADED FEM MODEL: NO SECTION CARDS");
                fem::writeCard(IOUNIT.LCARD, "**** END OF FEM-FILE TRANSLATION ****");
                break;
            case OINP: {
                int iostat = 0;
                CLSFIL(IOUNIT.LCARD, iostat);
                OPNFIL(IOUNIT.LCARD, "", finalName, finalExt, "APPEND", "FORMATTED", iostat);
                if (iostat != 0) {
                    openFailed(" ***** COULD NOT REOPEN FINAL INPUT FILE: ERROR CODE:", iostat, true);
                    return;
                }
                iostat = openNamed(kAppendUnit, f, "OLD");
                if (iostat != 0) {
                    openFailed(" ***** COULD NOT OPEN INPUT FILE WITH  OTHER OPTIONS. ERROR CODE:", iostat, !f.name.empty());
                    return;
                }
                INCONCAT(IOUNIT.LCARD, kAppendUnit);
                break;
            }
            case NINP:
            case MINP: {
                const bool nodes = k == NINP;
                const int unit = nodes ? kNodeNameUnit : kElementNameUnit;
                if (openNamed(unit, f, "OLD") != 0) {
                    rf::writeLine(IOUNIT.LLOG, "");
                    rf::writeLine(IOUNIT.LLOG, std::string("ERROR opening ") + (nodes ? "NINP" : "MINP") +
                                                   " command file " + f.text + ": " + "No " +
                                                   (nodes ? "XYZFEM" : "XYZELE") + " card read from the file");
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
                readNames(unit, nodes ? "XYZFEM" : "XYZELE");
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
