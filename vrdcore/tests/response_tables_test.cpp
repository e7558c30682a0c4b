// Every response-table entry of the report windows reached by its message.
// The windows are opened as a host opens them, through the facade, on a
// profile of two report types; each row then sends one entry's message to
// the real window, as the system, a control or a caller sends it, and checks
// what the entry's handler does. Enabler entries are asked as the class
// library asks them (the command enabler of the id). A table per window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/FramePrint.h"
#include "dialogs_OWL/Jauge.h"
#include "dialogs_OWL/Lboxparam.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/ParamEditionDlg.h"
#include "dialogs_OWL/PrevLayout.h"
#include "dialogs_OWL/Prviewcl.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/module.h"
#include "dialogs_OWL/pdfprinter.h"
#include "end_to_end/session.h"
#include "owl/message_loop.h"
#include "owl/user_input.h"
#include "profil_fixture.h"
#include "running_window.h"
#include "suite/log_capture.h"
#include "vrdscreens/edition_autonome.h"
#include "wyqctrl/docking.h"

// cairo's font configuration keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using vrdscreens::test::RunningWindow;

// One entry of a window's response table and what sending its message does.
template <class Windows>
struct Row {
  // Used as the SCOPED_TRACE label of the row, so a failed check names the table entry; nothing
  // parses it, and the ids in it have to be kept in step with `run` by hand.
  const char* entry;
  // Gets the open windows by reference and may change or close them, since the runners open new
  // ones for the next row. A failing ASSERT_ in it leaves this function alone: the loop goes on
  // with the next row.
  std::function<void(Windows&)> run;
};

// Returns the handler's answer once the message has been handled, so a row can check the effect on
// its next line. A structure travels as its address in `lparam` and has to live until the call
// returns.
intptr_t Send(OWL::TWindow& window, uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0) {
  return OWL::SendMessage(&window, msg, wparam, lparam);
}
// A menu's, an accelerator's or a caller's command.
void Command(OWL::TWindow& window, int32_t id) { Send(window, WM_COMMAND, id); }
// A control's notification, sent to its parent as the control sends it.
void Notify(OWL::TWindow& parent, const OWL::TWindowEx& control, uint32_t code) {
  // Unlike `Command`, which sends the bare id with a zero `lparam`, this packs the notification
  // code beside the control's id in `wparam` and gives the control's handle in `lparam`. That is
  // how Windows tells a notification from a menu command carrying the same id.
  Send(parent, WM_COMMAND, OWL::MakeCommandWParam(control.Attr.Id, code),
       reinterpret_cast<intptr_t>(control.GetHandle()));
}
// A mouse message at `point` of the window, the left button held but for a
// release.
void Mouse(OWL::TWindow& window, uint32_t msg, OWL::TPoint point) {
  // `point` is in the window's own coordinates and may be negative, which the title editor's row
  // uses for a pointer outside it. The message goes straight to `window`, whichever window holds
  // the capture; rows that depend on the capture use OWL::MouseInput.
  Send(window, msg, msg == WM_LBUTTONUP ? 0 : intptr_t{MK_LBUTTON}, OWL::MakePointLParam(point));
}
// What the command enabler of `id` says, asked of `window`.
OWL::TCommandEnabler Enabler(OWL::TWindowEx& window, int32_t id) {
  // A new enabler for each question, so no state is left from an earlier one. WasHandled shows
  // that an entry answered, which matters in rows where the button is expected to be disabled.
  OWL::TCommandEnabler ce(id);
  window.EvCommandEnable(ce);
  return ce;
}

// How many times a window answered by a script (the page set-up window, the
// printer set-up dialog) opens while `action` runs; `install` sets its
// script. The user closes it each time without a change.
template <class Window>
int OpenedDuring(void (*install)(std::function<bool(Window&)>), const std::function<void()>& action) {
  // `Window` is deduced from the setter passed as `install`, so the same count works for both
  // set-up windows.
  int opened = 0;
  // The comma expression counts the opening, then answers false, which closes the window without a
  // change.
  install([&](Window&) { return ++opened, false; });
  action();
  // The script refers to the local `opened`, so it has to be taken out before this function
  // returns.
  install(nullptr);
  return opened;
}

// The extensions of the save dialogs opened while `action` runs, each
// cancelled.
std::vector<std::string> SavesDuring(const std::function<void()>& action) {
  // One element per dialog, in order of opening. Comparing the result with a vector of one
  // extension therefore checks both the extension and that exactly one dialog was opened.
  std::vector<std::string> asked;
  // The empty string returned is the cancelled dialog's answer, so the export gets no file name to
  // write to.
  dialogs::SetSaveScript([&](const dialogs::SaveRequest& r) {
    asked.push_back(r.extension);
    return std::string();
  });
  // `action` has to run between the two SetSaveScript calls: the script writes into the local
  // `asked`, which is gone after the return.
  action();
  dialogs::SetSaveScript(nullptr);
  return asked;
}

// Whether the operation's trace scope was opened while `action` ran: its
// handler was reached.
bool Traced(const std::string& operation, const std::function<void()>& action) {
  // The capture has to exist before `action` runs, or the line written on entering the handler
  // would be missed.
  suite::test::LogCapture log;
  action();
  // A line counts when it is exactly "Enter " and the operation, or when " : " follows the name.
  // The separator keeps a longer name with the same beginning from matching: "Enter
  // TListBoxParam::DeleteItems" would not count for TListBoxParam::DeleteItem. The rfind from
  // position 0 is a test of the line's beginning.
  for (const suite::test::LogLine& line : log.Lines("tessaly.vrd", "DEBUG"))
    if (line.text == "Enter " + operation || line.text.rfind("Enter " + operation + " : ", 0) == 0) return true;
  return false;
}

// Reads what the list holds at the moment: the descendants of a collapsed chapter have no line and
// are missing from the result.
template <class List>
std::vector<std::string> Lines(const List& list) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < list.GetCount(); ++i) lines.push_back(list.ElementAt(i)->GetName());
  return lines;
}
// Gives the first line of that name, or -1 when there is none; the row of command 2067 uses -1 to
// show that the page has gone. Line numbers move when the tree is expanded, collapsed or
// reordered, so rows look a line up just before using it.
template <class List>
int32_t LineOf(const List& list, const std::string& name) {
  for (int32_t i = 0; i < list.GetCount(); ++i)
    if (list.ElementAt(i)->GetName() == name) return i;
  return -1;
}

// The windows of the open preview.
struct Preview {
  // References to windows owned by the running preview: they hold for the time the script runs and
  // must not be kept after it.
  TFramePrint& frame;
  TClientPrint& client;
  ZelEditionParam& session;
  // Read from the client at each call rather than stored, so it follows the client's current list
  // box.
  TListBoxPrint& list() { return *client.ListBox; }
  std::string ShownPage() const {
    return client.PreviewPage && client.PreviewPage->PagePrn ? client.PreviewPage->PagePrn->GetName() : "";
  }
  // Empty when the client has no root, so a row comparing names fails with a readable message
  // instead of following a null pointer.
  std::string Report() const { return client.GetRoot() ? client.GetRoot()->GetName() : ""; }
  // Selects the line and tells the client, as a click on it does.
  void Select(int32_t line) {
    // The selection is set first because the notification carries the list's id and handle but no
    // line number: the handler has to read the line from the list. Setting a selection from code
    // sends no LBN_SELCHANGE of its own in Windows, hence the explicit one.
    list().SetSelIndex(line);
    Notify(client, list(), LBN_SELCHANGE);
  }
  // The preview opens unzoomed, as the row of enabler 8004 checks. Rows that need a page larger
  // than its area, or a client that takes the combo's zoom, call this first.
  void Zoom() { Command(client, 8004); }
};

// The print and export dialog 1414 open on the print client of its run.
struct PrintDialog {
  // Both windows are reached from the running dialog, and the references hold while its script
  // runs.
  TApercuVRDForm& dialog;
  TClientPrint& client;
  TListBoxPrint& list() { return *dialog.Liste(); }
};

