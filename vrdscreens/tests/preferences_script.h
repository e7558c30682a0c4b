// A host's script for the printed-file preferences dialog 2050, working the
// dialog that runs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "dialogs_OWL/ParamEditionDlg.h"
#include "running_window.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrdscreens::test {

// Runs `script` on the dialog 2050 that opens next (none: the dialog closes
// at once, as without a script).
inline void ScriptPreferences(std::function<void(TParamEditionDlg&)> script) {
  if (!script) {
    dialogs::SetPreferencesScript(nullptr);
    return;
  }
  dialogs::SetPreferencesScript([script = std::move(script)](dialogs::PreferencesDialog&) {
    TParamEditionDlg* dialog = RunningWindow<TParamEditionDlg>();
    ASSERT_NE(dialog, nullptr);
    script(*dialog);
  });
}

}  // namespace vrdscreens::test
