// The user's settings file edited by hand with an editor, as users and
// administrators do: a line added after the last one, blank lines and lines
// of spaces, CRLF line ends, the file saved as UTF-8 with its mark,
// settings written "name = text", indented or commented out, comment lines
// before the first. The next session, a program of its own, reads
// every setting of such a file, the lines added included (a setting given
// twice takes the later line); a file cut before its last line is still
// refused. A file that cannot be read is told to the user, not only logged,
// before a save puts another in its place; a hand edit made between two
// windows' saves stays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "profil_fixture.h"
#include "reglages_test.h"
#include "suite/files.h"
#include "suite/second_process.h"
#include "vrd/vrd.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;

constexpr const char* kFin = "zz_fin=vrd_config\n";

// `texte` with CRLF line ends.
std::string Crlf(const std::string& texte) {
  std::string out;
  for (const char c : texte) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// `texte` with its first `avant` replaced by `apres`.
std::string Remplace(std::string texte, const std::string& avant, const std::string& apres) {
  const size_t at = texte.find(avant);
  return at == std::string::npos ? texte + "<" + avant + " absent>" : texte.replace(at, avant.size(), apres);
}

// An editor's edit of the file this release wrote (top margin 2.5 cm, the
// free text "mon texte"), and what the next session reads of it: the top
// margin in hundredths of a millimetre and the free text; `refus` the
// start of the reason it is refused for, empty when it is read.
struct Edition {
  const char* nom;
  std::function<std::string(const std::string&)> edite;
  const char* marge;
  const char* texte;
  std::string refus;
};

const std::vector<Edition>& Editions() {
  static const std::vector<Edition> editions = {
      {"a line added after the last", [](const std::string& e) { return e + "VRD_MARGE_HAUT=3\n"; }, "3000",
       "mon texte", ""},
      {"a line added without its line break", [](const std::string& e) { return e + "VRD_TEXTE_A=ajouté"; }, "2500",
       "ajouté", ""},
      {"blank lines and lines of spaces at the end", [](const std::string& e) { return e + "\n   \n\t \n\n"; }, "2500",
       "mon texte", ""},
      {"a last line of spaces", [](const std::string& e) { return e + "  "; }, "2500", "mon texte", ""},
      {"spaces after the first and the last line",
       [](const std::string& e) { return Remplace(Remplace(e, "]\n", "]  \n"), kFin, "zz_fin=vrd_config \t\n"); },
       "2500", "mon texte", ""},
      {"lines of spaces among the settings",
       [](const std::string& e) { return Remplace(e, "\nVRD_", "\n \n\t\nVRD_"); }, "2500", "mon texte", ""},
      {"CRLF", [](const std::string& e) { return Crlf(e); }, "2500", "mon texte", ""},
      {"CRLF and a line added", [](const std::string& e) { return Crlf(e + "VRD_MARGE_HAUT=3\n  \n"); }, "3000",
       "mon texte", ""},
      {"saved as UTF-8 with its mark",
       [](const std::string& e) { return "\xEF\xBB\xBF" + Remplace(e, "mon texte", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"); },
       "2500", "\xE9t\xE9 \x80", ""},
      {"the mark, CRLF and a line added",
       [](const std::string& e) { return "\xEF\xBB\xBF" + Crlf(e + "VRD_MARGE_HAUT=3\n"); }, "3000", "mon texte", ""},
      {"the mark and a text that is not UTF-8",
       [](const std::string& e) { return "\xEF\xBB\xBF" + Remplace(e, "mon texte", "\xE9t\xE9"); }, "2500",
       "\xE9t\xE9", ""},
      {"settings written name = text, indented, among comment lines",
       [](const std::string& e) { return e + "; marges voulues\n  VRD_MARGE_HAUT = 3\n\tVRD_TEXTE_A\t=\tautre \n# VRD_TEXTE_A=non\n"; },
       "3000", "autre ", ""},
      {"comment and blank lines before the first",
       [](const std::string& e) { return "; r\xE9glages du cabinet\r\n\r\n# voir la notice\n" + e; }, "2500", "mon texte", ""},
      {"cut before its last line", [](const std::string& e) { return e.substr(0, e.size() - 6); }, "1500", "",
       "fichier tronqué"},
      {"its last line deleted, a line of spaces left", [](const std::string& e) { return Remplace(e, kFin, "   \n"); },
       "1500", "", "fichier tronqué"},
      {"a line no setting reads added", [](const std::string& e) { return e + "VRD MARGE HAUT = 3\n"; }, "1500", "",
       "ligne "},
  };
  return editions;
}

class ReglagesEditesTest : public ReglagesTest {
 protected:
  void SetUp() override {
    ReglagesTest::SetUp();
    SansReglages();
    ASSERT_TRUE(EcrireProfil(*reg, profil, {{"Bilan", {Doc("Actif immobilier", kModule, 1)}}}));
  }
  // The settings file this release writes for a top margin of 2.5 cm and
  // the free text "mon texte", set through the page set-up window and the
  // facade.
  std::string Ecrits() const {
    EXPECT_TRUE(MiseEnPage([](dialogs::PageSetup& s) {
      s.margin_top = 2500;
      return true;
    }));
    EXPECT_TRUE(Vrd::set_data(Vrd::data_texte_a, "mon texte"));
    return ReadWholeFile(fichier);
  }
  // The names of the settings folder.
  std::vector<std::string> Noms() const { return suite::test::AllFolderEntries(reglages); }
};

// What an editor leaves is read by the next session, with no warning and no
// message; a cut file is refused, the user told, the file kept as it is. A
// setting then saved keeps what the edited file gave (a refused file kept
// aside).
TEST_F(ReglagesEditesTest, TheNextSessionReadsWhatAnEditorLeft) {
  for (const Edition& edition : Editions()) {
    SCOPED_TRACE(edition.nom);
    SansReglages();
    const std::string edite = edition.edite(Ecrits());
    WriteWholeFile(fichier, edite);

    Sonde sonde = Relance(fichier);
    EXPECT_EQ(sonde.champs.at("margin_top"), edition.marge);
    EXPECT_EQ(sonde.autres.at("donnee.texte_a"), edition.texte);
    EXPECT_EQ(sonde.champs.at("fichier_garde"), "1");
    if (edition.refus.empty()) {
      EXPECT_TRUE(sonde.warnings.empty()) << sonde.warnings[0];
      EXPECT_TRUE(sonde.dits.empty()) << sonde.dits[0];
    } else {
      const std::string raison = fichier + " (" + edition.refus;
      ASSERT_EQ(sonde.warnings.size(), 1u);
      EXPECT_NE(sonde.warnings[0].find(raison), std::string::npos) << sonde.warnings[0];
      ASSERT_EQ(sonde.dits.size(), 1u) << "the user is not told";
      EXPECT_NE(sonde.dits[0].find(raison), std::string::npos) << sonde.dits[0];
    }

    // A setting saved by a session that met the edited file.
    SettingsAfresh(edite);
    ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_b, "Cabinet Durand"));
    sonde = Relance(fichier);
    EXPECT_EQ(sonde.champs.at("margin_top"), edition.marge);
    EXPECT_EQ(sonde.autres.at("donnee.texte_a"), edition.texte);
    EXPECT_EQ(sonde.autres.at("donnee.texte_b"), "Cabinet Durand");
    EXPECT_TRUE(sonde.warnings.empty()) << sonde.warnings[0];
    if (edition.refus.empty()) {
      EXPECT_EQ(Noms(), std::vector<std::string>{"vrd_config.ini"});
    } else {
      EXPECT_EQ(ReadWholeFile(fichier + ".illisible"), edite);
    }
  }
}

// A session that read the settings whole; an editor then leaves a file that
// cannot be read. The user is told before any save puts another file in its
// place: when the page set-up window opens (then confirmed or cancelled),
// or at the facade's save; told once.
TEST_F(ReglagesEditesTest, AnUnreadableFileIsToldBeforeASaveReplacesIt) {
  enum class Par { fenetre_confirmee, fenetre_annulee, facade };
  for (const Par par : {Par::fenetre_confirmee, Par::fenetre_annulee, Par::facade}) {
    SCOPED_TRACE(static_cast<int>(par));
    SansReglages();
    const std::string edite = Ecrits() + "VRD MARGE HAUT = 3\n";
    WriteWholeFile(fichier, edite);
    wyq::misc::ClearStatements();
    size_t dits_a_l_ouverture = 0;
    std::string fichier_a_l_ouverture;
    if (par == Par::facade) {
      ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_b, "Cabinet Durand"));
    } else {
      MiseEnPage([&](dialogs::PageSetup& s) {
        dits_a_l_ouverture = wyq::misc::StatementsShown();
        fichier_a_l_ouverture = ReadWholeFile(fichier);
        s.margin_left = 3000;
        return par == Par::fenetre_confirmee;
      });
      EXPECT_EQ(dits_a_l_ouverture, 1u) << "the window opened on the settings read before, the user not told";
      EXPECT_EQ(fichier_a_l_ouverture, edite);
    }
    ASSERT_EQ(wyq::misc::StatementsShown(), 1u);
    const wyq::misc::Statement& dit = wyq::misc::Statements()[0];
    EXPECT_NE(dit.text.find(fichier + " (ligne "), std::string::npos) << dit.text;
    EXPECT_EQ(dit.kind, 1);
    if (par == Par::fenetre_annulee) {
      EXPECT_EQ(ReadWholeFile(fichier), edite);
      continue;
    }
    EXPECT_EQ(ReadWholeFile(fichier + ".illisible"), edite);
    // The session kept the settings it had read, and saved its change.
    const Sonde sonde = Relance(fichier);
    EXPECT_EQ(sonde.champs.at("margin_top"), "2500");
    EXPECT_EQ(sonde.autres.at("donnee.texte_a"), "mon texte");
    EXPECT_EQ(sonde.champs.at("margin_left"), par == Par::facade ? "1500" : "3000");
    EXPECT_EQ(sonde.autres.at("donnee.texte_b"), par == Par::facade ? "Cabinet Durand" : "");
  }
}

