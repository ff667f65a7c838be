#include "level_collection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cp1252.h"

namespace {

struct Line {
    int number;
    std::string text;  // without its line break and trailing blanks
    // The last line of the text it stands for: itself, or for the line
    // opening a comment block, the block's "Comment-End:".
    int last;
};

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        line.erase(line.find_last_not_of(" \t") + 1);
        ++number;
        lines.push_back({number, line, number});
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++start;
    }
    return lines;
}

// Made only of what a board row may hold, tabs included so that a row
// indented with one is refused rather than mistaken for prose. A line of
// digits alone is a level number, never a row.
bool isBoardRow(const std::string& line) {
    if (line.empty())
        return false;
    bool piece = false;
    for (char c : line) {
        if (!strchr("#@$*.+-_ |\t0123456789", c) || c == '\0')
            return false;
        piece |= strchr("#@$*.+-_", c) != nullptr;
    }
    return piece;
}

// A row of the board being read with a letter or sign no board holds, so
// that a mistyped piece is reported where it stands instead of ending the
// level there: a line that starts with a wall and is mostly board.
bool isMistypedRow(const std::string& line) {
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] != '#')
        return false;
    size_t board = 0;
    for (char c : line)
        board += c != '\0' && strchr("#@$*.+-_ |0123456789", c) != nullptr;
    return 2 * board > line.size();
}

