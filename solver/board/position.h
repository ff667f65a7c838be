// A position as both searches work on it: its boxes, sorted, and the floor
// the player can walk to, keyed by that floor's lowest square so positions
// that differ only by a walk are one. Here are the keys that hash it, the
// board marked with its boxes, and moving one box, kept in one place for
// the search forward and the search from the end alike.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "solver/board/board.h"

// A random key for a box and one for the player on each square: a position's
// hash is the keys of its boxes and of its player's lowest square, XORed.
struct Keys {
    std::vector<uint64_t> box, player;
};
void makeKeys(Keys& keys, int squares);
// The next of a sequence of well-mixed keys, `state` moving on.
uint64_t mixKey(uint64_t* state);

inline uint64_t positionHash(const Keys& k, const uint16_t* boxes, int count, int player) {
    uint64_t hash = k.player[player];
    for (int i = 0; i < count; ++i)
        hash ^= k.box[boxes[i]];
    return hash;
}

// The hash after a box went from `from` to `to` and the player's lowest
// square from `before` to `after`.
inline uint64_t movedHash(const Keys& k, uint64_t hash, int before, int from, int to, int after) {
    return hash ^ k.player[before] ^ k.box[from] ^ k.box[to] ^ k.player[after];
}

// Marks on squares (or states), each a stamp: moving the stamp on clears
// them all at once.
inline void startMarks(std::vector<uint32_t>& marks, uint32_t& stamp, size_t count) {
    marks.assign(count, 0);
    stamp = 0;
}

// The board as a search marks it while it works a position out: the boxes,
// the player's floor in the position, the floor after a move, and marks for
// any other walk a test makes, each cleared by moving on its stamp.
struct Layout {
    const Board* board;
    int boxCount, goalCount;
    std::vector<uint8_t> hasBox;
    std::vector<uint32_t> reach, childReach, scratch;
    uint32_t reachStamp, childStamp, scratchStamp;
    std::vector<uint16_t> line;  // the walk's squares
    std::vector<uint16_t> stored;  // the boxes of a position stored, read from its table
};
void startLayout(Layout& l, const Board& board);

inline void putBoxes(Layout& l, const uint16_t* boxes, int count) {
    for (int i = 0; i < count; ++i)
        l.hasBox[boxes[i]] = 1;
}
inline void liftBoxes(Layout& l, const uint16_t* boxes, int count) {
    for (int i = 0; i < count; ++i)
        l.hasBox[boxes[i]] = 0;
}
inline void shiftBox(Layout& l, int from, int to) {
    l.hasBox[from] = 0;
    l.hasBox[to] = 1;
}

inline uint16_t walkWith(Layout& l, int from, std::vector<uint32_t>& seen, uint32_t stamp) {
    return walk(*l.board, l.hasBox, l.line, from, seen, stamp);
}
// The floor of the position being worked out.
inline uint16_t walkReach(Layout& l, int from) { return walkWith(l, from, l.reach, ++l.reachStamp); }
// The floor after a move.
inline uint16_t walkChild(Layout& l, int from) { return walkWith(l, from, l.childReach, ++l.childStamp); }

const int MOST_PARTS = 16;
// How many parts the boxes cut the floor into, counting up to MOST_PARTS.
// The player's part has just been walked (childReach), so it counts as one
// without being walked again.
int floorParts(Layout& l);

// The boxes with box `which` moved to `to`, into `moved`. They stay sorted,
// so equal positions compare equal.
inline void moveBox(const uint16_t* boxes, int count, int which, int to, uint16_t* moved) {
    int k = 0;
    for (int i = 0; i < count; ++i)
        if (i != which)
            moved[k++] = boxes[i];
    int at = count - 1;
    while (at > 0 && moved[at - 1] > to) {
        moved[at] = moved[at - 1];
        --at;
    }
    moved[at] = uint16_t(to);
}

// What a box moving from `from` onto `to` leaves of the player's floor,
// told from the floor before it (marked `stamp` in `reach`) where that is
// sure, as a walk costs the most. The floor stays whole when `to` was off it,
// or when the free squares around `to` stay joined and `to` was not its
// lowest square; `from` then joins it, unless a side of `from` opens onto
// floor beyond.
enum FloorAfter {
    FLOOR_WALK,   // only a walk can tell
    FLOOR_KNOWN,  // *at is the player's lowest square after the move
    FLOOR_OPENS,  // *at is the first side of `from` that opens onto floor beyond
};
inline FloorAfter floorAfterMove(const Layout& l, const std::vector<uint32_t>& reach, uint32_t stamp, int from,
                                 int to, int lowest, int* at) {
    const Board& b = *l.board;
    if (reach[to] == stamp && (to == lowest || !joinedAround(b, l.hasBox, to)))
        return FLOOR_WALK;
    for (int d = 0; d < 4; ++d) {
        int side = from + b.offset[d];
        if (b.wall[side] || l.hasBox[side] || reach[side] == stamp)
            continue;
        *at = side;
        return FLOOR_OPENS;
    }
    *at = std::min(lowest, from);
    return FLOOR_KNOWN;
}

inline bool allOnGoals(const Board& b, const uint16_t* boxes, int count) {
    for (int i = 0; i < count; ++i)
        if (!b.goal[boxes[i]])
            return false;
    return true;
}

// The side of a box the player stands on, or -1 when the player touches none.
inline int playerSide(const Board& b, int square, const std::vector<uint32_t>& seen, uint32_t stamp) {
    for (int d = 0; d < 4; ++d)
        if (seen[square + b.offset[d]] == stamp)
            return d;
    return -1;
}
