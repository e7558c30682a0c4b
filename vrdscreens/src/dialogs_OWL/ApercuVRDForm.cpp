/*
 * Shows a dialog that lists a print client's documents and ends in a print, a PDF, an RTF, a
 * preview request or a cancel. The constructor builds the controls, then Execute creates the
 * window, which runs SetupWindow to fill it, and waits until it closes. User commands reach
 * EvCommand, which drops those that are disabled. The client is the shared state: its ModeEdition
 * bits choose the caption and the output of OK, and its CodeRetourDialogue carries the outcome
 * back beside the return value. Both print and PDF go through RunOutput; RTF has its own path.
 */
#include "dialogs_OWL/ApercuVRDForm.h"

#include <cstdio>
#include <utility>

#include "dialogs_OWL/Clntprt_utils.h"
#include "dialogs_OWL/OuvreDocument.h"
#include "dialogs_OWL/active_window.h"
#include "dialogs_OWL/del_ampersand.h"
#include "dialogs_OWL/edition_modes.h"
#include "dialogs_OWL/scripts.h"
#include "owl/message_loop.h"
#include "vrdengine/callbacks.h"
#include "vrdengine/issue_sortie.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/VrdPrinter.h"
#include "wyq/trace.h"

namespace {

// Run types for TrtImpression, separate from the kMode bits: a print that has to be mailed runs as
// kRunPdf.
constexpr int32_t kRunPrint = 0, kRunPdf = 1;

// The caption of an export mode: the configured label without '&' and
// followed by "...", or the default text when none is configured.
std::string ExportCaption(const vrd::EltConfigText& label, const char* fallback) {
  // A configured "&Export" gives "Export...", while the fallback comes back as it is, without the
  // dots.
  const std::string text = label.get();
  return text.empty() ? std::string(fallback) : del_ampersand(text) + "...";
}

}  // namespace

// Device "Laser" on port "LPT1:" gives "Laser sur (LPT1:)". snprintf cuts a longer text to size -
// 1 characters and still closes it with a zero: a size of 10 leaves "Laser sur". A null buffer or
// a zero size writes nothing.
void FormatPrinterLabel(char* buffer, size_t size, const std::string& device, const std::string& port) {
  if (!buffer || size == 0) return;
  std::snprintf(buffer, size, "%s sur (%s)", device.c_str(), port.c_str());
}

TApercuVRDForm::TApercuVRDForm(OWL::TWindow* parent, TClientPrint* client, int32_t resId,
                               TImpAperExpDocumentXfer* xfer, TElementPrn* listedRoot, TElementPrn* typesTree,
                               TElementPrn* current, bool centerScreen, OWL::TModule* module)
    : mvp::TOWLForm(parent, resId, module),
      _xfer(xfer),
      _client(client),
      _listed_root(listedRoot),
      _types_tree(typesTree),
      _current(current) {
  wyq::Trace trace("TApercuVRDForm::TApercuVRDForm", "parent", parent, "client", client, "resId", resId, "xfer", xfer,
                   "listedRoot", listedRoot, "typesTree", typesTree, "current", current, "centerScreen", centerScreen,
                   "module", module);
  if (const OWL::TDialogTemplate* dialog = module ? module->LoadDialog(static_cast<uint32_t>(resId)) : nullptr)
    UseTemplate(*dialog);
  setVue(static_cast<IApercuVRDVue*>(this));
  _pres = new TApercuVRDPres(this);
  setPres(_pres);
  _caption = std::make_unique<OWL::TStatic>(this, IDC_CAPTION_IMPRIMANTE, 20);
  _caption->DisableTransfer();
  _label = std::make_unique<OWL::TStatic>(this, IDC_LABEL_IMPRIMANTE, 255);
  // The one control here that takes part in the transfer. The others made in this constructor turn
  // it off, so that the buffer only has to match this text; a control added later must do the
  // same.
  _label->EnableTransfer();
  _liste = std::make_unique<TListBoxPrint>(this, IDC_LISTE, client, module);
  _liste->DisableTransfer();
  PlaceControl(*_liste, IDC_LISTE);
  const struct {
    int32_t id, glyph;
  } arbre[] = {
      {IDC_CHECK_ALL, 3010}, {IDC_UNCHECK_ALL, 3011}, {IDC_DEFAUT, 3014}, {IDC_EXPAND, 3012}, {IDC_COLLAPSE, 3013}};
  // _buttons takes over the pointer: without an owner the button would be destroyed at the end of
  // the statement, while the window still needs it.
  for (const auto& b : arbre) _buttons.push_back(MakeButton(b.id, b.glyph));
  // Without a types tree these three controls do not exist, so later code must test _combo or
  // _types_tree before it touches them.
  if (_types_tree) {
    _combo = std::make_unique<TComboBoxGadget1>(this, IDC_TYPE_RAPPORT, 32, module, 0, 10, false);
    _combo->DisableTransfer();
    PlaceControl(*_combo, IDC_TYPE_RAPPORT);
    _tout_voir = MakeButton(IDC_TOUT_VOIR, 11);
    _voir_selection = MakeButton(IDC_VOIR_SELECTION, 8);
  }
  SetTransferBuffer(_xfer);
  _buttons.push_back(MakeButton(IDC_IMPRIMANTE, 0));
  _buttons.push_back(MakeButton(IDC_MISE_EN_PAGE, 4));
  _apercu = MakeButton(IDC_APERCU, 1);
  _buttons.push_back(MakeButton(OWL::IDOK, 0, true));
  _buttons.push_back(MakeButton(OWL::IDCANCEL, 0));
  SetOption(true);
}

