// The text level reader: any bytes as a collection, then what ktvtool does
// with each level read (check, import, select, solve), and a level taken
// as a world and exported again reads back as the same board.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "ktvtool/cp1252.h"
#include "ktvtool/level_collection.h"
#include "ktvtool/level_text.h"
#include "ktvtool/world_report.h"
#include "solver/board.h"

namespace {

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

bool isNumber(const std::string& text) {
    return !text.empty() && text.size() < 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The rows padded with floor to one width, so that two boards compare cell
// by cell whatever each row's own length.
std::vector<std::string> padded(std::vector<std::string> rows, size_t width) {
    for (std::string& row : rows)
        row.resize(width, ' ');
    return rows;
}

// A readable level as a world, exported as text and read again: the same
// board, but for a character on a target, which a world cannot hold and
// which therefore starts on a floor nearby.
void checkRoundTrip(const TextLevel& level, int characters) {
    std::vector<std::string> notes;
    std::string name, error;
    if (!worldNameOf(level.title, false, &name, &notes, &error))
        return;
    FUZZ_CHECK(name.size() <= size_t(WORLD_NAME_LENGTH));
    WorldRecord record;
    bool fits = boardFitProblem(level).empty();
    bool taken = worldOfLevel(level, name, &record, &notes, &error);
    FUZZ_CHECK(!taken || (fits && characters == 1));
    bool onTarget = false;
    for (const std::string& row : level.rows)
        onTarget |= row.find('+') != std::string::npos;
    FUZZ_CHECK(taken || !fits || characters != 1 || onTarget);
    if (!taken)
        return;

    std::string text;
    bool nameChanged = false;
    FUZZ_CHECK(exportLevel(record, &text, &nameChanged, &error));
    FUZZ_CHECK(!nameChanged);
    std::vector<TextLevel> again = readLevelCollection(text);
    FUZZ_CHECK(again.size() == 1);
    FUZZ_CHECK(again[0].problem.empty());
    FUZZ_CHECK(again[0].title == trimmed(utf8FromCp1252(name)));

    size_t width = 0;
    for (const std::string& row : level.rows)
        width = std::max(width, row.size());
    for (const std::string& row : again[0].rows)
        width = std::max(width, row.size());
    std::vector<std::string> before = padded(level.rows, width), after = padded(again[0].rows, width);
    FUZZ_CHECK(before.size() == after.size());
    int moved = 0;
    for (size_t r = 0; r < before.size(); ++r)
        for (size_t c = 0; c < width; ++c) {
            char was = before[r][c], is = after[r][c];
            if (was == '+') {
                FUZZ_CHECK(is == '.');
            } else if (was != is) {
                FUZZ_CHECK(onTarget && was == ' ' && is == '@');
                ++moved;
            }
        }
    FUZZ_CHECK(moved == (onTarget ? 1 : 0));
}

void checkLevel(const std::vector<TextLevel>& levels, const TextLevel& level) {
    std::string error;
    std::vector<const TextLevel*> chosen = selectLevels(levels, std::to_string(level.number), &error);
    FUZZ_CHECK(chosen.size() == 1 && chosen[0] == &level);
    if (!level.title.empty() && !isNumber(level.title)) {
        chosen = selectLevels(levels, level.title, &error);
        FUZZ_CHECK(std::find(chosen.begin(), chosen.end(), &level) != chosen.end());
        if (chosen.size() > 1)
            FUZZ_CHECK(!severalTitledProblem(chosen, level.title).empty());
    }
    if (!level.problem.empty())
        return;

    FUZZ_CHECK(!level.rows.empty() && level.rows.size() <= size_t(LARGEST_TEXT_BOARD));
    int characters = 0;
    bool wall = false;
    for (const std::string& row : level.rows) {
        FUZZ_CHECK(row.size() <= size_t(LARGEST_TEXT_BOARD));
        FUZZ_CHECK(row.find_first_not_of("#@$*.+ ") == std::string::npos);
        FUZZ_CHECK(row.empty() || row.back() != ' ');
        for (char c : row)
            characters += c == '@' || c == '+';
        wall |= row.find('#') != std::string::npos;
    }
    FUZZ_CHECK(wall);

    playProblems(level.rows);
    Board board;
    std::string problem;
    FUZZ_CHECK(readBoard(level.rows, &board, &problem) == (characters == 1));
    checkRoundTrip(level, characters);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<TextLevel> levels = readLevelCollection(text);
    for (size_t i = 0; i < levels.size(); ++i) {
        const TextLevel& level = levels[i];
        FUZZ_CHECK(level.number == int(i) + 1);
        FUZZ_CHECK(level.firstLine >= 1);
        FUZZ_CHECK(i == 0 || level.firstLine > levels[i - 1].firstLine);
        size_t bad = 0;
        FUZZ_CHECK(isUtf8(level.title, &bad));
        checkLevel(levels, level);
    }
    return 0;
}
