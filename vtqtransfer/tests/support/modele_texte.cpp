#include "modele_texte.h"

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <set>
#include <sstream>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "exchange_lettres.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/formulaires.h"

namespace vtqtransfer::modele {
namespace {

// ---- numbers, dates ----

bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool Chiffre(char c) { return c >= '0' && c <= '9'; }

std::string SansBlancs(const std::string& texte) {
  size_t debut = 0, fin = texte.size();
  while (debut < fin && Blanc(texte[debut])) ++debut;
  while (fin > debut && Blanc(texte[fin - 1])) --fin;
  return texte.substr(debut, fin - debut);
}

size_t Chiffres(const std::string& s, size_t i) {
  while (i < s.size() && Chiffre(s[i])) ++i;
  return i;
}

}  // namespace

Nombre LitDecimal(const std::string& texte, double& valeur) {
  std::string s = SansBlancs(texte);
  if (s.empty()) {
    valeur = 0;
    return Nombre::Oui;
  }
  size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
  const size_t entiers = Chiffres(s, i);
  bool unChiffre = entiers > i;
  i = entiers;
  if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
    s[i] = '.';
    const size_t fraction = Chiffres(s, i + 1);
    unChiffre = unChiffre || fraction > i + 1;
    i = fraction;
  }
  if (!unChiffre) return Nombre::Non;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t exposant = Chiffres(s, i);
    if (exposant == i) return Nombre::Non;
    i = exposant;
  }
  if (i != s.size()) return Nombre::Non;
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  errno = 0;
  char* fin = nullptr;
  const double lu = strtod_l(s.c_str(), &fin, c);
  if (fin != s.c_str() + s.size() || !std::isfinite(lu)) return Nombre::Non;
  if (errno == ERANGE || (lu != 0 && std::fabs(lu) < DBL_MIN)) return Nombre::Indecis;
  valeur = lu;
  return Nombre::Oui;
}

bool LitEntier(const std::string& texte, long long min, long long max, long long& valeur) {
  const std::string s = SansBlancs(texte);
  if (s.empty()) {
    valeur = 0;
    return true;
  }
  size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
  const bool negatif = s[0] == '-';
  if (Chiffres(s, i) != s.size() || i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    const int chiffre = s[i] - '0';
    if (negatif ? v < (min + chiffre) / 10 : v > (max - chiffre) / 10) return false;
    v = negatif ? v * 10 - chiffre : v * 10 + chiffre;
  }
  if (v < min || v > max) return false;
  valeur = v;
  return true;
}

bool LitJour(const std::string& texte, Jour& jour) {
  if (texte.empty()) {
    jour = Jour{};
    return true;
  }
  if (texte.size() != 10 || texte[4] != '-' || texte[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!Chiffre(texte[i])) return false;
  }
  const int annee = std::atoi(texte.substr(0, 4).c_str());
  const int mois = std::atoi(texte.substr(5, 2).c_str());
  const int j = std::atoi(texte.substr(8, 2).c_str());
  static const int kJours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
  if (annee < 1 || mois < 1 || mois > 12 || j < 1) return false;
  if (j > kJours[mois - 1] + (mois == 2 && bissextile ? 1 : 0)) return false;
  jour = Jour{annee, mois, j};
  return true;
}

namespace {

// ---- the text as libxml2 reads it ----

// UTF-8 to Windows-1252, as the exchange's kit converts; false for a
// character that code page lacks.
bool VersCp1252(const std::string& utf8, std::string& sortie) {
  static const struct {
    unsigned point;
    unsigned char octet;
  } kHaut[] = {{0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
               {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
               {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
               {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
               {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}, {0x81, 0x81},   {0x8D, 0x8D},   {0x8F, 0x8F},
               {0x90, 0x90},   {0x9D, 0x9D}};
  sortie.clear();
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned point = 0;
    size_t suite = 0;
    if (c < 0x80) {
      point = c;
    } else if ((c & 0xE0) == 0xC0) {
      point = c & 0x1F, suite = 1;
    } else if ((c & 0xF0) == 0xE0) {
      point = c & 0x0F, suite = 2;
    } else {
      point = c & 0x07, suite = 3;
    }
    if (i + suite >= utf8.size()) return false;
    for (size_t k = 1; k <= suite; ++k) point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += suite + 1;
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) {
      sortie.push_back(static_cast<char>(point));
      continue;
    }
    bool trouve = false;
    for (const auto& h : kHaut) {
      if (h.point == point) {
        sortie.push_back(static_cast<char>(h.octet));
        trouve = true;
        break;
      }
    }
    if (!trouve) return false;
  }
  return true;
}

bool EstElement(const xmlNode* n, const char* nom) {
  return n != nullptr && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), nom) == 0;
}

std::vector<const xmlNode*> Enfants(const xmlNode* parent, const char* nom) {
  std::vector<const xmlNode*> enfants;
  if (parent == nullptr) return enfants;
  for (const xmlNode* c = parent->children; c != nullptr; c = c->next) {
    if (EstElement(c, nom)) enfants.push_back(c);
  }
  return enfants;
}

const xmlNode* Premier(const xmlNode* parent, const char* nom) {
  const std::vector<const xmlNode*> enfants = Enfants(parent, nom);
  return enfants.empty() ? nullptr : enfants[0];
}

// The form of the whole study among those the declarations walk writes; a
// form is named by its household (-1 for the 2725) and this number, or its
// rank among the household's.
constexpr int kForme2725 = kFormesDuFoyer;
using Porteur = std::pair<int, int>;

// A GUID as a text carries it: the host's text ends at its first NUL, and
// the characters XML cannot carry are written as spaces.
std::string CommeEcrit(const std::string& guid) {
  std::string ecrit = guid.c_str();
  for (char& c : ecrit) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  }
  return ecrit;
}

