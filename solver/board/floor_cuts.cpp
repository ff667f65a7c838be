#include "solver/board/floor_cuts.h"

#include <algorithm>

void startFloorCuts(FloorCuts& c, int squares) {
    c.seen.assign(squares, 0);
    c.stamp = 0;
    for (std::vector<uint16_t>* v : {&c.place, &c.subtree, &c.low, &c.parent, &c.part, &c.lowestBelow, &c.square,
                                     &c.lowestBefore, &c.lowestFrom, &c.partEnd, &c.partLowest})
        v->assign(squares, 0);
    c.nextSide.assign(squares, 0);
    c.stack.clear();
    c.stack.reserve(squares);
    c.parts = 0;
}

namespace {

void enter(FloorCuts& c, int square, int parent, int& walked) {
    c.seen[square] = c.stamp;
    c.place[square] = c.low[square] = uint16_t(walked);
    c.square[walked++] = uint16_t(square);
    c.parent[square] = uint16_t(parent);
    c.part[square] = uint16_t(c.parts);
    c.lowestBelow[square] = uint16_t(square);
    c.nextSide[square] = 0;
    c.stack.push_back(uint16_t(square));
}

// The child of `box` in the walk whose subtree holds `square`, -1 if none.
int childHolding(const FloorCuts& c, const Board& b, int box, int square) {
    for (int d = 0; d < 4; ++d) {
        int n = box + b.offset[d];
        if (freeInCuts(c, n) && c.parent[n] == box && c.place[n] <= c.place[square] &&
            c.place[square] < c.place[n] + c.subtree[n])
            return n;
    }
    return -1;
}

// Whether the subtree of `child`, a child of `box`, is cut off from the
// rest of the floor once `box` is filled: no step from it leads above.
bool cutOffBelow(const FloorCuts& c, int box, int child) { return c.low[child] >= c.place[box]; }

}  // namespace

void findFloorCuts(FloorCuts& c, const Board& b, const std::vector<uint8_t>& blocked) {
    if (++c.stamp == 0) {
        std::fill(c.seen.begin(), c.seen.end(), 0);
        c.stamp = 1;
    }
    c.parts = 0;
    int walked = 0;
    for (int first = 0; first < b.squares; ++first) {
        if (b.wall[first] || blocked[first] || c.seen[first] == c.stamp)
            continue;
        int start = walked;
        enter(c, first, NO_PARENT, walked);
        while (!c.stack.empty()) {
            int at = c.stack.back();
            if (c.nextSide[at] < 4) {
                int next = at + b.offset[c.nextSide[at]++];
                if (b.wall[next] || blocked[next])
                    continue;
                if (c.seen[next] != c.stamp)
                    enter(c, next, at, walked);
                else if (next != c.parent[at])
                    c.low[at] = std::min(c.low[at], c.place[next]);
                continue;
            }
            c.stack.pop_back();
            c.subtree[at] = uint16_t(walked - c.place[at]);
            int up = c.parent[at];
            if (up != NO_PARENT) {
                c.low[up] = std::min(c.low[up], c.low[at]);
                c.lowestBelow[up] = std::min(c.lowestBelow[up], c.lowestBelow[at]);
            }
        }
        uint16_t lowest = NO_PARENT;
        for (int k = start; k < walked; ++k) {
            c.lowestBefore[k] = lowest;
            lowest = std::min(lowest, c.square[k]);
        }
        lowest = NO_PARENT;
        for (int k = walked; k-- > start;) {
            lowest = std::min(lowest, c.square[k]);
            c.lowestFrom[k] = lowest;
        }
        c.partEnd[c.parts] = uint16_t(walked);
        c.partLowest[c.parts] = lowest;
        ++c.parts;
    }
}

// Pieces are numbered: the parts the box is not in by their own number,
// then a cut-off subtree by its first square, and the rest of the box's
// part by the box's square.
int pieceOf(const FloorCuts& c, const Board& b, int box, int square) {
    if (c.part[square] != c.part[box])
        return c.part[square];
    if (c.place[square] > c.place[box] && c.place[square] < c.place[box] + c.subtree[box]) {
        int child = childHolding(c, b, box, square);
        if (cutOffBelow(c, box, child))
            return c.parts + child;
    }
    return c.parts + box;
}

