// The study exchange's writer and reader against a model of the exchange.
// The input fills a study and records every value it sets (exchange_study.h).
// The study is exported: the writer refuses it exactly when the model's
// rules say it must (exchange_regles.h), and then changes nothing in it, not
// even a list's current element; otherwise it changes nothing but the GUIDs
// it makes for forms without one and the elements it leaves current. The
// text is read into a new study
// and, now and then, into a study that already holds data: each must then
// hold what it held, with what the rules say the text carries read into it
// (exchange_etat.h). A refusal of the writer's own text is a finding. When
// the model says the study comes back whole, the text written from the
// study read back is the text first written (but for the password, which
// travels scrambled with random fillers). The study read is saved in turn:
// an import that answers true leaves a study its writer saves, and that
// save reads back into what the rules say it carries.
//
// The new study is given what the host knows of a study besides its text:
// its type, and that it takes the forms of studies of type "2035" and "SCI";
// it must hold what the model says a new study holds. With a release label
// other than the running one, the text is read as that release wrote it: its
// label is that release's, and in the forms whose letters were renamed
// since, every letter that had another name is written under it (the
// model's tables, exchange_lettres.h). Now and then every `base` of the text
// read also holds a letter that no dictionary knows, one without name and
// one under the retired name of another form's letter, which the reader
// drops, and every annex one more entry of such letters only.
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "altova/exception.h"
#include "exchange_etat.h"
#include "exchange_lettres.h"
#include "exchange_regles.h"
#include "exchange_study.h"
#include "support/fuzz_target.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXml.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

using fuzz::exchange::Etat;
using fuzz::exchange::Octets;
using fuzz::exchange::Parametres;
using fuzz::exchange::Sorte;

struct Etude {
  explicit Etude(const Parametres& parametres) {
    donnee.GetParamVestra()->setTypeDossier(parametres.type);
    donnee.GetParamVestra()->setAutoriseImportDossierBNC_SCI(true);
  }
  TDonneeVestra donnee{nullptr, nullptr, 0, 0};
  TEchangeXml echange{donnee};
};

[[noreturn]] void Constat(const char* quoi, const std::string& detail) {
  std::fprintf(stderr, "%s\n", detail.c_str());
  fuzz::Fail(quoi);
}

// The scrambled password differs at every export: its value is left out of
// the comparison of texts.
std::string SansMotDePasse(std::string texte) {
  const std::string debut = "<lettre code=\"MotDePasse\">";
  const size_t position = texte.find(debut);
  if (position == std::string::npos) return texte;
  const size_t valeur = position + debut.size();
  return texte.replace(valeur, texte.find("</lettre>", valeur) - valeur, "*");
}

// For each form whose letters were renamed by past releases, its code and
// the name each current letter had before (the names without their form
// prefix), from the model's tables.
const std::map<std::string, std::map<std::string, std::string>>& AnciensNoms() {
  static const std::map<std::string, std::map<std::string, std::string>> noms = [] {
    std::map<std::string, std::map<std::string, std::string>> parCode;
    for (const char* code : {"2042", "2044", "2074"}) {
      for (const Sorte sorte : fuzz::exchange::SortesDuCode(code)) {
        for (const fuzz::exchange::Lettre& lettre : fuzz::exchange::LettresDe(sorte)) {
          if (lettre.ancien != nullptr) parCode[code][lettre.nom] = lettre.ancien;
        }
      }
    }
    return parCode;
  }();
  return noms;
}

// The text as the release `version` would have written it.
std::string EcritParUneVersionAnterieure(std::string texte, const std::string& version) {
  const std::string debut = "<versionDossier>";
  for (size_t p = texte.find(debut); p != std::string::npos; p = texte.find(debut, p + 1)) {
    const size_t valeur = p + debut.size();
    texte.replace(valeur, texte.find('<', valeur) - valeur, version);
  }
  std::string ancien;
  size_t lu = 0;
  for (size_t p = texte.find("<declaration>"); p != std::string::npos; p = texte.find("<declaration>", lu)) {
    const size_t fin = texte.find("</declaration>", p);
    if (fin == std::string::npos) break;
    ancien += texte.substr(lu, p - lu);
    std::string declaration = texte.substr(p, fin - p);
    const size_t code = declaration.find("<code>");
    const auto noms = code == std::string::npos
                          ? AnciensNoms().end()
                          : AnciensNoms().find(declaration.substr(code + 6, declaration.find('<', code + 6) - code - 6));
    if (noms != AnciensNoms().end()) {
      for (const auto& [actuel, retire] : noms->second) {
        const std::string avant = "code=\"" + actuel + "\"", apres = "code=\"" + retire + "\"";
        for (size_t q = declaration.find(avant); q != std::string::npos; q = declaration.find(avant, q)) {
          declaration.replace(q, avant.size(), apres);
        }
      }
    }
    ancien += declaration;
    lu = fin;
  }
  return ancien + texte.substr(lu);
}

