// Shortening a solution one stretch at a time: between two positions it
// passes through, a few pushes apart, the search over exact positions looks
// for a cheaper way from the one to the other, boxes free to go anywhere
// but bounded by the stretch's own cost; a cheaper way found is put in its
// place. Stretches grow longer while the time lasts and nothing is found.
#include "solver/best/optimizer.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "solver/best/exact_search.h"
#include "solver/board/floor_cuts.h"
#include "solver/board/position.h"
#include "solver/clock.h"

namespace {

// The longest stretch tried, in pushes, and the positions one may store:
// beyond those a stretch costs more time than it is likely to give back.
const int LONGEST_STRETCH = 128;
const uint64_t STRETCH_POSITIONS = 200000;

struct Step {
    std::vector<uint16_t> boxes;  // sorted
    int player;
};

// The pushes a solution makes, as boxes' squares and directions, and the
// positions it passes through after each; false if it is not a solution.
bool pushesOf(const Board& b, const std::string& moves, std::vector<std::pair<int, int>>* pushes) {
    static const char LETTERS[] = "lurdLURD";
    std::vector<uint8_t> hasBox(b.squares, 0);
    for (uint16_t box : b.boxes)
        hasBox[box] = 1;
    int player = b.player;
    for (char move : moves) {
        const char* found = move ? std::find(LETTERS, LETTERS + 8, move) : LETTERS + 8;
        if (found == LETTERS + 8)
            continue;  // the replay has already refused anything but spacing
        int d = int(found - LETTERS) % 4, next = player + b.offset[d];
        if (b.wall[next])
            return false;
        if (hasBox[next]) {
            int beyond = next + b.offset[d];
            if (b.wall[beyond] || hasBox[beyond])
                return false;
            hasBox[next] = 0;
            hasBox[beyond] = 1;
            pushes->push_back({next, d});
        }
        player = next;
    }
    return true;
}

std::vector<Step> stepsOf(const Board& b, const std::vector<std::pair<int, int>>& pushes) {
    std::vector<Step> steps(1, Step{b.boxes, b.player});
    for (const std::pair<int, int>& push : pushes) {
        const std::vector<uint16_t>& boxes = steps.back().boxes;
        Step next = {boxes, push.first};
        int which = int(std::find(boxes.begin(), boxes.end(), uint16_t(push.first)) - boxes.begin());
        moveBox(boxes.data(), int(boxes.size()), which, push.first + b.offset[push.second], next.boxes.data());
        steps.push_back(next);
    }
    return steps;
}

// The pushes a box needs to reach one square, the player free to stand
// anywhere and other boxes ignored, from every square: found by pulling it
// back from the square. Kept per square, as stretches share their ends.
struct SquareDistances {
    const Board* board;
    std::map<int, std::vector<uint16_t>> toSquare;
    std::vector<uint16_t> targets;  // of the stretch being searched
};

const std::vector<uint16_t>& distancesTo(SquareDistances& d, int target) {
    std::vector<uint16_t>& distance = d.toSquare[target];
    if (!distance.empty())
        return distance;
    const Board& b = *d.board;
    distance.assign(b.squares, UNREACHABLE);
    distance[target] = 0;
    std::vector<uint8_t> none(b.squares, 0);
    std::vector<uint16_t> line(b.squares);
    std::vector<uint32_t> seen(b.squares, 0);
    walkBox(b, none, line, target, true, seen, 1, [&](int square, int before) {
        distance[square] = uint16_t(distance[before] + 1);
        return false;
    });
    return distance;
}

// Each box needs at least the pushes to the nearest of the squares the
// boxes must end on.
int nearestTargets(void* context, const uint16_t* boxes, int count) {
    SquareDistances& d = *static_cast<SquareDistances*>(context);
    int total = 0;
    for (int i = 0; i < count; ++i) {
        int nearest = UNREACHABLE;
        for (uint16_t target : d.targets)
            nearest = std::min(nearest, int(distancesTo(d, target)[boxes[i]]));
        if (nearest == UNREACHABLE)
            return UNSOLVABLE;
        total += nearest;
    }
    return total;
}

int movesOf(const Board& b, const std::vector<std::pair<int, int>>& pushes) {
    return int(spellPushes(b, pushes).size());
}

}  // namespace

