#include "solver/prune/room_deadlock.h"

#include <algorithm>
#include <functional>

namespace {

const int ROOM_MOST_BOXES = 8;
const uint32_t ROOM_MOST_STATES = 1000;
const uint32_t ROOM_SLOTS = 4096;
static_assert(ROOM_MOST_STATES < ROOM_SLOTS, "the small search's table must never fill");
const int ROOM_RECORD = ROOM_MOST_BOXES + 4;
// A level's parts come back in many positions, the same few boxes in them.
const size_t ROOM_ANSWERS = size_t(1) << 14;

int linkOfPart(int part) { return part / 4; }

bool inPart(const RoomDeadlocks& r, int part, int square) {
    int link = linkOfPart(part), side = sideOfLink(r.rooms, link, square);
    return side == (part & 1) || ((part & 2) && r.rooms.linkOf[square] == link);
}

// Whether a box on `square` could end on one of the part's goals, other
// boxes ignored. A box whose only way to them leaves the part counts as
// able to: it is pushed out all the same.
bool canStay(const Board& b, RoomDeadlocks& r, int part, int square) {
    uint8_t& known = r.canStay[size_t(part) * b.squares + square];
    if (!known) {
        known = 1;
        int goals = int(b.goals.size());
        for (int g = 0; g < goals && known == 1; ++g)
            if (inPart(r, part, b.goals[g]) && b.anySide[size_t(square) * goals + g] != UNREACHABLE)
                known = 2;
    }
    return known == 2;
}

uint64_t stateHash(const RoomDeadlocks& r, const uint16_t* state, int length) {
    uint64_t hash = r.keys.player[state[0]];
    for (int i = 1; i < length; ++i)
        hash ^= r.keys.box[state[i]];
    return hash;
}

// Adds the state to the small search's table; false when it was there.
bool addState(RoomDeadlocks& r, const uint16_t* state, int length, uint32_t* count) {
    uint64_t hash = stateHash(r, state, length);
    for (uint32_t slot = uint32_t(hash >> 40) & (ROOM_SLOTS - 1);; slot = (slot + 1) & (ROOM_SLOTS - 1)) {
        if (r.slotStamp[slot] != r.stamp) {
            r.slotStamp[slot] = r.stamp;
            r.slots[slot] = *count;
            std::copy(state, state + length, &r.states[size_t(*count) * length]);
            ++*count;
            return true;
        }
        if (std::equal(state, state + length, &r.states[size_t(r.slots[slot]) * length]))
            return false;
    }
}

// Nearest first: the state whose box nearest the link is nearest it.
void openState(RoomDeadlocks& r, int link, const uint16_t* state, int length, uint32_t index) {
    uint64_t nearest = 0xFFFF;
    size_t row = size_t(link) * r.rooms.roomOf.size();
    for (int i = 1; i < length; ++i)
        nearest = std::min<uint64_t>(nearest, r.exitDistance[row + state[i]]);
    r.open.push_back(nearest << 32 | index);
    std::push_heap(r.open.begin(), r.open.end(), std::greater<uint64_t>());
}

// The player's floor among the boxes searched, kept while a state's pushes
// are tried: its lowest square.
uint16_t walkState(Layout& l, RoomDeadlocks& r, int from) {
    return walk(*l.board, l.hasBox, r.line, from, r.reach, ++r.reachStamp);
}

// The search of the boxes `state` alone (player first, on its floor's
// lowest square), laid out in place of the position: whether every way of
// pushing them keeps them all in the part. A child keeps the square the
// player pushed from and is walked only when it is taken, so a state walks
// once rather than once for each push; taken, it is known again by its
// floor's lowest square.
bool trapped(Layout& l, RoomDeadlocks& r, int part, uint16_t* state, int length) {
    const Board& b = *l.board;
    int link = linkOfPart(part);
    ++r.stamp;
    r.open.clear();
    uint32_t count = 0;
    addState(r, state, length, &count);
    openState(r, link, state, length, 0);
    bool lost = true;
    while (!r.open.empty() && lost) {
        std::pop_heap(r.open.begin(), r.open.end(), std::greater<uint64_t>());
        uint32_t index = uint32_t(r.open.back());
        r.open.pop_back();
        std::copy(&r.states[size_t(index) * length], &r.states[size_t(index + 1) * length], state);
        putBoxes(l, state + 1, length - 1);
        uint16_t lowest = walkState(l, r, state[0]);
        bool fresh = true;
        if (lowest != state[0]) {
            state[0] = lowest;
            fresh = addState(r, state, length, &count);
            lost = count < ROOM_MOST_STATES;
        }
        for (int j = 1; j < length && lost && fresh; ++j)
            for (int d = 0; d < 4 && lost; ++d) {
                int box = state[j], to = box + b.offset[d], from = box - b.offset[d];
                if (r.reach[from] != r.reachStamp || b.wall[to] || l.hasBox[to] || b.dead[to])
                    continue;
                if (!inPart(r, part, to)) {
                    lost = false;
                    continue;
                }
                shiftBox(l, box, to);
                if (!freezeDeadlock(l, r.freeze, to, false)) {
                    uint16_t child[ROOM_MOST_BOXES + 1];
                    moveBox(state + 1, length - 1, j - 1, to, child + 1);
                    child[0] = uint16_t(box);
                    if (addState(r, child, length, &count)) {
                        lost = count < ROOM_MOST_STATES;
                        openState(r, link, child, length, count - 1);
                    }
                }
                shiftBox(l, to, box);
            }
        liftBoxes(l, state + 1, length - 1);
    }
    return lost;
}

// Answers already found, each under its state and part.
uint16_t* answerSlot(RoomDeadlocks& r, const uint16_t* state, int length, int part) {
    uint64_t hash = stateHash(r, state, length) ^ (uint64_t(part) * 0x9E3779B97F4A7C15ull);
    return &r.answers[(size_t(hash >> 24) & (ROOM_ANSWERS - 1)) * ROOM_RECORD];
}

uint16_t* answerFor(RoomDeadlocks& r, const uint16_t* state, int length, int part) {
    uint16_t* answer = answerSlot(r, state, length, part);
    bool found = answer[0] == length && answer[2] == part && std::equal(state, state + length, answer + 3);
    return found ? answer : nullptr;
}

void keepAnswer(RoomDeadlocks& r, const uint16_t* state, int length, int part, bool lost) {
    uint16_t* answer = answerSlot(r, state, length, part);
    answer[0] = uint16_t(length);
    answer[1] = lost;
    answer[2] = uint16_t(part);
    std::copy(state, state + length, answer + 3);
}

// Whether the part's boxes must get out and cannot.
bool partLost(Layout& l, RoomDeadlocks& r, const uint16_t* boxes, int part, int player) {
    const Board& b = *l.board;
    int link = linkOfPart(part);
    r.partBoxes.clear();
    int staying = 0;
    for (int i = 0; i < l.boxCount; ++i)
        if (inPart(r, part, boxes[i])) {
            r.partBoxes.push_back(boxes[i]);
            staying += canStay(b, r, part, boxes[i]);
        }
    int count = int(r.partBoxes.size()), goals = r.partGoals[part];
    if (count == 0 || (count <= goals && staying == count))
        return false;
    // Any of its boxes prove the part lost if more of them than can stay:
    // those that cannot first, then those nearest the link, which hem the
    // others in.
    int chosen = std::min(count, ROOM_MOST_BOXES);
    if (count > chosen) {
        const uint16_t* distance = &r.exitDistance[size_t(link) * b.squares];
        r.order.clear();
        for (uint16_t box : r.partBoxes)
            r.order.push_back(uint64_t(canStay(b, r, part, box)) << 32 | uint64_t(distance[box]) << 16 | box);
        std::sort(r.order.begin(), r.order.end());
        for (int i = 0; i < count; ++i)
            r.partBoxes[i] = uint16_t(r.order[i]);
    }
    if (chosen <= goals && staying == count)
        return false;
    uint16_t state[ROOM_MOST_BOXES + 1];
    state[0] = uint16_t(player);
    std::copy(r.partBoxes.begin(), r.partBoxes.begin() + chosen, state + 1);
    // Sorted by hand: a few squares, and std::sort on so short an array
    // trips the compiler's bounds warning.
    for (int i = 2; i <= chosen; ++i)
        for (int j = i; j > 1 && state[j] < state[j - 1]; --j)
            std::swap(state[j], state[j - 1]);
    int length = chosen + 1;
    // The answer is the same wherever the player stands on its floor among
    // these boxes alone: asked first by the square given, then by that
    // floor's lowest square, which needs a walk, it is kept by both.
    if (const uint16_t* given = answerFor(r, state, length, part))
        return given[1] != 0;
    uint16_t floor[ROOM_MOST_BOXES + 1], work[ROOM_MOST_BOXES + 1];
    std::copy(state, state + length, floor);
    l.hasBox.swap(r.smallBox);
    putBoxes(l, floor + 1, chosen);
    floor[0] = walkState(l, r, player);
    liftBoxes(l, floor + 1, chosen);
    const uint16_t* known = floor[0] != player ? answerFor(r, floor, length, part) : nullptr;
    bool lost;
    if (known) {
        lost = known[1] != 0;
    } else {
        std::copy(floor, floor + length, work);
        lost = trapped(l, r, part, work, length);
        keepAnswer(r, floor, length, part, lost);
    }
    l.hasBox.swap(r.smallBox);
    keepAnswer(r, state, length, part, lost);
    return lost;
}

}  // namespace

