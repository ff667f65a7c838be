// The packing plan on levels small enough to check by hand: the order it
// fills the goals in and where the boxes wait on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "solver/board/board.h"
#include "solver/plan/packing.h"
#include "tests/solver/drawn_board.h"

static PackingPlan planOf(const Board& board) {
    PackingPlan plan;
    planPacking(board, true, 10000, std::chrono::steady_clock::now() + std::chrono::seconds(10), nullptr, &plan);
    return plan;
}

// A dead end of goals takes its boxes deepest first: once a shallower goal
// holds a box, nothing passes it.
TEST(PackingPlan, FillsADeadEndDeepestFirst) {
    const Rows rows = {"########", "#      #", "# $$$  #", "#     @#", "##.#####", " #.#", " #.#", " ###"};
    Board board = measured(rows);
    PackingPlan plan = planOf(board);
    EXPECT_TRUE(plan.fromPulls);
    std::vector<uint16_t> deepestFirst = {uint16_t(squareAt(board, 6, 2)), uint16_t(squareAt(board, 5, 2)),
                                          uint16_t(squareAt(board, 4, 2))};
    EXPECT_EQ(plan.goalOrder, deepestFirst);
}

// A goal walled in on both sides can only be filled along its column, from
// the goal below it: so the middle goal comes before the bottom one, though
// it is no deeper than the top one, which boxes reach from the side.
TEST(PackingPlan, FillsAGoalThatOnlyAnotherGoalLeadsToFirst) {
    const Rows rows = {"#######", "#.    #", "#.# # #", "#.$$$@#", "#     #", "#######"};
    Board board = measured(rows);
    PackingPlan plan = planOf(board);
    EXPECT_TRUE(plan.fromPulls);
    ASSERT_EQ(plan.goalOrder.size(), 3u);
    EXPECT_LT(plan.goalRank[squareAt(board, 2, 1)], plan.goalRank[squareAt(board, 3, 1)]);
    // Every goal is in the order once, and the packed count follows it.
    std::vector<uint8_t> hasBox(board.squares, 0);
    EXPECT_EQ(packedInOrder(plan, hasBox), 0);
    hasBox[plan.goalOrder[1]] = 1;
    EXPECT_EQ(packedInOrder(plan, hasBox), 0);
    hasBox[plan.goalOrder[0]] = 1;
    EXPECT_EQ(packedInOrder(plan, hasBox), 2);
}

// The boxes pulled out of the goals are taken off where a start box stands,
// but a start box stands for one box, not for every box that can be pulled
// there: here the only start box the goals' boxes reach takes one of them,
// and the other is left standing (no pull reaches the start box in the
// corner).
TEST(PackingPlan, TakesOffIntoAStartBoxsSquareNoMoreBoxesThanStoodThere) {
    const Rows rows = {"#########", "#@ $..  #", "#  ######", "#$ #", "####"};
    Board board = measured(rows);
    PackingPlan plan = planOf(board);
    int takenOff = 0;
    for (const PlanStep& step : plan.steps)
        takenOff += step.from == FROM_SINK;
    EXPECT_TRUE(plan.fromPulls);
    EXPECT_EQ(takenOff, 1);
}

// The two goals of the goal bay's top column can be filled
// from above only by the start box beside the square over them, pushed
// onto it; the start box below that one moves only up and down its own
// column, and every other box comes in from the side or from below. So
// the plan parks that one box there and takes it down to the lower goal,
// and no other box comes that way. With the start boxes' parts joined
// where they touch, the plan had filled both goals last, from above.
TEST(PackingPlan, TakesOffOnlyOntoSquaresTheStartBoxCanBePushedTo) {
    const Rows rows = {"    ##### #####", "  ###   ###   #", "  #@$ #  $    #", "  #$#.######$##", "### ....#  # #",
                       "#   . . #  # #",   "# # ....#  # #",   "# #    ##### #",   "# $ ##$#   # #",   "###$$  #$  # ##",
                       "  #           #",  "  ##  #  $# $ #",  "   #####  ##  #",  "       ########"};
    Board board = measured(rows);
    PackingPlan plan = planOf(board);
    ASSERT_TRUE(plan.fromPulls);
    int opening = squareAt(board, 2, 5), lower = squareAt(board, 4, 5);
    int parked = 0, throughOpening = 0;
    for (const PlanStep& step : plan.steps) {
        parked += step.to == opening;
        throughOpening += step.from == opening;
        if (step.from == opening) {
            EXPECT_EQ(step.to, lower);
        }
    }
    EXPECT_EQ(parked, 1);
    EXPECT_EQ(throughOpening, 1);
}

