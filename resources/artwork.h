// The editor's pictures, drawn from their pixel rules: the seven board tiles,
// the six palette images and the program icon. This file owns the rules and
// the colours; writing them into files (bitmap_file.h) and compiling them
// into the program (editcratovan.rc) are done elsewhere. Nothing here touches
// the platform, so a tool that renders a whole board can call drawTile for
// each cell into a picture of its own.
#pragma once

#include <cstdint>

#include "../world/pieces.h"

// One pixel as the user sees it.
struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

const int TILE_SIZE = 31;
const int PALETTE_WIDTH = 99;
const int PALETTE_HEIGHT = 300;
const int ICON_SIZE = 32;

// The seven colours of the tiles and palette images; no other appears.
const Rgb TILE_GREY = {192, 192, 192};
const Rgb BLACK = {0, 0, 0};
const Rgb WHITE = {255, 255, 255};
const Rgb TEAL = {0, 128, 128};
const Rgb PALETTE_GREY = {128, 128, 128};
const Rgb FRAME_LIGHT = {128, 128, 255};
const Rgb FRAME_DARK = {0, 64, 128};

// The resource names, indexed by the enum's value.
extern const char* const TILE_NAMES[TILE_IMAGE_COUNT];
extern const char* const PALETTE_NAMES[PALETTE_IMAGE_COUNT];

// The colour of tile's pixel (x, y), both 0..30, y from the top.
Rgb tilePixel(TileImage tile, int x, int y);

// Draws tile with its top-left corner at (left, top) of a picture that is
// width pixels wide, stored row after row from the top. The tile must fit.
void drawTile(TileImage tile, Rgb* picture, int width, int left, int top);

// Fills picture, PALETTE_WIDTH x PALETTE_HEIGHT stored row after row from the
// top, with the whole palette and the frame around the slot image names.
void drawPalette(PaletteImage image, Rgb* picture);

// The icon is drawn in a few colours of its own: ICON_COLOURS[i] is the
// colour of index i. Its mask makes three corner pixels transparent.
const int ICON_COLOUR_COUNT = 4;
extern const Rgb ICON_COLOURS[ICON_COLOUR_COUNT];

// Fills indices[y][x] with colour indices and transparent[y][x] with the mask.
void drawIcon(uint8_t indices[ICON_SIZE][ICON_SIZE], bool transparent[ICON_SIZE][ICON_SIZE]);
