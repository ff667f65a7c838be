// The planner on levels small enough to check by hand: the order its plan
// fills the goals in, the squares that cut boxes off, and its answers, each
// replayed. The planner alone is asked here; the searches beside it are
// tested in solver_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>

#include "solver/board/board.h"
#include "solver/plan/hotspots.h"
#include "solver/plan/packing.h"
#include "solver/plan/planner.h"
#include "solver/plan/shut_goals.h"
#include "solver/verify.h"
#include "tests/solver/drawn_board.h"

static PackingPlan planOf(const Board& board) {
    PackingPlan plan;
    planPacking(board, true, 10000, std::chrono::steady_clock::now() + std::chrono::seconds(10), nullptr, &plan);
    return plan;
}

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

// Grigorusha 3: the two goals of the goal room's top column can be filled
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

// Classic level 69: the boxes on the left reach the goal room only from
// below, and most of its goals only from the top right, so the plan takes
// ten of them through the room to wait on the right. Depth first, the
// search from the end shuffled the waiting boxes from square to square and
// back (133 steps, 115 of them onto parking squares); the plan now parks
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

// In a corridor one square wide, a box nearer the goal cuts off the one
// behind it; the one behind cuts nothing off.
TEST(Hotspots, ABoxInACorridorCutsOffTheBoxBehindIt) {
    const Rows rows = {"########", "#@$ $ .#", "########"};
    Board board = measured(rows);
    Hotspots hotspots;
    measureHotspots(board, &hotspots);
    int near = squareAt(board, 1, 4), far = squareAt(board, 1, 2);
    EXPECT_TRUE(cutsOff(hotspots, near, far));
    EXPECT_FALSE(cutsOff(hotspots, far, near));
    EXPECT_EQ(worstHotspot(hotspots, board, board.boxes.data(), int(board.boxes.size())), 1);
    EXPECT_EQ(cutOffBoxes(hotspots, board, board.boxes.data(), int(board.boxes.size())), 1);
}

// Side by side in a room, neither box stands in the other's way; and a box
// already on a goal is never counted as cut off.
TEST(Hotspots, BoxesWithAWayRoundOrOnGoalsAreNotCutOff) {
    const struct {
        Rows rows;
        int cutOff;
    } cases[] = {
        {{"#######", "#     #", "# $$  #", "#   ..#", "#@    #", "#######"}, 0},
        {{"########", "#@* $ .#", "########"}, 0},
        {{"########", "#@$ $..#", "########"}, 1},
    };
    for (const auto& c : cases) {
        Board board = measured(c.rows);
        Hotspots hotspots;
        measureHotspots(board, &hotspots);
        EXPECT_EQ(cutOffBoxes(hotspots, board, board.boxes.data(), int(board.boxes.size())), c.cutOff) << c.rows[1];
    }
}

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
