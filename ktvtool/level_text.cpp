#include "level_text.h"

#include <cstring>

#include "cp1252.h"
#include "world_report.h"

static char characterOf(int32_t code) {
    switch (code) {
    case SOL: return ' ';
    case POINT: return '.';
    case PERSO: return '@';
    case CAISSE: return '$';
    case MUR: return '#';
    case CAIPOINT: return '*';
    default: return 0;
    }
}

static bool codeOf(char c, int32_t* code) {
    switch (c) {
    case ' ': case '-': case '_': *code = SOL; return true;
    case '.': *code = POINT; return true;
    case '@': *code = PERSO; return true;
    case '$': *code = CAISSE; return true;
    case '#': *code = MUR; return true;
    case '*': *code = CAIPOINT; return true;
    default: return false;
    }
}

bool exportLevel(const WorldRecord& record, std::string* text, std::string* error) {
    if (matrixWidth(record) == 0 || matrixHeight(record) == 0) {
        *error = "the matrix is empty (bounds " + std::to_string(record.lastColumn) + " and " +
                 std::to_string(record.lastRow) + ")";
        return false;
    }
    *text = "Title: " + utf8FromCp1252(worldName(record)) + "\n";
    for (int row = 0; row < matrixHeight(record); ++row) {
        std::string line;
        for (int column = 0; column < matrixWidth(record); ++column) {
            char c = characterOf(record.cells[row][column]);
            if (!c) {
                *error = "cell (" + std::to_string(column) + ", " + std::to_string(row) + ") holds " +
                         std::to_string(record.cells[row][column]) + ", which is no piece";
                return false;
            }
            line += c;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        // An empty line would end the board for a reader: a row of floor
        // only keeps its place as one '-'.
        *text += (line.empty() ? "-" : line) + "\n";
    }
    return true;
}

static std::string where(int line, int column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

static bool isBoardLine(const std::string& line) {
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    return strchr("#@$*.+-_", line[first]) != nullptr;
}

static bool startsWithNoCase(const std::string& line, const char* word) {
    size_t length = strlen(word);
    if (line.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (tolower((unsigned char)line[i]) != tolower((unsigned char)word[i]))
            return false;
    return true;
}

// "Title: ...", "Author: ..." and the like: a word and a colon.
static bool isHeaderLine(const std::string& line) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!isalpha((unsigned char)line[i]))
            return false;
    return true;
}

bool parseLevel(const std::string& text, Level* level, std::string* error) {
    memset(level->cells, 0, sizeof level->cells);
    level->width = level->height = 0;
    level->hasTitle = false;
    level->title.clear();
    bool boardEnded = false;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        line.erase(line.find_last_not_of(" \r\t") + 1);

        if (line.empty()) {
            boardEnded = level->height > 0;
            continue;
        }
        if (!isBoardLine(line)) {
            if (line[0] == ';' || line[0] == '\'')
                continue;
            if (isHeaderLine(line)) {
                if (startsWithNoCase(line, "title:")) {
                    std::string title = line.substr(6);
                    title.erase(0, title.find_first_not_of(' '));
                    level->hasTitle = true;
                    level->title = title;
                }
                continue;
            }
            *error = where(lineNumber, 1) + ": '" + line.substr(0, 1) + "' starts neither a board row nor a comment";
            return false;
        }
        if (boardEnded) {
            *error = "line " + std::to_string(lineNumber) + ": a second board; a world file holds one";
            return false;
        }
        if (level->height == BOARD_SIZE) {
            *error = "line " + std::to_string(lineNumber) + ": more than 19 rows";
            return false;
        }
        if (line.size() > size_t(BOARD_SIZE)) {
            *error = "line " + std::to_string(lineNumber) + ": " + std::to_string(line.size()) + " columns, more than 19";
            return false;
        }
        for (size_t column = 0; column < line.size(); ++column) {
            int32_t code;
            if (line[column] == '+') {
                *error = where(lineNumber, int(column) + 1) +
                         ": '+' is the character on a target, which a world file cannot hold";
                return false;
            }
            if (!codeOf(line[column], &code)) {
                *error = where(lineNumber, int(column) + 1) + ": unknown character '" + line.substr(column, 1) + "'";
                return false;
            }
            level->cells[level->height][column] = code;
        }
        if (int(line.size()) > level->width)
            level->width = int(line.size());
        ++level->height;
    }
    if (level->height == 0) {
        *error = "no board in the text";
        return false;
    }
    return true;
}

void recordOfLevel(const Level& level, const std::string& name, WorldRecord* record) {
    memset(record, 0, sizeof *record);
    memcpy(record->magic, "KTV", 3);
    record->lastColumn = level.width - 1;
    record->lastRow = level.height - 1;
    memcpy(record->name, name.data(), name.size() < 61 ? name.size() : 61);
    for (int row = 0; row < BOARD_SIZE; ++row)
        for (int column = 0; column < BOARD_SIZE; ++column)
            record->cells[row][column] = level.cells[row][column];
}
