#include "vrdengine/lecture_ywnstore.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "registre.h"
#include "vrdengine/profil_rapports.h"
#include "vrdpagefmt/logger.h"
#include "wyqmisc/profile_reg.h"

namespace {

using namespace vrdengine::profil;
using vrdengine::registre::Booleen;
using vrdengine::registre::Cle;
using vrdengine::registre::Entier;
using vrdengine::registre::NombreEnfants;
using vrdengine::registre::Texte;

using CleLue = TGestionListEdition::CleRapport;

TElementPrn* g_root = nullptr;

// The key a profile file is read into by getListeRapport, removed afterwards.
constexpr const char* kLectureProfil = "VrdLectureListeRapport";
constexpr const char* kRapportsDossier = "Edition/Dossier/Rapports";
// The number of the tree of "Edition/Dossier" in place.
uint64_t g_dossier = 0;

bool Contient(const std::unique_ptr<TElementPrn>& tree, const TElementPrn* element) {
  return tree && element && tree->Contient(element);
}

ModeleTitre LireModeleTitre(const std::string& text) {
  if (text == kTitreIsole) return ModeleTitre::isole;
  if (text == kTitreCache) return ModeleTitre::cache;
  return ModeleTitre::integre;
}

const char* TexteModeleTitre(ModeleTitre modele) {
  switch (modele) {
    case ModeleTitre::isole: return kTitreIsole;
    case ModeleTitre::cache: return kTitreCache;
    default: return kTitreIntegre;
  }
}

// A document of the key `handle` (which holds Titre, Identifiant, ...).
std::unique_ptr<TDocumentPrn> LireDocument(IDataRegistry& store, int32_t handle, const std::string& titre) {
  auto document = std::make_unique<TDocumentPrn>(titre, 0);
  const std::string nom_dll = Texte(store, handle, "Identifiant/NomDll");
  document->SetModule(nom_dll, Entier(store, handle, "Identifiant/Numero", 0));
  // The table of contents is laid out by the engine itself.
  document->SetSommaire(Booleen(store, handle, kSommaire, false));
  document->SetPageUtilisateur(Booleen(store, handle, kPageUtilisateur, false));
  document->SetDocumentValide(!nom_dll.empty() || document->IsSommaire() || document->IsPageUtilisateur());
  document->SetModeleTitre(LireModeleTitre(Texte(store, handle, kModeleTitre)));
  document->SetImpressionConditionnelle(Texte(store, handle, kTypeImpression) == kImpressionConditionnelle);
  document->SetEtatSelection(Booleen(store, handle, kPresenceUser, true) ? 1 : 0);
  return document;
}

void LireElements(IDataRegistry& store, int32_t handle, TElementPrn& parent);

// The element of the key `handle`; null when it is not present.
std::unique_ptr<TElementPrn> LireElement(IDataRegistry& store, int32_t handle) {
  if (!Booleen(store, handle, kPresence, true)) return nullptr;
  const std::string titre = Texte(store, handle, kTitre);
  if (store.ExistKey(handle, kIdentifiant) == YWN_OK || Booleen(store, handle, kPageUtilisateur, false) ||
      Booleen(store, handle, kSommaire, false))
    return LireDocument(store, handle, titre);
  auto chapitre = std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, titre);
  LireElements(store, handle, *chapitre);
  if (!chapitre->HasChildren() && !Booleen(store, handle, kPresenceUser, true)) chapitre->SetEtatSelection(0);
  return chapitre;
}

// The elements under "Elements" of the key `handle`, appended to `parent`.
void LireElements(IDataRegistry& store, int32_t handle, TElementPrn& parent) {
  Cle elements(store);
  if (!elements.ouvrir(handle, kElements)) return;
  const int32_t count = NombreEnfants(store, elements.handle());
  for (int32_t i = 0; i < count; ++i) {
    Cle element(store);
    if (!element.ouvrir_enfant(elements.handle(), i)) continue;
    if (auto child = LireElement(store, element.handle())) parent.Add(std::move(child));
  }
}

// Every document under `element` makes its pages (its module builds them).
void CreePages(TElementPrn& element) {
  for (TElementPrn* child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (auto* document = dynamic_cast<TDocumentPrn*>(child))
      document->PrepareCreationPages(false);
    else
      CreePages(*child);
  }
}

