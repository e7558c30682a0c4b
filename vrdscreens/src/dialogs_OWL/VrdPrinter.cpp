#include "vrdscreens/VrdPrinter.h"

#include "dialogs_OWL/Printwqr.h"
#include "dialogs_OWL/check.h"
#include "vrdengine/issue_sortie.h"
#include "wyqmisc/wyqmisc.h"

namespace {
constexpr const char* kUnit = "src/dialogs_OWL/VrdPrinter";
}

VrdPrinter& VrdPrinter::GetInstance(OWL::TApplication* app) {
  static VrdPrinter instance(app);
  if (!instance._printer) instance._printer = std::make_unique<TPrinterWqr>(app);
  return instance;
}

VrdPrinter::VrdPrinter(OWL::TApplication* app) : _printer(std::make_unique<TPrinterWqr>(app)) {}
VrdPrinter::~VrdPrinter() = default;

void VrdPrinter::destroy() { _printer.reset(); }

TPrinterWqr& VrdPrinter::printer() const {
  VRDS_CHECK_FATAL(_printer, kUnit);
  return *_printer;
}

bool VrdPrinter::ready() const { return _printer && _printer->has_device(); }

bool vrdscreens::ImprimantePrete() {
  if (VrdPrinter::GetInstance(nullptr).ready()) return true;
  WYQ_STATEMENT("Aucune imprimante n'est installée.", 2, "");
  vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
  return false;
}

bool VrdPrinter::print(OWL::TWindow* parent, OWL::TPrintout& printout) {
  return printer().Print(parent, printout, false);
}

int32_t VrdPrinter::pages_printed() const { return printer().pages_printed(); }

std::string VrdPrinter::get_device_name() const {
  const char* name = printer().GetSetup()->GetDeviceName();
  return name ? name : "";
}

std::string VrdPrinter::get_output_name() const {
  const char* name = printer().GetSetup()->GetOutputName();
  return name ? name : "";
}

bool VrdPrinter::SetupAndReturnMakeChange(OWL::TWindow* parent) { return printer().SetupAndReturnMakeChange(parent); }
OWL::TPrintDC& VrdPrinter::print_dc() { return printer().print_dc(); }
OWL::TSize& VrdPrinter::get_extent() { return printer().get_extent(); }
void VrdPrinter::save_printer() const { printer().save_printer(); }
void VrdPrinter::set_orientation(const orientation_page& o) { printer().set_orientation(o); }
const orientation_page& VrdPrinter::get_orientation() const { return printer().get_orientation(); }