// What the study read into holds before the import, of what the text may change.
struct Avant {
  int foyers = 0;
  std::string version;
  std::map<Porteur, std::string> guids;  // of the forms the walk writes
  size_t notes2725 = 0;
  std::map<std::string, size_t> annexes2725;
};

using fuzz::exchange::Lettre;
using fuzz::exchange::Sorte;

// The letters of the amounts of an IFU item and of a carried property
// record, in the order of the record's amounts (the 2042 dictionary's).
const std::vector<std::string>& NomsIfu() {
  static const std::vector<std::string> noms = [] {
    std::vector<std::string> n = {"IFU_RevenusDistribues", "IFU_Interets", "IFU_CreditImpot", "IFU_PlusValues"};
    for (int m = 5; m <= 14; ++m) n.push_back("IFU_Montant" + std::to_string(m));
    return n;
  }();
  return noms;
}
const std::vector<std::string>& NomsPropriete() {
  static const std::vector<std::string> noms = [] {
    std::vector<std::string> n = {"PROP4442_RevenusFonciers", "PROP4442_DeficitImputable",
                                  "PROP4442_DeficitReportable", "PROP4442_RevenusExceptionnels"};
    for (int m = 5; m <= 27; ++m) n.push_back("PROP4442_Montant" + std::to_string(m));
    return n;
  }();
  return noms;
}
constexpr const char* kEtablissementIfu = "IFU_Etablissement";

// Whether `code` is the current name of a letter of the 2042 dictionary that
// this reader knows: such a name is read as that letter, never as another
// (a name it does not know may be a retired one, which the release tables
// put back under a letter it cannot tell).
bool NomCourant2042(const std::string& code) {
  for (const std::vector<std::string>* noms : {&NomsIfu(), &NomsPropriete()}) {
    for (const std::string& nom : *noms) {
      if (nom == code) return true;
    }
  }
  if (code == kEtablissementIfu) return true;
  for (Sorte sorte : fuzz::exchange::SortesDuCode("2042")) {
    const Lettre* lettre = fuzz::exchange::LettreNommee(sorte, code);
    if (lettre != nullptr && lettre->portee && code == lettre->nom) return true;
  }
  return false;
}

// Reads the parts of one text; the verdicts go into `lecture`.
class Lecteur {
 public:
  Lecteur(Lecture& lecture, const Avant& avant) : lecture_(lecture), avant_(avant), guids_(avant.guids) {
    lecture_.notes2725 = avant.notes2725;
    lecture_.annexes2725 = avant.annexes2725;
  }

  void Lit(const xmlNode* racine);
  // The GUIDs the forms hold once the text is read.
  void Termine() {
    for (size_t f = 0; f < lecture_.foyers.size(); ++f) {
      for (int k = 0; k < kFormesDuFoyer; ++k) lecture_.foyers[f].guids[k] = guids_[{static_cast<int>(f), k}];
    }
    lecture_.guid2725 = guids_[{-1, kForme2725}];
  }

 private:
  void Abime(const std::string& pourquoi) { lecture_.abimes.push_back(pourquoi); }

  // The value of an element the exchange reads as a text: its text and
  // CDATA children (comments and instructions are not data). An element
  // inside it is damage; a character Windows-1252 lacks leaves it unknown.
  std::optional<std::string> Texte(const xmlNode* element, const char* ou) {
    std::string utf8;
    for (const xmlNode* c = element->children; c != nullptr; c = c->next) {
      if (c->type == XML_ELEMENT_NODE) {
        Abime(std::string("élément dans la valeur de ") + ou);
        return std::nullopt;
      }
      if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content != nullptr) {
        utf8 += reinterpret_cast<const char*>(c->content);
      }
    }
    std::string texte;
    if (!VersCp1252(utf8, texte)) return std::nullopt;
    return texte;
  }

  std::optional<std::string> Attribut(const xmlNode* element, const char* nom) {
    for (const xmlAttr* a = element->properties; a != nullptr; a = a->next) {
      if (std::strcmp(reinterpret_cast<const char*>(a->name), nom) != 0) continue;
      std::string utf8;
      for (const xmlNode* c = a->children; c != nullptr; c = c->next) {
        if (c->content != nullptr) utf8 += reinterpret_cast<const char*>(c->content);
      }
      std::string texte;
      if (!VersCp1252(utf8, texte)) return std::nullopt;
      return texte;
    }
    return std::nullopt;
  }
  bool ACode(const xmlNode* lettre) {
    for (const xmlAttr* a = lettre->properties; a != nullptr; a = a->next) {
      if (std::strcmp(reinterpret_cast<const char*>(a->name), "code") == 0) return true;
    }
    return false;
  }

  // A member the exchange reads without testing for it: absent, the text is refused.
  const xmlNode* Requis(const xmlNode* parent, const char* nom) {
    const xmlNode* n = Premier(parent, nom);
    if (n == nullptr) Abime(std::string("« ") + nom + " » manque");
    return n;
  }

  // The letters of a letter list, in order, as (code, value); a value that
  // cannot be known is left out and `connues` set false.
  std::vector<std::pair<std::string, std::string>> Lettres(const xmlNode* liste, bool& connues) {
    std::vector<std::pair<std::string, std::string>> lettres;
    for (const xmlNode* l : Enfants(liste, "lettre")) {
      if (!ACode(l)) continue;
      const std::optional<std::string> code = Attribut(l, "code");
      const std::optional<std::string> valeur = Texte(l, "lettre");
      if (!code || !valeur) {
        connues = false;
        continue;
      }
      lettres.emplace_back(*code, *valeur);
    }
    return lettres;
  }

  void Entier(const std::string& nom, const std::string& texte, long long min, long long max) {
    long long v = 0;
    if (!LitEntier(texte, min, max, v)) Abime("la lettre « " + nom + " » n'est pas un entier : « " + texte + " »");
  }
  // The value of an amount letter, nullopt when undecided (or damaged).
  std::optional<double> Montant(const std::string& nom, const std::string& texte) {
    double v = 0;
    switch (LitDecimal(texte, v)) {
      case Nombre::Oui: return v;
      case Nombre::Non: Abime("la lettre « " + nom + " » n'est pas un nombre : « " + texte + " »"); break;
      case Nombre::Indecis: break;
    }
    return std::nullopt;
  }

  void LitClient(const xmlNode* client);
  void LitEtude(const xmlNode* etude);
  void LitFiscalite(const xmlNode* fiscalite);
  void LitFoyers(const xmlNode* donneeirs, const xmlNode* declarations);
  void LitSansFoyers(const xmlNode* declarations);
  std::optional<int> FormeLue(const std::string& code) const;
  void Adopte(const Porteur& porteur, const xmlNode* declaration);
  void Lit2042(const xmlNode* declaration, Foyer& foyer);
  void Lit2047(const xmlNode* declaration, Foyer& foyer);
  void Lit2725(const xmlNode* declaration);
  void LitNotes(const xmlNode* declaration);
  void LitComplement(const xmlNode* complement, int foyers);

  Lecture& lecture_;
  const Avant& avant_;
  std::string version_;
  std::map<Porteur, std::string> guids_;
};

