// The texts the user must read, for the host tests and the end-to-end driver
// alike. They are composed here independently of the program's own table:
// accented letters as explicit Windows-1252 bytes, trailing spaces counted
// out, so that any wrong byte in the program shows.
#pragma once

#include <string>

const unsigned ICON_QUESTION = 0x20, ICON_WARNING = 0x30, ICON_INFORMATION = 0x40;

const char EXPECTED_CAPTION[] = "EditCratovan Version 1.0";
const char FIRST_WORLD_NAME[] = "Monde n\xB0" "1";

// A line as the user reads it: its words, then a run of spaces.
struct ExpectedLine {
    const char* words;
    int trailingSpaces;
};

enum ExpectedError { E001, E002, E003, E004, E005, E006, E007, EXPECTED_ERROR_COUNT };

struct ExpectedMessage {
    ExpectedLine line;
    unsigned icon;
};

// \xE9 é, \xE8 è, \xEA ê; a string is split where the next letter could be
// read as one more hex digit.
const ExpectedMessage expectedErrors[EXPECTED_ERROR_COUNT] = {
    {{"Erreur 001:  Vous n'avez pas cr\xE9" "er de Monde !",                      12}, ICON_INFORMATION},
    {{"Erreur 002:  Cette zone verte ne peut pas \xEAtre \xE9" "dit\xE9" "e !",   14}, ICON_INFORMATION},
    {{"Erreur 003:  Ce fichier est endommag\xE9 ou a \xE9t\xE9 corrompue !",      11}, ICON_WARNING},
    {{"Erreur 004:  Le monde ne doit contenir qu'un seul personnage !",           12}, ICON_INFORMATION},
    {{"Erreur 005:  Le monde ne poss\xE8" "de aucun personnage !",                13}, ICON_INFORMATION},
    {{"Erreur 006:  Ce fichier ne peut pas \xEAtre ouvert !",                     11}, ICON_WARNING},
    {{"Erreur 007:  Le monde n'a pas pu \xEAtre sauv\xE9 !",                      11}, ICON_WARNING},
};

const ExpectedLine aboutLines[] = {
    {"Programm\xE9 en 2002 par l'auteur d'EditCratovan", 13},
    {"    Editeur de Monde pour Cratovan v1.0",          0},
    {"",                                                 0},
    {"          E-Mail:   editcratovan@example.org",     0},
};
const unsigned ABOUT_ICON = ICON_INFORMATION;

// \xE0 à, \xF9 ù, \xE7 ç.
const ExpectedLine helpLines[] = {
    {"***********************************************************",            15},
    {"PLACER UNE PIECE:",                                                      0},
    {"S\xE9lectionnez les pi\xE8" "ces en bas \xE0 gauche du prog-",           0},
    {"ramme avec le bouton gauche de la souris, puis",                         1},
    {"appliquez-la sur la case o\xF9 vous voulez la pla\xE7" "er.",            0},
    {"",                                                                       0},
    {"MODIFIER LA MATRICE:",                                                   0},
    {"Choisissez la taille de celle-ci tout en v\xE9rifiant",                  0},
    {"que les chiffres soient s\xE9lectionn\xE9s ( en bleu )",                 0},
    {"puis appuyez sur le bouton \"Modifier la Matrice\".",                    0},
    {"***********************************************************",            0},
};
const unsigned HELP_ICON = ICON_QUESTION;

inline std::string textOf(const ExpectedLine& line) {
    return line.words + std::string(size_t(line.trailingSpaces), ' ');
}

inline std::string textOf(ExpectedError error) {
    return textOf(expectedErrors[error].line);
}

// The lines of a box joined as its text holds them.
template <size_t count>
std::string textOf(const ExpectedLine (&lines)[count]) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += (i ? "\n" : "") + textOf(lines[i]);
    return text;
}
