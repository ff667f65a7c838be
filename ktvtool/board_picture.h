// Pictures of boards as the editor shows them: the editor's own tiles on a
// 32-pixel pitch with one-pixel seams, each pixel repeated scale times
// across and down, drawn a row at a time. A world's board is the editor's
// 19 x 19 cells with RIEN outside the matrix; a text level's is its own
// size, up to 64 x 64.
#pragma once

#include <string>
#include <vector>

#include "png_file.h"
#include "resources/artwork.h"
#include "world/world_record.h"

const int TILE_PITCH = 32;
const int BOARD_PICTURE_SIZE = BOARD_SIZE * TILE_PITCH - 1;  // the last tile ends at the edge
const int MAXIMUM_SCALE = 16;

// The seams show the board frame's background, the system's face colour:
// as measured on the editor running under Wine.
const Rgb SEAM = {245, 245, 245};

// The tile each cell shows, row after row from the top.
struct TileGrid {
    int columns, rows;
    std::vector<TileImage> tiles;
    TileImage& at(int column, int row) { return tiles[size_t(row) * columns + column]; }
};

// The pixels across (or down) a picture of cells tiles at scale.
inline int picturePixels(int cells, int scale) { return (cells * TILE_PITCH - 1) * scale; }

// The world's 19 x 19 cells; a value that is no piece shows the floor, as a
// freshly started editor would.
TileGrid worldGrid(const WorldRecord& record);

// A text level's rows ('#' '@' '+' '$' '*' '.' and floor), as wide as its
// longest row. The character on a goal is drawn as the character. Floor the
// character can never reach and that opens onto the edge of the text shows
// RIEN, as the editor shows the cells beyond its matrix: it is no part of
// the level, only the space around its walls.
TileGrid levelGrid(const std::vector<std::string>& rows);

// The tiles drawn once, as palette indices, for a grid's pictures.
struct BoardPainter {
    const TileGrid* grid;
    int scale;
    PngPalette palette;
    std::vector<uint8_t> tiles[TILE_IMAGE_COUNT];  // TILE_SIZE x TILE_SIZE indices each
    uint8_t seam;
    int left, top, width;  // of the frame being drawn, in pixels of the picture
};

void startPainter(BoardPainter* painter, const TileGrid& grid, int scale);

// A PictureRow for writeFrame, context a BoardPainter whose left, top and
// width place the frame in the picture (the whole width to start with).
void paintRow(int y, uint8_t* row, const void* context);

// Writes the grid as a still PNG. False when the file cannot be written.
bool writeBoardPicture(const TileGrid& grid, int scale, const char* path);

// The same PNG's bytes, for a page that carries its pictures inside it.
std::string boardPicturePng(const TileGrid& grid, int scale);
