#include "board_picture.h"

#include "editor/board_view.h"
#include "world_report.h"

std::vector<Rgb> drawBoard(const WorldRecord& record, int scale) {
    std::vector<Rgb> board(BOARD_PICTURE_SIZE * BOARD_PICTURE_SIZE, SEAM);
    for (int row = 0; row < BOARD_SIZE; ++row)
        for (int column = 0; column < BOARD_SIZE; ++column) {
            bool inside = column < matrixWidth(record) && row < matrixHeight(record);
            // A value that is no piece shows the floor, as a freshly
            // started editor would.
            TileImage tile = TileImage::SOL;
            if (!inside)
                tile = TileImage::RIEN;
            else
                tileForCode(record.cells[row][column], &tile);
            drawTile(tile, board.data(), BOARD_PICTURE_SIZE, 32 * column, 32 * row);
        }
    if (scale == 1)
        return board;
    int size = BOARD_PICTURE_SIZE * scale;
    std::vector<Rgb> scaled(size_t(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            scaled[size_t(y) * size + x] = board[(y / scale) * BOARD_PICTURE_SIZE + x / scale];
    return scaled;
}
