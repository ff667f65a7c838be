// The text level reader: any bytes as a collection, then what ktvtool does
// with each level read (check, import, select, solve, replay its Solution
// section), a level taken as a world and exported again reads back as the
// same board, and the pack with solutions written in reads back as the same
// levels with those solutions.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "ktvtool/cp1252.h"
#include "ktvtool/level_collection.h"
#include "ktvtool/level_text.h"
#include "ktvtool/moves_text.h"
#include "ktvtool/pack_solutions.h"
#include "ktvtool/world_report.h"
#include "solver/board/board.h"

namespace {

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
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
    chosen = selectLevels(levels, std::to_string(level.number) + "-" + std::to_string(levels.size()), &error);
    FUZZ_CHECK(chosen.size() == levels.size() - (level.number - 1) && chosen[0] == &level);
    // A title that reads as a list of numbers is taken as one.
    if (!level.title.empty() && !isLevelList(level.title)) {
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

// Solutions written into the pack, one level in two, in the notations a
// Solution section may hold: the text reads back as the same levels, each
// with the solution written or the one it had.
void checkPackWithSolutions(const std::string& text, const std::vector<TextLevel>& levels) {
    FUZZ_CHECK(packWithSolutions(text, levels, std::vector<std::string>(levels.size())) == text);
    static const char* const WRITTEN[] = {"lurdLURD", "", "3(ul)R", ""};
    std::vector<std::string> solutions;
    for (size_t k = 0; k < levels.size(); ++k)
        solutions.push_back(WRITTEN[k % 4]);
    std::vector<TextLevel> again = readLevelCollection(packWithSolutions(text, levels, solutions));
    FUZZ_CHECK(again.size() == levels.size());
    for (size_t k = 0; k < levels.size(); ++k) {
        FUZZ_CHECK(again[k].rows == levels[k].rows);
        // Its place may have moved down the text, and the line a problem names with it.
        FUZZ_CHECK(again[k].problem.empty() == levels[k].problem.empty());
        FUZZ_CHECK(again[k].title == levels[k].title);
        FUZZ_CHECK(again[k].solution == (solutions[k].empty() ? levels[k].solution : solutions[k]));
    }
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
        std::string error;
        checkLevel(levels, level);
        std::string moves;
        error.clear();
        FUZZ_CHECK(readMovesText(level.solution, &moves, &error) || !error.empty());
    }
    checkPackWithSolutions(text, levels);
    return 0;
}
