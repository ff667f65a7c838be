// ktvtool run as a user runs it, on files made here or saved by the editor.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "editor/commands.h"
#include "ktvtool/board_picture.h"
#include "resources/artwork.h"
#include "resources/resource_ids.h"
#include "tests/recording_platform.h"
#include "tests/ktvtool/tool_folder.h"
#include "tests/test_files.h"
#include "world/world_record.h"

struct Ktvtool : ToolFolder {
    void SetUp() override {
        startProgram();
        ToolFolder::SetUp();
    }
};

// A small sound world: walls around, one character, two boxes, two targets.
static const char* const SOUND_ROWS[] = {
    "#######",
    "#.@ $ #",
    "# $.  #",
    "#######",
};

static Bytes soundWorld(const char* name = "Petit") {
    Bytes file = worldFileBytes(6, 3, name);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 7; ++column) {
            char c = SOUND_ROWS[row][column];
            putCell(file, column, row, c == '#' ? MUR : c == '.' ? POINT : c == '@' ? PERSO : c == '$' ? CAISSE : SOL);
        }
    return file;
}

TEST_F(Ktvtool, AWorldSavedByTheEditorComesBackThroughTextUnchanged) {
    runCommand(ID_WORLD_CREATE);
    recording.listSelection[WIDTH_LIST] = 5;   // "08": columns 0..7
    recording.listSelection[HEIGHT_LIST] = 3;  // "06": rows 0..5
    runCommand(ID_MATRIX_APPLY);
    for (int column = 0; column <= 7; ++column)
        cellAt(column, 0) = cellAt(column, 5) = MUR;
    for (int row = 0; row <= 5; ++row)
        cellAt(0, row) = cellAt(7, row) = MUR;
    cellAt(1, 1) = PERSO;
    cellAt(3, 2) = CAISSE;
    cellAt(5, 3) = POINT;
    cellAt(4, 4) = CAIPOINT;
    strcpy(recording.nameText, "Caf\xE9 cr\xE8me");
    scriptDialog(path("editor.ktv"));
    runCommand(ID_WORLD_SAVE);
    ASSERT_EQ(0, recording.messageCount);

    ToolRun exported = ktvtool("export " + path("editor.ktv"));
    ASSERT_EQ(0, exported.status) << exported.err;
    EXPECT_EQ("Title: Caf\xC3\xA9 cr\xC3\xA8me\n"
              "########\n"
              "#@     #\n"
              "#  $   #\n"
              "#    . #\n"
              "#   *  #\n"
              "########\n",
              exported.out);
    writeText("level.txt", exported.out);
    ToolRun imported = ktvtool("import " + path("level.txt") + " -o " + path("back.ktv"));
    ASSERT_EQ(0, imported.status) << imported.err;

    Bytes original = readFile(path("editor.ktv")), back = readFile(path("back.ktv"));
    ASSERT_EQ(1676u, back.size());
    EXPECT_EQ(0, memcmp(back.data(), original.data(), 12));  // magic, reserved and bounds
    EXPECT_STREQ(reinterpret_cast<const char*>(&original[12]), reinterpret_cast<const char*>(&back[12]));
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
            EXPECT_EQ(cellOf(original, column, row), cellOf(back, column, row)) << column << "," << row;
}

TEST_F(Ktvtool, ImportReadsTheCommonDialectsOfTheFormat) {
    writeText("level.txt",
              "; from a pack\r\n"
              "Author: someone\r\n"
              "title: Bo\xC3\xAEte\r\n"
              "  ####\r\n"
              "###__#\r\n"
              "#.$@-#\r\n"
              "####\r\n");
    ToolRun run = ktvtool("import " + path("level.txt") + " -o " + path("w.ktv"));
    ASSERT_EQ(0, run.status) << run.err;
    Bytes file = readFile(path("w.ktv"));
    EXPECT_EQ(5, int32At(file, 4));  // six columns wide
    EXPECT_EQ(3, int32At(file, 8));
    EXPECT_STREQ("Bo\xEEte", reinterpret_cast<const char*>(&file[12]));
    EXPECT_EQ(SOL, cellOf(file, 0, 0));
    EXPECT_EQ(MUR, cellOf(file, 2, 0));
    EXPECT_EQ(SOL, cellOf(file, 3, 1));
    EXPECT_EQ(POINT, cellOf(file, 1, 2));
    EXPECT_EQ(PERSO, cellOf(file, 3, 2));
    EXPECT_EQ(SOL, cellOf(file, 5, 3));  // a ragged row padded with floor

    ToolRun named = ktvtool("import " + path("level.txt") + " -o " + path("n.ktv") + " --name 'Autre nom'");
    ASSERT_EQ(0, named.status);
    EXPECT_STREQ("Autre nom", reinterpret_cast<const char*>(&readFile(path("n.ktv"))[12]));
}

