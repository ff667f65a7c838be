// PNG files, through stb_image_write.
#pragma once

#include "resources/artwork.h"

// Writes width x height pixels, row after row from the top. False on failure.
bool writePng(const char* path, const Rgb* pixels, int width, int height);
