// The user's settings file shared with an older release of the suite (another
// host version on the same account): the older release reads every setting
// of a file this release writes, and what it writes back, over that file or
// afresh, this release reads whole; a save of the older release killed
// part-way over this release's file is told as a cut file. The older
// release's reader and writer are kept below exactly as that release has
// them: a fixed reference, never to be brought up to date.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "page_setup_fields.h"
#include "reglages_test.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "vrd/vrd.h"

namespace vrd::test {
namespace {

// The older release's settings file format, as that release reads and
// writes it.
namespace version_anterieure {

using Texts = std::map<std::string, std::string>;

constexpr const char* kHeader = "[vrd_config]";

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\0') out += "\\0";
    else out += c;
  }
  return out;
}

bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '0': out += '\0'; break;
      default: return false;
    }
  }
  return true;
}

bool ValidName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

bool Parse(const std::string& content, Texts& texts, std::string& why) {
  size_t start = 0;
  for (int32_t number = 1; start < content.size(); ++number) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      if (line != kHeader) {
        why = std::string("première ligne autre que ") + kHeader;
        return false;
      }
      continue;
    }
    if (line.empty()) continue;
    const size_t equal = line.find('=');
    std::string value;
    if (equal == std::string::npos || !ValidName(line.substr(0, equal)) || !Unescape(line.substr(equal + 1), value)) {
      why = "ligne " + std::to_string(number) + " illisible";
      return false;
    }
    texts[line.substr(0, equal)] = std::move(value);
  }
  if (content.empty()) {
    why = "fichier vide";
    return false;
  }
  return true;
}

std::string Compose(const Texts& texts) {
  std::string content = std::string(kHeader) + "\n";
  for (const auto& [name, text] : texts) content += name + "=" + Escape(text) + "\n";
  return content;
}

}  // namespace version_anterieure

using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;
using namespace std::string_literals;

class VersionAnterieureTest : public ReglagesTest {
 protected:
  // The texts of the settings file as the older release reads them; the
  // test fails when it cannot.
  version_anterieure::Texts LuParLaVersionAnterieure() const {
    version_anterieure::Texts textes;
    std::string pourquoi;
    EXPECT_TRUE(version_anterieure::Parse(ReadWholeFile(fichier), textes, pourquoi)) << pourquoi;
    return textes;
  }
  // The facade's texts the tests set, as this process reads them.
  static std::map<std::string, std::string> Lus() {
    return {{"VRD_TEXTE_A", Vrd::get_data(Vrd::data_texte_a)},
            {"VRD_TEXTE_B", Vrd::get_data(Vrd::data_texte_b)},
            {"VRD_TEXTE_C", Vrd::get_data(Vrd::data_texte_c)},
            {"VRD_PIED_PAGE_PERSO", Vrd::get_data(Vrd::data_pied_page_perso)},
            {"VRD_OPTION", Vrd::get_etat(Vrd::etat_option) ? "1" : "0"}};
  }
  // Each setting of `modele` (by element name) is in `textes` (an empty
  // text may be written as no line).
  static void Contient(const version_anterieure::Texts& textes, const std::map<std::string, std::string>& modele) {
    for (const auto& [nom, texte] : modele) {
      const auto lu = textes.find(nom);
      EXPECT_EQ(lu == textes.end() ? std::string() : lu->second, texte) << nom;
      EXPECT_TRUE(lu != textes.end() || texte.empty()) << nom;
    }
  }
};

