// PNG files written a row at a time, so that a picture of any size costs
// the memory of one row and the time of its pixels.
#pragma once

#include "resources/artwork.h"

// Fills row with the width pixels of row y, y from the top.
typedef void (*PictureRow)(int y, Rgb* row, const void* context);

// Writes a width x height picture to path, asking for each row once, in
// order. False on failure, with no file left behind.
bool writePng(const char* path, int width, int height, PictureRow rowOf, const void* context);
