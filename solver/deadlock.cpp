#include "solver/deadlock.h"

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

// With boxes frozen on goals standing as walls for good, whether some empty
// goal can no longer be reached by any other box, even one that could move
// anywhere a push leaves the player room for. Every goal needs a box when
// there are as many boxes as goals, so that is lost.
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

}  // namespace

void startFreeze(Freeze& f, int squares) {
    f.marked.assign(squares, 0);
    f.stack.clear();
}

bool freezeDeadlock(Layout& l, Freeze& f, int square, bool goalsToo) {
    bool stuck = false;
    if (frozen(l, f, square)) {
        for (uint16_t box : f.stack)
            stuck = stuck || !l.board->goal[box];
        if (!stuck && goalsToo)
            stuck = goalCutOff(l, f);
    }
    for (uint16_t box : f.stack)
        f.marked[box] = 0;
    f.stack.clear();
    return stuck;
}

