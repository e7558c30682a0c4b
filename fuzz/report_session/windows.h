// The user of the report windows, driven by the input: each window that opens
// reads its user's gestures from the input (clicks on lines, the mouse
// button held across other gestures, drags, keys, buttons, menu commands,
// report-type changes, titles typed), and after each gesture its list is
// checked against the report tree, and the tree against the model kept
// beside it (report types, ticks); each output asked for is read back. A
// gesture may also be the host's: a nested host step, or a host callback
// that throws.
//
// A gesture is a letter and its numbers (l: a line of the list):
//   every list   s l select, k l tick, d l double click, y n key (space,
//                up, down, page up, page down, home, end, left, right, tab);
//                the mouse: D l s button down (s: 0 indentation, 1 check
//                mark, 2 text), V l move, U l button up (l past the last
//                line: off the list), L capture lost
//   every window H a host step, X a host callback throws
//   preview      c n menu command (print, printer set-up, page set-up, RTF,
//                PDF, clear selection, select all, expand, collapse, show
//                all, show selection, default selection, zoom, previous
//                page, next page, close), P Ctrl+P, p click on the page,
//                z n zoom line, t n report type, b n tool bar (0 floats,
//                1-4 docks), q close
//   dialog 1414  b n button (OK, Cancel, check all, uncheck all, default
//                selection, expand, collapse, show all, show selection,
//                printer set-up, page set-up, preview), t n report type
//   dialog 2050  l l slow click, g l l drag, b n button (OK, Cancel, check
//                all, uncheck all, none (a click beside), expand, collapse,
//                "Changer le titre", new page, delete page, "Par défaut"),
//                e n type a title ("", "Nouveau titre", "Bilan & annexes",
//                "X"), t n report type
//   RTF export window  e export, q close
// The small windows take one number: page set-up (0 Cancel, 1 OK, 2
// landscape, 3 margins leaving no printable area, 4 header, footer and
// first page), printer set-up (0 Cancel, 1 OK, 2 landscape, 3 the printer
// "Bureau", 4 the machine's default printer), save dialog (0 Cancel, 1 a new
// file, 2 the file proposed, 3 a file in a missing folder), word-processor
// preferences (0 Cancel, 1 OK, 2 default then OK). The runs' abort and
// progress dialogs press Cancel, or take a host step, at the look the host
// set.
#pragma once

#include "report_session/input.h"

namespace fuzz::session {

// The host's code sends the innermost preview open a gesture of its user:
//   u n   n a menu command (as 'c' of the preview), then Ctrl+P, then a
//         click on the check mark of a line (its number follows)
// as a user does while an output of the preview runs and lets messages
// through. Answers true when the gesture could not make an output nor
// change what one writes (the preview runs one, which refuses such
// gestures meanwhile, or no preview is open).
bool PreviewGestureFromHost(Input& in);

// The host's code zooms the innermost preview open, as its user does while
// an output of the preview runs and lets messages through:
//   A c g...  c+1 zoom gestures (0 the zoom command, 1 a click on the page,
//             2 a line of the zoom combo and its number), then a gesture on
//             the list ('s', 'k', 'y' or 'd' of the lists, with its numbers)
// After each, the list is shown and takes the user's input in the normal
// view only, and none while the output runs. Answers true as
// PreviewGestureFromHost does.
bool PreviewZoomFromHost(Input& in);

// The host's code sends the innermost dialog 1414 open gestures of its user
// while an output of the dialog runs:
//   v c g...  c+1 gestures: 's', 'k', 'y', 'd' of the lists, 'b' a button,
//             't' a report type, each with its numbers
// Nothing while the dialog runs no output (its own user works it then).
// Whatever would change the output is refused meanwhile: the ticks stay,
// the report type stays, no button closes the dialog but Cancel; once a
// print's gestures are over, the list shows the tree with its ticks.
// Answers true: nothing it does may make an output or change one.
bool PrintDialogGestureFromHost(Input& in);

// Sets every window's script for this input; the word-processor
// preferences' alone (after a step that left them without one).
void InstallScripts(Input& input);
void InstallWordProcessorScript(Input& input);

// Once the host's call that ran the printed-file preferences has returned:
// each OK they took was saved into the registry, or the user was told it
// was not.
void CheckSavedPreferences();

}  // namespace fuzz::session