// A file this release writes, read by the older release: every setting is
// there. The older release saves a change of its own over it: the next
// session of this release reads every setting, with no warning, and what
// this release saves then the older release reads whole again.
TEST_F(VersionAnterieureTest, ReadsEverySettingAndWritesBackAFileReadWhole) {
  std::map<std::string, std::string> modele = {{"VRD_TEXTE_A", "Cabinet Martin"},
                                               {"VRD_TEXTE_B", "ligne\nsuivante=\\"},
                                               {"VRD_TEXTE_C", "avant\0apres\r"s},
                                               {"VRD_PIED_PAGE_PERSO", "C:\\dossier\\ A=B"},
                                               {"VRD_OPTION", "1"}};
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, modele["VRD_TEXTE_A"]));
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_b, modele["VRD_TEXTE_B"]));
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_c, modele["VRD_TEXTE_C"]));
  ASSERT_TRUE(Vrd::set_data(Vrd::data_pied_page_perso, modele["VRD_PIED_PAGE_PERSO"]));
  ASSERT_TRUE(Vrd::set_etat(Vrd::etat_option, true));
  version_anterieure::Texts ancien = LuParLaVersionAnterieure();
  Contient(ancien, modele);

  // The older release's save of a change of its own.
  ancien["VRD_TEXTE_B"] = modele["VRD_TEXTE_B"] = "Cabinet Durand";
  WriteWholeFile(fichier, version_anterieure::Compose(ancien));
  const Sonde sonde = Relance(fichier);
  EXPECT_TRUE(sonde.warnings.empty()) << ::testing::PrintToString(sonde.warnings);
  EXPECT_EQ(sonde.autres.at("donnee.texte_a"), "Cabinet Martin");
  EXPECT_EQ(sonde.autres.at("donnee.texte_b"), "Cabinet Durand");
  EXPECT_EQ(sonde.reglages.at("texte_c"), Echappe(modele["VRD_TEXTE_C"]));
  EXPECT_EQ(sonde.champs.at("footer"), Echappe(modele["VRD_PIED_PAGE_PERSO"]));
  EXPECT_EQ(sonde.reglages.at("option"), "1");
  EXPECT_EQ(sonde.champs.at("fichier_garde"), "1");
  EXPECT_EQ(Lus(), modele);  // this session follows it

  // This release saves again over it: still every setting for the older one.
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, modele["VRD_TEXTE_A"] = "Cabinet Dupont"));
  Contient(LuParLaVersionAnterieure(), modele);
  SettingsAfresh(ReadWholeFile(fichier));
  EXPECT_EQ(Lus(), modele);
}

// The older release's save killed part-way over a file this release wrote,
// at each of its bytes, is told as a cut file (no setting read as far as the
// file goes); a file the older release writes afresh is read whole, as it
// was before, and this release's next save keeps it readable by the older
// release.
TEST_F(VersionAnterieureTest, ItsSaveKilledPartWayIsToldAsCut) {
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_a, "Cabinet Martin"));
  ASSERT_TRUE(Vrd::set_etat(Vrd::etat_option, true));
  version_anterieure::Texts ancien = LuParLaVersionAnterieure();
  ancien["VRD_TEXTE_B"] = "Cabinet Durand";
  const std::string entier = version_anterieure::Compose(ancien);
  const std::map<std::string, std::string> defauts = {
      {"VRD_TEXTE_A", ""}, {"VRD_TEXTE_B", ""}, {"VRD_TEXTE_C", ""}, {"VRD_PIED_PAGE_PERSO", ""}, {"VRD_OPTION", "0"}};
  // Cut anywhere before the last line's line break.
  for (size_t taille = 1; taille + 1 < entier.size(); ++taille) {
    SCOPED_TRACE(taille);
    suite::test::LogCapture journal;
    SettingsAfresh(entier.substr(0, taille));
    EXPECT_EQ(Lus(), defauts);
    const auto warnings = journal.Lines("tessaly.vrd", "WARN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find(fichier + " (fichier tronqué)"), std::string::npos) << warnings[0].text;
  }
  SettingsAfresh(entier);
  std::map<std::string, std::string> modele = {{"VRD_TEXTE_A", "Cabinet Martin"},
                                               {"VRD_TEXTE_B", "Cabinet Durand"},
                                               {"VRD_TEXTE_C", ""},
                                               {"VRD_PIED_PAGE_PERSO", ""},
                                               {"VRD_OPTION", "1"}};
  EXPECT_EQ(Lus(), modele);

  // Written afresh by the older release: read as it was, with no warning.
  {
    suite::test::LogCapture journal;
    SettingsAfresh(version_anterieure::Compose({{"VRD_TEXTE_B", "Cabinet Durand"}, {"VRD_OPTION", "1"}}));
    EXPECT_TRUE(journal.Lines("tessaly.vrd", "WARN").empty());
  }
  modele["VRD_TEXTE_A"] = "";
  EXPECT_EQ(Lus(), modele);
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_c, modele["VRD_TEXTE_C"] = "libre"));
  Contient(LuParLaVersionAnterieure(), modele);
}

}  // namespace
}  // namespace vrd::test