// The report of the key `handle`: its default tree when asked and kept. The
// report keeps its default with it: the tree kept when its elements were
// first changed, else its elements as read.
std::unique_ptr<TElementPrn> LireRapport(IDataRegistry& store, int32_t handle, bool defaut) {
  const std::string nom = Texte(store, handle, kNom);
  auto racine = std::make_unique<TElementPrn>(TElementPrn::RACINE, nom);
  racine->SetRacineRapport(true);
  Cle source(store);
  const bool garde = source.ouvrir(handle, kDefaut);
  if (defaut && garde) {
    LireElements(store, source.handle(), *racine);
  } else {
    LireElements(store, handle, *racine);
    // A report whose elements were changed keeps its default tree: it can go back to it.
    racine->SetPersonalisedFactory(garde);
  }
  auto modele = std::make_unique<TElementPrn>(TElementPrn::RACINE, nom);
  LireElements(store, garde ? source.handle() : handle, *modele);
  racine->SetDefaut(std::move(modele));
  CreePages(*racine);
  return racine;
}

void EcrireElements(IDataRegistry& store, int32_t handle, const TElementPrn& parent);

void EcrireElement(IDataRegistry& store, int32_t handle, const TElementPrn& element) {
  store.SetDataString(handle, kTitre, element.GetName().c_str());
  store.SetDataBoolean(handle, kPresenceUser, element.GetEtatSelectionEx(true) != 0);
  store.SetDataBoolean(handle, kPresence, true);
  if (element.GetType() == TElementPrn::CHAPITRE) {
    Cle elements(store);
    if (elements.creer(handle, kElements)) EcrireElements(store, elements.handle(), element);
    return;
  }
  const auto* document = dynamic_cast<const TDocumentPrn*>(&element);
  if (!document) return;
  if (!document->GetNomDll().empty()) {
    Cle identifiant(store);
    if (identifiant.creer(handle, kIdentifiant)) {
      store.SetDataString(identifiant.handle(), kNomDll, document->GetNomDll().c_str());
      store.SetDataInteger(identifiant.handle(), kNumero, document->GetNumero());
    }
  }
  if (document->IsPageUtilisateur()) store.SetDataBoolean(handle, kPageUtilisateur, true);
  if (document->IsSommaire()) store.SetDataBoolean(handle, kSommaire, true);
  store.SetDataString(handle, kModeleTitre, TexteModeleTitre(document->GetModeleTitre()));
  store.SetDataString(handle, kTypeImpression,
                      document->IsImpressionConditionnelle() ? kImpressionConditionnelle : kImpressionToujours);
}

void EcrireElements(IDataRegistry& store, int32_t handle, const TElementPrn& parent) {
  int32_t n = 0;
  for (const TElementPrn* child = parent.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetType() == TElementPrn::PAGE) continue;
    Cle element(store);
    if (element.creer(handle, ("E" + std::to_string(++n)).c_str())) EcrireElement(store, element.handle(), *child);
  }
}

// Writes `racine` as the elements of the report of key `handle`; the first
// write keeps the report's previous elements as its default tree.
bool EcrireRapport(IDataRegistry& store, int32_t handle, TElementPrn& racine) {
  if (store.ExistKey(handle, kDefaut) != YWN_OK && store.ExistKey(handle, kElements) == YWN_OK &&
      store.CopyDomain(handle, kElements, handle, kDefaut) != YWN_OK)
    return false;
  store.RemoveKey(handle, kElements);
  Cle elements(store);
  if (!elements.creer(handle, kElements)) return false;
  EcrireElements(store, elements.handle(), racine);
  racine.SetPersonalisedFactory(store.ExistKey(handle, kDefaut) == YWN_OK);
  return true;
}

// The elements of a report as MemesElements compares them (kinds, ticks,
// titles and order, pages aside), in one text: two reports hold the same
// elements exactly when their texts are equal.
std::string Empreinte(const TElementPrn& parent) {
  std::string empreinte;
  for (const TElementPrn* e = parent.GetFirstChild(); e; e = e->GetNextSibling()) {
    if (e->GetType() == TElementPrn::PAGE) continue;
    empreinte += std::to_string(e->GetType());
    empreinte += e->GetEtatSelectionEx(true) != 0 ? '+' : '-';
    empreinte += std::to_string(e->GetName().size());
    empreinte += ':';
    empreinte += e->GetName();
    if (e->GetType() == TElementPrn::CHAPITRE) empreinte += '(' + Empreinte(*e) + ')';
  }
  return empreinte;
}