TEST_F(Ktvtool, ImportRefusesWhatAWorldCannotHoldAndWritesNothing) {
    std::string wide = "#@" + std::string(18, '#'), tall = "#@#\n";
    for (int i = 0; i < 19; ++i)
        tall += "###\n";
    struct { std::string text, extra, message; } cases[] = {
        {wide + "\n", "", "20 x 1 cells, larger than the 19 x 19 board"},
        {tall, "", "3 x 20 cells, larger than the 19 x 19 board"},
        {"####\n#@\t#\n", "", "line 2, column 3: a tab"},
        {"####\n#@3\n", "", "line 2, column 3: a count with nothing after it to repeat"},
        {"; nothing here\n", "", "no board in the text"},
        {"####\n#$.#\n####\n", "", "0 characters; a world holds exactly one"},
        {"#####\n#@.@#\n#####\n", "", "2 characters; a world holds exactly one"},
        {"###\n#+#\n###\n", "", "can walk to no floor to stand on instead"},
        {"###\n#@#\n\n###\n#@#\n", "", "the text holds 2 levels: pick one with --level N (1 to 2)"},
        {"###\n#@#\n", "--level 3", "no level 3: the text holds 1 level"},
        {"###\n#@#\n", "--name '" + std::string(62, 'a') + "'", "62 bytes in Windows-1252; a world name holds at most 61"},
        {"###\n#@#\n", "--name 'chat \xE2\x98\x83'", "cannot write, at byte 6"},
    };
    for (auto& c : cases) {
        writeText("bad.txt", c.text);
        ToolRun run = ktvtool("import " + path("bad.txt") + " -o " + path("out.ktv") + " " + c.extra);
        EXPECT_EQ(1, run.status) << c.message;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
        EXPECT_FALSE(fileExists(path("out.ktv"))) << c.message;
    }
}

TEST_F(Ktvtool, ExportRefusesAValueThatIsNoPieceNamingItsCell) {
    Bytes file = soundWorld();
    putCell(file, 3, 2, 7);
    writeFile(path("w.ktv"), file);
    ToolRun run = ktvtool("export " + path("w.ktv"));
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find("cell (3, 2) holds 7, which is no piece")) << run.err;
}

TEST_F(Ktvtool, CheckReportsEveryProblemOnItsOwnLine) {
    auto with = [](void (*change)(Bytes&)) {
        Bytes file = soundWorld();
        change(file);
        return file;
    };
    struct { const char* what; Bytes file; const char* problem; } cases[] = {
        {"short", Bytes(1000, 0), "is 1000 bytes long, not 1676"},
        {"long", with([](Bytes& f) { f.resize(1700); }), "is 1700 bytes long, not 1676"},
        {"magic", with([](Bytes& f) { f[1] = 'X'; }), "does not begin with the magic \"KTV\""},
        {"no character", with([](Bytes& f) { putCell(f, 2, 1, SOL); }), "no character"},
        {"two characters", with([](Bytes& f) { putCell(f, 5, 2, PERSO); }), "2 characters; a world holds one"},
        {"boxes", with([](Bytes& f) { putCell(f, 5, 2, CAISSE); }), "3 boxes but 2 targets"},
        {"bounds", with([](Bytes& f) { putCell(f, 0, 0, MUR); f[4] = 20; }), "lastColumn is 20, outside 2..19"},
        {"outside", with([](Bytes& f) { putCell(f, 12, 1, MUR); }), "cell (12, 1) holds MUR outside the matrix"},
        {"no piece", with([](Bytes& f) { putCell(f, 5, 2, -3); }), "cell (5, 2) holds -3, which is no piece"},
        {"row 19", with([](Bytes& f) { putCell(f, 4, 19, CAISSE); }), "cell (4, 19) in row or column 19"},
        {"unreachable", with([](Bytes& f) { putCell(f, 3, 1, MUR); putCell(f, 3, 2, MUR); }),
         "the character can never reach the box at (4, 1), whatever it pushes"},
        {"dead box", with([](Bytes& f) { putCell(f, 4, 1, SOL); putCell(f, 5, 1, CAISSE); }),
         "the box at (5, 1) stands off a target in a corner of two walls"},
    };
    for (auto& c : cases) {
        writeFile(path("w.ktv"), c.file);
        ToolRun run = ktvtool("check " + path("w.ktv"));
        EXPECT_EQ(1, run.status) << c.what;
        EXPECT_NE(std::string::npos, run.out.find(path("w.ktv") + ": " + c.problem)) << c.what << "\n" << run.out;
    }

    writeFile(path("sound.ktv"), soundWorld());
    ToolRun sound = ktvtool("check " + path("sound.ktv"));
    EXPECT_EQ(0, sound.status);
    EXPECT_EQ("", sound.out);
    EXPECT_EQ(1, ktvtool("check " + path("sound.ktv") + " " + path("missing.ktv")).status);
}

