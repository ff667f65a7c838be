// ktvtool run as a user runs it, on files made here or saved by the editor.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "editor/commands.h"
#include "ktvtool/board_picture.h"
#include "resources/artwork.h"
#include "resources/resource_ids.h"
#include "tests/recording_platform.h"
#include "tests/test_files.h"
#include "world/world_record.h"

struct ToolRun {
    int status;
    std::string out, err;
};

struct Ktvtool : ::testing::Test {
    std::string folder;
    void SetUp() override {
        startProgram();
        folder = makeTemporaryFolder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { removeFolder(folder); }
    std::string path(const std::string& name) { return folder + "/" + name; }

    ToolRun ktvtool(const std::string& arguments) {
        std::string command = std::string(KTVTOOL) + " " + arguments + " 2>" + path("stderr");
        ToolRun run;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        size_t count;
        while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.out.append(buffer, count);
        run.status = WEXITSTATUS(pclose(pipe));
        Bytes err = readFile(path("stderr"));
        run.err.assign(err.begin(), err.end());
        return run;
    }

    void writeText(const std::string& name, const std::string& text) {
        writeFile(path(name), Bytes(text.begin(), text.end()));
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
    std::string wide(20, '#'), tall;
    for (int i = 0; i < 20; ++i)
        tall += "#\n";
    struct { std::string text, extra, message; } cases[] = {
        {"####\n#@+#\n####\n", "", "line 2, column 3: '+' is the character on a target"},
        {wide + "\n", "", "line 1: 20 columns, more than 19"},
        {tall, "", "line 20: more than 19 rows"},
        {"####\n#@x#\n", "", "line 2, column 3: unknown character 'x'"},
        {"; nothing here\n", "", "no board in the text"},
        {"###\n#@#\n\n###\n", "", "line 4: a second board"},
        {"hello\n###\n", "", "line 1, column 1: 'h' starts neither a board row nor a comment"},
        {"###\n", "--name '" + std::string(62, 'a') + "'", "62 bytes in Windows-1252; a world name holds at most 61"},
        {"###\n", "--name 'chat \xE2\x98\x83'", "cannot write, at byte 6"},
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
         "the character cannot reach the box at (4, 1)"},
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
    EXPECT_NE(std::string::npos, render.err.find("is the input"));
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
}

TEST_F(Ktvtool, HelpAndUsageErrors) {
    for (const char* command : {"info", "check", "export", "import", "render"}) {
        ToolRun help = ktvtool(std::string(command) + " --help");
        EXPECT_EQ(0, help.status) << command;
        EXPECT_EQ(0u, help.out.find(std::string("usage: ktvtool ") + command)) << command;
    }
    EXPECT_EQ(2, ktvtool("").status);
    EXPECT_EQ(2, ktvtool("frobnicate").status);
    EXPECT_EQ(2, ktvtool("render x.ktv").status);
    EXPECT_EQ(2, ktvtool("render x.ktv -o y.png --scale 0").status);
    EXPECT_EQ(2, ktvtool("import x.txt -o").status);
    ToolRun missing = ktvtool("export " + path("missing.ktv"));
    EXPECT_EQ(1, missing.status);
    EXPECT_NE(std::string::npos, missing.err.find("cannot be opened"));
}
