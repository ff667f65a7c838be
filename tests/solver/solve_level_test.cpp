// A level's searches through solveLevel, on levels small enough to check by
// hand and on a few published ones: their answers, limits and threads, and
// the proofs checked against trying every position. Every solution found is
// replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "solver/board/board.h"
#include "solver/board/floor_cuts.h"
#include "solver/board/position.h"
#include "solver/board/table.h"
#include "solver/push/backward.h"
#include "solver/solver.h"
#include "solver/verify.h"

typedef std::vector<std::string> Rows;

static void runTogether(int count, void (*work)(void*, int), void* context) {
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back(work, context, i);
    for (std::thread& thread : threads)
        thread.join();
}

// One way after another on one thread; the ways at once, one thread each;
// or the ways at once, each handing positions out to two threads more.
const int THREADS_TRIED[] = {1, SOLVER_THREADS, SOLVER_THREADS * 3};

static std::string searchedHow(int threads) {
    return threads == 1 ? "" : ", searched on " + std::to_string(threads) + " threads";
}

static SolveResult solve(const Rows& rows, bool fewestPushes = false, int threads = 1) {
    SolveRequest request = defaultSolveRequest();
    request.seconds = 60;
    request.memoryBytes = uint64_t(256) << 20;
    request.fewestPushes = fewestPushes;
    request.runTogether = threads > 1 ? runTogether : nullptr;
    request.threads = threads;
    return solveLevel(rows, request);
}

static void expectReplays(const Rows& rows, const SolveResult& result) {
    ASSERT_EQ(result.outcome, SOLVE_SOLVED);
    Replay replay = replaySolution(rows, result.solution);
    EXPECT_TRUE(replay.solved) << result.solution << ": move " << replay.brokenAt << ", " << replay.why;
    EXPECT_EQ(replay.pushes, result.pushes);
    EXPECT_EQ(replay.moves, result.moves);
}

struct Known {
    const char* what;
    Rows rows;
    int pushes;
};

TEST(Solver, FindsTheFewestPushesOnSmallLevels) {
    const Known levels[] = {
        {"one box, one push", {"#####", "#@$.#", "#####"}, 1},
        {"two boxes side by side",
         {"######", "#@$ .#", "# $ .#", "######"}, 4},
        {"a box that must go round a pillar",
         {"######", "#    #", "# #$ #", "#.  @#", "######"}, 3},
        {"player on a goal, box on a goal, one box to move",
         {"#######", "#+ $ .#", "#  *  #", "#######"}, 2},
        {"three boxes, the player going back round each",
         {"#######", "#@$ . #", "# $ . #", "# $ . #", "#######"}, 6},
        {"a row shorter than the others ends in floor, pushed from",
         {"#####", "#.$", "#@  #", "#####"}, 1},
        {"an empty row is floor", {".@", "$", ""}, 1},
    };
    for (const Known& level : levels) {
        SCOPED_TRACE(level.what);
        SolveResult result = solve(level.rows, true);
        expectReplays(level.rows, result);
        EXPECT_EQ(result.pushes, level.pushes);
    }
}

TEST(Solver, ProvesUnsolvableLevelsHaveNoSolution) {
    const Known levels[] = {
        {"a box in a dead corner", {"#####", "#$ .#", "# @ #", "#####"}, 0},
        {"two boxes frozen side by side against a wall",
         {"#######", "#. $$.#", "#  @  #", "#######"}, 0},
        {"a box the player can never get behind", {"#######", "#@.$  #", "#######"}, 0},
        {"more boxes than goals", {"######", "#@$$.#", "#    #", "######"}, 0},
        {"boxes in a row in a corridor", {"#########", "#@$$$...#", "#########"}, 0},
        {"a box walled in off its goal", {"#######", "#@ .# #", "#   #$#", "#######"}, 0},
    };
    for (int threads : THREADS_TRIED)
        for (const Known& level : levels) {
            SCOPED_TRACE(level.what + searchedHow(threads));
            SolveResult result = solve(level.rows, false, threads);
            EXPECT_EQ(result.outcome, SOLVE_NO_SOLUTION);
            EXPECT_TRUE(result.solution.empty());
        }
}

