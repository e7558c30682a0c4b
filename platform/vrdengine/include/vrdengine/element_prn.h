// The report engine's printable report tree: chapters, documents and pages.
// Elements own their children. Pages draw themselves on a device context;
// documents make their pages on demand. What the engine is asked to do is
// recorded for the tests (vrdengine::Events).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "owl/gdi.h"
#include "vrdengine/record.h"
#include "vrdengine/toc.h"
#include "vrdpagefmt/dimension.h"

// Page orientation: 1 landscape, anything else portrait.
enum orientation_page : int32_t { PORTRAIT = 0, LANDSCAPE = 1 };

// The orientation of the pages whose document does not choose one: the page
// set-up's, as the document properties last took it from the configuration.
orientation_page OrientationMiseEnPage();

// The parameter block handed to page creation, page printing and document
// modules.
struct TZelParam {
  const void* print_options = nullptr;
  int32_t type_document = 0;
  // The request a document module answers: the number of the document in
  // its module (1 asks the chart-page module for its chart page).
  int32_t chart_page = 0;
  int32_t document_value = 0;
  int32_t parent_value = 0;
  int32_t nb_pages = 0;
  int32_t num_page = 0;
  // The title of the document being output, null when none is set.
  const char* titre_document = nullptr;
};

class TElementPrn {
 public:
  // RACINE heads a report (its children are the report's top level) or the
  // list of report types: it is never a line of a list, and a walk that
  // opens chapters does not open it.
  enum Kind : int32_t { RACINE = 0, CHAPITRE = 1, DOCUMENT = 2, PAGE = 3 };

  TElementPrn(Kind kind, std::string name) : _kind(kind), _name(std::move(name)) {}
  virtual ~TElementPrn() = default;
  TElementPrn(const TElementPrn&) = delete;
  TElementPrn& operator=(const TElementPrn&) = delete;

  // Appends a child and answers it.
  template <class T>
  T* Add(std::unique_ptr<T> child) {
    T* raw = child.get();
    raw->_parent = this;
    if (!_children.empty()) _children.back()->_next = raw;
    const int32_t avant = GetEtatSelectionEx(false);
    _children.push_back(std::move(child));
    Compte(*raw, 1);
    EtatChange(avant);
    return raw;
  }

  Kind GetType() const { return _kind; }
  const std::string& GetName() const { return _name; }
  TElementPrn* GetParent() const { return _parent; }
  TElementPrn* GetFirstChild() const { return _children.empty() ? nullptr : _children.front().get(); }
  TElementPrn* GetNextSibling() const { return _next; }
  virtual bool HasChildren() const { return !_children.empty(); }

  // Selection state: 0 no, 1 yes, 2 partly (a page: its own state). An
  // element with children whose state was never set has the state its
  // children give it (1 all ticked, 0 none, 2 some), which each element
  // keeps counted for its parent: no state is worked out from the children
  // anew.
  int32_t GetEtatSelectionEx(bool) const;
  void SetEtatSelection(int32_t etat);
  void SetEtatSelection(int32_t etat, bool) { SetEtatSelection(etat); }
  // Sets the element and every descendant to 1 (selected) or 0.
  virtual void SetEtatSelectionArbre(bool selected, bool);
  // Brings the ancestors' states in line with their children (1 all
  // selected, 0 none, 2 some), each from the count of its children's states.
  void CoherenceSuperieure(bool);
  int32_t CoherenceCalls() const { return _coherence_calls; }
  // The state before the last toggle made from a list.
  int32_t GetEtatSelectionPrecedent() const { return _previous; }
  // True when the element and every descendant have the selection state `etat`.
  bool HasAllThisEtatSelection(int32_t etat) const {
    if (GetEtatSelectionEx(true) != etat) return false;
    for (const auto& child : _children)
      if (!child->HasAllThisEtatSelection(etat)) return false;
    return true;
  }
  void SetEtatSelectionPrecedent(int32_t etat) { _previous = etat; }
  virtual bool IsVisible() const { return _visible; }
  // To be listed: visible, or any element when everything is shown.
  virtual bool IsVisible(bool showAll) const { return showAll || IsVisible(); }
  // The ancestors of a shown element are shown (up to the report's root):
  // a list never hides a chapter whose elements it shows.
  void CoherenceSuperieurebDocVisible();
  // The last shown element under this one in the order of a list with every
  // element expanded: the last shown child, then its last shown child, and so
  // on down to an element with no shown child (a document whose pages are not
  // made yet stops there). Null when no child is shown.
  TElementPrn* LastVisibleChild() const;
  virtual bool HasChildren(bool) const { return HasChildren(); }