// A name an earlier release gave a letter of a form other than the one of
// code `code` (any form outside a declaration): the reader of `code`'s form
// knows it under no name, current or retired. The `rang`-th of them.
std::string NomRetireDAilleurs(const std::string& code, size_t rang) {
  std::vector<std::string> noms;
  for (const auto& [autre, retires] : AnciensNoms()) {
    if (autre == code) continue;
    for (const auto& [actuel, retire] : retires) noms.push_back(retire);
  }
  return noms[rang % noms.size()];
}

// The text with, in every `base`, a letter no dictionary knows, one without
// name and one under a name an earlier release gave a letter of another
// form, all of which the reader passes over; and every annex of the
// wealth-tax form with one more entry, which holds only such letters.
std::string AvecLettresEtrangeres(std::string texte) {
  const std::string fin = "</annexes>";
  for (size_t p = texte.find(fin); p != std::string::npos; p = texte.find(fin, p)) {
    const std::string entree = "<annexe><id>0</id><base></base></annexe>";
    texte.insert(p, entree);
    p += entree.size() + fin.size();
  }
  const std::string lettres = std::string("<lettre code=\"") + fuzz::exchange::kLettreEtrangere +
                              "\">x</lettre><lettre>sans nom</lettre>";
  std::string resultat;
  std::string code;  // the code of the declaration being walked, empty outside one
  size_t lu = 0, bases = 0;
  // The last `balise` between `depuis` and `jusqua`.
  const auto marque = [&texte](size_t depuis, size_t jusqua, const char* balise) {
    const size_t trouvee = std::string_view(texte).substr(depuis, jusqua - depuis).rfind(balise);
    return trouvee != std::string_view::npos ? depuis + trouvee : std::string::npos;
  };
  for (size_t p = texte.find("<base"); p != std::string::npos; p = texte.find("<base", lu)) {
    const size_t fin = texte.find('>', p);
    if (fin == std::string::npos) break;
    const size_t ouverte = marque(lu, p, "<declaration>"), fermee = marque(lu, p, "</declaration>");
    if (ouverte != std::string::npos && (fermee == std::string::npos || fermee < ouverte)) {
      const size_t debut = texte.find("<code>", ouverte) + 6;
      code = texte.substr(debut, texte.find('<', debut) - debut);
    } else if (fermee != std::string::npos) {
      code.clear();
    }
    const bool vide = texte[fin - 1] == '/';
    if (texte.compare(p, 5, "<base") != 0 || (texte[p + 5] != '>' && texte[p + 5] != '/')) {
      resultat += texte.substr(lu, fin + 1 - lu);
    } else {
      const std::string retiree = "<lettre code=\"" + NomRetireDAilleurs(code, bases++) + "\">7</lettre>";
      resultat += texte.substr(lu, p - lu) + "<base>" + lettres + retiree + (vide ? "</base>" : "");
    }
    lu = fin + 1;
  }
  return resultat + texte.substr(lu);
}

// Shows where two texts part, for whoever replays a finding.
std::string LaDifference(const std::string& premier, const std::string& second) {
  size_t p = 0;
  while (p < premier.size() && p < second.size() && premier[p] == second[p]) ++p;
  const size_t debut = p > 200 ? p - 200 : 0;
  return "the texts part at " + std::to_string(p) + "\nfirst: ..." + premier.substr(debut, p - debut + 200) +
         "\nsecond: ..." + second.substr(debut, p - debut + 200);
}

// The current element of each wealth-tax list and the current household,
// which no text carries: a save makes each element of a list it writes
// current in turn, and each household, and leaves the last current; a
// refused save leaves them as they were.
constexpr const char* kListes2725[] = {"2725.annexe1",  "2725.annexe2", "2725.annexe3", "2725.annexe32",
                                       "2725.annexe4",  "2725.etranger", "2725.impots"};

