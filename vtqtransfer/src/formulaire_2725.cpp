// The wealth-tax form 2725 of the study: the form's letters, its attached
// notes, its six annex lists, the taxes due and the income part.
#include <algorithm>
#include <array>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "formulaires_communs.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

using namespace dmqfiscal2725;

constexpr int kFormulaireISF = 6;
constexpr int kSlotNotes2725 = 4;

// Annex codes in writing order; the position is the annex's number below.
constexpr const char* kCodes[] = {"annexe_1", "annexe_2", "annexe_3", "annexe_32",
                                  "annexe_4", "annexe_5", "impots_dus", "revenus_produits"};
constexpr int kNombreAnnexes = static_cast<int>(sizeof kCodes / sizeof kCodes[0]);
constexpr int kAnnexe4 = 4;
constexpr int kRevenus = 7;
constexpr int kNombreListes2725 = 7;  // every annex but the income part

int AnnexeParCode(const std::string& code) {
  for (int i = 0; i < kNombreAnnexes; ++i) {
    if (code == kCodes[i]) return i;
  }
  return -1;
}

// An element list as the writer reaches it (through the study), as the
// reader does (through the form), and its current-index accessors.
template <class Liste>
struct Acces {
  Liste* (TDonneeVestra::*ecriture)();
  Liste* (TDonnee2725::*lecture)();
  int16_t (Liste::*courant)() const;
  void (Liste::*choisit)(int16_t);
};

// Calls `action` with the accessors of annex `annexe` (0 to 6).
template <class Action>
void AvecAcces(int annexe, Action action) {
  switch (annexe) {
    case 0:
      action(Acces<TDonneeAnnexe1ISF>{&TDonneeVestra::GetDonneeAnnexe1ISF, &TDonnee2725::DonneeAnnexe1ISF,
                                      &TDonneeAnnexe1ISF::getIndexAnnexe1, &TDonneeAnnexe1ISF::setIndexAnnexe1});
      break;
    case 1:
      action(Acces<TDonneeAnnexe2ISF>{&TDonneeVestra::GetDonneeAnnexe2ISF, &TDonnee2725::DonneeAnnexe2ISF,
                                      &TDonneeAnnexe2ISF::getIndexAnnexe2, &TDonneeAnnexe2ISF::setIndexAnnexe2});
      break;
    case 2:
      action(Acces<TDonneeAnnexe3ISF>{&TDonneeVestra::GetDonneeAnnexe3ISF, &TDonnee2725::DonneeAnnexe3ISF,
                                      &TDonneeAnnexe3ISF::getIndexAnnexe3, &TDonneeAnnexe3ISF::setIndexAnnexe3});
      break;
    case 3:
      action(Acces<TDonneeAnnexe3_2ISF>{&TDonneeVestra::GetDonneeAnnexe3_2ISF, &TDonnee2725::DonneeAnnexe3_2ISF,
                                        &TDonneeAnnexe3_2ISF::getIndexAnnexe3_2,
                                        &TDonneeAnnexe3_2ISF::setIndexAnnexe3_2});
      break;
    case 4:
      action(Acces<TDonneeAnnexe4ISF>{&TDonneeVestra::GetDonneeAnnexe4ISF, &TDonnee2725::DonneeAnnexe4ISF,
                                      &TDonneeAnnexe4ISF::getIndexAnnexe4, &TDonneeAnnexe4ISF::setIndexAnnexe4});
      break;
    case 5:
      action(Acces<TDonneeEtrangerISF>{&TDonneeVestra::GetDonneeEtrangerISF, &TDonnee2725::DonneeEtrangerISF,
                                       &TDonneeEtrangerISF::getIndexEtranger, &TDonneeEtrangerISF::setIndexEtranger});
      break;
    case 6:
      action(Acces<TDonneeImpotISF>{&TDonneeVestra::GetDonneeImpotISF, &TDonnee2725::DonneeImpotISF,
                                    &TDonneeImpotISF::getIndexImpot, &TDonneeImpotISF::setIndexImpot});
      break;
    default: break;
  }
}

TDonnee2725& Formulaire(TDonneeVestra& donnee) { return *donnee.GetDonneeVestra()->getDonneeFiscaleISF()->getDonnee2725(); }

