// ktvtool: inspect, check, convert, render and solve .ktv world files and
// level collections from the command line, with the editor's own world and
// artwork code. This file reads the command line; commands.cpp does the
// work.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "board_picture.h"
#include "commands.h"
#include "level_collection.h"
#include "render_command.h"
#include "solver/plan/planner.h"

static const char VERSION[] = "ktvtool 1.0 (EditCratovan Version 1.0)";

static const char REPRODUCIBLE_NOTE[] =
    "Solutions may differ from one run to the next (the searches share a level's\n"
    "time by the clock, and its threads race); the answers, solved or no\n"
    "solution, do not. --reproducible prints the same solutions every run on the\n"
    "same machine and settings, at a cost: one thread for the whole run, so a\n"
    "pack takes as long as its levels one after another, and --time-limit counts\n"
    "work, about a second of a desktop's thread for each second asked.";

// A refused value names its option itself: the message is the whole line.
static CLI::ValidationError refused(const std::string& message) {
    return CLI::ValidationError(message, CLI::ExitCodes::ValidationError);
}

static long wholeNumber(const std::string& value, bool* whole) {
    char* end;
    long number = strtol(value.c_str(), &end, 10);
    *whole = !value.empty() && *end == '\0';
    return number;
}

// The one input of a command that reads a single file.
static void addOneInput(CLI::App* command, Options* options, const char* name, const char* what) {
    command->add_option_function<std::string>(
        name, [options](const std::string& value) { options->inputs.assign(1, value); }, what)
        ->required()
        ->type_name("");
}

static void addOutput(CLI::App* command, Options* options, const char* what, bool required) {
    CLI::Option* output = command->add_option("-o,--output", options->output, what);
    output->type_name(required ? "FILE" : "TEXT");
    if (required)
        output->required();
}

