#include "solver/push/macros.h"

#include <algorithm>

namespace {

const int SMALLEST_ROOM = 3;

// Rooms are the groups of at least SMALLEST_ROOM goals side by side; their
// doors are the floor beside them.
void findRooms(Macros& m, const Board& b) {
    m.roomOf.assign(b.squares, -1);
    m.roomGoals.clear();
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
        m.roomGoals.emplace_back(line.begin(), line.begin() + group.size);
    }
    std::vector<std::vector<uint16_t>> rooms;
    for (std::vector<uint16_t>& goals : m.roomGoals) {
        if (goals.size() < size_t(SMALLEST_ROOM))
            continue;
        int room = int(rooms.size());
        for (uint16_t g : goals)
            m.roomOf[g] = room;
        for (uint16_t g : goals)
            for (int d = 0; d < 4; ++d) {
                int n = g + b.offset[d];
                if (!b.wall[n] && !b.goal[n] && m.roomOf[n] < 0)
                    m.roomOf[n] = room;
            }
        rooms.push_back(goals);
    }
    m.roomGoals.swap(rooms);
    startMarks(m.pathSeen, m.pathStamp, size_t(b.squares) * 4);
    m.pathFrom.assign(size_t(b.squares) * 4, 0);
    m.pathLine.assign(size_t(b.squares) * 4, 0);
}

}  // namespace

void startMacros(Macros& m, const Board& board, bool order) {
    findRooms(m, board);
    m.directions.clear();
    m.roomMoves.clear();
    if (order)
        layGoals(m, board);
}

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

int corridorRun(const Layout& l, int from, int d, bool keepPushes, int* to) {
    // In a corridor one square wide the box can only go on, and the player
    // behind it has nothing else to do there.
    const Board& b = *l.board;
    int across1 = b.offset[(d + 1) % 4], across2 = b.offset[(d + 3) % 4];
    auto inCorridor = [&](int square) { return b.wall[square + across1] && b.wall[square + across2]; };
    int run = 1;
    *to = from + b.offset[d];
    while (run < 255 && !b.goal[*to] && inCorridor(*to)) {
        int next = *to + b.offset[d];
        if (b.wall[next] || l.hasBox[next] || b.dead[next] || (keepPushes && !inCorridor(next)))
            break;
        *to = next;
        ++run;
    }
    return run;
}

bool roomPath(Layout& l, Macros& m, int start, int side) {
    const Board& b = *l.board;
    int room = m.roomOf[start];
    int deepest = -1;
    for (uint16_t g : m.roomGoals[room])
        if (!l.hasBox[g])
            deepest = std::max(deepest, m.goalLayer[g]);
    if (deepest < 0 || (b.goal[start] && m.goalLayer[start] >= deepest))
        return false;
    ++m.pathStamp;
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
        for (int e = 0; e < 4; ++e)
            if (l.scratch[square + b.offset[e]] == l.scratchStamp)
                m.pathSeen[square * 4 + e] = m.pathStamp;
        for (int d = 0; d < 4 && found == NONE; ++d) {
            int to = square + b.offset[d];
            if (l.scratch[square - b.offset[d]] != l.scratchStamp || b.wall[to] || l.hasBox[to] ||
                b.dead[to] || m.roomOf[to] != room)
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
    for (uint32_t state = found; state != first; state = uint32_t(m.pathFrom[state]))
        m.pathTaken.push_back(uint8_t((state % 4 + 2) % 4));
    std::reverse(m.pathTaken.begin(), m.pathTaken.end());
    return true;
}

void noteRoomMove(Macros& m, Table& t, uint32_t node, int d, int pushes, const uint8_t* path, int pathLength) {
    RoomMove move = {node, uint32_t(m.directions.size()), uint32_t(pushes)};
    size_t before = m.directions.capacity() + m.roomMoves.capacity() * sizeof(move);
    m.directions.insert(m.directions.end(), pushes - pathLength, uint8_t(d));
    m.directions.insert(m.directions.end(), path, path + pathLength);
    m.roomMoves.push_back(move);
    t.openBytes += m.directions.capacity() + m.roomMoves.capacity() * sizeof(move) - before;
}

const RoomMove& roomMoveOf(const Macros& m, uint32_t node) {
    size_t r = m.roomMoves.size();
    while (m.roomMoves[--r].node != node) {
    }
    return m.roomMoves[r];
}