std::vector<int> Courants(TDonneeVestra& donnee) {
  TDonnee2725& f = *donnee.GetDonneeVestra()->getDonnee2725();
  return {f.DonneeAnnexe1ISF()->getIndexAnnexe1(),     f.DonneeAnnexe2ISF()->getIndexAnnexe2(),
          f.DonneeAnnexe3ISF()->getIndexAnnexe3(),     f.DonneeAnnexe3_2ISF()->getIndexAnnexe3_2(),
          f.DonneeAnnexe4ISF()->getIndexAnnexe4(),     f.DonneeEtrangerISF()->getIndexEtranger(),
          f.DonneeImpotISF()->getIndexImpot(),         donnee.GetParamVestra()->getIndiceDonneeIR()};
}

// What a save that succeeds leaves current in a study in state `etude`
// whose current elements were `courants`: a study of a type without
// households writes no wealth-tax form and walks no household.
std::vector<int> CourantsApres(std::vector<int> courants, const Etat& etude, const std::string& type) {
  if (!fuzz::exchange::AvecFoyers(type)) return courants;
  for (size_t i = 0; i < std::size(kListes2725); ++i) {
    const auto liste = etude.listes.find(kListes2725[i]);
    if (liste != etude.listes.end() && !liste->second.empty()) courants[i] = static_cast<int>(liste->second.size() - 1);
  }
  const auto foyers = etude.listes.find("foyers");
  if (foyers != etude.listes.end() && !foyers->second.empty()) courants[7] = static_cast<int>(foyers->second.size() - 1);
  return courants;
}

std::string TexteCourants(const std::vector<int>& courants) {
  std::string texte;
  for (size_t i = 0; i < courants.size(); ++i) {
    texte += (i < std::size(kListes2725) ? kListes2725[i] : "foyer courant") + std::string(" ") +
             std::to_string(courants[i]) + "; ";
  }
  return texte;
}

// A form writes its GUID, or makes one for it when it has none of two
// characters or more and stores it back. In a study with households, each
// form the declarations' walk writes (household after household: 2042,
// 2044, 2047, 2074, year-N shield; then the 2725) also takes a new GUID when
// a form before it holds its own as the text carries it (a household the
// host copied), and the year N-1 shield that went with the year-N one
// follows it. The study after its export is the study before it with the
// GUIDs made; each new one is unlike every GUID written before it.
Etat AvecLesGuidsFaits(Etat avant, const Etat& apres, bool avecFoyers) {
  static const char* const kGuids[] = {"2042.guid", "2044.guid", "2047.guid", "2074.guid", "bn.guid",
                                       "bn1.guid",  "2725.guid", "2035.guid", "2072.guid"};
  const auto faite = [](const Etat& fait, const char* nom) {
    const auto trouvee = fait.valeurs.find(nom);
    return trouvee != fait.valeurs.end() ? trouvee->second : std::string();
  };
  const auto ecrit = [](const std::string& guid) { return fuzz::exchange::Xml(guid.c_str()); };
  std::set<std::string> ecrits;
  // One form of the walk: its GUID, made or kept, joins those written.
  const auto propre = [&](Etat& etat, const Etat& fait, const char* nom) {
    const auto valeur = etat.valeurs.find(nom);
    if (valeur == etat.valeurs.end()) return false;
    const bool refait = valeur->second.size() < 2 || ecrits.count(ecrit(valeur->second)) != 0;
    if (refait) valeur->second = faite(fait, nom);
    if (!ecrits.insert(ecrit(valeur->second)).second) {
      Constat("the export", std::string("a form is written under a GUID written before it: ") + nom);
    }
    return refait;
  };
  const auto prend = [&](Etat& etat, const Etat& fait) {
    for (const char* nom : kGuids) {
      const auto valeur = etat.valeurs.find(nom);
      if (valeur != etat.valeurs.end() && valeur->second.size() < 2) valeur->second = faite(fait, nom);
    }
  };
  std::vector<Etat>& foyers = avant.listes["foyers"];
  const auto faits = apres.listes.find("foyers");
  for (size_t i = 0; faits != apres.listes.end() && i < foyers.size() && i < faits->second.size(); ++i) {
    Etat& foyer = foyers[i];
    const Etat& fait = faits->second[i];
    if (avecFoyers) {
      for (const char* nom : {"2042.guid", "2044.guid", "2047.guid", "2074.guid"}) propre(foyer, fait, nom);
      const std::string bn = foyer.valeurs["bn.guid"].c_str();
      const bool ensemble = bn.size() >= 2 && bn == foyer.valeurs["bn1.guid"].c_str();
      if (propre(foyer, fait, "bn.guid") && ensemble) foyer.valeurs["bn1.guid"] = faite(fait, "bn1.guid");
    }
    prend(foyer, fait);
  }
  if (avecFoyers) propre(avant, apres, "2725.guid");
  prend(avant, apres);
  return avant;
}

