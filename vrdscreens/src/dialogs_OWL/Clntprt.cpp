// The print client window: its children, set-up, tear-down and messages.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

// The unit holds the empty template string of ctemplate's header (kStsEmpty),
// registered with ctemplate when the library loads.
#include <ctemplate/template_string.h>

#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/PrevLayout.h"
#include "dialogs_OWL/Printwqr.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/Prviewcl.h"
#include "dialogs_OWL/ToolBarPrint.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/module.h"
#include "dialogs_OWL/trace_values.h"
#include "vrd/IInterfaceVrd.h"  // this library keeps its default chart interface while loaded
#include "vrdengine/lecture_ywnstore.h"
#include "vrdengine/pages_modules.h"
#include "vrdscreens/VrdPrinter.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/trace.h"

namespace {

// The print client windows alive, in the order they were made. Host code
// running inside a window's call may make windows of its own (a session of
// its own, a dialog of another facade); the engine's current report is the
// one of the window made last, and comes back to the report of the window
// it was made in once it goes. Never destroyed: a window a host keeps goes at
// the program's exit, after the statics made while the program ran.
std::vector<TClientPrint*>& FenetresVivantes() {
  static auto* const fenetres = new std::vector<TClientPrint*>;
  return *fenetres;
}

// The report of the window made last among the others still alive, null
// when none has one.
TElementPrn* RacineDeLaFenetrePrecedente(const TClientPrint* self) {
  const std::vector<TClientPrint*>& fenetres = FenetresVivantes();
  for (auto it = fenetres.rbegin(); it != fenetres.rend(); ++it) {
    if (*it == self || !(*it)->ListEdition) continue;
    if (TElementPrn* racine = (*it)->GetRoot()) return racine;
  }
  return nullptr;
}

}  // namespace

TClientPrint::Vivante::Vivante(TClientPrint* window) : _window(window) { FenetresVivantes().push_back(window); }

TClientPrint::Vivante::~Vivante() {
  std::vector<TClientPrint*>& fenetres = FenetresVivantes();
  fenetres.erase(std::remove(fenetres.begin(), fenetres.end(), _window), fenetres.end());
}

bool* TClientPrint::PrintExists() {
  static bool exists = true;
  return &exists;
}

int32_t TClientPrint::ZoomFromText(const char* text) {
  if (!text) return 100;
  const char* const end = text + strnlen(text, 9);
  const char* p = text;
  while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  if (p < end && *p == '+') ++p;
  int32_t zoom = 0;
  const auto result = std::from_chars(p, end, zoom);
  if (result.ec != std::errc()) return 100;
  return (zoom < 10 || zoom > 500) ? 100 : zoom;
}

TClientPrint::TClientPrint(OWL::TWindow* parent, bool bEditionTemporaire_, TComboBoxGadget* zoomCombo,
                           OWL::TComboBox* typeRapportCombo, ZelEditionParam* editionParam, bool zoomDemarrage,
                           const char* nomClient, bool ouvertureDialogue, bool sansChargement, int32_t indexTypeRapport)
    : OWL::TWindowEx(parent),
      ListEdition(std::make_unique<TGestionListEdition>()),
      bZoomDemarrage(zoomDemarrage),
      ZoomCombo(zoomCombo),
      TypeRapportCombo(typeRapportCombo),
      DocumentXfer(std::make_unique<TImpAperExpDocumentXfer>()),
      EditionParam(editionParam),
      bOuvertureDialogue(ouvertureDialogue),
      bSansChargement(sansChargement),
      bEditionTemporaire(bEditionTemporaire_),
      _index_demande(indexTypeRapport) {
  wyq::Trace trace("TClientPrint::TClientPrint", "this", this);
  _init_nom_client(nomClient);
  Lecteur = std::make_unique<TGestionLectureYwnstoreEdition>();
  _init_main_window(parent);
  MakeChildren();
  Zoom = ZoomCombo ? ZoomFromText(ZoomCombo->GetText().c_str()) : 100;
  if (bSansChargement) return;
  if (indexTypeRapport != -1) ListEdition->IndexTypeRapport = indexTypeRapport;
  TraitementTypeDeRapport(true);
  SetRoot(ListEdition->Racine);
  GetDimPageEdition();
  if (editionParam) {
    bExportRtf = editionParam->enableExportRtf;
    bExportPdf = editionParam->enableExportPdf;
  }
  InitBtToutVoir();
}

