// The planner alone on levels small enough to check by hand, its answers
// replayed; the searches beside it are tested in solve_level_test.cpp.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "solver/board/board.h"
#include "solver/plan/planner.h"
#include "solver/verify.h"
#include "tests/solver/drawn_board.h"

static PlannerResult runAlone(const Board& board, const Rows& rows, int variant) {
    SolveRequest request = defaultSolveRequest();
    request.seconds = 20;
    std::atomic<bool> stop(false);
    PlannerRun run = {PLANNER_VARIANT[variant], &board, &rows, &request, uint64_t(64) << 20,
                      std::chrono::steady_clock::now(), &stop, nullptr, nullptr, nullptr};
    PlannerResult result;
    runPlanner(run, &result);
    return result;
}

TEST(Planner, SolvesSmallLevelsWithSolutionsThatReplay) {
    const struct {
        const char* what;
        Rows rows;
    } cases[] = {
        {"a dead end of goals", {"########", "#      #", "# $$$  #", "#     @#", "##.#####", " #.#", " #.#", " ###"}},
        {"a goal only another goal leads to", {"#######", "#.    #", "#.# # #", "#.$$$@#", "#     #", "#######"}},
        {"a room whose deepest goals are round a corner",
         {" #######", " #@    #", " # $$$ #", " #  $  #", " ### ###", "  #  .#", "  # ..#", "  #  .#", "  #####"}},
        {"two goals at the end of a passage", {"#########", "#.. $   #", "###$##  #", "  #   @ #", "  #######"}},
    };
    for (int variant = 0; variant < PLANNER_VARIANTS; ++variant)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", variant " + std::to_string(variant));
            Board board = measured(c.rows);
            PlannerResult result = runAlone(board, c.rows, variant);
            ASSERT_TRUE(result.solved);
            Replay replay = replaySolution(c.rows, result.solution);
            EXPECT_TRUE(replay.solved) << result.solution << ": move " << replay.brokenAt << ", " << replay.why;
            EXPECT_EQ(replay.pushes, result.pushes);
        }
}

// Running out of moves proves nothing to the planner: it answers no more
// than that it found no solution.
TEST(Planner, NeverClaimsALevelHasNoSolution) {
    const Rows rows = {" #######", " #@    #", " # $$$ #", " #  $  #", " ### ###", "   #.#", "   #.##", "   #..#", "   ####"};
    Board board = measured(rows);
    for (int variant = 0; variant < PLANNER_VARIANTS; ++variant) {
        PlannerResult result = runAlone(board, rows, variant);
        EXPECT_FALSE(result.solved);
        EXPECT_TRUE(result.solution.empty());
    }
}
