// The printed-file preferences and the report-type choice saved into the
// report trees of the data registry, read back from it afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_OWL/ParamEditionDlg.h"
#include "vrdengine/profil_rapports.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"
#include "ywnkeeper/data_registry.h"

namespace {

using namespace vrdengine::profil;

constexpr const char* kModule = "vrdscreensdoctest.dll";

// A report type of chapters ("Titre") holding documents ("Titre" > doc).
struct Type {
  const char* nom;
  std::vector<std::pair<const char*, std::vector<const char*>>> chapitres;
};

class PreferencesRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateYwnstore());
    ASSERT_TRUE(GetYwnstore(&reg));
  }
  void TearDown() override {
    vrdscreens::dialogs::ResetScripts();
    reg->SelectValue();
    DestroyYwnstore();
  }

  int32_t Creer(int32_t parent, const std::string& path) {
    int32_t handle = -1;
    EXPECT_EQ(reg->CreateDomain(parent, path.c_str(), &handle), YWN_OK) << path;
    return handle;
  }

  // Writes the report types under "Edition/Dossier", `selection` selected.
  void Ecrire(const std::vector<Type>& types, int32_t selection = 0) {
    const int32_t dossier = Creer(DN_SETUP_HANDLE, kDossier);
    reg->SetDataInteger(dossier, kSelectionRapport, selection);
    const int32_t rapports = Creer(dossier, kRapports);
    int r = 0;
    for (const Type& type : types) {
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
          reg->SetDataString(h, "Identifiant/NomDll", kModule);
          reg->SetDataInteger(h, "Identifiant/Numero", d);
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
    std::vector<std::string> out;
    int32_t handle = -1;
    const std::string path = std::string(kDossier) + "/" + kRapports + "/R" + std::to_string(r);
    if (reg->OpenDomain(DN_SETUP_HANDLE, path.c_str(), &handle) != YWN_OK) return out;
    reg->SelectValue();
    LireElements(handle, "", out);
    reg->CloseDomain(handle);
    return out;
  }
  void LireElements(int32_t parent, const std::string& indent, std::vector<std::string>& out) {
    int32_t elements = -1;
    if (reg->OpenDomain(parent, kElements, &elements) != YWN_OK) return;
    for (int32_t i = 0;; ++i) {
      int32_t h = -1;
      if (reg->OpenChildDomainAt(elements, "", i, &h) != YWN_OK) break;
      char titre[256] = {};
      reg->GetDataString(h, kTitre, titre, sizeof titre);
      bool coche = true;
      reg->GetDataBoolean(h, kPresenceUser, &coche);
      out.push_back(indent + titre + (coche ? "" : " (non coché)"));
      LireElements(h, indent + "  ", out);
      reg->CloseDomain(h);
    }
    reg->CloseDomain(elements);
  }
  int32_t Selection() {
    int32_t value = -1;
    int32_t dossier = -1;
    if (reg->OpenDomain(DN_SETUP_HANDLE, kDossier, &dossier) != YWN_OK) return value;
    reg->SelectValue();
    reg->GetDataInteger(dossier, kSelectionRapport, &value);
    reg->CloseDomain(dossier);
    return value;
  }

  // Runs `script` on the dialog 2050 that opens next.
  static void Script(std::function<void(TParamEditionDlg&)> script) {
    vrdscreens::dialogs::SetPreferencesScript([script = std::move(script)](vrdscreens::dialogs::PreferencesDialog&) {
      ASSERT_NE(TParamEditionDlg::Open(), nullptr);
      script(*TParamEditionDlg::Open());
    });
  }
  // Runs dialog 2050 of `client` with `script`.
  static void Preferences(TClientPrint& client, std::function<void(TParamEditionDlg&)> script) {
    Script(std::move(script));
    LanceParamEditionDlg(&client);
  }

  IDataRegistry* reg = nullptr;
  OWL::TWindow parent{nullptr};
};

const std::vector<Type> kTypes = {{"Complet", {{"Bilan", {"Actif", "Passif"}}, {"Annexe", {"Notes"}}}},
                                  {"Court", {{"Synthèse", {"Résumé"}}}}};

