// A document of a chapter: how its title is shown and when it is printed.
#pragma once

#include <cstdint>

#include "vrd/element_rapport.h"

class Document : public ElementRapport {
 public:
  enum model_titre : int32_t { integre = 0, isole = 1, cache = 2 };
  enum type_impression : int32_t { toujours = 0, conditionel = 1 };

  // Fails (vrd::AssertionError) on a value outside either enumeration.
  Document(const std::string& titre, bool selected, model_titre model, type_impression impression);

  const model_titre& get_model_titre() const { return _model_titre; }
  const type_impression& get_type_impression() const { return _type_impression; }

 private:
  model_titre _model_titre;
  type_impression _type_impression;
};
