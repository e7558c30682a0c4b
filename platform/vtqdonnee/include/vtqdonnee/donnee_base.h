// Data objects of the form libraries: values held by letter number, moved to
// and from a letter list, and brought up from an older release by
// `moulinette` (this stand-in rebuilds the list, ConvertitListe).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ltr42/ltr42.h"
#include "vtqframework/model.h"
#include "zvlist/valeurs.h"
#include "zvlist/zvlist.h"

class TDonneeBase : public TValeursLettres {
 public:
  // Empties the object.
  void Init() { Clear(); }
  // Direction 1: every letter of the list gets the object's value, or none
  // when the object holds none, so that one list serves object after object.
  // Direction 0: every letter of the list with a value is stored. The index
  // places a table's letters; these objects hold none.
  virtual void Transfert(structListeLettres* list, TIndex index, int32_t direction);
  // The same without an index.
  virtual void TransfertLettres(structListeLettres* list, int32_t direction) { Transfert(list, TIndex(), direction); }
  virtual void moulinette(const TMoulinetteInfo& info);
  // Recorded for the tests only (the host's objects keep none of it): how
  // many conversions ran, the release the last one was given, and how many
  // values the object held then, which tells whether it ran before the
  // transfer.
  int getNombreConversions() const { return conversions_; }
  const std::string& getDerniereConversion() const { return derniereConversion_; }
  // How many values the object held when it was last converted.
  size_t getValeursAvantConversion() const { return valeursAvantConversion_; }

 private:
  int conversions_ = 0;
  size_t valeursAvantConversion_ = 0;
  std::string derniereConversion_;
};

// A form object identified by a GUID.
class TDonneeBaseGuid : public TDonneeBase {
 public:
  std::string getGuid() const { return guid_; }
  void setGuid(const std::string& guid) { guid_ = guid; }

 private:
  std::string guid_;
};
