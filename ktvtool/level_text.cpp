#include "level_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cp1252.h"
#include "text_pieces.h"
#include "world/world_file.h"
#include "world_report.h"

static bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool exportLevel(const WorldRecord& record, std::string* text, bool* nameChanged, std::string* error) {
    if (matrixWidth(record) == 0 || matrixHeight(record) == 0) {
        *error = "the matrix is empty (bounds " + std::to_string(record.lastColumn) + " and " +
                 std::to_string(record.lastRow) + ")";
        return false;
    }
    std::string name = worldName(record);
    *nameChanged = false;
    for (char& c : name)
        if (isControl(c)) {
            c = '?';
            *nameChanged = true;
        }
    text->clear();
    if (!name.empty())
        *text = "Title: " + utf8FromCp1252(name) + "\n";
    for (int row = 0; row < matrixHeight(record); ++row) {
        std::string line;
        for (int column = 0; column < matrixWidth(record); ++column) {
            char c = characterOfCode(record.cells[row][column]);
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

bool worldNameOf(const std::string& utf8, bool given, std::string* name, std::vector<std::string>* notes,
                 std::string* error) {
    size_t bad = 0;
    if (!isUtf8(utf8, &bad)) {
        *error = "the name is no valid UTF-8 at byte " + std::to_string(bad + 1);
        return false;
    }
    for (size_t i = 0; i < utf8.size(); ++i)
        if (isControl(utf8[i])) {
            char code[8];
            snprintf(code, sizeof code, "0x%02X", (unsigned char)utf8[i]);
            *error = std::string("the name holds the control character ") + code + " at byte " +
                     std::to_string(i + 1) + "; a world name is one line of text";
            return false;
        }
    // Character by character, so that one Windows-1252 cannot write becomes
    // one '?' rather than a refusal of the whole name.
    name->clear();
    bool replaced = false;
    for (size_t i = 0; i < utf8.size();) {
        size_t length = 1;
        while (i + length < utf8.size() && (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80)
            ++length;
        std::string byte;
        if (!cp1252FromUtf8(utf8.substr(i, length), &byte, &bad)) {
            if (given) {
                *error = "the name \"" + utf8 + "\" holds a character Windows-1252 cannot write, at byte " +
                         std::to_string(i + 1);
                return false;
            }
            byte = "?";
            replaced = true;
        }
        *name += byte;
        i += length;
    }
    if (replaced)
        notes->push_back("characters Windows-1252 cannot write are '?' in the name");
    if (given && name->size() > size_t(WORLD_NAME_LENGTH)) {
        *error = "the name \"" + utf8 + "\" is " + std::to_string(name->size()) +
                 " bytes in Windows-1252; a world name holds at most " + std::to_string(WORLD_NAME_LENGTH);
        return false;
    }
    if (name->size() > size_t(WORLD_NAME_LENGTH)) {
        notes->push_back("the name is " + std::to_string(name->size()) + " bytes in Windows-1252, cut to the " +
                         std::to_string(WORLD_NAME_LENGTH) + " a world holds: \"" +
                         utf8FromCp1252(name->substr(0, WORLD_NAME_LENGTH)) + "\"");
        name->resize(WORLD_NAME_LENGTH);
    }
    return true;
}

static bool codeOf(char c, int32_t* code) {
    const TextPiece* piece = textPieceOf(c);
    if (piece)
        *code = piece->code;
    return piece != nullptr;
}

static std::string at(int column, int row) {
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// The floor nearest to (column, row) that the character reaches without
// pushing, through floor and targets; false when there is none.
static bool nearestFloor(const WorldRecord& record, int width, int height, int* column, int* row) {
    bool seen[BOARD_SIZE][BOARD_SIZE] = {};
    int queue[BOARD_SIZE * BOARD_SIZE][2];
    int head = 0, tail = 0;
    queue[tail][0] = *column;
    queue[tail++][1] = *row;
    seen[*row][*column] = true;
    static const int steps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    while (head < tail) {
        int c0 = queue[head][0], r0 = queue[head++][1];
        for (const auto& step : steps) {
            int c = c0 + step[0], r = r0 + step[1];
            if (c < 0 || r < 0 || c >= width || r >= height || seen[r][c])
                continue;
            int32_t code = record.cells[r][c];
            if (code != SOL && code != POINT)
                continue;
            if (code == SOL) {
                *column = c;
                *row = r;
                return true;
            }
            seen[r][c] = true;
            queue[tail][0] = c;
            queue[tail++][1] = r;
        }
    }
    return false;
}

std::string boardFitProblem(const TextLevel& level) {
    size_t width = 0;
    for (const std::string& row : level.rows)
        width = std::max(width, row.size());
    if (width <= size_t(BOARD_SIZE) && level.rows.size() <= size_t(BOARD_SIZE))
        return "";
    return std::to_string(width) + " x " + std::to_string(level.rows.size()) + " cells, larger than the " +
           std::to_string(BOARD_SIZE) + " x " + std::to_string(BOARD_SIZE) + " board";
}

bool worldOfLevel(const TextLevel& level, const std::string& name, WorldRecord* record,
                  std::vector<std::string>* notes, std::string* error) {
    if (!level.problem.empty()) {
        *error = level.problem;
        return false;
    }
    *error = boardFitProblem(level);
    if (!error->empty())
        return false;
    int width = 0, height = int(level.rows.size());
    for (const std::string& row : level.rows)
        width = std::max(width, int(row.size()));
    memset(record, 0, sizeof *record);
    memcpy(record->magic, WORLD_MAGIC, sizeof WORLD_MAGIC);
    record->lastColumn = width - 1;
    record->lastRow = height - 1;
    memcpy(record->name, name.data(), std::min(name.size(), size_t(WORLD_NAME_LENGTH)));

    int characters = 0, boxes = 0, targets = 0, column = 0, row = 0;
    bool onTarget = false;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < int(level.rows[r].size()); ++c) {
            char piece = level.rows[r][c];
            int32_t code = SOL;
            if (!codeOf(piece, &code)) {
                *error = "line " + std::to_string(level.firstLine + r) + ": unknown piece '" + std::string(1, piece) +
                         "'";
                return false;
            }
            record->cells[r][c] = code;
            if (piece == '@' || piece == '+') {
                ++characters;
                column = c;
                row = r;
                onTarget = piece == '+';
            }
            boxes += code == CAISSE || code == CAIPOINT;
            targets += code == POINT || code == CAIPOINT;
        }
    if (characters != 1) {
        *error = std::to_string(characters) + (characters == 1 ? " character" : " characters") +
                 "; a world holds exactly one";
        return false;
    }
    if (onTarget) {
        int c = column, r = row;
        if (!nearestFloor(*record, width, height, &c, &r)) {
            *error = "the character stands on a target at " + at(column, row) +
                     ", which a world file cannot hold, and can walk to no floor to stand on instead";
            return false;
        }
        record->cells[r][c] = PERSO;
        notes->push_back("the character stands on a target at " + at(column, row) +
                         ", which a world file cannot hold: it starts on the nearest floor, " + at(c, r) +
                         ", a walk away");
    }
    if (boxes != targets)
        notes->push_back(std::to_string(boxes) + " boxes but " + std::to_string(targets) + " targets");
    return true;
}