// The printed-file preferences dialog 2050.
struct Preferences {
  TParamEditionDlg& dialog;
  TListBoxParam& list() { return dialog.Liste(); }
  TEditList& editor() { return dialog.Editeur(); }
  // The report the list shows: the parent of its first line's element.
  TElementPrn* ReportRoot() { return list().ElementAt(0)->GetParent(); }
  // Opens the title editor on line `line`.
  void Edit(int32_t line) {
    // The edit command names no line: it works on the selection, which therefore has to be set
    // first.
    list().SetSelIndex(line);
    Command(dialog, TParamEditionDlg::IDC_TITRE);
    // An ASSERT_ ends the function it stands in, here Edit; the row that called it continues with
    // its own checks.
    ASSERT_TRUE(editor().Editing());
  }
};

// The three runners share one shape. Each row gets a reset machine and profile, a script is
// installed, and the host's call opens the window and runs the script while that window is open.
// The script finds the real window, wraps it for the row and runs the row; control comes back to
// the loop once the window's run has ended.
class ResponseTables : public SessionTest {
 protected:
  // The profile: "Bilan patrimonial" (Patrimoine: Actif immobilier, Projection
  // of two pages; Synthèse) and "Bilan court" (Synthèse), written again
  // before each row: a row's ticks are saved into it.
  void WriteProfile() {
    // The rows count on this tree. Index 0 is "Bilan patrimonial" and index 1 "Bilan court", which
    // is the 1 sent with WM_USER+6000. Changing a name, the order or the number of pages moves the
    // lines and names the rows expect.
    const ElementProfil patrimoine =
        Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1), Doc("Projection", kModule, 2)});
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan patrimonial", {patrimoine, Doc("Synthèse", kModule, 3)}},
                              {"Bilan court", {Doc("Synthèse", kModule, 3)}}}));
  }
  // What a row leaves behind is gone before the next one.
  void Reset() {
    // Scripts go first, so that one left by a row which closed its window early cannot answer for
    // the next.
    dialogs::ResetScripts();
    // Rows expect exactly one job in the spooler after printing, so the jobs of earlier rows must
    // not be counted.
    OWL::spooler::RestoreMachine();
    WriteProfile();
  }

  // Opens a new preview for each row, so a row may close the frame, empty the list or switch the
  // report without harm to the next.
  void InPreview(const std::vector<Row<Preview>>& rows) {
    for (const Row<Preview>& row : rows) {
      SCOPED_TRACE(row.entry);
      Reset();
      // The script's own view of the preview is ignored: the rows need the real windows, to send
      // them messages. A failing ASSERT_ here leaves the script before any pointer is followed.
      Apercu([&](dialogs::Preview&) {
        auto* frame = RunningWindow<TFramePrint>();
        ASSERT_NE(frame, nullptr);
        // The cast gives null when the frame's client window is of another type, which the next
        // check catches.
        auto* client = dynamic_cast<TClientPrint*>(frame->GetClientWindow());
        ASSERT_NE(client, nullptr);
        Preview windows{*frame, *client, *frame->EditionParam()};
        row.run(windows);
      });
    }
  }

  void InPrintDialog(const std::vector<Row<PrintDialog>>& rows) {
    for (const Row<PrintDialog>& row : rows) {
      SCOPED_TRACE(row.entry);
      Reset();
      // Without this flag a run that opened no dialog would pass with none of the row's checks
      // made.
      bool opened = false;
      dialogs::SetPrintDialogScript([&](dialogs::PrintDialog&) {
        TApercuVRDForm* dialog = RunningWindow<TApercuVRDForm>();
        ASSERT_NE(dialog, nullptr);
        // The print client the dialog drives is the one its list works for.
        TClientPrint* client = dialog->Liste()->PrintWindow;
        ASSERT_NE(client, nullptr);
        // Set after both checks, so it tells that the dialog and its print client were found, and
        // not merely that the script was called.
        opened = true;
        PrintDialog windows{*dialog, *client};
        row.run(windows);
        // Closed by its row or not, the run prints nothing more.
        dialogs::SetPrintDialogScript(nullptr);
      });
      auto edition = Profil();
      Vrd vrd;
      // The dialog runs inside this call, so the script and the row are finished when it returns.
      vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
      EXPECT_TRUE(opened);
    }
  }

  // Same shape as the print dialog's runner, with the call for changing a report as the way in.
  // The script may return with the dialog still open: few of these rows close it themselves.
  void InPreferences(const std::vector<Row<Preferences>>& rows) {
    for (const Row<Preferences>& row : rows) {
      SCOPED_TRACE(row.entry);
      Reset();
      bool opened = false;
      dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog&) {
        TParamEditionDlg* dialog = RunningWindow<TParamEditionDlg>();
        ASSERT_NE(dialog, nullptr);
        opened = true;
        Preferences windows{*dialog};
        row.run(windows);
      });
      auto edition = Profil();
      Vrd vrd;
      vrd.modification_rapport(nullptr, *edition);
      EXPECT_TRUE(opened);
    }
  }
};

