/*
 * Adds the code that marks a study, and looks for that same code when a study is read.
 */
#include "mappingqmx/MarqueEtude.h"

#include <string>

namespace mappingqmx {

void MarqueEtude(QMX_mapping::Cetude_type& etude) {
  QMX_mapping::Cetude_applications_type applications;
  // Each element is attached to its parent first and then filled through the same handle.
  etude.Addapplications(applications);
  QMX_mapping::Cstandard_application_extension_type marque;
  applications.Addetude_application(marque);
  marque.Addcode(QMX_mapping::Ccode_type(kCodeMarque));
}

bool EtudeMarquee(const QMX_mapping::Cetude_type& etude) {
  if (!etude.Hasapplications()) return false;
  const QMX_mapping::Cetude_applications_type applications = etude.Getapplications();
  for (int i = 0; i < applications.Getetude_applicationCount(); ++i) {
    const QMX_mapping::Cstandard_application_extension_type extension = applications.Getetude_applicationAt(i);
    // An extension without a code is passed over, so the mark is found wherever it stands among
    // the others.
    if (extension.Hascode() && static_cast<std::string>(extension.Getcode()) == kCodeMarque) return true;
  }
  return false;
}

}  // namespace mappingqmx