void Lecteur::Lit(const xmlNode* racine) {
  const bool etudeComplete = Premier(racine, "clients") != nullptr || Premier(racine, "etudes") != nullptr;
  const bool fiscal = !etudeComplete && (Premier(racine, "complement_etude") != nullptr ||
                                         Premier(racine, "declarations") != nullptr ||
                                         Premier(racine, "conseillers") != nullptr ||
                                         Premier(racine, "simulateurs") != nullptr);
  if (!etudeComplete && !fiscal) return;
  // A text that does not say which release wrote it is read with the study's.
  version_ = avant_.version;
  if (const xmlNode* version = Premier(racine, "versionDossier")) {
    const std::optional<std::string> texte = Texte(version, "versionDossier");
    if (!texte) return;
    version_ = SansBlancs(*texte);
  }
  // Fiscal files of 2009 and 2010 may go to the converter, which reads them itself.
  if (fiscal && (version_.rfind("2009", 0) == 0 || version_.rfind("2010", 0) == 0)) return;
  lecture_.jugee = true;
  const xmlNode* fiscalite = fiscal ? racine : nullptr;
  if (etudeComplete) {
    if (const xmlNode* clients = Premier(racine, "clients")) LitClient(Requis(clients, "client"));
    if (const xmlNode* etudes = Premier(racine, "etudes")) {
      const xmlNode* etude = Requis(etudes, "etude");
      LitEtude(etude);
      fiscalite = Premier(etude, "fiscalite");
    }
  }
  if (fiscalite != nullptr) LitFiscalite(fiscalite);
}

void Lecteur::LitClient(const xmlNode* client) {
  if (client == nullptr) return;
  const xmlNode* base = Premier(client, "base");
  if (base == nullptr) return;
  bool connues = true;
  for (const auto& [code, valeur] : Lettres(base, connues)) {
    if (code != "Civilite" && code != "JourNaissance" && code != "MoisNaissance" && code != "AnneeNaissance") continue;
    long long v = 0;
    if (LitEntier(valeur, INT32_MIN, INT32_MAX, v)) {
      lecture_.nombresClient[code] = static_cast<double>(v);
    } else {
      Entier(code, valeur, INT32_MIN, INT32_MAX);
    }
  }
}

void Lecteur::LitEtude(const xmlNode* etude) {
  if (etude == nullptr) return;
  if (const xmlNode* id = Premier(etude, "id")) Texte(id, "id");
  // Every numeric letter is given 0 first; then the letters read, in order.
  for (const char* nom : {"AnneeBase", "AnneeFiscale", "Devise", "TauxEvolutionIR"}) lecture_.nombresEtude[nom] = 0;
  const xmlNode* base = Premier(etude, "base");
  if (base == nullptr) return;
  bool connues = true;
  for (const auto& [code, valeur] : Lettres(base, connues)) {
    if (code == "TauxEvolutionIR") {
      if (const std::optional<double> v = Montant(code, valeur)) {
        lecture_.nombresEtude[code] = *v;
      } else {
        lecture_.nombresEtude.erase(code);
      }
    } else if (code == "AnneeBase" || code == "AnneeFiscale" || code == "Devise") {
      long long v = 0;
      if (LitEntier(valeur, INT16_MIN, INT16_MAX, v)) {
        lecture_.nombresEtude[code] = static_cast<double>(v);
      } else {
        Entier(code, valeur, INT16_MIN, INT16_MAX);
      }
    }
  }
}

void Lecteur::LitFiscalite(const xmlNode* fiscalite) {
  if (const xmlNode* etatcivils = Premier(fiscalite, "etatcivils")) {
    if (const xmlNode* etatcivil = Premier(etatcivils, "etatcivil")) {
      bool connues = true;
      Lettres(etatcivil, connues);
    }
  }
  const xmlNode* donneeirs = Premier(fiscalite, "donneeirs");
  const xmlNode* declarations = Premier(fiscalite, "declarations");
  int foyers = avant_.foyers;
  if (declarations != nullptr) {
    if (donneeirs != nullptr) {
      LitFoyers(donneeirs, declarations);
      if (lecture_.foyersLus) foyers = static_cast<int>(lecture_.foyers.size());
    } else {
      LitSansFoyers(declarations);
    }
  }
  if (const xmlNode* complement = Premier(fiscalite, "complement_etude")) LitComplement(complement, foyers);
  if (const xmlNode* conseillers = Premier(fiscalite, "conseillers")) {
    for (const xmlNode* conseiller : Enfants(conseillers, "conseiller")) {
      for (const char* liste : {"perp", "madelin", "valeur_mobiliere"}) {
        bool connues = true;
        if (const xmlNode* element = Premier(conseiller, liste)) Lettres(element, connues);
      }
    }
  }
}

