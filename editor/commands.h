// The eight commands: seven menu entries and the button that applies the
// matrix size. The shell hands every WM_COMMAND id here.
#pragma once

// Runs the command with that id; any other id does nothing.
void runCommand(unsigned short id);
