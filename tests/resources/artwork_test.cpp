// Checks the picture files that the build drew, read back byte by byte the
// way the resource compiler and Windows read them: the headers, the pixel
// rules of the seven tiles, the six palette images and the icon.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Colour {
    int red, green, blue;
    bool operator==(const Colour& o) const { return red == o.red && green == o.green && blue == o.blue; }
    bool operator!=(const Colour& o) const { return !(*this == o); }
};

const Colour TILE_GREY = {192, 192, 192};
const Colour BLACK = {0, 0, 0};
const Colour WHITE = {255, 255, 255};
const Colour TEAL = {0, 128, 128};
const Colour PALETTE_GREY = {128, 128, 128};
const Colour FRAME_LIGHT = {128, 128, 255};
const Colour FRAME_DARK = {0, 64, 128};
const Colour SEVEN_COLOURS[] = {TILE_GREY, BLACK, WHITE, TEAL, PALETTE_GREY, FRAME_LIGHT, FRAME_DARK};

const char* const TILES[] = {"SOL", "POINT", "CAISSE", "CAIPOINT", "PERSO", "MUR", "RIEN"};
// In palette order: slot k shows PALETTE_TILES[k] and SELEC_NAMES[k] frames slot k.
const char* const PALETTE_TILES[] = {"SOL", "POINT", "CAISSE", "CAIPOINT", "PERSO", "MUR"};
const char* const SELEC_NAMES[] = {"SELECSOL",   "SELECPOINT", "SELECCAISSE",
                                   "SELECCAIPOINT", "SELECPERSO", "SELECMUR"};

std::vector<uint8_t> readFile(const std::string& name) {
    std::string path = std::string(ARTWORK_DIR) + "/" + name;
    std::vector<uint8_t> bytes;
    FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) return bytes;
    int c;
    while ((c = std::fgetc(stream)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(stream);
    return bytes;
}

uint32_t u16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

// A picture as shown on screen: pixels[y][x], y from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;
    Colour at(int x, int y) const { return pixels[y * width + x]; }
};

// Decodes a .bmp of 24 or 1 bits; fails the test and returns an empty
// picture when the file is missing or of another kind.
Picture readBitmap(const std::string& name) {
    Picture picture;
    std::vector<uint8_t> b = readFile(name + ".bmp");
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        ADD_FAILURE() << name << ".bmp is missing or no bitmap";
        return picture;
    }
    int width = static_cast<int32_t>(u32(b, 18));
    int height = static_cast<int32_t>(u32(b, 22));
    int bits = u16(b, 28);
    uint32_t offset = u32(b, 10);
    int rowBytes = (width * bits + 31) / 32 * 4;
    if ((bits != 24 && bits != 1) || height <= 0 || offset + size_t(rowBytes) * height > b.size()) {
        ADD_FAILURE() << name << ".bmp has a layout this test does not read";
        return picture;
    }
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        size_t row = offset + size_t(rowBytes) * (height - 1 - y);  // bottom-up
        for (int x = 0; x < width; ++x) {
            Colour c;
            if (bits == 24) {
                size_t p = row + 3 * x;
                c = {b[p + 2], b[p + 1], b[p]};
            } else {
                int index = (b[row + x / 8] >> (7 - x % 8)) & 1;
                size_t q = 54 + 4 * index;
                c = {b[q + 2], b[q + 1], b[q]};
            }
            picture.pixels[y * width + x] = c;
        }
    }
    return picture;
}

int countColour(const Picture& p, Colour c) {
    int n = 0;
    for (const Colour& pixel : p.pixels) n += pixel == c;
    return n;
}

// ---- Headers ----

struct HeaderCase {
    const char* name;
    int width, height, bits, colourTable, rowBytes;
};
const HeaderCase HEADER_CASES[] = {
    {"SOL", 31, 31, 24, 0, 96},        {"POINT", 31, 31, 24, 0, 96},        {"CAISSE", 31, 31, 24, 0, 96},
    {"CAIPOINT", 31, 31, 24, 0, 96},   {"PERSO", 31, 31, 24, 0, 96},        {"RIEN", 31, 31, 24, 0, 96},
    {"MUR", 31, 31, 1, 2, 4},          {"SELECSOL", 99, 300, 24, 0, 300},   {"SELECPOINT", 99, 300, 24, 0, 300},
    {"SELECCAISSE", 99, 300, 24, 0, 300}, {"SELECCAIPOINT", 99, 300, 24, 0, 300},
    {"SELECPERSO", 99, 300, 24, 0, 300},  {"SELECMUR", 99, 300, 24, 0, 300},
};

