// A best-first search on pushes, over the positions of positions.h: it
// stops, answering "unknown", when their table is full, and as the table
// never forgets a position, a search without macros that runs out of them
// is a proof.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>

#include "solver/backward.h"
#include "solver/board.h"
#include "solver/positions.h"
#include "solver/solver.h"

namespace {

const long long BIG = 100000000;  // the cost of a box on a goal it can never reach

// The matching of boxes to goals: potentials and assignment, kept from the
// position being expanded so that each child only repairs one row.
struct Matching {
    std::vector<long long> cost;  // [row * goals + goal]
    std::vector<long long> u, v;
    std::vector<int> column;       // row assigned to each column, 1-based; 0 none
    std::vector<int> way;
    std::vector<long long> lowest;
    std::vector<long long> reachedAt;
    std::vector<uint8_t> used;
    std::vector<uint8_t> rowDone;
};

// Each position waits in every queue; the search takes from them in turn,
// so a careful order and a hasty one share the work.
const int QUEUES = 2;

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
const int MOST_PARTS = 16;

// A push worked out from a position and not yet stored. Working it out is
// the costly part, and needs nothing written to the table; so hands lent to
// the search can work pushes out side by side while it stores them.
struct Child {
    uint32_t parent;
    uint64_t hash;
    uint16_t player, from;
    uint8_t direction;
    bool throughRoom;
    int run;       // pushes the move makes
    long long bound;  // -1: the table had the position already
    int packed, parts;
    uint32_t path, pathLength;  // its room path, in paths
};

// Pushes worked out and not yet stored, with their boxes ([child *
// boxCount]) and the paths of their moves through rooms.
struct Children {
    std::vector<Child> list;
    std::vector<uint16_t> boxes;
    std::vector<uint8_t> paths;
};
const uint64_t CELLS_WAIT = 20000;

struct Crew;

struct Search {
    const Board* board;
    const SolveRequest* request;
    bool macros;
    // Macros that keep every position a push reaches: a move through a room
    // stands beside the push that began it instead of in its place, no push
    // waits for it, and a box pushed down a corridor stops at its last
    // square instead of coming out of it.
    bool keepPushes;
    int boxCount;
    int goalCount;
    std::chrono::steady_clock::time_point start;
    double stopAt;  // seconds from the start at which this stage stops; 0 never
    uint64_t stopAtPositions;  // positions stored at which it stops; 0 never
    uint64_t positionsBefore;  // stored by the earlier stages, for the progress shown
    const std::atomic<bool>* stop;  // another search of the level has the answer
    // A search from the end, taking turns with this one, or null; where the
    // two met, its position; NONE before.
    Pulls* pulls;
    bool pulling;  // it still takes turns
    uint32_t metPull;

    Positions* table;
    Crew* crew;  // hands lent to it, or null
    bool lookUp;  // whether it may look positions up: not a hand, as the search stores meanwhile
    Queue queues[QUEUES];
    int queueCount;

    std::vector<uint64_t> boxKey, playerKey;
    std::vector<uint8_t> hasBox;
    std::vector<uint32_t> reach, childReach;
    uint32_t reachStamp, childStamp;
    std::vector<uint16_t> queue;
    std::vector<uint16_t> childBoxes;
    std::vector<uint8_t> marked;
    std::vector<uint16_t> markStack;
    std::vector<uint32_t> corralSeen;
    std::vector<int> corralId;
    uint32_t corralStamp;
    std::vector<int> fence;             // box indices, or -(square + 1) for boxes that joined
    std::vector<uint32_t> fenceMark;
    uint32_t fenceStamp;
    std::vector<uint16_t> moves;       // candidate pushes: box index * 4 + direction
    std::vector<uint16_t> corralMoves, bestMoves;
    // The small search of a corral's boxes alone, below.
    std::vector<uint8_t> aloneBox;       // swapped in for hasBox while it runs
    std::vector<uint16_t> aloneStates;   // [state * (boxes + 1)]: player, then boxes sorted
    std::vector<uint32_t> aloneSlots;    // a state's number, in a table cleared by stamps
    std::vector<uint32_t> aloneSlotStamp;
    uint32_t aloneStamp;
    std::vector<uint32_t> aloneReach;
    uint32_t aloneReachStamp;
    std::vector<uint16_t> corralSquares;
    // Answers already found, by the boxes and the player's lowest square:
    // [slot * CORRAL_RECORD]: length, lost, then the state; length 0 empty.
    std::vector<uint16_t> corralAnswers;
    Matching parentMatch, childMatch;

    std::vector<Cell> cells;
    std::vector<int> cellOfKey;         // [packed * MOST_PARTS + parts - 1], -1 none yet
    size_t cellTurn;
    std::vector<int> goalLayer;         // 0 for the goals filled last
    std::vector<int> layerSize, layerFilled;
    std::vector<uint32_t> partSeen;
    uint32_t partStamp;

    uint64_t macroPushes;