  // How lists show the element: expanded (its children's rows shown), its
  // depth (0 for the top level, the root's children), its title without the
  // '&' escapes, its page count, book look, table of contents.
  bool GetDeveloppe() const { return _developpe; }
  void SetDeveloppe(bool developpe) { _developpe = developpe; }
  int32_t GetIndentLevel() const;
  std::string SupprCaracEchappement() const;
  virtual int32_t GetNombrePages(bool) const { return 0; }
  virtual bool IsBook() const { return _book; }
  void SetBook(bool book) { _book = book; }
  virtual bool IsSommaire() const { return _sommaire; }
  void SetSommaire(bool sommaire) { _sommaire = sommaire; }
  void SetVisible(bool visible) { _visible = visible; }
  // Present in the report tree the engine read.
  virtual bool IsPresent() const { return _present; }
  void SetPresent(bool present) { _present = present; }
  // A report root keeps the elements it has by default (chapters and
  // documents, without pages): the tree its report had before the user
  // changed it, or the tree as read when it was never changed. The report is
  // personalised while its elements (titles, kinds, ticks, order) differ from
  // that default; an element without a default never is.
  bool IsPersonalised() const;
  void SetDefaut(std::unique_ptr<TElementPrn> defaut) { _defaut = std::move(defaut); }
  const TElementPrn* GetDefaut() const { return _defaut.get(); }
  // Gives the elements found in the default (documents by their module, or
  // their title for the others; chapters by their title) the ticks they have
  // there, pages with their document; elements the default lacks keep
  // theirs. Nothing without a default.
  void RestaurerDefautSelection();
  // True when this element and `other` hold the same elements: titles,
  // kinds, ticks (ticked or partly against not ticked) and order, pages
  // aside.
  bool MemesElements(const TElementPrn& other) const;
  // The show-all flag of a report root: 1 every document of the report is
  // listed, 0 only the ticked ones (other values leave the lists' shown
  // flags alone).
  int32_t GetToutVoir() const { return _tout_voir; }
  void SetToutVoir(int32_t tout_voir) { _tout_voir = tout_voir; }

  // A value of the element that document modules read.
  int32_t GetValue() const { return _value; }
  void SetValue(int32_t value) { _value = value; }

  // The printed-file preferences (element_param.cpp): whether the element
  // is shown there, its user-page flag, whether it is a top-level document
  // (a document right under its report's root, wherever it was read, added
  // or moved to: numbered like a chapter, no new page is added from it), the
  // model text a new page added from it is named after (every chapter and
  // document has one; none for the other kinds), its position text, its
  // title, and the moves the preferences list makes.
  virtual bool EstAffichable() const { return _affichable; }
  void SetAffichable(bool affichable) { _affichable = affichable; }
  bool IsExcluPreferences() const { return _exclu_preferences; }
  void SetExcluPreferences(bool exclu) { _exclu_preferences = exclu; }
  bool IsPageUtilisateur() const { return _page_utilisateur; }
  void SetPageUtilisateur(bool page) { _page_utilisateur = page; }
  bool IsDocumentRacine() const { return _kind == DOCUMENT && _parent && _parent->_racine_rapport; }
  std::string GetModele() const;
  void SetPosEltUser(const std::string& position) { _position = position; }
  const std::string& GetPosEltUser() const { return _position; }
  void SetTitre(const std::string& titre) { _name = titre; }
  bool IsPersonalisedFactory() const { return _personalised_factory; }
  void SetPersonalisedFactory(bool factory) { _personalised_factory = factory; }
  virtual bool EstDeplacable() const { return GetType() != PAGE; }
  // A dragged document may be placed after this document.
  virtual bool AccepteDocumentSuivant() const { return GetType() == DOCUMENT; }
  // The element becomes the first child of `chapitre`.
  void DeplaceDansChapitre(TElementPrn* chapitre);
  // The element is placed right after `cible`, under the same parent.
  void DeplaceApres(TElementPrn* cible);
  // True when `element` is this element or one of its descendants.
  bool Contient(const TElementPrn* element) const;
  // A user page named `name` becomes the first child of `parent` (its page
  // is made with its other pages; TGestionLectureYwnstoreEdition makes it at
  // once).
  static TElementPrn* AddNewPageListeEltEditions(TElementPrn* parent, const std::string& name);
  // Puts `element` right after this element, under the same parent; answers
  // it (null, and `element` destroyed, when this element has no parent).
  TElementPrn* AjouteApres(std::unique_ptr<TElementPrn> element);
  // Destroys the element with its subtree and clears the pointer.
  static void DetruitElement(TElementPrn*& element);

