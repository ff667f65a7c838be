#include "solve_command.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "files.h"
#include "machine.h"
#include "moves_text.h"
#include "solver/clock.h"
#include "solver/best/optimizer.h"
#include "solver/shares.h"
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

// Set by the first Ctrl-C: the searches under way stop, none is started,
// and what was found is told.
std::atomic<bool> interrupted(false);

// What became of a level beyond its result.
enum Ending : char { ANSWERED, CUT_SHORT, NEVER_STARTED };

// Levels side by side have a few threads each, too few for the planners,
// and a share of the memory; most need no more, but the few that do would
// lack it for the whole of their time. So a pack is solved in two passes:
// side by side for PACK_FIRST_PASS_SHARE of each level's time, then the
// levels left one at a time, with every thread and all the memory, for the
// rest of theirs. What the first pass answers, a proof too, is final.
struct Batch {
    const std::vector<PlayLevel>* levels;
    SolveSettings settings;
    SolveRequest request;   // the first pass's, a level's share of the machine
    SolveRequest alone;     // the second pass's
    bool twoPasses;
    std::atomic<int> next;
    std::vector<SolveResult> results;
    std::vector<Ending> endings;
    std::vector<std::atomic<bool>> done;
    std::atomic<int> answered;  // levels done
    std::vector<char> hadSecondPass;  // bytes, not bits: set by one thread while another reads
    std::vector<Slot> slots;
    std::atomic<uint64_t> finishedPositions;
    std::chrono::steady_clock::time_point start;
    // The most the second pass can take, from when it started: the time
    // the first left each of its levels.
    double secondPassSeconds;
    std::chrono::steady_clock::time_point secondPassStart;
    size_t shown;           // results already handed to the printer
    void (*print)(Batch& batch, size_t index);
    bool progress;
    bool progressShown;
    std::vector<std::string> problems;
    int status;
    OutputFormat format = FORMAT_TEXT;
    bool headerWritten = false;
};

void noteProgress(void* context, const SolveProgress& progress) {
    Slot* slot = static_cast<Slot*>(context);
    slot->positions.store(progress.positions, std::memory_order_relaxed);
    slot->bytes.store(progress.bytes, std::memory_order_relaxed);
}

SolveResult solveOne(const Batch& batch, const PlayLevel& level, const SolveRequest& request) {
    SolveResult result = {SOLVE_BAD_LEVEL, "", 0, 0, 0, 0, 0, level.problem, false};
    if (level.problem.empty())
        result = batch.settings.optimal ? solveOptimally(level.rows, request, batch.settings.metric)
                                        : solveLevel(level.rows, request);
    // Nothing unproved leaves: a solution that does not replay is a fault
    // of the search, and the level is then no better than unknown.
    if (result.outcome == SOLVE_SOLVED && !replaySolution(level.rows, result.solution).solved) {
        fprintf(stderr, "ktvtool: %s: the solver's solution does not replay; counted unknown\n",
                level.where.c_str());
        result.outcome = SOLVE_UNKNOWN;
    }
    return result;
}

// The level's answer for the printer; one still unknown after Ctrl-C was
// cut short.
void finish(Batch& batch, size_t index) {
    if (batch.results[index].outcome == SOLVE_UNKNOWN && interrupted.load())
        batch.endings[index] = CUT_SHORT;
    batch.done[index].store(true);
    ++batch.answered;
}

void firstPass(void* context, int worker) {
    Batch& batch = *static_cast<Batch*>(context);
    Slot& slot = batch.slots[worker];
    SolveRequest request = batch.request;
    request.progress = noteProgress;
    request.progressContext = &slot;
    for (;;) {
        int index = batch.next++;
        if (index >= int(batch.levels->size()))
            return;
        if (interrupted.load()) {
            batch.results[index] = {SOLVE_UNKNOWN, "", 0, 0, 0, 0, 0, "", false};
            batch.endings[index] = NEVER_STARTED;
            batch.done[index].store(true);
            ++batch.answered;
            continue;
        }
        batch.results[index] = solveOne(batch, (*batch.levels)[index], request);
        batch.finishedPositions += batch.results[index].positions;
        slot.positions.store(0);
        slot.bytes.store(0);
        if (batch.results[index].outcome != SOLVE_UNKNOWN || !batch.twoPasses || interrupted.load())
            finish(batch, index);
    }
}