TEST_F(PreferencesRegistry, OkSavesTheEditedReportAndCancelSavesNothing) {
  Ecrire(kTypes);
  const std::vector<std::string> avant = Lire(1);
  void* param = EditionInitialiserAutonome(nullptr, false);
  // Cancel: the registry is left as it was.
  Script([](TParamEditionDlg& d) {
    d.EvCommand(TParamEditionDlg::IDC_UNCHECK_ALL);
    d.EvCommand(OWL::IDCANCEL);
  });
  EXPECT_EQ(EditionOuvreSelectionTypeRapport(nullptr, param), 0);
  EXPECT_EQ(Lire(1), avant);
  // OK after unticking everything and retitling "Annexe".
  bool ouvert = false;
  Script([&](TParamEditionDlg& d) {
    ouvert = true;
    TListBoxParam& list = d.Liste();
    ASSERT_EQ(list.GetCount(), 2);  // the chapters, folded
    d.EvCommand(TParamEditionDlg::IDC_UNCHECK_ALL);
    list.SetSelIndex(1);
    d.EvCommand(TParamEditionDlg::IDC_TITRE);
    ASSERT_TRUE(d.Editeur().Editing());
    d.Editeur().SetText("Annexes");
    d.EvCommand(OWL::IDOK);
    d.EvCommand(OWL::IDOK);
  });
  EXPECT_EQ(EditionOuvreSelectionTypeRapport(nullptr, param), 0);
  EditionLibererAutonome(param);
  EXPECT_TRUE(ouvert);
  EXPECT_EQ(Lire(1), (std::vector<std::string>{"Bilan (non coché)", "  Actif (non coché)", "  Passif (non coché)",
                                               "Annexes (non coché)", "  Notes (non coché)"}));
  EXPECT_EQ(Lire(2), (std::vector<std::string>{"Synthèse", "  Résumé"}));
}

TEST_F(PreferencesRegistry, BackToDefaultRestoresTheFirstSavedTreeAndOkSavesIt) {
  Ecrire(kTypes);
  TClientPrint client(&parent, nullptr);
  Preferences(client, [](TParamEditionDlg& d) {
    d.EvCommand(TParamEditionDlg::IDC_UNCHECK_ALL);
    d.EvCommand(OWL::IDOK);
  });
  EXPECT_EQ(Lire(1), (std::vector<std::string>{"Bilan (non coché)", "  Actif (non coché)", "  Passif (non coché)",
                                               "Annexe (non coché)", "  Notes (non coché)"}));
  Preferences(client, [&](TParamEditionDlg& d) {
    d.EvCommand(TParamEditionDlg::IDC_PAR_DEFAUT);
    EXPECT_EQ(d.Liste().GetCount(), 2);
    EXPECT_EQ(d.Liste().ElementAt(0)->GetParent(), client.GetRoot());
    EXPECT_EQ(d.Liste().ElementAt(0)->GetEtatSelectionEx(true), 1);
    d.EvCommand(OWL::IDOK);
  });
  EXPECT_EQ(Lire(1), (std::vector<std::string>{"Bilan", "  Actif", "  Passif", "Annexe", "  Notes"}));
  EXPECT_EQ(client.GetRoot(), client.ListEdition->Racine);
}

TEST_F(PreferencesRegistry, PresenceOfReportTypesFollowsTheRegistry) {
  EXPECT_FALSE(TClientPrint::PresenceTypeRapport());
  Ecrire({});
  EXPECT_FALSE(TClientPrint::PresenceTypeRapport());
  reg->RemoveKey(DN_SETUP_HANDLE, kDossier);
  Ecrire(kTypes);
  EXPECT_TRUE(TClientPrint::PresenceTypeRapport());
}

TEST_F(PreferencesRegistry, TheReportTypeChosenIsSavedWhenTheWindowCloses) {
  const struct {
    bool ouverture_dialogue;
    int32_t attendu;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ouverture_dialogue);
    reg->RemoveKey(DN_SETUP_HANDLE, kDossier);
    Ecrire(kTypes, 0);
    {
      TClientPrint client(&parent, false, "100", nullptr, false, nullptr, c.ouverture_dialogue, false);
      client.ReInitListeDoc(1);
      EXPECT_EQ(client.GetRoot()->GetName(), "Court");
    }
    EXPECT_EQ(Selection(), c.attendu);
  }
}

TEST_F(PreferencesRegistry, TheSelectionChangedInTheWindowIsSavedWhenItCloses) {
  Ecrire(kTypes);
  {
    TClientPrint client(&parent, false, "100", nullptr, false, nullptr, false, false);
    ASSERT_NE(client.GetRoot(), nullptr);
    client.GetRoot()->GetFirstChild()->SetEtatSelectionArbre(false, true);
  }
  EXPECT_EQ(Lire(1), (std::vector<std::string>{"Bilan (non coché)", "  Actif (non coché)", "  Passif (non coché)",
                                               "Annexe", "  Notes"}));
  // The changed report keeps its first tree as its default; the one left as
  // it was is not rewritten.
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Edition/Dossier/Rapports/R1/Defaut"), YWN_OK);
  EXPECT_NE(reg->ExistKey(DN_SETUP_HANDLE, "Edition/Dossier/Rapports/R2/Defaut"), YWN_OK);
}

}  // namespace
