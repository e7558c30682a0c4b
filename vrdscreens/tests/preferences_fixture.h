// The printed-file preferences dialog 2050 run by a script over a report
// of two report types held by the print client, with a data registry that
// takes the preferences written; and what the list must show of the tree.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs_OWL/ParamEditionDlg.h"
#include "preferences_script.h"
#include "report_registry.h"
#include "running_window.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"
#include "wyqmisc/wyqmisc.h"

namespace vrdscreens::test {

// Rapport: D1, D2 (top-level documents), Ch1 (A, B), Ch2 (C), X (excluded).
struct Report {
  std::unique_ptr<TElementPrn> root;
  TElementPrn* racine;
  TElementPrn *d1, *d2, *ch1, *ch2, *a, *b, *c;
  explicit Report(const std::string& name)
      : root(std::make_unique<TElementPrn>(TElementPrn::RACINE, name)), racine(root.get()) {
    root->SetRacineRapport(true);
    d1 = Doc(racine, "D1");
    d2 = Doc(racine, "D2");
    ch1 = Chapitre(racine, "Ch1");
    a = Doc(ch1, "A");
    b = Doc(ch1, "B");
    ch2 = Chapitre(racine, "Ch2");
    c = Doc(ch2, "C");
    Doc(racine, "X")->SetExcluPreferences(true);
  }
  static TElementPrn* Doc(TElementPrn* parent, const char* title) {
    return parent->Add(std::make_unique<TDocumentPrn>(title, 1));
  }
  static TElementPrn* Chapitre(TElementPrn* parent, const char* title) {
    return parent->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, title));
  }
};

// A report with a chapter in a chapter and a document after the chapters:
// D1, D2, Ch1 (Ch3 (D3), A, B, Y excluded), Ch2 (C), X excluded, G; the
// first report type of its type list.
struct NestedReport {
  TElementPrn types{TElementPrn::RACINE, "Types"};
  Report report{"Rapport"};
  TElementPrn *ch3, *d3;
  NestedReport() {
    ch3 = Report::Chapitre(report.ch1, "Ch3");
    ch3->DeplaceDansChapitre(report.ch1);
    d3 = Report::Doc(ch3, "D3");
    Report::Doc(report.ch1, "Y")->SetExcluPreferences(true);
    Report::Doc(report.racine, "G");
    types.Add(std::move(report.root));
  }
};

inline std::vector<std::string> Rows(TListBoxParam& list) {
  std::vector<std::string> rows;
  for (int32_t i = 0; i < list.GetCount(); ++i) rows.push_back(list.ElementAt(i)->GetName());
  return rows;
}

// The list as the user sees it: each line's text, indented two spaces a
// level of its element.
inline std::vector<std::string> Shown(TListBoxParam& list) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    char text[128] = {};
    list.GetString(text, sizeof text, i);
    const TElementPrn* e = list.ElementAt(i);
    lines.push_back(std::string(e ? 2 * static_cast<size_t>(e->GetIndentLevel()) : 0, ' ') + text);
  }
  return lines;
}

// What the list must show of the tree under `parent`: every element the
// preferences may list (not excluded, that can be shown, with a title) in
// the tree's order, indented two spaces a level, the elements of an open
// chapter right under it.
inline void TreeLines(const TElementPrn* parent, std::vector<std::string>& lines) {
  for (const TElementPrn* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
    if (e->IsExcluPreferences() || !e->EstAffichable() || e->GetName().empty()) continue;
    lines.push_back(std::string(2 * static_cast<size_t>(e->GetIndentLevel()), ' ') + e->SupprCaracEchappement());
    if (e->GetType() == TElementPrn::CHAPITRE && e->GetDeveloppe()) TreeLines(e, lines);
  }
}
inline std::vector<std::string> TreeLines(const TElementPrn* root) {
  std::vector<std::string> lines;
  TreeLines(root, lines);
  return lines;
}

// A point on line `line` of the list (18 pixels a line), `x` from the left.
inline OWL::TPoint On(int32_t line, int32_t x = 100) { return {x, line * 18 + 5}; }

// A mouse message as the system sends it to the list: the left button held
// while it goes down and while the mouse moves.
inline void Mouse(TListBoxParam& list, uint32_t msg, OWL::TPoint point) {
  OWL::SendMessage(&list, msg, msg == WM_LBUTTONUP ? 0 : intptr_t{MK_LBUTTON}, OWL::MakePointLParam(point));
}

// Drags the line under `from` to the line under `to`, as the mouse does.
inline void Drag(TListBoxParam& list, OWL::TPoint from, OWL::TPoint to) {
  Mouse(list, WM_LBUTTONDOWN, from);
  Mouse(list, WM_MOUSEMOVE, to);
  Mouse(list, WM_LBUTTONUP, to);
}

// The writes of the preferences' report type (its index) the engine was
// asked for.
inline std::vector<std::string> Writes() {
  std::vector<std::string> writes;
  const std::string kind = "EcritureListeElementsPropriete ";
  for (const std::string& event : vrdengine::Events())
    if (event.compare(0, kind.size(), kind) == 0) writes.push_back("write " + event.substr(kind.size()));
  return writes;
}

// The client holds the report types "Rapport" and "Autre"; the registry
// has their keys, under which the preferences are written.
class PreferencesDialog : public ::testing::Test, protected ReportRegistry {
 protected:
  PreferencesDialog() {
    Ecrire({{"Rapport", {}}, {"Autre", {}}});
    types.Add(std::move(report.root));
    types.Add(std::move(other.root));
    client.ListEdition->ListeTypes = &types;
    client.SetRoot(report.racine);
    wyq::misc::ClearStatements();
    vrdengine::Events().clear();
  }
  ~PreferencesDialog() override {
    RegistryBack();
    dialogs::ResetScripts();
    client.ListEdition->ListeTypes = nullptr;  // the types go with the test
    client.SetRoot(nullptr);
  }
  void Launch(std::function<void(TParamEditionDlg&)> script) {
    ScriptPreferences(std::move(script));
    LanceParamEditionDlg(&client);
  }
  // The registry's key of the report types goes (a window's write makes
  // its report types again).
  void RegistryLost() { reg->RemoveKey(DN_SETUP_HANDLE, vrdengine::profil::kDossier); }
  // The registry cannot be reached (its library is not found): writing
  // fails until RegistryBack.
  static void RegistryOutOfReach() { wyq::loader::HideLibraryForTests("ywnkeeper"); }
  static void RegistryBack() { wyq::loader::ClearHiddenForTests(); }

  OWL::TWindow parent{nullptr};
  Report report{"Rapport"};
  Report other{"Autre"};
  TElementPrn types{TElementPrn::RACINE, "Types"};
  TClientPrint client{&parent, nullptr};
};

// The list of the preferences dialog that runs.
inline TListBoxParam& List() { return RunningWindow<TParamEditionDlg>()->Liste(); }

}  // namespace vrdscreens::test
