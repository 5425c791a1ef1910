// Banner page, block letters, run identification and the date and time texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "frame/textconv.h"
#include "platform/common.h"
#include "platform/fixedtext.h"

namespace osk {

constexpr int kBannerLines = 70;
constexpr std::size_t kBannerWidth = 131;
constexpr std::size_t kCompactWidth = 79;
constexpr int kBlockRows = 7;

// Run identification, worked out once per process by the first query and kept.
struct RunIdentCache {
    int IADAPT = -9999;                          // adapter number, -9999 until asked
    std::optional<FixedText<80>> computerName;   // CMPNAM
    std::optional<FixedText<80>> computerType;   // CPUTYP
    std::optional<FixedText<80>> osText;         // OSVTXT
    bool haveRunIdent = false;                   // RUNIDN's combined fields below are set
    FixedText<50> installation;
    FixedText<50> runComputerType;
    FixedText<50> runOsText;
    int runAdapter = 0;
    bool runLetterCase = false;
};
OSK_BLOCK(RunIdentCache, RUNIDC);

// Composes the banner page and writes it on the unit (through LOGLIN when the unit
// is the message log).  Styles NONE, SHORT, SHORT/SMALL, NARROW, NARROW/SMALL,
// LONG, WIDE; any other gives the default style of a batch or interactive run.
void BANPAG(int unit, std::string_view programName, std::string_view title, std::string_view programId,
            std::string_view update, std::string_view notes, std::string_view releaseDate,
            std::string_view style);

// Draws the text in block letters with the fill character into 7 consecutive lines
// of lineLength characters starting at `lines`; width := columns used.
void BLKTXT(std::string_view text, char fill, char* lines, std::size_t lineLength, int& width);

// Flag 0: writes the first `length` characters of the text as one record on the
// message-log unit; any other flag writes nothing.
void LOGLIN(int flag, std::string_view text, int length);

// Today's date as dd-MMM-yyyy; blank when the text is shorter than 11 characters.
void DATTXT(TextOut text);
// The time of day as hh:mm:ss, blanks after it.
void TIMTXT(TextOut text);
// Converts between yymmdd, yyyymmdd, dd-MMM-yy and dd-MMM-yyyy; any other input
// length, or a result too short for its form, leaves the result unchanged.
void DATFRM(std::string_view date, TextOut result);

// The run identification, cut or blank-padded to the callers' lengths.
void RUNIDN(TextOut installation, TextOut computerType, TextOut osText, int& adapter, bool& letterCase);
// The computer name, blank when the system gives none.
void CMPNAM(TextOut name);
// The processor-type number in decimal (8664 for x86_64; the machine name where no
// number stands for it).
void CPUTYP(TextOut text);
// The network-adapter number: from the hardware address of the first non-loopback
// adapter, else the date number yyyymm.
void ADPNUM(int& number);
// The operating-system text: kernel name and release.
void OSVTXT(TextOut text);
// True when the configuration key LETTER-CASE has the value UPPER.
bool LETCAS();
// The login name, the account text (blank) and the batch flag (-1 batch, 0 not);
// returns the batch flag.
int USRACC(TextOut user, TextOut account, int& batch);

// The adapter number that a 12-hex-digit hardware address gives (0 when it is not one).
int adapterNumberFromAddress(std::string_view address);

}  // namespace osk
