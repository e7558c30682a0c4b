/*
 * Runs the dialog in which the user edits the preferences of a report: ticks, titles, user pages
 * and report type. The dialog combines a list of the report tree, a combo of report types when
 * there are any, and a title editor laid over a list row. The preferences are written when OK
 * closes the dialog and before another report type is loaded; a failed write keeps the current one
 * in place. The client's root, the dialog's _root and the list's root must change together, and
 * rows are emptied before they are filled from a new root.
 */
#include "dialogs_OWL/ParamEditionDlg.h"

#include <initializer_list>
#include <optional>

#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/lignes_liste.h"
#include "dialogs_OWL/active_window.h"
#include "dialogs_OWL/module.h"
#include "dialogs_OWL/scripts.h"
#include "dialogs_OWL/trace_values.h"
#include "owl/message_loop.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdpagefmt/logger.h"
#include "wyq/trace.h"
#include "wyqmisc/wyqmisc.h"

namespace {

constexpr const char* kUnitParamEditionDlg = "src/dialogs_OWL/ParamEditionDlg";

constexpr const char* kNonEnregistrees = "Les préférences du rapport n'ont pas pu être enregistrées.";

// The report type the preferences edit is written into the data registry
// (its titles, ticks, order and user pages); the user is told when it could
// not be.
bool EcritPreferences(TClientPrint& client) {
  // Needs a client whose Lecteur and ListEdition are both set. On false the callers keep the
  // edited report on screen, so its changes are not lost.
  if (client.Lecteur->EcritureListeElementsPropriete(*client.ListEdition)) return true;
  vrd::log_error(kNonEnregistrees, VRD_WHERE(kUnitParamEditionDlg));
  WYQ_STATEMENT(kNonEnregistrees, 2, "");
  return false;
}

// Lists an element of the preferences and, for a chapter, its subtree
// right after it (chapters open expanded, documents collapsed).
struct AjouteElementProprietes {
  TListBoxParam* list;
  void operator()(TElementPrn* element, bool& continuer) const {
    wyq::Trace trace("AjouteElementProprietes::operator()", "element", element, "continuer", continuer);
    // An element that is not listed ends the walk here, so nothing below it is listed either.
    if (!list || !TListBoxParam::EstListe(element)) return;
    const int32_t row = list->AddString(element->SupprCaracEchappement());
    if (row < 0) return;
    list->SetItemData(row, reinterpret_cast<uintptr_t>(element));
    const bool chapter = element->GetType() == TElementPrn::CHAPITRE;
    // The flag has to match the rows present, because a double click reads it to choose between
    // inserting and removing rows.
    element->SetDeveloppe(chapter);
    if (chapter) PourChaqueEnfant(element, *this, true);
  }
};

bool IsChapitreOuDocument(const TElementPrn* e) {
  return e && (e->GetType() == TElementPrn::CHAPITRE || e->GetType() == TElementPrn::DOCUMENT);
}

// The frame drawn around the title editor.
constexpr OWL::TColor kCadreEditeur = 0x000000;

}  // namespace

