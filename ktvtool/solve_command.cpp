#include "solve_command.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "files.h"
#include "machine.h"
#include "solver/solver.h"
#include "solver/verify.h"

namespace {

const uint64_t MIB = uint64_t(1) << 20;
const uint64_t LARGEST_DEFAULT_MEMORY = uint64_t(4) << 30;
const int LARGEST_JOBS = 256;
const double DEFAULT_SECONDS = 60;
uint64_t largestMemory() { return solverMostMemory(); }

// "60" rather than "60.0"; tenths only when there are some.
std::string seconds(double value) {
    char text[32];
    snprintf(text, sizeof text, "%.1f", value);
    std::string shown = text;
    if (shown.size() > 2 && shown.compare(shown.size() - 2, 2, ".0") == 0)
        shown.resize(shown.size() - 2);
    return shown;
}

struct Slot {
    std::atomic<uint64_t> positions;
    std::atomic<uint64_t> bytes;
};

struct Batch {
    const std::vector<PlayLevel>* levels;
    SolveSettings settings;
    SolveRequest request;
    std::atomic<int> next;
    std::vector<SolveResult> results;
    std::vector<std::atomic<bool>> done;
    std::vector<Slot> slots;
    std::atomic<uint64_t> finishedPositions;
    std::chrono::steady_clock::time_point start;
    size_t shown;           // results already handed to the printer
    void (*print)(Batch& batch, size_t index);
    bool progress;
    bool progressShown;
    std::vector<std::string> problems;
    int status;
};

void noteProgress(void* context, const SolveProgress& progress) {
    Slot* slot = static_cast<Slot*>(context);
    slot->positions.store(progress.positions, std::memory_order_relaxed);
    slot->bytes.store(progress.bytes, std::memory_order_relaxed);
}

void solveSome(void* context, int worker) {
    Batch& batch = *static_cast<Batch*>(context);
    Slot& slot = batch.slots[worker];
    SolveRequest request = batch.request;
    request.progress = noteProgress;
    request.progressContext = &slot;
    for (;;) {
        int index = batch.next++;
        if (index >= int(batch.levels->size()))
            return;
        const PlayLevel& level = (*batch.levels)[index];
        SolveResult result = {SOLVE_BAD_LEVEL, "", 0, 0, 0, 0, 0, level.problem, false};
        if (level.problem.empty())
            result = solveLevel(level.rows, request);
        // Nothing unproved leaves: a solution that does not replay is a
        // fault of the search, and the level is then no better than unknown.
        if (result.outcome == SOLVE_SOLVED && !replaySolution(level.rows, result.solution).solved) {
            fprintf(stderr, "ktvtool: %s: the solver's solution does not replay; counted unknown\n",
                    level.where.c_str());
            result.outcome = SOLVE_UNKNOWN;
        }
        batch.results[index] = result;
        batch.finishedPositions += result.positions;
        slot.positions.store(0);
        slot.bytes.store(0);
        batch.done[index].store(true);
    }
}

void clearProgress(Batch& batch) {
    if (batch.progressShown)
        fprintf(stderr, "\r%79s\r", "");
    batch.progressShown = false;
}

void watch(void* context) {
    Batch& batch = *static_cast<Batch*>(context);
    while (batch.shown < batch.results.size() && batch.done[batch.shown].load()) {
        clearProgress(batch);
        batch.print(batch, batch.shown++);
    }
    if (!batch.progress || batch.shown == batch.results.size())
        return;
    uint64_t positions = batch.finishedPositions.load(), bytes = 0;
    for (Slot& slot : batch.slots) {
        positions += slot.positions.load(std::memory_order_relaxed);
        bytes += slot.bytes.load(std::memory_order_relaxed);
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - batch.start).count();
    fprintf(stderr, "\rsolving %zu of %zu: %llu positions, %.0f a second, %llu MiB   ", batch.shown + 1,
            batch.results.size(), (unsigned long long)positions, elapsed > 0 ? positions / elapsed : 0.0,
            (unsigned long long)(bytes / MIB));
    fflush(stderr);
    batch.progressShown = true;
}

void noWatch(void*) {}

void runTogether(int count, void (*work)(void*, int), void* context) {
    runInParallel(count, work, noWatch, context);
}

void runBatch(Batch& batch, const std::vector<PlayLevel>& levels, const SolveSettings& settings) {
    // Each level takes SOLVER_THREADS of the threads when there are enough;
    // with fewer levels than pairs of threads, the levels share out the rest.
    int threads = settings.jobs >= SOLVER_THREADS ? SOLVER_THREADS : 1;
    int jobs = std::max(1, std::min(settings.jobs / threads, int(levels.size())));
    batch.levels = &levels;
    batch.settings = settings;
    batch.request = defaultSolveRequest();
    batch.request.seconds = settings.seconds;
    batch.request.memoryBytes = settings.memoryBytes / jobs;
    if (threads > 1) {
        batch.request.runTogether = runTogether;
        batch.request.threads = settings.jobs / jobs;
    }
    batch.next = 0;
    batch.results.assign(levels.size(), SolveResult());
    batch.done = std::vector<std::atomic<bool>>(levels.size());
    for (std::atomic<bool>& flag : batch.done)
        flag.store(false);
    batch.slots = std::vector<Slot>(jobs);
    for (Slot& slot : batch.slots) {
        slot.positions.store(0);
        slot.bytes.store(0);
    }
    batch.finishedPositions = 0;
    batch.start = std::chrono::steady_clock::now();
    batch.shown = 0;
    batch.progress = errorsGoToTerminal();
    batch.progressShown = false;
    batch.status = 0;
    runInParallel(jobs, solveSome, watch, &batch);
    clearProgress(batch);
}

void printLine(Batch& batch, size_t index) {
    const PlayLevel& level = (*batch.levels)[index];
    const SolveResult& result = batch.results[index];
    switch (result.outcome) {
    case SOLVE_SOLVED:
        printf("%s: solved, %d pushes, %d moves: %s\n", level.where.c_str(), result.pushes, result.moves,
               result.solution.c_str());
        break;
    case SOLVE_NO_SOLUTION:
        printf("%s: no solution\n", level.where.c_str());
        batch.status = 1;
        break;
    case SOLVE_UNKNOWN:
        printf("%s: unknown after %s s, %llu positions\n", level.where.c_str(), seconds(result.seconds).c_str(),
               (unsigned long long)result.positions);
        if (batch.status == 0)
            batch.status = 3;
        break;
    case SOLVE_BAD_LEVEL:
        fprintf(stderr, "ktvtool: %s: %s\n", level.where.c_str(), result.problem.c_str());
        batch.status = 2;
        break;
    }
    fflush(stdout);
}

void keepProblem(Batch& batch, size_t index) {
    const SolveResult& result = batch.results[index];
    if (result.outcome == SOLVE_NO_SOLUTION)
        batch.problems[index] = "cannot be solved";
    else if (result.outcome == SOLVE_UNKNOWN && result.memoryFull)
        batch.problems[index] = "not solved: the search filled its " +
                                std::to_string(batch.request.memoryBytes / MIB) + " MiB";
    else if (result.outcome == SOLVE_UNKNOWN)
        batch.problems[index] = "not solved within " + seconds(batch.settings.seconds) + " s";
}

}  // namespace

