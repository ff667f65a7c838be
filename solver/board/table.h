// The positions a search has stored. Each position is a node and its boxes,
// kept as one bit for each square a box can stand on: fewer bytes than a
// list of their squares but where a few boxes have much floor, so a search
// holds more positions in the same memory.
// Positions live in chunks of a fixed size and are found again through a
// hash table; when the next position would pass the memory given, the table
// is full and takes no more, never forgetting a position, so a search that
// runs out of positions has seen them all.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "solver/board/board.h"

const uint32_t NONE = 0xFFFFFFFF;
const uint16_t NO_BIT = 0xFFFF;

struct Node {
    uint64_t hash;
    uint32_t parent;
    uint32_t next;       // in the same hash bucket
    uint16_t player;     // lowest square the player can walk to
    uint16_t depth;      // pushes made to reach it; pulls, searching from the end
    uint16_t bound;      // pushes still needed at least
    uint16_t from;       // the moved box's square before the move
    uint8_t direction;
    uint8_t run;         // squares the box went in one go (a tunnel)
    uint8_t closed;
    uint16_t cell;       // where its features put it: see push/open_lists.h
    uint16_t detours;    // pushes on its path that improved nothing: see push/open_lists.h
};

struct Table {
    int boxCount;
    int boxBytes;                    // a position's boxes, a bit a square
    std::vector<uint16_t> bitOf;     // [square]: its bit, NO_BIT where no box can stand
    std::vector<uint16_t> squareOf;  // [bit]: its square
    uint64_t memoryBytes;  // what all of the search's tables may take
    uint64_t fixedBytes;   // the search's tables of a fixed size
    uint64_t openBytes;    // its open lists and other tables that grow
    uint64_t peakBytes;
    bool full;
    std::vector<std::vector<Node>> nodeChunks;
    std::vector<std::vector<uint8_t>> boxChunks;
    uint32_t nodeCount;
    std::vector<uint32_t> buckets;
};

// A box can stand on any square of the floor but the dead ones: the board
// is measured first.
void startTable(Table& t, const Board& board, int boxCount, uint64_t memoryBytes);
void releaseTable(Table& t);
Node& nodeAt(Table& t, uint32_t index);
// The boxes of a position stored, sorted, read into `boxes`, which has room
// for them all; returns its data.
const uint16_t* readBoxes(const Table& t, uint32_t index, std::vector<uint16_t>& boxes);
uint64_t tableBytes(const Table& t);
// What a deque takes beside its entries, near enough, for openBytes: itself,
// its map, and the room left in its blocks of 512 bytes (the library's for
// entries this small), two at most. Its entries are counted as they come
// and go, which is cheaper than asking its size each time.
const uint64_t DEQUE_BYTES = sizeof(std::deque<char>) + 8 * sizeof(void*) + 2 * 512;
// Stores a new position; NONE when the memory is used up. The table is then
// full, as it is when a box stands where none can: it never drops a
// position unsaid.
uint32_t addNode(Table& t, const Node& node, const uint16_t* boxes);
uint32_t findNode(Table& t, uint64_t hash, uint16_t player, const uint16_t* boxes);
// Asks for the bucket of a position about to be looked up: most of a
// look-up is the wait for it, and several can wait at once.
inline void prefetchBucket(const Table& t, uint64_t hash) {
    __builtin_prefetch(&t.buckets[hash & (t.buckets.size() - 1)]);
}
// A position reached by moving one box: its fields besides the table's own.
Node movedNode(uint64_t hash, uint32_t parent, int player, int depth, int bound, int from, int direction);
// Takes a way to a known position that is shorter than the one it has: true
// when `depth` is less, the node then open again.
bool takeShorterWay(Node& n, int depth, uint32_t parent, int from, int direction);
// The nodes on the way from the start to `node`, the start left out: the
// nodes from `node` back along their parents, last first.
void pathBack(Table& t, uint32_t node, std::vector<uint32_t>* path);
// A depth and bound too large for a node to hold: the table is then marked
// full, as the search gives up rather than drop the position.
bool beyondRecord(Table& t, int depth, long long bound);