TClientPrint::TClientPrint(OWL::TWindow* parent, ZelEditionParam* editionParam)
    : OWL::TWindowEx(parent),
      ListEdition(std::make_unique<TGestionListEdition>()),
      EditionParam(editionParam),
      bSelectionTypeRapport(true) {
  wyq::Trace trace("TClientPrint::TClientPrint", "this", this);
  Lecteur = std::make_unique<TGestionLectureYwnstoreEdition>();
  _init_main_window(parent);
  MakeChildren();
  TraitementTypeDeRapport(true);
  SetRoot(ListEdition->Racine);
  InitBtToutVoir();
  GetDimPageEdition();
}

void TClientPrint::_init_nom_client(const char* nomClient) {
  wyq::Trace trace("TClientPrint::_init_nom_client", "nomClient", nomClient);
  NomClient = (nomClient && *nomClient) ? nomClient : "Rapport";
}

void TClientPrint::_init_main_window(OWL::TWindow* parent) {
  wyq::Trace trace("TClientPrint::_init_main_window", "parent", parent);
  FenetrePrincipale = parent;
  // Hosted in a VCL process, the application's main window is not the
  // host's: the outputs stay owned by the parent.
  OWL::TApplication* app = GetApplication();
  if (app && !dynamic_cast<OWL::TAppOWLInVCL*>(app) && app->GetMainWindow()) FenetrePrincipale = app->GetMainWindow();
}

void TClientPrint::MakeChildren() {
  ListBox = new TListBoxPrint(this, 100, 0, 0, 0, 0, &vrdscreens::Module());
  PrevLayout = new TWindowPrevLayout(this);
  // The page area of the preview is dark blue (red 60, green 75, blue 130);
  // the report-type selection's window shows nothing.
  if (!bSelectionTypeRapport) PrevLayout->SetBkgndColor(0x824B3C);
}

TClientPrint::~TClientPrint() {
  wyq::Trace trace("TClientPrint::~TClientPrint");
  Destroy(0);
  VrdPrinter::GetInstance(nullptr).save_printer();
  if (bSauverEdition) SaveCompleteElementEdition();
  delete Printout;
  Printout = nullptr;
  delete ListBox;
  ListBox = nullptr;
  delete PreviewPage;
  PreviewPage = nullptr;
  delete PrevLayout;
  PrevLayout = nullptr;
  DocumentXfer.reset();
  LibereNomsReserves(0);
  // The engine forgets the report this window showed, wherever its tree
  // lies, and the document modules it loaded for it; its current report is
  // again the one of the window this one was made in.
  TElementPrn* const courante = ::GetRoot();
  if (courante == ListEdition->Racine) ::SetRoot(nullptr);
  ListEdition.reset();
  if (courante && !::GetRoot()) ::SetRoot(RacineDeLaFenetrePrecedente(this));
  Lecteur.reset();
  TPagesModulesManager::GetInstance()->ResetCache();
  TElementPrn::parentPrintExists = nullptr;
  TElementPrn::parentPrintParams = nullptr;
}

void TClientPrint::RemoveChild(OWL::TWindow* child) {
  wyq::Trace trace("TClientPrint::RemoveChild", "child", child);
  // The children are placed from the window's size, not by metrics of their
  // own: leaving, a child only leaves the children.
  OWL::TWindowEx::RemoveChild(child);
}

bool TClientPrint::IdleAction(int32_t idleCount) {
  wyq::Trace trace("TClientPrint::IdleAction", "idleCount", idleCount);
  if (idleCount != 0) return trace.result(false);
  const bool window = GetHandle() && OWL::GetWindowPtr(GetHandle());
  if (OWL::GetFocus() && !(Attr.Style & WS_CHILD) && window && GetMenu())
    OWL::SendMessage(this, WM_INITMENU, reinterpret_cast<intptr_t>(GetMenu()));
  OWL::TWindowEx::IdleAction(idleCount);
  return trace.result(false);
}

bool TClientPrint::EnableWindow(bool enable) {
  wyq::Trace trace("TClientPrint::EnableWindow", "enable", enable);
  if (!GetHandle()) return trace.result(false);
  return trace.result(OWL::TWindowEx::EnableWindow(enable));
}

