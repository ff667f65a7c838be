#include <gtest/gtest.h>

#include "editor/messages.h"
#include "tests/expected_texts.h"

TEST(Messages, ErrorTextsAndIconsByteForByte) {
    struct { Message message; std::string text; unsigned flags; } cases[] = {
        {ERREUR_001, erreur001(), ICON_INFORMATION}, {ERREUR_002, erreur002(), ICON_INFORMATION},
        {ERREUR_003, erreur003(), ICON_WARNING},     {ERREUR_004, erreur004(), ICON_INFORMATION},
        {ERREUR_005, erreur005(), ICON_INFORMATION}, {ERREUR_006, erreur006(), ICON_WARNING},
        {ERREUR_007, erreur007(), ICON_WARNING},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.text, messageTexts[c.message].text) << c.text;
        EXPECT_EQ(c.flags, messageTexts[c.message].flags) << c.text;
    }
    EXPECT_EQ(69u, erreur003().size());
    EXPECT_STREQ("EditCratovan Version 1.0", MSG_CAPTION);
}

TEST(Messages, AboutBoxHasItsFourLines) {
    std::string expected = std::string("Programm") + E_ACUTE + " en 2002 par l'auteur d'EditCratovan" + spaces(13) + "\n" +
                           "    Editeur de Monde pour Cratovan v1.0\n" +
                           "\n" +
                           spaces(10) + "E-Mail:" + spaces(3) + "editcratovan@example.org";
    EXPECT_EQ(expected, messageTexts[ABOUT_BOX].text);
    EXPECT_EQ(ICON_INFORMATION, messageTexts[ABOUT_BOX].flags);
}

TEST(Messages, HelpBoxHasItsElevenLines) {
    std::string expected = std::string(59, '*') + spaces(15) + "\n" +
                           "PLACER UNE PIECE:\n" +
                           "S" + E_ACUTE + "lectionnez les pi" + E_GRAVE + "ces en bas " + A_GRAVE + " gauche du prog-\n" +
                           "ramme avec le bouton gauche de la souris, puis \n" +
                           "appliquez-la sur la case o" + U_GRAVE + " vous voulez la pla" + C_CEDILLA + "er.\n" +
                           "\n" +
                           "MODIFIER LA MATRICE:\n" +
                           "Choisissez la taille de celle-ci tout en v" + E_ACUTE + "rifiant\n" +
                           "que les chiffres soient s" + E_ACUTE + "lectionn" + E_ACUTE + "s ( en bleu )\n" +
                           "puis appuyez sur le bouton \"Modifier la Matrice\".\n" +
                           std::string(59, '*');
    EXPECT_EQ(expected, messageTexts[HELP_BOX].text);
    EXPECT_EQ(ICON_QUESTION, messageTexts[HELP_BOX].flags);
}
