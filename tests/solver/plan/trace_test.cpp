// A known solution followed through a planner: on a dead end of goals the
// trace must show what the planner makes of each of its box moves.
#include <gtest/gtest.h>

#include "solver/plan/planner.h"
#include "tests/solver/drawn_board.h"

namespace {

const Rows BAY = {"########", "#      #", "# $$$  #", "#     @#", "##.#####", " #.#", " #.#", " ###"};

Trace traced(const Board& board, const std::string& moves) {
    SolveRequest request = defaultSolveRequest();
    request.seconds = 0;
    request.positions = 1000;
    std::atomic<bool> stop(false);
    PlannerRun run = {PLANNER_VARIANT[0], &board, &BAY, &request, uint64_t(64) << 20, std::chrono::steady_clock::now(),
                      &stop, nullptr, nullptr, nullptr};
    Trace trace;
    traceAgainst(run, moves, false, false, &trace);
    return trace;
}

}  // namespace

TEST(PlannerTrace, FollowsTheBayFilledDeepestFirst) {
    Board board = measured(BAY);
    Trace t = traced(board, "luulllDDDDuuuurDurrddlLulDDuuurrDrdLLulD");
    ASSERT_EQ(t.problem, "");
    ASSERT_EQ(t.steps.size(), 3u);
    const TraceStep& first = t.steps[0];
    EXPECT_EQ(first.move.from, squareAt(board, 2, 2));
    EXPECT_EQ(first.move.to, squareAt(board, 6, 2));
    EXPECT_EQ(first.pushes, 4);
    // The packing advisor proposes it: the planner pays nothing for it, and
    // takes no move of the start before it.
    EXPECT_EQ(first.advice[ADVISE_PACKING].from, first.move.from);
    EXPECT_EQ(first.advice[ADVISE_PACKING].to, first.move.to);
    EXPECT_TRUE(first.advised);
    EXPECT_EQ(first.cost, 0);
    EXPECT_EQ(first.ahead, 0);
    EXPECT_EQ(first.features.packed, 0);
    EXPECT_EQ(first.after.packed, 1);
    EXPECT_TRUE(first.stored);
    for (const TraceStep& step : t.steps) {
        EXPECT_EQ(step.left, KEPT);
        EXPECT_EQ(step.cost, 0);
    }
    EXPECT_EQ(t.steps[2].after.packed, 3);
    EXPECT_EQ(t.provedLost, -1);
}

TEST(PlannerTrace, NamesTheRulesThatLeaveASolutionsMovesOut) {
    Board board = measured(BAY);
    // The mouth of the bay filled first, a box moved, then the first box on
    // down: a solution, but one the planner's rules do not let it make.
    Trace t = traced(board, "luulllDDluurrDldDDuuururrddlLulDDurrruLLulDD");
    ASSERT_EQ(t.problem, "");
    ASSERT_EQ(t.steps.size(), 5u);
    EXPECT_EQ(t.steps[0].left, LEFT_SHUTS_GOALS);
    EXPECT_EQ(t.steps[0].advice[ADVISE_PACKING].to, squareAt(board, 6, 2));
    EXPECT_FALSE(t.steps[0].advised);
    EXPECT_EQ(t.steps[0].cost, 1);
    // The box left in the mouth fences a corral of the goals below it, whose
    // own push comes first.
    EXPECT_EQ(t.steps[1].left, LEFT_CORRAL_FIRST);
    EXPECT_EQ(t.steps[1].cost, 2);
    EXPECT_EQ(t.steps[2].left, KEPT);
    EXPECT_TRUE(t.steps[2].advised);
    EXPECT_EQ(t.steps[2].cost, 2);
    EXPECT_EQ(t.parted, 0);
    // Neither rule proves a position lost: this is guidance, not a fault.
    EXPECT_EQ(t.provedLost, -1);
}

TEST(PlannerTrace, RefusesMovesThatGoIntoAWall) {
    Board board = measured(BAY);
    Trace t = traced(board, "rr");
    EXPECT_NE(t.problem, "");
    EXPECT_TRUE(t.steps.empty());
}
