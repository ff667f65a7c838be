// The best solutions, checked against a search that tries every position
// and shares no code with the solver, on levels small enough for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "solver/best/exact_search.h"
#include "solver/best/optimizer.h"
#include "solver/verify.h"
#include "tests/solver/exhaustive_search.h"

typedef std::vector<std::string> Rows;

static SolveResult solveBest(const Rows& rows, SolveMetric metric) {
    SolveRequest request = defaultSolveRequest();
    request.seconds = 60;
    request.memoryBytes = uint64_t(256) << 20;
    return solveOptimally(rows, request, metric);
}

// The counts a best solution has, checked by hand, where the fewest pushes
// and the fewest moves are not one solution.
TEST(Optimal, FewestPushesAndFewestMovesAreEachFound) {
    const struct {
        const char* what;
        Rows rows;
        int pushesFirst[2], movesFirst[2];  // pushes, moves
    } cases[] = {
        // Up is the way, but no one can push from below: three pushes go
        // round (right, up, left) with a long walk; five (right twice, up,
        // left twice) walk less.
        {"round a wall",
         {"########",
          "#  .   #",
          "#  $   #",
          "#@ #   #",
          "########"},
         {3, 13},
         {5, 11}},
        {"one push", {"#####", "#@$.#", "#####"}, {1, 1}, {1, 1}},
        {"no box at all", {"#####", "#@ .#", "#####"}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases)
        for (SolveMetric metric : {METRIC_PUSHES, METRIC_MOVES}) {
            const int* expected = metric == METRIC_PUSHES ? c.pushesFirst : c.movesFirst;
            ExhaustiveOptimum oracle = exhaustiveOptimum(c.rows, metric == METRIC_MOVES);
            EXPECT_EQ(oracle.pushes, expected[0]) << c.what;
            EXPECT_EQ(oracle.moves, expected[1]) << c.what;
            SolveResult result = solveBest(c.rows, metric);
            ASSERT_EQ(result.outcome, SOLVE_SOLVED) << c.what;
            EXPECT_TRUE(result.optimal) << c.what;
            EXPECT_EQ(result.pushes, expected[0]) << c.what << ", metric " << metric;
            EXPECT_EQ(result.moves, expected[1]) << c.what << ", metric " << metric;
            Replay replay = replaySolution(c.rows, result.solution);
            EXPECT_TRUE(replay.solved) << c.what;
            EXPECT_EQ(replay.pushes, result.pushes);
            EXPECT_EQ(replay.moves, result.moves);
        }
}

// Small rooms of one to four boxes, strewn from a fixed seed: every claim of
// the solver is the exhaustive search's answer.
TEST(Optimal, AgreesWithTryingEveryPositionOnSmallRooms) {
    std::mt19937 random(20261224);
    int solvable = 0;
    for (int level = 0; level < 60; ++level) {
        int width = 6 + int(random() % 3), height = 6 + int(random() % 2), boxes = 1 + level % 4;
        Rows rows(height, std::string(width, ' '));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (y == 0 || x == 0 || y == height - 1 || x == width - 1 || random() % 9 == 0)
                    rows[y][x] = '#';
        // Boxes away from the outer wall, or most rooms are lost at once.
        std::vector<char*> inner, floor;
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x)
                if (rows[y][x] == ' ')
                    (y > 1 && x > 1 && y < height - 2 && x < width - 2 ? inner : floor).push_back(&rows[y][x]);
        if (int(inner.size()) < boxes + 1)
            continue;
        std::shuffle(inner.begin(), inner.end(), random);
        for (int i = 0; i < boxes; ++i)
            *inner[i] = '$';
        floor.insert(floor.end(), inner.begin() + boxes, inner.end());
        if (int(floor.size()) < boxes + 1)
            continue;
        std::shuffle(floor.begin(), floor.end(), random);
        for (int i = 0; i < boxes; ++i)
            *floor[i] = '.';
        *floor[boxes] = '@';
        std::string shown;
        for (const std::string& row : rows)
            shown += row + "\n";
        for (SolveMetric metric : {METRIC_PUSHES, METRIC_MOVES}) {
            ExhaustiveOptimum oracle = exhaustiveOptimum(rows, metric == METRIC_MOVES);
            SolveResult result = solveBest(rows, metric);
            if (!oracle.solvable) {
                EXPECT_EQ(result.outcome, SOLVE_NO_SOLUTION) << shown;
                continue;
            }
            ++solvable;
            ASSERT_EQ(result.outcome, SOLVE_SOLVED) << shown;
            EXPECT_TRUE(result.optimal);
            EXPECT_EQ(result.pushes, oracle.pushes) << shown << "metric " << metric;
            EXPECT_EQ(result.moves, oracle.moves) << shown << "metric " << metric;
            Replay replay = replaySolution(rows, result.solution);
            EXPECT_TRUE(replay.solved) << shown;
            EXPECT_EQ(replay.moves, result.moves) << shown;
        }
    }
    EXPECT_GT(solvable, 30);  // the rooms are not all walled shut
}

