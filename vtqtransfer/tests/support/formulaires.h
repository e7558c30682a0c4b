// Element builders for the form sections' tests.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "vestra/vestra.h"

namespace vtqtransfer::test {

using Lettres = std::initializer_list<std::pair<const char*, const char*>>;

// A letter list element holding those letters (name, value).
template <class Element = vestra::CbaseType>
Element Base(Lettres lettres) {
  Element base;
  for (const auto& l : lettres) {
    vestra::ClettreType lettre{std::string(l.second)};
    lettre.Addcode(altova::CSchemaString(l.first));
    base.Addlettre(lettre);
  }
  return base;
}

// An item: an `id`, then a `base` with those letters.
template <class Item>
Item Element(const char* id, Lettres lettres) {
  Item item;
  item.Addid(altova::CSchemaString(id));
  vestra::CbaseType base = Base(lettres);
  item.Addbase(base);
  return item;
}

inline vestra::CdeclarationType Declaration(const char* id, const char* code) {
  vestra::CdeclarationType declaration;
  declaration.Addid(altova::CSchemaString(id));
  declaration.Addcode(vestra::CdeclarationType_code(code));
  return declaration;
}

// A notes element holding one note.
inline vestra::Cnotes_jointesType NotesJointes(const char* id, const std::string& titre, const std::string& corps) {
  vestra::Cnotes_jointesType notes;
  vestra::Cnote_jointeType note;
  note.Addid(altova::CSchemaString(id));
  note.Addtitre(altova::CSchemaString(titre));
  note.Addcorps(altova::CSchemaString(corps));
  notes.Addnote_jointe(note);
  return notes;
}

// The value of letter `nom` in a letter list element, "" when absent.
inline std::string Valeur(const vestra::Clistelettre_type& liste, const std::string& nom) {
  for (int i = 0; i < liste.GetlettreCount(); ++i) {
    vestra::ClettreType lettre = liste.GetlettreAt(i);
    if (std::string(lettre.Getcode()) == nom) return lettre;
  }
  return "";
}

}  // namespace vtqtransfer::test
