#include "wyqxslt/XMLTransform.h"

#include <unistd.h>

#include <atomic>
#include <exception>
#include <iterator>
#include <new>
#include <string>

#include "wyqxslt/Catalogue.h"
#include "wyqxslt/DotNetTransformer.h"
#include "wyqxslt/TransformLog.h"
#include "wyqxslt/Versions.h"

namespace {

// Read by every step of every thread, replaced by registerXSLTransformer.
std::atomic<TransformateurXSL> transformateurXSL{&XSLTransformerDotNet};

// The furthest version reachable in one step from `current`, stopping early at
// `target`; `current` itself when no stylesheet leaves it.
int nextVersion(const mmapConversion& map, int current, int target, bool upgrade) {
  int next = current;
  const auto range = map.equal_range(current);
  if (upgrade) {
    for (auto it = range.first; it != range.second && next != target; ++it) {
      if (it->second > next) next = it->second;
    }
  } else {
    for (auto it = std::make_reverse_iterator(range.second);
         it != std::make_reverse_iterator(range.first) && next != target; ++it) {
      if (it->second < next) next = it->second;
    }
  }
  return next;
}

// Says why a migration stopped on an exception of its own (memory running
// out, the system refusing a lock); nothing when there is no memory left to
// say it. Called from the handler.
void sayFailure() noexcept {
  try {
    try {
      throw;
    } catch (const std::bad_alloc&) {
      XSLT_LOG(log4cxx::Level::getError(), "XMLTransform:Leaving: Pas assez de mémoire <= KO");
    } catch (const std::exception& e) {
      XSLT_LOG(log4cxx::Level::getError(),
               std::string("XMLTransform:Leaving: Erreur indéterminée (") + e.what() + ") <= KO");
    } catch (...) {
      XSLT_LOG(log4cxx::Level::getError(), "XMLTransform:Leaving: Erreur indéterminée <= KO");
    }
  } catch (...) {
  }
}

// The migration. `inStep` is true while the transform step runs: what leaves
// the migration then left the step.
bool migrate(const std::string& xmlIn, const std::string& versionSrc, std::string& xmlOut,
             const std::string& versionDst, const std::string& xslDir, bool& inStep) {
  XSLT_LOG(log4cxx::Level::getDebug(), "XMLTransform:Entering:");
  std::string working = xmlIn;
  int format = 0;
  const int source = VersionDeChaine(versionSrc, &format);
  const int target = VersionDeChaine(versionDst, &format);
  XSLT_LOG(log4cxx::Level::getInfo(), "Version source = " + versionSrc + " (" + std::to_string(source) + ")");
  XSLT_LOG(log4cxx::Level::getInfo(), "Version destination = " + versionDst + " (" + std::to_string(target) + ")");

  if (source == target) {
    XSLT_LOG(log4cxx::Level::getInfo(),
             "XMLTransform:Leaving: Les versions sont identiques, il n'y a pas de conversion à traiter <= OK");
    xmlOut = xmlIn;
    return true;
  }

  const bool upgrade = source <= target;
  const std::string direction = upgrade ? "upgrade" : "downgrade";
  const std::shared_ptr<const mmapConversion> catalogue = GetMapConversion(upgrade, xslDir);
  const mmapConversion& map = *catalogue;
  if (map.empty()) {
    XSLT_LOG(log4cxx::Level::getError(),
             "XMLTransform:Leaving: Aucune feuille de transformation n'a été trouvée <= KO");
    return false;
  }

  const std::string folder = DossierFeuilles(xslDir);
  for (int current = source; current != target;) {
    const int next = nextVersion(map, current, target, upgrade);
    const std::string path = folder + "/" + direction + "_" + FormatVersion(current, format) +
                             "_to_" + FormatVersion(next, format) + ".xsl";
    if (next == current) {
      if (current == source) {
        XSLT_LOG(log4cxx::Level::getError(),
                 "XMLTransform:GetMapConversion: Pas de conversion pour cette version (" + versionSrc + ") <= KO");
      } else {
        XSLT_LOG(log4cxx::Level::getError(),
                 "XMLTransform:GetMapConversion: Il manque une feuille de conversion intermédiaire pour réaliser la "
                 "conversion  <= KO");
      }
      return false;
    }
    if (::access(path.c_str(), F_OK) != 0) {
      XSLT_LOG(log4cxx::Level::getError(),
               "XMLTransform:XMLTransformLocal: La feuille de transformation est introuvable (" + path + ") <= KO");
      return false;
    }
    XSLT_LOG(log4cxx::Level::getDebug(), "Appel de XSLTransform(" + path + " sur le flux suivant :");
    XSLT_LOG(log4cxx::Level::getDebug(), working);
    inStep = true;
    working = transformateurXSL.load()(working, path);
    inStep = false;
    XSLT_LOG(log4cxx::Level::getInfo(), path + " => " + (working.empty() ? "KO" : "OK"));
    XSLT_LOG(log4cxx::Level::getDebug(), working);
    if (working.empty()) return false;
    current = next;
  }

  xmlOut.swap(working);
  XSLT_LOG(log4cxx::Level::getDebug(), "XMLTransform:Leaving: La conversion a été traitée <= OK");
  return true;
}

}  // namespace

bool XMLTransform(const std::string& xmlIn, const std::string& versionSrc, std::string& xmlOut,
                  const std::string& versionDst, const std::string& xslDir) {
  bool inStep = false;
  try {
    return migrate(xmlIn, versionSrc, xmlOut, versionDst, xslDir, inStep);
  } catch (...) {
    // A step the host registered is the host's code: what it throws goes
    // back to the host as it was thrown.
    if (inStep) throw;
    sayFailure();
    return false;
  }
}

void registerXSLTransformer(TransformateurXSL transformateur) {
  XSLT_LOG(log4cxx::Level::getDebug(), "registerXSLTransformer:Entering");
  transformateurXSL.store(transformateur != nullptr ? transformateur : &XSLTransformerDotNet);
  XSLT_LOG(log4cxx::Level::getDebug(), "registerXSLTransformer:Leaving");
}