// Up is the way, but no one can push from below (see the first test).
static const Rows ROUND_A_WALL = {"########", "#  .   #", "#  $   #", "#@ #   #", "########"};

// The optimizer asked for fewer moves gives up pushes for them; asked for
// fewer pushes, it has nothing to better in the fewest-push solution.
TEST(Optimizer, ShortensInTheMetricAskedForAndNeverLengthens) {
    const std::string fewestPushes = "urlrRurrddlUruL";  // with a step there and back: 3 pushes, 15 moves
    ASSERT_TRUE(replaySolution(ROUND_A_WALL, fewestPushes).solved);
    OptimizeResult moves = optimizeSolution(ROUND_A_WALL, fewestPushes, METRIC_MOVES, 30, nullptr);
    EXPECT_EQ(moves.given.moves, 15);
    EXPECT_EQ(moves.pushes, 5);
    EXPECT_EQ(moves.moves, 11);
    OptimizeResult pushes = optimizeSolution(ROUND_A_WALL, fewestPushes, METRIC_PUSHES, 30, nullptr);
    EXPECT_EQ(pushes.pushes, 3);
    EXPECT_EQ(pushes.moves, 13);  // the same pushes, walked the short way
    for (const OptimizeResult* result : {&moves, &pushes}) {
        Replay replay = replaySolution(ROUND_A_WALL, result->solution);
        EXPECT_TRUE(replay.solved);
        EXPECT_EQ(replay.pushes, result->pushes);
        EXPECT_EQ(replay.moves, result->moves);
    }
    // Where the last push leaves the player does not matter.
    const Rows twoBoxes = {"######", "#@ $.#", "#  $.#", "######"};
    OptimizeResult last = optimizeSolution(twoBoxes, "rdRluR", METRIC_MOVES, 30, nullptr);
    EXPECT_EQ(last.moves, 5);
    EXPECT_EQ(last.solution, "rRldR");
    OptimizeResult broken = optimizeSolution(ROUND_A_WALL, "ul", METRIC_MOVES, 30, nullptr);
    EXPECT_FALSE(broken.given.solved);
    EXPECT_EQ(broken.given.brokenAt, 2);
}

// A fast solution of a published level, far from the best one: shortened,
// and replayed.
TEST(Optimizer, ShortensAFastSolutionOfAPublishedLevel) {
    std::ifstream file(SOLVER_FIXTURES "/microban-sample.txt"), solution(SOLVER_FIXTURES "/microban-122-fast.txt");
    Rows rows;
    bool inLevel = false;
    for (std::string line; std::getline(file, line);) {
        if (line == "; 122")
            inLevel = true;
        else if (inLevel && !line.empty())
            rows.push_back(line);
    }
    std::string fast;
    std::getline(solution, fast);
    Replay given = replaySolution(rows, fast);
    ASSERT_TRUE(given.solved) << given.why;
    OptimizeResult result = optimizeSolution(rows, fast, METRIC_MOVES, 30, nullptr);
    EXPECT_LT(result.moves, given.moves * 9 / 10) << result.moves;
    Replay replay = replaySolution(rows, result.solution);
    EXPECT_TRUE(replay.solved);
    EXPECT_EQ(replay.moves, result.moves);
    EXPECT_LE(replay.pushes, given.pushes + (given.moves - replay.moves));  // moves first: pushes may grow
}
