// The print client window: its children, set-up, tear-down and messages.
#include <charconv>
#include <cstring>
#include <string>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/PrevLayout.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/Prviewcl.h"
#include "dialogs_OWL/ToolBarPrint.h"
#include "dialogs_OWL/module.h"
#include "vrdscreens/VrdPrinter.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/trace.h"

namespace {
// Set while a print client window has been set up.
bool g_parent_print_exists = true;
}  // namespace

int32_t TClientPrint::ZoomFromText(const char* text) {
  if (!text) return 100;
  const size_t length = strnlen(text, 9);
  int32_t zoom = 0;
  const auto result = std::from_chars(text, text + length, zoom);
  if (result.ec != std::errc() || result.ptr != text + length) return 100;
  return (zoom < 10 || zoom > 500) ? 100 : zoom;
}

TClientPrint::TClientPrint(OWL::TWindow* parent, bool bEditionTemporaire_, const char* zoomText,
                           ZelEditionParam* editionParam, bool zoomDemarrage, const char* nomClient,
                           bool ouvertureDialogue, bool sansChargement)
    : OWL::TWindowEx(parent),
      bEditionTemporaire(bEditionTemporaire_),
      bOuvertureDialogue(ouvertureDialogue),
      bSansChargement(sansChargement) {
  wyq::Trace trace("TClientPrint::TClientPrint", "this", this);
  EditionParam = editionParam;
  bZoomDemarrage = zoomDemarrage;
  NomClient = (nomClient && *nomClient) ? nomClient : "Rapport";
  MakeChildren(parent);
  Zoom = ZoomFromText(zoomText);
  if (bSansChargement) return;
  if (editionParam) {
    bExportRtf = editionParam->enableExportRtf;
    bExportPdf = editionParam->enableExportPdf;
  }
  // Without a list of report types every document is shown.
  SetPositionBoutonToutVoir(1);
}

TClientPrint::TClientPrint(OWL::TWindow* parent, ZelEditionParam* editionParam) : OWL::TWindowEx(parent) {
  wyq::Trace trace("TClientPrint::TClientPrint", "this", this);
  EditionParam = editionParam;
  bSelectionTypeRapport = true;
  MakeChildren(parent);
  SetPositionBoutonToutVoir(1);
}

void TClientPrint::MakeChildren(OWL::TWindow* parent) {
  _options.flags[1] = true;  // Color
  _options.flags[2] = true;  // EcritureTrame
  FenetrePrincipale = parent;
  if (OWL::TApplication* app = GetApplication(); app && app->GetMainWindow()) FenetrePrincipale = app->GetMainWindow();
  ListBox = new TListBoxPrint(this, 100, 0, 0, 0, 0, &vrdscreens::Module());
  PrevLayout = new TWindowPrevLayout(this);
}

TClientPrint::~TClientPrint() {
  wyq::Trace trace("TClientPrint::~TClientPrint");
  Destroy(0);
  // The printer choice outlives the window (only a client window made with
  // its children has a session printer to keep).
  if (PrevLayout) VrdPrinter::GetInstance(nullptr).save_printer();
  delete Printout;
  delete ListBox;
  delete PreviewPage;
  delete PrevLayout;
  TElementPrn::parentPrintExists = nullptr;
  TElementPrn::parentPrintParams = nullptr;
}

void TClientPrint::SetupWindow() {
  wyq::Trace trace("TClientPrint::SetupWindow");
  OWL::TWindowEx::SetupWindow();
  TElementPrn::parentPrintExists = &g_parent_print_exists;
  TElementPrn::parentPrintParams = &_options;
  if (bSansChargement) return;
  EvSize();
  if (ListBox) ListBox->Create();
  if (PrevLayout) PrevLayout->Create();
  ResetListeBoxEtChargementListeBox();
  CmPrintPreview();
  InPrintMode(true, EditionParam);
  if (ListBox) PositionnePremiereSelec(this, ListBox);
  if (bZoomDemarrage) CmZoom();
}

// The children's places: the list from 1 to 49 percent of the width, the
// page area from 50 percent to 2 pixels from the right edge (the whole client
// area when zoomed), both 2 pixels inside the top and bottom edges.
void TClientPrint::EvSize() {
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
  if (GetHandle() && PreviewPage) ZoomInOrOut();
}

void TClientPrint::CmFermerApercu() {
  wyq::Trace trace("TClientPrint::CmFermerApercu");
  if (GetHandle()) InPrintMode(false, EditionParam);
}

std::string TClientPrint::NomSortie() const {
  if (GetRoot() && !GetRoot()->GetName().empty()) return GetRoot()->GetName();
  return {};
}

void TClientPrint::MiseAJourTZelParam(TZelParam* PrnParams) {
  if (PrnParams) PrnParams->print_options = &_options;
}

intptr_t TClientPrint::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  if (msg == WM_COMMAND && (wparam & 0xFFFF) == 100) {
    const uint32_t code = static_cast<uint32_t>(wparam) >> 16;
    if (code == LBN_SELCHANGE) HandleSelChngFromListBox();
    if (code == LBN_DBLCLK) HandleDblClickFromListBox();
    return OWL::TWindowEx::WindowProc(msg, wparam, lparam);
  }
  if (msg == WM_KEYDOWN && GetHandle() && PrevLayout) OWL::SendMessage(PrevLayout, msg, wparam, lparam);
  if (msg == OWL::WM_USER + 3000) {
    OWL::TWindowEx::WindowProc(msg, wparam, lparam);
    return HandleZoomFromCombo(wparam);
  }
  return OWL::TWindowEx::WindowProc(msg, wparam, lparam);
}

void TClientPrint::EvCommand(int32_t id) {
  switch (id) {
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