// How many elements an annex list holds: the size of the list itself (its
// 16-bit count turns negative past 32767), the taxes' list for the taxes.
template <class Liste>
size_t NombreElements(Liste& liste) {
  return liste.getElements().size();
}
size_t NombreElements(TDonneeImpotISF& liste) { return liste.getImpot().size(); }

// The most elements every annex list holds.
constexpr size_t kNombreMaximum = TListeElementsISF<TDonneeAnnexe1>::kNombreMaximum;

[[noreturn]] void TropDElements(const char* code) {
  throw altova::CXmlException(0, std::string("l'annexe « ") + code + " » dépasse les " +
                                     std::to_string(kNombreMaximum) + " éléments qu'une annexe peut tenir");
}

// An element read from a file: appended to its annex...
template <class Liste>
void RangeElement(Liste& liste, const typename Liste::Element& element, int, const char* code) {
  if (NombreElements(liste) >= kNombreMaximum) TropDElements(code);
  liste.AjouteElement(element);
}

// ...except an annex-4 element of category 1, 18 or 21, which takes the place
// of the list's element of that category and is lost when there is none...
void RangeElement(TDonneeAnnexe4ISF& liste, const TDonneeAnnexe4& element, int, const char* code) {
  const int32_t categorie = element.getCategorie();
  if (categorie != 1 && categorie != 18 && categorie != 21) {
    if (NombreElements(liste) >= kNombreMaximum) TropDElements(code);
    liste.AjouteElement(element);
    return;
  }
  const int position = liste.getElementCateg(categorie);
  if (position >= 0) liste.getAnnexe4()[static_cast<size_t>(position)] = element;
}

// ...and a tax, which takes the place of the tax at its position `p`; the
// list grows to hold a tax the file has beyond its end, so that none is lost.
void RangeElement(TDonneeImpotISF& liste, const TDonneeImpot& element, int p, const char* code) {
  std::vector<TDonneeImpot>& impots = liste.getImpot();
  if (p < 0) return;
  if (static_cast<size_t>(p) >= kNombreMaximum) TropDElements(code);
  if (static_cast<size_t>(p) >= impots.size()) impots.resize(static_cast<size_t>(p) + 1);
  impots[static_cast<size_t>(p)] = element;
}

// Reads the elements of `annexes` into the annex lists of `formulaire`; false
// when it holds no `annexe`.
bool LitAnnexes(TEchangeXmlImpl& impl, TDonnee2725& formulaire, vestra::CannexesType& annexes,
                const std::string& version) {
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
    impl.ImportXMLLettreGenerique(base, lettres.address(), kFormulaireISF);
    if (annexe == kRevenus) {
      TDonneeRevenuISF& revenus = *formulaire.DonneeRevenuISF();
      if (ancienne) revenus.moulinette(info);
      revenus.TransfertLettres(lettres.get(), 0);
    } else {
      AvecAcces(annexe, [&](auto acces) {
        auto& liste = *(formulaire.*acces.lecture)();
        typename std::decay_t<decltype(liste)>::Element element;
        element.Init();
        if (ancienne) element.moulinette(info);
        element.TransfertLettres(lettres.get(), 0);
        RangeElement(liste, element, p, kCodes[annexe]);
      });
    }
    LibereLettre(lettres.address());
  }
  return nombre > 0;
}

// What a form holds before its annexes are read: the annex-4 list starts
// again with its fixed elements.
void PrepareLecture(TDonnee2725& formulaire) { formulaire.DonneeAnnexe4ISF()->InitListe(); }

// Appends element `i` to `annexes`: its `id` and, as `base`, the letters
// `transfert` puts into a fresh list.
template <class Transfert>
void EcritElement(TEchangeXmlImpl& impl, vestra::CannexesType& annexes, size_t i, Transfert transfert) {
  TListeLettres lettres;
  CreeLettrageDISF(lettres.address(), 1);
  transfert(lettres.get());
  vestra::CannexeType element;
  element.Addid(vtqtransfer::IdPosition(i));
  vestra::CbaseType base;
  impl.ExportXMLLettreGenerique(base, lettres.get(), kFormulaireISF);
  element.Addbase(base);
  annexes.Addannexe(element);
}

