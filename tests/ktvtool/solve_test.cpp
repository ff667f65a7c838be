// ktvtool solve, verify and check --solve run as a designer runs them on a
// small pack: one level solvable, two that are not, one too big for the
// memory it is given.
// (The room takes some twenty thousand positions: more than 3 MiB holds.)
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "tests/test_files.h"

static const std::string PACK = std::string(FIXTURES) + "/solve_pack.txt";

struct Solve : ::testing::Test {
    std::string folder;
    void SetUp() override { folder = makeTemporaryFolder(); }
    void TearDown() override { removeFolder(folder); }

    ToolRun ktvtool(const std::string& arguments) {
        return runTool(std::string(KTVTOOL) + " " + arguments, folder + "/err");
    }
};

static std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(Solve, AnswersEachLevelOfAPackOnItsLine) {
    ToolRun run = ktvtool("solve " + PACK + " --memory 4 --jobs 2");
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out << run.err;
    EXPECT_EQ(lines[0], PACK + ":1: solved, 2 pushes, 3 moves: rRR");
    EXPECT_EQ(lines[1], PACK + ":2: no solution");
    EXPECT_EQ(lines[2], PACK + ":3: no solution");
    EXPECT_EQ(lines[3].rfind(PACK + ":4: unknown after ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(" positions"), std::string::npos);
    // Proved unsolvable outranks unknown; standard error is no terminal here.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");

    EXPECT_EQ(ktvtool("solve " + PACK + " --level 1").status, 0);
    EXPECT_EQ(ktvtool("solve " + PACK + " --level 'Room of boxes' --memory 3").status, 3);
    EXPECT_EQ(ktvtool("solve " + PACK + " --level 5").status, 2);
    EXPECT_EQ(ktvtool("solve " + PACK + " --jobs 0").status, 2);
    EXPECT_EQ(ktvtool("solve " + PACK + " --memory 99999999").status, 2);
    EXPECT_EQ(ktvtool("solve " + folder + "/missing.txt").status, 2);
}

TEST_F(Solve, SolvesAWorldFile) {
    ASSERT_EQ(ktvtool("import " + PACK + " --level 1 -o " + folder + "/one.ktv").status, 0);
    ToolRun run = ktvtool("solve " + folder + "/one.ktv");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind(folder + "/one.ktv:1: solved, 2 pushes, ", 0), 0u) << run.out << run.err;
}

TEST_F(Solve, VerifyReplaysAndSaysWhereMovesFail) {
    const struct {
        const char* moves;
        int status;
        const char* line;
    } cases[] = {
        {"rRR", 0, ":1: solved, 2 pushes, 3 moves"},
        {"rR", 1, ":1: not solved after all 2 moves: goals left: 1 box is not on a goal"},
        {"ru", 1, ":1: not solved: move 2 cannot be made: a wall"},
        {"rRRR", 1, ":1: not solved: move 4 cannot be made: a box that cannot move"},
        {"rr", 1, ":1: not solved: move 2 cannot be made: a box in the way of a step (a push is written in capitals)"},
    };
    for (const auto& c : cases) {
        ToolRun run = ktvtool("verify " + PACK + " --level 1 " + c.moves);
        EXPECT_EQ(run.status, c.status) << c.moves;
        EXPECT_EQ(run.out, PACK + c.line + "\n");
    }
    writeFile(folder + "/moves.txt", Bytes{'r', 'R', '\n', 'R', '\n'});
    EXPECT_EQ(ktvtool("verify " + PACK + " --level 1 @" + folder + "/moves.txt").status, 0);
    ToolRun several = ktvtool("verify " + PACK + " rRR");
    EXPECT_EQ(several.status, 2);
    EXPECT_NE(several.err.find("the text holds 4 levels: pick one with --level N"), std::string::npos);
}

TEST_F(Solve, CheckTellsWhichLevelsCannotBeSolved) {
    ToolRun run = ktvtool("check " + PACK + " --solve --time-limit 30 --memory 4 --jobs 2");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(PACK + ":2: cannot be solved\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(PACK + ":3: cannot be solved\n"), std::string::npos);
    // Memory, not time, stops the search of the large level.
    EXPECT_NE(run.out.find(PACK + ":4: not solved: the search filled its 4 MiB\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(PACK + ":1:"), std::string::npos);
}