    // Goal rooms: goals side by side, filled deepest first. A box pushed to
    // a room's door, or into it, is taken on in one move to the goal the
    // room needs next, when it can get there with the other boxes standing.
    std::vector<int> roomOf;            // [square]: room of a goal or door, -1 none
    std::vector<std::vector<uint16_t>> roomGoals;
    std::vector<uint32_t> pathSeen;     // [square * 4 + side], stamped
    std::vector<int> pathFrom;
    std::vector<uint32_t> pathQueue;
    uint32_t pathStamp;
    std::vector<uint8_t> macroDirections;
    std::vector<uint8_t> pathTaken;
    // Moves taken through a room, for spelling the solution: the node, and
    // where its pushes' directions start and end in macroDirections.
    struct RoomMove { uint32_t node; uint32_t first, count; };
    std::vector<RoomMove> roomMoves;
    uint32_t solution;
    Children out;
};

// Hands lent to a search. Each has a ring of slots: the search puts a
// position taken from its queues in a free slot, the hand works out its
// pushes there, and the search stores them and frees the slot. Only the
// search writes the table, and a hand only reads positions already in it,
// never the hash's buckets; so nobody waits for anybody, and the positions
// out with the hands are the only ones taken out of the search's order.
enum SlotState { SLOT_FREE, SLOT_TO_WORK_OUT, SLOT_DONE };
const int SLOTS_PER_HAND = 8;

struct Slot {
    std::atomic<int> state;
    uint32_t node;
    Children children;
};

struct Crew {
    std::vector<Search> hands;      // copies of the search's own small tables
    // Whether each hand has come: a thread lent may start late, or, when
    // none could be had, only once the search is over.
    std::vector<std::atomic<bool>> ready;
    std::vector<Slot> slots;        // [hand * SLOTS_PER_HAND + k]
    std::vector<int> toFill, toStore;  // each ring's next slot, for the search
    std::atomic<bool> over;
};

uint64_t mix(uint64_t* state) {
    uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double elapsed(const Search& s) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
}

uint16_t walk(Search& s, int from, std::vector<uint32_t>& seen, uint32_t stamp) {
    return ::walk(*s.board, s.hasBox, s.queue, from, seen, stamp);
}

// The pushes box `square` needs to reach each goal, with the player on side
// `d`, or anywhere when d is -1.
void fillRow(Search& s, Matching& m, int row, int square, int d) {
    const Board& b = *s.board;
    const uint16_t* source = d < 0 ? &b.anySide[size_t(square) * s.goalCount]
                                   : &b.distance[(size_t(square) * 4 + d) * s.goalCount];
    long long* target = &m.cost[size_t(row) * s.goalCount];
    for (int g = 0; g < s.goalCount; ++g)
        target[g] = source[g] == FAR ? BIG : source[g];
}

// One row of the matching, 1-based, assigned by a shortest augmenting path
// over the potentials of the rows already assigned. A fifth of the search's
// time goes here. So the potentials move only once the path is found: a
// column reached carries the distance it was reached at, and the labels of
// the columns not reached stand `reached` higher than they would if every
// step had moved them. And plain pointers, as a byte written through a
// vector makes the compiler reload every vector's start.
void assignRow(Search& s, Matching& m, int row) {
    const int n = s.goalCount;
    const long long* cost = m.cost.data();
    long long* u = m.u.data();
    long long* v = m.v.data();
    int* column = m.column.data();
    int* way = m.way.data();
    long long* lowest = m.lowest.data();
    long long* reachedAt = m.reachedAt.data();
    uint8_t* used = m.used.data();
    column[0] = row;
    int j0 = 0;
    long long reached = 0;
    std::fill(lowest, lowest + n + 1, BIG * 4);
    std::fill(used, used + n + 1, 0);
    do {
        used[j0] = 1;
        reachedAt[j0] = reached;
        int i0 = column[j0], j1 = 0;
        long long nearest = BIG * 4 + reached;
        const long long* costRow = &cost[size_t(i0 - 1) * n];
        const long long rowPotential = u[i0] - reached;
        for (int j = 1; j <= n; ++j) {
            if (used[j])
                continue;
            long long current = costRow[j - 1] - rowPotential - v[j];
            if (current < lowest[j]) {
                lowest[j] = current;
                way[j] = j0;
            }
            if (lowest[j] < nearest) {
                nearest = lowest[j];
                j1 = j;
            }
        }
        reached = nearest;
        j0 = j1;
    } while (column[j0] != 0);
    for (int j = 0; j <= n; ++j)
        if (used[j]) {
            u[column[j]] += reached - reachedAt[j];
            v[j] -= reached - reachedAt[j];
        }
    do {
        int j1 = way[j0];
        column[j0] = column[j1];
        j0 = j1;
    } while (j0);
}

long long matchingCost(const Search& s, const Matching& m) {
    long long total = 0;
    for (int j = 1; j <= s.goalCount; ++j)
        if (m.column[j])
            total += m.cost[size_t(m.column[j] - 1) * s.goalCount + j - 1];
    return total;
}

// Most boxes have a nearest goal of their own: each row first takes its
// cheapest goal if no row before took it, which keeps every potential sound,
// and only the rows left over need a path searched.
void startMatching(Search& s, Matching& m) {
    std::fill(m.v.begin(), m.v.end(), 0);
    std::fill(m.column.begin(), m.column.end(), 0);
    m.u[0] = 0;
    for (int row = 1; row <= s.boxCount; ++row) {
        const long long* costRow = &m.cost[size_t(row - 1) * s.goalCount];
        int best = 0;
        for (int g = 1; g < s.goalCount; ++g)
            if (costRow[g] < costRow[best])
                best = g;
        m.u[row] = costRow[best];
        m.rowDone[row] = m.column[best + 1] == 0;
        if (m.rowDone[row])
            m.column[best + 1] = row;
    }
    for (int row = 1; row <= s.boxCount; ++row)
        if (!m.rowDone[row])
            assignRow(s, m, row);
}

// The side of a box the player stands on, or -1 when the player touches none.
int playerSide(const Search& s, int square, const std::vector<uint32_t>& seen, uint32_t stamp) {
    for (int d = 0; d < 4; ++d)
        if (seen[square + s.board->offset[d]] == stamp)
            return d;
    return -1;
}

// Whether the box on `square` can never move again, counting as wall the
// boxes already supposed fixed. A supposition that fails is taken back.
bool frozen(Search& s, int square) {
    const Board& b = *s.board;
    size_t height = s.markStack.size();
    s.marked[square] = 1;
    s.markStack.push_back(uint16_t(square));
    for (int axis = 0; axis < 2; ++axis) {
        int one = square + b.offset[axis], other = square + b.offset[axis + 2];
        bool blocked = b.wall[one] || b.wall[other] || s.marked[one] || s.marked[other] ||
                       (b.dead[one] && b.dead[other]) || (s.hasBox[one] && frozen(s, one)) ||
                       (s.hasBox[other] && frozen(s, other));
        if (!blocked) {
            while (s.markStack.size() > height) {
                s.marked[s.markStack.back()] = 0;
                s.markStack.pop_back();
            }
            return false;
        }
    }
    return true;
}

// With boxes frozen on goals standing as walls for good, whether some empty
// goal can no longer be reached by any other box, even one that could move
// anywhere a push leaves the player room for. Every goal needs a box when
// there are as many boxes as goals, so that is lost.
bool goalCutOff(Search& s) {
    const Board& b = *s.board;
    for (uint16_t g : b.goals) {
        if (s.hasBox[g])
            continue;
        ++s.partStamp;
        s.partSeen[g] = s.partStamp;
        size_t tail = 0;
        s.queue[tail++] = g;
        bool reached = false;
        for (size_t head = 0; head < tail && !reached; ++head)
            for (int d = 0; d < 4; ++d) {
                int from = s.queue[head] - b.offset[d], behind = from - b.offset[d];
                if (b.wall[from] || s.marked[from] || s.partSeen[from] == s.partStamp || b.wall[behind] ||
                    s.marked[behind])
                    continue;
                if (s.hasBox[from]) {
                    reached = true;
                    break;
                }
                s.partSeen[from] = s.partStamp;
                s.queue[tail++] = uint16_t(from);
            }
        if (!reached)
            return true;
    }
    return false;
}

// Whether the box just pushed to `square` froze a box off a goal. With
// every box of the level standing (`allBoxes`), boxes frozen on goals may
// also have cut a goal off.
bool freezeDeadlock(Search& s, int square, bool allBoxes) {
    bool stuck = false;
    if (frozen(s, square)) {
        for (uint16_t box : s.markStack)
            stuck = stuck || !s.board->goal[box];
        if (!stuck && allBoxes && s.boxCount == s.goalCount)
            stuck = goalCutOff(s);
    }
    for (uint16_t box : s.markStack)
        s.marked[box] = 0;
    s.markStack.clear();
    return stuck;
}

// A corral is floor the player cannot reach, fenced by walls and boxes. When
// every push of its fence boxes either goes into it and can be made now, or
// cannot happen before one of them is made, and the corral needs a push,
// every solution makes one of those pushes first, or can be reordered so; so
// only those pushes are tried. Anything less certain keeps all pushes.
bool corralFenceBox(Search& s, int square, int which) {
    const Board& b = *s.board;
    if (!s.hasBox[square])
        return false;
    for (int d = 0; d < 4; ++d) {
        int n = square + b.offset[d];
        if (s.corralSeen[n] == s.corralStamp && (which < 0 || s.corralId[n] == which))
            return true;
    }
    return false;
}

bool inCorral(const Search& s, int square, int which) {
    return s.corralSeen[square] == s.corralStamp && (which < 0 || s.corralId[square] == which);
}

// Fills s.corralMoves with the corral's pushes; false when it is no such
// corral. A box that blocks a push of the fence joins it: it must then itself
// be unable to move before a push of the fence, and it is the fence's pushes
// into the corral that come first all the same.
void joinFence(Search& s, int square) {
    if (s.fenceMark[square] != s.fenceStamp) {
        s.fenceMark[square] = s.fenceStamp;
        s.fence.push_back(-(square + 1));
    }
}

bool corralPushes(Search& s, const uint16_t* boxes, int which) {
    const Board& b = *s.board;
    s.corralMoves.clear();
    s.fence.clear();
    ++s.fenceStamp;
    for (int i = 0; i < s.boxCount; ++i)
        if (corralFenceBox(s, boxes[i], which)) {
            s.fenceMark[boxes[i]] = s.fenceStamp;
            s.fence.push_back(i);
        }
    bool needed = false;
    for (size_t k = 0; k < s.fence.size(); ++k) {
        int entry = s.fence[k];
        int box = entry >= 0 ? boxes[entry] : -entry - 1;
        needed = needed || !b.goal[box];
        for (int d = 0; d < 4; ++d) {
            int to = box + b.offset[d], from = box - b.offset[d];
            if (b.wall[to] || b.dead[to] || b.wall[from] || inCorral(s, from, which) ||
                s.fenceMark[to] == s.fenceStamp || s.fenceMark[from] == s.fenceStamp)
                continue;
            if (s.hasBox[to] || s.hasBox[from]) {
                joinFence(s, s.hasBox[to] ? to : from);
                continue;
            }
            if (entry < 0 || !inCorral(s, to, which) || s.reach[from] != s.reachStamp)
                return false;
            s.corralMoves.push_back(uint16_t(entry * 4 + d));
        }
    }
    if (!needed && s.boxCount == s.goalCount)
        for (int square = 0; square < b.squares && !needed; ++square)
            needed = inCorral(s, square, which) && b.goal[square];
    return needed;
}

// A corral's boxes alone on the floor, every other box taken away, must
// still either open the corral to the player or all stand on goals: taking
// boxes away only frees the others, so a search of those few boxes that
// exhausts without doing either proves the position lost. It gives up, and
// proves nothing, past CORRAL_MOST_STATES positions.
const int CORRAL_MOST_BOXES = 10;
const uint32_t CORRAL_MOST_STATES = 1000;
const uint32_t CORRAL_SLOTS = 4096;
static_assert(CORRAL_MOST_STATES < CORRAL_SLOTS, "the small search's table must never fill");
const int CORRAL_RECORD = CORRAL_MOST_BOXES + 3;
// The answers kept take a thirty-second of the search's memory, in a
// power of two of records: a level's corrals come back in many positions.
const uint32_t CORRAL_FEWEST_ANSWERS = 1u << 10, CORRAL_MOST_ANSWERS = 1u << 20;

uint64_t stateHash(const uint16_t* state, int length) {
    uint64_t hash = 0;
    for (int i = 0; i < length; ++i)
        hash = (hash ^ state[i]) * 0x100000001B3ull;
    // The multiply carries a square only a few bits up, and the tables take
    // their slot from the middle bits: without this the last squares of a
    // state hardly moved its slot, and the small search probed ten slots a
    // state.
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 32);
}

