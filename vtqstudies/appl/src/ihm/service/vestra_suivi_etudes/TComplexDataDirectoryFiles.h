// The rows of the file list: one per client file found, column 0 the file's
// path, column 1 its check state ("1" ticked, "0" not).
#pragma once

#include "vtqframework/views.h"

class TMdSuiviEtudes;

class TComplexDataDirectoryFiles : public TComplexData {
 public:
  explicit TComplexDataDirectoryFiles(TMdSuiviEtudes* model) : model_(model) {}
  bool First() override;
  bool Next() override;
  bool GetColumnText(int column, std::string& text) override;
  void ApresGetColumnText1() override {}
  void ApresGetColumnText2() override {}

 private:
  bool rowExists() const;
  TMdSuiviEtudes* model_;
};
