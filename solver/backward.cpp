#include "solver/backward.h"

#include <algorithm>

namespace {

// Pulls made plus the bound times this: the bound is weak, so it leads.
const int BOUND_WEIGHT = 3;

// Pulling a box from x to a start square is pushing it from there to x.
void measureNearest(Pulls& p) {
    const Board& b = *p.board;
    p.nearest.assign(b.squares, FAR);
    std::vector<int> queue;
    std::vector<uint16_t> pulls(b.squares);
    for (uint16_t start : b.boxes) {
        std::fill(pulls.begin(), pulls.end(), FAR);
        pulls[start] = 0;
        queue.assign(1, start);
        for (size_t head = 0; head < queue.size(); ++head) {
            int square = queue[head];
            for (int d = 0; d < 4; ++d) {
                int to = square + b.offset[d], behind = square - b.offset[d];
                if (!b.wall[to] && !b.wall[behind] && pulls[to] == FAR) {
                    pulls[to] = uint16_t(pulls[square] + 1);
                    queue.push_back(to);
                }
            }
        }
        for (int square = 0; square < b.squares; ++square)
            p.nearest[square] = std::min(p.nearest[square], pulls[square]);
    }
}

// The player's lowest square after a pull, worked out from the floor before
// it (reach) where that is sure, as a walk costs the most: the box comes
// onto that floor, which stays whole when the free squares around its new
// square stay joined, and the square it left joins the floor, unless a side
// of that square opens onto other floor. False when it must walk.
bool pulledWithoutWalk(const Pulls& p, int from, int to, int lowest, uint16_t* player) {
    const Board& b = *p.board;
    if (to == lowest || !joinedAround(b, p.hasBox, to))
        return false;
    for (int d = 0; d < 4; ++d) {
        int side = from + b.offset[d];
        if (!b.wall[side] && !p.hasBox[side] && p.reach[side] != p.reachStamp)
            return false;
    }
    *player = uint16_t(std::min(lowest, from));
    return true;
}

// The box `which` of the position `parent` pulled in direction d, the
// player stepping back from the square it comes to.
void tryPull(Pulls& p, uint32_t parent, int which, int d, PullMeets meets, void* context) {
    const Board& b = *p.board;
    Node node = nodeAt(p.table, parent);
    const uint16_t* boxes = boxesAt(p.table, parent);
    int from = boxes[which], to = from + b.offset[d];
    moveBox(boxes, p.table.boxCount, which, to, p.child.data());
    p.hasBox[from] = 0;
    p.hasBox[to] = 1;
    uint16_t player;
    if (!pulledWithoutWalk(p, from, to, node.player, &player)) {
        ++p.childStamp;
        player = walk(b, p.hasBox, p.queue, to + b.offset[d], p.childReach, p.childStamp);
    }
    p.hasBox[to] = 0;
    p.hasBox[from] = 1;
    const std::vector<uint64_t>& boxKey = *p.boxKey;
    const std::vector<uint64_t>& playerKey = *p.playerKey;
    uint64_t hash = node.hash ^ playerKey[node.player] ^ boxKey[from] ^ boxKey[to] ^ playerKey[player];
    int pulls = node.pushes + 1;
    uint32_t known = findNode(p.table, hash, player, p.child.data());
    if (known != NONE) {
        Node& n = nodeAt(p.table, known);
        if (pulls < n.pushes) {
            n.pushes = uint16_t(pulls);
            n.parent = parent;
            n.from = uint16_t(from);
            n.direction = uint8_t(d);
            n.closed = 0;
            addToQueue(p.table, p.open, known);
        }
        return;
    }
    int bound = node.bound - p.nearest[from] + p.nearest[to];
    if (pulls + bound >= FAR) {
        p.table.full = true;  // beyond what a position records: give up rather than drop it
        return;
    }
    uint32_t index = addNode(p.table, movedNode(hash, parent, player, pulls, bound, from, d), p.child.data());
    if (index == NONE)
        return;
    if (meets(context, hash, player, p.child.data()))
        p.met = index;
    else
        addToQueue(p.table, p.open, index);
}

void expand(Pulls& p, uint32_t index, PullMeets meets, void* context) {
    const Board& b = *p.board;
    const uint16_t* boxes = boxesAt(p.table, index);
    int count = p.table.boxCount;
    for (int i = 0; i < count; ++i)
        p.hasBox[boxes[i]] = 1;
    ++p.reachStamp;
    walk(b, p.hasBox, p.queue, nodeAt(p.table, index).player, p.reach, p.reachStamp);
    for (int i = 0; i < count && p.met == NONE && !p.table.full; ++i)
        for (int d = 0; d < 4 && p.met == NONE && !p.table.full; ++d) {
            int to = boxes[i] + b.offset[d], player = to + b.offset[d];
            if (p.reach[to] == p.reachStamp && !b.wall[player] && !p.hasBox[player] && p.nearest[to] != FAR)
                tryPull(p, index, i, d, meets, context);
        }
    for (int i = 0; i < count; ++i)
        p.hasBox[boxesAt(p.table, index)[i]] = 0;
}

}  // namespace

