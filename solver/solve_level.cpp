// The searches of one level, run side by side or in turn, and solveLevel.
#include <algorithm>
#include <chrono>

#include "solver/board/board.h"
#include "solver/board/floor_cuts.h"
#include "solver/board/table.h"
#include "solver/clock.h"
#include "solver/plan/planner.h"
#include "solver/push/backward.h"
#include "solver/push/memory_budget.h"
#include "solver/push/search.h"
#include "solver/push/workers.h"
#include "solver/solver.h"
#include "solver/shares.h"

namespace {

// The three kinds of search. Macros skip positions, and a move through a
// bay in place of the push that began it, or a box pushed out of a
// corridor in one go, loses the solution on some levels; so a search with
// macros that runs out proves nothing. The hasty search, with those macros,
// is the quicker on most levels, and where it alone solves one it mostly
// takes seconds. The keeping search keeps every push beside its macro and
// solves many levels the hasty one does not; it takes turns with a search
// from the end, which has half its memory, and stops when the two meet. The
// plain search, with no macros, runs only when a search with them ran out,
// and only the plain search's running out is a proof.
enum Stage { HASTY, KEEPING, PLAIN };

struct Level;

// One thread's stages, first to last, then the plain search if the last ran
// out and no other thread has taken the plain search yet.
struct Runner {
    Level* level;
    Stage first, last;
    // A search finds some levels' solutions within seconds in one order of
    // its positions and misses them for minutes in another, the order its
    // threads happen to take them in. So a search whose memory is full
    // starts again, its ties in a new order each time, rather than stand
    // idle for the rest of the time: a level at the edge of the search's
    // memory is solved within it in one order and not in another.
    bool restarts;
    // The keeping search also starts again every RESTART_SHARE of the time
    // for the second half of it: some levels it solves early in a few of its
    // orders and seldom late in any, so more short tries are worth more than
    // one long one. The first half stays whole for the levels it solves only
    // after long.
    bool restartsLate;
    int restarted;  // times started again
    int workers;  // threads lent to each of its searches beside its own
    std::atomic<uint64_t> positions, bytes;  // for the progress shown
    SolveResult result;
};

// A level's searches: one runner, or SOLVER_THREADS runners at once, and
// planners beside them when there are threads for them.
struct Level {
    const Board* board;
    const std::vector<std::string>* rows;
    const SolveRequest* request;
    std::chrono::steady_clock::time_point start;
    int count;
    Runner runners[SOLVER_THREADS];
    std::atomic<bool> stop;     // a runner has the answer: the others end
    std::atomic<int> answered;  // the runner that found it first, -1 none
    std::atomic<bool> plainTaken;
    int planners;
    uint64_t plannerBytes;  // each planner's
    std::atomic<uint64_t> plannerPositions[PLANNER_VARIANTS];
    SolveResult plannerResults[PLANNER_VARIANTS];
};

// Planner k answers as runner PLANNER + k.
const int PLANNER = SOLVER_THREADS;

// What all the level's searches have stored, shown as its progress.
void noteLevel(const Level& level, double seconds) {
    SolveProgress all = {0, 0, seconds};
    for (int k = 0; k < level.planners; ++k)
        all.positions += level.plannerPositions[k].load();
    for (int i = 0; i < level.count; ++i) {
        all.positions += level.runners[i].positions.load();
        all.bytes += level.runners[i].bytes.load();
    }
    if (level.request->progress)
        level.request->progress(level.request->progressContext, all);
}

void noteRunner(void* context, const SolveProgress& progress) {
    Runner& runner = *static_cast<Runner*>(context);
    runner.positions.store(progress.positions);
    runner.bytes.store(progress.bytes);
    noteLevel(*runner.level, progress.seconds);
}

void notePlanners(void* context, double seconds) { noteLevel(*static_cast<const Level*>(context), seconds); }

// Sets the search up for the stage, with a search from the end to meet when
// the stage takes one.
void startStage(Search& search, BackwardSearch& backward, const Level& level, const SolveRequest& request,
                SolveRequest& forward, int stage, const Runner& runner) {
    bool meet = stage == KEEPING && hasOneEnd(*level.board);
    forward = request;
    if (meet)
        forward.memoryBytes = forwardShare(request.memoryBytes);
    double startedAt = solverSecondsSince(level.start);
    double stopAt = stage < runner.last ? request.seconds / HASTY_FIRST_PART : request.seconds;
    if (runner.restartsLate)
        stopAt = runner.restarted == 0 ? request.seconds / KEEPING_WHOLE_PART
                                       : std::min(request.seconds, startedAt + request.seconds * RESTART_SHARE);
    SearchSettings settings = {&forward, search.table, level.start, &level.stop, runner.workers,
                               stage != PLAIN, stage == KEEPING, startedAt, stopAt,
                               stage < runner.last ? request.positions / HASTY_FIRST_PART : request.positions,
                               runner.result.positions};
    prepareSearch(search, *level.board, settings);
    if (meet && startBackward(backward, *level.board, backwardShare(request.memoryBytes), search.keys)) {
        search.backward = &backward;
        search.backwardTurns = true;
    }
    if (runner.restarted > 0)
        shuffleTies(search.open, uint64_t(runner.restarted));
}

// Whether the stage's end answers for the level.
bool answers(Level& level, int index, Search& search, StageEnd end, SolveResult& result) {
    if (end == STAGE_SOLVED) {
        result.outcome = SOLVE_SOLVED;
        result.solution = spellSolution(search, &result.pushes);
        result.moves = int(result.solution.size());
    } else if (end == STAGE_EXHAUSTED && (!search.useMacros || search.macroPushes == 0)) {
        result.outcome = SOLVE_NO_SOLUTION;
    } else {
        return false;
    }
    int none = -1;
    level.answered.compare_exchange_strong(none, index);
    level.stop.store(true);
    return true;
}

void runStages(void* context, int index) {
    Level& level = *static_cast<Level*>(context);
    Runner& runner = level.runners[index];
    SolveResult& result = runner.result;
    SolveRequest request = *level.request;
    request.memoryBytes = shareOfSearch(request.memoryBytes, level.count);
    request.progress = noteRunner;
    request.progressContext = &runner;
    Search search;
    Table table;
    search.table = &table;
    BackwardSearch backward = {};
    SolveRequest forward;
    for (int stage = runner.first; !stopAsked(level.stop, request);) {
        startStage(search, backward, level, request, forward, stage, runner);
        StageEnd end = runWithWorkers(search, runner.workers);
        bool met = search.backward != nullptr;
        uint64_t stored = table.nodeCount + (met ? backward.table.nodeCount : 0);
        result.positions += stored;
        uint64_t peak = table.peakBytes + (met ? backward.table.peakBytes : 0);
        if (peak > result.peakBytes) {
            result.peakBytes = peak;
            result.peakPositions = stored;
        }
        result.memoryFull = end == STAGE_STOPPED && table.full;
        if (answers(level, index, search, end, result))
            break;
        releaseSearch(search);
        releaseBackward(backward);
        // A table too small for the start would only fill again at once.
        if (runner.restarts && end == STAGE_STOPPED && (table.full || search.stopAt < request.seconds) &&
            table.nodeCount > 0 && elapsed(search) < request.seconds)
            ++runner.restarted;
        else if (stage < runner.last)
            ++stage;
        else if (end == STAGE_EXHAUSTED && stage != PLAIN && !level.plainTaken.exchange(true))
            stage = PLAIN;
        else
            break;
    }
    releaseSearch(search);
    releaseBackward(backward);
}

// A planner on a thread of its own: only a solution that replays answers.
void runPlanning(Level& level, int k) {
    // With no search on pushes to show the level's progress, the first
    // planner shows it.
    bool showing = k == 0 && level.count == 0;
    PlannerRun run = {PLANNER_VARIANT[k], level.board, level.rows, level.request, level.plannerBytes,
                      level.start, &level.stop, &level.plannerPositions[k], showing ? notePlanners : nullptr,
                      &level};
    PlannerResult planned;
    runPlanner(run, &planned);
    SolveResult& result = level.plannerResults[k];
    result.positions = planned.positions;
    result.peakBytes = planned.peakBytes;
    result.peakPositions = planned.positions;
    result.memoryFull = planned.memoryFull;
    if (!planned.solved)
        return;
    result.outcome = SOLVE_SOLVED;
    result.solution = planned.solution;
    result.pushes = planned.pushes;
    result.moves = int(planned.solution.size());
    int none = -1;
    level.answered.compare_exchange_strong(none, PLANNER + k);
    level.stop.store(true);
}

void runLevelPart(void* context, int index) {
    Level& level = *static_cast<Level*>(context);
    if (index < level.count)
        runStages(context, index);
    else
        runPlanning(level, index - level.count);
}

// The level's stages shared out among its runners: given threads, the hasty
// and the keeping search run at once, each with the whole time; else the
// hasty one has a fifth of it first.
void planRunners(Level& level, const SolveRequest& request, bool together, const SolveResult& start) {
    level.count = together ? SOLVER_THREADS : 1;
    for (int i = 0; i < level.count; ++i) {
        Runner& runner = level.runners[i];
        runner.level = &level;
        runner.restarts = runner.restartsLate = false;
        runner.restarted = 0;
        if (request.fewestPushes) {
            runner.first = runner.last = PLAIN;
        } else if (together) {
            runner.first = runner.last = i == 0 ? HASTY : KEEPING;
            runner.restarts = request.seconds > 0;
            runner.restartsLate = runner.restarts && i == 1;
        } else {
            runner.first = HASTY;
            runner.last = KEEPING;
        }
        // Threads beyond one a runner are shared out among the runners as
        // workers, the odd one to the keeping search, whose own thread also
        // takes the turns of its search from the end. A search with workers
        // only hands out positions and stores them, so a single worker would
        // only take its place.
        int odd = together ? request.threads % level.count : 0;
        runner.workers = together ? request.threads / level.count - 1 + (i >= level.count - odd) : 0;
        if (runner.workers < FEWEST_WORKERS)
            runner.workers = 0;
        runner.positions.store(0);
        runner.bytes.store(0);
        runner.result = start;
    }
}

}  // namespace

