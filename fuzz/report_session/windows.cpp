#include "report_session/windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "owl/controls.h"
#include "owl/printer.h"
#include "report_session/host_steps.h"
#include "report_session/mouse.h"
#include "report_session/outcome.h"
#include "report_session/output_watch.h"
#include "report_session/page_setup_watch.h"
#include "report_session/session_model.h"
#include "report_session/settings_folder.h"
#include "report_session/tree_checks.h"
#include "report_session/world.h"
#include "support/fuzz_target.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace fuzz::session {
namespace {

namespace dialogs = vrdscreens::dialogs;

// Gestures a window takes at most before it is left (closed as by its close
// box), so that every input stays short.
constexpr int kMaxGestures = 24;
// The work a gesture may take on a list of n lines: rows measured, the list
// laid out once again (each line measured at most twice) and a few rows;
// rows visited, the list laid out again twice at most (each line emptied,
// inserted, given its element, read back and placed: about five visits),
// plus the lines it touches and those in view. A third re-listing, or a scan
// of the list for each of its lines, goes past these.
constexpr int64_t kMeasuresPerLine = 2, kMeasuresPerGesture = 64;
constexpr int64_t kVisitsPerLine = 12, kVisitsPerGesture = 400;

class Deeper {
 public:
  explicit Deeper(Input& in) : _in(in) { ++_in.depth; }
  ~Deeper() { --_in.depth; }
  Deeper(const Deeper&) = delete;
  Deeper& operator=(const Deeper&) = delete;

 private:
  Input& _in;
};

void Cancelled() {
  if (Outcome* outcome = CurrentOutcome()) outcome->cancelled = true;
}

// The report a window shows: the engine's current report when it opens and
// after each gesture; once a host step run from the window has opened
// another session, whose report then is the engine's current one, the
// window keeps its own until its report type is changed.
class ShownReport {
 public:
  ShownReport() : _root(::GetRoot()) {}
  const TElementPrn* root() const { return _root; }
  void HostStepRan() { _other_session = true; }
  void AfterGesture(bool typeChanged) {
    if ((!_other_session || typeChanged) && ::GetRoot()) _root = ::GetRoot();
  }

 private:
  const TElementPrn* _root;
  bool _other_session = false;
};

// Whether the registry is as the run of the window found it: no host code
// ran from inside a call since the run began.
bool ReadAsOpened() {
  const Outcome* outcome = CurrentOutcome();
  return !outcome || outcome->nested_at_start == World::Get().nested_steps;
}

// What a window is watched with beside its list: the model of its tree, its
// mouse, and whether the footer of its pages must show the edition values
// expanded (they were published when it opened, and still are: no facade
// object let them go since).
class WindowWatch {
 public:
  WindowWatch(dialogs::DocumentList& list, const ShownReport& report, bool print_list)
      : model(report.root(), ReadAsOpened()),
        mouse(list, print_list),
        _published(World::Get().published),
        _unpublished(World::Get().unpublished) {}
  bool FooterExpanded() const {
    const World& world = World::Get();
    return _published && world.published && world.unpublished == _unpublished;
  }
  TreeModel model;
  Mouse mouse;

 private:
  bool _published;
  int32_t _unpublished;
};

// What a gesture did that the watch must know.
struct Effect {
  bool type_changed = false;  // another report type is shown
  Reshaping reshaping;        // what it may change of the tree's shape
};

// Which window a list belongs to: the preview's list ticks a line clicked
// on its check mark only while some line is selected, and keeps the
// selection; the dialogs' lists select the line and tick it. In the
// printed-file preferences a double click on a document ticks it too.
enum class Owner { Preview, PrintDialog, Preferences };

ListKind KindOf(Owner owner) { return owner == Owner::Preferences ? ListKind::Preferences : ListKind::Print; }

// The element a line of the list shows, null when none.
const TElementPrn* ElementAt(const dialogs::DocumentList& list, const TElementPrn* root, Owner owner,
                             int32_t line) {
  const std::vector<const TElementPrn*> shown = ShownElements(list, root, KindOf(owner), "the list");
  return line >= 0 && line < static_cast<int32_t>(shown.size()) ? shown[static_cast<size_t>(line)] : nullptr;
}

// What a list gesture aims at: its window, its list, the report shown and
// the model that predicts what it does.
struct Aim {
  dialogs::DocumentList& list;
  const TElementPrn* root;
  Owner owner;
  TreeModel& model;
  // An output of the window runs: its lists keep their ticks meanwhile.
  bool held = false;

  void Toggle(int32_t line) const {
    if (held) return;
    if (const TElementPrn* element = ElementAt(list, root, owner, line)) model.Toggle(element);
  }
  // The line's check mark clicked or pressed.
  void CheckMark(int32_t line) const {
    if (owner == Owner::Preview && list.Selected() < 0) return;
    Toggle(line);
  }
  bool Reaches(int32_t line, dialogs::DocumentList::Spot spot) const {
    int32_t x = 0, y = 0;
    return list.SpotPoint(line, spot, x, y);
  }
};

// A gesture both the host and the user can make in any window: a host step
// (another session, another entry point) or a callback that throws.
bool HostGesture(Input& in, char gesture, ShownReport& report) {
  if (gesture == 'H') {
    in.Trace("host step from the window:");
    report.HostStepRan();
    if (in.depth < Input::kMaxDepth) HostStep(in);
    return true;
  }
  if (gesture == 'X') {
    in.Trace("a host callback throws");
    HostFails("a host callback fails");
  }
  return false;
}

constexpr uint32_t kKeys[] = {dialogs::kKeySpace,    dialogs::kKeyUp,   dialogs::kKeyDown, dialogs::kKeyPageUp,
                              dialogs::kKeyPageDown, dialogs::kKeyHome, dialogs::kKeyEnd,  dialogs::kKeyLeft,
                              dialogs::kKeyRight,    dialogs::kKeyTab};
constexpr int kKeyCount = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);

// The list's lines in the trace: number, depth, tick, text (the first 60).
void TraceLines(const Input& in, const dialogs::DocumentList& list) {
  if (!in.Tracing()) return;
  const std::vector<std::string> lines = list.Lines();
  std::string text = "lines:";
  for (int32_t i = 0; i < static_cast<int32_t>(lines.size()) && i < 60; ++i) {
    text += " [" + std::to_string(i) + (i == list.Selected() ? "*" : "") + "]" +
            std::string(static_cast<size_t>(list.Depth(i)), '.') + lines[static_cast<size_t>(i)] + "(" +
            std::to_string(list.CheckState(i)) + ")";
  }
  if (lines.size() > 60) text += " ... " + std::to_string(lines.size()) + " lines";
  in.Trace(text);
}

