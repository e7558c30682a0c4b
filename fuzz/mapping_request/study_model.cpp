/*
 * Predicts on plain values what an import or an export does to a tax-study record. One EtudeQmx
 * serves both sides: Texte renders it for the link to read, and Importe applies it to a Fiche by
 * the model's own rules. Importe works on a copy and assigns it at its very end, so a refusal
 * changes nothing. For a round trip, Exporte gives the study's ids, ExporteSansTypes adds the
 * letters, and DesigneeApresAllerRetour tells which letter the list designates afterwards.
 */
#include "mapping_request/study_model.h"

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <vector>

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

// No value writes no attribute, while an empty value writes an empty one; Importe tells the two
// apart for ids.
std::string Attribut(const char* nom, const std::optional<std::string>& valeur) {
  return valeur ? std::string(" ") + nom + "=\"" + Echappe(*valeur) + "\"" : "";
}

// An id copied into a field: at most 20 characters, NUL bytes up to the
// 20th, the 21st byte left as it was.
void Copie(Champ& champ, const std::string& texte) {
  // A 21-character id loses its last character here. If the field's 21st byte was not NUL it
  // stays, and TexteDe then reads it as part of the new id when 20 characters were copied.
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
      if (marque) t += "<applications><etude_application code=\"lettres_par_table\"/></applications>";
      if (fiscalite) {
        t += "<fiscalite>";
        if (declarations) {
          t += "<declarations>";
          for (const DeclarationQmx& d : decls) {
            t += "<declaration" + Attribut("id", d.id) + ">";
            if (d.modele) t += "<modele" + Attribut("code", d.modele->empty() ? std::nullopt : d.modele) + "/>";
            t += "<formulaire_principal>";
            for (const LettreQmx& l : d.lettres) {
              t += "<lettre" + Attribut("code", l.code) + Attribut("type", l.type) + ">" + Echappe(l.texte) + "</lettre>";
            }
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

// The length is bounded because a field may hold 21 bytes without a NUL.
std::string TexteDe(const Champ& champ) { return std::string(champ.data(), strnlen(champ.data(), champ.size())); }

bool Importe(const EtudeQmx& e, bool validation, Fiche& fiche) {
  // Not loaded: cut short, or another root under validation.
  if (e.coupe || (validation && e.racine != "qmx")) return false;
  if (!e.etudes || !e.etude) return false;
  // The ids below are set before some of the refusals, hence the copy.
  Fiche lue = fiche;
  Copie(lue.idEtude, e.id.value_or(""));
  if (fiche.lireFoyerFiscal == 0 || !e.fiscalite || !e.foyers) return false;
  // A household list without a household, a household without an id: the
  // reading cannot go on.
  if (!e.foyer || !e.idFoyer) return false;
  Copie(lue.idFoyerFiscal, *e.idFoyer);
  for (const PersonneId& p : e.personnes) {
    // The household id is compared as the field now holds it. F1234567890123456789X is cut to 20
    // characters and no longer equals itself, unless the field's 21st byte was already X;
    // otherwise no client is taken and no declaration naming that id matches.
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
      // No break: the last declaration that fits wins, for its letters as for its id.
      retenue = &d;
      Copie(lue.idDeclaration, *d.id);
    }
  }
  if (retenue == nullptr) return false;
  // The letters read of a 2042 name, in the text's order, with their tables.
  std::vector<LettreHote> lues;
  for (const LettreQmx& l : retenue->lettres) {
    const int16_t numero = l.code ? StringAsId42(l.code->c_str()) : 0;
    if (numero == 0) continue;
    LettreHote r{nullptr, numero, l.texte, -1, -1};
    // A type equal to none in the table leaves both indexes at -1, yet still counts as a type for
    // sansTypes below.
    for (const TypeLettre& t : kTypes) {
      if (l.type && *l.type == t.texte) {
        r.indice = t.indice;
        r.indice2 = t.indice2;
      }
    }
    lues.push_back(r);
  }
  // A declaration of an unmarked study none of whose letters carries a type
  // was written before letters carried their table: its letters go with
  // those of their number, whatever table.
  const bool sansTypes = !e.marque && std::none_of(retenue->lettres.begin(), retenue->lettres.end(),
                                                   [](const LettreQmx& l) { return l.type.has_value(); });
  const auto pleine = [](const LettreHote& l) { return l.texte && !l.texte->empty(); };
  const auto memeTable = [sansTypes](const LettreHote& a, const LettreHote& b) {
    const bool horsA = a.indice < 0 && a.indice2 < 0, horsB = b.indice < 0 && b.indice2 < 0;
    if (sansTypes) return a.numero == b.numero;
    return a.numero == b.numero && (horsA ? horsB : !horsB && a.indice == b.indice && a.indice2 == b.indice2);
  };
  const size_t tenues = lue.lettres.size();
  std::vector<int> places(lues.size(), -1);
  std::vector<bool> vue(lues.size(), false);
  // Each pass settles one whole group, the letters read that share a number and table, at the
  // group's first letter; vue skips the others.
  for (size_t k = 0; k < lues.size(); ++k) {
    if (vue[k]) continue;
    std::vector<size_t> pleines, vides, avecValeur, sansValeur;
    for (size_t i = 0; i < tenues; ++i) {
      if (memeTable(lue.lettres[i], lues[k])) (pleine(lue.lettres[i]) ? pleines : vides).push_back(i);
    }
    for (size_t m = k; m < lues.size(); ++m) {
      if (!memeTable(lues[m], lues[k])) continue;
      vue[m] = true;
      (pleine(lues[m]) ? avecValeur : sansValeur).push_back(m);
    }
    // Values go first to letters that hold one, then to empty ones, and the chosen places are
    // sorted so that values follow the list's order. With a list of empty, 7, empty and the values
    // 3 and 1500,25 read, prises is 1 then 0, sorted to 0, 1: 3 goes to the first letter and
    // 1500,25 replaces 7.
    std::vector<size_t> prises(pleines.begin(), pleines.begin() + std::min(avecValeur.size(), pleines.size()));
    if (avecValeur.size() > pleines.size()) {
      const size_t encore = std::min(avecValeur.size() - pleines.size(), vides.size());
      prises.insert(prises.end(), vides.begin(), vides.begin() + static_cast<std::ptrdiff_t>(encore));
      std::sort(prises.begin(), prises.end());
    }
    // Empty letters read take the empty places left over, and clear a held value only when those
    // run out. The order of restantes carries this rule, so it must not be sorted.
    std::vector<size_t> restantes;
    for (size_t v : vides) {
      if (std::find(prises.begin(), prises.end(), v) == prises.end()) restantes.push_back(v);
    }
    for (size_t p : pleines) {
      if (std::find(prises.begin(), prises.end(), p) == prises.end()) restantes.push_back(p);
    }
    for (size_t a = 0; a < avecValeur.size() && a < prises.size(); ++a) places[avecValeur[a]] = static_cast<int>(prises[a]);
    for (size_t a = 0; a < sansValeur.size() && a < restantes.size(); ++a) {
      places[sansValeur[a]] = static_cast<int>(restantes[a]);
    }
  }
  // Going through the letters in the text's order appends the unplaced ones in that order and
  // leaves the last one read designated. A letter already held changes only its text, so it keeps
  // its own table even when the study names none.
  for (size_t k = 0; k < lues.size(); ++k) {
    int place = places[k];
    if (place < 0) {
      lue.lettres.push_back(lues[k]);
      place = static_cast<int>(lue.lettres.size()) - 1;
    }
    lue.lettres[static_cast<size_t>(place)].texte = lues[k].texte;
    lue.designee = place;
  }
  fiche = lue;
  return true;
}

// Carries no letters, so importing it changes only the ids and clientTrouve; callers settle the
// letters themselves. An id of 21 bytes goes out whole: it still matches in its own record, whose
// 21st byte is kept, but not in a record where that byte differs.
EtudeQmx Exporte(const Fiche& fiche) {
  EtudeQmx e;
  e.id = TexteDe(fiche.idEtude);
  DeclarationQmx d;
  d.id = TexteDe(fiche.idDeclaration);
  d.modele = "2042";
  d.foyer = TexteDe(fiche.idFoyerFiscal);
  e.decls.push_back(d);
  e.idFoyer = TexteDe(fiche.idFoyerFiscal);
  e.personnes.push_back({"CLIENT", TexteDe(fiche.idClient)});
  return e;
}

EtudeQmx ExporteSansTypes(const Fiche& fiche) {
  EtudeQmx e = Exporte(fiche);
  for (const LettreHote& l : fiche.lettres) {
    char nom[80];
    // The same test as in DesigneeApresAllerRetour; the two must agree on which letters are
    // written.
    if (Lettrage2042_GetNom(l.numero, nom, sizeof nom) == 0 || !l.texte || l.texte->empty()) continue;
    e.decls.front().lettres.push_back({std::string(nom), *l.texte, std::nullopt});
  }
  return e;
}

// Reading back designates the last letter read, hence the last one written; when none is written,
// the designation stays as it was.
int DesigneeApresAllerRetour(const Fiche& fiche) {
  int designee = fiche.designee;
  for (size_t i = 0; i < fiche.lettres.size(); ++i) {
    const LettreHote& l = fiche.lettres[i];
    char nom[80];
    if (Lettrage2042_GetNom(l.numero, nom, sizeof nom) != 0 && l.texte && !l.texte->empty()) {
      designee = static_cast<int>(i);
    }
  }
  return designee;
}

}  // namespace fuzz::mapping::lien
