// ktvtool: inspect, check, convert and render .ktv world files from the
// command line, with the editor's own world and artwork code.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board_picture.h"
#include "cp1252.h"
#include "files.h"
#include "level_text.h"
#include "png_file.h"
#include "world/world_file.h"
#include "world_report.h"

static const char USAGE[] =
    "usage: ktvtool COMMAND [ARGS]\n"
    "\n"
    "  info FILE...                         name, bounds, size, pieces and warnings of each world\n"
    "  check FILE...                        one line per problem; exit status 1 if any\n"
    "  export FILE                          the world as a plain-text level, on standard output\n"
    "  import TEXT -o FILE.ktv [--name NAME] a plain-text level as a world file\n"
    "  render FILE -o FILE.png [--scale N]  a picture of the board as the editor shows it\n"
    "\n"
    "ktvtool COMMAND --help tells more of one command.\n";

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);  // the arguments after the command's name
    const char* help;
};

static int fail(const std::string& message) {
    fprintf(stderr, "ktvtool: %s\n", message.c_str());
    return 1;
}

static int usageError(const std::string& message, const char* help) {
    fprintf(stderr, "ktvtool: %s\n%s", message.c_str(), help);
    return 2;
}

// A world good enough to be shown or converted: whole, and with its magic.
static bool loadWholeWorld(const std::string& path, LoadedWorld* world, std::string* error) {
    if (!loadWorld(path, world, error))
        return false;
    if (world->size < long(WORLD_FILE_SIZE)) {
        *error = "is " + std::to_string(world->size) + " bytes long: not a whole world file";
        return false;
    }
    if (memcmp(world->record.magic, "KTV", 3) != 0) {
        *error = "does not begin with the magic \"KTV\": not a world file";
        return false;
    }
    return true;
}

static const char INFO_HELP[] =
    "usage: ktvtool info FILE...\n"
    "For each world file: its name, bounds and size, the count of each piece\n"
    "inside the matrix, and a warning for each problem 'check' would report.\n";

static int info(int argc, char** argv) {
    if (argc == 0)
        return usageError("info needs at least one FILE", INFO_HELP);
    int status = 0;
    for (int i = 0; i < argc; ++i) {
        LoadedWorld world;
        std::string error;
        if (!loadWorld(argv[i], &world, &error)) {
            status = fail(std::string(argv[i]) + ": " + error);
            continue;
        }
        const WorldRecord& record = world.record;
        PieceCounts counts = countPieces(record);
        printf("%s\n", argv[i]);
        printf("  name:   \"%s\"\n", utf8FromCp1252(worldName(record)).c_str());
        printf("  bounds: lastColumn %d, lastRow %d (%d x %d cells on the board)\n", int(record.lastColumn),
               int(record.lastRow), matrixWidth(record), matrixHeight(record));
        printf("  size:   %ld bytes\n", world.size);
        printf("  pieces:");
        for (int code = 0; code < 6; ++code)
            printf(" %s %d", pieceName(code), counts.pieces[code]);
        if (counts.noPiece)
            printf(", %d cells holding no piece", counts.noPiece);
        printf("\n");
        for (const std::string& problem : worldProblems(world))
            printf("  warning: %s\n", problem.c_str());
    }
    return status;
}

static const char CHECK_HELP[] =
    "usage: ktvtool check FILE...\n"
    "Prints 'FILE: problem' for every problem found and exits with status 1 if\n"
    "any file has one: a size other than 1676 bytes, a wrong magic, bounds\n"
    "outside 2..19, values that are no piece, pieces outside the matrix,\n"
    "anything in row or column 19, no character or more than one, boxes not\n"
    "matching targets, a box the character cannot reach, a box stuck in a corner.\n";

static int check(int argc, char** argv) {
    if (argc == 0)
        return usageError("check needs at least one FILE", CHECK_HELP);
    int status = 0;
    for (int i = 0; i < argc; ++i) {
        LoadedWorld world;
        std::string error;
        if (!loadWorld(argv[i], &world, &error)) {
            printf("%s: %s\n", argv[i], error.c_str());
            status = 1;
            continue;
        }
        for (const std::string& problem : worldProblems(world)) {
            printf("%s: %s\n", argv[i], problem.c_str());
            status = 1;
        }
    }
    return status;
}

static const char EXPORT_HELP[] =
    "usage: ktvtool export FILE\n"
    "Writes the world's matrix as a plain-text level on standard output:\n"
    "'#' wall, '@' character, '$' box, '*' box on target, '.' target, space\n"
    "floor, trailing floor trimmed (a row of floor only is written as '-'),\n"
    "after a 'Title: NAME' line.\n";

