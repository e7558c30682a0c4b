// The wealth-tax form 2725 of the study: the form's letters, its attached
// notes, its six annex lists, the taxes due and the income part.
#include <array>
#include <type_traits>

#include "formulaires_communs.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

using namespace dmqfiscal2725;

constexpr int kFormulaireISF = 6;
constexpr int kSlotNotes = 4;

// Annex codes in writing order; the position is the annex's number below.
constexpr const char* kCodes[] = {"annexe_1", "annexe_2", "annexe_3", "annexe_32",
                                  "annexe_4", "annexe_5", "impots_dus", "revenus_produits"};
constexpr int kNombreAnnexes = static_cast<int>(sizeof kCodes / sizeof kCodes[0]);
constexpr int kRevenus = 7;
constexpr int kNombreListes = 7;  // every annex but the income part

int AnnexeParCode(const std::string& code) {
  for (int i = 0; i < kNombreAnnexes; ++i) {
    if (code == kCodes[i]) return i;
  }
  return -1;
}

// Calls `action` with the element list of annex `annexe` (0 to 6).
template <class Action>
void AvecListe(TDonnee2725& formulaire, int annexe, Action action) {
  switch (annexe) {
    case 0: action(*formulaire.DonneeAnnexe1ISF()); break;
    case 1: action(*formulaire.DonneeAnnexe2ISF()); break;
    case 2: action(*formulaire.DonneeAnnexe3ISF()); break;
    case 3: action(*formulaire.DonneeAnnexe3_2ISF()); break;
    case 4: action(*formulaire.DonneeAnnexe4ISF()); break;
    case 5: action(*formulaire.DonneeEtrangerISF()); break;
    case 6: action(*formulaire.DonneeImpotISF()); break;
    default: break;
  }
}

TDonnee2725& Formulaire(TDonneeVestra& donnee) { return *donnee.GetDonneeVestra()->getDonneeFiscaleISF()->getDonnee2725(); }

// An element read from a file: appended to its annex...
template <class Liste>
void RangeElement(Liste& liste, const typename Liste::Element& element, int) {
  liste.AjouteElement(element);
}

// ...except an annex-4 element of category 1, 18 or 21, which takes the place
// of the list's element of that category and is lost when there is none...
void RangeElement(TDonneeAnnexe4ISF& liste, const TDonneeAnnexe4& element, int) {
  const int32_t categorie = element.getCategorie();
  if (categorie != 1 && categorie != 18 && categorie != 21) {
    liste.AjouteElement(element);
    return;
  }
  const int position = liste.getElementCateg(categorie);
  if (position >= 0) liste.getAnnexe4()[static_cast<size_t>(position)] = element;
}

// ...and a tax, which takes the place of the tax at its position `p`; the
// list grows to hold a tax the file has beyond its end, so that none is lost.
void RangeElement(TDonneeImpotISF& liste, const TDonneeImpot& element, int p) {
  std::vector<TDonneeImpot>& impots = liste.getImpot();
  if (p < 0) return;
  if (static_cast<size_t>(p) >= impots.size()) impots.resize(static_cast<size_t>(p) + 1);
  impots[static_cast<size_t>(p)] = element;
}

}  // namespace

bool TEchangeXmlImpl::ExportXMLDeclaration2725(vestra::CdeclarationType& declaration) {
  TDonnee2725& formulaire = Formulaire(donnee_);
  const TListeFeuillet* notes = donnee_.getDonneeVestra()->getListeFeuillets(kSlotNotes);
  {
    // The form's letters are built with the first element of every list
    // current; each list gets its own current element back afterwards.
    TListeLettres lettres;
    CreeLettrageDISF(lettres.address(), 0);
    std::array<int16_t, kNombreListes> courants{};
    for (int annexe = 0; annexe < kNombreListes; ++annexe) {
      AvecListe(formulaire, annexe, [&](auto& liste) {
        courants[static_cast<size_t>(annexe)] = liste.getIndex();
        liste.setIndex(0);
      });
    }
    formulaire.TransfertLettres(lettres.get(), 1);
    for (int annexe = 0; annexe < kNombreListes; ++annexe) {
      AvecListe(formulaire, annexe, [&](auto& liste) { liste.setIndex(courants[static_cast<size_t>(annexe)]); });
    }
    vestra::Cformulaire_principalType principal;
    ExportXMLLettreGenerique(principal, lettres.get(), kFormulaireISF);
    declaration.Addformulaire_principal(principal);
  }
  bool ok = true;
  if (notes != nullptr && !notes->empty()) {
    vestra::Cnotes_jointesType element;
    ok = ExportXMLNotesJointes(kSlotNotes, element);
    if (ok) declaration.Addnotes_jointes(element);
  }
  vestra::Cdeclaration_2725Type declaration2725;
  bool uneAnnexe = false;
  for (const char* code : kCodes) {
    vestra::CannexesType annexes;
    annexes.Addcode(vestra::CannexeType_code(code));
    if (ExportXMLDeclaration2725Annexes(annexes)) {
      declaration2725.Addannexes(annexes);
      uneAnnexe = true;
    }
  }
  if (uneAnnexe) declaration.Adddeclaration_2725(declaration2725);
  return ok;
}

