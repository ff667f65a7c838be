// Boxes frozen on goals: a doorway filled for good shuts out the boxes
// still outside even where a box inside the room reaches every goal left,
// and its twin, the same room with its boxes inside, is no deadlock.
#include <gtest/gtest.h>

#include "drawn_board.h"
#include "exhaustive_search.h"
#include "solver/deadlock.h"

namespace {

// Whether pushing the box at `row`, `column` into place would be called lost.
bool pushLost(const Rows& rows, int row, int column) {
    Board board = measured(rows);
    Layout layout;
    startLayout(layout, board);
    putBoxes(layout, board.boxes.data(), int(board.boxes.size()));
    Freeze freeze;
    startFreeze(freeze, board.squares);
    bool lost = freezeDeadlock(layout, freeze, squareAt(board, row, column), true);
    // A second call meets the frozen set it has already seen.
    EXPECT_EQ(freezeDeadlock(layout, freeze, squareAt(board, row, column), true), lost);
    return lost;
}

}  // namespace

TEST(Freeze, BoxesFrozenInADoorwayLeaveTooFewGoalsForTheBoxesOutside) {
    // The two boxes in the doorway hold each other; the box inside the
    // room reaches each of its three goals, but the two below reach none.
    const Rows shutOut = {"########", "#      #", "#...   #", "#   $  #", "#      #", "####*###", "####*###",
                          "#  $ $ #", "#   @  #", "########"};
    const Rows inside = {"########", "#      #", "#...   #", "#$$$   #", "#     @#", "####*###", "####*###",
                         "#      #", "#      #", "########"};
    ASSERT_FALSE(exhaustiveOptimum(shutOut, false).solvable);
    ASSERT_TRUE(exhaustiveOptimum(inside, false).solvable);
    EXPECT_TRUE(pushLost(shutOut, 5, 4));
    EXPECT_TRUE(pushLost(shutOut, 6, 4));
    EXPECT_FALSE(pushLost(inside, 5, 4));
}
