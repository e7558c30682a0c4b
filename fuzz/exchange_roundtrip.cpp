// The study exchange's writer and reader together: the input fills a study
// (exchange_study.h), which is exported, imported into a new study and
// exported again. Either the two texts are the same, or the first export
// answers false or refuses the study (the writer's exception), or the import
// refuses the text and leaves the new study as it was.
//
// The new study is given what the host knows of a study besides its text:
// its type, and that it takes the forms of studies of type "2035" and "SCI".
// With `ancienneVersion`, the text is read as an earlier release of the year
// wrote it: its release label is that release's, and in the forms whose
// letters were renamed since, every letter that had another name is written
// under it; reading it must give back the same study.
#include <cstdio>
#include <map>
#include <string>

#include "altova/exception.h"
#include "exchange_study.h"
#include "reprise_lettrage.h"
#include "support/fuzz_target.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXml.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

using fuzz::exchange::Octets;
using fuzz::exchange::Parametres;

struct Etude {
  explicit Etude(const Parametres& parametres) {
    donnee.GetParamVestra()->setTypeDossier(parametres.type);
    donnee.GetParamVestra()->setAutoriseImportDossierBNC_SCI(true);
  }
  TDonneeVestra donnee{nullptr, nullptr, 0, 0};
  TEchangeXmlImpl impl{donnee};
  TEchangeXml echange{donnee};
};

// The scrambled password differs at every export: its value is left out of
// the comparison.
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

// The text as the earlier release of the same year would have written it.
std::string EcritParUneVersionAnterieure(std::string texte) {
  const std::string debut = "<versionDossier>";
  for (size_t p = texte.find(debut); p != std::string::npos; p = texte.find(debut, p + 1)) {
    const size_t point = texte.find('.', p);
    if (point != std::string::npos) texte.replace(point + 1, texte.find('<', point) - point - 1, "1");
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
void MontreLaDifference(const std::string& premier, const std::string& second) {
  size_t p = 0;
  while (p < premier.size() && p < second.size() && premier[p] == second[p]) ++p;
  const size_t debut = p > 200 ? p - 200 : 0;
  std::fprintf(stderr, "the texts part at %zu\nfirst: ...%s\nsecond: ...%s\n", p,
               premier.substr(debut, p - debut + 200).c_str(), second.substr(debut, p - debut + 200).c_str());
}

// The study's export, or why there is none.
bool Exporte(Etude& etude, int32_t racine, std::string& texte) {
  try {
    return etude.echange.exportXml(texte, racine);
  } catch (const altova::CAltovaException&) {
    return false;  // the writer refuses what its reader would not read back
  }
}

void RoundTrip(Octets& octets, const Parametres& parametres) {
  Etude source(parametres);
  fuzz::exchange::RemplitEtude(octets, parametres, source.donnee, source.impl);
  std::string premier;
  if (!Exporte(source, parametres.racine, premier)) return;

  Etude lu(parametres);
  std::string avant;
  Exporte(lu, parametres.racine, avant);  // the new study's forms get their GUIDs
  if (!Exporte(lu, parametres.racine, avant)) fuzz::Fail("a new study does not save");
  const std::string texte = parametres.ancienneVersion ? EcritParUneVersionAnterieure(premier) : premier;
  if (!lu.echange.importXml(texte, false)) {
    std::string apres;
    if (!Exporte(lu, parametres.racine, apres) || SansMotDePasse(apres) != SansMotDePasse(avant)) {
      fuzz::Fail("a refused import changed the study");
    }
    return;
  }
  std::string second;
  if (!Exporte(lu, parametres.racine, second)) fuzz::Fail("the study read back does not save");
  if (SansMotDePasse(second) != SansMotDePasse(premier)) {
    MontreLaDifference(SansMotDePasse(premier), SansMotDePasse(second));
    fuzz::Fail("the study read back is written otherwise");
  }
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  Octets octets(data, size);
  const Parametres parametres = fuzz::exchange::LitParametres(octets);
  EcritureItemOuiNon(49, parametres.lettresVides);
  RoundTrip(octets, parametres);
  EffaceItemsOuiNon();
}
