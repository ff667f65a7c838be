// What the editor shows, read back from the screen: the tiles of the board
// cells, pixel for pixel against pictures drawn here from their own rules,
// and the palette's selection frame, found by its two colours within each
// slot's rows (the palette picture is stretched a little by the system, so
// exact pixels would test the stretching, not the editor).
#include "driver.h"

#include <cstdlib>
#include <cstring>

const char* const tileNames[TILE_COUNT] = {"SOL", "POINT", "PERSO", "CAISSE", "MUR", "CAIPOINT",
                                           "RIEN"};

static const COLORREF TILE_GREY = RGB(192, 192, 192);
static const COLORREF BLACK = RGB(0, 0, 0);
static const COLORREF WHITE = RGB(255, 255, 255);
static const COLORREF TEAL = RGB(0, 128, 128);
static const COLORREF FRAME_LIGHT = RGB(128, 128, 255);
static const COLORREF FRAME_DARK = RGB(0, 64, 128);

static const int TILE_SIZE = 31;
static const int CELL_PITCH = 32;
static const int BOARD_LEFT = 170;  // cell 0,0 in client pixels
static const int BOARD_TOP = 7;

static const int MAX_DESKTOP = 2048;
static DWORD* captured;
static int capturedWidth, capturedHeight;
static POINT clientOrigin;