// Adds the state to the small search's table; false when it was there.
bool addAlone(Search& s, const uint16_t* state, int length, uint32_t* count) {
    uint64_t hash = stateHash(state, length);
    for (uint32_t slot = uint32_t(hash >> 20) & (CORRAL_SLOTS - 1);; slot = (slot + 1) & (CORRAL_SLOTS - 1)) {
        if (s.aloneSlotStamp[slot] != s.aloneStamp) {
            s.aloneSlotStamp[slot] = s.aloneStamp;
            s.aloneSlots[slot] = *count;
            memcpy(&s.aloneStates[size_t(*count) * length], state, 2 * length);
            ++*count;
            return true;
        }
        if (!memcmp(&s.aloneStates[size_t(s.aloneSlots[slot]) * length], state, 2 * length))
            return false;
    }
}

// The boxes searched, sorted, into chosen: the fence, then as many as there
// is room for of the boxes that touch it, which hem the fence in; any boxes
// would prove a loss as well. 0 when the fence is too long or all on goals.
int corralBoxes(Search& s, const uint16_t* boxes, int which, uint16_t* chosen) {
    const Board& b = *s.board;
    int k = 0;
    bool allOnGoals = true;
    ++s.fenceStamp;
    for (int i = 0; i < s.boxCount; ++i)
        if (corralFenceBox(s, boxes[i], which)) {
            if (k == CORRAL_MOST_BOXES)
                return 0;
            chosen[k++] = boxes[i];
            s.fenceMark[boxes[i]] = s.fenceStamp;
            allOnGoals = allOnGoals && b.goal[boxes[i]];
        }
    if (allOnGoals)
        return 0;
    int fence = k;
    for (int i = 0; i < s.boxCount && k < CORRAL_MOST_BOXES; ++i) {
        int box = boxes[i];
        bool touches = false;
        for (int d = 0; d < 4; ++d)
            touches = touches || s.fenceMark[box + b.offset[d]] == s.fenceStamp;
        if (touches && s.fenceMark[box] != s.fenceStamp)
            chosen[k++] = uint16_t(box);
    }
    for (int i = fence; i < k; ++i)
        for (int j = i; j > 0 && chosen[j] < chosen[j - 1]; --j)
            std::swap(chosen[j], chosen[j - 1]);
    return k;
}

// The player's floor after a push of the small search, worked out from the
// floor before it (aloneReach) where that is sure, as a walk costs the most:
// the push leaves that floor whole when it goes away from it or when the
// squares around the box's new square stay joined; the player's floor is
// then that, less the new square, with the box's old square, unless a side
// of the old square opens onto other floor: the corral, which ends the
// search, or floor only a walk can tell. False when it must walk; else the
// child's lowest square, or whether the corral opened.
bool openedWithoutWalk(Search& s, int box, int to, int lowest, int which, uint16_t* player, bool* done) {
    const Board& b = *s.board;
    if (s.aloneReach[to] == s.aloneReachStamp && (to == lowest || !joinedAround(b, s.hasBox, to)))
        return false;
    if (inCorral(s, box, which)) {
        *done = true;
        return true;
    }
    for (int d = 0; d < 4; ++d) {
        int side = box + b.offset[d];
        if (b.wall[side] || s.hasBox[side] || s.aloneReach[side] == s.aloneReachStamp)
            continue;
        if (!inCorral(s, side, which))
            return false;
        *done = true;
        return true;
    }
    *player = uint16_t(std::min(lowest, box));
    return true;
}

bool corralDeadlock(Search& s, const uint16_t* boxes, int player, int which) {
    const Board& b = *s.board;
    uint16_t state[CORRAL_MOST_BOXES + 1];
    int k = corralBoxes(s, boxes, which, state + 1);
    if (k == 0)
        return false;
    // The player's square among all the boxes tells which part of the floor
    // it has with these boxes alone, so it keys the answer without a walk.
    int length = k + 1;
    state[0] = uint16_t(player);
    size_t slot = (stateHash(state, length) >> 24) & (s.corralAnswers.size() / CORRAL_RECORD - 1);
    uint16_t* answer = &s.corralAnswers[slot * CORRAL_RECORD];
    if (answer[0] == length && !memcmp(answer + 2, state, 2 * length))
        return answer[1] != 0;
    answer[0] = uint16_t(length);
    memcpy(answer + 2, state, 2 * length);
    // Breadth first over the boxes alone, the player's part normalised to
    // its lowest square as in the search itself.
    s.corralSquares.clear();
    for (int square = 0; square < b.squares; ++square)
        if (inCorral(s, square, which))
            s.corralSquares.push_back(uint16_t(square));
    s.hasBox.swap(s.aloneBox);
    for (int j = 1; j < length; ++j)
        s.hasBox[state[j]] = 1;
    ++s.childStamp;
    state[0] = walk(s, player, s.childReach, s.childStamp);
    ++s.aloneStamp;
    uint32_t count = 0;
    addAlone(s, state, length, &count);
    bool lost = true;
    for (uint32_t head = 0; head < count && lost; ++head) {
        memcpy(state, &s.aloneStates[size_t(head) * length], 2 * length);
        for (int j = 1; j < length; ++j)
            s.hasBox[state[j]] = 1;
        ++s.aloneReachStamp;
        walk(s, state[0], s.aloneReach, s.aloneReachStamp);
        for (int j = 1; j < length && lost; ++j)
            for (int d = 0; d < 4 && lost; ++d) {
                int box = state[j], to = box + b.offset[d], from = box - b.offset[d];
                if (s.aloneReach[from] != s.aloneReachStamp || b.wall[to] || s.hasBox[to] || b.dead[to])
                    continue;
                s.hasBox[box] = 0;
                s.hasBox[to] = 1;
                if (!freezeDeadlock(s, to, false)) {
                    uint16_t child[CORRAL_MOST_BOXES + 1];
                    memcpy(child, state, 2 * length);
                    child[j] = uint16_t(to);
                    for (int i = j; i > 1 && child[i] < child[i - 1]; --i)
                        std::swap(child[i], child[i - 1]);
                    for (int i = j; i + 1 < length && child[i] > child[i + 1]; ++i)
                        std::swap(child[i], child[i + 1]);
                    bool done = true;
                    for (int i = 1; i < length; ++i)
                        done = done && b.goal[child[i]];
                    if (!done && !openedWithoutWalk(s, box, to, state[0], which, &child[0], &done)) {
                        ++s.childStamp;
                        child[0] = walk(s, box, s.childReach, s.childStamp);
                        for (uint16_t square : s.corralSquares)
                            done = done || s.childReach[square] == s.childStamp;
                    }
                    if (done || (addAlone(s, child, length, &count) && count == CORRAL_MOST_STATES))
                        lost = false;
                }
                s.hasBox[to] = 0;
                s.hasBox[box] = 1;
            }
        for (int j = 1; j < length; ++j)
            s.hasBox[state[j]] = 0;
    }
    s.hasBox.swap(s.aloneBox);
    answer[1] = lost;
    return lost;
}

void choosePushes(Search& s, const uint16_t* boxes, int player) {
    const Board& b = *s.board;
    s.moves.clear();
    for (int i = 0; i < s.boxCount; ++i) {
        int box = boxes[i];
        for (int d = 0; d < 4; ++d) {
            int to = box + b.offset[d], from = box - b.offset[d];
            if (s.reach[from] == s.reachStamp && !b.wall[to] && !s.hasBox[to] && !b.dead[to])
                s.moves.push_back(uint16_t(i * 4 + d));
        }
    }
    // Label the unreachable floor next to boxes, part by part.
    ++s.corralStamp;
    int parts = 0;
    for (int i = 0; i < s.boxCount; ++i)
        for (int d = 0; d < 4; ++d) {
            int first = boxes[i] + b.offset[d];
            if (b.wall[first] || s.hasBox[first] || s.reach[first] == s.reachStamp ||
                s.corralSeen[first] == s.corralStamp)
                continue;
            size_t tail = 0;
            s.queue[tail++] = uint16_t(first);
            s.corralSeen[first] = s.corralStamp;
            s.corralId[first] = parts;
            for (size_t head = 0; head < tail; ++head)
                for (int e = 0; e < 4; ++e) {
                    int n = s.queue[head] + b.offset[e];
                    if (!b.wall[n] && !s.hasBox[n] && s.corralSeen[n] != s.corralStamp) {
                        s.corralSeen[n] = s.corralStamp;
                        s.corralId[n] = parts;
                        s.queue[tail++] = uint16_t(n);
                    }
                }
            ++parts;
        }
    // A corral lost for good leaves the position nothing worth pushing.
    for (int which = 0; which < parts; ++which)
        if (corralDeadlock(s, boxes, player, which)) {
            s.moves.clear();
            return;
        }
    bool found = false;
    for (int which = parts > 1 ? -1 : 0; which < parts; ++which) {
        if (!corralPushes(s, boxes, which))
            continue;
        if (!found || s.corralMoves.size() < s.bestMoves.size()) {
            s.bestMoves.swap(s.corralMoves);
            found = true;
        }
    }
    if (found)
        s.moves.swap(s.bestMoves);
}