bool TEchangeXmlImpl::ExportXMLDeclaration2725Annexes(vestra::CannexesType& annexes) {
  TDonnee2725& formulaire = Formulaire(donnee_);
  const int annexe = AnnexeParCode(annexes.Getcode());
  // Writes element i, made current beforehand, through `transfert`.
  auto ecrit = [&](int i, auto transfert) {
    TListeLettres lettres;
    CreeLettrageDISF(lettres.address(), 1);
    transfert(lettres.get());
    vestra::CannexeType element;
    element.Addid(vtqtransfer::IdPosition(static_cast<size_t>(i)));
    vestra::CbaseType base;
    ExportXMLLettreGenerique(base, lettres.get(), kFormulaireISF);
    element.Addbase(base);
    annexes.Addannexe(element);
  };
  if (annexe == kRevenus) {
    ecrit(0, [&](structListeLettres* lettres) { formulaire.DonneeRevenuISF()->TransfertLettres(lettres, 1); });
    return true;
  }
  // Each element is made current in turn: a written list is left on its last
  // element, an empty one keeps its current index.
  int nombre = 0;
  AvecListe(formulaire, annexe, [&](auto& liste) {
    nombre = liste.getNbElement();
    for (int i = 0; i < nombre; ++i) {
      liste.setIndex(static_cast<int16_t>(i));
      ecrit(i, [&](structListeLettres* lettres) { liste.TransfertLettres(lettres, 1); });
    }
  });
  return nombre > 0;
}

bool TEchangeXmlImpl::ImportXMLDeclaration2725(vestra::CdeclarationType declaration, const std::string& version) {
  TDonnee2725& formulaire = Formulaire(donnee_);
  if (declaration.Hasid()) {
    const std::string id = declaration.Getid();
    if (vtqtransfer::EstGuid(id)) formulaire.setGuid(id);
  }
  if (declaration.Hasformulaire_principal()) {
    TListeLettres lettres;
    ImportXMLLettreGenerique(declaration.Getformulaire_principal(), lettres.address(), kFormulaireISF);
    if (vtqtransfer::EstAncienneVersion(version)) {
      const TMoulinetteInfo info(version, lettres.handle());
      formulaire.moulinette(info);
      formulaire.DonneeRevenuISF()->moulinette(info);
      donnee_.GetParamVestra()->setConversion(true);
    }
    formulaire.TransfertLettres(lettres.get(), 0);
  }
  formulaire.DonneeAnnexe4ISF()->InitListe();
  if (declaration.Hasdeclaration_2725()) {
    vestra::Cdeclaration_2725Type declaration2725 = declaration.Getdeclaration_2725();
    const int nombre = declaration2725.GetannexesCount();
    for (int i = 0; i < nombre; ++i) ImportXMLDeclaration2725Annexes(declaration2725.GetannexesAt(i), version);
  }
  if (declaration.Hasnotes_jointes()) ImportXMLNotesJointes(kSlotNotes, declaration.Getnotes_jointes());
  return true;
}

bool TEchangeXmlImpl::ImportXMLDeclaration2725Annexes(vestra::CannexesType annexes, const std::string& version) {
  TDonnee2725& formulaire = Formulaire(donnee_);
  const int annexe = AnnexeParCode(annexes.Getcode());
  const bool ancienne = vtqtransfer::EstAncienneVersion(version);
  const int nombre = annexes.GetannexeCount();
  // One conversion record for every `annexe`: it refers to the list pointer,
  // which holds the letters of one `annexe` at a time.
  TListeLettres lettres;
  const TMoulinetteInfo info(version, lettres.handle());
  for (int p = 0; p < nombre; ++p) {
    vestra::CbaseType base = annexes.GetannexeAt(p).Getbase();
    if (base.GetlettreCount() == 0) continue;  // changes nothing but still counts for the position
    ImportXMLLettreGenerique(base, lettres.address(), kFormulaireISF);
    if (annexe == kRevenus) {
      TDonneeRevenuISF& revenus = *formulaire.DonneeRevenuISF();
      if (ancienne) revenus.moulinette(info);
      revenus.TransfertLettres(lettres.get(), 0);
    } else {
      AvecListe(formulaire, annexe, [&](auto& liste) {
        typename std::decay_t<decltype(liste)>::Element element;
        element.Init();
        if (ancienne) element.moulinette(info);
        element.TransfertLettres(lettres.get(), 0);
        RangeElement(liste, element, p);
      });
    }
    LibereLettre(lettres.address());
  }
  return nombre > 0;
}