OptimizeResult optimizeSolution(const std::vector<std::string>& rows, const std::string& moves, SolveMetric metric,
                                double seconds, const std::atomic<bool>* cancel) {
    OptimizeResult result;
    Replay given = replaySolution(rows, moves);
    result.given = given;
    if (!given.solved)
        return result;
    Board board;
    std::string problem;
    readBoard(rows, &board, &problem);
    measureBoard(&board);
    std::vector<std::pair<int, int>> pushes;
    pushesOf(board, moves, &pushes);
    auto start = solverNow();
    auto wallStart = std::chrono::steady_clock::now();
    auto deadline = seconds > 0 ? start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(seconds))
                                : std::chrono::steady_clock::time_point::max();

    SquareDistances distances;
    distances.board = &board;
    ExactProblem stretch;
    stretch.board = &board;
    stretch.metric = metric;
    stretch.bound = nearestTargets;
    stretch.boundContext = &distances;
    stretch.deadline = deadline;
    stretch.memoryBytes = uint64_t(256) << 20;
    stretch.maximumPositions = STRETCH_POSITIONS;
    stretch.cancel = cancel;
    auto stopped = [&] {
        return (cancel && cancel->load()) || solverNow() >= deadline;
    };
    for (int length = 2; length <= LONGEST_STRETCH && !stopped();) {
        bool better = false;
        for (int from = 0; from < int(pushes.size()) && !stopped(); from += std::max(1, length / 2)) {
            int to = std::min(int(pushes.size()), from + length);
            std::vector<Step> steps = stepsOf(board, pushes);
            std::vector<std::pair<int, int>> before(pushes.begin(), pushes.begin() + from);
            std::vector<std::pair<int, int>> part(pushes.begin() + from, pushes.begin() + to);
            // The stretch's moves: its walks and pushes from its first
            // position to its last, the walk on to the next push included.
            Board shifted = board;
            shifted.boxes = steps[from].boxes;
            shifted.player = steps[from].player;
            std::string partMoves = spellPushes(shifted, part);
            stretch.boxes = steps[from].boxes;
            stretch.player = steps[from].player;
            stretch.targetBoxes = steps[to].boxes;
            // After the last push, the player may stand anywhere.
            stretch.targetPlayer = to == int(pushes.size()) ? -1 : steps[to].player;
            stretch.ceiling = costOf(metric, to - from, int(partMoves.size()));
            distances.targets = steps[to].boxes;
            ExactAnswer answer = searchExactly(stretch);
            if (!answer.found || !(costOf(metric, answer.pushes, answer.moves) < stretch.ceiling))
                continue;
            std::vector<std::pair<int, int>> changed = before;
            changed.insert(changed.end(), answer.pushList.begin(), answer.pushList.end());
            changed.insert(changed.end(), pushes.begin() + to, pushes.end());
            // The whole is checked, not the stretch: only a cheaper whole
            // solution is taken.
            if (costOf(metric, int(changed.size()), movesOf(board, changed)) <
                costOf(metric, int(pushes.size()), movesOf(board, pushes))) {
                pushes = changed;
                better = true;
            }
        }
        if (!better)
            length *= 2;
    }
    std::string shortened = spellPushes(board, pushes);
    Replay replay = replaySolution(rows, shortened);
    result.solution = moves;
    result.pushes = given.pushes;
    result.moves = given.moves;
    if (replay.solved && costOf(metric, replay.pushes, replay.moves) < costOf(metric, given.pushes, given.moves)) {
        result.solution = shortened;
        result.pushes = replay.pushes;
        result.moves = replay.moves;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}