static int exportCommand(int argc, char** argv) {
    if (argc != 1)
        return usageError("export takes exactly one FILE", EXPORT_HELP);
    LoadedWorld world;
    std::string error, text;
    if (!loadWholeWorld(argv[0], &world, &error) || !exportLevel(world.record, &text, &error))
        return fail(std::string(argv[0]) + ": " + error);
    fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

// Reads "-o PATH", and "--name TEXT" or "--scale N" where the command takes it.
struct Options {
    const char* input;
    const char* output;
    const char* name;
    const char* scale;
};

static bool readOptions(int argc, char** argv, const char* extra, Options* options, std::string* error) {
    for (int i = 0; i < argc; ++i) {
        const char* argument = argv[i];
        bool takesValue = !strcmp(argument, "-o") || (extra && !strcmp(argument, extra));
        if (takesValue) {
            if (i + 1 == argc) {
                *error = std::string(argument) + " needs a value";
                return false;
            }
            const char* value = argv[++i];
            if (!strcmp(argument, "-o"))
                options->output = value;
            else if (!strcmp(argument, "--name"))
                options->name = value;
            else
                options->scale = value;
        } else if (argument[0] == '-' && argument[1] != '\0') {
            *error = std::string("unknown option ") + argument;
            return false;
        } else if (!options->input) {
            options->input = argument;
        } else {
            *error = std::string("one input only: ") + argument;
            return false;
        }
    }
    if (!options->input || !options->output) {
        *error = "an input and -o OUTPUT are needed";
        return false;
    }
    return true;
}

static const char IMPORT_HELP[] =
    "usage: ktvtool import TEXT -o FILE.ktv [--name NAME]\n"
    "Makes a world file of a plain-text level ('-' and '_' are floor too,\n"
    "ragged rows are padded with floor, comment and title lines are skipped).\n"
    "The world's name is NAME, or else the text's 'Title:' line, at most 61\n"
    "bytes of Windows-1252. Its bounds are the board's width and height less\n"
    "one. The file is written whole or not at all.\n";

static int importCommand(int argc, char** argv) {
    Options options = {};
    std::string error;
    if (!readOptions(argc, argv, "--name", &options, &error))
        return usageError(error, IMPORT_HELP);
    if (sameFile(options.input, options.output))
        return fail(std::string(options.output) + " is the input: it will not be overwritten");
    std::string text;
    if (!readText(options.input, &text))
        return fail(std::string(options.input) + ": cannot be read");
    Level level;
    if (!parseLevel(text, &level, &error))
        return fail(std::string(options.input) + ": " + error);

    std::string utf8Name = options.name ? options.name : level.title;
    std::string name;
    size_t bad = 0;
    if (!cp1252FromUtf8(utf8Name, &name, &bad))
        return fail("the name \"" + utf8Name + "\" holds a character Windows-1252 cannot write, at byte " +
                    std::to_string(bad + 1));
    if (name.size() > 61)
        return fail("the name \"" + utf8Name + "\" is " + std::to_string(name.size()) +
                    " bytes in Windows-1252; a world name holds at most 61");

    WorldRecord record;
    recordOfLevel(level, name, &record);
    if (!writeWorldFile(record, options.output))
        return fail(std::string(options.output) + ": cannot be written; nothing was changed");
    return 0;
}

static const char RENDER_HELP[] =
    "usage: ktvtool render FILE -o FILE.png [--scale N]\n"
    "Draws the board as the editor shows it, with the editor's own tiles, RIEN\n"
    "outside the matrix and one-pixel seams: 607 x 607 pixels, times N (1..16).\n";

static int render(int argc, char** argv) {
    Options options = {};
    std::string error;
    if (!readOptions(argc, argv, "--scale", &options, &error))
        return usageError(error, RENDER_HELP);
    int scale = 1;
    if (options.scale) {
        char* end;
        long value = strtol(options.scale, &end, 10);
        if (*end != '\0' || value < 1 || value > 16)
            return usageError(std::string("--scale wants a whole number from 1 to 16, not ") + options.scale,
                              RENDER_HELP);
        scale = int(value);
    }
    if (sameFile(options.input, options.output))
        return fail(std::string(options.output) + " is the input: it will not be overwritten");
    LoadedWorld world;
    if (!loadWholeWorld(options.input, &world, &error))
        return fail(std::string(options.input) + ": " + error);
    std::vector<Rgb> picture = drawBoard(world.record, scale);
    int size = BOARD_PICTURE_SIZE * scale;
    if (!writePng(options.output, picture.data(), size, size))
        return fail(std::string(options.output) + ": cannot be written");
    return 0;
}

static const Command commands[] = {
    {"info", info, INFO_HELP},
    {"check", check, CHECK_HELP},
    {"export", exportCommand, EXPORT_HELP},
    {"import", importCommand, IMPORT_HELP},
    {"render", render, RENDER_HELP},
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
                return 0;
            }
        return command.run(argc - 2, argv + 2);
    }
    return usageError(std::string("unknown command ") + argv[1], USAGE);
}
