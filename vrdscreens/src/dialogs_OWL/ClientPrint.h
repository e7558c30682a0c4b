// The part of the print client window that the print-out and the document
// tree read: the print options handed to document modules through the
// parameter block, the report being previewed, and the calls the tree makes
// when its selection or check marks change.
#pragma once

#include <cstdint>
#include <vector>

#include "owl/controls.h"
#include "vrdengine/element_prn.h"

class TClientPrint : public OWL::TWindowEx {
 public:
  TClientPrint() : OWL::TWindowEx(nullptr) {}

  // The three print flags the engine's pages see while the window lives.
  struct PrintOptions {
    bool flags[3] = {false, false, false};
  };
  const PrintOptions* print_options() const { return &_options; }
  PrintOptions& options() { return _options; }

  // The root element of the report being previewed.
  TElementPrn* GetRoot() const { return _root; }
  void SetRoot(TElementPrn* root) { _root = root; }
  // The preview starts zoomed.
  bool bZoomDemarrage = false;
  // Told after every check change of the tree; recorded here.
  virtual void HandleSelChngFromListBoxEx() { ++SelectionChanges; }
  // The page-step commands (8022 next row); recorded here.
  virtual void HandleNextOrPrevPage(int32_t command) { PageSteps.push_back(command); }
  int32_t SelectionChanges = 0;
  std::vector<int32_t> PageSteps;

 private:
  PrintOptions _options;
  TElementPrn* _root = nullptr;
};