  // Set while a print client window lives: its print flags.
  static bool* parentPrintExists;
  static void* parentPrintParams;

  // The document information block (documents only; null when none). A
  // document named by a document module carries the block its module
  // answers once its pages are made (none when the module answers none);
  // the table of contents carries one the engine makes; a user page carries
  // none, nor does a document made by program unless it is given one. Only
  // the pages of a document with its block reach an RTF export
  // (TZelDocInfos::Datas::PageExport).
  TZelDocInfos* GetDocInfos() const { return _doc_infos.get(); }
  TZelDocInfos& MakeDocInfos() {
    if (!_doc_infos) SetDocInfos(std::make_unique<TZelDocInfos>());
    return *_doc_infos;
  }
  void SetDocInfos(std::unique_ptr<TZelDocInfos> infos) {
    _doc_infos = std::move(infos);
    if (_doc_infos) _doc_infos->datas().SetDocument(this);
  }

  // A valid document: one made by program, or one that the report tree read
  // from the registry names with a document module; the preview starts on
  // the first valid one.
  bool IsDocumentValide() const { return _valide; }
  void SetDocumentValide(bool valide) { _valide = valide; }
  // The document's pages are made if they are not yet (documents only).
  virtual void PrepareCreationPages(bool) {}
  // The first page of the element (itself for a page), null when none.
  TElementPrn* GetFirstPage(bool) const;
  // The print parameters a window hands to the tree before it makes pages
  // for an output or a table of contents: the element keeps a copy (without
  // the document title, which belongs to one document). GetParamApplique
  // gives the copy kept by the element or its nearest ancestor, null when
  // none was given.
  virtual void AppliqueParam(TZelParam* param);
  const TZelParam* GetParamApplique() const;
  // The root of a report: depths count from its children, also when it
  // hangs under the list of report types.
  bool IsRacineRapport() const { return _racine_rapport; }
  void SetRacineRapport(bool racine) { _racine_rapport = racine; }

 private:
  Kind _kind;
  std::string _name;
  TElementPrn* _parent = nullptr;
  TElementPrn* _next = nullptr;
  std::vector<std::unique_ptr<TElementPrn>> _children;
  int32_t _selection = 1;
  bool _stored = false;  // a parent's state was set rather than computed
  // The children by state: 0, 1, any other.
  int32_t _comptes[3] = {0, 0, 0};
  // The state the counts give an element with children.
  int32_t EtatDesEnfants() const;
  // Counts `child`'s state among the children (`sens` 1), or no more (-1).
  void Compte(const TElementPrn& child, int32_t sens);
  // The element's state was `avant`: the counts of its ancestors follow.
  void EtatChange(int32_t avant);
  int32_t _previous = 0;
  int32_t _coherence_calls = 0;
  bool _developpe = false;
  bool _book = false;
  bool _sommaire = false;
  bool _visible = true;
  bool _present = true;
  std::unique_ptr<TElementPrn> _defaut;
  int32_t _tout_voir = 0;
  int32_t _value = 0;
  std::unique_ptr<TZelDocInfos> _doc_infos;
  std::unique_ptr<TZelParam> _param;
  bool _valide = true;
  bool _racine_rapport = false;
  bool _affichable = true;
  bool _exclu_preferences = false;
  bool _page_utilisateur = false;
  bool _personalised_factory = false;
  std::string _position;

