/*
 * Reads in 64 KiB blocks and hands over the result only once reading has succeeded.
 */
#include "mappingqmx/FichierTexte.h"

#include <fstream>

namespace mappingqmx {

bool LireFichier(const std::string& path, std::string& contenu) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string lu;
  char bloc[1 << 16];
  while (in.read(bloc, sizeof bloc) || in.gcount() > 0) lu.append(bloc, static_cast<std::size_t>(in.gcount()));
  // Reaching the end also stops the loop, without setting bad.
  if (in.bad()) return false;
  contenu = std::move(lu);
  return true;
}

}  // namespace mappingqmx
