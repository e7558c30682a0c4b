// The printed-file preferences dialog worked by a hurried user: long runs
// of gestures drawn from a fixed seed (clicks, double clicks and drags on
// every kind of line and spot, drags released past the list's ends, the
// button pressed and held across the other gestures, the pointer moved and
// the button let go anywhere, the capture lost, keys, title edits
// interrupted by anything, the buttons, report-type changes, the registry
// lost and back). After each gesture the list shows the tree of the report
// type edited, each element stays in the tree of its own report type, and a
// title typed reaches only an element an edit was opened on.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "preferences_fixture.h"
#include "running_window.h"

namespace vrdscreens::test {
namespace {

using Dlg = dialogs::PreferencesDialog;
using List = dialogs::DocumentList;

TListBoxParam& Liste() { return RunningWindow<TParamEditionDlg>()->Liste(); }

// The middle of `line`'s text in the list's pixels, (0, 0) when it has none.
struct At {
  int32_t x = 0, y = 0;
};
At TextOf(Dlg& d, int32_t line) {
  At at;
  d.List().SpotPoint(line, List::Text, at.x, at.y);
  return at;
}

// The button pressed on `line`'s text, the mouse moved with it held to `y`
// of the list (past its last line, or above it, out of the list), released.
void DragToY(Dlg& d, int32_t line, int32_t y) {
  const At start = TextOf(d, line);
  d.List().ButtonDown(start.x, start.y);
  d.List().MoveMouse(start.x, start.y + 8);
  d.List().MoveMouse(start.x, y);
  d.List().ButtonUp(start.x, y);
}

// The button pressed on `line`'s text and the mouse moved with it held; the
// button is left down for the gestures that follow.
void PressAndHold(Dlg& d, int32_t line) {
  const At start = TextOf(d, line);
  d.List().ButtonDown(start.x, start.y);
  d.List().MoveMouse(start.x, start.y + 20);
}

// Just below the list's last line, inside the list.
int32_t BelowTheEnd() {
  OWL::TRect last;
  TListBoxParam& list = Liste();
  return list.GetItemRect(list.GetCount() - 1, last) < 0 ? 0 : last.bottom + 2;
}

// The report type (its index among the types) of each title, as the trees
// start: the two types share no title.
void TitlesOf(const TElementPrn* parent, int32_t type, std::map<std::string, int32_t>& types) {
  for (const TElementPrn* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
    types[e->GetName()] = type;
    TitlesOf(e, type, types);
  }
}

// An element of one report type found in another's tree, as "title in
// type"; empty when none. Titles typed or given to new pages belong to no
// type.
std::string Strayed(const TElementPrn* parent, int32_t type, const std::map<std::string, int32_t>& types) {
  for (const TElementPrn* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
    const auto known = types.find(e->GetName());
    if (known != types.end() && known->second != type) return e->GetName() + " in type " + std::to_string(type);
    const std::string below = Strayed(e, type, types);
    if (!below.empty()) return below;
  }
  return {};
}
std::string Strayed(const TElementPrn& types, const std::map<std::string, int32_t>& typeOf) {
  int32_t type = 0;
  for (const TElementPrn* root = types.GetFirstChild(); root; root = root->GetNextSibling(), ++type) {
    const std::string strayed = Strayed(root, type, typeOf);
    if (!strayed.empty()) return strayed;
  }
  return {};
}

// Gives every element under `parent` a title of its own type: `prefix`
// before its title.
void Retitle(TElementPrn* parent, const std::string& prefix) {
  for (TElementPrn* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
    e->SetTitre(prefix + e->GetName());
    Retitle(e, prefix);
  }
}

void TitledStartingWith(const TElementPrn* parent, const std::string& prefix, std::set<const TElementPrn*>& found) {
  for (const TElementPrn* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
    if (e->GetName().compare(0, prefix.size(), prefix) == 0) found.insert(e);
    TitledStartingWith(e, prefix, found);
  }
}

class PreferencesHurried : public PreferencesDialog {
 protected:
  // The registry holds both report types as their trees start, also as
  // their default trees: "Par défaut" is offered, and makes a tree of new
  // elements with the same titles.
  void KeptAsDefault() {
    RegistryLost();
    Ecrire({{"Rapport", {}}, {"Autre", {}}});
    ASSERT_TRUE(client.Lecteur->EcritureRapportsModifies(*client.ListEdition));
    for (const char* key : {"Edition/Dossier/Rapports/R1", "Edition/Dossier/Rapports/R2"}) {
      int32_t rapport = -1;
      ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, key, &rapport), YWN_OK);
      reg->RemoveKey(rapport, "Defaut");
      ASSERT_EQ(reg->CopyDomain(rapport, vrdengine::profil::kElements, rapport, "Defaut"), YWN_OK);
      reg->CloseDomain(rapport);
    }
    for (TElementPrn* root = client.ListEdition->ListeTypes->GetFirstChild(); root; root = root->GetNextSibling())
      root->SetPersonalisedFactory(true);
  }
};

