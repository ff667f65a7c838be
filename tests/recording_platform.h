// The host tests' window system: it implements the platform and board view
// operations by recording what the logic asks for, and answers the file
// dialogs from a script. Real files are read and written as in the program,
// through file operations that can be made to fail one step at a time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/board_view.h"
#include "editor/platform.h"
#include "world/world_file.h"
#include "tests/expected_texts.h"

enum EventKind { EV_MESSAGE, EV_MENU, EV_LIST, EV_NAME, EV_DIALOG, EV_CELL, EV_PALETTE, EV_DESTROY, EV_QUIT };

struct Event {
    EventKind kind;
    int a, b, c, d;  // message: index; menu: id, enabled; list: list, index;
                     // dialog: kind; palette: image;
                     // cell: column, row, image, and the cell's value as it was shown
};

struct RecordedMessage {
    std::string text;
    unsigned flags;
};

// The step of a save that fails, as a full disk, a vanished volume or a
// broken device would make it fail.
enum FileFault {
    NO_FILE_FAULT,
    FAIL_CREATE,      // no new file can be made
    FAIL_SHORT_WRITE, // the write takes only part of the bytes
    FAIL_FLUSH,       // the bytes never reach the disk
    FAIL_CLOSE,
    FAIL_REPLACE,     // the finished file cannot take the target's place
};

const int MAX_EVENTS = 8192;
const int MAX_MESSAGES = 64;
const int MAX_DIALOG_ANSWERS = 8;

struct Recording {
    // What the window system shows now.
    TileImage cells[19][19];  // [column][row], as the shell keeps its cells
    PaletteImage palette;
    bool menuEnabled[600];    // by command id
    int listSelection[2];     // by SizeList; -1 for none
    char nameText[512];

    // What was asked of it, in order; counting goes on past the capacity.
    Event events[MAX_EVENTS];
    int eventCount;
    char messageText[MAX_MESSAGES][1024];
    unsigned messageFlags[MAX_MESSAGES];
    int messageCount;

    // Dialogs: the scripted paths are taken in turn; none left cancels.
    char dialogAnswers[MAX_DIALOG_ANSWERS][WORLD_PATH_SIZE];
    bool dialogFails;  // every dialog reports a failure of its own instead
    int dialogAnswerCount;
    int dialogsShown;
    bool everyDialogPathEmpty;

    FileFault fileFault;
    int cellsDestroyed;
    int quitRequests;

    // Run once, from inside the next message, as if the user acted while
    // the box is still open.
    void (*whileNextMessageShown)();
};

extern Recording recording;

// Puts the logic and the recorded window system in their start-up state: a
// zero record, no world open, every cell SOL, the palette SELECSOL, both
// lists at "19", the name "Monde n°1" and the menu as the resource has it.
void startProgram();

// Everything a refusal must leave as it was: the record, the live state and
// what the window system shows.
struct Snapshot {
    unsigned char record[1676];
    int worldOpen, selectedSlot, lastColumn, lastRow;
    TileImage cells[19][19];
    PaletteImage palette;
    bool menuEnabled[4];  // 502..505
    int listSelection[2];
    std::string name;
};
Snapshot snapshot();
// What differs between two snapshots, in words; empty when nothing does.
std::string differences(const Snapshot& before, const Snapshot& after);

// The next dialog confirms this path.
void scriptDialog(const std::string& path);
std::string message(int index);        // the text of the index-th message shown
std::string lastMessage();
int countEvents(EventKind kind);

// The index-th message shown was `error`: its text byte for byte, its icon.
testing::AssertionResult told(int index, ExpectedError error);
// Exactly one message was shown, and it was `error`.
testing::AssertionResult toldOnly(ExpectedError error);
void clearEvents();