std::string Exporte(Etude& etude, int32_t racine, std::string& texte, bool& refuse) {
  refuse = false;
  try {
    if (!etude.echange.exportXml(texte, racine)) return "the export answered false";
  } catch (const altova::CAltovaException& refus) {
    refuse = true;
    return refus.GetInfo();
  }
  return std::string();
}

// Reads `texte` into `etude`, whose state is `avant`: it must then hold
// `avant` with what the text carries read into it.
// Reads `texte` into `etude`, whose state is `avant`: it must then hold
// `avant` with what the text carries read into it, which is returned.
Etat Lit(Etude& etude, const Etat& avant, const std::string& texte, const Etat& porte, const Etat& foyerNeuf,
         const char* laquelle) {
  if (!etude.echange.importXml(texte, false)) {
    Constat("the reader refuses the text of its own writer", std::string(laquelle) + ": " + etude.echange.getMessageRefus());
  }
  Etat attendu = fuzz::exchange::Applique(avant, porte, foyerNeuf);
  const std::string difference = fuzz::exchange::PremiereDifference(attendu, fuzz::exchange::Releve(etude.donnee));
  if (!difference.empty()) Constat("the study read back does not hold what the text carries", std::string(laquelle) + ": " + difference);
  return attendu;
}

// Exports `etude`, whose state is `avant`, as `lecture` says: the writer
// refuses it exactly when the rules say it must, and then changes nothing in
// it; otherwise it changes nothing but the GUIDs it makes and the current
// elements it walks. Gives the text and the study as written (empty when
// the study was refused, as it must).
std::string Ecrit(Etude& etude, const Etat& avant, int32_t racine, const fuzz::exchange::Lecture& lecture,
                  Etat& ecrite, const char* quoi) {
  std::string texte;
  bool refuse = false;
  const std::vector<int> courants = Courants(etude.donnee);
  const std::string echec = Exporte(etude, racine, texte, refuse);
  const std::string raison = fuzz::exchange::RefusDuRedacteur(avant, lecture);
  if (refuse && raison.empty()) Constat(quoi, "the writer refuses a study it can write: " + echec);
  if (!refuse && !raison.empty()) Constat(quoi, "the writer writes a study it must refuse: " + raison);
  const std::vector<int> attendus = refuse ? courants : CourantsApres(courants, avant, lecture.type);
  if (Courants(etude.donnee) != attendus) {
    Constat(quoi, std::string(refuse ? "the refused export" : "the export") + " leaves other elements current: " +
                      TexteCourants(Courants(etude.donnee)) + "instead of " + TexteCourants(attendus));
  }
  if (refuse) {
    const std::string change = fuzz::exchange::PremiereDifference(avant, fuzz::exchange::Releve(etude.donnee));
    if (!change.empty()) Constat(quoi, "the refused export changes the study: " + change);
    return std::string();
  }
  if (!echec.empty()) Constat(quoi, "the export fails: " + echec);
  const Etat apres = fuzz::exchange::Releve(etude.donnee);
  ecrite = AvecLesGuidsFaits(avant, apres, fuzz::exchange::AvecFoyers(lecture.type));
  const std::string change = fuzz::exchange::PremiereDifference(ecrite, apres);
  if (!change.empty()) Constat(quoi, "the export changes the study: " + change);
  return texte;
}