std::string solveOptionsHelp() {
    return "  --time-limit SECONDS  for each level (default " + seconds(DEFAULT_SECONDS) +
           ")\n"
           "  --memory MIB          for all levels searched at once, shared among them\n"
           "                        (default a quarter of the machine's memory, at most\n"
           "                        " +
           std::to_string(LARGEST_DEFAULT_MEMORY / MIB) + " MiB; in the 32-bit Windows program at most " +
           std::to_string(SOLVER_MOST_MEMORY_32_BIT / MIB) +
           ")\n"
           "  --jobs N              threads to search with (default the number of cores);\n"
           "                        each level takes " + std::to_string(SOLVER_THREADS) + " when there are enough, and the\n"
           "                        threads beyond those go to the levels being searched\n";
}

SolveSettings defaultSolveSettings() {
    SolveSettings settings;
    settings.seconds = DEFAULT_SECONDS;
    uint64_t memory = machineMemory() / 4;
    if (memory == 0)
        memory = uint64_t(512) * MIB;
    settings.memoryBytes = std::min(std::min(memory, LARGEST_DEFAULT_MEMORY), largestMemory());
    settings.jobs = std::min(machineCores(), LARGEST_JOBS);
    return settings;
}

bool readSolveSetting(const std::string& option, const char* value, SolveSettings* settings, std::string* error) {
    char* end;
    double number = strtod(value, &end);
    bool whole = *end == '\0' && number == double(long(number));
    if (option == "--time-limit") {
        if (*end != '\0' || !(number > 0) || number > 1e6) {
            *error = std::string("--time-limit wants seconds above 0, not ") + value;
            return false;
        }
        settings->seconds = number;
    } else if (option == "--memory") {
        if (!whole || number < 1 || number > 1e7) {
            *error = std::string("--memory wants a whole number of MiB from 1, not ") + value;
            return false;
        }
        settings->memoryBytes = uint64_t(number) * MIB;
        if (settings->memoryBytes > largestMemory()) {
            *error = "--memory: a 32-bit program has room for at most " + std::to_string(largestMemory() / MIB) +
                     " MiB";
            return false;
        }
        uint64_t machine = machineMemory();
        if (machine && settings->memoryBytes > machine) {
            *error = "--memory: the machine has " + std::to_string(machine / MIB) + " MiB";
            return false;
        }
    } else {
        if (!whole || number < 1 || number > LARGEST_JOBS) {
            *error = "--jobs wants a whole number from 1 to " + std::to_string(LARGEST_JOBS) + ", not " + value;
            return false;
        }
        settings->jobs = int(number);
    }
    return true;
}

