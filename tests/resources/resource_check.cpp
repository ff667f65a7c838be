// Loads EditCratovan.exe as a data file and checks the resources it carries:
// the thirteen bitmaps, menu 501 and icon 500, all in the neutral language,
// and nothing else. Prints one line per check and ends with
// "N passed, N failed"; the exit status is 1 when a check failed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "resource_ids.h"

namespace {

int passed = 0;
int failed = 0;

// Bytes above 127 are printed as \xNN, so the log reads the same on any
// terminal whatever its code page.
void check(bool ok, const char* what) {
    std::printf("%s ", ok ? "ok  " : "FAIL");
    for (const char* c = what; *c != '\0'; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        if (byte < 128) {
            std::putchar(byte);
        } else {
            std::printf("\\x%02x", byte);
        }
    }
    std::putchar('\n');
    (ok ? passed : failed) += 1;
}

struct BitmapCase {
    const char* name;
    LONG width, height;
    WORD bits;
    DWORD resourceBytes;
};
const BitmapCase BITMAPS[] = {
    {"SOL", 31, 31, 24, 3016},           {"POINT", 31, 31, 24, 3016},
    {"CAISSE", 31, 31, 24, 3016},        {"CAIPOINT", 31, 31, 24, 3016},
    {"PERSO", 31, 31, 24, 3016},         {"MUR", 31, 31, 1, 172},
    {"RIEN", 31, 31, 24, 3016},          {"SELECSOL", 99, 300, 24, 90040},
    {"SELECPOINT", 99, 300, 24, 90040},  {"SELECCAISSE", 99, 300, 24, 90040},
    {"SELECCAIPOINT", 99, 300, 24, 90040}, {"SELECPERSO", 99, 300, 24, 90040},
    {"SELECMUR", 99, 300, 24, 90040},
};

// The menu as stored: text in Windows-1252, id, whether greyed.
struct MenuCase {
    int popup;
    int position;
    const char* text;  // nullptr for a separator
    UINT id;
    bool grayed;
};
const MenuCase MENU_ITEMS[] = {
    {0, 0, "&Cr\xe9" "er un Monde", ID_WORLD_CREATE, false},
    {0, 1, "&Ouvrir un Monde...", ID_WORLD_OPEN, false},
    {0, 2, "&Sauver le Monde...", ID_WORLD_SAVE, true},
    {0, 3, "&Fermer le Monde", ID_WORLD_CLOSE, true},
    {0, 4, nullptr, 0, false},
    {0, 5, "&Quitter", ID_APP_QUIT, false},
    {1, 0, "&A Propos...", ID_APP_ABOUT, false},
    {1, 1, nullptr, 0, false},
    {1, 2, "Aide...", ID_APP_HELP, false},
};

// FindResourceEx falls back to other languages, so the languages a resource
// is stored in are listed instead: exactly one, the neutral one.
BOOL CALLBACK collectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) {
    WORD* languages = reinterpret_cast<WORD*>(found);
    if (languages[0] < 8) languages[1 + languages[0]++] = language;
    return TRUE;
}

bool neutral(HMODULE module, LPCSTR type, LPCSTR name) {
    WORD languages[9] = {};
    EnumResourceLanguagesA(module, type, name, collectLanguage, reinterpret_cast<LONG_PTR>(languages));
    return languages[0] == 1 && languages[1] == MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
}

void checkBitmaps(HMODULE module) {
    char what[160];
    for (const BitmapCase& c : BITMAPS) {
        HBITMAP bitmap = LoadBitmapA(module, c.name);
        BITMAP info = {};
        bool loaded = bitmap != nullptr && GetObjectA(bitmap, sizeof info, &info) == sizeof info;
        std::snprintf(what, sizeof what, "bitmap %s loads, %ldx%ld", c.name, c.width, c.height);
        check(loaded && info.bmWidth == c.width && info.bmHeight == c.height, what);

        // What is stored is the bitmap without its file header; its own
        // header tells the depth, which a loaded bitmap no longer shows.
        HRSRC found = FindResourceA(module, c.name, MAKEINTRESOURCEA(2));  // RT_BITMAP
        const BITMAPINFOHEADER* header =
            found ? static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found))) : nullptr;
        DWORD size = found ? SizeofResource(module, found) : 0;
        std::snprintf(what, sizeof what, "bitmap %s is stored with %u bits per pixel, %lu bytes, neutral language", c.name,
                      unsigned(c.bits), static_cast<unsigned long>(c.resourceBytes));
        check(header != nullptr && size == c.resourceBytes && header->biSize == 40 && header->biBitCount == c.bits &&
                  header->biHeight == c.height && header->biXPelsPerMeter == 3780 && header->biClrUsed == 0 &&
                  neutral(module, MAKEINTRESOURCEA(2), c.name),
              what);
    }
}

