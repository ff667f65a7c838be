// The vocabulary every part of the editor shares: the six pieces a cell can
// hold, the six palette slots through which the user picks them, and the names
// of the pictures that show them. Nothing here touches the platform.
#pragma once

#include <cstdint>

// The value stored in a cell, and written to the world file as is.
// A file may bring in any other 32-bit value; such a value is no piece.
enum PieceCode : int32_t {
    SOL = 0,       // floor
    POINT = 1,     // target square
    PERSO = 2,     // the character
    CAISSE = 3,    // box
    MUR = 4,       // wall
    CAIPOINT = 5,  // box standing on a target square
};

// The 31 x 31 board tiles, named like the bitmaps that draw them.
// RIEN is the teal tile of a cell outside the matrix.
enum class TileImage { SOL, POINT, PERSO, CAISSE, MUR, CAIPOINT, RIEN };
const int TILE_IMAGE_COUNT = 7;

// The tile of a piece code; false for a value that is no piece.
bool tileForCode(int32_t code, TileImage* tile);

// The six 99 x 300 palette pictures, each framing one slot.
enum class PaletteImage { SELECSOL, SELECPOINT, SELECCAISSE, SELECCAIPOINT, SELECPERSO, SELECMUR };
const int PALETTE_IMAGE_COUNT = 6;

// A position in the palette, 0 at the top. Slots and codes differ from
// slot 2 on, so a slot is only ever turned into a code through the table.
typedef int PaletteSlot;
const int PALETTE_SLOT_COUNT = 6;
const PaletteSlot PERSO_SLOT = 4;

struct PaletteSlotInfo {
    PieceCode code;      // what placing the slot writes into a cell
    TileImage tile;      // what the stamped cell shows
    PaletteImage image;  // the palette picture with this slot framed
};

const PaletteSlotInfo paletteSlots[PALETTE_SLOT_COUNT] = {
    {SOL,      TileImage::SOL,      PaletteImage::SELECSOL},
    {POINT,    TileImage::POINT,    PaletteImage::SELECPOINT},
    {CAISSE,   TileImage::CAISSE,   PaletteImage::SELECCAISSE},
    {CAIPOINT, TileImage::CAIPOINT, PaletteImage::SELECCAIPOINT},
    {PERSO,    TileImage::PERSO,    PaletteImage::SELECPERSO},
    {MUR,      TileImage::MUR,      PaletteImage::SELECMUR},
};