TEST_F(Ktvtool, InfoShowsTheNameInUtf8WithCountsAndWarnings) {
    writeFile(path("w.ktv"), soundWorld("No\xEBl \x80"));
    ToolRun run = ktvtool("info " + path("w.ktv"));
    EXPECT_EQ(0, run.status);
    EXPECT_NE(std::string::npos, run.out.find("name:   \"No\xC3\xABl \xE2\x82\xAC\"")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("lastColumn 6, lastRow 3 (7 x 4 cells")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("SOL 5 POINT 2 PERSO 1 CAISSE 2 MUR 18 CAIPOINT 0")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("warning"));
}

TEST_F(Ktvtool, RenderDrawsTheBoardWithTheEditorsTiles) {
    writeFile(path("w.ktv"), soundWorld());
    ToolRun run = ktvtool("render " + path("w.ktv") + " -o " + path("w.png") + " --scale 2");
    ASSERT_EQ(0, run.status) << run.err;
    int width, height, channels;
    unsigned char* pixels = stbi_load(path("w.png").c_str(), &width, &height, &channels, 3);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(2 * 607, width);
    EXPECT_EQ(2 * 607, height);
    auto pixel = [&](int x, int y) {
        const unsigned char* p = pixels + 3 * (size_t(2 * y) * width + 2 * x);
        return Rgb{p[0], p[1], p[2]};
    };
    auto same = [](Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; };
    struct { int column, row; TileImage tile; } cells[] = {
        {0, 0, TileImage::MUR}, {2, 1, TileImage::PERSO}, {4, 1, TileImage::CAISSE},
        {1, 1, TileImage::POINT}, {3, 1, TileImage::SOL}, {7, 0, TileImage::RIEN}, {18, 18, TileImage::RIEN},
    };
    for (auto c : cells)
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 31; ++x)
                ASSERT_TRUE(same(tilePixel(c.tile, x, y), pixel(32 * c.column + x, 32 * c.row + y)))
                    << c.column << "," << c.row << " at " << x << "," << y;
    EXPECT_TRUE(same(SEAM, pixel(31, 5)));
    EXPECT_TRUE(same(SEAM, pixel(100, 63)));
    stbi_image_free(pixels);
}

TEST_F(Ktvtool, NeverWritesOverItsInput) {
    writeFile(path("w.ktv"), soundWorld());
    Bytes before = readFile(path("w.ktv"));
    ToolRun render = ktvtool("render " + path("w.ktv") + " -o " + path("w.ktv"));
    EXPECT_EQ(1, render.status);
    EXPECT_NE(std::string::npos, render.err.find("is an input"));
    for (const char* command : {"export", "info", "check"}) {
        ToolRun text = ktvtool(std::string(command) + " " + path("w.ktv") + " -o " + path("w.ktv"));
        EXPECT_EQ(1, text.status) << command;
        EXPECT_NE(std::string::npos, text.err.find("is an input")) << command;
    }
    writeText("level.txt", "###\n#@#\n###\n");
    ToolRun import = ktvtool("import " + path("level.txt") + " -o " + path("level.txt"));
    EXPECT_EQ(1, import.status);
    writeText("copy.ktv~", "###\n#@#\n###\n");  // where the save would first put its temporary file
    ToolRun beside = ktvtool("import " + path("copy.ktv~") + " -o " + path("copy.ktv"));
    EXPECT_EQ(0, beside.status);
    Bytes input = readFile(path("copy.ktv~"));
    EXPECT_EQ("###\n#@#\n###\n", std::string(input.begin(), input.end()));
    EXPECT_EQ(1676u, readFile(path("copy.ktv")).size());
    EXPECT_EQ(before, readFile(path("w.ktv")));
    Bytes text = readFile(path("level.txt"));
    EXPECT_EQ("###\n#@#\n###\n", std::string(text.begin(), text.end()));

    // --stats too, by any spelling of the input, before any solving.
    writeText("pack.txt", "#####\n#@$.#\n#####\n");
    ASSERT_EQ(0, symlink(path("pack.txt").c_str(), path("link.txt").c_str()));
    std::string up = path("pack.txt");
    up.insert(up.rfind('/'), "/../" + folder.substr(folder.rfind('/') + 1));
    for (const std::string& stats : {path("pack.txt"), path("link.txt"), up}) {
        ToolRun solve = ktvtool("solve " + path("pack.txt") + " --stats " + stats);
        EXPECT_EQ(1, solve.status) << stats;
        EXPECT_EQ("", solve.out) << stats;
        EXPECT_EQ("ktvtool: " + stats + " is an input: it will not be overwritten; nothing was done\n", solve.err);
        Bytes pack = readFile(path("pack.txt"));
        EXPECT_EQ("#####\n#@$.#\n#####\n", std::string(pack.begin(), pack.end())) << stats;
    }
}

