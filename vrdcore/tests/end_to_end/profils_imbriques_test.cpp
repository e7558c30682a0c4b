// Two clients' profiles in one host session: while client A's report is
// previewed, printed or its printed-file preferences are open, the host's
// code (a gesture in that window) runs a report of client B's, a profile
// read and written back by a report list, a chart preview or a report built
// by program. Each run reads and writes its own profile only: once the inner
// run is over the registry holds A's keys as they were, A's run goes on with
// A's report, and each profile file holds its own client's reports.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "element_lines.h"
#include "figure_test.h"
#include "hote.h"
#include "vrd/liste_rapport_ref.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "vrd/vrdteechart.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/profile_reg.h"

namespace vrd::test::profils {
namespace {

namespace dialogs = vrdscreens::dialogs;

// Client A's run, inside which the host's code runs.
enum class Externe { apercu, impression, preferences, apercu_manuel };
// What the host's code runs.
enum class Interne { impression, apercu, preferences, rtf_direct, liste, graphique, manuel };

const char* Nom(Externe e) {
  static const char* const noms[] = {"aperçu de A", "impression de A", "préférences de A", "aperçu manuel"};
  return noms[static_cast<int>(e)];
}
const char* Nom(Interne i) {
  static const char* const noms[] = {"impression de B", "aperçu de B",   "préférences de B", "RTF direct de B",
                                     "liste de B",      "graphique",     "rapport manuel"};
  return noms[static_cast<int>(i)];
}

class ProfilsImbriquesTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    profil_b = dossier + "/client_b.txt";
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Rapport A1", {Doc("Actif immobilier", kModule, 1), Doc("Projection", kModule, 2)}},
                              {"Rapport A2", {Doc("Synthèse", kModule, 3)}}}));
    ASSERT_TRUE(EcrireProfil(*reg, profil_b, {{"Rapport B", {Doc("Budget", kModule, 4)}}}));
    ecrit_a = ReadWholeFile(profil);
    ecrit_b = ReadWholeFile(profil_b);
    dialogs::SetSaveScript([this](const dialogs::SaveRequest&) { return dossier + "/sortie.rtf"; });
    dialogs::SetPrintDialogScript([this](dialogs::PrintDialog& d) {
      if (!dedans) Hote();
      d.Press(dialogs::PrintDialog::Ok);
    });
    dialogs::SetPreviewScript([this](dialogs::Preview& apercu) {
      if (!dedans) Hote();
      apercu.Command(dialogs::Preview::Close);
    });
    dialogs::SetPreferencesScript([this](dialogs::PreferencesDialog& d) {
      if (!dedans) Hote();
      d.Press(dialogs::PreferencesDialog::Ok);
    });
  }

  // The host's code inside A's run: B's run, then what the registry holds.
  void Hote() {
    if (fait) return;
    fait = true;
    const std::string avant = ExportText("Edition/Dossier");
    const std::vector<std::string> cles_avant = ClesEdition();
    dedans = true;
    Vrd vrd;
    auto edition = std::make_unique<ElementEdition>();
    edition->rapports().set_file(profil_b);
    RapportManuel manuel("Edition simulateur");
    manuel.add_document("Budget", kModule, 4, RapportManuel::integre, RapportManuel::toujours);
    switch (interne) {
      case Interne::impression:
        reponse_interne = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "B", "Martin", false, false);
        imprime_interne = DocumentsImprimes();
        break;
      case Interne::apercu:
        reponse_interne = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "B", "Martin", false, false);
        break;
      case Interne::preferences: reponse_interne = vrd.modification_rapport(nullptr, *edition); break;
      case Interne::rtf_direct:
        reponse_interne = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_rtf, "B", "Martin", false, true);
        break;
      case Interne::liste: {
        ListeRapportRef liste;
        reponse_interne = liste.load(profil_b);
        liste.select_rapport(0);
        break;
      }
      case Interne::graphique:
        VRDCHART::PreviewChart(nullptr, boost::shared_ptr<const WYQCHART::TFigure>(new Figure), "Graphique");
        reponse_interne = true;
        break;
      case Interne::manuel:
        reponse_interne = vrd.lance_traitement(nullptr, manuel, Vrd::sortie_impression, "B", "Martin", false, false);
        imprime_interne = DocumentsImprimes();
        break;
    }
    dedans = false;
    cles_rendues = ExportText("Edition/Dossier") == avant && ClesEdition() == cles_avant;
  }

  // The keys under "Edition" but the chart's figure, which a chart preview
  // writes and gives back as it was.
  std::vector<std::string> ClesEdition() {
    std::vector<std::string> noms;
    int32_t edition = -1;
    if (reg->OpenDomain(DN_SETUP_HANDLE, "Edition", &edition) != YWN_OK) return noms;
    int32_t nombre = 0;
    reg->GetNbChildDomains(edition, nullptr, &nombre);
    for (int32_t i = 0; i < nombre; ++i) {
      int32_t cle = -1;
      char nom[256] = {};
      if (reg->OpenChildDomainAt(edition, nullptr, i, &cle) != YWN_OK) continue;
      reg->GetDomainName(cle, nom, sizeof nom);
      reg->CloseDomain(cle);
      if (std::string(nom) != "FigurePtr") noms.push_back(nom);
    }
    reg->CloseDomain(edition);
    return noms;
  }

  // A's run; its answer.
  bool LanceExterne() {
    auto edition = Profil();
    RapportManuel manuel("Bilan");
    manuel.add_document("Synthèse", kModule, 3, RapportManuel::integre, RapportManuel::toujours);
    Vrd vrd;
    switch (externe) {
      case Externe::apercu:
        return vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "A", "Dupont", false, false);
      case Externe::impression:
        return vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "A", "Dupont", false, false);
      case Externe::preferences: return vrd.modification_rapport(nullptr, *edition);
      case Externe::apercu_manuel:
        return vrd.lance_traitement(nullptr, manuel, Vrd::sortie_apercu, "A", "Dupont", false, false);
    }
    return false;
  }

  void Un(Externe e, Interne i) {
    externe = e;
    interne = i;
    fait = dedans = cles_rendues = false;
    reponse_interne.reset();
    imprime_interne.clear();
    OWL::spooler::RestoreMachine();
    WriteWholeFile(profil, ecrit_a);
    WriteWholeFile(profil_b, ecrit_b);
    reg->RemoveKey(DN_SETUP_HANDLE, "Edition/Dossier");

    EXPECT_TRUE(LanceExterne());
    ASSERT_TRUE(fait);
    EXPECT_EQ(reponse_interne, std::optional<bool>(true));
    EXPECT_TRUE(cles_rendues);  // the registry as the inner run found it
    // The inner run printed its own report; A's print, after it, A's.
    if (i == Interne::impression || i == Interne::manuel) {
      EXPECT_EQ(imprime_interne, std::vector<std::string>{"Document 4"});
    }
    if (e == Externe::impression) {
      EXPECT_EQ(DocumentsImprimes(), (std::vector<std::string>{"Document 1", "Document 2", "Document 2"}));
    }
    ChaqueProfilTientSesRapports();
  }

  // Each profile file holds its own client's reports only.
  void ChaqueProfilTientSesRapports() const {
    EXPECT_EQ(Vrd::getListeRapport(profil), (std::vector<std::string>{"Rapport A1", "Rapport A2"}));
    EXPECT_EQ(Vrd::getListeRapport(profil_b), std::vector<std::string>{"Rapport B"});
    for (const std::string* fichier : {&profil, &profil_b}) {
      const std::string texte = ReadWholeFile(*fichier);
      EXPECT_EQ(texte.find("RapportTemporaire"), std::string::npos) << *fichier;
      EXPECT_EQ(texte.find(fichier == &profil ? "Budget" : "Projection"), std::string::npos) << *fichier;
    }
  }

  std::string profil_b, ecrit_a, ecrit_b;
  Externe externe = Externe::apercu;
  Interne interne = Interne::impression;
  bool fait = false, dedans = false, cles_rendues = false;
  std::optional<bool> reponse_interne;
  std::vector<std::string> imprime_interne;
};

