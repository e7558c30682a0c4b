// The client and study sections of a whole-study text: flat letter lists
// (`base`) whose letters have names and numbers of their own.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "formulaires_communs.h"
#include "lettres_nombres.h"
#include "mot_de_passe.h"
#include "noms_lettres.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

using vtqtransfer::kTailleNom;

namespace {

// Moves the client and study fields to and from `base` elements by way of a letter list. Two
// tables drive both directions: each row ties a letter's number and name to the function that
// moves its field, and the letter-kind tables used for name lookups are built from the same rows.
// Export creates the list, fills it from the study and writes out the named letters; import builds
// the list from the codes in the text, then stores the values in the study.
constexpr size_t kTailleMotDePasse = 100;      // the letter's value
// Must stay at least as large as kTailleMotDePasse, the size given to TransfertChaine for this
// buffer.
constexpr size_t kTailleTravail = 256;         // the work buffer
// Tied to kTailleMotDePasse: 99 characters and the ending zero take exactly its 100 bytes, so a
// higher limit here needs a larger value there.
constexpr size_t kMotDePasseMaximum = 24;      // 24 characters scramble to 99

using Transfert = std::function<void(TDonneeVestra&, structListeLettres*, int32_t)>;

// One row per letter. `transfert` serves both ways, its last argument being the direction:
// kChampVersTexte fills the letter's text from the study, kTexteVersChamp stores the text in the
// study.
struct Lettre {
  int32_t numero;
  const char* nom;
  int32_t genre;   // value kind
  int32_t format;  // format code stored by the list creator in mode 1
  Transfert transfert;
};

dmqfiscal::TEtatCivilFiscal& client(TDonneeVestra& d) { return *d.GetDonneeVestra()->getEtatCivilDossier(); }
DonneeVestra& etude(TDonneeVestra& d) { return *d.GetDonneeVestra(); }

// The size passed is the `sizeof` of the field, which is its capacity only when the field is a
// character array; for a pointer member it would be the size of the pointer.
#define TEXTE(objet, champ)                                              \
  [](TDonneeVestra& d, structListeLettres* l, int32_t s) {               \
    TransfertChaine(objet(d).champ, l->texte, s, sizeof objet(d).champ); \
  }
#define STRING(objet, champ)                                             \
  [](TDonneeVestra& d, structListeLettres* l, int32_t s) {               \
    TransfertString(objet(d).champ, l->texte, s, sizeof objet(d).champ); \
  }
// ENTIER and COURT pass the field's own address, so the choice between them must follow the
// field's integer type.
#define ENTIER(objet, champ) \
  [](TDonneeVestra& d, structListeLettres* l, int32_t s) { TransfertInt(&objet(d).champ, l->texte, s); }
#define COURT(objet, champ) \
  [](TDonneeVestra& d, structListeLettres* l, int32_t s) { TransfertShortInt(&objet(d).champ, l->texte, s); }

const std::vector<Lettre>& lettresClient() {
  static const std::vector<Lettre> lettres = {
      {1, "Nom", 5, 'S', TEXTE(client, nom)},
      {2, "Prenom", 5, 'C', TEXTE(client, prenom)},
      {3, "Civilite", 5, 'L', ENTIER(client, civilite)},
      {4, "Adresse", 5, 'C', TEXTE(client, adresse)},
      {5, "CodePostal", 5, 'C', TEXTE(client, codePostal)},
      {6, "Ville", 5, 'C', TEXTE(client, ville)},
      {7, "TelPers", 5, 'C', TEXTE(client, telPers)},
      {8, "TelProf", 5, 'C', TEXTE(client, telProf)},
      {9, "Fax", 5, 'C', TEXTE(client, fax)},
      {10, "TelMobile", 5, 'C', TEXTE(client, telMobile)},
      {11, "Email", 5, 'C', TEXTE(client, email)},
      {12, "JourNaissance", 5, 'L', ENTIER(client, jourNaissance)},
      {13, "MoisNaissance", 5, 'L', ENTIER(client, moisNaissance)},
      {14, "AnneeNaissance", 5, 'L', ENTIER(client, anneeNaissance)},
  };
  return lettres;
}

void transfertTauxEvolution(TDonneeVestra& d, structListeLettres* l, int32_t sens) {
  double taux = etude(d).GetTauxEvolutionIR();
  // The format keeps two decimals, so a rate of 1.256 is saved as 1.26 and the finer digits are
  // lost on reload.
  if (sens == kChampVersTexte) {
    TransfertDoubleFormat(&taux, l->texte, "%0.2lf", sens);
  } else {
    // `taux` already holds the current rate, so a transfer that leaves it alone stores the same
    // rate again.
    TransfertDouble(&taux, l->texte, sens);
    etude(d).SetTauxEvolutionIR(taux);
  }
}

void transfertTypeDossier(TDonneeVestra& d, structListeLettres* l, int32_t sens) {
  // The text moves straight through the pointer that getTypeDossier returns, so no setter follows
  // on import; 21 is the size passed for that buffer.
  TransfertChaine(d.GetParamVestra()->getTypeDossier(), l->texte, sens, 21);
}

// The parameters keep the whole name, whatever its length: it goes through a
// buffer as long as the name (the host's 260 characters at least).
void transfertNomFichierComp(TDonneeVestra& d, structListeLettres* l, int32_t sens) {
  constexpr size_t kTailleNomFichier = 260;
  const std::string& actuel = d.GetParamVestra()->getNomFichierComp();
  // Length of the source: the stored name on export, the letter's text on import, where a null
  // text counts as 0.
  const size_t longueur = sens == kChampVersTexte ? actuel.size() : (l->texte != nullptr ? std::strlen(l->texte) : 0);
  // The zero fill also ends the name, since the memcpy below brings no ending zero. A
  // 300-character name gets 301 bytes, a 10-character one gets 260.
  std::vector<char> nom(std::max(kTailleNomFichier, longueur + 1), '\0');
  if (sens == kChampVersTexte) std::memcpy(nom.data(), actuel.data(), actuel.size());
  TransfertChaine(nom.data(), l->texte, sens, nom.size());
  if (sens == kTexteVersChamp) d.GetParamVestra()->setNomFichierComp(nom.data());
}

// Passwords longer than 24 characters are cut to 24 so that their scrambled
// form (99 characters) fits the letter's value.
void transfertMotDePasse(TDonneeVestra& d, structListeLettres* l, int32_t sens) {
  char travail[kTailleTravail] = {};
  if (sens == kChampVersTexte) {
    const std::string clair = std::string(d.GetPassWrd()).substr(0, kMotDePasseMaximum);
    const std::string brouille = vtqtransfer::BrouilleMotDePasse(clair);
    // `travail` starts zeroed and at most 99 characters are copied, so the text stays terminated
    // even if strncpy fills its limit.
    std::strncpy(travail, brouille.c_str(), kTailleMotDePasse - 1);
    TransfertChaine(travail, l->texte, sens, kTailleMotDePasse);
  } else {
    TransfertChaine(travail, l->texte, sens, kTailleMotDePasse);
    d.SetPassWrd(vtqtransfer::DebrouilleMotDePasse(travail).c_str());
  }
}

void transfertVModification(TDonneeVestra& d, structListeLettres* l, int32_t sens) {
  // An import puts the text in both version fields, while an export reads vModification alone.
  TransfertChaine(etude(d).vModification, l->texte, sens, sizeof etude(d).vModification);
  if (sens == kTexteVersChamp) TransfertChaine(etude(d).vModification2, l->texte, sens, sizeof etude(d).vModification2);
}

// In the order in which the list creator adds them.
const std::vector<Lettre>& lettresEtude() {
  // The numbers are neither sorted nor contiguous: 10 comes before 9, and 11 to 17 have no row.
  // The transfer finds rows by number, so a letter numbered 12 would simply be passed over.
  static const std::vector<Lettre> lettres = {
      {1, "Descriptif", 5, 'C', TEXTE(etude, descriptif)},
      {2, "Information", 5, 'M', TEXTE(etude, information)},
      {3, "DtCreation", 5, 'C', TEXTE(etude, dtCreation)},
      {4, "HrCreation", 5, 'C', TEXTE(etude, hrCreation)},
      {5, "DtMaj", 5, 'C', TEXTE(etude, dtMaj)},
      {6, "HrMaj", 5, 'C', TEXTE(etude, hrMaj)},
      {7, "AnneeBase", 1, 'L', COURT(etude, anneeBase)},
      {8, "AnneeFiscale", 1, 'L', COURT(etude, anneeFiscale)},
      {10, "VCreation", 5, 'C', TEXTE(etude, vCreation)},
      {9, "TauxEvolutionIR", 8, 'D', transfertTauxEvolution},
      {19, "Devise", 5, 'L', COURT(etude, devise)},
      {21, "TYPE_DOSSIER", 5, 'C', transfertTypeDossier},
      {22, "NomFichierComp", 5, 'C', transfertNomFichierComp},
      {18, "MotDePasse", 5, 'C', transfertMotDePasse},
      {20, "VModification", 5, 'C', transfertVModification},
      {23, "ReferenceDossier", 5, 'C', STRING(etude, referenceDossier)},
      {24, "Guid", 5, 'C', STRING(etude, guid)},
  };
  return lettres;
}

#undef TEXTE
#undef STRING
#undef ENTIER
#undef COURT

// The letter-kind table of a section, ended by a 0 entry.
std::vector<TLettrageType> construitGenres(const std::vector<Lettre>& lettres) {
  std::vector<TLettrageType> table;
  // Only the name pointers are copied. They point to string literals, so the table stays valid
  // independently of the rows.
  for (const Lettre& l : lettres) table.push_back({l.numero, l.nom, "", l.genre});
  table.push_back({0, nullptr, nullptr, 0});
  return table;
}

// Callers get a bare pointer with no size: the table is static so that the pointer stays valid,
// and its 0 entry marks the end.
const TLettrageType* genresClient() {
  static const std::vector<TLettrageType> table = construitGenres(lettresClient());
  return table.data();
}
const TLettrageType* genresEtude() {
  static const std::vector<TLettrageType> table = construitGenres(lettresEtude());
  return table.data();
}

void creeLettrage(const std::vector<Lettre>& lettres, structListeLettres** liste, int mode) {
  for (const Lettre& l : lettres) {
    AjouteLettre(liste, static_cast<int16_t>(l.numero), nullptr, 0, 0, 1, 0);
    // The format goes on the node `*liste` points to after the addition, so the letter just added
    // must be at that place. The XML import and export pass mode 0 and store no format.
    if (mode == 1 && liste != nullptr && *liste != nullptr) (*liste)->format = l.format;
  }
}

// The list decides what moves: a field without a letter in it is not touched, and a letter without
// a row is skipped. The search stops at the first matching row, so a number must appear once per
// table.
void transfert(const std::vector<Lettre>& lettres, TDonneeVestra& donnee, structListeLettres* liste, int16_t sens) {
  for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    for (const Lettre& lettre : lettres) {
      if (lettre.numero == l->numero) {
        lettre.transfert(donnee, l, sens);
        break;
      }
    }
  }
}

