// The RTF export of the print client window: the output file choice, the
// export enablers, several documents written as one RTF file and read back,
// the host's three validation answers (the mailed zip handed to the stand-in
// mailing program), and the end-of-output dialog.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "mail_sandbox.h"
#include "suite/files.h"
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Clntprt_utils.h"
#include "dialogs_OWL/Jauge.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "owl/gadgets.h"
#include "rvexport/doc_dialogs.h"
#include "rvexport/export_rtf.h"
#include "settings_file.h"
#include "vrdengine/callbacks.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/loader.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using suite::test::FolderEntries;
using suite::test::ReadWholeFile;

bool Exists(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0;
}

// An RTF reader independent of the writer: the text of the body, "\n" for
// each paragraph end and "\f" for each page break; groups starting with a
// destination (font table) are skipped.
std::string RtfText(const std::string& rtf) {
  std::string text;
  int depth = 0, skipFrom = -1;
  for (size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{') {
      ++depth;
      if (skipFrom < 0 && rtf.compare(i + 1, 9, "\\fonttbl{") == 0) skipFrom = depth;
    } else if (c == '}') {
      if (depth == skipFrom) skipFrom = -1;
      --depth;
    } else if (c == '\\') {
      const char next = rtf[i + 1];
      if (next == '\'') {
        if (skipFrom < 0) text += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else if (next == '\\' || next == '{' || next == '}') {
        if (skipFrom < 0) text += next;
        ++i;
      } else {
        size_t end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
        const std::string word = rtf.substr(i + 1, end - i - 1);
        while (end < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-')) ++end;
        if (end < rtf.size() && rtf[end] == ' ') ++end;
        if (skipFrom < 0 && word == "par") text += '\n';
        if (skipFrom < 0 && word == "page") text += '\f';
        i = end - 1;
      }
    } else if (c != '\n' && c != '\r' && skipFrom < 0 && depth > 0) {
      text += c;
    }
  }
  EXPECT_EQ(depth, 0) << "unbalanced groups";
  return text;
}

// The pages an exporter holds, read from its RTF text: none without text,
// else one more than the page breaks.
int PagesRtf(const TRVExportRTF& exporter) {
  const std::string text = RtfText(exporter.Text());
  if (text.empty()) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\f'));
}

std::vector<std::string> ZipEntries(const std::string& path) {
  std::vector<std::string> names;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) names.emplace_back(zip_get_name(archive, i, 0));
  zip_close(archive);
  return names;
}

class RtfExport : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox_.emplace("vrdrtf", "mail.txt", true);
    ASSERT_TRUE(sandbox_->Ready());
    dir_ = sandbox_->Folder();

    vrd::test::SettingsAfresh();
    docdialogs::Reset();
    wyq::misc::ClearStatements();

    root_ = std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Dossier Dupont");
    auto* bilan = root_->Add(std::make_unique<TDocumentPrn>("Bilan", 1));
    bilan->AddPage("Actif");
    bilan->AddPage("Passif");
    auto* chapitre = root_->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Fiscalité"));
    etude_ = chapitre->Add(std::make_unique<TDocumentPrn>("Étude {fiscale}", 2));
    etude_->AddPage("Synthèse à 100 €");
    annexe_ = root_->Add(std::make_unique<TDocumentPrn>("Annexe", 3));
    annexe_->AddPage("Caché");
    annexe_->SetVisible(false);
    // Each document carries its information block, as one its module built.
    for (TDocumentPrn* document : {bilan, etude_, annexe_}) document->MakeDocInfos();
    client_.SetRoot(root_.get());
    client_.NomClient = "Dupont";
    client_.bExportRtf = true;
    VrdCallbacks::CallbackLog = [this](const std::string& line) { log_.push_back(line); };
  }
  void TearDown() override {
    VrdCallbacks::ValidationMail.clear();
    VrdCallbacks::MailPreferences.clear();
    VrdCallbacks::CallbackLog.clear();
    sandbox_.reset();
  }

  vrd::GlobalConfig& config() { return vrd::GlobalConfig::GetInstance(); }

  std::optional<MailSandbox> sandbox_;
  std::string dir_;
  std::unique_ptr<TElementPrn> root_;
  TDocumentPrn* etude_ = nullptr;
  TDocumentPrn* annexe_ = nullptr;
  TClientPrint client_{nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1};
  std::vector<std::string> log_;
};

