#include "png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

static_assert(sizeof(Rgb) == 3, "pixels are handed to the encoder as packed RGB");

bool writePng(const char* path, const Rgb* pixels, int width, int height) {
    return stbi_write_png(path, width, height, 3, pixels, width * 3) != 0;
}
