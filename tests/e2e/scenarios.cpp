// The end-to-end scenarios: each starts EditCratovan.exe afresh, plays one
// road through it with real presses, keys, menu commands and dialogs, checks
// what the screen, the message boxes and the saved files show, and ends the
// editor the way a person would. One line per scenario, PASS or FAIL with
// the first thing that went wrong, then the count.
//
// Every expected text, picture and byte is written here from what the
// editor is meant to do, never taken from its sources.
#include "driver.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// ---- Failures

static char failureReason[1024];

bool failed(const char* format, ...) {
    if (failureReason[0])
        return false;
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(failureReason, sizeof failureReason, format, arguments);
    va_end(arguments);
    return false;
}

bool failedAt(const char* format, ...) {
    char context[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(context, sizeof context, format, arguments);
    va_end(arguments);
    char reason[sizeof failureReason];
    snprintf(reason, sizeof reason, "%s: %s", context, failureReason);
    lstrcpynA(failureReason, reason, sizeof failureReason);
    return false;
}

// ---- What the editor says

static bool expectError(ExpectedError error) {
    return expectMessage(textOf(error).c_str(), expectedErrors[error].icon);
}

// Of the two presses of a double click only the first acts: one message,
// and no second one after it.
static bool doubleClickForOneMessage(int x, int y, ExpectedError message) {
    return doubleClickAt(x, y) && expectError(message) && expectNoMessage(1000);
}


static const char SAVE_TITLE[] = "Sauver le Monde...";
static const char OPEN_TITLE[] = "Ouvrir le Monde...";

// ---- Where things are, in client pixels of the main window

static const int PALETTE_X = 85;
static const int slotCentreY[6] = {205, 254, 303, 352, 401, 450};
static const int slotCode[6] = {0, 1, 3, 5, 2, 4};  // SOL POINT CAISSE CAIPOINT PERSO MUR

static const int SLOT_SOL = 0, SLOT_POINT = 1, SLOT_CAISSE = 2, SLOT_CAIPOINT = 3,
                 SLOT_PERSO = 4, SLOT_MUR = 5;

static int cellCentreX(int column) {
    return 185 + 32 * column;
}

static int cellCentreY(int row) {
    return 22 + 32 * row;
}

// Between the two lists and below both, so only the button is there.
static const int BUTTON_X = 68, BUTTON_Y = 128;
static const int NAME_FIELD_X = 80, NAME_FIELD_Y = 40;

static const int ID_NAME_EDIT = 100, ID_WIDTH_LIST = 101, ID_HEIGHT_LIST = 102;
static const int ID_MATRIX_APPLY = 103, ID_WORLD_CREATE = 502, ID_WORLD_OPEN = 503,
                 ID_WORLD_SAVE = 504, ID_WORLD_CLOSE = 505, ID_APP_QUIT = 506,
                 ID_APP_ABOUT = 507, ID_APP_HELP = 508;

static HWND control(int id) {
    return GetDlgItem(mainWindow, id);
}

// ---- The board as it should look, and presses that change it

static int board[BOARD_SIZE][BOARD_SIZE];  // [row][column], a Tile each
static int selectedSlot;

static void expectEmptyBoard(int lastColumn, int lastRow) {
    for (int row = 0; row < BOARD_SIZE; ++row)
        for (int column = 0; column < BOARD_SIZE; ++column)
            board[row][column] = (column <= lastColumn && row <= lastRow) ? T_SOL : T_RIEN;
}

static bool chooseSlot(int slot) {
    if (!pressAt(PALETTE_X, slotCentreY[slot]) || !expectFramedSlot(slot))
        return false;
    selectedSlot = slot;
    return true;
}

// A press on a cell inside the matrix, which stamps the chosen piece.
static bool stampAt(int x, int y, int column, int row) {
    if (!pressAt(x, y))
        return false;
    board[row][column] = slotCode[selectedSlot];
    return expectBoard(board);
}

static bool stamp(int column, int row) {
    return stampAt(cellCentreX(column), cellCentreY(row), column, row);
}

// A press that must change nothing and say nothing.
static bool pressForNothing(int x, int y) {
    return pressAt(x, y) && expectNoMessage(500) && expectBoard(board) &&
           expectFramedSlot(selectedSlot);
}

static bool createWorld() {
    postCommand(ID_WORLD_CREATE);
    expectEmptyBoard(19, 19);
    selectedSlot = SLOT_SOL;
    // Only an open world lets the palette choose: a press that frames
    // another slot shows the command was carried out.
    return expectBoard(board) && chooseSlot(SLOT_POINT) && chooseSlot(SLOT_SOL);
}

// ---- Controls

static bool expectNameText(const char* expected) {
    char text[256];
    windowText(control(ID_NAME_EDIT), text, sizeof text);
    if (strcmp(text, expected) != 0)
        return failed("the name field shows \"%s\", expected \"%s\"", text, expected);
    return true;
}

static int listSelection(int id) {
    DWORD_PTR index = 0;
    SendMessageTimeoutW(control(id), LB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &index);
    return int(LRESULT(index));
}

static bool expectListSelections(int width, int height) {
    int seenWidth = listSelection(ID_WIDTH_LIST), seenHeight = listSelection(ID_HEIGHT_LIST);
    if (seenWidth != width || seenHeight != height)
        return failed("the lists select entries %d and %d, expected %d and %d", seenWidth,
                      seenHeight, width, height);
    return true;
}

// Scrolls the list as its scroll bar would, then presses on the entry.
static bool chooseListEntry(int id, int index) {
    HWND list = control(id);
    SendMessageW(list, LB_SETTOPINDEX, WPARAM(index), 0);
    int top = int(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    int height = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    POINT entry = {client.right / 2, (index - top) * height + height / 2};
    if (height <= 0 || entry.y < 0 || entry.y >= client.bottom)
        return failed("entry %d of list %d cannot be brought into view", index, id);
    ClientToScreen(list, &entry);
    if (!pressAtScreen(entry.x, entry.y))
        return false;
    DWORD start = now();
    while (listSelection(id) != index) {
        if (now() - start > 3000)
            return failed("a press on entry %d of list %d selected %d", index, id,
                          listSelection(id));
        Sleep(20);
    }
    return true;
}

// Lists entry i + 3: choosing the sizes 3 to 19 and pressing the button.
static bool applyMatrix(int widthEntry, int heightEntry) {
    return chooseListEntry(ID_WIDTH_LIST, widthEntry) &&
           chooseListEntry(ID_HEIGHT_LIST, heightEntry) && pressAt(BUTTON_X, BUTTON_Y);
}

// Types a new name as a person would: into the field, over what it held.
static bool typeName(const wchar_t* name) {
    if (!bringEditorForward() || !pressAt(NAME_FIELD_X, NAME_FIELD_Y))
        return false;
    tapKey(VK_END);
    holdKey(VK_SHIFT, true);
    tapKey(VK_HOME);
    holdKey(VK_SHIFT, false);
    tapKey(VK_DELETE);
    typeText(name);
    return true;
}

static void setNameText(const char* name) {
    wchar_t wide[256];
    MultiByteToWideChar(1252, 0, name, -1, wide, 256);
    SendMessageW(control(ID_NAME_EDIT), WM_SETTEXT, 0, LPARAM(wide));
}

// ---- Files

static bool saveTo(const char* name, bool replacing) {
    char path[MAX_PATH];
    workPath(path, name);
    // A target left by an earlier run would bring a question nobody expects.
    if (!replacing)
        DeleteFileA(path);
    postCommand(ID_WORLD_SAVE);
    return fillFileDialog(SAVE_TITLE, path, replacing);
}

static bool openFrom(const char* name) {
    char path[MAX_PATH];
    workPath(path, name);
    postCommand(ID_WORLD_OPEN);
    return fillFileDialog(OPEN_TITLE, path, false);
}

static bool writeWorkFile(const char* name, const unsigned char* bytes, size_t length) {
    char path[MAX_PATH];
    workPath(path, name);
    return writeFileBytes(path, bytes, length);
}

static char savedPath[MAX_PATH];
static const unsigned char* savedExpected;

// Whether the editor's temporary file stands beside the target: it is
// written there, then renamed over the target.
static bool temporaryBesideSaved() {
    char pattern[MAX_PATH];
    lstrcpynA(pattern, savedPath, MAX_PATH);
    char* slash = strrchr(pattern, '\\');
    lstrcpynA(slash ? slash + 1 : pattern, "~*", 3);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

static bool savedAsExpected() {
    static unsigned char file[WORLD_FILE_SIZE + 1];
    size_t length = 0;
    // Under Wine a rename over a file another process holds open fails with
    // "access denied", whatever that process shares: reading the target
    // while the editor replaces it made the save fail. So the file is read
    // only while no temporary file of the editor's stands beside it, and
    // seldom.
    Sleep(200);
    if (temporaryBesideSaved())
        return false;
    return readFileBytes(savedPath, file, sizeof file, &length) &&
           length == size_t(WORLD_FILE_SIZE) && memcmp(file, savedExpected, WORLD_FILE_SIZE) == 0;
}

// The editor writes the file once its dialog has gone, so the file is
// watched until it holds what it should, and only then judged.
static bool expectSaved(const char* name, const unsigned char* expected) {
    static unsigned char saved[WORLD_FILE_SIZE];
    workPath(savedPath, name);
    savedExpected = expected;
    // A save replacing a file took over ten seconds under Wine on a machine
    // loaded by benchmarks; the wait ends as soon as the bytes are there.
    if (waitFor(savedAsExpected, 30000))
        return true;
    return readSavedWorld(savedPath, saved) && expectWorldBytes(saved, expected);
}

static bool quitByCommand() {
    postCommand(ID_APP_QUIT);
    return expectEditorExit("the command Quitter");
}

// ---- Scenarios

struct ControlRow {
    const char* className;
    const char* text;
    bool clientEdge;
    DWORD styleSet;    // beyond WS_CHILD | WS_VISIBLE
    DWORD styleClear;  // bits that must not be there
    int x, y, width, height;
    int id;
};

static const DWORD STATIC_CLEAR = SS_NOTIFY;  // presses must fall through
static const DWORD LIST_CLEAR = LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT;

// The lists are trimmed to whole rows, so their height is only a ceiling.
static const ControlRow controlRows[] = {
    // class      text                        edge   set            clear                            x    y    w    h    id
    {"Static",  "",                           true,  SS_LEFT,       STATIC_CLEAR,                   168, 5,   611, 611, 0},
    {"Static",  "Nom du Monde:",              false, SS_LEFT,       STATIC_CLEAR,                   20,  10,  77,  12,  0},
    {"Edit",    "Monde n\xB0" "1",            true,  ES_NOHIDESEL,  ES_AUTOHSCROLL | ES_MULTILINE,  18,  30,  130, 20,  100},
    {"Static",  "Matrice du Monde:",          false, SS_LEFT,       STATIC_CLEAR,                   20,  70,  90,  12,  0},
    {"ListBox", "",                           true,  WS_VSCROLL,    LIST_CLEAR,                     18,  90,  40,  35,  101},
    {"Static",  "X",                          false, SS_LEFT,       STATIC_CLEAR,                   70,  93,  10,  12,  0},
    {"ListBox", "",                           true,  WS_VSCROLL,    LIST_CLEAR,                     90,  90,  40,  35,  102},
    {"Static",  "Pi\xE8" "ces du monde:",     false, SS_LEFT,       STATIC_CLEAR,                   20,  153, 86,  12,  0},
    {"Static",  "",                           true,  SS_BITMAP,     STATIC_CLEAR,                   34,  176, 99,  300, 0},
    {"Button",  "&Modifier la Matrice",       false, BS_PUSHBUTTON, 0,                              18,  113, 100, 20,  103},
};
static const int CONTROL_COUNT = sizeof controlRows / sizeof controlRows[0];

static bool classIs(HWND window, const char* name) {
    char seen[64];
    GetClassNameA(window, seen, sizeof seen);
    return lstrcmpiA(seen, name) == 0;
}

static bool staticTypeMatches(HWND window, const ControlRow& row) {
    if (!classIs(window, "Static"))
        return true;
    return DWORD(GetWindowLongA(window, GWL_STYLE) & SS_TYPEMASK) == (row.styleSet & SS_TYPEMASK);
}

static HWND findControl(const ControlRow& row) {
    for (HWND child = GetWindow(mainWindow, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char text[256];
        windowText(child, text, sizeof text);
        if (classIs(child, row.className) && strcmp(text, row.text) == 0 &&
            GetDlgCtrlID(child) == row.id && staticTypeMatches(child, row))
            return child;
    }
    return NULL;
}

static bool checkControl(const ControlRow& row) {
    HWND window = findControl(row);
    if (!window)
        return failed("no %s control \"%s\" with id %d", row.className, row.text, row.id);
    RECT rect = rectInMainClient(window);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    bool trimmed = lstrcmpiA(row.className, "ListBox") == 0;
    if (rect.left != row.x || rect.top != row.y || width != row.width ||
        (trimmed ? height > row.height || height < 10 : height != row.height))
        return failed("the %s \"%s\" stands at %ld,%ld, %dx%d; expected %d,%d, %dx%d",
                      row.className, row.text, rect.left, rect.top, width, height, row.x, row.y,
                      row.width, row.height);
    DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
    DWORD wanted = WS_CHILD | WS_VISIBLE | row.styleSet;
    if ((style & wanted) != wanted || (style & row.styleClear) != 0)
        return failed("the %s \"%s\" has the style %08lx", row.className, row.text, style);
    bool edge = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
    if (edge != row.clientEdge)
        return failed("the %s \"%s\" %s a sunken edge", row.className, row.text,
                      edge ? "has" : "lacks");
    return true;
}

// The cells are children of the board frame, one on every 32 pixels, each
// shrunk to its 31 x 31 tile.
static bool checkCells() {
    static bool found[BOARD_SIZE][BOARD_SIZE];
    memset(found, 0, sizeof found);
    HWND frame = findControl(controlRows[0]);
    int count = 0;
    for (HWND cell = GetWindow(frame, GW_CHILD); cell; cell = GetWindow(cell, GW_HWNDNEXT)) {
        ++count;
        RECT rect = rectInMainClient(cell);
        int column = (rect.left - 170) / 32, row = (rect.top - 7) / 32;
        DWORD style = DWORD(GetWindowLongA(cell, GWL_STYLE));
        if (!classIs(cell, "Static") || (style & SS_TYPEMASK) != SS_BITMAP || (style & SS_NOTIFY))
            return failed("a board cell is not a plain bitmap static (style %08lx)", style);
        if (column < 0 || column >= BOARD_SIZE || row < 0 || row >= BOARD_SIZE ||
            rect.left != 170 + 32 * column || rect.top != 7 + 32 * row ||
            rect.right - rect.left != 31 || rect.bottom - rect.top != 31 || found[row][column])
            return failed("a board cell stands at %ld,%ld, %ldx%ld", rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top);
        found[row][column] = true;
    }
    if (count != BOARD_SIZE * BOARD_SIZE)
        return failed("the board frame holds %d cells", count);
    return true;
}

// Between neighbouring tiles a one-pixel seam of the board frame's own
// background, the system's face colour, draws the grid.
static bool checkSeams() {
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    if (!captureScreen())
        return failed("the screen cannot be read");
    for (int i = 0; i + 1 < BOARD_SIZE; ++i) {
        int seam = 201 + 32 * i;
        COLORREF column = clientPixel(seam, cellCentreY(i));
        COLORREF row = clientPixel(cellCentreX(i), seam - 163);
        if (column != face || row != face)
            return failed("the seams after tile %d are %06lx and %06lx, not the face colour %06lx",
                          i, column, row, face);
    }
    return true;
}

static bool checkListEntries(int id) {
    HWND list = control(id);
    int count = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
    if (count != 17)
        return failed("list %d holds %d entries", id, count);
    for (int i = 0; i < count; ++i) {
        wchar_t entry[32] = L"";
        wchar_t expected[8];
        SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(entry));
        swprintf(expected, 8, L"%02d", i + 3);
        if (wcscmp(entry, expected) != 0)
            return failed("entry %d of list %d is \"%ls\", expected \"%ls\"", i, id, entry,
                          expected);
    }
    return true;
}

struct MenuRow {
    int popup;  // -1 for the bar itself
    int position;
    const char* text;  // NULL for a separator
    int id;
    bool grey;
};

static const MenuRow menuRows[] = {
    {-1, 0, "&Fichier",                  0,   false},
    {-1, 1, "&?",                        0,   false},
    {0,  0, "&Cr\xE9" "er un Monde",     502, false},
    {0,  1, "&Ouvrir un Monde...",       503, false},
    {0,  2, "&Sauver le Monde...",       504, true},
    {0,  3, "&Fermer le Monde",          505, true},
    {0,  4, NULL,                        0,   false},
    {0,  5, "&Quitter",                  506, false},
    {1,  0, "&A Propos...",              507, false},
    {1,  1, NULL,                        0,   false},
    {1,  2, "Aide...",                   508, false},
};

// The menu as the program file stores it; how it behaves is played through
// the keyboard elsewhere, since another process's menu cannot be read.
static bool checkStoredMenu() {
    HMODULE program = LoadLibraryExA(editorPath, NULL, LOAD_LIBRARY_AS_DATAFILE);
    HMENU menu = program ? LoadMenuA(program, MAKEINTRESOURCEA(501)) : NULL;
    if (!menu)
        return failed("the program holds no menu 501");
    bool good = true;
    if (GetMenuItemCount(menu) != 2 || GetMenuItemCount(GetSubMenu(menu, 0)) != 6 ||
        GetMenuItemCount(GetSubMenu(menu, 1)) != 3)
        good = failed("menu 501 holds %d popups of %d and %d entries", GetMenuItemCount(menu),
                      GetMenuItemCount(GetSubMenu(menu, 0)), GetMenuItemCount(GetSubMenu(menu, 1)));
    for (const MenuRow& row : menuRows) {
        if (!good)
            break;
        HMENU popup = row.popup < 0 ? menu : GetSubMenu(menu, row.popup);
        UINT state = GetMenuState(popup, UINT(row.position), MF_BYPOSITION);
        wchar_t wide[64] = L"";
        char text[64] = "";
        GetMenuStringW(popup, UINT(row.position), wide, 64, MF_BYPOSITION);
        WideCharToMultiByte(1252, 0, wide, -1, text, sizeof text, NULL, NULL);
        if (!row.text) {
            if (!(state & MF_SEPARATOR))
                good = failed("entry %d of popup %d is no separator", row.position, row.popup);
            continue;
        }
        bool grey = (state & (MF_GRAYED | MF_DISABLED)) != 0;
        int id = row.popup < 0 ? 0 : int(GetMenuItemID(popup, row.position));
        if (strcmp(text, row.text) != 0 || id != row.id || grey != row.grey)
            good = failed("menu entry \"%s\" (id %d%s), expected \"%s\" (id %d%s)", text, id,
                          grey ? ", grey" : "", row.text, row.id, row.grey ? ", grey" : "");
    }
    DestroyMenu(menu);
    FreeLibrary(program);
    return good;
}

static bool scenarioStartUp() {
    if (!startEditor())
        return false;
    RECT frame;
    GetWindowRect(mainWindow, &frame);
    int x = (1024 - 808) / 2, y = (768 - 670) / 2;
    if (frame.left != x || frame.top != y || frame.right - frame.left != 808 ||
        frame.bottom - frame.top != 670)
        return failed("the main window stands at %ld,%ld, %ldx%ld; expected %d,%d, 808x670",
                      frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                      x, y);
    char title[128];
    windowText(mainWindow, title, sizeof title);
    if (strcmp(title, "Editeur Cratovan Version 1.0") != 0)
        return failed("the main window's title is \"%s\"", title);
    DWORD style = DWORD(GetWindowLongA(mainWindow, GWL_STYLE));
    DWORD wanted = WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX | WS_CAPTION;
    if ((style & wanted) != wanted || (style & (WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD | WS_POPUP)))
        return failed("the main window has the style %08lx", style);
    if (!(GetWindowLongA(mainWindow, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        return failed("the main window has no sunken client edge");

    int children = 0;
    for (HWND child = GetWindow(mainWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ++children;
    if (children != CONTROL_COUNT)
        return failed("the main window has %d child controls, expected %d", children,
                      CONTROL_COUNT);
    for (const ControlRow& row : controlRows)
        if (!checkControl(row))
            return false;
    expectEmptyBoard(19, 19);
    if (!checkCells() || !checkSeams() || !checkListEntries(ID_WIDTH_LIST) || !checkListEntries(ID_HEIGHT_LIST) ||
        !expectListSelections(16, 16) || !expectNameText(FIRST_WORLD_NAME) || !expectBoard(board) ||
        !expectFramedSlot(SLOT_SOL) || !checkStoredMenu())
        return false;
    if (!chooseMenuEntry('F', 'Q'))
        return false;
    return expectEditorExit("Alt+F, Q");
}

// The labels ending in a colon are sized to their text in the face Windows
// gives DEFAULT_GUI_FONT. Drawn in a wider face a label wraps, its second
// line falls below the box, and the first words alone show, far from the
// right end where the colon stands: its two dots in the last inked column.
struct LabelInk {
    int left, right;  // first and last columns with ink, -1 when none
    int rightRuns;    // separate runs of ink down the last inked column
};

static bool isInk(COLORREF pixel) {
    return GetRValue(pixel) < 96 && GetGValue(pixel) < 96 && GetBValue(pixel) < 96;
}

static LabelInk labelInk(const RECT& box) {
    LabelInk ink = {-1, -1, 0};
    for (int x = box.left; x < box.right; ++x) {
        for (int y = box.top; y < box.bottom; ++y) {
            if (isInk(clientPixel(x, y))) {
                if (ink.left < 0)
                    ink.left = x - box.left;
                ink.right = x - box.left;
                break;
            }
        }
    }
    bool inRun = false;
    for (int y = box.top; ink.right >= 0 && y < box.bottom; ++y) {
        bool here = isInk(clientPixel(box.left + ink.right, y));
        ink.rightRuns += here && !inRun;
        inRun = here;
    }
    return ink;
}

static const ControlRow* labelRow;
static LabelInk labelSeen;

static bool labelWhole() {
    RECT box = rectInMainClient(findControl(*labelRow));
    if (!captureScreen())
        return false;
    labelSeen = labelInk(box);
    return labelSeen.left >= 0 && labelSeen.left <= 2 &&
           labelSeen.right >= box.right - box.left - 4 && labelSeen.rightRuns == 2;
}

static bool scenarioLabelsWhole() {
    if (!startEditor())
        return false;
    int labels = 0;
    for (const ControlRow& row : controlRows) {
        size_t length = strlen(row.text);
        if (strcmp(row.className, "Static") != 0 || length == 0 || row.text[length - 1] != ':')
            continue;
        labelRow = &row;
        ++labels;
        if (!findControl(row))
            return failed("no label \"%s\"", row.text);
        if (!waitFor(labelWhole, 3000))
            return failed("the label \"%s\" shows ink from column %d to %d of its %d, with %d "
                          "runs in the last; expected its text from the left edge to a colon "
                          "at the right",
                          row.text, labelSeen.left, labelSeen.right, row.width,
                          labelSeen.rightRuns);
    }
    if (labels == 0)
        return failed("no label ends in a colon");
    return quitByCommand();
}

static bool expectAboutBox() {
    return expectMessage(textOf(aboutLines).c_str(), ABOUT_ICON);
}

static bool expectHelpBox() {
    return expectMessage(textOf(helpLines).c_str(), HELP_ICON);
}

static bool scenarioNoWorldOpen() {
    if (!startEditor())
        return false;
    expectEmptyBoard(19, 19);
    selectedSlot = SLOT_SOL;
    // A palette press asks for a world; the second press of a double click
    // is not a second press.
    if (!pressAt(PALETTE_X, slotCentreY[SLOT_MUR]) || !expectError(E001) ||
        !doubleClickForOneMessage(PALETTE_X, slotCentreY[SLOT_POINT], E001) ||
        !expectFramedSlot(SLOT_SOL))
        return false;
    // Board, name field and lists: nothing, and no message.
    if (!pressForNothing(cellCentreX(5), cellCentreY(5)) ||
        !pressForNothing(cellCentreX(18), cellCentreY(18)) ||
        !pressForNothing(NAME_FIELD_X, NAME_FIELD_Y) || !pressForNothing(35, 100) ||
        !pressForNothing(110, 100))
        return false;
    // The button and the command behind it both ask for a world.
    if (!pressAt(BUTTON_X, BUTTON_Y) || !expectError(E001))
        return false;
    postCommand(ID_MATRIX_APPLY);
    if (!expectError(E001))
        return false;
    // Grey entries do nothing: no save dialog, no message about characters.
    if (!chooseMenuEntry('F', 'S') || !expectNoFileDialog(SAVE_TITLE, 1000) ||
        !expectNoMessage(500))
        return false;
    postCommand(ID_APP_ABOUT);
    if (!expectAboutBox())
        return false;
    postCommand(ID_APP_HELP);
    if (!expectHelpBox())
        return false;
    // Still no world, and the boxes changed nothing.
    if (!pressAt(PALETTE_X, slotCentreY[SLOT_CAISSE]) || !expectError(E001) ||
        !expectBoard(board) || !expectFramedSlot(SLOT_SOL))
        return false;
    if (!pressCloseBox())
        return false;
    return expectEditorExit("a press on the close box");
}

struct PalettePress {
    int x, y;
    int slot;  // the slot framed after the press
};

// From SOL framed; every press frames another slot than the one before it,
// so that each can be seen to act. The last ones lie just outside the gate.
static const PalettePress palettePresses[] = {
    {36,  230, SLOT_POINT},
    {133, 229, SLOT_SOL},
    {85,  377, SLOT_CAIPOINT},
    {85,  378, SLOT_PERSO},
    {85,  476, SLOT_MUR},
    {85,  176, SLOT_SOL},
    {85,  327, SLOT_CAISSE},
    {85,  328, SLOT_CAIPOINT},
    {85,  424, SLOT_PERSO},
    {85,  425, SLOT_MUR},
    {85,  279, SLOT_CAISSE},
    {85,  278, SLOT_POINT},
    {35,  300, SLOT_POINT},
    {134, 300, SLOT_POINT},
    {85,  477, SLOT_POINT},
    {85,  175, SLOT_POINT},
};

static bool scenarioPaletteBands() {
    if (!startEditor())
        return false;
    // "&Créer un Monde" through the keyboard: the entry is enabled.
    if (!chooseMenuEntry('F', 'C'))
        return false;
    expectEmptyBoard(19, 19);
    selectedSlot = SLOT_SOL;
    for (const PalettePress& press : palettePresses) {
        bool acts = press.slot != selectedSlot;
        if (!pressAt(press.x, press.y))
            return false;
        if (!acts && !expectNoMessage(500))
            return false;
        if (!expectFramedSlot(press.slot))
            return failedAt("after a press at %d,%d", press.x, press.y);
        selectedSlot = press.slot;
    }
    if (!expectBoard(board) || !bringEditorForward())
        return false;
    altKey(VK_F4);
    return expectEditorExit("Alt+F4");
}

struct BoardPress {
    int x, y;
    int column, row;  // -1 when the press must hit no cell
};

// Band edges, each press on a cell of its own so that each stamp shows.
static const BoardPress boardPresses[] = {
    {170, 22,  0,  0},
    {199, 54,  0,  1},
    {200, 86,  1,  2},
    {775, 5,   18, 0},
    {776, 100, -1, -1},
    {169, 100, -1, -1},
    {500, 4,   -1, -1},
    {232, 196, 2,  5},
    {264, 197, 3,  6},
    {296, 229, 4,  6},
    {328, 230, 5,  7},
    {360, 613, 6,  18},
    {392, 614, -1, -1},
    {424, 615, -1, -1},
};

static bool scenarioBoardBands() {
    if (!startEditor() || !createWorld() || !chooseSlot(SLOT_MUR))
        return false;
    RECT client;
    GetClientRect(mainWindow, &client);
    for (const BoardPress& press : boardPresses) {
        if (press.y >= client.bottom)
            return failed("the client area ends at y %ld, above %d", client.bottom, press.y);
        bool good = press.column < 0 ? pressForNothing(press.x, press.y)
                                     : stampAt(press.x, press.y, press.column, press.row);
        if (!good)
            return failedAt("after a press at %d,%d", press.x, press.y);
    }
    return quitByCommand();
}

static bool scenarioMainRoad() {
    // A longer file where the world will go: the save must ask, and leave
    // exactly a world's bytes.
    static unsigned char junk[3000];
    memset(junk, 'x', sizeof junk);
    if (!writeWorkFile("road.ktv", junk, sizeof junk))
        return false;
    if (!startEditor() || !createWorld() || !expectNameText(FIRST_WORLD_NAME) ||
        !expectListSelections(16, 16))
        return false;
    // Every piece once, the box at pixel 300,100 as a user would.
    if (!chooseSlot(SLOT_POINT) || !stamp(0, 0) || !chooseSlot(SLOT_CAISSE) || !stamp(18, 0) ||
        !stampAt(300, 100, 4, 2) || !chooseSlot(SLOT_CAIPOINT) || !stamp(0, 18) ||
        !chooseSlot(SLOT_PERSO) || !stamp(18, 18) || !chooseSlot(SLOT_MUR) || !stamp(9, 9) ||
        !stamp(10, 9) || !chooseSlot(SLOT_SOL) || !stamp(10, 9))
        return false;
    // The field takes no more than it can show.
    char typed[256];
    if (!typeName(L"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"))
        return false;
    int length = windowText(control(ID_NAME_EDIT), typed, sizeof typed);
    if (length < 5 || length >= 60)
        return failed("the name field took %d of 60 letters typed", length);
    if (!typeName(L"Caverne d'\u00e9t\u00e9") || !expectNameText("Caverne d'\xE9t\xE9"))
        return false;
    // A save says nothing when it went well.
    if (!saveTo("road.ktv", true) || !expectNoMessage(500))
        return false;
    static unsigned char expected[WORLD_FILE_SIZE];
    composeWorld(expected, 19, 19, "Caverne d'\xE9t\xE9");
    putInt32(expected, cellOffset(0, 0), 1);
    putInt32(expected, cellOffset(18, 0), 3);
    putInt32(expected, cellOffset(4, 2), 3);
    putInt32(expected, cellOffset(0, 18), 5);
    putInt32(expected, cellOffset(18, 18), 2);
    putInt32(expected, cellOffset(9, 9), 4);
    if (!expectSaved("road.ktv", expected))
        return false;

    // A name longer than the record holds, saved under a name with no
    // extension: 61 bytes and a zero, and ".ktv" added.
    const char* longName = "Le tr\xE8s long nom d'un monde qui ne tient pas dans ses soixante "
                           "et quelques octets";
    setNameText(longName);
    if (!saveTo("road-long", false))
        return false;
    static unsigned char longExpected[WORLD_FILE_SIZE];
    memcpy(longExpected, expected, WORLD_FILE_SIZE);
    memset(longExpected + 12, 0, 64);
    memcpy(longExpected + 12, longName, 61);
    if (!expectSaved("road-long.ktv", longExpected))
        return false;

    // Closing leaves the world on the board, and no world open.
    if (!chooseMenuEntry('F', 'F') || !expectBoard(board) ||
        !pressAt(PALETTE_X, slotCentreY[SLOT_MUR]) || !expectError(E001) || !quitByCommand())
        return false;

    // A new run opens the file and shows it.
    if (!startEditor() || !chooseMenuEntry('F', 'O'))
        return false;
    char path[MAX_PATH];
    workPath(path, "road.ktv");
    if (!fillFileDialog(OPEN_TITLE, path, false) || !expectBoard(board) ||
        !expectNameText("Caverne d'\xE9t\xE9") || !expectFramedSlot(SLOT_SOL))
        return false;
    // Open world: "Créer" and "Ouvrir" grey, "Sauver" offered.
    if (!chooseMenuEntry('F', 'C') || !expectNoMessage(300) || !expectBoard(board) ||
        !expectNameText("Caverne d'\xE9t\xE9") || !chooseMenuEntry('F', 'O') ||
        !expectNoFileDialog(OPEN_TITLE, 1000) || !chooseMenuEntry('F', 'S') ||
        !cancelFileDialog(SAVE_TITLE) || !expectSaved("road.ktv", expected))
        return false;
    if (!pressCloseBox())
        return false;
    return expectEditorExit("a press on the close box");
}

static bool scenarioOneCharacter() {
    if (!startEditor() || !createWorld())
        return false;
    // Placing the character with a double click: had the second press acted
    // too, it would have met the character rule. Then a second character,
    // and choosing it again.
    board[3][3] = T_PERSO;
    if (!chooseSlot(SLOT_PERSO) || !doubleClickAt(cellCentreX(3), cellCentreY(3)) ||
        !expectNoMessage(1000) || !expectBoard(board) || !pressAt(cellCentreX(5), cellCentreY(5)) ||
        !expectError(E004) || !expectBoard(board) || !pressAt(cellCentreX(3), cellCentreY(3)) ||
        !expectError(E004) || !expectBoard(board))
        return false;
    if (!pressAt(PALETTE_X, slotCentreY[SLOT_PERSO]) || !expectError(E004) ||
        !expectFramedSlot(SLOT_SOL))
        return false;
    selectedSlot = SLOT_SOL;
    // Overwriting the character frees the rule.
    if (!chooseSlot(SLOT_MUR) || !stamp(3, 3) || !chooseSlot(SLOT_PERSO) || !stamp(6, 6))
        return false;
    // A smaller matrix erases the character with the rest outside it.
    if (!applyMatrix(2, 2))
        return false;
    expectEmptyBoard(4, 4);
    board[3][3] = T_MUR;
    if (!expectBoard(board))
        return false;
    postCommand(ID_WORLD_SAVE);
    if (!expectError(E005) || !expectNoFileDialog(SAVE_TITLE, 1000))
        return false;
    return quitByCommand();
}

static bool scenarioMatrix() {
    if (!startEditor() || !createWorld())
        return false;
    if (!chooseSlot(SLOT_CAISSE) || !stamp(1, 1) || !stamp(2, 2) || !stamp(12, 12))
        return false;
    // "03" and "03": three columns and three rows; every other cell teal.
    if (!applyMatrix(0, 0))
        return false;
    expectEmptyBoard(2, 2);
    board[1][1] = board[2][2] = T_CAISSE;
    if (!expectBoard(board))
        return false;
    // Outside the matrix: one message, also for a double click (on a cell
    // clear of where the box comes up), and the matrix rule before the
    // character rule.
    if (!pressAt(cellCentreX(3), cellCentreY(0)) || !expectError(E002) ||
        !doubleClickForOneMessage(cellCentreX(16), cellCentreY(2), E002) ||
        !chooseSlot(SLOT_PERSO) || !stamp(0, 0) ||
        !pressAt(cellCentreX(8), cellCentreY(8)) || !expectError(E002) || !expectBoard(board))
        return false;
    // Back to "19" and "19": floor where the boxes stood, and bounds of 18.
    if (!applyMatrix(16, 16))
        return false;
    expectEmptyBoard(18, 18);
    board[1][1] = board[2][2] = T_CAISSE;
    board[0][0] = T_PERSO;
    if (!expectBoard(board) || !saveTo("matrix.ktv", false))
        return false;
    static unsigned char expected[WORLD_FILE_SIZE];
    composeWorld(expected, 18, 18, FIRST_WORLD_NAME);
    putInt32(expected, cellOffset(1, 1), 3);
    putInt32(expected, cellOffset(2, 2), 3);
    putInt32(expected, cellOffset(0, 0), 2);
    if (!expectSaved("matrix.ktv", expected))
        return false;
    return quitByCommand();
}

// ---- Files with unusual bounds

struct PlacedCell {
    int column, row, code;
};

struct BoundsFile {
    const char* title;
    const char* file;
    int lastColumn, lastRow;
    int widthEntry, heightEntry;  // -2: whatever the list shows
    PlacedCell cells[6];
    int cellCount;
};

// Each file carries a piece outside its own matrix (gone after the open), a
// piece in row or column 19 (carried through), and a value no piece has.
static const BoundsFile boundsFiles[] = {
    {"bounds 2/2",   "bounds-2.ktv",  2,  2,  0,  0,
     {{1, 1, 2}, {2, 2, 3}, {0, 2, 1}, {5, 5, 4}, {3, 19, 4}, {2, 0, 7}}, 6},
    {"bounds 19/19", "bounds-19.ktv", 19, 19, -2, -2,
     {{0, 0, 2}, {18, 18, 4}, {18, 0, 5}, {19, 3, 3}, {10, 10, -1}}, 5},
    {"bound 1",      "bounds-1.ktv",  1,  3,  -1, 1,
     {{1, 1, 2}, {0, 3, 4}, {2, 0, 3}, {19, 19, 1}}, 4},
    {"bound -5",     "bounds-5.ktv",  7,  -5, 5,  -2,
     {{0, 0, 4}, {19, 19, 2}, {3, 19, 5}}, 3},
};

static bool playBoundsFile(const BoundsFile& file) {
    static unsigned char bytes[WORLD_FILE_SIZE];
    composeWorld(bytes, file.lastColumn, file.lastRow, "Bornes");
    bytes[3] = 0x5A;                                 // the reserved byte goes back out
    memcpy(bytes + 12 + 8, "reste du nom", 12);      // and so does the name's tail
    for (int i = 0; i < file.cellCount; ++i)
        putInt32(bytes, cellOffset(file.cells[i].column, file.cells[i].row), file.cells[i].code);
    if (!writeWorkFile(file.file, bytes, WORLD_FILE_SIZE))
        return false;

    if (!startEditor() || !openFrom(file.file))
        return false;
    // Outside the matrix: teal and gone; inside: the piece, or the floor of
    // start-up for a value that is no piece.
    expectEmptyBoard(file.lastColumn, file.lastRow);
    static unsigned char saved[WORLD_FILE_SIZE];
    memcpy(saved, bytes, WORLD_FILE_SIZE);
    for (int i = 0; i < file.cellCount; ++i) {
        const PlacedCell& cell = file.cells[i];
        if (cell.column >= BOARD_SIZE || cell.row >= BOARD_SIZE)
            continue;
        if (board[cell.row][cell.column] == T_RIEN)
            putInt32(saved, cellOffset(cell.column, cell.row), 0);
        else if (cell.code >= 0 && cell.code <= 5)
            board[cell.row][cell.column] = cell.code;
    }
    selectedSlot = SLOT_SOL;
    if (!expectBoard(board) || !expectNameText("Bornes") || !expectFramedSlot(SLOT_SOL))
        return false;
    int width = listSelection(ID_WIDTH_LIST), height = listSelection(ID_HEIGHT_LIST);
    if ((file.widthEntry != -2 && width != file.widthEntry) ||
        (file.heightEntry != -2 && height != file.heightEntry))
        return failed("the lists select entries %d and %d, expected %d and %d", width, height,
                      file.widthEntry, file.heightEntry);
    // A press on a teal cell, where there is one.
    for (int row = 0; row < BOARD_SIZE; ++row) {
        for (int column = 0; column < BOARD_SIZE; ++column) {
            if (board[row][column] != T_RIEN)
                continue;
            if (!pressAt(cellCentreX(column), cellCentreY(row)) || !expectError(E002) ||
                !expectBoard(board))
                return false;
            row = column = BOARD_SIZE;
        }
    }
    // With a bound of 1 a list has no selection, and the button gives 1.
    if (file.widthEntry == -1 && (!pressAt(BUTTON_X, BUTTON_Y) || !expectBoard(board)))
        return false;
    if (!saveTo(file.file, true) || !expectSaved(file.file, saved))
        return false;
    return quitByCommand();
}

static const BoundsFile* boundsFileToPlay;

static bool scenarioBoundsFile() {
    return playBoundsFile(*boundsFileToPlay);
}

// ---- Refused files

static bool scenarioRefusedFiles() {
    // A world to have on the board, closed before the refused files come.
    static unsigned char good[WORLD_FILE_SIZE];
    composeWorld(good, 2, 2, "Petit");
    good[3] = 0x5A;
    memcpy(good + 12 + 10, "TAIL", 4);
    putInt32(good, cellOffset(1, 1), 4);
    putInt32(good, cellOffset(3, 19), 4);
    putInt32(good, cellOffset(19, 3), 3);
    // Wrong magic, carrying a character only the record would see.
    static unsigned char bad[WORLD_FILE_SIZE];
    composeWorld(bad, 5, 5, "Un monde refuse dont le nom est long");
    bad[2] = 'X';
    bad[3] = 0x77;
    putInt32(bad, cellOffset(19, 5), 2);
    for (int row = 0; row < BOARD_SIZE; ++row)
        for (int column = 0; column < BOARD_SIZE; ++column)
            putInt32(bad, cellOffset(column, row), 4);
    // One byte short of a world, with the right magic.
    static unsigned char shortFile[WORLD_FILE_SIZE];
    composeWorld(shortFile, 2, 2, "Court");
    putInt32(shortFile, cellOffset(19, 6), 2);
    if (!writeWorkFile("good.ktv", good, WORLD_FILE_SIZE) ||
        !writeWorkFile("bad.ktv", bad, WORLD_FILE_SIZE) ||
        !writeWorkFile("short.ktv", shortFile, WORLD_FILE_SIZE - 1) ||
        !writeWorkFile("empty.ktv", shortFile, 0))
        return false;

    if (!startEditor() || !openFrom("good.ktv"))
        return false;
    expectEmptyBoard(2, 2);
    board[1][1] = T_MUR;
    if (!expectBoard(board) || !chooseMenuEntry('F', 'F') || !expectBoard(board))
        return false;
    keepClientPicture();
    struct Refusal {
        const char* file;
        ExpectedError message;
    };
    static const Refusal refusals[] = {
        {"bad.ktv", E003}, {"short.ktv", E003}, {"empty.ktv", E003}, {"absent.ktv", E006}};
    for (const Refusal& refusal : refusals) {
        if (!openFrom(refusal.file) || !expectError(refusal.message) || !expectClientPictureKept() ||
            !expectNameText("Petit") || !expectListSelections(0, 0))
            return failedAt("opening %s", refusal.file);
    }
    // Still closed.
    selectedSlot = SLOT_SOL;
    if (!pressAt(PALETTE_X, slotCentreY[SLOT_MUR]) || !expectError(E001))
        return false;
    // None of the refused bytes reach the next world: no character anywhere,
    // not the refused reserved byte nor name. The accepted file's row 19,
    // column 19, reserved byte and name tail stay in the record.
    if (!createWorld())
        return false;
    postCommand(ID_WORLD_SAVE);
    if (!expectError(E005) || !expectNoFileDialog(SAVE_TITLE, 500))
        return false;
    if (!chooseSlot(SLOT_PERSO) || !stamp(7, 7) || !saveTo("after-refused.ktv", false))
        return false;
    static unsigned char expected[WORLD_FILE_SIZE];
    composeWorld(expected, 19, 19, FIRST_WORLD_NAME);
    expected[3] = 0x5A;
    memcpy(expected + 12 + 10, "TAIL", 4);
    putInt32(expected, cellOffset(3, 19), 4);
    putInt32(expected, cellOffset(19, 3), 3);
    putInt32(expected, cellOffset(7, 7), 2);
    if (!expectSaved("after-refused.ktv", expected))
        return false;
    return quitByCommand();
}

// ---- A save that cannot be made

// The world the failed saves below must keep, byte for byte.
static unsigned char keptWorld[WORLD_FILE_SIZE];

static bool startWithCharacterAt99() {
    return startEditor() && createWorld() && chooseSlot(SLOT_PERSO) && stamp(9, 9);
}

// After a failed save the world is still open and saves elsewhere.
static bool expectStillSaving() {
    static unsigned char expected[WORLD_FILE_SIZE];
    composeWorld(expected, 19, 19, FIRST_WORLD_NAME);
    putInt32(expected, cellOffset(9, 9), 2);
    return saveTo("fresh.ktv", false) && expectSaved("fresh.ktv", expected) && quitByCommand();
}

// Nothing but `expected` (names separated by '|') in the folder.
static bool expectOnlyFiles(const char* folder, const char* expected) {
    char pattern[MAX_PATH];
    snprintf(pattern, sizeof pattern, "%s\\*", folder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return failed("cannot list %s", folder);
    bool good = true;
    do {
        char wanted[MAX_PATH + 2];
        snprintf(wanted, sizeof wanted, "|%s|", found.cFileName);
        char all[1024];
        snprintf(all, sizeof all, "|%s|.|..|", expected);
        if (!strstr(all, wanted))
            good = failed("%s was left in %s", found.cFileName, folder);
    } while (good && FindNextFileA(search, &found));
    FindClose(search);
    return good;
}

static bool scenarioReadOnlyTarget() {
    composeWorld(keptWorld, 4, 4, "Ancien monde");
    putInt32(keptWorld, cellOffset(2, 2), 2);
    char path[MAX_PATH];
    workPath(path, "locked.ktv");
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    if (!writeWorkFile("locked.ktv", keptWorld, WORLD_FILE_SIZE) ||
        !SetFileAttributesA(path, FILE_ATTRIBUTE_READONLY))
        return failed("cannot make %s read-only", path);
    if (!startWithCharacterAt99() || !saveTo("locked.ktv", true) || !expectError(E007) ||
        !expectSaved("locked.ktv", keptWorld))
        return false;
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    return expectStillSaving();
}

// scripts' e2e stage mounts a 64 KiB RAM disk here when it may, and says so
// with the marker file; the scenario fills it and saves onto it.
static const char RAM_DISK[] = "full";
static const char RAM_DISK_MARKER[] = "full\\ram-disk";

static bool ramDiskMounted() {
    char marker[MAX_PATH];
    workPath(marker, RAM_DISK_MARKER);
    return GetFileAttributesA(marker) != INVALID_FILE_ATTRIBUTES;
}

static bool fillDisk(const char* path) {
    HANDLE filler = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (filler == INVALID_HANDLE_VALUE)
        return failed("cannot make %s", path);
    static char block[4096];
    DWORD written = 0;
    for (DWORD size = sizeof block; size > 0; size /= 2)
        while (WriteFile(filler, block, size, &written, NULL) && written == size) {
        }
    CloseHandle(filler);
    return true;
}

static bool scenarioFullDisk() {
    char folder[MAX_PATH], filler[MAX_PATH];
    workPath(folder, RAM_DISK);
    workPath(filler, "full\\filler");
    composeWorld(keptWorld, 4, 4, "Ancien monde");
    putInt32(keptWorld, cellOffset(2, 2), 2);
    if (!writeWorkFile("full\\kept.ktv", keptWorld, WORLD_FILE_SIZE) || !fillDisk(filler))
        return false;
    if (!startWithCharacterAt99() || !saveTo("full\\kept.ktv", true) || !expectError(E007) ||
        !expectSaved("full\\kept.ktv", keptWorld) || !expectOnlyFiles(folder, "kept.ktv|filler|ram-disk"))
        return false;
    DeleteFileA(filler);
    return expectStillSaving();
}

// However much is typed into a file dialog's name field, the editor stays,
// and either does its work with the name the field kept or says why not.
static bool typeLongName(const char* title, wchar_t letter, char* kept, size_t size) {
    static wchar_t typed[301];
    for (int i = 0; i < 300; ++i)
        typed[i] = letter;
    typed[300] = 0;
    if (!typeIntoFileDialog(title, typed, kept, size))
        return false;
    if (strlen(kept) >= 300)
        return failed("the name field of \"%s\" took all %d characters", title, int(strlen(kept)));
    return true;
}

static bool editorAlive() {
    return editorRunning() || failed("the editor ended");
}

// What came of a confirmed dialog: its own complaint (then it is cancelled),
// one of the editor's messages, or neither once it has gone.
static bool outcomeOfTypedName(const char* title, ExpectedError told, bool* toldSomething) {
    *toldSomething = false;
    DWORD start = now();
    while (now() - start < 5000) {
        if (!editorRunning())
            return failed("the editor ended after %s", title);
        char complaint[1024];
        if (takeDialogComplaint(title, complaint, sizeof complaint)) {
            *toldSomething = true;
            return cancelFileDialog(title);
        }
        if (findEditorWindow("#32770", EXPECTED_CAPTION, NULL)) {
            *toldSomething = true;
            return expectError(told);
        }
        Sleep(50);
    }
    return expectNoFileDialog(title, 100);
}

static bool scenarioLongTypedNames() {
    if (!startWithCharacterAt99())
        return false;
    char kept[1024];
    bool told = false;
    postCommand(ID_WORLD_SAVE);
    if (!typeLongName(SAVE_TITLE, L'n', kept, sizeof kept) || !outcomeOfTypedName(SAVE_TITLE, E007, &told) ||
        !editorAlive())
        return false;
    if (!told) {
        static unsigned char expected[WORLD_FILE_SIZE];
        composeWorld(expected, 19, 19, FIRST_WORLD_NAME);
        putInt32(expected, cellOffset(9, 9), 2);
        char name[1100];
        snprintf(name, sizeof name, "%s.ktv", kept);
        if (!expectSaved(name, expected))
            return failedAt("the save with the kept name of %d characters", int(strlen(kept)));
        char path[MAX_PATH + 8];
        workPath(path, name);
        DeleteFileA(path);
    }
    postCommand(ID_WORLD_CLOSE);
    postCommand(ID_WORLD_OPEN);
    if (!typeLongName(OPEN_TITLE, L'o', kept, sizeof kept) || !outcomeOfTypedName(OPEN_TITLE, E006, &told) ||
        !editorAlive())
        return false;
    if (!told)
        return failed("opening the absent %d-character name \"%s...\" said nothing", int(strlen(kept)),
                      "ooo");
    return quitByCommand();
}

// ---- Running them

struct Scenario {
    const char* name;
    bool (*play)();
    const BoundsFile* file;
    // A scenario that needs what this machine may not give says so, and is
    // then neither passed nor failed.
    bool (*runsHere)() = NULL;
    const char* whyNot = NULL;
};

static const Scenario scenarios[] = {
    {"start-up: window, controls, lists, menu, board", scenarioStartUp, NULL},
    {"labels whole in their boxes", scenarioLabelsWhole, NULL},
    {"no world open: presses, button, grey entries, about, help", scenarioNoWorldOpen, NULL},
    {"palette bands", scenarioPaletteBands, NULL},
    {"board bands", scenarioBoardBands, NULL},
    {"main road: create, stamp, name, save, close, open", scenarioMainRoad, NULL},
    {"one character", scenarioOneCharacter, NULL},
    {"matrix size", scenarioMatrix, NULL},
    {"open bounds 2/2", scenarioBoundsFile, &boundsFiles[0]},
    {"open bounds 19/19", scenarioBoundsFile, &boundsFiles[1]},
    {"open bound 1", scenarioBoundsFile, &boundsFiles[2]},
    {"open bound -5", scenarioBoundsFile, &boundsFiles[3]},
    {"refused files change nothing", scenarioRefusedFiles, NULL},
    {"a read-only world is kept and the save told", scenarioReadOnlyTarget, NULL},
    {"a full disk keeps the old world and the save told", scenarioFullDisk, NULL, ramDiskMounted,
     "no RAM disk: the stage mounts one only when run as root"},
    {"300 characters typed into each file dialog", scenarioLongTypedNames, NULL},
};

// The screen at a failure, kept beside the files for whoever looks into it.
static void keepScreenshot(int number) {
    char path[MAX_PATH];
    char name[32];
    snprintf(name, sizeof name, "failure-%02d.bmp", number);
    workPath(path, name);
    if (!captureScreen())
        return;
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    static unsigned char file[54 + 2048 * 2048 * 3];
    size_t rowBytes = size_t((width * 3 + 3) & ~3);
    size_t size = 54 + rowBytes * size_t(height);
    if (size > sizeof file)
        return;
    memset(file, 0, 54);
    file[0] = 'B';
    file[1] = 'M';
    putInt32(file, 2, int(size));
    putInt32(file, 10, 54);
    putInt32(file, 14, 40);
    putInt32(file, 18, width);
    putInt32(file, 22, height);
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < height; ++y) {
        unsigned char* line = file + 54 + rowBytes * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            COLORREF pixel = screenPixel(x, y);
            line[3 * x] = GetBValue(pixel);
            line[3 * x + 1] = GetGValue(pixel);
            line[3 * x + 2] = GetRValue(pixel);
        }
    }
    writeFileBytes(path, file, size);
}

int main(int argc, char** argv) {
    setvbuf(stdout, NULL, _IONBF, 0);
    if (argc < 3) {
        printf("usage: e2e_driver EditCratovan.exe work-folder [name filter]\n");
        return 2;
    }
    lstrcpynA(editorPath, argv[1], MAX_PATH);
    lstrcpynA(workFolder, argv[2], MAX_PATH);
    const char* filter = argc > 3 ? argv[3] : NULL;
    int passed = 0, failures = 0;
    int number = 0;
    for (const Scenario& scenario : scenarios) {
        ++number;
        if (filter && !strstr(scenario.name, filter))
            continue;
        if (scenario.runsHere && !scenario.runsHere()) {
            printf("SKIP %s: not run here, %s\n", scenario.name, scenario.whyNot);
            continue;
        }
        failureReason[0] = '\0';
        boundsFileToPlay = scenario.file;
        DWORD start = now();
        bool good = scenario.play() && failureReason[0] == '\0';
        if (!good && !failureReason[0])
            failed("no reason noted");
        if (good) {
            ++passed;
            printf("PASS %s (%.1f s)\n", scenario.name, (now() - start) / 1000.0);
        } else {
            ++failures;
            keepScreenshot(number);
            printf("FAIL %s: %s\n", scenario.name, failureReason);
        }
        endEditor();
    }
    printf("%d passed, %d failed\n", passed, failures);
    return failures == 0 ? 0 : 1;
}
