// ktvtool render as a designer runs it: pictures of text levels read back
// with zlib's inflate and compared with the tiles pixel for pixel, their
// size held against what zlib alone makes of the same pixels, and
// solutions played as animations whose every frame is the still picture
// of the position it shows.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "ktvtool/board_picture.h"
#include "resources/artwork.h"
#include "tests/ktvtool/png_reading.h"
#include "tests/ktvtool/tool_folder.h"
#include "tests/test_files.h"

static const std::string MICROBAN = std::string(LEVELS) + "/microban.txt";

// Microban's first level, as the solver solves it: 8 pushes, 33 moves.
static const char MICROBAN_1_SOLUTION[] = "dlUrrrdLullddrUluRuulDrddrruLdlUU";
static const char MICROBAN_1_SOLVED[] =
    "####\n"
    "# *#\n"
    "# @###\n"
    "#*   #\n"
    "#    #\n"
    "#  ###\n"
    "####\n";

struct Render : ToolFolder {
    // The still picture ktvtool draws of a text holding one position.
    std::vector<Rgb> stillOf(const std::string& text, int scale) {
        writeText("position.txt", text);
        ToolRun run = ktvtool("render " + path("position.txt") + " -o " + path("position.png") + " --scale " +
                              std::to_string(scale));
        EXPECT_EQ(0, run.status) << run.err;
        PngInfo info;
        std::vector<std::vector<Rgb>> pictures;
        std::string error;
        EXPECT_TRUE(decodeAnimation(path("position.png"), &info, &pictures, &error)) << error;
        EXPECT_FALSE(info.animated);
        return pictures.empty() ? std::vector<Rgb>() : pictures[0];
    }
};

