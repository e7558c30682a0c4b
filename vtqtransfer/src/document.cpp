// The study-exchange document: its two roots, the release stamps, the order
// of the sections, the converter of old fiscal files and the migration pass.
#include <charconv>
#include <memory>

#include "contexte_lecture.h"
#include "declarations_par_id.h"
#include "ecriture_etude.h"
#include "formulaires_communs.h"
#include "guids_etude.h"
#include "lettres_nombres.h"
#include "wyq/loader.h"
#include "sections.h"
#include "versions.h"
#include "vtqdonnee/donnee_vestra.h"

namespace {

constexpr int64_t kVersionDocument = 1;
constexpr const char* kConvertisseur = "vtqconvxml2011_1";
using CreateImportXmlCodeBase = bool (*)(TDonneeVestra*, vestra::CfiscaliteType*);

template <class Racine>
void tamponne(Racine& racine) {
  racine.Addversion(vestra::CSchemaInt64(kVersionDocument));
  racine.AddversionDossier(altova::CSchemaString(vtqtransfer::VersionCourante()));
}

// Runs the kind's writer on a fresh element; a `conseiller` holds it when it succeeds.
template <class Element, class Ecrivain>
void ecritConseil(TEchangeXmlImpl& impl, const vtqtransfer::SectionConseil<Element, Ecrivain>& section,
                  void (vestra::CconseillerType::*ajoute)(Element&), vestra::CconseillersType& conseillers) {
  if (section.ecrire == nullptr) return;
  Element element;
  if (!(impl.*section.ecrire)(element)) return;
  vestra::CconseillerType conseiller;
  conseillers.Addconseiller(conseiller);
  (conseiller.*ajoute)(element);
}

bool estEtudeComplete(const vestra::CvestraType& racine) { return racine.Hasclients() || racine.Hasetudes(); }
bool estFiscalite(const vestra::CfiscaliteType& racine) {
  return racine.Hascomplement_etude() || racine.Hasdeclarations() || racine.Hasconseillers() ||
         racine.Hassimulateurs();
}

bool estTypeSansFoyer(const std::string& type) { return type == "2035" || type == "SCI"; }

}  // namespace

// A letter the study reads as a number whose text is none (a text its
// reader would refuse) refuses the study instead (altova::CXmlException). A
// refused study is left as it was: the forms take the GUIDs made for them
// only once the text is written.
bool TEchangeXmlImpl::exportXml(std::string& texte, int32_t typeRacine) {
  const TLectureStricte stricte;
  vtqtransfer::EcritureEtude ecriture(ecriture_, donnee_);
  try {
    const bool resultat = ecritTexte(texte, typeRacine);
    ecriture.Reussie();
    return resultat;
  } catch (const TNombreIllisible& illisible) {
    throw altova::CXmlException(0, vtqtransfer::MessageNombre(illisible.Valeur(), std::string()));
  }
}

