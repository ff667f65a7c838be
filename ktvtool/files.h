// The few file operations ktvtool needs beyond the world file's own.
#pragma once

#include <string>

bool readText(const std::string& path, std::string* text);

// True when both names lead to one existing file, so that an output can
// never overwrite an input.
bool sameFile(const std::string& a, const std::string& b);