// One `lettre` per named letter of the list, empty values included.
template <class NomDe>
void ecritBase(structListeLettres* liste, NomDe nomDe, vestra::CbaseType& base) {
  for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    char nom[kTailleNom + 1] = {};
    // A result of 0 means the number has no name, and such a letter is not written.
    if (nomDe(l->numero, nom) == 0) continue;
    // A null text is written as an empty value, because a std::string cannot be built from a null
    // pointer.
    vestra::ClettreType lettre{std::string(l->texte != nullptr ? l->texte : "")};
    lettre.Addcode(altova::CSchemaString(nom));
    base.Addlettre(lettre);
  }
}

void lisBase(vestra::CbaseType base, const TLettrageType* genres, structListeLettres** liste) {
  const int nombre = base.GetlettreCount();
  for (int i = 0; i < nombre; ++i) {
    vestra::ClettreType lettre = base.GetlettreAt(i);
    // The code is the only link to a letter number, so an element without one is dropped.
    if (!lettre.Hascode()) continue;
    const std::string code = lettre.Getcode();
    // `lettre` converts to its text. Both strings are named so that their characters outlive the
    // calls that take c_str().
    const std::string texte = lettre;
    AjouteLettre(liste, GetIDType(code.c_str(), genres), texte.c_str(), 0, 0, 1, 1);
  }
}

}  // namespace

