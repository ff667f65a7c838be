#include "recording_platform.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "world/file_operations.h"
#include "world/world_file.h"
#include "world/world_record.h"

Recording recording;

static void record(EventKind kind, int a = 0, int b = 0, int c = 0, int d = 0) {
    if (recording.eventCount < MAX_EVENTS)
        recording.events[recording.eventCount] = Event{kind, a, b, c, d};
    ++recording.eventCount;
}

void startProgram() {
    memset(&worldRecord, 0, sizeof worldRecord);
    editorState = EditorState{0, 0, 19, 19};

    memset(&recording, 0, sizeof recording);
    for (auto& column : recording.cells)
        for (TileImage& cell : column)
            cell = TileImage::SOL;
    recording.palette = PaletteImage::SELECSOL;
    for (bool& enabled : recording.menuEnabled)
        enabled = true;
    recording.menuEnabled[504] = false;
    recording.menuEnabled[505] = false;
    recording.listSelection[WIDTH_LIST] = 16;
    recording.listSelection[HEIGHT_LIST] = 16;
    strcpy(recording.nameText, "Monde n\xB0" "1");
    recording.everyDialogPathEmpty = true;
}

Snapshot snapshot() {
    Snapshot s;
    memcpy(s.record, &worldRecord, sizeof s.record);
    s.worldOpen = editorState.worldOpen;
    s.selectedSlot = editorState.selectedSlot;
    s.lastColumn = editorState.lastColumn;
    s.lastRow = editorState.lastRow;
    memcpy(s.cells, recording.cells, sizeof s.cells);
    s.palette = recording.palette;
    for (int i = 0; i < 4; ++i)
        s.menuEnabled[i] = recording.menuEnabled[502 + i];
    s.listSelection[0] = recording.listSelection[0];
    s.listSelection[1] = recording.listSelection[1];
    s.name = recording.nameText;
    return s;
}

std::string differences(const Snapshot& a, const Snapshot& b) {
    std::string found;
    for (size_t i = 0; i < sizeof a.record; ++i)
        if (a.record[i] != b.record[i]) {
            found += "record byte " + std::to_string(i) + "; ";
            break;
        }
    if (a.worldOpen != b.worldOpen) found += "worldOpen; ";
    if (a.selectedSlot != b.selectedSlot) found += "selectedSlot; ";
    if (a.lastColumn != b.lastColumn || a.lastRow != b.lastRow) found += "bounds; ";
    if (memcmp(a.cells, b.cells, sizeof a.cells) != 0) found += "cell images; ";
    if (a.palette != b.palette) found += "palette; ";
    if (memcmp(a.menuEnabled, b.menuEnabled, sizeof a.menuEnabled) != 0) found += "menu; ";
    if (a.listSelection[0] != b.listSelection[0] || a.listSelection[1] != b.listSelection[1]) found += "lists; ";
    if (a.name != b.name) found += "name field; ";
    return found;
}

void scriptDialog(const std::string& path) {
    snprintf(recording.dialogAnswers[recording.dialogAnswerCount++], WORLD_PATH_SIZE, "%s", path.c_str());
}

std::string message(int index) {
    return index < recording.messageCount ? recording.messageText[index] : "";
}

std::string lastMessage() {
    return recording.messageCount ? message(recording.messageCount - 1) : "";
}

testing::AssertionResult told(int index, ExpectedError error) {
    if (index >= recording.messageCount)
        return testing::AssertionFailure() << "message " << index << " was never shown";
    if (message(index) != textOf(error))
        return testing::AssertionFailure() << "message " << index << " reads \"" << message(index) << "\"";
    if (recording.messageFlags[index] != expectedErrors[error].icon)
        return testing::AssertionFailure() << "message " << index << " has the flags 0x" << std::hex
                                           << recording.messageFlags[index];
    return testing::AssertionSuccess();
}

testing::AssertionResult toldOnly(ExpectedError error) {
    if (recording.messageCount != 1)
        return testing::AssertionFailure() << recording.messageCount << " messages were shown, not one";
    return told(0, error);
}

int countEvents(EventKind kind) {
    int count = 0;
    for (int i = 0; i < recording.eventCount && i < MAX_EVENTS; ++i)
        count += recording.events[i].kind == kind;
    return count;
}

void clearEvents() {
    recording.eventCount = 0;
}

