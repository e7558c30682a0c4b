// The export document: one QMX response of the service "vestra_suivi_etudes"
// with one study per ticked client file that loads, each with the form-2042
// letters of its tax households and its wealth-tax letters.
#include <cstring>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Cid_type.h"
#include "QMX_mapping/ClettreType.h"
#include "QMX_mapping/Cliste_lettre_type.h"
#include "QMX_mapping/Cqmx_type.h"
#include "QMX_mapping/Creponse_type.h"
#include "QMX_mapping/Cresultat_vestra_donneesIR_type.h"
#include "QMX_mapping/Cresultat_vestra_donneesIRs_type.h"
#include "QMX_mapping/Cresultat_vestra_donneesISF_type.h"
#include "QMX_mapping/Cresultat_vestra_etude_type.h"
#include "QMX_mapping/Cresultat_vestra_etudes_type.h"
#include "QMX_mapping/Cresultat_vestra_suivi_etudes_type.h"
#include "QMX_mapping/Cservice_code.h"
#include "QMX_mapping/Cservice_type.h"
#include "QMX_mapping/Cservices_type.h"
#include "QMX_mapping/Cstatut_reponse_code.h"
#include "QMX_mapping/Cstatut_reponse_type.h"
#include "QMX_mapping/CversionType.h"
#include "TMdSuiviEtudes.h"
#include "vtqdonnee/acces_dossier.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqlistedll/dll_singleton.h"
#include "wyq/assert.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using namespace QMX_mapping;

constexpr const char* kUnite = "TMdSuiviEtudes";
constexpr int kNiveauAssertion = 2;
// Both the length of the name buffer in EcritLettres and the limit handed to the name lookup, so
// the two cannot drift apart.
constexpr int32_t kTailleNom = 80;

// Loads the client files; made when the library is loaded, for the library
// the module-name singleton holds first.
const TComposantAccesDossier g_accesDossier(TDllsingleton::GetInstance()->GetCheminDll());

using NomLettre = int32_t (*)(int16_t numero, char* buffer, int32_t size);

// Appends to `target` one "lettre" per letter of the list that has a name
// (and, when `nonVides`, a non-empty value); then frees the list.
void EcritLettres(TListeLettres& list, NomLettre nomLettre, bool nonVides, Cliste_lettre_type& target) {
  for (structListeLettres* l = VaPremiereLettre(list.get()); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    char nom[kTailleNom] = {};
    // A return of 0 means the number has no name; the letter is skipped, since its name is what
    // the `code` attribute carries.
    if (nomLettre(l->numero, nom, kTailleNom) == 0) continue;
    if (nonVides && !SiLettreExisteEtNonVide(l)) continue;
    // With `nonVides` false a letter without text reaches this point, and building a std::string
    // from a null pointer is undefined, so it is written as an empty value.
    ClettreType lettre{std::string(l->texte != nullptr ? l->texte : "")};
    lettre.Addcode(altova::CSchemaString(nom));
    target.Addlettre(lettre);
  }
  // The caller's list is released here, so it must not be read after this call.
  LibereLettre(list.address());
}

// True means the pointer is null and the assertion has been reported. Callers pass their own
// __LINE__ so that the report points at them and not at this helper.
bool estNul(const void* object, const char* expression, int line, const char* message) {
  if (object != nullptr) return false;
  wyq::Assert::Error(expression, kUnite, line, kNiveauAssertion, message);
  return true;
}

}  // namespace

// False only for a null `donnee`. A household without any filled letter still returns true, which
// is why AddStudy also tests Haslettre.
bool TMdSuiviEtudes::AddData2042(TDonnee2042* donnee, Cliste_lettre_type& target) {
  if (estNul(donnee, "donnee2042 != NULL", __LINE__, "La donnée 2042 n'est pas défini")) return false;
  TListeLettres list;
  TCreerLettrage_Don2042().Execute(list.address(), false);
  // The list goes in by value, so the transfer cannot give this function a new one: it has to be
  // created just before.
  Transfert2042(list.get(), donnee, 1, 0, 1);
  EcritLettres(list, Lettrage2042_GetNom, true, target);
  return true;
}

bool TMdSuiviEtudes::AddResults2042(TResultat2042* resultat, Cliste_lettre_type& target) {
  if (estNul(resultat, "resultat2042 != NULL", __LINE__, "Le résultat 2042 n'est pas défini")) return false;
  TListeLettres list;
  TCreerLettrage_Res2042().Execute(list.address(), false);
  TransfertResultat2042(list.get(), resultat, 1, 1);
  // Unlike the data letters, results are written even when empty: a named result without text
  // gives a `lettre` with its code and no value.
  EcritLettres(list, Lettrage2042_GetNom, false, target);
  return true;
}

bool TMdSuiviEtudes::AddData2725(TDonneeVestra* study, Cliste_lettre_type& target) {
  if (estNul(study, "donneeVestra != NULL", __LINE__, "La donnee vestra n'est pas définie")) return false;
  TListeLettres list;
  TCreerLettrage_Don2725().Execute(list.address(), false);
  study->GetDonneeVestra()->getDonnee2725()->TransfertLettres(list.get(), 1);
  EcritLettres(list, LettrageISF_GetNom, true, target);
  return true;
}

