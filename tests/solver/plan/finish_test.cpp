// The search on pushes a planner hands its best positions to: one finisher,
// asked of several positions of a level in turn, as a planner asks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "solver/plan/finish.h"
#include "solver/verify.h"
#include "tests/solver/drawn_board.h"

namespace {

// A level drawn, and a finisher started on it as a planner starts one.
struct Finishing {
    Board board;
    Finisher finisher;
    std::atomic<bool> stop{false};
    std::vector<std::pair<int, int>> pushes;
};

void startFinishing(Finishing& f, const Rows& rows) {
    f.board = measured(rows);
    startFinisher(f.finisher, f.board, uint64_t(16) << 20, nullptr);
}

}  // namespace

TEST(Finisher, SolvesProvesLostAndStopsAtItsCountOnePositionAfterAnother) {
    const Rows rows = {
        "########",
        "#..    #",
        "#   $  #",
        "#  $ @ #",
        "#      #",
        "########",
    };
    Finishing f;
    startFinishing(f, rows);
    const uint16_t* start = f.board.boxes.data();
    const int count = int(f.board.boxes.size());

    // The two boxes side by side along the top wall can never move again.
    uint16_t frozen[2] = {uint16_t(squareAt(f.board, 1, 3)), uint16_t(squareAt(f.board, 1, 4))};
    EXPECT_EQ(FINISH_LOST, finishFrom(f.finisher, frozen, 2, squareAt(f.board, 3, 5), 1000, 0, &f.stop, &f.pushes));

    // The start needs more than one push: a single position's worth stops it.
    EXPECT_EQ(FINISH_UNKNOWN, finishFrom(f.finisher, start, count, f.board.player, 1, 0, &f.stop, &f.pushes));

    ASSERT_EQ(FINISH_SOLVED, finishFrom(f.finisher, start, count, f.board.player, 1000, 0, &f.stop, &f.pushes));
    EXPECT_TRUE(replaySolution(rows, spellPushes(f.board, f.pushes)).solved);
    EXPECT_GT(f.finisher.positions, 0u);
}

TEST(Finisher, StopsAtItsTime) {
    // Boxes far from their goals: more pushes to the end than the search
    // works out between two looks at the clock.
    const Rows rows = {
        "########################################",
        "#                                      #",
        "# $ $ $ $                         .... #",
        "#  $ $ $ $                      @ .... #",
        "#                                      #",
        "########################################",
    };
    Finishing f;
    startFinishing(f, rows);
    const uint16_t* start = f.board.boxes.data();
    const int count = int(f.board.boxes.size());
    EXPECT_EQ(FINISH_UNKNOWN, finishFrom(f.finisher, start, count, f.board.player, 100000, 1e-9, &f.stop, &f.pushes));
    EXPECT_EQ(FINISH_SOLVED, finishFrom(f.finisher, start, count, f.board.player, 100000, 0, &f.stop, &f.pushes));
}

TEST(Finisher, ShrinksALostPositionToTheBoxesThatLoseIt) {
    const Rows rows = {
        "#########",
        "#..     #",
        "#..     #",
        "#   $ $ #",
        "#  $ $@ #",
        "#       #",
        "#########",
    };
    Finishing f;
    startFinishing(f, rows);
    // Two boxes side by side along the top wall off the goals, and two
    // that could still go anywhere. Either of the pair alone could still
    // be pushed along the wall onto a goal, so both stay.
    const int pairLeft = squareAt(f.board, 1, 4), pairRight = squareAt(f.board, 1, 5);
    std::vector<uint16_t> lost = {uint16_t(pairLeft), uint16_t(pairRight), uint16_t(squareAt(f.board, 4, 3)),
                                  uint16_t(squareAt(f.board, 4, 5))};
    std::sort(lost.begin(), lost.end());
    const int player = squareAt(f.board, 4, 6);
    ASSERT_EQ(FINISH_LOST, finishFrom(f.finisher, lost.data(), 4, player, 1000, 0, &f.stop, &f.pushes));

    std::vector<uint16_t> kept;
    shrinkLost(f.finisher, lost.data(), 4, player, pairRight, 0, &f.stop, &kept);
    EXPECT_EQ((std::vector<uint16_t>{uint16_t(pairLeft), uint16_t(pairRight)}), kept);

    // Out of time or asked to stop, it keeps what it has: every box, still
    // a lost set.
    shrinkLost(f.finisher, lost.data(), 4, player, pairRight, 1e-9, &f.stop, &kept);
    EXPECT_EQ(lost, kept);
    f.stop = true;
    shrinkLost(f.finisher, lost.data(), 4, player, pairRight, 0, &f.stop, &kept);
    EXPECT_EQ(lost, kept);
}

// A few of a position's boxes taken alone may all stand on goals already:
// solved as they stand, so a box on a goal never ends up a lost set by
// itself, which would leave out every later position with a box there.
TEST(Finisher, BoxesAlreadyOnGoalsAreSolvedAndNeverKeptAsLost) {
    const Rows rows = {
        "#######",
        "#$   .#",
        "#     #",
        "#  *  #",
        "#  @  #",
        "#######",
    };
    Finishing f;
    startFinishing(f, rows);
    const uint16_t corner = uint16_t(squareAt(f.board, 1, 1)), onGoal = uint16_t(squareAt(f.board, 3, 3));
    const int player = squareAt(f.board, 4, 3);
    EXPECT_EQ(FINISH_SOLVED, finishFrom(f.finisher, &onGoal, 1, player, 1000, 0, &f.stop, &f.pushes));
    EXPECT_TRUE(f.pushes.empty());

    std::vector<uint16_t> lost = {corner, onGoal};
    ASSERT_EQ(FINISH_LOST, finishFrom(f.finisher, lost.data(), 2, player, 1000, 0, &f.stop, &f.pushes));
    std::vector<uint16_t> kept;
    shrinkLost(f.finisher, lost.data(), 2, player, onGoal, 0, &f.stop, &kept);
    EXPECT_EQ(std::vector<uint16_t>{corner}, kept);
}