// Without households in the text, every declaration is read in its order
// into the study's current household (the first): only the wealth-tax form
// is judged there.
void Lecteur::LitSansFoyers(const xmlNode* declarations) {
  lecture_.juge2725 = true;
  for (const xmlNode* declaration : Enfants(declarations, "declaration")) {
    const xmlNode* code = Requis(declaration, "code");
    const std::optional<std::string> texte = code != nullptr ? Texte(code, "code") : std::nullopt;
    if (!texte) continue;
    const std::optional<int> forme = FormeLue(*texte);
    if (!forme) continue;
    const int foyer = *forme == kForme2725 ? -1 : 0;
    if (foyer == 0 && avant_.foyers == 0) continue;  // refused: no household to read it into
    Adopte({foyer, *forme}, declaration);
    if (*forme == kForme2725) Lit2725(declaration);
  }
}

// The form a declaration of that code is read into, among the households'
// five and the wealth-tax form; none for the other codes and for a 2074 of
// another year than the running release's, which is not read.
std::optional<int> Lecteur::FormeLue(const std::string& code) const {
  if (code == "2725") return kForme2725;
  static const char* const kCodes[kFormesDuFoyer] = {"2042", "2044", "2047", "2074", "BOUCLIER"};
  for (int k = 0; k < kFormesDuFoyer; ++k) {
    if (code != kCodes[k]) continue;
    if (k == 3 && !fuzz::exchange::AnneeCourante(version_)) return std::nullopt;
    return k;
  }
  return std::nullopt;
}

// The GUID a form reads from a declaration: its id, when it has two
// characters or more and no other form of the study that the declarations
// walk writes holds it (as the text would carry them); otherwise the form
// keeps its own.
void Lecteur::Adopte(const std::pair<int, int>& porteur, const xmlNode* declaration) {
  const xmlNode* id = Premier(declaration, "id");
  if (id == nullptr) return;
  const std::optional<std::string> texte = Texte(id, "id");
  if (!texte) {
    lecture_.guidsJuges = false;
    return;
  }
  if (texte->size() < 2 || guids_[porteur] == *texte) return;
  for (const auto& [autre, guid] : guids_) {
    if (autre != porteur && CommeEcrit(guid) == CommeEcrit(*texte)) return;
  }
  guids_[porteur] = *texte;
}