bool startsWithNoCase(const std::string& line, const char* word) {
    size_t length = strlen(word);
    if (line.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (tolower((unsigned char)line[i]) != tolower((unsigned char)word[i]))
            return false;
    return true;
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string where(int line, size_t column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column + 1);
}

// Appends the rows one line of text holds to level, or says why not.
void expandLine(const Line& line, TextLevel* level) {
    level->rows.emplace_back();
    std::string* row = &level->rows.back();
    long count = -1;
    size_t countColumn = 0;
    for (size_t i = 0; i < line.text.size() && level->problem.empty(); ++i) {
        char c = line.text[i];
        if (c >= '0' && c <= '9') {
            if (count < 0)
                countColumn = i;
            count = (count < 0 ? 0 : count * 10) + (c - '0');
            if (count > LARGEST_TEXT_BOARD)
                level->problem = where(line.number, countColumn) + ": a count over " +
                                 std::to_string(LARGEST_TEXT_BOARD);
            continue;
        }
        if (c == '\t') {
            level->problem = where(line.number, i) + ": a tab, whose width no reader agrees on";
        } else if (c == '|') {
            if (count >= 0)
                level->problem = where(line.number, countColumn) + ": a count with nothing after it to repeat";
            level->rows.emplace_back();
            row = &level->rows.back();
        } else if (!strchr("#@$*.+-_ ", c) || c == '\0') {
            char shown[16];
            snprintf(shown, sizeof shown, (unsigned char)c > ' ' && (unsigned char)c < 127 ? "'%c'" : "byte 0x%02X",
                     (unsigned char)c);
            level->problem = where(line.number, i) + ": " + shown + " is no piece of a board";
        } else if (count == 0) {
            // Repeating a piece no times would leave a row of walls with
            // no wall in it, which is no board.
            level->problem = where(line.number, countColumn) + ": a count of 0";
        } else {
            row->append(count < 0 ? 1 : size_t(count), c == '-' || c == '_' ? ' ' : c);
            count = -1;
            if (row->size() > size_t(LARGEST_TEXT_BOARD))
                level->problem = where(line.number, i) + ": a row over " + std::to_string(LARGEST_TEXT_BOARD) +
                                 " cells";
        }
    }
    if (count >= 0 && level->problem.empty())
        level->problem = where(line.number, countColumn) + ": a count with nothing after it to repeat";
}

void endRows(TextLevel* level) {
    for (std::string& row : level->rows)
        row.erase(row.find_last_not_of(' ') + 1);
}


// The lines between two boards, or before the first or after the last,
// with comment blocks already left out.
struct Gap {
    std::vector<Line> lines;
};

enum TitleKind { TITLE_LINE, SEMICOLON_LINE };

bool isKind(const std::string& line, TitleKind kind) {
    if (kind == TITLE_LINE)
        return startsWithNoCase(line, "title:") && !trimmed(line.substr(6)).empty();
    return line[0] == ';' && !trimmed(line.substr(1)).empty();
}

std::string titleOf(const std::string& line, TitleKind kind) {
    return trimmed(line.substr(kind == TITLE_LINE ? 6 : 1));
}

// The index in gap of the kind's line that touches the board before the
// gap (no blank line between them), or the one that touches the board
// after it; -1 when there is none.
int touchingAfterBoard(const Gap& gap, TitleKind kind) {
    for (size_t i = 0; i < gap.lines.size() && !gap.lines[i].text.empty(); ++i)
        if (isKind(gap.lines[i].text, kind))
            return int(i);
    return -1;
}

int touchingBeforeBoard(const Gap& gap, TitleKind kind) {
    for (size_t i = gap.lines.size(); i-- > 0 && !gap.lines[i].text.empty();)
        if (isKind(gap.lines[i].text, kind))
            return int(i);
    return -1;
}

// The kind's line of gap nearest the board on the given side that no
// other level took; -1 when there is none.
int nearestFree(const Gap& gap, TitleKind kind, bool boardBefore, const std::vector<bool>& taken) {
    int found = -1;
    for (size_t i = 0; i < gap.lines.size(); ++i)
        if (!taken[i] && !gap.lines[i].text.empty() && isKind(gap.lines[i].text, kind)) {
            found = int(i);
            if (boardBefore)
                break;
        }
    return found;
}

// Gives each level still without a title one of the kind: the line that
// touches its board when only one side has one, else the nearest line on
// the side where the collection puts them, found by counting which side
// has more. A tie keeps the usual place of the kind: "Title:" after its
// board, ';' before. titleAfter[k] is the number of the line level k took
// from the lines after its board, 0 for none.
void assignTitles(const std::vector<Gap>& gaps, TitleKind kind, std::vector<TextLevel>* levels,
                  std::vector<int>* titleAfter) {
    std::vector<std::vector<bool>> taken;
    for (const Gap& gap : gaps)
        taken.emplace_back(gap.lines.size(), false);
    auto take = [&](size_t level, size_t gap, int line) {
        (*levels)[level].title = utf8OfTextTitle(titleOf(gaps[gap].lines[line].text, kind));
        taken[gap][line] = true;
        if (gap == level + 1)
            (*titleAfter)[level] = gaps[gap].lines[line].number;
    };
    std::vector<bool> open(levels->size());
    for (size_t k = 0; k < levels->size(); ++k) {
        open[k] = (*levels)[k].title.empty();
        if (!open[k])
            continue;
        int after = touchingAfterBoard(gaps[k + 1], kind), before = touchingBeforeBoard(gaps[k], kind);
        size_t gap = after >= 0 ? k + 1 : k;
        int line = after >= 0 ? after : before;
        if ((after < 0) != (before < 0) && !taken[gap][line]) {
            take(k, gap, line);
            open[k] = false;
        }
    }
    int afterCount = 0, beforeCount = 0;
    for (size_t g = 0; g < gaps.size(); ++g) {
        bool any = nearestFree(gaps[g], kind, true, taken[g]) >= 0;
        afterCount += any && g > 0;
        beforeCount += any && g < levels->size();
    }
    bool titlesAfter = afterCount != beforeCount ? afterCount > beforeCount : kind == TITLE_LINE;
    for (size_t k = 0; k < levels->size(); ++k) {
        size_t gap = titlesAfter ? k + 1 : k;
        int line = open[k] ? nearestFree(gaps[gap], kind, titlesAfter, taken[gap]) : -1;
        if (line >= 0)
            take(k, gap, line);
    }
}

// "Solution", "Solution (moves)", "Solution (pushes)", with or without a
// colon, and moves after it on the same line or not.
bool isSolutionHeader(const std::string& line, std::string* rest) {
    std::string text = trimmed(line);
    if (!startsWithNoCase(text, "solution"))
        return false;
    text = trimmed(text.substr(8));
    for (const char* metric : {"(moves)", "(pushes)"})
        if (startsWithNoCase(text, metric))
            text = trimmed(text.substr(strlen(metric)));
    if (!text.empty() && text[0] == ':')
        text = trimmed(text.substr(1));
    *rest = text;
    return text.empty() || text.find_first_not_of("lurdLURD0123456789() ") == std::string::npos;
}

}  // namespace

