// A known solution followed through a planner, one whole-box move at a
// time: what the planner makes of each position on the way (its features,
// its cell, each advisor's move, the weight it gives the solution's move
// and how many moves it would take first), which of its rules would leave
// the solution's move out, and how far a run of the planner itself got
// along the same path. It shows where the planner's guidance parts from a
// path that works; a rule that proves positions lost and leaves out a
// move of a solution is a fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/plan/advisors.h"
#include "solver/plan/planner.h"

// The rules that may leave a move out: the first five prove that its
// position is lost, the others only choose.
enum LeftOut {
    KEPT,
    LEFT_FROZEN,         // a box frozen off a goal, or too few goals left (prune/deadlock.h)
    LEFT_UNMATCHED,      // some box can reach no goal left to it (board/lower_bound.h)
    LEFT_ROOM_DEADLOCK,  // boxes that must leave a part of the floor cannot (prune/room_deadlock.h)
    LEFT_CORRAL_LOST,    // a corral of the position before it is lost (prune/corral.h)
    LEFT_LOST_SET,       // it holds a set of boxes the planner proved lost (prune/lost_sets.h)
    LEFT_CORRAL_FIRST,   // a corral's pushes come first, and this move is none of them
    LEFT_SHUTS_GOALS,    // it packs a box that shuts a goal in (plan/shut_goals.h)
    LEFT_KNOWN,          // the planner has its position already, by another way
    LEFT_NO_SUCH_MOVE,   // no move the planner works out takes the box there
};
const char* leftOutName(LeftOut why);
// Whether a rule that leaves a move out proves its position lost.
bool provesLost(LeftOut why);

// A box's move that the planner works out: its squares before and after.
struct BoxMove {
    uint16_t from, to;
};
const uint16_t NO_SQUARE = 0xFFFF;

struct TraceStep {
    BoxMove move;         // the solution's
    int pushes;           // that move's
    Features features;    // of the position before it
    Features cell;        // of the cell the planner puts that position in: the best on its path
    Features after;       // of the position the move leads to
    LeftOut left;         // KEPT when the planner works the move out
    int moves;            // the moves the planner works out of the position
    BoxMove advice[ADVISORS];  // each advisor's move, NO_SQUARE for none
    bool advised;         // by the advisors the variant hears: the move costs nothing
    int cost;             // what the planner would have paid for the path up to and including it
    int ahead;            // of the position's moves, those the planner takes before it
    bool stored;          // a run of the planner stored the position the move leads to
    // Of the moves waiting in the run's cell of the position before, at the
    // run's end, those it takes before this one; -1 where the run never
    // stored that position.
    long long waitingAhead;
};

struct Trace {
    std::string problem;  // why the moves are no solution of the level; empty else
    PackingPlan plan;
    PlannerResult run;    // the planner's own run, within the request's limits
    std::vector<TraceStep> steps;
    int parted;           // the first step whose position the run never stored, -1 none
    int provedLost;       // the first step a rule proving positions lost leaves out, -1 none
};

// Follows `moves` (l u r d, either case) through the planner `run`, which
// first runs for its limits.
void traceAgainst(const PlannerRun& run, const std::string& moves, Trace* trace);
