// A fresh data registry holding report types written by the test, read back
// the way the library stores them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "element_lines.h"
#include "owl/printer.h"
#include "vrdengine/profil_rapports.h"
#include "vrdscreens/scripted_dialogs.h"
#include "ywnkeeper/data_registry.h"

namespace vrdscreens::test {

// The document module the written documents name.
constexpr const char* kReportModule = "vrdscreensdoctest.dll";

// A report type of chapters ("Titre") holding documents ("Titre" > doc).
struct ReportType {
  const char* nom;
  std::vector<std::pair<const char*, std::vector<const char*>>> chapitres;
};

class ReportRegistry {
 public:
  ReportRegistry() {
    EXPECT_TRUE(CreateYwnstore());
    EXPECT_TRUE(GetYwnstore(&reg));
  }
  ~ReportRegistry() {
    if (reg) reg->SelectValue();
    DestroyYwnstore();
  }
  ReportRegistry(const ReportRegistry&) = delete;
  ReportRegistry& operator=(const ReportRegistry&) = delete;

  int32_t Creer(int32_t parent, const std::string& path) {
    int32_t handle = -1;
    EXPECT_EQ(reg->CreateDomain(parent, path.c_str(), &handle), YWN_OK) << path;
    return handle;
  }

  // Writes the report types under "Edition/Dossier", `selection` selected.
  // The documents name the test's document module, which makes no page;
  // with `userPages` they are pages the user added instead, each a page that
  // shows its title.
  void Ecrire(const std::vector<ReportType>& types, int32_t selection = 0, bool userPages = false) {
    using namespace vrdengine::profil;
    const int32_t dossier = Creer(DN_SETUP_HANDLE, kDossier);
    reg->SetDataInteger(dossier, kSelectionRapport, selection);
    const int32_t rapports = Creer(dossier, kRapports);
    int r = 0;
    for (const ReportType& type : types) {
      const int32_t rapport = Creer(rapports, "R" + std::to_string(++r));
      reg->SetDataString(rapport, kNom, type.nom);
      const int32_t elements = Creer(rapport, kElements);
      int c = 0;
      for (const auto& [titre, documents] : type.chapitres) {
        const int32_t chapitre = Creer(elements, "C" + std::to_string(++c));
        reg->SetDataString(chapitre, kTitre, titre);
        const int32_t liste = Creer(chapitre, kElements);
        int d = 0;
        for (const char* document : documents) {
          const int32_t h = Creer(liste, "D" + std::to_string(++d));
          reg->SetDataString(h, kTitre, document);
          if (userPages) {
            reg->SetDataBoolean(h, "PageUtilisateur", true);
          } else {
            reg->SetDataString(h, "Identifiant/NomDll", kReportModule);
            reg->SetDataInteger(h, "Identifiant/Numero", d);
          }
          reg->CloseDomain(h);
        }
        reg->CloseDomain(liste);
        reg->CloseDomain(chapitre);
      }
      reg->CloseDomain(elements);
      reg->CloseDomain(rapport);
    }
    reg->CloseDomain(rapports);
    reg->CloseDomain(dossier);
  }

  // "titre" of each element of report `r` (from 1) as the registry holds it,
  // "(non coché)" after an unticked one, indented by depth.
  std::vector<std::string> Lire(int r) {
    using namespace vrdengine::profil;
    int32_t handle = -1;
    const std::string path = std::string(kDossier) + "/" + kRapports + "/R" + std::to_string(r);
    if (reg->OpenDomain(DN_SETUP_HANDLE, path.c_str(), &handle) != YWN_OK) return {};
    reg->SelectValue();
    std::vector<std::string> out = LignesElements(*reg, handle);
    reg->CloseDomain(handle);
    return out;
  }
  int32_t Selection() {
    using namespace vrdengine::profil;
    int32_t value = -1;
    int32_t dossier = -1;
    if (reg->OpenDomain(DN_SETUP_HANDLE, kDossier, &dossier) != YWN_OK) return value;
    reg->SelectValue();
    reg->GetDataInteger(dossier, kSelectionRapport, &value);
    reg->CloseDomain(dossier);
    return value;
  }

  IDataRegistry* reg = nullptr;
};

// A test of the screens over such a registry: each starts on the machine's
// default printers and leaves no dialog script behind.
class ScreensOverRegistry : public ::testing::Test, protected ReportRegistry {
 protected:
  void SetUp() override {
    ASSERT_NE(reg, nullptr);
    OWL::spooler::RestoreMachine();
  }
  void TearDown() override {
    dialogs::ResetScripts();
    OWL::spooler::RestoreMachine();
  }
};

// Two report types: "Complet" (two chapters) and "Court" (one).
inline const std::vector<ReportType> kReportTypes = {
    {"Complet", {{"Bilan", {"Actif", "Passif"}}, {"Annexe", {"Notes"}}}}, {"Court", {{"Synthèse", {"Résumé"}}}}};

}  // namespace vrdscreens::test
