// The plain-text format's characters and what each stands for: the piece a
// world holds for it, the tile it is drawn with, and whether it is a box or
// a target. Reading, writing and drawing levels all look here.
#pragma once

#include <cstdint>

#include "world/pieces.h"

struct TextPiece {
    char character;
    int32_t code;     // in a world; a character on a target is the target, the character set down beside it
    TileImage tile;
    bool box, target;
};

// The piece of a board character; null for anything else. Floor is ' ' (a
// reader turns '-' and '_' into it first).
const TextPiece* textPieceOf(char c);

// The board character of a world's piece; 0 for a value that is no piece.
char characterOfCode(int32_t code);

bool isBoxCharacter(char c);
bool isTargetCharacter(char c);