// Tool bar, frame, client window, combos, page and page area of the preview.
TEST_F(ResponseTables, Preview) {
  using W = Preview;
  InPreview({
      // The dockable tool bar: a drag is a press on its grip, moves under the
      // capture and a release.
      {"tool bar: dragged by its grip to the left edge, it docks there",
       [](W& w) {
         // The dock bar belongs to the session of the frame, not to the client window.
         TDockableControlBarWyq& bar = *w.session.DockBar;
         const OWL::TPoint origin = bar.ScreenOrigin();
         // A point 5 pixels inside the frame's left edge and halfway down it, in screen
         // coordinates.
         const OWL::TPoint drop{w.frame.Attr.X + 5, w.frame.Attr.Y + w.frame.Attr.H / 2};
         // The release point in the bar's own coordinates, with the 2 pixels of the press inside
         // the grip added. For a bar at (0, 40) and a drop at (5, 300), that gives (7, 262). The
         // origin was read before the drag, so the sum does not depend on where the drag leaves
         // the bar.
         const OWL::TPoint end{drop.x - origin.x + 2, drop.y - origin.y + 2};
         OWL::MouseInput(&bar, WM_LBUTTONDOWN, {2, 2}, MK_LBUTTON);
         EXPECT_EQ(OWL::GetCapture(), bar.GetHandle());
         // Aimed at the frame, in the frame's coordinates, because the pointer is over it by now;
         // the bar holds the capture and is the one that has to follow the move.
         OWL::MouseInput(&w.frame, WM_MOUSEMOVE, {drop.x - w.frame.Attr.X, drop.y - w.frame.Attr.Y}, MK_LBUTTON);
         OWL::MouseInput(&bar, WM_LBUTTONUP, end, 0);
         EXPECT_EQ(OWL::GetCapture(), nullptr);
         // A bar left floating would have no slip to ask, so this has to hold before the location
         // is read.
         ASSERT_NE(bar.GetSlip(), nullptr);
         EXPECT_EQ(bar.GetSlip()->GetLocation(), alLeft);
       }},
      {"tool bar: a press off its grip drags nothing",
       [](W& w) {
         TDockableControlBarWyq& bar = *w.session.DockBar;
         const TDockingSlipWyq* slip = bar.GetSlip();
         // One pixel past the grip's width, at the height used for the drag above, so that the
         // horizontal position alone makes the difference.
         Mouse(bar, WM_LBUTTONDOWN, {TDockableControlBarWyq::kGripWidth + 1, 2});
         EXPECT_EQ(OWL::GetCapture(), nullptr);
         // A release far from the bar would move it if a drag had begun; the unchanged slip shows
         // that none had.
         Mouse(bar, WM_LBUTTONUP, {300, 300});
         EXPECT_EQ(bar.GetSlip(), slip);
       }},
      // The frame.
      {"frame WM_GETMINMAXINFO: EvGetMinMaxInfo",
       [](W& w) {
         // Zeroed, so that the sizes checked below can come from the handler alone.
         OWL::MINMAXINFO info{};
         Send(w.frame, WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info));
         // The smallest frame leaves 640 by 480 inside a border on both sides. With a border of 4
         // that would be 648 by 488.
         EXPECT_EQ(info.ptMinTrackSize, (OWL::TPoint{640 + 2 * OWL::kFrameBorder, 480 + 2 * OWL::kFrameBorder}));
       }},
      {"frame command 5011: CmFermerApercu",
       [](W& w) {
         // The close is posted, not sent, so the frame still exists when this returns and the
         // bar's state can be read before the message queue is run.
         Command(w.frame, 5011);
         EXPECT_FALSE(w.session.DockBar->Shown);  // print mode left
         // The WM_CLOSE it posted to the active window, the frame, delivered.
         OWL::RunDry();
         EXPECT_FALSE(w.frame.IsCreated());
       }},
      // The client window.
      {"client WM_KEYDOWN: EvKeyDown, the key to the page area",
       [](W& w) {
         w.Zoom();
         // Read after zooming, because the zoom may itself change the scroll position.
         const int32_t before = w.client.PrevLayout->GetScroller()->YPos;
         Send(w.client, WM_KEYDOWN, VK_DOWN);
         EXPECT_EQ(w.client.PrevLayout->GetScroller()->YPos, before + 1);
       }},
      {"client WM_SIZE: EvSize",
       [](W& w) {
         // The size is set first and announced by the message after it: sending WM_SIZE resizes
         // nothing by itself.
         w.client.SetWindowPos(0, 0, 800, 600, 0);
         Send(w.client, WM_SIZE, 0, OWL::MakeSizeLParam({800, 600}));
         // For 800 by 600 the halves meet at 400. The list takes 8 to 392, 8 pixels short of
         // either end of the left half; the page area takes 400 to 798. Both run from 2 to 598, a
         // margin of 2 above and below.
         EXPECT_EQ(w.list().GetWindowRect(), (OWL::TRect{8, 2, 392, 598}));
         EXPECT_EQ(w.client.PrevLayout->GetWindowRect(), (OWL::TRect{400, 2, 798, 598}));
       }},
      {"client enabler 5005: CmActiverEdition",
       [](W& w) {
         EXPECT_TRUE(Enabler(w.client, 5005).GetEnabled());
         // Unticks the whole report: with nothing selected there is nothing to print, and the
         // enabler has to say so.
         Command(w.client, 5014);
         EXPECT_FALSE(Enabler(w.client, 5005).GetEnabled());
       }},
      {"client command 5005: CmImpression",
       [](W& w) {
         Command(w.client, 5005);
         EXPECT_EQ(OWL::spooler::Jobs().size(), 1u);
       }},
      {"client enabler 5012: CmActiverExportRtf",
       [](W& w) {
         // The flag is set by hand both ways, so the result does not depend on what the
         // configuration allows.
         w.client.bExportRtf = true;
         EXPECT_TRUE(Enabler(w.client, 5012).GetEnabled());
         w.client.bExportRtf = false;
         EXPECT_FALSE(Enabler(w.client, 5012).GetEnabled());
       }},
      {"client command 5012: CmExportRtf",
       [](W& w) {
         // The expected extension is read from the configuration rather than written here, so the
         // row holds whatever extension is set.
         EXPECT_EQ(SavesDuring([&] { Command(w.client, 5012); }),
                   std::vector<std::string>{GlobalConfig::GetInstance().extension_rtf.get()});
       }},
      {"client enabler 5025: CmActiverExportWPdf",
       [](W& w) {
         w.client.bExportPdf = true;
         EXPECT_TRUE(Enabler(w.client, 5025).GetEnabled());
         w.client.bExportPdf = false;
         EXPECT_FALSE(Enabler(w.client, 5025).GetEnabled());
       }},
      {"client command 5025: CmExportWPdf",
       [](W& w) {
         EXPECT_EQ(SavesDuring([&] { Command(w.client, 5025); }),
                   std::vector<std::string>{GlobalConfig::GetInstance().extension_pdf.get()});
       }},
      {"client command 5006: CmPrintSetup",
       [](W& w) { EXPECT_EQ(OpenedDuring(dialogs::SetPrinterSetupScript, [&] { Command(w.client, 5006); }), 1); }},
      {"client command 5010: CmMiseEnPage",
       [](W& w) { EXPECT_EQ(OpenedDuring(dialogs::SetPageSetupScript, [&] { Command(w.client, 5010); }), 1); }},
      {"client enabler 8004: CmActiverZoom",
       [](W& w) {
         EXPECT_TRUE(Enabler(w.client, 8004).GetEnabled());
         EXPECT_EQ(Enabler(w.client, 8004).GetCheck(), OWL::TCommandEnabler::Unchecked);
         w.Zoom();
         EXPECT_EQ(Enabler(w.client, 8004).GetCheck(), OWL::TCommandEnabler::Checked);
       }},
      {"client command 8004: CmZoom",
       [](W& w) {
         Command(w.client, 8004);
         EXPECT_TRUE(w.client.bZoome);
       }},
      {"client enabler 8021: PPR_PrecedentEnable",
       [](W& w) {
         EXPECT_FALSE(Enabler(w.client, 8021).GetEnabled());  // the first line
         w.Select(2);
         EXPECT_TRUE(Enabler(w.client, 8021).GetEnabled());
       }},
      {"client command 8021: PPR_Precedent",
       [](W& w) {
         w.Select(2);
         Command(w.client, 8021);
         EXPECT_EQ(w.list().GetSelIndex(), 1);
       }},
      {"client enabler 8022: PPR_SuivanteEnable",
       [](W& w) {
         EXPECT_TRUE(Enabler(w.client, 8022).GetEnabled());
         w.Select(LineOf(w.list(), "Synthèse"));  // the report's last document: its page follows
         EXPECT_TRUE(Enabler(w.client, 8022).GetEnabled());
         // Goes from the document's line to its page's line, which is the last of the list; from
         // there nothing follows and the enabler turns off.
         Command(w.client, 8022);
         ASSERT_EQ(w.list().GetSelIndex(), w.list().GetCount() - 1);  // the report's last page
         EXPECT_FALSE(Enabler(w.client, 8022).GetEnabled());
       }},
      {"client command 8022: PPR_Suivant",
       [](W& w) {
         w.Select(1);
         Command(w.client, 8022);
         EXPECT_EQ(w.list().GetSelIndex(), 2);
       }},
      {"client WM_USER+3000: HandleZoomFromCombo",
       [](W& w) {
         w.Zoom();  // the zoomed view takes the combo's zoom
         // The percentage travels as it is in `wparam`: 150 means 150 %.
         EXPECT_EQ(Send(w.client, OWL::WM_USER + 3000, 150), 0);
         EXPECT_EQ(w.client.Zoom, 150);
       }},
      {"client WM_USER+6000: ReInitialisationApercu",
       [](W& w) {
         EXPECT_EQ(w.Report(), "Bilan patrimonial");
         // `wparam` is the index of the report type, 1 being the second one written in the
         // profile.
         EXPECT_EQ(Send(w.client, OWL::WM_USER + 6000, 1), 0);
         EXPECT_EQ(w.Report(), "Bilan court");
         // The list of the preview has a line for the page as well; the preferences dialog shows
         // "Synthèse" alone for the same report.
         EXPECT_EQ(Lines(w.list()), (std::vector<std::string>{"Synthèse", "Page 1"}));
       }},
      {"client WM_USER+4500: HandleMiseEnPage",
       [](W& w) {
         EXPECT_EQ(
             OpenedDuring(dialogs::SetPageSetupScript, [&] { EXPECT_EQ(Send(w.client, OWL::WM_USER + 4500), 0); }), 1);
       }},
      {"client WM_USER+4000: HandleConfigImprimante",
       [](W& w) {
         // Here `lparam` is the address of a window object, not a window handle as in `Notify`.
         EXPECT_EQ(
             OpenedDuring(
                 dialogs::SetPrinterSetupScript,
                 [&] { EXPECT_EQ(Send(w.client, OWL::WM_USER + 4000, 0, reinterpret_cast<intptr_t>(&w.frame)), 0); }),
             1);
       }},
      {"client LBN_DBLCLK of child 100: HandleDblClickFromListBox",
       [](W& w) {
         const int32_t lines = w.list().GetCount();
         w.list().SetSelIndex(0);  // Patrimoine, open
         Notify(w.client, w.list(), LBN_DBLCLK);
         // The chapter was open, so closing it takes its documents and their pages out of the
         // list.
         EXPECT_LT(w.list().GetCount(), lines);
       }},
      {"client LBN_SELCHANGE of child 100: HandleSelChngFromListBox",
       [](W& w) {
         const int32_t synthese = LineOf(w.list(), "Synthèse");
         // Checked beforehand, so that the last check can succeed through the notification alone.
         EXPECT_NE(w.client.PreviewPage->PagePrn->GetParent()->GetName(), "Synthèse");
         // The line after the document's own is its page; selecting it brings up a page whose
         // parent is "Synthèse".
         w.list().SetSelIndex(synthese + 1);
         Notify(w.client, w.list(), LBN_SELCHANGE);
         EXPECT_EQ(w.client.PreviewPage->PagePrn->GetParent()->GetName(), "Synthèse");
       }},
      {"client command 5015: SelectDossierComplet",
       [](W& w) {
         // Unticked first, because the report opens ticked and a command that did nothing would
         // otherwise pass.
         Command(w.client, 5014);
         Command(w.client, 5015);
         EXPECT_TRUE(w.client.GetRoot()->HasAllThisEtatSelection(1));
       }},
      {"client command 5024: RestaurerDefautSelection",
       [](W& w) {
         Command(w.client, 5018);  // everything shown: the default can be restored
         Command(w.client, 5014);
         // Sent as a plain WM_COMMAND, without asking the enabler of 5024, which another row finds
         // disabled for this kind of report.
         Command(w.client, 5024);
         EXPECT_TRUE(w.client.GetRoot()->HasAllThisEtatSelection(1));
       }},
      {"client command 5016: ToutDevelopper",
       [](W& w) {
         // Collapsed first, to give the expansion something to add; the count taken after it is
         // the one to exceed.
         Command(w.client, 5017);
         const int32_t closed = w.list().GetCount();
         Command(w.client, 5016);
         EXPECT_GT(w.list().GetCount(), closed);
       }},
      {"client command 5017: ToutRefermer",
       [](W& w) {
         const int32_t open = w.list().GetCount();
         Command(w.client, 5017);
         EXPECT_LT(w.list().GetCount(), open);
       }},
      {"client command 5019: VoirSelection",
       [](W& w) {
         Command(w.client, 5019);
         EXPECT_EQ(w.client.GetPositionBoutonToutVoir(), 0);
       }},
      {"client command 5018: ToutVoir",
       [](W& w) {
         // Position 0 is set first, so that the 1 expected at the end comes from command 5018 and
         // not from the state the preview opened in.
         Command(w.client, 5019);
         Command(w.client, 5018);
         EXPECT_EQ(w.client.GetPositionBoutonToutVoir(), 1);
       }},
      {"client command 5014: DeSelectDossier",
       [](W& w) {
         Command(w.client, 5014);
         EXPECT_TRUE(w.client.GetRoot()->HasAllThisEtatSelection(0));
       }},
      {"client enablers 5014, 5015, 5016, 5017: CmActiverDeSelect, CmActiverSelectDossierComplet, "
       "CmActiverToutDevelopper, CmActiverToutRefermer",
       [](W& w) {
         // Each id is asked twice, with lines and without, and the list is loaded again at the end
         // of the turn because the next id expects it full.
         for (int32_t id : {5014, 5015, 5016, 5017}) {
           EXPECT_TRUE(Enabler(w.client, id).GetEnabled()) << id;
           w.list().ClearList();  // an empty list
           EXPECT_FALSE(Enabler(w.client, id).GetEnabled()) << id;
           w.client.ResetListeBoxEtChargementListeBox();
         }
       }},
      {"client enabler 5024: CmActiverRestaurerDefautSelection",
       [](W& w) {
         EXPECT_FALSE(Enabler(w.client, 5024).GetEnabled());  // a profile report, not a personalised one
         // A disabled answer alone would not show that this entry gave it, so the handled flag is
         // checked too.
         EXPECT_TRUE(Enabler(w.client, 5024).WasHandled());
       }},
      {"client enabler 5011: CmActiverFermerApercu",
       [](W& w) {
         const OWL::TCommandEnabler ce = Enabler(w.client, 5011);
         EXPECT_TRUE(ce.WasHandled());
         EXPECT_TRUE(ce.GetEnabled());
       }},
      {"client command 24310: CmExit",
       [](W& w) {
         Command(w.client, 24310);
         OWL::RunDry();  // the WM_CLOSE posted to the active window, the frame
         EXPECT_FALSE(w.frame.IsCreated());
       }},
      // The zoom combo: its notifications reach it through its parent, the bar.
      {"zoom combo notifications 1, 0x100, 4 and command 101: TrtComboZoom",
       [](W& w) {
         w.Zoom();
         TComboBoxGadget& combo = *w.session.ComboZoom;
         const struct {
           int32_t line;
           uint32_t code;  // 0: command 101
           int32_t zoom;
         } cases[] = {{0, CBN_SELCHANGE, 200}, {1, CBN_COMBO_VALIDE, 150}, {4, CBN_KILLFOCUS, 50}, {3, 0, 75}};
         for (const auto& c : cases) {
           combo.SetSelIndex(c.line);
           if (c.code) {
             Notify(*combo.GetParentO(), combo, c.code);
           } else {
             Command(combo, CM_COMBO_VALIDE);
           }
           EXPECT_EQ(w.client.Zoom, c.zoom) << c.code;
         }
         combo.SetSelIndex(0);
         Notify(*combo.GetParentO(), combo, 7);  // not in the table
         EXPECT_EQ(w.client.Zoom, 75);
       }},
      {"zoom combo: Enter through accelerator table 1 gives command 101",
       [](W& w) {
         w.Zoom();
         TComboBoxGadget& combo = *w.session.ComboZoom;
         // A value that is on none of the lines tried above, so it has to be read from the text
         // and not from a selected line.
         combo.TypeText("120");
         // The key goes through message processing, where the accelerator table turns Enter into
         // the command; sending WM_KEYDOWN to the window would skip that step.
         OWL::ProcessKeyMessage(&combo, {WM_KEYDOWN, VK_RETURN, 0});
         EXPECT_EQ(w.client.Zoom, 120);
         // The text typed as "120" is rewritten with its unit once accepted.
         EXPECT_EQ(combo.GetText(), "120 %");
       }},
      {"report-type combo notifications 1, 0x100, 4, command 101 and Enter: TrtSelection",
       [](W& w) {
         TComboBoxGadget1& combo = *w.session.ComboTypeRap;
         const std::function<void()> triggers[] = {
             [&] { Notify(*combo.GetParentO(), combo, CBN_SELCHANGE); },
             [&] { Notify(*combo.GetParentO(), combo, CBN_COMBO_VALIDE); },
             [&] { Notify(*combo.GetParentO(), combo, CBN_KILLFOCUS); },
             [&] { Command(combo, CM_COMBO_VALIDE); },
             [&] {
               OWL::ProcessKeyMessage(&combo, {WM_KEYDOWN, VK_RETURN, 0});
             },
         };
         // Each trigger has to switch to the report not shown. From "Bilan patrimonial" the five
         // turns give court, patrimonial, court, patrimonial, court, so a trigger without effect
         // fails in its own turn.
         for (const auto& trigger : triggers) {
           const bool court = w.Report() == "Bilan court";
           // Index 0 is "Bilan patrimonial" and 1 "Bilan court", the order of the profile;
           // selecting the line changes the combo, and the trigger is what makes the report
           // follow.
           combo.SetSelIndex(court ? 0 : 1);
           trigger();
           EXPECT_EQ(w.Report(), court ? "Bilan patrimonial" : "Bilan court");
         }
       }},
      // The page shown.
      {"page WM_LBUTTONUP: the click handler, the client's zoom",
       [](W& w) {
         Mouse(*w.client.PreviewPage, WM_LBUTTONUP, {10, 10});
         EXPECT_TRUE(w.client.bZoome);
       }},
      {"page WM_SIZE: invalidated, then the class library's size handling",
       [](W& w) {
         TBigPreviewPage& page = *w.client.PreviewPage;
         // Both counters are read before the message because opening the preview has already
         // raised them by some amount.
         const int32_t invalidations = page.Invalidations(), sizes = page.SizeEvents;
         Send(page, WM_SIZE, 0, OWL::MakeSizeLParam({300, 400}));
         EXPECT_EQ(page.Invalidations(), invalidations + 1);
         EXPECT_EQ(page.SizeEvents, sizes + 1);
       }},
      // The page area.
      {"page area WM_LBUTTONUP: the keyboard focus",
       [](W& w) {
         Mouse(*w.client.PrevLayout, WM_LBUTTONUP, {10, 10});
         EXPECT_EQ(OWL::GetFocus(), w.client.PrevLayout->GetHandle());
       }},
      {"page area WM_SIZE: the class library's size handling, the scroll bars' ranges",
       [](W& w) {
         // The row counts how often the ranges are set, not their values, so it holds for whatever
         // page size is shown.
         const int32_t sets = w.client.PrevLayout->GetScroller()->SBarRangeSets;
         Send(*w.client.PrevLayout, WM_SIZE, 0, OWL::MakeSizeLParam({300, 400}));
         EXPECT_EQ(w.client.PrevLayout->GetScroller()->SBarRangeSets, sets + 1);
       }},
      {"page area WM_KEYDOWN: keyboard scrolling",
       [](W& w) {
         w.Zoom();
         OWL::TScroller& scroller = *w.client.PrevLayout->GetScroller();
         // With a range of 0, End and Home would both leave the position at 0 and the checks below
         // would prove nothing.
         ASSERT_GT(scroller.YRange, 0);
         Send(*w.client.PrevLayout, WM_KEYDOWN, VK_END);
         EXPECT_EQ(scroller.YPos, scroller.YRange);
         Send(*w.client.PrevLayout, WM_KEYDOWN, VK_HOME);
         EXPECT_EQ(scroller.YPos, 0);
       }},
      {"page area WM_GETDLGCODE: the arrows wanted",
       [](W& w) { EXPECT_TRUE(Send(*w.client.PrevLayout, WM_GETDLGCODE) & DLGC_WANTARROWS); }},
  });
}

