// The printed-file preferences dialog worked by a hurried user: any two
// gestures in a row then OK, a title edit left open or not, the registry
// lost on the way. After each gesture the list shows the tree of the report type
// edited, and a title typed only ever reaches the element it was opened on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "preferences_fixture.h"
#include "running_window.h"

namespace vrdscreens::test {
namespace {

using Dlg = dialogs::PreferencesDialog;

// The elements of the tree under `parent` titled `title`.
void Titled(const TElementPrn* parent, const std::string& title, std::set<const TElementPrn*>& found) {
  for (const TElementPrn* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
    if (e->GetName() == title) found.insert(e);
    Titled(e, title, found);
  }
}

// The line of the first user page, -1 when none is listed.
int32_t UserPageLine() {
  for (int32_t line = 0; line < List().GetCount(); ++line)
    if (List().ElementAt(line)->IsPageUtilisateur()) return line;
  return -1;
}

TEST_F(PreferencesDialog, AfterAnyTwoGesturesTheListShowsTheTree) {
  const struct {
    const char* name;
    std::function<void(Dlg&)> run;
  } gestures[] = {
      {"select B", [](Dlg& d) { d.List().Select(6); }},
      {"tick Ch1", [](Dlg& d) { d.List().ToggleCheck(2); }},
      {"double click Ch1", [](Dlg& d) { d.List().DoubleClick(2); }},
      {"double click Ch3", [](Dlg& d) { d.List().DoubleClick(3); }},
      {"double click C", [](Dlg& d) { d.List().DoubleClick(8); }},
      {"C dropped on Ch1", [](Dlg& d) { d.Drag(8, 2); }},
      {"Ch3 dropped on Ch1", [](Dlg& d) { d.Drag(3, 2); }},
      {"Ch1 dropped on Ch2", [](Dlg& d) { d.Drag(2, 7); }},
      {"Ch2 dropped on D2", [](Dlg& d) { d.Drag(7, 1); }},
      {"Changer le titre", [](Dlg& d) { d.Press(Dlg::ChangeTitle); }},
      {"a title typed", [](Dlg& d) { d.TypeTitle("Titre"); }},
      {"OK", [](Dlg& d) { d.Press(Dlg::Ok); }},
      {"Cancel", [](Dlg& d) { d.Press(Dlg::Cancel); }},
      {"Tout développer", [](Dlg& d) { d.Press(Dlg::ExpandAll); }},
      {"Tout réduire", [](Dlg& d) { d.Press(Dlg::CollapseAll); }},
      {"Tout décocher", [](Dlg& d) { d.Press(Dlg::UncheckAll); }},
      {"Nouvelle page", [](Dlg& d) { d.Press(Dlg::NewPage); }},
      {"Supprimer page",
       [](Dlg& d) {
         if (UserPageLine() >= 0) d.List().Select(UserPageLine());
         d.Press(Dlg::DeletePage);
       }},
      {"Par défaut", [](Dlg& d) { d.Press(Dlg::Default); }},
      {"the other report type", [](Dlg& d) { d.Choose(1); }},
      {"the first report type", [](Dlg& d) { d.Choose(0); }},
      {"a slow click on A", [](Dlg& d) { d.SlowClick(5); }},
      {"the registry lost", [this](Dlg&) { RegistryLost(); }},
  };
  // Each sequence ends with OK: a title typed is stored, or the list written.
  const auto& ok = *std::find_if(std::begin(gestures), std::end(gestures),
                                 [](const auto& g) { return std::string(g.name) == "OK"; });
  const struct {
    const char* name;
    bool editing;  // a title edit on A, emptied, is open before the gestures
  } openings[] = {{"no edit", false}, {"an empty edit of A", true}};
  int32_t checked = 0;
  for (const auto& opening : openings) {
    for (const auto& first : gestures) {
      for (const auto& second : gestures) {
        NestedReport nested;
        Report autre("Autre");
        nested.types.Add(std::move(autre.root));
        client.ListEdition->ListeTypes = &nested.types;
        client.SetRoot(nested.report.racine);
        reg->RemoveKey(DN_SETUP_HANDLE, vrdengine::profil::kDossier);
        Ecrire({{"Rapport", {}}, {"Autre", {}}});
        std::vector<std::string> wrong;
        std::set<const TElementPrn*> edited;  // the elements a title edit was opened on
        dialogs::SetPreferencesScript([&](Dlg& d) {
          if (opening.editing) {
            d.List().Select(5);
            d.Press(Dlg::ChangeTitle);
            d.TypeTitle("");
            edited.insert(nested.report.a);
          }
          for (const auto* gesture : {&first, &second, &ok}) {
            const bool before = d.Editing();
            gesture->run(d);
            if (!d.IsVisible(Dlg::Ok)) return;  // closed
            if (!before && d.Editing()) edited.insert(List().ElementAt(d.List().Selected()));
            ++checked;
            if (Shown(List()) != TreeLines(client.GetRoot())) wrong.push_back(gesture->name);
          }
          while (d.IsVisible(Dlg::Cancel)) d.Press(Dlg::Cancel);
        });
        LanceParamEditionDlg(&client);
        EXPECT_TRUE(wrong.empty()) << opening.name << ": " << first.name << ", then " << second.name
                                   << ": the list differs after " << ::testing::PrintToString(wrong);
        std::set<const TElementPrn*> titled;
        Titled(&nested.types, "Titre", titled);
        for (const TElementPrn* e : titled)
          EXPECT_EQ(edited.count(e), 1u) << opening.name << ": " << first.name << ", then " << second.name << ": "
                                         << e->GetName() << " titled without an edit opened on it";
        client.ListEdition->ListeTypes = nullptr;  // the types go with the loop
        client.SetRoot(nullptr);
      }
    }
  }
  EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace vrdscreens::test