// Appends every element of an annex list, each made current in turn; the
// list is left on its last element. A list longer than its 16-bit current
// index reaches is refused before anything is written, as its reader would
// refuse it.
template <class Acces, class Liste>
size_t EcritListe(TEchangeXmlImpl& impl, vestra::CannexesType& annexes, Acces acces, Liste& liste, const char* code) {
  const size_t nombre = NombreElements(liste);
  if (nombre > kNombreMaximum) TropDElements(code);
  for (size_t i = 0; i < nombre; ++i) {
    EcritElement(impl, annexes, i, [&](structListeLettres* lettres) {
      (liste.*acces.choisit)(static_cast<int16_t>(i));
      liste.TransfertLettres(lettres, 1);
    });
  }
  return nombre;
}

// The letters of each `annexe` of `annexes` as the text carries them: name
// and value, in order (the entries are visited in turn, in one pass).
std::vector<std::vector<std::pair<std::string, std::string>>> LettresEcrites(vestra::CannexesType& annexes) {
  std::vector<std::vector<std::pair<std::string, std::string>>> elements;
  const int nombre = annexes.GetannexeCount();
  for (int i = 0; i < nombre; ++i) {
    vestra::CbaseType base = annexes.GetannexeAt(i).Getbase();
    std::vector<std::pair<std::string, std::string>>& lettres = elements.emplace_back();
    const int nombreLettres = base.GetlettreCount();
    for (int j = 0; j < nombreLettres; ++j) {
      vestra::ClettreType lettre = base.GetlettreAt(j);
      lettres.emplace_back(lettre.Hascode() ? std::string(lettre.Getcode()) : std::string(), std::string(lettre));
    }
  }
  return elements;
}

// Annex 4 is read back into a list that starts with its fixed elements, and
// its elements of categories 1, 18 and 21 take their places: the written
// elements are read back on trial, as into a new study, and written again;
// a list that would not come back as written (one without its fixed
// elements first, with a second element of one of their categories, or with
// an element without letters, which the reader passes over) is refused at
// save time (altova::CXmlException), naming the first element that differs.
void VerifieRelectureAnnexe4(TEchangeXmlImpl& impl, vestra::CannexesType& ecrites) {
  TDonnee2725 relue;
  PrepareLecture(relue);
  LitAnnexes(impl, relue, ecrites, vtqtransfer::VersionCourante());
  TDonneeAnnexe4ISF& liste = *relue.DonneeAnnexe4ISF();
  vestra::CannexesType relues;
  const Acces<TDonneeAnnexe4ISF> acces{nullptr, nullptr, &TDonneeAnnexe4ISF::getIndexAnnexe4,
                                       &TDonneeAnnexe4ISF::setIndexAnnexe4};
  EcritListe(impl, relues, acces, liste, kCodes[kAnnexe4]);
  const auto ecrit = LettresEcrites(ecrites);
  const auto relu = LettresEcrites(relues);
  const size_t nombre = std::max(ecrit.size(), relu.size());
  for (size_t i = 0; i < nombre; ++i) {
    if (i < ecrit.size() && i < relu.size() && ecrit[i] == relu[i]) continue;
    throw altova::CXmlException(
        0, "l'annexe « annexe_4 » ne reviendrait pas telle qu'elle est écrite (élément n° " + std::to_string(i + 1) +
               " sur " + std::to_string(ecrit.size()) +
               ") : son lecteur la commence par ses éléments fixes, des catégories 1, 18 et 21, met à leur place "
               "les éléments de ces catégories et laisse de côté ceux qui n'ont pas de lettre");
  }
}

}  // namespace

