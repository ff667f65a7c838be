#include "commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cp1252.h"
#include "files.h"
#include "level_collection.h"
#include "level_text.h"
#include "pack_solutions.h"
#include "world/world_file.h"
#include "world_report.h"

namespace {

int fail(const std::string& message) {
    fprintf(stderr, "ktvtool: %s\n", message.c_str());
    return 1;
}

void note(const std::string& message) { fprintf(stderr, "ktvtool: %s\n", message.c_str()); }

// The text a command makes, into -o's file or onto standard output; false,
// once told, when it could not all be written. An output that is one of
// the inputs is refused first.
bool writeOutput(const Options& options, const std::string& text) {
    std::string shown = options.output.empty() ? "standard output" : options.output;
    for (const std::string& input : options.inputs)
        if (!options.output.empty() && sameFile(input, options.output)) {
            fail(shown + " is an input: it will not be overwritten");
            return false;
        }
    if (writeText(options.output, text))
        return true;
    fail(shown + ": cannot be written");
    return false;
}

// The levels of an input to be played, a world file being a collection of
// one; with a selector, only those it names.
bool readPlayLevels(const std::string& input, const std::string* selector, std::vector<PlayLevel>* out,
                    std::string* error) {
    std::string bytes;
    if (!readText(input, &bytes)) {
        *error = input + ": cannot be read";
        return false;
    }
    std::vector<TextLevel> levels;
    if (looksLikeWorldFile(input, bytes)) {
        LoadedWorld world;
        std::string text;
        bool nameChanged = false;
        if (!loadWholeWorldFile(input, &world, error) || !exportLevel(world.record, &text, &nameChanged, error)) {
            *error = input + ": " + *error;
            return false;
        }
        levels = readLevelCollection(text);
    } else {
        levels = readLevelCollection(bytes);
    }
    if (levels.empty()) {
        *error = input + ": no board in the text";
        return false;
    }
    std::vector<const TextLevel*> chosen;
    if (selector) {
        chosen = selectLevels(levels, *selector, error);
        if (chosen.empty()) {
            *error = input + ": " + *error;
            return false;
        }
    } else {
        for (const TextLevel& level : levels)
            chosen.push_back(&level);
    }
    for (const TextLevel* level : chosen)
        out->push_back({input + ":" + std::to_string(level->number), level->rows, level->problem, level->title});
    return true;
}

// One level as a world at path; false, with the reason, when it cannot be.
bool importLevel(const TextLevel& level, const std::string* givenName, const std::string& where,
                 const std::string& path, std::string* error) {
    std::vector<std::string> notes;
    std::string name;
    if (!worldNameOf(givenName ? *givenName : level.title, givenName != nullptr, &name, &notes, error))
        return false;
    WorldRecord record;
    if (!worldOfLevel(level, name, &record, &notes, error))
        return false;
    for (const std::string& text : notes)
        note(where + ": warning: " + text);
    tellLeftoverTemporaryFiles(path);
    if (!writeWorldFile(record, path.c_str())) {
        *error = path + ": cannot be written; nothing was changed";
        return false;
    }
    return true;
}

int importAll(const Options& options, const std::string& shown, const std::vector<TextLevel>& levels) {
    if (!makeFolder(options.output))
        return fail(options.output + ": is no folder and cannot be made one");
    int status = 0;
    std::string error;
    for (const TextLevel& level : levels) {
        char file[16];
        snprintf(file, sizeof file, "%03d.ktv", level.number);
        std::string where = shown + ":" + std::to_string(level.number);
        std::string path = options.output + "/" + file;
        if (sameFile(options.inputs[0], path))
            status = fail(path + " is an input: it will not be overwritten");
        else if (!importLevel(level, nullptr, where, path, &error))
            status = fail(where + ": not taken: " + error);
    }
    return status;
}

}  // namespace

std::string outputsProblem(const std::string& command, const Options& options) {
    struct Output {
        std::string path;
        std::vector<std::string> inputs;
    };
    std::vector<Output> outputs;
    if (command == "render")
        outputs.push_back({options.render.output, {options.render.input}});
    else if (!options.output.empty() && !(command == "import" && options.all))
        outputs.push_back({options.output, options.inputs});
    if (!options.stats.empty())
        outputs.push_back({options.stats, options.inputs});
    if (!options.into.empty())
        outputs.push_back({options.into, options.inputs});
    for (const Output& output : outputs) {
        // "-o=x.png" reads as -o with the value "=x.png".
        if (!output.path.empty() && output.path[0] == '=')
            return "'" + output.path + "': a file name that starts with '=' is taken for a mistyped "
                   "-o=FILE; write -o FILE or --output=FILE";
        std::string problem = outputProblem(output.path, output.inputs);
        if (!problem.empty())
            return problem;
    }
    return "";
}

