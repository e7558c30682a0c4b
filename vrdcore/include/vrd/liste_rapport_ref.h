// The reports of a profile file: the file holds a saved copy of the registry
// subtree "Edition/Dossier" with the report definitions and the selection
// "SelectionRapport". The host picks the current report; when it did, the
// selection is written back into the profile when the object is destroyed.
#pragma once

#include <cstdint>
#include <string>

#include "vrd/element_edition.h"

namespace vrd {

class ListeRapportRef : public ElementEdition {
 public:
  ListeRapportRef() = default;
  ~ListeRapportRef() override;

  // Keeps the file name and reads the profile's selection (its reference and
  // current values). A profile without a selection is no failure. Returns
  // false, after logging why, when the registry cannot be reached. The
  // registry holds no "Edition/Dossier" afterwards; inside a run of the
  // report component (a host's callback), the run's "Edition/Dossier" as it
  // was.
  bool load(const std::string& file);

  // Makes `index` the current report of the list and the profile's selection.
  void select_rapport(int32_t index);

  // The name of the report at `index` of the list; empty (after logging why)
  // when there is none.
  std::string get_nom_rapport(int32_t index);

 private:
  void write_selection();

  bool _modifie = false;
  int32_t _selection_defaut = 0;
  int32_t _selection = 0;
};

}  // namespace vrd