TEST_F(PreferencesHurried, RandomRunsKeepTheListOnTheTree) {
  constexpr int32_t runs = 200;  // each of 30 gestures, from the seeds 1 to 200
  struct G {
    const char* name;
    std::function<void(Dlg&, int32_t, int32_t, int32_t&)> run;  // line a, b; title counter
  };
  const G gestures[] = {
      {"select", [](Dlg& d, int32_t a, int32_t, int32_t&) { d.List().Select(a); }},
      {"tick", [](Dlg& d, int32_t a, int32_t, int32_t&) { d.List().ToggleCheck(a); }},
      {"click indentation", [](Dlg& d, int32_t a, int32_t, int32_t&) { d.List().Click(a, List::Indentation); }},
      {"double click text", [](Dlg& d, int32_t a, int32_t, int32_t&) { d.List().DoubleClick(a); }},
      {"double click check", [](Dlg& d, int32_t a, int32_t, int32_t&) { d.List().DoubleClick(a, List::CheckMark); }},
      {"double click indentation",
       [](Dlg& d, int32_t a, int32_t, int32_t&) { d.List().DoubleClick(a, List::Indentation); }},
      {"double click over edge",
       [](Dlg& d, int32_t a, int32_t, int32_t&) { d.List().DoubleClickOverEdge(a, List::Text); }},
      {"space", [](Dlg& d, int32_t, int32_t, int32_t&) { d.List().Key(dialogs::kKeySpace); }},
      {"down", [](Dlg& d, int32_t, int32_t, int32_t&) { d.List().Key(dialogs::kKeyDown); }},
      {"up", [](Dlg& d, int32_t, int32_t, int32_t&) { d.List().Key(dialogs::kKeyUp); }},
      {"end", [](Dlg& d, int32_t, int32_t, int32_t&) { d.List().Key(dialogs::kKeyEnd); }},
      // Drags, three times as likely as the other gestures; a line past the
      // last one is below the list's end.
      {"drag", [](Dlg& d, int32_t a, int32_t b, int32_t&) { d.Drag(a, b); }},
      {"drag", [](Dlg& d, int32_t a, int32_t b, int32_t&) { d.Drag(a, b); }},
      {"drag", [](Dlg& d, int32_t a, int32_t b, int32_t&) { d.Drag(a, b); }},
      {"drag below the end", [](Dlg& d, int32_t a, int32_t, int32_t&) { DragToY(d, a, BelowTheEnd()); }},
      {"drag above the list", [](Dlg& d, int32_t a, int32_t, int32_t&) { DragToY(d, a, -12); }},
      // The button held across the gestures that follow, until one of these
      // lets it go, or a gesture that presses it again.
      {"button held", [](Dlg& d, int32_t a, int32_t, int32_t&) { PressAndHold(d, a); }},
      {"button held", [](Dlg& d, int32_t a, int32_t, int32_t&) { PressAndHold(d, a); }},
      {"pointer moved",
       [](Dlg& d, int32_t, int32_t b, int32_t&) {
         const At at = TextOf(d, b);
         d.List().MoveMouse(at.x, at.y);
       }},
      {"button let go",
       [](Dlg& d, int32_t, int32_t b, int32_t&) {
         const At at = TextOf(d, b);
         d.List().ButtonUp(at.x, at.y);
       }},
      {"button let go off the list", [](Dlg& d, int32_t, int32_t, int32_t&) { d.List().ButtonUp(20, -30); }},
      {"capture lost", [](Dlg& d, int32_t, int32_t, int32_t&) { d.List().LoseMouseCapture(); }},
      {"slow click", [](Dlg& d, int32_t a, int32_t, int32_t&) { d.SlowClick(a); }},
      {"slow click selected",
       [](Dlg& d, int32_t, int32_t, int32_t&) {
         if (d.List().Selected() >= 0) d.SlowClick(d.List().Selected());
       }},
      {"Changer le titre", [](Dlg& d, int32_t, int32_t, int32_t&) { d.Press(Dlg::ChangeTitle); }},
      {"title typed",
       [](Dlg& d, int32_t, int32_t, int32_t& n) { d.TypeTitle("Titre" + std::to_string(++n)); }},
      {"title cleared", [](Dlg& d, int32_t, int32_t, int32_t&) { d.TypeTitle(""); }},
      {"mouse moved", [](Dlg& d, int32_t a, int32_t b, int32_t&) { d.MoveMouse(a * 37, b * 23); }},
      {"OK", [](Dlg& d, int32_t, int32_t, int32_t&) { d.Press(Dlg::Ok); }},
      {"Cancel", [](Dlg& d, int32_t, int32_t, int32_t&) { d.Press(Dlg::Cancel); }},
      {"Tout développer", [](Dlg& d, int32_t, int32_t, int32_t&) { d.Press(Dlg::ExpandAll); }},
      {"Tout réduire", [](Dlg& d, int32_t, int32_t, int32_t&) { d.Press(Dlg::CollapseAll); }},
      {"Tout cocher", [](Dlg& d, int32_t, int32_t, int32_t&) { d.Press(Dlg::CheckAll); }},
      {"Tout décocher", [](Dlg& d, int32_t, int32_t, int32_t&) { d.Press(Dlg::UncheckAll); }},
      {"Nouvelle page", [](Dlg& d, int32_t, int32_t, int32_t&) { d.Press(Dlg::NewPage); }},
      {"Supprimer page", [](Dlg& d, int32_t, int32_t, int32_t&) { d.Press(Dlg::DeletePage); }},
      {"Par défaut", [](Dlg& d, int32_t, int32_t, int32_t&) { d.Press(Dlg::Default); }},
      {"report type", [](Dlg& d, int32_t a, int32_t, int32_t&) { d.Choose(a % 3); }},
      {"the other report type", [](Dlg& d, int32_t, int32_t, int32_t&) { d.Choose(d.Chosen() == 0 ? 1 : 0); }},
      {"registry lost", [this](Dlg&, int32_t, int32_t, int32_t&) { RegistryLost(); }},
      {"registry back",
       [this](Dlg&, int32_t, int32_t, int32_t&) {
         RegistryLost();
         Ecrire({{"Rapport", {}}, {"Autre", {}}});
       }},
  };
  const int32_t kinds = static_cast<int32_t>(std::size(gestures));
  int32_t checked = 0;
  for (int32_t run = 0; run < runs; ++run) {
    std::mt19937 rng(static_cast<uint32_t>(run) + 1);
    NestedReport nested;
    Report autre("Autre");
    Retitle(autre.racine, "o");
    nested.types.Add(std::move(autre.root));
    std::map<std::string, int32_t> typeOf;
    TitlesOf(nested.report.racine, 0, typeOf);
    TitlesOf(autre.racine, 1, typeOf);
    client.ListEdition->ListeTypes = &nested.types;
    client.SetRoot(nested.report.racine);
    client.bSauverEdition = true;
    KeptAsDefault();
    std::vector<std::string> done;
    std::string wrong;
    std::set<const TElementPrn*> edited;
    int32_t titles = 0;
    dialogs::SetPreferencesScript([&](Dlg& d) {
      for (int32_t step = 0; step < 30 && wrong.empty(); ++step) {
        const G& g = gestures[rng() % static_cast<uint32_t>(kinds)];
        const int32_t count = std::max(1, d.List().Count() + 1);
        const int32_t a = static_cast<int32_t>(rng() % static_cast<uint32_t>(count));
        const int32_t b = static_cast<int32_t>(rng() % static_cast<uint32_t>(count));
        done.push_back(std::string(g.name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
        g.run(d, a, b, titles);
        if (!d.IsVisible(Dlg::Ok)) return;
        if (d.Editing() && d.List().Selected() >= 0) edited.insert(Liste().ElementAt(d.List().Selected()));
        ++checked;
        if (Shown(Liste()) != TreeLines(client.GetRoot()))
          wrong = ::testing::PrintToString(Shown(Liste())) + " vs tree " +
                  ::testing::PrintToString(TreeLines(client.GetRoot()));
        const int32_t sel = d.List().Selected();
        if (sel < -1 || sel >= d.List().Count()) wrong = "selection " + std::to_string(sel);
        if (const std::string strayed = Strayed(nested.types, typeOf); !strayed.empty()) wrong = strayed;
      }
      while (d.IsVisible(Dlg::Cancel)) d.Press(Dlg::Cancel);
    });
    LanceParamEditionDlg(&client);
    EXPECT_TRUE(wrong.empty()) << "run " << run << ": " << ::testing::PrintToString(done) << ": " << wrong;
    std::set<const TElementPrn*> titled;
    TitledStartingWith(&nested.types, "Titre", titled);
    for (const TElementPrn* e : titled)
      EXPECT_EQ(edited.count(e), 1u) << "run " << run << ": " << ::testing::PrintToString(done) << ": "
                                     << e->GetName() << " titled without an edit opened on it";
    client.ListEdition->ListeTypes = nullptr;
    client.SetRoot(nullptr);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(checked, runs);
}

}  // namespace
}  // namespace vrdscreens::test
