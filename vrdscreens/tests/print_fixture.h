// Shared set-up of the printing tests: a headless printer, a fresh
// configuration and engine record, and a report tree built from a short
// description.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "owl/printer.h"
#include "settings_file.h"
#include "vrdengine/document_properties.h"
#include "vrdengine/element_prn.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/VrdPrinter.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/assert.h"
#include "wyqmisc/wyqmisc.h"

namespace vrdscreens::test {

// The printer of the tests: A4 at 300 dpi with 50-pixel offsets.
inline OWL::PrinterSpec LaserSpec() {
  OWL::PrinterSpec spec;
  spec.device = "Laser Bureau";
  spec.driver = "winspool";
  spec.output = "LPT1:";
  return spec;
}

// One page of a described tree: document name, page name, numbered,
// orientation, selected.
struct PageDesc {
  std::string document;
  std::string page;
  bool numbered = true;
  orientation_page orientation = PORTRAIT;
  bool selected = true;
};

// A root with one chapter holding the documents in the order they first
// appear, listing every document.
inline std::unique_ptr<TElementPrn> MakeTree(const std::vector<PageDesc>& pages) {
  auto root = std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Rapport");
  root->SetToutVoir(1);  // every document listed, as for a report without report types
  auto* chapter = root->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, "Chapitre"));
  std::vector<TDocumentPrn*> docs;
  for (const auto& p : pages) {
    TDocumentPrn* doc = nullptr;
    for (auto* d : docs) {
      if (d->GetName() == p.document) doc = d;
    }
    if (!doc) {
      docs.push_back(doc = chapter->Add(std::make_unique<TDocumentPrn>(p.document, 7)));
      doc->SetDocumentValide(true);  // as the engine marks a document with a module
    }
    doc->AddPage(p.page, p.numbered, p.orientation)->SetEtatSelection(p.selected ? 1 : 0);
  }
  return root;
}

class PrintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    OWL::spooler::Reset();
    OWL::spooler::Install(LaserSpec());
    OWL::SetPrintDialogScript(nullptr);
    OWL::TPrinter::UserAbortDC = false;
    vrd::test::SettingsAfresh();  // no printer chosen
    VrdPrinter::GetInstance(nullptr).destroy();
    TDocumentProperties::getInstance().set_start_page_number(1);
    vrdengine::Events().clear();
    wyq::misc::ClearStatements();
    wyq::Assert::ClearReports();
    vrdscreens::dialogs::ResetScripts();
  }
  void TearDown() override {
    vrdscreens::dialogs::ResetScripts();
    VrdPrinter::GetInstance(nullptr).destroy();
  }
};

}  // namespace vrdscreens::test
