// A queue whose ties are shuffled still gives out its positions by
// priority, each once, a stale entry passed over; only the order among
// positions of one priority changes with the seed.
#include <gtest/gtest.h>

#include <set>

#include "solver/push/open_lists.h"
#include "tests/solver/drawn_board.h"

namespace {

// Positions 0..count-1 with a few depths and bounds, so that many share a
// priority; every fifth reached again by fewer pushes after it was queued.
// The indices in the order the first queue gives them out.
std::vector<uint32_t> takeAll(uint64_t seed, int count) {
    Board board = measured({"#####", "#@$.#", "#####"});
    Table t;
    startTable(t, board, 1, uint64_t(64) << 20);
    OpenLists o;
    const int weights[QUEUES] = {3, 20};
    startOpenLists(o, weights, 1, false, 1);
    if (seed)
        shuffleTies(o, seed);
    for (int i = 0; i < count; ++i) {
        // Told apart by their hashes alone: the table never compares them.
        uint16_t box = board.boxes[0];
        uint32_t index = addNode(t, movedNode(uint64_t(i) * 0x9E3779B97F4A7C15ull, 0, 0, 4 + i % 3, i % 4, 0, 0), &box);
        addToQueue(t, o.queues[0], index);
    }
    for (int i = 0; i < count; i += 5) {
        nodeAt(t, uint32_t(i)).depth -= 2;
        addToQueue(t, o.queues[0], uint32_t(i));
    }
    std::vector<uint32_t> order;
    for (uint32_t index; (index = takeFromQueue(t, o.queues[0])) != NONE;) {
        nodeAt(t, index).closed = 1;
        order.push_back(index);
    }
    releaseOpenLists(o);
    releaseTable(t);
    return order;
}

int priorityOf(uint32_t i) { return 4 + int(i % 3) - (i % 5 == 0 ? 2 : 0) + 3 * int(i % 4); }

}  // namespace

TEST(OpenLists, ShuffledTiesKeepThePriorityOrderAndGiveEachPositionOnce) {
    const int COUNT = 300;
    std::vector<std::vector<uint32_t>> orders;
    for (uint64_t seed : {0ull, 1ull, 2ull}) {
        SCOPED_TRACE(seed);
        std::vector<uint32_t> order = takeAll(seed, COUNT);
        ASSERT_EQ(order.size(), size_t(COUNT));
        EXPECT_EQ(std::set<uint32_t>(order.begin(), order.end()).size(), size_t(COUNT));
        for (size_t k = 1; k < order.size(); ++k)
            EXPECT_LE(priorityOf(order[k - 1]), priorityOf(order[k])) << "at " << k;
        orders.push_back(order);
    }
    EXPECT_NE(orders[0], orders[1]);
    EXPECT_NE(orders[1], orders[2]);
    EXPECT_EQ(takeAll(1, COUNT), orders[1]);  // a seed is one order, run after run
}

// Novelty is told apart at each bound: a box on a square new there comes
// first, then two boxes on a pair of squares new there, then the rest; each
// kind by bound, ties last in first out, a closed position passed over.
TEST(OpenLists, NoveltyTakesNewSquaresThenNewPairsThenTheRestAtEachBound) {
    Board board = measured({"#######", "#@    #", "# $$ .#", "#   ..#", "#######"});
    Table t;
    startTable(t, board, 2, uint64_t(64) << 20);
    OpenLists o;
    const int weights[QUEUES] = {3, 20};
    startOpenLists(o, weights, 2, true, 2);
    startNovelty(o, board);
    // Squares of the drawing's rows 2 and 3, inside the board's wall all round.
    const int w = board.width;
    const uint16_t s1 = uint16_t(3 * w + 3), s2 = uint16_t(3 * w + 4), s3 = uint16_t(4 * w + 4);
    struct Stored {
        uint16_t boxes[2];
        int bound;
    };
    const Stored stored[] = {
        {{s1, s2}, 5},  // 0: both squares new at 5
        {{s1, s2}, 5},  // 1: nothing new
        {{s2, s3}, 5},  // 2: s3 new
        {{s1, s3}, 5},  // 3: only the pair new
        {{s1, s2}, 7},  // 4: new at 7, whatever 5 has seen
        {{s1, s2}, 9},  // 5: new at 9, closed before its turn
    };
    for (uint32_t i = 0; i < 6; ++i) {
        uint32_t index = addNode(t, movedNode(uint64_t(i + 1) * 0x9E3779B97F4A7C15ull, 0, 0, 1, stored[i].bound, 0, 0),
                                 stored[i].boxes);
        ASSERT_EQ(index, i);
        pushNovel(o, t, index, stored[i].boxes, 2, stored[i].bound);
    }
    nodeAt(t, 5).closed = 1;
    std::vector<uint32_t> order;
    for (uint32_t index; (index = takeNovel(o, t)) != NONE;) {
        nodeAt(t, index).closed = 1;
        order.push_back(index);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{2, 0, 4, 3, 1}));
    releaseOpenLists(o);
    releaseTable(t);
}
