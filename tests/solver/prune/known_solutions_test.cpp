// The proofs that a position is lost, which let the search on pushes say a
// level has no solution, must never hold on a position a solution passes
// through. Solutions found by another solver, whose search took other
// ways than ours, are walked push by push, and each proof is asked of
// every position on the way: dead squares, frozen boxes, the matching of
// boxes to goals, room deadlocks, lost corrals; and the planner's own
// proofs, of the whole-box moves it works out, through its trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "solver/board/board.h"
#include "solver/board/floor_cuts.h"
#include "solver/board/lower_bound.h"
#include "solver/plan/planner.h"
#include "solver/prune/corral.h"
#include "solver/prune/deadlock.h"
#include "solver/prune/room_deadlock.h"
#include "tests/solver/collection_file.h"

namespace {

typedef std::vector<std::string> Rows;

// The solutions of a file of "N: LURD" lines, by level number.
std::map<int, std::string> readSolutions(const std::string& path) {
    std::ifstream file(path);
    std::map<int, std::string> solutions;
    std::string line;
    while (std::getline(file, line)) {
        size_t colon = line.find(": ");
        if (colon != std::string::npos)
            solutions[std::stoi(line.substr(0, colon))] = line.substr(colon + 2);
    }
    return solutions;
}

struct Proofs {
    Layout layout;
    Freeze freeze;
    Corrals corrals;
    RoomDeadlocks rooms;
    Matching matching;
    std::vector<uint16_t> pushes;
};

// Which proof says the position laid out is lost, its box last pushed onto
// `to` from `from` and its player on `player`; empty for none.
std::string lostBy(Proofs& p, const std::vector<uint16_t>& boxes, int from, int to, int player) {
    Layout& l = p.layout;
    const Board& b = *l.board;
    if (b.dead[to])
        return "a dead square";
    if (freezeDeadlock(l, p.freeze, to, l.boxCount == l.goalCount, player))
        return "frozen boxes";
    walkReach(l, player);
    for (int i = 0; i < l.boxCount; ++i)
        fillRow(b, p.matching, i, boxes[i], playerSide(b, boxes[i], l.reach, l.reachStamp));
    startMatching(p.matching);
    if (matchingCost(p.matching) >= BIG)
        return "the matching";
    if (roomDeadlock(l, p.rooms, boxes.data(), to, from, player))
        return "a room deadlock";
    walkReach(l, player);
    choosePushes(l, p.freeze, p.corrals, boxes.data(), player, p.pushes);
    if (p.pushes.empty() && !allOnGoals(b, boxes.data(), l.boxCount))
        return "a lost corral";
    return "";
}

// Walks the solution push by push; the first proof that holds, with the
// push it holds after, or empty.
std::string firstLost(const Rows& rows, const std::string& moves) {
    Board board;
    std::string problem;
    if (!readBoard(rows, &board, &problem))
        return "unreadable: " + problem;
    measureBoard(&board);
    if (board.hopeless)
        return "hopeless at the start";
    Proofs p;
    startLayout(p.layout, board);
    startFreeze(p.freeze, board.squares);
    startCorrals(p.corrals, board.squares, p.layout.boxCount, uint64_t(1) << 20);
    startRoomDeadlocks(p.rooms, board);
    startMatchingTables(p.matching, p.layout.boxCount, p.layout.goalCount);
    std::vector<uint16_t> boxes = board.boxes;
    putBoxes(p.layout, boxes.data(), p.layout.boxCount);
    int player = board.player, push = 0;
    for (char c : moves) {
        int d = int(std::string("lurd").find(char(std::tolower((unsigned char)c))));
        int next = player + board.offset[d];
        player = next;
        if (!p.layout.hasBox[next])
            continue;
        int to = next + board.offset[d];
        shiftBox(p.layout, next, to);
        *std::find(boxes.begin(), boxes.end(), uint16_t(next)) = uint16_t(to);
        std::sort(boxes.begin(), boxes.end());
        ++push;
        std::string why = lostBy(p, boxes, next, to, player);
        if (!why.empty())
            return why + " after push " + std::to_string(push);
    }
    return "";
}

const char* const COLLECTIONS[] = {"xsokoban-original-90", "grigorusha", "sasquatch-iii"};

}  // namespace

TEST(KnownSolutions, NoProofOfALostPositionHoldsOnTheirWay) {
    for (const char* name : COLLECTIONS) {
        std::vector<Rows> levels = readCollection(std::string(SOLVER_LEVELS "/") + name + ".txt");
        std::map<int, std::string> solutions = readSolutions(std::string(SOLVER_FIXTURES "/known_solutions/") + name + ".txt");
        ASSERT_FALSE(solutions.empty()) << name;
        for (const auto& each : solutions) {
            ASSERT_LE(each.first, int(levels.size())) << name;
            EXPECT_EQ(firstLost(levels[each.first - 1], each.second), "") << name << " level " << each.first;
        }
    }
}

TEST(KnownSolutions, NoPlannerProvesTheirBoxMovesLost) {
    for (const char* name : COLLECTIONS) {
        std::vector<Rows> levels = readCollection(std::string(SOLVER_LEVELS "/") + name + ".txt");
        std::map<int, std::string> solutions = readSolutions(std::string(SOLVER_FIXTURES "/known_solutions/") + name + ".txt");
        for (const auto& each : solutions) {
            const Rows& rows = levels[each.first - 1];
            Board board;
            std::string problem;
            ASSERT_TRUE(readBoard(rows, &board, &problem));
            measureBoard(&board);
            SolveRequest request = defaultSolveRequest();
            request.seconds = 0;
            request.positions = 1;
            std::atomic<bool> stop(false);
            // The proofs are the same in every variant: this one's plan,
            // from the goals' layers, is the quickest to make.
            PlannerRun run = {PLANNER_VARIANT[2], &board, &rows, &request, uint64_t(64) << 20,
                              std::chrono::steady_clock::now(), &stop, nullptr, nullptr, nullptr};
            Trace trace;
            traceAgainst(run, each.second, false, false, &trace);
            ASSERT_EQ(trace.problem, "") << name << " level " << each.first;
            EXPECT_EQ(trace.provedLost, -1) << name << " level " << each.first << ": "
                                           << (trace.provedLost >= 0 ? leftOutName(trace.steps[trace.provedLost].left) : "");
        }
    }
}
