// Saving the world to a .ktv file and opening one, with the dialogs and
// messages around them. An accepted open switches the editor into its
// world-open state by itself; the caller does nothing after it.
#pragma once

#include "../world/world_file.h"

// Asks for a path and writes the world there; Erreur 007 when the dialog or
// the write fails, in which case whatever file stood there is untouched.
void saveWorld();

// Asks for a path and reads the world there: Erreur 006 when the dialog
// fails or the file cannot be opened, Erreur 003 when it is damaged; in
// every such case nothing changes.
void openWorld();
