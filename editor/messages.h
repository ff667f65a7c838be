// Every message the editor shows, in one table: its text, stored in
// Windows-1252 as the user reads it, and the icon of its box.
#pragma once

#define MSG_CAPTION "EditCratovan Version 1.0"

// MessageBoxA's flags: MB_OK with one icon.
const unsigned MESSAGE_QUESTION = 0x20;
const unsigned MESSAGE_WARNING = 0x30;
const unsigned MESSAGE_INFORMATION = 0x40;

enum Message {
    ERREUR_001,  // no world open
    ERREUR_002,  // a cell outside the matrix
    ERREUR_003,  // a damaged file
    ERREUR_004,  // a second character
    ERREUR_005,  // saving a world without a character
    ERREUR_006,  // a file that cannot be opened
    ERREUR_007,  // a save that failed
    ABOUT_BOX,
    HELP_BOX,
    MESSAGE_COUNT
};

struct MessageText {
    const char* text;
    unsigned flags;
};

extern const MessageText messageTexts[MESSAGE_COUNT];

// Shows the message and returns once the user has closed it.
void tell(Message message);
