// Positions lost for good that a push can be seen to make: a box frozen
// off a goal, with walls and other frozen boxes holding it on both axes,
// and, with every box standing, boxes frozen on goals that leave the others
// too few goals to reach.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/board/floor_cuts.h"
#include "solver/board/position.h"

// The goals a box on each square can still reach with the player on each
// side of it, bit g for the level's goal g, with the boxes `frozen`
// standing as walls.
struct FrozenReach {
    std::vector<uint16_t> frozen;         // their squares, in order
    std::vector<uint64_t> goalsFromSide;  // [square * 4 + d]
};
// Goals are matched by bit: a level with more only has each goal checked
// for a box that reaches it.
const size_t MOST_GOALS_MATCHED = 64;
// A planner's moves go back and forth between a few dozen sets; with 16
// kept, a fifth of the tests walked the floor again.
const size_t FROZEN_SETS_KEPT = 64;

// The boxes supposed frozen while a test runs.
struct Freeze {
    std::vector<uint8_t> marked;
    std::vector<uint16_t> stack;
    std::vector<FrozenReach> reaches;  // the last FROZEN_SETS_KEPT sets met
    size_t nextReach;
    std::vector<uint16_t> key;         // the set met now, in order
    BoxAlone alone;
    std::vector<uint16_t> aloneFor;    // the set `alone` was found for
    std::vector<uint64_t> goalsOfBox;  // of each free box, box after box
    int boxOfGoal[MOST_GOALS_MATCHED];
};
void startFreeze(Freeze& f, int squares);

// Whether the box just pushed to `square` froze a box off a goal. With
// `goalsToo`, every box of the level standing and as many boxes as goals,
// boxes frozen on goals may also have left the others too few goals; with
// the square the player then stands on, a box counts only the sides of it
// the player can come to, not a pocket behind it the player is shut out of.
bool freezeDeadlock(Layout& l, Freeze& f, int square, bool goalsToo, int player = -1);
