// Start-up and the main window: WinMain builds every window, loads every
// resource and runs the message loop; mainWindowProc hands commands and
// presses to the logic and nothing more. All editing happens in editor/.
#include "win32.h"

#include "editor/board_view.h"
#include "editor/commands.h"
#include "editor/platform.h"
#include "editor/pointer.h"
#include "handles.h"
#include "resources/artwork.h"
#include "resources/resource_ids.h"

HWND mainWindow;
HMENU mainMenu;
HWND nameField;
HWND widthList;
HWND heightList;
HWND paletteWindow;
HWND boardFrame;
HWND applyButton;
HWND cellWindows[GRID_SIZE][GRID_SIZE];
HBITMAP tileBitmaps[TILE_IMAGE_COUNT];
HBITMAP paletteBitmaps[PALETTE_IMAGE_COUNT];

static const char CLASS_NAME[] = "EDITCRATOVAN";
static const char WINDOW_TITLE[] = "Editeur Cratovan Version 1.0";
// The outer size: caption, borders and the menu bar all come out of it.
static const int WINDOW_WIDTH = 808;
static const int WINDOW_HEIGHT = 670;

static const int CELL_PITCH = 32;

struct ChildControl {
    HWND* handle;  // where the handle is kept; null for the labels
    const char* className;
    const char* text;
    DWORD extendedStyle;
    DWORD style;  // beyond WS_CHILD | WS_VISIBLE
    int x, y, width, height;
    int id;
    bool font;  // gets DEFAULT_GUI_FONT; the others show no text
};

// In creation order, in client pixels of the main window. The labels, the
// frame and the palette have no SS_NOTIFY, so a press on them falls through
// to the main window; that is how presses on the board and the palette reach
// pointerDown.
static constexpr ChildControl childControls[] = {
    // handle         class       text                         extended style    style          x    y    w    h    id               font
    {&boardFrame,     "STATIC",   "",                          WS_EX_CLIENTEDGE, SS_LEFT,       168, 5,   611, 611, 0,               false},
    {nullptr,         "STATIC",   "Nom du Monde:",             0,                SS_LEFT,       20,  10,  77,  12,  0,               true},
    {&nameField,      "EDIT",     "Monde n\xB0" "1",           WS_EX_CLIENTEDGE, ES_NOHIDESEL,  18,  30,  130, 20,  ID_NAME_EDIT,    true},
    {nullptr,         "STATIC",   "Matrice du Monde:",         0,                SS_LEFT,       20,  70,  90,  12,  0,               true},
    {&widthList,      "LISTBOX",  "",                          WS_EX_CLIENTEDGE, WS_VSCROLL,    18,  90,  40,  35,  ID_WIDTH_LIST,   true},
    {nullptr,         "STATIC",   "X",                         0,                SS_LEFT,       70,  93,  10,  12,  0,               true},
    {&heightList,     "LISTBOX",  "",                          WS_EX_CLIENTEDGE, WS_VSCROLL,    90,  90,  40,  35,  ID_HEIGHT_LIST,  true},
    {nullptr,         "STATIC",   "Pi\xE8" "ces du monde:",    0,                SS_LEFT,       20,  153, 86,  12,  0,               true},
    {&paletteWindow,  "STATIC",   "",                          WS_EX_CLIENTEDGE, SS_BITMAP,     34,  176, 99,  300, 0,               false},
    {&applyButton,    "BUTTON",   "&Modifier la Matrice",      0,                BS_PUSHBUTTON, 18,  113, 100, 20,  ID_MATRIX_APPLY, true},
};

// The bitmaps are loaded once the rows before the palette exist, and the
// cells are created between the palette and the button.
static const int PALETTE_ROW = 8;
static const int APPLY_BUTTON_ROW = 9;
static_assert(childControls[PALETTE_ROW].handle == &paletteWindow, "the palette row");
static_assert(childControls[APPLY_BUTTON_ROW].handle == &applyButton, "the button row");

// A tile when palette is false, else a palette image; the names are the
// artwork's own.
struct BitmapLoad {
    bool palette;
    int image;
};

// Nothing depends on this order, which is not the enumerations' own: it is
// the order the program has always loaded them in, kept so that a trace of
// its start-up reads the same from one version to the next.
static constexpr BitmapLoad bitmapLoads[TILE_IMAGE_COUNT + PALETTE_IMAGE_COUNT] = {
    {false, int(TileImage::SOL)},
    {false, int(TileImage::CAISSE)},
    {false, int(TileImage::CAIPOINT)},
    {false, int(TileImage::POINT)},
    {false, int(TileImage::MUR)},
    {false, int(TileImage::RIEN)},
    {false, int(TileImage::PERSO)},
    {true, int(PaletteImage::SELECSOL)},
    {true, int(PaletteImage::SELECCAISSE)},
    {true, int(PaletteImage::SELECCAIPOINT)},
    {true, int(PaletteImage::SELECPOINT)},
    {true, int(PaletteImage::SELECMUR)},
    {true, int(PaletteImage::SELECPERSO)},
};

static LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        destroyCells();
        PostQuitMessage(0);
        return 0;
    case WM_COMMAND:
        runCommand(LOWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        pointerDown(LOWORD(lParam), HIWORD(lParam));
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

static void registerMainClass(HINSTANCE instance) {
    static_assert(sizeof(WNDCLASSEXA) == 48, "the 32-bit WNDCLASSEXA");
    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_APP));
    WNDCLASSEXA windowClass;
    windowClass.cbSize = sizeof windowClass;
    // Only the first press of a double click should act: with CS_DBLCLKS the
    // second one arrives as WM_LBUTTONDBLCLK, which the procedure leaves alone.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    // The grey of the palette pictures' background.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = CLASS_NAME;
    windowClass.hIconSm = icon;
    RegisterClassExA(&windowClass);
}

static void createMainWindow(HINSTANCE instance) {
    // Signed and truncated toward zero: a screen smaller than the window puts
    // it partly off the screen, as it is.
    int x = (GetSystemMetrics(SM_CXSCREEN) - WINDOW_WIDTH) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - WINDOW_HEIGHT) / 2;
    mainWindow = CreateWindowExA(WS_EX_CLIENTEDGE, CLASS_NAME, WINDOW_TITLE,
                                 WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX,
                                 x, y, WINDOW_WIDTH, WINDOW_HEIGHT, NULL, NULL, instance, NULL);
    // Attached after creation, so the bar takes its height from the client
    // area and the outer size stays as it is.
    mainMenu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
    SetMenu(mainWindow, mainMenu);
}

static void createChildControls(HINSTANCE instance, int first, int end) {
    for (int i = first; i < end; ++i) {
        const ChildControl& control = childControls[i];
        HWND window = CreateWindowExA(control.extendedStyle, control.className, control.text,
                                      WS_CHILD | WS_VISIBLE | control.style,
                                      control.x, control.y, control.width, control.height,
                                      mainWindow, reinterpret_cast<HMENU>(INT_PTR(control.id)),
                                      instance, NULL);
        if (control.handle)
            *control.handle = window;
        if (control.font)
            SendMessageA(window, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), 1);
    }
}

static void loadBitmaps(HINSTANCE instance) {
    for (const BitmapLoad& bitmap : bitmapLoads) {
        HBITMAP* handle = bitmap.palette ? &paletteBitmaps[bitmap.image] : &tileBitmaps[bitmap.image];
        *handle = LoadBitmapA(instance, bitmap.palette ? PALETTE_NAMES[bitmap.image] : TILE_NAMES[bitmap.image]);
    }
}

// Each cell is created 32 x 32 and shrinks to its 31 x 31 tile, so the
// frame's background shows as a one-pixel seam between neighbouring tiles.
static void createCells(HINSTANCE instance) {
    for (int row = 0; row < BOARD_SIZE; ++row) {
        for (int column = 0; column < BOARD_SIZE; ++column) {
            cellWindows[column][row] =
                CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP,
                                CELL_PITCH * column, CELL_PITCH * row, CELL_PITCH, CELL_PITCH,
                                boardFrame, NULL, instance, NULL);
            showCellImage(column, row, TileImage::SOL);
        }
    }
}

// Entry i shows i + 3 in two digits, "03" to "19"; "19" is selected, as for
// a new world.
static void fillSizeList(HWND list) {
    for (int i = 0; i < SIZE_LIST_ENTRY_COUNT; ++i) {
        int number = i + 3;
        char text[3] = {char('0' + number / 10), char('0' + number % 10), '\0'};
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageA(list, LB_SETCURSEL, SIZE_LIST_ENTRY_COUNT - 1, 0);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    registerMainClass(instance);
    createMainWindow(instance);
    createChildControls(instance, 0, PALETTE_ROW);
    loadBitmaps(instance);
    createChildControls(instance, PALETTE_ROW, PALETTE_ROW + 1);
    showPaletteImage(PaletteImage::SELECSOL);
    createCells(instance);
    createChildControls(instance, APPLY_BUTTON_ROW, APPLY_BUTTON_ROW + 1);
    fillSizeList(widthList);
    fillSizeList(heightList);
    ShowWindow(mainWindow, SW_SHOWNORMAL);

    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) != 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return int(message.wParam);
}