TEST_F(ProfilsImbriquesTest, EachRunReadsAndWritesItsOwnProfileOnly) {
  for (const Externe e : {Externe::apercu, Externe::impression, Externe::preferences, Externe::apercu_manuel})
    for (const Interne i : {Interne::impression, Interne::apercu, Interne::preferences, Interne::rtf_direct,
                            Interne::liste, Interne::graphique, Interne::manuel}) {
      SCOPED_TRACE(std::string(Nom(e)) + " / " + Nom(i));
      Un(e, i);
      if (HasFatalFailure()) return;
    }
}

// Inner runs that fail (a profile that cannot be read, a kind of output
// that does not exist) and a run three deep give the keys back all the same,
// each level its own.
TEST_F(ProfilsImbriquesTest, FailingInnerRunsAndRunsThreeDeepGiveTheKeysBack) {
  const std::string profil_c = dossier + "/client_c.txt";
  ASSERT_TRUE(EcrireProfil(*reg, profil_c, {{"Rapport C", {Doc("Synthèse", kModule, 3)}}}));
  const auto edition = [](const std::string& fichier) {
    auto e = std::make_unique<ElementEdition>();
    e->rapports().set_file(fichier);
    return e;
  };
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  // The preview's script of each level, outermost first.
  std::vector<std::function<void()>> niveaux;
  size_t niveau = 0;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    if (niveau < niveaux.size()) niveaux[niveau++]();
    apercu.Command(dialogs::Preview::Close);
  });
  std::vector<bool> rendues;
  // Runs `interne` and notes whether the registry's keys came back.
  const auto dedans = [&](const std::function<void()>& interne) {
    const std::string avant = ExportText("Edition/Dossier");
    const std::vector<std::string> cles = ClesEdition();
    interne();
    rendues.push_back(ExportText("Edition/Dossier") == avant && ClesEdition() == cles);
  };
  Vrd vrd;
  niveaux = {[&] {
               dedans([&] {
                 EXPECT_FALSE(vrd.lance_traitement(nullptr, *edition(dossier + "/absent.txt"), Vrd::sortie_impression,
                                                   "B", "Martin", false, false));
               });
               dedans([&] {
                 EXPECT_FALSE(vrd.lance_traitement(nullptr, *edition(profil_b), static_cast<Vrd::type_sortie>(7), "B",
                                                   "Martin", false, false));
               });
               dedans([&] {
                 EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition(profil_b), Vrd::sortie_apercu, "B", "Martin",
                                                  false, false));
               });
             },
             [&] {
               dedans([&] {
                 EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition(profil_c), Vrd::sortie_impression, "C", "Durand",
                                                  false, false));
                 EXPECT_EQ(DocumentsImprimes(), std::vector<std::string>{"Document 3"});
               });
             }};
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *Profil(), Vrd::sortie_apercu, "A", "Dupont", false, false));
  EXPECT_EQ(niveau, 2u);
  EXPECT_EQ(rendues, std::vector<bool>(4, true));
  EXPECT_EQ(Vrd::getListeRapport(profil), (std::vector<std::string>{"Rapport A1", "Rapport A2"}));
  EXPECT_EQ(ReadWholeFile(profil_b), ecrit_b);  // the failed run wrote nothing
  EXPECT_EQ(Vrd::getListeRapport(profil_c), std::vector<std::string>{"Rapport C"});
}

