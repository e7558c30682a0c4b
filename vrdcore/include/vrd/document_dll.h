// A document drawn by a document module: the module's name and the number of
// the document inside it.
#pragma once

#include <cstdint>
#include <string>

#include "vrd/document.h"

class DocumentDll : public Document {
 public:
  // Fails (vrd::AssertionError) when the module name is empty.
  DocumentDll(const std::string& titre, const std::string& nom_dll, int32_t index, bool selected,
              model_titre model, type_impression impression);

  void accept(IVisitorRapport& visitor) override;

  const std::string& get_nom_dll() const { return _nom_dll; }
  int32_t get_index() const { return _index; }

 private:
  std::string _nom_dll;
  int32_t _index;
};
