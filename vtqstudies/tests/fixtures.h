// Shared by the study tracking tests: a temporary folder of client files,
// and the exported QMX document read back.
#pragma once

#include <boost/filesystem.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Cqmx_type.h"
#include "QMX_mapping/Creponse_type.h"
#include "QMX_mapping/Cresultat_vestra_suivi_etudes_type.h"
#include "QMX_mapping/Cservices_type.h"

namespace suivi_test {

namespace fs = boost::filesystem;

// A folder of its own, removed with everything in it.
class TempFolder {
 public:
  TempFolder() : path_(fs::temp_directory_path() / fs::unique_path("suivi-%%%%-%%%%-%%%%")) {
    fs::create_directories(path_);
  }
  ~TempFolder() {
    boost::system::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path() const { return path_.string(); }
  // Writes a file (folders made as needed) and gives its full path.
  std::string Write(const std::string& relative, const std::string& text) const {
    const fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file.string(), std::ios::binary) << text;
    return file.string();
  }

 private:
  fs::path path_;
};

// A client file of the study model's format.
inline std::string ClientFile(const std::string& type, const std::string& guid, const std::string& name,
                              const std::string& reference, const std::vector<std::string>& lines = {}) {
  std::string text = "QZF 1\ntype=" + type + "\nguid=" + guid + "\ndescriptif=" + name + "\nreference=" + reference +
                     "\ndevise=1\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A written document loaded again, with its response at hand.
struct Exported {
  explicit Exported(const std::string& text)
      : root(Load(document, text)), response(root.Getservices().Getservice().Getreponse()) {}
  static xercesc::DOMNode* Load(QMX_mapping::CQMX_mappingDoc& document, const std::string& text) {
    document.SetRootElementName("", "qmx");
    document.EnableValidation(true);
    return document.LoadFromString(text);
  }
  QMX_mapping::CQMX_mappingDoc document;
  QMX_mapping::Cqmx_type root;
  QMX_mapping::Creponse_type response;

  std::string Status() { return static_cast<std::string>(response.Getstatut().Getcode()); }
  int StudyCount() {
    QMX_mapping::Cresultat_vestra_suivi_etudes_type result = response.Getresultat_vestra_suivi_etudes();
    return result.Hasetudes() ? result.Getetudes().GetetudeCount() : 0;
  }
};

}  // namespace suivi_test
