#include "messages.h"

#include "platform.h"

// Accented letters are written as Windows-1252 bytes: \xE9 is é, \xE8 è,
// \xEA ê, \xE0 à, \xF9 ù, \xE7 ç. A string is split after an escape where
// the next letter could be read as one more hex digit.
const MessageText messageTexts[MESSAGE_COUNT] = {
    {"Erreur 001:  Vous n'avez pas cr\xE9" "er de Monde !            ", MESSAGE_INFORMATION},
    {"Erreur 002:  Cette zone verte ne peut pas \xEAtre \xE9" "dit\xE9" "e !              ", MESSAGE_INFORMATION},
    {"Erreur 003:  Ce fichier est endommag\xE9 ou a \xE9t\xE9 corrompue !           ", MESSAGE_WARNING},
    {"Erreur 004:  Le monde ne doit contenir qu'un seul personnage !            ", MESSAGE_INFORMATION},
    {"Erreur 005:  Le monde ne poss\xE8" "de aucun personnage !             ", MESSAGE_INFORMATION},
    {"Erreur 006:  Ce fichier ne peut pas \xEAtre ouvert !           ", MESSAGE_WARNING},
    {"Erreur 007:  Le monde n'a pas pu \xEAtre sauv\xE9 !           ", MESSAGE_WARNING},
    {"Programm\xE9 en 2002 par l'auteur d'EditCratovan             \n"
     "    Editeur de Monde pour Cratovan v1.0\n"
     "\n"
     "          E-Mail:   editcratovan@example.org",
     MESSAGE_INFORMATION},
    {"***********************************************************               \n"
     "PLACER UNE PIECE:\n"
     "S\xE9lectionnez les pi\xE8" "ces en bas \xE0 gauche du prog-\n"
     "ramme avec le bouton gauche de la souris, puis \n"
     "appliquez-la sur la case o\xF9 vous voulez la pla\xE7" "er.\n"
     "\n"
     "MODIFIER LA MATRICE:\n"
     "Choisissez la taille de celle-ci tout en v\xE9rifiant\n"
     "que les chiffres soient s\xE9lectionn\xE9s ( en bleu )\n"
     "puis appuyez sur le bouton \"Modifier la Matrice\".\n"
     "***********************************************************",
     MESSAGE_QUESTION},
};

void tell(Message message) {
    showMessage(messageTexts[message].text, messageTexts[message].flags);
}
