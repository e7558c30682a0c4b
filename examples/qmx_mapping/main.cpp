// Runs the example adapter on a QMX request and prints (or writes) the
// response.
//
//   example_qmx_mapping                     the shipped request (version 2.4)
//   example_qmx_mapping --depuis-2.2        the shipped 2.2 request, migrated to 2.4
//                                           before the mapping and back after it
//   example_qmx_mapping [...] REQUETE       another request file
//   example_qmx_mapping [...] --sortie F    the response written to F instead
#include <log4cxx/logger.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "BilanEtude.h"
#include "wyq/cp1252.h"
#include "wyq/log.h"
#include "wyqfile/atomic_file.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  bool depuis22 = false;
  std::string requete;
  std::string sortie;
};

const char kUsage[] = "usage: example_qmx_mapping [--depuis-2.2] [--sortie FICHIER] [REQUETE]\n";

// False on a malformed command line; `help` when the usage is asked for.
bool parse(int argc, char** argv, Options& options, bool& help) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--depuis-2.2") {
      options.depuis22 = true;
    } else if (arg == "--sortie" && i + 1 < argc) {
      options.sortie = fs::absolute(argv[++i]).string();
    } else if (!arg.empty() && arg[0] != '-' && options.requete.empty()) {
      options.requete = fs::absolute(arg).string();
    } else {
      return false;
    }
  }
  return true;
}

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  wyq::log::ConfigureConsole(log4cxx::Level::getWarn());

  Options options;
  bool help = false;
  if (!parse(argc, argv, options, help) || help) {
    (help ? std::cout : std::cerr) << kUsage;
    return help ? 0 : 2;
  }
  // The migration stylesheets are looked up in QMX/xslt under the working
  // directory: the example's own folder.
  const fs::path dossier = QMX_MAPPING_EXAMPLE_DIR;
  if (options.requete.empty()) {
    options.requete = (dossier / (options.depuis22 ? "requete_2_2.xml" : "requete.xml")).string();
  }
  fs::current_path(dossier);

  std::string requete;
  if (!readFile(options.requete, requete)) {
    std::cerr << "example_qmx_mapping: cannot read " << options.requete << "\n";
    return 1;
  }

  BilanEtude bilan(requete);
  bilan.SetActiveTransformIn(options.depuis22);
  bilan.SetActiveTransformOut(options.depuis22);  // back to the request's version
  const std::string reponse = bilan.Execute();
  if (reponse.empty()) {
    std::cerr << "example_qmx_mapping: no response\n";
    return 1;
  }
  if (!options.sortie.empty()) {
    std::string why;
    if (!wyq::file::TryWriteReplacing(options.sortie, reponse, {}, &why)) {
      std::cerr << "example_qmx_mapping: " << why << "\n";
      return 1;
    }
    std::cout << wyq::cp1252::ToTerminal("Réponse écrite dans " + options.sortie + "\n");
    return 0;
  }
  std::cout << wyq::cp1252::ToTerminal(reponse);
  return 0;
}
