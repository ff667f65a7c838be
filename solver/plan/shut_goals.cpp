#include "solver/plan/shut_goals.h"

#include <algorithm>

void startShutGoals(ShutGoals& s, int squares) {
    s.seen.assign(size_t(squares), 0);
    s.stamp = 0;
    s.queue.reserve(size_t(squares));
}

namespace {

bool blocked(const Board& b, const std::vector<uint8_t>& hasBox, int square) {
    return b.wall[square] || (hasBox[square] && b.goal[square]);
}

}  // namespace

// One walk forward from every box off the goals at once, rather than one
// back from each empty goal: it ends once every empty goal is reached.
int shutGoalCount(ShutGoals& s, const Board& b, const std::vector<uint8_t>& hasBox, const uint16_t* boxes,
                  int count) {
    int empty = 0;
    for (uint16_t goal : b.goals)
        empty += !hasBox[goal];
    if (empty == 0)
        return 0;
    // A long run makes billions of these walks: past the last stamp, every
    // square would look walked already.
    if (++s.stamp == 0) {
        std::fill(s.seen.begin(), s.seen.end(), 0);
        s.stamp = 1;
    }
    s.queue.clear();
    for (int k = 0; k < count; ++k)
        if (!b.goal[boxes[k]]) {
            s.seen[boxes[k]] = s.stamp;
            s.queue.push_back(boxes[k]);
        }
    for (size_t head = 0; head < s.queue.size(); ++head) {
        int square = s.queue[head];
        for (int d = 0; d < 4; ++d) {
            int to = square + b.offset[d], behind = square - b.offset[d];
            if (blocked(b, hasBox, to) || blocked(b, hasBox, behind) || s.seen[to] == s.stamp)
                continue;
            s.seen[to] = s.stamp;
            s.queue.push_back(uint16_t(to));
            if (b.goal[to] && !hasBox[to] && --empty == 0)
                return 0;
        }
    }
    return empty;
}