TEST(Solver, SeesALostCorralBeforeSearchingTheRestOfTheRoom) {
    // Bottom right, the two boxes around the walled-in square can each only
    // go onto the one goal between them. Nothing freezes, no square is dead,
    // and the player can push both; six other boxes around the room would
    // keep a search that does not see it busy for minutes.
    const Rows rows = {
        "################",
        "#@             #",
        "#  $   $   $   #",
        "#   .    .   . #",
        "#  $   .   $   #",
        "#   .    .   #$#",
        "#            $.#",
        "#            # #",
        "################",
    };
    SolveRequest request = defaultSolveRequest();
    request.memoryBytes = uint64_t(16) << 20;
    SolveResult result = solveLevel(rows, request);
    EXPECT_EQ(result.outcome, SOLVE_NO_SOLUTION);
    EXPECT_LT(result.positions, 100u);
}

TEST(Solver, SaysWhyRowsAreNoLevel) {
    const struct {
        Rows rows;
        const char* problem;
    } cases[] = {
        {{"#####", "#$ .#", "#####"}, "no character"},
        {{"#####", "#@$.@#", "#####"}, "2 characters; a world holds one"},
        {{"#####", "#@$x#", "#####"}, "row 2, column 4: 'x' is not part of a board"},
        {{std::string(65, '#'), "#@$.#"}, "the board is 65 x 2, more than 64 x 64"},
    };
    for (const auto& c : cases) {
        SolveResult result = solve(c.rows);
        EXPECT_EQ(result.outcome, SOLVE_BAD_LEVEL);
        EXPECT_EQ(result.problem, c.problem);
    }
}

TEST(Solver, ALevelAlreadySolvedNeedsNoMove) {
    SolveResult result = solve({"####", "#@*#", "####"});
    EXPECT_EQ(result.outcome, SOLVE_SOLVED);
    EXPECT_EQ(result.solution, "");
}

TEST(Solver, StopsAtItsLimitsWithoutAnAnswer) {
    // Thirty-two boxes to carry across a room: some twenty thousand positions.
    const Rows rows = {
        "########################",
        "#                      #",
        "#   $ $ $ $   . . . .  #",
        "#  $ $ $ $     . . . . #",
        "#   $ $ $ $   . . . .  #",
        "#  $ $ $ $     . . . . #",
        "#   $ $ $ $   . . . .  #",
        "#  $ $ $ $     . . . . #",
        "#   $ $ $ $   . . . .  #",
        "#  $ $ $ $     . . . . #",
        "#@                     #",
        "########################",
    };
    std::atomic<bool> cancel(true);
    SolveRequest request = defaultSolveRequest();
    request.cancel = &cancel;
    request.memoryBytes = uint64_t(64) << 20;
    SolveResult cancelled = solveLevel(rows, request);
    EXPECT_EQ(cancelled.outcome, SOLVE_UNKNOWN);
    EXPECT_FALSE(cancelled.memoryFull);
    request.cancel = nullptr;
    request.memoryBytes = uint64_t(2) << 20;
    SolveResult tight = solveLevel(rows, request);
    EXPECT_EQ(tight.outcome, SOLVE_UNKNOWN);
    EXPECT_TRUE(tight.memoryFull);
    EXPECT_GT(tight.positions, 0u);
    EXPECT_LE(tight.peakBytes, request.memoryBytes);
    request.memoryBytes = uint64_t(64) << 20;
    expectReplays(rows, solveLevel(rows, request));
}

static std::vector<Rows> readSample(const char* path) {
    std::ifstream file(path);
    std::vector<Rows> levels;
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(";", 0) == 0)
            levels.emplace_back();
        else if (!line.empty() && !levels.empty())
            levels.back().push_back(line);
    }
    return levels;
}

TEST(Solver, SolvesPublishedLevels) {
    std::vector<Rows> levels = readSample(SOLVER_FIXTURES "/microban-sample.txt");
    ASSERT_EQ(levels.size(), 5u);
    for (const Rows& rows : levels)
        expectReplays(rows, solve(rows));
}

// A caller with no thread to lend runs each piece of work where it stands,
// one after another: a search must then not wait for hands that only come
// once it is over.
static void runOneAfterAnother(int count, void (*work)(void*, int), void* context) {
    for (int i = 0; i < count; ++i)
        work(context, i);
}

static SolveRequest lentOneAfterAnother(int threads) {
    SolveRequest request = defaultSolveRequest();
    request.memoryBytes = uint64_t(64) << 20;
    request.runTogether = runOneAfterAnother;
    request.threads = threads;
    return request;
}

TEST(Solver, NeedsNoHandToComeWhenThreadsLentRunOneAfterAnother) {
    std::vector<Rows> levels = readSample(SOLVER_FIXTURES "/microban-sample.txt");
    ASSERT_FALSE(levels.empty());
    expectReplays(levels.back(), solveLevel(levels.back(), lentOneAfterAnother(SOLVER_THREADS * 3)));
}