TParamEditionDlg::TParamEditionDlg(OWL::TWindow* parent, int32_t resId, TClientPrint* client, OWL::TModule* module)
    : TDialogWqr(parent, resId, module), _client(client) {
  wyq::Trace trace("TParamEditionDlg::TParamEditionDlg", "parent", parent, "resId", resId, "client", client, "module",
                   module);
  if (const OWL::TDialogTemplate* dialog = module ? module->LoadDialog(static_cast<uint32_t>(resId)) : nullptr)
    UseTemplate(*dialog);
  if (_client) {
    // The report type is set up first, and only then are the root and the types read from the
    // client. Without a client, or without types, _types stays null and no combo is made, which is
    // why later code tests both.
    _client->ReInitTypeDeRapportPropriete(0);
    _root = _client->GetRoot();
    _types = _client->ListEdition->ListeTypes;
  }
  auto bouton = [this](int32_t id, int32_t glyph, bool isDefault = false) {
    return std::make_unique<TGlyphButtonTessaly>(this, id, glyph, isDefault);
  };
  _ok = bouton(OWL::IDOK, 0, true);
  _annule = bouton(OWL::IDCANCEL, 0);
  _coche_tout = bouton(IDC_CHECK_ALL, 3010);
  _decoche_tout = bouton(IDC_UNCHECK_ALL, 3011);
  _developpe = bouton(IDC_EXPAND, 3012);
  _referme = bouton(IDC_COLLAPSE, 3013);
  for (TGlyphButtonTessaly* b : {_coche_tout.get(), _decoche_tout.get(), _developpe.get(), _referme.get()})
    b->DisableTransfer();
  // The preferences list the report types without the mark of the personalised ones.
  if (_types) {
    _combo = std::make_unique<TComboBoxGadget1>(this, IDC_TYPE_RAPPORT, 32, module, 0, 10, true);
    _combo->DisableTransfer();
    PlaceControl(*_combo, IDC_TYPE_RAPPORT);
  }
  _liste = std::make_unique<TListBoxParam>(this, _root, _client, IDC_LISTE, module, 1);
  _liste->DisableTransfer();
  _liste->SetDialog(this);
  PlaceControl(*_liste, IDC_LISTE);
  _titre = bouton(IDC_TITRE, 0);
  _nouvelle_page = bouton(IDC_NOUVELLE_PAGE, 0);
  _supprime_page = bouton(IDC_SUPPRIMER_PAGE, 0);
  _par_defaut = bouton(IDC_PAR_DEFAUT, 0);
  // Built after the list, because it keeps a pointer to the list and takes the list's font in its
  // constructor.
  _editeur = std::make_unique<TEditList>(this, _liste.get(), IDC_EDITEUR, 60, module);
  SetOption(true);
}

TParamEditionDlg::~TParamEditionDlg() { wyq::Trace trace("TParamEditionDlg::~TParamEditionDlg"); }

int32_t TParamEditionDlg::Execute() {
  wyq::Trace trace("TParamEditionDlg::Execute");
  Create();  // runs SetupWindow
  {
    // The guard covers only this block, so it has ended before the result is read.
    const ActiveWhileRunning active(*this);
    OWL::RunDry();  // the buttons take their enablers' states before the user acts
    vrdscreens::dialogs::RunScript(*this);
    // A window that still exists here was closed by neither CmOk nor CmCancel; IDCANCEL makes the
    // caller treat the run as cancelled.
    if (IsCreated()) Destroy(OWL::IDCANCEL);  // the window's close box
  }
  const int32_t result = GetRetval();
  trace.result(result);
  return result;
}

void TParamEditionDlg::SetupWindow() {
  wyq::Trace trace("TParamEditionDlg::SetupWindow");
  TDialogWqr::SetupWindow();  // the template starts the combo hidden
  _liste->Create();
  _editeur->Create();
  if (_types && _client) {
    ShowControl(IDC_TYPE_RAPPORT, true);
    _client->ListEdition->IndexTypeRapport = 0;
    _combo->Create();
    if (_combo->IsCreated()) {
      // The combo is first filled from the first report type, and its first line then shows which
      // type is really available.
      _client->SetRoot(_types->GetFirstChild());
      _combo->SetElements(_client->GetRoot(), _types);
      // A first report type hidden by the configuration is not edited: the
      // first one listed is.
      const int32_t premier = _combo->GetCount() > 0 ? static_cast<int32_t>(_combo->GetItemData(0)) : 0;
      // If type 0 is hidden and the first line carries 1, the client's index, the combo, _root and
      // the list's root all move to type 1. With 0 they are already right.
      if (premier != 0) {
        _client->ListEdition->IndexTypeRapport = premier;
        _client->ReInitTypeDeRapportPropriete(premier);
        _combo->SetElements(_client->GetRoot(), _types);
        _root = _client->GetRoot();
        _liste->SetRoot(_root);
      }
    }
  }
  KLB::CentrerFenetreInMainWindow(this);
  // Filled last, once the report type and its root are settled.
  RemplirListBoxEdition();
}

