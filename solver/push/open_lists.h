// The positions a search has stored and not yet expanded, kept in several
// orders at once: each position waits in every queue, in the cells and in
// the order of novelty, and the search takes from them in turn, so a
// careful order and a hasty one share the work. A position taken from one
// is closed, and its entries in the others are passed over when their turn
// comes.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "solver/board/position.h"
#include "solver/board/table.h"

// A queue's buckets hold an entry for every position stored. In blocks (a
// deque) they give memory back as they empty and grow a block at a time,
// where vectors double and keep their most, up to half as many bytes again
// as their entries. Their container is a deque
// too, so that adding one never moves the others.
typedef std::deque<uint32_t> Entries;

// Positions in buckets by priority: pushes made plus the bound times a
// weight. Ties go last in, first out, or in a random order once shuffled.
struct Queue {
    int weight;
    std::deque<Entries> buckets;
    size_t lowest;
    bool shuffled;
    uint64_t random;  // the state of the ties' order when shuffled
};

void addToQueue(Table& t, Queue& q, uint32_t index);
// The next position open in the queue; NONE when there is none. A position
// reached again by fewer pushes sits in the queue twice; the stale entry,
// whose priority no longer matches, is passed over.
uint32_t takeFromQueue(Table& t, Queue& q);
void releaseQueue(Queue& q);

// A coarser view of the same positions: by how many boxes are packed in the
// order the goals can be filled, and how many parts the boxes cut the floor
// into. Positions sharing those features share a cell; the search visits
// the cells in turn, and in each takes the position reached with the fewest
// detours, pushes that neither packed a box, joined floor nor brought the
// boxes closer to the goals. So a few promising positions far from the
// crowd are not starved by the many near the start, which is where a search
// on distance alone spends its memory. The cells take every third turn, and
// only once the queues have had CELLS_WAIT turns of their own: on open
// levels the queues alone run straight to a solution, and sharing the first
// turns with the cells was seen to lead them astray.
struct Cell {
    int key;
    // Open positions, fewest detours first, then the lowest bound: detours
    // << 48 | bound << 32 | index, in a heap with the smallest on top.
    std::vector<uint64_t> open;
};
const int QUEUES = 2;

// One more view, by what is new in a position among those stored at its
// bound: first those that put a box on a square no box stood on at that
// bound before, then those that put two boxes on a pair of squares never
// held together there, then the rest; each kind by bound. The queues'
// priorities tie by the thousand on some levels, and the order they take
// ties in may keep to one corner of the board for minutes; this order goes
// first where the search has not been. It has only every eighth turn:
// given more, it costs levels that the best-first order solves.
struct Novelty {
    std::deque<Entries> buckets;  // [kind * NOVELTY_BOUNDS + bound]
    size_t lowest;
    std::vector<int16_t> spotOf;  // [square]: its index among the squares a box may stand on, -1 none
    int spots;
    // Pairs are told apart only where their bits stay small, as on every
    // board of the collections; past that, squares alone.
    bool pairs;
    std::vector<std::vector<uint8_t>> seenSpots, seenPairs;  // [bound]: a bit a square, a bit a pair
    uint64_t ticks;
};
const int NOVELTY_BOUNDS = 2048;
const int NOVELTY_TURN = 8;

struct OpenLists {
    Queue queues[QUEUES];
    int queueCount;
    // No cells when the search wants the fewest pushes: their order is not
    // the queue's.
    std::vector<Cell> cells;
    std::vector<int> cellOfKey;  // [packed * MOST_PARTS + parts - 1], -1 none yet
    size_t cellTurn;
    bool novel;  // whether it keeps the order of novelty too
    Novelty novelty;
};

// The first `queueCount` queues taken from, with `weights` for each of the
// QUEUES; `cells` whether to keep cells for `boxCount` boxes.
void startOpenLists(OpenLists& o, const int* weights, int queueCount, bool cells, int boxCount);
// The order of novelty kept too, from now on, for the squares of `board`.
void startNovelty(OpenLists& o, const Board& board);
// The ties of every queue taken from now on in an order drawn from `seed`,
// one order a seed.
void shuffleTies(OpenLists& o, uint64_t seed);
void releaseOpenLists(OpenLists& o);
bool hasCells(const OpenLists& o);

void pushOpen(OpenLists& o, Table& t, uint32_t index);
// A position stored for the first time, with its boxes, into the order of
// novelty, where it is kept.
void pushNovel(OpenLists& o, Table& t, uint32_t index, const uint16_t* boxes, int boxCount, int bound);
// The next position open in the order of novelty, not closed; NONE when none
// is. takeNext gives it every NOVELTY_TURN turns.
uint32_t takeNovel(OpenLists& o, Table& t);
// Puts it in its cell again, its detours having dropped.
void pushCell(OpenLists& o, Table& t, uint32_t index);
// The next position to expand, closed; NONE when none is open. `turn`
// counts the turns taken, `expansions` the positions expanded so far.
uint32_t takeNext(OpenLists& o, Table& t, uint64_t* turn, uint64_t expansions);

// The cell of a position with these features, made when it is the first.
uint16_t cellFor(OpenLists& o, Table& t, int packed, int parts);
int cellPacked(const OpenLists& o, const Node& n);
int cellParts(const OpenLists& o, const Node& n);
// What a push from `parent` to a position with these features adds to the
// detours of the path.
int detour(const OpenLists& o, const Node& parent, int packed, int parts, int bound);
