// The best solution of a level: a quick search first, whose solution, if it
// finds one, is the ceiling of the search over exact positions that proves
// the best, and the answer left when a limit stops that search.
#include <chrono>

#include "solver/best/exact_search.h"
#include "solver/board/floor_cuts.h"
#include "solver/board/lower_bound.h"
#include "solver/clock.h"
#include "solver/shares.h"

namespace {

// The boxes matched to goals at the least total of pushes, each box's to
// its goal counted with the others gone: a bound that never says more than
// the truth, and drops by at most one a push.
struct GoalMatching {
    const Board* board;
    Matching matching;
};

int matchedPushes(void* context, const uint16_t* boxes, int count) {
    GoalMatching& g = *static_cast<GoalMatching*>(context);
    for (int i = 0; i < count; ++i)
        fillRow(*g.board, g.matching, i, boxes[i], -1);
    startMatching(g.matching);
    long long cost = matchingCost(g.matching);
    return cost >= BIG ? UNSOLVABLE : int(cost);
}

}  // namespace

SolveResult solveOptimally(const std::vector<std::string>& rows, const SolveRequest& request, SolveMetric metric) {
    auto start = solverNow();
    auto wallStart = std::chrono::steady_clock::now();
    SolveRequest quick = request;
    quick.seconds = request.seconds > 0 ? request.seconds * QUICK_SHARE : 0;
    SolveResult result = solveLevel(rows, quick);
    if (result.outcome == SOLVE_BAD_LEVEL || result.outcome == SOLVE_NO_SOLUTION)
        return result;

    Board board;
    std::string problem;
    readBoard(rows, &board, &problem);
    measureBoard(&board);
    ExactProblem exact;
    exact.board = &board;
    exact.metric = metric;
    exact.boxes = board.boxes;
    exact.player = board.player;
    exact.targetPlayer = 0;
    GoalMatching goals;
    goals.board = &board;
    startMatchingTables(goals.matching, int(board.boxes.size()), int(board.goals.size()));
    exact.bound = matchedPushes;
    exact.boundContext = &goals;
    exact.ceiling = result.outcome == SOLVE_SOLVED ? costOf(metric, result.pushes, result.moves)
                                                   : Cost{UNSOLVABLE, UNSOLVABLE};
    exact.deadline = request.seconds > 0
                         ? start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(request.seconds))
                         : std::chrono::steady_clock::time_point::max();
    exact.memoryBytes = request.memoryBytes;
    exact.maximumPositions = 0;
    exact.cancel = request.cancel;
    ExactAnswer answer = searchExactly(exact);

    result.positions += answer.positions;
    if (answer.peakBytes > result.peakBytes) {
        result.peakBytes = answer.peakBytes;
        result.peakPositions = answer.positions;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (answer.found) {
        result.outcome = SOLVE_SOLVED;
        result.solution = spellPushes(board, answer.pushList);
        result.pushes = answer.pushes;
        result.moves = answer.moves;
        result.optimal = true;
    } else if (answer.exhausted) {
        // Only the ceiling can hide a solution from a search that ran out of
        // positions, and the quick one is then no dearer than any other.
        result.optimal = result.outcome == SOLVE_SOLVED;
        if (result.outcome != SOLVE_SOLVED)
            result.outcome = SOLVE_NO_SOLUTION;
    } else {
        result.lowerBound = answer.lowerBound;
    }
    return result;
}
