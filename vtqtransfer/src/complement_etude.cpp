// The study complement: eleven study settings that belong to no tax form,
// carried as a letter list with its own letter table.
#include "formulaires_communs.h"
#include "lettres_nombres.h"
#include "noms_lettres.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

using vtqtransfer::kTailleNom;

namespace {

// Carries settings spread over the study's parameters, its fiscal data and up to two households as
// numbered letters. ValeursComplement maps a letter number to its setting, and the transfer walks
// a list, moving each known letter as a 16-bit integer or a double according to the table. Export
// checks the adjustments, then creates, fills and writes the list; import builds the list from the
// codes it reads and stores the values. A separate method resets the same settings.
constexpr int16_t kPremiereLettreFoyer2 = 8;
constexpr int32_t kFormatLettre = 'L';

// The type a value has on its way to or from the text. It selects both the accessor pair and the
// transfer function in TransfertComplementEtude.
enum class Voyage { Court, Double };

struct LettreComplement {
  TLettrageType type;
  Voyage voyage;
};

// By letter number, from 1.
const LettreComplement kLettres[] = {
    {{1, "CodeEtudeComp", "", 5}, Voyage::Court},
    {{2, "FiscaEtatCivilAutoUpdate", "", 5}, Voyage::Court},
    {{3, "Fisca2042AutoUpdate", "", 5}, Voyage::Court},
    {{4, "Fisca2044AutoUpdate", "", 5}, Voyage::Court},
    {{5, "Fisca2725AutoUpdate", "", 1}, Voyage::Court},
    {{6, "AjustementIR", "", 5}, Voyage::Double},
    {{7, "AjustementISF", "", 5}, Voyage::Double},
    {{8, "AjustementIRConcubin", "", 5}, Voyage::Double},
    {{9, "FiscaEtatCivilConcubinAutoUpdate", "", 5}, Voyage::Court},
    {{10, "Fisca2042ConcubinAutoUpdate", "", 5}, Voyage::Court},
    {{11, "Fisca2044ConcubinAutoUpdate", "", 5}, Voyage::Court},
};
// Also the highest letter number. The row of letter n must sit at index n - 1, so rows may not be
// reordered or left out.
constexpr int16_t kNombreLettres = static_cast<int16_t>(sizeof kLettres / sizeof kLettres[0]);

// The table in the letter-kind form, ended by its 0 entry.
struct TableComplement {
  TLettrageType entrees[kNombreLettres + 1];
  TableComplement() {
    for (int16_t i = 0; i < kNombreLettres; ++i) entrees[i] = kLettres[i].type;
    entrees[kNombreLettres] = {0, "", "", 0};
  }
};

// A 16-bit switch value as stored in the letters.
int16_t interrupteur(bool on) { return on ? 1 : 0; }

// The study values the letters carry: read for direction 1, stored for 0.
class ValeursComplement {
 public:
  explicit ValeursComplement(TDonneeVestra& donnee) : donnee_(donnee) {}

  // False when the letter's study value does not exist in this study.
  bool Existe(int16_t numero) {
    // Letters 8 to 11 need a second household. Of the others, 1, 5 and 7 live outside the
    // households, which leaves 2, 3, 4 and 6 depending on the first one being there.
    if (numero >= kPremiereLettreFoyer2) return donnee_.getNbDonneesIR() >= 2;
    if (numero == 1 || numero == 5 || numero == 7) return true;
    return donnee_.getDonneeIR(0) != nullptr;
  }

