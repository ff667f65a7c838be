// Boxes frozen on goals, taken as walls: they can leave the boxes still free
// too few goals, even where each empty goal is reached by some box, or shut
// the player out of the side a box must be pushed from. Each lost position
// has a twin that is no deadlock; both are checked by trying every position.
#include <gtest/gtest.h>

#include "solver/prune/deadlock.h"
#include "tests/solver/drawn_board.h"
#include "tests/solver/exhaustive_search.h"

namespace {

// Whether pushing the box at `row`, `column` into place would be called lost.
bool pushLost(const Rows& rows, int row, int column) {
    Board board = measured(rows);
    Layout layout;
    startLayout(layout, board);
    putBoxes(layout, board.boxes.data(), int(board.boxes.size()));
    Freeze freeze;
    startFreeze(freeze, board.squares);
    bool lost = freezeDeadlock(layout, freeze, squareAt(board, row, column), true, board.player);
    // A second call meets the frozen set it has already seen.
    EXPECT_EQ(freezeDeadlock(layout, freeze, squareAt(board, row, column), true, board.player), lost);
    return lost;
}

}  // namespace

TEST(Freeze, BoxesFrozenOnGoalsLeaveTheOthersTooFewGoalsToReach) {
    const struct {
        const char* what;
        Rows rows;
        int row, column;  // the box pushed
        bool lost;
    } cases[] = {
        // The two boxes in the doorway hold each other; the box inside the
        // room reaches each of its three goals, but the two below reach none.
        {"doorway shut",
         {"########", "#      #", "#...   #", "#   $  #", "#      #", "####*###", "####*###", "#  $ $ #", "#   @  #",
          "########"},
         5, 4, true},
        {"doorway shut, the boxes inside",
         {"########", "#      #", "#...   #", "#$$$   #", "#     @#", "####*###", "####*###", "#      #", "#      #",
          "########"},
         5, 4, false},
        // The goal is reached only by a push to the right, from the square
        // the frozen row has walled in: a box coming down the doorway
        // leaves the player no way round to it.
        {"side walled in", {"######", "# @  #", "##$###", "#  . #", "#**  #", "######"}, 4, 2, true},
        {"side walled in, the player there", {"######", "#    #", "## ###", "#@$. #", "#**  #", "######"}, 4, 2,
         false},
        // The goal on the right is filled only from below, by a push from
        // the pocket under it, which the box standing there shuts: only a
        // player already in the pocket can make it.
        {"pocket shut by the box", {"#######", "#*  #.#", "#    $#", "# @ # #", "#######"}, 1, 1, true},
        {"pocket shut by the box, the player in it", {"#######", "#*  #.#", "#    $#", "#   #@#", "#######"}, 1, 1,
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exhaustiveOptimum(c.rows, false).solvable, !c.lost) << c.what;
        EXPECT_EQ(pushLost(c.rows, c.row, c.column), c.lost) << c.what;
    }
}