HBITMAP createPicture(HDC dc, int width, int height, DWORD** pixels) {
    BITMAPINFO info;
    ZeroMemory(&info, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = NULL;
    HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    *pixels = static_cast<DWORD*>(bits);
    return picture;
}

bool captureScreen() {
    static HDC memory;
    static HBITMAP picture;
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    if (width > MAX_DESKTOP || height > MAX_DESKTOP)
        return false;
    if (!memory || width != capturedWidth || height != capturedHeight) {
        if (memory) {
            DeleteObject(picture);
            DeleteDC(memory);
        }
        memory = CreateCompatibleDC(NULL);
        picture = createPicture(memory, width, height, &captured);
        SelectObject(memory, picture);
        capturedWidth = width;
        capturedHeight = height;
    }
    HDC screen = GetDC(NULL);
    BOOL copied = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ReleaseDC(NULL, screen);
    GdiFlush();
    clientOrigin.x = 0;
    clientOrigin.y = 0;
    if (mainWindow)
        ClientToScreen(mainWindow, &clientOrigin);
    return copied != 0;
}

COLORREF screenPixel(int x, int y) {
    if (!captured || x < 0 || y < 0 || x >= capturedWidth || y >= capturedHeight)
        return CLR_INVALID;
    DWORD pixel = captured[y * capturedWidth + x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

COLORREF clientPixel(int x, int y) {
    return screenPixel(clientOrigin.x + x, clientOrigin.y + y);
}

static bool inPoint(int x, int y) {
    int dx = abs(x - 15), dy = abs(y - 15);
    return dx <= 8 && dy <= 8 && dx + dy <= 11;
}

static bool inCaisse(int x, int y) {
    return x <= 1 || x >= 29 || y <= 1 || y >= 29 || abs(x - y) <= 1 ||
           (x + y >= 29 && x + y <= 31);
}

static bool inRectangle(int x, int y, int left, int right, int top, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

static bool inPerso(int x, int y) {
    return inRectangle(x, y, 11, 19, 1, 8) ||   // head
           inRectangle(x, y, 1, 5, 4, 8) ||     // left hand
           inRectangle(x, y, 25, 29, 4, 8) ||   // right hand
           inRectangle(x, y, 6, 10, 9, 13) ||   // left arm
           inRectangle(x, y, 20, 24, 9, 13) ||  // right arm
           inRectangle(x, y, 11, 19, 14, 28);   // body
}

// The wall tile is a two-colour bitmap, which the system draws with the
// colours of the control that shows it: its white dots come out in the
// control's background colour, the face colour of buttons and dialogs.
static COLORREF murDot = WHITE;

// Pixel (x, y) of a tile, x and y from 0 to 30 from the top left.
static COLORREF tilePixel(int tile, int x, int y) {
    switch (tile) {
    case T_SOL:
        return TILE_GREY;
    case T_RIEN:
        return TEAL;
    case T_POINT:
        return inPoint(x, y) ? BLACK : TILE_GREY;
    case T_CAISSE:
        return inCaisse(x, y) ? BLACK : TILE_GREY;
    case T_CAIPOINT:
        // The grey outline along both diagonals keeps the cross visible on
        // the disc.
        if (inCaisse(x, y))
            return BLACK;
        if (inPoint(x, y) && abs(x - y) != 2 && x + y != 28 && x + y != 32)
            return BLACK;
        return TILE_GREY;
    case T_PERSO:
        return inPerso(x, y) ? BLACK : TILE_GREY;
    case T_MUR:
        return (x % 2 == 1 && y % 2 == 1) ? murDot : BLACK;
    }
    return CLR_INVALID;
}

static bool cellMatches(int column, int row, int tile) {
    int left = BOARD_LEFT + CELL_PITCH * column;
    int top = BOARD_TOP + CELL_PITCH * row;
    if (tile == T_MUR) {
        murDot = clientPixel(left + 1, top + 1);
        if (murDot != WHITE && murDot != GetSysColor(COLOR_BTNFACE))
            return false;
    }
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
            if (clientPixel(left + x, top + y) != tilePixel(tile, x, y))
                return false;
    return true;
}

int tileShown(int column, int row) {
    for (int tile = 0; tile < TILE_COUNT; ++tile)
        if (cellMatches(column, row, tile))
            return tile;
    return -1;
}

static bool similar(COLORREF a, COLORREF b) {
    return abs(GetRValue(a) - GetRValue(b)) <= 8 && abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           abs(GetBValue(a) - GetBValue(b)) <= 8;
}

// The palette lies at client x 36 to 133 inside its sunken edge; the frame of
// slot k stands on rows 184 + 49k to 226 + 49k. Two rows more on each side
// allow for the stretching and still keep the slots apart.
int framedSlot() {
    int framed = -1;
    for (int slot = 0; slot < 6; ++slot) {
        int dark = 0, light = 0;
        for (int y = 182 + 49 * slot; y <= 228 + 49 * slot; ++y) {
            for (int x = 36; x <= 133; ++x) {
                COLORREF pixel = clientPixel(x, y);
                dark += similar(pixel, FRAME_DARK);
                light += similar(pixel, FRAME_LIGHT);
            }
        }
        if (dark >= 200 && light >= 100) {
            if (framed >= 0)
                return -1;
            framed = slot;
        } else if (dark > 0 || light > 0) {
            return -1;
        }
    }
    return framed;
}

static const int (*wantedBoard)[BOARD_SIZE];
static int wrongColumn, wrongRow;

static bool boardAsWanted() {
    if (!captureScreen())
        return false;
    for (int row = 0; row < BOARD_SIZE; ++row) {
        for (int column = 0; column < BOARD_SIZE; ++column) {
            if (!cellMatches(column, row, wantedBoard[row][column])) {
                wrongColumn = column;
                wrongRow = row;
                return false;
            }
        }
    }
    return true;
}

static const char* tileName(int tile) {
    return tile >= 0 ? tileNames[tile] : "no known tile";
}

bool expectBoard(const int board[BOARD_SIZE][BOARD_SIZE]) {
    wantedBoard = board;
    if (waitFor(boardAsWanted, 8000))
        return true;
    return failed("cell %d,%d shows %s, expected %s", wrongColumn, wrongRow,
                  tileName(tileShown(wrongColumn, wrongRow)),
                  tileName(board[wrongRow][wrongColumn]));
}

static int wantedSlot;

static bool slotAsWanted() {
    return captureScreen() && framedSlot() == wantedSlot;
}

bool expectFramedSlot(int slot) {
    wantedSlot = slot;
    if (waitFor(slotAsWanted, 8000))
        return true;
    return failed("the palette frames slot %d, expected slot %d", framedSlot(), slot);
}

static DWORD kept[MAX_DESKTOP * MAX_DESKTOP / 4];
static int keptWidth, keptHeight;
static int differentX, differentY;

void keepClientPicture() {
    RECT client;
    GetClientRect(mainWindow, &client);
    keptWidth = client.right;
    keptHeight = client.bottom;
    if (keptWidth * keptHeight > int(sizeof kept / sizeof kept[0]))
        keptWidth = keptHeight = 0;
    for (int y = 0; y < keptHeight; ++y)
        for (int x = 0; x < keptWidth; ++x)
            kept[y * keptWidth + x] = clientPixel(x, y);
}

static bool pictureAsKept() {
    if (!captureScreen())
        return false;
    for (int y = 0; y < keptHeight; ++y) {
        for (int x = 0; x < keptWidth; ++x) {
            if (clientPixel(x, y) != kept[y * keptWidth + x]) {
                differentX = x;
                differentY = y;
                return false;
            }
        }
    }
    return true;
}

bool expectClientPictureKept() {
    if (keptWidth == 0)
        return failed("no picture of the window was kept");
    if (waitFor(pictureAsKept, 8000))
        return true;
    COLORREF was = kept[differentY * keptWidth + differentX];
    COLORREF is = clientPixel(differentX, differentY);
    return failed("the window changed: client pixel %d,%d was %d,%d,%d and is %d,%d,%d",
                  differentX, differentY, GetRValue(was), GetGValue(was), GetBValue(was),
                  GetRValue(is), GetGValue(is), GetBValue(is));
}