// Pulled each to the one square farthest from the goals, the boxes here shut
// each other in and no line empties the goals; trying the next squares too,
// the search from the end finds one. Its order holds a fact of the level:
// the box for the far left goal passes the middle goal's square, so the far
// left goal comes first.
TEST(PackingPlan, TriesMoreParkingSquaresWhereTheFarthestShutTheBoxesIn) {
    const Rows rows = {"       #####", "########   #", "#.   .  @#.#", "#  ###     #", "## $  #    #",
                       " # $   #####", " # $#  #", " ## #  #", "  #   ##", "  #####"};
    Board board = measured(rows);
    PackingPlan plan = planOf(board);
    EXPECT_TRUE(plan.fromPulls);
    ASSERT_EQ(plan.goalOrder.size(), 3u);
    EXPECT_LT(plan.goalRank[squareAt(board, 2, 1)], plan.goalRank[squareAt(board, 2, 5)]);
}

// Pulled out of its goals, each box here goes as far as it can and then no
// pull takes it back to where the boxes start (the pulls' own choice of
// square, not the level, shuts it out). No line takes every box off, but
// the line that empties the goals still says in what order they were filled
// and where each box came from: that is the plan, not the goals' layers.
TEST(PackingPlan, KeepsTheOrderOfALineThatEmptiesTheGoalsWithBoxesLeft) {
    const Rows rows = {"#######", "#     #", "#. .  #", "# ## ##", "#  $ #", "###$ #", "  #@ #", "  #  #", "  ####"};
    Board board = measured(rows);
    PackingPlan plan = planOf(board);
    EXPECT_TRUE(plan.fromPulls);
    ASSERT_EQ(plan.goalOrder.size(), 2u);
    EXPECT_NE(plan.goalOrder[0], plan.goalOrder[1]);
    for (const PlanStep& step : plan.steps) {
        EXPECT_TRUE(board.goal[step.to]);
        EXPECT_NE(step.from, FROM_SINK);  // neither box was taken off
    }
}

// The boxes on the left reach the goal bay only from below, and most of
// its goals only from the top right, so the plan takes ten of them through
// the bay to wait on the right. Depth first, a search from the end may
// shuffle the waiting boxes from square to square and back; the plan parks
// each box once, straight from where it comes.
TEST(PackingPlan, ParksEachBoxOnceWhereTheSearchFromTheEndWanders) {
    const Rows rows = {"####################", "#  #      #   #   ##", "# $# $ $ ##...$  $ #",
                       "#  $  # ##....# $  #", "# ## $ ##....#   $ #", "# $    #....## $   #",
                       "# $##  #...#       #", "#   $$$##$##  ### ##", "# # #  #   #  #    #",
                       "# $ #  $  ##       #", "#    #    #@       #", "####################"};
    Board board = measured(rows);
    PackingPlan plan;
    planPacking(board, true, 200000, std::chrono::steady_clock::now() + std::chrono::seconds(10), nullptr, &plan);
    ASSERT_TRUE(plan.fromPulls);
    int parked = 0;
    for (const PlanStep& step : plan.steps) {
        bool fromParking = step.from != FROM_SINK && !board.goal[step.from];
        EXPECT_FALSE(fromParking && !board.goal[step.to]);
        parked += !board.goal[step.to];
    }
    EXPECT_EQ(plan.goalOrder.size(), board.goals.size());
    EXPECT_EQ(parked, 10);
}

// The plan a solution makes: a box that stops off the goals and moves on
// to its goal later parks there before the goal filled next; a goal a box
// only passes through is no step of it; one whose box never moves is
// filled first.
TEST(PackingPlan, ReadsTheGoalsAndParkingsOffASolution) {
    struct Case {
        Rows rows;
        std::vector<std::pair<int, int>> goals;  // row, column, first filled first
    } cases[] = {
        {{"#########", "#.  $   #", "#   @ $.#", "#########"}, {{2, 7}, {1, 1}}},
        {{"#########", "#. .$   #", "#   @ $.#", "#########"}, {{2, 7}, {1, 1}}},
        {{"#########", "#.  $   #", "#   @ $.#", "#*      #", "#########"}, {{3, 1}, {2, 7}, {1, 1}}},
    };
    for (const Case& c : cases) {
        Board board = measured(c.rows);
        std::vector<SolutionMove> moves;
        std::string problem;
        // The box beside the player left onto the third column, the other
        // box home, then the first on to the far left.
        ASSERT_TRUE(solutionMoves(board, "ruLdrRullLL", &moves, &problem)) << problem;
        ASSERT_EQ(moves.size(), 3u);
        PackingPlan plan;
        planFromSolution(board, moves, &plan);
        std::vector<uint16_t> order;
        for (const auto& g : c.goals)
            order.push_back(uint16_t(squareAt(board, g.first, g.second)));
        EXPECT_EQ(plan.goalOrder, order);
        bool parks = !board.goal[squareAt(board, 1, 3)];
        size_t before = order.size() - 2;  // the goals filled before the moves'
        ASSERT_EQ(plan.parkBefore.size(), order.size() + 1);
        EXPECT_EQ(plan.parkBefore[before], parks ? std::vector<uint16_t>{uint16_t(squareAt(board, 1, 3))}
                                                 : std::vector<uint16_t>{});
        EXPECT_TRUE(plan.parkBefore[before + 1].empty());
        EXPECT_EQ(plan.steps.size(), order.size() + (parks ? 1u : 0u));
    }
}
