#include "solver/positions.h"

#include <algorithm>
#include <cstring>

namespace {

const int CHUNK_BITS = 14;
const uint32_t CHUNK = 1u << CHUNK_BITS;

size_t priority(const Queue& q, const Node& n) { return size_t(n.pushes) + size_t(q.weight) * n.bound; }

bool fits(const Positions& p, uint64_t more) { return tableBytes(p) + more <= p.memoryBytes; }

}  // namespace

void startPositions(Positions& p, int boxCount, uint64_t memoryBytes) {
    releasePositions(p);
    p.boxCount = boxCount;
    p.memoryBytes = memoryBytes;
    p.fixedBytes = p.openBytes = p.peakBytes = 0;
    p.full = false;
    p.nodeCount = 0;
    p.buckets.assign(1024, NONE);
    // Chunks never move, and neither does the list of them, so a position
    // stored may be read while others are being stored.
    uint64_t chunks = memoryBytes / (uint64_t(CHUNK) * (sizeof(Node) + 2 * boxCount)) + 1;
    p.nodeChunks.reserve(size_t(chunks));
    p.boxChunks.reserve(size_t(chunks));
}

void releasePositions(Positions& p) {
    std::vector<std::vector<Node>>().swap(p.nodeChunks);
    std::vector<std::vector<uint16_t>>().swap(p.boxChunks);
    std::vector<uint32_t>().swap(p.buckets);
}

Node& nodeAt(Positions& p, uint32_t i) { return p.nodeChunks[i >> CHUNK_BITS][i & (CHUNK - 1)]; }

uint16_t* boxesAt(Positions& p, uint32_t i) {
    return &p.boxChunks[i >> CHUNK_BITS][size_t(i & (CHUNK - 1)) * p.boxCount];
}

uint64_t tableBytes(const Positions& p) {
    uint64_t chunks = p.nodeChunks.size() * (uint64_t(CHUNK) * (sizeof(Node) + 2 * p.boxCount));
    return p.fixedBytes + chunks + p.buckets.size() * 4 + p.openBytes;
}


uint32_t addNode(Positions& p, const Node& node, const uint16_t* boxes) {
    if (p.nodeCount == NONE - 1)
        return NONE;
    if ((p.nodeCount & (CHUNK - 1)) == 0) {
        uint64_t chunkBytes = uint64_t(CHUNK) * (sizeof(Node) + 2 * p.boxCount);
        if (!fits(p, chunkBytes + (64u << 10))) {
            p.full = true;
            return NONE;
        }
        p.nodeChunks.emplace_back(CHUNK);
        p.boxChunks.emplace_back(size_t(CHUNK) * p.boxCount);
    }
    if (p.nodeCount >= p.buckets.size() && fits(p, p.buckets.size() * 8)) {
        std::vector<uint32_t>().swap(p.buckets);
        p.buckets.assign(size_t(p.nodeCount) * 2, NONE);
        for (uint32_t i = 0; i < p.nodeCount; ++i) {
            Node& n = nodeAt(p, i);
            uint32_t& head = p.buckets[n.hash & (p.buckets.size() - 1)];
            n.next = head;
            head = i;
        }
    }
    uint32_t index = p.nodeCount++;
    Node& n = nodeAt(p, index);
    n = node;
    memcpy(boxesAt(p, index), boxes, 2 * p.boxCount);
    uint32_t& head = p.buckets[n.hash & (p.buckets.size() - 1)];
    n.next = head;
    head = index;
    p.peakBytes = std::max(p.peakBytes, tableBytes(p));
    return index;
}

uint32_t findNode(Positions& p, uint64_t hash, uint16_t player, const uint16_t* boxes) {
    for (uint32_t i = p.buckets[hash & (p.buckets.size() - 1)]; i != NONE; i = nodeAt(p, i).next) {
        Node& n = nodeAt(p, i);
        if (n.hash == hash && n.player == player && !memcmp(boxesAt(p, i), boxes, 2 * p.boxCount))
            return i;
    }
    return NONE;
}

Node movedNode(uint64_t hash, uint32_t parent, int player, int moves, int bound, int from, int direction) {
    Node n = {};
    n.hash = hash;
    n.parent = parent;
    n.player = uint16_t(player);
    n.pushes = uint16_t(moves);
    n.bound = uint16_t(bound);
    n.from = uint16_t(from);
    n.direction = uint8_t(direction);
    return n;
}

void moveBox(const uint16_t* boxes, int count, int which, int to, uint16_t* moved) {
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

void addToQueue(Positions& p, Queue& q, uint32_t index) {
    size_t rank = priority(q, nodeAt(p, index));
    if (rank >= q.buckets.size()) {
        p.openBytes += (rank + 1 - q.buckets.size()) * sizeof(std::vector<uint32_t>);
        q.buckets.resize(rank + 1);
    }
    std::vector<uint32_t>& bucket = q.buckets[rank];
    size_t before = bucket.capacity();
    bucket.push_back(index);
    p.openBytes += (bucket.capacity() - before) * 4;
    q.lowest = std::min(q.lowest, rank);
}

uint32_t takeFromQueue(Positions& p, Queue& q) {
    for (;;) {
        while (q.lowest < q.buckets.size() && q.buckets[q.lowest].empty())
            ++q.lowest;
        if (q.lowest >= q.buckets.size())
            return NONE;
        std::vector<uint32_t>& bucket = q.buckets[q.lowest];
        uint32_t index = bucket.back();
        bucket.pop_back();
        const Node& n = nodeAt(p, index);
        if (!n.closed && priority(q, n) == q.lowest)
            return index;
    }
}

void releaseQueue(Queue& q) {
    std::vector<std::vector<uint32_t>>().swap(q.buckets);
    q.lowest = 0;
}

uint16_t walk(const Board& b, const std::vector<uint8_t>& hasBox, std::vector<uint16_t>& queue, int from,
              std::vector<uint32_t>& seen, uint32_t stamp) {
    // A third or more of the search's time goes here: plain pointers, and
    // the steps held apart from the marks, so the compiler need not reload
    // them after each mark it writes.
    const uint8_t* wall = b.wall.data();
    const uint8_t* box = hasBox.data();
    uint32_t* mark = seen.data();
    uint16_t* line = queue.data();
    const int across = b.width;
    int lowest = from;
    size_t tail = 0;
    line[tail++] = uint16_t(from);
    mark[from] = stamp;
    auto step = [&](int n) {
        if (!(wall[n] | box[n]) && mark[n] != stamp) {
            mark[n] = stamp;
            line[tail++] = uint16_t(n);
            lowest = std::min(lowest, n);
        }
    };
    for (size_t head = 0; head < tail; ++head) {
        int square = line[head];
        step(square - 1);
        step(square - across);
        step(square + 1);
        step(square + across);
    }
    return uint16_t(lowest);
}

bool joinedAround(const Board& b, const std::vector<uint8_t>& hasBox, int square) {
    const int w = b.width;
    const int ring[8] = {-w, -w + 1, 1, w + 1, w, w - 1, -1, -w - 1};  // the sides at even k
    auto free = [&](int k) {
        int n = square + ring[k % 8];
        return !b.wall[n] && !hasBox[n];
    };
    int start = 0;
    while (start < 8 && free(start))
        ++start;
    if (start == 8)
        return true;
    int run = 0, sideRun = 0;
    for (int k = start + 1; k < start + 8; ++k) {
        if (!free(k))
            continue;
        if (!free(k - 1))
            ++run;
        if (k % 2 == 0) {
            if (sideRun != 0 && sideRun != run)
                return false;
            sideRun = run;
        }
    }
    return true;
}
