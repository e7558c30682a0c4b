#include "mapping_request/study_model.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "ltr42/ltr42.h"

namespace fuzz::mapping::lien {

namespace {

std::string Echappe(const std::string& texte) {
  std::string s;
  for (char c : texte) {
    if (c == '&') s += "&amp;";
    else if (c == '<') s += "&lt;";
    else if (c == '"') s += "&quot;";
    else s += c;
  }
  return s;
}

std::string Attribut(const char* nom, const std::optional<std::string>& valeur) {
  return valeur ? std::string(" ") + nom + "=\"" + Echappe(*valeur) + "\"" : "";
}

// An id copied into a field: at most 20 characters, NUL bytes up to the
// 20th, the 21st byte left as it was.
void Copie(Champ& champ, const std::string& texte) {
  const size_t n = std::min<size_t>(texte.size(), 20);
  for (size_t i = 0; i < 20; ++i) champ[i] = i < n ? texte[i] : '\0';
}

}  // namespace

std::string EtudeQmx::Texte() const {
  std::string t = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<" + racine + " version=\"2.4\">";
  if (etudes) {
    t += "<etudes>";
    if (etude) {
      t += "<etude" + Attribut("id", id) + ">";
      if (fiscalite) {
        t += "<fiscalite>";
        if (declarations) {
          t += "<declarations>";
          for (const DeclarationQmx& d : decls) {
            t += "<declaration" + Attribut("id", d.id) + ">";
            if (d.modele) t += "<modele" + Attribut("code", d.modele->empty() ? std::nullopt : d.modele) + "/>";
            t += "<formulaire_principal>";
            for (const LettreQmx& l : d.lettres) t += "<lettre" + Attribut("code", l.code) + ">" + Echappe(l.texte) + "</lettre>";
            t += "</formulaire_principal>";
            if (d.foyer) t += "<foyer_fiscal_id>" + Echappe(*d.foyer) + "</foyer_fiscal_id>";
            t += "</declaration>";
          }
          t += "</declarations>";
        }
        if (foyers) {
          t += "<foyers_fiscaux>";
          if (foyer) {
            t += "<foyer_fiscal" + Attribut("id", idFoyer) + " code=\"ir\">";
            if (!personnes.empty()) {
              t += "<personne_ids>";
              for (const PersonneId& p : personnes) {
                t += "<personne_id" + Attribut("role", p.role) + ">" + Echappe(p.texte) + "</personne_id>";
              }
              t += "</personne_ids>";
            }
            t += "</foyer_fiscal>";
          }
          t += "</foyers_fiscaux>";
        }
        t += "</fiscalite>";
      }
      t += "</etude>";
    }
    t += "</etudes>";
  }
  t += "</" + racine + ">";
  if (coupe) {
    // Somewhere after the root's start tag, before its end tag closes.
    const size_t debut = t.find('>', t.find("<" + racine)) + 1;
    t.resize(debut + (t.size() - debut) / 2);
  }
  return t;
}

std::string TexteDe(const Champ& champ) { return std::string(champ.data(), strnlen(champ.data(), champ.size())); }

bool Importe(const EtudeQmx& e, bool validation, Fiche& fiche) {
  // Not loaded: cut short, or another root under validation.
  if (e.coupe || (validation && e.racine != "qmx")) return false;
  if (!e.etudes || !e.etude) return false;
  Fiche lue = fiche;
  Copie(lue.idEtude, e.id.value_or(""));
  if (fiche.lireFoyerFiscal == 0 || !e.fiscalite || !e.foyers) return false;
  // A household list without a household, a household without an id: the
  // reading cannot go on.
  if (!e.foyer || !e.idFoyer) return false;
  Copie(lue.idFoyerFiscal, *e.idFoyer);
  for (const PersonneId& p : e.personnes) {
    if (p.role != "CLIENT" || *e.idFoyer != TexteDe(lue.idFoyerFiscal)) continue;
    Copie(lue.idClient, p.texte);
    Copie(lue.idClientCopie, TexteDe(lue.idClient));
    lue.clientTrouve = 1;
  }
  const DeclarationQmx* retenue = nullptr;
  if (e.declarations) {
    for (const DeclarationQmx& d : e.decls) {
      if (!d.id || d.modele != "2042" || !d.foyer) continue;
      if (*d.foyer != TexteDe(lue.idFoyerFiscal)) continue;
      retenue = &d;
      Copie(lue.idDeclaration, *d.id);
    }
  }
  if (retenue == nullptr) return false;
  // The n-th letter of a 2042 name read for a number takes the place of the
  // n-th letter of that number outside any table the record held; the others
  // go at the end in their order; the list then designates the place of the
  // last one read.
  const size_t tenues = lue.lettres.size();
  std::map<int16_t, size_t> rangs;
  for (const LettreQmx& l : retenue->lettres) {
    const int16_t numero = l.code ? StringAsId42(l.code->c_str()) : 0;
    if (numero == 0) continue;
    size_t rang = rangs[numero]++;
    int place = -1;
    for (size_t i = 0; i < tenues && place < 0; ++i) {
      if (lue.lettres[i].numero == numero && lue.lettres[i].indice < 0 && rang-- == 0) place = static_cast<int>(i);
    }
    if (place < 0) {
      lue.lettres.push_back({nullptr, numero, std::nullopt, -1});
      place = static_cast<int>(lue.lettres.size()) - 1;
    }
    lue.lettres[static_cast<size_t>(place)].texte = l.texte;
    lue.designee = place;
  }
  fiche = lue;
  return true;
}

EtudeQmx Exporte(const Fiche& fiche) {
  EtudeQmx e;
  e.id = TexteDe(fiche.idEtude);
  DeclarationQmx d;
  d.id = TexteDe(fiche.idDeclaration);
  d.modele = "2042";
  d.foyer = TexteDe(fiche.idFoyerFiscal);
  for (const LettreHote& l : fiche.lettres) {
    char nom[80];
    if (Lettrage2042_GetNom(l.numero, nom, sizeof nom) == 0 || !l.texte || l.texte->empty()) continue;
    d.lettres.push_back({std::string(nom), *l.texte});
  }
  e.decls.push_back(d);
  e.idFoyer = TexteDe(fiche.idFoyerFiscal);
  e.personnes.push_back({"CLIENT", TexteDe(fiche.idClient)});
  return e;
}

}  // namespace fuzz::mapping::lien
