// Room deadlocks: a fixture the other deadlock tests pass over, its twin
// that is no deadlock, and small levels strewn at random on which every
// position called lost is checked by trying every position.
#include <gtest/gtest.h>

#include <random>

#include "tests/solver/exhaustive_search.h"
#include "solver/board/board.h"
#include "solver/board/floor_cuts.h"
#include "solver/prune/deadlock.h"
#include "solver/prune/room_deadlock.h"
#include "solver/solver.h"
#include "solver/verify.h"

typedef std::vector<std::string> Rows;

namespace {

// A level read and laid out as a search lays out a position.
struct Laid {
    Board board;
    Layout layout;
    RoomDeadlocks rooms;
};

bool layOut(const Rows& rows, Laid* laid) {
    std::string problem;
    if (!readBoard(rows, &laid->board, &problem))
        return false;
    measureBoard(&laid->board);
    startLayout(laid->layout, laid->board);
    startRoomDeadlocks(laid->rooms, laid->board);
    putBoxes(laid->layout, laid->board.boxes.data(), int(laid->board.boxes.size()));
    return true;
}

// Whether a push onto any of the boxes would be called a room deadlock.
bool calledLost(Laid& laid) {
    const Board& b = laid.board;
    for (uint16_t box : b.boxes)
        if (roomDeadlock(laid.layout, laid.rooms, b.boxes.data(), box, -1, b.player))
            return true;
    return false;
}

}  // namespace

// Neither box is frozen, each alone could reach either goal, the matching
// finds each a goal, and the player is shut out of nothing: only a search
// of the two boxes together sees that the goal at the top left can never
// be reached. In the twin the box off its goal stands one square to the
// right, under the other, and the level is solved.
TEST(RoomDeadlock, FindsBoxesThatCannotLeaveTheirRoomAndNotTheirTwin) {
    const Rows lost = {"######", "#  # #", "#.#  #", "#  * #", "# $ @#", "# #  #", "######"};
    const Rows twin = {"######", "#  # #", "#.#  #", "#  * #", "#  $@#", "# #  #", "######"};
    ASSERT_FALSE(exhaustiveOptimum(lost, false).solvable);
    ASSERT_TRUE(exhaustiveOptimum(twin, false).solvable);

    Laid a;
    ASSERT_TRUE(layOut(lost, &a));
    Freeze freeze;
    startFreeze(freeze, a.board.squares);
    for (uint16_t box : a.board.boxes) {
        EXPECT_FALSE(a.board.dead[box]);
        EXPECT_FALSE(freezeDeadlock(a.layout, freeze, box, true));
    }
    EXPECT_TRUE(calledLost(a));

    Laid b;
    ASSERT_TRUE(layOut(twin, &b));
    EXPECT_FALSE(calledLost(b));
}

namespace {

// Levels of two or three boxes with walls strewn thick enough to make
// passages, and in each, `positions` positions strewn at random, each
// handed to visit(rows) when it is a level at all.
template <class Visit>
void strewnPositions(unsigned seed, int levels, int positions, Visit visit) {
    std::mt19937 random(seed);
    for (int level = 0; level < levels; ++level) {
        int width = 6 + int(random() % 3), height = 6 + int(random() % 3), boxes = 2 + level % 2;
        Rows walls(height, std::string(width, ' '));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (y == 0 || x == 0 || y == height - 1 || x == width - 1 || random() % 4 == 0)
                    walls[y][x] = '#';
        std::vector<std::pair<int, int>> floor;
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x)
                if (walls[y][x] == ' ')
                    floor.push_back({y, x});
        if (int(floor.size()) < 2 * boxes + 1)
            continue;
        std::shuffle(floor.begin(), floor.end(), random);
        for (int i = 0; i < boxes; ++i)
            walls[floor[i].first][floor[i].second] = '.';
        for (int position = 0; position < positions; ++position) {
            Rows rows = walls;
            std::vector<std::pair<int, int>> free = floor;
            std::shuffle(free.begin(), free.end(), random);
            for (int i = 0; i <= boxes; ++i) {
                char& c = rows[free[i].first][free[i].second];
                c = i == boxes ? (c == '.' ? '+' : '@') : (c == '.' ? '*' : '$');
            }
            visit(rows);
        }
    }
}

std::string shownRows(const Rows& rows) {
    std::string shown;
    for (const std::string& row : rows)
        shown += row + "\n";
    return shown;
}

}  // namespace

// None called lost may be solvable; enough are called lost for the check
// to mean something.
TEST(RoomDeadlock, NeverCallsASolvablePositionLost) {
    int called = 0, tried = 0;
    strewnPositions(20261225, 300, 40, [&](const Rows& rows) {
        Laid laid;
        if (!layOut(rows, &laid) || laid.board.hopeless)
            return;
        bool onDead = false;
        for (uint16_t box : laid.board.boxes)
            onDead = onDead || laid.board.dead[box];
        if (onDead)
            return;  // lost anyway, and no search stores it
        ++tried;
        if (!calledLost(laid))
            return;
        ++called;
        EXPECT_FALSE(exhaustiveOptimum(rows, false).solvable) << shownRows(rows);
    });
    EXPECT_GT(tried, 1000);
    EXPECT_GT(called, 100);
}

// The searches prune by room deadlocks where they prove a level has no
// solution: on the same kind of levels, that answer and a solution each
// agree with trying every position.
TEST(RoomDeadlock, LeavesTheSolversAnswersRight) {
    int solved = 0, none = 0;
    strewnPositions(20261226, 300, 4, [&](const Rows& rows) {
        SolveRequest request = defaultSolveRequest();
        request.seconds = 20;
        request.memoryBytes = uint64_t(64) << 20;
        SolveResult result = solveLevel(rows, request);
        if (result.outcome == SOLVE_BAD_LEVEL)
            return;
        bool solvable = exhaustiveOptimum(rows, false).solvable;
        ASSERT_NE(result.outcome, SOLVE_UNKNOWN) << shownRows(rows);
        EXPECT_EQ(result.outcome == SOLVE_SOLVED, solvable) << shownRows(rows);
        if (result.outcome == SOLVE_SOLVED) {
            EXPECT_TRUE(replaySolution(rows, result.solution).solved) << shownRows(rows);
        }
        (solvable ? solved : none) += 1;
    });
    EXPECT_GT(solved, 20);
    EXPECT_GT(none, 20);
}
