// The two menu states: no world open, and a world open. Only the entries
// create, open, save and close ever change.
#pragma once

void showWorldOpenMenu();  // save and close enabled, create and open grey
void showNoWorldMenu();    // create and open enabled, save and close grey
