#include <gtest/gtest.h>

#include <cstring>

#include "editor/messages.h"
#include "tests/expected_texts.h"

TEST(Messages, ErrorTextsAndIconsByteForByte) {
    const Message program[EXPECTED_ERROR_COUNT] = {ERREUR_001, ERREUR_002, ERREUR_003, ERREUR_004,
                                                   ERREUR_005, ERREUR_006, ERREUR_007};
    for (int error = 0; error < EXPECTED_ERROR_COUNT; ++error) {
        const MessageText& shown = messageTexts[program[error]];
        EXPECT_EQ(textOf(ExpectedError(error)), shown.text);
        EXPECT_EQ(expectedErrors[error].icon, shown.flags) << shown.text;
    }
    // Erreur 003 is the one text whose length is stated: 69 characters.
    EXPECT_EQ(69u, strlen(messageTexts[ERREUR_003].text));
    EXPECT_STREQ(EXPECTED_CAPTION, MSG_CAPTION);
}

TEST(Messages, AboutAndHelpBoxesLineByLine) {
    EXPECT_EQ(textOf(aboutLines), messageTexts[ABOUT_BOX].text);
    EXPECT_EQ(ABOUT_ICON, messageTexts[ABOUT_BOX].flags);
    EXPECT_EQ(textOf(helpLines), messageTexts[HELP_BOX].text);
    EXPECT_EQ(HELP_ICON, messageTexts[HELP_BOX].flags);
}