bool inShard(const Shard& shard, long position) { return (position - 1) % shard.count == shard.index - 1; }

namespace {

// info of a text: one line a level, for a designer deciding what to take
// into the editor.
void infoOfText(const Options& options, const std::string& input, const std::vector<TextLevel>& levels,
                std::string* out, bool* header) {
    for (const TextLevel& level : levels) {
        int width = 0, boxes = 0;
        for (const std::string& row : level.rows) {
            width = std::max(width, int(row.size()));
            boxes += int(std::count(row.begin(), row.end(), '$') + std::count(row.begin(), row.end(), '*'));
        }
        int height = int(level.rows.size());
        std::string fit = level.problem.empty() ? boardFitProblem(level) : level.problem;
        if (options.format == FORMAT_TEXT) {
            *out += input + ":" + std::to_string(level.number) + ": \"" + level.title + "\", " +
                    std::to_string(width) + " x " + std::to_string(height) + ", " + std::to_string(boxes) +
                    (boxes == 1 ? " box, " : " boxes, ") + (fit.empty() ? "fits a world" : "no world: " + fit) + "\n";
            continue;
        }
        Record record;
        record["level"] = level.number;
        record["source"] = input;
        record["title"] = level.title;
        record["width"] = width;
        record["height"] = height;
        record["boxes"] = boxes;
        record["fits_world"] = fit.empty();
        record["warnings"] = fit.empty() ? Record::array() : Record::array({fit});
        *out += recordLine(options.format, record, header);
    }
}

}  // namespace

int infoCommand(const Options& options) {
    int status = 0;
    bool header = false;
    std::string out, error;
    for (const std::string& input : options.inputs) {
        std::string bytes;
        if (readText(input, &bytes) && !looksLikeWorldFile(input, bytes)) {
            std::vector<TextLevel> levels = readLevelCollection(bytes);
            if (levels.empty())
                status = fail(input + ": neither a world file nor a text holding a level");
            infoOfText(options, input, levels, &out, &header);
            continue;
        }
        LoadedWorld world;
        if (!loadWholeWorldFile(input, &world, &error)) {
            status = fail(input + ": " + error);
            continue;
        }
        const WorldRecord& record = world.record;
        PieceCounts counts = countPieces(record);
        if (options.format != FORMAT_TEXT) {
            Record line;
            line["level"] = Record();
            line["source"] = input;
            line["title"] = shownName(record);
            line["width"] = matrixWidth(record);
            line["height"] = matrixHeight(record);
            line["boxes"] = counts.pieces[CAISSE] + counts.pieces[CAIPOINT];
            line["fits_world"] = true;
            line["warnings"] = Record(worldProblems(world));
            out += recordLine(options.format, line, &header);
            continue;
        }
        out += input + "\n";
        out += "  name:   \"" + shownName(record) + "\"\n";
        out += "  bounds: lastColumn " + std::to_string(record.lastColumn) + ", lastRow " +
               std::to_string(record.lastRow) + " (" + std::to_string(matrixWidth(record)) + " x " +
               std::to_string(matrixHeight(record)) + " cells on the board)\n";
        out += "  size:   " + std::to_string(world.size) + " bytes\n";
        out += "  pieces:";
        for (int code = 0; code < 6; ++code)
            out += std::string(" ") + pieceName(code) + " " + std::to_string(counts.pieces[code]);
        if (counts.noPiece)
            out += ", " + std::to_string(counts.noPiece) + " cells holding no piece";
        out += "\n";
        for (const std::string& problem : worldProblems(world))
            out += "  warning: " + problem + "\n";
    }
    return writeOutput(options, out) ? status : 1;
}

namespace {

// A place check looks at, a world file or a level, with its problems, for
// --format tsv and json; a level's problems name their line, and a column
// where the reader gave one.
struct Checked {
    std::string source;
    int level;  // 0 for a world file or an input that holds no level
    int line;   // of the level's first row
    std::string title;
    Record problems = Record::array();
};

Record problemRecord(const std::string& problem, int line) {
    Record record;
    int problemLine = 0, column = 0, length = 0;
    bool located = sscanf(problem.c_str(), "line %d, column %d: %n", &problemLine, &column, &length) == 2 && length;
    record["message"] = problem;
    record["line"] = located ? Record(problemLine) : line ? Record(line) : Record();
    record["column"] = located ? Record(column) : Record();
    return record;
}

}  // namespace

