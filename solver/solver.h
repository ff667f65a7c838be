// The solver: given a level as rows of the plain-text notation ('#' wall,
// '@' player, '+' player on goal, '$' box, '*' box on goal, '.' goal, and
// ' ', '-' or '_' floor), any size up to 64 x 64, it searches on pushes for
// a way to put every box on a goal. It answers with a solution, with a proof
// that there is none, or with "unknown" when a limit stopped it; it never
// guesses. The caller owns threads, clocks shown to the user and output: the
// search only reads the cancel flag and reports progress through a hook.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

const int SOLVER_MAX_SIDE = 64;
const int SOLVER_THREADS = 2;  // a level's searches at once, given runTogether
// What a 32-bit program can count on having room for in its two gigabytes
// of address space, beside its own code and heap: the most a level's search
// is given there, whatever is asked.
const uint64_t SOLVER_MOST_MEMORY_32_BIT = uint64_t(1024) << 20;

enum SolveOutcome {
    SOLVE_SOLVED,
    SOLVE_NO_SOLUTION,  // every reachable position was searched
    SOLVE_UNKNOWN,      // time, memory or the cancel flag stopped it
    SOLVE_BAD_LEVEL,    // the rows are no level: see problem
};

// What searches a level. Only the search on pushes can prove that a level
// has no solution; the planners beside it find the order in which boxes
// must go on packing levels, where it loses its way.
enum SolveCores {
    CORES_BOTH,     // the planners beside the search, given threads to spare
    CORES_SEARCH,   // the search on pushes alone
    CORES_PLANNER,  // the planners alone, one a thread: they answer solved or unknown
};

struct SolveProgress {
    uint64_t positions;
    uint64_t bytes;
    double seconds;
};

struct SolveRequest {
    double seconds;                    // 0: no time limit
    // A limit on positions stored in place of the clock, 0 none: a search
    // stops with this many where it would stop at `seconds`, and at a fifth
    // of them where it would stop at a fifth of the time. With no threads
    // and no time limit the answer and the count then never vary, so two
    // builds of the solver can be compared position for position.
    uint64_t positions;
    uint64_t memoryBytes;              // what the search's tables may take
    const std::atomic<bool>* cancel;   // may be null
    // Called about twice a second from a searching thread, any of them.
    void (*progress)(void* context, const SolveProgress& progress);
    void* progressContext;
    // Threads lent to the search: runs work(context, i) for i below count,
    // each on a thread of its own, and returns when all have returned. With
    // it a level's kinds of search run SOLVER_THREADS at once, each with the
    // whole time and a share of the memory; without it, one after another.
    void (*runTogether)(int count, void (*work)(void* context, int index), void* context);
    // The threads runTogether may give the level at once. Those beyond the
    // SOLVER_THREADS searches are shared out among them as workers, to work
    // positions out side by side.
    int threads;
    // Fewest pushes instead of a first solution: slower, no macros.
    bool fewestPushes;
    SolveCores cores;
};

struct SolveResult {
    SolveOutcome outcome;
    std::string solution;  // l u r d a step, L U R D a push
    int pushes;
    int moves;
    uint64_t positions;    // positions stored by the search
    uint64_t peakBytes;
    double seconds;
    std::string problem;   // why the rows are no level
    bool memoryFull = false;  // unknown because the tables filled, not the clock
    bool byPlanner = false;   // a planner found the solution, not the search on pushes
    uint64_t plannerPositions = 0;  // of positions, those the planners stored
    // The positions the tables held when their memory peaked: a search
    // started again stores more positions than it ever holds at once.
    uint64_t peakPositions = 0;
    // Asked for the best solution: whether the one given is proved best, and
    // else the least the best can cost, as far as the search got.
    bool optimal = false;
    int lowerBound = 0;
};

SolveRequest defaultSolveRequest();
// The most memory this build of the program can give a search.
uint64_t solverMostMemory();
SolveResult solveLevel(const std::vector<std::string>& rows, const SolveRequest& request);

enum SolveMetric {
    METRIC_PUSHES,  // fewest pushes, then fewest moves among those
    METRIC_MOVES,   // fewest moves, then fewest pushes among those
};

// The best solution, proved: result.optimal says it was. A quick search runs
// first, so that a limit reached still leaves a solution to give, with the
// least the best could cost in result.lowerBound.
SolveResult solveOptimally(const std::vector<std::string>& rows, const SolveRequest& request, SolveMetric metric);