SolveRequest defaultSolveRequest() {
    SolveRequest request = {};
    request.seconds = 60;
    request.memoryBytes = uint64_t(512) << 20;
    return request;
}

SolveResult solveLevel(const std::vector<std::string>& rows, const SolveRequest& asked) {
    SolveResult result = {SOLVE_UNKNOWN, "", 0, 0, 0, 0, 0, "", false};
    auto start = solverNow();
    auto wallStart = std::chrono::steady_clock::now();
    Board board;
    if (!readBoard(rows, &board, &result.problem)) {
        result.outcome = SOLVE_BAD_LEVEL;
        return result;
    }
    if (board.hopeless) {
        result.outcome = SOLVE_NO_SOLUTION;
        return result;
    }
    if (allOnGoals(board, board.boxes.data(), int(board.boxes.size()))) {
        result.outcome = SOLVE_SOLVED;
        return result;
    }
    measureBoard(&board);
    SolveRequest request = asked;
    request.memoryBytes = std::min(request.memoryBytes, solverMostMemory());
    Level level;
    level.board = &board;
    level.rows = &rows;
    level.request = &request;
    level.start = start;
    level.stop.store(false);
    level.answered.store(-1);
    level.plainTaken.store(false);
    bool together = request.runTogether && !request.fewestPushes;
    bool alone = request.cores == CORES_PLANNER && !request.fewestPushes;
    // Planners take threads from the workers, and their share of the
    // memory, only where there are threads beyond the runners' own.
    bool planning = alone || (together && request.cores == CORES_BOTH && request.threads > SOLVER_THREADS);
    level.planners = alone      ? std::max(1, std::min(PLANNER_VARIANTS, together ? request.threads : 1))
                     : planning ? plannerThreads(request.threads - SOLVER_THREADS)
                                : 0;
    uint64_t plannersBytes = alone ? request.memoryBytes : planning ? plannerShare(request.memoryBytes) : 0;
    level.plannerBytes = planning ? plannersBytes / level.planners : 0;
    for (int k = 0; k < PLANNER_VARIANTS; ++k) {
        level.plannerPositions[k].store(0);
        level.plannerResults[k] = result;
    }
    request.memoryBytes -= plannersBytes;
    request.threads -= level.planners;
    planRunners(level, request, together, result);
    if (alone)
        level.count = 0;
    if (together)
        request.runTogether(level.count + level.planners, runLevelPart, &level);
    else if (alone)
        runPlanning(level, 0);
    else
        runStages(&level, 0);
    // The answer found first. The searches' tables stood at once, so their
    // peaks add up; memory stopped the level only if it stopped every one
    // that can stop for it (planners beside the runners forget moves instead).
    result.memoryFull = true;
    for (int i = 0; i < level.count; ++i) {
        result.positions += level.runners[i].result.positions;
        result.peakBytes += level.runners[i].result.peakBytes;
        result.peakPositions += level.runners[i].result.peakPositions;
        result.memoryFull = result.memoryFull && level.runners[i].result.memoryFull;
    }
    for (int k = 0; k < level.planners; ++k) {
        result.plannerPositions += level.plannerResults[k].positions;
        result.peakBytes += level.plannerResults[k].peakBytes;
        result.peakPositions += level.plannerResults[k].peakPositions;
        if (alone)
            result.memoryFull = result.memoryFull && level.plannerResults[k].memoryFull;
    }
    result.positions += result.plannerPositions;
    int first = level.answered.load();
    const SolveResult* answer = first >= PLANNER ? &level.plannerResults[first - PLANNER]
                                : first >= 0     ? &level.runners[first].result
                                                 : &result;
    result.outcome = answer->outcome;
    result.solution = answer->solution;
    result.pushes = answer->pushes;
    result.moves = answer->moves;
    result.byPlanner = first >= PLANNER;
    result.memoryFull = result.outcome == SOLVE_UNKNOWN && result.memoryFull;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}