// Each mistake a designer makes gets its one line and the exit status the
// README's table gives, and leaves the input as it was.
TEST_F(Ktvtool, EachMistakeGetsItsOneLine) {
    const std::string level = "#####\n#@$.#\n#####\n";
    writeText("level.txt", level);
    writeText("typo.txt", "######\n#@ $.#\n#@ $x.#\n######\n");
    writeText("open.txt", "#####\n#@$.#\n#   \n#####\n");
    Bytes junk(1676, 'j');
    writeFile(path("junk.ktv"), junk);
    Bytes damaged = soundWorld();
    putCell(damaged, 1, 1, 9);
    writeFile(path("damaged.ktv"), damaged);
    struct {
        std::string command;  // LEVEL, TYPO, OPEN, JUNK and DIR stand for the files
        int status;
        std::string line;  // the whole of standard error, or of standard output for check
    } cases[] = {
        {"check TYPO", 1, "TYPO:1: line 3, column 5: 'x' is no piece of a board\n"},
        {"solve TYPO", 2, "ktvtool: TYPO:1: line 3, column 5: 'x' is no piece of a board\n"},
        {"check OPEN", 1, "OPEN:1: the character can walk off the board at (4, 2): no wall closes the floor there\n"},
        {"check JUNK", 1, "JUNK: does not begin with the magic \"KTV\"\n"},
        {"export JUNK", 1,
         "ktvtool: JUNK: does not begin with the magic \"KTV\": not a world file\n"
         "ktvtool: nothing was written: the world could not be exported\n"},
        {"solve LEVEL --stats DIR/none/stats.tsv", 1,
         "ktvtool: DIR/none/stats.tsv: cannot be written; nothing was done\n"},
        {"render LEVEL -o=x.png", 1,
         "ktvtool: '=x.png': a file name that starts with '=' is taken for a mistyped -o=FILE; write -o FILE or "
         "--output=FILE; nothing was done\n"},
        {"render DAMAGED -o DIR/x.png", 1,
         "ktvtool: DAMAGED: cell (1, 1) holds 9, which is no piece; nothing was written\n"},
        {"solve LEVEL --stats -", 2,
         "ktvtool solve: --stats wants a file; for a table on standard output use --format tsv; see 'ktvtool solve "
         "--help'\n"},
    };
    for (const auto& c : cases) {
        std::string command = c.command, line = c.line;
        for (auto [word, name] : {std::pair<std::string, std::string>{"LEVEL", "level.txt"}, {"TYPO", "typo.txt"},
                                  {"OPEN", "open.txt"}, {"JUNK", "junk.ktv"}, {"DAMAGED", "damaged.ktv"},
                                  {"DIR", ""}})
            for (std::string* text : {&command, &line})
                for (size_t at; (at = text->find(word)) != std::string::npos;)
                    text->replace(at, word.size(), name.empty() ? folder : path(name));
        ToolRun run = ktvtool(command);
        EXPECT_EQ(c.status, run.status) << command << "\n" << run.out << run.err;
        EXPECT_EQ(line, command.rfind("check", 0) == 0 ? run.out : run.err) << command;
        Bytes kept = readFile(path("level.txt"));
        EXPECT_EQ(level, std::string(kept.begin(), kept.end()));
        EXPECT_EQ(junk, readFile(path("junk.ktv")));
    }
    EXPECT_FALSE(fileExists(path("=x.png")));
    EXPECT_FALSE(fileExists(path("x.png")));
    // '-' reads a world as well as a text.
    ASSERT_EQ(0, ktvtool("import " + path("level.txt") + " -o " + path("w.ktv")).status);
    ToolRun world = ktvtool("solve - < " + path("w.ktv"));
    EXPECT_EQ(0, world.status) << world.err;
    EXPECT_EQ("-:1: solved, 1 pushes, 1 moves: R\n", world.out);
}

