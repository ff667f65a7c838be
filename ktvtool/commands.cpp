#include "commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "files.h"
#include "level_collection.h"
#include "level_text.h"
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
        out->push_back({input + ":" + std::to_string(level->number), level->rows, level->problem});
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

int infoCommand(const Options& options) {
    int status = 0;
    std::string out, error;
    for (const std::string& input : options.inputs) {
        LoadedWorld world;
        if (!loadWholeWorldFile(input, &world, &error)) {
            status = fail(input + ": " + error);
            continue;
        }
        const WorldRecord& record = world.record;
        PieceCounts counts = countPieces(record);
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

// Each world file, each level of a text, and each input that holds neither
// is one place in the order --shard deals out.
int checkCommand(const Options& options) {
    int status = 0;
    std::string out, error;
    auto report = [&status, &out](const std::string& where, const std::string& problem) {
        out += where + ": " + problem + "\n";
        status = 1;
    };
    std::vector<PlayLevel> toSolve;
    long position = 0;
    for (const std::string& input : options.inputs) {
        std::string bytes;
        if (!readText(input, &bytes)) {
            if (inShard(options.shard, ++position))
                report(input, "cannot be read");
            continue;
        }
        if (looksLikeWorldFile(input, bytes)) {
            if (!inShard(options.shard, ++position))
                continue;
            LoadedWorld world;
            if (!loadWorld(input, &world, &error)) {
                report(input, error);
                continue;
            }
            for (const std::string& problem : worldProblems(world))
                report(input, problem);
            if (options.solve)
                readPlayLevels(input, nullptr, &toSolve, &error);
            continue;
        }
        std::vector<TextLevel> levels = readLevelCollection(bytes);
        if (levels.empty() && inShard(options.shard, ++position))
            report(input, "neither a world file nor a text holding a level");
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
            std::string where = input + ":" + std::to_string(level.number);
            if (!level.problem.empty()) {
                report(where, level.problem);
                continue;
            }
            std::string fit = boardFitProblem(level);
            if (!fit.empty())
                report(where, fit);
            std::string name;
            std::vector<std::string> notes;
            if (!worldNameOf(level.title, false, &name, &notes, &error))
                report(where, error);
            for (const std::string& problem : playProblems(level.rows))
                report(where, problem);
            if (options.solve)
                toSolve.push_back({where, level.rows, ""});
        }
    }
    if (!toSolve.empty()) {
        std::vector<std::string> problems = solveProblems(toSolve, options.solving);
        for (size_t i = 0; i < toSolve.size(); ++i)
            if (!problems[i].empty())
                report(toSolve[i].where, problems[i]);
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

int solveCommand(const Options& options) {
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
    int status = printSolutions(mine, options.solving, options.stats.empty() ? nullptr : options.stats.c_str());
    return unreadable ? 2 : status;
}

namespace {

// The one level of verify's and optimize's input, with its moves; false,
// once told, when there is not exactly one readable level or no moves.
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

}  // namespace

int verifyCommand(const Options& options) {
    PlayLevel level;
    std::string moves;
    if (!readLevelAndMoves(options, &level, &moves))
        return 2;
    return printReplay(level, moves);
}

int optimizeCommand(const Options& options) {
    PlayLevel level;
    std::string moves;
    if (!readLevelAndMoves(options, &level, &moves))
        return 2;
    return printOptimized(level, moves, options.solving);
}