// How the households of a text take their declarations:
// - household after household, each of its ids in their order;
// - an id with a text designates every declaration whose id is that text, in
//   the order of the text; a declaration designated a second time, by any
//   household, refuses the text;
// - the empty k-th id of a household (k from 0 to 4: 2042, 2044, 2047, 2074,
//   shield) designates the form of that code that a writer which listed the
//   household before giving its forms their GUIDs wrote for it: of the
//   declarations of that code that no id designates, the one whose rank is
//   the rank of the household among those whose k-th id is empty (none when
//   there are fewer);
// - a declaration is read into the household that designates it, whatever
//   its code: a wealth-tax form there and only there;
// - after the households, each wealth-tax form that no household designated
//   is read, once;
// - a 2042, 2044, 2047, shield, or 2074 of the running year, that no
//   household designates refuses the text.
void Lecteur::LitFoyers(const xmlNode* donneeirs, const xmlNode* declarations) {
  const std::vector<const xmlNode*> lesDeclarations = Enfants(declarations, "declaration");
  const std::vector<const xmlNode*> lesFoyers = Enfants(donneeirs, "donneeir");
  lecture_.juge2725 = true;
  // A value the reader cannot know: the households are not judged (what was
  // found damaged stays).
  const auto abandon = [this] { lecture_.foyersLus = false; };
  lecture_.foyersLus = !lesFoyers.empty();
  if (lecture_.foyersLus) {
    // The households of the text replace the study's: new forms, without GUID.
    for (auto it = guids_.begin(); it != guids_.end();) it = it->first.first >= 0 ? guids_.erase(it) : std::next(it);
  }

  // Every declaration's code is read; its id as soon as a household lists an id.
  std::vector<std::optional<std::string>> codes, ids;
  for (const xmlNode* d : lesDeclarations) {
    const xmlNode* code = Requis(d, "code");
    codes.push_back(code != nullptr ? Texte(code, "code") : std::nullopt);
  }
  std::vector<std::vector<std::optional<std::string>>> listes;  // the ids each household lists
  bool uneListee = false;
  for (const xmlNode* donneeir : lesFoyers) {
    listes.emplace_back();
    if (const xmlNode* listees = Premier(donneeir, "declaration_ids")) {
      for (const xmlNode* listee : Enfants(listees, "declaration_id")) {
        listes.back().push_back(Texte(listee, "declaration_id"));
        uneListee = true;
      }
    }
  }
  if (uneListee) {
    for (const xmlNode* d : lesDeclarations) {
      const xmlNode* id = Requis(d, "id");
      ids.push_back(id != nullptr ? Texte(id, "id") : std::nullopt);
    }
  }
  const auto connu = [](const auto& valeurs) {
    for (const auto& v : valeurs) {
      if (!v) return false;
    }
    return true;
  };
  bool listesConnues = connu(codes) && connu(ids);
  for (const auto& liste : listes) listesConnues = listesConnues && connu(liste);
  if (!listesConnues) {
    abandon();
    lecture_.juge2725 = false;
    return;
  }

  // What the empty ids designate.
  std::set<std::string> designes;
  for (const auto& liste : listes) {
    for (const auto& id : liste) {
      if (!id->empty()) designes.insert(*id);
    }
  }
  static const char* const kCodes[kFormesDuFoyer] = {"2042", "2044", "2047", "2074", "BOUCLIER"};
  std::vector<size_t> libres[kFormesDuFoyer];
  for (size_t p = 0; p < lesDeclarations.size(); ++p) {
    if (!ids.empty() && designes.count(*ids[p]) != 0) continue;
    for (int k = 0; k < kFormesDuFoyer; ++k) {
      if (*codes[p] == kCodes[k]) libres[k].push_back(p);
    }
  }
  size_t rang[kFormesDuFoyer] = {};

  std::vector<int> lues(lesDeclarations.size(), -1);
  for (size_t f = 0; f < lesFoyers.size(); ++f) {
    const xmlNode* donneeir = lesFoyers[f];
    lecture_.foyers.emplace_back();
    Foyer& foyer = lecture_.foyers.back();
    if (const xmlNode* id = Requis(donneeir, "id")) {
      const std::optional<std::string> texte = Texte(id, "id");
      if (!texte) abandon();
      foyer.guid = texte.value_or("");
    }
    const auto lit = [&](size_t p) {
      lues[p] = static_cast<int>(f);
      const std::optional<int> forme = FormeLue(*codes[p]);
      if (!forme) return;
      Adopte({*forme == kForme2725 ? -1 : static_cast<int>(f), *forme}, lesDeclarations[p]);
      if (*codes[p] == "2042") Lit2042(lesDeclarations[p], foyer);
      if (*codes[p] == "2047") Lit2047(lesDeclarations[p], foyer);
      if (*codes[p] == "2725") Lit2725(lesDeclarations[p]);
    };
    const std::vector<std::optional<std::string>>& liste = listes[f];
    for (size_t j = 0; j < liste.size(); ++j) {
      const std::string& id = *liste[j];
      if (id.empty()) {
        if (j < static_cast<size_t>(kFormesDuFoyer)) {
          const std::vector<size_t>& formes = libres[j];
          if (rang[j] < formes.size()) lit(formes[rang[j]]);
          ++rang[j];
        }
        continue;
      }
      std::vector<size_t> positions;
      for (size_t p = 0; p < ids.size(); ++p) {
        if (*ids[p] == id) positions.push_back(p);
      }
      for (size_t p : positions) {
        if (lues[p] >= 0) Abime("la déclaration n° " + std::to_string(p + 1) + " est listée deux fois");
      }
      for (size_t p : positions) lit(p);
    }
    if (const xmlNode* identite = Premier(donneeir, "identdonnee")) {
      if (const xmlNode* personnes = Premier(identite, "listePersonnes")) {
        for (const xmlNode* personne : Enfants(personnes, "personne")) {
          const std::optional<std::string> texte = Texte(personne, "personne");
          if (!texte) abandon();
          foyer.personnes.push_back(texte.value_or(""));
        }
      }
      const auto date = [&](const char* nom, Jour& jour) {
        const xmlNode* element = Premier(identite, nom);
        if (element == nullptr) return;
        const std::optional<std::string> texte = Texte(element, nom);
        if (texte && !LitJour(*texte, jour)) Abime(std::string(nom) + " n'est pas une date : « " + *texte + " »");
      };
      date("dateDebut", foyer.debut);
      date("dateFin", foyer.fin);
    }
  }
  for (size_t p = 0; p < lesDeclarations.size(); ++p) {
    if (lues[p] >= 0) continue;
    const std::optional<int> forme = FormeLue(*codes[p]);
    if (forme == std::optional<int>(kForme2725)) {
      Adopte({-1, kForme2725}, lesDeclarations[p]);
      Lit2725(lesDeclarations[p]);
    } else if (forme) {
      Abime("le formulaire " + *codes[p] + " n° " + std::to_string(p + 1) + " n'est listé par aucun foyer");
    }
  }
}

// The wealth-tax form: its notes, and the elements of its annexes that
// reading appends to (those whose `base` holds a letter), in its first
// `declaration_2725` only.
void Lecteur::Lit2725(const xmlNode* declaration) {
  if (const xmlNode* notes = Premier(declaration, "notes_jointes")) {
    lecture_.notes2725 += Enfants(notes, "note_jointe").size();
  }
  LitNotes(declaration);
  const xmlNode* annexes = Premier(declaration, "declaration_2725");
  for (const xmlNode* annexe : Enfants(annexes, "annexes")) {
    const xmlNode* code = Requis(annexe, "code");
    const std::optional<std::string> texte = code != nullptr ? Texte(code, "code") : std::nullopt;
    if (code != nullptr && !texte) lecture_.juge2725 = false;
    const bool ajoute = texte == std::optional<std::string>("annexe_1") ||
                        texte == std::optional<std::string>("annexe_2") ||
                        texte == std::optional<std::string>("annexe_3") ||
                        texte == std::optional<std::string>("annexe_32") ||
                        texte == std::optional<std::string>("annexe_5");
    for (const xmlNode* element : Enfants(annexe, "annexe")) {
      const xmlNode* base = Requis(element, "base");
      if (base == nullptr || Enfants(base, "lettre").empty()) continue;
      bool connues = true;
      Lettres(base, connues);
      if (ajoute) ++lecture_.annexes2725[*texte];
    }
  }
}

void Lecteur::LitNotes(const xmlNode* declaration) {
  const xmlNode* notes = Premier(declaration, "notes_jointes");
  if (notes == nullptr) return;
  for (const xmlNode* note : Enfants(notes, "note_jointe")) {
    for (const char* membre : {"titre", "corps"}) {
      if (const xmlNode* element = Requis(note, membre)) Texte(element, membre);
    }
  }
}

