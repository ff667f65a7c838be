// The positions a search has stored, and those waiting to be expanded. Each
// position is its boxes, sorted, and the lowest square the player can walk
// to, so positions that differ only by a walk are one. Positions live in
// chunks of a fixed size and are found again through a hash table; when the
// next chunk would pass the memory given, the table is full and takes no
// more, never forgetting a position, so a search that runs out of positions
// has seen them all.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/board.h"

const uint32_t NONE = 0xFFFFFFFF;

struct Node {
    uint64_t hash;
    uint32_t parent;
    uint32_t next;       // in the same hash bucket
    uint16_t player;     // lowest square the player can walk to
    uint16_t pushes;     // or pulls, searching from the end
    uint16_t bound;      // pushes still needed at least
    uint16_t from;       // the moved box's square before the move
    uint8_t direction;
    uint8_t run;         // squares the box went in one go (a tunnel)
    uint8_t closed;
    uint16_t cell;       // where its features put it: see the search
    uint16_t detours;    // pushes on its path that improved nothing: see the search
};

struct Positions {
    int boxCount;
    uint64_t memoryBytes;  // what all of the search's tables may take
    uint64_t fixedBytes;   // the search's tables of a fixed size
    uint64_t openBytes;    // its queues and other tables that grow
    uint64_t peakBytes;
    bool full;
    std::vector<std::vector<Node>> nodeChunks;
    std::vector<std::vector<uint16_t>> boxChunks;
    uint32_t nodeCount;
    std::vector<uint32_t> buckets;
};

// Positions waiting to be expanded, in buckets by priority: moves made plus
// the bound times a weight.
struct Queue {
    int weight;
    std::vector<std::vector<uint32_t>> buckets;
    size_t lowest;
};

void startPositions(Positions& p, int boxCount, uint64_t memoryBytes);
void releasePositions(Positions& p);
Node& nodeAt(Positions& p, uint32_t index);
uint16_t* boxesAt(Positions& p, uint32_t index);
uint64_t tableBytes(const Positions& p);
// Stores a new position; NONE when the memory is used up.
uint32_t addNode(Positions& p, const Node& node, const uint16_t* boxes);
uint32_t findNode(Positions& p, uint64_t hash, uint16_t player, const uint16_t* boxes);

// A position reached by moving one box: its fields besides the table's own.
Node movedNode(uint64_t hash, uint32_t parent, int player, int moves, int bound, int from, int direction);
// The boxes with box `which` moved to `to`, into `moved`. They stay sorted,
// so equal positions compare equal.
void moveBox(const uint16_t* boxes, int count, int which, int to, uint16_t* moved);

void addToQueue(Positions& p, Queue& q, uint32_t index);
// The next position open in the queue; NONE when there is none. A position
// reached again by fewer moves sits in the queue twice; the stale entry,
// whose priority no longer matches, is passed over.
uint32_t takeFromQueue(Positions& p, Queue& q);
void releaseQueue(Queue& q);

// Marks what the player can walk to from a square, boxes in the way;
// answers its lowest square. `queue` has room for every square.
uint16_t walk(const Board& b, const std::vector<uint8_t>& hasBox, std::vector<uint16_t>& queue, int from,
              std::vector<uint32_t>& seen, uint32_t stamp);
// Whether the free squares beside `square` stay joined to each other without
// it: going round its eight neighbours, each touching the next, they fall in
// one run of free squares. A box put there then leaves the player's floor
// whole, which spares a walk.
bool joinedAround(const Board& b, const std::vector<uint8_t>& hasBox, int square);
