// Positions lost for good that a push can be seen to make: a box frozen
// off a goal, with walls and other frozen boxes holding it on both axes,
// and, with every box standing, a goal that boxes frozen on goals have cut
// off from every other box.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/position.h"

// The boxes supposed frozen while a test runs.
struct Freeze {
    std::vector<uint8_t> marked;
    std::vector<uint16_t> stack;
};
void startFreeze(Freeze& f, int squares);

// Whether the box just pushed to `square` froze a box off a goal. With
// `goalsToo`, every box of the level standing and as many boxes as goals,
// boxes frozen on goals may also have cut a goal off.
bool freezeDeadlock(Layout& l, Freeze& f, int square, bool goalsToo);
