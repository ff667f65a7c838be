// Sets of boxes lost by themselves, matched against positions holding them.
#include <gtest/gtest.h>

#include <vector>

#include "solver/prune/lost_sets.h"

namespace {

struct Case {
    const char* what;
    std::vector<uint16_t> boxes;  // sorted
    int player;
    bool held;
};

}  // namespace

TEST(LostSets, AreHeldByEveryPositionWithAllTheirBoxesAndThePlayerOnTheirSide) {
    LostSets l;
    startLostSets(l, 200);
    // A set of three with its side the squares 20 to 29, and one of two
    // sharing its lowest square, lost from 150 and 190 only (squares beyond
    // the first 64 bits of a side).
    const uint16_t three[3] = {40, 41, 90};
    std::vector<uint16_t> side;
    for (uint16_t s = 20; s < 30; ++s)
        side.push_back(s);
    ASSERT_TRUE(keepLostSet(l, three, 3, side.data(), int(side.size())));
    const uint16_t two[2] = {40, 120};
    const uint16_t otherSide[2] = {150, 190};
    ASSERT_TRUE(keepLostSet(l, two, 2, otherSide, 2));
    EXPECT_EQ(2u, lostSetCount(l));

    const Case cases[] = {
        {"the set alone", {40, 41, 90}, 25, true},
        {"among other boxes", {3, 40, 41, 55, 90, 199}, 20, true},
        {"a box of it missing", {3, 40, 55, 90, 199}, 20, false},
        {"a box of it elsewhere", {40, 42, 90}, 25, false},
        {"the player off its side", {40, 41, 90}, 30, false},
        {"the second set, its side far on", {40, 120}, 190, true},
        {"the second set from the first's side", {40, 120}, 25, false},
        {"both sets' boxes, the player on the second's side", {40, 41, 90, 120}, 150, true},
        {"no box", {}, 25, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.held, holdsLostSet(l, c.boxes.data(), int(c.boxes.size()), c.player)) << c.what;
}

TEST(LostSets, KeepNoMoreThanTheirMost) {
    LostSets l;
    startLostSets(l, 100);
    const uint16_t side[1] = {1};
    for (uint32_t k = 0; k < MOST_LOST_SETS; ++k) {
        const uint16_t set[2] = {uint16_t(k % 50), uint16_t(50 + k % 49)};
        ASSERT_TRUE(keepLostSet(l, set, 2, side, 1));
    }
    const uint16_t one[2] = {2, 3};
    EXPECT_FALSE(keepLostSet(l, one, 2, side, 1));
    EXPECT_EQ(MOST_LOST_SETS, lostSetCount(l));
    const uint16_t boxes[2] = {2, 3};
    EXPECT_FALSE(holdsLostSet(l, boxes, 2, 1));
}
