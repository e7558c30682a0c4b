// The mark of a study written by the link as it writes them now: an
// application extension of the study (`applications/etude_application`, of
// the code below), which the schema allows on every study and which the
// link's files of the earlier formats never carried. A marked study's
// letters name their tables, a letter without `type` being outside any
// (TypeLettre.h), whichever letters it holds; the reading places them by
// number and table (PlacesLettres.h).
#pragma once

#include "mappingqmx/QmxClasses.h"

namespace mappingqmx {

constexpr const char* kCodeMarque = "lettres_par_table";

// Adds the mark to `etude`, which holds no `applications` yet.
void MarqueEtude(QMX_mapping::Cetude_type& etude);

// Whether one of the study's application extensions is the mark.
bool EtudeMarquee(const QMX_mapping::Cetude_type& etude);

}  // namespace mappingqmx