// The name of the key of `handle`, empty when it cannot be read.
std::string NomCle(IDataRegistry& store, int32_t handle) {
  int32_t size = 0;
  if (store.GetDomainNameSize(handle, &size) != YWN_OK || size <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
  if (store.GetDomainName(handle, buffer.data(), static_cast<int32_t>(buffer.size())) != YWN_OK) return {};
  return std::string(buffer.data());
}

// The report-type trees under `dossier`, null when there is none, with the
// keys they were read from.
std::unique_ptr<TElementPrn> LireTypes(IDataRegistry& store, int32_t dossier, std::vector<CleLue>& cles) {
  Cle rapports(store);
  if (!rapports.ouvrir(dossier, kRapports)) return nullptr;
  const int32_t count = NombreEnfants(store, rapports.handle());
  if (count <= 0) return nullptr;
  // The name passed as a copy: forwarded by reference, the header's constant
  // would be emitted as a unique symbol, which keeps the library loaded.
  auto types = std::make_unique<TElementPrn>(TElementPrn::RACINE, std::string(kRapports));
  for (int32_t i = 0; i < count; ++i) {
    Cle rapport(store);
    if (!rapport.ouvrir_enfant(rapports.handle(), i)) continue;
    TElementPrn* racine = types->Add(LireRapport(store, rapport.handle(), false));
    cles.push_back({racine, NomCle(store, rapport.handle()), Texte(store, rapport.handle(), kNom), Empreinte(*racine)});
  }
  return types;
}

// The keys under "Rapports" as they are now, read once for a save: where
// each report type of `liste` is kept. A report type is kept under the key
// of the name it was read from, still holding its "Nom"; else, when the
// list has no other report type of that "Nom", under the one key holding
// it. None when the host removed that key, or left several.
class ClesPresentes {
 public:
  ClesPresentes(IDataRegistry& store, int32_t rapports, const TGestionListEdition& liste) {
    const int32_t count = NombreEnfants(store, rapports);
    for (int32_t i = 0; i < count; ++i) {
      Cle rapport(store);
      if (!rapport.ouvrir_enfant(rapports, i)) continue;
      const std::string nom = Texte(store, rapport.handle(), kNom);
      _exactes.emplace(std::make_pair(NomCle(store, rapport.handle()), nom), i);
      ParNom& par_nom = _par_nom[nom];
      par_nom.index = i;
      ++par_nom.cles;
    }
    for (TElementPrn* racine = liste.ListeTypes->GetFirstChild(); racine; racine = racine->GetNextSibling())
      if (!liste.EstRapportTemporaire(racine)) ++_par_nom[racine->GetName()].rapports;
  }
  // The index of the key under "Rapports" of the report type `cle`, -1
  // when there is none.
  int32_t Index(const CleLue& cle) const {
    if (!cle.cle.empty()) {
      const auto exacte = _exactes.find({cle.cle, cle.nom});
      if (exacte != _exactes.end()) return exacte->second;
    }
    const auto par_nom = _par_nom.find(cle.nom);
    if (par_nom == _par_nom.end() || par_nom->second.cles != 1 || par_nom->second.rapports != 1) return -1;
    return par_nom->second.index;
  }

 private:
  struct ParNom {
    int32_t index = -1;  // the last key of the name
    int32_t cles = 0;
    int32_t rapports = 0;
  };
  std::map<std::pair<std::string, std::string>, int32_t> _exactes;
  std::map<std::string, ParNom> _par_nom;
};

// Opens into `rapport` the key of the report type `cle`; false when it has
// none.
bool OuvreCleRapport(const ClesPresentes& presentes, int32_t rapports, const CleLue& cle, Cle& rapport) {
  const int32_t index = presentes.Index(cle);
  return index >= 0 && rapport.ouvrir_enfant(rapports, index);
}

// The report type's elements differ from those its key held when read or
// last written (always so when that is not known).
bool Change(const CleLue& cle) { return !cle.lu || Empreinte(*cle.racine) != *cle.lu; }

// A name for a new key under "Rapports": the one the report's key had when
// it is free, else the first free "R<n>".
std::string NomCleLibre(IDataRegistry& store, int32_t rapports, const std::string& ancien) {
  if (!ancien.empty() && store.ExistKey(rapports, ancien.c_str()) != YWN_OK) return ancien;
  for (int32_t n = NombreEnfants(store, rapports) + 1;; ++n) {
    const std::string nom = "R" + std::to_string(n);
    if (store.ExistKey(rapports, nom.c_str()) != YWN_OK) return nom;
  }
}

// The report type `cle`, whose key the host removed, written again under
// its name in a new key after the others ("Rapports", and the keys above
// it, made again when gone), with the default tree it keeps when its
// elements differ from it. `cle` then names that key. False when it could
// not be written.
bool RecreeRapport(IDataRegistry& store, Cle& rapports, CleLue& cle) {
  if (rapports.handle() < 0 && !rapports.ouvrir_ou_creer(DN_SETUP_HANDLE, kRapportsDossier)) return false;
  const std::string nom_cle = NomCleLibre(store, rapports.handle(), cle.cle);
  Cle rapport(store);
  if (!rapport.creer(rapports.handle(), nom_cle.c_str())) return false;
  const TElementPrn& racine = *cle.racine;
  if (store.SetDataString(rapport.handle(), kNom, racine.GetName().c_str()) != YWN_OK) return false;
  if (racine.IsPersonalised()) {
    Cle defaut(store);
    if (!defaut.creer(rapport.handle(), kDefaut)) return false;
    EcrireElements(store, defaut.handle(), *racine.GetDefaut());
  }
  if (!EcrireRapport(store, rapport.handle(), *cle.racine)) return false;
  cle.cle = nom_cle;
  cle.nom = racine.GetName();
  return true;
}

}  // namespace

