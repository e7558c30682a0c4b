// The wealth-tax form 2725 of the study: the form's letters, its attached
// notes, its six annex lists, the taxes due and the income part.
#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "ecriture_etude.h"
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

// The list's current index, put back should the write fail.
template <class Acces>
void CourantARemettre(vtqtransfer::EcritureEtude& ecriture, TDonneeVestra& donnee, Acces acces) {
  auto* liste = (donnee.*acces.ecriture)();
  const int16_t courant = (liste->*acces.courant)();
  ecriture.ARemettre([liste, choisit = acces.choisit, courant] { (liste->*choisit)(courant); });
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

// An element read from a file is appended to its annex, annex 4 included:
// the annex-4 list is read back as it was written, element for element
// (ImportXMLDeclaration2725 empties it first when the text carries it).
template <class Liste>
void RangeElement(Liste& liste, const typename Liste::Element& element, int, const char* code) {
  if (NombreElements(liste) >= kNombreMaximum) TropDElements(code);
  liste.AjouteElement(element);
}

// The taxes list holds as many taxes as the text has entries, at least: it
// grows to reach position `p`, blank taxes before it.
void AtteintPosition(TDonneeImpotISF& liste, int p, const char* code) {
  std::vector<TDonneeImpot>& impots = liste.getImpot();
  if (p < 0) return;
  if (static_cast<size_t>(p) >= kNombreMaximum) TropDElements(code);
  if (static_cast<size_t>(p) >= impots.size()) impots.resize(static_cast<size_t>(p) + 1);
}

// A tax takes the place of the tax at its position `p`.
void RangeElement(TDonneeImpotISF& liste, const TDonneeImpot& element, int p, const char* code) {
  AtteintPosition(liste, p, code);
  if (p >= 0) liste.getImpot()[static_cast<size_t>(p)] = element;
}

// An `annexe` without letters changes no element. Annex 4 keeps it all the
// same, as the blank element it was written from; a tax without letters
// still counts for the position of those after it and for the list's length.
template <class Liste>
void RangeSansLettres(Liste&, int, const char*) {}
void RangeSansLettres(TDonneeAnnexe4ISF& liste, int p, const char* code) {
  TDonneeAnnexe4 element;
  element.Init();
  RangeElement(liste, element, p, code);
}
void RangeSansLettres(TDonneeImpotISF& liste, int p, const char* code) { AtteintPosition(liste, p, code); }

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
    if (base.GetlettreCount() == 0) {
      AvecAcces(annexe, [&](auto acces) { RangeSansLettres(*(formulaire.*acces.lecture)(), p, kCodes[annexe]); });
      continue;
    }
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

// Whether the form's annexes as a text carries them hold annex 4.
bool PorteAnnexe4(vestra::Cdeclaration_2725Type& declaration2725) {
  const int nombre = declaration2725.GetannexesCount();
  for (int i = 0; i < nombre; ++i) {
    if (AnnexeParCode(declaration2725.GetannexesAt(i).Getcode()) == kAnnexe4) return true;
  }
  return false;
}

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

}  // namespace

// A write that fails leaves every list on the element it found current.
bool TEchangeXmlImpl::ExportXMLDeclaration2725(vestra::CdeclarationType& declaration) {
  vtqtransfer::EcritureEtude ecriture(ecriture_, donnee_);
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
        CourantARemettre(ecriture, donnee_, acces);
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
  // Annex 4 is written also when the host has emptied it: its reader then
  // knows that the list is empty, rather than give it its fixed elements.
  ecrites[kAnnexe4] = true;
  bool uneAnnexe = false;
  for (size_t i = 0; i < annexes.size(); ++i) {
    if (!ecrites[i]) continue;
    declaration2725.Addannexes(annexes[i]);
    uneAnnexe = true;
  }
  if (uneAnnexe) declaration.Adddeclaration_2725(declaration2725);
  ecriture.Reussie();
  return ok;
}

// Each element is made current in turn: a written list is left on its last
// element, an empty one keeps its current index, and a write that fails
// leaves it where it was. A list longer than its 16-bit count and current
// index reach is refused (EcritListe).
bool TEchangeXmlImpl::ExportXMLDeclaration2725Annexes(vestra::CannexesType& annexes) {
  vtqtransfer::EcritureEtude ecriture(ecriture_, donnee_);
  const int annexe = AnnexeParCode(annexes.Getcode());
  size_t nombre = 0;
  if (annexe == kRevenus) {
    nombre = 1;
    EcritElement(*this, annexes, 0,
                 [&](structListeLettres* lettres) { donnee_.GetDonneeRevenuISF()->TransfertLettres(lettres, 1); });
  }
  AvecAcces(annexe, [&](auto acces) {
    CourantARemettre(ecriture, donnee_, acces);
    nombre = EcritListe(*this, annexes, acces, *(donnee_.*acces.ecriture)(), kCodes[annexe]);
  });
  ecriture.Reussie();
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
  // The annex-4 list starts again from its fixed elements; when the text
  // carries annex 4, the list is the text's, element for element, fixed
  // elements or not.
  formulaire.DonneeAnnexe4ISF()->InitListe();
  if (declaration.Hasdeclaration_2725()) {
    vestra::Cdeclaration_2725Type declaration2725 = declaration.Getdeclaration_2725();
    if (PorteAnnexe4(declaration2725)) formulaire.DonneeAnnexe4ISF()->getAnnexe4().clear();
    const int nombre = declaration2725.GetannexesCount();
    for (int i = 0; i < nombre; ++i) ImportXMLDeclaration2725Annexes(declaration2725.GetannexesAt(i), version);
  }
  if (declaration.Hasnotes_jointes()) ImportXMLNotesJointes(kSlotNotes2725, declaration.Getnotes_jointes());
  return true;
}

// Every element read is appended (a tax takes its position); an element that
// would take a list past the most elements it holds refuses the file
// (altova::CXmlException).
bool TEchangeXmlImpl::ImportXMLDeclaration2725Annexes(vestra::CannexesType annexes, const std::string& version) {
  return LitAnnexes(*this, Formulaire(donnee_), annexes, version);
}
