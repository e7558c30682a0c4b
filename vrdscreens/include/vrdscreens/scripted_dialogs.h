// How a host answers the windows of the report screens. The screens run
// without a display: each modal window, when it opens, hands itself to the
// script the host set for its kind; the script reads what the window shows
// and works it as a user would (ticks, lines, fields, buttons). A window
// that its script leaves open is closed as by its close box (Cancel). With
// no script a window closes at once, as a user cancelling it.
//
// Windows: the preview (frame and print client window), the print and export
// dialog 1414, the printed-file preferences dialog 2050, the word-processor
// preferences 10001, the printer set-up, the page set-up, the save dialog of
// the exports, the end-of-output dialog and the RTF export window; and, while
// an output runs, the print and PDF abort dialogs and the progress dialog
// 1500 (see below).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vrdscreens/win_types.h"

namespace vrdscreens::dialogs {

// How a line of a document tree list is drawn, in the list's pixels.
// Colours are 0x00BBGGRR.
struct DrawnLine {
  std::string text;
  int32_t text_left = 0, text_top = 0;
  uint32_t text_colour = 0, background = 0;
  // The text is drawn transparently, on the line's background.
  bool text_transparent = false;
  // The image of the list's strip shown before the text (0 to 18), -1 none;
  // where it is drawn.
  int32_t image = -1;
  int32_t image_left = 0;
  // The focus rectangle drawn around the line.
  bool focus = false;
};

// Keys as the windows receive them (the system's virtual-key codes).
constexpr uint32_t kKeyTab = 0x09, kKeySpace = 0x20, kKeyPageUp = 0x21, kKeyPageDown = 0x22, kKeyEnd = 0x23,
                   kKeyHome = 0x24, kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28, kKeyF4 = 0x73,
                   kKeyF6 = 0x75;

// The document tree list of a window: one line per chapter, document or page
// shown, with its check state (0 not ticked, 1 ticked, 2 partly).
class DocumentList {
 public:
  // Paints the line as the list does when it is shown.
  virtual DrawnLine Draw(int32_t line) const = 0;
  // Paints the list as the system does when it shows it: the lines in view,
  // from the first one shown down to the list's bottom edge, each as Draw
  // gives it; the lines out of view are not drawn. Nothing while the list is
  // hidden.
  virtual std::vector<DrawnLine> Paint() = 0;
  virtual int32_t Count() const = 0;
  virtual std::vector<std::string> Lines() const = 0;
  virtual int32_t CheckState(int32_t line) const = 0;
  // The line's depth (0 for the report's top level).
  virtual int32_t Depth(int32_t line) const = 0;
  virtual int32_t Selected() const = 0;
  // Where the mouse points on a line: in its indentation, left of its check
  // mark (a line of the report's top level has none), on its check mark, or
  // on its text.
  enum Spot : int32_t { Indentation, CheckMark, Text };
  // A click (the left button pressed and released) at that spot of the
  // line, as the list's mouse handling takes it. Nothing for a line that is
  // not listed, a spot the line has not, or a list hidden or disabled.
  // This gesture and the others that press the mouse's left button
  // (DoubleClick, DoubleClickOverEdge, ToggleCheck, Select, and the
  // preferences' Drag and SlowClick) first let go of a button held since
  // ButtonDown, where the pointer is (ButtonUp there); then, as a user
  // does, they scroll the list until the line is in view when it is not (a
  // drag scrolls again on its way to the line it drops on).
  virtual void Click(int32_t line, Spot spot) = 0;
  // A double click at that spot: pressed, released, pressed again and
  // released at one point. Nothing where Click does nothing.
  virtual void DoubleClick(int32_t line, Spot spot) = 0;
  // A double click across the line's lower edge: its first click on the
  // line's last row of pixels, its second a pixel below, on the next line
  // (close enough for the system to make them a double click). Nothing for
  // the last line or where Click does nothing.
  virtual void DoubleClickOverEdge(int32_t line, Spot spot) = 0;
  // A click on the line's check mark: the preview's list ticks or unticks
  // it and keeps its selection (nothing while no line is selected); the
  // dialogs' lists select it too.
  virtual void ToggleCheck(int32_t line) = 0;
  // A click on the line's text: the line is selected (in the printed-file
  // preferences a closed chapter also opens as the button is released).
  virtual void Select(int32_t line) = 0;
  // A double click on the line's text: in the preview and the print dialog
  // an element with children (a chapter, a document's pages) opens or
  // closes, on a page it does nothing; in the printed-file preferences an
  // open chapter closes (a closed one is opened by the release of the first
  // click and closed again by the double click) and a document is ticked
  // or unticked.
  virtual void DoubleClick(int32_t line) = 0;
  // A key pressed on the list, which has the keyboard focus as after a
  // click on it: space ticks or unticks the selected line; Up, Down, Page
  // Up, Page Down, Home and End move the selection (the preview shows the
  // page of the line selected). Nothing while the list is hidden.
  virtual void Key(uint32_t key) = 0;

