// A study for the tests: the host's model with the exchange over it, and the
// helpers that fill it and read texts back.
#pragma once

#include <cstring>
#include <string>

#include "ltr42/travaux_formulaires.h"
#include "vestra/vestra.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace vtqtransfer::test {

// A study made forgets the work the form objects recorded so far
// (support/travaux_demandes.h): it was asked for other studies.
struct Etude {
  Etude() {
    EffaceItemsOuiNon();
    ltr42::travaux::Oublie();
  }
  ~Etude() { EffaceItemsOuiNon(); }
  TDonneeVestra donnee{nullptr, nullptr, 0, 0};
  TEchangeXmlImpl impl{donnee};

  DonneeVestra& record() { return *donnee.getDonneeVestra(); }
  TDonneeFiscaleIR& ir() { return *dynamic_cast<TDonneeFiscaleIR*>(donnee.getDonneeFiscaleIR()); }
  TDonneeIR& foyer(int i) { return *donnee.getDonneeIR(i); }

  // Two households with identities, GUIDs, notes, a civil status, a client
  // and the study's own data.
  void Remplit() {
    donnee.GetParamVestra()->setTypeDossier("IR");
    donnee.setGuid("{ETUDE}");
    donnee.SetPassWrd("secret");
    std::strcpy(record().descriptif, "Étude de M. Dupré");
    std::strcpy(record().vModification, "5.2");
    record().anneeFiscale = 2012;
    record().SetTauxEvolutionIR(1.5);
    auto* ec = record().getEtatCivilDossier();
    std::strcpy(ec->nom, "Dupré");
    std::strcpy(ec->ville, "Orléans");
    ec->anneeNaissance = 1965;
    ec->Set(5001, "DUPRÉ");
    ec->Set(5009, "Orléans");
    for (int i = 0; i < 2; ++i) {
      ir().ajouteDonneeIR();
      foyer(i).setGuid("{FOYER" + std::to_string(i) + "}");
      dmqfiscal::TIdentDonnee* id = foyer(i).getIdentDonnee();
      id->setDateDebut(wyq::Date(2011, 1, 1, true));
      id->setDateFin(wyq::Date(2011, 12, 31 - i, true));
      id->ajoutePersonne("Jean " + std::to_string(i));
      id->ajoutePersonne("Zoé " + std::to_string(i));
    }
    AjouteNote(0, "Titre 2042", "Corps du foyer 0");
    AjouteNote(6, "Titre 2042 bis", "Corps du foyer 1");
    AjouteNote(4, "ISF", "Note de l'ISF");
  }

  // Households 0 to `courant`, `courant` being the current one.
  void FoyersJusquA(int courant) {
    for (int i = 0; i <= courant; ++i) ir().ajouteDonneeIR();
    donnee.GetParamVestra()->setIndiceDonneeIR(courant);
  }

  void AjouteNote(int slot, const std::string& titre, const std::string& corps) {
    TFeuillet f{};
    std::strncpy(f.titre, titre.c_str(), sizeof f.titre - 1);
    std::strncpy(f.corps, corps.c_str(), sizeof f.corps - 1);
    record().getListeFeuillets(slot)->push_back(f);
  }
};

// The form 2044 of household `i`: a value of its own and one property with a
// loan and works.
inline void Remplit2044(TDeclaration2044& f44, int i) {
  f44.Set(2001, std::to_string(12000 + i));
  TPropriete2044 bien;
  bien.Set(2010, "Rue de l'Église " + std::to_string(i));
  TEmprunt emprunt;
  emprunt.Set(2005, "80000");
  bien.getEmprunts().push_back(emprunt);
  TTravaux travaux;
  travaux.Set(2012, "Façade");
  bien.getTravauxs().push_back(travaux);
  f44.GetListeProp().push_back(bien);
}

// Counts the occurrences of a text.
inline size_t Compte(const std::string& texte, const std::string& motif) {
  size_t n = 0;
  for (size_t p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + 1)) ++n;
  return n;
}

// The root of a text as an element of the given class.
template <class Racine>
Racine Lit(vestra::CvestraDoc& doc, const std::string& texte) {
  return Racine(doc.LoadFromString(texte));
}

}  // namespace vtqtransfer::test
