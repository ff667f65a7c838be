// Mouse presses on the main window: fixed pixel bands turn a press into a
// palette slot or a board cell, and the two placement rules apply there.
#pragma once

#include "../world/pieces.h"

const int NO_BAND = -1;

// Every left-button press on the main window, in client pixels.
void pointerDown(unsigned short x, unsigned short y);

// The slot whose band holds y; y must lie inside the palette gate (176..476).
PaletteSlot hitTestPalette(unsigned short y);

// The column and row whose bands hold (x, y), each NO_BAND when none does.
void hitTestBoard(unsigned short x, unsigned short y, int* column, int* row);

// Chooses the piece to stamp, refusing a second character.
void selectSlot(PaletteSlot slot);

// Stamps the selected piece on a cell, inside the matrix and with at most
// one character.
void placePiece(int column, int row);
