// The process in the French UTF-8 locale a host of the suite runs in, for the
// life of the object (scripts/setup generates it); the locale before is put
// back.
#pragma once

#include <clocale>
#include <string>

namespace suite::test {

class FrenchLocale {
 public:
  FrenchLocale() : before_(std::setlocale(LC_ALL, nullptr)) {
    active_ = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
  }
  ~FrenchLocale() { std::setlocale(LC_ALL, before_.c_str()); }
  FrenchLocale(const FrenchLocale&) = delete;
  FrenchLocale& operator=(const FrenchLocale&) = delete;

  // False when the machine lacks the locale.
  bool active() const { return active_; }

 private:
  std::string before_;
  bool active_ = false;
};

}  // namespace suite::test
