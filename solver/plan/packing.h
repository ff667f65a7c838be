// The packing plan: the order in which the goals are to be filled, and the
// squares where boxes wait on the way (parking). It is found by a search
// from the end, on whole-box pulls: from every box on a goal, boxes are
// pulled out, one whole move at a time. A box that can be pulled into the
// sink, the squares the start's boxes stand on and the sides each can be
// pushed onto, is taken off, since it could have come from there, but each
// start box gives one box, on its own squares (and the start's boxes
// already on goals one more each, anywhere; where that finds no line, not
// even one that empties every goal as below, start boxes side by side give
// theirs on each other's squares too); a box that
// cannot is pulled as far from the goals as it goes without cutting the
// player's floor into more parts, and waits there; where that finds no
// line, a second pass tries the next few squares too. The line that takes
// every box off, read backwards and with two moves of one box made one
// wherever it still takes every box off, is the plan. Goal bays that must
// be filled deepest first come out in that order by themselves: only the
// box nearest the door can leave.
// Where no line takes every box off, the one that empties every goal with
// the fewest boxes left standing still gives the order; where none does in
// its budget, the goals' layers of board/goal_layers.h stand in for it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/board/board.h"
#include "solver/plan/moves.h"

const uint16_t FROM_SINK = 0xFFFF;

// A step of the plan, as the search forward is to make it: a box from `from`
// (FROM_SINK: any box from the boxes' area) onto `to`, a goal or a parking
// square.
struct PlanStep {
    uint16_t from, to;
};

struct PackingPlan {
    std::vector<PlanStep> steps;
    std::vector<uint16_t> goalOrder;  // the goals, first filled first
    std::vector<int> goalRank;        // [square]: a goal's place in goalOrder, -1 elsewhere
    // The parking squares to be filled before the goal of each rank.
    std::vector<std::vector<uint16_t>> parkBefore;
    bool fromPulls;   // found by the search from the end, not the goals' layers
    uint64_t nodes;   // positions the search from the end took
};

// Works the plan out, the search from the end taking at most `mostNodes`
// positions and stopping at `deadline` or on `stop`; with `pulls` false,
// straight from the goals' layers.
void planPacking(const Board& board, bool pulls, uint64_t mostNodes, std::chrono::steady_clock::time_point deadline,
                 const std::atomic<bool>* stop, PackingPlan* plan);
// The plan a solution makes: its goals in the order its moves fill them
// for good, and before each, the squares off the goals where boxes make
// their last stop before their own goal. To see how a planner does with a
// plan that works (ktvtool trace), not for solving.
void planFromSolution(const Board& board, const std::vector<SolutionMove>& moves, PackingPlan* plan);
// How many goals are filled along the order, the first empty one ending
// the count, with boxes on the squares marked in `hasBox`.
int packedInOrder(const PackingPlan& plan, const std::vector<uint8_t>& hasBox);
