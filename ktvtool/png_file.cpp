#include "png_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

static_assert(sizeof(Rgb) == 3, "a row of pixels is read as packed RGB bytes");

namespace {

uint32_t crcTable[256];

void makeCrcTable() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

struct PngStream {
    FILE* file;
    bool failed;
    std::vector<uint8_t> chunk;  // the IDAT data not yet written
    uint32_t bits, bitCount;     // deflate's bits, least significant first
    uint32_t adlerA, adlerB;
    int last;                    // the byte before the current run, or -1
    uint32_t run;                // bytes equal to last not yet coded
};

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void writeChunk(PngStream& png, const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes;
    put32(bytes, uint32_t(data.size()));
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(type[i]));
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 4; i < bytes.size(); ++i)
        crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    put32(bytes, crc ^ 0xFFFFFFFFu);
    png.failed |= fwrite(bytes.data(), 1, bytes.size(), png.file) != bytes.size();
}

void putBits(PngStream& png, uint32_t value, uint32_t count) {
    png.bits |= value << png.bitCount;
    png.bitCount += count;
    while (png.bitCount >= 8) {
        png.chunk.push_back(uint8_t(png.bits));
        png.bits >>= 8;
        png.bitCount -= 8;
    }
    if (png.chunk.size() >= 1 << 16) {
        writeChunk(png, "IDAT", png.chunk);
        png.chunk.clear();
    }
}

// Huffman codes go out from their most significant bit.
void putCode(PngStream& png, uint32_t code, uint32_t length) {
    uint32_t reversed = 0;
    for (uint32_t i = 0; i < length; ++i)
        reversed |= ((code >> i) & 1) << (length - 1 - i);
    putBits(png, reversed, length);
}

// The fixed codes of deflate's literal and length alphabet.
void putSymbol(PngStream& png, uint32_t symbol) {
    if (symbol < 144)
        putCode(png, 0x30 + symbol, 8);
    else if (symbol < 256)
        putCode(png, 0x190 + symbol - 144, 9);
    else if (symbol < 280)
        putCode(png, symbol - 256, 7);
    else
        putCode(png, 0xC0 + symbol - 280, 8);
}

// A copy of the byte before, length times (3..258): distance 1, code 0.
void putRepeat(PngStream& png, uint32_t length) {
    static const uint16_t base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    int code = 28;
    while (base[code] > length)
        --code;
    putSymbol(png, 257 + code);
    uint32_t extra = code < 8 || code == 28 ? 0 : uint32_t(code - 4) / 4;
    putBits(png, length - base[code], extra);
    putCode(png, 0, 5);
}

void endRun(PngStream& png) {
    while (png.run >= 3) {
        uint32_t length = png.run < 258 ? png.run : 258;
        putRepeat(png, length);
        png.run -= length;
    }
    for (; png.run > 0; --png.run)
        putSymbol(png, uint32_t(png.last));
}

// The picture's bytes compress to runs of one byte: rows that repeat the
// row above and pixels that repeat the pixel before come out as zeros.
void putByte(PngStream& png, uint8_t byte) {
    png.adlerA = (png.adlerA + byte) % 65521;
    png.adlerB = (png.adlerB + png.adlerA) % 65521;
    if (png.last == byte) {
        ++png.run;
        return;
    }
    endRun(png);
    putSymbol(png, byte);
    png.last = byte;
}

}  // namespace

bool writePng(const char* path, int width, int height, PictureRow rowOf, const void* context) {
    makeCrcTable();
    PngStream png = {fopen(path, "wb"), false, {}, 0, 0, 1, 0, -1, 0};
    if (!png.file)
        return false;
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.failed |= fwrite(signature, 1, 8, png.file) != 8;
    std::vector<uint8_t> header;
    put32(header, uint32_t(width));
    put32(header, uint32_t(height));
    for (uint8_t byte : {8, 2, 0, 0, 0})  // 8-bit RGB, deflate, filters, no interlace
        header.push_back(byte);
    writeChunk(png, "IHDR", header);

    png.chunk.push_back(0x78);  // deflate with a 32 KiB window, no dictionary
    png.chunk.push_back(0x01);
    putBits(png, 1, 1);  // the one and last block,
    putBits(png, 1, 2);  // with the fixed codes
    std::vector<Rgb> row(width), above(width);
    for (int y = 0; y < height; ++y) {
        rowOf(y, row.data(), context);
        bool same = y > 0 && memcmp(row.data(), above.data(), sizeof(Rgb) * width) == 0;
        putByte(png, same ? 2 : 1);  // filter Up for a repeated row, Sub otherwise
        const uint8_t* bytes = &row[0].red;
        for (int i = 0; i < 3 * width; ++i)
            putByte(png, same ? 0 : uint8_t(bytes[i] - (i >= 3 ? bytes[i - 3] : 0)));
        row.swap(above);
    }
    endRun(png);
    putSymbol(png, 256);
    if (png.bitCount > 0)
        putBits(png, 0, 8 - png.bitCount);  // to the byte boundary
    put32(png.chunk, (png.adlerB << 16) | png.adlerA);
    writeChunk(png, "IDAT", png.chunk);
    writeChunk(png, "IEND", {});
    bool written = !png.failed && fflush(png.file) == 0 && !ferror(png.file);
    written = fclose(png.file) == 0 && written;
    if (!written)
        remove(path);
    return written;
}
