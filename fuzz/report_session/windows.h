// The user of the report windows, driven by the input: each window that opens
// reads its user's gestures from the input (clicks on lines, drags, keys,
// buttons, menu commands, report-type changes, titles typed), and after each
// gesture its list is checked against the report tree. A gesture may also be
// the host's: a nested host step, or a host callback that throws.
#pragma once

#include "report_session/input.h"

namespace fuzz::session {

// Sets every window's script for this input.
void InstallScripts(Input& input);

// Once the host's call that ran the printed-file preferences has returned:
// each OK they took was saved into the registry, or the user was told it
// was not.
void CheckSavedPreferences();

}  // namespace fuzz::session