int LineOf(Input& in, const dialogs::DocumentList& list) { return in.Number(std::max(list.Count(), 1)); }

// The gestures on a list's lines: 's' select, 'k' tick, 'd' double click,
// 'y' a key; false for any other gesture. What they tick is predicted
// first.
bool ListGesture(Input& in, char gesture, const Aim& aim) {
  dialogs::DocumentList& list = aim.list;
  switch (gesture) {
    case 's': {
      const int line = LineOf(in, list);
      in.Trace("select line " + std::to_string(line));
      list.Select(line);
      return true;
    }
    case 'k': {
      const int line = LineOf(in, list);
      in.Trace("tick line " + std::to_string(line));
      if (aim.Reaches(line, dialogs::DocumentList::CheckMark)) aim.CheckMark(line);
      list.ToggleCheck(line);
      return true;
    }
    case 'd': {
      const int line = LineOf(in, list);
      in.Trace("double click line " + std::to_string(line));
      if (aim.owner == Owner::Preferences && aim.Reaches(line, dialogs::DocumentList::Text)) {
        const TElementPrn* element = ElementAt(list, aim.root, aim.owner, line);
        if (element && element->GetType() == TElementPrn::DOCUMENT) aim.model.Toggle(element);
      }
      list.DoubleClick(line);
      return true;
    }
    case 'y': {
      const int key = in.Number(kKeyCount);
      in.Trace("key " + std::to_string(kKeys[key]));
      const int32_t selected = list.Selected();
      // The preview's list takes keys only while it can take the user's
      // input; a dialog hands them to its list.
      if (kKeys[key] == dialogs::kKeySpace && selected >= 0 &&
          (aim.owner != Owner::Preview || aim.Reaches(selected, dialogs::DocumentList::Text)))
        aim.Toggle(selected);
      list.Key(kKeys[key]);
      return true;
    }
    default: return false;
  }
}

// A line of the report-type combo picked: true when it is another type than
// the one shown (picking the type shown changes nothing).
bool ChooseType(Input& in, dialogs::ReportTypes& types) {
  const int line = in.Number(std::max<int>(static_cast<int>(types.Types().size()), 1));
  in.Trace("report type " + std::to_string(line));
  const int before = types.Chosen();
  types.Choose(line);
  return !types.Types().empty() && line != before;
}

// The show-all position the window keeps in the report's root ("Tout voir"
// 1, "Voir sélection" 0), which lets the default selection be restored
// whether or not the report differs from its default.
int32_t ShowAllPosition(const TElementPrn* root) { return root ? root->GetToutVoir() : 0; }

// "Tout cocher" and "Tout décocher" tick or untick every line of the list.
void CheckAllLines(const dialogs::DocumentList& list, int32_t state) {
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.CheckState(i) != state) Fail("ticking or unticking the whole report left a line as it was");
}

// The element selected in a print list, as its place in the report.
std::vector<int32_t> SelectedPlace(const dialogs::DocumentList& list, const TElementPrn* root) {
  const std::vector<const TElementPrn*> shown = ShownElements(list, root, ListKind::Print, "print");
  const int32_t line = list.Selected();
  const TElementPrn* element =
      line >= 0 && line < static_cast<int32_t>(shown.size()) ? shown[static_cast<size_t>(line)] : nullptr;
  return element ? PathOf(element) : std::vector<int32_t>{};
}

// Once the pages were laid out again (page or printer set-up), the place that
// was selected is selected again: a chapter's or a document's own line; for a
// page, the page's own line (its document's last page past it), or its
// document's line when the page is not listed, the document is closed or has
// a single page. Nothing to check when the document is not listed. A set-up
// the user cancelled lays nothing out again: the place selected stays.
void CheckSelectionKept(const std::vector<int32_t>& before, const dialogs::DocumentList& list,
                        const TElementPrn* root) {
  if (before.empty()) return;
  // The place is counted from the top of the report's tree (PathOf).
  const TElementPrn* element = root;
  while (element && element->GetParent()) element = element->GetParent();
  for (const int32_t index : before) {
    element = element ? element->GetFirstChild() : nullptr;
    for (int32_t i = 0; element && i < index; ++i) element = element->GetNextSibling();
  }
  if (!element) return;
  int32_t numPage = 0;
  if (element->GetType() == TElementPrn::PAGE) {
    numPage = before.back() + 1;
    element = element->GetParent();
  }
  const std::vector<const TElementPrn*> listed = ShownElements(list, root, ListKind::Print, "print");
  const auto found = std::find(listed.begin(), listed.end(), element);
  if (found == listed.end()) return;
  const TElementPrn* expected = element;
  const int32_t pages = element->GetNombrePages(false);
  if (numPage > 0 && element->GetDeveloppe() && pages != 1) {
    int32_t rank = 0;
    for (const TElementPrn* page = element->GetFirstChild(); page; page = page->GetNextSibling())
      if (page->GetType() == TElementPrn::PAGE && ++rank == std::min(numPage, pages) &&
          std::find(listed.begin(), listed.end(), page) != listed.end())
        expected = page;
  }
  const int32_t line = list.Selected();
  const TElementPrn* selected =
      line >= 0 && line < static_cast<int32_t>(listed.size()) ? listed[static_cast<size_t>(line)] : nullptr;
  if (selected != expected && SelectedPlace(list, root) != before) {
    std::fprintf(stderr, "selected \"%s\", expected \"%s\"\n", selected ? selected->GetName().c_str() : "nothing",
                 expected->GetName().c_str());
    Fail("after the pages were laid out again another element is selected");
  }
}

// The work a gesture on a list may take, in rows measured (each row its
// owner measures, as it is listed) and rows visited (each row read, placed,
// inserted, deleted or emptied through the list: scans, searches, erases and
// re-listings), on a list of n lines, the longer of the list before and after
// the gesture (a gesture that opens a chapter lists its lines): at most the
// list laid out once again and a few rows measured, the list laid out again a
// few times at most visited; never its square.
void CheckWork(char gesture, int32_t lines, int32_t after, int64_t measured, int64_t visited) {
  const int64_t n = std::max(lines, after);
  if (measured <= kMeasuresPerLine * n + kMeasuresPerGesture && visited <= kVisitsPerLine * n + kVisitsPerGesture)
    return;
  std::fprintf(stderr, "the gesture '%c' on a list of %d lines (%d after) measured %lld rows and visited %lld\n",
               gesture, lines, after, static_cast<long long>(measured), static_cast<long long>(visited));
  Fail("the work of one gesture on a list grows past what the list's length allows");
}

