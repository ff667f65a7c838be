// Goals shut in by boxes packed too early: an empty goal that no box off the
// goals could still be pushed onto, were the boxes on goals walls. A box on
// a goal may of course move again, so this proves nothing; but a planner
// that packs a goal bay in the wrong order otherwise spends its time in
// positions whose last goals nothing reaches. Only the planners use it, and
// they never say a level has no solution.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/board/board.h"

struct ShutGoals {
    std::vector<uint32_t> seen;  // [square], stamped
    uint32_t stamp;
    std::vector<uint16_t> queue;
};

void startShutGoals(ShutGoals& s, int squares);

// How many empty goals are shut in, with the boxes `boxes` (`count` of
// them) marked in `hasBox` too. Reach is worked out over squares alone: a
// box reaches a square when the square behind it, where the player pushes
// from, is free too; where the player can walk is not asked, so a goal is
// called shut in only when even that cannot reach it. A count, not a yes or
// no, so that a move can be judged by the goals it shuts in rather than by
// those shut in before it (ShutRule in plan/planner.h).
int shutGoalCount(ShutGoals& s, const Board& board, const std::vector<uint8_t>& hasBox, const uint16_t* boxes,
                  int count);