// Each world file, each level of a text, and each input that holds neither
// is one place in the order --shard deals out.
int checkCommand(const Options& options) {
    int status = 0;
    std::string out, error;
    std::vector<Checked> places;
    auto report = [&status, &out, &places](size_t place, const std::string& problem) {
        const Checked& at = places[place];
        out += at.source + (at.level ? ":" + std::to_string(at.level) : "") + ": " + problem + "\n";
        places[place].problems.push_back(problemRecord(problem, at.line));
        status = 1;
    };
    std::vector<PlayLevel> toSolve;
    std::vector<size_t> solvedPlace;
    long position = 0;
    for (const std::string& input : options.inputs) {
        std::string bytes;
        if (!readText(input, &bytes)) {
            if (inShard(options.shard, ++position)) {
                places.push_back({input, 0, 0, ""});
                report(places.size() - 1, "cannot be read");
            }
            continue;
        }
        if (looksLikeWorldFile(input, bytes)) {
            if (!inShard(options.shard, ++position))
                continue;
            places.push_back({input, 0, 0, ""});
            LoadedWorld world;
            if (!loadWorld(input, &world, &error)) {
                report(places.size() - 1, error);
                continue;
            }
            if (notAWorld(world).empty())
                places.back().title = shownName(world.record);
            for (const std::string& problem : worldProblems(world))
                report(places.size() - 1, problem);
            if (options.solve) {
                size_t before = toSolve.size();
                readPlayLevels(input, nullptr, &toSolve, &error);
                for (size_t i = before; i < toSolve.size(); ++i) {
                    toSolve[i].where = input;
                    solvedPlace.push_back(places.size() - 1);
                }
            }
            continue;
        }
        std::vector<TextLevel> levels = readLevelCollection(bytes);
        if (levels.empty() && inShard(options.shard, ++position)) {
            places.push_back({input, 0, 0, ""});
            report(places.size() - 1, "neither a world file nor a text holding a level");
        }
        std::vector<const TextLevel*> chosen;
        for (const TextLevel& level : levels)
            chosen.push_back(&level);
        if (options.hasLevel && !levels.empty()) {
            chosen = selectLevels(levels, options.level, &error);
            if (chosen.empty()) {
                fail(input + ": " + error);
                return 2;
            }
        }
        for (const TextLevel* each : chosen) {
            const TextLevel& level = *each;
            if (!inShard(options.shard, ++position))
                continue;
            places.push_back({input, level.number, level.firstLine, level.title});
            size_t place = places.size() - 1;
            if (!level.problem.empty()) {
                report(place, level.problem);
                continue;
            }
            std::string fit = boardFitProblem(level);
            if (!fit.empty())
                report(place, fit);
            std::string name;
            std::vector<std::string> notes;
            if (!worldNameOf(level.title, false, &name, &notes, &error))
                report(place, error);
            for (const std::string& problem : playProblems(level.rows))
                report(place, problem);
            if (options.solve) {
                toSolve.push_back({input + ":" + std::to_string(level.number), level.rows, "", level.title});
                solvedPlace.push_back(place);
            }
        }
    }
    if (!toSolve.empty()) {
        std::vector<std::string> problems = solveProblems(toSolve, options.solving);
        for (size_t i = 0; i < toSolve.size(); ++i)
            if (!problems[i].empty())
                report(solvedPlace[i], problems[i]);
    }
    if (options.format != FORMAT_TEXT) {
        out.clear();
        bool header = false;
        for (const Checked& place : places) {
            Record record;
            record["level"] = place.level ? Record(place.level) : Record();
            record["source"] = place.source;
            record["title"] = place.title;
            record["problems"] = place.problems;
            out += recordLine(options.format, record, &header);
        }
    }
    return writeOutput(options, out) ? status : 1;
}

int exportCommand(const Options& options) {
    std::string collection, error;
    int status = 0;
    for (const std::string& input : options.inputs) {
        LoadedWorld world;
        std::string text;
        bool nameChanged = false;
        if (!loadWholeWorldFile(input, &world, &error) || !exportLevel(world.record, &text, &nameChanged, &error)) {
            status = fail(input + ": " + error);
            continue;
        }
        if (nameChanged)
            note(input + ": the name holds control characters, written as '?' to keep it on its line");
        collection += (collection.empty() ? "" : "\n") + text;
    }
    if (status != 0)
        return fail(std::string("nothing was written: ") +
                    (options.inputs.size() > 1 ? "not every world could" : "the world could not") + " be exported");
    return writeOutput(options, collection) ? 0 : 1;
}