  // The mouse one message at a time, for what a user does across other
  // gestures: the left button pressed on a line and held while keys, the
  // dialog's buttons (pressed from the keyboard then) and the report-type
  // combo are used, the pointer moved, the button let go anywhere. Points
  // are in the list's pixels (SpotPoint gives those of a line's spots).
  // While a window holds the mouse capture it gets the message, wherever the
  // point is; otherwise a point outside the list lies on another window,
  // which gets it instead of the list (a button released there goes up all
  // the same). Nothing reaches a list hidden or disabled.
  // The middle of a spot of a line; false where Click does nothing.
  virtual bool SpotPoint(int32_t line, Spot spot, int32_t& x, int32_t& y) const = 0;
  // The left button pressed at (x, y), and held.
  virtual void ButtonDown(int32_t x, int32_t y) = 0;
  // The pointer moved to (x, y), the button held or not, as it is.
  virtual void MoveMouse(int32_t x, int32_t y) = 0;
  // The button let go at (x, y); nothing while it is not held.
  virtual void ButtonUp(int32_t x, int32_t y) = 0;
  // The system takes the mouse capture from the window holding it (another
  // application comes forward): that window is told; the button stays as it
  // is.
  virtual void LoseMouseCapture() = 0;
  // Whether the left button is held.
  virtual bool ButtonHeld() const = 0;

 protected:
  ~DocumentList() = default;
};

// The buttons of a dialog are pressed by their control id. A button is
// enabled as its command's enabler left it once the user's last gesture was
// handled.
class Buttons {
 public:
  virtual bool IsEnabled(int32_t id) const = 0;
  // A click on the button: does nothing when it is disabled or hidden.
  // While the mouse's left button is held (DocumentList::ButtonDown) the
  // button is pressed from the keyboard instead: the mouse and its capture
  // stay as they are.
  virtual void Press(int32_t id) = 0;
  virtual bool IsVisible(int32_t id) const = 0;

 protected:
  ~Buttons() = default;
};

// The report-type combo of a window (empty when the window has none).
// Choose picks a line from the combo's list; in a dialog the user clicks the
// combo first, which takes the keyboard focus (while the mouse's left button
// is held on a list, the combo is reached and its line picked from the
// keyboard: the mouse and its capture stay as they are).
class ReportTypes {
 public:
  virtual std::vector<std::string> Types() const = 0;
  virtual int32_t Chosen() const = 0;
  virtual void Choose(int32_t line) = 0;