// Each inner run gives back the very tree it put aside: not a tree left
// under the name it chose (by the host, or by a run that could not give its
// own back), nor one the host holds under the name the next run would
// choose; a tree the host renames meanwhile comes back all the same, and
// cannot be removed while it is aside. Trees left under those names go once
// no run keeps them aside and no one holds them.
TEST_F(ProfilsImbriquesTest, EachInnerRunGivesBackTheTreeItPutAside) {
  const std::string profil_c = dossier + "/client_c.txt";
  ASSERT_TRUE(EcrireProfil(*reg, profil_c, {{"Rapport C", {Doc("Synthèse", kModule, 3)}}}));
  const auto edition = [](const std::string& fichier) {
    auto e = std::make_unique<ElementEdition>();
    e->rapports().set_file(fichier);
    return e;
  };
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  std::vector<std::function<void()>> niveaux;  // the preview's script of each level, outermost first
  size_t niveau = 0;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    if (niveau < niveaux.size()) niveaux[niveau++]();
    apercu.Command(dialogs::Preview::Close);
  });
  // The keys under "Edition" but the run's own tree.
  const auto a_cote = [this] {
    std::vector<std::string> noms;
    for (const std::string& nom : ClesEdition())
      if (nom != "Dossier") noms.push_back(nom);
    return noms;
  };
  for (const char* perime : {"Edition/Dossier (englobant 2)/Périmé", "Edition/Dossier (englobant 3)/Périmé"})
    ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, perime, 1), YWN_OK);
  Vrd vrd;
  std::string arbre_a, arbre_b;
  bool a_rendu = false, b_rendu = false;
  niveaux = {[&] {  // in A's preview: B's preview
               arbre_a = ExportText("Edition/Dossier");
               EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition(profil_b), Vrd::sortie_apercu, "B", "Martin",
                                                false, false));
               a_rendu = ExportText("Edition/Dossier") == arbre_a;
             },
             [&] {  // in B's preview: the host renames what is aside, holds a key, and prints C
               arbre_b = ExportText("Edition/Dossier");
               const std::vector<std::string> noms = a_cote();
               EXPECT_EQ(noms, std::vector<std::string>{"Dossier (englobant 2)"});
               for (const std::string& nom : noms) {
                 const std::string renommee = "Edition/Renommée " + nom;
                 EXPECT_EQ(reg->RenameKey(DN_SETUP_HANDLE, ("Edition/" + nom).c_str(), ("Renommée " + nom).c_str()),
                           YWN_OK);
                 EXPECT_NE(reg->RemoveKey(DN_SETUP_HANDLE, renommee.c_str()), YWN_OK);
               }
               int32_t tenue = -1;
               ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Edition/Dossier (englobant 3)", &tenue), YWN_OK);
               EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition(profil_c), Vrd::sortie_impression, "C", "Durand",
                                                false, false));
               EXPECT_EQ(DocumentsImprimes(), std::vector<std::string>{"Document 3"});
               b_rendu = ExportText("Edition/Dossier") == arbre_b;
               reg->CloseDomain(tenue);
             }};
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *Profil(), Vrd::sortie_apercu, "A", "Dupont", false, false));
  EXPECT_EQ(niveau, 2u);
  EXPECT_TRUE(a_rendu);
  EXPECT_TRUE(b_rendu);
  EXPECT_EQ(ExportText("Edition/Dossier"), arbre_a);
  EXPECT_EQ(a_cote(), std::vector<std::string>{});
  EXPECT_EQ(Vrd::getListeRapport(profil), (std::vector<std::string>{"Rapport A1", "Rapport A2"}));
  EXPECT_EQ(Vrd::getListeRapport(profil_b), std::vector<std::string>{"Rapport B"});
}