// The whole tree ticked, the hidden document left out, one page per engine
// page with a page break between them.
const char kExpectedText[] =
    "Bilan\nActif\nPage 1\n\fBilan\nPassif\nPage 2\n\fÉtude {fiscale}\nSynthèse à 100 €\nPage 1\n";

TEST_F(RtfExport, SelectedDocumentsBecomeOneRtfFileWithPageBreaks) {
  config().dossier_rtf.set(dir_ + "/sorties/");  // missing: made by the file choice
  config().extension_rtf.set("rtf");
  etude_->SetEtatSelection(0);  // the direct export ticks everything first
  client_.CmExportRtfDirect(true);

  const std::string rtf = ReadWholeFile(dir_ + "/sorties/Dupont.rtf");
  ASSERT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u) << rtf;
  EXPECT_EQ(RtfText(rtf), kExpectedText);
  EXPECT_NE(rtf.find("\\'c9tude \\{fiscale\\}"), std::string::npos);
  for (const unsigned char c : rtf) EXPECT_LT(c, 0x80) << "RTF text is 7-bit";
  EXPECT_EQ(FolderEntries(dir_ + "/sorties"), std::vector<std::string>{"Dupont.rtf"});  // no temporary left
  EXPECT_EQ(log_, std::vector<std::string>{"RTF,Dossier Dupont"});
  EXPECT_TRUE(wyq::misc::Statements().empty());
  EXPECT_TRUE(docdialogs::TraiteDocCalls().empty());  // silent: no end dialog
}

// The pages of a document without a title are written under their own.
TEST_F(RtfExport, PagesOfAnUntitledDocumentCarryTheirOwnTitle) {
  config().dossier_rtf.set(dir_);
  config().extension_rtf.set("rtf");
  auto* sansTitre = root_->Add(std::make_unique<TDocumentPrn>("", 4));
  sansTitre->AddPage("Note de synthèse");
  sansTitre->MakeDocInfos();
  client_.CmExportRtfDirect(true);
  EXPECT_EQ(RtfText(ReadWholeFile(dir_ + "/Dupont.rtf")),
            std::string(kExpectedText) + "\fNote de synthèse\nNote de synthèse\nPage 1\n");
}