 protected:
  ~ReportTypes() = default;
};

// The print and export dialog 1414.
class PrintDialog : public Buttons, public ReportTypes {
 public:
  enum : int32_t {
    Ok = 1, Cancel = 2, CheckAll = 1026, UncheckAll = 1025, DefaultSelection = 5024, ExpandAll = 5016,
    CollapseAll = 5017, ShowAll = 105, ShowSelection = 106, PrinterSetup = 1024, PageSetup = 1033, Preview = 101
  };
  virtual std::string Caption() const = 0;
  // "<device> sur (<port>)".
  virtual std::string PrinterLabel() const = 0;
  virtual DocumentList& List() = 0;

 protected:
  ~PrintDialog() = default;
};

// A rectangle in pixels, its right and bottom edges outside it.
struct Place {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Place& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  bool operator!=(const Place& other) const { return !(*this == other); }
};

// What the title editor of dialog 2050 draws when it is painted, in the
// dialog's client pixels: the part of the selected line it clears (from
// after the line's glyph) with its colour, its text where it starts and the
// face of the font it is drawn in, and the frame drawn around it with its
// colour. Nothing is painted while the editor is hidden (`painted` false).
struct DrawnTitleEditor {
  bool painted = false;
  Place cleared;
  uint32_t cleared_colour = 0;
  std::string text;
  int32_t text_left = 0, text_top = 0;
  std::string text_font;
  Place frame;
  uint32_t frame_colour = 0;
};

// The printed-file preferences dialog 2050.
class PreferencesDialog : public Buttons, public ReportTypes {
 public:
  enum : int32_t {
    Ok = 1, Cancel = 2, CheckAll = 1026, UncheckAll = 1025, DefaultSelection = 5024, ExpandAll = 5016,
    CollapseAll = 5017, ChangeTitle = 2064, NewPage = 2066, DeletePage = 2067, Default = 1051
  };
  virtual std::string Caption() const = 0;
  virtual DocumentList& List() = 0;
  // The title editor after "Changer le titre" (or a slow click): it opens
  // on the line's title, all of it selected, with the keyboard focus. The
  // text typed replaces the selection; then Enter (OK) or Escape (Cancel)
  // ends the edit, and so does the focus going elsewhere (a key pressed on
  // the list), which keeps the title typed.
  virtual bool Editing() const = 0;
  virtual void TypeTitle(const std::string& text) = 0;
  // A line dragged and dropped on another one.
  virtual void Drag(int32_t from, int32_t onto) = 0;
  // A click on the line, released, then the mouse left still for longer
  // than a double click takes: on the line already selected this opens the
  // title editor on it (then TypeTitle and OK); on another line it only
  // selects it.
  virtual void SlowClick(int32_t line) = 0;
  // Where the dialog lies on the screen: it opens centred in the host
  // application's main window, and stays where it is when the application
  // has none.
  virtual Place WindowPlace() const = 0;
  // Where the title editor lies in the dialog's client area (empty while it
  // is hidden).
  virtual Place TitleEditorPlace() const = 0;
  // The mouse moved to (x, y) of the dialog's client area, in pixels: the
  // window holding the mouse capture gets the move, else the dialog. While a
  // title is edited, a move over the editor gives it the capture and a move
  // off it releases the capture.
  virtual void MoveMouse(int32_t x, int32_t y) = 0;
  // Which window holds the mouse capture.
  enum class Capture { Nothing, TitleEditor, Other };
  virtual Capture MouseCapture() const = 0;
  // Paints the title editor as the system does when it shows.
  virtual DrawnTitleEditor PaintTitleEditor() = 0;

 protected:
  ~PreferencesDialog() = default;
};

// The word-processor preferences 10001: the folder, extension and program
// fields.
class WordProcessorDialog : public Buttons {
 public:
  enum : int32_t { Ok = 1, Cancel = 2, Folder = 10002, Extension = 10003, Program = 10004, Default = 10007,
                   Browse = 10008 };
  virtual std::string Caption() const = 0;
  virtual std::string Text(int32_t field) const = 0;
  virtual void Type(int32_t field, const std::string& text) = 0;

