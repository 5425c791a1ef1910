// The numbered message catalogues.  A caller passes the message number and the
// values its text shows; the catalogue prints the text and raises the counter of
// the message's severity (NFATAL, NERROR of IOUNIT, or NWARN).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/common.h"
#include "platform/fixedtext.h"

namespace osk {

// Warning counter, printed by the end block; never reset during a run.
struct WarnCount {
    int NWARN = 0;
};
OSK_BLOCK(WarnCount, WARNCT);
// Shorthand for the warning counter.
inline int& NWARN = WARNCT.NWARN;

// A 4-character word held in an integer (a card keyword or header word), the
// bytes in storage order; texts shorter than 4 are blank-padded.
std::int32_t wordToInt(std::string_view word);
// The 4 characters held in an integer.
FixedText<4> intToWord(std::int32_t value);

// Input-data format catalogue, messages 1-24 (others print and count message 1).
// Values shown as words are 4-character words held in the integer (wordToInt).
void MSGIDF(int number, int a = 0, int b = 0, int c = 0, int unused = 0);
// Deck-reader catalogue, messages 1-39 (others print and count message 1).
void MSGINP(int number, int a = 0, int b = 0);
// System catalogue, messages 1-15.  With c >= 1 the messages marked for it are
// copied to the debug unit.  Other numbers print and count nothing.
void SYSMSG(int number, int a = 0, int b = 0, int c = 0, double r = 0.0);
// Analysis catalogue, messages 1-26; the category is not used.  Messages 14, 23
// and 24 also record a launch event through the launch-event hook.  Other numbers
// print and count nothing.
void MSGANL(int category, int number, int a = 0, int b = 0, int c = 0, double r = 0.0);
// Solver catalogue, messages 1-13 (others print message 1), written on the given
// unit when it is above 0; raises no counter.
void SOLMSG(int number, int unit, int a = 0, int b = 0);

// Receives the text of a launch event recorded by an analysis message (the text is
// at most 132 characters).  The launch event list installs it; without it the
// event is dropped.
using LaunchEventHook = void (*)(std::string_view text);
void setLaunchEventHook(LaunchEventHook hook);
LaunchEventHook launchEventHook();

}  // namespace osk