// Adds rows without emptying the list, so a caller that refills it must call Vide first or each
// element would appear twice.
void TParamEditionDlg::RemplirListBoxEdition() {
  wyq::Trace trace("TParamEditionDlg::RemplirListBoxEdition");
  if (!_liste->IsCreated()) return;
  PourChaqueEnfant(_root, AjouteElementProprietes{_liste.get()}, true);
  _liste->SetSelIndex(0);
  _liste->SetFocus();
}

intptr_t TParamEditionDlg::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  if (msg == WM_TYPE_RAPPORT_COMBO) return HandleChgtTypeRapport(wparam);
  if (msg == WM_MOUSEMOVE) {
    // EvMouseMove passes the message to the base class itself, so it must not be forwarded a
    // second time below.
    EvMouseMove(static_cast<uint32_t>(wparam), OWL::PointFromLParam(lparam));
    return 0;
  }
  return TDialogWqr::WindowProc(msg, wparam, lparam);
}

bool TParamEditionDlg::EvChildNotify(int32_t id, uint32_t notifyCode) {
  if (id != IDC_LISTE || notifyCode != LBN_DBLCLK) return TDialogWqr::EvChildNotify(id, notifyCode);
  HandleDblClickFromListBox();
  return true;
}

// During an edit the editor takes the mouse capture when the pointer enters its rectangle and
// gives it up when the pointer leaves. The editor's own EvMouseMove does the release while it
// holds the capture, since the moves then go to it.
void TParamEditionDlg::EvMouseMove(uint32_t modKeys, const OWL::TPoint& point) {
  wyq::Trace trace("TParamEditionDlg::EvMouseMove", "modKeys", modKeys, "point", point);
  TDialogWqr::WindowProc(WM_MOUSEMOVE, modKeys, OWL::MakePointLParam(point));
  if (!_editeur->Editing()) return;
  if (!_editeur->Place().Contains(point)) {
    _editeur->LacheCapture();
  } else if (OWL::GetCapture() != _editeur->GetHandle()) {
    OWL::SetCapture(_editeur->GetHandle());
  }
}

// With OK as the default button, Enter during an edit leads to CmOk, which stores the title
// instead of closing the dialog.
void TParamEditionDlg::BoutonOkParDefaut() {
  wyq::Trace trace("TParamEditionDlg::BoutonOkParDefaut");
  _titre->SetDefault(false);
  _ok->SetDefault(true);
}

OWL::TRect TParamEditionDlg::LigneDansDialogue(int32_t line) const {
  OWL::TRect r;
  // The row's rectangle is relative to the list and is shifted by the list's place in the dialog:
  // with the list at (10, 40), a row at (0, 32, 200, 48) becomes (10, 72, 210, 88). A line without
  // a rectangle gives an empty one.
  if (_liste->GetItemRect(line, r) < 0) return {};
  return {r.left + _liste->Attr.X, r.top + _liste->Attr.Y, r.right + _liste->Attr.X, r.bottom + _liste->Attr.Y};
}

// Title and page commands wait for this, since a drag or an open editor still refers to rows they
// would change.
bool TParamEditionDlg::Inactif() const { return !_liste->Dragging() && !_editeur->Editing(); }

bool TParamEditionDlg::CmOkEnable() const {
  wyq::Trace trace("TParamEditionDlg::CmOkEnable");
  return trace.result(_liste->GetCount() > 0);
}

bool TParamEditionDlg::CmListeEnable() const {
  wyq::Trace trace("TParamEditionDlg::CmListeEnable");
  return trace.result(_liste->GetCount() > 0 && !_editeur->Editing());
}

bool TParamEditionDlg::CmTitreEnable() const {
  wyq::Trace trace("TParamEditionDlg::CmTitreEnable");
  return trace.result(IsChapitreOuDocument(_liste->ElementAt(_liste->GetSelIndex())) && Inactif());
}

bool TParamEditionDlg::CmNouvellePageEnable() const {
  wyq::Trace trace("TParamEditionDlg::CmNouvellePageEnable");
  return trace.result(_liste->PeutAjouterPage() && Inactif());
}

