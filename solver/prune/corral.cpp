#include "solver/prune/corral.h"

#include <algorithm>
#include <cstring>

namespace {

// A corral is floor the player cannot reach, fenced by walls and boxes. When
// every push of its fence boxes either goes into it and can be made now, or
// cannot happen before one of them is made, and the corral needs a push,
// every solution makes one of those pushes first, or can be reordered so; so
// only those pushes are tried. Anything less certain keeps all pushes.
bool corralFenceBox(Layout& l, Corrals& c, int square, int which) {
    const Board& b = *l.board;
    if (!l.hasBox[square])
        return false;
    for (int d = 0; d < 4; ++d) {
        int n = square + b.offset[d];
        if (c.seen[n] == c.stamp && (which < 0 || c.id[n] == which))
            return true;
    }
    return false;
}

bool inCorral(const Corrals& c, int square, int which) {
    return c.seen[square] == c.stamp && (which < 0 || c.id[square] == which);
}

// Fills c.moves with the corral's pushes; false when it is no such
// corral. A box that blocks a push of the fence joins it: it must then itself
// be unable to move before a push of the fence, and it is the fence's pushes
// into the corral that come first all the same.
void joinFence(Corrals& c, int square) {
    if (c.fenceMark[square] != c.fenceStamp) {
        c.fenceMark[square] = c.fenceStamp;
        c.fence.push_back(-(square + 1));
    }
}

bool corralPushes(Layout& l, Corrals& c, const uint16_t* boxes, int which) {
    const Board& b = *l.board;
    c.moves.clear();
    c.fence.clear();
    ++c.fenceStamp;
    for (int i = 0; i < l.boxCount; ++i)
        if (corralFenceBox(l, c, boxes[i], which)) {
            c.fenceMark[boxes[i]] = c.fenceStamp;
            c.fence.push_back(i);
        }
    bool needed = false;
    for (size_t k = 0; k < c.fence.size(); ++k) {
        int entry = c.fence[k];
        int box = entry >= 0 ? boxes[entry] : -entry - 1;
        needed = needed || !b.goal[box];
        for (int d = 0; d < 4; ++d) {
            int to = box + b.offset[d], from = box - b.offset[d];
            if (b.wall[to] || b.dead[to] || b.wall[from] || inCorral(c, from, which) ||
                c.fenceMark[to] == c.fenceStamp || c.fenceMark[from] == c.fenceStamp)
                continue;
            if (l.hasBox[to] || l.hasBox[from]) {
                joinFence(c, l.hasBox[to] ? to : from);
                continue;
            }
            if (entry < 0 || !inCorral(c, to, which) || l.reach[from] != l.reachStamp)
                return false;
            c.moves.push_back(uint16_t(entry * 4 + d));
        }
    }
    if (!needed && l.boxCount == l.goalCount)
        for (int square = 0; square < b.squares && !needed; ++square)
            needed = inCorral(c, square, which) && b.goal[square];
    return needed;
}

// A corral's boxes alone on the floor, every other box taken away, must
// still either open the corral to the player or all stand on goals: taking
// boxes away only frees the others, so a search of those few boxes that
// exhausts without doing either proves the position lost. It gives up, and
// proves nothing, past CORRAL_MOST_STATES positions.
const int CORRAL_MOST_BOXES = 10;
const uint32_t CORRAL_MOST_STATES = 1000;
const uint32_t CORRAL_SLOTS = 4096;
static_assert(CORRAL_MOST_STATES < CORRAL_SLOTS, "the small search's table must never fill");
const int CORRAL_RECORD = CORRAL_MOST_BOXES + 3;
// The answers kept take a thirty-second of the search's memory, in a
// power of two of records: a level's corrals come back in many positions.
const uint32_t CORRAL_FEWEST_ANSWERS = 1u << 10, CORRAL_MOST_ANSWERS = 1u << 20;

uint64_t stateHash(const uint16_t* state, int length) {
    uint64_t hash = 0;
    for (int i = 0; i < length; ++i)
        hash = (hash ^ state[i]) * 0x100000001B3ull;
    // The multiply carries a square only a few bits up, and the tables take
    // their slot from the middle bits: without this the last squares of a
    // state hardly moved its slot, and the small search probed ten slots a
    // state.
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 32);
}