// Goals in the order they can be filled: taking boxes off a full set of
// goals, those the player can walk up to and pull one square away come off
// first, so they are the ones to fill last. Goals in the open all come off
// at once. When the player's own square is a goal, or no box can be reached
// that way, the pull alone decides.
void layGoals(Search& s) {
    const Board& b = *s.board;
    s.goalLayer.assign(b.squares, -1);
    std::vector<uint8_t> boxed(b.squares, 0);
    for (uint16_t g : b.goals)
        boxed[g] = 1;
    std::vector<uint16_t> left(b.goals), going;
    int layer = 0;
    going.reserve(left.size());
    std::vector<uint8_t> reached(b.squares, 0);
    std::vector<int> queue;
    for (; !left.empty(); ++layer) {
        // Where the player can walk with the goals still boxed.
        std::fill(reached.begin(), reached.end(), 0);
        bool aware = !boxed[b.player];
        if (aware) {
            queue.assign(1, b.player);
            reached[b.player] = 1;
            for (size_t head = 0; head < queue.size(); ++head)
                for (int d = 0; d < 4; ++d) {
                    int n = queue[head] + b.offset[d];
                    if (!b.wall[n] && !boxed[n] && !reached[n]) {
                        reached[n] = 1;
                        queue.push_back(n);
                    }
                }
        }
        for (int pass = aware ? 0 : 1; pass < 2 && going.empty(); ++pass)
            for (uint16_t g : left)
                for (int d = 0; d < 4; ++d) {
                    int near = g + b.offset[d], far = near + b.offset[d];
                    if (!b.wall[near] && !boxed[near] && !b.wall[far] && !boxed[far] &&
                        (pass == 1 || reached[near])) {
                        going.push_back(g);
                        break;
                    }
                }
        if (going.empty())
            going = left;
        for (uint16_t g : going) {
            s.goalLayer[g] = layer;
            boxed[g] = 0;
            left.erase(std::find(left.begin(), left.end(), g));
        }
        going.clear();
    }
    s.layerSize.assign(layer, 0);
    s.layerFilled.assign(layer, 0);
    for (uint16_t g : b.goals)
        ++s.layerSize[s.goalLayer[g]];
}

// Boxes on goals whose turn has come: a goal counts once every goal to be
// filled before it is filled.
int packedBoxes(Search& s, const uint16_t* boxes) {
    std::fill(s.layerFilled.begin(), s.layerFilled.end(), 0);
    for (int i = 0; i < s.boxCount; ++i)
        if (s.goalLayer[boxes[i]] >= 0)
            ++s.layerFilled[s.goalLayer[boxes[i]]];
    int packed = 0;
    for (int layer = int(s.layerSize.size()) - 1; layer >= 0; --layer) {
        packed += s.layerFilled[layer];
        if (s.layerFilled[layer] < s.layerSize[layer])
            break;
    }
    return packed;
}

// How many parts the boxes cut the floor into, counting up to MOST_PARTS.
// The player's part has just been walked (childReach), so it counts as one
// without being walked again.
int floorParts(Search& s) {
    const Board& b = *s.board;
    ++s.partStamp;
    int parts = 1;
    for (int square = 0; square < b.squares; ++square) {
        if (b.wall[square] || s.hasBox[square] || s.partSeen[square] == s.partStamp ||
            s.childReach[square] == s.childStamp)
            continue;
        ++parts;
        walk(s, square, s.partSeen, s.partStamp);
    }
    return std::min(parts, MOST_PARTS);
}

uint16_t cellFor(Search& s, int packed, int parts) {
    int key = packed * MOST_PARTS + std::max(parts, 1) - 1;
    if (s.cellOfKey[key] < 0) {
        s.cellOfKey[key] = int(s.cells.size());
        s.cells.push_back(Cell{key, {}});
        s.table->openBytes += sizeof(Cell);
    }
    return uint16_t(s.cellOfKey[key]);
}

int cellPacked(const Search& s, const Node& n) { return s.cells[n.cell].key / MOST_PARTS; }
int cellParts(const Search& s, const Node& n) { return s.cells[n.cell].key % MOST_PARTS + 1; }

// What a push from `parent` to a position with these features adds to the
// detours of the path.
int detour(const Search& s, const Node& parent, int packed, int parts, int bound) {
    bool better = packed > cellPacked(s, parent) || parts < cellParts(s, parent) || bound < parent.bound;
    return better ? 0 : 1;
}

uint64_t cellEntry(const Node& n, uint32_t index) {
    return uint64_t(n.detours) << 48 | uint64_t(n.bound) << 32 | index;
}

// The next cell in turn that has a position open; NONE when none has.
uint32_t takeFromCells(Search& s) {
    for (size_t tried = 0; tried < s.cells.size(); ++tried) {
        Cell& c = s.cells[s.cellTurn++ % s.cells.size()];
        while (!c.open.empty()) {
            std::pop_heap(c.open.begin(), c.open.end(), std::greater<uint64_t>());
            uint64_t entry = c.open.back();
            c.open.pop_back();
            uint32_t index = uint32_t(entry);
            Node& n = nodeAt(*s.table, index);
            if (!n.closed && cellEntry(n, index) == entry)
                return index;
        }
    }
    return NONE;
}

const int SMALLEST_ROOM = 3;

// Rooms are the groups of at least SMALLEST_ROOM goals side by side; their
// doors are the floor beside them.
void findRooms(Search& s) {
    const Board& b = *s.board;
    s.roomOf.assign(b.squares, -1);
    s.roomGoals.clear();
    std::vector<int> group(b.squares, -1);
    for (uint16_t g : b.goals) {
        if (group[g] >= 0)
            continue;
        std::vector<uint16_t> goals(1, g);
        group[g] = int(s.roomGoals.size());
        for (size_t head = 0; head < goals.size(); ++head)
            for (int d = 0; d < 4; ++d) {
                int n = goals[head] + b.offset[d];
                if (b.goal[n] && group[n] < 0) {
                    group[n] = group[g];
                    goals.push_back(uint16_t(n));
                }
            }
        s.roomGoals.push_back(goals);
    }
    std::vector<std::vector<uint16_t>> rooms;
    for (std::vector<uint16_t>& goals : s.roomGoals) {
        if (goals.size() < size_t(SMALLEST_ROOM))
            continue;
        int room = int(rooms.size());
        for (uint16_t g : goals)
            s.roomOf[g] = room;
        for (uint16_t g : goals)
            for (int d = 0; d < 4; ++d) {
                int n = g + b.offset[d];
                if (!b.wall[n] && !b.goal[n] && s.roomOf[n] < 0)
                    s.roomOf[n] = room;
            }
        rooms.push_back(goals);
    }
    s.roomGoals.swap(rooms);
    s.pathSeen.assign(size_t(b.squares) * 4, 0);
    s.pathFrom.assign(size_t(b.squares) * 4, 0);
    s.pathQueue.assign(size_t(b.squares) * 4, 0);
    s.pathStamp = 0;
    s.macroDirections.clear();
    s.roomMoves.clear();
}

