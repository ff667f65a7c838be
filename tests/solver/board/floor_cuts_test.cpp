// The floor's cut squares against the floor walked square by square: for
// every free square a box could be set on, the pieces the floor is left
// in, their lowest squares and their count.
#include <gtest/gtest.h>

#include <algorithm>

#include "solver/board/floor_cuts.h"
#include "tests/solver/drawn_board.h"

namespace {

// The pieces of the floor left free by walls, boxes and `extra`, walked
// one by one: [square] its piece or -1, and each piece's lowest square.
int walkPieces(const Board& b, const std::vector<uint8_t>& blocked, int extra, std::vector<int>& piece,
               std::vector<int>& lowest) {
    piece.assign(b.squares, -1);
    lowest.clear();
    for (int s = 0; s < b.squares; ++s) {
        if (b.wall[s] || blocked[s] || s == extra || piece[s] >= 0)
            continue;
        int id = int(lowest.size());
        lowest.push_back(s);
        std::vector<int> queue = {s};
        piece[s] = id;
        for (size_t head = 0; head < queue.size(); ++head)
            for (int d = 0; d < 4; ++d) {
                int n = queue[head] + b.offset[d];
                if (!b.wall[n] && !blocked[n] && n != extra && piece[n] < 0) {
                    piece[n] = id;
                    queue.push_back(n);
                }
            }
    }
    return int(lowest.size());
}

}  // namespace

TEST(FloorCuts, AnswerAsTheFloorWalkedForEverySquareABoxCouldFill) {
    const Rows boards[] = {
        // A corridor between two rooms, one with a pillar: cuts along the
        // corridor and none round the pillar.
        {"#########", "#@  #  .#", "# # ### #", "#   $   #", "#########"},
        // Boxes that split the floor already, and a dead end.
        {"##########", "#@ $  #. #", "# ## $# .#", "#  #  $ .#", "## ##### #", " #       #", " #########"},
        // A room of one square behind a box, and a loop round a block.
        {"########", "#@ $ ###", "# ## $.#", "#  .#  #", "###   ##", "  #####"},
        // Open floor with boxes dotted about.
        {"########", "#@   ..#", "# $  $ #", "#   $  #", "#  $  .#", "#   .  #", "########"},
    };
    for (const Rows& rows : boards) {
        SCOPED_TRACE(rows[1] + " / " + rows[2]);
        Board b = measured(rows);
        std::vector<uint8_t> blocked(b.squares, 0);
        for (uint16_t box : b.boxes)
            blocked[box] = 1;
        FloorCuts cuts;
        startFloorCuts(cuts, b.squares);
        findFloorCuts(cuts, b, blocked);
        std::vector<int> piece, lowest;
        for (int box = 0; box < b.squares; ++box) {
            if (b.wall[box] || blocked[box])
                continue;
            ASSERT_TRUE(freeInCuts(cuts, box));
            int parts = walkPieces(b, blocked, box, piece, lowest);
            EXPECT_EQ(partsWith(cuts, b, box), parts) << "box on " << box;
            for (int s = 0; s < b.squares; ++s) {
                if (piece[s] < 0)
                    continue;
                int mine = pieceOf(cuts, b, box, s);
                EXPECT_EQ(pieceLowest(cuts, b, box, mine), lowest[piece[s]]) << "box on " << box << ", " << s;
                for (int t = s + 1; t < b.squares; ++t) {
                    if (piece[t] < 0)
                        continue;
                    EXPECT_EQ(mine == pieceOf(cuts, b, box, t), piece[s] == piece[t])
                        << "box on " << box << ", " << s << " and " << t;
                }
            }
        }
    }
}
