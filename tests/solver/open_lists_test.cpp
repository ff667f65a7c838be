// A queue whose ties are shuffled still gives out its positions by
// priority, each once, a stale entry passed over; only the order among
// positions of one priority changes with the seed.
#include <gtest/gtest.h>

#include <set>

#include "solver/open_lists.h"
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