void TEchangeXmlImpl::creeLettrageClient(structListeLettres** liste, int mode) {
  creeLettrage(lettresClient(), liste, mode);
}
void TEchangeXmlImpl::creeLettrageEtude(structListeLettres** liste, int mode) {
  creeLettrage(lettresEtude(), liste, mode);
}
int TEchangeXmlImpl::lettrageClient_GetNom(int16_t numero, char* buffer, int32_t taille) {
  return vtqtransfer::NomLettreTable(genresClient(), numero, buffer, taille);
}
int TEchangeXmlImpl::lettrageEtude_GetNom(int16_t numero, char* buffer, int32_t taille) {
  return vtqtransfer::NomLettreTable(genresEtude(), numero, buffer, taille);
}
void TEchangeXmlImpl::transfertClient(structListeLettres* liste, int16_t sens) {
  transfert(lettresClient(), donnee_, liste, sens);
}
void TEchangeXmlImpl::transfertEtude(structListeLettres* liste, int16_t sens) {
  transfert(lettresEtude(), donnee_, liste, sens);
}

bool TEchangeXmlImpl::exportXMLClient(vestra::CclientType& client) {
  vestra::CbaseType base;
  TListeLettres liste;
  creeLettrageClient(liste.address(), 0);
  // The transfer visits only letters already in the list, so the whole list is created before it,
  // and the texts are written out after it.
  transfertClient(liste.get(), 1);
  ecritBase(liste.get(), [this](int16_t n, char* nom) { return lettrageClient_GetNom(n, nom, kTailleNom); }, base);
  client.Addbase(base);
  return true;
}