TEST(ArtworkHeaders, EveryBitmapHasTheFixedHeaderAndZeroPadding) {
    for (const HeaderCase& c : HEADER_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> b = readFile(std::string(c.name) + ".bmp");
        uint32_t pixelBytes = c.rowBytes * c.height;
        uint32_t resourceBytes = 40 + 4 * c.colourTable + pixelBytes;
        ASSERT_EQ(b.size(), 14 + resourceBytes);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(u32(b, 2), b.size());
        EXPECT_EQ(u32(b, 10), 14 + 40 + 4u * c.colourTable);
        EXPECT_EQ(u32(b, 14), 40u);
        EXPECT_EQ(u32(b, 18), uint32_t(c.width));
        EXPECT_EQ(u32(b, 22), uint32_t(c.height));  // positive: bottom-up
        EXPECT_EQ(u16(b, 26), 1u);
        EXPECT_EQ(u16(b, 28), uint32_t(c.bits));
        EXPECT_EQ(u32(b, 30), 0u);  // BI_RGB
        EXPECT_EQ(u32(b, 34), pixelBytes);
        EXPECT_EQ(u32(b, 38), 3780u);
        EXPECT_EQ(u32(b, 42), 3780u);
        EXPECT_EQ(u32(b, 46), 0u);
        EXPECT_EQ(u32(b, 50), 0u);
        if (c.colourTable == 2) {
            EXPECT_EQ(u32(b, 54), 0x00000000u);  // 0 black
            EXPECT_EQ(u32(b, 58), 0x00FFFFFFu);  // 1 white
        }
        size_t used = (size_t(c.width) * c.bits + 7) / 8;
        size_t first = u32(b, 10);
        for (int row = 0; row < c.height; ++row) {
            for (size_t i = used; i < size_t(c.rowBytes); ++i) {
                // For MUR the spare low bits of the last used byte count too.
                ASSERT_EQ(b[first + row * c.rowBytes + i], 0) << "row " << row << " byte " << i;
            }
            if (c.bits == 1) {
                ASSERT_EQ(b[first + row * c.rowBytes + 3] & 0x01, 0) << "row " << row;
            }
        }
    }
}

TEST(ArtworkColours, OnlyTheSevenColoursAppear) {
    const char* const names[] = {"SOL",      "POINT",      "CAISSE",      "CAIPOINT",      "PERSO",      "MUR",
                                 "RIEN",     "SELECSOL",   "SELECPOINT",  "SELECCAISSE",   "SELECCAIPOINT",
                                 "SELECPERSO", "SELECMUR"};
    for (const char* name : names) {
        Picture p = readBitmap(name);
        int known = 0;
        for (const Colour& c : SEVEN_COLOURS) known += countColour(p, c);
        EXPECT_EQ(known, int(p.pixels.size())) << name;
    }
}

// ---- Tiles ----

TEST(ArtworkTiles, SolAndRienAreEachOneColour) {
    EXPECT_EQ(countColour(readBitmap("SOL"), TILE_GREY), 31 * 31);
    EXPECT_EQ(countColour(readBitmap("RIEN"), TEAL), 31 * 31);
}

TEST(ArtworkTiles, MurHas225WhiteDotsAtOddPositionsOnBlack) {
    Picture mur = readBitmap("MUR");
    ASSERT_EQ(mur.pixels.size(), 31u * 31u);
    EXPECT_EQ(countColour(mur, WHITE), 225);
    EXPECT_EQ(countColour(mur, BLACK), 31 * 31 - 225);
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 31; ++x) {
            if (mur.at(x, y) == WHITE) {
                EXPECT_TRUE(x % 2 == 1 && y % 2 == 1) << x << "," << y;
            }
        }
    }
}

// The disc's black run in each row: width, centred on x = 15.
const int POINT_ROW_WIDTHS[31] = {
    0, 0, 0, 0, 0, 0, 0,            // y 0..6
    7, 9, 11, 13, 15,               // y 7..11
    17, 17, 17, 17, 17, 17, 17,     // y 12..18
    15, 13, 11, 9, 7,               // y 19..23
    0, 0, 0, 0, 0, 0, 0,            // y 24..30
};

