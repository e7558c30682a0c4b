// The printed-file preferences dialog 2050 "Préférences / Dossier imprimé":
// the report tree of one report type with its check marks, titles, order
// and user pages, edited in place through its list; on OK the launcher
// writes the list into the data registry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/Lboxparam.h"
#include "owl/edit.h"
#include "wyqctrl/wyqctrl.h"

class TParamEditionDlg;

// The borderless title editor laid over the selected line: control `resId`
// of the dialog, holding at most `textLimit` - 1 characters.
class TEditList : public OWL::TEdit {
 public:
  TEditList(TParamEditionDlg* dialog, TListBoxParam* list, int32_t resId, uint32_t textLimit, OWL::TModule* module);
  void DebutEdition();
  void ValideEdition();
  void AnnuleEdition();
  // Response table: WM_MOUSEMOVE, WM_KILLFOCUS, WM_PAINT.
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  void EvMouseMove(uint32_t modKeys, const OWL::TPoint& point);
  void EvKillFocus();
  void EvPaint(HDC dc);
  bool Editing() const { return _editing; }
  // Releases the mouse capture the editor holds; a capture another window
  // holds (the list's, while it drags) stays with it.
  void LacheCapture();
  // Where the editor lies in the dialog's client area.
  OWL::TRect Place() const { return GetWindowRect(); }

 private:
  // Hides the editor and empties it.
  void Masque();
  // Line `line` of the list in the dialog's client area, from after its
  // element's indentation and glyph.
  OWL::TRect ApresGlyphe(int32_t line, const TElementPrn& element) const;
  // The dialog the editor lies in (its parent).
  TParamEditionDlg& Dialogue() const;
  TListBoxParam* _list;
  bool _editing = false;
  // The element whose title is being edited.
  TElementPrn* _element = nullptr;
};

class TParamEditionDlg : public TDialogWqr {
 public:
  enum : int32_t {
    IDC_CHECK_ALL = 1026, IDC_UNCHECK_ALL = 1025, IDC_EXPAND = 5016, IDC_COLLAPSE = 5017, IDC_DEFAUT_SELECTION = 5024,
    IDC_TYPE_RAPPORT = 2068, IDC_LISTE = 1136, IDC_TITRE = 2064, IDC_NOUVELLE_PAGE = 2066,
    IDC_SUPPRIMER_PAGE = 2067, IDC_PAR_DEFAUT = 1051, IDC_EDITEUR = 2065
  };

  TParamEditionDlg(OWL::TWindow* parent, int32_t resId, TClientPrint* client, OWL::TModule* module);
  ~TParamEditionDlg() override;

  int32_t Execute();
  void SetupWindow() override;
  // Response table: the buttons' commands, the list's double click, the
  // report-type combo's message, the mouse moves; the buttons' enablers.
  void EvCommand(int32_t id) override;
  bool EvChildNotify(int32_t id, uint32_t notifyCode) override;
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  // What the enabler of `ce`'s command says (a command without one stays
  // enabled).
  void EvCommandEnable(OWL::TCommandEnabler& ce) override;
  // Command enablers: OK; the list commands (check, uncheck, expand and
  // collapse all); "Changer le titre", "Nouvelle page", "Supprimer page"
  // and "Par défaut".
  bool CmOkEnable() const;
  bool CmListeEnable() const;
  bool CmTitreEnable() const;
  bool CmNouvellePageEnable() const;
  bool CmSupprimerPageEnable() const;
  bool CmParDefautEnable() const;
  // While a title is edited the mouse capture goes to the editor as long as
  // the pointer is over it.
  void EvMouseMove(uint32_t modKeys, const OWL::TPoint& point);
  void CmOk() override;
  void CmCancel() override;
  void RemplirListBoxEdition();
  void HandleDblClickFromListBox();
  intptr_t HandleChgtTypeRapport(intptr_t line);
  void ParDefaut();

  TListBoxParam& Liste() { return *_liste; }
  TEditList& Editeur() { return *_editeur; }
  TComboBoxGadget1* Combo() const { return _combo.get(); }
  // A line of the list, in the dialog's client area.
  OWL::TRect LigneDansDialogue(int32_t line) const;
  // While a title is edited, OK has the default look, not "Changer le titre".
  void BoutonOkParDefaut();

 private:
  // Neither a drag nor a title edit is in progress.
  bool Inactif() const;
  std::unique_ptr<TListBoxParam> _liste;
  std::unique_ptr<TEditList> _editeur;
  TElementPrn* _root = nullptr;
  TElementPrn* _types = nullptr;
  TClientPrint* _client;
  std::unique_ptr<TGlyphButtonTessaly> _coche_tout, _decoche_tout, _developpe, _referme;
  std::unique_ptr<TGlyphButtonTessaly> _titre, _nouvelle_page, _supprime_page, _ok, _annule;
  std::unique_ptr<TComboBoxGadget1> _combo;
  std::unique_ptr<TGlyphButtonTessaly> _par_defaut;
};

// Runs the preferences dialog on `client`; its OK writes the list into the
// registry, anything else keeps the client from saving its edition.
void LanceParamEditionDlg(TClientPrint* client);
