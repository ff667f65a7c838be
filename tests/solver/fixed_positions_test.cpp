// The solver with its clock replaced by a count of positions and its
// threads by one: every answer and every count of positions stored is then
// fixed, so a change meant only to move code around must leave this table
// exactly as it is. A change meant to make the search better will change
// it; the table is then written anew from what the test prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "solver/solver.h"
#include "solver/verify.h"
#include "tests/solver/collection_file.h"

namespace {

typedef std::vector<std::string> Rows;

const uint64_t POSITIONS = 20000;

struct Expected {
    const char* collection;
    int level;
    bool fewestPushes;
    SolveOutcome outcome;
    int pushes;
    int moves;
    uint64_t positions;
};

const Expected EXPECTED[] = {
    // collection, level, fewest pushes, answer, pushes, moves, positions stored
    {"microban", 1, false, SOLVE_SOLVED, 8, 33, 14},
    {"microban", 2, false, SOLVE_SOLVED, 3, 16, 4},
    {"microban", 3, false, SOLVE_SOLVED, 13, 41, 21},
    {"microban", 4, false, SOLVE_SOLVED, 7, 29, 19},
    {"microban", 5, false, SOLVE_SOLVED, 8, 31, 134},
    {"microban", 6, false, SOLVE_SOLVED, 29, 137, 45},
    {"microban", 7, false, SOLVE_SOLVED, 8, 46, 89},
    {"microban", 8, false, SOLVE_SOLVED, 34, 129, 34},
    {"microban", 9, false, SOLVE_SOLVED, 10, 30, 14},
    {"microban", 10, false, SOLVE_SOLVED, 21, 107, 100},
    {"microban", 11, false, SOLVE_SOLVED, 18, 80, 28},
    {"microban", 12, false, SOLVE_SOLVED, 13, 54, 18},
    {"microban", 13, false, SOLVE_SOLVED, 21, 55, 31},
    {"microban", 14, false, SOLVE_SOLVED, 10, 55, 14},
    {"microban", 15, false, SOLVE_SOLVED, 14, 47, 18},
    {"microban", 16, false, SOLVE_SOLVED, 39, 112, 237},
    {"microban", 17, false, SOLVE_SOLVED, 9, 27, 13},
    {"microban", 18, false, SOLVE_SOLVED, 13, 95, 28},
    {"microban", 19, false, SOLVE_SOLVED, 20, 41, 30},
    {"microban", 20, false, SOLVE_SOLVED, 16, 70, 35},
    {"microban", 21, false, SOLVE_SOLVED, 5, 17, 9},
    {"microban", 22, false, SOLVE_SOLVED, 15, 49, 37},
    {"microban", 23, false, SOLVE_SOLVED, 10, 56, 14},
    {"microban", 24, false, SOLVE_SOLVED, 13, 41, 25},
    {"microban", 25, false, SOLVE_SOLVED, 7, 33, 5},
    {"microban", 26, false, SOLVE_SOLVED, 10, 42, 31},
    {"microban", 27, false, SOLVE_SOLVED, 12, 56, 17},
    {"microban", 28, false, SOLVE_SOLVED, 9, 33, 20},
    {"microban", 29, false, SOLVE_SOLVED, 22, 134, 47},
    {"microban", 30, false, SOLVE_SOLVED, 5, 23, 6},
    {"microban", 31, false, SOLVE_SOLVED, 6, 19, 37},
    {"microban", 32, false, SOLVE_SOLVED, 11, 42, 24},
    {"microban", 33, false, SOLVE_SOLVED, 10, 51, 38},
    {"microban", 34, false, SOLVE_SOLVED, 8, 41, 36},
    {"microban", 35, false, SOLVE_SOLVED, 31, 93, 56},
    {"microban", 36, false, SOLVE_SOLVED, 65, 244, 1791},
    {"microban", 37, false, SOLVE_SOLVED, 23, 71, 23},
    {"microban", 38, false, SOLVE_SOLVED, 8, 37, 14},
    {"microban", 39, false, SOLVE_SOLVED, 27, 93, 37},
    {"microban", 40, false, SOLVE_SOLVED, 7, 25, 19},
    {"microban", 41, false, SOLVE_SOLVED, 13, 61, 25},
    {"microban", 42, false, SOLVE_SOLVED, 19, 68, 53},
    {"microban", 43, false, SOLVE_SOLVED, 22, 76, 152},
    {"microban", 44, false, SOLVE_SOLVED, 1, 1, 2},
    {"microban", 45, false, SOLVE_SOLVED, 11, 57, 19},
    {"microban", 46, false, SOLVE_SOLVED, 8, 47, 12},
    {"microban", 47, false, SOLVE_SOLVED, 22, 111, 49},
    {"microban", 48, false, SOLVE_SOLVED, 14, 83, 74},
    {"microban", 49, false, SOLVE_SOLVED, 21, 86, 56},
    {"microban", 50, false, SOLVE_SOLVED, 17, 80, 43},
    {"microban", 51, false, SOLVE_SOLVED, 8, 42, 14},
    {"microban", 52, false, SOLVE_SOLVED, 8, 30, 20},
    {"microban", 53, false, SOLVE_SOLVED, 14, 55, 44},
    {"microban", 54, false, SOLVE_SOLVED, 32, 106, 229},
    {"microban", 55, false, SOLVE_SOLVED, 27, 72, 35},
    {"microban", 56, false, SOLVE_SOLVED, 6, 23, 11},
    {"microban", 57, false, SOLVE_SOLVED, 23, 64, 44},
    {"microban", 58, false, SOLVE_SOLVED, 11, 44, 13},
    {"microban", 59, false, SOLVE_SOLVED, 50, 335, 796},
    {"microban", 60, false, SOLVE_SOLVED, 44, 283, 51},
    {"xsokoban-original-90", 1, false, SOLVE_SOLVED, 97, 254, 136},
    {"xsokoban-original-90", 2, false, SOLVE_SOLVED, 137, 623, 309},
    {"xsokoban-original-90", 3, false, SOLVE_SOLVED, 136, 378, 292},
    {"xsokoban-original-90", 4, false, SOLVE_UNKNOWN, 0, 0, 523334},
    {"xsokoban-original-90", 5, false, SOLVE_UNKNOWN, 0, 0, 333870},
    {"xsokoban-original-90", 6, false, SOLVE_SOLVED, 110, 384, 634},
    {"xsokoban-original-90", 7, false, SOLVE_SOLVED, 114, 427, 1208},
    {"xsokoban-original-90", 17, false, SOLVE_SOLVED, 217, 677, 27879},
    {"xsokoban-original-90", 38, false, SOLVE_SOLVED, 85, 552, 1258},
    {"xsokoban-original-90", 54, false, SOLVE_SOLVED, 307, 1918, 2946},
    {"xsokoban-original-90", 55, false, SOLVE_SOLVED, 132, 724, 798},
    {"xsokoban-original-90", 60, false, SOLVE_SOLVED, 168, 639, 582},
    {"xsokoban-original-90", 65, false, SOLVE_SOLVED, 225, 845, 930},
    {"xsokoban-original-90", 73, false, SOLVE_SOLVED, 459, 1607, 1688},
    {"xsokoban-original-90", 83, false, SOLVE_SOLVED, 212, 667, 1114},
    {"microban", 1, true, SOLVE_SOLVED, 8, 33, 14},
    {"microban", 2, true, SOLVE_SOLVED, 3, 16, 5},
    {"microban", 3, true, SOLVE_SOLVED, 13, 41, 23},
    {"microban", 4, true, SOLVE_SOLVED, 7, 29, 30},
    {"microban", 5, true, SOLVE_SOLVED, 6, 27, 112},
    {"microban", 6, true, SOLVE_SOLVED, 29, 137, 70},
    {"microban", 7, true, SOLVE_SOLVED, 6, 40, 197},
    {"microban", 8, true, SOLVE_SOLVED, 32, 127, 64},
    {"microban", 9, true, SOLVE_SOLVED, 10, 30, 14},
    {"microban", 10, true, SOLVE_SOLVED, 21, 111, 52},
};

const char* outcomeName(SolveOutcome outcome) {
    static const char* const NAMES[] = {"SOLVE_SOLVED", "SOLVE_NO_SOLUTION", "SOLVE_UNKNOWN", "SOLVE_BAD_LEVEL"};
    return NAMES[outcome];
}

}  // namespace

