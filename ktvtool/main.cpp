// ktvtool: inspect, check, convert and render .ktv world files and level
// collections from the command line, with the editor's own world and
// artwork code.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board_picture.h"
#include "cp1252.h"
#include "files.h"
#include "level_collection.h"
#include "level_text.h"
#include "png_file.h"
#include "render_command.h"
#include "solve_command.h"
#include "world/world_file.h"
#include "world_report.h"

static const char USAGE[] =
    "usage: ktvtool COMMAND [ARGS]\n"
    "\n"
    "  info FILE... [-o TEXT]                name, bounds, size, pieces and warnings of each world\n"
    "  check FILE... [-o TEXT]               one line per problem of each world or level; exit status 1 if any\n"
    "  export FILE... [-o TEXT]              the worlds as one plain-text collection\n"
    "  import TEXT -o FILE.ktv [--level N|TITLE] [--name NAME]\n"
    "                                        one level of a text as a world file\n"
    "  import TEXT --all -o FOLDER           every level of a text as FOLDER/001.ktv, 002.ktv...\n"
    "  render FILE -o FILE.png [--scale N]   a picture of the board as the editor shows it\n"
    "  solve INPUT... [--level N|TITLE] [--time-limit SECONDS] [--memory MIB] [--jobs N]\n"
    "                                        a solution of each level, or a proof there is none\n"
    "  verify INPUT [--level N|TITLE] LURD|@FILE\n"
    "                                        whether the moves solve the level, else where they fail\n"
    "\n"
    "A TEXT of '-' is standard input. ktvtool COMMAND --help tells more of one command.\n";

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);  // the arguments after the command's name
    const char* help;
    bool solves;  // its help goes on with the solver's options
};

static int fail(const std::string& message) {
    fprintf(stderr, "ktvtool: %s\n", message.c_str());
    return 1;
}

static void note(const std::string& message) {
    fprintf(stderr, "ktvtool: %s\n", message.c_str());
}

static int usageError(const std::string& message, const char* help) {
    fprintf(stderr, "ktvtool: %s\n%s", message.c_str(), help);
    return 2;
}

// The options of every command: inputs, and the options it takes.
struct Options {
    std::vector<const char*> inputs;
    const char* output = nullptr;
    const char* name = nullptr;
    const char* scale = nullptr;
    const char* level = nullptr;
    bool all = false;
    bool solve = false;
    SolveSettings solving = defaultSolveSettings();
    const char* stats = nullptr;
    const char* solution = nullptr;
    const char* per = nullptr;
    const char* delay = nullptr;
};

// accepted lists the options the command takes, each followed by a space.
static bool readOptions(int argc, char** argv, const char* accepted, Options* options, std::string* error) {
    for (int i = 0; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.size() < 2 || argument[0] != '-') {
            options->inputs.push_back(argv[i]);
            continue;
        }
        if (!strstr(accepted, (argument + " ").c_str())) {
            *error = "unknown option " + argument;
            return false;
        }
        if (argument == "--all" || argument == "--solve") {
            (argument == "--all" ? options->all : options->solve) = true;
            continue;
        }
        if (i + 1 == argc) {
            *error = argument + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        if (argument == "-o")
            options->output = value;
        else if (argument == "--name")
            options->name = value;
        else if (argument == "--level")
            options->level = value;
        else if (argument == "--scale")
            options->scale = value;
        else if (argument == "--stats")
            options->stats = value;
        else if (argument == "--solution")
            options->solution = value;
        else if (argument == "--per")
            options->per = value;
        else if (argument == "--delay")
            options->delay = value;
        else if (!readSolveSetting(argument, value, &options->solving, error))
            return false;
    }
    return true;
}

// The text a command makes, into -o's file or onto standard output; false,
// once told, when it could not all be written. An output that is one of
// the inputs is refused first.
static bool writeOutput(const Options& options, const std::string& text) {
    const char* shown = options.output ? options.output : "standard output";
    for (const char* input : options.inputs)
        if (options.output && sameFile(input, options.output)) {
            fail(std::string(shown) + " is an input: it will not be overwritten");
            return false;
        }
    if (writeText(options.output ? options.output : "", text))
        return true;
    fail(std::string(shown) + ": cannot be written");
    return false;
}

// A world good enough to be shown or converted: whole, and with its magic.
static bool loadWholeWorld(const std::string& path, LoadedWorld* world, std::string* error) {
    if (!loadWorld(path, world, error))
        return false;
    *error = notAWorld(*world);
    if (!error->empty()) {
        *error += ": not a world file";
        return false;
    }
    return true;
}