// The host's code inside client B's preview, itself inside client A's, holds
// B's tree and every name that B's run would put a held tree aside under:
// as B's run ends, A's tree comes back all the same, A's run goes on with
// it and saves what the user unticks afterwards, and the host's keys stay
// valid, B's tree among them under a name of its own.
TEST_F(ProfilsImbriquesTest, TheEnclosingTreeComesBackWhateverNamesTheHostHolds) {
  constexpr int kNoms = 64;
  std::vector<int32_t> tenues;
  bool dans_b = false;
  bool reponse_b = false;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    if (dans_b) {
      for (int n = 1; n <= kNoms; ++n) {
        int32_t tenue = -1;
        const std::string nom = "Edition/Dossier (tenu " + std::to_string(n) + ")";
        ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, nom.c_str(), &tenue), YWN_OK);
        tenues.push_back(tenue);
      }
      int32_t arbre_b = -1;
      ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier", &arbre_b), YWN_OK);
      tenues.push_back(arbre_b);
    } else {
      dans_b = true;
      auto edition = std::make_unique<ElementEdition>();
      edition->rapports().set_file(profil_b);
      Vrd vrd_b;
      reponse_b = vrd_b.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "B", "Martin", false, false);
      dans_b = false;
      apercu.List().ToggleCheck(Ligne(apercu.List(), "Projection"));
    }
    apercu.Command(dialogs::Preview::Close);
  });
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *Profil(), Vrd::sortie_apercu, "A", "Dupont", false, false));
  EXPECT_TRUE(reponse_b);
  ASSERT_EQ(tenues.size(), static_cast<size_t>(kNoms + 1));
  // A's tree in place, and in A's file the user's untick.
  EXPECT_NE(ExportText("Edition/Dossier").find("Rapport A1"), std::string::npos);
  reg->RemoveKey(DN_SETUP_HANDLE, "Lecture");
  ASSERT_TRUE(TWqrProfileReg::ImportYwnstore(profil.c_str(), "Lecture"));
  int32_t premier = -1;
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Lecture/Dossier/Rapports/R1", &premier), YWN_OK);
  EXPECT_EQ(vrdscreens::test::LignesElements(*reg, premier),
            (std::vector<std::string>{"Actif immobilier", "Projection (non coché)"}));
  reg->CloseDomain(premier);
  EXPECT_EQ(ReadWholeFile(profil_b), ecrit_b);
  // The host's keys, B's tree under the first name free.
  char nom[64] = {};
  EXPECT_EQ(reg->GetDomainName(tenues.back(), nom, sizeof nom), YWN_OK);
  EXPECT_EQ(std::string(nom), "Dossier (tenu " + std::to_string(kNoms + 1) + ")");
  EXPECT_NE(ExportText("Edition/" + std::string(nom)).find("Rapport B"), std::string::npos);
  for (const int32_t tenue : tenues) EXPECT_EQ(reg->CloseDomain(tenue), YWN_OK);
}

