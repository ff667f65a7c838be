// The build-time program that turns the pixel rules into the files the
// resource script names: SOL.bmp ... RIEN.bmp, SELECSOL.bmp ... SELECMUR.bmp,
// pictures.rc, which names each of them for the script, and editcratovan.ico,
// all in the folder given as its one argument. The pictures are never kept in
// git; this program is their one source.
#include <cstdio>
#include <string>
#include <vector>

#include "artwork.h"
#include "bitmap_file.h"

namespace {

Rgb tilePicture[TILE_SIZE * TILE_SIZE];
Rgb palettePicture[PALETTE_WIDTH * PALETTE_HEIGHT];
uint8_t iconIndices[ICON_SIZE][ICON_SIZE];
bool iconTransparent[ICON_SIZE][ICON_SIZE];

bool save(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes) {
    std::string path = folder + "/" + name;
    if (writeFile(path.c_str(), bytes)) return true;
    std::fprintf(stderr, "make_artwork: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_artwork FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    std::vector<uint8_t> bytes;

    std::string script;
    auto named = [&script](const char* name) {
        script += std::string(name) + " BITMAP \"" + name + ".bmp\"\n";
        return std::string(name) + ".bmp";
    };

    for (int t = 0; t < TILE_IMAGE_COUNT; ++t) {
        TileImage tile = static_cast<TileImage>(t);
        drawTile(tile, tilePicture, TILE_SIZE, 0, 0);
        // The wall is stored in two colours; every other tile in 24 bits.
        if (tile == TileImage::MUR) {
            encodeBitmap1(tilePicture, TILE_SIZE, TILE_SIZE, &bytes);
        } else {
            encodeBitmap24(tilePicture, TILE_SIZE, TILE_SIZE, &bytes);
        }
        if (!save(folder, named(TILE_NAMES[t]).c_str(), bytes)) return 1;
    }

    for (int p = 0; p < PALETTE_IMAGE_COUNT; ++p) {
        drawPalette(static_cast<PaletteImage>(p), palettePicture);
        encodeBitmap24(palettePicture, PALETTE_WIDTH, PALETTE_HEIGHT, &bytes);
        if (!save(folder, named(PALETTE_NAMES[p]).c_str(), bytes)) return 1;
    }

    if (!save(folder, "pictures.rc", std::vector<uint8_t>(script.begin(), script.end()))) return 1;

    drawIcon(iconIndices, iconTransparent);
    encodeIcon(iconIndices, iconTransparent, ICON_COLOURS, ICON_COLOUR_COUNT, &bytes);
    if (!save(folder, "editcratovan.ico", bytes)) return 1;
    return 0;
}
