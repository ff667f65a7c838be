// The replayer: where a solution breaks, and why, in its own words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/verify.h"

typedef std::vector<std::string> Rows;

TEST(Replay, StopsAtTheMoveThatCannotBeMade) {
    // The box starts two columns right of the character and the goal lies two further on, so one
    // step and two pushes solve it; the wall below the box is what stops "drr".
    const Rows level = {"#######", "#@ $ .#", "#  #  #", "#######"};
    const struct {
        const char* moves;
        bool solved;
        // Counts moves from 1; 0 means that no move broke, so "rR" has 0 and is still unsolved.
        int brokenAt;
        const char* why;
    } cases[] = {
        {"rRR", true, 0, ""},
        {"r R\nR", true, 0, ""},
        {"rR", false, 0, "goals left: 1 box is not on a goal"},
        {"", false, 0, "goals left: 1 box is not on a goal"},
        {"u", false, 1, "a wall"},
        {"drr", false, 3, "a wall"},
        {"rr", false, 2, "a box in the way of a step (a push is written in capitals)"},
        {"R", false, 1, "no box to push"},
        {"rRRR", false, 4, "a box that cannot move"},
        {"rRx", false, 3, "'x' is not a move"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        Replay replay = replaySolution(level, c.moves);
        EXPECT_EQ(replay.solved, c.solved);
        EXPECT_EQ(replay.brokenAt, c.brokenAt);
        EXPECT_EQ(replay.why, c.why);
    }
    // A second box behind the first stops the push just as the wall does for "rRRR".
    Replay blocked = replaySolution({"#######", "#@$$..#", "#######"}, "R");
    EXPECT_EQ(blocked.brokenAt, 1);
    EXPECT_EQ(blocked.why, "a box that cannot move");
    EXPECT_EQ(replaySolution({"####", "#$.#", "####"}, "").why, "no character");
}
