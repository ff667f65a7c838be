#include "pieces.h"

static const TileImage tileOfCode[6] = {
    TileImage::SOL,      // 0 SOL
    TileImage::POINT,    // 1 POINT
    TileImage::PERSO,    // 2 PERSO
    TileImage::CAISSE,   // 3 CAISSE
    TileImage::MUR,      // 4 MUR
    TileImage::CAIPOINT, // 5 CAIPOINT
};

bool tileForCode(int32_t code, TileImage* tile) {
    if (code < 0 || code > 5)
        return false;
    *tile = tileOfCode[code];
    return true;
}