// With no search on pushes to report how far a level has got, the planners
// report it themselves.
static void noteProgress(void* context, const SolveProgress& progress) {
    *static_cast<uint64_t*>(context) = std::max(*static_cast<uint64_t*>(context), progress.positions);
}

TEST(Solver, PlannersAloneShowTheirProgress) {
    std::vector<Rows> levels = readSample(SOLVER_FIXTURES "/microban-sample.txt");
    ASSERT_FALSE(levels.empty());
    SolveRequest request = lentOneAfterAnother(2);
    request.cores = CORES_PLANNER;
    uint64_t shown = 0;
    request.progress = noteProgress;
    request.progressContext = &shown;
    expectReplays(levels.back(), solveLevel(levels.back(), request));
    EXPECT_GT(shown, 0u);
}

// A box at a goal bay's door is taken through the bay in one move, turns and
// all; the pushes of that move must replay one by one, and a bay whose far
// goal no box can reach is still proved hopeless.
TEST(Solver, TakesBoxesThroughGoalBays) {
    const struct {
        const char* what;
        Rows rows;
        SolveOutcome outcome;
    } cases[] = {
        {"a bay whose deepest goals are round a corner",
         {" #######", " #@    #", " # $$$ #", " #  $  #", " ### ###", "  #  .#", "  # ..#", "  #  .#", "  #####"},
         SOLVE_SOLVED},
        {"a bay whose last goal no push can reach",
         {" #######", " #@    #", " # $$$ #", " #  $  #", " ### ###", "   #.#", "   #.##", "   #..#", "   ####"},
         SOLVE_NO_SOLUTION},
    };
    for (int threads : THREADS_TRIED)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what + searchedHow(threads));
            SolveResult result = solve(c.rows, false, threads);
            EXPECT_EQ(result.outcome, c.outcome);
            if (c.outcome == SOLVE_SOLVED)
                expectReplays(c.rows, result);
        }
}

// The one first push sends a box down the passage into the goal bay, and
// the search that takes moves through bays in place of pushes runs out
// after a few positions. The level has a solution
// all the same: a search with macros that runs out proves nothing, whether
// the other ways run after it or beside it.
TEST(Solver, ASearchThatLostTheSolutionToAMacroIsNoProof) {
    const Rows rows = {" ####", "##@ #####", "# $$$   #", "# # # # #", "# ...   #", "####   ##", "   #####"};
    for (int threads : THREADS_TRIED)
        expectReplays(rows, solve(rows, false, threads));
}

// Every position, no pruning at all: the answer the solver's proofs must match.
static bool solvableByBruteForce(const Rows& rows) {
    int height = int(rows.size()), width = int(rows[0].size());
    std::vector<int> boxes;
    int player = 0;
    for (int i = 0; i < width * height; ++i) {
        char c = rows[i / width][i % width];
        if (c == '$' || c == '*')
            boxes.push_back(i);
        if (c == '@' || c == '+')
            player = i;
    }
    auto at = [&](int i) { return rows[i / width][i % width]; };
    auto key = [&](const std::vector<int>& b, int p) {
        std::string k(b.begin(), b.end());
        return k + char(p);
    };
    std::vector<std::pair<std::vector<int>, int>> queue(1, {boxes, player});
    std::set<std::string> seen = {key(boxes, player)};
    const int step[4] = {-1, -width, 1, width};
    for (size_t head = 0; head < queue.size(); ++head) {
        std::vector<int> b = queue[head].first;
        int p = queue[head].second;
        bool done = true;
        for (int box : b)
            done = done && (at(box) == '.' || at(box) == '*' || at(box) == '+');
        if (done)
            return true;
        for (int d = 0; d < 4; ++d) {
            int to = p + step[d];
            if (at(to) == '#')
                continue;
            std::vector<int> next = b;
            auto box = std::find(next.begin(), next.end(), to);
            if (box != next.end()) {
                int beyond = to + step[d];
                if (at(beyond) == '#' || std::count(next.begin(), next.end(), beyond))
                    continue;
                *box = beyond;
                std::sort(next.begin(), next.end());
            }
            if (seen.insert(key(next, to)).second)
                queue.push_back({next, to});
        }
    }
    return false;
}