// With as many goals as boxes, every goal is filled at the finish, so the ends differ only in
// where the player stands.
bool hasOneEnd(const Board& board) { return !board.hopeless && board.goals.size() == board.boxes.size(); }

bool startBackward(Pulls& p, const Board& board, uint64_t memoryBytes, const std::vector<uint64_t>& boxKey,
                   const std::vector<uint64_t>& playerKey) {
    const Board& b = board;
    p.board = &board;
    p.boxKey = &boxKey;
    p.playerKey = &playerKey;
    startPositions(p.table, int(b.boxes.size()), memoryBytes);
    releaseQueue(p.open);
    p.open.weight = BOUND_WEIGHT;
    p.met = NONE;
    int n = b.squares;
    p.hasBox.assign(n, 0);
    p.reach.assign(n, 0);
    p.childReach.assign(n, 0);
    p.reachStamp = p.childStamp = 0;
    p.queue.assign(n, 0);
    p.child.assign(b.boxes.size(), 0);
    p.table.fixedBytes = uint64_t(n) * 16;
    if (!hasOneEnd(b))
        return false;
    measureNearest(p);
    std::vector<uint16_t> goals(b.goals);
    std::sort(goals.begin(), goals.end());
    Node root = {};
    root.parent = NONE;
    int bound = 0;
    for (uint16_t goal : goals) {
        root.hash ^= boxKey[goal];
        bound += p.nearest[goal];
        p.hasBox[goal] = 1;
    }
    root.bound = uint16_t(std::min(bound, int(FAR)));
    // Every part of the floor the full goals leave is an end to start from.
    ++p.reachStamp;
    for (int square = 0; square < b.squares && bound < FAR; ++square) {
        if (b.wall[square] || p.hasBox[square] || p.reach[square] == p.reachStamp)
            continue;
        Node end = root;
        end.player = walk(b, p.hasBox, p.queue, square, p.reach, p.reachStamp);
        end.hash ^= playerKey[end.player];
        uint32_t index = addNode(p.table, end, goals.data());
        if (index != NONE)
            addToQueue(p.table, p.open, index);
    }
    for (uint16_t goal : goals)
        p.hasBox[goal] = 0;
    return bound < FAR;
}

bool stepBackward(Pulls& p, int count, PullMeets meets, void* context) {
    for (int k = 0; k < count && p.met == NONE && !p.table.full; ++k) {
        uint32_t index = takeFromQueue(p.table, p.open);
        if (index == NONE)
            return false;
        nodeAt(p.table, index).closed = 1;
        expand(p, index, meets, context);
    }
    return p.met == NONE && !p.table.full;
}

void pushesToEnd(Pulls& p, uint32_t node, std::vector<std::pair<int, int>>* pushes) {
    const Board& b = *p.board;
    for (uint32_t i = node; nodeAt(p.table, i).parent != NONE; i = nodeAt(p.table, i).parent) {
        const Node& n = nodeAt(p.table, i);
        pushes->push_back({n.from + b.offset[n.direction], (n.direction + 2) % 4});
    }
}

void releasePulls(Pulls& p) {
    releasePositions(p.table);
    releaseQueue(p.open);
}
