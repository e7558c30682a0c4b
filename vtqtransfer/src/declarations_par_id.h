// The declarations of a text by their `id`: each tax household finds the
// declarations it lists without reading every declaration again. The ids
// are gathered at the first lookup; an id that several declarations carry
// designates all of them, in document order. The index also keeps which
// household has read each declaration.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vestra/vestra.h"

class TEchangeXmlImpl;

namespace vtqtransfer {

class DeclarationsParId {
 public:
  // Made for the reading of `declarations`, and known through `place` while
  // it lasts (the place is given back as it was afterwards).
  DeclarationsParId(DeclarationsParId*& place, const vestra::CdeclarationsType& declarations)
      : place_(place),
        precedent_(place),
        declarations_(declarations.GetDOMNode()),
        luesPar_(static_cast<size_t>(declarations.GetdeclarationCount()), int{kPasLue}) {
    place_ = this;
  }
  ~DeclarationsParId() { place_ = precedent_; }
  DeclarationsParId(const DeclarationsParId&) = delete;
  DeclarationsParId& operator=(const DeclarationsParId&) = delete;

  // Made for these declarations (the same element).
  bool Pour(const vestra::CdeclarationsType& declarations) const { return declarations.GetDOMNode() == declarations_; }
  bool Rassemblees() const { return rassemblees_; }
  // Adds the next declaration, in document order: its position is the
  // number of declarations added before it.
  void Ajoute(const std::string& id, const vestra::CdeclarationType& element) {
    parId_[id].push_back(static_cast<int>(elements_.size()));
    elements_.push_back(element);
  }
  void FinDesDeclarations() { rassemblees_ = true; }
  // The positions of the declarations with that id, in document order; null
  // when none has it.
  const std::vector<int>* Cherche(const std::string& id) const {
    const auto trouvee = parId_.find(id);
    return trouvee == parId_.end() ? nullptr : &trouvee->second;
  }
  const vestra::CdeclarationType& Element(int position) const { return elements_[static_cast<size_t>(position)]; }
  int Nombre() const { return static_cast<int>(elements_.size()); }
  // The declaration that the empty id at `slot` of household `foyer`
  // designates (PlaceLesNonListees), -1 for none.
  bool Placees() const { return placees_.has_value(); }
  void Place(int foyer, int slot, int position) {
    if (!placees_) placees_.emplace();
    (*placees_)[{foyer, slot}] = position;
  }
  void FinDesPlacements() {
    if (!placees_) placees_.emplace();
  }
  int Placee(int foyer, int slot) const {
    if (!placees_) return -1;
    const auto trouvee = placees_->find({foyer, slot});
    return trouvee == placees_->end() ? -1 : trouvee->second;
  }
  // The household (its index) that has read the declaration at `position`.
  void MarqueLue(int position, int foyer) { luesPar_[static_cast<size_t>(position)] = foyer; }
  bool Lue(int position) const { return LuePar(position) != kPasLue; }
  int LuePar(int position) const { return luesPar_[static_cast<size_t>(position)]; }

 private:
  DeclarationsParId*& place_;
  DeclarationsParId* precedent_;
  const xercesc::DOMNode* declarations_;
  bool rassemblees_ = false;
  std::unordered_map<std::string, std::vector<int>> parId_;
  std::vector<vestra::CdeclarationType> elements_;
  static constexpr int kPasLue = -1;
  std::vector<int> luesPar_;
  std::optional<std::map<std::pair<int, int>, int>> placees_;
};

// Gathers the ids of `declarations` into `index` (once), each declaration
// read where a refusal's message names it.
void Rassemble(TEchangeXmlImpl& impl, DeclarationsParId& index, vestra::CdeclarationsType& declarations);

}  // namespace vtqtransfer
