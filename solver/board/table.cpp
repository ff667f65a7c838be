#include "solver/board/table.h"

#include <algorithm>
#include <cstring>

#include "solver/solver.h"

namespace {

const int CHUNK_BITS = 14;
const uint32_t CHUNK = 1u << CHUNK_BITS;

bool fits(const Table& t, uint64_t more) { return tableBytes(t) + more <= t.memoryBytes; }

uint64_t chunkBytes(const Table& t) { return uint64_t(CHUNK) * (sizeof(Node) + t.boxBytes); }

// The boxes' bits into `bits`, which has room for boxBytes; false when a
// box stands where none can, which no bit says.
bool packBoxes(const Table& t, const uint16_t* boxes, uint8_t* bits) {
    memset(bits, 0, size_t(t.boxBytes));
    for (int i = 0; i < t.boxCount; ++i) {
        uint16_t bit = t.bitOf[boxes[i]];
        if (bit == NO_BIT)
            return false;
        bits[bit >> 3] |= uint8_t(1u << (bit & 7));
    }
    return true;
}

const uint8_t* bitsAt(const Table& t, uint32_t i) {
    return &t.boxChunks[i >> CHUNK_BITS][size_t(i & (CHUNK - 1)) * t.boxBytes];
}

// Room left for the open lists to grow into.
const uint64_t OPEN_ROOM = 64u << 10;

// A bit for every square of the largest board, walls round it too.
const int MOST_BOX_BYTES = ((SOLVER_MAX_SIDE + 2) * (SOLVER_MAX_SIDE + 2) + 7) / 8;

}  // namespace

void startTable(Table& t, const Board& board, int boxCount, uint64_t memoryBytes) {
    releaseTable(t);
    t.boxCount = boxCount;
    t.bitOf.assign(board.squares, NO_BIT);
    t.squareOf.clear();
    for (int square = 0; square < board.squares; ++square)
        if (!board.wall[square] && !board.dead[square]) {
            t.bitOf[square] = uint16_t(t.squareOf.size());
            t.squareOf.push_back(uint16_t(square));
        }
    // A byte at least, even where no box can stand (a level without boxes
    // has every square dead): a chunk of no bytes has no place to point at.
    t.boxBytes = std::max(1, int(t.squareOf.size() + 7) / 8);
    t.memoryBytes = memoryBytes;
    t.fixedBytes = t.openBytes = t.peakBytes = 0;
    t.full = false;
    t.nodeCount = 0;
    t.buckets.assign(1024, NONE);
    // Chunks never move, and neither does the list of them, so a position
    // stored may be read while others are being stored.
    uint64_t chunks = memoryBytes / chunkBytes(t) + 1;
    t.nodeChunks.reserve(size_t(chunks));
    t.boxChunks.reserve(size_t(chunks));
}

void releaseTable(Table& t) {
    std::vector<std::vector<Node>>().swap(t.nodeChunks);
    std::vector<std::vector<uint8_t>>().swap(t.boxChunks);
    std::vector<uint32_t>().swap(t.buckets);
}

Node& nodeAt(Table& t, uint32_t i) { return t.nodeChunks[i >> CHUNK_BITS][i & (CHUNK - 1)]; }

const uint16_t* readBoxes(const Table& t, uint32_t index, std::vector<uint16_t>& boxes) {
    const uint8_t* bits = bitsAt(t, index);
    int k = 0;
    for (int byte = 0; byte < t.boxBytes; ++byte)
        for (unsigned rest = bits[byte]; rest; rest &= rest - 1)
            boxes[k++] = t.squareOf[byte * 8 + __builtin_ctz(rest)];
    return boxes.data();
}

uint64_t tableBytes(const Table& t) {
    uint64_t chunks = t.nodeChunks.size() * chunkBytes(t);
    return t.fixedBytes + chunks + t.buckets.size() * 4 + t.openBytes;
}


uint32_t addNode(Table& t, const Node& node, const uint16_t* boxes) {
    if (t.nodeCount == NONE - 1)
        return NONE;
    uint8_t bits[MOST_BOX_BYTES];
    if (!packBoxes(t, boxes, bits)) {
        t.full = true;
        return NONE;
    }
    // The open lists grow with every position, not only with the chunks:
    // checked each time, so the table stops while they still fit.
    bool newChunk = (t.nodeCount & (CHUNK - 1)) == 0;
    if (!fits(t, (newChunk ? chunkBytes(t) : 0) + OPEN_ROOM)) {
        t.full = true;
        return NONE;
    }
    if (newChunk) {
        t.nodeChunks.emplace_back(CHUNK);
        t.boxChunks.emplace_back(size_t(CHUNK) * t.boxBytes);
    }
    if (t.nodeCount >= t.buckets.size() && fits(t, t.buckets.size() * 8)) {
        std::vector<uint32_t>().swap(t.buckets);
        t.buckets.assign(size_t(t.nodeCount) * 2, NONE);
        for (uint32_t i = 0; i < t.nodeCount; ++i) {
            Node& n = nodeAt(t, i);
            uint32_t& head = t.buckets[n.hash & (t.buckets.size() - 1)];
            n.next = head;
            head = i;
        }
    }
    uint32_t index = t.nodeCount++;
    Node& n = nodeAt(t, index);
    n = node;
    memcpy(&t.boxChunks.back()[size_t(index & (CHUNK - 1)) * t.boxBytes], bits, size_t(t.boxBytes));
    uint32_t& head = t.buckets[n.hash & (t.buckets.size() - 1)];
    n.next = head;
    head = index;
    t.peakBytes = std::max(t.peakBytes, tableBytes(t));
    return index;
}

uint32_t findNode(Table& t, uint64_t hash, uint16_t player, const uint16_t* boxes) {
    // Most positions looked up are new, their hash met nowhere in the
    // bucket: the boxes are packed only once it is.
    uint8_t bits[MOST_BOX_BYTES];
    bool packed = false;
    for (uint32_t i = t.buckets[hash & (t.buckets.size() - 1)]; i != NONE; i = nodeAt(t, i).next) {
        Node& n = nodeAt(t, i);
        if (n.hash != hash || n.player != player)
            continue;
        if (!packed && !packBoxes(t, boxes, bits))
            return NONE;
        packed = true;
        if (!memcmp(bitsAt(t, i), bits, size_t(t.boxBytes)))
            return i;
    }
    return NONE;
}

Node movedNode(uint64_t hash, uint32_t parent, int player, int depth, int bound, int from, int direction) {
    Node n = {};
    n.hash = hash;
    n.parent = parent;
    n.player = uint16_t(player);
    n.depth = uint16_t(depth);
    n.bound = uint16_t(bound);
    n.from = uint16_t(from);
    n.direction = uint8_t(direction);
    return n;
}

bool takeShorterWay(Node& n, int depth, uint32_t parent, int from, int direction) {
    if (depth >= n.depth)
        return false;
    n.depth = uint16_t(depth);
    n.parent = parent;
    n.from = uint16_t(from);
    n.direction = uint8_t(direction);
    n.closed = 0;
    return true;
}

void pathBack(Table& t, uint32_t node, std::vector<uint32_t>* path) {
    for (uint32_t i = node; nodeAt(t, i).parent != NONE; i = nodeAt(t, i).parent)
        path->push_back(i);
}

bool beyondRecord(Table& t, int depth, long long bound) {
    if (depth + bound < UNREACHABLE)
        return false;
    t.full = true;
    return true;
}
