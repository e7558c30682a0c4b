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
  // Brings values of an older release to the current letters. This
  // stand-in rebuilds the list (ConvertitListe).
  virtual void moulinette(const TMoulinetteInfo& info);
};

// A form object identified by a GUID.
class TDonneeBaseGuid : public TDonneeBase {
 public:
  std::string getGuid() const { return guid_; }
  void setGuid(const std::string& guid) { guid_ = guid; }

 private:
  std::string guid_;
};
