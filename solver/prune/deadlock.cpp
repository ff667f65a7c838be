#include "solver/prune/deadlock.h"

#include <algorithm>
#include <iterator>

namespace {

// Whether the box on `square` can never move again, counting as wall the
// boxes already supposed fixed. A supposition that fails is taken back.
bool frozen(Layout& l, Freeze& f, int square) {
    const Board& b = *l.board;
    size_t height = f.stack.size();
    f.marked[square] = 1;
    f.stack.push_back(uint16_t(square));
    for (int axis = 0; axis < 2; ++axis) {
        int one = square + b.offset[axis], other = square + b.offset[axis + 2];
        bool blocked = b.wall[one] || b.wall[other] || f.marked[one] || f.marked[other] ||
                       (b.dead[one] && b.dead[other]) || (l.hasBox[one] && frozen(l, f, one)) ||
                       (l.hasBox[other] && frozen(l, f, other));
        if (!blocked) {
            while (f.stack.size() > height) {
                f.marked[f.stack.back()] = 0;
                f.stack.pop_back();
            }
            return false;
        }
    }
    return true;
}

// Supposes frozen every other box on a goal that is, beside those found
// so: the test of the box pushed stops at the first neighbour that holds
// it. Boxes frozen off the goals are found by their own pushes.
void freezeTheRest(Layout& l, Freeze& f) {
    const Board& b = *l.board;
    for (size_t before = 0; before != f.stack.size();) {
        before = f.stack.size();
        for (uint16_t goal : b.goals)
            if (l.hasBox[goal] && !f.marked[goal])
                frozen(l, f, goal);
    }
}

// With boxes frozen on goals standing as walls for good, whether some empty
// goal can no longer be reached by any other box, even one that could move
// anywhere a push leaves the player room for: for levels with too many
// goals to match.
bool goalCutOff(Layout& l, Freeze& f) {
    const Board& b = *l.board;
    for (uint16_t g : b.goals) {
        if (l.hasBox[g])
            continue;
        auto isBox = [&](int square, int) { return l.hasBox[square] != 0; };
        if (!walkBox(b, f.marked, l.line, g, true, l.scratch, ++l.scratchStamp, isBox))
            return true;
    }
    return false;
}

// The goals a box on each square reaches with the boxes supposed frozen as
// walls, the player walking round it: frozen boxes can also shut the player
// out of the side a box must be pushed from. Found once for each set of
// them: pushes made on one side of a level leave the same frozen boxes on
// the other again and again.
const FrozenReach& reachWith(Layout& l, Freeze& f) {
    const Board& b = *l.board;
    f.key.assign(f.stack.begin(), f.stack.end());
    std::sort(f.key.begin(), f.key.end());
    for (const FrozenReach& r : f.reaches)
        if (r.frozen == f.key)
            return r;
    if (f.reaches.size() < FROZEN_SETS_KEPT)
        f.reaches.emplace_back();
    FrozenReach& r = f.reaches[f.nextReach];
    f.nextReach = (f.nextReach + 1) % FROZEN_SETS_KEPT;
    r.frozen = f.key;
    r.goalsFromSide.assign(size_t(b.squares) * 4, 0);
    findSides(b, f.marked, f.alone);
    f.aloneFor = f.key;
    for (size_t g = 0; g < b.goals.size(); ++g) {
        if (f.marked[b.goals[g]])
            continue;
        pullFromGoal(b, f.marked, f.alone, b.goals[g]);
        for (int state : f.alone.states)
            r.goalsFromSide[size_t(state)] |= uint64_t(1) << g;
    }
    return r;
}

// Whether free box `box` (or one whose goal it takes) finds a goal of its own.
bool matchFree(Freeze& f, int box, uint64_t& tried) {
    for (uint64_t open = f.goalsOfBox[size_t(box)] & ~tried; open; open &= open - 1) {
        int goal = __builtin_ctzll(open);
        tried |= uint64_t(1) << goal;
        if (f.boxOfGoal[goal] < 0 || matchFree(f, f.boxOfGoal[goal], tried)) {
            f.boxOfGoal[goal] = box;
            return true;
        }
    }
    return false;
}

// With boxes frozen on goals standing as walls for good, whether the boxes
// left free can no longer each have a goal of their own, even moving
// anywhere a push leaves the player room for: a goal bay whose doorway a
// frozen box fills shuts out the boxes still outside, or lets in fewer
// than the goals left. With as many boxes as goals, that is lost.
// Until a box first moves, the player stays in the part of the floor it
// leaves them (the other boxes may all move away, the frozen ones never),
// so with `player` known a box counts only the sides in that part: a box
// whose one way on is a push from a pocket it shuts while it stands there
// (as a box frozen below a goal can leave the player) reaches nothing.
bool freeBoxesUnmatched(Layout& l, Freeze& f, int player) {
    const Board& b = *l.board;
    if (b.goals.size() > MOST_GOALS_MATCHED)
        return goalCutOff(l, f);
    const FrozenReach& reach = reachWith(l, f);
    if (player >= 0 && f.aloneFor != f.key) {
        findSides(b, f.marked, f.alone);
        f.aloneFor = f.key;
    }
    f.goalsOfBox.clear();
    for (int s = 0; s < b.squares; ++s)
        if (l.hasBox[s] && !f.marked[s]) {
            int part = player >= 0 ? pieceOf(f.alone.cuts, b, s, player) : -1;
            uint64_t goals = 0;
            for (int d = 0; d < 4; ++d)
                if (player < 0 || f.alone.side[size_t(s) * 4 + d] == part)
                    goals |= reach.goalsFromSide[size_t(s) * 4 + d];
            // A box on a goal needs no push to stay there.
            if (player >= 0 && b.goal[s])
                goals |= uint64_t(1) << (std::find(b.goals.begin(), b.goals.end(), s) - b.goals.begin());
            if (goals == 0)
                return true;
            f.goalsOfBox.push_back(goals);
        }
    std::fill(std::begin(f.boxOfGoal), std::end(f.boxOfGoal), -1);
    for (int box = 0; box < int(f.goalsOfBox.size()); ++box) {
        uint64_t tried = 0;
        if (!matchFree(f, box, tried))
            return true;
    }
    return false;
}

}  // namespace

void startFreeze(Freeze& f, int squares) {
    f.marked.assign(squares, 0);
    f.stack.clear();
    f.reaches.clear();
    f.nextReach = 0;
    f.aloneFor.clear();
}

bool freezeDeadlock(Layout& l, Freeze& f, int square, bool goalsToo, int player) {
    bool stuck = false;
    if (frozen(l, f, square)) {
        if (goalsToo)
            freezeTheRest(l, f);
        for (uint16_t box : f.stack)
            stuck = stuck || !l.board->goal[box];
        stuck = stuck || (goalsToo && freeBoxesUnmatched(l, f, player));
    }
    for (uint16_t box : f.stack)
        f.marked[box] = 0;
    f.stack.clear();
    return stuck;
}

