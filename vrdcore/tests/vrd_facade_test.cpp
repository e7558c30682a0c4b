// A host driving the report component through vrd::Vrd: its callbacks, the
// dialogs it opens and its output runs of a manual report and of a profile
// report, through the report screens' entry points.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "ApercuVRDForm.h"
#include "ClientPrint.h"
#include "FramePrint.h"
#include "ParamEditionDlg.h"
#include "TraitementTexte.h"
#include "owl/exception.h"
#include "profil_fixture.h"
#include "registry_fixture.h"
#include "running_window.h"
#include "suite/link_targets.h"
#include "suite/log_capture.h"
#include "suite/shared_targets.h"
#include "vrd_logger.h"
#include "vrd/element_edition.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "vrdengine/data_edition.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/assert.h"
#include "wyq/date.h"
#include "wyqctrl/docking.h"
#include "wyqmisc/profile_reg.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using vrdscreens::test::RunningWindow;

// What the entry points were asked to do.
struct Launch {
  std::string what;
  int16_t mode = 0;
  bool temporaire = false;
  std::string client;
};

class VrdFacadeTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    GlobalConfig::GetInstance().reset();
    KLB::ClearMessages();
    dialogs::SetPreviewScript([this](dialogs::Preview& preview) {
      auto* frame = RunningWindow<TFramePrint>();
      auto* client = frame ? dynamic_cast<TClientPrint*>(frame->GetClientWindow()) : nullptr;
      launches.push_back({"apercu", 0, client && client->bEditionTemporaire, client ? client->NomClient : ""});
      preview.Command(dialogs::Preview::Close);
    });
    dialogs::SetPrintDialogScript([this](dialogs::PrintDialog& dialog) {
      // The print client of the dialog, the one its list works for.
      const TClientPrint& client = *RunningWindow<TApercuVRDForm>()->Liste()->PrintWindow;
      launches.push_back({"dialogue", client.ModeEdition, client.bEditionTemporaire, client.NomClient});
      if (on_dialog) on_dialog();
      dialog.Press(dialog_action == 1 ? dialogs::PrintDialog::Preview : dialogs::PrintDialog::Cancel);
    });
    dialogs::SetPreferencesScript([this](dialogs::PreferencesDialog&) {
      launches.push_back({"preferences", 0, false, ""});
      if (on_dialog) on_dialog();
    });
  }
  void TearDown() override {
    dialogs::ResetScripts();
    VrdCallbacks::CallbackLog.clear();
    GlobalConfig::GetInstance().reset();
    RegistryTest::TearDown();
  }

  // A profile file whose "Dossier" holds the text "Marque" = `marque`.
  std::string MakeProfile(const std::string& marque) {
    const std::string file = TempFile("vrd_facade_profil.txt");
    int32_t handle = -1;
    reg->CreateDomain(DN_SETUP_HANDLE, "Edition/Dossier", &handle);
    reg->SetDataString(handle, "Marque", marque.c_str());
    reg->CloseDomain(handle);
    EXPECT_TRUE(TWqrProfileReg::ExportYwnstore(file.c_str(), "Edition/Dossier"));
    reg->RemoveKey(DN_SETUP_HANDLE, "Edition/Dossier");
    return file;
  }
  // The dialog changes the imported profile.
  void DialogWrites(const std::string& marque) {
    on_dialog = [this, marque] { reg->SetDataString(DN_SETUP_HANDLE, "Edition/Dossier/Marque", marque.c_str()); };
  }
  // How many times the configuration was brought up to date while `cap` ran.
  static int64_t Updates(const suite::test::LogCapture& cap) {
    int64_t updates = 0;
    for (const auto& line : cap.Lines(kLogger, "DEBUG"))
      updates += line.text == "Enter GlobalConfig::update : name = vrd_config";
    return updates;
  }

  std::vector<Launch> launches;
  std::function<void()> on_dialog;
  int16_t dialog_action = 0;
};