TEST_F(RtfExport, HostAnswersDecideWhereTheFileGoesWhatIsLoggedAndWhatIsMailed) {
  struct Case {
    vrd::eValidation answer;
    const char* log;
  };
  for (const Case& c : {Case{vrd::VALIDATION_OK, "RTF,Dossier Dupont"},
                        Case{vrd::VALIDATION_REFUS, "RTF,Dossier Dupont,Seuil refus"},
                        Case{vrd::VALIDATION_EMAIL, "RTF,Dossier Dupont,Seuil eMail"}}) {
    SCOPED_TRACE(c.answer);
    log_.clear();
    docdialogs::Reset();
    std::remove((dir_ + "/mail.txt").c_str());
    // Saved preferences, then changed for this session only.
    config().dossier_rtf.set(dir_ + "/ref");
    config().extension_rtf.set("rtf");
    config().programme_traitement_texte.set("writer");
    config().dossier_rtf.save();
    config().extension_rtf.save();
    config().programme_traitement_texte.save();
    config().dossier_rtf.set(dir_ + "/session");
    config().extension_rtf.set("doc");
    config().programme_traitement_texte.set("autre");
    docdialogs::SetSaveScript([](const docdialogs::SaveCall& call) { return call.folder + "/choisi.rtf"; });

    std::string seenName;
    VrdCallbacks::ValidationMail = [&](HWND, std::string& name, TWyqMailer& mailer, std::string& file) {
      seenName = name;
      name = "changé par l'hôte";
      mailer.setRecipient("conseil@exemple.fr");
      file = "../../envoi";  // made one file name: ".._.._envoi"
      return c.answer;
    };
    client_.CmExportRtfDirect(false);
    EXPECT_EQ(seenName, "Dossier Dupont");
    EXPECT_EQ(log_, std::vector<std::string>{c.log});
    const std::string mail = ReadWholeFile(dir_ + "/mail.txt");

    if (c.answer == vrd::VALIDATION_OK) {
      EXPECT_EQ(RtfText(ReadWholeFile(dir_ + "/session/choisi.rtf")), kExpectedText);
      EXPECT_EQ(config().programme_traitement_texte.get(), "autre");
      EXPECT_EQ(docdialogs::TraiteDocCalls().size(), 1u);
      EXPECT_EQ(mail, "");
    } else if (c.answer == vrd::VALIDATION_REFUS) {
      // Back to the saved preferences; the export still runs there.
      EXPECT_EQ(config().programme_traitement_texte.get(), "writer");
      ASSERT_EQ(docdialogs::SaveCalls().size(), 1u);
      EXPECT_EQ(docdialogs::SaveCalls()[0].folder, dir_ + "/ref");
      EXPECT_EQ(docdialogs::SaveCalls()[0].initial_name, "Dupont.rtf");
      EXPECT_EQ(RtfText(ReadWholeFile(dir_ + "/ref/choisi.rtf")), kExpectedText);
      EXPECT_EQ(mail, "");
    } else {
      // Silent: no save dialog, no end dialog; a new folder under the
      // temporary folder holds the file and its zip, which is mailed, then
      // removed once the mailer has read it.
      EXPECT_TRUE(docdialogs::SaveCalls().empty());
      EXPECT_TRUE(docdialogs::TraiteDocCalls().empty());
      EXPECT_TRUE(FolderEntries(dir_ + "/tmp").empty());
      EXPECT_EQ(ZipEntries(sandbox_->Outbox() + "/.._.._envoi.zip"), std::vector<std::string>{".._.._envoi.rtf"});
      EXPECT_NE(mail.find("recipient=conseil@exemple.fr\n"), std::string::npos) << mail;
      EXPECT_NE(mail.find("attachments=1\nattachment=" + dir_ + "/tmp/"), std::string::npos) << mail;
      EXPECT_NE(mail.find("/.._.._envoi.zip|.._.._envoi.zip\nread=.._.._envoi.zip|"), std::string::npos) << mail;
    }
  }
}

TEST_F(RtfExport, FileChoiceSilentOrThroughTheSaveDialog) {
  config().dossier_rtf.set(dir_ + "/exports/");
  // Silent with a client name: folder made, name and extension.
  EXPECT_EQ(client_._get_file(true), dir_ + "/exports/Dupont.DOC");
  EXPECT_TRUE(Exists(dir_ + "/exports"));

  // Silent without a client name: a new empty exp*.tmp file names the output.
  client_.NomClient.clear();
  const std::string silent = client_._get_file(true);
  const std::vector<std::string> made = FolderEntries(dir_ + "/exports");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].rfind("exp", 0), 0u);
  EXPECT_EQ(made[0].substr(made[0].size() - 4), ".tmp");
  EXPECT_EQ(silent, dir_ + "/exports/" + made[0] + ".DOC");

  // Through the dialog: starts in the folder with "*.DOC"; Cancel gives "".
  EXPECT_EQ(client_._get_file(false), "");
  ASSERT_EQ(docdialogs::SaveCalls().size(), 1u);
  EXPECT_EQ(docdialogs::SaveCalls()[0].folder, dir_ + "/exports");
  EXPECT_EQ(docdialogs::SaveCalls()[0].initial_name, "*.DOC");
  EXPECT_EQ(docdialogs::SaveCalls()[0].filter, "Fichier DOC (*.DOC)|*.DOC");
  EXPECT_EQ(docdialogs::SaveCalls()[0].extension, "DOC");

  // A cancelled choice writes, logs and mails nothing.
  client_.CmExportRtfDirect(false);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(FolderEntries(dir_ + "/exports").size(), 1u);

  // The preview's command needs the preview window.
  client_.CmExportRtf();
  EXPECT_EQ(docdialogs::SaveCalls().size(), 2u);
  EXPECT_EQ(client_.ModeEdition, 0);
}