// Two windows of the host: the other saves a setting, an editor then adds a
// line after the file's last one, and this window saves another setting:
// the other's setting and the line added stay, for this window and the next
// session.
TEST_F(ReglagesEditesTest, AHandEditBetweenTwoWindowsSavesStays) {
  Ecrits();
  suite::test::SecondProcess autre({[] { return Vrd::set_data(Vrd::data_texte_b, "Cabinet Durand"); }});
  ASSERT_TRUE(autre.Step());
  WriteWholeFile(fichier, ReadWholeFile(fichier) + "VRD_MARGE_HAUT=3\r\n \r\n");
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Cabinet Martin"));
  EXPECT_EQ(MiseEnPageVue().margin_top, 3000);
  EXPECT_EQ(wyq::misc::StatementsShown(), 0u);
  const Sonde sonde = Relance(fichier);
  EXPECT_EQ(sonde.champs.at("margin_top"), "3000");
  EXPECT_EQ(sonde.autres.at("donnee.texte_a"), "Cabinet Martin");
  EXPECT_EQ(sonde.autres.at("donnee.texte_b"), "Cabinet Durand");
  EXPECT_TRUE(sonde.warnings.empty()) << sonde.warnings[0];
  EXPECT_EQ(Noms(), std::vector<std::string>{"vrd_config.ini"});
}

}  // namespace
}  // namespace vrd::test
