#include <gtest/gtest.h>

#include "editor/commands.h"
#include "editor/pointer.h"
#include "resources/resource_ids.h"
#include "tests/expected_texts.h"
#include "tests/recording_platform.h"
#include "world/world_record.h"

struct Pointer : ::testing::Test {
    void SetUp() override {
        startProgram();
        runCommand(ID_WORLD_CREATE);
        clearEvents();
    }
};

const int NOTHING = -1;

TEST_F(Pointer, PaletteBandEdges) {
    struct { unsigned short x, y; int slot; } cases[] = {
        {35, 300, NOTHING}, {36, 300, 2},   {133, 300, 2}, {134, 300, NOTHING},
        {80, 175, NOTHING}, {80, 176, 0},   {80, 229, 0},  {80, 230, 1},  {80, 278, 1},
        {80, 279, 2},       {80, 327, 2},   {80, 328, 3},  {80, 377, 3},  {80, 378, 4},
        {80, 424, 4},       {80, 425, 5},   {80, 476, 5},  {80, 477, NOTHING},
    };
    const PaletteImage images[6] = {PaletteImage::SELECSOL, PaletteImage::SELECPOINT, PaletteImage::SELECCAISSE,
                                    PaletteImage::SELECCAIPOINT, PaletteImage::SELECPERSO, PaletteImage::SELECMUR};
    for (auto c : cases) {
        SetUp();
        editorState.selectedSlot = 1;
        pointerDown(c.x, c.y);
        EXPECT_EQ(0, recording.messageCount);
        if (c.slot == NOTHING) {
            EXPECT_EQ(0, recording.eventCount) << c.x << "," << c.y;
            EXPECT_EQ(1, editorState.selectedSlot);
        } else {
            EXPECT_EQ(c.slot, editorState.selectedSlot) << c.x << "," << c.y;
            EXPECT_EQ(images[c.slot], recording.palette) << c.x << "," << c.y;
        }
    }
}

TEST_F(Pointer, BoardBandEdges) {
    struct { unsigned short x, y; int column, row; } cases[] = {
        {169, 100, NOTHING, 0}, {170, 100, 0, 2},  {199, 100, 0, 2},   {200, 100, 1, 2},
        {231, 100, 1, 2},       {232, 100, 2, 2},  {775, 100, 18, 2},  {776, 100, NOTHING, 0},
        {777, 100, NOTHING, 0},
        {300, 4, NOTHING, 0},   {300, 5, 4, 0},    {300, 36, 4, 0},    {300, 37, 4, 1},
        {300, 196, 4, 5},       {300, 197, 4, 6},  {300, 229, 4, 6},   {300, 230, 4, 7},
        {300, 261, 4, 7},       {300, 262, 4, 8},  {300, 613, 4, 18},  {300, 614, NOTHING, 0},
        {300, 648, NOTHING, 0}, {300, 649, NOTHING, 0},
        {775, 613, 18, 18},     {170, 5, 0, 0},
    };
    for (auto c : cases) {
        SetUp();
        editorState.selectedSlot = 5;  // MUR
        pointerDown(c.x, c.y);
        EXPECT_EQ(0, recording.messageCount) << c.x << "," << c.y;
        if (c.column == NOTHING) {
            EXPECT_EQ(0, recording.eventCount) << c.x << "," << c.y;
            continue;
        }
        ASSERT_EQ(1, recording.eventCount) << c.x << "," << c.y;
        EXPECT_EQ(c.column, recording.events[0].a) << c.x << "," << c.y;
        EXPECT_EQ(c.row, recording.events[0].b) << c.x << "," << c.y;
        EXPECT_EQ(MUR, cellAt(c.column, c.row));
    }
}

TEST_F(Pointer, EachSlotStampsItsTileAndCodeImageFirst) {
    struct { PaletteSlot slot; TileImage tile; int32_t code; } cases[] = {
        {0, TileImage::SOL, SOL},           {1, TileImage::POINT, POINT}, {2, TileImage::CAISSE, CAISSE},
        {3, TileImage::CAIPOINT, CAIPOINT}, {4, TileImage::PERSO, PERSO}, {5, TileImage::MUR, MUR},
    };
    for (auto c : cases) {
        SetUp();
        cellAt(6, 6) = 77;
        editorState.selectedSlot = c.slot;
        placePiece(6, 6);
        ASSERT_EQ(1, recording.eventCount);
        EXPECT_EQ(int(c.tile), recording.events[0].c);
        EXPECT_EQ(77, recording.events[0].d);  // the image went up before the code was stored
        EXPECT_EQ(c.code, cellAt(6, 6));
        EXPECT_EQ(c.slot, editorState.selectedSlot);  // PERSO stays selected after placing it
    }
}

