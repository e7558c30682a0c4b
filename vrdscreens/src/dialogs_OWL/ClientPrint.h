// The part of the print client window that the print-out and the document
// tree read: the print options handed to document modules through the
// parameter block, the report being previewed, and the calls the tree makes
// when its selection or check marks change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs_OWL/habillage_sorties.h"
#include "owl/controls.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/lecture_ywnstore.h"

class TListBoxPrint;
class TWindowPrevLayout;
class TBigPreviewPage;
class TMDIPrintOut;
class TPagePrn;
class TWyqMailer;
class TApercuVRDForm;
class TComboBoxGadget;
class TComboBoxGadget1;
class ZelEditionParam;
struct TImpAperExpDocumentXfer;
namespace OWL {
class TComboBox;
}

class TClientPrint : public OWL::TWindowEx {
 public:
  // The client window of the preview: the document list (child 100) on the
  // left, the page area on the right. The zoom starts at the zoom combo's
  // percentage (100 without a combo); the report-type combo follows the
  // report shown (both null outside the preview). With `sansChargement`
  // nothing is filled. A report-type index other than -1 is the report
  // shown, whatever type was selected last.
  TClientPrint(OWL::TWindow* parent, bool bEditionTemporaire, TComboBoxGadget* zoomCombo,
               OWL::TComboBox* typeRapportCombo, ZelEditionParam* editionParam, bool zoomDemarrage,
               const char* nomClient, bool ouvertureDialogue, bool sansChargement, int32_t indexTypeRapport);
  // The window of the report-type selection, never given a handle.
  TClientPrint(OWL::TWindow* parent, ZelEditionParam* editionParam);
  ~TClientPrint() override;

