// Hotspots: the boxes that cut another box off from every goal.
#include <gtest/gtest.h>

#include "solver/board/board.h"
#include "solver/plan/hotspots.h"
#include "tests/solver/drawn_board.h"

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