TElementPrn* GetRoot() { return g_root; }
void SetRoot(TElementPrn* root) { g_root = root; }

TGestionListEdition::~TGestionListEdition() {
  if (Contient(_types, GetRoot()) || Contient(_temporaire, GetRoot())) SetRoot(nullptr);
}

void TGestionListEdition::SetRacine(TElementPrn* racine) {
  Racine = racine;
  RacinePerso = racine && racine->IsPersonalised() ? racine : nullptr;
}

TGestionListEdition::CleRapport TGestionListEdition::IdentiteDe(TElementPrn* racine) const {
  for (const CleRapport& cle : _cles)
    if (cle.racine == racine && cle.nom == racine->GetName()) return cle;
  return {racine, {}, racine->GetName(), std::nullopt};
}

void TGestionListEdition::Retient(const CleRapport& cle) {
  for (CleRapport& connue : _cles) {
    if (connue.racine == cle.racine) {
      connue = cle;
      return;
    }
  }
  _cles.push_back(cle);
}

TElementPrn* TGestionListEdition::TypeRapport(int32_t index) const {
  if (!ListeTypes || index < 0) return nullptr;
  TElementPrn* type = ListeTypes->GetFirstChild();
  for (; type && index > 0; --index) type = type->GetNextSibling();
  return type;
}

void TGestionListEdition::SetArbres(std::unique_ptr<TElementPrn> types, std::unique_ptr<TElementPrn> temporaire) {
  const bool root_here = Contient(_types, GetRoot()) || Contient(_temporaire, GetRoot());
  _types = std::move(types);
  _temporaire = std::move(temporaire);
  _cles.clear();
  _temporaire_type = nullptr;
  ListeTypes = _types.get();
  Racine = _types ? _types->GetFirstChild() : _temporaire.get();
  RacinePerso = nullptr;
  if (root_here) SetRoot(Racine);
}

std::unique_ptr<TElementPrn> TGestionListEdition::Detache() {
  ListeTypes = Racine = RacinePerso = nullptr;
  _types.reset();
  _cles.clear();
  _temporaire_type = nullptr;
  return std::move(_temporaire);
}

TElementPrn* TGestionListEdition::RemplaceTypeRapport(int32_t index, std::unique_ptr<TElementPrn> racine) {
  TElementPrn* old = TypeRapport(index);
  if (!old || !racine) return nullptr;
  TElementPrn* raw = racine.get();
  old->AjouteApres(std::move(racine));
  for (CleRapport& cle : _cles)
    if (cle.racine == old) cle.racine = raw;
  if (Racine == old) Racine = raw;
  if (RacinePerso == old) RacinePerso = nullptr;
  if (GetRoot() && old->Contient(GetRoot())) SetRoot(raw);
  TElementPrn::DetruitElement(old);
  return raw;
}