// The print and export dialog 1414.
TEST_F(ResponseTables, PrintDialog) {
  using W = PrintDialog;
  InPrintDialog({
      {"command 1: CmOk, the print asked",
       [](W& w) {
         Command(w.dialog, OWL::IDOK);
         EXPECT_EQ(OWL::spooler::Jobs().size(), 1u);
         // The code tells the run what was asked. The rows of this table expect 0 for a cancel, 1
         // for the preview, 2 for a print and 4 for the RTF file.
         EXPECT_EQ(w.client.CodeRetourDialogue, 2);
         EXPECT_FALSE(w.dialog.IsCreated());
         EXPECT_EQ(w.dialog.GetRetval(), OWL::IDOK);
       }},
      {"command 2: CmCancel",
       [](W& w) {
         Command(w.dialog, OWL::IDCANCEL);
         EXPECT_EQ(w.client.CodeRetourDialogue, 0);
         EXPECT_EQ(w.dialog.GetRetval(), OWL::IDCANCEL);
         EXPECT_FALSE(w.dialog.IsCreated());
       }},
      {"enabler 1: a line ticked",
       [](W& w) {
         EXPECT_TRUE(Enabler(w.dialog, OWL::IDOK).GetEnabled());
         // Unticks every page; OK then has nothing to print.
         Command(w.dialog, 1025);
         EXPECT_FALSE(Enabler(w.dialog, OWL::IDOK).GetEnabled());
       }},
      {"enablers 1025, 1026, 5024, 5016, 5017, 101, 102, 103: the list has lines",
       [](W& w) {
         for (int32_t id : {1025, 1026, 5024, 5016, 5017, 101, 102, 103}) {
           EXPECT_TRUE(Enabler(w.dialog, id).GetEnabled()) << id;
           w.list().ClearList();
           EXPECT_FALSE(Enabler(w.dialog, id).GetEnabled()) << id;
           // Fills the list again for the next id, which is first asked with lines present.
           w.dialog.RemplirListBox();
         }
       }},
      {"enablers 105, 106: the report types",
       [](W& w) {
         for (int32_t id : {105, 106}) {
           const OWL::TCommandEnabler ce = Enabler(w.dialog, id);
           EXPECT_TRUE(ce.WasHandled()) << id;
           EXPECT_TRUE(ce.GetEnabled()) << id;
         }
       }},
      {"command 1033: the page set-up",
       [](W& w) { EXPECT_EQ(OpenedDuring(dialogs::SetPageSetupScript, [&] { Command(w.dialog, 1033); }), 1); }},
      {"command 1024: ConfigImprimante",
       [](W& w) { EXPECT_EQ(OpenedDuring(dialogs::SetPrinterSetupScript, [&] { Command(w.dialog, 1024); }), 1); }},
      {"command 1025: every page unticked",
       [](W& w) {
         Command(w.dialog, 1025);
         // Asked of the engine's root through the global GetRoot, not of the print client's.
         EXPECT_TRUE(::GetRoot()->HasAllThisEtatSelection(0));
       }},
      {"command 1026: every page ticked",
       [](W& w) {
         // Unticked first, so that ticking has a visible effect.
         Command(w.dialog, 1025);
         Command(w.dialog, 1026);
         EXPECT_TRUE(::GetRoot()->HasAllThisEtatSelection(1));
       }},
      {"command 5024: the default selection restored",
       [](W& w) {
         Command(w.dialog, 105);  // everything shown: the default can be restored
         Command(w.dialog, 1025);
         Command(w.dialog, 5024);
         EXPECT_TRUE(w.client.GetRoot()->HasAllThisEtatSelection(1));
       }},
      {"command 5016: the tree expanded",
       [](W& w) {
         Command(w.dialog, 5017);
         const int32_t closed = w.list().GetCount();
         Command(w.dialog, 5016);
         EXPECT_GT(w.list().GetCount(), closed);
       }},
      {"command 5017: the tree collapsed",
       [](W& w) {
         const int32_t open = w.list().GetCount();
         Command(w.dialog, 5017);
         EXPECT_LT(w.list().GetCount(), open);
       }},
      {"command 105: everything shown",
       [](W& w) {
         Command(w.dialog, 106);
         Command(w.dialog, 105);
         EXPECT_EQ(w.client.GetPositionBoutonToutVoir(), 1);
       }},
      {"command 106: the selection only",
       [](W& w) {
         Command(w.dialog, 106);
         EXPECT_EQ(w.client.GetPositionBoutonToutVoir(), 0);
       }},
      {"command 101: the preview asked",
       [](W& w) {
         Command(w.dialog, 101);
         EXPECT_EQ(w.client.CodeRetourDialogue, 1);
         // The dialog closes with the same result as Cancel; the return code, 1 here and 0 there,
         // is what tells the two apart.
         EXPECT_EQ(w.dialog.GetRetval(), OWL::IDCANCEL);
         EXPECT_FALSE(w.dialog.IsCreated());
       }},
      {"command 102: Impression",
       [](W& w) {
         Command(w.dialog, 102);
         EXPECT_EQ(OWL::spooler::Jobs().size(), 1u);
         EXPECT_EQ(w.client.CodeRetourDialogue, 2);
       }},
      {"command 103: the RTF generation",
       [](W& w) {
         EXPECT_EQ(SavesDuring([&] { Command(w.dialog, 103); }),
                   std::vector<std::string>{GlobalConfig::GetInstance().extension_rtf.get()});
         // The code is set to 4 although the save dialog was cancelled: it records what was asked,
         // not whether a file came out of it.
         EXPECT_EQ(w.client.CodeRetourDialogue, 4);
       }},
      {"list 1136 double click: the element under the selection collapsed",
       [](W& w) {
         const int32_t lines = w.list().GetCount();
         w.list().SetSelIndex(0);
         Notify(w.dialog, w.list(), LBN_DBLCLK);
         EXPECT_LT(w.list().GetCount(), lines);
       }},
      {"list 1136 selection change: HandleSelChngFromListBox, the document's pages made",
       [](W& w) {
         // Synthèse closed (its page lines gone), then its pages undone.
         const int32_t line = LineOf(w.list(), "Synthèse");
         auto* synthese = dynamic_cast<TDocumentPrn*>(w.list().ElementAt(line));
         ASSERT_NE(synthese, nullptr);
         w.list().SetSelIndex(line);
         // A double click on the open document collapses it. Its page lines have to leave the list
         // before the pages are destroyed, because a line's element is reached by pointer.
         Notify(w.dialog, w.list(), LBN_DBLCLK);
         synthese->DetruitLesPages();
         ASSERT_FALSE(synthese->PagesCreees());
         // The selection is not set again: the row counts on it staying on "Synthèse", since the
         // collapse removes lines below that one.
         Notify(w.dialog, w.list(), LBN_SELCHANGE);
         EXPECT_TRUE(synthese->PagesCreees());
       }},
      {"WM_USER+6000: the report type changed",
       [](W& w) {
         EXPECT_EQ(Send(w.dialog, OWL::WM_USER + 6000, 1), 0);
         EXPECT_EQ(::GetRoot()->GetName(), "Bilan court");  // the engine's root, the one listed
         EXPECT_EQ(w.list().ElementAt(0)->GetName(), "Synthèse");
       }},
  });
}

