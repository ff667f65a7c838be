// The driver's means of playing the editor as a person would, shared by the
// scenarios: starting and ending EditCratovan.exe, pressing and typing with
// real input, reading and closing its message boxes, filling its file
// dialogs, reading the screen, and composing and reading world files. The
// scenarios themselves, and what they expect, live in scenarios.cpp.
//
// Every check returns false when what it waited for did not come, after
// noting why with failed(); a scenario stops at its first failure.
#pragma once

#include <windows.h>

#include <cstddef>

#include "tests/expected_texts.h"

// ---- Failures (scenarios.cpp)

// Notes the reason of the running scenario's first failure and returns
// false, so a check can end with `return failed(...)`.
bool failed(const char* format, ...);

// Puts where it happened in front of the reason already noted.
bool failedAt(const char* format, ...);

// ---- The editor process (editor_process.cpp)

extern char editorPath[MAX_PATH];  // EditCratovan.exe, a Windows path
extern char workFolder[MAX_PATH];  // where the scenarios keep their files
extern HWND mainWindow;            // the running editor's main window

// Starts the editor and waits until its main window stands on the screen
// with the start-up board drawn.
bool startEditor();

// Waits for the editor to end by itself and checks that its exit status is 0.
bool expectEditorExit(const char* how);

// Ends a scenario: an editor still running (after a failure) is ended by
// force, and every handle of it is let go.
void endEditor();

bool editorRunning();

// Sends a menu command the way the menu does.
void postCommand(int id);

// A top-level window of the editor's process with this class and text, or
// NULL. `after` continues a search past an earlier find.
HWND findEditorWindow(const char* className, const char* text, HWND after);

// The text of a window of the editor, as Windows-1252 bytes.
int windowText(HWND window, char* text, int size);

// Client pixels of the main window to desktop pixels.
POINT toScreen(int x, int y);

// A window's rectangle in client pixels of the main window.
RECT rectInMainClient(HWND window);

// The time since some fixed moment, in milliseconds.
DWORD now();

// Polls `condition` until it holds or `timeoutMs` has passed.
bool waitFor(bool (*condition)(), DWORD timeoutMs);

// ---- Input (input.cpp)

// A left-button press at a client pixel of the main window: the pointer is
// moved there and checked before the button goes down and up. A press close
// to the previous one waits out the double-click time first.
bool pressAt(int x, int y);

// Two presses at one client pixel with no pause: a double click.
bool doubleClickAt(int x, int y);

// The same at a desktop pixel.
bool pressAtScreen(int x, int y);

void tapKey(WORD key);
void holdKey(WORD key, bool down);

// Holds Alt while tapping `key`.
void altKey(WORD key);

// Chooses an entry of a main-menu popup with the keyboard: Alt with the
// popup's letter, then the entry's letter. A grey entry leaves the menu
// open, so Escape closes whatever is left of it.
bool chooseMenuEntry(WORD popupLetter, WORD entryLetter);

// Types text into whatever control has the keyboard focus.
void typeText(const wchar_t* text);

// Makes the main window the one that gets the keyboard.
bool bringEditorForward();

// A real press on the main window's close box, found by asking the window
// where its parts are.
bool pressCloseBox();

// ---- Message boxes and file dialogs (dialogs.cpp)

// Waits for one message box of the editor, checks its text byte for byte and
// its icon, closes it and waits until it has gone.
bool expectMessage(const char* text, unsigned icon);

// The same for a box whose text the caller checks: the text is left in
// `text` (Windows-1252), the box closed.
bool takeMessage(char* text, size_t size, unsigned icon);

// Watches for `watchMs` that no message box comes up; one that does is
// closed and reported.
bool expectNoMessage(DWORD watchMs);

// Waits for the file dialog with this title, types `path` into its file-name
// field and confirms. With `replacing`, the question about replacing the
// existing file is answered yes.
bool fillFileDialog(const char* title, const char* path, bool replacing);

// Waits for the file dialog with this title, types `text` into its
// file-name field with the keyboard, as a person would, leaves in `kept`
// what the field then holds, and confirms. The caller judges what follows.
bool typeIntoFileDialog(const char* title, const wchar_t* text, char* kept, size_t size);

// A box of the editor's other than its message boxes and the dialog with
// `title`: a complaint of a file dialog's own. Its text is left in `text`
// and the box closed; false when there is none.
bool takeDialogComplaint(const char* title, char* text, size_t size);

// Waits for the file dialog with this title and cancels it.
bool cancelFileDialog(const char* title);

// Checks that no file dialog with this title comes up within `watchMs`.
bool expectNoFileDialog(const char* title, DWORD watchMs);

// ---- The screen (screen.cpp)

// The pictures a board cell can show; the first six are the piece codes.
enum Tile { T_SOL, T_POINT, T_PERSO, T_CAISSE, T_MUR, T_CAIPOINT, T_RIEN, TILE_COUNT };

const int BOARD_SIZE = 19;

extern const char* const tileNames[TILE_COUNT];

// Copies the whole desktop from the screen.
bool captureScreen();

// A 32-bit picture of width x height, top row first, selected into nothing;
// *pixels points at its pixels, 0x00RRGGBB each.
HBITMAP createPicture(HDC dc, int width, int height, DWORD** pixels);

// A pixel of the last capture, at desktop pixel (x, y), or at client pixel
// (x, y) of the main window.
COLORREF screenPixel(int x, int y);
COLORREF clientPixel(int x, int y);

// The tile that cell (column, row) shows in the last capture, or -1 when
// it shows none of them exactly.
int tileShown(int column, int row);

// The palette slot whose selection frame the last capture shows, or -1 when
// none or more than one is framed.
int framedSlot();

// Waits until every board cell shows the tile of `board` ([row][column]).
bool expectBoard(const int board[BOARD_SIZE][BOARD_SIZE]);

// Waits until the palette frames `slot`.
bool expectFramedSlot(int slot);

// Keeps the main window's client area of the last capture, to compare later.
void keepClientPicture();

// Waits until the client area looks again as it was kept.
bool expectClientPictureKept();

// ---- World files (world_bytes.cpp)

const int WORLD_FILE_SIZE = 1676;

// A world file's bytes: "KTV", the bounds, the name and every cell floor.
void composeWorld(unsigned char* bytes, int lastColumn, int lastRow, const char* name);

void putInt32(unsigned char* bytes, int offset, int value);
int getInt32(const unsigned char* bytes, int offset);
int cellOffset(int column, int row);

// A path in the work folder.
void workPath(char* path, const char* name);

bool writeFileBytes(const char* path, const unsigned char* bytes, size_t length);

// Reads at most `size` bytes; false when the file cannot be read.
bool readFileBytes(const char* path, unsigned char* bytes, size_t size, size_t* length);

// Reads a saved world and checks that it is exactly 1676 bytes long.
bool readSavedWorld(const char* path, unsigned char* bytes);

// Compares a saved world with what it should hold, naming the first field
// that differs.
bool expectWorldBytes(const unsigned char* saved, const unsigned char* expected);