// The user's gestures in a window with a document list, while the input
// lasts and up to the cap: each is a gesture on the list, of the mouse, a
// host step, or the window's own (`own`, which says what it did). While the
// window is still open (`open`) the report shown is followed, the tree is
// checked against the model, and `check` looks at the window after the
// gesture. Answers whether the window was still open when the gestures
// ended.
template <class Own, class Open, class Check>
bool Gestures(Input& in, const char* letters, dialogs::DocumentList& list, Owner owner, ShownReport& report,
              WindowWatch& watch, Own own, Open open, Check check) {
  // The printed-file preferences move elements when a held button drops
  // one.
  Reshaping dropping;
  dropping.moves = owner == Owner::Preferences;
  for (int n = 0; n < kMaxGestures; ++n) {
    const int g = in.Step(letters);
    if (g < 0) break;
    const char gesture = letters[g];
    const std::string what = std::string("the gesture '") + gesture + "'";
    // A gesture that presses the button lets go of a button held first.
    if (std::strchr("kdsDlg", gesture) && watch.mouse.LetGo(in)) {
      if (!open()) return false;
      watch.model.Check(report.root(), (what + ", as the button held is let go").c_str(), dropping);
    }
    Effect effect;
    effect.reshaping = dropping;
    const int32_t lines = list.Count();
    const int64_t measured = OWL::RowsMeasured(), visited = OWL::RowsVisited();
    const Aim aim{list, report.root(), owner, watch.model};
    if (ListGesture(in, gesture, aim)) {
    } else if (std::strchr("DVUL", gesture)) {
      watch.mouse.Gesture(in, gesture, [&](int32_t line) { aim.CheckMark(line); });
    } else if (!HostGesture(in, gesture, report)) {
      effect = own(gesture, aim);
      effect.reshaping.moves = effect.reshaping.moves || dropping.moves;
    }
    if (std::strchr("skdyDVUlg", gesture)) {
      const int64_t rows = OWL::RowsMeasured() - measured, visits = OWL::RowsVisited() - visited;
      const int32_t after = open() ? list.Count() : lines;
      in.Trace("rows measured: " + std::to_string(rows) + ", visited: " + std::to_string(visits) + ", lines " +
               std::to_string(lines) + ", after " + std::to_string(after));
      CheckWork(gesture, lines, after, rows, visits);
    }
    if (!open()) return false;
    report.AfterGesture(effect.type_changed);
    watch.model.Check(report.root(), what.c_str(), effect.reshaping);
    check(gesture);
  }
  return true;
}

// A page shown in a window whose footer must be expanded shows no edition
// value left as it was written.
void CheckShownPage(dialogs::Preview& preview, const WindowWatch& watch) {
  const dialogs::DrawnPage page = preview.PaintPage();
  if (!watch.FooterExpanded()) return;
  std::vector<std::string> texts;
  for (const auto& text : page.texts) texts.push_back(text.text);
  CheckExpanded({texts}, "the page shown in the preview");
}

// --- The preview -----------------------------------------------------------

constexpr int32_t kPreviewCommands[] = {
    dialogs::Preview::Print,     dialogs::Preview::PrinterSetup,  dialogs::Preview::PageSetup,
    dialogs::Preview::ExportRtf, dialogs::Preview::ExportPdf,     dialogs::Preview::ClearSelection,
    dialogs::Preview::SelectAll, dialogs::Preview::ExpandAll,     dialogs::Preview::CollapseAll,
    dialogs::Preview::ShowAll,   dialogs::Preview::ShowSelection, dialogs::Preview::DefaultSelection,
    dialogs::Preview::Zoom,      dialogs::Preview::PreviousPage,  dialogs::Preview::NextPage,
    dialogs::Preview::Close};
constexpr int kPreviewCommandCount = static_cast<int>(sizeof kPreviewCommands / sizeof kPreviewCommands[0]);

// A preview whose window was set up without a printer stays empty: the
// launch found one, but a host callback closed a session while the report was
// read, and the printer made again finds none in the spooler.
bool SetUpWithoutPrinter(dialogs::Preview& preview) {
  return preview.List().Count() == 0 && !OWL::spooler::Default();
}

// Whether the preview's list takes the user's clicks: it is shown and
// enabled (the spot of a line can be clicked).
bool ListTakesClicks(const dialogs::DocumentList& list) {
  int32_t x = 0, y = 0;
  return list.Count() > 0 && list.SpotPoint(0, dialogs::DocumentList::Text, x, y);
}

// The preview's list is shown and takes the user's input outside the zoomed
// view, and only there, while no output of the preview runs; none while one
// runs, whatever the view.
void CheckListInput(dialogs::Preview& preview, bool running) {
  const dialogs::DocumentList& list = preview.List();
  if (list.Count() == 0) return;
  const bool takes = ListTakesClicks(list);
  if (running && takes) Fail("the preview's list takes the user's input while an output of the preview runs");
  if (!running && takes == preview.Zoomed()) {
    std::fprintf(stderr, "zoomed %d, the list takes clicks %d\n", preview.Zoomed(), takes);
    Fail("the preview's list takes the user's input in the zoomed view, or none outside it");
  }
}

void CheckPreview(const Input& in, dialogs::Preview& preview, const ShownReport& report, const WindowWatch& watch,
                  bool mayBeEmpty) {
  if (mayBeEmpty && preview.List().Count() == 0) {
    in.Trace("the preview shows nothing: no printer");
    return;
  }
  CheckListInput(preview, false);
  CheckList(preview.List(), report.root(), ListKind::Print, "preview");
  TraceLines(in, preview.List());
  // The page shown is read and painted: a page freed meanwhile is a read of
  // freed memory.
  if (!preview.ShownPage().empty()) CheckShownPage(preview, watch);
}

// The output a preview command asks for, if any.
std::optional<OutputKind> OutputOf(int32_t command) {
  switch (command) {
    case dialogs::Preview::Print: return OutputKind::Print;
    case dialogs::Preview::ExportPdf: return OutputKind::Pdf;
    case dialogs::Preview::ExportRtf: return OutputKind::Rtf;
    default: return std::nullopt;
  }
}

// A preview whose script runs: the host's code may send it commands (the
// host step 'u'), as a user does while an output of the preview runs and
// lets messages through.
struct OpenPreview {
  dialogs::Preview& preview;
  ShownReport& report;
  WindowWatch& watch;
  int32_t outputs = 0;  // outputs of the preview running
};

