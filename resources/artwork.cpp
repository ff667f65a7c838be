// The pixel rules of the editor's pictures. Each tile is a predicate on its
// pixel, so the rules read as they are stated and a board renderer can draw
// a tile anywhere; the palette images are built from the tiles, and the
// icon from a few shapes and three hand-drawn letters.
#include "artwork.h"

#include <algorithm>
#include <cstdlib>

const char* const TILE_NAMES[TILE_IMAGE_COUNT] = {
    "SOL",       // TileImage::SOL
    "POINT",     // TileImage::POINT
    "PERSO",     // TileImage::PERSO
    "CAISSE",    // TileImage::CAISSE
    "MUR",       // TileImage::MUR
    "CAIPOINT",  // TileImage::CAIPOINT
    "RIEN",      // TileImage::RIEN
};

const char* const PALETTE_NAMES[PALETTE_IMAGE_COUNT] = {
    "SELECSOL",       // slot 0
    "SELECPOINT",     // slot 1
    "SELECCAISSE",    // slot 2
    "SELECCAIPOINT",  // slot 3
    "SELECPERSO",     // slot 4
    "SELECMUR",       // slot 5
};


namespace {

// The character's six black rectangles: x from, x to, y from, y to.
struct PersoRectangle {
    int left, right, top, bottom;
};
const PersoRectangle PERSO_RECTANGLES[] = {
    {11, 19, 1, 8},    // head
    {1, 5, 4, 8},      // left hand
    {25, 29, 4, 8},    // right hand
    {6, 10, 9, 13},    // left arm
    {20, 24, 9, 13},   // right arm
    {11, 19, 14, 28},  // body
};

bool inPointDisc(int x, int y) {
    int dx = std::abs(x - 15);
    int dy = std::abs(y - 15);
    return dx <= 8 && dy <= 8 && dx + dy <= 11;
}

bool inCaisse(int x, int y) {
    bool frame = x <= 1 || x >= 29 || y <= 1 || y >= 29;
    bool fallingDiagonal = std::abs(x - y) <= 1;
    bool risingDiagonal = x + y >= 29 && x + y <= 31;
    return frame || fallingDiagonal || risingDiagonal;
}

// On the black disc the cross would vanish; a grey pixel on each side of
// each diagonal keeps it visible.
bool onCaipointOutline(int x, int y) {
    return std::abs(x - y) == 2 || x + y == 28 || x + y == 32;
}

bool inPerso(int x, int y) {
    for (const PersoRectangle& r : PERSO_RECTANGLES) {
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return true;
    }
    return false;
}

// The selection frame, measured from its top-left corner: 49 x 43 pixels,
// a light outer line, a dark band 4 pixels wide at the sides and 2 high at
// top and bottom, and a light inner line. Returns false where the frame
// leaves the picture as it is.
const int FRAME_WIDTH = 49;
const int FRAME_HEIGHT = 43;
const int FRAME_LEFT = 25;
const int FRAME_TOP = 6;
const int SLOT_LEFT = 34;
const int SLOT_TOP = 12;
const int SLOT_PITCH = 49;

bool framePixel(int fx, int fy, Rgb* colour) {
    if (fx < 0 || fx >= FRAME_WIDTH || fy < 0 || fy >= FRAME_HEIGHT) return false;
    if (fx == 0 || fx == FRAME_WIDTH - 1 || fy == 0 || fy == FRAME_HEIGHT - 1) {
        *colour = FRAME_LIGHT;
        return true;
    }
    if (fx <= 4 || fx >= 44 || fy <= 2 || fy >= 40) {
        *colour = FRAME_DARK;
        return true;
    }
    if (fx == 5 || fx == 43 || fy == 3 || fy == 39) {
        *colour = FRAME_LIGHT;
        return true;
    }
    return false;
}

}  // namespace

Rgb tilePixel(TileImage tile, int x, int y) {
    switch (tile) {
    case TileImage::SOL:
        return TILE_GREY;
    case TileImage::RIEN:
        return TEAL;
    case TileImage::POINT:
        return inPointDisc(x, y) ? BLACK : TILE_GREY;
    case TileImage::CAISSE:
        return inCaisse(x, y) ? BLACK : TILE_GREY;
    case TileImage::CAIPOINT:
        if (inCaisse(x, y)) return BLACK;
        return inPointDisc(x, y) && !onCaipointOutline(x, y) ? BLACK : TILE_GREY;
    case TileImage::PERSO:
        return inPerso(x, y) ? BLACK : TILE_GREY;
    case TileImage::MUR:
        return x % 2 == 1 && y % 2 == 1 ? WHITE : BLACK;
    }
    return TILE_GREY;
}