// The pushes that take the box on `start`, the player on its side `side`,
// through its room to the goal the room needs next, the other boxes
// standing; false when it is there already or cannot get there.
bool roomPath(Search& s, int start, int side) {
    const Board& b = *s.board;
    int room = s.roomOf[start];
    int deepest = -1;
    for (uint16_t g : s.roomGoals[room])
        if (!s.hasBox[g])
            deepest = std::max(deepest, s.goalLayer[g]);
    if (deepest < 0 || (b.goal[start] && s.goalLayer[start] >= deepest))
        return false;
    ++s.pathStamp;
    s.hasBox[start] = 0;
    size_t tail = 0;
    uint32_t first = uint32_t(start * 4 + side);
    s.pathQueue[tail++] = first;
    s.pathSeen[first] = s.pathStamp;
    uint32_t found = NONE;
    for (size_t head = 0; head < tail && found == NONE; ++head) {
        uint32_t state = s.pathQueue[head];
        int square = int(state / 4);
        s.hasBox[square] = 1;
        ++s.partStamp;
        walk(s, square + b.offset[state % 4], s.partSeen, s.partStamp);
        for (int e = 0; e < 4; ++e)
            if (s.partSeen[square + b.offset[e]] == s.partStamp)
                s.pathSeen[square * 4 + e] = s.pathStamp;
        for (int d = 0; d < 4 && found == NONE; ++d) {
            int to = square + b.offset[d];
            if (s.partSeen[square - b.offset[d]] != s.partStamp || b.wall[to] || s.hasBox[to] ||
                b.dead[to] || s.roomOf[to] != room)
                continue;
            uint32_t next = uint32_t(to * 4 + (d + 2) % 4);
            if (s.pathSeen[next] == s.pathStamp)
                continue;
            s.pathSeen[next] = s.pathStamp;
            s.pathFrom[next] = int(state);
            s.pathQueue[tail++] = next;
            if (b.goal[to] && s.goalLayer[to] == deepest)
                found = next;
        }
        s.hasBox[square] = 0;
    }
    s.hasBox[start] = 1;
    if (found == NONE)
        return false;
    s.pathTaken.clear();
    for (uint32_t state = found; state != first; state = uint32_t(s.pathFrom[state]))
        s.pathTaken.push_back(uint8_t((state % 4 + 2) % 4));
    std::reverse(s.pathTaken.begin(), s.pathTaken.end());
    return true;
}

void pushCell(Search& s, uint32_t index);

void pushOpen(Search& s, uint32_t index) {
    for (int k = 0; k < s.queueCount; ++k)
        addToQueue(*s.table, s.queues[k], index);
    if (!s.cells.empty())
        pushCell(s, index);
}

void pushCell(Search& s, uint32_t index) {
    Node& n = nodeAt(*s.table, index);
    std::vector<uint64_t>& open = s.cells[n.cell].open;
    size_t before = open.capacity();
    open.push_back(cellEntry(n, index));
    std::push_heap(open.begin(), open.end(), std::greater<uint64_t>());
    s.table->openBytes += (open.capacity() - before) * 8;
}

bool allOnGoals(const Search& s, const uint16_t* boxes) {
    for (int i = 0; i < s.boxCount; ++i)
        if (!s.board->goal[boxes[i]])
            return false;
    return true;
}

// A move through a room is written down push by push for the solution:
// `pushes` in all, the first ones in direction d, then the room's path.
void noteRoomMove(Search& s, uint32_t node, int d, int pushes, const uint8_t* path, int pathLength) {
    Search::RoomMove move = {node, uint32_t(s.macroDirections.size()), uint32_t(pushes)};
    size_t before = s.macroDirections.capacity() + s.roomMoves.capacity() * sizeof(move);
    s.macroDirections.insert(s.macroDirections.end(), pushes - pathLength, uint8_t(d));
    s.macroDirections.insert(s.macroDirections.end(), path, path + pathLength);
    s.roomMoves.push_back(move);
    s.table->openBytes += s.macroDirections.capacity() + s.roomMoves.capacity() * sizeof(move) - before;
}

// How a push went on: no further than a corridor, or through a room (only
// when asked `viaRoom`) to a position kept, or to one dropped as lost.
enum PushEnd { PUSH_PLAIN, PUSH_THROUGH_ROOM, PUSH_ROOM_LOST };

// Works out the push into s.out, unless it loses the level.
PushEnd workOutPush(Search& s, uint32_t parent, int boxIndex, int d, bool viaRoom) {
    const Board& b = *s.board;
    const Node& p = nodeAt(*s.table, parent);
    const uint16_t* boxes = boxesAt(*s.table, parent);
    int from = boxes[boxIndex], to = from + b.offset[d];
    int run = 1;
    if (s.macros) {
        // In a corridor one square wide the box can only go on, and the
        // player behind it has nothing else to do there.
        int across1 = b.offset[(d + 1) % 4], across2 = b.offset[(d + 3) % 4];
        auto inCorridor = [&](int square) {
            return b.wall[square + across1] && b.wall[square + across2];
        };
        while (run < 255 && !b.goal[to] && inCorridor(to)) {
            int next = to + b.offset[d];
            if (b.wall[next] || s.hasBox[next] || b.dead[next] || (s.keepPushes && !inCorridor(next)))
                break;
            to = next;
            ++run;
        }
        if (run > 1)
            ++s.macroPushes;
    }
    s.hasBox[from] = 0;
    s.hasBox[to] = 1;
    int last = d;  // the direction of the move's last push
    bool throughRoom = false;
    if (viaRoom && s.macros && s.roomOf[to] >= 0 && roomPath(s, to, (d + 2) % 4)) {
        throughRoom = true;
        s.hasBox[to] = 0;
        for (uint8_t e : s.pathTaken)
            to += b.offset[e];
        s.hasBox[to] = 1;
        last = s.pathTaken.back();
        run += int(s.pathTaken.size());
        ++s.macroPushes;
    }
    PushEnd end = throughRoom ? PUSH_THROUGH_ROOM : PUSH_PLAIN;
    if (freezeDeadlock(s, to, true)) {
        s.hasBox[to] = 0;
        s.hasBox[from] = 1;
        return throughRoom ? PUSH_ROOM_LOST : PUSH_PLAIN;
    }
    size_t at = s.out.boxes.size();
    s.out.boxes.resize(at + s.boxCount);
    uint16_t* moved = &s.out.boxes[at];
    moveBox(boxes, s.boxCount, boxIndex, to, moved);
    ++s.childStamp;
    Child c = {};
    c.parent = parent;
    c.player = walk(s, to - b.offset[last], s.childReach, s.childStamp);
    c.hash = p.hash ^ s.playerKey[p.player] ^ s.boxKey[from] ^ s.boxKey[to] ^ s.playerKey[c.player];
    c.from = uint16_t(from);
    c.direction = uint8_t(d);
    c.throughRoom = throughRoom;
    c.run = run;
    c.bound = -1;
    c.path = uint32_t(s.out.paths.size());
    if (!s.lookUp || findNode(*s.table, c.hash, c.player, moved) == NONE) {
        // The moved box's row changes; the other rows keep their costs, the
        // player being on the same side of each of them as before.
        Matching& m = s.childMatch;
        const Matching& pm = s.parentMatch;
        m.cost = pm.cost;
        m.u = pm.u;
        m.v = pm.v;
        m.column = pm.column;
        int row = boxIndex + 1;
        fillRow(s, m, boxIndex, to, (last + 2) % 4);
        for (int j = 1; j <= s.goalCount; ++j)
            if (m.column[j] == row)
                m.column[j] = 0;
        long long lowest = BIG * 4;
        for (int j = 1; j <= s.goalCount; ++j)
            lowest = std::min(lowest, m.cost[size_t(boxIndex) * s.goalCount + j - 1] - m.v[j]);
        m.u[row] = lowest;
        assignRow(s, m, row);
        c.bound = matchingCost(s, m);
        if (!s.cellOfKey.empty() && c.bound < BIG) {
            c.packed = packedBoxes(s, moved);
            c.parts = floorParts(s);
        }
    }
    if (c.bound >= BIG) {
        s.out.boxes.resize(at);  // no goal for some box: lost
    } else {
        if (throughRoom) {
            c.pathLength = uint32_t(s.pathTaken.size());
            s.out.paths.insert(s.out.paths.end(), s.pathTaken.begin(), s.pathTaken.end());
        }
        s.out.list.push_back(c);
    }
    s.hasBox[to] = 0;
    s.hasBox[from] = 1;
    return end;
}

// Stores a push worked out, or the shorter way it found to a position known.
void storeChild(Search& s, const Child& c, const uint16_t* boxes, const uint8_t* path) {
    const Node p = nodeAt(*s.table, c.parent);
    int pushes = p.pushes + c.run;
    uint32_t known = findNode(*s.table, c.hash, c.player, boxes);
    if (known != NONE) {
        Node& n = nodeAt(*s.table, known);
        if (!s.cells.empty()) {
            int detours = p.detours + detour(s, p, cellPacked(s, n), cellParts(s, n), n.bound);
            if (detours < n.detours) {
                n.detours = uint16_t(detours);
                // Its entry in the cell no longer matches: it needs another.
                if (!n.closed && pushes >= n.pushes)
                    pushCell(s, known);
            }
        }
        if (pushes < n.pushes) {
            n.pushes = uint16_t(pushes);
            n.parent = c.parent;
            n.from = c.from;
            n.direction = c.direction;
            n.run = uint8_t(c.throughRoom ? 0 : c.run);
            if (c.throughRoom)
                noteRoomMove(s, known, c.direction, c.run, path, int(c.pathLength));
            n.closed = 0;
            pushOpen(s, known);
        }
        return;
    }
    if (c.bound < 0)
        return;  // known when worked out, and the table forgets nothing: never here
    if (pushes + c.bound >= FAR) {
        s.table->full = true;  // beyond what a position records: give up rather than drop it
        return;
    }
    Node child = movedNode(c.hash, c.parent, c.player, pushes, int(c.bound), c.from, c.direction);
    child.run = uint8_t(c.throughRoom ? 0 : c.run);
    if (!s.cells.empty()) {
        child.cell = cellFor(s, c.packed, c.parts);
        child.detours = uint16_t(p.detours + detour(s, p, c.packed, c.parts, int(c.bound)));
    }
    uint32_t index = addNode(*s.table, child, boxes);
    if (index == NONE)
        return;
    if (c.throughRoom)
        noteRoomMove(s, index, c.direction, c.run, path, int(c.pathLength));
    if (s.pulls)
        s.metPull = findNode(s.pulls->table, c.hash, c.player, boxes);
    if (s.metPull != NONE || (c.bound == 0 && !s.request->fewestPushes && allOnGoals(s, boxes)))
        s.solution = index;
    else
        pushOpen(s, index);
}