TEST_F(VrdFacadeTest, ManualReportRunsWriteTheTemporaryTreeThenPreviewOrDialog) {
  const struct {
    Vrd::type_sortie sortie;
    const char* what;
    int16_t mode;
  } cases[] = {{Vrd::sortie_apercu, "apercu", 0},
               {Vrd::sortie_impression, "dialogue", 3},
               {Vrd::sortie_pdf, "dialogue", 9},
               {Vrd::sortie_rtf, "dialogue", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what + std::to_string(c.mode));
    launches.clear();
    GlobalConfig::GetInstance().reset();
    reg->RemoveKey(DN_SETUP_HANDLE, "Edition");
    RapportManuel manuel("Edition simulateur");
    ASSERT_TRUE(manuel.add_document("Bilan", "vrdgraphs.dll", 1, RapportManuel::integre, RapportManuel::toujours));
    Vrd vrd;
    const wyq::Date before = wyq::Date::Current();
    suite::test::LogCapture cap;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, manuel, c.sortie, "Titre", "Dupont", false, false));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].what, c.what);
    EXPECT_EQ(launches[0].mode, c.mode);
    EXPECT_EQ(launches[0].temporaire, c.sortie == Vrd::sortie_apercu);
    EXPECT_EQ(launches[0].client, "Dupont");
    int32_t list = -1;
    ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire", &list), YWN_OK);
    ASSERT_EQ(reg->SetPosition(list, 1), YWN_OK);
    EXPECT_EQ(ReadString("Chapitre/Titre", list), "Bilan");
    EXPECT_EQ(ReadString("Chapitre/Identifiant/NomDll", list), "vrdgraphs.dll");
    reg->CloseDomain(list);
    EXPECT_EQ(Updates(cap), 1);
    // Today, as the report texts show it: the day the run was made.
    const auto& data = *DataEditionImpl::getInstance();
    const auto published = [&](const wyq::Date& day) {
      return data.GetValue("VRD_DATE_JOUR") == day.str(wyq::Date::kFormatCourt) &&
             data.GetValue("VRD_DATE_JOUR_PRETTY") == day.str(wyq::Date::kFormatLong);
    };
    EXPECT_TRUE(published(before) || published(wyq::Date::Current())) << data.GetValue("VRD_DATE_JOUR_PRETTY");
  }
}

TEST_F(VrdFacadeTest, ProfileRunImportsTheProfileAndExportsTheDialogsChangesBack) {
  const std::string file = MakeProfile("avant");
  suite::test::LogCapture cap;
  for (Vrd::type_sortie sortie : {Vrd::sortie_impression, Vrd::sortie_pdf}) {
    launches.clear();
    std::string seen;
    on_dialog = [&] {
      seen = ReadString("Edition/Dossier/Marque");
      reg->SetDataString(DN_SETUP_HANDLE, "Edition/Dossier/Marque", sortie == Vrd::sortie_pdf ? "pdf" : "imprime");
    };
    ElementEdition edition;
    edition.rapports().set_file(file);
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, edition, sortie, "Titre", "Dupont", false, false));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].mode, sortie == Vrd::sortie_pdf ? 9 : 3);
    EXPECT_FALSE(launches[0].temporaire);
    EXPECT_EQ(seen, sortie == Vrd::sortie_pdf ? "imprime" : "avant");
  }
  reg->RemoveKey(DN_SETUP_HANDLE, "Edition/Dossier");
  ASSERT_TRUE(TWqrProfileReg::ImportYwnstore(file.c_str(), "Edition"));
  EXPECT_EQ(ReadString("Edition/Dossier/Marque"), "pdf");
  EXPECT_EQ(Updates(cap), 2);
}

TEST_F(VrdFacadeTest, SilentPreviewRunsAndSaysSilenceDoesNotApply) {
  RapportManuel manuel("Edition simulateur");
  ASSERT_TRUE(manuel.add_document("Bilan", "vrdgraphs.dll", 1, RapportManuel::integre, RapportManuel::toujours));
  Vrd vrd;
  suite::test::LogCapture cap;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, manuel, Vrd::sortie_apercu, "Titre", "Dupont", false, true));
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].what, "apercu");
  std::vector<suite::test::LogLine> warnings;
  for (const auto& line : cap.Lines(kLogger, "WARN"))
    if (line.text == "Vrd::export_rapport : Le mode silent n'est pas compatible avec l'aperçu.")
      warnings.push_back(line);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].file, "src/vrd/vrd");
}

