// A profile file whose lock the file helper refuses (a colleague's write in
// place whose old content cannot be put back, a writer holding it past the
// guard, a lock call that fails): every reader of the profile, the report
// names, a report list's load and its write-back, a run, reads nothing of
// it and says why in its own log line; the file and the registry stay as
// they were. A file system that takes no lock at all is read without one.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "profil_fixture.h"
#include "session.h"
#include "suite/file_faults.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "vrd/liste_rapport_ref.h"
#include "vrdengine/dim_page_edition.h"
#include "vrdengine/document_properties.h"
#include "vrdengine/profil_rapports.h"
#include "vrdpagefmt/global_config.h"
#include "wyqmisc/profile_reg.h"
#include "wyq/system_text.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
namespace faults = suite::test::faults;

class ProfilVerrouRefuse : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan patrimonial", {Doc("Actif immobilier", kModule, 1)}},
                              {"Succession", {Doc("Dévolution", kModule, 4)}}},
                             1));
    contenu = suite::test::ReadWholeFile(profil);
  }
  void TearDown() override {
    faults::Clear();
    SessionTest::TearDown();
  }

  // Runs `lecture` with every flock under the profile's folder failing with
  // `code`; the ERROR lines of the report component it wrote.
  std::vector<std::string> Sous(int code, const std::function<void()>& lecture) {
    suite::test::LogCapture capture;
    faults::Plan plan;
    plan.under = dossier;
    plan.flock_errno = code;
    faults::Set(plan);
    lecture();
    faults::Clear();
    std::vector<std::string> lignes;
    for (const auto& line : capture.Lines("tessaly.vrd", "ERROR")) lignes.push_back(line.text);
    return lignes;
  }

  std::string contenu;
};

TEST_F(ProfilVerrouRefuse, EveryReaderOfTheProfileSaysWhyAndReadsNothing) {
  const struct {
    int code;
    bool lu;  // a file system that takes no lock: read without one
  } cas[] = {{ENOLCK, true}, {EOPNOTSUPP, true}, {EIO, false}, {EBADF, false}};
  for (const auto& c : cas) {
    const std::string raison = wyq::system::Reason(c.code);
    SCOPED_TRACE(raison);
    // The line begins with what the reader does, and ends with the reason
    // the lock was refused, which names the file.
    const auto dit = [&](const std::vector<std::string>& lignes, const std::string& debut) {
      for (const std::string& ligne : lignes)
        if (ligne.rfind(debut + " : ", 0) == 0 && ligne.find(profil, debut.size() + 3) != std::string::npos &&
            ligne.size() >= raison.size() && ligne.compare(ligne.size() - raison.size(), raison.size(), raison) == 0)
          return true;
      return false;
    };

    std::vector<std::string> noms;
    const auto erreurs_noms = Sous(c.code, [&] { noms = Vrd::getListeRapport(profil); });
    if (c.lu) {
      EXPECT_EQ(noms, (std::vector<std::string>{"Bilan patrimonial", "Succession"}));
      EXPECT_EQ(erreurs_noms, std::vector<std::string>{});
    } else {
      EXPECT_EQ(noms, std::vector<std::string>{});
      EXPECT_TRUE(dit(erreurs_noms, "Lecture de la liste des rapports impossible : " + profil)) << erreurs_noms.size();
    }

    {
      ListeRapportRef liste;
      bool charge = false;
      const auto erreurs_charge = Sous(c.code, [&] { charge = liste.load(profil); });
      EXPECT_EQ(charge, c.lu);
      EXPECT_EQ(erreurs_charge.size(), c.lu ? 0u : 1u);
      if (!c.lu) {
        EXPECT_TRUE(dit(erreurs_charge, "ListeRapportRef::load : Impossible d'importer le profil " + profil));
      }
      EXPECT_FALSE(Exists("Edition/Dossier"));
      EXPECT_TRUE(Exists("Edition"));
    }

    // A choice made on a list that loaded, written back while the lock is
    // refused.
    {
      std::vector<std::string> erreurs_choix;
      {
        auto liste = std::make_unique<ListeRapportRef>();
        ASSERT_TRUE(liste->load(profil));
        liste->select_rapport(0);
        erreurs_choix = Sous(c.code, [&] { liste.reset(); });
      }
      if (c.lu) {
        EXPECT_EQ(erreurs_choix, std::vector<std::string>{});
        // The selection the file held (1) became the choice.
        EXPECT_NE(suite::test::ReadWholeFile(profil), contenu);
        suite::test::WriteWholeFile(profil, contenu);
      } else {
        EXPECT_EQ(erreurs_choix.size(), 1u);
        EXPECT_TRUE(
            dit(erreurs_choix, "ListeRapportRef::~ListeRapportRef : Impossible d'importer le profil " + profil));
      }
      EXPECT_FALSE(Exists("Edition/Dossier"));
    }

    bool montre = false;
    bool lance = false;
    dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
      montre = true;
      preview.Command(dialogs::Preview::Close);
    });
    const auto erreurs_run = Sous(c.code, [&] {
      auto edition = Profil();
      Vrd vrd;
      lance = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false);
    });
    dialogs::SetPreviewScript(nullptr);
    EXPECT_EQ(lance, c.lu);
    EXPECT_EQ(montre, c.lu);
    if (!c.lu) {
      EXPECT_TRUE(dit(erreurs_run, "Vrd::lance_traitement : Impossible d'importer le profil " + profil));
    }

    EXPECT_EQ(suite::test::ReadWholeFile(profil), contenu);
    EXPECT_TRUE(Exists("Edition"));
    if (HasFailure()) return;
  }
}

