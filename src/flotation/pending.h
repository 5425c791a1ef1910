// Routines of this subsystem that the flotation driver calls and that are not
// yet implemented: none at present.
#pragma once
