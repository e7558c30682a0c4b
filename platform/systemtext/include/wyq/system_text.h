// What the system says of a failure, as a text the suite's Windows-1252
// messages can hold: the C locale's text (English, ASCII), whatever locale
// the host runs in. In a French UTF-8 locale the system's own texts are
// translated and UTF-8 encoded, bytes that a Windows-1252 message would show
// as other letters.
#pragma once

#include <locale.h>
#include <string.h>

#include <string>

namespace wyq::system {

// The C locale for one use, freed when it ends. Made at each use rather than
// kept for the process: a library that holds a function-local static in an
// inline function could never be unloaded, and these texts are only asked
// for on failures.
class CLocale {
 public:
  CLocale() noexcept : locale_(::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {}
  ~CLocale() {
    if (locale_ != static_cast<locale_t>(nullptr)) ::freelocale(locale_);
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;
  locale_t get() const noexcept { return locale_; }

 private:
  locale_t locale_;
};

// The system's reason for the error number `code` (an errno value).
inline std::string Reason(int code) {
  const CLocale c;
  if (c.get() == static_cast<locale_t>(nullptr)) return "error " + std::to_string(code);
  return ::strerror_l(code, c.get());
}

// Makes the system speak in the C locale on this thread for the calls of its
// scope: the texts that dlerror() forms, and the translations it looks up,
// are those of that locale.
class InCLocale {
 public:
  InCLocale() noexcept
      : previous_(c_.get() != static_cast<locale_t>(nullptr) ? ::uselocale(c_.get())
                                                              : static_cast<locale_t>(nullptr)) {}
  ~InCLocale() {
    if (previous_ != static_cast<locale_t>(nullptr)) ::uselocale(previous_);
  }
  InCLocale(const InCLocale&) = delete;
  InCLocale& operator=(const InCLocale&) = delete;

 private:
  CLocale c_;
  locale_t previous_;
};

}  // namespace wyq::system
