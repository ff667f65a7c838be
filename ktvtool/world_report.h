// What ktvtool says about a world file: reading it as it is, whatever it
// holds, counting its pieces and finding what would keep it from being a
// sound, solvable world.
#pragma once

#include <string>
#include <vector>

#include "world/world_record.h"

struct LoadedWorld {
    WorldRecord record;  // zeros past the end of a short file
    long size;           // the file's length in bytes
};

// False, with a message, when the file cannot be read at all.
bool loadWorld(const std::string& path, LoadedWorld* world, std::string* error);

// Empty for a whole world file; else why it is none (size, then magic).
std::string notAWorld(const LoadedWorld& world);

// A world file begins with the magic or carries its extension; anything
// else is read as text.
bool looksLikeWorldFile(const std::string& path, const std::string& bytes);

// loadWorld for a world good enough to be shown or converted: whole, and
// with its magic.
bool loadWholeWorldFile(const std::string& path, LoadedWorld* world, std::string* error);

// The board cells that belong to the world: columns 0..width-1, rows
// 0..height-1, the record's bounds cut down to the 19 x 19 board.
int matrixWidth(const WorldRecord& record);
int matrixHeight(const WorldRecord& record);

// The name as stored, up to its zero or all 64 bytes, in Windows-1252.
std::string worldName(const WorldRecord& record);

// The name for a terminal: UTF-8, control bytes written as \xHH so that
// no name can move the cursor, change colours or end a line.
std::string shownName(const WorldRecord& record);

const char* pieceName(int32_t code);  // "SOL" .. "CAIPOINT", or nullptr

struct PieceCounts {
    int pieces[6];  // by PieceCode, inside the matrix
    int noPiece;    // cells inside the matrix holding another value
};
PieceCounts countPieces(const WorldRecord& record);

// What keeps a level from being played, on its rows as text ('#' '@' '+'
// '$' '*' '.' and ' '): the count of characters, boxes against targets, a
// box or target the character could never get to, whatever it pushes, and
// a box that can never leave its place off a target.
std::vector<std::string> playProblems(const std::vector<std::string>& rows);

// One sentence per problem, in the order a reader would fix them.
std::vector<std::string> worldProblems(const LoadedWorld& world);
