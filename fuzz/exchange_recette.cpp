/*
 * Turns a recipe's choices into a filled study, and that study's written text into the text of a
 * first export. Remplit settles the type, the root and the first-export flag, then fills the forms
 * through the host's model; the choices are drawn one after another from the same recipe, so the
 * order of the draws is part of what an input means. Filling the households also records which
 * forms got no GUID, and CommeUnPremierExport pairs those flags by position with the ids in the
 * text.
 */
#include "exchange_recette.h"

#include <cstring>

#include "exchange_lettres.h"
#include "vtqdonnee/donnee_vestra.h"

namespace fuzz::exchange_import {

namespace {

// Values of the letters that hold numbers, and of those that hold texts. An
// item of a list holds a value (the last one is left out for them): an item
// without any is not written back.
const char* const kNombres[] = {"0", "12000", "-5.25", "1234567.89", "0.5", "42", "7e2", ""};
// Several of these come back changed if they are not escaped or if blanks are normalised: markup
// characters, both quotes, leading and doubled spaces, a line break, and "]]>", which XML forbids
// bare in character data.
const char* const kTextes[] = {"Façade", "Rue <&> \"x\" 'y'", "  deux  espaces  ", "Zoé", "Ligne\nsuivante",
                               "]]>", "€uro", ""};
// Must equal the length of both tables: draws index them up to kValeurs - 1, here 7, the empty
// string.
constexpr size_t kValeurs = 8;

// The number the model's tables give the letter of that name.
int16_t Numero(exchange::Sorte sorte, const char* nom) { return exchange::LettreNommee(sorte, nom)->numero; }

// Keeps the recipe and the study by reference, so both must outlive it, and serves a single study:
// guids_ numbers the GUIDs it makes, which keeps them distinct from form to form.
class Remplissage {
 public:
  Remplissage(Recette& recette, TDonneeVestra& donnee) : r_(recette), donnee_(donnee) {}

  Etude Remplit();

 private:
  std::string Nombre() { return kNombres[r_.Jusqua(kValeurs - 1)]; }
  std::string Texte() { return kTextes[r_.Jusqua(kValeurs - 1)]; }
  std::string NombreDUnItem() { return kNombres[r_.Jusqua(kValeurs - 2)]; }
  std::string TexteDUnItem() { return kTextes[r_.Jusqua(kValeurs - 2)]; }
  // No GUID, or one no other form has.
  std::string Guid() { return r_.Oui() ? std::string() : "{F-" + std::to_string(++guids_) + "}"; }
  // True when the form was left without a GUID. Foyer keeps the answer; the forms outside the
  // households drop it, since CommeUnPremierExport empties household ids only.
  template <class Formulaire>
  bool PoseGuid(Formulaire& formulaire) {
    formulaire.setGuid(Guid());
    return formulaire.getGuid().empty();
  }
  // The slots used are 0 to 3 for the first household, 6 to 9 for the second and 20 to 23 for the
  // third (10 * 2 + forme), with 4 for the 2725 and 5 for the 2072.
  void Note(int slot) {
    if (!r_.Oui()) return;
    TFeuillet note{};
    // The note starts zeroed and the copy stops one byte short of the array, so a text that is cut
    // still ends with a NUL, which strncpy alone would not ensure.
    std::strncpy(note.titre, Texte().c_str(), sizeof note.titre - 1);
    std::strncpy(note.corps, Texte().c_str(), sizeof note.corps - 1);
    donnee_.GetDonneeVestra()->getListeFeuillets(slot)->push_back(note);
  }
  void Foyer(int i, std::vector<bool>& sansGuid);
  void Formulaire2725();

