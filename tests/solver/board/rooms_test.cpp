// Rooms and the links between them on boards drawn by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "solver/board/board.h"
#include "solver/board/rooms.h"
#include "tests/solver/drawn_board.h"

// Three rooms: a door one square long on the left, and a passage three
// squares long going down. The square above the passage is also one whose
// loss cuts the floor, but a box there has room round it: no door.
const Rows THREE_ROOMS = {
    "###########",
    "#   #     #",
    "# @   $ . #",
    "#   #     #",
    "##### #####",
    "    # #",
    "  ### ###",
    "  # $ . #",
    "  #     #",
    "  #######",
};

TEST(Rooms, FindsTheRoomsAndTheDoorsBetweenThem) {
    Board b = measured(THREE_ROOMS);
    Rooms r;
    findRooms(b, &r);
    ASSERT_EQ(r.roomCount, 3);
    ASSERT_EQ(r.links.size(), 2u);
    int left = r.roomOf[squareAt(b, 2, 1)], right = r.roomOf[squareAt(b, 2, 8)], bottom = r.roomOf[squareAt(b, 8, 4)];
    EXPECT_EQ(r.roomOf[squareAt(b, 3, 5)], right);
    EXPECT_EQ(r.roomGoals[left], 0);
    EXPECT_EQ(r.roomGoals[right], 1);
    EXPECT_EQ(r.roomGoals[bottom], 1);

    int short_ = r.linkOf[squareAt(b, 2, 4)], long_ = r.linkOf[squareAt(b, 5, 5)];
    ASSERT_GE(short_, 0);
    ASSERT_GE(long_, 0);
    EXPECT_NE(short_, long_);
    std::vector<uint16_t> passage = {uint16_t(squareAt(b, 4, 5)), uint16_t(squareAt(b, 5, 5)),
                                     uint16_t(squareAt(b, 6, 5))};
    std::vector<uint16_t> doors = r.links[long_].doors;
    if (doors.front() != passage.front())
        std::reverse(doors.begin(), doors.end());
    EXPECT_EQ(doors, passage);
    auto joins = [&](int link, int one, int other) {
        const RoomLink& l = r.links[link];
        return (l.rooms[0] == one && l.rooms[1] == other) || (l.rooms[0] == other && l.rooms[1] == one);
    };
    EXPECT_TRUE(joins(short_, left, right));
    EXPECT_TRUE(joins(long_, right, bottom));

    // The sides of the long passage: the bottom room on one, the rest on the
    // other, with the short link's door on the rest's side.
    int bottomSide = sideOfLink(r, long_, squareAt(b, 8, 4));
    EXPECT_GE(bottomSide, 0);
    EXPECT_EQ(sideOfLink(r, long_, squareAt(b, 7, 7)), bottomSide);
    EXPECT_EQ(sideOfLink(r, long_, squareAt(b, 1, 9)), 1 - bottomSide);
    EXPECT_EQ(sideOfLink(r, long_, squareAt(b, 2, 1)), 1 - bottomSide);
    EXPECT_EQ(sideOfLink(r, long_, squareAt(b, 2, 4)), 1 - bottomSide);
    EXPECT_EQ(sideOfLink(r, long_, squareAt(b, 5, 5)), -1);
    EXPECT_EQ(sideOfLink(r, short_, squareAt(b, 6, 5)), sideOfLink(r, short_, squareAt(b, 8, 4)));
    EXPECT_NE(sideOfLink(r, short_, squareAt(b, 6, 5)), sideOfLink(r, short_, squareAt(b, 1, 1)));
}

TEST(Rooms, CountsTheLinksBoxesBlock) {
    Board b = measured(THREE_ROOMS);
    Rooms r;
    findRooms(b, &r);
    struct Case {
        std::vector<std::pair<int, int>> boxes;
        int blocked;
    };
    const Case cases[] = {
        {{{2, 6}, {7, 4}}, 0},                  // the level's own boxes, in rooms
        {{{5, 5}}, 1},                          // in the middle of a passage
        {{{4, 5}, {6, 5}}, 1},                  // two in one passage close it once
        {{{4, 5}, {2, 4}}, 2},
        {{{3, 5}, {2, 3}, {2, 5}}, 0},          // beside doors, not on them
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> hasBox(b.squares, 0);
        for (const std::pair<int, int>& box : c.boxes)
            hasBox[squareAt(b, box.first, box.second)] = 1;
        EXPECT_EQ(blockedLinks(r, hasBox), c.blocked) << "first box at row " << c.boxes[0].first;
    }
}

// Floor that no one square cuts has one room, however narrow in places; a
// dead end one square wide is a room of its own behind its door.
TEST(Rooms, PassagesThatDoNotCutTheFloorAreNoDoors) {
    struct Case {
        const char* what;
        Rows rows;
        int rooms, links;
    };
    const Case cases[] = {
        {"two squares wide", {"#########", "#  #    #", "#@     .#", "#     $ #", "#  #    #", "#########"}, 1, 0},
        {"a ring round a wall", {"#######", "#@ $ .#", "# ### #", "#     #", "#######"}, 1, 0},
        {"a dead end", {"#######", "#@ $ .#", "#     #", "### ###", "  # #", "  ###"}, 2, 1},
    };
    for (const Case& c : cases) {
        Board b = measured(c.rows);
        Rooms r;
        findRooms(b, &r);
        EXPECT_EQ(r.roomCount, c.rooms) << c.what;
        EXPECT_EQ(int(r.links.size()), c.links) << c.what;
    }
}
