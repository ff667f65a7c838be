// A picture of a world's board as the editor shows it: the editor's own
// tiles on a 32-pixel pitch, RIEN outside the matrix, one-pixel seams.
#pragma once

#include "resources/artwork.h"
#include "world/world_record.h"

const int BOARD_PICTURE_SIZE = BOARD_SIZE * 32 - 1;  // the last tile ends at the edge
const int MAXIMUM_SCALE = 16;

// The seams show the board frame's background, the system's face colour:
// as measured on the editor running under Wine.
const Rgb SEAM = {245, 245, 245};

// Writes the board as a PNG of BOARD_PICTURE_SIZE * scale pixels square,
// each pixel repeated scale times across and down, drawn a row at a time.
// False when the file cannot be written.
bool writeBoardPicture(const WorldRecord& record, int scale, const char* path);
