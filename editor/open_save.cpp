#include "open_save.h"

#include <cstring>

#include "board_view.h"
#include "menu_state.h"
#include "messages.h"
#include "platform.h"

// The path last chosen in either dialog; emptied before every dialog.
static char worldPath[WORLD_PATH_SIZE];

// Not on the stack of openWorld: a record is 1676 bytes, and a message box
// shown from here runs a modal loop that may nest further commands.
static WorldRecord scratchRecord;

void saveWorld() {
    worldPath[0] = '\0';
    switch (askWorldPath(SAVE_DIALOG, worldPath, WORLD_PATH_SIZE)) {
    case DIALOG_CANCELLED:
        return;
    case DIALOG_FAILED:
        tell(ERREUR_007);
        return;
    case PATH_CHOSEN:
        break;
    }
    copyNameText(worldRecord.name, NAME_SAVE_COUNT);
    memcpy(worldRecord.magic, WORLD_MAGIC, sizeof worldRecord.magic);
    worldRecord.lastColumn = editorState.lastColumn;
    worldRecord.lastRow = editorState.lastRow;
    if (!writeWorldFile(worldRecord, worldPath))
        tell(ERREUR_007);
}

// A list's index is the bound minus 2. A bound read from a file can be any
// 32-bit value, so it is clamped first: -2 and 18 are indexes the list does
// not have, like every other index the subtraction could give past them.
static int listIndexOfBound(int32_t bound) {
    if (bound < 0)
        return -2;
    if (bound > SIZE_LIST_ENTRY_COUNT + 3)
        return SIZE_LIST_ENTRY_COUNT + 1;
    return bound - SMALLEST_BOUND;
}

void openWorld() {
    worldPath[0] = '\0';
    switch (askWorldPath(OPEN_DIALOG, worldPath, WORLD_PATH_SIZE)) {
    case DIALOG_CANCELLED:
        return;
    case DIALOG_FAILED:
        tell(ERREUR_006);
        return;
    case PATH_CHOSEN:
        break;
    }
    switch (readWorldFile(worldPath, &scratchRecord)) {
    case WORLD_FILE_UNREADABLE:
        tell(ERREUR_006);
        return;
    case WORLD_FILE_DAMAGED:
        tell(ERREUR_003);
        return;
    case WORLD_FILE_ACCEPTED:
        break;
    }
    worldRecord = scratchRecord;

    // The name field gets at most the 64 bytes of the field, even when the
    // file holds no zero byte in them.
    char name[sizeof worldRecord.name + 1];
    memcpy(name, worldRecord.name, sizeof worldRecord.name);
    name[sizeof worldRecord.name] = '\0';
    setNameText(name);

    editorState.lastColumn = worldRecord.lastColumn;
    editorState.lastRow = worldRecord.lastRow;
    editorState.worldOpen = 1;
    editorState.selectedSlot = 0;
    showWorldOpenMenu();
    selectListEntry(WIDTH_LIST, listIndexOfBound(editorState.lastColumn));
    selectListEntry(HEIGHT_LIST, listIndexOfBound(editorState.lastRow));
    showPaletteImage(PaletteImage::SELECSOL);
    refreshBoard();
}