TEST_F(VrdFacadeTest, DialogAskingForThePreviewOpensItAfterTheDialogCloses) {
  dialog_action = 1;
  RapportManuel manuel("Edition simulateur");
  manuel.add_document("Bilan", "vrdgraphs.dll", 1, RapportManuel::integre, RapportManuel::toujours);
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, manuel, Vrd::sortie_impression, "Titre", "Dupont", false, false));
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[1].what, "apercu");
  EXPECT_FALSE(launches[1].temporaire);  // the preview from the dialog is never a temporary one
}

TEST_F(VrdFacadeTest, RefusedRunsStartNothingAndSayWhy) {
  const std::string file = MakeProfile("avant");
  ElementEdition edition;
  edition.rapports().set_file(file);
  Vrd vrd;
  suite::test::LogCapture cap;
  EXPECT_FALSE(vrd.lance_traitement(nullptr, edition, Vrd::sortie_impression, "T", "C", false, true));
  EXPECT_TRUE(cap.Contains(kLogger, "ERROR",
                           "Vrd::export_rapport : Le mode silencieux n'est pas supporté pour l'impression."));
  EXPECT_FALSE(vrd.lance_traitement(nullptr, edition, Vrd::sortie_pdf, "T", "C", false, true));
  EXPECT_TRUE(cap.Contains(kLogger, "ERROR",
                           "Vrd::export_rapport : Le mode silencieux n'est pas supporté pour l'export PDF."));
  EXPECT_TRUE(launches.empty());
  // Neither opened an edition session.
  const auto sessions = [&cap] {
    int n = 0;
    for (const auto& line : cap.Lines(kLogger, "DEBUG")) n += line.text.rfind("Enter EditionInitialiserAutonome", 0) == 0;
    return n;
  };
  EXPECT_EQ(sessions(), 0);
  EXPECT_EQ(Updates(cap), 0);

  // An unknown kind: two error lines, and the profile is not written back:
  // the file is the one that was there (a profile written back replaces it).
  on_dialog = nullptr;
  const auto identity = [](const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return std::make_tuple(info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size);
  };
  const auto before = identity(file);
  EXPECT_FALSE(vrd.lance_traitement(nullptr, edition, static_cast<Vrd::type_sortie>(7), "T", "C", false, false));
  int unknown = 0;
  for (const auto& line : cap.Lines(kLogger, "ERROR"))
    unknown += line.text == "Vrd::lance_traitement : Type de sortie inconnue";
  EXPECT_EQ(unknown, 2);
  EXPECT_EQ(identity(file), before);
  EXPECT_EQ(sessions(), 0);

  // A profile that cannot be imported: the run is refused, and the line says so.
  ElementEdition illisible;
  illisible.rapports().set_file(TempFile("absent.txt"));
  EXPECT_FALSE(vrd.lance_traitement(nullptr, illisible, Vrd::sortie_apercu, "T", "C", false, false));
  EXPECT_TRUE(cap.Contains(kLogger, "ERROR",
                           "Vrd::lance_traitement : Impossible d'importer le profil " + TempFile("absent.txt") +
                               " : traitement refusé."));
  EXPECT_TRUE(launches.empty());
  // The facade's lines ("Vrd::..."), the guard's included, are written from
  // its unit; the engine's profile reader writes from its own.
  int facade = 0;
  for (const auto& line : cap.Lines(kLogger, "ERROR")) {
    if (line.text.rfind("Vrd::", 0) != 0) continue;
    EXPECT_EQ(line.file, "src/vrd/vrd") << line.text;
    ++facade;
  }
  EXPECT_EQ(facade, 5);

  // A manual edition without a report.
  RapportManuel vide("Vide");
  ElementEdition sans_rapport;
  EXPECT_FALSE(vrd.lance_traitement(nullptr, sans_rapport, Vrd::sortie_apercu, "T", "C", false, false));
  EXPECT_TRUE(cap.Contains(kLogger, "ERROR", "Vrd::lance_traitement : Indice hors limite"));
  EXPECT_TRUE(launches.empty());
}

