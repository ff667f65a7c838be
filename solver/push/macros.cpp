/*
 * Groups touching goals into bays once for a board, then works out during the search how far a
 * pushed box runs down a corridor and which pushes take it through a bay. startMacros comes first:
 * it sizes the arrays bayPath searches in and, with `order`, lays the layers that bayPath and
 * packedBoxes read. A path stays in pathTaken until the next one is found; moves kept are appended
 * to one list of directions, from which the solution is spelled.
 */
#include "solver/push/macros.h"

#include <algorithm>

namespace {

const int SMALLEST_BAY = 3;

// Bays are the groups of at least SMALLEST_BAY goals side by side; their
// doors are the floor beside them.
void findBays(Macros& m, const Board& b) {
    m.bayOf.assign(b.squares, -1);
    m.bayGoals.clear();
    // The goals side by side are those a walk over goals alone reaches.
    std::vector<uint8_t> notGoal(b.squares);
    for (int square = 0; square < b.squares; ++square)
        notGoal[square] = !b.goal[square];
    std::vector<uint32_t> grouped(b.squares, 0);
    std::vector<uint16_t> line(b.squares);
    for (uint16_t g : b.goals) {
        if (grouped[g])
            continue;
        Floor group = walkFloor(b, notGoal, line, g, grouped, 1);
        m.bayGoals.emplace_back(line.begin(), line.begin() + group.size);
    }
    std::vector<std::vector<uint16_t>> bays;
    for (std::vector<uint16_t>& goals : m.bayGoals) {
        if (goals.size() < size_t(SMALLEST_BAY))
            continue;
        int bay = int(bays.size());
        for (uint16_t g : goals)
            m.bayOf[g] = bay;
        for (uint16_t g : goals)
            for (int d = 0; d < 4; ++d) {
                int n = g + b.offset[d];
                // The first bay to claim a door keeps it, so a floor square between two bays leads
                // only into the one found earlier.
                if (!b.wall[n] && !b.goal[n] && m.bayOf[n] < 0)
                    m.bayOf[n] = bay;
            }
        bays.push_back(goals);
    }
    m.bayGoals.swap(bays);
    startMarks(m.pathSeen, m.pathStamp, size_t(b.squares) * 4);
    m.pathFrom.assign(size_t(b.squares) * 4, 0);
    m.pathLine.assign(size_t(b.squares) * 4, 0);
}

}  // namespace

void startMacros(Macros& m, const Board& board, bool order) {
    findBays(m, board);
    m.directions.clear();
    m.bayMoves.clear();
    if (order)
        layGoals(m, board);
}

// Counts from the highest layer down and stops after the first one not full, whose boxes still
// count. With layers of 2, 3 and 1 goals holding 1, 2 and 1 boxes, layer 2 adds 1 and layer 1 adds
// 2, which ends the count at 3.
int packedBoxes(Macros& m, const uint16_t* boxes, int count) {
    std::fill(m.layerFilled.begin(), m.layerFilled.end(), 0);
    for (int i = 0; i < count; ++i)
        if (m.goalLayer[boxes[i]] >= 0)
            ++m.layerFilled[m.goalLayer[boxes[i]]];
    int packed = 0;
    for (int layer = int(m.layerSize.size()) - 1; layer >= 0; --layer) {
        packed += m.layerFilled[layer];
        if (m.layerFilled[layer] < m.layerSize[layer])
            break;
    }
    return packed;
}

// The first push is not tested here, so the caller must know it is possible. With three corridor
// squares ahead and open floor after them the run is 4, or 3 with `keepPushes`.
int corridorRun(const Layout& l, int from, int d, bool keepPushes, int* to) {
    // In a corridor one square wide the box can only go on, and the player
    // behind it has nothing else to do there.
    const Board& b = *l.board;
    int across1 = b.offset[(d + 1) % 4], across2 = b.offset[(d + 3) % 4];
    auto inCorridor = [&](int square) { return b.wall[square + across1] && b.wall[square + across2]; };
    int run = 1;
    *to = from + b.offset[d];
    // A node keeps its run in a byte, hence the limit of 255. A goal ends the run too, so that the
    // box can be left on it.
    while (run < 255 && !b.goal[*to] && inCorridor(*to)) {
        int next = *to + b.offset[d];
        if (b.wall[next] || l.hasBox[next] || b.dead[next] || (keepPushes && !inCorridor(next)))
            break;
        *to = next;
        ++run;
    }
    return run;
}