bool TMdSuiviEtudes::AddResults2725(TDonneeVestra* study, Cliste_lettre_type& target) {
  if (estNul(study, "donneeVestra != NULL", __LINE__, "La donnee vestra n'est pas définie")) return false;
  TListeLettres list;
  TCreerLettrage_Res2725().Execute(list.address(), false);
  // Same source object and same call as in AddData2725. What differs is the list created
  // beforehand, and that empty letters are kept.
  study->GetDonneeVestra()->getDonnee2725()->TransfertLettres(list.get(), 1);
  EcritLettres(list, LettrageISF_GetNom, false, target);
  return true;
}

// Fills `etude` from one client file. The single study held by `study_` is reused for each file,
// so everything needed from it must be written into `etude` before the next call.
bool TMdSuiviEtudes::AddStudy(const std::string& path, Cresultat_vestra_etude_type& etude) {
  TDonneeVestra* study = study_.get();
  // Each load starts from a study re-initialised in the currency it holds.
  study->init(study->getDonneeVestra()->devise);
  // Cleared before loading, so that the empty() test further down cannot mistake the previous
  // file's GUID for this one's.
  study->setGuid("");
  study->setNomFichierAscii(path.c_str());
  study->setNomFichierComp(path.c_str());
  // On this exit `etude` has not been touched, and BuildStudyDocument leaves it out.
  if (g_accesDossier.AccesChargerDonneeMultiEtudes(&study) != TComposantAccesDossier::kCharge) return false;

  Cresultat_vestra_donneesIRs_type foyers;
  auto& liste = static_cast<TDonneeFiscaleIR*>(study->GetDonneeVestra()->getDonneeFiscaleIR())->getListeDonneeIR();
  const int n = static_cast<int>(liste.size());
  for (int i = 0; i < n; ++i) {
    TDonneeIR* foyer = study->getDonneeIR(i);
    // A study of type "IR" keeps its households' GUIDs; any other gets new ones.
    if (!KLB::compare_nocase(study->GetTypeDossier(), "IR")) foyer->setGuid(KLB::GenerateStringGUID());
    Cresultat_vestra_donneesIR_type donneesIR;
    // Read after the GUID may have been replaced above, so the document and the household in
    // memory carry the same id.
    donneesIR.Addid(Cid_type(foyer->getGuid()));
    Cliste_lettre_type donnees;
    if (AddData2042(foyer->getDonnee2042(), donnees) && donnees.Haslettre()) donneesIR.Adddonnees2042(donnees);
    Cliste_lettre_type resultats;
    if (AddResults2042(foyer->Resultat2042(), resultats) && resultats.Haslettre()) {
      donneesIR.Addresultats2042(resultats);
    }
    // Added even when both letter lists were left out; such a household appears with its id alone.
    foyers.AdddonneesIR(donneesIR);
  }

  Cresultat_vestra_donneesISF_type isf;
  Cliste_lettre_type donnees2725;
  if (AddData2725(study, donnees2725) && donnees2725.Haslettre()) isf.Adddonnees2725(donnees2725);
  Cliste_lettre_type resultats2725;
  if (AddResults2725(study, resultats2725) && resultats2725.Haslettre()) isf.Addresultats2725(resultats2725);

  // A study loaded without a GUID gets one now, before it is written as the id below.
  if (study->getGuid().empty()) study->setGuid(KLB::GenerateStringGUID());

  etude.Addid(Cid_type(study->getGuid()));
  etude.Addnom(altova::CSchemaString(study->GetDescriptif()));
  etude.Addref_externe(altova::CSchemaString(study->getReferenceDossier().c_str()));
  etude.AdddonneesIRs(foyers);
  etude.AdddonneesISF(isf);
  return true;
}

// Returns true even when no study was loaded; that case shows only in the status code inside
// `text`.
bool TMdSuiviEtudes::BuildStudyDocument(std::string& text) {
  // The loop works on copies, so a change to the members while files load cannot disturb it.
  const std::vector<std::string> files = files_;
  const std::vector<bool> checks = checks_;

  CQMX_mappingDoc document;
  Cqmx_type root;
  Cservices_type services;
  Cservice_type service;
  Creponse_type reponse;
  Cstatut_reponse_type statut;
  Cresultat_vestra_suivi_etudes_type resultat;
  Cresultat_vestra_etudes_type etudes;

  // Stops at the shorter vector: with three files and two checks, the third file counts as not
  // ticked.
  for (size_t i = 0; i < files.size() && i < checks.size(); ++i) {
    if (!checks[i]) continue;
    Cresultat_vestra_etude_type etude;
    if (AddStudy(files[i], etude)) etudes.Addetude(etude);
  }
  const bool found = etudes.Hasetude();
  if (found) resultat.Addetudes(etudes);

  // One loaded study is enough for "OK": if two of three ticked files fail, the answer is "OK"
  // with a single study. With none, the result goes out without `etudes` and the code is "ERR".
  statut.Addcode(Cstatut_reponse_code(found ? "OK" : "ERR"));
  reponse.Addstatut(statut);
  reponse.Addresultat_vestra_suivi_etudes(resultat);
  service.Addcode(Cservice_code("vestra_suivi_etudes"));
  service.Addid(altova::CSchemaString("service_1"));
  service.Addreponse(reponse);
  services.Addservice(service);
  root.Addservices(services);
  root.Addversion(CversionType("2.4"));

  document.SetRootElementName("", "qmx");
  document.SetEncoding("ISO-8859-1");
  // Root name, encoding and validation are set before SaveToString, which produces the text.
  document.EnableValidation(true);
  text = document.SaveToString(root, true, true);
  return true;
}
