#include "png_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "files.h"

namespace {

// The most of zlib's output that goes into one chunk.
const size_t CHUNK_BYTES = 1 << 16;

void put32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(value >> (24 - 8 * i));
}

void put16(uint8_t* out, uint32_t value) {
    out[0] = uint8_t(value >> 8);
    out[1] = uint8_t(value);
}

void writeBytes(PngFile* png, const uint8_t* bytes, size_t count) {
    if (png->memory) {
        png->memory->append(reinterpret_cast<const char*>(bytes), count);
        return;
    }
    writeCarefully(&png->output, bytes, count);
    png->failed |= png->output.failed;
}

// One chunk: length, type, data, and the CRC of type and data.
void writeChunk(PngFile* png, const char* type, const uint8_t* data, size_t size) {
    uint8_t head[8];
    put32(head, uint32_t(size));
    memcpy(head + 4, type, 4);
    writeBytes(png, head, 8);
    writeBytes(png, data, size);
    uint32_t crc = crc32(0, head + 4, 4);
    if (size > 0)  // zlib takes no data for a request for its starting value
        crc = crc32(crc, data, uInt(size));
    uint8_t tail[4];
    put32(tail, crc);
    writeBytes(png, tail, 4);
}

int bitDepthFor(size_t colours) {
    int depth = 1;
    while (size_t(1) << depth < colours)
        depth *= 2;
    return depth;
}

// Packs a row of palette indices at the file's bit depth, the first pixel
// in the high bits of its byte.
void packRow(const uint8_t* indices, int width, int depth, uint8_t* out) {
    if (depth == 8) {
        memcpy(out, indices, size_t(width));
        return;
    }
    int perByte = 8 / depth;
    for (int x = 0; x < width; x += perByte) {
        uint8_t byte = 0;
        for (int k = 0; k < perByte; ++k)
            byte = uint8_t(byte << depth | (x + k < width ? indices[x + k] : 0));
        *out++ = byte;
    }
}

// A frame's rows compressed into IDAT chunks (the first frame) or fdAT
// chunks (the others), each as full as CHUNK_BYTES allows.
struct FrameStream {
    PngFile* png;
    bool first;
    z_stream zip;
    std::vector<uint8_t> out;  // a fdAT's sequence number, then zlib's bytes
    size_t start;              // where zlib's bytes begin in out
};

void writeOut(FrameStream& frame) {
    size_t used = frame.out.size() - frame.start - frame.zip.avail_out;
    if (used == 0)
        return;
    if (frame.first) {
        writeChunk(frame.png, "IDAT", frame.out.data() + frame.start, used);
    } else {
        put32(frame.out.data(), frame.png->sequence++);
        writeChunk(frame.png, "fdAT", frame.out.data(), frame.start + used);
    }
    frame.zip.next_out = frame.out.data() + frame.start;
    frame.zip.avail_out = uInt(frame.out.size() - frame.start);
}

void compress(FrameStream& frame, const uint8_t* bytes, size_t count, int flush) {
    frame.zip.next_in = const_cast<uint8_t*>(bytes);
    frame.zip.avail_in = uInt(count);
    for (;;) {
        int result = deflate(&frame.zip, flush);
        if (result == Z_STREAM_ERROR) {
            frame.png->failed = true;
            return;
        }
        if (frame.zip.avail_out == 0) {
            writeOut(frame);
            continue;
        }
        if (flush == Z_FINISH && result != Z_STREAM_END)
            continue;
        break;
    }
    if (flush == Z_FINISH)
        writeOut(frame);
}

// The signature, the header, the animation's control and the palette.
bool writeHead(PngFile* png, const PngPalette& palette) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    writeBytes(png, signature, 8);
    uint8_t header[13];
    put32(header, uint32_t(png->width));
    put32(header + 4, uint32_t(png->height));
    header[8] = uint8_t(png->bitDepth);
    header[9] = 3;  // palette colour
    header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, no interlace
    writeChunk(png, "IHDR", header, sizeof header);
    if (png->frames > 0) {
        uint8_t control[8];
        put32(control, uint32_t(png->frames));
        put32(control + 4, 0);  // played for ever
        writeChunk(png, "acTL", control, sizeof control);
    }
    std::vector<uint8_t> colours;
    for (const Rgb& colour : palette)
        colours.insert(colours.end(), {colour.red, colour.green, colour.blue});
    writeChunk(png, "PLTE", colours.data(), colours.size());
    return !png->failed;
}

}  // namespace