// Keys the host holds open in the registry, opened outside any run or by its
// code inside a preview of A's (of its profile's report, or of a report of
// A's built by program) and kept: a run of client B's that follows (or
// runs inside that preview) cannot remove that tree; it puts it aside and
// goes on with B's profile. Each profile file holds its own client's reports after the
// run, and the host's key stays valid.
TEST_F(ProfilsImbriquesTest, KeysTheHostHoldsNeverTakeARunsProfile) {
  enum Quand { avant, dans_a, dans_a_puis_b_dedans };
  enum Run { apercu, impression, preferences, rtf_direct, fenetre_rtf, liste, graphique, manuel };
  const char* const quands[] = {"tenue avant", "ouverte dans un aperçu", "ouverte dans un aperçu, B dedans"};
  const char* const runs[] = {"aperçu",  "impression", "préférences", "RTF direct",
                              "fenêtre RTF", "liste",  "graphique",   "rapport manuel"};
  const char* const cles[] = {"Edition", "Edition/Dossier", "Edition/Dossier/Rapports",
                              "Edition/Dossier/RapportTemporaire"};
  dialogs::SetSaveScript([this](const dialogs::SaveRequest&) { return dossier + "/sortie.rtf"; });
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  dialogs::SetPreferencesScript([](dialogs::PreferencesDialog& d) { d.Press(dialogs::PreferencesDialog::Ok); });
  std::function<void()> dans_apercu;
  dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
    const std::function<void()> script = std::move(dans_apercu);
    dans_apercu = nullptr;
    if (script) script();
    apercu.Command(dialogs::Preview::Close);
  });
  const auto b = [&](Run run) {
    Vrd vrd;
    ElementEdition edition;
    edition.rapports().set_file(profil_b);
    RapportManuel rapport("Edition simulateur");
    rapport.add_document("Budget", kModule, 4, RapportManuel::integre, RapportManuel::toujours);
    switch (run) {
      case apercu: return vrd.lance_traitement(nullptr, edition, Vrd::sortie_apercu, "B", "Martin", false, false);
      case impression:
        return vrd.lance_traitement(nullptr, edition, Vrd::sortie_impression, "B", "Martin", false, false) &&
               DocumentsImprimes() == std::vector<std::string>{"Document 4"};
      case preferences: return vrd.modification_rapport(nullptr, edition);
      case rtf_direct: return vrd.lance_traitement(nullptr, edition, Vrd::sortie_rtf, "B", "Martin", false, true);
      case fenetre_rtf: return vrd.export_rtf(nullptr, edition, Vrd::sortie_rtf, "B", "Martin", false, false);
      case liste: {
        ListeRapportRef liste;
        const bool lu = liste.load(profil_b);
        liste.select_rapport(0);
        return lu;
      }
      case graphique:
        VRDCHART::PreviewChart(nullptr, boost::shared_ptr<const WYQCHART::TFigure>(new Figure), "Graphique");
        return true;
      case manuel:
        return vrd.lance_traitement(nullptr, rapport, Vrd::sortie_impression, "B", "Martin", false, false) &&
               DocumentsImprimes() == std::vector<std::string>{"Document 4"};
    }
    return false;
  };
  for (const Quand quand : {avant, dans_a, dans_a_puis_b_dedans})
    for (const char* cle : cles)
      for (const Run run : {apercu, impression, preferences, rtf_direct, fenetre_rtf, liste, graphique, manuel}) {
        SCOPED_TRACE(std::string(quands[quand]) + " / " + cle + " / " + runs[run]);
        OWL::spooler::RestoreMachine();
        WriteWholeFile(profil, ecrit_a);
        WriteWholeFile(profil_b, ecrit_b);
        reg->RemoveKey(DN_SETUP_HANDLE, "Edition");
        // A's run, then a report of A's built by program, leave their keys.
        int32_t tenue = -1;
        bool reponse_b = false;
        const auto tenir = [&] {
          ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, cle, &tenue), YWN_OK);
          if (quand == dans_a_puis_b_dedans) reponse_b = b(run);
        };
        Vrd vrd;
        RapportManuel bilan("Bilan");
        bilan.add_document("Synthèse", kModule, 3, RapportManuel::integre, RapportManuel::toujours);
        // The profile's reports are there until the report built by program
        // takes their place: the host holds them from A's profile run.
        const bool du_profil = std::string(cle) == "Edition/Dossier/Rapports";
        dans_apercu = nullptr;
        if (quand != avant && du_profil) dans_apercu = tenir;
        ASSERT_TRUE(vrd.lance_traitement(nullptr, *Profil(), Vrd::sortie_apercu, "A", "Dupont", false, false));
        if (quand == avant && du_profil) tenir();
        if (quand != avant && !du_profil) dans_apercu = tenir;
        ASSERT_TRUE(vrd.lance_traitement(nullptr, bilan, Vrd::sortie_apercu, "A", "Dupont", false, false));
        if (quand == avant && !du_profil) tenir();
        ASSERT_GE(tenue, 0);
        if (quand != dans_a_puis_b_dedans) reponse_b = b(run);
        EXPECT_TRUE(reponse_b);
        ChaqueProfilTientSesRapports();
        // The host's key is still the one it opened (put aside under a name
        // of its own when it was in the way).
        char nom[256] = {};
        EXPECT_EQ(reg->GetDomainName(tenue, nom, sizeof nom), YWN_OK);
        EXPECT_EQ(std::string(nom).rfind(std::string(cle).substr(std::string(cle).rfind('/') + 1), 0), 0u) << nom;
        reg->CloseDomain(tenue);
        if (HasFatalFailure()) return;
      }
}

// A run inside no other leaves its profile's keys in the registry, as it
// always did.
TEST_F(ProfilsImbriquesTest, ARunInsideNoOtherLeavesItsKeys) {
  dialogs::SetPreviewScript([](dialogs::Preview& apercu) { apercu.Command(dialogs::Preview::Close); });
  auto edition = Profil();
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "A", "Dupont", false, false));
  EXPECT_TRUE(Exists("Edition/Dossier/Rapports"));
  EXPECT_EQ(ExportText("Edition/Dossier"), ecrit_a);
}

}  // namespace
}  // namespace vrd::test::profils
