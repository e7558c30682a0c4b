// The surroundings of an output that the host asks to be mailed: the
// mailing sandbox with its own temporary folder, the host's validation
// answering "mail it" as "envoi", and the preview's print command.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "mail_sandbox.h"
#include "print_fixture.h"
#include "rvexport/doc_dialogs.h"
#include "suite/files.h"
#include "vrdengine/callbacks.h"
#include "vrdscreens/TWyqMailer.h"

namespace vrdscreens::test {

// A report whose output the host asks to be mailed, from the preview's
// commands and from the direct RTF export.
class MailedOutput : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    sandbox_.emplace("vrdmailed", "mail.txt", true);
    ASSERT_TRUE(sandbox_->Ready());
    dir_ = sandbox_->Folder();
    tmp_ = dir_ + "/tmp";
    docdialogs::Reset();
    VrdCallbacks::ValidationMail = [](HWND, std::string&, TWyqMailer& mailer, std::string& file) {
      mailer.setRecipient("conseil@exemple.fr");
      file = "envoi";
      return vrd::VALIDATION_EMAIL;
    };
    parent_.Create();
  }
  void TearDown() override {
    VrdCallbacks::ValidationMail.clear();
    docdialogs::Reset();
    sandbox_.reset();
    PrintFixture::TearDown();
  }
  // The preview's print command; `during` is the user of the PDF's abort
  // dialog, who sees the run between pages.
  void PrintFromThePreview(const std::function<void(vrdscreens::dialogs::AbortDialog&)>& during) {
    auto tree = MakeTree({{"Bilan", "Actif"}, {"Bilan", "Passif"}});
    TClientPrint window(nullptr, false, nullptr, nullptr, nullptr, false, "Bilan", false, false, -1);
    window.Attr.W = 800;
    window.Attr.H = 600;
    window.SetRoot(tree.get());
    window.FenetrePrincipale = &parent_;
    window.Create();
    vrdscreens::dialogs::SetPdfAbortScript(during);
    window.EvCommand(5005);  // the preview's "Imprimer"
    vrdscreens::dialogs::SetPdfAbortScript(nullptr);
  }
  // The mail folders made so far under the temporary folder.
  std::vector<std::string> MailFolders(const std::string& root) const { return suite::test::FolderEntries(root); }

  std::optional<MailSandbox> sandbox_;
  std::string dir_, tmp_;
  OWL::TApplication app_;
  OWL::TWindow parent_{static_cast<OWL::TWindow*>(nullptr), nullptr, &app_};
};

}  // namespace vrdscreens::test
