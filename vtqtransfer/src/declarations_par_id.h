// The declarations of a text by their `id`: each tax household finds the
// declarations it lists without reading every declaration again. The ids
// are gathered at the first lookup; an id that several declarations carry
// designates the first of them.
#pragma once

#include <string>
#include <unordered_map>

#include "vestra/vestra.h"

namespace vtqtransfer {

class DeclarationsParId {
 public:
  struct Declaration {
    int position;  // from 0, in document order
    vestra::CdeclarationType element;
  };

  // Made for the reading of `declarations`, and known through `place` while
  // it lasts (the place is given back as it was afterwards).
  DeclarationsParId(DeclarationsParId*& place, const vestra::CdeclarationsType& declarations)
      : place_(place), precedent_(place), declarations_(declarations.GetDOMNode()) {
    place_ = this;
  }
  ~DeclarationsParId() { place_ = precedent_; }
  DeclarationsParId(const DeclarationsParId&) = delete;
  DeclarationsParId& operator=(const DeclarationsParId&) = delete;

  // Made for these declarations (the same element).
  bool Pour(const vestra::CdeclarationsType& declarations) const { return declarations.GetDOMNode() == declarations_; }
  bool Rassemblees() const { return rassemblees_; }
  // Adds one declaration; a later one with the same id is not kept.
  void Ajoute(const std::string& id, int position, const vestra::CdeclarationType& element) {
    parId_.emplace(id, Declaration{position, element});
  }
  void FinDesDeclarations() { rassemblees_ = true; }
  // The first declaration with that id, null when none has it.
  const Declaration* Cherche(const std::string& id) const {
    const auto trouvee = parId_.find(id);
    return trouvee == parId_.end() ? nullptr : &trouvee->second;
  }

 private:
  DeclarationsParId*& place_;
  DeclarationsParId* precedent_;
  const xercesc::DOMNode* declarations_;
  bool rassemblees_ = false;
  std::unordered_map<std::string, Declaration> parId_;
};

}  // namespace vtqtransfer
