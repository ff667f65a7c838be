// Room deadlocks: boxes that must get out of part of the floor and cannot.
// A link (board/rooms.h) cuts the floor in two, so the boxes on one side of it,
// with or without the link's own doors, end on that side's goals or cross
// the link. When more of them are there than goals, or some can reach none
// of its goals, one of them must cross; and as taking boxes away only frees
// the others, a small search of those boxes alone, every other box taken
// away, that exhausts without pushing any of them out proves the position
// lost. It gives up, and proves nothing, past a few boxes or a thousand
// positions, so it may miss a deadlock but never calls a solvable
// position lost.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/board/position.h"
#include "solver/board/rooms.h"
#include "solver/prune/deadlock.h"

struct RoomDeadlocks {
    Rooms rooms;
    std::vector<std::vector<int>> linksOf;  // [room]: the links beside it
    // The parts tested: [link * 4 + kind], kind's bit 0 the side, bit 1 with
    // the link's doors.
    std::vector<int> partGoals;
    std::vector<uint8_t> canStay;           // [part * squares + square]: 0 not yet known, 1 no, 2 yes
    std::vector<uint16_t> exitDistance;     // [link * squares + square]: steps to its nearest door
    std::vector<uint16_t> partBoxes;
    std::vector<uint64_t> order;            // a part's boxes by whether they can stay, then by their distance
    Keys keys;
    Freeze freeze;
    // The small search.
    std::vector<uint8_t> smallBox;          // swapped in for hasBox while it runs
    std::vector<uint16_t> states;           // [state * (boxes + 1)]: player, then boxes sorted
    std::vector<uint32_t> slots, slotStamp;  // a state's number + 1 by its hash, cleared by stamps
    uint32_t stamp;
    std::vector<uint64_t> open;             // distance << 32 | state, a heap, nearest first
    std::vector<uint32_t> reach;
    uint32_t reachStamp;
    std::vector<uint16_t> line;
    // Answers already found: [slot * ROOM_RECORD]: length, lost, part, then the state.
    std::vector<uint16_t> answers;
};

void startRoomDeadlocks(RoomDeadlocks& r, const Board& board);
// The bytes its tables take.
uint64_t roomDeadlockBytes(const RoomDeadlocks& r);

// Whether the box just moved onto `square` left the part of the floor it is
// in, or a part it closes, with boxes that must get out and cannot. The
// position is laid out in l.hasBox, its boxes `boxes` sorted, and `player`
// a square the player can walk to. With `from` the square the box came
// from, only the parts it came into are tested: a box moved within a part
// seldom traps it, and testing every part on every move cost the searches
// a fifth of their speed and more. With -1, every part it is in.
bool roomDeadlock(Layout& l, RoomDeadlocks& r, const uint16_t* boxes, int square, int from, int player);
