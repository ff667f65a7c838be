#include "world_report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "cp1252.h"
#include "files.h"
#include "text_pieces.h"
#include "world/file_operations.h"
#include "world/world_file.h"
#include "resources/artwork.h"

bool loadWorld(const std::string& path, LoadedWorld* world, std::string* error) {
    memset(world, 0, sizeof *world);
    size_t count = 0;
    if (path == "-") {
        std::string bytes;
        if (!readText(path, &bytes)) {
            *error = "cannot be read";
            return false;
        }
        memcpy(&world->record, bytes.data(), std::min(bytes.size(), sizeof world->record));
        world->size = long(bytes.size());
        return true;
    }
    if (!readFileStart(path.c_str(), &world->record, WORLD_FILE_SIZE, &count) || !fileLength(path, &world->size)) {
        *error = "cannot be opened for reading";
        return false;
    }
    return true;
}

std::string notAWorld(const LoadedWorld& world) {
    if (world.size != long(WORLD_FILE_SIZE))
        return "is " + std::to_string(world.size) + " bytes long, not " + std::to_string(WORLD_FILE_SIZE);
    if (!hasWorldMagic(world.record))
        return "does not begin with the magic \"" + std::string(WORLD_MAGIC, sizeof WORLD_MAGIC) + "\"";
    return "";
}

bool looksLikeWorldFile(const std::string& path, const std::string& bytes) {
    size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : extension)
        c = char(tolower((unsigned char)c));
    return bytes.compare(0, sizeof WORLD_MAGIC, WORLD_MAGIC, sizeof WORLD_MAGIC) == 0 || extension == "ktv";
}

bool loadWholeWorldFile(const std::string& path, LoadedWorld* world, std::string* error) {
    if (!loadWorld(path, world, error))
        return false;
    *error = notAWorld(*world);
    if (!error->empty()) {
        *error += ": not a world file";
        return false;
    }
    return true;
}

int matrixWidth(const WorldRecord& record) {
    int width = 0;
    while (width < BOARD_SIZE && insideBounds(record.lastColumn, record.lastRow, width, 0))
        ++width;
    return width;
}

int matrixHeight(const WorldRecord& record) {
    int height = 0;
    while (height < BOARD_SIZE && insideBounds(record.lastColumn, record.lastRow, 0, height))
        ++height;
    return height;
}

std::string worldName(const WorldRecord& record) {
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}

