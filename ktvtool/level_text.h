// Worlds to and from the plain-text level format shared across box-pushing
// games: '#' wall, '@' character, '$' box, '*' box on target, '.' target,
// space floor, and a "Title: " line for the name.
#pragma once

#include <string>
#include <vector>

#include "level_collection.h"
#include "world/world_record.h"

// The world's matrix as text, the title first (none for an empty name),
// trailing floor trimmed. False, with a message naming the cell, when a cell
// holds a value that is no piece. *nameChanged is set when the name held
// control characters, written as '?' so that it stays on its line.
bool exportLevel(const WorldRecord& record, std::string* text, bool* nameChanged, std::string* error);

// The name a world keeps, in Windows-1252, from a UTF-8 text. False, with a
// message, for text that is no valid UTF-8 or holds a control character.
// A name the user gave is refused when Windows-1252 cannot write it or it
// is longer than a world holds; a title read from a text is made to fit,
// its unwritable characters as '?' and its end cut, each with a note.
bool worldNameOf(const std::string& utf8, bool given, std::string* name, std::vector<std::string>* notes,
                 std::string* error);

// Empty when the level fits the board; else its size against the board's.
std::string boardFitProblem(const TextLevel& level);

// A fresh world of a readable level: bounds width - 1 and height - 1, every
// cell beyond the board floor. A character on a target becomes the target
// with the character on the nearest floor it can walk to. False, with the
// reason, for a level the board or a world file cannot hold; *notes tells
// what was changed or looks wrong.
bool worldOfLevel(const TextLevel& level, const std::string& name, WorldRecord* record,
                  std::vector<std::string>* notes, std::string* error);