TApercuVRDForm::~TApercuVRDForm() { wyq::Trace trace("TApercuVRDForm::~TApercuVRDForm"); }

std::unique_ptr<TGlyphButtonTessaly> TApercuVRDForm::MakeButton(int32_t id, int32_t glyph, bool isDefault) {
  auto button = std::make_unique<TGlyphButtonTessaly>(this, id, glyph, isDefault);
  button->DisableTransfer();
  return button;
}

int32_t TApercuVRDForm::Execute() {
  wyq::Trace trace("TApercuVRDForm::Execute");
  Create();  // runs SetupWindow
  {
    const ActiveWhileRunning active(*this);
    OWL::RunDry();  // the buttons take their enablers' states before the user acts
    vrdscreens::dialogs::RunScript(*this);
    if (IsCreated()) Close(OWL::IDCANCEL);  // closed by the window's close box
  }
  // Read after the block, once Close has surely stored a value through Destroy, even for a window
  // shut by its close box.
  const int32_t result = GetRetval();
  trace.result(result);
  return result;
}

void TApercuVRDForm::SetupWindow() {
  wyq::Trace trace("TApercuVRDForm::SetupWindow");
  TDialogWqr::SetupWindow();  // the transfer buffer's label into static 1088
  if (_xfer) _caption->SetText("Imprimante :");
  // The template starts the combo and the show, preview, print and generate
  // buttons hidden; the print and generate buttons are never shown.
  if (_types_tree) {
    ShowControl(IDC_TYPE_RAPPORT, true);
    ShowControl(IDC_TOUT_VOIR, true);
    ShowControl(IDC_VOIR_SELECTION, true);
  }
  if (_client) {
    vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
    const int16_t mode = _client->ModeEdition;
    // The tests are not exclusive and a later one overwrites the caption: a mode with both the RTF
    // and the print bits shows "Imprimer".
    if (mode & kModeRtf) Caption = ExportCaption(config.libelle_rtf, "Générer un document RTF");
    if (mode & kModePdf) Caption = ExportCaption(config.libelle_pdf, "Générer un document PDF");
    if (mode & kModeImpression) Caption = "Imprimer";
    if ((mode & kModeApercu) && _apercu) ShowControl(IDC_APERCU, true);
    TElementPrn::parentPrintExists = TClientPrint::PrintExists();
    // A static shared by all elements that points into this client: it must not be used once the
    // client is gone.
    TElementPrn::parentPrintParams = &_client->PrintParams;
  }
  CentreFenetre(this);
  _liste->Create();
  if (_combo) {
    _combo->Create();
    if (_types_tree && _combo->IsCreated()) _combo->SetElements(_current, _types_tree);
  }
  // Comes after the list window is created and the combo has its elements, and before the first
  // line is selected, since an unfilled list has nothing to select.
  RemplirListBox();
  PositionnePremiereSelec(this, _liste.get());
}