static bool same(Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

static bool samePicture(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

// Plays moves on a level's text, one position after each move, by the
// rules alone; the moves must be legal.
static std::vector<std::string> positionsOf(const std::string& level, const std::string& moves) {
    std::vector<std::string> rows;
    for (size_t start = 0; start < level.size();) {
        size_t end = level.find('\n', start);
        rows.push_back(level.substr(start, end - start));
        start = end + 1;
    }
    size_t width = 0;
    for (const std::string& row : rows)
        width = std::max(width, row.size());
    int x = 0, y = 0;
    for (int r = 0; r < int(rows.size()); ++r) {
        rows[r].resize(width, ' ');
        size_t at = rows[r].find_first_of("@+");
        if (at != std::string::npos) {
            x = int(at);
            y = r;
        }
    }
    auto goal = [](char c) { return c == '.' || c == '+' || c == '*'; };
    std::vector<std::string> positions;
    for (char move : moves) {
        int dx = 0, dy = 0;
        switch (tolower(move)) {
        case 'l': dx = -1; break;
        case 'r': dx = 1; break;
        case 'u': dy = -1; break;
        default: dy = 1; break;
        }
        char& from = rows[y][x];
        char& to = rows[y + dy][x + dx];
        if (isupper(move)) {
            char& beyond = rows[y + 2 * dy][x + 2 * dx];
            beyond = goal(beyond) ? '*' : '$';
            to = goal(to) ? '.' : ' ';
        }
        from = goal(from) ? '.' : ' ';
        to = goal(to) ? '+' : '@';
        x += dx;
        y += dy;
        std::string text;
        for (const std::string& row : rows)
            text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
        positions.push_back(text);
    }
    return positions;
}

static std::string microban1() {
    return "####\n"
           "# .#\n"
           "#  ###\n"
           "#*@  #\n"
           "#  $ #\n"
           "#  ###\n"
           "####\n";
}

TEST_F(Render, ATextLevelIsDrawnWithTheEditorsTilesAndNothingBeyondItsWalls) {
    // The floor left of the top wall and the corner the last row leaves
    // open lie outside the level; the character stands on a goal.
    writeText("level.txt",
              "  ####\n"
              "###  #\n"
              "#+ $ #\n"
              "# .* #\n"
              "#####\n");
    const char* tiles[5] = {"RRMMMM", "MMMSSM", "MPSCSM", "MSGBSM", "MMMMMR"};
    auto tileOf = [](char c) {
        switch (c) {
        case 'R': return TileImage::RIEN;
        case 'M': return TileImage::MUR;
        case 'P': return TileImage::PERSO;
        case 'C': return TileImage::CAISSE;
        case 'G': return TileImage::POINT;
        case 'B': return TileImage::CAIPOINT;
        default: return TileImage::SOL;
        }
    };
    const int scale = 3;
    ToolRun run = ktvtool("render " + path("level.txt") + " -o " + path("level.png") + " --scale 3");
    ASSERT_EQ(0, run.status) << run.err;
    PngInfo info;
    std::vector<std::vector<Rgb>> pictures;
    std::string error;
    ASSERT_TRUE(decodeAnimation(path("level.png"), &info, &pictures, &error)) << error;
    ASSERT_EQ(1u, pictures.size());
    ASSERT_EQ(picturePixels(6, scale), info.width);
    ASSERT_EQ(picturePixels(5, scale), info.height);
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x) {
            int px = x / scale, py = y / scale;
            int tileX = px % TILE_PITCH, tileY = py % TILE_PITCH;
            Rgb expected = SEAM;
            if (tileX < TILE_SIZE && tileY < TILE_SIZE)
                expected = tilePixel(tileOf(tiles[py / TILE_PITCH][px / TILE_PITCH]), tileX, tileY);
            ASSERT_TRUE(same(expected, pictures[0][size_t(y) * info.width + x])) << "pixel " << x << "," << y;
        }
}

TEST_F(Render, PicturesAreWithinAQuarterOfWhatZlibAloneMakesOfTheirPixels) {
    writeText("world.txt", microban1());
    ASSERT_EQ(0, ktvtool("import " + path("world.txt") + " -o " + path("world.ktv")).status);
    struct { std::string input, level; int scale; } cases[] = {
        {MICROBAN, "1", 1}, {MICROBAN, "1", 4}, {MICROBAN, "3", 1}, {path("world.ktv"), "1", 1},
        {path("world.ktv"), "1", 4},
    };
    for (const auto& c : cases) {
        std::string where = c.input + " level " + c.level + " scale " + std::to_string(c.scale);
        ToolRun run = ktvtool("render " + c.input + " --level " + c.level + " -o " + path("p.png") + " --scale " +
                              std::to_string(c.scale));
        ASSERT_EQ(0, run.status) << run.err;
        uint64_t reference = 0;
        std::string error;
        ASSERT_TRUE(referencePngBytes(path("p.png"), &reference, &error)) << error;
        uint64_t ours = readFile(path("p.png")).size();
        EXPECT_LE(ours * 4, reference * 5) << where << ": " << ours << " bytes, zlib alone " << reference;
    }
}

TEST_F(Render, ASolutionPlaysAsAnAnimationFromTheLevelToTheSolvedPosition) {
    const int scale = 2;
    ToolRun run = ktvtool("render " + MICROBAN + " --level 1 --solution " + MICROBAN_1_SOLUTION + " --scale 2 -o " +
                          path("play.png"));
    ASSERT_EQ(0, run.status) << run.err;
    PngInfo info;
    std::vector<std::vector<Rgb>> frames;
    std::string error;
    ASSERT_TRUE(decodeAnimation(path("play.png"), &info, &frames, &error)) << error;

    ASSERT_TRUE(info.animated);
    EXPECT_EQ(34, info.declaredFrames);
    EXPECT_EQ(0, info.plays);
    ASSERT_EQ(34u, frames.size());
    EXPECT_TRUE(info.defaultIsFirstFrame);
    for (size_t i = 0; i < info.sequence.size(); ++i)
        ASSERT_EQ(i, info.sequence[i]);
    for (size_t i = 0; i < info.frames.size(); ++i) {
        const PngFrameInfo& frame = info.frames[i];
        EXPECT_EQ(150, frame.delayNumerator) << i;
        EXPECT_EQ(1000, frame.delayDenominator) << i;
        EXPECT_EQ(0, frame.dispose + frame.blend) << i;
        if (i == 0)
            continue;
        // A move changes at most three squares in a line.
        EXPECT_LE(std::max(frame.width, frame.height), picturePixels(3, scale)) << i;
        EXPECT_LE(std::min(frame.width, frame.height), picturePixels(1, scale)) << i;
    }

    EXPECT_TRUE(samePicture(stillOf(microban1(), scale), frames[0]));
    std::vector<std::string> positions = positionsOf(microban1(), MICROBAN_1_SOLUTION);
    ASSERT_EQ(std::string(MICROBAN_1_SOLVED), positions.back());
    for (size_t move = 0; move < positions.size(); ++move)
        ASSERT_TRUE(samePicture(stillOf(positions[move], scale), frames[move + 1]))
            << "after move " << move + 1 << ":\n" << positions[move];
}

TEST_F(Render, PerPushAFrameForEachPushAndTheDelayAsked) {
    ToolRun run = ktvtool("render " + MICROBAN + " --level 1 --solution " + MICROBAN_1_SOLUTION +
                          " --per push --delay 40 -o " + path("play.png"));
    ASSERT_EQ(0, run.status) << run.err;
    PngInfo info;
    std::vector<std::vector<Rgb>> frames;
    std::string error;
    ASSERT_TRUE(decodeAnimation(path("play.png"), &info, &frames, &error)) << error;
    ASSERT_EQ(9u, frames.size());  // the start and 8 pushes
    EXPECT_EQ(9, info.declaredFrames);
    EXPECT_EQ(40, info.frames[8].delayNumerator);
    EXPECT_TRUE(samePicture(stillOf(MICROBAN_1_SOLVED, 1), frames.back()));

    // Steps after the last push get a frame of their own, so the animation
    // still ends on the position the moves leave.
    writeText("level.txt", "#####\n#@$.#\n#   #\n#####\n");
    ASSERT_EQ(0, ktvtool("render " + path("level.txt") + " --solution Rdl --per push -o " + path("steps.png")).status);
    ASSERT_TRUE(decodeAnimation(path("steps.png"), &info, &frames, &error)) << error;
    ASSERT_EQ(3u, frames.size());
    EXPECT_TRUE(samePicture(stillOf("#####\n# @*#\n#   #\n#####\n", 1), frames[1]));
    EXPECT_TRUE(samePicture(stillOf("#####\n#  *#\n#@  #\n#####\n", 1), frames[2]));
}

TEST_F(Render, AWorldsAnimationStartsFromItsStillPicture) {
    writeText("world.txt", microban1());
    ASSERT_EQ(0, ktvtool("import " + path("world.txt") + " -o " + path("world.ktv")).status);
    ASSERT_EQ(0, ktvtool("render " + path("world.ktv") + " -o " + path("still.png")).status);
    ToolRun run = ktvtool("render " + path("world.ktv") + " --solution " + MICROBAN_1_SOLUTION + " -o " +
                          path("play.png"));
    ASSERT_EQ(0, run.status) << run.err;
    PngInfo stillInfo, info;
    std::vector<std::vector<Rgb>> still, frames;
    std::string error;
    ASSERT_TRUE(decodeAnimation(path("still.png"), &stillInfo, &still, &error)) << error;
    ASSERT_TRUE(decodeAnimation(path("play.png"), &info, &frames, &error)) << error;
    EXPECT_EQ(BOARD_PICTURE_SIZE, info.width);
    ASSERT_EQ(34u, frames.size());
    EXPECT_TRUE(samePicture(still[0], frames[0]));
    EXPECT_FALSE(samePicture(still[0], frames.back()));
}

TEST_F(Render, MovesThatDoNotSolveTheLevelAreRefusedAsVerifySaysIt) {
    std::string solution = MICROBAN_1_SOLUTION;
    writeText("several.txt", "#####\n#@$.#\n#####\n\n#####\n#.$@#\n#####\n");
    struct { std::string arguments, message; } cases[] = {
        {MICROBAN + " --level 1 --solution " + solution + "u",
         MICROBAN + ":1: not solved: move 34 cannot be made: a box that cannot move"},
        {MICROBAN + " --level 1 --solution " + solution.substr(0, 30),
         MICROBAN + ":1: not solved after all 30 moves: goals left: 1 box is not on a goal"},
        {MICROBAN + " --level 1 --solution dlUx",
         MICROBAN + ":1: not solved: the moves cannot be read: character 4: 'x' is no move (l u r d, in either case)"},
        {MICROBAN, "the text holds 155 levels: pick one with --level N"},
        {path("several.txt") + " --solution R", "the text holds 2 levels: pick one with --level N"},
        {MICROBAN + " --level 156", MICROBAN + ": "},
    };
    writeText("play.png", "kept");
    for (const auto& c : cases) {
        ToolRun run = ktvtool("render " + c.arguments + " -o " + path("play.png"));
        EXPECT_EQ(1, run.status) << c.arguments;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << c.arguments << "\n" << run.err;
        Bytes kept = readFile(path("play.png"));
        EXPECT_EQ("kept", std::string(kept.begin(), kept.end())) << c.arguments;
    }
    ToolRun verify = ktvtool("verify " + MICROBAN + " --level 1 " + solution + "u");
    EXPECT_EQ(MICROBAN + ":1: not solved: move 34 cannot be made: a box that cannot move\n", verify.out);
    // A file of moves that cannot be read is an input that cannot be, as
    // for verify.
    ToolRun missing = ktvtool("render " + MICROBAN + " --level 1 --solution @" + path("missing.txt") + " -o " +
                              path("play.png"));
    EXPECT_EQ(2, missing.status);
    EXPECT_NE(std::string::npos, missing.err.find(path("missing.txt") + ": cannot be read")) << missing.err;
}

TEST_F(Render, SolutionOptionsOutOfRangeAreUsageErrors) {
    for (const char* options : {"--per push", "--delay 100", "--solution R --per pull", "--solution R --delay 0",
                                "--solution R --delay 65536", "--solution R --delay 1.5"}) {
        ToolRun run = ktvtool("render " + MICROBAN + " --level 1 " + options + " -o " + path("p.png"));
        EXPECT_EQ(2, run.status) << options;
        EXPECT_FALSE(fileExists(path("p.png"))) << options;
    }
}