std::vector<OpenPreview*>& OpenPreviews() {
  static std::vector<OpenPreview*> previews;
  return previews;
}

// A dialog 1414 whose script runs: the host's code may send it gestures
// (the host step 'v'), as a user does while its print runs and lets
// messages through.
struct OpenPrintDialog {
  dialogs::PrintDialog& dialog;
  ShownReport& report;
  WindowWatch& watch;
  OutputKind kind;   // what its OK makes
  int32_t outputs = 0;  // outputs of the dialog running
};

std::vector<OpenPrintDialog*>& OpenPrintDialogs() {
  static std::vector<OpenPrintDialog*> dialogs;
  return dialogs;
}

// An open window in its list for the time of its script.
template <class Open>
class Registered {
 public:
  Registered(std::vector<Open*>& list, Open& open) : _list(list), _open(open) { _list.push_back(&open); }
  ~Registered() { _list.erase(std::find(_list.begin(), _list.end(), &_open)); }
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;

 private:
  std::vector<Open*>& _list;
  Open& _open;
};

class OutputRunning {
 public:
  template <class Open>
  explicit OutputRunning(Open& open) : _outputs(open.outputs) {
    ++_outputs;
  }
  ~OutputRunning() { --_outputs; }
  OutputRunning(const OutputRunning&) = delete;
  OutputRunning& operator=(const OutputRunning&) = delete;

 private:
  int32_t& _outputs;
};

// A command of the preview's menu: what it ticks is predicted (nothing while
// an output of the preview runs: the commands that would change what it
// writes are refused meanwhile); an output it runs is read back.
void SendPreviewCommand(Input& in, OpenPreview& open, int32_t command) {
  dialogs::Preview& preview = open.preview;
  const TElementPrn* root = open.report.root();
  TreeModel& model = open.watch.model;
  in.Trace("command " + std::to_string(command) + (open.outputs > 0 ? ", while an output of the preview runs" : ""));
  const bool enabled = preview.IsEnabled(command);
  if (enabled && open.outputs == 0) {
    if (command == dialogs::Preview::SelectAll || command == dialogs::Preview::ClearSelection)
      model.TickAll(root, command == dialogs::Preview::SelectAll);
    if (command == dialogs::Preview::DefaultSelection) model.RestoreDefault(root, ShowAllPosition(root));
  }
  std::optional<OutputWatch> output;
  if (const auto kind = OutputOf(command); kind && enabled)
    output.emplace(*kind, root, model, open.watch.FooterExpanded());
  {
    const OutputRunning running(open);
    preview.Command(command);
  }
  if (output) output->Check();
  const bool all = (command == dialogs::Preview::SelectAll || command == dialogs::Preview::ClearSelection) &&
                   enabled && open.outputs == 0 && preview.IsEnabled(dialogs::Preview::Close);
  if (all) CheckAllLines(preview.List(), command == dialogs::Preview::SelectAll ? 1 : 0);
}

void PreviewScript(Input& in, dialogs::Preview& preview) {
  if (Outcome* outcome = CurrentOutcome()) outcome->preview_shown = true;
  const Deeper deeper(in);
  in.Trace("preview opens");
  ShownReport report;
  WindowWatch watch(preview.List(), report, true);
  OpenPreview open_preview{preview, report, watch};
  const Registered<OpenPreview> registered(OpenPreviews(), open_preview);
  const bool withoutPrinter = SetUpWithoutPrinter(preview);
  CheckPreview(in, preview, report, watch, withoutPrinter);
  // The place selected before the pages are laid out again, for the check
  // after the gesture.
  std::vector<int32_t> selected;
  auto own = [&](char gesture, const Aim&) {
    Effect effect;
    switch (gesture) {
      case 'c': {
        const int32_t command = kPreviewCommands[in.Number(kPreviewCommandCount)];
        if ((command == dialogs::Preview::PageSetup || command == dialogs::Preview::PrinterSetup) &&
            preview.List().Count() > 0)
          selected = SelectedPlace(preview.List(), report.root());
        SendPreviewCommand(in, open_preview, command);
        return effect;
      }
      case 'P': {
        in.Trace("Ctrl+P");
        std::optional<OutputWatch> output;
        if (preview.IsEnabled(dialogs::Preview::Print))
          output.emplace(OutputKind::Print, report.root(), watch.model, watch.FooterExpanded());
        {
          const OutputRunning running(open_preview);
          preview.Key('P', true);
        }
        if (output) output->Check();
        return effect;
      }
      case 'p':
        in.Trace("click on the page");
        preview.ClickPage();
        return effect;
      case 'z': {
        const int line = in.Number(std::max<int>(static_cast<int>(preview.ZoomLines().size()), 1));
        in.Trace("zoom line " + std::to_string(line));
        preview.PickZoom(line);
        return effect;
      }
      case 't': effect.type_changed = ChooseType(in, preview); return effect;
      case 'b': {
        const int edge = in.Number(5);
        in.Trace("tool bar to edge " + std::to_string(edge));
        if (edge == 0)
          preview.FloatToolBar(200, 200);
        else
          preview.DockToolBar(edge);
        return effect;
      }
      case 'q':
        in.Trace("close the preview");
        preview.Command(dialogs::Preview::Close);
        return effect;
      default: return effect;
    }
  };
  // Closed: Close is enabled as long as the preview is open.
  auto open = [&] { return preview.IsEnabled(dialogs::Preview::Close); };
  auto check = [&](char) {
    CheckPreview(in, preview, report, watch, withoutPrinter);
    CheckSelectionKept(selected, preview.List(), report.root());
    selected.clear();
  };
  if (!Gestures(in, "skdycPpztbqHXDVUL", preview.List(), Owner::Preview, report, watch, own, open, check)) return;
  in.Trace("the preview is closed");
}

// --- The print and export dialog 1414 --------------------------------------

constexpr int32_t kPrintButtons[] = {
    dialogs::PrintDialog::Ok,           dialogs::PrintDialog::Cancel,           dialogs::PrintDialog::CheckAll,
    dialogs::PrintDialog::UncheckAll,   dialogs::PrintDialog::DefaultSelection, dialogs::PrintDialog::ExpandAll,
    dialogs::PrintDialog::CollapseAll,  dialogs::PrintDialog::ShowAll,          dialogs::PrintDialog::ShowSelection,
    dialogs::PrintDialog::PrinterSetup, dialogs::PrintDialog::PageSetup,        dialogs::PrintDialog::Preview};