// The levels the first pass left, in order, each with the time it left
// them; the two passes count as one search.
void secondPass(void* context, int) {
    Batch& batch = *static_cast<Batch*>(context);
    Slot& slot = batch.slots[0];
    SolveRequest request = batch.alone;
    request.progress = noteProgress;
    request.progressContext = &slot;
    for (size_t index = 0; index < batch.results.size(); ++index) {
        if (batch.done[index].load())
            continue;
        SolveResult& first = batch.results[index];
        request.seconds = batch.settings.seconds - first.seconds;
        if (!interrupted.load() && request.seconds > 0) {
            SolveResult result = solveOne(batch, (*batch.levels)[index], request);
            batch.finishedPositions += result.positions;
            slot.positions.store(0);
            slot.bytes.store(0);
            result.seconds += first.seconds;
            result.positions += first.positions;
            result.plannerPositions += first.plannerPositions;
            if (first.peakBytes > result.peakBytes) {
                result.peakBytes = first.peakBytes;
                result.peakPositions = first.peakPositions;
            }
            first = result;
            batch.hadSecondPass[index] = 1;
        }
        finish(batch, index);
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
    // What is left: as the levels answered so far took (none before one
    // is), but in the second pass, whose levels are those slow to answer,
    // the time their limits leave them, the most it can take.
    std::string left;
    size_t answered = size_t(batch.answered.load()), count = batch.results.size();
    if (batch.secondPassSeconds > 0) {
        double since =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - batch.secondPassStart).count();
        left = ", at most " + seconds(std::max(0.0, batch.secondPassSeconds - since)) + " s left";
    } else if (answered > 0 && count > 1) {
        left = ", about " + seconds(elapsed / double(answered) * double(count - answered)) + " s left";
    }
    fprintf(stderr, "\rsolving %zu of %zu, %s s%s: %llu positions, %.0f a second, %llu MiB   ", batch.shown + 1,
            batch.results.size(), seconds(elapsed).c_str(), left.c_str(), (unsigned long long)positions,
            elapsed > 0 ? positions / elapsed : 0.0, (unsigned long long)(bytes / MIB));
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
    useWorkClock(settings.reproducible);
    int threads = settings.jobs >= SOLVER_THREADS && !settings.reproducible ? SOLVER_THREADS : 1;
    int jobs = settings.reproducible ? 1 : std::max(1, std::min(settings.jobs / threads, int(levels.size())));
    batch.levels = &levels;
    batch.settings = settings;
    // The proof of the best solution searches on one thread, so it keeps to
    // the levels side by side for the whole time.
    batch.twoPasses = jobs > 1 && !settings.optimal;
    batch.request = defaultSolveRequest();
    batch.request.seconds = settings.seconds * (batch.twoPasses ? PACK_FIRST_PASS_SHARE : 1);
    batch.request.memoryBytes = settings.memoryBytes / jobs;
    batch.request.cancel = &interrupted;
    batch.request.cores = settings.cores;
    catchInterrupt(&interrupted);
    if (threads > 1) {
        batch.request.runTogether = runTogether;
        batch.request.threads = settings.jobs / jobs;
    }
    batch.alone = batch.request;
    batch.alone.memoryBytes = settings.memoryBytes;
    batch.alone.threads = settings.jobs;
    batch.next = 0;
    batch.results.assign(levels.size(), SolveResult());
    batch.endings.assign(levels.size(), ANSWERED);
    batch.done = std::vector<std::atomic<bool>>(levels.size());
    for (std::atomic<bool>& flag : batch.done)
        flag.store(false);
    batch.answered = 0;
    batch.hadSecondPass.assign(levels.size(), 0);
    batch.slots = std::vector<Slot>(jobs);
    for (Slot& slot : batch.slots) {
        slot.positions.store(0);
        slot.bytes.store(0);
    }
    batch.finishedPositions = 0;
    batch.start = std::chrono::steady_clock::now();
    batch.secondPassSeconds = 0;
    batch.shown = 0;
    batch.progress = errorsGoToTerminal();
    batch.progressShown = false;
    batch.status = 0;
    runInParallel(jobs, firstPass, watch, &batch);
    if (batch.twoPasses && size_t(batch.answered.load()) < levels.size()) {
        for (size_t i = 0; i < levels.size(); ++i)
            if (!batch.done[i].load())
                batch.secondPassSeconds += std::max(0.0, settings.seconds - batch.results[i].seconds);
        batch.secondPassStart = std::chrono::steady_clock::now();
        runInParallel(1, secondPass, watch, &batch);
    }
    clearProgress(batch);
    if (interrupted.load())
        batch.status = 3;
}