TEST_F(VrdFacadeTest, EveryReportHiddenInTheProfileOrderRefusesTheRun) {
  const std::string file = TempFile("profil_abc.txt");
  ASSERT_TRUE(EcrireProfil(*reg, file, {{"A", {}}, {"B", {}}, {"C", {}}}));
  EXPECT_EQ(Vrd::getListeRapport(file), (std::vector<std::string>{"A", "B", "C"}));
  const struct {
    std::vector<std::string> caches;
    bool refused;
  } cases[] = {{{"A", "B", "C"}, true}, {{"C", "B", "A"}, false}, {{"A", "B"}, false}, {{}, false}};
  for (const auto& c : cases) {
    launches.clear();
    KLB::ClearMessages();
    GlobalConfig::GetInstance().rapports_a_cacher = c.caches;
    ElementEdition edition;
    edition.rapports().set_file(file);
    Vrd vrd;
    EXPECT_EQ(vrd.lance_traitement(nullptr, edition, Vrd::sortie_impression, "T", "C", false, false), !c.refused);
    EXPECT_EQ(launches.empty(), c.refused);
    ASSERT_EQ(KLB::RecordedMessages().size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(KLB::RecordedMessages()[0].text, "Aucun rapport n'est autorisé");
      EXPECT_EQ(KLB::RecordedMessages()[0].style, 16u);
    }
  }
}

TEST_F(VrdFacadeTest, CallbacksRefuseEmptyFunctionsAndKeepTheOneSetBefore) {
  // The host hands function objects of the engine's own types.
  std::vector<std::string> calls;
  const boost::function1<void, std::string> log = [&](std::string line) { calls.push_back("log " + line); };
  const boost::function4<eValidation, HWND, std::string&, TWyqMailer&, std::string&> workflow =
      [&](HWND, std::string& name, TWyqMailer&, std::string& file) {
        calls.push_back("workflow " + name);
        file = "envoi.rtf";
        return VALIDATION_EMAIL;
      };
  const boost::function1<bool, TWyqMailer&> mail = [&](TWyqMailer&) {
    calls.push_back("mail");
    return true;
  };
  EXPECT_TRUE(Vrd::set_Callback(log));
  EXPECT_TRUE(Vrd::set_Workflow(workflow));
  EXPECT_TRUE(Vrd::set_Mail(mail));

  EXPECT_FALSE(Vrd::set_Callback({}));
  EXPECT_FALSE(Vrd::set_Workflow({}));
  EXPECT_FALSE(Vrd::set_Mail({}));
  TWyqMailer mailer;
  std::string name = "Bilan";
  std::string file;
  VrdCallbacks::CallbackLog("ligne");
  EXPECT_EQ(VrdCallbacks::ValidationMail(nullptr, name, mailer, file), VALIDATION_EMAIL);
  EXPECT_EQ(file, "envoi.rtf");
  EXPECT_TRUE(VrdCallbacks::MailPreferences(mailer));
  EXPECT_EQ(calls, (std::vector<std::string>{"log ligne", "workflow Bilan", "mail"}));
  VrdCallbacks::ValidationMail.clear();
  VrdCallbacks::MailPreferences.clear();
}

TEST_F(VrdFacadeTest, ReportSelectionDialogWorksOnTheProfileAndAFailureIsLogged) {
  const std::string file = TempFile("profil_preferences.txt");
  ASSERT_TRUE(EcrireProfil(*reg, file, {{"Bilan", {Doc("Actif", "vrddocumentstest.dll", 1)}}}));
  DialogWrites("choisi");
  ElementEdition edition;
  edition.rapports().set_file(file);
  Vrd vrd;
  EXPECT_TRUE(vrd.modification_rapport(nullptr, edition));
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].what, "preferences");
  reg->RemoveKey(DN_SETUP_HANDLE, "Edition/Dossier");
  TWqrProfileReg::ImportYwnstore(file.c_str(), "Edition");
  EXPECT_EQ(ReadString("Edition/Dossier/Marque"), "choisi");

  on_dialog = [] { throw std::runtime_error("boum"); };
  suite::test::LogCapture cap;
  EXPECT_FALSE(vrd.modification_rapport(nullptr, edition));
  EXPECT_TRUE(cap.Contains(kLogger, "ERROR", "Vrd::modification_rapport : boum"));
}

