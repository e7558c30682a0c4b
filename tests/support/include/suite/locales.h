// The process's locale changed for the length of a scope (the C library's
// LC_ALL and the C++ global locale), then put back as it was.
#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace suite::test {

// The locales under which a text routine must answer the same: the C one
// and the French ones, UTF-8 and Latin-1 (where the C library's tolower
// folds É and é, which the others leave apart). scripts/setup generates them.
inline constexpr const char* kFrenchAndCLocales[] = {"C", "fr_FR.UTF-8", "fr_FR.ISO-8859-1"};

class LocaleScope {
 public:
  explicit LocaleScope(const char* name) : c_(std::setlocale(LC_ALL, nullptr)), cpp_(std::locale()) {
    set_ = std::setlocale(LC_ALL, name) != nullptr;
    if (set_) std::locale::global(std::locale(name));
  }
  // The C++ locale first: setting it sets the C library's when it has a name.
  ~LocaleScope() {
    std::locale::global(cpp_);
    std::setlocale(LC_ALL, c_.c_str());
  }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

  // Whether the system had the locale.
  bool Set() const { return set_; }

 private:
  std::string c_;
  std::locale cpp_;
  bool set_ = false;
};

}  // namespace suite::test
