// What the end-to-end tests of a user's gestures share: a host's registry
// holding the report component's key, the configuration and printers as a
// machine starts, no script set, and a profile report of three documents
// (two in a chapter, one of them of two pages) that the facade runs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "owl/printer.h"
#include "profil_fixture.h"
#include "registry_fixture.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrd::test {

class HoteTest : public RegistryTest {
 protected:
  static constexpr const char* kModule = "vrddocumentstest.dll";

  void SetUp() override {
    RegistryTest::SetUp();
    GlobalConfig::GetInstance().reset();
    OWL::spooler::RestoreMachine();
    vrdscreens::dialogs::ResetScripts();
    dossier = TempFile("hote");
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    int32_t edition = -1;  // the host's registry holds the report component's key
    reg->CreateDomain(DN_SETUP_HANDLE, "Edition", &edition);
    reg->CloseDomain(edition);
    profil = dossier + "/profil.txt";
    const ElementProfil patrimoine =
        Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1), Doc("Projection", kModule, 2)});
    ASSERT_TRUE(EcrireProfil(*reg, profil, {{"Bilan patrimonial", {patrimoine, Doc("Synthèse", kModule, 3)}}}));
  }
  void TearDown() override {
    vrdscreens::dialogs::ResetScripts();
    OWL::spooler::RestoreMachine();
    GlobalConfig::GetInstance().reset();
    std::error_code ignored;
    std::filesystem::remove_all(dossier, ignored);
    RegistryTest::TearDown();
  }

  // The report of the profile file.
  std::unique_ptr<ElementEdition> Profil() const {
    auto edition = std::make_unique<ElementEdition>();
    edition->rapports().set_file(profil);
    return edition;
  }

  // The documents ("Document n") on the pages of the last print job, in
  // their order (empty without a job).
  static std::vector<std::string> DocumentsImprimes() {
    std::vector<std::string> documents;
    if (OWL::spooler::Jobs().empty()) return documents;
    for (const OWL::PrintedPage& page : OWL::spooler::Jobs().back().pages)
      for (const std::string& text : page.texts)
        if (text.rfind("Document ", 0) == 0) documents.push_back(text);
    return documents;
  }

  // The profile's report printed through the facade with the print dialog
  // answered OK: the documents printed.
  std::vector<std::string> Imprime() const {
    vrdscreens::dialogs::SetPrintDialogScript(
        [](vrdscreens::dialogs::PrintDialog& d) { d.Press(vrdscreens::dialogs::PrintDialog::Ok); });
    auto edition = Profil();
    Vrd vrd;
    if (!vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false)) return {};
    return DocumentsImprimes();
  }

  std::string dossier, profil;
};

// The line of a list that reads `text`, -1 when none does.
inline int32_t Ligne(const vrdscreens::dialogs::DocumentList& list, const std::string& text) {
  const std::vector<std::string> lines = list.Lines();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace vrd::test
