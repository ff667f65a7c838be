#include "menu_state.h"

#include "../resources/resource_ids.h"
#include "platform.h"

struct MenuChange {
    int commandId;
    bool enabled;
};

// In the order the entries are changed.
static const MenuChange worldOpenMenu[4] = {
    {ID_WORLD_SAVE, true},
    {ID_WORLD_CLOSE, true},
    {ID_WORLD_CREATE, false},
    {ID_WORLD_OPEN, false},
};

static const MenuChange noWorldMenu[4] = {
    {ID_WORLD_CREATE, true},
    {ID_WORLD_OPEN, true},
    {ID_WORLD_SAVE, false},
    {ID_WORLD_CLOSE, false},
};

static void applyMenu(const MenuChange (&changes)[4]) {
    for (const MenuChange& change : changes)
        enableMenuEntry(change.commandId, change.enabled);
}

void showWorldOpenMenu() {
    applyMenu(worldOpenMenu);
}

void showNoWorldMenu() {
    applyMenu(noWorldMenu);
}