void RoundTrip(const uint8_t* data, size_t size) {
  Octets octets(data, size);
  const Parametres parametres = fuzz::exchange::LitParametres(octets);
  EcritureItemOuiNon(49, parametres.lettresVides);
  const fuzz::exchange::Lecture lecture{parametres.lettresVides, parametres.racine == 0, parametres.type,
                                        parametres.version, parametres.etrangeres};
  // What a new study and a new household hold, as the model says.
  Etude neuve(parametres);
  const Etat etatNeuf = fuzz::exchange::NouvelleEtude(parametres.type);
  const std::string autreEtude = fuzz::exchange::PremiereDifference(etatNeuf, fuzz::exchange::Releve(neuve.donnee));
  if (!autreEtude.empty()) Constat("a new study does not hold what a new study holds", autreEtude);
  TDonneeIR foyer;
  const Etat foyerNeuf = fuzz::exchange::NouveauFoyer();
  const std::string autreFoyer = fuzz::exchange::PremiereDifference(foyerNeuf, fuzz::exchange::ReleveFoyer(foyer));
  if (!autreFoyer.empty()) Constat("a new household does not hold what a new household holds", autreFoyer);

  Etude source(parametres);
  Etat record;
  fuzz::exchange::RemplitEtude(octets, parametres, source.donnee, record);
  const Etat avant = fuzz::exchange::Complete(etatNeuf, record, foyerNeuf);
  const std::string hors = fuzz::exchange::PremiereDifference(avant, fuzz::exchange::Releve(source.donnee));
  if (!hors.empty()) Constat("the model's record is not the study it filled", hors);

  Etat ecrite;
  const std::string premier = Ecrit(source, avant, parametres.racine, lecture, ecrite, "the first export");
  if (premier.empty()) return;

  const Etat porte = fuzz::exchange::CeQueLeTextePorte(ecrite, lecture);
  const bool courante = parametres.version == fuzz::exchange::VersionCourante();
  std::string texte = courante ? premier : EcritParUneVersionAnterieure(premier, parametres.version);
  if (parametres.etrangeres) texte = AvecLettresEtrangeres(texte);
  Etude lue(parametres);
  const Etat importee = Lit(lue, etatNeuf, texte, porte, foyerNeuf, "into a new study");
  // A study that comes back whole is written again as it was first.
  Etat entiere = ecrite;
  entiere.valeurs["version"] = parametres.version;
  const bool aLIdentique = courante && !parametres.etrangeres;
  if (aLIdentique && fuzz::exchange::PremiereDifference(entiere, importee).empty()) {
    std::string second;
    bool refuse = false;
    const std::string refus = Exporte(lue, parametres.racine, second, refuse);
    if (!refus.empty()) Constat("the study read back is refused by its writer", refus);
    if (SansMotDePasse(second) != SansMotDePasse(premier)) {
      Constat("the study read back is written otherwise", LaDifference(SansMotDePasse(premier), SansMotDePasse(second)));
    }
  }
  // The study an import leaves is saved, and its save reads back into what
  // it carries.
  {
    fuzz::exchange::Lecture sauvegarde = lecture;
    sauvegarde.version = fuzz::exchange::VersionCourante();
    sauvegarde.etrangeres = false;
    const std::string raison = fuzz::exchange::RefusDuRedacteur(importee, sauvegarde);
    if (!raison.empty()) Constat("an accepted import leaves a study its writer must refuse", raison);
    Etat resauvee;
    const std::string troisieme =
        Ecrit(lue, importee, parametres.racine, sauvegarde, resauvee, "the save of the study read back");
    Etude relue(parametres);
    Lit(relue, etatNeuf, troisieme, fuzz::exchange::CeQueLeTextePorte(resauvee, sauvegarde), foyerNeuf,
        "the save of the study read back, into a new study");
  }

  if (!parametres.etudePleine) return;
  // The study that holds data is filled from the bytes the first one left,
  // or from the second half of the input when it left few.
  Octets reste = octets.Restants() >= 16 ? octets : Octets(data + size / 2, size - size / 2);
  Etude pleine(parametres);
  Etat recordPlein;
  fuzz::exchange::RemplitEtude(reste, parametres, pleine.donnee, recordPlein, true);
  const Etat tenue = fuzz::exchange::Complete(etatNeuf, recordPlein, foyerNeuf);
  const std::string horsPlein = fuzz::exchange::PremiereDifference(tenue, fuzz::exchange::Releve(pleine.donnee));
  if (!horsPlein.empty()) Constat("the model's record is not the study it filled", horsPlein);
  Lit(pleine, tenue, texte, porte, foyerNeuf, "into a study that holds data");
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  RoundTrip(data, size);
  EffaceItemsOuiNon();
}
