// The tax households of the study: GUID, the GUIDs of their declarations and
// their identity (period and persons).
#include <optional>
#include <vector>

#include "contexte_lecture.h"
#include "declarations_par_id.h"
#include "ecriture_etude.h"
#include "guids_etude.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

// The text of a household's date, which its reader reads back as the same
// date: no date at all, or a day of the calendar. Any other date (a year
// past 9999 or before 1, a day the month does not have) would come back as
// no date: the export is refused instead (altova::CXmlException).
std::string TexteDate(const wyq::Date& date, size_t foyer, const char* borne) {
  if (!date.IsNull() && !date.IsValid()) {
    throw altova::CXmlException(0, std::string("la date de ") + borne + " du foyer fiscal n° " +
                                       std::to_string(foyer + 1) + " (« " + date.str(wyq::Date::kFormatISO) +
                                       " ») n'est pas un jour du calendrier");
  }
  return date.str(wyq::Date::kFormatISO);
}

// A household's date as its text gives it: no date for the empty text, which
// is how no date is written, or a day of the calendar written in format 2.
// Any other text is no date: the text is refused (altova::CXmlException).
wyq::Date LitDate(const std::string& texte, const char* borne) {
  if (texte.empty()) return wyq::Date();
  const wyq::Date date(texte, wyq::Date::kFormatISO);
  if (date.IsNull()) {
    constexpr size_t kLongueurCitee = 40;
    const std::string cite = texte.size() > kLongueurCitee ? texte.substr(0, kLongueurCitee) + "..." : texte;
    throw altova::CXmlException(0, std::string("la date de ") + borne + " « " + cite +
                                       " » n'est pas un jour du calendrier écrit AAAA-MM-JJ");
  }
  return date;
}

// The empty ids of the households. A writer that lists a household's forms
// before giving them their GUIDs lists a form that had none yet under an
// empty id, and then writes the forms household after household, each
// household's in the order it lists them. So the m-th household whose k-th
// id is empty gets the m-th declaration of the k-th form's code that no
// household lists by its id. An empty id left over designates nothing; a
// form left over is refused, as every household form that no household
// lists.
void PlaceLesNonListees(TEchangeXmlImpl& impl, vtqtransfer::DeclarationsParId& index,
                        vestra::CdonneeirsType& donneeirs) {
  using vtqtransfer::kFormesDuFoyer;
  const int foyers = donneeirs.GetdonneeirCount();
  std::vector<bool> listee(static_cast<size_t>(index.Nombre()), false);
  std::vector<std::vector<int>> vides(static_cast<size_t>(foyers));  // the slots of the empty ids
  for (int f = 0; f < foyers; ++f) {
    const vtqtransfer::ContexteLecture lieu(impl, "foyer fiscal n° " + std::to_string(f + 1));
    vestra::CdonneeirType donneeir = donneeirs.GetdonneeirAt(f);
    if (!donneeir.Hasdeclaration_ids()) continue;
    vestra::Cdeclaration_idsType ids = donneeir.Getdeclaration_ids();
    const int nombre = ids.Getdeclaration_idCount();
    for (int k = 0; k < nombre; ++k) {
      const std::string id = ids.Getdeclaration_idAt(k);
      if (!id.empty()) {
        if (const std::vector<int>* positions = index.Cherche(id)) {
          for (const int p : *positions) listee[static_cast<size_t>(p)] = true;
        }
      } else if (k < kFormesDuFoyer) {
        vides[static_cast<size_t>(f)].push_back(k);
      }
    }
  }
  std::vector<std::vector<int>> nonListees(kFormesDuFoyer);  // by the slot of their code
  for (int p = 0; p < index.Nombre(); ++p) {
    if (listee[static_cast<size_t>(p)]) continue;
    const vtqtransfer::ContexteLecture lieu(impl, "déclaration n° " + std::to_string(p + 1));
    vestra::CdeclarationType declaration = index.Element(p);
    const std::string code = declaration.Getcode();
    for (int k = 0; k < kFormesDuFoyer; ++k) {
      if (code == vtqtransfer::kCodesDuFoyer[k]) nonListees[static_cast<size_t>(k)].push_back(p);
    }
  }
  std::vector<size_t> suivante(kFormesDuFoyer, 0);
  for (int f = 0; f < foyers; ++f) {
    for (const int k : vides[static_cast<size_t>(f)]) {
      const std::vector<int>& formes = nonListees[static_cast<size_t>(k)];
      size_t& m = suivante[static_cast<size_t>(k)];
      if (m < formes.size()) index.Place(f, k, formes[m++]);
    }
  }
  index.FinDesPlacements();
}

}  // namespace

