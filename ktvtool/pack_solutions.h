// A pack's text with its levels' solutions written into it, in the
// community's format: under the board and the lines that go with it
// (title, comments), a "Solution" line and the moves on the next.
#pragma once

#include <string>
#include <vector>

#include "level_collection.h"

// text as read into levels, with solutions[k] (none when empty) written
// for levels[k]: in place of the level's Solution section when it has one,
// else after its notes. Every other byte of the text is kept, line breaks
// included; the new lines take the text's own line break.
std::string packWithSolutions(const std::string& text, const std::vector<TextLevel>& levels,
                              const std::vector<std::string>& solutions);
