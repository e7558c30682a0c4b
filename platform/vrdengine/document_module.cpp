#include "document_module.h"

#include <exception>
#include <memory>
#include <string>

#include "vrdpagefmt/logger.h"
#include "vrdrtfdoc/document_rtf.h"
#include "wyq/loader.h"

namespace vrdengine {
namespace {

using EventDocInitFunction = TZelDocInfos* (*)(TZelParam*);

void log_error(const std::string& text) { LOG4CXX_ERROR(vrd::logger(), text); }

// The module's entry point, null (logged) when the module or its export is
// missing. Modules stay loaded: the pages they built may point into them.
EventDocInitFunction EventDocInit(const std::string& nom_dll) {
  wyq::loader::Handle module = wyq::loader::Load(nom_dll);
  if (module == nullptr) {
    log_error("Module de document introuvable : " + nom_dll + " (" + wyq::loader::LastError() + ")");
    return nullptr;
  }
  auto init = reinterpret_cast<EventDocInitFunction>(wyq::loader::Symbol(module, "EventDocInit"));
  if (init == nullptr) log_error("Module de document sans EventDocInit : " + nom_dll);
  return init;
}

// Restores the parameter block's request and title when the build is over.
class RequeteScope {
 public:
  RequeteScope(TZelParam& param, int32_t requete, const char* titre)
      : _param(param), _requete(param.chart_page), _titre(param.titre_document) {
    param.chart_page = requete;
    param.titre_document = titre;
  }
  ~RequeteScope() {
    _param.chart_page = _requete;
    _param.titre_document = _titre;
  }
  RequeteScope(const RequeteScope&) = delete;
  RequeteScope& operator=(const RequeteScope&) = delete;

 private:
  TZelParam& _param;
  int32_t _requete;
  const char* _titre;
};

// "Page n", n the number the next page of the document takes.
std::string NomPage(const TDocumentPrn& document) {
  return "Page " + std::to_string(document.GetNombrePages(false) + 1);
}

}  // namespace

void ConstruitPagesModule(TDocumentPrn& document, TZelParam& param) {
  EventDocInitFunction init = EventDocInit(document.GetNomDll());
  if (init == nullptr) return;
  const std::string titre = document.SupprCaracEchappement();
  const bool titre_cache = document.GetModeleTitre() == ModeleTitre::cache;
  const bool titre_isole = document.GetModeleTitre() == ModeleTitre::isole;
  // A title on a page of its own is not repeated in the module's pages.
  RequeteScope scope(param, document.GetNumero(), titre_cache || titre_isole ? "" : titre.c_str());
  std::unique_ptr<TZelDocInfos> infos(init(&param));
  if (!infos) return;  // no information block: no page
  IDocumentRTF* built = nullptr;
  try {
    if (infos->Build) infos->Build(&param, built, infos.get());
  } catch (const std::exception& e) {
    delete built;
    log_error("Construction du document " + titre + " impossible : " + e.what());
    return;
  } catch (...) {
    delete built;
    log_error("Construction du document " + titre + " impossible : Exception inconnue");
    return;
  }
  std::unique_ptr<IDocumentRTF> rtf(built);
  infos->Param = nullptr;  // the block is the caller's, valid for the build only
  document.SetDocInfos(std::move(infos));
  if (!rtf) return;
  if (titre_isole) {
    PageContent page;
    page.lignes.push_back({titre, "Titre"});
    document.AddPage(NomPage(document))->SetContent(std::move(page));
  }
  for (const auto& built_page : rtf->pages()) {
    PageContent page;
    for (const auto& text : built_page->texts) page.lignes.push_back({text.text, text.style});
    for (const auto& picture : built_page->pictures) page.images.push_back({picture.picture, picture.placement});
    document.AddPage(NomPage(document), true, built_page->orientation)->SetContent(std::move(page));
  }
}

}  // namespace vrdengine