// Works out the pushes worth making from a position, into s.out.
void workOut(Search& s, uint32_t index) {
    const Board& b = *s.board;
    const uint16_t* boxes = boxesAt(*s.table, index);
    for (int i = 0; i < s.boxCount; ++i)
        s.hasBox[boxes[i]] = 1;
    ++s.reachStamp;
    walk(s, nodeAt(*s.table, index).player, s.reach, s.reachStamp);
    for (int i = 0; i < s.boxCount; ++i)
        fillRow(s, s.parentMatch, i, boxes[i], playerSide(s, boxes[i], s.reach, s.reachStamp));
    startMatching(s, s.parentMatch);
    choosePushes(s, boxes, nodeAt(*s.table, index).player);
    // A box that can go into its room now goes there first: the other
    // pushes wait until no box can, unless every push is kept.
    auto intoRoom = [&](uint16_t move) {
        int box = boxes[move / 4];
        return s.macros && s.roomOf[box + b.offset[move % 4]] >= 0 && s.roomOf[box] < 0;
    };
    auto push = [&](uint16_t move) {
        PushEnd end = workOutPush(s, index, move / 4, move % 4, true);
        if (end != PUSH_PLAIN && s.keepPushes)
            workOutPush(s, index, move / 4, move % 4, false);
        return end == PUSH_THROUGH_ROOM && !s.keepPushes;
    };
    bool roomed = false;
    for (size_t k = 0; k < s.moves.size(); ++k)
        if (intoRoom(s.moves[k]))
            roomed = push(s.moves[k]) || roomed;
    for (size_t k = 0; k < s.moves.size() && !roomed; ++k)
        if (!intoRoom(s.moves[k]))
            push(s.moves[k]);
    for (int i = 0; i < s.boxCount; ++i)
        s.hasBox[boxes[i]] = 0;
}

// Stores pushes worked out, until a solution or a full table.
void storeChildren(Search& s, Children& children) {
    for (size_t k = 0; k < children.list.size() && s.solution == NONE && !s.table->full; ++k) {
        const Child& c = children.list[k];
        storeChild(s, c, &children.boxes[k * s.boxCount], children.paths.data() + c.path);
    }
    children.list.clear();
    children.boxes.clear();
    children.paths.clear();
}

// Prepares a stage for the search and as many hands: each of them keeps its
// own small tables, the answers about corrals taking their share.
void prepare(Search& s, const Board& board, const SolveRequest& request, int hands) {
    s.board = &board;
    s.request = &request;
    s.boxCount = int(board.boxes.size());
    s.goalCount = int(board.goals.size());
    startPositions(*s.table, s.boxCount, request.memoryBytes);
    s.macroPushes = 0;
    s.solution = NONE;
    s.pulls = nullptr;
    s.pulling = false;
    s.metPull = NONE;
    s.crew = nullptr;
    s.lookUp = true;
    int n = board.squares;
    uint64_t seed = 0x5EED5EEDull;
    s.boxKey.resize(n);
    s.playerKey.resize(n);
    for (int i = 0; i < n; ++i) {
        s.boxKey[i] = mix(&seed);
        s.playerKey[i] = mix(&seed);
    }
    s.hasBox.assign(n, 0);
    s.reach.assign(n, 0);
    s.childReach.assign(n, 0);
    s.reachStamp = s.childStamp = 0;
    s.queue.assign(n, 0);
    s.childBoxes.assign(s.boxCount, 0);
    s.marked.assign(n, 0);
    s.corralSeen.assign(n, 0);
    s.corralId.assign(n, 0);
    s.corralStamp = 0;
    s.fenceMark.assign(n, 0);
    s.fenceStamp = 0;
    s.fence.reserve(s.boxCount);
    s.aloneBox.assign(n, 0);
    s.aloneStates.assign(size_t(CORRAL_MOST_STATES) * (CORRAL_MOST_BOXES + 1), 0);
    s.aloneSlots.assign(CORRAL_SLOTS, 0);
    s.aloneSlotStamp.assign(CORRAL_SLOTS, 0);
    s.aloneStamp = 0;
    s.aloneReach.assign(n, 0);
    s.aloneReachStamp = 0;
    s.corralSquares.reserve(n);
    size_t answers = CORRAL_FEWEST_ANSWERS;
    while (answers < CORRAL_MOST_ANSWERS &&
           (answers * 2) * CORRAL_RECORD * sizeof(uint16_t) <= request.memoryBytes / 32 / (hands + 1))
        answers *= 2;
    s.corralAnswers.assign(answers * CORRAL_RECORD, 0);
    for (Matching* m : {&s.parentMatch, &s.childMatch}) {
        m->cost.assign(size_t(s.boxCount) * s.goalCount, 0);
        m->u.assign(s.boxCount + 1, 0);
        m->v.assign(s.goalCount + 1, 0);
        m->column.assign(s.goalCount + 1, 0);
        m->way.assign(s.goalCount + 1, 0);
        m->lowest.assign(s.goalCount + 1, 0);
        m->reachedAt.assign(s.goalCount + 1, 0);
        m->used.assign(s.goalCount + 1, 0);
        m->rowDone.assign(s.boxCount + 1, 0);
    }
    findRooms(s);
    s.cells.clear();
    s.cellTurn = 0;
    s.partSeen.assign(n, 0);
    s.partStamp = 0;
    if (!request.fewestPushes) {
        layGoals(s);
        s.cellOfKey.assign(size_t(s.boxCount + 1) * MOST_PARTS, -1);
    }
    // Some 115 bytes of tables for every square, the board's own included.
    uint64_t own = uint64_t(n) * 120 + uint64_t(s.boxCount) * s.goalCount * 16 + s.corralAnswers.size() * 2 +
                   s.aloneStates.size() * 2 + uint64_t(CORRAL_SLOTS) * 8;
    s.table->fixedBytes = board.distance.size() * 2 + board.anySide.size() * 2 + own * (hands + 1);
}

enum StageEnd { STAGE_SOLVED, STAGE_EXHAUSTED, STAGE_STOPPED };

// Positions the search from the end expands for each one expanded here. Its
// are several times cheaper, but while it grows it takes most of the time;
// so it grows for the first third of the time at most, and from then on it
// is only there to be met.
const int PULLS_PER_PUSH = 32;
const double PULLS_SHARE_OF_TIME = 1.0 / 3;
// With hands the search from the end has the search's own thread while the
// hands work, taken in small steps so that the hands never wait long.
const int PULLS_A_TURN = 8;

bool meetsForward(void* context, uint64_t hash, uint16_t player, const uint16_t* boxes) {
    Search& s = *static_cast<Search*>(context);
    uint32_t known = findNode(*s.table, hash, player, boxes);
    if (known != NONE)
        s.solution = known;
    return known != NONE;
}

// A search from the end that filled its memory, ran out, or had its share of
// the time, is still there to be met.
void stepPulls(Search& s, int count) {
    if (s.pulling && s.solution == NONE && !stepBackward(*s.pulls, count, meetsForward, &s)) {
        s.metPull = s.pulls->met;
        s.pulling = false;
    }
}

// Whether the stage is to stop, checked now and then; reports progress.
bool timeToStop(Search& s, double* nextReport) {
    double now = elapsed(s);
    if ((s.stopAt > 0 && now >= s.stopAt) || s.stop->load() || (s.request->cancel && s.request->cancel->load()))
        return true;
    if (s.stopAtPositions > 0 && s.table->nodeCount >= s.stopAtPositions)
        return true;
    if (s.stopAt > 0 && now >= s.stopAt * PULLS_SHARE_OF_TIME)
        s.pulling = false;
    if (s.stopAtPositions > 0 && s.table->nodeCount >= s.stopAtPositions * PULLS_SHARE_OF_TIME)
        s.pulling = false;
    if (now >= *nextReport && s.request->progress) {
        SolveProgress progress = {s.positionsBefore + s.table->nodeCount, tableBytes(*s.table), now};
        s.request->progress(s.request->progressContext, progress);
        *nextReport = now + 0.5;
    }
    return false;
}

