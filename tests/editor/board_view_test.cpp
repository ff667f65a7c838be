#include <gtest/gtest.h>

#include <climits>

#include "editor/board_view.h"
#include "tests/recording_platform.h"
#include "world/world_record.h"

// A board with a different piece in every cell, row 19 and column 19 too.
static void fillEveryCell() {
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
            cellAt(column, row) = (column + row) % 6;
}

TEST(RefreshBoard, TrimsOutsideTheMatrixAndShowsEveryPieceInside) {
    struct { int32_t lastColumn, lastRow; int columnsInside, rowsInside; } cases[] = {
        {2, 2, 3, 3}, {18, 18, 19, 19}, {19, 19, 19, 19}, {-5, 19, 0, 19},
        {19, INT_MIN, 19, 0}, {INT_MAX, 4, 19, 5}, {1, 18, 2, 19},
    };
    for (auto c : cases) {
        startProgram();
        fillEveryCell();
        editorState.lastColumn = c.lastColumn;
        editorState.lastRow = c.lastRow;
        refreshBoard();
        for (int row = 0; row < 19; ++row)
            for (int column = 0; column < 19; ++column) {
                bool inside = column < c.columnsInside && row < c.rowsInside;
                int32_t piece = (column + row) % 6;
                TileImage tile;
                ASSERT_TRUE(tileForCode(piece, &tile));
                EXPECT_EQ(inside ? piece : 0, cellAt(column, row)) << c.lastColumn << "/" << c.lastRow;
                EXPECT_EQ(inside ? tile : TileImage::RIEN, recording.cells[column][row])
                    << c.lastColumn << "/" << c.lastRow << " at " << column << "," << row;
            }
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ((19 + i) % 6, cellAt(19, i));
            EXPECT_EQ((i + 19) % 6, cellAt(i, 19));
        }
        EXPECT_EQ(361, countEvents(EV_CELL));  // every cell, in row order
        EXPECT_EQ(0, countEvents(EV_PALETTE));
        EXPECT_EQ(1, recording.events[1].a);  // row 0, column 1 comes second
        EXPECT_EQ(0, recording.events[19].a);
        EXPECT_EQ(1, recording.events[19].b);
    }
}

TEST(RefreshBoard, ValuesThatAreNoPieceKeepTheirCellAndImage) {
    startProgram();
    editorState.lastColumn = 2;
    editorState.lastRow = 2;
    refreshBoard();  // (5, 0) now shows RIEN
    editorState.lastColumn = 18;
    editorState.lastRow = 18;
    cellAt(5, 0) = 6;
    cellAt(1, 1) = -1;
    recording.cells[1][1] = TileImage::CAISSE;  // an earlier world's tile
    cellAt(2, 2) = INT_MIN;
    clearEvents();
    refreshBoard();
    EXPECT_EQ(6, cellAt(5, 0));
    EXPECT_EQ(TileImage::RIEN, recording.cells[5][0]);
    EXPECT_EQ(-1, cellAt(1, 1));
    EXPECT_EQ(TileImage::CAISSE, recording.cells[1][1]);
    EXPECT_EQ(TileImage::SOL, recording.cells[2][2]);
    EXPECT_EQ(361 - 3, countEvents(EV_CELL));
}

TEST(RefreshBoard, ShrinkingLosesPiecesForGoodAndASecondRefreshChangesNothing) {
    startProgram();
    cellAt(10, 10) = PERSO;
    editorState.lastColumn = 5;
    refreshBoard();
    EXPECT_FALSE(hasCharacter());
    Snapshot once = snapshot();
    refreshBoard();
    EXPECT_EQ("", differences(once, snapshot()));
    editorState.lastColumn = 19;
    refreshBoard();
    EXPECT_EQ(0, cellAt(10, 10));
    EXPECT_EQ(TileImage::SOL, recording.cells[10][10]);
}

TEST(TileForCode, NamesTheTileOfEachPieceAndNothingElse) {
    const TileImage expected[6] = {TileImage::SOL, TileImage::POINT, TileImage::PERSO,
                                   TileImage::CAISSE, TileImage::MUR, TileImage::CAIPOINT};
    for (int32_t code = 0; code < 6; ++code) {
        TileImage tile;
        ASSERT_TRUE(tileForCode(code, &tile));
        EXPECT_EQ(expected[code], tile);
    }
    for (int32_t code : {-1, 6, 7, INT_MIN, INT_MAX}) {
        TileImage tile = TileImage::RIEN;
        EXPECT_FALSE(tileForCode(code, &tile));
        EXPECT_EQ(TileImage::RIEN, tile);
    }
}