// A silent output without a client name takes a name no file has: its
// reservation ("exp<hex>.tmp") goes once the output is written, and a name
// whose output is there already is not taken. With every name taken
// nothing is written (never "<folder>/.DOC") and the user is told.
TEST_F(RtfExport, ASilentOutputWithoutNameLeavesOnlyItsFileAndOverwritesNothing) {
  config().dossier_rtf.set(dir_ + "/exports");
  client_.NomClient.clear();
  client_.CmExportRtfDirect(true);
  const std::vector<std::string> made = FolderEntries(dir_ + "/exports");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].rfind("exp", 0), 0u);
  EXPECT_EQ(made[0].substr(made[0].size() - 8), ".tmp.DOC");
  EXPECT_EQ(RtfText(ReadWholeFile(dir_ + "/exports/" + made[0])), kExpectedText);
  EXPECT_EQ(log_, std::vector<std::string>{"RTF,Dossier Dupont"});

  // Every output name is a file of the user's: none is taken.
  const std::string full = dir_ + "/full";
  std::filesystem::create_directories(full);
  char name[32];
  for (int unique = 1; unique <= 0xFFFF; ++unique) {
    std::snprintf(name, sizeof name, "/exp%X.tmp.DOC", unique);
    std::ofstream(full + name) << "du client";
  }
  config().dossier_rtf.set(full);
  log_.clear();
  client_.CmExportRtfDirect(true);
  const std::vector<std::string> there = FolderEntries(full);
  EXPECT_EQ(there.size(), 0xFFFFu);
  for (const std::string& file : there) {
    ASSERT_EQ(file.substr(file.size() - 8), ".tmp.DOC") << file;
    ASSERT_EQ(ReadWholeFile(full + "/" + file), "du client") << file;
  }
  EXPECT_TRUE(log_.empty());
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text, "Impossible de créer un fichier dans le répertoire \"" + full + "\".");
}

TEST_F(RtfExport, ProgressBarsCountSelectedDocumentsAndCancelStopsTheWalk) {
  OWL::TApplication app{"hôte"};
  OWL::TFrameWindow main{nullptr};
  OWL::TWindowEx owner{&main};
  main.SetApplication(&app);
  owner.SetApplication(&app);
  app.SetMainWindow(&main);

  // The hidden document is counted, not written.
  int32_t documents = 0;
  PourChaqueEnfant(root_.get(), CalculNbDocExport(&documents), true);
  EXPECT_EQ(documents, 3);
  // The first document, printed under a condition, has its pages made for
  // the output only.
  auto* bilan = static_cast<TDocumentPrn*>(root_->GetFirstChild());
  bilan->SetImpressionConditionnelle(true);
  vrdengine::Events().clear();
  TZelParam params;
  TRVExportRTF exporter;
  // What the user sees of the bars, each time the export lets the interface
  // breathe.
  int32_t documentsBar = -1, pagesBar = -1;
  vrdscreens::dialogs::SetProgressScript([&](vrdscreens::dialogs::ProgressDialog& dialog) {
    documentsBar = dialog.Documents();
    pagesBar = dialog.Pages();
  });
  JaugeExport jauge(&owner);
  jauge.create(&owner, false);
  jauge.set_nb_documents(documents);
  PourChaqueEnfant(root_.get(), ExporterRtf(&params, &exporter, &jauge), true);
  EXPECT_EQ(PagesRtf(exporter), 3);
  EXPECT_EQ(documentsBar, 2 * 95 / 3);
  EXPECT_EQ(pagesBar, 100);
  EXPECT_EQ(params.titre_document, nullptr);
  EXPECT_EQ(vrdengine::Events(), (std::vector<std::string>{"CreeLesPages Bilan", "DetruitLesPages Bilan"}));
  EXPECT_FALSE(bilan->PagesCreees());

  // Cancel pressed while the first page is written: nothing more is appended.
  TRVExportRTF cancelled;
  JaugeExport second(&owner);
  second.create(&owner, false);
  vrdscreens::dialogs::SetProgressScript([&](vrdscreens::dialogs::ProgressDialog& dialog) {
    if (PagesRtf(cancelled) == 1) dialog.Press(vrdscreens::dialogs::ProgressDialog::Cancel);
  });
  PourChaqueEnfant(root_.get(), ExporterRtf(&params, &cancelled, &second), true);
  vrdscreens::dialogs::SetProgressScript(nullptr);
  EXPECT_TRUE(second.is_cancelled());
  EXPECT_EQ(PagesRtf(cancelled), 1);
}

