// The registry's log lines on "tessaly.ywnstore" and its first-error slot.
#pragma once

#include <log4cxx/spi/location/locationinfo.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ywn {

struct Key;

// The sentence that follows the operation's name for a code; null for the
// codes that are never logged (0, 7, 12).
const char* ErrorSentence(int32_t code);

// Records `code` as the first error when none is recorded yet, and writes
// "Clé = <key> <path>  ==> <operation><sentence>" at DEBUG level. `key` may be
// null; the path is left out when empty or equal to the key's name.
// Returns `code`. Never throws: a line that cannot be made is dropped.
int32_t ReportError(int32_t code, const char* operation, const Key* key, std::string_view path,
                    const log4cxx::spi::LocationInfo& where) noexcept;

// "HANDLE N° <handle>", the text that stands for an unknown handle.
std::string HandleText(int32_t handle);

// A DEBUG line on "tessaly.ywnstore"; `text` is a Windows-1252 byte string.
// None of these throws: a line that cannot be written is dropped.
void LogDebug(const std::string& text, const log4cxx::spi::LocationInfo& where) noexcept;
// An ERROR line on "tessaly.ywnstore", whatever the DEBUG lines do.
void LogError(const std::string& text, const log4cxx::spi::LocationInfo& where) noexcept;
bool DebugEnabled() noexcept;

// The process-wide first-error slot.
int32_t FirstError();
void SetFirstError(int32_t code);

}  // namespace ywn

// Success, the common case, costs one comparison: nothing else is evaluated.
#define YWN_REPORT(code, operation, key, path)                                                         \
  __extension__({                                                                                    \
    const int32_t ywnCode = (code);                                                                  \
    ywnCode == 0 ? ywnCode : ::ywn::ReportError(ywnCode, (operation), (key), (path), LOG4CXX_LOCATION); \
  })
