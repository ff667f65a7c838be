// The windows, the menu and the bitmaps of the one main window. main.cpp
// creates and loads them all once at start-up; win32_platform.cpp carries
// out the logic's requests on them. None is freed before the process ends,
// except the cells, which destroyCells takes down at the end.
#pragma once

#include "win32.h"

#include "world/pieces.h"
#include "world/world_record.h"

extern HWND mainWindow;
extern HMENU mainMenu;
extern HWND nameField;
extern HWND widthList;
extern HWND heightList;
extern HWND paletteWindow;
extern HWND boardFrame;
extern HWND applyButton;

// [column][row], the transpose of the record's cells; column 19 and row 19
// have no control and stay empty.
extern HWND cellWindows[GRID_SIZE][GRID_SIZE];

// Indexed by the TileImage and PaletteImage they draw.
extern HBITMAP tileBitmaps[TILE_IMAGE_COUNT];
extern HBITMAP paletteBitmaps[PALETTE_IMAGE_COUNT];