TEST_F(VrdFacadeTest, EachDialogRunsInsideItsOwnSession) {
  std::vector<std::string> opened;
  dialogs::SetWordProcessorScript([&](dialogs::WordProcessorDialog&) { opened.push_back("traitement texte"); });
  dialogs::SetPrinterSetupScript([&](dialogs::PrinterSetup&) {
    opened.push_back("imprimante");
    return false;
  });
  dialogs::SetExportWindowScript([&](dialogs::ExportWindow&) { opened.push_back("export rtf"); });
  RapportManuel manuel("Edition simulateur");
  manuel.add_document("Bilan", "vrdgraphs.dll", 1, RapportManuel::integre, RapportManuel::toujours);
  Vrd vrd;
  suite::test::LogCapture cap;
  EXPECT_TRUE(vrd.options_export(nullptr));
  EXPECT_TRUE(vrd.config_imprimante(nullptr));
  EXPECT_TRUE(vrd.export_rtf(nullptr, manuel, Vrd::sortie_rtf, "", "", false, false));
  EXPECT_EQ(opened, (std::vector<std::string>{"traitement texte", "imprimante", "export rtf"}));
  EXPECT_EQ(Updates(cap), 3);
}

// The host holds the report tree of the last run open: a manual report
// cannot remove it, so it is put aside, the host's key staying valid on it,
// and the run goes on with a tree of its own.
TEST_F(VrdFacadeTest, AReportTreeTheHostHoldsOpenIsPutAsideAndTheRunGoesOn) {
  RapportManuel premier("Edition simulateur");
  ASSERT_TRUE(premier.add_document("Bilan", "vrdgraphs.dll", 1, RapportManuel::integre, RapportManuel::toujours));
  RapportManuel second("Edition simulateur");
  ASSERT_TRUE(second.add_document("Annexe", "vrdgraphs.dll", 2, RapportManuel::integre, RapportManuel::toujours));
  Vrd vrd;
  ASSERT_TRUE(vrd.lance_traitement(nullptr, premier, Vrd::sortie_apercu, "Titre", "Dupont", false, false));
  int32_t held = -1;
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire", &held), YWN_OK);
  launches.clear();
  wyq::Assert::ClearReports();
  EXPECT_TRUE(vrd.lance_traitement(nullptr, second, Vrd::sortie_apercu, "Titre", "Dupont", false, false));
  EXPECT_EQ(launches.size(), 1u);
  EXPECT_TRUE(wyq::Assert::Reports().empty());
  int32_t nouveau = -1;
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire", &nouveau), YWN_OK);
  ASSERT_EQ(reg->SetPosition(nouveau, 1), YWN_OK);
  EXPECT_EQ(ReadString("Chapitre/Titre", nouveau), "Annexe");
  reg->CloseDomain(nouveau);
  ASSERT_EQ(reg->SetPosition(held, 1), YWN_OK);
  EXPECT_EQ(ReadString("Chapitre/Titre", held), "Bilan");
  reg->CloseDomain(held);
}

