#include <algorithm>

#include "vrdengine/document_properties.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/etats_calcules.h"
#include "coches_pages.h"
#include "document_module.h"
#include "sommaire.h"
#include "vrdpagefmt/page_dims.h"

bool* TElementPrn::parentPrintExists = nullptr;
void* TElementPrn::parentPrintParams = nullptr;

namespace {

// The states worked out, for the tests (vrdengine/etats_calcules.h). Trees
// of different reports may be edited on different threads: each thread
// counts its own.
thread_local int64_t t_etats_calcules = 0;

// The count a state goes into: 0, 1, any other.
size_t Classe(int32_t etat) { return etat == 0 ? 0 : etat == 1 ? 1 : 2; }

}  // namespace

int64_t vrdengine::comptes::EtatsCalcules() { return t_etats_calcules; }

int32_t TElementPrn::EtatDesEnfants() const {
  if (_comptes[0] == 0 && _comptes[2] == 0) return 1;
  return _comptes[1] + _comptes[2] > 0 ? 2 : 0;
}

int32_t TElementPrn::GetEtatSelectionEx(bool) const {
  if (_kind == PAGE || _children.empty() || _stored) return _selection;
  return EtatDesEnfants();
}

void TElementPrn::SetEtatSelection(int32_t etat) {
  const int32_t avant = GetEtatSelectionEx(false);
  _selection = etat;
  _stored = true;
  EtatChange(avant);
}

void TElementPrn::Compte(const TElementPrn& child, int32_t sens) {
  _comptes[Classe(child.GetEtatSelectionEx(false))] += sens;
}

void TElementPrn::EtatChange(int32_t avant) {
  for (TElementPrn* e = this; e->_parent; e = e->_parent) {
    const int32_t apres = e->GetEtatSelectionEx(false);
    if (Classe(apres) == Classe(avant)) return;
    ++t_etats_calcules;
    TElementPrn* parent = e->_parent;
    const int32_t avant_parent = parent->GetEtatSelectionEx(false);
    --parent->_comptes[Classe(avant)];
    ++parent->_comptes[Classe(apres)];
    avant = avant_parent;
  }
}

void TElementPrn::SupprimeEnfants() {
  const int32_t avant = GetEtatSelectionEx(false);
  _children.clear();
  for (int32_t& compte : _comptes) compte = 0;
  EtatChange(avant);
}

void TElementPrn::SetEtatSelectionArbre(bool selected, bool) {
  SetEtatSelection(selected ? 1 : 0);
  for (auto& c : _children) c->SetEtatSelectionArbre(selected, false);
}

void TElementPrn::CoherenceSuperieure(bool) {
  ++_coherence_calls;
  for (TElementPrn* p = _parent; p; p = p->_parent) {
    ++t_etats_calcules;
    p->SetEtatSelection(p->EtatDesEnfants());
  }
}

void TElementPrn::CoherenceSuperieurebDocVisible() {
  if (!IsVisible()) return;
  for (TElementPrn* p = _parent; p && p->_kind != RACINE && !p->_racine_rapport; p = p->_parent) p->SetVisible(true);
}

TElementPrn* TElementPrn::LastVisibleChild() const {
  TElementPrn* last = nullptr;
  for (const TElementPrn* parent = this; parent;) {
    TElementPrn* child = nullptr;
    for (auto it = parent->_children.rbegin(); it != parent->_children.rend() && !child; ++it)
      if ((*it)->IsVisible()) child = it->get();
    if (child) last = child;
    parent = child;
  }
  return last;
}

int32_t TElementPrn::GetIndentLevel() const {
  int32_t depth = 0;
  for (const TElementPrn* p = _parent; p && p->_parent && !p->_racine_rapport; p = p->_parent) ++depth;
  return depth;
}