// What a write stopped by a kill leaves is never taken for the output nor
// written over: each command that writes names it, passes it over and
// replaces the user's file whole.
TEST_F(Ktvtool, AWriteThatWasStoppedLeavesNothingTheNextOneTakesForTheUsers) {
    writeText("level.txt", "#####\n#@$.#\n#####\n");
    ASSERT_EQ(0, ktvtool("import " + path("level.txt") + " -o " + path("w.ktv")).status);
    struct Case {
        const char* command;  // OUT is the target
        const char* target;
    } cases[] = {
        {"import LEVEL -o OUT", "out.ktv"},
        {"export WORLD -o OUT", "out.txt"},
        {"render LEVEL -o OUT", "out.png"},
        {"render LEVEL --solution R -o OUT", "out.png"},
        {"solve LEVEL --stats OUT", "out.tsv"},
    };
    for (const Case& c : cases) {
        std::string command = c.command;
        for (auto [word, name] : {std::pair<std::string, std::string>{"LEVEL", "level.txt"}, {"WORLD", "w.ktv"},
                                  {"OUT", c.target}})
            if (size_t at = command.find(word); at != std::string::npos)
                command.replace(at, word.size(), path(name));
        writeText(c.target, "mine");
        writeText("~1", "half a file");
        ToolRun run = ktvtool(command);
        EXPECT_EQ(0, run.status) << command << run.err;
        EXPECT_NE(std::string::npos, run.err.find("note: '" + path("~1") + "' looks left over from a write that was stopped"))
            << command << run.err;
        Bytes left = readFile(path("~1"));
        EXPECT_EQ("half a file", std::string(left.begin(), left.end())) << command;
        Bytes written = readFile(path(c.target));
        EXPECT_GT(written.size(), 4u) << command;
        EXPECT_FALSE(fileExists(path("~2"))) << command;
    }
}

TEST_F(Ktvtool, HelpListsTheCommandsAndEachCommandHasItsPage) {
    ToolRun top = ktvtool("--help");
    EXPECT_EQ(0, top.status);
    for (const char* command : {"info", "check", "export", "import", "render", "solve", "verify"}) {
        EXPECT_NE(std::string::npos, top.out.find(std::string("\n  ") + command + " ")) << command;
        ToolRun help = ktvtool(std::string(command) + " --help");
        EXPECT_EQ(0, help.status) << command;
        EXPECT_NE(std::string::npos, help.out.find(std::string("Usage: ktvtool ") + command + " ")) << help.out;
    }
    ToolRun version = ktvtool("--version");
    EXPECT_EQ(0, version.status);
    EXPECT_EQ(0u, version.out.find("ktvtool 1.0"));
}

// Each refused before anything is read or written: exit status 2 and one
// line on standard error that names what was wrong and where help is.
TEST_F(Ktvtool, RefusesAWrongCommandLineInOneLine) {
    writeText("pack.txt", "#####\n#@$.#\n#####\n");
    const std::string pack = path("pack.txt"), out = path("out");
    const struct {
        std::string arguments, line;
    } cases[] = {
        {"solve " + pack + " -level 3", "ktvtool solve: unknown option '-level'; see 'ktvtool solve --help'"},
        {"solve " + pack + " --mem 64", "ktvtool solve: unknown option '--mem'; see 'ktvtool solve --help'"},
        {"solve " + pack + " --time 5", "ktvtool solve: unknown option '--time'; see 'ktvtool solve --help'"},
        {"solve " + pack + " --levle 1", "ktvtool solve: unknown option '--levle'; see 'ktvtool solve --help'"},
        {"solve " + pack + " --jobs=x",
         "ktvtool solve: --jobs wants a whole number from 1 to 256, not x; see 'ktvtool solve --help'"},
        {"solve " + pack + " --jobs 0",
         "ktvtool solve: --jobs wants a whole number from 1 to 256, not 0; see 'ktvtool solve --help'"},
        {"solve " + pack + " --memory 99999999",
         "ktvtool solve: --memory wants a whole number of MiB from 1, not 99999999; see 'ktvtool solve --help'"},
        {"solve " + pack + " --time-limit 0",
         "ktvtool solve: --time-limit wants seconds above 0, not 0; see 'ktvtool solve --help'"},
        {"solve " + pack + " --stats " + out + " --level", "ktvtool solve: --level needs a value; see 'ktvtool solve --help'"},
        {"solve " + pack + " --shard 3/2",
         "ktvtool solve: --shard wants K/N with 1 <= K <= N, not 3/2; see 'ktvtool solve --help'"},
        {"check " + pack + " -o " + out + " --shard 1", 
         "ktvtool check: --shard wants K/N with 1 <= K <= N, not 1; see 'ktvtool check --help'"},
        {"solve", "ktvtool solve: INPUT is required; see 'ktvtool solve --help'"},
        {"render " + pack + " -o " + out + " --scale 0",
         "ktvtool render: --scale wants a whole number from 1 to 16, not 0; see 'ktvtool render --help'"},
        {"render " + pack + " -o " + out + " --scale 17",
         "ktvtool render: --scale wants a whole number from 1 to 16, not 17; see 'ktvtool render --help'"},
        {"render " + pack, "ktvtool render: --output is required; see 'ktvtool render --help'"},
        {"import " + pack + " -o " + out + " --all --level 2",
         "ktvtool import: --level excludes --all; see 'ktvtool import --help'"},
        {"import " + pack + " -o", "ktvtool import: --output needs a value; see 'ktvtool import --help'"},
        {"export " + pack + " -o " + out + " extra -x", "ktvtool export: unknown option '-x'; see 'ktvtool export --help'"},
        {"frobnicate " + pack, "ktvtool: unknown command 'frobnicate'; see 'ktvtool --help'"},
        {"", "ktvtool: no command; see 'ktvtool --help'"},
    };
    for (const auto& c : cases) {
        ToolRun run = ktvtool(c.arguments);
        EXPECT_EQ(2, run.status) << c.arguments;
        EXPECT_EQ(c.line + "\n", run.err) << c.arguments;
        EXPECT_EQ("", run.out) << c.arguments;
        EXPECT_FALSE(fileExists(out)) << c.arguments;
    }
    // Both spellings of a value are taken.
    EXPECT_EQ(0, ktvtool("solve " + pack + " --level=1 --jobs 1").status);
    ToolRun missing = ktvtool("export " + path("missing.ktv"));
    EXPECT_EQ(1, missing.status);
    EXPECT_NE(std::string::npos, missing.err.find("cannot be opened"));
}