int importCommand(const Options& options) {
    const std::string& input = options.inputs[0];
    std::string text, error;
    bool read = readText(input, &text);
    std::string shown = input == "-" ? "standard input" : input;
    if (!read)
        return fail(shown + ": cannot be read");
    std::vector<TextLevel> levels = readLevelCollection(text);
    if (levels.empty())
        return fail(shown + ": no board in the text");
    if (options.all)
        return importAll(options, shown, levels);

    if (sameFile(input, options.output))
        return fail(options.output + " is an input: it will not be overwritten");
    const TextLevel* level = &levels[0];
    if (options.hasLevel) {
        std::vector<const TextLevel*> chosen = selectLevels(levels, options.level, &error);
        if (chosen.empty())
            return fail(shown + ": " + error);
        if (chosen.size() > 1)
            return fail(shown + ": " + severalTitledProblem(chosen, options.level));
        level = chosen[0];
    } else if (levels.size() > 1) {
        return fail(shown + ": the text holds " + std::to_string(levels.size()) +
                    " levels: pick one with --level N (1 to " + std::to_string(levels.size()) +
                    ") or --level TITLE, or take them all with --all -o FOLDER");
    }
    std::string where = levels.size() > 1 ? shown + ":" + std::to_string(level->number) : shown;
    if (!importLevel(*level, options.hasName ? &options.name : nullptr, where, options.output, &error))
        return fail(where + ": " + error);
    return 0;
}

namespace {

// The number of the level a PlayLevel's place names, SOURCE:N.
int levelNumber(const PlayLevel& level) { return atoi(level.where.c_str() + level.where.rfind(':') + 1); }

bool shorter(const Replay& a, const Replay& b, SolveMetric metric) {
    if (metric == METRIC_PUSHES)
        return a.pushes != b.pushes ? a.pushes < b.pushes : a.moves < b.moves;
    return a.moves != b.moves ? a.moves < b.moves : a.pushes < b.pushes;
}

// solve --into: the pack written again with each solution found, a
// solution it holds kept when it is no longer, and said.
int solveInto(const Options& options) {
    const std::string& input = options.inputs[0];
    std::string text, error;
    if (options.inputs.size() != 1 || input == "-") {
        fail("--into writes one pack again: give it one text file");
        return 2;
    }
    if (!readText(input, &text)) {
        fail(input + ": cannot be read");
        return 2;
    }
    if (looksLikeWorldFile(input, text)) {
        fail(input + ": a world file; --into writes a text pack, which 'export' makes of worlds");
        return 2;
    }
    std::vector<TextLevel> levels = readLevelCollection(text);
    std::vector<PlayLevel> chosen;
    if (!readPlayLevels(input, options.hasLevel ? &options.level : nullptr, &chosen, &error)) {
        fail(error);
        return 2;
    }
    std::vector<PlayLevel> mine;
    for (size_t i = 0; i < chosen.size(); ++i)
        if (inShard(options.shard, long(i) + 1))
            mine.push_back(chosen[i]);
    std::vector<SolveResult> results;
    int status = printSolutions(mine, options.solving, options.stats.empty() ? nullptr : options.stats.c_str(),
                                &results, options.format);
    std::vector<std::string> solutions(levels.size());
    int written = 0;
    for (size_t i = 0; i < mine.size() && i < results.size(); ++i) {
        const TextLevel& level = levels[size_t(levelNumber(mine[i]) - 1)];
        if (results[i].outcome != SOLVE_SOLVED)
            continue;
        Replay found = replaySolution(level.rows, results[i].solution);
        if (!level.solution.empty()) {
            Replay held = replayGiven(level.rows, level.solution);
            if (held.solved && !shorter(found, held, options.solving.metric)) {
                if (shorter(held, found, options.solving.metric))
                    note(mine[i].where + ": the pack's solution (" + std::to_string(held.pushes) + " pushes, " +
                         std::to_string(held.moves) + " moves) is kept: shorter than the one found");
                continue;
            }
            if (!held.solved)
                note(mine[i].where + ": the pack's solution does not solve the level; the one found replaces it");
        }
        solutions[size_t(level.number - 1)] = results[i].solution;
        ++written;
    }
    if (!writeText(options.into, packWithSolutions(text, levels, solutions))) {
        fail(options.into + ": cannot be written; nothing was changed");
        return 1;
    }
    note(options.into + ": the pack with " + std::to_string(written) + (written == 1 ? " solution" : " solutions") +
         " written in");
    return status;
}

}  // namespace

