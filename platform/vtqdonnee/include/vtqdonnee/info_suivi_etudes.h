// The host's information object handed to the study tracking screen.
#pragma once

#include <string>
#include <utility>

#include "vtqframework/model.h"

class TInfoSuiviEtudes : public TInfoFramework {
 public:
  explicit TInfoSuiviEtudes(std::string applicationName = "", std::string path = "")
      : TInfoFramework(std::move(applicationName)), path_(std::move(path)) {}
  // The folder the screen searches first.
  const std::string& getPath() const { return path_; }
  void setPath(const std::string& path) { path_ = path; }

 private:
  std::string path_;
};
