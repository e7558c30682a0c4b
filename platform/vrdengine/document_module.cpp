#include "document_module.h"

#include <exception>
#include <memory>
#include <string>

#include "vrdengine/pages_modules.h"
#include "vrdpagefmt/logger.h"
#include "vrdrtfdoc/document_rtf.h"
#include "wyq/loader.h"

namespace vrdengine {
namespace {

using EventDocInitFunction = TPagesModulesManager::EventDocInitFunction;

// The module's entry point, null (logged) when the module or its export is
// missing. Modules stay loaded: the pages they built may point into them.
EventDocInitFunction ChargeEventDocInit(const std::string& nom_dll) {
  wyq::loader::Handle module = wyq::loader::Load(nom_dll);
  if (module == nullptr) {
    vrd::log_error("Module de document introuvable : " + nom_dll + " (" + wyq::loader::LastError() + ")",
                   LOG4CXX_LOCATION);
    return nullptr;
  }
  auto init = reinterpret_cast<EventDocInitFunction>(wyq::loader::Symbol(module, "EventDocInit"));
  if (init == nullptr) vrd::log_error("Module de document sans EventDocInit : " + nom_dll, LOG4CXX_LOCATION);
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

// What a document module gave for a document: its information block (null
// when none) and the document it built (null when none); `manquee` when the
// module could not make it (the module or its entry point missing, or the
// module threw).
struct Construction {
  std::unique_ptr<TZelDocInfos> infos;
  std::unique_ptr<IDocumentRTF> rtf;
  bool manquee = false;
};

Construction Manquee() {
  Construction construction;
  construction.manquee = true;
  return construction;
}

Construction Construit(const TDocumentPrn& document, TZelParam& param, const std::string& titre) {
  Construction construction;
  EventDocInitFunction init = TPagesModulesManager::GetInstance()->EventDocInit(document.GetNomDll());
  if (init == nullptr) {
    construction.manquee = true;
    return construction;
  }
  const bool titre_montre = document.GetModeleTitre() == ModeleTitre::integre;
  // A title on a page of its own is not repeated in the module's pages.
  RequeteScope scope(param, document.GetNumero(), titre_montre ? titre.c_str() : "");
  // The module's code, its entry point as its build, may throw: the document
  // then has neither information block nor page.
  IDocumentRTF* built = nullptr;
  try {
    construction.infos.reset(init(&param));
    if (!construction.infos) return construction;  // no information block: no page
    if (construction.infos->Build) construction.infos->Build(&param, built, construction.infos.get());
  } catch (const std::exception& e) {
    delete built;
    vrd::log_error("Construction du document " + titre + " impossible : " + e.what(), LOG4CXX_LOCATION);
    return Manquee();
  } catch (...) {
    delete built;
    vrd::log_error("Construction du document " + titre + " impossible : Exception inconnue", LOG4CXX_LOCATION);
    return Manquee();
  }
  construction.rtf.reset(built);
  construction.infos->Param = nullptr;  // the block is the caller's, valid for the build only
  return construction;
}

}  // namespace

void ConstruitPagesModule(TDocumentPrn& document, TZelParam& param) {
  const std::string titre = document.SupprCaracEchappement();
  Construction construction = Construit(document, param, titre);
  document.SetConstructionManquee(construction.manquee);
  if (!construction.infos) return;
  const bool titre_cache = document.GetModeleTitre() == ModeleTitre::cache;
  // The document's title heads its own table-of-contents items, on its first page.
  if (construction.rtf && !titre_cache && !titre.empty()) {
    auto& items = construction.infos->datas().get_toc_items();
    items.insert(items.begin(), TocItem(titre, 0));
  }
  document.SetDocInfos(std::move(construction.infos));
  if (!construction.rtf) return;
  if (document.GetModeleTitre() == ModeleTitre::isole) {
    PageContent page;
    page.lignes.push_back({titre, "Titre"});
    document.AddPage(NomPage(document))->SetContent(std::move(page));
  }
  for (const auto& built_page : construction.rtf->pages()) {
    PageContent page;
    for (const auto& text : built_page->texts) page.lignes.push_back({text.text, text.style});
    for (const auto& picture : built_page->pictures) page.images.push_back({picture.picture, picture.placement});
    TPagePrn* made = document.AddPage(NomPage(document), true, built_page->orientation);
    made->SetContent(std::move(page));
    made->SetNumeroModule(built_page->number);
  }
}

void InformationsModule(TDocumentPrn& document, TZelParam& param) {
  Construction construction = Construit(document, param, document.SupprCaracEchappement());
  if (construction.infos) document.SetDocInfos(std::move(construction.infos));
}

}  // namespace vrdengine

TPagesModulesManager* TPagesModulesManager::GetInstance() {
  // Never destroyed: a window a host keeps goes at the program's exit, after
  // the statics made while the program ran.
  static auto* const instance = new TPagesModulesManager;
  return instance;
}

TPagesModulesManager::EventDocInitFunction TPagesModulesManager::EventDocInit(const std::string& nom_dll) {
  std::lock_guard<std::mutex> lock(_mutex);
  const auto found = _modules.find(nom_dll);
  if (found != _modules.end()) return found->second;
  EventDocInitFunction init = vrdengine::ChargeEventDocInit(nom_dll);
  if (init) _modules.emplace(nom_dll, init);
  return init;
}

void TPagesModulesManager::ResetCache() {
  std::lock_guard<std::mutex> lock(_mutex);
  _modules.clear();
  vrdengine::Events().push_back("ResetCache");
}

size_t TPagesModulesManager::Count() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _modules.size();
}
