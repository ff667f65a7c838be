// The table keeps a position's boxes as bits of the squares a box can stand
// on: what goes in comes out sorted and whole, positions that differ only in
// their boxes are told apart, and a box where none can stand fills the
// table rather than being dropped unsaid.
#include <gtest/gtest.h>

#include "solver/board/table.h"
#include "tests/solver/drawn_board.h"

namespace {

// Boxes can stand on the two middle rows but their first squares, 14
// squares over two bytes; the rows and column along the walls without
// goals are dead.
const Rows ROOM = {
    "##########",
    "#@       #",
    "# $$$$ ..#",
    "# $  $ ..#",
    "#        #",
    "##########",
};

TEST(Table, GivesBackTheBoxesItWasGivenAndFindsEachPositionByThem) {
    Board board = measured(ROOM);
    ASSERT_EQ(board.boxes.size(), 6u);
    Table t;
    startTable(t, board, 6, uint64_t(64) << 20);
    std::vector<uint16_t> live;
    for (int square = 0; square < board.squares; ++square)
        if (!board.wall[square] && !board.dead[square])
            live.push_back(uint16_t(square));
    ASSERT_EQ(live.size(), 14u);
    // Every position with the same hash and player: only the boxes tell them apart.
    const int picks[][6] = {{0, 1, 2, 3, 5, 6}, {0, 1, 2, 3, 5, 7}, {0, 7, 9, 10, 12, 13}, {6, 7, 8, 9, 12, 13}};
    std::vector<std::vector<uint16_t>> stored;
    for (const int* pick : picks) {
        std::vector<uint16_t> boxes;
        for (int k = 0; k < 6; ++k)
            boxes.push_back(live[pick[k]]);
        ASSERT_EQ(findNode(t, 42, 0, boxes.data()), NONE);
        ASSERT_NE(addNode(t, movedNode(42, NONE, 0, 0, 0, 0, 0), boxes.data()), NONE);
        stored.push_back(boxes);
    }
    std::vector<uint16_t> read(6);
    for (uint32_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(findNode(t, 42, 0, stored[i].data()), i);
        readBoxes(t, i, read);
        EXPECT_EQ(read, stored[i]);
    }
    EXPECT_FALSE(t.full);
    releaseTable(t);
}

TEST(Table, IsFullWhenABoxStandsWhereNoneCan) {
    Board board = measured(ROOM);
    Table t;
    startTable(t, board, 6, uint64_t(64) << 20);
    std::vector<uint16_t> boxes(board.boxes);
    boxes[0] = uint16_t(squareAt(board, 1, 1));  // a dead corner, sorted first still
    ASSERT_TRUE(board.dead[boxes[0]]);
    EXPECT_EQ(findNode(t, 7, 0, boxes.data()), NONE);
    EXPECT_EQ(addNode(t, movedNode(7, NONE, 0, 0, 0, 0, 0), boxes.data()), NONE);
    EXPECT_TRUE(t.full);
    releaseTable(t);
}

}  // namespace