void checkMenu(HMODULE module) {
    HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(IDR_MAIN_MENU));
    check(menu != nullptr, "menu 501 loads");
    if (menu == nullptr) return;
    check(neutral(module, MAKEINTRESOURCEA(4), MAKEINTRESOURCEA(IDR_MAIN_MENU)), "menu 501 is in the neutral language");
    check(GetMenuItemCount(menu) == 2, "menu bar holds two entries");

    char text[64];
    const char* popupTexts[] = {"&Fichier", "&?"};
    int counts[] = {6, 3};
    HMENU popups[2];
    for (int p = 0; p < 2; ++p) {
        popups[p] = GetSubMenu(menu, p);
        GetMenuStringA(menu, p, text, sizeof text, MF_BYPOSITION);
        char what[96];
        std::snprintf(what, sizeof what, "popup %d is \"%s\" with %d entries", p, popupTexts[p], counts[p]);
        check(popups[p] != nullptr && std::strcmp(text, popupTexts[p]) == 0 && GetMenuItemCount(popups[p]) == counts[p],
              what);
        MENUITEMINFOA bar = {};
        bar.cbSize = sizeof bar;
        bar.fMask = MIIM_FTYPE;
        GetMenuItemInfoA(menu, p, TRUE, &bar);
        std::snprintf(what, sizeof what, "popup %d is an ordinary popup, not pushed right", p);
        check((bar.fType & MFT_RIGHTJUSTIFY) == 0, what);
    }
    if (popups[0] == nullptr || popups[1] == nullptr) return;

    int commands = 0;
    int separators = 0;
    for (const MenuCase& c : MENU_ITEMS) {
        HMENU popup = popups[c.popup];
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        BOOL got = GetMenuItemInfoA(popup, c.position, TRUE, &item);
        char what[128];
        if (c.text == nullptr) {
            std::snprintf(what, sizeof what, "popup %d entry %d is a separator", c.popup, c.position);
            bool ok = got && (item.fType & MFT_SEPARATOR) != 0;
            check(ok, what);
            separators += ok;
            continue;
        }
        GetMenuStringA(popup, c.position, text, sizeof text, MF_BYPOSITION);
        UINT state = GetMenuState(popup, c.id, MF_BYCOMMAND);
        bool grayed = (state & MF_GRAYED) != 0;
        std::snprintf(what, sizeof what, "entry %u \"%s\" is %s, no check mark, no shortcut", c.id, c.text,
                      c.grayed ? "greyed" : "enabled");
        bool ok = got && item.wID == c.id && item.hSubMenu == nullptr && std::strcmp(text, c.text) == 0 &&
                  grayed == c.grayed && (state & MF_CHECKED) == 0 && std::strchr(text, '\t') == nullptr &&
                  (item.fType & (MFT_BITMAP | MFT_OWNERDRAW)) == 0;
        check(ok, what);
        commands += ok;
    }
    check(commands == 7, "seven commands");
    check(separators == 2, "two separators");

    // The script writes the accent as a Windows-1252 byte; what the compiler
    // stored must be the Unicode letter, or other code pages would show junk.
    WCHAR wide[64];
    GetMenuStringW(popups[0], ID_WORLD_CREATE, wide, 64, MF_BYCOMMAND);
    check(std::wcscmp(wide, L"&Cr\u00e9er un Monde") == 0, "entry 502 is stored as UTF-16 with U+00E9");
}

void checkIcon(HMODULE module) {
    HICON icon = LoadIconA(module, MAKEINTRESOURCEA(IDI_APP));
    check(icon != nullptr, "icon 500 loads");
    check(neutral(module, MAKEINTRESOURCEA(14), MAKEINTRESOURCEA(IDI_APP)), "icon group 500 is in the neutral language");

    HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(IDI_APP), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    const BYTE* g = group ? static_cast<const BYTE*>(LockResource(LoadResource(module, group))) : nullptr;
    DWORD size = group ? SizeofResource(module, group) : 0;
    // GRPICONDIR: reserved, type 1, count 1; then one 14-byte entry.
    auto word = [&](int at) { return unsigned(g[at] | g[at + 1] << 8); };
    bool entry = g != nullptr && size == 6 + 14 && word(2) == 1 && word(4) == 1 && g[6] == 32 && g[7] == 32 &&
                 g[8] == 0 && word(10) == 1 && word(12) == 0 && (word(14) | word(16) << 16) == 2216 && word(18) == 1;
    check(entry, "icon group has one 32x32 entry: 0 colours, 1 plane, bit count 0, 2216 bytes, image 1");

    HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(3));  // RT_ICON
    const BITMAPINFOHEADER* header =
        image ? static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, image))) : nullptr;
    check(header != nullptr && SizeofResource(module, image) == 2216 && header->biWidth == 32 &&
              header->biHeight == 64 && header->biBitCount == 8,
          "icon image 1 is 32x32 in 8 bits with its mask, 2216 bytes");
}

// Counts the resource types the executable carries.
int typeCount = 0;
bool onlyKnownTypes = true;
BOOL CALLBACK countType(HMODULE, LPSTR type, LONG_PTR) {
    ++typeCount;
    ULONG_PTR id = reinterpret_cast<ULONG_PTR>(type);
    if (!IS_INTRESOURCE(type) || (id != 2 && id != 3 && id != 4 && id != 14)) onlyKnownTypes = false;
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "EditCratovan.exe";
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    check(module != nullptr, "EditCratovan.exe loads as a data file");
    if (module != nullptr) {
        checkBitmaps(module);
        checkMenu(module);
        checkIcon(module);
        EnumResourceTypesA(module, countType, 0);
        check(typeCount == 4 && onlyKnownTypes, "no resources but bitmaps, icon, icon group and menu");
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
