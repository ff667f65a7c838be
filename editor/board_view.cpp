#include "board_view.h"

#include "../world/world_record.h"

void refreshBoard() {
    for (int row = 0; row < BOARD_SIZE; ++row) {
        for (int column = 0; column < BOARD_SIZE; ++column) {
            if (!insideMatrix(column, row)) {
                cellAt(column, row) = SOL;
                showCellImage(column, row, TileImage::RIEN);
                continue;
            }
            TileImage tile;
            if (tileForCode(cellAt(column, row), &tile))
                showCellImage(column, row, tile);
        }
    }
}
