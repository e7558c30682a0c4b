// Data objects of the form libraries: values held by letter number, moved to
// and from a letter list, and brought up from an older release by
// `moulinette` (this stand-in rebuilds the list, ConvertitListe, counts its
// runs and keeps the release it was given).
#pragma once

#include <cstdint>
#include <string>

#include "ltr42/ltr42.h"
#include "zvlist/valeurs.h"
#include "zvlist/zvlist.h"

class TDonneeBase : public TValeursLettres {
 public:
  // Empties the object.
  void Init() { Clear(); }
  // Direction 1: every letter of the list gets the object's value, or none
  // when the object holds none, so that one list serves object after object.
  // Direction 0: every letter of the list with a value is stored.
  virtual void TransfertLettres(structListeLettres* list, int32_t direction);
  virtual void moulinette(const TMoulinetteInfo& info) {
    ConvertitListe(info);
    ++conversions_;
    derniereConversion_ = info.versionDossier;
  }
  int getNombreConversions() const { return conversions_; }
  const std::string& getDerniereConversion() const { return derniereConversion_; }

 private:
  int conversions_ = 0;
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
