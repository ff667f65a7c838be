// The level as the search sees it: a grid padded with a wall all round, so
// no neighbour is ever off the grid, with squares the player can never reach
// turned into wall, and the tables measured once before searching. Also the
// walk, the one flood fill of the floor every part of the solver uses, with
// its variants that count steps and that move a box, and the spelling of a solution's pushes as
// steps and pushes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Directions are 0 left, 1 up, 2 right, 3 down; (d + 2) % 4 is the opposite.
// A count of pushes no box can make: a square it never reaches.
const uint16_t UNREACHABLE = 0xFFFF;
const uint16_t NO_SIDE = 0xFFFF;

struct Board {
    int width;
    int height;
    int squares;
    int offset[4];
    std::vector<uint8_t> wall;
    std::vector<uint8_t> goal;
    std::vector<uint8_t> dead;      // a box here can never reach a goal
    int player;
    std::vector<uint16_t> boxes;    // sorted
    std::vector<uint16_t> goals;
    bool hopeless;                  // a box fixed off a goal, or more boxes than goals
    // With a box on a square, which part of the rest of the floor each of its
    // four sides belongs to: sides of one part are equally good to push from.
    std::vector<uint16_t> side;     // [square * 4 + d], NO_SIDE for a wall
    // Pushes a box needs to reach each goal with the player on a given side,
    // other boxes ignored: [(square * 4 + d) * goals + goal].
    std::vector<uint16_t> distance;
    // The same with the player anywhere: [square * goals + goal].
    std::vector<uint16_t> anySide;
};

// Reads the squares; measureBoard (floor_cuts.h) then works out the rest.
bool readBoard(const std::vector<std::string>& rows, Board* board, std::string* problem);
// The solution in l u r d steps and L U R D pushes, given its pushes from
// the start as a box's square and the direction it goes.
std::string spellPushes(const Board& board, const std::vector<std::pair<int, int>>& pushes);

// The floor a walk covered: its lowest square, and how many squares it has,
// listed at the start of the walk's line.
struct Floor {
    uint16_t lowest;
    int size;
};

// Marks what the player can walk to from a square, walls and `blocked`
// squares (the boxes, mostly) in the way. `line` has room for every square.
// A third or more of the search's time goes here, so it lives in the header
// to be inlined: plain pointers, and the steps held apart from the marks, so
// the compiler need not reload them after each mark it writes.
inline Floor walkFloor(const Board& b, const std::vector<uint8_t>& blocked, std::vector<uint16_t>& line, int from,
                       std::vector<uint32_t>& seen, uint32_t stamp) {
    const uint8_t* wall = b.wall.data();
    const uint8_t* box = blocked.data();
    uint32_t* mark = seen.data();
    uint16_t* squares = line.data();
    const int across = b.width;
    int lowest = from;
    size_t tail = 0;
    squares[tail++] = uint16_t(from);
    mark[from] = stamp;
    auto step = [&](int n) {
        if (!(wall[n] | box[n]) && mark[n] != stamp) {
            mark[n] = stamp;
            squares[tail++] = uint16_t(n);
            lowest = std::min(lowest, n);
        }
    };
    for (size_t head = 0; head < tail; ++head) {
        int square = squares[head];
        step(square - 1);
        step(square - across);
        step(square + 1);
        step(square + across);
    }
    return Floor{uint16_t(lowest), int(tail)};
}

// The walk as positions are keyed: the lowest square stands for the floor.
inline uint16_t walk(const Board& b, const std::vector<uint8_t>& blocked, std::vector<uint16_t>& line, int from,
                     std::vector<uint32_t>& seen, uint32_t stamp) {
    return walkFloor(b, blocked, line, from, seen, stamp).lowest;
}

// The walk counting its steps: the fewest the player needs to reach each
// square, -1 where it cannot, for the searches that pay for every step.
inline void walkCounting(const Board& b, const std::vector<uint8_t>& blocked, std::vector<uint16_t>& line, int from,
                         std::vector<int>& steps) {
    std::fill(steps.begin(), steps.end(), -1);
    size_t tail = 0;
    line[tail++] = uint16_t(from);
    steps[from] = 0;
    for (size_t head = 0; head < tail; ++head) {
        int square = line[head];
        for (int d = 0; d < 4; ++d) {
            int next = square + b.offset[d];
            if (!b.wall[next] && !blocked[next] && steps[next] < 0) {
                steps[next] = steps[square] + 1;
                line[tail++] = uint16_t(next);
            }
        }
    }
}

// The walk's one variant, for a box in place of the player: the squares a
// box can be pushed to from `from`, the player needing only a free square
// to push from, other boxes ignored but `blocked`; or, `towards`, the
// squares from which a box can be pushed onto `from`. Each square found is
// handed to `found(square, before)`, `before` the square it was reached
// from, then marked; the walk stops as soon as `found` answers true, and
// answers whether it did.
template <class Found>
bool walkBox(const Board& b, const std::vector<uint8_t>& blocked, std::vector<uint16_t>& line, int from,
             bool towards, std::vector<uint32_t>& seen, uint32_t stamp, Found found) {
    size_t tail = 0;
    line[tail++] = uint16_t(from);
    seen[from] = stamp;
    for (size_t head = 0; head < tail; ++head) {
        int square = line[head];
        for (int d = 0; d < 4; ++d) {
            int step = towards ? -b.offset[d] : b.offset[d];
            int next = square + step, behind = towards ? next + step : square - step;
            if (b.wall[next] || blocked[next] || seen[next] == stamp || b.wall[behind] || blocked[behind])
                continue;
            if (found(next, square))
                return true;
            seen[next] = stamp;
            line[tail++] = uint16_t(next);
        }
    }
    return false;
}

// Whether the free squares beside `square` stay joined to each other without
// it: going round its eight neighbours, each touching the next, they fall in
// one run of free squares. A box put there then leaves the player's floor
// whole, which spares a walk.
bool joinedAround(const Board& b, const std::vector<uint8_t>& hasBox, int square);
