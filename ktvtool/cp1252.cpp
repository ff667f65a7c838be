#include "cp1252.h"

#include <cstdint>

// The 32 bytes where Windows-1252 differs from Latin-1; 0 marks the five
// bytes it leaves undefined.
static const uint16_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

static uint32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return high[byte - 0x80] ? high[byte - 0x80] : 0xFFFD;
    return byte;
}

static void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string utf8FromCp1252(const std::string& text) {
    std::string out;
    for (unsigned char byte : text)
        appendUtf8(out, codePointOf(byte));
    return out;
}

static bool byteOf(uint32_t c, unsigned char* byte) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        *byte = (unsigned char)c;
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (high[i] && high[i] == c) {
            *byte = (unsigned char)(0x80 + i);
            return true;
        }
    return false;
}

// The code point at text[*i], advancing *i past it; false for anything
// but the shortest form of a scalar value: no overlong forms, which would
// let a line break or a zero pass as another byte, and no surrogates.
static bool nextCodePoint(const std::string& text, size_t* i, uint32_t* c) {
    static const uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    unsigned char lead = text[*i];
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || *i + length > text.size())
        return false;
    uint32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (int k = 1; k < length; ++k) {
        unsigned char next = text[*i + k];
        if ((next & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    *i += length;
    *c = value;
    return true;
}

bool isUtf8(const std::string& text, size_t* bad) {
    uint32_t c;
    for (size_t i = 0; i < text.size();)
        if (!nextCodePoint(text, &i, &c)) {
            *bad = i;
            return false;
        }
    return true;
}

bool cp1252FromUtf8(const std::string& text, std::string* result, size_t* bad) {
    result->clear();
    size_t i = 0;
    while (i < text.size()) {
        size_t at = i;
        uint32_t c;
        unsigned char byte;
        if (!nextCodePoint(text, &i, &c) || !byteOf(c, &byte)) {
            *bad = at;
            return false;
        }
        *result += char(byte);
    }
    return true;
}