bool TEchangeXmlImpl::ecritTexte(std::string& texte, int32_t typeRacine) {
  const bool fiscaliteSeule = typeRacine == kRacineFiscalite;
  // The study's rate of change of the income tax travels as a number in a
  // whole-study text: one that is not finite refuses it before anything is
  // written (altova::CXmlException).
  if (!fiscaliteSeule) {
    vtqtransfer::VerifieNombreFini(donnee_.GetDonneeVestra()->GetTauxEvolutionIR(),
                                   "le taux d'évolution de l'impôt (TauxEvolutionIR) de l'étude");
  }
  vestra::CvestraDoc document;
  vestra::CvestraType racine;
  vestra::CfiscaliteType fiscalite;
  tamponne(racine);
  tamponne(fiscalite);

  vestra::CconseillersType conseillers;
  fiscalite.Addconseillers(conseillers);
  const vtqtransfer::SectionsConseil& conseils = vtqtransfer::SectionsConseils();
  ecritConseil(*this, conseils.perp, &vestra::CconseillerType::Addperp, conseillers);
  ecritConseil(*this, conseils.madelin, &vestra::CconseillerType::Addmadelin, conseillers);
  ecritConseil(*this, conseils.paiement, &vestra::CconseillerType::Addpaiement, conseillers);
  ecritConseil(*this, conseils.valeurMobiliere, &vestra::CconseillerType::Addvaleur_mobiliere, conseillers);
  ecritConseil(*this, conseils.conseil, &vestra::CconseillerType::Addconseil, conseillers);

  vestra::CetatcivilsType etatcivils;
  if (exportXmlEtatsCivils(etatcivils)) fiscalite.Addetatcivils(etatcivils);

  if (!estTypeSansFoyer(donnee_.GetParamVestra()->getTypeDossier())) {
    vestra::CdonneeirsType donneeirs;
    if (exportXmlDonneeIrs(donneeirs)) fiscalite.Adddonneeirs(donneeirs);
  }

  vestra::CdeclarationsType declarations;
  if (ExportXMLDeclarations(declarations)) fiscalite.Adddeclarations(declarations);

  bool resultat = true;
  const vtqtransfer::SectionComplement& complement = vtqtransfer::SectionComplementEtude();
  if (complement.ecrire != nullptr) {
    vestra::Ccomplement_etudeType element;
    resultat = (this->*complement.ecrire)(element);
    if (resultat) fiscalite.Addcomplement_etude(element);
  }

  vestra::CclientsType clients;
  vestra::CclientType client;
  vestra::CetudesType etudes;
  vestra::CetudeType etude;
  etude.Addfiscalite(fiscalite);
  try {
    exportXMLClient(client);
    clients.Addclient(client);
    exportXMLEtude(etude);
    etudes.Addetude(etude);
  } catch (const TNombreIllisible&) {
    // A fiscal text holds neither the client nor the study: a number they
    // could not carry does not stop it.
    if (!fiscaliteSeule) throw;
  }
  racine.Addclients(clients);
  racine.Addetudes(etudes);

  document.SetRootElementName("", fiscaliteSeule ? "fiscalite" : "vestra");
  document.SetEncoding("ISO-8859-1");
  texte = document.SaveToString(fiscaliteSeule ? static_cast<vestra::CvestraNode&>(fiscalite) : racine, true, true);
  return resultat;
}

// The whole text is read first into a copy of the study: a text that is
// refused leaves the study itself untouched, its records where they were
// (the host may hold pointers into them). Only then is the text read into
// the study, which is put back as it was should that reading stop half-way
// all the same. The converter of old fiscal files is asked once, by the
// study's reading: a file it does not take is read only when the trial read
// it whole. The sections are read strictly: a letter the study reads as a
// number refuses the text when its text is none.
bool TEchangeXmlImpl::importXml(const std::string& texte, bool clientEtEtudeSeuls) {
  messageRefus_.clear();
  contexteLecture_.clear();
  if (texte.empty()) return true;
  const std::unique_ptr<TDonneeVestra::Contenu> avant = donnee_.Sauvegarde();
  std::string refusEssai;
  bool convertible = false;
  {
    TDonneeVestra copie(nullptr, nullptr, 0, 0);
    copie.Restaure(*avant);
    TEchangeXmlImpl essai(copie);
    essai.passes_.essai = true;
    if (!essai.litOuRefuse(texte, clientEtEtudeSeuls)) refusEssai = essai.messageRefus_;
    convertible = essai.passes_.convertible;
  }
  if (!refusEssai.empty() && !convertible) {
    messageRefus_ = refusEssai;
    return false;
  }
  passes_.essaiLu = refusEssai.empty();
  bool lu = false;
  try {
    lu = litOuRefuse(texte, clientEtEtudeSeuls);
  } catch (const NonConverti&) {
    messageRefus_ = refusEssai;
  } catch (...) {
    passes_ = {};
    donnee_.Restaure(*avant);
    throw;
  }
  passes_ = {};
  if (!lu) donnee_.Restaure(*avant);
  return lu;
}

bool TEchangeXmlImpl::litOuRefuse(const std::string& texte, bool clientEtEtudeSeuls) {
  try {
    litTexte(texte, clientEtEtudeSeuls);
    contexteLecture_.clear();
    return true;
  } catch (const altova::CAltovaException& refus) {
    refuse(refus.GetInfo());
  } catch (const TNombreIllisible& illisible) {
    refuse(vtqtransfer::MessageNombre(illisible.Valeur(), std::string()));
  }
  return false;
}

void TEchangeXmlImpl::refuse(const std::string& raison) {
  messageRefus_ = "Import refusé : " + (raison.empty() ? std::string("le texte n'est pas lisible") : raison);
  for (size_t i = 0; i < contexteLecture_.size(); ++i) {
    messageRefus_ += (i == 0 ? " (" : ", ") + contexteLecture_[i];
  }
  if (!contexteLecture_.empty()) messageRefus_ += ")";
  contexteLecture_.clear();
}