bool isMovesLine(const std::string& line) {
    return !line.empty() && line.find_first_not_of("lurdLURD0123456789() \t") == std::string::npos &&
           line.find_first_of("lurdLURD") != std::string::npos;
}

namespace {

// The lines after a board, up to the next: where its notes end, and its
// Solution section if it has one. In the gap before the next board, the
// lines that touch that board are its own.
void readSolutionSection(const Gap& gap, bool last, TextLevel* level) {
    level->notesEnd = level->lastLine;
    size_t touching = 0;
    // A comment block touching the board is one of its notes, whole.
    while (touching < gap.lines.size() && !gap.lines[touching].text.empty() &&
           gap.lines[touching].number == level->notesEnd + 1)
        level->notesEnd = gap.lines[touching++].last;
    // Lines running on into the next board without a blank belong to it.
    if (!last && touching == gap.lines.size())
        level->notesEnd = level->lastLine;
    for (size_t i = 0; i < gap.lines.size(); ++i) {
        std::string rest;
        if (!isSolutionHeader(gap.lines[i].text, &rest))
            continue;
        level->solutionFirst = level->solutionLast = gap.lines[i].number;
        level->solution = rest;
        for (size_t k = i + 1; k < gap.lines.size() && isMovesLine(gap.lines[k].text) &&
                               gap.lines[k].number == level->solutionLast + 1;
             ++k) {
            level->solution += (level->solution.empty() ? "" : "\n") + gap.lines[k].text;
            level->solutionLast = gap.lines[k].number;
        }
        return;
    }
}

}  // namespace

std::vector<TextLevel> readLevelCollection(const std::string& text) {
    std::vector<Line> lines = splitLines(text);
    std::vector<TextLevel> levels;
    std::vector<Gap> gaps(1);
    for (size_t i = 0; i < lines.size();) {
        const Line& line = lines[i];
        // A "Comment:" line alone opens a block that its "Comment-End:"
        // closes, boards drawn in it included; one with text after the
        // colon is a line of its own, so that a block left open can never
        // swallow the levels after it up to another's end.
        if (trimmed(line.text).size() == 8 && startsWithNoCase(trimmed(line.text), "comment:")) {
            size_t end = i + 1;
            while (end < lines.size() && !startsWithNoCase(trimmed(lines[end].text), "comment"))
                ++end;
            if (end < lines.size() && startsWithNoCase(trimmed(lines[end].text), "comment-end:")) {
                gaps.back().lines.push_back({line.number, line.text, lines[end].number});
                i = end + 1;
                continue;
            }
        }
        if (!isBoardRow(line.text)) {
            gaps.back().lines.push_back(line);
            ++i;
            continue;
        }
        TextLevel level = {int(levels.size()) + 1, line.number, "", {}, "", "", 0, 0, 0, 0};
        size_t end = i;
        bool wall = false;
        for (; end < lines.size() && (isBoardRow(lines[end].text) || isMistypedRow(lines[end].text)); ++end) {
            wall |= lines[end].text.find('#') != std::string::npos;
            if (level.problem.empty())
                expandLine(lines[end], &level);
        }
        endRows(&level);
        if (level.problem.empty() && level.rows.size() > size_t(LARGEST_TEXT_BOARD))
            level.problem = "line " + std::to_string(line.number) + ": more than " +
                            std::to_string(LARGEST_TEXT_BOARD) + " rows";
        // Rows of dots or dashes alone are a rule drawn in prose, not a board.
        if (!wall) {
            for (size_t k = i; k < end; ++k)
                gaps.back().lines.push_back(lines[k]);
            i = end;
            continue;
        }
        level.lastLine = lines[end - 1].number;
        levels.push_back(level);
        gaps.emplace_back();
        i = end;
    }
    for (size_t k = 0; k < levels.size(); ++k)
        readSolutionSection(gaps[k + 1], k + 1 == levels.size(), &levels[k]);

    std::vector<int> titleAfter(levels.size(), 0);
    for (TitleKind kind : {TITLE_LINE, SEMICOLON_LINE})
        assignTitles(gaps, kind, &levels, &titleAfter);
    // A title the level took from the lines that touch its board after it
    // is one of its notes, even where those lines run on into the next board.
    for (size_t k = 0; k < levels.size(); ++k) {
        int next = levels[k].lastLine + 1;
        for (const Line& line : gaps[k + 1].lines) {
            if (line.text.empty() || line.number != next || titleAfter[k] == 0)
                break;
            if (line.number == titleAfter[k])
                levels[k].notesEnd = std::max(levels[k].notesEnd, line.last);
            next = line.last + 1;
        }
    }
    return levels;
}

