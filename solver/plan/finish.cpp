/*
 * Runs a search on pushes from a planner's position and turns the way it ended into lost, solved
 * or unknown. startFinisher sets the board, the request and the totals once; finishFrom then puts
 * in a position's boxes and player and prepares, runs and releases the one search kept in the
 * Finisher, so its searches must come one after another. shrinkLost calls finishFrom again and
 * again with one box fewer.
 */
#include "solver/plan/finish.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "solver/clock.h"

void startFinisher(Finisher& f, const Board& board, uint64_t memoryBytes, const std::atomic<bool>* cancel) {
    f.board = board;
    f.request = SolveRequest{};
    f.request.memoryBytes = memoryBytes;
    f.request.cancel = cancel;
    // The search points into f itself, so a Finisher copied or moved after this would leave its
    // search on the old table.
    f.search.table = &f.table;
    f.seconds = 0;
    f.positions = 0;
    f.peakBytes = 0;
}

FinishAnswer finishFrom(Finisher& f, const uint16_t* boxes, int count, int player, uint64_t positions,
                        double seconds, const std::atomic<bool>* stop, std::vector<std::pair<int, int>>* pushes) {
    auto start = solverNow();
    f.board.boxes.assign(boxes, boxes + count);
    std::sort(f.board.boxes.begin(), f.board.boxes.end());
    f.board.player = player;
    Search& s = f.search;
    f.request.positions = positions;
    SearchSettings settings = {&f.request, &f.table, start, stop, 0, false, false,
                               solverSecondsSince(start), seconds, f.request.positions, 0};
    prepareSearch(s, f.board, settings);
    StageEnd end = runSearch(s);
    // Only a search that ran out proves a loss; one ended by a limit or by stop proves nothing.
    FinishAnswer answer = end == STAGE_EXHAUSTED ? FINISH_LOST : end == STAGE_SOLVED ? FINISH_SOLVED : FINISH_UNKNOWN;
    if (answer == FINISH_SOLVED)
        solutionPushes(s, pushes);
    f.positions += f.table.nodeCount;
    f.peakBytes = std::max(f.peakBytes, f.table.peakBytes);
    releaseSearch(s);
    f.seconds += solverSecondsSince(start);
    return answer;
}

void shrinkLost(Finisher& f, const uint16_t* boxes, int count, int player, int near, double seconds,
                const std::atomic<bool>* stop, std::vector<uint16_t>* kept) {
    auto start = solverNow();
    const int width = f.board.width;
    // Steps along rows and columns, walls ignored: at width 10, squares 23 and 45 are 2 + 2 = 4
    // apart.
    auto apart = [&](int s) { return std::abs(s / width - near / width) + std::abs(s % width - near % width); };
    std::vector<uint16_t> order(boxes, boxes + count);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return apart(x) > apart(y); });
    kept->assign(boxes, boxes + count);
    std::vector<uint16_t> fewer;
    std::vector<std::pair<int, int>> pushes;
    for (uint16_t left : order) {
        double spent = solverSecondsSince(start);
        if (kept->size() == 1 || (stop && stop->load()) || (seconds > 0 && spent >= seconds))
            break;
        fewer.clear();
        for (uint16_t box : *kept)
            if (box != left)
                fewer.push_back(box);
        // The check above leaves spent below seconds, so a limited search never passes 0 on, which
        // finishFrom would take as no limit.
        double within = seconds > 0 ? seconds - spent : 0;
        if (finishFrom(f, fewer.data(), int(fewer.size()), player, SHRINK_POSITIONS, within, stop, &pushes) ==
            FINISH_LOST)
            kept->swap(fewer);
    }
}
