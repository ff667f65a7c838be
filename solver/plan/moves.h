// Whole-box moves, the planner's steps: one box taken from its square to
// any square it can reach by pushes, the player walking freely between
// them and the other boxes standing. A move ends where the box ends and in
// the part of the floor the player is left in, so one box may have several
// moves to one square. Pulls, the same taken backwards, serve the packing
// plan. The pushes a move makes are not kept: they are found again only for
// the moves of a solution.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "solver/board/floor_cuts.h"
#include "solver/board/position.h"

// A box's states while its moves are found: [square * 4 + side], the side
// the player may stand on, stamped; and the state each was first reached
// from by one push (or pull), to read a move's pushes back.
struct BoxWalk {
    std::vector<uint32_t> seen;
    uint32_t stamp;
    std::vector<uint32_t> cameFrom;
    std::vector<uint32_t> queue;
    // The ends found, by square: a square's ends are listed once each.
    std::vector<uint32_t> endSeen;
    std::vector<std::pair<uint16_t, uint16_t>> ends;  // square, player's lowest square
    FloorCuts cuts;  // of the floor with the box lifted
};

void startBoxWalk(BoxWalk& w, int squares);

const uint32_t NO_STATE = 0xFFFFFFFF;

// Starts a walk of the box on `from`, lifted off the board: the sides the
// player reaches are its first states, those marked in `sides` (bit e for
// side e) queued to go on from.
inline void startStates(Layout& l, BoxWalk& w, int from, unsigned sides) {
    const Board& b = *l.board;
    l.hasBox[from] = 0;
    ++w.stamp;
    w.queue.clear();
    for (int e = 0; e < 4; ++e) {
        int stand = from + b.offset[e];
        if (b.wall[stand] || l.reach[stand] != l.reachStamp)
            continue;
        uint32_t state = uint32_t(from * 4 + e);
        w.seen[state] = w.stamp;
        w.cameFrom[state] = NO_STATE;
        if (sides & (1u << e))
            w.queue.push_back(state);
    }
}

// Queues, as reached from `state`, the sides of the box on `floor.box`
// that the player's floor takes in and the walk has not seen: from each,
// the box can be pushed or pulled on.
inline void queueSidesIn(BoxWalk& w, const Board& b, const FloorPiece& floor, uint32_t state) {
    for (int e = 0; e < 4; ++e) {
        int stand = floor.box + b.offset[e];
        uint32_t next = uint32_t(floor.box * 4 + e);
        if (w.seen[next] == w.stamp || !inPiece(floor, b, stand))
            continue;
        w.seen[next] = w.stamp;
        w.cameFrom[next] = state;
        w.queue.push_back(next);
    }
}

// Visits each end of the box on `from` with `l` laid out as the position
// (l.reach walked from its player), calling visit(to, lowest, last, floor)
// with the box on `to`, the others standing, the last push in direction
// `last` and `floor` the player's floor after it, whose lowest square is
// `lowest`. `firstPushes` marks the directions the box may be pushed in
// first (bit d), so a corral that decides the first push still decides it.
// An end that is the position itself is not visited. The floor is never
// walked: w.cuts, found once with the box lifted, answer for every square
// the box reaches.
template <class Visit>
void boxMoves(Layout& l, BoxWalk& w, int from, unsigned firstPushes, int parentLowest, Visit visit) {
    const Board& b = *l.board;
    // Pushing in direction d, the player stands on side d + 2.
    startStates(l, w, from, ((firstPushes << 2) | (firstPushes >> 2)) & 15);
    findFloorCuts(w.cuts, b, l.hasBox);
    w.ends.clear();
    for (size_t head = 0; head < w.queue.size(); ++head) {
        uint32_t state = w.queue[head];
        int square = int(state / 4), d = (int(state % 4) + 2) % 4;
        int to = square + b.offset[d];
        // The player left on a side already seen is on a floor met before,
        // whose end and sides are known.
        if (b.wall[to] || l.hasBox[to] || b.dead[to] || w.seen[to * 4 + state % 4] == w.stamp)
            continue;
        FloorPiece floor = pieceAround(w.cuts, b, to, square);
        int lowest = pieceLowest(w.cuts, b, to, floor.piece);
        queueSidesIn(w, b, floor, state);
        bool known = to == from && lowest == parentLowest;
        if (!known && w.endSeen[to] == w.stamp) {
            for (const std::pair<uint16_t, uint16_t>& end : w.ends)
                known = known || (end.first == to && end.second == lowest);
        }
        if (!known) {
            w.endSeen[to] = w.stamp;
            w.ends.push_back({uint16_t(to), uint16_t(lowest)});
            l.hasBox[to] = 1;
            visit(to, lowest, d, floor);
            l.hasBox[to] = 0;
        }
    }
    l.hasBox[from] = 1;
}

// The pushes of the move that takes the box on `from` to `to` by a last push
// in direction `last`, the position laid out as for boxMoves, appended to
// `pushes` as a box's square and the direction it goes. False if there is
// no such move.
bool movePushes(Layout& l, BoxWalk& w, int from, int to, int last, std::vector<std::pair<int, int>>* pushes);

// Visits each square the box on `from` can be pulled to, once, the position
// laid out with l.reach walked: visit(to, player), the player standing on
// `player` after the first pull that brought it there. The box is lifted
// meanwhile and w.cuts are of the floor without it, so partsWith(w.cuts,
// b, to) counts the floor's parts with the box on `to`.
template <class Visit>
void boxPulls(Layout& l, BoxWalk& w, int from, Visit visit) {
    const Board& b = *l.board;
    startStates(l, w, from, 15);
    findFloorCuts(w.cuts, b, l.hasBox);
    for (size_t head = 0; head < w.queue.size(); ++head) {
        uint32_t state = w.queue[head];
        int square = int(state / 4), e = int(state % 4);
        int to = square + b.offset[e], player = to + b.offset[e];
        if (b.wall[player] || l.hasBox[player] || w.seen[to * 4 + e] == w.stamp)
            continue;
        queueSidesIn(w, b, pieceAround(w.cuts, b, to, player), state);
        if (w.endSeen[to] != w.stamp) {
            w.endSeen[to] = w.stamp;
            visit(to, player);
        }
    }
    l.hasBox[from] = 1;
}

// A solution's pushes of one box after another, each run of pushes of one
// box a whole-box move: the box's square before and after, the directions
// of its first and last pushes and how many pushes it took.
struct SolutionMove {
    uint16_t from, to;
    uint8_t first, last;
    int pushes;
};
// Reads `moves` (l u r d, either case: a step into a box pushes it) from
// the board's start into whole-box moves; false, with `problem` saying
// why, where a step goes into a wall or pushes a box into one.
bool solutionMoves(const Board& b, const std::string& moves, std::vector<SolutionMove>* out, std::string* problem);
