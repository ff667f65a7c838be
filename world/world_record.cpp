#include "world_record.h"

// Zero-filled at start: a record never saved or read has three zero bytes of
// magic and every cell on floor.
WorldRecord worldRecord;
EditorState editorState = {0, 0, 19, 19};

int32_t& cellAt(int column, int row) {
    return worldRecord.cells[row][column];
}

bool insideMatrix(int column, int row) {
    return insideBounds(editorState.lastColumn, editorState.lastRow, column, row);
}

bool hasCharacter() {
    for (int row = 0; row < GRID_SIZE; ++row)
        for (int column = 0; column < GRID_SIZE; ++column)
            if (cellAt(column, row) == PERSO)
                return true;
    return false;
}

void clearCells() {
    for (int row = 0; row < BOARD_SIZE; ++row)
        for (int column = 0; column < BOARD_SIZE; ++column)
            cellAt(column, row) = SOL;
}
