/*
 * Turns a numeric ZIP code into French user text: the callback scans a fixed table and copies the
 * first matching entry into the caller's buffer.
 */
#include "vrdscreens/zip_message.h"

#include <cstring>

#include "wyq/trace.h"

namespace {

constexpr unsigned int kMessageText = 13;

// Both bounds are inclusive, so a single code repeats itself; 104 to 107 share one text, so 105
// matches and 108 does not.
struct ZipMessage {
  int firstCode;
  int lastCode;
  const char* text;
};

// The scan is linear, so entries need no sorting (65 follows 70), but if ranges overlapped the
// earlier one would win.
constexpr ZipMessage kMessages[] = {
    {10, 10, "Impossible d'ouvrir le fichier ZIP!"},
    {11, 11, "Impossible de lire le fichier ZIP!"},
    {12, 12, "Impossible d'écrire dans le fichier ZIP!"},
    {18, 18, "Fichier non ZIP!"},
    {43, 43, "Erreur de création de fichier!"},
    {44, 44, "Erreur d'ouverture de fichier!"},
    {56, 56, "Fichier ZIP inconnu!"},
    {59, 59, "Fichier ZIP inconnu!"},
    {70, 70, "Fichier ZIP inconnu!"},
    {65, 65, "Espace disque insuffisant!"},
    {104, 107, "Fichier ZIP"},
    {265, 265, "Traitement interrompu"},
    {512, 512, "Veuillez insérer la première disquette. \nAppuyer sur OK pour continuer ou Annuler pour arrêter."},
    {513, 513, "Veuillez insérer la disquette %d. \nAppuyer sur OK pour continuer ou Annuler pour arrêter."},
    {514, 514, "Veuillez insérer la disquette %d sur %d. \nAppuyer sur OK pour continuer ou Annuler pour arrêter."},
    {517, 517, "Veuillez insérer la dernière disquette. \nAppuyer sur OK pour continuer ou Annuler pour arrêter."},
    {518, 518, "Le fichier zip ne peut être copier que sur une disquette."},
};

}  // namespace

extern "C" int MessageDisplayZip(unsigned int type, unsigned int, int code, int, char* text, char*, void*) {
  wyq::Trace trace("MessageDisplayZip", "type", type, "code", code, "text", static_cast<const void*>(text));
  // Other message types and a null buffer get -1, the same answer as an unlisted code; the buffer
  // is left untouched.
  if (type != kMessageText || text == nullptr) return trace.result(-1);
  for (const ZipMessage& message : kMessages) {
    if (code >= message.firstCode && code <= message.lastCode) {
      // Copied verbatim, so any %d stays in the text.
      std::strcpy(text, message.text);
      return trace.result(1);
    }
  }
  return trace.result(-1);
}
