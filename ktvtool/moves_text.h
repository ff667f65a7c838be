// Moves as designers exchange them: LURD in either case, a count before a
// move or a bracketed group ("3r2U", "2(ul)"), spread over lines and
// spaces. Read into plain LURD, one letter a move, for the replayer.
#pragma once

#include <string>

// False, with where and why, when the text holds anything else or a count
// would repeat past any board's solution.
bool readMovesText(const std::string& text, std::string* moves, std::string* error);