bool TEchangeXmlImpl::ExportXMLDeclaration2725(vestra::CdeclarationType& declaration) {
  const TListeFeuillet* notes = donnee_.getDonneeVestra()->getListeFeuillets(kSlotNotes2725);
  const size_t nombreNotes = notes != nullptr ? notes->size() : 0;
  {
    // The form's letters are built with the first element of every list
    // current; each list gets its own current element back afterwards.
    TListeLettres lettres;
    CreeLettrageDISF(lettres.address(), 0);
    std::array<int16_t, kNombreListes2725> courants{};
    for (int annexe = 0; annexe < kNombreListes2725; ++annexe) {
      AvecAcces(annexe, [&](auto acces) {
        courants[static_cast<size_t>(annexe)] = ((donnee_.*acces.ecriture)()->*acces.courant)();
      });
    }
    for (int annexe = 0; annexe < kNombreListes2725; ++annexe) {
      AvecAcces(annexe, [&](auto acces) { ((donnee_.*acces.ecriture)()->*acces.choisit)(0); });
    }
    Formulaire(donnee_).TransfertLettres(lettres.get(), 1);
    for (int annexe = 0; annexe < kNombreListes2725; ++annexe) {
      AvecAcces(annexe, [&](auto acces) {
        ((donnee_.*acces.ecriture)()->*acces.choisit)(courants[static_cast<size_t>(annexe)]);
      });
    }
    vestra::Cformulaire_principalType principal;
    ExportXMLLettreGenerique(principal, lettres.get(), kFormulaireISF);
    declaration.Addformulaire_principal(principal);
  }
  bool ok = true;
  if (nombreNotes > 0) {
    vestra::Cnotes_jointesType element;
    ok = ExportXMLNotesJointes(kSlotNotes2725, element);
    if (ok) declaration.Addnotes_jointes(element);
  }
  std::array<vestra::CannexesType, kNombreAnnexes> annexes;
  for (int i = 0; i < kNombreAnnexes; ++i) {
    annexes[static_cast<size_t>(i)].Addcode(vestra::CannexeType_code(kCodes[i]));
  }
  vestra::Cdeclaration_2725Type declaration2725;
  std::array<bool, kNombreAnnexes> ecrites{};
  for (size_t i = 0; i < annexes.size(); ++i) ecrites[i] = ExportXMLDeclaration2725Annexes(annexes[i]);
  bool uneAnnexe = false;
  for (size_t i = 0; i < annexes.size(); ++i) {
    if (!ecrites[i]) continue;
    declaration2725.Addannexes(annexes[i]);
    uneAnnexe = true;
  }
  if (uneAnnexe) declaration.Adddeclaration_2725(declaration2725);
  return ok;
}

// Each element is made current in turn: a written list is left on its last
// element, an empty one keeps its current index. Annex 4 is refused when it
// would not come back as it is written (VerifieRelectureAnnexe4), and so also
// when its reader would take it past the most a list holds; the other lists
// take as many elements as are written, or fewer.
bool TEchangeXmlImpl::ExportXMLDeclaration2725Annexes(vestra::CannexesType& annexes) {
  const int annexe = AnnexeParCode(annexes.Getcode());
  size_t nombre = 0;
  if (annexe == kRevenus) {
    nombre = 1;
    EcritElement(*this, annexes, 0,
                 [&](structListeLettres* lettres) { donnee_.GetDonneeRevenuISF()->TransfertLettres(lettres, 1); });
  }
  AvecAcces(annexe, [&](auto acces) {
    nombre = EcritListe(*this, annexes, acces, *(donnee_.*acces.ecriture)(), kCodes[annexe]);
  });
  if (annexe == kAnnexe4) VerifieRelectureAnnexe4(*this, annexes);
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
  PrepareLecture(formulaire);
  if (declaration.Hasdeclaration_2725()) {
    vestra::Cdeclaration_2725Type declaration2725 = declaration.Getdeclaration_2725();
    const int nombre = declaration2725.GetannexesCount();
    for (int i = 0; i < nombre; ++i) ImportXMLDeclaration2725Annexes(declaration2725.GetannexesAt(i), version);
  }
  if (declaration.Hasnotes_jointes()) ImportXMLNotesJointes(kSlotNotes2725, declaration.Getnotes_jointes());
  return true;
}

// An element that would take a list past the most elements it holds refuses
// the file (altova::CXmlException).
bool TEchangeXmlImpl::ImportXMLDeclaration2725Annexes(vestra::CannexesType annexes, const std::string& version) {
  return LitAnnexes(*this, Formulaire(donnee_), annexes, version);
}
