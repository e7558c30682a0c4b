/*
 * Gives the process one printer holder whose TPrinterWqr can be dropped and made again while the
 * holder itself stays. GetInstance() fills the holder, destroy() empties it, and the calls that
 * need the printer go through shared_printer(), which refuses an empty holder with
 * std::logic_error. After a destroy(), GetInstance() must therefore run again before them. print()
 * holds its own shared reference, so a destroy() made by code running inside the print frees the
 * printer only once the print has ended.
 */
#include "vrdscreens/VrdPrinter.h"

#include "dialogs_OWL/Printwqr.h"
#include "dialogs_OWL/check.h"
#include "dialogs_OWL/trace_values.h"
#include "vrdengine/issue_sortie.h"
#include "wyqmisc/wyqmisc.h"

namespace {
constexpr const char* kUnitVrdPrinter = "src/dialogs_OWL/VrdPrinter";
}

VrdPrinter& VrdPrinter::GetInstance(OWL::TApplication* app) {
  wyq::Trace trace("VrdPrinter::GetInstance", "app", app);
  // Never destroyed: a session a host's facade keeps open until the program's
  // exit is closed after the statics made while the program ran.
  static VrdPrinter* const instance = new VrdPrinter(app);
  // Refills the holder after a destroy(). On the first call the constructor has already made the
  // printer, and while a printer is held app is ignored.
  if (!instance->_printer) instance->_printer = std::make_shared<TPrinterWqr>(app);
  return *instance;
}

VrdPrinter::VrdPrinter(OWL::TApplication* app) : _printer(std::make_shared<TPrinterWqr>(app)) {
  wyq::Trace trace("VrdPrinter::VrdPrinter", "app", app);
}

VrdPrinter::~VrdPrinter() { wyq::Trace trace("VrdPrinter::~VrdPrinter"); }

void VrdPrinter::destroy() {
  wyq::Trace trace("VrdPrinter::destroy");
  _printer.reset();
}

std::shared_ptr<TPrinterWqr> VrdPrinter::shared_printer() const {
  VRDS_CHECK_FATAL(_printer, kUnitVrdPrinter);
  return _printer;
}

// An empty holder answers false here instead of going through the fatal check.
bool VrdPrinter::ready() const { return _printer && _printer->has_device(); }

bool vrdscreens::ImprimantePrete() {
  wyq::Trace trace("vrdscreens::ImprimantePrete");
  if (VrdPrinter::GetInstance(nullptr).ready()) return trace.result(true);
  WYQ_STATEMENT("Aucune imprimante n'est installée.", 2, "");
  vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
  return trace.result(false);
}

bool VrdPrinter::print(OWL::TWindow* parent, OWL::TPrintout& printout) {
  wyq::Trace trace("VrdPrinter::print", "parent", parent, "printout", &printout);
  const std::shared_ptr<TPrinterWqr> printing = shared_printer();
  const bool printed = printing->Print(parent, printout, false);
  // Copied whether Print succeeded or not, so the count stays readable after the printer is gone;
  // if Print throws, the earlier count remains.
  _pages_printed = printing->pages_printed();
  return trace.result(printed);
}

std::string VrdPrinter::get_device_name() const {
  wyq::Trace trace("VrdPrinter::get_device_name");
  const std::shared_ptr<TPrinterWqr> held = shared_printer();
  const char* name = held->GetSetup()->GetDeviceName();
  // A null name becomes an empty string, since std::string must not be built from a null pointer.
  return trace.result(std::string(name ? name : ""));
}

std::string VrdPrinter::get_output_name() const {
  wyq::Trace trace("VrdPrinter::get_output_name");
  const std::shared_ptr<TPrinterWqr> held = shared_printer();
  const char* name = held->GetSetup()->GetOutputName();
  return trace.result(std::string(name ? name : ""));
}

bool VrdPrinter::SetupAndReturnMakeChange(OWL::TWindow* parent) {
  wyq::Trace trace("VrdPrinter::SetupAndReturnMakeChange", "parent", parent);
  const std::shared_ptr<TPrinterWqr> held = shared_printer();
  return trace.result(held->SetupAndReturnMakeChange(parent));
}

OWL::TPrintDC& VrdPrinter::print_dc() {
  wyq::Trace trace("VrdPrinter::print_dc");
  // The shared pointer is a temporary that ends with this statement: the reference returned does
  // not keep the printer alive.
  OWL::TPrintDC& dc = shared_printer()->print_dc();
  trace.result(&dc);
  return dc;
}

OWL::TSize& VrdPrinter::get_extent() {
  wyq::Trace trace("VrdPrinter::get_extent");
  OWL::TSize& extent = shared_printer()->get_extent();
  trace.result(extent);
  return extent;
}

void VrdPrinter::save_printer() const {
  wyq::Trace trace("VrdPrinter::save_printer");
  shared_printer()->save_printer();
}

void VrdPrinter::set_orientation(const orientation_page& o) {
  wyq::Trace trace("VrdPrinter::set_orientation", "o", o);
  shared_printer()->set_orientation(o);
}

const orientation_page& VrdPrinter::get_orientation() const {
  wyq::Trace trace("VrdPrinter::get_orientation");
  const orientation_page& orientation = shared_printer()->get_orientation();
  trace.result(orientation);
  return orientation;
}
