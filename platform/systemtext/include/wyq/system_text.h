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

// The C locale, made once and kept for the life of the process.
inline locale_t CLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// The system's reason for the error number `code` (an errno value).
inline std::string Reason(int code) {
  const locale_t c = CLocale();
  if (c == static_cast<locale_t>(nullptr)) return "error " + std::to_string(code);
  return ::strerror_l(code, c);
}

// Makes the system speak in the C locale on this thread for the calls of its
// scope: the texts that dlerror() forms, and the translations it looks up,
// are those of that locale.
class InCLocale {
 public:
  InCLocale() noexcept
      : previous_(CLocale() != static_cast<locale_t>(nullptr) ? ::uselocale(CLocale())
                                                               : static_cast<locale_t>(nullptr)) {}
  ~InCLocale() {
    if (previous_ != static_cast<locale_t>(nullptr)) ::uselocale(previous_);
  }
  InCLocale(const InCLocale&) = delete;
  InCLocale& operator=(const InCLocale&) = delete;

 private:
  locale_t previous_;
};

}  // namespace wyq::system
