// ktvtool trace as a researcher runs it: a known solution of a small level
// followed through every planner, and moves that are no solution refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ktvtool/tool_folder.h"

namespace {

struct Trace : ToolFolder {};

// A dead end of goals, filled deepest first by the solution.
const char* const BAY = "########\n#      #\n# $$$  #\n#     @#\n##.#####\n #.#\n #.#\n ###\n";
const char* const DEEPEST_FIRST = "luulllDDDDuuuurDurrddlLulDDuuurrDrdLLulD";

}  // namespace

TEST_F(Trace, ALineABoxMoveForEachPlanner) {
    writeText("bay.txt", BAY);
    ToolRun run = ktvtool("trace " + path("bay.txt") + " " + DEEPEST_FIRST + " --time-limit 1");
    ASSERT_EQ(0, run.status) << run.err;
    for (const char* planner : {"planner 1:", "planner 2:", "planner 3:", "planner 4:"})
        EXPECT_NE(std::string::npos, run.out.find(planner)) << planner;
    // The first box into the end of the bay, as the packing advisor says,
    // for nothing; the boxes packed go from none to one.
    EXPECT_NE(std::string::npos, run.out.find("   1 c3>c7          4 0/0/")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("0/0    yes         0  P")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("FAULT")) << run.out;
}

TEST_F(Trace, RefusesMovesThatDoNotSolveTheLevel) {
    writeText("bay.txt", BAY);
    writeText("moves.txt", "luulllDD\n");
    ToolRun run = ktvtool("trace " + path("bay.txt") + " @" + path("moves.txt") + " --planner 1");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find("the moves do not solve the level")) << run.err;
    run = ktvtool("trace " + path("bay.txt") + " " + DEEPEST_FIRST + " --planner 5");
    EXPECT_EQ(2, run.status);
}

TEST_F(Trace, EveryMoveListsTheMovesWorkedOutUnderEachStep) {
    writeText("bay.txt", BAY);
    ToolRun run = ktvtool("trace " + path("bay.txt") + " " + DEEPEST_FIRST + " --planner 1 --time-limit 1 --every-move");
    ASSERT_EQ(0, run.status) << run.err;
    // Under the first step its 13 moves, the solution's own marked and
    // advised, the others with the features they lead to.
    size_t first = run.out.find("   1 c3>c7"), second = run.out.find("   2 ");
    ASSERT_NE(std::string::npos, first) << run.out;
    ASSERT_NE(std::string::npos, second) << run.out;
    std::string listed = run.out.substr(first, second - first);
    EXPECT_NE(std::string::npos, listed.find("             * c3>c7     0/1/1/0/0/0  advised\n")) << listed;
    EXPECT_NE(std::string::npos, listed.find("               c3>c4     0/0/2/0/2/0\n")) << listed;
    EXPECT_EQ(14, std::count(listed.begin(), listed.end(), '\n')) << listed;
    // Without the flag, none.
    run = ktvtool("trace " + path("bay.txt") + " " + DEEPEST_FIRST + " --planner 1 --time-limit 1");
    EXPECT_EQ(std::string::npos, run.out.find("             * ")) << run.out;
}

TEST_F(Trace, SolutionPlanGivesThePlannersThePlanTheMovesMake) {
    writeText("bay.txt", BAY);
    ToolRun run = ktvtool("trace " + path("bay.txt") + " " + DEEPEST_FIRST + " --planner 1 --time-limit 1 --solution-plan");
    ASSERT_EQ(0, run.status) << run.err;
    // Each box from its own square, where the planner's own plan takes any.
    EXPECT_NE(std::string::npos, run.out.find("\nplan (from the moves traced): c3>c7 d3>c6 e3>c5\n")) << run.out;
    run = ktvtool("trace " + path("bay.txt") + " " + DEEPEST_FIRST + " --planner 1 --time-limit 1");
    EXPECT_NE(std::string::npos, run.out.find("\nplan (from the search from the end): *>c7 *>c6 *>c5\n")) << run.out;
}