 protected:
  // Takes the element out of its parent's children; the caller owns it.
  std::unique_ptr<TElementPrn> Detache();
  // Puts `child` at `index` among the children and relinks the siblings.
  void Insere(std::unique_ptr<TElementPrn> child, size_t index);
  void Relie();
  // Destroys every child.
  void SupprimeEnfants();
};

class TPagePrn;

// The tick of a page a document had, by what identifies the page in its
// module: the number the module gave it (0 for a page the engine makes) and
// its texts other than the document's title.
struct CochePage {
  int32_t numero = 0;
  std::string texte;
  int32_t etat = 1;
};

// How a document's title is shown: in its first page, on a page of its own,
// or not at all.
enum class ModeleTitre : int32_t { integre = 0, isole = 1, cache = 2 };

class TDocumentPrn : public TElementPrn {
 public:
  TDocumentPrn(std::string name, int32_t type_document) : TElementPrn(DOCUMENT, std::move(name)), _type(type_document) {}
  TPagePrn* AddPage(std::string name, bool numbered = true, orientation_page orientation = OrientationMiseEnPage());

  int32_t GetTypeDocument() const { return _type; }
  int32_t GetNombrePages(bool) const override;
  // The document, its pages, and the pages it had that are not made now
  // (remembered for when they come back), all ticked or unticked.
  void SetEtatSelectionArbre(bool selected, bool) override;
  virtual bool PagesCreees() const { return _created; }
  // A document named by a document module has its pages built by that
  // module (loaded by name): the module's information block, then its pages
  // with their content, the title as the title model says. The module
  // answering no information block gives no page. A user page is one page
  // showing its title. Any other document without a module keeps the pages
  // it was given. The table of contents lays out its page from the global
  // list (vrdengine/toc.h), also when made again before a page of it is
  // printed.
  // Pages made again keep the ticks the user gave them, matched on what
  // identifies a page in its module (CochePage), not on their rank: the
  // same number and texts, else the same texts (a page that moved), pages
  // of one identity in their order; a page matching none takes the
  // document's tick (ticked unless the document is unticked). The ticks of
  // pages not made again are remembered for when they come back, never
  // handed to another page.
  void CreeLesPages(TZelParam& param, bool);
  void ReCreeLeDocument(TZelParam& param);
  void PrepareCreationPages(bool) override;
  // The document's pages are made only for an output (made before it and
  // destroyed after it) when it is printed under a condition, which the
  // output decides. The table of contents is always made for an output, from
  // the list numbered for it; its page stays.
  bool DoitEtreRecree() const { return IsImpressionConditionnelle() || IsSommaire(); }
  // The pages go; their ticks are remembered for when they are made again.
  void DetruitLesPages();
  // The ticks remembered for pages the document does not have now, the most
  // recent first: at most kCochesRetenues, or as many as the document ever
  // had pages, so that a long document's pages all find theirs again.
  const std::vector<CochePage>& CochesRetenues() const { return _coches_retenues; }
  static constexpr size_t kCochesRetenues = 256;