// What a solved line says of the best, when the best was asked for; so
// that no one takes a first solution for the fewest pushes, it says which.
std::string optimality(const Batch& batch, const SolveResult& result) {
    if (!batch.settings.optimal)
        return "";
    const char* metric = metricName(batch.settings.metric);
    if (result.optimal)
        return std::string("optimal ") + metric + ", ";
    return "not proved optimal (at least " + std::to_string(result.lowerBound) + " " + metric + "), ";
}

// The fields every record of a level starts with.
Record placeRecord(const PlayLevel& level) {
    Record record;
    std::string source;
    int number = 0;
    splitPlace(level.where, &source, &number);
    record["level"] = number;
    record["source"] = source;
    record["title"] = level.title;
    return record;
}

// solve's record of a level for --format tsv and json.
Record solveRecord(const Batch& batch, const PlayLevel& level, const SolveResult& result, Ending ending) {
    static const char* const ANSWERS[] = {"solved", "no solution", "unknown", "unreadable"};
    bool solved = result.outcome == SOLVE_SOLVED;
    Record record = placeRecord(level);
    record["answer"] = ending == CUT_SHORT ? "interrupted" : ANSWERS[result.outcome];
    record["pushes"] = solved ? Record(result.pushes) : Record();
    record["moves"] = solved ? Record(result.moves) : Record();
    record["optimal"] = solved && batch.settings.optimal ? Record(result.optimal) : Record();
    record["seconds"] = std::round(result.seconds * 1000) / 1000;
    record["positions"] = result.positions;
    record["solution"] = solved ? Record(result.solution) : Record();
    if (result.outcome == SOLVE_BAD_LEVEL)
        record["problem"] = result.problem;
    return record;
}

void printLine(Batch& batch, size_t index) {
    const PlayLevel& level = (*batch.levels)[index];
    const SolveResult& result = batch.results[index];
    if (batch.endings[index] == NEVER_STARTED)
        return;
    if (batch.format != FORMAT_TEXT) {
        fputs(recordLine(batch.format, solveRecord(batch, level, result, batch.endings[index]), &batch.headerWritten)
                  .c_str(),
              stdout);
        fflush(stdout);
        if (result.outcome == SOLVE_NO_SOLUTION)
            batch.status = 1;
        else if (result.outcome == SOLVE_UNKNOWN && batch.status == 0)
            batch.status = 3;
        else if (result.outcome == SOLVE_BAD_LEVEL)
            batch.status = 2;
        return;
    }
    switch (result.outcome) {
    case SOLVE_SOLVED:
        printf("%s: solved, %s%d pushes, %d moves: %s\n", level.where.c_str(), optimality(batch, result).c_str(),
               result.pushes, result.moves, result.solution.c_str());
        break;
    case SOLVE_NO_SOLUTION:
        printf("%s: no solution\n", level.where.c_str());
        batch.status = 1;
        break;
    case SOLVE_UNKNOWN:
        printf("%s: unknown after %s s, %llu positions%s\n", level.where.c_str(), seconds(result.seconds).c_str(),
               (unsigned long long)result.positions, batch.endings[index] == CUT_SHORT ? " (interrupted)" : "");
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
    else if (batch.endings[index] != ANSWERED)
        batch.problems[index] = "not solved: interrupted";
    else if (result.outcome == SOLVE_UNKNOWN && result.memoryFull)
        batch.problems[index] =
            "not solved: the search filled its " +
            std::to_string((batch.hadSecondPass[index] ? batch.alone : batch.request).memoryBytes / MIB) + " MiB";
    else if (result.outcome == SOLVE_UNKNOWN)
        batch.problems[index] = "not solved within " + seconds(batch.settings.seconds) + " s";
}

void printNothing(Batch&, size_t) {}

// The run in one line on standard error, once the levels have theirs.
void printSummary(const Batch& batch) {
    int counts[4] = {0, 0, 0, 0}, interruptedCount = 0;
    for (size_t i = 0; i < batch.results.size(); ++i) {
        if (batch.endings[i] != ANSWERED)
            ++interruptedCount;
        else
            ++counts[batch.results[i].outcome];
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - batch.start).count();
    fprintf(stderr, "ktvtool: %zu levels: %d solved, %d no solution, %d unknown, %d unread%s; %.2f s in all\n",
            batch.results.size(), counts[SOLVE_SOLVED], counts[SOLVE_NO_SOLUTION], counts[SOLVE_UNKNOWN],
            counts[SOLVE_BAD_LEVEL],
            interruptedCount ? (", " + std::to_string(interruptedCount) + " interrupted").c_str() : "", elapsed);
}

}  // namespace