void Lecteur::Lit2042(const xmlNode* declaration, Foyer& foyer) {
  if (const xmlNode* formulaire = Premier(declaration, "formulaire_principal")) {
    // A letter is read under the number of the letter its name designates,
    // current or of an earlier release; a name this reader does not know as
    // a letter the form's list carries leaves the letters unjudged.
    for (const auto& [code, valeur] : Lettres(formulaire, foyer.lettresJugees)) {
      const Lettre* lettre = fuzz::exchange::LettreNommee(Sorte::Formulaire2042, code);
      if (lettre == nullptr || !lettre->portee) {
        foyer.lettresJugees = false;
        continue;
      }
      if (lettre->numero == fuzz::exchange::kAnnee2042) Entier(code, valeur, INT16_MIN, INT16_MAX);
      foyer.lettres2042[lettre->numero] = {code, valeur};
    }
  }
  if (const xmlNode* resultat = Premier(declaration, "resultat")) {
    bool connues = true;
    Lettres(resultat, connues);
  }
  if (const xmlNode* listes = Premier(declaration, "declaration_2042")) {
    // The items whose `base` holds letters; `baseFacultative`: an item
    // without base is passed over, otherwise its absence refuses the text.
    const auto items = [&](const char* conteneur, const char* item, bool baseFacultative, bool& jugees,
                           auto lit) {
      const xmlNode* liste = Premier(listes, conteneur);
      for (const xmlNode* element : Enfants(liste, item)) {
        const xmlNode* base = baseFacultative ? Premier(element, "base") : Requis(element, "base");
        if (base == nullptr || Enfants(base, "lettre").empty()) continue;
        const auto lettres = Lettres(base, jugees);
        for (const auto& l : lettres) {
          if (!NomCourant2042(l.first)) jugees = false;
        }
        lit(lettres);
      }
    };
    bool sansJugement = true;
    const auto rien = [](const auto&) {};
    items("frais_reels", "frais_reel", true, sansJugement, rien);
    items("personnes_a_charges", "personne_a_charge", false, sansJugement, rien);
    constexpr size_t kMontantsIfu = 14, kMontantsPropriete = 27;  // the records' amounts
    const auto montants = [&](const std::vector<std::pair<std::string, std::string>>& lettres,
                              const std::vector<std::string>& noms, size_t taille, bool& jugees) {
      std::vector<double> valeurs(taille, 0.0);
      for (const auto& [code, valeur] : lettres) {
        for (size_t i = 0; i < noms.size() && i < taille; ++i) {
          if (code != noms[i]) continue;
          if (const std::optional<double> v = Montant(code, valeur)) {
            valeurs[i] = *v;
          } else {
            jugees = false;
          }
        }
      }
      return valeurs;
    };
    items("ifus", "ifu", false, foyer.ifusJuges, [&](const auto& lettres) {
      Ifu ifu;
      ifu.montants = montants(lettres, NomsIfu(), kMontantsIfu, foyer.ifusJuges);
      for (const auto& [code, valeur] : lettres) {
        if (code == kEtablissementIfu) ifu.etablissement = valeur.substr(0, 87);
      }
      foyer.ifus.push_back(ifu);
    });
    items("revenus_differes", "revenu_differe", false, sansJugement, rien);
    items("investissements_logement", "investissement_logement", false, sansJugement, rien);
    items("investissements_entreprise", "investissement_entreprise", false, sansJugement, rien);
    items("propriete2044reports", "propriete2044report", true, foyer.proprietesJugees,
          [&](const auto& lettres) { foyer.proprietes.push_back(montants(lettres, NomsPropriete(), kMontantsPropriete, foyer.proprietesJugees)); });
  }
  LitNotes(declaration);
}

void Lecteur::Lit2047(const xmlNode* declaration, Foyer& foyer) {
  if (const xmlNode* id = Premier(declaration, "id")) Texte(id, "id");
  if (const xmlNode* formulaire = Premier(declaration, "formulaire_principal")) {
    bool connues = true;
    Lettres(formulaire, connues);
  }
  if (const xmlNode* listes = Premier(declaration, "declaration_2047")) {
    for (const xmlNode* revenus : Enfants(listes, "revenus")) {
      const xmlNode* code = Requis(revenus, "code");
      std::optional<std::string> texte = code != nullptr ? Texte(code, "code") : std::nullopt;
      int indice = -1;
      if (texte == std::optional<std::string>("REVENU_PREEXISTANT")) indice = 0;
      if (texte == std::optional<std::string>("TAUX_EFFECTIF")) indice = 1;
      if (texte == std::optional<std::string>("VALEUR_MOBILIERE")) indice = 2;
      if (code != nullptr && !texte) foyer.revenusJuges = false;
      for (const xmlNode* revenu : Enfants(revenus, "revenu")) {
        const xmlNode* base = Requis(revenu, "base");
        if (base == nullptr || Enfants(base, "lettre").empty()) continue;
        const auto lettres = Lettres(base, foyer.revenusJuges);
        if (indice < 0) continue;  // letters of a code outside the three are dropped
        Revenu r;
        for (const auto& [nom, valeur] : lettres) {
          if (nom == "REV_Libelle") r.libelle = valeur;
          if (nom == "REV_Pays") r.pays = valeur;
          if (nom == "REV_MontantRevenuEtranger" || nom == "REV_ImpotEtranger") {
            const std::optional<double> v = Montant(nom, valeur);
            if (!v) foyer.revenusJuges = false;
            (nom == "REV_ImpotEtranger" ? r.impot : r.montant) = v.value_or(0);
          }
        }
        if (indice != 0 || r.montant != 0.0) foyer.revenus[indice].push_back(r);
      }
    }
  }
  LitNotes(declaration);
}