static std::string fixture(const char* name) {
    return std::string(FIXTURES) + "/" + name;
}

static std::string nameOf(const Bytes& file) {
    return file.size() > 12 ? std::string(reinterpret_cast<const char*>(&file[12])) : "";
}

TEST_F(Ktvtool, CheckRaisesNoFalseAlarmAndFindsWhatCanNeverBeSolved) {
    struct { const char* what; std::string level, problem; } cases[] = {
        {"a box reached only after pushing another",
         "#######\n"
         "#@$ . #\n"
         "##  ###\n"
         " #$##\n"
         " #. #\n"
         " ####\n",
         ""},
        {"the character starting on a target", "#####\n#+$.#\n# $ #\n#####\n", ""},
        {"a walled-in box", "#######\n#@$. ##\n#.  #$#\n#######\n", "can never reach the box at (5, 2), whatever it pushes"},
        {"a walled-in target", "#########\n#@$ .#.$#\n#########\n", "can never reach the target at (6, 1)"},
        {"a box in a corner", "#####\n#@ $#\n#. ##\n#####\n", "the box at (3, 1) stands off a target in a corner"},
        {"a box no side of which the character can push",
         "#######\n"
         "## ####\n"
         "##$.@##\n"
         "## ####\n"
         "#######\n",
         "the box at (2, 2) stands off a target and can never be pushed"},
        {"two characters", "######\n#@$.@#\n######\n", "2 characters; a world holds one"},
        {"boxes and targets", "######\n#@$$.#\n######\n", "2 boxes but 1 targets"},
        {"larger than the board", "#@$." + std::string(17, ' ') + "#\n", "22 x 1 cells, larger than the 19 x 19 board"},
        {"unreadable", "#####\n#@$.\t#\n#####\n", "line 9, column 5: a tab"},
    };
    for (auto& c : cases) {
        writeText("pack.txt", "; header\n\n; 1\n#####\n#@$.#\n#####\n\n" + c.level);
        ToolRun run = ktvtool("check " + path("pack.txt"));
        if (c.problem.empty()) {
            EXPECT_EQ(0, run.status) << c.what;
            EXPECT_EQ("", run.out) << c.what;
        } else {
            EXPECT_EQ(1, run.status) << c.what;
            EXPECT_EQ(0u, run.out.find(path("pack.txt") + ":2: ")) << c.what << "\n" << run.out;
            EXPECT_NE(std::string::npos, run.out.find(c.problem)) << c.what << "\n" << run.out;
        }
    }
    // The first classic level, which the walk through boxes alone judged
    // out of reach, and the worlds made of it.
    EXPECT_EQ("", ktvtool("check " + fixture("xsokoban_1.txt")).out);
    ASSERT_EQ(0, ktvtool("import " + fixture("xsokoban_1.txt") + " -o " + path("x.ktv")).status);
    ToolRun world = ktvtool("check " + path("x.ktv"));
    EXPECT_EQ(0, world.status) << world.out;
}

