// The ids shared by the resource script, the shell and the commands. Plain
// #defines, because the resource compiler reads this file too.
#pragma once

#define IDI_APP 500
#define IDR_MAIN_MENU 501

#define ID_WORLD_CREATE 502
#define ID_WORLD_OPEN 503
#define ID_WORLD_SAVE 504
#define ID_WORLD_CLOSE 505
#define ID_APP_QUIT 506
#define ID_APP_ABOUT 507
#define ID_APP_HELP 508

#define ID_NAME_EDIT 100
#define ID_WIDTH_LIST 101
#define ID_HEIGHT_LIST 102
#define ID_MATRIX_APPLY 103