TEST(ArtworkTiles, PointIsAnOctagonalDiscOnGrey) {
    Picture point = readBitmap("POINT");
    ASSERT_EQ(point.pixels.size(), 31u * 31u);
    for (int y = 0; y < 31; ++y) {
        int half = POINT_ROW_WIDTHS[y] / 2;
        for (int x = 0; x < 31; ++x) {
            bool inRun = POINT_ROW_WIDTHS[y] > 0 && std::abs(x - 15) <= half;
            EXPECT_EQ(point.at(x, y), inRun ? BLACK : TILE_GREY) << x << "," << y;
        }
    }
}

TEST(ArtworkTiles, CaisseHasAFrameAndBothDiagonalsThreePixelsWide) {
    Picture caisse = readBitmap("CAISSE");
    ASSERT_EQ(caisse.pixels.size(), 31u * 31u);
    for (int i = 0; i < 31; ++i) {
        for (int edge : {0, 1, 29, 30}) {
            EXPECT_EQ(caisse.at(i, edge), BLACK) << "frame row " << edge;
            EXPECT_EQ(caisse.at(edge, i), BLACK) << "frame column " << edge;
        }
    }
    // Inside the frame each diagonal is exactly three pixels wide: black on
    // it, grey on both sides, and grey in the four triangles between them.
    for (int x = 2; x <= 28; ++x) {
        for (int d : {-1, 0, 1}) {
            if (x + d >= 2 && x + d <= 28) {
                EXPECT_EQ(caisse.at(x, x + d), BLACK) << x;
            }
            if (30 - x + d >= 2 && 30 - x + d <= 28) {
                EXPECT_EQ(caisse.at(x, 30 - x + d), BLACK) << x;
            }
        }
        for (int d : {-2, 2}) {
            int y = x + d;
            if (y >= 2 && y <= 28 && std::abs(x + y - 30) > 3) {
                EXPECT_EQ(caisse.at(x, y), TILE_GREY) << x << "," << y;
            }
            y = 30 - x + d;
            if (y >= 2 && y <= 28 && std::abs(x - y) > 3) {
                EXPECT_EQ(caisse.at(x, y), TILE_GREY) << x << "," << y;
            }
        }
    }
    for (auto [x, y] : {std::pair{15, 6}, {6, 15}, {24, 15}, {15, 24}}) EXPECT_EQ(caisse.at(x, y), TILE_GREY);
}

TEST(ArtworkTiles, CaipointIsTheBoxOverTheDiscWithGreyOutlinesAlongTheDiagonals) {
    Picture caisse = readBitmap("CAISSE");
    Picture point = readBitmap("POINT");
    Picture caipoint = readBitmap("CAIPOINT");
    ASSERT_EQ(caipoint.pixels.size(), 31u * 31u);
    ASSERT_EQ(caisse.pixels.size(), caipoint.pixels.size());
    ASSERT_EQ(point.pixels.size(), caipoint.pixels.size());
    int outlinePixels = 0;
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 31; ++x) {
            bool outline = std::abs(x - y) == 2 || x + y == 28 || x + y == 32;
            bool inDisc = point.at(x, y) == BLACK;
            if (caisse.at(x, y) == BLACK) {
                EXPECT_EQ(caipoint.at(x, y), BLACK) << x << "," << y;
            } else if (inDisc && outline) {
                EXPECT_EQ(caipoint.at(x, y), TILE_GREY) << "outline " << x << "," << y;
                ++outlinePixels;
            } else if (inDisc) {
                EXPECT_EQ(caipoint.at(x, y), BLACK) << "disc " << x << "," << y;
            } else {
                EXPECT_EQ(caipoint.at(x, y), caisse.at(x, y)) << "outside the disc " << x << "," << y;
            }
        }
    }
    // Four outline lines of 11 pixels cross the disc; they meet each other at
    // 4 pixels and the other diagonal's black at 4 more.
    EXPECT_EQ(outlinePixels, 4 * 11 - 4 - 4);
}

