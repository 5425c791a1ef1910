// The rocker arm model: the temporary elements that stand for one section of an
// arm at the top slots of the model tables (an I-beam for the mass model, a tube
// when the tube representation is on, a box of plates for the loads) and the
// mass model of the arms and of the rocker system.
#pragma once

namespace osk {

// The I-beam of section i of arm r (type code 6); index := the top element slot.
// Nothing when no arm is given.
void CRBEAM(int r, int i, int& index);
// The tube of section i of arm r when the tube representation is on (trace
// option on and CRTUBE's trace level 2 or more); else index := 0.
void CRTUBE(int r, int i, int& index);
// The plate box of section i of arm r; index := its first plate, the plates run to
// the top element slot.  Nothing (index unchanged) when no arm is given.
void CRQPPL(int r, int i, int& index);
// The mass model of the arms and of the rocker system.
void CALCRP();

}  // namespace osk
