#include "dialogs_OWL/vcl_windows.h"

#include "dialogs_OWL/scripts.h"
#include "wyq/trace.h"

namespace {

bool operator==(const vrdscreens::dialogs::PageSetup& a, const vrdscreens::dialogs::PageSetup& b) {
  return a.margin_left == b.margin_left && a.margin_top == b.margin_top && a.margin_right == b.margin_right &&
         a.margin_bottom == b.margin_bottom && a.orientation == b.orientation && a.header == b.header &&
         a.footer == b.footer && a.numbering == b.numbering;
}

// The page set-up the window shows and keeps between its runs.
vrdscreens::dialogs::PageSetup& MiseEnPage() {
  static vrdscreens::dialogs::PageSetup setup;
  return setup;
}

}  // namespace

int32_t LanceFenetreOptMiseEnPage(HWND parent) {
  wyq::Trace trace("LanceFenetreOptMiseEnPage", "parent", parent);
  vrdscreens::dialogs::PageSetup setup = MiseEnPage();
  const bool changed = vrdscreens::dialogs::RunPageSetupScript(setup) && !(setup == MiseEnPage());
  if (changed) MiseEnPage() = setup;
  trace.result(changed ? 1 : 0);
  return changed ? 1 : 0;
}

void LanceFenetreExportEdition(HWND parent) {
  wyq::Trace trace("LanceFenetreExportEdition", "parent", parent);
  vrdscreens::dialogs::RunExportWindowScript();
}