int printSolutions(const std::vector<PlayLevel>& levels, const SolveSettings& settings, const char* statsPath) {
    Batch batch;
    batch.print = printLine;
    runBatch(batch, levels, settings);
    if (!statsPath)
        return batch.status;
    static const char* const ANSWERS[] = {"solved", "no-solution", "unknown", "unreadable"};
    std::string table = "level\tanswer\tseconds\tpositions\tpeak_bytes\n";
    for (size_t i = 0; i < levels.size(); ++i) {
        const SolveResult& result = batch.results[i];
        char line[128];
        snprintf(line, sizeof line, "\t%s\t%.3f\t%llu\t%llu\n", ANSWERS[result.outcome], result.seconds,
                 (unsigned long long)result.positions, (unsigned long long)result.peakBytes);
        table += levels[i].where + line;
    }
    if (!writeText(statsPath, table)) {
        fprintf(stderr, "ktvtool: %s: cannot be written\n", statsPath);
        return 2;
    }
    return batch.status;
}

std::vector<std::string> solveProblems(const std::vector<PlayLevel>& levels, const SolveSettings& settings) {
    Batch batch;
    batch.print = keepProblem;
    batch.problems.assign(levels.size(), "");
    runBatch(batch, levels, settings);
    return batch.problems;
}

int printReplay(const PlayLevel& level, const std::string& moves) {
    Replay replay = replaySolution(level.rows, moves);
    if (replay.solved) {
        printf("%s: solved, %d pushes, %d moves\n", level.where.c_str(), replay.pushes, replay.moves);
        return 0;
    }
    if (replay.brokenAt)
        printf("%s: not solved: move %d cannot be made: %s\n", level.where.c_str(), replay.brokenAt,
               replay.why.c_str());
    else if (replay.moves || replay.pushes || !moves.empty())
        printf("%s: not solved after all %d moves: %s\n", level.where.c_str(), replay.moves, replay.why.c_str());
    else
        printf("%s: not solved: %s\n", level.where.c_str(), replay.why.c_str());
    return 1;
}
