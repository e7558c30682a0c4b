// Runs the example adapter on a QMX request and prints (or writes) the
// response.
//
//   example_qmx_mapping                     the shipped request (version 2.4)
//   example_qmx_mapping --depuis-2.2        the shipped 2.2 request, migrated to 2.4
//                                           before the mapping and back after it
//   example_qmx_mapping [...] REQUETE       another request file
//   example_qmx_mapping [...] --sortie F    the response written to F instead
#include <log4cxx/basicconfigurator.h>
#include <log4cxx/logger.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "BilanEtude.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  bool depuis22 = false;
  std::string requete;
  std::string sortie;
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--depuis-2.2") {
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

// Through a temporary file and a rename, so that a failure leaves any
// earlier file whole.
bool writeFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!(out << text) || !out.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code failed;
  fs::rename(temporary, path, failed);
  if (failed) std::remove(temporary.c_str());
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  log4cxx::BasicConfigurator::configure();
  log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getWarn());

  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << "usage: example_qmx_mapping [--depuis-2.2] [--sortie FICHIER] [REQUETE]\n";
    return 2;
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
    if (!writeFile(options.sortie, reponse)) {
      std::cerr << "example_qmx_mapping: cannot write " << options.sortie << "\n";
      return 1;
    }
    std::cout << "Réponse écrite dans " << options.sortie << "\n";
    return 0;
  }
  std::cout << reponse;
  return 0;
}
