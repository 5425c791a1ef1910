// The operating-system entry and the program stop.  The entry builds the command
// text, reads the arguments, decides between batch and interactive mode, makes the
// windows, runs the main program and stops through PRGEND.
#pragma once

#include <string>
#include <string_view>

namespace osk {

// The program's own name: it names the main window, stands first in the command text
// and is the value of the argument EXECUTABLE.
inline constexpr std::string_view kProgramName = "Oskavernim";

// The command text for the argument parser: one blank, the program name, one blank,
// then the words of argv[1..] joined with one blank (a word holding a blank quoted).
std::string buildCommandText(std::string_view programName, int argc, const char* const* argv);

// Reads the arguments from the command text, decides the mode (batch when the preset
// is not 0, RUN-MODE=BATCH, INTERFACE=COMMAND, or INTERFACE=LINE with FORCED-EXIT)
// and makes the main window and, when interactive, the message and print windows.
// Returns 0.
int WinStartup(std::string_view programName, const std::string& commandText, int batchPreset);

// Whether the start-up chose batch mode.
bool batchMode();

// The exit code the main program leaves for the program stop after it returns
// (0 until set: 2 when the run ended with errors).
void setRunExitCode(int exitCode);
int runExitCode();

// The process entry: command text, WinStartup, the main program, then PRGEND with
// the run's exit code.  It never returns: the program stop throws osk::ProgramStop, which
// only the caller of WinMain (main) catches.
[[noreturn]] void WinMain(int argc, const char* const* argv, void (*mainProgram)());

// The program stop: closes every unit of the record-file layer, writing out what is
// buffered, and ends the process with the exit code (by throwing ProgramStop{code}).
[[noreturn]] void PRGEND(int exitCode);

}  // namespace osk