// The profile's reference and current selections, as the file holds them.
std::pair<int32_t, int32_t> SelectionsDuFichier(IDataRegistry& reg, const std::string& profil) {
  std::pair<int32_t, int32_t> lues{-1, -1};
  reg.RemoveKey(DN_SETUP_HANDLE, vrdengine::profil::kDossier);
  if (!TWqrProfileReg::ImportYwnstore(profil.c_str(), vrdengine::profil::kEdition)) return lues;
  int32_t handle = -1;
  if (reg.OpenDomain(DN_SETUP_HANDLE, vrdengine::profil::kDossier, &handle) == YWN_OK) {
    reg.SelectDefaultValue();
    reg.GetDataInteger(handle, vrdengine::profil::kSelectionRapport, &lues.first);
    reg.SelectValue();
    reg.GetDataInteger(handle, vrdengine::profil::kSelectionRapport, &lues.second);
    reg.CloseDomain(handle);
  }
  reg.RemoveKey(DN_SETUP_HANDLE, vrdengine::profil::kDossier);
  return lues;
}

// A profile the registry could not read at the load, its lock taken (the
// registry's own open of the file failing: descriptors running out): the
// list loads no selection, and the choice made on it reaches the file
// without the reference selection it never read; the file keeps its own.
TEST_F(ProfilVerrouRefuse, AChoiceWrittenBackKeepsTheReferenceSelectionOfTheFile) {
  reg->RemoveKey(DN_SETUP_HANDLE, vrdengine::profil::kDossier);
  ASSERT_TRUE(TWqrProfileReg::ImportYwnstore(profil.c_str(), vrdengine::profil::kEdition));
  int32_t handle = -1;
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, vrdengine::profil::kDossier, &handle), YWN_OK);
  reg->SelectDefaultValue();
  ASSERT_EQ(reg->SetDataInteger(handle, vrdengine::profil::kSelectionRapport, 1), YWN_OK);
  reg->SelectValue();
  reg->CloseDomain(handle);
  ASSERT_TRUE(TWqrProfileReg::ExportYwnstore(profil.c_str(), vrdengine::profil::kDossier));
  reg->RemoveKey(DN_SETUP_HANDLE, vrdengine::profil::kDossier);
  ASSERT_EQ(SelectionsDuFichier(*reg, profil), std::make_pair(1, 1));

  {
    ListeRapportRef liste;
    faults::Plan plan;
    plan.under = dossier;
    plan.calls = faults::kOpen;
    plan.fail_at = 2;  // the lock's open, then the registry's
    plan.fail_errno = EMFILE;
    faults::Set(plan);
    liste.load(profil);
    const bool echec = faults::FailureMade();
    faults::Clear();
    ASSERT_TRUE(echec);
    liste.select_rapport(0);
  }
  EXPECT_EQ(SelectionsDuFichier(*reg, profil), std::make_pair(1, 0));
}

// A footer file beside the profile whose lock is refused: the output goes
// without it, and says why in a line that names the file and the reason.
TEST_F(ProfilVerrouRefuse, AFooterFileWhoseLockIsRefusedIsToldWithTheReason) {
  const std::string pied = dossier + "/pied.xml";
  suite::test::WriteWholeFile(pied, "<pied><texte>Cabinet Dupré</texte></pied>\n");
  GlobalConfig& config = GlobalConfig::GetInstance();
  const int32_t mode = config.mode_pied_page.get();
  const std::string xml = config.pied_page_xml.get();
  config.mode_pied_page.set(1);
  config.pied_page_xml.set(pied);
  TDocumentProperties& proprietes = TDocumentProperties::getInstance();
  const struct {
    int code;
    const char* pied;  // a file system that takes no lock: read without one
  } cas[] = {{ENOLCK, "Cabinet Dupré"}, {EIO, ""}};
  for (const auto& c : cas) {
    const std::string raison = wyq::system::Reason(c.code);
    SCOPED_TRACE(raison);
    const auto erreurs = Sous(c.code, [] { vrdengine::AppliqueDimPageEdition(); });
    EXPECT_EQ(proprietes.getFooterContent(), c.pied);
    if (*c.pied != '\0') {
      EXPECT_EQ(erreurs, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(erreurs.size(), 1u);
    EXPECT_EQ(erreurs[0].rfind("Pied de page non lu : ", 0), 0u) << erreurs[0];
    EXPECT_NE(erreurs[0].find(pied), std::string::npos) << erreurs[0];
    EXPECT_NE(erreurs[0].find(raison), std::string::npos) << erreurs[0];
  }
  proprietes.reset();
  config.mode_pied_page.set(mode);
  config.pied_page_xml.set(xml);
}

}  // namespace
}  // namespace vrd::test