bool TParamEditionDlg::CmSupprimerPageEnable() const {
  wyq::Trace trace("TParamEditionDlg::CmSupprimerPageEnable");
  return trace.result(_liste->PeutSupprimerPage() && Inactif());
}

bool TParamEditionDlg::CmParDefautEnable() const {
  wyq::Trace trace("TParamEditionDlg::CmParDefautEnable");
  const TElementPrn* root = _client ? _client->GetRoot() : nullptr;
  return trace.result(root && root->IsPersonalisedFactory() && !_editeur->Editing());
}

void TParamEditionDlg::EvCommandEnable(OWL::TCommandEnabler& ce) {
  switch (ce.GetId()) {
    case OWL::IDOK: ce.Enable(CmOkEnable()); break;
    case IDC_UNCHECK_ALL: case IDC_CHECK_ALL: case IDC_EXPAND: case IDC_COLLAPSE: ce.Enable(CmListeEnable()); break;
    case IDC_TITRE: ce.Enable(CmTitreEnable()); break;
    case IDC_NOUVELLE_PAGE: ce.Enable(CmNouvellePageEnable()); break;
    case IDC_SUPPRIMER_PAGE: ce.Enable(CmSupprimerPageEnable()); break;
    case IDC_PAR_DEFAUT: ce.Enable(CmParDefautEnable()); break;
    default: break;
  }
}

void TParamEditionDlg::EvCommand(int32_t id) {
  // The enabled state is checked again before acting, so a command that is disabled does nothing
  // however it arrives.
  if (!IsCommandEnabled(id)) return;
  switch (id) {
    case OWL::IDOK: CmOk(); break;
    case OWL::IDCANCEL: CmCancel(); break;
    case IDC_CHECK_ALL:
    case IDC_UNCHECK_ALL:
      if (_editeur->Editing()) _editeur->AnnuleEdition();
      _liste->CheckAllItems(id == IDC_CHECK_ALL);
      break;
    case IDC_DEFAUT_SELECTION:
      if (_editeur->Editing()) _editeur->AnnuleEdition();
      if (_client) _client->RestaurerDefautSelection();
      break;
    case IDC_EXPAND:
    case IDC_COLLAPSE:
      // The editor sits at a fixed place in the dialog while these commands move the rows under
      // it, so an open edit is dropped first, along with the text typed.
      if (_editeur->Editing()) _editeur->AnnuleEdition();
      if (id == IDC_EXPAND) _liste->ToutDevelopper();
      else _liste->ToutRefermer();
      break;
    case IDC_TITRE: _editeur->DebutEdition(); break;
    case IDC_NOUVELLE_PAGE: _liste->AjoutePage(); break;
    case IDC_SUPPRIMER_PAGE: _liste->SupprimePage(); break;
    case IDC_PAR_DEFAUT: ParDefaut(); break;
    default: break;
  }
}

void TParamEditionDlg::HandleDblClickFromListBox() {
  wyq::Trace trace("TParamEditionDlg::HandleDblClickFromListBox");
  const int32_t line = _liste->GetSelIndex();
  TElementPrn* element = _liste->ElementAt(line);
  if (!element) return;
  // The flag still holds the state before the click, so its opposite is the action wanted.
  const bool expand = !element->GetDeveloppe();
  {
    // The lines put in go at the end while the ones below are set aside.
    std::optional<vrdscreens::SuiteMiseDeCote> suite;
    // Lives until the end of the block, before the flag changes and the list repaints. A collapse
    // leaves it empty.
    if (expand) suite.emplace(*_liste, line);
    // Passed by reference, so it carries the insertion point from one child to the next.
    int32_t position = line;
    PourChaqueEnfant(element, DeveloppeElementParam{_liste.get(), element->GetIndentLevel(), position, expand}, true);
  }
  element->SetDeveloppe(expand);
  _liste->Invalidate(true);
}

