// The GUIDs under which the declarations walk writes the study's forms (each
// household's 2042, 2044, 2047, 2074 and year-N shield, then the 2725), as
// the text carries them, and the form that holds each. A form read from a
// text takes the declaration's id as its GUID only when no other of these
// forms holds that GUID: two forms under one id would make every later save
// refused, so the form read keeps the GUID it had.
//
// An import keeps one for the whole text (it is known through a place while
// it lasts, as the declarations by id are). It is filled from the study when
// the first form is about to be read, and the GUIDs that forms take or get
// back through it are noted after that: a form it names is looked at again
// before it is said to hold a GUID, so households replaced in between do not
// mislead it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TDonneeVestra;

namespace vtqtransfer {

// The codes of a household's forms, in the order the household lists them.
constexpr const char* const kCodesDuFoyer[] = {"2042", "2044", "2047", "2074", "BOUCLIER"};
constexpr int kFormesDuFoyer = 5;

// A form the walk writes: one of household `foyer`'s, in the order the
// household lists them (0 the 2042 ... 4 the shield), or the 2725 (foyer -1).
struct Porteur {
  int foyer = -1;
  int forme = kForme2725;
  static constexpr int kForme2725 = 5;
  bool operator==(const Porteur& autre) const { return foyer == autre.foyer && forme == autre.forme; }
};

// The form a declaration of that code is read into when household `foyer` is
// the current one; none for the forms the walk does not write beside the
// households' (2035, 2072) and for codes outside the eight.
std::optional<Porteur> PorteurDuCode(const std::string& code, int foyer);

class GuidsEtude {
 public:
  GuidsEtude(GuidsEtude*& place, TDonneeVestra& donnee) : place_(place), precedent_(place), donnee_(donnee) {
    place_ = this;
  }
  ~GuidsEtude() { place_ = precedent_; }
  GuidsEtude(const GuidsEtude&) = delete;
  GuidsEtude& operator=(const GuidsEtude&) = delete;

  // The GUIDs a reader of that form sets (the shield's of both years), as
  // they stand, and put back as they were.
  struct Avant {
    std::string guid, guidN1;
  };
  Avant Sauve(const Porteur& porteur);
  void Remet(const Porteur& porteur, const Avant& avant);
  // The form's GUID as it stands, whole (empty when the form is not there).
  std::string Guid(const Porteur& porteur) const;
  // Whether a form other than `moi` holds `guid`, as the text carries them.
  bool PrisParUnAutre(const std::string& guid, const Porteur& moi);
  // `porteur` has taken `guid`.
  void Note(const std::string& guid, const Porteur& porteur);

 private:
  void Remplit();

  GuidsEtude*& place_;
  GuidsEtude* precedent_;
  TDonneeVestra& donnee_;
  bool rempli_ = false;
  // The forms noted under each GUID, and the GUID each form was last noted
  // under: a form is noted under one GUID at a time, so the forms looked at
  // for a GUID are those that took it, whatever the size of the text.
  std::unordered_map<std::string, std::vector<Porteur>> porteurs_;
  std::map<std::pair<int, int>, std::string> notes_;
};

// The text a GUID is written as: control characters, which XML cannot carry,
// become spaces, and the host's text ends at its first NUL.
std::string GuidEcrit(const std::string& guid);

}  // namespace vtqtransfer
