#include "solver/plan_moves.h"

#include <algorithm>

void startBoxWalk(BoxWalk& w, int squares) {
    w.seen.assign(size_t(squares) * 4, 0);
    w.stamp = 0;
    w.cameFrom.assign(size_t(squares) * 4, NO_STATE);
    w.queue.clear();
    w.endSeen.assign(squares, 0);
    w.ends.clear();
}

// The same walk of the box's states as boxMoves, stopping once the state the
// last push starts from is reached, then read back along cameFrom.
bool movePushes(Layout& l, BoxWalk& w, int from, int to, int last, std::vector<std::pair<int, int>>* pushes) {
    const Board& b = *l.board;
    uint32_t target = uint32_t((to - b.offset[last]) * 4 + (last + 2) % 4);
    l.hasBox[from] = 0;
    ++w.stamp;
    w.queue.clear();
    for (int e = 0; e < 4; ++e) {
        int stand = from + b.offset[e];
        if (b.wall[stand] || l.reach[stand] != l.reachStamp)
            continue;
        uint32_t state = uint32_t(from * 4 + e);
        w.seen[state] = w.stamp;
        w.cameFrom[state] = NO_STATE;
        w.queue.push_back(state);
    }
    for (size_t head = 0; head < w.queue.size() && w.seen[target] != w.stamp; ++head) {
        uint32_t state = w.queue[head];
        int square = int(state / 4), d = (int(state % 4) + 2) % 4;
        int next = square + b.offset[d];
        if (b.wall[next] || l.hasBox[next] || b.dead[next])
            continue;
        l.hasBox[next] = 1;
        walkChild(l, square);
        for (int e = 0; e < 4; ++e) {
            uint32_t reached = uint32_t(next * 4 + e);
            if (l.childReach[next + b.offset[e]] != l.childStamp || w.seen[reached] == w.stamp)
                continue;
            w.seen[reached] = w.stamp;
            w.cameFrom[reached] = state;
            w.queue.push_back(reached);
        }
        l.hasBox[next] = 0;
    }
    l.hasBox[from] = 1;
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
