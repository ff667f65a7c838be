#include "board_picture.h"

#include <algorithm>

#include "text_pieces.h"
#include "world_report.h"

namespace {

TileImage tileOfCharacter(char c) {
    const TextPiece* piece = textPieceOf(c);
    return piece ? piece->tile : TileImage::SOL;
}

// Marks, from the seeds, every square that open lets a walk reach.
void spread(int columns, int rows, std::vector<int> todo, std::vector<bool>& marked,
            bool (*open)(int square, const void* context), const void* context) {
    for (int square : todo)
        marked[square] = true;
    while (!todo.empty()) {
        int square = todo.back();
        todo.pop_back();
        int column = square % columns, row = square / columns;
        const int next[4][2] = {{column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= columns || n[1] < 0 || n[1] >= rows)
                continue;
            int neighbour = n[1] * columns + n[0];
            if (!marked[neighbour] && open(neighbour, context)) {
                marked[neighbour] = true;
                todo.push_back(neighbour);
            }
        }
    }
}

struct LevelSquares {
    std::vector<char> squares;
    std::vector<bool> reached;  // by the character
};

bool notWall(int square, const void* context) {
    return static_cast<const LevelSquares*>(context)->squares[square] != '#';
}

bool unreachedFloor(int square, const void* context) {
    const LevelSquares& level = *static_cast<const LevelSquares*>(context);
    return level.squares[square] == ' ' && !level.reached[square];
}

}  // namespace

TileGrid worldGrid(const WorldRecord& record) {
    TileGrid grid = {BOARD_SIZE, BOARD_SIZE, std::vector<TileImage>(BOARD_SIZE * BOARD_SIZE)};
    for (int row = 0; row < BOARD_SIZE; ++row)
        for (int column = 0; column < BOARD_SIZE; ++column) {
            TileImage tile = TileImage::SOL;
            if (!insideBounds(record.lastColumn, record.lastRow, column, row))
                tile = TileImage::RIEN;
            else
                tileForCode(record.cells[row][column], &tile);
            grid.at(column, row) = tile;
        }
    return grid;
}

TileGrid levelGrid(const std::vector<std::string>& rows) {
    int columns = 0, height = int(rows.size());
    for (const std::string& row : rows)
        columns = std::max(columns, int(row.size()));
    LevelSquares level;
    level.squares.assign(size_t(columns) * height, ' ');
    level.reached.assign(level.squares.size(), false);
    std::vector<int> player, edge;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < columns; ++c) {
            int square = r * columns + c;
            if (c < int(rows[r].size()))
                level.squares[square] = rows[r][c];
            if (level.squares[square] == '@' || level.squares[square] == '+')
                player.push_back(square);
        }
    spread(columns, height, player, level.reached, notWall, &level);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < columns; ++c) {
            int square = r * columns + c;
            bool onEdge = r == 0 || c == 0 || r == height - 1 || c == columns - 1;
            if (onEdge && unreachedFloor(square, &level))
                edge.push_back(square);
        }
    std::vector<bool> outside(level.squares.size(), false);
    spread(columns, height, edge, outside, unreachedFloor, &level);

    TileGrid grid = {columns, height, std::vector<TileImage>(level.squares.size())};
    for (size_t square = 0; square < level.squares.size(); ++square)
        grid.tiles[square] = outside[square] ? TileImage::RIEN : tileOfCharacter(level.squares[square]);
    return grid;
}

void startPainter(BoardPainter* painter, const TileGrid& grid, int scale) {
    painter->grid = &grid;
    painter->scale = scale;
    painter->palette.clear();
    // The palette is every colour the tiles are drawn in, found by drawing
    // them, so that it follows the artwork whatever colours it takes.
    auto indexOf = [painter](Rgb colour) {
        PngPalette& palette = painter->palette;
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i].red == colour.red && palette[i].green == colour.green && palette[i].blue == colour.blue)
                return uint8_t(i);
        palette.push_back(colour);
        return uint8_t(palette.size() - 1);
    };
    painter->seam = indexOf(SEAM);
    Rgb pixels[TILE_SIZE * TILE_SIZE];
    for (int t = 0; t < TILE_IMAGE_COUNT; ++t) {
        drawTile(TileImage(t), pixels, TILE_SIZE, 0, 0);
        painter->tiles[t].resize(TILE_SIZE * TILE_SIZE);
        for (int i = 0; i < TILE_SIZE * TILE_SIZE; ++i)
            painter->tiles[t][i] = indexOf(pixels[i]);
    }
    painter->left = painter->top = 0;
    painter->width = picturePixels(grid.columns, scale);
}

void paintRow(int y, uint8_t* row, const void* context) {
    const BoardPainter& painter = *static_cast<const BoardPainter*>(context);
    int pictureY = (painter.top + y) / painter.scale, tileRow = pictureY / TILE_PITCH, tileY = pictureY % TILE_PITCH;
    const TileImage* tiles = &painter.grid->tiles[size_t(tileRow) * painter.grid->columns];
    for (int x = painter.left; x < painter.left + painter.width; ++x) {
        int pictureX = x / painter.scale, tileX = pictureX % TILE_PITCH;
        uint8_t pixel = painter.seam;
        if (tileX < TILE_SIZE && tileY < TILE_SIZE)
            pixel = painter.tiles[int(tiles[pictureX / TILE_PITCH])][tileY * TILE_SIZE + tileX];
        *row++ = pixel;
    }
}

bool writeBoardPicture(const TileGrid& grid, int scale, const char* path) {
    BoardPainter painter;
    startPainter(&painter, grid, scale);
    return writePng(path, picturePixels(grid.columns, scale), picturePixels(grid.rows, scale), painter.palette,
                    paintRow, &painter);
}

std::string boardPicturePng(const TileGrid& grid, int scale) {
    BoardPainter painter;
    startPainter(&painter, grid, scale);
    std::string bytes;
    writePngInMemory(&bytes, picturePixels(grid.columns, scale), picturePixels(grid.rows, scale), painter.palette,
                     paintRow, &painter);
    return bytes;
}
