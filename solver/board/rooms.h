// The floor as rooms joined by links. A door is a floor square with just
// two floor squares beside it, whose loss cuts the floor in two: a box
// standing there closes a passage one square wide, and can at most be pushed
// along it, so which side of the box the player is on is all that matters
// there. A link is a run of doors side by side, one passage; a room is what
// the floor falls into once its doors are taken away. As every door cuts
// the floor, each link joins exactly two rooms, and the rooms and links make
// a tree: a link cuts the floor into the side below it and the side above.
// Worked out from the walls alone, once before a search of the level.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/board/board.h"

struct RoomLink {
    std::vector<uint16_t> doors;  // in order along the passage
    int rooms[2];                 // the room above it, then the room below it
};

struct Rooms {
    int roomCount;
    std::vector<int> roomOf;  // [square]: its room; -1 for a wall or a door
    std::vector<int> linkOf;  // [square]: the link of a door; -1 for any other square
    std::vector<RoomLink> links;
    std::vector<int> roomGoals;  // [room]: the goals in it
    // The tree rooted at room 0, each room's subtree one interval of the
    // order it was entered in, so which side of a link a square is on
    // takes no walk: [room].
    std::vector<int> entered, left;
};

void findRooms(const Board& b, Rooms* rooms);

// How many links have a box on one of their doors, the boxes marked in
// `hasBox`: each is a passage closed between two rooms.
int blockedLinks(const Rooms& r, const std::vector<uint8_t>& hasBox);

// Which side of link `link` a floor square is on: 1 below it (the side of
// its rooms[1]), 0 above it, -1 on one of its own doors or a wall.
inline int sideOfLink(const Rooms& r, int link, int square) {
    int room = r.roomOf[square];
    if (room < 0) {
        int other = r.linkOf[square];
        if (other < 0 || other == link)
            return -1;
        room = r.links[other].rooms[1];  // the doors of a link are on the side of its lower room
    }
    int below = r.links[link].rooms[1];
    return r.entered[room] >= r.entered[below] && r.entered[room] < r.left[below] ? 1 : 0;
}