// Each household lists its forms by the GUIDs the declarations walk writes
// them under (EcritureEtude), whether the declarations are written by the
// same write or by another one after this one has succeeded.
bool TEchangeXmlImpl::exportXmlDonneeIrs(vestra::CdonneeirsType& donneeirs) {
  auto* ir = dynamic_cast<TDonneeFiscaleIR*>(donnee_.GetDonneeVestra()->getDonneeFiscaleIR());
  if (ir == nullptr) return true;
  vtqtransfer::EcritureEtude ecriture(ecriture_, donnee_);
  const size_t nombre = ir->getListeDonneeIR().size();
  for (size_t i = 0; i < nombre; ++i) {
    TDonneeIR& foyer = *donnee_.getDonneeIR(static_cast<int>(i));
    vestra::CdonneeirType donneeir;
    donneeir.Addid(altova::CSchemaString(vtqtransfer::TexteHote(foyer.getGuid())));

    vestra::Cdeclaration_idsType ids;
    for (const std::string& guid :
         {ecriture.GuidDuParcours(*foyer.getDonnee2042()), ecriture.GuidDuParcours(*foyer.Donnee2044()),
          ecriture.GuidDuParcours(*foyer.Declaration2047()), ecriture.GuidDuParcours(*foyer.getDonnee2074()),
          ecriture.GuidDuParcours(*foyer.getBouclierN())}) {
      vestra::Cdeclaration_idType id(guid);
      ids.Adddeclaration_id(id);
    }
    donneeir.Adddeclaration_ids(ids);

    const dmqfiscal::TIdentDonnee identite = *ir->getListeDonneeIR()[i].getIdentDonnee();
    vestra::ClistePersonnesType personnes;
    for (const std::string& texte : identite.getListePersonnes()) {
      vestra::CpersonneType personne(vtqtransfer::TexteHote(texte));
      personnes.Addpersonne(personne);
    }
    vestra::CdateDebutType debut(TexteDate(identite.getDateDebut(), i, "début"));
    vestra::CdateFinType fin(TexteDate(identite.getDateFin(), i, "fin"));
    vestra::CidentdonneeType identdonnee;
    identdonnee.AdddateDebut(debut);
    identdonnee.AdddateFin(fin);
    identdonnee.AddlistePersonnes(personnes);
    donneeir.Addidentdonnee(identdonnee);
    donneeirs.Adddonneeir(donneeir);
  }
  ecriture.Reussie();
  return true;
}

// The households of the text replace the study's, each reading the
// declarations it lists, by their ids or by its empty ids
// (PlaceLesNonListees); a text whose household forms are not all read by a
// household is refused (an empty `donneeirs` lists none).
bool TEchangeXmlImpl::importXmlDonneeIrs(vestra::CdonneeirsType donneeirs, vestra::CdeclarationsType declarations,
                                         const std::string& version) {
  const int nombre = donneeirs.GetdonneeirCount();
  auto* ir = dynamic_cast<TDonneeFiscaleIR*>(donnee_.GetDonneeVestra()->getDonneeFiscaleIR());
  // Each household finds the declarations it lists here (the document's
  // reading keeps them for the whole text).
  std::optional<vtqtransfer::DeclarationsParId> pourCetAppel;
  vtqtransfer::DeclarationsParId* parId = declarationsParId_;
  if (parId == nullptr || !parId->Pour(declarations)) parId = &pourCetAppel.emplace(declarationsParId_, declarations);
  // The forms' GUIDs, kept for the whole call when no import keeps them.
  std::optional<vtqtransfer::GuidsEtude> guids;
  if (guidsEtude_ == nullptr) guids.emplace(guidsEtude_, donnee_);
  if (nombre > 0 && ir != nullptr) litFoyers(*ir, donneeirs, declarations, version);
  refuseFormulairesNonListes(declarations, *parId, version);
  return true;
}

void TEchangeXmlImpl::litFoyers(TDonneeFiscaleIR& ir, vestra::CdonneeirsType& donneeirs,
                                vestra::CdeclarationsType& declarations, const std::string& version) {
  const int nombre = donneeirs.GetdonneeirCount();
  ir.supprimeToutesDonneesIR();
  for (int i = 0; i < nombre; ++i) {
    const vtqtransfer::ContexteLecture lieu(*this, "foyer fiscal n° " + std::to_string(i + 1));
    vestra::CdonneeirType donneeir = donneeirs.GetdonneeirAt(i);
    donnee_.GetParamVestra()->setIndiceDonneeIR(i);
    ajouteDonneeIR();
    TDonneeIR& foyer = *donnee_.getDonneeIR(i);
    foyer.setGuid(donneeir.Getid());
    foyer.setDeclarant(i);
    if (donneeir.Hasdeclaration_ids()) {
      vestra::Cdeclaration_idsType ids = donneeir.Getdeclaration_ids();
      const int nombreIds = ids.Getdeclaration_idCount();
      for (int j = 0; j < nombreIds; ++j) {
        const std::string id = ids.Getdeclaration_idAt(j);
        if (!id.empty()) {
          ImportXMLDeclarationsViaDonneeIr(declarations, id, version);
          continue;
        }
        // An empty id: the form of that slot the writer wrote for this household.
        vtqtransfer::DeclarationsParId& index = *declarationsParId_;
        vtqtransfer::Rassemble(*this, index, declarations);
        if (!index.Placees()) PlaceLesNonListees(*this, index, donneeirs);
        const int position = index.Placee(i, j);
        if (position < 0) continue;
        const vtqtransfer::ContexteLecture lieuDeclaration(*this, "déclaration n° " + std::to_string(position + 1));
        index.MarqueLue(position, i);
        importXmlDeclarationGenerique(index.Element(position), version);
      }
    }
    if (donneeir.Hasidentdonnee()) {
      vestra::CidentdonneeType identdonnee = donneeir.Getidentdonnee();
      dmqfiscal::TIdentDonnee* identite = ir.getIdentDonnee(i);
      identite->supprimeListePersonnes();
      if (identdonnee.HaslistePersonnes()) {
        vestra::ClistePersonnesType personnes = identdonnee.GetlistePersonnes();
        const int nombrePersonnes = personnes.GetpersonneCount();
        for (int j = 0; j < nombrePersonnes; ++j) identite->ajoutePersonne(personnes.GetpersonneAt(j));
      }
      if (identdonnee.HasdateDebut()) identite->setDateDebut(LitDate(identdonnee.GetdateDebut(), "début"));
      if (identdonnee.HasdateFin()) identite->setDateFin(LitDate(identdonnee.GetdateFin(), "fin"));
    }
  }
  donnee_.GetDonneeVestra()->UpdateReports();
}
