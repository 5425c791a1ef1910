// The model reports: node coordinates, member topology, material and geometric
// groups (PRMODL) and the topology of the further elements per structure (PRTOPO).
#pragma once

namespace osk {

// Under the options COOR, ELEM, MATE and GEOM: the four reports of the model tables.
void PRMODL();
// Under the option ELEM: per structure the elements other than the structural members.
void PRTOPO();

}  // namespace osk
