#include "solution_animation.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "text_pieces.h"

namespace {

const char MOVES[] = "lurd";
const int STEP[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};  // column, row

bool isMove(char c) { return c && strchr("lurdLURD", c); }


// The level as it is being played: what stays, the boxes and the character.
struct Play {
    TileGrid shown;                // the tiles of the last frame written
    std::vector<TileImage> ground; // each square without a box or the character
    std::vector<bool> box;
    int column, row;               // of the character
    std::vector<int> touched;      // squares moved from or to since the last frame
};

TileImage tileNow(const Play& play, int square) {
    if (square == play.row * play.shown.columns + play.column)
        return TileImage::PERSO;
    if (play.box[square])
        return play.ground[square] == TileImage::POINT ? TileImage::CAIPOINT : TileImage::CAISSE;
    return play.ground[square];
}

void startPlay(Play* play, const TileGrid& start, const std::vector<std::string>& rows) {
    play->shown = start;
    play->ground = start.tiles;
    play->box.assign(start.tiles.size(), false);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c) {
            char ch = rows[r][c];
            int square = r * start.columns + c;
            TileImage& ground = play->ground[square];
            if (ground == TileImage::PERSO || ground == TileImage::CAISSE || ground == TileImage::CAIPOINT)
                ground = isTargetCharacter(ch) ? TileImage::POINT : TileImage::SOL;
            play->box[square] = ch == '$' || ch == '*';
            if (ch == '@' || ch == '+') {
                play->column = c;
                play->row = r;
            }
        }
}

void makeMove(Play* play, char move) {
    const int* step = STEP[strchr(MOVES, tolower(move)) - MOVES];
    int columns = play->shown.columns;
    play->touched.push_back(play->row * columns + play->column);
    play->column += step[0];
    play->row += step[1];
    int square = play->row * columns + play->column;
    play->touched.push_back(square);
    if (isupper(move)) {
        int to = square + step[1] * columns + step[0];
        play->box[square] = false;
        play->box[to] = true;
        play->touched.push_back(to);
    }
}

// The next frame: the smallest rectangle of tiles holding every tile that
// changed, and the character, so that no frame is ever empty.
bool writeChanges(Play* play, PngFile* png, BoardPainter* painter, int delayMs) {
    int columns = play->shown.columns;
    int left = play->column, right = play->column, top = play->row, bottom = play->row;
    for (int square : play->touched) {
        TileImage tile = tileNow(*play, square);
        if (play->shown.tiles[square] == tile)
            continue;
        play->shown.tiles[square] = tile;
        left = std::min(left, square % columns);
        right = std::max(right, square % columns);
        top = std::min(top, square / columns);
        bottom = std::max(bottom, square / columns);
    }
    play->shown.tiles[play->row * columns + play->column] = TileImage::PERSO;
    play->touched.clear();
    int scale = painter->scale;
    painter->left = left * TILE_PITCH * scale;
    painter->top = top * TILE_PITCH * scale;
    painter->width = picturePixels(right + 1, scale) - painter->left;
    int height = picturePixels(bottom + 1, scale) - painter->top;
    return writeFrame(png, painter->left, painter->top, painter->width, height, delayMs, paintRow, painter);
}

}  // namespace

int animationFrames(const std::string& moves, bool perPush) {
    int frames = 1;
    bool stepsLeft = false;
    for (char move : moves) {
        if (!isMove(move))
            continue;
        bool push = isupper(move);
        if (!perPush || push)
            ++frames;
        stepsLeft = perPush && !push;
    }
    return frames + (stepsLeft ? 1 : 0);
}

bool writeSolutionAnimation(const TileGrid& start, const std::vector<std::string>& rows, const std::string& moves,
                            bool perPush, int delayMs, int scale, const char* path) {
    Play play;
    startPlay(&play, start, rows);
    BoardPainter painter;
    startPainter(&painter, play.shown, scale);
    int width = picturePixels(start.columns, scale), height = picturePixels(start.rows, scale);
    PngFile png;
    startPng(&png, path, width, height, painter.palette, animationFrames(moves, perPush));
    writeFrame(&png, 0, 0, width, height, delayMs, paintRow, &painter);
    bool stepsLeft = false;
    for (char move : moves) {
        if (!isMove(move))
            continue;
        makeMove(&play, move);
        stepsLeft = perPush && !isupper(move);
        if (!stepsLeft)
            writeChanges(&play, &png, &painter, delayMs);
    }
    if (stepsLeft)
        writeChanges(&play, &png, &painter, delayMs);
    return finishPng(&png);
}