  // The document module that renders the document and the document's number
  // in it; an empty module name for a document made by program.
  void SetModule(std::string nom_dll, int32_t numero) {
    _nom_dll = std::move(nom_dll);
    _numero = numero;
  }
  const std::string& GetNomDll() const { return _nom_dll; }
  int32_t GetNumero() const { return _numero; }
  ModeleTitre GetModeleTitre() const { return _modele_titre; }
  void SetModeleTitre(ModeleTitre modele) { _modele_titre = modele; }
  // The document's module could not make it the last time its pages were
  // made (the module or its entry point missing, or the module threw): it
  // has no page for want of its module, not because its module gave none.
  bool ConstructionManquee() const { return _construction_manquee; }
  void SetConstructionManquee(bool manquee) { _construction_manquee = manquee; }
  // Printed only under a condition.
  bool IsImpressionConditionnelle() const { return _conditionnelle; }
  void SetImpressionConditionnelle(bool conditionnelle) { _conditionnelle = conditionnelle; }
  // Can be previewed: a module document once built needs a page; before,
  // and for a document made by program, the element's own flag holds.
  bool EstAffichable() const override;

 private:
  void SupprimePages();
  void ConstruitPageUtilisateur();
  // The pages' ticks by identity, the present pages first, then those
  // remembered.
  std::vector<CochePage> CochesConnues() const;
  // Keeps `coches` as the ticks remembered, within their bound.
  void RetientCoches(std::vector<CochePage> coches);
  int32_t _type;
  bool _created = false;
  std::string _nom_dll;
  int32_t _numero = 0;
  ModeleTitre _modele_titre = ModeleTitre::integre;
  bool _conditionnelle = false;
  bool _construction_manquee = false;
  std::vector<CochePage> _coches_retenues;
  size_t _pages_max = 0;  // the most pages the document had
  // Its module once numbered its pages otherwise than by their rank: its
  // numbers name its pages.
  bool _numeros_propres = false;
};

// What a page shows, as the document module built it: lines of text in
// named styles ("\n" in a text starts a new line, so "\n\n\n" gives empty
// lines) and pictures with their placement code.
struct PageContent {
  struct Ligne {
    std::string texte;
    std::string style;
  };
  struct Image {
    intptr_t image = 0;
    int32_t placement = 0;
  };
  std::vector<Ligne> lignes;
  std::vector<Image> images;
  // The texts cut at their line feeds, in reading order.
  std::vector<std::string> Paragraphes() const;
};

class TPagePrn : public TElementPrn {
 public:
  TPagePrn(std::string name, bool numbered, orientation_page orientation, int32_t num)
      : TElementPrn(PAGE, std::move(name)), _numbered(numbered), _orientation(orientation), _num(num) {}

  bool Is_Numbered() const { return _numbered; }
  int32_t get_num_page_doc() const { return _num; }
  // The number the document module gave the page (0 for a page the engine
  // or a program makes).
  int32_t GetNumeroModule() const { return _numero_module; }
  void SetNumeroModule(int32_t numero) { _numero_module = numero; }
  // The page's number in the whole output (0 until numbered).
  int32_t get_num_page_imprime() const { return _num_imprime; }
  void set_num_page_imprime(int32_t num) { _num_imprime = num; }
  const orientation_page& get_orientation() const { return _orientation; }
  // The content the document module gave the page (empty for a page made
  // by program).
  const PageContent& GetContent() const { return _content; }
  void SetContent(PageContent content) { _content = std::move(content); }

  // Draws the page inside `rect`: the header of the document properties,
  // the page's content (its name for a page without content), then the
  // footer and "Page n / total" when it is numbered (the document
  // properties' numbers).
  void ImprimePage(TZelParam& param, int32_t num_page_doc, HDC dc, const VRD::Rect& rect, bool preview);
  // The paragraphs an RTF export of the page holds: its content (its name
  // for a page without content).
  std::vector<std::string> ParagraphesExport() const;

 private:
  bool _numbered;
  orientation_page _orientation;
  int32_t _num;
  int32_t _num_imprime = 0;
  int32_t _numero_module = 0;
  PageContent _content;
};

// Bracket the pages of one document.
void EventDocBegin(TDocumentPrn* document, TZelParam& param);
void EventDocEnd(TDocumentPrn* document, TZelParam& param);

namespace vrdengine {
// "EventDocBegin A", "EventDocEnd A", "CreeLesPages A", "ReCreeLeDocument A",
// "ImprimePage p1 (A 1)" ... (the latest Record::kKept).
Record& Events();
}  // namespace vrdengine