 protected:
  ~WordProcessorDialog() = default;
};

// The file-open dialog of "Parcourir ...": what it is given and the file
// chosen (false: cancelled).
struct OpenFileRequest {
  std::string title, filter, default_ext;
  std::string file_name;
};

// What the page shown in the preview draws when it is painted, in the page
// window's pixels: its texts where they start, its pictures with the place
// they fill and their own size in pixels.
struct DrawnPage {
  struct Text {
    std::string text;
    int32_t left = 0, top = 0;
  };
  struct Picture {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width = 0, height = 0;
  };
  int32_t window_width = 0, window_height = 0;
  std::vector<Text> texts;
  std::vector<Picture> pictures;
  // Where the page window lies in the preview's page area, and the area's
  // size: the part of the page a user sees. A page scrolled down or right
  // has a negative top or left.
  int32_t page_left = 0, page_top = 0;
  int32_t area_width = 0, area_height = 0;
};

// Where the preview's dockable tool bar is: docked at an edge of the frame
// (`location` Top, Bottom, Left or Right) or floating (Floating), its
// window's top-left corner then at (`left`, `top`) on the screen; None when
// the preview has no dockable bar or the bar is not shown. `enabled` is
// false while the bar's window takes no input.
struct ToolBarPlace {
  enum : int32_t { None = -1, Floating = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };
  int32_t location = None;
  int32_t left = 0, top = 0;
  bool enabled = false;
};

// The preview: its frame's menu, the print client window's document list
// and page area, the zoom and report-type combos of its tool bar.
class Preview : public ReportTypes {
 public:
  enum : int32_t {
    Print = 5005, PrinterSetup = 5006, PageSetup = 5010, Close = 5011, ExportRtf = 5012, ClearSelection = 5014,
    SelectAll = 5015, ExpandAll = 5016, CollapseAll = 5017, ShowAll = 5018, ShowSelection = 5019,
    DefaultSelection = 5024, ExportPdf = 5025, Zoom = 8004, PreviousPage = 8021, NextPage = 8022
  };
  virtual std::string Caption() const = 0;
  // The commands of the frame's menu, in their order.
  virtual std::vector<int32_t> MenuCommands() const = 0;
  virtual std::string MenuText(int32_t command) const = 0;
  // Whether the command is enabled now: allowed by the session (printing,
  // printer set-up, RTF and PDF as the host allows them), then as its
  // enabler says (a command without one is enabled).
  virtual bool IsEnabled(int32_t command) const = 0;
  // Whether the command's menu entry is checked now (its tick mark, as its
  // enabler sets it; unchecked for a command whose enabler checks nothing):
  // "&Zoom" is checked while the view is zoomed.
  virtual bool IsChecked(int32_t command) const = 0;
  // A menu entry, tool-bar button or accelerator: the command goes to the
  // frame; nothing when disabled (IsEnabled).
  virtual void Command(int32_t command) = 0;
  virtual DocumentList& List() = 0;
  // The name of the page shown, empty when none.
  virtual std::string ShownPage() const = 0;
  // Paints the page shown (nothing drawn when none).
  virtual DrawnPage PaintPage() = 0;
  virtual int32_t ZoomPercent() const = 0;
  // True in the zoomed view (the page fills the window).
  virtual bool Zoomed() const = 0;
  // A click on the page shown, at the top-left corner of the part of it in
  // view.
  virtual void ClickPage() = 0;
  // A click on the page shown at (x, y) of the page window's pixels (0, 0
  // its top-left corner; PaintPage gives its size and place): the view
  // switches between normal and zoomed, and entering the zoomed view
  // scrolls towards the place clicked. Nothing when the point is not on the
  // part of the page in view.
  virtual void ClickPage(int32_t x, int32_t y) = 0;
  // The zoom combo: its text, a text typed then Enter, whether enabled.
  virtual std::string ZoomText() const = 0;
  virtual void TypeZoom(const std::string& text) = 0;
  virtual bool ZoomComboEnabled() const = 0;
  // The zoom combo's list: its lines, the line selected (-1 when none, as
  // after a text typed), and a line picked from it (nothing while the combo
  // is disabled, that is outside the zoomed view).
  virtual std::vector<std::string> ZoomLines() const = 0;
  virtual int32_t ZoomLine() const = 0;
  virtual void PickZoom(int32_t line) = 0;
  // A key pressed in the preview, with Ctrl held or not. It goes to the
  // window with the keyboard focus: the document list (as its Key), or, in
  // the zoomed view, the page area, where Up, Down, Page Up, Page Down,
  // Home and End scroll the page up and down, Left and Right across (a page
  // width with Ctrl). Ctrl+Tab, Ctrl+F6 and Ctrl+F4 are kept by the preview:
  // the host's windows behind it never get them. Ctrl+P ('P', a letter's
  // code being its capital's, with Ctrl) is the frame's key for Print,
  // wherever the focus is: it prints only while Print is enabled and the
  // host allows printing.
  virtual void Key(uint32_t key, bool ctrl) = 0;
  // The dockable tool bar dragged by its grip and dropped, as the user
  // leaves it: at an edge of the frame (ToolBarPlace::Top, Bottom, Left or
  // Right), where it docks; or with its top-left corner at (left, top) on
  // the screen, where it floats (dropped within a few pixels inside an edge
  // of the frame, it docks at that edge instead). Nothing when the bar is
  // not shown. Where the user left it when the preview is closed by "Fermer
  // l'aperçu" (Close) is where the next preview of the process shows it; the
  // window's close box keeps no place.
  virtual void DockToolBar(int32_t edge) = 0;
  virtual void FloatToolBar(int32_t left, int32_t top) = 0;
  virtual ToolBarPlace ToolBar() const = 0;
  // The frame's border dragged until the window is `width` by `height`
  // pixels: the window keeps to its smallest size (640 by 480 inside its
  // sizing borders, the screen's size on a smaller screen), and the list and
  // the page shown are fitted to its new size. Then the frame's size.
  virtual void Resize(int32_t width, int32_t height) = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;

