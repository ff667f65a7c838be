#include "png_reading.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
int get16(const uint8_t* p) { return p[0] << 8 | p[1]; }

bool readWhole(const std::string& path, std::vector<uint8_t>* bytes) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t buffer[1 << 16];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + count);
    fclose(file);
    return true;
}

int paeth(int a, int b, int c) {
    int p = a + b - c, pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// What PNG's filter predicts for byte i of a row from the bytes to its
// left (a), above (b) and above-left (c).
int predicted(int filter, int a, int b, int c) {
    switch (filter) {
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    case 4: return paeth(a, b, c);
    default: return 0;
    }
}

// One frame's data being inflated and unfiltered row by row.
struct FrameDecoder {
    const PngInfo* info;
    int frame, width, height;
    size_t stride, pixelBytes;
    z_stream zip;
    bool started = false, ended = false;
    std::vector<uint8_t> row, above;  // a row is its filter byte, then stride bytes
    size_t filled = 0;
    int y = 0;
    std::vector<Rgb> pixels;
    DecodedRow deliver;
    void* context;
};

bool finishRow(FrameDecoder& d, std::string* error) {
    int filter = d.row[0];
    if (filter > 4) {
        *error = "frame " + std::to_string(d.frame) + " row " + std::to_string(d.y) + ": filter " +
                 std::to_string(filter);
        return false;
    }
    uint8_t* bytes = d.row.data() + 1;
    for (size_t i = 0; i < d.stride; ++i) {
        int a = i >= d.pixelBytes ? bytes[i - d.pixelBytes] : 0;
        int c = i >= d.pixelBytes ? d.above[i - d.pixelBytes] : 0;
        bytes[i] = uint8_t(bytes[i] + predicted(filter, a, d.above[i], c));
    }
    const PngInfo& info = *d.info;
    for (int x = 0; x < d.width; ++x) {
        if (info.colourType == 2) {
            d.pixels[x] = Rgb{bytes[3 * x], bytes[3 * x + 1], bytes[3 * x + 2]};
            continue;
        }
        int perByte = 8 / info.bitDepth;
        int index = bytes[x / perByte] >> (8 - info.bitDepth * (x % perByte + 1)) & ((1 << info.bitDepth) - 1);
        if (index >= int(info.palette.size())) {
            *error = "index " + std::to_string(index) + " beyond the palette";
            return false;
        }
        d.pixels[x] = info.palette[index];
    }
    d.deliver(d.frame, d.y, d.pixels.data(), d.context);
    memcpy(d.above.data(), bytes, d.stride);
    d.filled = 0;
    ++d.y;
    return true;
}

bool feed(FrameDecoder& d, const uint8_t* data, size_t size, std::string* error) {
    if (!d.started) {
        memset(&d.zip, 0, sizeof d.zip);
        if (inflateInit(&d.zip) != Z_OK) {
            *error = "inflateInit failed";
            return false;
        }
        d.started = true;
    }
    d.zip.next_in = const_cast<uint8_t*>(data);
    d.zip.avail_in = uInt(size);
    // inflate may hold output back when the row is full: it is asked again
    // until it has input left and room it did not fill.
    while (!d.ended) {
        uint8_t beyond;
        bool rowsLeft = d.y < d.height;
        d.zip.next_out = rowsLeft ? d.row.data() + d.filled : &beyond;
        d.zip.avail_out = rowsLeft ? uInt(d.row.size() - d.filled) : 1;
        int result = inflate(&d.zip, Z_NO_FLUSH);
        if (result == Z_BUF_ERROR)
            break;  // no input left to go on with
        if (result != Z_OK && result != Z_STREAM_END) {
            *error = "frame " + std::to_string(d.frame) + ": inflate says " + std::to_string(result);
            return false;
        }
        d.ended = result == Z_STREAM_END;
        if (!rowsLeft) {
            if (d.zip.avail_out == 0) {
                *error = "frame " + std::to_string(d.frame) + ": data beyond its last row";
                return false;
            }
            continue;
        }
        d.filled = d.row.size() - d.zip.avail_out;
        bool full = d.filled == d.row.size();
        if (full && !finishRow(d, error))
            return false;
        if (!full && d.zip.avail_in == 0)
            break;
    }
    return true;
}

bool endFrame(std::unique_ptr<FrameDecoder>& d, std::string* error) {
    if (!d)
        return true;
    bool whole = d->ended && d->y == d->height && d->zip.avail_in == 0;
    if (d->started)
        inflateEnd(&d->zip);
    if (!whole)
        *error = "frame " + std::to_string(d->frame) + ": " + std::to_string(d->y) + " of " +
                 std::to_string(d->height) + " rows, stream " + (d->ended ? "ended" : "unfinished");
    d.reset();
    return whole;
}

struct Composer {
    const PngInfo* info;
    std::vector<std::vector<Rgb>>* pictures;
};

void compose(int frame, int y, const Rgb* row, void* context) {
    Composer& c = *static_cast<Composer*>(context);
    const PngInfo& info = *c.info;
    if (frame >= int(c.pictures->size()))
        c.pictures->push_back(frame == 0 ? std::vector<Rgb>(size_t(info.width) * info.height, Rgb{0, 0, 0})
                                         : c.pictures->back());
    const PngFrameInfo& f = info.frames[frame];
    std::copy(row, row + f.width, c.pictures->back().begin() + size_t(f.top + y) * info.width + f.left);
}

// Five deflate streams, one for each filter, fed the same rows.
struct Reference {
    int width;
    z_stream zip[5];
    uint64_t bytes[5] = {0, 0, 0, 0, 0};
    std::vector<uint8_t> above, filtered, out;
};

void deflateAll(Reference& r, int filter, const uint8_t* data, size_t size, int flush) {
    z_stream& zip = r.zip[filter];
    zip.next_in = const_cast<uint8_t*>(data);
    zip.avail_in = uInt(size);
    int result;
    do {
        zip.next_out = r.out.data();
        zip.avail_out = uInt(r.out.size());
        result = deflate(&zip, flush);
        r.bytes[filter] += r.out.size() - zip.avail_out;
    } while (zip.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

void addReferenceRow(int frame, int, const Rgb* row, void* context) {
    if (frame != 0)
        return;
    Reference& r = *static_cast<Reference*>(context);
    const uint8_t* bytes = &row[0].red;
    size_t stride = size_t(r.width) * 3;
    for (int filter = 0; filter < 5; ++filter) {
        r.filtered[0] = uint8_t(filter);
        for (size_t i = 0; i < stride; ++i) {
            int a = i >= 3 ? bytes[i - 3] : 0, c = i >= 3 ? r.above[i - 3] : 0;
            r.filtered[1 + i] = uint8_t(bytes[i] - predicted(filter, a, r.above[i], c));
        }
        deflateAll(r, filter, r.filtered.data(), r.filtered.size(), Z_NO_FLUSH);
    }
    memcpy(r.above.data(), bytes, stride);
}

}  // namespace

bool decodePng(const std::string& path, PngInfo* info, DecodedRow row, void* context, std::string* error) {
    static_assert(sizeof(Rgb) == 3, "rows are handed over as packed RGB");
    *info = PngInfo();
    std::vector<uint8_t> file;
    if (!readWhole(path, &file)) {
        *error = path + ": cannot be read";
        return false;
    }
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || memcmp(file.data(), signature, 8) != 0) {
        *error = "no PNG signature";
        return false;
    }
    std::unique_ptr<FrameDecoder> decoder;
    int framesStarted = 0;
    bool sawIdat = false, sawEnd = false;
    auto startFrame = [&](const PngFrameInfo& frame) {
        info->frames.push_back(frame);
        decoder.reset(new FrameDecoder);
        FrameDecoder& d = *decoder;
        d.info = info;
        d.frame = framesStarted++;
        d.width = frame.width;
        d.height = frame.height;
        int bits = info->colourType == 2 ? 3 * info->bitDepth : info->bitDepth;
        d.stride = (size_t(frame.width) * bits + 7) / 8;
        d.pixelBytes = std::max(1, bits / 8);
        d.row.assign(d.stride + 1, 0);
        d.above.assign(d.stride, 0);
        d.pixels.resize(frame.width);
        d.deliver = row;
        d.context = context;
    };
    for (size_t at = 8; at < file.size() && !sawEnd;) {
        if (file.size() - at < 12) {
            *error = "a chunk cut short";
            return false;
        }
        uint32_t length = get32(&file[at]);
        if (length > file.size() - at - 12) {
            *error = "a chunk longer than the file";
            return false;
        }
        std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const uint8_t* data = &file[at + 8];
        uint32_t crc = crc32(0, &file[at + 4], 4 + length);
        if (crc != get32(data + length)) {
            *error = type + ": CRC does not match";
            return false;
        }
        info->chunkTypes.push_back(type);
        at += 12 + length;
        if (type == "IHDR") {
            info->width = int(get32(data));
            info->height = int(get32(data + 4));
            info->bitDepth = data[8];
            info->colourType = data[9];
            if (!(info->colourType == 3 || (info->colourType == 2 && info->bitDepth == 8)) || data[12] != 0) {
                *error = "a kind of PNG these tests do not read";
                return false;
            }
        } else if (type == "PLTE") {
            for (uint32_t i = 0; i + 2 < length; i += 3)
                info->palette.push_back(Rgb{data[i], data[i + 1], data[i + 2]});
        } else if (type == "acTL") {
            info->animated = true;
            info->declaredFrames = int(get32(data));
            info->plays = int(get32(data + 4));
        } else if (type == "fcTL") {
            if (!endFrame(decoder, error))
                return false;
            info->sequence.push_back(get32(data));
            if (!sawIdat)
                info->defaultIsFirstFrame = true;
            startFrame(PngFrameInfo{int(get32(data + 12)), int(get32(data + 16)), int(get32(data + 4)),
                                    int(get32(data + 8)), get16(data + 20), get16(data + 22), data[24], data[25]});
        } else if (type == "IDAT") {
            if (!sawIdat && !info->defaultIsFirstFrame)
                startFrame(PngFrameInfo{0, 0, info->width, info->height, 0, 0, 0, 0});
            sawIdat = true;
            if (!feed(*decoder, data, length, error))
                return false;
        } else if (type == "fdAT") {
            info->sequence.push_back(get32(data));
            if (!decoder || decoder->frame == 0) {
                *error = "fdAT outside a frame";
                return false;
            }
            if (!feed(*decoder, data + 4, length - 4, error))
                return false;
        } else if (type == "IEND") {
            sawEnd = true;
        }
    }
    if (!sawEnd) {
        *error = "no IEND";
        return false;
    }
    return endFrame(decoder, error);
}

bool decodeAnimation(const std::string& path, PngInfo* info, std::vector<std::vector<Rgb>>* pictures,
                     std::string* error) {
    pictures->clear();
    Composer composer = {info, pictures};
    return decodePng(path, info, compose, &composer, error);
}

bool referencePngBytes(const std::string& path, uint64_t* bytes, std::string* error) {
    // The header is read first, for the width the rows need.
    PngInfo info;
    std::vector<uint8_t> file;
    if (!readWhole(path, &file) || file.size() < 24) {
        *error = path + ": cannot be read";
        return false;
    }
    Reference r;
    r.width = int(get32(&file[16]));
    r.above.assign(size_t(r.width) * 3, 0);
    r.filtered.resize(1 + size_t(r.width) * 3);
    r.out.resize(1 << 16);
    for (z_stream& zip : r.zip) {
        memset(&zip, 0, sizeof zip);
        deflateInit(&zip, Z_BEST_COMPRESSION);
    }
    bool read = decodePng(path, &info, addReferenceRow, &r, error);
    for (int filter = 0; filter < 5; ++filter) {
        deflateAll(r, filter, nullptr, 0, Z_FINISH);
        deflateEnd(&r.zip[filter]);
    }
    const uint64_t container = 8 + 25 + 12 + 12;  // signature, IHDR, the IDAT's frame, IEND
    *bytes = *std::min_element(r.bytes, r.bytes + 5) + container;
    return read;
}