intptr_t TApercuVRDForm::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  if (msg == WM_TYPE_RAPPORT_COMBO) return HandleChgtTypeRapport(wparam);
  return TDialogWqr::WindowProc(msg, wparam, lparam);
}

bool TApercuVRDForm::EvChildNotify(int32_t id, uint32_t notifyCode) {
  if (id != IDC_LISTE) return TDialogWqr::EvChildNotify(id, notifyCode);
  if (notifyCode == LBN_SELCHANGE) HandleSelChngFromListBox();
  if (notifyCode == LBN_DBLCLK) HandleDblClickFromListBox();
  // List notifications count as handled even when ignored, so the base class never sees them.
  return true;
}

bool TApercuVRDForm::CmOkEnable() const {
  wyq::Trace trace("TApercuVRDForm::CmOkEnable");
  // Greyed without a listed root, or when all of it has selection state 0.
  return trace.result(_listed_root && !_listed_root->HasAllThisEtatSelection(0));
}

bool TApercuVRDForm::CmListeEnable() const {
  wyq::Trace trace("TApercuVRDForm::CmListeEnable");
  return trace.result(_liste && _liste->GetCount() > 0);
}

bool TApercuVRDForm::CmVoirEnable() const {
  wyq::Trace trace("TApercuVRDForm::CmVoirEnable");
  return trace.result(_liste && _types_tree);
}

namespace {
// The commands that would start another output, close the dialog on the
// preview, change the ticks or the documents listed, or make the pages
// again, while an output of the dialog runs.
bool RefuseePendantSortie(int32_t id) {
  switch (id) {
    case OWL::IDOK: case TApercuVRDForm::IDC_CHECK_ALL: case TApercuVRDForm::IDC_UNCHECK_ALL:
    case TApercuVRDForm::IDC_DEFAUT: case TApercuVRDForm::IDC_TOUT_VOIR: case TApercuVRDForm::IDC_VOIR_SELECTION:
    case TApercuVRDForm::IDC_IMPRIMANTE: case TApercuVRDForm::IDC_MISE_EN_PAGE: case TApercuVRDForm::IDC_APERCU:
    case TApercuVRDForm::IDC_IMPRIMER: case TApercuVRDForm::IDC_GENERER: return true;
    // Cancel, expand and collapse end here and keep their ordinary rules during an output. A new
    // command that alters the ticks, the list or the pages belongs in the cases above.
    default: return false;
  }
}
}  // namespace

void TApercuVRDForm::EvCommandEnable(OWL::TCommandEnabler& ce) {
  // Tested first, with a return, so that no rule below can enable the command again. It matters
  // most for a print, during which RunOutput leaves the dialog enabled.
  if (_client && _client->SortieEnCours() && RefuseePendantSortie(ce.GetId())) {
    ce.Enable(false);
    return;
  }
  switch (ce.GetId()) {
    case OWL::IDOK: ce.Enable(CmOkEnable()); break;
    case IDC_UNCHECK_ALL: case IDC_CHECK_ALL: case IDC_DEFAUT: case IDC_EXPAND: case IDC_COLLAPSE:
    case IDC_APERCU: case IDC_IMPRIMER: case IDC_GENERER: ce.Enable(CmListeEnable()); break;
    case IDC_TOUT_VOIR: case IDC_VOIR_SELECTION: ce.Enable(CmVoirEnable()); break;
    // Cancel, printer choice and page setup have no rule of their own: the enabler is left as it
    // came.
    default: break;
  }
}

