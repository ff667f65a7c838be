// The best solution of a level: a quick search first, whose solution, if it
// finds one, is the ceiling of the search over exact positions that proves
// the best, and the answer left when a limit stops that search.
#include <chrono>

#include "solver/exact_search.h"

namespace {

// The quick search's share of the time: most levels it solves in far less,
// and what it finds bounds the proof.
const double QUICK_SHARE = 0.1;

// Each box needs at least the pushes to its nearest goal, the others
// ignored: a bound that never says more than the truth, and drops by at
// most one a push. Worked out once for every square.
struct NearestGoals {
    std::vector<int> pushes;  // UNSOLVABLE where no goal can be reached
};

NearestGoals nearestGoalsOf(const Board& b) {
    NearestGoals nearest;
    int goals = int(b.goals.size());
    nearest.pushes.assign(b.squares, UNSOLVABLE);
    for (int square = 0; square < b.squares; ++square)
        for (int g = 0; g < goals && !b.wall[square]; ++g)
            if (b.anySide[size_t(square) * goals + g] != UNREACHABLE)
                nearest.pushes[square] = std::min(nearest.pushes[square], int(b.anySide[size_t(square) * goals + g]));
    return nearest;
}

int nearestGoals(void* context, const uint16_t* boxes, int count) {
    const NearestGoals& nearest = *static_cast<const NearestGoals*>(context);
    int total = 0;
    for (int i = 0; i < count; ++i) {
        if (nearest.pushes[boxes[i]] >= UNSOLVABLE)
            return UNSOLVABLE;
        total += nearest.pushes[boxes[i]];
    }
    return total;
}

}  // namespace

SolveResult solveOptimally(const std::vector<std::string>& rows, const SolveRequest& request, SolveMetric metric) {
    auto start = std::chrono::steady_clock::now();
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
    NearestGoals nearest = nearestGoalsOf(board);
    exact.bound = nearestGoals;
    exact.boundContext = &nearest;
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
    result.peakBytes = std::max(result.peakBytes, answer.peakBytes);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
