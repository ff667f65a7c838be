#include "solver/plan/moves.h"

#include <algorithm>

void startBoxWalk(BoxWalk& w, int squares) {
    w.seen.assign(size_t(squares) * 4, 0);
    w.stamp = 0;
    w.cameFrom.assign(size_t(squares) * 4, NO_STATE);
    w.queue.clear();
    w.endSeen.assign(squares, 0);
    w.ends.clear();
    startFloorCuts(w.cuts, squares);
}

// The walk of boxMoves, every first push allowed, read back along cameFrom
// from the state the last push starts from. Only a solution's moves come
// here, so the walk need not stop early.
bool movePushes(Layout& l, BoxWalk& w, int from, int to, int last, std::vector<std::pair<int, int>>* pushes) {
    const Board& b = *l.board;
    boxMoves(l, w, from, 15, -1, [](int, int, int, const FloorPiece&) {});
    uint32_t target = uint32_t((to - b.offset[last]) * 4 + (last + 2) % 4);
    if (w.seen[target] != w.stamp)
        return false;
    std::vector<std::pair<int, int>> back;
    back.push_back({to - b.offset[last], last});
    for (uint32_t state = w.cameFrom[target]; state != NO_STATE; state = w.cameFrom[state]) {
        int square = int(state / 4), d = (int(state % 4) + 2) % 4;
        back.push_back({square, d});
    }
    pushes->insert(pushes->end(), back.rbegin(), back.rend());
    return true;
}