TEST_F(Pointer, WithNoWorldOpenThePaletteSaysSoAndTheBoardIsDeaf) {
    runCommand(ID_WORLD_CLOSE);
    editorState.lastColumn = 2;  // (10, 10) lies outside: still no message
    editorState.selectedSlot = 3;
    clearEvents();
    Snapshot before = snapshot();
    pointerDown(80, 300);
    pointerDown(500, 300);
    EXPECT_EQ("", differences(before, snapshot()));
    EXPECT_TRUE(toldOnly(E001));
}

TEST_F(Pointer, ACellOutsideTheMatrixIsRefusedBeforeTheCharacterRule) {
    cellAt(0, 0) = PERSO;
    recording.listSelection[WIDTH_LIST] = 0;  // 3 columns
    runCommand(ID_MATRIX_APPLY);
    for (PaletteSlot slot : {0, 4, 5}) {
        editorState.selectedSlot = slot;
        recording.messageCount = 0;
        Snapshot before = snapshot();
        pointerDown(300, 100);  // column 4, row 2: RIEN
        EXPECT_EQ("", differences(before, snapshot())) << slot;
        EXPECT_TRUE(toldOnly(E002)) << slot;
    }
}

TEST_F(Pointer, OneCharacterAtMostWhereverItStands) {
    struct { int column, row; } characters[] = {{3, 3}, {19, 5}, {5, 19}};
    for (auto where : characters) {
        SetUp();
        cellAt(where.column, where.row) = PERSO;
        editorState.selectedSlot = 4;
        Snapshot before = snapshot();
        placePiece(3, 3);  // on the character itself too
        placePiece(8, 8);
        EXPECT_EQ("", differences(before, snapshot()));
        EXPECT_EQ(2, recording.messageCount);
        EXPECT_TRUE(told(0, E004));
        EXPECT_TRUE(told(1, E004));

        // Choosing PERSO falls back to SOL once the message is closed.
        editorState.selectedSlot = 2;
        recording.palette = PaletteImage::SELECCAISSE;
        pointerDown(80, 400);
        EXPECT_TRUE(told(2, E004));
        EXPECT_EQ(0, editorState.selectedSlot);
        EXPECT_EQ(PaletteImage::SELECSOL, recording.palette);
    }
}

TEST_F(Pointer, SeveralCharactersFromAFileAllBlockUntilEachIsOverwritten) {
    cellAt(1, 1) = PERSO;
    cellAt(2, 2) = PERSO;
    editorState.selectedSlot = 4;
    placePiece(5, 5);
    EXPECT_EQ(PERSO_SLOT, editorState.selectedSlot);
    EXPECT_EQ(SOL, cellAt(5, 5));
    editorState.selectedSlot = 0;
    placePiece(1, 1);
    editorState.selectedSlot = 4;
    placePiece(5, 5);
    EXPECT_EQ(SOL, cellAt(5, 5));
    editorState.selectedSlot = 5;
    placePiece(2, 2);
    editorState.selectedSlot = 4;
    placePiece(5, 5);
    EXPECT_EQ(PERSO, cellAt(5, 5));
    EXPECT_EQ(2, recording.messageCount);
}

TEST_F(Pointer, ABoardPressWhileTheCharacterRefusalIsShownMeetsTheRuleToo) {
    cellAt(0, 0) = PERSO;
    recording.whileNextMessageShown = [] {
        EXPECT_EQ(PERSO_SLOT, editorState.selectedSlot);
        pointerDown(300, 100);
    };
    pointerDown(80, 400);
    EXPECT_EQ(2, recording.messageCount);
    EXPECT_TRUE(told(0, E004));
    EXPECT_TRUE(told(1, E004));
    EXPECT_EQ(SOL, cellAt(4, 2));
    EXPECT_EQ(0, editorState.selectedSlot);
    EXPECT_EQ(PaletteImage::SELECSOL, recording.palette);
}

TEST_F(Pointer, StampingTheSamePieceAgainShowsItAgainQuietly) {
    editorState.selectedSlot = 2;
    pointerDown(300, 100);
    pointerDown(300, 100);
    EXPECT_EQ(2, countEvents(EV_CELL));
    EXPECT_EQ(CAISSE, cellAt(4, 2));
    EXPECT_EQ(0, recording.messageCount);
}
