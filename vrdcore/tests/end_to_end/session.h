// What every end-to-end test of the report component starts from, as a
// host's session starts: its registry holding the component's key, the
// configuration and the printers as on a fresh machine, no window script
// set, and a folder of the test's own where the profile file goes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "owl/printer.h"
#include "registry_fixture.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/cp1252.h"

namespace vrd::test {

class SessionTest : public RegistryTest {
 protected:
  // The host's document module the profiles name.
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

  // One preview of the profile's report worked by `script`, then closed.
  void Apercu(const std::function<void(vrdscreens::dialogs::Preview&)>& script) const {
    namespace dialogs = vrdscreens::dialogs;
    bool ouvert = false;
    dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
      ouvert = true;
      script(preview);
      preview.Command(dialogs::Preview::Close);
    });
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
    EXPECT_TRUE(ouvert);
    dialogs::SetPreviewScript(nullptr);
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

// The lines of `after` that `before` lacks.
inline std::vector<std::string> Nouvelles(std::vector<std::string> before, const std::vector<std::string>& after) {
  std::vector<std::string> nouvelles;
  for (const std::string& line : after) {
    const auto found = std::find(before.begin(), before.end(), line);
    if (found == before.end()) nouvelles.push_back(line);
    else before.erase(found);
  }
  return nouvelles;
}

// Whether the text a tool read back from an output (in UTF-8) holds the
// system's text `cp1252`.
inline bool Contient(const std::string& texte, const std::string& cp1252) {
  return texte.find(wyq::cp1252::ToUtf8(cp1252)) != std::string::npos;
}
// unrtf's text may keep the document's Windows-1252 characters as they are.
inline bool ContientRtf(const std::string& texte, const std::string& cp1252) {
  return Contient(texte, cp1252) || texte.find(cp1252) != std::string::npos;
}

}  // namespace vrd::test