TEST(ArtworkTiles, PersoIsSixBlackRectanglesOnGrey) {
    struct Box {
        int left, right, top, bottom;
    };
    const Box boxes[] = {
        {11, 19, 1, 8},    // head
        {1, 5, 4, 8},      // left hand
        {25, 29, 4, 8},    // right hand
        {6, 10, 9, 13},    // left arm
        {20, 24, 9, 13},   // right arm
        {11, 19, 14, 28},  // body
    };
    Picture perso = readBitmap("PERSO");
    ASSERT_EQ(perso.pixels.size(), 31u * 31u);
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 31; ++x) {
            bool inBox = false;
            for (const Box& b : boxes) inBox |= x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
            EXPECT_EQ(perso.at(x, y), inBox ? BLACK : TILE_GREY) << x << "," << y;
        }
    }
}

// ---- Palette images ----

bool insideFrame(int slot, int x, int y) {
    return x >= 25 && x <= 73 && y >= 6 + 49 * slot && y <= 48 + 49 * slot;
}

TEST(ArtworkPalette, EveryImageHoldsTheSixTilesPixelForPixel) {
    Picture tiles[6];
    for (int k = 0; k < 6; ++k) tiles[k] = readBitmap(PALETTE_TILES[k]);
    for (const char* name : SELEC_NAMES) {
        Picture palette = readBitmap(name);
        ASSERT_EQ(palette.width, 99) << name;
        ASSERT_EQ(palette.height, 300) << name;
        for (int k = 0; k < 6; ++k) {
            ASSERT_EQ(tiles[k].pixels.size(), 31u * 31u);
            int differing = 0;
            for (int y = 0; y < 31; ++y) {
                for (int x = 0; x < 31; ++x) differing += palette.at(34 + x, 12 + 49 * k + y) != tiles[k].at(x, y);
            }
            EXPECT_EQ(differing, 0) << name << " slot " << k << " (" << PALETTE_TILES[k] << ")";
        }
    }
}

TEST(ArtworkPalette, AnyTwoImagesDifferOnlyInsideTheirTwoFrames) {
    Picture images[6];
    for (int s = 0; s < 6; ++s) images[s] = readBitmap(SELEC_NAMES[s]);
    for (int a = 0; a < 6; ++a) {
        for (int b = a + 1; b < 6; ++b) {
            ASSERT_EQ(images[a].pixels.size(), images[b].pixels.size());
            int outside = 0;
            int inside = 0;
            for (int y = 0; y < 300; ++y) {
                for (int x = 0; x < 99; ++x) {
                    if (images[a].at(x, y) == images[b].at(x, y)) continue;
                    (insideFrame(a, x, y) || insideFrame(b, x, y) ? inside : outside) += 1;
                }
            }
            EXPECT_EQ(outside, 0) << SELEC_NAMES[a] << " / " << SELEC_NAMES[b];
            EXPECT_GT(inside, 0) << SELEC_NAMES[a] << " / " << SELEC_NAMES[b];
        }
    }
}


// 'L' the light lines, 'D' the dark band, 'g' the grey gap; anything else
// is not looked at.
static void expectFrameLayer(Colour c, char want, int fx, int fy) {
    if (want == 'L') {
        EXPECT_EQ(c, FRAME_LIGHT) << fx << "," << fy;
    }
    if (want == 'D') {
        EXPECT_EQ(c, FRAME_DARK) << fx << "," << fy;
    }
    if (want == 'g') {
        EXPECT_EQ(c, PALETTE_GREY) << fx << "," << fy;
    }
}

TEST(ArtworkPalette, NothingButTilesAndTheFrameOnThePaletteGrey) {
    for (int s = 0; s < 6; ++s) {
        Picture palette = readBitmap(SELEC_NAMES[s]);
        ASSERT_EQ(palette.pixels.size(), 99u * 300u);
        int stray = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 99; ++x) {
                bool onTile = x >= 34 && x <= 64 && (y - 12) % 49 <= 30 && y >= 12 && y <= 12 + 49 * 5 + 30;
                if (!onTile && !insideFrame(s, x, y)) stray += palette.at(x, y) != PALETTE_GREY;
            }
        }
        EXPECT_EQ(stray, 0) << SELEC_NAMES[s];
    }
}

