// The study exchange's writer and reader against a model of the exchange.
// The input fills a study and records every value it sets (exchange_study.h).
// The study is exported: the writer refuses it exactly when the model's
// rules say it must (exchange_regles.h), and changes nothing in it but the
// GUIDs it makes for forms without one. The text is read into a new study
// and, now and then, into a study that already holds data: each must then
// hold what it held, with what the rules say the text carries read into it
// (exchange_etat.h). A refusal of the writer's own text is a finding. When
// the model says the study comes back whole, the text written from the
// study read back is the text first written (but for the password, which
// travels scrambled with random fillers).
//
// The new study is given what the host knows of a study besides its text:
// its type, and that it takes the forms of studies of type "2035" and "SCI".
// With a release label other than the running one, the text is read as that
// release wrote it: its label is that release's, and in the forms whose
// letters were renamed since, every letter that had another name is written
// under it.
#include <cstdio>
#include <map>
#include <string>

#include "altova/exception.h"
#include "exchange_etat.h"
#include "exchange_regles.h"
#include "exchange_study.h"
#include "reprise_lettrage.h"
#include "support/fuzz_target.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXml.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

using fuzz::exchange::Etat;
using fuzz::exchange::Octets;
using fuzz::exchange::Parametres;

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
// prefix). An earlier release wrote the form 2044's first loan under the
// names of a loan item's letters.
const std::map<std::string, std::map<std::string, std::string>>& AnciensNoms() {
  static const std::map<std::string, std::map<std::string, std::string>> noms = [] {
    const std::map<std::string, std::string> formulaires = {{"ID42_", "2042"}, {"ID44_", "2044"}, {"ID74_", "2074"}};
    std::map<std::string, std::map<std::string, std::string>> parCode;
    for (vtqtransfer::Release release :
         {vtqtransfer::Release::PLF2008, vtqtransfer::Release::LF2008, vtqtransfer::Release::PLF2009,
          vtqtransfer::Release::LF2010, vtqtransfer::Release::R2011_1, vtqtransfer::Release::R2011_2,
          vtqtransfer::Release::R2012_2}) {
      for (const vtqtransfer::LettreRetiree& lettre : vtqtransfer::LettresRetirees(release)) {
        const std::string prefixe = lettre.nom.substr(0, lettre.nom.find('_') + 1);
        parCode[formulaires.at(prefixe)][lettre.actuelle] = lettre.nom.substr(prefixe.size());
      }
    }
    parCode["2044"]["DateEmprunt1"] = "EmpDate1";
    parCode["2044"]["MontantEmprunt1"] = "EmpMontant1";
    parCode["2044"]["OrganismeEmprunt1"] = "EmpEntr1";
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

// Shows where two texts part, for whoever replays a finding.
std::string LaDifference(const std::string& premier, const std::string& second) {
  size_t p = 0;
  while (p < premier.size() && p < second.size() && premier[p] == second[p]) ++p;
  const size_t debut = p > 200 ? p - 200 : 0;
  return "the texts part at " + std::to_string(p) + "\nfirst: ..." + premier.substr(debut, p - debut + 200) +
         "\nsecond: ..." + second.substr(debut, p - debut + 200);
}

// A form writes its GUID, or makes one for it when it has none of two
// characters or more and stores it back: the study after its export is the
// study before it with the GUIDs made.
Etat AvecLesGuidsFaits(Etat avant, const Etat& apres) {
  static const char* const kGuids[] = {"2042.guid", "2044.guid", "2047.guid", "2074.guid", "bn.guid",
                                       "bn1.guid",  "2725.guid", "2035.guid", "2072.guid"};
  const auto prend = [](Etat& etat, const Etat& fait) {
    for (const char* nom : kGuids) {
      const auto valeur = etat.valeurs.find(nom);
      const auto faite = fait.valeurs.find(nom);
      if (valeur != etat.valeurs.end() && faite != fait.valeurs.end() && valeur->second.size() < 2) {
        valeur->second = faite->second;
      }
    }
  };
  prend(avant, apres);
  std::vector<Etat>& foyers = avant.listes["foyers"];
  const auto faits = apres.listes.find("foyers");
  for (size_t i = 0; faits != apres.listes.end() && i < foyers.size() && i < faits->second.size(); ++i) {
    prend(foyers[i], faits->second[i]);
  }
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
void Lit(Etude& etude, const Etat& avant, const std::string& texte, const Etat& porte, const Etat& foyerNeuf,
         const char* laquelle) {
  if (!etude.echange.importXml(texte, false)) {
    Constat("the reader refuses the text of its own writer", std::string(laquelle) + ": " + etude.echange.getMessageRefus());
  }
  const std::string difference =
      fuzz::exchange::PremiereDifference(fuzz::exchange::Applique(avant, porte, foyerNeuf), fuzz::exchange::Releve(etude.donnee));
  if (!difference.empty()) Constat("the study read back does not hold what the text carries", std::string(laquelle) + ": " + difference);
}

void RoundTrip(const uint8_t* data, size_t size) {
  Octets octets(data, size);
  const Parametres parametres = fuzz::exchange::LitParametres(octets);
  EcritureItemOuiNon(49, parametres.lettresVides);
  const fuzz::exchange::Lecture lecture{parametres.lettresVides, parametres.racine == 0, parametres.type,
                                        parametres.version};
  Etude neuve(parametres);
  const Etat etatNeuf = fuzz::exchange::Releve(neuve.donnee);
  TDonneeIR foyer;
  const Etat foyerNeuf = fuzz::exchange::ReleveFoyer(foyer);

  Etude source(parametres);
  Etat record;
  fuzz::exchange::RemplitEtude(octets, parametres, source.donnee, record);
  const Etat avant = fuzz::exchange::Complete(etatNeuf, record, foyerNeuf);
  const std::string hors = fuzz::exchange::PremiereDifference(avant, fuzz::exchange::Releve(source.donnee));
  if (!hors.empty()) Constat("the model's record is not the study it filled", hors);

  std::string premier;
  bool refuse = false;
  const std::string echec = Exporte(source, parametres.racine, premier, refuse);
  const std::string raison = fuzz::exchange::RefusDuRedacteur(avant, lecture);
  if (refuse && raison.empty()) Constat("the writer refuses a study it can write", echec);
  if (!refuse && !raison.empty()) Constat("the writer writes a study it must refuse", raison);
  if (refuse) return;
  if (!echec.empty()) Constat("the export fails", echec);
  const Etat apres = fuzz::exchange::Releve(source.donnee);
  const Etat ecrite = AvecLesGuidsFaits(avant, apres);
  const std::string change = fuzz::exchange::PremiereDifference(ecrite, apres);
  if (!change.empty()) Constat("the export changes the study", change);

  const Etat porte = fuzz::exchange::CeQueLeTextePorte(ecrite, lecture);
  const bool courante = parametres.version == fuzz::exchange::VersionCourante();
  const std::string texte = courante ? premier : EcritParUneVersionAnterieure(premier, parametres.version);
  Etude lue(parametres);
  Lit(lue, etatNeuf, texte, porte, foyerNeuf, "into a new study");
  // A study that comes back whole is written again as it was first.
  Etat entiere = ecrite;
  entiere.valeurs["version"] = parametres.version;
  if (courante && fuzz::exchange::PremiereDifference(entiere, fuzz::exchange::Releve(lue.donnee)).empty()) {
    std::string second;
    const std::string refus = Exporte(lue, parametres.racine, second, refuse);
    if (!refus.empty()) Constat("the study read back is refused by its writer", refus);
    if (SansMotDePasse(second) != SansMotDePasse(premier)) {
      Constat("the study read back is written otherwise", LaDifference(SansMotDePasse(premier), SansMotDePasse(second)));
    }
  }

  if (!parametres.etudePleine) return;
  // The study that holds data is filled from the bytes the first one left,
  // or from the second half of the input when it left few.
  Octets reste = octets.Restants() >= 16 ? octets : Octets(data + size / 2, size - size / 2);
  Etude pleine(parametres);
  Etat recordPlein;
  fuzz::exchange::RemplitEtude(reste, parametres, pleine.donnee, recordPlein);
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
