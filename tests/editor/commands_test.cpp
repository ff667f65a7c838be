#include <gtest/gtest.h>

#include <cstring>

#include "editor/commands.h"
#include "resources/resource_ids.h"
#include "tests/expected_texts.h"
#include "tests/recording_platform.h"
#include "world/world_record.h"

struct Commands : ::testing::Test {
    void SetUp() override { startProgram(); }
};

static void expectMenuEvents(int first, const int (&expected)[4][2]) {
    for (int i = 0; i < 4; ++i) {
        const Event& e = recording.events[first + i];
        EXPECT_EQ(EV_MENU, e.kind) << i;
        EXPECT_EQ(expected[i][0], e.a) << i;
        EXPECT_EQ(expected[i][1], e.b) << i;
    }
}

TEST_F(Commands, CreateOpensAnEmpty19By19WorldInOrder) {
    memset(&worldRecord, 0x11, sizeof worldRecord);  // as a refused or earlier file might leave it
    editorState.selectedSlot = 5;
    strcpy(recording.nameText, "autre");
    recording.listSelection[WIDTH_LIST] = 3;
    runCommand(ID_WORLD_CREATE);

    EXPECT_EQ(1, editorState.worldOpen);
    EXPECT_EQ(0, editorState.selectedSlot);
    EXPECT_EQ(19, editorState.lastColumn);
    EXPECT_EQ(19, editorState.lastRow);
    expectMenuEvents(0, {{ID_WORLD_SAVE, 1}, {ID_WORLD_CLOSE, 1}, {ID_WORLD_CREATE, 0}, {ID_WORLD_OPEN, 0}});
    EXPECT_EQ(EV_PALETTE, recording.events[4].kind);
    EXPECT_EQ(EV_NAME, recording.events[5].kind);
    EXPECT_EQ(EV_LIST, recording.events[6].kind);
    EXPECT_EQ(EV_LIST, recording.events[7].kind);
    EXPECT_EQ(8 + 361, recording.eventCount);
    EXPECT_EQ(PaletteImage::SELECSOL, recording.palette);
    EXPECT_EQ(std::string(FIRST_WORLD_NAME), recording.nameText);
    EXPECT_EQ(16, recording.listSelection[WIDTH_LIST]);
    EXPECT_EQ(16, recording.listSelection[HEIGHT_LIST]);
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column) {
            bool board = row < 19 && column < 19;
            EXPECT_EQ(board ? 0 : 0x11111111, cellAt(column, row));
            if (board) {
                EXPECT_EQ(TileImage::SOL, recording.cells[column][row]);
            }
        }
    EXPECT_EQ(0x11, worldRecord.magic[0]);
    EXPECT_EQ(0x11, worldRecord.reserved);
    EXPECT_EQ(0x11111111, worldRecord.lastColumn);
    EXPECT_EQ(0x11, worldRecord.name[0]);
    EXPECT_EQ(0, recording.messageCount);
}

TEST_F(Commands, CreateAfterCloseStartsAfresh) {
    runCommand(ID_WORLD_CREATE);
    cellAt(3, 3) = MUR;
    cellAt(19, 2) = CAISSE;
    worldRecord.name[40] = 'q';
    editorState.selectedSlot = 2;
    editorState.lastColumn = 5;
    recording.listSelection[HEIGHT_LIST] = -1;
    strcpy(recording.nameText, "vieux");
    runCommand(ID_WORLD_CLOSE);
    runCommand(ID_WORLD_CREATE);
    EXPECT_EQ(0, cellAt(3, 3));
    EXPECT_EQ(CAISSE, cellAt(19, 2));
    EXPECT_EQ('q', worldRecord.name[40]);
    EXPECT_EQ(0, editorState.selectedSlot);
    EXPECT_EQ(19, editorState.lastColumn);
    EXPECT_EQ(16, recording.listSelection[HEIGHT_LIST]);
    EXPECT_EQ(std::string(FIRST_WORLD_NAME), recording.nameText);
    EXPECT_EQ(PaletteImage::SELECSOL, recording.palette);
}

TEST_F(Commands, CloseOnlyChangesTheStateAndTheMenu) {
    runCommand(ID_WORLD_CREATE);
    cellAt(1, 1) = MUR;
    recording.cells[1][1] = TileImage::MUR;
    editorState.selectedSlot = 3;
    editorState.lastColumn = 7;
    Snapshot before = snapshot();
    clearEvents();
    runCommand(ID_WORLD_CLOSE);
    EXPECT_EQ(0, editorState.worldOpen);
    expectMenuEvents(0, {{ID_WORLD_CREATE, 1}, {ID_WORLD_OPEN, 1}, {ID_WORLD_SAVE, 0}, {ID_WORLD_CLOSE, 0}});
    EXPECT_EQ(4, recording.eventCount);
    Snapshot after = snapshot();
    after.worldOpen = before.worldOpen;
    for (int i = 0; i < 4; ++i)
        after.menuEnabled[i] = before.menuEnabled[i];
    EXPECT_EQ("", differences(before, after));
}