namespace {

// The next element after `e` among its siblings that is not a page.
const TElementPrn* SansPage(const TElementPrn* e) {
  while (e && e->GetType() == TElementPrn::PAGE) e = e->GetNextSibling();
  return e;
}

// What finds an element of a report in its default tree: a document by its
// module and number (or as the table of contents), any other element by its
// kind and title.
std::string CleDefaut(const TElementPrn& element) {
  if (const auto* document = dynamic_cast<const TDocumentPrn*>(&element)) {
    if (!document->GetNomDll().empty())
      return "M" + document->GetNomDll() + "#" + std::to_string(document->GetNumero());
    if (document->IsSommaire()) return "S";
  }
  return std::to_string(element.GetType()) + element.GetName();
}

struct TickDefaut {
  std::string cle;
  bool coche;
  bool pris;
};

void ListeDefaut(const TElementPrn& parent, std::vector<TickDefaut>& ticks) {
  for (const TElementPrn* e = SansPage(parent.GetFirstChild()); e; e = SansPage(e->GetNextSibling())) {
    ticks.push_back({CleDefaut(*e), e->GetEtatSelectionEx(true) != 0, false});
    ListeDefaut(*e, ticks);
  }
}

// Each document (and empty chapter) takes the tick of the first element of
// the default with its key not taken yet; its ancestors follow.
void RestaureDefaut(TElementPrn& parent, std::vector<TickDefaut>& ticks) {
  for (TElementPrn* e = parent.GetFirstChild(); e; e = e->GetNextSibling()) {
    if (e->GetType() == TElementPrn::PAGE) continue;
    const std::string cle = CleDefaut(*e);
    const auto found =
        std::find_if(ticks.begin(), ticks.end(), [&](const TickDefaut& t) { return !t.pris && t.cle == cle; });
    if (found != ticks.end()) found->pris = true;
    if (e->GetType() != TElementPrn::DOCUMENT && SansPage(e->GetFirstChild())) {
      RestaureDefaut(*e, ticks);
    } else if (found != ticks.end()) {
      e->SetEtatSelectionArbre(found->coche, false);
      e->CoherenceSuperieure(false);
    }
  }
}

}  // namespace

bool TElementPrn::MemesElements(const TElementPrn& other) const {
  const TElementPrn* x = SansPage(GetFirstChild());
  const TElementPrn* y = SansPage(other.GetFirstChild());
  for (; x && y; x = SansPage(x->GetNextSibling()), y = SansPage(y->GetNextSibling())) {
    if (x->GetType() != y->GetType() || x->GetName() != y->GetName() ||
        (x->GetEtatSelectionEx(true) != 0) != (y->GetEtatSelectionEx(true) != 0) ||
        (x->GetType() == CHAPITRE && !x->MemesElements(*y)))
      return false;
  }
  return !x && !y;
}

bool TElementPrn::IsPersonalised() const { return _defaut && !_defaut->MemesElements(*this); }

void TElementPrn::RestaurerDefautSelection() {
  if (!_defaut) return;
  std::vector<TickDefaut> ticks;
  ListeDefaut(*_defaut, ticks);
  RestaureDefaut(*this, ticks);
}

std::string TElementPrn::SupprCaracEchappement() const {
  std::string out;
  for (char c : _name) {
    if (c != '&') out += c;
  }
  return out;
}

orientation_page OrientationMiseEnPage() {
  return TDocumentProperties::getInstance().get_default_orientation() == LANDSCAPE ? LANDSCAPE : PORTRAIT;
}

TPagePrn* TDocumentPrn::AddPage(std::string name, bool numbered, orientation_page orientation) {
  int32_t num = 1;
  for (auto* c = GetFirstChild(); c; c = c->GetNextSibling()) ++num;
  // A new page is ticked as its document is: an unticked document's pages
  // are not, so that nothing brings the document back into an output.
  const int32_t etat = GetEtatSelectionEx(true) == 0 ? 0 : 1;
  TPagePrn* page = Add(std::make_unique<TPagePrn>(std::move(name), numbered, orientation, num));
  page->SetEtatSelection(etat);
  return page;
}

