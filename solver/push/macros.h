// Macros: moves of several pushes taken as one. A box pushed into a corridor
// one square wide goes on to its end, as nothing else can happen there; and
// goals side by side make a bay, filled deepest first, into which a box at
// the door is taken in one move to the goal the bay needs next. The order
// the goals can be filled in also counts the boxes packed for the cells of
// push/open_lists.h.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/board/goal_layers.h"
#include "solver/board/position.h"
#include "solver/board/table.h"

// A move taken through a bay, for spelling the solution: the node, and
// where its pushes' directions start and end in Macros.directions.
struct BayMove {
    uint32_t node;
    uint32_t first, count;
};

struct Macros : GoalLayers {
    // Goal bays (rooms are the floor's, board/rooms.h).
    std::vector<int> bayOf;            // [square]: bay of a goal or door, -1 none
    std::vector<std::vector<uint16_t>> bayGoals;
    std::vector<uint32_t> pathSeen;     // [square * 4 + side], stamped
    std::vector<int> pathFrom;
    std::vector<uint32_t> pathLine;
    uint32_t pathStamp;
    std::vector<uint8_t> pathTaken;     // the directions of the last path found
    std::vector<uint8_t> directions;
    std::vector<BayMove> bayMoves;
};

// Finds the bays, and with `order` the order of the goals.
void startMacros(Macros& m, const Board& board, bool order);
// Boxes on goals whose turn has come: a goal counts once every goal to be
// filled before it is filled.
int packedBoxes(Macros& m, const uint16_t* boxes, int count);

// The squares a box pushed from `from` in direction d goes on to down a
// corridor, `to` set to the last; 1 when it stops at once. With `keepPushes`
// it stops at the corridor's last square instead of coming out of it.
int corridorRun(const Layout& l, int from, int d, bool keepPushes, int* to);
// The pushes that take the box on `start`, the player on its side `side`,
// through its bay to the goal the bay needs next, the other boxes
// standing, into m.pathTaken; false when it is there already or cannot get
// there.
bool bayPath(Layout& l, Macros& m, int start, int side);
// Writes down a move through a bay: `pushes` in all, the first ones in
// direction d, then the bay's path; its memory is counted in the table's.
void noteBayMove(Macros& m, Table& t, uint32_t node, int d, int pushes, const uint8_t* path, int pathLength);
// The node's latest move through a bay, the one its path took.
const BayMove& bayMoveOf(const Macros& m, uint32_t node);