// The printed-file preferences dialog 2050, its title editor and its list.
TEST_F(ResponseTables, Preferences) {
  using W = Preferences;
  InPreferences({
      {"WM_MOUSEMOVE: EvMouseMove, the capture to the title editor under the pointer",
       [](W& w) {
         w.Edit(1);
         // The editor's place in the dialog's coordinates, which is why its corner can be used
         // directly as a pointer position in the dialog.
         const OWL::TRect editor = w.editor().Place();
         Mouse(w.dialog, WM_MOUSEMOVE, {editor.left + 2, editor.top + 2});
         EXPECT_EQ(OWL::GetCapture(), w.editor().GetHandle());
         // A point near the dialog's corner, outside the editor, has to give the capture back;
         // otherwise clicks elsewhere would keep going to the editor.
         Mouse(w.dialog, WM_MOUSEMOVE, {1, 1});
         EXPECT_EQ(OWL::GetCapture(), nullptr);
       }},
      {"command 1: CmOk",
       [](W& w) {
         Command(w.dialog, OWL::IDOK);
         EXPECT_FALSE(w.dialog.IsCreated());
         EXPECT_EQ(w.dialog.GetRetval(), OWL::IDOK);
       }},
      {"command 2: CmCancel",
       [](W& w) {
         Command(w.dialog, OWL::IDCANCEL);
         EXPECT_FALSE(w.dialog.IsCreated());
         EXPECT_EQ(w.dialog.GetRetval(), OWL::IDCANCEL);
       }},
      {"enabler 1: the list has lines",
       [](W& w) {
         EXPECT_TRUE(Enabler(w.dialog, OWL::IDOK).GetEnabled());
         w.list().Vide();
         EXPECT_FALSE(Enabler(w.dialog, OWL::IDOK).GetEnabled());
       }},
      {"enablers 1025, 1026, 5016, 5017: lines and no title edited",
       [](W& w) {
         for (int32_t id : {1025, 1026, 5016, 5017}) EXPECT_TRUE(Enabler(w.dialog, id).GetEnabled()) << id;
         w.Edit(1);
         // The same four commands are refused while a title is being edited, since they would
         // change the ticks or the lines under the open editor.
         for (int32_t id : {1025, 1026, 5016, 5017}) EXPECT_FALSE(Enabler(w.dialog, id).GetEnabled()) << id;
       }},
      {"enabler 2064: a chapter or a document selected, no title edited",
       [](W& w) {
         w.list().SetSelIndex(0);
         EXPECT_TRUE(Enabler(w.dialog, 2064).GetEnabled());
         w.Edit(1);
         EXPECT_FALSE(Enabler(w.dialog, 2064).GetEnabled());
       }},
      {"enabler 2066: PeutAjouterPage",
       [](W& w) {
         w.list().SetSelIndex(LineOf(w.list(), "Patrimoine"));
         EXPECT_TRUE(Enabler(w.dialog, 2066).GetEnabled());
         // -1 clears the selection; with no line chosen there is no place for a new page.
         w.list().SetSelIndex(-1);
         EXPECT_FALSE(Enabler(w.dialog, 2066).GetEnabled());
       }},
      {"enabler 2067: PeutSupprimerPage",
       [](W& w) {
         w.list().SetSelIndex(LineOf(w.list(), "Patrimoine"));
         EXPECT_FALSE(Enabler(w.dialog, 2067).GetEnabled());
         // Adds a page below the chapter under the name "Page utilisateur". A chapter from the
         // profile cannot be removed, the added page can.
         Command(w.dialog, 2066);
         w.list().SetSelIndex(LineOf(w.list(), "Page utilisateur"));
         EXPECT_TRUE(Enabler(w.dialog, 2067).GetEnabled());
       }},
      {"enabler 1051: a personalised-factory report",
       [](W& w) {
         const OWL::TCommandEnabler ce = Enabler(w.dialog, 1051);
         EXPECT_TRUE(ce.WasHandled());
         EXPECT_FALSE(ce.GetEnabled());
       }},
      {"commands 1025 and 1026: every element unticked, ticked",
       [](W& w) {
         Command(w.dialog, 1025);
         EXPECT_TRUE(w.ReportRoot()->HasAllThisEtatSelection(0));
         Command(w.dialog, 1026);
         EXPECT_TRUE(w.ReportRoot()->HasAllThisEtatSelection(1));
       }},
      {"command 5024: the title editor closed",
       [](W& w) {
         w.Edit(1);
         Command(w.dialog, 5024);
         EXPECT_FALSE(w.editor().Editing());
       }},
      {"commands 5016 and 5017: the tree expanded, collapsed",
       [](W& w) {
         Command(w.dialog, 5017);
         const int32_t closed = w.list().GetCount();
         Command(w.dialog, 5016);
         EXPECT_GT(w.list().GetCount(), closed);
         Command(w.dialog, 5017);
         // Collapsing again gives back the count of the first collapse, so the two commands undo
         // each other.
         EXPECT_EQ(w.list().GetCount(), closed);
       }},
      {"command 2064: DebutEdition",
       [](W& w) {
         w.list().SetSelIndex(1);
         Command(w.dialog, 2064);
         EXPECT_TRUE(w.editor().Editing());
       }},
      {"command 2066: AjoutePage",
       [](W& w) {
         const int32_t lines = w.list().GetCount();
         w.list().SetSelIndex(LineOf(w.list(), "Patrimoine"));
         Command(w.dialog, 2066);
         EXPECT_EQ(w.list().GetCount(), lines + 1);
       }},
      {"command 2067: SupprimePage",
       [](W& w) {
         w.list().SetSelIndex(LineOf(w.list(), "Patrimoine"));
         Command(w.dialog, 2066);
         // Counted after the page was added, so the removal has to bring the count to one less
         // than this.
         const int32_t lines = w.list().GetCount();
         w.list().SetSelIndex(LineOf(w.list(), "Page utilisateur"));
         Command(w.dialog, 2067);
         EXPECT_EQ(w.list().GetCount(), lines - 1);
         EXPECT_EQ(LineOf(w.list(), "Page utilisateur"), -1);
       }},
      {"command 1051: back to the default tree",
       [](W& w) {
         // A report from the profile lacks this mark, which is why the enabler's row above finds
         // 1051 disabled.
         w.ReportRoot()->SetPersonalisedFactory(true);  // its enabler enables it
         // Collapsed before the reset, so that the larger count afterwards shows the tree was
         // built anew and not left as it was.
         Command(w.dialog, 5017);
         const int32_t closed = w.list().GetCount();
         Command(w.dialog, 1051);
         EXPECT_GT(w.list().GetCount(), closed);  // filled again, chapters open
       }},
      {"list 1136 double click: the selected chapter collapsed",
       [](W& w) {
         const int32_t lines = w.list().GetCount();
         w.list().SetSelIndex(LineOf(w.list(), "Patrimoine"));
         Notify(w.dialog, w.list(), LBN_DBLCLK);
         EXPECT_LT(w.list().GetCount(), lines);
       }},
      {"WM_USER+6000: the report type changed",
       [](W& w) {
         EXPECT_EQ(Send(w.dialog, OWL::WM_USER + 6000, 1), 0);
         EXPECT_EQ(w.ReportRoot()->GetName(), "Bilan court");
         EXPECT_EQ(Lines(w.list()), std::vector<std::string>{"Synthèse"});
       }},
      // The title editor.
      {"title editor WM_MOUSEMOVE: the capture released off the editor",
       [](W& w) {
         w.Edit(1);
         // The capture is taken by hand, as the dialog would on a pointer move over the editor;
         // (-5, -5) then lies outside the editor in its own coordinates.
         OWL::SetCapture(w.editor().GetHandle());
         Mouse(w.editor(), WM_MOUSEMOVE, {-5, -5});
         EXPECT_EQ(OWL::GetCapture(), nullptr);
       }},
      {"title editor WM_KILLFOCUS: the title stored",
       [](W& w) {
         w.Edit(1);
         // Changes the text in the editor but not the element: the name is stored when the focus
         // is lost.
         w.editor().SetText("Actif");
         Send(w.editor(), WM_KILLFOCUS);
         EXPECT_FALSE(w.editor().Editing());
         EXPECT_EQ(w.list().ElementAt(1)->GetName(), "Actif");
       }},
      {"title editor WM_PAINT: its frame drawn",
       [](W& w) {
         w.Edit(1);
         OWL::TRecordingDC dc;
         // The drawing context travels in `wparam`. The cast to HDC comes before the one to an
         // integer, because a pointer to a derived object and one to its base may differ, and the
         // receiver gets the address as an HDC.
         Send(w.editor(), WM_PAINT, reinterpret_cast<intptr_t>(static_cast<HDC>(&dc)));
         EXPECT_TRUE(
             std::any_of(dc.ops.begin(), dc.ops.end(), [](const OWL::DrawOp& op) { return op.op == "FrameRect"; }));
       }},
      // The list.
      {"list WM_LBUTTONDOWN: the line selected, a drag prepared",
       [](W& w) {
         OWL::TRect line;
         w.list().GetItemRect(2, line);
         Mouse(w.list(), WM_LBUTTONDOWN, {100, line.top + 5});
         EXPECT_EQ(w.list().GetSelIndex(), 2);
         EXPECT_TRUE(w.list().Dragging());
         EXPECT_TRUE(w.list().HasCapture());
         // Ends the prepared drag, so the capture does not outlast the row.
         Mouse(w.list(), WM_LBUTTONUP, {100, line.top + 5});
       }},
      {"list WM_MOUSEMOVE: the drag started under the capture",
       [](W& w) {
         OWL::TRect from, to;
         w.list().GetItemRect(LineOf(w.list(), "Synthèse"), from);
         w.list().GetItemRect(LineOf(w.list(), "Patrimoine"), to);
         Mouse(w.list(), WM_LBUTTONDOWN, {100, from.top + 5});
         OWL::MouseInput(&w.dialog, WM_MOUSEMOVE, {100 + w.list().Attr.X, to.top + 5 + w.list().Attr.Y}, MK_LBUTTON);
         EXPECT_EQ(w.list().ScreenDrawing().size(), 1u);  // the dragged title drawn: the drag started
         // The selection follows the pointer during the drag, to show where a drop would land.
         EXPECT_EQ(w.list().GetSelIndex(), LineOf(w.list(), "Patrimoine"));
         // Released on the line it started from, so the row ends without a drop elsewhere.
         Mouse(w.list(), WM_LBUTTONUP, {100, from.top + 5});
       }},
      {"list WM_LBUTTONUP: the drop",
       [](W& w) {
         OWL::TRect from, to;
         w.list().GetItemRect(LineOf(w.list(), "Synthèse"), from);
         w.list().GetItemRect(LineOf(w.list(), "Patrimoine"), to);
         Mouse(w.list(), WM_LBUTTONDOWN, {100, from.top + 5});
         Mouse(w.list(), WM_MOUSEMOVE, {100, to.top + 5});
         Mouse(w.list(), WM_LBUTTONUP, {100, to.top + 5});
         EXPECT_FALSE(w.list().Dragging());
         // Dropped on the chapter, the document lands just below it, ahead of "Actif immobilier",
         // instead of at the end of the report.
         EXPECT_EQ(Lines(w.list()),
                   (std::vector<std::string>{"Patrimoine", "Synthèse", "Actif immobilier", "Projection"}));
       }},
      {"list WM_LBUTTONDBLCLK: a document ticked or unticked",
       [](W& w) {
         OWL::TRect line;
         const int32_t actif = LineOf(w.list(), "Actif immobilier");
         w.list().GetItemRect(actif, line);
         // Windows sends a press and a release before the double-click message, and the row keeps
         // that order. The list therefore gets the chance to begin and end its drag first, as it
         // does with a real mouse.
         Mouse(w.list(), WM_LBUTTONDOWN, {150, line.top + 5});
         Mouse(w.list(), WM_LBUTTONUP, {150, line.top + 5});
         Mouse(w.list(), WM_LBUTTONDBLCLK, {150, line.top + 5});
         // The document was ticked when the dialog opened, so the toggle gives 0.
         EXPECT_EQ(w.list().ElementAt(actif)->GetEtatSelectionEx(true), 0);
       }},
      {"list WM_KEYDOWN: space toggles the selected line",
       [](W& w) {
         w.list().SetSelIndex(1);
         Send(w.list(), WM_KEYDOWN, VK_SPACE);
         EXPECT_EQ(w.list().ElementAt(1)->GetEtatSelectionEx(true), 0);
       }},
      {"list WM_TIMER: EvTimer, the slow click's title edit",
       [](W& w) {
         w.list().SetSelIndex(1);
         // `wparam` is the timer's id. The message is sent directly, so the row does not have to
         // wait for a real timer.
         Send(w.list(), WM_TIMER, TListBoxParam::kRenameTimer);
         EXPECT_TRUE(w.editor().Editing());
       }},
      {"list WM_TIMER of another timer: nothing",
       [](W& w) {
         // The same message with another id must leave the editor closed, which shows that the
         // handler looks at the id.
         Send(w.list(), WM_TIMER, 12);
         EXPECT_FALSE(w.editor().Editing());
       }},
      {"list WM_VSCROLL: EvVScroll, the focus then the scroll",
       [](W& w) {
         // Two lines of 18 pixels, 36 in all, for a list of four: with room for all four there
         // would be nothing to scroll and the top line could not become 1.
         w.list().Attr.H = 2 * 18;  // two lines shown
         // Cleared first, so that the focus found afterwards was taken by the handler.
         OWL::SetFocus(nullptr);
         Send(w.list(), WM_VSCROLL, SB_LINEDOWN);
         EXPECT_EQ(OWL::GetFocus(), w.list().GetHandle());
         EXPECT_EQ(w.list().GetTopIndex(), 1);
       }},
      {"list WM_MEASUREITEM through the dialog: MeasureItem",
       [](W& w) {
         // The height goes in as 0 and the handler fills it. Windows sends owner-draw messages to
         // the parent of the control, which is why the dialog receives it with the list's id.
         OWL::MEASUREITEMSTRUCT m{0, 0, TParamEditionDlg::IDC_LISTE};
         Send(w.dialog, WM_MEASUREITEM, TParamEditionDlg::IDC_LISTE, reinterpret_cast<intptr_t>(&m));
         EXPECT_EQ(m.itemHeight, 18);
       }},
      {"list WM_DRAWITEM through the dialog: DrawItem",
       [](W& w) {
         OWL::TRecordingDC dc;
         OWL::DRAWITEMSTRUCT d{
             1, ODA_DRAWENTIRE, 0, &dc, {0, 18, 300, 36}, w.list().GetItemData(1), TParamEditionDlg::IDC_LISTE};
         Send(w.dialog, WM_DRAWITEM, TParamEditionDlg::IDC_LISTE, reinterpret_cast<intptr_t>(&d));
         EXPECT_TRUE(std::any_of(dc.ops.begin(), dc.ops.end(),
                                 [](const OWL::DrawOp& op) { return op.text == "Actif immobilier"; }));
       }},
      // CompareItem answers 0 as the default answer does: the handler is
      // seen reached through its trace.
      {"list WM_COMPAREITEM through the dialog: CompareItem answers 0",
       [](W& w) {
         // Two different items are compared, so the 0 checked below is the handler's fixed answer
         // and not a sign that they are the same item.
         OWL::COMPAREITEMSTRUCT c{TParamEditionDlg::IDC_LISTE, 0, w.list().GetItemData(0), 1, w.list().GetItemData(1)};
         EXPECT_TRUE(Traced("TListBoxParam::CompareItem", [&] {
           EXPECT_EQ(Send(w.dialog, WM_COMPAREITEM, TParamEditionDlg::IDC_LISTE, reinterpret_cast<intptr_t>(&c)), 0);
         }));
       }},
      {"list WM_DELETEITEM through the dialog: DeleteItem does nothing",
       [](W& w) {
         const std::vector<std::string> lines = Lines(w.list());
         OWL::DELETEITEMSTRUCT d{TParamEditionDlg::IDC_LISTE, 0, w.list().GetItemData(0)};
         // The unchanged list alone would also pass if the message were lost on its way, so the
         // trace is checked as well.
         EXPECT_TRUE(Traced("TListBoxParam::DeleteItem", [&] {
           Send(w.dialog, WM_DELETEITEM, TParamEditionDlg::IDC_LISTE, reinterpret_cast<intptr_t>(&d));
         }));
         EXPECT_EQ(Lines(w.list()), lines);
       }},
  });
}