void startRoomDeadlocks(RoomDeadlocks& r, const Board& board) {
    const Board& b = board;
    findRooms(b, &r.rooms);
    const Rooms& rooms = r.rooms;
    int links = int(rooms.links.size());
    r.linksOf.assign(rooms.roomCount, {});
    for (int link = 0; link < links; ++link)
        for (int room : rooms.links[link].rooms)
            r.linksOf[room].push_back(link);
    r.partGoals.assign(size_t(links) * 4, 0);
    for (int part = 0; part < links * 4; ++part)
        for (uint16_t g : b.goals)
            r.partGoals[part] += inPart(r, part, g);
    r.canStay.assign(size_t(links) * 4 * b.squares, 0);
    // Steps from a link's doors, walls alone in the way.
    r.exitDistance.assign(size_t(links) * b.squares, UNREACHABLE);
    r.line.assign(b.squares, 0);
    for (int link = 0; link < links; ++link) {
        uint16_t* distance = &r.exitDistance[size_t(link) * b.squares];
        size_t tail = 0;
        for (uint16_t door : rooms.links[link].doors) {
            distance[door] = 0;
            r.line[tail++] = door;
        }
        for (size_t head = 0; head < tail; ++head)
            for (int d = 0; d < 4; ++d) {
                int next = r.line[head] + b.offset[d];
                if (!b.wall[next] && distance[next] == UNREACHABLE) {
                    distance[next] = uint16_t(distance[r.line[head]] + 1);
                    r.line[tail++] = uint16_t(next);
                }
            }
    }
    makeKeys(r.keys, b.squares);
    startFreeze(r.freeze, b.squares);
    r.smallBox.assign(b.squares, 0);
    r.states.assign(size_t(ROOM_MOST_STATES) * (ROOM_MOST_BOXES + 1), 0);
    r.slots.assign(ROOM_SLOTS, 0);
    startMarks(r.slotStamp, r.stamp, ROOM_SLOTS);
    r.open.reserve(ROOM_MOST_STATES);
    startMarks(r.reach, r.reachStamp, b.squares);
    r.answers.assign(ROOM_ANSWERS * ROOM_RECORD, 0);
}

uint64_t roomDeadlockBytes(const RoomDeadlocks& r) {
    return r.canStay.size() + r.exitDistance.size() * 2 + r.states.size() * 2 + r.answers.size() * 2 +
           uint64_t(ROOM_SLOTS) * 8 + r.keys.box.size() * 16;
}

bool roomDeadlock(Layout& l, RoomDeadlocks& r, const uint16_t* boxes, int square, int from, int player) {
    const Rooms& rooms = r.rooms;
    auto lost = [&](int part) {
        return (from < 0 || !inPart(r, part, from)) && partLost(l, r, boxes, part, player);
    };
    int room = rooms.roomOf[square];
    if (room >= 0) {
        for (int link : r.linksOf[room])
            if (lost(link * 4 + sideOfLink(rooms, link, square)))
                return true;
        return false;
    }
    int link = rooms.linkOf[square];
    return link >= 0 && (lost(link * 4 + 2) || lost(link * 4 + 3));
}