// The next position to expand, closed; NONE when none is open.
uint32_t takeNext(Search& s, uint64_t* turn, uint64_t expansions) {
    int turns = s.queueCount + !s.cells.empty();
    int k = int(*turn % turns);
    if (expansions < CELLS_WAIT)
        k = int(*turn % s.queueCount);
    ++*turn;
    uint32_t index = k >= s.queueCount ? takeFromCells(s) : NONE;
    // The cells hold every position still open, as each queue does; but
    // only a queue's end is taken for the end of the search.
    if (index == NONE) {
        index = takeFromQueue(*s.table, s.queues[k % s.queueCount]);
        if (index == NONE)
            return NONE;
    }
    nodeAt(*s.table, index).closed = 1;
    return index;
}

// The search working a position out itself, on its own thread; false when
// none is open.
bool workOutNext(Search& s, uint64_t* turn, uint64_t* expansions) {
    uint32_t index = takeNext(s, turn, *expansions);
    if (index == NONE)
        return false;
    workOut(s, index);
    storeChildren(s, s.out);
    ++*expansions;
    return true;
}

// The search with hands: it hands out positions and stores what comes
// back, and with nothing else to do takes its turns from the end, or once
// those are over works a position out itself, as it does until a hand has
// come.
StageEnd runCrew(Search& s) {
    Crew& crew = *s.crew;
    int hands = int(crew.hands.size());
    uint64_t turn = 0, expansions = 0, nextCheck = 128;
    double nextReport = elapsed(s) + 0.5;
    int out = 0;  // positions with the hands
    for (;;) {
        bool busy = false, none = false, handsCame = false;
        for (int h = 0; h < hands; ++h) {
            if (!crew.ready[h].load(std::memory_order_acquire))
                continue;
            handsCame = true;
            for (;;) {
                Slot& slot = crew.slots[size_t(h) * SLOTS_PER_HAND + crew.toStore[h]];
                if (slot.state.load(std::memory_order_acquire) != SLOT_DONE)
                    break;
                storeChildren(s, slot.children);
                slot.state.store(SLOT_FREE, std::memory_order_relaxed);
                crew.toStore[h] = (crew.toStore[h] + 1) % SLOTS_PER_HAND;
                --out;
                busy = true;
                if (s.solution != NONE)
                    return STAGE_SOLVED;
                if (s.table->full)
                    return STAGE_STOPPED;
            }
            while (!none) {
                Slot& slot = crew.slots[size_t(h) * SLOTS_PER_HAND + crew.toFill[h]];
                if (slot.state.load(std::memory_order_relaxed) != SLOT_FREE)
                    break;
                uint32_t index = takeNext(s, &turn, expansions);
                if (index == NONE) {
                    none = true;
                    break;
                }
                slot.node = index;
                slot.state.store(SLOT_TO_WORK_OUT, std::memory_order_release);
                crew.toFill[h] = (crew.toFill[h] + 1) % SLOTS_PER_HAND;
                ++out;
                ++expansions;
                busy = true;
            }
        }
        // A queue found empty proves nothing while positions are out, nor
        // once a hand later in the round has brought some back: the end is
        // only an empty queue with nothing out.
        if (out == 0 && (none || !handsCame)) {
            if (!workOutNext(s, &turn, &expansions))
                return STAGE_EXHAUSTED;
            if (!handsCame)
                stepPulls(s, PULLS_PER_PUSH);
        } else if (!busy && s.pulling) {
            stepPulls(s, PULLS_A_TURN);
        } else if (!busy) {
            // Every hand has work waiting in its ring, so the search can
            // work a position out itself meanwhile, rather than spin.
            workOutNext(s, &turn, &expansions);
        }
        if (s.solution != NONE)
            return STAGE_SOLVED;
        if (s.table->full)
            return STAGE_STOPPED;
        if (expansions >= nextCheck) {
            nextCheck = expansions + 128;
            if (timeToStop(s, &nextReport))
                return STAGE_STOPPED;
        }
    }
}

StageEnd runStage(Search& s) {
    const Board& b = *s.board;
    Node root = {};
    for (int i = 0; i < s.boxCount; ++i)
        s.hasBox[b.boxes[i]] = 1;
    ++s.childStamp;
    root.player = walk(s, b.player, s.childReach, s.childStamp);
    for (int i = 0; i < s.boxCount; ++i) {
        root.hash ^= s.boxKey[b.boxes[i]];
        fillRow(s, s.parentMatch, i, b.boxes[i], playerSide(s, b.boxes[i], s.childReach, s.childStamp));
    }
    startMatching(s, s.parentMatch);
    long long bound = matchingCost(s, s.parentMatch);
    for (int i = 0; i < s.boxCount; ++i)
        s.hasBox[b.boxes[i]] = 0;
    if (bound >= BIG)
        return STAGE_EXHAUSTED;
    root.hash ^= s.playerKey[root.player];
    root.parent = NONE;
    root.bound = uint16_t(bound);
    if (!s.cellOfKey.empty()) {
        for (int i = 0; i < s.boxCount; ++i)
            s.hasBox[b.boxes[i]] = 1;
        root.cell = cellFor(s, packedBoxes(s, b.boxes.data()), floorParts(s));
        for (int i = 0; i < s.boxCount; ++i)
            s.hasBox[b.boxes[i]] = 0;
    }
    if (addNode(*s.table, root, b.boxes.data()) == NONE)
        return STAGE_STOPPED;
    pushOpen(s, 0);
    if (s.crew)
        return runCrew(s);
    uint64_t turn = 0;
    double nextReport = elapsed(s) + 0.5;
    for (uint64_t expansions = 0;;) {
        uint32_t index = takeNext(s, &turn, expansions);
        if (index == NONE)
            return STAGE_EXHAUSTED;
        if (s.request->fewestPushes && nodeAt(*s.table, index).bound == 0 &&
            allOnGoals(s, boxesAt(*s.table, index))) {
            s.solution = index;
            return STAGE_SOLVED;
        }
        workOut(s, index);
        storeChildren(s, s.out);
        stepPulls(s, PULLS_PER_PUSH);
        if (s.solution != NONE)
            return STAGE_SOLVED;
        if (s.table->full)
            return STAGE_STOPPED;
        if ((++expansions & 127) == 0 && timeToStop(s, &nextReport))
            return STAGE_STOPPED;
    }
}

// The pushes of the solution's path, spelt.
std::string spellSolution(Search& s, int* pushes) {
    const Board& b = *s.board;
    std::vector<uint32_t> path;
    for (uint32_t i = s.solution; i != 0; i = nodeAt(*s.table, i).parent)
        path.push_back(i);
    std::reverse(path.begin(), path.end());
    // Every push as the box's square and its direction.
    std::vector<std::pair<int, int>> pushed;
    for (uint32_t i : path) {
        const Node& n = nodeAt(*s.table, i);
        int box = n.from;
        if (n.run) {
            for (int k = 0; k < n.run; ++k, box += b.offset[n.direction])
                pushed.push_back({box, n.direction});
            continue;
        }
        // The node's latest move through a room is the one its path took.
        size_t r = s.roomMoves.size();
        while (s.roomMoves[--r].node != i) {
        }
        const Search::RoomMove& move = s.roomMoves[r];
        for (uint32_t k = 0; k < move.count; ++k) {
            int d = s.macroDirections[move.first + k];
            pushed.push_back({box, d});
            box += b.offset[d];
        }
    }
    if (s.metPull != NONE)
        pushesToEnd(*s.pulls, s.metPull, &pushed);
    *pushes = int(pushed.size());
    return spellPushes(b, pushed);
}

void releaseTables(Search& s) {
    releasePositions(*s.table);
    for (Queue& q : s.queues)
        releaseQueue(q);
}

// The three kinds of search. Macros skip positions, and a move through a
// room in place of the push that began it, or a box pushed out of a
// corridor in one go, loses the solution on some levels; so a search with
// macros that runs out proves nothing. The hasty search, with those macros,
// is the quicker on most levels, and where it alone solves one it mostly
// takes seconds. The keeping search keeps every push beside its macro and
// solves many levels the hasty one does not; it takes turns with a search
// from the end, which has half its memory, and stops when the two meet. The
// plain search, with no macros, runs only when a search with them ran out,
// and only the plain search's running out is a proof.
enum Stage { HASTY, KEEPING, PLAIN };

struct Together;

