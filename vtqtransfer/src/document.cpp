// The study-exchange document: its two roots, the release stamps, the order
// of the sections, the converter of old fiscal files and the migration pass.
#include <charconv>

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
template <class Element>
void ecritConseil(TEchangeXmlImpl& impl, const vtqtransfer::SectionConseil<Element>& section,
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

bool TEchangeXmlImpl::exportXml(std::string& texte, int32_t typeRacine) {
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
  exportXMLClient(client);
  clients.Addclient(client);
  vestra::CetudesType etudes;
  vestra::CetudeType etude;
  etude.Addfiscalite(fiscalite);
  exportXMLEtude(etude);
  etudes.Addetude(etude);
  racine.Addclients(clients);
  racine.Addetudes(etudes);

  document.SetEncoding("ISO-8859-1");
  if (typeRacine == kRacineFiscalite) {
    document.SetRootElementName("", "fiscalite");
    texte = document.SaveToString(fiscalite, true, true);
  } else {
    document.SetRootElementName("", "vestra");
    texte = document.SaveToString(racine, true, true);
  }
  return resultat;
}

bool TEchangeXmlImpl::importXml(const std::string& texte, bool clientEtEtudeSeuls) {
  if (texte.empty()) return true;
  try {
    vestra::CvestraDoc document;
    document.EnableValidation(false);
    InfoParametreVestra* parametres = donnee_.GetParamVestra();
    parametres->setIndiceDonneeIR(0);

    vestra::CvestraType racine(document.LoadFromString(texte));
    vestra::CfiscaliteType fiscalite;
    const bool etudeComplete = estEtudeComplete(racine);
    bool fiscal = false;
    if (!etudeComplete) {
      fiscalite = vestra::CfiscaliteType(document.LoadFromString(texte));
      fiscal = estFiscalite(fiscalite);
    }
    if (etudeComplete && racine.HasversionDossier()) donnee_.setVersionDossier(racine.GetversionDossier());
    if (fiscal && fiscalite.HasversionDossier()) donnee_.setVersionDossier(fiscalite.GetversionDossier());
    const std::string version = donnee_.getVersionDossier();

    if (fiscal && versionOK(version)) {
      const std::string annee = getMajeurVersionDossier(version);
      int millesime = 0;
      std::from_chars(annee.data(), annee.data() + annee.size(), millesime);
      if (millesime > 0 && millesime < 2011 && convertitAncienFichier(fiscalite)) return true;
    }
    if (messageVersionKo()) return true;

    bool lireFiscalite = fiscal;
    if (etudeComplete) {
      if (racine.Hasclients()) importXMLClient(racine.GetclientsAt(0).GetclientAt(0), version);
      if (racine.Hasetudes()) {
        vestra::CetudeType etude = racine.GetetudesAt(0).GetetudeAt(0);
        importXMLEtude(etude, version);
        if (etude.Hasfiscalite()) {
          fiscalite = etude.Getfiscalite();
          lireFiscalite = true;
        }
      }
    }
    bool resultat = true;
    if (!clientEtEtudeSeuls && lireFiscalite) resultat = lisSectionsFiscales(fiscalite, version);
    moulinetteApresLecture(version);
    return resultat;
  } catch (const altova::CAltovaException&) {
    return false;
  }
}

bool TEchangeXmlImpl::lisSectionsFiscales(vestra::CfiscaliteType fiscalite, const std::string& version) {
  bool resultat = true;
  if (resultat && fiscalite.Hasetatcivils()) resultat = importXmlEtatsCivils(fiscalite.Getetatcivils(), version);
  if (resultat && fiscalite.Hasdeclarations()) {
    vestra::CdeclarationsType declarations = fiscalite.Getdeclarations();
    if (fiscalite.Hasdonneeirs()) {
      resultat = importXmlDonneeIrs(fiscalite.Getdonneeirs(), declarations, version);
      if (resultat) {
        const int nombre = declarations.GetdeclarationCount();
        for (int i = 0; i < nombre; ++i) {
          vestra::CdeclarationType declaration = declarations.GetdeclarationAt(i);
          if (static_cast<std::string>(declaration.Getcode()) == "2725") {
            importXmlDeclarationGenerique(declaration, version);
          }
        }
      }
    } else {
      resultat = ImportXMLDeclarations(declarations, version);
    }
  }
  const vtqtransfer::SectionComplement& complement = vtqtransfer::SectionComplementEtude();
  if (resultat && fiscalite.Hascomplement_etude() && complement.lire != nullptr) {
    resultat = (this->*complement.lire)(fiscalite.Getcomplement_etude());
  }
  if (resultat && fiscalite.Hasconseillers()) {
    const vtqtransfer::SectionsConseil& conseils = vtqtransfer::SectionsConseils();
    vestra::CconseillersType conseillers = fiscalite.Getconseillers();
    const int nombre = conseillers.GetconseillerCount();
    for (int i = 0; i < nombre && resultat; ++i) {
      vestra::CconseillerType conseiller = conseillers.GetconseillerAt(i);
      bool unConseil = false;
      const auto lis = [&](auto has, auto get, const auto& section) {
        if (!resultat || !(conseiller.*has)()) return;
        unConseil = true;
        if (section.lire != nullptr) resultat = (this->*section.lire)((conseiller.*get)());
      };
      lis(&vestra::CconseillerType::Hasperp, &vestra::CconseillerType::Getperp, conseils.perp);
      lis(&vestra::CconseillerType::Hasmadelin, &vestra::CconseillerType::Getmadelin, conseils.madelin);
      lis(&vestra::CconseillerType::Haspaiement, &vestra::CconseillerType::Getpaiement, conseils.paiement);
      lis(&vestra::CconseillerType::Hasvaleur_mobiliere, &vestra::CconseillerType::Getvaleur_mobiliere,
          conseils.valeurMobiliere);
      lis(&vestra::CconseillerType::Hasconseil, &vestra::CconseillerType::Getconseil, conseils.conseil);
      if (!unConseil) resultat = false;
    }
  }
  return resultat;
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
  TMoulinetteInfo info(version, nullptr);
  info.setMiseAJourAutoEtatCivil(declarant->getFiscaEtatCivilAutoUpdate());
  declarant->getDonnee2042()->moulinette(info);
}
