// The world file reader: any bytes as a file on disk, read as the editor
// reads a world and as ktvtool loads one, then what ktvtool does with the
// record (info, check, export), and an exported world imported again is
// the same world.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "ktvtool/cp1252.h"
#include "ktvtool/level_collection.h"
#include "ktvtool/level_text.h"
#include "ktvtool/world_report.h"
#include "world/world_file.h"

namespace {

// One file of this process's own, written anew for each input: the readers
// under test take a path, and parallel runs must not share one.
std::string worldPath;

void removeFolder() {
    unlink(worldPath.c_str());
    rmdir(worldPath.substr(0, worldPath.rfind('/')).c_str());
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// The matrix as the rows a text level holds, or false when a cell holds no
// piece.
bool matrixRows(const WorldRecord& record, std::vector<std::string>* rows, int* characters) {
    static const char PIECES[] = " .@$#*";
    *characters = 0;
    rows->clear();
    for (int r = 0; r < matrixHeight(record); ++r) {
        std::string row;
        for (int c = 0; c < matrixWidth(record); ++c) {
            int32_t code = record.cells[r][c];
            if (code < 0 || code > 5)
                return false;
            row += PIECES[code];
            *characters += code == PERSO;
        }
        row.erase(row.find_last_not_of(' ') + 1);
        rows->push_back(row);
    }
    return true;
}

// Export, then import: the same cells in the matrix, the same name but
// for what a line of text cannot hold.
void checkExport(const WorldRecord& record) {
    std::string text, error;
    bool nameChanged = false;
    bool exported = exportLevel(record, &text, &nameChanged, &error);
    std::vector<std::string> rows;
    int characters = 0;
    bool pieces = matrixRows(record, &rows, &characters);
    FUZZ_CHECK(exported == (pieces && !rows.empty() && matrixWidth(record) > 0));
    if (!exported)
        return;
    bool wall = false;
    for (const std::string& row : rows)
        wall |= row.find('#') != std::string::npos;
    // A board without a wall is read as prose, by design.
    if (!wall)
        return;
    std::vector<TextLevel> levels = readLevelCollection(text);
    FUZZ_CHECK(levels.size() == 1);
    const TextLevel& level = levels[0];
    FUZZ_CHECK(level.problem.empty());
    FUZZ_CHECK(level.rows == rows);
    std::string name = worldName(record);
    for (char& c : name)
        if ((unsigned char)c < 0x20 || c == 0x7F)
            c = '?';
    FUZZ_CHECK(nameChanged == (name != worldName(record)));
    FUZZ_CHECK(level.title == trimmed(utf8FromCp1252(name)));

    std::vector<std::string> notes;
    std::string readName;
    if (!worldNameOf(level.title, false, &readName, &notes, &error))
        return;
    WorldRecord again;
    bool imported = worldOfLevel(level, readName, &again, &notes, &error);
    FUZZ_CHECK(imported == (characters == 1));
    if (!imported)
        return;
    for (int r = 0; r < matrixHeight(record); ++r)
        for (int c = 0; c < matrixWidth(record); ++c) {
            bool inside = r <= again.lastRow && c <= again.lastColumn;
            FUZZ_CHECK(record.cells[r][c] == (inside ? again.cells[r][c] : SOL));
        }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/editcratovan-fuzz-XXXXXX";
    if (!mkdtemp(&folder[0])) {
        perror(folder.c_str());
        exit(1);
    }
    worldPath = folder + "/world.ktv";
    atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = fopen(worldPath.c_str(), "wb");
    FUZZ_CHECK(file && fwrite(data, 1, size, file) == size && fclose(file) == 0);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bool whole = size >= WORLD_FILE_SIZE;
    bool magic = bytes.compare(0, 3, "KTV", 3) == 0;

    // The editor's reading: into a scratch record, the whole of it or nothing.
    WorldRecord scratch;
    memset(&scratch, 0xA5, sizeof scratch);
    WorldFileRead read = readWorldFile(worldPath.c_str(), &scratch);
    FUZZ_CHECK(read == (whole && magic ? WORLD_FILE_ACCEPTED : WORLD_FILE_DAMAGED));
    if (read == WORLD_FILE_ACCEPTED)
        FUZZ_CHECK(memcmp(&scratch, data, WORLD_FILE_SIZE) == 0);

    // ktvtool's: whatever the file holds, zeros past its end.
    LoadedWorld world;
    std::string error;
    FUZZ_CHECK(loadWorld(worldPath, &world, &error));
    FUZZ_CHECK(world.size == long(size));
    WorldRecord expected = {};
    memcpy(&expected, data, std::min(size, WORLD_FILE_SIZE));
    FUZZ_CHECK(memcmp(&world.record, &expected, sizeof expected) == 0);
    FUZZ_CHECK(looksLikeWorldFile(worldPath, bytes));
    FUZZ_CHECK(looksLikeWorldFile("level.txt", bytes) == magic);
    FUZZ_CHECK(notAWorld(world).empty() == (size == WORLD_FILE_SIZE && magic));
    LoadedWorld loaded;
    FUZZ_CHECK(loadWholeWorldFile(worldPath, &loaded, &error) == notAWorld(world).empty());

    const WorldRecord& record = world.record;
    PieceCounts counts = countPieces(record);
    int cells = counts.noPiece;
    for (int count : counts.pieces)
        cells += count;
    FUZZ_CHECK(cells == matrixWidth(record) * matrixHeight(record));
    std::string shown = shownName(record);
    size_t bad = 0;
    FUZZ_CHECK(isUtf8(shown, &bad));
    for (char c : shown)
        FUZZ_CHECK((unsigned char)c >= 0x20 && c != 0x7F);

    std::vector<std::string> problems = worldProblems(world);
    if (notAWorld(world).empty()) {
        checkExport(record);
        // A world check finds nothing wrong with is one the editor made.
        if (problems.empty()) {
            FUZZ_CHECK(record.lastColumn >= SMALLEST_BOUND && record.lastColumn <= NEW_WORLD_BOUND);
            FUZZ_CHECK(record.lastRow >= SMALLEST_BOUND && record.lastRow <= NEW_WORLD_BOUND);
            FUZZ_CHECK(counts.noPiece == 0 && counts.pieces[PERSO] == 1);
        }
    }
    return 0;
}
