#include "board_picture.h"

#include <vector>

#include "png_file.h"
#include "world_report.h"

namespace {

struct BoardRows {
    TileImage tiles[BOARD_SIZE][BOARD_SIZE];
    Rgb pictures[TILE_IMAGE_COUNT][TILE_SIZE * TILE_SIZE];
    int scale;
};

void boardRow(int y, Rgb* row, const void* context) {
    const BoardRows& board = *static_cast<const BoardRows*>(context);
    int pictureY = y / board.scale, tileRow = pictureY / 32, tileY = pictureY % 32;
    for (int pictureX = 0; pictureX < BOARD_PICTURE_SIZE; ++pictureX) {
        int tileColumn = pictureX / 32, tileX = pictureX % 32;
        Rgb pixel = SEAM;
        if (tileX < TILE_SIZE && tileY < TILE_SIZE)
            pixel = board.pictures[int(board.tiles[tileRow][tileColumn])][tileY * TILE_SIZE + tileX];
        for (int k = 0; k < board.scale; ++k)
            *row++ = pixel;
    }
}

}  // namespace

bool writeBoardPicture(const WorldRecord& record, int scale, const char* path) {
    BoardRows board;
    board.scale = scale;
    for (int t = 0; t < TILE_IMAGE_COUNT; ++t)
        drawTile(TileImage(t), board.pictures[t], TILE_SIZE, 0, 0);
    for (int row = 0; row < BOARD_SIZE; ++row)
        for (int column = 0; column < BOARD_SIZE; ++column) {
            // A value that is no piece shows the floor, as a freshly
            // started editor would.
            TileImage tile = TileImage::SOL;
            if (!insideBounds(record.lastColumn, record.lastRow, column, row))
                tile = TileImage::RIEN;
            else
                tileForCode(record.cells[row][column], &tile);
            board.tiles[row][column] = tile;
        }
    int size = BOARD_PICTURE_SIZE * scale;
    return writePng(path, size, size, boardRow, &board);
}