bool startPng(PngFile* png, const char* path, int width, int height, const PngPalette& palette, int frames) {
    *png = PngFile{{}, nullptr, false, false, width, height, bitDepthFor(palette.size()), frames, 0, 0};
    tellLeftoverTemporaryFiles(path);
    png->started = startCarefulWrite(&png->output, path);
    if (!png->started) {
        png->failed = true;
        return false;
    }
    return writeHead(png, palette);
}

bool startPngInMemory(PngFile* png, std::string* memory, int width, int height, const PngPalette& palette,
                      int frames) {
    *png = PngFile{{}, memory, true, false, width, height, bitDepthFor(palette.size()), frames, 0, 0};
    memory->clear();
    return writeHead(png, palette);
}

bool writeFrame(PngFile* png, int left, int top, int width, int height, int delayMs, PictureRow rowOf,
                const void* context) {
    if (png->failed || png->framesWritten == std::max(png->frames, 1)) {
        png->failed = true;
        return false;
    }
    bool first = png->framesWritten++ == 0;
    if (png->frames > 0) {
        uint8_t control[26];
        put32(control, png->sequence++);
        put32(control + 4, uint32_t(width));
        put32(control + 8, uint32_t(height));
        put32(control + 12, uint32_t(left));
        put32(control + 16, uint32_t(top));
        put16(control + 20, uint32_t(delayMs));
        put16(control + 22, 1000);  // the delay is in milliseconds
        control[24] = 0;            // the frame stays as it is drawn,
        control[25] = 0;            // and replaces what it covers
        writeChunk(png, "fcTL", control, sizeof control);
    }
    FrameStream frame;
    frame.png = png;
    frame.first = first;
    frame.start = frame.first ? 0 : 4;
    frame.out.resize(frame.start + CHUNK_BYTES);
    memset(&frame.zip, 0, sizeof frame.zip);
    if (deflateInit2(&frame.zip, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        png->failed = true;
        return false;
    }
    frame.zip.next_out = frame.out.data() + frame.start;
    frame.zip.avail_out = uInt(CHUNK_BYTES);

    std::vector<uint8_t> indices(static_cast<size_t>(width));
    std::vector<uint8_t> packed(1 + (size_t(width) * png->bitDepth + 7) / 8);
    for (int y = 0; y < height && !png->failed; ++y) {
        rowOf(y, indices.data(), context);
        // No filter: differences of palette indices are no smaller than the
        // indices, and deflate finds a row that repeats the one above alone.
        packed[0] = 0;
        packRow(indices.data(), width, png->bitDepth, packed.data() + 1);
        compress(frame, packed.data(), packed.size(), Z_NO_FLUSH);
    }
    compress(frame, nullptr, 0, Z_FINISH);
    deflateEnd(&frame.zip);
    return !png->failed;
}

bool finishPng(PngFile* png) {
    if (!png->started)
        return false;
    if (png->framesWritten != std::max(png->frames, 1))
        png->failed = true;
    static const uint8_t nothing = 0;
    writeChunk(png, "IEND", &nothing, 0);
    if (png->memory) {
        if (png->failed)
            png->memory->clear();
        return !png->failed;
    }
    if (png->failed) {
        abandonCarefulWrite(&png->output);
        return false;
    }
    return finishCarefulWrite(&png->output);
}

bool writePng(const char* path, int width, int height, const PngPalette& palette, PictureRow rowOf,
              const void* context) {
    PngFile png;
    startPng(&png, path, width, height, palette, 0);
    writeFrame(&png, 0, 0, width, height, 0, rowOf, context);
    return finishPng(&png);
}

bool writePngInMemory(std::string* memory, int width, int height, const PngPalette& palette, PictureRow rowOf,
                      const void* context) {
    PngFile png;
    startPngInMemory(&png, memory, width, height, palette, 0);
    writeFrame(&png, 0, 0, width, height, 0, rowOf, context);
    return finishPng(&png);
}
