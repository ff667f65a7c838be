// The level as the search sees it: a grid padded with a wall all round, so
// no neighbour is ever off the grid, with squares the player can never reach
// turned into wall, and the tables measured once before searching.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Directions are 0 left, 1 up, 2 right, 3 down; (d + 2) % 4 is the opposite.
const uint16_t FAR = 0xFFFF;

struct Board {
    int width;
    int height;
    int squares;
    int offset[4];
    std::vector<uint8_t> wall;
    std::vector<uint8_t> goal;
    std::vector<uint8_t> dead;      // a box here can never reach a goal
    int player;
    std::vector<uint16_t> boxes;    // sorted
    std::vector<uint16_t> goals;
    bool hopeless;                  // a box fixed off a goal, or more boxes than goals
    // With a box on a square, which part of the rest of the floor each of its
    // four sides belongs to: sides of one part are equally good to push from.
    std::vector<uint8_t> side;      // [square * 4 + d], 255 for a wall
    // Pushes a box needs to reach each goal with the player on a given side,
    // other boxes ignored: [(square * 4 + d) * goals + goal].
    std::vector<uint16_t> distance;
    // The same with the player anywhere: [square * goals + goal].
    std::vector<uint16_t> anySide;
};

bool readBoard(const std::vector<std::string>& rows, Board* board, std::string* problem);
void measureBoard(Board* board);
// The solution in l u r d steps and L U R D pushes, given its pushes from
// the start as a box's square and the direction it goes.
std::string spellPushes(const Board& board, const std::vector<std::pair<int, int>>& pushes);
