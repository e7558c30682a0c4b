// The trace scopes of the report screens' operations, read from the DEBUG
// lines of the report component's logger: the operation's qualified name
// with its arguments when it starts, its result when it ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Clntprt_utils.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/Lboxparam.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/ListeElements.h"
#include "dialogs_OWL/ParamEditionDlg.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/PrevLayout.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/Prviewcl.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/module.h"
#include "print_fixture.h"
#include "suite/log_capture.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/zip_message.h"

namespace vrdscreens::test {
namespace {

// Gives a pointer the text an output stream gives it, so the expected lines can be built from the
// test's own objects. Taking a const void* matters for the char buffer passed here further down:
// streamed as a char* it would print its characters, not its address.
std::string Address(const void* pointer) {
  std::ostringstream out;
  out << pointer;
  return out.str();
}

// Members of the fixture outlive the windows a test makes in its body, so `session`, `parent` and
// a tree still held here stay valid until those windows are gone. googletest builds a new fixture
// for each test, so a tree given away in one test is there again in the next.
class Traces : public PrintFixture {
 protected:
  std::unique_ptr<TElementPrn> tree = MakeTree({{"A", "a1"}, {"A", "a2"}});
  // The tree becomes the one report type of `types`, shown by `client` (the
  // printed-file preferences edit a report type).
  TElementPrn* AsReportType(TClientPrint& client, TElementPrn& types) {
    // The fixture gives up its tree here: afterwards a test reaches it through the returned
    // pointer, not through `tree`, and cannot call this twice.
    TElementPrn* report = types.Add(std::move(tree));
    report->SetRacineRapport(true);
    // The client gets a bare pointer to the caller's `types`, and a root that lives under it. A
    // test that calls this must set both back to null before its locals are destroyed.
    client.ListEdition->ListeTypes = &types;
    client.SetRoot(report);
    return report;
  }
  ZelEditionParam session{true, true, true, false};
  OWL::TWindowEx parent{nullptr};
};

TEST_F(Traces, OperationsTraceTheirArgumentsAndResults) {
  TClientPrint client(nullptr, false, nullptr, nullptr, &session, false, "Dupont", false, false, -1);
  client.Attr.W = 800;
  client.Attr.H = 600;
  // Only lent to the window: the fixture keeps the tree, unlike in the tests that go through
  // AsReportType.
  client.SetRoot(tree.get());
  client.Create();
  // Several cases below use the preview page directly, so the test stops here if Create did not
  // make it.
  ASSERT_NE(client.PreviewPage, nullptr);
  TWyqMailer mailer;
  // Left empty because its content plays no part: the trace of the zip callback is expected to
  // show the buffer's address.
  char text[128] = "";
  TElementPrn* chapitre = tree->GetFirstChild();
  TElementPrn* a = chapitre->GetFirstChild();
  a->MakeDocInfos();  // its pages are numbered for the table of contents
  OWL::TRecordingDC dc;
  const HDC hdc = &dc;
  OWL::TRect clip{0, 0, 400, 300};
  // Both bitmaps have the 18 by 16 size that the copy is asked for below, and each is selected in
  // a memory DC of its own.
  OWL::TBitmap strip(18, 16), copy(18, 16);
  OWL::TMemoryDC dest(strip), src(copy);
  const OWL::TBrush fill(OWL::kSysWindow);
  // The arguments expected from the walks that reach the chapter: its address, and the continue
  // flag written as the word true.
  const std::string element = "element = " + Address(chapitre) + ", continuer = true";
  struct Case {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> lines;
  };
  // The expected lines are built with this list, before a case has run, so the objects whose
  // addresses they hold must already exist and must not be replaced by an earlier case. The key
  // case shows how a message becomes arguments: VK_DOWN is 40, and an lParam of 1 has 1 in its low
  // word, the repeat count, and 0 in the bits above it, the flags.
  const std::vector<Case> cases = {
      {"a key pressed",
       [&] { OWL::SendMessage(&client, WM_KEYDOWN, VK_DOWN, 1); },
       {"Enter TClientPrint::EvKeyDown : key = 40, repeatCount = 1, flags = 0", "Leave TClientPrint::EvKeyDown"}},
      {"the printer set-up asked for by a caller",
       [&] { OWL::SendMessage(&client, OWL::WM_USER + 4000, 0, reinterpret_cast<intptr_t>(&parent)); },
       {"Enter TClientPrint::HandleConfigImprimante : parent = " + Address(&parent),
        "Enter TClientPrint::ReconfigPrinter : parent = " + Address(&parent),
        "Leave TClientPrint::HandleConfigImprimante : return 0"}},
      {"the print command's enabler asked while idle",
       [&] {
         // The enabler is made by hand with the command's number, and that number is what the
         // trace shows for `ce`.
         OWL::TCommandEnabler ce(5005);
         client.EvCommandEnable(ce);
       },
       {"Enter TClientPrint::CmActiverEdition : ce = 5005"}},
      {"an idle pass after the first",
       [&] { client.IdleAction(1); },
       {"Enter TClientPrint::IdleAction : idleCount = 1", "Leave TClientPrint::IdleAction : return false"}},
      {"the host asked before an output, without a validation callback",
       [&] {
         std::string fileName = "Bilan";
         // NomSortie runs while the arguments are being worked out, so its result, Rapport, is
         // both the value of its own Leave line and the name in the Enter line of
         // _validation_mail.
         client._validation_mail(client.NomSortie(), mailer, fileName);
       },
       {"Leave TClientPrint::NomSortie : return Rapport",
        "Enter TClientPrint::_validation_mail : name = Rapport, mailer = " + Address(&mailer) + ", fileName = Bilan",
        "Leave TClientPrint::_validation_mail : return 0"}},
      {"the page shown painted",
       [&] { client.PreviewPage->Paint(hdc, true, clip); },
       {"Enter TBigPreviewPage::Paint : dc = " + Address(hdc) + ", erase = true, rect = (0, 0, 400, 300)",
        "Enter TBigPreviewPage::_paintPreviewPage : dc = " + Address(hdc) + ", clip = (0, 0, 400, 300)"}},
      {"a list image copied with its transparent colour",
       [&] { TListBoxPrint::DrawBitmapTransparent(dest, src, OWL::kLtMagenta, 18, 16, fill); },
       {"Enter TListBoxPrint::DrawBitmapTransparent : dest = " + Address(&dest) + ", src = " + Address(&src) +
        ", transparent = " + std::to_string(OWL::kLtMagenta) + ", width = 18, height = 16, fill = " + Address(&fill)}},
      {"the table of contents numbered",
       [&] { client.CreeSommaire(); },
       {"Enter CreeLeSommaire::operator() : " + element,
        "Enter NumeroteLesPagesDesTitres::operator() : element = " + Address(a->GetFirstChild()) + ", continuer = true"}},
      {"the documents of an RTF export counted",
       [&] {
         // The counter is there because the function object needs somewhere to count; its final
         // value is not checked, only the trace of the walk.
         int32_t documents = 0;
         PourChaqueEnfant(tree.get(), CalculNbDocExport(&documents), true);
       },
       {"Enter CalculNbDocExport::operator() : " + element}},
      {"every document shown",
       [&] { OWL::SendMessage(&client, WM_COMMAND, 5018); },
       {"Enter MiseAJourbVisibleElement::operator() : " + element}},
      {"the pages of a print run listed",
       [&] {
         TMDIPrintOut printout(&parent, tree.get(), &client);
         // Starting the print run is what makes the list of pages. Lines are expected for the
         // chapter and for its first child, which shows that the walk goes below the first level.
         printout.BeginPrinting();
       },
       {"Enter CreeListePages::operator() : " + element,
        "Enter CreeListePages::operator() : element = " + Address(a) + ", continuer = true"}},
      {"a click on the page area",
       [&] {
         // The wParam of 0 comes back as modKeys and the packed point as (5, 7), so the expected
         // line also checks how the message is unpacked.
         OWL::SendMessage(client.PrevLayout, WM_LBUTTONUP, 0, OWL::MakePointLParam({5, 7}));
       },
       {"Enter TWindowPrevLayout::EvLButtonUp : modKeys = 0, point = (5, 7)"}},
      {"the page area asked which keys it wants",
       [&] { OWL::SendMessage(client.PrevLayout, WM_GETDLGCODE, 0, 0); },
       {"Enter TWindowPrevLayout::EvGetDlgCode : msg = Null",
        "Leave TWindowPrevLayout::EvGetDlgCode : return " + std::to_string(DLGC_WANTARROWS)}},
      {"a click on the page shown",
       [&] {
         // One click is expected to give two traces: the page's own handler, then the client's
         // zoom command that it leads to.
         OWL::SendMessage(client.PreviewPage, WM_LBUTTONUP, 0, OWL::MakePointLParam({3, 4}));
       },
       {"Enter TBigPreviewPage::EvLButtonUp : modKeys = 0, point = (3, 4)", "Enter TClientPrint::CmZoom"}},
      {"the zip library's message callback",
       [&] { MessageDisplayZip(13, 0, 65, 0, text, nullptr, nullptr); },
       {"Enter MessageDisplayZip : type = 13, code = 65, text = " + Address(text),
        "Leave MessageDisplayZip : return 1"}},
  };
  // The cases share one window and run in the order listed, so what one changes in it is still
  // there for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A capture for each case, so that a line logged by an earlier case cannot satisfy a later
    // one.
    suite::test::LogCapture log;
    c.run();
    // Each line is looked up on its own: neither their order nor the presence of other lines is
    // checked.
    for (const std::string& line : c.lines) EXPECT_TRUE(log.Contains("tessaly.vrd", "DEBUG", line)) << line;
  }
}

// The window's own parts made with it: its client name, the owner of its
// outputs and its document list.
TEST_F(Traces, TheWindowsPartsTraceTheirArgumentsWhenMade) {
  // Has to exist before the window, since the lines looked for are written while its constructor
  // runs.
  suite::test::LogCapture log;
  auto client =
      std::make_unique<TClientPrint>(&parent, false, nullptr, nullptr, &session, false, "Dupont", false, true, -1);
  // The list is built after the window because one line holds the window's address. The first
  // entry is wrapped in std::string since the others already are strings, and a braced list in a
  // range-for needs a single element type.
  for (const std::string& line :
       {std::string("Enter TClientPrint::_init_nom_client : nomClient = Dupont"),
        "Enter TClientPrint::_init_main_window : parent = " + Address(&parent),
        "Enter TListBoxPrint::TListBoxPrint : parent = " + Address(client.get()) +
            ", id = 100, x = 0, y = 0, w = 0, h = 0, module = " + Address(&vrdscreens::Module())})
    EXPECT_TRUE(log.Contains("tessaly.vrd", "DEBUG", line)) << line;
}

// Every function object of the tree walks traces the element it is given
// and the walk's continue flag.
TEST_F(Traces, FunctionObjectsTraceTheirElementAndContinueFlag) {
  TClientPrint client(&parent, nullptr);
  TElementPrn types(TElementPrn::RACINE, "Types");
  TElementPrn* report = AsReportType(client, types);
  TElementPrn* chapitre = report->GetFirstChild();
  TElementPrn* a = chapitre->GetFirstChild();
  TListBoxPrint list(&parent, 1136, nullptr, &vrdscreens::Module());
  TListBoxParam preferences(&parent, report, nullptr, 1136, &vrdscreens::Module(), 1);
  TComboBoxGadget1 combo(nullptr, 9000, 0, 0, 190, 120, CBS_DROPDOWNLIST, 10, &vrdscreens::Module());
  // Shared by several cases; each one that passes it on sets it first, so none depends on the
  // value another left.
  int32_t line = 0;
  // A walk started at the report meets the chapter first, and one started at the chapter meets
  // `a`. The wording differs too: the function objects run over a chapter's children name their
  // argument `child`, the others `element`.
  const std::string onChapitre = " : element = " + Address(chapitre) + ", continuer = true";
  const std::string onA = " : child = " + Address(a) + ", continuer = true";
  struct Case {
    const char* what;
    std::function<void()> run;
    std::string line;
  };
  // The order counts: the first case walks the tree into `list`, and the second then selects row 0
  // of that list.
  const std::vector<Case> cases = {
      {"the dialog's tree listed", [&] { PourChaqueEnfant(report, AjouteElement{&list, true}, true); },
       "Enter AjouteElement::operator()" + onChapitre},
      {"a chapter of the dialog's tree collapsed",
       [&] {
         list.SetSelIndex(0);
         line = 0;
         PourChaqueEnfant(chapitre, DeveloppeElement{&list, 0, line, false}, true);
       },
       "Enter DeveloppeElement::operator()" + onA},
      {"a chapter's rows added",
       [&] {
         // Receives bare pointers only; the elements still belong to the tree.
         std::vector<TElementPrn*> enfants;
         PourChaqueEnfant(chapitre, AjouteEnfant{&enfants, true}, true);
       },
       "Enter AjouteEnfant::operator()" + onA},
      {"a preferences chapter's lines added",
       [&] {
         line = -1;
         PourChaqueEnfant(chapitre, AjouteEnfantParam{&preferences, line}, true);
       },
       "Enter AjouteEnfantParam::operator()" + onA},
      {"a preferences chapter expanded",
       [&] {
         preferences.SetSelIndex(0);
         line = 0;
         PourChaqueEnfant(chapitre, DeveloppeElementParam{&preferences, 0, line, true}, true);
       },
       "Enter DeveloppeElementParam::operator()" + onA},
      {"the positions numbered", [&] { preferences.NumerotePositions(); },
       "Enter NumerotePosition::operator()" + onChapitre},
      {"the report types listed in a combo", [&] { combo.SetElements(nullptr, report); },
       "Enter AjouteElementProprietes::operator()" + onChapitre},
      {"the preferences listed", [&] { LanceParamEditionDlg(&client); },
       "Enter AjouteElementProprietes::operator()" + onChapitre},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    suite::test::LogCapture log;
    c.run();
    EXPECT_TRUE(log.Contains("tessaly.vrd", "DEBUG", c.line)) << c.line;
  }
  // Locals are destroyed in reverse order, so `types`, declared after `client`, goes first.
  // Without these two lines the window would be destroyed while still pointing at freed elements.
  client.ListEdition->ListeTypes = nullptr;  // the types go with the test
  client.SetRoot(nullptr);
}

// The enablers of the printed-file preferences are operations of their own,
// traced with their answers as the dialog goes idle: the list opens on its
// chapter, a user page can be added under it but none deleted, and the
// report is no personalised factory tree.
TEST_F(Traces, PreferencesEnablersTraceTheirAnswers) {
  TClientPrint client(&parent, nullptr);
  TElementPrn types(TElementPrn::RACINE, "Types");
  AsReportType(client, types);
  // Made after the set-up, so that the lines checked come from the dialog's run.
  suite::test::LogCapture log;
  LanceParamEditionDlg(&client);  // no script: the user closes it at once
  // For OK both the start and the answer are looked for; for the other enablers the answer alone,
  // which is where the state of the dialog shows.
  for (const char* line : {"Enter TParamEditionDlg::CmOkEnable", "Leave TParamEditionDlg::CmOkEnable : return true",
                           "Leave TParamEditionDlg::CmListeEnable : return true",
                           "Leave TParamEditionDlg::CmTitreEnable : return true",
                           "Leave TParamEditionDlg::CmNouvellePageEnable : return true",
                           "Leave TParamEditionDlg::CmSupprimerPageEnable : return false",
                           "Leave TParamEditionDlg::CmParDefautEnable : return false"})
    EXPECT_TRUE(log.Contains("tessaly.vrd", "DEBUG", line)) << line;
  // Needed for the same reason as in the test before: `types` is destroyed ahead of `client`.
  client.ListEdition->ListeTypes = nullptr;  // the types go with the test
  client.SetRoot(nullptr);
}

}  // namespace
}  // namespace vrdscreens::test
