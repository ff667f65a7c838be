/*
 * A best-first search by pulls, from the full goals back to the starting squares. startBackward
 * must run first: it fills `nearest` and queues a root for each separate part of the floor the
 * player may end in. stepBackward then takes positions off the queue and workOutPulls tries their
 * pulls, while tryPull stores each new child and asks the callback about it. A yes sets `met`,
 * which stops the loops, and pushesToEnd turns the stored chain of pulls into pushes.
 */
#include "solver/push/backward.h"

#include <algorithm>

#include "solver/push/memory_budget.h"

namespace {

// Pulls made plus the bound times this: the bound is weak, so it leads.
const int BOUND_WEIGHT = 3;

// Pulling a box from x to a start square is pushing it from there to x.
void measureNearest(BackwardSearch& p) {
    const Board& b = *p.board;
    p.nearest.assign(b.squares, UNREACHABLE);
    std::vector<uint8_t> noBoxes(b.squares, 0);
    std::vector<uint16_t> pulls(b.squares);
    for (uint16_t start : b.boxes) {
        // Each start is measured afresh, then folded into the minimum: a square 7 pulls from one
        // start and 4 from another keeps 4.
        std::fill(pulls.begin(), pulls.end(), UNREACHABLE);
        pulls[start] = 0;
        walkBox(b, noBoxes, p.line, start, false, p.scratch, ++p.scratchStamp, [&](int square, int before) {
            pulls[square] = uint16_t(pulls[before] + 1);
            return false;
        });
        for (int square = 0; square < b.squares; ++square)
            p.nearest[square] = std::min(p.nearest[square], pulls[square]);
    }
}

// The box `which` of the position `parent` pulled in direction d, the
// player stepping back from the square it comes to.
void tryPull(BackwardSearch& p, uint32_t parent, int which, int d, PullMeets meets, void* context) {
    const Board& b = *p.board;
    Node node = nodeAt(p.table, parent);
    const uint16_t* boxes = p.stored.data();  // the parent's, read by workOutPulls
    int from = boxes[which], to = from + b.offset[d];
    moveBox(boxes, p.boxCount, which, to, p.child.data());
    shiftBox(p, from, to);
    // The box comes onto the player's floor, and the square it left joins it.
    int at;
    // The child's floor is worked out from the parent's where floorAfterMove can tell; otherwise
    // it is walked from the square the player steps back to.
    uint16_t player = floorAfterMove(p, p.reach, p.reachStamp, from, to, node.player, &at) == FLOOR_KNOWN
                          ? uint16_t(at)
                          : walkChild(p, to + b.offset[d]);
    // Put back before any return, since workOutPulls goes on to try the parent's other pulls on
    // this layout.
    shiftBox(p, to, from);
    uint64_t hash = movedHash(*p.keys, node.hash, node.player, from, to, player);
    int pulls = node.depth + 1;
    uint32_t known = findNode(p.table, hash, player, p.child.data());
    if (known != NONE) {
        // A position already stored is queued again when this way to it is taken as shorter, so
        // that its children can gain from it too.
        if (takeShorterWay(nodeAt(p.table, known), pulls, parent, from, d))
            addToQueue(p.table, p.open, known);
        return;
    }
    // Only the moved box's share changes: a bound of 20 with the box going from 5 pulls away to 4
    // becomes 19.
    int bound = node.bound - p.nearest[from] + p.nearest[to];
    if (beyondRecord(p.table, pulls, bound))
        return;
    uint32_t index = addNode(p.table, movedNode(hash, parent, player, pulls, bound, from, d), p.child.data());
    if (index == NONE)
        return;
    // The meeting position is already in the table, so its path can be read back, but it is not
    // queued because the search ends there.
    if (meets(context, hash, player, p.child.data()))
        p.met = index;
    else
        addToQueue(p.table, p.open, index);
}

void workOutPulls(BackwardSearch& p, uint32_t index, PullMeets meets, void* context) {
    const Board& b = *p.board;
    const uint16_t* boxes = readBoxes(p.table, index, p.stored);
    int count = p.boxCount;
    putBoxes(p, boxes, count);
    walkReach(p, nodeAt(p.table, index).player);
    for (int i = 0; i < count && p.met == NONE && !p.table.full; ++i)
        for (int d = 0; d < 4 && p.met == NONE && !p.table.full; ++d) {
            int to = boxes[i] + b.offset[d], player = to + b.offset[d];
            // The player must reach the square the box comes to, which also shows it is free, and
            // needs a free square behind it to step back onto. A square from which no start can be
            // reached is left out.
            if (p.reach[to] == p.reachStamp && !b.wall[player] && !p.hasBox[player] && p.nearest[to] != UNREACHABLE)
                tryPull(p, index, i, d, meets, context);
        }
    liftBoxes(p, boxes, count);
}

}  // namespace