std::string utf8OfTextTitle(const std::string& bytes) {
    size_t bad;
    return isUtf8(bytes, &bad) ? bytes : utf8FromCp1252(bytes);
}

bool isLevelList(const std::string& selector) {
    return selector.find_first_of("0123456789") != std::string::npos &&
           selector.find_first_not_of("0123456789,- ") == std::string::npos;
}

namespace {

// The numbers of a list, each once, in the order first given; false, with
// why, for a piece that is no number or range.
bool readLevelList(const std::string& list, std::vector<long>* numbers, std::string* error) {
    std::string piece;
    for (size_t at = 0; at <= list.size(); ++at) {
        if (at < list.size() && list[at] != ',') {
            if (list[at] != ' ')
                piece += list[at];
            continue;
        }
        size_t dash = piece.find('-');
        std::string first = piece.substr(0, dash), last = dash == std::string::npos ? first : piece.substr(dash + 1);
        bool whole = !first.empty() && !last.empty() && first.size() < 9 && last.size() < 9 &&
                     (first + last).find_first_not_of("0123456789") == std::string::npos;
        long from = whole ? strtol(first.c_str(), nullptr, 10) : 0, to = whole ? strtol(last.c_str(), nullptr, 10) : 0;
        if (!whole || from < 1 || to < from) {
            *error = "'" + piece + "' is no level number or range N-M (from 1, N at most M)";
            return false;
        }
        for (long n = from; n <= to; ++n)
            if (std::find(numbers->begin(), numbers->end(), n) == numbers->end())
                numbers->push_back(n);
        piece.clear();
    }
    return true;
}

}  // namespace

std::vector<const TextLevel*> selectLevels(const std::vector<TextLevel>& levels, const std::string& selector,
                                           std::string* error) {
    std::vector<const TextLevel*> chosen;
    std::string count = std::to_string(levels.size()) + (levels.size() == 1 ? " level" : " levels");
    if (isLevelList(selector)) {
        std::vector<long> numbers;
        if (!readLevelList(selector, &numbers, error))
            return chosen;
        for (long n : numbers) {
            if (n > long(levels.size())) {
                *error = "no level " + std::to_string(n) + ": the text holds " + count;
                chosen.clear();
                return chosen;
            }
            chosen.push_back(&levels[n - 1]);
        }
        return chosen;
    }
    for (const TextLevel& level : levels)
        if (level.title == selector)
            chosen.push_back(&level);
    if (chosen.empty())
        *error = "no level is titled \"" + selector + "\" among the " + count + " of the text";
    return chosen;
}

std::string severalTitledProblem(const std::vector<const TextLevel*>& chosen, const std::string& selector) {
    std::string numbers;
    for (const TextLevel* each : chosen)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(each->number);
    if (isLevelList(selector))
        return "--level " + selector + " names " + std::to_string(chosen.size()) + " levels (" + numbers +
               "): this command takes one";
    return std::to_string(chosen.size()) + " levels are titled \"" + selector + "\" (" + numbers +
           "): pick one with --level N";
}