const char* metricName(SolveMetric metric) { return metric == METRIC_PUSHES ? "pushes" : "moves"; }

std::string solveOptionHelp(const std::string& option) {
    if (option == "--time-limit")
        return "for each level (default " + seconds(DEFAULT_SECONDS) + ")";
    if (option == "--memory")
        return "for all the levels searched at once (default below)";
    return "threads to search with (default the number of cores)";
}

std::string solveSettingsNote() {
    return "The memory is shared by the levels searched at once; by default it is a\n"
           "quarter of the machine's, at most " +
           std::to_string(LARGEST_DEFAULT_MEMORY / MIB) + " MiB (" + std::to_string(SOLVER_MOST_MEMORY_32_BIT / MIB) +
           " MiB in the 32-bit Windows program).\n"
           "A pack is searched in two passes: first many levels at once, " +
           std::to_string(SOLVER_THREADS) +
           " threads\n"
           "each, for 1/" +
           std::to_string(std::lround(1 / PACK_FIRST_PASS_SHARE)) +
           " of each level's time; then the levels left, one at a time\n"
           "with all the threads and all the memory, for the rest of theirs.";
}

const char* solveOptionValue(const std::string& option) {
    return option == "--time-limit" ? "SECONDS" : option == "--memory" ? "MIB" : "N";
}

