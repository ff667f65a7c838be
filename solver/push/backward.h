// A search from the end: every box on a goal, the player in any part of the
// floor they leave, pulling boxes back towards the squares they start on.
// A pull moves a box one square towards the player, who steps back as it
// comes; reversed, it is a push. Positions are those of board/position.h, hashed
// with the keys of the search forward and stored in a table of board/table.h, so
// a position both searches reach is found in either table and joins the two
// halves of a solution. A box pulled out of a full bay can never seal it,
// which is where the search forward goes wrong.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "solver/board/board.h"
#include "solver/board/position.h"
#include "solver/board/table.h"
#include "solver/push/open_lists.h"

struct BackwardSearch : Layout {
    const Keys* keys;
    Table table;  // a node's depth counts its pulls
    Queue open;
    // The fewest pulls that bring a box from a square to any square a box
    // starts on, other boxes ignored; UNREACHABLE where none can.
    std::vector<uint16_t> nearest;
    std::vector<uint16_t> child;
    uint32_t met;  // the position where the other search was met, or NONE
};

// Asked of every new position: whether the other search has it too.
typedef bool (*PullMeets)(void* context, uint64_t hash, uint16_t player, const uint16_t* boxes);

// Whether the level has one set of squares to end on: as many goals as
// boxes, and no box fixed where the player never comes.
bool hasOneEnd(const Board& board);
// Stores the ends. False when the level has none to start from, or a goal
// no box can reach.
bool startBackward(BackwardSearch& p, const Board& board, uint64_t memoryBytes, const Keys& keys);
// Expands up to `count` positions; false once the search can go no further
// (it met the other, ran out or filled its memory).
bool stepBackward(BackwardSearch& p, int count, PullMeets meets, void* context);
// The pushes that take the position `node` to its end, as a box's square
// and the direction it goes.
void pushesToEnd(BackwardSearch& p, uint32_t node, std::vector<std::pair<int, int>>* pushes);
void releaseBackward(BackwardSearch& p);