intptr_t TParamEditionDlg::HandleChgtTypeRapport(intptr_t line) {
  wyq::Trace trace("TParamEditionDlg::HandleChgtTypeRapport", "line", line);
  // A title typed goes to its element before the list is written; an edit
  // that cannot be stored (no title typed) is given up with the list it
  // was opened on.
  if (_editeur->Editing()) {
    _editeur->ValideEdition();
    // After a stored title there is nothing left to close; after an empty one, this is the call
    // that closes the editor.
    _editeur->AnnuleEdition();
  }
  if (_client) {
    // The combo's line gives the report type through its data: the types the
    // configuration hides are not listed.
    const int32_t index =
        _combo ? static_cast<int32_t>(_combo->GetItemData(static_cast<int32_t>(line))) : static_cast<int32_t>(line);
    // The write comes before the index changes and the type is loaded again, so it takes the list
    // as the user left it. If it fails, the combo is filled again from the unchanged root, as its
    // line has already moved.
    if (!EcritPreferences(*_client)) {
      // Nothing written: the report type edited stays, with its changes.
      if (_combo && _combo->IsCreated()) _combo->SetElements(_client->GetRoot(), _types);
      return trace.result(0);
    }
    _client->ListEdition->IndexTypeRapport = index;
    _client->ReInitTypeDeRapportPropriete(index);
    if (_combo && _combo->IsCreated()) _combo->SetElements(_client->GetRoot(), _types);
    _client->RecreeListeIniPrincipalChgtTypeRapport();
  }
  // The list shows the client's report from now on (the engine's current
  // report, unless host code run meanwhile made windows of its own).
  _root = _client ? _client->GetRoot() : ::GetRoot();
  _liste->SetRoot(_root);
  if (_liste->IsCreated()) {
    // The old rows point to elements of the previous root, so they go before the new ones are
    // added.
    _liste->Vide();
    RemplirListBoxEdition();
    _liste->SetSelIndex(0);
    _liste->SetFocus();
  }
  return trace.result(0);
}

void TParamEditionDlg::ParDefaut() {
  wyq::Trace trace("TParamEditionDlg::ParDefaut");
  if (!_client) return;
  if (_client->GetRoot()) {
    // A null result leaves the current root in place, and the list is then filled again from that
    // one.
    if (TElementPrn* root = _client->ReinitRapportArborescence()) {
      _root = root;
      _liste->SetRoot(root);
      if (_combo && _combo->IsCreated()) _combo->SetElements(root, _types);
    }
  }
  _liste->Vide();  // the list is filled again from the start
  // Redraw is off for the whole dialog while the rows are added, and one Invalidate paints the
  // result.
  WindowProc(WM_SETREDRAW, 0, 0);
  RemplirListBoxEdition();
  WindowProc(WM_SETREDRAW, 1, 0);
  Invalidate(true);
}

void TParamEditionDlg::CmOk() {
  wyq::Trace trace("TParamEditionDlg::CmOk");
  // While a title is being edited, OK only stores it and the dialog stays open; a second OK writes
  // the preferences and closes. With an empty title the editor stays open as well.
  if (_editeur->Editing()) {
    _editeur->ValideEdition();
    return;
  }
  // The list is written into the data registry as the dialog closes; when it
  // cannot be, the user is told and the dialog stays open on the changes.
  if (_client && !EcritPreferences(*_client)) return;
  Destroy(OWL::IDOK);
}

void TParamEditionDlg::CmCancel() {
  wyq::Trace trace("TParamEditionDlg::CmCancel");
  if (_liste->Modified()) {
    // Changing the report type has already written the type left behind, so cancelling concerns
    // only the one now shown, and the message names it when the combo has a current entry.
    std::string text = "Seules les modifications liées au rapport  ";
    if (_combo && _combo->Current()) text += "\"" + _combo->GetNomSelection() + "\" ";
    text += "sont annulées";
    WYQ_STATEMENT(text, 1, "Attention");
  }
  // Cancel during an edit gives up the title only; the dialog itself closes at the next one.
  if (_editeur->Editing()) {
    _editeur->AnnuleEdition();
    return;
  }
  Destroy(OWL::IDCANCEL);
}

