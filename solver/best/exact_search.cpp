#include "solver/best/exact_search.h"

#include <algorithm>
#include <cstring>

#include "solver/clock.h"
#include "solver/prune/deadlock.h"

namespace {

struct ExactNode {
    uint64_t hash;       // of the boxes alone: a child's is its parent's with one box moved
    uint32_t parent;
    uint16_t player;
    uint16_t pushed;     // the square the box stood on before the push here
    uint8_t direction;
    bool closed;
    int pushes, moves;
};

const uint32_t NO_NODE = 0xFFFFFFFF;

// An entry of the open list: the node's lower bound on the whole cost, in
// the metric's order, and the cost it had when it was put there; a node
// reached again more cheaply is put again, and the dearer entry passed by.
struct Entry {
    Cost key;
    Cost cost;
    uint32_t node;
};

// Smallest key first; among equals the deepest, which reaches an answer
// with the fewest positions.
bool later(const Entry& a, const Entry& b) {
    if (a.key.first != b.key.first)
        return a.key.first > b.key.first;
    if (a.key.second != b.key.second)
        return a.key.second > b.key.second;
    return a.cost.first < b.cost.first;
}

struct ExactSearch {
    const ExactProblem* problem;
    const Board* board;
    int count;
    std::vector<ExactNode> nodes;
    std::vector<uint16_t> boxes;   // count a node, in node order
    std::vector<uint32_t> slots;   // node + 1 by hash, 0 empty
    std::vector<Entry> open;
    Keys keys;                     // the position's keys, the player's for its exact square
    Layout layout;                 // the boxes of the position worked out
    Freeze freeze;
    std::vector<int> distance;
    std::vector<uint16_t> line;
    std::vector<uint16_t> child;
    uint64_t peakBytes;
};

uint64_t boxesHash(const ExactSearch& s, const uint16_t* boxes) {
    uint64_t hash = 0;
    for (int i = 0; i < s.count; ++i)
        hash ^= s.keys.box[boxes[i]];
    return hash;
}

uint64_t withPlayer(const ExactSearch& s, uint64_t boxes, int player) { return boxes ^ s.keys.player[player]; }

uint64_t bytesUsed(const ExactSearch& s) {
    return s.nodes.capacity() * sizeof(ExactNode) + s.boxes.capacity() * sizeof(uint16_t) +
           s.slots.capacity() * sizeof(uint32_t) + s.open.capacity() * sizeof(Entry);
}

// Through data(), not [], and compared only when there are boxes: a level
// without any stores none, and its list has no element to point at.
const uint16_t* boxesOf(const ExactSearch& s, uint32_t node) { return s.boxes.data() + size_t(node) * s.count; }

bool sameBoxes(const ExactSearch& s, uint32_t node, const uint16_t* boxes) {
    return s.count == 0 || memcmp(boxesOf(s, node), boxes, sizeof(uint16_t) * s.count) == 0;
}

// The slot of the position, empty if it is not stored.
size_t slotOf(const ExactSearch& s, const uint16_t* boxes, int player, uint64_t hash) {
    size_t mask = s.slots.size() - 1, slot = withPlayer(s, hash, player) & mask;
    for (;; slot = (slot + 1) & mask) {
        uint32_t held = s.slots[slot];
        if (!held)
            return slot;
        const ExactNode& n = s.nodes[held - 1];
        if (n.hash == hash && n.player == player && sameBoxes(s, held - 1, boxes))
            return slot;
    }
}

void growSlots(ExactSearch& s) {
    std::vector<uint32_t> old;
    old.swap(s.slots);
    s.slots.assign(old.size() * 2, 0);
    size_t mask = s.slots.size() - 1;
    for (uint32_t held : old)
        if (held) {
            size_t slot = withPlayer(s, s.nodes[held - 1].hash, s.nodes[held - 1].player) & mask;
            while (s.slots[slot])
                slot = (slot + 1) & mask;
            s.slots[slot] = held;
        }
}

Cost keyOf(const ExactProblem& p, int pushes, int moves, int bound) {
    // Each push still needed is a move too.
    return p.metric == METRIC_PUSHES ? Cost{pushes + bound, moves + bound} : Cost{moves + bound, pushes + bound};
}

void putOpen(ExactSearch& s, uint32_t node, int bound) {
    const ExactNode& n = s.nodes[node];
    s.open.push_back({keyOf(*s.problem, n.pushes, n.moves, bound), costOf(s.problem->metric, n.pushes, n.moves), node});
    std::push_heap(s.open.begin(), s.open.end(), later);
}

// Stores a position reached at a cost, or lowers the cost of one known;
// false when it was known at no greater cost.
bool reach(ExactSearch& s, const uint16_t* boxes, uint64_t hash, int player, uint32_t parent, int pushed, int direction,
           int pushes, int moves, uint32_t* stored) {
    if ((s.nodes.size() + 1) * 2 > s.slots.size())
        growSlots(s);
    size_t slot = slotOf(s, boxes, player, hash);
    if (s.slots[slot]) {
        ExactNode& known = s.nodes[s.slots[slot] - 1];
        if (!(costOf(s.problem->metric, pushes, moves) < costOf(s.problem->metric, known.pushes, known.moves)))
            return false;
        // A bound that is not consistent can reach a node taken already
        // more cheaply: it is opened again, so the answer stays the best.
        known.closed = false;
        known.parent = parent;
        known.pushed = uint16_t(pushed);
        known.direction = uint8_t(direction);
        known.pushes = pushes;
        known.moves = moves;
        *stored = s.slots[slot] - 1;
        return true;
    }
    *stored = uint32_t(s.nodes.size());
    s.nodes.push_back({hash, parent, uint16_t(player), uint16_t(pushed), uint8_t(direction), false, pushes, moves});
    s.boxes.insert(s.boxes.end(), boxes, boxes + s.count);
    s.slots[slot] = *stored + 1;
    return true;
}

bool atTarget(const ExactSearch& s, const uint16_t* boxes) {
    const ExactProblem& p = *s.problem;
    if (p.targetBoxes.empty()) {
        for (int i = 0; i < s.count; ++i)
            if (!s.board->goal[boxes[i]])
                return false;
        return true;
    }
    return memcmp(boxes, p.targetBoxes.data(), sizeof(uint16_t) * s.count) == 0;
}

// The pushes from the start to a node, in order.
std::vector<std::pair<int, int>> pushesTo(const ExactSearch& s, uint32_t node) {
    std::vector<std::pair<int, int>> pushes;
    for (; s.nodes[node].parent != NO_NODE; node = s.nodes[node].parent)
        pushes.push_back({s.nodes[node].pushed, s.nodes[node].direction});
    std::reverse(pushes.begin(), pushes.end());
    return pushes;
}

bool limitReached(const ExactSearch& s) {
    const ExactProblem& p = *s.problem;
    if (p.cancel && p.cancel->load())
        return true;
    if (p.maximumPositions && s.nodes.size() >= p.maximumPositions)
        return true;
    if (bytesUsed(s) > p.memoryBytes)
        return true;
    return (s.nodes.size() & 1023) == 0 && solverNow() >= p.deadline;
}

// Every push the player can make from a node, each child stored and put on
// the open list when it is new or cheaper.
void expand(ExactSearch& s, uint32_t node) {
    const ExactProblem& p = *s.problem;
    const Board& b = *s.board;
    ExactNode parent = s.nodes[node];
    const uint16_t* boxes = boxesOf(s, node);
    std::vector<uint16_t> here(boxes, boxes + s.count);
    for (uint16_t box : here)
        s.layout.hasBox[box] = 1;
    walkCounting(b, s.layout.hasBox, s.line, parent.player, s.distance);
    for (int i = 0; i < s.count; ++i)
        for (int d = 0; d < 4; ++d) {
            int box = here[i], behind = box - b.offset[d], to = box + b.offset[d];
            if (s.distance[behind] < 0 || b.wall[to] || s.layout.hasBox[to] || b.dead[to])
                continue;
            moveBox(here.data(), s.count, i, to, s.child.data());
            // A box frozen off a goal can never be part of a solution.
            shiftBox(s.layout, box, to);
            bool frozen = freezeDeadlock(s.layout, s.freeze, to, false);
            shiftBox(s.layout, to, box);
            if (frozen)
                continue;
            int bound = p.bound(p.boundContext, s.child.data(), s.count);
            if (bound >= UNSOLVABLE)
                continue;
            int pushes = parent.pushes + 1, moves = parent.moves + s.distance[behind] + 1;
            if (p.ceiling < keyOf(p, pushes, moves, bound))
                continue;
            uint32_t stored;
            uint64_t hash = parent.hash ^ s.keys.box[box] ^ s.keys.box[to];
            if (reach(s, s.child.data(), hash, box, node, box, d, pushes, moves, &stored))
                putOpen(s, stored, bound);
        }
    for (uint16_t box : here)
        s.layout.hasBox[box] = 0;
}

}  // namespace