TEST_F(Ktvtool, ImportTakesOneLevelOfACollectionByNumberOrTitle) {
    ToolRun byNumber = ktvtool("import " + fixture("names_before.txt") + " --level 2 -o " + path("two.ktv"));
    ASSERT_EQ(0, byNumber.status) << byNumber.err;
    Bytes two = readFile(path("two.ktv"));
    EXPECT_EQ("2 On target", nameOf(two));
    // "# $+.#": the target stays, the character starts on the floor nearest
    // to it that it walks to, and standard error says so.
    EXPECT_EQ(POINT, cellOf(two, 3, 2));
    EXPECT_EQ(PERSO, cellOf(two, 4, 1));
    EXPECT_NE(std::string::npos, byNumber.err.find("names_before.txt:2: warning: the character stands on a target at (3, 2)"))
        << byNumber.err;

    ToolRun byTitle = ktvtool("import " + fixture("sok_after.txt") + " --level Second -o " + path("second.ktv"));
    ASSERT_EQ(0, byTitle.status) << byTitle.err;
    EXPECT_EQ("Second", nameOf(readFile(path("second.ktv"))));
    EXPECT_EQ(6, int32At(readFile(path("second.ktv")), 4));

    ToolRun latin = ktvtool("import " + fixture("compact.txt") + " --level 3 -o " + path("latin.ktv"));
    ASSERT_EQ(0, latin.status) << latin.err;
    EXPECT_EQ("Caf\xE9 cr\xE8me", nameOf(readFile(path("latin.ktv"))));

    ToolRun cut = ktvtool("import " + fixture("compact.txt") + " --level 4 -o " + path("long.ktv"));
    ASSERT_EQ(0, cut.status) << cut.err;
    EXPECT_EQ(std::string("A title far longer than the sixty-one bytes a world keeps in its name").substr(0, 61),
              nameOf(readFile(path("long.ktv"))));
    EXPECT_NE(std::string::npos, cut.err.find("compact.txt:4: warning: the name is 69 bytes in Windows-1252, cut to the 61"))
        << cut.err;

    ToolRun stdinRun = ktvtool("import - -o " + path("in.ktv") + " < " + fixture("xsokoban_1.txt"));
    EXPECT_EQ(0, stdinRun.status) << stdinRun.err;
    EXPECT_EQ(18, int32At(readFile(path("in.ktv")), 4));
}

TEST_F(Ktvtool, WholeCollectionsGoInAndComeBackByteForByte) {
    writeText("pack.txt",
              "; 1\n\n#####\n#@$.#\n#####\n\n"
              "; too wide\n\n" + std::string(20, '#') + "\n#@$." + std::string(15, ' ') + "#\n" + std::string(20, '#') +
                  "\n\n"
              "; 3\n\n######\n#+$ #\n# $.#\n######\n\n"
              "; 4\n\n#####\n#.@ #\n##$##\n #-#\n ###\n");
    ToolRun all = ktvtool("import " + path("pack.txt") + " --all -o " + path("worlds"));
    EXPECT_EQ(1, all.status);
    EXPECT_NE(std::string::npos, all.err.find("pack.txt:2: not taken: 20 x 3 cells, larger than the 19 x 19 board"))
        << all.err;
    EXPECT_TRUE(fileExists(path("worlds/001.ktv")));
    EXPECT_FALSE(fileExists(path("worlds/002.ktv")));
    EXPECT_EQ("3", nameOf(readFile(path("worlds/003.ktv"))));

    ToolRun exported = ktvtool("export " + path("worlds/001.ktv") + " " + path("worlds/003.ktv") + " " +
                               path("worlds/004.ktv") + " -o " + path("back.txt"));
    ASSERT_EQ(0, exported.status) << exported.err;
    Bytes text = readFile(path("back.txt"));
    EXPECT_EQ("Title: 1\n#####\n#@$.#\n#####\n\n"
              "Title: 3\n######\n#.$ #\n#@$.#\n######\n\n"
              "Title: 4\n#####\n#.@ #\n##$##\n # #\n ###\n",
              std::string(text.begin(), text.end()));
    ToolRun again = ktvtool("import " + path("back.txt") + " --all -o " + path("again"));
    ASSERT_EQ(0, again.status) << again.err;
    EXPECT_EQ(readFile(path("worlds/001.ktv")), readFile(path("again/001.ktv")));
    EXPECT_EQ(readFile(path("worlds/003.ktv")), readFile(path("again/002.ktv")));
    EXPECT_EQ(readFile(path("worlds/004.ktv")), readFile(path("again/003.ktv")));

    // A world that cannot be exported keeps the whole collection from being
    // written, so a pack never silently loses a level.
    writeFile(path("short.ktv"), Bytes(100, 0));
    ToolRun refused = ktvtool("export " + path("worlds/001.ktv") + " " + path("short.ktv") + " -o " + path("none.txt"));
    EXPECT_EQ(1, refused.status);
    EXPECT_FALSE(fileExists(path("none.txt")));
}