constexpr int kPrintButtonCount = static_cast<int>(sizeof kPrintButtons / sizeof kPrintButtons[0]);

// The output OK runs, from the dialog's caption ("Imprimer", or the RTF or
// PDF output's).
OutputKind OutputOf(const std::string& caption) {
  if (caption.find("RTF") != std::string::npos) return OutputKind::Rtf;
  if (caption.find("PDF") != std::string::npos) return OutputKind::Pdf;
  return OutputKind::Print;
}

// A button of dialog 1414 pressed, by its user or by the host's code while
// an output of the dialog runs: what it ticks is predicted (nothing while
// the output runs: the dialog refuses meanwhile whatever would change it),
// the output OK makes is read back, and the tree then holds the ticks the
// output was made with.
void PressPrintButton(Input& in, OpenPrintDialog& open, int32_t button, std::vector<int32_t>& selected) {
  dialogs::PrintDialog& dialog = open.dialog;
  const TElementPrn* root = open.report.root();
  TreeModel& model = open.watch.model;
  const bool running = open.outputs > 0;
  in.Trace("button " + std::to_string(button) + (running ? ", while the dialog's output runs" : ""));
  if (button == dialogs::PrintDialog::PageSetup || button == dialogs::PrintDialog::PrinterSetup)
    selected = SelectedPlace(dialog.List(), root);
  const bool enabled = dialog.IsEnabled(button);
  if (button == dialogs::PrintDialog::Cancel && enabled) Cancelled();
  const bool all =
      (button == dialogs::PrintDialog::CheckAll || button == dialogs::PrintDialog::UncheckAll) && enabled && !running;
  if (all) model.TickAll(root, button == dialogs::PrintDialog::CheckAll);
  if (button == dialogs::PrintDialog::DefaultSelection && enabled && !running)
    model.RestoreDefault(root, ShowAllPosition(root));
  // "Aperçu" closes the dialog on a preview, which opens only on a printer.
  if (button == dialogs::PrintDialog::Preview && enabled && !running && World::Get().printers_taken_away)
    MayFail("the preview asked for opens on no printer");
  std::optional<OutputWatch> output;
  const bool ok = button == dialogs::PrintDialog::Ok && enabled && !running;
  if (ok) {
    output.emplace(open.kind, root, model, open.watch.FooterExpanded());
    // A print the host does not ask to be mailed goes to the printer.
    World& world = World::Get();
    if (open.kind == OutputKind::Print && world.workflow != Callback::Mails) {
      const std::string why = world.PrintMayFail();
      if (!why.empty()) MayFail(why, true);
    }
  }
  {
    std::optional<OutputRunning> runs;
    if (button == dialogs::PrintDialog::Ok) runs.emplace(open);
    dialog.Press(button);
  }
  if (running && button != dialogs::PrintDialog::Cancel && !dialog.IsVisible(dialogs::PrintDialog::Ok))
    Fail("a button of dialog 1414 closed it while its output ran");
  if (output) {
    output->Check();
    // The dialog is gone with its output; the tree is the one it printed.
    open.report.AfterGesture(false);
    model.Check(open.report.root(), "OK, once its output was made");
  }
  if (all && dialog.IsVisible(dialogs::PrintDialog::Ok))
    CheckAllLines(dialog.List(), button == dialogs::PrintDialog::CheckAll ? 1 : 0);
}

void PrintDialogScript(Input& in, dialogs::PrintDialog& dialog) {
  const Deeper deeper(in);
  in.Trace("print dialog 1414 opens: " + dialog.Caption());
  ShownReport report;
  WindowWatch watch(dialog.List(), report, true);
  OpenPrintDialog open_dialog{dialog, report, watch, OutputOf(dialog.Caption())};
  const Registered<OpenPrintDialog> registered(OpenPrintDialogs(), open_dialog);
  CheckList(dialog.List(), report.root(), ListKind::Print, "dialog 1414");
  TraceLines(in, dialog.List());
  std::vector<int32_t> selected;
  auto own = [&](char gesture, const Aim&) {
    Effect effect;
    if (gesture == 't') {
      effect.type_changed = ChooseType(in, dialog);
      return effect;
    }
    if (gesture == 'b') PressPrintButton(in, open_dialog, kPrintButtons[in.Number(kPrintButtonCount)], selected);
    return effect;
  };
  auto open = [&] { return dialog.IsVisible(dialogs::PrintDialog::Ok); };
  auto check = [&](char) {
    CheckList(dialog.List(), report.root(), ListKind::Print, "dialog 1414");
    TraceLines(in, dialog.List());
    CheckSelectionKept(selected, dialog.List(), report.root());
    selected.clear();
  };
  if (!Gestures(in, "skdybtHXDVUL", dialog.List(), Owner::PrintDialog, report, watch, own, open, check)) return;
  // Left open: closed as by its close box.
  Cancelled();
}

// --- The printed-file preferences 2050 --------------------------------------

// Dialog 2050 has no button for the default selection (its command comes
// from no control): that slot is a click beside the buttons, which does
// nothing.
constexpr int32_t kNoButton = 0;
constexpr int32_t kPreferencesButtons[] = {dialogs::PreferencesDialog::Ok,
                                           dialogs::PreferencesDialog::Cancel,
                                           dialogs::PreferencesDialog::CheckAll,
                                           dialogs::PreferencesDialog::UncheckAll,
                                           kNoButton,
                                           dialogs::PreferencesDialog::ExpandAll,
                                           dialogs::PreferencesDialog::CollapseAll,
                                           dialogs::PreferencesDialog::ChangeTitle,
                                           dialogs::PreferencesDialog::NewPage,
                                           dialogs::PreferencesDialog::DeletePage,
                                           dialogs::PreferencesDialog::Default};
constexpr int kPreferencesButtonCount = static_cast<int>(sizeof kPreferencesButtons / sizeof kPreferencesButtons[0]);

const char* const kTitles[] = {"", "Nouveau titre", "Bilan & annexes", "X"};

// What the user is told when the preferences could not be saved.
constexpr const char* kNotSaved = "Les préférences du rapport n'ont pas pu être enregistrées.";

// A save of the preferences to be seen in the registry: the report as it
// was saved, and the statements shown before the save (a save that failed
// and was told adds its message).
struct Save {
  std::string report;
  std::vector<std::string> lines;
  size_t statements = 0;
};
std::vector<Save>& PendingSaves() {
  static std::vector<Save> saves;
  return saves;
}