void Lecteur::LitComplement(const xmlNode* complement, int foyers) {
  static const struct {
    const char* nom;
    bool decimal;
    int foyersRequis;
  } kLettres[] = {{"CodeEtudeComp", false, 0},   {"FiscaEtatCivilAutoUpdate", false, 1},
                  {"Fisca2042AutoUpdate", false, 1}, {"Fisca2044AutoUpdate", false, 1},
                  {"Fisca2725AutoUpdate", false, 0}, {"AjustementIR", true, 1},
                  {"AjustementISF", true, 0},    {"AjustementIRConcubin", true, 2},
                  {"FiscaEtatCivilConcubinAutoUpdate", false, 2}, {"Fisca2042ConcubinAutoUpdate", false, 2},
                  {"Fisca2044ConcubinAutoUpdate", false, 2}};
  bool connues = true;
  for (const auto& [code, valeur] : Lettres(complement, connues)) {
    for (const auto& l : kLettres) {
      if (code != l.nom || foyers < l.foyersRequis) continue;
      if (l.decimal) {
        Montant(code, valeur);
      } else {
        Entier(code, valeur, INT16_MIN, INT16_MAX);
      }
    }
  }
}

// Every element and attribute without namespace, no entity left unexpanded.
bool Simple(const xmlNode* n) {
  for (; n != nullptr; n = n->next) {
    if (n->type == XML_ENTITY_REF_NODE || n->type == XML_ENTITY_NODE) return false;
    if (n->type == XML_ELEMENT_NODE) {
      if (n->ns != nullptr || n->nsDef != nullptr) return false;
      for (const xmlAttr* a = n->properties; a != nullptr; a = a->next) {
        if (a->ns != nullptr) return false;
      }
      if (!Simple(n->children)) return false;
    }
  }
  return true;
}

void Ecart(std::ostringstream& ecarts, const std::string& ou, const std::string& attendu, const std::string& lu) {
  if (attendu != lu) ecarts << ou << " : le texte dit « " << attendu << " », l'étude tient « " << lu << " »\n";
}

std::string Texte(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

std::string Texte(const Jour& j) {
  return std::to_string(j.annee) + "-" + std::to_string(j.mois) + "-" + std::to_string(j.jour);
}

void Silence(void*, const char*, ...) {}

// The note slot of the wealth-tax form.
constexpr int kSlotNotes2725 = 4;

// How many elements the annexes that reading appends to hold, by code.
std::map<std::string, size_t> Annexes2725(TDonnee2725& isf) {
  return {{"annexe_1", isf.DonneeAnnexe1ISF()->getNbElement()},
          {"annexe_2", isf.DonneeAnnexe2ISF()->getNbElement()},
          {"annexe_3", isf.DonneeAnnexe3ISF()->getNbElement()},
          {"annexe_32", isf.DonneeAnnexe3_2ISF()->getNbElement()},
          {"annexe_5", isf.DonneeEtrangerISF()->getNbElement()}};
}

}  // namespace

