// ktvtool's solve, verify and check --solve: levels handed to the solver,
// several at once, and its answers written out, each replayed first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "answer_format.h"
#include "solver/solver.h"
#include "solver/verify.h"

struct PlayLevel {
    std::string where;              // SOURCE:N
    std::vector<std::string> rows;
    std::string problem;            // why the text of the level cannot be read
    std::string title = "";         // UTF-8, may be empty
};

struct SolveSettings {
    double seconds;
    uint64_t memoryBytes;           // shared by the levels solved at once
    int jobs;
    bool optimal;                   // the best solution in metric, proved
    SolveMetric metric;
    SolveCores cores;
    bool reproducible = false;      // one thread, time counted in work: the same solutions every run
};

// The word of --optimal for a metric: "pushes" or "moves".
const char* metricName(SolveMetric metric);

// The help of --time-limit, --memory or --jobs, and the name of its value.
std::string solveOptionHelp(const std::string& option);
const char* solveOptionValue(const std::string& option);
// What the help of a command that solves says of the defaults.
std::string solveSettingsNote();

SolveSettings defaultSolveSettings();

// Takes the value of --time-limit, --memory or --jobs; false, with a
// message, for a value out of range.
bool readSolveSetting(const std::string& option, const char* value, SolveSettings* settings, std::string* error);

// One line per level on standard output, in the levels' order; the exit
// status of solve: 0 all solved, 1 any proved unsolvable, 3 any unknown, 2
// any level unreadable. With a stats path, also a table there for
// benchmarks: level, answer, seconds, positions, peak bytes of the search.
// With results, each level's result is also handed back.
// With results, each level's result is also handed back. With more than
// one level, a summary of the run closes it on standard error.
int printSolutions(const std::vector<PlayLevel>& levels, const SolveSettings& settings, const char* statsPath,
                   std::vector<SolveResult>* results = nullptr, OutputFormat format = FORMAT_TEXT);

// What check --solve reports of each level, empty for one solved.
std::vector<std::string> solveProblems(const std::vector<PlayLevel>& levels, const SolveSettings& settings);

// Each level's result as solve finds it, every solution replayed, with the
// progress on a terminal and no line printed. stopped[i] is true for a
// level that Ctrl-C cut short or kept from starting.
std::vector<SolveResult> solveEach(const std::vector<PlayLevel>& levels, const SolveSettings& settings,
                                   std::vector<bool>* stopped);

// Moves a user gives (a command line, a file, a pack's Solution section),
// read as designers write them (moves_text.h) and replayed, their case
// taken from the board: replay.played is them in the convention, pushes in
// capitals. A text that holds no moves is refused with where and why.
Replay replayGiven(const std::vector<std::string>& rows, const std::string& text);

// What verify says of moves replayed on the level at where: solved, or
// where and why they fail.
std::string replayVerdict(const std::string& where, const Replay& replay);

// verify's line for moves on a level; 0 when they solve it, 1 when not.
int printReplay(const PlayLevel& level, const std::string& moves, OutputFormat format = FORMAT_TEXT);

// verify's and optimize's line for a level that cannot be played (why);
// 1, the status of a level not solved.
int printUnplayable(const PlayLevel& level, const std::string& why, OutputFormat format, bool optimizing);

// A record on standard output, under the run's one header row for tsv.
void printRecord(OutputFormat format, const Record& record);

// optimize's line: the solution shortened in settings.metric within
// settings.seconds, or verify's line and 1 when the moves do not solve it.
// With shortened, the solution printed is also handed back when it is
// shorter than the one given.
int printOptimized(const PlayLevel& level, const std::string& moves, const SolveSettings& settings,
                   std::string* shortened = nullptr, OutputFormat format = FORMAT_TEXT);
