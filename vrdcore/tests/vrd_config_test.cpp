// The facade's numbered switches: which setting each number reaches, that an
// accepted change is saved once, and how a number that is no switch fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "suite/log_capture.h"
#include "vrd_logger.h"
#include "vrd/vrd.h"
#include "suite/files.h"
#include "suite/started_programs.h"
#include "vrdengine/data_edition.h"
#include "vrdengine/dim_page_edition.h"
#include "vrdengine/document_properties.h"
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/page_dims.h"
#include "settings_file.h"

namespace vrd::test {
namespace {

class VrdConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { SettingsAfresh(); }
  void TearDown() override { SettingsAfresh(); }
  static GlobalConfig& config() { return GlobalConfig::GetInstance(); }
  // The line of the element `name` in the settings file the next process
  // reads; empty when there is none (or no file).
  static std::string LineInFile(const std::string& name) {
    std::error_code absent;
    if (!std::filesystem::exists(SettingsFile(), absent)) return {};
    const std::string file = suite::test::ReadWholeFile(SettingsFile());
    const size_t at = file.find("\n" + name + "=");
    return at == std::string::npos ? std::string() : file.substr(at + 1, file.find('\n', at + 1) - at - 1);
  }
};

TEST_F(VrdConfigTest, TextSwitchesReachTheirElementAndSaveOnce) {
  GlobalConfig& c = config();
  const std::pair<Vrd::elt_str, EltConfigText*> cases[] = {
      {Vrd::data_texte_a, &c.texte_a},           {Vrd::data_texte_b, &c.texte_b},
      {Vrd::data_libelle_rtf, &c.libelle_rtf},   {Vrd::data_libelle_pdf, &c.libelle_pdf},
      {Vrd::data_dossier_rtf, &c.dossier_rtf},   {Vrd::data_dossier_pdf, &c.dossier_pdf},
      {Vrd::data_extension_rtf, &c.extension_rtf}, {Vrd::data_extension_pdf, &c.extension_pdf},
      {Vrd::data_pied_page_perso, &c.pied_page_perso},
  };
  for (const auto& [number, element] : cases) {
    const std::string text = "Cabinet Hélène n°" + std::to_string(number) + " €";
    EXPECT_TRUE(Vrd::set_data(number, text)) << number;
    EXPECT_EQ(element->get_str(), text) << number;
    EXPECT_EQ(Vrd::get_data(number), text) << number;
    EXPECT_EQ(EltConfig(element->get_name(), "").get_str(), text) << number << ": saved";
    EXPECT_EQ(LineInFile(element->get_name()), element->get_name() + "=" + text) << number << ": in the file";
  }
  // The word-processing program follows the PDF extension and no switch reaches it.
  EXPECT_EQ(c.programme_traitement_texte.get(), "");
  EXPECT_EQ(c.programme_lecteur_pdf.get(), "");
}

TEST_F(VrdConfigTest, PlainTextAndAliasTable) {
  EXPECT_TRUE(Vrd::set_data(Vrd::data_texte_c, "libre"));
  EXPECT_EQ(config().texte_c, "libre");
  EXPECT_EQ(Vrd::get_data(Vrd::data_texte_c), "libre");
  EXPECT_TRUE(Vrd::set_data(Vrd::data_table_alias, "A=B;C=D"));
  EXPECT_EQ(config().alias_table(), "A=B;C=D");
  EXPECT_EQ(LineInFile("VRD_TEXTE_C"), "VRD_TEXTE_C=libre");
  EXPECT_EQ(LineInFile("VRD_TABLE_ALIAS"), "VRD_TABLE_ALIAS=A=B;C=D");
}

TEST_F(VrdConfigTest, YesNoSwitchesWriteAndReadBack) {
  GlobalConfig& c = config();
  struct Case {
    Vrd::elt_bool number;
    const char* name;  // in the settings file
    bool (*read)(const GlobalConfig&);
  };
  const Case cases[] = {
      {Vrd::etat_export_rtf, "VRD_EXPORT_RTF", [](const GlobalConfig& g) { return g.export_rtf.get(); }},
      {Vrd::etat_export_pdf, "VRD_EXPORT_PDF", [](const GlobalConfig& g) { return g.export_pdf.get(); }},
      {Vrd::etat_option, "VRD_OPTION", [](const GlobalConfig& g) { return g.option; }},
      {Vrd::etat_impression, "VRD_IMPRESSION", [](const GlobalConfig& g) { return g.print_enabled; }},
  };
  for (const Case& k : cases) {
    for (const bool value : {false, true, false}) {
      EXPECT_TRUE(Vrd::set_etat(k.number, value)) << k.number;
      EXPECT_EQ(k.read(c), value) << k.number;
      EXPECT_EQ(Vrd::get_etat(k.number), value) << k.number;
      EXPECT_EQ(LineInFile(k.name), std::string(k.name) + (value ? "=1" : "=0")) << k.number;
    }
  }
  EXPECT_EQ(c.export_rtf.get_str(), "0");
}

TEST_F(VrdConfigTest, ReadOnlySwitchesAnswerTheConfiguration) {
  config().vrd_disponible = false;
  config().couleur.set_str("N");
  EXPECT_FALSE(Vrd::get_etat(Vrd::etat_disponible));
  EXPECT_FALSE(Vrd::get_etat(Vrd::etat_couleur));
  config().vrd_disponible = true;
  config().couleur.set_str("1");
  EXPECT_TRUE(Vrd::get_etat(Vrd::etat_disponible));
  EXPECT_TRUE(Vrd::get_etat(Vrd::etat_couleur));
}

TEST_F(VrdConfigTest, NumbersThatAreNoSwitchFailWithTwoErrorLinesAndNoSave) {
  struct Case {
    const char* name;
    std::function<bool()> call;  // true when the call answered its failure value
    const char* first_line;
    const char* second_line;
  };
  const Case cases[] = {
      {"set_etat 0", [] { return !Vrd::set_etat(Vrd::etat_disponible, false); },
       "vrd::Vrd::set_etat : Element inconnu : 0", "Vrd::set_etat : Element inconnu"},
      {"set_etat 4", [] { return !Vrd::set_etat(Vrd::etat_couleur, false); },
       "vrd::Vrd::set_etat : Element inconnu : 4", "Vrd::set_etat : Element inconnu"},
      {"set_etat 6", [] { return !Vrd::set_etat(static_cast<Vrd::elt_bool>(6), true); },
       "vrd::Vrd::set_etat : Element inconnu : 6", "Vrd::set_etat : Element inconnu"},
      {"get_etat 7", [] { return !Vrd::get_etat(static_cast<Vrd::elt_bool>(7)); },
       "vrd::Vrd::get_etat : Element inconnu : 7", "Vrd::get_etat : Element inconnu"},
      {"get_data 8", [] { return Vrd::get_data(Vrd::data_table_alias).empty(); },
       "str_vrd_to_config : Element inconnu : 8", "Vrd::get_data : Element inconnu"},
      {"get_data 11", [] { return Vrd::get_data(static_cast<Vrd::elt_str>(11)).empty(); },
       "str_vrd_to_config : Element inconnu : 11", "Vrd::get_data : Element inconnu"},
      {"set_data 11", [] { return !Vrd::set_data(static_cast<Vrd::elt_str>(11), "x"); },
       "str_vrd_to_config : Element inconnu : 11", "Vrd::set_data : Element inconnu"},
  };
  config().set_alias_table("alias");
  for (const Case& k : cases) {
    suite::test::LogCapture cap;
    EXPECT_TRUE(k.call()) << k.name;
    const auto lines = cap.Lines(kLogger, "ERROR");
    ASSERT_EQ(lines.size(), 2u) << k.name;
    EXPECT_EQ(lines[0].text, k.first_line) << k.name;
    EXPECT_EQ(lines[1].text, k.second_line) << k.name;
    // The mapping step's line and the guard's are both the facade's.
    EXPECT_EQ(lines[0].file, "src/vrd/vrd") << k.name;
    EXPECT_EQ(lines[1].file, "src/vrd/vrd") << k.name;
  }
  std::error_code absent;
  EXPECT_FALSE(std::filesystem::exists(SettingsFile(), absent)) << "nothing saved";
  EXPECT_FALSE(config().export_rtf.get_str().empty());
}

// A setting that cannot be kept (the settings file would pass what its reader
// takes, alone or with the others; the file cannot be written) is refused:
// the settings stay as they were, in memory and in the file, and the next
// settings are kept as before.
TEST_F(VrdConfigTest, ARefusedSettingLeavesTheSettingsAsTheyWere) {
  GlobalConfig& c = config();
  const std::string huge(size_t{1} << 20, 'x');
  const std::string half(size_t{600} << 10, 'y');
  // What a text switch reads, the alias table included.
  const auto read = [&c](Vrd::elt_str number) {
    return number == Vrd::data_table_alias ? c.alias_table() : Vrd::get_data(number);
  };
  // Too large alone, or with another text of the same size.
  const std::pair<Vrd::elt_str, const std::string*> refused[] = {
      {Vrd::data_texte_a, &half},          {Vrd::data_texte_b, &half},        {Vrd::data_libelle_rtf, &huge},
      {Vrd::data_dossier_pdf, &huge},      {Vrd::data_extension_rtf, &huge},  {Vrd::data_table_alias, &huge},
      {Vrd::data_pied_page_perso, &huge},  {Vrd::data_texte_c, &huge},
  };
  for (const auto& [number, text] : refused) {
    SCOPED_TRACE(number);
    const Vrd::elt_str other = number == Vrd::data_texte_a ? Vrd::data_texte_b : Vrd::data_texte_a;
    ASSERT_TRUE(Vrd::set_data(other, text == &half ? half : ""));
    ASSERT_TRUE(Vrd::set_data(number, "avant"));
    const std::string file = suite::test::ReadWholeFile(SettingsFile());
    EXPECT_FALSE(Vrd::set_data(number, *text));
    // Compared by size first: a refused text is too long to print.
    EXPECT_EQ(read(number).size(), 5u);
    EXPECT_TRUE(read(number) == "avant");
    EXPECT_TRUE(suite::test::ReadWholeFile(SettingsFile()) == file) << "the settings file changed";
    // The settings that follow are kept.
    EXPECT_TRUE(Vrd::set_etat(Vrd::etat_export_pdf, false));
    EXPECT_TRUE(Vrd::set_data(number, "après"));
    EXPECT_EQ(read(number), "après");
    EXPECT_NE(suite::test::ReadWholeFile(SettingsFile()).find("=après\n"), std::string::npos);
    EXPECT_TRUE(Vrd::set_etat(Vrd::etat_export_pdf, true));
    EXPECT_TRUE(Vrd::set_data(other, ""));
  }

  // A settings file that cannot be written: no switch changes.
  const std::string home = std::getenv("XDG_CONFIG_HOME");
  const std::string blocked = suite::test::TempFile("vrd", "fichier");
  suite::test::WriteWholeFile(blocked, "pas un dossier");
  setenv("XDG_CONFIG_HOME", (blocked + "/config").c_str(), 1);
  const bool option = c.option;
  const std::string pdf = Vrd::get_data(Vrd::data_libelle_pdf);
  EXPECT_FALSE(Vrd::set_etat(Vrd::etat_option, !option));
  EXPECT_EQ(Vrd::get_etat(Vrd::etat_option), option);
  EXPECT_FALSE(Vrd::set_etat(Vrd::etat_export_rtf, false));
  EXPECT_TRUE(Vrd::get_etat(Vrd::etat_export_rtf));
  EXPECT_FALSE(Vrd::set_data(Vrd::data_libelle_pdf, "Portable"));
  EXPECT_EQ(Vrd::get_data(Vrd::data_libelle_pdf), pdf);
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  std::remove(blocked.c_str());
  EXPECT_TRUE(Vrd::set_etat(Vrd::etat_option, !option));
  EXPECT_EQ(Vrd::get_etat(Vrd::etat_option), !option);
  const std::string written = suite::test::ReadWholeFile(SettingsFile());
  EXPECT_EQ(written.find("Portable"), std::string::npos);
  EXPECT_NE(written.find("VRD_EXPORT_RTF=1\n"), std::string::npos);
}

TEST_F(VrdConfigTest, PageDressingGoesToThePageGeometryAndTheDocumentProperties) {
  GlobalConfig& c = config();
  c.marge_haut.set("2,5");
  c.marge_gauche.set("1.2");
  c.premier_numero_page.set(3);
  c.numerotation_pages.set(false);
  c.texte_entete.set("Cabinet Dupré");
  c.blanc_sur_noir.set(true);
  Vrd::set_data(Vrd::data_pied_page_perso, "Document confidentiel");
  const std::string pied = suite::test::TempFile("vrd", "pied.xml");
  suite::test::WriteWholeFile(pied, "<pied>\n  <texte>Edité le %VRD_DATE%</texte>\n</pied>\n");
  DataEditionImpl::getInstance()->SetValue("VRD_DATE", "13/12/2026", "");

  // Footers are read in the document properties' footer style.
  TDocumentProperties& props = TDocumentProperties::getInstance();
  props.setFooterStyle("Pied discret");

  const struct {
    bool entete;
    int32_t mode;
    std::string xml;
    const char* header;
    const char* footer;
  } cases[] = {
      {false, 0, pied, "", ""},                                   // no footer whatever the texts
      {true, 1, pied, "Cabinet Dupré", "Edité le 13/12/2026"},    // the footer file, expanded
      {true, 1, pied + ".absent", "Cabinet Dupré", ""},           // a footer file that cannot be read
      {true, 1, "", "Cabinet Dupré", "Document confidentiel"},    // no file named: the template
      {true, 2, pied, "Cabinet Dupré", "Document confidentiel"},  // the template (the engine's own here)
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.mode);
    SCOPED_TRACE(k.xml);
    c.entete.set(k.entete);
    c.mode_pied_page.set(k.mode);
    c.pied_page_xml.set(k.xml);
    const int32_t notifications = props.Notifications();
    const vrdengine::PrintFlags flags = vrdengine::AppliqueDimPageEdition();
    EXPECT_EQ(props.Notifications(), notifications + 1);
    EXPECT_EQ(props.getHeaderContent(), k.header);
    EXPECT_EQ(props.getFooterContent(), k.footer);
    EXPECT_EQ(props.getFooter().style, "Pied discret");
    EXPECT_EQ(props.get_start_page_number(), 3);
    EXPECT_FALSE(props.getNumberPages());
    EXPECT_TRUE(flags.BlancSurNoir);
    EXPECT_TRUE(flags.Color);
    EXPECT_EQ(PageDims::GetInstance().get_margin_top().hmm(), 2500);
    EXPECT_EQ(PageDims::GetInstance().get_margin_left().hmm(), 1200);
    EXPECT_EQ(PageDims::GetInstance().get_margin_Footer().hmm(), 1000);
  }
  TDocumentProperties::getInstance().reset();
  PageDims::GetInstance() = PageDims();
  DataEditionImpl::FreeInstance();
}

// A footer file that is a named pipe another program holds open gives no
// footer, at once, and the descriptor its read opened never reaches a
// program that a host thread starts meanwhile. Before, the output waited on
// the pipe through an ifstream whose descriptor every program started
// meanwhile inherited.
TEST_F(VrdConfigTest, AFooterFileThatIsAPipeGivesNoFooterAndNoDescriptorAway) {
  GlobalConfig& c = config();
  const std::string pied = suite::test::TempFile("vrd", "pied.xml");
  c.mode_pied_page.set(1);
  c.pied_page_xml.set(pied);
  TDocumentProperties& props = TDocumentProperties::getInstance();
  props.setFooterContent("ancien pied");
  EXPECT_FALSE(suite::test::PipeReachesStartedProgram(pied, [] { vrdengine::AppliqueDimPageEdition(); }));
  EXPECT_EQ(props.getFooterContent(), "");
  TDocumentProperties::getInstance().reset();
  PageDims::GetInstance() = PageDims();
  DataEditionImpl::FreeInstance();
}

}  // namespace
}  // namespace vrd::test
