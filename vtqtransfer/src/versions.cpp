// Release labels of study-exchange files.
#include <charconv>

#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXmlImpl.h"
#include "versions.h"

namespace vtqtransfer {

namespace {
// Decides which release labels the exchange accepts and turns a label into its parts or a readable
// title. The free functions hold the rules, and several TEchangeXmlImpl methods just forward to
// them. Comparison is by exact text, so a label read with blanks around it has to go through
// SansBlancs before it can match.
const char* const kVersionsConnues[] = {"2009.1", "2009.2", "2009.3", "2009.4", "2010.1",
                                        "2010.2", "2010.3", "2010.4", "2011.1", "2011.2",
                                        "2011.3", "2011.4", "2011.5", "2012.1", "2012.2"};
}  // namespace

bool EstVersionConnue(const std::string& version) {
  if (version.empty()) return false;
  for (const char* connue : kVersionsConnues) {
    if (version == connue) return true;
  }
  return false;
}

std::string SansBlancs(const std::string& version) {
  const char* const kBlancs = " \t\r\n";
  // A label made of blanks alone has no first character to keep and gives an empty string.
  const size_t debut = version.find_first_not_of(kBlancs);
  if (debut == std::string::npos) return std::string();
  return version.substr(debut, version.find_last_not_of(kBlancs) - debut + 1);
}

std::string VersionCourante() { return getNumeroVersion("L2012"); }

// "2011.2" gives "2011", while a bare "2011" gives an empty string because it is not longer than
// four characters.
std::string Majeur(const std::string& version) { return version.size() > 4 ? version.substr(0, 4) : std::string(); }

}  // namespace vtqtransfer

bool TEchangeXmlImpl::versionOK(const std::string& version) { return vtqtransfer::EstVersionConnue(version); }

bool TEchangeXmlImpl::isVersionCourante(const std::string& version) {
  return version == vtqtransfer::VersionCourante();
}

std::string TEchangeXmlImpl::getMajeurVersionDossier(const std::string& version) {
  return vtqtransfer::Majeur(version);
}

std::string TEchangeXmlImpl::getMineurVersionDossier(const std::string& version) {
  // Without a dot there is no minor part; "2011.3" gives "3".
  const size_t point = version.find('.');
  return point == std::string::npos ? std::string() : version.substr(point + 1);
}

void TEchangeXmlImpl::GetMessageVersionFichier(const std::string& version, std::string& message) {
  const std::string annee = version.substr(0, 4);
  const std::string mineur = getMineurVersionDossier(version);
  int numero = 0;
  // from_chars does not throw: text without leading digits leaves numero at 0, which falls to the
  // default case and shows the label as it stands.
  std::from_chars(mineur.data(), mineur.data() + mineur.size(), numero);
  switch (numero) {
    case 1:
      message = "Projet de Loi de finances " + annee;
      break;
    case 2:
      message = "Loi de finances " + annee;
      break;
    case 3:
      // "2011.3" becomes "Loi de finances 2011 (2011.3)", so it stays distinct from the title of
      // "2011.2".
      message = "Loi de finances " + annee + " (" + annee + ".3)";
      break;
    default:
      message = version;
  }
}

bool TEchangeXmlImpl::messageVersionKo() { return !vtqtransfer::EstVersionConnue(donnee_.getVersionDossier()); }

void TEchangeXmlImpl::ajouteDonneeIR() {
  if (auto* ir = dynamic_cast<TDonneeFiscaleIR*>(donnee_.getDonneeFiscaleIR())) ir->ajouteDonneeIR();
}
