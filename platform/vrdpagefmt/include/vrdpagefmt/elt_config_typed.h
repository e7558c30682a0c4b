// A typed view of a configuration element, whose value is kept as text:
// bool as "1" or "0" (read false when empty or starting with N, n or 0),
// int32_t as decimal digits, std::string unchanged. Numbers are written and
// read in the classic locale, whatever the process locale is.
#pragma once

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

#include "vrdpagefmt/elt_config.h"

namespace vrd {

template <class T>
class EltConfigTyped : public EltConfig {
  static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>,
                "a configuration element is a bool, an int32_t or a std::string");

 public:
  using EltConfig::EltConfig;

  virtual T get() const { return parse(get_str()); }
  virtual void set(T value) { set_str(format(value)); }

  virtual T parse(const std::string& text) const {
    if constexpr (std::is_same_v<T, bool>) {
      return !(text.empty() || text[0] == 'N' || text[0] == 'n' || text[0] == '0');
    } else if constexpr (std::is_same_v<T, int32_t>) {
      std::istringstream in(text);
      in.imbue(std::locale::classic());
      int32_t value = 0;  // a text without a number reads 0
      in >> value;
      return value;
    } else {
      return text;
    }
  }

 private:
  static std::string format(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      return value;
    } else {
      std::ostringstream out;
      out.imbue(std::locale::classic());
      out << value;
      return out.str();
    }
  }
};

}  // namespace vrd