void TClientPrint::SetupWindow() {
  wyq::Trace trace("TClientPrint::SetupWindow");
  OWL::TWindowEx::SetupWindow();
  TElementPrn::parentPrintExists = PrintExists();
  TElementPrn::parentPrintParams = &PrintParams;
  if (bSansChargement) return;
  // Without a printer there is nothing to lay the pages out on: the window
  // stays empty.
  if (!vrdscreens::ImprimantePrete()) return;
  PlaceChildren();
  if (ListBox) ListBox->Create();
  if (PrevLayout) PrevLayout->Create();
  ResetListeBoxEtChargementListeBox();
  SetBkgndColor(OWL::kLtGray);
  if (ListBox) OWL::SetFocus(ListBox->GetHandle());
  // The zoom combo waits for the zoomed layout.
  if (ZoomCombo) ZoomCombo->EnableWindow(false);
  CmPrintPreview();
  InPrintMode(true, EditionParam);
  if (ListBox) PositionnePremiereSelec(this, ListBox);
  if (bZoomDemarrage) CmZoom();
}

// The children's places: the list from 1 to 49 percent of the width, the
// page area from 50 percent to 2 pixels from the right edge (the whole client
// area when zoomed), both 2 pixels inside the top and bottom edges.
void TClientPrint::PlaceChildren() {
  const int32_t w = Attr.W, h = Attr.H;
  auto place = [](OWL::TWindowEx* child, int32_t x, int32_t y, int32_t cw, int32_t ch) {
    if (!child) return;
    if (child->GetHandle()) {
      child->SetWindowPos(x, y, cw, ch, 0);
    } else {
      child->Attr.X = x;
      child->Attr.Y = y;
      child->Attr.W = cw;
      child->Attr.H = ch;
    }
  };
  place(ListBox, w / 100, 2, w * 49 / 100 - w / 100, h - 4);
  if (bZoome)
    place(PrevLayout, 0, 0, w, h);
  else
    place(PrevLayout, w / 2, 2, w - 2 - w / 2, h - 4);
}

void TClientPrint::EvSize(uint32_t sizeType, const OWL::TSize& size) {
  wyq::Trace trace("TClientPrint::EvSize", "sizeType", sizeType, "size", size);
  PlaceChildren();
  ZoomInOrOut();
}

void TClientPrint::CmFermerApercu() {
  wyq::Trace trace("TClientPrint::CmFermerApercu");
  if (GetHandle()) InPrintMode(false, EditionParam);
}

std::string TClientPrint::NomSortie() const {
  wyq::Trace trace("TClientPrint::NomSortie");
  if (GetRoot() && !GetRoot()->GetName().empty()) return trace.result(GetRoot()->GetName());
  // A report without a name (a manual edition) goes by its owner window's title.
  if (FenetrePrincipale) return trace.result(FenetrePrincipale->GetWindowText());
  return trace.result(std::string());
}

void TClientPrint::MiseAJourTZelParam(TZelParam* PrnParams) {
  wyq::Trace trace("TClientPrint::MiseAJourTZelParam", "PrnParams", PrnParams);
  if (PrnParams) PrnParams->print_options = &PrintParams;
}

intptr_t TClientPrint::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  switch (msg) {
    case WM_KEYDOWN:
      EvKeyDown(static_cast<uint32_t>(wparam), static_cast<uint32_t>(lparam) & 0xFFFF,
                static_cast<uint32_t>(lparam) >> 16);
      return 0;
    case WM_SIZE:
      OWL::TWindowEx::WindowProc(msg, wparam, lparam);
      EvSize(static_cast<uint32_t>(wparam), OWL::SizeFromLParam(lparam));
      return 0;
    default: break;
  }
  const intptr_t base = OWL::TWindowEx::WindowProc(msg, wparam, lparam);
  switch (msg) {
    case OWL::WM_USER + 3000: return HandleZoomFromCombo(wparam);
    case OWL::WM_USER + 4000: return HandleConfigImprimante(wparam, lparam);
    case OWL::WM_USER + 4500: return HandleMiseEnPage(wparam, lparam);
    case OWL::WM_USER + 6000: return ReInitialisationApercu(wparam, lparam);
    default: return base;
  }
}

void TClientPrint::EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
  wyq::Trace trace("TClientPrint::EvKeyDown", "key", key, "repeatCount", repeatCount, "flags", flags);
  const auto lparam = static_cast<intptr_t>((flags << 16) | (repeatCount & 0xFFFF));
  if (GetHandle() && PrevLayout) OWL::SendMessage(PrevLayout, WM_KEYDOWN, static_cast<intptr_t>(key), lparam);
  OWL::TWindowEx::WindowProc(WM_KEYDOWN, static_cast<intptr_t>(key), lparam);
}