// The WM_COMMANDs of control `id` a dialog has received.
size_t CommandsOf(const OWL::TWindowEx& dialog, int32_t id) {
  // The count covers everything the dialog has received so far, so callers compare it before and
  // after a click. The mask keeps the id and drops the notification code: a `wparam` of 0x10401
  // gives 0x401, which is 1025.
  return static_cast<size_t>(std::count_if(
      dialog.Received().begin(), dialog.Received().end(),
      [id](const OWL::Message& m) { return m.msg == WM_COMMAND && static_cast<int32_t>(m.wparam & 0xFFFF) == id; }));
}

// The dialogs' buttons take the states their enablers give once the user's
// gesture is handled; a click on a disabled button sends the dialog nothing.
TEST_F(ResponseTables, DialogButtonsFollowTheirEnablers) {
  Reset();
  bool seen = false;
  dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& view) {
    seen = true;
    TApercuVRDForm& dialog = *RunningWindow<TApercuVRDForm>();
    EXPECT_TRUE(dialog.IsControlEnabled(OWL::IDOK));
    view.Press(dialogs::PrintDialog::UncheckAll);
    EXPECT_FALSE(dialog.IsControlEnabled(OWL::IDOK));
    EXPECT_FALSE(view.IsEnabled(dialogs::PrintDialog::Ok));
    // Taken after the unticking, just before the two clicks that must not reach the dialog.
    const size_t before = CommandsOf(dialog, OWL::IDOK);
    // The button is tried both ways, by a click in the class library and by the view's Press on
    // the next line, since a disabled button must refuse both.
    OWL::ClickButton(dialog, OWL::IDOK);
    view.Press(dialogs::PrintDialog::Ok);
    EXPECT_EQ(CommandsOf(dialog, OWL::IDOK), before);
    EXPECT_TRUE(dialog.IsCreated());
    view.Press(dialogs::PrintDialog::CheckAll);
    EXPECT_TRUE(dialog.IsControlEnabled(OWL::IDOK));
    // Cancel ends the dialog, so the run returns with OK refused throughout and an empty spooler.
    view.Press(dialogs::PrintDialog::Cancel);
  });
  auto edition = Profil();
  Vrd vrd;
  vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(OWL::spooler::Jobs().empty());  // OK was never given

  // Clears the first dialog's script and writes the profile again, so the second half starts from
  // the same state as a table row.
  Reset();
  bool opened = false;
  dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& view) {
    opened = true;
    TParamEditionDlg& dialog = *RunningWindow<TParamEditionDlg>();
    view.List().Select(1);
    view.Press(dialogs::PreferencesDialog::ChangeTitle);
    ASSERT_TRUE(view.Editing());
    // 2064 is in this list but not in the row for the other four, because its enabler also depends
    // on the kind of line selected.
    for (int32_t id : {1025, 1026, 5016, 5017, 2064}) {
      EXPECT_FALSE(dialog.IsControlEnabled(id)) << id;
      const size_t before = CommandsOf(dialog, id);
      view.Press(id);
      EXPECT_EQ(CommandsOf(dialog, id), before) << id;
    }
    // Had one of the refused clicks got through, the edit could have been closed by it; it is
    // still open.
    EXPECT_TRUE(view.Editing());
    // While a title is being edited, Cancel gives up the edit and leaves the dialog open, so its
    // buttons can be asked again afterwards.
    view.Press(dialogs::PreferencesDialog::Cancel);  // the edit cancelled
    EXPECT_TRUE(dialog.IsControlEnabled(1025));
  });
  edition = Profil();
  vrd.modification_rapport(nullptr, *edition);
  EXPECT_TRUE(opened);
}