 protected:
  ~Preview() = default;
};

// The printer set-up: the printer chosen and its orientation (1 portrait,
// 2 landscape); the script answers true for OK.
struct PrinterSetup {
  std::string device, driver, output;
  int16_t orientation = 1;
};

// The page set-up window, opened on the configured page set-up: the page's
// margins and the footer's distance from the bottom edge (hundredths of a
// millimetre), the orientation of the pages whose document does not choose
// one (0 portrait, 1 landscape), the header text (printed when `header_on`),
// the footer (`footer_mode` 0 none, 1 the footer file `footer_file`, any
// other the custom footer text `footer`), page numbering and the number of
// the first page. The script changes what the user changes and answers true
// for OK: the configuration takes the changes and keeps them for the next
// sessions; false (Cancel) changes nothing. OK with margins that leave no
// printable area on the printer's paper (A4 while none is known), turned as
// `orientation` says, is refused with the message "Les marges choisies ne
// laissent aucune surface imprimable." and changes nothing. `owner` is the
// window it opened over and `report` the name of the report shown in the
// edition list it was given (empty without one).
struct PageSetup {
  int32_t margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  int32_t orientation = 0;
  std::string header, footer;
  bool numbering = true;
  int32_t margin_footer = 0;
  bool header_on = false;
  int32_t footer_mode = 0;
  std::string footer_file;
  int32_t first_page = 1;
  HWND owner = nullptr;
  std::string report;
};

// The save dialog of an export: the folder and name proposed; the script
// answers the chosen path (empty: cancelled).
struct SaveRequest {
  std::string folder, extension, filter, file_name;
};

// The end-of-output dialog: its message, the caption of its open button and
// whether it offers to mail the document.
struct EndOfOutput {
  std::string message, open_caption;
  bool mail = false;
};
constexpr int32_t kOpenDocument = 1002;
constexpr int32_t kMailDocument = 1003;

// The RTF export window: Export writes the report as an RTF document (the
// save dialog, the progress dialog and the end-of-output dialog follow, as
// for any RTF output); Close closes the window.
class ExportWindow : public Buttons {
 public:
  enum : int32_t { Export = 1, Close = 2 };

