// Scope traces: an operation's name with its arguments, logged at DEBUG on the
// report component's logger when the scope opens and when it closes. Whether
// DEBUG is on is asked once, when the scope opens; nothing is formatted while
// it is off. A trace never throws: a line it cannot make (memory running
// out) is dropped.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>

#include "vrdpagefmt/logger.h"
#include "wyq/log.h"

namespace wyq {

namespace detail {
inline void append_value(std::ostringstream& out, const char* v) { out << (v ? v : "Null"); }
inline void append_value(std::ostringstream& out, const std::string& v) { out << v; }
inline void append_value(std::ostringstream& out, bool v) { out << (v ? "true" : "false"); }
template <class T>
void append_value(std::ostringstream& out, const T& v) {
  if constexpr (std::is_pointer_v<T>) {
    if (v == nullptr) {
      out << "Null";
    } else {
      out << static_cast<const void*>(v);
    }
  } else if constexpr (std::is_enum_v<T>) {
    out << static_cast<int64_t>(v);
  } else {
    out << v;
  }
}
}  // namespace detail

class Trace {
 public:
  template <class... Args>
  explicit Trace(const char* name, const Args&... args) noexcept : _name(name), _on(DebugOn()) {
    if (!_on) return;
    try {
      std::ostringstream out;
      out.imbue(std::locale::classic());
      out << _name;
      const char* sep = " : ";
      append(out, sep, args...);
      WYQ_LOG(vrd::logger(), log4cxx::Level::getDebug(), "Enter " + out.str());
    } catch (...) {
      // The line is lost (memory ran out): the traced operation goes on.
    }
  }
  ~Trace() {
    if (!_on) return;
    try {
      WYQ_LOG(vrd::logger(), log4cxx::Level::getDebug(), std::string("Leave ") + _name + _result);
    } catch (...) {
      // The line is lost; a destructor never throws.
    }
  }
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // The result, written " : return" and the value when the scope closes;
  // answers the value, so that an operation can `return trace.result(x);`.
  template <class T>
  T result(T value) {
    if (_on) {
      try {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << " : return ";
        detail::append_value(out, value);
        _result = out.str();
      } catch (...) {
        _result.clear();  // the closing line goes without the result
      }
    }
    return value;
  }

 private:
  static bool DebugOn() noexcept {
    try {
      return vrd::logger()->isDebugEnabled();
    } catch (...) {
      return false;
    }
  }

  static void append(std::ostringstream&, const char*) {}
  template <class V, class... Rest>
  static void append(std::ostringstream& out, const char*& sep, const char* name, const V& value,
                     const Rest&... rest) {
    out << sep << name << " = ";
    detail::append_value(out, value);
    sep = ", ";
    append(out, sep, rest...);
  }

  const char* _name;
  const bool _on;
  std::string _result;
};

}  // namespace wyq