Save SaveOf(const TElementPrn* root) {
  return {root ? root->GetName() : std::string(), ReportLines(root), wyq::misc::StatementsShown()};
}

// `from`: the count of statements shown before the save.
bool ToldNotSaved(size_t from) {
  const auto& statements = wyq::misc::Statements();
  const size_t first_kept = wyq::misc::StatementsShown() - statements.size();
  for (size_t i = from > first_kept ? from - first_kept : 0; i < statements.size(); ++i)
    if (statements[i].text == kNotSaved) return true;
  return false;
}

void CheckSave(const Save& save) {
  if (save.report.empty()) return;
  const std::vector<std::string> saved = RegistryReportLines(save.report);
  if (saved == save.lines || ToldNotSaved(save.statements)) return;
  // A run inside another gives the enclosing run's tree back as it ends:
  // what its preferences saved is in the profile file it wrote back.
  const World& world = World::Get();
  for (const std::string& file : {world.profile, world.other_profile})
    if (ProfileReportLines(file, save.report) == save.lines) return;
  std::fprintf(stderr, "the report \"%s\" shown:\n", save.report.c_str());
  for (const std::string& line : save.lines) std::fprintf(stderr, "  %s\n", line.c_str());
  std::fprintf(stderr, "the registry's:\n");
  for (const std::string& line : saved) std::fprintf(stderr, "  %s\n", line.c_str());
  Fail("the preferences were not saved and the user was not told");
}

bool Listed(const TElementPrn* root, const TElementPrn* element) {
  const std::vector<const TElementPrn*> listed = ListedElements(root, ListKind::Preferences);
  return std::find(listed.begin(), listed.end(), element) != listed.end();
}

// The title editor: the element it was opened on; an edit may change that
// element's title only, and selects its line again (when it is listed)
// unless the gesture that ended it selects another line (a click, a key on
// the list). A gesture that reads the report again may give a new element
// the memory of an old one: its titles are taken afresh.
class TitleWatch {
 public:
  void Before(const dialogs::PreferencesDialog& dialog, const TElementPrn* root) {
    _editing = dialog.Editing();
    _titles = Titles(root);
  }
  void After(dialogs::PreferencesDialog& dialog, const TElementPrn* root, bool selects, bool rereads) {
    if (!_editing && dialog.Editing()) _edited = ElementOnLine(root, ListKind::Preferences, dialog.List().Selected());
    if (rereads) return;
    for (const auto& [element, title] : Titles(root)) {
      const auto was = _titles.find(element);
      if (was == _titles.end() || was->second == title) continue;
      if (element != _edited) Fail("a title typed was saved on another element");
      if (selects || !Listed(root, element)) continue;
      if (ElementOnLine(root, ListKind::Preferences, dialog.List().Selected()) != element)
        Fail("the line of the element renamed is not selected again");
    }
  }

 private:
  bool _editing = false;
  const TElementPrn* _edited = nullptr;
  std::map<const TElementPrn*, std::string> _titles;
};

// A chapter moved by a drag stands after a chapter or after a document of
// the report's top level, never after a document inside a chapter.
void CheckChapterDrop(const TElementPrn* dragged, const TElementPrn* parent, const TElementPrn* previous) {
  if (!dragged || dragged->GetType() != TElementPrn::CHAPITRE) return;
  if (dragged->GetParent() == parent && PreviousSibling(dragged) == previous) return;  // not moved
  const TElementPrn* now = PreviousSibling(dragged);
  if (now && now->GetType() == TElementPrn::DOCUMENT && !now->IsDocumentRacine())
    Fail("a chapter was dropped onto a document inside a chapter");
}

void PreferencesScript(Input& in, dialogs::PreferencesDialog& dialog) {
  const Deeper deeper(in);
  in.Trace("preferences 2050 open");
  ShownReport report;
  WindowWatch watch(dialog.List(), report, false);
  TitleWatch titles;
  bool rereads = false;  // the gesture read the report again
  CheckList(dialog.List(), report.root(), ListKind::Preferences, "dialog 2050");
  TraceLines(in, dialog.List());
  auto own = [&](char gesture, const Aim& aim) {
    Effect effect;
    switch (gesture) {
      case 'l': {
        const int line = LineOf(in, dialog.List());
        in.Trace("slow click on line " + std::to_string(line));
        dialog.SlowClick(line);
        return effect;
      }
      case 'g': {
        const int from = LineOf(in, dialog.List());
        const int onto = LineOf(in, dialog.List());
        in.Trace("drag line " + std::to_string(from) + " onto line " + std::to_string(onto));
        const TElementPrn* dragged = ElementOnLine(report.root(), ListKind::Preferences, from);
        const TElementPrn* parent = dragged ? dragged->GetParent() : nullptr;
        const TElementPrn* previous = PreviousSibling(dragged);
        dialog.Drag(from, onto);
        CheckChapterDrop(dragged, parent, previous);
        return effect;
      }
      case 'b': {
        const int32_t button = kPreferencesButtons[in.Number(kPreferencesButtonCount)];
        in.Trace("button " + std::to_string(button));
        if (button == kNoButton) return effect;
        const Save save = SaveOf(report.root());
        const bool enabled = dialog.IsEnabled(button);
        const bool all =
            (button == dialogs::PreferencesDialog::CheckAll || button == dialogs::PreferencesDialog::UncheckAll) &&
            enabled;
        if (all) aim.model.TickAll(aim.root, button == dialogs::PreferencesDialog::CheckAll);
        // The report read again is named before its tree goes.
        const std::string shown = aim.root ? aim.root->GetName() : std::string();
        dialog.Press(button);
        if (button == dialogs::PreferencesDialog::Ok && !dialog.IsVisible(dialogs::PreferencesDialog::Ok))
          PendingSaves().push_back(save);
        if (all && dialog.IsVisible(dialogs::PreferencesDialog::Ok))
          CheckAllLines(dialog.List(), button == dialogs::PreferencesDialog::CheckAll ? 1 : 0);
        // "Par défaut" reads the report type again: the dialog shows the new tree.
        if (button == dialogs::PreferencesDialog::Default && enabled) {
          effect.type_changed = true;
          effect.reshaping.reread = shown;
        }
        rereads = effect.type_changed;
        effect.reshaping.adds_user_page = button == dialogs::PreferencesDialog::NewPage && enabled;
        effect.reshaping.deletes_user_page = button == dialogs::PreferencesDialog::DeletePage && enabled;
        return effect;
      }
      case 'e': {
        const char* title = kTitles[in.Number(4)];
        in.Trace(std::string("type the title \"") + title + "\"");
        dialog.TypeTitle(title);
        return effect;
      }
      case 't': {
        // The report shown is saved before another type is shown, with a
        // title being edited, which the editor losing the focus keeps.
        const TElementPrn* shown = report.root();
        Save save = SaveOf(shown);
        effect.type_changed = ChooseType(in, dialog);
        rereads = effect.type_changed;
        save.lines = ReportLines(shown);
        if (effect.type_changed) CheckSave(save);
        return effect;
      }
      default: return effect;
    }
  };
  auto open = [&] { return dialog.IsVisible(dialogs::PreferencesDialog::Ok); };
  // The titles are taken before each gesture and compared after it.
  titles.Before(dialog, report.root());
  auto check = [&](char gesture) {
    CheckList(dialog.List(), report.root(), ListKind::Preferences, "dialog 2050");
    TraceLines(in, dialog.List());
    titles.After(dialog, report.root(), std::strchr("skdylgDVUL", gesture) != nullptr, rereads);
    rereads = false;
    titles.Before(dialog, report.root());
  };
  Gestures(in, "skdylgbetHXDVUL", dialog.List(), Owner::Preferences, report, watch, own, open, check);
}

