// A planner's best positions handed to a small search on pushes. Whole-box
// moves and features find the order the boxes go in, but near its end what
// is left is often a tangle of a few boxes they do not see through and a
// search on pushes settles at once: it solves the rest, or proves there is
// no rest, and the planner then leaves that position's moves out, and
// those of every later position holding the few boxes that lose it
// (prune/lost_sets.h). Many of a planner's most packed positions are lost
// that way, and most are proved so in a few hundred positions, so the
// proofs are cheap beside the moves they save.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/board/board.h"
#include "solver/board/table.h"
#include "solver/push/search.h"
#include "solver/solver.h"
#include "solver/shares.h"

// The most positions one search from a planner's position stores: about a
// second of one thread. Early on it stores fewer, some forty for each
// position the planner has (about what the planner makes in the same
// time), so that an easy level is not kept waiting by it.
const uint64_t FINISH_POSITIONS = 200000;
const uint64_t FINISH_PER_PLANNED = 40;
// What its searches' tables may take of a planner's memory (shares.h).
inline uint64_t finisherBytes(uint64_t plannerBytes) { return std::min(plannerBytes / FINISH_MEMORY_PART, FINISH_BYTES); }

struct Finisher {
    Board board;  // the level's, with the boxes and player of the position searched
    Table table;
    Search search;
    SolveRequest request;
    double seconds;      // its searches have taken
    uint64_t positions;  // they have stored
    uint64_t peakBytes;
};

enum FinishAnswer {
    FINISH_UNKNOWN,  // the search stopped at its limit
    FINISH_LOST,     // every position from it was searched: no solution
    FINISH_SOLVED,
};

// With `memoryBytes` for its searches' tables, and the level's cancel flag.
void startFinisher(Finisher& f, const Board& board, uint64_t memoryBytes, const std::atomic<bool>* cancel);
// Searches on pushes, without macros (so that running out proves), from the
// `count` boxes `boxes` (all the level's or fewer: a set of them taken
// alone) with the player at `player`, storing at most `positions`,
// for at most `seconds` (0: no limit) and until `stop` is set; solved, the
// pushes from there to the end in `pushes`, each a box's square and its
// direction.
FinishAnswer finishFrom(Finisher& f, const uint16_t* boxes, int count, int player, uint64_t positions,
                        double seconds, const std::atomic<bool>* stop, std::vector<std::pair<int, int>>* pushes);

// The positions each search may store while a position proved lost is
// shrunk: a set of a few boxes is proved lost in a few hundred.
const uint64_t SHRINK_POSITIONS = 20000;
// Of a position proved lost, the `count` boxes `boxes` (sorted) with the
// player at `player`, a set of them lost by itself into `kept`, sorted:
// boxes are left out one at a time, the farthest from square `near` first
// (the box just moved is mostly one of the set), wherever the rest are
// still proved lost; within `seconds` (0: no limit) and until `stop` is set.
void shrinkLost(Finisher& f, const uint16_t* boxes, int count, int player, int near, double seconds,
                const std::atomic<bool>* stop, std::vector<uint16_t>* kept);
