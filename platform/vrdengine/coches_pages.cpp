#include "coches_pages.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vrdengine {

CochePage IdentitePage(const TDocumentPrn& document, const TPagePrn& page) {
  const std::string titre = document.SupprCaracEchappement();
  CochePage identite;
  identite.numero = page.GetNumeroModule();
  identite.etat = page.GetEtatSelectionEx(true);
  // Each text kept with its length ahead: two different lists of texts never
  // read the same.
  for (const PageContent::Ligne& ligne : page.GetContent().lignes) {
    if (ligne.texte.empty() || ligne.texte == titre) continue;
    identite.texte += std::to_string(ligne.texte.size());
    identite.texte += ':';
    identite.texte += ligne.texte;
  }
  return identite;
}

namespace {

// The entries of the known ticks by a key, in their order; the entries
// taken are marked in a vector shared by every key.
template <class Key>
class Candidates {
 public:
  void Add(Key key, size_t index) { _queues[std::move(key)].indices.push_back(index); }
  // The first entry under `key` not taken yet, taken now; none when all are.
  std::optional<size_t> Take(const Key& key, std::vector<bool>& prises) {
    const auto found = _queues.find(key);
    if (found == _queues.end()) return std::nullopt;
    Queue& queue = found->second;
    while (queue.next < queue.indices.size() && prises[queue.indices[queue.next]]) ++queue.next;
    if (queue.next == queue.indices.size()) return std::nullopt;
    const size_t index = queue.indices[queue.next++];
    prises[index] = true;
    return index;
  }

 private:
  struct Queue {
    std::vector<size_t> indices;
    size_t next = 0;  // the entries before it are taken
  };
  std::map<Key, Queue> _queues;
};

}  // namespace

namespace {

// False when the module numbered its pages 1, 2, 3... in their order: the
// numbers then tell a page's rank, not which page it is.
bool NumerosSignificatifs(const std::vector<std::pair<TPagePrn*, CochePage>>& pages) {
  int32_t rang = 0;
  for (const auto& page : pages) {
    if (page.second.numero == 0) continue;  // a page of the engine's own
    if (page.second.numero != ++rang) return true;
  }
  return false;
}

}  // namespace

std::vector<CochePage> RendCochesPages(TDocumentPrn& document, std::vector<CochePage> connues, int32_t defaut,
                                       bool& numeros_propres) {
  std::vector<std::pair<TPagePrn*, CochePage>> pages;
  for (TElementPrn* child = document.GetFirstChild(); child; child = child->GetNextSibling())
    if (auto* page = dynamic_cast<TPagePrn*>(child)) pages.emplace_back(page, IdentitePage(document, *page));
  Candidates<std::pair<int32_t, std::string>> memes_numeros;
  Candidates<std::string> memes_textes;
  for (size_t i = 0; i < connues.size(); ++i) {
    memes_numeros.Add({connues[i].numero, connues[i].texte}, i);
    memes_textes.Add(connues[i].texte, i);
  }
  std::vector<bool> prises(connues.size(), false);
  std::vector<std::optional<size_t>> trouvees(pages.size());
  // The same number and texts first, for every page, when the numbers tell
  // pages apart: a page that moved never takes the tick of one that stayed.
  numeros_propres = numeros_propres || NumerosSignificatifs(pages);
  if (numeros_propres) {
    for (size_t p = 0; p < pages.size(); ++p)
      trouvees[p] = memes_numeros.Take({pages[p].second.numero, pages[p].second.texte}, prises);
  }
  for (size_t p = 0; p < pages.size(); ++p) {
    if (!trouvees[p]) trouvees[p] = memes_textes.Take(pages[p].second.texte, prises);
    pages[p].first->SetEtatSelection(trouvees[p] ? connues[*trouvees[p]].etat : defaut);
  }
  std::vector<CochePage> restantes;
  for (size_t i = 0; i < connues.size(); ++i)
    if (!prises[i]) restantes.push_back(std::move(connues[i]));
  return restantes;
}

}  // namespace vrdengine