  // The window's own part of the class library's behaviour (Clntprt.cpp).
  // A child leaving the window (its list or page area destroyed).
  void RemoveChild(OWL::TWindow* child) override;
  // The response table.
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  void EvCommand(int32_t id) override;
  // Always false. At the first idle pass, a top-level window with a menu
  // sends itself WM_INITMENU with it while some window has the focus (the
  // menu's enablers run); then the children take their idle action.
  bool IdleAction(int32_t idleCount) override;
  void SetupWindow() override;
  // Enables or disables the window (none without a handle); true when the
  // system answers non-zero.
  bool EnableWindow(bool enable) override;
  // Swallows Ctrl+Tab, Ctrl+F6 and Ctrl+F4 (the windows behind the preview
  // never see them); true when consumed.
  bool PreProcessMsg(const OWL::Message& msg) override;
  // The list's notifications (child 100).
  bool EvChildNotify(int32_t id, uint32_t notifyCode) override;
  // The enabler of the preview's command `ce` (a command without one stays
  // enabled and unchecked).
  void EvCommandEnable(OWL::TCommandEnabler& ce) override;
  // A key: the page area's key handler takes it (when the window and the
  // page area exist), then the class library's default processing.
  void EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags);
  // WM_SIZE: the list and the page area are laid out on the window's new
  // size, then the page shown is fitted to it (without a page window that
  // is reported as a warning).
  void EvSize(uint32_t sizeType, const OWL::TSize& size);
  std::string NomSortie() const;
  // The frame's tool bars leave print mode (called by the frame and the entry
  // points); its enabler always enables.
  void CmFermerApercu();
  void CmActiverFermerApercu(OWL::TCommandEnabler& ce) const;
  // The value the engine's TElementPrn::parentPrintExists points at while a
  // print window or the print dialog lives: true.
  static bool* PrintExists();
  void MiseAJourTZelParam(TZelParam* PrnParams);
  // The zoom percentage of a zoom combo's text (at most its first 9
  // characters) read as the C library reads a decimal number: blanks, a
  // sign, then the digits up to the first other character ("150 %" is 150);
  // 100 when there is none (or no text) or it lies outside 10 to 500.
  static int32_t ZoomFromText(const char* text);

  // Document list and selection (Clntprt_list.cpp).
  void RemplirListBox();
  void ResetListeBoxEtChargementListeBox();
  void HandleSelChngFromListBox();
  void HandleDblClickFromListBox();

  // Preview pages (Clntprt_preview.cpp).
  void SetPagePrevNumber(TElementPrn* newPage);
  void ReAffichePreviewPage(TPagePrn* pageprn);
  void GetExtentScreenPrndc(OWL::TSize& extent);
  void CmPrintPreview();
  // Every document of the report makes its pages; the list is emptied first.
  void CreeLesPages();
  static void CreePagesArbre(TElementPrn* element, TZelParam& param);
  void CreePrintout();

  // Zoom and page stepping (Clntprt_zoom.cpp).
  // Enabled while there are a page and a page area; checked while zoomed.
  void CmActiverZoom(OWL::TCommandEnabler& ce) const;
  void CmZoom();
  // The document list is shown outside the zoomed layout, and takes input
  // there while no output of the window runs.
  void AccesListe();
  void ZoomInOrOut();
  intptr_t HandleZoomFromCombo(intptr_t zoom);
  void PPR_PrecedentEnable(OWL::TCommandEnabler& ce) const;
  void PPR_SuivanteEnable(OWL::TCommandEnabler& ce) const;

  // Selection and visibility commands (Clntprt_selection.cpp). The tick,
  // untick, expand and collapse commands are enabled while the list has
  // rows; the restore command besides needs a personalised report.
  void CmActiverSelectDossierComplet(OWL::TCommandEnabler& ce) const;
  void CmActiverDeSelect(OWL::TCommandEnabler& ce) const;
  void CmActiverToutDevelopper(OWL::TCommandEnabler& ce) const;
  void CmActiverToutRefermer(OWL::TCommandEnabler& ce) const;
  void CmActiverRestaurerDefautSelection(OWL::TCommandEnabler& ce) const;
  void SelectDossierComplet();
  void DeSelectDossier();
  void RestaurerDefautSelection();
  void ToutDevelopper();
  void ToutRefermer();
  void ToutVoir();
  void VoirSelection();
  void GestionBoutonToutVoir(int32_t iPositionBt);
  void MiseAJourbDocVisible();
  // Selects the row of the element, or of its `numPage`-th page, and shows
  // it as a user's selection does.
  void RepositionneSelection(TElementPrn* element, int32_t numPage);
  // The show-all position: the flag of the report root, or the window's own
  // when there is no root.
  int32_t GetPositionBoutonToutVoir() const;
  void SetPositionBoutonToutVoir(int32_t position);
  // After the report tree is read: everything is shown without report
  // types, nothing but the ticked documents with types and no root;
  // otherwise the root's flag stays.
  void InitBtToutVoir();

  // The personalised report of the edition list, or null.
  TElementPrn* RacinePerso() const { return ListEdition->RacinePerso; }

  // Output file choice, host validation, end of output and RTF export
  // (Clntprt_output.cpp, Clntprt_rtf.cpp).
  // A silent output without a client name reserves its file's name: the
  // reservation goes once the output is over (NomsReservesScope), at the
  // latest with the window. Every name taken: the user is told, the output
  // fails, and the result is empty.
  std::string _get_file(bool bSilent);
  // The names reserved while an output runs go when it ends, whichever way.
  class NomsReservesScope {
   public:
    explicit NomsReservesScope(TClientPrint& window) : _window(window), _depuis(window._noms_reserves.size()) {}
    ~NomsReservesScope() { _window.LibereNomsReserves(_depuis); }
    NomsReservesScope(const NomsReservesScope&) = delete;
    NomsReservesScope& operator=(const NomsReservesScope&) = delete;

   private:
    TClientPrint& _window;
    const size_t _depuis;
  };
  void CmActiverExportRtf(OWL::TCommandEnabler& ce) const;
  void CmActiverExportWPdf(OWL::TCommandEnabler& ce) const;
  int32_t _validation_mail(std::string name, TWyqMailer& mailer, std::string& fileName);
  // True when the mailer took the mail (the user was told otherwise).
  bool _send_mail(const std::string& path, TWyqMailer& mailer);
  void _display_end_print(const std::string& file_name, bool bSilent);
  // Command 5012 of the preview: in output mode RTF for the run, the edition
  // state saved, then the RTF output.
  void CmExportRtf();
  // The RTF export window's output, in output mode RTF for the run.
  void ExporterRtfEnModeRtf();
  void CmExportRtfDirect(bool bSilent);
  void TrtExporterRTF(bool bSilent);
  bool _exporter(const std::string& fileWithExt, bool bSilent);
  // The print and export dialog (Clntprt_dialog.cpp): its modal answer.
  int32_t ExecuteTImpAperExpDocumentDlg();
  // The report tree read from the data registry (Clntprt_lecture.cpp): the
  // trees of the report types or of the temporary report, the current root
  // handed to the engine; the page dressing of the configuration.
  void TraitementTypeDeRapport(bool bApercu);
  void GetDimPageEdition();

  // The root element of the report being previewed (Racine of the edition
  // list).
  TElementPrn* GetRoot() const { return ListEdition->Racine; }
  // The root shown becomes the edition list's current root (the
  // personalised report when it is one), the engine's root and the
  // print-out's report.
  void SetRoot(TElementPrn* root);
  // Told after every check change of the tree: everything is shown for a
  // personalised report, then the selection is followed (Clntprt_list.cpp).
  void HandleSelChngFromListBoxEx();
  // The page-step commands (8021 previous row, 8022 next row)
  // (Clntprt_navigation.cpp).
  void HandleNextOrPrevPage(int32_t command);
  void PPR_Precedent();
  void PPR_Suivant();

  // Table of contents and element re-creation (Clntprt_sommaire.cpp).
  void CreeSommaire();
  bool _recree_sommaire();
  void RecreeElement(TElementPrn* element);
  void ReinitialiseDonneesApercu();
  void RecreeListeElement(TElementPrn* element, int32_t numPage);
  // An output makes pages of its own for the documents printed under a
  // condition, and destroys them after it: pages those documents had, which
  // the preview and the lists may show, go with the ticks the user gave them
  // (the table of contents keeps its page, made again after the output by
  // _recree_sommaire). When the tree holds such documents with pages, the
  // preview and the lists let go of their pages before the output
  // (LachePagesRecreees, keeping the place selected); after it the documents
  // get their pages again, each page with the tick the user gave the same
  // page (the engine keeps them), and the preview and the lists show them,
  // at that place (ReprendPagesRecreees).
  struct PagesLachees {
    std::vector<TDocumentPrn*> documents;
    TElementPrn* element = nullptr;
    int32_t numPage = 0;
  };
  PagesLachees LachePagesRecreees();
  void ReprendPagesRecreees(const PagesLachees& lachees);

  // Print and PDF runs (Clntprt_runs.cpp): kind 1 writes a PDF, any other
  // prints; the result is "print", the PDF's path, or empty when nothing
  // was produced.
  void CmActiverEdition(OWL::TCommandEnabler& ce) const;
  void CmImpression();
  void CmExportWPdf();
  std::string TrtImpression(int32_t kind, bool showEnd, bool bSilent, int32_t validation,
                            const std::string& mailFileName);
  void TrtImpressionDebut();
  std::string TrtImpressionFin(int32_t kind, TMDIPrintOut& printout, bool showEnd, bool bSilent,
                               int32_t validation, const std::string& mailFileName);
  // The print and export dialog of a window without a handle.
  void CmEditionDlg();

  // An output of the window (print, PDF or RTF, mailed or not) is being
  // produced. Until it ends, whichever way it ends, nothing the user does
  // in the window, or in the print and export dialog, makes its pages again
  // or changes what it holds: the outputs, the printer and page set-up, the
  // report type, the tick, untick, default-selection, show-all,
  // show-selection and page-step commands are refused (their enablers grey
  // them, their handlers do nothing), the document lists keep their ticks
  // and the window's list takes no input, in whichever layout; zoom,
  // expanding and collapsing the list, and close go on.
  bool SortieEnCours() const { return _sorties_en_cours > 0; }
  // Marks an output of `window` for the time of its run.
  class SortieEnCoursScope {
   public:
    explicit SortieEnCoursScope(TClientPrint& window);
    ~SortieEnCoursScope();
    SortieEnCoursScope(const SortieEnCoursScope&) = delete;
    SortieEnCoursScope& operator=(const SortieEnCoursScope&) = delete;

   private:
    TClientPrint& _window;
    // The engine's page dressing stays the one the output began with.
    const vrdscreens::HabillageDeSortie _habillage;
  };

  // Printer set-up (Clntprt_setup.cpp): after a change the preview, pages,
  // table of contents and list are rebuilt; only the preview for a window
  // made without loading. WM_USER+4000 carries the parent in its second
  // parameter.
  void ReconfigPrinter(OWL::TWindow* parent);
  void CmPrintSetup();
  intptr_t HandleConfigImprimante(intptr_t, intptr_t parent);
  // Page set-up (Clntprt_setup.cpp): the page set-up window, then, when it
  // changed something, the pages, table of contents and list rebuilt with
  // the same place selected again.
  void Pagination(OWL::TWindow* parent);
  void CmMiseEnPage();
  intptr_t HandleMiseEnPage(intptr_t, intptr_t);
  // The report-type combo chose line `line`: the preview shows that type.
  intptr_t ReInitialisationApercu(intptr_t line, intptr_t);
  // Command 24310: the active window is asked to close.
  void CmExit();

  // Report types and the edition state kept in the data registry
  // (Clntprt_types.cpp).
  static bool PresenceTypeRapport();
  // Another report type: the state of the one left is saved, the new one
  // becomes the root (its index written as the selected one) and its pages
  // are made.
  void ReInitListeDoc(int32_t index);
  void ReInitTypeDeRapport(int32_t index);
  void SaveCompleteElementEdition();
  void SaveListeDocumentPerso();
  void SauverSelectedDoc();
  void EcritureSelectTypeRapport();
  // The report-type combos (the tool bar's and the open dialog's) follow the
  // report shown; the first form makes the personalised report the one shown.
  void ChgtCBFromListBox();
  void ChgtCBFromListBox2();
  void ChgtSelectCB(TComboBoxGadget1* combo);
  // The combo lists the report types again with the report shown.
  void ChgtSelectCBNew(TComboBoxGadget1* combo);
  TElementPrn* ReinitRapportArborescence();
  void ReInitTypeDeRapportPropriete(int32_t index);
  void RecreeListeIniPrincipalChgtTypeRapport();

  // The three print flags the engine's pages see while the window lives
  // (TElementPrn::parentPrintParams and the parameter blocks point at them);
  // the configuration's page dressing sets them (GetDimPageEdition).
  struct TPrintParams {
    bool BlancSurNoir = false;
    bool Color = true;
    bool EcritureTrame = true;
  };

  std::string NomClient = "Rapport";
  // The report tree read from the data registry: the trees of the report
  // types (ListeTypes) or of the temporary report, the report shown (Racine,
  // the engine's root too) and its index among the types (IndexTypeRapport).
  std::unique_ptr<TGestionListEdition> ListEdition;
  int32_t Zoom = 100;
  // The preview starts zoomed.
  bool bZoomDemarrage = false;
  TListBoxPrint* ListBox = nullptr;
  TMDIPrintOut* Printout = nullptr;
  TWindowPrevLayout* PrevLayout = nullptr;
  TBigPreviewPage* PreviewPage = nullptr;
  bool bExportRtf = false;
  bool bExportPdf = true;
  // The tool bar's combos (borrowed; null outside the preview).
  TComboBoxGadget* ZoomCombo = nullptr;
  OWL::TComboBox* TypeRapportCombo = nullptr;
  // The transfer buffer of the print and export dialog (none for the
  // report-type selection).
  std::unique_ptr<TImpAperExpDocumentXfer> DocumentXfer;
  TPrintParams PrintParams;
  ZelEditionParam* EditionParam = nullptr;
  bool bOuvertureDialogue = false;
  bool bSelectionTypeRapport = false;
  bool bSansChargement = false;
  bool bEditionTemporaire = false;
  int32_t bToutVoir = 0;
  int16_t ModeBtSelectionPerso = 1;
  bool EtatBtSelectionPerso = false;
  // The personal-selection button's state may be written back (not while
  // the print and export dialog runs).
  bool bEcritureEtatBtPerso = true;
  bool bZoome = false;
  // The engine's reader and writer of the report trees in the data registry.
  std::unique_ptr<TGestionLectureYwnstoreEdition> Lecteur;
  // What the user did in the print and export dialog (0 cancelled, 1
  // preview, 2 printed, 4 RTF, 8 PDF).
  int16_t CodeRetourDialogue = 0;
  // Output kind bits: 2 print, 4 RTF, 8 PDF.
  int16_t ModeEdition = 0;
  OWL::TWindow* FenetrePrincipale = nullptr;
  // The print and export dialog while it runs.
  TApercuVRDForm* Dialogue = nullptr;
  // Whether the print and export dialog was last left by OK (false after
  // Cancel, the preview button or the close box).
  bool bDialogueConfirme = true;
  // Whether the destructor saves the element edition (cleared when the
  // preferences dialog is cancelled).
  bool bSauverEdition = true;
  // Set by the direct export, which ticks the whole report for its file:
  // those ticks are not the user's, and the user's reports are not written
  // from them.
  bool bSelectionForcee = false;

 private:
  // The report-type combo of the tool bar, when it is one.
  TComboBoxGadget1* ComboTypeRapport() const;
  // The list exists and has rows.
  bool ListeNonVide() const;
  // The report-type index is written into the data registry: not for the
  // report-type selection, a dialog-only window, the temporary report or a
  // window made without loading.
  bool EcritIndexTypeRapport() const;
  TElementPrn* RacineToutVoir() const;
  // The client name of the output files: `nomClient`, "Rapport" when it is
  // empty.
  void _init_nom_client(const char* nomClient);
  // The owner of outputs and dialogs: the application's main window, or
  // `parent` when the application has none or is hosted in a VCL process.
  void _init_main_window(OWL::TWindow* parent);
  // The list and the page area.
  void MakeChildren();
  // Places the list and the page area on the window's size (the page area
  // alone, on the whole window, while zoomed).
  void PlaceChildren();
  // The print (or PDF) command of the preview with the host's answers.
  void LanceSortie(bool pdf);
  // The report type the caller asked for (-1: the one selected last).
  int32_t _index_demande = -1;
  // The outputs of the window running now.
  int32_t _sorties_en_cours = 0;
  // The window is one of the print client windows alive from its making to
  // its end (Clntprt.cpp).
  class Vivante {
   public:
    explicit Vivante(TClientPrint* window);
    ~Vivante();
    Vivante(const Vivante&) = delete;
    Vivante& operator=(const Vivante&) = delete;

   private:
    TClientPrint* _window;
  };
  // The files reserving the names of silent outputs (_get_file), removed
  // from the `depuis`-th on.
  std::vector<std::string> _noms_reserves;
  void LibereNomsReserves(size_t depuis);
  // The engine's page dressing of the output the window was opened in,
  // when one ran (host code inside it made the window), given back when it
  // goes.
  const vrdscreens::HabillageDeFenetre _habillage_englobant;
  // Last: the window is alive once its members are made.
  Vivante _vivante{this};
};

// The first document of a subtree that can be previewed: a valid document
// that can be shown, or any valid one when interleaved pages are printed;
// null when the subtree has none.
class FirstDocValideSansSelection {
 public:
  TElementPrn* operator()(TElementPrn* element) const;
};