// Adds the state to the small search's table; false when it was there.
bool addSmall(Corrals& c, const uint16_t* state, int length, uint32_t* count) {
    uint64_t hash = stateHash(state, length);
    for (uint32_t slot = uint32_t(hash >> 20) & (CORRAL_SLOTS - 1);; slot = (slot + 1) & (CORRAL_SLOTS - 1)) {
        if (c.smallSlotStamp[slot] != c.smallStamp) {
            c.smallSlotStamp[slot] = c.smallStamp;
            c.smallSlots[slot] = *count;
            memcpy(&c.smallStates[size_t(*count) * length], state, 2 * length);
            ++*count;
            return true;
        }
        if (!memcmp(&c.smallStates[size_t(c.smallSlots[slot]) * length], state, 2 * length))
            return false;
    }
}

// The boxes searched, sorted, into chosen: the fence, then as many as there
// is room for of the boxes that touch it, which hem the fence in; any boxes
// would prove a loss as well. 0 when the fence is too long or all on goals.
int corralBoxes(Layout& l, Corrals& c, const uint16_t* boxes, int which, uint16_t* chosen) {
    const Board& b = *l.board;
    int k = 0;
    bool allOnGoals = true;
    ++c.fenceStamp;
    for (int i = 0; i < l.boxCount; ++i)
        if (corralFenceBox(l, c, boxes[i], which)) {
            if (k == CORRAL_MOST_BOXES)
                return 0;
            chosen[k++] = boxes[i];
            c.fenceMark[boxes[i]] = c.fenceStamp;
            allOnGoals = allOnGoals && b.goal[boxes[i]];
        }
    if (allOnGoals)
        return 0;
    int fence = k;
    for (int i = 0; i < l.boxCount && k < CORRAL_MOST_BOXES; ++i) {
        int box = boxes[i];
        bool touches = false;
        for (int d = 0; d < 4; ++d)
            touches = touches || c.fenceMark[box + b.offset[d]] == c.fenceStamp;
        if (touches && c.fenceMark[box] != c.fenceStamp)
            chosen[k++] = uint16_t(box);
    }
    for (int i = fence; i < k; ++i)
        for (int j = i; j > 0 && chosen[j] < chosen[j - 1]; --j)
            std::swap(chosen[j], chosen[j - 1]);
    return k;
}

// The player's floor after a push of the small search, told from the floor
// before it (smallReach) where that is sure: a side of the box's old square
// opening onto the corral ends the search, and onto other floor needs a
// walk. False when it must walk; else the child's lowest square, or whether
// the corral opened.
bool openedWithoutWalk(Layout& l, Corrals& c, int box, int to, int lowest, int which, uint16_t* player,
                       bool* done) {
    int at;
    FloorAfter floor = floorAfterMove(l, c.smallReach, c.smallReachStamp, box, to, lowest, &at);
    if (floor == FLOOR_WALK)
        return false;
    if (inCorral(c, box, which) || floor == FLOOR_OPENS) {
        *done = inCorral(c, box, which) || inCorral(c, at, which);
        return *done;
    }
    *player = uint16_t(at);
    return true;
}

bool corralDeadlock(Layout& l, Freeze& f, Corrals& c, const uint16_t* boxes, int player, int which) {
    const Board& b = *l.board;
    uint16_t state[CORRAL_MOST_BOXES + 1];
    int k = corralBoxes(l, c, boxes, which, state + 1);
    if (k == 0)
        return false;
    // The player's square among all the boxes tells which part of the floor
    // it has with these boxes alone, so it keys the answer without a walk.
    int length = k + 1;
    state[0] = uint16_t(player);
    size_t slot = (stateHash(state, length) >> 24) & (c.answers.size() / CORRAL_RECORD - 1);
    uint16_t* answer = &c.answers[slot * CORRAL_RECORD];
    if (answer[0] == length && !memcmp(answer + 2, state, 2 * length))
        return answer[1] != 0;
    answer[0] = uint16_t(length);
    memcpy(answer + 2, state, 2 * length);
    // Breadth first over the boxes alone, the player's part normalised to
    // its lowest square as in the search itself.
    c.squares.clear();
    for (int square = 0; square < b.squares; ++square)
        if (inCorral(c, square, which))
            c.squares.push_back(uint16_t(square));
    l.hasBox.swap(c.smallBox);
    putBoxes(l, state + 1, length - 1);
    state[0] = walkChild(l, player);
    ++c.smallStamp;
    uint32_t count = 0;
    addSmall(c, state, length, &count);
    bool lost = true;
    for (uint32_t head = 0; head < count && lost; ++head) {
        memcpy(state, &c.smallStates[size_t(head) * length], 2 * length);
        putBoxes(l, state + 1, length - 1);
        ++c.smallReachStamp;
        walkWith(l, state[0], c.smallReach, c.smallReachStamp);
        for (int j = 1; j < length && lost; ++j)
            for (int d = 0; d < 4 && lost; ++d) {
                int box = state[j], to = box + b.offset[d], from = box - b.offset[d];
                if (c.smallReach[from] != c.smallReachStamp || b.wall[to] || l.hasBox[to] || b.dead[to])
                    continue;
                shiftBox(l, box, to);
                if (!freezeDeadlock(l, f, to, false)) {
                    uint16_t child[CORRAL_MOST_BOXES + 1];
                    child[0] = state[0];
                    moveBox(state + 1, length - 1, j - 1, to, child + 1);
                    bool done = allOnGoals(b, child + 1, length - 1);
                    if (!done && !openedWithoutWalk(l, c, box, to, state[0], which, &child[0], &done)) {
                        child[0] = walkChild(l, box);
                        for (uint16_t square : c.squares)
                            done = done || l.childReach[square] == l.childStamp;
                    }
                    if (done || (addSmall(c, child, length, &count) && count == CORRAL_MOST_STATES))
                        lost = false;
                }
                shiftBox(l, to, box);
            }
        liftBoxes(l, state + 1, length - 1);
    }
    l.hasBox.swap(c.smallBox);
    answer[1] = lost;
    return lost;
}

}  // namespace