int pieceLowest(const FloorCuts& c, const Board& b, int box, int piece) {
    if (piece < c.parts)
        return c.partLowest[piece];
    if (piece != c.parts + box)
        return c.lowestBelow[piece - c.parts];
    // The rest: the part outside the box's subtree, and the subtrees of
    // its children that still reach above it.
    int from = c.place[box], to = from + c.subtree[box];
    int lowest = c.lowestBefore[from];
    if (to < c.partEnd[c.part[box]])
        lowest = std::min(lowest, int(c.lowestFrom[to]));
    for (int d = 0; d < 4; ++d) {
        int n = box + b.offset[d];
        if (freeInCuts(c, n) && c.parent[n] == box && !cutOffBelow(c, box, n))
            lowest = std::min(lowest, int(c.lowestBelow[n]));
    }
    return lowest;
}

int partsWith(const FloorCuts& c, const Board& b, int box) {
    int pieces = c.parent[box] != NO_PARENT;
    for (int d = 0; d < 4; ++d) {
        int n = box + b.offset[d];
        pieces += freeInCuts(c, n) && c.parent[n] == box && cutOffBelow(c, box, n);
    }
    return c.parts - 1 + pieces;
}

// The cut squares tell the parts beside a box on every square from one
// walk, where walking the floor afresh with the box on each square took a
// walk a square: the test on frozen boxes asks again for every new set.
void findSides(const Board& b, const std::vector<uint8_t>& blocked, BoxAlone& alone) {
    int n = b.squares;
    alone.side.assign(size_t(n) * 4, NO_SIDE);
    if (alone.cuts.seen.size() != size_t(n))
        startFloorCuts(alone.cuts, n);
    findFloorCuts(alone.cuts, b, blocked);
    for (int s = 0; s < n; ++s) {
        if (!freeInCuts(alone.cuts, s))
            continue;
        for (int d = 0; d < 4; ++d) {
            int beside = s + b.offset[d];
            if (freeInCuts(alone.cuts, beside))
                alone.side[s * 4 + d] = uint16_t(pieceOf(alone.cuts, b, s, beside));
        }
    }
}

void pullFromGoal(const Board& b, const std::vector<uint8_t>& blocked, BoxAlone& alone, int goal) {
    alone.pushes.assign(size_t(b.squares) * 4, UNREACHABLE);
    alone.states.clear();
    auto reach = [&](int square, int d, uint16_t pushes) {
        uint16_t part = alone.side[square * 4 + d];
        for (int e = 0; e < 4; ++e)
            if (alone.side[square * 4 + e] == part && alone.pushes[square * 4 + e] == UNREACHABLE) {
                alone.pushes[square * 4 + e] = pushes;
                alone.states.push_back(square * 4 + e);
            }
    };
    for (int d = 0; d < 4; ++d)
        if (alone.side[goal * 4 + d] != NO_SIDE)
            reach(goal, d, 0);
    for (size_t head = 0; head < alone.states.size(); ++head) {
        int square = alone.states[head] / 4, d = alone.states[head] % 4;
        int to = square + b.offset[d], beyond = to + b.offset[d];
        if (b.wall[beyond] || blocked[beyond] || alone.pushes[to * 4 + d] != UNREACHABLE)
            continue;
        reach(to, d, uint16_t(alone.pushes[alone.states[head]] + 1));
    }
}

void measureBoard(Board* board) {
    Board& b = *board;
    int n = b.squares, m = int(b.goals.size());
    BoxAlone alone;
    std::vector<uint8_t> none(size_t(n), 0);
    findSides(b, none, alone);
    b.side = alone.side;
    // Pulling a box away from each goal finds every square, and side, from
    // which the box can be pushed there.
    b.distance.assign(size_t(n) * 4 * m, UNREACHABLE);
    for (int g = 0; g < m; ++g) {
        pullFromGoal(b, none, alone, b.goals[g]);
        for (int i = 0; i < n * 4; ++i)
            b.distance[size_t(i) * m + g] = alone.pushes[i];
    }
    b.anySide.assign(size_t(n) * m, UNREACHABLE);
    b.dead.assign(n, 1);
    for (int s = 0; s < n; ++s) {
        if (b.wall[s])
            continue;
        for (int g = 0; g < m; ++g) {
            uint16_t best = UNREACHABLE;
            for (int d = 0; d < 4; ++d)
                best = std::min(best, b.distance[(size_t(s) * 4 + d) * m + g]);
            b.anySide[size_t(s) * m + g] = best;
            if (best != UNREACHABLE)
                b.dead[s] = 0;
        }
    }
}