int solveCommand(const Options& options) {
    if (!options.into.empty())
        return solveInto(options);
    std::vector<PlayLevel> levels;
    bool unreadable = false;
    std::string error;
    for (const std::string& input : options.inputs)
        if (!readPlayLevels(input, options.hasLevel ? &options.level : nullptr, &levels, &error)) {
            fail(error);
            unreadable = true;
        }
    std::vector<PlayLevel> mine;
    for (size_t i = 0; i < levels.size(); ++i)
        if (inShard(options.shard, long(i) + 1))
            mine.push_back(levels[i]);
    int status = printSolutions(mine, options.solving, options.stats.empty() ? nullptr : options.stats.c_str(),
                                nullptr, options.format);
    return unreadable ? 2 : status;
}

namespace {

}  // namespace

bool readLevelAndMoves(const Options& options, PlayLevel* level, std::string* moves) {
    std::vector<PlayLevel> levels;
    std::string error;
    if (!readPlayLevels(options.inputs[0], options.hasLevel ? &options.level : nullptr, &levels, &error)) {
        fail(error);
        return false;
    }
    if (levels.size() > 1) {
        std::string several = isLevelList(options.level)
                                  ? "--level " + options.level + " names " + std::to_string(levels.size()) +
                                        " levels: this command takes one"
                                  : (options.hasLevel ? std::to_string(levels.size()) + " levels are titled \"" +
                                                            options.level + "\""
                                                      : "the text holds " + std::to_string(levels.size()) + " levels") +
                                        ": pick one with --level N";
        fail(options.inputs[0] + ": " + several);
        return false;
    }
    if (!levels[0].problem.empty()) {
        fail(levels[0].where + ": " + levels[0].problem);
        return false;
    }
    *level = levels[0];
    *moves = options.moves;
    if (!moves->empty() && (*moves)[0] == '@' && !readText(moves->substr(1), moves)) {
        fail(options.moves.substr(1) + ": cannot be read");
        return false;
    }
    return true;
}

namespace {

}  // namespace

namespace {

// verify and optimize without moves: the solutions the pack holds, level by
// level. Each level (of --level, if given) gets its line; the exit status
// is 1 when any has none or one that does not solve it.
int eachHeldSolution(const Options& options, bool optimize) {
    const std::string& input = options.inputs[0];
    std::string text, error;
    if (!readText(input, &text)) {
        fail(input + ": cannot be read");
        return 2;
    }
    std::vector<TextLevel> levels = readLevelCollection(text);
    if (looksLikeWorldFile(input, text) || levels.empty()) {
        fail(input + ": " + (levels.empty() ? "no board in the text" : "a world file holds no solution") +
             "; give the moves");
        return 2;
    }
    std::vector<const TextLevel*> chosen;
    for (const TextLevel& level : levels)
        chosen.push_back(&level);
    if (options.hasLevel && (chosen = selectLevels(levels, options.level, &error)).empty()) {
        fail(input + ": " + error);
        return 2;
    }
    int status = 0;
    std::vector<std::string> shortened(levels.size());
    for (const TextLevel* level : chosen) {
        PlayLevel play = {input + ":" + std::to_string(level->number), level->rows, level->problem, level->title};
        if (!level->problem.empty())
            status |= printUnplayable(play, level->problem, options.format, optimize);
        else if (level->solution.empty())
            status |= printUnplayable(play, "no solution in the pack", options.format, optimize);
        else if (optimize)
            status |= printOptimized(play, level->solution, options.solving, &shortened[size_t(level->number - 1)],
                                     options.format);
        else
            status |= printReplay(play, level->solution, options.format);
    }
    if (optimize && !options.into.empty()) {
        if (!writeText(options.into, packWithSolutions(text, levels, shortened))) {
            fail(options.into + ": cannot be written; nothing was changed");
            return 1;
        }
        int written = 0;
        for (const std::string& solution : shortened)
            written += !solution.empty();
        note(options.into + ": the pack with " + std::to_string(written) +
             (written == 1 ? " solution" : " solutions") + " made shorter written in");
    }
    return status;
}

}  // namespace

int verifyCommand(const Options& options) {
    if (options.moves.empty())
        return eachHeldSolution(options, false);
    PlayLevel level;
    std::string moves;
    if (!readLevelAndMoves(options, &level, &moves))
        return 2;
    return printReplay(level, moves, options.format);
}

int optimizeCommand(const Options& options) {
    if (options.moves.empty())
        return eachHeldSolution(options, true);
    if (!options.into.empty()) {
        fail("--into writes the pack's own solutions made shorter: give no moves");
        return 2;
    }
    PlayLevel level;
    std::string moves;
    if (!readLevelAndMoves(options, &level, &moves))
        return 2;
    return printOptimized(level, moves, options.solving, nullptr, options.format);
}
