#include "solver/board/lower_bound.h"

#include <algorithm>

namespace {

// One row of the matching, 1-based, assigned by a shortest augmenting path
// over the potentials of the rows already assigned. A fifth of the search's
// time goes here. So the potentials move only once the path is found: a
// column reached carries the distance it was reached at, and the labels of
// the columns not reached stand `reached` higher than they would if every
// step had moved them. And plain pointers, as a byte written through a
// vector makes the compiler reload every vector's start.
void assignRow(Matching& m, int row) {
    const int n = m.goals;
    const long long* cost = m.cost.data();
    long long* u = m.u.data();
    long long* v = m.v.data();
    int* column = m.column.data();
    int* way = m.way.data();
    long long* lowest = m.lowest.data();
    long long* reachedAt = m.reachedAt.data();
    uint8_t* used = m.used.data();
    column[0] = row;
    int j0 = 0;
    long long reached = 0;
    std::fill(lowest, lowest + n + 1, BIG * 4);
    std::fill(used, used + n + 1, 0);
    do {
        used[j0] = 1;
        reachedAt[j0] = reached;
        int i0 = column[j0], j1 = 0;
        long long nearest = BIG * 4 + reached;
        const long long* costRow = &cost[size_t(i0 - 1) * n];
        const long long rowPotential = u[i0] - reached;
        for (int j = 1; j <= n; ++j) {
            if (used[j])
                continue;
            long long current = costRow[j - 1] - rowPotential - v[j];
            if (current < lowest[j]) {
                lowest[j] = current;
                way[j] = j0;
            }
            if (lowest[j] < nearest) {
                nearest = lowest[j];
                j1 = j;
            }
        }
        reached = nearest;
        j0 = j1;
    } while (column[j0] != 0);
    for (int j = 0; j <= n; ++j)
        if (used[j]) {
            u[column[j]] += reached - reachedAt[j];
            v[j] -= reached - reachedAt[j];
        }
    do {
        int j1 = way[j0];
        column[j0] = column[j1];
        j0 = j1;
    } while (j0);
}

}  // namespace

void startMatchingTables(Matching& m, int rows, int goals) {
    m.rows = rows;
    m.goals = goals;
    m.cost.assign(size_t(rows) * goals, 0);
    m.u.assign(rows + 1, 0);
    m.v.assign(goals + 1, 0);
    m.column.assign(goals + 1, 0);
    m.way.assign(goals + 1, 0);
    m.lowest.assign(goals + 1, 0);
    m.reachedAt.assign(goals + 1, 0);
    m.used.assign(goals + 1, 0);
    m.rowDone.assign(rows + 1, 0);
}

namespace {

// The pushes from `square` to each goal, the player on side d, or on any
// side when d is -1.
const uint16_t* pushesToGoals(const Board& b, int goals, int square, int d) {
    return d < 0 ? &b.anySide[size_t(square) * goals] : &b.distance[(size_t(square) * 4 + d) * goals];
}

}  // namespace

void fillRow(const Board& b, Matching& m, int row, int square, int d) {
    const uint16_t* source = pushesToGoals(b, m.goals, square, d);
    long long* target = &m.cost[size_t(row) * m.goals];
    for (int g = 0; g < m.goals; ++g)
        target[g] = source[g] == UNREACHABLE ? BIG : source[g];
}

long long matchingCost(const Matching& m) {
    long long total = 0;
    for (int j = 1; j <= m.goals; ++j)
        if (m.column[j])
            total += m.cost[size_t(m.column[j] - 1) * m.goals + j - 1];
    return total;
}

// Most boxes have a nearest goal of their own: each row first takes its
// cheapest goal if no row before took it, which keeps every potential sound,
// and only the rows left over need a path searched.
void startMatching(Matching& m) {
    std::fill(m.v.begin(), m.v.end(), 0);
    std::fill(m.column.begin(), m.column.end(), 0);
    m.u[0] = 0;
    for (int row = 1; row <= m.rows; ++row) {
        const long long* costRow = &m.cost[size_t(row - 1) * m.goals];
        int best = 0;
        for (int g = 1; g < m.goals; ++g)
            if (costRow[g] < costRow[best])
                best = g;
        m.u[row] = costRow[best];
        m.rowDone[row] = m.column[best + 1] == 0;
        if (m.rowDone[row])
            m.column[best + 1] = row;
    }
    for (int row = 1; row <= m.rows; ++row)
        if (!m.rowDone[row])
            assignRow(m, row);
}

// The moved box's row changes; the other rows keep their costs, the player
// being on the same side of each of them as before.
long long repairedCost(const Board& b, const Matching& parent, Matching& child, int boxIndex, int square, int d) {
    Matching& m = child;
    m.cost = parent.cost;
    m.u = parent.u;
    m.v = parent.v;
    m.column = parent.column;
    int row = boxIndex + 1;
    fillRow(b, m, boxIndex, square, d);
    for (int j = 1; j <= m.goals; ++j)
        if (m.column[j] == row)
            m.column[j] = 0;
    long long lowest = BIG * 4;
    for (int j = 1; j <= m.goals; ++j)
        lowest = std::min(lowest, m.cost[size_t(boxIndex) * m.goals + j - 1] - m.v[j]);
    m.u[row] = lowest;
    assignRow(m, row);
    return matchingCost(m);
}

bool matchingHolds(const Board& b, const Matching& parent, Matching& child, int row, int square, int d) {
    if (matchingCost(parent) < BIG) {
        const uint16_t* reach = pushesToGoals(b, parent.goals, square, d);
        for (int j = 1; j <= parent.goals; ++j)
            if (parent.column[j] == row + 1 && reach[j - 1] != UNREACHABLE)
                return true;
    }
    return repairedCost(b, parent, child, row, square, d) < BIG;
}