 protected:
  ~ExportWindow() = default;
};

// The windows a user meets while an output runs. They are modeless: their
// script runs each time the run lets the interface take the user's input,
// that is as each page is produced (after it is drawn) and, for the RTF
// progress dialog, at each step of its bars and text. A run whose Cancel is
// pressed stops producing pages, writes nothing under the target name and
// tells the user "Génération du document annulé." (PDF, RTF) or that the
// print was abandoned.

// The abort dialog of a print or of a PDF: the page being produced and
// Cancel (disabled once pressed in the PDF's).
class AbortDialog : public Buttons {
 public:
  // Cancel, and the texts the dialog holds: the print-out's title
  // ("'<title>'"), the page being produced ("Impression de la page <n> du
  // document"; before the first page, that text with "%d" for the number)
  // and the printer with its port ("<printer> (<port>)"). The page's text
  // is not shown, nor the printer's in the PDF's dialog (IsVisible).
  enum : int32_t { Cancel = 2, TitleText = 101, PrinterText = 102, PageText = 104 };
  // The print-out's title.
  virtual std::string Title() const = 0;
  // The printer's name (empty for a PDF).
  virtual std::string Device() const = 0;
  // The number of the page being produced (0 before the first).
  virtual int32_t Page() const = 0;
  // The text of TitleText, PrinterText or PageText.
  virtual std::string Text(int32_t control) const = 0;

 protected:
  ~AbortDialog() = default;
};

// The progress dialog 1500 of an RTF export: what is being done (the
// document's title, then "Ecriture du fichier ..."), the documents and pages
// bars (percent) and Cancel; its close box cancels too. Cancel is heard up to
// the writing of the file, the first time the text reads "Ecriture du
// fichier ..." included; from then on, while the file is written, Cancel is
// disabled and the close box does nothing.
class ProgressDialog : public Buttons {
 public:
  enum : int32_t { Cancel = 2 };
  virtual std::string Caption() const = 0;
  virtual std::string Text() const = 0;
  virtual int32_t Documents() const = 0;
  virtual int32_t Pages() const = 0;
  virtual void CloseBox() = 0;

 protected:
  ~ProgressDialog() = default;
};

// The scripts, one per kind of window; an empty function removes it.
void SetPreviewScript(std::function<void(Preview&)> script);
void SetPrintDialogScript(std::function<void(PrintDialog&)> script);
void SetPreferencesScript(std::function<void(PreferencesDialog&)> script);
void SetWordProcessorScript(std::function<void(WordProcessorDialog&)> script);
void SetOpenFileScript(std::function<bool(OpenFileRequest&)> script);
void SetPrinterSetupScript(std::function<bool(PrinterSetup&)> script);
void SetPageSetupScript(std::function<bool(PageSetup&)> script);
void SetExportWindowScript(std::function<void(ExportWindow&)> script);
void SetSaveScript(std::function<std::string(const SaveRequest&)> script);
// The button every end-of-output dialog answers with: kOpenDocument,
// kMailDocument or anything else for closing it (0 at first).
void SetEndOfOutputAnswer(int32_t answer);
// The end-of-output dialogs shown since the scripts were last reset.
std::vector<EndOfOutput> EndOfOutputsShown();
void SetPrintAbortScript(std::function<void(AbortDialog&)> script);
void SetPdfAbortScript(std::function<void(AbortDialog&)> script);
void SetProgressScript(std::function<void(ProgressDialog&)> script);
// Removes every script and answer.
void ResetScripts();

}  // namespace vrdscreens::dialogs
