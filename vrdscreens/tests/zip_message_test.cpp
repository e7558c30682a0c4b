/*
 * Checks MessageDisplayZip through its return value and the text it leaves in the caller's buffer.
 * One table pairs a type and a code with both results, a second compares the longer diskette
 * prompts, and the last test passes no buffer at all.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vrdscreens/zip_message.h"

namespace {

const char* const kUntouched = "untouched";

struct Case {
  unsigned int type;
  int code;
  int result;
  const char* text;  // what the buffer holds afterwards
};

TEST(MessageDisplayZip, MapsCodesToTheirTexts) {
  const std::string disk = " \nAppuyer sur OK pour continuer ou Annuler pour arrêter.";
  const Case cases[] = {
      {13, 10, 1, "Impossible d'ouvrir le fichier ZIP!"},
      {13, 11, 1, "Impossible de lire le fichier ZIP!"},
      {13, 12, 1, "Impossible d'écrire dans le fichier ZIP!"},
      {13, 18, 1, "Fichier non ZIP!"},
      {13, 43, 1, "Erreur de création de fichier!"},
      {13, 44, 1, "Erreur d'ouverture de fichier!"},
      {13, 56, 1, "Fichier ZIP inconnu!"},
      {13, 59, 1, "Fichier ZIP inconnu!"},
      {13, 70, 1, "Fichier ZIP inconnu!"},
      {13, 65, 1, "Espace disque insuffisant!"},
      {13, 104, 1, "Fichier ZIP"},
      {13, 106, 1, "Fichier ZIP"},
      {13, 107, 1, "Fichier ZIP"},
      {13, 265, 1, "Traitement interrompu"},
      {13, 518, 1, "Le fichier zip ne peut être copier que sur une disquette."},
      {13, 103, -1, kUntouched},
      {13, 108, -1, kUntouched},
      {13, 0, -1, kUntouched},
      {13, -1, -1, kUntouched},
      {12, 65, -1, kUntouched},
      {0, 10, -1, kUntouched},
      {14, 512, -1, kUntouched},
  };
  for (const Case& c : cases) {
    char buffer[256];
    // The buffer is seeded anew for each case, so a refused pair such as 12/65 must return -1 and
    // still read "untouched", while 13/65 must overwrite it.
    std::strcpy(buffer, kUntouched);
    EXPECT_EQ(MessageDisplayZip(c.type, 0, c.code, 0, buffer, nullptr, nullptr), c.result) << c.type << "/" << c.code;
    EXPECT_STREQ(buffer, c.text) << c.type << "/" << c.code;
  }

  // The %d marks are expected back as they stand: code 514 leaves "%d sur %d" in the buffer with
  // no number put in.
  const std::pair<int, std::string> diskettes[] = {
      {512, "Veuillez insérer la première disquette." + disk},
      {513, "Veuillez insérer la disquette %d." + disk},
      {514, "Veuillez insérer la disquette %d sur %d." + disk},
      {517, "Veuillez insérer la dernière disquette." + disk},
  };
  for (const auto& [code, text] : diskettes) {
    char buffer[256] = {};
    EXPECT_EQ(MessageDisplayZip(13, 0, code, 0, buffer, nullptr, nullptr), 1);
    EXPECT_EQ(std::string(buffer), text);
  }
}

TEST(MessageDisplayZip, NullBufferIsRefused) {
  // Code 10 of type 13 succeeds in the table above, so the -1 here comes from the null buffer
  // alone.
  EXPECT_EQ(MessageDisplayZip(13, 0, 10, 0, nullptr, nullptr, nullptr), -1);
}

}  // namespace