// --- The smaller windows ---------------------------------------------------

// Whether an output may be running: a preview is open, an output of dialog
// 1414 runs, or a print job is open.
bool DuringOutput() {
  if (!OpenPreviews().empty()) return true;
  for (const OpenPrintDialog* open : OpenPrintDialogs())
    if (open->outputs > 0) return true;
  for (const OWL::PrintJob& job : OWL::spooler::Jobs())
    if (!job.ended) return true;
  return false;
}

// What the user asks for with each answer (0 Cancel).
bool PageSetupAnswer(int answer, dialogs::PageSetup& setup) {
  switch (answer) {
    case 0: return false;
    case 2: setup.orientation = 1; break;
    case 3: setup.margin_left = setup.margin_right = setup.margin_top = setup.margin_bottom = 20000; break;
    case 4:
      setup.header_on = true;
      setup.header = "En-tete";
      setup.footer_mode = 2;
      setup.footer = "Pied";
      setup.first_page = 3;
      break;
    default: break;
  }
  return true;
}

bool PageSetupScript(Input& in, dialogs::PageSetup& setup) {
  const int answer = in.Number(5);
  in.Trace("page set-up answers " + std::to_string(answer));
  const dialogs::PageSetup shown = setup;
  const bool ok = PageSetupAnswer(answer, setup);
  PageSetupAnswered(shown, ok ? &setup : nullptr, DuringOutput());
  return ok;
}

// The printer set-up: the printer the user chose is where the next prints go.
bool PrinterSetupScript(Input& in, dialogs::PrinterSetup& setup) {
  const int answer = in.Number(5);
  in.Trace("printer set-up answers " + std::to_string(answer));
  PrinterSetupAnswered();
  if (answer == 0) return false;
  if (answer == 2) setup.orientation = 2;
  const OWL::PrinterSpec* chosen = nullptr;
  if (answer == 3) chosen = OWL::spooler::Find("Bureau");
  if (answer == 4) chosen = OWL::spooler::Default();
  if (chosen) {
    setup.device = chosen->device;
    setup.driver = chosen->driver;
    setup.output = chosen->output;
  }
  World& world = World::Get();
  // A choice the settings file cannot take is undone (the user told): the
  // printer is then the one before, which the host no longer knows here.
  const bool kept = !SettingsUnwritable() && OWL::spooler::Find(setup.device);
  world.printer_chosen = kept ? setup.device : std::string();
  return true;
}

std::string SaveScript(Input& in, const dialogs::SaveRequest& request) {
  World& world = World::Get();
  const std::string& extension = request.extension;
  std::string file;
  switch (in.Number(4)) {
    case 1: file = world.FreshFile(extension); break;
    case 2: file = world.OutputFor(extension); break;
    case 3: file = world.MissingFolderFile(extension); break;
    default: break;
  }
  in.Trace("save dialog answers \"" + file + "\"");
  if (Outcome* outcome = CurrentOutcome()) {
    if (file.empty())
      outcome->cancelled = true;
    else
      outcome->files.push_back(file);
  }
  if (!file.empty() && (file == world.MissingFolderFile(extension) || world.IsReadOnlyOutput(file)))
    MayFail("the output " + file + " cannot be written");
  return file;
}

void ExportWindowScript(Input& in, dialogs::ExportWindow& window) {
  const Deeper deeper(in);
  in.Trace("RTF export window opens");
  ShownReport report;
  static constexpr const char* kGestures = "eqHX";
  for (int n = 0; n < kMaxGestures; ++n) {
    const int g = in.Step(kGestures);
    if (g < 0) return;
    const char gesture = kGestures[g];
    if (HostGesture(in, gesture, report)) continue;
    if (gesture == 'q') {
      in.Trace("close");
      window.Press(dialogs::ExportWindow::Close);
      return;
    }
    in.Trace("export");
    if (Outcome* outcome = CurrentOutcome()) ++outcome->exports;
    window.Press(dialogs::ExportWindow::Export);
  }
}

void WordProcessorScript(Input& in, dialogs::WordProcessorDialog& dialog) {
  const int answer = in.Number(3);
  in.Trace("word-processor preferences answer " + std::to_string(answer));
  if (answer == 2) dialog.Press(dialogs::WordProcessorDialog::Default);
  dialog.Press(answer == 0 ? dialogs::WordProcessorDialog::Cancel : dialogs::WordProcessorDialog::Ok);
}

// The run's progress or abort dialog: Cancel pressed, or a host step taken
// (host code that runs while the run pumps messages), at the look the host
// set.
template <class Dialog>
void RunDialogScript(Dialog& dialog, int32_t cancel) {
  World& world = World::Get();
  if (world.cancel_at == 0 && world.step_at == 0) return;
  ++world.looks;
  if (world.looks == world.step_at) NestedHostStep("a run's dialog lets the host's code run:");
  if (world.looks != world.cancel_at || !dialog.IsEnabled(cancel)) return;
  Cancelled();
  ++world.cancels;
  dialog.Press(cancel);
}

}  // namespace