static const char INFO_HELP[] =
    "usage: ktvtool info FILE... [-o TEXT]\n"
    "For each world file: its name, bounds and size, the count of each piece\n"
    "inside the matrix, and a warning for each problem 'check' would report.\n"
    "A file that is not a whole world is named with the reason, and the exit\n"
    "status is then 1.\n";

static int info(int argc, char** argv) {
    Options options;
    std::string error;
    if (!readOptions(argc, argv, "-o ", &options, &error))
        return usageError(error, INFO_HELP);
    if (options.inputs.empty())
        return usageError("info needs at least one FILE", INFO_HELP);
    int status = 0;
    std::string out;
    for (const char* input : options.inputs) {
        LoadedWorld world;
        if (!loadWholeWorld(input, &world, &error)) {
            status = fail(std::string(input) + ": " + error);
            continue;
        }
        const WorldRecord& record = world.record;
        PieceCounts counts = countPieces(record);
        out += std::string(input) + "\n";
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

static const char CHECK_HELP[] =
    "usage: ktvtool check FILE... [-o TEXT] [--solve [--time-limit SECONDS] [--memory MIB] [--jobs N]]\n"
    "Prints 'FILE: problem' for each problem of a world file, 'TEXT:N: problem'\n"
    "for each of level N of a text collection, and exits with status 1 if there\n"
    "is any. A world file: a size other than 1676 bytes, a wrong magic, bounds\n"
    "outside 2..19, values that are no piece, pieces outside the matrix,\n"
    "anything in row or column 19. A level: unreadable, larger than the 19 x 19\n"
    "board. Both: no character or more than one, boxes not matching targets, a\n"
    "box or target the character could never reach whatever it pushes, a box\n"
    "off a target that can never be pushed or stands in a corner. With --solve,\n"
    "each level is also searched: \"cannot be solved\" when it was proved to have\n"
    "no solution, \"not solved within S s\" when the time ran out first.\n";

// A world file begins with the magic or carries its extension; anything
// else is read as text.
static bool looksLikeWorld(const std::string& path, const std::string& bytes) {
    size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : extension)
        c = char(tolower((unsigned char)c));
    return bytes.compare(0, sizeof WORLD_MAGIC, WORLD_MAGIC, sizeof WORLD_MAGIC) == 0 || extension == "ktv";
}

// The levels of an input to be played, a world file being a collection of
// one; with a selector, only those it names.
static bool readPlayLevels(const char* input, const char* selector, std::vector<PlayLevel>* out,
                           std::string* error) {
    std::string bytes;
    if (!readText(input, &bytes)) {
        *error = std::string(input) + ": cannot be read";
        return false;
    }
    std::vector<TextLevel> levels;
    if (looksLikeWorld(input, bytes)) {
        LoadedWorld world;
        std::string text;
        bool nameChanged = false;
        if (!loadWholeWorld(input, &world, error) || !exportLevel(world.record, &text, &nameChanged, error)) {
            *error = std::string(input) + ": " + *error;
            return false;
        }
        levels = readLevelCollection(text);
    } else {
        levels = readLevelCollection(bytes);
    }
    if (levels.empty()) {
        *error = std::string(input) + ": no board in the text";
        return false;
    }
    std::vector<const TextLevel*> chosen;
    if (selector) {
        chosen = selectLevels(levels, selector, error);
        if (chosen.empty()) {
            *error = std::string(input) + ": " + *error;
            return false;
        }
    } else {
        for (const TextLevel& level : levels)
            chosen.push_back(&level);
    }
    for (const TextLevel* level : chosen)
        out->push_back({std::string(input) + ":" + std::to_string(level->number), level->rows, level->problem});
    return true;
}

static int check(int argc, char** argv) {
    Options options;
    std::string error;
    if (!readOptions(argc, argv, "-o --solve --time-limit --memory --jobs ", &options, &error))
        return usageError(error, (CHECK_HELP + solveOptionsHelp()).c_str());
    if (options.inputs.empty())
        return usageError("check needs at least one FILE", (CHECK_HELP + solveOptionsHelp()).c_str());
    int status = 0;
    std::string out;
    auto report = [&status, &out](const std::string& where, const std::string& problem) {
        out += where + ": " + problem + "\n";
        status = 1;
    };
    std::vector<PlayLevel> toSolve;
    for (const char* input : options.inputs) {
        std::string bytes;
        if (!readText(input, &bytes)) {
            report(input, "cannot be read");
            continue;
        }
        if (looksLikeWorld(input, bytes)) {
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
        if (levels.empty())
            report(input, "neither a world file nor a text holding a level");
        for (const TextLevel& level : levels) {
            std::string where = std::string(input) + ":" + std::to_string(level.number);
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

static const char EXPORT_HELP[] =
    "usage: ktvtool export FILE... [-o TEXT]\n"
    "Writes the worlds' matrices as one plain-text collection, on standard\n"
    "output or into TEXT: a 'Title: NAME' line (none for an empty name), then\n"
    "'#' wall, '@' character, '$' box, '*' box on target, '.' target, space\n"
    "floor, trailing floor trimmed (a row of floor only is written as '-'); a\n"
    "blank line between worlds. Control characters of a name are written as\n"
    "'?'. Nothing is written when any world cannot be.\n";

static int exportCommand(int argc, char** argv) {
    Options options;
    std::string error;
    if (!readOptions(argc, argv, "-o ", &options, &error))
        return usageError(error, EXPORT_HELP);
    if (options.inputs.empty())
        return usageError("export needs at least one FILE", EXPORT_HELP);
    std::string collection;
    int status = 0;
    for (const char* input : options.inputs) {
        LoadedWorld world;
        std::string text;
        bool nameChanged = false;
        if (!loadWholeWorld(input, &world, &error) || !exportLevel(world.record, &text, &nameChanged, &error)) {
            status = fail(std::string(input) + ": " + error);
            continue;
        }
        if (nameChanged)
            note(std::string(input) + ": the name holds control characters, written as '?' to keep it on its line");
        collection += (collection.empty() ? "" : "\n") + text;
    }
    if (status != 0)
        return fail(std::string("nothing was written: ") + (options.inputs.size() > 1 ? "not every world" : "the world") +
                    " could be exported");
    return writeOutput(options, collection) ? 0 : 1;
}

static const char IMPORT_HELP[] =
    "usage: ktvtool import TEXT -o FILE.ktv [--level N|TITLE] [--name NAME]\n"
    "       ktvtool import TEXT --all -o FOLDER\n"
    "Makes world files of the levels of a plain-text collection (TEXT '-' is\n"
    "standard input). Boards are runs of rows of '#' '@' '+' '$' '*' '.' and\n"
    "floor (' ', '-' or '_'), rows may be split by '|' and a number repeats\n"
    "the next piece ('4#' is '####'); everything between boards is skipped.\n"
    "A text of several levels needs --level: its number (from 1) or its title.\n"
    "--all writes every level that fits the board as FOLDER/NNN.ktv, NNN its\n"
    "number, and names those it could not take; exit status 1 if any.\n"
    "A world's name is NAME, else the level's 'Title:' line, else the first ';'\n"
    "line beside its board: UTF-8 or Windows-1252, no control characters,\n"
    "cut at 61 bytes of Windows-1252. Its bounds are the board's width and\n"
    "height less one. A character on a target starts on the nearest floor it\n"
    "walks to. Each file is written whole or not at all.\n";

// One level as a world at path; false, with the reason, when it cannot be.
static bool importLevel(const TextLevel& level, const char* givenName, const std::string& where,
                        const std::string& path, std::string* error) {
    std::vector<std::string> notes;
    std::string name;
    if (!worldNameOf(givenName ? givenName : level.title, givenName != nullptr, &name, &notes, error))
        return false;
    WorldRecord record;
    if (!worldOfLevel(level, name, &record, &notes, error))
        return false;
    for (const std::string& text : notes)
        note(where + ": warning: " + text);
    if (!writeWorldFile(record, path.c_str())) {
        *error = path + ": cannot be written; nothing was changed";
        return false;
    }
    return true;
}

static int importCommand(int argc, char** argv) {
    Options options;
    std::string error;
    if (!readOptions(argc, argv, "-o --name --level --all ", &options, &error))
        return usageError(error, IMPORT_HELP);
    if (options.inputs.size() != 1 || !options.output)
        return usageError("one TEXT and -o OUTPUT are needed", IMPORT_HELP);
    if (options.all && (options.level || options.name))
        return usageError("--all takes every level under its own title: no --level or --name", IMPORT_HELP);
    std::string input = options.inputs[0];
    std::string text;
    bool read = readText(input, &text);
    std::string shown = input == "-" ? "standard input" : input;
    if (!read)
        return fail(shown + ": cannot be read");
    std::vector<TextLevel> levels = readLevelCollection(text);
    if (levels.empty())
        return fail(shown + ": no board in the text");

    if (options.all) {
        if (!makeFolder(options.output))
            return fail(std::string(options.output) + ": is no folder and cannot be made one");
        int status = 0;
        for (const TextLevel& level : levels) {
            char file[16];
            snprintf(file, sizeof file, "%03d.ktv", level.number);
            std::string where = shown + ":" + std::to_string(level.number);
            std::string path = std::string(options.output) + "/" + file;
            if (sameFile(input, path))
                status = fail(path + " is the input: it will not be overwritten");
            else if (!importLevel(level, nullptr, where, path, &error))
                status = fail(where + ": not taken: " + error);
        }
        return status;
    }

    if (sameFile(input, options.output))
        return fail(std::string(options.output) + " is the input: it will not be overwritten");
    const TextLevel* level = &levels[0];
    if (options.level) {
        std::vector<const TextLevel*> chosen = selectLevels(levels, options.level, &error);
        if (chosen.empty())
            return fail(shown + ": " + error);
        if (chosen.size() > 1) {
            std::string numbers;
            for (const TextLevel* each : chosen)
                numbers += (numbers.empty() ? "" : ", ") + std::to_string(each->number);
            return fail(shown + ": " + std::to_string(chosen.size()) + " levels are titled \"" + options.level +
                        "\" (" + numbers + "): pick one with --level N");
        }
        level = chosen[0];
    } else if (levels.size() > 1) {
        return fail(shown + ": the text holds " + std::to_string(levels.size()) +
                    " levels: pick one with --level N (1 to " + std::to_string(levels.size()) +
                    ") or --level TITLE, or take them all with --all -o FOLDER");
    }
    std::string where = levels.size() > 1 ? shown + ":" + std::to_string(level->number) : shown;
    if (!importLevel(*level, options.name, where, options.output, &error))
        return fail(where + ": " + error);
    return 0;
}

static const char RENDER_HELP[] =
    "usage: ktvtool render INPUT -o FILE.png [--level N|TITLE] [--scale N]\n"
    "       ktvtool render INPUT -o PLAY.png [--level N|TITLE] --solution LURD|@FILE\n"
    "                      [--per move|push] [--delay MS] [--scale N]\n"
    "Draws the board as the editor shows it, with the editor's own tiles and\n"
    "one-pixel seams, each pixel N times across and down (1..16). A world file\n"
    "is its 19 x 19 board, RIEN outside the matrix: 607 x 607 pixels times N.\n"
    "A text level (up to 64 x 64) is its own size, 32 pixels a square less\n"
    "one, RIEN where its floor lies outside its walls. A text of several\n"
    "levels needs --level: its number (from 1) or its title.\n"
    "With --solution, an animated PNG of the moves (given, or read from FILE)\n"
    "played on the level: the first frame is the still picture, then a frame\n"
    "for each move (or each push), the last the solved position, MS\n"
    "milliseconds each (default 150), looping. Moves that do not solve the\n"
    "level are refused as 'verify' words it, exit status 1, and nothing is\n"
    "written.\n";

static int render(int argc, char** argv) {
    Options options;
    std::string error;
    if (!readOptions(argc, argv, "-o --scale --level --solution --per --delay ", &options, &error))
        return usageError(error, RENDER_HELP);
    if (options.inputs.size() != 1 || !options.output)
        return usageError("one INPUT and -o OUTPUT are needed", RENDER_HELP);
    RenderOptions render;
    render.input = options.inputs[0];
    render.output = options.output;
    render.level = options.level ? options.level : "";
    render.animate = options.solution != nullptr;
    render.solution = options.solution ? options.solution : "";
    auto whole = [](const char* text, long low, long high, int* out) {
        char* end;
        long value = strtol(text, &end, 10);
        if (*end != '\0' || end == text || value < low || value > high)
            return false;
        *out = int(value);
        return true;
    };
    if (options.scale && !whole(options.scale, 1, MAXIMUM_SCALE, &render.scale))
        return usageError(std::string("--scale wants a whole number from 1 to ") + std::to_string(MAXIMUM_SCALE) +
                              ", not " + options.scale,
                          RENDER_HELP);
    if ((options.per || options.delay) && !options.solution)
        return usageError("--per and --delay go with --solution", RENDER_HELP);
    if (options.per && strcmp(options.per, "move") != 0 && strcmp(options.per, "push") != 0)
        return usageError(std::string("--per wants move or push, not ") + options.per, RENDER_HELP);
    render.perPush = options.per && !strcmp(options.per, "push");
    if (options.delay && !whole(options.delay, 1, LARGEST_FRAME_DELAY_MS, &render.delayMs))
        return usageError(std::string("--delay wants a whole number of milliseconds from 1 to ") +
                              std::to_string(LARGEST_FRAME_DELAY_MS) + ", not " + options.delay,
                          RENDER_HELP);
    return renderCommand(render);
}

static const char SOLVE_HELP[] =
    "usage: ktvtool solve INPUT... [--level N|TITLE] [--time-limit SECONDS] [--memory MIB] [--jobs N]\n"
    "Searches each level of world files and text collections (any board up to\n"
    "64 x 64) and prints one line per level, in order:\n"
    "  SOURCE:N: solved, P pushes, M moves: LURD\n"
    "  SOURCE:N: no solution          (every reachable position was searched)\n"
    "  SOURCE:N: unknown after S s, K positions\n"
    "LURD is the solution, l u r d a step, L U R D a push; every one printed has\n"
    "been replayed. Exit status 0 when all were solved, 1 when any has no\n"
    "solution, 3 when any stayed unknown and none was proved unsolvable, 2 for\n"
    "usage or read errors. On a terminal, standard error shows the progress.\n"
    "  --stats FILE          also a table of each level's time, positions and\n"
    "                        peak memory, for benchmarks\n";

static const char VERIFY_HELP[] =
    "usage: ktvtool verify INPUT [--level N|TITLE] LURD|@FILE\n"
    "Replays the moves (given, or read from FILE) on the level: 'SOURCE:N:\n"
    "solved, P pushes, M moves' and exit status 0, or where and why they fail\n"
    "(a wall, a box that cannot move, goals left...) and exit status 1. A text\n"
    "of several levels needs --level.\n";

static std::string solveHelp() { return std::string(SOLVE_HELP) + solveOptionsHelp(); }

static int solve(int argc, char** argv) {
    Options options;
    std::string error;
    if (!readOptions(argc, argv, "--level --time-limit --memory --jobs --stats ", &options, &error))
        return usageError(error, solveHelp().c_str());
    if (options.inputs.empty())
        return usageError("solve needs at least one INPUT", solveHelp().c_str());
    std::vector<PlayLevel> levels;
    bool unreadable = false;
    for (const char* input : options.inputs)
        if (!readPlayLevels(input, options.level, &levels, &error)) {
            fail(error);
            unreadable = true;
        }
    int status = printSolutions(levels, options.solving, options.stats);
    return unreadable ? 2 : status;
}

static int verify(int argc, char** argv) {
    Options options;
    std::string error;
    if (!readOptions(argc, argv, "--level ", &options, &error))
        return usageError(error, VERIFY_HELP);
    if (options.inputs.size() != 2)
        return usageError("one INPUT and one LURD or @FILE are needed", VERIFY_HELP);
    std::vector<PlayLevel> levels;
    if (!readPlayLevels(options.inputs[0], options.level, &levels, &error)) {
        fail(error);
        return 2;
    }
    if (levels.size() > 1) {
        fail(std::string(options.inputs[0]) + ": " +
             (options.level ? std::to_string(levels.size()) + " levels are titled \"" + options.level + "\"" 
                            : "the text holds " + std::to_string(levels.size()) + " levels") +
             ": pick one with --level N");
        return 2;
    }
    if (!levels[0].problem.empty()) {
        fail(levels[0].where + ": " + levels[0].problem);
        return 2;
    }
    std::string moves = options.inputs[1];
    if (moves[0] == '@' && !readText(moves.substr(1), &moves)) {
        fail(std::string(options.inputs[1] + 1) + ": cannot be read");
        return 2;
    }
    return printReplay(levels[0], moves);
}

static const Command commands[] = {
    {"info", info, INFO_HELP, false},
    {"check", check, CHECK_HELP, true},
    {"export", exportCommand, EXPORT_HELP, false},
    {"import", importCommand, IMPORT_HELP, false},
    {"render", render, RENDER_HELP, false},
    {"solve", solve, SOLVE_HELP, true},
    {"verify", verify, VERIFY_HELP, false},
};

int main(int argc, char** argv) {
    if (argc < 2)
        return usageError("no command", USAGE);
    if (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h")) {
        fputs(USAGE, stdout);
        return 0;
    }
    for (const Command& command : commands) {
        if (strcmp(argv[1], command.name) != 0)
            continue;
        for (int i = 2; i < argc; ++i)
            if (!strcmp(argv[i], "--help") || !strcmp(argv[i], "-h")) {
                fputs(command.help, stdout);
                if (command.solves)
                    fputs(solveOptionsHelp().c_str(), stdout);
                return 0;
            }
        return command.run(argc - 2, argv + 2);
    }
    return usageError(std::string("unknown command ") + argv[1], USAGE);
}
