#include "dialogs_OWL/Clntprt_utils.h"

#include <string>

#include "dialogs_OWL/Jauge.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/check.h"
#include "dialogs_OWL/sortie_sans_page.h"
#include "rvexport/export_rtf.h"
#include "wyq/assert.h"
#include "wyq/trace.h"
#include "wyqmisc/wyqmisc.h"

namespace {

constexpr const char* kUnitClntprtUtils = "src/dialogs_OWL/Clntprt_utils";

bool IsSelected(const TElementPrn* element) { return element->GetEtatSelectionEx(true) != 0; }

// The document-visible flag: a page carries its document's.
bool DocumentVisible(const TElementPrn* element) {
  const TElementPrn* document = element->GetType() == TElementPrn::PAGE ? element->GetParent() : element;
  return document && document->IsVisible();
}

// Sets the parameter block's document title for one scope when none is set,
// and clears it again at the end of that scope.
class TitreDocumentScope {
 public:
  TitreDocumentScope(TZelParam& params, const std::string* title) : _params(params) {
    if (!_params.titre_document && title) {
      _params.titre_document = title->c_str();
      _set = true;
    }
  }
  ~TitreDocumentScope() {
    if (_set) _params.titre_document = nullptr;
  }
  TitreDocumentScope(const TitreDocumentScope&) = delete;
  TitreDocumentScope& operator=(const TitreDocumentScope&) = delete;

 private:
  TZelParam& _params;
  bool _set = false;
};

}  // namespace

void CalculNbDocExport::operator()(TElementPrn* element, bool& continuer) {
  wyq::Trace trace("CalculNbDocExport::operator()", "element", element, "continuer", continuer);
  if (!element) return;
  if (element->GetType() == TElementPrn::DOCUMENT && IsSelected(element)) {
    ++*_count;
    return;
  }
  PourChaqueEnfant(element, CalculNbDocExport(_count), true);
}

void ExporterRtf::operator()(TElementPrn* element, bool& continuer) {
  wyq::Trace trace("ExporterRtf::operator()", "element", element, "continuer", continuer);
  continuer = !_jauge->is_cancelled();
  if (!element || !continuer) return;
  const bool output = IsSelected(element) && DocumentVisible(element);
  if (element->GetType() == TElementPrn::DOCUMENT && output) {
    ExportDocument(element, continuer);
  } else if (element->GetType() == TElementPrn::PAGE && output) {
    ExportPage(element);
  } else {
    PourChaqueEnfant(element, ExporterRtf(*this), continuer);
  }
}

void ExporterRtf::ExportDocument(TElementPrn* document, bool& continuer) {
  wyq::Trace trace("ExporterRtf::ExportDocument", "document", document->GetName());
  // A document whose pages are made for the output only has them made now,
  // with its title in the parameter block, and destroyed afterwards.
  auto* recree = dynamic_cast<TDocumentPrn*>(document);
  if (recree && !recree->DoitEtreRecree()) recree = nullptr;
  TitreDocumentScope title(*_params, recree ? &recree->GetName() : nullptr);
  if (recree) recree->CreeLesPages(*_params, false);
  _jauge->set_text(document->GetName().c_str());
  _jauge->set_nb_pages(document->GetNombrePages(true));
  PourChaqueEnfant(document, ExporterRtf(*this), continuer);
  _jauge->next_document();
  if (recree) recree->DetruitLesPages();
}

void ExporterRtf::ExportPage(TElementPrn* element) {
  wyq::Trace trace("ExporterRtf::ExportPage", "element", element);
  auto* page = dynamic_cast<TPagePrn*>(element);
  if (!page) {
    wyq::Assert::Warn("pageprn", kUnitClntprtUtils, __LINE__, 0, "");
    return;
  }
  TElementPrn* doc_parent = page->GetParent();
  VRDS_CHECK_FATAL(doc_parent, kUnitClntprtUtils);
  _params->num_page = page->get_num_page_doc();
  // A document without a title lends the page's own.
  const std::string& titre = doc_parent->GetName().empty() ? page->GetName() : doc_parent->GetName();
  TitreDocumentScope title(*_params, &titre);
  // The page is written through its document's information block; a
  // document without one (a user page) has no page in the file.
  if (TZelDocInfos* infos = doc_parent->GetDocInfos()) {
    const size_t avant = _exporter->PageCount();
    infos->datas().PageExport(_params, _exporter);
    if (_pages_documents && vrdscreens::PageDeDocument(page)) *_pages_documents += _exporter->PageCount() - avant;
  }
  _jauge->next_page();
}

std::string NomFichierSortie(const std::string& name) {
  std::string fileName = name;
  for (char& c : fileName)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  if (fileName == "." || fileName == "..") fileName.assign(fileName.size(), '_');
  return fileName;
}

void MessageFichierImpossible(const std::string& path) {
  WYQ_STATEMENT("Impossible de créer le fichier \"" + path +
                    "\".\nIl est vraisemblablement en lecture seule ou en cours d'utilisation par une autre "
                    "application.",
                2, "");
}