bool TEchangeXmlImpl::exportXMLEtude(vestra::CetudeType& etudeXml) {
  vestra::CbaseType base;
  TListeLettres liste;
  creeLettrageEtude(liste.address(), 0);
  transfertEtude(liste.get(), 1);
  ecritBase(liste.get(), [this](int16_t n, char* nom) { return lettrageEtude_GetNom(n, nom, kTailleNom); }, base);
  // This id comes from donnee_.getGuid(), whereas letter 24 carries the `guid` field of the inner
  // study object.
  etudeXml.Addid(altova::CSchemaString(vtqtransfer::TexteHote(donnee_.getGuid())));
  etudeXml.Addbase(base);
  return true;
}

bool TEchangeXmlImpl::importXMLClient(vestra::CclientType client, const std::string&) {
  TListeLettres liste;
  // No letters are created beforehand, unlike in importXMLEtude: the list holds only what the text
  // gives, and client fields missing from it keep their values.
  if (client.Hasbase()) lisBase(client.Getbase(), genresClient(), liste.address());
  // The transfer is passed as a callback. It captures the list by reference, so liste.get() is
  // read when the callback runs, not here.
  vtqtransfer::NombresStricts(
      liste.handle(), [this](int16_t numero, char* nom) { return lettrageClient_GetNom(numero, nom, kTailleNom); },
      [&] { transfertClient(liste.get(), 0); });
  return true;
}

bool TEchangeXmlImpl::importXMLEtude(vestra::CetudeType etudeXml, const std::string&) {
  TListeLettres liste;
  // Creates every study letter without a text before the file's own are added, so the transfer
  // also meets letters that the file leaves out.
  creeLettrageEtude(liste.address(), 0);
  // Without an id the study keeps its current GUID.
  if (etudeXml.Hasid()) donnee_.setGuid(etudeXml.Getid());
  if (etudeXml.Hasbase()) lisBase(etudeXml.Getbase(), genresEtude(), liste.address());
  vtqtransfer::NombresStricts(
      liste.handle(), [this](int16_t numero, char* nom) { return lettrageEtude_GetNom(numero, nom, kTailleNom); },
      [&] { transfertEtude(liste.get(), 0); });
  return true;
}