void TEchangeXmlImpl::litTexte(const std::string& texte, bool clientEtEtudeSeuls) {
  vestra::CvestraDoc document;
  document.EnableValidation(false);
  donnee_.GetParamVestra()->setIndiceDonneeIR(0);

  // The root is read as a study; when it is not one, the text is parsed
  // again and its root read as a tax file.
  vestra::CvestraType racine(document.LoadFromString(texte));
  vestra::CfiscaliteType fiscalite;
  const bool etudeComplete = estEtudeComplete(racine);
  bool fiscal = false;
  if (!etudeComplete) {
    fiscalite = vestra::CfiscaliteType(document.LoadFromString(texte));
    fiscal = estFiscalite(fiscalite);
  }
  if (!etudeComplete && !fiscal) {
    throw altova::CXmlException(0, "le texte n'est ni une étude (clients, etudes) ni un dossier fiscal (fiscalite)");
  }
  // The release that wrote the file: a known label, blanks around it aside.
  // A text that does not say is read with the study's own release.
  const bool aUneVersion = etudeComplete ? racine.HasversionDossier() : fiscalite.HasversionDossier();
  const std::string version =
      aUneVersion ? vtqtransfer::SansBlancs(etudeComplete ? racine.GetversionDossier() : fiscalite.GetversionDossier())
                  : donnee_.getVersionDossier();
  if (version.empty()) {
    throw altova::CXmlException(0, aUneVersion ? "le texte ne dit pas quelle version l'a écrit (versionDossier)"
                                               : "ni le texte (versionDossier) ni l'étude ne disent leur version");
  }
  if (!versionOK(version)) {
    constexpr size_t kLongueurCitee = 40;
    const std::string cite = version.size() > kLongueurCitee ? version.substr(0, kLongueurCitee) + "..." : version;
    throw altova::CXmlException(0, "la version « " + cite + (aUneVersion ? " » du fichier" : " » de l'étude") +
                                       " n'est pas une version connue");
  }
  if (aUneVersion) donnee_.setVersionDossier(version);

  if (fiscal) {
    const std::string annee = getMajeurVersionDossier(version);
    int millesime = 0;
    std::from_chars(annee.data(), annee.data() + annee.size(), millesime);
    if (millesime > 0 && millesime < 2011) {
      if (passes_.essai) {
        passes_.convertible = true;  // read on as if the converter did not take it
      } else if (convertitAncienFichier(fiscalite)) {
        return;
      } else if (!passes_.essaiLu) {
        throw NonConverti();
      }
    }
  }

  {
    // Strict reading is the sections' own: the converter above and the
    // migration pass below are outside code, which sees the movers as they
    // are documented (a text that is no number reads as 0).
    const TLectureStricte stricte;
    bool lireFiscalite = fiscal;
    if (etudeComplete) {
      if (racine.Hasclients()) {
        const vtqtransfer::ContexteLecture lieu(*this, "client");
        importXMLClient(racine.GetclientsAt(0).GetclientAt(0), version);
      }
      if (racine.Hasetudes()) {
        const vtqtransfer::ContexteLecture lieu(*this, "étude");
        vestra::CetudeType etude = racine.GetetudesAt(0).GetetudeAt(0);
        importXMLEtude(etude, version);
        if (etude.Hasfiscalite()) {
          fiscalite = etude.Getfiscalite();
          lireFiscalite = true;
        }
      }
    }
    if (!clientEtEtudeSeuls && lireFiscalite) lisSectionsFiscales(fiscalite, version);
  }
  moulinetteApresLecture(version);
}