// A document printed under a condition whose pages its module builds from
// the host's data: each export makes them for the file and destroys them,
// then the window makes them again. Between two exports the host's data
// changes (a page in front, a page gone, the pages reordered): each export
// holds the pages ticked and no other, and afterwards each page has the tick
// the user gave that page, a new page ticked.
TEST_F(RtfExport, AConditionalDocumentsPagesKeepTheirOwnTicksAcrossExports) {
  config().dossier_rtf.set(dir_);
  config().extension_rtf.set("rtf");
  auto definir = reinterpret_cast<void (*)(const char*)>(
      wyq::loader::Symbol(wyq::loader::Load("vrddocumentstest.dll"), "DefinirPages"));
  ASSERT_NE(definir, nullptr);
  definir("A,B,C");
  auto* annexes = root_->Add(std::make_unique<TDocumentPrn>("Annexes", 4));
  annexes->SetModule("vrddocumentstest.dll", 5);
  annexes->SetImpressionConditionnelle(true);
  annexes->PrepareCreationPages(false);
  // The user unticks the page showing B.
  const auto feuillet = [](const TElementPrn* page) {
    for (const PageContent::Ligne& ligne : static_cast<const TPagePrn*>(page)->GetContent().lignes)
      if (ligne.texte.rfind("Feuillet ", 0) == 0) return ligne.texte.substr(9);
    return std::string("?");
  };
  const auto coches = [&] {
    std::vector<std::pair<std::string, int32_t>> lues;
    for (const TElementPrn* page = annexes->GetFirstChild(); page; page = page->GetNextSibling())
      lues.emplace_back(feuillet(page), page->GetEtatSelectionEx(true));
    return lues;
  };
  TElementPrn* b = annexes->GetFirstChild()->GetNextSibling();
  ASSERT_EQ(feuillet(b), "B");
  b->SetEtatSelectionArbre(false, false);
  b->CoherenceSuperieure(false);
  using Coches = std::vector<std::pair<std::string, int32_t>>;
  const struct {
    const char* pages;
    std::vector<std::string> ecrites;  // the pages in the file, in order
    Coches apres;
  } etapes[] = {
      {"X,A,B,C", {"X", "A", "C"}, {{"X", 1}, {"A", 1}, {"B", 0}, {"C", 1}}},
      {"A,C", {"A", "C"}, {{"A", 1}, {"C", 1}}},
      {"C,B,A", {"C", "A"}, {{"C", 1}, {"B", 0}, {"A", 1}}},
  };
  for (const auto& etape : etapes) {
    SCOPED_TRACE(etape.pages);
    definir(etape.pages);
    client_.TrtExporterRTF(true);
    const std::string texte = RtfText(ReadWholeFile(dir_ + "/Dupont.rtf"));
    std::vector<std::string> ecrites;
    for (size_t at = texte.find("Feuillet "); at != std::string::npos; at = texte.find("Feuillet ", at + 1))
      ecrites.push_back(texte.substr(at + 9, texte.find('\n', at) - at - 9));
    EXPECT_EQ(ecrites, etape.ecrites) << texte;
    EXPECT_EQ(coches(), etape.apres);
  }
  definir("A,B,C");
}

TEST_F(RtfExport, UnwritableFileIsReportedAndNothingIsLogged) {
  std::ofstream(dir_ + "/fichier") << "x";
  config().dossier_rtf.set(dir_ + "/fichier/dessous");  // cannot be a folder
  client_.CmExportRtfDirect(true);
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].text,
            "Impossible de créer le fichier \"" + dir_ +
                "/fichier/dessous/Dupont.DOC\".\nIl est vraisemblablement en lecture seule ou en cours "
                "d'utilisation par une autre application.");
  EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
  EXPECT_EQ(wyq::misc::Statements()[0].title, "");
  EXPECT_TRUE(log_.empty());
}

TEST_F(RtfExport, ExportCommandsNeedARootAPermissionAndATick) {
  client_.bExportPdf = true;
  EXPECT_TRUE(client_.IsCommandEnabled(5012));
  EXPECT_TRUE(client_.IsCommandEnabled(5025));
  client_.bExportRtf = false;
  EXPECT_FALSE(client_.IsCommandEnabled(5012));
  EXPECT_TRUE(client_.IsCommandEnabled(5025));
  root_->SetEtatSelectionArbre(false, false);
  EXPECT_FALSE(client_.IsCommandEnabled(5025));
  etude_->GetFirstChild()->SetEtatSelection(1);
  EXPECT_TRUE(client_.IsCommandEnabled(5025));
  client_.SetRoot(nullptr);
  EXPECT_FALSE(client_.IsCommandEnabled(5025));
}

