/*
 * Turns the registry's result codes into a remembered first error and French DEBUG lines. A
 * failing code goes through ReportError, which fills the process-wide slot, looks up the sentence
 * and hands the finished line to LogDebug. All output goes through one logger, made on first use.
 */
#include "registry_log.h"

#include <log4cxx/level.h>
#include <log4cxx/logger.h>

#include "registry_key.h"
#include "wyq/log.h"

namespace ywn {
namespace {

int32_t g_firstError = 0;

// If making the logger throws, the static stays uninitialised and the next call tries again, so
// callers that must not throw catch around it.
log4cxx::LoggerPtr& Logger() {
  // Never destroyed: a host may close keys from its objects' destructors at exit.
  static auto* const logger = new log4cxx::LoggerPtr(wyq::log::LibraryLogger("tessaly.ywnstore"));
  return *logger;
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
                    const log4cxx::spi::LocationInfo& where) noexcept {
  if (code == YWN_OK) return code;
  // Comes before the early return, so a code counts even without a sentence or with DEBUG off.
  // YWN_BAD_HANDLE followed by YWN_KEY_MISSING leaves YWN_BAD_HANDLE.
  if (g_firstError == YWN_OK) g_firstError = code;
  const char* sentence = ErrorSentence(code);
  if (!sentence || !DebugEnabled()) return code;
  try {
    std::string line = "Clé = ";
    if (key) {
      line += key->name.empty() ? std::string("<vide>") : key->name;
      line += ' ';
    }
    // SameName ignores ASCII case: for key "Port", path "PORT" is left out but "a/Port" is added.
    if (!path.empty() && !(key && SameName(path, key->name))) line += path;
    line += "  ==> ";
    line += operation;
    line += sentence;
    LogDebug(line, where);
  } catch (...) {
    // The line is lost (memory ran out); the code stands.
  }
  return code;
}

std::string HandleText(int32_t handle) { return "HANDLE N° " + std::to_string(handle); }

bool DebugEnabled() noexcept {
  try {
    return Logger()->isDebugEnabled();
  } catch (...) {
    return false;  // no logger yet: no memory to make it
  }
}

void LogDebug(const std::string& text, const log4cxx::spi::LocationInfo& where) noexcept {
  // Once this test passes the logger exists, so Logger() below has nothing left to allocate;
  // LogError makes no such test and needs its own try.
  if (!DebugEnabled()) return;
  wyq::log::Write(Logger(), log4cxx::Level::getDebug(), text, where);
}

void LogError(const std::string& text, const log4cxx::spi::LocationInfo& where) noexcept {
  try {
    wyq::log::Write(Logger(), log4cxx::Level::getError(), text, where);
  } catch (...) {
    // No logger yet, and no memory to make it: the line is lost.
  }
}

int32_t FirstError() { return g_firstError; }
// Overwrites whatever is recorded; YWN_OK empties the slot for the next failure.
void SetFirstError(int32_t code) { g_firstError = code; }

}  // namespace ywn