void startCorrals(Corrals& c, int squares, int boxCount, uint64_t answerBytes) {
    int n = squares;
    startMarks(c.seen, c.stamp, n);
    c.id.assign(n, 0);
    startMarks(c.fenceMark, c.fenceStamp, n);
    c.fence.reserve(boxCount);
    c.smallBox.assign(n, 0);
    c.smallStates.assign(size_t(CORRAL_MOST_STATES) * (CORRAL_MOST_BOXES + 1), 0);
    c.smallSlots.assign(CORRAL_SLOTS, 0);
    startMarks(c.smallSlotStamp, c.smallStamp, CORRAL_SLOTS);
    startMarks(c.smallReach, c.smallReachStamp, n);
    c.squares.reserve(n);
    size_t answers = CORRAL_FEWEST_ANSWERS;
    while (answers < CORRAL_MOST_ANSWERS && (answers * 2) * CORRAL_RECORD * sizeof(uint16_t) <= answerBytes)
        answers *= 2;
    c.answers.assign(answers * CORRAL_RECORD, 0);
}

uint64_t corralBytes(const Corrals& c) {
    return c.answers.size() * 2 + c.smallStates.size() * 2 + uint64_t(CORRAL_SLOTS) * 8;
}

void choosePushes(Layout& l, Freeze& f, Corrals& c, const uint16_t* boxes, int player,
                  std::vector<uint16_t>& moves) {
    const Board& b = *l.board;
    moves.clear();
    for (int i = 0; i < l.boxCount; ++i) {
        int box = boxes[i];
        for (int d = 0; d < 4; ++d) {
            int to = box + b.offset[d], from = box - b.offset[d];
            if (l.reach[from] == l.reachStamp && !b.wall[to] && !l.hasBox[to] && !b.dead[to])
                moves.push_back(uint16_t(i * 4 + d));
        }
    }
    // Label the unreachable floor next to boxes, part by part.
    ++c.stamp;
    int parts = 0;
    for (int i = 0; i < l.boxCount; ++i)
        for (int d = 0; d < 4; ++d) {
            int first = boxes[i] + b.offset[d];
            if (b.wall[first] || l.hasBox[first] || l.reach[first] == l.reachStamp ||
                c.seen[first] == c.stamp)
                continue;
            Floor floor = walkFloor(b, l.hasBox, l.line, first, c.seen, c.stamp);
            for (int k = 0; k < floor.size; ++k)
                c.id[l.line[k]] = parts;
            ++parts;
        }
    // A corral lost for good leaves the position nothing worth pushing.
    for (int which = 0; which < parts; ++which)
        if (corralDeadlock(l, f, c, boxes, player, which)) {
            moves.clear();
            return;
        }
    bool found = false;
    for (int which = parts > 1 ? -1 : 0; which < parts; ++which) {
        if (!corralPushes(l, c, boxes, which))
            continue;
        if (!found || c.moves.size() < c.bestMoves.size()) {
            c.bestMoves.swap(c.moves);
            found = true;
        }
    }
    if (found)
        moves.swap(c.bestMoves);
}