// Every section present is read; one that cannot be read refuses the file.
void TEchangeXmlImpl::lisSectionsFiscales(vestra::CfiscaliteType fiscalite, const std::string& version) {
  if (fiscalite.Hasetatcivils()) {
    const vtqtransfer::ContexteLecture lieu(*this, "état civil");
    if (!importXmlEtatsCivils(fiscalite.Getetatcivils(), version)) {
      throw altova::CXmlException(0, "l'état civil n'a pas pu être lu");
    }
  }
  if (fiscalite.Hasdonneeirs() && !fiscalite.Hasdeclarations()) {
    throw altova::CXmlException(0, "les foyers fiscaux (donneeirs) sont là sans leurs déclarations (declarations)");
  }
  if (fiscalite.Hasdeclarations()) {
    vestra::CdeclarationsType declarations = fiscalite.Getdeclarations();
    // The forms' GUIDs stay unique over the whole text.
    vtqtransfer::GuidsEtude guids(guidsEtude_, donnee_);
    if (fiscalite.Hasdonneeirs()) {
      vtqtransfer::DeclarationsParId parId(declarationsParId_, declarations);
      if (!importXmlDonneeIrs(fiscalite.Getdonneeirs(), declarations, version)) {
        throw altova::CXmlException(0, "les foyers fiscaux n'ont pas pu être lus");
      }
      // The wealth-tax forms, once each: one that a household lists has been
      // read with that household.
      const int nombre = declarations.GetdeclarationCount();
      for (int i = 0; i < nombre; ++i) {
        if (parId.Lue(i)) continue;
        const vtqtransfer::ContexteLecture lieu(*this, "déclaration n° " + std::to_string(i + 1));
        vestra::CdeclarationType declaration = declarations.GetdeclarationAt(i);
        if (static_cast<std::string>(declaration.Getcode()) == "2725") {
          importXmlDeclarationGenerique(declaration, version);
        }
      }
    } else {
      ImportXMLDeclarations(declarations, version);
    }
  }
  const vtqtransfer::SectionComplement& complement = vtqtransfer::SectionComplementEtude();
  if (fiscalite.Hascomplement_etude() && complement.lire != nullptr) {
    const vtqtransfer::ContexteLecture lieu(*this, "complément d'étude");
    if (!(this->*complement.lire)(fiscalite.Getcomplement_etude())) {
      throw altova::CXmlException(0, "le complément d'étude n'a pas pu être lu");
    }
  }
  if (fiscalite.Hasconseillers()) {
    const vtqtransfer::SectionsConseil& conseils = vtqtransfer::SectionsConseils();
    vestra::CconseillersType conseillers = fiscalite.Getconseillers();
    const int nombre = conseillers.GetconseillerCount();
    for (int i = 0; i < nombre; ++i) {
      const vtqtransfer::ContexteLecture lieu(*this, "conseiller n° " + std::to_string(i + 1));
      vestra::CconseillerType conseiller = conseillers.GetconseillerAt(i);
      bool unConseil = false;
      const auto lis = [&](auto has, auto get, const auto& section, const char* nom) {
        if (!(conseiller.*has)()) return;
        unConseil = true;
        if (section.lire != nullptr && !(this->*section.lire)((conseiller.*get)())) {
          throw altova::CXmlException(0, std::string("le conseil « ") + nom + " » n'a pas pu être lu");
        }
      };
      lis(&vestra::CconseillerType::Hasperp, &vestra::CconseillerType::Getperp, conseils.perp, "perp");
      lis(&vestra::CconseillerType::Hasmadelin, &vestra::CconseillerType::Getmadelin, conseils.madelin, "madelin");
      lis(&vestra::CconseillerType::Haspaiement, &vestra::CconseillerType::Getpaiement, conseils.paiement,
          "paiement");
      lis(&vestra::CconseillerType::Hasvaleur_mobiliere, &vestra::CconseillerType::Getvaleur_mobiliere,
          conseils.valeurMobiliere, "valeur_mobiliere");
      lis(&vestra::CconseillerType::Hasconseil, &vestra::CconseillerType::Getconseil, conseils.conseil, "conseil");
      if (!unConseil) throw altova::CXmlException(0, "un conseiller ne porte aucun conseil");
    }
  }
}

// The converter of fiscal files of 2009 and 2010, loaded by name and never
// unloaded; true when it has read the file into the study itself.
bool TEchangeXmlImpl::convertitAncienFichier(vestra::CfiscaliteType& fiscalite) {
  try {
    wyq::loader::Handle bibliotheque = wyq::loader::Load(kConvertisseur);
    if (bibliotheque == nullptr) return false;
    auto convertit = reinterpret_cast<CreateImportXmlCodeBase>(
        wyq::loader::Symbol(bibliotheque, "CreateImportXmlCodeBase"));
    return convertit != nullptr && convertit(&donnee_, &fiscalite);
  } catch (...) {
    return false;
  }
}

// Brings the first household's 2042 to the current release. A study without
// household has nothing to convert.
void TEchangeXmlImpl::moulinetteApresLecture(const std::string& version) {
  TDonneeIR* declarant = donnee_.getDonneeVestra()->getDonneeIR(0);
  if (declarant == nullptr) return;
  structListeLettres* sansLettres = nullptr;
  TMoulinetteInfo info(version, sansLettres);
  info.setMiseAJourAutoEtatCivil(declarant->getFiscaEtatCivilAutoUpdate());
  declarant->getDonnee2042()->moulinette(info);
}
