// Real input, as the system delivers a person's: SendInput moves, presses and
// keys. The pointer is placed with absolute moves, which can land a pixel
// short inside a Wine virtual desktop and are seen late by GetCursorPos, so
// every move is checked, corrected and checked again before the button goes
// down: band edges are one pixel wide.
#include "driver.h"

#include <cstdlib>

static POINT lastPress = {-1000, -1000};
static DWORD lastPressTime;

static void sendMouse(DWORD flags, int dx, int dy) {
    INPUT input;
    ZeroMemory(&input, sizeof input);
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// Absolute coordinates run from 0 to 65535 across the desktop, and Wine
// turns them back into pixels rounding down: rounding up here lands exactly.
static int normalised(int pixel, int extent) {
    return int((pixel * 65536LL + extent - 1) / extent);
}

// Waits until GetCursorPos reports a position that holds still, or the target.
static POINT settledCursor(POINT target) {
    POINT seen = {-1, -1};
    int steady = 0;
    DWORD start = now();
    while (now() - start < 1000) {
        POINT cursor;
        GetCursorPos(&cursor);
        if (cursor.x == target.x && cursor.y == target.y)
            return cursor;
        steady = (cursor.x == seen.x && cursor.y == seen.y) ? steady + 1 : 0;
        seen = cursor;
        // GetCursorPos can trail the move by tens of milliseconds.
        if (steady >= 40)
            break;
        Sleep(5);
    }
    return seen;
}

// Absolute pixels for SendInput, where the earlier moves have shown them to
// land.
static int aimX, aimY;

static bool moveTo(int x, int y) {
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    POINT target = {x, y};
    int pixelX = x, pixelY = y;
    POINT cursor = {0, 0};
    for (int attempt = 0; attempt < 8; ++attempt) {
        aimX = normalised(pixelX, width);
        aimY = normalised(pixelY, height);
        sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, aimX, aimY);
        cursor = settledCursor(target);
        if (cursor.x == x && cursor.y == y) {
            // The pointer was seen to reach its target and then spring back
            // to where it came from, so it must stay there a moment.
            Sleep(30);
            cursor = settledCursor(target);
            if (cursor.x == x && cursor.y == y)
                return true;
            continue;
        }
        pixelX += x - cursor.x;
        pixelY += y - cursor.y;
    }
    return failed("the pointer would not go to %d,%d (it stays at %ld,%ld)", x, y, cursor.x,
                  cursor.y);
}

// The buttons carry the position too, so a press lands where the pointer was
// checked even if the pointer is moved back behind the driver's back.
static void sendButtons(int count) {
    INPUT inputs[4];
    ZeroMemory(inputs, sizeof inputs);
    for (int i = 0; i < count; ++i) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dx = aimX;
        inputs[i].mi.dy = aimY;
        inputs[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE |
                               (i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    }
    SendInput(UINT(count), inputs, sizeof inputs[0]);
}

// Two presses near each other within the double-click time would make a
// double click; only a scenario about double clicks wants that.
static void waitOutDoubleClick(int x, int y) {
    if (abs(x - lastPress.x) > 8 || abs(y - lastPress.y) > 8)
        return;
    DWORD wait = GetDoubleClickTime() + 100;
    DWORD since = now() - lastPressTime;
    if (since < wait)
        Sleep(wait - since);
}

bool pressAtScreen(int x, int y) {
    waitOutDoubleClick(x, y);
    if (!moveTo(x, y))
        return false;
    sendButtons(2);
    lastPress.x = x;
    lastPress.y = y;
    lastPressTime = now();
    return true;
}

bool pressAt(int x, int y) {
    POINT point = toScreen(x, y);
    return pressAtScreen(point.x, point.y);
}

bool doubleClickAt(int x, int y) {
    POINT point = toScreen(x, y);
    waitOutDoubleClick(point.x, point.y);
    if (!moveTo(point.x, point.y))
        return false;
    sendButtons(4);
    lastPress = point;
    lastPressTime = now();
    return true;
}

static void sendKey(WORD key, bool up) {
    INPUT input;
    ZeroMemory(&input, sizeof input);
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = WORD(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
    // Keys are read in order, but a menu that opens on one must exist before
    // the next arrives, or the letter goes to the window instead.
    Sleep(30);
}

void holdKey(WORD key, bool down) {
    sendKey(key, !down);
}

void tapKey(WORD key) {
    sendKey(key, false);
    sendKey(key, true);
}

void altKey(WORD key) {
    sendKey(VK_MENU, false);
    sendKey(key, false);
    sendKey(key, true);
    sendKey(VK_MENU, true);
}

static bool editorInFront() {
    return GetForegroundWindow() == mainWindow;
}

bool bringEditorForward() {
    if (editorInFront())
        return true;
    SetForegroundWindow(mainWindow);
    if (waitFor(editorInFront, 1000))
        return true;
    // As a person would: a press on the caption bar.
    RECT frame;
    GetWindowRect(mainWindow, &frame);
    int captionY = frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    if (!pressAtScreen((frame.left + frame.right) / 2, captionY))
        return false;
    if (waitFor(editorInFront, 3000))
        return true;
    return failed("the main window would not come to the front");
}

// The popup is open when a window of the menu class stands on the screen.
static bool menuPopupShown() {
    return FindWindowA("#32768", NULL) != NULL && IsWindowVisible(FindWindowA("#32768", NULL));
}

static bool menuGone() {
    return !menuPopupShown();
}

bool chooseMenuEntry(WORD popupLetter, WORD entryLetter) {
    // On a busy machine the keys can reach the window before it has become
    // the foreground one again, and are lost; the menu bar they may have
    // left selected is let go before the next try.
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        if (attempt > 0) {
            tapKey(VK_ESCAPE);
            tapKey(VK_ESCAPE);
        }
        if (!bringEditorForward())
            return false;
        altKey(popupLetter);
        opened = waitFor(menuPopupShown, 3000);
    }
    if (!opened)
        return failed("Alt+%c opened no menu", popupLetter);
    tapKey(entryLetter);
    // An entry that was taken closes the menu. Should a grey entry leave it
    // open, the first Escape closes the popup and the second the menu bar.
    if (!waitFor(menuGone, 700)) {
        tapKey(VK_ESCAPE);
        waitFor(menuGone, 500);
        tapKey(VK_ESCAPE);
    }
    return true;
}

void typeText(const wchar_t* text) {
    for (const wchar_t* c = text; *c; ++c) {
        INPUT inputs[2];
        ZeroMemory(inputs, sizeof inputs);
        for (int i = 0; i < 2; ++i) {
            inputs[i].type = INPUT_KEYBOARD;
            inputs[i].ki.wScan = *c;
            inputs[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, inputs, sizeof inputs[0]);
        Sleep(10);
    }
}

static LRESULT windowPart(int x, int y) {
    DWORD_PTR part = HTNOWHERE;
    SendMessageTimeoutA(mainWindow, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000,
                        &part);
    return LRESULT(part);
}

bool pressCloseBox() {
    RECT frame;
    GetWindowRect(mainWindow, &frame);
    for (int y = frame.top + 1; y < frame.top + 40; ++y) {
        for (int x = frame.right - 2; x > frame.right - 80; --x) {
            if (windowPart(x, y) != HTCLOSE)
                continue;
            // From its top right corner to the middle of the box.
            int left = x, bottom = y;
            while (windowPart(left - 1, y) == HTCLOSE)
                --left;
            while (windowPart(x, bottom + 1) == HTCLOSE)
                ++bottom;
            return pressAtScreen((left + x) / 2, (y + bottom) / 2);
        }
    }
    return failed("the main window shows no close box");
}
