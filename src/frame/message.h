// The message module: messages composed in a buffer of 24 lines, "$" fields filled
// with numbers and texts, issued with a severity as star-prefixed lines on the
// module's unit and the message window; misuse reports on the message log; and the
// system-error stop SYSERR.
#pragma once

#include <array>
#include <string_view>

#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk {

inline constexpr int kMsgLines = 24;
inline constexpr int kMsgColumns = 80;
inline constexpr int kMsgPositions = kMsgLines * kMsgColumns;
inline constexpr int kMaxMsgLevel = 10;

struct MessageModuleState {
    int LUNIT = 0;                                   // output unit; 0 before MESSAG
    FArray<FixedText<kMsgColumns>, kMsgLines> LINE;  // message buffer
    int NLINE = 0;                                   // lines in the buffer
    int IPOS = 1;                                    // running position of the field search, 1..1920
    int NSTARS = 0;                                  // width of the star prefix
    int MSTARU = 0;                                  // highest severity level
    int LSTARU = 0;                                  // default level
    std::array<int, kMaxMsgLevel + 1> ISUPP{};       // suppression counter per level 0..10
    int IWAR = 2;                                    // warning threshold
    int IERR = 4;                                    // error threshold
    bool INITD = false;                              // MESSAG has run
    bool ABORT = true;                               // the next misuse report stops the run
    FArray<FixedText<kMsgColumns>, kMsgLines> KEPT;  // lines echoed to the window since the last error box
    int NKEPT = 0;
    int UNITOK = -1;                                 // output unit open: -1 not asked yet, 0 no, 1 yes
};
OSK_BLOCK(MessageModuleState, MSGCOM);

void MESSAG(int unit, int nstars, int mstaru);
void MSGDSU(int lstaru);
void MSGLVL(std::string_view option, int level);
void MSGSEV(int ierr, int iwar);
void MSGPUT(std::string_view text);
void MSGAPP(int indent, std::string_view text);
void MSGTXT(std::string_view text);
void MSGINT(int value);
void MSGILA(int indent, int value);
void MSGREA(float value);
void MSGUSE(int isev);
void MSGICK(int flag);
// The next field from the running position; letter I, F, E or G, blank when none.
void FINDLC(int& line, int& column, int& width, int& decimals, char& letter);

// Kind -1: one line to the message window and the output unit; kind 102: the Error
// box with the first kept line.
void MSGOUT(int kind, std::string_view text);
// Writes the text, split at line feeds, as records of a blank and up to 100 characters.
void MSGLOG(std::string_view text);
// The misuse report on the message log; it stops the run unless "NO ABORT" came first.
void MSGERR(std::string_view routine, std::string_view text, int value);

// The system-error stop: "SYSTEM ERROR IN ROUTINE:" with the routine's name and the
// buffered message, then exit code 1.
[[noreturn]] void SYSERR(std::string_view routine);
// The walk-back lines on the message log.
void WALK();
void WINDUP();

}  // namespace osk