bool TClientPrint::EvChildNotify(int32_t id, uint32_t notifyCode) {
  if (id != 100) return OWL::TWindowEx::EvChildNotify(id, notifyCode);
  if (notifyCode == LBN_SELCHANGE) HandleSelChngFromListBox();
  if (notifyCode == LBN_DBLCLK) HandleDblClickFromListBox();
  return true;
}

namespace {
// The commands that would make the pages of an output again, or change what
// it holds, while it runs.
bool RefuseePendantSortie(int32_t id) {
  switch (id) {
    case 5005: case 5006: case 5010: case 5012: case 5014: case 5015: case 5018: case 5019: case 5024: case 5025:
    case 8021: case 8022: return true;
    default: return false;
  }
}
}  // namespace

void TClientPrint::EvCommandEnable(OWL::TCommandEnabler& ce) {
  if (SortieEnCours() && RefuseePendantSortie(ce.GetId())) {
    ce.Enable(false);
    return;
  }
  switch (ce.GetId()) {
    case 5005: CmActiverEdition(ce); break;
    case 5012: CmActiverExportRtf(ce); break;
    case 5025: CmActiverExportWPdf(ce); break;
    case 8004: CmActiverZoom(ce); break;
    case 8021: PPR_PrecedentEnable(ce); break;
    case 8022: PPR_SuivanteEnable(ce); break;
    case 5014: CmActiverDeSelect(ce); break;
    case 5015: CmActiverSelectDossierComplet(ce); break;
    case 5024: CmActiverRestaurerDefautSelection(ce); break;
    case 5016: CmActiverToutDevelopper(ce); break;
    case 5017: CmActiverToutRefermer(ce); break;
    case 5011: CmActiverFermerApercu(ce); break;
    default: break;
  }
}

void TClientPrint::CmExit() {
  wyq::Trace trace("TClientPrint::CmExit");
  if (HWND active = OWL::GetActiveWindow()) OWL::PostMessage(OWL::GetWindowPtr(active), WM_CLOSE);
}

intptr_t TClientPrint::ReInitialisationApercu(intptr_t line, intptr_t) {
  wyq::Trace trace("TClientPrint::ReInitialisationApercu", "line", line);
  // The report an output of the window writes stays shown: the combos show
  // it again.
  if (SortieEnCours()) {
    ChgtCBFromListBox2();
    return trace.result(0);
  }
  const int32_t index = TypeRapportCombo
                            ? static_cast<int32_t>(TypeRapportCombo->GetItemData(static_cast<int32_t>(line)))
                            : static_cast<int32_t>(line);
  // The engine knows the report type is changing until the list is filled again.
  struct ChgtRapport {
    TGestionLectureYwnstoreEdition& lecteur;
    explicit ChgtRapport(TGestionLectureYwnstoreEdition& l) : lecteur(l) { lecteur.SetChgtRapport(true); }
    ~ChgtRapport() { lecteur.SetChgtRapport(false); }
    ChgtRapport(const ChgtRapport&) = delete;
    ChgtRapport& operator=(const ChgtRapport&) = delete;
  } chgt(*Lecteur);
  ReinitialiseDonneesApercu();
  ReInitListeDoc(index);
  ResetListeBoxEtChargementListeBox();
  return trace.result(0);
}

void TClientPrint::EvCommand(int32_t id) {
  switch (id) {
    case 5005: CmImpression(); break;
    case 5006: CmPrintSetup(); break;
    case 5010: CmMiseEnPage(); break;
    case 5012: CmExportRtf(); break;
    case 5025: CmExportWPdf(); break;
    case 24310: CmExit(); break;
    case 8004: CmZoom(); break;
    case 8021: PPR_Precedent(); break;
    case 8022: PPR_Suivant(); break;
    case 5015: SelectDossierComplet(); break;
    case 5014: DeSelectDossier(); break;
    case 5024: RestaurerDefautSelection(); break;
    case 5016: ToutDevelopper(); break;
    case 5017: ToutRefermer(); break;
    case 5018: ToutVoir(); break;
    case 5019: VoirSelection(); break;
    default: break;
  }
}
