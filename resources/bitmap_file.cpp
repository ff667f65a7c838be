// Writes the .bmp and .ico layouts byte by byte, so the files come out the
// same whatever the host's structure packing and byte order.
#include "bitmap_file.h"

#include <cstdio>

namespace {

const int FILE_HEADER_SIZE = 14;
const int INFO_HEADER_SIZE = 40;
// 96 dots per inch.
const int32_t PIXELS_PER_METRE = 3780;

void put16(std::vector<uint8_t>* out, uint32_t value) {
    out->push_back(static_cast<uint8_t>(value));
    out->push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>* out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putRgbQuad(std::vector<uint8_t>* out, Rgb colour) {
    out->push_back(colour.blue);
    out->push_back(colour.green);
    out->push_back(colour.red);
    out->push_back(0);
}

int paddedRowBytes(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

void putFileHeader(std::vector<uint8_t>* out, int colourCount, int pixelBytes) {
    uint32_t offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + 4 * colourCount;
    out->push_back('B');
    out->push_back('M');
    put32(out, offset + pixelBytes);
    put32(out, 0);
    put32(out, offset);
}

void putInfoHeader(std::vector<uint8_t>* out, int width, int height, int bitsPerPixel, int pixelBytes,
                   int32_t pixelsPerMetre) {
    put32(out, INFO_HEADER_SIZE);
    put32(out, width);
    put32(out, height);
    put16(out, 1);  // planes
    put16(out, bitsPerPixel);
    put32(out, 0);  // BI_RGB
    put32(out, pixelBytes);
    put32(out, pixelsPerMetre);
    put32(out, pixelsPerMetre);
    put32(out, 0);  // colours used: all that the depth allows
    put32(out, 0);  // colours important: all
}

bool isWhite(Rgb colour) {
    return colour.red == 255 && colour.green == 255 && colour.blue == 255;
}

}  // namespace

void encodeBitmap24(const Rgb* picture, int width, int height, std::vector<uint8_t>* file) {
    int rowBytes = paddedRowBytes(width, 24);
    file->clear();
    putFileHeader(file, 0, rowBytes * height);
    putInfoHeader(file, width, height, 24, rowBytes * height, PIXELS_PER_METRE);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            Rgb pixel = picture[y * width + x];
            file->push_back(pixel.blue);
            file->push_back(pixel.green);
            file->push_back(pixel.red);
        }
        for (int pad = width * 3; pad < rowBytes; ++pad) file->push_back(0);
    }
}

void encodeBitmap1(const Rgb* picture, int width, int height, std::vector<uint8_t>* file) {
    int rowBytes = paddedRowBytes(width, 1);
    file->clear();
    putFileHeader(file, 2, rowBytes * height);
    putInfoHeader(file, width, height, 1, rowBytes * height, PIXELS_PER_METRE);
    putRgbQuad(file, BLACK);
    putRgbQuad(file, WHITE);
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            if (isWhite(picture[y * width + x])) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        file->insert(file->end(), row.begin(), row.end());
    }
}

void encodeIcon(const uint8_t indices[ICON_SIZE][ICON_SIZE], const bool transparent[ICON_SIZE][ICON_SIZE],
                const Rgb* colours, int colourCount, std::vector<uint8_t>* file) {
    const int tableEntries = 256;
    const int colourBytes = paddedRowBytes(ICON_SIZE, 8) * ICON_SIZE;
    const int maskRowBytes = paddedRowBytes(ICON_SIZE, 1);
    const int imageBytes = INFO_HEADER_SIZE + 4 * tableEntries + colourBytes + maskRowBytes * ICON_SIZE;
    const int directorySize = 6 + 16;

    file->clear();
    // The directory; the resource compiler copies its entry into the icon
    // group, so colour count and bit count stay 0 as the group wants them.
    put16(file, 0);  // reserved
    put16(file, 1);  // icon
    put16(file, 1);  // one image
    file->push_back(ICON_SIZE);
    file->push_back(ICON_SIZE);
    file->push_back(0);  // colour count
    file->push_back(0);  // reserved
    put16(file, 1);      // planes
    put16(file, 0);      // bit count
    put32(file, imageBytes);
    put32(file, directorySize);

    // The image: its header counts the colour picture and the mask together,
    // hence twice the height, and leaves the size fields to the reader.
    putInfoHeader(file, ICON_SIZE, 2 * ICON_SIZE, 8, 0, 0);
    for (int i = 0; i < tableEntries; ++i) putRgbQuad(file, i < colourCount ? colours[i] : Rgb{0, 0, 0});
    for (int y = ICON_SIZE - 1; y >= 0; --y) {
        for (int x = 0; x < ICON_SIZE; ++x) file->push_back(indices[y][x]);
    }
    for (int y = ICON_SIZE - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRowBytes, 0);
        for (int x = 0; x < ICON_SIZE; ++x) {
            if (transparent[y][x]) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        file->insert(file->end(), row.begin(), row.end());
    }
}

bool writeFile(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* stream = std::fopen(path, "wb");
    if (stream == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    return std::fclose(stream) == 0 && written;
}