// The host's validation callback throws while the print dialog's OK runs the
// print: the run fails by the facade's convention, whatever was thrown, and
// the session the failed dialog left open is closed with the facade.
TEST_F(VrdFacadeTest, AHostCallbackThatThrowsFailsTheRunAndIsLogged) {
  const struct {
    const char* what;
    std::function<void()> raise;
    const char* line;
  } cases[] = {
      {"standard", [] { throw std::runtime_error("seuil indisponible"); },
       "Vrd::lance_traitement : seuil indisponible"},
      {"class library", [] { throw OWL::Exception("Accès refusé au seuil"); },
       "Vrd::lance_traitement : Accès refusé au seuil"},
      {"other", [] { throw 42; }, "Vrd::lance_traitement : Exception inconnue"},
  };
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& dialog) { dialog.Press(dialogs::PrintDialog::Ok); });
  RapportManuel manuel("Edition simulateur");
  ASSERT_TRUE(manuel.add_document("Bilan", "vrddocumentstest.dll", 1, RapportManuel::integre, RapportManuel::toujours));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int asked = 0;
    ASSERT_TRUE(Vrd::set_Workflow([&](HWND, std::string&, TWyqMailer&, std::string&) -> eValidation {
      ++asked;
      c.raise();
      return VALIDATION_OK;
    }));
    suite::test::LogCapture cap;
    {
      Vrd vrd;
      EXPECT_FALSE(vrd.lance_traitement(nullptr, manuel, Vrd::sortie_impression, "Titre", "Dupont", false, false));
      EXPECT_EQ(Updates(cap), 0);  // the session is still open
    }
    EXPECT_EQ(asked, 1);
    const auto errors = cap.Lines(kLogger, "ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, c.line);
    EXPECT_EQ(errors[0].file, "src/vrd/vrd");
    EXPECT_EQ(Updates(cap), 1);  // closed by the facade's destructor
  }
  VrdCallbacks::ValidationMail.clear();
}

// A dialog whose script fails leaves its session open; the host's next call
// closes it before it opens its own, as destroying the facade would: the
// first session's block and the window object it made over the active window
// are freed (LeakSanitizer checks the block), and that window object is no
// longer registered for the active window.
TEST_F(VrdFacadeTest, ASessionLeftOpenByAFailedDialogIsClosedByTheNextCall) {
  const HWND parent = reinterpret_cast<HWND>(0x5151);  // a host window without window object
  const HWND active = reinterpret_cast<HWND>(0x4242);
  OWL::SetActiveWindow(active);
  int runs = 0;
  dialogs::SetWordProcessorScript([&](dialogs::WordProcessorDialog&) {
    if (++runs == 1) throw std::runtime_error("script du traitement de texte");
  });
  suite::test::LogCapture cap;
  Vrd vrd;
  EXPECT_FALSE(vrd.options_export(parent));
  EXPECT_TRUE(cap.Contains(kLogger, "ERROR", "Vrd::options_export : script du traitement de texte"));
  const OWL::TWindow* left_open = OWL::GetWindowPtr(active);
  ASSERT_NE(left_open, nullptr);  // the session's window over the active window
  EXPECT_EQ(Updates(cap), 0);

  EXPECT_TRUE(vrd.options_export(parent));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(OWL::GetWindowPtr(active), nullptr);
  EXPECT_EQ(Updates(cap), 2);
  // The session scopes, in order: the first session is closed (configuration
  // brought up to date, then freed) before the second one opens.
  std::vector<std::string> scopes;
  for (const auto& line : cap.Lines(kLogger, "DEBUG"))
    for (const char* name : {"EditionInitialiserAutonome", "GlobalConfig::update", "EditionLibererAutonome"})
      if (line.text.rfind(std::string("Enter ") + name, 0) == 0) scopes.push_back(name);
  EXPECT_EQ(scopes,
            (std::vector<std::string>{"EditionInitialiserAutonome", "GlobalConfig::update", "EditionLibererAutonome",
                                      "EditionInitialiserAutonome", "GlobalConfig::update", "EditionLibererAutonome"}));
  OWL::SetActiveWindow(nullptr);
}

