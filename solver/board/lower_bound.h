// The bound on the pushes a position still needs: the cheapest matching of
// its boxes to goals, each pair costing the pushes that box needs to reach
// that goal with the others gone, solved as an assignment problem. A child
// moves one box, so its matching is the parent's with that one row repaired,
// which is far cheaper than solving it again.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/board/board.h"

const long long BIG = 100000000;  // the cost of a box on a goal it can never reach

// Potentials and assignment, kept from the position being expanded so that
// each child only repairs one row.
struct Matching {
    int rows, goals;
    std::vector<long long> cost;  // [row * goals + goal]
    std::vector<long long> u, v;
    std::vector<int> column;       // row assigned to each column, 1-based; 0 none
    std::vector<int> way;
    std::vector<long long> lowest;
    std::vector<long long> reachedAt;
    std::vector<uint8_t> used;
    std::vector<uint8_t> rowDone;
};

void startMatchingTables(Matching& m, int rows, int goals);
// The pushes box `square` needs to reach each goal, with the player on side
// `d`, or anywhere when d is -1, as the costs of `row`, 0-based.
void fillRow(const Board& b, Matching& m, int row, int square, int d);
// Solves the matching of the rows filled.
void startMatching(Matching& m);
long long matchingCost(const Matching& m);
// The cost of `parent` with box `row` moved to `square`, the player on its
// side `d`, into `child`; BIG or more when some box has no goal left.
long long repairedCost(const Board& b, const Matching& parent, Matching& child, int row, int square, int d);
// Whether every box still has a goal of its own once box `row` of `parent`
// is moved as for repairedCost: repairedCost(...) < BIG, found at once
// while the goal the box had stays in its reach.
bool matchingHolds(const Board& b, const Matching& parent, Matching& child, int row, int square, int d);