bool hasOneEnd(const Board& board) { return !board.hopeless && board.goals.size() == board.boxes.size(); }

bool startBackward(BackwardSearch& p, const Board& board, uint64_t memoryBytes, const Keys& keys) {
    const Board& b = board;
    startLayout(p, board);
    p.keys = &keys;
    startTable(p.table, board, p.boxCount, memoryBytes);
    releaseQueue(p.open);
    p.open.weight = BOUND_WEIGHT;
    p.met = NONE;
    p.child.assign(b.boxes.size(), 0);
    p.table.fixedBytes = backwardFixedBytes(b);
    if (!hasOneEnd(b))
        return false;
    measureNearest(p);
    std::vector<uint16_t> goals(b.goals);
    std::sort(goals.begin(), goals.end());
    Node root = {};
    root.parent = NONE;
    int bound = 0;
    // One goal that no box can reach adds UNREACHABLE, which alone takes the sum to the limit: no
    // root is then stored and the result is false.
    for (uint16_t goal : goals)
        bound += p.nearest[goal];
    putBoxes(p, goals.data(), p.boxCount);
    root.bound = uint16_t(std::min(bound, int(UNREACHABLE)));
    // Every part of the floor the full goals leave is an end to start from.
    ++p.reachStamp;
    for (int square = 0; square < b.squares && bound < UNREACHABLE; ++square) {
        // The stamp stays the same through the loop, so squares of a part already walked are
        // skipped and each part gives one root.
        if (b.wall[square] || p.hasBox[square] || p.reach[square] == p.reachStamp)
            continue;
        Node end = root;
        end.player = walkWith(p, square, p.reach, p.reachStamp);
        end.hash = positionHash(keys, goals.data(), p.boxCount, end.player);
        uint32_t index = addNode(p.table, end, goals.data());
        if (index != NONE)
            addToQueue(p.table, p.open, index);
    }
    liftBoxes(p, goals.data(), p.boxCount);
    return bound < UNREACHABLE;
}

bool stepBackward(BackwardSearch& p, int count, PullMeets meets, void* context) {
    for (int k = 0; k < count && p.met == NONE && !p.table.full; ++k) {
        uint32_t index = takeFromQueue(p.table, p.open);
        if (index == NONE)
            return false;
        nodeAt(p.table, index).closed = 1;
        workOutPulls(p, index, meets, context);
    }
    // True means just that `count` ran out, and the search can be taken up again by another call.
    return p.met == NONE && !p.table.full;
}

void pushesToEnd(BackwardSearch& p, uint32_t node, std::vector<std::pair<int, int>>* pushes) {
    const Board& b = *p.board;
    std::vector<uint32_t> path;
    pathBack(p.table, node, &path);
    for (uint32_t i : path) {
        const Node& n = nodeAt(p.table, i);
        // A node keeps the square its box was pulled from and the direction. The push starts one
        // square further along and goes the opposite way: direction 1 becomes 3, and 3 becomes 1.
        pushes->push_back({n.from + b.offset[n.direction], (n.direction + 2) % 4});
    }
}

void releaseBackward(BackwardSearch& p) {
    releaseTable(p.table);
    releaseQueue(p.open);
}