// Searches breadth first over states square * 4 + side, the side being the player's, so the path
// found has the fewest pushes. `start` must hold a box and belong to a bay.
bool bayPath(Layout& l, Macros& m, int start, int side) {
    const Board& b = *l.board;
    int bay = m.bayOf[start];
    int deepest = -1;
    for (uint16_t g : m.bayGoals[bay])
        if (!l.hasBox[g])
            deepest = std::max(deepest, m.goalLayer[g]);
    if (deepest < 0 || (b.goal[start] && m.goalLayer[start] >= deepest))
        return false;
    ++m.pathStamp;
    // The box is lifted during the search, or its old square would block its own way; it is put
    // back before either return below.
    l.hasBox[start] = 0;
    size_t tail = 0;
    uint32_t first = uint32_t(start * 4 + side);
    m.pathLine[tail++] = first;
    m.pathSeen[first] = m.pathStamp;
    uint32_t found = NONE;
    for (size_t head = 0; head < tail && found == NONE; ++head) {
        uint32_t state = m.pathLine[head];
        int square = int(state / 4);
        l.hasBox[square] = 1;
        walkWith(l, square + b.offset[state % 4], l.scratch, ++l.scratchStamp);
        // Sides the player can walk between amount to one state, so none of them is queued again
        // for this square.
        for (int e = 0; e < 4; ++e)
            if (l.scratch[square + b.offset[e]] == l.scratchStamp)
                m.pathSeen[square * 4 + e] = m.pathStamp;
        for (int d = 0; d < 4 && found == NONE; ++d) {
            int to = square + b.offset[d];
            if (l.scratch[square - b.offset[d]] != l.scratchStamp || b.wall[to] || l.hasBox[to] ||
                b.dead[to] || m.bayOf[to] != bay)
                continue;
            uint32_t next = uint32_t(to * 4 + (d + 2) % 4);
            if (m.pathSeen[next] == m.pathStamp)
                continue;
            m.pathSeen[next] = m.pathStamp;
            m.pathFrom[next] = int(state);
            m.pathLine[tail++] = next;
            if (b.goal[to] && m.goalLayer[to] == deepest)
                found = next;
        }
        l.hasBox[square] = 0;
    }
    l.hasBox[start] = 1;
    if (found == NONE)
        return false;
    m.pathTaken.clear();
    // A push in direction d leaves the player on side (d + 2) % 4, so adding 2 again gives d back:
    // side 3 means direction 1.
    for (uint32_t state = found; state != first; state = uint32_t(m.pathFrom[state]))
        m.pathTaken.push_back(uint8_t((state % 4 + 2) % 4));
    std::reverse(m.pathTaken.begin(), m.pathTaken.end());
    return true;
}

void noteBayMove(Macros& m, Table& t, uint32_t node, int d, int pushes, const uint8_t* path, int pathLength) {
    BayMove move = {node, uint32_t(m.directions.size()), uint32_t(pushes)};
    size_t before = m.directions.capacity() + m.bayMoves.capacity() * sizeof(move);
    m.directions.insert(m.directions.end(), pushes - pathLength, uint8_t(d));
    m.directions.insert(m.directions.end(), path, path + pathLength);
    m.bayMoves.push_back(move);
    t.openBytes += m.directions.capacity() + m.bayMoves.capacity() * sizeof(move) - before;
}

// A node reached again by a shorter way gets a newer record further on, so the search starts at
// the end. The node must have a record, as nothing else stops the loop.
const BayMove& bayMoveOf(const Macros& m, uint32_t node) {
    size_t r = m.bayMoves.size();
    while (m.bayMoves[--r].node != node) {
    }
    return m.bayMoves[r];
}
