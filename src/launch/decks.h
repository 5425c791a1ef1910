// The launch decks 7, 8 and 10: tracks, rocker pins, winch, friction, friction
// points and hinge; the hydrodynamic error limits; the time segments.
#pragma once

namespace osk {

// Deck 7: reads the three sub-decks, checks them, derives the track geometry,
// the barge deck extents and, with the results file on, writes its track parts.
void RC7();
// The track parts of the results file as RC7 writes them, for a run that does not
// read deck 7 (restart stage 2).
void WRTTRK();
// The order of the two track pairs as the jacket starts on the barge (called by
// the launch's start-state set-up and by the flotation's deck 9 before it combines
// jacket and barge, each after the start positions are read): a pair whose normal
// points into the barge or out of the jacket, judged by where each body's centre
// of gravity lies, is an input error naming its cards.
void checkTrackOrder();
// The barge deck extents of deck 7 (called by RC7 once the tracks are resolved).
void BRGEXT();
// A launch analysis whose jacket starts on a barge of tracks only (structure 2
// without elements), other than a launch of the jacket alone (option STR1), is an
// input error naming what to give (called by the launch's start-state set-up and
// before a launch continued from a restart file).
void checkBargeBody();
// Deck 8: the three hydrodynamic error limits.
void RC8();
// Deck 10: the time segments, the start step and time and the stationary values,
// with the defaults of the launch time state.
void RC10();

namespace launch {

// The time deck's count of steps, which whatever counts a launch's steps ahead of
// it takes from here: the steps of a deck without a TIME card; the steps of one
// TIME card, its last less its first step number (each the whole step nearest the
// card's real, a half upward); and the analysis's count once the n-th TIME card
// (from 1) is read, the first card's steps replacing the count without a card.  Counts stay within the
// integer range.
inline constexpr int kStepsWithoutTimeCard = 100;
int timeCardSteps(double last, double first);
int stepsWithTimeCard(int stepsBefore, int card, int cardSteps);

}  // namespace launch

}  // namespace osk
