// The one world being edited and the editor's live state. The record is at
// once the live model of the board and the byte image of a .ktv world file:
// saving writes it out whole, opening reads it back whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pieces.h"

const int GRID_SIZE = 20;   // the record's cells: columns and rows 0..19
const int BOARD_SIZE = 19;  // the cells the editor shows and edits: 0..18

// Little-endian, no padding: the layout of a .ktv file, byte for byte.
struct WorldRecord {
    char magic[3];         // "KTV"
    uint8_t reserved;      // no meaning; carried from the last file read
    int32_t lastColumn;    // the bounds as last saved or read
    int32_t lastRow;
    char name[64];         // Windows-1252, zero-terminated when it fits
    int32_t cells[GRID_SIZE][GRID_SIZE];  // [row][column]
};

const size_t WORLD_FILE_SIZE = 1676;
static_assert(sizeof(WorldRecord) == WORLD_FILE_SIZE, "a world file is 1676 bytes");
static_assert(offsetof(WorldRecord, magic) == 0, "magic at 0");
static_assert(offsetof(WorldRecord, reserved) == 3, "reserved at 3");
static_assert(offsetof(WorldRecord, lastColumn) == 4, "lastColumn at 4");
static_assert(offsetof(WorldRecord, lastRow) == 8, "lastRow at 8");
static_assert(offsetof(WorldRecord, name) == 12, "name at 12");
static_assert(offsetof(WorldRecord, cells) == 76, "cells at 76");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the record is written as it lies in memory, so the machine must be little-endian");

const int WORLD_NAME_LENGTH = 61;                     // the bytes of a name a save keeps
const int NAME_SAVE_COUNT = WORLD_NAME_LENGTH + 1;  // and its zero

// The bounds the editor gives a world: from SMALLEST_BOUND, the size
// lists' first entry, up; and NEW_WORLD_BOUND, one beyond the board's last
// index, for a world just created, which puts every board cell inside.
const int32_t SMALLEST_BOUND = 2;
const int32_t NEW_WORLD_BOUND = BOARD_SIZE;

// The matrix rule: (column, row) belongs to a world of these bounds,
// compared as signed, whatever values a file brought in.
inline bool insideBounds(int32_t lastColumn, int32_t lastRow, int column, int row) {
    return column <= lastColumn && row <= lastRow;
}

struct EditorState {
    int worldOpen;             // 1 while a world is being edited
    PaletteSlot selectedSlot;  // what a board press stamps
    int32_t lastColumn;        // live matrix bounds, compared as signed
    int32_t lastRow;
};

extern WorldRecord worldRecord;
extern EditorState editorState;

// The cell of (column, row), both 0..19; the record stores it at [row][column].
int32_t& cellAt(int column, int row);

// True when (column, row) lies in the live matrix of editorState.
bool insideMatrix(int column, int row);

// True when any of the 400 cells, row 19 and column 19 included, holds PERSO.
bool hasCharacter();

// Empties the 19 x 19 board; row 19 and column 19 and the rest of the record stay.
void clearCells();
