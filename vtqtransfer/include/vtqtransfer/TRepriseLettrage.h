// Letters renamed or renumbered by a past release: one table per release of
// the full letter names retired then, each with the number of the current
// letter that took its place. A match adds the value under that number.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class TRepriseLettrage {
 public:
  // Defined in the library, which exports them.
  TRepriseLettrage();
  ~TRepriseLettrage();

  void RepriseLettragePLF2008(const std::string& nom, const std::string& valeur, void** liste);
  void RepriseLettrageLF2008(const std::string& nom, const std::string& valeur, void** liste);
  void RepriseLettragePLF2009(const std::string& nom, const std::string& valeur, void** liste);
  void RepriseLettrageLF2010(const std::string& nom, const std::string& valeur, void** liste);
  void RepriseLettrage2011_1(const std::string& nom, const std::string& valeur, void** liste);
  void RepriseLettrage2011_2(const std::string& nom, const std::string& valeur, void** liste);
  void RepriseLettrage2012_2(const std::string& nom, const std::string& valeur, void** liste);

  // The search shared by the releases; `liste` is a structListeLettres**.
  void RepriseLettrageArchive(const std::string& nom, const std::string& valeur, void** liste,
                              const std::map<std::string, int16_t>& table);
};
