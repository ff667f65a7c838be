#include "solver/plan_shut_goals.h"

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

// Walks back from the empty goal to the squares a box could be pushed from
// until one holds a box off the goals.
bool reachedByABox(ShutGoals& s, const Board& b, const std::vector<uint8_t>& hasBox, int goal) {
    // A long run makes billions of these walks: past the last stamp, every
    // square would look walked already.
    if (++s.stamp == 0) {
        std::fill(s.seen.begin(), s.seen.end(), 0);
        s.stamp = 1;
    }
    s.queue.clear();
    s.queue.push_back(uint16_t(goal));
    s.seen[goal] = s.stamp;
    for (size_t head = 0; head < s.queue.size(); ++head) {
        int square = s.queue[head];
        for (int d = 0; d < 4; ++d) {
            int from = square + b.offset[d], behind = from + b.offset[d];
            if (blocked(b, hasBox, from) || blocked(b, hasBox, behind) || s.seen[from] == s.stamp)
                continue;
            if (hasBox[from])
                return true;
            s.seen[from] = s.stamp;
            s.queue.push_back(uint16_t(from));
        }
    }
    return false;
}

}  // namespace

bool goalShutIn(ShutGoals& s, const Board& b, const std::vector<uint8_t>& hasBox) {
    for (uint16_t goal : b.goals)
        if (!hasBox[goal] && !reachedByABox(s, b, hasBox, goal))
            return true;
    return false;
}