// The search from the end, alone, pulling until it meets the start itself:
// it leaves nothing out, so it must find the start exactly when the level
// has a solution, and the pushes it gives back must replay.
static bool pullsBackToTheStart(const Rows& rows) {
    struct Start {
        const Board* board;
        uint64_t hash;
        uint16_t player;
    };
    Board board;
    std::string problem;
    EXPECT_TRUE(readBoard(rows, &board, &problem)) << problem;
    measureBoard(&board);
    Keys keys;
    makeKeys(keys, board.squares);
    BackwardSearch pulls = {};
    if (!startBackward(pulls, board, uint64_t(16) << 20, keys))
        return false;
    if (std::all_of(board.boxes.begin(), board.boxes.end(), [&](uint16_t box) { return board.goal[box] != 0; }))
        return true;
    // The start as the searches store it: its boxes, and the lowest square
    // the player walks to among them.
    std::vector<uint8_t> hasBox(board.squares, 0);
    for (uint16_t box : board.boxes)
        hasBox[box] = 1;
    std::vector<uint16_t> queue(board.squares);
    std::vector<uint32_t> seen(board.squares, 0);
    Start start = {&board, 0, walk(board, hasBox, queue, board.player, seen, 1)};
    start.hash = positionHash(keys, board.boxes.data(), int(board.boxes.size()), start.player);
    auto meets = [](void* context, uint64_t hash, uint16_t player, const uint16_t* boxes) {
        const Start& s = *static_cast<Start*>(context);
        return hash == s.hash && player == s.player &&
               std::equal(s.board->boxes.begin(), s.board->boxes.end(), boxes);
    };
    while (stepBackward(pulls, 1000, meets, &start)) {
    }
    EXPECT_FALSE(pulls.table.full);
    if (pulls.met == NONE)
        return false;
    std::vector<std::pair<int, int>> pushes;
    pushesToEnd(pulls, pulls.met, &pushes);
    EXPECT_TRUE(replaySolution(rows, spellPushes(board, pushes)).solved);
    return true;
}

TEST(Solver, AgreesWithEveryPositionSearchedOnRandomSmallLevels) {
    unsigned seed = 12345;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    // The last trials put three goals side by side, a goal bay, so that moves
    // through bays, and the searches that take them, are checked too.
    const int TRIALS = 1000, BAY_TRIALS = 300;
    int solvable = 0, unsolvable = 0;
    for (int trial = 0; trial < TRIALS + BAY_TRIALS; ++trial) {
        bool bay = trial >= TRIALS;
        int width = 5 + int(next(4)), height = 5 + int(next(4)), boxes = bay ? 3 : 1 + int(next(3));
        Rows rows(height, std::string(width, '#'));
        for (int r = 1; r < height - 1; ++r)
            for (int c = 1; c < width - 1; ++c)
                rows[r][c] = next(6) == 0 ? '#' : ' ';
        // False when the walls leave no room for the piece.
        auto place = [&](char piece) {
            for (int tries = 0; tries < 100; ++tries) {
                int r = 1 + int(next(height - 2)), c = 1 + int(next(width - 2));
                char& cell = rows[r][c];
                if (cell == ' ' || (cell == '.' && piece == '$')) {
                    cell = cell == '.' ? '*' : piece;
                    return true;
                }
                if (cell == '.' && piece == '@') {
                    cell = '+';
                    return true;
                }
            }
            return false;
        };
        bool placed = true;
        if (bay) {
            bool across = next(2) == 0;
            int r = 1 + int(next(across ? height - 2 : height - 4));
            int c = 1 + int(next(across ? width - 4 : width - 2));
            for (int i = 0; i < 3; ++i) {
                char& cell = rows[across ? r : r + i][across ? c + i : c];
                placed = placed && cell == ' ';
                cell = '.';
            }
        }
        for (int i = bay ? 3 : 0; i < boxes; ++i)
            placed = placed && place('.');
        for (int i = 0; i < boxes; ++i)
            placed = placed && place('$');
        if (!placed || !place('@'))
            continue;
        std::string picture;
        for (const std::string& row : rows)
            picture += row + "\n";
        SCOPED_TRACE(picture);
        bool expected = solvableByBruteForce(rows);
        // Each level searched on one of the thread counts in turn.
        SolveResult result = solve(rows, false, THREADS_TRIED[trial % 3]);
        if (expected) {
            expectReplays(rows, result);
            ++solvable;
        } else {
            EXPECT_EQ(result.outcome, SOLVE_NO_SOLUTION);
            ++unsolvable;
        }
        EXPECT_EQ(pullsBackToTheStart(rows), expected);
    }
    // The table is only worth something if it holds both kinds.
    EXPECT_GT(solvable, 100);
    EXPECT_GT(unsolvable, 100);
}
