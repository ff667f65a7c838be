// The planner: a search on whole-box moves (plan/moves.h) steered by
// features of positions rather than by distance. A position's features are
// the boxes packed along the packing plan (plan/packing.h), the parts
// its boxes cut the player's floor into, the boxes other boxes cut off
// from every goal (plan/hotspots.h) and, in most variants, those no push
// reaches; positions sharing them share a cell.
// Each cell keeps the moves of its positions waiting, cheapest first, and
// the search takes a cell in turn and then the best cell, alternately,
// so no one region of feature space starves the others. A move's cost is
// what its advisors make of it: 0 for the move an advisor proposes (the
// next box of the plan onto its goal or parking square; the move joining
// the most floor), 1 for any other. The planner runs beside the search on
// pushes and only ever answers with a solution that replays; it never says
// a level has none.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/board/board.h"
#include "solver/plan/advisors.h"
#include "solver/plan/packing.h"
#include "solver/solver.h"
#include "solver/shares.h"

// Goals shut in (plan/shut_goals.h) by a move that packs a box. Either
// rule fits some levels and loses others. Leaving out every such move while
// any goal is shut in, before the move too, sends a planner to move the box
// that shuts them first, where one packed box shuts many goals in at the
// start; a planner that runs out of moves so searches again without the
// rule. But where a checkerboard of packed goals shuts every gap in from
// the start, only a rule that leaves out the moves shutting in a goal that
// was open lets a box be packed at all.
enum ShutRule {
    SHUT_ANY,   // no packing while any goal is shut in
    SHUT_MORE,  // no packing that shuts in one more goal
};

// Planners differ in the plan they follow and the features they rank by;
// each solves levels the others do not, so with threads to spare several
// run at once. All of them count the links between rooms a box blocks
// against a position.
struct PlannerVariant {
    bool fromPulls;  // the plan from the search from the end, else the goals' layers
    bool outOfPlan;  // boxes on goals out of the plan's order count against a position
    bool bestCellTurns;  // every other turn goes to the best cell, else all go round the cells
    bool stuckBoxes;     // boxes off goals that cannot be pushed at all count against it
    ShutRule shutGoals;  // which moves packing a box that shuts a goal in are left out
    unsigned advisors;   // bit Advisor for each advisor heard
    bool finishing;      // its best positions are handed to a search on pushes (plan/finish.h)
};
const int PLANNER_VARIANTS = 4;
extern const PlannerVariant PLANNER_VARIANT[PLANNER_VARIANTS];
// Threads a level's planners may have of `spare`, those beyond its runners'.
int plannerThreads(int spare);

struct PlannerRun {
    PlannerVariant variant;
    const Board* board;
    const std::vector<std::string>* rows;  // to replay a solution found
    const SolveRequest* request;           // its time limit, position limit and cancel flag
    uint64_t memoryBytes;
    std::chrono::steady_clock::time_point start;
    const std::atomic<bool>* stop;          // another search of the level has the answer
    std::atomic<uint64_t>* positions;       // stored so far, for the progress shown; may be null
    // Called about twice a second once `positions` is set, to show the
    // progress where no search on pushes shows it; may be null.
    void (*noted)(void* context, double seconds);
    void* notedContext;
};

struct PlannerResult {
    bool solved;
    std::string solution;
    int pushes;
    uint64_t positions;
    uint64_t peakBytes;
    bool memoryFull;
    int mostPacked;  // the most boxes packed along the plan in a position stored
    PackingPlan plan;
};

// The planners' part of a level's memory (shares.h).
inline uint64_t plannerShare(uint64_t memoryBytes) { return memoryBytes / PLANNERS_MEMORY_PART; }

void runPlanner(const PlannerRun& run, PlannerResult* result);

// The moves the planner works out of a level's start, and the move each
// advisor proposes of them, heard by the variant or not: to watch an
// advisor at work on a position of one's making.
struct StartAdvice {
    std::vector<uint16_t> boxes;  // the start's, in the order the moves' `box` counts them
    Features now;                 // the start's own
    std::vector<Candidate> moves;
    int advice[ADVISORS];         // [Advisor]: an index into moves, or NO_ADVICE
};
void adviseAtStart(const PlannerRun& run, StartAdvice* advice);

// A known solution followed through a planner, one whole-box move at a
// time: what the planner makes of each position on the way (its features,
// its cell, each advisor's move, the weight it gives the solution's move
// and how many moves it would take first), which of its rules would leave
// the solution's move out, and how far a run of the planner itself got
// along the same path. It shows where the planner's guidance parts from a
// path that works; a rule that proves positions lost and leaves out a
// move of a solution is a fault.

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

// A move the planner works out of a position on the way, as the trace
// lists every one: what an advisor might have chosen in the solution's place.
struct WorkedMove {
    BoxMove move;
    Features after;
    bool advised;  // by the advisors the variant hears
    bool own;      // the solution's move itself
};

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
    std::vector<WorkedMove> worked;  // every move worked out, where the trace is asked for them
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
// first runs for its limits; with `everyMove`, each step keeps every move
// the planner works out there; with `solutionPlan`, the planner runs and
// is followed with the plan the moves make (planFromSolution), not its own.
void traceAgainst(const PlannerRun& run, const std::string& moves, bool everyMove, bool solutionPlan, Trace* trace);
