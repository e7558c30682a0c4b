// The host's settings folder ($XDG_CONFIG_HOME/tessaly) made one the user
// cannot write: mounted read-only over itself when the process has mounts of
// its own (its user may write any file it owns there), else given the mode
// 0555. A save then fails as on a full disk, a quota, or a folder of another
// user's.
#pragma once

#include "report_session/input.h"

namespace fuzz::session {

// '-': the folder made unwritable, or writable again (nothing when it cannot
// be made so: a probe file could still be written).
void ToggleUnwritableSettings(Input& in);
bool SettingsUnwritable();
// Writable again: at the end of an input, and before the host's folder is
// removed.
void RestoreSettingsFolder();

}  // namespace fuzz::session
