#include "level_collection.h"

#include <cstring>

#include "cp1252.h"

namespace {

struct Line {
    int number;
    std::string text;  // without its line break and trailing blanks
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
        lines.push_back({++number, line});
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

bool hasWall(const TextLevel& level) {
    for (const std::string& row : level.rows)
        if (row.find('#') != std::string::npos)
            return true;
    return false;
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

// Where a collection puts the titles of its kind: after each board (the
// usual place for "Title:") or before it (the usual place for ';' names).
// Text touching a board decides first, then which end of the file has a
// title with no board beyond it; a tie keeps the usual place of the kind.
bool titlesComeAfter(const std::vector<Gap>& gaps, TitleKind kind) {
    int touchingAfter = 0, touchingBefore = 0, after = 0, before = 0;
    for (size_t g = 0; g < gaps.size(); ++g) {
        const Gap& gap = gaps[g];
        bool any = false, first = false, last = false, blankSeen = false;
        for (size_t i = 0; i < gap.lines.size(); ++i) {
            const std::string& text = gap.lines[i].text;
            if (text.empty()) {
                blankSeen = true;
                continue;
            }
            if (!isKind(text, kind))
                continue;
            any = true;
            first |= !blankSeen;
            bool blankAfter = false;
            for (size_t k = i + 1; k < gap.lines.size(); ++k)
                blankAfter |= gap.lines[k].text.empty();
            last = !blankAfter;
        }
        bool boardBefore = g > 0, boardAfter = g + 1 < gaps.size();
        touchingAfter += boardBefore && first;
        touchingBefore += boardAfter && last;
        after += boardBefore && any;
        before += boardAfter && any;
    }
    if (touchingAfter != touchingBefore)
        return touchingAfter > touchingBefore;
    if (after != before)
        return after > before;
    return kind == TITLE_LINE;
}

std::string findTitle(const Gap& gap, TitleKind kind, bool nearestIsFirst) {
    std::string found;
    for (const Line& line : gap.lines)
        if (!line.text.empty() && isKind(line.text, kind)) {
            found = titleOf(line.text, kind);
            if (nearestIsFirst)
                break;
        }
    return found;
}

}  // namespace

std::vector<TextLevel> readLevelCollection(const std::string& text) {
    std::vector<Line> lines = splitLines(text);
    std::vector<TextLevel> levels;
    std::vector<Gap> gaps(1);
    for (size_t i = 0; i < lines.size();) {
        const Line& line = lines[i];
        if (startsWithNoCase(trimmed(line.text), "comment:")) {
            size_t end = i + 1;
            while (end < lines.size() && !startsWithNoCase(trimmed(lines[end].text), "comment-end:"))
                ++end;
            if (end < lines.size()) {
                gaps.back().lines.push_back(line);
                i = end + 1;
                continue;
            }
        }
        if (!isBoardRow(line.text)) {
            gaps.back().lines.push_back(line);
            ++i;
            continue;
        }
        TextLevel level = {int(levels.size()) + 1, line.number, "", {}, ""};
        size_t end = i;
        for (; end < lines.size() && isBoardRow(lines[end].text); ++end)
            if (level.problem.empty())
                expandLine(lines[end], &level);
        endRows(&level);
        if (level.problem.empty() && level.rows.size() > size_t(LARGEST_TEXT_BOARD))
            level.problem = "line " + std::to_string(line.number) + ": more than " +
                            std::to_string(LARGEST_TEXT_BOARD) + " rows";
        // Rows of dots or dashes alone are a rule drawn in prose, not a board.
        if (!hasWall(level) && level.problem.empty()) {
            for (size_t k = i; k < end; ++k)
                gaps.back().lines.push_back(lines[k]);
            i = end;
            continue;
        }
        levels.push_back(level);
        gaps.emplace_back();
        i = end;
    }

    for (TitleKind kind : {TITLE_LINE, SEMICOLON_LINE}) {
        bool after = titlesComeAfter(gaps, kind);
        for (size_t k = 0; k < levels.size(); ++k)
            if (levels[k].title.empty())
                levels[k].title = utf8OfTextTitle(findTitle(gaps[after ? k + 1 : k], kind, after));
    }
    return levels;
}

std::string utf8OfTextTitle(const std::string& bytes) {
    size_t bad;
    return isUtf8(bytes, &bad) ? bytes : utf8FromCp1252(bytes);
}

std::vector<const TextLevel*> selectLevels(const std::vector<TextLevel>& levels, const std::string& selector,
                                           std::string* error) {
    std::vector<const TextLevel*> chosen;
    bool number = !selector.empty() && selector.size() < 9 &&
                  selector.find_first_not_of("0123456789") == std::string::npos;
    if (number) {
        long n = strtol(selector.c_str(), nullptr, 10);
        if (n >= 1 && n <= long(levels.size())) {
            chosen.push_back(&levels[n - 1]);
            return chosen;
        }
    }
    for (const TextLevel& level : levels)
        if (level.title == selector)
            chosen.push_back(&level);
    if (chosen.empty()) {
        std::string count = std::to_string(levels.size()) + (levels.size() == 1 ? " level" : " levels");
        *error = number ? "no level " + selector + ": the text holds " + count
                        : "no level is titled \"" + selector + "\" among the " + count + " of the text";
    }
    return chosen;
}
