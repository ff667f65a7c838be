// Goals shut in by boxes packed too early, and the planner's two rules on
// the moves that shut them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "solver/board/board.h"
#include "solver/plan/planner.h"
#include "solver/plan/shut_goals.h"
#include "tests/solver/drawn_board.h"

// A goal is shut in when the boxes on goals, taken as walls, leave no box
// off the goals a way onto it, the square a push comes from included.
TEST(ShutGoals, CountsTheGoalsNoBoxOffTheGoalsCanStillReach) {
    const struct {
        const char* what;
        Rows rows;
        int shut;
    } cases[] = {
        {"behind a packed box", {"#######", "#.*$ @#", "#######"}, 1},
        {"in front of one", {"#######", "#*.$ @#", "#######"}, 0},
        {"the only box against the wall it must be pushed from", {"######", "#@. $#", "######"}, 1},
        {"a way round the packed box", {"######", "#.*  #", "#  $ #", "#@   #", "######"}, 0},
        {"two behind packed boxes, one open", {"#########", "#.*  *.$#", "#  .$  @#", "#########"}, 2},
    };
    for (const auto& c : cases) {
        Board board = measured(c.rows);
        std::vector<uint8_t> hasBox(board.squares, 0);
        for (uint16_t box : board.boxes)
            hasBox[box] = 1;
        ShutGoals shut;
        startShutGoals(shut, board.squares);
        EXPECT_EQ(shutGoalCount(shut, board, hasBox, board.boxes.data(), int(board.boxes.size())), c.shut) << c.what;
    }
}

// A goal shut in already at the start: the corner goal on the left, which
// the player reaches and no box does but the one on the goal beside it.
// Packing a box from below in the right corner shuts nothing that was
// open, so the rule on shutting one more goal in lets the move be made, and
// the rule on any goal shut in leaves it out. (The packed box may go there
// under either: that opens the corner it leaves.)
TEST(ShutGoals, AGoalShutBeforeTheMoveLeavesThePackingMoveOutOnlyUnderTheStrictRule) {
    const Rows rows = {"########", "#.*   .#", "#  $$  #", "##     #", "#@     #", "########"};
    Board board = measured(rows);
    SolveRequest request = defaultSolveRequest();
    std::atomic<bool> stop(false);
    for (ShutRule rule : {SHUT_MORE, SHUT_ANY}) {
        PlannerVariant variant = PLANNER_VARIANT[0];
        variant.shutGoals = rule;
        PlannerRun run = {variant, &board, &rows, &request, uint64_t(64) << 20, std::chrono::steady_clock::now(),
                          &stop, nullptr, nullptr, nullptr};
        StartAdvice advice;
        adviseAtStart(run, &advice);
        int goal = squareAt(board, 1, 6);
        bool packs = std::any_of(advice.moves.begin(), advice.moves.end(), [&](const Candidate& move) {
            return move.to == goal && !board.goal[advice.boxes[move.box]];
        });
        EXPECT_EQ(packs, rule == SHUT_MORE) << "rule " << rule;
        EXPECT_FALSE(advice.moves.empty());
    }
}
