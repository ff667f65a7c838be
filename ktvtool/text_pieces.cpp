/*
 * One table answers each lookup here by a scan from the top: by character for textPieceOf and the
 * box and target tests, by code for characterOfCode. A character outside the table is neither box
 * nor target.
 */
#include "text_pieces.h"

namespace {

const TextPiece PIECES[] = {
    {' ', SOL, TileImage::SOL, false, false},         {'.', POINT, TileImage::POINT, false, true},
    {'@', PERSO, TileImage::PERSO, false, false},     {'+', POINT, TileImage::PERSO, false, true},
    {'$', CAISSE, TileImage::CAISSE, true, false},    {'*', CAIPOINT, TileImage::CAIPOINT, true, true},
    {'#', MUR, TileImage::MUR, false, false},
};

}  // namespace

const TextPiece* textPieceOf(char c) {
    for (const TextPiece& piece : PIECES)
        if (piece.character == c)
            return &piece;
    return nullptr;
}

char characterOfCode(int32_t code) {
    // POINT has two rows, '.' and '+'; passing over '+' makes it come back as '.'.
    for (const TextPiece& piece : PIECES)
        if (piece.code == code && piece.character != '+')
            return piece.character;
    return 0;
}

bool isBoxCharacter(char c) {
    const TextPiece* piece = textPieceOf(c);
    return piece && piece->box;
}

bool isTargetCharacter(char c) {
    const TextPiece* piece = textPieceOf(c);
    return piece && piece->target;
}
