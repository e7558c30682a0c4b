/*
 * Writes a manual report into the registry as a tree under the edition's dossier key, one item per
 * document. visit_rapport must run first: it binds the store and creates the report key that the
 * later visits need. visit_chapitre only remembers a title, which visit_document_dll then writes
 * with each document that follows. The report key stays open between visits, until another
 * visit_rapport or the destructor closes it.
 */
#include "vrd/visitor_rapport_temporaire.h"

#include "assertion.h"
#include "run_keys.h"
#include "vrd/chapitre.h"
#include "vrd/document_dll.h"
#include "ywnstore.h"

using namespace vrd::detail;

namespace {

const char* const kUnitVisitorRapportTemporaire = "src/vrd/visitor_rapport_temporaire";
const char* const kNonAccessible = "DataRegistry non accessible.";
const char* const kErreurOuverture = "Erreur dans l'ouverture d'un domaine du ywnstore.";
const char* const kErreurCreation = "Erreur dans la création d'un domaine du ywnstore.";

// Any value other than isole and cache falls back to the integrated title; none is refused.
const char* modele_titre_text(Document::model_titre model) {
  switch (model) {
    case Document::isole: return "TITRE_ISOLE";
    case Document::cache: return "TITRE_CACHE";
    default: return "TITRE_INTEGRE";
  }
}

const char* type_impression_text(Document::type_impression impression) {
  return impression == Document::conditionel ? "IMPRESSION_CONDITIONNELLE" : "IMPRESSION_TOUJOURS";
}

}  // namespace

// Closes the handle but leaves the tree in the registry. prepare_rapport depends on this: its
// visitor is destroyed on return, before the preview or dialog opens.
VisitorRapportTemporaire::~VisitorRapportTemporaire() { close_rapport(); }

// Once a visit bound the registry, its report key is closed.
void VisitorRapportTemporaire::close_rapport() {
  if (_ywn_store != nullptr) _ywn_store->CloseDomain(_hrapport);
  // Back to -1 so that an old handle cannot pass the checks in visit_rapport and
  // visit_document_dll as a newly created key.
  _hrapport = -1;
}

void VisitorRapportTemporaire::visit_rapport(Rapport&) {
  close_rapport();  // a second visit by the same visitor starts afresh
  LoadYwnstore(&_ywn_store);
  VRD_CHECK(_ywn_store, kUnitVisitorRapportTemporaire, 1, kNonAccessible);

  RegistryKey edition(*_ywn_store);
  edition.open_or_create(DN_SETUP_HANDLE, kEdition);
  const int32_t hedition = edition.handle();
  VRD_CHECK(hedition >= 0, kUnitVisitorRapportTemporaire, 1, kErreurOuverture);

  RegistryKey dossier(*_ywn_store);
  dossier.open_or_create(hedition, kDossier);
  const int32_t hdossier = dossier.handle();
  VRD_CHECK(hdossier >= 0, kUnitVisitorRapportTemporaire, 1, kErreurOuverture);

  // A tree of an earlier visit that the host still holds is put aside: this
  // visit writes a tree of its own.
  if (clear_key(*_ywn_store, hdossier, std::string(), kRapportTemporaire)) {
    _ywn_store->CreateDomain(hdossier, kRapportTemporaire, &_hrapport);
  }
  // Also fails when clear_key could not make room: creation is then skipped and the handle is
  // still -1.
  VRD_CHECK(_hrapport >= 0, kUnitVisitorRapportTemporaire, 1, kErreurCreation);
}

void VisitorRapportTemporaire::visit_chapitre(Chapitre& chapitre) {
  VRD_CHECK(_ywn_store, kUnitVisitorRapportTemporaire, 2, "");
  // Nothing is written yet: a chapter without documents leaves no item, and one with two documents
  // gives two items bearing the same title.
  _titre_chapitre = chapitre.get_titre();
}

void VisitorRapportTemporaire::visit_document_dll(DocumentDll& document) {
  VRD_CHECK(_ywn_store, kUnitVisitorRapportTemporaire, 2, kNonAccessible);
  VRD_CHECK(_hrapport >= 0, kUnitVisitorRapportTemporaire, 2, "Domaine du rapport inconnu.");

  int32_t index = -1;
  _ywn_store->AddItem(_hrapport, &index);
  // Every document creates a key of the same name, "Chapitre", so the report key must first be
  // positioned on the item just added.
  _ywn_store->SetPosition(_hrapport, index);

  RegistryKey chapitre(*_ywn_store);
  chapitre.create(_hrapport, "Chapitre");
  const int32_t hchapitre = chapitre.handle();
  VRD_CHECK(hchapitre >= 0, kUnitVisitorRapportTemporaire, 1, kErreurCreation);
  _ywn_store->SetDataString(hchapitre, "Titre", _titre_chapitre.c_str());
  _ywn_store->SetDataBoolean(hchapitre, "PresenceUser", true);
  _ywn_store->SetDataBoolean(hchapitre, "Presence", true);

  RegistryKey identifiant(*_ywn_store);
  identifiant.create(hchapitre, "Identifiant");
  const int32_t hdocument = identifiant.handle();
  VRD_CHECK(hdocument >= 0, kUnitVisitorRapportTemporaire, 1, kErreurCreation);
  _ywn_store->SetDataString(hdocument, "NomDll", document.get_nom_dll().c_str());
  _ywn_store->SetDataInteger(hdocument, "Numero", document.get_index());

  _ywn_store->SetDataString(hchapitre, "ModeleTitre", modele_titre_text(document.get_model_titre()));
  _ywn_store->SetDataString(hchapitre, "TypeImpression", type_impression_text(document.get_type_impression()));
  identifiant.close();
  chapitre.close();

  _ywn_store->SetAllChildDataModify(_hrapport, nullptr, false);
}
