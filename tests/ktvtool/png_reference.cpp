// For scripts/bench-render: the bytes of a PNG of the same pixels as the
// given one, as zlib at level 9 makes them with PNG's best single filter.
#include <cinttypes>
#include <cstdio>

#include "tests/ktvtool/png_reading.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: png_reference FILE.png\n");
        return 2;
    }
    uint64_t bytes = 0;
    std::string error;
    if (!referencePngBytes(argv[1], &bytes, &error)) {
        fprintf(stderr, "png_reference: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    printf("%" PRIu64 "\n", bytes);
    return 0;
}
