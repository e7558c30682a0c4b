// The print and export options dialog 1414 "Imprimer": the printer, the
// report tree with its check marks, the selection and tree buttons, the
// report-type combo, printer and page set-up, preview, and OK running the
// output the print client was asked for (print, RTF or PDF). The dialog
// only drives its print client: the client owns the tree and every run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/Lboxprn.h"
#include "presframe/mvp.h"
#include "wyq/trace.h"
#include "wyqctrl/wyqctrl.h"

// The dialog's transfer buffer: the printer label of static 1088, the one
// control whose data is transferred.
struct TImpAperExpDocumentXfer {
  TImpAperExpDocumentXfer() { ImprimanteLabel[0] = 0; }
  char ImprimanteLabel[255];
};

// "%s sur (%s)" with the device and port names, cut to fit `size` bytes
// with its terminating zero.
void FormatPrinterLabel(char* buffer, size_t size, const std::string& device, const std::string& port);

// The dialog's view: nothing beyond the framework's view.
class IApercuVRDVue : public mvp::IMVPVue {};

// The dialog's presenter, made on the form's view and attached to it; it
// holds the view but carries no behaviour (all of it lives in the form).
class TApercuVRDPres : public mvp::IMVPPres {
 public:
  explicit TApercuVRDPres(IApercuVRDVue* vue) : _vue(vue) {
    wyq::Trace trace("TApercuVRDPres::TApercuVRDPres", "vue", vue);
  }
  void Initialise() override {}

 private:
  [[maybe_unused]] IApercuVRDVue* _vue;
};

class TApercuVRDForm : public mvp::TOWLForm, public IApercuVRDVue {
 public:
  // Control ids of template 1414.
  enum : int32_t {
    IDC_CHECK_ALL = 1026, IDC_UNCHECK_ALL = 1025, IDC_DEFAUT = 5024, IDC_EXPAND = 5016, IDC_COLLAPSE = 5017,
    IDC_TYPE_RAPPORT = 1034, IDC_LISTE = 1136, IDC_VOIR_SELECTION = 106, IDC_TOUT_VOIR = 105,
    IDC_IMPRIMANTE = 1024, IDC_MISE_EN_PAGE = 1033, IDC_APERCU = 101, IDC_IMPRIMER = 102, IDC_GENERER = 103,
    IDC_CAPTION_IMPRIMANTE = 1093, IDC_LABEL_IMPRIMANTE = 1088
  };

  // The dialog always centres itself on the screen: `centerScreen` is only
  // traced.
  TApercuVRDForm(OWL::TWindow* parent, TClientPrint* client, int32_t resId, TImpAperExpDocumentXfer* xfer,
                 TElementPrn* listedRoot, TElementPrn* typesTree, TElementPrn* current, bool centerScreen,
                 OWL::TModule* module);
  ~TApercuVRDForm() override;

  void Initialise() override {}

  int32_t Execute();
  void SetupWindow() override;
  // Response table: the buttons' commands, the list's notifications, the
  // report-type combo's message; the enablers of the buttons.
  void EvCommand(int32_t id) override;
  bool EvChildNotify(int32_t id, uint32_t notifyCode) override;
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  // What the enabler of `ce`'s command says (a command without one stays
  // enabled). While an output of the dialog runs, OK, the preview, the
  // printer and page set-up, and the commands that change the ticks or the
  // documents listed are disabled; Cancel, expanding and collapsing go on.
  void EvCommandEnable(OWL::TCommandEnabler& ce) override;
  // Command enablers: OK, the list commands, the show buttons.
  bool CmOkEnable() const;
  bool CmListeEnable() const;
  bool CmVoirEnable() const;

  void CmOk() override;
  void CmCancel() override;
  void Apercu();
  void MiseEnPage();
  void ConfigImprimante();
  void Impression();
  void ExporterPdf();
  void GenererRtf();

  // The document tree (ApercuVRDForm_tree.cpp).
  void RemplirListBox();
  void AjouteElements();
  void HandleDblClickFromListBox();
  void HandleSelChngFromListBox();
  intptr_t HandleChgtTypeRapport(intptr_t index);

  TListBoxPrint* Liste() const { return _liste.get(); }
  TComboBoxGadget1* Combo() const { return _combo.get(); }
  OWL::TStatic* PrinterLabel() const { return _label.get(); }

 private:
  // The glyph button over control `id`, showing bitmap `glyph` of this
  // library (0: none).
  std::unique_ptr<TGlyphButtonTessaly> MakeButton(int32_t id, int32_t glyph, bool isDefault = false);
  void Close(int32_t retval);
  // Notes the selection, refills the list and puts the selection back.
  void ListerEtRepositionner(TElementPrn* element, int32_t page);
  std::string RunOutput(bool pdf);

  std::unique_ptr<TListBoxPrint> _liste;
  std::unique_ptr<TComboBoxGadget1> _combo;
  std::unique_ptr<OWL::TStatic> _label;
  std::unique_ptr<OWL::TStatic> _caption;
  // The presenter the form made for its view (the view owns it).
  TApercuVRDPres* _pres = nullptr;
  std::unique_ptr<TGlyphButtonTessaly> _apercu, _tout_voir, _voir_selection;
  TImpAperExpDocumentXfer* _xfer;
  TClientPrint* _client;
  TElementPrn* _listed_root;
  TElementPrn* _types_tree;
  TElementPrn* _current;
  // The dialog's other glyph buttons.
  std::vector<std::unique_ptr<TGlyphButtonTessaly>> _buttons;
};