// The progress dialog 1500 of an RTF export and the PDF abort dialog.
TEST_F(ResponseTables, ProgressAndAbortDialogs) {
  OWL::TWindowEx owner(nullptr);
  owner.Create();
  // Both ways of stopping, the button and the close box, must end in the same state, so they share
  // the checks.
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "progress WM_CLOSE" : "progress command IDCANCEL");
    TDialogGaugeTI progress(&owner, false);
    progress.Create();
    if (closeBox) {
      Send(progress, WM_CLOSE);
    } else {
      Command(progress, OWL::IDCANCEL);
    }
    // The flag is read from the object after its window has gone: closing destroys the window, not
    // the dialog object.
    EXPECT_FALSE(progress.Continue);
    EXPECT_FALSE(progress.IsCreated());
    EXPECT_EQ(progress.GetRetval(), OWL::IDCANCEL);
  }
  {
    SCOPED_TRACE("PDF abort command IDCANCEL");
    TPDFPrinterAbortDlg abort(&owner, vrdscreens::kAbortDialogTemplate, "Rapport");
    // Set before Create, which needs the module to find the dialog's template.
    abort.SetModule(&vrdscreens::Module());
    ASSERT_TRUE(abort.Create());
    Command(abort, OWL::IDCANCEL);
    EXPECT_TRUE(TPDFPrinterAbortDlg::AbortRequested);
    // The request is made once: the button turns off while the dialog waits for the run to notice
    // it.
    EXPECT_FALSE(abort.IsControlEnabled(OWL::IDCANCEL));
    EXPECT_TRUE(abort.IsCreated());  // open until the run ends
    // The flag is static and outlives the dialog, so left set it would read as an abort request in
    // whatever runs next.
    TPDFPrinterAbortDlg::AbortRequested = false;
  }
}

}  // namespace
}  // namespace vrd::test
