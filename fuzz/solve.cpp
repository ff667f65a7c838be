// solve on tiny boards: a board of at most 8 x 8 searched with a small
// limit on positions. A solution it gives must replay, and where the board
// is small enough for the tests' search that tries every position, its
// "no solution" must agree with that search, and so must a best solution
// it says it proved.
//
// An input is the board's rows, one a line; a first line "pushes" or
// "moves" asks for the best solution in that metric, as --optimal does.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "exhaustive_search.h"
#include "fuzz/check.h"
#include "solver/solver.h"
#include "solver/verify.h"

namespace {

const size_t LARGEST_SIDE = 8;
const uint64_t POSITIONS = 2000;
const uint64_t MEMORY_BYTES = uint64_t(16) << 20;
// Positions the exhaustive search may meet at most, counted generously as
// every placing of the boxes on the open squares with the player on any:
// beyond it that search takes too long for a fuzzer's input.
const double MOST_EXHAUSTIVE_POSITIONS = 10000;

double placings(const std::vector<std::string>& rows) {
    size_t width = 0;
    for (const std::string& row : rows)
        width = std::max(width, row.size());
    int open = 0, boxes = 0;
    for (const std::string& row : rows)
        for (size_t c = 0; c < width; ++c) {
            char piece = c < row.size() ? row[c] : ' ';
            open += piece != '#';
            boxes += piece == '$' || piece == '*';
        }
    double count = open;
    for (int k = 0; k < boxes; ++k)
        count = count * (open - k) / (k + 1);
    return count;
}

bool hasPlayer(const std::vector<std::string>& rows) {
    int players = 0;
    for (const std::string& row : rows)
        for (char c : row)
            players += c == '@' || c == '+';
    return players == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (size_t start = 0; start < input.size();) {
        size_t end = std::min(input.find('\n', start), input.size());
        lines.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    bool optimal = !lines.empty() && (lines[0] == "pushes" || lines[0] == "moves");
    SolveMetric metric = optimal && lines[0] == "moves" ? METRIC_MOVES : METRIC_PUSHES;
    std::vector<std::string> rows(lines.begin() + (optimal ? 1 : 0), lines.end());
    if (rows.size() > LARGEST_SIDE)
        return 0;
    for (const std::string& row : rows)
        if (row.size() > LARGEST_SIDE || row.find_first_not_of("#@+$*. -_") != std::string::npos)
            return 0;

    bool small = placings(rows) <= MOST_EXHAUSTIVE_POSITIONS;
    // The proof of a best solution has no limit on positions of its own.
    if (optimal && !small)
        return 0;
    SolveRequest request = defaultSolveRequest();
    request.seconds = 0;
    request.positions = POSITIONS;
    request.memoryBytes = MEMORY_BYTES;
    SolveResult result = optimal ? solveOptimally(rows, request, metric) : solveLevel(rows, request);
    if (result.outcome == SOLVE_BAD_LEVEL) {
        FUZZ_CHECK(!result.problem.empty());
        FUZZ_CHECK(!hasPlayer(rows) || rows.empty());
        return 0;
    }
    FUZZ_CHECK(hasPlayer(rows));
    if (result.outcome == SOLVE_SOLVED) {
        Replay replay = replaySolution(rows, result.solution);
        FUZZ_CHECK(replay.solved);
        FUZZ_CHECK(replay.pushes == result.pushes && replay.moves == result.moves);
    }
    if (!small || result.outcome == SOLVE_UNKNOWN)
        return 0;

    ExhaustiveOptimum best = exhaustiveOptimum(rows, metric == METRIC_MOVES);
    FUZZ_CHECK(best.solvable == (result.outcome == SOLVE_SOLVED));
    if (result.outcome == SOLVE_SOLVED && optimal) {
        int first = metric == METRIC_MOVES ? best.moves : best.pushes;
        if (result.optimal)
            FUZZ_CHECK(result.pushes == best.pushes && result.moves == best.moves);
        else
            FUZZ_CHECK(result.lowerBound <= first);
    }
    return 0;
}
