// ktvtool render: a picture of a world's board or of a text level, or an
// animation of a solution played on it. The options arrive read and
// checked; this file finds the level, replays the solution and writes the
// file, or refuses and says why.
#pragma once

#include <string>

const int DEFAULT_FRAME_DELAY_MS = 150;
const int LARGEST_FRAME_DELAY_MS = 65535;  // what a frame's delay holds, in thousandths

struct RenderOptions {
    std::string input;     // a .ktv world, or a text of levels ("-" standard input)
    std::string output;    // the PNG
    std::string level;     // N or TITLE; empty for a file of one level
    int scale = 1;         // 1 to MAXIMUM_SCALE
    bool animate = false;  // with a solution, else a still picture
    std::string solution;  // LURD, or @FILE holding them
    bool perPush = false;  // a frame for each push rather than each move
    int delayMs = DEFAULT_FRAME_DELAY_MS;  // 1 to LARGEST_FRAME_DELAY_MS
};

// Writes the picture or the animation; the exit status: 0 written, 1 when
// refused (a message on standard error, and no file written).
int renderCommand(const RenderOptions& options);
