// PNG and APNG files read back as a viewer reads them, for the tests and
// the render benchmark: every chunk's CRC checked, the data inflated by
// zlib and unfiltered, a row at a time, so that even the largest picture
// costs no more than a few rows. Also what zlib alone makes of the same
// pixels, the yardstick the pictures' sizes are held to. The chunks and
// filters are read here by hand because stb_image reads no APNG frames and
// checks no CRC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/artwork.h"

struct PngFrameInfo {
    int left, top, width, height;
    int delayNumerator, delayDenominator;
    int dispose, blend;
};

struct PngInfo {
    int width = 0, height = 0, bitDepth = 0, colourType = 0;
    std::vector<Rgb> palette;
    bool animated = false;                // has an acTL
    int declaredFrames = 0, plays = -1;   // from the acTL
    bool defaultIsFirstFrame = false;     // a fcTL comes before the IDAT
    std::vector<uint32_t> sequence;       // of the fcTL and fdAT chunks, in file order
    std::vector<PngFrameInfo> frames;     // the default image first
    std::vector<std::string> chunkTypes;  // in file order
};

// Called with each row of each frame's pixels, frame 0 the default image.
typedef void (*DecodedRow)(int frame, int y, const Rgb* row, void* context);

// False, with what is wrong, for a file no viewer should accept.
bool decodePng(const std::string& path, PngInfo* info, DecodedRow row, void* context, std::string* error);

// The picture after each frame is laid over the one before (the frames
// keep what they leave and replace what they cover), each width * height
// pixels from the top row.
bool decodeAnimation(const std::string& path, PngInfo* info, std::vector<std::vector<Rgb>>* pictures,
                     std::string* error);

// The bytes of a PNG of the default image's pixels as 8-bit RGB, the one
// filter among PNG's five that does best for every row, compressed by zlib
// at level 9: signature, IHDR, one IDAT and IEND.
bool referencePngBytes(const std::string& path, uint64_t* bytes, std::string* error);