TEST_F(Commands, ApplyTakesEachListIndexPlusTwo) {
    struct { int width, height; int32_t lastColumn, lastRow; } cases[] = {
        {0, 0, 2, 2},    // "03" x "03"
        {16, 16, 18, 18},  // "19" x "19": 18, where a new world has 19
        {-1, 5, 1, 7},   // no selection gives 1
        {4, -1, 6, 1},
    };
    for (auto c : cases) {
        startProgram();
        runCommand(ID_WORLD_CREATE);
        recording.listSelection[WIDTH_LIST] = c.width;
        recording.listSelection[HEIGHT_LIST] = c.height;
        clearEvents();
        runCommand(ID_MATRIX_APPLY);
        EXPECT_EQ(c.lastColumn, editorState.lastColumn) << c.width;
        EXPECT_EQ(c.lastRow, editorState.lastRow) << c.height;
        EXPECT_EQ(361, countEvents(EV_CELL));
        EXPECT_EQ(361, recording.eventCount);  // nothing but the board
        EXPECT_EQ(0, worldRecord.lastColumn);  // the record's copies wait for a save
    }
}

TEST_F(Commands, ShrinkingErasesTheCharacterSoSavingIsRefused) {
    runCommand(ID_WORLD_CREATE);
    cellAt(10, 10) = PERSO;
    recording.listSelection[WIDTH_LIST] = 0;
    runCommand(ID_MATRIX_APPLY);
    clearEvents();
    Snapshot before = snapshot();
    runCommand(ID_WORLD_SAVE);
    EXPECT_EQ(0, countEvents(EV_DIALOG));
    EXPECT_TRUE(toldOnly(E005));
    EXPECT_EQ("", differences(before, snapshot()));
}

TEST_F(Commands, SaveGoesThroughWithACharacterOnlyInRowOrColumn19) {
    for (int where = 0; where < 2; ++where) {
        startProgram();
        runCommand(ID_WORLD_CREATE);
        cellAt(where ? 19 : 4, where ? 4 : 19) = PERSO;
        runCommand(ID_WORLD_SAVE);  // the dialog is cancelled
        EXPECT_EQ(1, countEvents(EV_DIALOG)) << where;
        EXPECT_EQ(0, recording.messageCount) << where;
    }
}

TEST_F(Commands, ApplyWithNoWorldOpenIsRefused) {
    runCommand(ID_WORLD_CREATE);
    runCommand(ID_WORLD_CLOSE);
    recording.listSelection[WIDTH_LIST] = 0;
    clearEvents();
    Snapshot before = snapshot();
    runCommand(ID_MATRIX_APPLY);
    EXPECT_EQ("", differences(before, snapshot()));
    EXPECT_TRUE(toldOnly(E001));
    EXPECT_EQ(1, recording.eventCount);
}

TEST_F(Commands, QuitDestroysTheCellsThenAsksTheLoopToEnd) {
    runCommand(ID_WORLD_CREATE);
    clearEvents();
    runCommand(ID_APP_QUIT);
    ASSERT_EQ(2, recording.eventCount);
    EXPECT_EQ(EV_DESTROY, recording.events[0].kind);
    EXPECT_EQ(EV_QUIT, recording.events[1].kind);
    EXPECT_EQ(0, recording.messageCount);
}

TEST_F(Commands, AboutAndHelpShowTheirBoxInEitherState) {
    for (int open = 0; open < 2; ++open) {
        startProgram();
        if (open)
            runCommand(ID_WORLD_CREATE);
        Snapshot before = snapshot();
        runCommand(ID_APP_ABOUT);
        runCommand(ID_APP_HELP);
        EXPECT_EQ("", differences(before, snapshot()));
        ASSERT_EQ(2, recording.messageCount);
        EXPECT_EQ(textOf(aboutLines), message(0));
        EXPECT_EQ(ABOUT_ICON, recording.messageFlags[0]);
        EXPECT_EQ(textOf(helpLines), message(1));
        EXPECT_EQ(HELP_ICON, recording.messageFlags[1]);
    }
}

TEST_F(Commands, OtherIdsDoNothing) {
    runCommand(ID_WORLD_CREATE);
    clearEvents();
    Snapshot before = snapshot();
    for (unsigned short id : {0, 1, ID_NAME_EDIT, ID_WIDTH_LIST, ID_HEIGHT_LIST, 104, 500, 501, 509, 65535})
        runCommand(id);
    EXPECT_EQ(0, recording.eventCount);
    EXPECT_EQ("", differences(before, snapshot()));
}

TEST_F(Commands, ACommandRunWhileAMessageIsShownMeetsAConsistentState) {
    // Message boxes have no owner, so the user can still reach the menu.
    recording.whileNextMessageShown = [] { runCommand(ID_WORLD_CREATE); };
    runCommand(ID_MATRIX_APPLY);
    EXPECT_TRUE(told(0, E001));
    EXPECT_EQ(1, editorState.worldOpen);
    EXPECT_EQ(19, editorState.lastColumn);
    EXPECT_EQ(TileImage::SOL, recording.cells[18][18]);
    EXPECT_TRUE(recording.menuEnabled[ID_WORLD_SAVE]);
    EXPECT_FALSE(recording.menuEnabled[ID_WORLD_CREATE]);
}