TEST_F(Ktvtool, NamesStayOneLineOfText) {
    enum Step { IMPORT_NAME, IMPORT_TITLE, STORED };
    struct { const char* what; Step step; std::string name, message; } cases[] = {
        {"a line break", IMPORT_NAME, "x\n#####", "control character 0x0A at byte 2"},
        {"an escape", IMPORT_NAME, "a\x1B[31mb", "control character 0x1B at byte 2"},
        {"a delete", IMPORT_NAME, "a\x7F", "control character 0x7F at byte 2"},
        {"an overlong line break", IMPORT_NAME, "x\xC0\x8A", "no valid UTF-8 at byte 2"},
        {"an overlong zero", IMPORT_NAME, "x\xC0\x80y", "no valid UTF-8 at byte 2"},
        {"a surrogate", IMPORT_NAME, "x\xED\xA0\x80", "no valid UTF-8 at byte 2"},
        {"an escape in a title", IMPORT_TITLE, "a\x1B" "b", "control character 0x1B at byte 2"},
        {"an escape in a stored name", STORED, "a\x1B[2Jb\x01", "a\\x1B[2Jb\\x01"},
    };
    for (auto& c : cases) {
        if (c.step != STORED) {
            writeText("level.txt", (c.step == IMPORT_TITLE ? "Title: " + c.name + "\n" : "") + "####\n#@$.#\n####\n");
            // Every byte in octal, for the shell's printf to make.
            std::string name;
            for (unsigned char byte : c.step == IMPORT_NAME ? c.name : "") {
                char escaped[8];
                snprintf(escaped, sizeof escaped, "\\%03o", byte);
                name += escaped;
            }
            if (c.step == IMPORT_NAME)
                name = " --name \"$(printf '" + name + "')\"";
            ToolRun run = ktvtool("import " + path("level.txt") + " -o " + path("w.ktv") + name);
            EXPECT_EQ(1, run.status) << c.what;
            EXPECT_NE(std::string::npos, run.err.find(c.message)) << c.what << "\n" << run.err;
            EXPECT_FALSE(fileExists(path("w.ktv"))) << c.what;
            continue;
        }
        writeFile(path("w.ktv"), soundWorld(c.name.c_str()));
        ToolRun info = ktvtool("info " + path("w.ktv"));
        EXPECT_NE(std::string::npos, info.out.find("name:   \"" + c.message + "\"")) << info.out;
        ToolRun check = ktvtool("check " + path("w.ktv"));
        EXPECT_EQ(1, check.status);
        EXPECT_NE(std::string::npos, check.out.find(c.message)) << check.out;
        EXPECT_EQ(std::string::npos, info.out.find('\x1B'));
        EXPECT_EQ(std::string::npos, check.out.find('\x1B'));
        ToolRun exported = ktvtool("export " + path("w.ktv"));
        EXPECT_EQ(0, exported.status);
        EXPECT_EQ(0u, exported.out.find("Title: a?[2Jb?\n#######\n")) << exported.out;
        EXPECT_NE(std::string::npos, exported.err.find("control characters, written as '?'")) << exported.err;
    }
}

TEST_F(Ktvtool, InfoNamesWhatIsNotAWorldAndFails) {
    Bytes noise(1676);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 7 + 3);
    struct { const char* what; Bytes file; const char* reason; } cases[] = {
        {"empty", Bytes(), "is 0 bytes long, not 1676"},
        {"noise", noise, "does not begin with the magic \"KTV\""},
        {"long", [] { Bytes f = soundWorld(); f.push_back(0); return f; }(), "is 1677 bytes long, not 1676"},
    };
    for (auto& c : cases) {
        writeFile(path("w.ktv"), c.file);
        ToolRun run = ktvtool("info " + path("w.ktv"));
        EXPECT_EQ(1, run.status) << c.what;
        EXPECT_EQ("", run.out) << c.what;
        EXPECT_NE(std::string::npos, run.err.find(c.reason)) << c.what << "\n" << run.err;
    }
}