SolveSettings defaultSolveSettings() {
    SolveSettings settings;
    settings.seconds = DEFAULT_SECONDS;
    uint64_t memory = machineMemory() / 4;
    if (memory == 0)
        memory = uint64_t(512) * MIB;
    settings.memoryBytes = std::min(std::min(memory, LARGEST_DEFAULT_MEMORY), largestMemory());
    settings.jobs = std::min(machineCores(), LARGEST_JOBS);
    settings.optimal = false;
    settings.metric = METRIC_MOVES;  // optimize's default; solve --optimal always names one
    settings.cores = CORES_BOTH;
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

int printSolutions(const std::vector<PlayLevel>& levels, const SolveSettings& settings, const char* statsPath,
                   std::vector<SolveResult>* results, OutputFormat format) {
    Batch batch;
    batch.print = printLine;
    batch.format = format;
    runBatch(batch, levels, settings);
    if (results)
        *results = batch.results;
    if (levels.size() > 1)
        printSummary(batch);
    if (!statsPath)
        return batch.status;
    static const char* const ANSWERS[] = {"solved", "no-solution", "unknown", "unreadable"};
    std::string table =
        "level\tanswer\tseconds\tpositions\tpeak_bytes\tpushes\tmoves\toptimal\tsolved_by\tplanner_positions\t"
        "peak_positions\n";
    for (size_t i = 0; i < levels.size(); ++i) {
        const SolveResult& result = batch.results[i];
        char line[160];
        const char* answer = batch.endings[i] != ANSWERED ? "interrupted" : ANSWERS[result.outcome];
        bool solved = result.outcome == SOLVE_SOLVED;
        const char* optimal = !solved || !settings.optimal ? "-" : result.optimal ? "yes" : "no";
        const char* by = !solved ? "-" : result.byPlanner ? "planner" : "search";
        snprintf(line, sizeof line, "\t%s\t%.3f\t%llu\t%llu\t%d\t%d\t%s\t%s\t%llu\t%llu\n", answer, result.seconds,
                 (unsigned long long)result.positions, (unsigned long long)result.peakBytes,
                 solved ? result.pushes : 0, solved ? result.moves : 0, optimal, by,
                 (unsigned long long)result.plannerPositions, (unsigned long long)result.peakPositions);
        table += levels[i].where + line;
    }
    if (!writeText(statsPath, table)) {
        fprintf(stderr, "ktvtool: %s: cannot be written\n", statsPath);
        return 1;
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

std::vector<SolveResult> solveEach(const std::vector<PlayLevel>& levels, const SolveSettings& settings,
                                   std::vector<bool>* stopped) {
    Batch batch;
    batch.print = printNothing;
    runBatch(batch, levels, settings);
    stopped->assign(levels.size(), false);
    for (size_t i = 0; i < levels.size(); ++i)
        (*stopped)[i] = batch.endings[i] != ANSWERED;
    return batch.results;
}

Replay replayGiven(const std::vector<std::string>& rows, const std::string& text) {
    std::string moves, error;
    if (!readMovesText(text, &moves, &error))
        return Replay{false, 0, "the moves cannot be read: " + error, 0, 0, ""};
    return replaySolution(rows, moves, true);
}

std::string replayVerdict(const std::string& where, const Replay& replay) {
    if (replay.solved)
        return where + ": solved, " + std::to_string(replay.pushes) + " pushes, " + std::to_string(replay.moves) +
               " moves";
    if (replay.brokenAt)
        return where + ": not solved: move " + std::to_string(replay.brokenAt) + " cannot be made: " + replay.why;
    if (replay.moves || replay.pushes)
        return where + ": not solved after all " + std::to_string(replay.moves) + " moves: " + replay.why;
    return where + ": not solved: " + replay.why;
}

namespace {

// One process prints one table, so the header's flag is the run's.
bool headerWritten = false;

}  // namespace

void printRecord(OutputFormat format, const Record& record) {
    fputs(recordLine(format, record, &headerWritten).c_str(), stdout);
}

namespace {

// verify's record; optimize's, with the fields it has, for moves that
// solve nothing.
Record replayRecord(const PlayLevel& level, const Replay* replay, const std::string& why, bool optimizing) {
    Record record = placeRecord(level);
    bool solved = replay && replay->solved;
    record["answer"] = solved ? "solved" : "not solved";
    if (optimizing) {
        for (const char* field : {"given_pushes", "given_moves", "pushes", "moves", "solution"})
            record[field] = Record();
    } else {
        record["pushes"] = replay ? Record(replay->pushes) : Record();
        record["moves"] = replay ? Record(replay->moves) : Record();
        record["broken_at"] = replay && replay->brokenAt ? Record(replay->brokenAt) : Record();
    }
    record["why"] = solved ? Record() : Record(why);
    return record;
}

int printNotSolved(const PlayLevel& level, const Replay& replay, OutputFormat format, bool optimizing) {
    if (format == FORMAT_TEXT)
        printf("%s\n", replayVerdict(level.where, replay).c_str());
    else
        printRecord(format, replayRecord(level, &replay, replay.why, optimizing));
    return replay.solved ? 0 : 1;
}

}  // namespace

int printUnplayable(const PlayLevel& level, const std::string& why, OutputFormat format, bool optimizing) {
    if (format == FORMAT_TEXT)
        printf("%s: %s\n", level.where.c_str(), why.c_str());
    else
        printRecord(format, replayRecord(level, nullptr, why, optimizing));
    return 1;
}

int printReplay(const PlayLevel& level, const std::string& moves, OutputFormat format) {
    return printNotSolved(level, replayGiven(level.rows, moves), format, false);
}

int printOptimized(const PlayLevel& level, const std::string& given, const SolveSettings& settings,
                   std::string* shortened, OutputFormat format) {
    Replay replay = replayGiven(level.rows, given);
    if (!replay.solved)
        return printNotSolved(level, replay, format, true);
    const std::string& moves = replay.played;
    catchInterrupt(&interrupted);
    useWorkClock(settings.reproducible);
    OptimizeResult result = optimizeSolution(level.rows, moves, settings.metric, settings.seconds, &interrupted);
    if (!result.given.solved)
        return printNotSolved(level, result.given, format, true);
    // Nothing unproved leaves, here either.
    Replay check = replaySolution(level.rows, result.solution);
    if (!check.solved || check.pushes != result.pushes || check.moves != result.moves) {
        fprintf(stderr, "ktvtool: %s: the shortened solution does not replay; the one given is kept\n",
                level.where.c_str());
        result.solution = moves;
        result.pushes = result.given.pushes;
        result.moves = result.given.moves;
    }
    bool same = result.pushes == result.given.pushes && result.moves == result.given.moves;
    if (format != FORMAT_TEXT) {
        Record record = placeRecord(level);
        record["answer"] = same ? "nothing shorter" : "shorter";
        record["given_pushes"] = result.given.pushes;
        record["given_moves"] = result.given.moves;
        record["pushes"] = result.pushes;
        record["moves"] = result.moves;
        record["solution"] = result.solution;
        record["why"] = Record();
        printRecord(format, record);
    } else if (same) {
        printf("%s: nothing shorter found than %d pushes, %d moves: %s\n", level.where.c_str(), result.pushes,
               result.moves, result.solution.c_str());
    } else {
        printf("%s: from %d pushes, %d moves to %d pushes, %d moves: %s\n", level.where.c_str(),
               result.given.pushes, result.given.moves, result.pushes, result.moves, result.solution.c_str());
    }
    if (!same && shortened)
        *shortened = result.solution;
    return 0;
}
