// A best-first search that proves what it finds is best: over positions
// whose player stands on an exact square (not merely somewhere in a floor),
// each push costing one push and the steps walked to it plus one move, in
// the order of a lower bound on the whole solution's cost. Its first answer
// is the cheapest, pushes then moves or moves then pushes. It prunes only
// what can never be part of a solution (dead squares, frozen boxes), so no
// cheapest solution is ever lost. The optimal solver runs it on a whole
// level and the optimizer on short stretches of a solution.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/board/board.h"
#include "solver/solver.h"

// A cost in the metric's order: first is what the metric counts first.
struct Cost {
    int first, second;
};
inline bool operator<(Cost a, Cost b) { return a.first != b.first ? a.first < b.first : a.second < b.second; }
inline Cost costOf(SolveMetric metric, int pushes, int moves) {
    return metric == METRIC_PUSHES ? Cost{pushes, moves} : Cost{moves, pushes};
}

// A lower bound on the pushes the boxes still need; a value of UNSOLVABLE
// or more says they can never get there. The optimal solver's is the
// matching of boxes to goals; the optimizer's the distances to the squares
// of the position it wants to reach.
const int UNSOLVABLE = 1 << 28;
typedef int (*PushBound)(void* context, const uint16_t* boxes, int count);

struct ExactProblem {
    const Board* board;
    SolveMetric metric;
    std::vector<uint16_t> boxes;  // sorted
    int player;
    // Empty: every box on a goal. Else the boxes must stand exactly here, and
    // the player walk on to `targetPlayer` unless it is -1.
    std::vector<uint16_t> targetBoxes;
    int targetPlayer;
    PushBound bound;
    void* boundContext;
    // Nothing costing more than this is looked at: a known solution's cost.
    Cost ceiling;
    // Limits; any of them reached leaves the answer unproved.
    std::chrono::steady_clock::time_point deadline;
    uint64_t memoryBytes;
    uint64_t maximumPositions;  // 0: none
    const std::atomic<bool>* cancel;
};

struct ExactAnswer {
    bool found;        // the cheapest solution within the ceiling
    bool exhausted;    // nothing within the ceiling, proved
    int pushes, moves;
    std::vector<std::pair<int, int>> pushList;  // each push's box square and direction
    // When stopped by a limit: no solution costs less than this, in the
    // metric counted first.
    int lowerBound;
    uint64_t positions;
    uint64_t peakBytes;
};

ExactAnswer searchExactly(const ExactProblem& problem);