int32_t TDocumentPrn::GetNombrePages(bool) const {
  int32_t n = 0;
  for (auto* c = GetFirstChild(); c; c = c->GetNextSibling()) ++n;
  return n;
}

void TDocumentPrn::CreeLesPages(TZelParam& param, bool) {
  _created = true;
  vrdengine::Events().push_back("CreeLesPages " + GetName());
  if (IsSommaire()) {
    // A module it names is asked for the document as usual; its page is the engine's.
    if (!_nom_dll.empty()) vrdengine::InformationsModule(*this, param);
    vrdengine::ConstruitSommaire(*this);
    return;
  }
  // A document made by program keeps its pages.
  if (_nom_dll.empty() && !IsPageUtilisateur()) return;
  // Pages made again keep the ticks the user gave the same pages; a new
  // page is ticked as the document is.
  std::vector<CochePage> connues = CochesConnues();
  const int32_t defaut = GetEtatSelectionEx(true) == 0 ? 0 : 1;
  SupprimePages();
  if (IsPageUtilisateur())
    ConstruitPageUtilisateur();
  else
    vrdengine::ConstruitPagesModule(*this, param);
  RetientCoches(vrdengine::RendCochesPages(*this, std::move(connues), defaut, _numeros_propres));
  // The document and its chapters show what its pages now hold.
  int32_t tous = -1;
  for (const TElementPrn* page = GetFirstChild(); page; page = page->GetNextSibling()) {
    const int32_t etat = page->GetEtatSelectionEx(true) == 0 ? 0 : 1;
    tous = tous < 0 || tous == etat ? etat : 2;
  }
  if (tous >= 0 && tous != GetEtatSelectionEx(true)) GetFirstChild()->CoherenceSuperieure(false);
}

std::vector<CochePage> TDocumentPrn::CochesConnues() const {
  std::vector<CochePage> connues;
  for (const TElementPrn* child = GetFirstChild(); child; child = child->GetNextSibling())
    if (const auto* page = dynamic_cast<const TPagePrn*>(child)) connues.push_back(vrdengine::IdentitePage(*this, *page));
  connues.insert(connues.end(), _coches_retenues.begin(), _coches_retenues.end());
  return connues;
}

void TDocumentPrn::RetientCoches(std::vector<CochePage> coches) {
  _pages_max = std::max(_pages_max, static_cast<size_t>(GetNombrePages(true)));
  const size_t borne = std::max(size_t{kCochesRetenues}, _pages_max);
  if (coches.size() > borne) coches.resize(borne);
  _coches_retenues = std::move(coches);
}

void TDocumentPrn::SetEtatSelectionArbre(bool selected, bool flag) {
  TElementPrn::SetEtatSelectionArbre(selected, flag);
  for (CochePage& coche : _coches_retenues) coche.etat = selected ? 1 : 0;
}

void TDocumentPrn::ConstruitPageUtilisateur() {
  PageContent page;
  page.lignes.push_back({SupprCaracEchappement(), "Titre"});
  AddPage("Page 1")->SetContent(std::move(page));
}

void TDocumentPrn::PrepareCreationPages(bool) {
  if (_created) return;
  TZelParam param;
  param.print_options = TElementPrn::parentPrintParams;
  CreeLesPages(param, false);
}

void TDocumentPrn::DetruitLesPages() {
  _created = false;
  vrdengine::Events().push_back("DetruitLesPages " + GetName());
  if ((!_nom_dll.empty() || IsPageUtilisateur()) && !IsSommaire()) {
    RetientCoches(CochesConnues());
    SupprimePages();
  }
}

void TDocumentPrn::SupprimePages() {
  SupprimeEnfants();
  SetDocInfos(nullptr);
}

bool TDocumentPrn::EstAffichable() const {
  if (!TElementPrn::EstAffichable()) return false;
  return _nom_dll.empty() || !_created || GetFirstChild() != nullptr;
}