std::string shownName(const WorldRecord& record) {
    std::string shown;
    for (char c : utf8FromCp1252(worldName(record))) {
        unsigned char byte = c;
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

const char* pieceName(int32_t code) {
    TileImage tile;
    return tileForCode(code, &tile) ? TILE_NAMES[int(tile)] : nullptr;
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

namespace {

const int STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

struct Board {
    const std::vector<std::string>& rows;
    int width, height;

    char at(int column, int row) const {
        if (row < 0 || row >= height || column < 0 || size_t(column) >= rows[row].size())
            return column >= 0 && row >= 0 && row < height && column < width ? ' ' : '#';
        return rows[row][column];
    }
    size_t index(int column, int row) const { return size_t(row) * width + column; }
};


// The cells the character could ever stand on, and the boxes it could ever
// move, in any play at all. Each box that the character can get behind,
// with no wall in front of it, is taken as pushed away for good: that
// counts more than play can reach, never less, so what lies outside is out
// of reach for certain.
void findReach(const Board& board, int fromColumn, int fromRow, std::vector<bool>* reached,
               std::vector<bool>* moved) {
    reached->assign(size_t(board.width) * board.height, false);
    moved->assign(reached->size(), false);
    (*reached)[board.index(fromColumn, fromRow)] = true;
    // A box pushed away opens its cell, so each cell is looked at from
    // every side it is reached from: the walk never has to start over.
    std::vector<int> queue = {int(board.index(fromColumn, fromRow))};
    while (!queue.empty()) {
        int column = queue.back() % board.width, row = queue.back() / board.width;
        queue.pop_back();
        for (const auto& step : STEPS) {
            int c = column + step[0], r = row + step[1];
            char piece = board.at(c, r);
            if (piece == '#' || (*reached)[board.index(c, r)])
                continue;
            if (isBoxCharacter(piece)) {
                if (board.at(c + step[0], r + step[1]) == '#')
                    continue;
                (*moved)[board.index(c, r)] = true;
            }
            (*reached)[board.index(c, r)] = true;
            queue.push_back(int(board.index(c, r)));
        }
    }
}

// A cell on the board's edge that the character walks to without pushing
// anything: from there one more step leaves the board, which no game can
// draw. Only walks, so that it is certain; false when there is none.
bool walksOffAt(const Board& board, int fromColumn, int fromRow, int* edgeColumn, int* edgeRow) {
    std::vector<bool> seen(size_t(board.width) * board.height, false);
    std::vector<int> queue = {int(board.index(fromColumn, fromRow))};
    seen[queue[0]] = true;
    for (size_t next = 0; next < queue.size(); ++next) {
        int column = queue[next] % board.width, row = queue[next] / board.width;
        if (column == 0 || row == 0 || column == board.width - 1 || row == board.height - 1) {
            *edgeColumn = column;
            *edgeRow = row;
            return true;
        }
        for (const auto& step : STEPS) {
            int c = column + step[0], r = row + step[1];
            char piece = board.at(c, r);
            if (piece == '#' || isBoxCharacter(piece) || seen[board.index(c, r)])
                continue;
            seen[board.index(c, r)] = true;
            queue.push_back(int(board.index(c, r)));
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> playProblems(const std::vector<std::string>& rows) {
    std::vector<std::string> problems;
    int width = 0;
    for (const std::string& row : rows)
        width = std::max(width, int(row.size()));
    Board board = {rows, width, int(rows.size())};

    int characters = 0, boxes = 0, targets = 0, characterColumn = 0, characterRow = 0;
    for (int row = 0; row < board.height; ++row)
        for (int column = 0; column < width; ++column) {
            char piece = board.at(column, row);
            if (piece == '@' || piece == '+') {
                ++characters;
                characterColumn = column;
                characterRow = row;
            }
            boxes += isBoxCharacter(piece);
            targets += isTargetCharacter(piece);
        }
    if (characters == 0)
        problems.push_back("no character");
    if (characters > 1)
        problems.push_back(std::to_string(characters) + " characters; a world holds one");
    if (boxes != targets)
        problems.push_back(std::to_string(boxes) + " boxes but " + std::to_string(targets) + " targets");

    std::vector<bool> reached, moved;
    int edgeColumn = 0, edgeRow = 0;
    if (characters == 1 && walksOffAt(board, characterColumn, characterRow, &edgeColumn, &edgeRow))
        problems.push_back("the character can walk off the board at " + at(edgeColumn, edgeRow) +
                           ": no wall closes the floor there");
    if (characters == 1)
        findReach(board, characterColumn, characterRow, &reached, &moved);
    for (int row = 0; row < board.height; ++row)
        for (int column = 0; column < width; ++column) {
            char piece = board.at(column, row);
            if (piece != '$' && piece != '.')
                continue;
            bool nextToReach = false;
            for (const auto& step : STEPS) {
                int c = column + step[0], r = row + step[1];
                nextToReach |= board.at(c, r) != '#' && characters == 1 && reached[board.index(c, r)];
            }
            bool stuckAcross = board.at(column - 1, row) == '#' || board.at(column + 1, row) == '#';
            bool stuckDown = board.at(column, row - 1) == '#' || board.at(column, row + 1) == '#';
            if (characters == 1 && !nextToReach)
                problems.push_back(std::string("the character can never reach the ") +
                                   (piece == '$' ? "box" : "target") + " at " + at(column, row) +
                                   ", whatever it pushes");
            else if (piece == '$' && stuckAcross && stuckDown)
                problems.push_back("the box at " + at(column, row) +
                                   " stands off a target in a corner of two walls: the world cannot be solved");
            else if (piece == '$' && characters == 1 && !moved[board.index(column, row)])
                problems.push_back("the box at " + at(column, row) +
                                   " stands off a target and can never be pushed: the world cannot be solved");
        }
    return problems;
}

std::vector<std::string> worldProblems(const LoadedWorld& world) {
    std::vector<std::string> problems;
    const WorldRecord& record = world.record;
    if (world.size != long(WORLD_FILE_SIZE))
        problems.push_back(notAWorld(world));
    if (world.size < long(WORLD_FILE_SIZE))
        return problems;  // what follows would judge bytes the file does not have
    // Without the magic the bytes are some other file's, and judging them
    // cell by cell would bury the one thing to say under hundreds of lines.
    if (!hasWorldMagic(record)) {
        problems.push_back(notAWorld(world));
        return problems;
    }

    const char* boundNames[2] = {"lastColumn", "lastRow"};
    int32_t bounds[2] = {record.lastColumn, record.lastRow};
    for (int i = 0; i < 2; ++i)
        if (bounds[i] < SMALLEST_BOUND || bounds[i] > NEW_WORLD_BOUND)
            problems.push_back(std::string(boundNames[i]) + " is " + std::to_string(bounds[i]) + ", outside " +
                               std::to_string(SMALLEST_BOUND) + ".." + std::to_string(NEW_WORLD_BOUND));

    std::string shown = shownName(record);
    if (shown != utf8FromCp1252(worldName(record)))
        problems.push_back("the name \"" + shown + "\" holds control characters, which no line of text can");
    std::vector<std::string> rows(matrixHeight(record), std::string(matrixWidth(record), ' '));
    for (int row = 0; row < GRID_SIZE; ++row)
        for (int column = 0; column < GRID_SIZE; ++column) {
            int32_t code = cell(record, column, row);
            bool hidden = row == BOARD_SIZE || column == BOARD_SIZE;
            bool inside = row < matrixHeight(record) && column < matrixWidth(record);
            if (hidden && code != SOL)
                problems.push_back("cell " + at(column, row) + " in row or column 19, which the editor never shows, holds " +
                                   valueName(code));
            else if (!hidden && !pieceName(code))
                problems.push_back("cell " + at(column, row) + " holds " + std::to_string(code) + ", which is no piece");
            else if (!hidden && code != SOL && !inside)
                problems.push_back("cell " + at(column, row) + " holds " + valueName(code) + " outside the matrix");
            if (inside)
                rows[row][column] = characterOfCode(code) ? characterOfCode(code) : ' ';
        }
    for (const std::string& problem : playProblems(rows))
        problems.push_back(problem);
    return problems;
}