TEditList::TEditList(TParamEditionDlg* dialog, TListBoxParam* list, int32_t resId, uint32_t textLimit,
                     OWL::TModule* module)
    : OWL::TEdit(dialog, resId, textLimit, module), _list(list) {
  wyq::Trace trace("TEditList::TEditList", "dialog", dialog, "list", list, "resId", resId, "textLimit", textLimit,
                   "module", module);
  Attr.Style = WS_CHILD | WS_TABSTOP;  // hidden and borderless until a title is edited
  // Titles are typed in the list's font.
  if (OWL::TFont* font = _list ? _list->Font() : nullptr) SetWindowFont(font, false);
}

// The cast holds because the constructor accepts only a TParamEditionDlg as parent.
TParamEditionDlg& TEditList::Dialogue() const { return *static_cast<TParamEditionDlg*>(GetParentO()); }

void TEditList::DebutEdition() {
  wyq::Trace trace("TEditList::DebutEdition");
  const int32_t line = _list->GetSelIndex();
  TElementPrn* element = _list->ElementAt(line);
  if (!IsChapitreOuDocument(element)) return;
  // Kept for the whole edit, so the title reaches this element even if another row is selected
  // before it is stored.
  _element = element;
  Dialogue().BoutonOkParDefaut();
  SetText(element->GetName());
  // Over the line's text, after its indentation and glyph.
  const OWL::TRect r = ApresGlyphe(line, *element);
  // If the text area runs from 46 to 210 across and 72 to 88 down, the editor goes to (50, 74)
  // with a width of 159 and a height of 14.
  const int32_t left = r.left + 4;
  const int32_t top = r.top + 2;
  SetWindowPos(left, top, r.right - 1 - left, r.bottom - top, SWP_NOACTIVATE);
  Attr.Style |= WS_VISIBLE;
  SetFocus();
  // In an edit control, 0 to -1 selects the whole text, so typing replaces the old title.
  SetSelection(0, -1);
  // Set last: until then the focus and mouse handlers treat the editor as closed, and nothing is
  // stored while it opens.
  _editing = true;
}

OWL::TRect TEditList::ApresGlyphe(int32_t line, const TElementPrn& element) const {
  OWL::TRect r = Dialogue().LigneDansDialogue(line);
  // One step per level plus one for the glyph: at depth 1 with an 18-pixel strip, the text area
  // starts 36 pixels into the row.
  r.left += (element.GetIndentLevel() + 1) * _list->StripWidth();
  return r;
}

void TEditList::LacheCapture() {
  // Releases the capture only when the editor holds it, so another window's capture is left alone.
  if (GetHandle() && OWL::GetCapture() == GetHandle()) OWL::ReleaseCapture();
}

void TEditList::Masque() {
  // Cleared before the callers move the focus to the list; otherwise EvKillFocus would try to
  // store the title a second time.
  _editing = false;
  _element = nullptr;
  Attr.Style &= ~uint32_t{WS_VISIBLE};
  SetText("");
}

void TEditList::ValideEdition() {
  wyq::Trace trace("TEditList::ValideEdition");
  LacheCapture();
  if (!_editing) return;
  if (GetText().empty()) return;  // an empty title is not stored; the editor stays open
  // The title goes to the element the editor was opened on, wherever the
  // selection went meanwhile.
  TElementPrn* element = _element;
  element->SetTitre(GetText());
  const int32_t line = _list->LigneDe(element);
  // An element with no row at the moment still gets its title; only the row update is skipped.
  if (line >= 0) {
    // The row's text is changed by deleting and inserting it at the same index. The new row starts
    // without its element, so the item data has to be set again.
    _list->DeleteString(line);
    const int32_t row = _list->InsertString(element->SupprCaracEchappement(), line);
    if (row >= 0) _list->SetItemData(row, reinterpret_cast<uintptr_t>(element));
  }
  // Comes after the last use of the typed text, since it clears both the text and _element.
  Masque();
  _list->Invalidate(true);
  // Deleting the row can drop the selection, so it is set again on the same line.
  if (line >= 0) _list->SetSelIndex(line);
  _list->SetModified();
  _list->SetFocus();
}

