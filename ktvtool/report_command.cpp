#include "report_command.h"

#include <chrono>
#include <cstdio>
#include <map>

#include "commands.h"
#include "files.h"
#include "level_collection.h"
#include "level_text.h"
#include "report_page.h"
#include "solve_command.h"
#include "world_report.h"

namespace {

const uint64_t MIB = uint64_t(1) << 20;

int fail(int status, const std::string& message) {
    fprintf(stderr, "ktvtool: %s\n", message.c_str());
    return status;
}

std::string shownName(const std::string& input) { return input == "-" ? "standard input" : input; }

// A file's name without its folders, as a pack is called by its readers.
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// check's problems of a text level, in its words and its order.
std::vector<std::string> checkProblems(const TextLevel& level) {
    if (!level.problem.empty())
        return {level.problem};
    std::vector<std::string> problems;
    std::string fit = boardFitProblem(level);
    if (!fit.empty())
        problems.push_back(fit);
    std::string name, error;
    std::vector<std::string> notes;
    if (!worldNameOf(level.title, false, &name, &notes, &error))
        problems.push_back(error);
    for (const std::string& problem : playProblems(level.rows))
        problems.push_back(problem);
    return problems;
}

ReportLevel reportLevel(const std::string& source, const TextLevel& level) {
    ReportLevel out;
    out.source = source;
    out.number = level.number;
    out.line = level.firstLine;
    out.title = level.title;
    if (level.problem.empty())
        out.rows = level.rows;
    out.problems = checkProblems(level);
    out.answer = level.problem.empty() ? REPORT_UNKNOWN : REPORT_UNPLAYABLE;
    return out;
}

// The levels of one input the options choose, a world file being a pack
// of one; false, with the reason, when it cannot be read.
bool readReportLevels(const std::string& input, const Options& options, std::vector<ReportLevel>* out,
                      std::string* error) {
    std::string bytes, shown = shownName(input);
    if (!readText(input, &bytes)) {
        *error = shown + ": cannot be read";
        return false;
    }
    std::vector<TextLevel> levels;
    std::vector<std::string> worldProblemsFound;
    bool world = looksLikeWorldFile(input, bytes);
    if (world) {
        LoadedWorld loaded;
        std::string text;
        bool nameChanged = false;
        if (!loadWholeWorldFile(input, &loaded, error) || !exportLevel(loaded.record, &text, &nameChanged, error)) {
            *error = shown + ": " + *error;
            return false;
        }
        worldProblemsFound = worldProblems(loaded);
        levels = readLevelCollection(text);
    } else {
        levels = readLevelCollection(bytes);
    }
    if (levels.empty()) {
        *error = shown + ": no board in the text";
        return false;
    }
    std::vector<const TextLevel*> chosen;
    if (options.hasLevel) {
        chosen = selectLevels(levels, options.level, error);
        if (chosen.empty()) {
            *error = shown + ": " + *error;
            return false;
        }
    } else {
        for (const TextLevel& level : levels)
            chosen.push_back(&level);
    }
    for (const TextLevel* level : chosen) {
        out->push_back(reportLevel(shown, *level));
        // A world is checked as check checks a world, and has no lines.
        if (world) {
            out->back().problems = worldProblemsFound;
            out->back().line = 0;
        }
    }
    return true;
}

// The solutions a pack holds, by the board they solve: the pack of
// solutions may be the pack itself, or another that holds its levels in
// any order.
bool readSolutions(const std::string& path, std::map<std::vector<std::string>, std::string>* solutions) {
    std::string bytes;
    if (!readText(path, &bytes))
        return false;
    for (const TextLevel& level : readLevelCollection(bytes))
        if (level.problem.empty() && !level.solution.empty() && !solutions->count(level.rows))
            (*solutions)[level.rows] = level.solution;
    return true;
}

// Takes the pack's solution of a level when it solves it; else says why
// not, and the level is searched like the others.
void takeGivenSolution(ReportLevel* level, const std::string& given) {
    Replay replay = replayGiven(level->rows, given);
    if (!replay.solved) {
        std::string verdict = replayVerdict("", replay);
        level->givenRefused = "The pack's solution does not solve it (" + verdict.substr(verdict.find(' ') + 1) +
                              "), so it was searched.";
        return;
    }
    level->answer = REPORT_SOLVED;
    level->given = true;
    level->solution = replay.played;
    level->pushes = replay.pushes;
    level->moves = replay.moves;
}

void takeResult(ReportLevel* level, const SolveResult& result, bool stopped) {
    level->seconds = result.seconds;
    level->positions = result.positions;
    level->memoryFull = result.memoryFull;
    level->interrupted = stopped;
    switch (result.outcome) {
    case SOLVE_SOLVED:
        level->answer = REPORT_SOLVED;
        level->solution = result.solution;
        level->pushes = result.pushes;
        level->moves = result.moves;
        level->optimal = result.optimal;
        level->lowerBound = result.lowerBound;
        break;
    case SOLVE_NO_SOLUTION:
        level->answer = REPORT_NO_SOLUTION;
        break;
    case SOLVE_UNKNOWN:
        level->answer = REPORT_UNKNOWN;
        break;
    case SOLVE_BAD_LEVEL:
        level->answer = REPORT_UNPLAYABLE;
        if (level->problems.empty())
            level->problems.push_back(result.problem);
        break;
    }
}

std::vector<std::string> settingsShown(const Options& options) {
    const SolveSettings& solving = options.solving;
    char seconds[32];
    snprintf(seconds, sizeof seconds, "%g", solving.seconds);
    std::vector<std::string> settings;
    if (options.hasLevel)
        settings.push_back("levels " + options.level);
    settings.push_back(std::string("time limit ") + seconds + " s a level");
    settings.push_back("memory " + std::to_string(solving.memoryBytes / MIB) + " MiB for the levels searched at once");
    settings.push_back(std::to_string(solving.jobs) + (solving.jobs == 1 ? " thread" : " threads"));
    if (solving.optimal)
        settings.push_back(std::string("the fewest ") + metricName(solving.metric) + " proved");
    if (!options.report.solutions.empty())
        settings.push_back("solutions taken from " + baseName(options.report.solutions));
    return settings;
}

std::string packName(const Options& options) {
    if (!options.report.title.empty())
        return options.report.title;
    std::string name;
    for (const std::string& input : options.inputs)
        name += (name.empty() ? "" : ", ") + (input == "-" ? shownName(input) : baseName(input));
    return name;
}

}  // namespace

