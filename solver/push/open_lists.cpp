/*
 * Files each open position by its index in several orders and hands them out one at a time through
 * takeNext, which marks the node closed. Nothing is removed from the other orders at that moment:
 * each checks an entry against the node when it comes up and drops it if it is closed or out of
 * date. startOpenLists must run before startNovelty and shuffleTies, because it switches both off.
 * Memory taken by entries is added to the table's openBytes along the way.
 */
#include "solver/push/open_lists.h"

#include <algorithm>
#include <functional>

namespace {

size_t priority(const Queue& q, const Node& n) { return size_t(n.depth) + size_t(q.weight) * n.bound; }

const uint64_t CELLS_WAIT = 20000;

// Detours fill the top 16 bits, so they decide before the bound does: 2 detours with bound 7 sort
// ahead of 3 with bound 1.
uint64_t cellEntry(const Node& n, uint32_t index) {
    return uint64_t(n.detours) << 48 | uint64_t(n.bound) << 32 | index;
}

// Files the position under `rank`, the buckets grown to it.
void putInBucket(Table& t, std::deque<Entries>& buckets, size_t* lowest, size_t rank, uint32_t index) {
    while (rank >= buckets.size()) {
        buckets.emplace_back();
        t.openBytes += DEQUE_BYTES;
    }
    // A position may be filed below the bucket being emptied, so `lowest` has to be able to move
    // back.
    buckets[rank].push_back(index);
    t.openBytes += sizeof(uint32_t);
    *lowest = std::min(*lowest, rank);
}

// The next entry of the lowest bucket that open(index) keeps, the others
// dropped on the way; a tie drawn from `random` where it is given. NONE
// when the buckets run out.
template <class Open>
uint32_t takeFromBuckets(Table& t, std::deque<Entries>& buckets, size_t* lowest, uint64_t* random, Open open) {
    for (;;) {
        while (*lowest < buckets.size() && buckets[*lowest].empty())
            ++*lowest;
        if (*lowest >= buckets.size())
            return NONE;
        Entries& bucket = buckets[*lowest];
        // The entry drawn is swapped to the back, where it can be removed without shifting the
        // rest.
        if (random && bucket.size() > 1)
            std::swap(bucket.back(), bucket[mixKey(random) % bucket.size()]);
        uint32_t index = bucket.back();
        bucket.pop_back();
        t.openBytes -= sizeof(uint32_t);
        if (open(index))
            return index;
    }
}

// The next cell in turn that has a position open; NONE when none has.
uint32_t takeFromCells(OpenLists& o, Table& t) {
    // Tries each cell at most once a call. cellTurn lasts between calls, so the next one begins
    // after the cell that gave last.
    for (size_t tried = 0; tried < o.cells.size(); ++tried) {
        Cell& c = o.cells[o.cellTurn++ % o.cells.size()];
        while (!c.open.empty()) {
            std::pop_heap(c.open.begin(), c.open.end(), std::greater<uint64_t>());
            uint64_t entry = c.open.back();
            c.open.pop_back();
            uint32_t index = uint32_t(entry);
            Node& n = nodeAt(t, index);
            // An entry built from the node as it is now differs from the old one if the detours
            // have dropped since, and the newer entry stands for the position instead.
            if (!n.closed && cellEntry(n, index) == entry)
                return index;
        }
    }
    return NONE;
}

// Sets the bit, and tells whether it was clear.
bool markSeen(std::vector<uint8_t>& bits, size_t bit) {
    uint8_t mask = uint8_t(1u << (bit & 7));
    bool fresh = !(bits[bit >> 3] & mask);
    bits[bit >> 3] |= mask;
    return fresh;
}

// 0 for a box on a square new at its bound, 1 for a pair new there, 2 else.
size_t noveltyKind(Novelty& v, Table& t, const uint16_t* boxes, int boxCount, int bound) {
    if (size_t(bound) >= v.seenSpots.size()) {
        v.seenSpots.resize(size_t(bound) + 1);
        v.seenPairs.resize(size_t(bound) + 1);
    }
    std::vector<uint8_t>& spots = v.seenSpots[size_t(bound)];
    std::vector<uint8_t>& pairs = v.seenPairs[size_t(bound)];
    size_t count = size_t(v.spots);
    if (spots.empty()) {
        spots.assign((count + 7) / 8, 0);
        // Half the square of the count is just enough: with 512 spots the highest pair is bit
        // 130815 of 131072.
        if (v.pairs)
            pairs.assign((count * count / 2 + 7) / 8, 0);
        t.openBytes += spots.size() + pairs.size();
    }
    bool newSpot = false, newPair = false;
    for (int i = 0; i < boxCount; ++i) {
        if (v.spotOf[boxes[i]] < 0)
            continue;  // never so in a search, but a bit out of range would be another's
        size_t a = size_t(v.spotOf[boxes[i]]);
        // Every box is marked even after a new square is found, so that later positions are
        // compared with all of this one.
        newSpot |= markSeen(spots, a);
        for (int j = 0; v.pairs && j < i; ++j) {
            if (v.spotOf[boxes[j]] < 0)
                continue;
            size_t c = size_t(v.spotOf[boxes[j]]);
            size_t high = std::max(a, c), low = std::min(a, c);
            // Numbers the pairs in a triangle, so that order does not matter: spots 4 and 1 give 4
            // * 3 / 2 + 1 = 7.
            newPair |= markSeen(pairs, high * (high - 1) / 2 + low);
        }
    }
    return newSpot ? 0 : newPair ? 1 : 2;
}

}  // namespace