// Closes the editor without touching the element, so the old title stays, and the list is not
// marked as modified.
void TEditList::AnnuleEdition() {
  wyq::Trace trace("TEditList::AnnuleEdition");
  LacheCapture();
  if (!_editing) return;
  Masque();
  _list->Invalidate(true);
  _list->SetFocus();
}

intptr_t TEditList::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  switch (msg) {
    case WM_MOUSEMOVE: EvMouseMove(static_cast<uint32_t>(wparam), OWL::PointFromLParam(lparam)); return 0;
    case WM_KILLFOCUS: EvKillFocus(); return 0;
    // The paint message carries its device context in the first parameter, and EvPaint does the
    // whole painting without the base class.
    case WM_PAINT: EvPaint(reinterpret_cast<HDC>(wparam)); return 0;
    default: return OWL::TWindowEx::WindowProc(msg, wparam, lparam);
  }
}

void TEditList::EvMouseMove(uint32_t modKeys, const OWL::TPoint& point) {
  wyq::Trace trace("TEditList::EvMouseMove", "modKeys", modKeys, "point", point);
  OWL::TWindowEx::WindowProc(WM_MOUSEMOVE, modKeys, OWL::MakePointLParam(point));
  // With the capture held, the editor also receives moves outside its own area; letting go there
  // returns the mouse to the other controls.
  if (_editing && !GetClientRect().Contains(point)) LacheCapture();
}

void TEditList::EvKillFocus() {
  wyq::Trace trace("TEditList::EvKillFocus");
  // Losing the focus during an edit stores the title, just as OK does. An empty title is not
  // stored and the editor stays open.
  if (_editing) {
    ValideEdition();
    return;
  }
  OWL::TWindowEx::WindowProc(WM_KILLFOCUS, 0, 0);
  LacheCapture();
}

void TEditList::EvPaint(HDC dc) {
  wyq::Trace trace("TEditList::EvPaint", "dc", dc);
  auto* target = dynamic_cast<OWL::TRecordingDC*>(dc);
  // Painting is done only on a recording context; with any other context nothing is drawn.
  if (!target) return;
  // The editor lies over the line of the element it edits.
  const int32_t line = _element ? _list->LigneDe(_element) : _list->GetSelIndex();
  TElementPrn* element = _list->ElementAt(line);
  const OWL::TRect place = Place();
  if (element) {
    // The line's text under the editor is cleared from after its glyph.
    OWL::TRect r = ApresGlyphe(line, *element);
    // The cleared area starts at the corner of the frame: the editor is placed 4 pixels right and
    // 2 down from the text area, and the frame is drawn one pixel outside it.
    r.left += 3;
    r.top += 1;
    target->FillRect(r, OWL::kSysWindow);
  }
  // The edit control's own painting, in its font.
  if (const OWL::TFont* font = GetWindowFont()) target->SelectObject(*font);
  target->TextOut(place.left, place.top, GetText());
  // Drawn last, so that neither the cleared background nor the text covers it.
  if (element) target->FrameRect({place.left - 1, place.top - 1, place.right, place.bottom}, kCadreEditeur);
}

void LanceParamEditionDlg(TClientPrint* client) {
  wyq::Trace trace("LanceParamEditionDlg", "client", client);
  if (!client) return;
  OWL::TWindow* parent = client->GetParentO();
  if (OWL::TApplication* app = client->GetApplication()) {
    // The application's main window is preferred as parent, and the client's own parent serves
    // when there is none.
    if (app->GetMainWindow()) parent = app->GetMainWindow();
  }
  // Without a parent or a report loaded in the client there is nothing to edit, and the dialog is
  // not built.
  if (!parent || !client->GetRoot()) return;
  TParamEditionDlg dialog(parent, 2050, client, &vrdscreens::Module());
  // OK wrote the list as it closed the dialog.
  if (dialog.Execute() != OWL::IDOK) client->bSauverEdition = false;
}