void TApercuVRDForm::EvCommand(int32_t id) {
  // A disabled command does nothing, as its greyed button cannot be pressed.
  if (!IsCommandEnabled(id)) return;
  const bool listWindow = _liste && _liste->IsCreated();
  switch (id) {
    case OWL::IDOK: CmOk(); break;
    case OWL::IDCANCEL: CmCancel(); break;
    case IDC_CHECK_ALL:
    case IDC_UNCHECK_ALL:
      _liste->CheckAllItems(id == IDC_CHECK_ALL);
      if (_client) _client->ChgtCBFromListBox();
      break;
    case IDC_DEFAUT:
      if (listWindow && _client) _client->RestaurerDefautSelection();
      break;
    case IDC_EXPAND: _liste->ToutDevelopper(); break;
    case IDC_COLLAPSE: _liste->ToutRefermer(); break;
    case IDC_TOUT_VOIR:
      if (listWindow && _client) _client->ToutVoir();
      break;
    case IDC_VOIR_SELECTION:
      if (listWindow && _client) _client->VoirSelection();
      break;
    case IDC_APERCU: Apercu(); break;
    case IDC_MISE_EN_PAGE: MiseEnPage(); break;
    case IDC_IMPRIMANTE: ConfigImprimante(); break;
    case IDC_IMPRIMER: Impression(); break;
    case IDC_GENERER: GenererRtf(); break;
    default: break;
  }
}

void TApercuVRDForm::Close(int32_t retval) { Destroy(retval); }

void TApercuVRDForm::CmOk() {
  wyq::Trace trace("TApercuVRDForm::CmOk");
  if (_client) {
    const int16_t mode = _client->ModeEdition;
    // At most one output runs, print before RTF before PDF. With none of these bits, OK just
    // closes the dialog.
    if (mode & kModeImpression) Impression();
    else if (mode & kModeRtf) GenererRtf();
    else if (mode & kModePdf) ExporterPdf();
  }
  Close(OWL::IDOK);
}

void TApercuVRDForm::CmCancel() {
  wyq::Trace trace("TApercuVRDForm::CmCancel");
  if (_client) _client->CodeRetourDialogue = 0;
  Close(OWL::IDCANCEL);
}

void TApercuVRDForm::Apercu() {
  wyq::Trace trace("TApercuVRDForm::Apercu");
  if (_liste && _liste->IsCreated()) {
    if (_client) {
      // The window closes with IDCANCEL, as for a cancel, so the caller can tell the two apart
      // only by this code: 1 here, 0 in CmCancel. The saves must come before ClearList empties the
      // list.
      _client->CodeRetourDialogue = 1;
      _client->SaveCompleteElementEdition();
      _client->EcritureSelectTypeRapport();
    }
    _liste->ClearList();
  }
  Close(OWL::IDCANCEL);
}

// The callers note the selection as an element and a page before their change, because refilling
// the list may move its lines; it is put back only once the list is full again.
void TApercuVRDForm::ListerEtRepositionner(TElementPrn* element, int32_t page) {
  RemplirListBox();
  _liste->RepositionneSelection(element, page);
}

void TApercuVRDForm::MiseEnPage() {
  wyq::Trace trace("TApercuVRDForm::MiseEnPage");
  TransferData(OWL::tdGetData);
  TElementPrn* element = nullptr;
  int32_t page = 0;
  _liste->LocaliseSelection(element, page);
  if (_client) _client->Pagination(this);
  ListerEtRepositionner(element, page);
}

void TApercuVRDForm::ConfigImprimante() {
  wyq::Trace trace("TApercuVRDForm::ConfigImprimante");
  TransferData(OWL::tdGetData);
  TElementPrn* element = nullptr;
  int32_t page = 0;
  _liste->LocaliseSelection(element, page);
  if (_client) {
    _client->ReconfigPrinter(this);
    VrdPrinter& printer = VrdPrinter::GetInstance(nullptr);
    // Filled after ReconfigPrinter, so it names the printer now in force; names too long for it
    // are cut at 255 characters.
    char label[256];
    FormatPrinterLabel(label, sizeof label, printer.get_device_name(), printer.get_output_name());
    _label->SetText(label);
  }
  ListerEtRepositionner(element, page);
}