// Opening the document from the end-of-output dialog starts a program: that
// is tried end to end, with a recording program in its place.
TEST_F(RtfExport, EndOfOutputRemembersTheFolderAndOffersOpenOrMail) {
  const std::string file = dir_ + "/Exports/Dossier.rtf";

  // Silent PDF run: only the PDF folder is remembered.
  client_.ModeEdition = 8;
  client_._display_end_print(dir_ + "/Pdf/Dossier.pdf", true);
  EXPECT_EQ(config().dossier_pdf.get(), dir_ + "/Pdf/");
  EXPECT_EQ(config().dossier_rtf.get(), "");
  EXPECT_TRUE(docdialogs::TraiteDocCalls().empty());

  client_.ModeEdition = 4;
  config().libelle_rtf.set("&Word");
  client_._display_end_print(file, false);
  EXPECT_EQ(config().dossier_rtf.get(), dir_ + "/Exports/");
  ASSERT_EQ(docdialogs::TraiteDocCalls().size(), 1u);
  EXPECT_EQ(docdialogs::TraiteDocCalls()[0].message, "Le document 'Dossier.rtf' a été constitué avec succès dans le répertoire '" +
                                                          dir_ + "/Exports/'.");
  EXPECT_EQ(docdialogs::TraiteDocCalls()[0].open_caption, "Word...");
  EXPECT_FALSE(docdialogs::TraiteDocCalls()[0].mail);

  // The host offers mail; the user mails the file.
  config().libelle_rtf.set("");
  VrdCallbacks::MailPreferences = [](TWyqMailer& mailer) {
    mailer.setObject("Votre dossier");
    return true;
  };
  docdialogs::SetTraiteDocAnswer(kTraiteDocMail);
  client_._display_end_print(file, false);
  ASSERT_EQ(docdialogs::TraiteDocCalls().size(), 2u);
  EXPECT_EQ(docdialogs::TraiteDocCalls()[1].open_caption, "");
  EXPECT_TRUE(docdialogs::TraiteDocCalls()[1].mail);
  const std::string mail = ReadWholeFile(dir_ + "/mail.txt");
  EXPECT_NE(mail.find("object=Votre dossier\n"), std::string::npos) << mail;
  EXPECT_NE(mail.find("attachment=" + file + "|Dossier.rtf\n"), std::string::npos) << mail;
}

TEST(RtfWriter, EscapesSpecialsAndEightBitBytes) {
  EXPECT_EQ(rvexport::EscapeText("a\\b{c}d"), "a\\\\b\\{c\\}d");
  EXPECT_EQ(rvexport::EscapeText("é€\t"), "\\'e9\\'80\\'09");
  TRVExportRTF empty;
  EXPECT_EQ(empty.Text(), "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n}\n");
  EXPECT_FALSE(empty.Save("/nonexistent-folder/x.rtf"));
}

// The RTF file written through a link lands in the file the link names and
// the link stays; a FIFO or a folder in its place is refused, left as it was.
TEST(RtfWriter, SaveThroughALinkWritesTheNamedFileAndRefusesOtherKinds) {
  char pattern[] = "/tmp/rtf_writer.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string real = dir + "/real.rtf", link = dir + "/link.rtf", fifo = dir + "/fifo.rtf";
  suite::test::WriteWholeFile(real, "old");
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  TRVExportRTF writer;
  EXPECT_TRUE(writer.Save(link));
  EXPECT_EQ(suite::test::ReadWholeFile(real), writer.Text());
  struct stat info {};
  EXPECT_TRUE(lstat(link.c_str(), &info) == 0 && S_ISLNK(info.st_mode));
  EXPECT_FALSE(writer.Save(fifo));
  EXPECT_FALSE(writer.Save(dir));
  EXPECT_TRUE(lstat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"fifo.rtf", "link.rtf", "real.rtf"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
