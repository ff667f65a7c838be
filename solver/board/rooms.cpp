/*
 * Splits the floor into rooms joined by links, each link a run of door squares. findRooms takes
 * the squares whose loss cuts the floor, keeps as doors those with exactly two floor sides, floods
 * the remaining floor into rooms, and then follows each run of doors to find the rooms at its
 * ends. As the loss of a door parts its two sides, the links form no loop, and enterRooms can
 * number the rooms as a tree from room 0. blockedLinks reads the finished links against a set of
 * boxes.
 */
#include "solver/board/rooms.h"

#include <algorithm>

namespace {

// The squares whose loss cuts the floor, by a depth-first walk that keeps,
// for each square, the earliest square its subtree reaches back to. It runs
// on its own stack: a level's floor may be a thousand squares deep.
std::vector<uint8_t> cutSquares(const Board& b) {
    std::vector<uint8_t> cuts(b.squares, 0);
    std::vector<int> order(b.squares, -1), low(b.squares, 0);
    std::vector<std::pair<int, int>> stack;  // square, next direction to try
    int start = -1;
    for (int s = 0; s < b.squares && start < 0; ++s)
        if (!b.wall[s])
            start = s;
    if (start < 0)
        return cuts;
    int time = 0, rootChildren = 0;
    order[start] = low[start] = time++;
    stack.push_back({start, 0});
    std::vector<int> parent(b.squares, -1);
    while (!stack.empty()) {
        int square = stack.back().first;
        int d = stack.back().second++;
        if (d < 4) {
            int next = square + b.offset[d];
            if (b.wall[next])
                continue;
            if (order[next] < 0) {
                parent[next] = square;
                order[next] = low[next] = time++;
                if (square == start)
                    ++rootChildren;
                stack.push_back({next, 0});
            } else if (next != parent[square]) {
                low[square] = std::min(low[square], order[next]);
            }
            continue;
        }
        stack.pop_back();
        int up = parent[square];
        if (up < 0)
            continue;
        low[up] = std::min(low[up], low[square]);
        // Nothing from `square` down reaches past `up`, so losing `up` cuts it off. On a corridor
        // A-B-C walked from A the orders are 0, 1, 2, and the low 2 of C against the order 1 of B
        // makes B a cut.
        if (up != start && low[square] >= order[up])
            cuts[up] = 1;
    }
    // The start has nothing above it, so its children decide: two of them are joined only through
    // it, or the walk from the first would have reached the second.
    cuts[start] = rootChildren > 1;
    return cuts;
}

int floorBeside(const Board& b, int square) {
    int count = 0;
    for (int d = 0; d < 4; ++d)
        count += !b.wall[square + b.offset[d]];
    return count;
}

// Numbers the rooms' subtrees from `room`, whose link to its parent is
// `fromLink`, setting each link's rooms[0] to the room above it.
void enterRooms(Rooms& r, const std::vector<std::vector<int>>& linksOf, int room, int fromLink, int* time) {
    // Room x lies in the subtree of y when entered[y] <= entered[x] < left[y]. For rooms 0-1-2 in
    // a row, entered is 0, 1, 2 and left is 3 for each.
    r.entered[room] = (*time)++;
    for (int link : linksOf[room]) {
        if (link == fromLink)
            continue;
        RoomLink& l = r.links[link];
        if (l.rooms[0] != room)
            std::swap(l.rooms[0], l.rooms[1]);
        enterRooms(r, linksOf, l.rooms[1], link, time);
    }
    r.left[room] = *time;
}

}  // namespace

void findRooms(const Board& b, Rooms* rooms) {
    Rooms& r = *rooms;
    std::vector<uint8_t> cuts = cutSquares(b);
    std::vector<uint8_t> door(b.squares, 0);
    for (int s = 0; s < b.squares; ++s)
        door[s] = !b.wall[s] && cuts[s] && floorBeside(b, s) == 2;
    r.roomOf.assign(b.squares, -1);
    r.linkOf.assign(b.squares, -1);
    r.links.clear();
    r.roomGoals.clear();
    r.roomCount = 0;
    std::vector<uint16_t> line(b.squares);
    for (int s = 0; s < b.squares; ++s) {
        if (b.wall[s] || door[s] || r.roomOf[s] >= 0)
            continue;
        size_t tail = 0;
        line[tail++] = uint16_t(s);
        r.roomOf[s] = r.roomCount;
        int goals = 0;
        for (size_t head = 0; head < tail; ++head) {
            int square = line[head];
            goals += b.goal[square];
            for (int d = 0; d < 4; ++d) {
                int next = square + b.offset[d];
                if (!b.wall[next] && !door[next] && r.roomOf[next] < 0) {
                    // Marked when queued, not when taken, so no square enters `line` twice and
                    // b.squares entries are enough.
                    r.roomOf[next] = r.roomCount;
                    line[tail++] = uint16_t(next);
                }
            }
        }
        r.roomGoals.push_back(goals);
        ++r.roomCount;
    }
    // A run of doors is walked from one end, a door with a room beside it.
    std::vector<std::vector<int>> linksOf(r.roomCount);
    for (int s = 0; s < b.squares; ++s) {
        if (!door[s] || r.linkOf[s] >= 0)
            continue;
        int end = s, came = -1;
        // `came` keeps the walk from turning back, so a run first met in its middle is followed
        // one way to its end.
        for (bool moved = true; moved;) {
            moved = false;
            for (int d = 0; d < 4 && !moved; ++d) {
                int next = end + b.offset[d];
                if (door[next] && next != came) {
                    came = end;
                    end = next;
                    moved = true;
                }
            }
        }
        RoomLink link;
        link.rooms[0] = link.rooms[1] = -1;
        int linkIndex = int(r.links.size());
        for (int at = end, from = -1; at >= 0;) {
            link.doors.push_back(uint16_t(at));
            r.linkOf[at] = linkIndex;
            int next = -1;
            for (int d = 0; d < 4; ++d) {
                int n = at + b.offset[d];
                if (b.wall[n] || n == from)
                    continue;
                if (door[n])
                    next = n;
                else
                    link.rooms[link.rooms[0] < 0 ? 0 : 1] = r.roomOf[n];
            }
            from = at;
            at = next;
        }
        // Both rooms are set by now: a door has two floor sides and a run cannot close into a
        // ring, so each end gives one room.
        for (int room : link.rooms)
            linksOf[room].push_back(linkIndex);
        r.links.push_back(link);
    }
    r.entered.assign(r.roomCount, 0);
    r.left.assign(r.roomCount, 0);
    int time = 0;
    if (r.roomCount > 0)
        enterRooms(r, linksOf, 0, -1, &time);
}

int blockedLinks(const Rooms& r, const std::vector<uint8_t>& hasBox) {
    int blocked = 0;
    for (const RoomLink& link : r.links) {
        bool closed = false;
        // One box on any door closes the link, and a second box on the same link adds nothing to
        // the count.
        for (uint16_t door : link.doors)
            closed = closed || hasBox[door];
        blocked += closed;
    }
    return blocked;
}
