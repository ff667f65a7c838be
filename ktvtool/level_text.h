// The plain-text level format shared across box-pushing games, to and from
// a world: '#' wall, '@' character, '$' box, '*' box on target, '.' target,
// space floor ('-' and '_' too when reading), an optional "Title: " line.
#pragma once

#include <string>

#include "world/world_record.h"

// The world's matrix as text, the title first. False, with a message naming
// the cell, when a cell holds a value that is no piece.
bool exportLevel(const WorldRecord& record, std::string* text, std::string* error);

struct Level {
    int width, height;  // of the board as read, 1..19
    int32_t cells[BOARD_SIZE][BOARD_SIZE];  // [row][column], floor past a ragged row's end
    bool hasTitle;
    std::string title;  // UTF-8, as written after "Title:"
};

// False, with a message naming the line and column, when the text holds no
// board or anything a world file cannot hold.
bool parseLevel(const std::string& text, Level* level, std::string* error);

// A fresh record of the level: bounds width - 1 and height - 1, the name as
// given (Windows-1252, at most 61 bytes), every cell beyond the board floor.
void recordOfLevel(const Level& level, const std::string& name, WorldRecord* record);
