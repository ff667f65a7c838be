// A picture of a world's board as the editor shows it: the editor's own
// tiles on a 32-pixel pitch, RIEN outside the matrix, one-pixel seams.
#pragma once

#include <vector>

#include "resources/artwork.h"
#include "world/world_record.h"

const int BOARD_PICTURE_SIZE = BOARD_SIZE * 32 - 1;  // the last tile ends at the edge

// The seams show the board frame's background, the system's face colour.
const Rgb SEAM = {212, 208, 200};

// BOARD_PICTURE_SIZE squared pixels, row after row from the top, each pixel
// repeated scale times across and down.
std::vector<Rgb> drawBoard(const WorldRecord& record, int scale);
