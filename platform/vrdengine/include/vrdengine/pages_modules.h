// The document modules the engine has loaded: each module's entry point is
// looked up once and kept until the cache is reset, which a print window
// does when it goes, so that the next session loads its modules afresh.
// The libraries themselves stay loaded: the pages and information blocks
// they built may point into them.
#pragma once

#include <map>
#include <mutex>
#include <string>

class TZelDocInfos;
struct TZelParam;

class TPagesModulesManager {
 public:
  using EventDocInitFunction = TZelDocInfos* (*)(TZelParam*);

  static TPagesModulesManager* GetInstance();

  // The module's EventDocInit, loaded on first use; null (logged, and not
  // kept) when the module or its entry point is missing.
  EventDocInitFunction EventDocInit(const std::string& nom_dll);
  // The engine forgets the modules it loaded.
  void ResetCache();
  // The number of modules kept.
  size_t Count() const;

 private:
  TPagesModulesManager() = default;
  mutable std::mutex _mutex;
  std::map<std::string, EventDocInitFunction> _modules;
};