// The pages stay: a page being printed or shown keeps its place. The table
// of contents shows the list as it is now.
void TDocumentPrn::ReCreeLeDocument(TZelParam&) {
  vrdengine::Events().push_back("ReCreeLeDocument " + GetName());
  if (IsSommaire()) vrdengine::ConstruitSommaire(*this);
}

TElementPrn* TElementPrn::GetFirstPage(bool) const {
  if (_kind == PAGE) return const_cast<TElementPrn*>(this);
  for (const auto& child : _children)
    if (TElementPrn* page = child->GetFirstPage(false)) return page;
  return nullptr;
}

std::vector<std::string> PageContent::Paragraphes() const {
  std::vector<std::string> paragraphes;
  for (const Ligne& ligne : lignes) {
    size_t start = 0;
    for (size_t end; (end = ligne.texte.find('\n', start)) != std::string::npos; start = end + 1)
      paragraphes.push_back(ligne.texte.substr(start, end - start));
    if (start < ligne.texte.size()) paragraphes.push_back(ligne.texte.substr(start));
  }
  return paragraphes;
}

std::vector<std::string> TPagePrn::ParagraphesExport() const {
  if (_content.lignes.empty() && _content.images.empty()) return {GetName()};
  return _content.Paragraphes();
}

void TPagePrn::ImprimePage(TZelParam& param, int32_t num_page_doc, HDC dc, const VRD::Rect& rect, bool preview) {
  const auto& props = TDocumentProperties::getInstance();
  vrdengine::Events().push_back("ImprimePage " + GetName() + " (" + std::to_string(param.num_page) + "/" +
                                std::to_string(param.nb_pages) + (preview ? ", preview)" : ")"));
  if (!dc) return;
  // Lines of 20 points; everything is drawn inside the page margins.
  const int32_t dpi = dc->GetDeviceCaps(LOGPIXELSY);
  const int32_t kLigne = dpi > 0 ? OWL::MulDiv(20, dpi, 72) : 20;
  const VRD::Rect zone = PageDims::GetInstance().get_margin_area(_orientation == LANDSCAPE, rect);
  int32_t y = zone.top;
  if (!props.getHeaderContent().empty()) {
    dc->TextOut(zone.left, y, props.getHeaderContent());
    y += kLigne;
  }
  for (const std::string& paragraphe : ParagraphesExport()) {
    if (!paragraphe.empty()) dc->TextOut(zone.left, y, paragraphe);
    y += kLigne;
  }
  // Pictures below the texts, as wide as the margins let them be, above the footer.
  for (const PageContent::Image& image : _content.images)
    y = dc->DrawPicture({zone.left, y, zone.right, zone.bottom - 2 * kLigne}, image.image).bottom;
  int32_t bas = zone.bottom - kLigne;
  if (props.get_current_page_number() >= 0 && props.getNumberPages()) {
    dc->TextOut(zone.left, bas, "Page " + std::to_string(props.get_current_page_number()) + " / " +
                                    std::to_string(props.get_total_pages()));
    bas -= kLigne;
  }
  if (!props.getFooterContent().empty()) dc->TextOut(zone.left, bas, props.getFooterContent());
  (void)num_page_doc;
}

void EventDocBegin(TDocumentPrn* document, TZelParam&) {
  vrdengine::Events().push_back("EventDocBegin " + (document ? document->GetName() : std::string("Null")));
}

void EventDocEnd(TDocumentPrn* document, TZelParam&) {
  vrdengine::Events().push_back("EventDocEnd " + (document ? document->GetName() : std::string("Null")));
}

TDocumentProperties& TDocumentProperties::getInstance() {
  static auto* const instance = new TDocumentProperties;  // never destroyed: see data_edition.cpp
  return *instance;
}

namespace vrdengine {
Record& Events() {
  static Record* const events = new Record;  // never destroyed
  return *events;
}
}  // namespace vrdengine
