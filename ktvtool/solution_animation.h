// An animated PNG of a solution played on a board: the board as it starts,
// which is also what a program that plays no animation shows, then a frame
// for each move (or each push) holding only the tiles that changed, so that
// the file grows with the moves and not with the board.
#pragma once

#include <string>
#include <vector>

#include "board_picture.h"

// The frames an animation of moves has: the start, then one a move; or
// with perPush one a push, and one more for the steps after the last push.
int animationFrames(const std::string& moves, bool perPush);

// Plays moves (l u r d steps, L U R D pushes; spaces and line breaks
// skipped), which must be legal, on start: the board of the level rows,
// whose square (column, row) is start's cell (column, row). Writes the
// animation to path; false, with no file left, when it cannot be written.
bool writeSolutionAnimation(const TileGrid& start, const std::vector<std::string>& rows, const std::string& moves,
                            bool perPush, int delayMs, int scale, const char* path);