// Each window a host's call opens is the active window while it runs; the
// host's window is active again once it has closed.
TEST_F(VrdFacadeTest, EachWindowIsActiveWhileItRunsThenTheHostsWindowIsAgain) {
  OWL::TWindow host(nullptr);
  host.Create();
  const HWND parent = host.GetHandle();
  const std::string file = TempFile("profil_fenetre_active.txt");
  ASSERT_TRUE(EcrireProfil(*reg, file, {{"Bilan", {Doc("Actif", "vrddocumentstest.dll", 1)}}}));
  ElementEdition profil;
  profil.rapports().set_file(file);
  RapportManuel manuel("Edition simulateur");
  ASSERT_TRUE(manuel.add_document("Bilan", "vrdgraphs.dll", 1, RapportManuel::integre, RapportManuel::toujours));
  // The kind of the active window, as each window's script saw it.
  std::vector<std::string> active;
  const auto kind = []() -> std::string {
    if (RunningWindow<TFramePrint>()) return "apercu";
    if (RunningWindow<TApercuVRDForm>()) return "dialogue";
    if (RunningWindow<TParamEditionDlg>()) return "preferences";
    if (RunningWindow<TDialogTraitementTexte>()) return "traitement texte";
    return "autre";
  };
  const auto note = [&] { active.push_back(kind()); };
  dialogs::SetPreviewScript([&](dialogs::Preview& w) {
    note();
    w.Command(dialogs::Preview::Close);
  });
  dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& w) {
    note();
    w.Press(dialogs::PrintDialog::Cancel);
  });
  dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& w) {
    note();
    w.Press(dialogs::PreferencesDialog::Cancel);
  });
  dialogs::SetWordProcessorScript([&](dialogs::WordProcessorDialog&) { note(); });
  const struct {
    const char* window;
    std::function<bool(Vrd&)> open;
  } cases[] = {
      {"apercu",
       [&](Vrd& v) { return v.lance_traitement(parent, manuel, Vrd::sortie_apercu, "T", "Dupont", false, false); }},
      {"dialogue",
       [&](Vrd& v) { return v.lance_traitement(parent, manuel, Vrd::sortie_impression, "T", "Dupont", false, false); }},
      {"preferences", [&](Vrd& v) { return v.modification_rapport(parent, profil); }},
      {"traitement texte", [&](Vrd& v) { return v.options_export(parent); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    active.clear();
    OWL::SetActiveWindow(parent);
    Vrd vrd;
    EXPECT_TRUE(c.open(vrd));
    EXPECT_EQ(active, std::vector<std::string>{c.window});
    EXPECT_EQ(OWL::GetActiveWindow(), parent);
  }
  OWL::SetActiveWindow(nullptr);
}

// A profile exported to a symbolic link is written to the file the link
// names (created where a dangling link points) and the link stays; a FIFO or
// a folder is refused and left as it is.
TEST_F(VrdFacadeTest, ProfileThroughALinkWritesTheNamedFileAndRefusesOtherKinds) {
  suite::test::LinkTargets targets(".txt");
  for (const auto& w : targets.Writable()) {
    reg->RemoveKey(DN_SETUP_HANDLE, "Edition/Dossier");
    int32_t handle = -1;
    ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Edition/Dossier", &handle), YWN_OK);
    reg->SetDataString(handle, "Marque", w.named.c_str());
    reg->CloseDomain(handle);
    EXPECT_TRUE(TWqrProfileReg::ExportYwnstore(w.path.c_str(), "Edition/Dossier")) << w.path;
    reg->RemoveKey(DN_SETUP_HANDLE, "Edition/Dossier");
    EXPECT_TRUE(TWqrProfileReg::ImportYwnstore(w.named.c_str(), "Edition")) << w.path;
    EXPECT_EQ(ReadString("Edition/Dossier/Marque"), w.named);
  }
  ASSERT_TRUE(Exists("Edition/Dossier"));  // refused for the target, not for the key
  for (const std::string& refused : targets.Refused()) {
    EXPECT_FALSE(TWqrProfileReg::ExportYwnstore(refused.c_str(), "Edition/Dossier")) << refused;
  }
  EXPECT_EQ(targets.Kinds(), targets.KindsAfterWrites());
}

// A profile exported by a second user over files of another that he may
// write replaces them, keeping who may read and write them; over one he may
// not write, the export fails.
TEST_F(VrdFacadeTest, ProfileOverAnotherUsersFilesKeepsWhoMayUseThem) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  int32_t handle = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Edition/Dossier", &handle), YWN_OK);
  reg->SetDataString(handle, "Marque", "partagé");
  reg->CloseDomain(handle);
  suite::test::SharedTargets targets(".txt");
  const auto write = [](const std::string& path) {
    return TWqrProfileReg::ExportYwnstore(path.c_str(), "Edition/Dossier");
  };
  const auto written = [](const std::string& content) {
    return content.find("<Valeur>partagé</Valeur>") != std::string::npos;
  };
  EXPECT_EQ(std::vector<std::string>{}, targets.Faults(write, written));
}

}  // namespace
}  // namespace vrd::test
