#include "world_report.h"

#include <cstdio>
#include <cstring>

bool loadWorld(const std::string& path, LoadedWorld* world, std::string* error) {
    memset(world, 0, sizeof *world);
    FILE* stream = fopen(path.c_str(), "rb");
    if (!stream) {
        *error = "cannot be opened for reading";
        return false;
    }
    world->size = long(fread(&world->record, 1, sizeof world->record, stream));
    while (fgetc(stream) != EOF)
        ++world->size;
    bool failed = ferror(stream);
    fclose(stream);
    if (failed) {
        *error = "cannot be read";
        return false;
    }
    return true;
}

static int clampBound(int32_t bound) {
    if (bound < 0)
        return 0;
    return bound >= BOARD_SIZE ? BOARD_SIZE : bound + 1;
}

int matrixWidth(const WorldRecord& record) {
    return clampBound(record.lastColumn);
}

int matrixHeight(const WorldRecord& record) {
    return clampBound(record.lastRow);
}

std::string worldName(const WorldRecord& record) {
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}

const char* pieceName(int32_t code) {
    static const char* const names[6] = {"SOL", "POINT", "PERSO", "CAISSE", "MUR", "CAIPOINT"};
    return code >= 0 && code < 6 ? names[code] : nullptr;
}

static int32_t cell(const WorldRecord& record, int column, int row) {
    return record.cells[row][column];
}

PieceCounts countPieces(const WorldRecord& record) {
    PieceCounts counts = {};
    for (int row = 0; row < matrixHeight(record); ++row)
        for (int column = 0; column < matrixWidth(record); ++column) {
            int32_t code = cell(record, column, row);
            if (pieceName(code))
                ++counts.pieces[code];
            else
                ++counts.noPiece;
        }
    return counts;
}

static std::string at(int column, int row) {
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

static std::string valueName(int32_t code) {
    return pieceName(code) ? pieceName(code) : std::to_string(code);
}

static bool insideOf(const WorldRecord& record, int column, int row) {
    return column >= 0 && row >= 0 && column < matrixWidth(record) && row < matrixHeight(record);
}

// A box is stuck for good when a wall, or the edge of the world, stands on
// one side of it across each axis.
static bool blocked(const WorldRecord& record, int column, int row) {
    return !insideOf(record, column, row) || cell(record, column, row) == MUR;
}

static void findReach(const WorldRecord& record, int fromColumn, int fromRow, bool reached[BOARD_SIZE][BOARD_SIZE]) {
    int queue[BOARD_SIZE * BOARD_SIZE][2];
    int head = 0, tail = 0;
    reached[fromRow][fromColumn] = true;
    queue[tail][0] = fromColumn;
    queue[tail++][1] = fromRow;
    static const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (head < tail) {
        int column = queue[head][0], row = queue[head++][1];
        for (const auto& step : steps) {
            int c = column + step[0], r = row + step[1];
            if (!insideOf(record, c, r) || reached[r][c])
                continue;
            int32_t code = cell(record, c, r);
            if (code != SOL && code != POINT)
                continue;
            reached[r][c] = true;
            queue[tail][0] = c;
            queue[tail++][1] = r;
        }
    }
}

std::vector<std::string> worldProblems(const LoadedWorld& world) {
    std::vector<std::string> problems;
    const WorldRecord& record = world.record;
    if (world.size != long(WORLD_FILE_SIZE))
        problems.push_back("is " + std::to_string(world.size) + " bytes long, not 1676");
    if (world.size < long(WORLD_FILE_SIZE))
        return problems;  // what follows would judge bytes the file does not have
    if (memcmp(record.magic, "KTV", 3) != 0)
        problems.push_back("does not begin with the magic \"KTV\"");

    const char* boundNames[2] = {"lastColumn", "lastRow"};
    int32_t bounds[2] = {record.lastColumn, record.lastRow};
    for (int i = 0; i < 2; ++i)
        if (bounds[i] < 2 || bounds[i] > 19)
            problems.push_back(std::string(boundNames[i]) + " is " + std::to_string(bounds[i]) + ", outside 2..19");

    int characters = 0, boxes = 0, targets = 0;
    int characterColumn = 0, characterRow = 0;
    for (int row = 0; row < GRID_SIZE; ++row)
        for (int column = 0; column < GRID_SIZE; ++column) {
            int32_t code = cell(record, column, row);
            bool hidden = row == 19 || column == 19;
            if (hidden && code != SOL)
                problems.push_back("cell " + at(column, row) + " in row or column 19, which the editor never shows, holds " +
                                   valueName(code));
            else if (!hidden && !pieceName(code))
                problems.push_back("cell " + at(column, row) + " holds " + std::to_string(code) + ", which is no piece");
            else if (!hidden && code != SOL && !insideOf(record, column, row))
                problems.push_back("cell " + at(column, row) + " holds " + valueName(code) + " outside the matrix");
            if (!insideOf(record, column, row))
                continue;
            if (code == PERSO) {
                ++characters;
                characterColumn = column;
                characterRow = row;
            }
            boxes += code == CAISSE || code == CAIPOINT;
            targets += code == POINT || code == CAIPOINT;
        }

    if (characters == 0)
        problems.push_back("no character");
    if (characters > 1)
        problems.push_back(std::to_string(characters) + " characters; a world holds one");
    if (boxes != targets)
        problems.push_back(std::to_string(boxes) + " boxes but " + std::to_string(targets) + " targets");

    bool reached[BOARD_SIZE][BOARD_SIZE] = {};
    if (characters == 1)
        findReach(record, characterColumn, characterRow, reached);
    for (int row = 0; row < matrixHeight(record); ++row)
        for (int column = 0; column < matrixWidth(record); ++column) {
            int32_t code = cell(record, column, row);
            if (code != CAISSE && code != CAIPOINT)
                continue;
            if (characters == 1) {
                bool reachable = false;
                for (int d = -1; d <= 1; d += 2) {
                    reachable |= insideOf(record, column + d, row) && reached[row][column + d];
                    reachable |= insideOf(record, column, row + d) && reached[row + d][column];
                }
                if (!reachable)
                    problems.push_back("the character cannot reach the box at " + at(column, row));
            }
            bool stuckAcross = blocked(record, column - 1, row) || blocked(record, column + 1, row);
            bool stuckDown = blocked(record, column, row - 1) || blocked(record, column, row + 1);
            if (code == CAISSE && stuckAcross && stuckDown)
                problems.push_back("the box at " + at(column, row) +
                                   " stands off a target in a corner of two walls: the world cannot be solved");
        }
    return problems;
}