  Recette& r_;
  TDonneeVestra& donnee_;
  int guids_ = 0;
};

// Household i must already exist. Five flags are pushed, for the 2042, 2044, 2047, 2074 and
// getBouclierN(), and their order must stay that of the ids in the household's text, because they
// are matched by position alone.
void Remplissage::Foyer(int i, std::vector<bool>& sansGuid) {
  TDonneeIR& foyer = *donnee_.getDonneeIR(i);
  foyer.setGuid(r_.Oui() ? "{FOYER-" + std::to_string(i) + "}" : Texte());
  dmqfiscal::TIdentDonnee* identite = foyer.getIdentDonnee();
  // The start is the first of a month, 1 December at the latest, and the end falls between 1 and
  // 28 December, so the end never comes before the start.
  if (r_.Oui()) identite->setDateDebut(wyq::Date(2011, 1 + static_cast<int>(r_.Jusqua(11)), 1, true));
  if (r_.Oui()) identite->setDateFin(wyq::Date(2011, 12, 1 + static_cast<int>(r_.Jusqua(27)), true));
  for (size_t p = r_.Jusqua(2); p > 0; --p) identite->ajoutePersonne(Texte());
  // Notes of the household's 2042, 2044, 2047 and 2074.
  for (int forme = 0; forme < 4; ++forme) Note(i == 0 ? forme : i == 1 ? forme + 6 : 10 * i + forme);

  TDonnee2042& f42 = *foyer.getDonnee2042();
  sansGuid.push_back(PoseGuid(f42));
  f42.Set(Numero(exchange::Sorte::Formulaire2042, "SALAIRES_V"), Nombre());
  if (r_.Oui()) f42.Set(Numero(exchange::Sorte::Formulaire2042, "PENSIONS_V"), Nombre());
  if (r_.Oui()) {
    TDonneeUnIFU ifu{};
    std::strncpy(ifu.etablissement, TexteDUnItem().c_str(), sizeof ifu.etablissement - 1);
    ifu.montants[r_.Jusqua(13)] = 150.5 * static_cast<double>(r_.Jusqua(9));
    foyer.getDonneeIFU()->push_back(ifu);
  }
  if (r_.Oui()) {
    TPropriete2044Pour2042 report{};
    // The amount is 8000, 8001 or 8002 by household, so a report that lands in the wrong one can
    // be told apart.
    report.montants[r_.Jusqua(26)] = 8000 + i;
    f42.getPropriete2044Reports().push_back(report);
  }
  if (r_.Oui()) {
    TPersCharge enfant;
    enfant.Set(Numero(exchange::Sorte::PersonneCharge, "PCH_Prenom"), TexteDUnItem());
    f42.getListePercha()->AjouteEnfantEntierAlaFin(enfant);
  }

  TDeclaration2044& f44 = *foyer.Donnee2044();
  sansGuid.push_back(PoseGuid(f44));
  f44.Set(2001, Nombre());
  for (size_t b = r_.Jusqua(2); b > 0; --b) {
    TPropriete2044 bien;
    bien.Set(2010, TexteDUnItem());
    for (size_t e = r_.Jusqua(2); e > 0; --e) {
      TEmprunt emprunt;
      emprunt.Set(2005, NombreDUnItem());
      bien.getEmprunts().push_back(emprunt);
    }
    if (r_.Oui()) {
      TTravaux travaux;
      travaux.Set(2012, TexteDUnItem());
      bien.getTravauxs().push_back(travaux);
    }
    // Added last, once its loans and works are in it: the list holds its own copy, which later
    // changes to bien would not reach.
    f44.GetListeProp().push_back(bien);
  }

  dmqfiscal2047::TDeclaration2047& f47 = *foyer.Declaration2047();
  sansGuid.push_back(PoseGuid(f47));
  f47.getGeneral2047()->Set(2501, Nombre());
  if (r_.Oui()) {
    dmqfiscal2047::TRevenuAvecCreditImpot etranger;
    etranger.setLibelle(TexteDUnItem());
    etranger.setPays(Texte());
    etranger.setMontantRevenuEtranger(1000 + static_cast<double>(r_.Jusqua(9)));
    etranger.setImpotEtranger(static_cast<double>(r_.Jusqua(200)));
    f47.getListeRevenuAvecCreditImpot()->AjouteElement(etranger);
  }
  if (r_.Oui()) {
    dmqfiscal2047::TRevenuTauxEffectif taux;
    taux.setLibelle(TexteDUnItem());
    f47.getListeRevenuTauxEffectif()->AjouteElement(taux);
  }

  TDeclaration2074& f74 = *foyer.getDonnee2074();
  sansGuid.push_back(PoseGuid(f74));
  f74.Set(3949, Nombre());
  if (r_.Oui()) {
    TPEA pea;
    pea.Set(3700, TexteDUnItem());
    f74.getTitres().getPEA().push_back(pea);
  }

  TBouclier& n = *foyer.getBouclierN();
  TBouclier& n1 = *foyer.getBouclierN1();
  sansGuid.push_back(PoseGuid(n));
  // The second form takes the first one's GUID (perhaps empty), none, or a draw of its own that
  // may again be empty. It adds no flag to sansGuid.
  switch (r_.Jusqua(2)) {
    case 0: n1.setGuid(n.getGuid()); break;
    case 1: n1.setGuid(""); break;
    default: n1.setGuid(Guid()); break;
  }
  n.Set(4502, Nombre());
  n1.Set(4502, Nombre());
}

void Remplissage::Formulaire2725() {
  TDonnee2725& isf = *donnee_.GetDonneeVestra()->getDonneeFiscaleISF()->getDonnee2725();
  PoseGuid(isf);
  isf.Set(3005, Nombre());
  for (size_t k = r_.Jusqua(3); k > 0; --k) {
    switch (r_.Jusqua(4)) {
      case 0: {
        dmqfiscal2725::TDonneeAnnexe1 a;
        a.Set(3100, TexteDUnItem());
        isf.DonneeAnnexe1ISF()->AjouteElement(a);
        break;
      }
      case 1: {
        dmqfiscal2725::TDonneeAnnexe2 a;
        a.Set(3100, TexteDUnItem());
        isf.DonneeAnnexe2ISF()->AjouteElement(a);
        break;
      }
      case 2: {
        dmqfiscal2725::TDonneeAnnexe3 a;
        a.Set(3101, NombreDUnItem());
        isf.DonneeAnnexe3ISF()->AjouteElement(a);
        break;
      }
      case 3: {
        dmqfiscal2725::TDonneeAnnexe3_2 a;
        a.Set(3101, NombreDUnItem());
        isf.DonneeAnnexe3_2ISF()->AjouteElement(a);
        break;
      }
      default: {
        dmqfiscal2725::TDonneeEtranger a;
        a.Set(3100, TexteDUnItem());
        isf.DonneeEtrangerISF()->AjouteElement(a);
        break;
      }
    }
  }
  for (size_t k = r_.Jusqua(2); k > 0; --k) {
    dmqfiscal2725::TDonneeImpot impot;
    impot.Set(3103, NombreDUnItem());
    isf.DonneeImpotISF()->AjouteElement(impot);
  }
  // The income part is a single object, not an element of a list, so the empty value is allowed
  // here.
  if (r_.Oui()) isf.DonneeRevenuISF()->Set(3104, Nombre());
  Note(4);
}

Etude Remplissage::Remplit() {
  Etude etude;
  static const char* const kTypes[] = {"IR", "IR", "IR", "IR", "IR", "IR", "2035", "SCI"};
  etude.type = kTypes[r_.Jusqua(7)];
  etude.racine = r_.Oui() ? 1 : 0;
  etude.premierExport = r_.Oui();
  donnee_.GetParamVestra()->setTypeDossier(etude.type.c_str());
  donnee_.GetParamVestra()->setAutoriseImportDossierBNC_SCI(true);
  if (etude.type == "2035") {
    TDonnee_2035& f = *donnee_.GetDonnee2035();
    PoseGuid(f);
    f.Set(5, Nombre());
    for (size_t v = r_.Jusqua(2); v > 0; --v) {
      TVehicule vehicule;
      vehicule.Set(1, NombreDUnItem());
      f.getD2035B()->getVehicule().push_back(vehicule);
    }
    // No household is made for this type, so sansGuid stays empty and CommeUnPremierExport gives
    // the text back unchanged; the SCI branch ends the same way.
    return etude;
  }
  if (etude.type == "SCI") {
    dmqfiscal2072::TDonnee2072& f = *donnee_.GetDonnee2072();
    PoseGuid(f);
    f.Set(2702, Nombre());
    for (size_t a = r_.Jusqua(2); a > 0; --a) {
      dmqfiscal2072::TAssocie2072 associe;
      associe.Set(2701, TexteDUnItem());
      f.getAssocie2072().push_back(associe);
    }
    Note(5);
    return etude;
  }
  auto* ir = dynamic_cast<TDonneeFiscaleIR*>(donnee_.GetDonneeVestra()->getDonneeFiscaleIR());
  const int foyers = static_cast<int>(r_.Jusqua(3));
  for (int i = 0; i < foyers; ++i) {
    ir->ajouteDonneeIR();
    etude.sansGuid.emplace_back();
    Foyer(i, etude.sansGuid.back());
  }
  Formulaire2725();
  return etude;
}

}  // namespace

Etude Remplit(Recette& recette, TDonneeVestra& donnee) { return Remplissage(recette, donnee).Remplit(); }

// Copies the text without the ids flagged in etude.sansGuid; lu marks how far the copy has got, p
// where the next id is sought. With flags {true, false} and ids "{A}" and "{B}", the first element
// comes out empty and the second keeps "{B}".
std::string CommeUnPremierExport(const std::string& texte, const Etude& etude) {
  std::string premier;
  size_t lu = 0;
  const std::string ouvre = "<declaration_id>", ferme = "</declaration_id>";
  for (size_t foyer = 0; foyer < etude.sansGuid.size(); ++foyer) {
    const size_t debut = texte.find("<donneeir>", lu);
    if (debut == std::string::npos) break;
    size_t p = debut;
    for (size_t forme = 0; forme < etude.sansGuid[foyer].size(); ++forme) {
      const size_t id = texte.find(ouvre, p);
      if (id == std::string::npos) break;
      const size_t valeur = id + ouvre.size();
      const size_t fin = texte.find(ferme, valeur);
      premier += texte.substr(lu, valeur - lu);
      if (!etude.sansGuid[foyer][forme]) premier += texte.substr(valeur, fin - valeur);
      // The closing tag is still to be copied: it goes out with the next piece, or with the tail
      // after the loops.
      lu = fin;
      p = fin;
    }
  }
  return premier + texte.substr(lu);
}

}  // namespace fuzz::exchange_import
