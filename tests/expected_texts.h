// The texts the user must read, composed here independently of the program's
// own table: accented letters as explicit Windows-1252 bytes, trailing
// spaces counted out, so that any wrong byte in the program shows.
#pragma once

#include <string>

inline std::string spaces(int count) { return std::string(count, ' '); }

const char E_ACUTE = '\xE9', E_GRAVE = '\xE8', E_CIRCUMFLEX = '\xEA', A_GRAVE = '\xE0',
           U_GRAVE = '\xF9', C_CEDILLA = '\xE7', DEGREE = '\xB0';

inline std::string erreur001() { return std::string("Erreur 001:  Vous n'avez pas cr") + E_ACUTE + "er de Monde !" + spaces(12); }
inline std::string erreur002() {
    return std::string("Erreur 002:  Cette zone verte ne peut pas ") + E_CIRCUMFLEX + "tre " + E_ACUTE + "dit" + E_ACUTE + "e !" + spaces(14);
}
inline std::string erreur003() {
    return std::string("Erreur 003:  Ce fichier est endommag") + E_ACUTE + " ou a " + E_ACUTE + "t" + E_ACUTE + " corrompue !" + spaces(11);
}
inline std::string erreur004() { return "Erreur 004:  Le monde ne doit contenir qu'un seul personnage !" + spaces(12); }
inline std::string erreur005() { return std::string("Erreur 005:  Le monde ne poss") + E_GRAVE + "de aucun personnage !" + spaces(13); }
inline std::string erreur006() { return std::string("Erreur 006:  Ce fichier ne peut pas ") + E_CIRCUMFLEX + "tre ouvert !" + spaces(11); }
inline std::string erreur007() { return std::string("Erreur 007:  Le monde n'a pas pu ") + E_CIRCUMFLEX + "tre sauv" + E_ACUTE + " !" + spaces(11); }

inline std::string firstWorldName() { return std::string("Monde n") + DEGREE + "1"; }

const unsigned ICON_QUESTION = 0x20, ICON_WARNING = 0x30, ICON_INFORMATION = 0x40;
