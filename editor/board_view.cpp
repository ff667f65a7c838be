#include "board_view.h"

#include "../world/world_record.h"

static const TileImage tileOfCode[6] = {
    TileImage::SOL,     // 0 SOL
    TileImage::POINT,   // 1 POINT
    TileImage::PERSO,   // 2 PERSO
    TileImage::CAISSE,  // 3 CAISSE
    TileImage::MUR,     // 4 MUR
    TileImage::CAIPOINT // 5 CAIPOINT
};

bool tileForCode(int32_t code, TileImage* tile) {
    if (code < 0 || code > 5)
        return false;
    *tile = tileOfCode[code];
    return true;
}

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
