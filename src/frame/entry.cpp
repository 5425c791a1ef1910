#include "frame/entry.h"

#include <array>
#include <csignal>
#include <optional>
#include <vector>

#include "frame/cmdline.h"
#include "platform/common.h"
#include "platform/recfile.h"
#include "platform/window.h"

namespace osk {
namespace {

struct EntryState {
    bool batch = false;
    int exitCode = 0;  // left by the main program for the program stop
};
OSK_BLOCK(EntryState, ENTRYST);

// Whether the stored value of an argument is accepted as the keyword (the value
// equals it, case ignored, or the keyword abbreviates the value).
bool valueIs(std::string_view argument, std::string_view keyword) {
    int status = 0;
    const std::optional<std::string> value = GetArgValue(argument, status);
    return value.has_value() && KeyMatch(*value, keyword) != 0;
}

}  // namespace

std::string buildCommandText(std::string_view programName, int argc, const char* const* argv) {
    std::vector<std::string_view> words;
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    std::string text = " ";
    text += programName;
    text += ' ';
    text += commandTextFromWords(words);
    return text;
}

int WinStartup(std::string_view programName, const std::string& commandText, int batchPreset) {
    const std::array<std::string_view, 2> texts{programName, commandText};
    ParseArgs(programName, 2, texts);

    int batch = batchPreset;
    if (IsArgGiven("INTERFACE") == 1) {
        if (valueIs("INTERFACE", "LINE")) {
            // /NOFORCED-EXIT stores the switch as OFF: only a forced exit makes LINE a batch run.
            int status = 0;
            const std::optional<std::string> forced = GetArgValue("FORCED-EXIT", status);
            if (IsArgGiven("FORCED-EXIT") == 1 && !(forced && KeyMatch(*forced, "OFF") == -1)) batch = 1;
        } else if (valueIs("INTERFACE", "COMMAND")) {
            batch = 1;
        }
    }
    if (IsArgGiven("RUN-MODE") == 1 && valueIs("RUN-MODE", "BATCH")) batch = 1;
    ENTRYST.batch = batch != 0;

    const int mainWindow = win::Zudadar(programName, batch);
    if (mainWindow == 0) return 0;
    SetIntArg("HWND");
    SetIntArg("HINST");
    if (batch != 0) return 0;

    const std::string stem = std::string(programName) + "  ";
    win::OpenMsgWin(stem, mainWindow);
    win::OpenPrintWin(stem, mainWindow);
    win::ArrangeTextWins();
    return 0;
}

bool batchMode() { return ENTRYST.batch; }

void setRunExitCode(int exitCode) { ENTRYST.exitCode = exitCode; }
int runExitCode() { return ENTRYST.exitCode; }

void WinMain(int argc, const char* const* argv, void (*mainProgram)()) {
    // A file that reaches the size limit fails its write (and the run says so)
    // instead of ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string commandText = buildCommandText(kProgramName, argc, argv);
    WinStartup(kProgramName, commandText, 0);
    mainProgram();
    PRGEND(ENTRYST.exitCode);
}

void PRGEND(int exitCode) {
    rf::close_all();
    throw ProgramStop{exitCode};
}

}  // namespace osk