bool PreviewGestureFromHost(Input& in) {
  // A menu command, Ctrl+P, or a click on a line's check mark.
  const int what = in.Number(kPreviewCommandCount + 2);
  if (OpenPreviews().empty()) {
    in.Trace("a gesture in the preview: none is open");
    return true;
  }
  OpenPreview& open = *OpenPreviews().back();
  const bool running = open.outputs > 0;
  if (what < kPreviewCommandCount) {
    const int32_t command = kPreviewCommands[what];
    SendPreviewCommand(in, open, command);
    return running && !OutputOf(command);
  }
  if (what == kPreviewCommandCount) {
    in.Trace("Ctrl+P in the preview");
    const OutputRunning output(open);
    open.preview.Key('P', true);
    return false;
  }
  dialogs::DocumentList& list = open.preview.List();
  const int line = LineOf(in, list);
  in.Trace("a click on the check mark of line " + std::to_string(line) + " of the preview" +
           (running ? ", while an output of the preview runs" : ""));
  const Aim aim{list, open.report.root(), Owner::Preview, open.watch.model};
  // The list takes no input while an output of the preview runs.
  if (!running && aim.Reaches(line, dialogs::DocumentList::CheckMark)) aim.CheckMark(line);
  list.ToggleCheck(line);
  return running;
}

bool PreviewZoomFromHost(Input& in) {
  const int count = 1 + in.Number(4);
  if (OpenPreviews().empty()) {
    in.Trace("the preview zoomed: none is open");
    return true;
  }
  OpenPreview& open = *OpenPreviews().back();
  dialogs::Preview& preview = open.preview;
  const bool running = open.outputs > 0;
  in.Trace("the preview zoomed " + std::to_string(count) + " times" +
           (running ? ", while an output of the preview runs" : ""));
  for (int n = 0; n < count; ++n) {
    switch (in.Number(3)) {
      case 0:
        in.Trace("zoom command");
        preview.Command(dialogs::Preview::Zoom);
        break;
      case 1:
        in.Trace("click on the page");
        preview.ClickPage();
        break;
      default: {
        const int line = in.Number(std::max<int>(static_cast<int>(preview.ZoomLines().size()), 1));
        in.Trace("zoom line " + std::to_string(line));
        preview.PickZoom(line);
        break;
      }
    }
    if (!preview.IsEnabled(dialogs::Preview::Close)) return running;  // closed meanwhile
    CheckListInput(preview, running);
  }
  // Then a gesture on the list, which takes none while the output runs.
  static constexpr const char* kListGestures = "skyd";
  const int g = in.Step(kListGestures);
  if (g < 0) return running;
  const Aim aim{preview.List(), open.report.root(), Owner::Preview, open.watch.model, running};
  ListGesture(in, kListGestures[g], aim);
  return running;
}

bool PrintDialogGestureFromHost(Input& in) {
  const int count = 1 + in.Number(4);
  if (OpenPrintDialogs().empty()) {
    in.Trace("gestures in dialog 1414: none is open");
    return true;
  }
  OpenPrintDialog& open = *OpenPrintDialogs().back();
  dialogs::PrintDialog& dialog = open.dialog;
  // The dialog's own user works it while it is idle.
  if (open.outputs == 0) {
    in.Trace("gestures in dialog 1414: it runs no output");
    return true;
  }
  in.Trace(std::to_string(count) + " gestures in dialog 1414 while its output runs");
  static constexpr const char* kGestures = "skydbt";
  std::vector<int32_t> selected;
  for (int n = 0; n < count && dialog.IsVisible(dialogs::PrintDialog::Ok); ++n) {
    const int g = in.Step(kGestures);
    if (g < 0) break;
    const char gesture = kGestures[g];
    const Aim aim{dialog.List(), open.report.root(), Owner::PrintDialog, open.watch.model, true};
    if (ListGesture(in, gesture, aim)) continue;
    if (gesture == 'b') {
      PressPrintButton(in, open, kPrintButtons[in.Number(kPrintButtonCount)], selected);
      continue;
    }
    const int32_t chosen = dialog.Chosen();
    ChooseType(in, dialog);
    if (dialog.Chosen() != chosen) Fail("the report type of dialog 1414 changed while its output ran");
  }
  // A print leaves the dialog's tree as it is: its list shows it, with the
  // ticks the print was asked with.
  if (open.kind == OutputKind::Print && dialog.IsVisible(dialogs::PrintDialog::Ok)) {
    CheckList(dialog.List(), open.report.root(), ListKind::Print, "dialog 1414 while it prints");
    TraceLines(in, dialog.List());
    open.watch.model.Check(open.report.root(), "the gestures in dialog 1414 while it prints");
  }
  return true;
}

void InstallScripts(Input& input) {
  Input* in = &input;
  dialogs::ResetScripts();
  dialogs::SetPreviewScript([in](dialogs::Preview& preview) { PreviewScript(*in, preview); });
  dialogs::SetPrintDialogScript([in](dialogs::PrintDialog& dialog) { PrintDialogScript(*in, dialog); });
  dialogs::SetPreferencesScript([in](dialogs::PreferencesDialog& dialog) { PreferencesScript(*in, dialog); });
  InstallWordProcessorScript(input);
  dialogs::SetOpenFileScript([](dialogs::OpenFileRequest&) { return false; });
  dialogs::SetPrinterSetupScript([in](dialogs::PrinterSetup& setup) { return PrinterSetupScript(*in, setup); });
  dialogs::SetPageSetupScript([in](dialogs::PageSetup& setup) { return PageSetupScript(*in, setup); });
  dialogs::SetExportWindowScript([in](dialogs::ExportWindow& window) { ExportWindowScript(*in, window); });
  dialogs::SetSaveScript([in](const dialogs::SaveRequest& request) { return SaveScript(*in, request); });
  dialogs::SetEndOfOutputAnswer(0);
  dialogs::SetPrintAbortScript([](dialogs::AbortDialog& d) { RunDialogScript(d, dialogs::AbortDialog::Cancel); });
  dialogs::SetPdfAbortScript([](dialogs::AbortDialog& d) { RunDialogScript(d, dialogs::AbortDialog::Cancel); });
  dialogs::SetProgressScript([](dialogs::ProgressDialog& d) { RunDialogScript(d, dialogs::ProgressDialog::Cancel); });
  PendingSaves().clear();
}

void InstallWordProcessorScript(Input& input) {
  Input* in = &input;
  dialogs::SetWordProcessorScript([in](dialogs::WordProcessorDialog& dialog) { WordProcessorScript(*in, dialog); });
}

void CheckSavedPreferences() {
  std::vector<Save> saves;
  saves.swap(PendingSaves());
  for (const Save& save : saves) CheckSave(save);
}

}  // namespace fuzz::session
