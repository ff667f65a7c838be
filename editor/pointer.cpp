#include "pointer.h"

#include "../world/world_record.h"
#include "board_view.h"
#include "messages.h"

struct Band {
    int first, last;  // inclusive pixel range
};

// Both gates and every band are inclusive ranges of client pixels.
static const Band PALETTE_GATE_X = {36, 133};
static const Band PALETTE_GATE_Y = {176, 476};
static const Band BOARD_GATE_X = {170, 776};
static const Band BOARD_GATE_Y = {5, 648};

// The bands were laid by hand over the pictures, not derived from the
// controls: row 6 is 33 pixels tall and the rows below it sit one pixel
// lower, and the last pixel column of each tile belongs to the next column.
static const Band paletteBands[PALETTE_SLOT_COUNT] = {
    {176, 229},  // 0 SOL
    {230, 278},  // 1 POINT
    {279, 327},  // 2 CAISSE
    {328, 377},  // 3 CAIPOINT
    {378, 424},  // 4 PERSO
    {425, 479},  // 5 MUR
};

static const Band columnBands[BOARD_SIZE] = {
    {168, 199}, {200, 231}, {232, 263}, {264, 295}, {296, 327},
    {328, 359}, {360, 391}, {392, 423}, {424, 455}, {456, 487},
    {488, 519}, {520, 551}, {552, 583}, {584, 615}, {616, 647},
    {648, 679}, {680, 711}, {712, 743}, {744, 775},
};

static const Band rowBands[BOARD_SIZE] = {
    {5, 36},    {37, 68},   {69, 100},  {101, 132}, {133, 164},
    {165, 196}, {197, 229}, {230, 261}, {262, 293}, {294, 325},
    {326, 357}, {358, 389}, {390, 421}, {422, 453}, {454, 485},
    {486, 517}, {518, 549}, {550, 581}, {582, 613},
};

static bool within(Band band, int value) {
    return band.first <= value && value <= band.last;
}

template <int N>
static int findBand(const Band (&bands)[N], int value) {
    for (int i = 0; i < N; ++i)
        if (within(bands[i], value))
            return i;
    return NO_BAND;
}

PaletteSlot hitTestPalette(unsigned short y) {
    return findBand(paletteBands, y);
}

void hitTestBoard(unsigned short x, unsigned short y, int* column, int* row) {
    *column = findBand(columnBands, x);
    *row = findBand(rowBands, y);
}

void selectSlot(PaletteSlot slot) {
    editorState.selectedSlot = slot;
    if (slot == PERSO_SLOT && hasCharacter()) {
        // The slot stays chosen while the message is shown, so a board
        // press made meanwhile meets the character rule too.
        tell(ERREUR_004);
        editorState.selectedSlot = 0;
        showPaletteImage(PaletteImage::SELECSOL);
        return;
    }
    showPaletteImage(paletteSlots[slot].image);
}

void placePiece(int column, int row) {
    if (!insideMatrix(column, row)) {
        tell(ERREUR_002);
        return;
    }
    const PaletteSlotInfo& slot = paletteSlots[editorState.selectedSlot];
    if (slot.code == PERSO && hasCharacter()) {
        tell(ERREUR_004);
        return;
    }
    showCellImage(column, row, slot.tile);
    cellAt(column, row) = slot.code;
}

void pointerDown(unsigned short x, unsigned short y) {
    if (within(PALETTE_GATE_X, x) && within(PALETTE_GATE_Y, y)) {
        if (editorState.worldOpen == 1)
            selectSlot(hitTestPalette(y));
        else
            tell(ERREUR_001);
    }
    if (within(BOARD_GATE_X, x) && within(BOARD_GATE_Y, y)) {
        if (editorState.worldOpen != 1)
            return;
        int column, row;
        hitTestBoard(x, y, &column, &row);
        if (column != NO_BAND && row != NO_BAND)
            placePiece(column, row);
    }
}
