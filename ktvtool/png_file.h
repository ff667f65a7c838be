// PNG files, still or animated (APNG), written a row at a time through
// zlib, so that a picture of any size costs the memory of one row and the
// time of its pixels. The pictures are palette images: the board's tiles
// hold a handful of colours, and a palette index packs several pixels into
// a byte where RGB spends three bytes on one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/artwork.h"
#include "world/careful_write.h"

// At most 256 colours; the fewer there are, the fewer bits a pixel takes.
typedef std::vector<Rgb> PngPalette;

// Fills row with the palette indices of the width pixels of row y of a
// frame, y from the frame's top.
typedef void (*PictureRow)(int y, uint8_t* row, const void* context);

// A file being written: opened by startPng, given its frames by writeFrame,
// put in path's place by finishPng. Or the same bytes kept in memory, for a
// picture that goes into another file.
struct PngFile {
    CarefulWrite output;
    std::string* memory;     // where the bytes go instead of a file, when set
    bool started;
    bool failed;
    int width, height;
    int bitDepth;
    int frames;              // of an animation; 0 for a still picture
    int framesWritten;
    uint32_t sequence;       // of the animation's fcTL and fdAT chunks
};

// Starts the file at path, written as the editor saves a world, and writes the header of a width x height picture. With
// frames above 0 the file is an animation of that many frames, played over
// and over; with 0 it is a still picture of the one frame it is given.
bool startPng(PngFile* png, const char* path, int width, int height, const PngPalette& palette, int frames);

// startPng, the bytes appended to memory as they are made.
bool startPngInMemory(PngFile* png, std::string* memory, int width, int height, const PngPalette& palette,
                      int frames);

// The next frame: a width x height rectangle at (left, top), laid over the
// picture as it stands, its rows asked for once each, in order. The first
// frame is the whole picture, and what a program that plays no animation
// shows. delayMs is how long the frame stays, 1 to 65535 (ignored in a
// still picture).
bool writeFrame(PngFile* png, int left, int top, int width, int height, int delayMs, PictureRow rowOf,
                const void* context);

// Ends the file, also after a false from startPng or writeFrame. False when
// anything could not be written or a frame is missing, and then a file at
// path is as it was and no other is left behind (and memory is emptied).
bool finishPng(PngFile* png);

// A still picture in one call.
bool writePng(const char* path, int width, int height, const PngPalette& palette, PictureRow rowOf,
              const void* context);
bool writePngInMemory(std::string* memory, int width, int height, const PngPalette& palette, PictureRow rowOf,
                      const void* context);