TEST(Solver, StoresTheSamePositionsGivenACountInPlaceOfTheClock) {
    std::string table;
    bool same = true;
    std::string lastPath;
    std::vector<Rows> levels;
    for (const Expected& e : EXPECTED) {
        std::string path = std::string(SOLVER_LEVELS "/") + e.collection + ".txt";
        if (path != lastPath) {
            levels = readCollection(path);
            lastPath = path;
        }
        ASSERT_LE(e.level, int(levels.size())) << path;
        const Rows& rows = levels[e.level - 1];
        SolveRequest request = defaultSolveRequest();
        request.seconds = 0;
        request.positions = POSITIONS;
        request.memoryBytes = uint64_t(256) << 20;
        request.fewestPushes = e.fewestPushes;
        SolveResult r = solveLevel(rows, request);
        if (r.outcome == SOLVE_SOLVED) {
            EXPECT_TRUE(replaySolution(rows, r.solution).solved) << e.collection << " " << e.level;
        }
        same = same && r.outcome == e.outcome && r.pushes == e.pushes && r.moves == e.moves &&
               r.positions == e.positions;
        char line[160];
        snprintf(line, sizeof line, "    {\"%s\", %d, %s, %s, %d, %d, %llu},\n", e.collection, e.level,
                 e.fewestPushes ? "true" : "false", outcomeName(r.outcome), r.pushes, r.moves,
                 (unsigned long long)r.positions);
        table += line;
    }
    EXPECT_TRUE(same) << "what the solver does now:\n" << table;
}