Lecture Lit(const std::string& texte, TDonneeVestra& etude) {
  Avant avant;
  avant.foyers = etude.getNbDonneesIR();
  avant.version = etude.getVersionDossier();
  for (int f = 0; f < avant.foyers; ++f) {
    TDonneeIR& foyer = *etude.getDonneeIR(f);
    avant.guids[{f, 0}] = foyer.getDonnee2042()->getGuid();
    avant.guids[{f, 1}] = foyer.Donnee2044()->getGuid();
    avant.guids[{f, 2}] = foyer.Declaration2047()->getGuid();
    avant.guids[{f, 3}] = foyer.getDonnee2074()->getGuid();
    avant.guids[{f, 4}] = foyer.getBouclierN()->getGuid();
  }
  TDonnee2725& isf = *etude.getDonneeVestra()->getDonneeFiscaleISF()->getDonnee2725();
  avant.guids[{-1, kForme2725}] = isf.getGuid();
  avant.notes2725 = etude.getDonneeVestra()->getListeFeuillets(kSlotNotes2725)->size();
  for (const auto& [code, nombre] : Annexes2725(isf)) avant.annexes2725[code] = nombre;
  Lecture lecture;
  // What libxml2 finds wrong with a text is said here by the verdict alone
  // (its set-up would put back its own handlers).
  xmlInitParser();
  xmlSetGenericErrorFunc(nullptr, Silence);
  xmlSetStructuredErrorFunc(nullptr, [](void*, xmlErrorPtr) {});
  struct Liberation {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
  };
  const std::unique_ptr<xmlDoc, Liberation> document(
      xmlReadMemory(texte.data(), static_cast<int>(texte.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (document == nullptr || (document->intSubset != nullptr && document->intSubset->children != nullptr)) {
    return lecture;
  }
  const xmlNode* racine = xmlDocGetRootElement(document.get());
  if (racine == nullptr || !Simple(racine)) return lecture;
  Lecteur lecteur(lecture, avant);
  lecteur.Lit(racine);
  lecteur.Termine();
  return lecture;
}

std::string Ecarts(const Lecture& lecture, TDonneeVestra& etude) {
  std::ostringstream ecarts;
  if (lecture.foyersLus) {
    Ecart(ecarts, "nombre de foyers", std::to_string(lecture.foyers.size()), std::to_string(etude.getNbDonneesIR()));
    for (size_t f = 0; f < lecture.foyers.size() && static_cast<int>(f) < etude.getNbDonneesIR(); ++f) {
      const Foyer& attendu = lecture.foyers[f];
      TDonneeIR& foyer = *etude.getDonneeIR(static_cast<int>(f));
      const std::string ou = "foyer " + std::to_string(f) + " ";
      Ecart(ecarts, ou + "GUID", attendu.guid, foyer.getGuid());
      std::string personnes, lues;
      for (const std::string& p : attendu.personnes) personnes += p + "|";
      for (const std::string& p : foyer.getIdentDonnee()->getListePersonnes()) lues += p + "|";
      Ecart(ecarts, ou + "personnes", personnes, lues);
      const wyq::Date debut = foyer.getIdentDonnee()->getDateDebut();
      const wyq::Date fin = foyer.getIdentDonnee()->getDateFin();
      Ecart(ecarts, ou + "début", Texte(attendu.debut), Texte(Jour{debut.Annee(), debut.Mois(), debut.Jour()}));
      Ecart(ecarts, ou + "fin", Texte(attendu.fin), Texte(Jour{fin.Annee(), fin.Mois(), fin.Jour()}));
      TDonnee2042& f42 = *foyer.getDonnee2042();
      if (lecture.guidsJuges) {
        const std::string guids[kFormesDuFoyer] = {f42.getGuid(), foyer.Donnee2044()->getGuid(),
                                                   foyer.Declaration2047()->getGuid(), foyer.getDonnee2074()->getGuid(),
                                                   foyer.getBouclierN()->getGuid()};
        static const char* const kFormes[kFormesDuFoyer] = {"2042", "2044", "2047", "2074", "bouclier"};
        for (int k = 0; k < kFormesDuFoyer; ++k) {
          Ecart(ecarts, ou + "GUID de la " + kFormes[k], attendu.guids[k], guids[k]);
        }
      }
      if (attendu.lettresJugees) {
        Ecart(ecarts, ou + "lettres de la 2042", std::to_string(attendu.lettres2042.size()),
              std::to_string(f42.Count()));
        for (const auto& [numero, lettre] : attendu.lettres2042) {
          const std::string* lue = f42.Get(static_cast<int16_t>(numero));
          Ecart(ecarts, ou + lettre.first, lettre.second, lue != nullptr ? *lue : "(aucune)");
        }
      }
      if (attendu.ifusJuges) {
        const TDonneeIFU& ifus = *foyer.getDonneeIFU();
        Ecart(ecarts, ou + "IFU", std::to_string(attendu.ifus.size()), std::to_string(ifus.size()));
        for (size_t i = 0; i < attendu.ifus.size() && i < ifus.size(); ++i) {
          Ecart(ecarts, ou + "IFU établissement", attendu.ifus[i].etablissement, ifus[i].etablissement);
          for (size_t m = 0; m < 14; ++m) {
            Ecart(ecarts, ou + "IFU montant " + std::to_string(m), Texte(attendu.ifus[i].montants[m]),
                  Texte(ifus[i].montants[m]));
          }
        }
      }
      if (attendu.proprietesJugees) {
        const auto& proprietes = f42.getPropriete2044Reports();
        Ecart(ecarts, ou + "reports 2044", std::to_string(attendu.proprietes.size()),
              std::to_string(proprietes.size()));
        for (size_t i = 0; i < attendu.proprietes.size() && i < proprietes.size(); ++i) {
          for (size_t m = 0; m < attendu.proprietes[i].size(); ++m) {
            Ecart(ecarts, ou + "report montant " + std::to_string(m), Texte(attendu.proprietes[i][m]),
                  Texte(proprietes[i].montants[m]));
          }
        }
      }
      if (attendu.revenusJuges) {
        dmqfiscal2047::TDeclaration2047& f47 = *foyer.Declaration2047();
        const auto compare = [&](int code, auto& liste) {
          Ecart(ecarts, ou + "revenus " + std::to_string(code), std::to_string(attendu.revenus[code].size()),
                std::to_string(liste.GetNbElement()));
          for (int32_t i = 0; i < liste.GetNbElement() && static_cast<size_t>(i) < attendu.revenus[code].size(); ++i) {
            const Revenu& r = attendu.revenus[code][static_cast<size_t>(i)];
            const auto& lu = liste.GetElement(i);
            Ecart(ecarts, ou + "revenu libellé", r.libelle, lu.getLibelle());
            Ecart(ecarts, ou + "revenu pays", r.pays, lu.getPays());
            Ecart(ecarts, ou + "revenu montant", Texte(r.montant), Texte(lu.getMontantRevenuEtranger()));
            Ecart(ecarts, ou + "revenu impôt", Texte(r.impot), Texte(lu.getImpotEtranger()));
          }
        };
        compare(0, *f47.getListeRevenuAvecCreditImpot());
        compare(1, *f47.getListeRevenuTauxEffectif());
        compare(2, *f47.getListeRevenuVMEtrangeres());
      }
    }
  }
  if (lecture.juge2725) {
    TDonnee2725& isf = *etude.getDonneeVestra()->getDonneeFiscaleISF()->getDonnee2725();
    if (lecture.guidsJuges) Ecart(ecarts, "GUID de la 2725", lecture.guid2725, isf.getGuid());
    Ecart(ecarts, "notes de la 2725", std::to_string(lecture.notes2725),
          std::to_string(etude.getDonneeVestra()->getListeFeuillets(kSlotNotes2725)->size()));
    for (const auto& [code, nombre] : Annexes2725(isf)) {
      const auto attendu = lecture.annexes2725.find(code);
      Ecart(ecarts, "2725 " + code, std::to_string(attendu != lecture.annexes2725.end() ? attendu->second : 0),
            std::to_string(nombre));
    }
  }
  const auto* client = etude.getDonneeVestra()->getEtatCivilDossier();
  for (const auto& [nom, valeur] : lecture.nombresClient) {
    const double lu = nom == "Civilite"        ? client->civilite
                      : nom == "JourNaissance" ? client->jourNaissance
                      : nom == "MoisNaissance" ? client->moisNaissance
                                               : client->anneeNaissance;
    Ecart(ecarts, "client " + nom, Texte(valeur), Texte(lu));
  }
  const DonneeVestra& record = *etude.getDonneeVestra();
  for (const auto& [nom, valeur] : lecture.nombresEtude) {
    const double lu = nom == "AnneeBase"      ? record.anneeBase
                      : nom == "AnneeFiscale" ? record.anneeFiscale
                      : nom == "Devise"       ? record.devise
                                              : record.GetTauxEvolutionIR();
    Ecart(ecarts, "étude " + nom, Texte(valeur), Texte(lu));
  }
  return ecarts.str();
}

}  // namespace vtqtransfer::modele
