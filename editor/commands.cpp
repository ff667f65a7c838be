#include "commands.h"

#include "../resources/resource_ids.h"
#include "../world/world_record.h"
#include "board_view.h"
#include "menu_state.h"
#include "messages.h"
#include "open_save.h"
#include "platform.h"

static const char FIRST_WORLD_NAME[] = "Monde n\xB0" "1";
static const int LAST_LIST_ENTRY = SIZE_LIST_ENTRY_COUNT - 1;  // "19"

static void applyMatrix() {
    if (editorState.worldOpen != 1) {
        tell(ERREUR_001);
        return;
    }
    // An index of -1 (no selection) gives a bound of 1.
    editorState.lastColumn = selectedListEntry(WIDTH_LIST) + SMALLEST_BOUND;
    editorState.lastRow = selectedListEntry(HEIGHT_LIST) + SMALLEST_BOUND;
    refreshBoard();
}

// A new world's bounds are 19, one beyond the board, not the 18 that the
// list entry "19" gives through the button; a save stores what is live.
static void createWorld() {
    editorState.worldOpen = 1;
    editorState.selectedSlot = 0;
    editorState.lastColumn = NEW_WORLD_BOUND;
    editorState.lastRow = NEW_WORLD_BOUND;
    showWorldOpenMenu();
    showPaletteImage(PaletteImage::SELECSOL);
    setNameText(FIRST_WORLD_NAME);
    selectListEntry(WIDTH_LIST, LAST_LIST_ENTRY);
    selectListEntry(HEIGHT_LIST, LAST_LIST_ENTRY);
    clearCells();
    refreshBoard();
}

static void saveWithCharacter() {
    if (hasCharacter())
        saveWorld();
    else
        tell(ERREUR_005);
}

static void closeWorld() {
    editorState.worldOpen = 0;
    showNoWorldMenu();
}

static void quit() {
    destroyCells();
    requestQuit();
}

void runCommand(unsigned short id) {
    switch (id) {
    case ID_MATRIX_APPLY: applyMatrix(); break;
    case ID_WORLD_CREATE: createWorld(); break;
    case ID_WORLD_OPEN:   openWorld(); break;
    case ID_WORLD_SAVE:   saveWithCharacter(); break;
    case ID_WORLD_CLOSE:  closeWorld(); break;
    case ID_APP_QUIT:     quit(); break;
    case ID_APP_ABOUT:    tell(ABOUT_BOX); break;
    case ID_APP_HELP:     tell(HELP_BOX); break;
    default: break;
    }
}