void addToQueue(Table& t, Queue& q, uint32_t index) {
    putInBucket(t, q.buckets, &q.lowest, priority(q, nodeAt(t, index)), index);
}

// An entry's bucket is the priority it was filed with. With weight 3 and bound 5, a position filed
// at depth 12 is in bucket 27; reached again at depth 10 it belongs in 25, and the entry in 27 is
// dropped.
uint32_t takeFromQueue(Table& t, Queue& q) {
    return takeFromBuckets(t, q.buckets, &q.lowest, q.shuffled ? &q.random : nullptr, [&](uint32_t index) {
        const Node& n = nodeAt(t, index);
        return !n.closed && priority(q, n) == q.lowest;
    });
}

void releaseQueue(Queue& q) {
    std::deque<Entries>().swap(q.buckets);
    q.lowest = 0;
}

void startOpenLists(OpenLists& o, const int* weights, int queueCount, bool cells, int boxCount) {
    o.queueCount = queueCount;
    for (int k = 0; k < QUEUES; ++k) {
        releaseQueue(o.queues[k]);
        o.queues[k].weight = weights[k];
        o.queues[k].shuffled = false;
    }
    o.cells.clear();
    o.cellTurn = 0;
    o.cellOfKey.clear();
    if (cells)
        o.cellOfKey.assign(size_t(boxCount + 1) * MOST_PARTS, -1);
    o.novel = false;
}

void startNovelty(OpenLists& o, const Board& board) {
    Novelty& v = o.novelty;
    o.novel = true;
    std::deque<Entries>().swap(v.buckets);
    v.lowest = 0;
    v.ticks = 0;
    v.spotOf.assign(size_t(board.squares), -1);
    v.spots = 0;
    // A box never stands on a wall or a dead square.
    for (int square = 0; square < board.squares; ++square)
        if (!board.wall[square] && !board.dead[square])
            v.spotOf[size_t(square)] = int16_t(v.spots++);
    v.pairs = v.spots <= 512;  // 16 KiB of pairs a bound
    v.seenSpots.clear();
    v.seenPairs.clear();
}

void releaseOpenLists(OpenLists& o) {
    for (Queue& q : o.queues)
        releaseQueue(q);
    std::deque<Entries>().swap(o.novelty.buckets);
    std::vector<std::vector<uint8_t>>().swap(o.novelty.seenSpots);
    std::vector<std::vector<uint8_t>>().swap(o.novelty.seenPairs);
    o.novelty.lowest = 0;
}

// Asks cellOfKey, since `cells` itself is empty until cellFor makes the first one.
bool hasCells(const OpenLists& o) { return !o.cellOfKey.empty(); }

void pushOpen(OpenLists& o, Table& t, uint32_t index) {
    for (int k = 0; k < o.queueCount; ++k)
        addToQueue(t, o.queues[k], index);
    if (!o.cells.empty())
        pushCell(o, t, index);
}