namespace {
// The dialog takes no input for the time of a run (when `desactiver`), and
// is enabled again after it, whichever way it ends, unless it was disabled
// before.
class Desactivee {
 public:
  // Remembers whether this object did the disabling. With two nested, the inner one finds the
  // dialog disabled and does nothing, and the outer one enables it again.
  Desactivee(OWL::TWindowEx& dialog, bool desactiver)
      : _dialog(dialog), _desactivee(desactiver && dialog.IsWindowEnabled()) {
    if (_desactivee) _dialog.EnableWindow(false);
  }
  ~Desactivee() {
    if (_desactivee) _dialog.EnableWindow(true);
  }
  Desactivee(const Desactivee&) = delete;
  Desactivee& operator=(const Desactivee&) = delete;

 private:
  OWL::TWindowEx& _dialog;
  bool _desactivee;
};
}  // namespace

// The print or PDF run of OK: host validation, the run, the log line and,
// when the host asked for it, the mail of the PDF made for it.
std::string TApercuVRDForm::RunOutput(bool pdf) {
  TWyqMailer mailer;
  std::string extension;
  const std::string name = _client->NomSortie();
  const int32_t answer = _client->_validation_mail(name, mailer, extension);
  const bool mail = answer == vrd::VALIDATION_EMAIL;
  const int16_t mode = _client->ModeEdition;
  // Follows the command asked for, not the run: a print answered with VALIDATION_EMAIL reports
  // kModeImpression, though its type becomes kRunPdf and ModeEdition is kModePdf until the run
  // ends.
  _client->CodeRetourDialogue = pdf ? kModePdf : kModeImpression;
  int32_t type = pdf ? kRunPdf : kRunPrint;
  if (mail) {
    extension = NomFichierSortie(extension) + ".pdf";
    type = kRunPdf;
    if (!pdf) _client->ModeEdition = kModePdf;
  }
  std::string result;
  {
    // The dialog (for a PDF) and the output mode word are given back
    // whichever way the run ends.
    const Desactivee desactivee(*this, pdf);
    // `kept` comes from the copy read before the mail case changed ModeEdition, so the user's mode
    // returns even if the run throws.
    struct Mode {
      int16_t& mode;
      const int16_t kept;
      ~Mode() { mode = kept; }
    } restore{_client->ModeEdition, mode};
    _client->CreePrintout();
    result = _client->TrtImpression(type, !mail, mail, answer, extension);
  }
  if (result.empty()) return result;
  // The mailed PDF goes by the output's name; it is logged once the mailer
  // has it, and one it did not take fails the run (the user was told).
  if (mail) {
    mailer.addAttachment(result, NomFichierSortie(name) + ".pdf");
    if (mailer.sendEmail() == 0) {
      vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
      return {};
    }
  }
  if (VrdCallbacks::CallbackLog) {
    std::string line = std::string(pdf ? "pdf," : "print,") + name;
    // A refusal does not stop the run here; it is passed to TrtImpression and noted in the log. A
    // mailed print named "Facture" logs "print,Facture,Seuil eMail".
    if (answer == vrd::VALIDATION_REFUS) line += ",Seuil refus";
    if (mail) line += ",Seuil eMail";
    VrdCallbacks::CallbackLog(line);
  }
  return result;
}

void TApercuVRDForm::Impression() {
  wyq::Trace trace("TApercuVRDForm::Impression");
  // RunOutput uses _client without a test, so its callers must check it first.
  if (_liste && _liste->IsCreated() && _client) RunOutput(false);
}

void TApercuVRDForm::ExporterPdf() {
  wyq::Trace trace("TApercuVRDForm::ExporterPdf");
  if (_liste && _liste->IsCreated() && _client) RunOutput(true);
}

void TApercuVRDForm::GenererRtf() {
  wyq::Trace trace("TApercuVRDForm::GenererRtf");
  if (!(_liste && _liste->IsCreated() && _client)) return;
  _client->CodeRetourDialogue = kModeRtf;
  // Must be a named variable: a temporary would end at once and enable the dialog before the
  // export starts.
  const Desactivee desactivee(*this, true);
  _client->TrtExporterRTF(false);
}
