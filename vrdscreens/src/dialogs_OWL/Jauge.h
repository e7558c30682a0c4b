// The progress dialog of the RTF export (dialog 1500): an information text, a
// documents bar, a pages bar and a Cancel button; and the wrapper the export
// drives it through, which keeps the counters and keeps the interface alive.
#pragma once

#include <cstdint>
#include <memory>

#include "owl/controls.h"
#include "wyqctrl/wyqctrl.h"

namespace vrdscreens {
constexpr int32_t kGaugeDialogTemplate = 1500;
enum : int32_t {
  IDC_GAUGE_DOCUMENTS_PLACE = 1501,
  IDC_GAUGE_PAGES_PLACE = 1502,
  IDC_GAUGE_INFO = 1503,
  IDC_GAUGE_DOCUMENTS = 1504,
  IDC_GAUGE_PAGES = 1505,
};
// Template 1500 of this library: the labels, the information text, the two
// places of the bars and Cancel.
OWL::TDialogTemplate GaugeDialogTemplate();
}  // namespace vrdscreens

class TDialogGaugeTI : public TDialogWqr {
 public:
  TDialogGaugeTI(OWL::TWindow* parent, bool center_screen);
  ~TDialogGaugeTI() override;

  void SetupWindow() override;
  void Destroy(int32_t retval = 0) override;
  void CmCancel() override;
  // Cancels as Cancel does, and like it does nothing while Cancel is
  // disabled.
  void EvClose() override;
  // Its user: the host's progress script.
  void EvUserInput() override;

  OWL::TStatic InfoText;
  std::unique_ptr<OWL::TGauge> PagesGauge;
  std::unique_ptr<OWL::TGauge> DocumentsGauge;
  OWL::TButton PagesPlace;
  OWL::TButton DocumentsPlace;
  bool Continue = true;
  bool center_screen;
  TGlyphButtonTessaly CancelButton;

 private:
  OWL::TWindowEx* _disabled = nullptr;  // the window disabled while the dialog is up
};

class JaugeExport {
 public:
  explicit JaugeExport(OWL::TWindow* owner);
  ~JaugeExport();
  JaugeExport(const JaugeExport&) = delete;
  JaugeExport& operator=(const JaugeExport&) = delete;

  void create(OWL::TWindow* parent, bool center_screen);
  void close();
  bool is_cancelled() const;
  // From now on Cancel cannot be pressed nor the close box used: the file is
  // being written.
  void disable_cancel();
  void set_text(const char* text);
  void set_nb_documents(int32_t count);
  void next_document();
  void set_nb_pages(int32_t count);
  void next_page();
  void set_document_position(int32_t value);
  void set_page_position(int32_t value);

 private:
  void set_bar(OWL::TGauge* bar, int32_t value);
  void pump();

  std::unique_ptr<TDialogGaugeTI> _dialog;
  OWL::TWindow* _owner;
  int32_t _nb_documents = 1;
  int32_t _documents = 0;
  int32_t _nb_pages = 1;
  int32_t _pages = 0;
};
