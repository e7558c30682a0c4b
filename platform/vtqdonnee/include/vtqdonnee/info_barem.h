// The host's information object handed to the tax screens, with its resource
// manager for label texts.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "vtqframework/model.h"

// Texts of the libraries' string resources, looked up by id in the libraries
// added so far. Headless: the texts are given by the host (or a test).
class TRessourceManager {
 public:
  void Add(const std::string& library) { libraries_.insert(library); }
  // True and the text when some added library holds that id.
  bool Load(int id, std::string& text) const;
  void SetTexte(const std::string& library, int id, const std::string& text) { texts_[{library, id}] = text; }
  bool HasLibrary(const std::string& library) const { return libraries_.count(library) != 0; }

 private:
  std::set<std::string> libraries_;
  std::map<std::pair<std::string, int>, std::string> texts_;
};

class TInfoBarem : public TInfoFramework {
 public:
  using TInfoFramework::TInfoFramework;
  TRessourceManager* getRessourceManager() { return &ressources_; }

 private:
  TRessourceManager ressources_;
};