// --level given twice adds to the list; a title stands alone.
static void addLevelTo(CLI::App* command, std::string* level, bool* hasLevel, const char* what, const char* type) {
    command->add_option_function<std::vector<std::string>>(
        "--level",
        [level, hasLevel](const std::vector<std::string>& values) {
            for (const std::string& value : values) {
                if (*hasLevel && !(isLevelList(*level) && isLevelList(value)))
                    throw refused("--level is given twice: give one list, as --level 1,5,9-12, or one title");
                *level = *hasLevel ? *level + "," + value : value;
                *hasLevel = true;
            }
        },
        what)
        ->type_name(type)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

static void addLevel(CLI::App* command, Options* options, const char* what) {
    addLevelTo(command, &options->level, &options->hasLevel, what, "N|TITLE");
}

static void addLevels(CLI::App* command, Options* options, const char* what) {
    addLevelTo(command, &options->level, &options->hasLevel, what, "LIST|TITLE");
}

static void addSolveOptions(CLI::App* command, Options* options) {
    SolveSettings* settings = &options->solving;
    for (const char* name : {"--time-limit", "--memory", "--jobs"})
        command->add_option_function<std::string>(
            name,
            [name, settings](const std::string& value) {
                std::string error;
                if (!readSolveSetting(name, value.c_str(), settings, &error))
                    throw refused(error);
            },
            solveOptionHelp(name))->type_name(solveOptionValue(name));
    command->add_flag("--reproducible", settings->reproducible,
                      "the same solutions every run: one thread, and time counted in work rather than read off "
                      "the clock")
        ->excludes("--jobs");
    command->footer(command->get_footer() + "\n\n" + solveSettingsNote() + "\n\n" + REPRODUCIBLE_NOTE);
}

static void addShard(CLI::App* command, Options* options) {
    command->add_option_function<std::string>(
        "--shard",
        [options](const std::string& value) {
            size_t slash = value.find('/');
            bool wholeIndex = false, wholeCount = false;
            long index = wholeNumber(value.substr(0, slash), &wholeIndex);
            long count = slash == std::string::npos ? 0 : wholeNumber(value.substr(slash + 1), &wholeCount);
            if (!wholeIndex || !wholeCount || index < 1 || count > 1000000 || index > count)
                throw refused("--shard wants K/N with 1 <= K <= N, not " + value);
            options->shard.index = int(index);
            options->shard.count = int(count);
        },
        "only the levels at positions P with (P - 1) mod N = K - 1")->type_name("K/N");
    command->footer(command->get_footer() +
                    "\n\nWith --shard K/N, the levels of all the inputs are counted in order from 1,\n"
                    "and only those at positions P with (P - 1) mod N = K - 1 are answered: N\n"
                    "runs with K = 1..N, on as many machines, answer every level once.");
}

static void addFormat(CLI::App* command, Options* options) {
    command->add_option_function<std::string>(
        "--format",
        [options](const std::string& value) {
            if (!readOutputFormat(value, &options->format))
                throw refused("--format wants text, tsv or json, not " + value);
        },
        "text (the default), tsv (a header row, then a row a level) or json (JSON Lines, an object a level)")
        ->type_name("text|tsv|json");
}

static CLI::Option* addOptimal(CLI::App* command, Options* options, const char* what) {
    return command
        ->add_option_function<std::string>(
            "--optimal",
            [options](const std::string& value) {
                if (value != "pushes" && value != "moves")
                    throw refused("--optimal wants pushes or moves, not " + value);
                options->solving.optimal = true;
                options->solving.metric = value == "pushes" ? METRIC_PUSHES : METRIC_MOVES;
            },
            what)
        ->type_name("pushes|moves");
}

static CLI::App* addCommand(CLI::App& app, const char* name, const char* line, const char* page) {
    CLI::App* command = app.add_subcommand(name, line);
    command->footer(page);
    // Anything not taken is kept, to be refused by name after the parse.
    command->allow_extras();
    return command;
}

static void addInfo(CLI::App& app, Options* options) {
    CLI::App* command = addCommand(app, "info", "name, bounds, size, pieces and warnings of each world",
        "For each world file: its name, bounds and size, the count of each piece\n"
        "inside the matrix, and a warning for each problem 'check' would report.\n"
        "A file that is not a whole world is named with the reason, and the exit\n"
        "status is then 1.");
    command->add_option("FILE", options->inputs, "world files")->required()->type_name("");
    addOutput(command, options, "write the report into TEXT, not on standard output", false);
    addFormat(command, options);
}

static void addCheck(CLI::App& app, Options* options) {
    CLI::App* command = addCommand(app, "check", "one line per problem of each world or level; exit status 1 if any",
        "Prints 'FILE: problem' for each problem of a world file, 'TEXT:N: problem'\n"
        "for each of level N of a text collection, and exits with status 1 if there\n"
        "is any. A world file: a size other than 1676 bytes, a wrong magic, bounds\n"
        "outside 2..19, values that are no piece, pieces outside the matrix,\n"
        "anything in row or column 19. A level: unreadable, larger than the 19 x 19\n"
        "board. Both: no character or more than one, boxes not matching targets, a\n"
        "box or target the character could never reach whatever it pushes, a box\n"
        "off a target that can never be pushed or stands in a corner. With --solve,\n"
        "each level is also searched: \"cannot be solved\" when it was proved to have\n"
        "no solution, \"not solved within S s\" when the time ran out first.\n"
        "With --shard, a world file, a level of a text and an input that holds\n"
        "none each count as one position.");
    command->add_option("FILE", options->inputs, "world files and text collections")->required()->type_name("");
    addOutput(command, options, "write the lines into TEXT, not on standard output", false);
    addLevels(command, options, "only these levels of each text: numbers from 1 and ranges (3, 1-20, 1,5,9-12), or a title");
    command->add_flag("--solve", options->solve, "also search each level for a solution");
    addSolveOptions(command, options);
    addShard(command, options);
    addFormat(command, options);
}

static void addExport(CLI::App& app, Options* options) {
    CLI::App* command = addCommand(app, "export", "the worlds as one plain-text collection",
        "Writes the worlds' matrices as one plain-text collection, on standard\n"
        "output or into TEXT: a 'Title: NAME' line (none for an empty name), then\n"
        "'#' wall, '@' character, '$' box, '*' box on target, '.' target, space\n"
        "floor, trailing floor trimmed (a row of floor only is written as '-'); a\n"
        "blank line between worlds. Control characters of a name are written as\n"
        "'?'. Nothing is written when any world cannot be.");
    command->add_option("FILE", options->inputs, "world files")->required()->type_name("");
    addOutput(command, options, "write the collection into TEXT, not on standard output", false);
}

static void addImport(CLI::App& app, Options* options) {
    CLI::App* command = addCommand(app, "import", "levels of a text as world files",
        "Makes world files of the levels of a plain-text collection (TEXT '-' is\n"
        "standard input): one level into FILE.ktv, or with --all every level that\n"
        "fits the board as FOLDER/NNN.ktv, NNN its number, naming those it could\n"
        "not take (exit status 1 if any). Boards are runs of rows of '#' '@' '+'\n"
        "'$' '*' '.' and floor (' ', '-' or '_'), rows may be split by '|' and a\n"
        "number repeats the next piece ('4#' is '####'); everything between boards\n"
        "is skipped. A text of several levels needs --level or --all.\n"
        "A world's name is NAME, else the level's 'Title:' line, else the first ';'\n"
        "line beside its board: UTF-8 or Windows-1252, no control characters,\n"
        "cut at 61 bytes of Windows-1252. Its bounds are the board's width and\n"
        "height less one. A character on a target starts on the nearest floor it\n"
        "walks to. Each file is written whole or not at all.");
    addOneInput(command, options, "TEXT", "a text collection, or '-'");
    addOutput(command, options, "the world file to write, or with --all the folder", true);
    addLevel(command, options, "the level to take: its number from 1, or its title");
    command->add_option_function<std::string>(
        "--name",
        [options](const std::string& value) {
            options->name = value;
            options->hasName = true;
        },
        "the world's name, instead of the level's title");
    CLI::Option* all = command->add_flag("--all", options->all, "every level, each under its own title");
    all->excludes("--level")->excludes("--name");
}

static void addRender(CLI::App& app, RenderOptions* render) {
    CLI::App* command = addCommand(app, "render", "a picture of a level, or an animation of its solution",
        "Draws the board as the editor shows it, with the editor's own tiles and\n"
        "one-pixel seams, each pixel N times across and down. A world file is its\n"
        "19 x 19 board, RIEN outside the matrix: 607 x 607 pixels times N. A text\n"
        "level (up to 64 x 64) is its own size, 32 pixels a square less one, RIEN\n"
        "where its floor lies outside its walls. A text of several levels needs\n"
        "--level. With --solution, an animated PNG of the moves played on the\n"
        "level: the first frame is the still picture, then a frame for each move\n"
        "(or each push), the last the solved position, looping. Moves that do not\n"
        "solve the level are refused as 'verify' words it, exit status 1, and\n"
        "nothing is written.");
    command->add_option("INPUT", render->input, "a world file or a text collection")->required()->type_name("");
    command->add_option("-o,--output", render->output, "the PNG file to write")->required()->type_name("FILE");
    static bool renderLevelGiven = false;
    addLevelTo(command, &render->level, &renderLevelGiven, "the level: its number from 1, or its title", "N|TITLE");
    auto whole = [](const char* option, long low, long high, const char* unit, int* out) {
        return [=](const std::string& value) {
            bool isWhole = false;
            long number = wholeNumber(value, &isWhole);
            if (!isWhole || number < low || number > high)
                throw refused(std::string(option) + " wants a whole number" + unit + " from " + std::to_string(low) +
                              " to " + std::to_string(high) + ", not " + value);
            *out = int(number);
        };
    };
    command->add_option_function<std::string>("--scale", whole("--scale", 1, MAXIMUM_SCALE, "", &render->scale),
                                              "each pixel N times across and down (default 1)")
        ->type_name("N");
    CLI::Option* solution = command->add_option_function<std::string>(
        "--solution",
        [render](const std::string& value) {
            render->solution = value;
            render->animate = true;
        },
        "the moves to play, as LURD or @FILE");
    solution->type_name("LURD|@FILE");
    command
        ->add_option_function<std::string>(
            "--per",
            [render](const std::string& value) {
                if (value != "move" && value != "push")
                    throw refused("--per wants move or push, not " + value);
                render->perPush = value == "push";
            },
            "a frame for each move (the default) or each push")
        ->type_name("move|push")
        ->needs(solution);
    command
        ->add_option_function<std::string>(
            "--delay", whole("--delay", 1, LARGEST_FRAME_DELAY_MS, " of milliseconds", &render->delayMs),
            "how long each frame shows (default " + std::to_string(DEFAULT_FRAME_DELAY_MS) + ")")
        ->type_name("MS")
        ->needs(solution);
}

static void addSolve(CLI::App& app, Options* options) {
    CLI::App* command = addCommand(app, "solve", "a solution of each level, or a proof there is none",
        "Searches each level of world files and text collections (any board up to\n"
        "64 x 64) and prints one line per level, in order:\n"
        "  SOURCE:N: solved, P pushes, M moves: LURD\n"
        "  SOURCE:N: no solution          (every reachable position was searched)\n"
        "  SOURCE:N: unknown after S s, K positions\n"
        "LURD is the solution, l u r d a step, L U R D a push; every one printed has\n"
        "been replayed. Exit status 0 when all were solved, 1 when any has no\n"
        "solution, 3 when any stayed unknown and none was proved unsolvable, 2 for\n"
        "usage or read errors. On a terminal, standard error shows the progress.\n"
        "With --optimal, a solved line says whether its count was proved best:\n"
        "  SOURCE:N: solved, optimal pushes, P pushes, M moves: LURD\n"
        "  SOURCE:N: solved, not proved optimal (at least B pushes), P pushes, M moves: LURD\n"
        "the second when a limit stopped the proof, B the least the best can cost.\n"
        "Ctrl-C ends the run: the levels finished keep their lines, those under\n"
        "way end 'unknown after S s, K positions (interrupted)', the rest have\n"
        "none, and the exit status is 3.");
    command->add_option("INPUT", options->inputs, "world files and text collections")->required()->type_name("");
    addLevels(command, options,
              "only these levels of each input: numbers from 1 and ranges (3, 1-20, 1,5,9-12), or a title");
    addSolveOptions(command, options);
    CLI::Option* optimal = addOptimal(
        command, options, "the best solution, proved: the fewest pushes (then moves) or the fewest moves (then pushes)");
    command->add_option_function<std::string>(
        "--core",
        [options](const std::string& value) {
            if (value != "both" && value != "search" && value != "planner")
                throw refused("--core wants both, search or planner, not " + value);
            options->solving.cores = value == "search" ? CORES_SEARCH : value == "planner" ? CORES_PLANNER : CORES_BOTH;
        },
        "what searches: the search on pushes and the planners beside it (both, the default), or one alone; "
        "the planners alone never say 'no solution'")
        ->type_name("both|search|planner")
        ->excludes(optimal);
    command->add_option_function<std::string>(
        "--stats",
        [options](const std::string& value) {
            if (value == "-")
                throw refused("--stats wants a file; for a table on standard output use --format tsv");
            options->stats = value;
        },
        "also a table of each level's time, positions and peak memory, for benchmarks")
        ->type_name("FILE");
    command->add_option("--into", options->into,
                        "also the pack again, each solution found written under its level (a shorter one it holds kept)")
        ->type_name("FILE");
    addShard(command, options);
    addFormat(command, options);
}

static void addVerify(CLI::App& app, Options* options) {
    CLI::App* command = addCommand(app, "verify", "whether the moves solve the level, else where they fail",
        "Replays the moves (given, or read from FILE) on the level: 'SOURCE:N:\n"
        "solved, P pushes, M moves' and exit status 0, or where and why they fail\n"
        "(a wall, a box that cannot move, goals left...) and exit status 1. A text\n"
        "of several levels needs --level. Moves may carry counts ('3r2U', '2(ul)'),\n"
        "be in either case (a move pushes when a box is in its way) and run over\n"
        "lines. With no moves, each solution the pack holds (a 'Solution' line\n"
        "under a level, the moves after it) is replayed, one line a level, and a\n"
        "level without one is said; exit status 1 when any fails or is missing.");
    addOneInput(command, options, "INPUT", "a world file or a text collection");
    command->add_option("MOVES", options->moves,
                        "the moves as LURD, or @FILE to read them from FILE; none: each solution the pack holds")
        ->type_name("");
    addLevels(command, options, "the level: its number from 1, or its title; without moves, a list (1-20, 1,5,9-12)");
    addFormat(command, options);
}

static void addOptimize(CLI::App& app, Options* options) {
    CLI::App* command = addCommand(app, "optimize", "a solution made shorter, never longer",
        "Shortens a solution (given, or read from FILE): between positions it passes\n"
        "through, a few pushes apart, it looks for a cheaper way, and takes it; the\n"
        "stretches grow while the time lasts. The result has fewer moves (or with\n"
        "--metric pushes, fewer pushes), or as many and fewer of the other, and is\n"
        "replayed before it is printed:\n"
        "  SOURCE:N: from P pushes, M moves to P' pushes, M' moves: LURD\n"
        "  SOURCE:N: nothing shorter found than P pushes, M moves: LURD\n"
        "Moves that do not solve the level get verify's line and exit status 1.\n"
        "Ctrl-C stops it early with the best found so far. With no moves, each\n"
        "solution the pack holds is shortened in turn (--time-limit each), and\n"
        "with --into the pack is written again with them in place.");
    addOneInput(command, options, "INPUT", "a world file or a text collection");
    command->add_option("MOVES", options->moves,
                        "the moves as LURD, or @FILE to read them from FILE; none: each solution the pack holds")
        ->type_name("");
    addLevels(command, options, "the level: its number from 1, or its title; without moves, a list (1-20, 1,5,9-12)");
    command->add_option("--into", options->into,
                        "with no moves: also the pack again, each solution made shorter written in its place")
        ->type_name("FILE");
    command->add_option_function<std::string>(
        "--metric",
        [options](const std::string& value) {
            if (value != "pushes" && value != "moves")
                throw refused("--metric wants pushes or moves, not " + value);
            options->solving.metric = value == "pushes" ? METRIC_PUSHES : METRIC_MOVES;
        },
        "what to make fewer first (default moves)")
        ->type_name("pushes|moves");
    command->add_option_function<std::string>(
        "--time-limit",
        [options](const std::string& value) {
            std::string error;
            if (!readSolveSetting("--time-limit", value.c_str(), &options->solving, &error))
                throw refused(error);
        },
        "at most this long (default 60)")
        ->type_name("SECONDS");
    addFormat(command, options);
}

static void addReport(CLI::App& app, Options* options) {
    CLI::App* command = addCommand(app, "report", "one HTML page of a pack: every level drawn, its answer, its solution played",
        "Writes one self-contained HTML page of the levels of world files and text\n"
        "collections: a header with the pack's name, the summary (levels, solved,\n"
        "no solution, unknown, problems, the time taken) and the settings, then a\n"
        "card a level: its picture, size and boxes, its answer as solve finds it,\n"
        "check's problems, and for a solved level its solution, played on the\n"
        "board on a click and written out to copy. The cards sort by number,\n"
        "answer, positions searched or pushes. The pictures, style and script are\n"
        "inside the page: it opens from a disk, with no network.\n"
        "With --solutions, a level whose board PACK holds with a Solution section\n"
        "takes that solution, replayed first, and is not searched; one whose\n"
        "solution does not solve it says so on its card and is searched.\n"
        "Exit status 0 when the page was written, 1 when it could not be, 2 for\n"
        "usage or read errors, 3 when Ctrl-C stopped the solving (the page is\n"
        "still written, with what was found).");
    command->add_option("INPUT", options->inputs, "world files and text collections")->required()->type_name("");
    addOutput(command, options, "the HTML page to write", true);
    addLevels(command, options, "only these levels of each input: numbers from 1 and ranges (3, 1-20, 1,5,9-12), or a title");
    addSolveOptions(command, options);
    addOptimal(command, options, "the best solutions, proved, as solve --optimal finds them");
    command->add_option("--solutions", options->report.solutions, "take the solutions this pack holds for the same boards")
        ->type_name("PACK");
    command->add_option("--title", options->report.title, "the page's title (default: the inputs' names)")->type_name("TEXT");
    options->report.version = VERSION;
}

static void addTrace(CLI::App& app, Options* options) {
    CLI::App* command = addCommand(app, "trace", "a known solution followed through the planners, a line a box move",
        "Runs each planner (solve's planners, one a thread with --core planner) on\n"
        "the level for the time limit, then follows the moves, a solution known\n"
        "to work, through it, one whole-box move (a run of pushes of one box) a\n"
        "line: the box's squares (column letter, row from 1), its pushes; the\n"
        "features before the move, of the position's cell and after it (boxes\n"
        "on goals out of the plan's order, packed in order, floor parts, links\n"
        "between rooms blocked, boxes cut off, boxes no push reaches); the moves\n"
        "the planner works out there and how many it takes first; the move's\n"
        "weight (0 advised, 1 not) and the path's; whether the run stored the\n"
        "position it leads to, and how many moves waited ahead of it in the\n"
        "run's cell; each advisor's move (P packing, C connectivity, O out of\n"
        "plan, H hotspot, E explorer, N opener, R rooms; alone where it proposes\n"
        "the solution's move, lower case where the planner does not hear it);\n"
        "and the rule that leaves the move out, if one does. A rule that proves\n"
        "positions lost leaving out a move of a solution is a fault: it is said,\n"
        "and the exit status is 1. Moves that do not solve the level: exit\n"
        "status 1, as verify says it.");
    addOneInput(command, options, "INPUT", "a world file or a text collection");
    command->add_option("MOVES", options->moves, "the moves as LURD, or @FILE to read them from FILE")
        ->required()
        ->type_name("");
    addLevels(command, options, "the level: its number from 1, or its title");
    command->add_option("--planner", options->planner, "only this planner, from 1 to " + std::to_string(PLANNER_VARIANTS))
        ->check(CLI::Range(1, PLANNER_VARIANTS))
        ->type_name("K");
    command->add_flag("--every-move", options->everyMove,
                      "under each line, every move the planner works out there, with the features it leads to, "
                      "'advised' where its advisors propose it and '*' for the solution's own");
    command->add_flag("--solution-plan", options->solutionPlan,
                      "give the planners the plan the moves make in place of their own: the goals in the order the "
                      "moves fill them for good, and the squares where boxes stop last before their goal");
    addSolveOptions(command, options);
}

static int render(const Options& options) { return renderCommand(options.render); }

struct Dispatch {
    const char* name;
    int (*run)(const Options& options);
};

static const Dispatch COMMANDS[] = {
    {"info", infoCommand},     {"check", checkCommand},   {"export", exportCommand}, {"import", importCommand},
    {"render", render}, {"solve", solveCommand},   {"verify", verifyCommand}, {"optimize", optimizeCommand},
    {"report", reportCommand}, {"trace", traceCommand},
};

// The one line a refused command line gets: what was wrong, and where help is.
static int usageError(const std::string& where, const std::string& message) {
    std::string help = where == "ktvtool" ? "ktvtool --help" : where + " --help";
    fprintf(stderr, "%s: %s; see '%s'\n", where.c_str(), message.c_str(), help.c_str());
    return 2;
}

// CLI11's words for an option given without its value, said plainly.
static std::string plainly(const std::string& message) {
    const std::string missing = " missing";
    size_t colon = message.find(": ");
    if (colon != std::string::npos && message.size() > missing.size() &&
        message.compare(message.size() - missing.size(), missing.size(), missing) == 0)
        return message.substr(0, colon) + " needs a value";
    return message;
}

static std::string refusedArgument(const std::string& argument, bool isCommand) {
    if (argument.size() > 1 && argument[0] == '-')
        return "unknown option '" + argument + "'";
    return (isCommand ? "unknown command '" : "unexpected argument '") + argument + "'";
}

int main(int argc, char** argv) {
    CLI::App app("The command-line companion of EditCratovan: world files and level collections.", "ktvtool");
    app.set_version_flag("--version", VERSION);
    app.footer("A TEXT or INPUT of '-' is standard input. 'ktvtool COMMAND --help' is the page of one command.");
    app.require_subcommand(0, 1);
    app.allow_extras();
    app.get_formatter()->column_width(24);
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    app.get_formatter()->label("Subcommands", "Commands");
    Options options;
    addInfo(app, &options);
    addCheck(app, &options);
    addExport(app, &options);
    addImport(app, &options);
    addRender(app, &options.render);
    addSolve(app, &options);
    addVerify(app, &options);
    addOptimize(app, &options);
    addReport(app, &options);
    addTrace(app, &options);

    std::string where = "ktvtool";
    CLI::App* command = nullptr;
    try {
        app.parse(argc, argv);
        if (!app.get_subcommands().empty())
            command = app.get_subcommands()[0];
    } catch (const CLI::CallForHelp&) {
        fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion&) {
        printf("%s\n", VERSION);
        return 0;
    } catch (const CLI::ParseError& error) {
        for (CLI::App* each : app.get_subcommands({}))
            if (each->parsed())
                where = "ktvtool " + each->get_name();
        return usageError(where, plainly(error.what()));
    }
    if (!command) {
        if (app.remaining().empty())
            return usageError(where, "no command");
        return usageError(where, refusedArgument(app.remaining()[0], true));
    }
    where = "ktvtool " + command->get_name();
    if (!command->remaining().empty())
        return usageError(where, refusedArgument(command->remaining()[0], false));
    std::string problem = outputsProblem(command->get_name(), options);
    if (!problem.empty()) {
        fprintf(stderr, "ktvtool: %s; nothing was done\n", problem.c_str());
        return 1;
    }
    for (const Dispatch& each : COMMANDS)
        if (command->get_name() == each.name)
            return each.run(options);
    return usageError(where, "unknown command");
}
