#include "registry_log.h"

#include <log4cxx/level.h>
#include <log4cxx/logger.h>

#include "registry_key.h"

namespace ywn {
namespace {

int32_t g_firstError = 0;

log4cxx::LoggerPtr& Logger() {
  static log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("tessaly.ywnstore");
  return logger;
}

// log4cxx holds its texts in UTF-8; ours are Windows-1252 bytes.
std::string Cp1252ToUtf8(const std::string& text) {
  static const char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char c : text) {
    char32_t u = (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : c;
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

}  // namespace

const char* ErrorSentence(int32_t code) {
  switch (code) {
    case YWN_FAILED: return " : L'exécution s'est mal déroulée.";
    case YWN_KEY_MISSING: return " : La clé n'existe pas.";
    case YWN_KEY_EXISTS: return " : La clé existe déjà.";
    case YWN_WRONG_TYPE_READ:
      return " : Le type de la clé est différent du type de la valeur que vous tentez de récupérer.";
    case YWN_BAD_HANDLE: return " : La clé n'est pas définie.";
    case YWN_WRONG_TYPE_WRITE: return " : Le type de la clé ne peut être changé.";
    case YWN_SUBKEY_OPEN: return " : Une ou plusieurs sous-clé(s) de la clé est (sont) ouverte(s).";
    case YWN_BAD_INDEX: return " : L'indice indiquée est invalide.";
    case YWN_RECURSIVE_COPY: return " : Tentative de copie récursive.";
    case YWN_FILE_ERROR: return " : Impossible d'ouvrir le fichier.";
    case YWN_NOT_MODIFIABLE:
      return " : La valeur de la clé ne peut être changée. ( ValeurModifiable = false)";
    default: return nullptr;
  }
}

int32_t ReportError(int32_t code, const char* operation, const Key* key, std::string_view path,
                    const log4cxx::spi::LocationInfo& where) {
  if (code == YWN_OK) return code;
  if (g_firstError == YWN_OK) g_firstError = code;
  const char* sentence = ErrorSentence(code);
  if (!sentence || !DebugEnabled()) return code;
  std::string line = "Clé = ";
  if (key) {
    line += key->name.empty() ? std::string("<vide>") : key->name;
    line += ' ';
  }
  if (!path.empty() && !(key && SameName(path, key->name))) line += path;
  line += "  ==> ";
  line += operation;
  line += sentence;
  LogDebug(line, where);
  return code;
}

std::string HandleText(int32_t handle) { return "HANDLE N° " + std::to_string(handle); }

bool DebugEnabled() { return Logger()->isDebugEnabled(); }

void LogDebug(const std::string& text, const log4cxx::spi::LocationInfo& where) {
  if (!DebugEnabled()) return;
  Logger()->forcedLogLS(log4cxx::Level::getDebug(), Cp1252ToUtf8(text), where);
}

int32_t FirstError() { return g_firstError; }
void SetFirstError(int32_t code) { g_firstError = code; }

}  // namespace ywn