// Seen across the frame's middle, from its outer edge in: light line, dark
// band, light line, grey gap, the tile, and the same again mirrored.
TEST(ArtworkPalette, TheFrameIsLightDarkLightAroundAGreyGap) {
    // 'L' frame light, 'D' frame dark, 'g' palette grey, 't' the tile.
    const std::string across = "LDDDDLggg" + std::string(31, 't') + "gggLDDDDL";  // X 0..48
    const std::string down = "LDDLgg" + std::string(31, 't') + "ggLDDL";           // Y 0..42
    ASSERT_EQ(across.size(), 49u);
    ASSERT_EQ(down.size(), 43u);
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE(SELEC_NAMES[s]);
        Picture palette = readBitmap(SELEC_NAMES[s]);
        ASSERT_EQ(palette.pixels.size(), 99u * 300u);
        int top = 6 + 49 * s;
        // Row 21 and column 24 of the frame cross the tile's middle; rows 1
        // and 41, columns 2 and 46 run along the band.
        for (int fy : {21, 1, 41}) {
            for (int fx = 0; fx < 49; ++fx) {
                char want = fy == 21 ? across[fx] : (fx == 0 || fx == 48 ? 'L' : 'D');
                expectFrameLayer(palette.at(25 + fx, top + fy), want, fx, fy);
            }
        }
        for (int fx : {24, 2, 46}) {
            for (int fy = 0; fy < 43; ++fy) {
                char want = fx == 24 ? down[fy] : (fy == 0 || fy == 42 ? 'L' : 'D');
                expectFrameLayer(palette.at(25 + fx, top + fy), want, fx, fy);
            }
        }
    }
}

// ---- Icon ----

TEST(ArtworkIcon, IsOne32By32ImageOf8BitsWithItsMask) {
    std::vector<uint8_t> b = readFile("editcratovan.ico");
    ASSERT_EQ(b.size(), 6u + 16u + 2216u);
    EXPECT_EQ(u16(b, 0), 0u);
    EXPECT_EQ(u16(b, 2), 1u);  // an icon
    EXPECT_EQ(u16(b, 4), 1u);  // one image
    // The entry the icon group is made from.
    EXPECT_EQ(b[6], 32);
    EXPECT_EQ(b[7], 32);
    EXPECT_EQ(b[8], 0);       // colour count
    EXPECT_EQ(u16(b, 10), 1u);  // planes
    EXPECT_EQ(u16(b, 12), 0u);  // bit count
    EXPECT_EQ(u32(b, 14), 2216u);
    EXPECT_EQ(u32(b, 18), 22u);
    // The image's own header: the colour picture and the mask, one above the other.
    const size_t h = 22;
    EXPECT_EQ(u32(b, h + 0), 40u);
    EXPECT_EQ(u32(b, h + 4), 32u);
    EXPECT_EQ(u32(b, h + 8), 64u);
    EXPECT_EQ(u16(b, h + 12), 1u);
    EXPECT_EQ(u16(b, h + 14), 8u);
    for (size_t field = h + 16; field < h + 40; field += 4) EXPECT_EQ(u32(b, field), 0u) << "offset " << field - h;
}

TEST(ArtworkIcon, HasTheBlueOutlineTheLightLineInsideAndAnOpaqueMask) {
    std::vector<uint8_t> b = readFile("editcratovan.ico");
    ASSERT_EQ(b.size(), 2238u);
    const size_t table = 22 + 40;
    const size_t pixels = table + 1024;
    const size_t mask = pixels + 1024;
    auto colour = [&](int x, int y) {
        size_t q = table + 4 * b[pixels + (31 - y) * 32 + x];
        return Colour{b[q + 2], b[q + 1], b[q]};
    };
    const Colour blue = {0, 102, 255};
    const Colour lightBlue = {102, 204, 255};
    const Colour green = {0, 204, 102};
    for (int i = 2; i <= 29; ++i) {
        for (auto [x, y] : {std::pair{i, 2}, {i, 29}, {2, i}, {29, i}}) EXPECT_EQ(colour(x, y), blue) << x << "," << y;
    }
    for (int i = 3; i <= 28; ++i) {
        for (auto [x, y] : {std::pair{i, 3}, {i, 28}, {3, i}, {28, i}}) {
            EXPECT_EQ(colour(x, y), lightBlue) << x << "," << y;
        }
    }
    int outside = 0;
    int greens = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (x < 2 || x > 29 || y < 2 || y > 29) outside += colour(x, y) != BLACK;
            greens += colour(x, y) == green;
        }
    }
    EXPECT_EQ(outside, 0) << "the crate stands on black";
    EXPECT_GT(greens, 100) << "the faces are green";
    int transparent = 0;
    for (size_t i = mask; i < b.size(); ++i) transparent += __builtin_popcount(b[i]);
    EXPECT_EQ(transparent, 3);
}

}  // namespace