  // Expects a Court letter for which Existe is true. `default` stands for 11, so a new Court
  // letter without its own case would read the second household's 2044 switch.
  int16_t LitCourt(int16_t numero) {
    switch (numero) {
      // The study code travels as a number narrowed to 16 bits, not as a 0 or 1 switch.
      case 1: return static_cast<int16_t>(donnee_.GetParamVestra()->getCodeEtudeComp());
      case 2: return interrupteur(foyer(0).getFiscaEtatCivilAutoUpdate());
      case 3: return interrupteur(foyer(0).getFisca2042AutoUpdate());
      case 4: return interrupteur(foyer(0).getFisca2044AutoUpdate());
      case 5: return interrupteur(fiscale().getFisca2725AutoUpdate());
      case 9: return interrupteur(foyer(1).getFiscaEtatCivilAutoUpdate());
      case 10: return interrupteur(foyer(1).getFisca2042AutoUpdate());
      default: return interrupteur(foyer(1).getFisca2044AutoUpdate());
    }
  }

  void EcritCourt(int16_t numero, int16_t valeur) {
    // For the switches any value but 0 means on, so a text of 2 turns one on and is saved as 1
    // next time. Letter 1 takes the number itself.
    const bool on = valeur != 0;
    switch (numero) {
      case 1: donnee_.GetParamVestra()->setCodeEtudeComp(valeur); break;
      case 2: foyer(0).setFiscaEtatCivilAutoUpdate(on); break;
      case 3: foyer(0).setFisca2042AutoUpdate(on); break;
      case 4: foyer(0).setFisca2044AutoUpdate(on); break;
      case 5: fiscale().setFisca2725AutoUpdate(on); break;
      case 9: foyer(1).setFiscaEtatCivilAutoUpdate(on); break;
      case 10: foyer(1).setFisca2042AutoUpdate(on); break;
      default: foyer(1).setFisca2044AutoUpdate(on); break;
    }
  }

  double LitDouble(int16_t numero) {
    if (numero == 6) return foyer(0).getAjustementIR();
    if (numero == 7) return fiscale().GetAjustISF();
    // Reached for letter 8, the only other Double letter.
    return foyer(1).getAjustementIR();
  }

  void EcritDouble(int16_t numero, double valeur) {
    if (numero == 6) {
      foyer(0).setAjustementIR(valeur);
    } else if (numero == 7) {
      fiscale().SetAjustISF(valeur);
    } else {
      foyer(1).setAjustementIR(valeur);
    }
  }

 private:
  // Dereferences without a test, which is why callers must ask Existe before reading or storing a
  // value.
  TDonneeIR& foyer(int index) { return *donnee_.getDonneeIR(index); }
  TDMQDonneeFiscale& fiscale() { return *donnee_.GetDonneeVestra(); }

  TDonneeVestra& donnee_;
};

}  // namespace

int TEchangeXmlImpl::LettrageCompletude_GetNom(int16_t numero, char* buffer, int32_t taille) {
  const TableComplement table;
  return vtqtransfer::NomLettreTable(table.entrees, numero, buffer, taille);
}

void TEchangeXmlImpl::CreeLettrageComplementEtude(structListeLettres** liste, int mode) {
  for (int16_t numero = 1; numero <= kNombreLettres; ++numero) {
    AjouteLettre(liste, numero, nullptr, 0, 0, 1, 0);
    if (liste != nullptr && mode == 1) (*liste)->format = kFormatLettre;
  }
}

void TEchangeXmlImpl::TransfertComplementEtude(structListeLettres* liste, int16_t sens) {
  if (liste == nullptr) return;
  const bool sensConnu = sens == kChampVersTexte || sens == kTexteVersChamp;
  ValeursComplement valeurs(donnee_);
  // Another direction walks the list to its end without moving anything.
  for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    const int16_t numero = l->numero;
    // The range test protects the kLettres index below, and Existe protects the household
    // accessors. In a study with one household, letter 9 is passed over in both directions.
    if (!sensConnu || numero < 1 || numero > kNombreLettres || !valeurs.Existe(numero)) continue;
    if (kLettres[numero - 1].voyage == Voyage::Double) {
      // On import the value starts at 0 and is stored whatever the transfer does, so a transfer
      // that leaves it alone sets the adjustment to 0.
      double valeur = sens == kChampVersTexte ? valeurs.LitDouble(numero) : 0.0;
      TransfertDoubleReference(valeur, l->texte, sens);
      if (sens == kTexteVersChamp) valeurs.EcritDouble(numero, valeur);
    } else {
      int16_t valeur = sens == kChampVersTexte ? valeurs.LitCourt(numero) : 0;
      TransfertShortIntReference(valeur, l->texte, sens);
      if (sens == kTexteVersChamp) valeurs.EcritCourt(numero, valeur);
    }
  }
}

