// Level collections as designers exchange them: one text holding many
// levels in the plain-text format, each board a run of rows, with titles,
// comments and prose around them.
#pragma once

#include <string>
#include <vector>

#include "solver/solver.h"

// The largest board read: every board the solver can search, and nothing
// bigger, which is no level anyone could play.
const int LARGEST_TEXT_BOARD = SOLVER_MAX_SIDE;

struct TextLevel {
    int number;                     // 1-based position in the file
    int firstLine;                  // line of its first board row
    std::string title;              // UTF-8, may be empty
    std::vector<std::string> rows;  // board rows, run-lengths and '|' expanded, floor as ' ', '+' kept
    std::string problem;            // empty when readable; else why not (line and column)
    std::string solution;           // the moves of a "Solution" section after the board, as written; may be empty
    int lastLine;                   // line of its last board row
    int notesEnd;                   // last of the lines that touch the board after it (title, comments), else lastLine
    int solutionFirst, solutionLast;  // lines of its Solution section, header included; 0 when it has none
};

// Whether a line, without its line break and trailing blanks, holds moves
// that a Solution section runs on over.
bool isMovesLine(const std::string& line);

// Every board of the text, in order. Rows keep their leading floor and
// lose their trailing floor; a row of floor only stays, empty.
std::vector<TextLevel> readLevelCollection(const std::string& text);

// The levels a "--level" selector names: a list of numbers and ranges
// ("3", "1-20", "1,5,9-12"; each level once, in the order given) when it
// holds only those, else every level of that title. Empty, with a message
// that says what the collection holds, when none matches or a number is
// past its end.
std::vector<const TextLevel*> selectLevels(const std::vector<TextLevel>& levels, const std::string& selector,
                                           std::string* error);

// True when a selector is a list of numbers and ranges rather than a title.
bool isLevelList(const std::string& selector);

// Why a selector that names several levels, `chosen`, cannot be taken by a
// command that wants one: their count and numbers, and what to do.
std::string severalTitledProblem(const std::vector<const TextLevel*>& chosen, const std::string& selector);

// Valid UTF-8 as is, anything else read as Windows-1252: titles come in
// either from files written on any system.
std::string utf8OfTextTitle(const std::string& bytes);
