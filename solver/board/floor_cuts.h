// The cut squares of the floor: for one layout of the boxes, where one more
// box set down on a free square would split the floor, into which parts,
// and the lowest square of each, all from one depth-first walk (Hopcroft
// and Tarjan's low points). A box's whole-box moves ask it for every square
// the box reaches instead of walking the floor again for each. Written here
// rather than taken from a graph library, which would build a graph of its
// own for every box of every position.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/board/board.h"

struct FloorCuts {
    // [square], for the free squares stamped: its place in the walk, the
    // squares of its subtree, the earliest place its subtree reaches by
    // one step, its parent in the walk (NO_PARENT for the first square of
    // a part), its part and the lowest square of its subtree.
    std::vector<uint32_t> seen;
    uint32_t stamp;
    std::vector<uint16_t> place, subtree, low, parent, part, lowestBelow;
    std::vector<uint8_t> nextSide;  // [square]: the side the walk tries next from it
    // [place]: the square walked there, and the lowest square of its part
    // walked before it and from it on.
    std::vector<uint16_t> square, lowestBefore, lowestFrom;
    // [part]: where it ends in the walk, and its lowest square.
    std::vector<uint16_t> partEnd, partLowest;
    std::vector<uint16_t> stack;  // the squares walked and not yet left
    int parts;
};

const uint16_t NO_PARENT = 0xFFFF;

void startFloorCuts(FloorCuts& c, int squares);

// Walks the floor left free by the walls and `blocked`.
void findFloorCuts(FloorCuts& c, const Board& b, const std::vector<uint8_t>& blocked);

// With one more box on the free square `box`: the piece of floor that the
// free square `square` is in, as a number equal for squares of one piece;
// a piece's lowest square; and how many parts the floor is then in.
int pieceOf(const FloorCuts& c, const Board& b, int box, int square);
int pieceLowest(const FloorCuts& c, const Board& b, int box, int piece);
int partsWith(const FloorCuts& c, const Board& b, int box);

inline bool freeInCuts(const FloorCuts& c, int square) { return c.seen[square] == c.stamp; }

// The floor a player on `player` is left in once a box is set on `box`.
struct FloorPiece {
    const FloorCuts* cuts;
    int box, piece;
};
inline FloorPiece pieceAround(const FloorCuts& c, const Board& b, int box, int player) {
    return FloorPiece{&c, box, pieceOf(c, b, box, player)};
}
inline bool inPiece(const FloorPiece& f, const Board& b, int square) {
    return freeInCuts(*f.cuts, square) && square != f.box && pieceOf(*f.cuts, b, f.box, square) == f.piece;
}

// One box alone on the board, the squares marked `blocked` standing as
// walls besides the board's own: with the box on each square, which part of
// the floor each of its sides is in (as Board::side), and the pushes it
// needs from each square and side to reach one goal.
struct BoxAlone {
    FloorCuts cuts;
    std::vector<uint16_t> side;     // [square * 4 + d], NO_SIDE for a wall
    std::vector<uint16_t> pushes;   // [square * 4 + d], UNREACHABLE if never
    std::vector<int> states;
};
void findSides(const Board& b, const std::vector<uint8_t>& blocked, BoxAlone& alone);
// After findSides with the same squares blocked.
void pullFromGoal(const Board& b, const std::vector<uint8_t>& blocked, BoxAlone& alone, int goal);

// The board's distances and sides, worked out with one box alone on its
// floor: Board::side, distance, anySide and dead.
void measureBoard(Board* board);