bool TGestionLectureYwnstoreEdition::LireSelectRapport(int32_t& index, bool temporaire) {
  if (temporaire) {
    index = 0;
    return true;
  }
  IDataRegistry* store = vrdengine::registre::Ywnstore();
  if (!store) return false;
  Cle dossier(*store);
  if (!dossier.ouvrir(DN_SETUP_HANDLE, kDossier)) return false;
  store->SelectValue();
  int32_t value = 0;
  if (store->GetDataInteger(dossier.handle(), kSelectionRapport, &value) != YWN_OK) return false;
  index = value;
  return true;
}

bool TGestionLectureYwnstoreEdition::GetPresenceTypeRapportIYwnstore() {
  IDataRegistry* store = vrdengine::registre::Ywnstore();
  if (!store) return false;
  Cle rapports(*store);
  if (rapports.ouvrir(DN_SETUP_HANDLE, "Edition/Dossier/Rapports")) return NombreEnfants(*store, rapports.handle()) > 0;
  return store->ExistKey(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire") == YWN_OK;
}

int32_t TGestionLectureYwnstoreEdition::CreerListeElementsRapport(TGestionListEdition& liste, const TOptionLectElt&,
                                                                  int32_t& index) {
  index = -1;
  IDataRegistry* store = vrdengine::registre::Ywnstore();
  if (!store) return 0;
  Cle dossier(*store);
  if (!dossier.ouvrir(DN_SETUP_HANDLE, kDossier)) return 0;
  store->SelectValue();
  std::vector<CleLue> cles;
  auto types = LireTypes(*store, dossier.handle(), cles);
  const bool manuelle = !types;
  if (manuelle) {
    // A manual edition: its temporary report is the one report type.
    TGestionListEdition temporaire;
    if (store->ExistKey(dossier.handle(), kRapportTemporaire) != YWN_OK ||
        !CreerListeElementsRapportTemporaire(temporaire))
      return 0;
    types = std::make_unique<TElementPrn>(TElementPrn::RACINE, std::string(kRapports));
    types->Add(temporaire.Detache());
  }
  liste.SetArbres(std::move(types), nullptr);
  liste._cles = std::move(cles);
  liste._dossier = g_dossier;
  if (manuelle) liste._temporaire_type = liste.ListeTypes->GetFirstChild();
  // A report whose elements differ from its default lists every document
  // at first. The report selected, when it is personalised, is the
  // personalised report of the session; with the personal-selection button
  // kept (mode 2), its show-all flag is the button's state.
  for (TElementPrn* racine = liste.ListeTypes->GetFirstChild(); racine; racine = racine->GetNextSibling())
    racine->SetToutVoir(racine->IsPersonalised() ? 1 : 0);
  int32_t selection = 0;
  LireSelectRapport(selection, false);
  TElementPrn* choisi = selection > 0 ? liste.TypeRapport(selection) : nullptr;
  liste.SetRacine(choisi ? choisi : liste.ListeTypes->GetFirstChild());
  bool etat = false;
  if (liste.RacinePerso && LectureMODEBTSELECTIONPERSO(&etat) == 2) liste.RacinePerso->SetToutVoir(etat ? 1 : 0);
  return 1;
}

int32_t TGestionLectureYwnstoreEdition::CreerListeElementsRapportTemporaire(TGestionListEdition& liste) {
  IDataRegistry* store = vrdengine::registre::Ywnstore();
  if (!store) return 0;
  Cle list(*store);
  if (!list.ouvrir(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire")) return 0;
  store->SelectValue();
  int32_t items = 0;
  store->GetNbItems(list.handle(), &items);
  auto racine = std::make_unique<TElementPrn>(TElementPrn::RACINE, "");
  racine->SetRacineRapport(true);
  TElementPrn* chapitre = nullptr;
  for (int32_t i = 1; i < items; ++i) {
    if (store->SetPosition(list.handle(), i) != YWN_OK) continue;
    Cle item(*store);
    if (!item.ouvrir(list.handle(), kChapitre)) continue;
    if (!Booleen(*store, item.handle(), kPresence, true)) continue;
    const std::string titre = Texte(*store, item.handle(), kTitre);
    if (!chapitre || chapitre->GetName() != titre)
      chapitre = racine->Add(std::make_unique<TElementPrn>(TElementPrn::CHAPITRE, titre));
    chapitre->Add(LireDocument(*store, item.handle(), titre));
  }
  CreePages(*racine);
  liste.SetArbres(nullptr, std::move(racine));
  return 1;
}

void TGestionLectureYwnstoreEdition::EcritureSelectTypeRapport(int32_t index, bool) {
  IDataRegistry* store = vrdengine::registre::Ywnstore();
  if (!store) return;
  Cle dossier(*store);
  if (!dossier.ouvrir_ou_creer(DN_SETUP_HANDLE, kDossier)) return;
  store->SelectValue();
  store->SetDataInteger(dossier.handle(), kSelectionRapport, index);
}

int16_t TGestionLectureYwnstoreEdition::LectureMODEBTSELECTIONPERSO(bool* etat) {
  int16_t mode = 1;
  bool state = false;
  if (IDataRegistry* store = vrdengine::registre::Ywnstore()) {
    Cle dossier(*store);
    if (dossier.ouvrir(DN_SETUP_HANDLE, kDossier)) {
      mode = static_cast<int16_t>(Entier(*store, dossier.handle(), kModeBtSelectionPerso, 1));
      state = Booleen(*store, dossier.handle(), kEtatBtSelectionPerso, false);
    }
  }
  if (etat) *etat = state;
  return mode;
}

void TGestionLectureYwnstoreEdition::SaveCleRapportCacheDansPerso(TGestionListEdition& liste) {
  if (_chgt_rapport) return;
  if (liste.Racine && liste.Racine->IsPersonalised()) liste.RacinePerso = liste.Racine;
}

void TGestionLectureYwnstoreEdition::SetChgtRapport(bool chgt) {
  _chgt_rapport = chgt;
  vrdengine::Events().push_back(chgt ? "SetChgtRapport 1" : "SetChgtRapport 0");
}

TElementPrn* TGestionLectureYwnstoreEdition::AddNewPageListeEltEditions(const void* print_options, TElementPrn* parent,
                                                                        const std::string& name) {
  TElementPrn* element = TElementPrn::AddNewPageListeEltEditions(parent, name);
  if (auto* page = dynamic_cast<TDocumentPrn*>(element)) {
    TZelParam param;
    param.print_options = print_options;
    page->CreeLesPages(param, false);
  }
  return element;
}

void TGestionLectureYwnstoreEdition::EcritureEtatBoutonPerso(bool etat) {
  IDataRegistry* store = vrdengine::registre::Ywnstore();
  if (!store) return;
  Cle dossier(*store);
  if (dossier.ouvrir_ou_creer(DN_SETUP_HANDLE, kDossier))
    store->SetDataBoolean(dossier.handle(), kEtatBtSelectionPerso, etat);
}

bool TGestionLectureYwnstoreEdition::EcritureListeElementsPropriete(TGestionListEdition& liste) {
  vrdengine::Events().push_back("EcritureListeElementsPropriete " + std::to_string(liste.IndexTypeRapportPropriete));
  TElementPrn* racine = liste.TypeRapport(liste.IndexTypeRapportPropriete);
  IDataRegistry* store = vrdengine::registre::Ywnstore();
  if (!racine || liste.EstRapportTemporaire(racine) || !store) return false;
  CleLue cle = liste.IdentiteDe(racine);
  Cle rapports(*store), rapport(*store);
  const bool ouvert = rapports.ouvrir(DN_SETUP_HANDLE, kRapportsDossier);
  store->SelectValue();
  if (ouvert && OuvreCleRapport(ClesPresentes(*store, rapports.handle(), liste), rapports.handle(), cle, rapport)) {
    if (!EcrireRapport(*store, rapport.handle(), *racine)) return false;
  } else if (liste._dossier != g_dossier || !RecreeRapport(*store, rapports, cle)) {
    return false;
  }
  cle.lu = Empreinte(*racine);
  liste.Retient(cle);
  return true;
}

bool TGestionLectureYwnstoreEdition::EcritureRapportsModifies(TGestionListEdition& liste) {
  // Without report types, or for a manual edition's temporary report,
  // nothing is to be written.
  if (!liste.ListeTypes) return true;
  std::vector<CleLue> types;
  for (TElementPrn* racine = liste.ListeTypes->GetFirstChild(); racine; racine = racine->GetNextSibling())
    if (!liste.EstRapportTemporaire(racine)) types.push_back(liste.IdentiteDe(racine));
  IDataRegistry* store = vrdengine::registre::Ywnstore();
  if (!store) return std::none_of(types.begin(), types.end(), Change);
  Cle rapports(*store);
  const bool ouvert = rapports.ouvrir(DN_SETUP_HANDLE, kRapportsDossier);
  store->SelectValue();
  std::optional<ClesPresentes> presentes;
  if (ouvert) presentes.emplace(*store, rapports.handle(), liste);
  bool ok = true;
  for (CleLue& cle : types) {
    Cle rapport(*store);
    if (!presentes || !OuvreCleRapport(*presentes, rapports.handle(), cle, rapport)) {
      // Its key is gone: the report the window holds, changed or not, is
      // written again, so that the profile saved after the run keeps it;
      // not into a tree another run put in place since it was read.
      if (liste._dossier != g_dossier || !RecreeRapport(*store, rapports, cle)) {
        ok = false;
        continue;
      }
      cle.lu = Empreinte(*cle.racine);
      liste.Retient(cle);
      continue;
    }
    if (LireRapport(*store, rapport.handle(), false)->MemesElements(*cle.racine)) continue;
    if (!EcrireRapport(*store, rapport.handle(), *cle.racine)) {
      ok = false;
      continue;
    }
    cle.lu = Empreinte(*cle.racine);
    liste.Retient(cle);
  }
  return ok;
}

TElementPrn* TGestionLectureYwnstoreEdition::ReinitRapportArborescence(TGestionListEdition& liste) {
  IDataRegistry* store = vrdengine::registre::Ywnstore();
  TElementPrn* racine = liste.TypeRapport(liste.IndexTypeRapportPropriete);
  if (!store || !racine || liste.EstRapportTemporaire(racine)) return nullptr;
  Cle rapports(*store), rapport(*store);
  if (!rapports.ouvrir(DN_SETUP_HANDLE, kRapportsDossier)) return nullptr;
  store->SelectValue();
  if (!OuvreCleRapport(ClesPresentes(*store, rapports.handle(), liste), rapports.handle(), liste.IdentiteDe(racine),
                       rapport))
    return nullptr;
  return liste.RemplaceTypeRapport(liste.IndexTypeRapportPropriete, LireRapport(*store, rapport.handle(), true));
}

std::vector<std::string> TGestionLectureYwnstoreEdition::getListeRapport(const std::string& file) {
  std::vector<std::string> noms;
  IDataRegistry* store = vrdengine::registre::Ywnstore();
  if (!store || file.empty()) return noms;
  store->RemoveKey(DN_SETUP_HANDLE, kLectureProfil);
  std::string refused;
  if (TWqrProfileReg::ImportYwnstore(file.c_str(), kLectureProfil, refused))
    noms = NomsRapports(std::string(kLectureProfil) + "/Dossier");
  else
    vrd::log_error("Lecture de la liste des rapports impossible : " + file + (refused.empty() ? "" : " : " + refused),
                   LOG4CXX_LOCATION);
  store->RemoveKey(DN_SETUP_HANDLE, kLectureProfil);
  return noms;
}

std::vector<std::string> TGestionLectureYwnstoreEdition::NomsRapports(const std::string& dossier) {
  std::vector<std::string> noms;
  IDataRegistry* store = vrdengine::registre::Ywnstore();
  if (!store) return noms;
  store->SelectValue();
  Cle rapports(*store);
  if (!rapports.ouvrir(DN_SETUP_HANDLE, (dossier + "/" + kRapports).c_str())) return noms;
  const int32_t count = NombreEnfants(*store, rapports.handle());
  for (int32_t i = 0; i < count; ++i) {
    Cle rapport(*store);
    if (rapport.ouvrir_enfant(rapports.handle(), i)) noms.push_back(Texte(*store, rapport.handle(), kNom));
  }
  return noms;
}

uint64_t TGestionLectureYwnstoreEdition::DossierEnPlace() { return g_dossier; }

uint64_t TGestionLectureYwnstoreEdition::NouveauDossier() {
  static uint64_t dernier = 0;
  g_dossier = ++dernier;
  return g_dossier;
}

void TGestionLectureYwnstoreEdition::DossierRendu(uint64_t numero) { g_dossier = numero; }
