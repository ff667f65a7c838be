#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstring>

#include "editor/commands.h"
#include "editor/open_save.h"
#include "resources/resource_ids.h"
#include "tests/expected_texts.h"
#include "tests/recording_platform.h"
#include "tests/test_files.h"
#include "world/world_record.h"

struct OpenSave : ::testing::Test {
    std::string folder;
    void SetUp() override {
        startProgram();
        folder = makeTemporaryFolder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { removeFolder(folder); }
    std::string path(const char* name) { return folder + "/" + name; }

    // Creates a world holding the character at (4, 2), as a user would.
    void createWorldWithCharacter() {
        runCommand(ID_WORLD_CREATE);
        cellAt(4, 2) = PERSO;
    }
    void save(const std::string& to) {
        scriptDialog(to);
        runCommand(ID_WORLD_SAVE);
    }
    void open(const std::string& from) {
        scriptDialog(from);
        runCommand(ID_WORLD_OPEN);
    }
};

TEST_F(OpenSave, SavedFileIsTheRecordByteForByte) {
    createWorldWithCharacter();
    cellAt(18, 18) = MUR;
    save(path("a.ktv"));

    Bytes file = readFile(path("a.ktv"));
    ASSERT_EQ(1676u, file.size());
    EXPECT_EQ(0, memcmp(file.data(), "KTV", 3));
    EXPECT_EQ(0, file[3]);  // reserved: no file read in this run
    EXPECT_EQ(19, int32At(file, 4));
    EXPECT_EQ(19, int32At(file, 8));
    EXPECT_EQ(std::string(FIRST_WORLD_NAME), std::string(reinterpret_cast<const char*>(&file[12])));
    EXPECT_EQ(PERSO, cellOf(file, 4, 2));
    EXPECT_EQ(MUR, cellOf(file, 18, 18));
    EXPECT_EQ(0, memcmp(file.data(), &worldRecord, 1676));
    EXPECT_EQ(0, recording.messageCount);
    EXPECT_EQ(std::vector<std::string>{"a.ktv"}, filesIn(folder));  // no temporary file left
    EXPECT_EQ(1, editorState.worldOpen);  // the world stays open
}

TEST_F(OpenSave, EveryDialogStartsWithAnEmptyName) {
    createWorldWithCharacter();
    save(path("one.ktv"));
    save(path("two.ktv"));
    runCommand(ID_WORLD_CLOSE);
    open(path("two.ktv"));
    EXPECT_EQ(3, recording.dialogsShown);
    EXPECT_TRUE(recording.everyDialogPathEmpty);
    EXPECT_EQ(1676u, readFile(path("one.ktv")).size());
    EXPECT_EQ(1676u, readFile(path("two.ktv")).size());
}

TEST_F(OpenSave, CancelledDialogsChangeNothing) {
    createWorldWithCharacter();
    Snapshot before = snapshot();
    runCommand(ID_WORLD_SAVE);  // no scripted answer: the user cancels
    EXPECT_EQ("", differences(before, snapshot()));

    runCommand(ID_WORLD_CLOSE);
    before = snapshot();
    runCommand(ID_WORLD_OPEN);
    EXPECT_EQ("", differences(before, snapshot()));
    EXPECT_EQ(2, recording.dialogsShown);
    EXPECT_EQ(0, recording.messageCount);
}

TEST_F(OpenSave, SavingOverALongerFileLeavesExactly1676Bytes) {
    writeFile(path("big.ktv"), Bytes(5000, 0x77));
    createWorldWithCharacter();
    save(path("big.ktv"));
    EXPECT_EQ(1676u, readFile(path("big.ktv")).size());
}

TEST_F(OpenSave, NameIsSavedAsAtMost61BytesKeepingTheTailBehindIt) {
    struct { size_t length; size_t saved; } cases[] = {{61, 61}, {70, 61}, {5, 5}};
    for (auto c : cases) {
        startProgram();
        memset(worldRecord.name, 'T', sizeof worldRecord.name);  // an earlier, longer name
        createWorldWithCharacter();
        std::string name(c.length, 'n');
        name[0] = '\xE9';
        strcpy(recording.nameText, name.c_str());
        std::string to = path(("name" + std::to_string(c.length) + ".ktv").c_str());
        save(to);
        Bytes file = readFile(to);
        ASSERT_EQ(1676u, file.size());
        EXPECT_EQ(name.substr(0, c.saved), std::string(reinterpret_cast<const char*>(&file[12]), c.saved));
        EXPECT_EQ(0, file[12 + c.saved]) << c.length;
        for (size_t i = c.saved + 1; i < 64; ++i)
            EXPECT_EQ('T', file[12 + i]) << c.length << " byte " << i;
    }
}

TEST_F(OpenSave, EveryFailureOfASaveKeepsTheOldFileAndSaysSo) {
    struct { const char* what; FileFault fault; } cases[] = {
        {"no new file", FAIL_CREATE},      {"a short write", FAIL_SHORT_WRITE},
        {"a failed flush", FAIL_FLUSH},    {"a failed close", FAIL_CLOSE},
        {"a failed rename", FAIL_REPLACE},
    };
    for (auto c : cases) {
        startProgram();
        Bytes old = worldFileBytes(7, 7, "old");
        writeFile(path("keep.ktv"), old);
        createWorldWithCharacter();
        recording.fileFault = c.fault;
        save(path("keep.ktv"));

        EXPECT_EQ(old, readFile(path("keep.ktv"))) << c.what;
        EXPECT_EQ(std::vector<std::string>{"keep.ktv"}, filesIn(folder)) << c.what;
        EXPECT_TRUE(toldOnly(E007)) << c.what;
        EXPECT_EQ(1, editorState.worldOpen);
    }
}

TEST_F(OpenSave, ASaveNeverOpensOrRemovesWhatTheUserKeepsUnderItsTemporaryNames) {
    Bytes mine = {'m', 'i', 'n', 'e'};
    writeFile(path("~1"), mine);
    writeFile(path("~3"), mine);
    chmod(path("~3").c_str(), 0200);  // not even readable
    ASSERT_EQ(0, mkdir(path("~2").c_str(), 0700));
    createWorldWithCharacter();
    save(path("a.ktv"));
    EXPECT_EQ(0, recording.messageCount);
    EXPECT_EQ(1676u, readFile(path("a.ktv")).size());
    EXPECT_EQ(mine, readFile(path("~1")));
    chmod(path("~3").c_str(), 0600);
    EXPECT_EQ(mine, readFile(path("~3")));
    EXPECT_EQ((std::vector<std::string>{"a.ktv", "~1", "~2", "~3"}), filesIn(folder));
}

TEST_F(OpenSave, ATargetOf259CharactersIsSavedWithItsTemporaryFileWithinThePathLimit) {
    std::string target = folder + "/";
    target += std::string(259 - target.size() - 4, 'w') + ".ktv";
    ASSERT_EQ(259u, target.size());
    createWorldWithCharacter();
    save(target);
    EXPECT_EQ(0, recording.messageCount);
    EXPECT_EQ(1676u, readFile(target).size());
    EXPECT_EQ(1u, filesIn(folder).size());
}

TEST_F(OpenSave, AReadOnlyWorldIsNotReplaced) {
    Bytes old = worldFileBytes(7, 7, "old");
    writeFile(path("locked.ktv"), old);
    chmod(path("locked.ktv").c_str(), 0444);
    createWorldWithCharacter();
    save(path("locked.ktv"));
    EXPECT_EQ(old, readFile(path("locked.ktv")));
    EXPECT_EQ(std::vector<std::string>{"locked.ktv"}, filesIn(folder));
    EXPECT_TRUE(toldOnly(E007));
}

TEST_F(OpenSave, AFileDialogThatFailsIsToldAndChangesNothing) {
    createWorldWithCharacter();
    recording.dialogFails = true;
    Snapshot before = snapshot();
    runCommand(ID_WORLD_SAVE);
    EXPECT_EQ("", differences(before, snapshot()));
    EXPECT_TRUE(toldOnly(E007));

    runCommand(ID_WORLD_CLOSE);
    before = snapshot();
    runCommand(ID_WORLD_OPEN);
    EXPECT_EQ("", differences(before, snapshot()));
    EXPECT_EQ(2, recording.messageCount);
    EXPECT_TRUE(told(1, E006));
    EXPECT_TRUE(filesIn(folder).empty());
}

TEST_F(OpenSave, SaveIntoAFolderThatWentAwayFailsAloud) {
    createWorldWithCharacter();
    save(folder + "/gone/world.ktv");
    EXPECT_FALSE(fileExists(folder + "/gone"));
    EXPECT_TRUE(toldOnly(E007));
}

TEST_F(OpenSave, AcceptedOpenSwitchesIntoTheWorldOpenStateInOrder) {
    Bytes file = worldFileBytes(5, 7, "Mon monde");
    file[3] = 0x42;
    putCell(file, 1, 1, CAISSE);
    putCell(file, 0, 0, 9);
    writeFile(path("w.ktv"), file);
    editorState.selectedSlot = 3;
    recording.palette = PaletteImage::SELECCAIPOINT;
    recording.cells[0][0] = TileImage::MUR;
    clearEvents();
    open(path("w.ktv"));

    const Event* e = recording.events;
    ASSERT_EQ(9 + 360, recording.eventCount);  // every cell but the one holding 9
    EXPECT_EQ(EV_DIALOG, e[0].kind);
    EXPECT_EQ(EV_NAME, e[1].kind);
    int menu[4][2] = {{ID_WORLD_SAVE, 1}, {ID_WORLD_CLOSE, 1}, {ID_WORLD_CREATE, 0}, {ID_WORLD_OPEN, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(EV_MENU, e[2 + i].kind);
        EXPECT_EQ(menu[i][0], e[2 + i].a);
        EXPECT_EQ(menu[i][1], e[2 + i].b);
    }
    EXPECT_EQ(EV_LIST, e[6].kind);
    EXPECT_EQ(WIDTH_LIST, e[6].a);
    EXPECT_EQ(3, e[6].b);
    EXPECT_EQ(EV_LIST, e[7].kind);
    EXPECT_EQ(HEIGHT_LIST, e[7].a);
    EXPECT_EQ(5, e[7].b);
    EXPECT_EQ(EV_PALETTE, e[8].kind);
    EXPECT_EQ(int(PaletteImage::SELECSOL), e[8].a);
    EXPECT_EQ(EV_CELL, e[9].kind);

    EXPECT_EQ("Mon monde", std::string(recording.nameText));
    EXPECT_EQ(1, editorState.worldOpen);
    EXPECT_EQ(0, editorState.selectedSlot);
    EXPECT_EQ(5, editorState.lastColumn);
    EXPECT_EQ(7, editorState.lastRow);
    EXPECT_EQ(0x42, worldRecord.reserved);
    EXPECT_EQ(TileImage::CAISSE, recording.cells[1][1]);
    EXPECT_EQ(TileImage::MUR, recording.cells[0][0]);  // 9 is no piece: the old image stays
    EXPECT_EQ(9, cellAt(0, 0));
    EXPECT_EQ(TileImage::RIEN, recording.cells[6][0]);
    EXPECT_EQ(TileImage::RIEN, recording.cells[0][8]);
    EXPECT_EQ(0, recording.messageCount);
}

TEST_F(OpenSave, RefusedFilesChangeNothingAtAllAndSayWhy) {
    Bytes wrongFirst = worldFileBytes(5, 5, "x");
    wrongFirst[0] = 'k';
    Bytes wrongLast = worldFileBytes(5, 5, "x");
    wrongLast[2] = 'W';
    Bytes shortFile = worldFileBytes(5, 5, "x");
    shortFile.resize(100);
    Bytes oneShort = worldFileBytes(5, 5, "x");
    oneShort.resize(1675);
    enum Kind { FILE_OF_BYTES, NO_FILE, FOLDER };
    struct { const char* what; Kind kind; Bytes bytes; ExpectedError error; } cases[] = {
        {"wrong first letter", FILE_OF_BYTES, wrongFirst, E003},
        {"wrong last letter",  FILE_OF_BYTES, wrongLast,  E003},
        {"100 bytes",          FILE_OF_BYTES, shortFile,  E003},
        {"1675 bytes",         FILE_OF_BYTES, oneShort,   E003},
        {"empty",              FILE_OF_BYTES, Bytes(),    E003},
        {"no such file",       NO_FILE,       Bytes(),    E006},
        {"a folder",           FOLDER,        Bytes(),    E006},
    };
    for (auto& c : cases) {
        startProgram();
        // A record that holds "KTV" already, as after a save: a short file
        // must still not open as a mix of its bytes and these.
        createWorldWithCharacter();
        save(path("saved.ktv"));
        runCommand(ID_WORLD_CLOSE);
        recording.messageCount = 0;
        std::string refused = path(c.what);
        if (c.kind == FILE_OF_BYTES)
            writeFile(refused, c.bytes);
        if (c.kind == FOLDER) {
            ASSERT_EQ(0, mkdir(refused.c_str(), 0700));
        }
        Snapshot before = snapshot();
        open(refused);
        EXPECT_EQ("", differences(before, snapshot())) << c.what;
        EXPECT_TRUE(toldOnly(c.error)) << c.what;
    }
}

TEST_F(OpenSave, ALongerFileCountsItsFirst1676Bytes) {
    Bytes file = worldFileBytes(3, 3, "long");
    putCell(file, 2, 2, POINT);
    file.resize(3000, 0x66);
    writeFile(path("long.ktv"), file);
    open(path("long.ktv"));
    EXPECT_EQ(1, editorState.worldOpen);
    EXPECT_EQ(POINT, cellAt(2, 2));
    EXPECT_EQ(0, recording.messageCount);
}

TEST_F(OpenSave, ARefusedFileLeavesNoBytesForTheNextWorld) {
    Bytes bad(1676, 0x33);  // no magic, and every other byte set
    writeFile(path("bad.ktv"), bad);
    open(path("bad.ktv"));
    ASSERT_TRUE(toldOnly(E003));
    createWorldWithCharacter();
    save(path("new.ktv"));
    Bytes file = readFile(path("new.ktv"));
    ASSERT_EQ(1676u, file.size());
    EXPECT_EQ(0, file[3]);
    EXPECT_EQ(0, cellOf(file, 19, 0));
    EXPECT_EQ(0, cellOf(file, 0, 19));
    EXPECT_EQ(0, file[75]);  // the tail of the name
}

TEST_F(OpenSave, WildBoundsAskTheListsForTheirIndexWithoutOverflow) {
    struct { int32_t bound; int index; int selection; int tiles; } cases[] = {
        // bound, index asked, selection after (the list starts at 16), cells showing tiles per row
        {2, 0, 0, 3},        {18, 16, 16, 19},  {19, 17, 16, 19},  {1, -1, -1, 2},
        {-5, -2, 16, 0},     {INT_MIN, -2, 16, 0}, {INT_MAX, 18, 16, 19}, {20, 18, 16, 19},
    };
    for (auto c : cases) {
        startProgram();
        Bytes file = worldFileBytes(c.bound, 18, "b");
        for (int column = 0; column < 19; ++column)
            putCell(file, column, 0, MUR);
        writeFile(path("b.ktv"), file);
        open(path("b.ktv"));
        ASSERT_EQ(1, editorState.worldOpen) << c.bound;
        EXPECT_EQ(c.bound, editorState.lastColumn);
        int asked = 0;
        for (int i = 0; i < recording.eventCount; ++i)
            if (recording.events[i].kind == EV_LIST && recording.events[i].a == WIDTH_LIST)
                asked = recording.events[i].b;
        EXPECT_EQ(c.index, asked) << c.bound;
        EXPECT_EQ(c.selection, recording.listSelection[WIDTH_LIST]) << c.bound;
        int walls = 0;
        for (int column = 0; column < 19; ++column)
            walls += recording.cells[column][0] == TileImage::MUR;
        EXPECT_EQ(c.tiles, walls) << c.bound;
        for (int column = c.tiles; column < 19; ++column) {
            EXPECT_EQ(TileImage::RIEN, recording.cells[column][0]) << c.bound;
            EXPECT_EQ(0, cellAt(column, 0)) << c.bound;
        }
    }
}

TEST_F(OpenSave, ANameFillingAll64BytesIsShownWithoutReadingPastIt) {
    Bytes file = worldFileBytes(18, 18);
    memset(&file[12], 'N', 64);
    putCell(file, 0, 0, 0x41414141);  // would follow the name if it were read on
    writeFile(path("n.ktv"), file);
    open(path("n.ktv"));
    EXPECT_EQ(std::string(64, 'N'), std::string(recording.nameText));
}

TEST_F(OpenSave, RowAndColumn19AndTheUnwrittenBytesComeBackOnSave) {
    Bytes file = worldFileBytes(18, 18, "edge");
    file[3] = 0xA5;
    memset(&file[12 + 5], 'z', 64 - 5);  // a name tail behind the zero
    putCell(file, 19, 4, PERSO);
    putCell(file, 7, 19, CAISSE);
    putCell(file, 19, 19, -7);
    putCell(file, 3, 3, 7);   // no piece, inside the matrix: kept
    writeFile(path("edge.ktv"), file);
    open(path("edge.ktv"));
    ASSERT_EQ(1, editorState.worldOpen);
    cellAt(0, 0) = MUR;
    strcpy(recording.nameText, "ab");
    save(path("out.ktv"));   // the character in column 19 lets the save through

    Bytes out = readFile(path("out.ktv"));
    ASSERT_EQ(1676u, out.size());
    EXPECT_EQ(0xA5, out[3]);
    EXPECT_EQ(PERSO, cellOf(out, 19, 4));
    EXPECT_EQ(CAISSE, cellOf(out, 7, 19));
    EXPECT_EQ(-7, cellOf(out, 19, 19));
    EXPECT_EQ(7, cellOf(out, 3, 3));
    EXPECT_EQ(MUR, cellOf(out, 0, 0));
    EXPECT_EQ(0, memcmp(&out[12], "ab\0", 3));
    EXPECT_EQ('e', out[15]);  // what the earlier name left behind the new zero
    EXPECT_EQ('z', out[12 + 63]);
}

TEST_F(OpenSave, PiecesOutsideTheFilesOwnMatrixBecomeFloor) {
    Bytes file = worldFileBytes(4, 4, "trim");
    putCell(file, 10, 2, MUR);
    putCell(file, 2, 10, PERSO);
    putCell(file, 3, 3, PERSO);
    writeFile(path("t.ktv"), file);
    open(path("t.ktv"));
    EXPECT_EQ(0, cellAt(10, 2));
    EXPECT_EQ(0, cellAt(2, 10));
    save(path("t2.ktv"));
    Bytes out = readFile(path("t2.ktv"));
    EXPECT_EQ(0, cellOf(out, 10, 2));
    EXPECT_EQ(PERSO, cellOf(out, 3, 3));
}

TEST_F(OpenSave, AWorldComesBackAsItWasSaved) {
    createWorldWithCharacter();
    cellAt(0, 0) = MUR;
    cellAt(18, 18) = CAIPOINT;
    recording.listSelection[WIDTH_LIST] = 10;  // "13": columns 0 to 12
    recording.listSelection[HEIGHT_LIST] = 14;  // "17": rows 0 to 16
    runCommand(ID_MATRIX_APPLY);
    strcpy(recording.nameText, "Aller-retour");
    save(path("trip.ktv"));
    runCommand(ID_WORLD_CLOSE);
    runCommand(ID_WORLD_CREATE);
    strcpy(recording.nameText, "autre");
    runCommand(ID_WORLD_CLOSE);

    open(path("trip.ktv"));
    EXPECT_EQ(0, recording.messageCount);
    EXPECT_EQ("Aller-retour", std::string(recording.nameText));
    EXPECT_EQ(12, editorState.lastColumn);
    EXPECT_EQ(16, editorState.lastRow);
    EXPECT_EQ(10, recording.listSelection[WIDTH_LIST]);
    EXPECT_EQ(14, recording.listSelection[HEIGHT_LIST]);
    EXPECT_EQ(TileImage::PERSO, recording.cells[4][2]);
    EXPECT_EQ(TileImage::MUR, recording.cells[0][0]);
    EXPECT_EQ(TileImage::RIEN, recording.cells[18][18]);  // trimmed by the smaller matrix before the save
    EXPECT_EQ(TileImage::RIEN, recording.cells[13][0]);
    EXPECT_EQ(TileImage::SOL, recording.cells[12][16]);
}