int reportCommand(const Options& options) {
    auto start = std::chrono::steady_clock::now();
    if (!options.report.solutions.empty()) {
        std::string problem = outputProblem(options.output, {options.report.solutions});
        if (!problem.empty())
            return fail(1, problem + "; nothing was done");
    }
    ReportPack pack;
    pack.name = packName(options);
    pack.version = options.report.version;
    pack.settings = settingsShown(options);
    pack.optimalAsked = options.solving.optimal;
    pack.metric = metricName(options.solving.metric);
    std::string error;
    for (const std::string& input : options.inputs)
        if (!readReportLevels(input, options, &pack.levels, &error))
            return fail(2, error + "; nothing was written");

    std::map<std::vector<std::string>, std::string> solutions;
    if (!options.report.solutions.empty() && !readSolutions(options.report.solutions, &solutions))
        return fail(2, shownName(options.report.solutions) + ": cannot be read; nothing was written");
    std::vector<PlayLevel> toSolve;
    std::vector<size_t> solving;
    for (size_t i = 0; i < pack.levels.size(); ++i) {
        ReportLevel& level = pack.levels[i];
        if (level.answer == REPORT_UNPLAYABLE)
            continue;
        auto given = solutions.find(level.rows);
        if (given != solutions.end())
            takeGivenSolution(&level, given->second);
        if (level.answer == REPORT_SOLVED)
            continue;
        toSolve.push_back({level.source + ":" + std::to_string(level.number), level.rows, ""});
        solving.push_back(i);
    }
    if (!toSolve.empty()) {
        std::vector<bool> stopped;
        std::vector<SolveResult> results = solveEach(toSolve, options.solving, &stopped);
        for (size_t k = 0; k < results.size(); ++k) {
            takeResult(&pack.levels[solving[k]], results[k], stopped[k]);
            pack.interrupted |= stopped[k];
        }
    }
    pack.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!writeText(options.output, reportPage(pack)))
        return fail(1, options.output + ": cannot be written");
    ReportCounts counts = countAnswers(pack.levels);
    printf("%s: %d %s, %d solved, %d no solution, %d unknown, %d %s\n", options.output.c_str(), counts.levels,
           counts.levels == 1 ? "level" : "levels", counts.solved, counts.noSolution, counts.unknown, counts.problems,
           counts.problems == 1 ? "problem" : "problems");
    return pack.interrupted ? 3 : 0;
}
