// The selection states of the engine's report tree, which the lists read and
// tick: after any sequence of edits each element answers the state its
// definition gives (its own when set, else what its children give: 1 all
// ticked, 0 none, 2 some), checked against a model that works every state
// out from the states set, as the tree was edited.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "vrdengine/element_prn.h"

namespace vrdscreens::test {
namespace {

// The states set on elements, and what the definition gives from them.
class Modele {
 public:
  void Pose(const TElementPrn* e, int32_t etat) { _poses[e] = etat; }
  // The subtree of `e` is going: its addresses may be given to new elements.
  void Oublie(const TElementPrn* e) {
    _poses.erase(e);
    for (const TElementPrn* c = e->GetFirstChild(); c; c = c->GetNextSibling()) Oublie(c);
  }
  int32_t Etat(const TElementPrn* e) const {
    const auto pose = _poses.find(e);
    if (e->GetType() == TElementPrn::PAGE || !e->GetFirstChild()) return pose == _poses.end() ? 1 : pose->second;
    if (pose != _poses.end()) return pose->second;
    return DesEnfants(e);
  }
  int32_t DesEnfants(const TElementPrn* e) const {
    bool un = false, tous = true;
    for (const TElementPrn* c = e->GetFirstChild(); c; c = c->GetNextSibling()) {
      const int32_t etat = Etat(c);
      un = un || etat != 0;
      tous = tous && etat == 1;
    }
    return tous ? 1 : un ? 2 : 0;
  }
  void Arbre(const TElementPrn* e, bool coche) {
    Pose(e, coche ? 1 : 0);
    for (const TElementPrn* c = e->GetFirstChild(); c; c = c->GetNextSibling()) Arbre(c, coche);
  }
  void Coherence(const TElementPrn* e) {
    for (const TElementPrn* p = e->GetParent(); p; p = p->GetParent()) Pose(p, DesEnfants(p));
  }

 private:
  std::map<const TElementPrn*, int32_t> _poses;
};

void Elements(TElementPrn* e, std::vector<TElementPrn*>& out) {
  out.push_back(e);
  for (TElementPrn* c = e->GetFirstChild(); c; c = c->GetNextSibling()) Elements(c, out);
}

TEST(EtatsSelection, EveryElementAnswersTheStateItsChildrenGiveAfterAnyEdits) {
  std::mt19937 rng(20240611);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  for (int tree = 0; tree < 20; ++tree) {
    auto root = std::make_unique<TElementPrn>(TElementPrn::RACINE, "Rapport");
    Modele modele;
    int32_t made = 0;
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE(std::to_string(tree) + ", step " + std::to_string(step));
      std::vector<TElementPrn*> all;
      Elements(root.get(), all);
      TElementPrn* e = all[pick(all.size())];
      const std::string nom = "E" + std::to_string(++made);
      switch (pick(10)) {
        case 0:  // a chapter or a document of a module added
          if (e->GetType() == TElementPrn::CHAPITRE || e->GetType() == TElementPrn::RACINE) {
            if (pick(2) == 0) {
              e->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, nom));
            } else {
              auto document = std::make_unique<TDocumentPrn>(nom, 1);
              document->SetModule("module.dll", 1);
              e->Add(std::move(document));
            }
          }
          break;
        case 7:  // a user page put first in a chapter, which shows it
          if (e->GetType() == TElementPrn::CHAPITRE) modele.Coherence(TElementPrn::AddNewPageListeEltEditions(e, nom));
          break;
        case 8:  // a document's pages let go
          if (auto* document = dynamic_cast<TDocumentPrn*>(e)) {
            for (TElementPrn* page = document->GetFirstChild(); page; page = page->GetNextSibling()) modele.Oublie(page);
            document->DetruitLesPages();
          }
          break;
        case 9: {  // an element moved into a chapter, both chapters showing what they hold
          TElementPrn* chapitre = all[pick(all.size())];
          if (e == root.get() || e->GetType() == TElementPrn::PAGE || chapitre->GetType() != TElementPrn::CHAPITRE ||
              e->Contient(chapitre))
            break;
          TElementPrn* quitte = e->GetParent();
          e->DeplaceDansChapitre(chapitre);
          if (quitte->GetFirstChild()) modele.Coherence(quitte->GetFirstChild());
          modele.Coherence(e);
          break;
        }
        case 1:  // a page added, ticked as its document is
          if (auto* document = dynamic_cast<TDocumentPrn*>(e)) {
            const int32_t etat = modele.Etat(document) == 0 ? 0 : 1;
            modele.Pose(document->AddPage(nom), etat);
          }
          break;
        case 2: {  // a state set, 3 counting as a partial one
          const auto etat = static_cast<int32_t>(pick(4));
          e->SetEtatSelection(etat);
          modele.Pose(e, etat);
          break;
        }
        case 3: {
          const bool coche = pick(2) == 0;
          e->SetEtatSelectionArbre(coche, false);
          modele.Arbre(e, coche);
          break;
        }
        case 4:
          e->CoherenceSuperieure(false);
          modele.Coherence(e);
          break;
        case 5:  // an element destroyed: its chapter shows what it holds
          if (e != root.get()) {
            TElementPrn* parent = e->GetParent();
            modele.Oublie(e);
            TElementPrn::DetruitElement(e);
            if (parent->GetFirstChild()) modele.Coherence(parent->GetFirstChild());
          }
          break;
        default: {  // an element moved after another, both chapters showing what they hold
          TElementPrn* cible = all[pick(all.size())];
          if (e == root.get() || e->GetType() == TElementPrn::PAGE || !cible->GetParent() || e->Contient(cible)) break;
          TElementPrn* quitte = e->GetParent();
          e->DeplaceApres(cible);
          if (quitte->GetFirstChild()) modele.Coherence(quitte->GetFirstChild());
          modele.Coherence(e);
          break;
        }
      }
      all.clear();
      Elements(root.get(), all);
      for (const TElementPrn* element : all)
        ASSERT_EQ(element->GetEtatSelectionEx(false), modele.Etat(element)) << element->GetName();
    }
  }
}

}  // namespace
}  // namespace vrdscreens::test
