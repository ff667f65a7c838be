// The board and palette as the user sees them. The logic never draws: it
// names the picture each cell and the palette show. The three operations
// below are the platform's (shell/ over Win32, a recording layer in the
// tests); refreshBoard is the logic's own.
#pragma once

#include "../world/pieces.h"

// The cell (column, row), both 0..18, shows image from now on.
void showCellImage(int column, int row, TileImage image);

// The palette shows image from now on.
void showPaletteImage(PaletteImage image);

// Destroys the 361 cell controls; the view is not used after it.
void destroyCells();

// Trims every board cell outside the matrix to SOL and shows RIEN there,
// and shows every cell inside its piece again. A value that is no piece
// keeps both its cell and its image.
void refreshBoard();