// Call it once for a position: noveltyKind records the boxes as it looks, so a second call would
// find nothing new. Kind 1 at bound 30 has rank 2048 + 30 = 2078, behind every position of kind 0.
void pushNovel(OpenLists& o, Table& t, uint32_t index, const uint16_t* boxes, int boxCount, int bound) {
    Novelty& v = o.novelty;
    bound = std::min(bound, NOVELTY_BOUNDS - 1);
    size_t rank = noveltyKind(v, t, boxes, boxCount, bound) * NOVELTY_BOUNDS + size_t(bound);
    putInBucket(t, v.buckets, &v.lowest, rank, index);
}

// A rank does not depend on depth, so an entry cannot go stale by a shorter way and only `closed`
// is checked.
uint32_t takeNovel(OpenLists& o, Table& t) {
    Novelty& v = o.novelty;
    return takeFromBuckets(t, v.buckets, &v.lowest, nullptr, [&](uint32_t index) { return !nodeAt(t, index).closed; });
}

void pushCell(OpenLists& o, Table& t, uint32_t index) {
    Node& n = nodeAt(t, index);
    std::vector<uint64_t>& open = o.cells[n.cell].open;
    size_t before = open.capacity();
    open.push_back(cellEntry(n, index));
    std::push_heap(open.begin(), open.end(), std::greater<uint64_t>());
    // Only growth of the capacity is charged, as the vector keeps its memory when entries are
    // popped.
    t.openBytes += (open.capacity() - before) * 8;
}

void shuffleTies(OpenLists& o, uint64_t seed) {
    for (int k = 0; k < QUEUES; ++k) {
        o.queues[k].shuffled = true;
        o.queues[k].random = mixKey(&seed);
    }
}

uint32_t takeNext(OpenLists& o, Table& t, uint64_t* turn, uint64_t expansions) {
    if (o.novel && ++o.novelty.ticks % NOVELTY_TURN == 0) {
        uint32_t index = takeNovel(o, t);
        if (index != NONE) {
            nodeAt(t, index).closed = 1;
            return index;
        }
    }
    // With two queues and cells, turns 0, 1 and 2 go to the first queue, the second and the cells.
    // The turns of novelty come on top and do not move `turn` on.
    int turns = o.queueCount + !o.cells.empty();
    int k = int(*turn % turns);
    if (expansions < CELLS_WAIT)
        k = int(*turn % o.queueCount);
    ++*turn;
    uint32_t index = k >= o.queueCount ? takeFromCells(o, t) : NONE;
    // The cells hold every position still open, as each queue does; but
    // only a queue's end is taken for the end of the search.
    if (index == NONE) {
        // When the cells had the turn and gave nothing, k equals queueCount and the remainder
        // picks the first queue.
        index = takeFromQueue(t, o.queues[k % o.queueCount]);
        if (index == NONE)
            return NONE;
    }
    nodeAt(t, index).closed = 1;
    return index;
}

// `parts` must not exceed MOST_PARTS, or the key would run into those of the next packed count.
// With 2 packed and 3 parts the key is 2 * MOST_PARTS + 2, which cellPacked and cellParts turn
// back into 2 and 3.
uint16_t cellFor(OpenLists& o, Table& t, int packed, int parts) {
    int key = packed * MOST_PARTS + std::max(parts, 1) - 1;
    if (o.cellOfKey[key] < 0) {
        o.cellOfKey[key] = int(o.cells.size());
        o.cells.push_back(Cell{key, {}});
        t.openBytes += sizeof(Cell);
    }
    return uint16_t(o.cellOfKey[key]);
}

int cellPacked(const OpenLists& o, const Node& n) { return o.cells[n.cell].key / MOST_PARTS; }
int cellParts(const OpenLists& o, const Node& n) { return o.cells[n.cell].key % MOST_PARTS + 1; }

// One gain is enough, whatever the others do: from a parent with 2 packed and bound 14, a child
// with 1 packed and bound 13 adds no detour.
int detour(const OpenLists& o, const Node& parent, int packed, int parts, int bound) {
    bool better = packed > cellPacked(o, parent) || parts < cellParts(o, parent) || bound < parent.bound;
    return better ? 0 : 1;
}