void drawTile(TileImage tile, Rgb* picture, int width, int left, int top) {
    for (int y = 0; y < TILE_SIZE; ++y) {
        for (int x = 0; x < TILE_SIZE; ++x) {
            picture[(top + y) * width + left + x] = tilePixel(tile, x, y);
        }
    }
}

void drawPalette(PaletteImage image, Rgb* picture) {
    for (int i = 0; i < PALETTE_WIDTH * PALETTE_HEIGHT; ++i) picture[i] = PALETTE_GREY;
    for (int k = 0; k < PALETTE_SLOT_COUNT; ++k) {
        drawTile(paletteSlots[k].tile, picture, PALETTE_WIDTH, SLOT_LEFT, SLOT_TOP + SLOT_PITCH * k);
    }
    int frameTop = FRAME_TOP + SLOT_PITCH * static_cast<int>(image);
    for (int y = frameTop; y < frameTop + FRAME_HEIGHT; ++y) {
        for (int x = FRAME_LEFT; x < FRAME_LEFT + FRAME_WIDTH; ++x) {
            Rgb colour;
            if (framePixel(x - FRAME_LEFT, y - frameTop, &colour)) picture[y * PALETTE_WIDTH + x] = colour;
        }
    }
}

// ---- The icon ----

const Rgb ICON_COLOURS[ICON_COLOUR_COUNT] = {
    {0, 0, 0},        // 0 black
    {0, 102, 255},    // 1 blue
    {102, 204, 255},  // 2 light blue
    {0, 204, 102},    // 3 green
};

namespace {

const uint8_t ICON_BLACK = 0;
const uint8_t ICON_BLUE = 1;
const uint8_t ICON_LIGHT_BLUE = 2;
const uint8_t ICON_GREEN = 3;

// "KTV", the game's own three letters, across the middle band.
const int LETTER_HEIGHT = 10;
const int LETTER_TOP = 11;
const char* const LETTER_K[LETTER_HEIGHT] = {
    "XX...X", "XX..XX", "XX.XX.", "XXXX..", "XXX...",
    "XXX...", "XXXX..", "XX.XX.", "XX..XX", "XX...X",
};
const char* const LETTER_T[LETTER_HEIGHT] = {
    "XXXXXXX", "XXXXXXX", "..XXX..", "..XXX..", "..XXX..",
    "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX..",
};
const char* const LETTER_V[LETTER_HEIGHT] = {
    "XX...XX", "XX...XX", "XX...XX", ".XX.XX.", ".XX.XX.",
    ".XX.XX.", "..XXX..", "..XXX..", "...X...", "...X...",
};

void drawLetter(const char* const rows[LETTER_HEIGHT], int left, uint8_t colour,
                uint8_t indices[ICON_SIZE][ICON_SIZE]) {
    for (int y = 0; y < LETTER_HEIGHT; ++y) {
        for (int x = 0; rows[y][x] != '\0'; ++x) {
            if (rows[y][x] == 'X') indices[LETTER_TOP + y][left + x] = colour;
        }
    }
}

}  // namespace

void drawIcon(uint8_t indices[ICON_SIZE][ICON_SIZE], bool transparent[ICON_SIZE][ICON_SIZE]) {
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            // How far in from the nearest edge: the outlines and the planks
            // of the crate's faces are rings at fixed distances.
            int depth = std::min(std::min(x, y), std::min(ICON_SIZE - 1 - x, ICON_SIZE - 1 - y));
            uint8_t colour = ICON_BLACK;
            if (depth == 2) {
                colour = ICON_BLUE;
            } else if (depth == 3) {
                colour = ICON_LIGHT_BLUE;
            } else if (depth > 3) {
                bool diagonal = std::abs(x - y) <= 1 || std::abs(x + y - (ICON_SIZE - 1)) <= 1;
                if (!diagonal) colour = depth % 3 == 0 ? ICON_LIGHT_BLUE : ICON_GREEN;
            }
            indices[y][x] = colour;
            transparent[y][x] = false;
        }
    }

    // The middle band is black but for a green plate that carries the K.
    for (int y = LETTER_TOP; y < LETTER_TOP + LETTER_HEIGHT; ++y) {
        for (int x = 4; x <= 27; ++x) indices[y][x] = x <= 11 ? ICON_GREEN : ICON_BLACK;
    }
    drawLetter(LETTER_K, 5, ICON_BLACK, indices);
    drawLetter(LETTER_T, 13, ICON_LIGHT_BLUE, indices);
    drawLetter(LETTER_V, 20, ICON_GREEN, indices);

    // The mask keeps the crate opaque; only three corner pixels, black
    // anyway, let the desktop through.
    transparent[0][0] = true;
    transparent[0][ICON_SIZE - 1] = true;
    transparent[ICON_SIZE - 1][ICON_SIZE - 1] = true;
}
