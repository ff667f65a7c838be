// Each of the planner's advisors on a level made so that its move is plain
// to see: the box it must move, and where to where that is sure. The moves
// are those the planner works out of the level's start, so a fault in how
// a move's features or opened pushes are found shows here too.
#include <gtest/gtest.h>

#include "solver/board/board.h"
#include "solver/plan/advisors.h"
#include "solver/plan/planner.h"
#include "tests/solver/drawn_board.h"

namespace {

// A square as a row and column of the rows given; {-1, -1} for any.
struct At {
    int row, column;
};
const At ANYWHERE = {-1, -1};

int squareAt(const Board& board, At at) { return squareAt(board, at.row, at.column); }

StartAdvice adviceAtStart(const Board& board, const Rows& rows) {
    SolveRequest request = defaultSolveRequest();
    std::atomic<bool> stop(false);
    PlannerVariant variant = PLANNER_VARIANT[0];
    PlannerRun run = {variant, &board, &rows, &request, uint64_t(64) << 20, std::chrono::steady_clock::now(), &stop,
                      nullptr, nullptr, nullptr};
    StartAdvice advice;
    adviseAtStart(run, &advice);
    return advice;
}

const struct {
    Advisor advisor;
    const char* what;
    Rows rows;
    At from, to;
} CASES[] = {
    {ADVISE_PACKING, "a dead end of goals is filled deepest first",
     {"########", "#      #", "# $$$  #", "#     @#", "##.#####", " #.#", " #.#", " ###"}, ANYWHERE, {6, 2}},
    {ADVISE_CONNECTIVITY, "a line of boxes across the room is broken",
     {"#########", "#   $  .#", "#@  $  .#", "#   $  .#", "#########"}, ANYWHERE, ANYWHERE},
    {ADVISE_OUT_OF_PLAN, "the box on the mouth of a dead end goes on to its end",
     {"#######", "#     #", "# $   #", "#  @  #", "##*####", " #.#", " #.#", " ###"}, {4, 2}, {6, 2}},
    {ADVISE_HOTSPOT, "the box in the door cuts the other off from the goals",
     {"##########", "#    #   #", "# $  $ ..#", "#  @ #   #", "##########"}, {2, 5}, ANYWHERE},
    {ADVISE_EXPLORER, "the box above the door keeps the player off the one in it",
     {"#########", "#@      #", "#  $    #", "#   $   #", "####$####", "#       #", "#  ...  #", "#       #",
      "#########"},
     {3, 4}, ANYWHERE},
    {ADVISE_OPENER, "the stem of a T of boxes frees the middle of its bar",
     {"#########", "#       #", "#  $$$  #", "#   $   #", "#       #", "# @.... #", "#########"}, {3, 4}, ANYWHERE},
    {ADVISE_ROOMS, "the box in the passage between the rooms leaves it",
     {"##########", "#   ##   #", "# $ @$  .#", "#   ##  .#", "##########"}, {2, 5}, ANYWHERE},
};

}  // namespace

TEST(PlannerAdvisors, EachMovesTheBoxItsLevelWasMadeFor) {
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        Board board = measured(c.rows);
        StartAdvice advice = adviceAtStart(board, c.rows);
        int k = advice.advice[c.advisor];
        ASSERT_NE(k, NO_ADVICE);
        const Candidate& move = advice.moves[k];
        if (c.from.row >= 0) {
            EXPECT_EQ(advice.boxes[move.box], squareAt(board, c.from));
        }
        if (c.to.row >= 0) {
            EXPECT_EQ(move.to, squareAt(board, c.to));
        }
        // What the move was advised for, seen in the features it leads to.
        const Features& now = advice.now;
        switch (c.advisor) {
        case ADVISE_PACKING: EXPECT_GT(move.features.packed, now.packed); break;
        case ADVISE_CONNECTIVITY: EXPECT_LT(move.features.parts, now.parts); break;
        case ADVISE_OUT_OF_PLAN: EXPECT_LT(move.features.outOfPlan, now.outOfPlan); break;
        case ADVISE_EXPLORER: EXPECT_GT(move.opened, 0); break;
        case ADVISE_ROOMS: EXPECT_LT(move.features.links, now.links); break;
        default: break;
        }
    }
}

// Whatever an advisor is after, it never gives up a box packed for it; and
// of the explorer's level, only the box above the door opens a push.
TEST(PlannerAdvisors, NoneAdvisesAMoveThatPacksFewer) {
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        Board board = measured(c.rows);
        StartAdvice advice = adviceAtStart(board, c.rows);
        for (int which = 0; which < ADVISORS; ++which) {
            int k = advice.advice[which];
            if (k != NO_ADVICE) {
                EXPECT_GE(advice.moves[k].features.packed, advice.now.packed) << "advisor " << which;
            }
        }
        if (c.advisor != ADVISE_EXPLORER)
            continue;
        for (const Candidate& move : advice.moves)
            EXPECT_EQ(move.opened > 0, advice.boxes[move.box] == squareAt(board, c.from));
    }
}

// The explorer's level again, for the features the boxes give it: the box in
// the door cuts the two above off from the goals, and the box over it cuts
// it off in turn, as the only push it can take is down from there; nor can
// any push reach it until that box moves.
TEST(PlannerAdvisors, FeaturesCountTheBoxesCutOffAndThoseNoPushReaches) {
    const Rows rows = {"#########", "#@      #", "#  $    #", "#   $   #", "####$####",
                       "#       #", "#  ...  #", "#       #", "#########"};
    Board board = measured(rows);
    StartAdvice advice = adviceAtStart(board, rows);
    ASSERT_TRUE(PLANNER_VARIANT[0].stuckBoxes);
    EXPECT_EQ(advice.now.cutOff, 3);
    EXPECT_EQ(advice.now.stuck, 1);
    for (const Candidate& move : advice.moves) {
        bool freesTheDoor = advice.boxes[move.box] == squareAt(board, 3, 4);
        EXPECT_EQ(move.features.stuck, freesTheDoor ? 0 : 1) << "box " << int(move.box) << " to " << move.to;
    }
}

// A plan that parks a box before its first goal is followed in that order:
// while the parking square is empty the packing advisor sends a box there,
// though another move would fill the goal at once; once it holds a box,
// the goal comes next.
TEST(PlannerAdvisors, PackingParksFirstWhereThePlanParks) {
    const Rows rows = {"#######", "#@ $ .#", "#  $  #", "#######"};
    Board board = measured(rows);
    Layout layout;
    startLayout(layout, board);
    int goal = squareAt(board, 1, 5), park = squareAt(board, 2, 1);
    PackingPlan plan;
    plan.goalOrder = {uint16_t(goal)};
    plan.goalRank.assign(board.squares, -1);
    plan.goalRank[goal] = 0;
    plan.parkBefore = {{uint16_t(park)}, {}};
    Features now = {0, 0, 1, 0, 0, 0};
    Features packs = now, parks = now;
    packs.packed = 1;
    std::vector<Candidate> moves = {{0, 1, uint16_t(goal), 0, packs, 0}, {1, 3, uint16_t(park), 0, parks, 0}};
    putBoxes(layout, board.boxes.data(), int(board.boxes.size()));
    Advising asked = {&layout, &plan, nullptr, board.boxes.data(), now, &moves};
    EXPECT_EQ(packingAdvice(asked), 1);
    layout.hasBox[park] = 1;
    EXPECT_EQ(packingAdvice(asked), 0);
}
