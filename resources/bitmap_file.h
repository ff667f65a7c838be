// The byte layouts of the picture files the resource compiler reads: a .bmp
// file (a 14-byte file header, then the device-independent bitmap that
// becomes the BITMAP resource) and a one-image .ico file. Everything is
// little-endian; rows are stored bottom-up and padded to 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "artwork.h"

// A 24-bit .bmp of picture, width x height stored row after row from the top.
void encodeBitmap24(const Rgb* picture, int width, int height, std::vector<uint8_t>* file);

// A 1-bit .bmp with the colour table black, white: white pixels become 1,
// every other pixel 0.
void encodeBitmap1(const Rgb* picture, int width, int height, std::vector<uint8_t>* file);

// A .ico holding one 32 x 32 image of 8 bits per pixel with its AND mask.
void encodeIcon(const uint8_t indices[ICON_SIZE][ICON_SIZE], const bool transparent[ICON_SIZE][ICON_SIZE],
                const Rgb* colours, int colourCount, std::vector<uint8_t>* file);

// Writes bytes to path, replacing the file; false if that failed.
bool writeFile(const char* path, const std::vector<uint8_t>& bytes);
