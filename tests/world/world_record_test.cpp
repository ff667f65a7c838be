#include <gtest/gtest.h>

#include <cstring>

#include "tests/recording_platform.h"
#include "world/world_record.h"

TEST(WorldRecord, StartsZeroedWhileTheLiveBoundsAre19) {
    startProgram();
    static const char zeros[WORLD_FILE_SIZE] = {};
    EXPECT_EQ(0, memcmp(&worldRecord, zeros, WORLD_FILE_SIZE));
    EXPECT_EQ(0, editorState.worldOpen);
    EXPECT_EQ(0, editorState.selectedSlot);
    EXPECT_EQ(19, editorState.lastColumn);
    EXPECT_EQ(19, editorState.lastRow);
}

TEST(WorldRecord, CellOfColumnAndRowLiesAtItsFileOffset) {
    startProgram();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&worldRecord);
    struct { int column, row; } cases[] = {{0, 0}, {5, 0}, {0, 1}, {19, 0}, {3, 7}, {19, 19}};
    for (auto c : cases) {
        cellAt(c.column, c.row) = 0x01020304;
        size_t offset = 76 + 80 * c.row + 4 * c.column;
        EXPECT_EQ(0x04, bytes[offset]) << c.column << "," << c.row;  // little-endian
        EXPECT_EQ(0x01, bytes[offset + 3]) << c.column << "," << c.row;
        cellAt(c.column, c.row) = 0;
    }
}

TEST(WorldRecord, InsideMatrixComparesAsSignedIntegers) {
    startProgram();
    struct { int32_t lastColumn, lastRow; int column, row; bool inside; } cases[] = {
        {2, 2, 2, 2, true},    {2, 2, 3, 2, false},  {2, 2, 2, 3, false},
        {18, 18, 18, 18, true}, {19, 19, 18, 18, true},
        {-5, 19, 0, 0, false}, {INT32_MIN, 19, 0, 0, false}, {INT32_MAX, INT32_MAX, 18, 18, true},
        {1, 1, 1, 1, true},    {1, 1, 2, 0, false},
    };
    for (auto c : cases) {
        editorState.lastColumn = c.lastColumn;
        editorState.lastRow = c.lastRow;
        EXPECT_EQ(c.inside, insideMatrix(c.column, c.row))
            << c.lastColumn << "/" << c.lastRow << " at " << c.column << "," << c.row;
    }
}

TEST(WorldRecord, HasCharacterScansAll400CellsAndOnlyCountsCode2) {
    struct { int column, row; int32_t value; bool found; } cases[] = {
        {4, 4, PERSO, true}, {19, 3, PERSO, true}, {3, 19, PERSO, true}, {19, 19, PERSO, true},
        {4, 4, 7, false},    {4, 4, -1, false},    {4, 4, CAISSE, false},
    };
    for (auto c : cases) {
        startProgram();
        EXPECT_FALSE(hasCharacter());
        cellAt(c.column, c.row) = c.value;
        EXPECT_EQ(c.found, hasCharacter()) << c.column << "," << c.row << " = " << c.value;
    }
}

TEST(WorldRecord, ClearCellsEmptiesTheBoardOnly) {
    startProgram();
    memset(&worldRecord, 0x5A, sizeof worldRecord);
    clearCells();
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
            EXPECT_EQ(row < 19 && column < 19 ? 0 : 0x5A5A5A5A, cellAt(column, row)) << column << "," << row;
    EXPECT_EQ(0x5A, worldRecord.reserved);
    EXPECT_EQ(0x5A5A5A5A, worldRecord.lastColumn);
    EXPECT_EQ(0x5A, worldRecord.name[63]);
}
