// A best-first search on pushes from the level's start: it stops, answering
// "unknown", when its table is full, and as the table never forgets a
// position, a search without macros that runs out of them is a proof. Here
// is one search of a level: preparing it, working out a position's pushes,
// storing them, and spelling the solution. Workers may work positions out
// beside it (push/workers.h); solve_level.cpp runs the searches of a level.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/board/lower_bound.h"
#include "solver/board/position.h"
#include "solver/board/table.h"
#include "solver/prune/corral.h"
#include "solver/prune/deadlock.h"
#include "solver/prune/room_deadlock.h"
#include "solver/push/backward.h"
#include "solver/push/macros.h"
#include "solver/push/open_lists.h"
#include "solver/solver.h"

// A push worked out from a position and not yet stored. Working it out is
// the costly part, and needs nothing written to the table; so workers lent
// to the search can work pushes out side by side while it stores them.
struct Child {
    uint32_t parent;
    uint64_t hash;
    uint16_t player, from;
    uint8_t direction;
    bool throughBay;
    int run;          // pushes the move makes
    long long bound;  // -1: the table had the position already
    int packed, parts;
    uint32_t path, pathLength;  // its bay path, in paths
};

// Pushes worked out and not yet stored, with their boxes ([child *
// boxCount]) and the paths of their moves through bays.
struct Children {
    std::vector<Child> list;
    std::vector<uint16_t> boxes;
    std::vector<uint8_t> paths;
};

struct Workers;

struct Search : Layout {
    const SolveRequest* request;
    bool useMacros;
    // Macros that keep every position a push reaches: a move through a bay
    // stands beside the push that began it instead of in its place, no push
    // waits for it, and a box pushed down a corridor stops at its last
    // square instead of coming out of it.
    bool keepPushes;
    std::chrono::steady_clock::time_point start;
    double startedAt;          // seconds from the start at which this stage began
    double stopAt;             // seconds from the start at which this stage stops; 0 never
    uint64_t stopAtPositions;  // positions stored at which it stops; 0 never
    uint64_t positionsBefore;  // stored by the earlier stages, for the progress shown
    const std::atomic<bool>* stop;  // another search of the level has the answer
    // A search from the end, taking turns with this one, or null; where the
    // two met, its position; NONE before.
    BackwardSearch* backward;
    bool backwardTurns;  // it still takes turns
    uint32_t metBackward;

    Table* table;
    Workers* workers;  // lent to it, or null
    bool lookUp;       // whether it may look positions up: not a worker, as the search stores meanwhile
    OpenLists open;
    Keys keys;
    std::vector<uint16_t> moves;  // candidate pushes: box index * 4 + direction
    Freeze freeze;
    Corrals corrals;
    RoomDeadlocks roomDead;
    Matching parentMatch, childMatch;
    Macros macros;
    uint64_t macroPushes;
    uint32_t solution;
    Children pending;  // worked out here, to be stored
};

enum StageEnd { STAGE_SOLVED, STAGE_EXHAUSTED, STAGE_STOPPED };

// All a search is asked, given whole when it is prepared (the fields of
// Search of the same names).
struct SearchSettings {
    const SolveRequest* request;
    Table* table;
    std::chrono::steady_clock::time_point start;
    const std::atomic<bool>* stop;
    int workers;  // threads lent to it, each with a copy of its small tables
    bool useMacros;
    bool keepPushes;
    double startedAt;
    double stopAt;
    uint64_t stopAtPositions;
    uint64_t positionsBefore;
};

// Prepares a search of the level, and its copies for as many workers: each
// keeps its own small tables.
void prepareSearch(Search& s, const Board& board, const SearchSettings& settings);
// Stores the level's start; false when it is lost, already solved or the
// table full, with the end that makes.
bool storeStart(Search& s, StageEnd* end);
// Stores the start and searches from it on this thread alone, until a
// solution, a proof, or a stop; runWithWorkers (workers.h) searches with
// workers beside it.
StageEnd runSearch(Search& s);
void releaseSearch(Search& s);
// The pushes of the solution's path, each as the box's square and its
// direction; and the same spelt.
void solutionPushes(Search& s, std::vector<std::pair<int, int>>* pushes);
std::string spellSolution(Search& s, int* pushes);

// Works out the pushes worth making from a position, into s.pending.
void workOut(Search& s, uint32_t index);
// Stores pushes worked out, until a solution or a full table.
void storeChildren(Search& s, Children& children);
// The search working a position out itself, on its own thread; false when
// none is open.
bool workOutNext(Search& s, uint64_t* turn, uint64_t* expansions);
// Gives the search from the end `count` positions to expand, while it
// still takes turns.
void stepFromEnd(Search& s, int count);
// Whether the search is to stop, checked now and then; reports progress.
bool timeToStop(Search& s, double* nextReport);
double elapsed(const Search& s);

// Positions the search from the end expands for each one expanded here. Its
// are several times cheaper, but while it grows it takes most of the time;
// so it grows for BACKWARD_GROWS_SHARE of its stage's time at most, and from
// then on it is only there to be met.
const int PULLS_PER_PUSH = 32;
// With workers the search from the end has the search's own thread while
// the workers work, taken in small steps so that they never wait long.
const int PULLS_A_TURN = 8;