// The platform operations.

void showMessage(const char* text, unsigned flags) {
    int index = recording.messageCount;
    if (index < MAX_MESSAGES) {
        snprintf(recording.messageText[index], sizeof recording.messageText[index], "%s", text);
        recording.messageFlags[index] = flags;
        recording.messageCount = index + 1;
    }
    record(EV_MESSAGE, index);
    if (void (*hook)() = recording.whileNextMessageShown) {
        recording.whileNextMessageShown = nullptr;
        hook();
    }
}

void enableMenuEntry(int commandId, bool enabled) {
    recording.menuEnabled[commandId] = enabled;
    record(EV_MENU, commandId, enabled);
}

int selectedListEntry(SizeList list) {
    return recording.listSelection[list];
}

void selectListEntry(SizeList list, int index) {
    // As the list box does: -1 clears the selection, an index the list does
    // not have leaves it as it was.
    if (index == -1 || (index >= 0 && index < SIZE_LIST_ENTRY_COUNT))
        recording.listSelection[list] = index;
    record(EV_LIST, list, index);
}

void setNameText(const char* text) {
    snprintf(recording.nameText, sizeof recording.nameText, "%s", text);
    record(EV_NAME);
}

void copyNameText(char* buffer, int maxCount) {
    size_t length = strlen(recording.nameText);
    if (length > size_t(maxCount - 1))
        length = maxCount - 1;
    memcpy(buffer, recording.nameText, length);
    buffer[length] = '\0';
}

DialogAnswer askWorldPath(FileDialog dialog, char* path, int pathSize) {
    record(EV_DIALOG, dialog);
    if (path[0] != '\0')
        recording.everyDialogPathEmpty = false;
    int turn = recording.dialogsShown++;
    if (recording.dialogFails)
        return DIALOG_FAILED;
    if (turn >= recording.dialogAnswerCount)
        return DIALOG_CANCELLED;
    snprintf(path, pathSize, "%s", recording.dialogAnswers[turn]);
    return PATH_CHOSEN;
}

void requestQuit() {
    ++recording.quitRequests;
    record(EV_QUIT);
}

void showCellImage(int column, int row, TileImage image) {
    recording.cells[column][row] = image;
    record(EV_CELL, column, row, int(image), cellAt(column, row));
}

void showPaletteImage(PaletteImage image) {
    recording.palette = image;
    record(EV_PALETTE, int(image));
}

void destroyCells() {
    ++recording.cellsDestroyed;
    record(EV_DESTROY);
}

// The file operations, over the C library, each failing on demand after
// doing what a real failure would leave done.

static FILE* streamOf(FileHandle file) {
    return static_cast<FILE*>(file);
}

NewFileResult createNewFile(const char* path, FileHandle* file) {
    if (recording.fileFault == FAIL_CREATE)
        return NEW_FILE_FAILED;
    struct stat status;
    if (lstat(path, &status) == 0)
        return NEW_FILE_NAME_TAKEN;
    FILE* stream = fopen(path, "wbx");
    if (!stream)
        return NEW_FILE_FAILED;
    *file = stream;
    return NEW_FILE_CREATED;
}

bool writeWhole(FileHandle file, const void* bytes, size_t size) {
    if (recording.fileFault == FAIL_SHORT_WRITE) {
        fwrite(bytes, 1, size / 2, streamOf(file));
        return false;
    }
    return fwrite(bytes, 1, size, streamOf(file)) == size;
}

bool forceToDisk(FileHandle file) {
    return fflush(streamOf(file)) == 0 && recording.fileFault != FAIL_FLUSH;
}

bool closeFile(FileHandle file) {
    return fclose(streamOf(file)) == 0 && recording.fileFault != FAIL_CLOSE;
}

bool replaceFile(const char* from, const char* to) {
    return recording.fileFault != FAIL_REPLACE && rename(from, to) == 0;
}

void removeFile(const char* path) {
    remove(path);
}

bool isReadOnlyFile(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && (status.st_mode & 0222) == 0;
}

bool readFileStart(const char* path, void* buffer, size_t size, size_t* count) {
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    FILE* stream = fopen(path, "rb");
    if (!stream)
        return false;
    *count = fread(buffer, 1, size, stream);
    bool failed = ferror(stream);
    fclose(stream);
    return !failed;
}