// The adjustments travel as numbers: one that is not finite refuses the
// export (altova::CXmlException) before anything is written.
bool TEchangeXmlImpl::ExportXMLComplementEtude(vestra::Ccomplement_etudeType& element) {
  ValeursComplement valeurs(donnee_);
  // Tests the study's own numbers rather than their texts. Letter 8 is skipped when there is no
  // second household, since reading it would dereference that household.
  for (const int16_t numero : {6, 7, 8}) {
    if (!valeurs.Existe(numero)) continue;
    vtqtransfer::VerifieNombreFini(valeurs.LitDouble(numero), std::string("l'ajustement « ") +
                                                                  kLettres[numero - 1].type.nom +
                                                                  " » du complément d'étude");
  }
  TListeLettres liste;
  CreeLettrageComplementEtude(liste.address(), 0);
  TransfertComplementEtude(liste.get(), kChampVersTexte);
  for (structListeLettres* l = liste.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    char nom[kTailleNom + 1] = {};
    // A letter whose text is still null after the transfer is left out, whereas the client and
    // study sections write it as an empty value.
    if (LettrageCompletude_GetNom(l->numero, nom, kTailleNom) == 0 || l->texte == nullptr) continue;
    vestra::ClettreType lettre{std::string(l->texte)};
    lettre.Addcode(altova::CSchemaString(nom));
    element.Addlettre(lettre);
  }
  return true;
}

bool TEchangeXmlImpl::ImportXMLComplementEtude(vestra::Ccomplement_etudeType element) {
  const int nombre = element.GetlettreCount();
  // An empty element is accepted and changes no setting.
  if (nombre == 0) return true;
  const TableComplement table;
  TListeLettres liste;
  for (int i = 0; i < nombre; ++i) {
    vestra::ClettreType lettre = element.GetlettreAt(i);
    if (!lettre.Hascode()) continue;
    const std::string code = lettre.Getcode();
    const std::string texte = lettre;
    // The name is turned into a number here; the transfer later ignores any number outside 1 to
    // 11.
    AjouteLettre(liste.address(), GetIDType(code.c_str(), table.entrees), texte.c_str(), 0, 0, 1, 1);
  }
  // The list holds only letters found in the text, so a setting the text does not mention keeps
  // its value.
  vtqtransfer::NombresStricts(
      liste.handle(), [this](int16_t numero, char* nom) { return LettrageCompletude_GetNom(numero, nom, kTailleNom); },
      [&] { TransfertComplementEtude(liste.get(), kTexteVersChamp); });
  return true;
}

// Since an import stores only the letters it is given, settings absent from the text keep the 0 or
// true set here when this runs first.
void TEchangeXmlImpl::InitDonneesComplementEtude() {
  donnee_.GetParamVestra()->setCodeEtudeComp(0);
  for (int index : {0, 1}) {
    // Stops before asking for a second household that the study does not have.
    if (index == 1 && donnee_.getNbDonneesIR() < 2) break;
    TDonneeIR* foyer = donnee_.getDonneeIR(index);
    if (foyer != nullptr) {
      foyer->setFiscaEtatCivilAutoUpdate(true);
      foyer->setFisca2042AutoUpdate(true);
      foyer->setFisca2044AutoUpdate(true);
      foyer->setAjustementIR(0.0);
    }
    // These two belong to the fiscal data, not to a household, so they are reset once, even when
    // the first household is null.
    if (index == 0) {
      donnee_.GetDonneeVestra()->setFisca2725AutoUpdate(true);
      donnee_.GetDonneeVestra()->SetAjustISF(0.0);
    }
  }
}
