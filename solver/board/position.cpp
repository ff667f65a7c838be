/*
 * Supplies the keys that hash positions, sizes a Layout for one board and counts the pieces its
 * boxes cut the floor into. The keys come from a fixed seed, so they are the same on every run.
 */
#include "solver/board/position.h"

uint64_t mixKey(uint64_t* state) {
    uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void makeKeys(Keys& keys, int squares) {
    uint64_t seed = 0x5EED5EEDull;
    keys.box.resize(squares);
    keys.player.resize(squares);
    for (int i = 0; i < squares; ++i) {
        keys.box[i] = mixKey(&seed);
        keys.player[i] = mixKey(&seed);
    }
}

void startLayout(Layout& l, const Board& board) {
    int n = board.squares;
    l.board = &board;
    l.boxCount = int(board.boxes.size());
    l.goalCount = int(board.goals.size());
    l.hasBox.assign(n, 0);
    startMarks(l.reach, l.reachStamp, n);
    startMarks(l.childReach, l.childStamp, n);
    startMarks(l.scratch, l.scratchStamp, n);
    l.line.assign(n, 0);
    l.stored.assign(l.boxCount, 0);
}

int floorParts(Layout& l) {
    const Board& b = *l.board;
    // One stamp serves the whole count, so the walks add up in the same marks and each part not
    // marked in childReach is counted once.
    ++l.scratchStamp;
    int parts = 1;
    for (int square = 0; square < b.squares; ++square) {
        if (b.wall[square] || l.hasBox[square] || l.scratch[square] == l.scratchStamp ||
            l.childReach[square] == l.childStamp)
            continue;
        ++parts;
        walkWith(l, square, l.scratch, l.scratchStamp);
    }
    return std::min(parts, MOST_PARTS);
}