// One thread's searches: stages first to last, then the plain search if the
// last ran out and no other thread has taken the plain search yet.
struct Way {
    Together* together;
    Stage first, last;
    int hands;  // threads lent to each of its searches beside its own
    std::atomic<uint64_t> positions, bytes;  // for the progress shown
    SolveResult result;
};

// A level's searches: one way, or SOLVER_THREADS ways at once.
struct Together {
    const Board* board;
    const SolveRequest* request;
    std::chrono::steady_clock::time_point start;
    int count;
    Way ways[SOLVER_THREADS];
    std::atomic<bool> stop;        // a way has the answer: the others end
    std::atomic<int> answered;     // the way that found it first, -1 none
    std::atomic<bool> plainTaken;
};

void noteWay(void* context, const SolveProgress& progress) {
    Way& way = *static_cast<Way*>(context);
    way.positions.store(progress.positions);
    way.bytes.store(progress.bytes);
    const Together& t = *way.together;
    SolveProgress all = {0, 0, progress.seconds};
    for (int i = 0; i < t.count; ++i) {
        all.positions += t.ways[i].positions.load();
        all.bytes += t.ways[i].bytes.load();
    }
    if (t.request->progress)
        t.request->progress(t.request->progressContext, all);
}

// A hand's turns: the positions put in its slots, in the order of its
// ring, until the stage is over.
void lendHand(Crew& crew, int h) {
    Search& hand = crew.hands[h];
    crew.ready[h].store(true, std::memory_order_release);
    for (int k = 0;; k = (k + 1) % SLOTS_PER_HAND) {
        Slot& slot = crew.slots[size_t(h) * SLOTS_PER_HAND + k];
        while (slot.state.load(std::memory_order_acquire) != SLOT_TO_WORK_OUT)
            if (crew.over.load(std::memory_order_relaxed))
                return;
        workOut(hand, slot.node);
        std::swap(hand.out, slot.children);
        slot.state.store(SLOT_DONE, std::memory_order_release);
    }
}

struct CrewStage {
    Search* search;
    Crew* crew;
    StageEnd end;
};

void runCrewStage(void* context, int index) {
    CrewStage& stage = *static_cast<CrewStage*>(context);
    if (index > 0) {
        lendHand(*stage.crew, index - 1);
        return;
    }
    stage.end = runStage(*stage.search);
    stage.crew->over.store(true);
}

// Runs a prepared stage, on the way's hands as well when it has some.
StageEnd runWithHands(Search& search, int hands) {
    if (hands == 0)
        return runStage(search);
    Crew crew;
    crew.hands.assign(hands, search);
    for (Search& hand : crew.hands)
        hand.lookUp = false;
    crew.ready = std::vector<std::atomic<bool>>(hands);
    for (std::atomic<bool>& ready : crew.ready)
        ready.store(false);
    crew.slots = std::vector<Slot>(size_t(hands) * SLOTS_PER_HAND);
    for (Slot& slot : crew.slots)
        slot.state.store(SLOT_FREE);
    crew.toFill.assign(hands, 0);
    crew.toStore.assign(hands, 0);
    crew.over.store(false);
    search.crew = &crew;
    CrewStage stage = {&search, &crew, STAGE_STOPPED};
    search.request->runTogether(hands + 1, runCrewStage, &stage);
    search.crew = nullptr;
    for (const Search& hand : crew.hands)
        search.macroPushes += hand.macroPushes;
    return stage.end;
}

void searchWay(void* context, int index) {
    Together& t = *static_cast<Together*>(context);
    Way& way = t.ways[index];
    SolveResult& result = way.result;
    SolveRequest request = *t.request;
    request.memoryBytes /= t.count;
    request.progress = noteWay;
    request.progressContext = &way;
    Search search;
    Positions positions;
    search.table = &positions;
    search.start = t.start;
    search.stop = &t.stop;
    Pulls pulls = {};
    int none = -1;
    SolveRequest forward = request;
    forward.memoryBytes /= 2;
    for (int stage = way.first; !t.stop.load() && !(request.cancel && request.cancel->load());) {
        bool meet = stage == KEEPING && hasOneEnd(*t.board);
        prepare(search, *t.board, meet ? forward : request, way.hands);
        if (meet && startBackward(pulls, *t.board, request.memoryBytes - forward.memoryBytes, search.boxKey,
                                  search.playerKey)) {
            search.pulls = &pulls;
            search.pulling = true;
        }
        search.macros = stage != PLAIN;
        search.keepPushes = stage == KEEPING;
        search.stopAt = stage < way.last ? request.seconds / 5 : request.seconds;
        search.stopAtPositions = stage < way.last ? request.positions / 5 : request.positions;
        search.positionsBefore = result.positions;
        // Pushes made plus three times the bound, and the same with twenty
        // times: the first is thorough, the second reaches deep quickly
        // where a level has room; each solves levels the other does not.
        search.queueCount = request.fewestPushes ? 1 : 2;
        search.queues[0].weight = request.fewestPushes ? 1 : 3;
        search.queues[1].weight = 20;
        for (Queue& q : search.queues)
            q.lowest = 0;
        StageEnd end = runWithHands(search, way.hands);
        result.positions += search.table->nodeCount + (meet ? pulls.table.nodeCount : 0);
        uint64_t peak = search.table->peakBytes + (meet ? pulls.table.peakBytes : 0);
        result.peakBytes = std::max(result.peakBytes, peak);
        if (end == STAGE_SOLVED) {
            result.outcome = SOLVE_SOLVED;
            result.solution = spellSolution(search, &result.pushes);
            result.moves = int(result.solution.size());
            t.answered.compare_exchange_strong(none, index);
            t.stop.store(true);
            break;
        }
        if (end == STAGE_EXHAUSTED && (!search.macros || search.macroPushes == 0)) {
            result.outcome = SOLVE_NO_SOLUTION;
            t.answered.compare_exchange_strong(none, index);
            t.stop.store(true);
            break;
        }
        releaseTables(search);
        releasePulls(pulls);
        search.pulls = nullptr;
        search.pulling = false;
        if (stage < way.last)
            ++stage;
        else if (end == STAGE_EXHAUSTED && stage != PLAIN && !t.plainTaken.exchange(true))
            stage = PLAIN;
        else
            break;
    }
    releaseTables(search);
    releasePulls(pulls);
}

}  // namespace

SolveRequest defaultSolveRequest() {
    SolveRequest request = {};
    request.seconds = 60;
    request.memoryBytes = uint64_t(512) << 20;
    return request;
}

SolveResult solveLevel(const std::vector<std::string>& rows, const SolveRequest& request) {
    SolveResult result = {SOLVE_UNKNOWN, "", 0, 0, 0, 0, 0, ""};
    auto start = std::chrono::steady_clock::now();
    Board board;
    if (!readBoard(rows, &board, &result.problem)) {
        result.outcome = SOLVE_BAD_LEVEL;
        return result;
    }
    if (board.hopeless) {
        result.outcome = SOLVE_NO_SOLUTION;
        return result;
    }
    bool done = true;
    for (uint16_t box : board.boxes)
        done = done && board.goal[box];
    if (done) {
        result.outcome = SOLVE_SOLVED;
        return result;
    }
    measureBoard(&board);
    Together t;
    t.board = &board;
    t.request = &request;
    t.start = start;
    t.stop.store(false);
    t.answered.store(-1);
    t.plainTaken.store(false);
    // Given threads, the hasty and the keeping search run at once, each with
    // the whole time; else the hasty one has a fifth of it first.
    bool together = request.runTogether && !request.fewestPushes;
    t.count = together ? SOLVER_THREADS : 1;
    for (int i = 0; i < t.count; ++i) {
        Way& way = t.ways[i];
        way.together = &t;
        if (request.fewestPushes) {
            way.first = way.last = PLAIN;
        } else if (together) {
            way.first = way.last = i == 0 ? HASTY : KEEPING;
        } else {
            way.first = HASTY;
            way.last = KEEPING;
        }
        // Threads beyond one a way are shared out among the ways as hands.
        // A search with hands only hands out positions and stores them, so
        // a single hand would only take its place.
        way.hands = together ? request.threads / t.count - 1 : 0;
        if (way.hands < 2)
            way.hands = 0;
        way.positions.store(0);
        way.bytes.store(0);
        way.result = result;
    }
    if (together)
        request.runTogether(t.count, searchWay, &t);
    else
        searchWay(&t, 0);
    // The answer found first. The ways' tables stood at once, so their
    // peaks add up.
    for (int i = 0; i < t.count; ++i) {
        result.positions += t.ways[i].result.positions;
        result.peakBytes += t.ways[i].result.peakBytes;
    }
    int first = t.answered.load();
    const SolveResult* answer = first >= 0 ? &t.ways[first].result : &result;
    result.outcome = answer->outcome;
    result.solution = answer->solution;
    result.pushes = answer->pushes;
    result.moves = answer->moves;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}