ExactAnswer searchExactly(const ExactProblem& p) {
    ExactAnswer answer = {false, false, 0, 0, {}, 0, 0, 0};
    ExactSearch s;
    s.problem = &p;
    s.board = p.board;
    s.count = int(p.boxes.size());
    const Board& b = *p.board;
    makeKeys(s.keys, b.squares);
    s.slots.assign(1 << 12, 0);
    startLayout(s.layout, b);
    startFreeze(s.freeze, b.squares);
    s.distance.assign(b.squares, -1);
    s.line.assign(b.squares, 0);
    s.child.assign(s.count, 0);
    s.peakBytes = 0;

    int bound = p.bound(p.boundContext, p.boxes.data(), s.count);
    uint32_t start;
    if (bound >= UNSOLVABLE || p.ceiling < keyOf(p, 0, 0, bound)) {
        answer.exhausted = true;
        return answer;
    }
    reach(s, p.boxes.data(), boxesHash(s, p.boxes.data()), p.player, NO_NODE, 0, 0, 0, 0, &start);
    putOpen(s, start, bound);

    // With a target position, the player's last walk is paid when a node
    // with the target's boxes is taken: the best such is the answer once
    // nothing left on the open list could beat it.
    bool haveBest = false;
    Cost best = {0, 0};
    uint32_t bestNode = NO_NODE;
    int bestWalk = 0;
    bool stopped = false;
    while (!s.open.empty()) {
        Entry top = s.open.front();
        if (haveBest && !(top.key < best))
            break;
        if (limitReached(s)) {
            stopped = true;
            break;
        }
        std::pop_heap(s.open.begin(), s.open.end(), later);
        s.open.pop_back();
        ExactNode& n = s.nodes[top.node];
        if (n.closed || costOf(p.metric, n.pushes, n.moves).first != top.cost.first ||
            costOf(p.metric, n.pushes, n.moves).second != top.cost.second)
            continue;
        n.closed = true;
        const uint16_t* boxes = boxesOf(s, top.node);
        if (atTarget(s, boxes)) {
            int walk = 0;
            if (!p.targetBoxes.empty() && p.targetPlayer >= 0) {
                for (int i = 0; i < s.count; ++i)
                    s.layout.hasBox[boxes[i]] = 1;
                walkCounting(b, s.layout.hasBox, s.line, n.player, s.distance);
                for (int i = 0; i < s.count; ++i)
                    s.layout.hasBox[boxes[i]] = 0;
                walk = s.distance[p.targetPlayer];
            }
            if (walk >= 0) {
                Cost total = costOf(p.metric, n.pushes, n.moves + walk);
                if (!haveBest || total < best) {
                    haveBest = true;
                    best = total;
                    bestNode = top.node;
                    bestWalk = walk;
                }
                if (p.targetBoxes.empty())
                    break;
            }
            if (!p.targetBoxes.empty())
                continue;  // a target reached is left as it stands
        }
        expand(s, top.node);
        s.peakBytes = std::max(s.peakBytes, bytesUsed(s));
    }
    answer.positions = s.nodes.size();
    answer.peakBytes = std::max(s.peakBytes, bytesUsed(s));
    if (haveBest && !stopped) {
        answer.found = true;
        answer.pushes = s.nodes[bestNode].pushes;
        answer.moves = s.nodes[bestNode].moves + bestWalk;
        answer.pushList = pushesTo(s, bestNode);
        return answer;
    }
    if (!stopped) {
        answer.exhausted = true;
        return answer;
    }
    answer.lowerBound = s.open.empty() ? 0 : s.open.front().key.first;
    if (haveBest)
        answer.lowerBound = std::min(answer.lowerBound, best.first);
    return answer;
}
